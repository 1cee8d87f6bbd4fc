// The expression evaluator: grammar, functions, constants, errors and the simplifying step.
#include "ExpressionEvaluator.h"
#include "MfcString.h"
#include "PhysicalConstantTable.h"

#include "CommaLocaleTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Feeds expressions to ExpressionEvaluator and checks the value, the position and the error text
// it gives back. Position 0 with no text means success, and position 0 with a text means that all
// was read but a step failed. A higher position is the character, counted from 1, where reading
// stopped. The helper Evaluate uses a new evaluator each time, so tests about state kept between
// calls build their own. A last part covers the simplifying step, the constant table and a comma
// locale.
constexpr char PARSER_ERROR[] = " General Parser Error blocked!";
// The leading blank belongs to the text, because it can follow the position message: "Error found
// on position 6! Divide by zero!".
constexpr char NEGATIVE_BASE[] = " No SQRT from neg. values!";
constexpr char DIVIDE_BY_ZERO[] = " Divide by zero!";

// The defaults are values that no good result has, so an output the evaluator never set cannot
// pass for success.
struct Result {
    double value = 0.0;
    int position = -1;
    std::string error = "unset";
    bool IsValid() const { return position == 0 && error.empty(); }
};

// The number x stands for X in the text, and simplify says whether the text is simplified before
// it is read.
Result Evaluate(const std::string& text, bool simplify = true, double x = 0.0)
{
    ExpressionEvaluator evaluator;
    Result r;
    CString error("unset");
    r.value = evaluator.Evaluate(CString(text), x, r.position, error, simplify);
    r.error = error.str();
    return r;
}

TEST(ExpressionEvaluator, ReadsValidExpressions)
{
    struct Case {
        const char* text;
        double value;
    };
    // These pin the grammar's own rules. Powers group from the left, 2^3^2 = 8^2 = 64, and a sign
    // binds before the power, -2^2 = 4. A missing closing bracket is accepted, a second decimal
    // point ends the number's value at 1.2, and a function may do without brackets, as in EXP0. A
    // comma works as the decimal mark only through the simplifying step.
    const Case cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2^3^2", 64},
        {"-2^2", 4},
        {"2*-3", -6},
        {"(-8)^3", -512},
        {"(-2)^-2", 0.25},
        {"0^2", 0},
        {"(1+2", 3},
        {"3*[1+1]", 6},
        {"{2}*3", 6},
        {"2,5", 2.5},
        {"1.2.3", 1.2},
        {".5+5.", 5.5},
        {"100/3", 100.0 / 3.0},
        {"10-4-3", 3},
        {"12/3/2", 2},
        {" 1 + 2 ", 3},
        {"++3", 3},
        {"_C", 299792458},
        {"_c*2", 599584916},
        {"_h", 6.6260755e-34},
        {"_h_BAR", 1.05457266e-34},
        {"_h_bar_mevs", 6.582122e-22},
        {"_hBARc2", 0.38937966},
        {"_Alpha", 7.29735308e-3},
        {"A+1", 1},
        {"a+1", 1},
        {"h*2+1", 1},
        {"DEG(PI)", 180},
        {"PI", 3.141592653589793},
        {"2*PI", 2 * 3.141592653589793},
        {"ABS(-3)", 3},
        {"SQRT(16)", 4},
        {"COSH(0)", 1},
        {"SINH 0", 0},
        {"EXP(41)", std::exp(41.0)},
        {"EXP0", 1},
        {"LN(1)", 0},
        {"LOG(1000)", 3},
        {"INT(-7.9)", -7},
        {"SIGN(-2)", -1},
        {"SIGN 0", 0},
        {"ARCSIN(1)", 3.141592653589793 / 2},
        {"ARCCOS(-1)", 3.141592653589793},
        {"ARCTAN(1)*4", 3.141592653589793},
        {"ARCOSH(1)", 0},
        {"KGV(12)", 12},
        {"SQRT(1)*4", 4},
        {"3*(1)^2", 3},
        {"2^(1)*3", 6},
        {"(1)*5", 5},
        {"   ", 0},
        {"()", 0},
    };
    for (const Case& c : cases) {
        const Result r = Evaluate(c.text);
        EXPECT_TRUE(r.IsValid()) << c.text << ": " << r.position << r.error;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
}

TEST(ExpressionEvaluator, FunctionsOfRadiansAndOfX)
{
    const Result sine = Evaluate("SIN(RAD(30))");
    EXPECT_TRUE(sine.IsValid());
    // Converting 30 degrees to radians rounds, so the sine is compared within a tolerance, not
    // exactly.
    EXPECT_NEAR(sine.value, 0.5, 1e-15);
    // X = 0 is read as the smallest normal float, so that sin(x) and 1/x stay defined.
    const Result small = Evaluate("sin(x)");
    EXPECT_TRUE(small.IsValid());
    // For so small an argument the sine equals the argument.
    EXPECT_DOUBLE_EQ(small.value, 1.1754943508222875e-38);
    EXPECT_DOUBLE_EQ(Evaluate("X*2", true, 4.0).value, 8.0);
    EXPECT_DOUBLE_EQ(Evaluate("ARSINH(-2)").value, std::asinh(-2.0));
    // artanh(0.5) = 0.5 * ln(1.5 / 0.5), which is 0.5 * ln 3.
    EXPECT_DOUBLE_EQ(Evaluate("ARTANH(0.5)").value, 0.5 * std::log(3.0));
}

TEST(ExpressionEvaluator, ReportsErrorsWithTheValueReadOn)
{
    const std::string digits400(400, '9');
    // 1e-401 lies far below the smallest double, so it reads as 0.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    struct Case {
        std::string text;
        double value;
        const char* error;
    };
    // A failed step hands on the value it had, and reading goes on: 10/0 leaves 10, so 10/0+1
    // gives 11, and SQRT(-4) leaves -4. A missing operand counts as 0: 5* gives 0, 10+ gives 10
    // and 2^ gives 2^0 = 1.
    const Case cases[] = {
        {"10/0", 10, DIVIDE_BY_ZERO},
        {"10/0+1", 11, DIVIDE_BY_ZERO},
        {"SQRT(-4)", -4, PARSER_ERROR},
        {"EXP(42)", 42, PARSER_ERROR},
        {"(-8)^(1/3)", -8, NEGATIVE_BASE},
        {"0^1", 0, NEGATIVE_BASE},
        {"(-2)^0.5", -2, NEGATIVE_BASE},
        {"LN(0)", 0, PARSER_ERROR},
        {"LN(-1)", -1, PARSER_ERROR},
        {"LOG(0)", 0, PARSER_ERROR},
        {"COT(0)", 0, PARSER_ERROR},
        {"ARTANH(1)", 1, PARSER_ERROR},
        {"ARTANH(-1)", -1, PARSER_ERROR},
        {"ARCOSH(0.5)", 0.5, PARSER_ERROR},
        {"ARCOSH(-2)", -2, PARSER_ERROR},
        {"ARCSIN(1.0000001)", 1.0000001, PARSER_ERROR},
        {"ARCCOS(2)", 2, PARSER_ERROR},
        {"10^400", 10, PARSER_ERROR},
        {"0^-2", 0, PARSER_ERROR},
        {"COSH(1000)", 1000, PARSER_ERROR},
        {"SINH(1000)*0", 0, PARSER_ERROR},
        {"INT(10^10)", 1e10, PARSER_ERROR},
        {digits400, 0, PARSER_ERROR},
        {"5*", 0, PARSER_ERROR},
        {"10+", 10, PARSER_ERROR},
        {"2^", 1, PARSER_ERROR},
        {"-", 0, PARSER_ERROR},
        {"(1+", 1, PARSER_ERROR},
    };
    for (const Case& c : cases) {
        const Result r = Evaluate(c.text);
        // Position 0 despite the error: the text was read to its end.
        EXPECT_EQ(r.position, 0) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
    // A run too small to tell from 0 is 0, not an error.
    const Result small = Evaluate(tiny);
    EXPECT_TRUE(small.IsValid());
    EXPECT_EQ(small.value, 0.0);
}

TEST(ExpressionEvaluator, StopsAtWhatItCannotRead)
{
    struct Case {
        const char* text;
        bool simplify;
        int position;
        const char* error;
    };
    // In 1e5 reading stops at the e, since there is no exponent form. The blank, tab and comma
    // cases run without simplifying, which would otherwise change the text first. An error met
    // earlier is added after the position, as in 10/0 Q.
    const Case cases[] = {
        {"1e5", true, 2, "Error found on position 2!"},
        {"Q", true, 1, "Error found on position 1!"},
        {"1+2)", true, 4, "Error found on position 4!"},
        {"2 3", false, 3, "Error found on position 3!"},
        {"@5", true, 1, "Error found on position 1!"},
        {"10/0 Q", false, 6, "Error found on position 6! Divide by zero!"},
        {"1\t", false, 2, "Error found on position 2!"},
        {"2,5", false, 2, "Error found on position 2!"},
    };
    for (const Case& c : cases) {
        const Result r = Evaluate(c.text, c.simplify);
        EXPECT_EQ(r.position, c.position) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
    // Reading stops at the lead byte of a double-byte character.
    const Result wide = Evaluate("1+\x82\x50");
    // The byte 0x82 is the third character, after 1 and +.
    EXPECT_EQ(wide.position, 3);
}

// Empty text returns 0 without touching position or error, so a caller must set both beforehand.
// Text of blanks alone is different: it counts as read, and the outs are set.
TEST(ExpressionEvaluator, EmptyTextLeavesTheOutsAlone)
{
    ExpressionEvaluator evaluator;
    int position = 7;
    CString error("kept");
    EXPECT_EQ(evaluator.Evaluate(CString(), 5.0, position, error, true), 0.0);
    EXPECT_EQ(position, 7);
    EXPECT_EQ(error, "kept");
}

// One evaluator serves all the calls here, with failing and good texts in turn, so that a leftover
// error, position or x would show.
TEST(ExpressionEvaluator, KeepsNothingBetweenCalls)
{
    ExpressionEvaluator evaluator;
    int position = 0;
    CString error;
    evaluator.Evaluate(CString("10/0"), 0.0, position, error, true);
    EXPECT_EQ(error, DIVIDE_BY_ZERO);
    EXPECT_EQ(evaluator.Evaluate(CString("1+1"), 0.0, position, error, true), 2.0);
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(error.IsEmpty());
    evaluator.Evaluate(CString("1e5"), 0.0, position, error, true);
    EXPECT_EQ(evaluator.Evaluate(CString("x"), 3.0, position, error, false), 3.0);
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(error.IsEmpty());
}

TEST(ExpressionEvaluator, LimitsTheNesting)
{
    const int limit = ExpressionEvaluator::MAX_NESTING;
    // Simplifying is off for this text, since it would strip the redundant brackets and the depth
    // would never be reached.
    const std::string deepest = std::string(limit, '(') + "1" + std::string(limit, ')');
    EXPECT_TRUE(Evaluate(deepest, false).IsValid());
    const Result tooDeep = Evaluate("(" + deepest + ")", false);
    // The first bracket beyond the limit is the one reported.
    EXPECT_EQ(tooDeep.position, limit + 1);
    EXPECT_NE(tooDeep.error.find(PARSER_ERROR), std::string::npos);
    // Unary minus operands and function arguments count as levels too.
    std::string minus;
    // Each "-(" takes two levels, so this many repeats go past the limit. The missing closing
    // brackets are not the cause, as they are accepted elsewhere.
    for (int i = 0; i < limit; ++i)
        minus += "-(";
    EXPECT_FALSE(Evaluate(minus + "1", false).IsValid());
    std::string functions;
    for (int i = 0; i < limit; ++i)
        functions += "ABS";
    // A chain of functions takes one level for each name: exactly the limit passes, and one more
    // fails.
    EXPECT_TRUE(Evaluate(functions + "1", false).IsValid());
    EXPECT_FALSE(Evaluate("ABS" + functions + "1", false).IsValid());
    for (const bool simplify : {true, false}) {
        // Without closing brackets there are no pairs to remove, so even the simplified text is
        // too deep and must fail with an error, not exhaust the stack.
        EXPECT_FALSE(Evaluate(std::string(100000, '('), simplify).IsValid());
        EXPECT_FALSE(Evaluate(std::string(100000, '(') + "1", simplify).IsValid());
        const std::string deep = std::string(100000, '(') + "1+(2)" + std::string(100000, ')');
        // Here the outer pairs match, so simplifying removes them and the sum can be read;
        // unsimplified, the text is too deep.
        EXPECT_EQ(Evaluate(deep, simplify).IsValid(), simplify) << simplify;
    }
}

TEST(ExpressionEvaluator, SimplifiesWithoutChangingValues)
{
    ExpressionEvaluator evaluator;
    struct Case {
        const char* text;
        const char* simplified;
    };
    // All kinds of bracket become round ones, and blanks go. A pair around the whole text is
    // dropped only if its two ends belong together, so (1)+(2) stays as it is. Brackets round a
    // bare number in a product stay, those round x go, and SQRT(1)*4 keeps its argument's.
    // Unbalanced text keeps its brackets.
    const Case cases[] = {
        {" ( (1 + 2) ) ", "1+2"},
        {"{1,5}", "1.5"},
        {"[2]*[3]", "(2)*(3)"},
        {"(1)+(2)", "(1)+(2)"},
        {"((1)+(2))", "(1)+(2)"},
        {"(1+2))", "(1+2))"},
        {"2*((3+4))", "2*(3+4)"},
        {"SIN(((1)))", "SIN(1)"},
        {"2*(x)", "2*x"},
        {"(sin(x))*2", "sin(x)*2"},
        {"+(x)*3", "x*3"},
        {"++5\t", "5"},
        {"SQRT(1)*4", "SQRT(1)*4"},
        {"3*(1)^2", "3*(1)^2"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluator.SimplifyText(CString(c.text)).str(), c.simplified) << c.text;
    // A double-byte character whose trail byte is a bracket stays whole ("ー" is 0x81 0x5B).
    const std::string longVowel("\x81\x5B");
    // Handled byte by byte, 0x5B would be taken for an opening square bracket and the character
    // destroyed.
    EXPECT_EQ(evaluator.SimplifyText(CString(longVowel + " 1")).str(), longVowel + "1");

    const char* expressions[] = {"((1+2)*(3-4))", "2*((3))^2", "-(x)*3+(x)", "((x)*2)", "(sin(x))", "(2)^(3)",
        "SQRT((((4))))", "(((1)))+(((2)))", "+((5))"};
    for (const char* text : expressions) {
        // The unsimplified reading is the reference, with x = 2 so that the terms in x do not
        // vanish.
        const Result plain = Evaluate(text, false, 2.0);
        const Result simplified = Evaluate(text, true, 2.0);
        EXPECT_TRUE(plain.IsValid()) << text;
        EXPECT_TRUE(simplified.IsValid()) << text;
        EXPECT_DOUBLE_EQ(plain.value, simplified.value) << text;
    }
}

// Constants are numbered from 1. Slot 0 is empty, the slot after the last holds the end mark
// "***", and beyond it the name is empty again.
TEST(PhysicalConstantTable, NamesValuesAndLookup)
{
    PhysicalConstantTable table;
    EXPECT_STREQ(table.GetName(0), "");
    EXPECT_STREQ(table.GetName(1), "_LAMBDA_BAR_e");
    EXPECT_STREQ(table.GetName(PhysicalConstantTable::CONSTANT_COUNT), "_h_BAR");
    EXPECT_STREQ(table.GetName(PhysicalConstantTable::CONSTANT_COUNT + 1), "***");
    EXPECT_STREQ(table.GetName(PhysicalConstantTable::CONSTANT_COUNT + 2), "");
    EXPECT_EQ(table.GetPhysicalConstant(CString("_C")), 299792458.0);
    // The lookup ignores case.
    EXPECT_EQ(table.GetPhysicalConstant(CString("_n_a")), 6.0221367e+23);
    // An unknown name gives 0, and so does the end mark. A constant with the value 0 could
    // therefore not be told from a missing one.
    EXPECT_EQ(table.GetPhysicalConstant(CString("_x")), 0.0);
    EXPECT_EQ(table.GetPhysicalConstant(CString("***")), 0.0);
    // Every constant reads by its name; none is 0, and no two names differ only in case.
    for (int i = 1; i <= PhysicalConstantTable::CONSTANT_COUNT; ++i) {
        const CString name(table.GetName(i));
        EXPECT_NE(table.GetValue(i), 0.0) << name.str();
        EXPECT_EQ(table.GetPhysicalConstant(name), table.GetValue(i)) << name.str();
        // Reads the name through the grammar as well, so a name that the evaluator cannot take in
        // whole would show up here.
        const Result r = Evaluate(name.str());
        EXPECT_TRUE(r.IsValid()) << name.str();
        EXPECT_EQ(r.value, table.GetValue(i)) << name.str();
    }
}

class EvaluatorCommaLocale : public CommaLocale { };

// A reader that followed the locale, as strtod does, would stop at the point in 2.5. The mark must
// stay the point, whatever the locale.
TEST_F(EvaluatorCommaLocale, ReadsThePointAsTheDecimalMark)
{
    EXPECT_DOUBLE_EQ(Evaluate("2.5*2").value, 5.0);
    EXPECT_DOUBLE_EQ(Evaluate("2,5").value, 2.5);
    // Unsimplified, so the number reader is tested on the text as given.
    EXPECT_DOUBLE_EQ(Evaluate("0.25", false).value, 0.25);
}

} // namespace
