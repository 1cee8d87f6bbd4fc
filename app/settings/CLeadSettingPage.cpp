/*
 * Edits the settings of lead lines (arrow, line, text font and text placement) and shows a sample
 * drawing of them. SetSetting copies a LeadSetting into the members, DoDataExchange moves them to
 * and from the controls, and GetSetting writes them back. A choice in a list or box runs through
 * OnChoiceChanged and then refreshes either all controls or just the preview, depending on whether
 * it affects other controls. BuildPreview picks its sample by the focused control, so focus
 * changes redraw it too. A number may be UNDEF_DOUBLE, which must not be scaled.
 */
#include "CLeadSettingPage.h"

#include "Arrow2dFeature.h"
#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "DialogResources.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "Lead2dFeature.h"
#include "LeadSetting.h"
#include "Line2dFeature.h"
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

IMPLEMENT_DYNCREATE(CLeadSettingPage, CFeatureSettingPropertyPage)

namespace {

using Page = CLeadSettingPage;

constexpr UINT kGroupBox = 0xFFFD;
constexpr double kMaxArrowSize = 2.5e15;
constexpr double kMaxLength = 1e15;

bool IsUndefined(double value)
{
    // The exact comparison works because the marker is only copied, not calculated with; callers
    // test for it before they scale a value.
    return value == FeatureSettingBase::UNDEF_DOUBLE;
}

// The numeric edits with their up-down controls; the slant and the vertical distance may be
// negative.
constexpr NumberEditRow kEdits[] = {
    {Page::IdArrowSize, Page::IdArrowSizeSpin, false},
    {Page::IdTextHeight, Page::IdTextHeightSpin, false},
    {Page::IdSlant, Page::IdSlantSpin, true},
    {Page::IdWidthRatio, Page::IdWidthRatioSpin, false},
    {Page::IdSpace, Page::IdSpaceSpin, false},
    {Page::IdAngle, Page::IdAngleSpin, false},
    {Page::IdDistance, Page::IdDistanceSpin, false},
    {Page::IdVerticalDistance, Page::IdVerticalDistanceSpin, true},
    {Page::IdUnderLineExtension, Page::IdUnderLineExtensionSpin, false},
};

// The controls whose focus rebuilds the preview: the combos, the edits and two of the boxes.
bool ReportsFocus(int id)
{
    // IdTextColorDifferent is not in the list, so moving the focus to that box leaves the current
    // sample standing.
    switch (id) {
    case Page::IdArrowType:
    case Page::IdColor:
    case Page::IdWidth:
    case Page::IdFont:
    case Page::IdTextColor:
    case Page::IdAngleType:
    case Page::IdVerticalOrient:
    case Page::IdBold:
    case Page::IdUnderLine:
        return true;
    default:
        return settingpage::IsNumberEdit(kEdits, id);
    }
}

// The text sample's kind for the focused text field; SampleNone for any other.
int TextSampleKind(int id)
{
    switch (id) {
    case Page::IdTextHeight:
        return CFeatureSettingPropertyPage::SampleTextHeight;
    case Page::IdWidthRatio:
        return CFeatureSettingPropertyPage::SampleWidthRatio;
    case Page::IdSlant:
        return CFeatureSettingPropertyPage::SampleSlant;
    case Page::IdSpace:
        return CFeatureSettingPropertyPage::SampleSpace;
    default:
        return CFeatureSettingPropertyPage::SampleNone;
    }
}

// The lead's first segment is this many arrow extents long.
double LeadFactor(int arrowType)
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

void AddLine(Feature2dList& list, const gp_Pnt2d& a, const gp_Pnt2d& b, short colorNo)
{
    Line2dFeature line;
    line.SetPoint(a, b);
    line.SetColorNo(colorNo);
    list.AddFeature(&line, 1);
}

} // namespace

CLeadSettingPage::CLeadSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageLead;
}

CLeadSettingPage::~CLeadSettingPage() = default;

// Can be called before the window exists: the members then wait for OnInitDialog, which shows
// them. Null leaves the page as it is.
void CLeadSettingPage::SetSetting(const LeadSetting* setting)
{
    if (setting == nullptr)
        return;
    m_arrowType = setting->GetType();
    m_arrowSize = setting->GetSize();
    m_colorNo = setting->GetColorNo();
    m_lineWidthNo = setting->GetLineWidthNo();
    m_verticalOrient = setting->GetTextVerticalOrient();
    m_verticalDistance = setting->GetVerticalDistance();
    m_distance = setting->GetDistanceFromLastPoint();
    m_angleType = setting->GetTextAngleType();
    m_angle = setting->GetTextPosAngle();
    m_underLine = setting->GetWithUnderLine();
    m_underLineExtension = setting->GetUnderLineExtension();
    m_textColorDifferent = setting->GetTextColorDifferentLead();
    TextSetting font;
    setting->GetTextFont(font);
    m_fontName = font.GetFontName();
    m_textHeight = font.GetTextHeight();
    m_textColorNo = font.GetColorNo();
    const double ratio = font.GetTextWidthRatio();
    // The page works in per cent, so a ratio of 0.8 becomes 80; an undefined ratio passes unscaled
    // so that GetSetting still recognises it.
    m_widthPercent = IsUndefined(ratio) ? ratio : ratio * 100.0;
    m_slant = font.GetSlant();
    m_bold = font.GetBold();
    m_space = font.GetSpace();
    if (GetSafeWindow() != nullptr)
        UpdateControls();
}

// Writes the members as they stand and does not read the controls, so input not yet exchanged is
// not included.
int CLeadSettingPage::GetSetting(LeadSetting* setting) const
{
    if (setting == nullptr)
        return 0;
    setting->SetType(static_cast<ArrowType>(m_arrowType));
    setting->SetSize(m_arrowSize);
    setting->SetColorNo(m_colorNo);
    setting->SetLineWidthNo(m_lineWidthNo);
    // The text setting's setters take only what lies in its ranges (or is undefined).
    TextSetting font;
    // Starts from the font already in the setting, so that the font properties this page does not
    // edit survive the SetTextFont below.
    setting->GetTextFont(font);
    font.SetFontName(m_fontName);
    font.SetColorNo(m_textColorNo);
    font.SetTextHeight(m_textHeight);
    font.SetTextWidthRatio(IsUndefined(m_widthPercent) ? m_widthPercent : m_widthPercent * 0.01);
    font.SetBold(m_bold);
    font.SetSlant(m_slant);
    font.SetSpace(m_space);
    setting->SetTextFont(font);
    setting->SetTextVerticalOrient(static_cast<TextVerticalOrientType>(m_verticalOrient));
    setting->SetVerticalDistance(m_verticalDistance);
    setting->SetDistanceFromLastPoint(m_distance);
    setting->SetTextAngleType(static_cast<TextAngleType>(m_angleType));
    setting->SetTextPosAngle(m_angle);
    setting->SetWithUnderLine(m_underLine);
    setting->SetUnderLineExtension(m_underLineExtension);
    setting->SetTextColorDifferentLead(m_textColorDifferent);
    return 1;
}

int CLeadSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    return settingpage::LoadPageSetting<LeadSetting>(*this, setting);
}

int CLeadSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    return settingpage::SavePageSetting<LeadSetting>(*this, setting);
}

BOOL CLeadSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    // Called with a template row, it returns the control for it, or null for an id the page has no
    // control of its own for. The number edits and spins are matched through kEdits, so a new pair
    // there needs no case in the switch.
    return BuildTemplateControls(window, units, IDD, [this, window](const DialogControlResource& row) -> QWidget* {
        const QString text = QString::fromUtf8(row.text ? row.text : "");
        const int id = static_cast<int>(row.id);
        if (row.id == kGroupBox)
            return new QGroupBox(text, window);
        if (settingpage::IsNumberEdit(kEdits, id)) {
            return settingpage::MakeNumberEdit(window, [this] { OnEditChanged(); });
        }
        if (settingpage::IsNumberSpin(kEdits, id))
            return new CSpinButtonCtrl(window);
        switch (id) {
        case IdArrowType:
            return MakeArrowTypeCombo(window, [this, id] { OnListChosen(id); });
        case IdColor:
        case IdTextColor:
            return settingpage::MakeColorPicker(window, [this, id] { OnListChosen(id); });
        case IdWidth:
            return settingpage::MakeLineWidthPicker(window, [this, id] { OnListChosen(id); });
        case IdFont:
            return settingpage::MakeFontCombo(window, [this, id] { OnListChosen(id); });
        case IdAngleType:
        case IdVerticalOrient: {
            auto* combo = new QComboBox(window);
            // The order of the items is part of the data: the index is stored by DDX_CBIndex and
            // cast to TextAngleType or TextVerticalOrientType in GetSetting. Moving or inserting
            // an item would change what is saved.
            if (id == IdAngleType)
                combo->addItems({QStringLiteral("常に水平"), QStringLiteral("任意指定"), QStringLiteral("最後の線に平行")});
            else
                combo->addItems({QStringLiteral("上"), QStringLiteral("中心"), QStringLiteral("下")});
            // The signal activated comes only from a choice by the user, not from an index set in
            // code, so loading the controls does not start OnPlacementChosen again.
            QObject::connect(combo, qOverload<int>(&QComboBox::activated), window, [this, id] { OnPlacementChosen(id); });
            return combo;
        }
        case IdBold:
        case IdTextColorDifferent:
        case IdUnderLine:
            return settingpage::MakeCheckBox(window, text, [this, id] { OnCheckClicked(id); });
        default:
            return nullptr;
        }
    });
}

void CLeadSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IdBold, m_bold);
    DDX_Check(pDX, IdTextColorDifferent, m_textColorDifferent);
    DDX_Check(pDX, IdUnderLine, m_underLine);
    DDX_CBIndex(pDX, IdArrowType, m_arrowType);
    DDX_CBIndex(pDX, IdAngleType, m_angleType);
    DDX_CBIndex(pDX, IdVerticalOrient, m_verticalOrient);
    // The edits may carry an undefined value only in change mode; otherwise each needs a number.
    const BOOL undefined = IsChangeMode() ? TRUE : FALSE;
    DDX_DoubleRange(pDX, IdArrowSize, m_arrowSize, 0.0, kMaxArrowSize, FALSE, FALSE, undefined);
    DDX_DoubleRange(pDX, IdTextHeight, m_textHeight, 0.0, kMaxLength, FALSE, FALSE, undefined);
    DDX_DoubleRange(pDX, IdSlant, m_slant, -85.0, 85.0, TRUE, TRUE, undefined);
    // Limits in per cent: 1 to 10000 here are ratios of 0.01 to 100 in the text setting.
    DDX_DoubleRange(pDX, IdWidthRatio, m_widthPercent, 1.0, 10000.0, TRUE, TRUE, undefined);
    DDX_DoubleRange(pDX, IdSpace, m_space, 0.0, kMaxLength, TRUE, FALSE, undefined);
    DDX_DoubleRange(pDX, IdAngle, m_angle, 0.0, 360.0, TRUE, FALSE, undefined);
    DDX_DoubleRange(pDX, IdDistance, m_distance, 0.0, kMaxLength, TRUE, FALSE, undefined);
    DDX_DoubleRange(pDX, IdVerticalDistance, m_verticalDistance, -kMaxLength, kMaxLength, FALSE, FALSE, undefined);
    DDX_DoubleRange(pDX, IdUnderLineExtension, m_underLineExtension, 0.0, kMaxLength, TRUE, FALSE, undefined);

    ExchangeColorNo(pDX, IdColor, m_colorNo);
    ExchangeColorNo(pDX, IdTextColor, m_textColorNo);
    ExchangeLineWidthNo(pDX, IdWidth, m_lineWidthNo);
    ExchangeFontName(pDX, IdFont, m_fontName);
}

BOOL CLeadSettingPage::OnInitDialog()
{
    const BOOL focus = CFeatureSettingPropertyPage::OnInitDialog();
    // The font list and the three-state boxes are prepared before UpdateControls loads the values,
    // so that a font name finds its entry and a box can show the indeterminate state.
    LoadFontList(IdFont);
    AttachNumberEdits(kEdits);
    SetThreeStateCheckBoxes({IdTextColorDifferent, IdBold, IdUnderLine});
    if (QWidget* window = GetSafeWindow()) {
        // The preview explains the focused control.
        WatchFocus(window, [this] {
            if (ReportsFocus(GetFocusControlId()))
                UpdatePreview();
        });
        UpdateControls();
    }
    return focus;
}

void CLeadSettingPage::ApplyEnableRules()
{
    // The rules read the members, not the controls, so the members have to be current. An
    // indeterminate box counts as 2 and so leaves its dependent controls enabled, while the angle
    // needs exactly TextAngleGiven.
    EnableControls({IdArrowSize, IdArrowSizeSpin}, m_arrowType != 0);
    EnableControls({IdTextColor}, m_textColorDifferent != 0);
    EnableControls({IdUnderLineExtension, IdUnderLineExtensionSpin}, m_underLine != 0);
    EnableControls({IdAngle, IdAngleSpin}, m_angleType == TextAngleGiven);
    EnableControls({IdVerticalDistance, IdVerticalDistanceSpin}, m_verticalOrient != TextVerticalOrientCenter);
}

BOOL CLeadSettingPage::UpdateControls()
{
    ApplyEnableRules();
    // If the values cannot be loaded, the repaint and the preview are skipped; the enabling has
    // been applied by then.
    if (!LoadControls())
        return FALSE;
    RepaintControls({IdColor, IdTextColor});
    UpdatePreview();
    return TRUE;
}

void CLeadSettingPage::OnPlacementChosen(int id)
{
    // Relies on OnChoiceChanged having brought the new index into the members before the function
    // runs. Just one of the two corrections can apply, the one for the combo that was used, so the
    // user's own choice is the one that stands.
    OnChoiceChanged([this, id] {
        // A given angle keeps the text centred on the line; leaving the centre ends the given angle.
        if (id == IdAngleType && m_angleType == TextAngleGiven)
            m_verticalOrient = TextVerticalOrientCenter;
        else if (id == IdVerticalOrient && m_verticalOrient != TextVerticalOrientCenter && m_angleType == TextAngleGiven)
            m_angleType = TextAngleHorizontal;
        // A full update is needed because the other combo may have changed as well, and both
        // decide which edits are enabled. Choosing the given angle with the text on top sets the
        // centre, enables the angle and disables the vertical distance.
        UpdateControls();
    });
}

void CLeadSettingPage::OnListChosen(int id)
{
    OnChoiceChanged([this, id] {
        // Of these lists only the arrow type has a say in the enabling, as type 0 switches off the
        // size; the others merely change the drawing.
        if (id == IdArrowType)
            UpdateControls();
        else
            UpdatePreview();
    });
}

void CLeadSettingPage::OnCheckClicked(int id)
{
    // A three-state box leaves its indeterminate state on its first click (CSettingCheckBox).
    OnChoiceChanged([this, id] {
        // No other control depends on bold, whereas the other two boxes enable the text colour and
        // the underline extension.
        if (id == IdBold)
            UpdatePreview();
        else
            UpdateControls();
    });
}

// Adds to the list a sample that explains the control focusId, or a complete sample lead for any
// control without a case of its own. Returns false only if the lead cannot be created. The page
// itself is not changed.
bool CLeadSettingPage::BuildPreview(Feature2dList& list, int focusId) const
{
    LeadSetting values;
    GetSetting(&values);
    LeadSetting sample;
    sample.SetOnlyDefValue(&values);
    // Fixed measures replace those entered on the page, so that extreme sizes or distances cannot
    // push the sample out of proportion.
    sample.SetSize(kPreviewArrowSize);
    sample.SetVerticalDistance(0.5);
    sample.SetDistanceFromLastPoint(0.5);
    sample.SetTextPosAngle(0.0);
    sample.SetUnderLineExtension(0.0);
    TextSetting font;
    // This font is a separate copy and is not put back into the sample: the changes below reach
    // the text samples in the switch, not the sample lead at the end.
    sample.GetTextFont(font);
    font.SetTextHeight(10.0);
    font.SetTextWidthRatio(1.0);
    font.SetSlant(0.0);
    const ArrowType arrowType = sample.GetType();
    double horizontal = 0.0, vertical = 0.0;
    Arrow2dFeature::GetArrowHorizonVerticalSize(arrowType, sample.GetSize(), horizontal, vertical);
    const short colorNo = sample.GetColorNo();
    const gp_Pnt2d origin(0.0, 0.0);

    switch (focusId) {
    case IdArrowSize:
        CreateArrowSample(list, arrowType, colorNo);
        return true;
    case IdTextHeight:
    case IdWidthRatio:
    case IdSlant:
    case IdSpace:
        CreateTextSample(list, font, origin, 0.0, TextSampleKind(focusId), CString(), 1);
        return true;
    case IdAngle: {
        font.SetTextHeight(10.0);
        font.SetLocateOrigin(LocateMiddleCenter);
        const double w = CreateTextSample(list, font, origin, 45.0, SampleNone, CString(), 1);
        // The text lies at 45 degrees across the origin, and the angle is dimensioned from the
        // horizontal at 0.7 of the value w returned for the text, so the arc grows with it.
        CreateAngularDimensionSample(list, origin, gp_Pnt2d(0.7 * w, 0.0), 45.0, ArrowNone, static_cast<ArrowType>(6),
            0.7 * w, 0);
        // A band 10 high, turned by 45 degrees about the origin, cuts the horizontal axis at 5 /
        // sin 45° = 5√2, about 7.07. The line thus starts at -8.07, one unit clear of the text,
        // runs to -13.07 and bends down to (-24.07, -15). A different text height needs a
        // different r.
        const double r = 5.0 * std::numbers::sqrt2;
        AddLine(list, gp_Pnt2d(-(r + 1.0), 0.0), gp_Pnt2d(-(r + 6.0), 0.0), colorNo);
        AddLine(list, gp_Pnt2d(-(r + 6.0), 0.0), gp_Pnt2d(-(r + 17.0), -15.0), colorNo);
        return true;
    }
    case IdDistance:
    case IdVerticalDistance:
    case IdUnderLineExtension: {
        // The three cases share one picture, a text on a horizontal line with a slanted tail, and
        // differ in the text's place, the dimension and the line's end.
        font.SetTextHeight(7.0);
        font.SetLocateOrigin(LocateBottomLeft);
        const gp_Pnt2d at = focusId == IdDistance ? gp_Pnt2d(5.0, 0.0)
            : focusId == IdVerticalDistance       ? gp_Pnt2d(1.0, 1.0)
                                                  : gp_Pnt2d(1.0, 0.0);
        const double w = CreateTextSample(list, font, at, 0.0, SampleNone, CString(), 1);
        double lineEnd = 0.0;
        if (focusId == IdDistance) {
            CreateLinearDimensionSample(list, gp_Pnt2d(2.5, 5.0), 5.0, 0.0, 0.0, 3.0, 3.0, CString(), 0);
            // The line reaches the end of the text, which begins at 5: for w = 20 the text spans 5
            // to 25 and the line ends at 25. The dimension of 5 covers the gap in front of the
            // text.
            lineEnd = w + 5.0;
        } else if (focusId == IdVerticalDistance) {
            CreateLinearDimensionSample(list, gp_Pnt2d(15.0, 1.0), 2.0, 270.0, 3.5, 1.8, 1.8, CString(), 0);
            lineEnd = w - 1.0;
        } else {
            CreateLinearDimensionSample(list, gp_Pnt2d(w + 4.5, -2.3), 7.0, 180.0, 0.0, 1.5, 1.5, CString(), 0);
            // Here the line runs past the text: for w = 20 the text spans 1 to 21 and the line
            // ends at 28, so the part beyond is the 7 given to the dimension.
            lineEnd = w + 8.0;
        }
        AddLine(list, gp_Pnt2d(lineEnd, 0.0), origin, colorNo);
        AddLine(list, origin, gp_Pnt2d(-4.0, -5.0), colorNo);
        return true;
    }
    default:
        break;
    }
    // The sample lead: an arrow without a head counts 7.5 long.
    if (arrowType == ArrowNone) {
        horizontal = 7.5;
        vertical = 1.25;
    }
    const double start = 2.0 + 0.02 * kPreviewArrowSize;
    // The length follows the arrow so that the head does not fill the whole segment. A factor of 7
    // and an extent of 7.5 give 52.5, which puts the end at 2 + 52.5 × 0.7071, about 39.1, in both
    // x and y.
    const double reach = LeadFactor(arrowType) * horizontal;
    const double quarter = std::numbers::pi / 4.0;
    const gp_Pnt2d end(2.0 + std::cos(quarter) * reach, 2.0 + std::sin(quarter) * reach);
    TColgp_SequenceOfPnt2d points;
    // Start and end each have equal coordinates, so the segment rises at exactly 45 degrees. The
    // end is passed twice, as the last point and as the separate point argument.
    points.Append(gp_Pnt2d(start, start));
    points.Append(end);
    std::unique_ptr<Lead2dFeature> lead(FeatureCreator::CreateLeadFeature(nullptr, CString("ABC"), points, 0, end, &sample));
    if (lead == nullptr)
        return false;
    // The unique_ptr still deletes the feature on return, so the list must not rely on this
    // pointer afterwards.
    list.AddFeature(lead.get(), 1);
    return true;
}

void CLeadSettingPage::UpdatePreview()
{
    // Makes the call harmless while the page has no window, when there is nothing to draw in.
    if (GetSafeWindow() == nullptr)
        return;
    Feature2dList list;
    // If no sample could be built, ShowPreview is not called. The list is local, so it must not be
    // used after this call.
    if (BuildPreview(list, GetFocusControlId()))
        ShowPreview(&list);
}
