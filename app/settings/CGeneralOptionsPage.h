// The "全般" page of the options dialog: the colours of the views and line smoothing.
#pragma once

#include "CKV2PropertyPage.h"

class ColorFeatureTable;
class OptionSettings;

/// Six colour pickers (paper, the two paper backgrounds, the part drawing background, the
/// selection and the table view's thumbnails) and the anti-aliasing box. The members are
/// what the options dialog reads and writes.
class CGeneralOptionsPage : public CKV2PropertyPage {
    DECLARE_DYNCREATE(CGeneralOptionsPage)
public:
    enum : UINT {
        IDD = 531,
        IdPaperColor = 2368,
        IdPaperBackColor1 = 2346,
        IdPaperBackColor2 = 2347,
        IdPartBackColor = 2348,
        IdSelectionColor = 2370,
        IdThumbnailBackColor = 2371,
        IdLineSmooth = 2489,
    };

    CGeneralOptionsPage();
    /// The pickers show the table (not owned).
    explicit CGeneralOptionsPage(const ColorFeatureTable* colors);
    ~CGeneralOptionsPage() override;

    QSize GetTemplateSize() const override { return QSize(220, 160); }
    void DoDataExchange(CDataExchange* pDX) override;

    void LoadOptions(const OptionSettings& options);
    /// Calls the setters of this page's values in the dialog's order.
    void StoreOptions(OptionSettings& options) const;

    const ColorFeatureTable* m_colorTable = nullptr;
    COLORREF m_paperColor = 0;
    COLORREF m_paperBackColor1 = 0;
    COLORREF m_paperBackColor2 = 0;
    COLORREF m_partBackColor = 0;
    COLORREF m_selectionColor = 0;
    COLORREF m_thumbnailBackColor = 0;
    int m_lineSmoothMode = 0;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
};
