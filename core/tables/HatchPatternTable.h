#pragma once

#include "HatchPatternBase.h"

// The document's user-defined hatch patterns, owned by the table and kept sorted by their
// unique ids for halving searches. Names are unique without regard to letter case.
class HatchPatternTable : public CObject {
    DECLARE_DYNCREATE(HatchPatternTable)
public:
    HatchPatternTable();
    HatchPatternTable(const HatchPatternTable& other);
    HatchPatternTable& operator=(const HatchPatternTable& other);
    ~HatchPatternTable() override;

    // Replaces the patterns by copies of the other table's, ids kept.
    void Copy(const HatchPatternTable* other);
    HatchPatternTable* CopyObject() const;

    int GetHatchPatternCount() const { return static_cast<int>(m_patterns.GetSize()); }
    // By place in id order; null or -1 for an index outside the table.
    const HatchPatternBase* GetHatchPatternByIndex(int index) const;
    LONG GetHatchPatternID(int index) const;

    const HatchPatternBase* GetHatchPattern(LONG id) const;
    // The first pattern of that name, letter case ignored.
    const HatchPatternBase* GetHatchPattern(const CString& name) const;
    LONG GetHatchPatternID(const CString& name) const;
    // Empty when the id is not in the table.
    CString GetHatchPatternName(LONG id) const;
    int IsPatternIDExists(LONG id) const;
    int IsPatternNameExists(const CString& name) const;

    // A named line pattern with an item, or a named shape pattern whose features are all of
    // the kinds a pattern holds and valid.
    static int IsValidHatchPattern(const HatchPatternBase* pattern);

    // Stores a copy under a new id and returns the id; -1 for a taken name, an invalid
    // pattern or no id left.
    LONG AddHatchPattern(const HatchPatternBase* pattern);
    // 1 replaced (id and place kept), 0 no such id or a name of another pattern, -1 invalid.
    int SetHatchPattern(LONG id, const HatchPatternBase* pattern);
    int SetHatchPatternName(LONG id, const CString& name);
    // Puts back a copy under the pattern's own id; 0 when the id is taken or it is invalid.
    int RestoreHatchPattern(const HatchPatternBase* pattern);
    int DeleteHatchPattern(LONG id);
    void DeleteAllHatchPattern();

    // int32 count, then for each pattern in id order its int32 kind and its record. Loading
    // replaces the patterns; a kind other than 0 and 1 or a repeated id is a bad record.
    void Serialize(CArchive& ar, DWORD version);
    using CObject::Serialize;

private:
    HatchPatternBase* PatternAt(int index) const;
    int PatternIDToIndex(LONG id) const;
    int PatternNameToIndex(const CString& name) const;
    // A pattern other than the one at index has the name, letter case ignored.
    bool IsNameUsedByOther(const CString& name, int index) const;
    LONG GetNewPatternID() const;
    void SortHatchPatternList();

    static int CompareSortPatternID(const void* a, const void* b);
    static int CompareSearchPatternID(const void* key, const void* element);

    CObArray m_patterns;
};
