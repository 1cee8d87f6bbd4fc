/*
 * Builds the bytes of a 16-bit Windows metafile around one picture, and walks such bytes to check
 * their structure. The writer works out the record sizes first, because the header states the
 * total and the largest record, then appends everything in order through little-endian helpers.
 * The reader steps from record to record by the stored sizes. Neither keeps state between calls.
 */
#include "WindowsMetafile.h"

#include <QImage>

#include <limits>

namespace Gdiplus {

namespace {

// Record functions.
constexpr WORD kEof = 0x0000;
constexpr WORD kSetMapMode = 0x0103;
constexpr WORD kSetWindowOrg = 0x020B;
constexpr WORD kSetWindowExt = 0x020C;
constexpr WORD kStretchDib = 0x0F43;

constexpr WORD kAnisotropic = 8;
constexpr DWORD kSrcCopy = 0x00CC0020;
constexpr size_t kHeaderWords = 9;
constexpr size_t kBitmapInfoSize = 40;

void Put16(std::vector<BYTE>& out, unsigned value)
{
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

void Put32(std::vector<BYTE>& out, DWORD value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Each byte is widened to DWORD before its shift, so a top byte of 0x80 or more is not shifted
// into the sign bit of an int.
DWORD Get32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
        static_cast<DWORD>(p[3]) << 24;
}

WORD Get16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | p[1] << 8);
}

} // namespace

std::vector<BYTE> WriteBitmapMetafile(const QImage& source)
{
    if (source.isNull() || source.width() > std::numeric_limits<short>::max() ||
        source.height() > std::numeric_limits<short>::max())
        return {};
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    // Rows are padded to a multiple of four bytes: a width of 2 needs 6 bytes and takes (6 + 3) &
    // ~3 = 8. This keeps bitsSize even, so the division into words loses nothing.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
    const size_t bitsSize = stride * static_cast<size_t>(height);
    const size_t dibWords = (kBitmapInfoSize + bitsSize) / 2;
    // Counted in words: 3 for size and function, 2 for the raster operation, 1 for the colour use,
    // 8 for the two rectangles, then the bitmap. A 2 by 1 image gives 14 + 24 = 38, and 64 words
    // in total. The sums must change together with the Put calls below.
    const size_t stretchWords = 3 + 2 + 1 + 8 + dibWords;
    const size_t totalWords = kHeaderWords + 4 + 5 + 5 + stretchWords + 3;
    if (totalWords > std::numeric_limits<DWORD>::max())
        return {};

    std::vector<BYTE> out;
    out.reserve(totalWords * 2);
    // Header: in memory, nine words, version 3.0.
    Put16(out, 1);
    Put16(out, kHeaderWords);
    Put16(out, 0x0300);
    Put32(out, static_cast<DWORD>(totalWords));
    Put16(out, 0); // objects
    Put32(out, static_cast<DWORD>(stretchWords));
    Put16(out, 0);

    Put32(out, 4);
    Put16(out, kSetMapMode);
    Put16(out, kAnisotropic);
    // Points are stored y first.
    Put32(out, 5);
    Put16(out, kSetWindowOrg);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, 5);
    Put16(out, kSetWindowExt);
    Put16(out, static_cast<unsigned>(height));
    Put16(out, static_cast<unsigned>(width));

    Put32(out, static_cast<DWORD>(stretchWords));
    Put16(out, kStretchDib);
    Put32(out, kSrcCopy);
    Put16(out, 0);                             // colours as RGB values
    Put16(out, static_cast<unsigned>(height)); // source height, width, y, x
    Put16(out, static_cast<unsigned>(width));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(height)); // destination height, width, y, x
    Put16(out, static_cast<unsigned>(width));
    Put16(out, 0);
    Put16(out, 0);
    // The bitmap: information header, then the rows bottom up, blue first.
    Put32(out, kBitmapInfoSize);
    Put32(out, static_cast<DWORD>(width));
    // A positive height declares the rows bottom up, which is why the loop below starts at the
    // last row.
    Put32(out, static_cast<DWORD>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // no compression
    Put32(out, static_cast<DWORD>(bitsSize));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        for (size_t pad = static_cast<size_t>(width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }

    Put32(out, 3);
    Put16(out, kEof);
    return out;
}

// When a check fails, valid stays false but the functions gathered before the bad record are still
// returned.
MetafileRecords ReadMetafileRecords(const BYTE* data, size_t size)
{
    MetafileRecords result;
    if (data == nullptr || size < kHeaderWords * 2)
        return result;
    const WORD type = Get16(data);
    const WORD headerWords = Get16(data + 2);
    const DWORD totalWords = Get32(data + 6);
    if ((type != 1 && type != 2) || headerWords != kHeaderWords || static_cast<size_t>(totalWords) * 2 != size)
        return result;
    size_t pos = kHeaderWords * 2;
    while (pos + 6 <= size) {
        const DWORD words = Get32(data + pos);
        const WORD function = Get16(data + pos + 4);
        // A record holds at least its own 3 words of size and function, so pos moves forward on
        // each pass; the upper bound keeps it within size.
        if (words < 3 || words > (size - pos) / 2)
            return result;
        result.functions.push_back(function);
        pos += static_cast<size_t>(words) * 2;
        if (function == kEof) {
            result.valid = pos == size;
            return result;
        }
    }
    return result;
}

} // namespace Gdiplus
