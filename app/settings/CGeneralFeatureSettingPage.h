// The general page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

class GeneralFeatureSetting;

/// The page "一般図形" (kind 12, template 500): the colour, line-type and line-width numbers that
/// new plain features take, or in change mode that the chosen features get. A number that the
/// features do not share is 0x7FFF: its picker shows no selection and gives it back so unless
/// the user picks one. The by-layer entry 0 of each picker shows the number of the dialog's
/// layer (0x7FFF, nothing, without one).
///
/// The preview is a line from (10, 5) to (110, 75) and a circle of centre (70, 30) and radius
/// 25 with the page's defined numbers.
class CGeneralFeatureSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CGeneralFeatureSettingPage)
public:
    enum : UINT {
        IDD = 500,
        IdColor = 2074,
        IdLineType = 2075,
        IdLineWidth = 2076,
    };

    CGeneralFeatureSettingPage();
    ~CGeneralFeatureSettingPage() override;

    /// Keep the table (not owned) and take the layer's colour, line-type or line-width number
    /// for the pickers' entry 0, 0x7FFF for layer id -1 (or no layer table).
    void SetColorTable(const ColorFeatureTable* colors, const LayerFeatureTable* layers, long layerId);
    void SetLineTypeTable(const LineTypeFeatureTable* lineTypes, const LayerFeatureTable* layers, long layerId);
    void SetLineWidthTable(const LineWidthFeatureTable* lineWidths, const LayerFeatureTable* layers, long layerId);

    /// Takes the three numbers; with a window the pickers and the preview follow.
    void SetSetting(const GeneralFeatureSetting& setting);
    /// Sets the three numbers into the setting, whose other fields stay: 1.
    int GetSetting(GeneralFeatureSetting& setting) const;

    short GetColorNo() const { return m_colorNo; }
    short GetLineTypeNo() const { return m_lineTypeNo; }
    short GetLineWidthNo() const { return m_lineWidthNo; }

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;
    /// The three tables of the document, each with the layer's number.
    void SetDocumentTables(const Draw2dDocument* document, long layerId) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    // The pickers, the colour picker repainted, and the preview from the members.
    void Refresh();

    short m_colorNo = kNoNumber;
    short m_lineTypeNo = kNoNumber;
    short m_lineWidthNo = kNoNumber;
};
