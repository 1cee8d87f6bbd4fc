// MFC's CSize: a width and height over SIZE.
#pragma once

#include "types.h"

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int initCX, int initCY)
    {
        cx = initCX;
        cy = initCY;
    }
    CSize(const SIZE& size)
        : SIZE(size) { }

    bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(const SIZE& other) const { return !(*this == other); }
};
