// The drawing view window: its sliced render and the input monitor's breaks, painting, input
// passed to the command manager, view commands, the coordinates pane and the first zoom.
#include "DrawViewTestUtil.h"

#include "CommandRouter.h"
#include "CPaperView.h"
#include "InputMonitor.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace {

// Drives the drawing view by sending Qt events straight to a widget and then asking the view, its
// engine and the recording manager what came of them. Most tests add features first, open the
// window, and finish or pause a render before the input under test, because breaks, painting and
// feedback depend on the render state at that moment. The manager's counters and call lists run on
// through a test, so a check takes a baseline or clears the list first.
class DrawingViewTest : public TabViewFixture {
public:
    CKV2View* PaperView() const { return tabView->GetDrawView(0); }
    Draw2dView* Engine() const { return PaperView()->GetDraw2dView(); }
    /// A render of the paper view begins (as the driver's first slice would).
    void BeginRender()
    {
        // Both calls have to come before the input of a case: DrawBreakProc answers only for what
        // arrived after this point.
        Engine()->UpdateView(0, 0);
        PaperView()->GetDC();
    }
    void AddLines(const DrawingFeatureBase* drawing, int count)
    {
        for (int i = 0; i < count; ++i)
            AddLine(drawing, 10.0 + (i % 300), 10.0 + i % 200, 20.0 + (i % 300), 30.0 + i % 200);
    }
    static void Key(QWidget* target, int key)
    {
        // sendEvent returns after the event has been handled, so the caller can check the result
        // at once, and the target needs neither focus nor visibility.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    static void Wheel(QWidget* target, int delta, QPoint pos = QPoint(5, 5))
    {
        // The vertical angle delta carries the turn, 120 being one notch of a common wheel; the
        // pixel delta stays empty.
        QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
    static void Move(QWidget* target, QPoint pos)
    {
        // No button is held, so a view sees plain pointer movement and not a drag.
        QMouseEvent event(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    double Scale() const { return Engine()->GetGraphicManager().GetScale(); }

    // Has no parent and is never shown; it stands for a window outside the tab view, so input sent
    // to it proves that noting input is not tied to the drawing view.
    QWidget other;
};

// The procedure returns 1 to let the render go on and 0 to break it. Wheel turns, paging keys and
// arrows break; Home, End and letters do not.
TEST_F(DrawingViewTest, TheBreakProcedureAnswersTheInputSinceTheRenderBegan)
{
    OpenWindow();
    struct Case {
        const char* name;
        std::function<void(DrawingViewTest&)> input;
        int goOn;
    };
    // The letter followed by Page Down expects 1 although Page Down alone expects 0: the earlier
    // key press keeps the later one from breaking the render.
    const std::vector<Case> cases = {
        {"nothing", [](DrawingViewTest&) {}, 1},
        {"wheel in another window", [](DrawingViewTest& t) { Wheel(&t.other, 120); }, 0},
        {"Page Down", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_PageDown); }, 0},
        {"Page Up", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_PageUp); }, 0},
        {"an arrow", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_Left); }, 0},
        {"Home", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_Home); }, 1},
        {"End", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_End); }, 1},
        {"a letter", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_A); }, 1},
        {"a letter, then Page Down", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_A); Key(&t.other, Qt::Key_PageDown); }, 1},
        {"a move without the grab", [](DrawingViewTest& t) { Move(t.PaperView(), QPoint(20, 20)); }, 1},
        {"a move while the view holds the grab",
            [](DrawingViewTest& t) {
                // The grab is released before DrawBreakProc is asked, so the 0 has to come from
                // what was noted when the move arrived, not from the grab's state at the time of
                // the question.
                t.PaperView()->SetCapture();
                Move(t.PaperView(), QPoint(20, 20));
                t.PaperView()->ReleaseCapture();
            },
            0},
    };
    for (const Case& c : cases) {
        // A new render for each case forgets the input of the case before; otherwise one breaking
        // key would spoil the later cases that expect 1.
        BeginRender();
        c.input(*this);
        EXPECT_EQ(CKV2View::DrawBreakProc(Engine()), c.goOn) << c.name;
    }

    // Input from before the render began never breaks it.
    Wheel(&other, 120);
    Key(&other, Qt::Key_PageDown);
    BeginRender();
    EXPECT_EQ(CKV2View::DrawBreakProc(Engine()), 1);
}

// Input arrives between two slices of one render. A breaking input must end the second slice as
// broken and leave the view dirty, while Home must let the same render finish.
TEST_F(DrawingViewTest, ABrokenRenderBeginsAgainFromTheNewState)
{
    // The render has to be long enough for a first slice to stop part way; with little to draw it
    // could finish before any input is sent.
    AddLines(paper, 3000);
    OpenWindow();
    ASSERT_TRUE(RenderToEnd(PaperView()));

    struct Case {
        const char* name;
        std::function<void(DrawingViewTest&)> input;
        int second;
    };
    const std::vector<Case> cases = {
        {"wheel", [](DrawingViewTest& t) { Wheel(&t.other, -120); }, Draw2dView::RenderBroken},
        {"Page Down", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_PageDown); }, Draw2dView::RenderBroken},
        {"Home", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_Home); }, Draw2dView::RenderDone},
    };
    for (const Case& c : cases) {
        // Each case ends with a clean view, so it is made dirty again to give the next slice
        // something to render.
        Engine()->UpdateView(1, 0);
        const int overlays = manager.overlays;
        // A budget of 0.0 pauses the render after its first piece of work, which gives the input a
        // moment in the middle of it. The later 10000.0 is large enough to reach an end in one
        // call.
        ASSERT_EQ(Engine()->RenderSlice(0.0), Draw2dView::RenderPaused) << c.name;
        c.input(*this);
        EXPECT_EQ(Engine()->RenderSlice(10000.0), c.second) << c.name;
        if (c.second == Draw2dView::RenderBroken) {
            // No feedback over a broken picture.
            PaperView()->repaint();
            // The baseline was taken before the first slice, so an equal count shows that neither
            // the slices nor this repaint drew feedback.
            EXPECT_EQ(manager.overlays, overlays) << c.name;
            EXPECT_TRUE(Engine()->IsDirty()) << c.name;
            // The next render counts only what comes after it began.
            EXPECT_EQ(Engine()->RenderSlice(10000.0), Draw2dView::RenderDone) << c.name;
        }
        EXPECT_FALSE(Engine()->IsDirty()) << c.name;
        PaperView()->repaint();
        // With a baseline of n, the repaint over the broken picture leaves n and this one over the
        // complete picture gives n + 1. The Home case reaches n + 1 with this repaint alone.
        EXPECT_EQ(manager.overlays, overlays + 1) << c.name;
    }
}

TEST_F(DrawingViewTest, APaintCopiesTheFrontBufferAndNeverRenders)
{
    AddLines(paper, 500);
    OpenWindow();
    ASSERT_TRUE(RenderToEnd(PaperView()));
    // The attribute tells Qt that the paint covers every pixel itself, so Qt does not erase the
    // background before the front buffer is copied.
    EXPECT_TRUE(PaperView()->testAttribute(Qt::WA_OpaquePaintEvent));
    const int overlays = manager.overlays;
    EXPECT_GT(overlays, 0);

    // Nothing dirty: the complete picture and the feedback over it.
    PaperView()->Invalidate();
    PaperView()->repaint();
    EXPECT_EQ(manager.overlays, overlays + 1);
    // A changed part of the front buffer is only shown.
    PaperView()->repaint(QRect(0, 0, 10, 10));
    // Repainting a 10 by 10 corner leaves the count alone; the feedback belongs to a paint of the
    // whole view.
    EXPECT_EQ(manager.overlays, overlays + 1);

    // A dirty view is not rendered by a paint: the driver's slices do it.
    Engine()->UpdateView(1, 0);
    PaperView()->repaint();
    EXPECT_TRUE(Engine()->IsDirty());
    EXPECT_EQ(manager.overlays, overlays + 1);
    ASSERT_TRUE(RenderToEnd(PaperView()));
    // The dirty repaint added nothing, so the second step comes from the completed render, which
    // brings its own paint with feedback.
    EXPECT_EQ(manager.overlays, overlays + 2);
}

// This asks more broadly than the break procedure: a move without the grab and a click count here
// too, while a letter still does not.
TEST_F(DrawingViewTest, TheDragPreviewAsksForAnyMouseEventOrABreakKey)
{
    OpenWindow();
    struct Case {
        const char* name;
        std::function<void(DrawingViewTest&)> input;
        int noted;
    };
    const std::vector<Case> cases = {
        {"nothing", [](DrawingViewTest&) {}, 0},
        {"a move", [](DrawingViewTest& t) { Move(&t.other, QPoint(3, 3)); }, 1},
        {"a click", [](DrawingViewTest& t) { QTest::mouseClick(&t.other, Qt::LeftButton); }, 1},
        {"a wheel turn", [](DrawingViewTest& t) { Wheel(&t.other, 120); }, 1},
        {"Page Up", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_PageUp); }, 1},
        {"a letter", [](DrawingViewTest& t) { Key(&t.other, Qt::Key_A); }, 0},
    };
    for (const Case& c : cases) {
        // Starting to note also clears what was noted before; the letter case expects 0 right
        // after Page Up gave 1.
        PaperView()->BeginNoteDragBreakInput();
        c.input(*this);
        EXPECT_EQ(PaperView()->IsDragBreakInputNoted(), c.noted) << c.name;
    }
}

// Each wheel turn is compared with a direct zoom from the same starting extents. A delta of 0 is
// not ignored: it takes the zoom out branch like a negative one.
TEST_F(DrawingViewTest, TheWheelZoomsAboutThePointerUnlessAPopupIsOpen)
{
    OpenWindow();
    ASSERT_TRUE(RenderToEnd(PaperView()));
    const CPoint at(200, 150);
    struct Case {
        int delta;
        bool in;
    };
    for (const Case c : {Case{120, true}, Case{0, false}, Case{-120, false}}) {
        gp_Pnt2d min, max;
        // The extents are kept so that the direct zoom can start exactly where the wheel did;
        // without restoring them the two zooms would add up.
        Engine()->GetWorldSpace(min, max);
        const double before = Scale();
        Wheel(PaperView(), c.delta, QPoint(at.x, at.y));
        const double wheeled = Scale();
        gp_Pnt2d wmin, wmax;
        Engine()->GetWorldSpace(wmin, wmax);
        // The same as the view's own zoom by 0.2 about the point.
        Engine()->SetWorldSpace(min, max);
        if (c.in)
            Engine()->ZoomIn(at, 0.2);
        else
            Engine()->ZoomOut(at, 0.2);
        // The scales must match exactly, while the corners, compared below, may differ by 1e-9
        // through rounding.
        EXPECT_EQ(Scale(), wheeled) << c.delta;
        EXPECT_EQ(c.in, wheeled > before) << c.delta;
        gp_Pnt2d zmin, zmax;
        Engine()->GetWorldSpace(zmin, zmax);
        EXPECT_NEAR(zmin.Distance(wmin), 0.0, 1e-9) << c.delta;
        EXPECT_NEAR(zmax.Distance(wmax), 0.0, 1e-9) << c.delta;
    }

    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    menu.popup(QPoint(0, 0));
    // Without an open popup the unchanged scale below would prove nothing, so this stops the test
    // instead of letting it go on.
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    const double before = Scale();
    Wheel(PaperView(), 120, QPoint(at.x, at.y));
    EXPECT_EQ(Scale(), before);
    menu.close();
}

// Keys reach the manager as numeric codes and mouse events as button and modifier flags with the
// position in the view.
TEST_F(DrawingViewTest, KeysAndButtonsReachTheManager)
{
    OpenWindow();
    // The second number is the code the manager must receive; 0 means that the key must cause no
    // call at all.
    const std::vector<std::pair<int, int>> keys = {{Qt::Key_Backspace, 8}, {Qt::Key_Return, 13},
        {Qt::Key_Escape, 27}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_Left, 37},
        {Qt::Key_Up, 38}, {Qt::Key_Right, 39}, {Qt::Key_Down, 40}, {Qt::Key_Home, 0}, {Qt::Key_A, 0}};
    for (const auto& [key, code] : keys) {
        manager.calls.clear();
        QTest::keyClick(PaperView(), static_cast<Qt::Key>(key));
        EXPECT_EQ(manager.calls, code ? QStringList{QStringLiteral("Key(%1)").arg(code)} : QStringList()) << key;
    }

    // A right click on a view without the focus takes the focus first.
    QApplication::setActiveWindow(tabView.get());
    // The tab view owns this widget, which exists only to hold the focus, so that the right press
    // has a focus to take over.
    auto* focused = new QWidget(tabView.get());
    focused->setFocusPolicy(Qt::StrongFocus);
    focused->show();
    focused->setFocus();
    ASSERT_FALSE(PaperView()->hasFocus());
    manager.calls.clear();
    QTest::mousePress(PaperView(), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 40));
    EXPECT_TRUE(manager.focusedAtRButton);
    // The flags add the held button and modifiers in the Windows manner: right button 2 plus Shift
    // 4 gives 6.
    EXPECT_EQ(manager.calls, QStringList{"RDown(6,30,40)"});
    // The release is sent and its record cleared, so the list checked next holds only the left and
    // middle clicks.
    QTest::mouseRelease(PaperView(), Qt::RightButton, Qt::NoModifier, QPoint(30, 40));
    manager.calls.clear();
    QTest::mouseClick(PaperView(), Qt::LeftButton, Qt::ControlModifier, QPoint(7, 8));
    QTest::mouseClick(PaperView(), Qt::MiddleButton, Qt::NoModifier, QPoint(9, 10));
    // On the press, left button 1 plus Control 8 gives 9; on the release the button is already up,
    // so only 8 remains. The middle button alone is 16, then 0.
    EXPECT_EQ(manager.calls, QStringList({"LDown(9,7,8)", "LUp(8,7,8)", "MDown(16,9,10)", "MUp(0,9,10)"}));
}

TEST_F(DrawingViewTest, AMoveReachesTheManagerOnlyOverTheActiveDrawingViewOfTheActiveDocument)
{
    OpenWindow();
    Move(PaperView(), QPoint(12, 13));
    // Filtering by name keeps other recorded calls from disturbing the comparison. The flags are 0
    // as no button or modifier is held.
    EXPECT_EQ(manager.calls.filter("Move"), QStringList{"Move(0,12,13)"});
    EXPECT_EQ(PaperView()->IsMouseTrackingArmed(), 1);

    // The part drawing's view is no active drawing view while the paper tab is active.
    manager.calls.clear();
    // This view belongs to the active document and gets the same event, so only its inactive tab
    // can account for the missing call.
    Move(tabView->GetDrawView(1), QPoint(12, 13));
    EXPECT_TRUE(manager.calls.filter("Move").isEmpty());

    // Another document is the active one.
    CKV2Doc another;
    ASSERT_TRUE(another.OnNewDocument());
    manager.SetActiveDocument(&another);
    Move(PaperView(), QPoint(12, 13));
    EXPECT_TRUE(manager.calls.filter("Move").isEmpty());
    // No active document stops moves as well. This also takes the local document's pointer out of
    // the manager before that document is destroyed at the end of the test.
    manager.SetActiveDocument(nullptr);
    Move(PaperView(), QPoint(12, 13));
    EXPECT_TRUE(manager.calls.filter("Move").isEmpty());
}

TEST_F(DrawingViewTest, LeavingTheViewRestoresThePicture)
{
    OpenWindow();
    ASSERT_TRUE(RenderToEnd(PaperView()));
    // copy() makes a separate image, so drawing into the front buffer later cannot change the
    // reference.
    const QImage clean = PaperView()->GetFrontBuffer().copy();
    ASSERT_EQ(Engine()->DrawLineMarquee(CPoint(10, 10), CPoint(300, 200)), 1);
    // The marquee must have changed the buffer, or the equality after the leave event would hold
    // without any restoring.
    ASSERT_NE(PaperView()->GetFrontBuffer(), clean);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(PaperView(), &leave);
    EXPECT_EQ(PaperView()->GetFrontBuffer(), clean);
    EXPECT_EQ(PaperView()->IsMouseTrackingArmed(), 0);
}

// Commands go in through the tab view, which passes them to the drawing view shown; results are
// read from the engine's extents and scale and from the manager's view mode.
TEST_F(DrawingViewTest, ViewCommandsZoomAndToggleTheViewOperations)
{
    AddLine(paper, 100, 100, 120, 110);
    OpenWindow();
    const auto world = [this] {
        gp_Pnt2d min, max;
        Engine()->GetWorldSpace(min, max);
        return std::vector<double>{min.X(), min.Y(), max.X(), max.Y()};
    };
    const std::vector<double> layout = world();
    tabView->OnViewCommand(34030);
    const double in = Scale();
    tabView->OnViewCommand(34031);
    // The second command leaves 0.8 of the scale the first one reached, a zoom out by 0.2.
    EXPECT_NEAR(Scale() / in, 0.8, 1e-9);
    tabView->OnViewCommand(34025);
    const std::vector<double> all = world();
    EXPECT_NE(all, layout);
    // All features with 5 % around them: the line's box fills the window's narrower side.
    EXPECT_LT(all[2] - all[0], 60.0);
    tabView->OnViewCommand(34032);
    EXPECT_NE(world(), all);

    // A fresh CCmdUI each time keeps the check state of one command from leaking into the next
    // query.
    const auto check = [this](UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        tabView->OnUpdateViewCommand(ui);
        EXPECT_TRUE(ui.m_bEnabled) << id;
        return ui.m_nCheck;
    };
    struct Case {
        UINT id;
        int mode;
    };
    // The three commands are exclusive toggles. 34027 sets mode 2 and checks only itself; sent
    // again it returns the mode to 0, so the next case starts with none active.
    for (const Case c : {Case{34027, 2}, Case{34028, 1}, Case{34029, 9}}) {
        tabView->OnViewCommand(c.id);
        EXPECT_EQ(manager.GetViewCommand().GetMode(), c.mode) << c.id;
        EXPECT_EQ(check(34027), c.mode == 2 ? 1 : 0) << c.id;
        EXPECT_EQ(check(34028), c.mode == 1 ? 1 : 0) << c.id;
        EXPECT_EQ(check(34029), c.mode == 9 ? 1 : 0) << c.id;
        tabView->OnViewCommand(c.id);
        EXPECT_EQ(manager.GetViewCommand().GetMode(), 0) << c.id;
    }
    // This command is no toggle: it stays enabled but reports -1, neither checked nor unchecked.
    EXPECT_EQ(check(34025), -1);

    // A table tab routes no view command.
    tabView->ShowLayerTableTab();
    CCmdUI ui;
    ui.m_nID = 34025;
    tabView->OnUpdateViewCommand(ui);
    EXPECT_FALSE(ui.m_bEnabled);
}

// Covers the text format, the number of decimals chosen from the pixel size, and when the pane is
// written. A pixel of 0.0004 needs 4 decimals, 1e-9 is capped at 6, and 0 falls back to 3.
TEST_F(DrawingViewTest, TheCoordinatesPaneShowsTheActiveViewsCursorPoint)
{
    struct Format {
        double x, y;
        int decimals;
        const char* text;
    };
    // Rounded to the decimals, without trailing zeros or a negative zero.
    for (const Format f : {Format{10, 20.5, 3, "10, 20.5"}, Format{-0.25, 0.001, 3, "-0.25, 0.001"},
             Format{1234567.891, 0, 3, "1234567.891, 0"}, Format{1.0 / 3.0, 2, 3, "0.333, 2"},
             Format{300.1421801, 249.1587678, 3, "300.142, 249.159"}, Format{-0.0004, 0.9996, 3, "0, 1"},
             Format{1.0 / 3.0, -2.0 / 3.0, 6, "0.333333, -0.666667"}}) {
        // Signs and zeros are settled after rounding: -0.0004 with 3 decimals becomes "0" without
        // its minus, and 0.9996 becomes "1".
        EXPECT_EQ(std::string(CKV2View::FormatCoordinateText(f.x, f.y, f.decimals)), f.text) << f.x << " " << f.decimals;
    }
    // Thousandths at least; more once a pixel is smaller than that, up to millionths.
    for (const auto& [pixel, decimals] : {std::pair{0.4, 3}, std::pair{50.0, 3}, std::pair{0.001, 3}, std::pair{0.0004, 4},
             std::pair{2e-5, 5}, std::pair{1e-9, 6}, std::pair{0.0, 3}})
        EXPECT_EQ(CKV2View::CoordinateDecimals(pixel), decimals) << pixel;

    OpenWindow();
    // Tells a pane set to empty text from one left alone: the inactive view writes "", while an
    // unmoved cursor writes nothing and gives "(unchanged)".
    const auto update = [](const CKV2View* view) {
        CCmdUI ui;
        ui.m_nID = CKV2View::IdCoordinatePane;
        view->OnUpdateCoordinatePane(ui);
        EXPECT_TRUE(ui.m_bEnabled);
        return ui.m_bTextSet ? std::string(ui.m_strText) : std::string("(unchanged)");
    };
    CKV2View* active = PaperView();
    CKV2View* inactive = tabView->GetDrawView(1);
    manager.SetCursor(gp_Pnt2d(10, 20.5));
    EXPECT_EQ(update(active), "10, 20.5");
    EXPECT_EQ(update(inactive), "");
    // Within 1e-7 of the last point written, even after another view emptied the pane.
    manager.SetCursor(gp_Pnt2d(10 + 5e-8, 20.5));
    EXPECT_EQ(update(active), "(unchanged)");
    manager.SetCursor(gp_Pnt2d(11, 20.5));
    EXPECT_EQ(update(active), "11, 20.5");
}

// The opening extents are compared with those after an explicit zoom of the expected kind; if both
// are equal, the view had opened with that zoom.
TEST_F(DrawingViewTest, TheFirstZoomFitsTheLayoutOrTheFeatures)
{
    AddLine(part, 1000, 1000, 1100, 1050);
    OpenWindow();
    // The extents are read only after pending events have run, so that the opening zoom and any
    // resizing are done.
    ProcessEvents();
    const auto world = [](const CKV2View* view) {
        gp_Pnt2d min, max;
        view->GetDraw2dView()->GetWorldSpace(min, max);
        return std::vector<double>{min.X(), min.Y(), max.X(), max.Y()};
    };
    // The paper opens at its layout, the part drawing with features at all of them.
    const std::vector<double> paperWorld = world(PaperView());
    Engine()->ZoomLayout();
    EXPECT_EQ(world(PaperView()), paperWorld);
    CKV2View* partView = tabView->GetDrawView(1);
    const std::vector<double> partWorld = world(partView);
    EXPECT_LT(partWorld[0], 1000.0);
    EXPECT_GT(partWorld[2], 1100.0);
    // The left edge must lie between 900 and 1000: the line starting at 1000 is in view with a
    // margin, but not so far out that the view could be anything other than a close fit.
    EXPECT_GT(partWorld[0], 900.0);
    partView->GetDraw2dView()->ZoomAll();
    EXPECT_EQ(world(partView), partWorld);

    // A part drawing without features opens at its layout.
    const DrawingFeatureBase* empty = model->GetDrawingFeatureByID(model->AddPartDrawingFeature("B"));
    // The drawing was added after the window opened, so its tab is looked up by drawing instead of
    // by a fixed index.
    CKV2View* emptyView = tabView->GetDrawView(tabView->FindDrawingTab(empty));
    ASSERT_NE(emptyView, nullptr);
    ProcessEvents();
    const std::vector<double> emptyWorld = world(emptyView);
    emptyView->GetDraw2dView()->ZoomLayout();
    EXPECT_EQ(world(emptyView), emptyWorld);
}

TEST_F(DrawingViewTest, ARedrawNoticeDropsTheDisplayList)
{
    AddLine(paper, 10, 10, 50, 50);
    OpenWindow();
    ASSERT_TRUE(RenderToEnd(PaperView()));
    // The list must be filled first, or the count of 0 after the notice would show nothing.
    ASSERT_GT(Engine()->GetGraphicDataCount(), 0);
    UpdatedViewInfo notice;
    notice.m_document = model;
    tabView->OnDocumentNotice(nullptr, &notice);
    // Checked before any event runs: the notice itself empties the list and marks the view dirty,
    // and the following render fills it again.
    EXPECT_EQ(Engine()->GetGraphicDataCount(), 0);
    EXPECT_TRUE(Engine()->IsDirty());
    ASSERT_TRUE(RenderToEnd(PaperView()));
    EXPECT_GT(Engine()->GetGraphicDataCount(), 0);
}

// Rendering of hidden views is put off, not dropped, and showing the tab ends the delay.
TEST_F(DrawingViewTest, AHiddenViewRendersAfterTheShownOneAndAtOnceWhenShown)
{
    AddLines(paper, 50);
    AddLines(part, 50);
    OpenWindow();
    CKV2View* partView = tabView->GetDrawView(1);
    ASSERT_FALSE(partView->isVisible());
    ASSERT_TRUE(RenderToEnd(PaperView()));
    // The hidden view waits while the shown one renders.
    EXPECT_TRUE(partView->GetDraw2dView()->IsDirty());
    ASSERT_EQ(tabView->ShowDrawingTab(part), 1);
    ASSERT_TRUE(partView->isVisible());
    // Shown, it renders at the next turns of the event loop, without the wait.
    ProcessEvents();
    // One round of event processing must be enough here, whereas the same round leaves the view
    // dirty further down when it is hidden.
    EXPECT_FALSE(partView->GetDraw2dView()->IsDirty());
    EXPECT_GT(partView->GetDraw2dView()->GetGraphicDataCount(), 0);

    // Hidden again, it still renders once the wait is over.
    ASSERT_EQ(tabView->ShowPaperTab(), 1);
    partView->GetDraw2dView()->UpdateView(1, 0);
    ProcessEvents();
    EXPECT_TRUE(partView->GetDraw2dView()->IsDirty());
    // The round above was too short for the hidden view; RenderToEnd goes on long enough for the
    // delay to pass and the render to complete.
    EXPECT_TRUE(RenderToEnd(partView));
    EXPECT_GT(partView->GetDraw2dView()->GetGraphicDataCount(), 0);
}

// Closing a tab must also end its paused render, since a slice still queued would run on a view
// that is gone.
TEST_F(DrawingViewTest, ATabClosedMidRenderRunsNoSliceAfterwards)
{
    AddLines(part, 3000);
    OpenWindow();
    CKV2View* partView = tabView->GetDrawView(1);
    partView->GetDraw2dView()->UpdateView(1, 0);
    ASSERT_EQ(partView->GetDraw2dView()->RenderSlice(0.0), Draw2dView::RenderPaused);
    // Makes sure the tab is closed with a render really under way; a finished one would leave no
    // slice to go wrong.
    ASSERT_TRUE(partView->GetDraw2dView()->IsRenderInProgress());
    // The view's pointer is not used from here on, as its tab is removed; later checks go through
    // the tab view.
    tabView->RemoveDrawingTab(part);
    EXPECT_EQ(tabView->FindDrawingTab(part), -1);
    QElapsedTimer timer;
    timer.start();
    // Running the event loop for 100 ms gives a leftover slice or timer the chance to fire while
    // the test is still watching.
    while (timer.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(tabView->GetTabCount(), 2);
}

} // namespace
