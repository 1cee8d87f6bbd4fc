/*
 * Stores component definitions and guards the changes made to them, so that definitions can nest
 * one another by id without loops. Adding, replacing and restoring share one pattern: check the
 * content, copy it, link the copied placed components to definitions in the table, measure the
 * nesting depth, then keep or undo the result. Lookups by id halve the sorted vector, so a step
 * that changes ids or order must leave it sorted before the next lookup. Links are raw pointers to
 * objects held through unique_ptr, so moving entries within the vector does not break them.
 */
#include "DrawComponent2dFeatureDefineTable.h"

#include "DrawComponent2dFeature.h"
#include "Feature2dBase.h"
#include "FeatureNesting.h"
#include "ValidateFeature.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_set>

IMPLEMENT_DYNCREATE(DrawComponent2dFeatureDefineTable, CObject)

namespace {

// An int32 id, an empty name and an int32 member count: the shortest definition record.
constexpr ULONGLONG kMinDefineRecordSize = 4 + 1 + 4;

// The feature must not be null: its type code is read first, and only a placed component gets as
// far as the cast.
DrawComponent2dFeature* AsComponent(Feature2dBase* feature)
{
    return feature->GetFeatureType() == FeatureTypeDrawComponent ? dynamic_cast<DrawComponent2dFeature*>(feature)
                                                                 : nullptr;
}

const DrawComponent2dFeature* AsComponent(const Feature2dBase* feature)
{
    return feature->GetFeatureType() == FeatureTypeDrawComponent
        ? dynamic_cast<const DrawComponent2dFeature*>(feature)
        : nullptr;
}

bool CompareDefineID(const std::unique_ptr<DrawComponent2dFeatureDefine>& a,
    const std::unique_ptr<DrawComponent2dFeatureDefine>& b)
{
    return a->GetComponentId() < b->GetComponentId();
}

} // namespace

DrawComponent2dFeatureDefineTable::DrawComponent2dFeatureDefineTable() = default;

DrawComponent2dFeatureDefineTable::DrawComponent2dFeatureDefineTable(const DrawComponent2dFeatureDefineTable& other)
    : CObject()
{
    Copy(&other);
}

DrawComponent2dFeatureDefineTable& DrawComponent2dFeatureDefineTable::operator=(
    const DrawComponent2dFeatureDefineTable& other)
{
    Copy(&other);
    return *this;
}

DrawComponent2dFeatureDefineTable::~DrawComponent2dFeatureDefineTable() = default;

void DrawComponent2dFeatureDefineTable::Copy(const DrawComponent2dFeatureDefineTable* source)
{
    if (!source || source == this)
        return;
    // Built aside and swapped in once complete, so an exception while copying leaves the old
    // definitions in place.
    std::vector<std::unique_ptr<DrawComponent2dFeatureDefine>> defines;
    defines.reserve(source->m_defines.size());
    for (const auto& define : source->m_defines)
        defines.push_back(std::make_unique<DrawComponent2dFeatureDefine>(*define));
    m_defines.swap(defines);
    // The copied links point into the source table: point them at this table's definitions.
    for (const auto& define : m_defines) {
        for (const auto& member : define->m_features) {
            DrawComponent2dFeature* component = AsComponent(member.get());
            // A component without a link stays without one. A linked one is looked up again by id,
            // which works because the swap has already put the new definitions, in the source's
            // sorted order, into m_defines.
            if (component && component->GetComponentDefine())
                component->SetComponentDefine(GetComponentDefine(component->GetDefineID()));
        }
    }
}

const DrawComponent2dFeatureDefine* DrawComponent2dFeatureDefineTable::GetComponentDefineByIndex(int index) const
{
    if (index < 0 || index >= GetComponentDefineCount())
        return nullptr;
    return DefineAt(index);
}

long DrawComponent2dFeatureDefineTable::GetComponentDefineID(int index) const
{
    const DrawComponent2dFeatureDefine* define = GetComponentDefineByIndex(index);
    return define ? define->GetComponentId() : -1;
}

// Searches from end to end, since the vector is ordered by id and not by name. excludeIndex leaves
// one definition out, so that a replacement may keep its own name; -1 leaves none out.
int DrawComponent2dFeatureDefineTable::DefineNameToIndex(const CString& name, int excludeIndex) const
{
    for (int i = 0; i < GetComponentDefineCount(); ++i) {
        if (i != excludeIndex && DefineAt(i)->GetComponentName().CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}

long DrawComponent2dFeatureDefineTable::GetComponentDefineID(const CString& name) const
{
    const DrawComponent2dFeatureDefine* define = GetComponentDefine(name);
    return define ? define->GetComponentId() : -1;
}

const DrawComponent2dFeatureDefine* DrawComponent2dFeatureDefineTable::GetComponentDefine(const CString& name) const
{
    const int index = DefineNameToIndex(name, -1);
    return index < 0 ? nullptr : DefineAt(index);
}

int DrawComponent2dFeatureDefineTable::DefineIDToIndex(long id) const
{
    auto it = std::lower_bound(m_defines.begin(), m_defines.end(), id,
        [](const std::unique_ptr<DrawComponent2dFeatureDefine>& define, long key) {
            return define->GetComponentId() < key;
        });
    // lower_bound gives the first id not below the key, which need not be the key itself: with ids
    // 2, 5 and 9, a search for 6 stops at 9 and must return -1.
    if (it == m_defines.end() || (*it)->GetComponentId() != id)
        return -1;
    return static_cast<int>(it - m_defines.begin());
}

const DrawComponent2dFeatureDefine* DrawComponent2dFeatureDefineTable::GetComponentDefine(long id) const
{
    const int index = DefineIDToIndex(id);
    return index < 0 ? nullptr : DefineAt(index);
}

CString DrawComponent2dFeatureDefineTable::GetComponentDefineName(long id) const
{
    const DrawComponent2dFeatureDefine* define = GetComponentDefine(id);
    return define ? define->GetComponentName() : CString();
}

// Looks at the content alone. Whether nested components can be linked, form a loop or nest too
// deep is tested separately by the add, replace and restore operations.
int DrawComponent2dFeatureDefineTable::IsValidDefine(const DrawComponent2dFeatureDefine* define,
    int excludeIndex) const
{
    if (!define || define->GetFeatureCount() == 0 || define->GetComponentName().IsEmpty())
        return 0;
    if (DefineNameToIndex(define->GetComponentName(), excludeIndex) >= 0)
        return 0;
    for (int i = 0; i < define->GetFeatureCount(); ++i) {
        if (!ValidateFeature::IsValidFeature(define->GetFeature(i)))
            return 0;
    }
    return 1;
}

int DrawComponent2dFeatureDefineTable::IsValidateComponentDefine(const DrawComponent2dFeatureDefine* define) const
{
    return IsValidDefine(define, -1);
}

// When no definition has the id, the component is left untouched, so a link it already had
// survives a result of 0.
int DrawComponent2dFeatureDefineTable::LinkDrawComponentFeature(DrawComponent2dFeature* component) const
{
    if (!component)
        return 0;
    const DrawComponent2dFeatureDefine* define = GetComponentDefine(component->GetDefineID());
    if (!define)
        return 0;
    component->SetComponentDefine(define);
    return 1;
}

// Members before the failing one are already linked when 0 is returned, so the callers discard the
// copy or put the saved content back.
int DrawComponent2dFeatureDefineTable::LinkMembers(DrawComponent2dFeatureDefine* define) const
{
    for (const auto& member : define->m_features) {
        DrawComponent2dFeature* component = AsComponent(member.get());
        if (component && !LinkDrawComponentFeature(component))
            return 0;
    }
    return 1;
}

// Walks the nested ids with an explicit stack. The starting definition need not be in the table.
// If it places definition 3 and 3 places id 5, then 3 is pushed first and its member matches a
// search for 5.
int DrawComponent2dFeatureDefineTable::ReachesComponentId(const DrawComponent2dFeatureDefine* define, long id) const
{
    // Follows the ids, linked or not, so no way back to the id stays open.
    std::unordered_set<long> visited;
    std::vector<const DrawComponent2dFeatureDefine*> pending{define};
    while (!pending.empty()) {
        const DrawComponent2dFeatureDefine* current = pending.back();
        pending.pop_back();
        for (int i = 0; i < current->GetFeatureCount(); ++i) {
            const DrawComponent2dFeature* component = AsComponent(current->GetFeature(i));
            if (!component)
                continue;
            const long nested = component->GetDefineID();
            if (nested == id)
                return 1;
            // An id seen before is not walked again, so shared definitions cost one visit and a
            // loop that misses the wanted id cannot keep the walk going.
            if (!visited.insert(nested).second)
                continue;
            if (const DrawComponent2dFeatureDefine* next = GetComponentDefine(nested))
                pending.push_back(next);
        }
    }
    return 0;
}

// Recurses along the links, so they must be free of loops before the call. Unlinked components add
// nothing. If A nests B and B nests C, C gives 1, B gives 2 and A gives 3. The map keeps finished
// depths, which hold only while the links below them stay the same.
int DrawComponent2dFeatureDefineTable::GetNestingDepth(const DrawComponent2dFeatureDefine* define, DepthMap& depths)
{
    auto found = depths.find(define);
    if (found != depths.end())
        return found->second;
    int depth = 1;
    for (int i = 0; i < define->GetFeatureCount(); ++i) {
        const DrawComponent2dFeature* component = AsComponent(define->GetFeature(i));
        if (component && component->GetComponentDefine())
            depth = std::max(depth, GetNestingDepth(component->GetComponentDefine(), depths) + 1);
    }
    depths.emplace(define, depth);
    return depth;
}

int DrawComponent2dFeatureDefineTable::GetMaxNestingDepth() const
{
    // Starts empty on each call, because depths measured before a replacement may be out of date;
    // within the call it spares measuring shared definitions twice.
    DepthMap depths;
    int depth = 0;
    for (const auto& define : m_defines)
        depth = std::max(depth, GetNestingDepth(define.get(), depths));
    return depth;
}

long DrawComponent2dFeatureDefineTable::GetNewComponentId() const
{
    if (m_defines.empty())
        return 0;
    // The last entry has the greatest id because the vector is sorted. Gaps are not filled: ids 0,
    // 1 and 7 give 8. Once 7 is deleted, the next id is 2.
    const long largest = m_defines.back()->GetComponentId();
    if (largest == INT32_MAX)
        return -1;
    return largest + 1;
}

// Moves only the owning pointers, not the definitions, so existing links stay valid. A newly
// issued id is already in place at the end, but a restored one may belong further forward.
void DrawComponent2dFeatureDefineTable::SortDefines()
{
    std::stable_sort(m_defines.begin(), m_defines.end(), CompareDefineID);
}

long DrawComponent2dFeatureDefineTable::AddComponentDefine(const DrawComponent2dFeatureDefine* define)
{
    if (!IsValidateComponentDefine(define))
        return -1;
    const long id = GetNewComponentId();
    // -1 names no definition, so it is never issued either.
    if (id == -1)
        return -1;
    auto copy = std::make_unique<DrawComponent2dFeatureDefine>(*define);
    copy->SetComponentId(id);
    // The copy is not in the table yet, so a member that places the new id itself finds no
    // definition and the add is refused. That is why no separate loop check is needed here.
    if (!LinkMembers(copy.get()))
        return -1;
    DepthMap depths;
    if (GetNestingDepth(copy.get(), depths) > MAX_FEATURE_NESTING_DEPTH)
        return -1;
    m_defines.push_back(std::move(copy));
    SortDefines();
    return id;
}

long DrawComponent2dFeatureDefineTable::AddComponentDefine(const DrawComponent2dFeatureDefineTable* source, long id)
{
    return source && source->IsComponentIdExists(id) ? id : -1;
}

int DrawComponent2dFeatureDefineTable::SetComponentDefine(long id, const DrawComponent2dFeatureDefine* define)
{
    const int index = DefineIDToIndex(id);
    if (index < 0 || !IsValidDefine(define, index))
        return 0;
    // A definition reaching its own id would make full resolution endless.
    if (ReachesComponentId(define, id))
        return 0;
    DrawComponent2dFeatureDefine* stored = DefineAt(index);
    DrawComponent2dFeatureDefine saved(*stored);
    // The stored object stays, so every link to it stays valid.
    stored->Copy(define);
    // Copy brought the source's id along. The old id must be back before LinkMembers searches the
    // vector, which depends on the ids being in order.
    stored->SetComponentId(id);
    // The whole table is measured because deeper content here also deepens the definitions that
    // nest it: if this one grows from depth 1 to 3, a definition that places it grows from 2 to 4
    // or more.
    if (LinkMembers(stored) && GetMaxNestingDepth() <= MAX_FEATURE_NESTING_DEPTH)
        return 1;
    // The saved copy holds the former id, name, members, template and flag, so this one call
    // undoes the replacement.
    stored->Copy(&saved);
    return 0;
}

int DrawComponent2dFeatureDefineTable::RestoreComponentDefine(const DrawComponent2dFeatureDefine* define)
{
    if (!define || IsComponentIdExists(define->GetComponentId()) || !IsValidateComponentDefine(define))
        return 0;
    // A restored id may already be placed by stored definitions, so a loop is possible: if
    // definition 3 places id 5, restoring 5 with a member that places 3 is refused.
    if (ReachesComponentId(define, define->GetComponentId()))
        return 0;
    auto copy = std::make_unique<DrawComponent2dFeatureDefine>(*define);
    if (!LinkMembers(copy.get()))
        return 0;
    DepthMap depths;
    if (GetNestingDepth(copy.get(), depths) > MAX_FEATURE_NESTING_DEPTH)
        return 0;
    m_defines.push_back(std::move(copy));
    SortDefines();
    return 1;
}

int DrawComponent2dFeatureDefineTable::DeleteComponentDefine(long id)
{
    const int index = DefineIDToIndex(id);
    // Deleting a nested definition would leave links in other definitions pointing at a destroyed
    // object. Placed components outside the table are not looked at here.
    if (index < 0 || IsNestedComponentDefine(id))
        return 0;
    m_defines.erase(m_defines.begin() + index);
    return 1;
}

int DrawComponent2dFeatureDefineTable::SetComponentDefineName(long id, const CString& name)
{
    const int index = DefineIDToIndex(id);
    if (index < 0)
        return 0;
    DrawComponent2dFeatureDefine* define = DefineAt(index);
    // No index is excluded, so the definition's own name counts as taken: changing "Bolt" to
    // "BOLT" returns 0.
    if (define->GetComponentName().Compare(name) == 0 || DefineNameToIndex(name, -1) >= 0)
        return 0;
    return define->SetComponentName(name);
}

int DrawComponent2dFeatureDefineTable::SetComponentDefineAttribute(long id, const FeatureAttribute& attribute,
    BOOL prompt)
{
    const int index = DefineIDToIndex(id);
    if (index < 0)
        return 0;
    DrawComponent2dFeatureDefine* define = DefineAt(index);
    // The flag is set only with the template, so a refusal changes nothing.
    if (!define->SetAttribute(attribute))
        return 0;
    define->SetAttributePrompt(prompt);
    return 1;
}

// Compares ids rather than links, so a component that was never linked counts as well.
int DrawComponent2dFeatureDefineTable::IsNestedComponentDefine(long id) const
{
    for (const auto& define : m_defines) {
        if (define->GetComponentId() == id)
            continue;
        for (const auto& member : define->m_features) {
            const DrawComponent2dFeature* component = AsComponent(member.get());
            if (component && component->GetDefineID() == id)
                return 1;
        }
    }
    return 0;
}

void DrawComponent2dFeatureDefineTable::DeleteAllDefines()
{
    m_defines.clear();
}

void DrawComponent2dFeatureDefineTable::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_defines.size());
        for (const auto& define : m_defines)
            define->Serialize(ar, version);
        return;
    }
    DeleteAllDefines();
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The count is widened before multiplying, because the largest one, 2147483647, times 9 bytes
    // does not fit in 32 bits.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * kMinDefineRecordSize);
    // Finds definitions by id during loading, when m_defines is still in record order and the
    // halving search cannot be used until SortDefines has run.
    std::unordered_map<long, const DrawComponent2dFeatureDefine*> read;
    DepthMap depths;
    for (int32_t i = 0; i < count; ++i) {
        auto define = std::make_unique<DrawComponent2dFeatureDefine>();
        define->Serialize(ar, version);
        // The halving search needs unique ids.
        if (!read.emplace(define->GetComponentId(), define.get()).second)
            AfxThrowArchiveException(CArchiveException::genericException);
        // Only definitions read before this one are linked: never the one being read.
        for (const auto& member : define->m_features) {
            DrawComponent2dFeature* component = AsComponent(member.get());
            if (!component)
                continue;
            auto target = read.find(component->GetDefineID());
            if (target != read.end() && target->second != define.get())
                component->SetComponentDefine(target->second);
        }
        // Definitions read earlier get no further links in this loop, so their depths in the
        // shared map remain correct for the later ones.
        if (GetNestingDepth(define.get(), depths) > MAX_FEATURE_NESTING_DEPTH)
            AfxThrowArchiveException(CArchiveException::genericException);
        m_defines.push_back(std::move(define));
    }
    SortDefines();
}
