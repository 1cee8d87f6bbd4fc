// The dimension text page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

class DimensionSetting;
class QButtonGroup;

/// The page "寸法値" (kind 6, template 506): the value text's font (name, height, width ratio
/// in percent, bold, slant, spacing), where it stands (horizontal position, angle kind and the
/// given angle, vertical position and the distance from the dimension line) and how the value
/// is written (precision, rounding, angle notation, zeros, digit grouping, R and Φ, full width).
/// Undefined values follow the dimension page (CDimensionSettingPage); an empty font choice in
/// change mode is the undefined font name.
///
/// The angle kind and the vertical position stay consistent: a value text that is not parallel
/// to the dimension line is centred on it, and one above or below the line is parallel to it.
///
/// Enable rules: the given angle only with the kind "任意指定値" (2); the distance unless the
/// vertical position is "中心" (1); the angle precision with angle unit 0, the degree-minute-
/// second precision with unit 1 (neither with an undefined unit).
class CDimensionTextSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CDimensionTextSettingPage)
public:
    enum : UINT {
        IDD = 506,
        IdFont = 2058,
        IdHeight = 2060,
        IdHeightSpin = 2059,
        IdBold = 2164,
        IdSlant = 2049,
        IdSlantSpin = 2051,
        IdWidthRatio = 2158,
        IdWidthRatioSpin = 2159,
        IdSpace = 2052,
        IdSpaceSpin = 2053,
        IdHorizonPos = 2094,
        IdAngleKind = 2099,
        IdAngle = 2061,
        IdAngleSpin = 2062,
        IdVerticalPos = 2140,
        IdDistance = 2141,
        IdDistanceSpin = 2142,
        IdPrecision = 2138,
        IdRound = 2606,
        IdRoundSpin = 2607,
        IdAngleUnitDecimal = 2609,
        IdAngleUnitDMS = 2610,
        IdAnglePrecision = 2611,
        IdDMSPrecision = 2612,
        IdZeroVisible = 2139,
        IdSeparate = 2120,
        IdAddRPhi = 2608,
        IdFullWidth = 2143,
    };

    CDimensionTextSettingPage();
    ~CDimensionTextSettingPage() override;

    /// Takes the font values (the ratio as percent) and the fifteen others; with a window,
    /// UpdateControls.
    void SetSetting(const DimensionSetting* setting);
    /// Writes the font name and the font values that lie in range (or are undefined) into the
    /// value font, its other values unchanged, then the fifteen others: 1.
    int GetSetting(DimensionSetting* setting) const;

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    /// The enable rules, the fields into the controls (0 when that fails), the preview: 1.
    BOOL UpdateControls();

    const CString& GetFontName() const { return m_fontName; }

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    void ApplyEnableRules();
    void OnAngleKindChosen();
    void OnVerticalPosChosen();
    void OnRadioClicked();

    CString m_fontName;
    double m_height = 0;
    double m_widthPercent = 100;
    int m_bold = 0;
    double m_slant = 0;
    double m_space = 0;
    int m_horizonPos = -1;
    int m_angleKind = -1;
    double m_angle = 0;
    int m_verticalPos = -1;
    double m_distance = 0;
    int m_precision = -1;
    double m_round = 0;
    int m_angleUnit = -1;
    int m_anglePrecision = -1;
    int m_dmsPrecision = -1;
    int m_zeroVisible = 0;
    int m_separate = -1;
    int m_addRPhi = 0;
    int m_fullWidth = 0;
    QButtonGroup* m_angleUnits = nullptr;
};
