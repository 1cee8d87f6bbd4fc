// The value and tolerance texts of a dimension and their full-width and half-width forms.
// Numbers are written and read without the locale: a dimension reads the same everywhere.
#include "DimensionText.h"

#include "AngularDimension2dFeature.h"
#include "Cp932.h"
#include "Dimension2dFeatureBase.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr char kDegreeMark = '\xDF';           // "ﾟ", half-width
constexpr const char* kPlusMinus = "\x81\x7D"; // "±"
constexpr const char* kFullWidthR = "\x82\x71";
constexpr const char* kPhi = "\x83\xD3";
constexpr const char* kMinimum = " min.";
constexpr const char* kMaximum = " max.";

int BoundPrecision(int precision)
{
    // A precision of -1 becomes 0 and one of 9 becomes 6.
    return std::clamp(precision, 0, 6);
}

// Half away from zero; zero itself goes down, so the caller clears the sign of a zero result.
double RoundHalfAway(double value)
{
    // Adds the half towards the sign and cuts: 2.5 gives 3 and -2.5 gives -3.
    return std::trunc(value > 0.0 ? value + 0.5 : value - 0.5);
}

// Rounded at the decimals, with both powers taken by pow as the formatting has always done.
double RoundAt(double value, int decimals)
{
    // 1.25 at one decimal is scaled to 12.5, rounded to 13 and scaled back to 1.3.
    double rounded = RoundHalfAway(value * std::pow(10.0, decimals)) * std::pow(0.1, decimals);
    // Negative zero compares equal to zero, so this assignment replaces it with the positive one.
    if (rounded == 0.0)
        rounded = 0.0; // no "-0"
    return rounded;
}

// The buffer holds the longest fixed form of a double, 309 digits before the point, with a sign
// and the few decimals used here. A failed conversion gives an empty string.
CString FormatFixed(double value, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return CString();
    return CString(buffer, static_cast<int>(result.ptr - buffer));
}

// "12.50" to "12.5", "12.00" to "12".
void SuppressZeros(CString& text)
{
    // Without this check the zeros of a whole number would go too, and "100" would become "1".
    if (text.Find('.') < 0)
        return;
    text.TrimRight('0');
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '.')
        text = text.Left(text.GetLength() - 1);
}

// A separator in front of every group of three digits left of the decimal point; signs and
// other characters before the digits are not counted.
CString GroupDigits(const CString& text, const char* separator)
{
    // For "-1234567.89" the digits run from index 1 to the point at index 8. Separators go in
    // where the distance to the point is a multiple of three, which gives "-1,234,567.89".
    const std::string& s = text.str();
    size_t point = s.find('.');
    if (point == std::string::npos)
        point = s.size();
    size_t first = point;
    while (first > 0 && s[first - 1] >= '0' && s[first - 1] <= '9')
        --first;
    std::string out = s.substr(0, first);
    for (size_t i = first; i < point; ++i) {
        // The first digit is left out of the test, so "123" does not begin with a separator.
        if (i > first && (point - i) % 3 == 0)
            out += separator;
        out += s[i];
    }
    out += s.substr(point);
    return CString(std::move(out));
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The leading number of a text as the C library reads it (whitespace, a sign, then the longest
// number); 0 when there is none.
double ReadNumber(const CString& text)
{
    const char* p = text.GetString();
    const char* end = p + text.GetLength();
    // std::from_chars neither skips whitespace nor accepts a plus sign, so both are handled here
    // before the call.
    while (p < end && IsSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars would itself accept a minus, so without this check "--5" would be read as a
    // number.
    if (p < end && (*p == '+' || *p == '-'))
        return 0.0; // a second sign is no number
    double value = 0.0;
    if (std::from_chars(p, end, value, std::chars_format::general).ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

// The leading integer of a text; 0 when there is none or it does not fit.
double ReadInteger(const CString& text)
{
    const char* p = text.GetString();
    const char* end = p + text.GetLength();
    while (p < end && IsSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Reading stops at the first character that is not a digit, so "12.5" gives 12. The sign is
    // already off, so the value is not negative and negating it cannot overflow.
    long long value = 0;
    if (p < end && (*p == '+' || *p == '-'))
        return 0.0;
    if (std::from_chars(p, end, value).ec != std::errc())
        return 0.0;
    return static_cast<double>(negative ? -value : value);
}

bool StartsWith(const CString& text, const char* prefix)
{
    return text.str().starts_with(prefix);
}

// The full-width form (two bytes of code page 932) of each single-byte character, 0 for none:
// ASCII 0x20 to 0x7E, the half-width katakana and their marks.
const std::array<uint16_t, 256>& FullWidthTable()
{
    // Built once, on the first call, and shared from then on.
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t{};
        auto encode = [](char16_t c) -> uint16_t {
            const CString bytes = CStringFromUtf16(&c, 1);
            // An entry is kept when the character comes out as a lead byte and one more byte. The
            // 0 otherwise stored tells ConvertTextToFullWidthText to copy the byte unchanged.
            if (bytes.GetLength() != 2 || !IsCp932LeadByte(static_cast<BYTE>(bytes[0])))
                return 0;
            return static_cast<uint16_t>((static_cast<BYTE>(bytes[0]) << 8) | static_cast<BYTE>(bytes[1]));
        };
        // The space has its full-width form outside the run that the other characters follow.
        // Within that run the offset is constant: "A", 0x41, becomes U+FF21.
        t[0x20] = encode(u'\u3000');
        for (int c = 0x21; c <= 0x7E; ++c)
            t[c] = encode(static_cast<char16_t>(0xFF01 + (c - 0x21)));
        // 0xA1 to 0xDF in code order.
        const std::u16string kana = u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
                                    u"ハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
        // The string is indexed by the code less 0xA1, so it needs exactly 63 characters in this
        // order. The last one belongs to 0xDF, the byte used as the degree mark, which HalfWidthOf
        // turns back.
        for (int c = 0xA1; c <= 0xDF; ++c)
            t[c] = encode(kana[static_cast<size_t>(c - 0xA1)]);
        return t;
    }();
    return table;
}

// The single-byte form of a double-byte character of a typed or converted value, 0 for none.
char HalfWidthOf(uint16_t code)
{
    // The ten full-width digits are consecutive, so 0x8252 gives "3".
    if (code >= 0x824F && code <= 0x8258)
        return static_cast<char>('0' + (code - 0x824F));
    switch (code) {
    case 0x8144: // full stop
        return '.';
    case 0x818B: // degree sign
    case 0x814B: // the full-width form of the half-width degree mark
        return kDegreeMark;
    case 0x818C: // prime
    case 0xFA56: // full-width apostrophe
        return '\'';
    case 0x818D: // double prime
    case 0xFA57: // full-width quotation mark
        return '"';
    case 0x817B:
        return '+';
    case 0x817C:
        return '-';
    default:
        // No character above maps to a zero byte, so 0 can stand for no single-byte form.
        return 0;
    }
}

// The tolerance texts of every type, the numbers written by convert; the base of limits is
// read from a stored value text by readBase, and a hidden value leaves hiddenValue.
template <class Convert, class ReadBase>
BOOL ToleranceTexts(double value, const Dimension2dFeatureBase* dimension, CString& tolerance1Text,
    CString& tolerance2Text, CString& valueText, DimToleranceType type, Convert convert, ReadBase readBase,
    const CString& hiddenValue)
{
    const double tolerance1 = dimension->GetTolerance1();
    const double tolerance2 = dimension->GetTolerance2();
    // A minus comes from convert, so just the plus has to be added: 0.2 becomes "+0.2" and -0.1
    // becomes "-0.1", while zero has no sign.
    auto signedText = [&](double number) { return (number > 0.0 ? CString("+") : CString()) + convert(number); };

    tolerance1Text.Empty();
    tolerance2Text.Empty();
    switch (type) {
    case DimToleranceOneTier:
        // The mark stands for both directions, so the sign of the stored tolerance is dropped.
        tolerance1Text = kPlusMinus + convert(std::fabs(tolerance1));
        return FALSE;
    case DimToleranceTwoTier:
        tolerance1Text = signedText(tolerance1);
        tolerance2Text = signedText(tolerance2);
        return FALSE;
    case DimToleranceLimits:
        // In manual mode the limits are not computed and both texts stay empty, so InitTexts drops
        // the tolerance block.
        if (!dimension->GetValueTextManualMode()) {
            // A rebuilt dimension has no measured value, so its base is read back from the stored
            // text. A stored "R25" with tolerances 0.2 and -0.1 gives the limits 25.2 and 24.9.
            const double base = value > 0.0 || valueText.IsEmpty() ? value : readBase(valueText);
            tolerance1Text = convert(base + tolerance1);
            tolerance2Text = convert(base + tolerance2);
        }
        // This has to follow the computation of the limits, which may still need the value text as
        // their base.
        if (!dimension->GetVisibleDimValue() && !(value > 0.0))
            valueText = hiddenValue;
        return FALSE;
    case DimToleranceMinimum:
    case DimToleranceMaximum: {
        const char* suffix = type == DimToleranceMinimum ? kMinimum : kMaximum;
        // The suffix is added for a measured value alone; a stored text stays as it is. The search
        // keeps a manual text that already has the suffix from getting it twice.
        if (value > 0.0 && valueText.Find(suffix) < 0)
            valueText += suffix;
        return FALSE;
    }
    case DimToleranceTheoretical:
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// The roundings run from fine to coarse: noise at 10 decimals, then the step, then the precision.
// The text is made from the final number, so its zeros and grouping are those of the rounded
// value.
CString DimensionText::ConvertDimValueToText(double value, short precision, BOOL zeroVisible,
    DimSeparateTextType separator, double roundStep, BOOL preRound)
{
    const int decimals = BoundPrecision(precision);
    // Clears the noise of earlier arithmetic that would tip a half the wrong way: 2.4999999999999
    // becomes 2.5 and is written as 3 at precision 0.
    if (preRound)
        value = RoundAt(value, 10);
    // Goes to the nearest multiple, halves upwards. With a step of 0.5, 12.3 has the base 12 and a
    // rest of 0.3, at least 0.25, so it becomes 12.5, while 12.2 becomes 12. The limit also keeps
    // a step of 0 out of the division.
    if (roundStep > POINT_TOLERANCE && value > 0.0) {
        const double base = std::trunc(value / roundStep) * roundStep;
        value = value - base >= roundStep * 0.5 ? base + roundStep : base;
    }
    value = RoundAt(value, decimals);

    CString text = FormatFixed(value, decimals);
    if (!zeroVisible)
        SuppressZeros(text);
    if (separator != DimSeparateNone)
        text = GroupDigits(text, separator == DimSeparateComma ? "," : (separator == DimSeparateSpace ? " " : ""));
    return text;
}

// Splits the angle without its sign, rounds the smallest unit shown and carries upwards, so that
// neither 60 seconds nor 60 minutes is written. For 12.5825 the fraction is 2097 seconds, which is
// 34 minutes and 57 seconds.
CString DimensionText::ConvertDimValueToTextForAngleDMS(double angle, AngleDMS_Precision precision, BOOL zeroVisible,
    BOOL preRound)
{
    const int bounded = BoundPrecision(precision);
    if (preRound)
        angle = RoundAt(angle, 12);
    const bool negative = angle < 0.0;
    if (negative)
        angle = -angle;
    angle = GeometryTool::CorrectAngle(angle);
    double degrees = std::trunc(angle);
    const double fraction = angle - degrees;

    const CString mark(kDegreeMark);
    CString text;
    if (bounded == 0) {
        if (fraction >= 0.5)
            degrees += 1.0;
        text = FormatFixed(degrees, 0) + mark;
    } else {
        const double total = fraction * 3600.0;
        double minutes = std::trunc(total * (1.0 / 60.0));
        double seconds = total - 60.0 * minutes;
        CString secondsText;
        if (bounded == 1) {
            // With minutes as the smallest unit the seconds just decide the rounding: 34 minutes
            // 57 seconds becomes 35 minutes.
            if (seconds >= 30.0)
                minutes += 1.0;
        } else if (bounded == 2) {
            // Adding 1 works as rounding because the seconds are cut when written: 56.7 becomes
            // 57.7 and is written as 57. For 59.6 the sum 60.6 carries a minute and leaves 0.
            if (seconds - std::trunc(seconds) >= 0.5)
                seconds += 1.0;
            if (seconds >= 60.0) {
                seconds -= 60.0;
                minutes += 1.0;
            }
            secondsText = FormatFixed(std::trunc(seconds), 0);
        } else {
            const int decimals = bounded - 2;
            // Rounding comes before the carry test, since 59.96 at one decimal turns into 60 and
            // must move on to the minutes.
            seconds = RoundAt(seconds, decimals);
            if (seconds >= 60.0) {
                seconds -= 60.0;
                minutes += 1.0;
            }
            secondsText = FormatFixed(seconds, decimals);
            if (!zeroVisible)
                SuppressZeros(secondsText);
        }
        // This follows the seconds, whose carry may be what brings the minutes to 60.
        if (minutes >= 60.0) {
            minutes -= 60.0;
            degrees += 1.0;
        }
        text = FormatFixed(degrees, 0) + mark + FormatFixed(minutes, 0) + "'";
        if (bounded >= 2)
            text += secondsText + "\"";
    }
    // An angle that comes out as zero has no sign.
    const bool zero = std::none_of(text.str().begin(), text.str().end(), [](char c) { return c >= '1' && c <= '9'; });
    if (negative && !zero)
        text = "-" + text;
    return text;
}

// Undoes what the composition put around the number: full-width forms, a prefix or plus sign, the
// degree mark and the grouping. "R1,234.5" with the comma as separator is read as 1234.5.
double DimensionText::ReadLimitBase(const CString& valueText, const Dimension2dFeatureBase* dimension,
    DimSeparateTextType separator)
{
    CString copy = valueText;
    // Comes first so that a full-width plus is found by the test below. HalfWidthOf has no entry
    // for the full-width R or the phi, which is why these are tested separately as two bytes.
    ConvertWideDimTextToHalfDimText(copy);
    if (StartsWith(copy, "R") || StartsWith(copy, "+"))
        copy = copy.Mid(1);
    if (StartsWith(copy, kFullWidthR) || StartsWith(copy, kPhi))
        copy = copy.Mid(2);
    const auto* angular = dimension->GetFeatureType() == FeatureTypeAngularDimension
        ? static_cast<const AngularDimension2dFeature*>(dimension)
        : nullptr;
    if (angular && angular->GetAngleUnit() == DimAngleUnitDMS)
        return ConvertTextAngleDMSToDimValue(copy);
    copy.Remove(kDegreeMark);
    // The grouping of the value would end the number at its first separator.
    if (separator == DimSeparateComma)
        copy.Remove(',');
    else if (separator == DimSeparateSpace)
        copy.Remove(' ');
    return ReadNumber(copy);
}

BOOL DimensionText::MakeToleranceText(double value, const Dimension2dFeatureBase* dimension, CString& tolerance1Text,
    CString& tolerance2Text, CString& valueText, DimToleranceType type,
    DimSeparateTextType separator, CString& prefix)
{
    auto convert = [&](double number) {
        // The limits are written with the tolerance's own precision and zero setting, and with a
        // step of 0, so the rounding step of the value does not swallow a small tolerance.
        return ConvertDimValueToText(number, dimension->GetTolerancePrecision(), dimension->GetToleranceZeroVisible(),
            separator, 0.0, TRUE);
    };
    auto readBase = [&](const CString& text) { return ReadLimitBase(text, dimension, separator); };
    // The prefix goes in as the text of a hidden value, so limits without their value still show
    // "R" or the phi in front.
    return ToleranceTexts(value, dimension, tolerance1Text, tolerance2Text, valueText, type, convert, readBase, prefix);
}

BOOL DimensionText::MakeToleranceTextForAngleDMS(double value, const AngularDimension2dFeature* dimension,
    CString& tolerance1Text, CString& tolerance2Text, CString& valueText,
    DimToleranceType type)
{
    auto convert = [&](double number) {
        return ConvertDimValueToTextForAngleDMS(number, dimension->GetToleranceAngleDMSPrecision(),
            dimension->GetToleranceZeroVisible(), TRUE);
    };
    // The stored value is read in the value's own unit, which may be decimal degrees although the
    // limits are written in degrees, minutes and seconds. An angle has no prefix or grouping to
    // take off.
    auto readBase = [&](const CString& text) {
        CString copy = text;
        ConvertWideDimTextToHalfDimText(copy);
        if (StartsWith(copy, "+"))
            copy = copy.Mid(1);
        if (dimension->GetAngleUnit() == DimAngleUnitDMS)
            return ConvertTextAngleDMSToDimValue(copy);
        copy.Remove(kDegreeMark);
        return ReadNumber(copy);
    };
    // A hidden angle leaves an empty value text, as there is no prefix to keep.
    return ToleranceTexts(value, dimension, tolerance1Text, tolerance2Text, valueText, type, convert, readBase,
        CString());
}

CString DimensionText::ConvertTextToFullWidthText(CString text)
{
    if (text.IsEmpty())
        return text;
    const std::array<uint16_t, 256>& table = FullWidthTable();
    const std::string& s = text.str();
    std::string out;
    out.reserve(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const BYTE c = static_cast<BYTE>(s[i]);
        // A double-byte character is copied as a pair, because its second byte can equal an ASCII
        // code and would otherwise be widened on its own. A lead byte at the very end has no
        // partner and is handled as a single byte.
        if (IsCp932LeadByte(c) && i + 1 < s.size()) {
            out += s[i];
            out += s[++i];
        } else if (table[c] != 0) {
            out += static_cast<char>(table[c] >> 8);
            out += static_cast<char>(table[c] & 0xFF);
        } else {
            out += s[i];
        }
    }
    return CString(std::move(out));
}

void DimensionText::ConvertWideDimTextToHalfDimText(CString& text)
{
    // This refers to the caller's string, so that string must not be replaced until the loop has
    // finished.
    const std::string& s = text.str();
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const BYTE c = static_cast<BYTE>(s[i]);
        if (IsCp932LeadByte(c) && i + 1 < s.size()) {
            const uint16_t code = static_cast<uint16_t>((c << 8) | static_cast<BYTE>(s[i + 1]));
            // A pair without a single-byte form is kept whole. In both cases the index then passes
            // the second byte, so it is not taken for a character.
            if (const char half = HalfWidthOf(code)) {
                out += half;
            } else {
                out += s[i];
                out += s[i + 1];
            }
            ++i;
        } else {
            out += s[i];
        }
    }
    text = CString(std::move(out));
}

// Cuts the text at the degree, minute and second marks in turn, each search starting behind the
// last mark found. A unit whose mark is absent counts as 0.
double DimensionText::ConvertTextAngleDMSToDimValue(CString text)
{
    bool negative = false;
    // The sign is taken off first and applied to the sum. Read with the degrees it would be lost
    // for "-0" and would miss the minutes: minus 0 degrees 30 minutes must give -0.5.
    if (StartsWith(text, "-")) {
        negative = true;
        text = text.Mid(1);
    }
    double degrees = 0.0, minutes = 0.0, seconds = 0.0;
    int mark = text.Find(kDegreeMark);
    if (mark >= 0) {
        degrees = ReadInteger(text.Left(mark));
        text = text.Mid(mark + 1);
    }
    mark = text.Find('\'');
    if (mark >= 0) {
        minutes = ReadInteger(text.Left(mark));
        text = text.Mid(mark + 1);
    }
    mark = text.Find('"');
    if (mark >= 0)
        seconds = ReadNumber(text.Left(mark));
    // For 12 degrees 34 minutes 57 seconds this is 2097 / 3600 + 12 = 12.5825, the reverse of
    // ConvertDimValueToTextForAngleDMS.
    const double result = (minutes * 60.0 + seconds) * (1.0 / 3600.0) + degrees;
    return negative ? -result : result;
}
