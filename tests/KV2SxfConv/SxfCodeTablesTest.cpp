// The code tables between the document's numbers and SXF names and codes.
#include "SxfCodeTables.h"
#include "SxfRecords.h"

#include "Cp932.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Checks the lookups of SxfCodeTables against expected values written out in each test, and at the
// end the bounded text copy SxfCopyText. Most tests run a range of codes through a lookup, often
// with its inverse beside it, and then try values just outside the range. The fallback differs
// from lookup to lookup: a null name or the number 0 for names, but a usable default for arrows,
// markers, placement and paper size. The tests share no state and can run in any order.
TEST(SxfCodeTables, PredefinedColoursByNumberAndName)
{
    const char* names[] = {"black", "red", "green", "blue", "yellow", "magenta", "cyan", "white", "deeppink", "brown",
        "orange", "lightgreen", "lightblue", "lavender", "lightgray", "darkgray"};
    // Numbers start at 1 and the array at 0, so number 1 is names[0], black, and number 16 is
    // names[15], darkgray.
    for (int no = 1; no <= 16; ++no) {
        EXPECT_STREQ(SxfCodeTables::GetPredefinedColourName(no), names[no - 1]);
        EXPECT_EQ(SxfCodeTables::GetPredefinedColourNo(names[no - 1]), no);
    }
    // 0 and 17 are the neighbours of the valid range. A number without a colour gives null, and an
    // unknown or null name gives 0, which no colour uses.
    EXPECT_EQ(SxfCodeTables::GetPredefinedColourName(0), nullptr);
    EXPECT_EQ(SxfCodeTables::GetPredefinedColourName(17), nullptr);
    EXPECT_EQ(SxfCodeTables::GetPredefinedColourNo("purple"), 0);
    EXPECT_EQ(SxfCodeTables::GetPredefinedColourNo(nullptr), 0);
}

TEST(SxfCodeTables, PredefinedLineTypesByNumberAndName)
{
    const char* names[] = {"continuous", "dashed", "dashed spaced", "long dashed dotted", "long dashed double-dotted",
        "long dashed triplicate-dotted", "dotted", "chain", "chain double dash", "dashed dotted", "double-dashed dotted",
        "dashed double-dotted", "double-dashed double-dotted", "dashed triplicate-dotted", "double-dashed triplicate-dotted"};
    for (int no = 1; no <= 15; ++no) {
        EXPECT_STREQ(SxfCodeTables::GetPredefinedLineTypeName(no), names[no - 1]);
        EXPECT_EQ(SxfCodeTables::GetPredefinedLineTypeNo(names[no - 1]), no);
    }
    EXPECT_EQ(SxfCodeTables::GetPredefinedLineTypeName(16), nullptr);
    // The match is case-sensitive: with a capital C the name is unknown.
    EXPECT_EQ(SxfCodeTables::GetPredefinedLineTypeNo("Continuous"), 0);
}

TEST(SxfCodeTables, StandardWidthsAreCodes1To9)
{
    const double widths[] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
    for (int code = 1; code <= 9; ++code) {
        EXPECT_EQ(SxfCodeTables::GetStandardLineWidthCode(widths[code - 1]), code);
        // Compared for exact equality, so the table must hold the same doubles as the literals
        // above.
        EXPECT_EQ(SxfCodeTables::GetStandardLineWidth(code), widths[code - 1]);
    }
    // The way from width to code has a small tolerance: 0.3500004 is 0.0000004 off 0.35 and still
    // gets code 4, while 0.3 lies between two standard widths and gets 0.
    EXPECT_EQ(SxfCodeTables::GetStandardLineWidthCode(0.3), 0);
    EXPECT_EQ(SxfCodeTables::GetStandardLineWidthCode(0.3500004), 4);
    EXPECT_EQ(SxfCodeTables::GetStandardLineWidth(10), 0.0);
}

TEST(SxfCodeTables, IndicesReadSkipTheUnusedCodes)
{
    struct Case {
        int index, lineType, lineWidth;
    };
    // The line type equals the index up to 15 and is one less from 16 on; the width is one less
    // already from 10 on. So 15 and 16 share line type 15, and 9 and 10 share width 9. Colours
    // pass unchanged.
    const Case cases[] = {{1, 1, 1}, {9, 9, 9}, {10, 10, 9}, {11, 11, 10}, {15, 15, 14}, {16, 15, 15}, {17, 16, 16}, {32, 31, 31}};
    for (const Case& c : cases) {
        EXPECT_EQ(SxfCodeTables::GetLineTypeNoFromIndex(c.index), c.lineType) << c.index;
        EXPECT_EQ(SxfCodeTables::GetLineWidthNoFromIndex(c.index), c.lineWidth) << c.index;
        EXPECT_EQ(SxfCodeTables::GetColorNoFromIndex(c.index), c.index);
    }
}

TEST(SxfCodeTables, ArrowCodesAndRatios)
{
    struct Case {
        int code;
        ArrowType read;
        int type;
        int written;
    };
    // Each row uses one number as code and as type, so one loop checks both ways. They are not
    // symmetric: code 0 reads as ArrowNone, but type 0 is written as 9, like the unknown 12 and
    // -1.
    const Case cases[] = {{0, ArrowNone, 0, 9}, {1, ArrowClosedTriangle, 1, 1}, {7, ArrowFilledCircle, 7, 7},
        {11, ArrowClosedTriangleUncut, 11, 11}, {12, ArrowNone, 12, 9}, {-1, ArrowNone, -1, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(SxfCodeTables::GetArrowTypeFromCode(c.code), c.read) << c.code;
        EXPECT_EQ(SxfCodeTables::GetArrowCodeFromType(c.type), c.written) << c.type;
    }
    // Both results fit a factor of 2.5: 1.2 * 2.5 = 3.0, and 2.5 / 2.5 * 2.0 = 2.0, with the
    // second argument multiplying the ratio.
    EXPECT_DOUBLE_EQ(SxfCodeTables::GetSizeFromRatio(1.2), 3.0);
    EXPECT_DOUBLE_EQ(SxfCodeTables::GetRatioFromSize(2.5, 2.0), 2.0);
    // The ratio is clamped to 1e-7 at the low end and 1e15 at the high end, so a size of 0 does
    // not give a ratio of 0.
    EXPECT_EQ(SxfCodeTables::GetRatioFromSize(0.0, 1.0), 1e-7);
    EXPECT_EQ(SxfCodeTables::GetRatioFromSize(1e20, 1.0), 1e15);
    EXPECT_EQ(SxfCodeTables::kNoArrowCode, 7);
    EXPECT_EQ(SxfCodeTables::kNoArrowRatio, 0.01);
}

TEST(SxfCodeTables, PointMarkerCodes)
{
    // Indexed by type. Types 0 to 6 are written as type + 1; types 7, 8 and 9 reuse the codes of
    // 1, 4 and 5, so the code alone cannot tell such a pair apart.
    const int written[] = {1, 2, 3, 4, 5, 6, 7, 2, 5, 6};
    for (int type = 0; type <= 9; ++type)
        EXPECT_EQ(SxfCodeTables::GetPointMarkerCodeFromType(type), written[type]) << type;
    EXPECT_EQ(SxfCodeTables::GetPointMarkerCodeFromType(10), 1);
    EXPECT_EQ(SxfCodeTables::GetPointMarkerTypeFromCode(3), 2);
}

TEST(SxfCodeTables, TextPlacementAndDirection)
{
    struct Case {
        int code;
        LocateAlignment read;
    };
    // 0 and 10 lie just outside codes 1 to 9 and fall back to the bottom left, the same as code 1.
    const Case reads[] = {{0, LocateBottomLeft}, {1, LocateBottomLeft}, {2, LocateBottomCenter}, {5, LocateMiddleCenter},
        {9, LocateTopRight}, {10, LocateBottomLeft}};
    for (const Case& c : reads)
        EXPECT_EQ(SxfCodeTables::GetAlignmentFromPlacementCode(c.code), c.read) << c.code;
    // Pairs of alignment and code: an alignment from 0 to 8 is written one higher, and 9 and -1
    // fall back to code 1.
    const int written[][2] = {{0, 1}, {1, 2}, {4, 5}, {8, 9}, {9, 1}, {-1, 1}};
    for (const auto& w : written)
        EXPECT_EQ(SxfCodeTables::GetPlacementCodeFromAlignment(w[0]), w[1]) << w[0];
    EXPECT_EQ(SxfCodeTables::GetTextOrientFromDirection(2), TextOrientVertical);
    EXPECT_EQ(SxfCodeTables::GetTextOrientFromDirection(1), TextOrientHorizontal);
    EXPECT_EQ(SxfCodeTables::GetTextOrientFromDirection(0), TextOrientHorizontal);
    EXPECT_EQ(SxfCodeTables::GetDirectionFromTextOrient(TextOrientVertical), 2);
    EXPECT_EQ(SxfCodeTables::GetDirectionFromTextOrient(TextOrientHorizontal), 1);
    // The two names differ only in the leading @, which makes the font a vertical one.
    EXPECT_TRUE(SxfCodeTables::IsVerticalFontName(CStringFromUtf8("@ＭＳ ゴシック")));
    EXPECT_FALSE(SxfCodeTables::IsVerticalFontName(CStringFromUtf8("ＭＳ ゴシック")));
}

TEST(SxfCodeTables, SheetSizesAndOrientation)
{
    // Code 9 stands for paper size 5, and codes without a size, such as 5 and -1, read as size 3.
    const int reads[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 5}, {5, 3}, {-1, 3}};
    for (const auto& r : reads)
        EXPECT_EQ(static_cast<int>(SxfCodeTables::GetPaperSizeFromSheetCode(r[0])), r[1]) << r[0];
    // The writing fallback is a different one: -1 becomes code 9, the code of size 5, not 3.
    const int writes[][2] = {{0, 0}, {4, 4}, {5, 9}, {-1, 9}};
    for (const auto& w : writes)
        EXPECT_EQ(SxfCodeTables::GetSheetCodeFromPaperSize(w[0]), w[1]) << w[0];
    EXPECT_EQ(static_cast<int>(SxfCodeTables::GetPaperOrientFromSheetCode(0)), 0);
    EXPECT_EQ(static_cast<int>(SxfCodeTables::GetPaperOrientFromSheetCode(7)), 1);
    EXPECT_EQ(SxfCodeTables::GetSheetCodeFromPaperOrient(1), 1);
    EXPECT_EQ(SxfCodeTables::GetSheetCodeFromPaperOrient(0), 0);
}

TEST(SxfCodeTables, HatchStylesBothWays)
{
    // The pattern for each style number, at number - 1. Writing these patterns back through the
    // table below returns the same style: style 2 reads as pattern 31, and writes[31] is 2.
    const int reads[] = {3, 31, 0, 32, 4, 42, 39, 38};
    char name[32];
    for (int number = 1; number <= 8; ++number) {
        ASSERT_TRUE(SxfCodeTables::FormatHatchStyleName(number, name, sizeof(name)));
        EXPECT_EQ(std::string(name), "sxf_hatch_style_" + std::to_string(number));
        EXPECT_EQ(static_cast<int>(SxfCodeTables::GetHatchPatternFromStyleName(name)), reads[number - 1]) << name;
    }
    for (const char* other : {"sxf_hatch_style_9", "sxf_hatch_style_10", "sxf_hatch_style_", "sxf_hatch_style_7_symbol", ""})
        EXPECT_EQ(SxfCodeTables::GetHatchPatternFromStyleName(other), HatchPattern20Percent) << other;
    EXPECT_FALSE(SxfCodeTables::FormatHatchStyleName(0, name, sizeof(name)));

    // Indexed by pattern. 53 patterns share 8 styles, so many lose their identity when written: 0,
    // 25, 27 and 29 all become style 3, which reads back as pattern 0.
    const int writes[53] = {3, 1, 1, 1, 5, 5, 6, 6, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 1, 1, 1, 1, 1, 1, 1, 3, 1,
        3, 1, 3, 2, 2, 4, 2, 6, 6, 6, 6, 8, 7, 8, 7, 6, 6, 6, 8, 7, 7, 5, 5, 6, 6, 8};
    for (int type = 0; type < 53; ++type)
        EXPECT_EQ(SxfCodeTables::GetHatchStyleNumberFromPattern(type), writes[type]) << type;
    EXPECT_EQ(SxfCodeTables::GetHatchStyleNumberFromPattern(53), 0);
    EXPECT_EQ(SxfCodeTables::GetHatchStyleNumberFromPattern(-1), 0);
}

TEST(SxfRecords, TextFieldsHold256BytesCutAtACharacterBoundary)
{
    // Must hold 256 bytes and the terminator. SxfCopyText returns the bytes copied without the
    // terminator.
    char field[kSxfTextSize];
    EXPECT_EQ(SxfCopyText(field, std::string(256, 'a').c_str()), 256);
    EXPECT_EQ(std::strlen(field), 256u);
    EXPECT_EQ(SxfCopyText(field, std::string(300, 'a').c_str()), 256);
    // 255 single bytes and a double-byte character: the character does not fit and goes whole.
    const std::string text = std::string(255, 'a') + CStringFromUtf8("ソ").str();
    EXPECT_EQ(SxfCopyText(field, text.c_str()), 255);
    EXPECT_EQ(std::string(field), std::string(255, 'a'));
    // A null source still leaves a terminated, empty field.
    EXPECT_EQ(SxfCopyText(field, nullptr), 0);
    EXPECT_EQ(field[0], '\0');
}
