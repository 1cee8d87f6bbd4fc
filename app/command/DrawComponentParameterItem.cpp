/*
 * Holds one definition id together with a pointer to the table the id belongs to, and passes both
 * between items. The inherited m_empty decides whether the id counts: an id of -1 only sets that
 * flag and leaves the old id in place, so GetDefineId tests for empty before it hands the id out.
 * SetValueFrom carries the table over even when no id comes with it, while CopyFrom also takes the
 * base class state. The item only points at the table, which has to live as long as it is used
 * through the item.
 */
#include "DrawComponentParameterItem.h"

IMPLEMENT_DYNCREATE(DrawComponentParameterItem, ParameterItemBase)

DrawComponentParameterItem::DrawComponentParameterItem()
    : ParameterItemBase(ParameterItemTypeDrawComponent), m_defineId(-1), m_defineTable(nullptr)
{
}

DrawComponentParameterItem::DrawComponentParameterItem(const DrawComponentParameterItem& other)
    : DrawComponentParameterItem()
{
    CopyFrom(&other);
}

DrawComponentParameterItem::~DrawComponentParameterItem() = default;

int DrawComponentParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    const DrawComponentParameterItem* source = ValueSource<DrawComponentParameterItem>(other);
    if (source == nullptr)
        return 0;
    // The table comes along even when the value empties the item: the value names the
    // definitions of a source document, with or without a definition chosen.
    m_defineTable = source->m_defineTable;
    if (source->IsEmpty()) {
        Clear();
        return 1;
    }
    if (source->m_defineId == -1) {
        m_empty = 1;
        return 1;
    }
    m_defineId = source->m_defineId;
    m_empty = 0;
    return 1;
}

void DrawComponentParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const DrawComponentParameterItem* source = CopySource<DrawComponentParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_defineId = source->m_defineId;
    m_defineTable = source->m_defineTable;
}

int DrawComponentParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<DrawComponentParameterItem>(other, [this](const DrawComponentParameterItem& source) {
        // An id is compared together with its table, so id 5 of one table differs from id 5 of
        // another.
        return m_defineId == source.m_defineId && m_defineTable == source.m_defineTable;
    });
}

int DrawComponentParameterItem::SetDefineId(int defineId)
{
    if (defineId == -1) {
        m_empty = 1;
        return 1;
    }
    m_defineId = defineId;
    m_empty = 0;
    return 1;
}

int DrawComponentParameterItem::GetDefineId(int& defineId) const
{
    if (IsEmpty())
        return 0;
    defineId = m_defineId;
    return 1;
}
