/*
 * Keeps an ordered array of line types with an index beside it that gives the first position per
 * number and, per folded name, the first position and the count of entries. Lookups by number or
 * name go through GetIndex, which rebuilds an invalid index. Appending and swapping patch a valid
 * index, replacing does so where it can, and deleting, clearing and assigning drop it. Filling or
 * loading the table puts the built-in entries first, and user entries follow. The AddLineType
 * calls pick a free number and end in SetLineType, which holds the rules for user line types.
 */
#include "LineTypeFeatureTable.h"

#include <algorithm>

#include "Cp932.h"

IMPLEMENT_DYNCREATE(LineTypeFeatureTable, CObject)

namespace {

struct BuiltInLineType {
    const char* name;
    int segmentCount;
    double segments[LineTypeFeature::kMaxSegmentCount];
};

// The row becomes the line-type number and, in a freshly filled table, the position, so the row
// order must not change. Places beyond segmentCount are zero and are not read: row 2 uses only 12
// and 3 of its ten. The names are UTF-8 and are converted when the table is filled.
const BuiltInLineType kBuiltInLineTypes[LineTypeFeatureTable::kBuiltInCount] = {
    {"", 0, {}},
    {"実線", 0, {}},
    {"破線", 2, {12, 3}},
    {"跳び破線", 2, {12, 9}},
    {"一点長鎖線", 4, {24, 3, 0.5, 3}},
    {"二点長鎖線", 6, {24, 3, 0.5, 3, 0.5, 3}},
    {"三点長鎖線", 8, {24, 3, 0.5, 3, 0.5, 3, 0.5, 3}},
    {"点線", 2, {0.5, 3}},
    {"一点鎖線", 4, {24, 3, 6, 3}},
    {"二点鎖線", 6, {24, 3, 6, 3, 6, 3}},
    {"一点短鎖線", 4, {12, 3, 0.5, 3}},
    {"一点二短鎖線", 6, {12, 3, 12, 3, 0.5, 3}},
    {"二点短鎖線", 6, {12, 3, 0.5, 3, 0.5, 3}},
    {"二点二短鎖線", 8, {12, 3, 12, 3, 0.5, 3, 0.5, 3}},
    {"三点短鎖線", 8, {12, 3, 0.5, 3, 0.5, 3, 0.5, 3}},
    {"三点二短鎖線", 10, {12, 3, 12, 3, 0.5, 3, 0.5, 3, 0.5, 3}},
};

// A user line type's segment list: even and within the limit that a valid table allows.
bool IsUserSegmentCount(INT_PTR count)
{
    // Zero passes and means a solid line; 8 passes, 7 and 10 do not.
    return count % 2 == 0 && count <= LineTypeFeature::kMaxUserSegmentCount;
}

// The key under which CString::CompareNoCase finds a name equal: ASCII letters folded outside
// double-byte characters, and nothing from the first NUL on (the comparison stops there).
std::string FoldedName(const CString& name)
{
    const std::string& bytes = name.str();
    std::string folded;
    folded.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        const BYTE c = static_cast<BYTE>(bytes[i]);
        // The second byte of a double-byte character can have the value of an ASCII letter: in
        // 0x83 0x41 the 0x41 must not be folded to 0x61, or two different characters could share a
        // key. Both bytes are therefore copied as a pair. A lead byte at the end or before a NUL
        // is copied alone and unchanged.
        if (IsCp932LeadByte(c) && i + 1 < bytes.size() && bytes[i + 1] != '\0') {
            folded += bytes[i];
            folded += bytes[++i];
        } else {
            folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
    }
    return folded;
}

} // namespace

LineTypeFeatureTable::LineTypeFeatureTable() = default;

LineTypeFeatureTable::LineTypeFeatureTable(const LineTypeFeatureTable& other)
    : CObject()
{
    // Only the entries are copied; the new table starts with an invalid index and builds its own
    // on the first lookup.
    m_lineTypes.Copy(other.m_lineTypes);
}

LineTypeFeatureTable& LineTypeFeatureTable::operator=(const LineTypeFeatureTable& other)
{
    if (this != &other) {
        m_lineTypes.Copy(other.m_lineTypes);
        InvalidateIndex();
    }
    return *this;
}

LineTypeFeatureTable::~LineTypeFeatureTable() = default;

void LineTypeFeatureTable::ClearLineTypeFeatureTable()
{
    m_lineTypes.RemoveAll();
    InvalidateIndex();
}

void LineTypeFeatureTable::Append(const LineTypeFeature& lineType)
{
    // A valid index is extended rather than dropped, so a run of additions does not cost a rebuild
    // each. An invalid one can wait, since the next GetIndex walks the new entry too.
    const INT_PTR position = m_lineTypes.Add(lineType);
    if (m_index.valid)
        IndexEntry(m_index, lineType, static_cast<int>(position));
}

void LineTypeFeatureTable::IndexEntry(Index& index, const LineTypeFeature& lineType, int position)
{
    // try_emplace leaves an existing key alone, so the first position wins as long as positions
    // arrive in rising order, as they do from GetIndex and Append. The name's count rises either
    // way: "Ab" at 16 and "AB" at 20 give first 16, count 2.
    index.firstByNo.try_emplace(lineType.GetLineTypeNo(), position);
    auto [slot, added] = index.byFoldedName.try_emplace(FoldedName(lineType.GetLineTypeName()), Index::NameSlot{position, 0});
    ++slot->second.count;
}

const LineTypeFeatureTable::Index& LineTypeFeatureTable::GetIndex() const
{
    if (!m_index.valid) {
        m_index.firstByNo.clear();
        m_index.byFoldedName.clear();
        const int size = GetLineTypeSize();
        m_index.firstByNo.reserve(static_cast<size_t>(size));
        m_index.byFoldedName.reserve(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i)
            IndexEntry(m_index, m_lineTypes[i], i);
        // The search for a free number starts over here, because a deletion may have freed a low
        // one.
        m_index.freeNoFrom = kFirstUserNo;
        // Set last, so that an exception during the rebuild leaves the index marked invalid.
        m_index.valid = true;
    }
    return m_index;
}

void LineTypeFeatureTable::InitializeLineTypes()
{
    ClearLineTypeFeatureTable();
    for (int number = 0; number < kBuiltInCount; ++number) {
        const BuiltInLineType& builtIn = kBuiltInLineTypes[number];
        CArray<double, double> segments;
        for (int i = 0; i < builtIn.segmentCount; ++i)
            segments.Add(builtIn.segments[i]);
        LineTypeFeature lineType;
        lineType.SetLineType(static_cast<short>(number), CStringFromUtf8(builtIn.name), segments);
        Append(lineType);
    }
}

int LineTypeFeatureTable::GetLineTypeSize() const
{
    return static_cast<int>(m_lineTypes.GetSize());
}

const LineTypeFeature* LineTypeFeatureTable::GetAt(int position) const
{
    if (position < 0 || position >= GetLineTypeSize())
        AfxThrowInvalidArgException();
    // The pointer refers into the array, so it should not be kept across a change to the table,
    // which may move or shift the entries.
    return &m_lineTypes[position];
}

int LineTypeFeatureTable::FirstPositionOfNo(short number) const
{
    const Index& index = GetIndex();
    const auto found = index.firstByNo.find(number);
    return found == index.firstByNo.end() ? -1 : found->second;
}

int LineTypeFeatureTable::FirstPositionOfName(const CString& name) const
{
    // The index ignores letter case but this search does not, so the slot only supplies
    // candidates: looking for "abc" finds the slot of "ABC" and still gives -1. With one candidate
    // a single comparison decides.
    const Index& index = GetIndex();
    const auto found = index.byFoldedName.find(FoldedName(name));
    if (found == index.byFoldedName.end())
        return -1;
    if (found->second.count == 1)
        return m_lineTypes[found->second.first].GetLineTypeName().Compare(name) == 0 ? found->second.first : -1;
    // Names that differ in letter case only (a table read from a file): the first exact one.
    const int size = GetLineTypeSize();
    for (int i = found->second.first; i < size; ++i) {
        if (m_lineTypes[i].GetLineTypeName().Compare(name) == 0)
            return i;
    }
    return -1;
}

const LineTypeFeature* LineTypeFeatureTable::GetLineTypeByNo(short number) const
{
    // Loading does not test numbers, so an entry may carry one of these values; it is still not
    // handed out.
    if (number < 0 || number == 0x7FFF)
        return nullptr;
    const int position = FirstPositionOfNo(number);
    return position < 0 ? nullptr : &m_lineTypes[position];
}

// This and the other lookups that copy out touch their output only on success.
int LineTypeFeatureTable::GetLineTypeByNo(short number, LineTypeFeature& lineType) const
{
    const LineTypeFeature* found = GetLineTypeByNo(number);
    if (found == nullptr)
        return 0;
    lineType = *found;
    return 1;
}

int LineTypeFeatureTable::GetLineTypeName(short number, CString& name) const
{
    const LineTypeFeature* found = GetLineTypeByNo(number);
    if (found == nullptr)
        return 0;
    name = found->GetLineTypeName();
    return 1;
}

int LineTypeFeatureTable::GetLineTypeSegmentByNo(short number, CArray<double, double>& segments) const
{
    const LineTypeFeature* found = GetLineTypeByNo(number);
    if (found == nullptr)
        return 0;
    found->GetLineTypeSegment(segments);
    return 1;
}

int LineTypeFeatureTable::GetLineTypeByName(const CString& name, LineTypeFeature& lineType) const
{
    const int position = FirstPositionOfName(name);
    if (position < 0)
        return 0;
    lineType = m_lineTypes[position];
    return 1;
}

short LineTypeFeatureTable::GetLineTypeNoByName(const CString& name) const
{
    const int position = FirstPositionOfName(name);
    return position < 0 ? static_cast<short>(-1) : m_lineTypes[position].GetLineTypeNo();
}

// A name can exist here and yet not be found by GetLineTypeByName: with "DASH" in the table,
// "dash" gives its position here and 0 there. AddLineType relies on this wider test to refuse
// names that differ in case only.
int LineTypeFeatureTable::IsExistLineTypeName(const CString& name) const
{
    const Index& index = GetIndex();
    const auto found = index.byFoldedName.find(FoldedName(name));
    return found == index.byFoldedName.end() ? -1 : found->second.first;
}

int LineTypeFeatureTable::IsExistLineTypeNo(short number) const
{
    // Built-in numbers count as taken even when the table holds no entry for them.
    if (number >= 0 && number < kBuiltInCount)
        return 1;
    return FirstPositionOfNo(number) >= 0 ? 1 : 0;
}

int LineTypeFeatureTable::SetLineType(const LineTypeFeature& lineType)
{
    const short number = lineType.GetLineTypeNo();
    if (number < kFirstUserNo || number > LineTypeFeature::kMaxLineTypeNo)
        return 0;
    // The limit applies to a replacement as well as to an append.
    if (GetLineTypeSize() >= kMaxAddableSize)
        return 0;
    const CString name = lineType.GetLineTypeName();
    if (name.GetLength() < 1 || name.GetLength() > LineTypeFeature::kMaxNameLength)
        return 0;
    // Only what a valid table may hold: at most 8 segments, each above 0 and below 1e15.
    if (!IsUserSegmentCount(lineType.GetLineTypeSegmentSize()) || !LineTypeFeature::IsValidLineTypeFeature(&lineType))
        return 0;

    // The name may be this number's own (in any letter case), never another number's.
    const Index& index = GetIndex();
    // left counts down the entries that bear the name, so the walk ends at the last of them.
    // Giving number 17 the name "abc" is refused when number 16 is called "ABC", but passes when
    // 17 itself is.
    const auto sameName = index.byFoldedName.find(FoldedName(name));
    if (sameName != index.byFoldedName.end()) {
        const int size = GetLineTypeSize();
        int left = sameName->second.count;
        for (int i = sameName->second.first; i < size && left > 0; ++i) {
            if (m_lineTypes[i].GetLineTypeName().CompareNoCase(name) != 0)
                continue;
            if (m_lineTypes[i].GetLineTypeNo() != number)
                return 0;
            --left;
        }
    }

    const int position = FirstPositionOfNo(number);
    if (position < 0) {
        Append(lineType);
        return 1;
    }
    // The old key must be taken before the entry is overwritten; it is the only way back to the
    // slot the entry leaves.
    const std::string oldName = FoldedName(m_lineTypes[position].GetLineTypeName());
    const std::string newName = FoldedName(name);
    m_lineTypes[position] = lineType;
    if (oldName != newName) {
        // Only the entry's name moves between index slots; its number and position stay.
        auto oldSlot = m_index.byFoldedName.find(oldName);
        if (oldSlot->second.count > 1) {
            InvalidateIndex(); // another entry holds the old name: where the first one is takes a walk
            return 1;
        }
        m_index.byFoldedName.erase(oldSlot);
        // Another entry with the same number may already bear the new name. Position 18 joining a
        // slot with first 20 and count 1 gives first 18, count 2; a fresh slot goes from count 0
        // to 1.
        auto [newSlot, added] = m_index.byFoldedName.try_emplace(newName, Index::NameSlot{position, 0});
        newSlot->second.first = std::min(newSlot->second.first, position);
        ++newSlot->second.count;
    }
    return 1;
}

short LineTypeFeatureTable::FindFreeUserNo() const
{
    const Index& index = GetIndex();
    // The search resumes where the last one stopped. With 16, 17 and 19 taken it returns 18; once
    // 18 is added, the next call passes 18 and 19 and returns 20. The mark stays on the free
    // number itself, because the caller may still fail to use it.
    int number = index.freeNoFrom;
    while (number <= LineTypeFeature::kMaxLineTypeNo && index.firstByNo.count(static_cast<short>(number)) != 0)
        ++number;
    m_index.freeNoFrom = number;
    return number <= LineTypeFeature::kMaxLineTypeNo ? static_cast<short>(number) : static_cast<short>(-1);
}

int LineTypeFeatureTable::AddLineType(const CString& name, const CArray<double, double>& segments)
{
    // The order of the tests decides which code is reported: a full table gives -5 even for an
    // empty name.
    if (GetLineTypeSize() >= kMaxAddableSize)
        return -5;
    if (name.IsEmpty())
        return -1;
    if (name.GetLength() > LineTypeFeature::kMaxNameLength)
        return -2;
    if (IsExistLineTypeName(name) >= 0)
        return -3;
    if (!IsUserSegmentCount(segments.GetSize()))
        return -4;
    const short number = FindFreeUserNo();
    if (number < 0)
        return -5;
    LineTypeFeature lineType;
    // Segment values are first tested in SetLineType, so the list 5, 0 passes the count test above
    // and ends here with -6.
    if (!lineType.SetLineType(number, name, segments) || !SetLineType(lineType))
        return -6;
    return number;
}

int LineTypeFeatureTable::AddLineTypeA(const char* name, const CArray<double, double>& segments)
{
    return AddLineType(CString(name), segments);
}

int LineTypeFeatureTable::AddLineType(const LineTypeFeature& lineType)
{
    CArray<double, double> segments;
    lineType.GetLineTypeSegment(segments);
    return AddLineType(lineType.GetLineTypeName(), segments);
}

int LineTypeFeatureTable::DeleteLineTypeByNo(short number)
{
    const int position = FirstPositionOfNo(number);
    if (position < 0)
        return 0;
    m_lineTypes.RemoveAt(position);
    // RemoveAt moves the later entries up by one, which makes their indexed positions stale.
    // Dropping the index also lets the deleted number be given out again.
    InvalidateIndex();
    return 1;
}

int LineTypeFeatureTable::DeleteLineTypeByName(const CString& name)
{
    const int position = FirstPositionOfName(name);
    if (position < 0)
        return 0;
    m_lineTypes.RemoveAt(position);
    InvalidateIndex();
    return 1;
}

int LineTypeFeatureTable::UpDownIndex(int position, BOOL up)
{
    const int size = GetLineTypeSize();
    int other = 0;
    if (up) {
        // Position 16 would move into the built-ins, so 17 is the first that can go up.
        if (position <= kBuiltInCount)
            return 0;
        if (position >= size)
            AfxThrowInvalidArgException();
        other = position - 1;
    } else {
        // The last entry has no neighbour below: of 20 entries, position 18 can move down and 19
        // cannot.
        if (position < kBuiltInCount || position > size - 2)
            return 0;
        other = position + 1;
    }
    const LineTypeFeature moved = m_lineTypes[position];
    m_lineTypes[position] = m_lineTypes[other];
    m_lineTypes[other] = moved;
    if (m_index.valid)
        SwapInIndex(std::min(position, other));
    return 1;
}

void LineTypeFeatureTable::SwapInIndex(int upper)
{
    // The entries at upper and upper + 1 have changed places. A first position can only be one
    // of the two, and only where the two entries differ in number or name.
    const int lower = upper + 1;
    const LineTypeFeature& nowUpper = m_lineTypes[upper];
    const LineTypeFeature& nowLower = m_lineTypes[lower];
    // Entries with equal numbers need no update, since the upper place still holds that number.
    // Otherwise, with number 20 at 16 and 21 at 17, the swap moves 20's first position to 17 and
    // 21's to 16. A first position above the pair stays, as that earlier entry still comes first.
    if (nowUpper.GetLineTypeNo() != nowLower.GetLineTypeNo()) {
        int& movedDown = m_index.firstByNo.at(nowLower.GetLineTypeNo());
        if (movedDown == upper)
            movedDown = lower;
        int& movedUp = m_index.firstByNo.at(nowUpper.GetLineTypeNo());
        if (movedUp == lower)
            movedUp = upper;
    }
    const std::string upperName = FoldedName(nowUpper.GetLineTypeName());
    const std::string lowerName = FoldedName(nowLower.GetLineTypeName());
    // Only first positions change; a swap leaves the count of each name as it was.
    if (upperName != lowerName) {
        int& movedDown = m_index.byFoldedName.at(lowerName).first;
        if (movedDown == upper)
            movedDown = lower;
        int& movedUp = m_index.byFoldedName.at(upperName).first;
        if (movedUp == lower)
            movedUp = upper;
    }
}

int LineTypeFeatureTable::IsValidTable(const LineTypeFeatureTable* table)
{
    if (table == nullptr)
        return 0;
    const int size = table->GetLineTypeSize();
    if (size < kBuiltInCount || size > kMaxTableSize)
        return 0;
    // Each entry is tested on its own; numbers and names are not compared between entries.
    for (int i = 0; i < size; ++i) {
        if (!LineTypeFeature::IsValidLineTypeFeature(&table->m_lineTypes[i]))
            return 0;
    }
    return 1;
}

void LineTypeFeatureTable::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int size = GetLineTypeSize();
        // A table short of the built-ins writes an empty record rather than a negative count.
        const int count = size > kBuiltInCount ? size - kBuiltInCount : 0;
        // Only entries from position 16 on are written: a table of 18 stores the count 2 and two
        // records.
        ar << count;
        for (int i = kBuiltInCount; i < size; ++i)
            m_lineTypes[i].Serialize(ar);
        return;
    }

    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // This follows the count test, so a negative count leaves the old table in place. It also puts
    // the first record read at position 16.
    InitializeLineTypes();
    // Records are appended as they are read; the count reserves nothing.
    for (int i = 0; i < count; ++i) {
        LineTypeFeature lineType;
        lineType.Serialize(ar);
        // Append takes the record as it is, without the rules of SetLineType, so repeated numbers
        // and names can enter the table here.
        Append(lineType);
    }
}
