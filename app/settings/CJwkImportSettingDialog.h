// The options of a Jw_cad symbol (JWK) import.
#pragma once

#include "CConverterSettingDialog.h"

class CLayerComboBox;
class Draw2dDocument;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// Dialog 604 "作図部品のインポート設定（JWK 図形ファイル）": the document layer of every
/// component feature, or the layers (and, with the check box, the text sizes) of a reference
/// JWC drawing, whose path must name a file. Nothing is kept in the registry.
class CJwkImportSettingDialog : public CConverterSettingDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 604,
        IdKvLayer = 2380,
        IdReferenceLayers = 2381,
        IdLayerCombo = 2384,
        IdUseReferenceText = 2385,
        IdReferencePath = 2386,
        IdBrowse = 2387,
    };
    /// The longest reference path, in bytes.
    static constexpr int kMaxPathLength = 256;

    explicit CJwkImportSettingDialog(QWidget* parent = nullptr);
    ~CJwkImportSettingDialog() override;

    /// The document whose layers the combo box offers (before the dialog runs).
    void SetDrawingModel(Draw2dDocument* document) { m_document = document; }

    // The values.
    int m_layerChoice = 0; // 0 the chosen layer, 1 the reference drawing's layers
    long m_layerId = 0;
    int m_useReferenceText = 0;
    CString m_referencePath; // CP932

    BOOL OnInitDialog() override;
    void LoadSaveSettings(int) override { }
    /// The 参照(&R)... button: a JWC file chosen in the file dialog becomes the path.
    void OnBrowse();

protected:
    void BuildControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOKValues() override { }

private:
    /// The values from the controls without the checks (a click on a choice).
    void ReadControls();
    void ApplyEnabling();

    Draw2dDocument* m_document = nullptr;
    QRadioButton* m_kvLayer = nullptr;
    QRadioButton* m_referenceLayers = nullptr;
    CLayerComboBox* m_layerCombo = nullptr;
    QCheckBox* m_useText = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
};
