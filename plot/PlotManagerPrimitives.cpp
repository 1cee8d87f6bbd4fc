// The pens, brushes and drawing primitives of the plot, in world coordinates of the frame.

#include "PlotManager.h"

#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "Draw2dDocument.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "Feature2dBase.h"
#include "GeometryTool.h"
#include "GraphicManager.h"
#include "Graphics.h"
#include "HatchBrush.h"
#include "HatchPatternType.h"
#include "Line2dFeature.h"
#include "PlotSetting.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "Tolerance.h"

#include <GCE2d_MakeLine.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A pen at least this many device pixels wide takes dashes in standard widths as they are.
constexpr double kProportionalPenPixels = 1.5;

// A COLORREF holds no alpha, so the opacity comes in beside it, and its red, green and blue are
// taken out one by one because Gdiplus::Color wants them in its own order after the alpha.
Gdiplus::Color MakeColor(COLORREF color, BYTE alpha)
{
    return Gdiplus::Color(alpha, GetRValue(color), GetGValue(color), GetBValue(color));
}

// World coordinates are double up to this point and drop to float here, which keeps about seven
// significant digits. Geometry is therefore best computed on gp_Pnt2d and converted last, as the
// line clipping below does.
Gdiplus::PointF ToPointF(const gp_Pnt2d& p)
{
    return Gdiplus::PointF(static_cast<Gdiplus::REAL>(p.X()), static_cast<Gdiplus::REAL>(p.Y()));
}

std::vector<Gdiplus::PointF> ToPointsF(const TColgp_SequenceOfPnt2d& points)
{
    std::vector<Gdiplus::PointF> out;
    out.reserve(static_cast<size_t>(points.Length()));
    // OCCT sequences count from 1 to Length() inclusive, unlike the vector being filled. An empty
    // sequence gives an empty vector, which callers must rule out before they take front() or pass
    // the data on.
    for (int i = 1; i <= points.Length(); ++i)
        out.push_back(ToPointF(points.Value(i)));
    return out;
}

// Turns a GDI+ status into the convention of the drawing methods, 1 for done and 0 for not done,
// which callers such as DrawHatchFeature test as a truth value.
int Result(Gdiplus::Status status)
{
    return status == Gdiplus::Ok ? 1 : 0;
}

// The start and the sweep of an arc from its start to its end angle (degrees, normalised
// here), with a slack in radians for the pen-drawn arcs and none for region edges.
float ArcSweep(double& start, double end, int clockwise, double slack)
{
    // start is changed in place, so a caller must read it after this call: the sweep returned
    // belongs to the normalised start, not to the angle passed in.
    start = GeometryTool::CorrectAngle(start);
    end = GeometryTool::CorrectAngle(end);
    // A clockwise arc needs a negative sweep and a counter-clockwise one a positive sweep, so an
    // end on the wrong side moves by a full turn. Clockwise from 30 to 90 gives end -270 and sweep
    // -300; counter-clockwise from 350 to 10 gives end 370 and sweep 20. The slack stops nearly
    // equal angles from becoming almost a full turn: counter-clockwise from 10 to 9.9999 stays at
    // -0.0001 if the slack covers it, but becomes 359.9999 with a slack of 0.
    if (clockwise != 0 && (end - start) * PI180 > slack)
        end -= 360.0;
    else if (clockwise == 0 && (start - end) * PI180 > slack)
        end += 360.0;
    // Equal normalised angles give exactly 0, which the callers test for and treat as an arc with
    // nothing to draw.
    return static_cast<float>(end - start);
}

// Rotation about the origin by the normalised angle, then the move to the centre.
Gdiplus::Matrix Placement(const gp_Pnt2d& center, double angle)
{
    Gdiplus::Matrix matrix;
    // Append order makes the rotation act first, while the shape is still centred on the origin.
    // With the two steps swapped, the centre itself would swing round the origin.
    matrix.Rotate(static_cast<Gdiplus::REAL>(GeometryTool::CorrectAngle(angle)), Gdiplus::MatrixOrderAppend);
    matrix.Translate(static_cast<Gdiplus::REAL>(center.X()), static_cast<Gdiplus::REAL>(center.Y()),
        Gdiplus::MatrixOrderAppend);
    return matrix;
}

// The box is centred on the origin with the major axis along x, so it has to go through Placement
// before it stands at its real centre and angle.
Gdiplus::RectF EllipseBox(double majorRadius, double minorRadius)
{
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(-majorRadius), static_cast<Gdiplus::REAL>(-minorRadius),
        static_cast<Gdiplus::REAL>(2.0 * majorRadius), static_cast<Gdiplus::REAL>(2.0 * minorRadius));
}

// Crossings closer than this are one (a corner lies on two edges).
bool Known(const std::vector<gp_Pnt2d>& points, const gp_Pnt2d& p)
{
    // The limit is inclusive, and p is compared with each stored point, which is cheap for the few
    // crossings of a line with a rectangle.
    return std::any_of(
        points.begin(), points.end(), [&](const gp_Pnt2d& q) { return q.Distance(p) <= POINT_TOLERANCE; });
}

} // namespace

// ---- Colours, pens and brushes ----

COLORREF PlotManager::ConvertColor(COLORREF color) const
{
    const PlotSetting* setting = m_document ? m_document->GetPlotSetting() : nullptr;
    // Monochrome turns any colour black, white included, and leaves the alpha to the caller. With
    // no document or no plot setting the colour passes through unchanged.
    if (setting && setting->GetConvertColorMode() == PlotColorMonochrome)
        return RGB(0, 0, 0);
    return color;
}

BYTE PlotManager::ConvertTransparency(float transparency)
{
    return GraphicManager::ConvertTransparency(transparency);
}

// The cast works by number alone, so the values of HatchPatternType must stay equal to those of
// Gdiplus::HatchStyle. Renumbering either enum would silently change the style drawn.
Gdiplus::HatchStyle PlotManager::ConvertToGdiPlusHatchStyle(HatchPatternType type)
{
    return static_cast<Gdiplus::HatchStyle>(type);
}

double PlotManager::DevicePixels(double worldLength) const
{
    if (m_graphics == nullptr)
        return 0.0;
    const QTransform toDevice = m_graphics->GetWorldToDevice();
    // Subtracting the image of the origin removes the shift of the transform, and fabs removes a
    // mirrored axis. With a scale of 4 and a shift of 100, a length of 2 maps to 108 - 100 = 8
    // pixels. The length is measured along the world x axis.
    return std::fabs(toDevice.map(QPointF(worldLength, 0.0)).x() - toDevice.map(QPointF(0.0, 0.0)).x());
}

double PlotManager::WorldLength(double devicePixels) const
{
    if (m_graphics == nullptr)
        return 0.0;
    bool invertible = false;
    // The inverse of DevicePixels: at 4 pixels per world unit, 1 pixel gives 0.25. A transform
    // that cannot be inverted gives 0, the same answer as having no graphics, so callers cannot
    // tell the two apart.
    const QTransform toWorld = m_graphics->GetWorldToDevice().inverted(&invertible);
    if (!invertible)
        return 0.0;
    return std::fabs(toWorld.map(QPointF(devicePixels, 0.0)).x() - toWorld.map(QPointF(0.0, 0.0)).x());
}

// Builds the pen in three steps: width and colour, dashes, then caps and joins. The caller owns
// the result and must handle null, which is returned for a negative width.
Gdiplus::Pen* PlotManager::CreatePen(COLORREF color, BYTE alpha, double width,
    const CArray<double, double>* dashPattern) const
{
    // Written as a negated comparison so that NaN is refused along with negative widths. Zero is
    // accepted and gives a hairline.
    if (!(width >= 0.0))
        return nullptr;
    const PlotSetting* setting = m_document ? m_document->GetPlotSetting() : nullptr;
    // Without a plot setting, widths count as printed. When they are not printed, the pen gets
    // width 0, but the width asked for is still needed below to size the dashes.
    const bool widthPrinted = setting == nullptr || setting->IsLineWidthPrintable();
    const double penWidth = widthPrinted ? width : 0.0;
    auto pen = std::make_unique<Gdiplus::Pen>(MakeColor(ConvertColor(color), alpha),
        static_cast<Gdiplus::REAL>(penWidth));

    // A pattern needs at least one dash and one gap, so a shorter array leaves the line solid, as
    // does the solid display mode of the document.
    if (dashPattern && dashPattern->GetSize() >= 2 && m_document &&
        m_document->GetLinePitchDisplayMode() != LinePitchDisplaySolid) {
        std::vector<double> dashes(dashPattern->GetData(), dashPattern->GetData() + dashPattern->GetSize());
        // True for every mode except LinePitchProportionalWidth. The dashes are then sized by the
        // document's standard width; in the excepted mode they grow with the width of the line
        // itself.
        const bool proportional = m_document->GetLinkLineWidthOfFeature() != LinePitchProportionalWidth;
        const double standard = m_document->GetStandardLineWidth();
        // Dash values multiply the pen's width, one device pixel for a hairline.
        double factor = 1.0;
        if (widthPrinted) {
            if (proportional) {
                factor = standard;
                // GDI+ multiplies dash values by the pen width, so dividing by it here cancels
                // that and leaves lengths in standard widths. With a standard of 0.25 and a pen of
                // 0.5, a dash of 4 becomes 4 * 0.25 / 0.5 = 2, drawn 2 * 0.5 = 1 long, which is 4
                // * 0.25. The pixel test also keeps a zero width out of the division.
                if (DevicePixels(penWidth) >= kProportionalPenPixels)
                    factor /= penWidth;
            }
        } else {
            // A hairline for a width not printed keeps the dashes that width would have had,
            // not dashes a pixel or two long.
            const double unit = proportional ? standard : width;
            // The hairline is one pixel wide, so the factor has to be in pixels. With a standard
            // of 0.25 at 20 pixels per unit it is 5, and a dash of 4 comes out 20 pixels long. A
            // zero line width in the other mode keeps the factor at 1, since 0 would wipe out the
            // pattern.
            if (proportional || unit > 0.0)
                factor = DevicePixels(unit);
        }
        std::vector<Gdiplus::REAL> values;
        values.reserve(dashes.size());
        for (double d : dashes)
            values.push_back(static_cast<Gdiplus::REAL>(d * factor));
        pen->SetDashPattern(values.data(), static_cast<INT>(values.size()));
    }

    // The two fallbacks differ: no document means flat caps, while a mode not listed in the switch
    // falls to round ones.
    const LineCapMode capMode = m_document ? m_document->GetLineCapMode() : LineCapModeFlat;
    switch (capMode) {
    case LineCapModeFlat:
        pen->SetLineCap(Gdiplus::LineCapFlat, Gdiplus::LineCapFlat, Gdiplus::DashCapFlat);
        break;
    case LineCapModeSquare:
        // GDI+ has no square dash cap, so the ends of the line are square while the dashes inside
        // it stay flat.
        pen->SetLineCap(Gdiplus::LineCapSquare, Gdiplus::LineCapSquare, Gdiplus::DashCapFlat);
        break;
    case LineCapModeTriangle:
        pen->SetLineCap(Gdiplus::LineCapTriangle, Gdiplus::LineCapTriangle, Gdiplus::DashCapTriangle);
        break;
    case LineCapModeRound:
    default:
        pen->SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapRound);
        break;
    }
    // As with the caps, no document and an unlisted mode part ways: the first gives clipped
    // mitres, the second round joins.
    const LineJoinMode joinMode = m_document ? m_document->GetLineJoinMode() : LineJoinModeMiterClipped;
    switch (joinMode) {
    case LineJoinModeMiterClipped:
        pen->SetLineJoin(Gdiplus::LineJoinMiterClipped);
        break;
    case LineJoinModeBevel:
        pen->SetLineJoin(Gdiplus::LineJoinBevel);
        break;
    case LineJoinModeRound:
    default:
        pen->SetLineJoin(Gdiplus::LineJoinRound);
        break;
    }
    // Ownership passes to the caller here; the drawing methods below take the pen straight into a
    // unique_ptr.
    return pen.release();
}

Gdiplus::SolidBrush* PlotManager::CreateSolidBrush(COLORREF color, BYTE alpha, int convert) const
{
    // A convert of 0 keeps the exact colour even on a monochrome plot; any other value sends it
    // through ConvertColor first.
    return new Gdiplus::SolidBrush(MakeColor(convert != 0 ? ConvertColor(color) : color, alpha));
}

Gdiplus::HatchBrush* PlotManager::CreateHatchBrush(Gdiplus::HatchStyle style, COLORREF background,
    COLORREF foreground, BYTE alpha) const
{
    // The GDI+ constructor takes the foreground before the background, the reverse of this
    // method's own parameters. Both get the same alpha.
    return new Gdiplus::HatchBrush(style, MakeColor(foreground, alpha), MakeColor(background, alpha));
}

// The common end of the outline methods: they build a path in world coordinates and leave the pen
// to this one. A width CreatePen refuses draws nothing and returns 0.
int PlotManager::StrokePath(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
    const Gdiplus::GraphicsPath& path)
{
    if (m_graphics == nullptr)
        return 0;
    const std::unique_ptr<Gdiplus::Pen> pen(CreatePen(color, alpha, width, dashPattern));
    if (!pen)
        return 0;
    return Result(m_graphics->DrawPath(pen.get(), &path));
}

int PlotManager::FillPath(COLORREF color, BYTE alpha, int convert, const Gdiplus::GraphicsPath& path)
{
    if (m_graphics == nullptr)
        return 0;
    const std::unique_ptr<Gdiplus::SolidBrush> brush(CreateSolidBrush(color, alpha, convert));
    return Result(m_graphics->FillPath(brush.get(), &path));
}

// ---- Lines ----

int PlotManager::DrawLine(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
    const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    // The comparison is exact: only identical end points are refused, and a very short line is
    // still sent to the graphics.
    if (m_graphics == nullptr || (start.X() == end.X() && start.Y() == end.Y()))
        return 0;
    const std::unique_ptr<Gdiplus::Pen> pen(CreatePen(color, alpha, width, dashPattern));
    if (!pen)
        return 0;
    return Result(m_graphics->DrawLine(pen.get(), ToPointF(start), ToPointF(end)));
}

int PlotManager::DrawPolyline(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
    const TColgp_SequenceOfPnt2d& points)
{
    if (points.Length() < 2)
        return 0;
    // Converted before the closing test, so the ends are compared as floats. Ends that differ by
    // less than a float can hold count as one point, and the figure is closed.
    const std::vector<Gdiplus::PointF> p = ToPointsF(points);
    Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
    path.AddLines(p.data(), static_cast<INT>(p.size()));
    // Closed, the pen joins the ends rather than capping them.
    if (p.front().X == p.back().X && p.front().Y == p.back().Y)
        path.CloseFigure();
    return StrokePath(color, alpha, width, dashPattern, path);
}

int PlotManager::DrawInfiniteLine(COLORREF color, BYTE alpha, double width,
    const CArray<double, double>* dashPattern, const gp_Pnt2d& point, const gp_Dir2d& direction)
{
    // An infinite line has to be cut to the visible box before it can be drawn, so with no box
    // there is nothing to draw. The pattern hatch sends each of its lines through here and relies
    // on its clip to trim them to the area.
    if (m_visibleBox.IsVoid())
        return 0;
    double x0, y0, x1, y1;
    m_visibleBox.Get(x0, y0, x1, y1);
    // A vertical line needs no intersection: it runs the full height of the box at the x of the
    // point, whether or not that x lies within the box.
    if (std::fabs(direction.X()) <= POINT_TOLERANCE)
        return DrawLine(color, alpha, width, dashPattern, gp_Pnt2d(point.X(), y0), gp_Pnt2d(point.X(), y1));

    const gp_Pnt2d corners[5] = {gp_Pnt2d(x0, y0), gp_Pnt2d(x1, y0), gp_Pnt2d(x1, y1), gp_Pnt2d(x0, y1),
        gp_Pnt2d(x0, y0)};
    const GCE2d_MakeLine line(point, direction);
    if (!line.IsDone())
        return 0;
    std::vector<gp_Pnt2d> crossings;
    for (int i = 0; i < 4; ++i) {
        // A box with no width or height has edges of no length, from which no segment can be made.
        if (corners[i].Distance(corners[i + 1]) <= POINT_TOLERANCE)
            continue;
        const GCE2d_MakeSegment edge(corners[i], corners[i + 1]);
        if (!edge.IsDone())
            continue;
        Geom2dAPI_InterCurveCurve inter(line.Value(), edge.Value());
        for (int k = 1; k <= inter.NbPoints(); ++k) {
            const gp_Pnt2d p = inter.Point(k);
            // A line along the diagonal meets all four edges but only two distinct points; without
            // this check the count below would be wrong and the line lost.
            if (!Known(crossings, p))
                crossings.push_back(p);
        }
    }
    // One crossing means the line only touches a corner, and none means it misses the box. The
    // ends keep the order in which the edges were tried, bottom, right, top, left, and that
    // decides where a dash pattern starts.
    if (crossings.size() != 2)
        return 0;
    return DrawLine(color, alpha, width, dashPattern, crossings[0], crossings[1]);
}

int PlotManager::DrawSemiInfiniteLine(COLORREF color, BYTE alpha, double width,
    const CArray<double, double>* dashPattern, const gp_Pnt2d& point, const gp_Dir2d& direction)
{
    if (m_visibleBox.IsVoid())
        return 0;
    double x0, y0, x1, y1;
    m_visibleBox.Get(x0, y0, x1, y1);
    TColgp_SequenceOfPnt2d outline;
    // The first corner is repeated at the end so that the polyline has its fourth edge; otherwise
    // a ray leaving through the left side would find no crossing.
    outline.Append(gp_Pnt2d(x0, y0));
    outline.Append(gp_Pnt2d(x1, y0));
    outline.Append(gp_Pnt2d(x1, y1));
    outline.Append(gp_Pnt2d(x0, y1));
    outline.Append(gp_Pnt2d(x0, y0));
    TColgp_SequenceOfPnt2d found;
    GeometryTool::GetIntersectionPointPolylineSemiInfiniteLine(outline, point, direction, found);
    // A ray leaving through a corner meets both of its edges there: one crossing.
    std::vector<gp_Pnt2d> crossings;
    for (int i = 1; i <= found.Length(); ++i)
        if (!Known(crossings, found.Value(i)))
            crossings.push_back(found.Value(i));
    if (crossings.empty())
        return 0;
    auto nearer = [&](const gp_Pnt2d& a, const gp_Pnt2d& b) { return point.Distance(a) < point.Distance(b); };
    // With a comparison for nearer, max_element yields the farthest crossing, which is where the
    // ray leaves the box.
    const gp_Pnt2d farthest = *std::max_element(crossings.begin(), crossings.end(), nearer);
    const bool inside = point.X() >= x0 && point.X() <= x1 && point.Y() >= y0 && point.Y() <= y1;
    // From inside, the line starts at the point itself. In a box from 0 to 10, a ray from (5, 5)
    // along +x is drawn from (5, 5) to (10, 5).
    if (inside)
        return DrawLine(color, alpha, width, dashPattern, point, farthest);
    // From outside, the ray must both enter and leave. In the same box, a ray from (-5, 5) along
    // +x crosses at (0, 5) and (10, 5) and is drawn between them; a single crossing just touches a
    // corner.
    if (crossings.size() < 2)
        return 0;
    const gp_Pnt2d nearest = *std::min_element(crossings.begin(), crossings.end(), nearer);
    return DrawLine(color, alpha, width, dashPattern, nearest, farthest);
}

// ---- Ellipses and arcs ----

int PlotManager::DrawEllipse(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
    const gp_Pnt2d& center, double majorRadius, double minorRadius, double angle)
{
    // The negated comparisons refuse NaN as well as zero and negative radii. DrawCircle has no
    // check of its own and depends on this one.
    if (!(majorRadius > 0.0) || !(minorRadius > 0.0))
        return 0;
    Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
    path.AddEllipse(EllipseBox(majorRadius, minorRadius));
    const Gdiplus::Matrix placement = Placement(center, angle);
    // The path is moved rather than the graphics, so the world transform stays as it was for the
    // next primitive.
    path.Transform(&placement);
    return StrokePath(color, alpha, width, dashPattern, path);
}

int PlotManager::FillEllipse(COLORREF color, BYTE alpha, const gp_Pnt2d& center, double majorRadius,
    double minorRadius, double angle)
{
    if (!(majorRadius > 0.0) || !(minorRadius > 0.0))
        return 0;
    Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
    path.AddEllipse(EllipseBox(majorRadius, minorRadius));
    const Gdiplus::Matrix placement = Placement(center, angle);
    path.Transform(&placement);
    // The 1 asks for colour conversion, so filled ellipses and circles turn black on a monochrome
    // plot just as outlines do.
    return FillPath(color, alpha, 1, path);
}

int PlotManager::DrawEllipseArc(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
    const gp_Pnt2d& center, double majorRadius, double minorRadius, double angle, double startAngle,
    double endAngle, int clockwise)
{
    if (!(majorRadius > 0.0) || !(minorRadius > 0.0))
        return 0;
    double start = startAngle;
    // start goes in as a copy because ArcSweep overwrites it, and AddArc below needs the
    // normalised value. The tolerance keeps angles that are equal but for rounding from turning
    // into a whole ellipse.
    const float sweep = ArcSweep(start, endAngle, clockwise, ANGLE_TOLERANCE);
    if (sweep == 0.0f)
        return 0;
    Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
    if (path.AddArc(EllipseBox(majorRadius, minorRadius), static_cast<Gdiplus::REAL>(start), sweep) != Gdiplus::Ok)
        return 0;
    // The arc is built with its major axis on x and turned afterwards, so the start and end angles
    // are counted from the major axis, not from the world x axis.
    const Gdiplus::Matrix placement = Placement(center, angle);
    path.Transform(&placement);
    return StrokePath(color, alpha, width, dashPattern, path);
}

int PlotManager::DrawCircle(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
    const gp_Pnt2d& center, double radius)
{
    return DrawEllipse(color, alpha, width, dashPattern, center, radius, radius, 0.0);
}

int PlotManager::FillCircle(COLORREF color, BYTE alpha, const gp_Pnt2d& center, double radius)
{
    return FillEllipse(color, alpha, center, radius, radius, 0.0);
}

int PlotManager::DrawArc(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
    const gp_Pnt2d& center, double radius, double startAngle, double endAngle, int clockwise)
{
    // A circle arc is an ellipse arc with equal radii and no rotation, so its angles are counted
    // from the world x axis.
    return DrawEllipseArc(color, alpha, width, dashPattern, center, radius, radius, 0.0, startAngle, endAngle,
        clockwise);
}

// ---- Fills ----

int PlotManager::FillPolygon(COLORREF color, BYTE alpha, const TColgp_SequenceOfPnt2d& points, int convert)
{
    if (m_graphics == nullptr || points.Length() < 2)
        return 0;
    const std::vector<Gdiplus::PointF> p = ToPointsF(points);
    const std::unique_ptr<Gdiplus::SolidBrush> brush(CreateSolidBrush(color, alpha, convert));
    // The alternate mode leaves parts enclosed an even number of times empty, such as the middle
    // of a five-pointed star drawn in one stroke. The paths built elsewhere here use the winding
    // mode, which would fill it.
    return Result(m_graphics->FillPolygon(brush.get(), p.data(), static_cast<INT>(p.size()),
        Gdiplus::FillModeAlternate));
}

int PlotManager::FillRegion(COLORREF color, BYTE alpha, const Gdiplus::Region* region)
{
    if (m_graphics == nullptr || region == nullptr)
        return 0;
    // The colour is converted here without a choice, unlike in FillPolygon, where the caller
    // decides.
    const std::unique_ptr<Gdiplus::SolidBrush> brush(CreateSolidBrush(color, alpha, 1));
    return Result(m_graphics->FillRegion(brush.get(), region));
}

// ---- Region paths ----

int PlotManager::AddEdge(Gdiplus::GraphicsPath* path, const Feature2dBase* edge, double tolerance,
    bool& zeroSweep) const
{
    // Cleared first so that every return leaves it defined. It separates the two meanings of a 0
    // result: set, the edge is an arc with no extent; clear, the edge could not be added.
    zeroSweep = false;
    if (path == nullptr || edge == nullptr)
        return 0;
    switch (edge->GetFeatureType()) {
    case FeatureTypeLine: {
        const auto* line = static_cast<const Line2dFeature*>(edge);
        // GDI+ joins a new line or arc to the end of the open figure, so edges given one after
        // another along the contour form a single outline. Their order and direction therefore
        // matter, and a gap between two edges is bridged by a straight line.
        return Result(path->AddLine(ToPointF(line->GetStartPoint()), ToPointF(line->GetEndPoint())));
    }
    case FeatureTypePolyline: {
        const std::vector<Gdiplus::PointF> p = ToPointsF(static_cast<const Polyline2dFeature*>(edge)->GetPointArray());
        if (p.empty())
            return 0;
        return Result(path->AddLines(p.data(), static_cast<INT>(p.size())));
    }
    case FeatureTypeCircle: {
        const auto* circle = static_cast<const Circle2dFeature*>(edge);
        const gp_Pnt2d& c = circle->GetCenterPoint();
        const double r = circle->GetRadius();
        return Result(path->AddEllipse(static_cast<Gdiplus::REAL>(c.X() - r), static_cast<Gdiplus::REAL>(c.Y() - r),
            static_cast<Gdiplus::REAL>(2.0 * r), static_cast<Gdiplus::REAL>(2.0 * r)));
    }
    case FeatureTypeArc: {
        const auto* arc = static_cast<const Arc2dFeature*>(edge);
        double start = arc->GetStartAngle();
        // Region edges pass no slack: however small the difference between the angles, its sign
        // decides between a tiny arc and nearly a full turn.
        const float sweep =
            ArcSweep(start, arc->GetEndAngle(), arc->GetDirection() == ArcDirectionClockwise ? 1 : 0, 0.0);
        if (sweep == 0.0f) {
            zeroSweep = true;
            return 0;
        }
        const gp_Pnt2d& c = arc->GetCenterPoint();
        const double r = arc->GetRadius();
        return Result(path->AddArc(static_cast<Gdiplus::REAL>(c.X() - r), static_cast<Gdiplus::REAL>(c.Y() - r),
            static_cast<Gdiplus::REAL>(2.0 * r), static_cast<Gdiplus::REAL>(2.0 * r),
            static_cast<Gdiplus::REAL>(start), sweep));
    }
    case FeatureTypeEllipse: {
        const auto* ellipse = static_cast<const Ellipse2dFeature*>(edge);
        // AddEllipse takes only an upright box, so a turned ellipse is built at the origin in a
        // path of its own and then placed. Transforming the main path instead would move the edges
        // already in it.
        Gdiplus::GraphicsPath sub(Gdiplus::FillModeWinding);
        if (sub.AddEllipse(EllipseBox(ellipse->GetMajorRadius(), ellipse->GetMinorRadius())) != Gdiplus::Ok)
            return 0;
        const Gdiplus::Matrix placement = Placement(ellipse->GetCenterPoint(), ellipse->GetAngle());
        sub.Transform(&placement);
        return Result(path->AddPath(&sub, TRUE));
    }
    case FeatureTypeEllipseArc: {
        const auto* arc = static_cast<const EllipseArc2dFeature*>(edge);
        double start = arc->GetStartAngle();
        const float sweep =
            ArcSweep(start, arc->GetEndAngle(), arc->GetDirection() == ArcDirectionClockwise ? 1 : 0, 0.0);
        if (sweep == 0.0f) {
            zeroSweep = true;
            return 0;
        }
        Gdiplus::GraphicsPath sub(Gdiplus::FillModeWinding);
        if (sub.AddArc(EllipseBox(arc->GetMajorRadius(), arc->GetMinorRadius()), static_cast<Gdiplus::REAL>(start),
                sweep) != Gdiplus::Ok)
            return 0;
        const Gdiplus::Matrix placement = Placement(arc->GetCenterPoint(), arc->GetAngle());
        sub.Transform(&placement);
        // TRUE connects the arc to the open figure, so that it continues the contour from the
        // previous edge instead of starting a separate one.
        return Result(path->AddPath(&sub, TRUE));
    }
    case FeatureTypeBSplineCurve: {
        const Handle(Geom2d_BSplineCurve) curve =
            ConvertFeatureToGeom2d::ConvertBSplineCurve(static_cast<const BSplineCurve2dFeature*>(edge));
        if (curve.IsNull())
            return 0;
        TColgp_SequenceOfPnt2d points;
        // The path receives the curve as straight pieces. The tolerance is a world length; both
        // callers pass that of one device pixel, so the pieces follow the scale of the plot.
        GeometryTool::ResolveBSplineCurveToPolyline(curve, tolerance, points);
        const std::vector<Gdiplus::PointF> p = ToPointsF(points);
        if (p.empty())
            return 0;
        return Result(path->AddLines(p.data(), static_cast<INT>(p.size())));
    }
    default:
        return 0;
    }
}

int PlotManager::AddPath(Gdiplus::GraphicsPath* path, const Feature2dBase* edge) const
{
    bool zeroSweep = false;
    // For callers with a single edge: the result is that of AddEdge, with an arc of no extent
    // reported as 0 like any other edge not added.
    return AddEdge(path, edge, WorldLength(1.0), zeroSweep);
}

Gdiplus::GraphicsPath* PlotManager::CreatePath(const Region2dFeature* region) const
{
    // Null comes back only for a missing region or one without edges. An edge that AddEdge does
    // not add is left out and the others still form the path. The caller owns the path.
    if (region == nullptr || region->GetFeatureCount() == 0)
        return nullptr;
    auto path = std::make_unique<Gdiplus::GraphicsPath>(Gdiplus::FillModeWinding);
    // Taken once before the loop, since each call inverts the world transform and the result is
    // the same for every edge.
    const double tolerance = WorldLength(1.0);
    for (int i = 0; i < region->GetFeatureCount(); ++i) {
        bool zeroSweep = false;
        AddEdge(path.get(), region->GetFeature(i), tolerance, zeroSweep);
    }
    return path.release();
}

Gdiplus::Region* PlotManager::CreateRegion(const Region2dFeature* region) const
{
    const std::unique_ptr<Gdiplus::GraphicsPath> path(CreatePath(region));
    if (!path)
        return nullptr;
    // The region takes its shape from the path, which is freed on return, and belongs to the
    // caller. DrawHatchFeature builds the outer area and each hole this way and gives up the whole
    // hatch when one of them is null.
    return new Gdiplus::Region(path.get());
}
