// The options of writing a DWG or DXF file.
#pragma once

#include "CConverterSettingDialog.h"

#include <vector>

class CNumericEdit;
class QComboBox;

/// "DWG/DXF 書き出し設定" (600): the paper with its part drawings or one chosen part drawing,
/// the DWG version and the writing options, kept in the registry section "DwgSave" (the chosen
/// drawing is not kept). The caller gives the names of all drawings in display order and sets
/// the values (the text factor as a fraction) before the dialog runs; after OK the chosen
/// drawing's name is in m_drawingName.
class CDwgSaveSettingDialog : public CConverterSettingDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 600,
        IdTextFactor = 2320,
        IdTextFactorSpin = 2321,
        IdTrueType = 2323,
        IdVersion = 2326,
        IdSavePaper = 2328,
        IdSaveDrawing = 2329,
        IdDrawing = 2330,
        IdBlackToWhite = 2331,
        IdResolveDimension = 2333,
        IdImageType = 2341,
    };

    explicit CDwgSaveSettingDialog(QWidget* parent = nullptr);
    ~CDwgSaveSettingDialog() override;

    int m_drawingSaveType = 0;  // 0 the paper, 1 one part drawing
    int m_versionIndex = 2;     // 0 R13/LT95, 1 R14/LT97/LT98, 2 2000/LT2000
    int m_blackIsChangedWhite = 0;
    int m_resolveDimension = 0;
    int m_useTrueType = 1;
    double m_textFactor = 1;    // a fraction outside the dialog, percent while it is open
    int m_imageTypeIndex = 0;   // 0 BMP, 1 TIFF (black and white), 2 JPEG, 3 PNG
    CString m_drawingName;

    /// The names of the drawings, the paper's first.
    void SetDrawingNames(const std::vector<CString>& names) { m_drawingNames = names; }

    static constexpr const char* kSection = "DwgSave";
    /// The converter's version code and the combo box's index, both ways (19 R13, 21 R14,
    /// 23 2000; anything else is the first).
    static int VersionIndexOfCode(int code);
    static int VersionCodeOfIndex(int index);
    /// The image file type (20 bmp, 21 jpg, 22 png, 23 tif) and the combo box's index.
    static int ImageIndexOfType(int type);
    static int ImageTypeOfIndex(int index);

    BOOL OnInitDialog() override;
    void LoadSaveSettings(int save) override;
    void OnSaveTypeClicked();

protected:
    void BuildControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOKValues() override;

private:
    void ApplyEnabling();

    std::vector<CString> m_drawingNames;
    QComboBox* m_drawingCombo = nullptr;
    CNumericEdit* m_textFactorEdit = nullptr;
};
