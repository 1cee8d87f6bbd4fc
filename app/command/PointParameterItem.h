#pragma once

#include "ParameterItemBase.h"

#include <gp_Pnt2d.hxx>

/// A point in the coordinates of the drawing active while the command runs. Points at most
/// 1e-7 apart are equal.
class PointParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(PointParameterItem)

public:
    PointParameterItem();
    PointParameterItem(const PointParameterItem& other);
    ~PointParameterItem() override;

    /// Takes the point only; the pointer-input flag stays.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    int IsEqual(const ParameterItemBase* other) const override;

    /// 0 when empty, else 1 and the point.
    int GetPoint(gp_Pnt2d& point) const;
    /// Stores the point and fills the item; 1.
    int SetPoint(const gp_Pnt2d& point);
    /// "x, y" with 14 significant digits; empty for an empty item.
    CString GetValueText() const;

    /// 1 when a pointer click may fill the item.
    int IsPointerInput() const { return m_pointerInput; }
    void SetPointerInput(int pointerInput) { m_pointerInput = pointerInput; }

private:
    gp_Pnt2d m_point;
    int m_pointerInput;
};
