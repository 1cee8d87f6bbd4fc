// Brushes of fill drawing: the base and the solid and linear-gradient brushes.
#pragma once

#include "GdiplusEnums.h"
#include "GdiplusTypes.h"

#include <QBrush>
#include <QTransform>

namespace Gdiplus {

/// What fills an area.
class Brush {
public:
    virtual ~Brush() = default;
    virtual Brush* Clone() const = 0;
    BrushType GetType() const { return m_type; }
    Status GetLastStatus() const { return m_status; }

    /// The painter's brush for a graphics whose mapping of world coordinates onto the painter's
    /// device pixels (pixel edges on whole numbers) is given: brushes in world coordinates
    /// ignore it, brushes aligned to the device undo it.
    virtual QBrush GetQBrush(const QTransform& worldToDevice) const = 0;

protected:
    explicit Brush(BrushType type)
        : m_type(type) { }
    Brush(const Brush&) = default;
    Brush& operator=(const Brush&) = default;

    Status m_status = Ok;

private:
    BrushType m_type;
};

/// One colour with its opacity.
class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color)
        : Brush(BrushTypeSolidColor), m_color(color) { }
    SolidBrush* Clone() const override { return new SolidBrush(*this); }

    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;

    QBrush GetQBrush(const QTransform& worldToDevice) const override;

private:
    Color m_color;
};

/// A gradient along the line from one point to another, in world coordinates; beyond the two
/// points it repeats (tile) or stretches the end colours (clamp).
class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
    LinearGradientBrush* Clone() const override { return new LinearGradientBrush(*this); }

    Status SetWrapMode(WrapMode mode);
    WrapMode GetWrapMode() const { return m_wrapMode; }
    /// The two end colours.
    Status GetLinearColors(Color* colors) const;
    Status SetLinearColors(const Color& color1, const Color& color2);

    QBrush GetQBrush(const QTransform& worldToDevice) const override;

private:
    PointF m_point1;
    PointF m_point2;
    Color m_color1;
    Color m_color2;
    WrapMode m_wrapMode = WrapModeTile;
};

/// The Qt colour of a colour with its alpha.
QColor ToQColor(const Color& color);

} // namespace Gdiplus
