/*
 * Keeps the tabs of a document window, which hold the paper, part drawings and two kinds of list,
 * in step with the document model and the command manager. Document notices enter at
 * OnDocumentNotice, which first adjusts the tabs and the paper page's strip and then passes the
 * notice to the pages. A tab chosen by the user arrives through Qt's currentChanged and ends in
 * ActivateDrawingOfActiveTab, which aligns the model and the strip and informs the manager.
 * Changes made by code raise m_changing so that they do not take that path. Pages are recognised
 * by their class and looked up anew, because insertions and removals shift the indexes.
 */
#include "CKV2TabView.h"

#include "CDrawingTableView.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CKV2View.h"
#include "CLayerTableView.h"
#include "CMainFrame.h"
#include "CPaperView.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "NotifyInfo.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <Bnd_Box2d.hxx>

#include <algorithm>
#include <exception>
#include <new>
#include <vector>

namespace {

const char kLayerListLabel[] = "レイヤ一覧";
const char kDrawingListLabel[] = "部分図一覧";

// A page that throws must not keep the others from hearing the change.
void Deliver(DocumentNoticeSink* sink, QObject* sender, NotifyInfoBase* notice)
{
    try {
        sink->OnDocumentNotice(sender, notice);
    } catch (const std::exception& e) {
        qWarning("page notice failed: %s", e.what());
    } catch (CException* e) {
        qWarning("page notice failed");
        // MFC exceptions are thrown as pointers, and whoever catches one has to release it with
        // Delete.
        e->Delete();
    } catch (...) {
        qWarning("page notice failed");
    }
}

// Walks the display order and leaves the paper out, so a document with the paper and two part
// drawings gives 2. OnDrawingAdded uses it to recognise the first part drawing.
int PartDrawingCount(const Draw2dDocument& model)
{
    int count = 0;
    for (const DrawingFeatureBase* d = model.GetNextDrawingFeatureByDisplayOrder(-1); d;
         d = model.GetNextDrawingFeatureByDisplayOrder(d->GetDrawingID())) {
        if (!d->IsPaperFeature())
            ++count;
    }
    return count;
}

// Null while there is no application object; registering and unregistering are then skipped.
CommandRouter* Router()
{
    CKV2App* app = AfxGetApp();
    return app ? &app->GetCommandRouter() : nullptr;
}

} // namespace

CKV2TabView::CKV2TabView(CKV2Doc* document, QWidget* parent)
    : QWidget(parent),
      m_tabs(new QTabWidget(this))
{
    if (document)
        document->AddView(this);
    m_tabs->setObjectName(QString::number(IdTabWindow));
    m_tabs->setTabPosition(QTabWidget::North);
    m_tabs->setDocumentMode(true);
    m_tabs->setMovable(false);
    m_tabs->setUsesScrollButtons(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    QTabBar* bar = m_tabs->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees a mouse press before the tab bar does, which lets a right click switch tabs
    // ahead of the context menu.
    bar->installEventFilter(this);
    connect(bar, &QTabBar::customContextMenuRequested, this,
        [this, bar](const QPoint& point) { OnTabContextMenu(bar->mapToGlobal(point)); });
    // Only changes not made by this class's own code get through. An index of -1 means that the
    // last tab has gone and there is nothing to activate.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_changing == 0 && index >= 0)
            OnChangeActiveTab(index);
    });
    RegisterCommands();
}

CKV2TabView::~CKV2TabView()
{
    // The registered handlers capture this object, so they have to be gone before it is.
    if (CommandRouter* router = Router())
        router->Unregister(static_cast<const CView*>(this));
    CommandManager* manager = GetCommandManager();
    // Another window's tab view may be the active one by now; the manager is cleared only if it
    // still points here.
    if (manager && manager->GetActiveTabView() == this)
        manager->SetActiveTabView(nullptr);
    // The pages go before the tab window, while they can still find their tab view.
    ++m_changing;
    while (m_tabs->count() > 0) {
        // removeTab only takes the page out of the row without deleting it, so it is deleted
        // separately. m_changing stays raised, which keeps the removals from activating further
        // tabs.
        QWidget* page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        delete page;
    }
}

// Null without a document or for a document of another class; callers check for it.
CKV2Doc* CKV2TabView::GetKV2Doc() const
{
    return dynamic_cast<CKV2Doc*>(GetDocument());
}

// A manager set on this view takes precedence over the application's.
CommandManager* CKV2TabView::GetCommandManager() const
{
    if (m_manager)
        return m_manager;
    CKV2App* app = AfxGetApp();
    return app ? app->GetCommandManager() : nullptr;
}

void CKV2TabView::RegisterCommands()
{
    CommandRouter* router = Router();
    if (router == nullptr)
        return;
    // The same CView pointer is passed to Unregister in the destructor; both calls have to name
    // the same target.
    const auto* target = static_cast<const CView*>(this);
    router->Register(target, IdCloseTab, [this](UINT) { OnCloseTab(); }, [this](CCmdUI& ui) { OnUpdateCloseTab(ui); });
    router->Register(target, IdReorderTabs, [this](UINT) { OnReorderTabs(); });
    router->Register(target, CKV2View::IdFirstViewCommand, CKV2View::IdLastViewCommand,
        [this](UINT id) { OnViewCommand(id); }, [this](CCmdUI& ui) { OnUpdateViewCommand(ui); });
    // The pane has nothing to execute, so its command handler is empty and only the update handler
    // matters.
    router->Register(target, CKV2View::IdCoordinatePane, [](UINT) { }, [this](CCmdUI& ui) { OnUpdateCoordinatePane(ui); });
    for (UINT id : {CKV2View::IdFilePageSetup, CKV2View::IdFilePrint, CKV2View::IdFilePrintPreview})
        router->Register(target, id, [this](UINT command) { OnPrintCommand(command); }, [this](CCmdUI& ui) { OnUpdatePrintCommand(ui); });
}

// ---- Queries ----

int CKV2TabView::GetTabCount() const
{
    return m_tabs->count();
}

QString CKV2TabView::GetTabLabel(int index) const
{
    return m_tabs->tabText(index);
}

// An index outside the row, including the -1 of an empty row, yields no page and thus None.
// Callers rely on this and pass GetActiveTab() without checking it.
CKV2TabView::PageKind CKV2TabView::GetPageKind(int index) const
{
    QWidget* page = m_tabs->widget(index);
    if (page == nullptr)
        return PageKind::None;
    if (dynamic_cast<CPaperView*>(page))
        return PageKind::Paper;
    if (dynamic_cast<CKV2View*>(page))
        return PageKind::Part;
    if (dynamic_cast<CLayerTableView*>(page))
        return PageKind::LayerList;
    if (dynamic_cast<CDrawingTableView*>(page))
        return PageKind::DrawingList;
    return PageKind::None;
}

// The part-drawing list has no view type of its own and gives ViewTypeNone, as an unknown page
// does.
int CKV2TabView::GetTabViewType(int index) const
{
    switch (GetPageKind(index)) {
    case PageKind::Paper:
        return ViewTypePaper;
    case PageKind::Part:
        return ViewTypePartDrawing;
    case PageKind::LayerList:
        return ViewTypeLayerList;
    default:
        return ViewTypeNone;
    }
}

int CKV2TabView::GetActiveTab() const
{
    return m_tabs->currentIndex();
}

QWidget* CKV2TabView::GetTabPage(int index) const
{
    return m_tabs->widget(index);
}

// GetPageKind has already tested the page's class, so the static casts hold. For the paper the
// drawing view sits inside the page; a part drawing's page is itself the view.
CKV2View* CKV2TabView::GetDrawView(int index) const
{
    switch (GetPageKind(index)) {
    case PageKind::Paper:
        return static_cast<CPaperView*>(m_tabs->widget(index))->GetDrawView();
    case PageKind::Part:
        return static_cast<CKV2View*>(m_tabs->widget(index));
    default:
        return nullptr;
    }
}

CKV2View* CKV2TabView::GetActiveDrawView() const
{
    const int active = GetActiveTab();
    return active < 0 ? nullptr : GetDrawView(active);
}

int CKV2TabView::GetActiveTabId() const
{
    const int active = GetActiveTab();
    return active < 0 ? -1 : GetTabViewType(active);
}

// The paper drawing matches the first paper page without comparing the drawing, while a part
// drawing has to be the very object its page shows. The kind is tested first because GetDrawView
// is null for list pages.
int CKV2TabView::FindDrawingTab(const DrawingFeatureBase* drawing) const
{
    if (drawing == nullptr)
        return -1;
    for (int i = 0; i < GetTabCount(); ++i) {
        const PageKind kind = GetPageKind(i);
        if (drawing->IsPaperFeature() ? kind == PageKind::Paper
                                      : kind == PageKind::Part && GetDrawView(i)->GetDrawingFeature() == drawing)
            return i;
    }
    return -1;
}

// Searches from the end, whereas GetLayerTableTabIndex searches from the front; both find the same
// page as long as there is just one layer list.
CLayerTableView* CKV2TabView::FindLayerTableView() const
{
    for (int i = GetTabCount() - 1; i >= 0; --i) {
        if (auto* page = dynamic_cast<CLayerTableView*>(m_tabs->widget(i)))
            return page;
    }
    return nullptr;
}

CDrawingTableView* CKV2TabView::FindDrawingTableView() const
{
    for (int i = GetTabCount() - 1; i >= 0; --i) {
        if (auto* page = dynamic_cast<CDrawingTableView*>(m_tabs->widget(i)))
            return page;
    }
    return nullptr;
}

int CKV2TabView::GetLayerTableTabIndex() const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (GetPageKind(i) == PageKind::LayerList)
            return i;
    }
    return -1;
}

int CKV2TabView::GetDrawingTableTabIndex() const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (GetPageKind(i) == PageKind::DrawingList)
            return i;
    }
    return -1;
}

CPaperView* CKV2TabView::GetPaperView() const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (auto* page = dynamic_cast<CPaperView*>(m_tabs->widget(i)))
            return page;
    }
    return nullptr;
}

QString CKV2TabView::DrawingLabel(const DrawingFeatureBase* drawing) const
{
    return drawing ? ToQString(drawing->GetDrawingName()) : QString();
}

// ---- Showing, adding and removing tabs ----

void CKV2TabView::SetActiveTab(int index)
{
    // m_changing is a counter because such changes nest: OnInitialUpdate raises it to 1, and a
    // SetActiveTab inside goes to 2 and back to 1, so the outer change stays silent. Only the page
    // is switched here; callers that also want its drawing made current call
    // ActivateDrawingOfActiveTab afterwards.
    ++m_changing;
    m_tabs->setCurrentIndex(index);
    --m_changing;
}

int CKV2TabView::ShowDrawingTab(const DrawingFeatureBase* drawing)
{
    int index = FindDrawingTab(drawing);
    // A part drawing whose tab was closed gets a new one, placed after the other drawings and
    // before trailing list tabs. A missing paper tab is not created here.
    if (index < 0 && drawing && !drawing->IsPaperFeature() && AddDrawingTab(drawing, GetDrawingTabsEnd()))
        index = FindDrawingTab(drawing);
    if (index < 0)
        return 0;
    SetActiveTab(index);
    ActivateDrawingOfActiveTab();
    return 1;
}

int CKV2TabView::ShowPaperTab()
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (GetPageKind(i) == PageKind::Paper) {
            SetActiveTab(i);
            ActivateDrawingOfActiveTab();
            return 1;
        }
    }
    return 0;
}

int CKV2TabView::ShowLayerTableTab()
{
    int index = GetLayerTableTabIndex();
    if (index < 0 && AddLayerTableTab())
        index = GetLayerTableTabIndex();
    if (index < 0)
        return 0;
    // The switch is skipped for a tab already in front, but the activation below still informs the
    // manager.
    if (index != GetActiveTab())
        SetActiveTab(index);
    ActivateDrawingOfActiveTab();
    return 1;
}

int CKV2TabView::ShowDrawingTableTab()
{
    int index = GetDrawingTableTabIndex();
    if (index < 0 && AddDrawingTableTab())
        index = GetDrawingTableTabIndex();
    if (index < 0)
        return 0;
    if (index != GetActiveTab())
        SetActiveTab(index);
    ActivateDrawingOfActiveTab();
    return 1;
}

// Goes by the page's kind rather than the index itself, and also activates the drawing. A
// part-drawing list or an index outside the row answers 0 and leaves the active tab as it is.
int CKV2TabView::ShowTab(int index)
{
    switch (GetPageKind(index)) {
    case PageKind::Paper:
        return ShowPaperTab();
    case PageKind::Part:
        return ShowDrawingTab(GetDrawView(index)->GetDrawingFeature());
    case PageKind::LayerList:
        return ShowLayerTableTab();
    default:
        return 0;
    }
}

int CKV2TabView::InsertViewTab(QWidget* page, const QString& label, int position)
{
    if (page == nullptr)
        return 0;
    CKV2Doc* document = GetKV2Doc();
    // A view that already belongs to this document is not added again. This matters to
    // ReorderTabs, which puts existing pages back, and to AddDrawingTab, which attaches its view
    // beforehand.
    if (auto* view = dynamic_cast<CView*>(page); view && document && view->GetDocument() != document)
        document->AddView(view);
    // Inserting the first page makes Qt select it and emit currentChanged, which must not count as
    // the user's choice.
    ++m_changing;
    m_tabs->insertTab(position, page, label);
    --m_changing;
    return 1;
}

int CKV2TabView::AppendPage(QWidget* page, const QString& label)
{
    return InsertPage(page, label, GetTabCount());
}

int CKV2TabView::InsertPage(QWidget* page, const QString& label, int position)
{
    // The active page is remembered as a widget, not an index: with tab 2 active, inserting at 1
    // moves that page to 3. In an empty row there is nothing to restore and the new page becomes
    // current.
    QWidget* active = m_tabs->currentWidget();
    InsertViewTab(page, label, std::clamp(position, 0, GetTabCount()));
    if (active != nullptr)
        SetActiveTab(m_tabs->indexOf(active));
    return 1;
}

// The position just after the last drawing page, or 0 without one. For paper, part drawing, layer
// list it is 2, so a new drawing goes before the list.
int CKV2TabView::GetDrawingTabsEnd() const
{
    for (int i = GetTabCount() - 1; i >= 0; --i) {
        const PageKind kind = GetPageKind(i);
        if (kind == PageKind::Paper || kind == PageKind::Part)
            return i + 1;
    }
    return 0;
}

int CKV2TabView::AddPaperTab(const DrawingFeatureBase* paper)
{
    CKV2Doc* document = GetKV2Doc();
    if (paper == nullptr || document == nullptr)
        return 0;
    CPaperView* page = nullptr;
    try {
        page = new CPaperView(document);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The page enters the row before its drawing view is created. If that creation fails,
    // RemoveTabAt takes the page out again and deletes it.
    AppendPage(page, DrawingLabel(paper));
    if (!page->CreateDrawView(document, paper)) {
        RemoveTabAt(m_tabs->indexOf(page));
        return 0;
    }
    page->GetDrawView()->SetCommandManager(m_manager);
    return 1;
}

int CKV2TabView::AddDrawingTab(const DrawingFeatureBase* drawing, int position)
{
    CKV2Doc* document = GetKV2Doc();
    if (drawing == nullptr || document == nullptr)
        return 0;
    CKV2View* view = nullptr;
    try {
        view = new CKV2View;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    view->SetViewType(ViewTypePartDrawing);
    view->SetCommandManager(m_manager);
    // The view gets its document and its drawing before it enters the row, and OnInitialUpdate
    // comes last, when the view already has all three.
    document->AddView(view);
    view->OnCreate();
    view->SetDrawingFeature(drawing);
    // The drawing shown and the drawing active in the view start out the same. OnDrawingNotice
    // compares the active one to see whether a tab already follows the model.
    view->SetActiveDrawingFeature(drawing);
    // A negative position means the end of the row.
    InsertPage(view, DrawingLabel(drawing), position < 0 ? GetTabCount() : position);
    view->OnInitialUpdate();
    return 1;
}

int CKV2TabView::AddLayerTableTab()
{
    CLayerTableView* page = nullptr;
    try {
        page = new CLayerTableView;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    AppendPage(page, QString::fromUtf8(kLayerListLabel));
    // Comes after the insertion because InsertViewTab is what attaches a CView page to the
    // document.
    page->OnInitialUpdate();
    return 1;
}

int CKV2TabView::AddDrawingTableTab()
{
    CDrawingTableView* page = nullptr;
    try {
        page = new CDrawingTableView;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    AppendPage(page, QString::fromUtf8(kDrawingListLabel));
    page->OnInitialUpdate();
    return 1;
}

void CKV2TabView::RemoveTabAt(int index)
{
    QWidget* page = m_tabs->widget(index);
    if (page == nullptr)
        return;
    // Has to be read before the removal, after which Qt has already chosen another current tab.
    const bool wasActive = index == GetActiveTab();
    ++m_changing;
    m_tabs->removeTab(index);
    --m_changing;
    delete page;
    // The manager must not keep working on the view that went.
    if (wasActive) {
        if (CommandManager* manager = GetCommandManager(); manager && manager->GetActiveTabView() == this)
            manager->OnActiveTabChanged();
    }
}

// Answers 1 whether or not the drawing had a tab, and leaves the choice of the next tab to Qt.
// CloseDrawingTab, in contrast, reports a missing tab with 0 and shows a neighbour itself.
int CKV2TabView::RemoveDrawingTab(const DrawingFeatureBase* drawing)
{
    const int index = FindDrawingTab(drawing);
    if (index >= 0)
        RemoveTabAt(index);
    return 1;
}

int CKV2TabView::CloseDrawingTab(const DrawingFeatureBase* drawing)
{
    const int index = FindDrawingTab(drawing);
    if (index < 0)
        return 0;
    RemoveTabAt(index);
    const int count = GetTabCount();
    // The tab that moved into the gap is shown, or the new last one. Closing tab 1 of four shows
    // the new tab 1; closing tab 3 leaves three tabs and shows tab 2.
    if (count > 0)
        ShowTab(index < count ? index : count - 1);
    return 1;
}

// ---- The paper page's strip ----

template <class Change>
void CKV2TabView::WithStripSuppressed(Change&& change)
{
    // Without a paper page the change is not run at all, so nothing else may depend on it having
    // happened.
    CPaperView* paper = GetPaperView();
    if (paper == nullptr)
        return;
    // The flag is cleared on both ways out, so an exception cannot leave it set. It ends at 0
    // rather than at its former value, so these calls are not meant to be nested.
    paper->SetSuppressTabChange(1);
    try {
        change(*paper);
    } catch (...) {
        paper->SetSuppressTabChange(0);
        throw;
    }
    paper->SetSuppressTabChange(0);
}

void CKV2TabView::SelectDrawingInPaperView(const DrawingFeatureBase*, const DrawingFeatureBase* drawing)
{
    CPaperView* paper = GetPaperView();
    if (paper == nullptr)
        return;
    // The paper page comes to the front first, then its strip selects the drawing; the first
    // parameter has no influence.
    SetActiveTab(m_tabs->indexOf(paper));
    paper->SelectDrawingTab(drawing);
}

void CKV2TabView::AddDrawingToPaperView(const DrawingFeatureBase* drawing)
{
    if (CPaperView* paper = GetPaperView())
        paper->AppendDrawingTab(drawing);
}

void CKV2TabView::RemoveDrawingFromPaperView(const DrawingFeatureBase* drawing)
{
    WithStripSuppressed([drawing](CPaperView& paper) { paper.RemoveDrawingTab(drawing); });
}

void CKV2TabView::MoveDrawingInPaperView(const DrawingFeatureBase* drawing, int position)
{
    WithStripSuppressed([drawing, position](CPaperView& paper) { paper.MoveDrawingTab(drawing, position); });
}

void CKV2TabView::SetPaperViewDrawings(const CDWordArray& drawingIDs)
{
    CKV2Doc* document = GetKV2Doc();
    const Draw2dDocument* model = document ? document->GetDrawDocument() : nullptr;
    if (model == nullptr)
        return;
    std::vector<const DrawingFeatureBase*> drawings;
    for (DWORD id : drawingIDs) {
        // IDs without a drawing in the model are left out, and the others keep their order.
        if (const DrawingFeatureBase* d = model->GetDrawingFeatureByID(static_cast<int>(id)))
            drawings.push_back(d);
    }
    WithStripSuppressed([&drawings](CPaperView& paper) { paper.SetDrawingTabs(drawings); });
}

void CKV2TabView::FillStrip(const DrawingFeatureBase*)
{
    CKV2Doc* document = GetKV2Doc();
    const Draw2dDocument* model = document ? document->GetDrawDocument() : nullptr;
    // With at most one drawing the strip stays empty. OnDrawingAdded catches up when the first
    // part drawing arrives.
    if (model == nullptr || model->GetDrawingFeatureCount() <= 1)
        return;
    WithStripSuppressed([model](CPaperView& paper) {
        for (const DrawingFeatureBase* d = model->GetNextDrawingFeatureByDisplayOrder(-1); d;
             d = model->GetNextDrawingFeatureByDisplayOrder(d->GetDrawingID()))
            paper.AppendDrawingTab(d);
    });
}

// ---- Options ----

void CKV2TabView::SetPaperColor(COLORREF color)
{
    // The paper page exists for a moment before its drawing view, so both are checked.
    if (CPaperView* paper = GetPaperView(); paper && paper->GetDrawView())
        paper->GetDrawView()->GetDraw2dView()->SetPaperColor(color);
}

void CKV2TabView::SetPaperBackColor(COLORREF c1, COLORREF c2)
{
    if (CPaperView* paper = GetPaperView(); paper && paper->GetDrawView())
        paper->GetDrawView()->GetDraw2dView()->SetPaperBackColor(c1, c2);
}

void CKV2TabView::SetPartBackColor(COLORREF color)
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (GetPageKind(i) == PageKind::Part)
            GetDrawView(i)->SetPartBackColor(color);
    }
}

void CKV2TabView::SetSelectionColor(COLORREF color)
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (CKV2View* view = GetDrawView(i))
            view->SetSelectedFeatureColor(color);
    }
}

void CKV2TabView::SetLineSmoothMode(int mode)
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (CKV2View* view = GetDrawView(i))
            view->SetLineSmoothMode(mode);
    }
}

void CKV2TabView::SetTableViewThumbnailBackColor(COLORREF color)
{
    if (CLayerTableView* layers = FindLayerTableView())
        layers->SetThumbnailBackColor(color);
}

void CKV2TabView::ZoomDrawViewsToFit()
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (CKV2View* view = GetDrawView(i))
            view->ZoomInitial(true);
    }
}

// ---- State ----

int CKV2TabView::SaveViewInfo(DrawViewInfo& info) const
{
    // The list is rebuilt from nothing in tab order. Pages without a drawing are stored with the
    // ID -1.
    info.DeleteAllViewInfo();
    for (int i = 0; i < GetTabCount(); ++i) {
        switch (GetPageKind(i)) {
        case PageKind::Paper:
        case PageKind::Part: {
            const DrawingFeatureBase* drawing = GetDrawView(i)->GetDrawingFeature();
            info.AddViewInfo(static_cast<ViewType>(GetTabViewType(i)), drawing ? drawing->GetDrawingID() : -1);
            break;
        }
        case PageKind::LayerList:
            info.AddViewInfo(ViewTypeLayerList, -1);
            break;
        default:
            break;
        }
    }
    // The index counts every tab, the unsaved part-drawing list too.
    const int active = GetActiveTab();
    info.SetCurrentView(active);
    return active;
}

void CKV2TabView::ActivateDrawingOfActiveTab()
{
    ActivateDrawingOfActiveTab(true);
}

// The direction depends on the tab: on the paper the strip follows the model's current drawing, on
// a part drawing the model follows the tab, and on a list the model stays as it is. With undoStep
// the change of drawing becomes an undo operation of its own.
void CKV2TabView::ActivateDrawingOfActiveTab(bool undoStep)
{
    CKV2Doc* document = GetKV2Doc();
    Draw2dDocument* model = document ? document->GetDrawDocument() : nullptr;
    const int active = GetActiveTab();
    if (model) {
        switch (GetPageKind(active)) {
        case PageKind::Paper:
            static_cast<CPaperView*>(m_tabs->widget(active))->SelectDrawingTab(model->GetActiveDrawingFeature());
            break;
        case PageKind::Part: {
            const DrawingFeatureBase* drawing = GetDrawView(active)->GetDrawingFeature();
            // If the drawing is already current, no undo operation is opened, so switching back
            // and forth to the same drawing leaves no empty steps.
            if (drawing == nullptr || drawing == model->GetActiveDrawingFeature())
                break;
            if (!undoStep) {
                model->ActivateDrawingFeature(drawing, 1);
                break;
            }
            model->BeginUndoOperation(nullptr);
            try {
                model->ActivateDrawingFeature(drawing, 1);
            } catch (...) {
                // The operation has to be closed even when the activation throws, or later changes
                // would end up inside it.
                model->EndUndoOperation();
                throw;
            }
            model->EndUndoOperation();
            break;
        }
        default:
            break;
        }
    }
    // Informed last and in every case, with or without a model, so that the manager finds the new
    // current drawing already in place.
    if (CommandManager* manager = GetCommandManager())
        manager->OnActiveTabChanged();
}

void CKV2TabView::FillFromViewInfo(const DrawViewInfo& info, int& activate)
{
    CKV2Doc* document = GetKV2Doc();
    const Draw2dDocument* model = document ? document->GetDrawDocument() : nullptr;
    if (model == nullptr)
        return;
    activate = 0;
    // Without a stored list each drawing gets a tab in display order and activate stays 0, the
    // first tab.
    if (info.GetViewInfoCount() == 0) {
        for (const DrawingFeatureBase* d = model->GetNextDrawingFeatureByDisplayOrder(-1); d;
             d = model->GetNextDrawingFeatureByDisplayOrder(d->GetDrawingID())) {
            if (d->IsPaperFeature()) {
                if (AddPaperTab(d))
                    FillStrip(d);
            } else {
                AddDrawingTab(d);
            }
        }
        return;
    }
    for (int i = 0; i < info.GetViewInfoCount(); ++i) {
        // Entries of drawings the file does not hold are left out.
        const DrawingFeatureBase* d = model->GetDrawingFeatureByID(static_cast<int>(info.GetViewID(i)));
        switch (info.GetViewType(i)) {
        case ViewTypePaper:
            // An entry is used only if the drawing still fits its type and has no tab yet, so
            // repeated entries do not produce a second tab.
            if (d && d->IsPaperFeature() && GetPaperView() == nullptr && AddPaperTab(d))
                FillStrip(d);
            break;
        case ViewTypePartDrawing:
            if (d && !d->IsPaperFeature() && FindDrawingTab(d) < 0)
                AddDrawingTab(d);
            break;
        case ViewTypeLayerList:
            if (GetLayerTableTabIndex() < 0)
                AddLayerTableTab();
            break;
        default:
            break;
        }
    }
    // Taken over unchecked. Since entries may have been skipped, the index can exceed the row;
    // OnInitialUpdate checks it.
    activate = static_cast<int>(info.GetCurrentView());
}

// Repeats the other window's tabs in their order, except for a part-drawing list, which is not
// copied. The index handed back counts the other view's tabs, so the caller has to check its
// range.
void CKV2TabView::FillFromTabView(const CKV2TabView& other, int& activate)
{
    for (int i = 0; i < other.GetTabCount(); ++i) {
        switch (other.GetPageKind(i)) {
        case PageKind::Paper:
            if (AddPaperTab(other.GetDrawView(i)->GetDrawingFeature()))
                FillStrip(other.GetDrawView(i)->GetDrawingFeature());
            break;
        case PageKind::Part:
            AddDrawingTab(other.GetDrawView(i)->GetDrawingFeature());
            break;
        case PageKind::LayerList:
            AddLayerTableTab();
            break;
        default:
            break;
        }
    }
    activate = other.GetActiveTab();
}

void CKV2TabView::OnInitialUpdate()
{
    CKV2Doc* document = GetKV2Doc();
    if (document == nullptr)
        return;
    CPtrArray tabViews;
    document->GetTabViews(tabViews);
    const CKV2TabView* other = nullptr;
    // This view was added to the document in its constructor and counts itself, so only more than
    // one means that another window exists.
    if (tabViews.GetSize() > 1) {
        CommandManager* manager = GetCommandManager();
        CKV2TabView* active = manager ? manager->GetActiveTabView() : nullptr;
        // The other window serves as the pattern only if it is the manager's active one and shows
        // the same document; otherwise the stored list is used.
        if (active && active != this && active->GetDocument() == document)
            other = active;
    }
    int activate = 0;
    // Held during the whole filling, so that the first page inserted does not activate its drawing
    // before the intended tab is known.
    ++m_changing;
    if (other)
        FillFromTabView(*other, activate);
    else
        FillFromViewInfo(document->GetDrawViewInfo(), activate);
    if (GetPaperView() != nullptr) {
        const Draw2dDocument* model = document->GetDrawDocument();
        // The strip takes over the model's current drawing under suppression, so that selecting it
        // does not count as a choice.
        WithStripSuppressed([model](CPaperView& p) { p.SelectDrawingTab(model->GetActiveDrawingFeature()); });
    }
    --m_changing;
    // An index that no longer matches a tab falls back to the first one.
    if (activate < 0 || activate >= GetTabCount())
        activate = 0;
    if (GetTabCount() > 0) {
        SetActiveTab(activate);
        // Opening a window is nothing to take back: its first tab's drawing becomes current
        // outside the undo history (a file whose first tab is another drawing than the current
        // one starts with an empty history all the same).
        ActivateDrawingOfActiveTab(false);
    }
}

// ---- Notices ----

void CKV2TabView::OnDocumentNotice(QObject*, NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return;
    // The tabs are adjusted before the notice is passed on. The page of a drawing just added
    // therefore hears it as well, while the page of a deleted drawing is already gone.
    if (notice->m_kind == NotifyInfoKindDrawing)
        OnDrawingNotice(static_cast<const UpdatedDrawingInfo*>(notice));
    else if (notice->m_kind == NotifyInfoKindUndo)
        OnUndoNotice(static_cast<const UndoNotifyInfo*>(notice));
    RelayNotice(notice);
}

void CKV2TabView::RelayNotice(NotifyInfoBase* notice)
{
    // The receivers are collected before the first one is called, because a reaction may insert or
    // remove tabs and shift the indexes being walked.
    std::vector<DocumentNoticeSink*> sinks;
    for (int i = 0; i < GetTabCount(); ++i) {
        QWidget* page = m_tabs->widget(i);
        // The paper page is only a frame, so the drawing view inside it receives the notice. Pages
        // that are not sinks are passed over.
        if (auto* paper = dynamic_cast<CPaperView*>(page))
            page = paper->GetDrawView();
        if (auto* sink = dynamic_cast<DocumentNoticeSink*>(page))
            sinks.push_back(sink);
    }
    for (DocumentNoticeSink* sink : sinks)
        Deliver(sink, this, notice);
}

void CKV2TabView::OnDrawingNotice(const UpdatedDrawingInfo* notice)
{
    const DrawingFeatureBase* drawing = notice->m_drawing;
    switch (notice->m_code) {
    case UpdatedDrawingInfo::CodeAdded:
        OnDrawingAdded(drawing);
        break;
    case UpdatedDrawingInfo::CodeDeleted:
        RemoveDrawingFromPaperView(drawing);
        RemoveDrawingTab(drawing);
        break;
    case UpdatedDrawingInfo::CodeActivated: {
        const CKV2View* view = GetActiveDrawView();
        if (view == nullptr) {
            // Under a list tab the paper's strip follows all the same, so that the paper
            // shows the new current drawing (its origin marker) as soon as it is seen.
            WithStripSuppressed([drawing](CPaperView& paper) { paper.SelectDrawingTab(drawing); });
            break;
        }
        // Ends the circle that a tab change starts: ActivateDrawingOfActiveTab activates the
        // drawing in the model, and when the model's notice comes back, the part view already has
        // it as its active drawing.
        if (view->GetActiveDrawingFeature() == drawing)
            break;
        // On the paper the user stays there and only the strip's selection moves. On a part tab
        // the window switches to the activated drawing's tab, reopening it if it was closed.
        if (GetPageKind(GetActiveTab()) == PageKind::Paper)
            SelectDrawingInPaperView(view->GetDrawingFeature(), drawing);
        else
            ShowDrawingTab(drawing);
        break;
    }
    case UpdatedDrawingInfo::CodeChanged:
        RenameDrawingTab(drawing);
        break;
    case UpdatedDrawingInfo::CodeMoved:
        // The strip is told the new position directly, while the tabs are sorted by the display
        // order the model reports.
        MoveDrawingInPaperView(drawing, notice->m_index);
        OrderDrawingTabs();
        break;
    case UpdatedDrawingInfo::CodeOrderReplaced:
        SetPaperViewDrawings(notice->m_order);
        OrderDrawingTabs();
        break;
    default:
        break;
    }
}

void CKV2TabView::OnDrawingAdded(const DrawingFeatureBase* drawing)
{
    if (drawing == nullptr)
        return;
    if (drawing->IsPaperFeature()) {
        // A second paper page is never added here, even if the notice arrives when the page
        // already exists.
        if (GetPaperView() == nullptr)
            AddPaperTab(drawing);
    } else {
        // With the other drawings, before the list tabs.
        AddDrawingTab(drawing, GetDrawingTabsEnd());
    }
    CKV2Doc* document = GetKV2Doc();
    const Draw2dDocument* model = document ? document->GetDrawDocument() : nullptr;
    CPaperView* paper = GetPaperView();
    if (model == nullptr || paper == nullptr)
        return;
    // Before the first part drawing the strip is empty, as FillStrip leaves it out for a single
    // drawing. The paper's own drawing is therefore entered first, giving paper, new drawing. The
    // last condition keeps the paper from being entered twice when it is itself the drawing added.
    if (PartDrawingCount(*model) == 1 && paper->GetDrawingTabCount() == 0 && drawing != paper->GetDrawView()->GetDrawingFeature())
        AddDrawingToPaperView(paper->GetDrawView()->GetDrawingFeature());
    AddDrawingToPaperView(drawing);
}

void CKV2TabView::RenameDrawingTab(const DrawingFeatureBase* drawing)
{
    const int index = FindDrawingTab(drawing);
    if (index < 0)
        return;
    m_tabs->setTabText(index, DrawingLabel(drawing));
    if (CPaperView* paper = GetPaperView())
        paper->RenameDrawingTab(drawing);
}

void CKV2TabView::OnUndoNotice(const UndoNotifyInfo* notice)
{
    const int active = GetActiveTab();
    const PageKind kind = GetPageKind(active);
    if (kind == PageKind::Part) {
        const DrawingFeatureBase* shown = GetDrawView(active)->GetDrawingFeature();
        // One changed drawing other than the one shown is enough to go to the paper. With drawing
        // 3 in front, the IDs {3} keep the tab, while {3, 5} switch.
        for (DWORD id : notice->m_drawingIDs) {
            if (shown == nullptr || static_cast<int>(id) != shown->GetDrawingID()) {
                ShowPaperTab();
                break;
            }
        }
    } else if (kind != PageKind::Paper) {
        ShowPaperTab();
    }
    // Asked for only now, because the lines above may have switched to the paper.
    CKV2View* view = GetActiveDrawView();
    CKV2Doc* document = GetKV2Doc();
    const Draw2dDocument* model = document ? document->GetDrawDocument() : nullptr;
    if (view == nullptr || model == nullptr)
        return;
    Bnd_Box2d area;
    // IDs and boxes belong together by index; the shorter list sets the limit, so neither is read
    // past its end.
    const INT_PTR count = std::min(notice->m_drawingIDs.GetSize(), notice->m_boxes.GetSize());
    for (INT_PTR i = 0; i < count; ++i) {
        // The step may have removed the drawing (an undone addition): its boxes are skipped.
        const DrawingFeatureBase* drawing = model->GetDrawingFeatureByID(static_cast<int>(notice->m_drawingIDs[i]));
        const Bnd_Box2d& box = notice->m_boxes[i];
        if (drawing == nullptr || box.IsVoid())
            continue;
        Bnd_Box2d world;
        // Each box is in its own drawing's coordinates and can be joined with the others only
        // after conversion.
        view->GetDraw2dView()->ConvertBoxLocalToWorld(drawing, box, world);
        area.Add(world);
    }
    if (!area.IsVoid())
        view->GetDraw2dView()->EnsureVisible(area, 1);
}

// ---- Tabs changed by the user ----

void CKV2TabView::OnChangeActiveTab(int)
{
    // Embedded objects stay passive: no in-place item of the drawing view is open.
    ActivateDrawingOfActiveTab();
}

void CKV2TabView::OnActivateView(BOOL activate)
{
    // Losing the activation changes nothing, so the manager keeps the last active tab view until
    // another one takes its place.
    if (!activate)
        return;
    if (CommandManager* manager = GetCommandManager())
        manager->SetActiveTabView(this);
}

// order[j] is the present index of the tab that shall stand at j: with A, B, C the order {2, 0, 1}
// gives C, A, B. Anything other than a complete permutation, such as a wrong size, an index out of
// range or a duplicate, leaves the row unchanged.
void CKV2TabView::ReorderTabs(const CDWordArray& order)
{
    const int count = GetTabCount();
    const int active = GetActiveTab();
    if (order.GetSize() != count || active < 0)
        return;
    std::vector<bool> seen(static_cast<size_t>(count), false);
    for (DWORD old : order) {
        if (old >= static_cast<DWORD>(count) || seen[old])
            return;
        seen[old] = true;
    }
    QWidget* activePage = m_tabs->widget(active);
    std::vector<QWidget*> pages;
    QStringList labels;
    // Pages and labels are noted by their old index, because removeTab discards the label and
    // shifts the indexes.
    for (int i = 0; i < count; ++i) {
        pages.push_back(m_tabs->widget(i));
        labels.append(m_tabs->tabText(i));
    }
    ++m_changing;
    // Removing from the end keeps the lower indexes valid. The active page stays in the row
    // throughout, so it is never replaced by another current page.
    for (int i = count - 1; i >= 0; --i) {
        if (i != active)
            m_tabs->removeTab(i);
    }
    // The gaps fill from the left, so j is always the final place. For {2, 0, 1} with A active, C
    // goes in at 0 before A, A is skipped, and B goes in at 2.
    for (int j = 0; j < count; ++j) {
        const auto old = static_cast<int>(order[j]);
        if (old != active)
            InsertViewTab(pages[static_cast<size_t>(old)], labels[old], j);
    }
    m_tabs->setCurrentIndex(m_tabs->indexOf(activePage));
    --m_changing;
}

void CKV2TabView::OrderDrawingTabs()
{
    CKV2Doc* document = GetKV2Doc();
    const Draw2dDocument* model = document ? document->GetDrawDocument() : nullptr;
    if (model == nullptr)
        return;
    // The drawing tabs keep the places they hold and take the display order among them; the
    // list tabs stay where they are.
    std::vector<int> places;
    // For the tabs paper, B, list, A with the display positions 0, 2, none, 1 the places are {0,
    // 1, 3}. Sorting gives the tab indexes 0, 3, 1, and the final order is {0, 3, 2, 1}: paper, A,
    // list, B.
    std::vector<std::pair<int, int>> drawings; // (display position, tab index)
    for (int i = 0; i < GetTabCount(); ++i) {
        const PageKind kind = GetPageKind(i);
        if (kind != PageKind::Paper && kind != PageKind::Part)
            continue;
        const DrawingFeatureBase* drawing = GetDrawView(i)->GetDrawingFeature();
        places.push_back(i);
        // A page without a drawing gets -1 and so sorts to the front.
        drawings.emplace_back(drawing ? model->GetDrawingDisplayOrder(drawing->GetDrawingID()) : -1, i);
    }
    std::stable_sort(drawings.begin(), drawings.end(),
        [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    CDWordArray order;
    bool changed = false;
    size_t next = 0;
    for (int i = 0; i < GetTabCount(); ++i) {
        int old = i;
        if (next < places.size() && places[next] == i)
            old = drawings[next++].second;
        changed = changed || old != i;
        order.Add(static_cast<DWORD>(old));
    }
    // An unchanged order is not applied, which spares removing and reinserting the pages.
    if (changed)
        ReorderTabs(order);
}

void CKV2TabView::OnCloseTab()
{
    const int active = GetActiveTab();
    switch (GetPageKind(active)) {
    case PageKind::LayerList:
        RemoveTabAt(active);
        // Qt has chosen the next tab while RemoveTabAt kept currentChanged silent, so its drawing
        // has to be activated here. CloseDrawingTab does this itself through ShowTab.
        ActivateDrawingOfActiveTab();
        break;
    case PageKind::Part:
        CloseDrawingTab(GetDrawView(active)->GetDrawingFeature());
        break;
    default:
        break;
    }
}

// Has to allow the same kinds of page that OnCloseTab closes; the paper and the part-drawing list
// stay.
void CKV2TabView::OnUpdateCloseTab(CCmdUI& cmdUI) const
{
    const PageKind kind = GetPageKind(GetActiveTab());
    cmdUI.Enable(kind == PageKind::Part || kind == PageKind::LayerList);
}

void CKV2TabView::OnReorderTabs()
{
    CTabOrderDialog dialog(this);
    dialog.SetTabView(this);
    dialog.SetSelectedIndex(GetActiveTab());
    if (DialogService::Current().DoModal(&dialog) != QDialog::Accepted)
        return;
    // The dialog's order needs no checking here, as ReorderTabs ignores anything that is not a
    // permutation.
    ReorderTabs(dialog.GetTabOrder());
}

void CKV2TabView::OnViewCommand(UINT id)
{
    if (CKV2View* view = GetActiveDrawView())
        view->OnViewCommand(id);
}

// A list tab has no drawing view to ask, so the command is disabled there.
void CKV2TabView::OnUpdateViewCommand(CCmdUI& cmdUI) const
{
    if (const CKV2View* view = GetActiveDrawView())
        view->OnUpdateViewCommand(cmdUI);
    else
        cmdUI.Enable(FALSE);
}

void CKV2TabView::OnPrintCommand(UINT id)
{
    CKV2View* view = GetActiveDrawView();
    if (view == nullptr)
        return;
    if (id == CKV2View::IdFilePrint)
        view->OnFilePrint();
    else if (id == CKV2View::IdFilePageSetup)
        view->OnFilePageSetup();
    else if (id == CKV2View::IdFilePrintPreview)
        view->OnFilePrintPreview();
}

void CKV2TabView::OnUpdatePrintCommand(CCmdUI& cmdUI) const
{
    if (const CKV2View* view = GetActiveDrawView())
        view->OnUpdatePrintCommand(cmdUI);
    else
        cmdUI.Enable(FALSE);
}

// Without a drawing view the pane's state is left as the caller set it.
void CKV2TabView::OnUpdateCoordinatePane(CCmdUI& cmdUI) const
{
    if (const CKV2View* view = GetActiveDrawView())
        view->OnUpdateCoordinatePane(cmdUI);
}

void CKV2TabView::OnTabContextMenu(const QPoint& screenPoint)
{
    QTabBar* bar = m_tabs->tabBar();
    // A click beside the tabs opens no menu.
    if (bar->tabAt(bar->mapFromGlobal(screenPoint)) < 0)
        return;
    QMenu menu(this);
    QAction* reorder = menu.addAction(QStringLiteral("並び替え(&S)..."));
    reorder->setData(static_cast<uint>(IdReorderTabs));
    menu.addSeparator();
    QAction* close = menu.addAction(QStringLiteral("閉じる(&C)"));
    close->setData(static_cast<uint>(IdCloseTab));
    // The menu entry asks the same update handler as the registered command, so both agree on when
    // a tab can be closed.
    CCmdUI closeState;
    closeState.m_nID = IdCloseTab;
    OnUpdateCloseTab(closeState);
    close->setEnabled(closeState.m_bEnabled);
    // Answers the chosen entry's command ID; any other value matches neither branch and nothing
    // happens.
    const UINT chosen = DialogService::Current().TrackPopupMenu(&menu, screenPoint);
    if (chosen == IdReorderTabs)
        OnReorderTabs();
    else if (chosen == IdCloseTab && closeState.m_bEnabled)
        OnCloseTab();
}

void CKV2TabView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (CommandManager* manager = GetCommandManager()) {
            const UINT key = CMainFrame::VirtualKeyCode(event->key());
            try {
                // The repeat count is raised to at least 1, and 0x4000 is passed only for an
                // automatic repeat.
                manager->OnKeyDown(key, static_cast<UINT>(std::max(1, event->count())), event->isAutoRepeat() ? 0x4000u : 0u);
            } catch (...) {
                // The exception stops here, as it must not travel through Qt's event handling.
                qWarning("tab view key failed");
            }
        }
        break;
    default:
        break;
    }
    // The base class gets every key, including those the manager has already received.
    QWidget::keyPressEvent(event);
}

bool CKV2TabView::eventFilter(QObject* watched, QEvent* event)
{
    // A right click on a tab that is not the active one makes it active first.
    if (watched == m_tabs->tabBar() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const int index = m_tabs->tabBar()->tabAt(mouse->position().toPoint());
            // m_changing is deliberately not raised: the switch counts as the user's own and
            // activates the tab's drawing. The menu that follows then acts on the tab clicked, as
            // OnCloseTab closes the active one.
            if (index >= 0 && index != GetActiveTab())
                m_tabs->setCurrentIndex(index);
        }
    }
    // The press is passed on, so the tab bar still handles it in its usual way.
    return QWidget::eventFilter(watched, event);
}
