#pragma once

#include "ParameterItemBase.h"

#include <gp_Pnt2d.hxx>

/// One picked feature: its record id (-1 for none) and the paper point where it was picked,
/// with the feature types that may be picked and how the selection at command start is taken.
class FeatureParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(FeatureParameterItem)

public:
    FeatureParameterItem();
    FeatureParameterItem(const FeatureParameterItem& other);
    ~FeatureParameterItem() override;

    /// Forgets the feature (id -1) even when not clearable; empties the item only when
    /// clearable. Always 1.
    int Clear() override;
    /// Takes the other's id and pick point.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    /// Same record id.
    int IsEqual(const ParameterItemBase* other) const override;

    /// Stores the id and the pick point and fills the item; 1.
    int SetFeature(int id, const gp_Pnt2d& pickPoint);
    /// Stores the id alone (the pick point stays) and fills the item; 1.
    int SetFeatureID(int id);
    /// 0 when empty, else 1 and the id.
    int GetFeatureID(int& id) const;
    /// 0 when empty, else 1 and the pick point (paper coordinates).
    int GetPickPoint(gp_Pnt2d& point) const;
    /// Non-zero when features of the type pass the item's type filter.
    int IsAcceptableFeatureType(int type) const;
    /// 1 when the item is filled with that id.
    int IsSameFeature(int id) const;

    /// The feature types that may be picked: a mask of SelectionFeatureFilter bits; all bits
    /// let every type through.
    DWORD GetFeatureFilter() const { return m_featureFilter; }
    void SetFeatureFilter(DWORD mask) { m_featureFilter = mask; }
    /// 1 when the feature is taken from the selection at command start.
    int TakesSelection() const { return m_takesSelection; }
    void SetTakesSelection(int takes) { m_takesSelection = takes; }
    /// 1 when only features the document reports editable are accepted.
    int IsEditableOnly() const { return m_editableOnly; }
    void SetEditableOnly(int editableOnly) { m_editableOnly = editableOnly; }

private:
    int m_featureId;
    gp_Pnt2d m_pickPoint;
    DWORD m_featureFilter;
    int m_takesSelection;
    int m_editableOnly;
};
