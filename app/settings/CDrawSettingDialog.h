// The dialog that edits the paper and the line display of a document.
#pragma once

#include "Mfc.h"

#include <QDialog>

class CDataExchange;
class CLineCapComboBox;
class CLineJoinComboBox;
class QComboBox;
class QPushButton;
class QShowEvent;

/// "図面設定" (template 523): the paper's size type (A0 to A4 or a size of its own), its
/// orientation and size in millimetres, and how lines are displayed (dash pitch, width, cap
/// and join). The command loads the members before the dialog runs and reads them after OK.
///
/// A value the lists do not hold shows no selection and reads back as -1, so the document,
/// which refuses it, keeps what it had. Choosing a standard size fills its width and height in
/// the chosen orientation and greys the size edits; a new orientation swaps the sides when
/// they disagree with it; typed sides that disagree with the orientation switch it.
class CDrawSettingDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : int {
        IDD = 523,
        IdWidth = 2308,
        IdHeight = 2309,
        IdLineWidthMode = 2311,
        IdLinePitchMode = 2312,
        IdPaperSizeType = 2313,
        IdPortrait = 2314,
        IdLandscape = 2315,
        IdLineCap = 2490,
        IdLineJoin = 2491,
        IdHelp = 57670,
    };
    /// The size type whose sides are typed.
    static constexpr int kUserSize = 5;

    explicit CDrawSettingDialog(QWidget* parent = nullptr);
    ~CDrawSettingDialog() override;

    /// 0 to 5; anything else is held as -1.
    void SetPaperSizeType(int type) { m_sizeType = type >= 0 && type <= kUserSize ? type : -1; }
    int GetPaperSizeType() const { return m_sizeType; }
    /// 0 portrait, 1 landscape; anything else is held as -1.
    void SetOrientType(int orient) { m_orient = orient == 0 || orient == 1 ? orient : -1; }
    int GetOrientType() const { return m_orient; }
    void SetPaperSize(double width, double height)
    {
        m_width = width;
        m_height = height;
    }
    void GetPaperSize(double& width, double& height) const
    {
        width = m_width;
        height = m_height;
    }
    /// 0 to 2; anything else is held and read back as -1.
    void SetLinePitchDisplayMode(int mode) { m_pitchMode = ListMode(mode); }
    int GetLinePitchDisplayMode() const { return ListMode(m_pitchMode); }
    void SetLineWidthDisplayMode(int mode) { m_widthMode = ListMode(mode); }
    int GetLineWidthDisplayMode() const { return ListMode(m_widthMode); }
    /// Held as given; after OK the picker's selected index (-1 for none).
    void SetLineCapMode(int mode) { m_capMode = mode; }
    int GetLineCapMode() const { return m_capMode; }
    void SetLineJoinMode(int mode) { m_joinMode = mode; }
    int GetLineJoinMode() const { return m_joinMode; }

    /// Fills the lists, loads the members, greys the size edits unless the size is typed and
    /// sets the help icon; runs once, when the dialog is first shown unless called before.
    BOOL OnInitDialog();
    void DoDataExchange(CDataExchange* pDX);
    /// Runs DoDataExchange; FALSE when a size did not read as a number (its message shown).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The handlers of the controls; each reads every control first and stops on a bad size.
    void OnPaperSizeTypeChanged();
    void OnOrientClicked();
    void OnSizeEdited();
    void OnHelp();
    /// OK: closes only when the sizes read as numbers.
    void accept() override;

    /// The control of the id, or null.
    QWidget* GetControl(int id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static int ListMode(int mode) { return mode >= 0 && mode <= 2 ? mode : -1; }
    void EnableSizeEdits();

    int m_sizeType = -1;
    int m_orient = -1;
    double m_width = 0.0;
    double m_height = 0.0;
    int m_pitchMode = -1;
    int m_widthMode = -1;
    int m_capMode = -1;
    int m_joinMode = -1;
    bool m_initialized = false;

    QComboBox* m_sizeTypes;
    QComboBox* m_pitchModes;
    QComboBox* m_widthModes;
    CLineCapComboBox* m_caps;
    CLineJoinComboBox* m_joins;
    QPushButton* m_help;
};
