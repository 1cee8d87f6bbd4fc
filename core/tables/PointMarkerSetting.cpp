/*
 * Implements the point-marker attributes as a setting that can be copied, compared, merged,
 * overlaid, checked and archived. The virtual methods accept a base pointer, test the class with
 * SameClass and pass the work to the operators, which treat the base part first and then the five
 * fields. The merge, overlay and comparison include the base part, so two markers with equal
 * fields can still differ.
 */
#include "PointMarkerSetting.h"

IMPLEMENT_DYNCREATE(PointMarkerSetting, FeatureSettingBase)

PointMarkerSetting::PointMarkerSetting()
    : m_type(PointMarkerDot), m_colorNo(0), m_color(0), m_rotateAngle(0.0), m_size(5.0)
{
}

PointMarkerSetting::~PointMarkerSetting() = default;

PointMarkerSetting& PointMarkerSetting::operator=(const PointMarkerSetting& other)
{
    if (this == &other)
        return *this;
    FeatureSettingBase::operator=(other);
    m_type = other.m_type;
    m_colorNo = other.m_colorNo;
    m_color = other.m_color;
    m_rotateAngle = other.m_rotateAngle;
    m_size = other.m_size;
    return *this;
}

// Each field is merged with the undefined value of its own type; the type needs a cast because
// UNDEF_ENUM is not a PointMarkerType.
PointMarkerSetting& PointMarkerSetting::operator&=(const PointMarkerSetting& other)
{
    if (this == &other)
        return *this;
    // The class name in front is essential: an unqualified call would reach the override below,
    // which calls this operator again without end. The same holds for SetOnlyDefValue and IsEqual
    // in the next two operators.
    FeatureSettingBase::SettingAndSetting(&other);
    MergeField(m_type, other.m_type, static_cast<PointMarkerType>(UNDEF_ENUM));
    MergeField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    MergeField(m_color, other.m_color, UNDEF_COLORREF);
    MergeField(m_rotateAngle, other.m_rotateAngle, UNDEF_DOUBLE);
    MergeField(m_size, other.m_size, UNDEF_DOUBLE);
    return *this;
}

PointMarkerSetting& PointMarkerSetting::operator|=(const PointMarkerSetting& other)
{
    if (this == &other)
        return *this;
    FeatureSettingBase::SetOnlyDefValue(&other);
    OverlayField(m_type, other.m_type, static_cast<PointMarkerType>(UNDEF_ENUM));
    OverlayField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    OverlayField(m_color, other.m_color, UNDEF_COLORREF);
    OverlayField(m_rotateAngle, other.m_rotateAngle);
    OverlayField(m_size, other.m_size);
    return *this;
}

// Size and angle are compared exactly, without a tolerance.
bool PointMarkerSetting::operator==(const PointMarkerSetting& other) const
{
    if (this == &other)
        return true;
    return FeatureSettingBase::IsEqual(&other) && m_type == other.m_type && m_colorNo == other.m_colorNo && m_color == other.m_color && m_rotateAngle == other.m_rotateAngle && m_size == other.m_size;
}

void PointMarkerSetting::Copy(const FeatureSettingBase* source)
{
    if (const auto* setting = SameClass<PointMarkerSetting>(source))
        *this = *setting;
}

int PointMarkerSetting::IsEqual(const FeatureSettingBase* other) const
{
    const auto* setting = SameClass<PointMarkerSetting>(other);
    // A null setting gives 0, because && is evaluated before ?: and stops there.
    return setting != nullptr && *this == *setting ? 1 : 0;
}

void PointMarkerSetting::SettingAndSetting(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<PointMarkerSetting>(other))
        *this &= *setting;
}

void PointMarkerSetting::SetOnlyDefValue(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<PointMarkerSetting>(other))
        *this |= *setting;
}

// Type 0 to 9 and colour number 0 to 256 include both ends. The angle includes 0 but not 360, so a
// full turn has to be given as 0.
int PointMarkerSetting::IsValidSetting(const PointMarkerSetting* setting)
{
    if (setting == nullptr)
        return 0;
    if (!IsValidLongValue(setting->m_type, 0, 9, 1, 1))
        return 0;
    if (!IsValidShortValue(setting->m_colorNo, 0, 256, 1, 1))
        return 0;
    if (!IsValidColorRefValue(setting->m_color))
        return 0;
    if (!IsValidDoubleValue(setting->m_rotateAngle, 0, 360, 1, 0))
        return 0;
    return IsValidDoubleValue(setting->m_size, 0, MAX_SYMBOL_SIZE, 0, 0);
}

// The version is ignored: the layout is the same for all of them, 4 + 2 + 4 + 8 + 8 = 26 bytes.
// The base part is not in the record.
void PointMarkerSetting::Serialize(CArchive& ar, DWORD)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_type) << m_colorNo << m_color << m_rotateAngle << m_size;
    } else {
        // The type goes through an int because the archive cannot read into the enumeration
        // directly.
        int type = 0;
        ar >> type >> m_colorNo >> m_color >> m_rotateAngle >> m_size;
        m_type = static_cast<PointMarkerType>(type);
    }
}

int PointMarkerSetting::SetColorNo(short colorNo)
{
    if (!CanSetColorNo(colorNo))
        return 0;
    m_colorNo = colorNo;
    return 1;
}

int PointMarkerSetting::SetRotateAngle(double angle)
{
    if (!CanSetDouble(angle, 0, 360, 1, 0))
        return 0;
    m_rotateAngle = angle;
    return 1;
}

// 0 is refused, as is MAX_SYMBOL_SIZE itself; the old size then stays.
int PointMarkerSetting::SetSize(double size)
{
    if (!CanSetDouble(size, 0, MAX_SYMBOL_SIZE, 0, 0))
        return 0;
    m_size = size;
    return 1;
}
