/*
 * Ties a document's view to an MDI subwindow and reports its activation to the command manager.
 * The constructor installs the page and adds the view to the document; InitialUpdateFrame then
 * updates the view before the frame is shown. Closing the last frame closes the document through
 * its template, while closing one of several removes just that view and frame.
 */
#include "CChildFrame.h"

#include "CDocTemplate.h"
#include "CKV2BaseView.h"
#include "CKV2Doc.h"
#include "CKV2TabView.h"
#include "CommandManager.h"

#include <QCloseEvent>
#include <QMdiArea>

CChildFrame::CChildFrame(CDocument* document, QWidget* page, CView* view, CommandManager* manager)
    : m_page(page),
      m_view(view),
      m_manager(manager)
{
    // Closing must not delete the frame by itself: closeEvent decides, and asks for deletion with
    // deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWidget(page);
    if (document)
        document->AddView(view);
}

CChildFrame::~CChildFrame() = default;

CDocument* CChildFrame::GetActiveDocument() const
{
    return m_view ? m_view->GetDocument() : nullptr;
}

void CChildFrame::ActivateFrame(int nCmdShow)
{
    // Only -1 maximises; every other value, 0 included, ends in a plain show().
    if (nCmdShow == -1)
        showMaximized();
    else
        show();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}

void CChildFrame::InitialUpdateFrame(BOOL bMakeVisible)
{
    if (m_view)
        m_view->OnInitialUpdate();
    if (bMakeVisible)
        ActivateFrame();
}

CKV2TabView* CChildFrame::FindTabView(CView* view)
{
    // The view may be the tab view itself or a page that knows its tab view; any other kind, or
    // null, gives null.
    if (auto* tabView = dynamic_cast<CKV2TabView*>(view))
        return tabView;
    if (auto* page = dynamic_cast<CKV2BaseView*>(view))
        return page->GetTabView();
    return nullptr;
}

void CChildFrame::OnMDIActivate(BOOL bActivate)
{
    if (m_manager == nullptr)
        return;
    if (!bActivate) {
        // Only the tab view is cleared; the manager's active document stays as it was.
        m_manager->SetActiveTabView(nullptr);
        return;
    }
    if (m_view == nullptr)
        return;
    // A document that is not a CKV2Doc is passed on as null.
    m_manager->SetActiveDocument(dynamic_cast<CKV2Doc*>(m_view->GetDocument()));
    m_manager->SetActiveTabView(FindTabView(m_view));
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // The framework's close: the last window of a document closes the document.
    CDocument* document = GetActiveDocument();
    CDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    if (docTemplate && docTemplate->GetFrames(document).size() <= 1) {
        // Ignored before the question, so that a cancel can simply return with the window still
        // open.
        event->ignore();
        // A changed drawing is asked about first; Cancel keeps the window.
        if (auto* drawing = dynamic_cast<CKV2Doc*>(document); drawing && !drawing->SaveModified())
            return;
        docTemplate->CloseDocument(document);
        return;
    }
    if (document)
        document->RemoveView(m_view);
    event->ignore();
    // deleteLater acts only once control is back in the event loop, so the frame is hidden at
    // once.
    hide();
    deleteLater();
}
