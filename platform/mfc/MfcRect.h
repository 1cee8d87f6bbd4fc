// MFC's CRect: a rectangle in pixels over RECT.
#pragma once

#include "MfcPoint.h"
#include "MfcSize.h"
#include "types.h"

#include <utility>

typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

/// A rectangle in window pixels whose right and bottom edges lie outside it.
class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& r)
        : RECT(r) { }
    // A null pointer gives a value-initialised RECT instead of being dereferenced.
    CRect(LPCRECT r)
        : RECT(r ? *r : RECT()) { }

    // The right edge is exclusive: left 10 and right 30 cover pixels 10 to 29, a width of 20.
    // Swapped edges give a negative width.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Swapped edges count as empty too, so call NormalizeRect first if the corners may come in any
    // order.
    bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // Each side moves, so the size changes by twice the amount: left 10, right 20 and dx 2 give 8
    // and 22, width 14.
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    // Nothing stops the edges from crossing: a width of 10 deflated by 6 becomes -2.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }

    bool operator==(const RECT& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    bool operator!=(const RECT& r) const { return !(*this == r); }
};
