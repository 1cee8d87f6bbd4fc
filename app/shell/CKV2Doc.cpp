/*
 * Runs one drawing document from creation or opening through editing to saving, around the drawing
 * model it owns. Opening picks a reader by file type; native files and templates both end in
 * ReadDocumentStream, which calls Serialize for the item list and then the model, and FinishOpen
 * switches notices on once loading has succeeded. SaveToStorage runs Serialize in the other
 * direction and adds what the root storage still holds. Changes in the model come back through
 * NotifyCallback, which passes them to the tab views, the main window and the command manager,
 * while RegisterCommands ties command ids to the document until its destructor.
 */
#include "CKV2Doc.h"

#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CKV2App.h"
#include "CKV2BaseView.h"
#include "CKV2CntrItem.h"
#include "CKV2OleDataSource.h"
#include "CKV2SrvrItem.h"
#include "CDocumentPropertiesPropertySheet.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "CMainFrame.h"
#include "ColorFeatureTable.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "CompoundFile.h"
#include "DialogService.h"
#include "DocumentClassID.h"
#include "DocumentName.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "CKV2OleClientItem.h"
#include "Draw2dDocumentFile.h"
#include "DrawEnvironment.h"
#include "DrawingFeatureBase.h"
#include "DrawingManager.h"
#include "FileTool.h"
#include "Graphics.h"
#include "KV2ArchiveException.h"
#include "KV2FileVersion.h"
#include "OptionSettings.h"
#include "RecoveryWriter.h"
#include "Paper2dFeature.h"
#include "PlotDevice.h"
#include "PlotManager.h"
#include "PrinterCatalog.h"
#include "StorageTree.h"
#include "WindowsMetafile.h"
#include "FeatureGroupParameterItem.h"
#include "GridSetting.h"
#include "LayerFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "NotifyInfo.h"
#include "SelectionManager.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

#include <gp_Pnt2d.hxx>

#include <cmath>
#include <cstring>
#include <exception>

// Lets the document be created from its runtime class alone, which is why the constructor takes no
// arguments and finds its surroundings through AfxGetApp.
IMPLEMENT_DYNCREATE(CKV2Doc, COleServerDoc)

namespace {

// The ranges of the commands that toolbar groups remember, and their group buttons.
struct CommandGroupRange {
    UINT first;
    UINT last;
    UINT group;
};

// Searched from the top by GetCommandGroup, both ends of a range included. One group may have
// several rows and ids are not sorted by group: 33435 belongs to 33924 although 33433 and 33434
// belong to 33925. The ranges do not overlap, so their order does not matter; a new row must keep
// it that way.
const CommandGroupRange kCommandGroups[] = {
    {33402, 33405, 33936},
    {33412, 33420, 33924},
    {33435, 33435, 33924},
    {33522, 33523, 33924},
    {33433, 33434, 33925},
    {33502, 33503, 33926},
    {33442, 33447, 33927},
    {33482, 33482, 33927},
    {33462, 33467, 33928},
    {33492, 33492, 33928},
    {33512, 33513, 33929},
    {33552, 33559, 33930},
    {33572, 33573, 33931},
    {33723, 33723, 33932},
    {33727, 33731, 33932},
    {33724, 33724, 33933},
    {33732, 33738, 33933},
    {33753, 33754, 33934},
    {33823, 33830, 33935},
};

// The ids that OnGroupButton is registered for, and also the ids it refuses to run as a remembered
// command. The range is wider than the groups in the table, which end at 33936.
const UINT kFirstGroupButton = 33924;
const UINT kLastGroupButton = 34024;

// The item type code of a feature group item.
const int kFeatureGroupItemType = 14;

// Looked up anew at each call, because the window can be missing during start-up, shut-down or in
// a program without an application object. Callers must test for null.
CMainFrame* MainFrame()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetMainFrame() : nullptr;
}

// The component pane's commands, when the frame has the pane.
DrawComponentBarCommands* ComponentBar()
{
    CMainFrame* frame = MainFrame();
    return frame ? CMainFrame::FindDrawComponentBarCommands(frame->GetDrawComponentBar()) : nullptr;
}

// A sink that throws must not keep the others from hearing the change.
void Deliver(DocumentNoticeSink* sink, NotifyInfoBase* notice)
{
    // The most specific handlers come first. A CException travels as a pointer and belongs to
    // whoever catches it, so it is deleted here; the last handler stops everything else, and the
    // loop in NotifyCallback goes on to the next view.
    try {
        sink->OnDocumentNotice(nullptr, notice);
    } catch (const std::exception& e) {
        qWarning("document notice failed: %s", e.what());
    } catch (CException* e) {
        qWarning("document notice failed");
        e->Delete();
    } catch (...) {
        qWarning("document notice failed");
    }
}

// The feature group item awaiting input, or null.
const FeatureGroupParameterItem* AwaitedFeatureGroup(const CommandManager* manager)
{
    // The type code is compared before the cast, so an item of another type gives null even if its
    // class were related. Null also stands for no manager and for no item being awaited.
    const ParameterItemBase* item = manager ? manager->GetCurrentInputItem() : nullptr;
    if (item == nullptr || item->GetType() != kFeatureGroupItemType)
        return nullptr;
    return dynamic_cast<const FeatureGroupParameterItem*>(item);
}

// The selection-range command of a range kind, whose image the selection button shows; 0 for
// another kind.
UINT SelectionRangeImage(int rangeKind)
{
    // The range kinds are 1, 2, 8 and 16, while the images are numbered without a gap, so the
    // image cannot be computed from the kind. Kind 4, for example, gives 0.
    switch (rangeKind) {
    case 1:
        return 34127;
    case 2:
        return 34128;
    case 8:
        return 34129;
    case 16:
        return 34130;
    default:
        return 0;
    }
}

// Whether the drawing view is a part drawing's own (the paper view shows the paper, whichever
// drawing is current in its strip).
bool ShowsPartDrawing(const Draw2dView* view)
{
    // A missing view or a view without a drawing counts as no part drawing, so the deletion
    // command that asks this is greyed in both cases.
    const DrawingFeatureBase* drawing = view ? view->GetDrawingFeature() : nullptr;
    return drawing != nullptr && drawing->IsPartFeature();
}

// The title markers.
const char* const kRestoredMarker = " [復旧図面]";
// SetTitle strips this text from the end of a title before it adds a marker, so the leading space
// is part of what must match.
const char* const kReadOnlyMarker = " [読み取り専用]";

// The least bytes an item of the list takes: a reference to an object read before.
constexpr ULONGLONG kMinItemSize = 2;

// The elements of the root storage that a save writes itself.
bool IsOwnElement(const std::string& name)
{
    // SaveToStorage does not copy these streams from the old root. A thumbnail from an earlier
    // save therefore does not slip into a new storage when this save writes none.
    for (const char* own : {CKV2Doc::DocumentStreamName, CKV2Doc::ThumbnailStreamName,
             DocumentSummaryInfo::SummaryStreamName, DocumentSummaryInfo::DocumentSummaryStreamName}) {
        if (CStorage::NamesEqual(name, own))
            return true;
    }
    return false;
}

// The sub-storages that embedded objects keep their data in.
bool IsEmbeddingStorage(const std::string& name)
{
    // The prefix has 9 letters and at least one more character must follow: "Embedding 1" matches,
    // "Embedding" alone does not.
    return name.size() > 9 && CStorage::NamesEqual(name.substr(0, 9), "Embedding");
}

// Appends the lowest byte first, whatever the byte order of the machine: 1016 (0x3F8) becomes F8
// 03 00 00.
void PutLe32(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// The two-byte counterpart of PutLe32: 8 becomes 08 00.
void PutLe16(std::vector<BYTE>& out, WORD value)
{
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>(value >> 8));
}

} // namespace

// Works without an application object too: the printers are then the system's, and no commands are
// registered. The plot device is built from m_printers, so m_printers must stay declared before
// it, as members are initialised in the order of their declaration.
CKV2Doc::CKV2Doc()
    : m_printers(AfxGetApp() ? &AfxGetApp()->GetPrinterCatalog() : &PrinterCatalog::GetSystemCatalog()),
      m_plotDevice(std::make_unique<PlotDevice>(m_printers)),
      m_plotManager(std::make_unique<PlotManager>()),
      m_drawingModel(std::make_unique<Draw2dDocument>(this)), m_properties(this)
{
    // Tells the model which item class to make for embedded objects; set before anything can be
    // loaded into it.
    m_drawingModel->SetCntrItemRTC(RUNTIME_CLASS(CKV2CntrItem));
    if (CKV2App* app = AfxGetApp()) {
        m_router = &app->GetCommandRouter();
        RegisterCommands(*m_router);
    }
}

CKV2Doc::~CKV2Doc()
{
    // First: it closes the clipboard document it holds, and the clipboard's data let go.
    m_serverItem.reset();
    // The router knows the document by this pointer value. RegisterCommands makes it with the same
    // cast to CDocument, and both must stay alike, since a pointer to another base class could
    // hold a different address. The registered handlers capture this document and must be gone
    // before its members are.
    if (m_router)
        m_router->Unregister(static_cast<const CDocument*>(this));
    // A copy still being written must not report back to a document that is gone.
    if (CKV2App* app = AfxGetApp())
        app->GetRecoveryWriter().Detach(this);
    // The model is destroyed after this body has run. Without the callback its last changes cannot
    // call into a document that is half destroyed.
    m_drawingModel->SetNotifyFunction(nullptr, nullptr);
    // Windows closed with the document go later: their views must not reach the model meanwhile.
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        if (auto* view = dynamic_cast<CKV2View*>(GetNextView(pos)))
            view->DetachDocument();
    }
}

// Null without an application object. The command handlers ask for it at each call instead of
// keeping the pointer, and test it each time.
CommandManager* CKV2Doc::GetCommandManager()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetCommandManager() : nullptr;
}

const DrawEnvironment* CKV2Doc::GetDrawEnvironment()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetDrawEnvironment() : nullptr;
}

// Builds the smallest usable drawing: the default tables, one part drawing and one editable layer
// that becomes current. The callback is off meanwhile, so views and the command manager hear
// nothing of the half-built model, and it is set again only after the modified flag is cleared.
BOOL CKV2Doc::OnNewDocument()
{
    if (!COleServerDoc::OnNewDocument())
        return FALSE;
    Draw2dDocument* model = m_drawingModel.get();
    model->SetNotifyFunction(nullptr, nullptr);
    model->InitDocument();
    ApplyDefaultTables();

    // The result is an id. It is looked up again before use, so a part drawing that cannot be
    // found is not activated. ApplyDefaultTables has made the paper active before; this step moves
    // the activation on to the part.
    const int partID = model->AddPartDrawingFeature(nullptr);
    if (const DrawingFeatureBase* part = model->GetDrawingFeatureByID(partID))
        model->ActivateDrawingFeature(part, 0);
    const long layerID = model->AddLayer(-1, nullptr, LayerFeatureStateEditable);
    model->SetCurrentLayerID(layerID, 1);

    SetModifiedFlag(FALSE);
    model->SetNotifyFunction(&CKV2Doc::NotifyCallback, this);
    AddToComponentBar();

    // The tab list is rebuilt from scratch: the paper, the part drawing, then the layer list,
    // which shows no drawing and so carries the id -1. Index 0 makes the paper the current tab.
    m_viewInfo.DeleteAllViewInfo();
    m_viewInfo.AddViewInfo(ViewTypePaper, model->GetPaperFeatureID());
    m_viewInfo.AddViewInfo(ViewTypePartDrawing, partID);
    m_viewInfo.AddViewInfo(ViewTypeLayerList, -1);
    m_viewInfo.SetCurrentView(0);
    return TRUE;
}

void CKV2Doc::AddToComponentBar()
{
    if (DrawComponentBarCommands* bar = ComponentBar())
        bar->AddDocument(m_drawingModel.get(), GetTitle());
}

// Copies the application's colour, line type and line width tables into the model. A table that is
// missing, or a missing environment, leaves the model's own in place. The current numbers are set
// to 0 after the tables are exchanged, so they refer to the new ones.
void CKV2Doc::ApplyDefaultTables()
{
    Draw2dDocument* model = m_drawingModel.get();
    if (const DrawEnvironment* environment = GetDrawEnvironment()) {
        if (environment->GetColorTable())
            model->SetColorFeatureTable(environment->GetColorTable(), 1);
        if (environment->GetLineTypeTable())
            model->SetLineTypeFeatureTable(environment->GetLineTypeTable(), 1);
        if (environment->GetLineWidthTable())
            model->SetLineWidthFeatureTable(environment->GetLineWidthTable(), 1);
    }
    model->SetCurrentColorNo(0);
    model->SetCurrentLineTypeNo(0);
    model->SetCurrentLineWidthNo(0);
    if (const DrawingFeatureBase* paper = model->GetDrawingFeatureByID(model->GetPaperFeatureID()))
        model->ActivateDrawingFeature(paper, 1);
}

// The recovery flag follows the modified flag in both directions: an edit asks for a recovery
// copy, and a save or a finished load withdraws the request.
void CKV2Doc::SetModifiedFlag(BOOL bModified)
{
    COleServerDoc::SetModifiedFlag(bModified);
    m_recoveryNeeded = bModified ? 1 : 0;
}

BOOL CKV2Doc::IsModified()
{
    return COleServerDoc::IsModified();
}

// The result is always 0 and is no count; callers use the size of the array, which is emptied
// first. The order is that of the view list, and Serialize relies on it when it takes the first
// entry as the document's first window.
int CKV2Doc::GetTabViews(CPtrArray& tabViews) const
{
    tabViews.RemoveAll();
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        if (auto* tabView = dynamic_cast<CKV2TabView*>(GetNextView(pos)))
            tabViews.Add(tabView);
    }
    return 0;
}

BOOL CKV2Doc::SetRecoveryOrigin(const CString& originalPath, const CString& recoveryPath, const CString& keyName)
{
    // The three members must be set before SetTitle runs, because SetTitle chooses the restored
    // marker by testing whether the original path is empty.
    m_restoredOriginalPath = originalPath;
    m_recoveryFilePath = recoveryPath;
    m_recoveryKeyName = keyName;
    SetTitle(GetTitle().GetString());
    // The component pane's list of drawings names it with the marker, as the frames do.
    if (DrawComponentBarCommands* bar = ComponentBar())
        bar->RenameDocument(m_drawingModel.get(), GetTitle());
    return TRUE;
}

void CKV2Doc::GetLastInputPoint(double& x, double& y) const
{
    x = m_lastInputPoint[0];
    y = m_lastInputPoint[1];
}

void CKV2Doc::SetLastInputPoint(double x, double y)
{
    m_lastInputPoint[0] = x;
    m_lastInputPoint[1] = y;
}

void CKV2Doc::SetDrawViewInfo(const DrawViewInfo& viewInfo)
{
    m_viewInfo = viewInfo;
}

// Undo steps and the tab list both refer to content that is about to go, so they are dropped
// before the base class clears the rest.
void CKV2Doc::DeleteContents()
{
    m_drawingModel->ClearUndoRedoHistory();
    m_viewInfo.DeleteAllViewInfo();
    COleServerDoc::DeleteContents();
}

void CKV2Doc::ShowWarning(const CString& text)
{
    ShowWarning(ToQString(text));
}

void CKV2Doc::ShowWarning(const QString& text)
{
    // Without an application object the current dialog service is used and the message has no
    // parent window, so that a warning can be shown in either case.
    CKV2App* app = AfxGetApp();
    DialogService& dialogs = app ? app->GetDialogService() : DialogService::Current();
    dialogs.MessageBox(app ? static_cast<QWidget*>(app->GetMainFrame()) : nullptr, text, QStringLiteral("KV!!"),
        MB_OK | MB_ICONWARNING);
}

// Each reader gives TRUE only for a complete load, and FinishOpen runs only then. The formats
// other than the native one start from an empty new document and fill it. A null path gives FALSE.
BOOL CKV2Doc::OnOpenDocument(const char* lpszPathName)
{
    s_openCancelled = false;
    if (lpszPathName == nullptr)
        return FALSE;
    BOOL result = FALSE;
    switch (FileTool::GetFileType(lpszPathName)) {
    case FileTypeKvc:
    case FileTypeKvt:
    case FileTypeKvb:
    case FileTypeKvr:
        // Anything else under a native name is refused without a word.
        if (!CCompoundFile::IsStorageFile(lpszPathName))
            return FALSE;
        result = COleServerDoc::OnOpenDocument(lpszPathName);
        break;
    case FileTypeKv2:
        if (!COleServerDoc::OnNewDocument())
            return FALSE;
        // With no root storage GetStorageAccessType answers from the open flat file instead.
        // ConvertFlatFile creates a new root storage at its end, but only if the file could be
        // read.
        ReleaseRootStorage();
        result = ConvertFlatFile(lpszPathName);
        break;
    case FileTypeDwg:
        // No DWG library on this system: said before anything else happens.
        ShowWarning(CStringFromUtf8("DWG ファイルには対応していません。DXF ファイルをお使いください。"));
        return FALSE;
    case FileTypeDxf:
        if (!COleServerDoc::OnNewDocument())
            return FALSE;
        result = ImportAcadFile(lpszPathName);
        break;
    case FileTypeSfc:
    case FileTypeP21:
        if (!COleServerDoc::OnNewDocument())
            return FALSE;
        result = ImportSxfFile(lpszPathName);
        break;
    case FileTypeJwc:
    case FileTypeJww:
        if (!COleServerDoc::OnNewDocument())
            return FALSE;
        result = ImportJwFile(lpszPathName);
        break;
    default: {
        // A type no reader opens as a drawing (a JWK symbol file, an unknown extension).
        ShowWarning(QString::fromUtf8("%1 の種類のファイルは、KV!! では開けません。")
                        .arg(QFileInfo(DocumentNameText(CString(lpszPathName))).fileName()));
        return FALSE;
    }
    }
    // The reader's own value is handed on, and nothing is finished: no callback is set and the
    // modified flag is not cleared here.
    if (result != TRUE)
        return result;
    FinishOpen();
    return TRUE;
}

void CKV2Doc::FinishOpen()
{
    // Set only now, so that the views are not told of each element while a file is being read. The
    // modified flag is cleared last, after the default tabs have been built where the file brought
    // none.
    m_drawingModel->SetNotifyFunction(&CKV2Doc::NotifyCallback, this);
    if (m_viewInfo.GetViewInfoCount() == 0)
        BuildDefaultViewInfo();
    SetModifiedFlag(FALSE);
}

// Makes one tab for each drawing in display order, then the layer list. The search starts with the
// id -1 and goes on from the id of the drawing just added, until no further drawing comes back. A
// model without drawings still gets the layer list tab.
void CKV2Doc::BuildDefaultViewInfo()
{
    m_viewInfo.DeleteAllViewInfo();
    for (const DrawingFeatureBase* drawing = m_drawingModel->GetNextDrawingFeatureByDisplayOrder(-1); drawing;
         drawing = m_drawingModel->GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID()))
        m_viewInfo.AddViewInfo(drawing->IsPaperFeature() ? ViewTypePaper : ViewTypePartDrawing, drawing->GetDrawingID());
    m_viewInfo.AddViewInfo(ViewTypeLayerList, -1);
    m_viewInfo.SetCurrentView(0);
}

// Reads the flat file into the model and reports a failure itself, so the caller only passes FALSE
// on. The flat file is closed on both ways out.
BOOL CKV2Doc::ConvertFlatFile(const char* lpszPathName)
{
    Draw2dDocument* model = m_drawingModel.get();
    const CString path = CStringFromUtf8(lpszPathName);
    try {
        // Whatever keeps the file from being read is the flat file's failure, except a
        // version too new, which says so.
        try {
            // The data is loaded only if the file was opened. Either failure throws
            // flatFileFailed, which the first handler below lets through unchanged to the outer
            // one.
            if (!model->OpenDrawFlatFile(path, FileAccessReadWrite) || !model->LoadDrawData(&m_viewInfo))
                throw new CKV2ArchiveException(CKV2ArchiveException::flatFileFailed, nullptr);
        } catch (CKV2ArchiveException*) {
            // Rethrows the same object, so its cause and text survive for the report. The outer
            // handler then owns it and deletes it once.
            throw;
        } catch (CException* e) {
            e->Delete();
            throw new CKV2ArchiveException(CKV2ArchiveException::flatFileFailed, nullptr);
        }
    } catch (CException* e) {
        DeleteContents();
        // The report reads the exception, so it has to come before the deletion.
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        model->CloseDrawFlatFile();
        SetModifiedFlag(FALSE);
        return FALSE;
    }
    model->CloseDrawFlatFile();
    // The old file is never written: the document gets a storage of its own.
    CreateRootStorage(IsFileWritable(lpszPathName) ? TRUE : FALSE);
    return TRUE;
}

void CKV2Doc::LoadFromStorage()
{
    CStorage* root = GetRootStorage();
    if (root == nullptr)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // The properties come first, then the drawing. A failure in either leaves by exception, and
    // the stream's bytes are dropped only after both have been read.
    m_properties.Read(root);
    ReadDocumentStream(*root);
    // The drawing lives in the model now and every save writes its stream anew: the file's
    // bytes of it are not kept beside it.
    if (CStorageStream* stream = root->FindStream(DocumentStreamName))
        stream->SetData({});
}

// Loads the drawing from a storage that may be the document's own root or a template's temporary
// one. On failure the archive is aborted, the contents are emptied and the exception goes on to
// the caller, who reports it.
void CKV2Doc::ReadDocumentStream(const CStorage& storage)
{
    const CStorageStream* stream = storage.FindStream(DocumentStreamName);
    // Reading never makes the stream: a file without a drawing is no file of this program.
    if (stream == nullptr || stream->GetSize() == 0)
        throw new CKV2ArchiveException(CKV2ArchiveException::notKV2File, nullptr);
    const std::vector<BYTE>& bytes = stream->GetData();
    // The memory file wants a pointer to writable bytes, but the archive on it only loads, so the
    // stream is not changed. The bytes must outlive the archive, which reads them in place.
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
    // The items being read find their document through the archive; Serialize later checks that
    // each one belongs to this document.
    ar.m_pDocument = this;
    m_archiveOffset = 0;
    try {
        Serialize(ar);
        ar.Close();
    } catch (CKV2ArchiveException* e) {
        ar.Abort();
        DeleteContents();
        // m_archiveOffset holds the bytes that were left when the model began to read, not a
        // position. With a stream of 1000 bytes and 900 left, the model's part starts at 100. A
        // value of 0 means the model was not reached; the offset is then the stream's end, and the
        // name comes back empty.
        if (e->m_cause == CKV2ArchiveException::unknownVersion && e->m_strText.IsEmpty())
            e->m_strText = ReadRequiredProduct(bytes, m_archiveOffset ? bytes.size() - m_archiveOffset : bytes.size());
        throw;
    } catch (...) {
        ar.Abort();
        DeleteContents();
        throw;
    }
}

// Skips to the product name without reading the fields before it. A signature of 10 characters
// takes (10 + 1) × 2 = 22 bytes, the two version numbers 8 and the required version 12, so the
// name would start 42 bytes after the offset. A stream that ends earlier, or a name that cannot be
// read, gives an empty string, and the message then leaves the product out.
CString CKV2Doc::ReadRequiredProduct(const std::vector<BYTE>& stream, ULONGLONG offset)
{
    // After the signature and the two version numbers: the required version (three numbers)
    // and the product's name.
    // The signature is UTF-16 with its terminating zero.
    const ULONGLONG signature = (std::strlen(KV2FileVersion::kSignature) + 1) * 2;
    const ULONGLONG nameOffset = offset + signature + 8 + 12;
    if (nameOffset >= stream.size())
        return CString();
    try {
        CMemFile file(const_cast<BYTE*>(stream.data() + nameOffset), static_cast<UINT>(stream.size() - nameOffset));
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        CString name;
        ar >> name;
        ar.Close();
        return name;
    } catch (CException* e) {
        e->Delete();
        return CString();
    }
}

// Storing and loading must keep the same order: the item count, the items, then the model with the
// tab list. The list comes before the model, so that the items exist when the model's features are
// read.
void CKV2Doc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(GetItemCount());
        for (POSITION pos = GetStartPosition(); pos != nullptr;)
            ar.WriteObject(GetNextItem(pos));
        // The open tabs of the document's first window.
        CPtrArray tabViews;
        // Without a tab view, m_viewInfo is written as it stands, so a document that is saved with
        // no window keeps the tabs it was loaded with.
        GetTabViews(tabViews);
        if (!tabViews.IsEmpty())
            static_cast<CKV2TabView*>(tabViews[0])->SaveViewInfo(m_viewInfo);
        m_drawingModel->SaveToArchive(ar, &m_viewInfo);
        return;
    }
    DWORD count = 0;
    ar >> count;
    // The count comes from the file, so it is held against the bytes that are left before the loop
    // starts. It is widened before the multiplication: 0xFFFFFFFF × 2 would wrap in 32 bits and
    // pass as a small size.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * kMinItemSize);
    for (DWORD i = 0; i < count; ++i) {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CKV2OleClientItem));
        auto* item = static_cast<CKV2OleClientItem*>(object);
        // Each entry is a new item of this document.
        if (item == nullptr || item->GetDocument() != this)
            AfxThrowArchiveException(CArchiveException::genericException);
    }
    // A reference to an item read before returns that same item and adds none. A count of 3 with
    // one such repetition leaves 2 items and is refused here.
    if (GetItemCount() != static_cast<INT_PTR>(count))
        AfxThrowArchiveException(CArchiveException::genericException);
    // Taken exactly between the items and the model, since ReadDocumentStream works out from it
    // where the model's part begins.
    m_archiveOffset = ar.GetRemaining();
    m_drawingModel->LoadFromArchive(ar, &m_viewInfo);
}

// Writes the document into any storage: its own root, another file's or a recovery copy's. With
// pObject given, that object is serialized in place of the document. Failures leave by exception.
void CKV2Doc::SaveToStorage(CStorage& storage, CObject* pObject)
{
    storage.SetClassID(CLSID_KV2Document);
    m_properties.Write(&storage);
    const CKV2App* app = AfxGetApp();
    // A recovery copy goes without: nothing reads its thumbnail.
    if (app && app->GetOptions() && app->GetOptions()->GetPreviewSaveEnabled() && !m_recoverySaveActive)
        WriteThumbnail(storage);

    // Grown a megabyte at a time: a drawing's archive runs to megabytes.
    CMemFile file(1 << 20);
    {
        // The block ends the archive before the file is measured. Close writes out what is still
        // in the archive's buffer; without it the length below would fall short.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        ar.m_pDocument = this;
        if (pObject)
            pObject->Serialize(ar);
        else
            Serialize(ar);
        ar.Close();
    }
    const ULONGLONG length = file.GetLength();
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    file.SeekToBegin();
    // An empty file is not read, and a short read is an error, so a truncated drawing is never put
    // into the stream.
    if (length != 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length)
        AfxThrowFileException(CFileException::genericException);
    CStorageStream* stream = storage.CreateStream(DocumentStreamName);
    if (stream == nullptr)
        AfxThrowFileException(CFileException::genericException);
    stream->SetData(std::move(bytes));

    // Embedded objects' storages and foreign elements go into every save: nothing here
    // rewrites them.
    const CStorage* root = GetRootStorage();
    // When the target is the root itself, its other elements are already in place and need no
    // copying.
    if (root == nullptr || root == &storage)
        return;
    for (size_t i = 0; i < root->GetElementCount(); ++i) {
        if (const CStorageStream* other = root->GetStreamAt(i)) {
            // An element that the target has already wins over the old one, so nothing written by
            // this save is replaced by its earlier state.
            if (!IsOwnElement(other->GetName()) && !storage.HasElement(other->GetName())) {
                if (CStorageStream* copy = storage.CreateStream(other->GetName()))
                    copy->SetData(other->GetData());
            }
        } else if (const CStorage* sub = root->GetStorageAt(i)) {
            if (!storage.HasElement(sub->GetName()))
                storage.CopyStorage(*sub);
        }
    }
}

void CKV2Doc::WriteThumbnail(CStorage& storage) const
{
    double width = 0.0, height = 0.0;
    // The comparisons are written so that a size that is not a number also fails them. No stream
    // is made for a paper without an area.
    m_drawingModel->GetPaperSize(width, height);
    if (!(width > 0.0) || !(height > 0.0))
        return;
    // A picture of at most the thumbnail's size: the metafile holds one bitmap.
    const double scale = ThumbnailSize / std::max(width, height);
    // The longer side gets ThumbnailSize pixels and the shorter one its share. On a very narrow
    // paper that share can round to 0, and an image needs at least one pixel each way.
    const int pixelsX = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int pixelsY = std::max(1, static_cast<int>(std::lround(height * scale)));
    QImage picture(pixelsX, pixelsY, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The block lets the graphics object finish before the painter below opens the same
        // picture, since an image takes one painter at a time.
        Gdiplus::Graphics graphics(&picture);
        DrawingManager::DrawDrawingFeature(&graphics, m_drawingModel.get(), m_drawingModel->GetPaperFeatureID(),
            gp_Pnt2d(0.0, 0.0), gp_Pnt2d(width, height), pixelsX, pixelsY);
    }
    {
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 1.0));
        // A one-pixel outline covers one pixel more than the given width and height. With 100
        // pixels the rectangle is 99 wide and its right edge falls on column 99, the last one.
        painter.drawRect(0, 0, pixelsX - 1, pixelsY - 1);
    }
    const std::vector<BYTE> bits = Gdiplus::WriteBitmapMetafile(picture);
    CStorageStream* stream = storage.CreateStream(ThumbnailStreamName);
    if (stream == nullptr || bits.empty())
        return;
    std::vector<BYTE> data;
    data.reserve(bits.size() + 20);
    // Counts what follows this field: two values of 4 bytes, four of 2 bytes, then the picture. A
    // picture of 1000 bytes gives 1016, and the whole stream is 1020 bytes long, which is what was
    // reserved.
    PutLe32(data, static_cast<DWORD>(bits.size() + 16));
    PutLe32(data, 0xFFFFFFFFu);
    PutLe32(data, 3);
    PutLe16(data, 8);
    // Extents in 0.01 mm, kept in 16 bits as the picture's header has them.
    PutLe16(data, static_cast<WORD>(static_cast<int>(width) * 100));
    PutLe16(data, static_cast<WORD>(static_cast<int>(height) * 100));
    PutLe16(data, 0);
    data.insert(data.end(), bits.begin(), bits.end());
    stream->SetData(std::move(data));
}

// Shows the message but does not delete the exception; that stays with the caller. Load failures
// of the program's own exception class get their own wording, and all others, including every save
// failure, the general one.
void CKV2Doc::ReportSaveLoadException(const char* lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    (void)lpszPathName;
    CString text;
    if (!bSaving && e && e->IsKindOf(RUNTIME_CLASS(CKV2ArchiveException))) {
        const auto* archive = static_cast<const CKV2ArchiveException*>(e);
        text = CStringFromUtf8("ファイルの読み込みに失敗しました。");
        if (archive->m_cause == CKV2ArchiveException::notKV2File) {
            text += CStringFromUtf8("このファイルは KV!! のファイルではありません。");
        } else if (archive->m_cause == CKV2ArchiveException::unknownVersion) {
            // Replaces the opening sentence instead of adding to it. The required product follows
            // only when the exception carries a name, which ReadDocumentStream fills in where it
            // can be read.
            text = CStringFromUtf8("ファイルのバージョンが違います。");
            if (!archive->m_strText.IsEmpty()) {
                CString required;
                required.Format(CStringFromUtf8("このファイルを開くためには、%s 以上の製品が必要です。").GetString(),
                    archive->m_strText.GetString());
                text += required;
            }
        }
        ShowWarning(text);
        return;
    }
    // The platform's report: the caller's message, and for a file the system's reason.
    text = CStringFromUtf8(nIDPDefault == AFX_IDP_FAILED_TO_SAVE_DOC ? "ドキュメントの保存に失敗しました。"
                                                                     : "ドキュメントを開くことに失敗しました。");
    if (e && e->IsKindOf(RUNTIME_CLASS(CFileException))) {
        const auto* file = static_cast<const CFileException*>(e);
        if (file->m_lOsError > 0) {
            text += CString("\n");
            text += CStringFromUtf8(std::strerror(static_cast<int>(file->m_lOsError)));
        }
    }
    ShowWarning(text);
}

// Works on its own copy of the text, so a caller may pass the current title back in. A restored
// document shows only the restored marker, even when its storage is read-only. The window titles
// are refreshed last, when the new title is in force.
void CKV2Doc::SetTitle(const char* lpszTitle)
{
    std::string title = lpszTitle ? lpszTitle : "";
    // A title set again keeps one marker.
    for (const char* marker : {kRestoredMarker, kReadOnlyMarker}) {
        const std::string suffix = DocumentNameBytes(QString::fromUtf8(marker)).str();
        if (title.size() >= suffix.size() && title.compare(title.size() - suffix.size(), suffix.size(), suffix) == 0)
            title.erase(title.size() - suffix.size());
    }
    if (!m_restoredOriginalPath.IsEmpty())
        title += DocumentNameBytes(QString::fromUtf8(kRestoredMarker)).str();
    else if (GetStorageAccessType() == 1)
        title += DocumentNameBytes(QString::fromUtf8(kReadOnlyMarker)).str();
    COleServerDoc::SetTitle(title.c_str());
    if (const CDocTemplate* docTemplate = GetDocTemplate())
        docTemplate->UpdateFrameTitles(this);
}

void CKV2Doc::SetPathName(const char* lpszPathName, BOOL bAddToMRU)
{
    // The base class goes first: the recent-file list and the component pane below use the path
    // and the title as they stand after the change.
    COleServerDoc::SetPathName(lpszPathName, bAddToMRU);
    if (bAddToMRU && !GetPathName().IsEmpty()) {
        if (CKV2App* app = AfxGetApp())
            app->AddToRecentFileList(DocumentNameText(GetPathName()));
    }
    if (DrawComponentBarCommands* bar = ComponentBar())
        bar->RenameDocument(m_drawingModel.get(), GetTitle());
}

// Gives 1 for read-only and 2 for writable. A document with neither a root storage nor an open
// flat file has nothing that could forbid writing and counts as writable.
int CKV2Doc::GetStorageAccessType() const
{
    if (!HasRootStorage()) {
        if (m_drawingModel->IsOpenDrawFlatFile())
            return m_drawingModel->GetDrawFlatFileAccessType() == FileAccessReadOnly ? 1 : 2;
        return 2;
    }
    return IsRootStorageWritable() ? 2 : 1;
}

// Reads the template into a storage of its own that ends with the try block, so the document keeps
// no tie to the template file. The document's root storage receives only the embedded objects'
// data, and the path is not set here.
BOOL CKV2Doc::LoadTemplate(const char* lpszPathName)
{
    if (lpszPathName == nullptr || !COleServerDoc::OnNewDocument())
        return FALSE;
    // Modified while the load is under way; FinishOpen clears the flag when it has succeeded.
    SetModifiedFlag(TRUE);
    try {
        CStorage storage;
        CCompoundFile::ReadFile(lpszPathName, storage);
        m_properties.Read(&storage);
        ReadDocumentStream(storage);
        // Of the template's storage only what its embedded objects keep comes along.
        CStorage* root = GetRootStorage();
        // The copied storages lie in the document's root from now on, and that is where
        // SaveToStorage picks them up for later saves.
        for (size_t i = 0; root && i < storage.GetElementCount(); ++i) {
            if (const CStorage* sub = storage.GetStorageAt(i); sub && IsEmbeddingStorage(sub->GetName()))
                root->CopyStorage(*sub);
        }
    } catch (CException* e) {
        DeleteContents();
        ReleaseRootStorage();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    FinishOpen();
    // Untitled like a new document, it is listed as one.
    AddToComponentBar();
    return TRUE;
}

// An option without a value leaves the views as they are. The two paper background colours go to
// the view in one call, so a change of only one of them is not applied; the caller must fill both.
void CKV2Doc::ApplyViewOptions(const ViewOptionChanges& changes)
{
    CPtrArray tabViews;
    GetTabViews(tabViews);
    for (INT_PTR i = 0; i < tabViews.GetSize(); ++i) {
        auto* tabView = static_cast<CKV2TabView*>(tabViews[i]);
        if (changes.paperColor)
            tabView->SetPaperColor(*changes.paperColor);
        if (changes.paperBackColor1 && changes.paperBackColor2)
            tabView->SetPaperBackColor(*changes.paperBackColor1, *changes.paperBackColor2);
        if (changes.partBackColor)
            tabView->SetPartBackColor(*changes.partBackColor);
        if (changes.selectionColor)
            tabView->SetSelectionColor(*changes.selectionColor);
        if (changes.tableViewThumbnailBackColor)
            tabView->SetTableViewThumbnailBackColor(*changes.tableViewThumbnailBackColor);
        if (changes.lineSmoothMode)
            tabView->SetLineSmoothMode(*changes.lineSmoothMode);
    }
}

namespace {

// A page of a tab view (a view inside another view that hears notices): its tab view gives it
// the notice.
bool IsPageOfNoticeView(const CView* view)
{
    // Starts at the parent, so a tab view does not count as a page of itself. A view that is no
    // widget has no parents to search and gives false.
    const auto* widget = dynamic_cast<const QWidget*>(view);
    for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w != nullptr; w = w->parentWidget()) {
        if (dynamic_cast<const CView*>(w) && dynamic_cast<const DocumentNoticeSink*>(w))
            return true;
    }
    return false;
}

} // namespace

// Chooses who hears a notice. An activated drawing and an undo notice concern only the window in
// front; other notices go to every tab view of the document. Pages are left out, because they
// would otherwise hear the notice twice.
std::vector<DocumentNoticeSink*> CKV2Doc::GetNoticeTabViews(const NotifyInfoBase* notice) const
{
    std::vector<DocumentNoticeSink*> sinks;
    // The kind is tested before the cast, since only a drawing notice has the code that is read
    // here.
    const bool activated = notice->m_kind == NotifyInfoKindDrawing && static_cast<const UpdatedDrawingInfo*>(notice)->m_code == UpdatedDrawingInfo::CodeActivated;
    const bool activeOnly = activated || notice->m_kind == NotifyInfoKindUndo;
    if (!activeOnly) {
        for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
            CView* view = GetNextView(pos);
            if (auto* sink = dynamic_cast<DocumentNoticeSink*>(view); sink && !IsPageOfNoticeView(view))
                sinks.push_back(sink);
        }
        return sinks;
    }
    // The main window has no view of its own: the active view of its active document window.
    CMainFrame* frame = MainFrame();
    CChildFrame* child = frame ? frame->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    if (view == nullptr)
        return sinks;
    // A page of a tab view: the tab view that holds it.
    CView* tabView = nullptr;
    if (dynamic_cast<DocumentNoticeSink*>(view) && !IsPageOfNoticeView(view)) {
        tabView = view;
    } else {
        // Climbs from the page to the nearest enclosing view that takes notices. The page itself
        // is skipped, even if it takes notices too.
        for (QWidget* widget = dynamic_cast<QWidget*>(view); widget != nullptr; widget = widget->parentWidget()) {
            auto* candidate = dynamic_cast<CView*>(widget);
            if (candidate && candidate != view && dynamic_cast<DocumentNoticeSink*>(candidate)) {
                tabView = candidate;
                break;
            }
        }
    }
    // The active window may show another document: its tabs must not follow this one.
    if (tabView && tabView->GetDocument() == this)
        sinks.push_back(dynamic_cast<DocumentNoticeSink*>(tabView));
    return sinks;
}

// The model calls this for each change, with the document that was registered as the user pointer.
// The document's model is entered in the notice before anyone sees it. The views hear it first,
// then the main window, then the command manager. The result is 0 when either argument is null,
// else 1.
int CKV2Doc::NotifyCallback(NotifyInfoBase* notice, void* user)
{
    if (user == nullptr || notice == nullptr)
        return 0;
    auto* document = static_cast<CKV2Doc*>(user);
    notice->m_document = document->GetDrawDocument();

    for (DocumentNoticeSink* tabView : document->GetNoticeTabViews(notice))
        Deliver(tabView, notice);
    if (CMainFrame* frame = MainFrame())
        frame->RelayDocumentNotice(notice);
    if (CommandManager* manager = GetCommandManager()) {
        try {
            manager->OnDocumentNotify(notice);
        } catch (...) {
            qWarning("document notice failed in the command manager");
        }
    }
    return 1;
}

// Gives 0 for a command that no group remembers. 33415, for example, lies in 33412 to 33420 and
// gives 33924, while 33421 lies in no range.
UINT CKV2Doc::GetCommandGroup(UINT commandId)
{
    for (const CommandGroupRange& range : kCommandGroups) {
        if (commandId >= range.first && commandId <= range.last)
            return range.group;
    }
    return 0;
}

const char* CKV2Doc::ClipboardMimeType()
{
    return "application/x-kv2-drawing";
}

// Reads four 32-bit numbers, lowest byte first: width and height at offsets 0 and 4, the point at
// 8 and 12. Size and point are set to zero at the start, so a result of 0 leaves defined values.
// Bytes beyond the first 16 are ignored.
int CKV2Doc::GetClipboardDrawingInfo(const QMimeData* data, CSize& size, CPoint* point)
{
    size = CSize(0, 0);
    if (point)
        *point = CPoint(0, 0);
    const QString type = QString::fromLatin1(CKV2OleDataSource::ObjectDescriptorMimeType);
    if (data == nullptr || !data->hasFormat(type))
        return 0;
    const QByteArray bytes = data->data(type);
    if (bytes.size() < 16)
        return 0;
    const auto le32 = [&bytes](int offset) {
        DWORD value = 0;
        // The cast to BYTE comes first, because a char may be signed and a byte such as 0x90 would
        // fill the upper bits with ones. The bytes 10 27 00 00 give 10000, and four times FF gives
        // -1.
        for (int i = 0; i < 4; ++i)
            value |= static_cast<DWORD>(static_cast<BYTE>(bytes[offset + i])) << (8 * i);
        return static_cast<LONG>(value);
    };
    size = CSize(le32(0), le32(4));
    if (point)
        *point = CPoint(le32(8), le32(12));
    return 1;
}

// Made at the first request and then kept; the pointer stays owned by the document and ends with
// it.
CKV2SrvrItem* CKV2Doc::GetEmbeddedItem()
{
    if (!m_serverItem)
        m_serverItem = std::make_shared<CKV2SrvrItem>(this);
    return m_serverItem.get();
}

void CKV2Doc::OnFileProperties()
{
    CKV2App* app = AfxGetApp();
    DialogService& dialogs = app ? app->GetDialogService() : DialogService::Current();
    CDocumentPropertiesPropertySheet::Run(this, app ? static_cast<QWidget*>(app->GetMainFrame()) : nullptr, dialogs);
}

// Runs the command, then lets the group button remember it, so that OnGroupButton can repeat it. A
// command outside the groups changes no button but still brings the command bar forward.
void CKV2Doc::OnDrawCommand(UINT id)
{
    if (CommandManager* manager = GetCommandManager())
        manager->ExecuteCommand(id);
    if (CMainFrame* frame = MainFrame()) {
        if (const UINT group = GetCommandGroup(id))
            frame->SetGroupButtonCommand(group, static_cast<int>(id));
        frame->ActivateCommandBar(1);
    }
}

void CKV2Doc::OnGroupButton(UINT id)
{
    CMainFrame* frame = MainFrame();
    if (frame == nullptr || m_router == nullptr)
        return;
    // Negative when the button has no command to repeat; it is tested before the conversion to
    // UINT, which would turn it into a large number. The command goes back through the router:
    // button 33924 holding 33412 ends in OnDrawCommand(33412).
    const int command = frame->GetGroupButtonCommand(id);
    // A group's command is never a group button: that would route in a circle.
    if (command < 0 || (static_cast<UINT>(command) >= kFirstGroupButton && static_cast<UINT>(command) <= kLastGroupButton))
        return;
    m_router->Execute(static_cast<UINT>(command));
}

// Registered for 34429 to 34529, of which six ids do something; the others fall through without
// effect, as does any id when the frame has no component pane.
void CKV2Doc::OnDrawComponentCommand(UINT id)
{
    CMainFrame* frame = MainFrame();
    QDockWidget* pane = frame ? frame->GetDrawComponentBar() : nullptr;
    DrawComponentBarCommands* bar = CMainFrame::FindDrawComponentBarCommands(pane);
    if (bar == nullptr)
        return;
    switch (id) {
    case 34429:
        bar->DeleteSelectedComponent();
        break;
    case 34430:
        bar->RenameSelectedComponent();
        break;
    case 34431:
        bar->SetComponentListLargeIcons(1);
        break;
    case 34432:
        bar->SetComponentListLargeIcons(0);
        break;
    case 34433:
        bar->EditSelectedComponentAttributes();
        break;
    case 34434:
        bar->PlaceSelectedComponent();
        break;
    default:
        break;
    }
}

// The state of select-all and invert-selection. They need a drawing view in front. With no command
// running they are enabled; during a command only if it awaits a feature group whose allowed shape
// modes are 0 or 0xFFFF. A group limited to other modes, or an awaited item of another kind,
// disables them.
void CKV2Doc::OnUpdateSelectionCommand(CCmdUI& cmdUI) const
{
    const CommandManager* manager = GetCommandManager();
    const CMainFrame* frame = MainFrame();
    if (manager == nullptr || frame == nullptr || frame->GetActiveKV2View() == nullptr) {
        cmdUI.Enable(FALSE);
        return;
    }
    if (!manager->HasRunningCommand()) {
        cmdUI.Enable(TRUE);
        return;
    }
    const FeatureGroupParameterItem* group = AwaitedFeatureGroup(manager);
    const DWORD kinds = group ? group->GetAllowedShapeModes() : 1;
    cmdUI.Enable(group != nullptr && (kinds == 0 || kinds == 0xFFFF));
}

void CKV2Doc::RegisterCommands(CommandRouter& router)
{
    // The key under which the destructor removes all of this again; both sides cast to CDocument.
    const void* target = static_cast<const CDocument*>(this);
    auto execute = [](UINT id) {
        if (CommandManager* manager = GetCommandManager())
            manager->ExecuteCommand(id);
    };
    auto nested = [](UINT id) {
        if (CommandManager* manager = GetCommandManager())
            manager->ExecuteNestedCommand(id);
    };
    auto always = [](CCmdUI& cmdUI) { cmdUI.Enable(TRUE); };

    router.Register(
        target, 33402, 33923, [this](UINT id) { OnDrawCommand(id); }, always);
    router.Register(target, kFirstGroupButton, kLastGroupButton, [this](UINT id) { OnGroupButton(id); });

    router.Register(target, 33202, [this](UINT) { OnFileProperties(); });
    router.Register(target, 33306, [](UINT) {
        if (CommandManager* manager = GetCommandManager())
            manager->ShowLayerTable();
    });
    router.Register(
        target, 34126, [](UINT) {
        if (CommandManager* manager = GetCommandManager())
            manager->CancelAllCommands(); }, [](CCmdUI& cmdUI) {
        const CommandManager* manager = GetCommandManager();
        // Checked while no command runs, since plain selection is then the active mode.
        cmdUI.SetCheck(manager && manager->HasRunningCommand() ? 0 : 1);
        // The toolbar button shows the range kind in use.
        if (cmdUI.m_bToolbarButton && manager)
            cmdUI.SetImage(SelectionRangeImage(manager->GetSelectionRangeKind())); });
    router.Register(target, 34131, nested, [this](CCmdUI& cmdUI) {
        cmdUI.SetCheck(m_drawingModel->GetSelectionFilterMode() ? 1 : 0);
    });
    router.Register(target, 34132, nested);
    router.Register(
        target, 34133, [](UINT) {
        if (CommandManager* manager = GetCommandManager())
            manager->NarrowSelection(); }, [this](CCmdUI& cmdUI) {
        const CommandManager* manager = GetCommandManager();
        if (manager && manager->HasRunningCommand()) {
            const FeatureGroupParameterItem* group = AwaitedFeatureGroup(manager);
            // During a command the group being collected decides, not the model's selection:
            // narrowing needs something in it.
            cmdUI.Enable(group != nullptr && !group->IsEmpty());
            return;
        }
        const SelectionManager* selection = m_drawingModel->GetSelectionManager();
        cmdUI.Enable(selection != nullptr && !selection->IsSelectionEmpty()); });
    router.Register(
        target, 34134, [](UINT) {
        if (CommandManager* manager = GetCommandManager())
            manager->SelectAll(); }, [this](CCmdUI& cmdUI) { OnUpdateSelectionCommand(cmdUI); });
    router.Register(
        target, 34135, [](UINT) {
        if (CommandManager* manager = GetCommandManager())
            manager->InvertSelection(); }, [this](CCmdUI& cmdUI) { OnUpdateSelectionCommand(cmdUI); });
    router.Register(target, 34328, execute);
    router.Register(
        target, 34329, [](UINT id) {
        if (CommandManager* manager = GetCommandManager()) {
            // The kind of the part-drawing deletion.
            manager->StartCommand(171);
            manager->AddToHistory(id);
        } }, [](CCmdUI& cmdUI) {
        // The view the deletion takes its drawing from.
        const CommandManager* manager = GetCommandManager();
        cmdUI.Enable(ShowsPartDrawing(manager ? manager->GetDraw2dView() : nullptr)); });
    router.Register(
        target, 34429, 34529, [this](UINT id) { OnDrawComponentCommand(id); }, [](CCmdUI& cmdUI) {
        DrawComponentBarCommands* bar = ComponentBar();
        // Disabled first, and the pane may then enable what fits its selection. Without a pane the
        // command stays disabled.
        cmdUI.Enable(FALSE);
        if (bar)
            bar->OnUpdateCommandRange(cmdUI); });
    router.Register(target, 34631, 34643, nested);
    router.Register(target, 34665, nested);
    router.Register(target, 34639, nested, [this](CCmdUI& cmdUI) {
        const DrawingFeatureBase* drawing = m_drawingModel->GetActiveDrawingFeature();
        const GridSetting* grid = drawing ? drawing->GetGridSetting() : nullptr;
        cmdUI.SetCheck(grid && grid->IsShowGrid() ? 1 : 0);
    });
    router.Register(
        target, 34646, 34648, [](UINT) {
            if (CommandManager* manager = GetCommandManager())
                manager->ExecuteNestedCommand(34631);
        },
        always);
    // Like OnDrawCommand but without the group lookup, as none of these ids is in the table.
    router.Register(target, 34732, 34782, [](UINT id) {
        if (CommandManager* manager = GetCommandManager())
            manager->ExecuteCommand(id);
        if (CMainFrame* frame = MainFrame())
            frame->ActivateCommandBar(1);
    });
    router.Register(target, 36886, [this](UINT) {
        // With no selection manager the list stays empty, and the command manager is still called
        // with it.
        CDWordArray ids;
        if (const SelectionManager* selection = m_drawingModel->GetSelectionManager())
            selection->GetSelectedFeatureList(ids);
        if (CommandManager* manager = GetCommandManager())
            manager->ShowFeatureProperties(ids, 1);
    });
    router.Register(target, 37316, execute);
    // The object command only says that embedded objects stay passive.
    router.Register(target, 57856, execute);
    for (UINT id : {57632u, 57634u, 57635u})
        router.Register(target, id, execute);
    // One usable format is enough: the program's own, a picture, text or an image. The clipboard
    // is asked at each update, as other programs can change it at any time.
    auto canPaste = [](CCmdUI& cmdUI) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        cmdUI.Enable(data != nullptr && (data->hasFormat(QString::fromLatin1(ClipboardMimeType())) ||
            data->hasFormat(QString::fromLatin1(CKV2OleDataSource::PictureMimeType)) || data->hasText() ||
            data->hasImage()));
    };
    router.Register(target, 57637, execute, canPaste);
    router.Register(target, 57639, execute, canPaste);
    router.Register(target, 57643, nested, [this](CCmdUI& cmdUI) { cmdUI.Enable(m_drawingModel->CanUndo()); });
    router.Register(target, 57644, nested, [this](CCmdUI& cmdUI) { cmdUI.Enable(m_drawingModel->CanRedo()); });
    RegisterSaveCommands(router);
    RegisterExportCommands(router);
    // 57857, 57858 and 57872 (links, convert, verbs) stay unregistered, hence disabled: no
    // embedded object is ever live here.
}
