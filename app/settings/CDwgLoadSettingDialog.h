// The options of reading a DWG or DXF file.
#pragma once

#include "CConverterSettingDialog.h"

class CNumericEdit;
class CSpinButtonCtrl;
class QComboBox;
class QRadioButton;

/// "DWG/DXF 読み込み設定" (601): the paper of the new drawing, automatic placement or a given
/// scale, the default line width and the reading options, kept in the registry section
/// "DwgLoad". The caller sets the values (the text factor as a fraction) before the dialog runs
/// and reads them after OK; the registry's values replace them when the dialog opens.
class CDwgLoadSettingDialog : public CConverterSettingDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 601,
        IdTextFactor = 2320,
        IdTextFactorSpin = 2321,
        IdScaleNumerator = 2322,
        IdScaleNumeratorSpin = 2324,
        IdScaleDenominator = 2325,
        IdScaleDenominatorSpin = 2327,
        IdPaperType = 2313,
        IdPortrait = 2314,
        IdLandscape = 2315,
        IdWhiteToBlack = 2332,
        IdResolveDimension = 2333,
        IdPaperWidth = 2334,
        IdPaperHeight = 2336,
        IdAutomatic = 2338,
        IdGivenScale = 2339,
        IdDefaultLineWidth = 2340,
        IdResolveMText = 2342,
        IdAdjustTextHeight = 2343,
        IdHatchTransparency = 2344,
        IdHatchTransparencySpin = 2345,
    };

    explicit CDwgLoadSettingDialog(QWidget* parent = nullptr);
    ~CDwgLoadSettingDialog() override;

    // The values, in the registry's order.
    int m_paperType = 3;        // 0 A0 … 4 A4, 5 size given
    int m_paperOrientType = 1;  // 0 portrait, 1 landscape
    double m_paperSizeX = 420;  // mm
    double m_paperSizeY = 297;
    int m_drawScaleMode = 0;    // 0 automatic, 1 the scale below
    double m_scaleDenominator = 1;
    double m_scaleNumerator = 1;
    int m_defLineWidthNo = 2;   // index of kLineWidths
    int m_whiteIsChangedBlack = 0;
    int m_resolveDimension = 0;
    int m_adjustTextHeight = 0;
    double m_textFactor = 1;    // a fraction outside the dialog, percent while it is open
    int m_resolveMText = 0;
    int m_hatchTransparency = 0; // percent

    /// The registry section.
    static constexpr const char* kSection = "DwgLoad";
    /// The default line width in millimetres of a combo box index (0.25 for any other).
    static double LineWidthOfIndex(int index);

    BOOL OnInitDialog() override;
    void LoadSaveSettings(int save) override;

    // The handlers of the controls.
    void OnPaperTypeChanged();
    void OnOrientClicked();
    void OnPaperSizeEdited();
    void OnModeClicked();

protected:
    void BuildControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOKValues() override;

private:
    void ApplyEnabling();

    QComboBox* m_paperCombo = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    CNumericEdit* m_width = nullptr;
    CNumericEdit* m_height = nullptr;
    CNumericEdit* m_numerator = nullptr;
    CNumericEdit* m_denominator = nullptr;
    CNumericEdit* m_textFactorEdit = nullptr;
    CSpinButtonCtrl* m_transparencySpin = nullptr;
};
