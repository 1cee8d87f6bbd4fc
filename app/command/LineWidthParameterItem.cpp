/*
 * Keeps a line-width number together with a width as a command input. SetLineWidth stores the two
 * as a pair and GetLineWidth returns them as a pair, or neither when the item is empty.
 * SetValueFrom takes over the value fields only, while CopyFrom also brings the table and the
 * picker mode.
 */
#include "LineWidthParameterItem.h"

#include <cmath>

IMPLEMENT_DYNCREATE(LineWidthParameterItem, ParameterItemBase)

LineWidthParameterItem::LineWidthParameterItem()
    : ParameterItemBase(ParameterItemTypeLineWidth), m_table(nullptr), m_lineWidthNo(-1), m_secondNo(-1), m_width(0.0), m_pickerMode(1)
{
}

LineWidthParameterItem::LineWidthParameterItem(const LineWidthParameterItem& other)
    : LineWidthParameterItem()
{
    CopyFrom(&other);
}

LineWidthParameterItem::~LineWidthParameterItem() = default;

int LineWidthParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    return TakeValue<LineWidthParameterItem>(other, [this](const LineWidthParameterItem& source) {
        m_lineWidthNo = source.m_lineWidthNo;
        m_secondNo = source.m_secondNo;
        m_width = source.m_width;
    });
}

void LineWidthParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const LineWidthParameterItem* source = CopySource<LineWidthParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_lineWidthNo = source->m_lineWidthNo;
    m_secondNo = source->m_secondNo;
    m_width = source->m_width;
    m_table = source->m_table;
    m_pickerMode = source->m_pickerMode;
}

int LineWidthParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<LineWidthParameterItem>(other, [this](const LineWidthParameterItem& source) {
        if (m_lineWidthNo != source.m_lineWidthNo)
            return false;
        // Equal numbers other than -1, such as 3 and 3, settle the match without a look at the
        // width. The NaN test is reached only when both numbers are -1.
        return m_lineWidthNo != -1 || !std::isnan(source.m_width);
    });
}

int LineWidthParameterItem::GetLineWidth(short& lineWidthNo, double& width) const
{
    if (IsEmpty())
        return 0;
    lineWidthNo = m_lineWidthNo;
    width = m_width;
    return 1;
}

int LineWidthParameterItem::SetLineWidth(short lineWidthNo, double width)
{
    // Number and width are stored as given; neither is looked up in the table, so the caller has
    // to pass a matching pair.
    m_lineWidthNo = lineWidthNo;
    m_width = width;
    m_empty = 0;
    return 1;
}
