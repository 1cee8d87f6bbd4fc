/*
 * Holds the attributes of a hatch as a setting that can be copied, compared, merged, overlaid,
 * stored and checked. The overrides that take a base pointer narrow it with SameClass and hand
 * over to the matching operator; the operator calls the base class for the base's part and then
 * treats its own fields one by one. A new field therefore has to be added to the constructor, to
 * the four operators and to both halves of Serialize.
 */
#include "HatchSetting.h"

IMPLEMENT_DYNCREATE(HatchSetting, FeatureSettingBase)

namespace {

// Record fields by the file version that brought them.
constexpr DWORD VERSION_HATCH_PATTERN_TYPE = 0x10001;
constexpr DWORD VERSION_HATCH_REGION = 0x10002;
// The highest of the three versions, although Serialize reads the id ahead of the region fields:
// the reading order follows the layout of the record, not the age of the fields.
constexpr DWORD VERSION_HATCH_PATTERN_ID = 0x10050;

// The hatch colour numbers take any number up to 256, negative ones included.
bool CanSetHatchColorNo(short colorNo)
{
    // UNDEF_SHORT is tested on its own, so it is accepted whether or not it lies below the limit.
    return colorNo <= 256 || colorNo == FeatureSettingBase::UNDEF_SHORT;
}

} // namespace

// These values also remain for fields that an old record lacks. A record of version 0x10001 loaded
// into a new setting has neither a pattern id nor region fields, so the id stays -1 and the region
// line width 0.13.
HatchSetting::HatchSetting()
    : m_hatchType(HatchFeatureTypePattern), m_solidColorNo(8), m_solidColor(0xFFFFFF), m_patternType(HatchPatternHorizontal), m_patternColorNo(1), m_patternColor(0), m_transparency(0.0f), m_patternID(-1), m_regionDisplayMode(0), m_regionColorNo(0), m_regionColor(0), m_regionLineTypeNo(0), m_regionLineWidthNo(0), m_regionLineWidth(0.13)
{
}

HatchSetting::~HatchSetting() = default;

HatchSetting& HatchSetting::operator=(const HatchSetting& other)
{
    if (this == &other)
        return *this;
    // A hand-written assignment operator does not assign the base part by itself, hence the
    // explicit call.
    FeatureSettingBase::operator=(other);
    m_hatchType = other.m_hatchType;
    m_solidColorNo = other.m_solidColorNo;
    m_solidColor = other.m_solidColor;
    m_patternType = other.m_patternType;
    m_patternColorNo = other.m_patternColorNo;
    m_patternColor = other.m_patternColor;
    m_transparency = other.m_transparency;
    m_patternID = other.m_patternID;
    m_regionDisplayMode = other.m_regionDisplayMode;
    m_regionColorNo = other.m_regionColorNo;
    m_regionColor = other.m_regionColor;
    m_regionLineTypeNo = other.m_regionLineTypeNo;
    m_regionLineWidthNo = other.m_regionLineWidthNo;
    m_regionLineWidth = other.m_regionLineWidth;
    return *this;
}

HatchSetting& HatchSetting::operator&=(const HatchSetting& other)
{
    if (this == &other)
        return *this;
    // The qualified name calls the base version directly. A virtual call would land in the
    // override of this class, which calls this operator again, without end.
    FeatureSettingBase::SettingAndSetting(&other);
    // Each call passes the undefined value that belongs to the type of its field; the enum fields
    // need the cast because the constant is not of their type.
    MergeField(m_hatchType, other.m_hatchType, static_cast<HatchFeatureType>(UNDEF_ENUM));
    MergeField(m_solidColorNo, other.m_solidColorNo, UNDEF_SHORT);
    MergeField(m_solidColor, other.m_solidColor, UNDEF_COLORREF);
    MergeField(m_patternType, other.m_patternType, static_cast<HatchPatternType>(UNDEF_ENUM));
    MergeField(m_patternColorNo, other.m_patternColorNo, UNDEF_SHORT);
    MergeField(m_patternColor, other.m_patternColor, UNDEF_COLORREF);
    MergeField(m_transparency, other.m_transparency, UNDEF_FLOAT);
    MergeField(m_patternID, other.m_patternID, UNDEF_PATTERN_ID);
    MergeField(m_regionDisplayMode, other.m_regionDisplayMode, UNDEF_FLAG);
    MergeField(m_regionColorNo, other.m_regionColorNo, UNDEF_SHORT);
    MergeField(m_regionColor, other.m_regionColor, UNDEF_COLORREF);
    MergeField(m_regionLineTypeNo, other.m_regionLineTypeNo, UNDEF_SHORT);
    MergeField(m_regionLineWidthNo, other.m_regionLineWidthNo, UNDEF_SHORT);
    MergeField(m_regionLineWidth, other.m_regionLineWidth, UNDEF_DOUBLE);
    return *this;
}

HatchSetting& HatchSetting::operator|=(const HatchSetting& other)
{
    if (this == &other)
        return *this;
    // Qualified for the same reason as in operator&=: the virtual SetOnlyDefValue leads back to
    // this operator.
    FeatureSettingBase::SetOnlyDefValue(&other);
    OverlayField(m_hatchType, other.m_hatchType, static_cast<HatchFeatureType>(UNDEF_ENUM));
    OverlayField(m_solidColorNo, other.m_solidColorNo, UNDEF_SHORT);
    OverlayField(m_solidColor, other.m_solidColor, UNDEF_COLORREF);
    OverlayField(m_patternType, other.m_patternType, static_cast<HatchPatternType>(UNDEF_ENUM));
    OverlayField(m_patternColorNo, other.m_patternColorNo, UNDEF_SHORT);
    OverlayField(m_patternColor, other.m_patternColor, UNDEF_COLORREF);
    OverlayField(m_transparency, other.m_transparency);
    OverlayField(m_patternID, other.m_patternID, UNDEF_PATTERN_ID);
    OverlayField(m_regionDisplayMode, other.m_regionDisplayMode, UNDEF_FLAG);
    OverlayField(m_regionColorNo, other.m_regionColorNo, UNDEF_SHORT);
    OverlayField(m_regionColor, other.m_regionColor, UNDEF_COLORREF);
    OverlayField(m_regionLineTypeNo, other.m_regionLineTypeNo, UNDEF_SHORT);
    OverlayField(m_regionLineWidthNo, other.m_regionLineWidthNo, UNDEF_SHORT);
    OverlayField(m_regionLineWidth, other.m_regionLineWidth);
    return *this;
}

bool HatchSetting::operator==(const HatchSetting& other) const
{
    if (this == &other)
        return true;
    // The base call is qualified again, since the virtual IsEqual uses this operator. Transparency
    // and line width are compared exactly, so values that differ in the last bit count as
    // different.
    return FeatureSettingBase::IsEqual(&other) && m_hatchType == other.m_hatchType && m_solidColorNo == other.m_solidColorNo && m_solidColor == other.m_solidColor && m_patternType == other.m_patternType && m_patternColorNo == other.m_patternColorNo && m_patternColor == other.m_patternColor && m_transparency == other.m_transparency && m_patternID == other.m_patternID && m_regionDisplayMode == other.m_regionDisplayMode && m_regionColorNo == other.m_regionColorNo && m_regionColor == other.m_regionColor && m_regionLineTypeNo == other.m_regionLineTypeNo && m_regionLineWidthNo == other.m_regionLineWidthNo && m_regionLineWidth == other.m_regionLineWidth;
}

void HatchSetting::Copy(const FeatureSettingBase* source)
{
    // When SameClass gives null, this setting stays as it is; the merge and the overlay behave the
    // same way.
    if (const auto* setting = SameClass<HatchSetting>(source))
        *this = *setting;
}

int HatchSetting::IsEqual(const FeatureSettingBase* other) const
{
    const auto* setting = SameClass<HatchSetting>(other);
    // A null from SameClass is tested first, so it gives 0 and is not dereferenced.
    return setting != nullptr && *this == *setting ? 1 : 0;
}

void HatchSetting::SettingAndSetting(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<HatchSetting>(other))
        *this &= *setting;
}

void HatchSetting::SetOnlyDefValue(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<HatchSetting>(other))
        *this |= *setting;
}

void HatchSetting::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        // Storing writes the full record whatever version is passed; only loading looks at it. The
        // enums and the pattern id are written as int, which is why the loading half reads them
        // into int variables.
        ar << static_cast<int>(m_hatchType) << static_cast<int>(m_patternType) << m_solidColorNo << m_solidColor
           << m_patternColorNo << m_patternColor << m_transparency << static_cast<int>(m_patternID)
           << m_regionDisplayMode << m_regionColorNo << m_regionColor << m_regionLineTypeNo << m_regionLineWidthNo
           << m_regionLineWidth;
        return;
    }
    int hatchType = 0;
    ar >> hatchType;
    m_hatchType = static_cast<HatchFeatureType>(hatchType);
    // An older record goes straight on to the solid colour number here. Reading a pattern type
    // from it anyway would shift each field that follows.
    if (version >= VERSION_HATCH_PATTERN_TYPE) {
        int patternType = 0;
        ar >> patternType;
        m_patternType = static_cast<HatchPatternType>(patternType);
    }
    ar >> m_solidColorNo >> m_solidColor >> m_patternColorNo >> m_patternColor >> m_transparency;
    // This test and the next are independent: a record of version 0x10020 has the region fields
    // but no pattern id.
    if (version >= VERSION_HATCH_PATTERN_ID) {
        int patternID = 0;
        ar >> patternID;
        m_patternID = patternID;
    }
    if (version >= VERSION_HATCH_REGION) {
        ar >> m_regionDisplayMode >> m_regionColorNo >> m_regionColor >> m_regionLineTypeNo >> m_regionLineWidthNo >> m_regionLineWidth;
    }
}

// Gives 0 for null and at the first field that fails. The pattern id and the region display mode
// take no part in the result, and the other region fields are judged together by
// IsValidLineFields.
int HatchSetting::IsValidSetting(const HatchSetting* setting)
{
    if (setting == nullptr)
        return 0;
    if (!IsValidLongValue(setting->m_hatchType, 0, 2, 1, 1))
        return 0;
    if (!IsValidShortValue(setting->m_solidColorNo, 0, 256, 1, 1))
        return 0;
    if (!IsValidColorRefValue(setting->m_solidColor))
        return 0;
    // There is no exception for UNDEF_ENUM here, unlike in SetPatternType: only 0 to 52 pass.
    if (!IsHatchPatternType(setting->m_patternType))
        return 0;
    if (!IsValidShortValue(setting->m_patternColorNo, 0, 256, 1, 1))
        return 0;
    if (!IsValidColorRefValue(setting->m_patternColor))
        return 0;
    if (!IsValidDoubleValue(setting->m_transparency, 0, 1, 1, 1))
        return 0;
    return IsValidLineFields(setting->m_regionColorNo, setting->m_regionColor, setting->m_regionLineTypeNo,
        setting->m_regionLineWidthNo, setting->m_regionLineWidth);
}

int HatchSetting::GetPatternSize()
{
    return HATCH_PATTERN_TYPE_COUNT;
}

CString HatchSetting::GetPatternName(HatchPatternType type)
{
    // Pattern types come from files unchecked.
    if (!IsHatchPatternType(type))
        return CString();
    return CString(HATCH_PATTERN_TYPE_NAMES[type]);
}

int HatchSetting::SetHatchType(HatchFeatureType type)
{
    // UNDEF_ENUM is let through beside the range from solid to user-defined, so a setting can hold
    // an undefined type. A refused type leaves the old one in place.
    if ((type < HatchFeatureTypeSolid || type > HatchFeatureTypeUserDefined) && type != UNDEF_ENUM)
        return 0;
    m_hatchType = type;
    return 1;
}

int HatchSetting::SetSolidColorNo(short colorNo)
{
    return SetField(m_solidColorNo, colorNo, CanSetHatchColorNo(colorNo));
}

int HatchSetting::SetSolidColor(COLORREF color)
{
    m_solidColor = color;
    return 1;
}

int HatchSetting::SetPatternType(HatchPatternType type)
{
    // Same rule as for the hatch type: a built-in style or the undefined value, and 0 without a
    // change for anything else.
    if (!IsHatchPatternType(type) && type != UNDEF_ENUM)
        return 0;
    m_patternType = type;
    return 1;
}

int HatchSetting::SetPatternColorNo(short colorNo)
{
    return SetField(m_patternColorNo, colorNo, CanSetHatchColorNo(colorNo));
}

int HatchSetting::SetPatternColor(COLORREF color)
{
    m_patternColor = color;
    return 1;
}

int HatchSetting::SetTransparency(float transparency)
{
    return SetField(m_transparency, transparency, CanSetFloat(transparency, 0, 1, 1, 1));
}

int HatchSetting::SetPatternID(LONG id)
{
    // Neither a range nor a table is consulted: -1 and UNDEF_PATTERN_ID are stored like other ids.
    m_patternID = id;
    return 1;
}

int HatchSetting::SetRegionDisplayMode(int mode)
{
    // Reduced to 0 or 1 before storing because the field is a single byte: a mode of 256 converted
    // straight to BYTE would become 0.
    m_regionDisplayMode = mode != 0 ? 1 : 0;
    return 1;
}

int HatchSetting::SetRegionColorNo(short colorNo)
{
    return SetField(m_regionColorNo, colorNo, CanSetHatchColorNo(colorNo));
}

int HatchSetting::SetRegionColor(COLORREF color)
{
    m_regionColor = color;
    return 1;
}

int HatchSetting::SetRegionLineTypeNo(short lineTypeNo)
{
    return SetField(m_regionLineTypeNo, lineTypeNo, CanSetLineTypeNo(lineTypeNo));
}

int HatchSetting::SetRegionLineWidthNo(short lineWidthNo)
{
    return SetField(m_regionLineWidthNo, lineWidthNo, CanSetLineWidthNo(lineWidthNo));
}

int HatchSetting::SetRegionLineWidth(double lineWidth)
{
    return SetField(m_regionLineWidth, lineWidth, CanSetLineWidth(lineWidth));
}
