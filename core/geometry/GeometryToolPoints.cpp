// GeometryTool: a point against a curve, a polygon or a polyline.

#include "GeometryTool.h"

#include "Tolerance.h"

#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <GeomLib_Tool.hxx>
#include <Standard_Type.hxx>
#include <gp_Lin2d.hxx>
#include <gp_Vec2d.hxx>

#include <climits>
#include <cmath>

namespace {

// The match is on the exact class, so a null handle or an object of a derived class gives false.
template <class T>
bool IsKind(const Handle(Standard_Transient) & object)
{
    return !object.IsNull() && object->DynamicType() == STANDARD_TYPE(T);
}

// An arc of a circle or an ellipse: its end points need tests of their own, as the projection
// does not report them.
Handle(Geom2d_TrimmedCurve) ConicArc(const Handle(Geom2d_Curve) & curve)
{
    if (!IsKind<Geom2d_TrimmedCurve>(curve))
        return Handle(Geom2d_TrimmedCurve)();
    Handle(Geom2d_TrimmedCurve) arc = Handle(Geom2d_TrimmedCurve)::DownCast(curve);
    const Handle(Geom2d_Curve)& basis = arc->BasisCurve();
    if (IsKind<Geom2d_Circle>(basis) || IsKind<Geom2d_Ellipse>(basis))
        return arc;
    return Handle(Geom2d_TrimmedCurve)();
}

// A B-spline of degree 1: a polyline.
Handle(Geom2d_BSplineCurve) PolylineCurve(const Handle(Geom2d_Curve) & curve)
{
    if (!IsKind<Geom2d_BSplineCurve>(curve))
        return Handle(Geom2d_BSplineCurve)();
    Handle(Geom2d_BSplineCurve) bspline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
    return bspline->Degree() == 1 ? bspline : Handle(Geom2d_BSplineCurve)();
}

} // namespace

// Gives 1 and the parameter when a try succeeds within PROJECTION_TOLERANCE, else 0 with parameter
// left at 0.0. As 0.0 can also be a real parameter, callers must go by the result.
int GeometryTool::GetCurveParameter(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point,
    double& parameter)
{
    parameter = 0.0;
    double u = 0.0;
    if (GeomLib_Tool::Parameter(curve, point, PROJECTION_TOLERANCE, u)) {
        parameter = u;
        return 1;
    }
    // The search over a whole polyline can miss its corners; each span on its own finds them.
    if (Handle(Geom2d_BSplineCurve) polyline = PolylineCurve(curve); !polyline.IsNull()) {
        for (int i = polyline->FirstUKnotIndex(); i < polyline->LastUKnotIndex(); ++i) {
            // A trimmed span keeps the parameters of the polyline, so u needs no conversion: with
            // knots 0, 1 and 2, the middle corner comes back as 1.
            Handle(Geom2d_TrimmedCurve) span =
                new Geom2d_TrimmedCurve(polyline, polyline->Knot(i), polyline->Knot(i + 1));
            if (GeomLib_Tool::Parameter(span, point, PROJECTION_TOLERANCE, u)) {
                parameter = u;
                return 1;
            }
        }
    }
    if (Handle(Geom2d_TrimmedCurve) arc = ConicArc(curve); !arc.IsNull()) {
        if (point.Distance(arc->StartPoint()) < PROJECTION_TOLERANCE) {
            parameter = arc->FirstParameter();
            return 1;
        }
        if (point.Distance(arc->EndPoint()) < PROJECTION_TOLERANCE) {
            parameter = arc->LastParameter();
            return 1;
        }
    }
    return 0;
}

// Collects the parameters of the feet within POINT_TOLERANCE, so a curve that passes through the
// point twice gives two. The list follows the order of the tests below and is not sorted.
int GeometryTool::GetCurveParameter(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point,
    TColStd_SequenceOfReal& parameters)
{
    parameters.Clear();
    Geom2dAPI_ProjectPointOnCurve projection(point, curve);
    for (int i = 1; i <= projection.NbPoints(); ++i) {
        if (projection.Distance(i) <= POINT_TOLERANCE)
            parameters.Append(projection.Parameter(i));
    }
    if (Handle(Geom2d_TrimmedCurve) arc = ConicArc(curve); !arc.IsNull()) {
        if (point.Distance(arc->StartPoint()) <= POINT_TOLERANCE)
            parameters.Append(arc->FirstParameter());
        if (point.Distance(arc->EndPoint()) <= POINT_TOLERANCE)
            parameters.Append(arc->LastParameter());
    }
    // The seam point of a closed B-spline always carries the curve's last parameter.
    if (IsKind<Geom2d_BSplineCurve>(curve) && IsCurveClosed(curve)) {
        Handle(Geom2d_BSplineCurve) bspline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
        if (point.Distance(bspline->StartPoint()) <= POINT_TOLERANCE) {
            const double last = bspline->LastParameter();
            // The projection may have reported the seam by its last parameter already. If it gave
            // the first instead, say 0 on a range from 0 to 10, that entry stays and 10 joins it.
            bool present = false;
            for (int i = 1; i <= parameters.Length() && !present; ++i)
                present = std::fabs(parameters.Value(i) - last) <= PARAMETER_TOLERANCE;
            if (!present)
                parameters.Append(last);
        }
    }
    return parameters.IsEmpty() ? 0 : 1;
}

// Looks for the nearest point at whatever distance. The result is 0 when a curve that is neither a
// polyline nor a conic arc has no perpendicular foot, as for a trimmed line and a point beyond its
// end.
int GeometryTool::GetCurveProjectionParameter(const Handle(Geom2d_Curve) & curve,
    const gp_Pnt2d& point, double& parameter)
{
    parameter = 0.0;
    double best = MAX_DOUBLE;
    bool found = false;
    auto take = [&](double u, double distance) {
        parameter = u;
        best = distance;
        found = true;
    };

    if (Handle(Geom2d_BSplineCurve) polyline = PolylineCurve(curve); !polyline.IsNull()) {
        // Each span offers its foot and both ends, and the smallest distance wins. For corners
        // (0,0), (10,0), (10,10) at knots 0, 1, 2 and the point (12,-1), neither span has a foot.
        // The end of the first span, at 2.24, beats its start at 12.04, and the second span offers
        // nothing nearer, so the parameter is 1.
        for (int i = polyline->FirstUKnotIndex(); i < polyline->LastUKnotIndex(); ++i) {
            const double first = polyline->Knot(i);
            const double last = polyline->Knot(i + 1);
            Handle(Geom2d_TrimmedCurve) span = new Geom2d_TrimmedCurve(polyline, first, last);
            Geom2dAPI_ProjectPointOnCurve projection(point, span);
            if (projection.NbPoints() > 0 && projection.LowerDistance() < best)
                take(projection.LowerDistanceParameter(), projection.LowerDistance());
            const double toStart = point.Distance(span->StartPoint());
            if (toStart < best)
                take(first, toStart);
            const double toEnd = point.Distance(span->EndPoint());
            if (toEnd < best)
                take(last, toEnd);
        }
        return found ? 1 : 0;
    }

    Geom2dAPI_ProjectPointOnCurve projection(point, curve);
    if (projection.NbPoints() > 0)
        take(projection.LowerDistanceParameter(), projection.LowerDistance());
    // A point beyond the end of an arc snaps to the nearer arc end.
    if (Handle(Geom2d_TrimmedCurve) arc = ConicArc(curve); !arc.IsNull()) {
        // The foot in range may be the far one. On an upper half circle of radius 10 about the
        // origin, the point (3,-4) has only its far foot on the arc, 15 away. The start (10,0) is
        // 8.06 away and replaces it, and the end, at 13.6, then loses. The margin of
        // POINT_TOLERANCE lets a foot that practically is the end keep its own parameter.
        const double toStart = point.Distance(arc->StartPoint());
        if (best - toStart > POINT_TOLERANCE)
            take(arc->FirstParameter(), toStart);
        const double toEnd = point.Distance(arc->EndPoint());
        if (best - toEnd > POINT_TOLERANCE)
            take(arc->LastParameter(), toEnd);
    }
    return found ? 1 : 0;
}

int GeometryTool::IsPointOnCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point)
{
    Geom2dAPI_ProjectPointOnCurve projection(point, curve);
    if (projection.NbPoints() > 0 && projection.LowerDistance() < POINT_TOLERANCE)
        return 1;
    if (Handle(Geom2d_TrimmedCurve) arc = ConicArc(curve); !arc.IsNull()) {
        if (point.Distance(arc->StartPoint()) < POINT_TOLERANCE ||
            point.Distance(arc->EndPoint()) < POINT_TOLERANCE)
            return 1;
    }
    return 0;
}

// Gives 1 when the point is to the left of the carrier's direction, 2 when to the right, and 0
// when it is on the carrier or no nearest point is found. For a line along +X and the point (3,2),
// the tangent is (1,0) and the vector from the foot is (0,2): the angle is +90 degrees, so the
// answer is 1.
int GeometryTool::GetPointSideOfCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point)
{
    // A segment is judged by its infinite line, an arc by its full circle.
    Handle(Geom2d_Curve) carrier = curve;
    if (IsKind<Geom2d_TrimmedCurve>(curve))
        carrier = Handle(Geom2d_TrimmedCurve)::DownCast(curve)->BasisCurve();

    gp_Pnt2d nearest;
    double u = 0.0;
    double distance = 0.0;
    Geom2dAPI_ProjectPointOnCurve projection(point, carrier);
    if (projection.NbPoints() > 0) {
        nearest = projection.NearestPoint();
        u = projection.LowerDistanceParameter();
        distance = projection.LowerDistance();
    } else if (IsKind<Geom2d_Circle>(carrier) &&
        Handle(Geom2d_Circle)::DownCast(carrier)->Location().Distance(point) <=
            POINT_TOLERANCE) {
        // Every point of a circle is nearest its centre: take the one at the first parameter.
        u = carrier->FirstParameter();
        nearest = carrier->Value(u);
        distance = Handle(Geom2d_Circle)::DownCast(carrier)->Radius();
    } else {
        return 0;
    }
    // This must come before the angle is taken: the vector from nearest to point would have almost
    // no length, and gp_Vec2d::Angle throws for a null vector.
    if (distance < POINT_TOLERANCE)
        return 0;

    gp_Pnt2d p;
    gp_Vec2d tangent;
    carrier->D1(u, p, tangent);
    return tangent.Angle(gp_Vec2d(nearest, point)) > 0.0 ? 1 : 2;
}

// Adds up the signed angles that the edges subtend at the point. INT_MAX means too few points, 1
// on the outline, 0 outside. Inside a simple clockwise outline the sum is 2 PI, which stands for
// 2, and inside a counter-clockwise one it stands for -2, so callers must test against 0 and not
// for a positive value.
int GeometryTool::JudgePointInPolygon(const TColgp_SequenceOfPnt2d& polygon,
    const gp_Pnt2d& point)
{
    const int n = polygon.Length();
    if (n < 2)
        return INT_MAX;
    for (int i = 1; i <= n; ++i) {
        if (point.Distance(polygon.Value(i)) <= POINT_TOLERANCE)
            return 1;
    }
    // An open outline is closed by an edge back to its first point, without copying it.
    const bool open = polygon.First().Distance(polygon.Last()) > POINT_TOLERANCE;
    const int edges = open ? n : n - 1;

    // Bearings are measured from +Y towards +X (clockwise); each vertex's is computed once.
    auto bearing = [&](const gp_Pnt2d& v) {
        return std::atan2(v.X() - point.X(), v.Y() - point.Y());
    };
    double sum = 0.0;
    double from = bearing(polygon.Value(1));
    for (int i = 1; i <= edges; ++i) {
        const double to = bearing(polygon.Value(i == n ? 1 : i + 1));
        double f = to - from;
        from = to;
        // End points in opposite directions mean that the edge runs through the point. This is
        // tested before the folding below, as a half turn has no shorter side.
        if (std::fabs(std::fabs(f) - PI) < ANGLE_TOLERANCE)
            return 1;
        // A bearing jumps by 2 PI at -Y, so a difference beyond a half turn is folded back: from
        // -135 to 135 degrees gives 270, which becomes -90.
        if (-PI - f > ANGLE_TOLERANCE)
            f += 2.0 * PI;
        else if (f - PI > ANGLE_TOLERANCE)
            f -= 2.0 * PI;
        sum += f;
    }
    return DoubleToInt(sum / PI);
}

// The index counts from 0 while the sequence counts from 1. A segment competes only when the point
// has a perpendicular foot on it, and -1 means that none did.
int GeometryTool::GetNearestSegment(const TColgp_SequenceOfPnt2d& polyline,
    const gp_Pnt2d& point)
{
    int result = -1;
    double best = MAX_DOUBLE;
    for (int i = 1; i < polyline.Length(); ++i) {
        Handle(Geom2d_TrimmedCurve) segment = MakeLine(polyline.Value(i), polyline.Value(i + 1));
        if (segment.IsNull())
            continue;
        Geom2dAPI_ProjectPointOnCurve projection(point, segment);
        if (projection.NbPoints() > 0 && projection.LowerDistance() < best) {
            best = projection.LowerDistance();
            result = i - 1;
        }
    }
    return result;
}

int GeometryTool::GetNearestSegment(const TColgp_SequenceOfPnt2d& polyline, const gp_Pnt2d& point,
    double halfSize)
{
    const double x = point.X(), y = point.Y(), h = halfSize;
    const gp_Pnt2d square[5] = {gp_Pnt2d(x - h, y + h), gp_Pnt2d(x + h, y + h),
        gp_Pnt2d(x + h, y - h), gp_Pnt2d(x - h, y - h),
        gp_Pnt2d(x - h, y + h)};
    int result = -1;
    double best = MAX_DOUBLE;
    for (int i = 1; i < polyline.Length(); ++i) {
        const gp_Pnt2d& a = polyline.Value(i);
        const gp_Pnt2d& b = polyline.Value(i + 1);
        bool crosses = false;
        for (int k = 0; k < 4 && !crosses; ++k)
            crosses = MatchSegments(a, b, square[k], square[k + 1]) != 0;
        if (!crosses)
            continue;
        // A crossing segment has distinct end points (MatchSegments refuses degenerate ones).
        const double distance = gp_Lin2d(a, gp_Dir2d(gp_Vec2d(a, b))).Distance(point);
        // The distance is to the infinite line. For the polyline (0,0), (10,0), (10,10), the point
        // (9,1) and halfSize 2, both segments cross the square and both are 1 away; the strict
        // comparison keeps the first, index 0.
        if (distance < best) {
            best = distance;
            result = i - 1;
        }
    }
    return result;
}

// Picks the parameter reached first going forward from u and gives its index, counted from 1, or
// -1 when none qualifies. chosen may be null and is left alone on -1.
int GeometryTool::GetCurveNextParameter(const Handle(Geom2d_Curve) & curve, double u,
    const TColStd_SequenceOfReal& parameters,
    double* chosen)
{
    if (parameters.IsEmpty())
        return -1;
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    const bool wraps = IsCurvePeriodic(curve) && IsCurveClosed(curve);
    int result = -1;
    double best = MAX_DOUBLE;
    for (int i = 1; i <= parameters.Length(); ++i) {
        const double p = parameters.Value(i);
        double distance;
        if (wraps) {
            // A parameter behind u is reached across the seam: on a range from 0 to 6.28 with u =
            // 5, p = 1 is 1.28 + 1 = 2.28 ahead, while p = 6 is only 1 ahead.
            distance = (u <= p && p <= last) ? p - u : (last - u) + (p - first);
        } else {
            // The tolerance lets a parameter just behind u count as u itself, which is why
            // distances are compared by absolute value.
            if (p - u < -PARAMETER_TOLERANCE || last - p < -PARAMETER_TOLERANCE)
                continue;
            distance = p - u;
        }
        if (std::fabs(distance) < best) {
            best = std::fabs(distance);
            result = i;
        }
    }
    if (result > 0 && chosen)
        *chosen = parameters.Value(result);
    return result;
}

int GeometryTool::GetCurvePrevParameter(const Handle(Geom2d_Curve) & curve, double u,
    const TColStd_SequenceOfReal& parameters,
    double* chosen)
{
    if (parameters.IsEmpty())
        return -1;
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    const bool wraps = IsCurvePeriodic(curve) && IsCurveClosed(curve);
    int result = -1;
    double best = MAX_DOUBLE;
    for (int i = 1; i <= parameters.Length(); ++i) {
        const double p = parameters.Value(i);
        double distance;
        if (wraps) {
            // The mirror image of the forward search: on a range from 0 to 6.28 with u = 1, p = 5
            // lies 1 + 1.28 = 2.28 back over the seam. Without crossing it, p - u is zero or
            // negative.
            distance = (first <= p && p <= u) ? p - u : (u - first) + (last - p);
        } else {
            if (u - p < -PARAMETER_TOLERANCE || p - first < -PARAMETER_TOLERANCE)
                continue;
            distance = p - u;
        }
        if (std::fabs(distance) < best) {
            best = std::fabs(distance);
            result = i;
        }
    }
    if (result > 0 && chosen)
        *chosen = parameters.Value(result);
    return result;
}
