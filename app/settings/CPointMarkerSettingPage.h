// The point-marker page of the feature setting dialog.
#pragma once

#include "CFeatureSettingPropertyPage.h"

class PointMarkerSetting;

/// The page "点" (kind 1, template 501): the marker symbol, colour, size and rotation angle of a
/// PointMarkerSetting. In change mode a type the markers do not share is -1 (no symbol
/// selected), an empty size or angle the undefined double.
///
/// The preview shows the marker at size 10 between two invisible dots at (-10, -10) and
/// (10, 10); with the focus in the size edit it adds the measure of the size, with the focus in
/// the angle edit the marker stands unturned beside a 45° angular measure.
class CPointMarkerSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CPointMarkerSettingPage)
public:
    enum : UINT {
        IDD = 501,
        IdType = 2042,
        IdColor = 2074,
        IdSize = 2044,
        IdSizeSpin = 2045,
        IdAngle = 2047,
        IdAngleSpin = 2048,
    };
    /// The largest size the page takes (excluded).
    static constexpr double kMaxSize = 2.5e15;

    CPointMarkerSettingPage();
    ~CPointMarkerSettingPage() override;

    /// Keeps the colour table (not owned) and takes the layer's colour number for the picker's
    /// entry 0, 0x7FFF for layer id -1 (or no layer table).
    void SetTables(const ColorFeatureTable* colors, const LayerFeatureTable* layers, long layerId);

    /// Takes the type, colour, size and angle; with a window the controls and the preview follow.
    void SetSetting(const PointMarkerSetting& setting);
    /// Sets the four values through the setting's setters: 1.
    int GetSetting(PointMarkerSetting& setting) const;

    int GetMarkerType() const { return m_type; }
    short GetColorNo() const { return m_colorNo; }
    double GetSize() const { return m_size; }
    double GetAngle() const { return m_angle; }

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;
    void SetDocumentTables(const Draw2dDocument* document, long layerId) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    /// The preview's features for the values and the focused control (0, IdSize or IdAngle).
    void BuildPreview(Feature2dList& list, int focusId) const;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    void Refresh();

    int m_type = -1;
    short m_colorNo = kNoNumber;
    double m_size = 0.0;
    double m_angle = 0.0;
};
