/*
 * Owns hatch patterns through raw pointers in an array kept in ascending id order. Lookup by id is
 * a binary search that depends on this order, so what adds patterns must sort afterwards or add
 * them in order. Lookup by name is a linear search that ignores letter case. Patterns come in as
 * copies or from an archive, and adding, replacing and restoring first pass IsValidHatchPattern.
 * Callers get const pointers that the table still owns.
 */
#include "HatchPatternTable.h"

#include "Feature2dBase.h"
#include "LineHatchPattern.h"
#include "ShapeHatchPattern.h"
#include "ValidateFeature.h"

#include <climits>
#include <cstdlib>
#include <memory>

IMPLEMENT_DYNCREATE(HatchPatternTable, CObject)

namespace {

// An int32 kind, an int32 id, an empty name and an int32 count: the shortest pattern record.
constexpr ULONGLONG kMinPatternRecordSize = 4 + 4 + 1 + 4;

} // namespace

HatchPatternTable::HatchPatternTable() = default;

HatchPatternTable::HatchPatternTable(const HatchPatternTable& other)
    : CObject()
{
    Copy(&other);
}

HatchPatternTable& HatchPatternTable::operator=(const HatchPatternTable& other)
{
    Copy(&other);
    return *this;
}

HatchPatternTable::~HatchPatternTable()
{
    DeleteAllHatchPattern();
}

void HatchPatternTable::Copy(const HatchPatternTable* other)
{
    if (!other || other == this)
        return;
    DeleteAllHatchPattern();
    // The source is already sorted, so copying in its order needs no sort.
    for (int i = 0; i < other->GetHatchPatternCount(); ++i)
        m_patterns.Add(other->PatternAt(i)->CopyObject());
}

HatchPatternTable* HatchPatternTable::CopyObject() const
{
    return new HatchPatternTable(*this);
}

// Does no range check of its own; callers must pass an index from 0 to count - 1.
HatchPatternBase* HatchPatternTable::PatternAt(int index) const
{
    return static_cast<HatchPatternBase*>(m_patterns.GetAt(index));
}

const HatchPatternBase* HatchPatternTable::GetHatchPatternByIndex(int index) const
{
    if (index < 0 || index >= GetHatchPatternCount())
        return nullptr;
    return PatternAt(index);
}

LONG HatchPatternTable::GetHatchPatternID(int index) const
{
    const HatchPatternBase* pattern = GetHatchPatternByIndex(index);
    return pattern ? pattern->GetPatternID() : -1;
}

int HatchPatternTable::CompareSortPatternID(const void* a, const void* b)
{
    const LONG idA = (*static_cast<HatchPatternBase* const*>(a))->GetPatternID();
    const LONG idB = (*static_cast<HatchPatternBase* const*>(b))->GetPatternID();
    // Comparing instead of subtracting avoids overflow: 2000000000 minus -2000000000 does not fit
    // in 32 bits.
    return idA < idB ? -1 : (idA > idB ? 1 : 0);
}

// bsearch passes the key first and an array slot second, so the two arguments have different
// types. The order must agree with CompareSortPatternID.
int HatchPatternTable::CompareSearchPatternID(const void* key, const void* element)
{
    const LONG id = *static_cast<const LONG*>(key);
    const LONG other = (*static_cast<HatchPatternBase* const*>(element))->GetPatternID();
    return id < other ? -1 : (id > other ? 1 : 0);
}

const HatchPatternBase* HatchPatternTable::GetHatchPattern(LONG id) const
{
    if (m_patterns.IsEmpty())
        return nullptr;
    const void* found = std::bsearch(&id, m_patterns.GetData(), m_patterns.GetSize(), sizeof(CObject*),
        CompareSearchPatternID);
    // The result of bsearch points to the slot in the array, so it is dereferenced once to get the
    // pattern.
    return found ? *static_cast<HatchPatternBase* const*>(found) : nullptr;
}

const HatchPatternBase* HatchPatternTable::GetHatchPattern(const CString& name) const
{
    const int index = PatternNameToIndex(name);
    return index < 0 ? nullptr : PatternAt(index);
}

LONG HatchPatternTable::GetHatchPatternID(const CString& name) const
{
    const HatchPatternBase* pattern = GetHatchPattern(name);
    return pattern ? pattern->GetPatternID() : -1;
}

CString HatchPatternTable::GetHatchPatternName(LONG id) const
{
    const HatchPatternBase* pattern = GetHatchPattern(id);
    return pattern ? pattern->GetPatternName() : CString();
}

int HatchPatternTable::IsPatternIDExists(LONG id) const
{
    return GetHatchPattern(id) ? 1 : 0;
}

int HatchPatternTable::IsPatternNameExists(const CString& name) const
{
    return PatternNameToIndex(name) >= 0 ? 1 : 0;
}

// Scans from the start and so, unlike GetHatchPattern, does not depend on the sort order.
int HatchPatternTable::PatternIDToIndex(LONG id) const
{
    for (int i = 0; i < GetHatchPatternCount(); ++i) {
        if (PatternAt(i)->GetPatternID() == id)
            return i;
    }
    return -1;
}

int HatchPatternTable::PatternNameToIndex(const CString& name) const
{
    for (int i = 0; i < GetHatchPatternCount(); ++i) {
        if (PatternAt(i)->GetPatternName().CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}

// Leaving out the pattern's own index lets it keep its name or change only the case, such as
// "Brick" to "BRICK".
bool HatchPatternTable::IsNameUsedByOther(const CString& name, int index) const
{
    for (int i = 0; i < GetHatchPatternCount(); ++i) {
        if (i != index && PatternAt(i)->GetPatternName().CompareNoCase(name) == 0)
            return true;
    }
    return false;
}

int HatchPatternTable::IsValidHatchPattern(const HatchPatternBase* pattern)
{
    if (!pattern || pattern->GetPatternName().IsEmpty())
        return 0;
    if (const auto* line = dynamic_cast<const LineHatchPattern*>(pattern))
        return line->GetLineItemCount() > 0 ? 1 : 0;
    // An object that is neither a line nor a shape pattern gives null here and is refused, the
    // plain base class included.
    const auto* shape = dynamic_cast<const ShapeHatchPattern*>(pattern);
    if (!shape || shape->GetFeatureCount() == 0)
        return 0;
    for (int i = 0; i < shape->GetFeatureCount(); ++i) {
        const Feature2dBase* feature = shape->GetFeature(i);
        if (!ShapeHatchPattern::IsShapeFeatureType(feature->GetFeatureType()) ||
            !ValidateFeature::IsValidFeature(feature))
            return 0;
    }
    return 1;
}

// Returns one more than the largest id, or -1 when there is none to give. With ids 0, 3 and 7 the
// result is 8, and the gaps stay unused. Once 7 is deleted the result is 4, so a number can be
// issued again.
LONG HatchPatternTable::GetNewPatternID() const
{
    if (m_patterns.IsEmpty())
        return 0;
    // The sort order puts the largest id last.
    const LONG largest = PatternAt(GetHatchPatternCount() - 1)->GetPatternID();
    // -1 means no pattern, so it is never issued either.
    if (largest == INT32_MAX || largest == -2)
        return -1;
    return largest + 1;
}

// Only the pointers change places; the patterns stay at their addresses, so pointers held by
// callers remain valid.
void HatchPatternTable::SortHatchPatternList()
{
    if (m_patterns.GetSize() > 1)
        std::qsort(m_patterns.GetData(), m_patterns.GetSize(), sizeof(CObject*), CompareSortPatternID);
}

LONG HatchPatternTable::AddHatchPattern(const HatchPatternBase* pattern)
{
    if (!pattern || PatternNameToIndex(pattern->GetPatternName()) >= 0)
        return -1;
    if (!IsValidHatchPattern(pattern))
        return -1;
    const LONG id = GetNewPatternID();
    if (id == -1)
        return -1;
    HatchPatternBase* copy = pattern->CopyObject();
    // The id carried by the caller's pattern is ignored and replaced in the copy.
    copy->SetPatternID(id);
    m_patterns.Add(copy);
    SortHatchPatternList();
    return id;
}

int HatchPatternTable::SetHatchPattern(LONG id, const HatchPatternBase* pattern)
{
    const int index = PatternIDToIndex(id);
    if (index < 0)
        return 0;
    // This also refuses null, so it has to come before the name is read below. An unknown id has
    // already returned 0, even for an invalid pattern.
    if (!IsValidHatchPattern(pattern))
        return -1;
    if (IsNameUsedByOther(pattern->GetPatternName(), index))
        return 0;
    HatchPatternBase* stored = PatternAt(index);
    if (stored->GetUserDefinedType() == pattern->GetUserDefinedType()) {
        // Updating in place keeps pointers to the stored pattern valid. Copy may bring along the
        // other pattern's id, so the id is set again to keep the order.
        stored->Copy(pattern);
        stored->SetPatternID(id);
    } else {
        // An object cannot change its class, so a pattern of the other kind takes over the slot.
        // Earlier pointers to the old pattern become invalid.
        HatchPatternBase* copy = pattern->CopyObject();
        copy->SetPatternID(id);
        m_patterns.SetAt(index, copy);
        delete stored;
    }
    return 1;
}

int HatchPatternTable::SetHatchPatternName(LONG id, const CString& name)
{
    const int index = PatternIDToIndex(id);
    if (index < 0)
        return 0;
    HatchPatternBase* pattern = PatternAt(index);
    // This comparison heeds letter case, so only an identical name ends here and a change of case
    // is still carried out.
    if (pattern->GetPatternName().Compare(name) == 0)
        return 1;
    if (IsNameUsedByOther(name, index))
        return 0;
    // An empty or too long name is refused here with 0.
    return pattern->SetPatternName(name);
}

int HatchPatternTable::RestoreHatchPattern(const HatchPatternBase* pattern)
{
    if (!pattern || IsPatternIDExists(pattern->GetPatternID()) || !IsValidHatchPattern(pattern))
        return 0;
    m_patterns.Add(pattern->CopyObject());
    // A restored id can belong in the middle: adding 1 to ids 0 and 2 gives 0, 2, 1, which the
    // binary search could not use until sorted.
    SortHatchPatternList();
    return 1;
}

int HatchPatternTable::DeleteHatchPattern(LONG id)
{
    const int index = PatternIDToIndex(id);
    if (index < 0)
        return 0;
    delete PatternAt(index);
    // Closing the gap keeps the remaining ids in order, so no sort is needed.
    m_patterns.RemoveAt(index);
    return 1;
}

void HatchPatternTable::DeleteAllHatchPattern()
{
    // The array holds plain pointers and RemoveAll only drops them, so each pattern is deleted
    // first.
    for (int i = 0; i < GetHatchPatternCount(); ++i)
        delete PatternAt(i);
    m_patterns.RemoveAll();
}

void HatchPatternTable::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_patterns.GetSize());
        for (int i = 0; i < GetHatchPatternCount(); ++i) {
            HatchPatternBase* pattern = PatternAt(i);
            // The kind goes ahead of the record because loading must know which class to create
            // before it can read the fields.
            ar << pattern->GetUserDefinedType();
            pattern->Serialize(ar, version);
        }
        return;
    }
    DeleteAllHatchPattern();
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Checks the count before any pattern is created: 1000 patterns need at least 13000 bytes. The
    // cast comes before the multiplication because 2147483647 * 13 exceeds 32 bits.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * kMinPatternRecordSize);
    for (int i = 0; i < count; ++i) {
        int kind = 0;
        ar >> kind;
        // Owns the pattern while its record is read, so an exception from Serialize does not leak
        // it.
        std::unique_ptr<HatchPatternBase> pattern;
        if (kind == 0)
            pattern = std::make_unique<LineHatchPattern>();
        else if (kind == 1)
            pattern = std::make_unique<ShapeHatchPattern>();
        else
            AfxThrowArchiveException(CArchiveException::genericException);
        pattern->Serialize(ar, version);
        m_patterns.Add(pattern.release());
    }
    // Sorting first puts equal ids side by side, so comparing neighbours is enough to find a
    // repeated one.
    SortHatchPatternList();
    // The halving search needs unique ids.
    for (int i = 1; i < GetHatchPatternCount(); ++i) {
        if (PatternAt(i - 1)->GetPatternID() == PatternAt(i)->GetPatternID())
            AfxThrowArchiveException(CArchiveException::genericException);
    }
}
