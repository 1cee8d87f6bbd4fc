/*
 * Holds a 32-bit integer and a separate default. SetDefaultValue just prepares the default;
 * ApplyDefault later makes it the value and fills the item, unless m_noDefault is set. Reading
 * goes through GetValue, which refuses while the item is empty, so a stored 0 can be told from no
 * input.
 */
#include "IntegerParameterItem.h"

IMPLEMENT_DYNCREATE(IntegerParameterItem, ParameterItemBase)

IntegerParameterItem::IntegerParameterItem()
    : ParameterItemBase(ParameterItemTypeInteger), m_value(0), m_default(0)
{
}

IntegerParameterItem::IntegerParameterItem(const IntegerParameterItem& other)
    : IntegerParameterItem()
{
    CopyFrom(&other);
}

IntegerParameterItem::~IntegerParameterItem() = default;

void IntegerParameterItem::ApplyDefault()
{
    if (m_noDefault)
        return;
    m_value = m_default;
    m_empty = 0;
}

int IntegerParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    return TakeValue<IntegerParameterItem>(other, [this](const IntegerParameterItem& source) {
        m_value = source.m_value;
    });
}

void IntegerParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const IntegerParameterItem* source = CopySource<IntegerParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_value = source->m_value;
    m_default = source->m_default;
}

int IntegerParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<IntegerParameterItem>(other, [this](const IntegerParameterItem& source) {
        // Defaults are not compared: two filled items holding 5 are equal even with different
        // defaults.
        return m_value == source.m_value;
    });
}

CString IntegerParameterItem::GetValueText() const
{
    CString text;
    if (!IsEmpty())
        text.Format("%d", m_value);
    return text;
}

int IntegerParameterItem::GetValue(int& value) const
{
    if (IsEmpty())
        return 0;
    value = m_value;
    return 1;
}

int IntegerParameterItem::SetValue(int value)
{
    m_value = value;
    m_empty = 0;
    return 1;
}

int IntegerParameterItem::SetDefaultValue(int value)
{
    m_default = value;
    // While m_noDefault is set ApplyDefault returns early, so it must be dropped for the new
    // default to count.
    m_noDefault = 0;
    return 1;
}
