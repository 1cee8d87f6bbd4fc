/*
 * Keeps cursors as plain records and turns them into Qt cursors only in MakeQCursor. A handle is
 * either a shared static record with a standard id, handed out by LoadCursor, or a heap record
 * with id 0 from CreateCursor that owns copies of two bit planes. After the null check, that id
 * decides how a handle is destroyed, read or converted.
 */
#include "Cursor.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>

#include <cstring>

// A nonzero standardID marks a shared shape whose size and planes stay empty; 0 marks an image
// cursor.
struct HICON__ {
    int standardID = 0;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint8_t> andPlane;
    std::vector<uint8_t> xorPlane;
};

namespace {

// Rounds a row up to whole 16-bit words: width 16 gives 31 / 16 * 2 = 2 bytes, width 17 gives 32 /
// 16 * 2 = 4.
int RowBytes(int width)
{
    return (width + 15) / 16 * 2;
}

HICON__ MakeStandard(int id)
{
    HICON__ cursor;
    cursor.standardID = id;
    return cursor;
}

HICON StandardCursor(int id)
{
    // Statics keep one address for the whole run, so handles of the same id compare equal and no
    // caller owns them.
    static HICON__ arrow = MakeStandard(IDC_ARROW);
    static HICON__ nwse = MakeStandard(IDC_SIZENWSE);
    static HICON__ nesw = MakeStandard(IDC_SIZENESW);
    static HICON__ we = MakeStandard(IDC_SIZEWE);
    static HICON__ ns = MakeStandard(IDC_SIZENS);
    static HICON__ all = MakeStandard(IDC_SIZEALL);
    static HICON__ blank = MakeStandard(IDC_BLANK);
    static HICON__ closedHand = MakeStandard(IDC_CLOSEDHAND);
    switch (id) {
    case IDC_ARROW:
        return &arrow;
    case IDC_SIZENWSE:
        return &nwse;
    case IDC_SIZENESW:
        return &nesw;
    case IDC_SIZEWE:
        return &we;
    case IDC_SIZENS:
        return &ns;
    case IDC_SIZEALL:
        return &all;
    case IDC_BLANK:
        return &blank;
    case IDC_CLOSEDHAND:
        return &closedHand;
    default:
        return nullptr;
    }
}

Qt::CursorShape StandardShape(int id)
{
    switch (id) {
    case IDC_SIZENWSE:
        return Qt::SizeFDiagCursor;
    case IDC_SIZENESW:
        return Qt::SizeBDiagCursor;
    case IDC_SIZEWE:
        return Qt::SizeHorCursor;
    case IDC_SIZENS:
        return Qt::SizeVerCursor;
    case IDC_SIZEALL:
        return Qt::SizeAllCursor;
    case IDC_BLANK:
        return Qt::BlankCursor;
    case IDC_CLOSEDHAND:
        return Qt::ClosedHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Bit 7 is the leftmost pixel: x = 10 reads byte 1 of the row, shifted right by 7 - 2 = 5.
bool Bit(const std::vector<uint8_t>& plane, int rowBytes, int x, int y)
{
    return (plane[static_cast<size_t>(y * rowBytes + x / 8)] >> (7 - x % 8)) & 1;
}

} // namespace

HICON LoadCursor(void* instance, int id)
{
    if (instance != nullptr)
        return nullptr;
    return StandardCursor(id);
}

HICON CreateCursor(void*, int hotX, int hotY, int width, int height, const void* andPlane, const void* xorPlane)
{
    if (width <= 0 || height <= 0 || hotX < 0 || hotY < 0 || hotX >= width || hotY >= height || andPlane == nullptr ||
        xorPlane == nullptr)
        return nullptr;
    auto* cursor = new HICON__;
    cursor->width = width;
    cursor->height = height;
    cursor->hotX = hotX;
    cursor->hotY = hotY;
    // Both of the caller's planes must hold this many bytes: 32 × 32 pixels need 4 * 32 = 128
    // each.
    const size_t bytes = static_cast<size_t>(RowBytes(width) * height);
    cursor->andPlane.resize(bytes);
    cursor->xorPlane.resize(bytes);
    std::memcpy(cursor->andPlane.data(), andPlane, bytes);
    std::memcpy(cursor->xorPlane.data(), xorPlane, bytes);
    return cursor;
}

BOOL DestroyCursor(HICON cursor)
{
    if (cursor == nullptr)
        return FALSE;
    // Standard handles point at statics, which must not be deleted.
    if (cursor->standardID == 0)
        delete cursor;
    return TRUE;
}

int GetCursorStandardID(HICON cursor)
{
    return cursor ? cursor->standardID : 0;
}

BOOL GetCursorImage(HICON cursor, int& width, int& height, int& hotX, int& hotY, std::vector<uint8_t>& andPlane,
    std::vector<uint8_t>& xorPlane)
{
    // Checked before any output is written, so the caller's variables keep their values on FALSE.
    if (cursor == nullptr || cursor->standardID != 0)
        return FALSE;
    width = cursor->width;
    height = cursor->height;
    hotX = cursor->hotX;
    hotY = cursor->hotY;
    andPlane = cursor->andPlane;
    xorPlane = cursor->xorPlane;
    return TRUE;
}

QCursor MakeQCursor(HICON cursor)
{
    if (cursor == nullptr)
        return QCursor(Qt::ArrowCursor);
    if (cursor->standardID != 0)
        return QCursor(StandardShape(cursor->standardID));
    // Qt's pair: bitmap 1 / mask 1 black, 0 / 1 white, 0 / 0 transparent, 1 / 0 inverted.
    QImage bitmap(cursor->width, cursor->height, QImage::Format_Mono);
    QImage mask(cursor->width, cursor->height, QImage::Format_Mono);
    // QBitmap takes white as 0 and black as 1; with this colour table the pixel indexes pass
    // through unchanged.
    bitmap.setColor(0, qRgb(255, 255, 255));
    bitmap.setColor(1, qRgb(0, 0, 0));
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    const int rowBytes = RowBytes(cursor->width);
    for (int y = 0; y < cursor->height; ++y)
        for (int x = 0; x < cursor->width; ++x) {
            const bool a = Bit(cursor->andPlane, rowBytes, x, y);
            const bool b = Bit(cursor->xorPlane, rowBytes, x, y);
            // Equal plane bits give bitmap 1: AND 0 / XOR 0 becomes 1 / 1, black; AND 1 / XOR 0
            // becomes 0 / 0, transparent.
            bitmap.setPixel(x, y, a == b ? 1 : 0);
            mask.setPixel(x, y, a ? 0 : 1);
        }
    return QCursor(QBitmap::fromImage(bitmap), QBitmap::fromImage(mask), cursor->hotX, cursor->hotY);
}
