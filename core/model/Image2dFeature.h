#pragma once

#include "Feature2dBase.h"
#include "FeatureFrame.h"
#include "ImageTool.h"

#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

// A raster image placed in a frame (type 80), shown with its brightness and contrast.
// Ownership: the destructor frees neither the image nor the edited image, and copies share
// both pointers; the owner of a feature with images of its own makes the copy's image its own
// (CloneImage, CreateEditedImage) and frees both (DeleteImage, DeleteEditedImage).
class Image2dFeature : public Feature2dBase {
public:
    Image2dFeature();
    Image2dFeature(const Image2dFeature& other);
    Image2dFeature& operator=(const Image2dFeature& other);
    ~Image2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // x, y, int32 alignment, width, height, angle, float brightness, float contrast, then the
    // image record (a count of 0 without image). A loaded image that is not a TIFF becomes a
    // 32-bit ARGB bitmap.
    void Serialize(CArchive& ar, DWORD version) override;

    const gp_Pnt2d& GetPoint() const { return m_frame.point; }
    int SetPoint(const gp_Pnt2d& point);
    LocateAlignment GetAlignment() const { return m_frame.alignment; }
    // Refuses a value outside 0 to 8.
    int SetAlignment(LocateAlignment alignment);
    double GetWidth() const { return m_frame.width; }
    double GetHeight() const { return m_frame.height; }
    // Refuse sizes below 1e-7.
    int SetWidth(double width);
    int SetHeight(double height);
    double GetAngle() const { return m_frame.angle; }
    // Stores the angle brought into [0, 360).
    int SetAngle(double angle);
    // The frame's outline: five points from the lower-left corner round and back.
    int GetBounds(TColgp_SequenceOfPnt2d& outline) const;

    float GetBrightness() const { return m_brightness; }
    float GetContrast() const { return m_contrast; }
    // Refuse values outside [0, 1].
    int SetBrightness(float brightness);
    int SetContrast(float contrast);

    Gdiplus::Image* GetImage() const { return m_image; }
    int SetImage(Gdiplus::Image* image);
    Gdiplus::Bitmap* GetEditedImage() const { return m_editedImage; }
    int SetEditedImage(Gdiplus::Bitmap* editedImage);
    int DeleteImage();
    int DeleteEditedImage();

    // A new clone of the image, the caller's; null without image.
    Gdiplus::Image* CopyImage() const;
    // Takes a clone of the other feature's image as this feature's image; 0 when it has none.
    int CopyImage(const Image2dFeature* other);
    // Replaces the (shared) image pointer by a clone of the image; 0 without image.
    int CloneImage();
    // The image with brightness and contrast applied, the caller's; null without a bitmap
    // image (TIFF images are shown as they are).
    Gdiplus::Bitmap* CreateEditedImage() const;

    ImageFormatType GetImageType() const;
    // The image's natural size in mm; 0 without image.
    double GetImageWidth() const;
    double GetImageHeight() const;

private:
    FeatureFrame m_frame;
    float m_brightness;
    float m_contrast;
    Gdiplus::Image* m_image;
    Gdiplus::Bitmap* m_editedImage;
};
