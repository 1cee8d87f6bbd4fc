// The readers of typed numbers, integers, pairs, scales and points.
#include "Cp932.h"
#include "NumberTextReaders.h"

#include <gtest/gtest.h>

#include <gp_Pnt2d.hxx>

#include <string>

namespace {

// The literals here are UTF-8, while the readers work on CP932 text, so the cases go through this
// conversion.
CString Text(const char* utf8)
{
    return CStringFromUtf8(utf8);
}

TEST(ConvertToHalfWidth, MapsTheFullWidthFormsAndNothingElse)
{
    std::u16string fullWidth;
    std::string expected;
    for (char16_t c = 0xFF01; c <= 0xFF5E; ++c) {
        fullWidth += c;
        // The full-width forms follow the order of ASCII from 0x21 to 0x7E, so a fixed shift maps
        // them: 0xFF11 gives 0x10 + 0x21 = 0x31, the digit 1.
        expected += static_cast<char>(c - 0xFF01 + 0x21);
    }
    // The full-width space lies outside that range and needs its own mapping.
    fullWidth += u'\u3000';
    expected += ' ';
    const CString converted = ConvertToHalfWidth(CStringFromUtf16(fullWidth.data(), fullWidth.size()));
    EXPECT_EQ(converted.str(), expected);

    // The ideographic comma, the long vowel mark, kanji and half-width katakana stay.
    const CString kept = Text("1、2ー漢ｱ");
    EXPECT_EQ(ConvertToHalfWidth(kept), kept);
    // Both codes of the full-width apostrophe.
    EXPECT_EQ(ConvertToHalfWidth(CString("\xEE\xFB\xFA\x56")).str(), "''");
    // A text that is no CP932 text stays as it is.
    for (const CString& bad : {Text("１") + CString("\x82"), CString("\x85\x40") + Text("１")})
        EXPECT_EQ(ConvertToHalfWidth(bad), bad);
}

TEST(EvaluateNumberText, ReadsFullWidthAndDecimalCommas)
{
    struct Case {
        const char* text;
        double value;
    };
    // The comma is a decimal comma here, so "1,5" is 1.5 and not a pair. A text of blanks gives 0,
    // while the empty text below is refused.
    const Case cases[] = {
        {"１２＋３", 15},
        {"12+3", 15},
        {"1,5", 1.5},
        {"１，５", 1.5},
        {"（２＊３）", 6},
        {"　１　", 1},
        {"   ", 0},
        {"ｓｑｒｔ（４）", 2},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(EvaluateNumberText(Text(c.text), value), 1) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    // There is no exponent form, a division by zero fails, and the ideographic comma is not a
    // decimal comma. The -1 shows that a refusal leaves the output alone; none of the good cases
    // gives -1.
    for (const char* text : {"", "Q", "10/0", "1e5", "5*", "１、５"}) {
        double value = -1;
        EXPECT_EQ(EvaluateNumberText(Text(text), value), 0) << text;
        EXPECT_EQ(value, -1) << text;
    }
}

TEST(EvaluateIntegerText, TruncatesTowardZero)
{
    struct Case {
        const char* text;
        int value;
    };
    // -7/2 is -3.5 and gives -3, where rounding down would give -4. Both ends of the int range are
    // accepted. The lowest is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    const Case cases[] = {{"7/2", 3}, {"-7/2", -3}, {" 42 ", 42}, {"2^31-1", 2147483647}, {"-2^31", -2147483647 - 1}};
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(EvaluateIntegerText(Text(c.text), value), 1) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // This reader is stricter than EvaluateNumberText: blanks alone and full-width digits are
    // refused. So is 2^31, one past the largest int.
    for (const char* text : {"", "  ", "１２", "Q", "2^31", "3*10^9"}) {
        int value = -1;
        EXPECT_EQ(EvaluateIntegerText(Text(text), value), 0) << text;
        EXPECT_EQ(value, -1) << text;
    }
}

TEST(EvaluatePairText, ReadsOneOrTwoExpressions)
{
    struct Case {
        const char* text;
        double a;
        double b;
    };
    // Here the comma separates two expressions, so "1+1,2*3" gives 2 and 6. A single expression
    // fills both outputs.
    const Case cases[] = {{"5", 5, 5}, {"1+1,2*3", 2, 6}, {"1, 2", 1, 2}, {"-1,(2)", -1, 2}};
    for (const Case& c : cases) {
        double a = -1;
        double b = -1;
        EXPECT_EQ(EvaluatePairText(Text(c.text), a, b), 1) << c.text;
        EXPECT_DOUBLE_EQ(a, c.a) << c.text;
        EXPECT_DOUBLE_EQ(b, c.b) << c.text;
    }
    for (const char* text : {"", "1,", ",1", "1,Q", "Q,1", "１，２"}) {
        double a = -1;
        double b = -1;
        EXPECT_EQ(EvaluatePairText(Text(text), a, b), 0) << text;
        // In "1,Q" the first half is a valid number, yet a stays -1: nothing is written unless the
        // whole text can be read.
        EXPECT_EQ(a, -1) << text;
        EXPECT_EQ(b, -1) << text;
    }
}

TEST(EvaluateScaleText, SplitsAtTheSlash)
{
    struct Case {
        const char* text;
        double numerator;
        double denominator;
    };
    // The slash splits the text and does not divide: "2*3 / 1+1" gives 6 and 2, where plain
    // arithmetic would give 7. A text without a slash serves as both parts, so "50" gives 50 and
    // 50.
    const Case cases[] = {{"1/50", 1, 50}, {"50", 50, 50}, {"2*3 / 1+1", 6, 2}, {"１／５０", 1, 50}};
    for (const Case& c : cases) {
        double numerator = -1;
        double denominator = -1;
        EXPECT_EQ(EvaluateScaleText(Text(c.text), numerator, denominator), 1) << c.text;
        EXPECT_DOUBLE_EQ(numerator, c.numerator) << c.text;
        EXPECT_DOUBLE_EQ(denominator, c.denominator) << c.text;
    }
    for (const char* text : {"", "1/", "/2", "/", "1/Q", "1/2/0"}) {
        double numerator = -1;
        double denominator = -1;
        EXPECT_EQ(EvaluateScaleText(Text(text), numerator, denominator), 0) << text;
        // For "1/Q" the left side reads well but is not stored, since the right side fails.
        EXPECT_EQ(numerator, -1) << text;
    }
}

TEST(EvaluatePointText, ReadsCartesianPolarAndRelativePoints)
{
    struct Case {
        const char* text;
        double x;
        double y;
        int relative;
        int polar;
    };
    // A leading @ sets relative, and < sets polar. A polar point is not converted: "50<30" gives X
    // 50 for the distance and Y 30 for the angle, so the caller has to look at the flag. The
    // ideographic comma separates the coordinates here.
    const Case cases[] = {
        {"@100, 50", 100, 50, 1, 0},
        {"100,50", 100, 50, 0, 0},
        {"50<30", 50, 30, 0, 1},
        {"@50<30", 50, 30, 1, 1},
        {"10、20", 10, 20, 0, 0},
        {"＠１０，２＊１０", 10, 20, 1, 0},
        {"５０＜３０", 50, 30, 0, 1},
        {"@ 1+1 , (3) ", 2, 3, 1, 0},
    };
    for (const Case& c : cases) {
        gp_Pnt2d point(-1, -1);
        int relative = -1;
        int polar = -1;
        EXPECT_EQ(EvaluatePointText(Text(c.text), point, relative, polar), 1) << c.text;
        EXPECT_DOUBLE_EQ(point.X(), c.x) << c.text;
        EXPECT_DOUBLE_EQ(point.Y(), c.y) << c.text;
        EXPECT_EQ(relative, c.relative) << c.text;
        EXPECT_EQ(polar, c.polar) << c.text;
    }
    // A blank before the @ is refused, although blanks after it are accepted above. A comma and a
    // < cannot be mixed in one point.
    for (const char* text : {"", " @10,0", "3", "1,", "@,1", "1,Q", "1,2<3", "@@1,2"}) {
        gp_Pnt2d point(-1, -1);
        int relative = -1;
        int polar = -1;
        EXPECT_EQ(EvaluatePointText(Text(text), point, relative, polar), 0) << text;
        EXPECT_EQ(point.X(), -1) << text;
        // The flags are written even on a refusal: they become 0 while the point keeps its -1
        // values.
        EXPECT_EQ(relative, 0) << text;
        EXPECT_EQ(polar, 0) << text;
    }
}

TEST(ClassifyNumberText, TellsNumbersFromPairs)
{
    struct Case {
        const char* text;
        int kind;
    };
    // The result is 1 for a single number, 2 for two values joined by a comma or <, and 0 for
    // anything else. An @ needs two values, so "@5" gives 0, and full-width digits are not read
    // here.
    const Case cases[] = {
        {"5", 1},
        {"2*(3+4)", 1},
        {"1,2", 2},
        {"@1<2", 2},
        {"@1,2", 2},
        {"1<2", 2},
        {"1,Q", 0},
        {"Q", 0},
        {"", 0},
        {"1,", 0},
        {"@5", 0},
        {"１", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyNumberText(Text(c.text)), c.kind) << c.text;
}

TEST(IsNumberText, AcceptsOneExpression)
{
    struct Case {
        const char* text;
        int result;
    };
    // A leading @ is allowed before a single number, in either width, so "@5" passes here though
    // ClassifyNumberText gives 0 for it. The @ alone is not enough.
    const Case cases[] = {
        {"@5", 1},
        {"5", 1},
        {"＠５", 1},
        {"1,2", 0},
        {"1<2", 0},
        {"1、2", 0},
        {"@", 0},
        {"", 0},
        {"Q", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNumberText(Text(c.text)), c.result) << c.text;
}

} // namespace
