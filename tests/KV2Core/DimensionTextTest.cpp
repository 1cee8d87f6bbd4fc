// Composition of dimension texts, measured with the fixed test measurer: a half-width
// character is half its height wide (times the width ratio), every line its height high.
#include "AngularDimension2dFeature.h"
#include "Cp932.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionText.h"
#include "FixedTextMeasurer.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "ResolveRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using resolvetest::ExpectPoint;
using Part = DimensionText;

constexpr double kHeight = 2.5;
// A quarter of the text height, 0.625 here. It serves both as the border inside the box and as the
// gap between parts of full height; a smaller part brings a smaller gap, a quarter of its own
// height.
constexpr double kMargin = kHeight * 0.25;

// The width of n half-width characters at the height and width ratio.
double HalfWidth(int n, double height, double ratio = 1.0)
{
    return n * FixedTextMeasurer::kHalfAdvance * height * ratio;
}

class DimensionTextTest : public ::testing::Test {
protected:
    DimensionTextTest() { d.SetValueTextHeight(kHeight); }

    FixedTextMeasurer measurer;
    LinearDimension2dFeature d;
};

// A manual value text wins over the measured 25.0 passed in, so an empty one leaves nothing to
// compose. Even the margins, which otherwise add 1.25 in each direction, are dropped.
TEST_F(DimensionTextTest, NoTextComposesToNothing)
{
    d.SetValueTextManualMode(1);
    d.SetValueText("");
    const DimensionText text(25.0, gp_Pnt2d(3, 4), &d);
    EXPECT_EQ(text.totalWidth, 0.0);
    EXPECT_EQ(text.totalHeight, 0.0);
    // Relies on PreAddText having the lowest number of the range and on the numbers up to
    // AfterAddText2 having no gaps.
    for (int part = Part::PreAddText; part <= Part::AfterAddText2; ++part)
        EXPECT_TRUE(text.PartText(part).IsEmpty()) << part;
}

// The point passed in is the lower left corner of the box, and the value starts one margin in from
// it. "25.00" is 5 * 0.5 * 2.5 = 6.25 wide, so the box measures 7.5 by 3.75 and reaches from (10,
// 20) to (17.5, 23.75).
TEST_F(DimensionTextTest, ValueAloneSitsOneMarginInsideTheBox)
{
    const gp_Pnt2d p(10, 20);
    const DimensionText text(25.0, p, &d);
    EXPECT_EQ(text.PartText(Part::DimValueText), "25.00");
    const double w = HalfWidth(5, kHeight);
    EXPECT_DOUBLE_EQ(text.margin, 0.625);
    EXPECT_DOUBLE_EQ(text.PartWidth(Part::DimValueText), w);
    EXPECT_DOUBLE_EQ(text.PartHeight(Part::DimValueText), kHeight);
    EXPECT_DOUBLE_EQ(text.totalWidth, w + 1.25);
    EXPECT_DOUBLE_EQ(text.totalHeight, kHeight + 1.25);
    ExpectPoint(text.boxCorners[0], 10, 20);
    ExpectPoint(text.boxCorners[1], 10 + w + 1.25, 20);
    ExpectPoint(text.boxCorners[2], 10 + w + 1.25, 20 + kHeight + 1.25);
    ExpectPoint(text.boxCorners[3], 10, 20 + kHeight + 1.25);
    ExpectPoint(text.basePoint, 10.625, 20.625);
    ExpectPoint(text.PartPosition(Part::DimValueText), 10.625, 20.625);
    EXPECT_FALSE(text.boxed);
}

TEST_F(DimensionTextTest, PreAddedTextMovesTheValueByItsWidthAndAMargin)
{
    d.SetPreAddText("M");
    const DimensionText text(25.0, gp_Pnt2d(0, 0), &d);
    ExpectPoint(text.PartPosition(Part::PreAddText), kMargin, kMargin);
    // Left border 0.625, "M" 1.25 and a gap of 0.625 put the value at 2.5; the box becomes 9.375
    // wide.
    ExpectPoint(text.PartPosition(Part::DimValueText), kMargin + HalfWidth(1, kHeight) + kMargin, kMargin);
    EXPECT_DOUBLE_EQ(text.totalWidth, HalfWidth(1, kHeight) + kMargin + HalfWidth(5, kHeight) + 2 * kMargin);
}

// The size ratio counts twice in a tolerance's width: it scales the height and is applied again as
// the width ratio. At 0.5 a tier is 1.25 high and 5 * 0.5 * 1.25 * 0.5 = 1.5625 wide. The lower
// tier stands level with the value, so a higher block sticks out at the top: at 0.75 the tiers
// need 3.75 and the box grows from 3.75 to 5.
TEST_F(DimensionTextTest, BottomAlignedTolerancesStandOnTheValueBaseline)
{
    d.SetToleranceType(DimToleranceTwoTier);
    d.SetTolerance1(0.1);
    d.SetTolerance2(-0.2);
    const struct Case {
        double ratio;
        double totalHeight;
    } cases[] = {
        {0.5, kHeight + 2 * kMargin},             // the two tiers together are as high as the value
        {0.75, 2 * 0.75 * kHeight + 2 * kMargin}, // higher: the box grows
    };
    for (const Case& c : cases) {
        d.SetToleranceTextSizeRatio(c.ratio);
        const DimensionText text(25.0, gp_Pnt2d(0, 0), &d);
        EXPECT_EQ(text.PartText(Part::ToleranceText1), "+0.10");
        EXPECT_EQ(text.PartText(Part::ToleranceText2), "-0.20");
        const double h = c.ratio * kHeight;
        EXPECT_DOUBLE_EQ(text.PartHeight(Part::ToleranceText1), h);
        EXPECT_DOUBLE_EQ(text.PartWidth(Part::ToleranceText1), HalfWidth(5, h, c.ratio));
        const gp_Pnt2d value = text.PartPosition(Part::DimValueText);
        const double x = value.X() + HalfWidth(5, kHeight) + c.ratio * kHeight * 0.25;
        ExpectPoint(text.PartPosition(Part::ToleranceText2), x, value.Y());
        ExpectPoint(text.PartPosition(Part::ToleranceText1), x, value.Y() + h);
        EXPECT_DOUBLE_EQ(text.totalHeight, c.totalHeight) << c.ratio;
        // x already holds the left border, so one margin is taken off before both are added.
        EXPECT_DOUBLE_EQ(text.totalWidth, x + HalfWidth(5, h, c.ratio) - kMargin + 2 * kMargin) << c.ratio;
    }
}

TEST_F(DimensionTextTest, CentredBlockTwiceAsHighGrowsTheBoxEvenly)
{
    d.SetToleranceType(DimToleranceTwoTier);
    d.SetTolerance1(0.1);
    d.SetTolerance2(-0.2);
    d.SetToleranceTextSizeRatio(1.0);
    d.SetToleranceVerticalTrueUpType(TextTrueUpMiddle);
    const DimensionText text(25.0, gp_Pnt2d(0, 0), &d);
    // Half the difference of the heights above and below the value.
    EXPECT_DOUBLE_EQ(text.totalHeight, 2 * kHeight + 2 * kMargin);
    const double y0 = kMargin + kHeight / 2;
    EXPECT_DOUBLE_EQ(text.PartPosition(Part::DimValueText).Y(), y0);
    EXPECT_DOUBLE_EQ(text.PartPosition(Part::ToleranceText1).Y(), y0 + kHeight / 2);
    EXPECT_DOUBLE_EQ(text.PartPosition(Part::ToleranceText2).Y(), y0 - kHeight / 2);

    // Top alignment hangs the block from the value's top.
    d.SetToleranceVerticalTrueUpType(TextTrueUpTop);
    // The whole overhang of 2.5 now lies below the value, which moves up to 3.125, level with the
    // upper tier.
    const DimensionText top(25.0, gp_Pnt2d(0, 0), &d);
    EXPECT_DOUBLE_EQ(top.totalHeight, 2 * kHeight + 2 * kMargin);
    EXPECT_DOUBLE_EQ(top.PartPosition(Part::DimValueText).Y(), kMargin + kHeight);
    EXPECT_DOUBLE_EQ(top.PartPosition(Part::ToleranceText1).Y(), kMargin + kHeight);
    EXPECT_DOUBLE_EQ(top.PartPosition(Part::ToleranceText2).Y(), kMargin);
}

// The setting alone draws no parentheses; there must be tolerance texts to enclose. The minimum
// type writes its mark into the value text and leaves none.
TEST_F(DimensionTextTest, ParenthesesSpanTheToleranceBlock)
{
    d.SetToleranceAddParenthesis(1);
    d.SetToleranceType(DimToleranceMinimum);
    const DimensionText minimum(25.0, gp_Pnt2d(0, 0), &d);
    EXPECT_EQ(minimum.PartText(Part::DimValueText), "25.00 min.");
    EXPECT_TRUE(minimum.PartText(Part::LeftParenthesis).IsEmpty());
    EXPECT_TRUE(minimum.PartText(Part::RightParenthesis).IsEmpty());

    d.SetToleranceType(DimToleranceTwoTier);
    d.SetTolerance1(0.1);
    d.SetTolerance2(-0.2);
    const DimensionText text(25.0, gp_Pnt2d(0, 0), &d);
    EXPECT_EQ(text.PartText(Part::LeftParenthesis), "(");
    EXPECT_EQ(text.PartText(Part::RightParenthesis), ")");
    const double tier = 0.5 * kHeight;
    EXPECT_DOUBLE_EQ(text.PartHeight(Part::LeftParenthesis), 2 * tier);
    // A parenthesis is as high as both tiers together, 2.5, and so 1 * 0.5 * 2.5 * 0.5 = 0.625
    // wide. No gap separates it from the tolerances: they start at 7.1875 + 0.625 = 7.8125, and
    // the closing one follows at 9.375.
    EXPECT_DOUBLE_EQ(text.PartWidth(Part::LeftParenthesis), HalfWidth(1, 2 * tier, 0.5));
    const double open = kMargin + HalfWidth(5, kHeight) + tier * 0.25;
    const double tolerance = open + HalfWidth(1, 2 * tier, 0.5);
    const double close = tolerance + HalfWidth(5, tier, 0.5);
    ExpectPoint(text.PartPosition(Part::LeftParenthesis), open, kMargin);
    ExpectPoint(text.PartPosition(Part::ToleranceText2), tolerance, kMargin);
    ExpectPoint(text.PartPosition(Part::RightParenthesis), close, kMargin);
    EXPECT_DOUBLE_EQ(text.totalWidth, close + HalfWidth(1, 2 * tier, 0.5) + kMargin);

    // Limits of a hand-typed value have no tolerance texts, so nothing to enclose.
    d.SetToleranceType(DimToleranceLimits);
    d.SetValueTextManualMode(1);
    d.SetValueText("25");
    // Passing -1 means there is no measured value, and the text stored in the dimension is used.
    const DimensionText manual(-1, gp_Pnt2d(0, 0), &d);
    EXPECT_TRUE(manual.PartText(Part::ToleranceText1).IsEmpty());
    EXPECT_TRUE(manual.PartText(Part::LeftParenthesis).IsEmpty());
}

// The narrower tier of a block is shifted within the width of the wider one. In the middle block,
// 0.625 against 1.25, centring moves "AB" by 0.3125; in the after block, 1.25 against 3.75, right
// alignment moves "X" by 2.5.
TEST_F(DimensionTextTest, AddedTextTiersAlign)
{
    d.SetMiddleAddTextType(DimAddTextTwoTiers);
    d.SetMiddleAddText1("AB");
    d.SetMiddleAddText2("ABCD");
    d.SetMiddleAddTextHorizonTrueUpType(TextTrueUpCenter);
    d.SetAfterAddText1("X");
    d.SetAfterAddText2("XYZ");
    d.SetAfterAddTextHorizonTrueUpType(TextTrueUpRight);
    d.SetAfterAddTextSizeRatio(1.0);

    // The second tiers only with two tiers.
    d.SetAfterAddTextType(DimAddTextOneTier);
    EXPECT_TRUE(DimensionText(25.0, gp_Pnt2d(0, 0), &d).PartText(Part::AfterAddText2).IsEmpty());
    d.SetAfterAddTextType(DimAddTextTwoTiers);
    const DimensionText text(25.0, gp_Pnt2d(0, 0), &d);

    const double tier = 0.5 * kHeight;
    const double xm = kMargin + HalfWidth(5, kHeight) + tier * 0.25;
    const double narrow = HalfWidth(2, tier, 0.5), wide = HalfWidth(4, tier, 0.5);
    EXPECT_DOUBLE_EQ(text.PartPosition(Part::MiddleAddText1).X(), xm + (wide - narrow) / 2);
    EXPECT_DOUBLE_EQ(text.PartPosition(Part::MiddleAddText2).X(), xm);
    // No tolerance: the after block follows the middle block after its own space.
    const double xa = xm + wide + kHeight * 0.25;
    EXPECT_DOUBLE_EQ(text.PartPosition(Part::AfterAddText1).X(), xa + HalfWidth(2, kHeight));
    EXPECT_DOUBLE_EQ(text.PartPosition(Part::AfterAddText2).X(), xa);
    EXPECT_DOUBLE_EQ(text.totalWidth, xa + HalfWidth(3, kHeight) + kMargin);
    // Two after tiers as high as the value each: bottom-aligned, the box doubles.
    EXPECT_DOUBLE_EQ(text.totalHeight, 2 * kHeight + 2 * kMargin);
    EXPECT_DOUBLE_EQ(text.PartPosition(Part::AfterAddText1).Y(), kMargin + kHeight);
}

TEST_F(DimensionTextTest, FullWidthConvertsTheValueButNotTheAddedTexts)
{
    d.SetToFullWidth(1);
    d.SetPreAddText("M");
    const DimensionText text(12.5, gp_Pnt2d(0, 0), &d);
    EXPECT_EQ(text.PartText(Part::DimValueText), CStringFromUtf8("１２．５０"));
    EXPECT_EQ(text.PartText(Part::PreAddText), "M");
    EXPECT_DOUBLE_EQ(text.PartWidth(Part::DimValueText), 5 * FixedTextMeasurer::kFullAdvance * kHeight);
}

// The prefix or unit mark comes from the kind of dimension. Rounding to the step comes before the
// grouping: 1234.3 / 0.5 = 2468.6 becomes 2469 steps, hence 1234.5 and "1,234.50".
TEST_F(DimensionTextTest, ValueTextByKind)
{
    AngularDimension2dFeature angular;
    RadiusDimension2dFeature radius;
    DiameterDimension2dFeature diameter;
    AngularDimension2dFeature dms;
    dms.SetAngleUnit(DimAngleUnitDMS);
    dms.SetAngleDMSPrecision(AngleDMS_Minute);
    LinearDimension2dFeature stepped;
    stepped.SetRound(0.5);
    stepped.SetSeparateTextType(DimSeparateComma);
    // The DMS literal is split after \xDF because a hex escape takes in all hex digits that
    // follow; \xDF30 would be read as one character out of range.
    const struct Case {
        const char* what;
        const Dimension2dFeatureBase* dimension;
        double value;
        CString text;
    } cases[] = {
        {"angular", &angular, 30.5, "30.50\xDF"},
        {"angular in DMS", &dms, 30.5, "30\xDF"
                                       "30'"},
        {"radius", &radius, 12.5, "R12.50"},
        {"diameter", &diameter, 12.5, CStringFromUtf8("φ12.50")},
        {"linear with step and grouping", &stepped, 1234.3, "1,234.50"},
        {"stored text", &stepped, -1, stepped.GetValueText()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DimensionText(c.value, gp_Pnt2d(0, 0), c.dimension).PartText(Part::DimValueText), c.text) << c.what;

    radius.SetAddRPhi(0);
    EXPECT_EQ(DimensionText(12.5, gp_Pnt2d(0, 0), &radius).PartText(Part::DimValueText), "12.50");
}

// Goes from value to stored text and back: 30.25 is composed in full width, stored, and read again
// because -1 brings no value. The limits 30.25 + 0.1 and 30.25 - 0.1 come out in decimal degrees
// although the value is in minutes, since the test sets the unit of the value but not that of the
// tolerances.
TEST_F(DimensionTextTest, LimitsOfAFullWidthAngleReadItsValue)
{
    AngularDimension2dFeature angular;
    angular.SetValueTextHeight(kHeight);
    angular.SetAngleUnit(DimAngleUnitDMS);
    angular.SetAngleDMSPrecision(AngleDMS_Minute);
    angular.SetToFullWidth(1);
    angular.SetToleranceType(DimToleranceLimits);
    angular.SetTolerance1(0.1);
    angular.SetTolerance2(-0.1);
    // The stored text as the composition wrote it: "30ﾟ15'" in full width.
    angular.SetValueText(DimensionText(30.25, gp_Pnt2d(0, 0), &angular).PartText(Part::DimValueText));
    EXPECT_EQ(angular.GetValueText(), CString("\x82\x52\x82\x4F\x81\x4B\x82\x50\x82\x54\xFA\x56"));

    const DimensionText text(-1, gp_Pnt2d(0, 0), &angular);
    EXPECT_EQ(text.PartText(Part::ToleranceText1), CStringFromUtf8("３０．３５゜"));
    EXPECT_EQ(text.PartText(Part::ToleranceText2), CStringFromUtf8("３０．１５゜"));
}

TEST_F(DimensionTextTest, TheoreticallyExactIsBoxed)
{
    d.SetToleranceType(DimToleranceTheoretical);
    EXPECT_TRUE(DimensionText(25.0, gp_Pnt2d(0, 0), &d).boxed);
}

TEST_F(DimensionTextTest, GetDimPartsTextFeature)
{
    d.SetValueText("25.00");
    d.SetValueTextPoint(gp_Pnt2d(50, 50));
    d.SetValueTextAngle(90);
    d.SetColorNo(3);
    d.SetDimTextColorNo(7);
    d.SetRecordID(12);
    d.SetLayerID(4);
    d.SetToleranceType(DimToleranceOneTier);

    Text2dFeature part;
    // An empty part and a number that is no part both give 0; the one-tier type has no second
    // tolerance text.
    EXPECT_EQ(DimensionText::GetDimPartsTextFeature(d, Part::ToleranceText2, part), 0);
    EXPECT_EQ(DimensionText::GetDimPartsTextFeature(d, static_cast<Part::textTypeID>(13), part), 0);

    ASSERT_EQ(DimensionText::GetDimPartsTextFeature(d, Part::DimValueText, part), 1);
    EXPECT_EQ(part.GetText(), "25.00");
    EXPECT_EQ(part.GetAlignment(), LocateBottomLeft);
    EXPECT_DOUBLE_EQ(part.GetAngle(), 90);
    EXPECT_DOUBLE_EQ(part.GetTextHeight(), kHeight);
    // The part takes the dimension's own colour number, not the text colour number 7 set above.
    EXPECT_EQ(part.GetColorNo(), 3);
    EXPECT_EQ(part.GetRecordID(), 12);
    EXPECT_EQ(part.GetLayerID(), 4);
    // The box (value and tolerance) is centred on the point and turned with it.
    const DimensionText text(-1, gp_Pnt2d(0, 0), &d);
    const double w = text.totalWidth, h = text.totalHeight;
    // Seen from the box centre, the value starts at (-w/2 + margin, -h/2 + margin). A turn by 90
    // degrees maps (x, y) to (-y, x), which gives (h/2 - margin, -w/2 + margin) to add to the text
    // point (50, 50).
    ExpectPoint(part.GetPoint(), 50 + h / 2 - kMargin, 50 - w / 2 + kMargin);

    ASSERT_EQ(DimensionText::GetDimPartsTextFeature(d, Part::ToleranceText1, part), 1);
    EXPECT_EQ(part.GetText(), CStringFromUtf8("±0.00"));
    EXPECT_DOUBLE_EQ(part.GetTextHeight(), 0.5 * kHeight);
    EXPECT_DOUBLE_EQ(part.GetWidthRatio(), 0.5);
}

} // namespace
