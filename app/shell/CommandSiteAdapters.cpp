// The shell's classes as the command manager sees them.
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "NotifyInfo.h"

#include <QMetaObject>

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

private:
    CMainFrame* m_frame;
};

} // namespace

std::unique_ptr<CommandDocumentSite> MakeCommandDocumentSite(CKV2Doc* document)
{
    if (document == nullptr)
        return nullptr;
    return std::make_unique<DocumentSite>(document);
}

std::unique_ptr<CommandTabViewSite> MakeCommandTabViewSite(CKV2TabView*)
{
    // The document window has no tab view class yet: its drawing view is not reachable.
    return nullptr;
}

std::unique_ptr<CommandFrameSite> MakeCommandFrameSite(CMainFrame* frame)
{
    if (frame == nullptr)
        return nullptr;
    return std::make_unique<FrameSite>(frame);
}
