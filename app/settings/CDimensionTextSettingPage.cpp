/*
 * Edits the value text of a dimension: its font, number format, and place and angle relative to
 * the dimension line. SetSetting spreads a DimensionSetting and its nested text font over the
 * member fields, DoDataExchange carries them to and from the controls, and GetSetting puts both
 * parts together again. Vertical position and angle kind depend on each other, so choosing one may
 * rewrite the other's field before UpdateControls shows the result. The lists' item order is part
 * of the data, since the fields hold the indices.
 */
#include "CDimensionTextSettingPage.h"

#include "CDataExchange.h"
#include "CFontComboBox.h"
#include "CNumericEdit.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "DialogResources.h"
#include "DimensionPageSupport.h"
#include "DimensionSetting.h"
#include "DimensionSettingPreview.h"
#include "SettingPageSupport.h"
#include "SettingPageTemplate.h"
#include "TextSetting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

IMPLEMENT_DYNCREATE(CDimensionTextSettingPage, CFeatureSettingPropertyPage)

namespace {

using Page = CDimensionTextSettingPage;
using dimpage::IsUndefined;

// An exclusive bound wherever it is used, for GetSetting's checks as well as for the exchange.
constexpr double kLimit = 1e15;

// The index is the stored value, so an item may not be moved; the last one, the specified
// position, is 7.
constexpr const char* kHorizonPosItems[] = {"中心", "始点側", "終点側", "始点側補助線外", "終点側補助線外",
    "始点側補助線上", "終点側補助線上", "指定位置"};
// ApplyEnableRules and the choice handlers rely on this order: 0 is parallel to the dimension
// line, 1 horizontal, 2 a free angle.
constexpr const char* kAngleKindItems[] = {"寸法線に平行", "常に水平", "任意指定値"};
// Index 1, the centre, is the value the rules test for; 0 is above the line and 2 below it.
constexpr const char* kVerticalPosItems[] = {"上", "中心", "下"};
constexpr const char* kSeparateItems[] = {"なし", "カンマ", "スペース"};

// The number edits with their up-down controls.
constexpr NumberEditRow kEdits[] = {
    {Page::IdHeight, Page::IdHeightSpin, false},
    {Page::IdSlant, Page::IdSlantSpin, true},
    {Page::IdWidthRatio, Page::IdWidthRatioSpin, false},
    {Page::IdSpace, Page::IdSpaceSpin, false},
    {Page::IdAngle, Page::IdAngleSpin, false},
    {Page::IdDistance, Page::IdDistanceSpin, true},
    {Page::IdRound, Page::IdRoundSpin, false},
};

// Undefined, or within (minimum, maximum) with the minimum included or not.
bool Takes(double value, double minimum, bool minimumIncluded, double maximum, bool maximumIncluded)
{
    // Undefined passes before the limits are looked at, as it would fail them. Otherwise a height
    // of 0 with the minimum excluded is refused, while a slant of 85 with the maximum included is
    // taken.
    if (IsUndefined(value))
        return true;
    const bool above = minimumIncluded ? value >= minimum : value > minimum;
    const bool below = maximumIncluded ? value <= maximum : value < maximum;
    return above && below;
}

} // namespace

CDimensionTextSettingPage::CDimensionTextSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageDimensionText;
}

CDimensionTextSettingPage::~CDimensionTextSettingPage() = default;

void CDimensionTextSettingPage::SetSetting(const DimensionSetting* setting)
{
    if (setting == nullptr)
        return;
    TextSetting font;
    setting->GetDimTextFont(font);
    m_fontName = font.GetFontName();
    m_height = font.GetTextHeight();
    const double ratio = font.GetTextWidthRatio();
    // The page shows percent, the font holds a ratio: 0.8 becomes 80. An undefined ratio is passed
    // on unscaled, because multiplying it would lose the marker value.
    m_widthPercent = IsUndefined(ratio) ? ratio : ratio * 100.0;
    m_bold = font.GetBold();
    m_slant = font.GetSlant();
    m_space = font.GetSpace();
    m_precision = setting->GetPrecision();
    m_round = setting->GetRound();
    m_angleUnit = setting->GetAngleUnit();
    m_anglePrecision = setting->GetAnglePrecision();
    m_dmsPrecision = setting->GetAngleDMSPrecision();
    m_zeroVisible = setting->GetZeroVisible();
    m_separate = setting->GetSeparateTextType();
    m_addRPhi = setting->GetAddRPhi();
    m_verticalPos = setting->GetVerticalPos();
    m_distance = setting->GetDistance();
    m_horizonPos = setting->GetHorizonPos();
    m_angleKind = setting->GetPosAngle();
    m_angle = setting->GetDimValuePosAngle();
    m_fullWidth = setting->GetToFullWidth();
    if (GetSafeWindow() != nullptr)
        UpdateControls();
}

int CDimensionTextSettingPage::GetSetting(DimensionSetting* setting) const
{
    if (setting == nullptr)
        return 0;
    TextSetting font;
    // Starts from the setting's present font, so that what this page does not edit, such as the
    // text colour, is kept. A number outside its range is not written, and the font keeps its
    // former one.
    setting->GetDimTextFont(font);
    font.SetFontName(m_fontName);
    if (Takes(m_height, 0, false, kLimit, false))
        font.SetTextHeight(m_height);
    // The undefined marker must reach the font unscaled; a defined percentage goes back as a
    // ratio, 80 as 0.8, and is checked in that form.
    if (IsUndefined(m_widthPercent))
        font.SetTextWidthRatio(m_widthPercent);
    else if (Takes(m_widthPercent * 0.01, 0, false, kLimit, false))
        font.SetTextWidthRatio(m_widthPercent * 0.01);
    font.SetBold(m_bold);
    if (Takes(m_slant, -85.0, true, 85.0, true))
        font.SetSlant(m_slant);
    if (Takes(m_space, 0, true, kLimit, false))
        font.SetSpace(m_space);
    setting->SetDimTextFont(font);
    // From here on the values go to the setting itself rather than its font, without a range check
    // on this side.
    setting->SetPrecision(static_cast<short>(m_precision));
    setting->SetRound(m_round);
    setting->SetAngleUnit(static_cast<DimValueAngleUnit>(m_angleUnit));
    setting->SetAnglePrecision(static_cast<short>(m_anglePrecision));
    setting->SetAngleDMSPrecision(static_cast<AngleDMS_Precision>(m_dmsPrecision));
    setting->SetZeroVisible(m_zeroVisible);
    setting->SetSeparateTextType(static_cast<DimSeparateTextType>(m_separate));
    setting->SetAddRPhi(m_addRPhi);
    setting->SetVerticalPos(static_cast<DimValueVerticalPos>(m_verticalPos));
    setting->SetDistance(m_distance);
    setting->SetHorizonPos(static_cast<DimValuePosHorizonPos>(m_horizonPos));
    setting->SetPosAngle(static_cast<DimValuePosAngleType>(m_angleKind));
    setting->SetDimValuePosAngle(m_angle);
    setting->SetToFullWidth(m_fullWidth);
    return 1;
}

int CDimensionTextSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    return settingpage::LoadPageSetting<DimensionSetting>(*this, setting);
}

int CDimensionTextSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    return settingpage::SavePageSetting<DimensionSetting>(*this, setting);
}

BOOL CDimensionTextSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    // Cleared so that the two angle unit buttons of this build form a group of their own instead
    // of joining one from an earlier build.
    m_angleUnits = nullptr;
    const auto chosen = [this] { OnChoiceChanged(); };
    const BOOL built = BuildTemplateControls(window, units, IDD, [&](const DialogControlResource& row) -> QWidget* {
        const QString text = QString::fromUtf8(row.text ? row.text : "");
        switch (row.id) {
        case dimpage::kGroupBox:
            return new QGroupBox(text, window);
        case IdFont:
            return settingpage::MakeFontCombo(window, chosen);
        case IdHorizonPos:
            return dimpage::MakeDropList(window, kHorizonPosItems, chosen);
        case IdAngleKind:
            // This list and the vertical position have handlers of their own, because a choice in
            // either can change the other; the remaining lists only report the choice.
            return dimpage::MakeDropList(window, kAngleKindItems, [this] { OnAngleKindChosen(); });
        case IdVerticalPos:
            return dimpage::MakeDropList(window, kVerticalPosItems, [this] { OnVerticalPosChosen(); });
        case IdPrecision:
            return dimpage::MakeDropList(window, dimpage::kPrecisionItems, chosen);
        case IdAnglePrecision:
            return dimpage::MakeDropList(window, dimpage::kAnglePrecisionItems, chosen);
        case IdDMSPrecision:
            return dimpage::MakeDropList(window, dimpage::kDMSPrecisionItems, chosen);
        case IdSeparate:
            return dimpage::MakeDropList(window, kSeparateItems, chosen);
        case IdBold:
        case IdZeroVisible:
        case IdAddRPhi:
        case IdFullWidth: {
            // The check-box rule: a three-state box leaves its indeterminate state itself.
            return settingpage::MakeCheckBox(window, text, chosen);
        }
        case IdAngleUnitDecimal:
        case IdAngleUnitDMS:
            return dimpage::MakeGroupedRadio(window, m_angleUnits, row.text, [this] { OnRadioClicked(); });
        default:
            break;
        }
        // Number edits and their spin controls are recognised through kEdits rather than by a case
        // each, so a new pair needs a row in that table and a line in the exchange.
        if (settingpage::IsNumberEdit(kEdits, static_cast<int>(row.id)))
            return settingpage::MakeNumberEdit(window, [this] { OnEditChanged(); });
        if (settingpage::IsNumberSpin(kEdits, static_cast<int>(row.id)))
            return new CSpinButtonCtrl(window);
        return nullptr;
    });
    if (built)
        WatchFocusForPreview(window);
    return built;
}

void CDimensionTextSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdHorizonPos, m_horizonPos);
    DDX_CBIndex(pDX, IdPrecision, m_precision);
    DDX_CBIndex(pDX, IdSeparate, m_separate);
    DDX_CBIndex(pDX, IdAngleKind, m_angleKind);
    DDX_CBIndex(pDX, IdVerticalPos, m_verticalPos);
    DDX_Check(pDX, IdFullWidth, m_fullWidth);
    DDX_Check(pDX, IdZeroVisible, m_zeroVisible);
    DDX_Check(pDX, IdBold, m_bold);
    // The group is addressed by its first button, and the field holds the position within it: 0
    // decimal, 1 degrees-minutes-seconds, -1 with neither chosen.
    DDX_Radio(pDX, IdAngleUnitDecimal, m_angleUnit);
    DDX_Check(pDX, IdAddRPhi, m_addRPhi);
    DDX_CBIndex(pDX, IdDMSPrecision, m_dmsPrecision);
    DDX_CBIndex(pDX, IdAnglePrecision, m_anglePrecision);
    const bool undefined = IsChangeMode() != 0;
    dimpage::ExchangeNumber(pDX, IdHeight, m_height, 0, kLimit, false, false, undefined);
    // Both ends count, so the font's ratio can be set here from 0.01 to 100.
    dimpage::ExchangeNumber(pDX, IdWidthRatio, m_widthPercent, 1, 10000, true, true, undefined);
    dimpage::ExchangeNumber(pDX, IdSpace, m_space, 0, kLimit, true, false, undefined);
    dimpage::ExchangeNumber(pDX, IdSlant, m_slant, -85, 85, true, true, undefined);
    dimpage::ExchangeNumber(pDX, IdRound, m_round, 0, kLimit, true, false, undefined);
    // A full turn is excluded: 0 is accepted, 360 is not.
    dimpage::ExchangeNumber(pDX, IdAngle, m_angle, 0, 360, true, false, undefined);
    // The only length here that may be negative, hence the lower limit of -kLimit.
    dimpage::ExchangeNumber(pDX, IdDistance, m_distance, -kLimit, kLimit, false, false, undefined);

    auto* font = static_cast<CFontComboBox*>(pDX->PrepareCtrl(IdFont));
    // When saving, an empty font name means "undefined" in change mode and is stored as the marker
    // text; outside change mode it stays empty.
    if (pDX->m_bSaveAndValidate) {
        CString name;
        font->GetSelectedFontName(name);
        m_fontName = (name.IsEmpty() && IsChangeMode()) ? CString(FeatureSettingBase::UNDEF_TEXT) : name;
        return;
    }
    // Drops the previous selection first, so the undefined case below ends with no font shown.
    font->setCurrentIndex(-1);
    if (IsChangeMode() && m_fontName == FeatureSettingBase::UNDEF_TEXT) {
        // Forget the name asked for last, which an unselected combo gives back.
        font->SelectFontName(CString());
        return;
    }
    // The vertical form "@X" shows the family X.
    CString name = m_fontName;
    // The length is tested first, since an empty name has no first character to look at.
    if (name.GetLength() > 0 && name[0] == '@')
        name = name.Mid(1);
    font->SelectFontName(name);
}

BOOL CDimensionTextSettingPage::OnInitDialog()
{
    CFeatureSettingPropertyPage::OnInitDialog();
    // The font list must be filled before UpdateControls, whose exchange selects the font by name.
    LoadFontList(IdFont);
    AttachNumberEdits(kEdits);
    SetThreeStateCheckBoxes({IdBold, IdZeroVisible, IdAddRPhi, IdFullWidth});
    if (GetSafeWindow() != nullptr)
        UpdateControls();
    return TRUE;
}

void CDimensionTextSettingPage::ApplyEnableRules()
{
    // The angle counts only for the free kind. The distance is open for every vertical position
    // but the centre, so also for an undefined one.
    EnableControls({IdAngle, IdAngleSpin}, m_angleKind == 2);
    EnableControls({IdDistance, IdDistanceSpin}, m_verticalPos != 1);
    // Each unit has its own precision list, and an undefined unit of -1 disables both.
    EnableControls({IdAnglePrecision}, m_angleUnit == 0);
    EnableControls({IdDMSPrecision}, m_angleUnit == 1);
}

BOOL CDimensionTextSettingPage::UpdateControls()
{
    // Works from the fields, which the choice handlers may just have adjusted, so it has to run
    // after them.
    ApplyEnableRules();
    if (!LoadControls())
        return FALSE;
    UpdatePreview();
    return TRUE;
}

void CDimensionTextSettingPage::OnAngleKindChosen()
{
    // Choosing the free angle (2) while the text sits above the line (0) sets the position to 1,
    // which also disables the distance. Parallel (0) leaves the position alone. The controls are
    // loaded again because a field other than the chosen one may have changed.
    OnChoiceChanged([this] {
        // Not parallel to the dimension line: centred on it.
        if (m_angleKind > 0)
            m_verticalPos = 1;
        UpdateControls();
    });
}

void CDimensionTextSettingPage::OnVerticalPosChosen()
{
    // The counterpart of OnAngleKindChosen: choosing below (2) with a horizontal text (1) sets the
    // kind to 0 and so disables the angle edit, while choosing the centre keeps the kind. The two
    // handlers change fields and do not call each other.
    OnChoiceChanged([this] {
        // Above or below the dimension line: parallel to it.
        if (m_verticalPos != 1)
            m_angleKind = 0;
        UpdateControls();
    });
}

void CDimensionTextSettingPage::OnRadioClicked()
{
    // Changing the unit switches which of the two precision lists is enabled, so a new preview
    // alone would not be enough.
    OnChoiceChanged([this] { UpdateControls(); });
}

void CDimensionTextSettingPage::UpdatePreview()
{
    UpdateDimensionPreview(this);
}
