// Start-up and shut-down of the program: the main frame's placement and layout, the panes,
// the new drawing and what the command manager is told.
#include "ShellTestUtil.h"

#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CKV2TabView.h"
#include "OptionSettings.h"
#include "CKV2View.h"
#include "Draw2dView.h"
#include "CKV2Doc.h"
#include "ColorFeatureTable.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawEnvironment.h"
#include "DrawingFeatureBase.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "MfcTestUtil.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Checks the shell after a real start-up, from the main window's geometry and panes down to the
// model of the first drawing. Most tests call StartApp, look at widgets and documents through
// Frame() and m_app, and compare the shared log in which the command manager records what it is
// told. That log keeps growing from start-up on, so tests that expect an exact sequence clear it
// or search for their starting point first. TableBytes serializes a table into memory, which lets
// two tables be compared by their stored form without an equality operator.
template <class Table>
std::vector<BYTE> TableBytes(const Table& table)
{
    CMemFile file(1024);
    CArchive ar(&file, CArchive::store);
    // Serialize is one method for loading and storing and hence not const; the archive is opened
    // for storing, so the table is just read.
    const_cast<Table&>(table).Serialize(ar);
    return ArchiveBytes(ar, file);
}

// Converts the code page of CString, so that the result can be compared with the UTF-8 literals of
// this file.
QString Utf8(const CString& text)
{
    return QString::fromStdString(CStringToUtf8(text));
}

// Gives null unless exactly one document is open and it is a CKV2Doc, so a test's single null
// check covers the count and the type.
CKV2Doc* OnlyDocument(CKV2App& app)
{
    CObArray documents;
    return app.GetDocuments(documents) == 1 ? dynamic_cast<CKV2Doc*>(documents[0]) : nullptr;
}

} // namespace

// The margin is the integer quotient of each dimension by 25: 1920 / 25 = 76 and 1040 / 25 = 41,
// so the right edge is 1920 - 76 = 1844 and the bottom 1040 - 41 = 999. The second case has an
// origin other than zero, which must be added; in the last one 24 / 25 = 0 leaves no side margin.
TEST(MainFramePlacementTest, WorkAreaLessOneTwentyFifthOnEverySide)
{
    struct Case {
        QRect workArea;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {QRect(0, 0, 1920, 1040), 76, 41, 1844, 999},
        {QRect(100, 50, 1000, 500), 140, 70, 1060, 530},
        {QRect(0, 0, 1024, 768), 40, 30, 984, 738},
        {QRect(0, 0, 24, 49), 0, 1, 24, 48},
    };
    for (const Case& c : cases) {
        const QRect r = CMainFrame::FirstPlacement(c.workArea);
        EXPECT_EQ(r.x(), c.left);
        EXPECT_EQ(r.y(), c.top);
        // Computed from position and width because QRect::right() gives one less than the edge.
        EXPECT_EQ(r.x() + r.width(), c.right);
        EXPECT_EQ(r.y() + r.height(), c.bottom);
    }
}

// The size follows from the first case above: 1844 - 76 = 1768 and 999 - 41 = 958.
TEST_F(ShellTest, FrameTakesFirstPlacementOfInjectedWorkArea)
{
    StartApp();
    const QRect r = Frame()->geometry();
    EXPECT_EQ(r.topLeft(), QPoint(76, 41));
    EXPECT_EQ(r.size(), QSize(1768, 958));
}

// A second round in the same process fails if the first leaves global state behind, such as the
// pointer AfxGetApp returns.
TEST_F(ShellTest, StartsAndEndsTwiceInOneProcess)
{
    for (int round = 0; round < 2; ++round) {
        log.clear();
        StartApp();
        ASSERT_NE(Frame(), nullptr);
        EXPECT_TRUE(Frame()->isVisible());
        EXPECT_EQ(AfxGetApp(), m_app.get());
        ASSERT_NE(OnlyDocument(*m_app), nullptr);
        EndApp();
        EXPECT_EQ(AfxGetApp(), nullptr);
        ASSERT_GE(log.size(), 2);
        // The manager has to be shut down before it is destroyed, and nothing may be logged after
        // that.
        EXPECT_EQ(log[log.size() - 2], "Shutdown");
        EXPECT_EQ(log.last(), "~CommandManager");
    }
}

TEST_F(ShellTest, ToolbarsDockInTwoRows)
{
    StartApp();
    CMainFrame* frame = Frame();
    struct Bar {
        UINT id;
        const char* caption;
        // True for the toolbar that starts a new row.
        bool breakBefore;
    };
    const Bar bars[] = {
        {59392, "標準", false},
        {59475, "一般図形設定", false},
        {59473, "図形", true},
        {59474, "編集", false},
        {59476, "表示", false},
    };
    for (const Bar& bar : bars) {
        QToolBar* toolBar = frame->GetToolBar(bar.id);
        ASSERT_NE(toolBar, nullptr) << bar.id;
        // Qt identifies toolbars by object name when it saves and restores a window's layout, so
        // the ID is used as a name that does not depend on the caption.
        EXPECT_EQ(toolBar->objectName(), QString::number(bar.id));
        EXPECT_EQ(toolBar->windowTitle(), QString::fromUtf8(bar.caption));
        EXPECT_EQ(frame->toolBarArea(toolBar), Qt::TopToolBarArea);
        EXPECT_EQ(frame->toolBarBreak(toolBar), bar.breakBefore) << bar.caption;
        EXPECT_TRUE(toolBar->isVisible());
    }
    // 標準 left of 一般図形設定 in the first row; 図形, 編集, 表示 from left to right below.
    auto x = [&](UINT id) { return frame->GetToolBar(id)->geometry().x(); };
    // The break flags alone do not prove the arrangement, so the actual positions after layout are
    // compared as well.
    auto y = [&](UINT id) { return frame->GetToolBar(id)->geometry().y(); };
    EXPECT_LT(x(59392), x(59475));
    EXPECT_LT(x(59473), x(59474));
    EXPECT_LT(x(59474), x(59476));
    EXPECT_EQ(y(59392), y(59475));
    EXPECT_LT(y(59392), y(59473));
}

TEST_F(ShellTest, PanesDockRightAndLeftWithLayerInFront)
{
    StartApp();
    CMainFrame* frame = Frame();
    QDockWidget* command = frame->GetCommandBar();
    QDockWidget* property = frame->GetPropertyBar();
    QDockWidget* layer = frame->GetLayerBar();
    QDockWidget* drawing = frame->GetDrawingBar();
    QDockWidget* component = frame->GetDrawComponentBar();
    // One check for the five panes, since the code below dereferences them without looking again.
    ASSERT_TRUE(command && property && layer && drawing && component);

    const struct {
        QDockWidget* pane;
        const char* id;
        const char* caption;
    } panes[] = {{command, "59424", "コマンド"}, {property, "59425", "プロパティ"}, {drawing, "59426", "部分図"},
        {layer, "59427", "レイヤ"}, {component, "59428", "作図部品"}};
    for (const auto& p : panes) {
        EXPECT_EQ(p.pane->objectName(), p.id);
        EXPECT_EQ(p.pane->windowTitle(), QString::fromUtf8(p.caption));
    }

    EXPECT_EQ(frame->dockWidgetArea(command), Qt::RightDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(property), Qt::RightDockWidgetArea);
    // Both panes share the right area; this tells stacking, with the properties below the
    // commands, from tabs.
    EXPECT_GT(property->geometry().top(), command->geometry().bottom());
    EXPECT_EQ(frame->dockWidgetArea(layer), Qt::LeftDockWidgetArea);
    // Qt returns the other members of the tab group, without the pane asked about.
    const QList<QDockWidget*> tabs = frame->tabifiedDockWidgets(layer);
    EXPECT_TRUE(tabs.contains(drawing));
    EXPECT_TRUE(tabs.contains(component));
    // Just the front pane of a tab group has a visible region, which is how the test tells that
    // the layer pane is the one in front.
    EXPECT_FALSE(layer->visibleRegion().isEmpty());
    EXPECT_TRUE(drawing->visibleRegion().isEmpty());
    EXPECT_TRUE(component->visibleRegion().isEmpty());

    // The order is part of the expectation and differs from the order of IDs; the command pane is
    // not among the notified ones.
    const std::vector<QDockWidget*> notified{layer, drawing, property, component};
    EXPECT_EQ(frame->GetPaneArray(), notified);
}

TEST_F(ShellTest, StatusBarHasMessageAndCoordinatePanes)
{
    StartApp();
    QStatusBar* bar = Frame()->statusBar();
    EXPECT_EQ(bar->objectName(), "59393");
    // Child widgets are found by their object name, which is the resource ID written as text.
    auto* coordinates = bar->findChild<QLabel*>("160");
    ASSERT_NE(coordinates, nullptr);
    // The width is derived from the status bar's own font, so the check holds whatever font the
    // test machine has.
    EXPECT_EQ(coordinates->width(), 40 * bar->fontMetrics().averageCharWidth());
    EXPECT_TRUE(coordinates->isVisible());
}

TEST_F(ShellTest, MenusComeFromTheResourceTable)
{
    StartApp();
    QStringList titles;
    for (QAction* action : Frame()->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"ファイル(&F)", "編集(&E)", "表示(&V)", "作図(&D)", "修正(&M)", "ツール(&T)", "ウィンドウ(&W)", "ヘルプ(&H)"}));
    // One action stands for the command ID: it carries the ID in its data and the menu text,
    // shortcut, status text and tooltip together.
    QAction* newDrawing = Frame()->GetCommandAction(57600);
    ASSERT_NE(newDrawing, nullptr);
    EXPECT_EQ(newDrawing->data().toUInt(), 57600u);
    EXPECT_EQ(newDrawing->text(), "新しい図面(&N)");
    EXPECT_EQ(newDrawing->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(newDrawing->statusTip(), "新しい図面を作成します。");
    EXPECT_EQ(newDrawing->toolTip(), "新規作成");
}

// Follows the chain from main window to child frame, tab view and drawing view, and checks that
// both ends agree on the active page.
TEST_F(ShellTest, OneMaximisedDocumentWindowShowsThePaper)
{
    StartApp();
    const std::vector<CChildFrame*> frames = Frame()->GetChildFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0]->isMaximized());
    EXPECT_EQ(Frame()->MDIGetActive(), frames[0]);
    auto* tabView = dynamic_cast<CKV2TabView*>(frames[0]->GetActiveView());
    ASSERT_NE(tabView, nullptr);
    CKV2View* page = tabView->GetActiveDrawView();
    ASSERT_NE(page, nullptr);
    // Shows that the page was really painted during start-up and not merely created.
    EXPECT_GT(page->GetPaintCount(), 0);
    EXPECT_EQ(Frame()->GetActiveKV2View(), page);
    // The tabs of a new drawing, the paper first and active.
    ASSERT_EQ(tabView->GetTabCount(), 3);
    EXPECT_EQ(tabView->GetActiveTab(), 0);
    EXPECT_EQ(tabView->GetTabLabel(2), "レイヤ一覧");
    // The views take their colours and smoothing from the options.
    const OptionSettings* options = m_app->GetOptions();
    EXPECT_EQ(page->GetDraw2dView()->GetPaperColor(), options->GetPaperColor());
    EXPECT_EQ(page->GetDraw2dView()->GetPaperBackColor2(), options->GetPaperBackColor2());
    // Tab 1 holds the part drawing, so the part background is read there and not from the paper
    // page.
    EXPECT_EQ(tabView->GetDrawView(1)->GetDraw2dView()->GetPartBackColor(), options->GetPartBackColor());
    EXPECT_EQ(page->GetDraw2dView()->GetSelectedFeatureColor(), options->GetSelectionColor());
    EXPECT_EQ(static_cast<int>(page->GetDraw2dView()->GetLineSmoothMode()), options->GetLineSmoothMode());

    // The paper is fitted: its corners lie inside the page.
    CPoint p1, p2;
    // Two opposite corners of the paper are converted to client pixels. If both lie inside the
    // page, the whole rectangle between them does too.
    page->GetDraw2dView()->ConvertPointWorldToClient(gp_Pnt2d(0.0, 0.0), p1);
    page->GetDraw2dView()->ConvertPointWorldToClient(gp_Pnt2d(420.0, 297.0), p2);
    EXPECT_TRUE(page->rect().contains(p1.x, p1.y));
    EXPECT_TRUE(page->rect().contains(p2.x, p2.y));
}

// The new drawing has two drawing features, the paper with ID 0 and one part drawing, which is the
// active one.
TEST_F(ShellTest, NewDrawingHasPaperPartDrawingTablesAndLayer)
{
    StartApp();
    CKV2Doc* document = OnlyDocument(*m_app);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Utf8(document->GetTitle()), "KV!!1");
    const Draw2dDocument* model = document->GetDrawDocument();

    EXPECT_EQ(model->GetPaperFeatureID(), 0);
    EXPECT_EQ(model->GetDrawingFeatureCount(), 2);
    const DrawingFeatureBase* part = model->GetDrawingFeatureByName(CStringFromUtf8("部分図 1"));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(model->GetActiveDrawingID(), part->GetDrawingID());

    const DrawEnvironment* environment = m_app->GetDrawEnvironment();
    // The drawing has to start with the same colours, line types and line widths as the
    // application's environment, compared byte by byte.
    EXPECT_EQ(TableBytes(*model->GetColorFeatureTable()), TableBytes(*environment->GetColorTable()));
    EXPECT_EQ(TableBytes(*model->GetLineTypeFeatureTable()), TableBytes(*environment->GetLineTypeTable()));
    EXPECT_EQ(TableBytes(*model->GetLineWidthFeatureTable()), TableBytes(*environment->GetLineWidthTable()));
    EXPECT_EQ(model->GetCurrentColorNo(), 0);
    EXPECT_EQ(model->GetCurrentLineTypeNo(), 0);
    EXPECT_EQ(model->GetCurrentLineWidthNo(), 0);

    const LayerFeatureTable* layers = model->GetLayerTable();
    // The current layer is the single one in the table: an ordinary named layer directly below the
    // root, not a group.
    const long current = model->GetCurrentLayerID();
    EXPECT_TRUE(layers->IsExistLayerID(current));
    EXPECT_FALSE(layers->IsGroup(current));
    EXPECT_FALSE(layers->GetLayerName(current).IsEmpty());
    EXPECT_EQ(layers->GetParentLayerID(current), LayerFeatureTable::GetRootLayerID());
    EXPECT_EQ(layers->GetLayerCount(), 1);

    // Paper, part drawing and layer are created through the model, but that set-up must not count
    // as an edit: nothing to save, recover or undo.
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->IsRecoveryNeeded(), 0);
    EXPECT_FALSE(model->CanUndo());

    const DrawViewInfo& views = document->GetDrawViewInfo();
    ASSERT_EQ(views.GetViewInfoCount(), 3);
    EXPECT_EQ(views.GetViewType(0), ViewTypePaper);
    EXPECT_EQ(views.GetViewID(0), model->GetPaperFeatureID());
    EXPECT_EQ(views.GetViewType(1), ViewTypePartDrawing);
    EXPECT_EQ(views.GetViewID(1), part->GetDrawingID());
    EXPECT_EQ(views.GetViewType(2), ViewTypeLayerList);
    // The layer list shows no drawing feature, so its view has -1 in place of an ID.
    EXPECT_EQ(views.GetViewID(2), -1);
    EXPECT_EQ(views.GetCurrentView(), 0);
}

// The edit is made on the model alone, which shows that the change reaches the document. Clearing
// the modified flag has to clear the recovery flag with it, or an unchanged drawing would still be
// backed up.
TEST_F(ShellTest, ModifiedFlagCarriesTheRecoveryFlag)
{
    StartApp();
    CKV2Doc* document = OnlyDocument(*m_app);
    ASSERT_NE(document, nullptr);
    document->GetDrawDocument()->AddLayer(-1, nullptr, LayerFeatureStateEditable);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->IsRecoveryNeeded(), 1);
    document->SetModifiedFlag(FALSE);
    EXPECT_EQ(document->IsRecoveryNeeded(), 0);
}

// Documents come in the order they were created, and the return value matches the size of the
// array.
TEST_F(ShellTest, NewDrawingCommandAddsADocumentAndGetDocumentsListsThemInOrder)
{
    StartApp();
    EXPECT_TRUE(m_app->GetCommandRouter().Execute(57600));
    ProcessEvents();
    CObArray documents;
    documents.Add(m_app->GetDrawEnvironment()); // must be dropped
    ASSERT_EQ(m_app->GetDocuments(documents), 2);
    ASSERT_EQ(documents.GetSize(), 2);
    auto* first = dynamic_cast<CKV2Doc*>(documents[0]);
    auto* second = dynamic_cast<CKV2Doc*>(documents[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Utf8(first->GetTitle()), "KV!!1");
    EXPECT_EQ(Utf8(second->GetTitle()), "KV!!2");
    EXPECT_EQ(second->GetDrawDocument()->GetDrawingFeatureCount(), 2);
    EXPECT_EQ(Frame()->GetChildFrames().size(), 2u);
}

TEST_F(ShellTest, ActivatingDocumentWindowsTellsTheManager)
{
    StartApp();
    // Searched for, because start-up logs other calls earlier; the view has to be reported
    // directly after its document.
    const int start = static_cast<int>(log.indexOf("SetActiveDocument(KV!!1)"));
    ASSERT_GE(start, 0) << log.join(", ").toStdString();
    ASSERT_GT(log.size(), start + 1);
    EXPECT_EQ(log[start + 1], "SetActiveTabView(view)");

    log.clear();
    m_app->OnFileNew();
    ProcessEvents();
    // The old view is withdrawn before the document changes, so the manager is not left with a
    // view of one document and another document as active.
    EXPECT_EQ(log, QStringList({"SetActiveTabView(null)", "SetActiveDocument(KV!!2)", "SetActiveTabView(view)"}));

    log.clear();
    // Going back to a window that already exists has to give the same three steps as opening a new
    // one.
    Frame()->GetMdiArea()->setActiveSubWindow(Frame()->GetChildFrames()[0]);
    ProcessEvents();
    EXPECT_EQ(log, QStringList({"SetActiveTabView(null)", "SetActiveDocument(KV!!1)", "SetActiveTabView(view)"}));
    EXPECT_EQ(RecordingCommandManager::DocumentName(m_app->GetCommandManager()->GetActiveDocument()), "KV!!1");
}

// Closing the last window has to take the document off the application's list and clear the
// manager's pointer, which would otherwise dangle.
TEST_F(ShellTest, ClosingADocumentWindowForgetsTheDocument)
{
    StartApp();
    CChildFrame* window = Frame()->GetChildFrames()[0];
    window->close();
    ProcessEvents();
    CObArray documents;
    EXPECT_EQ(m_app->GetDocuments(documents), 0);
    EXPECT_TRUE(Frame()->GetChildFrames().empty());
    EXPECT_EQ(m_app->GetCommandManager()->GetActiveDocument(), nullptr);
}

TEST_F(ShellTest, DestroyingTheFrameUnwiresTheManagerBeforeThePanesGo)
{
    StartApp();
    EXPECT_EQ(m_app->GetCommandManager()->GetCommandBar(), Frame()->GetCommandBar());
    EXPECT_EQ(m_app->GetCommandManager()->GetPropertyBar(), Frame()->GetPropertyBar());
    EXPECT_EQ(m_app->GetCommandManager()->GetMainFrame(), Frame());
    for (QDockWidget* pane : {Frame()->GetLayerBar(), Frame()->GetDrawingBar(), Frame()->GetCommandBar(),
             Frame()->GetPropertyBar(), Frame()->GetDrawComponentBar()}) {
        const QString id = pane->objectName();
        // The ID is captured by value because the signal is sent while the pane is being
        // destroyed, when its name should no longer be asked for.
        QObject::connect(pane, &QObject::destroyed, [this, id] { log << "destroyed(" + id + ")"; });
    }
    log.clear();
    // Called directly so that the log ends with Shutdown; the manager object itself still exists
    // at this point.
    m_app->ExitInstance();
    // The manager loses its five references first, then the panes go, then it shuts down. The
    // other way round it would hold pointers to destroyed panes.
    const QStringList expected{"SetCommandBar(null)", "SetPropertyBar(null)", "SetActiveDocument(null)",
        "SetActiveTabView(null)", "SetMainFrame(null)", "destroyed(59427)", "destroyed(59426)", "destroyed(59424)",
        "destroyed(59425)", "destroyed(59428)", "Shutdown"};
    // Entries before the first unwiring call are skipped; from there on the sequence has to match
    // completely, up to the last entry.
    const int first = static_cast<int>(log.indexOf("SetCommandBar(null)"));
    ASSERT_GE(first, 0) << log.join(", ").toStdString();
    EXPECT_EQ(log.mid(first), expected) << log.join(", ").toStdString();
}

namespace {

// A frame whose component pane cannot be made.
class FrameWithoutComponentPane : public CMainFrame {
public:
    using CMainFrame::CMainFrame;

protected:
    // Simulates a failed creation. The override takes effect because the pane is made after
    // construction; a virtual call from the base constructor would not reach it.
    QDockWidget* CreateDrawComponentBar() override { return nullptr; }
};

} // namespace

// Runs the same check over the five panes with member function pointers. Showing must also bring a
// pane to the front of its tab group and give it the focus.
TEST_F(ShellTest, PaneOperationsShowFocusAndHide)
{
    StartApp();
    CMainFrame* frame = Frame();
    // QApplication::focusWidget() is null without an active window.
    QApplication::setActiveWindow(frame);
    struct Pane {
        int (CMainFrame::*activate)(int);
        QDockWidget* (CMainFrame::*pane)() const;
    };
    const Pane panes[] = {
        {&CMainFrame::ActivateLayerBar, &CMainFrame::GetLayerBar},
        {&CMainFrame::ActivateDrawingBar, &CMainFrame::GetDrawingBar},
        {&CMainFrame::ActivateCommandBar, &CMainFrame::GetCommandBar},
        {&CMainFrame::ActivatePropertyBar, &CMainFrame::GetPropertyBar},
        {&CMainFrame::ActivateDrawComponentBar, &CMainFrame::GetDrawComponentBar},
    };
    for (const Pane& p : panes) {
        QDockWidget* pane = (frame->*p.pane)();
        EXPECT_EQ((frame->*p.activate)(1), 1);
        ProcessEvents();
        EXPECT_TRUE(pane->isVisible()) << pane->objectName().toStdString();
        EXPECT_FALSE(pane->visibleRegion().isEmpty()) << pane->objectName().toStdString();
        EXPECT_TRUE(pane->isAncestorOf(QApplication::focusWidget())) << pane->objectName().toStdString();
        EXPECT_EQ((frame->*p.activate)(0), 1);
        EXPECT_FALSE(pane->isVisible());
    }
    // The loop has just hidden this pane, so both answers of the query are covered.
    EXPECT_EQ(frame->IsDrawComponentBarVisible(), 0);
    frame->ActivateDrawComponentBar(1);
    EXPECT_EQ(frame->IsDrawComponentBarVisible(), 1);
}

// A pane that could not be made answers 0 for showing, hiding and asking, while the other panes go
// on working.
TEST_F(ShellTest, PaneOperationsOnAMissingPaneAnswerZero)
{
    MakeApp();
    {
        // Built by hand on the application from MakeApp, with its own work area function; the
        // block destroys it before the last check.
        FrameWithoutComponentPane frame(m_app.get(), [] { return QRect(0, 0, 1920, 1040); });
        ASSERT_TRUE(frame.LoadFrame(110));
        frame.show();
        EXPECT_EQ(frame.GetDrawComponentBar(), nullptr);
        EXPECT_EQ(frame.ActivateDrawComponentBar(1), 0);
        EXPECT_EQ(frame.ActivateDrawComponentBar(0), 0);
        EXPECT_EQ(frame.IsDrawComponentBarVisible(), 0);
        EXPECT_EQ(frame.ActivateLayerBar(1), 1);
        // The missing pane must be left out of the array, not entered as null.
        const std::vector<QDockWidget*> notified{frame.GetLayerBar(), frame.GetDrawingBar(), frame.GetPropertyBar()};
        EXPECT_EQ(frame.GetPaneArray(), notified);
        EXPECT_TRUE(frame.tabifiedDockWidgets(frame.GetLayerBar()).contains(frame.GetDrawingBar()));
    }
    // The frame has withdrawn itself from the manager during its destruction, even though it was
    // not the application's own frame.
    EXPECT_EQ(m_app->GetCommandManager()->GetMainFrame(), nullptr);
}
