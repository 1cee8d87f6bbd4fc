/*
 * Carries the tolerance part of a DimensionSetting through a property page: SetSetting copies it
 * into the fields, UpdateControls puts the fields into the controls, and GetSetting writes the
 * fields back. GetSetting does not look at the controls, so whatever was typed has to pass through
 * DoDataExchange first. The fields may be filled before the window exists; OnInitDialog then
 * brings them on screen. The tolerance kind and the angle unit decide which other controls are
 * enabled, so their handler refreshes the whole page, while the other choices are only reported.
 */
#include "CDimensionToleranceSettingPage.h"

#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "DialogResources.h"
#include "DimensionPageSupport.h"
#include "DimensionSetting.h"
#include "DimensionSettingPreview.h"
#include "SettingPageSupport.h"
#include "SettingPageTemplate.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

IMPLEMENT_DYNCREATE(CDimensionToleranceSettingPage, CFeatureSettingPropertyPage)

namespace {

using Page = CDimensionToleranceSettingPage;
using dimpage::IsUndefined;

// Bounds both tolerance values on either side of zero: DoDataExchange passes -kLimit and kLimit.
constexpr double kLimit = 1e15;

// The position of an entry is the value of m_kind, which GetSetting casts to DimToleranceType and
// ApplyEnableRules compares with fixed numbers. Reordering or inserting entries would change the
// meaning of both; "許容限界", for instance, has to stay at 3 to enable IdShowValue.
constexpr const char* kKindItems[] = {"なし", "許容差 1 段", "許容差 2 段", "許容限界", "片側許容限界 min.",
    "片側許容限界 max.", "理論的正確"};

} // namespace

CDimensionToleranceSettingPage::CDimensionToleranceSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageDimensionTolerance;
}

CDimensionToleranceSettingPage::~CDimensionToleranceSettingPage() = default;

void CDimensionToleranceSettingPage::SetSetting(const DimensionSetting* setting)
{
    // A null setting leaves the fields and the controls as they were.
    if (setting == nullptr)
        return;
    m_kind = setting->GetToleranceType();
    m_angleUnit = setting->GetToleranceAngleUnit();
    m_tolerance1 = setting->GetTolerance1();
    m_tolerance2 = setting->GetTolerance2();
    m_showValue = setting->GetVisibleDimValue();
    m_precision = setting->GetTolerancePrecision();
    m_anglePrecision = setting->GetToleranceAnglePrecision();
    m_dmsPrecision = setting->GetToleranceAngleDMSPrecision();
    m_zeroVisible = setting->GetToleranceZeroVisible();
    const double ratio = setting->GetToleranceTextSizeRatio();
    // The setting holds a fraction and the page a percentage, so 0.5 is shown as 50. An undefined
    // ratio is kept unscaled, so that GetSetting can still recognise it.
    m_ratio = IsUndefined(ratio) ? ratio : ratio * 100.0;
    m_vertical = setting->GetToleranceVerticalTrueUpType();
    m_horizon = setting->GetToleranceHorizonTrueUpType();
    m_parenthesis = setting->GetToleranceAddParenthesis();
    if (GetSafeWindow() != nullptr)
        UpdateControls();
}

int CDimensionToleranceSettingPage::GetSetting(DimensionSetting* setting) const
{
    if (setting == nullptr)
        return 0;
    // The fields are cast without a check, so the -1 of a combo without a selection goes into the
    // setting as it is; the angle precision below is the exception.
    setting->SetToleranceType(static_cast<DimToleranceType>(m_kind));
    setting->SetToleranceAngleUnit(static_cast<DimValueAngleUnit>(m_angleUnit));
    setting->SetTolerance1(m_tolerance1);
    setting->SetTolerance2(m_tolerance2);
    setting->SetVisibleDimValue(m_showValue);
    setting->SetTolerancePrecision(static_cast<short>(m_precision));
    // The combo without a selection gives -1, which this field does not take as undefined
    // (angular dimensions would refuse the whole setting); the setting keeps its own value.
    if (m_anglePrecision != -1)
        setting->SetToleranceAnglePrecision(static_cast<short>(m_anglePrecision));
    setting->SetToleranceAngleDMSPrecision(static_cast<AngleDMS_Precision>(m_dmsPrecision));
    setting->SetToleranceZeroVisible(m_zeroVisible);
    // The reverse of the scaling in SetSetting: 50 percent goes back as 0.5, and an undefined
    // ratio again bypasses the multiplication.
    setting->SetToleranceTextSizeRatio(IsUndefined(m_ratio) ? m_ratio : m_ratio * 0.01);
    setting->SetToleranceVerticalTrueUpType(static_cast<TextVerticalTrueUpType>(m_vertical));
    setting->SetToleranceHorizonTrueUpType(static_cast<TextHorizonTrueUpType>(m_horizon));
    setting->SetToleranceAddParenthesis(m_parenthesis);
    return 1;
}

int CDimensionToleranceSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    return settingpage::LoadPageSetting<DimensionSetting>(*this, setting);
}

int CDimensionToleranceSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    return settingpage::SavePageSetting<DimensionSetting>(*this, setting);
}

BOOL CDimensionToleranceSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    // Cleared before the controls are made, so that the two unit radios do not join a group left
    // over from an earlier window.
    m_angleUnits = nullptr;
    const auto chosen = [this] { OnChoiceChanged(); };
    // The kind and the unit need a handler of their own because ApplyEnableRules depends on them;
    // the other lists and the check boxes only report a change through the plain one.
    const auto kindOrUnit = [this] { OnKindOrUnitChosen(); };
    const BOOL built = BuildTemplateControls(window, units, IDD, [&](const DialogControlResource& row) -> QWidget* {
        const QString text = QString::fromUtf8(row.text ? row.text : "");
        switch (row.id) {
        case dimpage::kGroupBox:
            return new QGroupBox(text, window);
        case IdKind:
            return dimpage::MakeDropList(window, kKindItems, kindOrUnit);
        case IdAngleUnitDecimal:
        case IdAngleUnitDMS:
            return dimpage::MakeGroupedRadio(window, m_angleUnits, row.text, kindOrUnit);
        case IdPrecision:
            return dimpage::MakeDropList(window, dimpage::kPrecisionItems, chosen);
        case IdAnglePrecision:
            return dimpage::MakeDropList(window, dimpage::kAnglePrecisionItems, chosen);
        case IdDMSPrecision:
            return dimpage::MakeDropList(window, dimpage::kDMSPrecisionItems, chosen);
        case IdVertical:
            return dimpage::MakeDropList(window, dimpage::kVerticalAlignItems, chosen);
        case IdHorizon:
            return dimpage::MakeDropList(window, dimpage::kHorizontalAlignItems, chosen);
        case IdShowValue:
        case IdZeroVisible:
        case IdParenthesis:
            return settingpage::MakeCheckBox(window, text, chosen);
        case IdTolerance1:
        case IdTolerance2:
            return settingpage::MakeNumberEdit(window, [this] { OnEditChanged(); });
        case IdRatio: {
            auto* edit = new CNumericEdit(window);
            // textChanged also fires when the program sets the text, so m_loading keeps the
            // filling of the page from being reported as a change. With the window as context
            // object, the connection ends when the window is destroyed.
            QObject::connect(edit, &QLineEdit::textChanged, window, [this] {
                if (!m_loading)
                    NotifyPageChanged(1);
            });
            return edit;
        }
        case IdTolerance1Spin:
        case IdTolerance2Spin:
        case IdRatioSpin:
            return new CSpinButtonCtrl(window);
        default:
            return nullptr;
        }
    });
    if (built)
        WatchFocusForPreview(window);
    return built;
}

void CDimensionToleranceSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdHorizon, m_horizon);
    DDX_CBIndex(pDX, IdVertical, m_vertical);
    DDX_CBIndex(pDX, IdPrecision, m_precision);
    DDX_CBIndex(pDX, IdKind, m_kind);
    DDX_Check(pDX, IdParenthesis, m_parenthesis);
    DDX_Check(pDX, IdShowValue, m_showValue);
    DDX_Check(pDX, IdZeroVisible, m_zeroVisible);
    DDX_CBIndex(pDX, IdDMSPrecision, m_dmsPrecision);
    DDX_CBIndex(pDX, IdAnglePrecision, m_anglePrecision);
    // Names the first radio of the group: decimal is 0, degree-minute-second is 1 and no selection
    // is -1. ApplyEnableRules relies on this order.
    DDX_Radio(pDX, IdAngleUnitDecimal, m_angleUnit);
    // Change mode is what permits the three numbers below to be undefined.
    const bool undefined = IsChangeMode() != 0;
    dimpage::ExchangeNumber(pDX, IdTolerance1, m_tolerance1, -kLimit, kLimit, false, false, undefined);
    dimpage::ExchangeNumber(pDX, IdTolerance2, m_tolerance2, -kLimit, kLimit, false, false, undefined);
    // The limits are percentages, since m_ratio is already scaled here; in the setting they
    // correspond to 0.25 and 1.0.
    dimpage::ExchangeNumber(pDX, IdRatio, m_ratio, 25, 100, true, true, undefined);
}

BOOL CDimensionToleranceSettingPage::OnInitDialog()
{
    CFeatureSettingPropertyPage::OnInitDialog();
    // DoDataExchange takes tolerances below zero, so these two edits have to accept a minus sign.
    for (const int id : {int(IdTolerance1), int(IdTolerance2)}) {
        if (auto* edit = GetDlgItem<CNumericEdit>(id))
            edit->SetNegativeAllowed(TRUE);
    }
    AttachSpinButton(IdTolerance1Spin, IdTolerance1);
    AttachSpinButton(IdTolerance2Spin, IdTolerance2);
    AttachSpinButton(IdRatioSpin, IdRatio);
    // Set up before UpdateControls, so that a check box can already take its third state when its
    // field is loaded.
    SetThreeStateCheckBoxes({IdShowValue, IdZeroVisible, IdParenthesis});
    if (GetSafeWindow() != nullptr)
        UpdateControls();
    return TRUE;
}

// Decides from m_kind and m_angleUnit, not from the controls, so both fields must be current when
// it runs.
void CDimensionToleranceSettingPage::ApplyEnableRules()
{
    // An undefined kind (-1) is not in this test and goes on to the finer rules below.
    const bool none = m_kind == 0 || m_kind == 4 || m_kind == 5 || m_kind == 6;
    if (none) {
        EnableControls({IdShowValue, IdTolerance1, IdTolerance1Spin, IdTolerance2, IdTolerance2Spin, IdPrecision, IdAngleUnitDecimal, IdAngleUnitDMS, IdAnglePrecision, IdDMSPrecision, IdRatio, IdRatioSpin, IdVertical, IdHorizon, IdZeroVisible, IdParenthesis}, false);
        return;
    }
    // From here on, each control of the list above is set again, enabled or disabled, so a change
    // from kind 0 to 2 leaves nothing greyed by mistake. With kind 1 and unit 1, for example, the
    // shown value, the second tolerance, the horizontal alignment and the angle precision are off,
    // and the degree-minute-second precision is on.
    EnableControls({IdShowValue}, m_kind == 3);
    EnableControls({IdTolerance1, IdTolerance1Spin}, true);
    EnableControls({IdTolerance2, IdTolerance2Spin}, m_kind != 1);
    EnableControls({IdAnglePrecision}, m_angleUnit == 0);
    EnableControls({IdDMSPrecision}, m_angleUnit == 1);
    EnableControls({IdHorizon}, m_kind != 1);
    EnableControls({IdPrecision, IdAngleUnitDecimal, IdAngleUnitDMS, IdRatio, IdRatioSpin, IdVertical, IdZeroVisible, IdParenthesis}, true);
}

BOOL CDimensionToleranceSettingPage::UpdateControls()
{
    ApplyEnableRules();
    // When loading fails the preview is left alone, but the enabling above has already taken
    // effect.
    if (!LoadControls())
        return FALSE;
    UpdatePreview();
    return TRUE;
}

void CDimensionToleranceSettingPage::OnKindOrUnitChosen()
{
    // Hands UpdateControls over as the follow-up of the choice, because a new kind or unit changes
    // which controls are enabled.
    OnChoiceChanged([this] { UpdateControls(); });
}

void CDimensionToleranceSettingPage::UpdatePreview()
{
    UpdateDimensionTextPartPreview(this);
}
