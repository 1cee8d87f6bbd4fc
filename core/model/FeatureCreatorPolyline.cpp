// Polylines: through points, rectangles and regular polygons.

#include "FeatureCreator.h"

#include "FeatureHelpers.h"
#include "Polyline2dFeature.h"
#include "TransformFeature.h"

#include <algorithm>
#include <cmath>

namespace {

// The one-side and vertex polygons take at most this many sides.
constexpr int kMaxPolygonSideCount = 1024;

// The closed polygon of count vertices: first rotated about the centre by k steps, then
// first again.
Polyline2dFeature* MakeRegularPolygon(int count, const gp_Pnt2d& center, const gp_Pnt2d& first)
{
    const double step = 2.0 * PI / count;
    TColgp_SequenceOfPnt2d points;
    for (int k = 0; k < count; ++k)
        points.Append(k == 0 ? first : first.Rotated(center, k * step));
    points.Append(first);
    return FeatureCreator::CreatePolylineFeature(points);
}

// The first vertex: the centre moved by the distance along the angle (degrees).
gp_Pnt2d FirstVertex(const gp_Pnt2d& center, double distance, double angle)
{
    return gp_Pnt2d(center.X() + distance, center.Y()).Rotated(center, angle * PI180);
}

} // namespace

Polyline2dFeature* FeatureCreator::CreatePolylineFeature(const TColgp_SequenceOfPnt2d& points)
{
    Polyline2dFeature* polyline = new Polyline2dFeature;
    if (!polyline->SetPointArray(points)) {
        delete polyline;
        return nullptr;
    }
    return polyline;
}

Polyline2dFeature* FeatureCreator::CreatePolylineFeature(const gp_Pnt2d& corner1,
    const gp_Pnt2d& corner2)
{
    if (corner1.Distance(corner2) <= POINT_TOLERANCE)
        return nullptr;
    const double xmin = std::min(corner1.X(), corner2.X());
    const double xmax = std::max(corner1.X(), corner2.X());
    const double ymin = std::min(corner1.Y(), corner2.Y());
    const double ymax = std::max(corner1.Y(), corner2.Y());
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(xmin, ymin));
    points.Append(gp_Pnt2d(xmax, ymin));
    points.Append(gp_Pnt2d(xmax, ymax));
    points.Append(gp_Pnt2d(xmin, ymax));
    points.Append(gp_Pnt2d(xmin, ymin));
    return CreatePolylineFeature(points); // a flat rectangle fails the vertex check
}

Polyline2dFeature* FeatureCreator::CreateInscribedPolygonPolylineFeature(int count,
    const gp_Pnt2d& center,
    double radius,
    double angle)
{
    if (count <= 2 || !(radius > 0.0))
        return nullptr;
    return MakeRegularPolygon(count, center, FirstVertex(center, radius, angle));
}

Polyline2dFeature* FeatureCreator::CreateCircumscribedPolygonPolylineFeature(
    int count, const gp_Pnt2d& center, double radius, double angle)
{
    if (count <= 2 || !(radius > 0.0))
        return nullptr;
    const double halfStep = PI / count;
    return MakeRegularPolygon(count, center, FirstVertex(center, radius / std::cos(halfStep), angle));
}

Polyline2dFeature* FeatureCreator::CreateOneSidePolygonPolylineFeature(int count,
    const gp_Pnt2d& center,
    double side,
    double angle)
{
    if (count <= 2 || count > kMaxPolygonSideCount || !(side > 0.0))
        return nullptr;
    const double halfStep = PI / count;
    return MakeRegularPolygon(count, center,
        FirstVertex(center, side / 2.0 / std::sin(halfStep), angle));
}

Polyline2dFeature* FeatureCreator::CreateVertexPolygonPolylineFeature(int count,
    const gp_Pnt2d& p1,
    const gp_Pnt2d& p2)
{
    if (count <= 2 || count > kMaxPolygonSideCount || p1.Distance(p2) <= POINT_TOLERANCE)
        return nullptr;
    // The centre in the frame with p1 at the origin and p2 on the positive X axis, then
    // turned and moved into place.
    const double half = p1.Distance(p2) / 2.0;
    const double direction = std::atan2(p2.Y() - p1.Y(), p2.X() - p1.X());
    const gp_Pnt2d center =
        gp_Pnt2d(p1.X() + half, p1.Y() + half / std::tan(PI / count)).Rotated(p1, direction);
    return MakeRegularPolygon(count, center, p1);
}

Polyline2dFeature* FeatureCreator::CreateRectanglePolylineFeature(double width, double height,
    double angle,
    LocateAlignment alignment,
    const gp_Pnt2d& point)
{
    if (!(width > 0.0) || !(height > 0.0))
        return nullptr;
    const int value = static_cast<int>(alignment);
    if (value < LocateBottomLeft || value > LocateTopRight)
        return nullptr;
    // The column (left, centre, right) and the row (bottom, middle, top) of the anchor point.
    const double x0 = point.X() - width * (value % 3) / 2.0;
    const double y0 = point.Y() - height * (value / 3) / 2.0;
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(x0, y0));
    points.Append(gp_Pnt2d(x0 + width, y0));
    points.Append(gp_Pnt2d(x0 + width, y0 + height));
    points.Append(gp_Pnt2d(x0, y0 + height));
    points.Append(gp_Pnt2d(x0, y0));
    Polyline2dFeature* polyline = CreatePolylineFeature(points);
    if (!polyline)
        return nullptr;
    const TransformFeature rotation(point, 1.0, 1.0, 1.0, angle, point);
    if (!rotation.TransformPolylineFeature(polyline)) {
        delete polyline;
        return nullptr;
    }
    return polyline;
}
