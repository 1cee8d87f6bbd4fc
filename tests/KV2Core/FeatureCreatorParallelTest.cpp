/*
 * Checks the parallels, offsets and multi-lines that FeatureCreator derives from a base feature.
 * For a parallel, the base (on a polyline, the segment near the pick) is moved by a distance
 * towards the side of a point, or through that point, and the result is bounded by points, angles,
 * features or a length. Bounding points act through their feet or their angles about the centre,
 * and bounding lines through their whole extension. Straight bases give lines and circular ones
 * arcs, while null means refusal. The caller owns the raw results and holds them in FeaturePtr or
 * unique_ptr.
 */
#include "EditToolTestUtil.h"

#include "Ellipse2dFeature.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "InfiniteLine2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <memory>

using edittest::Arc;
using edittest::Circle;
using edittest::ExpectArc;
using edittest::ExpectLine;
using edittest::FeaturePtr;
using edittest::Line;
using edittest::Near;
using edittest::Polyline;

namespace {

gp_Pnt2d P(double x, double y)
{
    return gp_Pnt2d(x, y);
}

// Reaches the protected intersection helper.
struct Creator : FeatureCreator {
    using FeatureCreator::GetIntersectPointForParallelFeature;
};

// The middle of the base from (0, 0) to (10, 0) that many tests share. The polyline test passes
// picks of its own, since there the pick selects the segment.
const gp_Pnt2d kPick(5, 0);

} // namespace

TEST(FeatureCreatorParallel, ByEndPointAlongALine)
{
    const Line2dFeature base = Line(0, 0, 10, 0);
    // The side point (0, 1) only says which side; the distance 5 sets y, and the feet of the two
    // bounds set x = 2 and x = 8.
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, kPick, 5, P(0, 1), P(2, -3), P(8, 9))).get(),
        P(2, 5), P(8, 5));
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, kPick, 5, P(0, -1), P(2, -3), P(8, 9))).get(),
        P(2, -5), P(8, -5));
    // Zero distance: the base itself is bounded.
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, kPick, 0, P(0, 1), P(2, -3), P(8, 9))).get(),
        P(2, 0), P(8, 0));
    // Without a distance the parallel passes through the side point, here at y = -2. The bounds
    // are given right to left and the line runs that way, so their order, not the base's
    // direction, decides.
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, kPick, P(0, -2), P(8, 9), P(2, -3))).get(),
        P(8, -2), P(2, -2));
    // Bounds whose feet coincide.
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, kPick, 5, P(0, 1), P(2, -3), P(2, 9))), nullptr);
}

TEST(FeatureCreatorParallel, ByLength)
{
    const Line2dFeature base = Line(0, 0, 10, 0);
    // The start's foot is (3, 2), and the length runs on in the base's direction to x = 7. A
    // negative length is refused, not run backwards.
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByLength(&base, kPick, P(0, 2), P(3, 7), 4)).get(), P(3, 2),
        P(7, 2));
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateParallelFeatureByLength(&base, kPick, P(0, 2), P(3, 7), -4)), nullptr);
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByLength(&base, kPick, 1, P(0, -9), P(3, 7), 4)).get(),
        P(3, -1), P(7, -1));
    // This form refuses a zero distance; the start-feature form bounds the base instead.
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateParallelFeatureByLength(&base, kPick, 0, P(0, 1), P(2, -3), 4)), nullptr);
    const Line2dFeature wall = Line(2, 5, 2, 6); // short of the x axis: taken as its whole line
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByLength(&base, kPick, 0.0, P(0, 1), &wall, 4)).get(),
        P(2, 0), P(6, 0));
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByLength(&base, kPick, P(0, 3), &wall, 4)).get(), P(2, 3),
        P(6, 3));
    // Straight bases only.
    const Circle2dFeature circle = Circle(0, 0, 5);
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateParallelFeatureByLength(&circle, kPick, P(0, 7), P(3, 7), 4)), nullptr);
}

TEST(FeatureCreatorParallel, StartAndEndFeaturesAreExtended)
{
    const Line2dFeature base = Line(0, 0, 10, 0);
    // Both stand clear of the parallels used below, one from y = 10 up and the other from y = -10
    // down, so the meetings at x = 1 and x = 9 exist only on their extensions.
    const Line2dFeature left = Line(1, 10, 1, 12), right = Line(9, -10, 9, -12);
    // From the start feature to the end point: runs from the start feature.
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, kPick, 2, P(0, 1), &left, P(1, 11), P(6, 0))).get(),
        P(1, 2), P(6, 2));
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndFeature(&base, kPick, 2, P(0, 1), P(3, 0), &right, P(9, -11))).get(),
        P(3, 2), P(9, 2));
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndFeature(&base, kPick, 2, P(0, 1), &left, P(1, 11), &right,
                              P(9, -11)))
                   .get(),
        P(1, 2), P(9, 2));
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndFeature(&base, kPick, P(0, -1), &left, P(1, 11), &right,
                              P(9, -11)))
                   .get(),
        P(1, -1), P(9, -1));
    // A ray is taken as its whole line too.
    SemiInfiniteLine2dFeature ray;
    ray.SetPoint(P(4, 5));
    ray.SetDirection(gp_Dir2d(0, 1));
    // The ray starts at y = 5 and runs up, so y = 1 crosses only its backward extension.
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByLength(&base, kPick, P(0, 1), &ray, 2)).get(), P(4, 1),
        P(6, 1));
    // The end-feature form with a start point refuses a zero distance.
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndFeature(&base, kPick, 0, P(0, 1), P(3, 0), &right, P(9, -11))),
        nullptr);
    // No meeting.
    const Line2dFeature parallel = Line(0, 7, 10, 7);
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateParallelFeatureByLength(&base, kPick, P(0, 1), &parallel, 2)), nullptr);
}

TEST(FeatureCreatorParallel, PolylineBaseUsesTheSegmentNearThePick)
{
    const Polyline2dFeature base = Polyline({P(0, 0), P(10, 0), P(10, 10)});
    // The pick is 1 from the upright segment x = 10, which therefore serves as the base. Moving it
    // 1 to the left gives x = 9, and the bounds supply only the heights.
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, P(9, 5), 1, P(0, 5), P(0, 2), P(0, 8))).get(),
        P(9, 2), P(9, 8));
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, P(9, 5), 0, P(0, 5), P(0, 2), P(0, 8))).get(),
        P(10, 2), P(10, 8));
    // The pick's feet fall at x = 20 on one segment and y = -5 on the other, outside both, so
    // there is no segment to move.
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, P(20, -5), 1, P(0, 5), P(0, 2), P(0, 8))),
        nullptr);
    InfiniteLine2dFeature infinite;
    infinite.SetPoint(P(0, 0));
    infinite.SetDirection(gp_Dir2d(0, 1));
    ExpectLine(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&infinite, P(0, 0), 3, P(-1, 0), P(0, 2), P(5, 8))).get(),
        P(-3, 2), P(-3, 8));
}

TEST(FeatureCreatorParallel, CircularBasesGiveCounterClockwiseArcsOnTheWholeOffsetCircle)
{
    // Clockwise from 0 to 90 the long way round; its parallel runs counter-clockwise.
    const Arc2dFeature base = Arc(0, 0, 5, 0, 90, ArcDirectionClockwise);
    // The side point (10, 0) lies outside radius 5, so the distance is added: 5 + 1 = 6. The
    // bounds count only by their angles about the centre, 0 and 270.
    ExpectArc(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, P(5, 0), 1, P(10, 0), P(3, 0), P(0, -3))).get(),
        P(0, 0), 6, 0, 270, ArcDirectionCounterClockwise);
    // This side point is inside the arc's circle, so the radius is 5 - 1 = 4. An angle and a point
    // can be mixed as bounds; (-1, 0) stands for 180 degrees.
    ExpectArc(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&base, P(5, 0), 1, P(1, 0), 45.0, P(-1, 0))).get(),
        P(0, 0), 4, 45, 180, ArcDirectionCounterClockwise);
    // Counter-clockwise from 200 to 100 the arc passes 0 and sweeps 260 degrees; the end need not
    // be larger than the start.
    ExpectArc(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndAngle(&base, P(5, 0), 0, P(1, 0), 200.0, 100.0)).get(),
        P(0, 0), 5, 200, 100, ArcDirectionCounterClockwise);
    ExpectArc(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndAngle(&base, P(5, 0), P(0, 7), P(1, 1), 90.0)).get(),
        P(0, 0), 7, 45, 90, ArcDirectionCounterClockwise);
    // Up to features: where the offset circle meets them, nearest the picks.
    const Line2dFeature axis = Line(-1, 0, 1, 0), diagonal = Line(0, 0, 1, 1);
    // The offset circle of radius 6 meets the axis at 0 and 180 degrees and the diagonal at 45 and
    // 225. The picks on the left and lower left select 180 and 225.
    ExpectArc(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndFeature(&base, P(5, 0), 1, P(9, 9), &axis, P(-9, 0), &diagonal,
                             P(-9, -9)))
                  .get(),
        P(0, 0), 6, 180, 225, ArcDirectionCounterClockwise);
    ExpectArc(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndAngle(&base, P(5, 0), P(0, 2), &diagonal, P(3, 3), 0.0)).get(),
        P(0, 0), 2, 45, 0, ArcDirectionCounterClockwise);

    const Circle2dFeature circle = Circle(1, 1, 2);
    ExpectArc(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndAngle(&circle, P(3, 1), 1, P(9, 1), 90.0, 180.0)).get(),
        P(1, 1), 3, 90, 180, ArcDirectionCounterClockwise);
    // Angles are for circular bases only; equal bounds give nothing.
    const Line2dFeature line = Line(0, 0, 10, 0);
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndAngle(&line, kPick, 1, P(0, 1), 90.0, 180.0)), nullptr);
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndAngle(&circle, P(3, 1), 1, P(9, 1), 90.0, 90.0)), nullptr);
    const Ellipse2dFeature ellipse;
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateParallelFeatureByEndPoint(&ellipse, kPick, 1, P(0, 1), P(1, 0), P(0, 1))), nullptr);
}

TEST(FeatureCreatorParallel, IntersectionForParallels)
{
    const Line2dFeature a = Line(0, 0, 1, 0), b = Line(5, 5, 5, 6);
    gp_Pnt2d point;
    // The segments stop short of each other, one at x = 1 and the other at y = 5, yet their lines
    // cross at (5, 0). A result of 1 comes with the point written to the last argument; 0 reports
    // that there is none.
    ASSERT_EQ(Creator::GetIntersectPointForParallelFeature(&a, &b, point), 1);
    EXPECT_TRUE(Near(point, P(5, 0), 1e-9));
    // An arc is used as it is, not extended.
    const Arc2dFeature arc = Arc(0, 0, 1, 90, 180);
    EXPECT_EQ(Creator::GetIntersectPointForParallelFeature(&arc, &b, point), 0);
    const Line2dFeature c = Line(0, 3, 1, 3);
    EXPECT_EQ(Creator::GetIntersectPointForParallelFeature(&a, &c, point), 0);
    EXPECT_EQ(Creator::GetIntersectPointForParallelFeature(&a, nullptr, point), 0);
}

TEST(FeatureCreatorParallel, OffsetsPassThrough)
{
    const Line2dFeature line = Line(0, 0, 10, 0);
    // An offset keeps the base's extent, x from 0 to 10, where a parallel is cut to its bounds.
    // The point gives only the side here; in the form without a distance it gives the distance
    // too.
    ExpectLine(FeaturePtr(FeatureCreator::CreateOffsetFeature(&line, 2, P(3, 9))).get(), P(0, 2), P(10, 2));
    ExpectLine(FeaturePtr(FeatureCreator::CreateOffsetFeature(&line, P(3, -4))).get(), P(0, -4), P(10, -4));
    EXPECT_EQ(FeaturePtr(FeatureCreator::CreateOffsetFeature(&line, 0, P(3, 9))), nullptr);
}

TEST(FeatureCreatorParallel, MultiLineListsInOrder)
{
    const Line2dFeature line = edittest::Attributed(Line(0, 0, 10, 0));
    // After the base come the counts on the left and on the right, the spacing for each side, and
    // whether a copy of the base leads the list: 1 + 2 + 1 = 4 features.
    const std::unique_ptr<Feature2dList> list(FeatureCreator::CreateMultiLineFeature(&line, 2, 1, 1.0, 3.0, 1));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetFeatureSize(), 4);
    // The copy, then -1 and -2 (left of the direction), then +3 (right).
    const double ys[] = {0, 1, 2, -3};
    for (int i = 0; i < 4; ++i)
        ExpectLine(list->GetFeature(i), P(0, ys[i]), P(10, ys[i]));

    // Two on the right at a spacing of 1.5 lie at y = -1.5 and y = -3. With no copy of the base in
    // front, index 1 is the outer one.
    const std::unique_ptr<Feature2dList> withoutBase(FeatureCreator::CreateMultiLineFeature(&line, 0, 2, 1.0, 1.5, 0));
    ASSERT_NE(withoutBase, nullptr);
    ASSERT_EQ(withoutBase->GetFeatureSize(), 2);
    ExpectLine(withoutBase->GetFeature(1), P(0, -3), P(10, -3));

    // An inward offset past the arc's radius fails, and so the whole list.
    const Arc2dFeature arc = Arc(0, 0, 1, 0, 90);
    EXPECT_EQ(std::unique_ptr<Feature2dList>(FeatureCreator::CreateMultiLineFeature(&arc, 1, 0, 2.0, 1.0, 1)), nullptr);
    // The right of a counter-clockwise arc is outward, so the radius grows to 1 + 1 = 2 and the
    // angles stay.
    const std::unique_ptr<Feature2dList> arcs(FeatureCreator::CreateMultiLineFeature(&arc, 0, 1, 1.0, 1.0, 0));
    ASSERT_NE(arcs, nullptr);
    ExpectArc(arcs->GetFeature(0), P(0, 0), 2, 0, 90, ArcDirectionCounterClockwise);
}

TEST(FeatureCreatorParallel, MultiLineRefusals)
{
    const Ellipse2dFeature ellipse;
    const Text2dFeature text;
    // A polyline whose last two segments run on in one direction is refused. A corner there is
    // accepted, and so is a last segment that doubles back on the same line, from (10, 5) to (4,
    // 5).
    const Polyline2dFeature straightOn = Polyline({P(0, 0), P(0, 5), P(5, 5), P(10, 5)});
    const Polyline2dFeature turning = Polyline({P(0, 0), P(0, 5), P(5, 5), P(10, 0)});
    const Polyline2dFeature turningBack = Polyline({P(0, 0), P(5, 5), P(10, 5), P(4, 5)});
    // The list mixes feature types, and the casts give its elements the one pointer type that the
    // loop's type deduction needs.
    for (const Feature2dBase* refused : {static_cast<const Feature2dBase*>(&ellipse),
             static_cast<const Feature2dBase*>(&text), static_cast<const Feature2dBase*>(&straightOn),
             static_cast<const Feature2dBase*>(nullptr)})
        EXPECT_EQ(std::unique_ptr<Feature2dList>(FeatureCreator::CreateMultiLineFeature(refused, 1, 1, 1.0, 1.0, 1)),
            nullptr);
    EXPECT_NE(std::unique_ptr<Feature2dList>(FeatureCreator::CreateMultiLineFeature(&turning, 1, 1, 1.0, 1.0, 1)), nullptr);
    EXPECT_NE(std::unique_ptr<Feature2dList>(FeatureCreator::CreateMultiLineFeature(&turningBack, 1, 1, 1.0, 1.0, 1)),
        nullptr);
}
