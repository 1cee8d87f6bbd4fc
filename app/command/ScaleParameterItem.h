#pragma once

#include "ParameterItemBase.h"

/// An X and a Y scale factor. Each factor's magnitude lies in [1e-7, 1e15); factors compare
/// exactly.
class ScaleParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(ScaleParameterItem)

public:
    ScaleParameterItem();
    ScaleParameterItem(const ScaleParameterItem& other);
    ~ScaleParameterItem() override;

    void ApplyDefault() override;
    /// Takes the other's pair through SetScale: a pair out of bounds is refused (0).
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    int IsEqual(const ParameterItemBase* other) const override;

    /// 0 and no change unless both factors are within bounds; else stores them and fills the
    /// item (1).
    int SetScale(double x, double y);
    /// 0 when empty, else 1 and both factors.
    int GetScale(double& x, double& y) const;
    /// Stores the default pair (same bounds as SetScale).
    int SetDefaultScale(double x, double y);
    /// "x, y" with 14 significant digits; empty for an empty item.
    CString GetValueText() const;

    /// 1 when the factor's magnitude lies in [1e-7, 1e15); never for NaN.
    static int IsValidScaleFactor(double factor);

protected:
    double m_x;
    double m_y;
    double m_defaultX;
    double m_defaultY;
};
