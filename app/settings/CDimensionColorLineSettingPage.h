// The dimension colour and line-width page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

class DimensionSetting;

/// The page "色 / 線幅" (kind 9, template 509): the dimension line's colour and width, and,
/// each only while asked to differ from the dimension line, the value text's colour, the
/// extension lines' colour and their width. The pickers show the document's tables, their
/// entry 0 the dialog layer's colour or width (nothing without a layer), given through
/// SetFeatureTables before a setting is loaded.
///
/// Enable rules: a picker of its own colour or width is enabled while its flag is not 0 (an
/// undefined flag enables it); the dimension line's pickers always.
class CDimensionColorLineSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CDimensionColorLineSettingPage)
public:
    enum : UINT {
        IDD = 509,
        IdColor = 2151,
        IdWidth = 2152,
        IdTextColorDiffers = 2155,
        IdTextColor = 2093,
        IdProjectionColorDiffers = 2153,
        IdProjectionColor = 2156,
        IdProjectionWidthDiffers = 2154,
        IdProjectionWidth = 2157,
    };

    CDimensionColorLineSettingPage();
    ~CDimensionColorLineSettingPage() override;

    /// Takes the eight values (the text colour from the value font); with a window,
    /// UpdateControls.
    void SetSetting(const DimensionSetting* setting);
    /// Writes the six line values, then the text colour flag, and the text colour into the
    /// value font when it is a colour number (0 to 256, 0xFFFF) or undefined: 1.
    int GetSetting(DimensionSetting* setting) const;

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    /// The enable rules, the fields into the controls (0 when that fails), the colour pickers
    /// repainted, the preview: 1.
    BOOL UpdateControls();

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    void ApplyEnableRules();
    void OnCheckClicked();

    short m_colorNo = kNoNumber;
    short m_widthNo = kNoNumber;
    int m_textColorDiffers = 0;
    short m_textColorNo = kNoNumber;
    int m_projectionColorDiffers = 0;
    short m_projectionColorNo = kNoNumber;
    int m_projectionWidthDiffers = 0;
    short m_projectionWidthNo = kNoNumber;
};
