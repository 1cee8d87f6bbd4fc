// Tokens of ISO 10303-21 exchange files, with the feature comments of SXF files.
#pragma once

#include <string_view>

enum class Part21TokenKind {
    End, // the end of the input
    Error, // a lexical fault; Part21Lexer::Fault says which
    Keyword, // a standard or user-defined keyword (also ISO-10303-21 and its end mark)
    InstanceName, // #n; text holds the digits
    String, // text holds the raw bytes between the quotes, escapes not undone
    Integer,
    Real,
    Enumeration, // .NAME.; text holds NAME
    Binary, // "..."; text holds the hex digits
    Dollar, // $, an unset value
    Star, // *, a derived value
    LeftParen,
    RightParen,
    Comma,
    Semicolon,
    Equals,
    FeatureCommentBegin, // /*SXF
    FeatureCommentEnd, // SXF*/
};

struct Part21Token {
    Part21TokenKind kind = Part21TokenKind::End;
    std::string_view text; // a view into the lexer's input
    int line = 1; // where the token starts, 1 up
};

/// Splits a Part 21 file into tokens. Plain comments are skipped; a comment that opens with
/// "/*SXF" is an SXF feature comment: its content is lexed as tokens up to "SXF*/", so that
/// strings in it may hold "*/". Strings are scanned by CP932 characters (a trail byte never
/// ends or escapes anything); inside a feature comment a backslash escapes the byte after it
/// (the text delimiter \' and \\), elsewhere only a second backslash. The input must outlive
/// the tokens.
class Part21Lexer {
public:
    explicit Part21Lexer(std::string_view input)
        : m_input(input) { }

    Part21Token Next();

    bool InFeatureComment() const { return m_inFeatureComment; }
    /// The fault of the last Error token (UTF-8 text).
    const char* Fault() const { return m_fault; }
    int Line() const { return m_line; }

private:
    Part21Token Make(Part21TokenKind kind, size_t start, size_t end, int line);
    Part21Token Fail(const char* fault, int line);
    Part21Token LexString(int line);
    Part21Token LexNumber(int line);
    bool SkipSpaceAndComments(Part21Token& error);
    bool At(size_t offset, std::string_view what) const;

    std::string_view m_input;
    size_t m_pos = 0;
    int m_line = 1;
    bool m_inFeatureComment = false;
    const char* m_fault = "";
};
