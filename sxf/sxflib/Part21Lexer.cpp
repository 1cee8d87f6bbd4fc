/*
 * Cuts the input into tokens one call at a time, each token a view into the input rather than a
 * copy. Next first skips white space and plain comments, then picks the token kind from the first
 * character and moves the position past the token. Position, line count and the feature comment
 * flag carry over between calls, and the flag changes how backslashes, comments and the end of
 * input are treated. A fault moves the position to the end, so no further text is lexed.
 */
#include "Part21Lexer.h"

namespace {

// The first byte of a two-byte CP932 character. Bytes 0xA1 to 0xDF lie outside both ranges because
// they are single-byte katakana.
bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The hyphen lets ISO-10303-21 come out as one keyword.
bool IsKeywordChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '-';
}

} // namespace

// Near the end of the input substr returns a shorter piece, which simply compares unequal. The
// offset may equal the input size but not exceed it, or substr throws.
bool Part21Lexer::At(size_t offset, std::string_view what) const
{
    return m_input.substr(offset, what.size()) == what;
}

Part21Token Part21Lexer::Make(Part21TokenKind kind, size_t start, size_t end, int line)
{
    Part21Token token;
    token.kind = kind;
    token.text = m_input.substr(start, end - start);
    token.line = line;
    return token;
}

// Only the pointer is kept, so the text must outlive the lexer's use of it; the callers pass
// literals. The next call of Next gives End, or a second Error if a feature comment is still open.
Part21Token Part21Lexer::Fail(const char* fault, int line)
{
    m_fault = fault;
    m_pos = m_input.size(); // nothing follows an error
    Part21Token token;
    token.kind = Part21TokenKind::Error;
    token.line = line;
    return token;
}

// On true the position is at the next token's first character or at the end of the input. On
// false, error holds the token that Next must return.
bool Part21Lexer::SkipSpaceAndComments(Part21Token& error)
{
    while (m_pos < m_input.size()) {
        const char c = m_input[m_pos];
        if (IsSpace(c)) {
            if (c == '\n')
                ++m_line;
            ++m_pos;
            continue;
        }
        if (c != '/' || !At(m_pos, "/*"))
            return true;
        // A feature comment is a token of its own.
        if (At(m_pos + 2, "SXF") && (m_pos + 5 >= m_input.size() || !IsKeywordChar(m_input[m_pos + 5])))
            return true;
        if (m_inFeatureComment) {
            error = Fail("フィーチャコメントの中に注釈があります", m_line);
            return false;
        }
        // m_line moves on while the comment is scanned, so the opening line is kept for the fault
        // message.
        const int line = m_line;
        size_t i = m_pos + 2;
        while (i < m_input.size() && !At(i, "*/")) {
            if (m_input[i] == '\n')
                ++m_line;
            ++i;
        }
        if (i >= m_input.size()) {
            error = Fail("注釈が閉じていません", line);
            return false;
        }
        m_pos = i + 2;
    }
    return true;
}

// Expects the position on the opening quote. The token's text excludes both quotes and keeps
// doubled quotes and backslashes as they are; its line is where the string opens, even when it
// spans several.
Part21Token Part21Lexer::LexString(int line)
{
    const size_t start = m_pos + 1;
    size_t i = start;
    while (i < m_input.size()) {
        const unsigned char c = static_cast<unsigned char>(m_input[i]);
        if (c == '\'') {
            if (i + 1 < m_input.size() && m_input[i + 1] == '\'') {
                i += 2;
                continue;
            }
            m_pos = i + 1;
            return Make(Part21TokenKind::String, start, i, line);
        }
        if (c == '\\') {
            // In a feature comment a backslash takes the next byte with it, so \' does not end the
            // string. Elsewhere it does so only before another backslash, and the quote in \'
            // closes the string.
            const bool pair = m_inFeatureComment || (i + 1 < m_input.size() && m_input[i + 1] == '\\');
            if (pair && i + 1 < m_input.size() && m_input[i + 1] == '\n')
                ++m_line;
            i += pair ? 2 : 1;
            continue;
        }
        // The trail byte must be stepped over unread: it can be 0x5C, the code of a backslash, as
        // in 0x95 0x5C.
        if (IsLeadByte(c) && i + 1 < m_input.size()) {
            if (m_input[i + 1] == '\n')
                ++m_line;
            i += 2;
            continue;
        }
        if (c == '\n')
            ++m_line;
        ++i;
    }
    return Fail("文字列が閉じていません", line);
}

// Only a decimal point makes a Real, and only after it is an exponent read. "5." is a Real, while
// "1E5" gives the Integer 1 and then the keyword E5. A sign without digits and an exponent without
// digits are faults.
Part21Token Part21Lexer::LexNumber(int line)
{
    const size_t start = m_pos;
    size_t i = m_pos;
    if (m_input[i] == '+' || m_input[i] == '-')
        ++i;
    const size_t digits = i;
    while (i < m_input.size() && IsDigit(m_input[i]))
        ++i;
    if (i == digits)
        return Fail("数値が不正です", line);
    Part21TokenKind kind = Part21TokenKind::Integer;
    if (i < m_input.size() && m_input[i] == '.') {
        kind = Part21TokenKind::Real;
        ++i;
        while (i < m_input.size() && IsDigit(m_input[i]))
            ++i;
        if (i < m_input.size() && (m_input[i] == 'E' || m_input[i] == 'e')) {
            ++i;
            if (i < m_input.size() && (m_input[i] == '+' || m_input[i] == '-'))
                ++i;
            const size_t exponent = i;
            while (i < m_input.size() && IsDigit(m_input[i]))
                ++i;
            if (i == exponent)
                return Fail("数値が不正です", line);
        }
    }
    m_pos = i;
    return Make(kind, start, i, line);
}

Part21Token Part21Lexer::Next()
{
    Part21Token error;
    if (!SkipSpaceAndComments(error))
        return error;
    const int line = m_line;
    if (m_pos >= m_input.size()) {
        if (m_inFeatureComment)
            return Fail("フィーチャコメントが閉じていません", line);
        Part21Token end;
        end.kind = Part21TokenKind::End;
        end.line = line;
        return end;
    }
    const size_t start = m_pos;
    const char c = m_input[m_pos];
    switch (c) {
    // Plain comments are already skipped, so a slash here either opens a feature comment or is a
    // fault.
    case '/':
        if (!At(m_pos, "/*SXF"))
            return Fail("予期しない文字があります", line);
        if (m_inFeatureComment)
            return Fail("フィーチャコメントが入れ子になっています", line);
        m_inFeatureComment = true;
        m_pos += 5;
        return Make(Part21TokenKind::FeatureCommentBegin, start, m_pos, line);
    case '\'':
        return LexString(line);
    case '"': {
        size_t i = m_pos + 1;
        while (i < m_input.size() && m_input[i] != '"') {
            const char h = m_input[i];
            if (!IsDigit(h) && !(h >= 'A' && h <= 'F') && !(h >= 'a' && h <= 'f'))
                return Fail("バイナリ値が不正です", line);
            ++i;
        }
        if (i >= m_input.size())
            return Fail("バイナリ値が閉じていません", line);
        m_pos = i + 1;
        return Make(Part21TokenKind::Binary, start + 1, i, line);
    }
    case '#': {
        size_t i = m_pos + 1;
        while (i < m_input.size() && IsDigit(m_input[i]))
            ++i;
        if (i == m_pos + 1)
            return Fail("インスタンス名が不正です", line);
        m_pos = i;
        return Make(Part21TokenKind::InstanceName, start + 1, i, line);
    }
    case '.': {
        size_t i = m_pos + 1;
        while (i < m_input.size() && (IsLetter(m_input[i]) || IsDigit(m_input[i]) || m_input[i] == '_'))
            ++i;
        if (i == m_pos + 1 || i >= m_input.size() || m_input[i] != '.')
            return Fail("列挙値が不正です", line);
        m_pos = i + 1;
        return Make(Part21TokenKind::Enumeration, start + 1, i, line);
    }
    case '$':
        ++m_pos;
        return Make(Part21TokenKind::Dollar, start, m_pos, line);
    case '*':
        ++m_pos;
        return Make(Part21TokenKind::Star, start, m_pos, line);
    case '(':
        ++m_pos;
        return Make(Part21TokenKind::LeftParen, start, m_pos, line);
    case ')':
        ++m_pos;
        return Make(Part21TokenKind::RightParen, start, m_pos, line);
    case ',':
        ++m_pos;
        return Make(Part21TokenKind::Comma, start, m_pos, line);
    case ';':
        ++m_pos;
        return Make(Part21TokenKind::Semicolon, start, m_pos, line);
    case '=':
        ++m_pos;
        return Make(Part21TokenKind::Equals, start, m_pos, line);
    default:
        break;
    }
    if (IsDigit(c) || c == '+' || c == '-')
        return LexNumber(line);
    // An exclamation mark can only come first, as in user-defined keywords.
    if (IsLetter(c) || c == '_' || c == '!') {
        size_t i = m_pos + 1;
        while (i < m_input.size() && IsKeywordChar(m_input[i]))
            ++i;
        const std::string_view word = m_input.substr(m_pos, i - m_pos);
        if (m_inFeatureComment && word == "SXF" && At(i, "*/")) {
            m_inFeatureComment = false;
            m_pos = i + 2;
            return Make(Part21TokenKind::FeatureCommentEnd, start, m_pos, line);
        }
        m_pos = i;
        return Make(Part21TokenKind::Keyword, start, i, line);
    }
    return Fail("予期しない文字があります", line);
}
