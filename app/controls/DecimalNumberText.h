// Numbers in dialog fields, read and written as the dialog data exchange and the numeric edit
// do it: never after the process locale, the decimal mark is always a point.
#pragma once

class CString;

/// The whole text as one decimal number: blanks (spaces and tabs), a sign, digits with at most
/// one point (one digit at least), an exponent after e, E, d or D, blanks. No hexadecimal,
/// infinity or NaN, and nothing beyond the double range. 1 and the value, else 0.
int ReadDecimalText(const CString& text, double& value);
/// The leading number of the text as the runtime's atof reads it: leading white space skipped,
/// the reading stops at the first character that does not fit (e, E, d and D start an
/// exponent). 0.0 when the text starts with no number.
double ReadLeadingDecimal(const CString& text);
/// The whole text as one decimal integer within the int range: blanks, a sign, digits, blanks.
int ReadIntegerText(const CString& text, int& value);
/// The same for unsigned values: no minus sign, up to 4294967295.
int ReadUnsignedText(const CString& text, unsigned int& value);
/// "%.*g" of the value with that many significant digits ("25", "0.1", "1e+15").
CString FormatSignificant(double value, int digits);
