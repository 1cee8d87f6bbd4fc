/*
 * Computes where a tracker's handles and outer frame lie, from its rectangle, style bits and
 * handle size. The handle size feeds both the frame and the handle squares, and being virtual it
 * lets a derived class change both at once. The drawing and dragging hooks are empty.
 */
#include "RectTracker.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The default handle size in pixels.
constexpr int kDefaultHandleSize = 6;
// Edge handles need this much room beyond three handles.
constexpr int kEdgeHandleRoom = 4;

} // namespace

CRectTracker::CRectTracker()
    : m_nHandleSize(kDefaultHandleSize)
{
}

CRectTracker::CRectTracker(LPCRECT rect, UINT style)
    : m_nStyle(style),
      m_rect(rect),
      m_nHandleSize(kDefaultHandleSize)
{
}

CRectTracker::~CRectTracker() = default;

void CRectTracker::DrawTrackerRect(LPCRECT, CDC*)
{
}

void CRectTracker::AdjustRect(int, LPRECT)
{
}

void CRectTracker::OnChangedRect(const CRect&)
{
}

UINT CRectTracker::GetHandleMask() const
{
    // Bit n stands for handle n, so 0x0F is the four corners.
    UINT mask = 0x0F;
    const int room = 3 * m_nHandleSize + kEdgeHandleRoom;
    // 0x50 is bits 4 and 6, top and bottom. With handles of 6 the room is 22, so a width of 23
    // shows them and 22 does not.
    if (std::abs(m_rect.Width()) > room)
        mask |= 0x50;
    if (std::abs(m_rect.Height()) > room)
        mask |= 0xA0;
    return mask;
}

int CRectTracker::GetHandleSize(LPCRECT rect) const
{
    const CRect r = rect ? CRect(*rect) : m_rect;
    int size = m_nHandleSize;
    // An 8 by 30 rectangle gets handles of 4 instead of 6, so opposite corners do not overlap.
    if ((m_nStyle & resizeOutside) == 0)
        size = std::min(size, std::min(std::abs(r.Width()), std::abs(r.Height())) / 2);
    return size;
}

void CRectTracker::GetTrueRect(LPRECT trueRect) const
{
    if (trueRect == nullptr)
        return;
    CRect r = m_rect;
    r.NormalizeRect();
    int grow = 0;
    // Handles of 6 add 5 pixels on each side; an outline makes it 6.
    if (m_nStyle & (resizeOutside | hatchedBorder))
        grow += GetHandleSize() - 1;
    if (m_nStyle & (solidLine | dottedLine))
        grow += 1;
    r.InflateRect(grow, grow);
    *trueRect = r;
}

void CRectTracker::GetHandleRect(int handle, CRect* rect) const
{
    if (rect == nullptr)
        return;
    CRect r = m_rect;
    r.NormalizeRect();
    const int s = GetHandleSize();
    const bool outside = (m_nStyle & resizeOutside) != 0;
    // Where the square starts along one side: at its low end, centred, or at its high end.
    auto start = [s, outside](int low, int high, int where) {
        if (where == 0)
            return outside ? low - s : low;
        if (where == 2)
            return outside ? high : high - s;
        return low + (high - low - s) / 2;
    };
    static const int kColumn[8] = {0, 2, 2, 0, 1, 2, 1, 0};
    static const int kRow[8] = {0, 0, 2, 2, 0, 1, 2, 1};
    // Values outside 0 to 7 fall to the nearest handle: hitMiddle (8) gives the left one.
    const int h = std::clamp(handle, 0, 7);
    const int x = start(r.left, r.right, kColumn[h]);
    const int y = start(r.top, r.bottom, kRow[h]);
    *rect = CRect(x, y, x + s, y + s);
}
