/*
 * Measures single features and pairs of linear ones from their points, or from a curve or gp shape
 * made from them. For the angle between two features, each is reduced to two defining points, the
 * lines through them are intersected at a vertex, and one end per line is chosen from the picked
 * side and the arc radius; the angle is then read at the vertex between those ends. Nothing is
 * kept between calls. The two-feature operations report failure as 0 or a negative code, so test
 * it before using the output points.
 */
#include "MeasureTool.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "ConvertFeatureTogp2d.h"
#include "Ellipse2dFeature.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <GCE2d_MakeLine.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

namespace {

// For these types the two defining points only fix position and direction; the second is not an
// end of the line.
bool IsUnboundedLine(FeatureType type)
{
    return type == FeatureTypeInfiniteLine || type == FeatureTypeSemiInfiniteLine;
}

// The defining points of a line, polyline edge, infinite line or ray.
bool GetLinePoints(const Feature2dBase* feature, int edge, gp_Pnt2d& p1, gp_Pnt2d& p2)
{
    if (!feature)
        return false;
    switch (feature->GetFeatureType()) {
    case FeatureTypeLine: {
        const auto* line = static_cast<const Line2dFeature*>(feature);
        p1 = line->GetStartPoint();
        p2 = line->GetEndPoint();
        return true;
    }
    case FeatureTypePolyline: {
        const TColgp_SequenceOfPnt2d& vertices =
            static_cast<const Polyline2dFeature*>(feature)->GetPointArray();
        // Edges count from 0 but the sequence from 1: with 4 vertices the last valid edge is 2,
        // joining vertices 3 and 4. Fewer than two vertices leave no valid edge.
        if (edge < 0 || edge > vertices.Length() - 2)
            return false;
        p1 = vertices.Value(edge + 1);
        p2 = vertices.Value(edge + 2);
        return true;
    }
    case FeatureTypeInfiniteLine: {
        const auto* line = static_cast<const InfiniteLine2dFeature*>(feature);
        p1 = line->GetPoint();
        p2 = p1.Translated(gp_Vec2d(line->GetDirection()));
        return true;
    }
    case FeatureTypeSemiInfiniteLine: {
        const auto* ray = static_cast<const SemiInfiniteLine2dFeature*>(feature);
        p1 = ray->GetPoint();
        p2 = p1.Translated(gp_Vec2d(ray->GetDirection()));
        return true;
    }
    default:
        return false;
    }
}

// The parameter of the first projection of the point on the curve.
bool FirstProjection(const gp_Pnt2d& point, const Handle(Geom2d_Curve) & curve, double& parameter)
{
    Geom2dAPI_ProjectPointOnCurve projection(point, curve);
    if (projection.NbPoints() == 0)
        return false;
    parameter = projection.Parameter(1);
    return true;
}

// The end of one line of the angle (steps for the start point on A, the end point on B).
int GetAngleEndPoint(const gp_Pnt2d& p1, const gp_Pnt2d& p2, FeatureType type,
    const gp_Pnt2d& pick, const gp_Pnt2d& vertex, double radius,
    gp_Pnt2d& result)
{
    // Worked case: line (2,0) to (10,0), vertex (0,0), pick (5,0). Measured from p1 the pick is at
    // 3 and the vertex at -2, so far is (10,0) and near (2,0). Radius 12 gives (10,0), radius 5
    // gives (5,0), and radius 1 lands on (1,0), off the segment, and gives (2,0).
    GCE2d_MakeLine lineMaker(p1, p2);
    if (!lineMaker.IsDone())
        return -3;
    const Handle(Geom2d_Line) line = lineMaker.Value();
    double tPick = 0.0, tVertex = 0.0;
    if (!FirstProjection(pick, line, tPick) || !FirstProjection(vertex, line, tVertex))
        return -3;
    // far: the end on the picked side of the vertex; near: the other end.
    const bool before = tPick - tVertex < PARAMETER_TOLERANCE;
    // The line's parameter grows from p1 to p2, so a pick below the vertex lies on the p1 side; a
    // pick level with the vertex counts as that side too.
    const gp_Pnt2d far = before ? p1 : p2;
    const gp_Pnt2d near = before ? p2 : p1;

    // A ray ends only at its origin, which is its first point; an infinite line nowhere.
    const bool farIsEnd =
        type == FeatureTypeSemiInfiniteLine ? before : type != FeatureTypeInfiniteLine;
    if (farIsEnd && radius - vertex.Distance(far) > POINT_TOLERANCE) {
        result = far; // the arc runs past the line's end
        return 1;
    }
    // The ray from the vertex towards the picked side. On an unbounded line the defining
    // points can lie on either side of the vertex, so their direction is taken instead.
    const gp_Pnt2d toward =
        IsUnboundedLine(type) ? vertex.Translated(gp_Vec2d(near, far)) : far;
    const gp_Vec2d ray(vertex, toward);
    if (ray.Magnitude() <= MIN_NORMAL_DOUBLE)
        return -3;
    const gp_Pnt2d onArc = vertex.Translated(ray.Normalized() * radius);

    GCE2d_MakeSegment segmentMaker(far, near);
    if (!segmentMaker.IsDone())
        return -3;
    // The segment has ends, so a projection exists only when its foot falls between them. A
    // bounded line whose far end was passed has returned above, so none here means onArc falls
    // short of near.
    Geom2dAPI_ProjectPointOnCurve onSegment(onArc, segmentMaker.Value());
    // Off the segment the arc crosses the extension between the vertex and the near end.
    result = onSegment.NbPoints() > 0 || IsUnboundedLine(type) ? onArc : near;
    return 1;
}

} // namespace

double MeasureTool::GetFeatureLength(const Feature2dBase* feature)
{
    if (!feature)
        return 0.0;
    switch (feature->GetFeatureType()) {
    case FeatureTypeLine: {
        const auto* line = static_cast<const Line2dFeature*>(feature);
        return line->GetStartPoint().Distance(line->GetEndPoint());
    }
    case FeatureTypePolyline:
        return GeometryTool::GetPointArrayLength(
            static_cast<const Polyline2dFeature*>(feature)->GetPointArray());
    default:
        break;
    }
    try {
        const Handle(Geom2d_Curve) curve =
            Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
        if (curve.IsNull())
            return 0.0;
        return GCPnts_AbscissaPoint::Length(Geom2dAdaptor_Curve(curve), 0.0);
    } catch (const Standard_Failure&) {
        return 0.0;
    }
}

double MeasureTool::GetFeatureArea(const Feature2dBase* feature)
{
    if (!feature)
        return 0.0;
    if (feature->GetFeatureType() == FeatureTypeCircle) {
        gp_Circ2d circle;
        if (ConvertFeatureTogp2d::Convert(static_cast<const Circle2dFeature*>(feature), circle))
            return PI * circle.Radius() * circle.Radius();
    } else if (feature->GetFeatureType() == FeatureTypeEllipse) {
        gp_Elips2d ellipse;
        if (ConvertFeatureTogp2d::Convert(static_cast<const Ellipse2dFeature*>(feature), ellipse))
            return PI * ellipse.MajorRadius() * ellipse.MinorRadius();
    }
    return 0.0;
}

double MeasureTool::GetPolygonArea(const TColgp_SequenceOfPnt2d& ring)
{
    // Shoelace sum: the square (0,0), (2,0), (2,2), (0,2), (0,0) adds 0, 4, 4, 0 and gives 8 / 2 =
    // 4. A clockwise ring sums to a negative value, hence fabs.
    double sum = 0.0;
    for (int i = 1; i < ring.Length(); ++i) {
        const gp_Pnt2d& p = ring.Value(i);
        const gp_Pnt2d& q = ring.Value(i + 1);
        sum += p.X() * q.Y() - p.Y() * q.X();
    }
    return std::fabs(sum) / 2.0;
}

void MeasureTool::GetPolygonCentroid(const TColgp_SequenceOfPnt2d& ring, gp_Pnt2d& centroid)
{
    centroid.SetCoord(0.0, 0.0);
    // The signed area is a divisor below, so an empty or nearly flat ring must leave here.
    if (GetPolygonArea(ring) < POINT_TOLERANCE)
        return;
    double signedArea = 0.0, x = 0.0, y = 0.0;
    for (int i = 1; i < ring.Length(); ++i) {
        const gp_Pnt2d& p = ring.Value(i);
        const gp_Pnt2d& q = ring.Value(i + 1);
        // The sign is kept: a clockwise ring flips x, y and signedArea alike, and the quotients
        // stay the same. For the square (0,0) to (2,2), x adds up to 24 and signedArea to 4, so
        // the centroid's x is 24 / (6 * 4) = 1.
        const double c = p.X() * q.Y() - q.X() * p.Y();
        signedArea += c;
        x += (p.X() + q.X()) * c;
        y += (p.Y() + q.Y()) * c;
    }
    signedArea /= 2.0;
    centroid.SetCoord(x / (6.0 * signedArea), y / (6.0 * signedArea));
}

double MeasureTool::GetAngle(const gp_Pnt2d& from, const gp_Pnt2d& to)
{
    return GeometryTool::GetAngleFromXAxis(from, to);
}

double MeasureTool::GetAngle(const gp_Pnt2d& vertex, const gp_Pnt2d& first,
    const gp_Pnt2d& second)
{
    const gp_Vec2d d1(vertex, first), d2(vertex, second);
    if (!IsDirectionVector(d1.X(), d1.Y()) || !IsDirectionVector(d2.X(), d2.Y()))
        return 0.0;
    // gp_Dir2d::Angle is signed: a second direction a quarter turn clockwise of the first gives
    // -90 degrees, which CorrectAngle brings to 270. The test above keeps zero vectors from
    // gp_Dir2d, which rejects them.
    return GeometryTool::CorrectAngle(GeometryTool::RadianToDegree(gp_Dir2d(d1).Angle(gp_Dir2d(d2))));
}

double MeasureTool::GetFeatureAngle(const Feature2dBase* feature, int edge)
{
    if (!feature)
        return 0.0;
    switch (feature->GetFeatureType()) {
    case FeatureTypeArc: {
        const auto* arc = static_cast<const Arc2dFeature*>(feature);
        // A clockwise arc covers the rest of the circle: start 30 and end 120 give 90
        // counter-clockwise, but 360 - 90 = 270 clockwise.
        const double sweep = arc->GetEndAngle() - arc->GetStartAngle();
        return GeometryTool::CorrectAngle(arc->GetDirection() == ArcDirectionClockwise ? 360.0 - sweep : sweep);
    }
    case FeatureTypeText:
        return static_cast<const Text2dFeature*>(feature)->GetAngle();
    default: {
        gp_Pnt2d p1, p2;
        if (!GetLinePoints(feature, edge, p1, p2))
            return 0.0;
        return GeometryTool::GetAngleFromXAxis(p1, p2);
    }
    }
}

int MeasureTool::GetLinePointsOfFeatureAndFeature(const Feature2dBase* feature1,
    const Feature2dBase* feature2, gp_Pnt2d& a1,
    gp_Pnt2d& a2, gp_Pnt2d& b1, gp_Pnt2d& b2,
    int edge1, int edge2)
{
    if (!feature1 || !feature2)
        return 0;
    const bool bothPolylines = feature1->GetFeatureType() == FeatureTypePolyline &&
        feature2->GetFeatureType() == FeatureTypePolyline;
    // Features outside a document all carry the record id -1: only a real id names one feature.
    const bool sameFeature = feature1 == feature2 ||
        (feature1->GetRecordID() == feature2->GetRecordID() && feature1->GetRecordID() != -1);
    // Two edges of one polyline can form an angle, so that pair may name the same feature. The
    // edge numbers are not compared here.
    if (sameFeature && !bothPolylines)
        return 0;
    if (!GetLinePoints(feature1, edge1, a1, a2))
        return 0;
    if (!GetLinePoints(feature2, edge2, b1, b2))
        return 0;
    return 1;
}

int MeasureTool::GetStartAndEndPointFromTwoLine(const gp_Pnt2d& a1, const gp_Pnt2d& a2,
    FeatureType typeA, const gp_Pnt2d& b1,
    const gp_Pnt2d& b2, FeatureType typeB,
    const gp_Pnt2d& pickA, const gp_Pnt2d& pickB,
    const gp_Pnt2d& arcPosition, gp_Pnt2d& vertex,
    gp_Pnt2d& start, gp_Pnt2d& end)
{
    try {
        if (!GeometryTool::GetIntersectionPointOnExtensionLineLine(a1, a2, b1, b2, vertex))
            return -1;
        if (arcPosition.Distance(vertex) <= POINT_TOLERANCE)
            return -2;
        const double radius = vertex.Distance(arcPosition);
        // The ends are collected in locals, so start and end keep their values on failure; vertex
        // may already have been overwritten.
        gp_Pnt2d s, e;
        int result = GetAngleEndPoint(a1, a2, typeA, pickA, vertex, radius, s);
        if (result != 1)
            return result;
        result = GetAngleEndPoint(b1, b2, typeB, pickB, vertex, radius, e);
        if (result != 1)
            return result;
        start = s;
        end = e;
        return 1;
    } catch (const Standard_Failure&) {
        return -3;
    }
}

int MeasureTool::GetFeatureAngle(const Feature2dBase* feature1, const Feature2dBase* feature2,
    const gp_Pnt2d& pick1, const gp_Pnt2d& pick2, double& angle,
    int edge1, int edge2)
{
    angle = 0.0;
    gp_Pnt2d a1, a2, b1, b2;
    if (!GetLinePointsOfFeatureAndFeature(feature1, feature2, a1, a2, b1, b2, edge1, edge2))
        return 0;
    // Parallel features have no single vertex, so differences of 0 and 180 must be answered before
    // the lines are intersected.
    const double difference =
        std::fabs(GeometryTool::GetAngleFromXAxis(a1, a2) - GeometryTool::GetAngleFromXAxis(b1, b2));
    const double tolerance = ANGLE_TOLERANCE / PI180;
    if (difference < tolerance)
        return 1;
    if (std::fabs(difference - 180.0) < tolerance) {
        angle = 180.0;
        return 1;
    }
    gp_Pnt2d vertex, start, end;
    // The second pick doubles as the arc position, so a pick on the vertex gives 0. Features
    // (0,0)-(10,0) and (0,0)-(0,10), picked at (5,0) and (0,5), get these points as ends and the
    // angle 90; in the opposite order the angle is 270.
    if (GetStartAndEndPointFromTwoLine(a1, a2, feature1->GetFeatureType(), b1, b2,
            feature2->GetFeatureType(), pick1, pick2, pick2, vertex, start, end) < 0)
        return 0;
    angle = GetAngle(vertex, start, end);
    return 1;
}
