/*
 * Holds one real number with an optional default, and serves lengths and angles through two
 * subclasses that differ in type code and display text. The value counts only while the item is
 * not empty: SetValue and ApplyDefault clear the empty flag, and GetValue and GetValueText heed
 * it.
 */
#include "DoubleParameterItem.h"

#include "ParameterValueText.h"
#include "Tolerance.h"

#include <cmath>

IMPLEMENT_DYNCREATE(DoubleParameterItem, ParameterItemBase)
IMPLEMENT_DYNCREATE(LengthParameterItem, DoubleParameterItem)
IMPLEMENT_DYNCREATE(AngleParameterItem, DoubleParameterItem)

DoubleParameterItem::DoubleParameterItem()
    : DoubleParameterItem(ParameterItemTypeDouble)
{
}

DoubleParameterItem::DoubleParameterItem(int type)
    : ParameterItemBase(type), m_value(0.0), m_default(0.0)
{
}

DoubleParameterItem::DoubleParameterItem(const DoubleParameterItem& other)
    : DoubleParameterItem()
{
    // The delegated constructor has already set the type code and zeroed the numbers, so the item
    // is complete before the copy starts.
    CopyFrom(&other);
}

DoubleParameterItem::~DoubleParameterItem() = default;

void DoubleParameterItem::ApplyDefault()
{
    // Without a default, both the value and the empty flag stay as they are.
    if (m_noDefault)
        return;
    m_value = m_default;
    m_empty = 0;
}

int DoubleParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    return TakeValue<DoubleParameterItem>(other, [this](const DoubleParameterItem& source) {
        // Only the value is taken over and this item keeps its own default, whereas CopyFrom
        // replaces both.
        m_value = source.m_value;
    });
}

void DoubleParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const DoubleParameterItem* source = CopySource<DoubleParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_value = source->m_value;
    m_default = source->m_default;
}

int DoubleParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<DoubleParameterItem>(other, [this](const DoubleParameterItem& source) {
        // The comparison is strict, so a difference of exactly the tolerance counts as unequal.
        return std::fabs(m_value - source.m_value) < MIN_NORMAL_DOUBLE;
    });
}

CString DoubleParameterItem::GetValueText() const
{
    CString text;
    if (!IsEmpty())
        FormatNumberText(m_value, text, PARAMETER_VALUE_DIGITS);
    return text;
}

int DoubleParameterItem::GetValue(double& value) const
{
    // On 0 the caller's variable is left untouched.
    if (IsEmpty())
        return 0;
    value = m_value;
    return 1;
}

int DoubleParameterItem::SetValue(double value)
{
    m_value = value;
    m_empty = 0;
    return 1;
}

int DoubleParameterItem::SetDefaultValue(double value)
{
    // Setting a default does not change the current value. After SetDefaultValue(5.0) an empty
    // item stays empty until ApplyDefault makes its value 5.0.
    m_default = value;
    m_noDefault = 0;
    return 1;
}

LengthParameterItem::LengthParameterItem()
    : DoubleParameterItem(ParameterItemTypeLength)
{
}

// Delegating to this class's own default constructor gives the copy the length type code; the base
// copy constructor would start it as a plain double.
LengthParameterItem::LengthParameterItem(const LengthParameterItem& other)
    : LengthParameterItem()
{
    CopyFrom(&other);
}

LengthParameterItem::~LengthParameterItem() = default;

CString LengthParameterItem::GetDisplayValueText() const
{
    return GetValueText();
}

AngleParameterItem::AngleParameterItem()
    : DoubleParameterItem(ParameterItemTypeAngle)
{
}

AngleParameterItem::AngleParameterItem(const AngleParameterItem& other)
    : AngleParameterItem()
{
    CopyFrom(&other);
}

AngleParameterItem::~AngleParameterItem() = default;

CString AngleParameterItem::GetDisplayValueText() const
{
    return GetValueText();
}
