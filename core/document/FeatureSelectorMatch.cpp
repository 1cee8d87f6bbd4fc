// The hit tests of single features: the dispatch by type and the rules of the primitives and
// the frames.
#include "FeatureSelector.h"

#include "ConvertFeatureToGeom2d.h"
#include "Feature2dBase.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "Line2dFeature.h"
#include "OleObject2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <ElCLib.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>

#include <climits>
#include <cmath>

namespace {

// Used both ways round: with the pick polygon and a point of the feature, and with a frame's
// outline and the pick point.
bool IsPointInPolygon(const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& point)
{
    // Fewer than two points answer INT_MAX: no polygon, so nothing lies in it.
    const int code = GeometryTool::JudgePointInPolygon(polygon, point);
    // The other non-zero codes count as well, so a point on the outline is in. MatchRegion is
    // stricter and takes just 2 and -2.
    return code != 0 && code != INT_MAX;
}

bool IsCrossingSegment(const gp_Pnt2d& a1, const gp_Pnt2d& a2, const TColgp_SequenceOfPnt2d& pick)
{
    // The sequence counts from 1, so four points give the segments 1-2, 2-3 and 3-4. No closing
    // segment is added here; the area picks therefore have to bring a polyline that is already
    // closed.
    for (int i = 1; i < pick.Length(); ++i) {
        if (GeometryTool::MatchSegments(a1, a2, pick.Value(i), pick.Value(i + 1)))
            return true;
    }
    return false;
}

bool IsCrossingCurve(const Handle(Geom2d_Curve) & curve, const TColgp_SequenceOfPnt2d& pick)
{
    // MatchPrimitive hands over the curve of an infinite line without a check of its own, so a
    // failed conversion has to end here as no crossing.
    if (curve.IsNull())
        return false;
    for (int i = 1; i < pick.Length(); ++i) {
        // The try stands inside the loop so that a failure costs one pick segment and the
        // remaining ones are still tested.
        try {
            GCE2d_MakeSegment segment(pick.Value(i), pick.Value(i + 1));
            // Two coincident points make no segment; such a pair is passed over.
            if (!segment.IsDone())
                continue;
            Geom2dAPI_InterCurveCurve intersector(curve, segment.Value(), PARAMETER_TOLERANCE);
            // Where the curve runs along the pick segment, the shared stretch is reported as a
            // segment and not as a point, so both counts are asked.
            if (intersector.NbPoints() > 0 || intersector.NbSegments() > 0)
                return true;
        } catch (const Standard_Failure&) {
            // A pair the intersector cannot handle gives no crossing.
        }
    }
    return false;
}

Handle(Geom2d_Curve) CurveOf(const Feature2dBase* feature)
{
    // The cast gives a null handle when the conversion yields nothing or something other than a 2D
    // curve.
    return Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
}

// Shapes 0 and 1 by the pick box, shape 2 by the pick polygon; a line or polyline pick has
// no answer.
FeatureMatchType MatchStartPoint(const gp_Pnt2d& start, const FeatureSelectorPick& pick)
{
    // One point can speak for the whole feature because the callers rule out a crossing first:
    // what is not crossed lies wholly on one side of the pick's outline. A point marker has no
    // other point to test.
    switch (pick.shape) {
    case FeatureSelector::SelectShapePoint:
    case FeatureSelector::SelectShapeRectangle:
        return pick.box.IsOut(start) ? FeatureMatchOutside : FeatureMatchInside;
    case FeatureSelector::SelectShapePolygon:
        return IsPointInPolygon(pick.polyline, start) ? FeatureMatchInside : FeatureMatchOutside;
    default:
        return FeatureMatchUndetermined;
    }
}

// The curve must not be null. On a full circle or ellipse the first parameter is just a convenient
// choice, as any other point would give the same answer once a crossing is ruled out.
FeatureMatchType MatchCurveStart(const Handle(Geom2d_Curve) & curve, const FeatureSelectorPick& pick)
{
    return MatchStartPoint(curve->Value(curve->FirstParameter()), pick);
}

// The closed area of a circle or an ellipse, its boundary included.
bool IsInsideConic(const Handle(Geom2d_Curve) & conic, const gp_Pnt2d& point)
{
    if (const Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(conic))
        return point.Distance(circle->Location()) <= circle->Radius();
    if (const Handle(Geom2d_Ellipse) ellipse = Handle(Geom2d_Ellipse)::DownCast(conic)) {
        // A point is in the ellipse when its distances to the two foci add up to no more than the
        // major axis. With radii 5 and 3 the foci lie at -4 and 4: the point (0, 3) gives 5 + 5 =
        // 10 and is in, (0, 4) gives about 11.3 and is out.
        const double sum = point.Distance(ellipse->Focus1()) + point.Distance(ellipse->Focus2());
        return sum <= 2.0 * ellipse->MajorRadius();
    }
    return false;
}

// The point lies in the sector between the arc's first and last parameter. Its position is
// its parameter on the arc's own circle or ellipse, which also holds for a clockwise arc
// (whose basis runs reversed); both are brought to one turn from the first parameter, so an
// arc across the zero angle is handled like any other.
bool IsInSector(const Handle(Geom2d_TrimmedCurve) & arc, const gp_Pnt2d& point)
{
    const Handle(Geom2d_Curve) basis = arc->BasisCurve();
    // Besides rejecting points beyond the curve, this check ensures that the basis is a circle or
    // an ellipse; the else branch below dereferences its cast on the strength of that.
    if (!IsInsideConic(basis, point))
        return false;
    double u;
    if (const Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(basis))
        u = ElCLib::Parameter(circle->Circ2d(), point);
    else
        u = ElCLib::Parameter(Handle(Geom2d_Ellipse)::DownCast(basis)->Elips2d(), point);
    const double turn = 2.0 * PI;
    const double first = arc->FirstParameter();
    // fmod keeps the sign of its first argument, hence the added turn for a negative offset. In
    // degrees, for an arc from 350 to 370: a point at 5 gives -345, then 15, and 365 is within the
    // arc; a point at 20 gives 30, and 380 is beyond its end.
    double offset = std::fmod(u - first, turn);
    if (offset < 0.0)
        offset += turn;
    // A point on the first radius may come out a whole turn away.
    if (turn - offset < ANGLE_TOLERANCE)
        offset = 0.0;
    // The tolerance keeps a point on the last radius in the sector in spite of rounding.
    return first + offset <= arc->LastParameter() + ANGLE_TOLERANCE;
}

bool IsCrossingRadius(const gp_Pnt2d& centre, const gp_Pnt2d& end, const TColgp_SequenceOfPnt2d& pick)
{
    GCE2d_MakeSegment radius(centre, end);
    return radius.IsDone() && IsCrossingCurve(radius.Value(), pick);
}

FeatureMatchType MatchArc(const Feature2dBase* feature, FeatureSelector::SelectBoundary boundary,
    const FeatureSelectorPick& pick)
{
    const Handle(Geom2d_TrimmedCurve) arc = Handle(Geom2d_TrimmedCurve)::DownCast(CurveOf(feature));
    if (arc.IsNull())
        return FeatureMatchUndetermined;
    // The crossing test has to come first in both modes, since the single-point tests that follow
    // hold only for an arc the pick does not cut.
    if (IsCrossingCurve(arc, pick.polyline))
        return FeatureMatchCrossing;
    if (boundary != FeatureSelector::SelectBoundaryOn)
        return MatchCurveStart(arc, pick);
    // The two radii from the centre close the arc to a sector. A pick that cuts one of them
    // crosses the area's outline even when it misses the arc itself.
    const gp_Pnt2d centre = Handle(Geom2d_Conic)::DownCast(arc->BasisCurve())->Location();
    if (IsCrossingRadius(centre, arc->StartPoint(), pick.polyline) ||
        IsCrossingRadius(centre, arc->EndPoint(), pick.polyline))
        return FeatureMatchCrossing;
    // Neither the arc nor a radius is cut, so the pick's polyline lies wholly inside or wholly
    // outside the sector, and one point of the pick tells which.
    return IsInSector(arc, pick.point) ? FeatureMatchInside : FeatureMatchOutside;
}

FeatureMatchType MatchConic(const Feature2dBase* feature, FeatureSelector::SelectBoundary boundary,
    const FeatureSelectorPick& pick)
{
    const Handle(Geom2d_Curve) conic = CurveOf(feature);
    if (conic.IsNull())
        return FeatureMatchUndetermined;
    if (IsCrossingCurve(conic, pick.polyline))
        return FeatureMatchCrossing;
    // With the mode off the conic is a bare curve: a click in the middle of a large circle, away
    // from its line, does not hit it.
    if (boundary != FeatureSelector::SelectBoundaryOn)
        return MatchCurveStart(conic, pick);
    return IsInsideConic(conic, pick.point) ? FeatureMatchInside : FeatureMatchOutside;
}

bool IsTurned(double angle)
{
    // Turns to either side count. A whole turn is not reduced to zero, so it counts as turned and
    // sends MatchFrame to the outline.
    return std::fabs(angle) >= POINT_TOLERANCE;
}

} // namespace

// The type code decides the static casts, so it must agree with the object's class. The box and
// the points serve the frames alone; the other tests read the geometry from the feature or its
// parts. MatchParts comes back here with each part it tests.
FeatureMatchType FeatureSelector::MatchFeature(const Feature2dBase* feature, const Bnd_Box2d& box,
    const TColgp_SequenceOfPnt2d& points, const MatchContext& context)
{
    // The pick has no usable default in the context; the caller must set it.
    const PickShape& pick = *context.pick;
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBezierCurve:
    case FeatureTypeBSplineCurve:
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
        return MatchPrimitive(feature, context.boundary, pick);
    case FeatureTypeText: {
        const auto* text = static_cast<const Text2dFeature*>(feature);
        // A slant tilts the sides of the frame, so a slanted text no longer fills its box even at
        // angle zero.
        return MatchFrame(box, points, IsTurned(text->GetAngle()) || IsTurned(text->GetSlant()), pick);
    }
    case FeatureTypeImage:
        return MatchFrame(box, points, IsTurned(static_cast<const Image2dFeature*>(feature)->GetAngle()), pick);
    case FeatureTypeOleObject:
        return MatchFrame(box, points, IsTurned(static_cast<const OleObject2dFeature*>(feature)->GetAngle()), pick);
    case FeatureTypeLead:
    case FeatureTypeBalloon:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
    case FeatureTypeDrawGroup:
    case FeatureTypeDrawComponent:
        return MatchParts(feature, context);
    case FeatureTypeHatch:
        return MatchHatch(static_cast<const Hatch2dFeature*>(feature), context);
    case FeatureTypeRegion:
        return MatchRegion(static_cast<const Region2dFeature*>(feature), context);
    default:
        // Arrows are never hit.
        return FeatureMatchUndetermined;
    }
}

FeatureMatchType FeatureSelector::MatchPrimitive(const Feature2dBase* feature, SelectBoundary boundary,
    const PickShape& pick)
{
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
        return MatchStartPoint(static_cast<const PointMarker2dFeature*>(feature)->GetPoint(), pick);
    case FeatureTypeLine: {
        const auto* line = static_cast<const Line2dFeature*>(feature);
        // The start point alone would call a line inside that begins in the pick and leaves it, so
        // the crossing is tested before it.
        if (IsCrossingSegment(line->GetStartPoint(), line->GetEndPoint(), pick.polyline))
            return FeatureMatchCrossing;
        return MatchStartPoint(line->GetStartPoint(), pick);
    }
    case FeatureTypePolyline: {
        const auto* polyline = static_cast<const Polyline2dFeature*>(feature);
        // Without points there is no first point to fall back on below. Point numbers start at 1.
        if (polyline->GetPointSize() == 0)
            return FeatureMatchUndetermined;
        for (int i = 1; i < polyline->GetPointSize(); ++i) {
            if (IsCrossingSegment(polyline->GetPoint(i), polyline->GetPoint(i + 1), pick.polyline))
                return FeatureMatchCrossing;
        }
        return MatchStartPoint(polyline->GetPoint(1), pick);
    }
    case FeatureTypeCircle:
    case FeatureTypeEllipse:
        return MatchConic(feature, boundary, pick);
    case FeatureTypeArc:
    case FeatureTypeEllipseArc:
        return MatchArc(feature, boundary, pick);
    case FeatureTypeBezierCurve:
    case FeatureTypeBSplineCurve: {
        const Handle(Geom2d_Curve) curve = CurveOf(feature);
        // MatchCurveStart dereferences the curve, so a failed conversion has to stop here.
        if (curve.IsNull())
            return FeatureMatchUndetermined;
        if (IsCrossingCurve(curve, pick.polyline))
            return FeatureMatchCrossing;
        return MatchCurveStart(curve, pick);
    }
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
        if (IsCrossingCurve(CurveOf(feature), pick.polyline))
            return FeatureMatchCrossing;
        // A line without end cannot lie inside a bounded pick, so uncrossed means outside. The two
        // answers differ for IsPicked: when picking the outside, a rectangle can take a feature
        // that answers outside, but an undetermined one is dropped.
        return pick.shape == SelectShapePoint || pick.shape == SelectShapeRectangle ? FeatureMatchOutside
                                                                                    : FeatureMatchUndetermined;
    default:
        return FeatureMatchUndetermined;
    }
}

FeatureMatchType FeatureSelector::MatchFrame(const Bnd_Box2d& box, const TColgp_SequenceOfPnt2d& outline,
    bool turned, const PickShape& pick)
{
    // The short way needs both sides to be boxes: a point or rectangle pick is fully described by
    // its box, and an unturned frame by its own.
    if ((pick.shape == SelectShapePoint || pick.shape == SelectShapeRectangle) && !turned) {
        if (box.IsVoid())
            return FeatureMatchUndetermined;
        return GetOverlapBox(pick.box, box);
    }
    for (int i = 1; i < outline.Length(); ++i) {
        if (IsCrossingSegment(outline.Value(i), outline.Value(i + 1), pick.polyline))
            return FeatureMatchCrossing;
    }
    // A line encloses nothing, so without a crossing there is no inside or outside to report.
    if (pick.shape == SelectShapeLine || pick.shape == SelectShapePolyline)
        return FeatureMatchUndetermined;
    // With no crossing, one corner in the pick means that the whole frame is in it.
    if (!outline.IsEmpty() && IsPointInPolygon(pick.polyline, outline.First()))
        return FeatureMatchInside;
    // The frame may also surround the pick, as with a click in the middle of a turned image; that
    // answers inside too, so the click hits.
    return IsPointInPolygon(outline, pick.point) ? FeatureMatchInside : FeatureMatchOutside;
}
