/*
 * Keeps group names, each with a number, in the order they were added. Adding, removing and
 * testing a name all go through FindGroup, a linear search that ignores letter case.
 * GetNewDrawGroupName only proposes a free name: until AddGroup stores it, a second call returns
 * the same one.
 */
#include "DrawGroup2dFeatureTable.h"

#include "Cp932.h"

IMPLEMENT_DYNCREATE(DrawGroup2dFeatureTable, CObject)

DrawGroup2dFeatureTable::DrawGroup2dFeatureTable() = default;

DrawGroup2dFeatureTable::~DrawGroup2dFeatureTable() = default;

int DrawGroup2dFeatureTable::FindGroup(const CString& name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int DrawGroup2dFeatureTable::AddGroup(const CString& name, long value)
{
    if (FindGroup(name) >= 0)
        return 0;
    m_entries.push_back(Entry{name, static_cast<int32_t>(value)});
    return 1;
}

int DrawGroup2dFeatureTable::RemoveGroup(const CString& name)
{
    const int index = FindGroup(name);
    if (index < 0)
        return 0;
    m_entries.erase(m_entries.begin() + index);
    return 1;
}

int DrawGroup2dFeatureTable::IsExistGroupName(const CString& name) const
{
    return FindGroup(name) >= 0 ? 1 : 0;
}

CString DrawGroup2dFeatureTable::GetNewDrawGroupName() const
{
    static const CString prefix = CStringFromUtf8("作図グループ");
    CString name;
    // At most one number per entry is taken, so one of the first count + 1 is free.
    for (int number = 1;; ++number) {
        // Counting restarts at 1 on each call, so gaps are filled: with numbers 1 and 3 taken, 2
        // is returned.
        name.Format("%s%d", static_cast<const char*>(prefix), number);
        if (FindGroup(name) < 0)
            return name;
    }
}
