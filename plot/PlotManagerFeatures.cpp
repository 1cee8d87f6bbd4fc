// The drawing routines of the plot for curves, point markers, arrows, images, OLE objects and
// region outlines, and the marker and arrow shapes.

#include "PlotManager.h"

#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "CKV2OleClientItem.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "Draw2dDocument.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "GeometryTool.h"
#include "Graphics.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "OleObject2dFeature.h"
#include "PlotSetting.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Tolerance.h"

#include <Geom2d_BSplineCurve.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <QPointF>
#include <QTransform>

#include <cmath>
#include <initializer_list>

namespace {

// Alpha handed on by the feature routines. The marker and arrow shapes take alpha as a parameter
// instead, so they do not depend on this value.
constexpr BYTE kOpaque = 255;
// B-splines are resolved to this many device pixels, and drawn in runs of at most so many
// points.
constexpr double kCurveTolerancePixels = 4.0;
// Counts points, not segments: a full section of 5000 points holds 4999 segments, and the step
// between sections in DrawBSplineCurveFeature follows from that.
constexpr int kPolylineSection = 5000;

// The points, each turned about the centre by the angle (degrees).
TColgp_SequenceOfPnt2d Turned(std::initializer_list<gp_Pnt2d> points, const gp_Pnt2d& center, double angle)
{
    // Keeps the order of the points, since callers rely on it to trace an outline and to close it
    // by repeating the first point at the end.
    TColgp_SequenceOfPnt2d out;
    for (gp_Pnt2d p : points) {
        // Rotate changes the point in place, so the loop works on a copy. It expects radians,
        // hence the factor, and a positive angle turns counterclockwise.
        p.Rotate(center, angle * PI180);
        out.Append(p);
    }
    return out;
}

// A stroke of the length through the point, upright before the turn.
void Stroke(const gp_Pnt2d& p, double size, double angle, gp_Pnt2d& start, gp_Pnt2d& end)
{
    // The size is the full length, half on either side of the point. With size 2 and angle 90
    // about (0, 0), the start (0, 1) turns to (-1, 0) and the end (0, -1) to (1, 0).
    start = gp_Pnt2d(p.X(), p.Y() + size / 2.0).Rotated(p, angle * PI180);
    end = gp_Pnt2d(p.X(), p.Y() - size / 2.0).Rotated(p, angle * PI180);
}

} // namespace

// Fetches the pen for a feature from the document, which resolves colour, width and dashes.
// Neither the document nor the feature is tested here, so a caller must have ruled out null for
// both. The dash pattern comes back through the caller's array, which must outlive the draw call
// that gets its address.
void PlotManager::GetFeaturePen(const Feature2dBase* feature, COLORREF& color, double& width,
    CArray<double, double>& dashPattern) const
{
    color = m_document->GetFeatureColor(feature);
    width = m_document->GetFeatureLineWidth(feature);
    m_document->GetFeatureLineTypeArray(feature, dashPattern);
}

// ---- Curves ----

int PlotManager::DrawLineFeature(const Line2dFeature* feature)
{
    // The curve routines share this convention: 0 means nothing was drawn or a drawing call
    // failed, and the test must come before GetFeaturePen, which uses both pointers.
    if (feature == nullptr || m_document == nullptr)
        return 0;
    COLORREF color;
    double width;
    CArray<double, double> dashes;
    GetFeaturePen(feature, color, width, dashes);
    return DrawLine(color, kOpaque, width, &dashes, feature->GetStartPoint(), feature->GetEndPoint());
}

int PlotManager::DrawPolylineFeature(const Polyline2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    COLORREF color;
    double width;
    CArray<double, double> dashes;
    GetFeaturePen(feature, color, width, dashes);
    return DrawPolyline(color, kOpaque, width, &dashes, feature->GetPointArray());
}

int PlotManager::DrawInfiniteLineFeature(const InfiniteLine2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    COLORREF color;
    double width;
    CArray<double, double> dashes;
    GetFeaturePen(feature, color, width, dashes);
    return DrawInfiniteLine(color, kOpaque, width, &dashes, feature->GetPoint(), feature->GetDirection());
}

int PlotManager::DrawSemiInfiniteLineFeature(const SemiInfiniteLine2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    COLORREF color;
    double width;
    CArray<double, double> dashes;
    GetFeaturePen(feature, color, width, dashes);
    return DrawSemiInfiniteLine(color, kOpaque, width, &dashes, feature->GetPoint(), feature->GetDirection());
}

int PlotManager::DrawCircleFeature(const Circle2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    COLORREF color;
    double width;
    CArray<double, double> dashes;
    GetFeaturePen(feature, color, width, dashes);
    const double r = feature->GetRadius();
    // A circle goes through the ellipse routine with two equal radii; the tilt can stay 0 because
    // turning a circle changes nothing.
    return DrawEllipse(color, kOpaque, width, &dashes, feature->GetCenterPoint(), r, r, 0.0);
}

int PlotManager::DrawArcFeature(const Arc2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    COLORREF color;
    double width;
    CArray<double, double> dashes;
    GetFeaturePen(feature, color, width, dashes);
    const double r = feature->GetRadius();
    // A circular arc is an elliptical one with equal radii and no tilt. The start and end angles
    // pass through unchanged, so the last argument decides which of the two arcs between them is
    // drawn: 1 for clockwise, 0 for any other direction.
    return DrawEllipseArc(color, kOpaque, width, &dashes, feature->GetCenterPoint(), r, r, 0.0,
        feature->GetStartAngle(), feature->GetEndAngle(), feature->GetDirection() == ArcDirectionClockwise ? 1 : 0);
}

int PlotManager::DrawEllipseFeature(const Ellipse2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    COLORREF color;
    double width;
    CArray<double, double> dashes;
    GetFeaturePen(feature, color, width, dashes);
    return DrawEllipse(color, kOpaque, width, &dashes, feature->GetCenterPoint(), feature->GetMajorRadius(),
        feature->GetMinorRadius(), feature->GetAngle());
}

int PlotManager::DrawEllipseArcFeature(const EllipseArc2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    COLORREF color;
    double width;
    CArray<double, double> dashes;
    GetFeaturePen(feature, color, width, dashes);
    return DrawEllipseArc(color, kOpaque, width, &dashes, feature->GetCenterPoint(), feature->GetMajorRadius(),
        feature->GetMinorRadius(), feature->GetAngle(), feature->GetStartAngle(), feature->GetEndAngle(),
        feature->GetDirection() == ArcDirectionClockwise ? 1 : 0);
}

// Draws the spline as a polyline. The curve is converted to an Open CASCADE curve, resolved to
// points with a tolerance that follows the current scale, and the points are then drawn in
// overlapping sections. A section that fails sets the result to 0 but does not stop the later
// ones, so as much of the curve as possible appears.
int PlotManager::DrawBSplineCurveFeature(const BSplineCurve2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    COLORREF color;
    double width;
    CArray<double, double> dashes;
    GetFeaturePen(feature, color, width, dashes);
    const Handle(Geom2d_BSplineCurve) curve = ConvertFeatureToGeom2d::ConvertBSplineCurve(feature);
    if (curve.IsNull())
        return 0;
    TColgp_SequenceOfPnt2d points;
    // The tolerance is wanted in world units, so the pixel count is converted first; the same
    // curve may therefore resolve to different points at another scale.
    GeometryTool::ResolveBSplineCurveToPolyline(curve, WorldLength(kCurveTolerancePixels), points);
    // Long runs go in sections, each from the point where the one before ended.
    int result = 1;
    // Open CASCADE sequences count from 1, which is why the loops run up to and including
    // Length().
    int first = 1;
    // The left side is the number of points still to draw, including the shared one. With 12000
    // points the sections are 1 to 5000 and 5000 to 9999, and the rest is 9999 to 12000.
    while (points.Length() - first + 1 > kPolylineSection) {
        TColgp_SequenceOfPnt2d section;
        for (int i = first; i < first + kPolylineSection; ++i)
            section.Append(points.Value(i));
        if (!DrawPolyline(color, kOpaque, width, &dashes, section))
            result = 0;
        // One less than the section length, so that the last point is used again as the next first
        // point; a full step would leave a gap of one segment. Because the loop needs more than
        // 5000 points left, at least two remain for the rest afterwards.
        first += kPolylineSection - 1;
    }
    TColgp_SequenceOfPnt2d rest;
    for (int i = first; i <= points.Length(); ++i)
        rest.Append(points.Value(i));
    if (!DrawPolyline(color, kOpaque, width, &dashes, rest))
        result = 0;
    return result;
}

// ---- Point markers ----

int PlotManager::DrawPointMarkerFeature(const PointMarker2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    const PlotSetting* setting = m_document->GetPlotSetting();
    // Markers switched off for printing count as success, so the caller does not take the omission
    // for an error. Without a plot setting the markers are drawn.
    if (setting && !setting->IsPointMarkerPrintable())
        return 1;
    // Markers take just the colour from the document. The outlined shapes are drawn with width 0.0
    // and no dashes, whatever line width the feature has.
    const COLORREF color = m_document->GetFeatureColor(feature);
    const gp_Pnt2d& p = feature->GetPoint();
    const double size = feature->GetSize();
    const double angle = feature->GetAngle();
    switch (feature->GetPointMarkerType()) {
    case PointMarkerAsterisk:
        return DrawAsteriskMarker(color, kOpaque, p, size, angle);
    case PointMarkerCircle:
        return DrawCircleMarker(color, kOpaque, p, size, angle, 0);
    case PointMarkerFilledCircle:
        return DrawCircleMarker(color, kOpaque, p, size, angle, 1);
    case PointMarkerPlus:
        return DrawXMarker(color, kOpaque, p, size, angle, 1);
    case PointMarkerDiagonalCross:
        return DrawXMarker(color, kOpaque, p, size, angle, 0);
    case PointMarkerSquare:
        return DrawSquareMarker(color, kOpaque, p, size, angle, 0);
    case PointMarkerFilledSquare:
        return DrawSquareMarker(color, kOpaque, p, size, angle, 1);
    case PointMarkerTriangle:
        return DrawTriangleMarker(color, kOpaque, p, size, angle, 0);
    case PointMarkerFilledTriangle:
        return DrawTriangleMarker(color, kOpaque, p, size, angle, 1);
    default:
        // Marker types not listed above become a dot, which ignores size and angle, so an unknown
        // type still leaves a visible trace. DrawArrowFeature differs here: it draws nothing for
        // an unknown type.
        return DrawDotMarker(color, kOpaque, p);
    }
}

int PlotManager::DrawDotMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point)
{
    // One device pixel in world units, so the diamond reaches one pixel from the point in four
    // directions at whatever scale is in force. Its first corner is repeated at the end to close
    // the outline.
    const double d = WorldLength(1.0);
    const double x = point.X(), y = point.Y();
    TColgp_SequenceOfPnt2d diamond;
    for (const gp_Pnt2d& p : {gp_Pnt2d(x, y - d), gp_Pnt2d(x + d, y), gp_Pnt2d(x, y + d), gp_Pnt2d(x - d, y),
             gp_Pnt2d(x, y - d)})
        diamond.Append(p);
    return DrawPolyline(color, alpha, 0.0, nullptr, diamond);
}

int PlotManager::DrawAsteriskMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle)
{
    int result = 1;
    // A stroke runs through the point to both sides, so three strokes 60 degrees apart give six
    // evenly spaced arms. A further turn of 180 would retrace the first stroke.
    for (double turn : {0.0, 60.0, 120.0}) {
        gp_Pnt2d start, end;
        Stroke(point, size, angle + turn, start, end);
        if (!DrawLine(color, alpha, 0.0, nullptr, start, end))
            result = 0;
    }
    return result;
}

int PlotManager::DrawXMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle,
    int upright)
{
    // The two strokes are at right angles in both cases: 0 and 90 degrees make a plus, 45 and 135
    // a diagonal cross. Both have strokes of the full size, so the diagonal cross spans less in
    // width and height.
    const double first = upright ? 0.0 : 45.0;
    int result = 1;
    for (double turn : {first, first + 90.0}) {
        gp_Pnt2d start, end;
        Stroke(point, size, angle + turn, start, end);
        if (!DrawLine(color, alpha, 0.0, nullptr, start, end))
            result = 0;
    }
    return result;
}

// The size is the diameter. The angle is left unnamed because a turn does not alter a circle; it
// is kept so the call matches the other markers.
int PlotManager::DrawCircleMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double,
    int filled)
{
    if (filled)
        return FillCircle(color, alpha, point, size / 2.0);
    return DrawCircle(color, alpha, 0.0, nullptr, point, size / 2.0);
}

int PlotManager::DrawSquareMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle,
    int filled)
{
    const double h = size / 2.0;
    const double x = point.X(), y = point.Y();
    // The size is the side length. The corners run round the square and the first is repeated,
    // which closes the outline for DrawPolyline; the turn is about the marker's point, so the
    // centre stays put.
    const TColgp_SequenceOfPnt2d square = Turned({gp_Pnt2d(x + h, y + h), gp_Pnt2d(x + h, y - h),
                                                     gp_Pnt2d(x - h, y - h), gp_Pnt2d(x - h, y + h), gp_Pnt2d(x + h, y + h)},
        point, angle);
    if (filled)
        return FillPolygon(color, alpha, square, 1);
    return DrawPolyline(color, alpha, 0.0, nullptr, square);
}

int PlotManager::DrawTriangleMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle,
    int filled)
{
    const double x = point.X(), y = point.Y();
    // An equilateral triangle with height equal to the size and its centroid on the point. For
    // size 3 the apex is 2 above the point, the base 1 below, and the half base 1.732, giving
    // sides of 3.464. Since the centroid is the centre of the turn, the marker stays centred at
    // any angle.
    const double half = size / std::sqrt(3.0);
    const gp_Pnt2d apex(x, y + 2.0 * size / 3.0);
    const TColgp_SequenceOfPnt2d triangle =
        Turned({apex, gp_Pnt2d(x - half, y - size / 3.0), gp_Pnt2d(x + half, y - size / 3.0), apex}, point, angle);
    if (filled)
        return FillPolygon(color, alpha, triangle, 1);
    return DrawPolyline(color, alpha, 0.0, nullptr, triangle);
}

// ---- Arrows ----

int PlotManager::DrawArrowFeature(const Arrow2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    const COLORREF color = m_document->GetFeatureColor(feature);
    const double width = m_document->GetFeatureLineWidth(feature);
    const gp_Pnt2d& p = feature->GetPoint();
    const double size = feature->GetSize();
    const double angle = feature->GetAngle();
    // Chooses the shape and its variant. Styles 0 and 3 of DrawArrowArrow give the same closed
    // outline, and both unfilled circle types share one drawing. Circles get no angle, as a turn
    // would not show.
    switch (feature->GetArrowType()) {
    case ArrowClosedTriangle:
        return DrawArrowArrow(color, kOpaque, width, p, size, angle, 0);
    case ArrowFilledTriangle:
        return DrawArrowArrow(color, kOpaque, width, p, size, angle, 1);
    case ArrowOpen:
        return DrawArrowArrow(color, kOpaque, width, p, size, angle, 2);
    case ArrowClosedTriangleUncut:
        return DrawArrowArrow(color, kOpaque, width, p, size, angle, 3);
    case ArrowSquare:
        return DrawBoxArrow(color, kOpaque, width, p, size, angle, 0);
    case ArrowFilledSquare:
        return DrawBoxArrow(color, kOpaque, width, p, size, angle, 1);
    case ArrowCircleCut:
    case ArrowCircle:
        return DrawDotArrow(color, kOpaque, width, p, size, 0);
    case ArrowFilledCircle:
        return DrawDotArrow(color, kOpaque, width, p, size, 1);
    case ArrowIntegral:
        return DrawIntegralArrow(color, kOpaque, width, p, size, angle);
    case ArrowSlash:
        return DrawSlashArrow(color, kOpaque, width, p, size, angle);
    default:
        return 0;
    }
}

int PlotManager::DrawArrowArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& tip, double size,
    double angle, int style)
{
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones. The other arrow shapes use the same test.
    if (!(size > 0.0))
        return 0;
    // At angle 0 the head points along positive x, three times as long as it is wide. With size 2
    // and the tip at (0, 0) the back corners are (-6, -1) and (-6, 1). Turning about the tip keeps
    // it exactly on the feature's point.
    const gp_Pnt2d lower(tip.X() - 3.0 * size, tip.Y() - size / 2.0);
    const gp_Pnt2d upper(tip.X() - 3.0 * size, tip.Y() + size / 2.0);
    // Style 2 leaves out the return to the lower corner, so the back of the head stays open; the
    // others repeat that corner to close the triangle.
    const TColgp_SequenceOfPnt2d head =
        style == 2 ? Turned({lower, tip, upper}, tip, angle) : Turned({lower, tip, upper, lower}, tip, angle);
    if (style == 1)
        return FillPolygon(color, alpha, head, 1);
    return DrawPolyline(color, alpha, width, nullptr, head);
}

int PlotManager::DrawBoxArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size,
    double angle, int filled)
{
    if (!(size > 0.0))
        return 0;
    const double h = size / 2.0;
    const double x = point.X(), y = point.Y();
    // Centred on the point, unlike the triangular head, whose tip lies there. The square therefore
    // reaches half its size beyond the point.
    const TColgp_SequenceOfPnt2d box = Turned({gp_Pnt2d(x + h, y + h), gp_Pnt2d(x + h, y - h), gp_Pnt2d(x - h, y - h),
                                                  gp_Pnt2d(x - h, y + h), gp_Pnt2d(x + h, y + h)},
        point, angle);
    if (filled)
        return FillPolygon(color, alpha, box, 1);
    return DrawPolyline(color, alpha, width, nullptr, box);
}

int PlotManager::DrawDotArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size,
    int filled)
{
    if (!(size > 0.0))
        return 0;
    if (filled)
        return FillCircle(color, alpha, point, size / 2.0);
    return DrawCircle(color, alpha, width, nullptr, point, size / 2.0);
}

// Draws an S-shaped curve of two quarter circles that meet at the point. Their centres lie on
// opposite sides of it, one radius away along the angle, so both arcs have the same tangent there
// and join without a kink.
int PlotManager::DrawIntegralArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size,
    double angle)
{
    if (!(size > 0.0))
        return 0;
    // This radius puts the free ends at a distance of exactly the size from the point. For size
    // 1.414 and angle 0 at (0, 0) the radius is 1 and the centres are (1, 0) and (-1, 0); the arcs
    // join (1, 1) to (0, 0) and (-1, -1) to (0, 0).
    const double r = size / std::sqrt(2.0);
    const double a = angle * PI180;
    const gp_Pnt2d first(point.X() + r * std::cos(a), point.Y() + r * std::sin(a));
    const gp_Pnt2d second(point.X() - r * std::cos(a), point.Y() - r * std::sin(a));
    // Both results are stored before they are combined. Putting the calls straight into the &&
    // would skip the second arc when the first one fails.
    const int drawnFirst = DrawArc(color, alpha, width, nullptr, first, r, angle + 90.0, angle + 180.0, 0);
    const int drawnSecond = DrawArc(color, alpha, width, nullptr, second, r, angle + 270.0, angle, 0);
    return drawnFirst && drawnSecond ? 1 : 0;
}

int PlotManager::DrawSlashArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size,
    double angle)
{
    if (!(size > 0.0))
        return 0;
    // The stroke leans 45 degrees from the arrow's direction and reaches the full size to either
    // side, so it is twice the size long. Its ends coincide with those of DrawIntegralArrow for
    // the same size and angle.
    const double a = (angle + 45.0) * PI180;
    const double dx = size * std::cos(a), dy = size * std::sin(a);
    return DrawLine(color, alpha, width, nullptr, gp_Pnt2d(point.X() + dx, point.Y() + dy),
        gp_Pnt2d(point.X() - dx, point.Y() - dy));
}

// ---- Images and OLE objects ----

bool PlotManager::PlaceOnCorners(const TColgp_SequenceOfPnt2d& corners, double width, double height,
    Gdiplus::Matrix& previous)
{
    // Width and height are divisors below, so zero, negative and NaN values are refused, as are
    // fewer than four corners.
    if (m_graphics == nullptr || corners.Length() < 4 || !(width > 0.0) || !(height > 0.0))
        return false;
    // Corner 1 is the lower left, 3 the upper right and 4 the upper left. Corner 2 is not read,
    // because three corners fix a parallelogram.
    const gp_Pnt2d& upperLeft = corners.Value(4);
    const gp_Pnt2d& upperRight = corners.Value(3);
    const gp_Pnt2d& lowerLeft = corners.Value(1);
    // In double precision: the rectangle's own units onto the world's.
    const QTransform placement((upperRight.X() - upperLeft.X()) / width, (upperRight.Y() - upperLeft.Y()) / width,
        (lowerLeft.X() - upperLeft.X()) / height, (lowerLeft.Y() - upperLeft.Y()) / height, upperLeft.X(),
        upperLeft.Y());
    m_graphics->GetTransform(&previous);
    // Qt applies the left factor first: local units go to world units, then through the transform
    // already in force. Swapping the factors would misplace the picture.
    const Gdiplus::Matrix world(placement * previous.GetQTransform());
    m_graphics->SetTransform(&world);
    return true;
}

int PlotManager::DrawImageFeature(const Image2dFeature* feature)
{
    if (feature == nullptr || m_graphics == nullptr)
        return 0;
    Gdiplus::Image* image = feature->GetEditedImage();
    // An edited image takes precedence; the original is used when there is none.
    if (image == nullptr)
        image = feature->GetImage();
    if (image == nullptr || image->GetWidth() == 0 || image->GetHeight() == 0)
        return 0;
    TColgp_SequenceOfPnt2d corners;
    feature->GetBounds(corners);
    const auto w = static_cast<Gdiplus::REAL>(image->GetWidth());
    const auto h = static_cast<Gdiplus::REAL>(image->GetHeight());
    Gdiplus::Matrix previous;
    if (!PlaceOnCorners(corners, w, h, previous))
        return 0;
    // Upper left, upper right and lower left corners in the image's own pixels. Source and
    // destination have the same size, so scaling, turning and skewing are left to the transform
    // set by PlaceOnCorners.
    const Gdiplus::PointF dest[3] = {Gdiplus::PointF(0.0f, 0.0f), Gdiplus::PointF(w, 0.0f), Gdiplus::PointF(0.0f, h)};
    const Gdiplus::Status status = m_graphics->DrawImage(image, dest, 3, 0.0f, 0.0f, w, h, Gdiplus::UnitPixel);
    // Restored before the status is looked at, so a failed draw does not leave the image's
    // transform in force for the features that follow.
    m_graphics->SetTransform(&previous);
    return status == Gdiplus::Ok ? 1 : 0;
}

int PlotManager::DrawOleObjectFeature(const OleObject2dFeature* feature)
{
    if (feature == nullptr || m_graphics == nullptr || m_document == nullptr)
        return 0;
    const double width = feature->GetWidth();
    const double height = feature->GetHeight();
    const QTransform toDevice = m_graphics->GetWorldToDevice();
    // Subtracting the mapped origin removes the shift and leaves the size in device pixels. A side
    // that rounds to 0 ends the call: at 0.1 pixels per unit, a width of 4 gives 0.4 and nothing
    // is drawn.
    const QPointF extent = toDevice.map(QPointF(width, height)) - toDevice.map(QPointF(0.0, 0.0));
    if (std::lround(std::fabs(extent.x())) == 0 || std::lround(std::fabs(extent.y())) == 0)
        return 0;
    CKV2OleClientItem* item = feature->GetContainerItem();
    // Tested before the background is filled, so an object without a cached picture does not leave
    // an empty coloured box.
    if (item == nullptr || item->GetCachedPicture().empty())
        return 0;

    TColgp_SequenceOfPnt2d corners;
    feature->GetBounds(corners);
    // The corners are in world units, so the fill must come before PlaceOnCorners changes the
    // transform, and before the picture, which would otherwise be covered. Its result does not
    // enter the return value.
    if (feature->GetBackgroundMode()) {
        const COLORREF background =
            m_document->GetFeatureColor(feature->GetBackColorNo(), feature->GetBackColor(), feature->GetLayerID());
        FillPolygon(background, kOpaque, corners, 0);
    }
    // The item's picture goes straight onto the parallelogram, a vector picture as vectors:
    // no bitmap of the device's resolution is made.
    Gdiplus::Matrix previous;
    if (!PlaceOnCorners(corners, width, height, previous))
        return 0;
    // The rectangle has the same width and height as were given to PlaceOnCorners; with other
    // values the picture would not match the parallelogram.
    const BOOL drawn = item->Draw(m_graphics,
        Gdiplus::RectF(0.0f, 0.0f, static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height)));
    m_graphics->SetTransform(&previous);
    return drawn ? 1 : 0;
}

// ---- Region outlines ----

int PlotManager::DrawRegionFeature(const Region2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr || feature->GetFeatureCount() == 0)
        return 0;
    // A hidden region counts as success, while one without edges was refused above with 0.
    if (!feature->IsDisplay())
        return 1;
    // The edges are gathered into one path and stroked together at the end, so leaving the loop
    // early draws nothing at all.
    Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
    // One device pixel in world units, handed to AddEdge with each edge.
    const double tolerance = WorldLength(1.0);
    for (int i = 0; i < feature->GetFeatureCount(); ++i) {
        bool zeroSweep = false;
        AddEdge(&path, feature->GetFeature(i), tolerance, zeroSweep);
        // A single edge reported as having zero sweep gives up the whole outline rather than
        // drawing it with that edge missing.
        if (zeroSweep)
            return 0;
    }
    // Joins the end of the last edge to the start of its figure, so the stroke has a proper join
    // there instead of two loose ends.
    path.CloseFigure();
    COLORREF color;
    double width;
    CArray<double, double> dashes;
    GetFeaturePen(feature, color, width, dashes);
    return StrokePath(color, kOpaque, width, &dashes, path);
}
