#pragma once

// Readers of what users type for numbers, pairs, scales and points (the command bar, property
// rows, scale boxes). Every number is an expression read by ExpressionEvaluator; each reader
// answers 1 on success and 0 on failure, and writes its results only on success.

class CString;
class gp_Pnt2d;

/// The text with the full-width forms U+FF01 to U+FF5E as U+0021 to U+007E and the
/// ideographic space U+3000 as a space; every other character stays. A text that cannot be
/// converted (a character that is no CP932 character) is given back unchanged.
CString ConvertToHalfWidth(const CString& text);

/// One expression, full-width forms allowed; a comma in it is a decimal point.
int EvaluateNumberText(const CString& text, double& value);
/// One expression (half-width only), truncated toward zero; fails outside the 32-bit range.
int EvaluateIntegerText(const CString& text, int& value);
/// Two expressions separated by the first ",", or one expression given twice.
int EvaluatePairText(const CString& text, double& first, double& second);
/// Two expressions separated by the first "/", or one expression given twice.
int EvaluateScaleText(const CString& text, double& numerator, double& denominator);
/// "x,y", "x、y" or "distance<angle", optionally after "@". relative is 1 for a leading "@",
/// polar 1 when the text holds "<"; both are reset first. The caller applies them.
int EvaluatePointText(const CString& text, gp_Pnt2d& point, int& relative, int& polar);
/// 0 not a number, 1 one expression, 2 two expressions separated by "," or "<".
int ClassifyNumberText(const CString& text);
/// 1 when the text is one expression, a leading "@" allowed.
int IsNumberText(const CString& text);
