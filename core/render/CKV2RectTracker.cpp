/*
 * Adjusts and paints a resizable frame. AdjustRect bends a corner drag to the ratio before the
 * base class sees the rectangle. Draw paints the outline, the inner hatching, the hatched border
 * and the handles in that order, so later parts lie on top; it works on normalised copies and
 * leaves m_rect as it is.
 */
#include "CKV2RectTracker.h"

#include "Dc.h"
#include "GeometryTool.h"

namespace {

constexpr int kHandleSize = 8;
// Diagonal lines, one row a word as monochrome bitmaps store them.
constexpr WORD kHatchPattern[8] = {0x1111, 0x2222, 0x4444, 0x8888, 0x1111, 0x2222, 0x4444, 0x8888};

} // namespace

CKV2RectTracker::CKV2RectTracker()
{
    m_nHandleSize = kHandleSize;
}

CKV2RectTracker::CKV2RectTracker(const CKV2RectTracker& other) = default;

CKV2RectTracker& CKV2RectTracker::operator=(const CKV2RectTracker& other) = default;

CKV2RectTracker::~CKV2RectTracker() = default;

UINT CKV2RectTracker::GetHandleMask() const
{
    return m_handleMask == 0xFFFFFFFF ? CRectTracker::GetHandleMask() : m_handleMask;
}

void CKV2RectTracker::AdjustRect(int handle, LPRECT rect)
{
    // Handles other than the corners, a null rectangle or a zero ratio value skip the correction
    // and go straight to the base class.
    if (rect && m_ratioWidth != 0.0 && m_ratioHeight != 0.0 && handle >= hitTopLeft && handle <= hitBottomLeft) {
        const double w = rect->right - rect->left;
        const double h = rect->bottom - rect->top;
        const double rw = m_ratioWidth;
        const double rh = m_ratioHeight;
        // For positive ratio values this compares w/h with the ratio by squares. At 2:1, a 300 by
        // 100 rectangle gives 45000 against 20000, so the width leads and the height becomes 150;
        // 100 by 100 gives 5000 against 20000, so the height leads and the width becomes 200.
        if (w * rh * w / rw > h * rw * h / rh) {
            const int f = GeometryTool::DoubleToInt(rh * w / rw);
            // The edge opposite the dragged corner stays put: a bottom corner moves the bottom
            // edge, a top corner the top edge.
            if (handle == hitBottomRight || handle == hitBottomLeft)
                rect->bottom = rect->top + f;
            else
                rect->top = rect->bottom - f;
        } else {
            const int f = GeometryTool::DoubleToInt(rw * h / rh);
            if (handle == hitTopRight || handle == hitBottomRight)
                rect->right = rect->left + f;
            else
                rect->left = rect->right - f;
        }
    }
    CRectTracker::AdjustRect(handle, rect);
}

void CKV2RectTracker::Draw(CDC* dc) const
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr)
        return;
    const int saved = dc->SaveDC();
    // The tracker's rectangle is in device pixels, so the mapping is reset to make logical and
    // device coordinates the same.
    dc->SetMapMode(MM_TEXT);
    dc->SetViewportOrg(0, 0);
    dc->SetWindowOrg(0, 0);

    CRect rect = m_rect;
    rect.NormalizeRect();
    CPen* oldPen = nullptr;
    CBrush* oldBrush = nullptr;

    if (m_nStyle & (dottedLine | solidLine)) {
        CPen dotted;
        if (m_nStyle & dottedLine) {
            dotted.CreatePen(PS_DOT, 0, RGB(0, 0, 0));
            oldPen = dc->SelectObject(&dotted);
        } else {
            oldPen = static_cast<CPen*>(dc->SelectStockObject(BLACK_PEN));
        }
        oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
        const int oldRop = dc->SetROP2(R2_COPYPEN);
        const COLORREF oldBack = dc->SetBkColor(RGB(255, 255, 255));
        const int oldMode = dc->SetBkMode(OPAQUE);
        CRect outline = rect;
        // Rectangle leaves out its right and bottom edges, so a frame from 10 to 20 gets its lines
        // on pixels 9 and 20, just outside the interior.
        outline.InflateRect(1, 1);
        dc->Rectangle(&outline);
        dc->SetBkMode(oldMode);
        dc->SetBkColor(oldBack);
        dc->SetROP2(oldRop);
    }

    CBitmap bitmap;
    if (!bitmap.CreateBitmap(8, 8, 1, 1, kHatchPattern))
        AfxThrowResourceException();
    CBrush hatch;
    if (!hatch.CreatePatternBrush(&bitmap))
        AfxThrowResourceException();
    if (m_nStyle & (hatchInside | hatchedBorder))
        hatch.UnrealizeObject();

    if (m_nStyle & hatchInside) {
        CPen* pen = static_cast<CPen*>(dc->SelectStockObject(NULL_PEN));
        CBrush* brush = dc->SelectObject(&hatch);
        // The outline step may already have recorded the earlier pen; overwriting it here would
        // lose the one to put back.
        if (oldPen == nullptr)
            oldPen = pen;
        if (oldBrush == nullptr)
            oldBrush = brush;
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        // The inverted brush is ANDed with the screen: black brush pixels keep what lies beneath,
        // white ones turn it black.
        const int oldRop = dc->SetROP2(R2_MASKNOTPEN);
        dc->Rectangle(rect.left + 1, rect.top + 1, rect.right, rect.bottom);
        dc->SetROP2(oldRop);
        dc->SetBkMode(oldMode);
    }

    if (m_nStyle & hatchedBorder) {
        CBrush* brush = dc->SelectObject(&hatch);
        if (oldBrush == nullptr)
            oldBrush = brush;
        const int oldMode = dc->SetBkMode(OPAQUE);
        CRect outer;
        GetTrueRect(&outer);
        // The top and bottom strips span the full outer width and own the corners; the side strips
        // cover only the height between them.
        dc->PatBlt(outer.left, outer.top, outer.Width(), rect.top - outer.top, NOTPATCOPY);
        dc->PatBlt(outer.left, rect.bottom, outer.Width(), outer.bottom - rect.bottom, NOTPATCOPY);
        dc->PatBlt(outer.left, rect.top, rect.left - outer.left, rect.Height(), NOTPATCOPY);
        dc->PatBlt(rect.right, rect.top, outer.right - rect.right, rect.Height(), NOTPATCOPY);
        dc->SetBkMode(oldMode);
    }

    if (m_nStyle & (resizeInside | resizeOutside)) {
        // Handles of the normalised rectangle.
        CKV2RectTracker normal(*this);
        normal.m_rect = rect;
        // The mask comes from this object and the squares from the normalised copy, so a derived
        // class's override of the mask still counts.
        const UINT mask = GetHandleMask();
        CBrush black(RGB(0, 0, 0));
        CBrush white;
        white.CreateStockObject(WHITE_BRUSH);
        for (int i = 0; i < 8; ++i) {
            if ((mask & (1u << i)) == 0)
                continue;
            CRect square;
            normal.GetHandleRect(i, &square);
            dc->FillRect(&square, &black);
            dc->FrameRect(&square, &white);
        }
    }

    if (oldPen)
        dc->SelectObject(oldPen);
    if (oldBrush)
        dc->SelectObject(oldBrush);
    dc->RestoreDC(saved);
}
