/*
 * Holds a built-in hatch style with its colour and transparency, and moves it to and from an
 * archive. Reading passes through the same setters that callers use, so both obey the same limits.
 */
#include "PatternHatchFormat.h"

IMPLEMENT_DYNCREATE(PatternHatchFormat, HatchFormatBase)

namespace {
// The first version whose record carries the pattern type.
constexpr DWORD kPatternTypeVersion = 0x10001;
} // namespace

PatternHatchFormat::PatternHatchFormat()
    : m_patternType(HatchPatternHorizontal), m_patternColorNo(1), m_patternColor(0), m_transparency(0.0f)
{
}

PatternHatchFormat::~PatternHatchFormat() = default;

// The cast gives null for a null pointer or another kind of fill, and this object then keeps its
// values.
void PatternHatchFormat::Copy(const HatchFormatBase* other)
{
    const auto* pattern = dynamic_cast<const PatternHatchFormat*>(other);
    if (!pattern)
        return;
    m_patternType = pattern->m_patternType;
    m_patternColorNo = pattern->m_patternColorNo;
    m_patternColor = pattern->m_patternColor;
    m_transparency = pattern->m_transparency;
}

void PatternHatchFormat::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_patternType) << m_patternColorNo << static_cast<DWORD>(m_patternColor)
           << m_transparency;
        return;
    }
    // Older records start directly with the colour number; reading a type from them would shift
    // every later value. The current type is kept instead, horizontal in a new object.
    if (version >= kPatternTypeVersion) {
        int type = 0;
        ar >> type;
        SetPatternType(static_cast<HatchPatternType>(type));
    }
    short colorNo = 0;
    DWORD color = 0;
    float transparency = 0.0f;
    // All three values are read before any is checked, so a refused one does not disturb the
    // position in the archive.
    ar >> colorNo >> color >> transparency;
    SetPatternColorNo(colorNo);
    SetPatternColor(color);
    SetTransparency(transparency);
}

int PatternHatchFormat::SetPatternType(HatchPatternType type)
{
    if (!IsHatchPatternType(type))
        return 0;
    m_patternType = type;
    return 1;
}

int PatternHatchFormat::SetPatternColorNo(short colorNo)
{
    if (colorNo > 256)
        return 0;
    m_patternColorNo = colorNo;
    return 1;
}

int PatternHatchFormat::SetPatternColor(COLORREF color)
{
    m_patternColor = color;
    return 1;
}

int PatternHatchFormat::SetTransparency(float transparency)
{
    if (!IsTransparencyInRange(transparency))
        return 0;
    m_transparency = transparency;
    return 1;
}
