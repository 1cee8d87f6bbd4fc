/*
 * Builds parallel copies of curve features. The three public OffsetFeature overloads each end up
 * with one signed distance, positive to the right of the curve's travel, and pass it to
 * OffsetCurve, which picks the routine for the feature's kind; FeatureOfCurve then turns the new
 * curve into a feature. With a side point the sign comes from where that point lies, and with a
 * through point the distance is measured first and the side-point overload does the rest. No state
 * is kept between calls, and failures travel upwards as null handles or null pointers.
 */
#include "FeatureOffsetting.h"

#include "Feature2dBase.h"
#include "FeatureCreatorCurves.h"
#include "FeatureEditCurves.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <GCE2d_MakeArcOfCircle.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <IntAna2d_AnaIntersection.hxx>
#include <IntAna2d_IntPoint.hxx>
#include <Standard_Failure.hxx>
#include <gp_Lin2d.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>
#include <vector>

using namespace FeatureEditCurves;

namespace {

bool IsLineKind(FeatureType type)
{
    return type == FeatureTypeLine || type == FeatureTypeInfiniteLine ||
        type == FeatureTypeSemiInfiniteLine;
}

// The signed distance towards the side point: d = -distance on the left of the curve.
double TowardsSide(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& side, double distance)
{
    // Only the result 1 counts as left. Every other result keeps the sign and so means the right,
    // and a negative distance ends up on the side away from the point.
    return GeometryTool::GetPointSideOfCurve(curve, side) == 1 ? -distance : distance;
}

// A positive offset moves a counter-clockwise conic outwards and a clockwise one inwards; the
// side point is outside when its measure (distance to the centre, or sum of distances to the
// foci) is at least the curve's. A point on the curve counts as outside for a counter-clockwise
// conic and as inside for a clockwise one.
double TowardsConicSide(const Handle(Geom2d_Curve) & curve, double measure, double own,
    double distance)
{
    // With radius 5, a side point 8 from the centre and distance 2, a counter-clockwise circle
    // gives +2 and a clockwise one -2. OffsetArc turns both into radius 7, as 5 + 2 and as 5 -
    // (-2).
    if (GeometryTool::IsCounterClockwiseCurve(curve))
        return measure >= own - POINT_TOLERANCE ? distance : -distance;
    return measure <= own + POINT_TOLERANCE ? distance : -distance;
}

} // namespace

int FeatureOffsetting::CanOffsettingFeature(const Feature2dBase* feature)
{
    // A null feature gives 0 as well, so the overloads below need no null test of their own.
    return feature && IsCurveFeatureType(feature->GetFeatureType()) ? 1 : 0;
}

Feature2dBase* FeatureOffsetting::OffsetFeature(const Feature2dBase* feature, double distance,
    const gp_Pnt2d& sidePoint)
{
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!(std::fabs(distance) >= POINT_TOLERANCE) || !CanOffsettingFeature(feature))
        return nullptr;
    const Handle(Geom2d_Curve) curve = CurveOf(feature);
    if (curve.IsNull())
        return nullptr;

    double d = distance;
    switch (feature->GetFeatureType()) {
    case FeatureTypeCircle:
    case FeatureTypeArc: {
        // The carrier is cast rather than the curve, because an arc's curve is a trimmed one and
        // only its carrier is a circle.
        const Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(CarrierOf(curve));
        if (circle.IsNull())
            return nullptr;
        d = TowardsConicSide(curve, sidePoint.Distance(circle->Location()), circle->Radius(),
            distance);
        break;
    }
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc: {
        const Handle(Geom2d_Ellipse) ellipse = Handle(Geom2d_Ellipse)::DownCast(CarrierOf(curve));
        if (ellipse.IsNull())
            return nullptr;
        const gp_Pnt2d focus1 = ellipse->Focus1(), focus2 = ellipse->Focus2();
        // The sum of distances to the foci is the same all along an ellipse, so one vertex gives
        // it. For half axes 5 and 3 the foci lie 4 from the centre and the vertex gives 1 + 9 =
        // 10; a side point with a larger sum is outside.
        const gp_Pnt2d vertex = ellipse->Value(0.0);
        d = TowardsConicSide(curve, sidePoint.Distance(focus1) + sidePoint.Distance(focus2),
            vertex.Distance(focus1) + vertex.Distance(focus2), distance);
        break;
    }
    default:
        // Lines by their carrier, polylines and B-splines by their nearest point.
        d = TowardsSide(curve, sidePoint, distance);
        break;
    }
    return FeatureOfCurve(OffsetCurve(feature, curve, d), feature);
}

Feature2dBase* FeatureOffsetting::OffsetFeature(const Feature2dBase* feature, double distance)
{
    if (!(std::fabs(distance) >= POINT_TOLERANCE) || !CanOffsettingFeature(feature))
        return nullptr;
    const Handle(Geom2d_Curve) curve = CurveOf(feature);
    if (curve.IsNull())
        return nullptr;
    // The sign is used as given, since there is no side point to correct it.
    return FeatureOfCurve(OffsetCurve(feature, curve, distance), feature);
}

Feature2dBase* FeatureOffsetting::OffsetFeature(const Feature2dBase* feature,
    const gp_Pnt2d& throughPoint)
{
    if (!CanOffsettingFeature(feature))
        return nullptr;
    const Handle(Geom2d_Curve) curve = CurveOf(feature);
    if (curve.IsNull())
        return nullptr;
    double distance = 0.0;
    try {
        // Projecting on the carrier lets a point beyond the ends still count. For the segment
        // (0,0)-(10,0) and the point (15,3) the distance is 3, and the point lies on the extension
        // of the result.
        Geom2dAPI_ProjectPointOnCurve projection(throughPoint, CarrierOf(curve));
        if (projection.NbPoints() < 1)
            return nullptr;
        distance = projection.LowerDistance();
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    // The measured distance has no sign, so the point also serves as the side point. A point on
    // the carrier gives a distance near 0, which that overload refuses.
    return OffsetFeature(feature, distance, throughPoint);
}

Handle(Geom2d_Curve) FeatureOffsetting::OffsetCurve(const Feature2dBase* feature,
    const Handle(Geom2d_Curve) & curve, double distance)
{
    const FeatureType type = feature->GetFeatureType();
    // Lines, infinite lines and rays share one rule, since a shift along the normal suits all
    // three.
    if (IsLineKind(type))
        return OffsetLine(curve, distance);
    switch (type) {
    case FeatureTypePolyline:
        return OffsetPolyline(curve, distance);
    case FeatureTypeCircle:
    case FeatureTypeArc:
        return OffsetArc(curve, distance);
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
        return OffsetEllipseArc(curve, distance);
    case FeatureTypeBSplineCurve:
        return OffsetBSplineCurve(curve, distance);
    default:
        return Handle(Geom2d_Curve)();
    }
}

Handle(Geom2d_Curve) FeatureOffsetting::OffsetLine(const Handle(Geom2d_Curve) & curve,
    double distance)
{
    const Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(CarrierOf(curve));
    if (line.IsNull())
        return Handle(Geom2d_Curve)();
    // The unit normal on the right: the direction turned by -90 degrees.
    const gp_Dir2d& direction = line->Direction();
    // Direction (1,0) gives (0,-1), so distance 2 moves a line on the x axis to y = -2.
    const gp_Vec2d right(direction.Y(), -direction.X());
    // Translate works in place, so a copy is moved and the given curve stays as it is. Copying the
    // curve instead of its carrier keeps a segment's range.
    const Handle(Geom2d_Curve) copy = Handle(Geom2d_Curve)::DownCast(curve->Copy());
    copy->Translate(right * distance);
    return copy;
}

Handle(Geom2d_Curve) FeatureOffsetting::OffsetArc(const Handle(Geom2d_Curve) & curve,
    double distance)
{
    const Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(CarrierOf(curve));
    if (circle.IsNull())
        return curve;
    // The right of a counter-clockwise circle is its outside, that of a clockwise one its inside:
    // radius 5 and distance 2 give 7 or 3.
    const double radius = GeometryTool::IsCounterClockwiseCurve(circle)
        ? circle->Radius() + distance
        : circle->Radius() - distance;
    // An arc can neither shrink to nothing nor turn inside out.
    if (!(radius >= POINT_TOLERANCE) || radius >= MAX_LENGTH)
        return Handle(Geom2d_Curve)();
    // Only the radius changes. The axes and sense stay, so the old parameters below still mean the
    // same angles.
    gp_Circ2d offset = circle->Circ2d();
    offset.SetRadius(radius);
    // The carrier being the curve itself means a full circle, which must stay a circle and not
    // become an arc.
    if (curve == circle)
        return new Geom2d_Circle(offset);
    const GCE2d_MakeArcOfCircle maker(offset, curve->FirstParameter(), curve->LastParameter(),
        Standard_True);
    if (!maker.IsDone())
        return Handle(Geom2d_Curve)();
    return Handle(Geom2d_Curve)(maker.Value());
}

Handle(Geom2d_Curve) FeatureOffsetting::OffsetBSplineCurve(const Handle(Geom2d_Curve) & curve,
    double distance)
{
    if (curve.IsNull())
        return Handle(Geom2d_Curve)();
    // The approximation may fail, for instance inside the smallest radius of curvature.
    try {
        // The library also puts a positive offset on the right, so the sign needs no change.
        const Handle(Geom2d_OffsetCurve) offset = new Geom2d_OffsetCurve(curve, distance);
        return Geom2dConvert::CurveToBSplineCurve(offset);
    } catch (const Standard_Failure&) {
        return Handle(Geom2d_Curve)();
    }
}

Handle(Geom2d_Curve) FeatureOffsetting::OffsetPolyline(const Handle(Geom2d_Curve) & curve,
    double distance)
{
    const Handle(Geom2d_BSplineCurve) polyline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
    // Only at degree 1 are the poles the vertices of the curve itself.
    if (polyline.IsNull() || polyline->Degree() != 1)
        return Handle(Geom2d_Curve)();
    const int n = polyline->NbPoles();
    const bool closed = n > 1 && polyline->Pole(1).Distance(polyline->Pole(n)) <= POINT_TOLERANCE;

    // The edges moved by the distance along their right normals, kept as plain values: a long
    // polyline would otherwise make two curve objects per edge.
    struct Edge {
        gp_Lin2d line;
        gp_Pnt2d start, end;
    };
    std::vector<Edge> edges;
    edges.reserve(n);
    for (int i = 2; i <= n; ++i) {
        const gp_Pnt2d& a = polyline->Pole(i - 1);
        const gp_Pnt2d& b = polyline->Pole(i);
        // gp_Dir2d throws on a vector without length, and this loop stands outside the try block
        // below.
        if (a.Distance(b) <= MIN_NORMAL_DOUBLE)
            continue; // no segment between coincident vertices
        const gp_Dir2d direction(gp_Vec2d(a, b));
        const gp_Vec2d shift = gp_Vec2d(direction.Y(), -direction.X()) * distance;
        const gp_Pnt2d start = a.Translated(shift);
        edges.push_back({gp_Lin2d(start, direction), start, b.Translated(shift)});
    }
    if (edges.empty())
        return Handle(Geom2d_Curve)();

    // The corner of two neighbouring edges: where their lines meet, none when they are
    // parallel (a straight continuation or a reversal).
    TColgp_SequenceOfPnt2d vertices;
    // For vertices (0,0), (10,0), (10,10) and distance 1 the edges move to y = -1 and x = 11 and
    // meet at (11,-1). The open ends become (0,-1) and (11,10).
    auto meet = [&vertices](const Edge& e1, const Edge& e2) {
        const IntAna2d_AnaIntersection intersection(e1.line, e2.line);
        if (intersection.IsDone() && !intersection.ParallelElements() &&
            intersection.NbPoints() > 0)
            vertices.Append(intersection.Point(1).Value());
    };
    // A closed polyline starts at the corner between its last and first edges, so the closing
    // vertex is mitred like the others; an open one starts at its first edge's moved end.
    if (closed)
        meet(edges.back(), edges.front());
    else
        vertices.Append(edges.front().start);
    for (size_t i = 1; i < edges.size(); ++i)
        meet(edges[i - 1], edges[i]);
    if (closed) {
        // Happens when all neighbouring edges are parallel, as in a path straight out and back;
        // First would fail on the empty list.
        if (vertices.IsEmpty())
            return Handle(Geom2d_Curve)();
        vertices.Append(vertices.First());
    } else {
        vertices.Append(edges.back().end);
    }
    try {
        return GeometryTool::CreatePolylineCurve(vertices);
    } catch (const Standard_Failure&) {
        return Handle(Geom2d_Curve)();
    }
}
