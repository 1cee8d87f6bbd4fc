/*
 * Drives a MultiFeatureTracker that holds features of different parent drawings, and checks its
 * frame, hits, moves, copies and stretches against the document. The fixture puts a line on the
 * paper and a circle in a half-scale part drawing, so a world distance must be converted for the
 * circle but not for the line. Mouse input goes through a Driver or DragHandle, and keys through
 * Move; results are read back from the document by record id. The frame is built when a handle
 * point is asked for, and is kept until a change drops it. Undo steps are counted to show that one
 * action on many features is one step.
 */
#include "FrameTrackerTestUtil.h"

#include "Circle2dFeature.h"
#include "DrawGroup2dFeature.h"
#include "GroupComponentTestUtil.h"
#include "TransformFeature.h"
#include "SelectionManager.h"

using frametest::ExpectNear;
using frametest::FrameTrackerTest;
using trackertest::Driver;
using trackertest::Keys;
using trackertest::TrackWindow;

// A line on the paper from (50, 100) to (150, 100) and a circle of radius 40 at (40, 60) in a
// part drawing of scale 1:2 placed at (200, 100): the circle's world box is (200, 110) to
// (240, 150).
class MultiTrackerTest : public FrameTrackerTest {
protected:
    // The base set-up has to run first, because the part, the line and the circle are added to
    // what it prepares. In the world the circle's centre is (200 + 40 * 0.5, 100 + 60 * 0.5) =
    // (220, 130) and its radius is 20. The line is added to the tracker before the circle, an
    // order that the copy test relies on.
    void SetUp() override
    {
        FrameTrackerTest::SetUp();
        part = AddPart("half", 0, gp_Pnt2d(200, 100), 0.5, 0.5);
        line = AddLine(50, 100, 150, 100);
        Circle2dFeature c;
        c.SetCenterPoint(gp_Pnt2d(40, 60));
        c.SetRadius(40);
        circle = Add(c, part);
        ASSERT_GT(line, 0);
        ASSERT_GT(circle, 0);
        tracker.AddFeature(line);
        tracker.AddFeature(circle);
    }
    // Answers null when the record is gone or is no longer a circle, so a test that may meet
    // either must check before it dereferences.
    const Circle2dFeature* Circle(int id) const
    {
        return dynamic_cast<const Circle2dFeature*>(doc.GetFeature(id));
    }
    // Compares two opposite corners, handle 0 at the low one and handle 2 at the high one, which
    // fix an axis-parallel frame. Asking for them also builds the frame if there is none. The
    // ASSERTs leave only this helper; the calling test goes on.
    void ExpectFrame(const gp_Pnt2d& low, const gp_Pnt2d& high, const Draw2dView* v = nullptr)
    {
        gp_Pnt2d p0, p2;
        ASSERT_EQ(tracker.GetHandlePoint(v ? v : view.get(), 0, p0), 1);
        ASSERT_EQ(tracker.GetHandlePoint(v ? v : view.get(), 2, p2), 1);
        ExpectNear(p0, low);
        ExpectNear(p2, high);
    }

    const DrawingFeatureBase* part = nullptr;
    int line = -1;
    int circle = -1;
    MultiFeatureTracker tracker{&doc};
};

// Handles 0 to 3 are the corners, counterclockwise from the low one, and handle 5 is the middle of
// the right edge: y is (100 + 150) / 2 = 125. With several features there is no single record to
// name, so the record id is -1.
TEST_F(MultiTrackerTest, TheFrameIsTheAxisParallelUnionOfTheWorldBoxes)
{
    ExpectFrame(gp_Pnt2d(50, 100), gp_Pnt2d(240, 150));
    ExpectNear(HandlePoint(tracker, 1), gp_Pnt2d(240, 100));
    ExpectNear(HandlePoint(tracker, 3), gp_Pnt2d(50, 150));
    ExpectNear(HandlePoint(tracker, 5), gp_Pnt2d(240, 125));
    EXPECT_EQ(tracker.IsMultiFeature(), 1);
    EXPECT_EQ(tracker.GetFeatureRecordID(), -1);
}

TEST_F(MultiTrackerTest, AMoveMovesEachFeatureByItsLocalEquivalentInOneUndoStep)
{
    Driver driver(*view, tracker);
    const Gdiplus::PointF on = Client(gp_Pnt2d(100, 100));
    // A hit of -2 means the body and not a handle, so the press that follows starts a move.
    ASSERT_EQ(tracker.HitTest(view.get(), on, 5.0f, 1), -2);
    const int steps = UndoSteps();
    ASSERT_EQ(driver.Press(on.X, on.Y), 1);
    driver.MoveTo(on.X + 10, on.Y);
    ASSERT_EQ(driver.Release(on.X + 10, on.Y), 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    ExpectNear(Line(line)->GetStartPoint(), gp_Pnt2d(60, 100));
    // 10 on the paper is 20 in the half-scale drawing.
    ExpectNear(Circle(circle)->GetCenterPoint(), gp_Pnt2d(60, 60));
    ExpectFrame(gp_Pnt2d(60, 100), gp_Pnt2d(250, 150));
    CDWordArray copies;
    // A plain move makes no copies, so the list of copied records stays empty.
    EXPECT_EQ(tracker.GetCopyFeatureRecordID(copies), 0);

    // One undo must restore both features, although they lie in different drawings.
    ASSERT_EQ(doc.Undo(1), 1);
    ExpectNear(Line(line)->GetStartPoint(), gp_Pnt2d(50, 100));
    ExpectNear(Circle(circle)->GetCenterPoint(), gp_Pnt2d(40, 60));
}

TEST_F(MultiTrackerTest, CtrlAtTheEndCopiesEveryFeature)
{
    Keys keys;
    Driver driver(*view, tracker);
    const Gdiplus::PointF on = Client(gp_Pnt2d(100, 100));
    ASSERT_EQ(driver.Press(on.X, on.Y), 1);
    driver.MoveTo(on.X + 10, on.Y);
    // Ctrl goes down only after the pointer has moved, so it is the key state at the release that
    // turns the move into a copy.
    Keys::ctrl = true;
    const int steps = UndoSteps();
    ASSERT_EQ(driver.Release(on.X + 10, on.Y), 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    CDWordArray copies;
    ASSERT_EQ(tracker.GetCopyFeatureRecordID(copies), 2);
    ExpectNear(Line(line)->GetStartPoint(), gp_Pnt2d(50, 100));
    ExpectNear(Circle(circle)->GetCenterPoint(), gp_Pnt2d(40, 60));
    // The copies are listed in the order in which the features were added: the line first, then
    // the circle. The originals stay in place, and the circle's copy stays in the part drawing, so
    // its centre moves by 10 / 0.5 = 20 local units.
    const Line2dFeature* lineCopy = Line(static_cast<int>(copies[0]));
    const Circle2dFeature* circleCopy = Circle(static_cast<int>(copies[1]));
    ASSERT_NE(lineCopy, nullptr);
    ASSERT_NE(circleCopy, nullptr);
    ExpectNear(lineCopy->GetStartPoint(), gp_Pnt2d(60, 100));
    ExpectNear(circleCopy->GetCenterPoint(), gp_Pnt2d(60, 60));
    EXPECT_EQ(doc.GetParentDrawingFeature(static_cast<int>(copies[1])), part);
}

// The frame's edges count as a hit, but its inside does not unless a feature lies there. The point
// (200, 130) is the leftmost point of the circle, 220 - 20, while (100, 125) is 25 away from both
// the line and the top edge, well over the tolerance of 5. The mode is checked only for a hit.
TEST_F(MultiTrackerTest, EmptyPaperInsideTheFrameHitsNothing)
{
    struct Case {
        gp_Pnt2d at;
        int hit;
    };
    const Case cases[] = {
        {gp_Pnt2d(100, 125), -1}, // inside, away from the edges, the handles and the features
        {gp_Pnt2d(200, 130), -2}, // on the circle
        {gp_Pnt2d(100, 150), -2}, // on the frame's top edge
        {gp_Pnt2d(100, 170), -1}, // outside
    };
    for (const Case& c : cases) {
        int mode = -1;
        EXPECT_EQ(tracker.HitTest(view.get(), Client(c.at), 5.0f, mode, 1), c.hit) << c.at.X() << ", " << c.at.Y();
        if (c.hit == -2) {
            EXPECT_EQ(mode, 1);
        }
    }
}

TEST_F(MultiTrackerTest, AnArrowKeyMovesEveryFeatureInOneStep)
{
    const int third = AddLine(60, 120, 90, 120);
    tracker.AddFeature(third);
    const int steps = UndoSteps();
    // The last argument is the distance in world units: the lines move by 2, and the circle by 2 /
    // 0.5 = 4 in its own drawing, from 40 to 44.
    ASSERT_EQ(tracker.Move(view.get(), VK_RIGHT, 2), 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    ExpectNear(Line(line)->GetStartPoint(), gp_Pnt2d(52, 100));
    ExpectNear(Line(third)->GetStartPoint(), gp_Pnt2d(62, 120));
    ExpectNear(Circle(circle)->GetCenterPoint(), gp_Pnt2d(44, 60));
    ExpectFrame(gp_Pnt2d(52, 100), gp_Pnt2d(242, 150));
    EXPECT_EQ(tracker.Move(view.get(), VK_UP, 1), 1);
    ExpectNear(Line(third)->GetStartPoint(), gp_Pnt2d(62, 121));
    // A key that is no arrow answers 0 and must not leave an undo step; the count below includes
    // just the two moves.
    EXPECT_EQ(tracker.Move(view.get(), 'A', 1), 0);
    EXPECT_EQ(UndoSteps(), steps + 2);
}

TEST_F(MultiTrackerTest, AStretchScalesEveryFeatureAboutTheCommonFixedPoint)
{
    // The right edge from 240 to 335: 190 wide becomes 285, about x 50; the circle becomes
    // an ellipse half as wide again.
    ASSERT_EQ(DragHandle(tracker, 5, gp_Pnt2d(335, 125)), 1);
    ExpectNear(Line(line)->GetStartPoint(), gp_Pnt2d(50, 100));
    ExpectNear(Line(line)->GetEndPoint(), gp_Pnt2d(200, 100));
    ExpectFrame(gp_Pnt2d(50, 100), gp_Pnt2d(335, 150));
}

TEST_F(MultiTrackerTest, ATrackWhoseEveryStretchIsRefusedAnswersNothing)
{
    const int steps = UndoSteps();
    // The right edge is dragged to 40, past the fixed left edge at 50, which would turn the width
    // negative. With no stretch accepted, the release answers 0, and neither the features nor the
    // undo steps change.
    EXPECT_EQ(DragHandle(tracker, 5, gp_Pnt2d(40, 125)), 0);
    EXPECT_EQ(UndoSteps(), steps);
    ExpectNear(Line(line)->GetEndPoint(), gp_Pnt2d(150, 100));
}

// Each part makes one kind of change, checks that the kept frame is gone, and then asks for the
// corners, which builds it again. The steps depend on each other: the lines added early still set
// the limits of the frames expected at the end.
TEST_F(MultiTrackerTest, TheFrameIsRebuiltAfterEveryChange)
{
    ExpectFrame(gp_Pnt2d(50, 100), gp_Pnt2d(240, 150));
    EXPECT_EQ(tracker.HasFramePoints(), 1);

    // AddFeature and AddFeatures.
    tracker.AddFeature(AddLine(10, 10, 20, 10));
    EXPECT_EQ(tracker.HasFramePoints(), 0);
    ExpectFrame(gp_Pnt2d(10, 10), gp_Pnt2d(240, 150));
    CDWordArray more;
    more.Add(static_cast<DWORD>(AddLine(300, 200, 310, 200)));
    tracker.AddFeatures(more);
    EXPECT_EQ(tracker.HasFramePoints(), 0);
    ExpectFrame(gp_Pnt2d(10, 10), gp_Pnt2d(310, 200));

    // A change of one of its records through the document, once it is the selection's tracker:
    // reselecting a selected group turns its tracker into a multiple one.
    Line2dFeature member = grouptest::Line(0, 200, 20, 200, static_cast<int>(layer));
    DrawGroup2dFeature onePart = grouptest::Group("g", {&member}, static_cast<int>(layer));
    const int group = Add(onePart);
    ASSERT_GT(group, 0);
    SelectionManager& selection = *doc.GetSelectionManager();
    const TColgp_SequenceOfPnt2d none;
    ASSERT_EQ(selection.SelectFeature(group, FeatureSelectShapePoint, none, 0, 1), 1);
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(group));
    ASSERT_EQ(selection.SelectFeatures(ids, FeatureSelectShapePoint, none, 0, 1), 1);
    // The cast proves that the selection now holds a multiple tracker. The pointer belongs to the
    // selection and is used only up to the UnselectAll below.
    auto* selected = dynamic_cast<MultiFeatureTracker*>(selection.GetFeatureTracker());
    ASSERT_NE(selected, nullptr);
    gp_Pnt2d corner;
    ASSERT_EQ(selected->GetHandlePoint(view.get(), 0, corner), 1);
    ExpectNear(corner, gp_Pnt2d(0, 200));
    // The test owns the transformed group and passes the document just a plain pointer to it. The
    // shift by (5, 5) takes the low corner from (0, 200) to (5, 205).
    std::unique_ptr<Feature2dBase> moved(
        TransformFeature(gp_Pnt2d(0, 0), gp_Pnt2d(5, 5)).Transformed(doc.GetFeature(group)));
    ASSERT_EQ(doc.UpdateFeature(group, moved.get(), 0, 3), 1);
    EXPECT_EQ(selected->HasFramePoints(), 0);
    ASSERT_EQ(selected->GetHandlePoint(view.get(), 0, corner), 1);
    ExpectNear(corner, gp_Pnt2d(5, 205));
    selection.UnselectAll(0);
    // The line now starts at (0, 90); this tracker is not the selection's, so only its own
    // changes below drop its frame.
    Line2dFeature longer = *Line(line);
    longer.SetPoint(gp_Pnt2d(0, 90), gp_Pnt2d(150, 100));
    ASSERT_EQ(doc.UpdateFeature(line, &longer, 0, 3), 1);

    // A nudge and a track.
    ASSERT_EQ(tracker.Move(view.get(), VK_LEFT, 1), 1);
    EXPECT_EQ(tracker.HasFramePoints(), 0);
    ExpectFrame(gp_Pnt2d(-1, 10), gp_Pnt2d(309, 200));
    // Handle 6 is the middle of the top edge, so only the y of the target counts: the top goes
    // from 200 to 290, and the x of 100 has no effect.
    ASSERT_EQ(DragHandle(tracker, 6, gp_Pnt2d(100, 290)), 1);
    EXPECT_EQ(tracker.HasFramePoints(), 0);
    ExpectFrame(gp_Pnt2d(-1, 10), gp_Pnt2d(309, 290));
}

// In the part's own view the circle's centre is (40 * 0.5, 60 * 0.5) = (20, 30) with radius 20,
// hence the corners (0, 10) and (40, 50). Switching between the views shows that a frame made for
// one is not handed out for the other.
TEST_F(MultiTrackerTest, AnotherViewGetsAFrameOfItsOwn)
{
    MultiFeatureTracker circleOnly(&doc);
    circleOnly.AddFeature(circle);
    // A view of the part drawing: world is local times the scale, without the placement.
    TrackWindow partWindow(400, 300);
    auto partView = MakeView(partWindow, part);
    // Uses EXPECT because ASSERT returns without a value, which a function that returns a point
    // cannot do.
    const auto frameIn = [&](const Draw2dView* v, int handle) {
        gp_Pnt2d p;
        EXPECT_EQ(circleOnly.GetHandlePoint(v, handle, p), 1);
        return p;
    };
    ExpectNear(frameIn(view.get(), 0), gp_Pnt2d(200, 110));
    ExpectNear(frameIn(partView.get(), 0), gp_Pnt2d(0, 10));
    ExpectNear(frameIn(partView.get(), 2), gp_Pnt2d(40, 50));
    ExpectNear(frameIn(view.get(), 2), gp_Pnt2d(240, 150));

    // A view that shows another drawing than the one the frame was made for.
    ExpectNear(frameIn(partView.get(), 0), gp_Pnt2d(0, 10));
    partView->SetDrawingFeature(paper);
    ExpectNear(frameIn(partView.get(), 0), gp_Pnt2d(200, 110));
}

// The tracker keeps the ids of deleted records and skips them. Without the circle the frame
// shrinks to the line and has no height, and the point (200, 130), once on the circle, hits
// nothing.
TEST_F(MultiTrackerTest, DeletedRecordsAreLeftOutOfTheFrameTheHitAndTheTrack)
{
    ASSERT_EQ(doc.DeleteFeature(circle, 0), 1);
    tracker.ClearFramePoints();
    ExpectFrame(gp_Pnt2d(50, 100), gp_Pnt2d(150, 100));
    EXPECT_EQ(tracker.HitTest(view.get(), Client(gp_Pnt2d(200, 130)), 5.0f, 1), -1);
    ASSERT_EQ(tracker.Move(view.get(), VK_RIGHT, 1), 1);
    ExpectNear(Line(line)->GetStartPoint(), gp_Pnt2d(51, 100));
    ASSERT_EQ(doc.DeleteFeature(line, 0), 1);
    // Counted after the second deletion, so the comparison at the end covers only the Move, which
    // has nothing left to move and must not open an undo step.
    const int steps = UndoSteps();
    EXPECT_EQ(tracker.Move(view.get(), VK_RIGHT, 1), 0);
    gp_Pnt2d p;
    EXPECT_EQ(tracker.GetHandlePoint(view.get(), 0, p), 0);
    EXPECT_EQ(UndoSteps(), steps);
}

// Opposite corners share a diagonal cursor: 0 and 2 lie on the rising diagonal, 1 and 3 on the
// falling one. Numbers outside 0 to 3 answer null at both ends of the range.
TEST_F(MultiTrackerTest, FrameCornerCursors)
{
    const HICON expected[] = {FeatureTrackerBase::hCurSizeNESW, FeatureTrackerBase::hCurSizeNWSE,
        FeatureTrackerBase::hCurSizeNESW, FeatureTrackerBase::hCurSizeNWSE, nullptr};
    for (int corner = 0; corner < 5; ++corner)
        EXPECT_EQ(tracker.GetFrameCornerCursor(corner, 0), expected[corner]) << corner;
    EXPECT_EQ(tracker.GetFrameCornerCursor(-1, 0), nullptr);
}
