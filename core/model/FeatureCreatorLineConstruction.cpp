// Line constructions: horizontal, vertical, angled, along a straight feature, up to a
// feature, tangent, perpendicular, and from a polyline segment.

#include "FeatureCreator.h"

#include "FeatureCreatorCurves.h"
#include "FeatureHelpers.h"
#include "FeatureTangentLine.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"

#include <ElCLib.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Standard_Failure.hxx>
#include <gp_Lin2d.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>

namespace {

// The carrier of a curve feature; null for any other feature.
Handle(Geom2d_Curve) CurveFeatureCarrier(const Feature2dBase* feature)
{
    if (!feature || !IsCurveFeatureType(feature->GetFeatureType()))
        return Handle(Geom2d_Curve)();
    return CarrierCurve(feature);
}

// The direction has unit length, so a parameter on this line is the distance from the point.
Handle(Geom2d_Line) LineAlong(const gp_Pnt2d& point, const gp_Dir2d& direction)
{
    return new Geom2d_Line(point, direction);
}

// Takes degrees: 0 gives (1,0) and 90 gives (0,1), to rounding.
gp_Dir2d AngleDirection(double angle)
{
    const double radians = GeometryTool::DegreeToRadian(GeometryTool::CorrectAngle(angle));
    return gp_Dir2d(std::cos(radians), std::sin(radians));
}

// Appends where the carrier meets the line, in the order found.
void AppendMeetings(const Handle(Geom2d_Curve) & carrier, const Handle(Geom2d_Line) & line,
    TColgp_SequenceOfPnt2d& points)
{
    // Stretches where the two curves coincide are reported by Open CASCADE as segments, not
    // points, and are not appended.
    Geom2dAPI_InterCurveCurve intersector(carrier, line, INTERSECTION_TOLERANCE);
    for (int i = 1; i <= intersector.NbPoints(); ++i)
        points.Append(intersector.Point(i));
}

// The point nearest the pick, the first on a tie; false for none.
bool NearestOf(const TColgp_SequenceOfPnt2d& points, const gp_Pnt2d& pick, gp_Pnt2d& nearest)
{
    double best = MAX_DOUBLE;
    for (int i = 1; i <= points.Length(); ++i) {
        const double distance = points.Value(i).Distance(pick);
        // The strict comparison keeps the earlier point on a tie, so the order of appending sets
        // the priority.
        if (distance < best) {
            best = distance;
            nearest = points.Value(i);
        }
    }
    // An empty sequence leaves nearest unchanged.
    return !points.IsEmpty() && best < MAX_DOUBLE;
}

// Where the carrier of a curve feature meets the line, nearest the pick.
bool MeetingNearest(const Feature2dBase* feature, const Handle(Geom2d_Line) & line,
    const gp_Pnt2d& pick, gp_Pnt2d& point)
{
    // Conversion and intersection can both raise; to the callers that is the same as no meeting.
    try {
        const Handle(Geom2d_Curve) carrier = CurveFeatureCarrier(feature);
        if (carrier.IsNull())
            return false;
        TColgp_SequenceOfPnt2d points;
        AppendMeetings(carrier, line, points);
        return NearestOf(points, pick, point);
    } catch (const Standard_Failure&) {
        return false;
    }
}

// The foot of the perpendicular from the point. On the line through (0,0) along (1,0), the point
// (3,4) has parameter 3 and foot (3,0).
gp_Pnt2d FootOn(const gp_Lin2d& line, const gp_Pnt2d& point)
{
    return ElCLib::Value(ElCLib::Parameter(line, point), line);
}

// The carrier line of a straight feature through its defining point, along its direction.
bool StraightCarrier(const Feature2dBase* feature, gp_Lin2d& carrier)
{
    if (!feature)
        return false;
    switch (feature->GetFeatureType()) {
    case FeatureTypeLine: {
        const auto* line = static_cast<const Line2dFeature*>(feature);
        const gp_Vec2d along(line->GetStartPoint(), line->GetEndPoint());
        // A segment without length has no direction, and gp_Dir2d raises for a zero vector.
        if (!IsDirectionVector(along.X(), along.Y()))
            return false;
        carrier = gp_Lin2d(line->GetStartPoint(), gp_Dir2d(along));
        return true;
    }
    case FeatureTypeInfiniteLine: {
        const auto* line = static_cast<const InfiniteLine2dFeature*>(feature);
        carrier = gp_Lin2d(line->GetPoint(), line->GetDirection());
        return true;
    }
    case FeatureTypeSemiInfiniteLine: {
        const auto* ray = static_cast<const SemiInfiniteLine2dFeature*>(feature);
        carrier = gp_Lin2d(ray->GetPoint(), ray->GetDirection());
        return true;
    }
    default:
        return false;
    }
}

// The angle in degrees that AngleDirection turns back into the same direction, so a carrier can be
// passed to the angled creators.
double DirectionAngle(const gp_Dir2d& direction)
{
    return GeometryTool::CorrectAngle(GeometryTool::RadianToDegree(std::atan2(direction.Y(), direction.X())));
}

// Vertical when the direction p1->p2 lies within 45 degrees of the y axis, bounds included.
bool IsNearerVertical(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    // From (0,0), the point (1,2) lies at 63 degrees and counts as vertical, (2,1) at 27 degrees
    // as horizontal, and (1,1), exactly on the bound, as vertical.
    const double a = std::atan2(p2.Y() - p1.Y(), p2.X() - p1.X());
    const double quarter = M_PI / 4.0;
    return (a >= quarter && a <= 3.0 * quarter) || (a >= -3.0 * quarter && a <= -quarter);
}

} // namespace

// Only the x of p2 is used: (1,2) and (5,7) give a line to (5,2). A p2 straight above or below p1
// leaves no length, and CreateLineFeature refuses it.
Line2dFeature* FeatureCreator::CreateHorizontalLineFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    if (p1.Distance(p2) <= POINT_TOLERANCE)
        return nullptr;
    return CreateLineFeature(p1, gp_Pnt2d(p2.X(), p1.Y()));
}

Line2dFeature* FeatureCreator::CreateHorizontalLineFeature(const gp_Pnt2d& p1, double length,
    const gp_Pnt2d& p2)
{
    if (length == 0.0)
        return nullptr;
    // p2 only picks the side, right when the x values are equal. From x 10 with p2 at x 4, length
    // 3 ends at 7; a negative length turns the side round.
    const double x = p1.X() <= p2.X() ? p1.X() + length : p1.X() - length;
    return CreateHorizontalLineFeature(p1, gp_Pnt2d(x, p1.Y()));
}

Line2dFeature* FeatureCreator::CreateHorizontalLineFeature(const gp_Pnt2d& p1,
    const Feature2dBase* feature,
    const gp_Pnt2d& pick)
{
    gp_Pnt2d end;
    // The line is unbounded, so meetings on both sides of p1 compete and the pick decides between
    // them.
    if (!MeetingNearest(feature, LineAlong(p1, gp_Dir2d(1.0, 0.0)), pick, end))
        return nullptr;
    return CreateHorizontalLineFeature(p1, end);
}

Line2dFeature* FeatureCreator::CreateVerticalLineFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    if (p1.Distance(p2) <= POINT_TOLERANCE)
        return nullptr;
    return CreateLineFeature(p1, gp_Pnt2d(p1.X(), p2.Y()));
}

Line2dFeature* FeatureCreator::CreateVerticalLineFeature(const gp_Pnt2d& p1, double length,
    const gp_Pnt2d& p2)
{
    if (length == 0.0)
        return nullptr;
    // As for the horizontal line, with up chosen when the y values are equal.
    const double y = p1.Y() <= p2.Y() ? p1.Y() + length : p1.Y() - length;
    return CreateVerticalLineFeature(p1, gp_Pnt2d(p1.X(), y));
}

Line2dFeature* FeatureCreator::CreateVerticalLineFeature(const gp_Pnt2d& p1,
    const Feature2dBase* feature,
    const gp_Pnt2d& pick)
{
    gp_Pnt2d end;
    if (!MeetingNearest(feature, LineAlong(p1, gp_Dir2d(0.0, 1.0)), pick, end))
        return nullptr;
    return CreateVerticalLineFeature(p1, end);
}

Line2dFeature* FeatureCreator::CreateHorizontalVerticalLineFeature(const gp_Pnt2d& p1,
    const gp_Pnt2d& p2)
{
    if (p1.Distance(p2) <= POINT_TOLERANCE)
        return nullptr;
    return IsNearerVertical(p1, p2) ? CreateVerticalLineFeature(p1, p2) : CreateHorizontalLineFeature(p1, p2);
}

// p2 decides both the axis and the side; the length is measured from p1.
Line2dFeature* FeatureCreator::CreateHorizontalVerticalLineFeature(const gp_Pnt2d& p1,
    double length,
    const gp_Pnt2d& p2)
{
    if (p1.Distance(p2) <= POINT_TOLERANCE)
        return nullptr;
    return IsNearerVertical(p1, p2) ? CreateVerticalLineFeature(p1, length, p2) : CreateHorizontalLineFeature(p1, length, p2);
}

// Meetings of both lines through p1 compete for one pick, so the pick chooses the axis as well as
// the point.
Line2dFeature* FeatureCreator::CreateHorizontalVerticalLineFeature(const gp_Pnt2d& p1,
    const Feature2dBase* feature,
    const gp_Pnt2d& pick)
{
    gp_Pnt2d end;
    try {
        const Handle(Geom2d_Curve) carrier = CurveFeatureCarrier(feature);
        if (carrier.IsNull())
            return nullptr;
        // Horizontal meetings first, so that they win ties.
        TColgp_SequenceOfPnt2d points;
        AppendMeetings(carrier, LineAlong(p1, gp_Dir2d(1.0, 0.0)), points);
        AppendMeetings(carrier, LineAlong(p1, gp_Dir2d(0.0, 1.0)), points);
        if (!NearestOf(points, pick, end))
            return nullptr;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    // The end lies on one of the two axes through p1, so the two-point overload finds the same
    // axis again. An end on p1 itself gives null.
    return CreateHorizontalVerticalLineFeature(p1, end);
}

// The line ends at the foot of p2 on the angled line. With angle 0 from (0,0), p2 (3,4) gives the
// end (3,0), and p2 (-3,4) gives (-3,0), against the angle.
Line2dFeature* FeatureCreator::CreateAngledLineFeature(double angle, const gp_Pnt2d& p1,
    const gp_Pnt2d& p2)
{
    const gp_Pnt2d foot = FootOn(gp_Lin2d(p1, AngleDirection(angle)), p2);
    if (foot.Distance(p1) <= POINT_TOLERANCE)
        return nullptr;
    return CreateLineFeature(p1, foot);
}

// A negative length runs against the angle; the overload that picks a side by p2 depends on this.
Line2dFeature* FeatureCreator::CreateAngledLineFeature(double angle, const gp_Pnt2d& p1,
    double length)
{
    if (length == 0.0)
        return nullptr;
    return CreateLineFeature(p1, GeometryTool::MovePoint(p1, length, GeometryTool::CorrectAngle(angle)));
}

Line2dFeature* FeatureCreator::CreateAngledLineFeature(double angle, const gp_Pnt2d& p1,
    const Feature2dBase* feature,
    const gp_Pnt2d& pick)
{
    gp_Pnt2d end;
    if (!MeetingNearest(feature, LineAlong(p1, AngleDirection(angle)), pick, end))
        return nullptr;
    return CreateLineFeature(p1, end);
}

// p2 only chooses which way along the angle the length runs. With angle 0, length 5 and p1 (0,0),
// p2 (-3,1) has its foot at (-3,0), behind p1, so the line ends at (-5,0).
Line2dFeature* FeatureCreator::CreateLineFeature(const gp_Pnt2d& p1, double length, double angle,
    const gp_Pnt2d& p2)
{
    if (length == 0.0 || p1.Distance(p2) <= POINT_TOLERANCE)
        return nullptr;
    const gp_Dir2d direction = AngleDirection(angle);
    const gp_Pnt2d foot = FootOn(gp_Lin2d(p1, direction), p2);
    // With p2 square to the direction, the foot falls on p1 and there is no side to choose.
    if (foot.Distance(p1) <= POINT_TOLERANCE)
        return nullptr;
    const bool forward = gp_Vec2d(p1, foot).Dot(gp_Vec2d(direction)) > 0.0;
    return CreateAngledLineFeature(angle, p1, forward ? length : -length);
}

// p2 gives the direction and serves as the pick, so the line can end before or beyond it, at the
// meeting nearest to it.
Line2dFeature* FeatureCreator::CreateLineFeature(const gp_Pnt2d& p1, const Feature2dBase* feature,
    const gp_Pnt2d& p2)
{
    // The distance test must come first: the direction is built below outside the try in
    // MeetingNearest, and a zero vector would raise.
    if (!feature || p1.Distance(p2) <= POINT_TOLERANCE)
        return nullptr;
    gp_Pnt2d end;
    if (!MeetingNearest(feature, LineAlong(p1, gp_Dir2d(gp_Vec2d(p1, p2))), p2, end))
        return nullptr;
    return CreateLineFeature(p1, end);
}

// Neither point has to lie on the straight feature, nor within the extent of a segment: both are
// dropped onto its unbounded carrier. Feet that coincide give null.
Line2dFeature* FeatureCreator::CreateLineFeature(const Feature2dBase* straight, const gp_Pnt2d& p1,
    const gp_Pnt2d& p2)
{
    gp_Lin2d carrier;
    if (!StraightCarrier(straight, carrier))
        return nullptr;
    return CreateLineFeature(FootOn(carrier, p1), FootOn(carrier, p2));
}

Line2dFeature* FeatureCreator::CreateLineFeature(const Feature2dBase* straight, const gp_Pnt2d& p1,
    double length)
{
    gp_Lin2d carrier;
    // Here the length must be positive, as the line follows the carrier's own direction, for a
    // segment from its start to its end. NaN is refused too.
    if (!(length >= POINT_TOLERANCE) || !StraightCarrier(straight, carrier))
        return nullptr;
    return CreateAngledLineFeature(DirectionAngle(carrier.Direction()), FootOn(carrier, p1), length);
}

// Starts at the foot of p1 on the carrier and runs along it, either way, to the meeting with the
// other feature nearest the pick.
Line2dFeature* FeatureCreator::CreateLineFeature(const Feature2dBase* straight, const gp_Pnt2d& p1,
    const Feature2dBase* feature, const gp_Pnt2d& pick)
{
    gp_Lin2d carrier;
    if (!feature || !StraightCarrier(straight, carrier))
        return nullptr;
    return CreateAngledLineFeature(DirectionAngle(carrier.Direction()), FootOn(carrier, p1), feature,
        pick);
}

Line2dFeature* FeatureCreator::CreateTangentLineFeature(const gp_Pnt2d& p1,
    const Feature2dBase* feature,
    const gp_Pnt2d& pick)
{
    if (!feature)
        return nullptr;
    const FeatureTangentLine tangents(p1, feature);
    // A negative index means no tangent.
    const int nearest = tangents.GetNearestTangent(pick);
    if (nearest < 0)
        return nullptr;
    return CreateLineFeature(p1, tangents.GetTangentPoint1(nearest));
}

// Two curves can share several tangents, four for two separate circles. The picks are projected
// onto the carriers, and the tangent whose touching points lie closest to them in curve parameter
// wins.
Line2dFeature* FeatureCreator::CreateTangentLineFeature(const Feature2dBase* feature1,
    const gp_Pnt2d& pick1,
    const Feature2dBase* feature2,
    const gp_Pnt2d& pick2)
{
    if (!feature1 || !feature2)
        return nullptr;
    const FeatureTangentLine tangents(feature1, feature2);
    if (tangents.GetTangentCount() == 0)
        return nullptr;
    int chosen = -1;
    try {
        const Handle(Geom2d_Curve) carrier1 = CarrierCurve(feature1);
        const Handle(Geom2d_Curve) carrier2 = CarrierCurve(feature2);
        if (carrier1.IsNull() || carrier2.IsNull())
            return nullptr;
        double u1 = 0.0, u2 = 0.0; // 0 stands in for a pick without a projection
        GeometryTool::GetCurveProjectionParameter(carrier1, pick1, u1);
        GeometryTool::GetCurveProjectionParameter(carrier2, pick2, u2);
        double best = MAX_DOUBLE;
        for (int i = 0; i < tangents.GetTangentCount(); ++i) {
            double onLine = 0.0, t1 = 0.0, t2 = 0.0;
            // The parameter on the tangent line itself is fetched because the call requires it;
            // only t1 and t2 count.
            tangents.GetTangentParameter1(i, onLine, t1);
            tangents.GetTangentParameter2(i, onLine, t2);
            // Around a closed carrier the shorter way: a pick just below 0 degrees lies next to
            // a tangency just above it.
            const double score = GeometryTool::GetCurveParameterInterval(carrier2, u2, t2) +
                GeometryTool::GetCurveParameterInterval(carrier1, u1, t1);
            // The sum over both curves decides: 0.3 + 0.2 beats 0.1 + 0.9, although the second
            // tangent lies nearer to one pick. A tie keeps the earlier tangent.
            if (score < best) {
                best = score;
                chosen = i;
            }
        }
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    if (chosen < 0)
        return nullptr;
    return CreateLineFeature(tangents.GetTangentPoint1(chosen), tangents.GetTangentPoint2(chosen));
}

// Starts at the touching point of the first tangent found and ends at the foot of p2 on it, so p2
// sets the length and side, not which tangent is used.
Line2dFeature* FeatureCreator::CreateTangentLineFeature(const Feature2dBase* feature,
    const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    if (!feature)
        return nullptr;
    const FeatureTangentLine tangents(feature, p1);
    if (tangents.GetTangentCount() == 0)
        return nullptr;
    const gp_Pnt2d touch = tangents.GetTangentPoint1(0);
    return CreateLineFeature(touch, FootOn(tangents.GetTangentLine(0)->Lin2d(), p2));
}

// Starts at p1 and ends square to the curve. The pick chooses among all feet, not the one nearest
// p1: for a circle of radius 5 about (0,0) and p1 (8,0), a pick near (-5,0) draws the line across
// the circle.
Line2dFeature* FeatureCreator::CreatePerpendicularLineFeature(const gp_Pnt2d& p1,
    const Feature2dBase* feature,
    const gp_Pnt2d& pick)
{
    gp_Pnt2d foot;
    try {
        const Handle(Geom2d_Curve) carrier = CurveFeatureCarrier(feature);
        if (carrier.IsNull())
            return nullptr;
        Geom2dAPI_ProjectPointOnCurve projection(p1, carrier);
        TColgp_SequenceOfPnt2d feet;
        for (int i = 1; i <= projection.NbPoints(); ++i)
            feet.Append(projection.Point(i));
        if (!NearestOf(feet, pick, foot))
            return nullptr;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    // A p1 at the chosen foot leaves no length for a line.
    if (foot.Distance(p1) <= POINT_TOLERANCE)
        return nullptr;
    return CreateLineFeature(p1, foot);
}

// The reverse case: the line starts on the curve, at the foot nearest p1, and follows the normal
// there as far as the foot of p2.
Line2dFeature* FeatureCreator::CreatePerpendicularLineFeature(const Feature2dBase* feature,
    const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    gp_Pnt2d foot, end;
    try {
        const Handle(Geom2d_Curve) carrier = CurveFeatureCarrier(feature);
        if (carrier.IsNull())
            return nullptr;
        Geom2dAPI_ProjectPointOnCurve projection(p1, carrier);
        // LowerDistanceParameter raises when there is no projection, so the count is checked
        // first.
        if (projection.NbPoints() == 0)
            return nullptr;
        gp_Vec2d derivative;
        // Point and tangent come from the same parameter, so the normal belongs to this foot.
        carrier->D1(projection.LowerDistanceParameter(), foot, derivative);
        // Where the curve stands still it has no normal.
        if (!IsDirectionVector(derivative.X(), derivative.Y()))
            return nullptr;
        // Which of the two normals this gives does not matter, as p2 is dropped onto the whole
        // line. For a circle of radius 5 about (0,0) with p1 (8,0), the foot is (5,0) and the
        // normal (-1,0); p2 (9,3) gives the end (9,0).
        const gp_Dir2d normal = gp_Dir2d(derivative).Rotated(M_PI / 2.0);
        end = FootOn(gp_Lin2d(foot, normal), p2);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    return CreateLineFeature(foot, end);
}

Line2dFeature* FeatureCreator::CreateLineFeatureFromPolylineSegment(const Polyline2dFeature* polyline,
    const gp_Pnt2d& pick)
{
    if (!polyline || polyline->GetFeatureType() != FeatureTypePolyline)
        return nullptr;
    const TColgp_SequenceOfPnt2d& vertices = polyline->GetPointArray();
    int segment = -1;
    try {
        segment = GeometryTool::GetNearestSegment(vertices, pick);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    if (segment < 0)
        return nullptr;
    // The segment index counts from 0 and the sequence from 1: segment 0 joins vertices 1 and 2.
    // Coincident vertices give null.
    return CreateLineFeature(vertices.Value(segment + 1), vertices.Value(segment + 2));
}
