#pragma once

#include "ParameterItemBase.h"

/// A whole-number input (32-bit).
class IntegerParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(IntegerParameterItem)

public:
    IntegerParameterItem();
    IntegerParameterItem(const IntegerParameterItem& other);
    ~IntegerParameterItem() override;

    void ApplyDefault() override;
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    int IsEqual(const ParameterItemBase* other) const override;
    /// "%d" of the value; empty for an empty item.
    virtual CString GetValueText() const;

    /// 0 when empty, else 1 and the value.
    int GetValue(int& value) const;
    /// Stores the value and fills the item; 1.
    int SetValue(int value);
    /// Stores the default; 1.
    int SetDefaultValue(int value);

private:
    int m_value;
    int m_default;
};
