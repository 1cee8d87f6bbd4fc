// MFC's rectangle tracker: a rectangle in client pixels with resize handles.
#pragma once

#include "MfcRect.h"
#include "types.h"

class CDC;

/// The frame of an object in device pixels with eight resize handles (0 top-left, 1 top-right,
/// 2 bottom-right, 3 bottom-left, 4 top, 5 right, 6 bottom, 7 left). This stand-in keeps the
/// geometry a caller draws from; interactive tracking is not part of it.
class CRectTracker {
public:
    enum StyleFlags : UINT {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit : int {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker();
    CRectTracker(LPCRECT rect, UINT style);
    CRectTracker(const CRectTracker&) = default;
    CRectTracker& operator=(const CRectTracker&) = default;

    /// The outline of a rectangle being dragged; nothing here drags, so nothing is drawn.
    virtual void DrawTrackerRect(LPCRECT rect, CDC* dc);
    /// Called while a handle is dragged, to constrain the rectangle: nothing by default.
    virtual void AdjustRect(int handle, LPRECT rect);
    virtual void OnChangedRect(const CRect& oldRect);
    /// The handles shown: the four corners, the top and bottom ones when the width exceeds three
    /// handle sizes by more than 4 pixels, the left and right ones likewise for the height.
    virtual UINT GetHandleMask() const;
    virtual ~CRectTracker();
    /// The handle size for the rectangle (the tracker's own when null): inside handles shrink
    /// to half the shorter side.
    virtual int GetHandleSize(LPCRECT rect = nullptr) const;

    /// The normalised rectangle with room for outside handles or a hatched border (one handle
    /// size less a pixel) and an outline (one pixel).
    void GetTrueRect(LPRECT trueRect) const;
    /// The square of a handle (0 to 7) of the normalised rectangle.
    void GetHandleRect(int handle, CRect* rect) const;

    UINT m_nStyle = 0;
    CRect m_rect;
    CSize m_sizeMin;
    int m_nHandleSize = 0;
};
