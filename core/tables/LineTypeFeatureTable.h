// The line-type table of a document.
#pragma once

#include <string>
#include <unordered_map>

#include "LineTypeFeature.h"

/// Line-type table: positions 0 to 15 hold the built-in line types (numbers equal to positions),
/// user line types follow in display order and keep their numbers (16 up) when moved.
/// Entries are changed only through the table's operations (lookups hand out const entries), so
/// the table keeps an index by number and by folded name beside the array; it is built by the
/// first lookup after a change, which makes the const lookups unsafe to call from two threads.
class LineTypeFeatureTable : public CObject {
    DECLARE_DYNCREATE(LineTypeFeatureTable)
public:
    /// Number of built-in line types (numbers 0 to 15).
    static constexpr int kBuiltInCount = 16;
    /// First number of a user line type.
    static constexpr short kFirstUserNo = 16;
    /// The table takes no user line type once it holds this many entries.
    static constexpr int kMaxAddableSize = 32766;
    /// Most entries of a valid table.
    static constexpr int kMaxTableSize = 32767;

    LineTypeFeatureTable();
    LineTypeFeatureTable(const LineTypeFeatureTable& other);
    LineTypeFeatureTable& operator=(const LineTypeFeatureTable& other);
    ~LineTypeFeatureTable() override;

    /// Empties the table and fills the 16 built-in line types.
    void InitializeLineTypes();

    int GetLineTypeSize() const;
    /// The entry at a display position; the position must be 0 to size - 1 (invalid argument otherwise).
    const LineTypeFeature* GetAt(int position) const;

    /// The first entry with this number; null for a negative number, 0x7FFF or none.
    const LineTypeFeature* GetLineTypeByNo(short number) const;
    int GetLineTypeByNo(short number, LineTypeFeature& lineType) const;
    int GetLineTypeName(short number, CString& name) const;
    int GetLineTypeSegmentByNo(short number, CArray<double, double>& segments) const;

    /// The first entry whose name equals this one exactly (letter case counts).
    int GetLineTypeByName(const CString& name, LineTypeFeature& lineType) const;
    short GetLineTypeNoByName(const CString& name) const;

    /// Position of the first entry with this name, ASCII letter case ignored; -1 when none.
    int IsExistLineTypeName(const CString& name) const;
    /// 1 for the built-in numbers 0 to 15, else 1 when an entry has the number.
    int IsExistLineTypeNo(short number) const;

    /// Replaces the user line type of the same number or appends it; 0 when refused.
    int SetLineType(const LineTypeFeature& lineType);

    /// Adds a user line type under the lowest free number from 16 and returns the number:
    /// -5 table full, -1 empty name, -2 name too long, -3 name in use, -4 bad segment count,
    /// -5 no free number, -6 refused by SetLineType.
    int AddLineType(const CString& name, const CArray<double, double>& segments);
    int AddLineTypeA(const char* name, const CArray<double, double>& segments);
    /// Adds the entry's name and segments under a new number (its own number is ignored).
    int AddLineType(const LineTypeFeature& lineType);

    /// Remove the first entry with the number, or whose name equals exactly. Built-ins are not protected.
    int DeleteLineTypeByNo(short number);
    int DeleteLineTypeByName(const CString& name);

    /// Swaps the user line type at a position with its neighbour above (up) or below; 0 when
    /// the move would leave the user line types. Moving up from beyond the end raises CInvalidArgException.
    int UpDownIndex(int position, BOOL up);

    /// 1 for 16 to 32767 entries that are all valid.
    static int IsValidTable(const LineTypeFeatureTable* table);

    /// int32 count of user line types, then their records in display order.
    void Serialize(CArchive& ar) override;

private:
    /// Positions of the entries by number and by name with ASCII letters folded.
    struct Index {
        struct NameSlot {
            int first; // position of the first entry with the name
            int count; // entries with the name
        };
        std::unordered_map<short, int> firstByNo;
        std::unordered_map<std::string, NameSlot> byFoldedName;
        /// Every number from 16 below this one is taken (numbers are only added while the index lives).
        int freeNoFrom = kFirstUserNo;
        bool valid = false;
    };

    void ClearLineTypeFeatureTable();
    void Append(const LineTypeFeature& lineType);
    /// Drops the index after a change it does not follow.
    void InvalidateIndex() { m_index.valid = false; }
    /// Follows the swap of the entries at upper and upper + 1 in a valid index.
    void SwapInIndex(int upper);
    const Index& GetIndex() const;
    static void IndexEntry(Index& index, const LineTypeFeature& lineType, int position);

    int FirstPositionOfNo(short number) const;
    int FirstPositionOfName(const CString& name) const;
    short FindFreeUserNo() const;

    CArray<LineTypeFeature, const LineTypeFeature&> m_lineTypes;
    mutable Index m_index;
};
