/*
 * Runs the grip updates of linear and parallel dimensions on small known geometry and compares the
 * points, projection, angle and value text they leave. A table drives the main test: a row picks
 * the dimension type, its lambda calls one update, and the row holds the answer and the state
 * expected afterwards. A refused update answers 0 and has to leave the computed starting state
 * untouched, so refusals go through the same comparisons as successes. Two further tests cover a
 * dimension line through the start point and NaN coordinates.
 */
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "StraightDimensionTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace straightdimtest;

namespace {

using Grip = std::function<int(LinearDimension2dFeature*)>;

// What a grip update leaves: the measured points, the projection length and angle, the
// dimension angle and the value text.
struct Expected {
    gp_Pnt2d start, end;
    // Angles are in degrees. The projection angle points from the start point to the dimension
    // line and so carries the side, while the length stays positive: a line at y -10 below a start
    // at y 0 is length 10 at angle 270, not -10 at 90.
    double projectionLength, projectionAngle, dimensionAngle;
    const char* value;
};

struct GripCase {
    const char* what;
    // Has to be true for a row whose lambda goes through AsParallel, as it decides which object
    // the grip receives.
    bool parallel;
    Grip grip;
    int answer;
    Expected expected; // for a refusal: the dimension as it was
};

// The cast is unchecked: it is valid only while d points to a ParallelDimension2dFeature, which a
// row ensures by setting parallel.
ParallelDimension2dFeature* AsParallel(LinearDimension2dFeature* d)
{
    return static_cast<ParallelDimension2dFeature*>(d);
}

// The dimension from (0, 0) to (100, 0) with its line at y 20, computed.
const Expected kBase{{0, 0}, {100, 0}, 20, 90, 0, "100.00"};

TEST(LinearDimensionGripTest, GripUpdates)
{
    FixedTextMeasurer measurer;
    using FC = FeatureCreator;
    // The linear rows differ in what stays put. With the start point alone the line stays at y 20,
    // so a start at y -5 gives a projection of 25. With the start point and the line together the
    // length stays 20, and a start at y 10 carries the line to y 30. The value is measured along
    // the dimension line, hence 120.00 and not the slanted distance for an end at (120, 10).
    const GripCase cases[] = {
        {"end point and projection angle", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeature(d, gp_Pnt2d(120, 10), 90); }, 1,
            {{0, 0}, {120, 10}, 20, 90, 0, "120.00"}},
        {"end point past the start's projection line", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeature(d, gp_Pnt2d(-50, 0), 90); }, 1,
            {{0, 0}, {-50, 0}, 20, 90, 180, "50.00"}},
        {"end point on the projection line", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeature(d, gp_Pnt2d(0, 50), 90); }, 0, kBase},
        {"start point", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByStartPoint(d, gp_Pnt2d(10, -5)); }, 1,
            {{10, -5}, {100, 0}, 25, 90, 0, "90.00"}},
        {"start point past the end", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByStartPoint(d, gp_Pnt2d(150, 0)); }, 1,
            {{150, 0}, {100, 0}, 20, 90, 180, "50.00"}},
        {"start point with the end on its projection line", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByStartPoint(d, gp_Pnt2d(100, 7)); }, 0, kBase},
        {"both points", false,
            [](auto* d) {
                return FC::UpdateLinearDimensionFeatureByStartAndEndPoint(d, gp_Pnt2d(10, 0), gp_Pnt2d(60, 0));
            },
            1, {{10, 0}, {60, 0}, 20, 90, 0, "50.00"}},
        {"both points coinciding", false,
            [](auto* d) {
                // Without a distance between the points there is nothing to measure, so the row
                // expects the old points back, not (5, 5).
                return FC::UpdateLinearDimensionFeatureByStartAndEndPoint(d, gp_Pnt2d(5, 5), gp_Pnt2d(5, 5));
            },
            0, kBase},
        {"start point with the dimension line", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByStartAndDimStartPoint(d, gp_Pnt2d(0, 10)); }, 1,
            {{0, 10}, {100, 0}, 20, 90, 0, "100.00"}},
        {"start point with the dimension line onto the end", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByStartAndDimStartPoint(d, gp_Pnt2d(100, 0)); }, 0,
            kBase},
        {"end point with the dimension line's end", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByEndAndDimEndPoint(d, gp_Pnt2d(80, 5)); }, 1,
            {{0, 0}, {80, 5}, 25, 90, 0, "80.00"}},
        {"end point with the dimension line's end onto the start", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByEndAndDimEndPoint(d, gp_Pnt2d(0, 0)); }, 0,
            kBase},
        {"dimension line start", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByDimStartPoint(d, gp_Pnt2d(30, 35)); }, 1,
            {{0, 0}, {100, 0}, 35, 90, 0, "100.00"}},
        {"dimension line start below the points", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByDimStartPoint(d, gp_Pnt2d(30, -10)); }, 1,
            {{0, 0}, {100, 0}, 10, 270, 0, "100.00"}},
        {"dimension line end", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByDimEndPoint(d, gp_Pnt2d(70, 30)); }, 1,
            {{0, 0}, {100, 0}, 30, 90, 0, "100.00"}},
        {"dimension line end at its start", false,
            [](auto* d) { return FC::UpdateLinearDimensionFeatureByDimEndPoint(d, gp_Pnt2d(0, 20)); }, 0, kBase},
        {"parallel end point turned a quarter", true,
            [](auto* d) { return FC::UpdateParallelDimensionFeatureByStartOrEndPoint(AsParallel(d), gp_Pnt2d(0, 100), 0); },
            1, {{0, 0}, {0, 100}, 100, 0, 90, "100.00"}},
        {"parallel start point along the segment", true,
            [](auto* d) {
                // The last argument tells which measured point moves, 1 for the start and 0 for
                // the end. Here the start goes to x -50 and the end stays at 100, which makes 150.
                return FC::UpdateParallelDimensionFeatureByStartOrEndPoint(AsParallel(d), gp_Pnt2d(-50, 0), 1);
            },
            1, {{-50, 0}, {100, 0}, 20, 90, 0, "150.00"}},
        {"parallel end point onto the start", true,
            [](auto* d) { return FC::UpdateParallelDimensionFeatureByStartOrEndPoint(AsParallel(d), gp_Pnt2d(0, 0), 0); },
            0, kBase},
        {"parallel both points", true,
            [](auto* d) {
                // A parallel dimension measures along the segment: the root of 50 * 50 + 50 * 50
                // is 70.71, at 45 degrees. The projection keeps its 20 at 90 degrees and is then
                // no longer at right angles to the line.
                return FC::UpdateParallelDimensionFeatureByStartAndEndPoint(AsParallel(d), gp_Pnt2d(0, 0),
                    gp_Pnt2d(50, 50));
            },
            1, {{0, 0}, {50, 50}, 20, 90, 45, "70.71"}},
        {"parallel dimension line start", true,
            [](auto* d) {
                // For this horizontal line just the pointer's height counts: y 40 gives a
                // projection of 40, and x 30 changes nothing.
                return FC::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(AsParallel(d), gp_Pnt2d(30, 40), 1);
            },
            1, {{0, 0}, {100, 0}, 40, 90, 0, "100.00"}},
        {"parallel dimension line end", true,
            [](auto* d) {
                return FC::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(AsParallel(d), gp_Pnt2d(60, 50), 0);
            },
            1, {{0, 0}, {100, 0}, 50, 90, 0, "100.00"}},
        {"parallel dimension line through the start point", true,
            [](auto* d) {
                // A line at y 0 would leave a projection without length. The parallel update
                // refuses that, whereas UpdateLinearDimensionFeatureByDimStartPoint accepts it, as
                // the next test shows.
                return FC::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(AsParallel(d), gp_Pnt2d(30, 0), 1);
            },
            0, kBase},
        {"parallel dimension angle", true,
            [](auto* d) { return FC::UpdateParallelDimensionFeatureByDimensionAngle(AsParallel(d), 30); }, 1,
            {{0, 0}, {86.602540378443862, 50}, 20, 90, 30, "100.00"}},
    };
    for (const GripCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both objects are built anew in every round, so a row cannot see what an earlier one
        // changed.
        ParallelDimension2dFeature parallel = Linear<ParallelDimension2dFeature>();
        LinearDimension2dFeature linear = Linear();
        LinearDimension2dFeature* d = c.parallel ? &parallel : &linear;
        // Computes the value text before the grip runs; the refusal rows count on the "100.00" it
        // leaves.
        ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(d, 1, nullptr, 0), 1);
        EXPECT_EQ(c.grip(d), c.answer);
        // For a refusal these reads catch an update that stores its new point first and answers 0
        // afterwards.
        ExpectNear(d->GetStartPoint(), c.expected.start.X(), c.expected.start.Y());
        ExpectNear(d->GetEndPoint(), c.expected.end.X(), c.expected.end.Y());
        EXPECT_NEAR(d->GetProjectionLength(), c.expected.projectionLength, 1e-9);
        EXPECT_NEAR(d->GetProjectionAngle(), c.expected.projectionAngle, 1e-9);
        EXPECT_NEAR(d->GetDimensionAngle(), c.expected.dimensionAngle, 1e-9);
        EXPECT_EQ(ValueText(*d), c.expected.value);
    }
}

// A dimension line dragged onto the start point has no direction from the point to the line, so
// the update takes 0 degrees for it and still answers 1. The dimension angle of 30 stays, which
// keeps the value defined: the end lies 50 higher than the start, and 50 / sin 30 is 100.
TEST(LinearDimensionGripTest, DimensionLineStartAtTheStartPointTakesAngleZero)
{
    FixedTextMeasurer measurer;
    LinearDimension2dFeature d = Linear(gp_Pnt2d(0, 0), gp_Pnt2d(100, 50), 30);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    EXPECT_EQ(FeatureCreator::UpdateLinearDimensionFeatureByDimStartPoint(&d, gp_Pnt2d(0, 0)), 1);
    EXPECT_NEAR(d.GetProjectionLength(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(d.GetProjectionAngle(), 0);
    EXPECT_DOUBLE_EQ(d.GetDimensionAngle(), 30);
    // The dimension line from the start point at 30 degrees meets the end's horizontal
    // projection line 100 further on.
    EXPECT_EQ(ValueText(d), "100.00");
}

// A comparison such as "less than a tolerance" is false for NaN, so a check for too short a
// distance would let it pass. It comes in from both sides here: stored in the dimension and passed
// as the new point.
TEST(LinearDimensionGripTest, NonFiniteGeometryIsRefused)
{
    FixedTextMeasurer measurer;
    const double nan = std::nan("");
    ParallelDimension2dFeature damaged = Linear<ParallelDimension2dFeature>(gp_Pnt2d(0, 0), gp_Pnt2d(nan, 0));
    ParallelDimension2dFeature sound = Linear<ParallelDimension2dFeature>();
    using FC = FeatureCreator;
    EXPECT_EQ(FC::UpdateLinearDimensionFeatureByStartPoint(&damaged, gp_Pnt2d(1, 1)), 0);
    EXPECT_EQ(FC::UpdateLinearDimensionFeatureByDimEndPoint(&damaged, gp_Pnt2d(1, 1)), 0);
    // The angle itself is a usable one; the refusal comes from the NaN in the stored end point.
    EXPECT_EQ(FC::UpdateParallelDimensionFeatureByDimensionAngle(&damaged, 30), 0);
    // NaN in x here and in y below: one finite coordinate must not be enough.
    EXPECT_EQ(FC::UpdateLinearDimensionFeatureByStartPoint(&sound, gp_Pnt2d(nan, 1)), 0);
    EXPECT_EQ(FC::UpdateParallelDimensionFeatureByStartOrEndPoint(&sound, gp_Pnt2d(1, nan), 1), 0);
    // The refused calls left neither NaN nor the finite 1 in the start point.
    ExpectNear(sound.GetStartPoint(), 0, 0);
}

} // namespace
