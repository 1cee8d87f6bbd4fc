// The lead page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

#include "Mfc.h"

class LeadSetting;

/// The page "引き出し線" (kind 3, template 503): the arrow at the start of a lead, the lead's
/// colour and line width, the font of its text (name, height, bold, slant, width ratio shown
/// in percent, spacing, a colour of its own) and how the text is placed against the lead:
/// angle type and angle, vertical position and distance, the distance from the last point and
/// the underline with its extension.
///
/// In change mode a value the leads do not share shows empty (an edit), unselected (a combo, a
/// picker, the font list) or indeterminate (a check box) and comes back undefined unless the
/// user sets it.
///
/// Enable rules: the arrow size edit while the arrow type is not 0; the text colour picker and
/// the underline extension while their boxes are not unchecked; the text angle only for the
/// angle type 1 ("任意指定"); the vertical distance for a vertical position other than 1
/// ("中心"). Choosing the angle type 1 sets the vertical position 1; choosing another vertical
/// position while the angle type is 1 sets the angle type 0 ("常に水平").
///
/// The preview explains the focused distance or text field with a diagram, else shows a
/// sample lead "ABC" with the page's values and an arrow of 2.5.
class CLeadSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CLeadSettingPage)
public:
    enum : UINT {
        IDD = 503,
        IdArrowType = 2105,
        IdArrowSize = 2069,
        IdArrowSizeSpin = 2102,
        IdColor = 2090,
        IdWidth = 2091,
        IdFont = 2058,
        IdTextHeight = 2060,
        IdTextHeightSpin = 2059,
        IdBold = 2164,
        IdSlant = 2049,
        IdSlantSpin = 2051,
        IdWidthRatio = 2158,
        IdWidthRatioSpin = 2159,
        IdSpace = 2052,
        IdSpaceSpin = 2053,
        IdTextColorDifferent = 2073,
        IdTextColor = 2093,
        IdAngleType = 2099,
        IdAngle = 2061,
        IdAngleSpin = 2062,
        IdVerticalOrient = 2140,
        IdDistance = 2097,
        IdDistanceSpin = 2098,
        IdVerticalDistance = 2095,
        IdVerticalDistanceSpin = 2096,
        IdUnderLine = 2072,
        IdUnderLineExtension = 2100,
        IdUnderLineExtensionSpin = 2101,
    };
    /// The sample arrow size of the preview.
    static constexpr double kPreviewArrowSize = 2.5;

    CLeadSettingPage();
    ~CLeadSettingPage() override;

    /// Takes every field (the width ratio as percent); with a window, UpdateControls.
    void SetSetting(const LeadSetting* setting);
    /// Writes the fields, the font's values each only where the text setting takes it: 1.
    int GetSetting(LeadSetting* setting) const;

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    /// The enable rules, the fields into the controls (0 when that fails), the colour pickers
    /// repainted, the preview: 1.
    BOOL UpdateControls();

    /// The preview's features for the values with the focus on the control; false when the
    /// sample lead cannot be made (the last picture then stays).
    bool BuildPreview(Feature2dList& list, int focusId) const;

    double GetWidthPercent() const { return m_widthPercent; }
    const CString& GetFontName() const { return m_fontName; }

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    void ApplyEnableRules();
    void OnPlacementChosen(int id);
    void OnListChosen(int id);
    void OnCheckClicked(int id);

    int m_arrowType = -1;
    double m_arrowSize = 0.0;
    short m_colorNo = kNoNumber;
    short m_lineWidthNo = kNoNumber;
    CString m_fontName;
    double m_textHeight = 0.0;
    int m_bold = 0;
    double m_slant = 0.0;
    double m_widthPercent = 100.0;
    double m_space = 0.0;
    int m_textColorDifferent = 0;
    short m_textColorNo = kNoNumber;
    int m_angleType = -1;
    double m_angle = 0.0;
    int m_verticalOrient = -1;
    double m_distance = 0.0;
    double m_verticalDistance = 0.0;
    int m_underLine = 0;
    double m_underLineExtension = 0.0;
};
