// The text page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

#include "Mfc.h"

class TextSetting;

/// The page "文字" (kind 2, template 502): font, colour, bold, slant, writing direction, height,
/// alignment origin, width ratio (shown in percent), character and line spacing and the three
/// decorations of a TextSetting. In change mode a value the texts do not share shows empty (an
/// edit), unselected (a combo, the radio pair, the font list) or indeterminate (a check box) and
/// comes back undefined unless the user sets it; an empty font name reads as backslash "n".
///
/// The preview is the sample text over the defaults for undefined values, 10 high, with the
/// measure of the property whose control has the focus.
class CTextSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CTextSettingPage)
public:
    enum : UINT {
        IDD = 502,
        IdFont = 2058,
        IdColor = 2050,
        IdBold = 2164,
        IdSlant = 2049,
        IdSlantSpin = 2051,
        IdHorizontal = 2077,
        IdVertical = 2078,
        IdHeight = 2060,
        IdHeightSpin = 2059,
        IdOrigin = 2057,
        IdWidthRatio = 2158,
        IdWidthRatioSpin = 2159,
        IdSpace = 2052,
        IdSpaceSpin = 2053,
        IdLineSpace = 2054,
        IdLineSpaceSpin = 2055,
        IdOutline = 2161,
        IdUpsideDown = 2162,
        IdReverse = 2163,
    };
    static constexpr double kMaxValue = 1e15;

    CTextSettingPage();
    ~CTextSettingPage() override;

    /// Keeps the colour table (not owned) and takes the layer's colour number for the picker's
    /// entry 0, 0x7FFF for layer id -1 (or no layer table).
    void SetTables(const LayerFeatureTable* layers, long layerId, const ColorFeatureTable* colors);

    /// Takes every field (the width ratio as percent); with a window the controls and the
    /// preview follow.
    void SetSetting(const TextSetting& setting);
    /// Writes the values that the setting can hold into it: 1.
    int GetSetting(TextSetting& setting) const;

    const CString& GetFontName() const { return m_fontName; }
    short GetColorNo() const { return m_colorNo; }
    double GetTextHeight() const { return m_height; }
    double GetWidthPercent() const { return m_widthPercent; }
    double GetSlant() const { return m_slant; }
    double GetSpace() const { return m_space; }

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;
    void SetDocumentTables(const Draw2dDocument* document, long layerId) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    /// The sample kind of the control (a CFeatureSettingPropertyPage::SampleKind).
    static int SampleKindOf(int controlId);
    /// The preview's features for the values with the focus on the control.
    void BuildPreview(Feature2dList& list, int focusId) const;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    void Refresh();

    CString m_fontName;
    short m_colorNo = kNoNumber;
    int m_bold = 0;
    double m_slant = 0.0;
    int m_orient = -1;
    double m_height = 0.0;
    int m_origin = -1;
    double m_widthPercent = 100.0;
    double m_space = 0.0;
    double m_lineSpace = 0.0;
    int m_outline = 0;
    int m_upsideDown = 0;
    int m_reverse = 0;
};
