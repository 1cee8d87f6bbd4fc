/*
 * Converts text between CP932 and Unicode through iconv, replacing what cannot be converted
 * instead of failing. The public functions pick a direction, the size of one input unit and a
 * substitute, and hand their bytes to Converter::Run, which grows its buffer and steps over bad
 * input. Later calls on a thread reuse its descriptors, so Run resets their state first. Where
 * iconv_open failed, Run gives an empty string.
 */
#include "Cp932.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// Byte length of the UTF-8 sequence that starts with c (1 for a stray byte).
size_t Utf8Step(unsigned char c)
{
    if (c >= 0xF0 && c <= 0xF4)
        return 4;
    if (c >= 0xE0)
        return 3;
    // C0 and C1 cannot start a valid sequence and count as one byte, as continuation bytes do.
    if (c >= 0xC2 && c <= 0xDF)
        return 2;
    return 1;
}

// One iconv descriptor per direction and thread; iconv descriptors keep state between calls.
class Converter {
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from)) { }
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in to out; an invalid input unit of inStep bytes (0: one UTF-8 sequence) is
    // replaced by substitute.
    std::string Run(const char* in, size_t inLength, size_t inStep, const std::string& substitute)
    {
        std::string out;
        if (m_cd == reinterpret_cast<iconv_t>(-1) || inLength == 0)
            return out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // A first guess only: 20 half-width katakana bytes get 56 bytes here but need 60 in UTF-8,
        // which the E2BIG branch handles by doubling to 112.
        out.resize(inLength * 2 + 16);
        char* src = const_cast<char*>(in);
        size_t srcLeft = inLength;
        char* dst = out.data();
        size_t dstLeft = out.size();
        while (srcLeft > 0) {
            const size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            if (r != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                // Saved as an offset, since resize can move the buffer.
                const size_t used = static_cast<size_t>(dst - out.data());
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = out.size() - used;
                continue;
            }
            // EILSEQ or EINVAL: substitute the unit and go on.
            const size_t unit = inStep == 0 ? Utf8Step(static_cast<unsigned char>(*src)) : inStep;
            // The minimum covers a sequence cut off by the end of the input: a three-byte lead
            // with one byte after it skips 2.
            const size_t skip = std::min(srcLeft, unit);
            src += skip;
            srcLeft -= skip;
            const size_t used = static_cast<size_t>(dst - out.data());
            // Cuts the unused tail so that the substitute follows the converted text directly,
            // then makes room for the rest.
            out.resize(used);
            out += substitute;
            out.resize(out.size() + srcLeft * 2 + 16);
            dst = out.data() + used + substitute.size();
            dstLeft = out.size() - used - substitute.size();
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(static_cast<size_t>(dst - out.data()));
        return out;
    }

private:
    iconv_t m_cd;
};

Converter& Utf8ToCp932()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
Converter& Cp932ToUtf8()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}
Converter& Utf16ToCp932()
{
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}
Converter& Cp932ToUtf16()
{
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}

// CP932 trail bytes can be below 0x80, but their lead bytes are not, so double-byte text never
// passes as ASCII.
bool IsAscii(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

CString CStringFromUtf8(const char* utf8)
{
    return CStringFromUtf8(std::string(utf8 ? utf8 : ""));
}

CString CStringFromUtf8(const std::string& utf8)
{
    if (IsAscii(utf8.data(), utf8.size()))
        return CString(utf8);
    return CString(Utf8ToCp932().Run(utf8.data(), utf8.size(), 0, "?"));
}

std::string CStringToUtf8(const CString& text)
{
    const std::string& s = text.str();
    if (IsAscii(s.data(), s.size()))
        return s;
    return Cp932ToUtf8().Run(s.data(), s.size(), 1, "\xEF\xBF\xBD");
}

CString CStringFromUtf16(const char16_t* text, size_t length)
{
    if (text == nullptr || length == 0)
        return CString();
    // The cast matches UTF-16LE on a little-endian machine; length counts char16_t, hence twice as
    // many bytes.
    return CString(Utf16ToCp932().Run(reinterpret_cast<const char*>(text), length * 2, 2, "?"));
}

std::u16string CStringToUtf16(const CString& text)
{
    const std::string& s = text.str();
    const std::string bytes = Cp932ToUtf16().Run(s.data(), s.size(), 1, std::string("\xFD\xFF", 2));
    std::u16string out(bytes.size() / 2, u'\0');
    // Builds each unit from its low byte first, whatever the byte order of the machine.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
            (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

QString ToQString(const CString& text)
{
    return QString::fromStdString(CStringToUtf8(text));
}

CString FromQString(const QString& text)
{
    return CStringFromUtf8(text.toStdString());
}
