// The options of reading an SXF file.
#pragma once

#include "CConverterSettingDialog.h"

/// "SFC/P21 読み込み設定" (602): whether white comes in as black, kept in the registry section
/// "SxfLoad". The caller sets the value before the dialog runs and reads it after OK; the
/// registry's value replaces it when the dialog opens.
class CSxfLoadSettingDialog : public CConverterSettingDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 602,
        IdWhiteToBlack = 2332,
    };

    explicit CSxfLoadSettingDialog(QWidget* parent = nullptr);
    ~CSxfLoadSettingDialog() override;

    int m_whiteIsChagedKvBlack = 1;

    /// The registry section.
    static constexpr const char* kSection = "SxfLoad";

    BOOL OnInitDialog() override;
    void LoadSaveSettings(int save) override;

protected:
    void BuildControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
