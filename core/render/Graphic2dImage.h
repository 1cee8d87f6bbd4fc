// Display primitives of images and embedded objects. Both borrow what they show from their
// feature: the image and the client item must outlive the primitive.
#pragma once

#include "Graphic2dBase.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

namespace Gdiplus {
class Image;
}
class COleClientItem;

/// An image placed on the parallelogram of its corners (five points, the first repeated
/// last: lower left, lower right, upper right, upper left).
class Graphic2dImage : public Graphic2dBase {
public:
    Graphic2dImage();
    Graphic2dImage(const Graphic2dImage&) = delete;
    Graphic2dImage& operator=(const Graphic2dImage&) = delete;
    ~Graphic2dImage() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataImage; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    /// Copies the corners and the image pointer (not the image).
    void Copy(const Graphic2dImage* source);

    TColgp_SequenceOfPnt2d m_corners;
    Gdiplus::Image* m_image;
};

/// An embedded object: its placement (point, LocateAlignment, width, height, angle), its
/// background, its corners as for an image, and the feature's client item whose cached
/// picture is drawn.
class Graphic2dOleObject : public Graphic2dBase {
public:
    Graphic2dOleObject();
    Graphic2dOleObject(const Graphic2dOleObject&) = delete;
    Graphic2dOleObject& operator=(const Graphic2dOleObject&) = delete;
    ~Graphic2dOleObject() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataOleObject; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    /// Copies the placement, the corners and the item pointer (not the item).
    void Copy(const Graphic2dOleObject* source);

    gp_Pnt2d m_point;
    int m_alignment;
    double m_objectWidth;
    double m_objectHeight;
    double m_angle;
    bool m_backgroundMode;
    COLORREF m_backgroundColor;
    TColgp_SequenceOfPnt2d m_corners;
    COleClientItem* m_clientItem;
};
