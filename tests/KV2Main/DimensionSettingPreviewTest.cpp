// The previews of the dimension pages: the sample dimension, the help samples and the other
// samples by the focused control, and the text-part preview of the added-text and tolerance
// pages.
#include "DimensionSettingTestUtil.h"

#include "Arrow2dFeature.h"
#include "CannedDialogService.h"
#include "Circle2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionText.h"
#include "Draw2dDocument.h"
#include "../KV2Core/FixedTextMeasurer.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"
#include "TreeTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Page = CFeatureSettingPropertyPage;
using dimtest::DimensionPages;
using dimtest::RecordingDialog;

// Moves the focus over the controls of the dimension pages and examines the features that the
// preview then shows. Open builds the dialog with a setting, Focus names a control and asks the
// page for its preview, and At picks a feature out of the dialog's shown list. Expected geometry
// is computed from the measured text width or built with the page's own sample functions. When no
// preview can be made, the list keeps its last picture, so such tests compare the preview counter
// instead. The derived fixture does the same for the added-text and tolerance pages through a
// separate update function.
constexpr double kTol = 1e-9;

// Only the arrows and the precision are set; everything else keeps the default of a new setting,
// which the expected sizes below build on.
DimensionSetting Setting(ArrowType start, ArrowType end, short precision)
{
    DimensionSetting setting;
    setting.SetArrowType1(start);
    setting.SetArrowType2(end);
    setting.SetPrecision(precision);
    return setting;
}

// Measured from the shown dimension itself, so expected lengths follow the text and font that the
// preview really used.
double TextWidth(const Dimension2dFeatureBase& dimension)
{
    return DimensionText(-1.0, gp_Pnt2d(0, 0), &dimension).totalWidth;
}

// Failures are reported at these lines and not at the caller, so looping tests name their case
// with a trace.
void ExpectPoint(const gp_Pnt2d& point, double x, double y)
{
    EXPECT_NEAR(point.X(), x, 1e-6);
    EXPECT_NEAR(point.Y(), y, 1e-6);
}

class DimensionSettingPreviewTest : public ::testing::Test {
protected:
    // The pump comes after the dialog is gone but before the document and the page records are
    // destroyed.
    ~DimensionSettingPreviewTest() override
    {
        dialog.reset();
        treetest::Pump();
    }
    // The dialog on the kind with the setting loaded; the dimension page exists always.
    void Open(const DimensionSetting& setting, int kind = Page::PageDimension, int changeMode = 0)
    {
        // A failed ASSERT in here returns from Open alone and the calling test goes on, so tests
        // still check what they read from the preview.
        dialog = std::make_unique<RecordingDialog>(&doc, -1, kind, changeMode);
        ASSERT_TRUE(dialog->SetDimensionSetting(setting));
        ASSERT_TRUE(dialog->OnInitDialog());
        ASSERT_NE(pages.dimension, nullptr);
    }
    // The dimension page's preview with the focus on the id.
    const Feature2dList& Focus(int id)
    {
        // Setting the focus is only an assignment and draws nothing by itself. The list returned
        // belongs to the dialog: the next preview changes it, and another Open ends its life.
        pages.dimension->focus = id;
        pages.dimension->UpdatePreview();
        return dialog->shown;
    }
    template <class T>
    const T* At(int index) const
    {
        // An index past the end and a feature of another class both give null, so one null check
        // in the test covers both. The index must not be negative.
        const Feature2dBase* feature = index < dialog->shown.GetFeatureSize() ? dialog->shown.GetFeature(index) : nullptr;
        return dynamic_cast<const T*>(feature);
    }

    FixedTextMeasurer measurer;
    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    Draw2dDocument doc;
    DimensionPages pages;
    std::unique_ptr<RecordingDialog> dialog;
};

TEST_F(DimensionSettingPreviewTest, TheSampleDimensionFitsItsTextAndArrows)
{
    struct Case {
        ArrowType start, end;
    };
    for (const Case c : {Case {ArrowNone, ArrowNone}, Case {static_cast<ArrowType>(1), static_cast<ArrowType>(6)}}) {
        SCOPED_TRACE(c.start);
        Open(Setting(c.start, c.end, 2));
        Focus(0);
        ASSERT_EQ(dialog->shown.GetFeatureSize(), 1);
        const auto* dimension = At<LinearDimension2dFeature>(0);
        ASSERT_NE(dimension, nullptr);
        double hs = 0, vs = 0, he = 0, ve = 0;
        Arrow2dFeature::GetArrowHorizonVerticalSize(c.start, 2.5, hs, vs);
        Arrow2dFeature::GetArrowHorizonVerticalSize(c.end, 2.5, he, ve);
        // The drop below the origin grows with the taller arrow. Without arrows the height is 0,
        // which gives 5 * 2.3 = 11.5, the figure verified at the end of the loop.
        const double d = (std::max(vs, ve) + 5) * 2.3;
        const double w = TextWidth(*dimension);
        // Text and both arrows side by side plus a tenth: a text 20 wide without arrows gives a
        // dimension 22 long.
        const double l = 1.1 * (w + hs + he);
        ExpectPoint(dimension->GetStartPoint(), 0, -d);
        ExpectPoint(dimension->GetEndPoint(), l, -d);
        EXPECT_EQ(std::string(dimension->GetValueText()), "1234.57");
        // The value is set by hand, so it does not follow the length of the sample, which itself
        // depends on the width of this text.
        EXPECT_EQ(dimension->GetValueTextManualMode(), 1);
        EXPECT_DOUBLE_EQ(dimension->GetArrowSize1(), 2.5);
        if (c.start == ArrowNone) {
            EXPECT_NEAR(d, 11.5, kTol);
        }
    }
}

TEST_F(DimensionSettingPreviewTest, UndefinedValuesShowTheDefaults)
{
    DimensionSetting mixed;
    // Change mode with nothing defined: the sample still needs definite values and takes them from
    // a newly made setting.
    mixed.SetAllUndefValue();
    Open(mixed, Page::PageDimension, 1);
    Focus(0);
    const auto* dimension = At<LinearDimension2dFeature>(0);
    ASSERT_NE(dimension, nullptr);
    const DimensionSetting defaults;
    EXPECT_EQ(dimension->GetArrowType1(), defaults.GetArrowType1());
    EXPECT_EQ(dimension->GetArrowType2(), defaults.GetArrowType2());
    EXPECT_EQ(dimension->GetProjectionLineMode(), defaults.GetProjectionLineMode());
}

TEST_F(DimensionSettingPreviewTest, TheRPhiFocusGivesADiameterAfterItsCircle)
{
    Open(Setting(ArrowNone, ArrowNone, 2));
    Focus(2608);
    // The circle has to come before its diameter, as the two are fetched by position.
    ASSERT_EQ(dialog->shown.GetFeatureSize(), 2);
    const auto* circle = At<Circle2dFeature>(0);
    const auto* diameter = At<DiameterDimension2dFeature>(1);
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(diameter, nullptr);
    // No arrows are set, so only the text counts. A text 20 wide gives 22, with ends at -11 and 11
    // and a circle of radius 11, so the dimension spans the circle exactly.
    const double l = 1.1 * TextWidth(*diameter);
    ExpectPoint(diameter->GetStartPoint(), -l / 2, 0);
    ExpectPoint(diameter->GetEndPoint(), l / 2, 0);
    EXPECT_NEAR(circle->GetRadius(), l / 2, 1e-6);
    EXPECT_EQ(circle->GetColorNo(), 1);
}

TEST_F(DimensionSettingPreviewTest, TheArrowPositionFocusShowsThePagesPositionOverTheAutomaticOne)
{
    DimensionSetting setting = Setting(static_cast<ArrowType>(1), static_cast<ArrowType>(1), 2);
    // Automatic placement is switched on as well; with the focus on the position control the
    // sample has to show the page's own position 1 all the same.
    setting.SetAutoArrowPosition(1);
    setting.SetArrowPosition(static_cast<DimArrowPosition>(1));
    Open(setting);
    Focus(CDimensionSettingPage::IdArrowPosition);
    const auto* dimension = At<LinearDimension2dFeature>(0);
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->GetArrowPosition(), 1);
}

TEST_F(DimensionSettingPreviewTest, HelpSamplesShowTheLengthBesideASmallDimension)
{
    // The first fields describe the small dimension: its end at (x, 0), projection length p and
    // arrow size a. The fields from mid to outside are the arguments of the measuring dimension
    // drawn beside it.
    struct Case {
        int id;
        int lineMode;
        double x, p, a;
        int endType;
        double outside1, outside2;
        int arrowPosition;
        gp_Pnt2d mid;
        double length, angle, outside;
        int endShown, horizon;
    };
    // The figures fit together: for 2063 a length of 8 centred on x = -4 covers -8 to 0, the
    // outside length of 8 before the start point. For 2127 a length of 7 centred on y = 4.5 covers
    // 1 to 8, ending at the projection length of 8.
    const Case cases[] = {
        {2063, 0, 9, 6, 1.5, 0, 8, 1, 1, gp_Pnt2d(-4, 9.5), 8, 0, 0, 1, 0},
        {2127, 1, 13, 8, 1, 6, 8, 8, 0, gp_Pnt2d(-2, 4.5), 7, 90, 0, 1, 0},
        {2129, 0, 13, 8, 1, 6, 8, 8, 0, gp_Pnt2d(15, 0.5), 1, 270, 4, 1, 0},
        {2141, 0, 10, 4, 1.5, 0, 8, 8, 0, gp_Pnt2d(12, 4.55), 1.1, 270, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case loads arrow types 1 and 6, yet two of them expect end type 0: the help sample
        // drops the end arrow by itself.
        DimensionSetting setting = Setting(static_cast<ArrowType>(1), static_cast<ArrowType>(6), 2);
        setting.SetProjectionLineMode(static_cast<DimProjectionLineMode>(c.lineMode));
        Open(setting);
        Focus(c.id);
        const auto* dimension = At<LinearDimension2dFeature>(0);
        ASSERT_NE(dimension, nullptr);
        ExpectPoint(dimension->GetStartPoint(), 0, 0);
        ExpectPoint(dimension->GetEndPoint(), c.x, 0);
        EXPECT_DOUBLE_EQ(dimension->GetProjectionLength(), c.p);
        EXPECT_DOUBLE_EQ(dimension->GetArrowSize1(), c.a);
        EXPECT_EQ(dimension->GetArrowType1(), 1);
        EXPECT_EQ(dimension->GetArrowType2(), c.endType);
        if (c.arrowPosition == 1) { // inside arrows keep no outside length
            EXPECT_DOUBLE_EQ(dimension->GetOutsideLength1(), c.outside1);
            EXPECT_DOUBLE_EQ(dimension->GetOutsideLength2(), c.outside2);
        }
        EXPECT_EQ(dimension->GetArrowPosition(), c.arrowPosition);
        EXPECT_EQ(dimension->GetProjectionShow2(), c.endShown);
        EXPECT_EQ(dimension->GetHorizonPos(), c.horizon);
        EXPECT_EQ(std::string(dimension->GetValueText()), "123");

        Feature2dList expected;
        // Built by the page's own sample function. Its first feature is the measuring dimension,
        // which the preview holds at index 1, behind the small one.
        Page::CreateLinearDimensionSample(expected, c.mid, c.length, c.angle, c.outside, 1.5, 1.5, CString(), 0);
        ASSERT_GE(expected.GetFeatureSize(), 1);
        const auto* measure = At<LinearDimension2dFeature>(1);
        const auto* wanted = dynamic_cast<const LinearDimension2dFeature*>(expected.GetFeature(0));
        ASSERT_NE(measure, nullptr);
        ASSERT_NE(wanted, nullptr);
        ExpectPoint(measure->GetStartPoint(), wanted->GetStartPoint().X(), wanted->GetStartPoint().Y());
        ExpectPoint(measure->GetEndPoint(), wanted->GetEndPoint().X(), wanted->GetEndPoint().Y());
        // The two offset-or-length edits add two point markers at the end of the list, the last
        // one on the end point (13, 0). Hence the extra 2 in the expected size.
        const bool dots = c.id == 2127 || c.id == 2129;
        EXPECT_EQ(dialog->shown.GetFeatureSize(), 1 + expected.GetFeatureSize() + (dots ? 2 : 0));
        if (dots) {
            const auto* last = At<PointMarker2dFeature>(dialog->shown.GetFeatureSize() - 1);
            ASSERT_NE(last, nullptr);
            ExpectPoint(last->GetPoint(), 13, 0);
            EXPECT_EQ(last->GetColorNo(), 4);
        }
    }
}

TEST_F(DimensionSettingPreviewTest, AnUndefinedLineModeKeepsTheLastPictureForTheOffsetEdits)
{
    DimensionSetting mixed = Setting(ArrowNone, ArrowNone, 2);
    // The meaning of these two edits depends on the line mode, as the length of 7 in mode 1 and
    // the gap of 1 in mode 0 above show. With a mixed mode there is no picture to choose.
    mixed.SetProjectionLineMode(static_cast<DimProjectionLineMode>(-1));
    Open(mixed, Page::PageDimension, 1);
    // Puts the ordinary sample dimension on show first, so that there is a last picture to keep.
    Focus(0);
    const int previews = dialog->previews;
    for (const int id : {2127, 2129}) {
        Focus(id);
        // The counter shows that no new preview was made; the feature at index 0 shows that the
        // old one was not cleared either.
        EXPECT_EQ(dialog->previews, previews) << id;
        EXPECT_NE(At<LinearDimension2dFeature>(0), nullptr);
    }
}

TEST_F(DimensionSettingPreviewTest, OtherFocusesGiveArrowTextAndAngleSamples)
{
    DimensionSetting setting = Setting(static_cast<ArrowType>(3), static_cast<ArrowType>(5), 2);
    setting.SetColorNo(6);
    Open(setting);

    struct Case {
        int id;
        std::function<void(Feature2dList&)> expected;
    };
    TextSetting font;
    // The font comes from the setting, but height, width ratio and slant are then fixed, so the
    // text samples do not depend on those three values.
    setting.GetDimTextFont(font);
    font.SetTextHeight(5);
    font.SetTextWidthRatio(1);
    font.SetSlant(0);
    // Returns a builder that holds its own copy of the font, so the cases cannot disturb one
    // another. It is mutable so that the sample function receives that copy as non-const.
    const auto text = [font](int kind) {
        return [font, kind](Feature2dList& list) mutable {
            Page::CreateTextSample(list, font, gp_Pnt2d(0, 0), 0, kind, CString(), 1);
        };
    };
    // The two arrow cases differ by side: 2125 shows the start type 3 and 2071 the end type 5,
    // both in the setting's colour 6.
    const Case cases[] = {
        {2125, [](Feature2dList& list) { Page::CreateArrowSample(list, static_cast<ArrowType>(3), 6); }},
        {2071, [](Feature2dList& list) { Page::CreateArrowSample(list, static_cast<ArrowType>(5), 6); }},
        {2060, text(Page::SampleTextHeight)},
        {2158, text(Page::SampleWidthRatio)},
        {2049, text(Page::SampleSlant)},
        {2052, text(Page::SampleSpace)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Focus(c.id);
        Feature2dList expected;
        c.expected(expected);
        // The loop reads both lists up to the expected size, so a difference in length has to stop
        // here. After that only the kinds of the features are compared, in order.
        ASSERT_EQ(dialog->shown.GetFeatureSize(), expected.GetFeatureSize());
        for (int i = 0; i < expected.GetFeatureSize(); ++i) {
            EXPECT_EQ(dialog->shown.GetFeature(i)->GetFeatureType(), expected.GetFeature(i)->GetFeatureType());

        }
    }

    // The given angle: "123" at 45°, then the angular sample and the two axis lines.
    Focus(2061);
    const Text2dFeature* value = nullptr;
    // Takes the first text wherever it stands in the list, since only the two axis lines have a
    // fixed place, at the end.
    for (int i = 0; i < dialog->shown.GetFeatureSize() && value == nullptr; ++i)
        value = At<Text2dFeature>(i);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(value->GetText()), "123");
    EXPECT_DOUBLE_EQ(value->GetAngle(), 45);
    const int n = dialog->shown.GetFeatureSize();
    const auto* axis = At<Line2dFeature>(n - 1);
    const auto* left = At<Line2dFeature>(n - 2);
    ASSERT_NE(axis, nullptr);
    ASSERT_NE(left, nullptr);
    // 5 * sqrt(2) is about 7.07, so the left line runs from about -8.07 to -15.07 and is 7 long.
    EXPECT_NEAR(left->GetStartPoint().X(), -(1 + 5 * std::sqrt(2.0)), 1e-9);
    EXPECT_NEAR(left->GetEndPoint().X(), -(8 + 5 * std::sqrt(2.0)), 1e-9);
    EXPECT_NEAR(axis->GetEndPoint().X() - axis->GetStartPoint().X(), 5, 1e-9);
    EXPECT_EQ(axis->GetColorNo(), DimensionSetting().GetColorNo()); // the colour page's, not loaded here

    // The angle notation: the primitives of the angular dimension, no dimension itself.
    Focus(2610);
    // An empty list would let the loop below pass without looking at anything.
    ASSERT_GT(dialog->shown.GetFeatureSize(), 0);
    for (int i = 0; i < dialog->shown.GetFeatureSize(); ++i)
        EXPECT_EQ(dynamic_cast<const Dimension2dFeatureBase*>(dialog->shown.GetFeature(i)), nullptr);
}

// Adds the focus and the search for the pages that show parts of the dimension text. The page of a
// kind has to exist before PartFocus is called, as its pointer is used unchecked; FindText gives
// the first match.
class DimensionTextPartPreviewTest : public DimensionSettingPreviewTest {
protected:
    const Feature2dList& PartFocus(int kind, int id)
    {
        pages.others[kind]->focus = id;
        UpdateDimensionTextPartPreview(pages.others[kind]);
        return dialog->shown;
    }
    const Text2dFeature* FindText(const char* text) const
    {
        for (int i = 0; i < dialog->shown.GetFeatureSize(); ++i) {
            const auto* found = dynamic_cast<const Text2dFeature*>(dialog->shown.GetFeature(i));
            // The colour is part of the match: the same text drawn in another colour is skipped,
            // so null means that no text in colour 4 reads like this.
            if (found && std::string(found->GetText()) == text && found->GetColorNo() == 4)
                return found;
        }
        return nullptr;
    }
};

TEST_F(DimensionTextPartPreviewTest, TheFocusedAddedTextIsFramed)
{
    Open(Setting(ArrowNone, ArrowNone, 2), Page::PageDimensionAddText);
    ASSERT_NE(pages.others[7], nullptr);
    PartFocus(7, 2184);
    const Text2dFeature* bb = FindText("BB");
    ASSERT_NE(bb, nullptr);
    // The frame is the last feature drawn. Its points 1 and 5 both lie on the text's own point,
    // which closes the outline after four corners.
    const auto* frame = At<Polyline2dFeature>(dialog->shown.GetFeatureSize() - 1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetColorNo(), 4);
    EXPECT_EQ(frame->GetLineTypeNo(), 1);
    ExpectPoint(frame->GetPoint(1), bb->GetPoint().X(), bb->GetPoint().Y());
    ExpectPoint(frame->GetPoint(5), bb->GetPoint().X(), bb->GetPoint().Y());

    // The size ratio: the height measure and the "%" sample, no pre-added text.
    PartFocus(7, 2186);
    ASSERT_NE(FindText("BB"), nullptr);
    ASSERT_NE(FindText("%"), nullptr);
    for (int i = 0; i < dialog->shown.GetFeatureSize(); ++i) {
        // Searched by hand because FindText sees only colour 4, while "AA" must not appear in any
        // colour.
        const auto* text = dynamic_cast<const Text2dFeature*>(dialog->shown.GetFeature(i));
        EXPECT_FALSE(text && std::string(text->GetText()) == "AA");
    }
}

TEST_F(DimensionTextPartPreviewTest, TheToleranceKindShapesTheLinearSample)
{
    // The lines on the dimension line (y = 1): their extent and their number.
    const auto onDimensionLine = [this](double& minX, double& maxX) {
        int count = 0;
        // The limits start the wrong way round, so the first matching line sets both. With no
        // match they mean nothing, which is why the count is asserted before they are used.
        minX = 1e9;
        maxX = -1e9;
        for (int i = 0; i < dialog->shown.GetFeatureSize(); ++i) {
            const auto* line = dynamic_cast<const Line2dFeature*>(dialog->shown.GetFeature(i));
            // Both ends have to lie at y = 1; a line that merely starts or ends there is not
            // counted.
            if (line && std::abs(line->GetStartPoint().Y() - 1) < 1e-9 && std::abs(line->GetEndPoint().Y() - 1) < 1e-9) {
                minX = std::min({minX, line->GetStartPoint().X(), line->GetEndPoint().X()});
                maxX = std::max({maxX, line->GetStartPoint().X(), line->GetEndPoint().X()});
                ++count;
            }
        }
        return count;
    };
    int plainCount = -1;
    // Type 0 has to come first: its pass sets the line count that type 3 is compared with.
    for (const int type : {0, 3, 1}) {
        SCOPED_TRACE(type);
        Open(Setting(ArrowNone, ArrowNone, 2), Page::PageDimensionTolerance);
        ASSERT_NE(pages.others[8], nullptr);
        // Set after Open, which provides the page, and before PartFocus, which collects the
        // setting. This is how the tolerance reaches the preview without being typed into
        // controls.
        pages.others[8]->contribute = [type](DimensionSetting& setting) {
            setting.SetToleranceType(static_cast<DimToleranceType>(type));
            setting.SetTolerance1(0.1);
            setting.SetTolerance2(-0.1);
        };
        PartFocus(8, 0);
        double minX = 0, maxX = 0;
        const int count = onDimensionLine(minX, maxX);
        ASSERT_GT(count, 0);
        if (type == 0) {
            plainCount = count;
            EXPECT_NEAR(minX, 0, 1e-6);
            EXPECT_NEAR(maxX, 12.3, 1e-6);
        } else if (type == 3) {
            // Type 3 draws exactly one line more at this height than the plain sample.
            EXPECT_EQ(count, plainCount + 1); // the limits line, centred on 6.15
            EXPECT_NEAR(minX + maxX, 12.3, 1e-6);
        } else {
            // The sum of the two ends tests the centre and the difference tests the width. A line
            // from -1 to 13.3 would keep the sum of 12.3 but be 14.3 wide, and type 1 must
            // likewise differ from the plain width.
            EXPECT_NEAR(minX + maxX, 12.3, 1e-6); // centred on 6.15
            EXPECT_GT(std::abs(maxX - minX - 12.3), 1e-3);
        }
    }
}

TEST_F(DimensionTextPartPreviewTest, NoCompleteSettingShowsNothingNew)
{
    Open(Setting(ArrowNone, ArrowNone, 2), Page::PageDimensionAddText);
    const int previews = dialog->previews;
    // The focus is on page 7, but the preview needs the values of the other pages too. One page
    // that refuses is enough to leave the picture and the counter as they were.
    pages.others[9]->refuse = true;
    PartFocus(7, 2184);
    EXPECT_EQ(dialog->previews, previews);
}

} // namespace
