// The options of writing an SXF file.
#pragma once

#include "CConverterSettingDialog.h"

/// "SFC/P21 書き出し設定" (603): black written as white, components and dimensions broken up,
/// only displayed drawings written; kept in the registry section "SxfSave". The caller sets
/// the values before the dialog runs and reads them after OK; the registry's values replace
/// them when the dialog opens.
class CSxfSaveSettingDialog : public CConverterSettingDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 603,
        IdBlackToWhite = 2331,
        IdResolveDimension = 2333,
        IdResolveDifferPenComponent = 2371,
        IdResolveMinusScaleComponent = 2372,
        IdOnlyDisplayedDrawings = 2373,
    };

    explicit CSxfSaveSettingDialog(QWidget* parent = nullptr);
    ~CSxfSaveSettingDialog() override;

    int m_kvBlackIsChagedWhite = 0;
    int m_resolveDifferPenCompWrite = 1;
    int m_resolveMinusScaleCompWrite = 1;
    int m_resolveDimensionWrite = 0;
    int m_onlyDisplayDrawingFeatureWrite = 1;

    /// The registry section.
    static constexpr const char* kSection = "SxfSave";

    BOOL OnInitDialog() override;
    void LoadSaveSettings(int save) override;

protected:
    void BuildControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
