#pragma once

#include "ParameterItemBase.h"

#include <TColgp_SequenceOfPnt2d.hxx>

/// What feature lists and feature sequences share: record ids in pick order with the paper
/// point of each pick, a finished flag that ends the input, the type filter and the
/// editable-only flag. Values and copies are taken only from an item of the same class. It has
/// no run-time class of its own: in that tree both classes derive from ParameterItemBase.
class FeaturePickArrayItem : public ParameterItemBase {
public:
    ~FeaturePickArrayItem() override;

    /// Drops the ids, the points and the finished flag even when not clearable; empties the
    /// item only when clearable. Always 1.
    int Clear() override;
    /// Takes the other's ids and points; the item is empty when they are none, else filled
    /// with the other's finished flag.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    /// Same finished flag and the same id at every position.
    int IsEqual(const ParameterItemBase* other) const override;

    /// 1 when the id is held.
    int Contains(int id) const;
    /// 0 when empty, else 1 and a copy of the ids in order.
    int GetFeatureIds(CDWordArray& ids) const;
    int GetFeatureCount() const { return static_cast<int>(m_ids.GetSize()); }

    DWORD GetFeatureFilter() const { return m_featureFilter; }
    void SetFeatureFilter(DWORD mask) { m_featureFilter = mask; }
    /// 1 when the user has ended the input.
    int IsFinished() const { return m_finished; }
    void SetFinished(int finished) { m_finished = finished; }
    int IsEditableOnly() const { return m_editableOnly; }
    void SetEditableOnly(int editableOnly) { m_editableOnly = editableOnly; }

protected:
    explicit FeaturePickArrayItem(int type);

    /// The other item when it is of this item's class (this item included), else null.
    const FeaturePickArrayItem* PickSource(const ParameterItemBase* other) const;
    /// The index of the id's first place, -1 when it is not held.
    int IndexOf(int id) const;
    void Append(int id, const gp_Pnt2d& point);
    void RemoveAtIndex(int index);

    CDWordArray m_ids;
    TColgp_SequenceOfPnt2d m_points;
    DWORD m_featureFilter;
    int m_finished;
    int m_editableOnly;
};

/// An ordered list of picked features in which each feature stands once: picking a feature
/// again takes it out.
class FeatureListParameterItem : public FeaturePickArrayItem {
    DECLARE_DYNCREATE(FeatureListParameterItem)

public:
    FeatureListParameterItem();
    FeatureListParameterItem(const FeatureListParameterItem& other);
    ~FeatureListParameterItem() override;

    void CopyFrom(const ParameterItemBase* other) override;

    /// Removes a held id with its point (an emptied list is empty and unfinished again), or
    /// appends a new one and fills the item; 1.
    int ToggleFeature(int id, const gp_Pnt2d& pickPoint);
    /// Removes the id with its point and the finished flag, emptying the item when none is
    /// left; 0 when it is not held.
    int RemoveFeature(int id);

    /// A setting copied with the item; nothing here reads it.
    int GetFurtherSetting() const { return m_furtherSetting; }
    void SetFurtherSetting(int setting) { m_furtherSetting = setting; }

private:
    int m_furtherSetting;
};

/// A sequence of picked features in pick order; a feature may stand in it several times.
class FeatureSequenceParameterItem : public FeaturePickArrayItem {
    DECLARE_DYNCREATE(FeatureSequenceParameterItem)

public:
    FeatureSequenceParameterItem();
    FeatureSequenceParameterItem(const FeatureSequenceParameterItem& other);
    ~FeatureSequenceParameterItem() override;

    /// Appends the id and its pick point and fills the item; 1.
    int AppendFeature(int id, const gp_Pnt2d& pickPoint);
    /// Replaces ids and points and drops the finished flag; the item is empty when no id is
    /// given. 0 and no change when the two counts differ.
    int SetFeatures(const CDWordArray& ids, const TColgp_SequenceOfPnt2d& points);
    /// Removes the last id and point, emptying the item when none is left; 0 when there is
    /// none.
    int RemoveLastFeature();
    /// 0 when empty, else 1 and a copy of the pick points in order.
    int GetPoints(TColgp_SequenceOfPnt2d& points) const;
};
