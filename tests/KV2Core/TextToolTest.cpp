#include "TextTool.h"

#include <gtest/gtest.h>

#include <string>

using Gdiplus::CharacterRange;

TEST(TextToolTest, SplitMultiLineTextBreaksAtCrLfAndLfOnly)
{
    struct Case {
        std::u16string text;
        std::vector<CharacterRange> lines;
    };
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
        std::vector<CharacterRange> lines{{9, 9}};
        EXPECT_EQ(TextTool::SplitMultiLineText(c.text.c_str(), lines), 1);
        EXPECT_EQ(lines, c.lines) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(TextToolTest, SplitMultiLineTextOfAnEmptyTextFails)
{
    std::vector<CharacterRange> lines{{1, 2}};
    EXPECT_EQ(TextTool::SplitMultiLineText(u"", lines), 0);
    EXPECT_TRUE(lines.empty());
    lines.emplace_back(1, 2);
    EXPECT_EQ(TextTool::SplitMultiLineText(nullptr, lines), 0);
    EXPECT_TRUE(lines.empty());
}
