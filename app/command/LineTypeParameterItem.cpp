/*
 * Keeps a line-type number and a second number as a command input. The inherited empty flag, not
 * the initial -1, tells whether GetLineTypeNo has a number to give. SetValueFrom takes over the
 * two numbers only, while CopyFrom also brings the table and the picker mode.
 */
#include "LineTypeParameterItem.h"

IMPLEMENT_DYNCREATE(LineTypeParameterItem, ParameterItemBase)

LineTypeParameterItem::LineTypeParameterItem()
    : ParameterItemBase(ParameterItemTypeLineType), m_table(nullptr), m_lineTypeNo(-1), m_secondNo(-1), m_pickerMode(1)
{
}

LineTypeParameterItem::LineTypeParameterItem(const LineTypeParameterItem& other)
    : LineTypeParameterItem()
{
    CopyFrom(&other);
}

LineTypeParameterItem::~LineTypeParameterItem() = default;

int LineTypeParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    return TakeValue<LineTypeParameterItem>(other, [this](const LineTypeParameterItem& source) {
        m_lineTypeNo = source.m_lineTypeNo;
        m_secondNo = source.m_secondNo;
    });
}

void LineTypeParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const LineTypeParameterItem* source = CopySource<LineTypeParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_lineTypeNo = source->m_lineTypeNo;
    m_secondNo = source->m_secondNo;
    // Only the pointer is copied; both items then refer to one table, which must outlive its use
    // through either.
    m_table = source->m_table;
    m_pickerMode = source->m_pickerMode;
}

int LineTypeParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<LineTypeParameterItem>(other, [this](const LineTypeParameterItem& source) {
        // The second number takes no part: 3 with second number 1 matches 3 with second number 2.
        return m_lineTypeNo == source.m_lineTypeNo;
    });
}

int LineTypeParameterItem::GetLineTypeNo(short& lineTypeNo) const
{
    if (IsEmpty())
        return 0;
    lineTypeNo = m_lineTypeNo;
    return 1;
}

int LineTypeParameterItem::SetLineTypeNo(short lineTypeNo)
{
    // The second number keeps its old value, so a caller changing both must also call SetSecondNo.
    m_lineTypeNo = lineTypeNo;
    m_empty = 0;
    return 1;
}
