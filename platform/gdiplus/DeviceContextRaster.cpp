// GDI's raster drawing on a device context: cosmetic pens, brushes and raster operations.
#include "DeviceContext.h"

#include "SharedPainter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// The dots of a one-pixel PS_DOT pen: three on, three off.
constexpr int kDotOn = 3;
constexpr int kDotPeriod = 6;

// COLORREF keeps red in its low byte and QRgb keeps blue there, so the channels are taken apart
// rather than the number passed on. 0x0000FF becomes (255, 0, 0), pure red, and the result is
// fully opaque.
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The painter's mode for a binary raster operation, with the colour a constant one replaces
// the pen's by; false for R2_NOP and unknown ones.
bool CompositionOf(int rop, QPainter::CompositionMode& mode, const QColor*& constant)
{
    // The two constants are static because the caller gets a pointer to them and uses it after
    // this function has returned.
    static const QColor black(0, 0, 0);
    static const QColor white(255, 255, 255);
    // Null means that the pen's own colour applies. Clearing it first leaves only the black and
    // white cases to set it.
    constant = nullptr;
    switch (rop) {
    case R2_BLACK:
        mode = QPainter::CompositionMode_Source;
        constant = &black;
        return true;
    case R2_NOTMERGEPEN:
        mode = QPainter::RasterOp_NotSourceAndNotDestination;
        return true;
    case R2_MASKNOTPEN:
        mode = QPainter::RasterOp_NotSourceAndDestination;
        return true;
    case R2_NOTCOPYPEN:
        mode = QPainter::RasterOp_NotSource;
        return true;
    case R2_MASKPENNOT:
        mode = QPainter::RasterOp_SourceAndNotDestination;
        return true;
    case R2_NOT:
        mode = QPainter::RasterOp_NotDestination;
        return true;
    case R2_XORPEN:
        mode = QPainter::RasterOp_SourceXorDestination;
        return true;
    case R2_NOTMASKPEN:
        mode = QPainter::RasterOp_NotSourceOrNotDestination;
        return true;
    case R2_MASKPEN:
        mode = QPainter::RasterOp_SourceAndDestination;
        return true;
    case R2_NOTXORPEN:
        mode = QPainter::RasterOp_NotSourceXorDestination;
        return true;
    case R2_MERGENOTPEN:
        mode = QPainter::RasterOp_NotSourceOrDestination;
        return true;
    case R2_COPYPEN:
        mode = QPainter::CompositionMode_Source;
        return true;
    case R2_MERGEPENNOT:
        mode = QPainter::RasterOp_SourceOrNotDestination;
        return true;
    case R2_MERGEPEN:
        mode = QPainter::RasterOp_SourceOrDestination;
        return true;
    case R2_WHITE:
        mode = QPainter::CompositionMode_Source;
        constant = &white;
        return true;
    default:
        // The mode is left unassigned here, so a caller must return on false before using it.
        return false;
    }
}

// The pixels of a GDI line from a to b, b left out.
template <typename Visit>
void LinePixels(QPoint a, QPoint b, Visit visit)
{
    // This is Bresenham's algorithm in whole numbers. From (0,0) to (3,1) it visits (0,0), (1,0)
    // and (2,1). Leaving out the end lets joined segments share a vertex without visiting it
    // twice, which would undo itself under an XOR mode.
    const int dx = std::abs(b.x() - a.x());
    const int dy = std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    int x = a.x();
    int y = a.y();
    int err = dx - dy;
    // The longer axis sets the number of pixels, and a line whose ends coincide has none.
    const int steps = std::max(dx, dy);
    for (int i = 0; i < steps; ++i) {
        visit(QPoint(x, y));
        // Both tests below use this one value taken before err changes, so a single step may move
        // along both axes and give a diagonal.
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

// Hands back the pen that was selected so that the caller can select it again after drawing. The
// copy has to be taken before the assignment.
GdiPen DeviceContext::SelectPen(const GdiPen& pen)
{
    const GdiPen previous = m_gdi.pen;
    m_gdi.pen = pen;
    return previous;
}

GdiBrush DeviceContext::SelectBrush(const GdiBrush& brush)
{
    const GdiBrush previous = m_gdi.brush;
    m_gdi.brush = brush;
    return previous;
}

// An operation out of range leaves the current one in place and gives 0, which is no valid
// operation and so can't be mistaken for a previous one.
int DeviceContext::SetROP2(int rop)
{
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    const int previous = m_gdi.rop2;
    m_gdi.rop2 = rop;
    return previous;
}

// PaintPixels reads this mode to decide whether the gaps of a dotted or dashed pen are painted
// (OPAQUE) or left as they are.
int DeviceContext::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    const int previous = m_gdi.bkMode;
    m_gdi.bkMode = mode;
    return previous;
}

// Besides the gaps of broken lines, this colour paints the set bits of a pattern brush in
// FillDeviceRect.
COLORREF DeviceContext::SetBkColor(COLORREF color)
{
    const COLORREF previous = m_gdi.bkColor;
    m_gdi.bkColor = color;
    return previous;
}

// In FillDeviceRect this colour paints the clear bits of a pattern brush.
COLORREF DeviceContext::SetTextColor(COLORREF color)
{
    const COLORREF previous = m_gdi.textColor;
    m_gdi.textColor = color;
    return previous;
}

// Only MM_TEXT is accepted, where one logical unit is one pixel. ToDevice relies on this, as it
// shifts coordinates but doesn't scale them.
int DeviceContext::SetMapMode(int mode)
{
    if (mode != MM_TEXT)
        return 0;
    const int previous = m_gdi.mapMode;
    m_gdi.mapMode = mode;
    return previous;
}

POINT DeviceContext::SetViewportOrg(int x, int y)
{
    const POINT previous = m_gdi.viewportOrg;
    m_gdi.viewportOrg = POINT{x, y};
    return previous;
}

POINT DeviceContext::SetWindowOrg(int x, int y)
{
    const POINT previous = m_gdi.windowOrg;
    m_gdi.windowOrg = POINT{x, y};
    return previous;
}

// Pushes a copy of the whole m_gdi state and returns the new depth, so the first save is level 1
// and that number can be given to RestoreDC.
int DeviceContext::SaveDC()
{
    m_saved.push_back(m_gdi);
    return static_cast<int>(m_saved.size());
}

// A positive level names a save by its number, and a negative one counts back from the latest.
// With three saves, -1 means level 3 and -3 means level 1, while 0, 4 and -4 fail and change
// nothing.
BOOL DeviceContext::RestoreDC(int level)
{
    const int count = static_cast<int>(m_saved.size());
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count)
        return FALSE;
    m_gdi = m_saved[static_cast<size_t>(target - 1)];
    // The restored level goes too, along with those saved after it: restoring level 2 of 3 leaves
    // one. The state must be copied out before this drops it.
    m_saved.resize(static_cast<size_t>(target - 1));
    return TRUE;
}

// The window origin is the logical point that lands on the viewport origin. With a window origin
// of 10 and a viewport origin of 100, x = 15 becomes 105.
QPoint DeviceContext::ToDevice(int x, int y) const
{
    return QPoint(x - m_gdi.windowOrg.x + m_gdi.viewportOrg.x, y - m_gdi.windowOrg.y + m_gdi.viewportOrg.y);
}

// The position is kept in logical units and converted only when a line is drawn, so a change of
// origin in between also moves the start of the next line.
POINT DeviceContext::MoveTo(int x, int y)
{
    const POINT previous = m_gdi.position;
    m_gdi.position = POINT{x, y};
    return previous;
}

// Sorts the pixels of a joined line into drawn ones and gaps without painting them, so that
// PaintPixels can colour each group at once. Without startAtPosition the first point is the start
// and must exist. A PS_NULL pen adds nothing to either list.
void DeviceContext::StrokePixels(const POINT* points, int count, bool startAtPosition, std::vector<QPoint>& on,
    std::vector<QPoint>& off) const
{
    if (m_gdi.pen.style == PS_NULL)
        return;
    const bool dotted = m_gdi.pen.style == PS_DOT || m_gdi.pen.style == PS_DASH;
    // A dash is 18 pixels on and 6 off; styles other than PS_DOT and PS_DASH are drawn solid.
    const int dotOn = m_gdi.pen.style == PS_DASH ? 18 : kDotOn;
    const int period = m_gdi.pen.style == PS_DASH ? 24 : kDotPeriod;
    // The phase lives outside the segment loop, so the pattern runs on around corners instead of
    // starting again. For PS_DOT, pixels 0 to 2 are on, 3 to 5 off, and 6 is on again.
    int phase = 0;
    auto visit = [&](QPoint p) {
        if (!dotted || phase < dotOn)
            on.push_back(p);
        else
            off.push_back(p);
        phase = (phase + 1) % period;
    };
    QPoint from = startAtPosition ? ToDevice(m_gdi.position.x, m_gdi.position.y) : ToDevice(points[0].x, points[0].y);
    for (int i = startAtPosition ? 0 : 1; i < count; ++i) {
        const QPoint to = ToDevice(points[i].x, points[i].y);
        LinePixels(from, to, visit);
        from = to;
    }
}

// Both PaintPixels and FillDeviceRect draw through here, which is what puts the clip region in
// place before their drawing runs.
BOOL DeviceContext::Paint(const std::function<void(QPainter&)>& paint)
{
    return Gdiplus::detail::PaintOnDevice(m_target, [&](QPainter& p) {
        if (m_hasClip)
            p.setClipRegion(GetClipRegion());
        paint(p);
    })
        ? TRUE
        : FALSE;
}

BOOL DeviceContext::PaintPixels(const std::vector<QPoint>& on, const std::vector<QPoint>& off)
{
    QPainter::CompositionMode mode;
    const QColor* constant = nullptr;
    // An operation without a mode, such as R2_NOP, succeeds and paints nothing.
    if (!CompositionOf(m_gdi.rop2, mode, constant))
        return TRUE;
    const bool gaps = m_gdi.bkMode == OPAQUE && !off.empty();
    if (on.empty() && !gaps)
        return TRUE;
    return Paint([&](QPainter& p) {
        p.setCompositionMode(mode);
        if (!on.empty()) {
            // Width 0 makes a cosmetic pen in Qt, one pixel wide under any transformation.
            p.setPen(QPen(constant ? *constant : ToQColor(m_gdi.pen.color), 0));
            p.drawPoints(on.data(), static_cast<int>(on.size()));
        }
        if (gaps) {
            p.setPen(QPen(constant ? *constant : ToQColor(m_gdi.bkColor), 0));
            p.drawPoints(off.data(), static_cast<int>(off.size()));
        }
    });
}

BOOL DeviceContext::LineTo(int x, int y)
{
    if (m_target == nullptr)
        return FALSE;
    const POINT to{x, y};
    std::vector<QPoint> on, off;
    // The start is read from m_gdi.position, so the pixels must be collected before the position
    // moves to the new point.
    StrokePixels(&to, 1, true, on, off);
    m_gdi.position = to;
    return PaintPixels(on, off);
}

// Neither reads nor moves the current position, unlike LineTo. The last point itself isn't
// painted.
BOOL DeviceContext::Polyline(const POINT* points, int count)
{
    if (m_target == nullptr || points == nullptr || count < 2)
        return FALSE;
    std::vector<QPoint> on, off;
    StrokePixels(points, count, false, on, off);
    return PaintPixels(on, off);
}

// Takes a rectangle already in device coordinates. A BS_NULL brush or an empty rectangle counts as
// success with nothing painted.
BOOL DeviceContext::FillDeviceRect(const QRect& rect, const GdiBrush& brush, int mode)
{
    if (brush.style == BS_NULL || rect.isEmpty())
        return TRUE;
    QBrush qbrush;
    if (brush.style == BS_PATTERN) {
        QImage tile(8, 8, QImage::Format_RGB32);
        const QRgb set = ToQColor(m_gdi.bkColor).rgb();
        const QRgb clear = ToQColor(m_gdi.textColor).rgb();
        // The highest bit of a row is its leftmost pixel: 0xAA sets columns 0, 2, 4 and 6, which
        // take the background colour, and the others take the text colour.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.setPixel(x, y, (brush.pattern[y] & (0x80 >> x)) ? set : clear);
        qbrush = QBrush(tile);
    } else {
        qbrush = QBrush(ToQColor(brush.color));
    }
    return Paint([&](QPainter& p) {
        p.setCompositionMode(static_cast<QPainter::CompositionMode>(mode));
        // The pattern is anchored to the device and not to the rectangle, so neighbouring fills
        // join without a seam.
        p.setBrushOrigin(0, 0);
        p.fillRect(rect, qbrush);
    });
}

// The right and bottom edges are exclusive, and swapped edges are put in order first. The fill and
// the border both follow the current raster operation.
BOOL DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    if (m_target == nullptr)
        return FALSE;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    QPainter::CompositionMode mode;
    const QColor* constant = nullptr;
    if (!CompositionOf(m_gdi.rop2, mode, constant))
        return TRUE;
    BOOL result = TRUE;
    const QPoint a = ToDevice(left, top);
    const QPoint b = ToDevice(right, bottom);
    if (m_gdi.pen.style == PS_NULL) {
        // Without a border the fill stops one pixel short of the exclusive edges: from 0 to 10 it
        // covers 0 to 8.
        result = FillDeviceRect(QRect(a, QSize(b.x() - a.x() - 1, b.y() - a.y() - 1)), m_gdi.brush, mode);
    } else {
        // The fill keeps clear of the border, since a pixel painted by both would come out wrong
        // under an XOR mode. From 0 to 10 the border takes 0 and 9 and the fill 1 to 8; a side of
        // 2 or less has no inside.
        if (right - left > 2 && bottom - top > 2)
            result = FillDeviceRect(QRect(a + QPoint(1, 1), QSize(b.x() - a.x() - 2, b.y() - a.y() - 2)),
                m_gdi.brush, mode);
        // The path returns to its first corner because each segment leaves out its end. A 10 by 10
        // rectangle thus gets 4 times 9, or 36, border pixels, each visited once.
        const POINT outline[5] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
        std::vector<QPoint> on, off;
        StrokePixels(outline, 5, false, on, off);
        result = PaintPixels(on, off) && result;
    }
    return result;
}

BOOL DeviceContext::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    if (m_target == nullptr)
        return FALSE;
    QRect rect(ToDevice(x, y), QSize(width, height));
    // A negative width or height reaches left or up from the point, and this turns it into a
    // positive size that isn't taken for empty.
    rect = rect.normalized();
    GdiBrush brush = m_gdi.brush;
    QPainter::CompositionMode mode;
    switch (rop) {
    case PATCOPY:
        mode = QPainter::CompositionMode_Source;
        break;
    case PATINVERT:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case DSTINVERT:
        mode = QPainter::RasterOp_NotDestination;
        break;
    case NOTPATCOPY:
        mode = QPainter::RasterOp_NotSource;
        break;
    case BLACKNESS:
    case WHITENESS:
        mode = QPainter::CompositionMode_Source;
        // These two ignore the selected brush, even a BS_NULL one. Only the local copy is
        // replaced, so the selection stays.
        brush = GdiBrush{BS_SOLID, rop == BLACKNESS ? 0x000000u : 0xFFFFFFu, {}};
        break;
    default:
        return FALSE;
    }
    if (brush.style == BS_NULL && rop != DSTINVERT)
        return TRUE;
    // Inverting needs no brush, but FillDeviceRect would skip a BS_NULL one, so a solid style is
    // put in its place; its colour has no effect.
    if (rop == DSTINVERT)
        brush.style = BS_SOLID;
    return FillDeviceRect(rect, brush, mode);
}

// Copies the brush over the pixels whatever SetROP2 has chosen. The right and bottom edges are
// exclusive, and an empty or reversed rectangle paints nothing and succeeds.
BOOL DeviceContext::FillRect(const RECT& rect, const GdiBrush& brush)
{
    if (m_target == nullptr)
        return FALSE;
    const QPoint a = ToDevice(rect.left, rect.top);
    const QPoint b = ToDevice(rect.right, rect.bottom);
    return FillDeviceRect(QRect(a, QSize(b.x() - a.x(), b.y() - a.y())), brush, QPainter::CompositionMode_Source);
}

BOOL DeviceContext::FrameRect(const RECT& rect, const GdiBrush& brush)
{
    if (m_target == nullptr)
        return FALSE;
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return TRUE;
    // The frame is one pixel thick and lies inside the rectangle. The sides overlap at the
    // corners, which does no harm because FillRect overwrites rather than combines.
    const RECT sides[4] = {{rect.left, rect.top, rect.right, rect.top + 1},
        {rect.left, rect.bottom - 1, rect.right, rect.bottom}, {rect.left, rect.top, rect.left + 1, rect.bottom},
        {rect.right - 1, rect.top, rect.right, rect.bottom}};
    BOOL result = TRUE;
    // FillRect stands before the && so that the remaining sides are still painted after one has
    // failed.
    for (const RECT& side : sides)
        result = FillRect(side, brush) && result;
    return result;
}
