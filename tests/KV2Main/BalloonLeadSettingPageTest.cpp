// The balloon and lead pages of the feature setting dialog: their values and undefined values,
// the enable and placement rules, typing, the font name and the previews that follow the
// focused control.
#include "CBalloonSettingPage.h"
#include "CLeadSettingPage.h"
#include "DimensionSettingTestUtil.h"

#include "Arrow2dFeature.h"
#include "AngularDimension2dFeature.h"
#include "Balloon2dFeature.h"
#include "BalloonSetting.h"
#include "CArrowTypeComboBox.h"
#include "CFontComboBox.h"
#include "CNumericEdit.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "CannedDialogService.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "../KV2Core/FixedTextMeasurer.h"
#include "Lead2dFeature.h"
#include "LeadSetting.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "Text2dFeature.h"
#include "TextSetting.h"
#include "TreeTestUtil.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Page = CFeatureSettingPropertyPage;
using Balloon = CBalloonSettingPage;
using Lead = CLeadSettingPage;
using dimtest::RecordingDialog;

// The share of a length that goes into x, and equally into y, on a line at 45 degrees; the sample
// leaders run in that direction.
constexpr double kCos45 = std::numbers::sqrt2 / 2.0;

/// A page whose focused control is the test's.
template <class Base>
class Focused : public Base {
public:
    // Stands for the focused control's id, so a preview can be asked for without real window
    // focus. With 0 no control has the focus, and the page shows its general sample.
    int focus = 0;
    using Base::UpdatePreview;

protected:
    int GetFocusControlId() const override { return focus; }
};

// Picks the features of one type in the order of the list. The pointers refer to the list's own
// features, so the results must not be used after the list is filled again.
template <class T>
std::vector<const T*> All(const Feature2dList& list)
{
    std::vector<const T*> found;
    for (int i = 0; i < list.GetFeatureSize(); ++i) {
        if (const auto* feature = dynamic_cast<const T*>(list.GetFeature(i)))
            found.push_back(feature);
    }
    return found;
}

void ExpectPoint(const gp_Pnt2d& point, double x, double y)
{
    EXPECT_NEAR(point.X(), x, 1e-9);
    EXPECT_NEAR(point.Y(), y, 1e-9);
}

// The middle and the length of a linear dimension's dimension line.
void ExpectMeasure(const LinearDimension2dFeature& d, double x, double y, double length, double angle)
{
    // The expected position is the middle of the dimension line. A vertical line from (8, -5) to
    // (8, 5) gives the middle (8, 0) and the length 10.
    gp_Pnt2d p1, p2;
    ASSERT_TRUE(d.GetDimensionLinePoint(p1, p2));
    ExpectPoint(gp_Pnt2d((p1.X() + p2.X()) / 2, (p1.Y() + p2.Y()) / 2), x, y);
    EXPECT_NEAR(p1.Distance(p2), length, 1e-9);
    EXPECT_DOUBLE_EQ(d.GetDimensionAngle(), angle);
}

// Opens one page at a time in a recording dialog. The two page makers hand the dialog Focused
// pages and note their addresses, so the tests can set the focused control and then read the
// dialog's shown features, change notices and preview count.
class AnnotationPageTest : public ::testing::Test {
protected:
    ~AnnotationPageTest() override
    {
        // The dialog goes first and explicitly, so that the event pump after it runs while the
        // document, the services and the page makers still exist.
        dialog.reset();
        treetest::Pump();
    }
    Focused<Balloon>* OpenBalloon(const BalloonSetting& setting, int changeMode = 0)
    {
        // Replacing the dialog ends the one opened before, so pointers to its page and controls
        // must not be used after this call.
        dialog = std::make_unique<RecordingDialog>(&doc, -1, Page::PageBalloon, changeMode);
        // The setting goes in before the dialog is initialised, so the page starts out with these
        // values.
        EXPECT_TRUE(dialog->SetBalloonSetting(setting));
        EXPECT_TRUE(dialog->OnInitDialog());
        // The page maker sets this pointer when the dialog creates the page; if it is still null,
        // the page came from somewhere else or was not made.
        EXPECT_NE(balloon, nullptr);
        return balloon;
    }
    Focused<Lead>* OpenLead(const LeadSetting& setting, int changeMode = 0)
    {
        dialog = std::make_unique<RecordingDialog>(&doc, -1, Page::PageLead, changeMode);
        EXPECT_TRUE(dialog->SetLeadSetting(setting));
        EXPECT_TRUE(dialog->OnInitDialog());
        EXPECT_NE(lead, nullptr);
        return lead;
    }
    // Types into the edit with the focus on it.
    template <class P>
    static void Type(P* page, int id, const char* text)
    {
        // The focus has to be set before the text, because the change is handled while setText
        // runs.
        page->focus = id;
        auto* edit = page->template GetDlgItem<CNumericEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(QString::fromUtf8(text));
    }
    // Chooses the item of a plain combo as the user does.
    static void Choose(Page* page, int id, int index)
    {
        auto* combo = page->GetDlgItem<QComboBox>(id);
        ASSERT_NE(combo, nullptr) << id;
        combo->setCurrentIndex(index);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand to make the page react.
        emit combo->activated(index);
    }
    template <class P>
    const Feature2dList& Focus(P* page, int id)
    {
        // UpdatePreview asks the page which control has the focus, so the id must be in place
        // before the call. The returned list belongs to the dialog.
        page->focus = id;
        page->UpdatePreview();
        return dialog->shown;
    }
    bool Enabled(Page* page, int id) const
    {
        QWidget* control = page->GetDlgItem(id);
        EXPECT_NE(control, nullptr) << id;
        // A missing control is reported and then counts as disabled, so the caller does not run
        // into a null pointer.
        return control && control->isEnabled();
    }

    FixedTextMeasurer measurer;
    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    Draw2dDocument doc;
    // Set by the maker below and not owned here; it points to the page made last.
    Focused<Balloon>* balloon = nullptr;
    Focused<Lead>* lead = nullptr;
    ScopedFeatureSettingPageMaker balloonMaker {Page::PageBalloon, [this]() -> CFeatureSettingPropertyPage* {
        balloon = new Focused<Balloon>;
        return balloon;
    }};
    ScopedFeatureSettingPageMaker leadMaker {Page::PageLead, [this]() -> CFeatureSettingPropertyPage* {
        lead = new Focused<Lead>;
        return lead;
    }};
    std::unique_ptr<RecordingDialog> dialog;
};

TEST_F(AnnotationPageTest, TheFactoryMakesBothPagesOnTheirTemplates)
{
    // Empty makers cover those of the fixture for this test, so the pages come from the factory
    // itself and not from the lambdas above.
    ScopedFeatureSettingPageMaker listedBalloon(Page::PageBalloon, {});
    ScopedFeatureSettingPageMaker listedLead(Page::PageLead, {});
    const struct {
        int kind;
        const CRuntimeClass* pageClass;
        UINT templateId;
    } cases[] = {{3, RUNTIME_CLASS(CLeadSettingPage), 503}, {4, RUNTIME_CLASS(CBalloonSettingPage), 504}};
    for (const auto& c : cases) {
        // CreatePage hands over a bare pointer, which the test owns and deletes.
        std::unique_ptr<CFeatureSettingPropertyPage> made(FeatureSettingPageFactory::CreatePage(c.kind));
        ASSERT_NE(made, nullptr) << c.kind;
        EXPECT_TRUE(made->IsKindOf(c.pageClass));
        EXPECT_EQ(made->GetPageKind(), c.kind);
        EXPECT_EQ(made->GetTemplateId(), c.templateId);
    }
}

// The balloon page.

TEST_F(AnnotationPageTest, BalloonEnableRulesFollowTheArrowTypeAndTheFlags)
{
    // The values -1 and 2 mark an undefined arrow type and flag, and they come with change mode 1.
    // The rules treat them as set: only a plain 0 disables the control that depends on it.
    const struct {
        int arrowType, textFlag, leadColorFlag, leadWidthFlag, changeMode;
    } cases[] = {{0, 0, 1, 0, 0}, {-1, 2, 0, 2, 1}, {3, 1, 2, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrowType);
        BalloonSetting setting;
        setting.SetLeadArrowType(static_cast<ArrowType>(c.arrowType));
        setting.SetTextColorDifferentBalloon(c.textFlag);
        setting.SetLeadColorDifferentBalloon(c.leadColorFlag);
        setting.SetLeadLineWidthDifferentBalloon(c.leadWidthFlag);
        Balloon* page = OpenBalloon(setting, c.changeMode);
        EXPECT_EQ(Enabled(page, Balloon::IdLeadArrowSize), c.arrowType != 0);
        EXPECT_EQ(Enabled(page, Balloon::IdTextColor), c.textFlag != 0);
        EXPECT_EQ(Enabled(page, Balloon::IdLeadColor), c.leadColorFlag != 0);
        EXPECT_EQ(Enabled(page, Balloon::IdLeadWidth), c.leadWidthFlag != 0);
    }
    // A click on a flag applies its rule at once.
    auto* box = balloon->GetDlgItem<CSettingCheckBox>(Balloon::IdLeadColorDifferent);
    // The last case set the lead colour flag to 2, which shows as the partial state.
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    // The click leads from partial to unchecked, so the colour control goes off at once.
    box->click();
    EXPECT_FALSE(Enabled(balloon, Balloon::IdLeadColor));
    // A click is noted as 0, whereas typing into an edit is noted as 1.
    EXPECT_EQ(dialog->changes.back(), 0);
}

TEST_F(AnnotationPageTest, TheSizeEditShowsABalloonOfTenBesideItsMeasure)
{
    BalloonSetting setting;
    setting.SetLeadArrowType(static_cast<ArrowType>(1));
    OpenBalloon(setting);
    Type(balloon, Balloon::IdSize, "33");
    Focus(balloon, Balloon::IdSize);
    const auto balloons = All<Balloon2dFeature>(dialog->shown);
    ASSERT_EQ(balloons.size(), 1u);
    // The sample is fixed at 10 although 33 is typed, so the drawing keeps its proportions.
    EXPECT_DOUBLE_EQ(balloons[0]->GetBalloonSize(), 10);
    // The setting asks for arrow type 1, but this sample draws its leader without an arrow.
    EXPECT_EQ(balloons[0]->GetArrowType(), ArrowNone);
    EXPECT_EQ(std::string(balloons[0]->GetText()), "A1");
    ASSERT_EQ(balloons[0]->GetLeadPointSize(), 2);
    ExpectPoint(balloons[0]->GetLeadPoint(0), -10, -7);
    ExpectPoint(balloons[0]->GetLeadPoint(1), 0, 0);
    const auto measures = All<LinearDimension2dFeature>(dialog->shown);
    ASSERT_EQ(measures.size(), 1u);
    // The measure stands to the right of the balloon, centred on its height, and its length of 10
    // is the sample's size.
    ExpectMeasure(*measures[0], 8, 0, 10, 270);

    BalloonSetting read;
    balloon->GetSetting(&read);
    EXPECT_DOUBLE_EQ(read.GetSize(), 33); // only the preview uses 10
}

TEST_F(AnnotationPageTest, TheSampleBalloonsLeaderDependsOnTheArrowType)
{
    for (const int type : {1, 2, 6, 0}) {
        SCOPED_TRACE(type);
        BalloonSetting setting;
        setting.SetLeadArrowType(static_cast<ArrowType>(type));
        setting.SetLeadArrowSize(4);
        OpenBalloon(setting);
        // With no control focused the page draws the whole balloon with its leader.
        Focus(balloon, 0);
        const auto balloons = All<Balloon2dFeature>(dialog->shown);
        ASSERT_EQ(balloons.size(), 1u);
        const Balloon2dFeature& b = *balloons[0];
        EXPECT_DOUBLE_EQ(b.GetBalloonSize(), 10);
        // The sample uses 2.5 and not the 4 that was set, just as its size does not follow the
        // setting.
        EXPECT_DOUBLE_EQ(b.GetArrowSize(), 2.5);
        double h = 0, v = 0;
        Arrow2dFeature::GetArrowHorizonVerticalSize(static_cast<ArrowType>(type), 2.5, h, v);
        // The leader's first stretch is a multiple of the arrow's horizontal size h, with a factor
        // of 2.5 for types 1 and 6 and 7 for the others.
        const double r = (type == 1 || type == 6) ? 2.5 : 7.0;
        ASSERT_EQ(b.GetLeadPointSize(), 3);
        ExpectPoint(b.GetLeadPoint(0), 2.05, 2.05);
        // The arrow end sits near (2, 2) and the bend lies r * h away at 45 degrees. If h were 2
        // and r 7, that is 14, or about 9.9 each way, so the bend would be at (11.9, 11.9). The
        // last point is then 10 further right and 5 higher, at (21.9, 16.9).
        ExpectPoint(b.GetLeadPoint(1), 2 + r * h * kCos45, 2 + r * h * kCos45);
        ExpectPoint(b.GetLeadPoint(2), 12 + r * h * kCos45, 7 + r * h * kCos45);
        EXPECT_TRUE(All<LinearDimension2dFeature>(dialog->shown).empty());
    }
}

TEST_F(AnnotationPageTest, TheSlantAndArrowSizeEditsShowTheirSamplesWithoutABalloon)
{
    BalloonSetting setting;
    // The arrow type and the colour number are checked again on the lead that the arrow size
    // sample shows.
    setting.SetLeadArrowType(static_cast<ArrowType>(2));
    setting.SetColorNo(5);
    OpenBalloon(setting);
    Focus(balloon, Balloon::IdSlant);
    EXPECT_TRUE(All<Balloon2dFeature>(dialog->shown).empty());
    const auto texts = All<Text2dFeature>(dialog->shown);
    ASSERT_FALSE(texts.empty());
    EXPECT_DOUBLE_EQ(texts[0]->GetSlant(), 30); // the slant sample's own slant

    Focus(balloon, Balloon::IdLeadArrowSize);
    EXPECT_TRUE(All<Balloon2dFeature>(dialog->shown).empty());
    const auto leads = All<Lead2dFeature>(dialog->shown);
    ASSERT_EQ(leads.size(), 1u);
    EXPECT_EQ(leads[0]->GetArrowType(), 2);
    EXPECT_EQ(leads[0]->GetColorNo(), 5);
}

TEST_F(AnnotationPageTest, BalloonFontsMixedOrVerticalAndTheValuesGetSettingFilters)
{
    BalloonSetting mixed;
    TextSetting font;
    mixed.GetTextFont(font);
    // This text stands for fonts that differ between the chosen balloons. The combo then has
    // nothing selected, and leaving the page must hand the same marker back and not an empty name.
    font.SetFontName(FeatureSettingBase::UNDEF_TEXT);
    mixed.SetTextFont(font);
    OpenBalloon(mixed, 1);
    auto* fonts = balloon->GetDlgItem<CFontComboBox>(Balloon::IdFont);
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->currentIndex(), -1);
    ASSERT_EQ(balloon->OnKillActive(), TRUE);
    BalloonSetting read;
    balloon->GetSetting(&read);
    read.GetTextFont(font);
    EXPECT_EQ(CStringToUtf8(font.GetFontName()), FeatureSettingBase::UNDEF_TEXT);

    // "@X" selects the family X.
    BalloonSetting vertical;
    vertical.GetTextFont(font);
    font.SetFontName("@IPAMincho");
    vertical.SetTextFont(font);
    OpenBalloon(vertical);
    fonts = balloon->GetDlgItem<CFontComboBox>(Balloon::IdFont);
    // A fixed family list keeps the test independent of the fonts installed on the machine.
    fonts->SetFamilySource([] { return std::vector<FontFamilyEntry> {{"IPAGothic"}, {"IPAMincho"}}; });
    ASSERT_TRUE(fonts->FillFontList());
    // The list has just been filled anew, so the setting is applied again to select its font in
    // it.
    balloon->SetSetting(&vertical);
    EXPECT_EQ(fonts->currentText().toStdString(), "IPAMincho");

    // GetSetting writes the slant and the colour numbers that the text holds, undefined ones too.
    const struct {
        short colorNo;
        double slant;
    } cases[] = {{0, 85}, {256, -85}, {static_cast<short>(0xFFFF), 0}, {0x7FFF, DBL_MAX}};
    for (const auto& c : cases) {
        // The page is used without a dialog here, so the values pass straight from SetSetting to
        // GetSetting.
        CBalloonSettingPage alone;
        BalloonSetting in;
        in.GetTextFont(font);
        font.SetFontName("IPAGothic");
        font.SetColorNo(c.colorNo);
        font.SetSlant(c.slant);
        in.SetTextFont(font);
        alone.SetSetting(&in);
        BalloonSetting out;
        out.GetTextFont(font);
        // The target starts with other numbers, 3 and 10, so a match afterwards proves that
        // GetSetting wrote them.
        font.SetColorNo(3);
        font.SetSlant(10);
        out.SetTextFont(font);
        ASSERT_EQ(alone.GetSetting(&out), 1);
        out.GetTextFont(font);
        EXPECT_EQ(font.GetColorNo(), c.colorNo);
        EXPECT_EQ(font.GetSlant(), c.slant);
        EXPECT_EQ(CStringToUtf8(font.GetFontName()), "IPAGothic");
    }
}

TEST_F(AnnotationPageTest, ChangeModeGivesBackEveryValueTheBalloonsDoNotShare)
{
    // The two settings are made to differ in each value set below, so that combining them leaves
    // those values undefined.
    BalloonSetting a, b;
    TextSetting fa, fb;
    a.GetTextFont(fa);
    b.GetTextFont(fb);
    fa.SetFontName("IPAGothic");
    fb.SetFontName("IPAMincho");
    fa.SetBold(0);
    fb.SetBold(1);
    fa.SetSlant(0);
    fb.SetSlant(10);
    fa.SetColorNo(1);
    fb.SetColorNo(2);
    a.SetTextFont(fa);
    b.SetTextFont(fb);
    a.SetType(BalloonCircle);
    b.SetType(BalloonSquare);
    a.SetSize(5);
    b.SetSize(6);
    a.SetColorNo(1);
    b.SetColorNo(2);
    a.SetWidthNo(0);
    b.SetWidthNo(1);
    a.SetTextColorDifferentBalloon(0);
    b.SetTextColorDifferentBalloon(1);
    a.SetLeadArrowType(static_cast<ArrowType>(1));
    b.SetLeadArrowType(static_cast<ArrowType>(2));
    a.SetLeadArrowSize(1);
    b.SetLeadArrowSize(2);
    a.SetLeadColorDifferentBalloon(0);
    b.SetLeadColorDifferentBalloon(1);
    a.SetLeadColorNo(1);
    b.SetLeadColorNo(2);
    a.SetLeadLineWidthDifferentBalloon(0);
    b.SetLeadLineWidthDifferentBalloon(1);
    a.SetLeadLineWidthNo(0);
    b.SetLeadLineWidthNo(1);
    BalloonSetting mixed = a;
    // Combining keeps what both sides share and marks the rest: -1 for the arrow type, DBL_MAX for
    // a size.
    mixed &= b;
    ASSERT_EQ(mixed.GetLeadArrowType(), -1);
    ASSERT_EQ(mixed.GetSize(), DBL_MAX);

    OpenBalloon(mixed, 1);
    // An undefined number shows as an empty edit and an undefined choice as no selection.
    EXPECT_TRUE(balloon->GetDlgItem<CNumericEdit>(Balloon::IdSize)->text().isEmpty());
    EXPECT_EQ(balloon->GetDlgItem<QComboBox>(Balloon::IdType)->currentIndex(), -1);
    // In change mode an empty field is a valid state, so the page can be left without a message.
    ASSERT_TRUE(balloon->OnKillActive());
    EXPECT_TRUE(dialogs.asked.isEmpty());
    // Starts from the first setting and not from a blank one. A field that GetSetting failed to
    // write would keep that setting's value and break the comparison with the mixed one.
    BalloonSetting read = a;
    balloon->GetSetting(&read);
    EXPECT_TRUE(read == mixed);
    EXPECT_EQ(read.GetLeadLineWidthNo(), mixed.GetLeadLineWidthNo());
    read.GetTextFont(fa);
    EXPECT_EQ(CStringToUtf8(fa.GetFontName()), FeatureSettingBase::UNDEF_TEXT);
}

// The lead page.

TEST_F(AnnotationPageTest, ThePlacementRulesKeepAGivenAngleCentred)
{
    LeadSetting setting;
    setting.SetTextAngleType(TextAngleHorizontal);
    setting.SetTextVerticalOrient(TextVerticalOrientAbove);
    OpenLead(setting);
    // The angle can be entered only when the angle type asks for a given one, and the vertical
    // distance only when the text is not centred.
    EXPECT_FALSE(Enabled(lead, Lead::IdAngle));
    EXPECT_TRUE(Enabled(lead, Lead::IdVerticalDistance));

    // A given angle goes with centred text alone. Choosing it moves the vertical position from
    // above to the centre, which in turn switches the vertical distance off.
    Choose(lead, Lead::IdAngleType, 1); // 任意指定
    auto* vertical = lead->GetDlgItem<QComboBox>(Lead::IdVerticalOrient);
    EXPECT_EQ(vertical->currentIndex(), 1); // 中心
    EXPECT_TRUE(Enabled(lead, Lead::IdAngle));
    EXPECT_TRUE(Enabled(lead, Lead::IdAngleSpin));
    EXPECT_FALSE(Enabled(lead, Lead::IdVerticalDistance));
    EXPECT_FALSE(Enabled(lead, Lead::IdVerticalDistanceSpin));

    // The rule also works the other way: leaving the centre gives up the given angle, and the
    // angle type falls back to the first entry.
    Choose(lead, Lead::IdVerticalOrient, 2); // 下
    EXPECT_EQ(lead->GetDlgItem<QComboBox>(Lead::IdAngleType)->currentIndex(), 0); // 常に水平
    EXPECT_FALSE(Enabled(lead, Lead::IdAngle));
    EXPECT_TRUE(Enabled(lead, Lead::IdVerticalDistance));
    LeadSetting read;
    lead->GetSetting(&read);
    EXPECT_EQ(read.GetTextAngleType(), TextAngleHorizontal);
    EXPECT_EQ(read.GetTextVerticalOrient(), TextVerticalOrientBelow);
    EXPECT_TRUE(LeadSetting::IsValidSetting(&read));
    // Two choices give two notices, although each of them also moved the other combo.
    EXPECT_EQ(dialog->changes, (std::vector<int> {0, 0}));

    // Parallel to the last line leaves the vertical position as it is.
    Choose(lead, Lead::IdAngleType, 2);
    // The position is still below, since the centring rule concerns the given angle and not this
    // type.
    EXPECT_EQ(vertical->currentIndex(), 2);
}

TEST_F(AnnotationPageTest, ChangeModeGivesBackEveryValueTheLeadsDoNotShare)
{
    // As on the balloon page, the two settings differ in each value set below, so the combined one
    // holds the undefined markers.
    LeadSetting a, b;
    TextSetting fa, fb;
    a.GetTextFont(fa);
    b.GetTextFont(fb);
    fa.SetFontName("IPAGothic");
    fb.SetFontName("IPAMincho");
    fa.SetTextHeight(1);
    fb.SetTextHeight(2);
    fa.SetTextWidthRatio(1);
    fb.SetTextWidthRatio(2);
    fa.SetBold(0);
    fb.SetBold(1);
    fa.SetSlant(0);
    fb.SetSlant(10);
    fa.SetSpace(0);
    fb.SetSpace(1);
    fa.SetColorNo(1);
    fb.SetColorNo(2);
    a.SetTextFont(fa);
    b.SetTextFont(fb);
    a.SetType(static_cast<ArrowType>(1));
    b.SetType(static_cast<ArrowType>(2));
    a.SetSize(1);
    b.SetSize(2);
    a.SetColorNo(1);
    b.SetColorNo(2);
    a.SetLineWidthNo(0);
    b.SetLineWidthNo(1);
    a.SetTextColorDifferentLead(0);
    b.SetTextColorDifferentLead(1);
    a.SetTextVerticalOrient(TextVerticalOrientAbove);
    b.SetTextVerticalOrient(TextVerticalOrientBelow);
    a.SetVerticalDistance(0);
    b.SetVerticalDistance(1);
    a.SetDistanceFromLastPoint(0);
    b.SetDistanceFromLastPoint(1);
    a.SetTextAngleType(TextAngleHorizontal);
    b.SetTextAngleType(TextAngleParallelToLastLine);
    a.SetTextPosAngle(0);
    b.SetTextPosAngle(10);
    a.SetWithUnderLine(0);
    b.SetWithUnderLine(1);
    a.SetUnderLineExtension(0);
    b.SetUnderLineExtension(1);
    LeadSetting mixed = a;
    mixed &= b;
    ASSERT_EQ(mixed.GetType(), -1);
    ASSERT_EQ(mixed.GetUnderLineExtension(), DBL_MAX);

    OpenLead(mixed, 1);
    // The width ratio is shown in percent, but an undefined one must show as blank and not as a
    // huge number.
    EXPECT_TRUE(lead->GetDlgItem<CNumericEdit>(Lead::IdWidthRatio)->text().isEmpty());
    EXPECT_EQ(lead->GetDlgItem<QComboBox>(Lead::IdVerticalOrient)->currentIndex(), -1);
    EXPECT_EQ(lead->GetDlgItem<CSettingCheckBox>(Lead::IdUnderLine)->checkState(), Qt::PartiallyChecked);
    ASSERT_TRUE(lead->OnKillActive());
    EXPECT_TRUE(dialogs.asked.isEmpty());
    // Holds the first setting beforehand, so a value that is not written back would show up as a
    // difference.
    LeadSetting read = a;
    lead->GetSetting(&read);
    EXPECT_TRUE(read == mixed);
    read.GetTextFont(fa);
    // The undefined marker has to come back exactly, without having gone through the percent
    // conversion.
    EXPECT_EQ(fa.GetTextWidthRatio(), DBL_MAX);
}

TEST_F(AnnotationPageTest, ArrowTypeZeroDisablesTheSizeAndTheSampleLeadCountsItSevenAndAHalf)
{
    for (const int type : {0, 1, 3}) {
        SCOPED_TRACE(type);
        LeadSetting setting;
        setting.SetType(static_cast<ArrowType>(type));
        // The size of 6 does not reach the sample, which is drawn with 2.5 below.
        setting.SetSize(6);
        OpenLead(setting);
        EXPECT_EQ(Enabled(lead, Lead::IdArrowSize), type != 0);
        Focus(lead, 0);
        const auto leads = All<Lead2dFeature>(dialog->shown);
        ASSERT_EQ(leads.size(), 1u);
        // Type 0 has no arrow to measure, so the sample counts its size as 7.5. With the factor 7
        // the lead is 52.5 long, about 37.1 each way, and ends near (39.1, 39.1).
        double h = 7.5, v = 0;
        if (type != 0)
            Arrow2dFeature::GetArrowHorizonVerticalSize(static_cast<ArrowType>(type), 2.5, h, v);
        const double reach = (type == 1 ? 2.5 : 7.0) * h;
        ASSERT_EQ(leads[0]->GetPointSize(), 2);
        ExpectPoint(leads[0]->GetPoint(0), 2.05, 2.05);
        ExpectPoint(leads[0]->GetPoint(1), 2 + kCos45 * reach, 2 + kCos45 * reach);
        EXPECT_DOUBLE_EQ(leads[0]->GetArrowSize(), 2.5);
        EXPECT_EQ(std::string(leads[0]->GetText()), "ABC");
    }
    // Choosing 0 disables the size at once.
    auto* arrows = lead->GetDlgItem<CArrowTypeComboBox>(Lead::IdArrowType);
    arrows->setCurrentIndex(0);
    // Setting the index stands for the pick in the list, and this signal for its completion, on
    // which the page acts.
    emit arrows->selEndOk();
    EXPECT_FALSE(Enabled(lead, Lead::IdArrowSize));
}

TEST_F(AnnotationPageTest, TheWidthRatioIsShownInPercent)
{
    // A ratio of 0.5 shows as 50 and must come back as 0.5; DBL_MAX, the undefined value, shows as
    // an empty text and comes back unchanged.
    const struct {
        double ratio;
        const char* shown;
        int changeMode;
    } cases[] = {{1.0, "100", 0}, {0.5, "50", 0}, {DBL_MAX, "", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        LeadSetting setting;
        TextSetting font;
        setting.GetTextFont(font);
        font.SetTextWidthRatio(c.ratio);
        setting.SetTextFont(font);
        OpenLead(setting, c.changeMode);
        EXPECT_EQ(lead->GetDlgItem<CNumericEdit>(Lead::IdWidthRatio)->text().toStdString(), c.shown);
        ASSERT_TRUE(lead->OnKillActive());
        LeadSetting read;
        lead->GetSetting(&read);
        read.GetTextFont(font);
        EXPECT_DOUBLE_EQ(font.GetTextWidthRatio(), c.ratio);
    }
    // The page still open is that of the last case, with an empty ratio; typing 250 percent must
    // give the ratio 2.5.
    lead->GetDlgItem<CNumericEdit>(Lead::IdWidthRatio)->setText("250");
    ASSERT_TRUE(lead->OnKillActive());
    LeadSetting read;
    lead->GetSetting(&read);
    TextSetting font;
    read.GetTextFont(font);
    EXPECT_DOUBLE_EQ(font.GetTextWidthRatio(), 2.5);
}

TEST_F(AnnotationPageTest, UpDownControlsStepByOneAndOnlySomeGoBelowZero)
{
    LeadSetting setting;
    // The distance starts at 0.5 so that one step down shows the limit: it stops at 0 instead of
    // reaching -0.5.
    setting.SetDistanceFromLastPoint(0.5);
    setting.SetVerticalDistance(0);
    OpenLead(setting);
    BalloonSetting round;
    round.SetSize(0.5);
    // Slant and vertical distance may go from 0 to -1, while the distance and the balloon size
    // stop at 0. The step up from 0.5 to 1.5 shows that a step adds 1 and does not round.
    const struct {
        bool balloonPage;
        int spin, edit;
        bool up;
        const char* before;
        const char* after;
    } cases[] = {
        {false, Lead::IdWidthRatioSpin, Lead::IdWidthRatio, true, "100", "101"},
        {false, Lead::IdSlantSpin, Lead::IdSlant, false, "0", "-1"},
        {false, Lead::IdVerticalDistanceSpin, Lead::IdVerticalDistance, false, "0", "-1"},
        {false, Lead::IdDistanceSpin, Lead::IdDistance, false, "0.5", "0"},
        {true, Balloon::IdSlantSpin, Balloon::IdSlant, false, "0", "-1"},
        {true, Balloon::IdSizeSpin, Balloon::IdSize, false, "0.5", "0"},
        {true, Balloon::IdLeadArrowSizeSpin, Balloon::IdLeadArrowSize, true, "0.5", "1.5"},
    };
    bool balloonOpen = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        // Opening the balloon page replaces the dialog and with it the lead page, so it waits for
        // the first balloon case, and the lead cases must stay in front in the table.
        if (c.balloonPage && !balloonOpen) {
            // Arrow type 0 would disable the arrow size, which the last case steps.
            round.SetLeadArrowType(static_cast<ArrowType>(1));
            round.SetLeadArrowSize(0.5);
            OpenBalloon(round);
            balloonOpen = true;
        }
        Page* page = c.balloonPage ? static_cast<Page*>(balloon) : static_cast<Page*>(lead);
        auto* edit = page->GetDlgItem<CNumericEdit>(c.edit);
        auto* spin = page->GetDlgItem<CSpinButtonCtrl>(c.spin);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(spin, nullptr);
        edit->setText(c.before);
        spin->Click(c.up);
        EXPECT_EQ(edit->text().toStdString(), c.after);
    }
}

TEST_F(AnnotationPageTest, TypingChecksANonZeroValueAtOnce)
{
    OpenLead(LeadSetting());
    // The texts lie on or beyond a limit of their field. The values 360 and 1e15 are the limits
    // themselves and are already refused, as the messages say.
    const struct {
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {Lead::IdWidthRatio, "20000", "1 から 10000 までの数字を入力してください。"},
        {Lead::IdAngle, "360", "0 以上 360 未満の数字を入力してください。"},
        {Lead::IdVerticalDistance, "-2e15", "-1e+15 より大きく 1e+15 未満の数字を入力してください。"},
        {Lead::IdTextHeight, "1e15", "0 より大きく 1e+15 未満の数字を入力してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared for each case, so the single message and the missing notice belong to this text
        // alone.
        dialogs.asked.clear();
        dialog->changes.clear();
        Type(lead, c.id, c.text);
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(dialogs.asked[0].toStdString(), c.message);
        EXPECT_TRUE(dialog->changes.empty()); // a refused value sends no notice
        // Puts a value back that the four fields accept, so no refused text is left behind when
        // the next case types into another field.
        lead->GetDlgItem<CNumericEdit>(c.id)->setText("1");
    }
    // A text reading as 0 only reports the change.
    dialogs.asked.clear();
    dialog->changes.clear();
    // A height of 0 is outside the range, yet typing it raises no message: it is also what "0.5"
    // reads as after its first key. The change is noted, but the preview is not redrawn, so the
    // count must stay the same.
    const int previews = dialog->previews;
    Type(lead, Lead::IdTextHeight, "0");
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(dialog->changes, std::vector<int> {1});
    EXPECT_EQ(dialog->previews, previews);
}

TEST_F(AnnotationPageTest, LeadChangeModeShowsMixedBoldAndFonts)
{
    LeadSetting setting;
    TextSetting font;
    setting.GetTextFont(font);
    // The value 2 means that the chosen leads differ in boldness, which shows as the partial
    // state.
    font.SetBold(2);
    font.SetFontName("@IPAMincho");
    setting.SetTextFont(font);
    setting.SetWithUnderLine(2);
    OpenLead(setting, 1);
    auto* bold = lead->GetDlgItem<CSettingCheckBox>(Lead::IdBold);
    EXPECT_EQ(bold->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(Enabled(lead, Lead::IdUnderLineExtension)); // undefined counts as not unchecked
    bold->click();
    // The first click gives up the partial state for good; the two clicks after it switch between
    // checked and unchecked.
    EXPECT_FALSE(bold->isTristate());
    bold->click();
    bold->click();
    EXPECT_NE(bold->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dialog->changes, (std::vector<int> {0, 0, 0}));

    auto* fonts = lead->GetDlgItem<CFontComboBox>(Lead::IdFont);
    fonts->SetFamilySource([] { return std::vector<FontFamilyEntry> {{"IPAGothic"}, {"IPAMincho"}}; });
    ASSERT_TRUE(fonts->FillFontList());
    // Applied again because the family list was filled after the page had been opened.
    lead->SetSetting(&setting);
    EXPECT_EQ(fonts->currentText().toStdString(), "IPAMincho");
    // The combo shows the family without the "@" of a vertical font, but the page still returns
    // the name with it, so the vertical form is not lost.
    EXPECT_EQ(CStringToUtf8(lead->GetFontName()), "@IPAMincho");
}

TEST_F(AnnotationPageTest, TheDistanceDiagramsExplainTheFocusedField)
{
    LeadSetting setting;
    setting.SetColorNo(6);
    OpenLead(setting);
    struct Case {
        // One row per focused field: where the sample text stands, then the middle, length and
        // angle of the measure that explains the field.
        int focus;
        gp_Pnt2d text;
        gp_Pnt2d mid;
        double length, angle, outside;
        double lineEnd; // added to the text width
        double midFromWidth; // added to the text width for the measure's x, when not 0
    };
    const Case cases[] = {
        {Lead::IdDistance, gp_Pnt2d(5, 0), gp_Pnt2d(2.5, 5), 5, 0, 0, 5, 0},
        {Lead::IdVerticalDistance, gp_Pnt2d(1, 1), gp_Pnt2d(15, 1), 2, 270, 3.5, -1, 0},
        {Lead::IdUnderLineExtension, gp_Pnt2d(1, 0), gp_Pnt2d(0, -2.3), 7, 180, 0, 8, 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        Focus(lead, c.focus);
        const auto texts = All<Text2dFeature>(dialog->shown);
        ASSERT_FALSE(texts.empty());
        EXPECT_DOUBLE_EQ(texts[0]->GetTextHeight(), 7);
        EXPECT_EQ(texts[0]->GetAlignment(), LocateBottomLeft);
        ExpectPoint(texts[0]->GetPoint(), c.text.X(), c.text.Y());
        const auto lines = All<Line2dFeature>(dialog->shown);
        ASSERT_EQ(lines.size(), 2u);
        // The width of the sample text is not known beforehand, so it is worked out from the far
        // end of the underline. The later checks build on it.
        const double w = lines[0]->GetStartPoint().X() - c.lineEnd;
        EXPECT_GT(w, 0);
        ExpectPoint(lines[0]->GetStartPoint(), w + c.lineEnd, 0);
        ExpectPoint(lines[0]->GetEndPoint(), 0, 0);
        ExpectPoint(lines[1]->GetStartPoint(), 0, 0);
        // The lead's last stretch comes up from the lower left and ends at the origin, where the
        // underline also ends.
        ExpectPoint(lines[1]->GetEndPoint(), -4, -5);
        EXPECT_EQ(lines[1]->GetColorNo(), 6);
        const auto measures = All<LinearDimension2dFeature>(dialog->shown);
        ASSERT_EQ(measures.size(), 1u);
        // For the extension the measure lies beyond the text. The text starts at 1 and ends at w +
        // 1, and an extension of 7 ends at w + 8, so the middle is w + 4.5. For the other two
        // fields the middle is fixed.
        const double midX = c.midFromWidth != 0 ? w + c.midFromWidth : c.mid.X();
        ExpectMeasure(*measures[0], midX, c.mid.Y(), c.length, c.angle);
        EXPECT_DOUBLE_EQ(measures[0]->GetOutsideLength1(), c.outside);
        EXPECT_TRUE(All<Lead2dFeature>(dialog->shown).empty());
    }

    // The text fields show their text sample, the angle its angular measure.
    Focus(lead, Lead::IdAngle);
    EXPECT_EQ(All<AngularDimension2dFeature>(dialog->shown).size(), 1u);
    const auto axis = All<Line2dFeature>(dialog->shown);
    ASSERT_GE(axis.size(), 2u);
    // About 7.07, the radius from which the ends of the last two lines are derived: the first
    // starts at x = -8.07, the second runs from -13.07 to (-24.07, -15).
    const double r = 5 * std::numbers::sqrt2;
    // Counted from the end of the list, so lines that the sample draws before these two do not
    // matter.
    ExpectPoint(axis[axis.size() - 2]->GetStartPoint(), -(r + 1), 0);
    ExpectPoint(axis.back()->GetStartPoint(), -(r + 6), 0);
    ExpectPoint(axis.back()->GetEndPoint(), -(r + 17), -15);
    Focus(lead, Lead::IdSlant);
    const auto texts = All<Text2dFeature>(dialog->shown);
    ASSERT_FALSE(texts.empty());
    // The slant sample has a slant of its own, 30, on this page as on the balloon page.
    EXPECT_DOUBLE_EQ(texts[0]->GetSlant(), 30);
}

} // namespace
