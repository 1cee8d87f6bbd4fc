/*
 * Keeps the size, original size, scales and background of an embedded OLE object as one setting
 * that can be copied, compared, merged and overlaid. Callers that hold only a FeatureSettingBase
 * pointer use the virtual methods, which find the class with SameClass and then hand over to the
 * operators. The setters check one value at a time and return 1 or 0, while IsValidSetting judges
 * a filled object. A new field has to be added to the constructor and to all four operators, or it
 * silently drops out of one of them.
 */
#include "OleObjectSetting.h"

#include <cmath>

IMPLEMENT_DYNCREATE(OleObjectSetting, FeatureSettingBase)

OleObjectSetting::OleObjectSetting()
    : m_width(0.0), m_height(0.0), m_originalWidth(0.0), m_originalHeight(0.0), m_scaleX(1.0f), m_scaleY(1.0f), m_backgroundMode(0), m_backColorNo(0), m_backColor(0)
{
}

OleObjectSetting::~OleObjectSetting() = default;

OleObjectSetting& OleObjectSetting::operator=(const OleObjectSetting& other)
{
    if (this == &other)
        return *this;
    FeatureSettingBase::operator=(other);
    m_width = other.m_width;
    m_height = other.m_height;
    m_originalWidth = other.m_originalWidth;
    m_originalHeight = other.m_originalHeight;
    m_scaleX = other.m_scaleX;
    m_scaleY = other.m_scaleY;
    m_backgroundMode = other.m_backgroundMode;
    m_backColorNo = other.m_backColorNo;
    m_backColor = other.m_backColor;
    return *this;
}

// Merges in place, field by field. Each call names the undefined value of the field's own type, so
// changing the type of a field means changing the third argument too. An object merged with itself
// stays as it is.
OleObjectSetting& OleObjectSetting::operator&=(const OleObjectSetting& other)
{
    if (this == &other)
        return *this;
    MergeField(m_width, other.m_width, UNDEF_DOUBLE);
    MergeField(m_height, other.m_height, UNDEF_DOUBLE);
    MergeField(m_originalWidth, other.m_originalWidth, UNDEF_DOUBLE);
    MergeField(m_originalHeight, other.m_originalHeight, UNDEF_DOUBLE);
    MergeField(m_scaleX, other.m_scaleX, UNDEF_FLOAT);
    MergeField(m_scaleY, other.m_scaleY, UNDEF_FLOAT);
    MergeField(m_backgroundMode, other.m_backgroundMode, UNDEF_FLAG);
    MergeField(m_backColorNo, other.m_backColorNo, UNDEF_SHORT);
    MergeField(m_backColor, other.m_backColor, UNDEF_COLORREF);
    return *this;
}

// The double and float fields go to OverlayField without an undefined value; the BYTE, short and
// COLORREF fields have to name theirs.
OleObjectSetting& OleObjectSetting::operator|=(const OleObjectSetting& other)
{
    if (this == &other)
        return *this;
    OverlayField(m_width, other.m_width);
    OverlayField(m_height, other.m_height);
    OverlayField(m_originalWidth, other.m_originalWidth);
    OverlayField(m_originalHeight, other.m_originalHeight);
    OverlayField(m_scaleX, other.m_scaleX);
    OverlayField(m_scaleY, other.m_scaleY);
    OverlayField(m_backgroundMode, other.m_backgroundMode, UNDEF_FLAG);
    OverlayField(m_backColorNo, other.m_backColorNo, UNDEF_SHORT);
    OverlayField(m_backColor, other.m_backColor, UNDEF_COLORREF);
    return *this;
}

// Compares exactly, with no tolerance: widths of 10.0 and 10.001 make two settings different. An
// object equals itself without its fields being read, even if one of them holds NaN.
bool OleObjectSetting::operator==(const OleObjectSetting& other) const
{
    if (this == &other)
        return true;
    return m_width == other.m_width && m_height == other.m_height && m_originalWidth == other.m_originalWidth && m_originalHeight == other.m_originalHeight && m_scaleX == other.m_scaleX && m_scaleY == other.m_scaleY && m_backgroundMode == other.m_backgroundMode && m_backColorNo == other.m_backColorNo && m_backColor == other.m_backColor;
}

// When SameClass gives null this object stays as it was, and the caller is not told.
void OleObjectSetting::Copy(const FeatureSettingBase* source)
{
    if (const auto* setting = SameClass<OleObjectSetting>(source))
        *this = *setting;
}

int OleObjectSetting::IsEqual(const FeatureSettingBase* other) const
{
    const auto* setting = SameClass<OleObjectSetting>(other);
    // && binds tighter than ?:, so a null setting gives 0 before it could be dereferenced.
    return setting != nullptr && *this == *setting ? 1 : 0;
}

void OleObjectSetting::SettingAndSetting(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<OleObjectSetting>(other))
        *this &= *setting;
}

void OleObjectSetting::SetOnlyDefValue(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<OleObjectSetting>(other))
        *this |= *setting;
}

// Stops at the first field that fails. 0 lies outside the range of width, height and scales, so a
// newly constructed object with its width and height of 0.0 is not valid until both are set; its
// scales of 1.0 already pass.
int OleObjectSetting::IsValidSetting(const OleObjectSetting* setting)
{
    if (setting == nullptr)
        return 0;
    if (!IsValidDoubleValue(setting->m_width, 0, MAX_LENGTH, 0, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_height, 0, MAX_LENGTH, 0, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_scaleX, 0, MAX_LENGTH, 0, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_scaleY, 0, MAX_LENGTH, 0, 0))
        return 0;
    // The field is an unsigned BYTE, so only the upper end needs a test.
    if (setting->m_backgroundMode > 1)
        return 0;
    if (!IsValidShortValue(setting->m_backColorNo, 0, 256, 1, 1))
        return 0;
    return IsValidColorRefValue(setting->m_backColor);
}

// The range check is worked out first and its result goes to SetField with the field and the new
// value. The other size setters follow the same pattern.
int OleObjectSetting::SetWidth(double width)
{
    return SetField(m_width, width, CanSetDouble(width, 0, MAX_LENGTH, 0, 0));
}

int OleObjectSetting::SetHeight(double height)
{
    return SetField(m_height, height, CanSetDouble(height, 0, MAX_LENGTH, 0, 0));
}

int OleObjectSetting::SetOriginalWidth(double width)
{
    return SetField(m_originalWidth, width, CanSetDouble(width, 0, MAX_LENGTH, 0, 0));
}

int OleObjectSetting::SetOriginalHeight(double height)
{
    return SetField(m_originalHeight, height, CanSetDouble(height, 0, MAX_LENGTH, 0, 0));
}

int OleObjectSetting::SetScaleX(float scale)
{
    // Any positive scale; the undefined value is positive too.
    return SetField(m_scaleX, scale, IsValidDoubleValue(scale, 0, HUGE_VAL, 0, 1));
}

// Bounded by HUGE_VAL, not by the MAX_LENGTH that IsValidSetting applies to scales; 0 and negative
// scales are refused.
int OleObjectSetting::SetScaleY(float scale)
{
    return SetField(m_scaleY, scale, IsValidDoubleValue(scale, 0, HUGE_VAL, 0, 1));
}

int OleObjectSetting::SetBackgroundMode(int mode)
{
    // 2 and -1 both become 1, so only 0 and 1 get in this way, the two values IsValidSetting
    // accepts.
    m_backgroundMode = mode != 0 ? 1 : 0;
    return 1;
}

// 256 is stored, 257 returns 0 and keeps the old number. UNDEF_SHORT is let through whatever its
// value, so a caller can mark the number as undefined.
int OleObjectSetting::SetBackColorNo(short colorNo)
{
    // Any number up to 256, negative ones included.
    if (colorNo > 256 && colorNo != UNDEF_SHORT)
        return 0;
    m_backColorNo = colorNo;
    return 1;
}

// Takes every COLORREF; the colour is examined only in IsValidSetting.
int OleObjectSetting::SetBackColor(COLORREF color)
{
    m_backColor = color;
    return 1;
}
