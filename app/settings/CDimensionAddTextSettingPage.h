// The dimension added-text page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

class DimensionSetting;
class QButtonGroup;

/// The page "付加文字列" (kind 7, template 507): the text before the value, the middle text of
/// one or two rows between the value and the tolerance and the after text of one or two rows
/// after the tolerance, each group with its size ratio (shown in percent) and alignment.
///
/// Each text combo has an edited flag that decides, in change mode, what an empty combo means:
/// while it is 0 the undefined text (each feature keeps its own), once it is 1 (the user typed
/// or chose in that combo, or a named style was loaded: SetAllTextsEdited) no text. Loading
/// selects only the list item equal to the text, so "S" stays "S".
///
/// Enable rules: a group's second-row text and horizontal alignment only with two rows.
class CDimensionAddTextSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CDimensionAddTextSettingPage)
public:
    enum : UINT {
        IDD = 507,
        IdPreText = 2144,
        IdMiddleOneRow = 2182,
        IdMiddleTwoRows = 2183,
        IdMiddleText1 = 2184,
        IdMiddleText2 = 2185,
        IdMiddleRatio = 2186,
        IdMiddleRatioSpin = 2187,
        IdMiddleVertical = 2190,
        IdMiddleHorizon = 2181,
        IdAfterOneRow = 2148,
        IdAfterTwoRows = 2149,
        IdAfterText1 = 2145,
        IdAfterText2 = 2146,
        IdAfterRatio = 2147,
        IdAfterRatioSpin = 2150,
        IdAfterVertical = 2180,
        IdAfterHorizon = 2191,
    };
    /// The longest text of a combo.
    static constexpr int kMaxText = 256;

    CDimensionAddTextSettingPage();
    ~CDimensionAddTextSettingPage() override;

    /// Takes the thirteen values (the ratios as percent); the edited flags stay. With a window,
    /// UpdateControls.
    void SetSetting(const DimensionSetting* setting);
    /// Writes the thirteen values (percent × 0.01 unless undefined): 1.
    int GetSetting(DimensionSetting* setting) const;
    /// A named style was loaded: every empty combo now means no text.
    void SetAllTextsEdited() override;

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
    enum TextIndex {
        Pre,
        Middle1,
        Middle2,
        After1,
        After2,
        TextCount
    };
    static int TextIndexOf(int id);
    CString& TextOf(int index);

    void ApplyEnableRules();
    void OnTextEdited(int id);
    void OnTextChosen(int id, int item);
    void OnRadioClicked();
    void OnRatioTyped();

    CString m_preText;
    int m_middleType = -1;
    CString m_middleText1;
    CString m_middleText2;
    double m_middleRatio = 50;
    int m_middleVertical = -1;
    int m_middleHorizon = -1;
    int m_afterType = -1;
    CString m_afterText1;
    CString m_afterText2;
    double m_afterRatio = 50;
    int m_afterVertical = -1;
    int m_afterHorizon = -1;
    int m_edited[TextCount] = {};
    QButtonGroup* m_middleRows = nullptr;
    QButtonGroup* m_afterRows = nullptr;
};
