/*
 * Loads, stores, inspects, recolours and converts images. Files and archive records are both read
 * into memory and pass through one decoder, and the public save methods end in one protected
 * overload that encodes in memory before it replaces the target. The pixel routines lock a bitmap
 * as 32-bit ARGB, work through it row by row and unlock it again. Resolution queries fall back to
 * the screen, which also affects sizes in millimetres and the resolution given to converted
 * bitmaps.
 */
#include "ImageTool.h"

#include "AtomicFile.h"
#include "Cp932.h"
#include "FileTool.h"
#include "ImageCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

using Gdiplus::Bitmap;
using Gdiplus::Image;

namespace {

constexpr float kMillimetersPerInch = 25.4f;
// The resolution assumed without a screen, as the views assume it.
constexpr float kDefaultScreenDpi = 96.0f;

// Both values are set to the default first, so the early return and a missing primary screen still
// leave usable numbers.
void GetScreenResolution(float& dpiX, float& dpiY)
{
    dpiX = dpiY = kDefaultScreenDpi;
    // Screens belong to a GUI application; a plain QCoreApplication, or none, keeps the default.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpiX = static_cast<float>(screen->logicalDotsPerInchX());
        dpiY = static_cast<float>(screen->logicalDotsPerInchY());
    }
}

// A decoded image, or null when the bytes do not decode.
Bitmap* DecodeImage(const std::vector<BYTE>& bytes)
{
    if (bytes.empty())
        return nullptr;
    // The unique_ptr frees a bitmap that failed to decode; on success release hands it to the
    // caller.
    auto bitmap = std::make_unique<Bitmap>(bytes.data(), bytes.size());
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return bitmap.release();
}

BYTE ClampChannel(double v)
{
    // Written as a negation so that NaN also gives 0. Values in range are cut, not rounded: 127.9
    // becomes 127.
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<BYTE>(v);
}

} // namespace

Image* ImageTool::LoadImageA(const CString& path)
{
    return LoadBitmapA(path);
}

Bitmap* ImageTool::LoadBitmapA(const CString& path)
{
    if (path.IsEmpty())
        return nullptr;
    const QString name = ToQString(path);
    const QFileInfo info(name);
    if (!info.isFile())
        return nullptr;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const qint64 size = file.size();
    // Checked before the buffer is allocated, so the limit also bounds the memory used.
    if (size <= 0 || static_cast<ULONGLONG>(size) > Gdiplus::MaxEncodedImageSize)
        return nullptr;
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    if (file.read(reinterpret_cast<char*>(bytes.data()), size) != size)
        return nullptr;
    return DecodeImage(bytes);
}

Image* ImageTool::LoadImageA(CArchive& ar)
{
    if (ar.IsStoring())
        return nullptr;
    DWORD count = 0;
    ar >> count;
    if (count == 0)
        return nullptr;
    // The count comes from the file, so both the limit and the bytes left are checked before a
    // buffer of that size is allocated.
    if (count > Gdiplus::MaxEncodedImageSize)
        AfxThrowArchiveException(CArchiveException::genericException);
    ar.CheckAvailable(count);
    std::vector<BYTE> bytes(count);
    if (ar.Read(bytes.data(), count) != count)
        return nullptr;
    // The record's bytes have been consumed by now, so even an image that does not decode leaves
    // the archive at the next field.
    return DecodeImage(bytes);
}

int ImageTool::StoreImage(CArchive& ar, Image* image)
{
    if (ar.IsLoading())
        return 0;
    std::vector<BYTE> bytes;
    // A missing image still gets its count, so that the fields after it stay in place.
    if (image == nullptr ||
        image->Save(bytes, GetImageType(image) == ImageFormatTypeTIFF ? "image/tiff" : "image/png") != Gdiplus::Ok ||
        bytes.size() > Gdiplus::MaxEncodedImageSize) {
        // An encoding above the size limit also ends here, because LoadImageA would raise an
        // exception on such a count.
        ar << static_cast<DWORD>(0);
        return 0;
    }
    // The count precedes the data, which is why the image is encoded into memory first.
    ar << static_cast<DWORD>(bytes.size());
    ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return 1;
}

Image* ImageTool::CloneImage(Image* image)
{
    return image ? image->Clone() : nullptr;
}

Bitmap* ImageTool::CloneImage(Bitmap* bitmap)
{
    return bitmap ? bitmap->Clone() : nullptr;
}

ImageFormatType ImageTool::GetImageType(Image* image)
{
    if (image == nullptr)
        return ImageFormatTypeOther;
    GUID format;
    if (image->GetRawFormat(&format) != Gdiplus::Ok)
        return ImageFormatTypeOther;
    if (format == Gdiplus::ImageFormatBMP || format == Gdiplus::ImageFormatMemoryBMP)
        return ImageFormatTypeBitmap;
    if (format == Gdiplus::ImageFormatJPEG)
        return ImageFormatTypeJPEG;
    if (format == Gdiplus::ImageFormatPNG)
        return ImageFormatTypePNG;
    if (format == Gdiplus::ImageFormatTIFF)
        return ImageFormatTypeTIFF;
    return ImageFormatTypeOther;
}

namespace {
// Reads the first 16-bit value of a property, low byte first: the bytes 5 and 0 give 5. On failure
// the value is left alone, so callers rely on the return value.
bool FirstShortProperty(Image* image, Gdiplus::PROPID id, WORD& value)
{
    Gdiplus::PropertyItem item;
    if (image == nullptr || image->GetPropertyItem(id, &item) != Gdiplus::Ok ||
        item.type != Gdiplus::PropertyTagTypeShort || item.value.size() < 2)
        return false;
    value = static_cast<WORD>(item.value[0] | (item.value[1] << 8));
    return true;
}
} // namespace

TIFFCompressionMode ImageTool::GetImageCompression(Image* image)
{
    WORD value = 0;
    if (!FirstShortProperty(image, Gdiplus::PropertyTagCompression, value))
        return TIFFCompressionNone;
    // The tag is cast unchecked, so the result can lie outside the named modes; SaveTiffImageFile
    // refuses such a mode.
    return static_cast<TIFFCompressionMode>(value);
}

short ImageTool::GetImageColorDepth(Image* image)
{
    WORD value = 0;
    if (!FirstShortProperty(image, Gdiplus::PropertyTagBitsPerSample, value))
        return 0;
    // This is the depth of one sample, not of the pixel: an RGB image with 8 bits per sample gives
    // 8, not 24.
    return static_cast<short>(value);
}

CSize ImageTool::GetImagePixelSize(Image* image)
{
    if (image == nullptr)
        return CSize(0, 0);
    return CSize(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
}

int ImageTool::GetImageResolution(Image* image, float& dpiX, float& dpiY)
{
    if (image == nullptr) {
        dpiX = dpiY = 0.0f;
        return 0;
    }
    dpiX = image->GetHorizontalResolution();
    dpiY = image->GetVerticalResolution();
    // If either value is unusable, both are replaced, so the pair comes from one source. The
    // negated test also catches NaN.
    if (!(dpiX > 0.0f) || !(dpiY > 0.0f))
        GetScreenResolution(dpiX, dpiY);
    return 1;
}

void ImageTool::GetImageSize(Image* image, float& width, float& height)
{
    float dpiX = 0.0f, dpiY = 0.0f;
    if (!GetImageResolution(image, dpiX, dpiY)) {
        width = height = 0.0f;
        return;
    }
    // For example, 300 pixels at 96 dots per inch are 300 / 96 * 25.4 = 79.375 mm.
    width = static_cast<float>(image->GetWidth()) / dpiX * kMillimetersPerInch;
    height = static_cast<float>(image->GetHeight()) / dpiY * kMillimetersPerInch;
}

int ImageTool::IsSupportedImageType(Image* image)
{
    switch (GetImageType(image)) {
    case ImageFormatTypeBitmap:
    case ImageFormatTypeJPEG:
    case ImageFormatTypePNG:
        return 1;
    case ImageFormatTypeTIFF:
        // A TIFF without a compression tag reads as uncompressed and is therefore supported.
        return GetImageCompression(image) == TIFFCompressionLZW ? 0 : 1;
    default:
        return 0;
    }
}

int ImageTool::IsSupportedImageType(const CString& path)
{
    // Decodes the whole file to answer, so the cost is that of loading it. A file that cannot be
    // loaded counts as unsupported.
    std::unique_ptr<Image> image(LoadImageA(path));
    return image ? IsSupportedImageType(image.get()) : 0;
}

int ImageTool::AdjustImageColor(Bitmap* bitmap, int brightness, int contrast)
{
    if (bitmap == nullptr || brightness < 0 || brightness > 100 || contrast < 0 || contrast > 100)
        return 0;
    Gdiplus::BitmapData data;
    if (bitmap->LockBits(nullptr, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
            Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return 0;
    // Brightness becomes a fixed offset: 75 gives 25 * 0.02 * 255 = 127.5, cut to 127, and 25
    // gives -127.
    const double shift = std::trunc((brightness - 50) * 0.02 * 255);
    // Contrast maps between the full range and a band of width h that starts at g. At 25 or 75, g
    // is 63.5 and h is 128. The factor 127 keeps h at 1 or more, even at 0 or 100, so the division
    // by h below cannot be by zero.
    const double g = std::fabs((contrast - 50) * 0.02 * 127);
    const double h = 255 - 2 * g;
    for (UINT y = 0; y < data.Height; ++y) {
        // The cast keeps the product signed. With the unsigned y alone, a negative stride would
        // turn into a huge offset.
        BYTE* pixel = static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (UINT x = 0; x < data.Width; ++x, pixel += 4) {
            // Blue, green, red; the fourth byte is alpha.
            for (int c = 0; c < 3; ++c) {
                // Brightness is applied and clamped before contrast, so swapping the two changes
                // the result. With contrast 25, 0 becomes 63 and 255 becomes 191; with contrast
                // 75, 63 and below become 0 and 192 and above become 255.
                double v = pixel[c];
                if (brightness != 50)
                    v = ClampChannel(v + shift);
                if (contrast < 50)
                    v = ClampChannel(g + v * h / 255);
                else if (contrast > 50)
                    v = ClampChannel((v - g) * 255 / h);
                pixel[c] = static_cast<BYTE>(v);
            }
        }
    }
    // The loops have no early exit, so every successful lock reaches this call; a return added
    // above must unlock too.
    bitmap->UnlockBits(&data);
    return 1;
}

Bitmap* ImageTool::ConvertTo32bppARGBFormatBitmap(Image* image)
{
    if (image == nullptr || image->GetQImage().isNull())
        return nullptr;
    // Drawing onto a transparent ARGB canvas at the same size is a format conversion.
    auto bitmap = std::make_unique<Bitmap>(image->GetQImage().convertToFormat(QImage::Format_ARGB32));
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    // Carries the resolution over, so that GetImageSize gives the same millimetres for the new
    // bitmap as for the source.
    float dpiX = 0.0f, dpiY = 0.0f;
    GetImageResolution(image, dpiX, dpiY);
    bitmap->SetResolution(dpiX, dpiY);
    return bitmap.release();
}

int ImageTool::GetEncoderClsid(const WCHAR* mimeType, CLSID* clsid)
{
    if (mimeType == nullptr)
        return -1;
    UINT count = 0;
    const Gdiplus::Codec::ImageCodecInfo* encoders = Gdiplus::Codec::GetImageEncoders(count);
    for (UINT i = 0; i < count; ++i) {
        // The comparison is exact and case-sensitive. Callers may pass a null clsid to learn only
        // the index; when nothing matches, clsid is not written.
        if (std::wcscmp(encoders[i].MimeType, mimeType) == 0) {
            if (clsid)
                *clsid = encoders[i].Clsid;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ImageTool::SaveImageFile(Image* image, const CString& path)
{
    if (image == nullptr || path.IsEmpty())
        return 0;
    const WCHAR* mime = nullptr;
    Gdiplus::EncoderParameters params;
    // The path's extension alone picks the encoder; the format the image was loaded from plays no
    // part.
    switch (FileTool::GetFileType(path)) {
    case FileTypeBmp:
        mime = L"image/bmp";
        break;
    case FileTypeJpg:
        mime = L"image/jpeg";
        params.quality = 100;
        break;
    case FileTypePng:
        mime = L"image/png";
        break;
    case FileTypeTif:
        mime = L"image/tiff";
        break;
    default:
        return 0;
    }
    CLSID clsid;
    if (GetEncoderClsid(mime, &clsid) < 0)
        return 0;
    return SaveImageFile(image, path, &clsid, &params);
}

int ImageTool::SaveImageFileA(Image* image, const char* path)
{
    return path ? SaveImageFile(image, CString(path)) : 0;
}

int ImageTool::SaveTiffImageFile(Image* image, const CString& path, TIFFCompressionMode mode)
{
    if (image == nullptr || path.IsEmpty())
        return 0;
    Gdiplus::EncoderParameters params;
    // Translates the tag value into the encoder's own constant; the two enumerations are not
    // interchangeable.
    switch (mode) {
    case TIFFCompressionNone:
        params.compression = Gdiplus::EncoderValueCompressionNone;
        break;
    case TIFFCompressionCCITTRLE:
        params.compression = Gdiplus::EncoderValueCompressionRle;
        break;
    case TIFFCompressionCCITT3:
        params.compression = Gdiplus::EncoderValueCompressionCCITT3;
        break;
    case TIFFCompressionCCITT4:
        params.compression = Gdiplus::EncoderValueCompressionCCITT4;
        break;
    case TIFFCompressionLZW:
        params.compression = Gdiplus::EncoderValueCompressionLZW;
        break;
    default:
        return 0;
    }
    CLSID clsid;
    if (GetEncoderClsid(L"image/tiff", &clsid) < 0)
        return 0;
    return SaveImageFile(image, path, &clsid, &params);
}

int ImageTool::SaveTiffImageFileA(Image* image, const char* path, TIFFCompressionMode mode)
{
    return path ? SaveTiffImageFile(image, CString(path), mode) : 0;
}

int ImageTool::SaveImageFile(Image* image, const CString& path, const CLSID* encoder,
    const Gdiplus::EncoderParameters* params)
{
    if (image == nullptr || path.IsEmpty() || encoder == nullptr)
        return 0;
    // Turns the class id back into the MIME type that Save expects; an id without an encoder is
    // refused.
    const char* mime = Gdiplus::Codec::GetEncoderMimeType(*encoder);
    if (mime == nullptr)
        return 0;
    std::vector<BYTE> bytes;
    // Encoding finishes before the target is touched, so an encoder failure leaves an existing
    // file alone.
    if (image->Save(bytes, mime, params) != Gdiplus::Ok || bytes.empty())
        return 0;
    const std::string native = CStringToUtf8(path);
    return CAtomicFile::ReplaceFile(native.c_str(), bytes.data(), bytes.size()) ? 1 : 0;
}

int ImageTool::SetBlackAndWhiteColorDepth(Bitmap* bitmap, int threshold)
{
    if (bitmap == nullptr)
        return 0;
    Gdiplus::BitmapData data;
    if (bitmap->LockBits(nullptr, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
            Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return 0;
    for (UINT y = 0; y < data.Height; ++y) {
        BYTE* pixel = static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (UINT x = 0; x < data.Width; ++x, pixel += 4) {
            // Blue, green, red, alpha.
            const int luminance = (77 * pixel[2] + 150 * pixel[1] + 29 * pixel[0]) / 256;
            // The weights 77, 150 and 29 add up to 256, so luminance stays within 0 to 255. Red
            // 200, green 100, blue 50 give 31850 / 256 = 124, which is black at a threshold of
            // 128. A threshold of 0 or less turns every pixel white, one above 255 every pixel
            // black.
            const BYTE v = luminance < threshold ? 0 : 255;
            pixel[0] = pixel[1] = pixel[2] = v;
        }
    }
    bitmap->UnlockBits(&data);
    return 1;
}

// Only the blue byte is tested, and anything below 255 leaves the bit clear.
// SetBlackAndWhiteColorDepth makes all three channels 0 or 255, so running it first lets its
// threshold decide instead.
Bitmap* ImageTool::ConvertTo1bppIndexedFormatBitmap(Bitmap* bitmap)
{
    if (bitmap == nullptr)
        return nullptr;
    Gdiplus::BitmapData source;
    if (bitmap->LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &source) != Gdiplus::Ok)
        return nullptr;
    auto result = std::make_unique<Bitmap>(
        static_cast<INT>(source.Width), static_cast<INT>(source.Height), Gdiplus::PixelFormat1bppIndexed);
    Gdiplus::BitmapData target;
    if (result->GetLastStatus() != Gdiplus::Ok ||
        result->LockBits(nullptr, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat1bppIndexed, &target) !=
            Gdiplus::Ok) {
        // The source is already locked here, so it must be released before giving up; the
        // unique_ptr frees the result.
        bitmap->UnlockBits(&source);
        return nullptr;
    }
    for (UINT y = 0; y < target.Height; ++y) {
        const BYTE* in = static_cast<const BYTE*>(source.Scan0) + static_cast<ptrdiff_t>(y) * source.Stride;
        BYTE* out = static_cast<BYTE*>(target.Scan0) + static_cast<ptrdiff_t>(y) * target.Stride;
        // Bits are only ever set below, so the whole row, padding included, has to start at zero.
        std::memset(out, 0, static_cast<size_t>(target.Stride));
        // The leftmost pixel takes the highest bit of each byte: x = 10 goes to byte 1 with the
        // mask 0x80 >> 2 = 0x20.
        for (UINT x = 0; x < target.Width; ++x)
            if (in[4 * x] == 255)
                out[x / 8] |= static_cast<BYTE>(0x80u >> (x % 8));
    }
    result->UnlockBits(&target);
    bitmap->UnlockBits(&source);
    float dpiX = 0.0f, dpiY = 0.0f;
    GetImageResolution(bitmap, dpiX, dpiY);
    result->SetResolution(dpiX, dpiY);
    return result.release();
}
