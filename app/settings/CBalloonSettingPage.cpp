/*
 * Edits the look of a balloon, its text and its leader, and shows a sample of the result. The
 * member variables sit between the setting and the controls: SetSetting fills them and GetSetting
 * writes them back, while DoDataExchange moves them to or from the controls. They can be filled
 * before the window exists; OnInitDialog then shows them through UpdateControls. List choices and
 * check box clicks go through OnChoiceChanged and end in UpdatePreview, which draws from the
 * members and picks its picture by the focused control.
 */
#include "CBalloonSettingPage.h"

#include "Arrow2dFeature.h"
#include "Balloon2dFeature.h"
#include "BalloonSetting.h"
#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "DialogResources.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "SettingPageSupport.h"
#include "SettingPageTemplate.h"
#include "TextSetting.h"

#include <QComboBox>
#include <QGroupBox>

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <cmath>
#include <memory>
#include <numbers>

IMPLEMENT_DYNCREATE(CBalloonSettingPage, CFeatureSettingPropertyPage)

namespace {

using Page = CBalloonSettingPage;

constexpr UINT kGroupBox = 0xFFFD;

// The marker is a fixed value that is assigned and never calculated with here, so an exact
// comparison is enough.
bool IsUndefined(double value)
{
    return value == FeatureSettingBase::UNDEF_DOUBLE;
}

// Accepts 0 to 256 and the two special values 0xFFFF and 0x7FFF. The cast makes negative shorts
// comparable: -1 becomes 0xFFFF and passes, -2 becomes 0xFFFE and fails, as does 257.
bool IsColorNumber(short colorNo)
{
    const auto number = static_cast<unsigned short>(colorNo);
    return number <= 256 || number == 0xFFFF || number == 0x7FFF;
}

// The leader's first segment is this many arrow extents long.
double LeaderFactor(int arrowType)
{
    switch (arrowType) {
    case 1:
    case 6:
    case 9:
    case 11:
        return 2.5;
    default:
        return 7.0;
    }
}

} // namespace

CBalloonSettingPage::CBalloonSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageBalloon;
}

CBalloonSettingPage::~CBalloonSettingPage() = default;

// Copies the setting into the members; a null setting leaves them as they are. The controls are
// refreshed only when the window already exists.
void CBalloonSettingPage::SetSetting(const BalloonSetting* setting)
{
    if (setting == nullptr)
        return;
    m_type = setting->GetType();
    m_size = setting->GetSize();
    m_colorNo = setting->GetColorNo();
    m_widthNo = setting->GetWidthNo();
    TextSetting font;
    setting->GetTextFont(font);
    m_fontName = font.GetFontName();
    m_slant = font.GetSlant();
    m_bold = font.GetBold();
    m_textColorDifferent = setting->GetTextColorDifferentBalloon();
    m_textColorNo = font.GetColorNo();
    m_leadArrowType = setting->GetLeadArrowType();
    m_leadArrowSize = setting->GetLeadArrowSize();
    m_leadColorDifferent = setting->GetLeadColorDifferentBalloon();
    m_leadColorNo = setting->GetLeadColorNo();
    m_leadWidthDifferent = setting->GetLeadLineWidthDifferentBalloon();
    m_leadWidthNo = setting->GetLeadLineWidthNo();
    if (GetSafeWindow() != nullptr)
        UpdateControls();
}

// Writes the members, not the text now in the controls, into the setting. Returns 1, or 0 for a
// null setting.
int CBalloonSettingPage::GetSetting(BalloonSetting* setting) const
{
    if (setting == nullptr)
        return 0;
    setting->SetType(static_cast<BalloonType>(m_type));
    setting->SetSize(m_size);
    setting->SetColorNo(m_colorNo);
    setting->SetWidthNo(m_widthNo);
    TextSetting font;
    // Starting from the setting's own font keeps those text attributes that this page doesn't
    // edit.
    setting->GetTextFont(font);
    font.SetFontName(m_fontName);
    // A slant outside ±85 degrees is dropped and the setting keeps its former one: 90 changes
    // nothing. The undefined marker is let through explicitly, whatever its value, so that it can
    // be handed on.
    if (IsUndefined(m_slant) || (m_slant >= -85.0 && m_slant <= 85.0))
        font.SetSlant(m_slant);
    font.SetBold(m_bold);
    // An unknown text colour number likewise leaves the font's colour alone. The balloon and
    // leader colours are written without this check.
    if (IsColorNumber(m_textColorNo))
        font.SetColorNo(m_textColorNo);
    setting->SetTextFont(font);
    setting->SetTextColorDifferentBalloon(m_textColorDifferent);
    setting->SetLeadArrowType(static_cast<ArrowType>(m_leadArrowType));
    setting->SetLeadArrowSize(m_leadArrowSize);
    setting->SetLeadColorDifferentBalloon(m_leadColorDifferent);
    setting->SetLeadColorNo(m_leadColorNo);
    setting->SetLeadLineWidthDifferentBalloon(m_leadWidthDifferent);
    setting->SetLeadLineWidthNo(m_leadWidthNo);
    return 1;
}

int CBalloonSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    return settingpage::LoadPageSetting<BalloonSetting>(*this, setting);
}

int CBalloonSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    return settingpage::SavePageSetting<BalloonSetting>(*this, setting);
}

// Hands BuildTemplateControls a factory that turns one template row into its widget, chosen by the
// row's id. A new control needs a case here as well as a row in the template, since an id without
// a case yields null.
BOOL CBalloonSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    return BuildTemplateControls(window, units, IDD, [this, window](const DialogControlResource& row) -> QWidget* {
        const QString text = QString::fromUtf8(row.text ? row.text : "");
        const int id = static_cast<int>(row.id);
        switch (row.id) {
        case kGroupBox:
            return new QGroupBox(text, window);
        case IdType: {
            auto* combo = new QComboBox(window);
            // The order of the items is significant: the index is exchanged with m_type, which
            // GetSetting casts to BalloonType.
            combo->addItems({QStringLiteral("○"), QStringLiteral("□")});
            // Qt emits activated only for a user's choice, so loading the combo from the members
            // doesn't come back here as a change. With window as the context object the connection
            // ends when the window is destroyed.
            QObject::connect(combo, qOverload<int>(&QComboBox::activated), window, [this, id] { OnListChosen(id); });
            return combo;
        }
        case IdColor:
        case IdTextColor:
        case IdLeadColor:
            return settingpage::MakeColorPicker(window, [this, id] { OnListChosen(id); });
        case IdWidth:
        case IdLeadWidth:
            return settingpage::MakeLineWidthPicker(window, [this, id] { OnListChosen(id); });
        case IdFont:
            return settingpage::MakeFontCombo(window, [this, id] { OnListChosen(id); });
        case IdLeadArrowType:
            return MakeArrowTypeCombo(window, [this, id] { OnListChosen(id); });
        case IdBold:
        case IdTextColorDifferent:
        case IdLeadColorDifferent:
        case IdLeadWidthDifferent:
            return settingpage::MakeCheckBox(window, text, [this, id] { OnCheckClicked(id); });
        case IdSize:
        case IdSlant:
        case IdLeadArrowSize:
            return settingpage::MakeNumberEdit(window, [this] { OnEditChanged(); });
        case IdSizeSpin:
        case IdSlantSpin:
        case IdLeadArrowSizeSpin:
            return new CSpinButtonCtrl(window);
        default:
            return nullptr;
        }
    });
}

// Runs in both directions, as pDX decides: members to controls when loading, controls to members
// when saving.
void CBalloonSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdLeadArrowType, m_leadArrowType);
    DDX_CBIndex(pDX, IdType, m_type);
    DDX_Check(pDX, IdLeadColorDifferent, m_leadColorDifferent);
    DDX_Check(pDX, IdLeadWidthDifferent, m_leadWidthDifferent);
    DDX_Check(pDX, IdTextColorDifferent, m_textColorDifferent);
    DDX_Check(pDX, IdBold, m_bold);
    // In change mode the three number edits may also stand for an undefined value; otherwise they
    // must hold a number.
    const BOOL undefined = IsChangeMode() ? TRUE : FALSE;
    DDX_DoubleRange(pDX, IdLeadArrowSize, m_leadArrowSize, 0.0, kMaxSize, FALSE, FALSE, undefined);
    DDX_DoubleRange(pDX, IdSize, m_size, 0.0, kMaxSize, FALSE, FALSE, undefined);
    // These limits match the check in GetSetting; if only one is changed, a slant accepted here
    // could be silently dropped there.
    DDX_DoubleRange(pDX, IdSlant, m_slant, -85.0, 85.0, TRUE, TRUE, undefined);

    ExchangeColorNo(pDX, IdColor, m_colorNo);
    ExchangeColorNo(pDX, IdTextColor, m_textColorNo);
    ExchangeColorNo(pDX, IdLeadColor, m_leadColorNo);
    ExchangeLineWidthNo(pDX, IdWidth, m_widthNo);
    ExchangeLineWidthNo(pDX, IdLeadWidth, m_leadWidthNo);
    ExchangeFontName(pDX, IdFont, m_fontName);
}

BOOL CBalloonSettingPage::OnInitDialog()
{
    const BOOL focus = CFeatureSettingPropertyPage::OnInitDialog();
    LoadFontList(IdFont);
    // The slant goes down to -85 degrees, so this edit has to accept a minus sign.
    if (auto* slant = GetDlgItem<CNumericEdit>(IdSlant))
        slant->SetNegativeAllowed(TRUE);
    AttachSpinButton(IdSizeSpin, IdSize);
    AttachSpinButton(IdSlantSpin, IdSlant);
    AttachSpinButton(IdLeadArrowSizeSpin, IdLeadArrowSize);
    SetThreeStateCheckBoxes({IdBold, IdTextColorDifferent, IdLeadColorDifferent, IdLeadWidthDifferent});
    if (QWidget* window = GetSafeWindow()) {
        // The preview follows the focused control.
        WatchFocusForPreview(window);
        // Comes last, when the font list, spin buttons and three-state boxes are ready, and shows
        // values that SetSetting stored before there was a window.
        UpdateControls();
    }
    return focus;
}

// Decides from the members, not the controls, so these must be up to date first. Any non-zero
// value enables: a box in its indeterminate state, stored as 2, leaves its picker usable too.
void CBalloonSettingPage::ApplyEnableRules()
{
    EnableControls({IdTextColor}, m_textColorDifferent != 0);
    EnableControls({IdLeadColor}, m_leadColorDifferent != 0);
    EnableControls({IdLeadWidth}, m_leadWidthDifferent != 0);
    EnableControls({IdLeadArrowSize}, m_leadArrowType != 0);
}

// Brings the whole page in line with the members. When loading fails it returns FALSE early, with
// the enabling already done but no repaint and no new preview.
BOOL CBalloonSettingPage::UpdateControls()
{
    ApplyEnableRules();
    if (!LoadControls())
        return FALSE;
    RepaintControls({IdColor, IdTextColor, IdLeadColor});
    UpdatePreview();
    return TRUE;
}

void CBalloonSettingPage::OnListChosen(int id)
{
    // The follow-up work is handed over as a callback. Among the lists only the arrow type governs
    // another control, so the rest need just a new preview.
    OnChoiceChanged([this, id] {
        // The arrow size edit follows the arrow type at once.
        if (id == IdLeadArrowType)
            ApplyEnableRules();
        UpdatePreview();
    });
}

void CBalloonSettingPage::OnCheckClicked(int id)
{
    // A three-state box leaves its indeterminate state on its first click (CSettingCheckBox).
    OnChoiceChanged([this, id] {
        // Bold switches no other control. The other three boxes each enable a colour or width
        // picker, so they take the full path through ApplyEnableRules and LoadControls, which ends
        // in the preview as well.
        if (id == IdBold)
            UpdatePreview();
        else
            UpdateControls();
    });
}

// Fills the list with the sample for the focused control and returns whether there is something to
// show. Slant and arrow size get samples of their own and return early; size and the default case
// both go on to create a balloon. It works on local settings, so the members stay unchanged.
bool CBalloonSettingPage::BuildPreview(Feature2dList& list, int focusId) const
{
    BalloonSetting values;
    GetSetting(&values);
    BalloonSetting sample;
    sample.SetOnlyDefValue(&values);
    TextSetting font;
    sample.GetTextFont(font);
    // Only this local copy is set upright, for the text sample; it isn't stored back into sample.
    font.SetSlant(0.0);
    // The sample has fixed sizes, so the picture keeps its scale however large the entered values
    // are.
    sample.SetSize(kPreviewSize);
    sample.SetLeadArrowSize(kPreviewArrowSize);
    const ArrowType arrowType = sample.GetLeadArrowType();
    double horizontal = 0.0, vertical = 0.0;
    Arrow2dFeature::GetArrowHorizonVerticalSize(arrowType, kPreviewArrowSize, horizontal, vertical);

    TColgp_SequenceOfPnt2d points;
    switch (focusId) {
    case IdSlant:
        CreateTextSample(list, font, gp_Pnt2d(0.0, 0.0), 0.0, SampleSlant, CString(), 1);
        return true;
    case IdLeadArrowSize:
        CreateArrowSample(list, arrowType, sample.GetColorNo());
        return true;
    case IdSize:
        points.Append(gp_Pnt2d(-10.0, -7.0));
        points.Append(gp_Pnt2d(0.0, 0.0));
        // The size picture is about the balloon itself: a plain two-point leader without an arrow,
        // and a dimension beside it.
        sample.SetLeadArrowType(ArrowNone);
        CreateLinearDimensionSample(list, gp_Pnt2d(8.0, 0.0), kPreviewSize, 270.0, 0.0, 2.3, 2.3, CString(), 0);
        break;
    default: {
        // The leader starts just off (2, 2), runs up at 45 degrees to the bend, then goes on at
        // half that slope. With a horizontal extent of 1 and a factor of 7 the bend lies at about
        // (6.95, 6.95); with 2.5 it is at about (3.77, 3.77).
        const double start = 2.0 + 0.02 * kPreviewArrowSize;
        const double reach = LeaderFactor(arrowType) * horizontal;
        const double quarter = std::numbers::pi / 4.0;
        const gp_Pnt2d bend(2.0 + reach * std::cos(quarter), 2.0 + reach * std::sin(quarter));
        points.Append(gp_Pnt2d(start, start));
        points.Append(bend);
        points.Append(gp_Pnt2d(bend.X() + kPreviewSize, bend.Y() + kPreviewSize / 2.0));
        break;
    }
    }
    std::unique_ptr<Balloon2dFeature> balloon(FeatureCreator::CreateBalloonFeature(nullptr, CString("A1"), points, &sample));
    // In the size case the list already holds the dimension at this point; the false result keeps
    // UpdatePreview from showing it alone.
    if (balloon == nullptr)
        return false;
    list.AddFeature(balloon.get(), 1);
    return true;
}

// Does nothing before the window exists. When BuildPreview fails, ShowPreview isn't called and the
// half-filled list is dropped.
void CBalloonSettingPage::UpdatePreview()
{
    if (GetSafeWindow() == nullptr)
        return;
    Feature2dList list;
    if (BuildPreview(list, GetFocusControlId()))
        ShowPreview(&list);
}
