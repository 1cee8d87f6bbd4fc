/*
 * Edits the properties of a text setting, any of which may be undefined, and draws a sample of the
 * result. SetSetting copies a setting into the members and Refresh shows them; DoDataExchange
 * moves them to and from the controls, and GetSetting writes back those that pass its range
 * checks. The width ratio is a factor in the setting but a percentage in the members and controls.
 * The preview runs through GetSetting too, so it shows what would be stored, apart from the
 * properties that BuildPreview fixes.
 */
#include "CTextSettingPage.h"

#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "Cp932.h"
#include "DialogResources.h"
#include "Draw2dDocument.h"
#include "Feature2dList.h"
#include "LayerFeatureTable.h"
#include "SettingPageSupport.h"
#include "SettingPageTemplate.h"
#include "TextSetting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include <gp_Pnt2d.hxx>

IMPLEMENT_DYNCREATE(CTextSettingPage, CFeatureSettingPropertyPage)

namespace {

// Alignment origins 0 to 8.
constexpr const char* kOrigins[] = {"左下", "中下", "右下", "左中", "中中", "右中", "左上", "中上", "右上"};

constexpr UINT kGroupBox = 0xFFFD;

bool IsUndefined(double value)
{
    // An exact comparison is enough because the undefined value is a marker that is assigned, not
    // computed. For the same reason it must not be scaled or rounded on its way through the page.
    return value == FeatureSettingBase::UNDEF_DOUBLE;
}

// Defined and within (minimum, maximum), the minimum included or not.
bool Takes(double value, double minimum, bool minimumIncluded, double maximum)
{
    // Undefined passes whatever the limits are, and the maximum itself is refused.
    return IsUndefined(value) || ((minimumIncluded ? value >= minimum : value > minimum) && value < maximum);
}

} // namespace

CTextSettingPage::CTextSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageText;
}

CTextSettingPage::~CTextSettingPage() = default;

void CTextSettingPage::SetTables(const LayerFeatureTable* layers, long layerId, const ColorFeatureTable* colors)
{
    m_colorTable = colors;
    m_layerColorNo = (layers == nullptr || layerId == -1) ? kNoNumber : layers->GetLayerColorNo(layerId);
}

void CTextSettingPage::SetDocumentTables(const Draw2dDocument* document, long layerId)
{
    SetTables(document ? document->GetLayerTable() : nullptr, layerId,
        document ? document->GetColorFeatureTable() : nullptr);
}

void CTextSettingPage::SetSetting(const TextSetting& setting)
{
    m_fontName = setting.GetFontName();
    m_colorNo = setting.GetColorNo();
    m_bold = setting.GetBold();
    m_slant = setting.GetSlant();
    m_orient = setting.GetOrientType();
    m_height = setting.GetTextHeight();
    m_origin = setting.GetLocateOrigin();
    const double ratio = setting.GetTextWidthRatio();
    // A ratio of 0.8 becomes 80. The undefined marker is kept unscaled, since multiplied by 100 it
    // would no longer be recognised.
    m_widthPercent = IsUndefined(ratio) ? ratio : ratio * 100.0;
    m_space = setting.GetSpace();
    m_lineSpace = setting.GetLineSpace();
    m_outline = setting.GetOutLine();
    m_upsideDown = setting.GetUpsidedown();
    m_reverse = setting.GetReverseLeftRight();
    if (GetSafeWindow() != nullptr)
        Refresh();
}

// A value that fails its check is skipped without a message, so the setting keeps what it held
// before the call. The result is 1 in either case.
int CTextSettingPage::GetSetting(TextSetting& setting) const
{
    setting.SetFontName(m_fontName);
    // The member is a signed short, in which 0xFFFF is -1. Compared as signed, each negative
    // number would pass the test for 256 or less; as unsigned, only 0 to 256 and the two special
    // numbers pass, and 300 is skipped.
    const auto colorNo = static_cast<unsigned short>(m_colorNo);
    if (colorNo <= 256 || colorNo == 0xFFFF || colorNo == 0x7FFF)
        setting.SetColorNo(m_colorNo);
    if (Takes(m_height, 0.0, false, kMaxValue))
        setting.SetTextHeight(m_height);
    // The reverse of the scaling in SetSetting: 80 goes back as 0.8, and the undefined marker is
    // passed on untouched.
    if (IsUndefined(m_widthPercent))
        setting.SetTextWidthRatio(m_widthPercent);
    else if (Takes(m_widthPercent * 0.01, 0.0, false, kMaxValue))
        setting.SetTextWidthRatio(m_widthPercent * 0.01);
    if (Takes(m_space, 0.0, true, kMaxValue))
        setting.SetSpace(m_space);
    if (Takes(m_lineSpace, 0.0, true, kMaxValue))
        setting.SetLineSpace(m_lineSpace);
    // Both ends belong to the range, so Takes, which excludes its maximum, does not fit here.
    if (IsUndefined(m_slant) || (m_slant >= -85.0 && m_slant <= 85.0))
        setting.SetSlant(m_slant);
    // Orientation and origin are passed on unchecked, including -1 while nothing is selected.
    setting.SetOrientType(static_cast<TextOrientType>(m_orient));
    setting.SetLocateOrigin(static_cast<LocateAlignment>(m_origin));
    setting.SetBold(m_bold);
    setting.SetOutLine(m_outline);
    setting.SetUpsidedown(m_upsideDown);
    setting.SetReverseLeftRight(m_reverse);
    return 1;
}

int CTextSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    return settingpage::LoadPageSetting<TextSetting>(*this, setting);
}

int CTextSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    return settingpage::SavePageSetting<TextSetting>(*this, setting);
}

BOOL CTextSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    return BuildTemplateControls(window, units, IDD, [this, window](const DialogControlResource& row) -> QWidget* {
        const QString text = QString::fromUtf8(row.text ? row.text : "");
        switch (row.id) {
        case kGroupBox:
            return new QGroupBox(text, window);
        case IdFont:
            return settingpage::MakeFontCombo(window, [this] { OnChoiceChanged(); });
        case IdColor:
            return settingpage::MakeColorPicker(window, [this] { OnChoiceChanged(); });
        case IdOrigin: {
            auto* combo = new QComboBox(window);
            // The item position is the origin's number, because DoDataExchange exchanges the
            // index: "中中" is 4.
            for (const char* origin : kOrigins)
                combo->addItem(QString::fromUtf8(origin));
            // activated is emitted only for a choice by the user, so filling the combo from the
            // members does not report a change. The clicked signal of the radio buttons below
            // behaves the same way.
            QObject::connect(combo, qOverload<int>(&QComboBox::activated), window, [this] { OnChoiceChanged(); });
            return combo;
        }
        case IdBold:
        case IdOutline:
        case IdUpsideDown:
        case IdReverse:
            return settingpage::MakeCheckBox(window, text, [this] { OnChoiceChanged(); });
        case IdHorizontal:
        case IdVertical: {
            auto* button = new QRadioButton(text, window);
            QObject::connect(button, &QAbstractButton::clicked, window, [this] { OnChoiceChanged(); });
            return button;
        }
        case IdSlant:
        case IdHeight:
        case IdWidthRatio:
        case IdSpace:
        case IdLineSpace:
            return settingpage::MakeNumberEdit(window, [this] { OnTypedValueChanged(); });
        case IdSlantSpin:
        case IdHeightSpin:
        case IdWidthRatioSpin:
        case IdSpaceSpin:
        case IdLineSpaceSpin:
            return new CSpinButtonCtrl(window);
        default:
            return nullptr;
        }
    });
}

void CTextSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    // The two flags after the limits tell whether the lower and the upper limit belong to the
    // range. They match the checks in GetSetting, except that the width ratio is held more tightly
    // here: 1 to 10000 percent, a factor of 0.01 to 100.
    DDX_DoubleRange(pDX, IdHeight, m_height, 0.0, kMaxValue, FALSE, FALSE, m_changeMode);
    DDX_DoubleRange(pDX, IdWidthRatio, m_widthPercent, 1.0, 10000.0, TRUE, TRUE, m_changeMode);
    DDX_DoubleRange(pDX, IdSpace, m_space, 0.0, kMaxValue, TRUE, FALSE, m_changeMode);
    DDX_DoubleRange(pDX, IdSlant, m_slant, -85.0, 85.0, TRUE, TRUE, m_changeMode);
    DDX_DoubleRange(pDX, IdLineSpace, m_lineSpace, 0.0, kMaxValue, TRUE, FALSE, m_changeMode);
    DDX_CBIndex(pDX, IdOrigin, m_origin);
    DDX_Radio(pDX, IdHorizontal, m_orient);
    DDX_Check(pDX, IdBold, m_bold);
    DDX_Check(pDX, IdOutline, m_outline);
    DDX_Check(pDX, IdUpsideDown, m_upsideDown);
    DDX_Check(pDX, IdReverse, m_reverse);

    ExchangeColorNo(pDX, IdColor, m_colorNo);
    ExchangeFontName(pDX, IdFont, m_fontName);
}

BOOL CTextSettingPage::OnInitDialog()
{
    const BOOL focus = CFeatureSettingPropertyPage::OnInitDialog();
    // The fonts have to be in the list before Refresh at the end selects the current one.
    LoadFontList(IdFont);
    // Slant is the one number on the page whose range goes below zero, down to -85.
    if (auto* slant = GetDlgItem<CNumericEdit>(IdSlant))
        slant->SetNegativeAllowed(TRUE);
    AttachSpinButton(IdSlantSpin, IdSlant);
    AttachSpinButton(IdHeightSpin, IdHeight);
    AttachSpinButton(IdWidthRatioSpin, IdWidthRatio);
    AttachSpinButton(IdSpaceSpin, IdSpace);
    AttachSpinButton(IdLineSpaceSpin, IdLineSpace);
    // Set before Refresh, so that an undefined decoration can show as indeterminate from the
    // start.
    SetThreeStateCheckBoxes({IdBold, IdOutline, IdUpsideDown, IdReverse});
    if (QWidget* window = GetSafeWindow()) {
        // The preview measures what the focused control edits.
        WatchFocusForPreview(window);
    }
    Refresh();
    return focus;
}

void CTextSettingPage::Refresh()
{
    UpdateData(FALSE);
    RepaintControls({IdColor});
    UpdatePreview();
}

// Only these six controls have a measure in the sample; focus anywhere else, such as on the font
// or colour, gives the plain sample.
int CTextSettingPage::SampleKindOf(int controlId)
{
    switch (controlId) {
    case IdSlant:
        return SampleSlant;
    case IdSpace:
        return SampleSpace;
    case IdLineSpace:
        return SampleLineSpace;
    case IdOrigin:
        return SampleAlignment;
    case IdHeight:
        return SampleTextHeight;
    case IdWidthRatio:
        return SampleWidthRatio;
    default:
        return SampleNone;
    }
}

void CTextSettingPage::BuildPreview(Feature2dList& list, int focusId) const
{
    // Done in two steps: GetSetting collects the page's values, undefined ones included, and only
    // the defined ones are then laid over the defaults in shown.
    TextSetting values;
    GetSetting(values);
    TextSetting shown;
    shown.SetOnlyDefValue(&values);
    // These overrides have to come after the copy, which would otherwise replace them. A text
    // height of 500 is still drawn 10 high, so the sample keeps its scale.
    shown.SetTextHeight(10.0);
    shown.SetTextWidthRatio(1.0);
    shown.SetSlant(0.0);
    const int kind = SampleKindOf(focusId);
    // Without a measure the sample is anchored at origin 0, the lower left, whatever is chosen;
    // with one, the chosen origin stays in effect.
    if (kind == SampleNone)
        shown.SetLocateOrigin(static_cast<LocateAlignment>(0));
    CreateTextSample(list, shown, gp_Pnt2d(0.0, 0.0), 0.0, kind, CString(), 1);
}

void CTextSettingPage::UpdatePreview()
{
    if (GetSafeWindow() == nullptr)
        return;
    Feature2dList list;
    // The focus is asked for on each update, because it decides which measure is drawn.
    BuildPreview(list, GetFocusControlId());
    ShowPreview(&list);
}
