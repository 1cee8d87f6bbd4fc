/*
 * Turns the raw bytes of DXF texts into CP932 strings and takes multi-line texts apart into
 * paragraphs. The constructor settles one of three encodings from the version and the code page;
 * Decode then keeps CP932 bytes or goes through UTF-8, resolving escapes on the way. DecodeText
 * runs Decode first and replaces the %% codes in its result, while SplitMTextParagraphs expects
 * text that is already CP932. The loops that copy CP932 text keep a lead byte together with its
 * trail byte, as a trail byte may equal a backslash or a brace.
 */
#include "DxfText.h"

#include "Cp932.h"

#include <iconv.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The 4 hex digits at the position as a number, or -1.
long Hex4(const std::string& text, size_t at)
{
    // With fewer than four characters left there is no escape, and the caller copies the backslash
    // as ordinary text.
    if (at + 4 > text.size())
        return -1;
    long value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Takes a code of at most 0xFFFF, as four hex digits yield, so three bytes are enough. 0x3042
// takes the last branch and becomes E3 81 82.
void AppendUtf8(std::string& out, long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Replaces "\U+XXXX" in UTF-8 text by the character.
std::string ResolveUnicodeEscapes(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 2 < text.size() && (text[i + 1] == 'U' || text[i + 1] == 'u') && text[i + 2] == '+') {
            const long code = Hex4(text, i + 3);
            // Zero would put a NUL into the text, and 0xD800 to 0xDFFF are surrogate halves
            // without a UTF-8 form of their own. Such an escape, like one with bad digits, stays
            // in the text as written.
            if (code > 0 && (code < 0xD800 || code > 0xDFFF)) {
                AppendUtf8(out, code);
                // Six here and one from the loop pass the seven characters of the escape.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Converts in pieces of up to 1024 bytes. If iconv does not know the source encoding, the bytes
// come back unconverted.
std::string Convert(const std::string& raw, const std::string& from)
{
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return raw;
    std::string out;
    std::string input = raw;
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        // E2BIG only means that the buffer is full: iconv has moved its pointers on and the next
        // round continues there. Another error, also a character cut off at the end, costs one
        // input byte, so inLeft keeps falling and the loop ends.
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid byte: substituted, and the rest goes on.
            out += '?';
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

// The encoding stays at its default, CP932, until another one is proved: an empty page, one
// without digits and one iconv does not know all leave it there.
DxfTextDecoder::DxfTextDecoder(const std::string& acadVersion, const std::string& codePage)
{
    // AC1021 (2007) and later store UTF-8, whatever the code page says.
    if (acadVersion.size() >= 6 && acadVersion.compare(0, 2, "AC") == 0 && std::atoi(acadVersion.c_str() + 2) >= 1021) {
        m_encoding = Encoding::Utf8;
        return;
    }
    std::string page;
    for (char c : codePage)
        page += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (page.empty() || page == "ANSI_932" || page == "DOS932")
        return;
    const size_t digits = page.find_first_of("0123456789");
    if (digits == std::string::npos)
        return;
    // "ANSI_1252" gives "CP1252", and "DOS850" gives "CP850".
    m_iconvName = "CP" + page.substr(digits);
    // Opened only to learn whether iconv knows the name; Convert opens its own descriptor for each
    // text.
    iconv_t cd = iconv_open("UTF-8", m_iconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;
    iconv_close(cd);
    m_encoding = Encoding::Other;
}

// Decode calls this only when the encoding is not CP932, so m_iconvName is set whenever Convert
// needs it.
std::string DxfTextDecoder::ToUtf8(const std::string& raw) const
{
    return m_encoding == Encoding::Utf8 ? raw : Convert(raw, m_iconvName);
}

CString DxfTextDecoder::Decode(const std::string& raw) const
{
    if (m_encoding != Encoding::Cp932)
        return CStringFromUtf8(ResolveUnicodeEscapes(ToUtf8(raw)));
    // CP932 bytes as they are; a trail byte may be a backslash, so pairs are copied whole.
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const BYTE c = static_cast<BYTE>(raw[i]);
        if (IsCp932LeadByte(c) && i + 1 < raw.size()) {
            out += raw[i];
            out += raw[++i];
            continue;
        }
        if (c == '\\' && i + 2 < raw.size() && (raw[i + 1] == 'U' || raw[i + 1] == 'u') && raw[i + 2] == '+') {
            const long code = Hex4(raw, i + 3);
            if (code > 0 && (code < 0xD800 || code > 0xDFFF)) {
                // Surrogates are excluded above, so this one UTF-16 unit is a whole character.
                const char16_t unit = static_cast<char16_t>(code);
                out += CStringFromUtf16(&unit, 1).str();
                i += 6;
                continue;
            }
        }
        // "\M+1XXXX": a double-byte character of code page 932 by its code.
        if (c == '\\' && i + 8 <= raw.size() && (raw[i + 1] == 'M' || raw[i + 1] == 'm') && raw[i + 2] == '+' && raw[i + 3] == '1') {
            // A code up to 0xFF is refused, as its high byte would be zero. "\M+182A0" gives the
            // bytes 82 A0.
            const long code = Hex4(raw, i + 4);
            if (code > 0xFF) {
                out += static_cast<char>(code >> 8);
                out += static_cast<char>(code & 0xFF);
                i += 7;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return CString(out);
}

CString DxfTextDecoder::DecodeText(const std::string& raw) const
{
    const CString decoded = Decode(raw);
    const std::string& text = decoded.str();
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const BYTE c = static_cast<BYTE>(text[i]);
        if (IsCp932LeadByte(c) && i + 1 < text.size()) {
            out += text[i];
            out += text[++i];
            continue;
        }
        if (c == '%' && i + 2 < text.size() && text[i + 1] == '%') {
            const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
            // Null means an unknown code, whose percent sign is then copied as text. The empty
            // string means a known code that leaves nothing behind.
            const char* replacement = nullptr;
            switch (code) {
            case 'd':
                replacement = "°";
                break;
            case 'p':
                replacement = "±";
                break;
            case 'c':
                replacement = "φ";
                break;
            case '%':
                replacement = "%";
                break;
            case 'u':
            case 'o':
                replacement = "";
                break;
            default:
                break;
            }
            if (replacement) {
                out += CStringFromUtf8(replacement).str();
                i += 2;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return CString(out);
}

// The last paragraph is closed after the loop, so an empty text gives one empty entry and a text
// ending in "\P" has an empty last one.
std::vector<CString> SplitMTextParagraphs(const CString& text)
{
    const std::string& in = text.str();
    std::vector<CString> paragraphs;
    std::string current;
    auto endParagraph = [&]() {
        paragraphs.emplace_back(current);
        current.clear();
    };
    // Skips a code's argument up to and with its ';'.
    auto skipArgument = [&](size_t& i) {
        // Stops on the ';' itself, which the outer loop then steps over; without one the rest of
        // the text is dropped. A ';' lies below the range of CP932 trail bytes, so this plain
        // search cannot stop inside a character.
        while (i < in.size() && in[i] != ';')
            ++i;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const BYTE c = static_cast<BYTE>(in[i]);
        if (IsCp932LeadByte(c) && i + 1 < in.size()) {
            current += in[i];
            current += in[++i];
            continue;
        }
        // Bare braces only group formatting. An escaped one arrives through its backslash below
        // and is kept.
        if (c == '{' || c == '}')
            continue;
        if (c == '\r')
            continue;
        if (c == '\n') {
            endParagraph();
            continue;
        }
        if (c != '\\' || i + 1 >= in.size()) {
            current += static_cast<char>(c);
            continue;
        }
        const char code = in[++i];
        switch (code) {
        // Case matters here: 'P' ends the paragraph, while 'p' further down carries settings that
        // are skipped with their argument.
        case 'P':
        case 'N':
            endParagraph();
            break;
        case '~':
            current += ' ';
            break;
        case '\\':
        case '{':
        case '}':
            current += code;
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            break;
        case 'S': {
            // A stacked fraction "a^b", "a/b" or "a#b": written as "a/b".
            ++i;
            // Ends on the ';' as skipArgument does. "\S1^2;" becomes "1/2".
            while (i < in.size() && in[i] != ';') {
                const BYTE s = static_cast<BYTE>(in[i]);
                if (IsCp932LeadByte(s) && i + 1 < in.size()) {
                    current += in[i];
                    current += in[++i];
                } else {
                    current += (s == '^' || s == '#') ? '/' : static_cast<char>(s);
                }
                ++i;
            }
            break;
        }
        case 'A':
        case 'C':
        case 'c':
        case 'F':
        case 'f':
        case 'H':
        case 'h':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'W':
        case 'w':
        case 'p':
            skipArgument(i);
            break;
        default:
            // An unknown code keeps its backslash, so the text shows it instead of losing
            // characters.
            current += '\\';
            current += code;
            break;
        }
    }
    endParagraph();
    return paragraphs;
}
