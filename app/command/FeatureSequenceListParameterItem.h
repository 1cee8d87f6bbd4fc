#pragma once

#include "FeatureListParameterItem.h"

#include <memory>
#include <vector>

/// A list of feature sequences (for example the outlines of a hatch's holes): picks go into
/// the last sequence until it is finished, then a new one begins; a finished flag of its own
/// ends the whole list. The item owns its sequences.
class FeatureSequenceListParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(FeatureSequenceListParameterItem)

public:
    FeatureSequenceListParameterItem();
    FeatureSequenceListParameterItem(const FeatureSequenceListParameterItem& other);
    ~FeatureSequenceListParameterItem() override;

    /// Deletes the sequences and drops the finished flag even when not clearable; empties the
    /// item only when clearable. Always 1.
    int Clear() override;
    /// Takes copies of the other's sequences and its finished flag.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    /// Same finished flag and equal sequences at every position.
    int IsEqual(const ParameterItemBase* other) const override;

    /// Appends the pick to the last sequence, beginning a new one when there is none or the
    /// last is finished; fills the item and drops its finished flag. 1.
    int AddPick(int id, const gp_Pnt2d& pickPoint);
    /// Finishes the last sequence; 0 when there is none or it holds no feature.
    int FinishLastSequence();
    /// The last sequence's finished flag; 0 when there is none.
    int IsLastSequenceFinished() const;
    /// The number of ids of the last sequence; 0 when there is none.
    int GetLastSequenceCount() const;
    /// 0 when the item is empty, the index names no sequence or that sequence is empty; else
    /// 1 and a copy of its ids.
    int GetFeatureIds(int index, CDWordArray& ids) const;
    /// As GetFeatureIds, for the pick points.
    int GetPoints(int index, TColgp_SequenceOfPnt2d& points) const;
    int GetSequenceCount() const { return static_cast<int>(m_sequences.size()); }
    /// The sequence at the index, owned by the item; null outside the sequences.
    const FeatureSequenceParameterItem* GetSequence(int index) const;

    DWORD GetFeatureFilter() const { return m_featureFilter; }
    void SetFeatureFilter(DWORD mask) { m_featureFilter = mask; }
    /// 1 when the whole list is complete.
    int IsFinished() const { return m_finished; }
    void SetFinished(int finished) { m_finished = finished; }
    int IsEditableOnly() const { return m_editableOnly; }
    void SetEditableOnly(int editableOnly) { m_editableOnly = editableOnly; }

private:
    using SequenceList = std::vector<std::unique_ptr<FeatureSequenceParameterItem>>;

    static SequenceList CopySequences(const SequenceList& sequences);

    DWORD m_featureFilter;
    SequenceList m_sequences;
    int m_finished;
    int m_editableOnly;
};
