/*
 * Gives the settings classes their common ground: a flag with copy, compare, merge and overlay,
 * cloning through the run-time class, and range checks. Undefined is a reserved value of the
 * field's own type. The CanSet checks accept it beside the normal range, merging writes it where
 * two texts differ, and overlaying skips it so that the target keeps what it had.
 */
#include "FeatureSettingBase.h"

#include <cmath>

IMPLEMENT_DYNCREATE(FeatureSettingBase, CObject)

const char* const FeatureSettingBase::UNDEF_TEXT = "\\n";

namespace {

// These are the bit patterns of the largest finite double and float. Comparing bits makes the test
// exact, so even the nearest smaller number counts as a real value.
constexpr unsigned long long UNDEF_DOUBLE_BITS = 0x7FEFFFFFFFFFFFFFULL;
constexpr unsigned int UNDEF_FLOAT_BITS = 0x7F7FFFFFU;

} // namespace

bool FeatureSettingBase::IsUndefDouble(double value)
{
    unsigned long long bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == UNDEF_DOUBLE_BITS;
}

bool FeatureSettingBase::IsUndefFloat(float value)
{
    unsigned int bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == UNDEF_FLOAT_BITS;
}

bool FeatureSettingBase::IsUndefText(const CString& value)
{
    return value.Compare(UNDEF_TEXT) == 0;
}

FeatureSettingBase::FeatureSettingBase()
    : m_forEqualXYScaleFlg(1)
{
}

FeatureSettingBase& FeatureSettingBase::operator=(const FeatureSettingBase& other)
{
    m_forEqualXYScaleFlg = other.m_forEqualXYScaleFlg;
    return *this;
}

FeatureSettingBase::~FeatureSettingBase() = default;

void FeatureSettingBase::Serialize(CArchive&)
{
}

void FeatureSettingBase::Copy(const FeatureSettingBase* source)
{
    if (source != nullptr)
        m_forEqualXYScaleFlg = source->m_forEqualXYScaleFlg;
}

int FeatureSettingBase::IsEqual(const FeatureSettingBase* other) const
{
    return other != nullptr && m_forEqualXYScaleFlg == other->m_forEqualXYScaleFlg ? 1 : 0;
}

void FeatureSettingBase::SettingAndSetting(const FeatureSettingBase* other)
{
    if (other != nullptr)
        MergeField(m_forEqualXYScaleFlg, other->m_forEqualXYScaleFlg, UNDEF_FLAG);
}

void FeatureSettingBase::SetOnlyDefValue(const FeatureSettingBase* other)
{
    if (other != nullptr)
        OverlayField(m_forEqualXYScaleFlg, other->m_forEqualXYScaleFlg, UNDEF_FLAG);
}

FeatureSettingBase* FeatureSettingBase::CopyObject() const
{
    // Creates an object of the actual derived class, which the virtual Copy then fills. The result
    // is null if creation fails; otherwise the caller owns it and must delete it.
    CObject* object = GetRuntimeClass()->CreateObject();
    FeatureSettingBase* copy = static_cast<FeatureSettingBase*>(object);
    if (copy != nullptr)
        copy->Copy(this);
    return copy;
}

int FeatureSettingBase::IsValidDoubleValue(double value, double lower, double upper, int includeLower,
    int includeUpper)
{
    // NaN compares false with both bounds, so without this test it would slip through the checks
    // below and count as valid.
    if (std::isnan(value))
        return 0;
    if (includeLower ? value < lower : value <= lower)
        return 0;
    if (includeUpper ? value > upper : value >= upper)
        return 0;
    return 1;
}

int FeatureSettingBase::IsValidShortValue(short value, double lower, double upper, int includeLower,
    int includeUpper)
{
    return IsValidDoubleValue(static_cast<double>(value), lower, upper, includeLower, includeUpper);
}

int FeatureSettingBase::IsValidLongValue(long value, double lower, double upper, int includeLower,
    int includeUpper)
{
    return IsValidDoubleValue(static_cast<double>(value), lower, upper, includeLower, includeUpper);
}

int FeatureSettingBase::IsValidColorRefValue(COLORREF value)
{
    return (value & 0xFF000000U) == 0 ? 1 : 0;
}

int FeatureSettingBase::CanSetColorNo(short colorNo)
{
    return IsValidShortValue(colorNo, 0, 256, 1, 1) || colorNo == -1 || colorNo == UNDEF_SHORT ? 1 : 0;
}

int FeatureSettingBase::CanSetLineTypeNo(short lineTypeNo)
{
    return IsValidShortValue(lineTypeNo, 0, 32766, 1, 1) || lineTypeNo == UNDEF_SHORT ? 1 : 0;
}

int FeatureSettingBase::CanSetLineWidthNo(short lineWidthNo)
{
    return IsValidShortValue(lineWidthNo, 0, 15, 1, 1) || lineWidthNo == -1 || lineWidthNo == UNDEF_SHORT ? 1 : 0;
}

int FeatureSettingBase::CanSetDouble(double value, double lower, double upper, int includeLower, int includeUpper)
{
    return IsValidDoubleValue(value, lower, upper, includeLower, includeUpper) || IsUndefDouble(value) ? 1 : 0;
}

int FeatureSettingBase::CanSetFloat(float value, double lower, double upper, int includeLower, int includeUpper)
{
    // The range is checked after widening to double, but the marker on the float itself, because
    // the widened float marker does not have the bits of the double one.
    return IsValidDoubleValue(value, lower, upper, includeLower, includeUpper) || IsUndefFloat(value) ? 1 : 0;
}

int FeatureSettingBase::CanSetLineWidth(double lineWidth)
{
    return CanSetDouble(lineWidth, 0, MAX_LENGTH, 0, 0);
}

int FeatureSettingBase::IsValidLineFields(short colorNo, COLORREF color, short lineTypeNo, short lineWidthNo,
    double lineWidth)
{
    // Stricter than the setter checks: colour number -1 passes CanSetColorNo but fails here.
    if (!IsValidShortValue(colorNo, 0, 256, 1, 1) || !IsValidColorRefValue(color))
        return 0;
    if (!IsValidShortValue(lineTypeNo, 0, 32766, 1, 1))
        return 0;
    return IsValidLineWidthPair(lineWidthNo, lineWidth);
}

int FeatureSettingBase::IsValidLineWidthPair(short lineWidthNo, double lineWidth)
{
    // A number from 0 to 15 decides alone, so 3 with width 0 passes. With -1 the width must lie
    // strictly between 0 and MAX_LENGTH, so -1 with width 0 fails.
    if (IsValidShortValue(lineWidthNo, 0, 15, 1, 1))
        return 1;
    return lineWidthNo == -1 && IsValidDoubleValue(lineWidth, 0, MAX_LENGTH, 0, 0) ? 1 : 0;
}

void FeatureSettingBase::MergeField(CString& field, const CString& other)
{
    // Once undefined, a text stays so through later merges, since the marker differs from any real
    // text: "A", "B", "A" ends undefined.
    if (field.Compare(other) != 0)
        field = UNDEF_TEXT;
}

void FeatureSettingBase::OverlayField(double& field, double other)
{
    if (!IsUndefDouble(other))
        field = other;
}

void FeatureSettingBase::OverlayField(float& field, float other)
{
    if (!IsUndefFloat(other))
        field = other;
}

void FeatureSettingBase::OverlayField(CString& field, const CString& other)
{
    if (!IsUndefText(other))
        field = other;
}
