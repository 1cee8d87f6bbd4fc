/*
 * Checks how dimension features react to a polygon stretch. A test builds a dimension, usually has
 * FeatureCreator compute it, and hands it to Stretched with a polygon, a base and a target point,
 * which gives a new feature or null. The result is compared with a copy put through the
 * FeatureCreator update that the stretch should amount to, or with coordinates worked out by hand.
 * The computing comes first because text boxes and expected points are read from the computed
 * dimension.
 */
#include "ArcDimensionTestUtil.h"
#include "DimensionTestUtil.h"
#include "DimensionTool.h"
#include "FeatureCreator.h"
#include "FeatureStretching.h"
#include "FixedTextMeasurer.h"
#include "StretchTestUtil.h"
#include "TransformFeature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace arcdimtest;
using stretchtest::Box;
using stretchtest::Stretched;

namespace {

class FeatureStretchingDimensionTest : public ::testing::Test {
protected:
    FixedTextMeasurer measurer;
};

// The convex hull of squares of half side 1 about the points: a polygon that holds exactly
// those of a dimension's handles (all far apart).
TColgp_SequenceOfPnt2d Around(const std::vector<gp_Pnt2d>& points)
{
    // Four corners around a point keep the polygon's border one unit away from the handle, so the
    // inside test does not hinge on a point that sits on the border. The list must not be empty:
    // pop_back and front below need a hull point.
    std::vector<gp_Pnt2d> corners;
    for (const gp_Pnt2d& p : points) {
        for (double dx : {-1.0, 1.0})
            for (double dy : {-1.0, 1.0})
                corners.emplace_back(p.X() + dx, p.Y() + dy);
    }
    std::sort(corners.begin(), corners.end(),
        [](const gp_Pnt2d& a, const gp_Pnt2d& b) { return a.X() < b.X() || (a.X() == b.X() && a.Y() < b.Y()); });
    // Twice the signed area of the triangle o, a, b: positive for a left turn at a, zero for a
    // straight run. For o (-1, -1), a (-1, 1), b (1, -1) it is 0 * 0 - 2 * 2 = -4, a right turn,
    // and a is dropped from the hull.
    const auto cross = [](const gp_Pnt2d& o, const gp_Pnt2d& a, const gp_Pnt2d& b) {
        return (a.X() - o.X()) * (b.Y() - o.Y()) - (a.Y() - o.Y()) * (b.X() - o.X());
    };
    std::vector<gp_Pnt2d> hull;
    // The first pass walks the sorted corners and leaves the lower side; the second walks them in
    // reverse and adds the upper side. For the single point (0, 0) they give (-1, -1), (1, -1) and
    // then (1, 1), (-1, 1), a counterclockwise square.
    for (int pass = 0; pass < 2; ++pass) {
        // Points before this index belong to the finished side, and the second pass must not pop
        // them.
        const size_t floor = hull.size();
        for (const gp_Pnt2d& p : corners) {
            while (hull.size() >= floor + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0)
                hull.pop_back();
            hull.push_back(p);
        }
        // The last point of one side is the first of the next, so it is taken off to avoid a
        // double point.
        hull.pop_back();
        std::reverse(corners.begin(), corners.end());
    }
    TColgp_SequenceOfPnt2d polygon;
    for (const gp_Pnt2d& p : hull)
        polygon.Append(p);
    polygon.Append(hull.front());
    return polygon;
}

// A box well around a dimension's value text.
TColgp_SequenceOfPnt2d AroundText(const Dimension2dFeatureBase& d)
{
    const gp_Pnt2d& p = d.GetValueTextPoint();
    return Box(p.X() - 10, p.Y() - 4, p.X() + 10, p.Y() + 4);
}

// A stretch from kBase to kTarget shifts by (2, 3). The two parts differ, so a swap of x and y
// would show.
const gp_Pnt2d kBase(0, 0);
const gp_Pnt2d kTarget(2, 3);

template <class D>
D ComputedLinear()
{
    D d = straightdimtest::Linear<D>();
    // EXPECT is needed here because a failing ASSERT returns without a value and does not compile
    // in a function that returns one.
    EXPECT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    return d;
}

} // namespace

// A row names the handles inside the polygon and the update that must give the same dimension as
// the stretch. With S and D1 inside, the linear one must match the update by start and dimension
// start point to (2, 3). Some sets, such as S with D2, are expected to move the whole dimension,
// although E and D1 lie outside.
TEST_F(FeatureStretchingDimensionTest, LinearAndParallelDimensionsTakeTheirGripRows)
{
    // S (0, 0), E (100, 0), the dimension line from D1 (0, 20) to D2 (100, 20).
    const gp_Pnt2d s(0, 0), e(100, 0), d1(0, 20), d2(100, 20);
    // The same moved by the stretch.
    const gp_Pnt2d ms(2, 3), me(102, 3), md1(2, 23), md2(102, 23);
    using Linear = LinearDimension2dFeature;
    using Parallel = ParallelDimension2dFeature;
    using Rebuild = std::function<int(Linear*)>;
    // An empty std::function tests as false, which the loop takes as the sign to compare with a
    // translation instead of running an update.
    const Rebuild whole; // the translation
    const Rebuild unchanged = [](Linear*) { return 1; };
    const struct {
        const char* what;
        std::vector<gp_Pnt2d> inside;
        Rebuild linear, parallel;
    } rows[] = {
        {"S", {s}, [&](Linear* d) { return FeatureCreator::UpdateLinearDimensionFeatureByStartPoint(d, ms); },
            [&](Linear* d) {
                // The cast holds because the loop gives a parallel rebuild a copy of a Parallel
                // object. The last argument goes with the side: 1 where S or D1 leads, 0 where E
                // or D2 does. S, S D1 and S D1 D2 share this call, while the linear dimension has
                // another update for S alone.
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(static_cast<Parallel*>(d),
                    ms, 1);
            }},
        {"S D1", {s, d1},
            [&](Linear* d) { return FeatureCreator::UpdateLinearDimensionFeatureByStartAndDimStartPoint(d, ms); },
            [&](Linear* d) {
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(static_cast<Parallel*>(d),
                    ms, 1);
            }},
        {"S D1 D2", {s, d1, d2},
            [&](Linear* d) { return FeatureCreator::UpdateLinearDimensionFeatureByStartAndDimStartPoint(d, ms); },
            [&](Linear* d) {
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(static_cast<Parallel*>(d),
                    ms, 1);
            }},
        {"S D2", {s, d2}, whole, whole},
        {"S E",
            {s, e},
            [&](Linear* d) {
                return FeatureCreator::UpdateLinearDimensionFeatureByStartAndEndPoint(d, ms, me);
            },
            [&](Linear* d) {
                return FeatureCreator::UpdateParallelDimensionFeatureByStartAndEndPoint(static_cast<Parallel*>(d),
                    ms, me);
            }},
        {"S E D1", {s, e, d1}, whole, whole},
        {"S E D2", {s, e, d2}, whole, whole},
        {"E",
            {e},
            [&](Linear* d) { return FeatureCreator::UpdateLinearDimensionFeature(d, me, 90.0); },
            [&](Linear* d) {
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(static_cast<Parallel*>(d),
                    me, 0);
            }},
        {"E D1", {e, d1}, whole, whole},
        {"E D2", {e, d2},
            [&](Linear* d) { return FeatureCreator::UpdateLinearDimensionFeatureByEndAndDimEndPoint(d, me); },
            [&](Linear* d) {
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(static_cast<Parallel*>(d),
                    me, 0);
            }},
        {"D1", {d1},
            [&](Linear* d) { return FeatureCreator::UpdateLinearDimensionFeatureByDimStartPoint(d, md1); },
            [&](Linear* d) {
                return FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(static_cast<Parallel*>(d),
                    md1, 1);
            }},
        {"D1 D2", {d1, d2},
            [&](Linear* d) { return FeatureCreator::UpdateLinearDimensionFeatureByDimStartPoint(d, md1); },
            [&](Linear* d) {
                // With both ends of the dimension line inside, D1 leads: the expected call is the
                // one for D1 alone, and md2 plays no part.
                return FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(static_cast<Parallel*>(d),
                    md1, 1);
            }},
        {"D2", {d2},
            [&](Linear* d) { return FeatureCreator::UpdateLinearDimensionFeatureByDimEndPoint(d, md2); },
            [&](Linear* d) {
                return FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(static_cast<Parallel*>(d),
                    md2, 0);
            }},
        {"nothing", {gp_Pnt2d(50, 50)}, unchanged, unchanged},
    };
    const TransformFeature move(kBase, 1, 1, 1, 0, kTarget);
    for (const auto& row : rows) {
        for (bool parallel : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (parallel ? " parallel" : " linear"));
            std::unique_ptr<Linear> d(parallel ? new Parallel(ComputedLinear<Parallel>())
                                               : new Linear(ComputedLinear<Linear>()));
            const std::unique_ptr<Linear> result = Stretched(*d, Around(row.inside), kBase, kTarget);
            // A result is due even in the row with nothing inside: the box about (50, 50) holds no
            // handle, and the dimension comes back as an unchanged copy, not as null.
            ASSERT_TRUE(result);
            EXPECT_EQ(result->GetFeatureType(), d->GetFeatureType());
            const Rebuild& rebuild = parallel ? row.parallel : row.linear;
            std::unique_ptr<Feature2dBase> expected;
            if (rebuild) {
                expected.reset(d->CopyObject(Feature2dBase::CopyAllParts));
                ASSERT_EQ(rebuild(static_cast<Linear*>(expected.get())), 1);
            } else {
                expected.reset(move.Transformed(d.get()));
                ASSERT_TRUE(expected);
                // Ties the expected side to numbers, so that a transform that moved nothing could
                // not agree with a stretch that moved nothing.
                straightdimtest::ExpectNear(static_cast<Linear&>(*expected).GetStartPoint(), 2, 3);
            }
            EXPECT_EQ(dimensiontest::Record(*result), dimensiontest::Record(*expected));
        }
    }
}

// D1 alone is inside, which in the table above means the update by dimension start point. With the
// first projection line hidden, the update by start and dimension start point is expected instead,
// called with S shifted to (2, 3) although S is outside the polygon.
TEST_F(FeatureStretchingDimensionTest, AHiddenProjectionLineLetsTheDimensionLineCarryItsPoint)
{
    LinearDimension2dFeature d = ComputedLinear<LinearDimension2dFeature>();
    d.SetProjectionShow1(0);
    auto result = Stretched(d, Around({gp_Pnt2d(0, 20)}), kBase, kTarget);
    ASSERT_TRUE(result);
    LinearDimension2dFeature expected = d;
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeatureByStartAndDimStartPoint(&expected, gp_Pnt2d(2, 3)), 1);
    EXPECT_EQ(dimensiontest::Record(*result), dimensiontest::Record(expected));

    // A dimension without a dimension line has no handles to stretch.
    LinearDimension2dFeature broken = straightdimtest::Linear(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 90, 20, 90);
    EXPECT_FALSE(Stretched(broken, Around({gp_Pnt2d(0, 0)}), kBase, kTarget));
}

TEST_F(FeatureStretchingDimensionTest, FreeValueTextsMoveWhenWhollyInside)
{
    LinearDimension2dFeature d = straightdimtest::Linear();
    d.SetValueTextPosFreeMode(DimTextPosFree);
    d.SetValueTextPoint(gp_Pnt2d(50, 40));
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    // Copied after the update, so the expectations build on the computed place and not on the (50,
    // 40) set above.
    const gp_Pnt2d text = d.GetValueTextPoint();

    // The text alone: the dimension recomputed around it.
    auto moved = Stretched(d, AroundText(d), kBase, kTarget);
    ASSERT_TRUE(moved);
    straightdimtest::ExpectNear(moved->GetValueTextPoint(), text.X() + 2, text.Y() + 3);
    straightdimtest::ExpectNear(moved->GetStartPoint(), 0, 0);

    // Partly inside: the text stays, and with nothing else inside the copy is unchanged.
    const TColgp_SequenceOfPnt2d half = Box(text.X(), text.Y() - 4, text.X() + 10, text.Y() + 4);
    auto kept = Stretched(d, half, kBase, kTarget);
    ASSERT_TRUE(kept);
    EXPECT_EQ(dimensiontest::Record(*kept), dimensiontest::Record(d));

    // The start alone: the text stays.
    auto grip = Stretched(d, Around({gp_Pnt2d(0, 0)}), kBase, kTarget);
    ASSERT_TRUE(grip);
    straightdimtest::ExpectNear(grip->GetValueTextPoint(), text.X(), text.Y());
    straightdimtest::ExpectNear(grip->GetStartPoint(), 2, 3);

    // Both points, the dimension line's start and the text, but not its end: a whole move that
    // carries the text once.
    TColgp_SequenceOfPnt2d most;
    // The edge from (101, 1) to (70, 45) is at about x = 87.6 where y is 20, which leaves D2 (100,
    // 20) out. The edge from (30, 45) to (-1, 21) is at about y = 21.8 where x is 0, which keeps
    // D1 (0, 20) in.
    for (const gp_Pnt2d& p : {gp_Pnt2d(-1, -1), gp_Pnt2d(101, -1), gp_Pnt2d(101, 1), gp_Pnt2d(70, 45),
             gp_Pnt2d(30, 45), gp_Pnt2d(-1, 21), gp_Pnt2d(-1, -1)})
        most.Append(p);
    // Shows first that this polygon does take the text. The call gets a pointer it can write
    // through, so it works on a spare copy and d stays as it was for the stretch below.
    LinearDimension2dFeature probe = d;
    ASSERT_EQ(FeatureStretching::StretchDimensionText(&probe, most, kBase, kTarget, 0), 1);
    auto whole = Stretched(d, most, kBase, kTarget);
    ASSERT_TRUE(whole);
    straightdimtest::ExpectNear(whole->GetStartPoint(), 2, 3);
    straightdimtest::ExpectNear(whole->GetEndPoint(), 102, 3);
    // A text moved once by itself and again with the whole would be off by (4, 6) instead.
    straightdimtest::ExpectNear(whole->GetValueTextPoint(), text.X() + 2, text.Y() + 3);

    // A text at a position the user gave counts as free; one placed by the settings does not.
    LinearDimension2dFeature specified = straightdimtest::Linear();
    specified.SetHorizonPos(DimHorizonSpecified);
    specified.SetValueTextPoint(gp_Pnt2d(50, 40));
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&specified, 1, nullptr, 0), 1);
    EXPECT_EQ(FeatureStretching::StretchDimensionText(&specified, AroundText(specified), kBase, kTarget, 0), 1);
    LinearDimension2dFeature placed = ComputedLinear<LinearDimension2dFeature>();
    EXPECT_EQ(FeatureStretching::StretchDimensionText(&placed, AroundText(placed), kBase, kTarget, 1), 0);
}

// Start and end move one by one when inside, and the dimension is then measured again. With
// nothing inside the result is null, unlike the linear dimension, which comes back as an unchanged
// copy.
TEST_F(FeatureStretchingDimensionTest, RadiusAndDiameterDimensionsMoveTheirPoints)
{
    RadiusDimension2dFeature r = straightdimtest::Round<RadiusDimension2dFeature>(gp_Pnt2d(20, 0), gp_Pnt2d(0, 0));
    r.SetValueTextPosFreeMode(DimTextPosFree);
    r.SetValueTextPoint(gp_Pnt2d(30, 20));
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&r, 1, nullptr, 0), 1);
    const gp_Pnt2d text = r.GetValueTextPoint();

    // The free text wholly inside, the points outside: only the text moves.
    auto moved = Stretched(r, AroundText(r), kBase, kTarget);
    ASSERT_TRUE(moved);
    straightdimtest::ExpectNear(moved->GetValueTextPoint(), text.X() + 2, text.Y() + 3);
    straightdimtest::ExpectNear(moved->GetStartPoint(), 20, 0);
    straightdimtest::ExpectNear(moved->GetEndPoint(), 0, 0);
    EXPECT_EQ(ValueText(*moved), ValueText(r));

    // The start inside: it moves and the value is measured again.
    auto grown = Stretched(r, Box(19, -1, 21, 1), gp_Pnt2d(20, 0), gp_Pnt2d(30, 0));
    ASSERT_TRUE(grown);
    straightdimtest::ExpectNear(grown->GetStartPoint(), 30, 0);
    straightdimtest::ExpectNear(grown->GetValueTextPoint(), text.X(), text.Y());
    EXPECT_EQ(ValueText(*grown), "R30.00");
    EXPECT_FALSE(Stretched(r, Box(50, 50, 60, 60), kBase, kTarget));

    DiameterDimension2dFeature d =
        straightdimtest::Round<DiameterDimension2dFeature>(gp_Pnt2d(-20, 0), gp_Pnt2d(20, 0));
    ASSERT_EQ(FeatureCreator::UpdateDiameterDimensionFeature(&d, 1, nullptr, 0), 1);
    // Both points are inside and shift together: -20 + 2 = -18 and 20 + 2 = 22, with y at 3.
    auto shifted = Stretched(d, Box(-21, -5, 21, 5), kBase, kTarget);
    ASSERT_TRUE(shifted);
    straightdimtest::ExpectNear(shifted->GetStartPoint(), -18, 3);
    straightdimtest::ExpectNear(shifted->GetEndPoint(), 22, 3);
    // Two points onto one refuse the dimension.
    EXPECT_FALSE(Stretched(d, Box(19, -1, 21, 1), gp_Pnt2d(20, 0), gp_Pnt2d(-20, 0)));
}

// The points of these dimensions are no handles: the polygon can take the value text and nothing
// else, so a dimension whose text is not free gives null even when it lies wholly inside.
TEST_F(FeatureStretchingDimensionTest, AngularAndArcLengthDimensionsStretchOnlyAFreeText)
{
    AngularDimension2dFeature angular = Angular(gp_Pnt2d(30, 0), gp_Pnt2d(0, 30), 20, gp_Pnt2d(30, 30));
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&angular, 1, nullptr, 0), 1);
    const TColgp_SequenceOfPnt2d everything = Box(-100, -100, 100, 100);
    EXPECT_FALSE(Stretched(angular, everything, kBase, kTarget));

    angular.SetValueTextPosFreeMode(DimTextPosFree);
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&angular, 1, nullptr, 0), 1);
    const gp_Pnt2d text = angular.GetValueTextPoint();
    // The same polygon now gives a result, yet the start (30, 0) stays although it is inside.
    auto moved = Stretched(angular, everything, kBase, kTarget);
    ASSERT_TRUE(moved);
    straightdimtest::ExpectNear(moved->GetValueTextPoint(), text.X() + 2, text.Y() + 3);
    straightdimtest::ExpectNear(moved->GetStartPoint(), 30, 0);
    EXPECT_FALSE(Stretched(angular, Box(-1, -1, 31, 1), kBase, kTarget));

    ArcDimension2dFeature arc = ArcLength(20, 0, 90, 5);
    // The free mode with a leader counts as free like the plain one.
    arc.SetValueTextPosFreeMode(DimTextPosFreeWithLeader);
    ASSERT_EQ(FeatureCreator::UpdateArcDimensionFeature(&arc, 1, nullptr, 0), 1);
    auto arcMoved = Stretched(arc, AroundText(arc), kBase, kTarget);
    ASSERT_TRUE(arcMoved);
    straightdimtest::ExpectNear(arcMoved->GetValueTextPoint(), arc.GetValueTextPoint().X() + 2,
        arc.GetValueTextPoint().Y() + 3);
    EXPECT_EQ(arcMoved->GetStartAngle(), 0);
}
