/*
 * Checks what FeatureCreator computes for angular and arc-length dimensions: the value text with
 * its place and angle, the arrows, the outside lengths and the projection extensions. Most tests
 * build a dimension with Angular or ArcLength, pass it to an Update call that writes its results
 * into that same object, and read them back through getters. The last tests take a finished
 * dimension from a Create call instead. Update answers 1 or 0, and a 0 may come after part of the
 * dimension has been written, so several tests check what a failed call left behind. Positions are
 * worked out from kW, kH and kGap, which fit the value 90.00ﾟ.
 */
#include "ArcDimensionTestUtil.h"
#include "DimensionSettingTestUtil.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace arcdimtest;
using namespace dimensionsettingtest;

namespace {

class ArcDimensionComputeTest : public ::testing::Test {
protected:
    // The tests don't refer to this member, but the widths they expect, such as kW for 90.00ﾟ, are
    // those of the fixed measurer. It lives as long as the fixture, and gtest builds a new fixture
    // for each test.
    FixedTextMeasurer measurer;
};

// The text centred on the ray of the direction, its box's lower edge the gap above the arc.
void ExpectParallelAbove(const Dimension2dFeatureBase& d, double radius, double direction)
{
    // The box centre lies half a box height beyond the gap: for radius 5 that is 5 + 4.375 + 1.875
    // = 11.25 from the origin.
    ExpectNear(d.GetValueTextPoint(), Polar(radius + kGap + kH / 2, direction).X(),
        Polar(radius + kGap + kH / 2, direction).Y(), 1e-9);
    // The tangent is the ray less 90 degrees, written as + 270 so that fmod gets a positive
    // number: 45 gives 315 and 60 gives 330. This holds where the text needs no turning over; at
    // 225 it would give 135, while the text there is stored at 315.
    EXPECT_NEAR(d.GetValueTextAngle(), std::fmod(direction + 270, 360), 1e-9);
    EXPECT_EQ(d.GetValueTextLocateOrigin(), LocateMiddleCenter);
}

TEST_F(ArcDimensionComputeTest, AngularTextAlongTheArc)
{
    AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 5, gp_Pnt2d(4, 4));
    // Two arrows don't fit on a quarter arc of radius 5, so the automatic arrow position and the
    // over-text arrow mode are both switched off here; otherwise the arrows would turn outside and
    // the checks for inside arrows and a zero outside length would not hold.
    d.SetAutoArrowPosition(0);
    d.SetOverTextArrowSizeMode(OverTextArrowUnchanged);
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 1);
    EXPECT_EQ(ValueText(d), "90.00ﾟ");
    gp_Pnt2d s, e;
    ASSERT_EQ(d.GetDimensionLinePoint(s, e), 1);
    ExpectNear(s, 5, 0);
    ExpectNear(e, 0, 5);
    // Centred on the arc, the text reads along the tangent there (315 at 45 degrees).
    ExpectParallelAbove(d, 5, 45);
    EXPECT_EQ(d.GetArrowPosition(), DimArrowInside);
    EXPECT_EQ(d.GetOutsideLength1(), 0);

    // A text placed by hand stays in the direction it was asked in.
    const struct {
        DimValuePosHorizonPos horizonPos;
        double direction;
    } cases[] = {{DimHorizonSpecified, 60}, {DimHorizonCenter, 45}};
    // The same dimension goes through both cases, so the second also shows that a centred text
    // returns to 45 after it has stood at 60.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horizonPos);
        d.SetHorizonPos(c.horizonPos);
        // Just the direction of this point counts. Its distance 4 from the centre is replaced by
        // the distance that the gap and the box height give.
        d.SetValueTextPoint(Polar(4, 60));
        ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 1);
        ExpectParallelAbove(d, 5, c.direction);
    }
}

// The angle is measured counter-clockwise from the start arm to the end arm. From 90 degrees round
// to 0 that is 270, and its middle is 90 + 135 = 225.
TEST_F(ArcDimensionComputeTest, SwappedArmsMeasureTheOtherAngle)
{
    AngularDimension2dFeature d = Angular(gp_Pnt2d(0, 10), gp_Pnt2d(10, 0), 50, gp_Pnt2d(-30, -30));
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 1);
    EXPECT_EQ(ValueText(d), "270.00ﾟ");
    gp_Pnt2d s, e;
    ASSERT_EQ(d.GetDimensionLinePoint(s, e), 1);
    ExpectNear(s, 0, 50);
    ExpectNear(e, 50, 0);
    // Centred at 225 the text reads turned over, inside the arc.
    const double r = 50 - kH - kGap + kH / 2;
    // The far edge of the box is kH + kGap inside the arc, so the centre is at 50 - 3.75 - 4.375 +
    // 1.875 = 43.75.
    ExpectNear(d.GetValueTextPoint(), Polar(r, 225).X(), Polar(r, 225).Y(), 1e-9);
    EXPECT_NEAR(d.GetValueTextAngle(), 315, 1e-9);
}

// Both arms point in direction 0, so there is no sweep to measure. The update answers 0, yet the
// setting has been stored by then, while the text and its point are as they were.
TEST_F(ArcDimensionComputeTest, ArmsInOneDirectionStoreOnlyTheSetting)
{
    AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(20, 0), 5, gp_Pnt2d(4, 4));
    d.SetValueText("typed");
    DimensionSetting setting = UndefinedSetting();
    setting.SetPrecision(0);
    EXPECT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, &setting, 0), 0);
    EXPECT_EQ(d.GetPrecision(), 0);
    EXPECT_EQ(ValueText(d), "typed");
    ExpectNear(d.GetValueTextPoint(), 4, 4);
}

// A precision of 0 in the setting already shapes the value of the same call, which proves that the
// setting goes in before the measuring. A refused setting ends the call before the text is
// written, even though remeasuring is asked for.
TEST_F(ArcDimensionComputeTest, SettingIsAppliedFirstAndARefusalAnswersZero)
{
    AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, gp_Pnt2d(40, 40));
    DimensionSetting setting = UndefinedSetting();
    setting.SetPrecision(0);
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, &setting, 0), 1);
    EXPECT_EQ(ValueText(d), "90ﾟ");

    const DimensionSetting refused = RefusedSetting();
    d.SetValueText("kept");
    EXPECT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, &refused, 0), 0);
    EXPECT_EQ(ValueText(d), "kept");
}

TEST_F(ArcDimensionComputeTest, ArcLengthValue)
{
    // The length is radius times sweep: 10 x pi/2 = 15.71 for the quarter, and 47.12 for the other
    // three quarters when the angles are swapped. From 350 to 10 the arc runs through 0, a sweep
    // of 20 degrees and a length of 3.49.
    const struct {
        double startAngle, endAngle;
        const char* value;
    } cases[] = {{0, 90, "15.71"}, {90, 0, "47.12"}, {350, 10, "3.49"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ArcDimension2dFeature d = ArcLength(10, c.startAngle, c.endAngle, 5);
        ASSERT_EQ(FeatureCreator::UpdateArcDimensionFeature(&d, 1, nullptr, 0), 1);
        EXPECT_EQ(ValueText(d), c.value);
    }
    // The value is written with the round step and grouping of the dimension.
    ArcDimension2dFeature d = ArcLength(1000, 0, 90, 5, gp_Pnt2d(800, 800));
    d.SetSeparateTextType(DimSeparateComma);
    // The length is 1570.796; the nearest multiple of 0.5 is 1571, written with two decimals and a
    // comma.
    d.SetRound(0.5);
    ASSERT_EQ(FeatureCreator::UpdateArcDimensionFeature(&d, 1, nullptr, 0), 1);
    EXPECT_EQ(ValueText(d), "1,571.00");
}

TEST_F(ArcDimensionComputeTest, ArcLengthTextOnTheDimensionArc)
{
    // The dimension arc about the origin, 10 + 5 cos 45 ... away; the text centred at 45.
    ArcDimension2dFeature d = ArcLength(10, 0, 90, 5);
    ASSERT_EQ(FeatureCreator::UpdateArcDimensionFeature(&d, 1, nullptr, 0), 1);
    gp_Pnt2d s, e;
    ASSERT_EQ(d.GetDimensionLinePoint(s, e), 1);
    // The radius is taken from the computed end point. The end (10, 0) moved 5 along the bisector
    // gives (13.54, 3.54), which is 13.99 from the origin, hence the bound of 13 below.
    const double r = s.Distance(gp_Pnt2d(0, 0));
    EXPECT_GT(r, 13);
    EXPECT_NEAR(d.GetValueTextPoint().Distance(gp_Pnt2d(0, 0)), r + kGap + kH / 2, 1e-9);
    EXPECT_NEAR(DirectionOf(d.GetValueTextPoint()), 45, 1e-9);
}

// A text point on the centre has no direction, so the text can't be placed. The value is written
// before that is found out: ABC is already replaced when the call answers 0.
TEST_F(ArcDimensionComputeTest, TextPointOnTheCentreFailsAfterTheValue)
{
    AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 5, gp_Pnt2d(0, 0));
    d.SetValueText("ABC");
    EXPECT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 0);
    EXPECT_EQ(ValueText(d), "90.00ﾟ");

    ArcDimension2dFeature arc = ArcLength(10, 0, 90, 5, gp_Pnt2d(0, 0));
    EXPECT_EQ(FeatureCreator::UpdateArcDimensionFeature(&arc, 1, nullptr, 0), 0);
    EXPECT_EQ(ValueText(arc), "15.71");
}

// With remeasure 0 a stored text stays, except for the two characters backslash and n, which are
// replaced by the measured value. Remeasure 1 replaces a typed text as well.
TEST_F(ArcDimensionComputeTest, RemeasureZeroKeepsAStoredText)
{
    const struct {
        const char* stored;
        int remeasure;
        const char* expected;
    } cases[] = {
        {"ABC", 0, "ABC"},
        {"\\n", 0, "90.00ﾟ"},
        {"ABC", 1, "90.00ﾟ"},
    };
    for (const auto& c : cases) {
        AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, gp_Pnt2d(40, 40));
        d.SetValueText(c.stored);
        ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, c.remeasure, nullptr, 0), 1) << c.stored;
        EXPECT_EQ(ValueText(d), c.expected) << c.stored << " remeasure " << c.remeasure;
    }
}

TEST_F(ArcDimensionComputeTest, FreeModeKeepsThePointAndSwitchesTheAutomaticsOff)
{
    // At 290 degrees from the centre the tangent (200) would read upside down.
    const gp_Pnt2d point = Polar(30, 290);
    AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 20, point);
    d.SetValueTextPosFreeMode(DimTextPosFree);
    // A length other than the default 300 and other than 0 shows below that the update neither
    // resets nor recomputes it.
    d.SetOutsideLength1(3);
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 1), 1);
    ExpectNear(d.GetValueTextPoint(), point.X(), point.Y());
    EXPECT_EQ(d.GetValueTextLocateOrigin(), LocateMiddleCenter);
    // The tangent angle is 290 + 270 = 560, that is 200, and turning the text over by 180 gives
    // 20.
    EXPECT_NEAR(d.GetValueTextAngle(), 20, 1e-9);
    EXPECT_EQ(d.GetHorizonPos(), DimHorizonSpecified);
    EXPECT_EQ(d.GetAutoArrowPosition(), 0);
    EXPECT_EQ(d.GetAutoOutsideLength(), 0);
    EXPECT_EQ(d.GetOverTextArrowSizeMode(), OverTextArrowUnchanged);
    // Free texts keep the outside lengths.
    EXPECT_EQ(d.GetOutsideLength1(), 3);

    // A horizontal free text keeps its stored angle.
    d.SetPosAngle(DimAngleHorizontal);
    d.SetValueTextAngle(0);
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 1);
    EXPECT_EQ(d.GetValueTextAngle(), 0);
    ExpectNear(d.GetValueTextPoint(), point.X(), point.Y());
}

// With the last argument 1 the horizontal position is chosen from where the text point lies, and
// the arrows follow it. Direction 95 is near enough to the end at 90 to count as outside that end,
// 350 does the same at the start, and 150 is too far from both and keeps its own direction.
TEST_F(ArcDimensionComputeTest, AutomaticPositionFollowsTheDraggedText)
{
    // Radius 50, arrows of 8.53 degrees, the text 10.5 wide on the arc.
    const struct {
        double direction;
        DimValuePosHorizonPos horizonPos;
        DimArrowPosition arrows;
    } cases[] = {
        {45, DimHorizonCenter, DimArrowInside},
        {95, DimHorizonOutsideEnd, DimArrowOutside},
        {150, DimHorizonSpecified, DimArrowOutside},
        {350, DimHorizonOutsideStart, DimArrowOutside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, Polar(50, c.direction));
        ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 1), 1);
        EXPECT_EQ(d.GetHorizonPos(), c.horizonPos);
        EXPECT_EQ(d.GetArrowPosition(), c.arrows);
    }

    // Hugging the end arrow from outside: the arc runs on to the text's far edge.
    AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, Polar(50, 95));
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 1), 1);
    const double arrow = std::atan2(7.5, 50) * 180 / M_PI;
    const double extent = 2 * std::atan2(kW / 2, 50 + kGap) * 180 / M_PI;
    // The arrow covers 8.53 degrees and the text 10.51, so the text moves from the asked 95 to 90
    // + 8.53 + 5.25 = 103.79.
    EXPECT_NEAR(DirectionOf(d.GetValueTextPoint()), 90 + arrow + extent / 2, 1e-9);
    // The outside length is measured along the arc, not straight: 19.04 degrees at radius 50 is
    // about 16.6.
    EXPECT_NEAR(d.GetOutsideLength2(), 50 * (arrow + extent) * M_PI / 180, 1e-9);
    // The outside arrows keep their stored start-side length.
    EXPECT_EQ(d.GetOutsideLength1(), 300);
}

TEST_F(ArcDimensionComputeTest, ArrowsThatDoNotFitTurnOutside)
{
    // 2 x 56.3 degrees of arrows on a quarter arc of radius 5.
    AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 5, gp_Pnt2d(4, 4));
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 1);
    EXPECT_EQ(d.GetArrowPosition(), DimArrowOutside);
    EXPECT_EQ(d.GetArrowType1(), ArrowOpen);

    // In this mode arrows that don't fit are dropped instead of turned: both types become none and
    // the position stays inside.
    AngularDimension2dFeature none = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 5, gp_Pnt2d(4, 4));
    none.SetOverTextArrowSizeMode(OverTextArrowNone);
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&none, 1, nullptr, 0), 1);
    EXPECT_EQ(none.GetArrowPosition(), DimArrowInside);
    EXPECT_EQ(none.GetArrowType1(), ArrowNone);
    EXPECT_EQ(none.GetArrowType2(), ArrowNone);
}

TEST_F(ArcDimensionComputeTest, TextOnTheStartProjectionLine)
{
    AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 20, gp_Pnt2d(15, 15));
    d.SetHorizonPos(DimHorizonOnStartProjection);
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 1);
    EXPECT_EQ(d.GetHorizonPos(), DimHorizonOnStartProjection);
    // Along the projection line beyond (20, 0), past the arrow's half height, the gap above it;
    // the projection line runs on to the text's end.
    ExpectNear(d.GetValueTextPoint(), 20 + 1.25 + kW / 2, kGap + kH / 2);
    EXPECT_EQ(d.GetValueTextAngle(), 0);
    // The extension is 1.25 + 10 = 11.25, from the dimension arc to the far end of the text. Just
    // the start side gets it.
    EXPECT_NEAR(d.GetProjectionExtension1(), 1.25 + kW, 1e-12);
    EXPECT_EQ(d.GetProjectionExtension2(), 0);
    EXPECT_EQ(d.GetOutsideLength1(), 0);
}

TEST_F(ArcDimensionComputeTest, InvalidResultsAnswerZero)
{
    AngularDimension2dFeature d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, gp_Pnt2d(40, 40));
    // The setter accepts a negative extension, so the refusal tested here comes from the update
    // itself.
    ASSERT_EQ(d.SetProjectionExtension1(-1), 1);
    EXPECT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 0);

    ArcDimension2dFeature arc = ArcLength(10, 0, 90, 5);
    arc.SetProjectionOffsetOrLineLength2(-1);
    EXPECT_EQ(FeatureCreator::UpdateArcDimensionFeature(&arc, 1, nullptr, 0), 0);
    // No measured arc, and a dimension arc on the centre.
    ArcDimension2dFeature flat = ArcLength(1e-7, 0, 90, 5);
    EXPECT_EQ(FeatureCreator::UpdateArcDimensionFeature(&flat, 1, nullptr, 0), 0);
    EXPECT_EQ(FeatureCreator::UpdateAngularDimensionFeature(nullptr, 1, nullptr, 0), 0);
}

TEST_F(ArcDimensionComputeTest, CreationBuildsAComputedDimension)
{
    // The creators return a raw pointer that the caller owns, so each result goes straight into a
    // unique_ptr. The argument 0 before the text asks for a measured value; 1, as with the typed
    // text below, keeps the text passed in.
    std::unique_ptr<AngularDimension2dFeature> d(FeatureCreator::CreateAngularDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, 0, "", 0, gp_Pnt2d(40, 40), nullptr));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFeatureType(), FeatureTypeAngularDimension);
    EXPECT_EQ(ValueText(*d), "90.00ﾟ");
    EXPECT_NEAR(DirectionOf(d->GetValueTextPoint()), 45, 1e-9);

    std::unique_ptr<ArcDimension2dFeature> arc(FeatureCreator::CreateArcDimensionFeature(gp_Pnt2d(0, 0), 10, 0, 90,
        5, 0, "", 0, gp_Pnt2d(20, 20), nullptr));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetFeatureType(), FeatureTypeArcDimension);
    EXPECT_EQ(ValueText(*arc), "15.71");

    // A typed text stays.
    std::unique_ptr<AngularDimension2dFeature> typed(FeatureCreator::CreateAngularDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, 1, "R", 0, gp_Pnt2d(40, 40), nullptr));
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(ValueText(*typed), "R");
}

// The 1 after the text asks for free mode: the text stays exactly at the point given. The outside
// lengths come back as 0 instead of the 300 that an updated dimension can carry.
TEST_F(ArcDimensionComputeTest, CreationInFreeModeZeroesInsideOutsideLengths)
{
    std::unique_ptr<AngularDimension2dFeature> d(FeatureCreator::CreateAngularDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, 0, "", 1, gp_Pnt2d(70, 70), nullptr));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetOutsideLength1(), 0);
    EXPECT_EQ(d->GetOutsideLength2(), 0);
    ExpectNear(d->GetValueTextPoint(), 70, 70);

    std::unique_ptr<ArcDimension2dFeature> arc(FeatureCreator::CreateArcDimensionFeature(gp_Pnt2d(0, 0), 10, 0, 90,
        5, 0, "", 1, gp_Pnt2d(30, 30), nullptr));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetOutsideLength1(), 0);
    EXPECT_EQ(arc->GetOutsideLength2(), 0);
}

// A refusal is a null pointer. Each call spoils one input: a radius near zero, arms or angles
// without a sweep, a text of 257 characters, or a refused setting.
TEST_F(ArcDimensionComputeTest, CreationRefusals)
{
    const CString tooLong(std::string(257, '1').c_str());
    const DimensionSetting refused = RefusedSetting();
    auto angular = [](double radius, gp_Pnt2d end, const CString& text, const DimensionSetting* setting) {
        return std::unique_ptr<AngularDimension2dFeature>(FeatureCreator::CreateAngularDimensionFeature(
            gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), end, radius, 1, text, 0, gp_Pnt2d(40, 40), setting));
    };
    EXPECT_EQ(angular(5e-8, gp_Pnt2d(0, 10), "", nullptr), nullptr);
    EXPECT_EQ(angular(50, gp_Pnt2d(20, 0), "", nullptr), nullptr);
    EXPECT_EQ(angular(50, gp_Pnt2d(0, 10), tooLong, nullptr), nullptr);
    EXPECT_EQ(angular(50, gp_Pnt2d(0, 10), "", &refused), nullptr);

    // The text flag is 0 here, so the value would be measured anyway, yet a text that is too long
    // is still refused.
    auto arc = [](double radius, double endAngle, const CString& text) {
        return std::unique_ptr<ArcDimension2dFeature>(FeatureCreator::CreateArcDimensionFeature(gp_Pnt2d(0, 0),
            radius, 0, endAngle, 5, 0, text, 0, gp_Pnt2d(20, 20), nullptr));
    };
    EXPECT_EQ(arc(1e-7, 90, ""), nullptr);
    EXPECT_EQ(arc(10, 0, ""), nullptr);
    EXPECT_EQ(arc(10, 90, tooLong), nullptr);
}

TEST_F(ArcDimensionComputeTest, CreationKeepsTheSettingsAutomaticHorizontalPosition)
{
    DimensionSetting setting = UndefinedSetting();
    setting.SetAutoHorizonPos(1);
    TextSetting font;
    font.SetAllUndefValue();
    font.SetTextHeight(kTextHeight);
    setting.SetDimTextFont(font);
    std::unique_ptr<AngularDimension2dFeature> d(FeatureCreator::CreateAngularDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, 0, "", 0, Polar(50, 150), &setting));
    ASSERT_NE(d, nullptr);
    // The point at 150 is 60 degrees past the end arm. A centred text would have gone to 45, so
    // this position shows that the setting's automatic choice was in force during creation.
    EXPECT_EQ(d->GetHorizonPos(), DimHorizonSpecified);
    EXPECT_NEAR(DirectionOf(d->GetValueTextPoint()), 150, 1e-9);
}

} // namespace
