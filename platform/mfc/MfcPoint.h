// MFC's CPoint: a point in pixels over POINT.
#pragma once

#include "types.h"

/// A point in window pixels (MFC's CPoint over POINT).
class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int initX, int initY)
    {
        x = initX;
        y = initY;
    }
    CPoint(const POINT& p)
        : POINT(p) { }

    bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
    bool operator!=(const POINT& p) const { return !(*this == p); }
};
