// Snap: the points of each kind by geometry, and the intersections of candidates.

#include "Snap.h"

#include "GeometryTool.h"
#include "SnapCurves.h"
#include "Tolerance.h"

#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc.hxx>
#include <Geom2dGcc_Lin2d2Tan.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_CartesianPoint.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Conic.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_HSequenceOfPnt2d.hxx>

#include <algorithm>
#include <cmath>

using namespace snapdetail;

namespace {

bool HasFiniteParameters(const Handle(Geom2d_TrimmedCurve) & curve)
{
    // GetMiddlePoint and GetDivisionPoint interpolate between the two parameters, which gives no
    // usable point when one end is infinite.
    return curve->FirstParameter() > -MAX_DOUBLE && curve->LastParameter() < MAX_DOUBLE;
}

// The circle or ellipse of a conic candidate or of its arc, with the arc when trimmed.
Handle(Geom2d_Conic) ConicOf(const Handle(Standard_Transient) & geometry, Handle(Geom2d_TrimmedCurve) & arc)
{
    // The arc is set before the kind is known, so after a null return it may hold a trimmed curve
    // of another kind. It stays null for a whole conic.
    arc = As<Geom2d_TrimmedCurve>(geometry);
    Handle(Geom2d_Conic) conic = As<Geom2d_Conic>(arc.IsNull() ? geometry : arc->BasisCurve());
    if (conic.IsNull() || (!conic->IsKind(STANDARD_TYPE(Geom2d_Circle)) && !conic->IsKind(STANDARD_TYPE(Geom2d_Ellipse))))
        return Handle(Geom2d_Conic)();
    return conic;
}

// Whether a parameter lies in the curve's range; a periodic curve's parameter counts modulo
// its period.
bool IsParameterOnCurve(const Handle(Geom2d_Curve) & curve, double u)
{
    const double first = curve->FirstParameter(), last = curve->LastParameter();
    if (curve->IsPeriodic()) {
        const double period = curve->Period();
        // This shifts u into [first, first + period). On a circle from 0 to 2π, u = -π/2 gives
        // floor(-0.25) = -1 and becomes 3π/2.
        u -= std::floor((u - first) / period) * period;
        // Just below the first parameter reads as the first.
        if (first + period - u <= PARAMETER_TOLERANCE)
            u = first;
    }
    return u >= first - PARAMETER_TOLERANCE && u <= last + PARAMETER_TOLERANCE;
}

// The ends of the segment of a polyline (of an image frame too, when asked) that crosses the
// edge of the aperture box; false when none does or the candidate is another one.
bool SegmentInAperture(FeatureType type, const Handle(Standard_Transient) & geometry, const gp_Pnt2d& point,
    double aperture, bool withImages, gp_Pnt2d& a, gp_Pnt2d& b)
{
    if (type != FeatureTypePolyline && !(withImages && type == FeatureTypeImage))
        return false;
    const Handle(TColgp_HSequenceOfPnt2d) points = PointsOf(type, geometry);
    // A negative segment number means none, which also covers geometry without points. The outputs
    // a and b are then left as they were.
    const int segment = points.IsNull() ? -1 : GeometryTool::GetNearestSegment(points->Sequence(), point, aperture);
    if (segment < 0)
        return false;
    // Segments count from 0 and the sequence from 1, so segment 0 joins points 1 and 2.
    a = points->Value(segment + 1);
    b = points->Value(segment + 2);
    return true;
}

} // namespace

// Points of one candidate.

int Snap::GetEndPoint(FeatureType type, const Handle(Standard_Transient) & geometry, const gp_Pnt2d& point,
    double aperture, gp_Pnt2d& result)
{
    NearestPoint nearest(point);
    if (const Handle(Geom2d_TrimmedCurve) trimmed = As<Geom2d_TrimmedCurve>(geometry); !trimmed.IsNull()) {
        // The ends are tested separately, so a curve bounded on one side alone can still give that
        // end.
        if (trimmed->FirstParameter() >= -MAX_DOUBLE)
            nearest.Offer(trimmed->StartPoint());
        if (trimmed->LastParameter() <= MAX_DOUBLE)
            nearest.Offer(trimmed->EndPoint());
        return nearest.Get(result);
    }
    if (const Handle(Geom2d_BSplineCurve) curve = As<Geom2d_BSplineCurve>(geometry); !curve.IsNull()) {
        // The start and end of such a curve are one point, the seam, and not a visible end.
        if (GeometryTool::IsCurvePeriodicClosed(curve))
            return 0;
        nearest.Offer(curve->StartPoint());
        nearest.Offer(curve->EndPoint());
        return nearest.Get(result);
    }
    if (type == FeatureTypeText) {
        const Handle(TColgp_HSequenceOfPnt2d) points = PointsOf(type, geometry);
        // All points of the text are offered, without regard to the aperture.
        for (int i = 1; !points.IsNull() && i <= points->Length(); ++i)
            nearest.Offer(points->Value(i));
        return nearest.Get(result);
    }
    gp_Pnt2d a, b;
    // Polylines and images offer only the two ends of the segment found at the aperture, not their
    // other vertices.
    if (!SegmentInAperture(type, geometry, point, aperture, true, a, b))
        return 0;
    nearest.Offer(a);
    nearest.Offer(b);
    return nearest.Get(result);
}

int Snap::GetMiddlePoint(FeatureType type, const Handle(Standard_Transient) & geometry,
    const gp_Pnt2d& point, gp_Pnt2d& result)
{
    if (const Handle(Geom2d_TrimmedCurve) trimmed = As<Geom2d_TrimmedCurve>(geometry); !trimmed.IsNull()) {
        if (!HasFiniteParameters(trimmed))
            return 0;
        // The middle is taken in the parameter. On a segment or a circular arc this is also the
        // middle of the length, so an arc from 0 to π/2 gives π/4; on an elliptic arc it generally
        // is not.
        result = trimmed->Value((trimmed->FirstParameter() + trimmed->LastParameter()) / 2.0);
        return 1;
    }
    const Handle(TColgp_HSequenceOfPnt2d) points = PointsOf(type, geometry);
    if (points.IsNull())
        return 0;
    const TColgp_SequenceOfPnt2d& p = points->Sequence();
    auto middle = [](const gp_Pnt2d& a, const gp_Pnt2d& b) { return gp_Pnt2d((a.XY() + b.XY()) / 2.0); };
    NearestPoint nearest(point);
    if (type == FeatureTypePolyline) {
        // No aperture is passed here, unlike in SegmentInAperture. Only the nearest segment gives
        // its middle, even if another middle is closer to the pointer.
        const int segment = GeometryTool::GetNearestSegment(p, point);
        if (segment < 0)
            return 0;
        result = middle(p.Value(segment + 1), p.Value(segment + 2));
        return 1;
    }
    // Texts and images: edges, then the box's centre between the opposite corners 1 and 3.
    if (p.Length() < 3)
        return 0;
    // An image offers the middle of its nearest edge alone, a text those between all its
    // consecutive points.
    if (type == FeatureTypeImage) {
        const int segment = GeometryTool::GetNearestSegment(p, point);
        if (segment >= 0)
            nearest.Offer(middle(p.Value(segment + 1), p.Value(segment + 2)));
    } else {
        for (int i = 2; i <= p.Length(); ++i)
            nearest.Offer(middle(p.Value(i - 1), p.Value(i)));
    }
    // For corners (0, 0), (4, 0), (4, 2) and (0, 2) this is (2, 1). It competes with the edge
    // middles by distance from the pointer.
    nearest.Offer(middle(p.Value(1), p.Value(3)));
    return nearest.Get(result);
}

int Snap::GetCenterPoint(FeatureType, const Handle(Standard_Transient) & geometry, gp_Pnt2d& result)
{
    Handle(Geom2d_TrimmedCurve) arc;
    const Handle(Geom2d_Conic) conic = ConicOf(geometry, arc);
    if (conic.IsNull())
        return 0;
    // An arc answers with the centre of its conic, which may lie well away from the arc itself.
    result = conic->Location();
    return 1;
}

int Snap::GetQuadrantPoint(FeatureType, const Handle(Standard_Transient) & geometry, const gp_Pnt2d& point,
    gp_Pnt2d& result)
{
    Handle(Geom2d_TrimmedCurve) arc;
    const Handle(Geom2d_Conic) conic = ConicOf(geometry, arc);
    if (conic.IsNull())
        return 0;
    // The pointer's angle from the conic's X axis, counted in the sense of its parameter (a
    // clockwise arc lies on a reversed conic).
    const gp_Ax22d axes = conic->Position();
    // Both angles are in degrees. With the conic's X axis at 30 and the pointer at 130, a is 100,
    // which picks the quadrant at 90, seen at 120 on a circle.
    double a = GeometryTool::GetAngleFromXAxis(conic->Location(), point) -
        GeometryTool::GetAngleFromXAxis(gp_Pnt2d(0, 0), gp_Pnt2d(axes.XDirection().XY()));
    if (axes.XDirection().Crossed(axes.YDirection()) < 0.0)
        a = -a;
    // The difference may be negative, and the choice below needs an angle from 0 to 360.
    a = GeometryTool::CorrectAngle(a);
    // A pointer exactly on a diagonal goes to the lower quadrant: 45 gives 0 and 135 gives 90.
    // Angles above 315 fall through to 0.
    const double quadrant = a > 45.0 && a <= 135.0 ? 90.0
        : a > 135.0 && a <= 225.0                  ? 180.0
        : a > 225.0 && a <= 315.0                  ? 270.0
                                                   : 0.0;
    double u = GeometryTool::DegreeToRadian(quadrant);
    if (!arc.IsNull()) {
        // Into (first, first + period]: a quadrant at the arc's start is its end point.
        if (!HasFiniteParameters(arc))
            return 0;
        const double period = 2.0 * PI;
        const double first = arc->FirstParameter();
        // For an arc from π/2 to 3π/2 the quadrant at 0 becomes 2π, beyond the last parameter, and
        // is refused; the one at 180 stays at π and is accepted.
        u -= std::floor((u - first) / period) * period;
        if (u <= first)
            u += period;
        // Only the quadrant nearest the pointer's direction is considered. When it is off the arc,
        // no other one is tried.
        if (u > arc->LastParameter())
            return 0;
    }
    result = conic->Value(u);
    return 1;
}

int Snap::GetPointPoint(FeatureType, const Handle(Standard_Transient) & geometry, gp_Pnt2d& result)
{
    const Handle(Geom2d_CartesianPoint) marker = As<Geom2d_CartesianPoint>(geometry);
    if (marker.IsNull())
        return 0;
    result = marker->Pnt2d();
    return 1;
}

int Snap::GetDivisionPoint(FeatureType type, const Handle(Standard_Transient) & geometry,
    const gp_Pnt2d& point, double aperture, int count, gp_Pnt2d& result)
{
    // Equal distances go to the smaller k: a later point wins only when strictly nearer.
    NearestPoint nearest(point);
    const double n = count;
    if (const Handle(Geom2d_TrimmedCurve) trimmed = As<Geom2d_TrimmedCurve>(geometry); !trimmed.IsNull()) {
        // One part has no interior division point, so a bounded curve needs at least 2.
        if (count < 2 || !HasFiniteParameters(trimmed))
            return 0;
        const double first = trimmed->FirstParameter(), last = trimmed->LastParameter();
        // The ends are left out, so count parts give count - 1 points. Parameters 0 to π with
        // count 4 give π/4, π/2 and 3π/4. The steps are equal in the parameter, not always in
        // length.
        for (int k = 1; k < count; ++k)
            nearest.OfferStrictly(trimmed->Value(((n - k) * first + k * last) / n));
        return nearest.Get(result);
    }
    Handle(Geom2d_TrimmedCurve) noArc;
    // Trimmed curves have returned above, so this conic is a whole one.
    if (const Handle(Geom2d_Conic) conic = ConicOf(geometry, noArc); !conic.IsNull()) {
        if (count < 1)
            return 0;
        const double first = conic->FirstParameter(), last = conic->LastParameter();
        // On a closed curve the last parameter is the first point again, so k starts at 0 and
        // stops before count. A circle with count 4 gives 0, π/2, π and 3π/2.
        for (int k = 0; k < count; ++k)
            nearest.OfferStrictly(conic->Value(((n - k) * first + k * last) / n));
        return nearest.Get(result);
    }
    gp_Pnt2d a, b;
    // Only the polyline segment at the aperture is divided, not the polyline as a whole.
    if (count < 2 || !SegmentInAperture(type, geometry, point, aperture, false, a, b))
        return 0;
    for (int k = 1; k < count; ++k) {
        gp_Pnt2d p;
        // The parts k and n - k set the ratio: for 3 parts, 1 to 2 and then 2 to 1. A division
        // that fails is passed over.
        if (GeometryTool::GetInteriorDivisionPoint(a, b, k, n - k, p))
            nearest.OfferStrictly(p);
    }
    return nearest.Get(result);
}

int Snap::GetPerpendicularPoint(FeatureType type, const Handle(Standard_Transient) & geometry,
    const gp_Pnt2d& point, double aperture, const gp_Pnt2d& origin, gp_Pnt2d& result)
{
    Handle(Geom2d_Curve) curve = CurveOf(geometry);
    gp_Pnt2d a, b;
    // A candidate without a curve of its own may be a polyline; the segment at the aperture then
    // takes the curve's place.
    if (curve.IsNull() && SegmentInAperture(type, geometry, point, aperture, false, a, b))
        curve = GeometryTool::MakeLine(a, b);
    if (curve.IsNull())
        return 0;
    // The origin is projected, while the pointer only chooses among the feet. From (0, 5) a circle
    // of radius 2 about (0, 0) has feet (0, 2) and (0, -2), and a pointer at (0, -3) picks the
    // second.
    m_projectionTool->Init(origin, curve);
    NearestPoint nearest(point);
    // A segment whose foot lies beyond its ends has no projection, so nothing is offered.
    for (int i = 1; i <= m_projectionTool->NbPoints(); ++i)
        nearest.Offer(m_projectionTool->Point(i));
    return nearest.Get(result);
}

int Snap::GetTangentPoint(FeatureType, const Handle(Standard_Transient) & geometry, const gp_Pnt2d& point,
    const gp_Pnt2d& origin, gp_Pnt2d& result)
{
    const Handle(Geom2d_Curve) curve = CurveOf(geometry);
    if (curve.IsNull())
        return 0;
    NearestPoint nearest(point);
    try {
        const Geom2dAdaptor_Curve adaptor(curve);
        // No line from a point touches a straight line; the solver answers with far points.
        if (adaptor.GetType() == GeomAbs_Line)
            return 0;
        const double first = curve->FirstParameter(), last = curve->LastParameter();
        // The start is the solver's first guess on the curve, and on a general curve different
        // guesses can reach different touches. Finding one touch several times does no harm, since
        // only the nearest is kept.
        for (const double start : {first, last, (first + last) / 2.0}) {
            const Geom2dGcc_Lin2d2Tan solver(Geom2dGcc::Unqualified(adaptor), origin, ANGLE_TOLERANCE, start);
            // A start that fails does not end the search; the others still get their turn.
            if (!solver.IsDone())
                continue;
            for (int i = 1; i <= solver.NbSolutions(); ++i) {
                double onLine = 0.0, onCurve = 0.0;
                gp_Pnt2d touch;
                solver.Tangency1(i, onLine, onCurve, touch);
                // An arc is solved on its whole circle: a touch off the arc is none.
                if (IsParameterOnCurve(curve, onCurve))
                    nearest.Offer(touch);
            }
        }
    } catch (const Standard_Failure&) {
        // An exception gives no answer, even if an earlier start had already offered a touch.
        return 0;
    }
    return nearest.Get(result);
}

int Snap::GetNearPoint(FeatureType type, const Handle(Standard_Transient) & geometry, const gp_Pnt2d& point,
    double aperture, const Bnd_Box2d& box, gp_Pnt2d& result)
{
    if (const Handle(Geom2d_Curve) curve = CurveOf(geometry); !curve.IsNull()) {
        m_projectionTool->Init(point, curve);
        // The count has to be tested first, because NearestPoint throws when there is no
        // projection.
        if (m_projectionTool->NbPoints() > 0 && !box.IsOut(m_projectionTool->NearestPoint())) {
            result = m_projectionTool->NearestPoint();
            return 1;
        }
        // Beyond the ends of a bounded curve: the nearer end, if it lies in the box.
        const Handle(Geom2d_TrimmedCurve) trimmed = As<Geom2d_TrimmedCurve>(geometry);
        // A curve that is not trimmed has no ends to fall back on here.
        if (trimmed.IsNull())
            return 0;
        NearestPoint nearest(point);
        nearest.Offer(trimmed->StartPoint());
        nearest.Offer(trimmed->EndPoint());
        return nearest.Get(result);
    }
    gp_Pnt2d a, b;
    if (!SegmentInAperture(type, geometry, point, aperture, false, a, b))
        return 0;
    const Handle(Geom2d_TrimmedCurve) line = GeometryTool::MakeLine(a, b);
    if (line.IsNull())
        return 0;
    // Init replaces the results of the last projection; the tool is a member that
    // GetPerpendicularPoint uses as well.
    m_projectionTool->Init(point, line);
    NearestPoint nearest(point);
    // On the segment from (0, 0) to (10, 0) a pointer at (12, 1) has its foot at x = 12, off the
    // segment, so there is no projection; the ends are offered and (10, 0) wins.
    if (m_projectionTool->NbPoints() > 0) {
        for (int i = 1; i <= m_projectionTool->NbPoints(); ++i)
            nearest.Offer(m_projectionTool->Point(i));
    } else {
        nearest.Offer(a);
        nearest.Offer(b);
    }
    return nearest.Get(result);
}
