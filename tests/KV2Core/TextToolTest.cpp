/*
 * Checks how TextTool takes a multi-line text apart and finds the point where each line is placed.
 * The split is tested alone first, then the placement from plain numbers, and last
 * ResolveMultiLineText, which does both for a Text2dFeature. The tests that resolve a feature keep
 * a FixedTextMeasurer alive meanwhile, so the measured sizes can be predicted. Where the text
 * cannot be measured, the layout box of the feature supplies the height.
 */
#include "TextTool.h"

#include "Cp932.h"
#include "DrawingManager.h"
#include "FixedTextMeasurer.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Gdiplus::CharacterRange;

TEST(TextToolTest, SplitMultiLineTextBreaksAtCrLfAndLfOnly)
{
    struct Case {
        std::u16string text;
        std::vector<CharacterRange> lines;
    };
    // A break that ends the text opens no further line: "A\r\n" is one line, and "A\tB\r\n\r\n" is
    // two, the second empty at index 5. Tabs and a lone CR stay inside their line.
    const Case cases[] = {
        {u"A\r\nB", {{0, 1}, {3, 1}}},
        {u"A\n\nB", {{0, 1}, {2, 0}, {3, 1}}},
        {u"A\r\n", {{0, 1}}},
        {u"A\rB", {{0, 3}}},
        {u"\nA", {{0, 0}, {1, 1}}},
        {u"A\tB\r\n\r\n", {{0, 3}, {5, 0}}},
        {u"日本\n語", {{0, 2}, {3, 1}}},
    };
    for (const Case& c : cases) {
        // The range put in beforehand must be gone afterwards, since the split replaces the list
        // and does not append to it.
        std::vector<CharacterRange> lines{{9, 9}};
        EXPECT_EQ(TextTool::SplitMultiLineText(c.text.c_str(), lines), 1);
        // Narrowing to char garbles the Japanese case, but it serves only as the failure message.
        EXPECT_EQ(lines, c.lines) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(TextToolTest, SplitMultiLineTextOfAnEmptyTextFails)
{
    std::vector<CharacterRange> lines{{1, 2}};
    EXPECT_EQ(TextTool::SplitMultiLineText(u"", lines), 0);
    EXPECT_TRUE(lines.empty());
    // The first call emptied the list, so it is filled again to show that a null text clears it
    // too.
    lines.emplace_back(1, 2);
    EXPECT_EQ(TextTool::SplitMultiLineText(nullptr, lines), 0);
    EXPECT_TRUE(lines.empty());
}

namespace {

void ExpectPoints(const TColgp_SequenceOfPnt2d& points, const std::vector<gp_Pnt2d>& expected, const char* what)
{
    // The length check guards the indexes below; the sequence counts from 1, the vector from 0.
    ASSERT_EQ(points.Length(), static_cast<int>(expected.size())) << what;
    for (int i = 1; i <= points.Length(); ++i) {
        EXPECT_NEAR(points.Value(i).X(), expected[i - 1].X(), 1e-9) << what << " point " << i;
        EXPECT_NEAR(points.Value(i).Y(), expected[i - 1].Y(), 1e-9) << what << " point " << i;
    }
}

// Converts to UTF-8 so that the lines can be compared with the literals in this file.
std::vector<std::string> Lines(const CStringArray& lines)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        out.push_back(CStringToUtf8(lines.GetAt(i)));
    return out;
}

} // namespace

TEST(TextToolTest, ResolveMultiLineTextLocatePoint)
{
    // The lines share the block evenly: a height of 10 over 2 lines steps by 5, a width of 9 over
    // 3 columns by 3. Columns run from right to left, so the first has the largest X. In the
    // turned case the first line's offset (0, 5) becomes (-5, 0). An orientation that is neither
    // horizontal nor vertical, or a count of 0, gives no points.
    const struct Case {
        const char* what;
        int anchor;
        TextOrientType orientation;
        double angle;
        int lines;
        double width, height;
        std::vector<gp_Pnt2d> points;
    } cases[] = {
        {"lower left", 0, TextOrientHorizontal, 0, 2, 0, 10, {{0, 5}, {0, 0}}},
        {"upper left", 6, TextOrientHorizontal, 0, 2, 0, 10, {{0, 0}, {0, -5}}},
        {"centre", 4, TextOrientHorizontal, 0, 2, 0, 10, {{0, 2.5}, {0, -2.5}}},
        {"turned", 0, TextOrientHorizontal, 90, 2, 0, 10, {{-5, 0}, {0, 0}}},
        {"columns right", 2, TextOrientVertical, 0, 3, 9, 0, {{0, 0}, {-3, 0}, {-6, 0}}},
        {"columns left", 6, TextOrientVertical, 0, 3, 9, 0, {{6, 0}, {3, 0}, {0, 0}}},
        {"columns centre", 4, TextOrientVertical, 0, 3, 9, 0, {{3, 0}, {0, 0}, {-3, 0}}},
        {"another orientation", 0, static_cast<TextOrientType>(2), 0, 2, 10, 10, {}},
        {"no lines", 0, TextOrientHorizontal, 0, 0, 10, 10, {}},
    };
    for (const Case& c : cases) {
        TColgp_SequenceOfPnt2d points;
        TextTool::ResolveMultiLineTextLocatePoint(gp_Pnt2d(0, 0), c.angle, static_cast<LocateAlignment>(c.anchor),
            c.orientation, c.lines, c.width, c.height, points);
        ExpectPoints(points, c.points, c.what);
    }
}

TEST(TextToolTest, ResolveMultiLineTextGivesEachLineAndItsPoint)
{
    FixedTextMeasurer measurer;
    Text2dFeature text;
    text.SetTextHeight(10);
    text.SetAlignment(LocateBottomLeft);
    // The tab is dropped from the second line, which comes back as plain "C".
    text.SetText("AB\r\n\tC");
    CStringArray lines;
    TColgp_SequenceOfPnt2d points;
    TextTool::ResolveMultiLineText(&text, lines, points);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"AB", "C"}));
    // The measured block: two lines 10 high, 15 apart, so 25 high, shared evenly.
    double width = 0, height = 0;
    ASSERT_TRUE(DrawingManager::GetTextSize(&text, width, height, nullptr));
    EXPECT_DOUBLE_EQ(height, 25);
    // The step is 25 / 2 = 12.5, not the pitch of 15. With the bottom left as anchor the last line
    // sits at 0.
    ExpectPoints(points, {{0, 12.5}, {0, 0}}, "two lines");

    // Wrapped in its layout box; Japanese lines come back in code page 932.
    text.SetText(CStringFromUtf8("日本語"));
    // Full-width characters are 10 long, so two fit into 20 and the third wraps.
    text.SetWrapMode(1);
    text.SetLayoutWidth(20);
    text.SetLayoutHeight(20);
    text.SetAlignment(LocateTopLeft);
    CStringArray wrapped;
    TColgp_SequenceOfPnt2d wrappedPoints;
    TextTool::ResolveMultiLineText(&text, wrapped, wrappedPoints);
    EXPECT_EQ(Lines(wrapped), (std::vector<std::string>{"日本", "語"}));
    // The step is still half the measured 25, not half the layout height of 20. With the top left
    // as anchor the first line stays at 0 and the second goes down.
    ExpectPoints(wrappedPoints, {{0, 0}, {0, -12.5}}, "wrapped");
}

TEST(TextToolTest, ResolveMultiLineTextOfAnUnmeasurableTextKeepsItsLayoutBox)
{
    FixedTextMeasurer measurer;
    Text2dFeature text;
    text.SetFontName(FixedTextMeasurer::kUnmeasurableFace);
    text.SetAlignment(LocateBottomLeft);
    text.SetLayoutWidth(20);
    text.SetLayoutHeight(30);
    text.SetText("A\nB");
    CStringArray lines;
    TColgp_SequenceOfPnt2d points;
    TextTool::ResolveMultiLineText(&text, lines, points);
    // The split at line breaks needs no measuring, so both lines are still found.
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"A", "B"}));
    // With no measured height the layout height of 30 is shared instead, 15 for each line.
    ExpectPoints(points, {{0, 15}, {0, 0}}, "layout box");
}
