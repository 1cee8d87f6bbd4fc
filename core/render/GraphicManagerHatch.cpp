/*
 * Turns regions, stored as lists of edges, into device-space paths and draws them as outlines and
 * hatches. AddPath converts one edge, CreatePath chains a region's edges, and CreateRegion makes
 * the fillable area from the result. DrawHatchGraphicData subtracts the inner regions from the
 * outer one, fills what is left by hatch type, then draws outlines and the selection cover on top.
 * The line and shape patterns are lattices: both work out which members reach the visible world
 * box, refuse too many before drawing anything, and draw the rest clipped to the region.
 */
#include "GraphicManager.h"

#include "GeometryTool.h"
#include "Graphic2dCurve.h"
#include "Graphic2dHatch.h"
#include "Graphic2dRegion.h"
#include "Graphics.h"
#include "HatchBrush.h"
#include "RenderLimits.h"
#include "Tolerance.h"
#include "TransformGraphicData.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A B-spline edge is flattened to this tolerance in device pixels, in at most so many steps.
constexpr double kEdgeTolerancePixels = 20.0;
constexpr double kMaxEdgeSteps = 1e6;
// Edge ends this close (pixels) are one point: the next edge continues without a join.
constexpr double kJoinTolerancePixels = 1e-3;
// A solid fill whose boundary has a straight segment shorter than this (pixels) is outlined.
constexpr double kThinSegmentPixels = 2.0;
// The alpha of the cover of a selected hatch.
constexpr BYTE kSelectedHatchAlpha = 80;

// The arc between the two world angles (degrees) of the ellipse of device radii about the
// origin, y downward, through the polar-angle rule of the drawing paths.
QPainterPath DeviceArc(double rx, double ry, double startAngle, double sweep)
{
    // Both ends go through PolarToParametric because on an ellipse with unequal radii the polar
    // angle of a point differs from the parameter that Qt's arc calls work with. Angles are
    // negated on the way in since y points down here, and negated again below because Qt counts
    // them counter-clockwise.
    const double t0 = Gdiplus::GraphicsPath::PolarToParametric(rx, ry, -startAngle);
    const double t1 = Gdiplus::GraphicsPath::PolarToParametric(rx, ry, -startAngle - sweep);
    const QRectF box(-rx, -ry, 2 * rx, 2 * ry);
    QPainterPath arc;
    arc.arcMoveTo(box, -t0);
    arc.arcTo(box, -t0, -(t1 - t0));
    return arc;
}

// Turned by minus the rotation and moved to the device point, in double precision.
QTransform DevicePlacement(double rotation, double cx, double cy)
{
    // QTransform applies the last operation first: a point is rotated about the origin and then
    // translated. Swapping the two calls would swing the centre itself around the device origin.
    QTransform placement;
    placement.translate(cx, cy);
    placement.rotate(-rotation);
    return placement;
}

// Whether a straight segment of the device path is shorter than the thin-segment length.
bool HasThinStraightSegment(const QPainterPath& path)
{
    // Element 0 has no predecessor, so the scan starts at 1. After a curve the previous element is
    // the curve's last data element, which holds its end point, so the distance is right there
    // too.
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.type != QPainterPath::LineToElement)
            continue;
        const QPainterPath::Element& previous = path.elementAt(i - 1);
        if (std::hypot(e.x - previous.x, e.y - previous.y) < kThinSegmentPixels)
            return true;
    }
    return false;
}

// The least and greatest whole k with from ≤ base + k·step ≤ to, as doubles.
void LatticeRange(double base, double step, double from, double to, double& first, double& last)
{
    // The step must be positive. With base 1, step 2 and the range 0 to 6, first is ceil(-0.5) = 0
    // and last is floor(2.5) = 2, giving 1, 3 and 5. When no lattice value falls in the range,
    // first comes out greater than last.
    first = std::ceil((from - base) / step);
    last = std::floor((to - base) / step);
}

} // namespace

// ---- Paths and regions ----

Gdiplus::HatchStyle GraphicManager::ConvertToGdiPlusHatchStyle(HatchPatternType type)
{
    // The number is carried over unchanged, so the enumerators of HatchPatternType have to keep
    // the same values as those of Gdiplus::HatchStyle.
    return static_cast<Gdiplus::HatchStyle>(type);
}

// The caller owns the returned brush and has to check its status. One alpha serves both colours,
// so the gaps of the pattern are as transparent as its lines.
Gdiplus::HatchBrush* GraphicManager::CreateHatchBrush(Gdiplus::HatchStyle style, COLORREF background,
    COLORREF foreground, BYTE alpha) const
{
    const Gdiplus::Color fore(alpha, GetRValue(foreground), GetGValue(foreground), GetBValue(foreground));
    return new Gdiplus::HatchBrush(style, fore, MakeColor(background, alpha));
}

// Appends one edge to the path, continuing from where the previous edge ended, so edges must be
// added in boundary order. The edge is built in a separate piece first: an unknown type or
// degenerate geometry returns FALSE and leaves the path as it was.
int GraphicManager::AddPath(Gdiplus::GraphicsPath* path, const Graphic2dBase* edge) const
{
    if (path == nullptr || edge == nullptr)
        return FALSE;
    QPainterPath piece;
    auto device = [this](const gp_Pnt2d& world) {
        double x, y;
        WorldToDeviceExact(world, x, y);
        return QPointF(x, y);
    };
    auto addPoints = [&](const auto& points, int count) {
        for (int i = 0; i < count; ++i) {
            if (i == 0)
                piece.moveTo(device(points(i)));
            else
                piece.lineTo(device(points(i)));
        }
    };
    switch (edge->GetType()) {
    case GraphicDataLine: {
        const auto* line = static_cast<const Graphic2dLine*>(edge);
        piece.moveTo(device(line->m_startPoint));
        piece.lineTo(device(line->m_endPoint));
        break;
    }
    case GraphicDataPolyline: {
        const auto* polyline = static_cast<const Graphic2dPolyline*>(edge);
        const int count = static_cast<int>(polyline->m_points.GetSize());
        addPoints([&](int i) { return polyline->m_points[i]; }, count);
        break;
    }
    case GraphicDataArc: {
        const auto* arc = static_cast<const Graphic2dArc*>(edge);
        // The end angle is shifted by one turn so that the sweep has the sign of the direction.
        // With m_direction false, 350 to 10 becomes 350 to 370, a sweep of 20; with it true, 10 to
        // 350 becomes 10 to -10, a sweep of -20.
        double end = arc->m_endAngle;
        if (!arc->m_direction && end < arc->m_startAngle)
            end += 360.0;
        else if (arc->m_direction && end > arc->m_startAngle)
            end -= 360.0;
        const double sweep = end - arc->m_startAngle;
        const double rx = arc->m_majorRadius * m_ratioWorldToDevice;
        const double ry = arc->m_minorRadius * m_ratioWorldToDevice;
        // The negated comparisons also reject radii that are NaN, which a plain test for <= 0
        // would let through.
        if (sweep == 0.0 || !std::isfinite(sweep) || !(rx > 0.0) || !(ry > 0.0))
            return FALSE;
        double cx, cy;
        WorldToDeviceExact(arc->m_center, cx, cy);
        piece = DevicePlacement(GeometryTool::CorrectAngle(arc->m_rotationAngle), cx, cy)
                    .map(DeviceArc(rx, ry, arc->m_startAngle, std::clamp(sweep, -360.0, 360.0)));
        break;
    }
    case GraphicDataEllipse: {
        const auto* ellipse = static_cast<const Graphic2dEllipse*>(edge);
        const double rx = ellipse->m_majorRadius * m_ratioWorldToDevice;
        const double ry = ellipse->m_minorRadius * m_ratioWorldToDevice;
        if (!(rx > 0.0) || !(ry > 0.0))
            return FALSE;
        double cx, cy;
        WorldToDeviceExact(ellipse->m_center, cx, cy);
        // From the ellipse's own start at angle 0, so that a lone ellipse closes on itself.
        piece = DevicePlacement(GeometryTool::CorrectAngle(ellipse->m_rotationAngle), cx, cy)
                    .map(DeviceArc(rx, ry, 0.0, 360.0));
        break;
    }
    case GraphicDataBSplineCurve: {
        const auto* spline = static_cast<const Graphic2dBSplineCurve*>(edge);
        if (spline->m_curve.IsNull())
            return FALSE;
        // The tolerance is converted from pixels to world units, since the curve is flattened in
        // world coordinates: at 10 pixels per unit, 20 pixels are 2 units. A zero ratio would
        // divide by zero, so the pixel value is then used directly.
        double tolerance =
            m_ratioWorldToDevice == 0.0 ? kEdgeTolerancePixels : kEdgeTolerancePixels / m_ratioWorldToDevice;
        // However far the view is zoomed in, the flattening stays within its step count.
        double step = 0.0;
        // Resolution gives the parameter step that keeps within the tolerance, and that step grows
        // in proportion to it. A curve needing 4e6 steps therefore gets four times the tolerance,
        // which brings it back to 1e6. A zero step makes the count infinite or NaN, and the
        // tolerance stays unscaled.
        spline->m_curve->Resolution(tolerance, step);
        const double steps = std::fabs(spline->m_curve->LastParameter() - spline->m_curve->FirstParameter()) / step;
        if (std::isfinite(steps) && steps > kMaxEdgeSteps)
            tolerance *= steps / kMaxEdgeSteps;
        TColgp_SequenceOfPnt2d points;
        GeometryTool::ResolveBSplineCurveToPolyline(spline->m_curve, tolerance, points);
        if (points.Length() < 2)
            return FALSE;
        // The OCCT sequence counts from 1 while addPoints counts from 0, hence i + 1.
        addPoints([&](int i) { return points.Value(i + 1); }, points.Length());
        break;
    }
    default:
        return FALSE;
    }
    // Qt also calls a path empty when it holds a single moveTo, so a polyline of one point ends
    // here as well as one with none.
    if (piece.isEmpty())
        return FALSE;

    // Edges meet end to end: a start a rounding error away from the last end is that end.
    const QPainterPath& sofar = path->GetQPainterPath();
    if (!sofar.isEmpty()) {
        // Only the piece's starting moveTo is shifted, and by less than 0.001 pixel, so its shape
        // does not visibly change. A wider gap is kept, and the connecting AddPath below bridges
        // it.
        const QPointF last = sofar.currentPosition();
        const QPointF first = piece.elementAt(0);
        if (std::hypot(first.x() - last.x(), first.y() - last.y()) < kJoinTolerancePixels)
            piece.setElementPositionAt(0, last.x(), last.y());
    }
    const Gdiplus::GraphicsPath wrapped(piece);
    return path->AddPath(&wrapped, TRUE) == Gdiplus::Ok ? TRUE : FALSE;
}

// Edges that cannot be converted are skipped and the remaining ones still form the path. Null
// means that there is no region or that no edge gave any points, so callers need to test the
// result before using it.
std::unique_ptr<Gdiplus::GraphicsPath> GraphicManager::CreatePath(const Graphic2dRegion* data) const
{
    if (data == nullptr || data->GetSize() == 0)
        return nullptr;
    auto path = std::make_unique<Gdiplus::GraphicsPath>(Gdiplus::FillModeWinding);
    for (int i = 0; i < data->GetSize(); ++i)
        AddPath(path.get(), data->GetAt(i));
    if (path->GetPointCount() == 0)
        return nullptr;
    return path;
}

std::unique_ptr<Gdiplus::Region> GraphicManager::CreateRegion(const Graphic2dRegion* data) const
{
    std::unique_ptr<Gdiplus::GraphicsPath> path = CreatePath(data);
    if (!path)
        return nullptr;
    return std::make_unique<Gdiplus::Region>(path.get());
}

// Null is returned when the outer boundary gives no path. An inner region that gives none is
// passed over, and its area stays part of the result.
std::unique_ptr<Gdiplus::Region> GraphicManager::CreateHatchRegion(const Graphic2dHatchBase* data) const
{
    if (data == nullptr)
        return nullptr;
    std::unique_ptr<Gdiplus::Region> region = CreateRegion(data->GetOuterRegion());
    if (!region)
        return nullptr;
    for (int i = 0; i < data->GetInnerRegionCount(); ++i) {
        std::unique_ptr<Gdiplus::Region> hole = CreateRegion(data->GetInnerRegion(i));
        if (hole)
            region->Exclude(hole.get());
    }
    return region;
}

// ---- Fills ----

int GraphicManager::FillRegion(COLORREF color, BYTE alpha, const Gdiplus::Region* region)
{
    if (m_graphics == nullptr || region == nullptr)
        return FALSE;
    // The brush is a member shared with FillPath, so its colour stays changed after the call; each
    // fill sets it anew before painting.
    SetSolidBrush(color, alpha);
    const Gdiplus::Status status = m_graphics->FillRegion(m_solidBrush.get(), region);
    // The area is added to the redraw clip whatever status the fill returned.
    if (m_clipAddMode)
        AddRedrawClip(region);
    return status == Gdiplus::Ok ? TRUE : FALSE;
}

int GraphicManager::FillRegion(COLORREF background, COLORREF foreground, BYTE alpha, HatchPatternType type,
    const Gdiplus::Region* region)
{
    if (m_graphics == nullptr || region == nullptr)
        return FALSE;
    std::unique_ptr<Gdiplus::HatchBrush> brush(
        CreateHatchBrush(ConvertToGdiPlusHatchStyle(type), background, foreground, alpha));
    // A brush that could not be made ends the call before anything is painted or added to the
    // redraw clip.
    if (!brush || brush->GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    const Gdiplus::Status status = m_graphics->FillRegion(brush.get(), region);
    if (m_clipAddMode)
        AddRedrawClip(region);
    return status == Gdiplus::Ok ? TRUE : FALSE;
}

int GraphicManager::FillPath(COLORREF color, BYTE alpha, const Gdiplus::GraphicsPath* path)
{
    if (m_graphics == nullptr || path == nullptr)
        return FALSE;
    SetSolidBrush(color, alpha);
    return m_graphics->FillPath(m_solidBrush.get(), path) == Gdiplus::Ok ? TRUE : FALSE;
}

// ---- Regions and hatches ----

int GraphicManager::DrawRegionGraphicData(const Graphic2dRegion* data)
{
    if (data == nullptr)
        return FALSE;
    // A hidden region counts as success, so a hatch with invisible boundaries can still return
    // TRUE. This test comes before the one for m_graphics, so the answer is the same without a
    // drawing surface.
    if (!data->m_display)
        return TRUE;
    if (m_graphics == nullptr)
        return FALSE;
    std::unique_ptr<Gdiplus::GraphicsPath> path = CreatePath(data);
    if (!path)
        return FALSE;
    if (!SetPen(PrimitiveColor(data), data->m_alpha, data->m_width, data->m_pitches.Get()))
        return FALSE;
    return DrawAndRegister(*path);
}

int GraphicManager::DrawHatchGraphicData(const Graphic2dHatchBase* data)
{
    if (data == nullptr || m_graphics == nullptr)
        return FALSE;
    const BYTE alpha = ConvertTransparency(data->m_transparency);
    // The outer path is kept, not just the region made from it, because the solid case below
    // examines its segments and may stroke it.
    std::unique_ptr<Gdiplus::GraphicsPath> outer = CreatePath(data->GetOuterRegion());
    if (!outer)
        return FALSE;
    Gdiplus::Region region(outer.get());
    for (int i = 0; i < data->GetInnerRegionCount(); ++i) {
        std::unique_ptr<Gdiplus::Region> hole = CreateRegion(data->GetInnerRegion(i));
        if (hole)
            region.Exclude(hole.get());
    }

    // Stays FALSE for a type the switch does not handle; the outlines and the selection cover are
    // drawn even then.
    int fill = FALSE;
    switch (data->GetType()) {
    case GraphicDataSolidHatch:
        // The extra outline applies only when the outer region is not displayed, since a displayed
        // one is stroked further down anyway. DrawAndRegister stands left of && so that it runs
        // even if the fill failed.
        fill = FillRegion(data->m_color, alpha, &region);
        // A boundary fine on screen may fill no pixel: it is outlined in the fill's colour.
        if (!data->GetOuterRegion()->m_display && HasThinStraightSegment(outer->GetQPainterPath()) &&
            SetPen(data->m_color, alpha, 0.0, nullptr))
            fill = DrawAndRegister(*outer) && fill;
        break;
    case GraphicDataPatternHatch: {
        const auto* pattern = static_cast<const Graphic2dPatternHatch*>(data);
        fill = FillRegion(data->m_color, pattern->m_patternColor, alpha,
            static_cast<HatchPatternType>(pattern->m_patternType), &region);
        break;
    }
    case GraphicDataShapePatternHatch:
        fill = DrawShapePatternHatchGraphicData(static_cast<const Graphic2dShapePatternHatch*>(data), &region);
        break;
    case GraphicDataLinePatternHatch:
        fill = DrawLinePatternHatchGraphicData(static_cast<const Graphic2dLinePatternHatch*>(data), &region);
        break;
    default:
        break;
    }

    // Outlines come after the fill so that it does not cover them. The draw call is the left
    // operand of &&, so one failed outline does not stop the following ones from being drawn.
    int outlines = DrawRegionGraphicData(data->GetOuterRegion());
    for (int i = 0; i < data->GetInnerRegionCount(); ++i)
        outlines = DrawRegionGraphicData(data->GetInnerRegion(i)) && outlines;
    // The translucent cover is painted last, over fill and outlines alike, and its result does not
    // affect the return value.
    if (data->m_selected)
        FillRegion(m_selectionColor, kSelectedHatchAlpha, &region);
    return fill && outlines;
}

bool GraphicManager::GetVisibleWorldBox(const Gdiplus::Region& region, double& xMin, double& yMin, double& xMax,
    double& yMax) const
{
    Gdiplus::RectF bounds;
    region.GetBounds(&bounds);
    // Only what the device shows is drawn: the rest of the region is clipped away.
    const double left = std::max<double>(bounds.X, 0.0);
    const double top = std::max<double>(bounds.Y, 0.0);
    const double right = std::min<double>(bounds.GetRight(), m_deviceWidth);
    const double bottom = std::min<double>(bounds.GetBottom(), m_deviceHeight);
    // On false the four outputs are left unset, so callers must not read them.
    if (!(right > left) || !(bottom > top) || !(m_ratioWorldToDevice > 0.0))
        return false;
    xMin = m_worldMin.X() + left / m_ratioWorldToDevice;
    xMax = m_worldMin.X() + right / m_ratioWorldToDevice;
    // Device y runs down and world y runs up, so the bottom edge gives yMin. With height 600,
    // ratio 2 and a world minimum of 0, a device span of 100 to 300 becomes 150 to 250.
    yMin = m_worldMin.Y() + (m_deviceHeight - bottom) / m_ratioWorldToDevice;
    yMax = m_worldMin.Y() + (m_deviceHeight - top) / m_ratioWorldToDevice;
    return true;
}

int GraphicManager::DrawLinePatternHatchGraphicData(const Graphic2dLinePatternHatch* data,
    const Gdiplus::Region* region)
{
    if (data == nullptr || region == nullptr || m_graphics == nullptr)
        return FALSE;
    // Each family is the lines n·p = n·o + k·s, n the unit normal of its direction and o its
    // point offset from the base point: the same lattice for every direction.
    struct Family {
        const Graphic2dInfiniteLine* line;
        gp_Pnt2d origin;
        gp_Vec2d normal;
        double spacing;
        double first;
        double last;
    };
    std::vector<Family> families;
    const int count = data->GetLineCount();
    // Spacings are matched to lines by index, so there must be at least one for each line.
    if (data->m_spacings.GetSize() < count)
        return FALSE;
    double xMin, yMin, xMax, yMax;
    const bool visible = GetVisibleWorldBox(*region, xMin, yMin, xMax, yMax);
    double lines = 0.0;
    // Every family is checked before the first line is drawn, so a bad one leaves nothing half
    // painted. The checks run even when nothing is visible; only the lattice work is skipped then.
    for (int i = 0; i < count; ++i) {
        const Graphic2dInfiniteLine* line = data->GetLine(i);
        // A negative pattern scale gives negative spacings: the family is the same set of lines.
        const double s = std::fabs(data->m_spacings[i]);
        if (line == nullptr || !std::isfinite(s) || !(s > HATCH_MIN_SPACING))
            return FALSE;
        if (!visible)
            continue;
        // The line's own point is an offset from the base point. The normal is the direction
        // turned by a quarter turn: (1, 0) gives (0, 1).
        Family f{line, data->m_basePoint.Translated(gp_Vec2d(line->m_point.XY())),
            gp_Vec2d(-line->m_direction.Y(), line->m_direction.X()), s, 0.0, 0.0};
        // The projection on the normal is linear, so its extremes over the box lie at corners. If
        // they are 3 and 47 with base 0 and spacing 10, the range 1 to 4 is widened to 0 to 5, six
        // lines.
        const double corners[4] = {f.normal.X() * xMin + f.normal.Y() * yMin, f.normal.X() * xMax + f.normal.Y() * yMin,
            f.normal.X() * xMin + f.normal.Y() * yMax, f.normal.X() * xMax + f.normal.Y() * yMax};
        const double base = f.normal.X() * f.origin.X() + f.normal.Y() * f.origin.Y();
        // One line beyond the box on each side, as the lattice lines that enclose it.
        LatticeRange(base, s, *std::min_element(corners, corners + 4), *std::max_element(corners, corners + 4),
            f.first, f.last);
        f.first -= 1.0;
        f.last += 1.0;
        // The count runs over all families together, so the limit applies to the hatch as a whole.
        lines += f.last - f.first + 1.0;
        if (!std::isfinite(lines) || lines > HATCH_MAX_LINES)
            return FALSE;
        families.push_back(f);
    }
    // Nothing visible, or a pattern without lines, is a success with nothing to draw.
    if (families.empty())
        return TRUE;

    // The container confines the clip set below to this pattern. EndContainer restores the earlier
    // state, so a return placed between the two would leave the clip in force for later drawing.
    const Gdiplus::GraphicsContainer container = m_graphics->BeginContainer();
    m_graphics->SetClip(region, Gdiplus::CombineModeIntersect);
    for (const Family& f : families) {
        const COLORREF color = PrimitiveColor(f.line);
        for (double k = f.first; k <= f.last; k += 1.0) {
            const gp_Pnt2d through = f.origin.Translated(f.normal * (k * f.spacing));
            DrawInfiniteLine(color, f.line->m_alpha, f.line->m_width, f.line->m_pitches.Get(), through,
                f.line->m_direction);
        }
    }
    m_graphics->EndContainer(container);
    return TRUE;
}

int GraphicManager::DrawShapePatternHatchGraphicData(const Graphic2dShapePatternHatch* data,
    const Gdiplus::Region* region)
{
    if (data == nullptr || region == nullptr || m_graphics == nullptr)
        return FALSE;
    // The lattice is the same whichever way its spacings point.
    const double d1 = std::fabs(data->m_firstSpacing);
    const double d2 = std::fabs(data->m_secondSpacing);
    if (!std::isfinite(d1) || !std::isfinite(d2) || !(d1 > HATCH_MIN_SPACING) || !(d2 > HATCH_MIN_SPACING))
        return FALSE;
    const double a1 = GeometryTool::CorrectAngle(data->m_firstAngle) * PI180;
    const double a2 = GeometryTool::CorrectAngle(data->m_secondAngle) * PI180;
    const gp_Vec2d u1(std::cos(a1), std::sin(a1));
    const gp_Vec2d u2(std::cos(a2), std::sin(a2));
    // Nearly parallel directions span no lattice, and beta below divides by this value. Angles of
    // 0 and 90 degrees give 1, while 0 and 180 give about 0 and are refused.
    const double cross = u1.Crossed(u2); // sin(a2 − a1)
    if (!(std::fabs(cross) > ANGLE_TOLERANCE))
        return FALSE;

    double xMin, yMin, xMax, yMax;
    if (!GetVisibleWorldBox(*region, xMin, yMin, xMax, yMax))
        return TRUE;
    // The copies whose shape can reach the visible box: the box less the shape's extent, with
    // one more shape size of room on every side for the pens.
    if (!data->m_shapeBox.IsVoid()) {
        // A copy placed at p covers p + bxMin to p + bxMax. For a shape from -1 to 3, so w = 4,
        // and a visible range of 0 to 100, the placements kept run from 0 - 7 = -7 to 100 + 5 =
        // 105.
        double bxMin, byMin, bxMax, byMax;
        data->m_shapeBox.Get(bxMin, byMin, bxMax, byMax);
        const double w = bxMax - bxMin, h = byMax - byMin;
        xMin -= bxMax + w;
        xMax -= bxMin - w;
        yMin -= byMax + h;
        yMax -= byMin - h;
    }
    if (!(xMax - xMin > POINT_TOLERANCE) || !(yMax - yMin > POINT_TOLERANCE))
        return FALSE;

    // A point p lies at p = P0 + α·d1·u1 + β·d2·u2; the rows are the whole β over the box.
    const gp_Pnt2d& p0 = data->m_basePoint;
    // Crossing p - P0 with u1 removes the α term and leaves β·d2·cross, hence the division. The
    // result is linear in x and y, so the four corners give its extremes.
    auto beta = [&](double x, double y) { return u1.Crossed(gp_Vec2d(x - p0.X(), y - p0.Y())) / (d2 * cross); };
    const double betas[4] = {beta(xMin, yMin), beta(xMax, yMin), beta(xMin, yMax), beta(xMax, yMax)};
    // Rounding outward keeps rows that only touch the box: -0.4 to 3.2 becomes -1 to 4. Rows
    // without a copy inside are dropped later by rowRange.
    const double jFirst = std::floor(*std::min_element(betas, betas + 4));
    const double jLast = std::ceil(*std::max_element(betas, betas + 4));
    const double shapes = static_cast<double>(data->m_shapes.GetSize());
    if (shapes == 0.0)
        return TRUE;
    // The row count is limited first, because the counting loop below visits every row. Written as
    // a negated <=, the test also refuses NaN.
    if (!(jLast - jFirst + 1.0 <= HATCH_MAX_SHAPE_COPIES))
        return FALSE;
    // Within row j the copies inside the box are one run of i: from ≤ start + i·step ≤ to on
    // both axes.
    const gp_Vec2d step1 = u1 * d1;
    // Sets start to the row's point at i = 0 and first and last to its run of copies, and returns
    // false for an empty row. The step has a positive length, so it moves along at least one axis
    // and that axis bounds the run.
    auto rowRange = [&](double j, gp_Pnt2d& start, double& first, double& last) {
        start = p0.Translated(u2 * (j * d2));
        first = -HUGE_VAL;
        last = HUGE_VAL;
        auto limit = [&](double from, double along, double lower, double upper) {
            // A row that does not move along this axis lies wholly inside or outside its limits.
            // Outside, last becomes minus infinity, and the later std::min cannot raise it again.
            if (along == 0.0) {
                if (from < lower || from > upper)
                    last = -HUGE_VAL;
                return;
            }
            // A negative step reverses the two bounds, hence the swap. From 2 with step -5 and
            // limits 0 to 20, the bounds 0.4 and -3.6 become the run -3 to 0, which is 17, 12, 7
            // and 2.
            double lo = (lower - from) / along, hi = (upper - from) / along;
            if (lo > hi)
                std::swap(lo, hi);
            first = std::max(first, std::ceil(lo));
            last = std::min(last, std::floor(hi));
        };
        limit(start.X(), step1.X(), xMin, xMax);
        limit(start.Y(), step1.Y(), yMin, yMax);
        return last >= first;
    };
    // Counting the whole pattern before drawing means that one over the limit is refused outright.
    // The test sits inside the loop so that counting stops as soon as the limit is passed.
    double copies = 0.0;
    for (double j = jFirst; j <= jLast; j += 1.0) {
        gp_Pnt2d start;
        double first, last;
        if (rowRange(j, start, first, last))
            copies += (last - first + 1.0) * shapes;
        if (!(copies <= HATCH_MAX_SHAPE_COPIES))
            return FALSE;
    }

    const Gdiplus::GraphicsContainer container = m_graphics->BeginContainer();
    m_graphics->SetClip(region, Gdiplus::CombineModeIntersect);
    const gp_Pnt2d origin(0.0, 0.0);
    // Shapes form the outer loop, so all copies of one shape are drawn before the next shape;
    // where neighbouring copies overlap, later shapes lie on top throughout.
    for (int s = 0; s < data->m_shapes.GetSize(); ++s) {
        const Graphic2dBase* shape = data->m_shapes.GetAt(s);
        if (shape == nullptr)
            continue;
        for (double j = jFirst; j <= jLast; j += 1.0) {
            gp_Pnt2d start;
            double first, last;
            if (!rowRange(j, start, first, last))
                continue;
            for (double i = first; i <= last; i += 1.0) {
                // The stored shape stays untouched: a transformed copy is placed at the lattice
                // point, drawn, and freed at the end of the pass. The same rowRange as in the
                // count is used, so the number drawn stays within the limit.
                const TransformGraphicData placement(origin, 0.0, start.Translated(step1 * i));
                std::unique_ptr<Graphic2dBase> copy(placement.Transformed(shape));
                if (copy)
                    DrawGraphicData(copy.get());
            }
        }
    }
    m_graphics->EndContainer(container);
    return TRUE;
}
