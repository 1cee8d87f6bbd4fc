/*
 * Stores an ordered set of named values, each with an id, and offers lookup by index, name or id.
 * Name and id methods go through FindName and FindId, which scan from the front and return the
 * first match, so order decides between duplicates. The list owns its items, and pointers handed
 * out stay valid until the item is removed or the list is assigned, cleared or loaded. Ids are
 * issued from m_lastId, which assignment copies and loading rebuilds from the items.
 */
#include "FeatureAttribute.h"

#include <cstdint>
#include <limits>

FeatureAttribute::FeatureAttribute()
    : m_lastId(-1)
{
}

FeatureAttribute::FeatureAttribute(const FeatureAttribute& other)
    : m_lastId(-1)
{
    *this = other;
}

FeatureAttribute::~FeatureAttribute() = default;

FeatureAttribute& FeatureAttribute::operator=(const FeatureAttribute& other)
{
    if (this == &other)
        return *this;
    // The copies are built aside and then swapped in, so an exception while copying leaves this
    // object unchanged. The old items are deleted with the local vector.
    std::vector<std::unique_ptr<FeatureAttributeItem>> items;
    items.reserve(other.m_items.size());
    for (const auto& item : other.m_items)
        items.push_back(std::make_unique<FeatureAttributeItem>(*item));
    m_items.swap(items);
    m_lastId = other.m_lastId;
    return *this;
}

int FeatureAttribute::GetAttributeCount() const
{
    return static_cast<int>(m_items.size());
}

void FeatureAttribute::CheckIndex(int index) const
{
    if (index < 0 || index >= GetAttributeCount())
        AfxThrowInvalidArgException();
}

FeatureAttributeItem* FeatureAttribute::GetAttributeItem(int index)
{
    CheckIndex(index);
    return m_items[index].get();
}

const FeatureAttributeItem* FeatureAttribute::GetAttributeItem(int index) const
{
    CheckIndex(index);
    return m_items[index].get();
}

CString FeatureAttribute::GetAttributeName(int index) const
{
    return GetAttributeItem(index)->m_name;
}

CString FeatureAttribute::GetAttributeValue(int index) const
{
    return GetAttributeItem(index)->m_value;
}

LONG FeatureAttribute::GetAttributeId(int index) const
{
    return GetAttributeItem(index)->m_id;
}

int FeatureAttribute::RemoveAttribute(int index)
{
    CheckIndex(index);
    // Later items move down by one. m_lastId is not lowered: after ids 0, 1 and 2, removing 2
    // still makes the next issued id 3.
    m_items.erase(m_items.begin() + index);
    return 1;
}

int FeatureAttribute::FindName(const CString& name) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Letter case is ignored, so a search for size finds an item named SIZE.
        if (m_items[i]->m_name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int FeatureAttribute::FindId(LONG id) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Several items may carry -1, the id of items added without one. A search for -1 returns
        // the first of them.
        if (m_items[i]->m_id == id)
            return static_cast<int>(i);
    }
    return -1;
}

int FeatureAttribute::HasAttribute(const CString& name) const
{
    return FindName(name) >= 0 ? 1 : 0;
}

LONG FeatureAttribute::AttributeNameToId(const CString& name) const
{
    const int i = FindName(name);
    // -1 can mean that the name is missing or that the item has no issued id; HasAttribute tells
    // the two apart.
    return i >= 0 ? m_items[i]->m_id : -1;
}

FeatureAttributeItem* FeatureAttribute::GetAttributeItem(const CString& name)
{
    const int i = FindName(name);
    return i >= 0 ? m_items[i].get() : nullptr;
}

const FeatureAttributeItem* FeatureAttribute::GetAttributeItem(const CString& name) const
{
    const int i = FindName(name);
    return i >= 0 ? m_items[i].get() : nullptr;
}

int FeatureAttribute::GetAttributeValue(const CString& name, CString& value) const
{
    const int i = FindName(name);
    if (i < 0)
        return 0;
    value = m_items[i]->m_value;
    return 1;
}

int FeatureAttribute::SetAttributeValue(const CString& name, const char* value)
{
    const int i = FindName(name);
    if (i < 0)
        return 0;
    // A null pointer is stored as an empty string.
    m_items[i]->m_value = value ? value : "";
    return 1;
}

int FeatureAttribute::SetAttributeName(const CString& oldName, const CString& newName)
{
    const int i = FindName(oldName);
    if (i < 0)
        return 0;
    m_items[i]->m_name = newName;
    return 1;
}

int FeatureAttribute::RemoveAttribute(const CString& name)
{
    const int i = FindName(name);
    if (i < 0)
        return 0;
    m_items.erase(m_items.begin() + i);
    return 1;
}

int FeatureAttribute::HasAttribute(LONG id) const
{
    return FindId(id) >= 0 ? 1 : 0;
}

FeatureAttributeItem* FeatureAttribute::GetAttributeItemById(LONG id)
{
    const int i = FindId(id);
    return i >= 0 ? m_items[i].get() : nullptr;
}

const FeatureAttributeItem* FeatureAttribute::GetAttributeItemById(LONG id) const
{
    const int i = FindId(id);
    return i >= 0 ? m_items[i].get() : nullptr;
}

int FeatureAttribute::GetAttributeValueById(LONG id, CString& value) const
{
    const int i = FindId(id);
    if (i < 0)
        return 0;
    value = m_items[i]->m_value;
    return 1;
}

int FeatureAttribute::SetAttributeName(LONG id, const CString& newName)
{
    const int i = FindId(id);
    if (i < 0)
        return 0;
    m_items[i]->m_name = newName;
    return 1;
}

int FeatureAttribute::RemoveAttributeById(LONG id)
{
    const int i = FindId(id);
    if (i < 0)
        return 0;
    m_items.erase(m_items.begin() + i);
    return 1;
}

// The result depends on issueId: without it the return value 1 only means success, with it the
// value is the new id, or -1 when none is left.
LONG FeatureAttribute::AddAttribute(const CString& name, const char* value, BOOL issueId)
{
    if (!issueId) {
        m_items.push_back(std::make_unique<FeatureAttributeItem>(name, value, -1));
        return 1;
    }
    // The id is fetched before the item is added, so running out of ids leaves the list unchanged.
    const LONG id = GetNewDefineId();
    if (id == -1)
        return -1;
    m_items.push_back(std::make_unique<FeatureAttributeItem>(name, value, id));
    return id;
}

int FeatureAttribute::AddAttribute(LONG id, const char* value)
{
    m_items.push_back(std::make_unique<FeatureAttributeItem>(CString(), value, id));
    return 1;
}

int FeatureAttribute::AddAttribute(const FeatureAttributeItem& item)
{
    m_items.push_back(std::make_unique<FeatureAttributeItem>(item));
    // Raising m_lastId keeps later ids clear of this one: with a last id of 4, adding an item with
    // id 9 makes the next issued id 10. An item with id -1 changes nothing.
    if (item.m_id > m_lastId)
        m_lastId = item.m_id;
    return 1;
}

void FeatureAttribute::RemoveAll()
{
    m_items.clear();
}

int FeatureAttribute::IsIdDuplicate() const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        for (size_t j = i + 1; j < m_items.size(); ++j) {
            // Items without an issued id share -1, so two of them already count as a duplicate.
            if (m_items[i]->m_id == m_items[j]->m_id)
                return 1;
        }
    }
    return 0;
}

int FeatureAttribute::IsNameDuplicate() const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        for (size_t j = i + 1; j < m_items.size(); ++j) {
            if (m_items[i]->m_name.CompareNoCase(m_items[j]->m_name) == 0)
                return 1;
        }
    }
    return 0;
}

int FeatureAttribute::operator==(const FeatureAttribute& other) const
{
    // Equality ignores order and ids. Names match without regard to case, values must match
    // exactly: A=1, B=2 equals b=2, a=1. The sizes are compared first because the loop would not
    // notice extra items in other.
    if (m_items.size() != other.m_items.size())
        return 0;
    for (const auto& item : m_items) {
        const FeatureAttributeItem* match = other.GetAttributeItem(item->m_name);
        if (!match || match->m_value.Compare(item->m_value) != 0)
            return 0;
    }
    return 1;
}

void FeatureAttribute::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_items.size());
        for (const auto& item : m_items)
            item->Serialize(ar, version);
        return;
    }
    m_items.clear();
    // The last id is not in the record, so it is rebuilt as the highest id read. Items with ids 3,
    // 7 and -1 give 7, and the next issued id is 8.
    m_lastId = -1;
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Items are read one by one: a damaged count ends at the end of the data, not in a huge
    // allocation.
    for (int32_t i = 0; i < count; ++i) {
        auto item = std::make_unique<FeatureAttributeItem>();
        item->Serialize(ar, version);
        if (item->m_id > m_lastId)
            m_lastId = item->m_id;
        // An item joins the list only once it is fully read; if reading throws, the unique_ptr
        // deletes it.
        m_items.push_back(std::move(item));
    }
}

LONG FeatureAttribute::GetNewDefineId()
{
    // The limit is tested before the increment and is that of int32_t. Since m_lastId starts at
    // -1, the first id issued is 0.
    if (m_lastId == std::numeric_limits<int32_t>::max())
        return -1;
    return ++m_lastId;
}
