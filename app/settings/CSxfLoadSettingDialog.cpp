/*
 * Asks whether white is turned into black when SFC/P21 files are read, and keeps the answer in the
 * registry between runs.
 */
#include "CSxfLoadSettingDialog.h"

#include "CDataExchange.h"
#include "RegistryProfile.h"

#include <QCheckBox>

CSxfLoadSettingDialog::CSxfLoadSettingDialog(QWidget* parent)
    : CConverterSettingDialog(IDD, QString::fromUtf8("SFC/P21 読み込み設定"), parent)
{
}

CSxfLoadSettingDialog::~CSxfLoadSettingDialog() = default;

void CSxfLoadSettingDialog::BuildControls()
{
    Place(new QCheckBox(QString::fromUtf8("白を黒に変換する"), this), IdWhiteToBlack);
}

void CSxfLoadSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IdWhiteToBlack, m_whiteIsChagedKvBlack);
}

// One routine for both directions: nonzero writes the member, 0 reads it, passing its present
// value as the default.
void CSxfLoadSettingDialog::LoadSaveSettings(int save)
{
    const RegistryProfile profile;
    if (save)
        profile.WriteInteger(kSection, "WhiteIsChagedKVBlack", m_whiteIsChagedKvBlack);
    else
        m_whiteIsChagedKvBlack = profile.ReadInteger(kSection, "WhiteIsChagedKVBlack", m_whiteIsChagedKvBlack);
}

BOOL CSxfLoadSettingDialog::OnInitDialog()
{
    CConverterSettingDialog::OnInitDialog();
    // The registry has to be read before UpdateData fills the check box, or the box would show the
    // old value.
    LoadSaveSettings(0);
    UpdateData(FALSE);
    return TRUE;
}
