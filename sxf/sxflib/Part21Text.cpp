#include "Part21Text.h"

#include "Cp932.h"

namespace {

const char kHex[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned value, int digits)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsPlainAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

// Appends the CP932 form of UTF-16 code units.
void AppendUtf16(std::string& cp932, const std::u16string& units)
{
    if (!units.empty())
        cp932 += CStringFromUtf16(units.data(), units.size()).str();
}

} // namespace

void AppendPart21IsoString(std::string& out, std::string_view cp932)
{
    out += '\'';
    if (IsPlainAscii(cp932)) {
        for (char c : cp932) {
            if (c == '\'' || c == '\\')
                out += c;
            out += c;
        }
        out += '\'';
        return;
    }
    const std::u16string units = CStringToUtf16(CString(cp932));
    bool inGroup = false;
    for (char16_t u : units) {
        const bool plain = u >= 0x20 && u <= 0x7E;
        if (plain && inGroup) {
            out += "\\X0\\";
            inGroup = false;
        }
        if (plain) {
            const char c = static_cast<char>(u);
            if (c == '\'' || c == '\\')
                out += c;
            out += c;
            continue;
        }
        if (!inGroup) {
            out += "\\X2\\";
            inGroup = true;
        }
        AppendHex(out, u, 4);
    }
    if (inGroup)
        out += "\\X0\\";
    out += '\'';
}

bool DecodePart21IsoString(std::string_view raw, std::string& cp932, std::string& fault)
{
    cp932.clear();
    cp932.reserve(raw.size());
    std::u16string units;
    auto startsWith = [&](size_t at, std::string_view what) { return raw.substr(at, what.size()) == what; };
    // Reads groups of `digits` hex digits up to \X0\; returns the index after it, or 0.
    auto readGroups = [&](size_t at, int digits) -> size_t {
        units.clear();
        bool afterHigh = false;
        while (at < raw.size() && raw[at] != '\\') {
            if (at + static_cast<size_t>(digits) > raw.size())
                return 0;
            unsigned value = 0;
            for (int i = 0; i < digits; ++i) {
                const int d = HexDigit(raw[at + static_cast<size_t>(i)]);
                if (d < 0)
                    return 0;
                value = value * 16 + static_cast<unsigned>(d);
            }
            if (digits == 8 && value > 0x10FFFF)
                return 0;
            // Characters beyond the BMP are not in CP932: one '?' each, as for a stray surrogate.
            const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
            if (value >= 0x10000 || (surrogate && !(value >= 0xDC00 && afterHigh)))
                units += u'?';
            else if (!surrogate)
                units += static_cast<char16_t>(value);
            afterHigh = digits == 4 && value >= 0xD800 && value <= 0xDBFF;
            at += static_cast<size_t>(digits);
        }
        if (!startsWith(at, "\\X0\\"))
            return 0;
        AppendUtf16(cp932, units);
        return at + 4;
    };
    for (size_t i = 0; i < raw.size();) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == '\'') {
            cp932 += '\'';
            i += i + 1 < raw.size() && raw[i + 1] == '\'' ? 2 : 1;
            continue;
        }
        if (IsCp932LeadByte(c) && i + 1 < raw.size()) {
            cp932.append(raw.substr(i, 2));
            i += 2;
            continue;
        }
        if (c != '\\') {
            cp932 += static_cast<char>(c);
            ++i;
            continue;
        }
        if (startsWith(i, "\\\\")) {
            cp932 += '\\';
            i += 2;
        } else if (startsWith(i, "\\X2\\") || startsWith(i, "\\X4\\")) {
            const size_t next = readGroups(i + 4, raw[i + 2] == '2' ? 4 : 8);
            if (next == 0) {
                fault = "文字列の \\X2\\ または \\X4\\ が不正です";
                return false;
            }
            i = next;
        } else if (startsWith(i, "\\X\\")) {
            const int high = i + 3 < raw.size() ? HexDigit(raw[i + 3]) : -1;
            const int low = i + 4 < raw.size() ? HexDigit(raw[i + 4]) : -1;
            if (high < 0 || low < 0) {
                fault = "文字列の \\X\\ が不正です";
                return false;
            }
            const char16_t u = static_cast<char16_t>(high * 16 + low);
            if (u < 0x80)
                cp932 += static_cast<char>(u);
            else
                AppendUtf16(cp932, std::u16string(1, u));
            i += 5;
        } else if (startsWith(i, "\\S\\")) {
            if (i + 3 >= raw.size() || static_cast<unsigned char>(raw[i + 3]) < 0x20 || static_cast<unsigned char>(raw[i + 3]) > 0x7E) {
                fault = "文字列の \\S\\ が不正です";
                return false;
            }
            AppendUtf16(cp932, std::u16string(1, static_cast<char16_t>(static_cast<unsigned char>(raw[i + 3]) + 0x80)));
            i += 4;
        } else if (i + 3 < raw.size() && raw[i + 1] == 'P' && raw[i + 2] >= 'A' && raw[i + 2] <= 'I' && raw[i + 3] == '\\') {
            i += 4;
        } else {
            fault = "文字列のエスケープが不正です";
            return false;
        }
    }
    return true;
}
