/*
 * Keeps a colour number as a parameter value, with a second number, a table and a picker mode
 * beside it; CopyFrom takes over all four, while SetValueFrom takes only the two numbers and
 * leaves the item's own table and picker mode.
 */
#include "ColorParameterItem.h"

IMPLEMENT_DYNCREATE(ColorParameterItem, ParameterItemBase)

ColorParameterItem::ColorParameterItem()
    : ParameterItemBase(ParameterItemTypeColor), m_table(nullptr), m_colorNo(-1), m_secondNo(-1), m_pickerMode(1)
{
}

ColorParameterItem::ColorParameterItem(const ColorParameterItem& other)
    : ColorParameterItem()
{
    CopyFrom(&other);
}

ColorParameterItem::~ColorParameterItem() = default;

int ColorParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    return TakeValue<ColorParameterItem>(other, [this](const ColorParameterItem& source) {
        m_colorNo = source.m_colorNo;
        m_secondNo = source.m_secondNo;
    });
}

void ColorParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const ColorParameterItem* source = CopySource<ColorParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_colorNo = source->m_colorNo;
    m_secondNo = source->m_secondNo;
    m_table = source->m_table;
    m_pickerMode = source->m_pickerMode;
}

int ColorParameterItem::IsEqual(const ParameterItemBase* other) const
{
    // Only the first number is compared: two items that both hold 3 pass this test even if
    // m_secondNo differs.
    return CompareValue<ColorParameterItem>(other, [this](const ColorParameterItem& source) {
        return m_colorNo == source.m_colorNo;
    });
}

int ColorParameterItem::GetColorNo(short& colorNo) const
{
    // An empty item leaves the caller's colorNo untouched, so the result must be checked first.
    if (IsEmpty())
        return 0;
    colorNo = m_colorNo;
    return 1;
}

int ColorParameterItem::SetColorNo(short colorNo)
{
    m_colorNo = colorNo;
    m_empty = 0;
    return 1;
}
