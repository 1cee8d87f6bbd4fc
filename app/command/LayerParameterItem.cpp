/*
 * Holds one layer id as a command input. An id arrives through SetLayerId or from another item,
 * and the inherited empty flag, not the id itself, decides whether GetLayerId reports one.
 * CopyFrom takes over the whole state, while SetValueFrom takes the id alone and leaves this
 * item's document and list mode as they are.
 */
#include "LayerParameterItem.h"

IMPLEMENT_DYNCREATE(LayerParameterItem, ParameterItemBase)

LayerParameterItem::LayerParameterItem()
    : ParameterItemBase(ParameterItemTypeLayer), m_document(nullptr), m_layerId(-1), m_listMode(27)
{
}

LayerParameterItem::LayerParameterItem(const LayerParameterItem& other)
    : LayerParameterItem()
{
    CopyFrom(&other);
}

LayerParameterItem::~LayerParameterItem() = default;

int LayerParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    return TakeValue<LayerParameterItem>(other, [this](const LayerParameterItem& source) {
        m_layerId = source.m_layerId;
    });
}

void LayerParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const LayerParameterItem* source = CopySource<LayerParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_layerId = source->m_layerId;
    // Only the pointer is copied, so both items then refer to the same document.
    m_document = source->m_document;
    m_listMode = source->m_listMode;
}

int LayerParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<LayerParameterItem>(other, [this](const LayerParameterItem& source) {
        return m_layerId == source.m_layerId;
    });
}

int LayerParameterItem::GetLayerId(int& layerId) const
{
    if (IsEmpty())
        return 0;
    layerId = m_layerId;
    return 1;
}

int LayerParameterItem::SetLayerId(int layerId)
{
    // The id is not checked against the document.
    m_layerId = layerId;
    m_empty = 0;
    return 1;
}
