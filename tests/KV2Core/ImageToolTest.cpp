/*
 * Runs ImageTool over bitmaps made in code and a one-pixel GIF, checking what comes back from
 * archives, files and conversions. Archive tests store a decoded picture as a length-prefixed
 * record and read it back with a sentinel behind it. File tests work in a temporary folder that
 * disappears with its TempFiles object, which must therefore outlive the use of its paths. New
 * images come back as raw pointers and go into unique_ptr where one is expected, while colour
 * adjustments change the bitmap in place. Failures show as 0, -1 or null, except bad record
 * counts, which throw.
 */
#include "DocumentArchiveBytes.h"
#include "ImageTestUtil.h"
#include "ImageTool.h"
#include "MfcTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace imagetest;
using kv2test::LoadBytes;
using kv2test::StoreBytes;

namespace {

// Placed behind a record to show where reading stopped: a loader that takes one byte too few or
// too many makes the next integer come out different.
constexpr int32_t kSentinel = 0x5A5A1234;

// The smallest GIF: one transparent pixel.
const Bytes kGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
    0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// Reads the count at the head of a record. The record must hold at least four bytes, which callers
// assert first; memcpy avoids reading an integer through a byte pointer.
uint32_t CountOf(const Bytes& record)
{
    uint32_t n = 0;
    std::memcpy(&n, record.data(), 4);
    return n;
}

// Reads an image record followed by the sentinel; the sentinel must come next.
std::unique_ptr<Gdiplus::Image> LoadRecord(const Bytes& record)
{
    // Works on a copy because the sentinel is appended to it.
    Bytes bytes = record;
    kv2test::PutInt32(bytes, kSentinel);
    std::unique_ptr<Gdiplus::Image> image;
    LoadBytes(bytes, [&](CArchive& ar) {
        // The loader returns a raw pointer that the caller owns, so it goes straight into the
        // unique_ptr.
        image.reset(ImageTool::LoadImageA(ar));
        int32_t next = 0;
        ar >> next;
        EXPECT_EQ(next, kSentinel);
    });
    return image;
}

// QImage::pixel resolves palette indexes and other depths to an ARGB value, so bitmaps of
// different formats can be compared with each other.
QRgb PixelOf(const Gdiplus::Bitmap& bitmap, int x, int y)
{
    return bitmap.GetQImage().pixel(x, y);
}

} // namespace

TEST(ImageToolTest, StoredImageIsTiffForTiffAndPngForEveryOtherFormat)
{
    std::unique_ptr<Gdiplus::Bitmap> pattern = Pattern(30, 20);
    struct Case {
        const char* what;
        Bytes file;
        const char* magic;
    } cases[] = {
        {"JPEG", Encode(*pattern, "image/jpeg"), "\x89PNG"},
        {"BMP", Encode(*pattern, "image/bmp"), "\x89PNG"},
        {"PNG", Encode(*pattern, "image/png"), "\x89PNG"},
        {"TIFF", Encode(*pattern, "image/tiff"), "II*"},
        {"bilevel TIFF", Encode(*Bilevel(30, 20), "image/tiff", Gdiplus::EncoderValueCompressionCCITT4), "II*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The picture is decoded from file bytes rather than used directly, because a decoded
        // image knows its source format, and that decides how it is stored. The pattern itself
        // would count as a plain bitmap.
        std::unique_ptr<Gdiplus::Bitmap> image = Decode(c.file);
        const Bytes record = StoreBytes([&](CArchive& ar) { EXPECT_EQ(ImageTool::StoreImage(ar, image.get()), 1); });
        // Has to stop the test on failure: the lines below read the count and up to four bytes
        // behind it.
        ASSERT_GT(record.size(), 8u);
        // The count covers the encoded file alone and leaves out its own four bytes.
        EXPECT_EQ(CountOf(record), record.size() - 4);
        EXPECT_EQ(std::memcmp(record.data() + 4, c.magic, std::strlen(c.magic)), 0);

        std::unique_ptr<Gdiplus::Image> read = LoadRecord(record);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(ImageTool::GetImagePixelSize(read.get()), CSize(30, 20));
        // Storing must not lose the compression: the bilevel TIFF is still CCITT4 after the round
        // trip, and the formats rewritten as PNG report none before and after.
        EXPECT_EQ(ImageTool::GetImageCompression(read.get()), ImageTool::GetImageCompression(image.get()));
    }
}

TEST(ImageToolTest, MissingImageStillWritesItsCount)
{
    // Writing nothing would shift every field after the record.
    const Bytes record = StoreBytes([](CArchive& ar) {
        EXPECT_EQ(ImageTool::StoreImage(ar, nullptr), 0);
        ar << kSentinel;
    });
    // Eight bytes in all, a zero count and then the sentinel, so the comparison also rules out
    // padding or extra data.
    Bytes expected;
    kv2test::PutInt32(expected, 0);
    kv2test::PutInt32(expected, kSentinel);
    EXPECT_EQ(record, expected);

    // A loading archive is neither read nor written.
    std::unique_ptr<Gdiplus::Bitmap> image = Pattern(2, 2);
    LoadBytes(expected, [&](CArchive& ar) {
        EXPECT_EQ(ImageTool::StoreImage(ar, image.get()), 0);
        // Starts at -1 so that a read which never happened cannot pass for the zero count. Getting
        // 0 shows that the refused store left the archive at its first byte.
        int32_t count = -1;
        ar >> count;
        EXPECT_EQ(count, 0);
    });
}

TEST(ImageToolTest, RecordsThatReadAsNoImage)
{
    Bytes zero;
    kv2test::PutInt32(zero, 0);
    // The count matches the five letters exactly, so the record is well formed and only its
    // content fails to decode. That gives null, not an exception.
    Bytes garbage;
    kv2test::PutInt32(garbage, 5);
    garbage.insert(garbage.end(), {'h', 'e', 'l', 'l', 'o'});
    // Both are consumed whole: LoadRecord checks that the sentinel follows.
    EXPECT_EQ(LoadRecord(zero), nullptr);
    EXPECT_EQ(LoadRecord(garbage), nullptr);

    // Loading from an archive opened for storing gives null and writes nothing.
    const Bytes nothing = StoreBytes([](CArchive& ar) { EXPECT_EQ(ImageTool::LoadImageA(ar), nullptr); });
    EXPECT_TRUE(nothing.empty());
}

TEST(ImageToolTest, CountsBeyondTheDataOrTheLimitRaise)
{
    // Announces 1000 bytes and supplies ten, so the data run out while the picture is being read.
    Bytes beyondData;
    kv2test::PutInt32(beyondData, 1000);
    beyondData.insert(beyondData.end(), 10, 0);
    Bytes beyondLimit;
    // The data are missing here as well, yet the expected cause is the generic one. The limit
    // therefore has to be tested before the bytes are read; the other order would report the end
    // of the file.
    kv2test::PutInt32(beyondLimit, 0xFFFFFFFFu);
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"count beyond the data", beyondData, CArchiveException::endOfFile},
        {"count beyond the limit", beyondLimit, CArchiveException::genericException},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The exception leaves the lambda before the assignment, so the pointer must still be null
        // afterwards.
        Gdiplus::Image* image = nullptr;
        EXPECT_ARCHIVE_THROW(LoadBytes(c.bytes, [&](CArchive& ar) { image = ImageTool::LoadImageA(ar); }), c.cause);
        EXPECT_EQ(image, nullptr);
    }
}

TEST(ImageToolTest, NaturalSizeFromTheResolution)
{
    // Millimetres are pixels / dpi * 25.4. With 600 pixels at 300 dpi that is 2 inches or 50.8 mm,
    // and the height of 300 pixels gives 25.4 mm. Without a resolution, 96 pixels count as one
    // inch.
    struct Case {
        const char* what;
        int pixels;
        float dpi;
        float millimetres;
    } cases[] = {
        {"300 dpi", 600, 300.0f, 50.8f},
        {"no resolution: the screen's 96 dpi", 96, 0.0f, 25.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Gdiplus::Bitmap> image = Pattern(c.pixels, c.pixels / 2, c.dpi);
        float width = 0.0f, height = 0.0f;
        ImageTool::GetImageSize(image.get(), width, height);
        EXPECT_FLOAT_EQ(width, c.millimetres);
        EXPECT_FLOAT_EQ(height, c.millimetres / 2);
    }
    // Starting at -1 shows that the calls on null write zeros to their outputs instead of leaving
    // them untouched.
    float dpiX = -1.0f, dpiY = -1.0f, width = -1.0f, height = -1.0f;
    EXPECT_EQ(ImageTool::GetImageResolution(nullptr, dpiX, dpiY), 0);
    EXPECT_EQ(dpiX, 0.0f);
    EXPECT_EQ(dpiY, 0.0f);
    ImageTool::GetImageSize(nullptr, width, height);
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(height, 0.0f);
    EXPECT_EQ(ImageTool::GetImagePixelSize(nullptr), CSize(0, 0));
}

TEST(ImageToolTest, TypesTagsAndSupport)
{
    std::unique_ptr<Gdiplus::Bitmap> pattern = Pattern(8, 8);
    TempFiles files;
    // Depth follows the TIFF notion of bits per sample: 8 for the colour pictures, not 24 or 32,
    // and 1 for the bilevel one. Formats other than TIFF report 0. LZW TIFF is recognised but
    // counts as unsupported, as does GIF.
    struct Case {
        const char* name;
        Bytes file;
        ImageFormatType type;
        TIFFCompressionMode compression;
        short depth;
        int supported;
    } cases[] = {
        {"lzw.tif", Encode(*pattern, "image/tiff", Gdiplus::EncoderValueCompressionLZW), ImageFormatTypeTIFF,
            TIFFCompressionLZW, 8, 0},
        {"plain.tif", Encode(*pattern, "image/tiff", Gdiplus::EncoderValueCompressionNone), ImageFormatTypeTIFF,
            TIFFCompressionNone, 8, 1},
        {"fax.tif", Encode(*Bilevel(8, 8), "image/tiff", Gdiplus::EncoderValueCompressionCCITT4),
            ImageFormatTypeTIFF, TIFFCompressionCCITT4, 1, 1},
        {"dot.gif", kGif, ImageFormatTypeOther, TIFFCompressionNone, 0, 0},
        {"image.bmp", Encode(*pattern, "image/bmp"), ImageFormatTypeBitmap, TIFFCompressionNone, 0, 1},
        {"image.jpg", Encode(*pattern, "image/jpeg"), ImageFormatTypeJPEG, TIFFCompressionNone, 0, 1},
        {"image.png", Encode(*pattern, "image/png"), ImageFormatTypePNG, TIFFCompressionNone, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Gdiplus::Bitmap> image = Decode(c.file);
        EXPECT_EQ(ImageTool::GetImageType(image.get()), c.type);
        EXPECT_EQ(ImageTool::GetImageCompression(image.get()), c.compression);
        EXPECT_EQ(ImageTool::GetImageColorDepth(image.get()), c.depth);
        EXPECT_EQ(ImageTool::IsSupportedImageType(image.get()), c.supported);
        // The overload taking a path must agree with the one taking a decoded image, so both are
        // held to the same column.
        EXPECT_EQ(ImageTool::IsSupportedImageType(files.Write(c.name, c.file)), c.supported);
    }
    // Bitmaps made in memory count as bitmaps.
    EXPECT_EQ(ImageTool::GetImageType(pattern.get()), ImageFormatTypeBitmap);
    EXPECT_EQ(ImageTool::GetImageType(nullptr), ImageFormatTypeOther);
    // The cast selects the image overload; a bare nullptr does not say which one is meant.
    EXPECT_EQ(ImageTool::IsSupportedImageType(static_cast<Gdiplus::Image*>(nullptr)), 0);
    EXPECT_EQ(ImageTool::IsSupportedImageType(files.Folder() + "/none.png"), 0);
}

TEST(ImageToolTest, LoadingFilesThatGiveNoImage)
{
    TempFiles files;
    // A good file is loaded first, so that the nulls further down can be put down to the paths and
    // not to a loader that never succeeds.
    const CString png = files.Write("ok.png", Encode(*Pattern(4, 3), "image/png"));
    std::unique_ptr<Gdiplus::Image> loaded(ImageTool::LoadImageA(png));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ImageTool::GetImagePixelSize(loaded.get()), CSize(4, 3));

    // Covers an empty path, a file without bytes, text under an image name, a folder and a missing
    // file. All of them must end in null and not in an exception.
    const CString cases[] = {
        CString(""),
        files.Write("empty.png", {}),
        files.Write("text.png", {'n', 'o', 't'}),
        files.Folder(),
        files.Folder() + "/absent.png",
    };
    for (const CString& path : cases)
        EXPECT_EQ(std::unique_ptr<Gdiplus::Image>(ImageTool::LoadImageA(path)), nullptr) << path.GetString();
}

TEST(ImageToolTest, AdjustImageColorAtTheEdges)
{
    // Black, a mixed colour and white, with alpha 255, 200 and 0, so clamping at both ends and the
    // preservation of alpha show in one row.
    const QRgb channels[] = {qRgba(0, 0, 0, 255), qRgba(10, 128, 254, 200), qRgba(255, 255, 255, 0)};
    // Plain ARGB32 keeps the white under alpha 0; a premultiplied format would lose it.
    QImage source(3, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 3; ++x)
        source.setPixel(x, 0, channels[x]);

    // Both settings run from 0 to 100 with 50 as neutral. A refused value returns 0 and leaves the
    // pixels as they were. At contrast 0 everything lands in the middle, where rounding gives 127
    // for the first two pixels and 128 for white.
    struct Case {
        const char* what;
        int brightness;
        int contrast;
        int result;
        QRgb expected[3];
    } cases[] = {
        {"unchanged", 50, 50, 1, {channels[0], channels[1], channels[2]}},
        {"brightness 101 refused", 101, 50, 0, {channels[0], channels[1], channels[2]}},
        {"contrast -1 refused", 50, -1, 0, {channels[0], channels[1], channels[2]}},
        {"brightness 100: white", 100, 50, 1, {qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 200), qRgba(255, 255, 255, 0)}},
        {"brightness 0: black", 0, 50, 1, {qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 200), qRgba(0, 0, 0, 0)}},
        {"contrast 0: middle grey", 50, 0, 1, {qRgba(127, 127, 127, 255), qRgba(127, 127, 127, 200), qRgba(128, 128, 128, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Adjustment happens in place, so each case needs its own copy of the source.
        Gdiplus::Bitmap bitmap(source);
        EXPECT_EQ(ImageTool::AdjustImageColor(&bitmap, c.brightness, c.contrast), c.result);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelOf(bitmap, x, 0), c.expected[x]) << x;
    }
    EXPECT_EQ(ImageTool::AdjustImageColor(nullptr, 50, 50), 0);
}

TEST(ImageToolTest, ConversionTo32BitArgbKeepsPixelsAndResolution)
{
    std::unique_ptr<Gdiplus::Bitmap> bilevel = Bilevel(9, 5);
    std::unique_ptr<Gdiplus::Bitmap> stated = Pattern(9, 5, 200.0f, QImage::Format_RGB888);
    // A source without a resolution comes out with 96 dpi written down, while a stated 200 dpi is
    // carried over.
    struct Case {
        const char* what;
        Gdiplus::Bitmap* source;
        float dpi;
    } cases[] = {
        {"bilevel without resolution", bilevel.get(), 96.0f},
        {"24-bit at 200 dpi", stated.get(), 200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Gdiplus::Bitmap> converted(ImageTool::ConvertTo32bppARGBFormatBitmap(c.source));
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(converted->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);
        EXPECT_EQ(ImageTool::GetImageType(converted.get()), ImageFormatTypeBitmap);
        EXPECT_EQ(converted->GetHorizontalResolution(), c.dpi);
        // Stops at the first differing pixel, which keeps a wrong conversion from printing up to
        // 45 failures.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(PixelOf(*converted, x, y), PixelOf(*c.source, x, y)) << x << "," << y;
    }
    EXPECT_EQ(ImageTool::ConvertTo32bppARGBFormatBitmap(nullptr), nullptr);
}

TEST(ImageToolTest, ClonesAreNewObjects)
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap = Decode(Encode(*Bilevel(6, 6), "image/tiff",
        Gdiplus::EncoderValueCompressionCCITT4));
    // The cast picks the overload for the base class, so both versions of CloneImage are exercised
    // on the same object.
    std::unique_ptr<Gdiplus::Image> image(ImageTool::CloneImage(static_cast<Gdiplus::Image*>(bitmap.get())));
    std::unique_ptr<Gdiplus::Bitmap> copy(ImageTool::CloneImage(bitmap.get()));
    // A clone has to remain a CCITT4 TIFF with 1-bit pixels. Losing the format or the tags would
    // change how it is stored later, since StoreImage goes by the image type.
    for (Gdiplus::Image* clone : {image.get(), static_cast<Gdiplus::Image*>(copy.get())}) {
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone, bitmap.get());
        EXPECT_EQ(ImageTool::GetImageType(clone), ImageFormatTypeTIFF);
        EXPECT_EQ(ImageTool::GetImageCompression(clone), TIFFCompressionCCITT4);
        EXPECT_EQ(clone->GetPixelFormat(), Gdiplus::PixelFormat1bppIndexed);
    }
    EXPECT_EQ(ImageTool::CloneImage(static_cast<Gdiplus::Bitmap*>(nullptr)), nullptr);
}

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so compare the result
// with content that is not empty.
Bytes ReadFile(const CString& path)
{
    QFile file(ToQString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// Builds the path without creating anything, unlike TempFiles::Write.
CString PathIn(const TempFiles& files, const char* name)
{
    return files.Folder() + "/" + name;
}

} // namespace

TEST(ImageToolTest, EncoderIndexAndClassIdByMimeType)
{
    // The position in this array is the expected index, so the order matters: BMP is 0, JPEG 1,
    // PNG 2 and TIFF 3.
    const wchar_t* types[] = {L"image/bmp", L"image/jpeg", L"image/png", L"image/tiff"};
    std::vector<CLSID> ids;
    for (int i = 0; i < 4; ++i) {
        CLSID clsid;
        EXPECT_EQ(ImageTool::GetEncoderClsid(types[i], &clsid), i);
        // Comparing with all earlier ids makes the four distinct pairwise, which would catch two
        // types sharing an encoder.
        for (const CLSID& other : ids)
            EXPECT_NE(clsid, other);
        ids.push_back(clsid);
    }
    CLSID unused;
    EXPECT_EQ(ImageTool::GetEncoderClsid(L"image/gif", &unused), -1);
    EXPECT_EQ(ImageTool::GetEncoderClsid(L"", &unused), -1);
}

TEST(ImageToolTest, SaveByExtensionReloadsWithTheMatchingType)
{
    TempFiles files;
    std::unique_ptr<Gdiplus::Bitmap> image = Pattern(31, 17);
    const struct {
        const char* name;
        ImageFormatType type;
    } cases[] = {{"a.bmp", ImageFormatTypeBitmap}, {"a.jpg", ImageFormatTypeJPEG}, {"a.jpeg", ImageFormatTypeJPEG},
        {"a.png", ImageFormatTypePNG}, {"a.tif", ImageFormatTypeTIFF}, {"a.tiff", ImageFormatTypeTIFF}};
    // The extension alone chooses the encoder, and reloading proves that the content matches it:
    // the type comes from the decoded data.
    for (const auto& c : cases) {
        const CString path = PathIn(files, c.name);
        ASSERT_EQ(ImageTool::SaveImageFileA(image.get(), path), 1) << c.name;
        std::unique_ptr<Gdiplus::Image> loaded(ImageTool::LoadImageA(path));
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(ImageTool::GetImagePixelSize(loaded.get()), CSize(31, 17)) << c.name;
        EXPECT_EQ(ImageTool::GetImageType(loaded.get()), c.type) << c.name;
    }
    // An extension without an encoder is refused before a file appears, so no empty a.gif may be
    // left on disk.
    const CString gif = PathIn(files, "a.gif");
    EXPECT_EQ(ImageTool::SaveImageFile(image.get(), gif), 0);
    EXPECT_FALSE(QFileInfo::exists(ToQString(gif)));
    EXPECT_EQ(ImageTool::SaveImageFile(nullptr, PathIn(files, "b.png")), 0);
    EXPECT_EQ(ImageTool::SaveImageFile(image.get(), CString()), 0);
}

TEST(ImageToolTest, TiffCompressionTagReadsBackAsTheMode)
{
    TempFiles files;
    std::unique_ptr<Gdiplus::Bitmap> colour = Pattern(40, 24);
    std::unique_ptr<Gdiplus::Bitmap> bilevel = Bilevel(40, 24);
    for (int mode = 1; mode <= 5; ++mode) {
        // Modes 2 to 4 are fax compressions and need the 1-bit picture; 1 and 5 take the colour
        // one.
        Gdiplus::Bitmap* source = (mode >= 2 && mode <= 4) ? bilevel.get() : colour.get();
        const CString path = PathIn(files, ("m" + std::to_string(mode) + ".tif").c_str());
        ASSERT_EQ(ImageTool::SaveTiffImageFile(source, path, static_cast<TIFFCompressionMode>(mode)), 1) << mode;
        std::unique_ptr<Gdiplus::Image> loaded(ImageTool::LoadImageA(path));
        ASSERT_TRUE(loaded) << mode;
        // The enumerator saved is compared as a number with the mode read back, so the test relies
        // on the modes being numbered 1 to 5.
        EXPECT_EQ(ImageTool::GetImageCompression(loaded.get()), mode);
        EXPECT_EQ(ImageTool::GetImagePixelSize(loaded.get()), CSize(40, 24));
    }
    // 6 and 0 lie just outside the range of modes. Both must be refused without creating the file.
    const CString path = PathIn(files, "m6.tif");
    EXPECT_EQ(ImageTool::SaveTiffImageFileA(colour.get(), path, static_cast<TIFFCompressionMode>(6)), 0);
    EXPECT_EQ(ImageTool::SaveTiffImageFile(colour.get(), path, static_cast<TIFFCompressionMode>(0)), 0);
    EXPECT_FALSE(QFileInfo::exists(ToQString(path)));
}

TEST(ImageToolTest, FailedSaveLeavesTheTargetAsItWas)
{
    TempFiles files;
    // Arbitrary bytes are enough, since the old content is compared raw and never decoded.
    const Bytes old = {1, 2, 3, 4, 5, 6, 7};
    const CString target = files.Write("keep.tif", old);
    std::unique_ptr<Gdiplus::Bitmap> colour = Pattern(16, 16);
    // The fax compressions take only 1-bit images.
    EXPECT_EQ(ImageTool::SaveTiffImageFile(colour.get(), target, TIFFCompressionCCITT4), 0);
    // Would fail if the save emptied the target before the encoder had accepted the picture.
    EXPECT_EQ(ReadFile(target), old);
    // A folder in the target's place is refused and stays a folder.
    ASSERT_TRUE(QDir(ToQString(files.Folder())).mkdir("dir.png"));
    EXPECT_EQ(ImageTool::SaveImageFile(colour.get(), PathIn(files, "dir.png")), 0);
    EXPECT_TRUE(QFileInfo(ToQString(PathIn(files, "dir.png"))).isDir());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(ToQString(files.Folder())).entryList(QDir::Files), QStringList{"keep.tif"});
    // A successful save replaces the content whole.
    EXPECT_EQ(ImageTool::SaveTiffImageFile(colour.get(), target, TIFFCompressionLZW), 1);
    // Decoding the result shows that the seven old bytes are gone and the new file is complete.
    std::unique_ptr<Gdiplus::Image> loaded(ImageTool::LoadImageA(target));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ImageTool::GetImageCompression(loaded.get()), TIFFCompressionLZW);
}

TEST(ImageToolTest, BlackAndWhiteThresholdKeepsAlphaAndFormat)
{
    QImage source(6, 3, QImage::Format_ARGB32);
    // Red varies with x, green with y and alpha with x from 10 to 210, so the pixels fall on both
    // sides of 128 and a changed alpha would be noticed.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            source.setPixel(x, y, qRgba(x * 50, y * 100, 30, 40 * x + 10));
    // No luminance is below 0, so threshold 0 turns everything white. The highest luminance is
    // 255, so 256 turns everything black.
    const struct {
        int threshold;
        int expected; // -1: by luminance
    } cases[] = {{0, 255}, {256, 0}, {128, -1}};
    for (const auto& c : cases) {
        Gdiplus::Bitmap bitmap(source);
        const Gdiplus::PixelFormat format = bitmap.GetPixelFormat();
        ASSERT_EQ(ImageTool::SetBlackAndWhiteColorDepth(&bitmap, c.threshold), 1);
        EXPECT_EQ(bitmap.GetPixelFormat(), format);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) {
                const QRgb in = source.pixel(x, y);
                const QRgb out = bitmap.GetQImage().pixel(x, y);
                // The weights add up to 256, which keeps the result within 0 to 255. At x 3, y 1
                // the colour is 150, 100, 30, giving 27420 / 256 = 107 and so black at threshold
                // 128; at x 5 red is 250, giving 137 and so white.
                const int luminance = (77 * qRed(in) + 150 * qGreen(in) + 29 * qBlue(in)) / 256;
                const int v = c.expected >= 0 ? c.expected : (luminance < c.threshold ? 0 : 255);
                EXPECT_EQ(qRed(out), v);
                EXPECT_EQ(qGreen(out), v);
                EXPECT_EQ(qBlue(out), v);
                EXPECT_EQ(qAlpha(out), qAlpha(in));
            }
    }
    EXPECT_EQ(ImageTool::SetBlackAndWhiteColorDepth(nullptr, 128), 0);
}

TEST(ImageToolTest, OneBitConversionSetsABitWhereBlueIsFull)
{
    QImage source(11, 2, QImage::Format_ARGB32);
    // Almost white, but with blue one short of full, so these pixels must stay clear. The marked
    // ones are dark blue to the eye and must still be set, which tells this rule apart from a
    // luminance threshold.
    source.fill(qRgba(255, 255, 254, 255));
    const int set[][2] = {{0, 0}, {7, 0}, {8, 0}, {10, 0}, {3, 1}};
    for (const auto& p : set)
        source.setPixel(p[0], p[1], qRgba(0, 0, 255, 255));
    Gdiplus::Bitmap bitmap(source);
    // Different values for the two axes would reveal a swap.
    bitmap.SetResolution(300.0f, 150.0f);
    std::unique_ptr<Gdiplus::Bitmap> mono(ImageTool::ConvertTo1bppIndexedFormatBitmap(&bitmap));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->GetPixelFormat(), Gdiplus::PixelFormat1bppIndexed);
    EXPECT_EQ(mono->GetHorizontalResolution(), 300.0f);
    EXPECT_EQ(mono->GetVerticalResolution(), 150.0f);
    const QImage& bits = mono->GetQImage();
    ASSERT_EQ(bits.size(), QSize(11, 2));
    // Index 0 is black and 1 is white, so a set bit shows as white.
    EXPECT_EQ(bits.colorTable(), (QList<QRgb>{0xFF000000u, 0xFFFFFFFFu}));
    // The leftmost pixel sits in the highest bit: x 0 gives 0x80 and x 7 gives 0x01, together
    // 0x81.
    EXPECT_EQ(bits.constScanLine(0)[0], 0x81);
    // Eleven pixels fill one byte and three bits of the next, so the mask drops the five padding
    // bits. Pixels 8 and 10 give 0x80 and 0x20, together 0xA0.
    EXPECT_EQ(bits.constScanLine(0)[1] & 0xE0, 0xA0);
    // Pixel 3 of the second row is the fourth bit from the top, 0x10.
    EXPECT_EQ(bits.constScanLine(1)[0], 0x10);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 11; ++x) {
            bool expected = false;
            for (const auto& p : set)
                expected = expected || (p[0] == x && p[1] == y);
            EXPECT_EQ(bits.pixelIndex(x, y), expected ? 1 : 0) << x << "," << y;
        }
    EXPECT_EQ(ImageTool::ConvertTo1bppIndexedFormatBitmap(nullptr), nullptr);
}

TEST(ImageToolTest, LoadBitmapAgreesWithLoadImage)
{
    TempFiles files;
    std::unique_ptr<Gdiplus::Bitmap> pattern = Pattern(9, 5);
    const CString path = files.Write("p.png", Encode(*pattern, "image/png"));
    std::unique_ptr<Gdiplus::Bitmap> bitmap(ImageTool::LoadBitmapA(path));
    std::unique_ptr<Gdiplus::Image> image(ImageTool::LoadImageA(path));
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(image);
    // Both loaders must decode the same file to identical pixels, not merely to the same size.
    EXPECT_EQ(bitmap->GetQImage(), image->GetQImage());
    EXPECT_EQ(ImageTool::GetImageType(bitmap.get()), ImageFormatTypePNG);
    const CString empty = files.Write("e.png", {});
    // A folder with an image's name passes a check of the extension, so it has to be turned away
    // when it is read.
    ASSERT_TRUE(QDir(ToQString(files.Folder())).mkdir("d.png"));
    for (const CString& bad : {PathIn(files, "missing.png"), empty, PathIn(files, "d.png"), CString()})
        EXPECT_EQ(ImageTool::LoadBitmapA(bad), nullptr);
}
