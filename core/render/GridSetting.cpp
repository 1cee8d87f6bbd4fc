/*
 * Holds the parameters of a drawing's grid, checks some of them when they are set, and stores them
 * in an archive. The checked setters return 1 on success, or 0 with the old values kept. Serialize
 * writes one current layout but reads several older ones, chosen by the version passed in.
 * GridFeature takes its values from here at the start of an update. A new member needs a place in
 * the constructor, operator= and both halves of Serialize.
 */
#include "GridSetting.h"

#include "Tolerance.h"

IMPLEMENT_DYNAMIC(GridSetting, CObject)

namespace {

// Files before these versions lack the shown flag and the major interval, and files before
// 0x10046 carry an unused WORD before each colour.
constexpr DWORD kVersionShowFlag = 0x10002;
constexpr DWORD kVersionMajorInterval = 0x10003;
constexpr DWORD kVersionNoPadding = 0x10046;

// A NaN fails both comparisons and is refused.
bool IsTransparency(float t)
{
    return t >= 0.0f && t <= 1.0f;
}

void SkipWord(CArchive& ar)
{
    WORD unused = 0;
    ar >> unused;
}

} // namespace

GridSetting::GridSetting()
    : m_show(false),
      m_type(GridDrawTypeLine),
      m_originX(0.0),
      m_originY(0.0),
      m_stepX(10.0),
      m_stepY(10.0),
      m_angle1(0.0),
      m_angle2(0.0),
      m_color1(0xC0C0C0),
      m_transparency1(0.2f),
      m_nGridCount(10),
      m_color2(0x808080),
      m_transparency2(0.2f),
      m_allWindow(true),
      m_minX(0.0),
      m_minY(0.0),
      m_maxX(420.0),
      m_maxY(297.0)
{
}

// The members are filled by operator=, so the list of fields to copy exists only once.
GridSetting::GridSetting(const GridSetting& other)
    : CObject()
{
    *this = other;
}

GridSetting::~GridSetting() = default;

GridSetting& GridSetting::operator=(const GridSetting& other)
{
    if (this == &other)
        return *this;
    m_show = other.m_show;
    m_type = other.m_type;
    m_originX = other.m_originX;
    m_originY = other.m_originY;
    m_stepX = other.m_stepX;
    m_stepY = other.m_stepY;
    m_angle1 = other.m_angle1;
    m_angle2 = other.m_angle2;
    m_color1 = other.m_color1;
    m_transparency1 = other.m_transparency1;
    m_nGridCount = other.m_nGridCount;
    m_color2 = other.m_color2;
    m_transparency2 = other.m_transparency2;
    m_allWindow = other.m_allWindow;
    m_minX = other.m_minX;
    m_minY = other.m_minY;
    m_maxX = other.m_maxX;
    m_maxY = other.m_maxY;
    return *this;
}

void GridSetting::GetOrigin(double& x, double& y) const
{
    x = m_originX;
    y = m_originY;
}

void GridSetting::SetOrigin(double x, double y)
{
    m_originX = x;
    m_originY = y;
}

void GridSetting::GetStep(double& x, double& y) const
{
    x = m_stepX;
    y = m_stepY;
}

int GridSetting::SetStep(double x, double y)
{
    // The condition is negated so that a NaN is refused too. Both steps are checked before either
    // is stored, so a bad pair changes nothing.
    if (!(x > 0.0 && x < MAX_LENGTH && y > 0.0 && y < MAX_LENGTH))
        return 0;
    m_stepX = x;
    m_stepY = y;
    return 1;
}

void GridSetting::GetAngle(double& angle1, double& angle2) const
{
    angle1 = m_angle1;
    angle2 = m_angle2;
}

int GridSetting::SetAngle(double angle1, double angle2)
{
    // Degrees, with both limits excluded. Each angle is judged alone: 60 and -30 pass here
    // although they make the two line families parallel, which GridFeature::CheckSetAngles detects
    // later.
    if (!(angle1 > -90.0 && angle1 < 90.0 && angle2 > -90.0 && angle2 < 90.0))
        return 0;
    m_angle1 = angle1;
    m_angle2 = angle2;
    return 1;
}

int GridSetting::SetTransparency1(float transparency)
{
    if (!IsTransparency(transparency))
        return 0;
    m_transparency1 = transparency;
    return 1;
}

int GridSetting::SetNGridCount(short count)
{
    // With a count of 1 every line would be a major one, so 2 is the least.
    if (count < 2 || count > 100)
        return 0;
    m_nGridCount = count;
    return 1;
}

int GridSetting::SetTransparency2(float transparency)
{
    if (!IsTransparency(transparency))
        return 0;
    m_transparency2 = transparency;
    return 1;
}

void GridSetting::GetMinGridPnt(double& x, double& y) const
{
    x = m_minX;
    y = m_minY;
}

// Not compared with the maximum corner, so the two can be set in either order.
void GridSetting::SetMinGridPnt(double x, double y)
{
    m_minX = x;
    m_minY = y;
}

void GridSetting::GetMaxGridPnt(double& x, double& y) const
{
    x = m_maxX;
    y = m_maxY;
}

void GridSetting::SetMaxGridPnt(double x, double y)
{
    m_maxX = x;
    m_maxY = y;
}

void GridSetting::Serialize(CArchive& ar, DWORD version)
{
    // The version plays no part in storing: the shown flag and the count are written and the
    // padding is not. Such a record must therefore be read back with a version of at least
    // 0x10046. The order here has to match the reads below.
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(m_show ? 1 : 0);
        ar << static_cast<int>(m_type);
        ar << m_originX << m_originY << m_stepX << m_stepY << m_angle1 << m_angle2;
        ar << static_cast<DWORD>(m_color1);
        ar << m_transparency1;
        ar << static_cast<WORD>(m_nGridCount);
        ar << static_cast<DWORD>(m_color2);
        ar << m_transparency2;
        ar << static_cast<BYTE>(m_allWindow ? 1 : 0);
        ar << m_minX << m_minY << m_maxX << m_maxY;
        return;
    }

    // Read into a copy so that a truncated record leaves this setting as it was.
    GridSetting read(*this);
    // A file without the flag yields a hidden grid, whatever this object showed before.
    read.m_show = false;
    if (version >= kVersionShowFlag) {
        BYTE show = 0;
        ar >> show;
        read.m_show = (show != 0);
    }
    int type = 0;
    ar >> type;
    read.m_type = static_cast<GridDrawType>(type);
    ar >> read.m_originX >> read.m_originY >> read.m_stepX >> read.m_stepY >> read.m_angle1 >> read.m_angle2;
    // The padding stands directly before the colour. A 0x10003 record thus runs: flag, type, six
    // doubles, WORD, colour, transparency, count, WORD, colour, transparency and the rectangle.
    if (version < kVersionNoPadding)
        SkipWord(ar);
    DWORD color = 0;
    ar >> color;
    read.m_color1 = color;
    ar >> read.m_transparency1;
    // For older files the count stays what this object already had, which is 10 in a newly
    // constructed one.
    if (version >= kVersionMajorInterval) {
        WORD count = 0;
        ar >> count;
        read.m_nGridCount = static_cast<short>(count);
    }
    if (version < kVersionNoPadding)
        SkipWord(ar);
    ar >> color;
    read.m_color2 = color;
    ar >> read.m_transparency2;
    BYTE allWindow = 0;
    ar >> allWindow;
    read.m_allWindow = (allWindow != 0);
    // CArchive throws when the data runs out, so the assignment that follows is reached only after
    // the whole record has been read.
    ar >> read.m_minX >> read.m_minY >> read.m_maxX >> read.m_maxY;
    *this = read;
}
