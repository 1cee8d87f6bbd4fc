/*
 * Keeps picked feature ids and their pick points in two parallel containers, where the id at index
 * i belongs to point i + 1. The shared base does the storing, copying and comparing, and two
 * classes built on it decide what a repeated pick does: the list takes the feature out again, the
 * sequence appends it once more. A pick enters through ToggleFeature or AppendFeature, both of
 * which go through Append and then mark the item filled. Removals go through RemoveAtIndex, so ids
 * and points stay in step.
 */
#include "FeatureListParameterItem.h"

IMPLEMENT_DYNCREATE(FeatureListParameterItem, ParameterItemBase)
IMPLEMENT_DYNCREATE(FeatureSequenceParameterItem, ParameterItemBase)

FeaturePickArrayItem::FeaturePickArrayItem(int type)
    : ParameterItemBase(type), m_featureFilter(0xFFFFFFFFu), m_finished(0), m_editableOnly(0)
{
}

FeaturePickArrayItem::~FeaturePickArrayItem() = default;

const FeaturePickArrayItem* FeaturePickArrayItem::PickSource(const ParameterItemBase* other) const
{
    // Run-time classes are compared for identity, so a list refuses a sequence and the reverse,
    // although both share this base; the cast below relies on it.
    if (other == nullptr || other->GetRuntimeClass() != GetRuntimeClass())
        return nullptr;
    return static_cast<const FeaturePickArrayItem*>(other);
}

int FeaturePickArrayItem::Clear()
{
    m_ids.RemoveAll();
    m_points.Clear();
    m_finished = 0;
    if (m_clearable)
        m_empty = 1;
    return 1;
}

int FeaturePickArrayItem::SetValueFrom(const ParameterItemBase* other)
{
    const FeaturePickArrayItem* source = PickSource(other);
    if (source == nullptr)
        return 0;
    if (source->IsEmpty()) {
        // Clear leaves m_empty alone on a non-clearable item, so such a target loses its ids
        // without becoming empty.
        Clear();
        return 1;
    }
    if (source != this) {
        m_ids.Copy(source->m_ids);
        m_points = source->m_points;
    }
    if (m_ids.IsEmpty()) {
        m_empty = 1;
    } else {
        m_empty = 0;
        m_finished = source->m_finished;
    }
    return 1;
}

void FeaturePickArrayItem::CopyFrom(const ParameterItemBase* other)
{
    const FeaturePickArrayItem* source = CopySource<FeaturePickArrayItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_ids.Copy(source->m_ids);
    m_points = source->m_points;
    m_featureFilter = source->m_featureFilter;
    m_finished = source->m_finished;
    m_editableOnly = source->m_editableOnly;
}

int FeaturePickArrayItem::IsEqual(const ParameterItemBase* other) const
{
    const FeaturePickArrayItem* source = PickSource(other);
    if (source == nullptr)
        return 0;
    // Two empty items are equal whatever their finished flags say.
    if (IsEmpty() || source->IsEmpty())
        return IsEmpty() && source->IsEmpty() ? 1 : 0;
    if (m_finished != source->m_finished || m_ids.GetSize() != source->m_ids.GetSize())
        return 0;
    // Order counts and pick points do not: ids 4, 7 differ from 7, 4, while the same ids picked
    // elsewhere are equal.
    for (INT_PTR i = 0; i < m_ids.GetSize(); ++i) {
        if (m_ids[i] != source->m_ids[i])
            return 0;
    }
    return 1;
}

int FeaturePickArrayItem::Contains(int id) const
{
    return IndexOf(id) >= 0 ? 1 : 0;
}

int FeaturePickArrayItem::GetFeatureIds(CDWordArray& ids) const
{
    if (IsEmpty())
        return 0;
    if (&ids != &m_ids)
        ids.Copy(m_ids);
    return 1;
}

int FeaturePickArrayItem::IndexOf(int id) const
{
    for (INT_PTR i = 0; i < m_ids.GetSize(); ++i) {
        // Ids are stored as DWORD; casting back lets a negative id match, as -1 is held as
        // 0xFFFFFFFF.
        if (static_cast<int>(m_ids[i]) == id)
            return static_cast<int>(i);
    }
    return -1;
}

void FeaturePickArrayItem::Append(int id, const gp_Pnt2d& point)
{
    m_ids.Add(static_cast<DWORD>(id));
    m_points.Append(point);
}

void FeaturePickArrayItem::RemoveAtIndex(int index)
{
    m_ids.RemoveAt(index);
    // OCCT sequences count from 1 and the id array from 0, so removing id index 2 removes point 3.
    m_points.Remove(index + 1);
}

FeatureListParameterItem::FeatureListParameterItem()
    : FeaturePickArrayItem(ParameterItemTypeFeatureList), m_furtherSetting(0)
{
}

FeatureListParameterItem::FeatureListParameterItem(const FeatureListParameterItem& other)
    : FeatureListParameterItem()
{
    CopyFrom(&other);
}

FeatureListParameterItem::~FeatureListParameterItem() = default;

void FeatureListParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const FeatureListParameterItem* source = CopySource<FeatureListParameterItem>(other);
    if (source == nullptr)
        return;
    FeaturePickArrayItem::CopyFrom(source);
    m_furtherSetting = source->m_furtherSetting;
}

int FeatureListParameterItem::ToggleFeature(int id, const gp_Pnt2d& pickPoint)
{
    // With ids 5, 8, 9, toggling 8 leaves 5, 9; toggling it again gives 5, 9, 8, as a returning
    // feature goes to the end.
    const int index = IndexOf(id);
    if (index < 0) {
        Append(id, pickPoint);
        m_empty = 0;
        return 1;
    }
    RemoveAtIndex(index);
    if (m_ids.IsEmpty()) {
        m_empty = 1;
        m_finished = 0;
    }
    return 1;
}

int FeatureListParameterItem::RemoveFeature(int id)
{
    const int index = IndexOf(id);
    if (index < 0)
        return 0;
    RemoveAtIndex(index);
    m_finished = 0;
    if (m_ids.IsEmpty())
        m_empty = 1;
    return 1;
}

FeatureSequenceParameterItem::FeatureSequenceParameterItem()
    : FeaturePickArrayItem(ParameterItemTypeFeatureSequence)
{
}

FeatureSequenceParameterItem::FeatureSequenceParameterItem(const FeatureSequenceParameterItem& other)
    : FeatureSequenceParameterItem()
{
    CopyFrom(&other);
}

FeatureSequenceParameterItem::~FeatureSequenceParameterItem() = default;

int FeatureSequenceParameterItem::AppendFeature(int id, const gp_Pnt2d& pickPoint)
{
    Append(id, pickPoint);
    m_empty = 0;
    return 1;
}

int FeatureSequenceParameterItem::SetFeatures(const CDWordArray& ids, const TColgp_SequenceOfPnt2d& points)
{
    // Checked before anything is written, so a refused call leaves ids and points paired as they
    // were.
    if (ids.GetSize() != points.Length())
        return 0;
    if (&ids != &m_ids)
        m_ids.Copy(ids);
    if (&points != &m_points)
        m_points = points;
    m_finished = 0;
    m_empty = m_ids.IsEmpty() ? 1 : 0;
    return 1;
}

int FeatureSequenceParameterItem::RemoveLastFeature()
{
    // Both tests are needed: Clear on a non-clearable item can leave it filled with no ids, and
    // the index below would then be -1.
    if (IsEmpty() || m_ids.IsEmpty())
        return 0;
    RemoveAtIndex(static_cast<int>(m_ids.GetSize()) - 1);
    if (m_ids.IsEmpty())
        m_empty = 1;
    return 1;
}

int FeatureSequenceParameterItem::GetPoints(TColgp_SequenceOfPnt2d& points) const
{
    if (IsEmpty())
        return 0;
    if (&points != &m_points)
        points = m_points;
    return 1;
}
