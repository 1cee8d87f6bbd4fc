// FeatureCreator: image features.

#include "FeatureCreator.h"
#include "FeatureFrame.h"
#include "Image2dFeature.h"
#include "ImageTool.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A loaded image that image features can hold, or null.
std::unique_ptr<Gdiplus::Image> LoadSupportedImage(const CString& path)
{
    // The pointer owns the image from here on, so an unsupported one is freed by the reset.
    std::unique_ptr<Gdiplus::Image> image(ImageTool::LoadImageA(path));
    if (image && !ImageTool::IsSupportedImageType(image.get()))
        image.reset();
    return image;
}

// Only bilevel fax TIFFs are kept as they are; they would grow 32-fold as bitmaps.
bool KeepsImageFormat(Gdiplus::Image* image)
{
    if (ImageTool::GetImageType(image) != ImageFormatTypeTIFF || ImageTool::GetImageColorDepth(image) != 1)
        return false;
    const TIFFCompressionMode compression = ImageTool::GetImageCompression(image);
    return compression == TIFFCompressionCCITT3 || compression == TIFFCompressionCCITT4;
}

} // namespace

// The caller keeps its image: the feature is given a clone or a converted bitmap. The path
// overloads rely on this, since their loaded image is freed when they return.
Image2dFeature* FeatureCreator::CreateImageFeature(Gdiplus::Image* image, const gp_Pnt2d& location,
    LocateAlignment alignment, double width, double height,
    double angle)
{
    if (!image || !IsFrameSize(width) || !IsFrameSize(height))
        return nullptr;
    Gdiplus::Image* own = KeepsImageFormat(image) ? ImageTool::CloneImage(image)
                                                  : ImageTool::ConvertTo32bppARGBFormatBitmap(image);
    if (!own)
        return nullptr;
    auto* feature = new Image2dFeature;
    feature->SetWidth(width);
    feature->SetHeight(height);
    feature->SetImage(own);
    feature->SetPoint(location);
    feature->SetAngle(angle);
    // For any other alignment the new feature keeps the one it was constructed with.
    if (IsFrameAlignment(alignment))
        feature->SetAlignment(alignment);
    return feature;
}

Image2dFeature* FeatureCreator::CreateImageFeature(const CString& path, const gp_Pnt2d& location,
    LocateAlignment alignment, double width, double height,
    double angle)
{
    // Sizes are checked before loading, so a hopeless request does not read the file.
    if (path.IsEmpty() || !IsFrameSize(width) || !IsFrameSize(height))
        return nullptr;
    std::unique_ptr<Gdiplus::Image> image = LoadSupportedImage(path);
    if (!image)
        return nullptr;
    return CreateImageFeature(image.get(), location, alignment, width, height, angle);
}

// Fits the image into the box between two opposite corners, keeping its proportions and placing it
// at the lower left.
Image2dFeature* FeatureCreator::CreateImageFeature(const CString& path, const gp_Pnt2d& corner1,
    const gp_Pnt2d& corner2)
{
    if (path.IsEmpty() || corner1.Distance(corner2) <= POINT_TOLERANCE)
        return nullptr;
    std::unique_ptr<Gdiplus::Image> image = LoadSupportedImage(path);
    if (!image)
        return nullptr;
    const double dx = std::fabs(corner2.X() - corner1.X());
    const double dy = std::fabs(corner2.Y() - corner1.Y());
    // Corners can be apart and still span no area, as (0,0) and (5,0) do. The negated comparison
    // refuses NaN as well.
    if (!(dx >= POINT_TOLERANCE) || !(dy >= POINT_TOLERANCE))
        return nullptr;
    float naturalWidth = 0.0f, naturalHeight = 0.0f;
    ImageTool::GetImageSize(image.get(), naturalWidth, naturalHeight);
    if (!(naturalWidth > 0.0f) || !(naturalHeight > 0.0f))
        return nullptr;
    const double wi = naturalWidth;
    const double hi = naturalHeight;
    // The tighter side decides. A 400 by 100 image in a 200 by 100 box gives min(0.5, 1) = 0.5, so
    // it is placed at 200 by 50.
    const double scale = std::min(dx / wi, dy / hi);
    if (!(scale >= POINT_TOLERANCE))
        return nullptr;
    // Corners may be picked in any order: (10,0) and (0,5) give (0,0).
    const gp_Pnt2d lowerLeft(std::min(corner1.X(), corner2.X()), std::min(corner1.Y(), corner2.Y()));
    return CreateImageFeature(image.get(), lowerLeft, LocateBottomLeft, scale * wi, scale * hi, 0.0);
}

Image2dFeature* FeatureCreator::CreateImageFeatureA(const char* path, const gp_Pnt2d& location,
    LocateAlignment alignment, double width, double height,
    double angle)
{
    return CreateImageFeature(CString(path ? path : ""), location, alignment, width, height, angle);
}
