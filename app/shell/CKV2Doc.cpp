#include "CKV2Doc.h"

#include "CChildFrame.h"
#include "CKV2App.h"
#include "CMainFrame.h"
#include "ColorFeatureTable.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "DrawEnvironment.h"
#include "DrawingFeatureBase.h"
#include "FeatureGroupParameterItem.h"
#include "GridSetting.h"
#include "LayerFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "NotifyInfo.h"
#include "SelectionManager.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>

#include <exception>

IMPLEMENT_DYNCREATE(CKV2Doc, COleServerDoc)

namespace {

// The ranges of the commands that toolbar groups remember, and their group buttons.
struct CommandGroupRange {
    UINT first;
    UINT last;
    UINT group;
};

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
    {33753, 33755, 33934},
    {33823, 33830, 33935},
};

const UINT kFirstGroupButton = 33924;
const UINT kLastGroupButton = 34024;

// The item type code of a feature group item.
const int kFeatureGroupItemType = 14;

CMainFrame* MainFrame()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetMainFrame() : nullptr;
}

// A sink that throws must not keep the others from hearing the change.
void Deliver(DocumentNoticeSink* sink, NotifyInfoBase* notice)
{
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
    const ParameterItemBase* item = manager ? manager->GetCurrentInputItem() : nullptr;
    if (item == nullptr || item->GetType() != kFeatureGroupItemType)
        return nullptr;
    return dynamic_cast<const FeatureGroupParameterItem*>(item);
}

// Whether the drawing view shows a part drawing. Drawing views come with the tab view; until
// then there is none to ask.
bool ShowsPartDrawing(const CKV2View*)
{
    return false;
}

} // namespace

CKV2Doc::CKV2Doc()
    : m_drawingModel(std::make_unique<Draw2dDocument>(this))
{
    if (CKV2App* app = AfxGetApp()) {
        m_router = &app->GetCommandRouter();
        RegisterCommands(*m_router);
    }
}

CKV2Doc::~CKV2Doc()
{
    if (m_router)
        m_router->Unregister(static_cast<const CDocument*>(this));
    m_drawingModel->SetNotifyFunction(nullptr, nullptr);
}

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

BOOL CKV2Doc::OnNewDocument()
{
    if (!COleServerDoc::OnNewDocument())
        return FALSE;
    Draw2dDocument* model = m_drawingModel.get();
    model->SetNotifyFunction(nullptr, nullptr);
    model->InitDocument();
    ApplyDefaultTables();

    const int partID = model->AddPartDrawingFeature(nullptr);
    if (const DrawingFeatureBase* part = model->GetDrawingFeatureByID(partID))
        model->ActivateDrawingFeature(part, 0);
    const long layerID = model->AddLayer(-1, nullptr, LayerFeatureStateEditable);
    model->SetCurrentLayerID(layerID, 1);

    SetModifiedFlag(FALSE);
    model->SetNotifyFunction(&CKV2Doc::NotifyCallback, this);

    m_viewInfo.DeleteAllViewInfo();
    m_viewInfo.AddViewInfo(ViewTypePaper, model->GetPaperFeatureID());
    m_viewInfo.AddViewInfo(ViewTypePartDrawing, partID);
    m_viewInfo.AddViewInfo(ViewTypeLayerList, -1);
    m_viewInfo.SetCurrentView(0);
    return TRUE;
}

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

void CKV2Doc::SetModifiedFlag(BOOL bModified)
{
    COleServerDoc::SetModifiedFlag(bModified);
    m_recoveryNeeded = bModified ? 1 : 0;
}

BOOL CKV2Doc::IsModified()
{
    return COleServerDoc::IsModified();
}

int CKV2Doc::GetTabViews(CPtrArray& tabViews) const
{
    // The document window shows a plain page until the tab view exists, so none is listed.
    tabViews.RemoveAll();
    return 0;
}

BOOL CKV2Doc::SaveRecoveryCopy()
{
    return FALSE;
}

BOOL CKV2Doc::SetRecoveryOrigin(const CString&, const CString&, const CString&)
{
    return FALSE;
}

void CKV2Doc::ApplyViewOptions(const ViewOptionChanges&)
{
    // The document window has no tab view yet, so no view takes them.
}

std::vector<DocumentNoticeSink*> CKV2Doc::GetNoticeTabViews(const NotifyInfoBase* notice) const
{
    std::vector<DocumentNoticeSink*> sinks;
    const bool activated = notice->m_kind == NotifyInfoKindDrawing && static_cast<const UpdatedDrawingInfo*>(notice)->m_code == UpdatedDrawingInfo::CodeActivated;
    const bool activeOnly = activated || notice->m_kind == NotifyInfoKindUndo;
    if (!activeOnly) {
        for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
            if (auto* sink = dynamic_cast<DocumentNoticeSink*>(GetNextView(pos)))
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
    if (auto* sink = dynamic_cast<DocumentNoticeSink*>(view)) {
        sinks.push_back(sink);
        return sinks;
    }
    // A page of a tab view: the tab view that holds it.
    for (QWidget* widget = dynamic_cast<QWidget*>(view); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* tabView = dynamic_cast<CView*>(widget); tabView && tabView != view) {
            if (auto* sink = dynamic_cast<DocumentNoticeSink*>(tabView)) {
                sinks.push_back(sink);
                break;
            }
        }
    }
    return sinks;
}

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
    const int command = frame->GetGroupButtonCommand(id);
    // A group's command is never a group button: that would route in a circle.
    if (command < 0 || (static_cast<UINT>(command) >= kFirstGroupButton && static_cast<UINT>(command) <= kLastGroupButton))
        return;
    m_router->Execute(static_cast<UINT>(command));
}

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

    router.Register(target, 33306, [](UINT) {
        if (CommandManager* manager = GetCommandManager())
            manager->ShowLayerTable();
    });
    router.Register(
        target, 34126, [](UINT) {
        if (CommandManager* manager = GetCommandManager())
            manager->CancelAllCommands(); }, [](CCmdUI& cmdUI) {
        const CommandManager* manager = GetCommandManager();
        cmdUI.SetCheck(manager && manager->HasRunningCommand() ? 0 : 1); });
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
        const CMainFrame* frame = MainFrame();
        cmdUI.Enable(frame != nullptr && ShowsPartDrawing(frame->GetActiveKV2View())); });
    router.Register(
        target, 34429, 34529, [this](UINT id) { OnDrawComponentCommand(id); }, [](CCmdUI& cmdUI) {
        CMainFrame* frame = MainFrame();
        DrawComponentBarCommands* bar = CMainFrame::FindDrawComponentBarCommands(frame ? frame->GetDrawComponentBar() : nullptr);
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
    router.Register(target, 34732, 34782, [](UINT id) {
        if (CommandManager* manager = GetCommandManager())
            manager->ExecuteCommand(id);
        if (CMainFrame* frame = MainFrame())
            frame->ActivateCommandBar(1);
    });
    router.Register(target, 36886, [this](UINT) {
        CDWordArray ids;
        if (const SelectionManager* selection = m_drawingModel->GetSelectionManager())
            selection->GetSelectedFeatureList(ids);
        if (CommandManager* manager = GetCommandManager())
            manager->ShowFeatureProperties(ids, 1);
    });
    router.Register(target, 37316, execute);
    for (UINT id : {57632u, 57634u, 57635u})
        router.Register(target, id, execute);
    auto canPaste = [](CCmdUI& cmdUI) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        cmdUI.Enable(data != nullptr && (data->hasFormat(QString::fromLatin1(ClipboardMimeType())) || data->hasText() || data->hasImage()));
    };
    router.Register(target, 57637, execute, canPaste);
    router.Register(target, 57639, execute, canPaste);
    router.Register(target, 57643, nested, [this](CCmdUI& cmdUI) { cmdUI.Enable(m_drawingModel->CanUndo()); });
    router.Register(target, 57644, nested, [this](CCmdUI& cmdUI) { cmdUI.Enable(m_drawingModel->CanRedo()); });
    // 57857, 57858 and 57872 (links, convert, verbs) stay unregistered, hence disabled: no
    // embedded object is ever live here.
}
