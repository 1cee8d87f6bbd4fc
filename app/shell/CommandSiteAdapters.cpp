// The shell's classes as the command manager sees them.
#include "CDrawingBar.h"
#include "CDrawingBarTreeCtrl.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CKV2SrvrItem.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "FeaturePropertyBase.h"
#include "InputMonitor.h"
#include "NotifyInfo.h"

#include <QMetaObject>
#include <QPointer>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The clipboard document of a copy, owned until the server item takes it.
class ClipboardDocument : public CommandClipboardDocument {
public:
    explicit ClipboardDocument(std::unique_ptr<CKV2Doc> document)
        : m_document(std::move(document)) { }
    ~ClipboardDocument() override
    {
        // After Release there is nothing left to close, as the document then belongs to the
        // caller.
        if (m_document)
            m_document->OnCloseDocument();
    }
    Draw2dDocument* GetDraw2dDocument() const override { return m_document->GetDrawDocument(); }
    void SetDrawViewInfo(const DrawViewInfo& views) override { m_document->SetDrawViewInfo(views); }
    const DrawViewInfo* GetDrawViewInfo() const override { return &m_document->GetDrawViewInfo(); }
    // Gives up ownership. The other methods use m_document unchecked, apart from GetDocument, so
    // they must not be called afterwards.
    CKV2Doc* Release() { return m_document.release(); }
    CKV2Doc* GetDocument() const { return m_document.get(); }

private:
    std::unique_ptr<CKV2Doc> m_document;
};

// Presents one document to the command manager. The document is held by a bare pointer and must
// outlive the site.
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

    // Of the source's own class and template, but not listed by the template: it has no window.
    std::unique_ptr<CommandClipboardDocument> NewClipboardDocument() const override
    {
        CObject* object = m_document->GetRuntimeClass()->CreateObject();
        // The pointer is null when the created object is of another class; the object then has no
        // owner and is deleted by hand below.
        std::unique_ptr<CKV2Doc> document(dynamic_cast<CKV2Doc*>(object));
        if (!document) {
            delete object;
            return nullptr;
        }
        // The template is set first, so that it is already in place when OnNewDocument runs.
        document->SetDocTemplate(m_document->GetDocTemplate());
        if (!document->OnNewDocument())
            return nullptr;
        // Its changes concern no window, pane or command.
        document->GetDrawDocument()->SetNotifyFunction(nullptr, nullptr);
        return std::make_unique<ClipboardDocument>(std::move(document));
    }
    // Bytes from another process: the archive checks every count and length as a file's.
    std::unique_ptr<CommandClipboardDocument> ReadClipboardDocument(const void* data, size_t size,
        gp_Pnt2d& base) const override
    {
        // The size is limited to what a UINT holds, because CMemFile takes its length as one and a
        // larger size would be cut off in the cast.
        if (data == nullptr || size == 0 || size > std::numeric_limits<UINT>::max())
            return nullptr;
        // From here on the new document is owned by held, so each early return below also closes
        // it through the destructor of ClipboardDocument.
        std::unique_ptr<CommandClipboardDocument> held = NewClipboardDocument();
        auto* own = dynamic_cast<ClipboardDocument*>(held.get());
        if (own == nullptr)
            return nullptr;
        try {
            // CMemFile wants writable memory, so the bytes are copied. The buffer is declared
            // before the file and the file before the archive, so they are destroyed in the
            // opposite order and none outlives what it reads from.
            std::vector<BYTE> bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
            CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
            // With bNoFlushOnDelete the archive's destructor does not call Close, so an exception
            // or early return skips it and the normal path calls it explicitly.
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            ar.m_pDocument = own->GetDocument();
            own->GetDocument()->Serialize(ar);
            double x = 0.0, y = 0.0;
            // The base point follows the document as two doubles, so at least 16 bytes must
            // remain.
            if (ar.GetRemaining() < 2 * sizeof(double))
                return nullptr;
            ar >> x >> y;
            ar.Close();
            const DrawViewInfo& views = own->GetDocument()->GetDrawViewInfo();
            const long current = views.GetCurrentView();
            // NaN and infinite coordinates are refused, and the current view must be -1 or a valid
            // index: with three views, -1 to 2 pass. The caller's base is set only after these
            // checks, so a refused read leaves it unchanged.
            if (!std::isfinite(x) || !std::isfinite(y) || current < -1 || current >= views.GetViewInfoCount())
                return nullptr;
            base.SetCoord(x, y);
        } catch (CException* e) {
            // Archive errors arrive as CException pointers and must be deleted; the other catch
            // takes standard exceptions such as a failed allocation of the buffer.
            e->Delete();
            return nullptr;
        } catch (const std::exception&) {
            return nullptr;
        }
        // The read may have set the model's callback again.
        own->GetDraw2dDocument()->SetNotifyFunction(nullptr, nullptr);
        return held;
    }
    int PutOnClipboard(std::unique_ptr<CommandClipboardDocument> document, const gp_Pnt2d& base) override
    {
        // Only a document made by this kind of site can be put on the clipboard. Any other gives 0
        // and is destroyed on return, since the parameter owns it.
        auto* own = dynamic_cast<ClipboardDocument*>(document.get());
        if (own == nullptr)
            return 0;
        CKV2SrvrItem* item = m_document->GetEmbeddedItem();
        // Release hands the document over to the item, and the emptied wrapper then ends without
        // closing it. The document and base point must be set before CopyToClipboard.
        item->SetClipboardDocument(own->Release(), base.X(), base.Y());
        item->CopyToClipboard(FALSE);
        return 1;
    }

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
        // Without a monitor the mark is 0 and IsInputNoted answers 0, so a search runs on without
        // being interrupted.
        m_inputMark = monitor ? monitor->GetLastInput() : 0;
    }
    int IsInputNoted() const override
    {
        InputMonitor* monitor = InputMonitor::Instance();
        // Input is judged against the mark of the last BeginNoteInput, which must therefore be
        // called before the polling starts.
        return monitor ? monitor->IsBreakInputSince(m_inputMark, m_view) : 0;
    }
    // Set by TabViewSite just before it hands out this site; the pointer is not guarded, so the
    // site should be asked for again rather than kept.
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
        // The same member object is handed out on every call. A later call therefore redirects a
        // pointer obtained earlier, and the input mark survives from one call to the next.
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
    int GetTabCount() const override { return m_tabView ? m_tabView->GetTabCount() : 0; }
    const DrawingFeatureBase* GetTabDrawing(int index) const override
    {
        const CKV2View* view = m_tabView ? m_tabView->GetDrawView(index) : nullptr;
        return view ? view->GetDrawingFeature() : nullptr;
    }
    int GetActiveTabIndex() const override { return m_tabView ? m_tabView->GetActiveTab() : -1; }

private:
    // Becomes null when the tab view is destroyed; the methods then answer null, 0 or, for the
    // active tab, -1, and the commands to show a tab do nothing.
    QPointer<CKV2TabView> m_tabView;
    // Mutable because the const GetActiveDrawView sets its view.
    mutable DrawViewSite m_drawView;
};

class FrameSite : public CommandFrameSite {
public:
    explicit FrameSite(CMainFrame* frame)
        : m_frame(frame) { }
    void RefreshStatusPrompt() override { m_frame->UpdateMessagePane(); }
    void NotifyActiveDocument(Draw2dDocument* document) override
    {
        // The notice is on the stack and is gone when this call returns, so a receiver must not
        // keep the pointer.
        UpdatedDocumentInfo notice;
        notice.m_document = document;
        notice.m_code = 1;
        m_frame->RelayDocumentNotice(&notice);
    }
    int ActivateCommandBar(int show) override { return m_frame->ActivateCommandBar(show); }
    void RouteCommand(UINT id) override
    {
        // Runs the command at once, inside the caller; PostCommand is for one that must wait until
        // control is back in the event loop.
        if (CKV2App* app = AfxGetApp())
            app->GetCommandRouter().Execute(id);
    }
    void PostCommand(UINT id) override
    {
        // The frame is the context of the queued call, so Qt drops the call if the frame is
        // destroyed first. The id is captured by value, and the application is looked up only when
        // the call runs.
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
        // The bar is looked up on each call, and without one the selection is simply skipped.
        if (DrawComponentBarCommands* bar = ComponentBar())
            bar->SelectDocument(document);
    }
    void SelectComponent(long defineId) override
    {
        if (DrawComponentBarCommands* bar = ComponentBar())
            bar->SelectComponent(defineId);
    }
    void SelectDrawingBarItem(int drawingId) override
    {
        if (auto* bar = qobject_cast<CDrawingBar*>(m_frame->GetDrawingBar()))
            bar->GetTree()->SelectDrawing(drawingId);
    }
    void ShowDrawingProperties(Draw2dDocument* document, int drawingId, int activate) override
    {
        // The property object belongs to this function and is destroyed when it returns; the frame
        // gets only a bare pointer to it.
        const std::unique_ptr<FeaturePropertyBase> property(
            FeaturePropertyBase::CreateDrawingFeatureProperty(document, drawingId));
        // With no property for the drawing, the bar is still brought up when activation was asked
        // for, but its content is not set here.
        if (property)
            m_frame->ShowPropertyInPropertyBar(property.get(), 0, activate);
        else if (activate)
            m_frame->ActivatePropertyBar(1);
    }
    int ActivatePropertyBar(int show) override { return m_frame->ActivatePropertyBar(show); }

private:
    DrawComponentBarCommands* ComponentBar() const
    {
        return CMainFrame::FindDrawComponentBarCommands(m_frame->GetDrawComponentBar());
    }

    // Used without a check in every method: MakeCommandFrameSite refuses a null frame, and the
    // frame must outlive the site.
    CMainFrame* m_frame;
};

} // namespace

// The null check here is what lets DocumentSite use its document unchecked; the caller gets a null
// site instead.
std::unique_ptr<CommandDocumentSite> MakeCommandDocumentSite(CKV2Doc* document)
{
    if (document == nullptr)
        return nullptr;
    return std::make_unique<DocumentSite>(document);
}

// Null is refused here too, yet TabViewSite still checks its pointer, because the tab view can be
// destroyed later.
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
