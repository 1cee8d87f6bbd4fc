/*
 * Implements a setting of five line and colour fields that can be copied, compared, merged,
 * overlaid and stored. The virtual methods take a base pointer, narrow it with SameClass and hand
 * over to the matching operator; when SameClass gives null, they change nothing or report
 * inequality. Each operator treats the base part first and then its own fields. The setters other
 * than SetColor pass the outcome of a check to SetField, while the operators and Serialize write
 * the fields without those checks.
 */
#include "GeneralFeatureSetting.h"

IMPLEMENT_DYNCREATE(GeneralFeatureSetting, FeatureSettingBase)

GeneralFeatureSetting::GeneralFeatureSetting()
    : m_colorNo(0), m_color(0), m_lineTypeNo(0), m_lineWidthNo(0), m_lineWidth(0.13)
{
}

GeneralFeatureSetting::~GeneralFeatureSetting() = default;

GeneralFeatureSetting& GeneralFeatureSetting::operator=(const GeneralFeatureSetting& other)
{
    if (this == &other)
        return *this;
    FeatureSettingBase::operator=(other);
    m_colorNo = other.m_colorNo;
    m_color = other.m_color;
    m_lineTypeNo = other.m_lineTypeNo;
    m_lineWidthNo = other.m_lineWidthNo;
    m_lineWidth = other.m_lineWidth;
    return *this;
}

GeneralFeatureSetting& GeneralFeatureSetting::operator&=(const GeneralFeatureSetting& other)
{
    if (this == &other)
        return *this;
    // The qualified call is needed: a plain SettingAndSetting would dispatch back to this class,
    // which calls this operator again without end.
    FeatureSettingBase::SettingAndSetting(&other);
    MergeField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    MergeField(m_color, other.m_color, UNDEF_COLORREF);
    MergeField(m_lineTypeNo, other.m_lineTypeNo, UNDEF_SHORT);
    MergeField(m_lineWidthNo, other.m_lineWidthNo, UNDEF_SHORT);
    MergeField(m_lineWidth, other.m_lineWidth, UNDEF_DOUBLE);
    return *this;
}

GeneralFeatureSetting& GeneralFeatureSetting::operator|=(const GeneralFeatureSetting& other)
{
    if (this == &other)
        return *this;
    // Qualified for the same reason as in the merge operator, since SetOnlyDefValue of this class
    // leads back here.
    FeatureSettingBase::SetOnlyDefValue(&other);
    OverlayField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    OverlayField(m_color, other.m_color, UNDEF_COLORREF);
    OverlayField(m_lineTypeNo, other.m_lineTypeNo, UNDEF_SHORT);
    OverlayField(m_lineWidthNo, other.m_lineWidthNo, UNDEF_SHORT);
    OverlayField(m_lineWidth, other.m_lineWidth);
    return *this;
}

bool GeneralFeatureSetting::operator==(const GeneralFeatureSetting& other) const
{
    if (this == &other)
        return true;
    // Widths are compared exactly, without tolerance: 0.13 and 0.1300001 differ. A NaN width makes
    // two objects unequal, though an object still equals itself through the test above.
    return FeatureSettingBase::IsEqual(&other) && m_colorNo == other.m_colorNo && m_color == other.m_color && m_lineTypeNo == other.m_lineTypeNo && m_lineWidthNo == other.m_lineWidthNo && m_lineWidth == other.m_lineWidth;
}

void GeneralFeatureSetting::Copy(const FeatureSettingBase* source)
{
    if (const auto* setting = SameClass<GeneralFeatureSetting>(source))
        *this = *setting;
}

int GeneralFeatureSetting::IsEqual(const FeatureSettingBase* other) const
{
    const auto* setting = SameClass<GeneralFeatureSetting>(other);
    return setting != nullptr && *this == *setting ? 1 : 0;
}

void GeneralFeatureSetting::SettingAndSetting(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<GeneralFeatureSetting>(other))
        *this &= *setting;
}

void GeneralFeatureSetting::SetOnlyDefValue(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<GeneralFeatureSetting>(other))
        *this |= *setting;
}

// Tests the five fields together, which is useful for settings filled by Serialize or by a friend
// rather than by the setters. Null counts as not valid.
int GeneralFeatureSetting::IsValidSetting(const GeneralFeatureSetting* setting)
{
    if (setting == nullptr)
        return 0;
    const GeneralFeatureSetting& s = *setting;
    return IsValidLineFields(s.m_colorNo, s.m_color, s.m_lineTypeNo, s.m_lineWidthNo, s.m_lineWidth);
}

// The order of the fields is the record layout, so both branches must list them alike. One record
// takes 2 + 4 + 2 + 2 + 8 = 18 bytes, and the version does not alter it.
void GeneralFeatureSetting::Serialize(CArchive& ar, DWORD)
{
    if (ar.IsStoring()) {
        ar << m_colorNo << m_color << m_lineTypeNo << m_lineWidthNo << m_lineWidth;
    } else {
        ar >> m_colorNo >> m_color >> m_lineTypeNo >> m_lineWidthNo >> m_lineWidth;
    }
}

int GeneralFeatureSetting::SetColorNo(short colorNo)
{
    return SetField(m_colorNo, colorNo, CanSetColorNo(colorNo));
}

// Takes any value, the undefined colour included, and so always returns 1.
int GeneralFeatureSetting::SetColor(COLORREF color)
{
    m_color = color;
    return 1;
}

int GeneralFeatureSetting::SetLineTypeNo(short lineTypeNo)
{
    return SetField(m_lineTypeNo, lineTypeNo, CanSetLineTypeNo(lineTypeNo));
}

int GeneralFeatureSetting::SetLineWidthNo(short lineWidthNo)
{
    // Unlike the other settings, neither -1 nor the undefined value is taken here.
    return SetField(m_lineWidthNo, lineWidthNo, IsValidShortValue(lineWidthNo, 0, 15, 1, 1));
}

int GeneralFeatureSetting::SetLineWidth(double lineWidth)
{
    return SetField(m_lineWidth, lineWidth, CanSetLineWidth(lineWidth));
}
