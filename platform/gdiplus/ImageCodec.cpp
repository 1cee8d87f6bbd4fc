/*
 * Decodes image files held in memory and encodes them again, keeping a stated resolution apart
 * from none at all, which is written as 0. Decode passes TIFF data to DecodeTiff and the rest to
 * Qt's reader, but finds the resolution by walking the PNG, JPEG or BMP headers itself. Encode
 * lets Qt write the file in memory and then, for an image without a resolution, edits the finished
 * bytes. The encoder table at the end links class ids to the MIME types Encode accepts.
 */
#include "ImageCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>

#include <cmath>
#include <cstring>
#include <iterator>

namespace Gdiplus::Codec {

namespace {

constexpr double kMetersPerInch = 0.0254;

// Qt's own allocation limit (MiB) would refuse images well inside ours.
constexpr int kQtAllocationLimitMiB = static_cast<int>((MaxImagePixels * 4) >> 20) + 64;

// Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would overflow
// an int. The caller must have checked that four bytes are there.
uint32_t ReadBE32(const BYTE* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t ReadBE16(const BYTE* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
// The bits are copied into the signed result, so FF FF FF FF reads as -1 and BmpResolution can
// reject negative values.
int32_t ReadLE32(const BYTE* p)
{
    uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    int32_t s;
    std::memcpy(&s, &v, 4);
    return s;
}

// Pixels per inch along each axis; both stay 0 when the file states no usable resolution.
struct Resolution {
    double x = 0.0;
    double y = 0.0;
};

// The pHYs chunk, when its unit is the metre.
Resolution PngResolution(const BYTE* data, size_t size)
{
    // Chunks start after the 8-byte signature. Each takes 12 bytes besides its data: length, type
    // and checksum, 4 bytes each.
    size_t pos = 8;
    while (pos + 12 <= size) {
        const uint32_t length = ReadBE32(data + pos);
        const BYTE* type = data + pos + 4;
        // The loop condition keeps this subtraction from wrapping below zero. Comparing this way
        // round also avoids overflow in pos + length.
        if (length > size - pos - 12)
            break;
        if (std::memcmp(type, "pHYs", 4) == 0 && length >= 9) {
            const BYTE* d = data + pos + 8;
            // Unit 1 is the metre: 3780 pixels per metre give 3780 * 0.0254 = 96.012 per inch.
            // With another unit the values are only a ratio.
            if (d[8] == 1)
                return {ReadBE32(d) * kMetersPerInch, ReadBE32(d + 4) * kMetersPerInch};
            return {};
        }
        // pHYs has to come before the image data, so the search can end here.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            break;
        pos += 12 + static_cast<size_t>(length);
    }
    return {};
}

// The pixels per metre of the info header; absent in the old 12-byte header.
Resolution BmpResolution(const BYTE* data, size_t size)
{
    // The info header starts at byte 14 with its own size. The two resolution fields end at byte
    // 46, hence the minimum length.
    if (size < 46 || ReadLE32(data + 14) < 40)
        return {};
    const int32_t x = ReadLE32(data + 38);
    const int32_t y = ReadLE32(data + 42);
    if (x <= 0 || y <= 0)
        return {};
    return {x * kMetersPerInch, y * kMetersPerInch};
}

// The offset of the JFIF segment's density unit byte, or 0.
size_t JfifUnitOffset(const BYTE* data, size_t size)
{
    // Skips the two-byte start marker. Each segment is then FF, a marker byte and a big-endian
    // length that counts its own two bytes but not the marker.
    size_t pos = 2;
    while (pos + 4 <= size && data[pos] == 0xFF) {
        const BYTE marker = data[pos + 1];
        // After the start of scan (DA) comes compressed data without segment lengths, so the walk
        // cannot go on.
        if (marker == 0xDA || marker == 0xD9)
            break;
        const uint16_t length = ReadBE16(data + pos + 2);
        if (length < 2 || pos + 2 + length > size)
            break;
        // The unit byte follows the 4 bytes of marker and length, the 5-byte identifier and the
        // 2-byte version: 4 + 5 + 2 = 11.
        if (marker == 0xE0 && length >= 16 && std::memcmp(data + pos + 4, "JFIF\0", 5) == 0)
            return pos + 11;
        pos += 2 + length;
    }
    return 0;
}

// Reads the two 16-bit densities after the unit byte. Unit 1 is per inch and unit 2 per
// centimetre, so 100 per centimetre become 254; unit 0 is only an aspect ratio and gives no
// resolution.
Resolution JpegResolution(const BYTE* data, size_t size)
{
    const size_t unit = JfifUnitOffset(data, size);
    if (unit == 0)
        return {};
    const double x = ReadBE16(data + unit + 1);
    const double y = ReadBE16(data + unit + 3);
    if (x <= 0 || y <= 0)
        return {};
    if (data[unit] == 1)
        return {x, y};
    if (data[unit] == 2)
        return {x * 2.54, y * 2.54};
    return {};
}

// Removes every chunk of the given four-letter type. The others stay valid because each checksum
// covers only its own chunk. After a removal pos stays put, as the next chunk has moved up to it.
void StripPngChunk(QByteArray& png, const char* name)
{
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        const uint32_t length = ReadBE32(reinterpret_cast<const BYTE*>(png.constData() + pos));
        if (length > static_cast<uint64_t>(png.size() - pos - 12))
            return;
        const qsizetype chunk = 12 + static_cast<qsizetype>(length);
        if (std::memcmp(png.constData() + pos + 4, name, 4) == 0)
            png.remove(pos, chunk);
        else
            pos += chunk;
    }
}

// Qt always writes a resolution; a file for an image without one must state none.
void ClearStatedResolution(QByteArray& file, const char* format)
{
    BYTE* data = reinterpret_cast<BYTE*>(file.data());
    const size_t size = static_cast<size_t>(file.size());
    if (std::strcmp(format, "png") == 0) {
        StripPngChunk(file, "pHYs");
    } else if (std::strcmp(format, "bmp") == 0) {
        // Zeroes both resolution fields in place; BmpResolution reads zero as none.
        if (size >= 46 && ReadLE32(data + 14) >= 40)
            std::memset(data + 38, 0, 8);
    } else if (std::strcmp(format, "jpeg") == 0) {
        if (const size_t unit = JfifUnitOffset(data, size)) {
            // Unit 0 with densities 1 and 1: square pixels, no resolution. The segment keeps its
            // length, so nothing after it moves.
            static const BYTE aspectOnly[5] = {0, 0, 1, 0, 1};
            std::memcpy(data + unit, aspectOnly, 5);
        }
    }
}

} // namespace

bool IsAllowedPixelSize(qint64 width, qint64 height)
{
    // The side limits come first: with both sides below 2^24 the product stays below 2^48 and
    // cannot overflow 64 bits.
    return width > 0 && height > 0 && width <= 0xFFFFFF && height <= 0xFFFFFF &&
        static_cast<ULONGLONG>(width) * static_cast<ULONGLONG>(height) <= MaxImagePixels;
}

// Values are stored low byte first, so the bytes 06 00 give 6. On false, value is left as it was.
bool GetShortProperty(const std::map<PROPID, PropertyItem>& properties, PROPID id, WORD& value)
{
    auto it = properties.find(id);
    if (it == properties.end() || it->second.type != PropertyTagTypeShort || it->second.value.size() < 2)
        return false;
    value = static_cast<WORD>(it->second.value[0] | (it->second.value[1] << 8));
    return true;
}

// Packs the values in the byte order GetShortProperty reads: 0x1234 is stored as 34 12.
PropertyItem MakeShortProperty(PROPID id, const std::vector<WORD>& values)
{
    PropertyItem item;
    item.id = id;
    item.type = PropertyTagTypeShort;
    for (WORD v : values) {
        item.value.push_back(static_cast<BYTE>(v & 0xFF));
        item.value.push_back(static_cast<BYTE>(v >> 8));
    }
    return item;
}

// Clears out before anything else. A failure after the format is recognised can leave rawFormat
// set without an image, so callers must go by the status.
Status Decode(const BYTE* data, size_t size, ImageFile& out)
{
    out = ImageFile();
    if (data == nullptr || size == 0)
        return InvalidParameter;
    if (size > MaxEncodedImageSize)
        return OutOfMemory;
    if (IsTiff(data, size))
        return DecodeTiff(data, size, out);

    // The limit is global to Qt's image readers; the static initialiser sets it once, before the
    // first read.
    static const bool limitSet = (QImageReader::setAllocationLimit(kQtAllocationLimitMiB), true);
    (void)limitSet;

    // Wraps the caller's bytes without copying them, so data must stay valid until the read below
    // is done.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    buffer.seek(0);

    Resolution resolution;
    if (format == "png") {
        out.rawFormat = ImageFormatPNG;
        resolution = PngResolution(data, size);
    } else if (format == "jpeg" || format == "jpg") {
        out.rawFormat = ImageFormatJPEG;
        resolution = JpegResolution(data, size);
    } else if (format == "bmp") {
        out.rawFormat = ImageFormatBMP;
        resolution = BmpResolution(data, size);
    } else if (format == "gif") {
        out.rawFormat = ImageFormatGIF;
    } else if (format == "ico") {
        out.rawFormat = ImageFormatIcon;
    } else {
        return UnknownImageFormat;
    }

    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    const QSize pixels = reader.size();
    // Checks the size from the header before any pixels are decoded. An unknown size is (-1, -1)
    // in Qt and also ends here.
    if (!IsAllowedPixelSize(pixels.width(), pixels.height()))
        return OutOfMemory;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return UnknownImageFormat;
    out.image = image;
    out.dpiX = static_cast<REAL>(resolution.x);
    out.dpiY = static_cast<REAL>(resolution.y);
    return Ok;
}

// Takes exactly the MIME types of the encoder table, so a new entry there needs a branch here too.
// A negative quality leaves the writer's default in place.
Status Encode(const ImageFile& in, const char* mimeType, const EncoderParameters* params, std::vector<BYTE>& out)
{
    out.clear();
    if (mimeType == nullptr || in.image.isNull())
        return InvalidParameter;
    if (std::strcmp(mimeType, "image/tiff") == 0)
        return EncodeTiff(in, params, out);

    const char* format = nullptr;
    if (std::strcmp(mimeType, "image/png") == 0)
        format = "png";
    else if (std::strcmp(mimeType, "image/bmp") == 0)
        format = "bmp";
    else if (std::strcmp(mimeType, "image/jpeg") == 0)
        format = "jpeg";
    else
        return UnknownImageFormat;

    QImage image = in.image;
    // Both axes must be positive; with only one given the file states no resolution.
    const bool stated = in.dpiX > 0.0f && in.dpiY > 0.0f;
    if (stated) {
        // Files hold whole pixels per metre: 96 / 0.0254 = 3779.5 is rounded to 3780, so 96 is
        // read back as 96.012.
        image.setDotsPerMeterX(static_cast<int>(std::lround(in.dpiX / kMetersPerInch)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(in.dpiY / kMetersPerInch)));
    }
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (params && params->quality >= 0)
        writer.setQuality(static_cast<int>(params->quality));
    if (!writer.write(image))
        return GenericError;
    buffer.close();
    // This has to wait until the writer is done, because it changes the finished bytes.
    if (!stated)
        ClearStatedResolution(file, format);
    out.assign(file.constData(), file.constData() + file.size());
    return Ok;
}

} // namespace Gdiplus::Codec

namespace Gdiplus::Codec {

namespace {
// Class ids of our own for the four encoders.
constexpr ImageCodecInfo kEncoders[] = {
    {{0x4b564231, 0x0001, 0x4b56, {0x96, 0x2e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}}, L"image/bmp", "image/bmp"},
    {{0x4b564231, 0x0002, 0x4b56, {0x96, 0x2e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}}, L"image/jpeg", "image/jpeg"},
    {{0x4b564231, 0x0003, 0x4b56, {0x96, 0x2e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03}}, L"image/png", "image/png"},
    {{0x4b564231, 0x0004, 0x4b56, {0x96, 0x2e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}}, L"image/tiff", "image/tiff"},
};
} // namespace

// Returns the static table itself, which the caller must not free.
const ImageCodecInfo* GetImageEncoders(UINT& count)
{
    count = static_cast<UINT>(std::size(kEncoders));
    return kEncoders;
}

const char* GetEncoderMimeType(const CLSID& clsid)
{
    for (const ImageCodecInfo& info : kEncoders)
        if (info.Clsid == clsid)
            return info.MimeTypeA;
    return nullptr;
}

} // namespace Gdiplus::Codec
