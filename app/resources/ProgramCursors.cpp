#include "ProgramCursors.h"

#include "Cursor.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kSize = 32;
constexpr int kRowBytes = kSize / 8;

// The two planes of a 32 × 32 monochrome cursor, transparent until painted.
class CursorPlanes {
public:
    CursorPlanes()
    {
        m_and.fill(0xFF);
        m_xor.fill(0x00);
    }
    void Set(int x, int y, bool white)
    {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize)
            return;
        const int byte = y * kRowBytes + x / 8;
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
        m_and[byte] &= static_cast<uint8_t>(~bit);
        if (white)
            m_xor[byte] |= bit;
        else
            m_xor[byte] &= static_cast<uint8_t>(~bit);
    }
    /// Paints the shape white grown by one pixel, then black: a black figure on a white rim.
    template <class Shape>
    void PaintRimmed(Shape shape)
    {
        for (const auto& [grow, white] : {std::pair{1, true}, std::pair{0, false}})
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    if (shape(x, y, grow))
                        Set(x, y, white);
    }
    HICON Make(int hotX, int hotY) const
    {
        return CreateCursor(nullptr, hotX, hotY, kSize, kSize, m_and.data(), m_xor.data());
    }

private:
    std::array<uint8_t, kSize * kRowBytes> m_and;
    std::array<uint8_t, kSize * kRowBytes> m_xor;
};

// A magnifying glass: a ring of radius 6 round (12, 12) with a plus inside and a handle to
// the lower right, black on a white rim; the hot spot is the ring's centre.
HICON MakeZoomCursor()
{
    CursorPlanes planes;
    planes.PaintRimmed([](int x, int y, int grow) {
        const int dx = x - 12, dy = y - 12;
        const int d2 = dx * dx + dy * dy;
        const bool ring = d2 >= (5 - grow) * (5 - grow) && d2 <= (7 + grow) * (7 + grow);
        const bool plus = (std::abs(dx) <= 3 + grow && std::abs(dy) <= grow) ||
            (std::abs(dy) <= 3 + grow && std::abs(dx) <= grow);
        const bool handle = x >= 16 && y >= 16 && x <= 24 + grow && y <= 24 + grow && std::abs(dx - dy) <= 1 + grow;
        return ring || plus || handle;
    });
    return planes.Make(12, 12);
}

// The arrow of the drag cursors: tip at (0, 0), 16 pixels high.
bool Arrow(int x, int y, int grow)
{
    const bool body = y >= -grow && y <= 15 + grow && x >= -grow && x <= (y * 2) / 3 + grow && x + y <= 16 + 2 * grow;
    const bool tail = x >= 5 - grow && x <= 7 + grow && y >= 11 - grow && y <= 19 + grow && y - x >= 5 - grow;
    return body || tail;
}

// A circle of radius 7 round (16, 16) with a slash from its upper left to its lower right.
HICON MakeNoDropCursor()
{
    CursorPlanes planes;
    planes.PaintRimmed([](int x, int y, int grow) {
        const int dx = x - 16, dy = y - 16;
        const int d2 = dx * dx + dy * dy;
        const bool ring = d2 >= (6 - grow) * (6 - grow) && d2 <= (8 + grow) * (8 + grow);
        const bool slash = d2 <= (7 + grow) * (7 + grow) && std::abs(dx - dy) <= 1 + grow;
        return ring || slash;
    });
    return planes.Make(16, 16);
}

// The arrow with a dotted box below its tail: the item that would be dropped.
HICON MakeDropCursor()
{
    CursorPlanes planes;
    planes.PaintRimmed([](int x, int y, int grow) {
        if (Arrow(x, y, grow))
            return true;
        const bool edge = ((x == 8 || x == 20) && y >= 20 && y <= 28) || ((y == 20 || y == 28) && x >= 8 && x <= 20);
        // Every other pixel of the box, without a rim of its own: the arrow's rim covers it.
        return grow == 0 && edge && (x + y) % 2 == 0;
    });
    return planes.Make(0, 0);
}

// The arrow mirrored left to right, its tip at (15, 0): it points at the row to the right.
HICON MakeGridRowCursor()
{
    CursorPlanes planes;
    planes.PaintRimmed([](int x, int y, int grow) { return Arrow(15 - x, y, grow); });
    return planes.Make(15, 0);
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
    case IDC_PROGRAM_NODROP: {
        static const HICON noDrop = MakeNoDropCursor();
        return noDrop;
    }
    case IDC_PROGRAM_DROP: {
        static const HICON drop = MakeDropCursor();
        return drop;
    }
    case IDC_PROGRAM_GRIDROW: {
        static const HICON gridRow = MakeGridRowCursor();
        return gridRow;
    }
    default:
        return nullptr;
    }
}
