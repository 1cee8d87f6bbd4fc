/*
 * Implements images and lockable bitmaps on top of QImage. File data passes through Codec in both
 * directions, with an ImageFile carrying pixels, format, resolution and properties between it and
 * the members. Constructors can't return a failure, so they leave it in m_status for the caller to
 * check. Locking works on a separate buffer: LockBits copies and converts the pixels out, and
 * UnlockBits converts them back into the bitmap's own format if the lock was for writing.
 */
#include "GdiplusImage.h"

#include "ImageCodec.h"

#include <cmath>
#include <cstring>

namespace Gdiplus {

namespace {

// Format_Invalid marks a format without a Qt counterpart, which the Bitmap constructor and
// LockBits turn into InvalidParameter.
QImage::Format QtFormatOf(PixelFormat format)
{
    switch (format) {
    case PixelFormat1bppIndexed:
        return QImage::Format_Mono;
    case PixelFormat8bppIndexed:
        return QImage::Format_Indexed8;
    case PixelFormat24bppRGB:
        return QImage::Format_RGB888;
    case PixelFormat32bppRGB:
        return QImage::Format_RGB32;
    case PixelFormat32bppARGB:
        return QImage::Format_ARGB32;
    case PixelFormat32bppPARGB:
        return QImage::Format_ARGB32_Premultiplied;
    default:
        return QImage::Format_Invalid;
    }
}

// The default palettes of new indexed bitmaps: black and white, or a grey ramp.
void SetDefaultPalette(QImage& image)
{
    // Indexed pixels have no colour without a table. Index 0 is black in both palettes, so a
    // bitmap filled with 0 starts out black; direct colour formats pass through unchanged.
    if (image.format() == QImage::Format_Mono) {
        image.setColorTable({0xFF000000u, 0xFFFFFFFFu});
    } else if (image.format() == QImage::Format_Indexed8) {
        QList<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table.append(qRgb(i, i, i));
        image.setColorTable(table);
    }
}

} // namespace

Image::~Image() = default;

// The caller owns the returned object. QImage shares its pixels until one side writes, so the copy
// is cheap.
Image* Image::Clone() const
{
    auto* copy = new Image;
    copy->CopyFrom(*this);
    return copy;
}

// The lock of a Bitmap isn't carried over, so a clone of a locked bitmap starts unlocked and
// without the pixels still being written.
void Image::CopyFrom(const Image& other)
{
    m_image = other.m_image;
    m_rawFormat = other.m_rawFormat;
    m_dpiX = other.m_dpiX;
    m_dpiY = other.m_dpiY;
    m_properties = other.m_properties;
    m_status = other.m_status;
}

// Decodes into a local ImageFile first, so a failure changes the status and nothing else.
void Image::DecodeFrom(const BYTE* data, size_t size)
{
    Codec::ImageFile file;
    m_status = Codec::Decode(data, size, file);
    if (m_status != Ok)
        return;
    m_image = file.image;
    m_rawFormat = file.rawFormat;
    m_dpiX = file.dpiX;
    m_dpiY = file.dpiY;
    m_properties = std::move(file.properties);
}

Status Image::GetRawFormat(GUID* format) const
{
    if (format == nullptr)
        return InvalidParameter;
    *format = m_rawFormat;
    return Ok;
}

PixelFormat Image::GetPixelFormat() const
{
    switch (m_image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return PixelFormat1bppIndexed;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return PixelFormat8bppIndexed;
    case QImage::Format_RGB888:
        return PixelFormat24bppRGB;
    case QImage::Format_RGB32:
        return PixelFormat32bppRGB;
    case QImage::Format_ARGB32_Premultiplied:
        return PixelFormat32bppPARGB;
    case QImage::Format_Invalid:
        return PixelFormatUndefined;
    // Other Qt formats, which can come in with a QImage, are reported as 32-bit ARGB. The mapping
    // is therefore not an exact reverse of QtFormatOf.
    default:
        return PixelFormat32bppARGB;
    }
}

// When the tag is missing, the caller's item is left as it was.
Status Image::GetPropertyItem(PROPID id, PropertyItem* item) const
{
    if (item == nullptr)
        return InvalidParameter;
    auto it = m_properties.find(id);
    if (it == m_properties.end())
        return PropertyNotFound;
    *item = it->second;
    return Ok;
}

Status Image::SetPropertyItem(const PropertyItem& item)
{
    // Adds the property or replaces the one with the same tag.
    m_properties[item.id] = item;
    return Ok;
}

Status Image::RemovePropertyItem(PROPID id)
{
    // erase returns the number of entries removed, so 0 means the tag wasn't there.
    return m_properties.erase(id) ? Ok : PropertyNotFound;
}

Status Image::Save(std::vector<BYTE>& out, const char* mimeType, const EncoderParameters* params) const
{
    Codec::ImageFile file;
    file.image = m_image;
    file.rawFormat = m_rawFormat;
    file.dpiX = m_dpiX;
    file.dpiY = m_dpiY;
    file.properties = m_properties;
    const Status status = Codec::Encode(file, mimeType, params, out);
    // Whatever the encoder had written before it failed is dropped, so the caller can't take it
    // for a file.
    if (status != Ok)
        out.clear();
    return status;
}

Bitmap::Bitmap(INT width, INT height, PixelFormat format)
{
    m_rawFormat = ImageFormatMemoryBMP;
    const QImage::Format qtFormat = QtFormatOf(format);
    // The size is checked before the allocation, so an unacceptable one is never asked for.
    if (qtFormat == QImage::Format_Invalid || !Codec::IsAllowedPixelSize(width, height)) {
        m_status = InvalidParameter;
        return;
    }
    m_image = QImage(width, height, qtFormat);
    if (m_image.isNull()) {
        m_status = OutOfMemory;
        return;
    }
    SetDefaultPalette(m_image);
    m_image.fill(0);
}

Bitmap::Bitmap(const BYTE* data, size_t size)
{
    DecodeFrom(data, size);
}

Bitmap::Bitmap(const QImage& image)
    : Bitmap()
{
    m_rawFormat = ImageFormatMemoryBMP;
    m_image = image;
    if (m_image.isNull())
        m_status = InvalidParameter;
}

Bitmap::~Bitmap() = default;

Bitmap* Bitmap::Clone() const
{
    auto* copy = new Bitmap;
    copy->CopyFrom(*this);
    return copy;
}

Status Bitmap::SetResolution(REAL dpiX, REAL dpiY)
{
    // Both values are checked before either is stored. NaN and infinity are refused, and the
    // pixels aren't resampled.
    if (!(std::isfinite(dpiX) && std::isfinite(dpiY) && dpiX > 0.0f && dpiY > 0.0f))
        return InvalidParameter;
    m_dpiX = dpiX;
    m_dpiY = dpiY;
    return Ok;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedData)
{
    if (lockedData == nullptr || m_image.isNull())
        return InvalidParameter;
    if (m_locked)
        return Win32Error;
    const Rect r = rect ? *rect : Rect(0, 0, m_image.width(), m_image.height());
    // Subtracting avoids the overflow that X + Width could cause. In a bitmap 100 wide, X = 90
    // leaves 10, so a width of 20 is refused.
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.Width > m_image.width() - r.X ||
        r.Height > m_image.height() - r.Y)
        return InvalidParameter;
    const QImage::Format qtFormat = QtFormatOf(format);
    if (qtFormat == QImage::Format_Invalid || (flags & (ImageLockModeRead | ImageLockModeWrite)) == 0)
        return InvalidParameter;

    // The current pixels are copied even for a write-only lock, so those the caller doesn't touch
    // go back unchanged.
    const QImage part = m_image.copy(r.X, r.Y, r.Width, r.Height);
    m_lockBuffer = part.format() == qtFormat ? part : part.convertToFormat(qtFormat, Qt::ThresholdDither);
    if (m_lockBuffer.isNull())
        return OutOfMemory;
    lockedData->Width = static_cast<UINT>(r.Width);
    lockedData->Height = static_cast<UINT>(r.Height);
    lockedData->Stride = static_cast<INT>(m_lockBuffer.bytesPerLine());
    lockedData->PixelFormat = format;
    // bits() detaches the buffer from part if they share pixels, so the caller writes to memory
    // that no other image uses.
    lockedData->Scan0 = m_lockBuffer.bits();
    lockedData->Reserved = 0;
    m_lockRect = r;
    m_lockFlags = flags;
    // Set last, so a lock that failed on the way leaves the bitmap unlocked.
    m_locked = true;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* lockedData)
{
    // The Scan0 pointer shows that the data belongs to this lock. constBits is used because it
    // doesn't detach and so can't change the address.
    if (!m_locked || lockedData == nullptr || lockedData->Scan0 != m_lockBuffer.constBits())
        return Win32Error;
    // The lock ends before any conversion, so a failure further down doesn't leave the bitmap
    // locked.
    m_locked = false;
    QImage written = m_lockBuffer;
    m_lockBuffer = QImage();
    if ((m_lockFlags & ImageLockModeWrite) == 0)
        return Ok;

    const QImage::Format own = m_image.format();
    const QList<QRgb> palette = m_image.colorTable();
    // A whole bitmap is replaced directly, which spares it the detour through 32 bits.
    const bool whole = m_lockRect.X == 0 && m_lockRect.Y == 0 && m_lockRect.Width == m_image.width() &&
        m_lockRect.Height == m_image.height();
    if (whole) {
        if (written.format() != own)
            written = palette.isEmpty() ? written.convertToFormat(own)
                                        : written.convertToFormat(own, palette, Qt::ThresholdDither);
        if (written.isNull())
            return OutOfMemory;
        m_image = written;
        return Ok;
    }
    // A part goes back through a 32-bit copy, row by row.
    QImage work = m_image.convertToFormat(QImage::Format_ARGB32);
    const QImage piece = written.convertToFormat(QImage::Format_ARGB32);
    if (work.isNull() || piece.isNull())
        return OutOfMemory;
    // Rows are copied one at a time because the two images differ in row length. At four bytes a
    // pixel, X = 5 starts 20 bytes into the row.
    for (int y = 0; y < piece.height(); ++y)
        std::memcpy(work.scanLine(m_lockRect.Y + y) + 4 * m_lockRect.X, piece.constScanLine(y),
            4 * static_cast<size_t>(piece.width()));
    // Converting with the old palette keeps the colour table as it was; ThresholdDither takes the
    // closest entry rather than scattering dots.
    m_image = palette.isEmpty() ? work.convertToFormat(own) : work.convertToFormat(own, palette, Qt::ThresholdDither);
    return m_image.isNull() ? OutOfMemory : Ok;
}

} // namespace Gdiplus
