// GeometryTool: intersections of curves, and of lines, segments, arcs and rays built from points.

#include "GeometryTool.h"

#include "Tolerance.h"

#include <GCE2d_MakeLine.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dInt_GInter.hxx>
#include <Geom2d_BoundedCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <Standard_Failure.hxx>
#include <Standard_Type.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Finds where curves meet, and wraps that search for segments, lines, arcs, rays and polylines
// given as points. The central path runs from the Open CASCADE intersector through Intersect into
// an Intersections record, where GetIntersectionPoint adds end points lying on the other curve.
// The GetIntersectionParameter overloads build on that result, and GetIntersectParameter picks one
// entry from it. The remaining methods run the intersector directly, so they report its points
// without the added end points. Point and parameter lists are filled in parallel, so one index
// addresses the same intersection in each of them. No state is kept between calls.
template <class T>
bool IsKind(const Handle(Standard_Transient) & object)
{
    // The exact type is compared, so an object of a derived class does not match. The null test
    // comes first because DynamicType is called through the handle.
    return !object.IsNull() && object->DynamicType() == STANDARD_TYPE(T);
}

// Recognises a full circle or a trimmed piece of one. Looking one level down is enough, because an
// Open CASCADE trimmed curve built on another trimmed curve takes over that curve's basis.
bool IsCircleOrCircularArc(const Handle(Geom2d_Curve) & curve)
{
    if (IsKind<Geom2d_Circle>(curve))
        return true;
    return IsKind<Geom2d_TrimmedCurve>(curve) &&
        IsKind<Geom2d_Circle>(Handle(Geom2d_TrimmedCurve)::DownCast(curve)->BasisCurve());
}

// A ray from `origin`: the infinite line's run from the origin to its last parameter.
Handle(Geom2d_TrimmedCurve) MakeRay(const gp_Pnt2d& origin, const gp_Dir2d& direction)
{
    // The line's parameter is the signed distance from the origin along the direction, so trimming
    // at 0 drops everything behind the origin.
    Handle(Geom2d_Line) line = new Geom2d_Line(origin, direction);
    return new Geom2d_TrimmedCurve(line, 0.0, line->LastParameter());
}

// The intersections of two curves as the intersector reports them, with their parameters.
struct Intersections {
    // The three sequences must keep equal length, as entry i of each belongs to the same
    // intersection. Appending through Add keeps them in step.
    TColgp_SequenceOfPnt2d points;
    TColStd_SequenceOfReal on1, on2;

    void Add(const gp_Pnt2d& p, double u1, double u2)
    {
        points.Append(p);
        on1.Append(u1);
        on2.Append(u2);
    }
    int Length() const { return points.Length(); }
};

// Appends to the result without clearing it. Points and parameters are read from the same
// intersector entry, which keeps each parameter pair tied to its point.
void Intersect(const Handle(Geom2d_Curve) & curve1, const Handle(Geom2d_Curve) & curve2,
    double tolerance, Intersections& result)
{
    Geom2dAPI_InterCurveCurve intersector(curve1, curve2, tolerance);
    const Geom2dInt_GInter& inter = intersector.Intersector();
    for (int i = 1; i <= intersector.NbPoints(); ++i) {
        const IntRes2d_IntersectionPoint& p = inter.Point(i);
        result.Add(p.Value(), p.ParamOnFirst(), p.ParamOnSecond());
    }
}

} // namespace

// Both curves must be circular to get 0: a circle against a line still gets PARAMETER_TOLERANCE.
double GeometryTool::GetIntersectionFuncTol(const Handle(Geom2d_Curve) & curve1,
    const Handle(Geom2d_Curve) & curve2)
{
    return IsCircleOrCircularArc(curve1) && IsCircleOrCircularArc(curve2) ? 0.0
                                                                          : PARAMETER_TOLERANCE;
}

// Combines the intersector's points with the end points of either curve that lie on the other.
// Returns 1 or 0 rather than a count, so callers that need the number read the length of the list.
// A Standard_Failure raised by the curve library is passed on to the caller.
int GeometryTool::GetIntersectionPoint(const Handle(Geom2d_Curve) & curve1,
    const Handle(Geom2d_Curve) & curve2,
    TColgp_SequenceOfPnt2d& points,
    TColStd_SequenceOfReal* parameters1,
    TColStd_SequenceOfReal* parameters2)
{
    points.Clear();
    if (parameters1)
        parameters1->Clear();
    if (parameters2)
        parameters2->Clear();

    // Results are collected locally and copied out at the end, so an exception on the way leaves
    // the caller's lists empty rather than half filled.
    Intersections found;
    Intersect(curve1, curve2, GetIntersectionFuncTol(curve1, curve2), found);

    // The parameter of an end point that lies on the other curve. The search within 1e-10 can
    // fail for a point that lies within 1e-7; 0 would then name another point of the curve, so
    // the nearest projection stands in.
    auto parameterOn = [](const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& p) {
        double u = 0.0;
        if (!GetCurveParameter(curve, p, u))
            GetCurveProjectionParameter(curve, p, u);
        return u;
    };
    // Entries count as the same only when both parameters agree. A point that one curve passes
    // twice therefore stays as two entries with different parameters, which a comparison of points
    // would merge.
    auto addUnlessKnown = [&found](const gp_Pnt2d& p, double u1, double u2) {
        for (int i = 1; i <= found.Length(); ++i) {
            if (std::fabs(found.on1.Value(i) - u1) < PARAMETER_TOLERANCE &&
                std::fabs(found.on2.Value(i) - u2) < PARAMETER_TOLERANCE)
                return;
        }
        found.Add(p, u1, u2);
    };

    // End points of one curve lying on the other, where the intersector may miss a touch or the
    // end of an overlap.
    if (Handle(Geom2d_BoundedCurve) bounded = Handle(Geom2d_BoundedCurve)::DownCast(curve1);
        !bounded.IsNull()) {
        // The bounded curve's own parameter at an end is known exactly, so only the other curve
        // has to be searched. Full circles and infinite lines are not bounded curves and skip this
        // step.
        const gp_Pnt2d start = bounded->StartPoint();
        const gp_Pnt2d end = bounded->EndPoint();
        if (IsPointOnCurve(curve2, start))
            addUnlessKnown(start, bounded->FirstParameter(), parameterOn(curve2, start));
        if (IsPointOnCurve(curve2, end))
            addUnlessKnown(end, bounded->LastParameter(), parameterOn(curve2, end));
    }
    if (Handle(Geom2d_BoundedCurve) bounded = Handle(Geom2d_BoundedCurve)::DownCast(curve2);
        !bounded.IsNull()) {
        // The roles are swapped here, but the parameter on curve1 still goes first. Where two
        // curves touch end to end, the first block may already have added the corner, and
        // addUnlessKnown then drops the repeat.
        const gp_Pnt2d start = bounded->StartPoint();
        const gp_Pnt2d end = bounded->EndPoint();
        if (IsPointOnCurve(curve1, start))
            addUnlessKnown(start, parameterOn(curve1, start), bounded->FirstParameter());
        if (IsPointOnCurve(curve1, end))
            addUnlessKnown(end, parameterOn(curve1, end), bounded->LastParameter());
    }

    points = found.points;
    if (parameters1)
        *parameters1 = found.on1;
    if (parameters2)
        *parameters2 = found.on2;
    return found.Length() > 0 ? 1 : 0;
}

// Returns the number of intersections, unlike GetIntersectionPoint, which only tells whether there
// are some. Either list may be null when the caller needs one side or just the count.
int GeometryTool::GetIntersectionParameter(const Handle(Geom2d_Curve) & curve1,
    const Handle(Geom2d_Curve) & curve2,
    TColStd_SequenceOfReal* parameters1,
    TColStd_SequenceOfReal* parameters2)
{
    if (parameters1)
        parameters1->Clear();
    if (parameters2)
        parameters2->Clear();
    // Callers read 0 as no intersection, whatever the reason: a failure of the curve library
    // included.
    try {
        // Both parameter lists are gathered in locals whatever the caller asked for, and copied
        // only on request.
        TColgp_SequenceOfPnt2d points;
        TColStd_SequenceOfReal on1, on2;
        if (!GetIntersectionPoint(curve1, curve2, points, &on1, &on2))
            return 0;
        if (parameters1)
            *parameters1 = on1;
        if (parameters2)
            *parameters2 = on2;
        return points.Length();
    } catch (const Standard_Failure&) {
        if (parameters1)
            parameters1->Clear();
        if (parameters2)
            parameters2->Clear();
        return 0;
    }
}

// Intersects the curve with one segment at a time and merges the parameters. The set makes the
// result ascending, but it compares exactly: two values that differ in the last digit both stay.
int GeometryTool::GetIntersectionParameter(const Handle(Geom2d_Curve) & curve,
    const TColgp_SequenceOfPnt2d& polyline,
    TColStd_SequenceOfReal& parameters)
{
    parameters.Clear();
    if (polyline.Length() < 2)
        return 0;
    // A crossing at a vertex shared by two segments counts once when both report the same value.
    std::set<double> distinct;
    TColStd_SequenceOfReal on;
    for (int i = 1; i < polyline.Length(); ++i) {
        Handle(Geom2d_TrimmedCurve) segment = MakeLine(polyline.Value(i), polyline.Value(i + 1));
        if (segment.IsNull())
            continue;
        // The call clears the list before filling it, so nothing carries over from the previous
        // segment. A segment on which the curve library fails adds nothing, and the loop goes on.
        GetIntersectionParameter(curve, segment, &on, nullptr);
        for (int k = 1; k <= on.Length(); ++k)
            distinct.insert(on.Value(k));
    }
    for (double u : distinct)
        parameters.Append(u);
    return parameters.Length();
}

// Returns 1 with one pair of parameters, or 0 with both outputs untouched. A single intersection
// is taken as it is, without looking at the references.
int GeometryTool::GetIntersectParameter(const Handle(Geom2d_Curve) & curve1, double reference1,
    int /*mode*/, const Handle(Geom2d_Curve) & curve2,
    double reference2, double& parameter1,
    double& parameter2)
{
    TColStd_SequenceOfReal on1, on2;
    const int count = GetIntersectionParameter(curve1, curve2, &on1, &on2);
    if (count == 0)
        return 0;
    if (count == 1) {
        parameter1 = on1.Value(1);
        parameter2 = on2.Value(1);
        return 1;
    }
    // Neighbours of the reference are sought on curve2 alone. The index found there also addresses
    // on1, because both lists describe the same intersections in the same order.
    const int next = GetCurveNextParameter(curve2, reference2, on2);
    const int prev = GetCurvePrevParameter(curve2, reference2, on2);
    if (next < 0 && prev < 0)
        return 0;
    // With a candidate on each side, the interval on curve1 from reference1 decides. If it is 3 to
    // the next one and 1 to the previous one, the previous one is chosen; equal intervals keep the
    // next one.
    int chosen = next;
    if (next < 0) {
        chosen = prev;
    } else if (prev >= 0 &&
        GetCurveParameterInterval(curve1, reference1, on1.Value(prev)) <
            GetCurveParameterInterval(curve1, reference1, on1.Value(next))) {
        chosen = prev;
    }
    parameter1 = on1.Value(chosen);
    parameter2 = on2.Value(chosen);
    return 1;
}

// Works in two ways: a degree-1 B-spline, trimmed or not, is tested segment against segment, and
// any other curve goes to the intersector's self-intersection search. The tolerance argument
// affects only the latter. Returns the number of points left after duplicates are removed.
int GeometryTool::GetSelfIntersectionPoint(const Handle(Geom2d_Curve) & curve, double tolerance,
    TColgp_SequenceOfPnt2d& points,
    TColStd_SequenceOfReal* parameters1,
    TColStd_SequenceOfReal* parameters2)
{
    points.Clear();
    if (parameters1)
        parameters1->Clear();
    if (parameters2)
        parameters2->Clear();

    Handle(Geom2d_BSplineCurve) bspline;
    if (IsKind<Geom2d_BSplineCurve>(curve)) {
        bspline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
    } else if (IsKind<Geom2d_TrimmedCurve>(curve)) {
        Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve);
        if (IsKind<Geom2d_BSplineCurve>(trimmed->BasisCurve())) {
            // Segment changes the curve in place, so it works on a copy to leave the caller's
            // basis curve whole. The cut curve keeps the parameter values of the original, so the
            // results remain valid on the trimmed curve.
            bspline = Handle(Geom2d_BSplineCurve)::DownCast(trimmed->BasisCurve()->Copy());
            bspline->Segment(trimmed->FirstParameter(), trimmed->LastParameter());
        }
    }

    struct Entry {
        gp_Pnt2d point;
        double u1, u2;
    };
    std::vector<Entry> found;
    if (!bspline.IsNull() && bspline->Degree() == 1) {
        // Pole i of a degree-1 curve sits at flat knot i + 1, and each segment between two poles is
        // linear in the curve's parameter: the points get parameters of the whole curve, so that
        // callers can recognise the seam of a closed polyline by its first and last parameter.
        if (bspline->IsPeriodic()) {
            // The handle may still be the caller's own curve, hence the copy before the change.
            // SetNotPeriodic adds the closing pole, so the closing side becomes an ordinary
            // segment; the poles must be counted after it.
            bspline = Handle(Geom2d_BSplineCurve)::DownCast(bspline->Copy());
            bspline->SetNotPeriodic();
        }
        const int poles = bspline->NbPoles();
        // A degree-1 curve has poles + 2 flat knots, and KnotSequence needs an array of that
        // length. Three poles with knots 0, 1, 2 give 0, 0, 1, 2, 2, so pole 2 sits at flat(3) =
        // 1.
        TColStd_Array1OfReal flat(1, poles + 2);
        bspline->KnotSequence(flat);
        // Entry i is the segment from pole i to pole i + 1, and entry 0 stays unused. Where two
        // poles give no line the handle is null, so it must be tested before use.
        std::vector<Handle(Geom2d_TrimmedCurve)> segments(poles);
        struct Extent {
            double xmin, ymin, xmax, ymax;
        };
        std::vector<Extent> extents(poles);
        for (int i = 1; i < poles; ++i) {
            const gp_Pnt2d a = bspline->Pole(i), b = bspline->Pole(i + 1);
            segments[i] = MakeLine(a, b);
            extents[i] = {std::min(a.X(), b.X()), std::min(a.Y(), b.Y()), std::max(a.X(), b.X()),
                std::max(a.Y(), b.Y())};
        }
        // Segments whose extents lie apart cannot meet: the pair test stays quadratic, but the
        // intersector only runs where it can find something.
        auto apart = [&extents](int i, int j) {
            const Extent& a = extents[i];
            const Extent& b = extents[j];
            return a.xmin - b.xmax > POINT_TOLERANCE || b.xmin - a.xmax > POINT_TOLERANCE ||
                a.ymin - b.ymax > POINT_TOLERANCE || b.ymin - a.ymax > POINT_TOLERANCE;
        };
        // Turns the position on segment i into a fraction of its length and applies that to the
        // knot span of the segment. With knots 0, 1, 2, 3, the middle of segment 2 gives 1 + 0.5 *
        // (2 - 1) = 1.5.
        auto onWhole = [&](int i, const gp_Pnt2d& p) {
            double u = 0.0;
            GetCurveParameter(segments[i], p, u);
            const double start = segments[i]->FirstParameter();
            const double along = (u - start) / (segments[i]->LastParameter() - start);
            return flat(i + 1) + along * (flat(i + 2) - flat(i + 1));
        };
        for (int i = 1; i < poles; ++i) {
            if (segments[i].IsNull())
                continue;
            // Starting at i + 2 skips the neighbour, which shares a pole and would report it as a
            // crossing. The first and last sides of a closed polyline are still compared: a
            // triangle with knots 0 to 3 reports its seam with parameters 0 and 3.
            for (int j = i + 2; j < poles; ++j) {
                if (segments[j].IsNull() || apart(i, j))
                    continue;
                Geom2dAPI_InterCurveCurve intersector(segments[i], segments[j], 0.0);
                // Only a single common point counts as a crossing; other outcomes are passed over.
                if (intersector.NbPoints() != 1)
                    continue;
                const gp_Pnt2d p = intersector.Point(1);
                // Parameters are worked out only for the lists that are wanted. The 0.0 put in
                // otherwise is not handed out, because the final loop skips a null list.
                found.push_back({p, parameters1 ? onWhole(i, p) : 0.0, parameters2 ? onWhole(j, p) : 0.0});
            }
        }
    } else {
        Geom2dAPI_InterCurveCurve intersector(curve, tolerance);
        const Geom2dInt_GInter& inter = intersector.Intersector();
        for (int i = 1; i <= intersector.NbPoints(); ++i) {
            const IntRes2d_IntersectionPoint& p = inter.Point(i);
            found.push_back({p.Value(), p.ParamOnFirst(), p.ParamOnSecond()});
        }
    }

    // Each entry removes at most one later duplicate, the last one within 1e-7.
    std::vector<bool> removed(found.size(), false);
    for (size_t i = 0; i < found.size(); ++i) {
        if (removed[i])
            continue;
        // The search runs backwards from the last entry and stops above i, so the unsigned index
        // cannot wrap. Three entries at one point leave two: the first removes the third, and the
        // second then finds nothing after it.
        for (size_t j = found.size() - 1; j > i; --j) {
            if (!removed[j] && found[j].point.Distance(found[i].point) <= POINT_TOLERANCE) {
                removed[j] = true;
                break;
            }
        }
    }

    for (size_t i = 0; i < found.size(); ++i) {
        if (removed[i])
            continue;
        points.Append(found[i].point);
        if (parameters1)
            parameters1->Append(found[i].u1);
        if (parameters2)
            parameters2->Append(found[i].u2);
    }
    return points.Length();
}

// Chooses the intersection closest to the pick point. On equal distances the first one reported
// wins, and the result is untouched when there is none.
int GeometryTool::GetNearestIntersectPoint(const Handle(Geom2d_Curve) & curve1,
    const Handle(Geom2d_Curve) & curve2,
    const gp_Pnt2d& pick, int extend, gp_Pnt2d& result)
{
    Handle(Geom2d_Curve) c1 = curve1, c2 = curve2;
    // Extending replaces a trimmed curve by its basis, so a segment becomes its infinite line and
    // an arc its full circle. A curve that is not trimmed is used as it is.
    if (extend) {
        if (IsKind<Geom2d_TrimmedCurve>(c1))
            c1 = Handle(Geom2d_TrimmedCurve)::DownCast(c1)->BasisCurve();
        if (IsKind<Geom2d_TrimmedCurve>(c2))
            c2 = Handle(Geom2d_TrimmedCurve)::DownCast(c2)->BasisCurve();
    }
    Geom2dAPI_InterCurveCurve intersector(c1, c2, INTERSECTION_TOLERANCE);
    double best = MAX_DOUBLE;
    for (int i = 1; i <= intersector.NbPoints(); ++i) {
        const gp_Pnt2d p = intersector.Point(i);
        if (p.Distance(pick) < best) {
            best = p.Distance(pick);
            result = p;
        }
    }
    return intersector.NbPoints() > 0 ? 1 : 0;
}

int GeometryTool::GetIntersectionPointOnExtensionLineLine(const gp_Pnt2d& a1, const gp_Pnt2d& a2,
    const gp_Pnt2d& b1, const gp_Pnt2d& b2,
    gp_Pnt2d& result)
{
    // Points this close define no direction, and Value on a line that could not be built would
    // raise an exception.
    if (a1.Distance(a2) <= POINT_TOLERANCE || b1.Distance(b2) <= POINT_TOLERANCE)
        return 0;
    Handle(Geom2d_Line) line1 = GCE2d_MakeLine(a1, a2).Value();
    Handle(Geom2d_Line) line2 = GCE2d_MakeLine(b1, b2).Value();
    Geom2dAPI_InterCurveCurve intersector(line1, line2, INTERSECTION_TOLERANCE);
    // Parallel and coincident lines have no single common point and end here with the result
    // untouched.
    if (intersector.NbPoints() != 1)
        return 0;
    result = intersector.Point(1);
    return 1;
}

// Unlike the extension variant, the point must lie on both segments. Segments (0,0)-(1,0) and
// (3,-1)-(3,1) give 0 here, while their extensions meet at (3,0).
int GeometryTool::GetIntersectionPointOnLineLine(const gp_Pnt2d& a1, const gp_Pnt2d& a2,
    const gp_Pnt2d& b1, const gp_Pnt2d& b2,
    gp_Pnt2d& result)
{
    if (a1.Distance(a2) <= POINT_TOLERANCE || b1.Distance(b2) <= POINT_TOLERANCE)
        return 0;
    Geom2dAPI_InterCurveCurve intersector(MakeLine(a1, a2), MakeLine(b1, b2),
        INTERSECTION_TOLERANCE);
    if (intersector.NbPoints() != 1)
        return 0;
    result = intersector.Point(1);
    return 1;
}

// Returns how many points were found and writes only that many: with 1, as for a tangent segment,
// second keeps its old value, and with 0 both do.
int GeometryTool::GetIntersectionPointOnArcLine(const gp_Pnt2d& centre, double radius,
    double startAngle, double endAngle,
    const gp_Pnt2d& start, const gp_Pnt2d& end,
    gp_Pnt2d& first, gp_Pnt2d& second)
{
    if (start.Distance(end) <= POINT_TOLERANCE)
        return 0;
    Handle(Geom2d_Circle) circle = new Geom2d_Circle(gp_Ax2d(centre, gp_Dir2d(1.0, 0.0)), radius);
    // The trimmed curve moves the end angle forward by a full turn where needed, so 350 and 10
    // degrees give the 20 degree arc through 0. The two angles must differ, since Open CASCADE
    // rejects equal trim parameters.
    Handle(Geom2d_TrimmedCurve) arc = new Geom2d_TrimmedCurve(
        circle, DegreeToRadian(startAngle), DegreeToRadian(endAngle), Standard_True);
    Geom2dAPI_InterCurveCurve intersector(arc, MakeLine(start, end), 0.0);
    const int n = intersector.NbPoints();
    if (n >= 1)
        first = intersector.Point(1);
    if (n == 2)
        second = intersector.Point(2);
    return n;
}

// Points come in the order of the polyline's segments, not by distance from the origin. Duplicates
// are not merged, so a ray through a vertex can list it once for each adjoining segment.
int GeometryTool::GetIntersectionPointPolylineSemiInfiniteLine(
    const TColgp_SequenceOfPnt2d& polyline, const gp_Pnt2d& origin, const gp_Dir2d& direction,
    TColgp_SequenceOfPnt2d& points)
{
    points.Clear();
    Handle(Geom2d_TrimmedCurve) ray = MakeRay(origin, direction);
    for (int i = 1; i < polyline.Length(); ++i) {
        Handle(Geom2d_TrimmedCurve) segment = MakeLine(polyline.Value(i), polyline.Value(i + 1));
        if (segment.IsNull())
            continue;
        Geom2dAPI_InterCurveCurve intersector(segment, ray, 0.0);
        for (int k = 1; k <= intersector.NbPoints(); ++k)
            points.Append(intersector.Point(k));
    }
    return points.Length();
}

int GeometryTool::GetIntersectionPointArcSemiInfiniteLine(const gp_Pnt2d& centre,
    const gp_Pnt2d& second, double radius,
    gp_Pnt2d& result)
{
    // The vector runs from second to centre, so the ray continues past the centre on the far side.
    // With second (0,0), centre (3,0) and radius 2 the result is (5,0). The two points must
    // differ, because a zero vector has no direction.
    Handle(Geom2d_TrimmedCurve) ray = MakeRay(centre, gp_Dir2d(gp_Vec2d(second, centre)));
    Handle(Geom2d_Circle) circle = new Geom2d_Circle(gp_Ax2d(centre, gp_Dir2d(1.0, 0.0)), radius);
    Geom2dAPI_InterCurveCurve intersector(circle, ray, INTERSECTION_TOLERANCE);
    if (intersector.NbPoints() == 0)
        return 0;
    // A ray that starts at the centre leaves the circle once, so the first point is the answer.
    result = intersector.Point(1);
    return 1;
}
