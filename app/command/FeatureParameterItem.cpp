/*
 * Holds one picked feature as a record id and a pick point, to be read while the item is filled.
 * The setters store and mark it filled, and the getters refuse while it is empty, leaving the
 * caller's variable untouched. The filter and the two selection flags are settings: CopyFrom takes
 * them along, while SetValueFrom moves just the picked value.
 */
#include "FeatureParameterItem.h"

#include "SelectionFilter.h"

IMPLEMENT_DYNCREATE(FeatureParameterItem, ParameterItemBase)

FeatureParameterItem::FeatureParameterItem()
    : ParameterItemBase(ParameterItemTypeFeature), m_featureId(-1), m_pickPoint(0.0, 0.0), m_featureFilter(0xFFFFFFFFu), m_takesSelection(0), m_editableOnly(0)
{
}

FeatureParameterItem::FeatureParameterItem(const FeatureParameterItem& other)
    : FeatureParameterItem()
{
    CopyFrom(&other);
}

FeatureParameterItem::~FeatureParameterItem() = default;

int FeatureParameterItem::Clear()
{
    // The pick point keeps its old value; GetPickPoint hides it once the item is empty.
    m_featureId = -1;
    if (m_clearable)
        m_empty = 1;
    return 1;
}

int FeatureParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    return TakeValue<FeatureParameterItem>(other, [this](const FeatureParameterItem& source) {
        m_featureId = source.m_featureId;
        m_pickPoint = source.m_pickPoint;
    });
}

void FeatureParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const FeatureParameterItem* source = CopySource<FeatureParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_featureId = source->m_featureId;
    m_pickPoint = source->m_pickPoint;
    m_featureFilter = source->m_featureFilter;
    m_takesSelection = source->m_takesSelection;
    m_editableOnly = source->m_editableOnly;
}

int FeatureParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<FeatureParameterItem>(other, [this](const FeatureParameterItem& source) {
        // The pick point is left out, so one feature picked at two places compares equal.
        return m_featureId == source.m_featureId;
    });
}

int FeatureParameterItem::SetFeature(int id, const gp_Pnt2d& pickPoint)
{
    m_featureId = id;
    m_pickPoint = pickPoint;
    m_empty = 0;
    return 1;
}

int FeatureParameterItem::SetFeatureID(int id)
{
    // An earlier pick point stays, or 0, 0 if none was set.
    m_featureId = id;
    m_empty = 0;
    return 1;
}

int FeatureParameterItem::GetFeatureID(int& id) const
{
    if (IsEmpty())
        return 0;
    id = m_featureId;
    return 1;
}

int FeatureParameterItem::GetPickPoint(gp_Pnt2d& point) const
{
    if (IsEmpty())
        return 0;
    point = m_pickPoint;
    return 1;
}

int FeatureParameterItem::IsAcceptableFeatureType(int type) const
{
    return SelectionFeatureFilter::FilterFeature(static_cast<FeatureType>(type), m_featureFilter);
}

int FeatureParameterItem::IsSameFeature(int id) const
{
    // The empty test matters for id -1, which a cleared item holds and would otherwise match.
    return !IsEmpty() && m_featureId == id ? 1 : 0;
}
