/*
 * Sends key presses and mouse clicks to a command manager and checks what they do in each state:
 * Enter moves on or finishes, Backspace takes back the last input, Esc drops one thing at a time,
 * page keys zoom, and arrows pan the view or nudge through a tracker. The first fixture builds the
 * document, view, fake sites and manager; the second adds range picks made by clicking. Results
 * are read from the command's parameters, the selection, the view's world space and what the fakes
 * recorded. One pixel is one world unit, which keeps click positions easy to follow.
 */
#include "CommandTestUtil.h"

#include "CannedDialogService.h"
#include "Cp932.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "FeatureTrackerBase.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "Line2dFeature.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "SelectionManager.h"
#include "Text2dFeature.h"

using namespace commandtest;

namespace {

// The values are the Windows virtual-key codes, in which OnKeyDown takes its key.
enum : UINT {
    KeyBack = 8,
    KeyEnter = 13,
    KeyEsc = 27,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
};

// A tracker that only counts its nudges.
class CountingTracker : public FeatureTrackerBase {
public:
    CountingTracker()
        : FeatureTrackerBase(nullptr, -1) { }
    // Records the key with its repeat count and moves nothing, so a press repeated three times is
    // one entry with the count 3.
    int Move(Draw2dView*, UINT key, UINT count) override
    {
        moves.emplace_back(key, count);
        return 1;
    }
    int GetHandlePoint(const Draw2dView*, int, gp_Pnt2d&) const override { return 0; }
    int GetHandleTrackMode(int, int) const override { return 0; }
    std::vector<std::pair<UINT, UINT>> moves;
};

// Lets a test state that a tracker is present or a drag is going on, without producing either by
// mouse input. Both overrides just return the fields below.
class TrackerManager : public CommandManager {
public:
    FeatureTrackerBase* GetActiveTracker() const override { return tracker; }
    int IsTracking() const override { return dragging; }
    // Not owned. A test that points it at a local tracker must set it back to null before that
    // tracker is destroyed, since the fixture's manager lives longer.
    FeatureTrackerBase* tracker = nullptr;
    // Changed by tests only; cancelling a drag does not reset it.
    int dragging = 0;
};

// Returns the item by value, so that a test can set further options on it before it is added.
template <class Item>
Item Clearable(int id)
{
    Item item;
    item.SetId(id);
    item.SetClearable(1);
    return item;
}

class CommandKeysTest : public ::testing::Test {
protected:
    // The manager is linked to all the fakes before any command starts. The frame is built first,
    // from a pointer that is still null, and that pointer is filled in once the manager exists.
    CommandKeysTest()
        : frame(frameManager)
    {
        AddTestRows();
        Scripts().clear();
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        documentSite.document = &doc;
        manager = std::make_unique<TrackerManager>();
        frameManager = manager.get();
        manager->SetCommandBarSink(&bar);
        manager->SetFrameSite(&frame);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(doc.GetPaperFeature());
        view->SetActiveDrawingFeature(doc.GetPaperFeature());
        // The pixel size equals the world size set next, so the scale is one to one and the view's
        // centre is (200, 150).
        EXPECT_EQ(view->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        drawView.view = view.get();
        tab.drawView = &drawView;
    }
    ~CommandKeysTest() override
    {
        // The manager goes first, while the sites, the view and the scripts are still there.
        manager.reset();
        Scripts().clear();
    }

    // Adds the line to the fixture's layer in the active drawing and returns the id by which the
    // tests refer to it.
    int AddLine(double x1, double y1, double x2, double y2)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        line.SetLayerID(layer);
        return doc.AddFeature(&line, doc.GetActiveDrawingFeature(), 0);
    }
    // Replaces the setup of KindA each time, so a test may start several commands in turn. Nothing
    // is remembered between them, which lets each one begin with empty parameters.
    void Start(std::function<void(CommandBase&)> setUp)
    {
        Scripts()[KindA].setUp = std::move(setUp);
        Scripts()[KindA].remember = 0;
        ASSERT_EQ(manager->StartCommand(KindA), 1);
    }
    // OnKeyDown returns 1 here even for a key that has no effect, so the result tells nothing
    // about what happened. Each test has to check the effect itself.
    void Key(UINT key, UINT count = 1) { EXPECT_EQ(manager->OnKeyDown(key, count, 0), 1); }
    CommandBase* Top() const { return manager->GetRunningCommand(); }
    void World(gp_Pnt2d& min, gp_Pnt2d& max) const { view->GetWorldSpace(min, max); }

    // Destruction runs from the last member to the first, so the document outlives the view and
    // the manager that use it.
    TestDocument doc;
    long layer = -1;
    FakeDocument documentSite;
    FakeBar bar;
    // Has to come before frame, whose constructor takes it.
    CommandManager* frameManager = nullptr;
    FakeFrame frame;
    FakeTabView tab;
    FakeDrawView drawView;
    FakeWindow window;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<TrackerManager> manager;
};

// --- Enter -----------------------------------------------------------------------------------

TEST_F(CommandKeysTest, EnterOnAPlainPointMovesOnAndStopsAtTheLast)
{
    // Neither point is given a value: Enter goes from index 0 to 1 past an empty parameter. On the
    // last one it stays at 1, and the command is not ended.
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<PointParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<PointParameterItem>(2)));
    });
    ASSERT_EQ(Top()->GetCurrentParameter(), 0);
    Key(KeyEnter);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    Key(KeyEnter);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    EXPECT_EQ(manager->HasRunningCommand(), 1);
}

// Two levels are open, so two presses are needed: the first closes the sequence and leaves the
// list open for another, the second finishes the list.
TEST_F(CommandKeysTest, EnterClosesTheSequenceThenFinishesTheList)
{
    const int line = AddLine(0, 0, 10, 0);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<FeatureSequenceListParameterItem>(1))); });
    ASSERT_EQ(manager->AddFeatureToSequenceList(0, line, gp_Pnt2d(5, 0), 0), 1);
    const auto* list = static_cast<const FeatureSequenceListParameterItem*>(Top()->GetParameterItem(0));
    Key(KeyEnter);
    EXPECT_EQ(list->IsLastSequenceFinished(), 1);
    EXPECT_EQ(list->IsFinished(), 0);
    Key(KeyEnter);
    EXPECT_EQ(list->IsFinished(), 1);
}

TEST_F(CommandKeysTest, EnterWithoutACommandDoesNothing)
{
    EXPECT_EQ(manager->CompleteInput(), 0);
    EXPECT_EQ(manager->CompleteRangePick(), 0);
}

// --- Backspace -------------------------------------------------------------------------------

TEST_F(CommandKeysTest, BackspaceTakesBackThePointOfAPointList)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<PointArrayParameterItem>(1))); });
    ASSERT_EQ(manager->AddPointToPointList(0, gp_Pnt2d(1, 1), 0, 0, 0), 1);
    ASSERT_EQ(manager->AddPointToPointList(0, gp_Pnt2d(2, 2), 0, 0, 0), 1);
    Key(KeyBack);
    const auto* points = static_cast<const PointArrayParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(points->GetPointCount(), 1);
}

TEST_F(CommandKeysTest, BackspaceTakesBackTheFeatureOfASequence)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(10, 0, 10, 10);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<FeatureSequenceParameterItem>(1))); });
    ASSERT_EQ(manager->AddFeatureToSequence(0, a, gp_Pnt2d(5, 0), 0), 1);
    ASSERT_EQ(manager->AddFeatureToSequence(0, b, gp_Pnt2d(10, 5), 0), 1);
    Key(KeyBack);
    const auto* sequence = static_cast<const FeatureSequenceParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(sequence->GetFeatureCount(), 1);
}

// The list holds a closed sequence with a, then an open one with b and c. The presses remove c,
// then b together with its sequence, and the third changes nothing, because only a closed sequence
// is left.
TEST_F(CommandKeysTest, BackspaceOnASequenceListTakesFromTheOpenSequenceOnly)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(10, 0, 10, 10);
    const int c = AddLine(20, 0, 30, 0);
    Start([](CommandBase& command) { command.AddParameter(OneItem(Clearable<FeatureSequenceListParameterItem>(1))); });
    ASSERT_EQ(manager->AddFeatureToSequenceList(0, a, gp_Pnt2d(5, 0), 0), 1);
    // Closes the first sequence, so that the next feature begins a second one.
    ASSERT_EQ(manager->FinishInput(), 1);
    ASSERT_EQ(manager->AddFeatureToSequenceList(0, b, gp_Pnt2d(10, 5), 0), 1);
    ASSERT_EQ(manager->AddFeatureToSequenceList(0, c, gp_Pnt2d(25, 0), 0), 1);
    // Fetches the item anew for each check instead of keeping a pointer across the key presses.
    const auto list = [this] { return static_cast<const FeatureSequenceListParameterItem*>(Top()->GetParameterItem(0)); };
    ASSERT_EQ(list()->GetSequenceCount(), 2);

    Key(KeyBack);
    EXPECT_EQ(list()->GetSequenceCount(), 2);
    EXPECT_EQ(list()->GetLastSequenceCount(), 1);
    // Taking a feature back also removes it from the selection.
    EXPECT_EQ(doc.GetSelectionManager()->IsFeatureSelected(c), 0);
    Key(KeyBack); // the open sequence goes with its last feature
    EXPECT_EQ(list()->GetSequenceCount(), 1);
    EXPECT_EQ(list()->IsLastSequenceFinished(), 1);
    Key(KeyBack); // a closed sequence stays
    EXPECT_EQ(list()->GetSequenceCount(), 1);
    // The count alone would not show a changed sequence, so its content is checked as well.
    CDWordArray ids;
    list()->GetFeatureIds(0, ids);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(static_cast<int>(ids[0]), a);
}

// --- Esc -------------------------------------------------------------------------------------

TEST_F(CommandKeysTest, EscEndsAViewOperationFirst)
{
    // Any mode other than 0 would do as a start, as 0 is what the manager reports once the
    // operation has ended. The bar is not activated, so this press was used up by the view
    // operation.
    manager->BeginViewOperation(2);
    Key(KeyEsc);
    EXPECT_EQ(manager->GetViewCommand().GetMode(), 0);
    EXPECT_EQ(frame.commandBarActivations, 0);
}

// One press does one thing: the first empties the selection, and only the next, with nothing left
// to drop, activates the command bar.
TEST_F(CommandKeysTest, EscWithoutACommandUnselectsTheSelection)
{
    const int line = AddLine(0, 0, 10, 0);
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeature(line, 1), 1);
    Key(KeyEsc);
    EXPECT_EQ(doc.GetSelectionManager()->IsSelectionEmpty(), 1);
    EXPECT_EQ(frame.commandBarActivations, 0);
    Key(KeyEsc); // nothing selected now
    EXPECT_EQ(frame.commandBarActivations, 1);
}

TEST_F(CommandKeysTest, EscCancelsADragBeforeTheSelection)
{
    const int line = AddLine(0, 0, 10, 0);
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeature(line, 1), 1);
    CountingTracker tracker;
    manager->tracker = &tracker;
    manager->dragging = 1;
    // Cancelling the drag shows itself as a repaint, so the count before the key is kept for
    // comparison.
    const int invalidations = window.invalidations;
    Key(KeyEsc);
    EXPECT_GT(window.invalidations, invalidations);
    // The selection survives, because the drag alone used up this press.
    EXPECT_EQ(doc.GetSelectionManager()->IsSelectionEmpty(), 0);
    EXPECT_EQ(frame.commandBarActivations, 0);
    // Arrows pan while it drags.
    Key(KeyLeft);
    // The dragging field is still 1 after Esc, so the arrow meets a drag in progress and the
    // tracker is not asked to move.
    EXPECT_TRUE(tracker.moves.empty());
    // The tracker is a local and is destroyed before the manager.
    manager->tracker = nullptr;
}

// With a command running, the selection is left alone, as is the command; the press goes straight
// to the bar.
TEST_F(CommandKeysTest, EscDuringACommandOnlyActivatesTheCommandBar)
{
    const int line = AddLine(0, 0, 10, 0);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<PointParameterItem>(1))); });
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeature(line, 1), 1);
    Key(KeyEsc);
    EXPECT_EQ(frame.commandBarActivations, 1);
    EXPECT_EQ(manager->HasRunningCommand(), 1);
    EXPECT_EQ(doc.GetSelectionManager()->IsSelectionEmpty(), 0);
}

// --- View keys -------------------------------------------------------------------------------

TEST_F(CommandKeysTest, PageKeysZoomAboutTheViewCentre)
{
    // Zooming must keep the centre of the 400 by 300 world, (200, 150), in place. Page up shows
    // less than the full width of 400, page down then shows more than page up did.
    gp_Pnt2d min, max;
    Key(KeyPageUp);
    World(min, max);
    EXPECT_NEAR((min.X() + max.X()) / 2, 200, 1e-6);
    EXPECT_NEAR((min.Y() + max.Y()) / 2, 150, 1e-6);
    const double zoomedIn = max.X() - min.X();
    EXPECT_LT(zoomedIn, 400);
    Key(KeyPageDown);
    World(min, max);
    EXPECT_GT(max.X() - min.X(), zoomedIn);
    EXPECT_NEAR((min.X() + max.X()) / 2, 200, 1e-6);
}

TEST_F(CommandKeysTest, ArrowsPanThirtyPixelsAlsoDuringACommand)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<PointParameterItem>(1))); });
    // The key and the shift handed to MoveView for comparison: left is +30 in x, up is -30 in y.
    const struct {
        UINT key;
        int dx, dy; // the pixels the view moves by
    } cases[] = {{KeyLeft, 30, 0}, {KeyUp, 0, -30}, {KeyRight, -30, 0}, {KeyDown, 0, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A second view of equal size takes over the current world space and is moved by the
        // expected pixels. It is built anew in each round, as the pans add up and each starts
        // where the last one ended.
        Draw2dView expected(&window);
        expected.SetDrawDocument(&doc);
        ASSERT_EQ(expected.GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        gp_Pnt2d min, max;
        World(min, max);
        expected.SetWorldSpace(min, max);
        expected.MoveView(c.dx, c.dy);
        Key(c.key);
        gp_Pnt2d emin, emax, amin, amax;
        expected.GetWorldSpace(emin, emax);
        World(amin, amax);
        EXPECT_NEAR(amin.X(), emin.X(), 1e-9);
        EXPECT_NEAR(amin.Y(), emin.Y(), 1e-9);
        // Without this the comparison would also pass if neither view had moved.
        EXPECT_GT(std::abs(amin.X() - min.X()) + std::abs(amin.Y() - min.Y()), 1e-6);
    }
    EXPECT_EQ(manager->HasRunningCommand(), 1);
}

// With a tracker present and no drag going on, the arrow goes to the tracker, and the view stays
// where it was. The repeat count of 3 arrives in a single call.
TEST_F(CommandKeysTest, ArrowsNudgeThroughAnIdleTracker)
{
    CountingTracker tracker;
    manager->tracker = &tracker;
    gp_Pnt2d min, max;
    World(min, max);
    Key(KeyRight, 3);
    ASSERT_EQ(tracker.moves.size(), 1u);
    EXPECT_EQ(tracker.moves[0].first, static_cast<UINT>(KeyRight));
    EXPECT_EQ(tracker.moves[0].second, 3u);
    gp_Pnt2d amin, amax;
    World(amin, amax);
    EXPECT_NEAR(amin.X(), min.X(), 1e-12);
    manager->tracker = nullptr;
}

TEST_F(CommandKeysTest, OtherKeysDoNothing)
{
    gp_Pnt2d min, max;
    World(min, max);
    // A code outside the list above: no pan, no zoom and no activation of the bar.
    Key(65);
    gp_Pnt2d amin, amax;
    World(amin, amax);
    EXPECT_NEAR(amin.X(), min.X(), 1e-12);
    EXPECT_EQ(frame.commandBarActivations, 0);
}

// --- Double click ----------------------------------------------------------------------------

TEST_F(CommandKeysTest, DoubleClickFinishesAPointList)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<PointArrayParameterItem>(1))); });
    ASSERT_EQ(manager->AddPointToPointList(0, gp_Pnt2d(1, 1), 0, 0, 0), 1);
    // The position plays no part in the checks: what counts is that the list is finished with the
    // point it had.
    manager->OnLButtonDblClk(0, CPoint(50, 50));
    const auto* points = static_cast<const PointArrayParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(points->IsFinished(), 1);
}

TEST_F(CommandKeysTest, DoubleClickOnATextSelectsItAndPostsTextEditing)
{
    Text2dFeature text;
    text.SetText(CStringFromUtf8("AB"));
    text.SetPoint(gp_Pnt2d(100, 100));
    text.SetTextHeight(20);
    text.SetLayerID(layer);
    const int id = doc.AddFeature(&text, doc.GetActiveDrawingFeature(), 0);
    ASSERT_NE(id, -1);
    CPoint client;
    // The click position is derived from the text's own point, so it hits the text whatever the
    // view's scale and axis direction.
    view->ConvertPointWorldToClient(gp_Pnt2d(100, 100), client);
    for (int twice = 0; twice < 2; ++twice) { // the second does not toggle it off
        manager->OnLButtonDblClk(0, client);
        EXPECT_EQ(doc.GetSelectionManager()->IsFeatureSelected(id), 1);
    }
    // Each double click posts its own command, hence two entries. The fake frame only records
    // them, so no text editing starts here.
    EXPECT_EQ(frame.posted, (std::vector<UINT>{33783, 33783}));
}

// The click lands on the middle of the line, at (200, 100), so this is a hit on a feature that is
// not a text, not a click into empty space.
TEST_F(CommandKeysTest, DoubleClickOnAnotherFeatureDoesNothing)
{
    const int line = AddLine(0, 100, 400, 100);
    CPoint client;
    view->ConvertPointWorldToClient(gp_Pnt2d(200, 100), client);
    manager->OnLButtonDblClk(0, client);
    EXPECT_EQ(doc.GetSelectionManager()->IsFeatureSelected(line), 0);
    EXPECT_TRUE(frame.posted.empty());
}

} // namespace

// --- Range picks -----------------------------------------------------------------------------

namespace {

// Adds the mouse side to the fixture: a command with a group parameter, and clicks given in world
// coordinates.
class CommandRangeKeysTest : public CommandKeysTest {
protected:
    // Allowing just one shape decides which kind of range pick a click begins. The point after the
    // group gives the command a parameter to move on to, so completing the group does not leave it
    // at its last one.
    void StartGroup(DWORD shapes)
    {
        Start([shapes](CommandBase& c) {
            auto group = Clearable<FeatureGroupParameterItem>(1);
            group.SetAllowedShapeModes(shapes);
            c.AddParameter(OneItem(group));
            c.AddParameter(OneItem(Clearable<PointParameterItem>(2)));
        });
    }
    // Presses and releases at the same position, so that it is a click and not a drag.
    void Click(double x, double y)
    {
        CPoint client;
        view->ConvertPointWorldToClient(gp_Pnt2d(x, y), client);
        manager->OnLButtonDown(1, client);
        manager->OnLButtonUp(0, client);
    }
    const FeatureGroupParameterItem* Group() const
    {
        return static_cast<const FeatureGroupParameterItem*>(Top()->GetParameterItem(0));
    }
    // A triangle around the line from (150, 150) to (160, 150).
    void Triangle()
    {
        Click(100, 100);
        Click(250, 100);
        Click(150, 250);
    }
};

TEST_F(CommandRangeKeysTest, EnterCompletesAPolygonPick)
{
    // At y = 150 the triangle reaches from about x = 117 to x = 217, so the line from 150 to 160
    // lies inside. The second line, at y = 20, is outside and must not be taken.
    const int inside = AddLine(150, 150, 160, 150);
    AddLine(350, 20, 390, 20);
    StartGroup(FeatureSelectShapePolygon);
    Triangle();
    ASSERT_EQ(manager->IsRangePickActive(), 1);
    ASSERT_EQ(manager->GetRangePoints().Length(), 3);
    Key(KeyEnter);
    EXPECT_EQ(manager->IsRangePickActive(), 0);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Group()->GetFeatureCount(), 1);
    EXPECT_EQ(Group()->Contains(inside), 1);
}

TEST_F(CommandRangeKeysTest, ADoubleClickCompletesAPolygonPick)
{
    const int inside = AddLine(150, 150, 160, 150);
    StartGroup(FeatureSelectShapePolygon);
    Triangle();
    CPoint client;
    // The same place as the last corner, as in a real double click, where the first click has
    // already set that corner.
    view->ConvertPointWorldToClient(gp_Pnt2d(150, 250), client);
    manager->OnLButtonDblClk(1, client);
    EXPECT_EQ(manager->IsRangePickActive(), 0);
    EXPECT_EQ(Group()->Contains(inside), 1);
}

// Both shapes need a second point, so Enter neither completes nor drops the pick: the one point
// stays and the input remains at index 0.
TEST_F(CommandRangeKeysTest, EnterLeavesARectangleOrLinePickOfOnePoint)
{
    for (DWORD shape : {DWORD(FeatureSelectShapeRectangle), DWORD(FeatureSelectShapeLine)}) {
        SCOPED_TRACE(shape);
        StartGroup(shape);
        Click(10, 10);
        ASSERT_EQ(manager->IsRangePickActive(), 1);
        Key(KeyEnter);
        EXPECT_EQ(manager->IsRangePickActive(), 1);
        EXPECT_EQ(manager->GetRangePoints().Length(), 1);
        EXPECT_EQ(Top()->GetCurrentParameter(), 0);
        // Ends the command together with its open pick, so the next shape starts from nothing.
        manager->CancelAllCommands();
    }
}

// The points go from two to one, then the pick ends with the last. The command is still running
// and can begin a new pick.
TEST_F(CommandRangeKeysTest, BackspaceTakesBackRangePointsAndEndsThePickWithTheLast)
{
    StartGroup(FeatureSelectShapePolygon);
    Click(10, 10);
    Click(50, 10);
    Key(KeyBack);
    EXPECT_EQ(manager->IsRangePickActive(), 1);
    EXPECT_EQ(manager->GetRangePoints().Length(), 1);
    Key(KeyBack);
    EXPECT_EQ(manager->IsRangePickActive(), 0);
    EXPECT_EQ(manager->HasRunningCommand(), 1);
}

// The pick comes before the command bar: this press drops the points, keeps the command and does
// not activate the bar.
TEST_F(CommandRangeKeysTest, EscDropsTheRangePickOnly)
{
    StartGroup(FeatureSelectShapePolygon);
    Click(10, 10);
    Key(KeyEsc);
    EXPECT_EQ(manager->IsRangePickActive(), 0);
    EXPECT_EQ(manager->HasRunningCommand(), 1);
    EXPECT_EQ(frame.commandBarActivations, 0);
}

// Range points belong to the document they were clicked in, so the switch must leave neither an
// active pick nor stored points.
TEST_F(CommandRangeKeysTest, ADocumentSwitchDropsTheRangePoints)
{
    StartGroup(FeatureSelectShapePolygon);
    Click(10, 10);
    TestDocument other;
    FakeDocument otherSite;
    otherSite.document = &other;
    manager->SetDocumentSite(&otherSite);
    EXPECT_EQ(manager->IsRangePickActive(), 0);
    EXPECT_EQ(manager->GetRangePoints().Length(), 0);
    ASSERT_EQ(frame.notices.empty(), false);
    EXPECT_EQ(frame.notices.back(), &other);
    // The other document and its site are locals, so the manager lets go of them before they are
    // destroyed.
    manager->SetDocumentSite(nullptr);
}

} // namespace
