/*
 * Edits the settings for reading DWG/DXF files and keeps them in the registry. BuildControls
 * creates the controls, OnInitDialog lays the stored values over the members and loads the
 * controls, and the handlers keep the paper, scale and text height controls consistent. OnOKValues
 * stores the members. The text factor is a percentage while the dialog works with it and in the
 * registry, but a plain factor once OnOKValues has finished, so the order of scaling, loading and
 * saving matters.
 */
#include "CDwgLoadSettingDialog.h"

#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSpinButtonCtrl.h"
#include "DecimalNumberText.h"
#include "Paper2dFeature.h"
#include "RegistryProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Runs parallel to kLineWidthTexts, whose position in the combo is m_defLineWidthNo: entry 4 is
// shown as "0.50" and means 0.5. Both tables must keep the same order and length.
const double kLineWidths[] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
const char* const kLineWidthTexts[] = {"0.13", "0.18", "0.25", "0.35", "0.50", "0.70", "1.00", "1.40", "2.00"};
// The position of an entry is cast to PaperSizeType, so the order has to follow that enum.
const char* const kPaperTexts[] = {"A0", "A1", "A2", "A3", "A4", "サイズを指定"};

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

CDwgLoadSettingDialog::CDwgLoadSettingDialog(QWidget* parent)
    : CConverterSettingDialog(IDD, U("DWG/DXF 読み込み設定"), parent)
{
}

CDwgLoadSettingDialog::~CDwgLoadSettingDialog() = default;

// An index outside the table gives 0.25, so -1 (no selection) and 9 both do, while 8 gives 2.0.
// Index 2 also takes the fallback, which equals its table entry.
double CDwgLoadSettingDialog::LineWidthOfIndex(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(kLineWidths)) && index != 2 ? kLineWidths[index] : 0.25;
}

void CDwgLoadSettingDialog::BuildControls()
{
    PlaceLabel(U("用紙タイプ:"), 14, 18, 44, 8);
    m_paperCombo = Place(new QComboBox(this), IdPaperType);
    m_portrait = Place(new QRadioButton(U("縦"), this), IdPortrait);
    m_landscape = Place(new QRadioButton(U("横"), this), IdLandscape);
    // The four radios share one parent, where Qt would let only one of them be checked; separate
    // groups keep orientation and scale mode independent.
    GroupRadios({m_portrait, m_landscape});
    PlaceLabel(U("用紙サイズ:"), 14, 36, 44, 8);
    m_width = Place(new CNumericEdit(this), IdPaperWidth);
    PlaceLabel(U("×"), 123, 36, 8, 8);
    m_height = Place(new CNumericEdit(this), IdPaperHeight);
    PlaceLabel(U("mm"), 196, 36, 16, 8);

    auto* automatic = Place(new QRadioButton(U("自動調整"), this), IdAutomatic);
    auto* given = Place(new QRadioButton(U("配置スケールを指定する"), this), IdGivenScale);
    GroupRadios({automatic, given});
    PlaceLabel(U("スケール"), 128, 67, 28, 8);
    m_numerator = Place(new CNumericEdit(this), IdScaleNumerator);
    auto* numeratorSpin = Place(new CSpinButtonCtrl(this), IdScaleNumeratorSpin);
    PlaceLabel(U("/"), 203, 67, 6, 8);
    m_denominator = Place(new CNumericEdit(this), IdScaleDenominator);
    auto* denominatorSpin = Place(new CSpinButtonCtrl(this), IdScaleDenominatorSpin);
    numeratorSpin->SetBuddy(m_numerator);
    denominatorSpin->SetBuddy(m_denominator);

    PlaceLabel(U("線幅の既定値:"), 14, 88, 60, 8);
    auto* widths = Place(new QComboBox(this), IdDefaultLineWidth);
    for (const char* text : kLineWidthTexts)
        widths->addItem(U(text));

    Place(new QCheckBox(U("白を黒に変換する"), this), IdWhiteToBlack);
    Place(new QCheckBox(U("寸法を分解する"), this), IdResolveDimension);
    Place(new QCheckBox(U("マルチテキストを分解する"), this), IdResolveMText);
    auto* adjust = Place(new QCheckBox(U("文字高さを調整する"), this), IdAdjustTextHeight);
    PlaceLabel(U("文字高さ変換比率:"), 150, 121, 60, 8);
    m_textFactorEdit = Place(new CNumericEdit(this), IdTextFactor);
    auto* factorSpin = Place(new CSpinButtonCtrl(this), IdTextFactorSpin);
    factorSpin->SetBuddy(m_textFactorEdit);
    PlaceLabel(U("%"), 252, 121, 8, 8);
    PlaceLabel(U("塗りつぶしハッチングの透過性:"), 14, 150, 112, 8);
    auto* transparency = Place(new QLineEdit(this), IdHatchTransparency);
    m_transparencySpin = Place(new CSpinButtonCtrl(this), IdHatchTransparencySpin);
    m_transparencySpin->SetBuddy(transparency);
    // This spin button works on whole numbers in a plain line edit, so unlike the other three it
    // has no deltaPos handler below; its range is set in OnInitDialog.
    m_transparencySpin->SetBuddyInt(true);
    PlaceLabel(U("%"), 172, 150, 8, 8);

    connect(m_paperCombo, &QComboBox::activated, this, [this](int) { OnPaperTypeChanged(); });
    // clicked is not emitted by setChecked, so OnPaperSizeEdited can switch the radios without
    // starting OnOrientClicked.
    connect(m_portrait, &QRadioButton::clicked, this, [this] { OnOrientClicked(); });
    connect(m_landscape, &QRadioButton::clicked, this, [this] { OnOrientClicked(); });
    connect(m_width, &QLineEdit::textEdited, this, [this] { OnPaperSizeEdited(); });
    connect(m_height, &QLineEdit::textEdited, this, [this] { OnPaperSizeEdited(); });
    connect(automatic, &QRadioButton::clicked, this, [this] { OnModeClicked(); });
    connect(given, &QRadioButton::clicked, this, [this] { OnModeClicked(); });
    connect(adjust, &QCheckBox::clicked, this, [this] { OnModeClicked(); });
    // The edit does the stepping itself. As with the Windows UDN_DELTAPOS notification, the result
    // 1 stops the spin button from applying its own change as well.
    connect(numeratorSpin, &CSpinButtonCtrl::deltaPos, this, [this](NMUPDOWN* record, int* result) {
        m_numerator->StepValue(record);
        *result = 1;
    });
    connect(denominatorSpin, &CSpinButtonCtrl::deltaPos, this, [this](NMUPDOWN* record, int* result) {
        m_denominator->StepValue(record);
        *result = 1;
    });
    connect(factorSpin, &CSpinButtonCtrl::deltaPos, this, [this](NMUPDOWN* record, int* result) {
        m_textFactorEdit->StepValue(record);
        *result = 1;
    });
}

void CDwgLoadSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IdPaperType, m_paperType);
    DDX_Radio(pDX, IdPortrait, m_paperOrientType);
    DDX_Text(pDX, IdPaperWidth, m_paperSizeX);
    // A range check belongs directly after the exchange of its control, since it reports on the
    // control exchanged last. It applies when reading, also to an edit that is disabled at the
    // moment.
    DDV_MinMaxDouble(pDX, m_paperSizeX, 1, 1e15);
    DDX_Text(pDX, IdPaperHeight, m_paperSizeY);
    DDV_MinMaxDouble(pDX, m_paperSizeY, 1, 1e15);
    DDX_Radio(pDX, IdAutomatic, m_drawScaleMode);
    DDX_Text(pDX, IdScaleDenominator, m_scaleDenominator);
    // With a lower limit of 1 for both parts of the scale, neither can be entered as zero.
    DDV_MinMaxDouble(pDX, m_scaleDenominator, 1, 1e15);
    DDX_Text(pDX, IdScaleNumerator, m_scaleNumerator);
    DDV_MinMaxDouble(pDX, m_scaleNumerator, 1, 1e15);
    DDX_CBIndex(pDX, IdDefaultLineWidth, m_defLineWidthNo);
    DDX_Check(pDX, IdWhiteToBlack, m_whiteIsChangedBlack);
    DDX_Check(pDX, IdResolveDimension, m_resolveDimension);
    DDX_Check(pDX, IdAdjustTextHeight, m_adjustTextHeight);
    DDX_Text(pDX, IdTextFactor, m_textFactor);
    // In percent, matching a factor of 0.5 to 2.0 after OnOKValues. The limits fit only while the
    // member is scaled up.
    DDV_MinMaxDouble(pDX, m_textFactor, 50, 200);
    DDX_Check(pDX, IdResolveMText, m_resolveMText);
    DDX_Text(pDX, IdHatchTransparency, m_hatchTransparency);
    DDV_MinMaxInt(pDX, m_hatchTransparency, 0, 100);
}

// One list of entries serves both directions: save chooses between writing and reading inside the
// two helpers, so a name cannot differ between them.
void CDwgLoadSettingDialog::LoadSaveSettings(int save)
{
    const RegistryProfile profile;
    auto integer = [&](const char* name, int& value) {
        if (save)
            profile.WriteInteger(kSection, name, value);
        else
            value = profile.ReadInteger(kSection, name, value);
    };
    auto real = [&](const char* name, double& value) {
        if (save)
            profile.WriteDouble(kSection, name, &value);
        else
            profile.ReadDouble(kSection, name, &value);
    };
    integer("PaperType", m_paperType);
    integer("PaperOrientType", m_paperOrientType);
    real("PaperSizeX", m_paperSizeX);
    real("PaperSizeY", m_paperSizeY);
    integer("DrawScaleMode", m_drawScaleMode);
    real("ScaleDenominator", m_scaleDenominator);
    real("ScaleNumerator", m_scaleNumerator);
    integer("DefLineWidthNo", m_defLineWidthNo);
    // The value names are the keys of data already stored, so their spelling must stay as it is; a
    // corrected name would no longer find the user's earlier choice.
    integer("WhiteIsChagedKVBlack", m_whiteIsChangedBlack);
    integer("ResolveDimensionRead", m_resolveDimension);
    integer("AdjustmentTextHightTextHight", m_adjustTextHeight);
    real("TextHiFacterRead", m_textFactor);
    integer("ResolveMtext", m_resolveMText);
    integer("HatchTransparency", m_hatchTransparency);
}

BOOL CDwgLoadSettingDialog::OnInitDialog()
{
    CConverterSettingDialog::OnInitDialog();
    // Filled only while empty, so running the initialisation again adds no duplicates.
    if (m_paperCombo->count() == 0) {
        for (const char* text : kPaperTexts)
            m_paperCombo->addItem(U(text));
    }
    // Must come before the loading, because the registry already holds a percentage: a member of
    // 1.0 becomes 100 and a stored 120 then replaces it. The other way round, 120 would become
    // 12000.
    m_textFactor *= 100;
    m_transparencySpin->SetRange(0, 100);
    LoadSaveSettings(0);
    UpdateData(FALSE);
    ApplyEnabling();
    return TRUE;
}

// Works from the members, so they must have been loaded or read from the controls beforehand. Mode
// 1 is the second radio of its group, the given scale.
void CDwgLoadSettingDialog::ApplyEnabling()
{
    const bool sizeGiven = m_paperType == PaperSizeUser;
    for (int id : {IdPaperWidth, IdPaperHeight})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(sizeGiven);
    for (int id : {IdScaleNumerator, IdScaleNumeratorSpin, IdScaleDenominator, IdScaleDenominatorSpin})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_drawScaleMode == 1);
    for (int id : {IdTextFactor, IdTextFactorSpin})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_adjustTextHeight != 0);
}

void CDwgLoadSettingDialog::OnPaperTypeChanged()
{
    if (!UpdateData(TRUE))
        return;
    if (m_paperType != PaperSizeUser) {
        // Received in locals, so a failed lookup leaves the present paper size untouched.
        double width = 0, height = 0;
        if (Paper2dFeature::GetPaperSize(static_cast<PaperSizeType>(m_paperType),
                static_cast<PaperOrientType>(m_paperOrientType), width, height)) {
            m_paperSizeX = width;
            m_paperSizeY = height;
        }
    }
    UpdateData(FALSE);
    ApplyEnabling();
}

// Reads the radio and the edits directly instead of through UpdateData, so a half-typed value
// elsewhere does not block the click. For landscape, 297 × 420 turns into 420 × 297; the size
// members follow at the next UpdateData(TRUE).
void CDwgLoadSettingDialog::OnOrientClicked()
{
    m_paperOrientType = m_landscape->isChecked() ? 1 : 0;
    const double width = m_width->GetValue();
    const double height = m_height->GetValue();
    if ((m_paperOrientType == 0 && width > height) || (m_paperOrientType == 1 && width < height)) {
        m_width->SetValue(height);
        m_height->SetValue(width);
    }
}

void CDwgLoadSettingDialog::OnPaperSizeEdited()
{
    const double width = m_width->GetValue();
    const double height = m_height->GetValue();
    // A width of 300 against a height of 297 switches portrait to landscape. The member is set by
    // hand because changing the radio in code does not run OnOrientClicked; equal sides switch
    // nothing.
    if (m_portrait->isChecked() && width > height) {
        m_landscape->setChecked(true);
        m_paperOrientType = 1;
    } else if (m_landscape->isChecked() && width < height) {
        m_portrait->setChecked(true);
        m_paperOrientType = 0;
    }
}

void CDwgLoadSettingDialog::OnModeClicked()
{
    // Shared by the scale radios and the text height check box. The controls are read first
    // because ApplyEnabling sees only the members.
    if (!UpdateData(TRUE))
        return;
    ApplyEnabling();
}

void CDwgLoadSettingDialog::OnOKValues()
{
    // Saved before the scaling, so the registry receives the percentage that OnInitDialog expects:
    // 150 is stored as 150, and the caller then finds 1.5 in the member.
    LoadSaveSettings(1);
    m_textFactor *= 0.01;
}
