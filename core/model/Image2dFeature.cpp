/*
 * Keeps an image in a placement frame with two correction factors, and holds its GDI+ objects as
 * plain pointers that assignment and Copy pass on unchanged. A copy therefore needs CloneImage
 * before its image may be deleted or changed independently. CreateEditedImage derives a corrected
 * bitmap from the image and the factors; the caller stores it with SetEditedImage and creates it
 * again when a factor changes. Placement is delegated to the frame.
 */
#include "Image2dFeature.h"

#include "FeatureHelpers.h"

// Both factors start at the neutral 0.5, at which CreateEditedImage returns a plain clone.
Image2dFeature::Image2dFeature()
    : Feature2dBase(FeatureTypeImage),
      m_brightness(0.5f),
      m_contrast(0.5f),
      m_image(nullptr),
      m_editedImage(nullptr)
{
}

Image2dFeature::Image2dFeature(const Image2dFeature& other) = default;

Image2dFeature& Image2dFeature::operator=(const Image2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_frame = other.m_frame;
    m_brightness = other.m_brightness;
    m_contrast = other.m_contrast;
    m_image = other.m_image;
    m_editedImage = other.m_editedImage;
    return *this;
}

Image2dFeature::~Image2dFeature() = default;

Feature2dBase* Image2dFeature::CopyObject(WORD flags) const
{
    Image2dFeature* copy = new Image2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Image2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* image = dynamic_cast<const Image2dFeature*>(source);
    if (image && image != this && (flags & CopyShape)) {
        m_frame = image->m_frame;
        m_brightness = image->m_brightness;
        m_contrast = image->m_contrast;
        m_image = image->m_image;
        m_editedImage = image->m_editedImage;
    }
}

void Image2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        // The edited image is not stored, because it can be derived again from the image,
        // brightness and contrast.
        m_frame.Store(ar);
        ar << m_brightness << m_contrast;
        ImageTool::StoreImage(ar, m_image);
        return;
    }
    m_frame.Load(ar);
    ar >> m_brightness >> m_contrast;
    Gdiplus::Image* image = ImageTool::LoadImageA(ar);
    // Other types are replaced by the converted bitmap and the loaded object is deleted. If the
    // conversion yields null, the feature ends up without an image.
    if (image && ImageTool::GetImageType(image) != ImageFormatTypeTIFF) {
        Gdiplus::Image* converted = ImageTool::ConvertTo32bppARGBFormatBitmap(image);
        delete image;
        image = converted;
    }
    m_image = image;
}

int Image2dFeature::SetPoint(const gp_Pnt2d& point)
{
    m_frame.point = point;
    return 1;
}

int Image2dFeature::SetAlignment(LocateAlignment alignment)
{
    return m_frame.SetAlignment(alignment);
}

int Image2dFeature::SetWidth(double width)
{
    return m_frame.SetWidth(width);
}

int Image2dFeature::SetHeight(double height)
{
    return m_frame.SetHeight(height);
}

int Image2dFeature::SetAngle(double angle)
{
    m_frame.SetAngle(angle);
    return 1;
}

int Image2dFeature::GetBounds(TColgp_SequenceOfPnt2d& outline) const
{
    m_frame.GetOutline(outline);
    return 1;
}

int Image2dFeature::SetBrightness(float brightness)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(brightness >= 0.0f && brightness <= 1.0f))
        return 0;
    m_brightness = brightness;
    return 1;
}

int Image2dFeature::SetContrast(float contrast)
{
    if (!(contrast >= 0.0f && contrast <= 1.0f))
        return 0;
    m_contrast = contrast;
    return 1;
}

int Image2dFeature::SetImage(Gdiplus::Image* image)
{
    // The previous image is not freed, since other features may share it; an owner that is done
    // with it calls DeleteImage first.
    m_image = image;
    return 1;
}

int Image2dFeature::SetEditedImage(Gdiplus::Bitmap* editedImage)
{
    m_editedImage = editedImage;
    return 1;
}

int Image2dFeature::DeleteImage()
{
    // Clearing the pointer makes a second call harmless, but features sharing the image keep the
    // old address, so call this only when no other feature still uses it.
    delete m_image;
    m_image = nullptr;
    return 1;
}

int Image2dFeature::DeleteEditedImage()
{
    delete m_editedImage;
    m_editedImage = nullptr;
    return 1;
}

Gdiplus::Image* Image2dFeature::CopyImage() const
{
    return ImageTool::CloneImage(m_image);
}

int Image2dFeature::CopyImage(const Image2dFeature* other)
{
    // The clone is made before anything changes, so a failure leaves the present image in place.
    Gdiplus::Image* clone = other ? other->CopyImage() : nullptr;
    if (!clone)
        return 0;
    m_image = clone;
    return 1;
}

int Image2dFeature::CloneImage()
{
    Gdiplus::Image* clone = CopyImage();
    if (!clone)
        return 0;
    m_image = clone;
    return 1;
}

Gdiplus::Bitmap* Image2dFeature::CreateEditedImage() const
{
    if (!m_image || ImageTool::GetImageType(m_image) != ImageFormatTypeBitmap)
        return nullptr;
    // The cast tests the C++ class as well as the image type: an object created as a plain
    // Gdiplus::Image yields null here.
    auto* bitmap = dynamic_cast<Gdiplus::Bitmap*>(m_image);
    Gdiplus::Bitmap* clone = bitmap ? ImageTool::CloneImage(bitmap) : nullptr;
    if (!clone)
        return nullptr;
    // Whole per cents, the fraction dropped.
    const int brightness = static_cast<int>(m_brightness * 100);
    // A factor of 0.509 becomes 50 and so still counts as neutral in the test below.
    const int contrast = static_cast<int>(m_contrast * 100);
    if (brightness == 50 && contrast == 50)
        return clone;
    // The adjustment works on the clone, so m_image keeps its original pixels and later
    // corrections do not add up.
    if (!ImageTool::AdjustImageColor(clone, brightness, contrast)) {
        delete clone;
        return nullptr;
    }
    return clone;
}

ImageFormatType Image2dFeature::GetImageType() const
{
    return ImageTool::GetImageType(m_image);
}

double Image2dFeature::GetImageWidth() const
{
    float width = 0.0f, height = 0.0f;
    ImageTool::GetImageSize(m_image, width, height);
    return width;
}

double Image2dFeature::GetImageHeight() const
{
    float width = 0.0f, height = 0.0f;
    ImageTool::GetImageSize(m_image, width, height);
    return height;
}
