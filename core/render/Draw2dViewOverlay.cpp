// Command feedback drawn straight onto the window: the cursor, snap marks and texts, the angular
// snap line, the handle mark, pick marquees, and the frame of an embedded object.
#include "Draw2dView.h"

#include "CKV2RectTracker.h"
#include "Draw2dDocument.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "FeatureSelectTypes.h"
#include "FeatureTrackerBase.h"
#include "GeometryTool.h"
#include "Graphics.h"
#include "OleObject2dFeature.h"
#include "PartDrawing2dFeature.h"
#include "SelectionManager.h"
#include "Snap.h"
#include "Tolerance.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The cross-hair's arms reach this far beyond the aperture.
constexpr int kCrossArm = 15;
// DrawSnapMark pads its redraw boxes beyond the geometry because a pen this wide reaches one pixel
// past each outline.
constexpr float kSnapMarkPenWidth = 2.0f;
constexpr BYTE kAngularSnapLineAlpha = 210;
constexpr float kHandleMarkSide = 12.0f;
constexpr float kHandleMarkPenWidth = 2.0f;
// The snap text keeps at least this distance from the point.
constexpr int kSnapTextMinOffset = 10;
// Added to the aperture before the minimum applies: an aperture of 3 gives 9 and is raised to 10,
// an aperture of 8 gives 14.
constexpr int kSnapTextApertureGap = 6;
// Large changed areas are told to the window in bands of this many rows.
constexpr int kChangedBandHeight = 32;

// Gdiplus::Color takes the alpha first, and COLORREF holds red in its lowest byte, so the channels
// go through the Get macros and not through a cast.
Gdiplus::Color MakeColor(COLORREF c, BYTE alpha = 255)
{
    return Gdiplus::Color(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
}

// Rebuilds the colour from its three channels; the alpha is dropped, so the text comes out opaque
// whatever the palette holds.
QColor ToQColor(const QColor& c)
{
    return QColor(c.red(), c.green(), c.blue());
}

// Pixel values far outside the window still give an int.
int ClampToInt(double v)
{
    // NaN fails both comparisons below and would reach the cast, whose result is undefined for it.
    if (std::isnan(v))
        return 0;
    if (v <= INT_MIN)
        return INT_MIN;
    if (v >= INT_MAX)
        return INT_MAX;
    // Cuts toward zero, so -3.7 becomes -3; callers that need the pixel below apply floor first.
    return static_cast<int>(v);
}

// The names of the snap kinds in the order the text lists them.
struct SnapName {
    // One bit of the mask that GetSnapText tests. The order of the table, not the value of the
    // bit, decides the place in the text.
    unsigned long kind;
    const char* name;
};
const SnapName kSnapNames[] = {
    {0x8, "交点"},
    {0x40, "点"},
    {0x2, "端点"},
    {0x10, "中心点"},
    {0x4, "中点"},
    {0x20, "四半円点"},
    {0x100, "垂点"},
    {0x200, "接点"},
    {0x80, "等分割点"},
    {0x1, "近接点"},
};

// The half-width semi-voiced mark serves as the degree sign.
const char* const kDegreeSign = "ﾟ";

// A number of at most 8 significant digits without a trailing point.
CString FormatAngle(double angle)
{
    // Room for sign, eight digits, point and exponent. 45.0 gives "45", 22.5 gives "22.5", and
    // 33.3333333333 is rounded to "33.333333".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.8g", angle);
    CString text(buffer);
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '.')
        text = text.Left(text.GetLength() - 1);
    return text;
}

// Clips the segment from a to b to the rectangle [0, w] × [0, h]; false when nothing is left.
bool ClipSegment(Gdiplus::PointF& a, Gdiplus::PointF& b, double w, double h)
{
    // The visible part is kept as a range t0 to t1 along the segment, and each of the four borders
    // can only narrow it. For a = (-10, 5), b = (10, 5) in a 20 × 20 rectangle the left border
    // raises t0 to 0.5, the right one gives 1.5 and leaves t1 at 1, so the result runs from (0, 5)
    // to (10, 5).
    double t0 = 0.0, t1 = 1.0;
    const double dx = static_cast<double>(b.X) - a.X;
    const double dy = static_cast<double>(b.Y) - a.Y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.X - 0.0, w - a.X, a.Y - 0.0, h - a.Y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this border: it is either wholly outside, when q is
        // negative, or not limited by it. Dividing would fail here.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means that the segment enters across this border, so it moves the start; a
        // positive one means that it leaves, so it moves the end.
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both ends are computed before either is stored, since both formulas read the old a. When the
    // function returns false, a and b are unchanged.
    const Gdiplus::PointF start(static_cast<float>(a.X + t0 * dx), static_cast<float>(a.Y + t0 * dy));
    const Gdiplus::PointF end(static_cast<float>(a.X + t1 * dx), static_cast<float>(a.Y + t1 * dy));
    a = start;
    b = end;
    return true;
}

} // namespace

// Opens the overlay drawing for one overlay when none is open, and closes it again. Nothing can
// be drawn while a temporary-feature bracket holds the drawing context.
class Draw2dViewOverlayScope {
public:
    explicit Draw2dViewOverlayScope(Draw2dView& view)
        : m_view(view)
    {
        // With no drawing open the scope opens one on the window's own context. Otherwise it joins
        // the caller's bracket, which must have been opened by BeginDraw: a temporary-feature
        // bracket sets the context but creates no overlay graphics.
        if (view.GetDrawDC() == nullptr)
            m_opened = m_ready = view.BeginDraw(nullptr) != 0;
        else
            m_ready = !view.IsDrawingTemporaryFeature() && view.GetOverlayGraphics() != nullptr;
    }
    ~Draw2dViewOverlayScope()
    {
        // A bracket the caller opened stays open, so several overlays can share it and their
        // changed areas are told to the window once, in the caller's EndDraw. Early returns in the
        // drawing methods pass through here too.
        if (m_opened)
            m_view.EndDraw();
    }
    // A copy would end the bracket a second time, or while the first scope is still drawing.
    Draw2dViewOverlayScope(const Draw2dViewOverlayScope&) = delete;
    Draw2dViewOverlayScope& operator=(const Draw2dViewOverlayScope&) = delete;

    bool IsReady() const { return m_ready; }
    // The overlay graphics with smoothing off.
    Gdiplus::Graphics* GetGraphics() const
    {
        // Call this after IsReady() has returned true; otherwise the pointer may be null and is
        // used on the next line.
        Gdiplus::Graphics* graphics = m_view.GetOverlayGraphics();
        graphics->SetSmoothingMode(Gdiplus::SmoothingModeNone);
        return graphics;
    }

private:
    Draw2dView& m_view;
    // Set when this scope itself opened the drawing, and therefore owes the EndDraw.
    bool m_opened = false;
    bool m_ready = false;
};

// Tells the window which client pixels the graphic manager's redraw region covers. EndDraw,
// EndDrawTemporaryFeature and RestoreView call it; RestoreView does so before it empties the
// region, since afterwards there would be nothing left to tell.
void Draw2dView::NotifyFrontBufferChanged()
{
    if (m_view == nullptr)
        return;
    const Gdiplus::Region& clip = m_graphicManager.GetClipRegion();
    if (clip.IsEmpty())
        return;
    RECT client;
    m_view->GetClientRect(client);
    const QRect window(client.left, client.top, client.right - client.left, client.bottom - client.top);
    // Takes a box in client coordinates, rounds it outward and cuts it to the window. Boxes that
    // miss the window are dropped, so callers needn't test for that.
    auto tell = [this, &window](double x0, double y0, double x1, double y1) {
        // Every pixel whose centre may lie in the box.
        const QRect r = QRect(QPoint(ClampToInt(std::floor(x0)), ClampToInt(std::floor(y0))),
            QPoint(ClampToInt(std::ceil(x1)), ClampToInt(std::ceil(y1))))
                            .intersected(window);
        if (r.isEmpty())
            return;
        RECT rect;
        rect.left = r.left();
        rect.top = r.top();
        // QRect counts its last pixel as inside while RECT's right and bottom lie one beyond it. A
        // box from 10.2 to 12.5 becomes pixels 10 to 13, width 4, and right is 14.
        rect.right = r.left() + r.width();
        rect.bottom = r.top() + r.height();
        m_view->FrontBufferChanged(rect);
    };
    // An infinite region has no outline to walk, so the whole window is told.
    if (clip.IsInfinite()) {
        tell(window.left(), window.top(), window.right(), window.bottom());
        return;
    }
    // A long slanted line would be one box over the whole window: it is told as the bounds of
    // its outline within each band of rows, so that the window repaints little.
    for (const QPainterPath& part : clip.GetParts()) {
        for (const QPolygonF& polygon : part.toSubpathPolygons()) {
            // Cutting to the window, plus two pixels, bounds the number of bands below by the
            // window's height even when the outline runs far outside it.
            const QRectF box = polygon.boundingRect().intersected(QRectF(window).adjusted(-2, -2, 2, 2));
            if (box.isEmpty())
                continue;
            // A box no more than 64 pixels high or wide gains little from being split and is told
            // whole.
            if (box.height() <= 2 * kChangedBandHeight || box.width() <= 2 * kChangedBandHeight) {
                tell(box.left(), box.top(), box.right(), box.bottom());
                continue;
            }
            // Each edge widens only the bands its rows cross: one pass over the edges.
            const int bands = static_cast<int>(std::ceil(box.height() / kChangedBandHeight));
            // Each span starts reversed, from the right border to the left one, so that the first
            // edge sets both ends through min and max, and a band no edge crosses is still
            // recognisable as empty at the end.
            std::vector<std::pair<double, double>> spans(bands, {box.right(), box.left()});
            const int n = static_cast<int>(polygon.size());
            for (int i = 0; i < n; ++i) {
                const QPointF a = polygon[i];
                // The modulo joins the last point to the first, which closes the outline.
                const QPointF b = polygon[(i + 1) % n];
                // The polygon itself was not cut, only its bounding box, so each edge is limited
                // to the rows of the box; an edge wholly above or below ends with top past bottom.
                const double top = std::max(box.top(), std::min(a.y(), b.y()));
                const double bottom = std::min(box.bottom(), std::max(a.y(), b.y()));
                if (top > bottom)
                    continue;
                // A band whose last row the edge only touches counts too.
                const int first = std::clamp(static_cast<int>(std::ceil((top - box.top()) / kChangedBandHeight)) - 1, 0, bands - 1);
                // The clamp matters on the lower border: a box 96 rows high has three bands, and
                // an edge ending on row 96 would give index 3.
                const int last = std::clamp(static_cast<int>((bottom - box.top()) / kChangedBandHeight), 0, bands - 1);
                // Divides by the height of the edge, so it may be used for edges that aren't
                // horizontal. Horizontal ones take their two x values directly below.
                auto xAt = [&](double y) {
                    return a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
                };
                for (int band = first; band <= last; ++band) {
                    const double y0 = box.top() + band * kChangedBandHeight;
                    const double y1 = std::min(y0 + kChangedBandHeight, box.bottom());
                    // The part of edge a-b within the band's rows.
                    const double lo = std::max(y0, top);
                    const double hi = std::min(y1, bottom);
                    // Equal values pass: an edge that merely touches the band's border still
                    // widens its span.
                    if (lo > hi)
                        continue;
                    const double xa = a.y() == b.y() ? std::min(a.x(), b.x()) : xAt(lo);
                    const double xb = a.y() == b.y() ? std::max(a.x(), b.x()) : xAt(hi);
                    spans[band].first = std::min(spans[band].first, std::min(xa, xb));
                    spans[band].second = std::max(spans[band].second, std::max(xa, xb));
                }
            }
            for (int band = 0; band < bands; ++band) {
                const double y0 = box.top() + band * kChangedBandHeight;
                // Skips bands whose span is still reversed. The last band ends with the box: a
                // height of 100 gives four bands, the last one 4 rows high.
                if (spans[band].first <= spans[band].second)
                    tell(spans[band].first, y0, spans[band].second, std::min(y0 + kChangedBandHeight, box.bottom()));
            }
        }
    }
}

// ---- Cursor ----

int Draw2dView::DrawMouseCursor(
    const CPoint& point, int drawAperture, int size, int drawCross, COLORREF colour, unsigned long snapKinds)
{
    Draw2dViewOverlayScope scope(*this);
    if (!scope.IsReady())
        return 0;
    HDC dc = m_drawDC;
    // The exclusive-or pen carries colour ^ background, so over plain background the result is the
    // wanted colour. Red 0x0000FF on white 0xFFFFFF needs the pen 0xFFFF00. Over other pixels the
    // colour differs, but the cursor still stands out from them.
    const COLORREF background = IsPaperView() ? m_paperColor : m_partBackColor;
    // The raster mode and the pen belong to a context that may be the caller's; RestoreDC puts
    // both back.
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_XORPEN);
    dc->SelectPen(GdiPen{PS_SOLID, (colour ^ background) & 0xFFFFFF});
    const int x = point.x;
    const int y = point.y;
    const int a = size;
    if (drawCross) {
        // With a snap found, the arms stop at the aperture and leave its inside free for the snap
        // mark. For x = 100 and size 5 they cover 80 to 95 and 105 to 120. Without a snap, or with
        // no aperture, the arms cross at the point.
        if (snapKinds != 0 && a > 0) {
            dc->MoveTo(x - a - kCrossArm, y);
            dc->LineTo(x - a, y);
            dc->MoveTo(x + a + kCrossArm, y);
            dc->LineTo(x + a, y);
            dc->MoveTo(x, y - a - kCrossArm);
            dc->LineTo(x, y - a);
            dc->MoveTo(x, y + a + kCrossArm);
            dc->LineTo(x, y + a);
        } else {
            dc->MoveTo(x - a - kCrossArm, y);
            dc->LineTo(x + a + kCrossArm, y);
            dc->MoveTo(x, y - a - kCrossArm);
            dc->LineTo(x, y + a + kCrossArm);
        }
    }
    if (drawAperture) {
        const POINT square[5] = {{x + a, y + a}, {x + a, y - a}, {x - a, y - a}, {x - a, y + a}, {x + a, y + a}};
        dc->Polyline(square, 5);
    }
    dc->RestoreDC(saved);
    // One box covers arms and aperture, whichever were drawn. The extra 2 takes in the pixels on
    // the right and lower ends: size 5 gives a side of 42, from x - 20 to x + 22.
    const float side = static_cast<float>(2 * a + 2 * kCrossArm + 2);
    m_graphicManager.AddRedrawClip(Gdiplus::RectF(
        static_cast<float>(x - a - kCrossArm), static_cast<float>(y - a - kCrossArm), side, side));
    return 1;
}

// ---- Snap marks ----

int Draw2dView::DrawSnapMark(const gp_Pnt2d& worldPoint, int size, COLORREF colour, unsigned long snapKinds)
{
    // A mask with several kinds gets one mark, that of the first branch that matches, whereas
    // GetSnapText lists each kind it knows. Reordering the branches changes which mark wins.
    Draw2dViewOverlayScope scope(*this);
    if (!scope.IsReady())
        return 0;
    Gdiplus::Graphics* g = scope.GetGraphics();
    Gdiplus::PointF c;
    ConvertPointWorldToClient(worldPoint, c);
    const float x = c.X;
    const float y = c.Y;
    const float a = static_cast<float>(size);
    Gdiplus::Pen pen(MakeColor(colour), kSnapMarkPenWidth);
    // The box around a centre, reaching half to each side; used for the end mark and for the
    // redraw areas.
    auto square = [](float cx, float cy, float half) {
        return Gdiplus::RectF(cx - half, cy - half, 2.0f * half, 2.0f * half);
    };
    auto circle = [&](float r) { g->DrawEllipse(&pen, x - r, y - r, 2.0f * r, 2.0f * r); };
    Gdiplus::RectF clip;
    if (snapKinds & SnapPointTypeIntersection) {
        g->DrawLine(&pen, x - a, y - a, x + a, y + a);
        g->DrawLine(&pen, x + a, y - a, x - a, y + a);
        clip = square(x, y, a + 2.0f);
    } else if (snapKinds & SnapPointTypePointMarker) {
        circle(a);
        clip = square(x, y, a + 2.0f);
    } else if (snapKinds & SnapPointTypeEnd) {
        g->DrawRectangle(&pen, square(x, y, a));
        clip = square(x, y, a + 2.0f);
    } else if (snapKinds & SnapPointTypeCenter) {
        circle(0.3f * a);
        circle(a);
        clip = square(x, y, a + 2.0f);
    } else if (snapKinds & SnapPointTypeMiddle) {
        const Gdiplus::PointF triangle[3] = {{x, y - a}, {x + a, y + a}, {x - a, y + a}};
        g->DrawPolygon(&pen, triangle, 3);
        clip = Gdiplus::RectF(x - a - 2.0f, y - a - 2.0f, 2.0f * a + 4.0f, 2.0f * a + 4.0f);
    } else if (snapKinds & SnapPointTypeQuadrant) {
        circle(a);
        // Four ticks run from the circle out to twice its radius, so the redraw box must reach
        // past 2a: for a = 8 it spans 17 pixels to each side and 18 up and down.
        g->DrawLine(&pen, x, y - a, x, y - 2.0f * a);
        g->DrawLine(&pen, x, y + a, x, y + 2.0f * a);
        g->DrawLine(&pen, x - a, y, x - 2.0f * a, y);
        g->DrawLine(&pen, x + a, y, x + 2.0f * a, y);
        clip = Gdiplus::RectF(x - a - (a + 1.0f), y - a - (a + 2.0f), 2.0f * a + 2.0f * (a + 1.0f),
            2.0f * a + 2.0f * (a + 2.0f));
    } else if (snapKinds & SnapPointTypePerpendicular) {
        // Integer division comes before the conversion: a size of 8 gives 6, not 6.4, which keeps
        // the strokes on whole offsets from the point.
        const float b = static_cast<float>(4 * size / 5);
        g->DrawLine(&pen, x - a, y + b, x + a, y + b);
        g->DrawLine(&pen, x, y - b, x, y + b);
        clip = square(x, y, a + 2.0f);
    } else if (snapKinds & SnapPointTypeTangent) {
        // A circle of diameter 1.5a sits in the upper left of the mark, and the line touches it at
        // its lower right.
        const float side = 1.5f * a;
        g->DrawEllipse(&pen, x - a, y - a, side, side);
        // The point at 45 degrees on the circle, as a share of its box: half the side to the
        // centre and 0.5/√2 on to the rim, about 0.854.
        const float k = static_cast<float>(0.5 + 0.5 / std::sqrt(2.0));
        const float tx = x - a + k * side;
        const float ty = y - a + k * side;
        // The distance from the touching point to the mark's right border. Going z right and z up,
        // then z left and z down, gives a 45 degree line square to the radius. For a = 8 the
        // touching point is about x + 2.24 and z about 5.76.
        const float z = x + a - tx;
        g->DrawLine(&pen, x + a, ty - z, tx - z, ty + z);
        clip = Gdiplus::RectF(x - a - (a + 1.0f), y - a - (a + 2.0f), side + 2.0f * (a + 1.0f), side + 2.0f * (a + 2.0f));
    } else if (snapKinds & SnapPointTypeDivision) {
        g->DrawLine(&pen, x + a, y - a, x - a, y + a);
        // The diagonal spans 2a in x, so points at a third of a to either side of the centre cut
        // it into three equal parts; short cross strokes mark them.
        const float third = a / 3.0f;
        const Gdiplus::PointF marks[2] = {{x + third, y - third}, {x - third, y + third}};
        for (const Gdiplus::PointF& m : marks)
            g->DrawLine(&pen, m.X - 2.5f, m.Y - 2.5f, m.X + 2.5f, m.Y + 2.5f);
        clip = square(x, y, a + 2.0f);
    } else if (snapKinds & SnapPointTypeNear) {
        // The circle is limited to a radius of 2.5 pixels, and its redraw box follows that radius
        // rather than the size.
        const float r = std::min(a, 2.5f);
        circle(r);
        clip = square(x, y, r + 2.0f);
    } else {
        // A mask with none of these kinds draws nothing, adds no redraw area and still counts as
        // success.
        return 1;
    }
    m_graphicManager.AddRedrawClip(clip);
    return 1;
}

// ---- Snap texts ----

CString Draw2dView::GetSnapText(unsigned long snapKinds, int showAngle, double angle)
{
    // The bits 0x8 and 0x2 give "交点/端点", and an angle of 45 adds "/45ﾟ". Bits missing from the
    // table are ignored, so the text can be empty.
    CString text;
    for (const SnapName& name : kSnapNames) {
        if ((snapKinds & name.kind) == 0)
            continue;
        if (!text.IsEmpty())
            text += "/";
        text += CStringFromUtf8(name.name);
    }
    if (showAngle) {
        if (!text.IsEmpty())
            text += "/";
        text += FormatAngle(angle);
        text += CStringFromUtf8(kDegreeSign);
    }
    return text;
}

// Places the box with its lower left corner at (left, bottom), so it grows upward and to the
// right. The overlay graphics must be open: both callers hold a scope while they call.
int Draw2dView::DrawTextBox(const CString& text, int left, int bottom)
{
    Gdiplus::Graphics* g = m_overlayGraphics.get();
    g->SetSmoothingMode(Gdiplus::SmoothingModeNone);
    const QString label = ToQString(text);
    const QFont font = QGuiApplication::font();
    const QFontMetricsF metrics(font);
    // Rounded up to whole pixels so that the label's last fraction isn't cut off by the box.
    const float width = static_cast<float>(std::ceil(metrics.horizontalAdvance(label)));
    const float height = static_cast<float>(std::ceil(metrics.height()));
    const QPalette palette = QGuiApplication::palette();
    const QColor back = palette.color(QPalette::ToolTipBase);
    const QColor fore = palette.color(QPalette::ToolTipText);

    const Gdiplus::RectF box(static_cast<float>(left), static_cast<float>(bottom) - height, width, height);
    Gdiplus::SolidBrush fill(Gdiplus::Color(255, back.red(), back.green(), back.blue()));
    g->FillRectangle(&fill, box);
    Gdiplus::Pen outline(Gdiplus::Color(255, 0, 0, 0), 0.0f);
    g->DrawRectangle(&outline, box);
    // The text goes through Qt directly. The box is in client pixels, so the transform is reset
    // for it, and save and restore keep font, pen and transform from leaking into later drawing.
    if (QPainter* p = g->GetPainter()) {
        p->save();
        p->resetTransform();
        p->setFont(font);
        p->setPen(ToQColor(fore));
        p->drawText(QRectF(box.X, box.Y, box.Width, box.Height), Qt::AlignCenter, label);
        p->restore();
    }
    m_graphicManager.AddRedrawClip(Gdiplus::RectF(box.X - 1.0f, box.Y - 1.0f, box.Width + 2.0f, box.Height + 2.0f));
    return 1;
}

int Draw2dView::DrawSnapText(const CPoint& point, int aperture, unsigned long snapKinds, int showAngle, double angle)
{
    // Tested before the scope is made, so that a call with nothing to show doesn't open the
    // window's context.
    if (snapKinds == 0 && !showAngle)
        return 0;
    Draw2dViewOverlayScope scope(*this);
    if (!scope.IsReady())
        return 0;
    const CString text = GetSnapText(snapKinds, showAngle, angle);
    if (text.IsEmpty())
        return 0;
    const int h = std::max(aperture + kSnapTextApertureGap, kSnapTextMinOffset);
    return DrawTextBox(text, point.x + h, point.y - h);
}

int Draw2dView::DrawSnapAngleText(const CPoint& point, int offset, double angle)
{
    const CString number = FormatAngle(angle);
    if (number.IsEmpty())
        return 0;
    Draw2dViewOverlayScope scope(*this);
    if (!scope.IsReady())
        return 0;
    // Moved by the offset plus 2 pixels right and up, without the minimum distance DrawSnapText
    // keeps.
    return DrawTextBox(number + CStringFromUtf8(kDegreeSign), point.x + offset + 2, point.y - offset - 2);
}

// ---- Angular snap line ----

int Draw2dView::DrawAngularSnapLine(const gp_Pnt2d& worldPoint, double angle1, double angle2, COLORREF colour)
{
    Draw2dViewOverlayScope scope(*this);
    if (!scope.IsReady())
        return 0;
    Gdiplus::Graphics* g = scope.GetGraphics();
    RECT client;
    m_view->GetClientRect(client);
    const double w = client.right - client.left;
    const double h = client.bottom - client.top;
    Gdiplus::PointF start;
    ConvertPointWorldToClient(worldPoint, start);
    const double x = start.X;
    const double y = start.Y;
    const double theta = GeometryTool::CorrectAngle(angle1 + angle2);
    // The tolerance is in radians while theta is in degrees; dividing by PI180 converts it.
    const double tolerance = ANGLE_TOLERANCE / PI180;
    double ex = 0.0, ey = 0.0;
    // The vertical directions are taken apart because the tangent grows without limit there; the
    // line then ends on the window's top or bottom.
    if (std::fabs(theta - 90.0) <= tolerance) {
        ex = x;
        ey = 0.0;
    } else if (std::fabs(theta - 270.0) <= tolerance) {
        ex = x;
        ey = h;
    } else if (theta < 90.0 || theta > 270.0) {
        // Client y grows downward, hence the minus. From (100, 300) at 45 degrees in a window 400
        // wide the line reaches y = 300 - 300 = 0 at the right border.
        ex = w;
        ey = y - std::tan(theta * PI180) * (w - x);
    } else {
        ex = 0.0;
        // The same toward the left border: from (100, 300), 135 degrees ends at y = 200 and 225
        // degrees at y = 400.
        ey = y - std::tan((180.0 - theta) * PI180) * x;
    }
    // Near the vertical the far end lies beyond what a stroke or a clip region can take: only
    // the part inside the window is drawn, the same pixels.
    Gdiplus::PointF end(static_cast<float>(ex), static_cast<float>(ey));
    // Conversion to float can overflow to infinity, which the clipping arithmetic would turn into
    // NaN, so the end is tested first.
    if (!std::isfinite(end.X) || !std::isfinite(end.Y) || !ClipSegment(start, end, w, h))
        return 0;

    const float dash = static_cast<float>(m_graphicManager.GetRatioPageToDevice());
    Gdiplus::Pen pen(MakeColor(colour, kAngularSnapLineAlpha), 0.0f);
    // A zero or infinite ratio can't serve as a dash length; the line is then drawn without a
    // pattern.
    if (dash > 0.0f && std::isfinite(dash)) {
        const Gdiplus::REAL pattern[2] = {dash, dash};
        pen.SetDashPattern(pattern, 2);
    }
    g->DrawLine(&pen, start, end);
    // The redraw area follows the line itself, not its bounding box. NotifyFrontBufferChanged can
    // then tell a slanted line as narrow bands.
    Gdiplus::GraphicsPath path;
    path.AddLine(start, end);
    m_graphicManager.AddRedrawClip(&path, 2.0f);
    return 1;
}

// ---- Handle mark ----

int Draw2dView::DrawFeatureTrackerHitMark(int handle, COLORREF colour)
{
    const SelectionManager* selection = m_document ? m_document->GetSelectionManager() : nullptr;
    const FeatureTrackerBase* tracker = selection ? selection->GetFeatureTracker() : nullptr;
    // No mark is drawn while a tracker is being dragged.
    if (tracker == nullptr || tracker->IsTracking())
        return 0;
    Gdiplus::PointF point;
    if (!tracker->GetHandleClientPoint(this, handle, point))
        return 0;
    Draw2dViewOverlayScope scope(*this);
    if (!scope.IsReady())
        return 0;
    Gdiplus::Graphics* g = scope.GetGraphics();
    // The mark is centred on the handle: 6 pixels to each side, 8 with the margin for the pen in
    // the redraw area.
    const float half = kHandleMarkSide / 2.0f;
    Gdiplus::Pen pen(MakeColor(colour), kHandleMarkPenWidth);
    g->DrawRectangle(&pen, point.X - half, point.Y - half, kHandleMarkSide, kHandleMarkSide);
    m_graphicManager.AddRedrawClip(
        Gdiplus::RectF(point.X - half - 2.0f, point.Y - half - 2.0f, kHandleMarkSide + 4.0f, kHandleMarkSide + 4.0f));
    return 1;
}

// ---- Marquees ----

int Draw2dView::DrawMarquee(const POINT* points, int count, bool dotted, bool line)
{
    Draw2dViewOverlayScope scope(*this);
    if (!scope.IsReady())
        return 0;
    HDC dc = m_drawDC;
    const int saved = dc->SaveDC();
    // Inverts what lies beneath, so the pen's colour has no effect and 0 will do.
    dc->SetROP2(R2_NOT);
    // Leaves the gaps of the dotted pen as they are; with an opaque background they would be drawn
    // as well.
    dc->SetBkMode(TRANSPARENT);
    dc->SelectPen(GdiPen{dotted ? PS_DOT : PS_SOLID, 0});
    if (line) {
        dc->MoveTo(points[0].x, points[0].y);
        dc->LineTo(points[1].x, points[1].y);
    } else {
        dc->Polyline(points, count);
    }
    dc->RestoreDC(saved);
    // Needs at least one point, and two when line is set. The callers see to that: each passes two
    // or more.
    LONG x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        y0 = std::min(y0, points[i].y);
        x1 = std::max(x1, points[i].x);
        y1 = std::max(y1, points[i].y);
    }
    m_graphicManager.AddRedrawClip(Gdiplus::RectF(static_cast<float>(x0) - 1.0f, static_cast<float>(y0) - 1.0f,
        static_cast<float>(x1 - x0) + 2.0f, static_cast<float>(y1 - y0) + 2.0f));
    return 1;
}

int Draw2dView::DrawRectangleMarquee(const CPoint& p1, const CPoint& p2, FeatureSelectPartMode mode)
{
    // Equal corners span nothing. A rectangle with no width or no height is still drawn, as a
    // line.
    if (p1 == p2)
        return 0;
    const POINT outline[5] = {{p1.x, p1.y}, {p2.x, p1.y}, {p2.x, p2.y}, {p1.x, p2.y}, {p1.x, p1.y}};
    // A solid outline stands for the whole mode and a dotted one for the others;
    // DrawPolygonMarquee follows the same rule.
    return DrawMarquee(outline, 5, mode != FeatureSelectPartWhole, false);
}

int Draw2dView::DrawPolygonMarquee(const CArray<CPoint, CPoint>& points, FeatureSelectPartMode mode)
{
    const int count = static_cast<int>(points.GetSize());
    if (count < 2)
        return 0;
    // A copy, because closing the outline may add a point that the caller's array must not
    // receive.
    std::vector<POINT> outline(points.GetData(), points.GetData() + count);
    // Two points stay a single line, and an outline whose ends already meet isn't closed twice.
    if (count > 2 && !(outline.back() == outline.front()))
        outline.push_back(outline.front());
    return DrawMarquee(outline.data(), static_cast<int>(outline.size()), mode != FeatureSelectPartWhole, false);
}

int Draw2dView::DrawPolylineMarquee(const CArray<CPoint, CPoint>& points)
{
    const int count = static_cast<int>(points.GetSize());
    if (count < 2)
        return 0;
    std::vector<POINT> line(points.GetData(), points.GetData() + count);
    // Left open, unlike the polygon, and dotted whatever the selection mode.
    return DrawMarquee(line.data(), count, true, false);
}

int Draw2dView::DrawLineMarquee(const CPoint& p1, const CPoint& p2)
{
    const POINT line[2] = {p1, p2};
    return DrawMarquee(line, 2, true, true);
}

// ---- Frame of an embedded object ----

int Draw2dView::SetupTracker(
    const OleObject2dFeature* object, const DrawingFeatureBase* drawing, CKV2RectTracker& tracker) const
{
    if (object == nullptr)
        return 0;
    // Bounds with fewer than two points leave the extent at zero, and the frame becomes an empty
    // rectangle at the world origin.
    TColgp_SequenceOfPnt2d bounds;
    object->GetBounds(bounds);
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    // The outline is closed: its last point repeats the first.
    for (int i = 1; i < bounds.Length(); ++i) {
        gp_Pnt2d world;
        ConvertPointLocalToWorld(drawing, bounds.Value(i), world);
        if (i == 1) {
            xmin = xmax = world.X();
            ymin = ymax = world.Y();
        } else {
            xmin = std::min(xmin, world.X());
            ymin = std::min(ymin, world.Y());
            xmax = std::max(xmax, world.X());
            ymax = std::max(ymax, world.Y());
        }
    }
    gp_Pnt2d min, max;
    m_graphicManager.GetWorldSpace(min, max);
    int width = 0, height = 0;
    m_graphicManager.GetDeviceSize(width, height);
    const double ppu = m_graphicManager.GetRatioWorldToDevice();
    CRect rect;
    rect.left = ClampToInt((xmin - min.X()) * ppu);
    // World y grows upward and client y downward: with a height of 600, a lower limit at 0 and 2
    // pixels per unit, y = 10 lands on row 580.
    rect.bottom = ClampToInt(height - (ymin - min.Y()) * ppu);
    // The width is cut to whole pixels by itself and then added to left, so the frame keeps its
    // size while it moves. With left 10.7 and width 20.6 this gives 10 and 30. The sum is made in
    // double, so clamped values can't overflow.
    rect.right = ClampToInt(static_cast<double>(rect.left) + ClampToInt(std::fabs(xmax - xmin) * ppu));
    rect.top = ClampToInt(static_cast<double>(rect.bottom) - ClampToInt(std::fabs(ymax - ymin) * ppu));
    tracker.m_rect = rect;
    tracker.m_sizeMin = CSize(10, 10);
    // Items stay passive, so the hatched inside of an open or active item never applies.
    const auto* part = dynamic_cast<const PartDrawing2dFeature*>(drawing);
    // The frame is the upright extent of the world points, which doesn't follow the sides of a
    // turned object, so in a rotated drawing on paper it gets no handles.
    if (part && IsPaperView() && std::fabs(part->GetAngle()) > POINT_TOLERANCE) {
        tracker.m_nStyle = CRectTracker::dottedLine;
        tracker.m_handleMask = 0;
    } else {
        tracker.m_nStyle = CRectTracker::resizeInside | CRectTracker::dottedLine;
    }
    return 1;
}
