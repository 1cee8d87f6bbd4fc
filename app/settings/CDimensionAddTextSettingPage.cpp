/*
 * Edits the texts added around a dimension value, together with their row counts, size ratios and
 * alignments. SetSetting copies a DimensionSetting into the fields and, once a window exists,
 * UpdateControls carries them into the controls. User changes go through OnChoiceChanged or, for
 * typed ratios, only mark the page as changed; GetSetting writes the fields back. The text combos
 * share one index across kTexts, TextOf and m_edited, so the three have to stay in the same order.
 */
#include "CDimensionAddTextSettingPage.h"

#include "CDataExchange.h"
#include "CNumericEdit.h"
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

IMPLEMENT_DYNCREATE(CDimensionAddTextSettingPage, CFeatureSettingPropertyPage)

namespace {

using Page = CDimensionAddTextSettingPage;
using dimpage::IsUndefined;

// The text combos in the order of the edited flags, with their list items.
constexpr const char* kPreItems[] = {"", "Φ", "R", "SΦ", "SR", "□", "⌒", "t", "c"};
constexpr const char* kAfter1Items[] = {"", "+", "-", "±", "mm", "m"};
constexpr const char* kAfter2Items[] = {"", "+", "-"};
struct TextRow {
    int id;
    const char* const* items;
    int count;
};
// Row i belongs to the TextIndex value i. The middle texts offer no list: their null items pointer
// goes with a count of 0, so the filling loop in BuildPage does not touch it.
constexpr TextRow kTexts[] = {
    {Page::IdPreText, kPreItems, 9},
    {Page::IdMiddleText1, nullptr, 0},
    {Page::IdMiddleText2, nullptr, 0},
    {Page::IdAfterText1, kAfter1Items, 6},
    {Page::IdAfterText2, kAfter2Items, 3},
};

// The undefined marker passes through unscaled, because a multiplied marker would no longer be
// recognised as undefined. A defined ratio of 0.5 becomes 50, and FromPercent turns 50 back into
// 0.5.
double ToPercent(double ratio)
{
    return IsUndefined(ratio) ? ratio : ratio * 100.0;
}

double FromPercent(double percent)
{
    return IsUndefined(percent) ? percent : percent * 0.01;
}

} // namespace

CDimensionAddTextSettingPage::CDimensionAddTextSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageDimensionAddText;
}

CDimensionAddTextSettingPage::~CDimensionAddTextSettingPage() = default;

// Gives -1 for an id that is not a text combo, which is how BuildPage tells the combos from the
// other controls. OnTextEdited and OnTextChosen use the result as an array index without a check,
// so they may be called with ids from kTexts only.
int CDimensionAddTextSettingPage::TextIndexOf(int id)
{
    for (int i = 0; i < TextCount; ++i) {
        if (kTexts[i].id == id)
            return i;
    }
    return -1;
}

// Returns the field itself, so that the exchange can write into it. Pre has no case of its own and
// is served by the default, as would be an index out of range.
CString& CDimensionAddTextSettingPage::TextOf(int index)
{
    switch (index) {
    case Middle1:
        return m_middleText1;
    case Middle2:
        return m_middleText2;
    case After1:
        return m_afterText1;
    case After2:
        return m_afterText2;
    default:
        return m_preText;
    }
}

void CDimensionAddTextSettingPage::SetSetting(const DimensionSetting* setting)
{
    if (setting == nullptr)
        return;
    m_preText = setting->GetPreAddText();
    m_middleType = setting->GetMiddleAddTextType();
    m_middleText1 = setting->GetMiddleAddText1();
    m_middleText2 = setting->GetMiddleAddText2();
    m_middleRatio = ToPercent(setting->GetMiddleAddTextSizeRatio());
    m_middleVertical = setting->GetMiddleAddTextVerticalTrueUpType();
    m_middleHorizon = setting->GetMiddleAddTextHorizonTrueUpType();
    m_afterType = setting->GetAfterAddTextType();
    m_afterText1 = setting->GetAfterAddText1();
    m_afterText2 = setting->GetAfterAddText2();
    m_afterRatio = ToPercent(setting->GetAfterAddTextSizeRatio());
    m_afterVertical = setting->GetAfterAddTextVerticalTrueUpType();
    m_afterHorizon = setting->GetAfterAddTextHorizonTrueUpType();
    // Before the window exists the fields just wait here; OnInitDialog shows them later.
    if (GetSafeWindow() != nullptr)
        UpdateControls();
}

// Reads the fields, not the controls, so anything typed counts only after an exchange has stored
// it.
int CDimensionAddTextSettingPage::GetSetting(DimensionSetting* setting) const
{
    if (setting == nullptr)
        return 0;
    setting->SetPreAddText(m_preText);
    setting->SetMiddleAddTextType(static_cast<DimAddTextStepType>(m_middleType));
    setting->SetMiddleAddText1(m_middleText1);
    setting->SetMiddleAddText2(m_middleText2);
    setting->SetMiddleAddTextSizeRatio(FromPercent(m_middleRatio));
    setting->SetMiddleAddTextVerticalTrueUpType(static_cast<TextVerticalTrueUpType>(m_middleVertical));
    setting->SetMiddleAddTextHorizonTrueUpType(static_cast<TextHorizonTrueUpType>(m_middleHorizon));
    setting->SetAfterAddTextType(static_cast<DimAddTextStepType>(m_afterType));
    setting->SetAfterAddText1(m_afterText1);
    setting->SetAfterAddText2(m_afterText2);
    setting->SetAfterAddTextSizeRatio(FromPercent(m_afterRatio));
    setting->SetAfterAddTextVerticalTrueUpType(static_cast<TextVerticalTrueUpType>(m_afterVertical));
    setting->SetAfterAddTextHorizonTrueUpType(static_cast<TextHorizonTrueUpType>(m_afterHorizon));
    return 1;
}

void CDimensionAddTextSettingPage::SetAllTextsEdited()
{
    // No method of this class sets a flag back to 0, so an edited mark lasts as long as the page
    // object.
    for (int& edited : m_edited)
        edited = 1;
}

int CDimensionAddTextSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    return settingpage::LoadPageSetting<DimensionSetting>(*this, setting);
}

int CDimensionAddTextSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    return settingpage::SavePageSetting<DimensionSetting>(*this, setting);
}

BOOL CDimensionAddTextSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    // Groups made for an earlier window must not be carried into a new one, so both pointers start
    // from null before the first radio button is created.
    m_middleRows = nullptr;
    m_afterRows = nullptr;
    const auto chosen = [this] { OnChoiceChanged(); };
    const auto radio = [this] { OnRadioClicked(); };
    const BOOL built = BuildTemplateControls(window, units, IDD, [&](const DialogControlResource& row) -> QWidget* {
        const QString text = QString::fromUtf8(row.text ? row.text : "");
        const int id = static_cast<int>(row.id);
        if (const int index = TextIndexOf(id); index >= 0) {
            auto* combo = new QComboBox(window);
            combo->setEditable(true);
            // Otherwise pressing Enter in the edit field would add the typed text to the drop-down
            // list.
            combo->setInsertPolicy(QComboBox::NoInsert);
            for (int i = 0; i < kTexts[index].count; ++i)
                combo->addItem(QString::fromUtf8(kTexts[index].items[i]));
            combo->lineEdit()->setMaxLength(kMaxText);
            // textEdited reports typing only, not text set by code, so filling the combo does not
            // mark it as edited.
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, window, [this, id] { OnTextEdited(id); });
            QObject::connect(combo, qOverload<int>(&QComboBox::activated), window, [this, id](int item) { OnTextChosen(id, item); });
            return combo;
        }
        switch (row.id) {
        case dimpage::kGroupBox:
            return new QGroupBox(text, window);
        case IdMiddleOneRow:
        case IdMiddleTwoRows:
            // All four radio buttons have the same parent. Qt would treat them as one exclusive
            // set, and the separate groups keep a choice for the middle text from clearing the one
            // for the after text.
            return dimpage::MakeGroupedRadio(window, m_middleRows, row.text, radio);
        case IdAfterOneRow:
        case IdAfterTwoRows:
            return dimpage::MakeGroupedRadio(window, m_afterRows, row.text, radio);
        case IdMiddleVertical:
        case IdAfterVertical:
            return dimpage::MakeDropList(window, dimpage::kVerticalAlignItems, chosen);
        case IdMiddleHorizon:
        case IdAfterHorizon:
            return dimpage::MakeDropList(window, dimpage::kHorizontalAlignItems, chosen);
        case IdMiddleRatio:
        case IdAfterRatio:
            return settingpage::MakeNumberEdit(window, [this] { OnRatioTyped(); });
        case IdMiddleRatioSpin:
        case IdAfterRatioSpin:
            return new CSpinButtonCtrl(window);
        default:
            return nullptr;
        }
    });
    if (built)
        WatchFocusForPreview(window);
    return built;
}

void CDimensionAddTextSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdAfterHorizon, m_afterHorizon);
    // The id names the first button of the pair and the field holds the position within it: 0 for
    // one row, 1 for two, -1 when neither is chosen.
    DDX_Radio(pDX, IdAfterOneRow, m_afterType);
    DDX_CBIndex(pDX, IdAfterVertical, m_afterVertical);
    DDX_CBIndex(pDX, IdMiddleVertical, m_middleVertical);
    DDX_CBIndex(pDX, IdMiddleHorizon, m_middleHorizon);
    DDX_Radio(pDX, IdMiddleOneRow, m_middleType);
    const bool undefined = IsChangeMode() != 0;
    // The limits are percentages, matching the fields: 25 to 100 here stands for ratios of 0.25 to
    // 1.0 in the setting.
    dimpage::ExchangeNumber(pDX, IdAfterRatio, m_afterRatio, 25, 100, true, true, undefined);
    dimpage::ExchangeNumber(pDX, IdMiddleRatio, m_middleRatio, 25, 100, true, true, undefined);
    // In change mode, typing a letter and deleting it again leaves the combo empty but its flag at
    // 1, so the text is cleared rather than left undefined.
    for (int i = 0; i < TextCount; ++i)
        DDX_CBStringOrEmpty(pDX, kTexts[i].id, TextOf(i), kMaxText, undefined, m_edited[i] ? TRUE : FALSE);
}

BOOL CDimensionAddTextSettingPage::OnInitDialog()
{
    CFeatureSettingPropertyPage::OnInitDialog();
    AttachSpinButton(IdMiddleRatioSpin, IdMiddleRatio);
    AttachSpinButton(IdAfterRatioSpin, IdAfterRatio);
    if (GetSafeWindow() != nullptr)
        UpdateControls();
    return TRUE;
}

void CDimensionAddTextSettingPage::ApplyEnableRules()
{
    // Tests for exactly 1, so an undefined type of -1 disables the second row just as a single row
    // does. The fields must be up to date before this runs.
    EnableControls({IdMiddleText2, IdMiddleHorizon}, m_middleType == 1);
    EnableControls({IdAfterText2, IdAfterHorizon}, m_afterType == 1);
}

BOOL CDimensionAddTextSettingPage::UpdateControls()
{
    ApplyEnableRules();
    if (!LoadControls())
        return FALSE;
    UpdatePreview();
    return TRUE;
}

void CDimensionAddTextSettingPage::OnTextEdited(int id)
{
    if (m_loading)
        return;
    // The flag is set before OnChoiceChanged so that an exchange it leads to already sees this
    // combo as edited.
    m_edited[TextIndexOf(id)] = 1;
    OnChoiceChanged();
}

void CDimensionAddTextSettingPage::OnTextChosen(int id, int item)
{
    auto* combo = GetDlgItem<QComboBox>(id);
    if (combo == nullptr || item < 0)
        return;
    // Setting the text from code does not raise textEdited, so OnTextEdited will not run for it
    // and the flag has to be set here as well.
    combo->setEditText(combo->itemText(item));
    m_edited[TextIndexOf(id)] = 1;
    OnChoiceChanged();
}

void CDimensionAddTextSettingPage::OnRadioClicked()
{
    // The row count decides which controls are enabled, so a new choice needs the whole of
    // UpdateControls and not just a fresh preview.
    OnChoiceChanged([this] { UpdateControls(); });
}

// Does not read the number, since it may be half typed: the 2 on the way to 25 lies below the
// lower limit. The page is only reported as changed.
void CDimensionAddTextSettingPage::OnRatioTyped()
{
    // The new ratio shows at the next choice, click or focus change.
    if (!m_loading)
        NotifyPageChanged(1);
}

void CDimensionAddTextSettingPage::UpdatePreview()
{
    UpdateDimensionTextPartPreview(this);
}
