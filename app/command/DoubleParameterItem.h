#pragma once

#include "ParameterItemBase.h"

/// A number input. Numbers compare exactly.
class DoubleParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(DoubleParameterItem)

public:
    DoubleParameterItem();
    DoubleParameterItem(const DoubleParameterItem& other);
    ~DoubleParameterItem() override;

    void ApplyDefault() override;
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    int IsEqual(const ParameterItemBase* other) const override;
    /// The value with 14 significant digits; empty for an empty item.
    virtual CString GetValueText() const;

    /// 0 when empty, else 1 and the value.
    int GetValue(double& value) const;
    /// Stores the value and fills the item; 1.
    int SetValue(double value);
    /// Stores the default; 1.
    int SetDefaultValue(double value);

protected:
    explicit DoubleParameterItem(int type);

    double m_value;
    double m_default;
};

/// A length in drawing units.
class LengthParameterItem : public DoubleParameterItem {
    DECLARE_DYNCREATE(LengthParameterItem)

public:
    LengthParameterItem();
    LengthParameterItem(const LengthParameterItem& other);
    ~LengthParameterItem() override;

    /// The text the property list shows: the value text.
    virtual CString GetDisplayValueText() const;
};

/// An angle in degrees.
class AngleParameterItem : public DoubleParameterItem {
    DECLARE_DYNCREATE(AngleParameterItem)

public:
    AngleParameterItem();
    AngleParameterItem(const AngleParameterItem& other);
    ~AngleParameterItem() override;

    /// The text the property list shows: the value text.
    virtual CString GetDisplayValueText() const;
    /// Stores the default angle (degrees); 1.
    int SetDefaultAngle(double angle) { return SetDefaultValue(angle); }
};
