// The print dialog of a drawing view.
#pragma once

#include "Mfc.h"
#include "PlotSetting.h"

#include <QPrintDialog>

class PlotDevice;
class QPrinter;
class QPushButton;

/// Qt's print dialog ("印刷": the CUPS queues and printing to a PDF file) over a printer that
/// the caller sets up from a document's device beforehand (PlotDevice::ApplyToPrinter) and
/// keeps alive longer than the dialog. Page ranges, selection, current page and collation are
/// off; beside OK and Cancel it has "印刷設定(&S)..." (2285) and "印刷プレビュー(&W)" (2284),
/// each shown by its flag, and help (57670, the page 1538).
///
/// Confirming it (OK, 2284 or 2285) takes the dialog's choice over: the device takes the
/// printer back (PlotDevice::TakeFromPrinter) and the dialog's copy of the plot setting the
/// device's paper and orientation. Until then nothing outside the dialog changes, so Cancel
/// leaves the device and the setting as they were.
///
/// exec (and so DialogService::DoModal) answers the result code: 1 print (OK), 100 preview,
/// 102 page setup, or 0 (QDialog::Rejected) when cancelled; GetResult then says 2.
class CKV2PrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 1538,
        IdPreview = 2284,
        IdPageSetup = 2285,
        IdHelp = 57670,
    };
    enum : int {
        ResultPrint = 1,
        ResultCancel = 2,
        ResultPreview = 100,
        ResultPageSetup = 102,
    };

    /// The dialog over the printer for the device (neither owned; both must outlive it).
    CKV2PrintDialog(QPrinter* printer, PlotDevice* device, QWidget* parent = nullptr, int showPageSetup = 1,
        int showPreview = 1);
    ~CKV2PrintDialog() override;

    PlotDevice* GetDevice() const { return m_device; }
    void SetPlotSetting(const PlotSetting& setting) { m_setting = setting; }
    /// The copy of the plot setting; after a confirmation with the chosen paper and orientation.
    const PlotSetting& GetPlotSetting() const { return m_setting; }
    /// 1 print, 2 cancelled, 100 preview, 102 page setup; 1 until the dialog ends.
    int GetResult() const { return m_result; }

    QPushButton* GetPageSetupButton() const { return m_pageSetup; }
    QPushButton* GetPreviewButton() const { return m_preview; }
    QPushButton* GetHelpButton() const { return m_help; }

    void reject() override;
    /// A confirmation takes the choice over, then the dialog ends with its result code.
    void done(int result) override;

private:
    /// Confirms the dialog with the result code; a confirmation Qt refuses keeps it open as it
    /// was.
    void ConfirmWith(int result);
    void TakeOverChoice();

    PlotDevice* m_device;
    PlotSetting m_setting;
    int m_result = ResultPrint;
    QPushButton* m_pageSetup;
    QPushButton* m_preview;
    QPushButton* m_help;
};
