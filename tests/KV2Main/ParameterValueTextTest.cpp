// The value texts of numbers, pairs, points and scales, also under a comma-decimal locale.
#include "DoubleParameterItem.h"
#include "IntegerParameterItem.h"
#include "ParameterValueText.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"

#include "CommaLocaleTestUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

std::string Number(double value, int digits = PARAMETER_VALUE_DIGITS)
{
    // Starts with other content, so the comparison also shows that the text is replaced and not
    // appended to.
    CString text("stale");
    EXPECT_EQ(FormatNumberText(value, text, digits), 1) << value;
    return text.str();
}

TEST(FormatNumberText, WritesTheGeneralFormWithFourteenDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    // The exponent form begins below 0.0001 and once the whole part needs more than 14 digits:
    // 99999999999999 has 14 and is written out, while 1e14 has 15. Rounding to 14 digits also
    // hides the binary remainder of 0.1 + 0.2.
    const Case cases[] = {
        {12.0, "12"},
        {0.5, "0.5"},
        {0.00001, "1e-05"},
        {0.0001, "0.0001"},
        {1e14, "1e+14"},
        {99999999999999.0, "99999999999999"},
        {-2.25, "-2.25"},
        {0.0, "0"},
        {1.0 / 3.0, "0.33333333333333"},
        {0.1 + 0.2, "0.3"},
        {123456.789, "123456.789"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Number(c.value), c.text) << c.value;
}

TEST(FormatNumberText, FollowsTheDigitsAskedFor)
{
    EXPECT_EQ(Number(1.0 / 3.0, 3), "0.333");
    // The digits count all significant figures, not decimals, so the four figures of 1234 do not
    // fit into three.
    EXPECT_EQ(Number(1234.0, 3), "1.23e+03");
    EXPECT_EQ(Number(0.1 + 0.2, 17), "0.30000000000000004");
}

TEST(FormatNumberText, WritesNonFiniteValuesAsWords)
{
    EXPECT_EQ(Number(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(Number(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(FormatNumberText, JoinsPairsPointsAndScales)
{
    // One text is reused for all the calls, so each of them has to overwrite the result before it.
    CString text;
    EXPECT_EQ(FormatPointText(gp_Pnt2d(1, 2.5), text, PARAMETER_VALUE_DIGITS), 1);
    EXPECT_EQ(text, "1, 2.5");
    EXPECT_EQ(FormatPairText(-0.5, 3e20, text, PARAMETER_VALUE_DIGITS), 1);
    EXPECT_EQ(text, "-0.5, 3e+20");
    EXPECT_EQ(FormatScaleText(1, 50, text, PARAMETER_VALUE_DIGITS), 1);
    EXPECT_EQ(text, "1 / 50");
}

// A new item has no value yet, and its text must be empty rather than "0", which would read as a
// real input.
TEST(ParameterValueText, ItemsWriteTheirValuesAndNothingWhenEmpty)
{
    DoubleParameterItem number;
    LengthParameterItem length;
    AngleParameterItem angle;
    IntegerParameterItem integer;
    ScaleParameterItem scale;
    PointParameterItem point;
    EXPECT_TRUE(number.GetValueText().IsEmpty());
    EXPECT_TRUE(length.GetDisplayValueText().IsEmpty());
    EXPECT_TRUE(angle.GetDisplayValueText().IsEmpty());
    EXPECT_TRUE(integer.GetValueText().IsEmpty());
    EXPECT_TRUE(scale.GetValueText().IsEmpty());
    EXPECT_TRUE(point.GetValueText().IsEmpty());

    number.SetValue(0.5);
    length.SetValue(12.0);
    angle.SetValue(-45.0);
    integer.SetValue(-17);
    scale.SetScale(1, 50);
    point.SetPoint(gp_Pnt2d(1, 2.5));
    EXPECT_EQ(number.GetValueText(), "0.5");
    EXPECT_EQ(length.GetDisplayValueText(), "12");
    EXPECT_EQ(angle.GetDisplayValueText(), "-45");
    EXPECT_EQ(integer.GetValueText(), "-17");
    // The item writes its scale as a pair with a comma, unlike FormatScaleText, which puts a slash
    // between the numbers.
    EXPECT_EQ(scale.GetValueText(), "1, 50");
    EXPECT_EQ(point.GetValueText(), "1, 2.5");
}

// The comma already separates the two numbers of a pair. With a decimal comma as well, the point
// (1, 2.5) would become "1, 2,5" and could not be read back clearly.
TEST_F(CommaLocale, TextsKeepTheDecimalPoint)
{
    EXPECT_EQ(Number(0.5), "0.5");
    EXPECT_EQ(Number(12.0), "12");
    EXPECT_EQ(Number(0.00001), "1e-05");
    CString text;
    FormatPointText(gp_Pnt2d(1, 2.5), text, PARAMETER_VALUE_DIGITS);
    EXPECT_EQ(text, "1, 2.5");
    FormatScaleText(0.5, 50, text, PARAMETER_VALUE_DIGITS);
    EXPECT_EQ(text, "0.5 / 50");
    ScaleParameterItem scale;
    scale.SetScale(0.25, 1.5);
    EXPECT_EQ(scale.GetValueText(), "0.25, 1.5");
    IntegerParameterItem integer;
    // Long enough to show that no grouping marks of the locale get into the digits.
    integer.SetValue(1234567);
    EXPECT_EQ(integer.GetValueText(), "1234567");
}

} // namespace
