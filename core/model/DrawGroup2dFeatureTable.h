#pragma once

#include "Mfc.h"

#include <cstdint>
#include <vector>

// The document's table of group names, each with a 32-bit value. Names are unique without
// regard to letter case.
class DrawGroup2dFeatureTable : public CObject {
    DECLARE_DYNCREATE(DrawGroup2dFeatureTable)
public:
    DrawGroup2dFeatureTable();
    ~DrawGroup2dFeatureTable() override;

    // 0 when the name is taken (letter case ignored); otherwise appends it, 1.
    int AddGroup(const CString& name, long value);
    // Removes the entry of that name (letter case ignored), 1; 0 when there is none.
    int RemoveGroup(const CString& name);
    int IsExistGroupName(const CString& name) const;
    int GetGroupCount() const { return static_cast<int>(m_entries.size()); }
    void DeleteAllGroups() { m_entries.clear(); }
    // "作図グループ" followed by the smallest number from 1 that no entry's name has.
    CString GetNewDrawGroupName() const;

private:
    struct Entry {
        CString name;
        int32_t value;
    };
    int FindGroup(const CString& name) const;

    std::vector<Entry> m_entries;
};
