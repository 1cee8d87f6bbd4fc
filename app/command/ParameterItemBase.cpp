/*
 * Holds the identity, texts and flags that every input item carries, and gives neutral answers for
 * the value operations that need a concrete kind. A derived class supplies the value and overrides
 * those operations. Clone ties them together: it creates an item from the type code, then fills it
 * through the virtual CopyFrom, which acts only when both runtime classes match.
 */
#include "ParameterItemBase.h"

#include "CreateParameterItem.h"

IMPLEMENT_DYNCREATE(ParameterItemBase, CObject)

ParameterItemBase::ParameterItemBase()
    : ParameterItemBase(ParameterItemTypeBase)
{
}

// The base-point id of -1 reads back through GetBasePointItemId as the 16-bit 0xFFFF, the mark for
// no base point.
ParameterItemBase::ParameterItemBase(int type)
    : m_id(0), m_type(type), m_editable(1), m_optional(0), m_directEntry(1), m_clearable(1), m_retention(0), m_empty(1), m_noDefault(1), m_basePointItemId(-1)
{
}

ParameterItemBase::ParameterItemBase(const ParameterItemBase& other)
    : ParameterItemBase()
{
    CopyFrom(&other);
}

ParameterItemBase::~ParameterItemBase() = default;

int ParameterItemBase::IsEmpty() const
{
    return m_empty;
}

int ParameterItemBase::Clear()
{
    if (!m_clearable)
        return 0;
    m_empty = 1;
    return 1;
}

void ParameterItemBase::ClearDefault()
{
    m_noDefault = 1;
}

void ParameterItemBase::ApplyDefault()
{
}

int ParameterItemBase::Query1() const
{
    return 0;
}

int ParameterItemBase::Query2() const
{
    return 0;
}

int ParameterItemBase::Query3() const
{
    return 0;
}

int ParameterItemBase::SetValueFrom(const ParameterItemBase*)
{
    return 0;
}

void ParameterItemBase::CopyFrom(const ParameterItemBase* other)
{
    const ParameterItemBase* source = CopySource<ParameterItemBase>(other);
    if (source == nullptr)
        return;
    m_id = source->m_id;
    m_name = source->m_name;
    m_type = source->m_type;
    m_description = source->m_description;
    m_messageText = source->m_messageText;
    m_editable = source->m_editable;
    m_optional = source->m_optional;
    m_directEntry = source->m_directEntry;
    m_clearable = source->m_clearable;
    m_retention = source->m_retention;
    m_empty = source->m_empty;
    m_noDefault = source->m_noDefault;
    m_basePointItemId = source->m_basePointItemId;
}

int ParameterItemBase::IsEqual(const ParameterItemBase*) const
{
    return 0;
}

int ParameterItemBase::MergeValue(const ParameterItemBase* other)
{
    // The virtual IsEqual decides, so the base's own answer of 0 always leads to Clear. An item
    // that is not clearable keeps its value, yet the result is still 1.
    if (!IsEqual(other))
        Clear();
    return 1;
}

ParameterItemBase* ParameterItemBase::Clone() const
{
    ParameterItemBase* item = CreateParameterItem(m_type);
    if (item != nullptr)
        item->CopyFrom(this);
    return item;
}
