// The "カーソル" page of the options dialog: the cursor's colour and the snap box.
#pragma once

#include "CKV2PropertyPage.h"

#include <QImage>

class ColorFeatureTable;
class OptionSettings;

/// The cursor colour, the snap box size (a slider, 0 to 20 pixels) and visibility, and a
/// preview of the cursor on the paper colour that follows every change at once. The paper
/// colour is held for the preview only; the options dialog refreshes it when the general page
/// is left.
class CCursorOptionsPage : public CKV2PropertyPage {
    DECLARE_DYNCREATE(CCursorOptionsPage)
public:
    enum : UINT {
        IDD = 532,
        IdCursorColor = 2350,
        IdSnapBoxSize = 2349,
        IdSnapBoxVisible = 2365,
        IdPreview = 2377,
    };

    CCursorOptionsPage();
    /// The picker shows the table (not owned).
    explicit CCursorOptionsPage(const ColorFeatureTable* colors);
    ~CCursorOptionsPage() override;

    QSize GetTemplateSize() const override { return QSize(220, 120); }
    void DoDataExchange(CDataExchange* pDX) override;

    void LoadOptions(const OptionSettings& options);
    void StoreOptions(OptionSettings& options) const;

    /// The cursor as it stands on the paper: an image of the size cleared with the paper colour,
    /// the crosshair through its centre with arms S + 10 pixels long each side, and the snap box
    /// of corners ±S when it is shown; one-pixel lines of the cursor colour, not smoothed.
    static QImage DrawPreview(const QSize& size, COLORREF paperColor, COLORREF cursorColor, int boxSize, int boxVisible);
    /// Reads the controls into the members, then redraws the preview.
    void OnControlChanged();
    /// Draws the preview into the button from the members; nothing without a window.
    void UpdatePreview();

    const ColorFeatureTable* m_colorTable = nullptr;
    COLORREF m_cursorColor = 0;
    int m_snapBoxSize = 0;
    int m_snapBoxVisible = 0;
    COLORREF m_paperColor = 0;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    BOOL OnInitDialog() override;

private:
    bool m_loading = false;
};
