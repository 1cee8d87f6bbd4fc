/*
 * Edits the arrows, the outside lengths and the extension lines of a dimension. SetSetting copies
 * a DimensionSetting into the member fields, DoDataExchange moves them to and from the controls,
 * and GetSetting writes them into a setting again. BuildPage creates the controls from the dialog
 * resource, and OnInitDialog prepares them before the first load. After that each user action goes
 * through OnChoiceChanged or OnEditChanged, and the handlers refresh the enable states where
 * needed and the preview.
 */
#include "CDimensionSettingPage.h"

#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "DialogResources.h"
#include "DialogUnits.h"
#include "DimensionPageSupport.h"
#include "DimensionSetting.h"
#include "DimensionSettingPreview.h"
#include "SettingPageSupport.h"

#include <QComboBox>
#include <QLabel>

IMPLEMENT_DYNCREATE(CDimensionSettingPage, CFeatureSettingPropertyPage)

namespace {

// Both limits are exclusive: the exchange passes them with the maximum not included.
constexpr double kArrowSizeLimit = 2.5e15;
constexpr double kLengthLimit = 1e15;

// The numeric edits with their up-down controls, in the order of the exchange.
constexpr NumberEditRow kEdits[] = {
    {CDimensionSettingPage::IdArrowSize1, CDimensionSettingPage::IdArrowSizeSpin1},
    {CDimensionSettingPage::IdArrowSize2, CDimensionSettingPage::IdArrowSizeSpin2},
    {CDimensionSettingPage::IdOutsideLength1, CDimensionSettingPage::IdOutsideLengthSpin1},
    {CDimensionSettingPage::IdOutsideLength2, CDimensionSettingPage::IdOutsideLengthSpin2},
    {CDimensionSettingPage::IdOffsetOrLength1, CDimensionSettingPage::IdOffsetOrLengthSpin1},
    {CDimensionSettingPage::IdExtension1, CDimensionSettingPage::IdExtensionSpin1},
    {CDimensionSettingPage::IdExtension2, CDimensionSettingPage::IdExtensionSpin2},
    {CDimensionSettingPage::IdOffsetOrLength2, CDimensionSettingPage::IdOffsetOrLengthSpin2},
};

} // namespace

CDimensionSettingPage::CDimensionSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageDimension;
}

CDimensionSettingPage::~CDimensionSettingPage() = default;

void CDimensionSettingPage::SetSetting(const DimensionSetting* setting)
{
    // Without a setting the fields and controls keep what they hold.
    if (setting == nullptr)
        return;
    m_arrowType1 = setting->GetArrowType1();
    m_arrowSize1 = setting->GetArrowSize1();
    m_arrowType2 = setting->GetArrowType2();
    m_arrowSize2 = setting->GetArrowSize2();
    m_arrowPosition = setting->GetArrowPosition();
    m_outsideLength1 = setting->GetOutsideLength1();
    m_outsideLength2 = setting->GetOutsideLength2();
    m_projectionShow1 = setting->GetProjectionShow1();
    m_projectionShow2 = setting->GetProjectionShow2();
    m_extension1 = setting->GetProjectionExtension1();
    m_extension2 = setting->GetProjectionExtension2();
    m_projectionLineMode = setting->GetProjectionLineMode();
    m_offsetOrLength1 = setting->GetProjectionOffsetOrLineLength1();
    m_offsetOrLength2 = setting->GetProjectionOffsetOrLineLength2();
    // Before the window exists only the fields are filled; OnInitDialog loads them into the
    // controls later.
    if (GetSafeWindow() != nullptr)
        UpdateControls();
}

int CDimensionSettingPage::GetSetting(DimensionSetting* setting) const
{
    if (setting == nullptr)
        return 0;
    // The choices are kept as int so that a field can hold -1 for undefined as well as a combo
    // index; they become enum values only here.
    setting->SetArrowType1(static_cast<ArrowType>(m_arrowType1));
    setting->SetArrowSize1(m_arrowSize1);
    setting->SetArrowType2(static_cast<ArrowType>(m_arrowType2));
    setting->SetArrowSize2(m_arrowSize2);
    setting->SetArrowPosition(static_cast<DimArrowPosition>(m_arrowPosition));
    setting->SetOutsideLength1(m_outsideLength1);
    setting->SetOutsideLength2(m_outsideLength2);
    setting->SetProjectionShow1(m_projectionShow1);
    setting->SetProjectionExtension1(m_extension1);
    setting->SetProjectionShow2(m_projectionShow2);
    setting->SetProjectionExtension2(m_extension2);
    setting->SetProjectionLineMode(static_cast<DimProjectionLineMode>(m_projectionLineMode));
    setting->SetProjectionOffsetOrLineLength1(m_offsetOrLength1);
    setting->SetProjectionOffsetOrLineLength2(m_offsetOrLength2);
    return 1;
}

int CDimensionSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    return settingpage::LoadPageSetting<DimensionSetting>(*this, setting);
}

int CDimensionSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    return settingpage::SavePageSetting<DimensionSetting>(*this, setting);
}

// Walks the resource rows in order and picks the control class by id. The row order matters,
// because a label is tied to the control that follows it.
BOOL CDimensionSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    const DialogResource* resource = FindDialogResource(IDD);
    if (resource == nullptr)
        return FALSE;
    // The latest label still waiting for its control. A label row followed by a combo row makes
    // the combo the label's buddy; the pointer is then cleared, so a spin control coming next gets
    // none. Of two labels in a row, only the second is tied.
    QLabel* label = nullptr;
    for (const DialogControlResource& row : resource->controls) {
        const QRect rect = units.Rect(row.x, row.y, row.width, row.height);
        QWidget* control = nullptr;
        if (row.id == IdArrowType1 || row.id == IdArrowType2) {
            // Copied into a local because the callback outlives the loop's row reference and must
            // keep its own id.
            const int id = static_cast<int>(row.id);
            control = MakeArrowTypeCombo(window, [this, id] { OnComboChosen(id); });
        } else if (row.id == IdArrowPosition || row.id == IdProjectionLineMode) {
            auto* combo = new QComboBox(window);
            // The item order is the stored value: index 0 is the inside position and 1 the outside
            // one. Reordering the texts would change what saved settings mean.
            if (row.id == IdArrowPosition)
                combo->addItems({QStringLiteral("内側"), QStringLiteral("外側")});
            else
                combo->addItems({QStringLiteral("基点からの距離を指定する"), QStringLiteral("補助線の長さを指定する")});
            const int id = static_cast<int>(row.id);
            // The activated signal comes from a user's choice only, not from setting the index in
            // code, so loading the fields into the combo does not start OnComboChosen.
            QObject::connect(combo, &QComboBox::activated, window, [this, id] { OnComboChosen(id); });
            control = combo;
        } else if (row.id == IdShowProjection1 || row.id == IdShowProjection2) {
            control = settingpage::MakeCheckBox(window, QString::fromUtf8(row.text ? row.text : ""), [this] { OnCheckClicked(); });
        } else if (settingpage::IsNumberEdit(kEdits, static_cast<int>(row.id))) {
            control = settingpage::MakeNumberEdit(window, [this] { OnEditChanged(); });
        } else if (settingpage::IsNumberSpin(kEdits, static_cast<int>(row.id))) {
            control = new CSpinButtonCtrl(window);
        } else {
            // A row with an id not handled above becomes a plain label. It skips the naming and
            // placing below and waits to become the buddy of a later control.
            label = new QLabel(QString::fromUtf8(row.text ? row.text : ""), window);
            label->setGeometry(rect);
            continue;
        }
        // The object name is the decimal id, for instance "2123" for the first arrow type.
        control->setObjectName(QString::number(row.id));
        QRect placed = rect;
        // A combo's height in a dialog template can cover its opened list, so the closed control
        // takes its natural height instead; position and width stay as in the template.
        if (qobject_cast<QComboBox*>(control) != nullptr)
            placed.setHeight(control->sizeHint().height());
        control->setGeometry(placed);
        if (label != nullptr)
            label->setBuddy(control);
        label = nullptr;
    }
    WatchFocusForPreview(window);
    return TRUE;
}

void CDimensionSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    // A combo without selection has index -1, which is also the undefined value of these choices,
    // so no translation is needed.
    DDX_CBIndex(pDX, IdArrowPosition, m_arrowPosition);
    DDX_CBIndex(pDX, IdArrowType1, m_arrowType1);
    DDX_CBIndex(pDX, IdArrowType2, m_arrowType2);
    DDX_Check(pDX, IdShowProjection1, m_projectionShow1);
    DDX_Check(pDX, IdShowProjection2, m_projectionShow2);
    DDX_CBIndex(pDX, IdProjectionLineMode, m_projectionLineMode);
    // A refused length leaves its field as it was.
    const bool undefined = IsChangeMode() != 0;
    // The two flags after the limits tell whether the minimum and the maximum belong to the range:
    // an arrow size must be above 0, while the lengths below may be 0. The last argument admits an
    // undefined value, in change mode only.
    dimpage::ExchangeNumber(pDX, IdArrowSize1, m_arrowSize1, 0, kArrowSizeLimit, false, false, undefined);
    dimpage::ExchangeNumber(pDX, IdArrowSize2, m_arrowSize2, 0, kArrowSizeLimit, false, false, undefined);
    dimpage::ExchangeNumber(pDX, IdOutsideLength1, m_outsideLength1, 0, kLengthLimit, true, false, undefined);
    dimpage::ExchangeNumber(pDX, IdOutsideLength2, m_outsideLength2, 0, kLengthLimit, true, false, undefined);
    dimpage::ExchangeNumber(pDX, IdOffsetOrLength1, m_offsetOrLength1, 0, kLengthLimit, true, false, undefined);
    dimpage::ExchangeNumber(pDX, IdExtension1, m_extension1, 0, kLengthLimit, true, false, undefined);
    dimpage::ExchangeNumber(pDX, IdExtension2, m_extension2, 0, kLengthLimit, true, false, undefined);
    dimpage::ExchangeNumber(pDX, IdOffsetOrLength2, m_offsetOrLength2, 0, kLengthLimit, true, false, undefined);
}

BOOL CDimensionSettingPage::OnInitDialog()
{
    CFeatureSettingPropertyPage::OnInitDialog();
    // Box states and edit pairs are set up before UpdateControls brings the first values into the
    // controls.
    SetThreeStateCheckBoxes({IdShowProjection1, IdShowProjection2});
    AttachNumberEdits(kEdits);
    if (GetSafeWindow() != nullptr)
        UpdateControls();
    return TRUE;
}

void CDimensionSettingPage::ApplyEnableRules()
{
    // Only type 0 disables the size; an undefined type of -1 leaves it enabled, so the size can be
    // changed for features whose arrow types differ.
    EnableControls({IdArrowSize1}, m_arrowType1 != 0);
    EnableControls({IdArrowSize2}, m_arrowType2 != 0);
    // Exactly 1 is asked for, so both a hidden line (0) and an undefined flag (2) disable the four
    // controls of that end.
    EnableControls({IdExtension1, IdExtensionSpin1, IdOffsetOrLength1, IdOffsetOrLengthSpin1}, m_projectionShow1 == 1);
    EnableControls({IdExtension2, IdExtensionSpin2, IdOffsetOrLength2, IdOffsetOrLengthSpin2}, m_projectionShow2 == 1);
}

BOOL CDimensionSettingPage::UpdateControls()
{
    ApplyEnableRules();
    if (!LoadControls())
        return FALSE;
    UpdatePreview();
    return TRUE;
}

void CDimensionSettingPage::OnComboChosen(int id)
{
    // Only the arrow types take part in the enable rules; the position and line mode need just a
    // new preview. No field other than the chosen one changes, so the controls are not loaded
    // again.
    OnChoiceChanged([this, id] {
        if (id == IdArrowType1 || id == IdArrowType2)
            ApplyEnableRules();
        UpdatePreview();
    });
}

void CDimensionSettingPage::OnCheckClicked()
{
    // A three-state box leaves its indeterminate state on its first click (CSettingCheckBox).
    OnChoiceChanged([this] { UpdateControls(); });
}

void CDimensionSettingPage::UpdatePreview()
{
    UpdateDimensionPreview(this);
}
