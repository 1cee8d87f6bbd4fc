/*
 * Keeps a set of chosen feature ids and, beside it, a list of ranges that records which ids came
 * in together, with the kind and outline of that step. AddIds, AddRange, ReplaceIds and
 * ReplaceRange all end in Step, which updates both lists and sets m_empty from the result. An id
 * sits in at most one range, and in none after ClearRanges, so the set alone decides what is
 * chosen. The allowed-mode masks are separate settings, which the Choose methods use to replace a
 * mode that is not permitted.
 */
#include "FeatureGroupParameterItem.h"

#include <initializer_list>

IMPLEMENT_DYNCREATE(FeatureGroupParameterItem, ParameterItemBase)

namespace {

// The ids come out in ascending order, as the set keeps them. A negative id survives the cast: -1
// is stored as 0xFFFFFFFF, and Step's cast back to int gives -1 again.
void CopyIds(const std::set<int>& from, CDWordArray& to)
{
    to.RemoveAll();
    for (int id : from)
        to.Add(static_cast<DWORD>(id));
}

// Modes are bits of the allowed mask. Mode 0 and an allowed mode are returned unchanged; otherwise
// the first allowed mode in the given order wins. With mode 1, mask 2 and order {1, 2} the result
// is 2. If no mode in the order is allowed, the requested one comes back, so a caller cannot take
// the result as permitted.
int ChooseMode(int optionMode, DWORD allowed, std::initializer_list<int> order)
{
    if (optionMode == 0 || (allowed & static_cast<DWORD>(optionMode)) != 0)
        return optionMode;
    for (int mode : order) {
        if ((allowed & static_cast<DWORD>(mode)) != 0)
            return mode;
    }
    return optionMode;
}

} // namespace

FeatureGroupParameterItem::FeatureGroupParameterItem()
    : ParameterItemBase(ParameterItemTypeFeatureGroup), m_featureFilter(0xFFFFFFFFu), m_takesSelection(0), m_editableOnly(0), m_toggleMode(1), m_allowedSideModes(0xFFFF), m_allowedPartModes(0xFFFF), m_allowedShapeModes(0xFFFF)
{
}

FeatureGroupParameterItem::FeatureGroupParameterItem(const FeatureGroupParameterItem& other)
    : FeatureGroupParameterItem()
{
    CopyFrom(&other);
}

FeatureGroupParameterItem::~FeatureGroupParameterItem() = default;

FeatureGroupParameterItem::RangeList FeatureGroupParameterItem::CopyRanges(const RangeList& ranges)
{
    RangeList copies;
    copies.reserve(ranges.size());
    for (const auto& range : ranges)
        copies.push_back(std::make_unique<Range>(*range));
    return copies;
}

void FeatureGroupParameterItem::RemoveAll()
{
    m_ids.clear();
    m_ranges.clear();
}

int FeatureGroupParameterItem::Clear()
{
    RemoveAll();
    // Without m_clearable the flag keeps its value although the ids are gone, so GetFeatureIds
    // tests the set as well as the flag.
    if (m_clearable)
        m_empty = 1;
    return 1;
}

int FeatureGroupParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    const int result = TakeValue<FeatureGroupParameterItem>(other, [this](const FeatureGroupParameterItem& source) {
        if (&source == this)
            return;
        m_ids = source.m_ids;
        m_ranges = CopyRanges(source.m_ranges);
    });
    // A filled source may hold no ids; this item then counts as empty.
    if (result && !IsEmpty() && m_ids.empty())
        m_empty = 1;
    return result;
}

void FeatureGroupParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const FeatureGroupParameterItem* source = CopySource<FeatureGroupParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_ranges = CopyRanges(source->m_ranges);
    m_ids = source->m_ids;
    m_featureFilter = source->m_featureFilter;
    m_takesSelection = source->m_takesSelection;
    m_editableOnly = source->m_editableOnly;
    m_toggleMode = source->m_toggleMode;
    m_allowedSideModes = source->m_allowedSideModes;
    m_allowedPartModes = source->m_allowedPartModes;
    m_allowedShapeModes = source->m_allowedShapeModes;
}

int FeatureGroupParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<FeatureGroupParameterItem>(other, [this](const FeatureGroupParameterItem& source) {
        // Only the ids are compared, so the same features chosen in different steps are equal.
        return m_ids == source.m_ids;
    });
}

void FeatureGroupParameterItem::RemoveFromRanges(int id, Range* pending)
{
    for (auto it = m_ranges.begin(); it != m_ranges.end(); ++it) {
        if ((*it)->ids.erase(id) == 0)
            continue;
        // A range that loses its last id is removed. The erase invalidates the iterator, so the
        // method has to return right after it.
        if ((*it)->ids.empty())
            m_ranges.erase(it);
        return;
    }
    // An id given twice in one step sits in the step's own range.
    if (pending != nullptr)
        pending->ids.erase(id);
}

// In toggle mode 1 an id that is already chosen is taken out and a new one is added: with {1, 2}
// chosen, the ids 2 and 3 leave {1, 3} and a new range {3}. In other modes the old choice is
// dropped first. An id given twice in one call cancels itself, so {5, 5} on an empty item leaves
// it empty and adds no range.
void FeatureGroupParameterItem::Step(const CDWordArray& ids, int kind, const TColgp_SequenceOfPnt2d& outline)
{
    if (m_toggleMode != 1)
        RemoveAll();
    auto range = std::make_unique<Range>();
    range->kind = kind;
    range->outline = outline;
    for (DWORD word : ids) {
        const int id = static_cast<int>(word);
        if (m_ids.erase(id) != 0) {
            RemoveFromRanges(id, range.get());
        } else {
            m_ids.insert(id);
            range->ids.insert(id);
        }
    }
    m_empty = m_ids.empty() ? 1 : 0;
    if (!range->ids.empty())
        m_ranges.push_back(std::move(range));
}

int FeatureGroupParameterItem::AddRange(const CDWordArray& ids, int kind, const TColgp_SequenceOfPnt2d& outline)
{
    Step(ids, kind, outline);
    return 1;
}

int FeatureGroupParameterItem::AddIds(const CDWordArray& ids)
{
    return AddRange(ids, 0, TColgp_SequenceOfPnt2d());
}

int FeatureGroupParameterItem::ReplaceRange(const CDWordArray& ids, int kind, const TColgp_SequenceOfPnt2d& outline)
{
    RemoveAll();
    Step(ids, kind, outline);
    return 1;
}

int FeatureGroupParameterItem::ReplaceIds(const CDWordArray& ids)
{
    return ReplaceRange(ids, 0, TColgp_SequenceOfPnt2d());
}

int FeatureGroupParameterItem::RemoveId(int id)
{
    if (m_ids.erase(id) == 0)
        return 0;
    RemoveFromRanges(id, nullptr);
    if (m_ids.empty())
        m_empty = 1;
    return 1;
}

int FeatureGroupParameterItem::GetFeatureIds(CDWordArray& ids) const
{
    if (IsEmpty() || m_ids.empty())
        return 0;
    CopyIds(m_ids, ids);
    return 1;
}

int FeatureGroupParameterItem::GetRange(int index, CDWordArray& ids, int& kind, TColgp_SequenceOfPnt2d& outline) const
{
    if (IsEmpty() || index < 0 || index >= GetRangeCount())
        return 0;
    const Range& range = *m_ranges[static_cast<size_t>(index)];
    if (range.ids.empty())
        return 0;
    CopyIds(range.ids, ids);
    kind = range.kind;
    outline = range.outline;
    return 1;
}

void FeatureGroupParameterItem::ClearRanges()
{
    m_ranges.clear();
}

int FeatureGroupParameterItem::Contains(int id) const
{
    return m_ids.count(id) != 0 ? 1 : 0;
}

int FeatureGroupParameterItem::ChooseSideMode(int optionMode) const
{
    return ChooseMode(optionMode, m_allowedSideModes, {1, 2});
}

int FeatureGroupParameterItem::ChoosePartMode(int optionMode) const
{
    return ChooseMode(optionMode, m_allowedPartModes, {1, 2});
}

int FeatureGroupParameterItem::ChooseShapeMode(int optionMode) const
{
    // Mode 4 is not among the fallbacks: it is returned only when asked for. With mode 4 and mask
    // 24 the result is 8.
    return ChooseMode(optionMode, m_allowedShapeModes, {1, 2, 8, 16});
}
