#pragma once

#include "ParameterItemBase.h"

#include <TColgp_SequenceOfPnt2d.hxx>

#include <memory>
#include <set>
#include <vector>

/// A set of selected features with the selection steps (ranges) that built it. Each range
/// holds the ids its step added, the step's shape (1 rectangle, 2 polygon, 4 pick at a point,
/// 8 line, 16 polyline, 0 none) and its outline; every id of a range is in the set, and a range
/// left without ids is dropped. Ids come out in ascending order.
class FeatureGroupParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(FeatureGroupParameterItem)

public:
    FeatureGroupParameterItem();
    FeatureGroupParameterItem(const FeatureGroupParameterItem& other);
    ~FeatureGroupParameterItem() override;

    /// Drops the set and the ranges even when not clearable; empties the item only when
    /// clearable. Always 1.
    int Clear() override;
    /// Takes the other's set and copies of its ranges; empty when the set is.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    /// The same ids.
    int IsEqual(const ParameterItemBase* other) const override;

    /// One selection step: in toggle mode 1 ids already selected leave the set (and their
    /// ranges), the others join it in a new range of the kind and outline; in any other mode
    /// the step replaces the set. 1.
    int AddRange(const CDWordArray& ids, int kind, const TColgp_SequenceOfPnt2d& outline);
    /// A step without a shape (kind 0, no outline).
    int AddIds(const CDWordArray& ids);
    /// Empties the set and the ranges, then the step.
    int ReplaceRange(const CDWordArray& ids, int kind, const TColgp_SequenceOfPnt2d& outline);
    int ReplaceIds(const CDWordArray& ids);
    /// Takes the id out of the set and its range, emptying the item when the set is left
    /// empty; 0 when it is not selected.
    int RemoveId(int id);
    /// 0 when empty or without ids, else 1 and the ids.
    int GetFeatureIds(CDWordArray& ids) const;
    /// 0 when empty, outside the ranges or for a range without ids; else 1 and the range's
    /// ids, kind and outline.
    int GetRange(int index, CDWordArray& ids, int& kind, TColgp_SequenceOfPnt2d& outline) const;
    /// Deletes the ranges; the set stays.
    void ClearRanges();
    int GetRangeCount() const { return static_cast<int>(m_ranges.size()); }
    int GetFeatureCount() const { return static_cast<int>(m_ids.size()); }
    /// 1 when the id is selected.
    int Contains(int id) const;

    DWORD GetFeatureFilter() const { return m_featureFilter; }
    void SetFeatureFilter(DWORD mask) { m_featureFilter = mask; }
    int TakesSelection() const { return m_takesSelection; }
    void SetTakesSelection(int takes) { m_takesSelection = takes; }
    int IsEditableOnly() const { return m_editableOnly; }
    void SetEditableOnly(int editableOnly) { m_editableOnly = editableOnly; }
    /// 1: a step adds to the set and toggles what it holds; any other value: a step replaces it.
    int GetToggleMode() const { return m_toggleMode; }
    void SetToggleMode(int mode) { m_toggleMode = mode; }
    /// Masks of the selection side modes (1, 2), part modes (1, 2) and range shapes (1, 2, 4,
    /// 8, 16) the item allows.
    DWORD GetAllowedSideModes() const { return m_allowedSideModes; }
    void SetAllowedSideModes(DWORD mask) { m_allowedSideModes = mask; }
    DWORD GetAllowedPartModes() const { return m_allowedPartModes; }
    void SetAllowedPartModes(DWORD mask) { m_allowedPartModes = mask; }
    DWORD GetAllowedShapeModes() const { return m_allowedShapeModes; }
    void SetAllowedShapeModes(DWORD mask) { m_allowedShapeModes = mask; }
    /// The mode to use while the item is awaited, given the option's mode: the option's when
    /// it is 0 or allowed, else the first allowed of 1, 2, 8, 16 (shapes) or 1, 2 (sides,
    /// parts), else the option's.
    int ChooseSideMode(int optionMode) const;
    int ChoosePartMode(int optionMode) const;
    int ChooseShapeMode(int optionMode) const;

private:
    struct Range {
        std::set<int> ids;
        int kind = 0;
        TColgp_SequenceOfPnt2d outline;
    };
    using RangeList = std::vector<std::unique_ptr<Range>>;

    static RangeList CopyRanges(const RangeList& ranges);
    void Step(const CDWordArray& ids, int kind, const TColgp_SequenceOfPnt2d& outline);
    /// Takes the id out of the first range (or the new range) holding it, dropping an emptied
    /// range of the list.
    void RemoveFromRanges(int id, Range* pending);
    void RemoveAll();

    RangeList m_ranges;
    std::set<int> m_ids;
    DWORD m_featureFilter;
    int m_takesSelection;
    int m_editableOnly;
    int m_toggleMode;
    DWORD m_allowedSideModes;
    DWORD m_allowedPartModes;
    DWORD m_allowedShapeModes;
};
