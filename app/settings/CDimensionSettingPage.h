// The dimension page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

class DimensionSetting;

/// The page "寸法" (kind 5, template 505), first of the six pages that edit one
/// DimensionSetting: the arrows, where they sit, how far the dimension line runs on outside the
/// extension lines, and the extension lines. Each field is undefined (-1 for a choice, 2 for a
/// flag, DBL_MAX for a length) where the selected features differ; only in change mode can the
/// controls give that back (a combo without selection, an indeterminate box, an empty edit).
///
/// Enable rules: an arrow size edit is disabled while its end's type is 0 (also right after the
/// choice); the extension and offset-or-length edits of an end, with their up-down controls,
/// are enabled only while that end's extension line is shown (flag exactly 1).
///
/// The preview is UpdateDimensionPreview's (DimensionSettingPreview.h).
class CDimensionSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CDimensionSettingPage)
public:
    enum : UINT {
        IDD = 505,
        IdArrowType1 = 2123,
        IdArrowSize1 = 2125,
        IdArrowSizeSpin1 = 2126,
        IdArrowType2 = 2124,
        IdArrowSize2 = 2071,
        IdArrowSizeSpin2 = 2104,
        IdArrowPosition = 2132,
        IdOutsideLength1 = 2063,
        IdOutsideLengthSpin1 = 2064,
        IdOutsideLength2 = 2165,
        IdOutsideLengthSpin2 = 2166,
        IdShowProjection1 = 2136,
        IdShowProjection2 = 2137,
        IdExtension1 = 2131,
        IdExtensionSpin1 = 2133,
        IdExtension2 = 2134,
        IdExtensionSpin2 = 2135,
        IdProjectionLineMode = 2167,
        IdOffsetOrLength1 = 2127,
        IdOffsetOrLengthSpin1 = 2128,
        IdOffsetOrLength2 = 2129,
        IdOffsetOrLengthSpin2 = 2130,
    };

    CDimensionSettingPage();
    ~CDimensionSettingPage() override;

    /// Takes the fourteen values; with a window, UpdateControls.
    void SetSetting(const DimensionSetting* setting);
    /// Writes the fourteen values as last exchanged (setters' answers ignored): 1.
    int GetSetting(DimensionSetting* setting) const;

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    /// The enable rules, the fields into the controls (0 when that fails), the preview: 1.
    BOOL UpdateControls();

    /// The extension line mode (-1 undefined), which the help samples of 2127 and 2129 read.
    int GetProjectionLineMode() const { return m_projectionLineMode; }

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    void ApplyEnableRules();
    void OnComboChosen(int id);
    void OnCheckClicked();

    int m_arrowType1 = -1;
    double m_arrowSize1 = 0;
    int m_arrowType2 = -1;
    double m_arrowSize2 = 0;
    int m_arrowPosition = -1;
    double m_outsideLength1 = 0;
    double m_outsideLength2 = 0;
    int m_projectionShow1 = 0;
    int m_projectionShow2 = 0;
    double m_extension1 = 0;
    double m_extension2 = 0;
    int m_projectionLineMode = -1;
    double m_offsetOrLength1 = 0;
    double m_offsetOrLength2 = 0;
};
