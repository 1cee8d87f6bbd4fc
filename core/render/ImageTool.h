#pragma once

#include "GdiplusImage.h"
#include "Mfc.h"

#include <cstdint>

// A wide character, as the encoder MIME types are given.
typedef wchar_t WCHAR;

// The format of an image as the drawing model tells them apart.
enum ImageFormatType : int32_t {
    ImageFormatTypeOther = 0,  // GIF, icons and the rest
    ImageFormatTypeBitmap = 1, // BMP files and bitmaps made in memory
    ImageFormatTypeJPEG = 2,
    ImageFormatTypePNG = 3,
    ImageFormatTypeTIFF = 4,
};

// The values of the TIFF compression tag.
enum TIFFCompressionMode : int32_t {
    TIFFCompressionNone = 1,
    TIFFCompressionCCITTRLE = 2,
    TIFFCompressionCCITT3 = 3,
    TIFFCompressionCCITT4 = 4,
    TIFFCompressionLZW = 5,
};

// Static operations on images: loading, the image record of the drawing file, format and
// size queries, cloning, brightness and contrast, conversion to 32-bit ARGB. Every image
// returned is new and belongs to the caller.
class ImageTool {
public:
    ImageTool(const ImageTool&) { }
    ImageTool& operator=(const ImageTool&) { return *this; }

    // The image of a regular file, decoded from a memory copy of it; null for an empty path, a
    // file that cannot be read or is empty, or bytes that do not decode.
    static Gdiplus::Image* LoadImageA(const CString& path);
    // The same as a bitmap.
    static Gdiplus::Bitmap* LoadBitmapA(const CString& path);
    // Reads the image record: a uint32 byte count, then an image file of that many bytes.
    // Null for a count of 0 or bytes that do not decode; a count beyond the bytes left or the
    // size limit raises CArchiveException. A storing archive reads nothing.
    static Gdiplus::Image* LoadImageA(CArchive& ar);
    // Writes the image record: TIFF for a TIFF image, PNG for every other. Without an image,
    // or when encoding fails, writes a count of 0 and returns 0. A loading archive: 0.
    static int StoreImage(CArchive& ar, Gdiplus::Image* image);

    static Gdiplus::Image* CloneImage(Gdiplus::Image* image);
    static Gdiplus::Bitmap* CloneImage(Gdiplus::Bitmap* bitmap);

    static ImageFormatType GetImageType(Gdiplus::Image* image);
    // The first value of the compression tag (259); 1 when the image has none.
    static TIFFCompressionMode GetImageCompression(Gdiplus::Image* image);
    // The first value of the bits-per-sample tag (258); 0 when the image has none.
    static short GetImageColorDepth(Gdiplus::Image* image);
    static CSize GetImagePixelSize(Gdiplus::Image* image);
    // Dots per inch; the screen's when either stated value is not positive. 0 (both 0) for a
    // null image.
    static int GetImageResolution(Gdiplus::Image* image, float& dpiX, float& dpiY);
    // The natural size in mm: pixels / dots per inch * 25.4; 0 and 0 for a null image.
    static void GetImageSize(Gdiplus::Image* image, float& width, float& height);
    // BMP, JPEG, PNG, and TIFF unless LZW-compressed.
    static int IsSupportedImageType(Gdiplus::Image* image);
    static int IsSupportedImageType(const CString& path);

    // The index of the encoder of the MIME type, with its class id in clsid; -1 when none.
    static int GetEncoderClsid(const WCHAR* mimeType, CLSID* clsid);
    // Saves by the path's extension: bmp, jpg/jpeg (quality 100), png, tif/tiff; 0 for any
    // other. The target is replaced whole or left as it was.
    static int SaveImageFile(Gdiplus::Image* image, const CString& path);
    static int SaveImageFileA(Gdiplus::Image* image, const char* path);
    // A TIFF with the compression; the CCITT modes need a 1-bit image. 0 for a mode outside
    // 1 to 5.
    static int SaveTiffImageFile(Gdiplus::Image* image, const CString& path, TIFFCompressionMode mode);
    static int SaveTiffImageFileA(Gdiplus::Image* image, const char* path, TIFFCompressionMode mode);

    // Every pixel whose luminance is below the threshold becomes black, every other white;
    // alpha and pixel format are kept. 0 for a null bitmap or pixels that cannot be locked.
    static int SetBlackAndWhiteColorDepth(Gdiplus::Bitmap* bitmap, int threshold);

    // Brightness and contrast in per cent, 0 to 100, 50 leaving the pixels as they are;
    // alpha is kept. 0 for a null bitmap, a value out of range or pixels that cannot be locked.
    static int AdjustImageColor(Gdiplus::Bitmap* bitmap, int brightness, int contrast);
    // A new 32-bit ARGB bitmap of the image with its resolution (GetImageResolution); null
    // for a null image or when the pixels cannot be converted.
    static Gdiplus::Bitmap* ConvertTo32bppARGBFormatBitmap(Gdiplus::Image* image);
    // A new 1-bit bitmap, black and white, with a bit set where the pixel's blue is 255;
    // the source's resolution. Null for a null bitmap or pixels that cannot be locked.
    static Gdiplus::Bitmap* ConvertTo1bppIndexedFormatBitmap(Gdiplus::Bitmap* bitmap);

protected:
    // Encodes with the encoder and writes the bytes in one replacement of the target (a new
    // file beside it renamed over it); a target that is no regular file is refused.
    static int SaveImageFile(Gdiplus::Image* image, const CString& path, const CLSID* encoder,
        const Gdiplus::EncoderParameters* params);

    ImageTool() { }
    virtual ~ImageTool() { }
};
