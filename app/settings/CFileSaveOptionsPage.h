// The "保存" page of the options dialog: previews, backups and automatic recovery copies.
#pragma once

#include "CKV2PropertyPage.h"

class OptionSettings;

/// Whether a save writes the preview picture and a backup file, whether recovery copies are
/// written automatically and every how many minutes (1 to 120). The minutes stay editable
/// whether or not the copies are on.
class CFileSaveOptionsPage : public CKV2PropertyPage {
    DECLARE_DYNCREATE(CFileSaveOptionsPage)
public:
    enum : UINT {
        IDD = 535,
        IdPreviewSave = 1018,
        IdBackupSave = 1005,
        IdAutoRecover = 1017,
        IdAutoRecoverTime = 1019,
        IdAutoRecoverSpin = 1020,
    };

    CFileSaveOptionsPage();
    ~CFileSaveOptionsPage() override;

    QSize GetTemplateSize() const override { return QSize(220, 90); }
    /// The minutes must read as a whole number from 1 to 120.
    void DoDataExchange(CDataExchange* pDX) override;

    void LoadOptions(const OptionSettings& options);
    void StoreOptions(OptionSettings& options) const;

    int m_previewSaveEnabled = 0;
    int m_backupSaveEnabled = 0;
    int m_autoRecoverEnabled = 0;
    UINT m_autoRecoverTime = 1;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
};
