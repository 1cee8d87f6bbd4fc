/*
 * Turns the text of number fields into values and back, independently of the process locale.
 * ScanDecimal takes the number at the start of a text and rewrites it for strtod, while
 * ScanInteger demands that the whole text fit. The public readers add their own rules for blanks,
 * trailing text and range; those that report success as 1 or 0 leave the caller's value untouched
 * on 0.
 */
#include "DecimalNumberText.h"

#include "MfcString.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A plain comparison depends on no locale and also holds for negative char values, which isdigit
// must not be given.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number that starts at text: its length (0 for none) and its form for strtod, with the
// exponent marker as 'e' and without a plus sign.
size_t ScanDecimal(const char* text, std::string& normalized)
{
    normalized.clear();
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-')
            normalized += '-';
        ++i;
    }
    // Counts digits on both sides of the point, so "5." and ".5" are numbers, but "." and "-" are
    // not.
    size_t digits = 0;
    while (IsDigit(text[i])) {
        normalized += text[i++];
        ++digits;
    }
    if (text[i] == '.') {
        normalized += text[i++];
        while (IsDigit(text[i])) {
            normalized += text[i++];
            ++digits;
        }
    }
    if (digits == 0) {
        normalized.clear();
        return 0;
    }
    const char marker = text[i];
    if (marker == 'e' || marker == 'E' || marker == 'd' || marker == 'D') {
        // The exponent is read ahead with its own index and joined only if it has a digit. "1D+5"
        // becomes "1e5" with length 4; "12e+" gives "12" with length 2, and the rest is left to
        // the caller.
        size_t j = i + 1;
        std::string exponent = "e";
        if (text[j] == '+' || text[j] == '-') {
            if (text[j] == '-')
                exponent += '-';
            ++j;
        }
        if (IsDigit(text[j])) {
            while (IsDigit(text[j]))
                exponent += text[j++];
            normalized += exponent;
            i = j;
        }
    }
    return i;
}

// strtod in the C locale, whatever the process locale says.
double ToDouble(const std::string& normalized)
{
    // Made once, at the first call, and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(normalized.c_str(), nullptr, cLocale);
}

// Blanks, a sign and digits, then blanks: the magnitude and whether it was negative; false
// for anything else or a magnitude beyond 2^32 - 1.
bool ScanInteger(const char* text, unsigned long long& magnitude, bool& negative)
{
    size_t i = 0;
    while (IsBlank(text[i]))
        ++i;
    negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    // The digits must follow the sign directly, so "- 5" is refused.
    if (!IsDigit(text[i]))
        return false;
    magnitude = 0;
    while (IsDigit(text[i])) {
        magnitude = magnitude * 10 + static_cast<unsigned>(text[i++] - '0');
        // Tested after each digit, so the 64-bit magnitude cannot wrap however long the text is.
        if (magnitude > 0xFFFFFFFFull)
            return false;
    }
    while (IsBlank(text[i]))
        ++i;
    return text[i] == '\0';
}

} // namespace

int ReadDecimalText(const CString& text, double& value)
{
    const char* p = text.GetString();
    while (IsBlank(*p))
        ++p;
    std::string normalized;
    const size_t length = ScanDecimal(p, normalized);
    if (length == 0)
        return 0;
    p += length;
    while (IsBlank(*p))
        ++p;
    if (*p != '\0')
        return 0;
    const double read = ToDouble(normalized);
    // A number too large for a double, such as "1e999", comes back from strtod as infinity and is
    // refused here.
    if (!std::isfinite(read))
        return 0;
    value = read;
    return 1;
}

double ReadLeadingDecimal(const CString& text)
{
    const char* p = text.GetString();
    // Skips line breaks and the other white space from tab to carriage return, more than IsBlank
    // does.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    std::string normalized;
    if (ScanDecimal(p, normalized) == 0)
        return 0.0;
    return ToDouble(normalized);
}

int ReadIntegerText(const CString& text, int& value)
{
    unsigned long long magnitude = 0;
    bool negative = false;
    if (!ScanInteger(text.GetString(), magnitude, negative))
        return 0;
    // The sign is applied in 64 bits, so "-2147483648" reaches the int minimum, while "2147483648"
    // is refused by the range test below.
    const long long signedValue = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return 0;
    value = static_cast<int>(signedValue);
    return 1;
}

int ReadUnsignedText(const CString& text, unsigned int& value)
{
    unsigned long long magnitude = 0;
    bool negative = false;
    // Any minus sign is refused, even in "-0".
    if (!ScanInteger(text.GetString(), magnitude, negative) || negative)
        return 0;
    value = static_cast<unsigned int>(magnitude);
    return 1;
}

CString FormatSignificant(double value, int digits)
{
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    // to_chars writes no terminating null, so the length comes from the end pointer.
    return CString(buffer, static_cast<int>(result.ptr - buffer));
}
