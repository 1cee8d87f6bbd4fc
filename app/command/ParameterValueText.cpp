#include "ParameterValueText.h"

#include "MfcString.h"

#include <gp_Pnt2d.hxx>

#include <charconv>

namespace {

// Room for the longest exact expansion of a double in the general form.
constexpr int TEXT_BUFFER_SIZE = 1100;
// Beyond this the exact decimal expansion of a double has no further digits.
constexpr int MAX_DIGITS = 800;

int FormatTwoNumbers(double x, double y, const char* separator, CString& text, int digits)
{
    CString first;
    CString second;
    if (!FormatNumberText(x, first, digits) || !FormatNumberText(y, second, digits)) {
        text.Empty();
        return 0;
    }
    text = first + separator + second;
    return 1;
}

} // namespace

int FormatNumberText(double value, CString& text, int digits)
{
    // The general form of to_chars is printf's %.*g in the C locale.
    char buffer[TEXT_BUFFER_SIZE];
    const int precision = digits < 0 ? 6 : (digits > MAX_DIGITS ? MAX_DIGITS : digits);
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (result.ec != std::errc() || result.ptr == buffer) {
        text.Empty();
        return 0;
    }
    const char* end = result.ptr;
    if (end[-1] == '.')
        --end;
    text = CString(buffer, static_cast<int>(end - buffer));
    return 1;
}

int FormatPairText(double x, double y, CString& text, int digits)
{
    return FormatTwoNumbers(x, y, ", ", text, digits);
}

int FormatPointText(const gp_Pnt2d& point, CString& text, int digits)
{
    return FormatTwoNumbers(point.X(), point.Y(), ", ", text, digits);
}

int FormatScaleText(double x, double y, CString& text, int digits)
{
    return FormatTwoNumbers(x, y, " / ", text, digits);
}
