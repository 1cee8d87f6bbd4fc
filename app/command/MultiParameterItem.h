#pragma once

#include "DoubleParameterItem.h"
#include "FeatureParameterItem.h"
#include "PointParameterItem.h"

/// The alternatives a MultiParameterItem may allow, as bits of its mask.
enum MultiParameterInput : WORD {
    MultiParameterInputPoint = 0x01,
    MultiParameterInputNumber = 0x02,
    MultiParameterInputLength = 0x04,
    MultiParameterInputAngle = 0x08,
    MultiParameterInputFeature = 0x10,
};

/// An input that may be given in several ways: a number, a length, an angle, a point or a
/// feature. The item embeds one point, one number and one feature item and records which of
/// them holds the value (the current kind: the type code of the alternative, 0 for none).
class MultiParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(MultiParameterItem)

public:
    MultiParameterItem();
    MultiParameterItem(const MultiParameterItem& other);
    MultiParameterItem& operator=(const MultiParameterItem& other);
    ~MultiParameterItem() override;

    /// Drops the current kind and clears the alternatives, then as the base.
    int Clear() override;
    /// An empty item clears this one (1). A number, length, angle, point or feature item fills
    /// its alternative when the mask allows it; another multi item gives its current
    /// alternative the same way. 0 and no change otherwise.
    int SetValueFrom(const ParameterItemBase* other) override;
    /// Copies the mask, the kind and all three alternatives whole.
    void CopyFrom(const ParameterItemBase* other) override;
    /// The same kind and equal values of that kind.
    int IsEqual(const ParameterItemBase* other) const override;

    /// The alternative holding the value: the number item for kinds 1 to 3, the point item for
    /// 8, the feature item for 10; null for kind 0.
    ParameterItemBase* GetCurrentItem();
    const ParameterItemBase* GetCurrentItem() const;
    /// The current alternative's value text: the number's for kinds 1 to 3, the point's for 8;
    /// empty otherwise.
    CString GetValueText() const;

    /// 0 none, 1 number, 2 length, 3 angle, 8 point, 10 feature.
    int GetCurrentKind() const { return m_currentKind; }
    /// The allowed alternatives: MultiParameterInput bits.
    WORD GetAllowedInput() const { return m_allowedInput; }
    void SetAllowedInput(WORD mask) { m_allowedInput = mask; }

    /// The alternatives, for the command to set up (the point's pointer-input flag, the
    /// feature's type filter) and to read.
    PointParameterItem& GetPointItem() { return m_point; }
    const PointParameterItem& GetPointItem() const { return m_point; }
    DoubleParameterItem& GetNumberItem() { return m_number; }
    const DoubleParameterItem& GetNumberItem() const { return m_number; }
    FeatureParameterItem& GetFeatureItem() { return m_feature; }
    const FeatureParameterItem& GetFeatureItem() const { return m_feature; }

private:
    /// Fills the alternative of the kind from the value item, when the mask allows the kind.
    int TakeAlternative(int kind, const ParameterItemBase* value);

    WORD m_allowedInput;
    int m_currentKind;
    PointParameterItem m_point;
    DoubleParameterItem m_number;
    FeatureParameterItem m_feature;
};
