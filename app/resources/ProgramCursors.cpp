#include "ProgramCursors.h"

#include "Cursor.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kSize = 32;
constexpr int kRowBytes = kSize / 8;

// A magnifying glass: a ring of radius 6 round (12, 12) with a plus inside and a handle to
// the lower right, black on a white rim; the hot spot is the ring's centre.
HICON MakeZoomCursor()
{
    std::array<uint8_t, kSize * kRowBytes> andPlane;
    std::array<uint8_t, kSize * kRowBytes> xorPlane;
    andPlane.fill(0xFF);
    xorPlane.fill(0x00);
    auto set = [&](int x, int y, bool white) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize)
            return;
        const int byte = y * kRowBytes + x / 8;
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
        andPlane[byte] &= static_cast<uint8_t>(~bit);
        if (white)
            xorPlane[byte] |= bit;
        else
            xorPlane[byte] &= static_cast<uint8_t>(~bit);
    };
    auto shape = [&](bool white, int grow) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const int dx = x - 12, dy = y - 12;
                const int d2 = dx * dx + dy * dy;
                const bool ring = d2 >= (5 - grow) * (5 - grow) && d2 <= (7 + grow) * (7 + grow);
                const bool plus = (std::abs(dx) <= 3 + grow && std::abs(dy) <= grow) ||
                    (std::abs(dy) <= 3 + grow && std::abs(dx) <= grow);
                const bool handle = x >= 16 && y >= 16 && x <= 24 + grow && y <= 24 + grow && std::abs(dx - dy) <= 1 + grow;
                if (ring || plus || handle)
                    set(x, y, white);
            }
    };
    shape(true, 1);
    shape(false, 0);
    return CreateCursor(nullptr, 12, 12, kSize, kSize, andPlane.data(), xorPlane.data());
}

} // namespace

HICON LoadProgramCursor(int id)
{
    switch (id) {
    case IDC_PROGRAM_PAN:
        return LoadCursor(nullptr, IDC_CLOSEDHAND);
    case IDC_PROGRAM_ZOOM: {
        static const HICON zoom = MakeZoomCursor();
        return zoom;
    }
    default:
        return nullptr;
    }
}
