/*
 * Checks the point queries of GeometryTool on polygons and curves: winding and side codes,
 * projection, parameter lookup, nearest segment, and the next or previous entry in a list of
 * parameters. Simple squares, circles and axis-parallel polylines let the expected values be
 * worked out by hand. For projection and lookup a return of 1 means success and the parameter
 * comes back through an argument. The segment and split searches return a position or -1, counted
 * from 0 for segments and from 1 for parameters.
 */
#include "CurveTestUtil.h"

#include <climits>

using namespace curvetest;

namespace {

TColgp_SequenceOfPnt2d Reversed(const TColgp_SequenceOfPnt2d& points)
{
    TColgp_SequenceOfPnt2d r;
    for (int i = points.Length(); i >= 1; --i)
        r.Append(points.Value(i));
    return r;
}

TColgp_SequenceOfPnt2d Closed(const TColgp_SequenceOfPnt2d& points)
{
    TColgp_SequenceOfPnt2d r = points;
    r.Append(points.First());
    return r;
}

} // namespace

TEST(GeometryToolPoints, JudgePointInPolygonCodes)
{
    const TColgp_SequenceOfPnt2d ccw = OpenSquare();
    const TColgp_SequenceOfPnt2d cw = Reversed(ccw);
    // Twice around the square's centre, counter-clockwise.
    const TColgp_SequenceOfPnt2d twice =
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1), gp_Pnt2d(0, 1), gp_Pnt2d(0.1, 0.1),
            gp_Pnt2d(0.9, 0.1), gp_Pnt2d(0.9, 0.9), gp_Pnt2d(0.1, 0.9)});
    // Each turn around the point adds 2 to the code, negative for counter-clockwise and positive
    // for clockwise; 1 means on the boundary and 0 outside. The centre of twice is circled two
    // times, giving -4, while (0.95, 0.5) lies between the inner edge at x = 0.9 and the outer one
    // at x = 1 and gets -2.
    struct Case {
        const char* name;
        const TColgp_SequenceOfPnt2d& polygon;
        gp_Pnt2d point;
        int code;
    } cases[] = {
        {"inside ccw", ccw, gp_Pnt2d(0.5, 0.5), -2},
        {"inside cw", cw, gp_Pnt2d(0.5, 0.5), 2},
        {"outside", ccw, gp_Pnt2d(2, 0.5), 0},
        {"outside beside an edge", ccw, gp_Pnt2d(0.5, -0.5), 0},
        {"on an edge", ccw, gp_Pnt2d(1, 0.5), 1},
        {"on the closing edge", ccw, gp_Pnt2d(0, 0.5), 1},
        {"on a vertex", ccw, gp_Pnt2d(0, 0), 1},
        {"near a vertex", ccw, gp_Pnt2d(1 + 5e-8, 1), 1},
        {"wound twice", twice, gp_Pnt2d(0.5, 0.5), -4},
        {"wound once", twice, gp_Pnt2d(0.95, 0.5), -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeometryTool::JudgePointInPolygon(c.polygon, c.point), c.code) << c.name;
        // The repeated first point adds an edge of no length, which must not change the code.
        EXPECT_EQ(GeometryTool::JudgePointInPolygon(Closed(c.polygon), c.point), c.code)
            << c.name << ", with the closing point";
    }
}

TEST(GeometryToolPoints, JudgePointInPolygonNeedsTwoPoints)
{
    // The literal is INT_MAX. The query equals the only point in the list, yet the answer is not
    // the boundary code 1.
    EXPECT_EQ(GeometryTool::JudgePointInPolygon(Points({gp_Pnt2d(0, 0)}), gp_Pnt2d(0, 0)),
        2147483647);
    EXPECT_EQ(GeometryTool::JudgePointInPolygon(TColgp_SequenceOfPnt2d(), gp_Pnt2d(0, 0)), INT_MAX);
}

TEST(GeometryToolPoints, PointSideOfCurve)
{
    const Handle(Geom2d_Curve) segment = Segment(0, 0, 1, 0);
    EXPECT_EQ(GeometryTool::GetPointSideOfCurve(segment, gp_Pnt2d(0.5, 0)), 0);
    EXPECT_EQ(GeometryTool::GetPointSideOfCurve(segment, gp_Pnt2d(0.5, 1)), 1);
    EXPECT_EQ(GeometryTool::GetPointSideOfCurve(segment, gp_Pnt2d(0.5, -1)), 2);
    // Beyond the end, still on the segment's line.
    EXPECT_EQ(GeometryTool::GetPointSideOfCurve(segment, gp_Pnt2d(2, 0)), 0);
    EXPECT_EQ(GeometryTool::GetPointSideOfCurve(segment, gp_Pnt2d(3, 1)), 1);

    // The circle runs counter-clockwise, so its inside is on the left and gives 1. The centre,
    // equally far from the whole circle, must still get an answer.
    const Handle(Geom2d_Curve) circle = Circle(0, 0, 1);
    EXPECT_EQ(GeometryTool::GetPointSideOfCurve(circle, gp_Pnt2d(0.2, 0.5)), 1);
    EXPECT_EQ(GeometryTool::GetPointSideOfCurve(circle, gp_Pnt2d(0, 0)), 1);
    EXPECT_EQ(GeometryTool::GetPointSideOfCurve(circle, gp_Pnt2d(-2, 1)), 2);
    // An arc is judged by its full circle, in its own direction.
    Handle(Geom2d_TrimmedCurve) clockwise = UnitArc(0, 90);
    clockwise->Reverse();
    // The point lies inside the full circle, though away from the quarter arc. Reversal puts the
    // inside on the right, hence 2.
    EXPECT_EQ(GeometryTool::GetPointSideOfCurve(clockwise, gp_Pnt2d(-0.5, -0.5)), 2);
}

TEST(GeometryToolPoints, ProjectionOfPointBeyondArcTakesNearerEnd)
{
    const Handle(Geom2d_TrimmedCurve) arc = UnitArc(0, 90);
    double u = -1;
    // Seen from the centre, (2, -1) lies at about -27 degrees, so its foot on the circle is
    // outside the arc. The ends are about 1.41 and 2.83 away, and the nearer one supplies the
    // parameter.
    ASSERT_EQ(GeometryTool::GetCurveProjectionParameter(arc, gp_Pnt2d(2, -1), u), 1);
    EXPECT_DOUBLE_EQ(u, arc->FirstParameter());
    ASSERT_EQ(GeometryTool::GetCurveProjectionParameter(arc, gp_Pnt2d(-1, 2), u), 1);
    EXPECT_DOUBLE_EQ(u, arc->LastParameter());
    ASSERT_EQ(GeometryTool::GetCurveProjectionParameter(arc, gp_Pnt2d(2, 2), u), 1);
    EXPECT_NEAR(u, M_PI / 4, 1e-9);
}

TEST(GeometryToolPoints, ProjectionOntoPolylineFindsCorners)
{
    const Handle(Geom2d_Curve) polyline =
        Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 2), gp_Pnt2d(4, 2)});
    // Parameters count vertices from 0, with fractions along each span. The point (3, -1) does
    // have a perpendicular foot at (3, 2) on the last span, 3 away, but the corner (2, 0) is only
    // 1.41 away; comparing feet alone would give 2.5 instead of 1.
    struct Case {
        gp_Pnt2d point;
        double parameter;
    } cases[] = {
        {gp_Pnt2d(1, -1), 0.5},  // foot on the first span
        {gp_Pnt2d(3, -1), 1.0},  // outside the corner: the vertex is nearest
        {gp_Pnt2d(3, 1.5), 2.5}, // foot on the last span
        {gp_Pnt2d(5, 3), 3.0},   // beyond the end
    };
    for (const Case& c : cases) {
        double u = -1;
        ASSERT_EQ(GeometryTool::GetCurveProjectionParameter(polyline, c.point, u), 1);
        EXPECT_NEAR(u, c.parameter, 1e-9) << c.point.X() << ", " << c.point.Y();
    }
}

TEST(GeometryToolPoints, ParameterOfPointOnCurve)
{
    const Handle(Geom2d_Curve) polyline =
        Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 2)});
    double u = -1;
    EXPECT_EQ(GeometryTool::GetCurveParameter(polyline, gp_Pnt2d(2, 0), u), 1);
    EXPECT_NEAR(u, 1.0, 1e-9);
    EXPECT_EQ(GeometryTool::GetCurveParameter(polyline, gp_Pnt2d(2, 1.5), u), 1);
    EXPECT_NEAR(u, 1.75, 1e-9);

    const Handle(Geom2d_TrimmedCurve) arc = UnitArc(30, 120);
    EXPECT_EQ(GeometryTool::GetCurveParameter(arc, arc->EndPoint(), u), 1);
    EXPECT_NEAR(u, arc->LastParameter(), 1e-9);

    // Off the curve: failure, and the parameter reads 0.
    u = -1;
    EXPECT_EQ(GeometryTool::GetCurveParameter(polyline, gp_Pnt2d(1, 1e-6), u), 0);
    // 0 is also the parameter of the polyline's start, so the return value has to be tested before
    // u is used.
    EXPECT_EQ(u, 0.0);
    EXPECT_EQ(GeometryTool::IsPointOnCurve(polyline, gp_Pnt2d(1, 5e-8)), 1);
    EXPECT_EQ(GeometryTool::IsPointOnCurve(polyline, gp_Pnt2d(1, 2e-7)), 0);
    // The point is on the unit circle, but the arc covers only 30 to 120 degrees.
    EXPECT_EQ(GeometryTool::IsPointOnCurve(arc, gp_Pnt2d(1, 0)), 0);
}

TEST(GeometryToolPoints, ParameterListAtSeamHoldsLastParameterOnce)
{
    const Handle(Geom2d_Curve) closedPolyline = GeometryTool::CreatePolylineCurve(ClosedSquare());
    const Handle(Geom2d_Curve) spline = PeriodicSpline();
    for (const Handle(Geom2d_Curve) & curve : {closedPolyline, spline}) {
        TColStd_SequenceOfReal parameters;
        ASSERT_EQ(GeometryTool::GetCurveParameter(curve, curve->Value(curve->FirstParameter()),
                      parameters),
            1);
        // At the seam one point has both the first and the last parameter. Counting the entries
        // near the last one catches it missing as well as listed twice; other entries are not
        // pinned down.
        int atLast = 0;
        for (int i = 1; i <= parameters.Length(); ++i) {
            if (std::fabs(parameters.Value(i) - curve->LastParameter()) <= 1e-9)
                ++atLast;
        }
        EXPECT_EQ(atLast, 1);
    }
    // An arc's end point is listed whether or not the projection finds it.
    TColStd_SequenceOfReal parameters;
    const Handle(Geom2d_TrimmedCurve) arc = UnitArc(0, 90);
    ASSERT_EQ(GeometryTool::GetCurveParameter(arc, gp_Pnt2d(0, 1), parameters), 1);
    EXPECT_NEAR(parameters.Last(), arc->LastParameter(), 1e-12);
    EXPECT_EQ(GeometryTool::GetCurveParameter(arc, gp_Pnt2d(0, -1), parameters), 0);
    EXPECT_TRUE(parameters.IsEmpty());
}

TEST(GeometryToolPoints, NearestSegment)
{
    // The pair of equal points is skipped; segment 2 runs from (2, 0) to (2, 2).
    const TColgp_SequenceOfPnt2d polyline =
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 2)});
    // Segment numbers start at 0 and still count the skipped pair, so the final segment is 2, not
    // 1.
    EXPECT_EQ(GeometryTool::GetNearestSegment(polyline, gp_Pnt2d(1, 0.5)), 0);
    EXPECT_EQ(GeometryTool::GetNearestSegment(polyline, gp_Pnt2d(2.5, 1)), 2);
    // Equally near both: the earlier wins.
    EXPECT_EQ(GeometryTool::GetNearestSegment(polyline, gp_Pnt2d(1.5, 0.5)), 0);
    // No foot falls within a segment.
    EXPECT_EQ(GeometryTool::GetNearestSegment(polyline, gp_Pnt2d(3, -1)), -1);
    EXPECT_EQ(GeometryTool::GetNearestSegment(Points({gp_Pnt2d(0, 0)}), gp_Pnt2d(0, 0)), -1);
}

TEST(GeometryToolPoints, NearestSegmentCrossingSearchSquare)
{
    // The long segments lie at y = 0 and y = 0.3, so y = 0.2 is nearer to segment 2 and y = 0.1 to
    // segment 0. From (10, 0.15) both are 0.15 away, and the earlier one is expected.
    const TColgp_SequenceOfPnt2d polyline =
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 0.3), gp_Pnt2d(0, 0.3)});
    // Both long segments cross the square; the nearer line wins.
    EXPECT_EQ(GeometryTool::GetNearestSegment(polyline, gp_Pnt2d(5, 0.2), 0.5), 2);
    EXPECT_EQ(GeometryTool::GetNearestSegment(polyline, gp_Pnt2d(5, 0.1), 0.5), 0);
    // Segment 1 lies wholly inside the square: not a candidate, though nearest.
    EXPECT_EQ(GeometryTool::GetNearestSegment(polyline, gp_Pnt2d(10, 0.15), 1.0), 0);
    EXPECT_EQ(GeometryTool::GetNearestSegment(polyline, gp_Pnt2d(5, 5), 0.5), -1);
}

TEST(GeometryToolPoints, NextAndPreviousSplitParameter)
{
    const Handle(Geom2d_Curve) circle = Circle(0, 0, 1);
    // On the closed circle the search wraps at the seam: after 5.5 comes 1, at position 1, and
    // before 0.5 comes 5, at position 2.
    const TColStd_SequenceOfReal onCircle = Reals({1, 5});
    double chosen = -1;
    EXPECT_EQ(GeometryTool::GetCurveNextParameter(circle, 5.5, onCircle, &chosen), 1);
    EXPECT_EQ(chosen, 1.0);
    EXPECT_EQ(GeometryTool::GetCurveNextParameter(circle, 3, onCircle), 2);
    EXPECT_EQ(GeometryTool::GetCurvePrevParameter(circle, 0.5, onCircle, &chosen), 2);
    EXPECT_EQ(chosen, 5.0);
    EXPECT_EQ(GeometryTool::GetCurvePrevParameter(circle, 3, onCircle), 1);

    const Handle(Geom2d_Curve) segment = Segment(0, 0, 10, 0);
    const TColStd_SequenceOfReal onSegment = Reals({2, 8});
    chosen = -1;
    // Nothing follows 9 on an open curve, so the answer is -1 and chosen keeps its old value.
    EXPECT_EQ(GeometryTool::GetCurveNextParameter(segment, 9, onSegment, &chosen), -1);
    EXPECT_EQ(chosen, -1.0);
    EXPECT_EQ(GeometryTool::GetCurvePrevParameter(segment, 9, onSegment), 2);
    EXPECT_EQ(GeometryTool::GetCurvePrevParameter(segment, 1, onSegment), -1);
    EXPECT_EQ(GeometryTool::GetCurveNextParameter(segment, 1, TColStd_SequenceOfReal()), -1);

    // A parameter equal to u is both next and previous.
    EXPECT_EQ(GeometryTool::GetCurveNextParameter(segment, 8, onSegment), 2);
    EXPECT_EQ(GeometryTool::GetCurvePrevParameter(segment, 8, onSegment), 2);
    EXPECT_EQ(GeometryTool::GetCurveNextParameter(circle, 5, onCircle), 2);
    EXPECT_EQ(GeometryTool::GetCurvePrevParameter(circle, 5, onCircle), 2);
    // An arc does not wrap: it is not closed.
    const Handle(Geom2d_Curve) arc = UnitArc(0, 300);
    // The same list and u gave position 1 on the full circle; here no entry reaches 5.5, so the
    // search ends with -1.
    EXPECT_EQ(GeometryTool::GetCurveNextParameter(arc, 5.5, onCircle), -1);
}
