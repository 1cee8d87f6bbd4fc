// CP932 texts in ISO 10303-21 strings: written as ASCII with \X2\ escapes, read from every
// standard escape and from unescaped CP932.
#include "SxfTestUtil.h"

#include "Part21Text.h"

#include <gtest/gtest.h>

using namespace sxftest;

namespace {

struct Encoding {
    const char* text; // UTF-8, converted to CP932
    const char* written; // the string as written, quotes included
};

const Encoding kEncodings[] = {
    {"", "''"},
    {"plain", "'plain'"},
    {"a'b\\c", "'a''b\\\\c'"},
    {"テスト", "'\\X2\\30C630B930C8\\X0\\'"},
    {"aテb表", "'a\\X2\\30C6\\X0\\b\\X2\\8868\\X0\\'"}, // the trail byte 0x5C of 表 is no backslash
    {"ｱ ソ", "'\\X2\\FF71\\X0\\ \\X2\\30BD\\X0\\'"}, // half-width katakana
    {"a\tb", "'a\\X2\\0009\\X0\\b'"}, // a control character
};

struct Decoding {
    const char* raw; // between the quotes
    const char* text; // UTF-8
};

const Decoding kDecodings[] = {
    {"it''s \\\\", "it's \\"},
    {"\\X2\\30C630B930C8\\X0\\", "テスト"},
    {"\\X4\\000030C6\\X0\\", "テ"},
    {"\\X\\B1", "±"},
    {"\\S\\1", "±"}, // 0x31 + 0x80
    {"\\PA\\x", "x"},
    {"\\X2\\D83DDE00\\X0\\", "?"}, // a surrogate pair that CP932 cannot hold
};

} // namespace

TEST(Part21Text, TextsAreWrittenAsAsciiWithX2Groups)
{
    for (const Encoding& e : kEncodings) {
        std::string out;
        AppendPart21IsoString(out, Cp932(e.text));
        EXPECT_EQ(out, e.written) << e.text;
        // And read back to the same CP932 text.
        std::string text, fault;
        ASSERT_TRUE(DecodePart21IsoString(out.substr(1, out.size() - 2), text, fault)) << fault;
        EXPECT_EQ(text, Cp932(e.text)) << e.text;
    }
}

TEST(Part21Text, EveryStandardEscapeIsRead)
{
    for (const Decoding& d : kDecodings) {
        std::string text, fault;
        ASSERT_TRUE(DecodePart21IsoString(d.raw, text, fault)) << d.raw << ": " << fault;
        EXPECT_EQ(text, Cp932(d.text)) << d.raw;
    }
    // Unescaped CP932, as some writers leave Japanese texts, stays as it is.
    std::string text, fault;
    ASSERT_TRUE(DecodePart21IsoString(Cp932("表示"), text, fault));
    EXPECT_EQ(text, Cp932("表示"));
}

TEST(Part21Text, MalformedEscapesAreFaults)
{
    for (const char* raw : {"\\X2\\30C\\X0\\", "\\X2\\30C6", "\\X2\\30G6\\X0\\", "\\X4\\0011FFFF\\X0\\", "\\X\\G1", "\\X\\1", "\\S\\",
             "\\Q\\", "a\\", "\\x2\\30c6\\X0\\"}) {
        std::string text, fault;
        EXPECT_FALSE(DecodePart21IsoString(raw, text, fault)) << raw;
        EXPECT_FALSE(fault.empty()) << raw;
    }
}
