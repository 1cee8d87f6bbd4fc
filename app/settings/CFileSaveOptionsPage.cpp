/*
 * Edits four save options: preview, backup, automatic recovery and its interval in minutes.
 * LoadOptions copies the options into the public members, DoDataExchange moves them between
 * members and controls in either direction, and StoreOptions writes the members back. LoadOptions
 * and StoreOptions never touch the controls, so loading must come before the exchange that fills
 * them, and storing after one that saves.
 */
#include "CFileSaveOptionsPage.h"

#include "CDataExchange.h"
#include "CSpinButtonCtrl.h"
#include "DialogUnits.h"
#include "OptionPageControls.h"
#include "OptionSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

IMPLEMENT_DYNCREATE(CFileSaveOptionsPage, CKV2PropertyPage)

CFileSaveOptionsPage::CFileSaveOptionsPage()
    : CKV2PropertyPage(IDD, 0)
{
}

CFileSaveOptionsPage::~CFileSaveOptionsPage() = default;

BOOL CFileSaveOptionsPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    auto* group = new QGroupBox(QString::fromUtf8("保存"), window);
    group->setGeometry(units.Rect(7, 7, 206, 78));
    PlaceOptionControl(new QCheckBox(QString::fromUtf8("プレビューを保存する(&P)"), window), IdPreviewSave, units.Rect(14, 19, 190, 10));
    PlaceOptionControl(new QCheckBox(QString::fromUtf8("バックアップファイルを作成する(&B)"), window), IdBackupSave,
        units.Rect(14, 33, 190, 10));
    PlaceOptionControl(new QCheckBox(QString::fromUtf8("回復用データの自動バックアップを行う(&R)"), window), IdAutoRecover,
        units.Rect(14, 47, 190, 10));
    auto* minutes = PlaceOptionControl(new QLineEdit(window), IdAutoRecoverTime, units.Rect(24, 62, 30, 12));
    auto* spin = PlaceOptionControl(new CSpinButtonCtrl(window), IdAutoRecoverSpin, units.Rect(54, 62, 10, 12));
    spin->SetBuddy(minutes);
    spin->SetBuddyInt(true);
    // The same limits as the check in DoDataExchange, which is still needed because the edit box
    // also takes typed text.
    spin->SetRange(1, 120);
    auto* label = new QLabel(QString::fromUtf8("分ごと(&M)"), window);
    label->setGeometry(units.Rect(68, 64, 50, 8));
    label->setBuddy(minutes);
    return TRUE;
}

void CFileSaveOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CKV2PropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IdPreviewSave, m_previewSaveEnabled);
    DDX_Check(pDX, IdBackupSave, m_backupSaveEnabled);
    DDX_Check(pDX, IdAutoRecover, m_autoRecoverEnabled);
    DDX_Text(pDX, IdAutoRecoverTime, m_autoRecoverTime);
    // Has to follow the DDX_Text of the same field, since it checks the member which that transfer
    // has just filled.
    DDV_MinMaxUInt(pDX, m_autoRecoverTime, 1, 120);
}

void CFileSaveOptionsPage::LoadOptions(const OptionSettings& options)
{
    m_previewSaveEnabled = options.GetPreviewSaveEnabled() ? 1 : 0;
    m_backupSaveEnabled = options.GetBackupSaveEnabled() ? 1 : 0;
    m_autoRecoverEnabled = options.GetAutoRecoverEnabled() ? 1 : 0;
    // Zero or negative minutes become 0, because the cast alone would turn -5 into 4294967291.
    // Values above 120 pass through unchanged.
    const int minutes = options.GetAutoRecoverTime();
    m_autoRecoverTime = minutes > 0 ? static_cast<UINT>(minutes) : 0;
}

// Stores the members without a range check; the limits on the minutes are applied only in
// DoDataExchange.
void CFileSaveOptionsPage::StoreOptions(OptionSettings& options) const
{
    options.SetPreviewSaveEnabled(m_previewSaveEnabled);
    options.SetAutoRecoverEnabled(m_autoRecoverEnabled);
    options.SetAutoRecoverTime(static_cast<int>(m_autoRecoverTime));
    options.SetBackupSaveEnabled(m_backupSaveEnabled);
}
