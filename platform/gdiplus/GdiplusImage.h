// Raster images over QImage: the image an image file decodes to, with its file format, the
// resolution the file states and, for TIFF, its tags; and bitmaps whose pixels can be locked.
#pragma once

#include "GdiplusTypes.h"

#include <QImage>

#include <cstddef>
#include <map>
#include <vector>

namespace Gdiplus {

// The file format an image came from (its raw format).
inline constexpr GUID ImageFormatUndefined{0xb96b3ca9, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatMemoryBMP{0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatBMP{0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatJPEG{0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatPNG{0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatGIF{0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatTIFF{0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatIcon{0xb96b3cb5, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

// TIFF tags kept as image properties.
constexpr PROPID PropertyTagBitsPerSample = 0x0102;
constexpr PROPID PropertyTagCompression = 0x0103;
constexpr WORD PropertyTagTypeShort = 3;

/// One property of an image: its tag, value type and value bytes (little-endian).
struct PropertyItem {
    PROPID id = 0;
    WORD type = 0;
    std::vector<BYTE> value;
};

// Compression values of the TIFF encoder.
enum EncoderValue {
    EncoderValueCompressionLZW = 2,
    EncoderValueCompressionCCITT3 = 3,
    EncoderValueCompressionCCITT4 = 4,
    EncoderValueCompressionRle = 5,
    EncoderValueCompressionNone = 6,
};

/// What an encoder may be told. A TIFF without a compression keeps the image's own
/// compression tag (none when it has none); JPEG quality is 0 to 100 (-1: the default).
struct EncoderParameters {
    LONG compression = 0;
    LONG quality = -1;
};

// Limits that keep a damaged or hostile file from exhausting memory: the size of an encoded
// image file and the pixel count of a decoded one.
constexpr ULONGLONG MaxEncodedImageSize = 1ull << 30;
constexpr ULONGLONG MaxImagePixels = 1ull << 28;

class Bitmap;
class Graphics;

/// A decoded raster image. Not copyable: Clone makes a new one sharing the pixels until
/// either is changed.
class Image {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    virtual Image* Clone() const;

    Status GetLastStatus() const { return m_status; }
    UINT GetWidth() const { return static_cast<UINT>(m_image.width()); }
    UINT GetHeight() const { return static_cast<UINT>(m_image.height()); }
    /// Dots per inch as the file states them; 0 when it states none.
    REAL GetHorizontalResolution() const { return m_dpiX; }
    REAL GetVerticalResolution() const { return m_dpiY; }
    Status GetRawFormat(GUID* format) const;
    PixelFormat GetPixelFormat() const;

    /// PropertyNotFound when the image has no property of the tag.
    Status GetPropertyItem(PROPID id, PropertyItem* item) const;
    Status SetPropertyItem(const PropertyItem& item);
    Status RemovePropertyItem(PROPID id);

    /// Encodes the image as a file of the MIME type ("image/bmp", "image/jpeg", "image/png",
    /// "image/tiff") into out, replacing its contents.
    Status Save(std::vector<BYTE>& out, const char* mimeType, const EncoderParameters* params = nullptr) const;

    /// The pixels, for drawing and conversion.
    const QImage& GetQImage() const { return m_image; }

protected:
    // A graphics on an image paints into its pixels.
    friend class Graphics;

    Image() = default;
    // A copy sharing the pixels, for Clone.
    void CopyFrom(const Image& other);
    void DecodeFrom(const BYTE* data, size_t size);

    QImage m_image;
    GUID m_rawFormat = ImageFormatUndefined;
    REAL m_dpiX = 0.0f;
    REAL m_dpiY = 0.0f;
    std::map<PROPID, PropertyItem> m_properties;
    Status m_status = Ok;
};

/// The pixel buffer of a locked bitmap.
struct BitmapData {
    UINT Width = 0;
    UINT Height = 0;
    INT Stride = 0;
    INT PixelFormat = PixelFormatUndefined;
    void* Scan0 = nullptr;
    UINT_PTR Reserved = 0;
};

enum ImageLockMode {
    ImageLockModeRead = 1,
    ImageLockModeWrite = 2,
    ImageLockModeUserInputBuf = 4,
};

/// An image whose pixels can be locked, read and written.
class Bitmap : public Image {
public:
    /// A new transparent black bitmap in memory; InvalidParameter for an empty or too large
    /// size or a format without a buffer form.
    Bitmap(INT width, INT height, PixelFormat format);
    /// Decodes an image file held in memory (BMP, GIF, icon, JPEG, PNG, TIFF); the status
    /// tells whether it could.
    Bitmap(const BYTE* data, size_t size);
    /// A memory bitmap of the pixels.
    explicit Bitmap(const QImage& image);
    ~Bitmap() override;

    Bitmap* Clone() const override;

    Status SetResolution(REAL dpiX, REAL dpiY);

    /// Hands out the pixels of rect (the whole bitmap when null) in the format asked for;
    /// written pixels return to the bitmap's own format on UnlockBits. One lock at a time.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedData);
    Status UnlockBits(BitmapData* lockedData);

private:
    Bitmap() = default;

    QImage m_lockBuffer;
    Rect m_lockRect;
    UINT m_lockFlags = 0;
    bool m_locked = false;
};

} // namespace Gdiplus
