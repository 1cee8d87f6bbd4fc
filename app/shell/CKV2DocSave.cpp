// Saving and closing a drawing document.
#include "CKV2Doc.h"

#include "AtomicFile.h"
#include "CDocTemplate.h"
#include "CKV2App.h"
#include "CKV2FileDialog.h"
#include "CKV2TabView.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "DialogService.h"
#include "DocumentClipboardSource.h"
#include "DocumentName.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "FileTool.h"
#include "OptionSettings.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The formats the document writes itself. For another type OnSaveDocument goes to Export, and
// DoSave does not take a passed path as it stands but opens the dialog.
bool IsNativeType(int type)
{
    return type == FileTypeKvc || type == FileTypeKvt || type == FileTypeKvb || type == FileTypeKvr;
}

// Leaves out FileTypeKvb and FileTypeKvr: a save under one of those can succeed, but DoSave then
// keeps the document's path as it was.
bool IsDrawingOrTemplate(int type)
{
    return type == FileTypeKvc || type == FileTypeKvt;
}

// Null and empty paths are answered here, so FileTool is not asked about them.
int TypeOf(const char* path)
{
    return (path == nullptr || *path == '\0') ? FileTypeUnknown : FileTool::GetFileType(path);
}

bool FileExists(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0;
}

// Uses lstat, so a symbolic link does not count as a regular file even when its target is one.
// FileExists follows the link instead.
bool IsRegularFile(const std::string& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A missing file reads as read-only; so does one without write bits, even for the superuser.
bool IsReadOnlyFile(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) != 0 || (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

DialogService& Dialogs()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetDialogService() : DialogService::Current();
}

CMainFrame* MainFrameWindow()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetMainFrame() : nullptr;
}

QWidget* MainWindow()
{
    return MainFrameWindow();
}

int Ask(const char* utf8Text, UINT type)
{
    return Dialogs().MessageBox(MainWindow(), QString::fromUtf8(utf8Text), QStringLiteral("KV!!"), type);
}

// The title cut before the first of # % ; / \, reduced to its file-name part, plus ".kvc".
QString ProposalFromTitle(const QString& title)
{
    // "A-1;rev/2" is cut at the semicolon and becomes "A-1.kvc". A title that starts with one of
    // these characters leaves just ".kvc".
    QString name = title;
    const int cut = name.indexOf(QRegularExpression(QStringLiteral("[#%;/\\\\]")));
    if (cut >= 0)
        name.truncate(cut);
    return QFileInfo(name).fileName() + QStringLiteral(".kvc");
}

// Marks a save as running for as long as it lives.
class SaveActiveScope {
public:
    explicit SaveActiveScope(int& flag)
        : m_flag(flag), m_old(flag) { m_flag = 1; }
    // Puts back the earlier value rather than 0, so a save nested in another leaves the flag set
    // until the outer one ends.
    ~SaveActiveScope() { m_flag = m_old; }
    SaveActiveScope(const SaveActiveScope&) = delete;
    SaveActiveScope& operator=(const SaveActiveScope&) = delete;

private:
    int& m_flag;
    int m_old;
};

} // namespace

// Copies the file at the document's current path, so it must run before the new contents are
// written there. FALSE stands for a backup that is switched off as well as for one that failed;
// DoSave ignores the result and saves either way.
BOOL CKV2Doc::CreateBackupCopy()
{
    const CKV2App* app = AfxGetApp();
    const OptionSettings* options = app ? app->GetOptions() : nullptr;
    if (options == nullptr || !options->GetBackupSaveEnabled() || GetPathName().IsEmpty())
        return FALSE;
    const std::string path = GetPathName().str();
    if (!IsRegularFile(path))
        return FALSE;
    const QFileInfo info(QString::fromUtf8(path.c_str()));
    // Only the last suffix is exchanged: "/d/plan.v2.kvc" is backed up as "/d/plan.v2.kvb".
    const std::string backup = (info.dir().filePath(info.completeBaseName()) + QStringLiteral(".kvb")).toStdString();
    // A name held by something other than a file is left alone.
    if (FileExists(backup) && !IsRegularFile(backup))
        return FALSE;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FALSE;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return FALSE;
    // Replaced in one step, so a failed copy keeps the earlier backup whole.
    return CAtomicFile::ReplaceFile(backup.c_str(), bytes.data(), bytes.size());
}

// Picks the writer: Export for a named path of a non-native type, HandRecoveryCopyToWriter while a
// recovery save is active, otherwise the base class. A null or empty path is not exported but goes
// on to the other two. The export branch returns before the modified flag is touched.
BOOL CKV2Doc::OnSaveDocument(const char* lpszPathName)
{
    const int type = TypeOf(lpszPathName);
    if (lpszPathName != nullptr && *lpszPathName != '\0' && !IsNativeType(type))
        return Export(lpszPathName);
    if (const CKV2App* app = AfxGetApp())
        m_drawingModel->SetProductVersion(app->GetProductVersion());
    // Comes before both writers below, so m_viewInfo is up to date when either starts.
    SaveTabViewState();
    if (m_recoverySaveActive)
        return HandRecoveryCopyToWriter(lpszPathName);
    const BOOL saved = COleServerDoc::OnSaveDocument(lpszPathName);
    if (m_recoverySaveActive)
        return saved;
    // Cleared only after the write succeeded; after a failure SaveModified still asks before the
    // document closes.
    if (saved)
        SetModifiedFlag(FALSE);
    else
        ShowWarning(CStringFromUtf8("ファイルの保存に失敗しました。"));
    return saved;
}

// Saves without a dialog when the current path can be written again. A restored recovery copy, a
// non-native or read-only file, or storage access type 1 leads to the dialog. A file deleted since
// it was opened does too, because IsReadOnlyFile reports a missing file as read-only.
BOOL CKV2Doc::DoFileSave()
{
    const std::string path = GetPathName().str();
    const bool inPlace = IsNativeType(TypeOf(path.c_str())) && !IsReadOnlyFile(path) && GetStorageAccessType() != 1 && m_restoredOriginalPath.IsEmpty();
    return inPlace ? DoSave(path.c_str(), TRUE) : DoSave(nullptr, TRUE);
}

// Settles the name, writes through OnSaveDocument, then updates the document's path and recovery
// state. With bReplace the written file can become the document's own; without it the save is a
// copy. FALSE means that the dialog was cancelled or the write failed.
BOOL CKV2Doc::DoSave(const char* lpszPathName, BOOL bReplace)
{
    const SaveActiveScope saving(m_saveActive);
    const bool restored = !m_restoredOriginalPath.IsEmpty();
    std::string name = lpszPathName ? lpszPathName : "";
    // A restored document gets the dialog even when a native path was passed, so it is not written
    // back silently over the recovery copy.
    if (!name.empty() && IsNativeType(TypeOf(name.c_str())) && !restored) {
        const int type = TypeOf(name.c_str());
        if (bReplace && IsDrawingOrTemplate(type))
            CreateBackupCopy();
    } else {
        QString proposal = DocumentNameText(name.empty() ? GetPathName() : CString(name));
        QString folder;
        // A restored document starts in the folder of its original file, not in the one that holds
        // the recovery copy.
        if (restored)
            folder = QFileInfo(DocumentNameText(m_restoredOriginalPath)).absolutePath();
        else if (!proposal.isEmpty())
            folder = QFileInfo(proposal).absolutePath();
        // Comes after the folder was taken from the proposal, since a name made from the title has
        // no folder. A document opened from a non-native file is thus offered a .kvc name in that
        // file's folder.
        if (bReplace && (proposal.isEmpty() || !IsNativeType(TypeOf(proposal.toStdString().c_str()))))
            proposal = ProposalFromTitle(DocumentNameText(GetTitle()));
        // Drawings, templates and what the converters write; no DWG library is here.
        CKV2FileDialog dialog(FALSE, 0x3020C, MainWindow());
        dialog.LoadTitle(bReplace ? 61441 : 61444);
        dialog.SetFileName(proposal);
        dialog.SetInitialDirectory(folder);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        name = dialog.GetFilePath(0).toStdString();
    }

    // Read again because the dialog may have returned a name of another type than the one
    // proposed.
    const int type = TypeOf(name.c_str());
    // Must be read before the write; afterwards a new file could not be told from one that was
    // there already.
    const bool existed = FileExists(name);
    const BOOL savedRemember = m_bRemember;
    // Only a drawing or template saved with replace becomes the document's file.
    m_bRemember = savedRemember && bReplace && IsDrawingOrTemplate(type);
    BOOL saved = FALSE;
    {
        CWaitCursor wait;
        saved = OnSaveDocument(name.c_str());
    }
    // Put back before the result is looked at, so a failed save also leaves the member unchanged.
    m_bRemember = savedRemember;
    if (!saved) {
        // Clears away what a failed save left behind, but only under a name chosen in the dialog
        // that did not exist before. A file that was already there is not removed.
        if (lpszPathName == nullptr && !existed && IsDrawingOrTemplate(type) && IsRegularFile(name))
            QFile::remove(QString::fromUtf8(name.c_str()));
        return FALSE;
    }
    // A copy saved elsewhere leaves the document, and so its recovery copy, as it was.
    if (!m_recoverySaveActive && bReplace && IsDrawingOrTemplate(type)) {
        DeleteRecoveryCopy();
        // With this path empty the document no longer counts as restored: DoFileSave may write in
        // place again, and OnCloseDocument has no recovery file to remove.
        m_restoredOriginalPath.Empty();
        m_recoveryFilePath.Empty();
    }
    if (bReplace && IsDrawingOrTemplate(type)) {
        SetPathName(name.c_str());
    }
    return TRUE;
}

// TRUE lets the close go on, FALSE keeps the document open. Answering yes returns the result of
// DoFileSave, so cancelling its dialog or a failed write also stops the close.
BOOL CKV2Doc::SaveModified()
{
    if (m_restoredOriginalPath.IsEmpty()) {
        if (!IsModified())
            return TRUE;
        const QString title = GetTitle().IsEmpty() ? QString::fromUtf8("無題") : DocumentNameText(GetTitle());
        const int answer = Dialogs().MessageBox(MainWindow(),
            QString::fromUtf8("%1 への変更を保存しますか?").arg(title), QStringLiteral("KV!!"),
            MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return FALSE;
        if (answer == IDYES)
            return DoFileSave();
        return TRUE;
    }
    // Asked even when nothing was modified, since the restored contents may not be in the original
    // file. Answering no deletes nothing here; OnCloseDocument removes the file later.
    const QString text = QString::fromUtf8("'%1' は、KV!! によって自動バックアップされたファイルです。このファイルを保存しますか？\n"
                                           "[いいえ] を選択すると、この自動バックアップファイルは削除されます。")
                             .arg(DocumentNameText(GetTitle()));
    const int answer =
        Dialogs().MessageBox(MainWindow(), text, QStringLiteral("KV!!"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return FALSE;
    if (answer == IDYES)
        return DoFileSave();
    return TRUE;
}

// Detaches the document from the command manager, component bar and clipboard while its drawing
// model still exists, then lets the base class close it. The recovery file goes last.
void CKV2Doc::OnCloseDocument()
{
    if (CommandManager* manager = GetCommandManager(); manager && manager->GetActiveDocument() == this)
        manager->SetActiveDocument(nullptr);
    // The component items must not keep this document's table.
    if (CommandManager* manager = GetCommandManager())
        manager->OnDocumentClosing(m_drawingModel.get());
    if (CMainFrame* frame = MainFrameWindow()) {
        if (DrawComponentBarCommands* bar = CMainFrame::FindDrawComponentBarCommands(frame->GetDrawComponentBar()))
            bar->RemoveDocument(m_drawingModel.get());
    }
    // A small copy stays on the clipboard unasked; a large one only when the user wants it.
    if (DocumentClipboardSource* source = DocumentClipboardSource::Current(); source && source->IsFrom(this)) {
        // Nine features are flushed without a question; from ten on the user is asked, and any
        // answer but yes empties the source.
        if (source->GetCarriedFeatureCount() < 10 || Ask("クリップボードに大きな KV!! の図面データがあります。このデータをほかのアプリケーションに貼り付けられるようにしますか？", MB_YESNO | MB_ICONQUESTION) == IDYES)
            source->Flush();
        else
            source->Empty();
    }
    // Copied to a local because the members must not be read once the base class has closed the
    // document. It stays empty after a successful save under a drawing or template name, which
    // cleared m_restoredOriginalPath.
    std::string recoveryPath;
    if (!m_restoredOriginalPath.IsEmpty())
        recoveryPath = m_recoveryFilePath.str();
    DeleteRecoveryCopy();
    COleServerDoc::OnCloseDocument();
    if (recoveryPath.empty() || !IsRegularFile(recoveryPath))
        return;
    // The path came from the settings: only a file directly in the data folder is removed.
    const QString dataFolder = QDir::cleanPath(GetAppDataFolder());
    const QFileInfo info(QString::fromUtf8(recoveryPath.c_str()));
    // Both sides are cleaned, so "/d/data/" matches "/d/data", while a file in "/d/data/old" does
    // not match and stays. An empty data folder removes nothing.
    if (!dataFolder.isEmpty() && QDir::cleanPath(info.absolutePath()) == dataFolder)
        QFile::remove(info.absoluteFilePath());
}

// Keeps the state of the first tab view only; without tab views m_viewInfo stays as it was. The
// cast relies on GetTabViews delivering CKV2TabView pointers.
void CKV2Doc::SaveTabViewState()
{
    CPtrArray tabViews;
    GetTabViews(tabViews);
    if (tabViews.IsEmpty())
        return;
    static_cast<CKV2TabView*>(tabViews[0])->SaveViewInfo(m_viewInfo);
}

void CKV2Doc::OnFileClose()
{
    if (!SaveModified())
        return;
    // The template deletes the document; nothing of it is touched afterwards.
    if (CDocTemplate* docTemplate = GetDocTemplate())
        docTemplate->CloseDocument(this);
}

void CKV2Doc::RegisterSaveCommands(CommandRouter& router)
{
    // The router gets an untyped pointer, so the cast fixes which base address serves as the key;
    // a lookup has to use the same CDocument address. The handlers capture this and must not run
    // after the document is gone.
    const void* target = static_cast<const CDocument*>(this);
    router.Register(target, 57602, [this](UINT) { OnFileClose(); });
    router.Register(target, 57603, [this](UINT) { DoFileSave(); });
    // A null path makes DoSave open the dialog each time, unlike 57603, which first tries to save
    // in place.
    router.Register(target, 57604, [this](UINT) { DoSave(nullptr, TRUE); });
}
