/*
 * Draws lines, polygons, ellipses, markers and arrow heads given in world units on the device.
 * Shapes are converted to device coordinates in double precision; those that PaintRange accepts
 * are handed to the graphics in float, while the larger ones are clipped or flattened first.
 * Strokes mostly end in StrokeDevicePoints or DrawAndRegister, and solid fills of polygons in
 * FillDevicePolygon. They share one pen and one solid brush, so SetPen or SetSolidBrush has to run
 * before the helpers that use them, and before m_penPixelWidth is read. While m_clipAddMode is
 * set, stroked paths and several fills also add their area to the redraw clip.
 */
#include "GraphicManager.h"

#include "GeometryTool.h"
#include "Graphics.h"
#include "PaintRange.h"
#include "Tolerance.h"

#include <gp_Trsf2d.hxx>

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Device pixels a polyline point must differ by from the previous one to be kept.
bool SamePixel(double x1, double y1, double x2, double y2)
{
    // Truncation goes towards zero: (10.2, 5.9) and (10.8, 5.1) are the same pixel, and so are
    // -0.5 and 0.5.
    return std::trunc(x1) == std::trunc(x2) && std::trunc(y1) == std::trunc(y2);
}

// Takes x and y in turn, with count in points rather than doubles. Precision is cut to float here,
// so this belongs after the range check.
std::vector<Gdiplus::PointF> ToPointsF(const double* xy, size_t count)
{
    std::vector<Gdiplus::PointF> points(count);
    for (size_t i = 0; i < count; ++i)
        points[i] = Gdiplus::PointF(static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1]));
    return points;
}

QPolygonF ToPolygon(const std::vector<double>& xy)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(xy.size() / 2));
    // The bound i + 1 keeps a stray last value without a partner from being read as a point.
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        polygon.append(QPointF(xy[i], xy[i + 1]));
    return polygon;
}

// Works on world points, where y grows upwards, so positive degrees turn counter-clockwise on the
// screen.
gp_Pnt2d Rotated(const gp_Pnt2d& p, const gp_Pnt2d& about, double degrees)
{
    gp_Trsf2d rotation;
    rotation.SetRotation(about, degrees * PI180);
    return p.Transformed(rotation);
}

} // namespace

// World y grows up and device y grows down, hence the subtraction from the height. With a world
// minimum of (10, 20), ratio 2 and height 600, the point (60, 70) goes to x = 100 and y = 500.
void GraphicManager::WorldToDeviceExact(const gp_Pnt2d& world, double& x, double& y) const
{
    x = (world.X() - m_worldMin.X()) * m_ratioWorldToDevice;
    y = m_deviceHeight - (world.Y() - m_worldMin.Y()) * m_ratioWorldToDevice;
}

// Expects a path built around the origin. The order matters: it is turned about its own centre
// first and moved to (cx, cy) afterwards. The angle is negated because a positive turn runs
// clockwise on a device whose y points down.
void GraphicManager::PlaceOnDevice(Gdiplus::GraphicsPath& path, double rotation, double cx, double cy)
{
    Gdiplus::Matrix placement;
    placement.Rotate(static_cast<float>(-rotation), Gdiplus::MatrixOrderAppend);
    placement.Translate(static_cast<float>(cx), static_cast<float>(cy), Gdiplus::MatrixOrderAppend);
    path.Transform(&placement);
}

// Strokes with the current pen, so SetPen must have succeeded and m_graphics must not be null. The
// pen width goes with the path because the redraw area has to cover the stroke, not just its
// centre line.
int GraphicManager::DrawAndRegister(const Gdiplus::GraphicsPath& path)
{
    const Gdiplus::Status status = m_graphics->DrawPath(m_pen.get(), &path);
    if (m_clipAddMode)
        AddRedrawClip(&path, m_penPixelWidth);
    return status == Gdiplus::Ok ? TRUE : FALSE;
}

// Strokes device points, given as x and y in turn, with the current pen. A shape within the
// painter's range goes out whole; a larger one is cut into runs near the device, each stroked
// separately. For a closed shape the first point must not be repeated at the end.
int GraphicManager::StrokeDevicePoints(const std::vector<double>& xy, bool closed)
{
    const size_t count = xy.size() / 2;
    if (m_graphics == nullptr || count < 2)
        return FALSE;
    QPolygonF polygon = ToPolygon(xy);
    const QRectF device(0.0, 0.0, m_deviceWidth, m_deviceHeight);
    // The stroke spreads beyond its points, so the range check and the clipping box both allow for
    // the pen width and two pixels more.
    const double reach = m_penPixelWidth + 2.0;
    if (Gdiplus::PaintRange::IsSafe(polygon.boundingRect().adjusted(-reach, -reach, reach, reach), device)) {
        const std::vector<Gdiplus::PointF> points = ToPointsF(xy.data(), count);
        // CloseFigure joins the last edge to the first instead of leaving two line ends, and the
        // redraw clip needs a path too; open strokes outside that mode skip building one.
        if (closed || m_clipAddMode) {
            Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
            path.AddLines(points.data(), static_cast<INT>(count));
            if (closed)
                path.CloseFigure();
            return DrawAndRegister(path);
        }
        const Gdiplus::Status status = count == 2 ? m_graphics->DrawLine(m_pen.get(), points[0], points[1])
                                                  : m_graphics->DrawLines(m_pen.get(), points.data(), static_cast<INT>(count));
        return status == Gdiplus::Ok ? TRUE : FALSE;
    }

    // Only the pieces near the device are stroked, in double precision up to here; each
    // starts at its own place in the dash pattern.
    if (closed)
        polygon.append(polygon.first());
    // For a closed shape the first point has just been appended, because the clipper works on an
    // open chain and would otherwise miss the closing edge.
    const QRectF box = device.adjusted(-reach, -reach, reach, reach);
    // Dash lengths are multiples of the pen width, so their sum times unit is the pattern's length
    // in pixels. A solid pen leaves the period at zero, and the offsets below are then skipped.
    double period = 0.0;
    std::vector<float> dashes(static_cast<size_t>(m_pen->GetDashPatternCount()));
    if (!dashes.empty() && m_pen->GetDashStyle() != Gdiplus::DashStyleSolid) {
        m_pen->GetDashPattern(dashes.data(), static_cast<INT>(dashes.size()));
        for (float d : dashes)
            period += d;
    }
    // A pen of zero width would make the division below fail, so its dashes are measured in single
    // pixels.
    const double unit = m_penPixelWidth > 0.0f ? m_penPixelWidth : 1.0;
    // If no run comes near the device, nothing needs drawing and the result stays TRUE.
    int result = TRUE;
    // Cutting must not shift the dashes. With dashes 4 and 2 on a 3 pixel pen the period is 6; a
    // run that begins 50 pixels along has 50 / 3 = 16.67, which leaves 4.67 after two periods, so
    // it starts inside the gap.
    for (const Gdiplus::PaintRange::Run& run : Gdiplus::PaintRange::ClipPolyline(polygon, box, period * unit)) {
        if (period > 0.0)
            m_pen->SetDashOffset(static_cast<float>(std::fmod(run.offset / unit, period)));
        std::vector<Gdiplus::PointF> points;
        points.reserve(run.points.size());
        for (const QPointF& p : run.points)
            points.emplace_back(static_cast<float>(p.x()), static_cast<float>(p.y()));
        Gdiplus::GraphicsPath path;
        path.AddLines(points.data(), static_cast<INT>(points.size()));
        result = DrawAndRegister(path);
    }
    // The pen outlives this call, so a left-over offset would shift the dashes of the next stroke
    // made with it.
    m_pen->SetDashOffset(0.0f);
    return result;
}

// Fills device points with the current solid brush. When bounds is given it receives the box of
// what remains after clipping, which may be empty; it is not written when the call returns FALSE
// at the start.
int GraphicManager::FillDevicePolygon(const std::vector<double>& xy, Gdiplus::RectF* bounds)
{
    if (m_graphics == nullptr || xy.size() < 4)
        return FALSE;
    QPolygonF polygon = ToPolygon(xy);
    const QRectF device(0.0, 0.0, m_deviceWidth, m_deviceHeight);
    // The two pixel margin keeps the edges made by the cut outside the visible area.
    if (!Gdiplus::PaintRange::IsSafe(polygon.boundingRect(), device))
        polygon = Gdiplus::PaintRange::ClipPolygon(polygon, device.adjusted(-2.0, -2.0, 2.0, 2.0));
    if (bounds) {
        const QRectF r = polygon.boundingRect();
        *bounds = Gdiplus::RectF(static_cast<float>(r.x()), static_cast<float>(r.y()), static_cast<float>(r.width()),
            static_cast<float>(r.height()));
    }
    // A polygon clipped away entirely is out of view, which counts as success.
    if (polygon.size() < 2)
        return TRUE;
    std::vector<Gdiplus::PointF> points;
    points.reserve(polygon.size());
    for (const QPointF& p : polygon)
        points.emplace_back(static_cast<float>(p.x()), static_cast<float>(p.y()));
    // In alternate mode, areas that the outline encloses an even number of times stay empty.
    return m_graphics->FillPolygon(m_solidBrush.get(), points.data(), static_cast<INT>(points.size()),
               Gdiplus::FillModeAlternate) == Gdiplus::Ok
        ? TRUE
        : FALSE;
}

// Turns an arc into device points, given as x and y in turn with both ends included. Angles are
// parametric degrees and may run either way. Spans are halved just where the arc is near the
// device and still visibly curved, so a huge ellipse costs few points. The current pen width sets
// the margin around the device.
std::vector<double> GraphicManager::FlattenEllipseArc(const gp_Pnt2d& center, double radiusX, double radiusY,
    double rotation, double fromAngle, double toAngle) const
{
    const double cosR = std::cos(rotation * PI180);
    const double sinR = std::sin(rotation * PI180);
    const QRectF box = QRectF(0.0, 0.0, m_deviceWidth, m_deviceHeight).adjusted(-m_penPixelWidth - 2.0, -m_penPixelWidth - 2.0, m_penPixelWidth + 2.0, m_penPixelWidth + 2.0);
    // The device point of the ellipse at a parametric angle, scaled out by k (the tangents'
    // crossing for k = 1 / cos of half a span).
    auto at = [&](double t, double k, double& x, double& y) {
        // The offset is worked out along the ellipse's own axes, turned by the rotation, and only
        // then converted to device coordinates.
        const double ex = radiusX * std::cos(t * PI180) * k;
        const double ey = radiusY * std::sin(t * PI180) * k;
        WorldToDeviceExact(gp_Pnt2d(center.X() + ex * cosR - ey * sinR, center.Y() + ex * sinR + ey * cosR), x, y);
    };
    // The larger radius in pixels gives an upper bound for the bulge of any span, whichever axis
    // it lies near.
    const double largest = std::max(radiusX, radiusY) * m_ratioWorldToDevice;
    std::vector<double> xy;
    double x = 0.0, y = 0.0;
    // Each span below adds its end point alone, so the start of the first span is put in here.
    at(fromAngle, 1.0, x, y);
    xy.push_back(x);
    xy.push_back(y);
    // Spans of at most a quarter turn, split while they pass near the device and bulge more
    // than the flatness from their chord.
    struct Span {
        double from, to;
        int depth;
    };
    std::vector<Span> stack;
    // A sweep of 200 degrees gives three spans of about 66.7. No span exceeds 90, so half of one
    // is at most 45 and the division by its cosine stays well away from zero.
    const int quarters = std::max(1, static_cast<int>(std::ceil(std::fabs(toAngle - fromAngle) / 90.0)));
    // The spans are pushed last to first, because the stack hands back the newest first and the
    // points must come out in drawing order.
    for (int i = quarters; i-- > 0;)
        stack.push_back({fromAngle + (toAngle - fromAngle) * i / quarters, fromAngle + (toAngle - fromAngle) * (i + 1) / quarters, 0});
    while (!stack.empty()) {
        const Span span = stack.back();
        stack.pop_back();
        const double half = (span.to - span.from) / 2.0;
        double x0, y0, x1, y1, xm, ym;
        at(span.from, 1.0, x0, y0);
        at(span.to, 1.0, x1, y1);
        // The arc lies inside the triangle of its two ends and the crossing of its end tangents.
        // For a quarter of a unit circle these are (1, 0), (0, 1) and (1, 1), the last with k = 1
        // / cos 45 = 1.414.
        at(span.from + half, 1.0 / std::cos(half * PI180), xm, ym);
        const QRectF hull = QRectF(QPointF(std::min({x0, x1, xm}), std::min({y0, y1, ym})),
            QPointF(std::max({x0, x1, xm}), std::max({y0, y1, ym})));
        // The bulge over the chord is the radius times 1 - cos(half): at 1000 pixels and half a
        // span of 1 degree, about 0.15 pixels.
        const bool flat = largest * (1.0 - std::cos(half * PI180)) <= Gdiplus::PaintRange::kFlatness;
        // A span ends as a chord when it is flat, when it has been halved 48 times, or when its
        // hull misses the device. In the last case the chord lies in the same hull, so it cannot
        // cross the view.
        if (flat || span.depth >= 48 || !hull.intersects(box)) {
            xy.push_back(x1);
            xy.push_back(y1);
            continue;
        }
        // The later half is pushed first so that the earlier half is handled next, which keeps the
        // points in order.
        stack.push_back({span.from + half, span.to, span.depth + 1});
        stack.push_back({span.from, span.from + half, span.depth + 1});
    }
    return xy;
}

// ---- Lines ----

int GraphicManager::DrawLine(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
    const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    // The negated comparison also turns away NaN distances, which a plain "less than" test would
    // let through.
    if (m_graphics == nullptr || !(start.Distance(end) > POINT_TOLERANCE))
        return FALSE;
    double x1, y1, x2, y2;
    WorldToDeviceExact(start, x1, y1);
    WorldToDeviceExact(end, x2, y2);
    // A line whose ends share a pixel is not drawn and gives FALSE, so callers that combine
    // results see very short strokes as failures.
    if (SamePixel(x1, y1, x2, y2))
        return FALSE;
    if (!SetPen(color, alpha, width, pitches))
        return FALSE;
    return StrokeDevicePoints({x1, y1, x2, y2}, false);
}

int GraphicManager::DrawRectangle(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
    const gp_Pnt2d& corner, const gp_Pnt2d& opposite)
{
    if (m_graphics == nullptr || !(corner.Distance(opposite) > POINT_TOLERANCE))
        return FALSE;
    if (!SetPen(color, alpha, width, pitches))
        return FALSE;
    double x1, y1, x2, y2;
    WorldToDeviceExact(corner, x1, y1);
    WorldToDeviceExact(opposite, x2, y2);
    // Sorting makes the outline start at the top left and run clockwise on the screen whichever
    // two opposite corners were given, so dashes begin at the same place. Top is the smaller y on
    // the device.
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    return StrokeDevicePoints({left, top, right, top, right, bottom, left, bottom}, true);
}

// Converts the points, leaves out those that are not finite or stay on the pixel of the last kept
// point, and strokes the rest. An outline counts as closed when its first and last kept points are
// equal, which is how callers ask for a closed shape.
int GraphicManager::DrawPolyline(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
    const gp_Pnt2d* points, int count)
{
    if (m_graphics == nullptr || points == nullptr || count < 2)
        return FALSE;
    std::vector<double> kept;
    kept.reserve(2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        double x, y;
        WorldToDeviceExact(points[i], x, y);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        // The comparison is with the last kept point, not the last input point, so slow progress
        // is not lost: for x = 10.2, 10.6 and 11.1 the second is dropped and the third kept.
        if (!kept.empty() && SamePixel(x, y, kept[kept.size() - 2], kept.back()))
            continue;
        kept.push_back(x);
        kept.push_back(y);
    }
    if (kept.size() < 4)
        return FALSE;
    // Exact equality works here because equal world points convert to equal device values.
    const bool closed = kept[0] == kept[kept.size() - 2] && kept[1] == kept.back();
    if (!SetPen(color, alpha, width, pitches))
        return FALSE;
    if (closed) {
        // StrokeDevicePoints closes the figure itself, so the repeated point has to go, or an edge
        // of no length would remain at the join.
        kept.resize(kept.size() - 2);
        if (kept.size() < 4)
            return FALSE;
    }
    return StrokeDevicePoints(kept, closed);
}

// ---- Fills ----

int GraphicManager::FillPolygon(COLORREF color, BYTE alpha, const gp_Pnt2d* points, int count)
{
    if (m_graphics == nullptr || points == nullptr || count < 2)
        return FALSE;
    // The brush is shared, so it is set right before the fill that uses it.
    SetSolidBrush(color, alpha);
    std::vector<double> xy(2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        WorldToDeviceExact(points[i], xy[2 * i], xy[2 * i + 1]);
    // The redraw clip gets the box after clipping to the device, so a polygon reaching far outside
    // does not register a huge area.
    Gdiplus::RectF bounds;
    const int result = FillDevicePolygon(xy, &bounds);
    if (m_clipAddMode)
        AddRedrawClip(bounds);
    return result;
}

// The corner is the lower left one in world units, with width and height running right and up.
int GraphicManager::FillRectangle(COLORREF color, BYTE alpha, const gp_Pnt2d& corner, double width, double height)
{
    if (m_graphics == nullptr)
        return FALSE;
    SetSolidBrush(color, alpha);
    double x, y;
    // Device rectangles start at the top, so the upper edge is converted. With world minimum (0,
    // 0), ratio 2 and height 100, a 10 by 5 rectangle at (0, 0) starts at y = 90 and ends at 100.
    WorldToDeviceExact(gp_Pnt2d(corner.X(), corner.Y() + height), x, y);
    const double w = width * m_ratioWorldToDevice;
    const double h = height * m_ratioWorldToDevice;
    return FillDevicePolygon({x, y, x + w, y, x + w, y + h, x, y + h}, nullptr);
}

// The colours run from start to end, and the rectangle is given separately by its lower left
// corner and size. The gradient brush belongs to this call, so the shared solid brush keeps its
// colour.
int GraphicManager::FillRectangle(COLORREF color, BYTE alpha, const gp_Pnt2d& start, COLORREF color2, BYTE alpha2,
    const gp_Pnt2d& end, const gp_Pnt2d& corner, double width, double height)
{
    if (m_graphics == nullptr)
        return FALSE;
    Gdiplus::PointF p1, p2;
    ConvertPointWorldToDevice(start, p1);
    ConvertPointWorldToDevice(end, p2);
    std::unique_ptr<Gdiplus::LinearGradientBrush> brush(CreateLinearGradientBrush(color, alpha, p1, color2, alpha2, p2));
    // A brush object can exist and still have failed to initialise, so its status is checked as
    // well as the pointer.
    if (!brush || brush->GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    Gdiplus::PointF topLeft;
    ConvertPointWorldToDevice(gp_Pnt2d(corner.X(), corner.Y() + height), topLeft);
    const Gdiplus::RectF rect(topLeft.X, topLeft.Y, ConvertLengthWorldToDevice(width), ConvertLengthWorldToDevice(height));
    return m_graphics->FillRectangle(brush.get(), rect) == Gdiplus::Ok ? TRUE : FALSE;
}

// ---- Ellipses and arcs ----

int GraphicManager::DrawEllipse(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
    const gp_Pnt2d& center, double radiusX, double radiusY, double rotation)
{
    if (m_graphics == nullptr || !(radiusX >= POINT_TOLERANCE) || !(radiusY >= POINT_TOLERANCE))
        return FALSE;
    const double rx = radiusX * m_ratioWorldToDevice;
    const double ry = radiusY * m_ratioWorldToDevice;
    // With either radius under one pixel the ellipse is shown as a dot, so it does not vanish when
    // zoomed out: a radius of 0.4 at ratio 2 is 0.8 pixels and truncates to 0. Width and dashes
    // play no part then.
    if (std::trunc(rx) == 0.0 || std::trunc(ry) == 0.0)
        return DrawDotMarker(color, alpha, center);
    if (!SetPen(color, alpha, width, pitches))
        return FALSE;
    const double rot = GeometryTool::CorrectAngle(rotation);
    double cx, cy;
    WorldToDeviceExact(center, cx, cy);
    // A square around the larger radius holds the ellipse at any rotation. SetPen must come before
    // this, since the pen width is part of the reach.
    const double reach = std::max(rx, ry) + m_penPixelWidth + 2.0;
    if (!Gdiplus::PaintRange::IsSafe(QRectF(cx - reach, cy - reach, 2 * reach, 2 * reach),
            QRectF(0.0, 0.0, m_deviceWidth, m_deviceHeight))) {
        // The points at 0 and 360 degrees coincide, and closing is left to StrokeDevicePoints, so
        // the last x and y are removed.
        std::vector<double> xy = FlattenEllipseArc(center, radiusX, radiusY, rot, 0.0, 360.0);
        xy.resize(xy.size() - 2);
        return StrokeDevicePoints(xy, true);
    }
    // The box is centred on the origin because PlaceOnDevice turns the path about that point
    // before moving it.
    const Gdiplus::RectF box(static_cast<float>(-rx), static_cast<float>(-ry), static_cast<float>(2 * rx),
        static_cast<float>(2 * ry));
    // Without rotation or a redraw clip no path is needed and the ellipse is drawn directly at its
    // place.
    if (rot == 0.0 && !m_clipAddMode) {
        const Gdiplus::RectF placed(static_cast<float>(cx - rx), static_cast<float>(cy - ry), box.Width, box.Height);
        return m_graphics->DrawEllipse(m_pen.get(), placed) == Gdiplus::Ok ? TRUE : FALSE;
    }
    Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
    path.AddEllipse(box);
    PlaceOnDevice(path, rot, cx, cy);
    return DrawAndRegister(path);
}

// Unlike the outline, an ellipse under one pixel is still filled as such, with no change to a dot.
int GraphicManager::FillEllipse(COLORREF color, BYTE alpha, const gp_Pnt2d& center, double radiusX, double radiusY,
    double rotation)
{
    if (m_graphics == nullptr || !(radiusX >= POINT_TOLERANCE) || !(radiusY >= POINT_TOLERANCE))
        return FALSE;
    SetSolidBrush(color, alpha);
    const double rx = radiusX * m_ratioWorldToDevice;
    const double ry = radiusY * m_ratioWorldToDevice;
    const double rot = GeometryTool::CorrectAngle(rotation);
    double cx, cy;
    WorldToDeviceExact(center, cx, cy);
    const double reach = std::max(rx, ry) + 2.0;
    Gdiplus::RectF bounds;
    int result = FALSE;
    if (!Gdiplus::PaintRange::IsSafe(QRectF(cx - reach, cy - reach, 2 * reach, 2 * reach),
            QRectF(0.0, 0.0, m_deviceWidth, m_deviceHeight))) {
        std::vector<double> xy = FlattenEllipseArc(center, radiusX, radiusY, rot, 0.0, 360.0);
        // The repeated end point can stay in a fill: it adds an edge of no length and no area.
        result = FillDevicePolygon(xy, &bounds);
    } else {
        const Gdiplus::RectF box(static_cast<float>(-rx), static_cast<float>(-ry), static_cast<float>(2 * rx),
            static_cast<float>(2 * ry));
        Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
        path.AddEllipse(box);
        PlaceOnDevice(path, rot, cx, cy);
        // Taken after placing, so the box is that of the turned ellipse in device coordinates.
        path.GetBounds(&bounds);
        if (rot == 0.0 && !m_clipAddMode) {
            const Gdiplus::RectF placed(static_cast<float>(cx - rx), static_cast<float>(cy - ry), box.Width, box.Height);
            result = m_graphics->FillEllipse(m_solidBrush.get(), placed) == Gdiplus::Ok ? TRUE : FALSE;
        } else {
            result = m_graphics->FillPath(m_solidBrush.get(), &path) == Gdiplus::Ok ? TRUE : FALSE;
        }
    }
    if (m_clipAddMode) {
        // One more pixel on each side takes in the pixels that the edge covers only partly.
        bounds.Inflate(1.0f, 1.0f);
        AddRedrawClip(bounds);
    }
    return result;
}

// Angles are in degrees, measured counter-clockwise from the ellipse's own axis; clockwise chooses
// which way the arc goes from start to end. An arc with either radius under one pixel gives FALSE,
// with no dot in its place.
int GraphicManager::DrawEllipseArc(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
    const gp_Pnt2d& center, double radiusX, double radiusY, double rotation,
    double startAngle, double endAngle, int clockwise)
{
    if (m_graphics == nullptr || !(radiusX >= POINT_TOLERANCE) || !(radiusY >= POINT_TOLERANCE))
        return FALSE;
    const double rx = radiusX * m_ratioWorldToDevice;
    const double ry = radiusY * m_ratioWorldToDevice;
    if (std::trunc(rx) == 0.0 || std::trunc(ry) == 0.0)
        return FALSE;
    double end = endAngle;
    // The end is moved by a turn when it lies on the wrong side of the start. Counter-clockwise
    // from 350 to 10 becomes 350 to 370, a sweep of 20; clockwise from 10 to 350 becomes 10 to
    // -10, a sweep of -20. Angles that differ by no more than the tolerance are left alone, so
    // rounding does not turn a tiny arc into a full ellipse.
    if (!clockwise) {
        if (end < startAngle && (startAngle - end) * PI180 > ANGLE_TOLERANCE)
            end += 360.0;
    } else if (end > startAngle && (end - startAngle) * PI180 > ANGLE_TOLERANCE) {
        end -= 360.0;
    }
    const double sweep = end - startAngle;
    if (sweep == 0.0 || !std::isfinite(sweep))
        return FALSE;
    if (!SetPen(color, alpha, width, pitches))
        return FALSE;
    const double rot = GeometryTool::CorrectAngle(rotation);
    double cx, cy;
    WorldToDeviceExact(center, cx, cy);
    const double reach = std::max(rx, ry) + m_penPixelWidth + 2.0;
    if (!Gdiplus::PaintRange::IsSafe(QRectF(cx - reach, cy - reach, 2 * reach, 2 * reach),
            QRectF(0.0, 0.0, m_deviceWidth, m_deviceHeight))) {
        // Flattening wants parametric angles, whereas the given ones are directions from the
        // centre. The two differ when the radii do: with radii 2 and 1, the direction of 45
        // degrees is the parametric angle 63.4. The sweep is limited to one turn so that the
        // outline is not traced repeatedly.
        const double from = Gdiplus::GraphicsPath::PolarToParametric(radiusX, radiusY, startAngle);
        const double to = Gdiplus::GraphicsPath::PolarToParametric(radiusX, radiusY,
            startAngle + std::clamp(sweep, -360.0, 360.0));
        return StrokeDevicePoints(FlattenEllipseArc(center, radiusX, radiusY, rot, from, to), false);
    }
    const Gdiplus::RectF box(static_cast<float>(-rx), static_cast<float>(-ry), static_cast<float>(2 * rx),
        static_cast<float>(2 * ry));
    if (rot == 0.0 && !m_clipAddMode) {
        const Gdiplus::RectF placed(static_cast<float>(cx - rx), static_cast<float>(cy - ry), box.Width, box.Height);
        // The drawing calls count angles clockwise on the screen, the world counts them
        // counter-clockwise, so both start and sweep change sign.
        return m_graphics->DrawArc(m_pen.get(), placed, static_cast<float>(-startAngle), static_cast<float>(-sweep)) ==
                Gdiplus::Ok
            ? TRUE
            : FALSE;
    }
    Gdiplus::GraphicsPath path;
    path.AddArc(box, static_cast<float>(-startAngle), static_cast<float>(-sweep));
    PlaceOnDevice(path, rot, cx, cy);
    return DrawAndRegister(path);
}

int GraphicManager::DrawCircle(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
    const gp_Pnt2d& center, double radius)
{
    return DrawEllipse(color, alpha, width, pitches, center, radius, radius, 0.0);
}

int GraphicManager::FillCircle(COLORREF color, BYTE alpha, const gp_Pnt2d& center, double radius)
{
    return FillEllipse(color, alpha, center, radius, radius, 0.0);
}

int GraphicManager::DrawArc(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
    const gp_Pnt2d& center, double radius, double startAngle, double endAngle, int clockwise)
{
    return DrawEllipseArc(color, alpha, width, pitches, center, radius, radius, 0.0, startAngle, endAngle, clockwise);
}

// ---- Infinite lines ----

int GraphicManager::DrawInfiniteLine(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
    const gp_Pnt2d& point, const gp_Dir2d& direction)
{
    // The line is cut at the left and right edges of the world window, and y may then lie far
    // above or below it: at slope 100, x from -10 to 10 around the origin gives y from -1000 to
    // 1000. StrokeDevicePoints deals with such lengths.
    if (std::fabs(direction.X()) > POINT_TOLERANCE) {
        const double slope = direction.Y() / direction.X();
        const gp_Pnt2d left(m_worldMin.X(), point.Y() + (m_worldMin.X() - point.X()) * slope);
        const gp_Pnt2d right(m_worldMax.X(), point.Y() + (m_worldMax.X() - point.X()) * slope);
        return DrawLine(color, alpha, width, pitches, left, right);
    }
    // For a nearly vertical direction the slope would be huge or undefined, so the line runs from
    // the bottom to the top of the window at the point's x.
    return DrawLine(color, alpha, width, pitches, gp_Pnt2d(point.X(), m_worldMin.Y()), gp_Pnt2d(point.X(), m_worldMax.Y()));
}

int GraphicManager::DrawSemiInfiniteLine(COLORREF color, BYTE alpha, double width,
    const CArray<double, double>* pitches, const gp_Pnt2d& point,
    const gp_Dir2d& direction)
{
    // The first corner is repeated at the end so that the window's fourth edge is part of the
    // polyline.
    TColgp_SequenceOfPnt2d box;
    box.Append(gp_Pnt2d(m_worldMin.X(), m_worldMin.Y()));
    box.Append(gp_Pnt2d(m_worldMax.X(), m_worldMin.Y()));
    box.Append(gp_Pnt2d(m_worldMax.X(), m_worldMax.Y()));
    box.Append(gp_Pnt2d(m_worldMin.X(), m_worldMax.Y()));
    box.Append(gp_Pnt2d(m_worldMin.X(), m_worldMin.Y()));
    TColgp_SequenceOfPnt2d found;
    GeometryTool::GetIntersectionPointPolylineSemiInfiniteLine(box, point, direction, found);
    // A crossing at a corner is found on both of its edges: one crossing.
    std::vector<gp_Pnt2d> crossings;
    for (int i = 1; i <= found.Length(); ++i) {
        const gp_Pnt2d& p = found.Value(i);
        if (std::none_of(crossings.begin(), crossings.end(),
                [&](const gp_Pnt2d& q) { return q.Distance(p) <= POINT_TOLERANCE; }))
            crossings.push_back(p);
    }
    // No crossing means that the ray misses the window, and nothing is drawn.
    if (crossings.empty())
        return FALSE;
    auto byDistance = [&](const gp_Pnt2d& a, const gp_Pnt2d& b) { return point.Distance(a) < point.Distance(b); };
    // From inside, the ray leaves at the farthest crossing. A start point on the edge may be
    // reported as a crossing itself, and taking the farthest passes over it.
    const gp_Pnt2d farthest = *std::max_element(crossings.begin(), crossings.end(), byDistance);
    const bool inside = point.X() >= m_worldMin.X() && point.X() <= m_worldMax.X() && point.Y() >= m_worldMin.Y() &&
        point.Y() <= m_worldMax.Y();
    if (inside)
        return DrawLine(color, alpha, width, pitches, point, farthest);
    // From outside, the ray must enter and leave. With a window from 0 to 10, a ray from (-5, 5)
    // to the right is drawn from (0, 5) to (10, 5); a single crossing merely touches a corner.
    if (crossings.size() < 2)
        return FALSE;
    const gp_Pnt2d nearest = *std::min_element(crossings.begin(), crossings.end(), byDistance);
    return DrawLine(color, alpha, width, pitches, nearest, farthest);
}

// ---- Markers ----

int GraphicManager::DrawDotMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point)
{
    if (m_graphics == nullptr)
        return FALSE;
    Gdiplus::PointF device;
    ConvertPointWorldToDevice(point, device);
    // A dot far outside the device is simply not seen.
    constexpr float kFar = 1e9f;
    // The test is written so that NaN fails it too, and returns before such values reach
    // truncation and the pen.
    if (!(std::fabs(device.X) < kFar) || !(std::fabs(device.Y) < kFar))
        return TRUE;
    if (!SetPen(color, alpha, 0.0, nullptr))
        return FALSE;
    // The dot is a tiny diamond around a whole pixel: device point (20.7, 30.2) gives (20, 29),
    // (21, 30), (20, 31), (19, 30) and back to the start. Its size is therefore the same at any
    // zoom.
    const double x = std::trunc(device.X);
    const double y = std::trunc(device.Y);
    return StrokeDevicePoints({x, y - 1, x + 1, y, x, y + 1, x - 1, y, x, y - 1}, m_clipAddMode != 0);
}

// The diameter is in device pixels, so this dot keeps its size at any zoom; only its centre is in
// world units.
int GraphicManager::DrawDotMarker(COLORREF color, BYTE alpha, int diameter, const gp_Pnt2d& point, int fill)
{
    if (m_graphics == nullptr || diameter <= 0)
        return FALSE;
    Gdiplus::PointF device;
    ConvertPointWorldToDevice(point, device);
    // The transform and page settings are reset so that one unit is one pixel. Save and Restore
    // must enclose all of it, or later drawing would lose its transform.
    const Gdiplus::GraphicsState state = m_graphics->Save();
    m_graphics->ResetTransform();
    m_graphics->SetPageUnit(Gdiplus::UnitPixel);
    m_graphics->SetPageScale(1.0f);
    const float d = static_cast<float>(diameter);
    // The box is centred on the point: a diameter of 6 at (50, 50) gives a box from 47 to 53.
    const Gdiplus::RectF rect(device.X - d / 2, device.Y - d / 2, d, d);
    Gdiplus::Status status;
    if (fill) {
        SetSolidBrush(color, alpha);
        status = m_graphics->FillEllipse(m_solidBrush.get(), rect);
    } else {
        SetPen(color, alpha, 0.0, nullptr);
        status = m_graphics->DrawEllipse(m_pen.get(), rect);
    }
    m_graphics->Restore(state);
    return status == Gdiplus::Ok ? TRUE : FALSE;
}

// Draws a thin line of length size with the point at its middle. The angle counts from the
// vertical: 0 gives an upright stroke and 90 a level one. The size is in world units, so the
// marker grows with the zoom.
int GraphicManager::DrawMarkerStroke(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle)
{
    const double a = angle * PI180;
    const gp_Vec2d half(-std::sin(a) * size / 2, std::cos(a) * size / 2);
    return DrawLine(color, alpha, 0.0, nullptr, point.Translated(-half), point.Translated(half));
}

int GraphicManager::DrawAsteriskMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle)
{
    // Each stroke passes through the centre, so three of them at 60 degree steps make six arms.
    // The call stands before the && so that a failed stroke does not suppress the next.
    int result = DrawMarkerStroke(color, alpha, point, size, angle);
    result = DrawMarkerStroke(color, alpha, point, size, angle + 60.0) && result;
    result = DrawMarkerStroke(color, alpha, point, size, angle + 120.0) && result;
    return result;
}

int GraphicManager::DrawXMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle, int plus)
{
    // Strokes at 0 and 90 degrees make a plus, and at 45 and 135 a diagonal cross, each turned
    // further by the marker's angle.
    const double first = plus ? angle : angle + 45.0;
    int result = DrawMarkerStroke(color, alpha, point, size, first);
    result = DrawMarkerStroke(color, alpha, point, size, first + 90.0) && result;
    return result;
}

// An outline closes only if the caller repeats the first point at the end. The width has no effect
// on a fill.
int GraphicManager::DrawPolygonShape(COLORREF color, BYTE alpha, double width, const gp_Pnt2d* points, int count,
    int fill)
{
    return fill ? FillPolygon(color, alpha, points, count) : DrawPolyline(color, alpha, width, nullptr, points, count);
}

int GraphicManager::DrawSquareMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle,
    int fill)
{
    const double h = size / 2;
    // The fifth corner repeats the first so that the outline closes. Both go through the same
    // rotation and stay exactly equal, as DrawPolyline's test for closing needs.
    gp_Pnt2d corners[5] = {gp_Pnt2d(point.X() + h, point.Y() + h), gp_Pnt2d(point.X() + h, point.Y() - h),
        gp_Pnt2d(point.X() - h, point.Y() - h), gp_Pnt2d(point.X() - h, point.Y() + h),
        gp_Pnt2d(point.X() + h, point.Y() + h)};
    for (gp_Pnt2d& c : corners)
        c = Rotated(c, point, angle);
    return DrawPolygonShape(color, alpha, 0.0, corners, 5, fill);
}

int GraphicManager::DrawTriangleMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle,
    int fill)
{
    // Makes the triangle equilateral with height size and its centre of gravity on the point. For
    // size 3 the apex is 2 above and the base 1 below, half the base is 1.73, and each side is
    // 3.46.
    const double halfBase = size / std::sqrt(3.0);
    gp_Pnt2d corners[4] = {gp_Pnt2d(point.X(), point.Y() + 2 * size / 3),
        gp_Pnt2d(point.X() - halfBase, point.Y() - size / 3), gp_Pnt2d(point.X() + halfBase, point.Y() - size / 3),
        gp_Pnt2d(point.X(), point.Y() + 2 * size / 3)};
    for (gp_Pnt2d& c : corners)
        c = Rotated(c, point, angle);
    return DrawPolygonShape(color, alpha, 0.0, corners, 4, fill);
}

// The size is the diameter, and the angle is left unnamed because turning a circle changes
// nothing.
int GraphicManager::DrawCircleMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double,
    int fill)
{
    if (fill)
        return FillEllipse(color, alpha, point, size / 2, size / 2, 0.0);
    return DrawEllipse(color, alpha, 0.0, nullptr, point, size / 2, size / 2, 0.0);
}

// ---- Arrow heads ----

int GraphicManager::DrawArrowArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& tip, double size,
    double angle, int kind)
{
    if (!(size >= POINT_TOLERANCE))
        return FALSE;
    // At angle 0 the head points right, three times as long as it is wide: with size 2 and the tip
    // at (10, 0), the back corners are (4, -1) and (4, 1). The tip sits between them in the array
    // so that the first three points alone form the open head.
    gp_Pnt2d corners[4] = {gp_Pnt2d(tip.X() - 3 * size, tip.Y() - size / 2), tip,
        gp_Pnt2d(tip.X() - 3 * size, tip.Y() + size / 2), gp_Pnt2d(tip.X() - 3 * size, tip.Y() - size / 2)};
    if (std::fabs(angle * PI180) > ANGLE_TOLERANCE)
        for (gp_Pnt2d& c : corners)
            c = Rotated(c, tip, angle);
    switch (kind) {
    case 1:
        return FillPolygon(color, alpha, corners, 4);
    case 2:
        // Three points leave out the closing edge at the back; the other outlines pass all four.
        return DrawPolyline(color, alpha, width, nullptr, corners, 3);
    default:
        return DrawPolyline(color, alpha, width, nullptr, corners, 4);
    }
}

int GraphicManager::DrawBoxArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& center, double size,
    double angle, int fill)
{
    if (!(size >= POINT_TOLERANCE))
        return FALSE;
    // The box is centred on the point, not placed behind it like the triangular heads, and size is
    // its side.
    const double h = size / 2;
    gp_Pnt2d corners[5] = {gp_Pnt2d(center.X() + h, center.Y() + h), gp_Pnt2d(center.X() + h, center.Y() - h),
        gp_Pnt2d(center.X() - h, center.Y() - h), gp_Pnt2d(center.X() - h, center.Y() + h),
        gp_Pnt2d(center.X() + h, center.Y() + h)};
    for (gp_Pnt2d& c : corners)
        c = Rotated(c, center, angle);
    return DrawPolygonShape(color, alpha, width, corners, 5, fill);
}

int GraphicManager::DrawSlashArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size,
    double angle)
{
    if (!(size >= POINT_TOLERANCE))
        return FALSE;
    // The two directions are 180 degrees apart, so the stroke passes through the point and is 2 *
    // size long, inclined 45 degrees to the arrow's angle.
    const double a1 = (angle + 45.0) * PI180;
    const double a2 = (angle + 225.0) * PI180;
    return DrawLine(color, alpha, width, nullptr, gp_Pnt2d(point.X() + size * std::cos(a1), point.Y() + size * std::sin(a1)),
        gp_Pnt2d(point.X() + size * std::cos(a2), point.Y() + size * std::sin(a2)));
}

int GraphicManager::DrawDotArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& center, double size,
    int fill)
{
    if (!(size >= POINT_TOLERANCE))
        return FALSE;
    // The circle is centred on the point with size as its diameter; the line width matters for the
    // outline alone.
    if (fill)
        return FillEllipse(color, alpha, center, size / 2, size / 2, 0.0);
    return DrawEllipse(color, alpha, width, nullptr, center, size / 2, size / 2, 0.0);
}

int GraphicManager::DrawIntegralArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size,
    double angle)
{
    if (!(size >= POINT_TOLERANCE))
        return FALSE;
    // Two quarter circles meet at the point in an S. At angle 0 their centres lie r to the right
    // and left, and the curve runs from (-r, -r) through the point to (r, r). With r = size /
    // sqrt(2), each end is size away from the point, just where the ends of DrawSlashArrow are.
    const double r = size / std::sqrt(2.0);
    const gp_Vec2d u(std::cos(angle * PI180) * r, std::sin(angle * PI180) * r);
    int result = DrawArc(color, alpha, width, nullptr, point.Translated(u), r, angle + 90.0, angle + 180.0, FALSE);
    result = DrawArc(color, alpha, width, nullptr, point.Translated(-u), r, angle + 270.0, angle + 360.0, FALSE) && result;
    return result;
}
