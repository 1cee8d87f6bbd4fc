#pragma once

// The value texts of the number, point and scale items. They never follow the process locale:
// the decimal mark is always a point, so that the point and pair readers can split at commas.

class CString;
class gp_Pnt2d;

/// The significant digits with which the items write their values.
constexpr int PARAMETER_VALUE_DIGITS = 14;

/// The value in the general decimal form with that many significant digits (trailing zeros
/// dropped, exponent form below 1e-4 and from 10^digits on), without a trailing decimal point.
/// 1 and the text; 0 and an empty text when the value cannot be written.
int FormatNumberText(double value, CString& text, int digits);
/// "x, y" of two numbers written by FormatNumberText; 0 and an empty text when either fails.
int FormatPairText(double x, double y, CString& text, int digits);
/// "x, y" of the point's coordinates.
int FormatPointText(const gp_Pnt2d& point, CString& text, int digits);
/// "x / y" of two scale factors.
int FormatScaleText(double x, double y, CString& text, int digits);
