/*
 * Drives the handles of linear and parallel dimensions through simulated mouse drags and checks
 * the stored result. Most drag tests first work out the expected dimension with ByHand, which
 * applies a chosen FeatureCreator or TransformFeature call to the record's current state, then
 * drag and compare. That order matters, because the drag changes the record ByHand starts from.
 * Other tests cover text drags, Shift, cursors, the snap origin, a refused drag and the tracker
 * factory. Handles 0 and 1 are the measured points, 2 and 3 the ends of the dimension line, 4 the
 * text.
 */
#include "DimensionTool.h"
#include "DimensionTrackerRules.h"
#include "DimensionTrackerTestUtil.h"
#include "FeatureTrackerFactory.h"
#include "LinearDimension2dFeatureTracker.h"
#include "StraightDimensionTestUtil.h"
#include "TransformFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Measured points (100, 100) and (200, 100), the dimension line 50 above them: D1 (100, 150),
// D2 (200, 150), the text above its middle.
template <class D = LinearDimension2dFeature>
D Fixture()
{
    // The last three arguments are the dimension angle 0, the projection length 50 and the
    // projection angle 90.
    D d = straightdimtest::Linear<D>(gp_Pnt2d(100, 100), gp_Pnt2d(200, 100), 0, 50, 90);
    d.SetValueTextPoint(gp_Pnt2d(150, 160));
    return d;
}

} // namespace

class LinearDimensionTrackerTest : public DimensionTrackerTest {
protected:
    void SetUp() override
    {
        // Comes first, since Add below puts records into the document the base class prepares.
        DimensionTrackerTest::SetUp();
        LinearDimension2dFeature d = Fixture();
        linear = Add(d);
        ParallelDimension2dFeature p = Fixture<ParallelDimension2dFeature>();
        parallel = Add(p);
    }
    // Looks the record up again at every call, so an assertion after a drag reads the stored state
    // and not an older pointer.
    const LinearDimension2dFeature* Dim(int id) const { return Get<LinearDimension2dFeature>(id); }

    int linear = -1;
    int parallel = -1;
};

TEST_F(LinearDimensionTrackerTest, HandlesSitOnThePointsTheLineEndsAndTheText)
{
    LinearDimension2dFeatureTracker tracker(&doc, linear);
    EXPECT_EQ(tracker.GetFirstHandle(), 0);
    EXPECT_EQ(tracker.GetLastHandle(), 4);
    ExpectPoint(HandleAt(tracker, 0), 100, 100);
    ExpectPoint(HandleAt(tracker, 1), 200, 100);
    ExpectPoint(HandleAt(tracker, 2), 100, 150);
    ExpectPoint(HandleAt(tracker, 3), 200, 150);
    gp_Pnt2d text;
    // The text handle sits at the centre of the value text, which is why it is asked for here and
    // not read from GetValueTextPoint.
    ASSERT_EQ(DimensionTool::GetDimValueTextCenterPoint(Dim(linear), text), 1);
    ExpectPoint(HandleAt(tracker, 4), text.X(), text.Y());
    gp_Pnt2d none;
    // Handle 5 is one past the last: no point for it, and the track mode is -1, distinct from the
    // 0 and 1 of a real handle.
    EXPECT_EQ(tracker.GetHandlePoint(view.get(), 5, none), 0);
    EXPECT_EQ(tracker.GetHandleTrackMode(4, 1), 0);
    EXPECT_EQ(tracker.GetHandleTrackMode(4, 0), 1);
    EXPECT_EQ(tracker.GetHandleTrackMode(5, 1), -1);
}

// Runs a drag for every row with both dimension types and expects the same record as the direct
// call the row names. One measured point, alone or with its own line end, has its own update, and
// so have both measured points together. A measured point combined with the opposite line end, or
// both points with a line end, moves the whole dimension.
TEST_F(LinearDimensionTrackerTest, EachCombinationOfHandlesRunsItsUpdate)
{
    using Apply = std::function<int(LinearDimension2dFeature*, const gp_Vec2d&, const gp_Pnt2d&)>;
    // These helpers shift a point by the drag offset, whichever handle is under the pointer. In
    // "s0 with s1" the end point therefore moves as far as the dragged start point.
    const auto p1 = [](const LinearDimension2dFeature* d, const gp_Vec2d& v) {
        return d->GetStartPoint().Translated(v);
    };
    const auto p2 = [](const LinearDimension2dFeature* d, const gp_Vec2d& v) {
        return d->GetEndPoint().Translated(v);
    };
    // GetDimensionLinePoint gives both ends at once; this helper keeps the first and dim2 the
    // second.
    const auto dim1 = [](const LinearDimension2dFeature* d, const gp_Vec2d& v) {
        gp_Pnt2d a, b;
        d->GetDimensionLinePoint(a, b);
        return a.Translated(v);
    };
    const auto dim2 = [](const LinearDimension2dFeature* d, const gp_Vec2d& v) {
        gp_Pnt2d a, b;
        d->GetDimensionLinePoint(a, b);
        return b.Translated(v);
    };
    const auto par = [](LinearDimension2dFeature* d) { return static_cast<ParallelDimension2dFeature*>(d); };
    // Moves the complete dimension by the vector from the grabbed handle to the pointer, so v is
    // applied to from and not to a measured point.
    const Apply whole = [](LinearDimension2dFeature* d, const gp_Vec2d& v, const gp_Pnt2d& from) {
        return TransformFeature(from, from.Translated(v)).TransformLinearDimensionFeature(d);
    };
    struct Case {
        const char* what;
        // The handle under the pointer. It can differ in effect from the selection: with 2 and 3
        // both selected, the dragged one decides which update runs.
        int handle;
        // Handles selected before the drag; empty means that the dragged handle acts alone.
        std::vector<int> selected;
        Apply linear, parallel;
    };
    const Case cases[] = {
        {"s0 alone", 0, {},
            [&](auto* d, auto v, auto) { return FeatureCreator::UpdateLinearDimensionFeatureByStartPoint(d, p1(d, v)); },
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(par(d), p1(d, v), 1);
            }},
        {"s0 with s2", 0, {0, 2},
            [&](auto* d, auto v, auto) {
                // Taking the line end along keeps the projection length. For an offset of (10,
                // -20) the start goes to (110, 80) and the line from y 150 to 130, while the start
                // point alone would leave the line at 150.
                return FeatureCreator::UpdateLinearDimensionFeatureByStartAndDimStartPoint(d, p1(d, v));
            },
            [&](auto* d, auto v, auto) {
                // For a parallel dimension the selected line end makes no difference: the call is
                // the same as for the start point alone.
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(par(d), p1(d, v), 1);
            }},
        {"s0 with s1", 0, {0, 1},
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateLinearDimensionFeatureByStartAndEndPoint(d, p1(d, v), p2(d, v));
            },
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateParallelDimensionFeatureByStartAndEndPoint(par(d), p1(d, v), p2(d, v));
            }},
        {"s1 alone", 1, {},
            [&](auto* d, auto v, auto) {
                // The end point update wants a projection angle as well; passing the present one
                // keeps it.
                return FeatureCreator::UpdateLinearDimensionFeature(d, p2(d, v), d->GetProjectionAngle());
            },
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(par(d), p2(d, v), 0);
            }},
        {"s1 with s3", 1, {1, 3},
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateLinearDimensionFeatureByEndAndDimEndPoint(d, p2(d, v));
            },
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(par(d), p2(d, v), 0);
            }},
        {"s2", 2, {},
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateLinearDimensionFeatureByDimStartPoint(d, dim1(d, v));
            },
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(par(d), dim1(d, v), 1);
            }},
        {"s3", 3, {},
            [&](auto* d, auto v, auto) { return FeatureCreator::UpdateLinearDimensionFeatureByDimEndPoint(d, dim2(d, v)); },
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(par(d), dim2(d, v), 0);
            }},
        {"s2 and s3 dragging 2", 2, {2, 3},
            [&](auto* d, auto v, auto) {
                // Both line ends are selected, but the line can only be shifted as one. The
                // dragged end gives the position, so this row matches "s2" and the next one "s3".
                return FeatureCreator::UpdateLinearDimensionFeatureByDimStartPoint(d, dim1(d, v));
            },
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(par(d), dim1(d, v), 1);
            }},
        {"s2 and s3 dragging 3", 3, {2, 3},
            [&](auto* d, auto v, auto) { return FeatureCreator::UpdateLinearDimensionFeatureByDimEndPoint(d, dim2(d, v)); },
            [&](auto* d, auto v, auto) {
                return FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(par(d), dim2(d, v), 0);
            }},
        {"s0 with s3 moves all", 0, {0, 3}, whole, whole},
        {"s0, s1 and a line end move all", 1, {0, 1, 2}, whole, whole},
        {"s1 with s2 moves all", 2, {1, 2}, whole, whole},
        {"the text with s0 and s1 and s3 moves all", 4, {0, 1, 3, 4}, whole, whole},
    };
    for (const Case& c : cases) {
        for (const bool isParallel : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (isParallel ? " (parallel)" : " (linear)"));
            // A pointer to the base type serves both kinds, and the object behind it keeps its own
            // type.
            std::unique_ptr<LinearDimension2dFeature> owned;
            if (isParallel)
                owned = std::make_unique<ParallelDimension2dFeature>(Fixture<ParallelDimension2dFeature>());
            else
                owned = std::make_unique<LinearDimension2dFeature>(Fixture());
            // A new record for every run, so that one drag does not start from the result of
            // another.
            const int id = Add(*owned);
            LinearDimension2dFeatureTracker tracker(&doc, id);
            const gp_Pnt2d from = HandleAt(tracker, c.handle);
            // The pointer on whole pixels, about (10, -20) away.
            const gp_Pnt2d to(std::round(from.X() + 10), std::round(from.Y() - 20));
            // Taken from the rounded target and not from (10, -20), because the text handle may
            // lie between pixels and the rounding then changes the distance actually dragged.
            const gp_Vec2d offset(from, to);
            const Apply& apply = isParallel ? c.parallel : c.linear;
            const auto expected = ByHand<LinearDimension2dFeature>(
                id, [&](LinearDimension2dFeature* d) { return apply(d, offset, from); });
            ASSERT_EQ(DragHandle(tracker, c.handle, c.selected, to),
                1);
            ExpectRecord(id, *expected);
        }
    }
}

TEST_F(LinearDimensionTrackerTest, AHiddenFirstExtensionLineTakesTheStartPointWithTheLineEnd)
{
    LinearDimension2dFeature d = Fixture();
    // With the extension line hidden, handle 2 acts as if the start point were selected too,
    // although the selection passed to the drag is empty.
    d.SetProjectionShow1(0);
    const int id = Add(d);
    LinearDimension2dFeatureTracker tracker(&doc, id);
    const auto expected = ByHand<LinearDimension2dFeature>(id, [](LinearDimension2dFeature* e) {
        return FeatureCreator::UpdateLinearDimensionFeatureByStartAndDimStartPoint(e, gp_Pnt2d(90, 120));
    });
    // From (100, 150) to (90, 170) is an offset of (-10, 20), which takes the start from (100,
    // 100) to (90, 120).
    ASSERT_EQ(DragHandle(tracker, 2, {}, gp_Pnt2d(90, 170)), 1);
    ExpectRecord(id, *expected);
    ExpectPoint(Dim(id)->GetStartPoint(), 90, 120);
}

// ---- Texts ----

TEST_F(LinearDimensionTrackerTest, AFollowingTextGoesWhereTheRebuildPutsItAndAFreeOneFollowsThePointer)
{
    LinearDimension2dFeatureTracker tracker(&doc, linear);
    const auto expected = ByHand<LinearDimension2dFeature>(linear, [](LinearDimension2dFeature* d) {
        // The pointer's position is only a proposal: the rebuild on the next line decides where a
        // following text ends up, so the test compares with its result and not with (130, 190).
        d->SetValueTextPoint(gp_Pnt2d(130, 190));
        return FeatureCreator::UpdateLinearDimensionFeature(d, 0, nullptr, 1);
    });
    ASSERT_EQ(DragHandle(tracker, 4, {}, gp_Pnt2d(130, 190)), 1);
    ExpectRecord(linear, *expected);

    LinearDimension2dFeature free = Fixture();
    free.SetValueTextPosFreeMode(DimTextPosFree);
    const int id = Add(free);
    LinearDimension2dFeatureTracker freeTracker(&doc, id);
    // The text point and the grip are different points of the text. Both are read before the drag,
    // and the text point has to move by the same (37, 41) as the grip.
    const gp_Pnt2d before = Dim(id)->GetValueTextPoint();
    const gp_Pnt2d grip = HandleAt(freeTracker, 4);
    ASSERT_EQ(DragHandle(freeTracker, 4, {}, grip.Translated(gp_Vec2d(37, 41))), 1);
    ExpectPoint(Dim(id)->GetValueTextPoint(), before.X() + 37, before.Y() + 41);
}

TEST_F(LinearDimensionTrackerTest, ATextOnTheFirstExtensionLineLengthensItOrDropsItAcrossTheLine)
{
    LinearDimension2dFeature d = Fixture();
    d.SetHorizonPos(DimHorizonOnStartProjection);
    const int id = Add(d);
    // Makes sure that adding the record kept the position, as the drags below depend on it.
    ASSERT_EQ(Dim(id)->GetHorizonPos(), DimHorizonOnStartProjection);
    const double w = dimensiontracker::TextWidth(Dim(id));
    // With a width of 0 the half widths below would add nothing and the expected extensions would
    // prove little.
    ASSERT_GT(w, 0);
    LinearDimension2dFeatureTracker tracker(&doc, id);

    // Along the extension line, 40 beyond D1 (100, 150), and a little aside.
    const auto along = ByHand<LinearDimension2dFeature>(id, [w](LinearDimension2dFeature* e) {
        // The pointer holds the middle of the text while the line runs to its far end, hence half
        // the width on top of the 40. The && makes the result 0 if either step fails.
        return e->SetProjectionExtension1(40 + w / 2) && FeatureCreator::UpdateDimensionFeature(e, nullptr, 0, 1, 1);
    });
    // The line is vertical, so the 4 sideways is dropped and only 190 - 150 counts.
    ASSERT_EQ(DragHandle(tracker, 4, {}, gp_Pnt2d(104, 190)), 1);
    ExpectRecord(id, *along);
    EXPECT_DOUBLE_EQ(Dim(id)->GetProjectionExtension1(), 40 + w / 2);

    // Below the dimension line, across from the text.
    const auto across = ByHand<LinearDimension2dFeature>(id, [](LinearDimension2dFeature* e) {
        // Worked out after the first drag, so it starts from the lengthened line just as the
        // second drag does.
        return e->SetProjectionExtension1(0) && FeatureCreator::UpdateDimensionFeature(e, nullptr, 0, 1, 1);
    });
    // At y 125 the pointer is 25 away from D1, but on the side of the measured points. The
    // distance must not be taken without its sign, or the line would grow by 25 + w / 2.
    ASSERT_EQ(DragHandle(tracker, 4, {}, gp_Pnt2d(100, 125)), 1);
    ExpectRecord(id, *across);
    // The rebuild keeps what the text itself needs, far below the 25 + w / 2 of a lengthened line.
    EXPECT_LT(Dim(id)->GetProjectionExtension1(), 25 + w / 2);
}

// ---- Shift ----

TEST_F(LinearDimensionTrackerTest, BothMeasuredPointsMoveTogetherAndWithShiftSlideAlongTheirLine)
{
    LinearDimension2dFeatureTracker tracker(&doc, linear);
    // The offset (10, 20) applies to both points, though only handle 0 is dragged.
    ASSERT_EQ(DragHandle(tracker, 0, {0, 1}, gp_Pnt2d(110, 120)), 1);
    ExpectPoint(Dim(linear)->GetStartPoint(), 110, 120);
    ExpectPoint(Dim(linear)->GetEndPoint(), 210, 120);

    LinearDimension2dFeatureTracker other(&doc, parallel);
    // With Shift only the part of the offset along the line through the two points remains: (15,
    // 30) becomes (15, 0), and both points stay at y 100.
    ASSERT_EQ(DragHandle(other, 1, {0, 1}, gp_Pnt2d(215, 130), true), 1);
    ExpectPoint(Dim(parallel)->GetStartPoint(), 115, 100);
    ExpectPoint(Dim(parallel)->GetEndPoint(), 215, 100);
}

TEST_F(LinearDimensionTrackerTest, CoincidingMeasuredPointsWithShiftFail)
{
    LinearDimension2dFeatureTracker tracker(&doc, linear);
    // Both handles have to be selected before the press for Shift to act on the pair.
    for (int h : {0, 1})
        tracker.SelectHandle(view.get(), h);
    trackertest::Driver driver(*view, tracker);
    const Gdiplus::PointF from = Client(HandleAt(tracker, 0));
    ASSERT_EQ(driver.Press(from.X, from.Y), 1);
    // The key state is static and outlasts this test, so it is set back below.
    trackertest::Keys::shift = true;
    // The stretch works on a copy, so the stored dimension keeps its two separate points for the
    // second half of the test.
    std::unique_ptr<Feature2dBase> copy(Dim(linear)->CopyObject(Feature2dBase::CopyAllParts));
    auto* d = static_cast<LinearDimension2dFeature*>(copy.get());
    ASSERT_EQ(d->SetPoint(gp_Pnt2d(100, 100), gp_Pnt2d(100, 100)), 1);
    // With both points at (100, 100) there is no line to slide along, and the stretch answers 0.
    EXPECT_EQ(tracker.OnStretch(view.get(), gp_Pnt2d(120, 110), copy.get()), 0);
    tracker.CancelTrack(view.get());
    trackertest::Keys::shift = false;
    // Selecting a selected handle again releases it. The next drag needs an empty selection, or it
    // would move both points.
    for (int h : {0, 1})
        tracker.SelectHandle(view.get(), h);
    ASSERT_TRUE(tracker.GetSelectedHandles().empty());

    // Shift with one point: the pointer's foot on the line through both.
    ASSERT_EQ(DragHandle(tracker, 0, {}, gp_Pnt2d(120, 140), true), 1);
    // The line through the measured points is y 100, so (120, 140) drops straight down to (120,
    // 100).
    ExpectPoint(Dim(linear)->GetStartPoint(), 120, 100);
}

// ---- Cursors and snap ----

TEST_F(LinearDimensionTrackerTest, CursorsTellWhatADragWillDo)
{
    LinearDimension2dFeatureTracker tracker(&doc, linear);
    EXPECT_EQ(tracker.GetStretchCursor(view.get(), 0, 0), FeatureTrackerBase::hCurSizeNESW);
    // A line end only shifts the dimension line across its own direction, and for a horizontal
    // line that is up and down.
    EXPECT_EQ(tracker.GetStretchCursor(view.get(), 2, 0), FeatureTrackerBase::hCurSizeNS);
    // A following text at the centre: the dimension line's direction.
    EXPECT_EQ(tracker.GetStretchCursor(view.get(), 4, 0), FeatureTrackerBase::hCurSizeWE);
    EXPECT_EQ(tracker.GetStretchCursor(view.get(), -1, 0), nullptr);
    // Both measured points and a line end together move the whole dimension, so either measured
    // point shows the cursor for all directions.
    for (int h : {0, 1, 2})
        tracker.SelectHandle(view.get(), h);
    EXPECT_EQ(tracker.GetStretchCursor(view.get(), 0, 0), FeatureTrackerBase::hCurSizeAll);
    EXPECT_EQ(tracker.GetStretchCursor(view.get(), 1, 0), FeatureTrackerBase::hCurSizeAll);
    // A second selection releases handle 2. The two measured points alone bring back the cursor
    // from the start of the test.
    tracker.SelectHandle(view.get(), 2);
    EXPECT_EQ(tracker.GetStretchCursor(view.get(), 0, 0), FeatureTrackerBase::hCurSizeNESW);
}

TEST_F(LinearDimensionTrackerTest, TheSnapOriginOfAMeasuredPointIsTheOtherOne)
{
    LinearDimension2dFeatureTracker tracker(&doc, linear);
    trackertest::Driver driver(*view, tracker);
    gp_Pnt2d origin;
    double angle = 0;
    // There is no origin until a handle has been pressed.
    EXPECT_EQ(tracker.GetTrackingSnapOrigin(view.get(), origin, angle), 0);
    // Press takes window coordinates, whose y runs downwards: y 200 is 100 in the drawing, the
    // start point. D1 at 150 has the same number both ways.
    ASSERT_EQ(driver.Press(100, 200), 1);
    ASSERT_EQ(tracker.GetTrackingSnapOrigin(view.get(), origin, angle), 1);
    ExpectPoint(origin, 200, 100);
    tracker.CancelTrack(view.get());
    ASSERT_EQ(driver.Press(100, 150), 1); // D1
    // A line end has no counterpart to snap from, so the answer is 0 even during a drag.
    EXPECT_EQ(tracker.GetTrackingSnapOrigin(view.get(), origin, angle), 0);
    // Ends the drag so that it does not outlive the test.
    tracker.CancelTrack(view.get());
}

// ---- Failure and registration ----

TEST_F(LinearDimensionTrackerTest, ARefusedStretchDrawsNothingAndChangesNothing)
{
    LinearDimension2dFeatureTracker tracker(&doc, linear);
    trackertest::Driver driver(*view, tracker);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    // The picture is kept before the press, so anything a refused stretch draws shows as a
    // difference.
    const QImage painted = window.front;
    const auto before = dimensiontest::Record(*Dim(linear));
    // Counted before the drag: a refused one must not leave an undo step, even one without effect.
    const int steps = UndoSteps();
    ASSERT_EQ(driver.Press(100, 200), 1);
    // The start point dragged onto the end point: the rebuild refuses it.
    driver.MoveTo(200, 200);
    EXPECT_TRUE(window.front == painted);
    // The second press would finish the drag. It answers 0 because the start point lies on the end
    // point and leaves nothing to measure.
    EXPECT_EQ(driver.Press(200, 200), 0);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(dimensiontest::Record(*Dim(linear)), before);
}

// The factory goes by the type passed to it and not by the record: the same linear dimension
// stands behind all the trackers made here.
TEST_F(LinearDimensionTrackerTest, TheFactoryMakesTheDimensionTrackers)
{
    struct Case {
        FeatureType type;
        // The last handle's index, not a count: 4 stands for the five handles 0 to 4.
        int last;
    };
    const Case cases[] = {
        {FeatureTypeLinearDimension, 4},
        {FeatureTypeParallelDimension, 4},
        {FeatureTypeRadiusDimension, 2},
        {FeatureTypeDiameterDimension, 3},
        {FeatureTypeAngularDimension, 5},
        {FeatureTypeArcDimension, 5},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FeatureTrackerBase> t(CreateFeatureTracker(&doc, linear, c.type));
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_EQ(t->GetLastHandle(), c.last) << c.type;
    }
    std::unique_ptr<FeatureTrackerBase> linearTracker(CreateFeatureTracker(&doc, linear, FeatureTypeLinearDimension));
    // The last handle alone does not prove the class, so the type of the object is checked too.
    EXPECT_NE(dynamic_cast<LinearDimension2dFeatureTracker*>(linearTracker.get()), nullptr);
    // A type without a tracker here gives a null pointer, so there is nothing to delete.
    EXPECT_EQ(CreateFeatureTracker(&doc, linear, FeatureTypeArrow), nullptr);
    RegisterFeatureTrackers();
    EXPECT_EQ(FeatureTrackerBase::GetTrackerFactory(), &CreateFeatureTracker);
    // The factory is static; clearing it keeps the registration from reaching later tests.
    FeatureTrackerBase::SetTrackerFactory(nullptr);
}
