// The automatic page of the dimension settings: its four values, the hidden horizontal-position
// box of change mode, the preview samples by the focused control and the animation timer.
#include "CDimensionAutoSettingPage.h"
#include "DimensionSettingTestUtil.h"

#include "CSettingCheckBox.h"
#include "CannedDialogService.h"
#include "Draw2dDocument.h"
#include "../KV2Core/FixedTextMeasurer.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "TreeTestUtil.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Page = CDimensionAutoSettingPage;
using dimtest::DimensionPages;
using dimtest::RecordingDialog;

/// The automatic page whose focused control is the test's.
class FocusedAutoPage : public CDimensionAutoSettingPage {
public:
    // The id that the page takes for the focused control. Tests set it directly, so they need
    // neither an active window nor real focus changes.
    int focus = 0;

protected:
    int GetFocusControlId() const override { return focus; }
};

// Packs the four values of the page. The flags are 0 or 1, with 2 for a mixed value; a mode of -1
// stands for no common choice and leaves the radio buttons unchecked.
DimensionSetting Sample(int arrow, int outside, int horizon, int mode)
{
    DimensionSetting setting;
    setting.SetAutoArrowPosition(arrow);
    setting.SetAutoOutsideLength(outside);
    setting.SetAutoHorizonPos(horizon);
    setting.SetOverTextArrowSizeMode(static_cast<OverTextArrowSizeMode>(mode));
    return setting;
}

// Picks the features of one class and keeps their order in the list, which the checks on dots[0]
// and lines[1] rely on. The pointers are borrowed, not owned.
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

// Hidden by the page itself (not only because its window is not shown yet).
bool HiddenByPage(const QWidget* control)
{
    // A Qt widget that was never shown also counts as hidden. The attribute is set once show or
    // hide has been called on the widget itself, so both conditions together single out a
    // deliberate hide.
    return control->testAttribute(Qt::WA_WState_ExplicitShowHide) && control->isHidden();
}

void ExpectPoint(const gp_Pnt2d& point, double x, double y)
{
    EXPECT_NEAR(point.X(), x, 1e-9);
    EXPECT_NEAR(point.Y(), y, 1e-9);
}

class DimensionAutoSettingPageTest : public ::testing::Test {
protected:
    // The dialog is destroyed first and the pending events run afterwards, while the document, the
    // pages and the dialog service still exist. The members go only after this body.
    ~DimensionAutoSettingPageTest() override
    {
        dialog.reset();
        treetest::Pump();
    }
    // Setting the values comes before OnInitDialog. The page pointer is filled by the maker below
    // while the dialog builds its pages. A second call replaces the dialog, so controls taken from
    // the earlier page must be fetched again.
    FocusedAutoPage* Open(const DimensionSetting& setting, int changeMode = 0)
    {
        dialog = std::make_unique<RecordingDialog>(&doc, -1, Page::PageDimensionAuto, changeMode);
        EXPECT_TRUE(dialog->SetDimensionSetting(setting));
        EXPECT_TRUE(dialog->OnInitDialog());
        EXPECT_NE(page, nullptr);
        // The checks are EXPECT because ASSERT cannot be used in a function that returns a value;
        // the condition therefore guards against a null page.
        EXPECT_NE(page ? page->GetSafeWindow() : nullptr, nullptr);
        return page;
    }
    // The preview with the focus on the id, as a focus change draws it.
    const Feature2dList& Focus(int id)
    {
        page->focus = id;
        page->UpdatePreview(0);
        return dialog->shown;
    }
    // Returns null unless the preview holds exactly one dimension, so a check for null also rules
    // out two.
    const LinearDimension2dFeature* Dimension() const
    {
        const auto found = All<LinearDimension2dFeature>(dialog->shown);
        return found.size() == 1 ? found[0] : nullptr;
    }

    FixedTextMeasurer measurer;
    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    Draw2dDocument doc;
    DimensionPages pages;
    FocusedAutoPage* page = nullptr;
    // Makes the dialog use the test's page and remembers it. It writes to the page member and is
    // declared before the dialog, so it outlives the dialog.
    ScopedFeatureSettingPageMaker autoPage {Page::PageDimensionAuto, [this]() -> CFeatureSettingPropertyPage* {
        page = new FocusedAutoPage;
        return page;
    }};
    std::unique_ptr<RecordingDialog> dialog;
};

TEST_F(DimensionAutoSettingPageTest, TheFactoryMakesItForKindTenOnTemplate510)
{
    // An empty maker stands in for the fixture's, so that the page comes from the factory itself
    // and not from the test's class.
    ScopedFeatureSettingPageMaker listed(Page::PageDimensionAuto, {});
    std::unique_ptr<CFeatureSettingPropertyPage> made(FeatureSettingPageFactory::CreatePage(10));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDimensionAutoSettingPage)));
    EXPECT_EQ(made->GetPageKind(), 10);
    EXPECT_EQ(made->GetTemplateId(), 510u);
}

TEST_F(DimensionAutoSettingPageTest, TheFourValuesComeBackAsLoaded)
{
    const struct {
        int arrow, outside, horizon, mode;
    } cases[] = {{1, 0, 1, 2}, {0, 1, 0, 0}, {2, 2, 2, -1}};
    for (const auto& c : cases) {
        CDimensionAutoSettingPage alone;
        const DimensionSetting in = Sample(c.arrow, c.outside, c.horizon, c.mode);
        alone.SetSetting(&in);
        // The target starts with values that differ from every case, so each of the four must be
        // written by GetSetting. The page has no window here: the values travel through the page
        // alone.
        DimensionSetting out = Sample(7, 7, 7, 1);
        ASSERT_EQ(alone.GetSetting(&out), 1);
        EXPECT_EQ(out.GetAutoArrowPosition(), c.arrow);
        EXPECT_EQ(out.GetAutoOutsideLength(), c.outside);
        EXPECT_EQ(out.GetAutoHorizonPos(), c.horizon);
        EXPECT_EQ(out.GetOverTextArrowSizeMode(), c.mode);
    }

    Open(Sample(1, 0, 1, 2));
    EXPECT_TRUE(page->GetDlgItem<QCheckBox>(Page::IdAutoArrowPosition)->isChecked());
    EXPECT_FALSE(page->GetDlgItem<QCheckBox>(Page::IdAutoOutsideLength)->isChecked());
    // Mode 2 belongs to the outside button; the click on IdArrowNone below gives mode 1.
    EXPECT_TRUE(page->GetDlgItem<QRadioButton>(Page::IdArrowOutside)->isChecked());
    EXPECT_FALSE(HiddenByPage(page->GetDlgItem(Page::IdAutoHorizonPos)));

    // A click is read at once and reported as a choice.
    page->GetDlgItem<QRadioButton>(Page::IdArrowNone)->click();
    page->GetDlgItem<QCheckBox>(Page::IdAutoOutsideLength)->click();
    DimensionSetting read;
    page->GetSetting(&read);
    EXPECT_EQ(read.GetOverTextArrowSizeMode(), 1);
    EXPECT_EQ(read.GetAutoOutsideLength(), 1);
    // Each click reported one 0. Loading the values reported nothing, or the list would be longer.
    EXPECT_EQ(dialog->changes, (std::vector<int> {0, 0}));
}

TEST_F(DimensionAutoSettingPageTest, ChangeModeHidesTheHorizontalBoxAndShowsMixedFlags)
{
    // The last argument opens the dialog in change mode. The value 2 then appears as a partly
    // checked box.
    Open(Sample(2, 1, 2, -1), 1);
    auto* arrow = page->GetDlgItem<CSettingCheckBox>(Page::IdAutoArrowPosition);
    EXPECT_EQ(arrow->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(HiddenByPage(page->GetDlgItem(Page::IdAutoHorizonPos)));
    for (const int id : {Page::IdArrowUnchanged, Page::IdArrowNone, Page::IdArrowOutside})
        EXPECT_FALSE(page->GetDlgItem<QRadioButton>(id)->isChecked()) << id;

    // Shown by hand, so that the next check proves SetSetting hides the box again each time it
    // loads.
    page->GetDlgItem(Page::IdAutoHorizonPos)->show();
    const DimensionSetting again = Sample(0, 0, 0, 0);
    page->SetSetting(&again);
    EXPECT_TRUE(HiddenByPage(page->GetDlgItem(Page::IdAutoHorizonPos)));

    // The undefined horizontal flag comes back undefined.
    DimensionSetting read;
    const DimensionSetting mixed = Sample(2, 1, 2, -1);
    page->SetSetting(&mixed);
    page->GetSetting(&read);
    EXPECT_EQ(read.GetAutoHorizonPos(), 2);
    // The click leads from the mixed state to unchecked, read back as 0. The box also gives up its
    // third state, so the user cannot return to mixed by clicking.
    arrow->click();
    page->GetSetting(&read);
    EXPECT_EQ(read.GetAutoArrowPosition(), 0);
    EXPECT_FALSE(arrow->isTristate());

    // Values the features do not share show as the defaults in the sample.
    DimensionSetting undefined;
    undefined.SetAllUndefValue();
    Open(undefined, 1);
    Focus(Page::IdAutoArrowPosition);
    ASSERT_NE(Dimension(), nullptr);
    // With every value undefined the sample still gets the position 4, the same as the arrow box
    // gives for defined values in the next test.
    EXPECT_EQ(Dimension()->GetHorizonPos(), 4);
}

TEST_F(DimensionAutoSettingPageTest, TheSampleDimensionFollowsTheFocusedButton)
{
    Open(Sample(0, 0, 0, 0));
    // The expected arrow size, outside length, text height and offset for a focused control, with
    // the horizontal position of the value. Of the text point only X is compared, and only for
    // position 7.
    struct Case {
        int focus;
        double arrow, outside, height, offset;
        int horizon;
        gp_Pnt2d text;
    };
    // Two sets of sizes appear: the radio buttons show the larger arrow and text with the small
    // offset 2, the other rows the smaller ones with offset 7.
    const Case cases[] = {
        {0, 1.5, 8, 3.5, 7, 0, gp_Pnt2d(10, 12)},
        {Page::IdArrowOutside, 2.5, 12, 5, 2, 0, gp_Pnt2d(10, 12)},
        {Page::IdArrowUnchanged, 2.5, 12, 5, 2, 0, gp_Pnt2d(10, 12)},
        {Page::IdAutoArrowPosition, 1.5, 8, 3.5, 7, 4, gp_Pnt2d(10, 12)},
        {Page::IdAutoOutsideLength, 1.5, 8, 3.5, 7, 7, gp_Pnt2d(30, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        Focus(c.focus);
        const auto* dimension = Dimension();
        ASSERT_NE(dimension, nullptr);
        EXPECT_DOUBLE_EQ(dimension->GetArrowSize1(), c.arrow);
        EXPECT_EQ(dimension->GetArrowType1(), 9);
        EXPECT_DOUBLE_EQ(dimension->GetValueTextHeight(), c.height);
        EXPECT_EQ(dimension->GetHorizonPos(), c.horizon);
        EXPECT_EQ(std::string(dimension->GetValueText()), "20.0");
        // A value at a given position stands over its point (its height decides the rest).
        if (c.horizon == 7)
            EXPECT_NEAR(dimension->GetValueTextPoint().X(), c.text.X(), 1e-9);
        // The two white dots hold the extent.
        const auto dots = All<PointMarker2dFeature>(dialog->shown);
        ASSERT_EQ(dots.size(), 2u);
        // For the smaller sizes the dots lie at x = -8 - 1 = -9 and x = 8 + 7 + 20 = 35, the
        // second at y = 3.5 + 12 = 15.5. For the larger ones they are at -13 and 34, with y = 17.
        ExpectPoint(dots[0]->GetPoint(), -c.outside - 1, 0);
        ExpectPoint(dots[1]->GetPoint(), c.outside + c.offset + 20, c.height + 12);
        EXPECT_EQ(dots[0]->GetColorNo(), 8);
        // The square belongs to the cursor mark, which is not drawn for any control in this table.
        EXPECT_TRUE(All<Polyline2dFeature>(dialog->shown).empty());
        // Only the three automatic boxes animate.
        EXPECT_EQ(page->IsAnimating(), c.focus == Page::IdAutoArrowPosition || c.focus == Page::IdAutoOutsideLength);
    }
}

TEST_F(DimensionAutoSettingPageTest, TicksAlternateTheTwoPicturesThenStopAfterSixtyOne)
{
    Open(Sample(1, 0, 0, 0));
    Focus(Page::IdAutoArrowPosition);
    ASSERT_TRUE(page->IsAnimating());
    EXPECT_EQ(page->GetAnimationStep(), 0);
    for (int tick = 0; tick <= Page::kLastAnimatedStep; ++tick) {
        const int previews = dialog->previews;
        page->OnTimer(Page::kTimerId);
        ASSERT_EQ(dialog->previews, previews + 1) << tick;
        ASSERT_NE(Dimension(), nullptr);
        // A tick draws the picture of the current step and then counts it. Tick 0 therefore
        // repeats the position 4 already on show, tick 1 changes it to 0 and tick 2 brings back 4.
        EXPECT_EQ(Dimension()->GetHorizonPos(), tick % 2 == 1 ? 0 : 4) << tick;
        EXPECT_EQ(page->GetAnimationStep(), tick + 1);
        EXPECT_TRUE(page->IsAnimating());
    }
    const int previews = dialog->previews;
    // One tick past the last step ends the run: the timer stops, the step returns to 0 and no
    // further preview is drawn.
    page->OnTimer(Page::kTimerId);
    EXPECT_FALSE(page->IsAnimating());
    EXPECT_EQ(page->GetAnimationStep(), 0);
    EXPECT_EQ(dialog->previews, previews);

    // A tick of another timer does nothing.
    Focus(Page::IdAutoArrowPosition);
    // The animation is running at step 0 here, so only the foreign timer id can be the reason that
    // the step does not move.
    page->OnTimer(Page::kTimerId + 1);
    EXPECT_EQ(page->GetAnimationStep(), 0);
}

TEST_F(DimensionAutoSettingPageTest, ARadioClickOrLeavingThePageStopsTheAnimation)
{
    Open(Sample(1, 1, 1, 0));
    Focus(Page::IdAutoOutsideLength);
    page->OnTimer(Page::kTimerId);
    page->OnTimer(Page::kTimerId);
    ASSERT_EQ(page->GetAnimationStep(), 2);
    // The focus is set by hand before the click, because click() does not change the id that the
    // test's page reports.
    page->focus = Page::IdArrowOutside;
    page->GetDlgItem<QRadioButton>(Page::IdArrowOutside)->click();
    EXPECT_FALSE(page->IsAnimating());
    EXPECT_EQ(page->GetAnimationStep(), 0);

    Focus(Page::IdAutoArrowPosition);
    page->OnTimer(Page::kTimerId);
    ASSERT_TRUE(page->IsAnimating());
    // Leaving the page must stop the timer and reset the step, just as the click on the radio
    // button did.
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_FALSE(page->IsAnimating());
    EXPECT_EQ(page->GetAnimationStep(), 0);

    // On odd ticks the outside-length sample inverts the automatic extension.
    Focus(Page::IdAutoOutsideLength);
    EXPECT_EQ(Dimension()->GetAutoOutsideLength(), 1);
    // The first tick draws step 0 and keeps the value 1; the second draws step 1, where the value
    // is inverted to 0.
    page->OnTimer(Page::kTimerId);
    page->OnTimer(Page::kTimerId);
    EXPECT_EQ(Dimension()->GetAutoOutsideLength(), 0);
}

TEST_F(DimensionAutoSettingPageTest, TheHorizontalBoxAddsTheCursorMark)
{
    Open(Sample(0, 0, 1, 0));
    // Checks the mark around a centre: a closed square with sides of 3, whose fifth point repeats
    // the first, and two crossing lines that reach 3.75 to each side. Point indexes start at 1.
    const auto expectCursor = [this](double x, double y) {
        const auto squares = All<Polyline2dFeature>(dialog->shown);
        ASSERT_EQ(squares.size(), 1u);
        EXPECT_EQ(squares[0]->GetColorNo(), 11);
        ASSERT_EQ(squares[0]->GetPointArray().Length(), 5);
        ExpectPoint(squares[0]->GetPoint(1), x - 1.5, y - 1.5);
        ExpectPoint(squares[0]->GetPoint(3), x + 1.5, y + 1.5);
        ExpectPoint(squares[0]->GetPoint(5), x - 1.5, y - 1.5);
        const auto lines = All<Line2dFeature>(dialog->shown);
        ASSERT_EQ(lines.size(), 2u);
        ExpectPoint(lines[0]->GetStartPoint(), x, y - 3.75);
        ExpectPoint(lines[0]->GetEndPoint(), x, y + 3.75);
        ExpectPoint(lines[1]->GetStartPoint(), x - 3.75, y);
        ExpectPoint(lines[1]->GetEndPoint(), x + 3.75, y);
        EXPECT_EQ(lines[1]->GetColorNo(), 11);
    };
    Focus(Page::IdAutoHorizonPos);
    EXPECT_TRUE(page->IsAnimating());
    expectCursor(28, 11);
    page->OnTimer(Page::kTimerId);
    // The first tick draws step 0 again, so the mark stays at x = 28. The second draws step 1 and
    // moves it to 12, at the same height.
    expectCursor(28, 11);
    page->OnTimer(Page::kTimerId);
    expectCursor(12, 11);
    EXPECT_NE(Dimension(), nullptr);
}

TEST_F(DimensionAutoSettingPageTest, ATickForAPageWithoutAWindowDoesNothing)
{
    FocusedAutoPage alone;
    alone.focus = Page::IdAutoArrowPosition;
    // The focus names an animated box, so only the lack of a window keeps the tick and the direct
    // preview call from starting the animation or moving the step.
    alone.OnTimer(Page::kTimerId);
    alone.UpdatePreview(1);
    EXPECT_EQ(alone.GetAnimationStep(), 0);
    EXPECT_FALSE(alone.IsAnimating());
}

} // namespace
