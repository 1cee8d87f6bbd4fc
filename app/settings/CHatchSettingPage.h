// The hatch page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

class CHatchPatternListCtrl;
class CHatchStyleListCtrl;
class HatchSetting;
class QLineEdit;
class QSlider;

/// The page "ハッチング" (kind 11, template 511): solid fill, one of the built-in patterns or a
/// user pattern of the document, the fill colours and transparency, and the outline. Only the
/// controls of the chosen hatch type are shown (none of them while it is undefined). The
/// preview is a 95 × 70 sample hatch with a round hole; for a user pattern its size follows the
/// pattern's spacings. "設定(&S)..." ends the whole dialog with the result 100.
class CHatchSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CHatchSettingPage)
public:
    enum : UINT {
        IDD = 511,
        IdSolid = 2301,
        IdPattern = 2302,
        IdUserDefined = 2303,
        IdPatternSetting = 2495,
        IdSolidColorLabel = 2517,
        IdSolidColor = 2304,
        IdPatternColorLabel = 2518,
        IdPatternColor = 2297,
        IdTransparencyLabel = 2519,
        IdTransparency = 2299,
        IdPercentLabel = 2520,
        IdSlider = 2298,
        IdPatternLabel = 2521,
        IdStyleList = 2300,
        IdUserPatternList = 2305,
        IdRegionDisplay = 2401,
        IdRegionColor = 2404,
        IdRegionLineType = 2402,
        IdRegionLineWidth = 2403,
    };
    /// The message of a page left on a user pattern while the document has none.
    static const char* const kNoUserPatternMessage;

    CHatchSettingPage();
    ~CHatchSettingPage() override;

    /// The document whose tables and user patterns the page shows, and the layer of the by-layer
    /// entries (-1: none).
    void SetDocument(Draw2dDocument* document, long layerId);
    void SetSetting(const HatchSetting& setting);
    /// Writes every field, undefined ones as undefined: 1.
    int GetSetting(HatchSetting& setting) const;

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;
    void SetDocumentTables(const Draw2dDocument* document, long layerId) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    /// The saving exchange; a user pattern chosen while the document has none is refused.
    BOOL OnKillActive() override;

    // The page's values (-1 or 0x7FFF undefined).
    int m_hatchType = -1;
    short m_solidColorNo = kNoNumber;
    short m_patternColorNo = kNoNumber;
    int m_patternType = -1;
    LONG m_patternId = -1;
    int m_transparency = 0;
    int m_regionDisplay = 0;
    short m_regionColorNo = kNoNumber;
    short m_regionLineTypeNo = kNoNumber;
    short m_regionLineWidthNo = kNoNumber;

    CHatchStyleListCtrl* GetStyleList() const;
    CHatchPatternListCtrl* GetUserPatternList() const;

    // The handlers of the controls.
    void OnTypeClicked(int type);
    void OnSolidColorChosen();
    void OnPatternColorChosen();
    void OnTransparencyTextChanged();
    void OnTransparencyFocusLost();
    void OnSliderMoved(bool dragging);
    void OnStyleChanged();
    void OnUserPatternChanged();
    void OnRegionDisplayClicked();
    void OnRegionChosen();
    void OnPatternSetting();

    /// The size W × H of the sample hatch for the setting (95 × 70, or the user pattern's);
    /// false for a user pattern id not in the table.
    bool GetSampleSize(const HatchSetting& setting, double& width, double& height) const;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    int UpdateControls();
    void ShowControls();
    void EnableRegionControls();
    // A colour number as the style images show it; fallback for none.
    COLORREF ResolveColor(short colorNo, COLORREF fallback) const;
    // The text of the transparency edit as a whole number 0-100, or -1.
    int ReadTransparencyText() const;

    Draw2dDocument* m_document = nullptr;
    long m_layerId = -1;
};
