/*
 * Checks the figures and status codes that MeasureTool returns for lengths, areas, centroids and
 * angles. Each test builds its own features or points, passes features by address, and reads the
 * answer from the return value or from reference arguments that are paired with a status. Angles
 * are in degrees, counterclockwise, from 0 up to 360. The subjects go from single features to
 * pairs: first the line points taken from two features, then the vertex, start and end of the
 * angle between two segments, then that angle itself. The tests share no state, so they can run in
 * any order.
 */
#include "EditToolTestUtil.h"
#include "GeometryTestUtil.h"

#include "BSplineCurve2dFeature.h"
#include "Ellipse2dFeature.h"
#include "FeatureCreator.h"
#include "InfiniteLine2dFeature.h"
#include "MeasureTool.h"
#include "PointMarker2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <memory>

using edittest::Arc;
using edittest::Circle;
using edittest::EllipseArc;
using edittest::Line;
using edittest::Near;
using edittest::Polyline;
using geometrytest::Points;

namespace {

// The direction goes through gp_Dir2d, which normalizes it, so dx and dy need not form a unit
// vector. They must not both be zero, because gp_Dir2d raises an exception for a vector without
// length.
InfiniteLine2dFeature InfiniteLine(double x, double y, double dx, double dy)
{
    InfiniteLine2dFeature line;
    line.SetPoint(gp_Pnt2d(x, y));
    line.SetDirection(gp_Dir2d(dx, dy));
    return line;
}

// Takes its arguments as InfiniteLine does, but the point is the fixed end of the ray and the
// direction is the way it runs on.
SemiInfiniteLine2dFeature Ray(double x, double y, double dx, double dy)
{
    SemiInfiniteLine2dFeature ray;
    ray.SetPoint(gp_Pnt2d(x, y));
    ray.SetDirection(gp_Dir2d(dx, dy));
    return ray;
}

} // namespace

// The expected values can be worked out by hand: the line is a 3-4-5 triangle's long side, the
// polyline adds a vertical edge of 6 to it for 11, and the arc of radius 2 covers 270 degrees, so
// 2 * 3/2 * pi = 3 * pi.
TEST(MeasureTool, FeatureLengths)
{
    const Line2dFeature line = Line(0, 0, 3, 4);
    const Polyline2dFeature polyline = Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(3, 4), gp_Pnt2d(3, 10)});
    const Circle2dFeature circle = Circle(1, 1, 1);
    const Arc2dFeature arc = Arc(0, 0, 2, 0, 90, ArcDirectionClockwise);
    const EllipseArc2dFeature quarter = EllipseArc(2, 1, 0, 90);
    const PointMarker2dFeature marker;
    EXPECT_DOUBLE_EQ(MeasureTool::GetFeatureLength(&line), 5.0);
    EXPECT_DOUBLE_EQ(MeasureTool::GetFeatureLength(&polyline), 11.0);
    EXPECT_NEAR(MeasureTool::GetFeatureLength(&circle), 2 * M_PI, 1e-12);
    // A clockwise arc from 0 to 90 runs the long way round.
    EXPECT_NEAR(MeasureTool::GetFeatureLength(&arc), 3 * M_PI, 1e-9);
    // A quarter of the 2 x 1 ellipse (complete elliptic integral, k^2 = 3/4).
    EXPECT_NEAR(MeasureTool::GetFeatureLength(&quarter), 2.4221120551, 1e-9);
    // A feature without extent and a null pointer both answer exactly 0, so a caller cannot tell
    // the two apart by the length.
    EXPECT_EQ(MeasureTool::GetFeatureLength(&marker), 0.0);
    EXPECT_EQ(MeasureTool::GetFeatureLength(nullptr), 0.0);
}

// The ellipse area is pi * 2 * 3. An open feature such as the line encloses nothing and answers
// exactly 0.
TEST(MeasureTool, FeatureAreas)
{
    const Circle2dFeature circle = Circle(5, 5, 1);
    Ellipse2dFeature ellipse;
    ellipse.SetRadius(2, 3);
    const Line2dFeature line = Line(0, 0, 3, 4);
    EXPECT_NEAR(MeasureTool::GetFeatureArea(&circle), M_PI, 1e-12);
    EXPECT_NEAR(MeasureTool::GetFeatureArea(&ellipse), 6 * M_PI, 1e-12);
    EXPECT_EQ(MeasureTool::GetFeatureArea(&line), 0.0);
}

// The area has no sign: the 4 x 3 rectangle gives 12 in both directions, and the centroid must not
// flip with the direction either. The ring has to repeat its first point at the end.
TEST(MeasureTool, PolygonAreaAndCentroidEitherWayRound)
{
    const TColgp_SequenceOfPnt2d ring = Points({gp_Pnt2d(0, 0), gp_Pnt2d(4, 0), gp_Pnt2d(4, 3),
        gp_Pnt2d(0, 3), gp_Pnt2d(0, 0)});
    const TColgp_SequenceOfPnt2d reversed = Points({gp_Pnt2d(0, 0), gp_Pnt2d(0, 3), gp_Pnt2d(4, 3),
        gp_Pnt2d(4, 0), gp_Pnt2d(0, 0)});
    for (const TColgp_SequenceOfPnt2d* r : {&ring, &reversed}) {
        EXPECT_DOUBLE_EQ(MeasureTool::GetPolygonArea(*r), 12.0);
        gp_Pnt2d centroid;
        MeasureTool::GetPolygonCentroid(*r, centroid);
        EXPECT_TRUE(Near(centroid, gp_Pnt2d(2, 1.5), 1e-12));
    }
    // Without the closing point the last edge is missing.
    const TColgp_SequenceOfPnt2d moved = Points({gp_Pnt2d(1, 1), gp_Pnt2d(5, 1), gp_Pnt2d(5, 4),
        gp_Pnt2d(1, 4), gp_Pnt2d(1, 1)});
    // The rectangle is moved off the origin because an edge that ends at the origin adds nothing
    // to the cross product sum, so its loss would not show. Here the four points without the
    // closing one sum to -4 + 15 + 16 = 27, half of which is 13.5; the missing edge from (1, 4) to
    // (1, 1) adds -3, giving 24 and the true area 12.
    TColgp_SequenceOfPnt2d open = moved;
    open.Remove(open.Length());
    EXPECT_DOUBLE_EQ(MeasureTool::GetPolygonArea(moved), 12.0);
    EXPECT_DOUBLE_EQ(MeasureTool::GetPolygonArea(open), 13.5);

    const TColgp_SequenceOfPnt2d collinear =
        Points({gp_Pnt2d(1, 1), gp_Pnt2d(2, 2), gp_Pnt2d(5, 5), gp_Pnt2d(1, 1)});
    // Points on one line enclose no area to divide by. The centroid is then set to the origin;
    // starting from (9, 9) shows that the argument is overwritten and not just left alone.
    gp_Pnt2d centroid(9, 9);
    MeasureTool::GetPolygonCentroid(collinear, centroid);
    EXPECT_TRUE(Near(centroid, gp_Pnt2d(0, 0), 0.0));
}

TEST(MeasureTool, AnglesOfPoints)
{
    // The first point is the vertex, and the angle runs counterclockwise from the second point to
    // the third. Swapping those two therefore gives 360 - 90 = 270, not 90 again.
    EXPECT_NEAR(MeasureTool::GetAngle(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(0, 1)), 90.0, 1e-12);
    EXPECT_NEAR(MeasureTool::GetAngle(gp_Pnt2d(0, 0), gp_Pnt2d(0, 1), gp_Pnt2d(1, 0)), 270.0, 1e-12);
    // With two points the angle is that of the direction from the first to the second: (1, 1) to
    // (1, 0) points straight down, hence 270. Where a direction has no length, as in the two
    // checks after this one, the answer is 0.
    EXPECT_NEAR(MeasureTool::GetAngle(gp_Pnt2d(1, 1), gp_Pnt2d(1, 0)), 270.0, 1e-12);
    EXPECT_EQ(MeasureTool::GetAngle(gp_Pnt2d(1, 1), gp_Pnt2d(1, 1)), 0.0);
    EXPECT_EQ(MeasureTool::GetAngle(gp_Pnt2d(0, 0), gp_Pnt2d(0, 0), gp_Pnt2d(1, 0)), 0.0);
}

// The edge number matters for a polyline, where it counts from 0: three points have edges 0 and 1,
// and edge 2 answers 0. The same 0 comes back for a circle, which has no direction, so 0 alone
// does not prove that an angle was found.
TEST(MeasureTool, AngleOfOneFeature)
{
    Text2dFeature text;
    text.SetAngle(30);
    const Polyline2dFeature polyline = Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, -1)});
    const Line2dFeature line = Line(1, 1, 0, 2);
    const InfiniteLine2dFeature infinite = InfiniteLine(5, 5, 0, -1);
    const SemiInfiniteLine2dFeature ray = Ray(0, 0, -1, -1);
    const Circle2dFeature circle = Circle(0, 0, 1);
    struct Case {
        const Feature2dBase* feature;
        int edge;
        double angle;
    } cases[] = {
        {&line, 0, 135},
        {&polyline, 0, 0},
        {&polyline, 1, 270},
        {&polyline, 2, 0}, // no such edge
        {&infinite, 0, 270},
        {&ray, 0, 225},
        {&text, 0, 30},
        {&circle, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MeasureTool::GetFeatureAngle(c.feature, c.edge), c.angle, 1e-9)
            << c.feature->GetFeatureType() << " edge " << c.edge;

    // An arc answers its sweep, not a direction. Going from 350 to 10 counterclockwise passes
    // through 0 and covers 20 degrees; clockwise it covers the remaining 340.
    const Arc2dFeature ccw = Arc(0, 0, 1, 350, 10), cw = Arc(0, 0, 1, 350, 10, ArcDirectionClockwise);
    EXPECT_NEAR(MeasureTool::GetFeatureAngle(&ccw, 0), 20.0, 1e-9);
    EXPECT_NEAR(MeasureTool::GetFeatureAngle(&cw, 0), 340.0, 1e-9);
}

// The status is 1 when both features yield a pair of points, and 0 for the same line taken twice
// or a feature or edge that has no line. One polyline may serve as both features as long as the
// edges differ.
TEST(MeasureTool, LinePointsOfTwoFeatures)
{
    const Line2dFeature line = Line(0, 0, 10, 0);
    const Polyline2dFeature polyline = Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)});
    const InfiniteLine2dFeature infinite = InfiniteLine(2, 3, 0, 1);
    gp_Pnt2d a1, a2, b1, b2;
    EXPECT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&line, &line, a1, a2, b1, b2, 0, 0), 0);
    ASSERT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&polyline, &polyline, a1, a2, b1, b2, 0, 1), 1);
    EXPECT_TRUE(Near(a2, gp_Pnt2d(1, 0), 0.0));
    EXPECT_TRUE(Near(b2, gp_Pnt2d(1, 1), 0.0));
    ASSERT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&line, &infinite, a1, a2, b1, b2, 0, 0), 1);
    // An infinite line has no ends, so its pair is its defining point and that point plus the unit
    // direction: (2, 3) and (2, 3 + 1).
    EXPECT_TRUE(Near(b1, gp_Pnt2d(2, 3), 0.0));
    EXPECT_TRUE(Near(b2, gp_Pnt2d(2, 4), 1e-15));

    // Two copies of one document feature share its record id.
    Line2dFeature stored = Line(0, 0, 0, 5), copy = Line(0, 0, 0, 5);
    stored.SetRecordID(7);
    copy.SetRecordID(7);
    EXPECT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&stored, &copy, a1, a2, b1, b2, 0, 0), 0);
    // Two features outside a document are two features.
    const Line2dFeature other = Line(0, 0, 0, 5);
    EXPECT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&line, &other, a1, a2, b1, b2, 0, 0), 1);

    // A feature that is not linear fails after the first pair is written.
    const Circle2dFeature circle = Circle(0, 0, 1);
    // This value differs from what the call writes, so the check below proves that the output
    // arguments may change even when the status is 0. Callers must not read them as untouched
    // after a failure.
    a1 = gp_Pnt2d(-1, -1);
    EXPECT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&infinite, &circle, a1, a2, b1, b2, 0, 0), 0);
    EXPECT_TRUE(Near(a1, gp_Pnt2d(2, 3), 0.0));
    EXPECT_EQ(MeasureTool::GetLinePointsOfFeatureAndFeature(&polyline, &line, a1, a2, b1, b2, 5, 0), 0);
}

// The arc position sets the radius by its distance from the vertex, and the start and end are
// where that arc meets the two segments. A position of (0, 3) gives radius 3 and the points (3, 0)
// and (0, 3). With (0, 20) the radius exceeds the segments' length of 10, so both points stop at
// the far ends.
TEST(MeasureTool, StartAndEndOfTheAngleBetweenTwoSegments)
{
    const gp_Pnt2d origin(0, 0), xEnd(10, 0), yEnd(0, 10);
    struct Case {
        gp_Pnt2d arcPosition;
        gp_Pnt2d start, end;
    } cases[] = {
        {gp_Pnt2d(0, 3), gp_Pnt2d(3, 0), gp_Pnt2d(0, 3)},
        {gp_Pnt2d(0, 20), gp_Pnt2d(10, 0), gp_Pnt2d(0, 10)}, // beyond the far ends
    };
    for (const Case& c : cases) {
        gp_Pnt2d v, s, e;
        ASSERT_EQ(MeasureTool::GetStartAndEndPointFromTwoLine(origin, xEnd, FeatureTypeLine, origin,
                      yEnd, FeatureTypeLine, gp_Pnt2d(5, 0), gp_Pnt2d(0, 5),
                      c.arcPosition, v, s, e),
            1);
        EXPECT_TRUE(Near(v, origin, 1e-9));
        EXPECT_TRUE(Near(s, c.start, 1e-9));
        EXPECT_TRUE(Near(e, c.end, 1e-9));
    }
    gp_Pnt2d v, s, e;
    // An arc position on the vertex leaves no radius and answers -2, while the parallel lines of
    // the next call have no vertex and answer -1.
    EXPECT_EQ(MeasureTool::GetStartAndEndPointFromTwoLine(origin, xEnd, FeatureTypeLine, origin, yEnd,
                  FeatureTypeLine, gp_Pnt2d(5, 0), gp_Pnt2d(0, 5), origin, v, s, e),
        -2);
    EXPECT_EQ(MeasureTool::GetStartAndEndPointFromTwoLine(origin, xEnd, FeatureTypeLine, gp_Pnt2d(0, 1),
                  gp_Pnt2d(10, 1), FeatureTypeLine, gp_Pnt2d(5, 0), gp_Pnt2d(5, 1),
                  gp_Pnt2d(3, 3), v, s, e),
        -1);
}

TEST(MeasureTool, StartOnTheExtensionBetweenVertexAndNearEnd)
{
    // Segment A from (5,0) to (10,0) meets the y axis at the origin off its extent: an arc of
    // radius 3 crosses A's extension, so the start is A's near end.
    gp_Pnt2d v, s, e;
    ASSERT_EQ(MeasureTool::GetStartAndEndPointFromTwoLine(gp_Pnt2d(5, 0), gp_Pnt2d(10, 0), FeatureTypeLine,
                  gp_Pnt2d(0, 0), gp_Pnt2d(0, 10), FeatureTypeLine, gp_Pnt2d(7, 0),
                  gp_Pnt2d(0, 5), gp_Pnt2d(0, 3), v, s, e),
        1);
    EXPECT_TRUE(Near(s, gp_Pnt2d(5, 0), 1e-9));
    EXPECT_TRUE(Near(e, gp_Pnt2d(0, 3), 1e-9));
}

// The arc position (0.5, 3) lies 3 from the vertex, so the start falls at 0.5 - 3 = -2.5 or 0.5 +
// 3 = 3.5 along x. The pick at 0.2 lies between the defining point and the vertex, and still
// selects the negative side. There the ray ends after only 0.5, so its origin is taken instead of
// -2.5.
TEST(MeasureTool, UnboundedLinesTakeThePickedSideOfTheVertex)
{
    // Line A's defining points (0,0) and (1,0) lie on both sides of the vertex (0.5, 0): the
    // start must lie on the side of the pick, whichever defining point lies there.
    struct Case {
        FeatureType type;
        gp_Pnt2d pick;
        gp_Pnt2d start;
    } cases[] = {
        {FeatureTypeInfiniteLine, gp_Pnt2d(-4, 0), gp_Pnt2d(-2.5, 0)},
        {FeatureTypeInfiniteLine, gp_Pnt2d(0.2, 0), gp_Pnt2d(-2.5, 0)},
        {FeatureTypeInfiniteLine, gp_Pnt2d(9, 0), gp_Pnt2d(3.5, 0)},
        // A ray from (0,0) along x: before the vertex its origin ends it, after it runs on.
        {FeatureTypeSemiInfiniteLine, gp_Pnt2d(0.2, 0), gp_Pnt2d(0, 0)},
        {FeatureTypeSemiInfiniteLine, gp_Pnt2d(9, 0), gp_Pnt2d(3.5, 0)},
    };
    for (const Case& c : cases) {
        gp_Pnt2d v, s, e;
        ASSERT_EQ(MeasureTool::GetStartAndEndPointFromTwoLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), c.type,
                      gp_Pnt2d(0.5, -10), gp_Pnt2d(0.5, 10), FeatureTypeLine, c.pick,
                      gp_Pnt2d(0.5, 5), gp_Pnt2d(0.5, 3), v, s, e),
            1)
            << c.type;
        EXPECT_TRUE(Near(v, gp_Pnt2d(0.5, 0), 1e-9));
        EXPECT_TRUE(Near(s, c.start, 1e-9)) << c.type << " pick " << c.pick.X();
        EXPECT_TRUE(Near(e, gp_Pnt2d(0.5, 3), 1e-9));
    }
}

// The order of the features counts: from x to y is 90, from y to x is 270. Parallel lines have no
// vertex but still succeed, with exactly 0 when they run the same way and exactly 180 when they
// run against each other.
TEST(MeasureTool, AngleBetweenTwoFeatures)
{
    const Line2dFeature x = Line(0, 0, 10, 0), y = Line(0, 0, 0, 10);
    double angle = -1;
    ASSERT_EQ(MeasureTool::GetFeatureAngle(&x, &y, gp_Pnt2d(5, 0), gp_Pnt2d(0, 5), angle, 0, 0), 1);
    EXPECT_NEAR(angle, 90.0, 1e-9);
    ASSERT_EQ(MeasureTool::GetFeatureAngle(&y, &x, gp_Pnt2d(0, 5), gp_Pnt2d(5, 0), angle, 0, 0), 1);
    EXPECT_NEAR(angle, 270.0, 1e-9);

    const Line2dFeature same = Line(3, 3, 13, 3), opposite = Line(13, 5, 3, 5);
    ASSERT_EQ(MeasureTool::GetFeatureAngle(&x, &same, gp_Pnt2d(5, 0), gp_Pnt2d(5, 3), angle, 0, 0), 1);
    EXPECT_EQ(angle, 0.0);
    ASSERT_EQ(MeasureTool::GetFeatureAngle(&x, &opposite, gp_Pnt2d(5, 0), gp_Pnt2d(5, 5), angle, 0, 0), 1);
    EXPECT_EQ(angle, 180.0);

    // The second pick is also the arc position: on the vertex it fails.
    angle = -1;
    EXPECT_EQ(MeasureTool::GetFeatureAngle(&x, &y, gp_Pnt2d(5, 0), gp_Pnt2d(0, 0), angle, 0, 0), 0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(MeasureTool::GetFeatureAngle(&x, &x, gp_Pnt2d(5, 0), gp_Pnt2d(6, 0), angle, 0, 0), 0);
}
