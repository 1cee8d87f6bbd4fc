/*
 * Builds lines through FeatureCreator by several routes (axis-aligned, angled, along a straight
 * feature, tangent, perpendicular, from a polyline segment) and compares their ends with points
 * worked out by hand or by the geometry helpers. The creator hands back a raw pointer that the
 * caller owns; Made wraps it and ExpectLine checks the line inside. The points passed along give a
 * foot, a direction or a side, or choose among several solutions. A null result is how degenerate
 * or unsuitable input is refused, so refusals are checked beside the successes.
 */
#include "ConstructionTestUtil.h"
#include "EditToolTestUtil.h"

#include "ConvertFeatureToGeom2d.h"
#include "FeatureCreator.h"
#include "FeatureCreatorCurves.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Line.hxx>

#include <memory>

using edittest::Arc;
using edittest::Circle;
using edittest::ExpectLine;
using edittest::Line;
using edittest::Polyline;

namespace {

using LinePtr = std::unique_ptr<Line2dFeature>;

// The temporary returned here lives until the end of the full expression, so in
// ExpectLine(Made(...).get(), ...) the raw pointer stays valid for the whole check and the line is
// freed right after it. Null passes through, which lets refusals be compared with nullptr.
LinePtr Made(Line2dFeature* line)
{
    return LinePtr(line);
}

gp_Pnt2d P(double x, double y)
{
    return gp_Pnt2d(x, y);
}

} // namespace

TEST(FeatureCreatorLineConstruction, HorizontalAndVerticalByPointAndLength)
{
    const gp_Pnt2d o(0, 0);
    // The second point gives only its coordinate along the axis: (4, 7) ends the horizontal line
    // at x = 4 and the vertical one at y = 7.
    ExpectLine(Made(FeatureCreator::CreateHorizontalLineFeature(o, P(4, 7))).get(), o, P(4, 0));
    ExpectLine(Made(FeatureCreator::CreateVerticalLineFeature(o, P(4, 7))).get(), o, P(0, 7));
    // Straight above or below: no horizontal line; the same point: nothing.
    EXPECT_EQ(Made(FeatureCreator::CreateHorizontalLineFeature(o, P(0, 7))), nullptr);
    EXPECT_EQ(Made(FeatureCreator::CreateVerticalLineFeature(o, P(4, 0))), nullptr);
    // A length of 5e-8 counts as zero, so the refusal works with a tolerance and not with exact
    // equality.
    EXPECT_EQ(Made(FeatureCreator::CreateHorizontalLineFeature(o, P(5e-8, 0))), nullptr);

    // With a length given, the last point only picks the side. A point straight above the start,
    // on neither side, counts as the positive side.
    ExpectLine(Made(FeatureCreator::CreateHorizontalLineFeature(o, 5, P(0, 3))).get(), o, P(5, 0));
    ExpectLine(Made(FeatureCreator::CreateHorizontalLineFeature(o, 5, P(-1, 3))).get(), o, P(-5, 0));
    // A negative length turns the chosen side round: the point lies to the right, but -5 runs
    // left.
    ExpectLine(Made(FeatureCreator::CreateHorizontalLineFeature(o, -5, P(1, 3))).get(), o, P(-5, 0));
    ExpectLine(Made(FeatureCreator::CreateVerticalLineFeature(o, 5, P(3, 0))).get(), o, P(0, 5));
    ExpectLine(Made(FeatureCreator::CreateVerticalLineFeature(o, 5, P(3, -1))).get(), o, P(0, -5));
    EXPECT_EQ(Made(FeatureCreator::CreateHorizontalLineFeature(o, 0.0, P(1, 3))), nullptr);
}

TEST(FeatureCreatorLineConstruction, HorizontalOrVerticalByTheNearerAxis)
{
    const gp_Pnt2d o(0, 0);
    // The larger of |dx| and |dy| decides the axis, and the end keeps that coordinate: (2, 1)
    // gives (2, 0) and (1, -3) gives (0, -3). The first and third rows hold a tie to vertical.
    struct Case {
        gp_Pnt2d p2;
        gp_Pnt2d end;
    } cases[] = {
        {P(1, 1), P(0, 1)}, // exactly 45 degrees: vertical
        {P(2, 1), P(2, 0)},
        {P(-1, -1), P(0, -1)},
        {P(-3, 1), P(-3, 0)},
        {P(1, -3), P(0, -3)},
    };
    for (const Case& c : cases)
        ExpectLine(Made(FeatureCreator::CreateHorizontalVerticalLineFeature(o, c.p2)).get(), o, c.end);
    ExpectLine(Made(FeatureCreator::CreateHorizontalVerticalLineFeature(o, 4, P(1, 2))).get(), o, P(0, 4));
    ExpectLine(Made(FeatureCreator::CreateHorizontalVerticalLineFeature(o, 4, P(-2, 1))).get(), o, P(-4, 0));
    EXPECT_EQ(Made(FeatureCreator::CreateHorizontalVerticalLineFeature(o, o)), nullptr);
}

TEST(FeatureCreatorLineConstruction, UpToAFeatureUsesItsCarrier)
{
    const gp_Pnt2d o(0, 0);
    // Ends at y = -0.5, below the horizontal through the origin, so (5, 0) is found only on the
    // line that carries it.
    const Line2dFeature shortSegment = Line(5, -1, 5, -0.5);
    ExpectLine(Made(FeatureCreator::CreateHorizontalLineFeature(o, &shortSegment, P(5, -1))).get(), o, P(5, 0));
    const Line2dFeature ledge = Line(-1, 3, 1, 3);
    ExpectLine(Made(FeatureCreator::CreateVerticalLineFeature(o, &ledge, P(0, 3))).get(), o, P(0, 3));
    // An arc's whole circle: the meeting on its undrawn part nearest the pick.
    const Arc2dFeature arc = Arc(10, 0, 2, 90, 270);
    ExpectLine(Made(FeatureCreator::CreateHorizontalLineFeature(o, &arc, P(13, 0))).get(), o, P(12, 0));
    // The 45 degree line meets y = 3 at (3, 3), beyond the ledge's end at x = 1. The next check
    // reaches the same point with the direction given by (1, 1) instead of an angle.
    ExpectLine(Made(FeatureCreator::CreateAngledLineFeature(45, o, &ledge, P(0, 0))).get(), o, P(3, 3));
    ExpectLine(Made(FeatureCreator::CreateLineFeature(o, &ledge, P(1, 1))).get(), o, P(3, 3));

    // Horizontal and vertical meetings together: the nearest to the pick.
    const Circle2dFeature circle = Circle(3, 4, 5); // through (0, 0), (6, 0) and (0, 8)
    // The axes meet the circle at three points, the start itself among them. From (1, 7) the
    // distance to (0, 8) is about 1.4, to the origin 7.1 and to (6, 0) 8.6.
    ExpectLine(Made(FeatureCreator::CreateHorizontalVerticalLineFeature(o, &circle, P(1, 7))).get(), o, P(0, 8));
    ExpectLine(Made(FeatureCreator::CreateHorizontalVerticalLineFeature(o, &circle, P(5, 1))).get(), o, P(6, 0));

    // No meeting, no curve, no feature.
    const Line2dFeature parallel = Line(0, 2, 10, 2);
    Text2dFeature text;
    EXPECT_EQ(Made(FeatureCreator::CreateHorizontalLineFeature(o, &parallel, P(1, 2))), nullptr);
    EXPECT_EQ(Made(FeatureCreator::CreateHorizontalLineFeature(o, &text, P(1, 2))), nullptr);
    EXPECT_EQ(Made(FeatureCreator::CreateVerticalLineFeature(o, nullptr, P(1, 2))), nullptr);
    EXPECT_EQ(Made(FeatureCreator::CreateHorizontalVerticalLineFeature(o, &text, P(1, 2))), nullptr);
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(o, &text, P(1, 2))), nullptr);
    // The point that should give the direction is the start itself, so there is no direction to
    // follow to the ledge.
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(o, &ledge, o)), nullptr);
}

TEST(FeatureCreatorLineConstruction, EqualDistancesTakeTheFirstMeetingFound)
{
    // The horizontal through the origin meets the circle at (5, 0) and (-5, 0); the pick lies
    // midway.
    const Circle2dFeature circle = Circle(0, 0, 5);
    const Handle(Geom2d_Curve) carrier = CarrierCurve(&circle);
    // Repeats the intersection because which of two equally distant points comes first is up to
    // the library. Taking the expected end from here keeps the test from fixing a sign of its own;
    // both points are sqrt(34) from the pick.
    Geom2dAPI_InterCurveCurve intersector(carrier, new Geom2d_Line(P(0, 0), gp_Dir2d(1, 0)), 1e-6);
    ASSERT_EQ(intersector.NbPoints(), 2);
    const LinePtr line(FeatureCreator::CreateHorizontalLineFeature(P(0, 0), &circle, P(0, 3)));
    ExpectLine(line.get(), P(0, 0), intersector.Point(1));
}

TEST(FeatureCreatorLineConstruction, AtAnAngle)
{
    const gp_Pnt2d o(1, 1);
    // The point is projected onto the angled line: the offset (0, 4) measures 2 * sqrt(2) along 45
    // degrees, which leads from (1, 1) to (3, 3). An angle of 405 is one full turn more and gives
    // the same line.
    ExpectLine(Made(FeatureCreator::CreateAngledLineFeature(45, o, P(1, 5))).get(), o, P(3, 3));
    ExpectLine(Made(FeatureCreator::CreateAngledLineFeature(405, o, P(1, 5))).get(), o, P(3, 3));
    EXPECT_EQ(Made(FeatureCreator::CreateAngledLineFeature(0, o, P(1, 5))), nullptr); // foot on p1
    ExpectLine(Made(FeatureCreator::CreateAngledLineFeature(90, o, 3.0)).get(), o, P(1, 4));
    ExpectLine(Made(FeatureCreator::CreateAngledLineFeature(90, o, -3.0)).get(), o, P(1, -2));
    EXPECT_EQ(Made(FeatureCreator::CreateAngledLineFeature(90, o, 0.0)), nullptr);

    const gp_Pnt2d origin(0, 0);
    // Here the angle fixes only the axis, and the point decides which way along it: 270 degrees
    // with a point above the start runs up, not down.
    ExpectLine(Made(FeatureCreator::CreateLineFeature(origin, 10, 270, P(0, -5))).get(), origin, P(0, -10));
    ExpectLine(Made(FeatureCreator::CreateLineFeature(origin, 10, 270, P(0, 5))).get(), origin, P(0, 10));
    // The point (-3, -1) projects to about -3.1 along 30 degrees, so the line runs the opposite
    // way.
    const gp_Pnt2d along210 = GeometryTool::MovePoint(origin, 10, 210);
    ExpectLine(Made(FeatureCreator::CreateLineFeature(origin, 10, 30, P(-3, -1))).get(), origin, along210);
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(origin, 0.0, 30, P(-3, -1))), nullptr);
    // A point square to the axis, or on the start, favours neither direction. This form then makes
    // no line, where the horizontal and vertical ones fall back on the positive side.
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(origin, 10, 0, P(0, 4))), nullptr);
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(origin, 10, 0, origin)), nullptr);
}

TEST(FeatureCreatorLineConstruction, AlongAStraightFeature)
{
    const Line2dFeature base = Line(0, 0, 10, 0);
    ExpectLine(Made(FeatureCreator::CreateLineFeature(&base, P(3, 5), P(7, -2))).get(), P(3, 0), P(7, 0));
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(&base, P(3, 5), P(3, -2))), nullptr);
    ExpectLine(Made(FeatureCreator::CreateLineFeature(&base, P(3, 5), 4.0)).get(), P(3, 0), P(7, 0));
    // Unlike the angled form, this one does not read a negative length as the reverse direction.
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(&base, P(3, 5), -4.0)), nullptr);
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(&base, P(3, 5), 5e-8)), nullptr);

    // The feature's own direction: a line drawn right to left runs left.
    const Line2dFeature leftward = Line(10, 0, 0, 0);
    // Four to the left of the foot (3, 0) is (-1, 0), past the feature's end at x = 0: its ends do
    // not limit the new line.
    ExpectLine(Made(FeatureCreator::CreateLineFeature(&leftward, P(3, 5), 4.0)).get(), P(3, 0), P(-1, 0));
    InfiniteLine2dFeature infinite;
    infinite.SetPoint(P(0, 2));
    infinite.SetDirection(gp_Dir2d(0, -1));
    ExpectLine(Made(FeatureCreator::CreateLineFeature(&infinite, P(5, 1), 3.0)).get(), P(0, 1), P(0, -2));
    SemiInfiniteLine2dFeature ray;
    ray.SetPoint(P(1, 1));
    ray.SetDirection(gp_Dir2d(1, 1));
    ExpectLine(Made(FeatureCreator::CreateLineFeature(&ray, P(0, 2), P(4, 2))).get(), P(1, 1), P(3, 3));

    const Line2dFeature wall = Line(20, -1, 20, 1);
    ExpectLine(Made(FeatureCreator::CreateLineFeature(&base, P(3, 5), &wall, P(20, 0))).get(), P(3, 0), P(20, 0));
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(&base, P(3, 5), nullptr, P(20, 0))), nullptr);

    // Only straight features.
    const Circle2dFeature circle = Circle(0, 0, 1);
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(&circle, P(3, 5), P(7, -2))), nullptr);
    // The cast gives the null a feature pointer type, so that overload resolution picks the form
    // with a base feature.
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeature(static_cast<const Feature2dBase*>(nullptr), P(3, 5), 4.0)), nullptr);
}

TEST(FeatureCreatorLineConstruction, TangentFromAPoint)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    const gp_Pnt2d p1(10, 0);
    // From a distance of 10 to a circle of radius 5 the touching points lie at acos(5 / 10) = 60
    // degrees either side of the x axis: x = 2.5, y = +-4.33. The pick decides between them.
    const gp_Pnt2d upper(2.5, 5 * std::sqrt(3.0) / 2), lower(2.5, -5 * std::sqrt(3.0) / 2);
    ExpectLine(Made(FeatureCreator::CreateTangentLineFeature(p1, &circle, P(3, 5))).get(), p1, upper, 1e-7);
    ExpectLine(Made(FeatureCreator::CreateTangentLineFeature(p1, &circle, P(3, -5))).get(), p1, lower, 1e-7);
    EXPECT_EQ(Made(FeatureCreator::CreateTangentLineFeature(P(1, 0), &circle, P(3, 5))), nullptr);
    const Line2dFeature line = Line(0, 0, 1, 0);
    EXPECT_EQ(Made(FeatureCreator::CreateTangentLineFeature(p1, &line, P(3, 5))), nullptr);
    EXPECT_EQ(Made(FeatureCreator::CreateTangentLineFeature(p1, nullptr, P(3, 5))), nullptr);
}

TEST(FeatureCreatorLineConstruction, TangentToTwoFeaturesNearestThePicks)
{
    const Circle2dFeature left = Circle(0, 0, 2), right = Circle(10, 0, 2);
    // The outer tangents run along y = 2 and y = -2, the inner ones cross at (5, 0).
    ExpectLine(Made(FeatureCreator::CreateTangentLineFeature(&left, P(0, 3), &right, P(10, 3))).get(),
        P(0, 2), P(10, 2), 1e-7);
    ExpectLine(Made(FeatureCreator::CreateTangentLineFeature(&left, P(0, -3), &right, P(10, -3))).get(),
        P(0, -2), P(10, -2), 1e-7);
    // The inner tangent falling from left to right touches near (0.8, 1.83) and (9.2, -1.83),
    // close to both picks: the cosine is (2 + 2) / 10. The signs of y are enough to tell it from
    // the outer tangents and from the other inner one.
    const LinePtr inner(FeatureCreator::CreateTangentLineFeature(&left, P(1, 2), &right, P(9, -2)));
    ASSERT_NE(inner, nullptr);
    EXPECT_GT(inner->GetStartPoint().Y(), 0.0);
    EXPECT_LT(inner->GetEndPoint().Y(), 0.0);
    EXPECT_EQ(Made(FeatureCreator::CreateTangentLineFeature(&left, P(1, 2), nullptr, P(9, -2))), nullptr);
}

TEST(FeatureCreatorLineConstruction, TangentPicksAcrossZeroDegreesScoreTheShortWayRound)
{
    // Two circles one above the other; the tangent x = 5 touches both at 0 degrees. Picks just
    // below 0 degrees have parameters near 2 pi: measured plainly they lie nearer the tangent
    // x = -5, touching at 180 degrees.
    const Circle2dFeature lower = Circle(0, 0, 5), upper = Circle(0, 20, 5);
    // At -2 degrees the parameter is that of 358: plain differences are 358 to the tangent at 0
    // and 178 to the one at 180, while the short way round makes them 2 and 178.
    const gp_Pnt2d pick1 = geometrytest::PolarPoint(P(0, 0), 5, -2);
    const gp_Pnt2d pick2 = geometrytest::PolarPoint(P(0, 20), 5, -2);
    ExpectLine(Made(FeatureCreator::CreateTangentLineFeature(&lower, pick1, &upper, pick2)).get(),
        P(5, 0), P(5, 20), 1e-7);
}

TEST(FeatureCreatorLineConstruction, TangentAtAFeature)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    // The first point drops to (5, 0), where the tangent is x = 5, and the second point's foot on
    // that tangent ends the line.
    ExpectLine(Made(FeatureCreator::CreateTangentLineFeature(&circle, P(10, 0), P(7, 4))).get(), P(5, 0), P(5, 4), 1e-9);
    // The second point's foot is the touching point itself.
    EXPECT_EQ(Made(FeatureCreator::CreateTangentLineFeature(&circle, P(10, 0), P(8, 0))), nullptr);
    const auto stationary = constructiontest::StationaryStartCurve();
    EXPECT_EQ(Made(FeatureCreator::CreateTangentLineFeature(stationary.get(), P(0, 2), P(3, 3))), nullptr);
}

TEST(FeatureCreatorLineConstruction, PerpendicularFromAPoint)
{
    const Circle2dFeature circle = Circle(0, 0, 2);
    // The normals from (0, 5) meet the circle at (0, 2) and (0, -2). The pick (0, -3) is nearer
    // the far one, so the line crosses the circle to reach it.
    ExpectLine(Made(FeatureCreator::CreatePerpendicularLineFeature(P(0, 5), &circle, P(0, -3))).get(), P(0, 5), P(0, -2), 1e-9);
    ExpectLine(Made(FeatureCreator::CreatePerpendicularLineFeature(P(0, 5), &circle, P(0, 3))).get(), P(0, 5), P(0, 2), 1e-9);
    // From a point on the feature, the foot is the point itself.
    EXPECT_EQ(Made(FeatureCreator::CreatePerpendicularLineFeature(P(0, 2), &circle, P(0, 3))), nullptr);
    const Line2dFeature segment = Line(0, 0, 1, 0);
    EXPECT_EQ(Made(FeatureCreator::CreatePerpendicularLineFeature(P(4, 0), &segment, P(4, 1))), nullptr);
    // The segment's whole line.
    ExpectLine(Made(FeatureCreator::CreatePerpendicularLineFeature(P(4, 3), &segment, P(4, 1))).get(), P(4, 3), P(4, 0), 1e-9);
    Text2dFeature text;
    EXPECT_EQ(Made(FeatureCreator::CreatePerpendicularLineFeature(P(4, 3), &text, P(4, 1))), nullptr);
}

TEST(FeatureCreatorLineConstruction, PerpendicularStandingOnAFeature)
{
    const Circle2dFeature circle = Circle(0, 0, 2);
    // Stands on the circle at (2, 0), along the radius, out to the foot of (7, 3).
    ExpectLine(Made(FeatureCreator::CreatePerpendicularLineFeature(&circle, P(5, 0), P(7, 3))).get(), P(2, 0), P(7, 0), 1e-9);
    const Line2dFeature segment = Line(0, 0, 1, 0);
    // The standing point is also taken on the whole line: (6, 1) drops to (6, 0), beyond the end
    // at x = 1. The other point, (2, -4), is then dropped onto the normal x = 6.
    ExpectLine(Made(FeatureCreator::CreatePerpendicularLineFeature(&segment, P(6, 1), P(2, -4))).get(), P(6, 0), P(6, -4), 1e-9);
    // No normal where the curve stands still.
    const auto stationary = constructiontest::StationaryStartCurve();
    EXPECT_EQ(Made(FeatureCreator::CreatePerpendicularLineFeature(stationary.get(), P(0, 2), P(1, 3))), nullptr);
    EXPECT_EQ(Made(FeatureCreator::CreatePerpendicularLineFeature(nullptr, P(0, 2), P(1, 3))), nullptr);
}

TEST(FeatureCreatorLineConstruction, SegmentOfAPolyline)
{
    // A segment qualifies only when the pick's foot falls within its ends. (9, 6) is 1 from the
    // upright segment and 6 from the level one, while (15, -5) drops to x = 15 on one and y = -5
    // on the other, so the nearby corner does not help it.
    const Polyline2dFeature polyline = Polyline({P(0, 0), P(10, 0), P(10, 10)});
    ExpectLine(Made(FeatureCreator::CreateLineFeatureFromPolylineSegment(&polyline, P(9, 6))).get(), P(10, 0), P(10, 10));
    ExpectLine(Made(FeatureCreator::CreateLineFeatureFromPolylineSegment(&polyline, P(4, 1))).get(), P(0, 0), P(10, 0));
    // Beyond every segment's ends.
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeatureFromPolylineSegment(&polyline, P(15, -5))), nullptr);
    EXPECT_EQ(Made(FeatureCreator::CreateLineFeatureFromPolylineSegment(nullptr, P(4, 1))), nullptr);
}
