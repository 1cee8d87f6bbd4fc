/*
 * Lets one input accept several kinds of value and remembers which kind it holds. A value from
 * outside passes through SetValueFrom to TakeAlternative, which checks it against the mask, stores
 * it in the matching embedded item and only then records the kind. Reading goes the other way:
 * GetCurrentItem uses the kind to find the embedded item. The mask starts at 0, so SetAllowedInput
 * has to be called before SetValueFrom can fill the item.
 */
#include "MultiParameterItem.h"

IMPLEMENT_DYNCREATE(MultiParameterItem, ParameterItemBase)

namespace {

// The mask bit that allows a kind; 0 for a kind the item cannot hold.
WORD InputBit(int kind)
{
    switch (kind) {
    case ParameterItemTypeDouble:
        return MultiParameterInputNumber;
    case ParameterItemTypeLength:
        return MultiParameterInputLength;
    case ParameterItemTypeAngle:
        return MultiParameterInputAngle;
    case ParameterItemTypePoint:
        return MultiParameterInputPoint;
    case ParameterItemTypeFeature:
        return MultiParameterInputFeature;
    default:
        return 0;
    }
}

} // namespace

MultiParameterItem::MultiParameterItem()
    : ParameterItemBase(ParameterItemTypeMulti), m_allowedInput(0), m_currentKind(0)
{
}

MultiParameterItem::MultiParameterItem(const MultiParameterItem& other)
    : MultiParameterItem()
{
    CopyFrom(&other);
}

MultiParameterItem& MultiParameterItem::operator=(const MultiParameterItem& other)
{
    CopyFrom(&other);
    return *this;
}

MultiParameterItem::~MultiParameterItem() = default;

int MultiParameterItem::Clear()
{
    // The mask stays, so a cleared item accepts the same kinds as before.
    m_currentKind = 0;
    m_point.Clear();
    m_number.Clear();
    m_feature.Clear();
    return ParameterItemBase::Clear();
}

int MultiParameterItem::TakeAlternative(int kind, const ParameterItemBase* value)
{
    const WORD bit = InputBit(kind);
    if (bit == 0 || (m_allowedInput & bit) == 0 || value == nullptr)
        return 0;
    switch (kind) {
    case ParameterItemTypePoint:
        // The class must match exactly; an item of a derived class is refused, before anything is
        // written.
        if (value->GetRuntimeClass() != RUNTIME_CLASS(PointParameterItem))
            return 0;
        m_point.CopyFrom(value);
        break;
    case ParameterItemTypeFeature:
        if (value->GetRuntimeClass() != RUNTIME_CLASS(FeatureParameterItem))
            return 0;
        m_feature.CopyFrom(value);
        break;
    default:
        // Number, length and angle share this one item, so m_currentKind alone tells them apart. A
        // refusal leaves the kind and the empty flag as they were.
        if (!m_number.SetValueFrom(value))
            return 0;
        break;
    }
    // The other alternatives are not cleared. After a point is followed by a length, m_point still
    // holds the old point, so the kind must be consulted before reading one of them.
    m_currentKind = kind;
    m_empty = 0;
    return 1;
}

int MultiParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    if (other == nullptr)
        return 0;
    // Tested ahead of type and mask, so an empty item clears this one even when its kind is not
    // allowed.
    if (other->IsEmpty()) {
        Clear();
        return 1;
    }
    if (other->GetType() != ParameterItemTypeMulti)
        return TakeAlternative(other->GetType(), other);
    const MultiParameterItem* source = ValueSource<MultiParameterItem>(other);
    if (source == nullptr)
        return 0;
    // The source's kind is checked against this item's mask, not the source's own: with mask 0x06
    // (number and length), a multi item holding a point is refused.
    return TakeAlternative(source->m_currentKind, source->GetCurrentItem());
}

void MultiParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const MultiParameterItem* source = CopySource<MultiParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_allowedInput = source->m_allowedInput;
    m_currentKind = source->m_currentKind;
    m_point.CopyFrom(&source->m_point);
    m_number.CopyFrom(&source->m_number);
    m_feature.CopyFrom(&source->m_feature);
}

int MultiParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<MultiParameterItem>(other, [this](const MultiParameterItem& source) {
        // A number 5 and a length 5 differ here, although both sit in the number item.
        if (m_currentKind != source.m_currentKind)
            return false;
        const ParameterItemBase* mine = GetCurrentItem();
        // Two items of kind 0 count as equal. Otherwise equal kinds guarantee that both sides
        // supply the same sort of embedded item.
        return mine == nullptr || mine->IsEqual(source.GetCurrentItem()) != 0;
    });
}

ParameterItemBase* MultiParameterItem::GetCurrentItem()
{
    // Reuses the const overload so that the mapping from kind to item exists once; the cast only
    // gives back the write access the caller already has.
    return const_cast<ParameterItemBase*>(static_cast<const MultiParameterItem*>(this)->GetCurrentItem());
}

const ParameterItemBase* MultiParameterItem::GetCurrentItem() const
{
    switch (m_currentKind) {
    case ParameterItemTypeDouble:
    case ParameterItemTypeLength:
    case ParameterItemTypeAngle:
        return &m_number;
    case ParameterItemTypePoint:
        return &m_point;
    case ParameterItemTypeFeature:
        return &m_feature;
    default:
        return nullptr;
    }
}

CString MultiParameterItem::GetValueText() const
{
    switch (m_currentKind) {
    case ParameterItemTypeDouble:
    case ParameterItemTypeLength:
    case ParameterItemTypeAngle:
        return m_number.GetValueText();
    case ParameterItemTypePoint:
        return m_point.GetValueText();
    default:
        return CString();
    }
}
