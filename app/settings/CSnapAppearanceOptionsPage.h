// The "スナップの表示" page of the options dialog: how a found snap point is marked.
#pragma once

#include "CKV2PropertyPage.h"

#include <QImage>

class ColorFeatureTable;
class OptionSettings;

/// The snap mark (shown or not, its colour, its half side 0 to 20 pixels) and the snap tip,
/// with a live preview of the cursor reaching the end point of a line. The paper colour, the
/// cursor colour and the snap box are held for the preview only; the options dialog refreshes
/// them when the general or the cursor page is left.
class CSnapAppearanceOptionsPage : public CKV2PropertyPage {
    DECLARE_DYNCREATE(CSnapAppearanceOptionsPage)
public:
    enum : UINT {
        IDD = 533,
        IdMarkerVisible = 2359,
        IdMarkerColor = 2366,
        IdMarkerSize = 2361,
        IdToolTipVisible = 2360,
        IdPreview = 2368,
    };

    /// What the preview shows.
    struct PreviewValues {
        COLORREF paperColor = 0;
        COLORREF cursorColor = 0;
        int boxSize = 0;
        int boxVisible = 0;
        int markerVisible = 0;
        COLORREF markerColor = 0;
        int markerSize = 0;
        int toolTipVisible = 0;
    };

    CSnapAppearanceOptionsPage();
    /// The picker shows the table (not owned).
    explicit CSnapAppearanceOptionsPage(const ColorFeatureTable* colors);
    ~CSnapAppearanceOptionsPage() override;

    QSize GetTemplateSize() const override { return QSize(220, 150); }
    void DoDataExchange(CDataExchange* pDX) override;

    void LoadOptions(const OptionSettings& options);
    void StoreOptions(OptionSettings& options) const;

    /// The text of the preview's snap tip.
    static QString GetTipText();
    /// The preview of size W × H: on the paper colour, a black smoothed line 2 pixels wide from
    /// (0, H) to (W − 20, 20); the cursor on it at x 35 with its four arms from S to S + 10 and
    /// the snap box when shown; the mark, when shown, a 2-pixel square of side 2M centred on the
    /// line's end; the tip, when shown, boxed with its lower-left corner 2 pixels right of and
    /// above the snap box's upper-right corner, in the status bar's font and the tooltip colours.
    static QImage DrawPreview(const QSize& size, const PreviewValues& values);
    /// Where the preview's cursor stands for an image of the size.
    static QPointF GetCursorPoint(const QSize& size);
    /// The rectangle of the tip for the cursor point and snap box size.
    static QRectF GetTipRect(const QPointF& cursor, int boxSize);
    PreviewValues GetPreviewValues() const;

    // The handlers of the page's controls: each reads the controls, then redraws the preview.
    void OnMarkerVisibleClicked();
    void OnControlChanged();
    /// Draws the preview into the button from the members; nothing without a window.
    void UpdatePreview();

    const ColorFeatureTable* m_colorTable = nullptr;
    int m_markerVisible = 0;
    COLORREF m_markerColor = 0;
    int m_markerSize = 0;
    int m_toolTipVisible = 0;
    COLORREF m_paperColor = 0;
    COLORREF m_cursorColor = 0;
    int m_snapBoxSize = 0;
    int m_snapBoxVisible = 0;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    BOOL OnInitDialog() override;

private:
    void EnableMarkerControls();

    bool m_loading = false;
};
