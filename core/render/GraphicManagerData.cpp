/*
 * Turns stored 2D primitives into calls of the manager's geometric drawing methods.
 * DrawGraphicData picks a handler by the primitive's type tag, and the handler unpacks the fields,
 * takes the colour from PrimitiveColor and passes them on in world coordinates. A B-spline is
 * first flattened into points and drawn as a polyline. Images and embedded objects instead change
 * the transform of the shared graphics through PlaceOnCorners, so their handlers must put the
 * earlier transform back before they return. Results are TRUE or FALSE, and a missing primitive
 * gives FALSE.
 */
#include "GraphicManager.h"

#include "BSplineCurveEvaluator.h"
#include "Graphic2dCurve.h"
#include "Graphic2dDataList.h"
#include "Graphic2dHatch.h"
#include "Graphic2dImage.h"
#include "Graphic2dText.h"
#include "Graphics.h"
#include "OleClientItem.h"
#include "Tolerance.h"

#include <cmath>
#include <vector>

namespace {

// The B-spline's flattening tolerance in device pixels.
constexpr double kBSplineTolerancePixels = 10.0;
// Flattening a B-spline takes at most this many steps, however far the view is zoomed in.
constexpr double kMaxBSplineSteps = 1e6;
// The alpha of the frame that covers a selected image.
constexpr BYTE kSelectedImageAlpha = 80;

// The three device points an image's upper-left, upper-right and lower-left corners go to:
// the 4th, 3rd and 1st corners.
bool PlacementCorners(const TColgp_SequenceOfPnt2d& corners, gp_Pnt2d& upperLeft, gp_Pnt2d& upperRight,
    gp_Pnt2d& lowerLeft)
{
    // The sequence counts from 1. With fewer than four corners the output points stay untouched,
    // so callers must test the result before they use them.
    if (corners.Length() < 4)
        return false;
    upperLeft = corners.Value(4);
    upperRight = corners.Value(3);
    lowerLeft = corners.Value(1);
    return true;
}

// Copies the 1-based sequence into contiguous storage, because FillPolygon takes a plain array of
// points.
std::vector<gp_Pnt2d> CornerPoints(const TColgp_SequenceOfPnt2d& corners)
{
    std::vector<gp_Pnt2d> points;
    for (int i = 1; i <= corners.Length(); ++i)
        points.push_back(corners.Value(i));
    return points;
}

} // namespace

// Selection replaces the colour alone; handlers still take the alpha from the primitive, so a
// translucent primitive stays translucent when selected.
COLORREF GraphicManager::PrimitiveColor(const Graphic2dBase* data) const
{
    return data->m_selected ? m_selectionColor : data->m_color;
}

// The casts below are unchecked: GetType must agree with the real class of the object, and a new
// type needs its own case here or it returns FALSE undrawn.
int GraphicManager::DrawGraphicData(Graphic2dBase* data)
{
    if (data == nullptr)
        return FALSE;
    switch (data->GetType()) {
    case GraphicDataPointMarker:
        return DrawPointMarkerGraphicData(static_cast<Graphic2dPointMarker*>(data));
    case GraphicDataLine:
        return DrawLineGraphicData(static_cast<Graphic2dLine*>(data));
    case GraphicDataPolyline:
        return DrawPolylineGraphicData(static_cast<Graphic2dPolyline*>(data));
    case GraphicDataArc:
        return DrawArcGraphicData(static_cast<Graphic2dArc*>(data));
    case GraphicDataEllipse:
        return DrawEllipseGraphicData(static_cast<Graphic2dEllipse*>(data));
    case GraphicDataBSplineCurve:
        return DrawBSplineCurveGraphicData(static_cast<Graphic2dBSplineCurve*>(data));
    case GraphicDataText:
        return DrawTextGraphicData(static_cast<Graphic2dText*>(data));
    case GraphicDataArrow:
        return DrawArrowGraphicData(static_cast<Graphic2dArrow*>(data));
    case GraphicDataInfiniteLine:
        return DrawInfiniteLineGraphicData(static_cast<Graphic2dInfiniteLine*>(data));
    // The four hatch kinds share one handler, so the cast goes to their common base.
    case GraphicDataSolidHatch:
    case GraphicDataPatternHatch:
    case GraphicDataShapePatternHatch:
    case GraphicDataLinePatternHatch:
        return DrawHatchGraphicData(static_cast<Graphic2dHatchBase*>(data));
    case GraphicDataImage:
        return DrawImageGraphicData(static_cast<Graphic2dImage*>(data));
    case GraphicDataOleObject:
        return DrawOleObjectGraphicData(static_cast<Graphic2dOleObject*>(data));
    default:
        return FALSE;
    }
}

// TRUE means that each entry was drawn. An empty list and a null entry both count as failure.
int GraphicManager::DrawGraphicDataList(Graphic2dDataList* list)
{
    if (list == nullptr || list->GetSize() == 0)
        return FALSE;
    int result = TRUE;
    for (int i = 0; i < list->GetSize(); ++i) {
        Graphic2dBase* data = list->GetAt(i);
        // Draw runs before its result is combined with the earlier ones, so one failing entry does
        // not keep the later ones from being drawn.
        const int drawn = data ? data->Draw(this) : FALSE;
        result = result && drawn;
    }
    return result;
}

int GraphicManager::DrawPointMarkerGraphicData(Graphic2dPointMarker* data)
{
    if (data == nullptr)
        return FALSE;
    const COLORREF color = PrimitiveColor(data);
    const BYTE alpha = data->m_alpha;
    const gp_Pnt2d& p = data->m_point;
    switch (data->m_markerType) {
    case PointMarkerAsterisk:
        return DrawAsteriskMarker(color, alpha, p, data->m_size, data->m_angle);
    // Outline and filled kinds share a call; the comparison in the last argument becomes the fill
    // flag.
    case PointMarkerCircle:
    case PointMarkerFilledCircle:
        return DrawCircleMarker(color, alpha, p, data->m_size, data->m_angle,
            data->m_markerType == PointMarkerFilledCircle);
    // Both kinds are the same two crossed strokes; with the flag off, DrawXMarker turns them by a
    // further 45 degrees.
    case PointMarkerPlus:
    case PointMarkerDiagonalCross:
        return DrawXMarker(color, alpha, p, data->m_size, data->m_angle, data->m_markerType == PointMarkerPlus);
    case PointMarkerSquare:
    case PointMarkerFilledSquare:
        return DrawSquareMarker(color, alpha, p, data->m_size, data->m_angle,
            data->m_markerType == PointMarkerFilledSquare);
    case PointMarkerTriangle:
    case PointMarkerFilledTriangle:
        return DrawTriangleMarker(color, alpha, p, data->m_size, data->m_angle,
            data->m_markerType == PointMarkerFilledTriangle);
    // Any other marker type becomes a plain dot, which takes neither size nor angle.
    default:
        return DrawDotMarker(color, alpha, p);
    }
}

int GraphicManager::DrawLineGraphicData(Graphic2dLine* data)
{
    if (data == nullptr)
        return FALSE;
    return DrawLine(PrimitiveColor(data), data->m_alpha, data->m_width, data->m_pitches.Get(), data->m_startPoint,
        data->m_endPoint);
}

int GraphicManager::DrawPolylineGraphicData(Graphic2dPolyline* data)
{
    // The emptiness test comes first so that GetData is asked for an array that has at least one
    // point; DrawPolyline itself still refuses a single point.
    if (data == nullptr || data->m_points.IsEmpty())
        return FALSE;
    return DrawPolyline(PrimitiveColor(data), data->m_alpha, data->m_width, data->m_pitches.Get(), data->m_points.GetData(),
        static_cast<int>(data->m_points.GetSize()));
}

int GraphicManager::DrawArcGraphicData(Graphic2dArc* data)
{
    if (data == nullptr)
        return FALSE;
    // Angles are in degrees, and a nonzero m_direction makes the arc run clockwise from start to
    // end.
    return DrawEllipseArc(PrimitiveColor(data), data->m_alpha, data->m_width, data->m_pitches.Get(), data->m_center,
        data->m_majorRadius, data->m_minorRadius, data->m_rotationAngle, data->m_startAngle,
        data->m_endAngle, data->m_direction);
}

int GraphicManager::DrawEllipseGraphicData(Graphic2dEllipse* data)
{
    if (data == nullptr)
        return FALSE;
    return DrawEllipse(PrimitiveColor(data), data->m_alpha, data->m_width, data->m_pitches.Get(), data->m_center,
        data->m_majorRadius, data->m_minorRadius, data->m_rotationAngle);
}

int GraphicManager::DrawInfiniteLineGraphicData(Graphic2dInfiniteLine* data)
{
    if (data == nullptr)
        return FALSE;
    // A semi-infinite line starts at m_point and runs along m_direction; otherwise the line runs
    // both ways through the point.
    if (data->m_semiInfinite)
        return DrawSemiInfiniteLine(PrimitiveColor(data), data->m_alpha, data->m_width, data->m_pitches.Get(),
            data->m_point, data->m_direction);
    return DrawInfiniteLine(PrimitiveColor(data), data->m_alpha, data->m_width, data->m_pitches.Get(), data->m_point,
        data->m_direction);
}

// Samples the curve at equal parameter steps, chosen so that neighbouring points lie within the
// pixel tolerance, and always adds the exact end point.
int GraphicManager::DrawBSplineCurveGraphicData(Graphic2dBSplineCurve* data)
{
    if (data == nullptr || data->m_curve.IsNull())
        return FALSE;
    const Handle(Geom2d_BSplineCurve)& curve = data->m_curve;
    // The tolerance is needed in world units: at 2 pixels per unit, 10 pixels become 5 units. A
    // ratio of zero would divide by zero, so the pixel figure is used as it is.
    const double tolerance = m_ratioWorldToDevice == 0.0 ? kBSplineTolerancePixels
                                                         : kBSplineTolerancePixels / m_ratioWorldToDevice;
    double step = 0.0;
    // Resolution turns the world distance into a parameter step that moves the curve point by no
    // more than that distance.
    curve->Resolution(tolerance, step);
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    const double span = std::fabs(last - first);
    // A span of 1.0 with a step of 0.3 gives n = 3, hence parameters 0, 0.3, 0.6 and 0.9, and then
    // the end at 1.0. A step of zero leaves n at 0, so just the two ends are joined.
    double n = step > 0.0 && std::isfinite(step) ? std::floor(span / step) : 0.0;
    // Capping n also keeps the cast to int in range. The step has to grow with it, or the samples
    // would stop short: a span of 10 at step 1e-6 asks for 1e7 steps, and gets 1e6 steps of 1e-5.
    if (n > kMaxBSplineSteps) {
        n = kMaxBSplineSteps;
        step = span / n;
    }
    const int steps = static_cast<int>(n);
    const BSplineCurveEvaluator evaluator(curve);
    std::vector<gp_Pnt2d> points;
    // There are steps + 1 samples in the loop and one end point after it.
    points.reserve(static_cast<size_t>(steps) + 2);
    for (int i = 0; i <= steps; ++i)
        points.push_back(evaluator.Value(first + i * step));
    // When the step divides the span evenly this repeats the last sample, which DrawPolyline drops
    // because it falls on the same pixel.
    points.push_back(evaluator.Value(last));
    return DrawPolyline(PrimitiveColor(data), data->m_alpha, data->m_width, data->m_pitches.Get(), points.data(),
        static_cast<int>(points.size()));
}

int GraphicManager::DrawArrowGraphicData(Graphic2dArrow* data)
{
    if (data == nullptr)
        return FALSE;
    const COLORREF color = PrimitiveColor(data);
    const BYTE alpha = data->m_alpha;
    const double w = data->m_width;
    const gp_Pnt2d& p = data->m_point;
    const double s = data->m_size;
    const double a = data->m_angle;
    switch (data->m_arrowType) {
    // The last argument is the shape code of DrawArrowArrow: 1 fills, 2 leaves the back open, and
    // both 0 and 3 take its default branch, the closed outline.
    case ArrowClosedTriangle:
        return DrawArrowArrow(color, alpha, w, p, s, a, 0);
    case ArrowFilledTriangle:
        return DrawArrowArrow(color, alpha, w, p, s, a, 1);
    case ArrowOpen:
        return DrawArrowArrow(color, alpha, w, p, s, a, 2);
    case ArrowClosedTriangleUncut:
        return DrawArrowArrow(color, alpha, w, p, s, a, 3);
    case ArrowSquare:
    case ArrowFilledSquare:
        return DrawBoxArrow(color, alpha, w, p, s, a, data->m_arrowType == ArrowFilledSquare);
    // A circle looks the same at any angle, so none is passed. The cut and plain circles are drawn
    // alike, as outlines.
    case ArrowCircleCut:
    case ArrowCircle:
    case ArrowFilledCircle:
        return DrawDotArrow(color, alpha, w, p, s, data->m_arrowType == ArrowFilledCircle);
    case ArrowIntegral:
        return DrawIntegralArrow(color, alpha, w, p, s, a);
    case ArrowSlash:
        return DrawSlashArrow(color, alpha, w, p, s, a);
    default:
        return FALSE;
    }
}

// Makes drawing in the rectangle (0, 0, width, height) land on the parallelogram of the corners.
// On success the caller must set the transform back to previous; on failure neither previous nor
// the graphics has changed. The caller must already have checked m_graphics.
bool GraphicManager::PlaceOnCorners(const TColgp_SequenceOfPnt2d& corners, double width, double height,
    Gdiplus::Matrix& previous)
{
    gp_Pnt2d upperLeft, upperRight, lowerLeft;
    // Both sizes are divisors below; the negated comparisons reject NaN as well as zero and
    // negative sizes.
    if (!PlacementCorners(corners, upperLeft, upperRight, lowerLeft) || !(width > 0.0) || !(height > 0.0))
        return false;
    double x0, y0, x1, y1, x2, y2;
    WorldToDeviceExact(upperLeft, x0, y0);
    WorldToDeviceExact(upperRight, x1, y1);
    WorldToDeviceExact(lowerLeft, x2, y2);
    // The first pair is the device step per unit of width, the second per unit of height. For a
    // 200 by 50 source with corners at (100, 50), (300, 50) and (100, 150) the pairs are (1, 0)
    // and (0, 2), so (200, 50) lands on (300, 150).
    const QTransform placement((x1 - x0) / width, (y1 - y0) / width, (x2 - x0) / height, (y2 - y0) / height, x0, y0);
    m_graphics->GetTransform(&previous);
    // Qt applies the left factor first: source to device by the placement, then whatever transform
    // was already in force.
    const Gdiplus::Matrix world(placement * previous.GetQTransform());
    m_graphics->SetTransform(&world);
    return true;
}

int GraphicManager::DrawImageOnCorners(Gdiplus::Image* image, const TColgp_SequenceOfPnt2d& corners)
{
    if (m_graphics == nullptr || image == nullptr)
        return FALSE;
    // The placement goes through the graphics' transform in double precision, so images
    // zoomed far in stay exactly where they belong.
    const float w = static_cast<float>(image->GetWidth());
    const float h = static_cast<float>(image->GetHeight());
    Gdiplus::Matrix previous;
    if (!PlaceOnCorners(corners, w, h, previous))
        return FALSE;
    const Gdiplus::InterpolationMode interpolation = m_graphics->GetInterpolationMode();
    // Nearest neighbour keeps enlarged image pixels as sharp blocks. The mode belongs to the
    // shared graphics, so the old one is saved above and set back after drawing.
    m_graphics->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    // The target is given in the image's own pixels, in the order upper-left, upper-right,
    // lower-left; the transform does all the scaling and turning.
    const Gdiplus::PointF dest[3] = {Gdiplus::PointF(0.0f, 0.0f), Gdiplus::PointF(w, 0.0f), Gdiplus::PointF(0.0f, h)};
    const Gdiplus::Status status = m_graphics->DrawImage(image, dest, 3, 0.0f, 0.0f, w, h, Gdiplus::UnitPixel);
    m_graphics->SetInterpolationMode(interpolation);
    m_graphics->SetTransform(&previous);
    return status == Gdiplus::Ok ? TRUE : FALSE;
}

int GraphicManager::DrawImageGraphicData(Graphic2dImage* data)
{
    if (data == nullptr)
        return FALSE;
    const int result = DrawImageOnCorners(data->m_image, data->m_corners);
    // The tint goes over the finished image, in the primitive's own colour rather than the
    // selection colour. An alpha of 80 out of 255 covers about 31 percent, so the picture shows
    // through.
    if (result && data->m_selected) {
        const std::vector<gp_Pnt2d> frame = CornerPoints(data->m_corners);
        FillPolygon(data->m_color, kSelectedImageAlpha, frame.data(), static_cast<int>(frame.size()));
    }
    return result;
}

int GraphicManager::DrawOleObjectGraphicData(Graphic2dOleObject* data)
{
    if (data == nullptr || m_graphics == nullptr || data->m_clientItem == nullptr || data->m_corners.Length() < 4)
        return FALSE;
    // The opaque background must be painted before the item, or it would hide it. It also has to
    // come before PlaceOnCorners, since FillPolygon converts world points to device points itself.
    if (data->m_backgroundMode) {
        const std::vector<gp_Pnt2d> frame = CornerPoints(data->m_corners);
        FillPolygon(data->m_backgroundColor, 255, frame.data(), static_cast<int>(frame.size()));
    }
    // The item's picture fills the rectangle (0, 0, width, height), mapped straight onto the
    // object's parallelogram: no bitmap of the object's size on the screen is made.
    const double w = data->m_objectWidth;
    const double h = data->m_objectHeight;
    Gdiplus::Matrix previous;
    if (!PlaceOnCorners(data->m_corners, w, h, previous))
        return FALSE;
    data->m_clientItem->Draw(m_graphics, Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)));
    m_graphics->SetTransform(&previous);
    return TRUE;
}
