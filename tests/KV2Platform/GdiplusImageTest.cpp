/*
 * Checks bitmaps mostly by round trips in memory: a test makes a pattern, encodes it with Save
 * into a byte vector, decodes those bytes into a new Bitmap and compares pixels, tags, resolution
 * or format. Constructors report failure through GetLastStatus, so the tests look at it before
 * they read anything from a decoded bitmap. Other tests feed in damaged bytes, or change pixels
 * between LockBits and UnlockBits and read them back after the unlock.
 */
#include "GdiplusImage.h"
#include "MfcSize.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Gdiplus;

namespace {

using Bytes = std::vector<BYTE>;

// A bitmap with a distinct colour in every pixel.
std::unique_ptr<Bitmap> Pattern(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // The factors 7 and 11 are odd, so neither red nor green repeats modulo 256 within 256 columns
    // or rows, and a pixel that moves shows up in a comparison.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x + y) * 5 % 256, 255));
    return std::make_unique<Bitmap>(image.convertToFormat(format));
}

// A bilevel bitmap: a diagonal band of black on white.
std::unique_ptr<Bitmap> Bilevel(int width, int height)
{
    auto bitmap = std::make_unique<Bitmap>(width, height, PixelFormat1bppIndexed);
    // A QImage copy shares its data until it is written, so setPixel below detaches this one and
    // leaves bitmap as it was; that is why a new Bitmap is returned. For an indexed image setPixel
    // takes an index into the colour table, here 0 or 1, and not a colour.
    QImage image = bitmap->GetQImage();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, std::abs(x - y) < 3 ? 0 : 1);
    return std::make_unique<Bitmap>(image);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// save the caller still gets the vector as Save left it. The default compression of 0 names none,
// which lets a decoded TIFF keep the one it came with.
Bytes Encode(const Image& image, const char* mime, LONG compression = 0)
{
    EncoderParameters params;
    params.compression = compression;
    Bytes bytes;
    EXPECT_EQ(image.Save(bytes, mime, &params), Ok) << mime;
    return bytes;
}

// Joins the first two bytes of a property, low byte first, so the bytes 5, 0 give 5. An absent tag
// or a value under two bytes gives 0, which matches none of the values expected by the callers.
WORD FirstShort(const Image& image, PROPID id)
{
    PropertyItem item;
    if (image.GetPropertyItem(id, &item) != Ok || item.value.size() < 2)
        return 0;
    return static_cast<WORD>(item.value[0] | (item.value[1] << 8));
}

// QImage's == also fails when the formats differ, so both sides are brought to one format first. A
// one-bit image with a colour table can then equal a 32-bit one.
bool SamePixels(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Appends v with the high byte first, the order PNG uses for its numbers: 13 becomes 0, 0, 0, 13.
void PutBE32(Bytes& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

} // namespace

TEST(GdiplusImageTest, TiffKeepsPixelsAndTagsThroughEachCompression)
{
    // The encoder value is what Save is asked for; tag and bits are the TIFF Compression and
    // BitsPerSample values that must then stand in the file. The fax and run length methods appear
    // with bilevel sources alone, as they code one bit per pixel.
    struct Case {
        const char* what;
        bool bilevel;
        LONG encoder;
        WORD tag;
        WORD bits;
    } cases[] = {
        {"bilevel group 4", true, EncoderValueCompressionCCITT4, 4, 1},
        {"bilevel group 3", true, EncoderValueCompressionCCITT3, 3, 1},
        {"bilevel run length", true, EncoderValueCompressionRle, 2, 1},
        {"bilevel uncompressed", true, EncoderValueCompressionNone, 1, 1},
        {"bilevel LZW", true, EncoderValueCompressionLZW, 5, 1},
        {"colour uncompressed", false, EncoderValueCompressionNone, 1, 8},
        {"colour LZW", false, EncoderValueCompressionLZW, 5, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A width of 37 is no multiple of 8, so a packed one-bit row ends in a partly used byte:
        // four full bytes and five bits. Mistakes in the row padding would shift the rows after
        // it.
        std::unique_ptr<Bitmap> source = c.bilevel ? Bilevel(37, 21) : Pattern(37, 21);
        const Bytes file = Encode(*source, "image/tiff", c.encoder);
        Bitmap decoded(file.data(), file.size());
        ASSERT_EQ(decoded.GetLastStatus(), Ok);
        GUID format;
        decoded.GetRawFormat(&format);
        EXPECT_EQ(format, ImageFormatTIFF);
        EXPECT_EQ(decoded.GetWidth(), 37u);
        EXPECT_EQ(decoded.GetHeight(), 21u);
        EXPECT_EQ(FirstShort(decoded, PropertyTagCompression), c.tag);
        EXPECT_EQ(FirstShort(decoded, PropertyTagBitsPerSample), c.bits);
        // Comparing the two truth values checks both directions: a bilevel source must come back
        // with one bit per pixel, and a colour source must not.
        EXPECT_EQ(decoded.GetPixelFormat() == PixelFormat1bppIndexed, c.bilevel);
        EXPECT_TRUE(SamePixels(decoded.GetQImage(), source->GetQImage()));

        // Saved again without parameters, a TIFF keeps its own compression.
        const Bytes again = Encode(decoded, "image/tiff");
        Bitmap reread(again.data(), again.size());
        ASSERT_EQ(reread.GetLastStatus(), Ok);
        EXPECT_EQ(FirstShort(reread, PropertyTagCompression), c.tag);
        EXPECT_TRUE(SamePixels(reread.GetQImage(), source->GetQImage()));
    }
}

TEST(GdiplusImageTest, FaxCompressionOfAColourImageIsRefused)
{
    Bytes bytes;
    EncoderParameters params;
    // Group 4 codes one bit per pixel. Asking for it with a colour image must be an error that
    // writes nothing, not a quiet switch to another method.
    params.compression = EncoderValueCompressionCCITT4;
    EXPECT_EQ(Pattern(4, 4)->Save(bytes, "image/tiff", &params), InvalidParameter);
    EXPECT_TRUE(bytes.empty());
    // GIF is a format that can be read, as a later test shows, but not written.
    EXPECT_EQ(Pattern(4, 4)->Save(bytes, "image/gif"), UnknownImageFormat);
}

TEST(GdiplusImageTest, TiffAlphaSurvives)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(200, 100, 50, 255));
    image.setPixel(1, 1, qRgba(10, 20, 30, 0));
    Bitmap source(image);
    const Bytes file = Encode(source, "image/tiff");
    Bitmap decoded(file.data(), file.size());
    ASSERT_EQ(decoded.GetLastStatus(), Ok);
    // Only the alpha is compared here, because the colour under a fully transparent pixel cannot
    // be seen.
    EXPECT_EQ(qAlpha(decoded.GetQImage().pixel(1, 1)), 0);
    EXPECT_EQ(decoded.GetQImage().pixel(0, 0), qRgba(200, 100, 50, 255));
}

TEST(GdiplusImageTest, StatedResolutionIsReadAndWrittenPerFormat)
{
    for (const char* mime : {"image/png", "image/bmp", "image/jpeg", "image/tiff"}) {
        SCOPED_TRACE(mime);
        std::unique_ptr<Bitmap> image = Pattern(8, 6);
        const Bytes none = Encode(*image, mime);
        Bitmap plain(none.data(), none.size());
        ASSERT_EQ(plain.GetLastStatus(), Ok);
        // A resolution that was not set must read back as 0, so callers can tell an unstated value
        // from a real one.
        EXPECT_EQ(plain.GetHorizontalResolution(), 0.0f);
        EXPECT_EQ(plain.GetVerticalResolution(), 0.0f);

        ASSERT_EQ(image->SetResolution(300.0f, 150.0f), Ok);
        const Bytes stated = Encode(*image, mime);
        Bitmap read(stated.data(), stated.size());
        ASSERT_EQ(read.GetLastStatus(), Ok);
        // PNG and BMP state whole dots per metre: within 0.0127 dots per inch.
        EXPECT_NEAR(read.GetHorizontalResolution(), 300.0f, 0.013f);
        // 150 dots per inch are 5905.51 per metre. Stored as 5906, this reads back as 150.0124,
        // just inside the tolerance. The two axes differ so that a swap would be noticed.
        EXPECT_NEAR(read.GetVerticalResolution(), 150.0f, 0.013f);
    }
}

TEST(GdiplusImageTest, RawFormatOfEachDecoder)
{
    // The smallest GIF: one transparent pixel.
    const Bytes gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
        0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    std::unique_ptr<Bitmap> pattern = Pattern(5, 5);
    // Four of the files come from Save, so those cases run an encoder together with its decoder.
    // The GIF has to be given as bytes, since Save refuses that type.
    struct Case {
        Bytes file;
        GUID format;
    } cases[] = {
        {Encode(*pattern, "image/png"), ImageFormatPNG},
        {Encode(*pattern, "image/bmp"), ImageFormatBMP},
        {Encode(*pattern, "image/jpeg"), ImageFormatJPEG},
        {Encode(*pattern, "image/tiff"), ImageFormatTIFF},
        {gif, ImageFormatGIF},
    };
    for (const Case& c : cases) {
        Bitmap decoded(c.file.data(), c.file.size());
        ASSERT_EQ(decoded.GetLastStatus(), Ok);
        GUID format;
        decoded.GetRawFormat(&format);
        EXPECT_EQ(format, c.format);
        PropertyItem item;
        // Compression is a TIFF tag, so the TIFF alone may answer for it; the others must report a
        // failure.
        EXPECT_EQ(decoded.GetPropertyItem(PropertyTagCompression, &item) == Ok, c.format == ImageFormatTIFF);
    }
    Bitmap memory(2, 2, PixelFormat32bppARGB);
    GUID format;
    memory.GetRawFormat(&format);
    // No decoder was involved, so the bitmap reports the memory format and not that of a file
    // type.
    EXPECT_EQ(format, ImageFormatMemoryBMP);
}

TEST(GdiplusImageTest, BadFilesFailWithoutCrashing)
{
    const Bytes png = Encode(*Pattern(16, 16), "image/png");
    const Bytes tiff = Encode(*Pattern(16, 16), "image/tiff", EncoderValueCompressionLZW);

    // A PNG header that claims 100000 x 100000 pixels is refused before any pixel is made.
    Bytes huge(png.begin(), png.begin() + 8);
    // A PNG chunk is a length, a type, the data and a checksum. The 13 data bytes of this one are
    // the width and height at four bytes each, then five single bytes.
    PutBE32(huge, 13);
    huge.insert(huge.end(), {'I', 'H', 'D', 'R'});
    PutBE32(huge, 100000);
    PutBE32(huge, 100000);
    huge.insert(huge.end(), {8, 6, 0, 0, 0});
    PutBE32(huge, 0);

    // A TIFF header pointing at a directory whose width is 0x7FFFFFFF.
    Bytes wide = {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0};
    // Appends one 12-byte directory entry, low byte first to agree with the II mark: the tag, type
    // 4 for a 32-bit number, a count of 1 and the value itself. The count of 2 that opens the
    // directory must match the number of calls below.
    auto entry = [&](WORD tag, DWORD value) {
        const BYTE e[12] = {BYTE(tag), BYTE(tag >> 8), 4, 0, 1, 0, 0, 0,
            BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
        wide.insert(wide.end(), e, e + 12);
    };
    entry(256, 0x7FFFFFFF);
    entry(257, 0x7FFFFFFF);
    // A next-directory offset of 0 ends the chain, so the sizes are what is extreme here and not
    // the structure.
    wide.insert(wide.end(), {0, 0, 0, 0});

    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated png", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"truncated tiff", Bytes(tiff.begin(), tiff.begin() + tiff.size() / 2)},
        {"tiff header only", Bytes(tiff.begin(), tiff.begin() + 8)},
        {"huge png", huge},
        {"huge tiff", wide},
    };
    for (const Case& c : cases) {
        // For the empty case data() may be null with a size of 0, so the constructor has to cope
        // with that pair as well.
        Bitmap decoded(c.file.data(), c.file.size());
        EXPECT_NE(decoded.GetLastStatus(), Ok) << c.what;
    }
}

TEST(GdiplusImageTest, LockedPixelsWriteBackInTheBitmapsFormat)
{
    // The bitmap has 24 bits per pixel while the lock asks for 32, so the pixels are converted on
    // the way out and again on the way back.
    std::unique_ptr<Bitmap> bitmap = Pattern(6, 4, QImage::Format_RGB888);
    BitmapData data;
    ASSERT_EQ(bitmap->LockBits(nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    BitmapData second;
    // A bitmap holds one lock at a time; a second one fails while the first is open, even for
    // reading.
    EXPECT_NE(bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &second), Ok);
    EXPECT_EQ(data.Width, 6u);
    EXPECT_EQ(data.Height, 4u);
    // Blue, green, red, alpha in memory.
    BYTE* pixel = static_cast<BYTE*>(data.Scan0) + data.Stride * 2 + 4 * 3;
    // This is column 3 of row 2. Blue 1, green 2 and red 3 read back as qRgb(3, 2, 1) below; the
    // alpha byte is left alone.
    pixel[0] = 1;
    pixel[1] = 2;
    pixel[2] = 3;
    ASSERT_EQ(bitmap->UnlockBits(&data), Ok);
    EXPECT_EQ(bitmap->GetPixelFormat(), PixelFormat24bppRGB);
    EXPECT_EQ(bitmap->GetQImage().pixel(3, 2), qRgb(3, 2, 1));

    // A part of the bitmap, read only: nothing changes.
    const QImage before = bitmap->GetQImage();
    Rect part(1, 1, 2, 2);
    ASSERT_EQ(bitmap->LockBits(&part, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    // Without the write flag, UnlockBits must drop what was changed in the locked memory.
    static_cast<BYTE*>(data.Scan0)[0] = 99;
    ASSERT_EQ(bitmap->UnlockBits(&data), Ok);
    EXPECT_EQ(bitmap->GetQImage(), before);

    // Written, only the part changes.
    ASSERT_EQ(bitmap->LockBits(&part, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    // Scan0 is the top left of the locked part, so x and y count from pixel (1, 1) of the bitmap.
    // Rows must be stepped by Stride, which need not be the width times four.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<uint32_t*>(static_cast<BYTE*>(data.Scan0) + y * data.Stride)[x] = 0xFF102030;
    ASSERT_EQ(bitmap->UnlockBits(&data), Ok);
    EXPECT_EQ(bitmap->GetQImage().pixel(1, 1), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(bitmap->GetQImage().pixel(2, 2), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(bitmap->GetQImage().pixel(0, 0), before.pixel(0, 0));
    EXPECT_EQ(bitmap->GetQImage().pixel(3, 3), before.pixel(3, 3));

    // Covers columns 5 and 6 of a bitmap 6 wide and rows 3 and 4 of one 4 high. An area partly
    // outside is refused, not cut to fit.
    Rect outside(5, 3, 2, 2);
    EXPECT_EQ(bitmap->LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
}

TEST(GdiplusImageTest, CloneIsIndependentOfItsSource)
{
    std::unique_ptr<Bitmap> source = Pattern(3, 3);
    source->SetResolution(200.0f, 200.0f);
    // The caller owns the pointer that Clone returns, so it goes straight into a unique_ptr.
    std::unique_ptr<Bitmap> clone(source->Clone());
    BitmapData data;
    ASSERT_EQ(clone->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    // Three words fill just the top row, which is enough to show whether the two bitmaps share
    // pixels.
    std::fill_n(static_cast<uint32_t*>(data.Scan0), 3, 0xFFFFFFFFu);
    clone->UnlockBits(&data);
    EXPECT_EQ(clone->GetQImage().pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_NE(source->GetQImage().pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(clone->GetHorizontalResolution(), 200.0f);
}

TEST(GdiplusImageTest, NewBitmapsAreTransparentBlackAndCheckTheirSize)
{
    Bitmap bitmap(4, 3, PixelFormat32bppARGB);
    ASSERT_EQ(bitmap.GetLastStatus(), Ok);
    EXPECT_EQ(bitmap.GetQImage().pixel(2, 1), 0u);
    EXPECT_EQ(bitmap.GetHorizontalResolution(), 0.0f);
    EXPECT_EQ(Bitmap(0, 3, PixelFormat32bppARGB).GetLastStatus(), InvalidParameter);
    // 2^20 by 2^20 pixels are 2^40, which wraps to 0 in 32 bits and would then look like a small
    // size. The check needs wider arithmetic or a limit on the sides.
    EXPECT_EQ(Bitmap(1 << 20, 1 << 20, PixelFormat32bppARGB).GetLastStatus(), InvalidParameter);
    EXPECT_EQ(Bitmap(4, 3, PixelFormatUndefined).GetLastStatus(), InvalidParameter);
    // Both values must be above zero; one good axis is not enough.
    EXPECT_EQ(bitmap.SetResolution(0.0f, 96.0f), InvalidParameter);
}

TEST(MfcSizeTest, HoldsWidthAndHeight)
{
    CSize size(600, 300);
    EXPECT_EQ(size.cx, 600);
    EXPECT_EQ(size.cy, 300);
    EXPECT_EQ(size, CSize(600, 300));
    EXPECT_NE(size, CSize(600, 301));
    EXPECT_EQ(CSize().cx, 0);
}
