/*
 * Groups picks into sequences, each an owned FeatureSequenceParameterItem. AddPick feeds the last
 * sequence, FinishLastSequence closes it, and the next pick then opens another. Two levels of
 * finished flag are at work: one in each sequence, which steers AddPick, and one on the list
 * itself, which callers set through SetFinished and a new pick drops. Reading goes by sequence
 * index and is handed on to the sequence.
 */
#include "FeatureSequenceListParameterItem.h"

IMPLEMENT_DYNCREATE(FeatureSequenceListParameterItem, ParameterItemBase)

FeatureSequenceListParameterItem::FeatureSequenceListParameterItem()
    : ParameterItemBase(ParameterItemTypeFeatureSequenceList), m_featureFilter(0xFFFFFFFFu), m_finished(0), m_editableOnly(0)
{
}

FeatureSequenceListParameterItem::FeatureSequenceListParameterItem(const FeatureSequenceListParameterItem& other)
    : FeatureSequenceListParameterItem()
{
    CopyFrom(&other);
}

FeatureSequenceListParameterItem::~FeatureSequenceListParameterItem() = default;

// Sequences are held by unique_ptr, so the list cannot be copied directly; each is rebuilt through
// its copy constructor, which brings ids, points and finished flag along.
FeatureSequenceListParameterItem::SequenceList FeatureSequenceListParameterItem::CopySequences(const SequenceList& sequences)
{
    SequenceList copies;
    copies.reserve(sequences.size());
    for (const auto& sequence : sequences)
        copies.push_back(std::make_unique<FeatureSequenceParameterItem>(*sequence));
    return copies;
}

int FeatureSequenceListParameterItem::Clear()
{
    m_sequences.clear();
    m_finished = 0;
    if (m_clearable)
        m_empty = 1;
    return 1;
}

int FeatureSequenceListParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    return TakeValue<FeatureSequenceListParameterItem>(other, [this](const FeatureSequenceListParameterItem& source) {
        if (&source != this)
            m_sequences = CopySequences(source.m_sequences);
        m_finished = source.m_finished;
    });
}

void FeatureSequenceListParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const FeatureSequenceListParameterItem* source = CopySource<FeatureSequenceListParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_sequences = CopySequences(source->m_sequences);
    m_featureFilter = source->m_featureFilter;
    m_finished = source->m_finished;
    m_editableOnly = source->m_editableOnly;
}

int FeatureSequenceListParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<FeatureSequenceListParameterItem>(other, [this](const FeatureSequenceListParameterItem& source) {
        if (m_finished != source.m_finished || m_sequences.size() != source.m_sequences.size())
            return false;
        for (size_t i = 0; i < m_sequences.size(); ++i) {
            // Sequence equality covers ids, their order and the finished flag, not the pick
            // points.
            if (!m_sequences[i]->IsEqual(source.m_sequences[i].get()))
                return false;
        }
        return true;
    });
}

int FeatureSequenceListParameterItem::AddPick(int id, const gp_Pnt2d& pickPoint)
{
    // Picks 3 and 4, a finish, then pick 9 give the sequences (3, 4) and (9).
    if (m_sequences.empty() || m_sequences.back()->IsFinished())
        m_sequences.push_back(std::make_unique<FeatureSequenceParameterItem>());
    const int result = m_sequences.back()->AppendFeature(id, pickPoint);
    if (result) {
        m_empty = 0;
        m_finished = 0;
    }
    return result;
}

int FeatureSequenceListParameterItem::FinishLastSequence()
{
    if (m_sequences.empty() || m_sequences.back()->IsEmpty() || m_sequences.back()->GetFeatureCount() == 0)
        return 0;
    // The list's own flag is not touched; this just makes the next AddPick begin a new sequence.
    m_sequences.back()->SetFinished(1);
    return 1;
}

int FeatureSequenceListParameterItem::IsLastSequenceFinished() const
{
    return m_sequences.empty() ? 0 : m_sequences.back()->IsFinished();
}

int FeatureSequenceListParameterItem::GetLastSequenceCount() const
{
    return m_sequences.empty() ? 0 : m_sequences.back()->GetFeatureCount();
}

// The pointer survives later AddPick calls, because a growing vector moves the owners and not the
// sequences, but Clear, or taking another item's value or copy, destroys the sequence behind it.
const FeatureSequenceParameterItem* FeatureSequenceListParameterItem::GetSequence(int index) const
{
    // Tested before the cast, since a negative index would turn into a huge size_t.
    if (index < 0 || index >= GetSequenceCount())
        return nullptr;
    return m_sequences[static_cast<size_t>(index)].get();
}

int FeatureSequenceListParameterItem::GetFeatureIds(int index, CDWordArray& ids) const
{
    const FeatureSequenceParameterItem* sequence = IsEmpty() ? nullptr : GetSequence(index);
    return sequence != nullptr ? sequence->GetFeatureIds(ids) : 0;
}

int FeatureSequenceListParameterItem::GetPoints(int index, TColgp_SequenceOfPnt2d& points) const
{
    const FeatureSequenceParameterItem* sequence = IsEmpty() ? nullptr : GetSequence(index);
    return sequence != nullptr ? sequence->GetPoints(points) : 0;
}
