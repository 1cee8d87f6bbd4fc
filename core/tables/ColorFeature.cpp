/*
 * Keeps one colour with its name and converts between a packed COLORREF and separate components.
 * Both SetColor forms test the name before storing, so a refused call leaves colour and name as
 * they were.
 */
#include "ColorFeature.h"

IMPLEMENT_DYNCREATE(ColorFeature, CObject)

ColorFeature::ColorFeature()
    : m_color(RGB(255, 255, 255))
{
}

// The CObject base is constructed afresh because MFC does not allow a CObject to be copied.
ColorFeature::ColorFeature(const ColorFeature& other)
    : CObject(), m_color(other.m_color), m_name(other.m_name)
{
}

ColorFeature& ColorFeature::operator=(const ColorFeature& other)
{
    m_color = other.m_color;
    m_name = other.m_name;
    return *this;
}

ColorFeature::~ColorFeature() = default;

int ColorFeature::SetColor(COLORREF color, const CString& name)
{
    if (name.GetLength() > kMaxNameLength)
        return 0;
    m_color = color;
    m_name = name;
    return 1;
}

int ColorFeature::SetColor(int red, int green, int blue, const CString& name)
{
    if (name.GetLength() > kMaxNameLength)
        return 0;
    // The mask wraps large components instead of clamping them: 300 becomes 44.
    m_color = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
    m_name = name;
    return 1;
}

void ColorFeature::GetColor(COLORREF& color, CString& name) const
{
    color = m_color;
    name = m_name;
}

void ColorFeature::GetColor(BYTE& red, BYTE& green, BYTE& blue, CString& name) const
{
    red = GetRValue(m_color);
    green = GetGValue(m_color);
    blue = GetBValue(m_color);
    name = m_name;
}

int ColorFeature::IsValidColorFeature(const ColorFeature* color)
{
    if (color == nullptr)
        return 0;
    // A COLORREF holds its components in the low 24 bits, so 0x00FFFFFF passes and 0x01000000
    // fails.
    return (color->m_color & 0xFF000000u) == 0 && color->m_name.GetLength() <= kMaxNameLength;
}

void ColorFeature::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_color);
    } else {
        DWORD color = 0;
        ar >> color;
        m_color = color;
    }
}
