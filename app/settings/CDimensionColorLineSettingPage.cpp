/*
 * Edits the colours and line widths of a dimension: those of its line, its extension lines and its
 * value text. Values travel from a DimensionSetting through SetSetting into the member fields,
 * then through DoDataExchange into the controls, and back the same way until GetSetting writes
 * them out. The fields are the shared state: the enable rules and GetSetting read them, not the
 * controls. A setting may arrive before the window exists; OnInitDialog then shows the stored
 * fields.
 */
#include "CDimensionColorLineSettingPage.h"

#include "CDataExchange.h"
#include "CSettingCheckBox.h"
#include "DialogResources.h"
#include "DimensionPageSupport.h"
#include "DimensionSetting.h"
#include "DimensionSettingPreview.h"
#include "SettingPageSupport.h"
#include "SettingPageTemplate.h"
#include "TextSetting.h"

#include <QGroupBox>

// Creation at run time goes through the default constructor, so the page must stay constructible
// without arguments.
IMPLEMENT_DYNCREATE(CDimensionColorLineSettingPage, CFeatureSettingPropertyPage)

namespace {

// The pickers UpdateControls repaints after a load; a further colour picker on this page belongs
// in this list too.
constexpr int kColorPickers[] = {CDimensionColorLineSettingPage::IdColor, CDimensionColorLineSettingPage::IdTextColor,
    CDimensionColorLineSettingPage::IdProjectionColor};

// A colour number a font can hold: by layer, a table colour, the free colour or undefined.
bool IsFontColorNo(short colorNo)
{
    // The unsigned view turns negative numbers into large ones, so one upper bound is enough: -1
    // becomes 0xFFFF and is accepted by name, -2 becomes 0xFFFE and is refused, as is 257.
    const auto number = static_cast<unsigned short>(colorNo);
    return number <= 256 || number == 0xFFFF || number == 0x7FFF;
}

} // namespace

CDimensionColorLineSettingPage::CDimensionColorLineSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageDimensionColorLine;
}

CDimensionColorLineSettingPage::~CDimensionColorLineSettingPage() = default;

void CDimensionColorLineSettingPage::SetSetting(const DimensionSetting* setting)
{
    if (setting == nullptr)
        return;
    m_colorNo = setting->GetColorNo();
    m_widthNo = setting->GetWidthNo();
    m_projectionColorDiffers = setting->GetProjectionColorDifferentDim();
    m_projectionColorNo = setting->GetProjectionColorNo();
    m_projectionWidthDiffers = setting->GetProjectionWidthDifferentDim();
    m_projectionWidthNo = setting->GetProjectionWidthNo();
    m_textColorDiffers = setting->GetDimTextColorDifferentDim();
    TextSetting font;
    setting->GetDimTextFont(font);
    m_textColorNo = font.GetColorNo();
    if (GetSafeWindow() != nullptr)
        UpdateControls();
}

int CDimensionColorLineSettingPage::GetSetting(DimensionSetting* setting) const
{
    if (setting == nullptr)
        return 0;
    setting->SetColorNo(m_colorNo);
    setting->SetWidthNo(m_widthNo);
    setting->SetProjectionColorDifferentDim(m_projectionColorDiffers);
    setting->SetProjectionColorNo(m_projectionColorNo);
    setting->SetProjectionWidthDifferentDim(m_projectionWidthDiffers);
    setting->SetProjectionWidthNo(m_projectionWidthNo);
    // The setting's present font is read first and only its colour replaced, so height, slant and
    // the other text attributes survive. A colour number the font cannot hold is skipped, and the
    // font then goes back with the colour it had.
    TextSetting font;
    setting->GetDimTextFont(font);
    setting->SetDimTextColorDifferentDim(m_textColorDiffers);
    if (IsFontColorNo(m_textColorNo))
        font.SetColorNo(m_textColorNo);
    setting->SetDimTextFont(font);
    return 1;
}

int CDimensionColorLineSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    return settingpage::LoadPageSetting<DimensionSetting>(*this, setting);
}

int CDimensionColorLineSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    return settingpage::SavePageSetting<DimensionSetting>(*this, setting);
}

BOOL CDimensionColorLineSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    // Captures only the page pointer, so the pickers' callbacks do not refer to locals of this
    // function. Pickers need no follow-up of their own, as a colour or width changes no enable
    // state; the check boxes do and go through OnCheckClicked.
    const auto chosen = [this] { OnChoiceChanged(); };
    const BOOL built = BuildTemplateControls(window, units, IDD, [&](const DialogControlResource& row) -> QWidget* {
        const QString text = QString::fromUtf8(row.text ? row.text : "");
        switch (row.id) {
        case dimpage::kGroupBox:
            return new QGroupBox(text, window);
        case IdColor:
        case IdTextColor:
        case IdProjectionColor:
            return settingpage::MakeColorPicker(window, chosen);
        case IdWidth:
        case IdProjectionWidth:
            return settingpage::MakeLineWidthPicker(window, chosen);
        case IdTextColorDiffers:
        case IdProjectionColorDiffers:
        case IdProjectionWidthDiffers:
            return settingpage::MakeCheckBox(window, text, [this] { OnCheckClicked(); });
        default:
            return nullptr;
        }
    });
    if (built)
        WatchFocusForPreview(window);
    return built;
}

void CDimensionColorLineSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IdProjectionColorDiffers, m_projectionColorDiffers);
    DDX_Check(pDX, IdProjectionWidthDiffers, m_projectionWidthDiffers);
    DDX_Check(pDX, IdTextColorDiffers, m_textColorDiffers);
    ExchangeColorNo(pDX, IdColor, m_colorNo);
    ExchangeColorNo(pDX, IdTextColor, m_textColorNo);
    ExchangeColorNo(pDX, IdProjectionColor, m_projectionColorNo);
    ExchangeLineWidthNo(pDX, IdWidth, m_widthNo);
    ExchangeLineWidthNo(pDX, IdProjectionWidth, m_projectionWidthNo);
}

BOOL CDimensionColorLineSettingPage::OnInitDialog()
{
    CFeatureSettingPropertyPage::OnInitDialog();
    // The boxes get their third state before UpdateControls loads the flags into them.
    SetThreeStateCheckBoxes({IdTextColorDiffers, IdProjectionColorDiffers, IdProjectionWidthDiffers});
    if (GetSafeWindow() != nullptr)
        UpdateControls();
    return TRUE;
}

void CDimensionColorLineSettingPage::ApplyEnableRules()
{
    // Compared with 0 rather than 1, so that an undefined flag of 2 leaves the picker usable.
    EnableControls({IdTextColor}, m_textColorDiffers != 0);
    EnableControls({IdProjectionColor}, m_projectionColorDiffers != 0);
    EnableControls({IdProjectionWidth}, m_projectionWidthDiffers != 0);
}

BOOL CDimensionColorLineSettingPage::UpdateControls()
{
    // The rules read the fields, so these must already hold the user's latest choice when this
    // runs.
    ApplyEnableRules();
    if (!LoadControls())
        return FALSE;
    for (const int id : kColorPickers) {
        if (QWidget* picker = GetDlgItem(id))
            picker->repaint();
    }
    UpdatePreview();
    return TRUE;
}

void CDimensionColorLineSettingPage::OnCheckClicked()
{
    // A three-state box leaves its indeterminate state on its first click (CSettingCheckBox).
    OnChoiceChanged([this] { UpdateControls(); });
}

void CDimensionColorLineSettingPage::UpdatePreview()
{
    UpdateDimensionPreview(this);
}
