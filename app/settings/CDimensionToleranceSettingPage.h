// The dimension tolerance page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

class DimensionSetting;
class QButtonGroup;

/// The page "許容差" (kind 8, template 508): the tolerance kind, the one or two tolerance values,
/// their precision and angle notation, size ratio (shown in percent), alignment, trailing zeros
/// and parentheses, and whether the value stays visible with limits. Undefined values follow
/// the dimension page (CDimensionSettingPage).
///
/// Enable rules, by the kind: "なし" (0) and the kinds 4, 5 and 6 leave only the kind combo
/// enabled. Otherwise (1, 2, 3 or undefined) "寸法値を表示(&D)" only for 3, the first tolerance
/// always, the second unless the kind is 1, the horizontal alignment unless it is 1, the angle
/// precision with angle unit 0 and the degree-minute-second precision with unit 1.
class CDimensionToleranceSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CDimensionToleranceSettingPage)
public:
    enum : UINT {
        IDD = 508,
        IdKind = 2192,
        IdShowValue = 2193,
        IdTolerance1 = 2194,
        IdTolerance1Spin = 2195,
        IdTolerance2 = 2188,
        IdTolerance2Spin = 2189,
        IdPrecision = 2138,
        IdAngleUnitDecimal = 2609,
        IdAngleUnitDMS = 2610,
        IdAnglePrecision = 2611,
        IdDMSPrecision = 2612,
        IdRatio = 2197,
        IdRatioSpin = 2198,
        IdVertical = 2199,
        IdHorizon = 2200,
        IdZeroVisible = 2139,
        IdParenthesis = 2196,
    };

    CDimensionToleranceSettingPage();
    ~CDimensionToleranceSettingPage() override;

    /// Takes the thirteen values (the ratio as percent); with a window, UpdateControls.
    void SetSetting(const DimensionSetting* setting);
    /// Writes the thirteen values (percent × 0.01 unless undefined): 1.
    int GetSetting(DimensionSetting* setting) const;

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    /// The enable rules, the fields into the controls (0 when that fails), the preview: 1.
    BOOL UpdateControls();

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    void ApplyEnableRules();
    void OnKindOrUnitChosen();

    int m_kind = -1;
    int m_showValue = 0;
    double m_tolerance1 = 0;
    double m_tolerance2 = 0;
    int m_precision = -1;
    int m_angleUnit = -1;
    int m_anglePrecision = -1;
    int m_dmsPrecision = -1;
    double m_ratio = 100;
    int m_vertical = -1;
    int m_horizon = -1;
    int m_zeroVisible = 0;
    int m_parenthesis = 0;
    QButtonGroup* m_angleUnits = nullptr;
};
