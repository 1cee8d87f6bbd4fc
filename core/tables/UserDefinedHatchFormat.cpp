/*
 * Keeps which pattern fills a hatch, with its angle and scale. Copying from a format of another
 * kind changes nothing, and loading goes through the setters, so values read from a file meet the
 * same limits as values set by a caller.
 */
#include "UserDefinedHatchFormat.h"

#include "GeometryTool.h"
#include "Tolerance.h"

#include <cmath>

IMPLEMENT_DYNCREATE(UserDefinedHatchFormat, HatchFormatBase)

UserDefinedHatchFormat::UserDefinedHatchFormat()
    : m_patternID(-1), m_patternAngle(0.0), m_patternScale(1.0)
{
}

UserDefinedHatchFormat::~UserDefinedHatchFormat() = default;

void UserDefinedHatchFormat::Copy(const HatchFormatBase* other)
{
    const auto* format = dynamic_cast<const UserDefinedHatchFormat*>(other);
    if (!format)
        return;
    m_patternID = format->m_patternID;
    m_patternAngle = format->m_patternAngle;
    m_patternScale = format->m_patternScale;
}

void UserDefinedHatchFormat::Serialize(CArchive& ar, DWORD /*version*/)
{
    if (ar.IsStoring()) {
        // The cast keeps the record the same whatever width LONG has.
        ar << static_cast<int>(m_patternID) << m_patternAngle << m_patternScale;
        return;
    }
    int id = 0;
    double angle = 0.0, scale = 0.0;
    ar >> id >> angle >> scale;
    SetPatternID(id);
    SetPatternAngle(angle);
    SetPatternScale(scale);
}

int UserDefinedHatchFormat::SetPatternID(LONG id)
{
    m_patternID = id;
    return 1;
}

int UserDefinedHatchFormat::SetPatternAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    m_patternAngle = GeometryTool::CorrectAngle(angle);
    return 1;
}

int UserDefinedHatchFormat::SetPatternScale(double scale)
{
    const double size = std::fabs(scale);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. A
    // scale of -2 passes by its size 2 and is stored as -2.
    if (!(size >= POINT_TOLERANCE && size < MAX_LENGTH))
        return 0;
    m_patternScale = scale;
    return 1;
}
