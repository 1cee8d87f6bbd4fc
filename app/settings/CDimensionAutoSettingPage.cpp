/*
 * Edits the automatic placement rules of a dimension and demonstrates them on a small sample
 * drawing. Loading, clicks and focus changes end in UpdatePreview(0), while timer ticks arrive
 * through OnTimer as UpdatePreview(1). Both build the sample from the settings of the whole
 * dialog, and the control with the focus decides which case is drawn. m_animationStep ties the two
 * paths together: its parity picks the picture, its size ends the animation, and 0 allows a new
 * one to start.
 */
#include "CDimensionAutoSettingPage.h"

#include "CDataExchange.h"
#include "CFeatureSettingTreeDialog.h"
#include "CSettingCheckBox.h"
#include "DialogResources.h"
#include "DimensionSetting.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SettingPageSupport.h"
#include "SettingPageTemplate.h"
#include "TextSetting.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <memory>

IMPLEMENT_DYNCREATE(CDimensionAutoSettingPage, CFeatureSettingPropertyPage)

namespace {

using Page = CDimensionAutoSettingPage;

constexpr UINT kGroupBox = 0xFFFD;
constexpr short kWhite = 8;
constexpr short kCursorColor = 11;

bool IsAutoBox(int id)
{
    return id == int(Page::IdAutoArrowPosition) || id == int(Page::IdAutoOutsideLength) || id == int(Page::IdAutoHorizonPos);
}

// Depends on the three radio ids being consecutive, 2603 to 2605; a control given an id inside
// that range would be built as a radio button.
bool IsRadio(int id)
{
    return id >= int(Page::IdArrowUnchanged) && id <= int(Page::IdArrowOutside);
}

void AddLine(Feature2dList& list, const gp_Pnt2d& a, const gp_Pnt2d& b, short colorNo)
{
    Line2dFeature line;
    line.SetPoint(a, b);
    line.SetColorNo(colorNo);
    list.AddFeature(&line, 1);
}

// The mark of the cursor at c: a square of 3 with a cross of 7.5 through it.
void AddCursorMark(Feature2dList& list, const gp_Pnt2d& c)
{
    const double x = c.X(), y = c.Y();
    // The first corner is appended again at the end to close the outline. For a centre of (28, 11)
    // the square spans 26.5 to 29.5 by 9.5 to 12.5, and the horizontal line of the cross runs from
    // 24.25 to 31.75.
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(x - 1.5, y - 1.5));
    points.Append(gp_Pnt2d(x - 1.5, y + 1.5));
    points.Append(gp_Pnt2d(x + 1.5, y + 1.5));
    points.Append(gp_Pnt2d(x + 1.5, y - 1.5));
    points.Append(gp_Pnt2d(x - 1.5, y - 1.5));
    Polyline2dFeature square;
    square.SetPointArray(points);
    square.SetColorNo(kCursorColor);
    list.AddFeature(&square, 1);
    AddLine(list, gp_Pnt2d(x, y - 3.75), gp_Pnt2d(x, y + 3.75), kCursorColor);
    AddLine(list, gp_Pnt2d(x - 3.75, y), gp_Pnt2d(x + 3.75, y), kCursorColor);
}

// A white dot that holds the picture's extent.
void AddExtentDot(Feature2dList& list, const gp_Pnt2d& point)
{
    PointMarker2dFeature dot;
    dot.SetPoint(point);
    dot.SetPointMarkerType(PointMarkerDot);
    dot.SetSize(0.1);
    dot.SetColorNo(kWhite);
    list.AddFeature(&dot, 1);
}

} // namespace

CDimensionAutoSettingPage::CDimensionAutoSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageDimensionAuto;
}

CDimensionAutoSettingPage::~CDimensionAutoSettingPage() = default;

void CDimensionAutoSettingPage::SetSetting(const DimensionSetting* setting)
{
    if (setting == nullptr)
        return;
    // The values are stored even without a window, and OnInitDialog then shows them when the page
    // is created.
    m_autoArrowPosition = setting->GetAutoArrowPosition();
    m_autoOutsideLength = setting->GetAutoOutsideLength();
    m_autoHorizonPos = setting->GetAutoHorizonPos();
    m_overTextArrowSizeMode = setting->GetOverTextArrowSizeMode();
    if (GetSafeWindow() == nullptr)
        return;
    HideHorizonPosInChangeMode();
    if (LoadControls())
        UpdatePreview(0);
}

int CDimensionAutoSettingPage::GetSetting(DimensionSetting* setting) const
{
    if (setting == nullptr)
        return 0;
    setting->SetAutoArrowPosition(m_autoArrowPosition);
    setting->SetAutoOutsideLength(m_autoOutsideLength);
    setting->SetAutoHorizonPos(m_autoHorizonPos);
    setting->SetOverTextArrowSizeMode(static_cast<OverTextArrowSizeMode>(m_overTextArrowSizeMode));
    return 1;
}

int CDimensionAutoSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    return settingpage::LoadPageSetting<DimensionSetting>(*this, setting);
}

int CDimensionAutoSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    return settingpage::SavePageSetting<DimensionSetting>(*this, setting);
}

BOOL CDimensionAutoSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    return BuildTemplateControls(window, units, IDD, [this, window](const DialogControlResource& row) -> QWidget* {
        const QString text = QString::fromUtf8(row.text ? row.text : "");
        const int id = static_cast<int>(row.id);
        if (row.id == kGroupBox)
            return new QGroupBox(text, window);
        if (IsAutoBox(id)) {
            return settingpage::MakeCheckBox(window, text, [this] { OnButtonClicked(); });
        }
        if (IsRadio(id)) {
            auto* button = new QRadioButton(text, window);
            QObject::connect(button, &QAbstractButton::clicked, window, [this] { OnButtonClicked(); });
            return button;
        }
        return nullptr;
    });
}

void CDimensionAutoSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IdAutoArrowPosition, m_autoArrowPosition);
    // The field is the position of the chosen button counted from IdArrowUnchanged: 0, 1 or 2, and
    // -1 for none. GetSetting casts it straight to OverTextArrowSizeMode, so the order of the
    // buttons has to match that enum.
    DDX_Radio(pDX, IdArrowUnchanged, m_overTextArrowSizeMode);
    DDX_Check(pDX, IdAutoHorizonPos, m_autoHorizonPos);
    DDX_Check(pDX, IdAutoOutsideLength, m_autoOutsideLength);
}

BOOL CDimensionAutoSettingPage::OnInitDialog()
{
    const BOOL focus = CFeatureSettingPropertyPage::OnInitDialog();
    // Comes before LoadControls, because a box must already accept the indeterminate state when an
    // undefined value is loaded into it.
    SetThreeStateCheckBoxes({IdAutoArrowPosition, IdAutoOutsideLength, IdAutoHorizonPos});
    HideHorizonPosInChangeMode();
    if (QWidget* window = GetSafeWindow()) {
        // The timer dies with the window.
        m_timer = new QTimer(window);
        // An exception must not pass from a slot into Qt's event loop, so a tick that throws is
        // dropped.
        QObject::connect(m_timer, &QTimer::timeout, window, [this] {
            try {
                OnTimer(m_timerId);
            } catch (...) {
            }
        });
        // Each of the six buttons shows its own sample when it gains the focus.
        WatchFocus(window, [this] { UpdatePreview(0); });
    }
    if (LoadControls())
        UpdatePreview(0);
    return focus;
}

BOOL CDimensionAutoSettingPage::OnKillActive()
{
    StopAnimation();
    return CFeatureSettingPropertyPage::OnKillActive();
}

void CDimensionAutoSettingPage::HideHorizonPosInChangeMode()
{
    // The box is only hidden. DoDataExchange still exchanges it and GetSetting still writes its
    // field, so the loaded value travels on unchanged.
    if (!IsChangeMode())
        return;
    if (QWidget* box = GetDlgItem(IdAutoHorizonPos))
        box->hide();
}

void CDimensionAutoSettingPage::OnButtonClicked()
{
    // A three-state box leaves its indeterminate state on its first click (CSettingCheckBox).
    OnChoiceChanged([this] { UpdatePreview(0); });
}

void CDimensionAutoSettingPage::StopAnimation()
{
    // The pointer becomes null by itself when the window deletes the timer, so this also works
    // before the page is created and after its window is gone.
    if (m_timer)
        m_timer->stop();
    m_animationStep = 0;
}

bool CDimensionAutoSettingPage::IsAnimating() const
{
    return m_timer && m_timer->isActive();
}

void CDimensionAutoSettingPage::OnTimer(UINT id)
{
    if (GetSafeWindow() == nullptr || id != m_timerId)
        return;
    // Steps 0 to 60 draw and the tick that finds 61 stops the timer. Step 60 is even, so the last
    // picture drawn is the same one a still preview shows.
    if (m_animationStep <= kLastAnimatedStep)
        UpdatePreview(1);
    else
        StopAnimation();
}

void CDimensionAutoSettingPage::UpdatePreview()
{
    UpdatePreview(0);
}

void CDimensionAutoSettingPage::UpdatePreview(int timerCall)
{
    if (GetSafeWindow() == nullptr)
        return;
    const int focus = GetFocusControlId();
    // The sample uses the settings of all the dimension pages, which only the owning dialog can
    // collect. With another owner, or when collecting fails, the picture stays as it is.
    auto* dialog = dynamic_cast<CFeatureSettingTreeDialog*>(GetPageOwner());
    DimensionSetting collected;
    if (dialog == nullptr || !dialog->GetDimensionSetting(collected))
        return;
    // Values the features do not share show as the defaults.
    DimensionSetting sample;
    sample.SetOnlyDefValue(&collected);
    TextSetting font;
    sample.GetDimTextFont(font);

    double arrowSize = 1.5, outside = 8.0, height = 3.5, offset = 7.0;
    // The radio buttons deal with values and arrows that do not fit between the extension lines,
    // so larger arrows and text are used to fill more of the 20 units.
    if (IsRadio(focus)) {
        arrowSize = 2.5;
        outside = 12.0;
        height = 5.0;
        offset = 2.0;
    }
    gp_Pnt2d textPoint(10.0, 12.0);
    int horizonPos = DimHorizonCenter;
    // Still previews and even steps share one picture; only odd ticks draw the alternative.
    const bool odd = timerCall && (m_animationStep % 2) == 1;
    bool cursor = false;
    gp_Pnt2d cursorPoint(28.0, 11.0);
    switch (focus) {
    case IdAutoArrowPosition:
        // The value jumps between the outside of the end extension line and the centre.
        sample.SetAutoHorizonPos(0);
        horizonPos = odd ? DimHorizonCenter : DimHorizonOutsideEnd;
        break;
    case IdAutoOutsideLength:
        sample.SetAutoHorizonPos(0);
        // The dimension ends at x = 20, so the value stands 10 units beyond it, where an extended
        // dimension line can be seen.
        textPoint = gp_Pnt2d(30.0, 12.0);
        horizonPos = DimHorizonSpecified;
        // Odd ticks show the opposite of the user's choice, giving a before and after comparison.
        // Only the local sample changes, not the page's field.
        if (odd)
            sample.SetAutoOutsideLength(sample.GetAutoOutsideLength() == 1 ? 0 : 1);
        break;
    case IdAutoHorizonPos:
        cursor = true;
        // With the option on, the value goes with the cursor: at 30 beside the cursor at 28, then
        // centred when the cursor moves to 12. With it off, the still picture leaves the value at
        // 10, the middle of the line, although the cursor is outside.
        if (sample.GetAutoHorizonPos() == 1)
            textPoint = gp_Pnt2d(30.0, 12.0);
        horizonPos = DimHorizonSpecified;
        if (odd) {
            cursorPoint = gp_Pnt2d(12.0, 11.0);
            horizonPos = DimHorizonCenter;
        }
        break;
    default:
        break;
    }

    // Fixed values replace many settings of the other pages, so that texts, tolerances or arrow
    // sizes chosen there do not blur what this page demonstrates.
    sample.SetPrecision(1);
    sample.SetRound(0.0);
    sample.SetPreAddText(CString());
    sample.SetMiddleAddText1(CString());
    sample.SetMiddleAddText2(CString());
    sample.SetAfterAddText1(CString());
    sample.SetAfterAddText2(CString());
    sample.SetToleranceType(DimToleranceNone);
    sample.SetToFullWidth(0);
    sample.SetArrowSize1(arrowSize);
    sample.SetArrowSize2(arrowSize);
    sample.SetArrowType1(static_cast<ArrowType>(9));
    sample.SetArrowType2(static_cast<ArrowType>(9));
    sample.SetProjectionOffsetOrLineLength1(0.0);
    sample.SetProjectionOffsetOrLineLength2(0.0);
    sample.SetProjectionExtension1(1.0);
    sample.SetProjectionExtension2(1.0);
    sample.SetProjectionShow1(1);
    sample.SetProjectionShow2(1);
    sample.SetOutsideLength1(outside);
    sample.SetOutsideLength2(outside);
    sample.SetPosAngle(static_cast<DimValuePosAngleType>(0));
    sample.SetVerticalPos(DimValueAbove);
    // Only the height is replaced; the rest of the font read from the sample earlier is kept.
    font.SetTextHeight(height);
    sample.SetDimTextFont(font);
    sample.SetArrowPosition(DimArrowInside);
    sample.SetHorizonPos(static_cast<DimValuePosHorizonPos>(horizonPos));
    sample.SetDistance(0.0);
    // The arrow mode stays the collected one (the default where it is undefined).

    Feature2dList list;
    // The dots depend on the focus but not on the tick, so both pictures of an animation cover the
    // same area. With the ordinary sizes they lie at (-9, 0) and (35, 15.5), with a radio button
    // focused at (-13, 0) and (34, 17).
    AddExtentDot(list, gp_Pnt2d(-outside - 1.0, 0.0));
    AddExtentDot(list, gp_Pnt2d(outside + offset + 20.0, height + 12.0));
    // The pointer takes ownership of the created feature. If none is created, the preview still
    // shows the dots and any cursor mark.
    std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0.0, 0.0),
        gp_Pnt2d(20.0, 0.0), 12.0, 90.0, 0.0, 0, CString(), 0, textPoint, 0, &sample, 1));
    if (dimension)
        list.AddFeature(dimension.get(), 1);
    if (cursor)
        AddCursorMark(list, cursorPoint);
    ShowPreview(&list);

    // The order matters here. A still preview first resets the step to 0, which lets the next test
    // start the timer again if an automatic box has the focus; with any other focus the animation
    // just ends.
    if (!timerCall)
        StopAnimation();
    if (m_animationStep == 0 && IsAutoBox(focus) && m_timer)
        m_timer->start(kTimerPeriod);
    // Counted after drawing, so the first tick repeats the still picture at step 0 and the second,
    // at step 1, is the first to show the alternative.
    if (timerCall)
        ++m_animationStep;
}
