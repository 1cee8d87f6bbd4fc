#include "TrackerCursors.h"

#include "Cursor.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kSize = 32;
constexpr int kHotSpot = 9;

// Black pixels of the picture; every pixel next to one that is not black itself is white.
using Picture = std::array<std::array<bool, kSize>, kSize>;

// The arrow pointer with its tip on the hot spot: a filled wedge and its tail.
void DrawArrow(Picture& black)
{
    // The wedge: row r below the tip is r + 1 pixels wide from the tip's column, for 12 rows,
    // then narrows back to the notch where the tail leaves.
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c <= r && c < 8; ++c)
            black[kHotSpot + r][kHotSpot + c] = true;
    for (int r = 12; r < 15; ++r)
        for (int c = 0; c < 15 - r; ++c)
            black[kHotSpot + r][kHotSpot + c] = true;
    // The tail, running down and to the right of the notch.
    for (int r = 0; r < 6; ++r) {
        const int c = 4 + r / 2;
        black[kHotSpot + 10 + r][kHotSpot + c] = true;
        black[kHotSpot + 10 + r][kHotSpot + c + 1] = true;
    }
}

void DrawMoveCross(Picture& black, int cx, int cy)
{
    constexpr int arm = 5;
    for (int d = -arm; d <= arm; ++d) {
        black[cy][cx + d] = true;
        black[cy + d][cx] = true;
    }
    // The arrowheads at the four ends.
    for (int d = -1; d <= 1; ++d) {
        black[cy + d][cx - arm + 1] = true;
        black[cy + d][cx + arm - 1] = true;
        black[cy - arm + 1][cx + d] = true;
        black[cy + arm - 1][cx + d] = true;
    }
}

void DrawPlus(Picture& black, int cx, int cy)
{
    constexpr int arm = 3;
    for (int d = -arm; d <= arm; ++d)
        for (int w = 0; w <= 1; ++w) {
            black[cy + w][cx + d] = true;
            black[cy + d][cx + w] = true;
        }
}

HICON MakeCursor(const Picture& black)
{
    // Planes of 32-pixel rows, the leftmost pixel in the high bit.
    std::array<uint8_t, kSize * kSize / 8> andPlane{};
    std::array<uint8_t, kSize * kSize / 8> xorPlane{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            bool white = false;
            if (!black[y][x])
                for (int dy = -1; dy <= 1 && !white; ++dy)
                    for (int dx = -1; dx <= 1 && !white; ++dx) {
                        const int u = x + dx, v = y + dy;
                        white = u >= 0 && v >= 0 && u < kSize && v < kSize && black[v][u];
                    }
            const size_t byte = static_cast<size_t>(y * kSize / 8 + x / 8);
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            if (!black[y][x] && !white)
                andPlane[byte] |= bit; // transparent
            if (white)
                xorPlane[byte] |= bit;
        }
    return CreateCursor(nullptr, kHotSpot, kHotSpot, kSize, kSize, andPlane.data(), xorPlane.data());
}

} // namespace

HICON CreateTrackerMoveCursor()
{
    Picture black{};
    DrawArrow(black);
    DrawMoveCross(black, 24, 24);
    return MakeCursor(black);
}

HICON CreateTrackerCopyCursor()
{
    Picture black{};
    DrawArrow(black);
    DrawPlus(black, 24, 24);
    return MakeCursor(black);
}
