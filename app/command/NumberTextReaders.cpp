/*
 * Reads typed texts as numbers, integers, pairs, scales and points, with ExpressionEvaluator
 * working out each part. A reader splits the text at its separator where it has one, evaluates the
 * parts into local variables and hands the numbers out only when all parts are valid. The number,
 * scale and point readers and IsNumberText first turn full-width characters into ASCII; the
 * integer and pair readers and ClassifyNumberText pass on the text without that step.
 */
#include "NumberTextReaders.h"

#include "Cp932.h"
#include "ExpressionEvaluator.h"
#include "MfcString.h"

#include <gp_Pnt2d.hxx>

#include <climits>
#include <cmath>
#include <string>

namespace {

constexpr char16_t FULL_WIDTH_FIRST = 0xFF01;
constexpr char16_t FULL_WIDTH_LAST = 0xFF5E;
constexpr char16_t IDEOGRAPHIC_SPACE = 0x3000;
constexpr char16_t REPLACEMENT_CHARACTER = 0xFFFD;

// The ideographic comma, which the point readers take for a comma.
const CString& IdeographicComma()
{
    static const CString comma = CStringFromUtf8("、");
    return comma;
}

bool IsAscii(const CString& text)
{
    for (const char c : text.str()) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // pass as ASCII.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// One evaluation with X = 0 and the simplifying step; valid only without any error.
int Evaluate(ExpressionEvaluator& evaluator, const CString& text, double& value)
{
    int position = 0;
    CString error;
    const double result = evaluator.Evaluate(text, 0.0, position, error, true);
    // Success needs both the position still at 0 and an empty error text; otherwise value is left
    // alone.
    if (position != 0 || !error.IsEmpty())
        return 0;
    value = result;
    return 1;
}

// Both parts non-empty and both valid expressions, read by one evaluator.
int EvaluateBoth(const CString& left, const CString& right, double& a, double& b)
{
    if (left.IsEmpty() || right.IsEmpty())
        return 0;
    ExpressionEvaluator evaluator;
    // Evaluation stops at the first failure, when a may already be written. The callers therefore
    // pass local variables and not their own outputs.
    return Evaluate(evaluator, left, a) && Evaluate(evaluator, right, b) ? 1 : 0;
}

// Removes a leading "@"; 1 when there was one.
int RemoveRelativeMark(CString& text)
{
    if (text.IsEmpty() || text[0] != '@')
        return 0;
    text = text.Mid(1);
    return 1;
}

// Splits at the first separator; without one both parts are the whole text.
void Split(const CString& text, int at, CString& left, CString& right)
{
    // Find gives -1 without a separator, so the pair text "5" is read as 5 and 5.
    if (at < 0) {
        left = text;
        right = text;
    } else {
        left = text.Left(at);
        right = text.Mid(at + 1);
    }
}

// The first "," or, without one, the first "<"; -1 when there is neither.
int PointSeparator(const CString& text)
{
    const int comma = text.Find(',');
    return comma >= 0 ? comma : text.Find('<');
}

CString HalfWidthWithCommas(const CString& text)
{
    CString converted = ConvertToHalfWidth(text);
    // The ideographic comma lies outside the range ConvertToHalfWidth maps, so it needs a step of
    // its own; ASCII text cannot contain it.
    if (!IsAscii(converted))
        converted.Replace(IdeographicComma(), ",");
    return converted;
}

} // namespace

CString ConvertToHalfWidth(const CString& text)
{
    if (IsAscii(text))
        return text;
    const std::string& bytes = text.str();
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        // Steps by whole characters from the start, so the second byte of a double-byte character
        // is never examined as a character by itself.
        if (!IsCp932LeadByte(static_cast<BYTE>(bytes[i]))) {
            out += bytes[i];
            ++i;
            continue;
        }
        // A lead byte without its partner makes the text malformed; the original comes back whole,
        // not half converted.
        if (i + 1 >= bytes.size())
            return text;
        const std::u16string unit = CStringToUtf16(CString(bytes.data() + i, 2));
        if (unit.size() != 1 || unit[0] == REPLACEMENT_CHARACTER)
            return text;
        // Full-width forms run parallel to ASCII from 0x21 on: the full-width "1", 0xFF11, gives
        // 0xFF11 - 0xFF01 + 0x21 = 0x31, the plain "1". Other double-byte characters are kept as
        // they are.
        if (unit[0] >= FULL_WIDTH_FIRST && unit[0] <= FULL_WIDTH_LAST)
            out += static_cast<char>(unit[0] - FULL_WIDTH_FIRST + 0x21);
        else if (unit[0] == IDEOGRAPHIC_SPACE)
            out += ' ';
        else
            out.append(bytes, i, 2);
        i += 2;
    }
    return CString(std::move(out));
}

int EvaluateNumberText(const CString& text, double& value)
{
    if (text.IsEmpty())
        return 0;
    const CString converted = ConvertToHalfWidth(text);
    if (converted.IsEmpty())
        return 0;
    ExpressionEvaluator evaluator;
    return Evaluate(evaluator, converted, value);
}

int EvaluateIntegerText(const CString& text, int& value)
{
    CString trimmed(text);
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return 0;
    ExpressionEvaluator evaluator;
    double number = 0.0;
    if (!Evaluate(evaluator, trimmed, number))
        return 0;
    // Cuts toward zero, 2.9 to 2 and -2.9 to -2. Cutting before the range test lets 2147483647.5
    // through as 2147483647.
    const double truncated = std::trunc(number);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too; casting such a value to int would be undefined.
    if (!(truncated >= INT_MIN && truncated <= INT_MAX))
        return 0;
    value = static_cast<int>(truncated);
    return 1;
}

int EvaluatePairText(const CString& text, double& first, double& second)
{
    if (text.IsEmpty())
        return 0;
    CString left;
    CString right;
    Split(text, text.Find(','), left, right);
    double a = 0.0;
    double b = 0.0;
    if (!EvaluateBoth(left, right, a, b))
        return 0;
    first = a;
    second = b;
    return 1;
}

int EvaluateScaleText(const CString& text, double& numerator, double& denominator)
{
    // Converted before the split, so that a full-width "／" separates too.
    const CString converted = ConvertToHalfWidth(text);
    CString left;
    CString right;
    Split(converted, converted.Find('/'), left, right);
    double a = 0.0;
    double b = 0.0;
    // An empty part is refused, so "1/" and "/2" fail and both outputs keep their values.
    if (!EvaluateNumberText(left, a) || !EvaluateNumberText(right, b))
        return 0;
    numerator = a;
    denominator = b;
    return 1;
}

int EvaluatePointText(const CString& text, gp_Pnt2d& point, int& relative, int& polar)
{
    // Cleared ahead of every exit, so both flags are 0 after a failure, while the point keeps its
    // old coordinates.
    relative = 0;
    polar = 0;
    if (text.IsEmpty())
        return 0;
    const CString converted = HalfWidthWithCommas(text);
    const int at = PointSeparator(converted);
    if (at < 0)
        return 0;
    const int isPolar = converted.Find('<') >= 0 ? 1 : 0;
    CString left = converted.Left(at);
    CString right = converted.Mid(at + 1);
    // Done before the trim, so that blanks behind the mark, as in "@ 10,5", are removed as well.
    const int isRelative = RemoveRelativeMark(left);
    left.Trim();
    right.Trim();
    double x = 0.0;
    double y = 0.0;
    if (!EvaluateBoth(left, right, x, y))
        return 0;
    // Polar input is stored as typed: "10<45" gives the coordinates 10 and 45 with polar set to 1.
    // The caller has to check that flag before using the point as X and Y.
    point.SetCoord(x, y);
    relative = isRelative;
    polar = isPolar;
    return 1;
}

// Gives 1 for a single valid expression, 2 for two valid parts around a separator and 0 otherwise.
// A leading "@" is dropped only in the two-part case.
int ClassifyNumberText(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    double a = 0.0;
    double b = 0.0;
    const int at = PointSeparator(text);
    if (at < 0) {
        ExpressionEvaluator evaluator;
        return Evaluate(evaluator, text, a) ? 1 : 0;
    }
    CString left = text.Left(at);
    RemoveRelativeMark(left);
    return EvaluateBoth(left, text.Mid(at + 1), a, b) ? 2 : 0;
}

int IsNumberText(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    CString converted = HalfWidthWithCommas(text);
    // Two-part input is no single number, whatever its parts hold.
    if (PointSeparator(converted) >= 0)
        return 0;
    RemoveRelativeMark(converted);
    // A lone "@" leaves nothing to evaluate.
    if (converted.IsEmpty())
        return 0;
    ExpressionEvaluator evaluator;
    double value = 0.0;
    return Evaluate(evaluator, converted, value);
}
