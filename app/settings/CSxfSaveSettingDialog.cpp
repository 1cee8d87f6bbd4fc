/*
 * Offers five yes-or-no options for writing SFC/P21 files and keeps them in the registry. The
 * members are the link between both sides: LoadSaveSettings moves them to and from the registry,
 * DoDataExchange to and from the check boxes.
 */
#include "CSxfSaveSettingDialog.h"

#include "CDataExchange.h"
#include "RegistryProfile.h"

#include <QCheckBox>

CSxfSaveSettingDialog::CSxfSaveSettingDialog(QWidget* parent)
    : CConverterSettingDialog(IDD, QString::fromUtf8("SFC/P21 書き出し設定"), parent)
{
}

CSxfSaveSettingDialog::~CSxfSaveSettingDialog() = default;

void CSxfSaveSettingDialog::BuildControls()
{
    Place(new QCheckBox(QString::fromUtf8("黒を白に変換する"), this), IdBlackToWhite);
    Place(new QCheckBox(QString::fromUtf8("異なるペンで配置された作図部品を分解する"), this), IdResolveDifferPenComponent);
    Place(new QCheckBox(QString::fromUtf8("負の尺度で配置された作図部品を分解する"), this), IdResolveMinusScaleComponent);
    Place(new QCheckBox(QString::fromUtf8("寸法図形を分解する"), this), IdResolveDimension);
    Place(new QCheckBox(QString::fromUtf8("表示している部分図のみ変換する"), this), IdOnlyDisplayedDrawings);
}

void CSxfSaveSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IdBlackToWhite, m_kvBlackIsChagedWhite);
    DDX_Check(pDX, IdResolveDifferPenComponent, m_resolveDifferPenCompWrite);
    DDX_Check(pDX, IdResolveMinusScaleComponent, m_resolveMinusScaleCompWrite);
    DDX_Check(pDX, IdResolveDimension, m_resolveDimensionWrite);
    DDX_Check(pDX, IdOnlyDisplayedDrawings, m_onlyDisplayDrawingFeatureWrite);
}

void CSxfSaveSettingDialog::LoadSaveSettings(int save)
{
    const RegistryProfile profile;
    struct Entry {
        const char* name;
        int* value;
    };
    // Pairs each registry name with the address of its member, so that reading and writing cannot
    // drift apart. A new option needs a row here as well as a box in BuildControls and an exchange
    // in DoDataExchange.
    const Entry entries[] = {
        {"KVBlackIsChagedWhite", &m_kvBlackIsChagedWhite},
        {"ResolveDifferPenCompWrite", &m_resolveDifferPenCompWrite},
        {"ResolveMinusScaleCompWrite", &m_resolveMinusScaleCompWrite},
        {"ResolveDimensionWrite", &m_resolveDimensionWrite},
        {"OnlyDisplayDrawingFeatureWrite", &m_onlyDisplayDrawingFeatureWrite},
    };
    for (const Entry& entry : entries) {
        if (save)
            profile.WriteInteger(kSection, entry.name, *entry.value);
        else
            *entry.value = profile.ReadInteger(kSection, entry.name, *entry.value) != 0 ? 1 : 0;
    }
}

BOOL CSxfSaveSettingDialog::OnInitDialog()
{
    CConverterSettingDialog::OnInitDialog();
    // Comes before UpdateData, which would otherwise show the values from before the registry was
    // read.
    LoadSaveSettings(0);
    UpdateData(FALSE);
    return TRUE;
}
