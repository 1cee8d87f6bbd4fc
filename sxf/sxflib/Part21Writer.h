// Writing ISO 10303-21 exchange files: the header, the sections and the value forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The three header entities. Texts are CP932 bytes.
struct Part21Header {
    std::vector<std::string> descriptions;
    std::string implementationLevel;
    std::string fileName;
    std::string timeStamp; // ISO 8601, "2024-01-31T12:00:00"
    std::vector<std::string> authors;
    std::vector<std::string> organisations;
    std::string preprocessorVersion;
    std::string originatingSystem;
    std::string authorisation;
    std::vector<std::string> schemas;
    bool isoStrings = false; // texts as plain ASCII with \X2\ escapes rather than CP932 bytes
};

/// Builds an exchange file in memory, every line ended by CR LF. The value helpers append to
/// any buffer and do not depend on the C locale.
class Part21Writer {
public:
    static constexpr std::string_view kLineEnd = "\r\n";

    std::string& Text() { return m_text; }

    /// "ISO-10303-21;", the HEADER section with FILE_DESCRIPTION, FILE_NAME and FILE_SCHEMA,
    /// then "DATA;".
    void BeginFile(const Part21Header& header);
    /// "ENDSEC;" and "END-ISO-10303-21;".
    void EndFile();
    void AppendLine(std::string_view line);

    /// The text with ' doubled and \ doubled, by CP932 characters: the trail byte of a
    /// double-byte character (0x5C in "ソ" or "表") is copied as it is.
    static void AppendEscaped(std::string& out, std::string_view text);
    /// 'text', escaped.
    static void AppendString(std::string& out, std::string_view text);
    /// A real with six decimals ("12.500000"), the form of lengths.
    static void AppendFixed6(std::string& out, double value);
    /// A real with at most 15 significant digits and no trailing zeros, as %.15g ("90",
    /// "0.1", "1e+20"): the form of angles and ratios.
    static void AppendShortReal(std::string& out, double value);
    static void AppendInt(std::string& out, long long value);
    /// False when the text ends in a CP932 lead byte without its trail byte, which could not
    /// be read back apart from the delimiter after it.
    static bool IsWholeCp932(std::string_view text);

private:
    static void AppendStringList(std::string& out, const std::vector<std::string>& items, bool iso);
    static void AppendText(std::string& out, std::string_view text, bool iso);

    std::string m_text;
};
