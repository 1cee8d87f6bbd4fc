/*
 * Holds one point for a command and decides by m_empty, not by the coordinates, whether it counts
 * as a value. SetPoint and a value taken from another item fill it, and the readers deliver
 * nothing while it is empty. CopyFrom is the wider transfer, as it also brings the base state and
 * the pointer-input flag.
 */
#include "PointParameterItem.h"

#include "ParameterValueText.h"
#include "Tolerance.h"

IMPLEMENT_DYNCREATE(PointParameterItem, ParameterItemBase)

PointParameterItem::PointParameterItem()
    : ParameterItemBase(ParameterItemTypePoint), m_point(0.0, 0.0), m_pointerInput(1)
{
}

PointParameterItem::PointParameterItem(const PointParameterItem& other)
    : PointParameterItem()
{
    // The delegated default constructor has already given the members valid values before CopyFrom
    // overwrites them.
    CopyFrom(&other);
}

PointParameterItem::~PointParameterItem() = default;

int PointParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    return TakeValue<PointParameterItem>(other, [this](const PointParameterItem& source) {
        m_point = source.m_point;
    });
}

void PointParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const PointParameterItem* source = CopySource<PointParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_point = source->m_point;
    m_pointerInput = source->m_pointerInput;
}

int PointParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<PointParameterItem>(other, [this](const PointParameterItem& source) {
        return m_point.Distance(source.m_point) <= POINT_TOLERANCE;
    });
}

int PointParameterItem::GetPoint(gp_Pnt2d& point) const
{
    // The origin set by the constructor must not pass for an entered point, and the caller's point
    // stays untouched here.
    if (IsEmpty())
        return 0;
    point = m_point;
    return 1;
}

int PointParameterItem::SetPoint(const gp_Pnt2d& point)
{
    m_point = point;
    m_empty = 0;
    return 1;
}

CString PointParameterItem::GetValueText() const
{
    CString text;
    if (!IsEmpty())
        FormatPointText(m_point, text, PARAMETER_VALUE_DIGITS);
    return text;
}
