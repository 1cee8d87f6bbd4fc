/*
 * Moves the DWG/DXF writing options between the public members, the controls and the registry. On
 * opening, the members are first brought to the dialog's units, then overwritten from the registry
 * and shown through the data exchange. On OK the same members go back to the registry and are
 * returned to the caller's units. Both passes go through LoadSaveSettings, so its conversion steps
 * must stay paired around it. The static functions translate between the converter's codes and the
 * combo box indexes, which are what the members and the registry hold.
 */
#include "CDwgSaveSettingDialog.h"

#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSpinButtonCtrl.h"
#include "Cp932.h"
#include "RegistryProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

CDwgSaveSettingDialog::CDwgSaveSettingDialog(QWidget* parent)
    : CConverterSettingDialog(IDD, U("DWG/DXF 書き出し設定"), parent)
{
}

CDwgSaveSettingDialog::~CDwgSaveSettingDialog() = default;

// Unknown codes do not survive a round trip: 20 gives index 0, and VersionCodeOfIndex turns that
// into 19.
int CDwgSaveSettingDialog::VersionIndexOfCode(int code)
{
    return code == 21 ? 1 : code == 23 ? 2 : 0;
}

int CDwgSaveSettingDialog::VersionCodeOfIndex(int index)
{
    return index == 1 ? 21 : index == 2 ? 23 : 19;
}

// The list order is not the numeric order of the types: 23 is index 1, while 21 is index 2. So an
// index cannot be computed as type minus 20.
int CDwgSaveSettingDialog::ImageIndexOfType(int type)
{
    switch (type) {
    case 23:
        return 1;
    case 21:
        return 2;
    case 22:
        return 3;
    default:
        return 0;
    }
}

int CDwgSaveSettingDialog::ImageTypeOfIndex(int index)
{
    switch (index) {
    case 1:
        return 23;
    case 2:
        return 21;
    case 3:
        return 22;
    default:
        return 20;
    }
}

void CDwgSaveSettingDialog::BuildControls()
{
    auto* paper = Place(new QRadioButton(U("用紙を変換する"), this), IdSavePaper);
    auto* drawing = Place(new QRadioButton(U("部分図を指定して変換する"), this), IdSaveDrawing);
    // The order in the group gives the value DDX_Radio exchanges under the first button's id: 0
    // for the paper, 1 for the part drawing.
    GroupRadios({paper, drawing});
    m_drawingCombo = Place(new QComboBox(this), IdDrawing);
    PlaceLabel(U("データ形式:"), 14, 44, 60, 8);
    auto* version = Place(new QComboBox(this), IdVersion);
    // The position of an entry is its meaning: VersionCodeOfIndex and the stored DwgSaveVer rely
    // on this order, so an entry inserted in front would shift both.
    version->addItems({U("R13/LT95"), U("R14/LT97/LT98"), U("2000/LT2000")});
    Place(new QCheckBox(U("黒を白に変換する"), this), IdBlackToWhite);
    Place(new QCheckBox(U("寸法を分解する"), this), IdResolveDimension);
    Place(new QCheckBox(U("横書きの文字は TrueType フォントにする"), this), IdTrueType);
    PlaceLabel(U("文字高さ変換比率:"), 14, 106, 70, 8);
    m_textFactorEdit = Place(new CNumericEdit(this), IdTextFactor);
    auto* spin = Place(new CSpinButtonCtrl(this), IdTextFactorSpin);
    spin->SetBuddy(m_textFactorEdit);
    PlaceLabel(U("%"), 134, 106, 8, 8);
    PlaceLabel(U("イメージの保存ファイル形式:"), 14, 124, 104, 8);
    auto* images = Place(new QComboBox(this), IdImageType);
    // This order must match ImageIndexOfType and ImageTypeOfIndex: the second entry, index 1, is
    // type 23.
    images->addItems({U("BMP"), U("TIFF(モノクロ)"), U("JPEG"), U("PNG")});

    connect(paper, &QRadioButton::clicked, this, [this] { OnSaveTypeClicked(); });
    connect(drawing, &QRadioButton::clicked, this, [this] { OnSaveTypeClicked(); });
    connect(spin, &CSpinButtonCtrl::deltaPos, this, [this](NMUPDOWN* record, int* result) {
        m_textFactorEdit->StepValue(record);
        *result = 1;
    });
}

void CDwgSaveSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IdSavePaper, m_drawingSaveType);
    // Only read: loading the empty name would select the first entry over the preselection.
    if (pDX->m_bSaveAndValidate)
        DDX_CBString(pDX, IdDrawing, m_drawingName);
    DDX_CBIndex(pDX, IdVersion, m_versionIndex);
    DDX_Check(pDX, IdBlackToWhite, m_blackIsChangedWhite);
    DDX_Check(pDX, IdResolveDimension, m_resolveDimension);
    DDX_Check(pDX, IdTrueType, m_useTrueType);
    DDX_Text(pDX, IdTextFactor, m_textFactor);
    // The check has to follow its own DDX_Text directly, since a failed DDV refers to the control
    // prepared last. The limits are percent: 50 to 200 lets the caller receive 0.5 to 2.
    DDV_MinMaxDouble(pDX, m_textFactor, 50, 200);
    DDX_CBIndex(pDX, IdImageType, m_imageTypeIndex);
}

void CDwgSaveSettingDialog::LoadSaveSettings(int save)
{
    const RegistryProfile profile;
    auto integer = [&](const char* name, int& value) {
        if (save)
            profile.WriteInteger(kSection, name, value);
        else
            value = profile.ReadInteger(kSection, name, value);
    };
    integer("KVDrawingSaveType", m_drawingSaveType);
    integer("DwgSaveVer", m_versionIndex);
    // The key strings are the storage format: with another spelling, values stored earlier would
    // no longer be found.
    integer("KVBlackIsChagedWhite", m_blackIsChangedWhite);
    integer("ResolveDimensionWrite", m_resolveDimension);
    integer("UseMsGothicForHorizonText", m_useTrueType);
    if (save)
        profile.WriteDouble(kSection, "TextHiFacterWrite", &m_textFactor);
    else
        profile.ReadDouble(kSection, "TextHiFacterWrite", &m_textFactor);
    integer("ImageFileType", m_imageTypeIndex);
}

BOOL CDwgSaveSettingDialog::OnInitDialog()
{
    CConverterSettingDialog::OnInitDialog();
    m_drawingCombo->clear();
    for (const CString& name : m_drawingNames)
        m_drawingCombo->addItem(ToQString(name));
    const bool paperFirst = m_drawingNames.size() >= 2 && m_drawingNames.front() == CStringFromUtf8("用紙");
    // With the paper's name in front and at least one more, the first part drawing is preselected:
    // three names starting with the paper give index 1. The paper alone gives 0, an empty list -1.
    m_drawingCombo->setCurrentIndex(m_drawingNames.empty() ? -1 : paperFirst ? 1 : 0);
    // Must come before the registry is read, because the registry holds percent: a stored 80
    // replaces the scaled value as it is, but scaled afterwards it would become 8000.
    m_textFactor *= 100;
    LoadSaveSettings(0);
    UpdateData(FALSE);
    ApplyEnabling();
    return TRUE;
}

void CDwgSaveSettingDialog::ApplyEnabling()
{
    m_drawingCombo->setEnabled(m_drawingSaveType == 1);
}

void CDwgSaveSettingDialog::OnSaveTypeClicked()
{
    // The exchange covers all controls, so a text factor out of range also ends the handler here
    // and leaves the drawing list enabled or disabled as it was.
    if (!UpdateData(TRUE))
        return;
    ApplyEnabling();
}

void CDwgSaveSettingDialog::OnOKValues()
{
    // Stored while the factor is still percent, then converted: an entry of 150 is written as 150
    // and the caller reads 1.5.
    LoadSaveSettings(1);
    m_textFactor *= 0.01;
}
