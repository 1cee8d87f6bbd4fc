#pragma once

#include <Bnd_Box2d.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TColGeom2d_HSequenceOfCurve.hxx>
#include <TColGeom2d_SequenceOfCurve.hxx>
#include <TColStd_SequenceOfInteger.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_GTrsf2d.hxx>
#include <gp_Pnt2d.hxx>

// Static toolbox of plane geometry on Open CASCADE points, boxes, point lists and curves.
// Angles are degrees unless a name says radians; results are 1 (or a count) on success and 0
// on failure; a null curve handle means no curve.
class GeometryTool {
public:
    GeometryTool(const GeometryTool&) { }
    GeometryTool& operator=(const GeometryTool&) { return *this; }

    // Angles.
    // Brings an angle into [0, 360); an angle within 1e-12 radians below 360 becomes 0.
    static double CorrectAngle(double angle);
    static double ScaledAngle(double angle, double scaleX, double scaleY);
    static int DoubleToInt(double value);
    static double DegreeToRadian(double degrees);
    static double RadianToDegree(double radians);
    static gp_Dir2d GetDir2d(double angle);
    static double GetAngleFromXAxis(const gp_Pnt2d& from, const gp_Pnt2d& to);
    static gp_Pnt2d MovePoint(const gp_Pnt2d& point, double distance, double angle);
    // The curve parameter (radians) of the point of the ellipse x = rx cos t, y = ry sin t
    // seen from its centre at the given polar angle (degrees, from its X axis).
    static double GetEllipseParameterFromAngle(double rx, double ry, double angle);
    // The inverse: the polar angle (degrees, in (-90, 270) for t in (-pi/2, 3pi/2)) of parameter t.
    static double GetEllipseAngleFromParameter(double rx, double ry, double parameter);

    // Points, segments and boxes.
    static int GetInteriorDivisionPoint(const gp_Pnt2d& first, const gp_Pnt2d& second, double m,
        double n, gp_Pnt2d& point);
    static double GetPointArrayLength(const TColgp_SequenceOfPnt2d& points);
    static int CompressPointList(TColgp_SequenceOfPnt2d& points);
    // 1 when segment a1-a2 crosses segment b1-b2, else 0. A crossing at a start point does not
    // count, one at an end point does; parallel and collinear segments never cross.
    static int MatchSegments(const gp_Pnt2d& a1, const gp_Pnt2d& a2, const gp_Pnt2d& b1,
        const gp_Pnt2d& b2);
    static int GetOverlapBox(const Bnd_Box2d& box1, const Bnd_Box2d& box2);
    static void TransformBox(const gp_GTrsf2d& transform, Bnd_Box2d& box);

    // Curve construction.
    static Handle(Geom2d_TrimmedCurve) MakeLine(const gp_Pnt2d& start, const gp_Pnt2d& end);
    // The uniform knots 0, 1, 2 ... of a curve of the degree over the poles: end
    // multiplicities degree + 1 (open) or degree - 1 (periodic), inner ones 1. 0 and the
    // sequences untouched when the degree is below 1 or the poles are too few for a valid curve.
    static int CreateOpenUniformKnot(int degree, int poleCount, int periodic,
        TColStd_SequenceOfReal& knots,
        TColStd_SequenceOfInteger& multiplicities);
    static Handle(Geom2d_BSplineCurve) CreatePolylineCurve(const TColgp_SequenceOfPnt2d& points);
    static int ResolveBSplineCurveToPolyline(const Handle(Geom2d_BSplineCurve) & curve,
        double tolerance, TColgp_SequenceOfPnt2d& points);

    // Curve classification and parameter arithmetic. Periodic and closed are decided here, never
    // by the curve's own IsPeriodic/IsClosed (a trimmed curve answers for its basis curve).
    static int IsCurvePeriodic(const Handle(Geom2d_Curve) & curve);
    static int IsCurveClosed(const Handle(Geom2d_Curve) & curve);
    static int IsCurvePeriodicClosed(const Handle(Geom2d_Curve) & curve);
    static int IsCounterClockwiseCurve(const Handle(Geom2d_Curve) & curve);
    static int GetArcAngle(const Handle(Geom2d_TrimmedCurve) & arc, double& startAngle,
        double& endAngle);
    static double GetCurveParameterInterval(const Handle(Geom2d_Curve) & curve, double a, double b);
    static double GetCurveParameterDistance(const Handle(Geom2d_Curve) & curve, double a, double b);
    static double GetCurveMiddleParameter(const Handle(Geom2d_Curve) & curve, double a, double b);
    static int GetCurveParameterDirection(const Handle(Geom2d_Curve) & curve, double a, double b,
        double c);

    // Points and curves. A polygon is treated as closed whether or not its last point repeats its
    // first; polyline segments are numbered from 0 (segment k joins points k + 1 and k + 2).
    static int GetCurveParameter(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point,
        double& parameter);
    static int GetCurveParameter(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point,
        TColStd_SequenceOfReal& parameters);
    static int GetCurveProjectionParameter(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point,
        double& parameter);
    static int IsPointOnCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point);
    // 0 on the curve (or undecided), 1 left of its direction, 2 right.
    static int GetPointSideOfCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point);
    // Winding code: 0 outside, 1 on the outline, -2 inside a counter-clockwise polygon, 2 inside a
    // clockwise one (larger even values for several windings), INT_MAX for fewer than two points.
    static int JudgePointInPolygon(const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& point);
    static int GetNearestSegment(const TColgp_SequenceOfPnt2d& polyline, const gp_Pnt2d& point);
    static int GetNearestSegment(const TColgp_SequenceOfPnt2d& polyline, const gp_Pnt2d& point,
        double halfSize);
    // Index from 1 of the split parameter next after (before) u along the curve, or -1.
    static int GetCurveNextParameter(const Handle(Geom2d_Curve) & curve, double u,
        const TColStd_SequenceOfReal& parameters,
        double* chosen = nullptr);
    static int GetCurvePrevParameter(const Handle(Geom2d_Curve) & curve, double u,
        const TColStd_SequenceOfReal& parameters,
        double* chosen = nullptr);

    // Intersections. Entry i of the point and parameter lists describes intersection i; a null
    // parameter list is not wanted.
    static int GetIntersectionPoint(const Handle(Geom2d_Curve) & curve1,
        const Handle(Geom2d_Curve) & curve2,
        TColgp_SequenceOfPnt2d& points,
        TColStd_SequenceOfReal* parameters1,
        TColStd_SequenceOfReal* parameters2);
    static int GetIntersectionParameter(const Handle(Geom2d_Curve) & curve1,
        const Handle(Geom2d_Curve) & curve2,
        TColStd_SequenceOfReal* parameters1,
        TColStd_SequenceOfReal* parameters2);
    // The distinct parameters on the curve where it meets the polyline's segments.
    static int GetIntersectionParameter(const Handle(Geom2d_Curve) & curve,
        const TColgp_SequenceOfPnt2d& polyline,
        TColStd_SequenceOfReal& parameters);
    // The intersection nearest the two reference parameters; `mode` has no effect.
    static int GetIntersectParameter(const Handle(Geom2d_Curve) & curve1, double reference1, int mode,
        const Handle(Geom2d_Curve) & curve2, double reference2,
        double& parameter1, double& parameter2);
    static int GetSelfIntersectionPoint(const Handle(Geom2d_Curve) & curve, double tolerance,
        TColgp_SequenceOfPnt2d& points,
        TColStd_SequenceOfReal* parameters1,
        TColStd_SequenceOfReal* parameters2);
    static int GetNearestIntersectPoint(const Handle(Geom2d_Curve) & curve1,
        const Handle(Geom2d_Curve) & curve2, const gp_Pnt2d& pick,
        int extend, gp_Pnt2d& result);
    static int GetIntersectionPointOnExtensionLineLine(const gp_Pnt2d& a1, const gp_Pnt2d& a2,
        const gp_Pnt2d& b1, const gp_Pnt2d& b2,
        gp_Pnt2d& result);
    static int GetIntersectionPointOnLineLine(const gp_Pnt2d& a1, const gp_Pnt2d& a2,
        const gp_Pnt2d& b1, const gp_Pnt2d& b2,
        gp_Pnt2d& result);
    // The arc runs counter-clockwise from the start to the end angle (degrees).
    static int GetIntersectionPointOnArcLine(const gp_Pnt2d& centre, double radius,
        double startAngle, double endAngle,
        const gp_Pnt2d& start, const gp_Pnt2d& end,
        gp_Pnt2d& first, gp_Pnt2d& second);
    static int GetIntersectionPointPolylineSemiInfiniteLine(const TColgp_SequenceOfPnt2d& polyline,
        const gp_Pnt2d& origin,
        const gp_Dir2d& direction,
        TColgp_SequenceOfPnt2d& points);
    // The point at `radius` from `centre` on the ray from `centre` away from `second`.
    static int GetIntersectionPointArcSemiInfiniteLine(const gp_Pnt2d& centre,
        const gp_Pnt2d& second, double radius,
        gp_Pnt2d& result);

    // Trimming, cutting and clipping; the input curve is never changed.
    static Handle(Geom2d_Curve) TrimCurve(const Handle(Geom2d_Curve) & curve, double u1, double u2,
        int sense);
    // The piece between u1 and u2 that holds u3, running from the point at u1 to the point at u2.
    static Handle(Geom2d_Curve) TrimCurve(const Handle(Geom2d_Curve) & curve, double u1, double u2,
        double u3);
    // What remains when the piece between u1 and u2 that holds u3 is removed.
    static Handle(TColGeom2d_HSequenceOfCurve) CutCurve(const Handle(Geom2d_Curve) & curve, double u1,
        double u2, double u3);
    // Clipping: -1 zero-size rectangle, 0 nothing inside, 1 all inside, 2 crossing (pieces given).
    static int TrimCurve(const Handle(Geom2d_Curve) & curve, const TColgp_SequenceOfPnt2d& polygon,
        TColGeom2d_SequenceOfCurve* inside, TColGeom2d_SequenceOfCurve* outside);
    static int TrimCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& corner,
        const gp_Pnt2d& oppositeCorner, TColGeom2d_SequenceOfCurve* inside,
        TColGeom2d_SequenceOfCurve* outside);
    static int TrimCurve(const Handle(Geom2d_Curve) & curve, const TColgp_SequenceOfPnt2d& polygon,
        TColGeom2d_SequenceOfCurve& inside);
    static int TrimCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& corner,
        const gp_Pnt2d& oppositeCorner, TColGeom2d_SequenceOfCurve& inside);
    static int CutCurve(const Handle(Geom2d_Curve) & curve, const TColgp_SequenceOfPnt2d& polygon,
        TColGeom2d_SequenceOfCurve& outside);
    static int CutCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& corner,
        const gp_Pnt2d& oppositeCorner, TColGeom2d_SequenceOfCurve& outside);

private:
    // 0 for pairs of circles and circular arcs, whose intersections are computed exactly.
    static double GetIntersectionFuncTol(const Handle(Geom2d_Curve) & curve1,
        const Handle(Geom2d_Curve) & curve2);
    // qsort order of two doubles.
    static int CompareParameter(const void* a, const void* b);
    static int ClipCurve(const Handle(Geom2d_Curve) & curve, const TColgp_SequenceOfPnt2d& polygon,
        TColGeom2d_SequenceOfCurve* inside, TColGeom2d_SequenceOfCurve* outside);

    GeometryTool() { }
    virtual ~GeometryTool() { }
};
