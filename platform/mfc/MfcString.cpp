/*
 * Implements a byte string whose text may contain CP932 double-byte characters. Lengths, indexes
 * and counts are in bytes, while the searching and case-changing methods walk with NextCharIndex,
 * so that the second byte of a character is not mistaken for an ASCII one. Methods that extract or
 * insert clamp their ranges, whereas GetAt and SetAt throw for a bad index. Outside code can write
 * into the text between GetBuffer and ReleaseBuffer, which settles the final length.
 */
#include "MfcString.h"

#include "Exceptions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Folds ASCII letters only, so the result does not depend on the locale and bytes from 0x80 up
// stay as they are.
inline BYTE FoldAscii(BYTE c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<BYTE>(c + ('a' - 'A')) : c;
}

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

char CString::GetAt(int nIndex) const
{
    // An index equal to the length is refused too, so the terminating zero cannot be read this
    // way.
    if (nIndex < 0 || nIndex >= GetLength())
        AfxThrowInvalidArgException();
    return m_str[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex < 0 || nIndex >= GetLength())
        AfxThrowInvalidArgException();
    m_str[static_cast<size_t>(nIndex)] = ch;
}

int CString::NextCharIndex(int i) const
{
    const int n = GetLength();
    // The index must be the start of a character. The bytes 0x83 0x5C at 0 give 2, but a lead byte
    // at the very end counts as one byte, so the result does not pass the length.
    if (IsCp932LeadByte(static_cast<BYTE>(m_str[static_cast<size_t>(i)])) && i + 1 < n)
        return i + 2;
    return i + 1;
}

int CString::Compare(const char* psz) const
{
    const int r = std::strcmp(m_str.c_str(), psz ? psz : "");
    // strcmp promises only the sign, so the result is reduced to -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* psz) const
{
    const BYTE* a = reinterpret_cast<const BYTE*>(m_str.c_str());
    const BYTE* b = reinterpret_cast<const BYTE*>(psz ? psz : "");
    for (;;) {
        BYTE ca = *a;
        BYTE cb = *b;
        // A lead byte with nothing after it is compared as a single byte below. Both pointers move
        // by two only after both bytes have matched and are nonzero, so neither runs past its
        // terminator.
        if (IsCp932LeadByte(ca) && a[1] != 0) {
            // A double-byte character on the left: both bytes compare exactly.
            if (ca != cb)
                return ca < cb ? -1 : 1;
            if (a[1] != b[1])
                return a[1] < b[1] ? -1 : 1;
            a += 2;
            b += 2;
            continue;
        }
        ca = FoldAscii(ca);
        cb = IsCp932LeadByte(cb) ? cb : FoldAscii(cb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // The bytes are equal here, so a zero means that both strings end together.
        if (ca == 0)
            return 0;
        ++a;
        ++b;
    }
}

int CString::Find(char ch, int nStart) const
{
    const int n = GetLength();
    if (nStart < 0)
        nStart = 0;
    // The walk begins at 0 even for a later nStart, because character boundaries can be known only
    // from the start. An nStart inside a double-byte character therefore takes effect at the next
    // one.
    for (int i = 0; i < n; i = NextCharIndex(i)) {
        if (i >= nStart && m_str[static_cast<size_t>(i)] == ch)
            return i;
    }
    return -1;
}

int CString::Find(const char* pszSub, int nStart) const
{
    if (pszSub == nullptr)
        return -1;
    const int n = GetLength();
    const size_t len = std::strlen(pszSub);
    if (nStart < 0)
        nStart = 0;
    if (nStart > n)
        return -1;
    // The position n is tried as well, so an empty pszSub is found at the end: in "abc" with
    // nStart 3 the result is 3. The step to n + 1 then ends the loop.
    for (int i = 0; i <= n; i = (i < n ? NextCharIndex(i) : n + 1)) {
        if (i < nStart)
            continue;
        if (static_cast<size_t>(n - i) >= len && m_str.compare(static_cast<size_t>(i), len, pszSub) == 0)
            return i;
    }
    return -1;
}

int CString::ReverseFind(char ch) const
{
    // Scans forward and keeps the last hit, since going backwards could not tell a second byte
    // such as 0x5C from a real backslash.
    int found = -1;
    const int n = GetLength();
    for (int i = 0; i < n; i = NextCharIndex(i)) {
        if (m_str[static_cast<size_t>(i)] == ch)
            found = i;
    }
    return found;
}

int CString::FindOneOf(const char* pszCharSet) const
{
    if (pszCharSet == nullptr)
        return -1;
    const int n = GetLength();
    for (int i = 0; i < n; i = NextCharIndex(i)) {
        // strchr also matches the terminator of the set, so a zero byte in the text has to be
        // excluded.
        if (std::strchr(pszCharSet, m_str[static_cast<size_t>(i)]) != nullptr && m_str[static_cast<size_t>(i)] != 0)
            return i;
    }
    return -1;
}

CString CString::Left(int nCount) const
{
    // A negative count gives an empty string and a large one the whole text. The count is in
    // bytes, so a cut can fall inside a double-byte character.
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_str.substr(0, static_cast<size_t>(nCount)));
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength() - std::max(nFirst, 0));
}

CString CString::Mid(int nFirst, int nCount) const
{
    const int n = GetLength();
    nFirst = std::clamp(nFirst, 0, n);
    // nFirst is clamped first, which keeps n - nFirst from going negative. For "hello", Mid(3, 10)
    // is reduced to 2 bytes and gives "lo".
    nCount = std::clamp(nCount, 0, n - nFirst);
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Right(int nCount) const
{
    const int n = GetLength();
    nCount = std::clamp(nCount, 0, n);
    return CString(m_str.substr(static_cast<size_t>(n - nCount)));
}

CString CString::SpanIncluding(const char* pszCharSet) const
{
    size_t i = 0;
    while (i < m_str.size() && pszCharSet && std::strchr(pszCharSet, m_str[i]) && m_str[i] != 0)
        ++i;
    return CString(m_str.substr(0, i));
}

CString CString::SpanExcluding(const char* pszCharSet) const
{
    // Without a match, or with a null set, the whole string is returned.
    const int i = FindOneOf(pszCharSet);
    return i < 0 ? *this : Left(i);
}

CString& CString::MakeUpper()
{
    const int n = GetLength();
    for (int i = 0; i < n;) {
        char& c = m_str[static_cast<size_t>(i)];
        const int next = NextCharIndex(i);
        // Only single-byte characters are changed; the second byte of a double-byte character can
        // have the code of a letter and must stay.
        if (next == i + 1 && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
        i = next;
    }
    return *this;
}

CString& CString::MakeLower()
{
    const int n = GetLength();
    for (int i = 0; i < n;) {
        // As in MakeUpper, the width of the character is checked before its byte is treated as a
        // letter.
        char& c = m_str[static_cast<size_t>(i)];
        const int next = NextCharIndex(i);
        if (next == i + 1 && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
        i = next;
    }
    return *this;
}

CString& CString::MakeReverse()
{
    // Reverses characters, keeping each double-byte character's byte order.
    std::string out;
    out.reserve(m_str.size());
    const int n = GetLength();
    for (int i = 0; i < n;) {
        const int next = NextCharIndex(i);
        // Each character goes in front of the earlier ones as a unit: "A", 0x83 0x5C, "B" becomes
        // "B", 0x83 0x5C, "A".
        out.insert(0, m_str, static_cast<size_t>(i), static_cast<size_t>(next - i));
        i = next;
    }
    m_str.swap(out);
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}
CString& CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}
CString& CString::Trim(const char* pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_str.size() && IsSpace(m_str[i]))
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    size_t i = 0;
    while (i < m_str.size() && m_str[i] == chTarget)
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char* pszTargets)
{
    if (pszTargets == nullptr)
        return *this;
    size_t i = 0;
    while (i < m_str.size() && std::strchr(pszTargets, m_str[i]) && m_str[i] != 0)
        ++i;
    m_str.erase(0, i);
    return *this;
}

namespace {

// Byte index where trailing characters matching pred begin, stepping by whole characters.
template <typename Pred>
size_t TrailingStart(const CString& s, Pred pred)
{
    const std::string& str = s.str();
    const int n = static_cast<int>(str.size());
    // A start equal to n means that no run of matches is open. In "a b " the space at 1 opens a
    // run, the "b" resets it, and the space at 3 opens the one returned. If no run reaches the
    // end, the result is the length and the callers erase nothing.
    int start = n;
    for (int i = 0; i < n;) {
        // A double-byte character is not shown to pred, so one whose second byte equals a target
        // is kept whole.
        const bool dbcs = IsCp932LeadByte(static_cast<BYTE>(str[static_cast<size_t>(i)])) && i + 1 < n;
        if (!dbcs && pred(str[static_cast<size_t>(i)])) {
            if (start == n)
                start = i;
        } else {
            start = n;
        }
        i += dbcs ? 2 : 1;
    }
    return static_cast<size_t>(start);
}

} // namespace

CString& CString::TrimRight()
{
    m_str.erase(TrailingStart(*this, IsSpace));
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    m_str.erase(TrailingStart(*this, [chTarget](char c) { return c == chTarget; }));
    return *this;
}

CString& CString::TrimRight(const char* pszTargets)
{
    if (pszTargets == nullptr)
        return *this;
    m_str.erase(TrailingStart(*this, [pszTargets](char c) { return c != 0 && std::strchr(pszTargets, c) != nullptr; }));
    return *this;
}

void CString::FormatV(const char* pszFormat, va_list args)
{
    va_list copy;
    // The first vsnprintf call only measures, and it uses up the argument list it is given, so it
    // works on a copy.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (n < 0) {
        m_str.clear();
        return;
    }
    // The extra byte is for the terminator that vsnprintf writes; the resize below drops it.
    // Formatting into a separate string lets an argument point into this string's own text.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), pszFormat, args);
    out.resize(static_cast<size_t>(n));
    m_str.swap(out);
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(const char* pszFormat, ...)
{
    // The tail is built apart, so m_str stays unchanged while arguments that may point into it are
    // read.
    CString tail;
    va_list args;
    va_start(args, pszFormat);
    tail.FormatV(pszFormat, args);
    va_end(args);
    m_str += tail.m_str;
}

int CString::Replace(const char* pszOld, const char* pszNew)
{
    // An empty pszOld would match without moving forward, and the loop would not end.
    if (pszOld == nullptr || *pszOld == 0)
        return 0;
    const std::string with = pszNew ? pszNew : "";
    const size_t oldLen = std::strlen(pszOld);
    std::string out;
    int count = 0;
    const int n = GetLength();
    int i = 0;
    while (i < n) {
        // Matches are tried only at character starts, and inserted text is not searched again:
        // replacing "aa" by "a" in "aaa" gives "aa" with a count of 1.
        if (static_cast<size_t>(n - i) >= oldLen && m_str.compare(static_cast<size_t>(i), oldLen, pszOld) == 0) {
            out += with;
            i += static_cast<int>(oldLen);
            ++count;
        } else {
            const int next = NextCharIndex(i);
            out.append(m_str, static_cast<size_t>(i), static_cast<size_t>(next - i));
            i = next;
        }
    }
    if (count)
        m_str.swap(out);
    return count;
}

int CString::Replace(char chOld, char chNew)
{
    int count = 0;
    const int n = GetLength();
    for (int i = 0; i < n; i = NextCharIndex(i)) {
        if (NextCharIndex(i) == i + 1 && m_str[static_cast<size_t>(i)] == chOld) {
            m_str[static_cast<size_t>(i)] = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Remove(char ch)
{
    std::string out;
    int count = 0;
    const int n = GetLength();
    for (int i = 0; i < n;) {
        const int next = NextCharIndex(i);
        // A double-byte character is copied whole even if one of its bytes equals ch.
        if (next == i + 1 && m_str[static_cast<size_t>(i)] == ch)
            ++count;
        else
            out.append(m_str, static_cast<size_t>(i), static_cast<size_t>(next - i));
        i = next;
    }
    m_str.swap(out);
    return count;
}

int CString::Insert(int nIndex, const char* psz)
{
    // An index past the end appends and a negative one inserts at the front.
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<size_t>(nIndex), psz ? psz : "");
    return GetLength();
}

int CString::Insert(int nIndex, char ch)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(m_str.begin() + nIndex, ch);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    const int n = GetLength();
    // A negative index becomes 0 but the count stays as given: Delete(-2, 3) on "abcdef" leaves
    // "def".
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex < n && nCount > 0)
        m_str.erase(static_cast<size_t>(nIndex), static_cast<size_t>(std::min(nCount, n - nIndex)));
    return GetLength();
}

CString CString::Tokenize(const char* pszTokens, int& iStart) const
{
    const int n = GetLength();
    if (iStart < 0 || iStart >= n || pszTokens == nullptr) {
        // An iStart of -1 tells the caller that there are no more tokens, which an empty result
        // alone would not say as clearly.
        iStart = -1;
        return CString();
    }
    auto isToken = [pszTokens](char c) { return c != 0 && std::strchr(pszTokens, c) != nullptr; };
    int i = iStart;
    // Delimiters in front are skipped, so empty tokens are not returned. For "a,,b" split at
    // commas, the calls give "a" with iStart 2, then "b" with iStart 5, then an empty string with
    // iStart -1.
    while (i < n && isToken(m_str[static_cast<size_t>(i)]))
        ++i;
    if (i >= n) {
        iStart = -1;
        return CString();
    }
    int j = i;
    while (j < n && !isToken(m_str[static_cast<size_t>(j)]))
        j = NextCharIndex(j);
    iStart = j + 1;
    return Mid(i, j - i);
}

char* CString::GetBuffer(int nMinBufLength)
{
    // Only enlarges; the added zero bytes count towards the length until ReleaseBuffer is called.
    // The pointer holds only until the string is next resized.
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufLength));
    return m_str.data();
}

char* CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<size_t>(std::max(nNewLength, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    // A negative length means that the text ends at its first zero byte.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
    // The length can only shrink here; a larger value is limited to the current size.
    m_str.resize(static_cast<size_t>(std::min(nNewLength, GetLength())));
}
