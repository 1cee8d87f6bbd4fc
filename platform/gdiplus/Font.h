// A font: a family at an em size in a unit, with a style.
#pragma once

#include "FontFamily.h"
#include "GdiplusEnums.h"
#include "GdiplusTypes.h"

namespace Gdiplus {

enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

/// The family, em size, style and unit a text is set in. It keeps what it was given; the
/// caller has chosen an installed family. InvalidParameter without a family or for an em size
/// that is not positive.
class Font {
public:
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint)
        : m_family(family ? *family : FontFamily()), m_emSize(emSize), m_style(style), m_unit(unit)
    {
        if (family == nullptr || !family->IsAvailable() || !(emSize > 0.0f))
            m_status = InvalidParameter;
    }
    Font* Clone() const { return new Font(*this); }

    Status GetLastStatus() const { return m_status; }
    BOOL IsAvailable() const { return m_status == Ok ? TRUE : FALSE; }
    Status GetFamily(FontFamily* family) const
    {
        if (family == nullptr)
            return InvalidParameter;
        *family = m_family;
        return Ok;
    }
    REAL GetSize() const { return m_emSize; }
    INT GetStyle() const { return m_style; }
    Unit GetUnit() const { return m_unit; }

private:
    FontFamily m_family;
    REAL m_emSize;
    INT m_style;
    Unit m_unit;
    Status m_status = Ok;
};

} // namespace Gdiplus
