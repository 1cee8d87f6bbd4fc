/*
 * Stores a choice as an index into a list of option texts. Both ways of replacing the options drop
 * the selection, because an old index could point at another text, so the options have to be set
 * before the selection. The default index survives such a change and takes effect only when
 * ApplyDefault is called.
 */
#include "ListParameterItem.h"

IMPLEMENT_DYNCREATE(ListParameterItem, ParameterItemBase)

ListParameterItem::ListParameterItem()
    : ParameterItemBase(ParameterItemTypeList), m_selection(-1), m_defaultSelection(-1)
{
}

ListParameterItem::ListParameterItem(const ListParameterItem& other)
    : ListParameterItem()
{
    CopyFrom(&other);
}

ListParameterItem::~ListParameterItem() = default;

void ListParameterItem::ApplyDefault()
{
    // Without a default the item keeps its present state, an earlier selection included.
    // SetDefaultSelection clears this flag.
    if (m_noDefault)
        return;
    m_selection = m_defaultSelection;
    m_empty = 0;
}

int ListParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    const ListParameterItem* source = ValueSource<ListParameterItem>(other);
    if (source == nullptr)
        return 0;
    // An empty source is a valid value: it empties this item instead of being refused.
    if (source->IsEmpty())
        return Clear();
    m_selection = source->m_selection;
    m_empty = 0;
    return 1;
}

void ListParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const ListParameterItem* source = CopySource<ListParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_selection = source->m_selection;
    m_defaultSelection = source->m_defaultSelection;
    m_options.Copy(source->m_options);
}

int ListParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<ListParameterItem>(other, [this](const ListParameterItem& source) {
        return m_selection == source.m_selection;
    });
}

int ListParameterItem::SetOptionsText(const CString& text)
{
    m_options.RemoveAll();
    // Find never matches a trail byte, so a "|" inside a double-byte character splits nothing.
    int start = 0;
    for (;;) {
        const int bar = text.Find('|', start);
        // The rest after the last bar is added even when empty: "A||B|" gives the four options
        // "A", "", "B" and "", and an empty text gives one empty option.
        if (bar < 0) {
            m_options.Add(text.Mid(start));
            break;
        }
        m_options.Add(text.Mid(start, bar - start));
        start = bar + 1;
    }
    m_selection = -1;
    m_empty = 1;
    return 1;
}

void ListParameterItem::SetOptions(const CStringArray& options)
{
    // Skips copying the array onto itself; the selection is dropped in that case too.
    if (&options != &m_options)
        m_options.Copy(options);
    m_selection = -1;
    m_empty = 1;
}

CString ListParameterItem::GetOptionText(int index) const
{
    // Needed because SetSelection accepts any index, and an item without a choice holds -1.
    if (index < 0 || index >= GetOptionCount())
        return CString();
    return m_options.GetAt(index);
}

int ListParameterItem::SetSelection(int index)
{
    m_selection = index;
    m_empty = 0;
    return 1;
}

int ListParameterItem::GetSelection(int& index) const
{
    if (IsEmpty())
        return 0;
    index = m_selection;
    return 1;
}

int ListParameterItem::SetDefaultSelection(int index)
{
    m_defaultSelection = index;
    m_noDefault = 0;
    return 1;
}
