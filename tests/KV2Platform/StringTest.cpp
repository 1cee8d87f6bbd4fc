/*
 * Exercises CString on text in code page 932, where a character may take two bytes and the second
 * may equal an ASCII letter or a backslash. Comparing, changing case and searching must therefore
 * step by character, while lengths and positions count bytes. The rest covers plain edits and
 * conversion to and from UTF-8.
 */
#include "MfcTestUtil.h"

#include <QString>

TEST(CStringTest, CompareNoCaseFoldsAsciiOnly)
{
    EXPECT_EQ(CString("a").CompareNoCase("A"), 0);
    EXPECT_EQ(CString("Layer-1").CompareNoCase("LAYER-1"), 0);
    // ア (83 41) and ヂ (83 61): the trail bytes differ only as ASCII letters would.
    EXPECT_NE(CString("\x83\x41").CompareNoCase("\x83\x61"), 0);
    // Without folding the sign would flip, since 'a' (97) is above 'A' (65). Folded, 'c' against
    // 'd' decides.
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("b").CompareNoCase("A"), 0);
}

TEST(CStringTest, CaseChangesStepOverDoubleByteCharacters)
{
    // The trail byte 61 is also ASCII 'a'. Raising it to 41 would turn ヂ into ア.
    CString s("a\x83\x61z");
    s.MakeUpper();
    EXPECT_EQ(s, CString("A\x83\x61Z"));
    CString t("\x83\x41X");
    t.MakeLower();
    EXPECT_EQ(t, CString("\x83\x41x"));
}

TEST(CStringTest, FindNeverMatchesATrailByte)
{
    // The bytes are 95 5C 5C 78, so the real backslash is at index 2 and the one at index 1 is
    // half of a character.
    const CString s("\x95\x5C\\x"); // 表 then a real backslash
    EXPECT_EQ(s.Find('\\'), 2);
    EXPECT_EQ(s.ReverseFind('\\'), 2);
    EXPECT_EQ(CString("\x95\x5C").Find('\\'), -1);
    EXPECT_EQ(CString("ab\\cd\\ef").ReverseFind('\\'), 5);
    EXPECT_EQ(CString("abcabc").Find("ca"), 2);
    EXPECT_EQ(CString("abcabc").Find("bc", 2), 4);
    EXPECT_EQ(CString("abc").Find("x"), -1);
}

TEST(CStringTest, SubstringsAndEdits)
{
    const CString s("C:\\a\\b.c.kvc");
    EXPECT_EQ(s.Left(2), CString("C:"));
    EXPECT_EQ(s.Mid(3, 1), CString("a"));
    EXPECT_EQ(s.Right(3), CString("kvc"));
    EXPECT_EQ(s.Mid(100), CString());
    EXPECT_EQ(s.GetLength(), 12);

    CString t("  x y  ");
    t.Trim();
    EXPECT_EQ(t, CString("x y"));
    CString r("a.b.c");
    EXPECT_EQ(r.Replace(".", "::"), 2);
    EXPECT_EQ(r, CString("a::b::c"));
    CString f;
    f.Format("%s %d %.2f", "n", 7, 1.5);
    EXPECT_EQ(f, CString("n 7 1.50"));
    // The length is 12, so 11 is the last valid index.
    EXPECT_MFC_THROW(s.GetAt(12), CInvalidArgException);
}

TEST(CStringTest, ConversionToAndFromUtf8)
{
    const CString red = CStringFromUtf8("赤");
    ASSERT_EQ(red.GetLength(), 2);
    EXPECT_EQ(static_cast<BYTE>(red[0]), 0x90);
    EXPECT_EQ(static_cast<BYTE>(red[1]), 0xD4);
    EXPECT_EQ(CStringToUtf8(red), "赤");
    EXPECT_EQ(CStringToUtf8(CStringFromUtf8("ＭＳ ゴシック")), "ＭＳ ゴシック");
    EXPECT_EQ(ToQString(CStringFromUtf8("実線")), QString::fromUtf8("実線"));
    EXPECT_EQ(FromQString(QString::fromUtf8("レイヤ")), CStringFromUtf8("レイヤ"));
}

TEST(CStringTest, InvalidTextIsSubstituted)
{
    EXPECT_EQ(CStringFromUtf8("a😀b"), CString("a?b"));               // not in CP932
    EXPECT_EQ(CStringFromUtf8("a\xE3\x81z").Left(2), CString("a?")); // broken UTF-8
    const std::string utf8 = CStringToUtf8(CString("a\x83"));        // lone lead byte
    EXPECT_EQ(utf8, "a\xEF\xBF\xBD");
}
