/*
 * Reads and writes TIFF images in memory through libtiff. MemoryStream plays the file behind the
 * Stream callbacks, and TiffFile owns the libtiff handle and collects its errors. DecodeTiff keeps
 * plain bilevel images at one bit per pixel, leaves the other layouts to libtiff's RGBA reader,
 * and records the compression as a property. EncodeTiff falls back on that property when the
 * caller names no compression. The stream must outlive the TiffFile using it, since closing can
 * still reach the callbacks.
 */
#include "ImageCodec.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>

namespace Gdiplus::Codec {

namespace {

// A TIFF file in memory: read from a byte range or written into a growing vector.
struct MemoryStream {
    // Source bytes when reading; borrowed, so they must stay valid while the file is open.
    const BYTE* data = nullptr;
    // Target when writing, also borrowed. Reads come from here too when it is set, since libtiff
    // may read back what it wrote.
    std::vector<BYTE>* out = nullptr;
    toff_t size = 0;
    // May lie beyond size after a seek: reads then return 0, and a write fills the gap.
    toff_t pos = 0;
    // Set when a write would pass MaxEncodedImageSize; EncodeTiff checks it before reporting
    // success.
    bool failed = false;
};

// Returns a short count at the end: with 100 bytes and pos 90, a request for 20 yields 10.
tmsize_t StreamRead(thandle_t handle, void* buffer, tmsize_t n)
{
    auto* s = static_cast<MemoryStream*>(handle);
    // This test must come before the subtraction below, which is unsigned and would wrap for a
    // position past the end.
    if (n <= 0 || s->pos >= s->size)
        return 0;
    const toff_t count = std::min<toff_t>(static_cast<toff_t>(n), s->size - s->pos);
    const BYTE* from = s->out ? s->out->data() : s->data;
    std::memcpy(buffer, from + s->pos, static_cast<size_t>(count));
    s->pos += count;
    return static_cast<tmsize_t>(count);
}

// Overwrites in place and grows the vector only past its end, so libtiff can go back and patch
// earlier bytes. A stream opened for reading has no vector and refuses.
tmsize_t StreamWrite(thandle_t handle, void* buffer, tmsize_t n)
{
    auto* s = static_cast<MemoryStream*>(handle);
    if (s->out == nullptr || n < 0)
        return -1;
    const toff_t end = s->pos + static_cast<toff_t>(n);
    if (end > MaxEncodedImageSize) {
        s->failed = true;
        return -1;
    }
    // Bytes skipped by an earlier seek past the end become zeros.
    if (end > s->out->size())
        s->out->resize(static_cast<size_t>(end));
    if (n > 0)
        std::memcpy(s->out->data() + s->pos, buffer, static_cast<size_t>(n));
    s->pos = end;
    s->size = std::max(s->size, end);
    return n;
}

toff_t StreamSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* s = static_cast<MemoryStream*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = s->pos;
    else if (whence == SEEK_END)
        base = s->size;
    // toff_t is unsigned, so a negative offset arrives as a huge number and the sum wraps to the
    // right place: 100 and -20 give 80. A target before the start wraps to a huge value, which the
    // limit below rejects with the position unchanged.
    const toff_t target = base + offset;
    if (target > MaxEncodedImageSize)
        return static_cast<toff_t>(-1);
    s->pos = target;
    return target;
}

// The bytes belong to the caller, so there is nothing to release.
int StreamClose(thandle_t)
{
    return 0;
}
toff_t StreamSize(thandle_t handle)
{
    return static_cast<MemoryStream*>(handle)->size;
}
// Zero means no mapping is available, and libtiff then uses StreamRead.
int StreamMap(thandle_t, void**, toff_t*)
{
    return 0;
}
void StreamUnmap(thandle_t, void*, toff_t)
{
}

// libtiff reports through these instead of printing.
int OnError(TIFF*, void* userData, const char*, const char*, va_list)
{
    *static_cast<bool*>(userData) = true;
    // A nonzero result tells libtiff the message is dealt with, so its global handler is not
    // called.
    return 1;
}
int OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// Owns one open handle. Copying is barred because two owners would close it twice, and because
// libtiff keeps the address of m_error.
class TiffFile {
public:
    TiffFile(MemoryStream& stream, const char* mode)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        // Caps any single allocation at four bytes per allowed pixel plus 1 MiB, so a damaged
        // header cannot ask for far more.
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(MaxImagePixels * 4 + (1u << 20)));
        TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &m_error);
        TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, nullptr);
        // On failure the handle is null and nothing is thrown; callers must test get() first.
        m_tif = TIFFClientOpenExt("memory", mode, &stream, StreamRead, StreamWrite, StreamSeek, StreamClose,
            StreamSize, StreamMap, StreamUnmap, options);
        // libtiff has taken over the settings by now, so the options can go while the file stays
        // open.
        TIFFOpenOptionsFree(options);
    }
    ~TiffFile() { Close(); }
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    TIFF* get() const { return m_tif; }
    bool HadError() const { return m_error; }
    // Clearing the handle makes a second call, or the destructor after an explicit close, do
    // nothing.
    void Close()
    {
        if (m_tif)
            TIFFClose(m_tif);
        m_tif = nullptr;
    }

private:
    TIFF* m_tif = nullptr;
    // Set by OnError and not reset, so one error marks the whole session.
    bool m_error = false;
};

// The tag value of an encoder compression value; 0 for a value without one.
uint16_t TagOfEncoderValue(LONG value)
{
    switch (value) {
    case EncoderValueCompressionLZW:
        return COMPRESSION_LZW;
    case EncoderValueCompressionCCITT3:
        return COMPRESSION_CCITTFAX3;
    case EncoderValueCompressionCCITT4:
        return COMPRESSION_CCITTFAX4;
    case EncoderValueCompressionRle:
        return COMPRESSION_CCITTRLE;
    case EncoderValueCompressionNone:
        return COMPRESSION_NONE;
    default:
        return 0;
    }
}

// The fax schemes code runs of black and white and can hold only one bit per pixel.
bool IsBilevelCompression(uint16_t c)
{
    return c == COMPRESSION_CCITTRLE || c == COMPRESSION_CCITTFAX3 || c == COMPRESSION_CCITTFAX4;
}

// These schemes pack rows as plain bytes and so suit every pixel layout EncodeTiff writes.
bool IsGeneralCompression(uint16_t c)
{
    return c == COMPRESSION_NONE || c == COMPRESSION_LZW || c == COMPRESSION_ADOBE_DEFLATE ||
        c == COMPRESSION_DEFLATE || c == COMPRESSION_PACKBITS;
}

// Leaves the resolution in out untouched when either tag is missing, a value is not positive and
// finite, or the unit is neither inch nor centimetre.
void ReadResolution(TIFF* tif, ImageFile& out)
{
    float x = 0.0f, y = 0.0f;
    uint16_t unit = RESUNIT_INCH;
    if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) || !TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y))
        return;
    // A file without the unit tag counts as inches, the TIFF default.
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (!(std::isfinite(x) && std::isfinite(y) && x > 0.0f && y > 0.0f))
        return;
    if (unit == RESUNIT_INCH) {
        out.dpiX = x;
        out.dpiY = y;
    } else if (unit == RESUNIT_CENTIMETER) {
        // 100 pixels per centimetre become 254 per inch.
        out.dpiX = x * 2.54f;
        out.dpiY = y * 2.54f;
    }
}

} // namespace

// Looks for the byte order mark, II or MM, then 42 (classic) or 43 (BigTIFF) in that byte order.
bool IsTiff(const BYTE* data, size_t size)
{
    if (size < 4)
        return false;
    return (data[0] == 'I' && data[1] == 'I' && (data[2] == 42 || data[2] == 43) && data[3] == 0) ||
        (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && (data[3] == 42 || data[3] == 43));
}

Status DecodeTiff(const BYTE* data, size_t size, ImageFile& out)
{
    MemoryStream stream;
    stream.data = data;
    stream.size = size;
    // The m in the mode turns memory mapping off.
    TiffFile file(stream, "rm");
    TIFF* tif = file.get();
    if (tif == nullptr)
        return UnknownImageFormat;

    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return UnknownImageFormat;
    // Checked before any pixel memory is allocated from the header's numbers.
    if (!IsAllowedPixelSize(width, height))
        return OutOfMemory;
    uint16_t bits = 1, samples = 1, compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    // This tag has no default, so its absence is remembered; such a bilevel file is read as white
    // for 0.
    const bool hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) != 0;

    QImage image;
    // Tiled files are kept out of this branch because they cannot be read by scanline.
    if (bits == 1 && samples == 1 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif) &&
        (!hasPhotometric || photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK)) {
        // Bilevel images keep their one bit per pixel.
        image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_Mono);
        if (image.isNull())
            return OutOfMemory;
        // QImage pads its rows to four bytes, so libtiff's row normally fits: 10 pixels take 2
        // bytes of 4. Anything longer would run past the row and is refused.
        const tmsize_t line = TIFFScanlineSize(tif);
        if (line <= 0 || line > image.bytesPerLine())
            return UnknownImageFormat;
        for (uint32_t row = 0; row < height; ++row) {
            if (TIFFReadScanline(tif, image.scanLine(static_cast<int>(row)), row, 0) < 0)
                return UnknownImageFormat;
        }
        // The bits stay as stored; only the colour table says whether 0 is white or black.
        if (photometric == PHOTOMETRIC_MINISWHITE)
            image.setColorTable({0xFFFFFFFFu, 0xFF000000u});
        else
            image.setColorTable({0xFF000000u, 0xFFFFFFFFu});
    } else {
        char message[1024] = {};
        // Asks whether the RGBA reader supports this layout; libtiff needs a 1024 character buffer
        // for its reason, which is not used.
        if (!TIFFRGBAImageOK(tif, message))
            return UnknownImageFormat;
        uint16_t extraCount = 0;
        uint16_t* extra = nullptr;
        const bool alpha = TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0;
        // The RGBA reader packs R in the lowest byte and premultiplies alpha.
        QImage rgba(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888_Premultiplied);
        if (rgba.isNull())
            return OutOfMemory;
        // Top-left orientation puts the first row first, as QImage stores it; the reader's usual
        // order is bottom up.
        if (!TIFFReadRGBAImageOriented(tif, width, height, reinterpret_cast<uint32_t*>(rgba.bits()),
                ORIENTATION_TOPLEFT, 0))
            return UnknownImageFormat;
        // Without extra samples the pixels are opaque and need no alpha; otherwise the conversion
        // undoes the premultiplying.
        image = rgba.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull())
            return OutOfMemory;
    }

    // The result is filled only after all pixels were read, so a failed decode leaves out as it
    // was.
    out.image = image;
    out.rawFormat = ImageFormatTIFF;
    ReadResolution(tif, out);
    // Kept so that EncodeTiff can save the image with its own compression again.
    out.properties[PropertyTagCompression] = MakeShortProperty(PropertyTagCompression, {compression});
    out.properties[PropertyTagBitsPerSample] =
        MakeShortProperty(PropertyTagBitsPerSample, std::vector<WORD>(std::max<uint16_t>(samples, 1), bits));
    return Ok;
}

Status EncodeTiff(const ImageFile& in, const EncoderParameters* params, std::vector<BYTE>& out)
{
    const bool bilevel = in.image.depth() == 1;
    uint16_t compression = COMPRESSION_NONE;
    // A compression the caller asks for is binding: an unknown one, or a fax scheme for an image
    // deeper than one bit, is an error, not a silent change.
    if (params && params->compression != 0) {
        compression = TagOfEncoderValue(params->compression);
        if (compression == 0 || (IsBilevelCompression(compression) && !bilevel))
            return InvalidParameter;
    } else {
        WORD own = COMPRESSION_NONE;
        if (GetShortProperty(in.properties, PropertyTagCompression, own))
            compression = own;
        // A compression that cannot hold these pixels gives way to none.
        if (!(IsGeneralCompression(compression) || (bilevel && IsBilevelCompression(compression))))
            compression = COMPRESSION_NONE;
    }
    // A libtiff build may lack some codecs. Asking here fails before out is cleared.
    if (!TIFFIsCODECConfigured(compression))
        return NotImplemented;

    QImage pixels;
    uint16_t samples = 3, bits = 8, photometric = PHOTOMETRIC_RGB;
    bool alpha = false;
    if (bilevel) {
        pixels = in.image.convertToFormat(QImage::Format_Mono);
        samples = 1;
        bits = 1;
        const QList<QRgb> table = pixels.colorTable();
        // The bits are written unchanged, so this tag must say which value is the lighter one: a
        // table of white, black gives MINISWHITE.
        photometric = (table.size() >= 2 && qGray(table[0]) > qGray(table[1])) ? PHOTOMETRIC_MINISWHITE
                                                                               : PHOTOMETRIC_MINISBLACK;
    } else if (in.image.format() == QImage::Format_Grayscale8) {
        pixels = in.image;
        samples = 1;
        photometric = PHOTOMETRIC_MINISBLACK;
    } else if (in.image.hasAlphaChannel()) {
        // Straight, not premultiplied, alpha, to match the EXTRASAMPLE_UNASSALPHA tag written
        // below.
        pixels = in.image.convertToFormat(QImage::Format_RGBA8888);
        samples = 4;
        alpha = true;
    } else {
        pixels = in.image.convertToFormat(QImage::Format_RGB888);
    }
    if (pixels.isNull())
        return OutOfMemory;

    // Failures from here on may leave out empty or partly written.
    out.clear();
    // Declared before the TiffFile so that it is destroyed after it, on the early returns as well.
    MemoryStream stream;
    stream.out = &out;
    TiffFile file(stream, "w");
    TIFF* tif = file.get();
    if (tif == nullptr)
        return GenericError;
    const uint32_t width = static_cast<uint32_t>(pixels.width());
    const uint32_t height = static_cast<uint32_t>(pixels.height());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    if (alpha) {
        uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    if (in.dpiX > 0.0f && in.dpiY > 0.0f) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(in.dpiX));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(in.dpiY));
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    // Must follow the size, sample and compression tags, from which libtiff works out the strip
    // size.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));

    // Rounds the row's bits up to whole bytes, without QImage's padding: 10 pixels take (10 + 7) /
    // 8 = 2 bytes at one bit, and 30 as RGB.
    const size_t lineBytes = (static_cast<size_t>(width) * samples * bits + 7) / 8;
    std::vector<BYTE> row(lineBytes);
    for (uint32_t y = 0; y < height; ++y) {
        // The encoder may change the row it is given.
        std::memcpy(row.data(), pixels.constScanLine(static_cast<int>(y)), lineBytes);
        if (TIFFWriteScanline(tif, row.data(), y, 0) < 0)
            return GenericError;
    }
    // Flushing writes the last strip and the directory now, so that their errors are seen before
    // success is returned.
    if (!TIFFFlush(tif) || file.HadError() || stream.failed)
        return GenericError;
    file.Close();
    return Ok;
}

} // namespace Gdiplus::Codec
