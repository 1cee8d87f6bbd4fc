// Texts of ISO 10303-21 strings: CP932 texts written as plain ASCII with \X2\ escapes, and
// read back from any of the standard escapes.
#pragma once

#include <string>
#include <string_view>

/// Appends 'text' for a CP932 text: printable ASCII as it stands (' and \ doubled), every run
/// of other characters as one \X2\...\X0\ group of UTF-16 code units in upper-case hex.
void AppendPart21IsoString(std::string& out, std::string_view cp932);

/// The CP932 text of the raw bytes between a string's quotes: '' and \\, \X2\...\X0\ (UTF-16),
/// \X4\...\X0\ (UTF-32), \X\hh (ISO 8859-1), \S\c (the upper half of ISO 8859-1) and the
/// code page switch \P?\ (read as ISO 8859-1). Bytes that are not escaped are taken as CP932,
/// as many writers leave Japanese texts unescaped. Characters that CP932 lacks become '?'.
/// False, with the fault (UTF-8), for a malformed escape.
bool DecodePart21IsoString(std::string_view raw, std::string& cp932, std::string& fault);
