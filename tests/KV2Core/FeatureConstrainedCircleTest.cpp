/*
 * Checks the search for circles and arcs that touch features, pass through points or have a given
 * radius or centre. The tests give known geometry to a solver, read the status of its Find call (1
 * for solutions, 0 for none) and then walk the stored curves by index. The next Find call replaces
 * those curves, so they must be read before another search. The helpers compare curves with
 * expected circles, or check that arcs come as complementary pairs with the right ends. Where the
 * order of solutions is open, the tests sort, take absolute values or look up the order first.
 */
#include "EditToolTestUtil.h"

#include "FeatureConstrainedCircle.h"
#include "Text2dFeature.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_OutOfRange.hxx>

#include <vector>

using edittest::Arc;
using edittest::Circle;
using edittest::Line;
using edittest::Near;

namespace {

// Gives the circle behind either kind of entry: a whole circle is read directly, an arc through
// the basis curve that it trims. The curve must be one of these two, since a failed second cast
// leaves a null handle to follow.
gp_Circ2d CircleOf(const Handle(Geom2d_Curve) & curve)
{
    Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(curve);
    if (circle.IsNull())
        circle = Handle(Geom2d_Circle)::DownCast(Handle(Geom2d_TrimmedCurve)::DownCast(curve)->BasisCurve());
    return circle->Circ2d();
}

// The adaptor carries the curve's own parameter bounds, so a trimmed arc gives the length of the
// arc and not that of its full circle.
double LengthOf(const Handle(Geom2d_Curve) & curve)
{
    return GCPnts_AbscissaPoint::Length(Geom2dAdaptor_Curve(curve));
}

// The entries are circles with these centres and radii, in this order.
void ExpectCircles(const FeatureConstrainedCircle& solver,
    const std::vector<std::pair<gp_Pnt2d, double>>& circles, double tolerance = 1e-7)
{
    // The sizes must agree before the loop, which indexes `circles` by the solver's count. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(solver.GetConstrainedCount(), static_cast<int>(circles.size()));
    for (int i = 0; i < solver.GetConstrainedCount(); ++i) {
        const Handle(Geom2d_Curve) curve = solver.GetConstrainedCurve(i);
        // Casts without the basis-curve step of CircleOf, so an arc is refused here even if it
        // lies on the right circle.
        ASSERT_FALSE(Handle(Geom2d_Circle)::DownCast(curve).IsNull()) << i;
        EXPECT_TRUE(Near(CircleOf(curve).Location(), circles[i].first, tolerance)) << i;
        EXPECT_NEAR(CircleOf(curve).Radius(), circles[i].second, tolerance) << i;
    }
}

// The entries come in pairs on one circle: the counter-clockwise arc from the start to the
// end, then the clockwise rest between the same points, together the whole circle.
void ExpectArcPairs(const FeatureConstrainedCircle& solver)
{
    // An empty list would pass the loop unnoticed, and an odd one would make it ask for an entry
    // past the last at i + 1.
    ASSERT_GT(solver.GetConstrainedCount(), 0);
    ASSERT_EQ(solver.GetConstrainedCount() % 2, 0);
    for (int i = 0; i < solver.GetConstrainedCount(); i += 2) {
        const auto forward = Handle(Geom2d_TrimmedCurve)::DownCast(solver.GetConstrainedCurve(i));
        const auto rest = Handle(Geom2d_TrimmedCurve)::DownCast(solver.GetConstrainedCurve(i + 1));
        ASSERT_FALSE(forward.IsNull() || rest.IsNull()) << i;
        const gp_Circ2d circle = CircleOf(forward);
        // A shared centre together with shared end points also fixes the radius, so the radii need
        // no check of their own.
        EXPECT_TRUE(Near(CircleOf(rest).Location(), circle.Location(), 1e-9)) << i;
        EXPECT_TRUE(Near(forward->StartPoint(), rest->StartPoint(), 1e-9)) << i;
        EXPECT_TRUE(Near(forward->EndPoint(), rest->EndPoint(), 1e-9)) << i;
        // For radius 1 through (0, 0) and (1, 1) the pair is a quarter and three quarters: pi / 2
        // + 3 pi / 2 = 2 pi. The same quarter twice would give only pi.
        EXPECT_NEAR(LengthOf(forward) + LengthOf(rest), 2 * M_PI * circle.Radius(), 1e-6) << i;
        // Counter-clockwise: the arc bulges to the right of the chord from start to end.
        const gp_Pnt2d middle = forward->Value((forward->FirstParameter() + forward->LastParameter()) / 2);
        // Example: about (0, 1) with radius 1 from (0, 0) to (1, 1), the middle is near (0.707,
        // 0.293). The cross product with the chord (1, 1) is 0.293 - 0.707 = -0.414, negative as
        // required.
        const gp_Vec2d chord(forward->StartPoint(), forward->EndPoint());
        EXPECT_LT(chord.Crossed(gp_Vec2d(forward->StartPoint(), middle)), 0.0) << i;
    }
}

// Every arc pair starts at `start` and ends at `end`.
void ExpectArcEnds(const FeatureConstrainedCircle& solver, const gp_Pnt2d& start,
    const gp_Pnt2d& end)
{
    // Both arcs of a pair share their ends, so even and odd entries get the same check. An empty
    // list passes here, which is why callers run ExpectArcPairs first.
    for (int i = 0; i < solver.GetConstrainedCount(); ++i) {
        const auto arc = Handle(Geom2d_TrimmedCurve)::DownCast(solver.GetConstrainedCurve(i));
        ASSERT_FALSE(arc.IsNull());
        EXPECT_TRUE(Near(arc->StartPoint(), start, 1e-6)) << i;
        EXPECT_TRUE(Near(arc->EndPoint(), end, 1e-6)) << i;
    }
}

} // namespace

TEST(FeatureConstrainedCircle, TangentToASegmentBeyondItsEnds)
{
    // The only circle of radius 1 through (10, 2) touching the x axis touches it at (10, 0),
    // far beyond the segment.
    const Line2dFeature segment = Line(0, 0, 1, 0);
    FeatureConstrainedCircle solver;
    EXPECT_EQ(solver.FindConstrainedCircle(&segment, gp_Pnt2d(10, 2), 1.0), 1);
    ExpectCircles(solver, {{gp_Pnt2d(10, 1), 1.0}});

    // The return value is a status and not a number of curves: the one circle is cut into two
    // arcs, so the count below is 2.
    EXPECT_EQ(solver.FindConstrainedArc(&segment, gp_Pnt2d(10, 2), 1.0), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 2);
    ExpectArcPairs(solver);
    ExpectArcEnds(solver, gp_Pnt2d(10, 0), gp_Pnt2d(10, 2));
}

TEST(FeatureConstrainedCircle, ArcsTakePartAsTheirWholeCircle)
{
    // The arc is the upper half; the circles of radius 1 through (0, -7) touch its circle below.
    const Arc2dFeature arc = Arc(0, 0, 5, 0, 180);
    FeatureConstrainedCircle solver;
    // The point lies 2 outside the circle of radius 5, exactly one diameter. So the solution
    // touches from outside with its centre at (0, -6), 5 + 1 = 6 from the origin; one touching
    // from inside would reach no farther than 5.
    ASSERT_EQ(solver.FindConstrainedCircle(&arc, gp_Pnt2d(0, -7), 1.0), 1);
    for (int i = 0; i < solver.GetConstrainedCount(); ++i) {
        const gp_Circ2d c = CircleOf(solver.GetConstrainedCurve(i));
        EXPECT_NEAR(c.Location().Distance(gp_Pnt2d(0, 0)), 6.0, 1e-7);
        EXPECT_LT(c.Location().Y(), 0.0);
    }
}

TEST(FeatureConstrainedCircle, ThroughTwoPointsWithARadius)
{
    FeatureConstrainedCircle solver;
    // The points are sqrt(2) apart, less than the diameter 2, so two circles fit, about (0, 1) and
    // (1, 0).
    ASSERT_EQ(solver.FindConstrainedCircle(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), 1.0), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 2);
    // The same solver is used again: the four arcs, two for each circle, replace the two circles
    // instead of joining them.
    ASSERT_EQ(solver.FindConstrainedArc(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), 1.0), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 4);
    ExpectArcPairs(solver);
    ExpectArcEnds(solver, gp_Pnt2d(0, 0), gp_Pnt2d(1, 1));
}

TEST(FeatureConstrainedCircle, PointsTooCloseGiveNothing)
{
    FeatureConstrainedCircle solver;
    // Fills the solver first, so that the zero count in the loop shows that a search without a
    // result also drops the earlier curves.
    ASSERT_EQ(solver.FindConstrainedCircle(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), 1.0), 1);
    const Line2dFeature line = Line(-5, 0, 5, 0);
    // The limit itself counts as too close: points 1e-7 apart are treated like equal ones.
    for (double gap : {1e-7, 5e-8, 0.0}) {
        const gp_Pnt2d p1(0, 1), p2(gap, 1);
        EXPECT_EQ(solver.FindConstrainedCircle(p1, p2, 1.0), 0) << gap;
        EXPECT_EQ(solver.GetConstrainedCount(), 0);
        // Filled again because the circle search above has just emptied the list; the arc search
        // needs something to clear too.
        ASSERT_EQ(solver.FindConstrainedArc(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), 1.0), 1);
        EXPECT_EQ(solver.FindConstrainedArc(p1, p2, 1.0), 0) << gap;
        EXPECT_EQ(solver.GetConstrainedCount(), 0);
        EXPECT_EQ(solver.FindConstrainedCircle(&line, p1, p2), 0) << gap;
        EXPECT_EQ(solver.FindConstrainedArc(&line, p1, p2), 0) << gap;
        EXPECT_EQ(solver.GetConstrainedCount(), 0);
    }
}

TEST(FeatureConstrainedCircle, BadInputGivesNothing)
{
    const Line2dFeature line = Line(-5, 0, 5, 0);
    Text2dFeature text;
    text.SetText("A");
    FeatureConstrainedCircle solver;
    const gp_Pnt2d p(0, 3);
    EXPECT_EQ(solver.FindConstrainedCircle(nullptr, p, 1.0), 0);
    EXPECT_EQ(solver.FindConstrainedCircle(&line, p, 0.0), 0);
    EXPECT_EQ(solver.FindConstrainedArc(&line, p, -1.0), 0);
    EXPECT_EQ(solver.FindConstrainedCircle(&line, &text, 1.0), 0);
    // A null pointer converts neither to a radius nor to a point, so this call reaches the
    // overload for three features.
    EXPECT_EQ(solver.FindConstrainedCircle(&line, &line, nullptr), 0);
    EXPECT_EQ(solver.FindConstrainedCircle(&text, gp_Pnt2d(0, 0)), 0);
    EXPECT_EQ(solver.FindConstrainedCircle(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), 0.0), 0);
    EXPECT_EQ(solver.GetConstrainedCount(), 0);
}

TEST(FeatureConstrainedCircle, TangentToTwoFeaturesThroughAPoint)
{
    // Between y = 0 and y = 2 through (0, 1): the circles of radius 1 about (-1, 1) and (1, 1).
    const Line2dFeature bottom = Line(-5, 0, 5, 0), top = Line(-5, 2, 5, 2);
    FeatureConstrainedCircle solver;
    ASSERT_EQ(solver.FindConstrainedCircle(&bottom, &top, gp_Pnt2d(0, 1)), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const gp_Circ2d c = CircleOf(solver.GetConstrainedCurve(i));
        EXPECT_NEAR(c.Radius(), 1.0, 1e-7);
        // The two centres differ in the sign of X, and their order is left open.
        EXPECT_NEAR(std::fabs(c.Location().X()), 1.0, 1e-7);
    }
    // The arcs run from the bottom line to the top one.
    ASSERT_EQ(solver.FindConstrainedArc(&bottom, &top, gp_Pnt2d(0, 1)), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 4);
    ExpectArcPairs(solver);
    for (int i = 0; i < 4; ++i) {
        const auto arc = Handle(Geom2d_TrimmedCurve)::DownCast(solver.GetConstrainedCurve(i));
        // The point (0, 1) selects the circles but ends no arc. About (1, 1) the arcs run from (1,
        // 0) to (1, 2).
        EXPECT_NEAR(arc->StartPoint().Y(), 0.0, 1e-6);
        EXPECT_NEAR(arc->EndPoint().Y(), 2.0, 1e-6);
    }
}

TEST(FeatureConstrainedCircle, TangentToAFeatureThroughTwoPoints)
{
    // Touching the x axis through (-1, 1) and (1, 1): the unit circle about (0, 1).
    const Line2dFeature axis = Line(-5, 0, 5, 0);
    FeatureConstrainedCircle solver;
    // By symmetry the centre is (0, k) with radius k, and 1 + (1 - k)^2 = k^2 gives k = 1 as the
    // single solution.
    ASSERT_EQ(solver.FindConstrainedCircle(&axis, gp_Pnt2d(-1, 1), gp_Pnt2d(1, 1)), 1);
    ExpectCircles(solver, {{gp_Pnt2d(0, 1), 1.0}});
    ASSERT_EQ(solver.FindConstrainedArc(&axis, gp_Pnt2d(-1, 1), gp_Pnt2d(1, 1)), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 2);
    ExpectArcPairs(solver);
    // The arcs run from the touching point to the second given point; the first one, (-1, 1), is
    // merely passed on the way by the clockwise arc.
    ExpectArcEnds(solver, gp_Pnt2d(0, 0), gp_Pnt2d(1, 1));
}

TEST(FeatureConstrainedCircle, TangentToTwoFeaturesWithARadius)
{
    const Line2dFeature x = Line(-5, 0, 5, 0), y = Line(0, -5, 0, 5);
    FeatureConstrainedCircle solver;
    ASSERT_EQ(solver.FindConstrainedCircle(&x, &y, 1.0), 1);
    // One circle in each quadrant, with centres at (1, 1), (-1, 1), (-1, -1) and (1, -1).
    ASSERT_EQ(solver.GetConstrainedCount(), 4);
    ASSERT_EQ(solver.FindConstrainedArc(&x, &y, 1.0), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 8);
    ExpectArcPairs(solver);
    // About (1, 1) the counter-clockwise arc from (1, 0) to (0, 1) covers 270 degrees, so the
    // first arc of a pair can be the longer one.
    for (int i = 0; i < 8; ++i) {
        const auto arc = Handle(Geom2d_TrimmedCurve)::DownCast(solver.GetConstrainedCurve(i));
        EXPECT_NEAR(arc->StartPoint().Y(), 0.0, 1e-7) << "from the first feature";
        EXPECT_NEAR(arc->EndPoint().X(), 0.0, 1e-7) << "to the second";
    }
}

TEST(FeatureConstrainedCircle, ThreeFeaturesTouchedAtOnePointByTheFirstAndThird)
{
    // The unit circle and the line y = 1 touch at (0, 1); the solution circle about (0, 2) touches
    // both there and the line y = 3 at (0, 3).
    const Circle2dFeature unit = Circle(0, 0, 1);
    const Line2dFeature top = Line(-5, 3, 5, 3), tangent = Line(-5, 1, 5, 1);
    FeatureConstrainedCircle solver;
    // Touching y = 1 and y = 3 sets the radius to 1 and the centre's Y to 2. Touching the unit
    // circle from outside then needs a centre 2 from the origin, which leaves (0, 2).
    ASSERT_EQ(solver.FindConstrainedCircle(&unit, &top, &tangent), 1);
    for (int i = 0; i < solver.GetConstrainedCount(); ++i) {
        EXPECT_TRUE(Near(CircleOf(solver.GetConstrainedCurve(i)).Location(), gp_Pnt2d(0, 2), 1e-6));
    }
    ASSERT_EQ(solver.FindConstrainedArc(&unit, &top, &tangent), 1);
    ExpectArcPairs(solver);
    // First and third feature are touched at the same point, so an arc between them would have no
    // length. The arcs end at the second feature instead.
    ExpectArcEnds(solver, gp_Pnt2d(0, 1), gp_Pnt2d(0, 3));
}

TEST(FeatureConstrainedCircle, ThreeFeaturesArcRunsFromTheFirstToTheThird)
{
    // Three sides of a square of side 2 about the origin: the inscribed unit circle among others.
    const Line2dFeature bottom = Line(-5, -1, 5, -1), left = Line(-1, -5, -1, 5), top = Line(-5, 1, 5, 1);
    FeatureConstrainedCircle solver;
    ASSERT_EQ(solver.FindConstrainedArc(&bottom, &left, &top), 1);
    ExpectArcPairs(solver);
    for (int i = 0; i < solver.GetConstrainedCount(); ++i) {
        const auto arc = Handle(Geom2d_TrimmedCurve)::DownCast(solver.GetConstrainedCurve(i));
        // The left side shapes the solutions but ends no arc. The circles about (0, 0) and (-2, 0)
        // both fit, with ends at Y = -1 and Y = 1.
        EXPECT_NEAR(arc->StartPoint().Y(), -1.0, 1e-6);
        EXPECT_NEAR(arc->EndPoint().Y(), 1.0, 1e-6);
    }
}

TEST(FeatureConstrainedCircle, AboutACentre)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    FeatureConstrainedCircle solver;
    ASSERT_EQ(solver.FindConstrainedCircle(&circle, gp_Pnt2d(1, 0)), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 2);
    std::vector<double> radii;
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Near(CircleOf(solver.GetConstrainedCurve(i)).Location(), gp_Pnt2d(1, 0), 1e-12));
        radii.push_back(CircleOf(solver.GetConstrainedCurve(i)).Radius());
    }
    // The nearest foot (5, 0) is 4 away from the centre and the farthest, (-5, 0), is 6 away;
    // sorting removes the dependence on their order.
    std::sort(radii.begin(), radii.end());
    EXPECT_NEAR(radii[0], 4.0, 1e-9);
    EXPECT_NEAR(radii[1], 6.0, 1e-9);

    // A centre on the curve gives no circle for that foot.
    ASSERT_EQ(solver.FindConstrainedCircle(&circle, gp_Pnt2d(5, 0)), 1);
    ExpectCircles(solver, {{gp_Pnt2d(5, 0), 10.0}});
    const Line2dFeature line = Line(0, 0, 10, 0);
    // A line has a single foot, here at distance 0, so nothing remains and the call reports 0.
    EXPECT_EQ(solver.FindConstrainedCircle(&line, gp_Pnt2d(3, 0)), 0);
    EXPECT_EQ(solver.GetConstrainedCount(), 0);
    // The foot (30, 0) lies beyond the segment's end at X = 10: the line is extended, as in the
    // tangent searches.
    ASSERT_EQ(solver.FindConstrainedCircle(&line, gp_Pnt2d(30, 4)), 1);
    ExpectCircles(solver, {{gp_Pnt2d(30, 4), 4.0}});
}

TEST(FeatureConstrainedCircle, CurveLibraryFailureGivesZero)
{
    // The solver cannot place circles of this radius about a circle and a line.
    const Circle2dFeature circle = Circle(0, 0, 5);
    const Line2dFeature line = Line(0, 0, 1, 0);
    FeatureConstrainedCircle solver;
    // The radius is positive and finite, but its square overflows a double. The failure must come
    // back as 0, since an exception leaving the call would fail the test.
    EXPECT_EQ(solver.FindConstrainedCircle(&circle, &line, 1e300), 0);
    EXPECT_EQ(solver.FindConstrainedArc(&circle, &line, 1e300), 0);
    EXPECT_EQ(solver.GetConstrainedCount(), 0);
}

TEST(FeatureConstrainedCircle, NearestSolution)
{
    FeatureConstrainedCircle solver;
    EXPECT_EQ(solver.GetNearestConstrained(gp_Pnt2d(0, 0)), -1);

    // About (0, 1) and (1, 0), radius 1; which comes first is the solver's order.
    ASSERT_EQ(solver.FindConstrainedCircle(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), 1.0), 1);
    ASSERT_EQ(solver.GetConstrainedCount(), 2);
    // Looks up which index holds the circle about (0, 1), so the table below stays valid for
    // either order.
    const int upper = CircleOf(solver.GetConstrainedCurve(0)).Location().Y() > 0.5 ? 0 : 1;
    // For the pick outside both circles the distance to the circumference decides: (-2, 3) is 2.83
    // from (0, 1) and 4.24 from (1, 0), so 1.83 against 3.24.
    struct Case {
        gp_Pnt2d pick;
        int index;
    } cases[] = {
        {gp_Pnt2d(-0.5, 1.2), upper},     // inside the upper circle only
        {gp_Pnt2d(1.5, -0.5), 1 - upper}, // inside the lower only
        {gp_Pnt2d(-2, 3), upper},         // outside both, nearer the upper circumference
        {gp_Pnt2d(0.9, 0.2), 1 - upper},  // inside both, nearer the lower centre
        {gp_Pnt2d(0.05, 0.95), upper},    // inside both, nearer the upper centre
    };
    for (const Case& c : cases)
        EXPECT_EQ(solver.GetNearestConstrained(c.pick), c.index) << c.pick.X() << ", " << c.pick.Y();

    // Of an arc pair the counter-clockwise arc, the even index.
    ASSERT_EQ(solver.FindConstrainedArc(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), 1.0), 1);
    // Both arcs of a pair lie on one circle and would tie. `upper` numbered the circles and not
    // the arcs, so the centre is compared here.
    const int nearest = solver.GetNearestConstrained(gp_Pnt2d(-0.5, 1.2));
    EXPECT_EQ(nearest % 2, 0);
    EXPECT_TRUE(Near(CircleOf(solver.GetConstrainedCurve(nearest)).Location(), gp_Pnt2d(0, 1), 1e-9));
}

TEST(FeatureConstrainedCircle, CopiesShareTheCurvesAndIndexesAreChecked)
{
    FeatureConstrainedCircle solver;
    ASSERT_EQ(solver.FindConstrainedCircle(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), 1.0), 1);
    FeatureConstrainedCircle copy;
    copy = solver;
    ASSERT_EQ(copy.GetConstrainedCount(), 2);
    // Handles compare by the object they point to, so this demands the very same curve and not
    // merely an equal one.
    EXPECT_EQ(copy.GetConstrainedCurve(1), solver.GetConstrainedCurve(1));
    // With two curves the valid indexes are 0 and 1; both neighbours of that range must throw.
    EXPECT_THROW(solver.GetConstrainedCurve(2), Standard_OutOfRange);
    EXPECT_THROW(solver.GetConstrainedCurve(-1), Standard_OutOfRange);
}
