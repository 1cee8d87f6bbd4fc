// The "図形の選択" page of the options dialog: how a selection range picks features.
#pragma once

#include "CKV2PropertyPage.h"

class OptionSettings;

/// The range's shape (rectangle, polygon, crossing line or crossing polyline), whether
/// features partly inside count and which side of the range is taken (both only for the
/// rectangle and the polygon), and whether features of display-only layers and drawings are
/// selected.
class CSelectionOptionsPage : public CKV2PropertyPage {
    DECLARE_DYNCREATE(CSelectionOptionsPage)
public:
    enum : UINT {
        IDD = 534,
        IdShapeRectangle = 2449,
        IdShapePolygon = 2450,
        IdShapeLine = 2451,
        IdShapePolyline = 2452,
        IdPartInside = 2453,
        IdPartAlso = 2454,
        IdSide = 2455,
        IdDisplayState = 2456,
    };

    /// The shape modes of the four shape buttons, in order.
    static constexpr int kShapeModes[4] = {1, 2, 8, 16};

    CSelectionOptionsPage();
    ~CSelectionOptionsPage() override;

    QSize GetTemplateSize() const override { return QSize(250, 152); }
    void DoDataExchange(CDataExchange* pDX) override;

    void LoadOptions(const OptionSettings& options);
    void StoreOptions(OptionSettings& options) const;

    /// A shape button clicked: reads the controls, then enables the part and side controls.
    void OnShapeClicked();

    /// The chosen shape button, -1 for none.
    int m_shapeMode = 0;
    /// 0 wholly inside, 1 also partly inside.
    int m_partMode = 0;
    /// The list entry: 0 inside, 1 outside.
    int m_sideMode = 0;
    int m_displayStateMode = 0;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    BOOL OnInitDialog() override;

private:
    void EnableControls();
};
