// Hatch brushes: 8 × 8 pixel patterns in a foreground and a background colour.
#pragma once

#include "Brush.h"

#include <QImage>

#include <cstdint>

namespace Gdiplus {

/// A repeating 8 × 8 pattern: its lines in the foreground colour, its gaps in the background
/// colour. The pattern is aligned to the device's pixels (its cell starts at device pixel
/// (0, 0)) whatever the graphics' transform. An unknown style is InvalidParameter.
class HatchBrush : public Brush {
public:
    HatchBrush(HatchStyle style, const Color& foreColor, const Color& backColor = Color());
    HatchBrush* Clone() const override { return new HatchBrush(*this); }

    HatchStyle GetHatchStyle() const { return m_style; }
    Status GetForegroundColor(Color* color) const;
    Status GetBackgroundColor(Color* color) const;

    /// The eight rows of a style's cell, top row first; in each row the most significant bit is
    /// the leftmost pixel and a set bit is foreground. Zero rows for an unknown style.
    static const uint8_t* GetPattern(HatchStyle style);

    QBrush GetQBrush(const QTransform& worldToDevice) const override;

private:
    HatchStyle m_style;
    Color m_foreColor;
    Color m_backColor;
    QImage m_cell;
};

} // namespace Gdiplus
