/*
 * Rebuilds a curve feature with one of its ends moved. Each public overload packs its request into
 * a Target and hands it to Adjust, which checks the feature type, routes to the polyline or the
 * single-curve path and puts the common attributes on whatever comes back. Both paths let the pick
 * choose the end that moves, turn the target into a place on the carrier and build new geometry
 * from the end that stays. No state is kept between calls, and a request that can't be met gives
 * null.
 */
#include "FeatureAdjustment.h"

#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "FeatureCreatorCurves.h"
#include "FeatureEditCurves.h"
#include "GeometryTool.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Tolerance.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Standard_Failure.hxx>

#include <cmath>
#include <memory>

using namespace FeatureEditCurves;

// The kind decides which other fields count: length for the two length kinds, boundary and point
// together for ToBoundary, point alone for ToPoint. The rest keep their defaults and must not be
// read.
struct FeatureAdjustment::Target {
    enum Kind {
        ByLength,
        ToLength,
        ToBoundary,
        ToPoint,
    };
    Kind kind = ByLength;
    double length = 0.0;
    Handle(Geom2d_Curve) boundary; // the boundary's carrier
    gp_Pnt2d point;                // the boundary pick, or the point whose foot is wanted
};

namespace {

bool IsAdjustableType(FeatureType type)
{
    return type == FeatureTypeLine || type == FeatureTypePolyline || type == FeatureTypeArc ||
        type == FeatureTypeEllipseArc;
}

// Every curve feature but a B-spline curve.
bool IsBoundaryType(FeatureType type)
{
    return IsCurveFeatureType(type) && type != FeatureTypeBSplineCurve;
}

// Lengths along curves are integrated to this; the toolkit's default is coarse on ellipses.
constexpr double kLengthTolerance = PARAMETER_TOLERANCE;

double LengthOf(const Handle(Geom2d_Curve) & curve)
{
    return GCPnts_AbscissaPoint::Length(Geom2dAdaptor_Curve(curve), kLengthTolerance);
}

// The parameter at the abscissa from origin along the curve, or false when not measured.
bool Measure(const Handle(Geom2d_Curve) & curve, double origin, double abscissa, double& parameter)
{
    // The toolkit reports some failures by throwing, so these are turned into false and the
    // parameter is left as it was. A negative abscissa walks against the curve's direction: from
    // origin 10 on a line, -4 gives parameter 6.
    try {
        GCPnts_AbscissaPoint point(kLengthTolerance, Geom2dAdaptor_Curve(curve), abscissa, origin);
        if (!point.IsDone())
            return false;
        parameter = point.Parameter();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// The point of the boundary's carrier nearest the pick where the curve meets it.
bool MeetBoundary(const Handle(Geom2d_Curve) & curve, const Handle(Geom2d_Curve) & boundary,
    const gp_Pnt2d& boundaryPick, gp_Pnt2d& point)
{
    const TColgp_SequenceOfPnt2d points = MeetingPoints(curve, boundary);
    // The index counts from 1 like the sequence itself, which leaves 0 free to mean that the
    // curves don't meet.
    const int nearest = NearestPoint(points, boundaryPick);
    if (nearest == 0)
        return false;
    point = points.Value(nearest);
    return true;
}

} // namespace

Feature2dBase* FeatureAdjustment::AdjustFeature(const Feature2dBase* feature, const gp_Pnt2d& pick,
    double length, int mode)
{
    Target target;
    target.kind = mode == 1 ? Target::ByLength : Target::ToLength;
    target.length = length;
    return Adjust(feature, pick, target);
}

Feature2dBase* FeatureAdjustment::AdjustFeature(const Feature2dBase* feature, const gp_Pnt2d& pick,
    const Feature2dBase* boundary, const gp_Pnt2d& boundaryPick)
{
    if (!boundary || !IsBoundaryType(boundary->GetFeatureType()))
        return nullptr;
    Target target;
    target.kind = Target::ToBoundary;
    target.boundary = CarrierCurve(boundary);
    target.point = boundaryPick;
    if (target.boundary.IsNull())
        return nullptr;
    return Adjust(feature, pick, target);
}

Feature2dBase* FeatureAdjustment::AdjustFeature(const Feature2dBase* feature, const gp_Pnt2d& pick,
    const gp_Pnt2d& point)
{
    Target target;
    target.kind = Target::ToPoint;
    target.point = point;
    return Adjust(feature, pick, target);
}

int FeatureAdjustment::GetCurvePickEnd(const Handle(Geom2d_TrimmedCurve) & curve,
    double parameter)
{
    if (curve.IsNull())
        return 0;
    // On a line trimmed to 0..10, parameter 7 is 3 from the last end and 7 from the first, so the
    // result is 1; parameter 5 is a tie and gives 0.
    const double toLast =
        GeometryTool::GetCurveParameterInterval(curve, parameter, curve->LastParameter());
    const double toFirst =
        GeometryTool::GetCurveParameterInterval(curve, parameter, curve->FirstParameter());
    return toLast < toFirst ? 1 : 0;
}

Feature2dBase* FeatureAdjustment::Adjust(const Feature2dBase* feature, const gp_Pnt2d& pick,
    const Target& target)
{
    if (!feature || !IsAdjustableType(feature->GetFeatureType()))
        return nullptr;
    Feature2dBase* result = feature->GetFeatureType() == FeatureTypePolyline
        ? AdjustPolyline(static_cast<const Polyline2dFeature*>(feature), pick, target)
        : AdjustCurve(feature, pick, target);
    // Neither path sets the common attributes, so they are copied here once for both.
    if (result)
        result->CopyBase(feature);
    return result;
}

Feature2dBase* FeatureAdjustment::AdjustCurve(const Feature2dBase* feature, const gp_Pnt2d& pick,
    const Target& target)
{
    const Handle(Geom2d_TrimmedCurve) curve = Handle(Geom2d_TrimmedCurve)::DownCast(CurveOf(feature));
    if (curve.IsNull())
        return nullptr;
    // The new end is sought on the untrimmed basis curve, which is what lets it lie outside the
    // current range.
    const Handle(Geom2d_Curve) carrier = curve->BasisCurve();
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    const bool periodic = GeometryTool::IsCurvePeriodic(curve) != 0;
    double t = 0.0;
    GeometryTool::GetCurveProjectionParameter(carrier, pick, t);
    const bool lastEnd = GetCurvePickEnd(curve, t) == 1;
    const double stays = lastEnd ? first : last;
    // Measured as an interval on the curve and not as a plain difference, so that on a periodic
    // carrier a parameter a whole period away still counts as the staying end.
    auto onStayingEnd = [&](double u) {
        return GeometryTool::GetCurveParameterInterval(curve, u, stays) < PARAMETER_TOLERANCE;
    };

    double u = 0.0;
    switch (target.kind) {
    case Target::ByLength:
    case Target::ToLength: {
        // A result that vanishes, runs back over the end that stays or wraps a full turn round
        // its carrier is no adjustment.
        const double length = target.kind == Target::ByLength
            ? LengthOf(curve) + target.length
            : target.length;
        // Written as a negated comparison so that a NaN length is refused too. A line of length 10
        // changed by -4 passes with 6; changed by -10 it would be 0 and is refused.
        if (!(length > 0.0) || (periodic && length >= LengthOf(carrier) - POINT_TOLERANCE))
            return nullptr;
        // Measured on the carrier: the toolkit measures an elliptic arc's adaptor only a
        // short way past its ends.
        const double origin = (target.kind == Target::ByLength) == lastEnd ? last : first;
        // ByLength measures outwards from the moving end, ToLength from the staying one. On a line
        // trimmed to 0..10 with the last end picked, a length of 3 gives 10 + 3 = 13 or 0 + 3 = 3;
        // with the first end picked it gives 0 - 3 = -3 or 10 - 3 = 7.
        const double abscissa = lastEnd ? target.length : -target.length;
        if (!Measure(carrier, origin, abscissa, u))
            return nullptr;
        break;
    }
    case Target::ToBoundary: {
        gp_Pnt2d meeting;
        // The meeting comes back as a point and trimming needs a parameter, hence the projection.
        // For the full turn below, an arc from 1 to 3 whose last end moves gets u = 1 + 2 pi,
        // about 7.28.
        if (!MeetBoundary(carrier, target.boundary, target.point, meeting) ||
            !GeometryTool::GetCurveProjectionParameter(carrier, meeting, u))
            return nullptr;
        // Meeting the boundary at the end that stays makes a full turn rather than nothing.
        if (periodic && onStayingEnd(u))
            u = lastEnd ? first + carrier->Period() : last - carrier->Period();
        break;
    }
    case Target::ToPoint:
        // Unlike the boundary case, a foot that falls on the staying end of an arc is refused and
        // not widened to a full turn.
        if (!GeometryTool::GetCurveProjectionParameter(carrier, target.point, u) ||
            (periodic && onStayingEnd(u)))
            return nullptr;
        break;
    }
    // The moved parameter takes the slot of the end it replaces, so the staying end is passed on
    // exactly as it was.
    return FeatureOfCurve(lastEnd ? TrimmedPart(curve, first, u) : TrimmedPart(curve, u, last),
        nullptr);
}

Feature2dBase* FeatureAdjustment::AdjustPolyline(const Polyline2dFeature* polyline,
    const gp_Pnt2d& pick, const Target& target)
{
    const TColgp_SequenceOfPnt2d& points = polyline->GetPointArray();
    // The segment index counts from 0 but the sequence from 1, so segment m joins vertices m + 1
    // and m + 2. A negative index means no segment was found.
    const int m = GeometryTool::GetNearestSegment(points, pick);
    if (m < 0)
        return nullptr;
    const gp_Pnt2d a = points.Value(m + 1);
    const gp_Pnt2d b = points.Value(m + 2);
    // Coincident vertices give no direction, and building gp_Dir2d from a zero vector further down
    // would throw.
    if (a.X() == b.X() && a.Y() == b.Y())
        return nullptr;
    const bool startPicked = pick.Distance(a) <= pick.Distance(b);

    gp_Pnt2d moved;
    switch (target.kind) {
    case Target::ByLength:
    case Target::ToLength: {
        const Handle(Geom2d_TrimmedCurve) segment = GeometryTool::MakeLine(a, b);
        if (segment.IsNull())
            return nullptr;
        const double length = target.kind == Target::ByLength
            ? LengthOf(segment) + target.length
            : target.length;
        if (!(length > 0.0))
            return nullptr;
        // The same rule as in AdjustCurve, with the test turned round because the flag here marks
        // the start. For a segment from (0,0) to (10,0) with its start picked, a length of 3 moves
        // the start to (-3,0) by ByLength and to (7,0) by ToLength.
        const double origin = (target.kind == Target::ByLength) == startPicked
            ? segment->FirstParameter()
            : segment->LastParameter();
        const double abscissa = startPicked ? -target.length : target.length;
        double u = 0.0;
        if (!Measure(segment, origin, abscissa, u))
            return nullptr;
        // A trimmed curve evaluates its basis curve, so a parameter outside the segment yields a
        // point on its extension.
        moved = segment->Value(u);
        break;
    }
    case Target::ToBoundary:
    case Target::ToPoint: {
        // An unbounded line through the segment, so the meeting or foot may lie beyond either
        // vertex.
        const Handle(Geom2d_Line) line = new Geom2d_Line(a, gp_Dir2d(gp_Vec2d(a, b)));
        if (target.kind == Target::ToBoundary) {
            if (!MeetBoundary(line, target.boundary, target.point, moved))
                return nullptr;
        } else {
            double u = 0.0;
            if (!GeometryTool::GetCurveProjectionParameter(line, target.point, u))
                return nullptr;
            moved = line->Value(u);
        }
        break;
    }
    }

    TColgp_SequenceOfPnt2d vertices;
    // The moved point replaces the picked vertex. With five vertices and m = 1, picking the start
    // leaves moved, 3, 4, 5; picking the end leaves 1, 2, moved.
    if (startPicked) {
        vertices.Append(moved);
        for (int i = m + 2; i <= points.Length(); ++i)
            vertices.Append(points.Value(i));
    } else {
        for (int i = 1; i <= m + 1; ++i)
            vertices.Append(points.Value(i));
        vertices.Append(moved);
    }
    if (vertices.Length() < 2)
        return nullptr;
    // A single remaining segment becomes a line feature, so callers can't assume that a polyline
    // comes back as a polyline.
    if (vertices.Length() == 2)
        return FeatureCreator::CreateLineFeature(vertices.First(), vertices.Last());
    // The pointer frees the copy if the new vertices are refused; otherwise ownership passes to
    // the caller. Attributes are left out here because Adjust copies them afterwards.
    std::unique_ptr<Polyline2dFeature> copy(
        static_cast<Polyline2dFeature*>(polyline->CopyObject(Feature2dBase::CopyWithoutAttributes)));
    if (!copy->SetPointArray(vertices))
        return nullptr;
    return copy.release();
}
