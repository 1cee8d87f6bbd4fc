// The "スナップ" page of the options dialog: snap kinds, division points, angle and grid snap.
#pragma once

#include "CKV2PropertyPage.h"

class OptionSettings;

/// Object snap on or off with its ten kinds, the division count of division points (2 to 100)
/// and whether features of display-only layers and drawings are snapped to; angle snap with
/// its mode and angle; the grid snap mode. Boxes and fields that do not apply are disabled.
class CSnapOptionsPage : public CKV2PropertyPage {
    DECLARE_DYNCREATE(CSnapOptionsPage)
public:
    enum : UINT {
        IDD = 530,
        IdSnapEnabled = 2351,
        IdNearest = 2358,
        IdEndPoint = 2354,
        IdMidPoint = 2356,
        IdIntersection = 2352,
        IdCenter = 2355,
        IdQuadrant = 2357,
        IdPoint = 2353,
        IdDivision = 2380,
        IdDivisionLabel = 2384,
        IdPerpendicular = 2379,
        IdTangent = 2378,
        IdDivisionCount = 2382,
        IdDivisionSpin = 2383,
        IdDisplayState = 2473,
        IdAngularEnabled = 2371,
        IdAngularWithinBox = 2373,
        IdAngularNearest = 2374,
        IdAngle = 2372,
        IdGridWithinBox = 2375,
        IdGridNearest = 2376,
    };

    /// The kind boxes in the order of the page, each with its bit of the snap type mask.
    struct KindBox {
        UINT id;
        int bit;
    };
    static const KindBox kKindBoxes[10];

    CSnapOptionsPage();
    ~CSnapOptionsPage() override;

    QSize GetTemplateSize() const override { return QSize(270, 232); }
    void DoDataExchange(CDataExchange* pDX) override;

    void LoadOptions(const OptionSettings& options);
    void StoreOptions(OptionSettings& options) const;
    /// The snap type mask of the ten kind members; no other bit.
    int GetSnapType() const;

    // The handlers of the page's controls.
    void OnSnapEnabledClicked();
    void OnAngularEnabledClicked();
    void OnDivisionClicked();
    /// The label of the division box toggles the box.
    void OnDivisionLabelClicked();

    int m_snapEnabled = 0;
    int m_kinds[10] = {};
    UINT m_divisionCount = 2;
    int m_displayStateMode = 0;
    int m_angularEnabled = 0;
    double m_angle = 0.0;
    /// Radio indexes: 0 only within the snap box, 1 the nearest.
    int m_angularMode = 0;
    int m_gridSnapMode = 0;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    BOOL OnInitDialog() override;

private:
    /// The enable rules, from the boxes as the controls show them.
    void EnableControls();
    bool IsChecked(UINT id) const;
};
