// The dialog that edits the widths of a line-width table.
#pragma once

#include "LineWidthFeatureTable.h"
#include "Mfc.h"

#include <QDialog>

class CDataExchange;
class CLineWidthListCtrl;
class CNumericEdit;
class CSpinButtonCtrl;
class QPushButton;

/// "線幅テーブル設定": the widths 1 to 15 of a working copy of a line-width table; those of
/// numbers 10 to 15 are changed with "変更(&S)", those of 1 to 9 only shown. Each control carries
/// its id as its object name.
class CLineWidthSettingDialog : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 522,
        IdList = 2240,
        IdWidth = 2241,
        IdWidthSpin = 2242,
        IdChange = 2243,
        IdDelete = 2244,
        IdHelp = 57670,
        IdOk = 1,
        IdCancel = 2,
    };
    /// The first number whose width may change.
    static constexpr int kFirstChangeableNo = 10;

    explicit CLineWidthSettingDialog(QWidget* parent = nullptr);
    ~CLineWidthSettingDialog() override;

    /// The working copy: filled by the command before the dialog runs, read after OK.
    void SetLineWidthTable(const LineWidthFeatureTable& table) { m_table = table; }
    const LineWidthFeatureTable& GetLineWidthTable() const { return m_table; }

    /// The width field, mm.
    double m_width = 0.13;

    /// Column, list and first row; runs once, when the dialog is first shown unless called
    /// before.
    BOOL OnInitDialog();
    void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The handlers of the controls.
    void OnListSelectionChanged();
    void OnChange();
    void OnHelp();
    /// OK: the saving exchange first; a refused width keeps the dialog open.
    void accept() override;

    CLineWidthListCtrl* GetList() const { return m_list; }
    CNumericEdit* GetWidthEdit() const { return m_widthEdit; }
    CSpinButtonCtrl* GetWidthSpin() const { return m_widthSpin; }
    QPushButton* GetButton(UINT id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();

    LineWidthFeatureTable m_table;
    bool m_initialized = false;

    CLineWidthListCtrl* m_list = nullptr;
    CNumericEdit* m_widthEdit = nullptr;
    CSpinButtonCtrl* m_widthSpin = nullptr;
};
