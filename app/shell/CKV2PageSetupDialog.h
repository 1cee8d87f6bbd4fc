// The page setup dialog of a drawing view: "印刷設定".
#pragma once

#include "GlobalMemory.h"
#include "Mfc.h"
#include "PlotSetting.h"
#include "PlotSettingApply.h"

#include <QDialog>

#include <vector>

class CDataExchange;
class PlotDevice;
class PrinterCatalog;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QPushButton;

/// "印刷設定": the paper (the printer's papers by name) and its orientation, the printer
/// ("プリンタ(&P)...", the printer choice of the print dialog), the offset, the scale (fit to
/// the paper, or a percentage), the range printed (the paper, all features or the drawing's
/// print range, with "範囲を指定(&U)" to pick it), whether line widths and point markers print,
/// and monochrome printing. Beside OK, キャンセル and help it has "印刷(&P)...",
/// "印刷プレビュー(&W)" (each shown by its flag) and "適用(&A)", which stays disabled until a
/// control changes.
///
/// How a caller uses it: set the printer (SetDevMode and SetDevNames with blocks that stay the
/// caller's, and the catalogue its papers come from), a copy of the plot setting, the three
/// show flags, the device the choice goes into and the apply callback; run it through
/// DialogService::DoModal; then read GetResult (1 OK, 2 cancelled, 100 preview, 101 print,
/// 104 pick the print range) and, for every result but 2, GetPlotSetting. Every closing button
/// but キャンセル, and "適用(&A)", first apply the fields: the controls are read (a number the
/// data exchange refuses is reported and the dialog stays open with nothing applied), the
/// device takes the dialog's printer with the chosen paper and orientation, and the setting
/// takes the device's paper and orientation and the dialog's values.
class CKV2PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : UINT {
        IDD = 1546,
        IdOk = 1,
        IdCancel = 2,
        IdPrinter = 1026,
        IdLineWidthPrintable = 1029,
        IdPointMarkerPrintable = 1030,
        IdRangePaper = 1035,
        IdRangeAllFeatures = 1038,
        IdRangePrintRange = 1039,
        IdPickRange = 1040,
        IdMonochrome = 1041,
        IdPortrait = 1056,
        IdLandscape = 1057,
        IdPaperSize = 1137,
        IdOffsetX = 2276,
        IdOffsetY = 2277,
        IdScale = 2278,
        IdScaleFit = 2282,
        IdScaleGiven = 2283,
        IdPreview = 2284,
        IdApply = 2287,
        IdPrint = 2288,
        IdHelp = 57670,
    };
    enum : int {
        ResultOk = 1,
        ResultCancel = 2,
        ResultPreview = 100,
        ResultPrint = 101,
        ResultPickRange = 104,
    };

    /// The flags are kept for the caller; none changes the dialog.
    explicit CKV2PageSetupDialog(QWidget* parent = nullptr, DWORD flags = 0);
    ~CKV2PageSetupDialog() override;

    // Set up before the dialog runs.
    /// A copy of the device-mode record and of the printer's names; the blocks stay the
    /// caller's. A block that cannot be read leaves the dialog's copy as it was.
    void SetDevMode(HGLOBAL devMode);
    void SetDevNames(HGLOBAL devNames);
    /// Where the papers of the printer come from (not owned).
    void SetPrinterCatalog(const PrinterCatalog* catalog) { m_catalog = catalog; }
    void SetPlotSetting(const PlotSetting& setting) { m_setting = setting; }
    void SetShowButtons(int print, int preview, int printer);
    void SetDevice(PlotDevice* device) { m_device = device; }
    void SetApplyCallback(PlotSettingApplyProc proc, void* data);

    const PlotSetting& GetPlotSetting() const { return m_setting; }
    int GetResult() const { return m_result; }
    DWORD GetFlags() const { return m_flags; }

    /// Loads the controls from the setting and the printer; runs once, when first shown
    /// (unless called before).
    virtual BOOL OnInitDialog();
    /// Reads the controls into the dialog's values (saving) or writes them (loading).
    virtual void DoDataExchange(CDataExchange* pDX);
    /// Applies the fields; FALSE, with nothing applied, when the controls do not read.
    BOOL ApplyFields();

    // The buttons.
    void OnOK();
    void OnApply();
    void OnPrint();
    void OnPreview();
    void OnPickRange();
    /// The printer choice of the print dialog, without its print, page setup and preview
    /// buttons; a confirmed choice becomes the dialog's printer and its papers are listed.
    void OnPrinter();

    void accept() override { OnOK(); }
    void reject() override;

    /// The control of the id, or null.
    QWidget* GetControl(UINT id) const;
    QPushButton* GetButton(UINT id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Applies the fields and ends the dialog with the result.
    void CloseWith(int result);
    /// Some control changed: "適用(&A)" becomes enabled.
    void OnChanged();
    /// Fills the paper list from the printer and selects its paper.
    void FillPapers();
    void LoadOrientation();

    DWORD m_flags;
    PlotSetting m_setting;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    int m_scaleMode = -1;
    double m_scalePercent = 100.0;
    int m_rangeMode = -1;
    int m_lineWidthPrintable = 1;
    int m_pointMarkerPrintable = 1;
    int m_monochrome = 0;
    int m_showPrintButton = 1;
    int m_showPreviewButton = 1;
    int m_showPrinterButton = 1;
    PlotDevice* m_device = nullptr;
    PlotSettingApplyProc m_applyProc = nullptr;
    void* m_callbackData = nullptr;
    int m_result = ResultCancel;
    const PrinterCatalog* m_catalog = nullptr;
    bool m_initialized = false;

    // The dialog's printer: its device-mode record and names.
    std::vector<BYTE> m_devMode;
    CString m_driverName;
    CString m_deviceName;
    CString m_portName;

    QComboBox* m_paper;
    QButtonGroup* m_orientation;
};
