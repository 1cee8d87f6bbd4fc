// CString: a byte string of code page 932 (Shift-JIS) text, with MFC's members.
#pragma once

#include "types.h"

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

/// True for a byte that starts a double-byte character of code page 932.
constexpr bool IsCp932LeadByte(BYTE c)
{
    // The half-width katakana, 0xA1 to 0xDF, are single bytes and lie between the two ranges. A
    // trail byte may itself fall in these ranges or in ASCII, so the test only means something at
    // a character boundary: in 0x83 0x5C the second byte belongs to one character, although alone
    // it would be a backslash.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

/// A CP932 text. Lengths and indices count bytes; case folding touches ASCII letters only
/// and never the trail byte of a double-byte character.
class CString {
public:
    CString() = default;
    // A null pointer gives an empty text. The constructor is not explicit, so a literal converts
    // wherever a CString is expected.
    CString(const char* psz)
        : m_str(psz ? psz : "") { }
    // Copies nLength bytes without looking for a terminator, so zero bytes inside are kept and pch
    // must have that many readable bytes. A null pointer or a negative length gives an empty text.
    CString(const char* pch, int nLength)
        : m_str(pch ? std::string(pch, static_cast<size_t>(nLength > 0 ? nLength : 0)) : std::string()) { }
    // A repeat count of zero or less gives an empty text.
    CString(char ch, int nRepeat = 1)
        : m_str(static_cast<size_t>(nRepeat > 0 ? nRepeat : 0), ch) { }
    explicit CString(std::string s)
        : m_str(std::move(s)) { }
    explicit CString(std::string_view s)
        : m_str(s) { }

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    // Returns a copy of the byte, so s[0] = 'x' does not compile; SetAt does the writing.
    char operator[](int nIndex) const { return GetAt(nIndex); }

    // The pointer is borrowed from m_str and may dangle after the next change to the text or its
    // destruction.
    operator const char*() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    /// Byte-wise comparison: <0, 0 or >0.
    int Compare(const char* psz) const;
    /// As Compare, with ASCII letters folded; double-byte characters compare exactly.
    int CompareNoCase(const char* psz) const;
    // No locale takes part: this is the same byte order as Compare.
    int Collate(const char* psz) const { return Compare(psz); }

    /// Character-aware searches: a match never starts on a trail byte. -1 when not found.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);

    // The implicit this counts as argument 1, hence 2 and 3. Variable arguments apply no
    // conversion operator, so a CString meant for %s has to be passed through GetString().
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);
    void Append(const char* psz)
    {
        if (psz)
            m_str += psz;
    }
    // Adds one byte; a double-byte character takes two calls, lead byte first.
    void AppendChar(char ch) { m_str += ch; }

    /// Replaces every non-overlapping occurrence; returns the number replaced.
    int Replace(const char* pszOld, const char* pszNew);
    int Replace(char chOld, char chNew);
    int Remove(char ch);
    int Insert(int nIndex, const char* psz);
    int Insert(int nIndex, char ch);
    int Delete(int nIndex, int nCount = 1);
    CString Tokenize(const char* pszTokens, int& iStart) const;

    char* GetBuffer(int nMinBufLength = 0);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

    CString& operator=(const char* psz)
    {
        m_str = psz ? psz : "";
        return *this;
    }
    // The result always has length 1, even for '\0', which does not empty the text.
    CString& operator=(char ch)
    {
        m_str.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& s)
    {
        m_str += s.m_str;
        return *this;
    }
    // Goes through Append, so a null pointer leaves the text as it was.
    CString& operator+=(const char* psz)
    {
        Append(psz);
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_str += ch;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const char* b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const char* a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }
    // Without this exact match, text + 'x' would be ambiguous between CString + CString and
    // pointer arithmetic on the const char* conversion.
    friend CString operator+(const CString& a, char b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(char a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    // The mixed overloads keep text == "x" from being ambiguous with a comparison of two pointers.
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_str != b.m_str; }
    friend bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
    friend bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
    // Orders by unsigned byte value: 'Z' (0x5A) comes before 'a' (0x61), and a lead byte such as
    // 0x83 after all ASCII.
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_str > b.m_str; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_str <= b.m_str; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_str >= b.m_str; }

private:
    int NextCharIndex(int i) const;
    // May hold zero bytes: a text built from "a\0b" with length 3 has GetLength() 3, while a
    // reader of the C string stops after the first byte.
    std::string m_str;
};

template <>
struct std::hash<CString> {
    // Hashes the same whole string that operator== compares between two CStrings, so equal keys
    // land in the same bucket.
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

typedef CString CStringA;
