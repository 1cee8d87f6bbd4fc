// The dialog that edits the grid of one drawing.
#pragma once

#include "Mfc.h"

#include <QDialog>

class CDataExchange;
class CSelectColorComboBox;
class ColorFeatureTable;
class QCheckBox;
class QPushButton;
class QShowEvent;

/// "グリッド設定" (template 524): whether the grid is shown, lines or points, origin, steps and
/// angles, the grid colour and the colour of every N-th line, and the range it covers unless
/// it fills the window. The command fills the members before the dialog runs and reads them
/// after OK; the two colours live in their pickers, which show the document's colour table.
///
/// The checks run on OK and on each click of the two check boxes, in a fixed order, each
/// refusal focusing its control: N a whole number from 2 to 100, the angles strictly between
/// -90 and 90, the steps strictly between 0 and 1e15, and the upper-right corner beyond the
/// lower-left one (also while the range is off).
class CGridSettingDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : int {
        IDD = 524,
        IdShowGrid = 2248,
        IdDrawLine = 2249,
        IdDrawPoint = 2250,
        IdDrawNone = 2251,
        IdOriginX = 2252,
        IdOriginY = 2253,
        IdOriginXSpin = 2254,
        IdOriginYSpin = 2255,
        IdStepX = 2256,
        IdStepXSpin = 2257,
        IdStepY = 2258,
        IdStepYSpin = 2259,
        IdAngleX = 2260,
        IdAngleXSpin = 2261,
        IdAngleY = 2262,
        IdAngleYSpin = 2263,
        IdColor1 = 2264,
        IdColor2 = 2265,
        IdRangeGiven = 2266,
        IdMinX = 2267,
        IdMinXSpin = 2268,
        IdMinY = 2269,
        IdMinYSpin = 2270,
        IdMaxX = 2271,
        IdMaxXSpin = 2272,
        IdMaxY = 2273,
        IdMaxYSpin = 2274,
        IdCount = 2275,
        IdCountSpin = 2276,
        IdHelp = 57670,
    };

    explicit CGridSettingDialog(QWidget* parent = nullptr);
    ~CGridSettingDialog() override;

    /// The drawing whose grid is edited; its name leads the title.
    void SetDrawingName(const CString& name) { m_drawingName = name; }
    const CString& GetDrawingName() const { return m_drawingName; }

    // The values (the members the controls exchange).
    int m_showGrid = 0;
    /// 0 lines, 1 points, 2 none; -1 no button.
    int m_drawType = 0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_stepX = 10.0;
    double m_stepY = 10.0;
    double m_angleX = 0.0;
    double m_angleY = 0.0;
    int m_count = 10;
    int m_rangeGiven = 0;
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_maxX = 0.0;
    double m_maxY = 0.0;

    /// The grid colour: its picker shows the table (not owned) and selects the table colour of
    /// that value, or shows it as the free colour.
    void SetGridColor(const ColorFeatureTable* table, COLORREF color);
    COLORREF GetGridColor() const;
    /// The same for the colour of every N-th line.
    void SetNthGridColor(const ColorFeatureTable* table, COLORREF color);
    COLORREF GetNthGridColor() const;

    /// The title, the help icon, the up-downs, the controls filled and the enable rules; runs
    /// once, when the dialog is first shown unless called before.
    BOOL OnInitDialog();
    /// The exchange of every control with its member, with the checks when saving.
    void DoDataExchange(CDataExchange* pDX);
    /// Runs DoDataExchange; FALSE when a check refused.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    /// The grid's and the range's check boxes: the values read and checked, then the enable
    /// rules.
    void OnCheckClicked();
    void OnHelp();
    /// OK: closes only when every check passes.
    void accept() override;

    /// The control of the id, or null.
    QWidget* GetControl(int id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnableControls();

    CString m_drawingName;
    bool m_initialized = false;
    CSelectColorComboBox* m_color1;
    CSelectColorComboBox* m_color2;
    QCheckBox* m_showGridBox;
    QCheckBox* m_rangeBox;
    QPushButton* m_help;
};
