// The view operations of the command manager: realtime zoom, two-point zoom and realtime pan.
#include "CommandTestUtil.h"

#include "Paper2dFeature.h"
#include "ViewCommand.h"

#include <memory>
#include <string>
#include <vector>

using namespace commandtest;

namespace {

// Notes what the steps ask of the view; the pan answers from a script.
class RecordingViewCommand : public ViewCommand {
public:
    using ViewCommand::ViewCommand;

    std::vector<std::string> calls;
    // Taken from the front, one for each MoveView call. A 0 plays a view that did not move, so {0,
    // 0, 1} refuses two moves and lets the third through.
    std::vector<int> moveAnswers; // 1 once used up

protected:
    int ZoomRealtime(Draw2dView&, int dx, int dy) override
    {
        calls.push_back("zoom " + Pair(dx, dy));
        return 1;
    }
    int ZoomWindow(Draw2dView&, const CPoint& p1, const CPoint& p2) override
    {
        calls.push_back("window " + Pair(p1.x, p1.y) + " " + Pair(p2.x, p2.y));
        return 1;
    }
    int MoveView(Draw2dView&, int dx, int dy) override
    {
        // Noted before the answer is picked, so a refused move appears in calls as well.
        calls.push_back("move " + Pair(dx, dy));
        if (moveAnswers.empty())
            return 1;
        const int answer = moveAnswers.front();
        moveAnswers.erase(moveAnswers.begin());
        return answer;
    }
    int DrawRectangleMarquee(Draw2dView&, const CPoint& p1, const CPoint& p2) const override
    {
        marquees.push_back(Pair(p1.x, p1.y) + " " + Pair(p2.x, p2.y));
        return 1;
    }

public:
    // Mutable because DrawRectangleMarquee is const and still has to note its corners. Kept apart
    // from calls, so a test can tell drawing the rectangle from zooming.
    mutable std::vector<std::string> marquees;

private:
    static std::string Pair(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }
};

class ViewCommandTest : public ::testing::Test {
protected:
    // The command under test sits on the same manager as the manager's own view command. Both find
    // the view through tab, drawView and view, so a test can cut that chain at any link.
    ViewCommandTest()
    {
        AddTestRows();
        Scripts().clear();
        documentSite.document = &doc;
        manager = std::make_unique<CommandManager>();
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        view = MakeView(window);
        reference = MakeView(referenceWindow);
        drawView.view = view.get();
        tab.drawView = &drawView;
        command = std::make_unique<RecordingViewCommand>(manager.get());
    }
    ~ViewCommandTest() override
    {
        // The command was given the manager's raw pointer, so it goes first. The explicit resets
        // also end both before the scripts are emptied; plain member destruction would come only
        // after this body.
        command.reset();
        manager.reset();
        Scripts().clear();
    }
    // Both views get the same document, device size and world space, so they start with equal
    // transforms. ExpectSameTransform relies on that: after equal steps any difference must come
    // from the command.
    std::unique_ptr<Draw2dView> MakeView(FakeWindow& on)
    {
        auto made = std::make_unique<Draw2dView>(&on);
        made->SetDrawDocument(&doc);
        made->SetDrawingFeature(doc.GetPaperFeature());
        made->SetActiveDrawingFeature(doc.GetPaperFeature());
        EXPECT_EQ(made->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        made->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        return made;
    }
    int Add(ViewCommand& to, double x, double y)
    {
        const double point[2] = {x, y};
        return to.AddPoint(point);
    }
    // The world point under a client point: equal for two views means equal transforms there.
    static gp_Pnt2d WorldAt(Draw2dView& of, int x, int y)
    {
        gp_Pnt2d world;
        of.ConvertPointClientToWorld(CPoint(x, y), world, 0);
        return world;
    }
    static void ExpectSameTransform(Draw2dView& a, Draw2dView& b)
    {
        // Two opposite corners show a differing shift or scale on either axis; a single point
        // could agree by chance, as the fixed point of a zoom does.
        for (const CPoint& p : {CPoint(0, 0), CPoint(400, 300)}) {
            EXPECT_TRUE(WorldAt(a, p.x, p.y).IsEqual(WorldAt(b, p.x, p.y), 1e-6))
                << WorldAt(a, p.x, p.y).X() << " " << WorldAt(b, p.x, p.y).X();
        }
    }

    Draw2dDocument doc;
    FakeDocument documentSite;
    FakeTabView tab;
    FakeDrawView drawView;
    FakeWindow window;
    FakeWindow referenceWindow;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<Draw2dView> reference;
    std::unique_ptr<CommandManager> manager;
    std::unique_ptr<RecordingViewCommand> command;
};

using Calls = std::vector<std::string>;

TEST_F(ViewCommandTest, RealtimeZoomMeasuresEachMoveFromThePreviousCursor)
{
    EXPECT_EQ(command->SetMode(1), 1);
    EXPECT_EQ(Add(*command, 100, 100), 0);
    EXPECT_TRUE(command->calls.empty());
    Add(*command, 100, 90);
    Add(*command, 100, 85);
    // The vertical step is previous minus current, so moving up is positive: 100 - 90 = 10, then
    // 90 - 85 = 5. Measured from the first press, the second would be 15.
    EXPECT_EQ(command->calls, Calls({"zoom (0,10)", "zoom (0,5)"}));
    // Each move replaces the stored point instead of adding one.
    EXPECT_EQ(command->GetPoints().Length(), 1);

    // The button goes up; the next press starts afresh where it is, without a jump.
    command->ClearPoints();
    command->calls.clear();
    Add(*command, 300, 250);
    EXPECT_TRUE(command->calls.empty());
    Add(*command, 302.9, 247.5);
    // The difference is cut to whole pixels, not the coordinates: 302.9 - 300 = 2.9 gives 2 and
    // 250 - 247.5 = 2.5 gives 2. Cutting 247.5 to 247 first would give 3.
    EXPECT_EQ(command->calls, Calls({"zoom (2,2)"}));
    // ClearPoints drops the point but keeps the mode, so the next press goes on zooming.
    EXPECT_EQ(command->GetMode(), 1);
}

TEST_F(ViewCommandTest, RealtimePanKeepsItsFirstPointUntilTheViewMoves)
{
    command->SetMode(9);
    // The two zeros answer the moves to (101,100) and (102,101), the 1 answers the move to
    // (103,98). Later moves find the script used up.
    command->moveAnswers = {0, 0, 1};
    Add(*command, 100, 100);
    Add(*command, 101, 100); // does not move: the first point stays
    EXPECT_EQ(command->GetPoints().Length(), 1);
    EXPECT_TRUE(command->GetPoints().First().IsEqual(gp_Pnt2d(100, 100), 0));
    Add(*command, 102, 101);
    EXPECT_EQ(Add(*command, 103, 98), 1);
    Add(*command, 103.4, 98.2); // below a pixel: no move asked
    Add(*command, 104, 98);
    // The first three steps are all measured from (100,100), so refused distance adds up: (1,0),
    // (2,-1), (3,2). The last is measured from (103,98). Had the move below a pixel replaced that
    // point, 104 - 103.4 = 0.6 would have been cut to 0 and no move asked.
    EXPECT_EQ(command->calls, Calls({"move (1,0)", "move (2,-1)", "move (3,2)", "move (1,0)"}));
    EXPECT_EQ(command->GetPoints().Length(), 1);
    EXPECT_TRUE(command->GetPoints().First().IsEqual(gp_Pnt2d(104, 98), 0));
}

TEST_F(ViewCommandTest, TwoPointZoomDrawsItsRectangleThenZoomsAndEnds)
{
    command->SetMode(2);
    EXPECT_EQ(command->DrawZoomRectangle(CPoint(50, 60)), 0); // no corner yet
    Add(*command, 10.8, 20.2);
    EXPECT_TRUE(command->calls.empty());
    EXPECT_EQ(command->DrawZoomRectangle(CPoint(50, 60)), 1);
    EXPECT_EQ(command->DrawZoomRectangle(CPoint(70, 80)), 1);
    // Both rectangles start at the same corner, so drawing does not use it up. Here the coordinate
    // itself is cut to a pixel: 10.8 gives 10 and 20.2 gives 20.
    EXPECT_EQ(command->marquees, Calls({"(10,20) (50,60)", "(10,20) (70,80)"}));
    Add(*command, 200.6, 150.9);
    EXPECT_EQ(command->calls, Calls({"window (10,20) (200,150)"}));
    // Unlike the realtime modes, this one ends itself at its second point, and the points go with
    // it. That is why the rectangle asked for next is refused.
    EXPECT_EQ(command->GetMode(), 0);
    EXPECT_EQ(command->GetPoints().Length(), 0);
    EXPECT_EQ(command->DrawZoomRectangle(CPoint(50, 60)), 0);
}

TEST_F(ViewCommandTest, WithoutAModeOrAViewNothingHappens)
{
    // No mode is set yet, so the points are not even stored.
    Add(*command, 10, 10);
    Add(*command, 20, 20);
    EXPECT_EQ(command->GetPoints().Length(), 0);
    tab.drawView = nullptr;
    command->SetMode(1);
    Add(*command, 10, 10);
    Add(*command, 20, 20);
    EXPECT_TRUE(command->calls.empty());
    command->SetMode(2);
    Add(*command, 10, 10);
    // With a view, one point in mode 2 is enough for a 1, so the 0 comes from the missing view.
    EXPECT_EQ(command->DrawZoomRectangle(CPoint(50, 60)), 0);
}

TEST_F(ViewCommandTest, SetModeAndResetEmptyThePoints)
{
    command->SetMode(9);
    Add(*command, 10, 10);
    ASSERT_EQ(command->GetPoints().Length(), 1);
    // Changing straight from one mode to another must drop the old point, or the new operation
    // would measure its first move from it.
    EXPECT_EQ(command->SetMode(1), 1);
    EXPECT_EQ(command->GetPoints().Length(), 0);
    Add(*command, 10, 10);
    command->Reset();
    EXPECT_EQ(command->GetMode(), 0);
    EXPECT_EQ(command->GetPoints().Length(), 0);
}

TEST_F(ViewCommandTest, TheManagersOperationsZoomAndPanTheActiveView)
{
    manager->BeginViewOperation(1);
    // The real ViewCommand this time, not the recording one. The reference is used across all
    // three operations, so the manager has to keep the same object throughout.
    ViewCommand& own = manager->GetViewCommand();
    Add(own, 100, 100);
    Add(own, 100, 90);
    Add(own, 100, 85);
    // The reference view is given the steps the command should work out itself, not the cursor
    // positions.
    reference->ZoomRealtime(0, 10);
    reference->ZoomRealtime(0, 5);
    ExpectSameTransform(*view, *reference);

    manager->BeginViewOperation(9);
    // Relies on BeginViewOperation emptying the points: a leftover (100,85) from the zoom would
    // make this first press pan by (0,-15).
    Add(own, 100, 100);
    Add(own, 130, 120);
    // 130 - 100 = 30 across and 100 - 120 = -20, as moving down counts negative.
    reference->MoveView(30, -20);
    ExpectSameTransform(*view, *reference);

    manager->BeginViewOperation(2);
    Add(own, 50, 50);
    Add(own, 250, 200);
    reference->ZoomWindow(CPoint(50, 50), CPoint(250, 200));
    ExpectSameTransform(*view, *reference);
    EXPECT_EQ(own.GetMode(), 0);
}

TEST_F(ViewCommandTest, StartingACommandOrSwitchingWindowsEndsTheOperation)
{
    manager->BeginViewOperation(1);
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    EXPECT_EQ(manager->GetViewCommand().GetMode(), 0);

    manager->BeginViewOperation(9);
    const double point[2] = {10, 10};
    // Leaves one point stored, so that the empty list checked at the end shows it was dropped.
    manager->GetViewCommand().AddPoint(point);
    // A nested command (undo) lets the operation run on.
    ASSERT_EQ(manager->ExecuteNestedCommand(57643), 1);
    EXPECT_EQ(manager->GetViewCommand().GetMode(), 9);

    // Another document window (here: none) ends it.
    manager->SetActiveTabView(nullptr);
    EXPECT_EQ(manager->GetViewCommand().GetMode(), 0);
    EXPECT_EQ(manager->GetViewCommand().GetPoints().Length(), 0);
}

} // namespace
