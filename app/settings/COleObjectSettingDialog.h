// The dialog that edits the size, scale and background of embedded objects.
#pragma once

#include "Mfc.h"

#include <QDialog>

class CDataExchange;
class CDoubleSpinButtonCtrl;
class CSelectColorComboBox;
class ColorFeatureTable;
class LayerFeatureTable;
class OleObjectSetting;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QShowEvent;

/// "オブジェクト設定" (dialog 526): an object's width and height, its X and Y scale in per cent
/// of its unscaled size, and whether its background is filled, with the fill's colour number.
///
/// Size and scale are coupled through the unscaled size: typing a width sets scale X (width /
/// unscaled width x 100) and typing scale X sets the width, the height and scale Y alike, while
/// the unscaled size is known and not 0. Only edits whose number differs are rewritten, so the
/// coupling settles after one exchange. The colour list is enabled while the fill box is ticked.
///
/// With not-set allowed an empty edit means "not set" (the largest finite double for the sizes,
/// float for the scales), and such a value shows as an empty edit. OK closes only when every
/// field reads; a refused field keeps the dialog open on itself.
///
/// Callers: SetColorTable and SetSetting, DoModal, then GetSetting after IDOK.
class COleObjectSettingDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : UINT {
        IDD = 526,
        IdHeightSpin = 2104,
        IdScaleXSpin = 2105,
        IdScaleYSpin = 2106,
        IdWidthEdit = 2482,
        IdHeightEdit = 2483,
        IdScaleXEdit = 2484,
        IdScaleYEdit = 2485,
        IdFillCheck = 2486,
        IdWidthSpin = 2487,
        IdColorList = 2488,
        IdHelp = 57670,
        IdOk = 1,
        IdCancel = 2,
    };

    /// Sizes 0, scales 100, colour number 0x7FFF, no fill, no colour table.
    COleObjectSettingDialog(QWidget* parent, BOOL notSetAllowed);
    ~COleObjectSettingDialog() override;

    /// The colour table the colour list shows (not owned). The layer table and layer id (-1 for
    /// none) are kept; they change nothing shown or returned.
    void SetColorTable(const ColorFeatureTable* colors, const LayerFeatureTable* layers, long layerId);
    /// Takes width, height, fill, colour number and the unscaled size; the scales follow from
    /// them ("not set" when the size or the unscaled size is not set, or the unscaled size is
    /// not above 1e-7).
    void SetSetting(const OleObjectSetting& setting);
    /// Writes width, height, scales, fill and colour number through the setting's setters. 1.
    int GetSetting(OleObjectSetting& setting) const;

    /// Runs the dialog through the dialog service: IDOK when the user confirmed valid values,
    /// else IDCANCEL.
    int DoModal();

    /// Binds the colour list, fills the controls, enables the colour list by the fill box; runs
    /// once, when the dialog is first shown unless called before.
    BOOL OnInitDialog();
    /// Runs the exchange: controls to values with checks (TRUE) or values to controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void DoDataExchange(CDataExchange* pDX);

    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    double GetUnscaledWidth() const { return m_unscaledWidth; }
    double GetUnscaledHeight() const { return m_unscaledHeight; }
    int GetBackgroundFill() const { return m_backgroundFill; }
    short GetBackColorNo() const { return m_backColorNo; }
    const ColorFeatureTable* GetColorTable() const { return m_colorTable; }
    const LayerFeatureTable* GetLayerTable() const { return m_layerTable; }
    long GetLayerId() const { return m_layerId; }

    QLineEdit* GetEdit(UINT id) const;
    CDoubleSpinButtonCtrl* GetSpin(UINT id) const;
    QCheckBox* GetFillCheck() const { return m_fill; }
    CSelectColorComboBox* GetColorList() const { return m_colorList; }
    QPushButton* GetHelpButton() const { return m_help; }
    QPushButton* GetOkButton() const { return m_ok; }

    // The handlers of the controls.
    /// Text changed in one of the four edits: a size sets its scale, a scale its size.
    void OnEditChanged(UINT id);
    /// The fill box clicked.
    void OnFillClicked();
    void OnHelp();

    /// OK: closes only when the exchange succeeds; the colour list gives its number.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Reads every field without a message; on a failure the values stay as they were.
    bool ReadQuietly();
    /// Writes the four numbers into their edits where an edit does not already read as its
    /// number.
    void WriteBack();

    double m_width = 0.0;
    double m_height = 0.0;
    float m_scaleX = 100.0f;
    float m_scaleY = 100.0f;
    double m_unscaledWidth = 0.0;
    double m_unscaledHeight = 0.0;
    int m_backgroundFill = 0;
    short m_backColorNo = 0x7FFF;
    const ColorFeatureTable* m_colorTable = nullptr;
    const LayerFeatureTable* m_layerTable = nullptr;
    long m_layerId = -1;
    BOOL m_notSetAllowed;
    bool m_initialized = false;
    bool m_loading = false;

    QLineEdit* m_widthEdit;
    QLineEdit* m_heightEdit;
    QLineEdit* m_scaleXEdit;
    QLineEdit* m_scaleYEdit;
    CDoubleSpinButtonCtrl* m_widthSpin;
    CDoubleSpinButtonCtrl* m_heightSpin;
    CDoubleSpinButtonCtrl* m_scaleXSpin;
    CDoubleSpinButtonCtrl* m_scaleYSpin;
    QCheckBox* m_fill;
    CSelectColorComboBox* m_colorList;
    QPushButton* m_help;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
