/*
 * Checks how an image feature is created from images and files, edited, copied, and written to and
 * read from an archive. Test images are usually encoded and decoded again, so that they carry a
 * real file format and compression, which decide whether creation keeps or converts them. The
 * archive tests pass a feature through StoreEntry and LoadImageEntry, or compare its bytes with a
 * record built by hand. Copies of a feature share image pointers, so the tests also fix which
 * calls make new images and who has to free them.
 */
#include "FeatureArchiveTestUtil.h"
#include "FeatureCreator.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace imagetest;
using featuretest::RecordBytes;

namespace {

// Storing and loading must use the same version, as it is passed to both sides and not written by
// StoreEntry.
constexpr DWORD kVersion = 0x20000;

// Writes the type number ahead of the feature's own data, because CreateObject needs it to choose
// the class to build. For an image feature it is the 80 that opens the records below.
Bytes StoreEntry(const Feature2dBase& f)
{
    return featuretest::StoreBytes([&](CArchive& ar) {
        ar << static_cast<int32_t>(f.GetFeatureType());
        // Serialize is not const, since the same method also loads. Here the archive is storing,
        // so the cast only lets a const feature be passed.
        const_cast<Feature2dBase&>(f).Serialize(ar, kVersion);
    });
}

// Returns null if the record yields another kind of feature.
ImageFeaturePtr LoadImageEntry(const Bytes& bytes)
{
    ImageFeaturePtr f;
    featuretest::LoadBytes(bytes, [&](CArchive& ar) {
        Feature2dBase* loaded = Feature2dBase::CreateObject(ar, kVersion);
        // The cast gives null for another type. The object then has no owner, so it is deleted
        // below; deleting a null pointer does nothing.
        f.reset(dynamic_cast<Image2dFeature*>(loaded));
        if (!f)
            delete loaded;
    });
    return f;
}

ImageFeaturePtr Create(Gdiplus::Image* image, LocateAlignment alignment = LocateBottomLeft, double angle = 0)
{
    // Point (1, 2) and size 4 x 2 are fixed, and the tests that check the frame rely on these
    // numbers.
    return ImageFeaturePtr(FeatureCreator::CreateImageFeature(image, gp_Pnt2d(1, 2), alignment, 4, 2, angle));
}

bool SamePixels(const Gdiplus::Image* a, const Gdiplus::Image* b)
{
    // Both sides are converted to one format first, because QImage equality also depends on the
    // pixel format. A 1-bit image and its 32-bit copy can then be compared by colour.
    return a->GetQImage().convertToFormat(QImage::Format_ARGB32) == b->GetQImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Both ends of the range 0 to 1 are accepted. A refused value returns 0 and leaves the last
// accepted one, so brightness is still 1 after the attempts with 1.01 and -0.01.
TEST(ImageFeatureTest, BrightnessAndContrastStayInTheUnitRange)
{
    Image2dFeature f;
    EXPECT_EQ(f.GetBrightness(), 0.5f);
    EXPECT_EQ(f.GetContrast(), 0.5f);
    EXPECT_EQ(f.SetBrightness(1.0f), 1);
    EXPECT_EQ(f.SetBrightness(1.01f), 0);
    EXPECT_EQ(f.SetBrightness(-0.01f), 0);
    EXPECT_EQ(f.GetBrightness(), 1.0f);
    EXPECT_EQ(f.SetContrast(0.0f), 1);
    EXPECT_EQ(f.SetContrast(1.5f), 0);
    EXPECT_EQ(f.GetContrast(), 0.0f);
    EXPECT_EQ(f.GetImage(), nullptr);
    // Without an image the type and size getters return neutral values, so callers need not test
    // for null first.
    EXPECT_EQ(f.GetImageType(), ImageFormatTypeOther);
    EXPECT_EQ(f.GetImageWidth(), 0.0);
}

// An image is kept in its own form if it is a 1-bit TIFF with group 4 compression. The other cases
// become 32-bit bitmaps with the same pixels.
TEST(ImageFeatureTest, CreationKeepsOnlyBilevelFaxTiffs)
{
    std::unique_ptr<Gdiplus::Bitmap> fax =
        Decode(Encode(*Bilevel(40, 20), "image/tiff", Gdiplus::EncoderValueCompressionCCITT4));
    std::unique_ptr<Gdiplus::Bitmap> rgb = Decode(Encode(*Pattern(40, 20, 0, QImage::Format_RGB888), "image/tiff"));
    // Has the right container and depth but no fax compression, which shows that bit depth alone
    // does not get a TIFF kept.
    std::unique_ptr<Gdiplus::Bitmap> plainBilevel =
        Decode(Encode(*Bilevel(40, 20), "image/tiff", Gdiplus::EncoderValueCompressionNone));
    std::unique_ptr<Gdiplus::Bitmap> png = Decode(Encode(*Pattern(40, 20), "image/png"));
    struct Case {
        const char* what;
        Gdiplus::Image* image;
        bool kept;
    } cases[] = {
        {"1-bit group 4 TIFF", fax.get(), true},
        {"24-bit TIFF", rgb.get(), false},
        {"1-bit uncompressed TIFF", plainBilevel.get(), false},
        {"PNG", png.get(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A QImage copy keeps the pixels as they are now, even if the source is changed later, so
        // it can reveal a creation that alters the caller's image.
        const QImage before = c.image->GetQImage();
        ImageFeaturePtr f = Create(c.image);
        ASSERT_NE(f, nullptr);
        // The caller's image stays the caller's: the feature holds a new one.
        ASSERT_NE(f->GetImage(), nullptr);
        EXPECT_NE(f->GetImage(), c.image);
        EXPECT_EQ(c.image->GetQImage(), before);
        if (c.kept) {
            EXPECT_EQ(f->GetImageType(), ImageFormatTypeTIFF);
            EXPECT_EQ(f->GetImage()->GetPixelFormat(), Gdiplus::PixelFormat1bppIndexed);
            EXPECT_EQ(ImageTool::GetImageCompression(f->GetImage()), TIFFCompressionCCITT4);
        } else {
            EXPECT_EQ(f->GetImageType(), ImageFormatTypeBitmap);
            EXPECT_EQ(f->GetImage()->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);
        }
        EXPECT_TRUE(SamePixels(f->GetImage(), c.image));
    }
}

// The frame comes from the arguments, not from the image: a square 4 x 4 image is given a 4 x 2
// frame without correction.
TEST(ImageFeatureTest, CreationFromAnImageSetsTheFrame)
{
    std::unique_ptr<Gdiplus::Bitmap> image = Pattern(4, 4);
    ImageFeaturePtr f = Create(image.get(), LocateTopRight, 370);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetPoint().X(), 1.0);
    EXPECT_EQ(f->GetPoint().Y(), 2.0);
    EXPECT_EQ(f->GetAlignment(), LocateTopRight);
    EXPECT_EQ(f->GetWidth(), 4.0);
    EXPECT_EQ(f->GetHeight(), 2.0);
    // The angle is reduced to one turn: 370 - 360 = 10.
    EXPECT_NEAR(f->GetAngle(), 10.0, 1e-12);

    ImageFeaturePtr unaligned = Create(image.get(), static_cast<LocateAlignment>(9));
    ASSERT_NE(unaligned, nullptr);
    // Creation replaces an unknown alignment with bottom left, whereas loading from a record keeps
    // the number as read.
    EXPECT_EQ(unaligned->GetAlignment(), LocateBottomLeft);

    EXPECT_EQ(Create(nullptr), nullptr);
    // A size of 5e-8 is positive but still counts as zero, so the limit is a tolerance and not a
    // plain comparison with 0.
    EXPECT_EQ(FeatureCreator::CreateImageFeature(image.get(), gp_Pnt2d(0, 0), LocateBottomLeft, 5e-8, 2, 0), nullptr);
    EXPECT_EQ(FeatureCreator::CreateImageFeature(image.get(), gp_Pnt2d(0, 0), LocateBottomLeft, 2, 5e-8, 0), nullptr);
}

TEST(ImageFeatureTest, CreationFromFiles)
{
    TempFiles files;
    // An LZW TIFF is refused when given as a file, although the creation test above accepts
    // non-fax TIFFs as decoded images.
    const CString lzw = files.Write("lzw.tif", Encode(*Pattern(8, 8), "image/tiff", Gdiplus::EncoderValueCompressionLZW));
    // 1000 x 500 pixels at 254 dpi: 100 x 50 mm.
    const CString png = files.Write("image.png", Encode(*Pattern(1000, 500, 254.0f), "image/png"));
    const CString missing = files.Folder() + "/missing.png";
    const gp_Pnt2d at(0, 0);

    ImageFeaturePtr placed(FeatureCreator::CreateImageFeature(png, at, LocateMiddleCenter, 10, 5, 0));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetAlignment(), LocateMiddleCenter);
    // The image size comes from pixels and resolution: 1000 / 254 * 25.4 = 100 mm. It is
    // independent of the 10 x 5 frame given at creation.
    EXPECT_NEAR(placed->GetImageWidth(), 100.0, 1e-4);
    EXPECT_NEAR(placed->GetImageHeight(), 50.0, 1e-4);
    ImageFeaturePtr plain(FeatureCreator::CreateImageFeatureA(png.GetString(), at, LocateTopLeft, 10, 5, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetAlignment(), LocateTopLeft);

    // Both overloads must return null for the same bad paths, including the empty one.
    for (const CString& path : {lzw, missing, CString("")}) {
        SCOPED_TRACE(path.GetString());
        EXPECT_EQ(ImageFeaturePtr(FeatureCreator::CreateImageFeature(path, at, LocateBottomLeft, 10, 5, 0)), nullptr);
        EXPECT_EQ(ImageFeaturePtr(FeatureCreator::CreateImageFeature(path, at, gp_Pnt2d(40, 40))), nullptr);
    }
    EXPECT_EQ(ImageFeaturePtr(FeatureCreator::CreateImageFeature(png, at, LocateBottomLeft, 0, 5, 0)), nullptr);
    EXPECT_EQ(ImageFeaturePtr(FeatureCreator::CreateImageFeatureA(nullptr, at, LocateBottomLeft, 10, 5, 0)), nullptr);
}

// The image measures 100 x 50 mm and is scaled by the smaller of the two ratios. A 40 x 40 range
// gives min(0.4, 0.8) = 0.4, so 40 x 20; a 100 x 10 range gives min(1, 0.2) = 0.2, so 20 x 10.
TEST(ImageFeatureTest, FittingIntoTwoCornersKeepsTheProportions)
{
    TempFiles files;
    const CString png = files.Write("image.png", Encode(*Pattern(1000, 500, 254.0f), "image/png"));
    struct Case {
        const char* what;
        gp_Pnt2d a;
        gp_Pnt2d b;
        bool made;
        double x, y, width, height;
    } cases[] = {
        {"square range", {0, 0}, {40, 40}, true, 0, 0, 40, 20},
        {"corners given the other way round", {40, 40}, {0, 0}, true, 0, 0, 40, 20},
        {"wide range", {10, -5}, {110, 5}, true, 10, -5, 20, 10},
        {"coincident corners", {3, 3}, {3, 3}, false, 0, 0, 0, 0},
        {"flat range", {0, 0}, {40, 0}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageFeaturePtr f(FeatureCreator::CreateImageFeature(png, c.a, c.b));
        // A range without width or height leaves no scale to fit to, so no feature is made.
        ASSERT_EQ(f != nullptr, c.made);
        if (!f)
            continue;
        EXPECT_EQ(f->GetAlignment(), LocateBottomLeft);
        EXPECT_EQ(f->GetAngle(), 0.0);
        // The frame starts at the smaller x and y of the two corners, whichever was given first.
        EXPECT_EQ(f->GetPoint().X(), c.x);
        EXPECT_EQ(f->GetPoint().Y(), c.y);
        EXPECT_NEAR(f->GetWidth(), c.width, 1e-9);
        EXPECT_NEAR(f->GetHeight(), c.height, 1e-9);
    }
}

TEST(ImageFeatureTest, EditedImage)
{
    std::unique_ptr<Gdiplus::Bitmap> source = Pattern(6, 4);
    ImageFeaturePtr f = Create(source.get());
    ASSERT_NE(f, nullptr);

    // The caller owns the returned bitmap. At the default 0.5 for brightness and contrast it has
    // the same pixels as the source, but it is still a new object.
    std::unique_ptr<Gdiplus::Bitmap> same(f->CreateEditedImage());
    ASSERT_NE(same, nullptr);
    EXPECT_NE(same.get(), f->GetImage());
    EXPECT_TRUE(SamePixels(same.get(), f->GetImage()));

    f->SetBrightness(1.0f);
    std::unique_ptr<Gdiplus::Bitmap> white(f->CreateEditedImage());
    ASSERT_NE(white, nullptr);
    // Full brightness turns the pixel white whatever its colour was.
    EXPECT_EQ(white->GetQImage().pixel(3, 2), qRgb(255, 255, 255));
    // The feature's own image is not touched.
    EXPECT_TRUE(SamePixels(f->GetImage(), source.get()));

    std::unique_ptr<Gdiplus::Bitmap> fax =
        Decode(Encode(*Bilevel(8, 8), "image/tiff", Gdiplus::EncoderValueCompressionCCITT4));
    ImageFeaturePtr kept = Create(fax.get());
    ASSERT_NE(kept, nullptr);
    // A kept fax image has no edited version, and neither has a feature without an image. Callers
    // must expect null in both cases.
    EXPECT_EQ(kept->CreateEditedImage(), nullptr);
    EXPECT_EQ(Image2dFeature().CreateEditedImage(), nullptr);
}

TEST(ImageFeatureTest, CopiesShareImagesUntilTheOwnerClonesThem)
{
    std::unique_ptr<Gdiplus::Bitmap> source = Pattern(3, 3);
    ImageFeaturePtr f = Create(source.get());
    ASSERT_NE(f, nullptr);
    f->SetEditedImage(f->CreateEditedImage());

    // CopyObject copies the image pointers, not the pixels. Freeing the images through one feature
    // would leave the other with dangling pointers.
    std::unique_ptr<Feature2dBase> copy(f->CopyObject(Feature2dBase::CopyAllParts));
    auto* image = static_cast<Image2dFeature*>(copy.get());
    EXPECT_EQ(image->GetImage(), f->GetImage());
    EXPECT_EQ(image->GetEditedImage(), f->GetEditedImage());

    // Made its own, the copy's images are freed with it.
    ASSERT_EQ(image->CloneImage(), 1);
    EXPECT_NE(image->GetImage(), f->GetImage());
    // The edited image has to become the copy's own too, before ImageFeaturePtr takes over;
    // otherwise both features could free the same bitmap.
    image->SetEditedImage(image->CreateEditedImage());
    ImageFeaturePtr owned(static_cast<Image2dFeature*>(copy.release()));

    Image2dFeature other;
    // With no image there is nothing to clone or copy: the int forms return 0 and the pointer form
    // returns null.
    EXPECT_EQ(other.CloneImage(), 0);
    EXPECT_EQ(other.CopyImage(), nullptr);
    EXPECT_EQ(other.CopyImage(&other), 0);
    // Unlike CopyObject, CopyImage makes a new image with the same pixels.
    ASSERT_EQ(other.CopyImage(f.get()), 1);
    EXPECT_NE(other.GetImage(), f->GetImage());
    EXPECT_TRUE(SamePixels(other.GetImage(), f->GetImage()));
    // Deletes the image explicitly, since destroying a plain feature does not free it. The pointer
    // is null afterwards.
    EXPECT_EQ(other.DeleteImage(), 1);
    EXPECT_EQ(other.GetImage(), nullptr);
    EXPECT_EQ(other.DeleteEditedImage(), 1);
}

// The image comes back in the form that creation would give it: a JPEG as a bitmap, a fax TIFF
// unchanged. JPEG is lossy, so size and resolution are checked here but not pixels.
TEST(ImageFeatureTest, RecordRoundTrip)
{
    std::unique_ptr<Gdiplus::Bitmap> jpeg = Decode(Encode(*Pattern(12, 7, 150.0f), "image/jpeg"));
    std::unique_ptr<Gdiplus::Bitmap> fax =
        Decode(Encode(*Bilevel(12, 7), "image/tiff", Gdiplus::EncoderValueCompressionCCITT4));
    struct Case {
        const char* what;
        Gdiplus::Image* image;
        ImageFormatType loadedType;
    } cases[] = {
        {"no image", nullptr, ImageFormatTypeOther},
        {"JPEG, loaded as a bitmap", jpeg.get(), ImageFormatTypeBitmap},
        {"fax TIFF, loaded as it is", fax.get(), ImageFormatTypeTIFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image2dFeature f;
        f.SetPoint(gp_Pnt2d(3, 4));
        f.SetAlignment(LocateMiddleRight);
        f.SetWidth(12);
        f.SetHeight(7);
        f.SetAngle(45);
        f.SetBrightness(0.25f);
        f.SetContrast(0.75f);
        // The feature only borrows this pointer. The image still belongs to the unique_ptr above,
        // which frees it at the end of the test.
        f.SetImage(c.image);
        const Bytes bytes = StoreEntry(f);

        ImageFeaturePtr read = LoadImageEntry(bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetPoint().X(), 3.0);
        EXPECT_EQ(read->GetPoint().Y(), 4.0);
        EXPECT_EQ(read->GetAlignment(), LocateMiddleRight);
        EXPECT_EQ(read->GetWidth(), 12.0);
        EXPECT_EQ(read->GetHeight(), 7.0);
        EXPECT_EQ(read->GetAngle(), 45.0);
        EXPECT_EQ(read->GetBrightness(), 0.25f);
        EXPECT_EQ(read->GetContrast(), 0.75f);
        EXPECT_EQ(read->GetEditedImage(), nullptr);
        EXPECT_EQ(read->GetImageType(), c.loadedType);
        if (c.image) {
            ASSERT_NE(read->GetImage(), nullptr);
            EXPECT_EQ(ImageTool::GetImagePixelSize(read->GetImage()), CSize(12, 7));
            // The tolerance leaves room for a resolution rounded to whole pixels per metre: half a
            // pixel per metre is 0.5 * 0.0254 = 0.0127 dpi. The fax image is expected to report 0.
            EXPECT_NEAR(read->GetImage()->GetHorizontalResolution(), c.image == fax.get() ? 0.0f : 150.0f, 0.013f);
        } else {
            EXPECT_EQ(read->GetImage(), nullptr);
        }
    }
}

TEST(ImageFeatureTest, RecordLayout)
{
    Image2dFeature f;
    f.SetPoint(gp_Pnt2d(1, 2));
    f.SetWidth(3);
    f.SetHeight(4);
    f.SetAngle(5);
    // The values 1 to 5 differ, so swapped fields would show. After the common part come point,
    // alignment, width, height, angle, brightness and contrast; the last zero is what a feature
    // without an image writes.
    const Bytes expected = RecordBytes()
                               .I32(80)
                               .DefaultCommon()
                               .F64(1)
                               .F64(2)
                               .I32(0)
                               .F64(3)
                               .F64(4)
                               .F64(5)
                               .U32(0x3F000000) // 0.5f
                               .U32(0x3F000000)
                               .I32(0)
                               .Get();
    EXPECT_EQ(StoreEntry(f), expected);
}

// Loading does not go through the checks of the setters: brightness 1.5 is refused by
// SetBrightness but kept when read.
TEST(ImageFeatureTest, FileValuesAreKeptAsRead)
{
    // Out-of-range values are left for validation to judge.
    const Bytes bytes = RecordBytes()
                            .I32(80)
                            .DefaultCommon()
                            .F64(0)
                            .F64(0)
                            .I32(9)
                            .F64(1e15)
                            .F64(2)
                            .F64(0)
                            .U32(0x3FC00000) // 1.5f
                            .U32(0x3F000000)
                            .I32(0)
                            .Get();
    ImageFeaturePtr read = LoadImageEntry(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetAlignment(), 9);
    EXPECT_EQ(read->GetWidth(), 1e15);
    EXPECT_EQ(read->GetBrightness(), 1.5f);
    // An unknown alignment places the frame as alignment 0.
    TColgp_SequenceOfPnt2d outline;
    // The sequence counts from 1. With the point at (0, 0) and a height of 2, corner 1 lies at x =
    // 0 and corner 3 at y = 2. A centred frame would give y = 1 there.
    read->GetBounds(outline);
    EXPECT_EQ(outline.Value(1).X(), 0.0);
    EXPECT_EQ(outline.Value(3).Y(), 2.0);
}
