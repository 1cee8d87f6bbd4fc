// The balloon page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

#include "Mfc.h"

class BalloonSetting;

/// The page "バルーン" (kind 4, template 504): the balloon's shape, size, colour and line width,
/// the font name, bold and slant of its text with a colour of its own, and its leader's arrow
/// with a colour and a line width of their own. The text font's other values pass through.
///
/// In change mode a value the balloons do not share shows empty (an edit), unselected (a
/// combo, a picker, the font list) or indeterminate (a check box) and comes back undefined
/// unless the user sets it. The colour and width pickers get the document's tables and show
/// the dialog layer's numbers for their by-layer entry (SetFeatureTables).
///
/// Enable rules: the text colour picker, the leader colour picker and the leader width picker
/// are enabled while their flag is not 0 (undefined counts as not 0); the leader arrow size
/// edit while the leader arrow type is not 0.
///
/// The preview is a sample balloon "A1" of size 10 with a leader whose arrow is 2.5; the size
/// edit shows it beside a measure of 10, the slant edit the slant text sample instead, the
/// leader arrow size edit the arrow sample.
class CBalloonSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CBalloonSettingPage)
public:
    enum : UINT {
        IDD = 504,
        IdType = 2106,
        IdSize = 2070,
        IdSizeSpin = 2103,
        IdColor = 2121,
        IdWidth = 2122,
        IdFont = 2058,
        IdBold = 2164,
        IdSlant = 2049,
        IdSlantSpin = 2051,
        IdTextColorDifferent = 2107,
        IdTextColor = 2093,
        IdLeadArrowType = 2105,
        IdLeadArrowSize = 2069,
        IdLeadArrowSizeSpin = 2102,
        IdLeadColorDifferent = 2108,
        IdLeadColor = 2090,
        IdLeadWidthDifferent = 2109,
        IdLeadWidth = 2091,
    };
    /// The largest size and arrow size the page takes (excluded).
    static constexpr double kMaxSize = 2.5e15;
    /// The balloon size and leader arrow size of the preview.
    static constexpr double kPreviewSize = 10.0;
    static constexpr double kPreviewArrowSize = 2.5;

    CBalloonSettingPage();
    ~CBalloonSettingPage() override;

    /// Takes every field; with a window, UpdateControls.
    void SetSetting(const BalloonSetting* setting);
    /// Writes the fields into the setting, the slant only from -85 to 85 or undefined and the
    /// text colour number only for 0 to 256, 0xFFFF and 0x7FFF: 1.
    int GetSetting(BalloonSetting* setting) const;

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    /// The enable rules, the fields into the controls (0 when that fails), the pickers
    /// repainted, the preview: 1.
    BOOL UpdateControls();

    /// The preview's features for the values with the focus on the control; false when the
    /// sample cannot be made (the last picture then stays).
    bool BuildPreview(Feature2dList& list, int focusId) const;

    const CString& GetFontName() const { return m_fontName; }

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    void ApplyEnableRules();
    void OnListChosen(int id);
    void OnCheckClicked(int id);

    int m_type = -1;
    double m_size = 0.0;
    short m_colorNo = kNoNumber;
    short m_widthNo = kNoNumber;
    CString m_fontName;
    int m_bold = 0;
    double m_slant = 0.0;
    int m_textColorDifferent = 0;
    short m_textColorNo = kNoNumber;
    int m_leadArrowType = -1;
    double m_leadArrowSize = 0.0;
    int m_leadColorDifferent = 0;
    short m_leadColorNo = kNoNumber;
    int m_leadWidthDifferent = 0;
    short m_leadWidthNo = kNoNumber;
};
