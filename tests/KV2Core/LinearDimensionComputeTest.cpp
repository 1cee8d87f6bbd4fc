/*
 * Checks how FeatureCreator computes straight dimensions: the measured text, its place and angle,
 * the arrows, and the lengths by which lines run on. Most tests build a dimension with the Linear
 * helper, change a few properties, call UpdateLinearDimensionFeature and read the results back
 * from the same object. The later ones use CreateLinearDimensionFeature, which builds and computes
 * in one call and answers null when it refuses. Expected positions are worked out by hand from
 * fixed text sizes, so they depend on the fixture's measurer and the constants below.
 */
#include "DimensionSettingTestUtil.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "GeometryTool.h"
#include "StraightDimensionTestUtil.h"
#include "TextSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace straightdimtest;
using namespace dimensionsettingtest;

namespace {

// "100.00": 6 half-width characters of 1.25 and the margins; 2.5 high and the margins.
constexpr double kW = 8.75;
// Positions refer to the middle of the text box, so the tests use the halves: kW / 2 is 4.375 and
// kH / 2 is 1.875.
constexpr double kH = 3.75;

// Each test gets its own fixture object, so the measurer is built before the test body and lives
// until it ends. No test passes it on to the code it calls.
class LinearDimensionComputeTest : public ::testing::Test {
protected:
    FixedTextMeasurer measurer;
};

TEST_F(LinearDimensionComputeTest, CentredTextAboveTheLine)
{
    LinearDimension2dFeature d = Linear();
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    gp_Pnt2d p1, p2;
    ASSERT_EQ(d.GetDimensionLinePoint(p1, p2), 1);
    ExpectNear(p1, 0, 20);
    ExpectNear(p2, 100, 20);
    EXPECT_EQ(ValueText(d), "100.00");
    EXPECT_DOUBLE_EQ(d.GetValueTextAngle(), 0);
    EXPECT_EQ(d.GetValueTextLocateOrigin(), LocateMiddleCenter);
    // The box's lower edge a margin below the content, whose lower edge is the distance (5)
    // above the line.
    ExpectNear(d.GetValueTextPoint(), 50, 20 + 5 - kMargin + kH / 2);
    EXPECT_EQ(d.GetArrowPosition(), DimArrowInside);
    EXPECT_DOUBLE_EQ(d.GetOutsideLength1(), 0);
    EXPECT_DOUBLE_EQ(d.GetOutsideLength2(), 0);
}

// The line runs at 180 degrees, yet the text must not stand on its head or drop below the line:
// its middle is at y 24.375 + 1.875 = 26.25, as for a line drawn forwards.
TEST_F(LinearDimensionComputeTest, ALineDrawnBackwardsReadsUpright)
{
    LinearDimension2dFeature d = Linear(gp_Pnt2d(100, 0), gp_Pnt2d(0, 0), 180);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    EXPECT_EQ(ValueText(d), "100.00");
    EXPECT_DOUBLE_EQ(d.GetValueTextAngle(), 0);
    ExpectNear(d.GetValueTextPoint(), 50, 24.375 + kH / 2);
}

// The segment from (0, 0) to (30, 40) is 50 long. A parallel dimension reports that length
// whatever angle it was given, while a linear one measures along its own line and so gets only the
// x part, 30.
TEST_F(LinearDimensionComputeTest, ParallelDimensionMeasuresTheSegment)
{
    const double along = GeometryTool::GetAngleFromXAxis(gp_Pnt2d(0, 0), gp_Pnt2d(30, 40));
    for (double dimensionAngle : {0.0, along}) {
        auto d = Linear<ParallelDimension2dFeature>(gp_Pnt2d(0, 0), gp_Pnt2d(30, 40), dimensionAngle, 10,
            dimensionAngle == 0.0 ? 90 : along + 90);
        ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1) << dimensionAngle;
        EXPECT_EQ(ValueText(d), "50.00") << dimensionAngle;
    }
    LinearDimension2dFeature linear = Linear(gp_Pnt2d(0, 0), gp_Pnt2d(30, 40));
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&linear, 1, nullptr, 0), 1);
    EXPECT_EQ(ValueText(linear), "30.00");
}

TEST_F(LinearDimensionComputeTest, RemeasureZeroKeepsAStoredText)
{
    // The second field is passed as the update's remeasure argument. With 0 a stored text
    // survives, but the two characters backslash and n count as no text, so the value is measured
    // all the same.
    const struct {
        const char* stored;
        int remeasure;
        const char* expected;
    } cases[] = {
        {"ABC", 0, "ABC"},
        {"\\n", 0, "100.00"},
        {"ABC", 1, "100.00"},
    };
    for (const auto& c : cases) {
        LinearDimension2dFeature d = Linear();
        d.SetValueText(c.stored);
        ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, c.remeasure, nullptr, 0), 1) << c.stored;
        EXPECT_EQ(ValueText(d), c.expected) << c.stored << " remeasure " << c.remeasure;
    }

    // Limits without the value show only the tolerances, but the value stays stored.
    LinearDimension2dFeature limits = Linear();
    limits.SetToleranceType(DimToleranceLimits);
    limits.SetTolerance1(0.1);
    limits.SetVisibleDimValue(0);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&limits, 1, nullptr, 0), 1);
    // With remeasure 0 this run works from what the first one stored.
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&limits, 0, nullptr, 0), 1);
    EXPECT_EQ(ValueText(limits), "100.00");
}

// A free text keeps the point it was given, and the update itself turns off the automatic arrow
// position, outside length and arrow size handling. The test sets none of these beforehand, so the
// checks show the update's own changes.
TEST_F(LinearDimensionComputeTest, FreeModeKeepsThePointAndSwitchesTheAutomaticsOff)
{
    LinearDimension2dFeature d = Linear();
    d.SetValueTextPosFreeMode(DimTextPosFree);
    d.SetValueTextPoint(gp_Pnt2d(30, 40));
    d.SetOutsideLength1(3);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    ExpectNear(d.GetValueTextPoint(), 30, 40);
    EXPECT_EQ(d.GetValueTextLocateOrigin(), LocateMiddleCenter);
    EXPECT_EQ(d.GetHorizonPos(), DimHorizonSpecified);
    EXPECT_EQ(d.GetAutoArrowPosition(), 0);
    EXPECT_EQ(d.GetAutoOutsideLength(), 0);
    EXPECT_EQ(d.GetOverTextArrowSizeMode(), OverTextArrowUnchanged);
    // Free texts keep the outside lengths.
    EXPECT_DOUBLE_EQ(d.GetOutsideLength1(), 3);
    EXPECT_EQ(ValueText(d), "100.00");
}

// Text and arrows need 7.5 + 2 * 7.5 = 22.5 on a line of 10. The chosen mode decides what gives
// way: the arrows move outside and keep their type, or stay inside with their type changed to
// ArrowNone.
TEST_F(LinearDimensionComputeTest, ArrowsThatDoNotFitBesideTheText)
{
    // "10.00" (7.5 wide) and two open arrows of 7.5 on a line of 10.
    LinearDimension2dFeature outside = Linear(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    outside.SetOverTextArrowSizeMode(OverTextArrowOutside);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&outside, 1, nullptr, 0), 1);
    EXPECT_EQ(outside.GetArrowPosition(), DimArrowOutside);
    EXPECT_EQ(outside.GetArrowType1(), ArrowOpen);

    LinearDimension2dFeature none = Linear(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    none.SetOverTextArrowSizeMode(OverTextArrowNone);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&none, 1, nullptr, 0), 1);
    EXPECT_EQ(none.GetArrowPosition(), DimArrowInside);
    EXPECT_EQ(none.GetArrowType1(), ArrowNone);
    EXPECT_EQ(none.GetArrowType2(), ArrowNone);

    // They fit on a line of 100.
    LinearDimension2dFeature fits = Linear();
    fits.SetOverTextArrowSizeMode(OverTextArrowNone);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&fits, 1, nullptr, 0), 1);
    EXPECT_EQ(fits.GetArrowType1(), ArrowOpen);
}

TEST_F(LinearDimensionComputeTest, DimensionLineAlongTheProjectionLinesFails)
{
    // The line angle of 90 equals the projection lines' direction, so they never cross and there
    // are no end points to compute.
    LinearDimension2dFeature d = Linear(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 90);
    EXPECT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 0);
}

TEST_F(LinearDimensionComputeTest, AutomaticHorizontalPositionFollowsTheDraggedText)
{
    const struct {
        double x;
        DimValuePosHorizonPos hp;
        DimArrowPosition arrows;
        double centreX;
        // How far the line runs on past its second end at x 100: 7.5 + 8.75 = 16.25 for the
        // hugging text, and 30 + 4.375 = 34.375 for the text left at 130.
        double outside2;
    } cases[] = {
        // Inside: centred. Just beyond the end: it hugs the end beyond the outside arrow.
        {30, DimHorizonCenter, DimArrowInside, 50, 0},
        {105, DimHorizonOutsideEnd, DimArrowOutside, 100 + 7.5 + kW / 2, 7.5 + kW},
        // Far beyond: it stays where it was put, the line running on to its far end.
        {130, DimHorizonSpecified, DimArrowOutside, 130, 30 + kW / 2},
    };
    for (const auto& c : cases) {
        LinearDimension2dFeature d = Linear();
        // The first update settles value and layout, so the second one, with remeasure 0, reacts
        // only to the moved text.
        ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
        // Only x can survive the drag. The y of 25 is replaced by 26.25, because the vertical
        // position is still computed from the line.
        d.SetValueTextPoint(gp_Pnt2d(c.x, 25));
        // The last argument of 1 asks for the horizontal position to be chosen from the text
        // point. At 105 the text lies short of the hugging position 111.875 and is pushed out to
        // it; at 130 it is already past it and keeps its x.
        ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 0, nullptr, 1), 1) << c.x;
        EXPECT_EQ(d.GetHorizonPos(), c.hp) << c.x;
        EXPECT_EQ(d.GetArrowPosition(), c.arrows) << c.x;
        ExpectNear(d.GetValueTextPoint(), c.centreX, 24.375 + kH / 2);
        EXPECT_NEAR(d.GetOutsideLength1(), 0, 1e-9) << c.x;
        EXPECT_NEAR(d.GetOutsideLength2(), c.outside2, 1e-9) << c.x;
    }
}

TEST_F(LinearDimensionComputeTest, TextOnTheStartProjectionLine)
{
    LinearDimension2dFeature d = Linear();
    d.SetHorizonPos(DimHorizonOnStartProjection);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    // Along the projection line, beyond the open arrow's half height (1.25); the projection
    // line runs on to the text's end.
    EXPECT_DOUBLE_EQ(d.GetValueTextAngle(), 90);
    EXPECT_NEAR(d.GetProjectionExtension1(), 1.25 + kW, 1e-9);
    EXPECT_NEAR(d.GetProjectionExtension2(), 0, 1e-9);
    // Turned by 90 degrees, the text stands left of the projection line as it would stand above a
    // dimension line: x is -4.375 - 1.875 = -6.25. Its middle is at y 21.25 + 4.375 = 25.625.
    ExpectNear(d.GetValueTextPoint(), -4.375 - kH / 2, 21.25 + kW / 2);
}

// Once the text no longer follows the line's direction, the update changes the vertical position
// to DimValueCenter, so the text sits on the line with no gap of 5. This holds for a given angle,
// which is kept at 30, and for the horizontal mode, which yields 0 on a vertical line.
TEST_F(LinearDimensionComputeTest, GivenAndHorizontalAnglesCentreTheText)
{
    LinearDimension2dFeature given = Linear(gp_Pnt2d(0, 0), gp_Pnt2d(0, 100), 90, 20, 180);
    given.SetPosAngle(DimAngleGiven);
    given.SetValueTextAngle(30);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&given, 1, nullptr, 0), 1);
    EXPECT_EQ(given.GetVerticalPos(), DimValueCenter);
    EXPECT_DOUBLE_EQ(given.GetValueTextAngle(), 30);

    LinearDimension2dFeature horizontal = Linear(gp_Pnt2d(0, 0), gp_Pnt2d(0, 100), 90, 20, 180);
    horizontal.SetPosAngle(DimAngleHorizontal);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&horizontal, 1, nullptr, 0), 1);
    EXPECT_EQ(horizontal.GetVerticalPos(), DimValueCenter);
    EXPECT_DOUBLE_EQ(horizontal.GetValueTextAngle(), 0);
    // Centred on the vertical line at x -20.
    ExpectNear(horizontal.GetValueTextPoint(), -20, 50);
}

TEST_F(LinearDimensionComputeTest, SettingIsAppliedFirstAndARefusalAnswersZero)
{
    LinearDimension2dFeature d = Linear();
    DimensionSetting setting = UndefinedSetting();
    // A precision of 0 drops the decimals, and the text shows it at once, so the setting must take
    // effect before the value is formatted.
    setting.SetPrecision(0);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, &setting, 0), 1);
    EXPECT_EQ(ValueText(d), "100");

    const DimensionSetting refused = RefusedSetting();
    d.SetValueText("kept");
    // Remeasuring is requested, so a refusal that came after the measurement would already have
    // replaced the stored text.
    EXPECT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, &refused, 0), 0);
    EXPECT_EQ(ValueText(d), "kept");
}

TEST_F(LinearDimensionComputeTest, CreationBuildsAComputedDimension)
{
    // The caller owns the returned object, hence the unique_ptr. After the two points come the
    // distance 20, the projection angle 90 and the line angle 0.
    std::unique_ptr<LinearDimension2dFeature> d(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(100, 0), 20, 90, 0, 0, "", 0, gp_Pnt2d(50, 25), 0, nullptr, 0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFeatureType(), FeatureTypeLinearDimension);
    EXPECT_EQ(ValueText(*d), "100.00");

    // The 1 after the text point selects the parallel type, so the value is the full length 50.00
    // although the line angle passed is 0.
    std::unique_ptr<LinearDimension2dFeature> parallel(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(30, 40), 10, 90, 0, 0, "", 0, gp_Pnt2d(0, 0), 1, nullptr, 0));
    ASSERT_NE(parallel, nullptr);
    EXPECT_EQ(parallel->GetFeatureType(), FeatureTypeParallelDimension);
    EXPECT_EQ(ValueText(*parallel), "50.00");
}

TEST_F(LinearDimensionComputeTest, CreationRefusals)
{
    // 257 characters are refused when the text is supplied by the caller, which the 1 before it
    // requests; the calls that pass 0 there get a measured value instead.
    const CString tooLong(std::string(257, '1').c_str());
    EXPECT_EQ(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 20, 90, 0, 1, tooLong, 0,
                  gp_Pnt2d(50, 25), 0, nullptr, 0),
        nullptr);
    // No dimension line crossing, and a refused setting.
    EXPECT_EQ(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 20, 90, 90, 0, "", 0,
                  gp_Pnt2d(50, 25), 0, nullptr, 0),
        nullptr);
    // A setting that cannot be applied makes creation fail as a whole, with no half-built
    // dimension returned.
    const DimensionSetting refused = RefusedSetting();
    EXPECT_EQ(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 20, 90, 0, 0, "", 0,
                  gp_Pnt2d(50, 25), 0, &refused, 0),
        nullptr);
}

TEST_F(LinearDimensionComputeTest, CreationInFreeModeZeroesInsideOutsideLengths)
{
    // The 1 after the empty text selects free mode, so the point (30, 40) is kept as given. Its x
    // lies between the ends at 0 and 100, so the line needs no extra length on either side.
    std::unique_ptr<LinearDimension2dFeature> d(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(100, 0), 20, 90, 0, 0, "", 1, gp_Pnt2d(30, 40), 0, nullptr, 0));
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->GetOutsideLength1(), 0);
    EXPECT_DOUBLE_EQ(d->GetOutsideLength2(), 0);
    ExpectNear(d->GetValueTextPoint(), 30, 40);
}

TEST_F(LinearDimensionComputeTest, CreationKeepsTheAutomaticHorizontalPositionOnlyWhenAsked)
{
    // The setting asks for the automatic horizontal position and also carries DimHorizonEndSide,
    // yet neither run ends with that value.
    DimensionSetting setting = UndefinedSetting();
    setting.SetAutoHorizonPos(1);
    setting.SetHorizonPos(DimHorizonEndSide);
    TextSetting font;
    // The height must be set after this call, which would otherwise undefine it again.
    font.SetAllUndefValue();
    font.SetTextHeight(kTextHeight);
    setting.SetDimTextFont(font);
    // The text asked beyond the end: placed automatically it stays there.
    for (int keep : {0, 1}) {
        // The last argument decides whether the automatic choice counts. With 1 the text at x 150,
        // well past the end at 100, gives DimHorizonSpecified; with 0 the result is
        // DimHorizonCenter.
        std::unique_ptr<LinearDimension2dFeature> d(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0),
            gp_Pnt2d(100, 0), 20, 90, 0, 0, "", 0, gp_Pnt2d(150, 25), 0, &setting, keep));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetHorizonPos(), keep ? DimHorizonSpecified : DimHorizonCenter) << keep;
    }
}

} // namespace
