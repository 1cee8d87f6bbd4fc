// The shell's classes as the command manager sees them.
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "DocumentNoticeSink.h"
#include "InputMonitor.h"
#include "NotifyInfo.h"

#include <QMetaObject>
#include <QPointer>

namespace {

class DocumentSite : public CommandDocumentSite {
public:
    explicit DocumentSite(CKV2Doc* document)
        : m_document(document) { }
    Draw2dDocument* GetDraw2dDocument() const override { return m_document->GetDrawDocument(); }
    gp_Pnt2d GetLastInputPoint() const override
    {
        double x = 0, y = 0;
        m_document->GetLastInputPoint(x, y);
        return gp_Pnt2d(x, y);
    }
    void SetLastInputPoint(const gp_Pnt2d& world) override { m_document->SetLastInputPoint(world.X(), world.Y()); }

private:
    CKV2Doc* m_document;
};

// The drawing view of the active tab, asked anew on every call: tabs come and go.
class DrawViewSite : public CommandDrawViewSite {
public:
    Draw2dView* GetDraw2dView() const override { return m_view ? m_view->GetDraw2dView() : nullptr; }
    QWidget* GetViewWindow() const override { return m_view; }
    // The hover search polls the program's input monitor from its own mark.
    void BeginNoteInput() override
    {
        InputMonitor* monitor = InputMonitor::Instance();
        m_inputMark = monitor ? monitor->GetLastInput() : 0;
    }
    int IsInputNoted() const override
    {
        InputMonitor* monitor = InputMonitor::Instance();
        return monitor ? monitor->IsBreakInputSince(m_inputMark, m_view) : 0;
    }
    CKV2View* m_view = nullptr;
    uint64_t m_inputMark = 0;
};

class TabViewSite : public CommandTabViewSite {
public:
    explicit TabViewSite(CKV2TabView* tabView)
        : m_tabView(tabView) { }
    CommandDrawViewSite* GetActiveDrawView() const override
    {
        CKV2View* view = m_tabView ? m_tabView->GetActiveDrawView() : nullptr;
        if (view == nullptr)
            return nullptr;
        m_drawView.m_view = view;
        return &m_drawView;
    }
    int IsDrawViewActive() const override { return m_tabView ? m_tabView->IsDrawViewActive() : 0; }
    void ShowLayerTableTab() override
    {
        if (m_tabView)
            m_tabView->ShowLayerTableTab();
    }
    void ShowDrawingTableTab() override
    {
        if (m_tabView)
            m_tabView->ShowDrawingTableTab();
    }

private:
    QPointer<CKV2TabView> m_tabView;
    mutable DrawViewSite m_drawView;
};

class FrameSite : public CommandFrameSite {
public:
    explicit FrameSite(CMainFrame* frame)
        : m_frame(frame) { }
    void RefreshStatusPrompt() override { m_frame->UpdateMessagePane(); }
    void NotifyActiveDocument(Draw2dDocument* document) override
    {
        UpdatedDocumentInfo notice;
        notice.m_document = document;
        notice.m_code = 1;
        m_frame->RelayDocumentNotice(&notice);
    }
    int ActivateCommandBar(int show) override { return m_frame->ActivateCommandBar(show); }
    void RouteCommand(UINT id) override
    {
        if (CKV2App* app = AfxGetApp())
            app->GetCommandRouter().Execute(id);
    }
    void PostCommand(UINT id) override
    {
        QMetaObject::invokeMethod(
            m_frame, [id] {
                if (CKV2App* app = AfxGetApp())
                    app->GetCommandRouter().Execute(id);
            },
            Qt::QueuedConnection);
    }

    int IsDrawComponentBarVisible() const override { return m_frame->IsDrawComponentBarVisible(); }
    int ActivateDrawComponentBar(int show) override { return m_frame->ActivateDrawComponentBar(show); }
    void SelectDocument(Draw2dDocument* document) override
    {
        if (DrawComponentBarCommands* bar = ComponentBar())
            bar->SelectDocument(document);
    }
    void SelectComponent(long defineId) override
    {
        if (DrawComponentBarCommands* bar = ComponentBar())
            bar->SelectComponent(defineId);
    }

private:
    DrawComponentBarCommands* ComponentBar() const
    {
        return CMainFrame::FindDrawComponentBarCommands(m_frame->GetDrawComponentBar());
    }

    CMainFrame* m_frame;
};

} // namespace

std::unique_ptr<CommandDocumentSite> MakeCommandDocumentSite(CKV2Doc* document)
{
    if (document == nullptr)
        return nullptr;
    return std::make_unique<DocumentSite>(document);
}

std::unique_ptr<CommandTabViewSite> MakeCommandTabViewSite(CKV2TabView* tabView)
{
    if (tabView == nullptr)
        return nullptr;
    return std::make_unique<TabViewSite>(tabView);
}

std::unique_ptr<CommandFrameSite> MakeCommandFrameSite(CMainFrame* frame)
{
    if (frame == nullptr)
        return nullptr;
    return std::make_unique<FrameSite>(frame);
}
