// The dialog that edits a line-type table and the pitch mode.
#pragma once

#include "LineTypeFeatureTable.h"
#include "Mfc.h"

#include <QDialog>

class CDataExchange;
class CLineTypeListCtrl;
class CNumericEdit;
class CSpinButtonCtrl;
class Draw2dDocument;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct NMUPDOWN;

/// "線種テーブル設定": a working copy of a line-type table in an owner-drawn list, where user
/// line types (numbers from 16) are added with up to eight pitch values, changed, deleted
/// (only when nothing of the document uses them) and moved; the built-in types 1 to 15 are only
/// shown. Beside it the pitch mode (pitches proportional to the line width, or in units of the
/// standard width d) and d. Each control carries its id as its object name.
class CLineTypeSettingDialog : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 521,
        IdProportional = 2202,
        IdNotProportional = 2203,
        IdStandardWidthLabel = 2304,
        IdStandardWidth = 2200,
        IdStandardWidthSpin = 2201,
        IdList = 2205,
        IdUp = 2233,
        IdDown = 2234,
        IdAdd = 2206,
        IdChange = 2207,
        IdDelete = 2208,
        IdName = 2209,
        IdPitchCount = 2231,
        IdPitchCountSpin = 2232,
        IdFirstPitchLabel = 2221,
        IdFirstPitch = 2210,
        IdHelp = 57670,
        IdOk = 1,
        IdCancel = 2,
    };
    static constexpr int kPitchFieldCount = 10;
    /// The list takes no more rows than this for "追加(&A)".
    static constexpr int kMaxRowsForAdd = 32765;
    /// The row of "三点二短鎖線", the only line type with ten pitch values.
    static constexpr int kTenPitchRow = 14;
    /// The row of the first user line type.
    static constexpr int kFirstUserRow = 15;

    explicit CLineTypeSettingDialog(QWidget* parent = nullptr);
    ~CLineTypeSettingDialog() override;

    /// The working copy: filled by the command before the dialog runs, read after OK.
    void SetLineTypeTable(const LineTypeFeatureTable& table) { m_table = table; }
    const LineTypeFeatureTable& GetLineTypeTable() const { return m_table; }
    /// The document asked whether a line type is in use (not owned).
    void SetDocument(const Draw2dDocument* document) { m_document = document; }

    /// 0 pitches proportional to the line width, 1 not (in units of d).
    int m_pitchMode = 0;
    /// The standard width d, mm.
    double m_standardWidth = 1.0;
    CString m_name;
    double m_pitches[kPitchFieldCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    /// Columns, list, first row and pitch fields; runs once, when the dialog is first shown
    /// unless called before.
    BOOL OnInitDialog();
    void DoDataExchange(CDataExchange* pDX);
    /// The whole exchange; FALSE when a value was refused (its message shown).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The handlers of the controls.
    void OnListSelectionChanged();
    /// The click of the pitch count's up-down before it moves: steps of 2, not above 8 except
    /// on the ten-pitch line type. Non-zero refuses the step.
    int OnPitchCountDeltaPos(NMUPDOWN* record);
    void OnPitchCountChanged();
    void OnAdd();
    void OnChange();
    void OnDelete();
    void OnUp();
    void OnDown();
    void OnPitchMode(int mode);
    void OnHelp();
    /// OK: the saving exchange first; a refused value keeps the dialog open.
    void accept() override;

    /// The pitch fields shown: n of them, the rest hidden and set to 1.
    int GetShownPitchCount() const { return m_shownPitchCount; }

    CLineTypeListCtrl* GetList() const { return m_list; }
    QPushButton* GetButton(UINT id) const;
    QLineEdit* GetEdit(UINT id) const;
    QLabel* GetPitchLabel(int index) const;
    QRadioButton* GetRadio(UINT id) const;
    CSpinButtonCtrl* GetPitchCountSpin() const { return m_pitchCountSpin; }
    CSpinButtonCtrl* GetStandardWidthSpin() const { return m_widthSpin; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    /// Name and pitches from the members into the controls (d and the mode stay as typed).
    void LoadLineTypeFields();
    /// Shows the first n pitch fields (step of a selection and of a count change).
    void ShowPitchFields(int count);
    /// The first count pitch values.
    void CollectPitches(CArray<double, double>& pitches) const;
    /// Refills the list from the working table and selects the row, which loads it.
    void RefillAndSelect(int row);
    /// A warning; the focus goes to the name edit.
    void WarnAtName(const char* text);
    /// Whether an entry other than the one at the table index has the name (any letter case).
    bool IsNameTakenByOther(const CString& name, int tableIndex) const;
    /// The smallest number from 16 that the working table does not use, or -1.
    short FindFreeNumber() const;
    void EnableStandardWidth();

    LineTypeFeatureTable m_table;
    const Draw2dDocument* m_document = nullptr;
    int m_shownPitchCount = 0;
    bool m_initialized = false;
    // Set while the dialog writes the pitch count itself.
    int m_settingCount = 0;

    CLineTypeListCtrl* m_list = nullptr;
    CNumericEdit* m_widthEdit = nullptr;
    CSpinButtonCtrl* m_widthSpin = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_pitchCountEdit = nullptr;
    CSpinButtonCtrl* m_pitchCountSpin = nullptr;
    CNumericEdit* m_pitchEdits[kPitchFieldCount] = {};
    QLabel* m_pitchLabels[kPitchFieldCount] = {};
};
