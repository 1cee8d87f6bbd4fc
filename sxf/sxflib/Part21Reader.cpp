/*
 * Reads a Part 21 file by recursive descent with one token of lookahead and hands each header
 * entity and data instance to the handler as soon as it is complete. Each parsing method starts
 * with m_token on the first token of its construct and, on success, leaves it on the token after.
 * The first fault is written to the caller's fault and false is passed up through all levels, so
 * reading stops there. By then the handler has already received the instances before it. Strings
 * reach the handler raw; DecodePart21String undoes their escapes.
 */
#include "Part21Reader.h"

#include "Part21Lexer.h"

namespace {

// Limits the recursion between Value and Params. Values directly in an entity have depth 0, so 32
// nested lists or typed values pass and the 33rd is refused.
constexpr int kMaxNesting = 32;

bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

class Parser {
public:
    Parser(std::string_view bytes, Part21Handler& handler, Part21Fault& fault)
        : m_lexer(bytes)
        , m_handler(handler)
        , m_fault(fault)
    {
        // Loads the lookahead that File tests first. It runs in the body, when m_lexer and m_token
        // are both constructed.
        Advance();
    }

    bool File();

private:
    void Advance() { m_token = m_lexer.Next(); }
    // Reports the line of the current token, the one that did not fit, and returns false so that
    // callers can return the call itself.
    bool Fail(const char* text)
    {
        m_fault.line = m_token.line;
        m_fault.instance = m_instance.number;
        // An Error token fits no rule, so it ends up here whatever was expected; the lexer's own
        // message then replaces the parser's.
        m_fault.text = m_token.kind == Part21TokenKind::Error ? m_lexer.Fault() : text;
        return false;
    }
    bool Expect(Part21TokenKind kind, const char* text)
    {
        if (m_token.kind != kind)
            return Fail(text);
        Advance();
        return true;
    }
    bool ExpectKeyword(std::string_view word, const char* text)
    {
        if (m_token.kind != Part21TokenKind::Keyword || !EqualsNoCase(m_token.text, word))
            return Fail(text);
        Advance();
        return true;
    }
    bool IsKeyword(std::string_view word) const
    {
        return m_token.kind == Part21TokenKind::Keyword && EqualsNoCase(m_token.text, word);
    }

    bool Header();
    bool Data();
    bool Instance(bool inComment);
    bool EntityBody(std::vector<Part21Value>& params);
    bool Params(std::vector<Part21Value>& params, int depth);
    bool Value(Part21Value& value, int depth);
    // Uses the line where the instance began, because m_token has already moved past its end when
    // the handler answers.
    bool HandlerResult(bool ok, std::string& text)
    {
        if (ok)
            return true;
        m_fault.line = m_instance.line;
        m_fault.instance = m_instance.number;
        m_fault.text = text;
        return false;
    }

    Part21Lexer m_lexer;
    Part21Handler& m_handler;
    Part21Fault& m_fault;
    Part21Token m_token;
    Part21Instance m_instance; // reused, so that its vectors keep their capacity
};

bool Parser::File()
{
    if (!ExpectKeyword("ISO-10303-21", "ISO-10303-21 で始まっていません") || !Expect(Part21TokenKind::Semicolon, "「;」がありません"))
        return false;
    if (!Header() || !Data())
        return false;
    if (!ExpectKeyword("END-ISO-10303-21", "END-ISO-10303-21 がありません"))
        return false;
    if (m_token.kind != Part21TokenKind::Semicolon)
        return Fail("「;」がありません");
    return true; // anything after the end mark is not read
}

bool Parser::Header()
{
    if (!ExpectKeyword("HEADER", "HEADER 節がありません") || !Expect(Part21TokenKind::Semicolon, "「;」がありません"))
        return false;
    while (!IsKeyword("ENDSEC")) {
        if (m_token.kind != Part21TokenKind::Keyword)
            return Fail("ヘッダの実体が不正です");
        // Header entities have no number; 0 also keeps a fault in one from naming an instance.
        m_instance.number = 0;
        m_instance.line = m_token.line;
        m_instance.inFeatureComment = false;
        m_instance.name = m_token.text;
        Advance();
        if (!Expect(Part21TokenKind::LeftParen, "「(」がありません") || !Params(m_instance.params, 0)
            || !Expect(Part21TokenKind::RightParen, "「)」がありません") || !Expect(Part21TokenKind::Semicolon, "「;」がありません"))
            return false;
        std::string text;
        if (!HandlerResult(m_handler.OnHeaderEntity(m_instance, text), text))
            return false;
    }
    Advance();
    return Expect(Part21TokenKind::Semicolon, "「;」がありません");
}

bool Parser::Data()
{
    if (!ExpectKeyword("DATA", "DATA 節がありません"))
        return false;
    // The parameters that may follow DATA are checked for syntax and then dropped.
    if (m_token.kind == Part21TokenKind::LeftParen) {
        std::vector<Part21Value> ignored;
        Advance();
        if (!Params(ignored, 0) || !Expect(Part21TokenKind::RightParen, "「)」がありません"))
            return false;
    }
    if (!Expect(Part21TokenKind::Semicolon, "「;」がありません"))
        return false;
    m_instance.number = 0;
    while (!IsKeyword("ENDSEC")) {
        if (m_token.kind == Part21TokenKind::FeatureCommentBegin) {
            Advance();
            if (!Instance(true))
                return false;
        } else if (m_token.kind == Part21TokenKind::InstanceName) {
            if (!Instance(false))
                return false;
        } else {
            return Fail(m_token.kind == Part21TokenKind::End ? "DATA 節が閉じていません" : "インスタンスが不正です");
        }
        // Cleared after each instance, so that a fault between two instances is not blamed on the
        // one before.
        m_instance.number = 0;
    }
    Advance();
    return Expect(Part21TokenKind::Semicolon, "「;」がありません");
}

bool Parser::Instance(bool inComment)
{
    if (m_token.kind != Part21TokenKind::InstanceName)
        return Fail("インスタンス名がありません");
    // At most 18 digits: the number fits in 64 bits.
    if (m_token.text.size() > 18)
        return Fail("インスタンス番号が大きすぎます");
    // "#0012" gives 12, but its leading zeros count towards the 18 digits. Until the number is
    // stored below, a fault carries instance 0.
    long long number = 0;
    for (char c : m_token.text)
        number = number * 10 + (c - '0');
    m_instance.number = number;
    m_instance.line = m_token.line;
    m_instance.inFeatureComment = inComment;
    Advance();
    if (!Expect(Part21TokenKind::Equals, "「=」がありません"))
        return false;
    if (m_token.kind == Part21TokenKind::Keyword) {
        m_instance.name = m_token.text;
        Advance();
        if (!EntityBody(m_instance.params))
            return false;
    } else if (m_token.kind == Part21TokenKind::LeftParen) {
        // A complex instance: partial entities one after the other.
        m_instance.name = std::string_view();
        // m_instance still holds the previous instance's parameters, and the loop below only
        // appends. The simple case needs no such step because Params clears its target.
        m_instance.params.clear();
        Advance();
        // Parts follow each other without commas, and each becomes a typed value holding its own
        // parameters. Nesting depth starts at 0 again in each part.
        while (m_token.kind == Part21TokenKind::Keyword) {
            Part21Value part;
            part.kind = Part21Value::Typed;
            part.text = m_token.text;
            Advance();
            if (!EntityBody(part.items))
                return false;
            m_instance.params.push_back(std::move(part));
        }
        if (m_instance.params.empty())
            return Fail("複合インスタンスが不正です");
        if (!Expect(Part21TokenKind::RightParen, "「)」がありません"))
            return false;
    } else {
        return Fail("実体名がありません");
    }
    if (inComment) {
        if (!Expect(Part21TokenKind::FeatureCommentEnd, "SXF*/ がありません"))
            return false;
    } else if (!Expect(Part21TokenKind::Semicolon, "「;」がありません")) {
        return false;
    }
    // Called only after the terminator has been checked, so the handler sees complete instances.
    // It gives its reason for a refusal in text.
    std::string text;
    return HandlerResult(m_handler.OnDataInstance(m_instance, text), text);
}

bool Parser::EntityBody(std::vector<Part21Value>& params)
{
    return Expect(Part21TokenKind::LeftParen, "「(」がありません") && Params(params, 0)
        && Expect(Part21TokenKind::RightParen, "「)」がありません");
}

// Stops on the closing parenthesis without consuming it; the caller checks it. An empty list is
// valid, but after a comma a value must follow, so "(1,)" fails in Value.
bool Parser::Params(std::vector<Part21Value>& params, int depth)
{
    params.clear();
    if (m_token.kind == Part21TokenKind::RightParen)
        return true;
    for (;;) {
        params.emplace_back();
        // The value is filled in place. Nested lists grow its own items, not this vector, so the
        // reference stays valid during the recursion.
        if (!Value(params.back(), depth))
            return false;
        if (m_token.kind != Part21TokenKind::Comma)
            return true;
        Advance();
    }
}

bool Parser::Value(Part21Value& value, int depth)
{
    value.items.clear();
    // Taken before any Advance replaces the token: for a typed value this is the type's keyword.
    // For a list it is only the opening parenthesis.
    value.text = m_token.text;
    switch (m_token.kind) {
    case Part21TokenKind::String:
        value.kind = Part21Value::String;
        break;
    case Part21TokenKind::Integer:
        value.kind = Part21Value::Integer;
        break;
    case Part21TokenKind::Real:
        value.kind = Part21Value::Real;
        break;
    case Part21TokenKind::Enumeration:
        value.kind = Part21Value::Enumeration;
        break;
    case Part21TokenKind::Binary:
        value.kind = Part21Value::Binary;
        break;
    case Part21TokenKind::InstanceName:
        value.kind = Part21Value::Reference;
        break;
    case Part21TokenKind::Dollar:
        value.kind = Part21Value::Null;
        break;
    case Part21TokenKind::Star:
        value.kind = Part21Value::Derived;
        break;
    case Part21TokenKind::LeftParen:
    case Part21TokenKind::Keyword: {
        if (depth >= kMaxNesting)
            return Fail("入れ子が深すぎます");
        if (m_token.kind == Part21TokenKind::Keyword) {
            value.kind = Part21Value::Typed;
            Advance();
            // A keyword is a value only with its parentheses; a bare word is refused.
            if (m_token.kind != Part21TokenKind::LeftParen)
                return Fail("「(」がありません");
        } else {
            value.kind = Part21Value::List;
        }
        Advance();
        if (!Params(value.items, depth + 1))
            return false;
        // Expect already steps past the closing parenthesis, so this path must not reach the
        // Advance below, which would lose a token.
        return Expect(Part21TokenKind::RightParen, "「)」がありません");
    }
    default:
        return Fail(m_token.kind == Part21TokenKind::End ? "ファイルが途中で終わっています" : "パラメータが不正です");
    }
    Advance();
    return true;
}

} // namespace

bool ReadPart21File(std::string_view bytes, Part21Handler& handler, Part21Fault& fault)
{
    // Clears what an earlier read may have left, since the parser writes to fault only on failure.
    fault = Part21Fault();
    Parser parser(bytes, handler, fault);
    return parser.File();
}

// Halves doubled quotes and doubled backslashes: it''s becomes it's. A single quote or backslash
// is copied as it stands, and the text stays in the encoding of the file.
std::string DecodePart21String(std::string_view raw)
{
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        // Both bytes are copied together, so that a trail byte equal to a backslash is not paired
        // with a backslash after it.
        if (IsLeadByte(c) && i + 1 < raw.size()) {
            text += raw[i];
            text += raw[++i];
        } else if ((c == '\'' || c == '\\') && i + 1 < raw.size() && raw[i + 1] == raw[i]) {
            text += raw[i++];
        } else {
            text += raw[i];
        }
    }
    return text;
}

// Folds only the ASCII letters, whatever the locale; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}
