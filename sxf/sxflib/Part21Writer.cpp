#include "Part21Writer.h"

#include "Part21Text.h"

#include <charconv>

namespace {

bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace

void Part21Writer::AppendLine(std::string_view line)
{
    m_text.append(line);
    m_text.append(kLineEnd);
}

void Part21Writer::AppendText(std::string& out, std::string_view text, bool iso)
{
    if (iso)
        AppendPart21IsoString(out, text);
    else
        AppendString(out, text);
}

void Part21Writer::AppendStringList(std::string& out, const std::vector<std::string>& items, bool iso)
{
    out += '(';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendText(out, items[i], iso);
    }
    out += ')';
}

void Part21Writer::BeginFile(const Part21Header& header)
{
    AppendLine("ISO-10303-21;");
    AppendLine("HEADER;");
    std::string line = "FILE_DESCRIPTION(";
    AppendStringList(line, header.descriptions, header.isoStrings);
    line += ',';
    AppendText(line, header.implementationLevel, header.isoStrings);
    line += ");";
    AppendLine(line);

    line = "FILE_NAME(";
    AppendText(line, header.fileName, header.isoStrings);
    line += ',';
    AppendText(line, header.timeStamp, header.isoStrings);
    line += ',';
    AppendStringList(line, header.authors, header.isoStrings);
    line += ',';
    AppendStringList(line, header.organisations, header.isoStrings);
    line += ',';
    AppendText(line, header.preprocessorVersion, header.isoStrings);
    line += ',';
    AppendText(line, header.originatingSystem, header.isoStrings);
    line += ',';
    AppendText(line, header.authorisation, header.isoStrings);
    line += ");";
    AppendLine(line);

    line = "FILE_SCHEMA(";
    AppendStringList(line, header.schemas, header.isoStrings);
    line += ");";
    AppendLine(line);
    AppendLine("ENDSEC;");
    AppendLine("DATA;");
}

void Part21Writer::EndFile()
{
    AppendLine("ENDSEC;");
    AppendLine("END-ISO-10303-21;");
}

void Part21Writer::AppendEscaped(std::string& out, std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (c == '\'' || c == '\\')
            out += c;
        out += c;
    }
}

void Part21Writer::AppendString(std::string& out, std::string_view text)
{
    out += '\'';
    AppendEscaped(out, text);
    out += '\'';
}

void Part21Writer::AppendFixed6(std::string& out, double value)
{
    char buffer[400]; // the longest double in fixed form is 309 digits and the decimals
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}

void Part21Writer::AppendShortReal(std::string& out, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
    out.append(buffer, result.ptr);
}

void Part21Writer::AppendInt(std::string& out, long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

bool Part21Writer::IsWholeCp932(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 >= text.size())
                return false;
            ++i;
        }
    }
    return true;
}
