/*
 * Checks how dimension values become text and how stored text is read back as a number, without
 * any measuring or layout. Numbers and angles are formatted directly, while tolerance texts, width
 * conversion and the reading of angles go through a small access class. Tables of cases cover
 * rounding, signs, carries and bounds. The tolerance tests reuse one dimension and the same
 * strings over several calls, and a call may rewrite the value text, so their steps depend on
 * order and reset that text where needed.
 */
#include "AngularDimension2dFeature.h"
#include "Cp932.h"
#include "DimensionText.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"

#include <gtest/gtest.h>

#include <string>

// Forwards to helpers of DimensionText. The tolerance type is taken from the dimension at each
// call, so a test chooses it by setting it there first. The value text is both input and output:
// it can supply the base of the limits and can come back changed.
class DimensionTextTestAccess {
public:
    static BOOL MakeToleranceText(double value, const Dimension2dFeatureBase& dimension, CString& t1, CString& t2,
        CString& valueText, DimSeparateTextType separator = DimSeparateNone,
        CString prefix = CString())
    {
        return DimensionText::MakeToleranceText(value, &dimension, t1, t2, valueText, dimension.GetToleranceType(),
            separator, prefix);
    }
    static BOOL MakeToleranceTextForAngleDMS(double value, const AngularDimension2dFeature& dimension, CString& t1,
        CString& t2, CString& valueText)
    {
        return DimensionText::MakeToleranceTextForAngleDMS(value, &dimension, t1, t2, valueText,
            dimension.GetToleranceType());
    }
    static CString FullWidth(const CString& text) { return DimensionText::ConvertTextToFullWidthText(text); }
    static CString HalfWidth(CString text)
    {
        // Converts in place, so the wrapper works on its by-value copy and leaves the caller's
        // text alone.
        DimensionText::ConvertWideDimTextToHalfDimText(text);
        return text;
    }
    static double ReadDMS(const CString& text) { return DimensionText::ConvertTextAngleDMSToDimValue(text); }
};

namespace {

using Access = DimensionTextTestAccess;

CString U8(const char* utf8)
{
    return CStringFromUtf8(utf8);
}

// The degree mark in code page 932: one byte, 0xDF.
CString Dms(const char* ascii)
{
    CString text(ascii);
    // Replaces each 'd', so the input must not hold one for another reason. The placeholder also
    // avoids literals such as "30\xDF15", where the hex escape would swallow the digits after it.
    text.Replace('d', '\xDF');
    return text;
}

// A step rounds to its nearest multiple before formatting: 12.26 / 0.5 = 24.52 gives 25 steps and
// "12.50", 12.24 gives 24 steps and "12.00". A step of 0 means none, and one as small as 1e-7
// leaves the text unchanged. With zeroVisible off, trailing zeros go, and the point too if nothing
// follows it.
TEST(DimensionTextValueTest, ConvertDimValueToText)
{
    const struct Case {
        double value;
        short precision;
        BOOL zeroVisible;
        DimSeparateTextType separator;
        double step;
        BOOL preRound;
        const char* text;
    } cases[] = {
        {12.375, 2, 1, DimSeparateNone, 0, 1, "12.38"},
        {12.375, 0, 1, DimSeparateNone, 0, 1, "12"},
        {-12.375, 2, 1, DimSeparateNone, 0, 1, "-12.38"},
        {12.5, 2, 0, DimSeparateNone, 0, 0, "12.5"},
        {12.0, 2, 0, DimSeparateNone, 0, 0, "12"},
        {12.26, 2, 1, DimSeparateNone, 0.5, 1, "12.50"},
        {12.24, 2, 1, DimSeparateNone, 0.5, 1, "12.00"},
        {12.26, 2, 1, DimSeparateNone, 1e-7, 1, "12.26"},
        {-12.26, 2, 1, DimSeparateNone, 0.5, 1, "-12.26"},
        {1234567.891, 1, 1, DimSeparateComma, 0, 0, "1,234,567.9"},
        {1234567.891, 1, 1, DimSeparateSpace, 0, 0, "1 234 567.9"},
        {123456.0, 0, 1, DimSeparateComma, 0, 0, "123,456"},
        {999.0, 0, 1, DimSeparateComma, 0, 0, "999"},
        {1.005, 2, 1, DimSeparateNone, 0, 1, "1.01"}, // the pre-rounding removes the binary noise
        // A zero result has no sign; grouping counts digits only.
        {-0.001, 2, 1, DimSeparateNone, 0, 1, "0.00"},
        {-0.0, 1, 0, DimSeparateNone, 0, 0, "0"},
        {-123.45, 2, 1, DimSeparateComma, 0, 0, "-123.45"},
        {-1234.5, 1, 1, DimSeparateComma, 0, 0, "-1,234.5"},
        // Precisions outside 0 to 6 are bounded.
        {1.23456789, 9, 1, DimSeparateNone, 0, 0, "1.234568"},
        {1.6, -3, 1, DimSeparateNone, 0, 0, "2"},
        // Values past 2^31 steps and past 1e9 with the pre-rounding.
        {3e9 + 0.7, 0, 1, DimSeparateNone, 1.0, 1, "3000000001"},
        {1.5e9, 2, 1, DimSeparateNone, 0, 1, "1500000000.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(DimensionText::ConvertDimValueToText(c.value, c.precision, c.zeroVisible, c.separator,
                      c.step, c.preRound)),
            c.text)
            << c.value << " precision " << c.precision;
    }
}

// Precision 0 ends at degrees, 1 at minutes, 2 at seconds, and each one above adds a decimal to
// the seconds. Rounding happens at the last unit shown and carries upward: 10.99999 is 10 degrees
// 59' 59.964", which at one decimal becomes 60.0 and so 11 degrees. Full turns are taken off, so
// 390 reads as 30.
TEST(DimensionTextValueTest, ConvertDimValueToTextForAngleDMS)
{
    const struct Case {
        double angle;
        // An int rather than the enum, so that the table can hold values outside its range.
        int precision;
        BOOL zeroVisible;
        const char* text; // d stands for the degree mark
    } cases[] = {
        {30.5, 0, 1, "31d"},
        {30.5, 1, 1, "30d30'"},
        {30.2525, 2, 1, "30d15'9\""},
        {-30.25, 1, 1, "-30d15'"},
        {390, 0, 1, "30d"},
        {10.99999, 3, 1, "11d0'0.0\""},
        {10.99999, 3, 0, "11d0'0\""},
        {12.5125, 4, 1, "12d30'45.00\""},
        {59.99999999, 1, 1, "60d0'"},    // the minutes carry into the degrees
        {-0.0000001, 1, 1, "0d0'"},      // no sign on a zero result
        {30.5, 11, 1, "30d30'0.0000\""}, // bounded to 6
        {30.5, -1, 1, "31d"},            // bounded to 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(DimensionText::ConvertDimValueToTextForAngleDMS(c.angle,
                      static_cast<AngleDMS_Precision>(c.precision), c.zeroVisible, TRUE)),
            std::string(Dms(c.text)))
            << c.angle << " precision " << c.precision;
    }
}

TEST(DimensionTextValueTest, ToleranceTextsByType)
{
    LinearDimension2dFeature d;
    // The tolerance strings start filled, so an empty result shows that the call cleared them.
    CString t1("x"), t2("x"), value("25");

    d.SetToleranceType(DimToleranceOneTier);
    // With one tier the sign of the tolerance is dropped, as the text carries ± itself.
    d.SetTolerance1(-0.05);
    EXPECT_FALSE(Access::MakeToleranceText(25, d, t1, t2, value));
    EXPECT_EQ(t1, U8("±0.05"));
    EXPECT_TRUE(t2.IsEmpty());

    d.SetToleranceType(DimToleranceTwoTier);
    d.SetTolerance1(0.1);
    d.SetTolerance2(-0.2);
    Access::MakeToleranceText(25, d, t1, t2, value);
    EXPECT_EQ(t1, "+0.10");
    EXPECT_EQ(t2, "-0.20");
    d.SetTolerance1(0.0);
    Access::MakeToleranceText(25, d, t1, t2, value);
    EXPECT_EQ(t1, "0.00");

    d.SetToleranceType(DimToleranceMinimum);
    Access::MakeToleranceText(25, d, t1, t2, value);
    EXPECT_EQ(value, "25 min.");
    // The second call gets a text that already ends in the mark and must not append another.
    Access::MakeToleranceText(25, d, t1, t2, value);
    EXPECT_EQ(value, "25 min.");
    EXPECT_TRUE(t1.IsEmpty() && t2.IsEmpty());
    value = "25";
    Access::MakeToleranceText(0, d, t1, t2, value);
    EXPECT_EQ(value, "25");
    d.SetToleranceType(DimToleranceMaximum);
    Access::MakeToleranceText(25, d, t1, t2, value);
    EXPECT_EQ(value, "25 max.");

    value = "25";
    d.SetToleranceType(DimToleranceTheoretical);
    EXPECT_TRUE(Access::MakeToleranceText(25, d, t1, t2, value));
    EXPECT_TRUE(t1.IsEmpty() && t2.IsEmpty());
    d.SetToleranceType(static_cast<DimToleranceType>(42));
    EXPECT_FALSE(Access::MakeToleranceText(25, d, t1, t2, value));
    EXPECT_TRUE(t1.IsEmpty() && t2.IsEmpty());
}

// With a measured value of 0 the base comes from the text: prefix and separators are skipped and
// full-width digits are read, so "R12.5" gives 12.5 + 0.1 and 12.5 - 0.1. Text without a number
// counts as 0. The limits carry the grouping but not the prefix, and the value text stays as it
// was.
TEST(DimensionTextValueTest, LimitsReadTheStoredValueText)
{
    RadiusDimension2dFeature d;
    d.SetToleranceType(DimToleranceLimits);
    d.SetTolerance1(0.1);
    d.SetTolerance2(-0.1);
    const struct Case {
        const char* what;
        CString valueText;
        DimSeparateTextType separator;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"prefix R", "R12.5", DimSeparateNone, "12.60", "12.40"},
        {"full-width R", U8("Ｒ１２．５"), DimSeparateNone, "12.60", "12.40"},
        {"phi", U8("φ１２．５"), DimSeparateNone, "12.60", "12.40"},
        {"grouped", "1,234.5", DimSeparateComma, "1,234.60", "1,234.40"},
        {"grouped by spaces", "1 234.5", DimSeparateSpace, "1 234.60", "1 234.40"},
        {"no number", "abc", DimSeparateNone, "0.10", "-0.10"},
    };
    for (const Case& c : cases) {
        CString t1, t2, value = c.valueText;
        Access::MakeToleranceText(0, d, t1, t2, value, c.separator, CString("R"));
        EXPECT_EQ(std::string(t1), c.upper) << c.what;
        EXPECT_EQ(std::string(t2), c.lower) << c.what;
        EXPECT_EQ(value, c.valueText) << c.what;
    }

    // A measured value is the base; a hidden value leaves the prefix when there is none.
    CString t1, t2, value("R20");
    Access::MakeToleranceText(20, d, t1, t2, value);
    EXPECT_EQ(t1, "20.10");
    d.SetVisibleDimValue(0);
    // The text shrinks to "R", yet the limit is still 20.10: the number has to be read from "R20"
    // before the text is replaced.
    Access::MakeToleranceText(0, d, t1, t2, value, DimSeparateNone, CString("R"));
    EXPECT_EQ(value, "R");
    EXPECT_EQ(t1, "20.10");
    value = "R20";
    Access::MakeToleranceText(20, d, t1, t2, value, DimSeparateNone, CString("R"));
    EXPECT_EQ(value, "R20");

    d.SetValueTextManualMode(1);
    Access::MakeToleranceText(20, d, t1, t2, value);
    EXPECT_TRUE(t1.IsEmpty() && t2.IsEmpty());
}

TEST(DimensionTextValueTest, AngularTolerancesInDegreesMinutesSeconds)
{
    AngularDimension2dFeature d;
    d.SetToleranceAngleUnit(DimAngleUnitDMS);
    d.SetToleranceAngleDMSPrecision(AngleDMS_Minute);
    d.SetTolerance1(0.5);
    d.SetTolerance2(-0.25);
    CString t1, t2, value(Dms("30d"));

    d.SetToleranceType(DimToleranceOneTier);
    Access::MakeToleranceTextForAngleDMS(30, d, t1, t2, value);
    EXPECT_EQ(t1, U8("±") + Dms("0d30'"));
    d.SetToleranceType(DimToleranceTwoTier);
    Access::MakeToleranceTextForAngleDMS(30, d, t1, t2, value);
    EXPECT_EQ(t1, "+" + Dms("0d30'"));
    EXPECT_EQ(t2, "-" + Dms("0d15'"));

    // Limits from a stored text in the value's unit.
    d.SetToleranceType(DimToleranceLimits);
    d.SetAngleUnit(DimAngleUnitDMS);
    value = "+" + Dms("30d15'");
    Access::MakeToleranceTextForAngleDMS(0, d, t1, t2, value);
    EXPECT_EQ(t1, Dms("30d45'"));
    EXPECT_EQ(t2, Dms("30d0'"));
    d.SetAngleUnit(DimAngleUnitDegree);
    value = Dms("30.25d");
    Access::MakeToleranceTextForAngleDMS(0, d, t1, t2, value);
    EXPECT_EQ(t1, Dms("30d45'"));

    d.SetToleranceType(DimToleranceMaximum);
    value = Dms("30d");
    EXPECT_FALSE(Access::MakeToleranceTextForAngleDMS(30, d, t1, t2, value));
    EXPECT_EQ(value, Dms("30d max."));
    d.SetToleranceType(DimToleranceTheoretical);
    EXPECT_TRUE(Access::MakeToleranceTextForAngleDMS(30, d, t1, t2, value));
}

TEST(DimensionTextValueTest, FullWidthAndBack)
{
    // Every single-byte character becomes its full-width form; double-byte characters stay.
    EXPECT_EQ(Access::FullWidth("12.50"), U8("１２．５０"));
    EXPECT_EQ(Access::FullWidth(U8("±0.05")), U8("±０．０５"));
    EXPECT_EQ(Access::FullWidth("(R a~)"), U8("（Ｒ　ａ～）"));
    // The half-width voicing mark becomes a character of its own and is not merged with the kana
    // before it.
    EXPECT_EQ(Access::FullWidth(U8("ｶﾞｰ")), U8("カ゛ー"));
    EXPECT_EQ(Access::FullWidth(Dms("30d15'9\"")), CString("\x82\x52\x82\x4F\x81\x4B\x82\x50\x82\x54\xFA\x56\x82\x58\xFA\x57"));
    EXPECT_TRUE(Access::FullWidth("").IsEmpty());

    // Typed full-width marks and what the full-width form made of the half-width ones.
    EXPECT_EQ(Access::HalfWidth(CString("\x82\x52\x82\x4F\x81\x8B\x82\x50\x82\x54\x81\x8C")), Dms("30d15'"));
    // The round trip must also restore the sign, the decimal point and all three angle marks.
    EXPECT_EQ(Access::HalfWidth(Access::FullWidth(Dms("-30d15'9.5\""))), Dms("-30d15'9.5\""));
    EXPECT_EQ(Access::HalfWidth(U8("＋１．５″")), "+1.5\"");
    EXPECT_EQ(Access::HalfWidth(U8("Ｒ漢字")), U8("Ｒ漢字"));
}

// Degrees, minutes and seconds are summed as d + m/60 + s/3600, and a missing unit counts as 0. A
// leading minus applies to the whole sum: -30d15'36" is -(30 + 0.25 + 0.01) = -30.26.
TEST(DimensionTextValueTest, ConvertTextAngleDMSToDimValue)
{
    const struct Case {
        CString text;
        double angle;
    } cases[] = {
        {Dms("30d15'"), 30.25},
        {Access::HalfWidth(CString("\x82\x52\x82\x4F\x81\x8B\x82\x50\x82\x54\x81\x8C")), 30.25},
        {Dms("-30d15'36\""), -(30.0 + 15.0 / 60 + 36.0 / 3600)},
        {Dms("10d"), 10.0},
        {"15'", 0.25},
        {"9.5\"", 9.5 / 3600},
        {"abc", 0.0},
        // A trail byte 0xDF is no degree mark: no degrees, and no minutes before the prime.
        {CString("\x88\xDF") + "15'", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Access::ReadDMS(c.text), c.angle, 1e-12) << std::string(CStringToUtf8(c.text));
}

} // namespace
