// The dialog that shows one measured value.
#pragma once

#include "Mfc.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QTreeWidget;

/// "測定結果": one result of the measure commands (a point, a length, an angle in degrees or
/// an area) in a one-row list, written with the chosen number of decimals and, for angles, in
/// decimal degrees or degrees, minutes and seconds. The value text can be copied as plain text.
/// The precision of each kind of result and the angle notation are kept in the profile's
/// section "Measure", written only when the dialog is closed by its close button.
class CMeasureResultDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : UINT {
        IDD = 550,
        IdResultList = 2420,
        IdCopy = 2421,
        IdPrecision = 2422,
        IdNotationLabel = 2423,
        IdNotation = 2424,
        IdPrecisionLabel = 65535,
        IdHelp = 57670,
        IdClose = 1,
    };
    enum Mode : int {
        ModeCoordinates = 0,
        ModeLength = 1,
        ModeAngle = 2,
        ModeArea = 3,
    };

    explicit CMeasureResultDialog(QWidget* parent = nullptr);
    ~CMeasureResultDialog() override;

    // Set by the command before the dialog runs: the mode and the one value of its result.
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    void SetPoint(double x, double y)
    {
        m_x = x;
        m_y = y;
    }
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    void SetLength(double length) { m_length = length; }
    double GetLength() const { return m_length; }
    /// Degrees.
    void SetAngle(double angle) { m_angle = angle; }
    double GetAngle() const { return m_angle; }
    void SetArea(double area) { m_area = area; }
    double GetArea() const { return m_area; }

    /// The precision index (decimals, or the degrees-minutes-seconds form) and the notation
    /// (0 decimal degrees, 1 degrees, minutes and seconds).
    int GetPrecision() const { return m_precision; }
    int GetNotation() const { return m_notation; }

    /// Reads the mode's settings, fills the controls and shows the result; runs once, when the
    /// dialog is first shown unless called before.
    BOOL OnInitDialog();
    /// The value text of the row as shown.
    QString GetResultText() const;

    // The handlers of the controls.
    void OnCopy();
    void OnResultItemChanged();
    void OnPrecisionSelected();
    void OnNotationSelected();
    void OnHelp();

    QTreeWidget* GetResultList() const { return m_list; }
    QComboBox* GetPrecisionCombo() const { return m_precisionCombo; }
    QComboBox* GetNotationCombo() const { return m_notationCombo; }
    QLabel* GetNotationLabel() const { return m_notationLabel; }
    QPushButton* GetCopyButton() const { return m_copy; }
    QPushButton* GetHelpButton() const { return m_help; }
    QPushButton* GetCloseButton() const { return m_close; }

    /// The close button: writes the mode's settings, then closes.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// The precision value name of the mode; null for an unknown mode.
    const char* PrecisionValueName() const;
    void ReadSettings();
    void WriteSettings() const;
    /// Fills the precision list for the angle notation; the chosen index stays.
    void FillAnglePrecisionList();
    void ShowResult();
    void UpdateCopyButton();
    /// The combos' indexes into the fields (take) or the fields into the combos.
    void UpdateData(bool take);
    CString FormatDecimal(double value) const;

    int m_mode = ModeCoordinates;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_length = 0.0;
    double m_angle = 0.0;
    double m_area = 0.0;
    int m_precision = 2;
    int m_notation = 0;
    bool m_initialized = false;

    QTreeWidget* m_list;
    QComboBox* m_precisionCombo;
    QComboBox* m_notationCombo;
    QLabel* m_notationLabel;
    QPushButton* m_copy;
    QPushButton* m_help;
    QPushButton* m_close;
};
