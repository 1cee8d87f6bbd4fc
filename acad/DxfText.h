// Texts of a DXF file to and from the CP932 texts of the drawing model.
#pragma once

#include "Mfc.h"

#include <string>
#include <vector>

/// Turns the texts of one DXF file into CP932: UTF-8 from AC1021 on, else the bytes of the
/// file's $DWGCODEPAGE ("ANSI_932" as they are, another "ANSI_<n>" through code page n);
/// "\U+XXXX" escapes and the %% codes of single-line texts become their characters.
class DxfTextDecoder {
public:
    DxfTextDecoder(const std::string& acadVersion, const std::string& codePage);

    /// A name or a text as stored, with its escapes resolved.
    CString Decode(const std::string& raw) const;
    /// A single-line text: Decode, then %%d (degree), %%p (plus-minus), %%c (diameter), %%%
    /// (percent); the underline and overline switches %%u and %%o are dropped.
    CString DecodeText(const std::string& raw) const;

private:
    enum class Encoding {
        Cp932,
        Utf8,
        Other
    };
    /// The raw bytes as UTF-8 (Utf8 and Other).
    std::string ToUtf8(const std::string& raw) const;

    Encoding m_encoding = Encoding::Cp932;
    std::string m_iconvName;
};

/// A multi-line text's content without its formatting codes, one entry per paragraph (split
/// at "\P" and at line breaks).
std::vector<CString> SplitMTextParagraphs(const CString& text);
