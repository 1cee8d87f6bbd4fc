/*
 * Keeps the alternatives as owned raw pointers in an array, beside an index that is either -1 or
 * inside that array. Items enter only as clones and leave only through RemoveAllItems, which the
 * destructor also runs. Because single items cannot be removed, an index once set stays valid
 * until that call.
 */
#include "CommandParameter.h"

#include "ParameterItemBase.h"

IMPLEMENT_DYNAMIC(CommandParameter, CObject)

CommandParameter::CommandParameter()
    : m_current(-1)
{
}

CommandParameter::~CommandParameter()
{
    RemoveAllItems();
}

int CommandParameter::AddItem(const ParameterItemBase* item)
{
    ParameterItemBase* clone = item != nullptr ? item->Clone() : nullptr;
    if (clone == nullptr)
        return -1;
    // The current index is left alone, so even the first item added is not current until one of
    // the setters picks it.
    return static_cast<int>(m_items.Add(clone));
}

int CommandParameter::SetCurrentItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return 0;
    m_current = index;
    return 1;
}

int CommandParameter::SetCurrentItemById(int id)
{
    // Both sides are cut to 16 bits: 65537 is 0x10001 and so matches an item whose id is 1.
    const WORD wanted = static_cast<WORD>(id);
    for (int i = 0; i < GetItemCount(); ++i) {
        if (static_cast<WORD>(GetItem(i)->GetId()) == wanted) {
            m_current = i;
            return 1;
        }
    }
    return 0;
}

ParameterItemBase* CommandParameter::GetCurrentItem() const
{
    if (m_current < 0 || m_current >= GetItemCount())
        return nullptr;
    return GetItem(m_current);
}

int CommandParameter::GetCurrentItemType() const
{
    const ParameterItemBase* item = GetCurrentItem();
    if (item == nullptr)
        AfxThrowInvalidArgException();
    return item->GetType();
}

ParameterItemBase* CommandParameter::GetItem(int index) const
{
    return static_cast<ParameterItemBase*>(m_items.GetAt(index));
}

void CommandParameter::ClearItems()
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->Clear();
}

void CommandParameter::RemoveAllItems()
{
    // The array holds bare pointers and RemoveAll would not delete the objects, so they are
    // deleted first.
    for (CObject* item : m_items)
        delete item;
    m_items.RemoveAll();
    m_current = -1;
}

CommandParameter* CommandParameter::Clone() const
{
    CommandParameter* copy = new CommandParameter;
    for (int i = 0; i < GetItemCount(); ++i)
        copy->m_items.Add(GetItem(i)->Clone());
    copy->m_current = m_current;
    return copy;
}
