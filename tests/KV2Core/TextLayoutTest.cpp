/*
 * Checks how GraphicManager splits a text into lines, measures the resulting block and reads font
 * metrics, with numbers worked out by hand. Each test first creates a FixedTextMeasurer, which
 * gives character advances that depend only on the height, and then goes through Layout, Measure
 * or GraphicManager directly. Layout returns character ranges as first index and length, while
 * Measure returns the size of the block and its outline. At height 10 a half-width character is 5
 * long, a full-width one 10, and lines follow each other at a pitch of 15.
 */
#include "FixedTextMeasurer.h"
#include "GraphicManager.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Gdiplus::CharacterRange;

namespace {

const CString kFace("Face");

// The one length is passed as both layout width and layout height, so horizontal and vertical
// tests can state their limit the same way. The result check is not fatal: after a failure the
// ranges are still returned and compared.
std::vector<CharacterRange> Layout(const char16_t* text, float layoutWidth, float height = 10.0f,
    float slant = 0.0f, float space = 0.0f,
    TextOrientType orientation = TextOrientHorizontal)
{
    std::vector<CharacterRange> lines;
    EXPECT_EQ(GraphicManager::CalculateTextLayout(kFace, height, 0, layoutWidth, layoutWidth, 1.0f, space, slant,
                  orientation, text, lines),
        1);
    return lines;
}

// The measured extent of a text with the given values and the rest at their defaults.
struct Extent {
    // The extents start at -1 so that an expected 0 proves that the call wrote it.
    int result = 0;
    double width = -1.0, height = -1.0;
    TColgp_SequenceOfPnt2d corners;
};

// A test sets only the values it is about. With wrap at 0 and no layout size, the defaults break
// lines at line breaks alone.
struct TextValues {
    CString text;
    gp_Pnt2d point{0, 0};
    LocateAlignment alignment = LocateTopLeft;
    double layoutWidth = 0.0, layoutHeight = 0.0;
    TextOrientType orientation = TextOrientHorizontal;
    double angle = 0.0;
    CString face = kFace;
    double height = 10.0, widthRatio = 1.0, space = 0.0, lineSpace = 0.0;
    double slant = 0.0;
    int wrap = 0;
};

// The result code is handed on unchecked, so a caller that relies on the extents should look at it
// first.
Extent Measure(const TextValues& v)
{
    Extent e;
    e.result = GraphicManager::GetTextSize(v.text, v.point, v.alignment, v.layoutWidth, v.layoutHeight, v.orientation,
        v.angle, v.face, v.height, v.widthRatio, v.space, v.lineSpace, 0, v.slant,
        v.wrap, e.width, e.height, &e.corners);
    return e;
}

// The outline has five points, from the bottom left through bottom right, top right and top left
// back to the start. The sequence counts from 1 and the vector from 0, and the length check must
// come first because it keeps both indexes in range. A failed ASSERT leaves only this helper, not
// the calling test.
void ExpectCorners(const TColgp_SequenceOfPnt2d& corners, const std::vector<gp_Pnt2d>& expected)
{
    ASSERT_EQ(corners.Length(), static_cast<int>(expected.size()));
    for (int i = 1; i <= corners.Length(); ++i) {
        EXPECT_NEAR(corners(i).X(), expected[i - 1].X(), 1e-9) << "corner " << i;
        EXPECT_NEAR(corners(i).Y(), expected[i - 1].Y(), 1e-9) << "corner " << i;
    }
}

} // namespace

TEST(TextLayoutTest, CalculateTextLayoutBreaksAtLineBreaksInAWideBox)
{
    FixedTextMeasurer measurer;
    // The break takes indexes 2 and 3, which belong to no range, so C starts at 4.
    EXPECT_EQ(Layout(u"AB\r\nC", 100.0f), (std::vector<CharacterRange>{{0, 2}, {4, 1}}));
    // Two breaks make an empty line; a leading break an empty first line; a lone CR is a character.
    EXPECT_EQ(Layout(u"A\n\nB", 100.0f), (std::vector<CharacterRange>{{0, 1}, {2, 0}, {3, 1}}));
    // The CR at index 2 has no LF after it, so A, CR and B stay together as three characters from
    // index 1.
    EXPECT_EQ(Layout(u"\nA\rB", 100.0f), (std::vector<CharacterRange>{{0, 0}, {1, 3}}));
}

TEST(TextLayoutTest, CalculateTextLayoutWrapsToTheLayoutLength)
{
    FixedTextMeasurer measurer;
    // Half-width characters of height 10 advance 5.
    EXPECT_EQ(Layout(u"ABCDE", 10.0f), (std::vector<CharacterRange>{{0, 2}, {2, 2}, {4, 1}}));
    // Overrunning by less than 0.0001 still fits.
    EXPECT_EQ(Layout(u"ABCD", 9.99995f), (std::vector<CharacterRange>{{0, 2}, {2, 2}}));
    EXPECT_EQ(Layout(u"ABCD", 9.999f), (std::vector<CharacterRange>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    // The character space counts between characters.
    EXPECT_EQ(Layout(u"ABCD", 11.0f, 10.0f, 0.0f, 1.0f), (std::vector<CharacterRange>{{0, 2}, {2, 2}}));
    // Two characters need 5 + 1 + 5 = 11, so 10.5 is too short for a pair, while the 11 above just
    // holds it.
    EXPECT_EQ(Layout(u"ABCD", 10.5f, 10.0f, 0.0f, 1.0f), (std::vector<CharacterRange>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    // Vertical writing wraps to the layout height the same way.
    EXPECT_EQ(Layout(u"ABCDE", 10.0f, 10.0f, 0.0f, 0.0f, TextOrientVertical),
        (std::vector<CharacterRange>{{0, 2}, {2, 2}, {4, 1}}));
}

TEST(TextLayoutTest, ANarrowBoxPutsEachCharacterOnItsOwnLine)
{
    FixedTextMeasurer measurer;
    // The limit of 1 is below the advance of any character, yet every line still takes one. The CR
    // LF after B ends that line and adds no empty one, so the next range starts at 4.
    EXPECT_EQ(Layout(u"AB\r\nC", 1.0f), (std::vector<CharacterRange>{{0, 1}, {1, 1}, {4, 1}}));
    EXPECT_EQ(Layout(u"日本\n語", 1.0f), (std::vector<CharacterRange>{{0, 1}, {1, 1}, {3, 1}}));
}

TEST(TextLayoutTest, AZeroLayoutWidthBreaksOnlyAtLineBreaks)
{
    FixedTextMeasurer measurer;
    // A width of 0 means no limit: the first ten characters, 50 long, stay on one line. The LF is
    // index 10, so the second line starts at 11.
    EXPECT_EQ(Layout(u"ABCDEFGHIJ\nKL", 0.0f), (std::vector<CharacterRange>{{0, 10}, {11, 2}}));
}

TEST(TextLayoutTest, ASlantShortensTheUsableLength)
{
    FixedTextMeasurer measurer;
    // 45 degrees: the usable 25 loses one line height, 15, and holds two characters of 5.
    EXPECT_EQ(Layout(u"ABCD", 25.0f, 10.0f, 45.0f), (std::vector<CharacterRange>{{0, 2}, {2, 2}}));
    // The sign of the slant does not matter: leaning the other way costs the same 15 and leaves
    // 10.
    EXPECT_EQ(Layout(u"ABCD", 25.0f, 10.0f, -45.0f), (std::vector<CharacterRange>{{0, 2}, {2, 2}}));
    // Without a slant the four characters need 20 and fit into 25, so the breaks above come from
    // the slant alone.
    EXPECT_EQ(Layout(u"ABCD", 25.0f), (std::vector<CharacterRange>{{0, 4}}));
}

TEST(TextLayoutTest, CalculateTextLayoutFailsWithoutTextOrFont)
{
    FixedTextMeasurer measurer;
    // The list starts with an old range, so finding it empty shows that the failing call cleared
    // it.
    std::vector<CharacterRange> lines{{1, 1}};
    EXPECT_EQ(GraphicManager::CalculateTextLayout(kFace, 10.0f, 0, 10.0f, 10.0f, 1.0f, 0.0f, 0.0f,
                  TextOrientHorizontal, u"", lines),
        0);
    EXPECT_TRUE(lines.empty());
    const CString unmeasurable(FixedTextMeasurer::kUnmeasurableFace);
    // A face that cannot be measured and an empty face name fail alike.
    for (const CString& face : {unmeasurable, CString()}) {
        EXPECT_EQ(GraphicManager::CalculateTextLayout(face, 10.0f, 0, 10.0f, 10.0f, 1.0f, 0.0f, 0.0f,
                      TextOrientHorizontal, u"A", lines),
            0);
    }
    EXPECT_EQ(GraphicManager::CalculateTextLayout(kFace, 0.0f, 0, 10.0f, 10.0f, 1.0f, 0.0f, 0.0f,
                  TextOrientHorizontal, u"A", lines),
        0);
}

TEST(TextLayoutTest, GetTextSizeOfTwoLinesMatchesTheHandLayout)
{
    FixedTextMeasurer measurer;
    // "AB" / "Ｃ" at height 10, width ratio 0.5, space 1, line space 2, bottom left at (10, 20):
    // line 1 is 2.5 + 1 + 2.5 = 6 long, line 2 is 5; both 10 thick; the pitch is 15 + 2 = 17.
    // Line 2 sits on the anchor, line 1 one pitch above: the block is 6 wide, 17 + 10 high.
    TextValues v;
    v.text = CString("AB\r\n") + CStringFromUtf8("Ｃ");
    v.point = gp_Pnt2d(10, 20);
    v.alignment = LocateBottomLeft;
    v.widthRatio = 0.5;
    v.space = 1.0;
    v.lineSpace = 2.0;
    Extent e = Measure(v);
    ASSERT_EQ(e.result, 1);
    EXPECT_NEAR(e.width, 6.0, 1e-9);
    EXPECT_NEAR(e.height, 27.0, 1e-9);
    // The block starts at the anchor (10, 20) and reaches 10 + 6 = 16 across and 20 + 27 = 47 up.
    ExpectCorners(e.corners, {{10, 20}, {16, 20}, {16, 47}, {10, 47}, {10, 20}});

    // A turn by 90 degrees about the anchor sends an offset (x, y) to (-y, x), so the far corner
    // at offset (6, 27) lands on (10 - 27, 20 + 6) = (-17, 26). Width and height are measured
    // along the text and do not change.
    v.angle = 90.0;
    e = Measure(v);
    ASSERT_EQ(e.result, 1);
    EXPECT_NEAR(e.width, 6.0, 1e-9);
    EXPECT_NEAR(e.height, 27.0, 1e-9);
    ExpectCorners(e.corners, {{10, 20}, {10, 26}, {-17, 26}, {-17, 20}, {10, 20}});
}

TEST(TextLayoutTest, AlignmentPlacesTheBlockOnTheAnchor)
{
    FixedTextMeasurer measurer;
    // Three lines of 10, 5 and 15 at height 10, pitch 15: the block is 15 wide and 40 high.
    struct Case {
        LocateAlignment alignment;
        double left, bottom;
    };
    // The expected left edge is 0, half the width or the full width to the left of the anchor. The
    // bottom edge is 0, half the height or the full height below it.
    const Case cases[] = {
        {LocateBottomLeft, 0, 0},
        {LocateBottomCenter, -7.5, 0},
        {LocateBottomRight, -15, 0},
        {LocateMiddleLeft, 0, -20},
        {LocateMiddleCenter, -7.5, -20},
        {LocateMiddleRight, -15, -20},
        {LocateTopLeft, 0, -40},
        {LocateTopCenter, -7.5, -40},
        {LocateTopRight, -15, -40},
    };
    for (const Case& c : cases) {
        TextValues v;
        v.text = "AB\r\nC\r\nDEF";
        v.alignment = c.alignment;
        const Extent e = Measure(v);
        ASSERT_EQ(e.result, 1);
        EXPECT_NEAR(e.width, 15.0, 1e-9) << c.alignment;
        EXPECT_NEAR(e.height, 40.0, 1e-9) << c.alignment;
        ExpectCorners(e.corners, {{c.left, c.bottom}, {c.left + 15, c.bottom}, {c.left + 15, c.bottom + 40}, {c.left, c.bottom + 40}, {c.left, c.bottom}});
    }
}

TEST(TextLayoutTest, VerticalColumnsRunFromRightToLeft)
{
    FixedTextMeasurer measurer;
    // Columns "AB" (10 long) and "C" (5), 10 wide, pitch 15: the block is 25 wide, 10 high;
    // with the top left on the anchor the first column is the right one.
    TextValues v;
    v.text = "AB\r\nC";
    v.orientation = TextOrientVertical;
    v.alignment = LocateTopLeft;
    Extent e = Measure(v);
    ASSERT_EQ(e.result, 1);
    EXPECT_NEAR(e.width, 25.0, 1e-9);
    EXPECT_NEAR(e.height, 10.0, 1e-9);
    ExpectCorners(e.corners, {{0, -10}, {25, -10}, {25, 0}, {0, 0}, {0, -10}});

    // The same 25 by 10 block is now centred, so it reaches 12.5 to each side and 5 up and down.
    v.alignment = LocateMiddleCenter;
    e = Measure(v);
    ASSERT_EQ(e.result, 1);
    ExpectCorners(e.corners, {{-12.5, -5}, {12.5, -5}, {12.5, 5}, {-12.5, 5}, {-12.5, -5}});
}

TEST(TextLayoutTest, AlignmentFourCentresAThreeLineBlock)
{
    FixedTextMeasurer measurer;
    TextValues v;
    v.text = "A\r\nBBB\r\nCC";
    v.alignment = LocateMiddleCenter;
    v.point = gp_Pnt2d(3, 4);
    v.lineSpace = 1.0;
    const Extent e = Measure(v);
    ASSERT_EQ(e.result, 1);
    // The middle line's centre is on the anchor: the block reaches one pitch (16) and half a line
    // (5) above and below it.
    EXPECT_NEAR(e.height, 42.0, 1e-9);
    EXPECT_NEAR(e.width, 15.0, 1e-9);
    // The longest line is 15, so the block runs from 3 - 7.5 = -4.5 to 10.5. Vertically it runs
    // from 4 - 21 = -17 to 4 + 21 = 25.
    ExpectCorners(e.corners, {{-4.5, -17}, {10.5, -17}, {10.5, 25}, {-4.5, 25}, {-4.5, -17}});
}

TEST(TextLayoutTest, ASlantWidensEachLineByItsThickness)
{
    FixedTextMeasurer measurer;
    for (const double slant : {15.0, -15.0}) {
        TextValues v;
        v.text = "AB";
        v.slant = slant;
        const Extent e = Measure(v);
        ASSERT_EQ(e.result, 1);
        // The slant is in degrees, and its sign has no effect on the width. The line of 10 grows
        // by its thickness times the tangent, 10 * 0.268, to about 12.68.
        EXPECT_NEAR(e.width, 10.0 + 10.0 * std::tan(15.0 * PI180), 1e-9);
        EXPECT_NEAR(e.height, 10.0, 1e-9);
    }
}

TEST(TextLayoutTest, WrappingMeasuresTheWrappedLines)
{
    FixedTextMeasurer measurer;
    TextValues v;
    v.text = "ABCDE";
    v.layoutWidth = 10.0;
    // A limit of 10 gives "AB", "CD" and "E": two pitches of 15 plus one thickness of 10 make 40.
    v.wrap = 1;
    Extent e = Measure(v);
    ASSERT_EQ(e.result, 1);
    EXPECT_NEAR(e.width, 10.0, 1e-9);
    EXPECT_NEAR(e.height, 15.0 * 2 + 10.0, 1e-9);
    // With wrap off the layout width is ignored, and all five characters form one line of 25.
    v.wrap = 0;
    e = Measure(v);
    EXPECT_NEAR(e.width, 25.0, 1e-9);
    EXPECT_NEAR(e.height, 10.0, 1e-9);
}

TEST(TextLayoutTest, ControlCharactersAndEmptyLinesAddNoLength)
{
    FixedTextMeasurer measurer;
    TextValues v;
    v.text = "A\tB";
    v.alignment = LocateBottomLeft;
    // Only A and B count, 5 each; the tab between them adds nothing.
    EXPECT_NEAR(Measure(v).width, 10.0, 1e-9);
    // An empty first line has no area: the next line replaces it, though it keeps its pitch.
    v.text = "\r\nAB";
    v.alignment = LocateTopLeft;
    const Extent e = Measure(v);
    ASSERT_EQ(e.result, 1);
    EXPECT_NEAR(e.height, 10.0, 1e-9);
    // The empty line would have filled 0 to -10. "AB" hangs one pitch of 15 lower, from -15 to
    // -25, and alone makes up the height of 10.
    ExpectCorners(e.corners, {{0, -25}, {10, -25}, {10, -15}, {0, -15}, {0, -25}});
}

TEST(TextLayoutTest, GetTextSizeFailsWithoutTextOrFont)
{
    FixedTextMeasurer measurer;
    struct Case {
        const char* text;
        const char* face;
        double height;
    };
    // Each row breaks one condition and keeps the others valid. The NaN row matters because NaN
    // compares false with everything, so a plain test for a height of 0 or less would let it
    // through.
    const Case cases[] = {
        {"", "Face", 10.0},
        {"A", FixedTextMeasurer::kUnmeasurableFace, 10.0},
        {"A", "", 10.0},
        {"A", "Face", 0.0},
        {"A", "Face", -1.0},
        {"A", "Face", std::nan("")},
    };
    for (const Case& c : cases) {
        TextValues v;
        v.text = c.text;
        v.face = c.face;
        v.height = c.height;
        const Extent e = Measure(v);
        EXPECT_EQ(e.result, 0) << c.text << "/" << c.face << "/" << c.height;
        // A failure sets both extents to 0 and leaves no corners, so the -1 from Extent must be
        // gone.
        EXPECT_EQ(e.width, 0.0);
        EXPECT_EQ(e.height, 0.0);
        EXPECT_EQ(e.corners.Length(), 0);
    }
}

TEST(TextLayoutTest, FontMetricsComeFromTheMeasurer)
{
    FixedTextMeasurer measurer;
    int em = 0, ascent = 0, descent = 0;
    EXPECT_EQ(GraphicManager::GetFontMetrics(kFace, 0, em, ascent, descent), 1);
    EXPECT_EQ(em, 1000);
    EXPECT_EQ(ascent, 800);
    EXPECT_EQ(descent, 200);
    // The cell values scale the metrics by height over em: 10 * 800 / 1000 = 8, and 10 * 200 /
    // 1000 = 2 for the descent.
    EXPECT_FLOAT_EQ(GraphicManager::GetTextCellAscent(kFace, 10.0f, 0), 8.0f);
    EXPECT_FLOAT_EQ(GraphicManager::GetTextCellDescent(kFace, 10.0f, 1), 2.0f);
    const CString unmeasurable(FixedTextMeasurer::kUnmeasurableFace);
    EXPECT_EQ(GraphicManager::GetFontMetrics(unmeasurable, 0, em, ascent, descent), 0);
    // The cell functions report failure as -1, unlike GetFontMetrics, which returns 0. A height of
    // 0 fails even for a measurable face.
    EXPECT_EQ(GraphicManager::GetTextCellAscent(unmeasurable, 10.0f, 0), -1.0f);
    EXPECT_EQ(GraphicManager::GetTextCellDescent(kFace, 0.0f, 0), -1.0f);
}
