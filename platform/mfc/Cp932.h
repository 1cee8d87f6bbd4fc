// Conversion between CP932 text (CString) and UTF-8, UTF-16 and QString.
// Characters that cannot be converted are substituted ('?' towards CP932, U+FFFD towards Unicode).
#pragma once

#include "MfcString.h"

#include <string>

class QString;

CString CStringFromUtf8(const char* utf8);
CString CStringFromUtf8(const std::string& utf8);
std::string CStringToUtf8(const CString& text);

CString CStringFromUtf16(const char16_t* text, size_t length);
std::u16string CStringToUtf16(const CString& text);

QString ToQString(const CString& text);
CString FromQString(const QString& text);
