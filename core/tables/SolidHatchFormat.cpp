/*
 * Keeps one transparency for a solid fill; copying takes it only from another solid format, and
 * loading puts the value read through the setter's range test.
 */
#include "SolidHatchFormat.h"

IMPLEMENT_DYNCREATE(SolidHatchFormat, HatchFormatBase)

SolidHatchFormat::SolidHatchFormat()
    : m_transparency(0.0f)
{
}

SolidHatchFormat::~SolidHatchFormat() = default;

void SolidHatchFormat::Copy(const HatchFormatBase* other)
{
    if (const auto* solid = dynamic_cast<const SolidHatchFormat*>(other))
        m_transparency = solid->m_transparency;
}

void SolidHatchFormat::Serialize(CArchive& ar, DWORD /*version*/)
{
    if (ar.IsStoring()) {
        ar << m_transparency;
    } else {
        float transparency = 0.0f;
        ar >> transparency;
        // The result is not looked at: after a refusal the transparency held before loading stays.
        SetTransparency(transparency);
    }
}

int SolidHatchFormat::SetTransparency(float transparency)
{
    if (!IsTransparencyInRange(transparency))
        return 0;
    m_transparency = transparency;
    return 1;
}
