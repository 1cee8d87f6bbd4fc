/*
 * Stateless helpers for angles, points, boxes and 2D curves that the trimming code and other
 * geometry code build on. Angles are passed in degrees and turned into radians for the
 * trigonometry, while curve parameters stay in the curve's own units. Comparisons use the shared
 * tolerances, and integer results mostly serve as flags, with computed values returned through
 * references. The parameter functions rest on the periodicity test, which looks through a trimmed
 * curve to its basis, so an arc is measured around its full circle.
 */
#include "GeometryTool.h"

#include "TCollectionConverter.h"
#include "Tolerance.h"

#include <GCE2d_MakeSegment.hxx>
#include <Geom2d_BoundedCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Standard_Type.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_XY.hxx>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Matches the exact type, so a derived class does not count; a null handle gives false.
bool IsType(const Handle(Standard_Transient) & object, const Handle(Standard_Type) & type)
{
    return !object.IsNull() && object->DynamicType() == type;
}

// Moves u up to at least `first` by whole periods. Large jumps are taken at once so that a far
// parameter cannot keep the loop running; it stops when the value no longer changes.
double RaiseByPeriods(double u, double first, double period)
{
    while (u < first) {
        // With u = -10, first = 0 and period 3 the first jump takes three periods to -1, and the
        // minimum of one period then brings it to 2.
        const double k = std::max(1.0, std::floor((first - u) / period));
        const double next = u + k * period;
        // The negated comparison also leaves the loop on NaN, which a zero period produces.
        if (!(next > u))
            break;
        u = next;
    }
    return u;
}

// Moves u down to at most `last` by whole periods.
double LowerByPeriods(double u, double last, double period)
{
    while (u > last) {
        const double k = std::max(1.0, std::floor((u - last) / period));
        const double next = u - k * period;
        if (!(next < u))
            break;
        u = next;
    }
    return u;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Angles

double GeometryTool::CorrectAngle(double angle)
{
    // fmod keeps the sign of the angle, so -450 becomes -90 here and 270 in the next step.
    if (angle >= 360.0 || angle <= -360.0)
        angle = std::fmod(angle, 360.0);
    if (angle < 0.0)
        angle += 360.0;
    // A tiny negative angle becomes exactly 360 above; it and 360 itself read as 0.
    if (std::fabs(angle * PI180 - 360.0 * PI180) < ANGLE_TOLERANCE)
        angle = 0.0;
    if (angle == 0.0)
        angle = 0.0; // no -0
    return angle;
}

double GeometryTool::DegreeToRadian(double degrees)
{
    return degrees * PI180;
}

double GeometryTool::RadianToDegree(double radians)
{
    return radians / PI180;
}

// Adjusts a direction for mirroring; only the signs of the scales matter, and a zero scale leaves
// the angle as it is unless both are negative. The result is not normalised: 200 degrees mirrored
// in X gives -20.
double GeometryTool::ScaledAngle(double angle, double scaleX, double scaleY)
{
    if (scaleX < 0.0 && scaleY < 0.0)
        return angle + 180.0;
    if (scaleX < 0.0 && scaleY > 0.0)
        return 180.0 - angle;
    if (scaleX > 0.0 && scaleY < 0.0)
        return 360.0 - angle;
    return angle;
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The rounded value must fit an
// int.
int GeometryTool::DoubleToInt(double value)
{
    if (value < 0.0)
        return static_cast<int>(std::ceil(value - 0.5));
    return static_cast<int>(std::floor(value + 0.5));
}

gp_Dir2d GeometryTool::GetDir2d(double angle)
{
    // Normalising first lets four comparisons cover the axes: -90 becomes 270 and gives exactly
    // (0, -1).
    const double a = DegreeToRadian(CorrectAngle(angle));
    // The axis directions come out exact, not as cos/sin round-off.
    if (std::fabs(a) < ANGLE_TOLERANCE)
        return gp_Dir2d(1.0, 0.0);
    if (std::fabs(a - PI / 2.0) < ANGLE_TOLERANCE)
        return gp_Dir2d(0.0, 1.0);
    if (std::fabs(a - PI) < ANGLE_TOLERANCE)
        return gp_Dir2d(-1.0, 0.0);
    if (std::fabs(a - 3.0 * PI / 2.0) < ANGLE_TOLERANCE)
        return gp_Dir2d(0.0, -1.0);
    return gp_Dir2d(std::cos(a), std::sin(a));
}

double GeometryTool::GetAngleFromXAxis(const gp_Pnt2d& from, const gp_Pnt2d& to)
{
    const double dx = to.X() - from.X();
    const double dy = to.Y() - from.Y();
    // Coincident points have no direction and read as 0, the same as a point straight along the X
    // axis.
    if (std::hypot(dx, dy) <= MIN_NORMAL_DOUBLE)
        return 0.0;
    return CorrectAngle(RadianToDegree(std::atan2(dy, dx)));
}

gp_Pnt2d GeometryTool::MovePoint(const gp_Pnt2d& point, double distance, double angle)
{
    const double a = angle * PI180;
    return gp_Pnt2d(point.X() + distance * std::cos(a), point.Y() + distance * std::sin(a));
}

// Turns the angle of a ray from the centre, in degrees, into the ellipse parameter in radians,
// through tan(t) = tan(angle) * rx / ry. With rx = 2 and ry = 1, 45 degrees gives atan(2), about
// 1.107.
double GeometryTool::GetEllipseParameterFromAngle(double rx, double ry, double angle)
{
    const double theta = CorrectAngle(angle);
    for (double quarter : {0.0, 90.0, 180.0, 270.0, 360.0}) {
        // On the axes angle and parameter agree, and tan would be unbounded at 90 and 270.
        if (std::fabs(theta - quarter) < ANGLE_TOLERANCE)
            return theta * PI180;
    }
    double t = std::atan(std::tan(theta * PI180) * rx / ry);
    // atan answers only for the right half, so angles between 90 and 270 are moved by PI: 135
    // gives -1.107 + PI = 2.034. The fourth quadrant stays negative, 315 giving -1.107.
    if (theta - 90.0 > ANGLE_TOLERANCE && 270.0 - theta > ANGLE_TOLERANCE)
        t += PI;
    return t;
}

// The inverse of GetEllipseParameterFromAngle: radians in, degrees out. With rx = 2 and ry = 1, PI
// / 4 gives atan(0.5), about 26.57 degrees. The parameter is not normalised first, so it should
// lie within one turn from 0; the fourth quadrant comes out as negative degrees.
double GeometryTool::GetEllipseAngleFromParameter(double rx, double ry, double parameter)
{
    const double t = parameter;
    const double tol = ELLIPSE_PARAMETER_TOLERANCE;
    for (int quarter = 0; quarter <= 4; ++quarter) {
        if (std::fabs(t - quarter * PI / 2.0) < tol)
            return RadianToDegree(t);
    }
    double theta = std::atan(std::tan(t) * ry / rx);
    if (t - PI / 2.0 > tol && 3.0 * PI / 2.0 - t > tol)
        theta += PI;
    return RadianToDegree(theta);
}

// ---------------------------------------------------------------------------------------------
// Points, segments and boxes

int GeometryTool::GetInteriorDivisionPoint(const gp_Pnt2d& first, const gp_Pnt2d& second, double m,
    double n, gp_Pnt2d& point)
{
    if (m <= 0.0 || n <= 0.0)
        return 0;
    // The point divides the segment in the ratio m : n from the first end; between x = 0 and x =
    // 10, m = 1 and n = 3 give 2.5.
    point.SetCoord((n * first.X() + m * second.X()) / (m + n),
        (n * first.Y() + m * second.Y()) / (m + n));
    return 1;
}

double GeometryTool::GetPointArrayLength(const TColgp_SequenceOfPnt2d& points)
{
    double length = 0.0;
    for (int i = 2; i <= points.Length(); ++i)
        length += points.Value(i - 1).Distance(points.Value(i));
    return length;
}

// Drops each point that lies within tolerance of its predecessor and returns how many went.
// Walking from the end keeps the indices still to be visited valid after a removal, and the first
// point always stays.
int GeometryTool::CompressPointList(TColgp_SequenceOfPnt2d& points)
{
    if (points.Length() < 2)
        return 0;
    int removed = 0;
    for (int i = points.Length(); i >= 2; --i) {
        if (points.Value(i).Distance(points.Value(i - 1)) <= POINT_TOLERANCE) {
            points.Remove(i);
            ++removed;
        }
    }
    return removed;
}

int GeometryTool::MatchSegments(const gp_Pnt2d& a1, const gp_Pnt2d& a2, const gp_Pnt2d& b1,
    const gp_Pnt2d& b2)
{
    if (std::max(a1.X(), a2.X()) < std::min(b1.X(), b2.X()) ||
        std::min(a1.X(), a2.X()) > std::max(b1.X(), b2.X()) ||
        std::max(a1.Y(), a2.Y()) < std::min(b1.Y(), b2.Y()) ||
        std::min(a1.Y(), a2.Y()) > std::max(b1.Y(), b2.Y()))
        return 0;

    const double d = (a2.X() - a1.X()) * (b1.Y() - b2.Y()) - (a2.Y() - a1.Y()) * (b1.X() - b2.X());
    // Parallel segments have no single crossing, so collinear ones give 0 even where they overlap.
    if (std::fabs(d) <= POINT_TOLERANCE)
        return 0;

    // Cramer's rule for the crossing's fraction t along the first segment and s along the second.
    // For (0,0)-(4,0) and (1,-1)-(1,1), d is -8, t is 0.25 and s is 0.5.
    const double t =
        ((b1.X() - a1.X()) * (b1.Y() - b2.Y()) - (b1.X() - b2.X()) * (b1.Y() - a1.Y())) / d;
    const double s =
        ((a2.X() - a1.X()) * (b1.Y() - a1.Y()) - (b1.X() - a1.X()) * (a2.Y() - a1.Y())) / d;

    // The accepted range is shifted by the tolerance at both ends: [1e-7, 1.0000001].
    const double lo = POINT_TOLERANCE;
    const double hi = 1.0000001;
    // A crossing at a segment's start is refused and one at its end accepted, so a line through a
    // shared vertex of two consecutive segments counts once.
    return (t >= lo && t <= hi && s >= lo && s <= hi) ? 1 : 0;
}

// 1 when the boxes lie apart, 0 when the second lies strictly inside the first, 2 otherwise. The
// order matters: 0..10 against 2..5 on both axes gives 0, but swapped it gives 2, as do boxes that
// merely touch.
int GeometryTool::GetOverlapBox(const Bnd_Box2d& box1, const Bnd_Box2d& box2)
{
    // A void box (a feature without extent) lies apart from everything; Get would raise on it.
    if (box1.IsVoid() || box2.IsVoid())
        return 1;
    double xmin1, ymin1, xmax1, ymax1, xmin2, ymin2, xmax2, ymax2;
    box1.Get(xmin1, ymin1, xmax1, ymax1);
    box2.Get(xmin2, ymin2, xmax2, ymax2);
    const double tol = POINT_TOLERANCE;
    if (xmin1 - xmax2 > tol || xmin2 - xmax1 > tol || ymin1 - ymax2 > tol || ymin2 - ymax1 > tol)
        return 1;
    if (xmin2 - xmin1 > tol && xmax1 - xmax2 > tol && ymin2 - ymin1 > tol && ymax1 - ymax2 > tol)
        return 0;
    return 2;
}

void GeometryTool::TransformBox(const gp_GTrsf2d& transform, Bnd_Box2d& box)
{
    if (box.IsVoid())
        return;
    const bool openXmin = box.IsOpenXmin(), openXmax = box.IsOpenXmax();
    const bool openYmin = box.IsOpenYmin(), openYmax = box.IsOpenYmax();
    // Get returns bounds already widened by the gap. It is taken off the finite sides before the
    // transform and set again at the end, or it would be scaled and then added twice.
    const double gap = box.GetGap();
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    if (!openXmin)
        xmin += gap;
    if (!openXmax)
        xmax -= gap;
    if (!openYmin)
        ymin += gap;
    if (!openYmax)
        ymax -= gap;

    // A corner coordinate on an open side stands in for the opposite finite bound (0 when the
    // axis is open both ways): that point lies in the box, and the open directions added below
    // cover the rest. For a box with at least one finite bound per axis this adds exactly the
    // corners off the open sides.
    const double x0 = openXmin ? (openXmax ? 0.0 : xmax) : xmin;
    // With xmin = 2 and an open right side both x0 and x1 are 2, so no corner is built from the
    // huge value that Get reports for an open side.
    const double x1 = openXmax ? (openXmin ? 0.0 : xmin) : xmax;
    const double y0 = openYmin ? (openYmax ? 0.0 : ymax) : ymin;
    const double y1 = openYmax ? (openYmin ? 0.0 : ymin) : ymax;

    Bnd_Box2d result;
    // All four corners are needed, since a rotation can bring any of them to an extreme.
    const gp_XY corners[4] = {gp_XY(x0, y0), gp_XY(x1, y0), gp_XY(x1, y1), gp_XY(x0, y1)};
    for (gp_XY corner : corners) {
        transform.Transforms(corner);
        result.Add(gp_Pnt2d(corner));
    }

    // An open side's outward direction follows the linear part of the transform only.
    gp_XY origin(0.0, 0.0);
    transform.Transforms(origin);
    auto openTowards = [&](double dx, double dy) {
        gp_XY d(dx, dy);
        transform.Transforms(d);
        // Subtracting the image of the origin removes the translation. A slanted image opens the
        // box on both axes, and a direction that the transform collapses to zero makes gp_Dir2d
        // raise.
        result.Add(gp_Dir2d(d - origin));
    };
    if (openXmin)
        openTowards(-1.0, 0.0);
    if (openXmax)
        openTowards(1.0, 0.0);
    if (openYmin)
        openTowards(0.0, -1.0);
    if (openYmax)
        openTowards(0.0, 1.0);

    result.SetGap(gap);
    box = result;
}

// ---------------------------------------------------------------------------------------------
// Curve construction

Handle(Geom2d_TrimmedCurve) GeometryTool::MakeLine(const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    GCE2d_MakeSegment maker(start, end);
    // Coincident ends define no segment, and the result is then a null handle.
    if (!maker.IsDone())
        return Handle(Geom2d_TrimmedCurve)();
    return maker.Value();
}

int GeometryTool::CreateOpenUniformKnot(int degree, int poleCount, int periodic,
    TColStd_SequenceOfReal& knots,
    TColStd_SequenceOfInteger& multiplicities)
{
    // Fewer poles than the knot vector needs make a curve that Open CASCADE refuses: an open
    // curve needs degree + 1 poles, a periodic one end multiplicities of at least 1 and
    // degree - 1 poles.
    if (degree < 1)
        return 0;
    if (periodic ? degree < 2 || poleCount < degree - 1 : poleCount < degree + 1)
        return 0;
    knots.Clear();
    multiplicities.Clear();
    // The multiplicities must add up to poleCount + degree + 1. Degree 3 with 6 poles gives knots
    // 0 to 3 with multiplicities 4, 1, 1, 4, which add up to 10.
    int endMultiplicity = degree + 1;
    int inner = poleCount - endMultiplicity;
    // On a periodic curve the first and last knot are the same, so the multiplicities without the
    // last must add up to the pole count. Degree 3 with 6 poles gives knots 0 to 5 with
    // multiplicities 2, 1, 1, 1, 1, 2.
    if (periodic) {
        inner += 2;
        endMultiplicity -= 2;
    }
    const int last = inner + 1;
    for (int i = 0; i <= last; ++i) {
        knots.Append(static_cast<double>(i));
        multiplicities.Append(i == 0 || i == last ? endMultiplicity : 1);
    }
    return 1;
}

Handle(Geom2d_BSplineCurve) GeometryTool::CreatePolylineCurve(
    const TColgp_SequenceOfPnt2d& points)
{
    const int n = points.Length();
    if (n < 2)
        return Handle(Geom2d_BSplineCurve)();
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger multiplicities;
    // Two points already meet the minimum for degree 1, so the result needs no check. The knots
    // are 0, 1, 2 and so on, which puts the k-th point at parameter k - 1 whatever the distances.
    CreateOpenUniformKnot(1, n, 0, knots, multiplicities);
    return new Geom2d_BSplineCurve(TCollectionConverter::ToArray(points)->Array1(),
        TCollectionConverter::ToArray(knots)->Array1(),
        TCollectionConverter::ToArray(multiplicities)->Array1(), 1,
        Standard_False);
}

int GeometryTool::ResolveBSplineCurveToPolyline(const Handle(Geom2d_BSplineCurve) & curve,
    double tolerance, TColgp_SequenceOfPnt2d& points)
{
    points.Clear();
    if (curve.IsNull())
        return 0;
    auto takePoles = [&]() {
        for (int i = 1; i <= curve->NbPoles(); ++i)
            points.Append(curve->Pole(i));
        return 1;
    };
    // A curve of degree 1 runs straight from pole to pole, so its poles are already the polyline.
    if (curve->Degree() == 1)
        return takePoles();

    double step = 0.0;
    if (tolerance > 0.0 && std::isfinite(tolerance))
        curve->Resolution(tolerance, step);
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    // Without a usable step (no tolerance, a degenerate curve) the count would be unbounded.
    const double count =
        std::isfinite(step) && step > 0.0 ? std::floor(std::fabs(last - first) / step) + 1.0 : -1.0;
    // The negated test also catches NaN. The poles then stand in for the samples, and the upper
    // limit leaves room for the end point added below.
    if (!(count >= 1.0) || count > static_cast<double>(INT_MAX - 1))
        return takePoles();

    const int n = static_cast<int>(count);
    for (int i = 0; i < n; ++i)
        points.Append(curve->Value(first + i * step));
    // The end is added separately because the steps rarely land on it: a range of 10 with step 3
    // samples 0, 3, 6, 9 and then 10. Where the step divides the range exactly, the last point
    // appears twice.
    points.Append(curve->Value(last));
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Curve classification and parameters

int GeometryTool::IsCurvePeriodic(const Handle(Geom2d_Curve) & curve)
{
    if (curve.IsNull())
        return 0;
    Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve);
    // A trimmed curve does not call itself periodic even when cut from a circle, so the basis
    // curve is asked instead and arcs count as periodic.
    if (!trimmed.IsNull()) {
        const Handle(Geom2d_Curve)& basis = trimmed->BasisCurve();
        return !basis.IsNull() && basis->IsPeriodic() ? 1 : 0;
    }
    return curve->IsPeriodic() ? 1 : 0;
}

// Full circles and ellipses are closed by type, trimmed and B-spline curves when their ends meet
// within tolerance. Other types and a null handle give 0.
int GeometryTool::IsCurveClosed(const Handle(Geom2d_Curve) & curve)
{
    if (IsType(curve, STANDARD_TYPE(Geom2d_Circle)) || IsType(curve, STANDARD_TYPE(Geom2d_Ellipse)))
        return 1;
    if (IsType(curve, STANDARD_TYPE(Geom2d_TrimmedCurve)) ||
        IsType(curve, STANDARD_TYPE(Geom2d_BSplineCurve))) {
        const Handle(Geom2d_BoundedCurve) bounded = Handle(Geom2d_BoundedCurve)::DownCast(curve);
        return bounded->StartPoint().Distance(bounded->EndPoint()) <= POINT_TOLERANCE ? 1 : 0;
    }
    return 0;
}

// Both conditions are needed: an arc is periodic but has open ends, and a closed polyline has
// meeting ends but no period.
int GeometryTool::IsCurvePeriodicClosed(const Handle(Geom2d_Curve) & curve)
{
    return IsCurvePeriodic(curve) && IsCurveClosed(curve) ? 1 : 0;
}

int GeometryTool::IsCounterClockwiseCurve(const Handle(Geom2d_Curve) & curve)
{
    if (curve.IsNull())
        return 0;
    Handle(Geom2d_Curve) conic = curve;
    if (IsType(curve, STANDARD_TYPE(Geom2d_TrimmedCurve)))
        conic = Handle(Geom2d_TrimmedCurve)::DownCast(curve)->BasisCurve();
    gp_Ax22d axes;
    if (IsType(conic, STANDARD_TYPE(Geom2d_Circle)))
        axes = Handle(Geom2d_Circle)::DownCast(conic)->Position();
    else if (IsType(conic, STANDARD_TYPE(Geom2d_Ellipse)))
        axes = Handle(Geom2d_Ellipse)::DownCast(conic)->Position();
    else
        return 0;
    // The sense lies in the axes: the cross product is positive when Y is a left turn from X. A
    // curve that is no circle or ellipse also returns 0, so 0 alone does not prove a clockwise
    // one.
    return axes.XDirection().Crossed(axes.YDirection()) >= 0.0 ? 1 : 0;
}

// The angles are in degrees from 0 up to 360, so the end can be smaller than the start, as on an
// arc from 350 to 10. On 0 both outputs are left untouched.
int GeometryTool::GetArcAngle(const Handle(Geom2d_TrimmedCurve) & arc, double& startAngle,
    double& endAngle)
{
    if (arc.IsNull() || !IsType(arc->BasisCurve(), STANDARD_TYPE(Geom2d_Circle)))
        return 0;
    const gp_Pnt2d centre = Handle(Geom2d_Circle)::DownCast(arc->BasisCurve())->Location();
    startAngle = GetAngleFromXAxis(centre, arc->StartPoint());
    endAngle = GetAngleFromXAxis(centre, arc->EndPoint());
    return 1;
}

double GeometryTool::GetCurveParameterInterval(const Handle(Geom2d_Curve) & curve, double a,
    double b)
{
    if (!IsCurvePeriodic(curve))
        return std::fabs(b - a);
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    // Period() of a trimmed curve reads its basis curve's, which IsCurvePeriodic has checked.
    const double period = curve->Period();
    // One loop up, then one loop down: on an arc a parameter in the undrawn gap would make the
    // two alternate for ever if they were repeated.
    a = LowerByPeriods(RaiseByPeriods(a, first, period), last, period);
    b = LowerByPeriods(RaiseByPeriods(b, first, period), last, period);
    const double d = std::fabs(b - a);
    // The shorter way round counts: on a circle 0.1 and 6.2 are 6.1 apart one way but about 0.183
    // the other.
    return std::min(d, period - d);
}

// Measures from a forwards to b. On a periodic curve with a beyond b the way leads over the seam:
// on a full circle from 6 to 1 it is 0.283 + 1 = 1.283.
double GeometryTool::GetCurveParameterDistance(const Handle(Geom2d_Curve) & curve, double a,
    double b)
{
    if (IsCurvePeriodic(curve) && a > b)
        return std::fabs(curve->LastParameter() - a) + std::fabs(b - curve->FirstParameter());
    return std::fabs(b - a);
}

// Half the forward distance is added to a without wrapping, so on a full circle 6 and 1 give about
// 6.64, past the last parameter.
double GeometryTool::GetCurveMiddleParameter(const Handle(Geom2d_Curve) & curve, double a,
    double b)
{
    return a + GetCurveParameterDistance(curve, a, b) / 2.0;
}

int GeometryTool::GetCurveParameterDirection(const Handle(Geom2d_Curve) & curve, double a, double b,
    double c)
{
    if (curve.IsNull())
        return 0;
    const double first = curve->FirstParameter();
    // Without a period the order of a and b decides alone, and c plays no part.
    if (!IsCurvePeriodic(curve))
        return b - first > a - first ? 1 : 0;
    const double last = curve->LastParameter();
    // The product is positive when c is met before b on the way up from a, wrapping at the end.
    // With a = 3, b = 1 and c = 4 it is (-2)(1)(-3) = 6 and gives 1; with c = 2 it is negative and
    // gives 0. Equal parameters give 0.
    return (b - a) * (c - a) * (b - c) * (last - first) > 0.0 ? 1 : 0;
}
