// Plotted texts: the lines laid out one measured character at a time and placed by alignment,
// slant, mirrors and angle; each line one run of glyphs that a vector target keeps as text.

#include "Cp932.h"
#include "FixedTextMeasurer.h"
#include "Font.h"
#include "GuiTestUtil.h"
#include "PlotPaintTestUtil.h"
#include "PlotTextLayout.h"
#include "QtTextMeasurer.h"
#include "StringFormat.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <memory>
#include <vector>

using plottest::PaintCall;

namespace {

// Not black, so that the monochrome conversion can be told from the unconverted colour.
constexpr COLORREF kRed = RGB(255, 0, 0);

// Built on first use and then kept, so every test shares the one string.
const CString& Gothic()
{
    static const CString face = CStringFromUtf8("ＭＳ ゴシック");
    return face;
}

const CString& Mincho()
{
    static const CString face = CStringFromUtf8("ＭＳ 明朝");
    return face;
}

// The values DrawText takes, with the ones most tests keep.
struct TextArgs {
    CString text = CStringFromUtf8("日本");
    gp_Pnt2d point{0.0, 0.0};
    LocateAlignment alignment = LocateTopLeft;
    TextOrientType orientation = TextOrientHorizontal;
    double angle = 0.0;
    CString face = Gothic();
    double height = 2.0;
    // Scales the advance along the writing: across the line for horizontal text, down the column
    // for vertical text.
    double ratio = 1.0;
    // Added between neighbouring characters and not after the last: two full-width characters at
    // height 2 with space 0.5 measure 2 + 0.5 + 2 = 4.5.
    double space = 0.0;
    // Added to the measurer's own line spacing, so 0 still keeps the lines apart.
    double lineSpace = 1.0;
    double slant = 0.0;
    int outline = 0;
    int reverseTopBottom = 0;
    int reverseLeftRight = 0;
    COLORREF color = kRed;
};

// The lines as the plot lays them out, measured by the deterministic measurer.
std::vector<PlotTextLine> Layout(const TextArgs& a)
{
    // Relies on the fixture's measurer being the current one, so that advances are fixed and do
    // not depend on installed fonts. The arguments must match those in Draw, because tests compare
    // the two results.
    const std::unique_ptr<TextMeasureFont> font = TextMeasurer::GetCurrent()->CreateFont(a.face, a.height, 0);
    EXPECT_TRUE(font);
    PlotTextLayout layout;
    EXPECT_EQ(layout.Build(*font, CStringToUtf16(a.text), a.point, a.alignment, 0.0, 0.0, a.orientation, a.angle,
                  a.face, a.height, a.ratio, a.space, a.lineSpace, 0, a.slant, a.reverseTopBottom,
                  a.reverseLeftRight, 0),
        1);
    // Returned by value, so the lines outlive the local layout.
    return layout.GetLines();
}

// The line's box on the drawing, before the angle turns it (only tests without one use it).
QRectF Box(const PlotTextLine& line, const TextArgs& a)
{
    // The offsets lead from the text point to the centre of the slanted box. Y points up here, so
    // QRectF's top() is the lower edge and bottom() the upper one, which the checks on both must
    // keep in mind.
    const double cx = a.point.X() + line.offsetX, cy = a.point.Y() + line.offsetY;
    return QRectF(QPointF(cx - line.slantedWidth / 2, cy - line.slantedHeight / 2),
        QPointF(cx + line.slantedWidth / 2, cy + line.slantedHeight / 2));
}

void ExpectNear(const QPointF& actual, const QPointF& expected, double tolerance, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
}

// Makes the suite's GUI application: glyph outlines need fonts.
struct GuiSuite : GuiApplicationTest {
    using GuiApplicationTest::SetUpTestSuite;
    using GuiApplicationTest::TearDownTestSuite;
};

} // namespace

// Joins the paint fixture with the GUI application that glyph outlines need, by forwarding the
// suite's set-up and tear-down. Layout tests examine PlotTextLine values through Layout(); drawing
// tests send the same TextArgs through Draw() and read the recorded calls, the pixels or the PDF
// bytes.
class PlotTextTest : public plottest::PlotPaintFixture {
protected:
    static void SetUpTestSuite() { GuiSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { GuiSuite::TearDownTestSuite(); }

    int Draw(const TextArgs& a)
    {
        return plotter.DrawText(a.color, 255, a.text, a.point, a.alignment, 0.0, 0.0, a.orientation, a.angle, a.face,
            a.height, a.ratio, a.space, a.lineSpace, 0, a.slant, a.outline, a.reverseTopBottom, a.reverseLeftRight, 0);
    }
    // The pointers lead into the current recording, so they must not be used after the next
    // Record(). Whatever has to last longer is copied first.
    std::vector<const PaintCall*> CallsOf(PaintCall::Kind kind) const
    {
        std::vector<const PaintCall*> found;
        for (const PaintCall& call : Calls())
            if (call.kind == kind)
                found.push_back(&call);
        return found;
    }
    // A recorded call's outlines on the drawing: the painter draws antialiased text half a
    // pixel off the world's pixel centres.
    QPainterPath OnDrawing(const PaintCall& call) const
    {
        // The call's own transform takes the path to painter pixels; undoing the world-to-device
        // mapping together with the half-pixel shift brings it back to drawing coordinates.
        // Without the shift the result would be half a pixel off.
        const QTransform toPainter = graphics->GetWorldToDevice() * QTransform::fromTranslate(0.5, 0.5);
        return toPainter.inverted().map(call.transform.map(call.path));
    }

    // Gives a full-width character an advance of one height, a half-width one half of it, and a
    // line spacing of one and a half heights: 3 at height 2 and 6 at height 4.
    FixedTextMeasurer measurer;
};

TEST_F(PlotTextTest, LinesStackByAlignmentOneLinePitchApart)
{
    // "AB" and "CD" at height 2: boxes of 2 by 2; the pitch is the line space 1 plus the
    // measurer's line spacing 3.
    struct Case {
        TextOrientType orientation;
        LocateAlignment alignment;
        QRectF first, second; // left, bottom, width, height (y up)
    };
    // With a pitch of 1 + 3 = 4 the two lines form a block 4 + 2 = 6 high. Top alignment hangs it
    // from 0 to -6, bottom alignment stands it from 0 to 6, and the middle puts it from 3 to -3,
    // so the first box starts at 1 and the second at -3. Columns do the same across.
    const Case cases[] = {
        {TextOrientHorizontal, LocateTopLeft, {0, -2, 2, 2}, {0, -6, 2, 2}},
        {TextOrientHorizontal, LocateBottomLeft, {0, 4, 2, 2}, {0, 0, 2, 2}},
        {TextOrientHorizontal, LocateMiddleCenter, {-1, 1, 2, 2}, {-1, -3, 2, 2}},
        {TextOrientHorizontal, LocateTopRight, {-2, -2, 2, 2}, {-2, -6, 2, 2}},
        // Columns step from right to left.
        {TextOrientVertical, LocateBottomLeft, {4, 0, 2, 2}, {0, 0, 2, 2}},
        {TextOrientVertical, LocateTopRight, {-2, -2, 2, 2}, {-6, -2, 2, 2}},
        {TextOrientVertical, LocateMiddleCenter, {1, -1, 2, 2}, {-3, -1, 2, 2}},
    };
    for (const Case& c : cases) {
        TextArgs a;
        a.text = "AB\r\nCD";
        a.orientation = c.orientation;
        a.alignment = c.alignment;
        const std::vector<PlotTextLine> lines = Layout(a);
        // Asserted because the loop below reads both lines by index.
        ASSERT_EQ(lines.size(), 2u);
        const QRectF expected[2] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " alignment " << c.alignment
                                            << " line " << i);
            const QRectF box = Box(lines[i], a);
            EXPECT_NEAR(box.left(), expected[i].left(), 1e-9);
            EXPECT_NEAR(box.top(), expected[i].top(), 1e-9);
            EXPECT_NEAR(box.width(), 2.0, 1e-9);
            EXPECT_NEAR(box.height(), 2.0, 1e-9);
            // The line's own frame fills its box, first character at the top left.
            ExpectNear(lines[i].placement.map(QPointF(0, 0)), QPointF(box.left(), box.bottom()), 1e-9, "top left");
            ExpectNear(lines[i].placement.map(QPointF(2, 2)), QPointF(box.right(), box.top()), 1e-9, "bottom right");
        }
    }
}

TEST_F(PlotTextTest, CharactersSitSideBySideWithSpaceAndWidthRatio)
{
    // Full-width characters advance one height, half-width ones half of it.
    struct Case {
        const char* text;
        TextOrientType orientation;
        double ratio, space, slant;
        std::vector<QPointF> cells;
        double width, height, slantedWidth, slantedHeight;
    };
    // About 0.268, so a slant of 15 degrees adds some 0.536 to a box of height 2.
    const double t15 = std::tan(15.0 * M_PI / 180.0);
    // For "日A" at ratio 0.5 and space 1, the first character takes 2 * 0.5 down the column, and
    // with the space the second starts at 2. Its own advance is 1 * 0.5, which ends the column at
    // 2.5, and being 1 wide in a column of 2 it stands at 0.5. A leading tab leaves the first cell
    // at 0 but still counts its space in the width: 0.5 + 1 = 1.5.
    const Case cases[] = {
        {"日本", TextOrientHorizontal, 1.0, 0.0, 0.0, {{0, 0}, {2, 0}}, 4, 2, 4, 2},
        // Half as wide, as high as before.
        {"日本", TextOrientHorizontal, 0.5, 0.0, 0.0, {{0, 0}, {1, 0}}, 2, 2, 2, 2},
        {"日本", TextOrientHorizontal, 1.0, 0.5, 0.0, {{0, 0}, {2.5, 0}}, 4.5, 2, 4.5, 2},
        // A tab takes no room, but the character after it keeps its space.
        {"A\tB", TextOrientHorizontal, 1.0, 0.5, 0.0, {{0, 0}, {1.5, 0}}, 2.5, 2, 2.5, 2},
        {"\tB", TextOrientHorizontal, 1.0, 0.5, 0.0, {{0, 0}}, 1.5, 2, 1.5, 2},
        // The slant widens the box by tan(slant) times its height.
        {"日本", TextOrientHorizontal, 1.0, 0.0, 15.0, {{0, 0}, {2, 0}}, 4, 2, 4 + 2 * t15, 2},
        {"日本", TextOrientHorizontal, 1.0, 0.0, -15.0, {{0, 0}, {2, 0}}, 4, 2, 4 + 2 * t15, 2},
        // Vertical writing: the ratio shortens the advance down the column; narrow characters
        // stand centred across it.
        {"日A", TextOrientVertical, 0.5, 1.0, 0.0, {{0, 0}, {0.5, 2}}, 2, 2.5, 2, 2.5},
        {"日本", TextOrientVertical, 1.0, 0.0, 15.0, {{0, 0}, {0, 2}}, 2, 4, 2, 4 + 2 * t15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " ratio " << c.ratio << " space " << c.space << " slant "
                                        << c.slant << " orientation " << c.orientation);
        TextArgs a;
        a.text = CStringFromUtf8(c.text);
        a.orientation = c.orientation;
        a.ratio = c.ratio;
        a.space = c.space;
        a.slant = c.slant;
        const std::vector<PlotTextLine> lines = Layout(a);
        ASSERT_EQ(lines.size(), 1u);
        const PlotTextLine& line = lines[0];
        // Tabs get no cell, so "A\tB" has two cells for three characters.
        ASSERT_EQ(line.cells.size(), c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i)
            ExpectNear(line.cells[i], c.cells[i], 1e-9, "cell");
        EXPECT_NEAR(line.width, c.width, 1e-9);
        EXPECT_NEAR(line.height, c.height, 1e-9);
        // The plain size is the line's own frame; the slanted size is what alignment works with. A
        // slant to either side widens the box by the same amount, and in vertical writing it adds
        // to the height instead.
        EXPECT_NEAR(line.slantedWidth, c.slantedWidth, 1e-9);
        EXPECT_NEAR(line.slantedHeight, c.slantedHeight, 1e-9);
    }
}

TEST_F(PlotTextTest, SlantMovesCentredAndRightAlignedTexts)
{
    // "日本" at height 2 slanted 15 degrees: its box is 4 + 2k wide, k = tan 15°; the foot of
    // the slanted line starts at the box's left and its head ends at the box's right.
    const double k = std::tan(15.0 * M_PI / 180.0);
    // About 4.54, so the centred text starts near -2.27 and the right-aligned one near -4.54.
    // Aligning by the plain width of 4 would let the slanted head stick out on the right.
    const double wide = 4 + 2 * k;
    struct Case {
        LocateAlignment alignment;
        double left;
    };
    for (const Case& c : {Case{LocateBottomLeft, 0.0}, Case{LocateBottomCenter, -wide / 2}, Case{LocateBottomRight, -wide}}) {
        SCOPED_TRACE(c.alignment);
        TextArgs a;
        a.alignment = c.alignment;
        a.slant = 15.0;
        // The checked at() makes an empty layout fail the test instead of reading past the end.
        const PlotTextLine line = Layout(a).at(0);
        EXPECT_NEAR(Box(line, a).left(), c.left, 1e-9);
        EXPECT_NEAR(Box(line, a).right(), c.left + wide, 1e-9);
        // The frame's Y points down from the line's top, so (0, 2) is the foot. The slant moves a
        // point right by k times its height above the foot: 0 at the foot and 2k at the top.
        ExpectNear(line.placement.map(QPointF(0, 2)), QPointF(c.left, 0.0), 1e-9, "foot");
        ExpectNear(line.placement.map(QPointF(4, 0)), QPointF(c.left + wide, 2.0), 1e-9, "head");
        ExpectNear(line.placement.map(QPointF(0, 0)), QPointF(c.left + 2 * k, 2.0), 1e-9, "top left");
    }
}

TEST_F(PlotTextTest, MirrorsKeepTheLineInPlaceAndTheAngleTurnsTheBlock)
{
    // "日本" (4 by 2) top-left at (10, 5).
    struct Case {
        int reverseLeftRight, reverseTopBottom;
        double angle;
        // A point in the line's own frame, with Y down from its top left, and the place on the
        // drawing where it must land.
        QPointF frame, expected;
    };
    // Unturned, (4, 2) lands at (10 + 4, 5 - 2). At 90 degrees its offset (4, -2) becomes (2, 4),
    // which gives (12, 9). In the last case the mirror comes first: it moves the corner to offset
    // (4, 0), and the turn then takes it to (0, 4), so (10, 9).
    const Case cases[] = {
        {0, 0, 0.0, {0, 0}, {10, 5}},
        {0, 0, 0.0, {4, 2}, {14, 3}},
        // Read backwards about the line's own vertical centre: the first character on the right.
        {1, 0, 0.0, {0, 0}, {14, 5}},
        {1, 0, 0.0, {4, 2}, {10, 3}},
        // Upside down about its horizontal centre.
        {0, 1, 0.0, {0, 0}, {10, 3}},
        {1, 1, 0.0, {0, 0}, {14, 3}},
        // Counter-clockwise about the text point.
        {0, 0, 90.0, {0, 0}, {10, 5}},
        {0, 0, 90.0, {4, 2}, {12, 9}},
        {1, 0, 90.0, {0, 0}, {10, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mirrors " << c.reverseLeftRight << c.reverseTopBottom << " angle "
                                        << c.angle << " frame " << c.frame.x() << "," << c.frame.y());
        TextArgs a;
        a.point = gp_Pnt2d(10, 5);
        a.reverseLeftRight = c.reverseLeftRight;
        a.reverseTopBottom = c.reverseTopBottom;
        a.angle = c.angle;
        const PlotTextLine line = Layout(a).at(0);
        ExpectNear(line.placement.map(c.frame), c.expected, 1e-9, "placed");
        // Box() knows nothing of the angle, so it is checked only where there is none. There the
        // box must have its top left at the text point whatever the mirrors do.
        if (c.angle == 0.0) {
            const QRectF box = Box(line, a);
            EXPECT_NEAR(box.left(), 10, 1e-9);
            EXPECT_NEAR(box.bottom(), 5, 1e-9);
        }
    }
}

TEST_F(PlotTextTest, NothingToDrawGivesZero)
{
    Record();
    TextArgs a;
    a.text = CString();
    EXPECT_EQ(Draw(a), 0);
    // The arguments are reset before each case, so a single bad value is the reason for each
    // refusal.
    a = TextArgs();
    a.face = FixedTextMeasurer::kUnmeasurableFace;
    EXPECT_EQ(Draw(a), 0);
    a = TextArgs();
    a.face = CString();
    EXPECT_EQ(Draw(a), 0);
    a = TextArgs();
    a.height = 0.0;
    EXPECT_EQ(Draw(a), 0);
    EXPECT_TRUE(Calls().empty());
    // Without a frame there is nothing to draw on, so even arguments that draw in other tests give
    // 0.
    plotter.Unframe();
    EXPECT_EQ(Draw(TextArgs()), 0);
}

TEST_F(PlotTextTest, FilledTextArrivesAsTextItemsAtTheCharacterPlaces)
{
    Record();
    TextArgs a;
    a.text = CStringFromUtf8("日日\r\n日");
    a.point = gp_Pnt2d(5, 20);
    a.height = 4.0;
    a.space = 1.0;
    a.lineSpace = 0.0;
    ASSERT_EQ(Draw(a), 1);
    // A face that has all the characters must not fall back to filled outlines, which a vector
    // target could not keep as text.
    EXPECT_TRUE(CallsOf(PaintCall::Path).empty());
    const std::vector<const PaintCall*> items = CallsOf(PaintCall::Text);
    // One item for each line, however many characters the line holds.
    ASSERT_EQ(items.size(), 2u);

    // Each glyph's origin on the base line, the face's ascent below its cell's top; the
    // cells 4 + 1 apart, the lines 6 (the measurer's spacing) apart.
    const auto glyphs = QtTextMeasurer::GetGlyphFont(Gothic(), 0);
    ASSERT_TRUE(glyphs);
    // The glyph font works at its own pixel size; this factor brings its outlines and ascent to
    // the text height.
    const double e = a.height / glyphs->GetPixelSize();
    const QRectF ink = glyphs->GetGlyphPath(u'日').boundingRect();
    // Glyph outlines have Y down from the base line while the drawing has Y up, so the outline's
    // bottom gives the smaller drawing Y. The base line lies one scaled ascent below the line's
    // top.
    auto inkAt = [&](double cellX, double lineTop) {
        return QRectF(QPointF(5 + cellX + ink.left() * e, lineTop - (glyphs->GetAscent() + ink.bottom()) * e),
            QPointF(5 + cellX + ink.right() * e, lineTop - (glyphs->GetAscent() + ink.top()) * e));
    };
    // The first line unites the ink of cells at 0 and 4 + 1 = 5; the second line's top is 20 - 6 =
    // 14.
    const QRectF expected[2] = {inkAt(0, 20) | inkAt(5, 20), inkAt(0, 14)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QRectF drawn = OnDrawing(*items[i]).boundingRect();
        EXPECT_NEAR(drawn.left(), expected[i].left(), 1e-4);
        EXPECT_NEAR(drawn.right(), expected[i].right(), 1e-4);
        EXPECT_NEAR(drawn.top(), expected[i].top(), 1e-4);
        EXPECT_NEAR(drawn.bottom(), expected[i].bottom(), 1e-4);
        EXPECT_EQ(items[i]->brush.color(), QColor(255, 0, 0));
    }
}

TEST_F(PlotTextTest, CharactersTheFaceLacksAreFilledFromAFallbackFace)
{
    // The gothic face has no N-ary sum (a character of the code page's NEC row 13): it comes as
    // a filled outline, the rest as text.
    const auto glyphs = QtTextMeasurer::GetGlyphFont(Gothic(), 0);
    ASSERT_TRUE(glyphs);
    // Index 0 means the face has no glyph for the character, yet its outline is not empty because
    // it comes from another face. Both must hold, or the test would not reach the fallback.
    ASSERT_EQ(glyphs->GetGlyphIndex(u'\u2211'), 0u);
    ASSERT_FALSE(glyphs->GetGlyphPath(u'\u2211').isEmpty());
    Record();
    TextArgs a;
    a.text = CStringFromUtf8("日∑本");
    a.point = gp_Pnt2d(5, 20);
    ASSERT_EQ(Draw(a), 1);
    // The characters on both sides of the sum stay together in one text item.
    ASSERT_EQ(CallsOf(PaintCall::Text).size(), 1u);
    const std::vector<const PaintCall*> paths = CallsOf(PaintCall::Path);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->brush.color(), QColor(255, 0, 0));
    EXPECT_EQ(paths[0]->pen.style(), Qt::NoPen);
    // In the second cell: from x = 5 + 2 (the first full-width cell) to the third.
    const QRectF ink = OnDrawing(*paths[0]).boundingRect();
    // The cell runs from 7 to 9; the extra 0.1 on each side leaves room for ink slightly past its
    // edges.
    EXPECT_GT(ink.left(), 6.9);
    EXPECT_LT(ink.right(), 9.1);
}

TEST_F(PlotTextTest, OutlineTextIsTracedWithTheThinnestPenInTheTextColour)
{
    TextArgs a;
    a.outline = 1;
    a.point = gp_Pnt2d(5, 20);
    for (PlotConvertColorMode mode : {PlotColorAsIs, PlotColorMonochrome}) {
        SCOPED_TRACE(mode);
        ChangeSetting([&](PlotSetting& s) { s.SetConvertColorMode(mode); });
        Record();
        ASSERT_EQ(Draw(a), 1);
        EXPECT_TRUE(CallsOf(PaintCall::Text).empty());
        const std::vector<const PaintCall*> paths = CallsOf(PaintCall::Path);
        ASSERT_EQ(paths.size(), 1u);
        // A cosmetic pen keeps its width in device pixels whatever the scale, so the outline stays
        // as thin as the device allows.
        EXPECT_TRUE(paths[0]->pen.isCosmetic());
        EXPECT_EQ(paths[0]->pen.color(), mode == PlotColorAsIs ? QColor(255, 0, 0) : QColor(0, 0, 0));
        // Without a brush only the contours are drawn and the insides of the glyphs stay open.
        EXPECT_EQ(paths[0]->brush.style(), Qt::NoBrush);
    }
}

TEST_F(PlotTextTest, FacesNotInstalledDrawInTheFallbackFamily)
{
    // Draws the same text in the given face and hands back its outlines. The path is copied out,
    // since the next call records anew and the pointers would not survive it.
    auto outlines = [&](const char* face) {
        Record();
        TextArgs a;
        a.face = CStringFromUtf8(face);
        a.text = CStringFromUtf8("永ABC日本");
        EXPECT_EQ(Draw(a), 1);
        const std::vector<const PaintCall*> items = CallsOf(PaintCall::Text);
        return items.size() == 1 ? items[0]->path : QPainterPath();
    };
    const QPainterPath missing = outlines("No Such Face 7");
    // Guards the comparisons below: two failed drawings would both give empty paths and pass as
    // equal.
    ASSERT_FALSE(missing.isEmpty());
    EXPECT_EQ(missing, outlines("ＭＳ ゴシック"));
    EXPECT_NE(missing, outlines("ＭＳ 明朝"));

    const std::unique_ptr<Gdiplus::FontFamily> family(PlotManager::CreateFontFamily(CString("No Such Face 7")));
    ASSERT_TRUE(family);
    EXPECT_EQ(family->GetFamilyName(), QtTextMeasurer::ResolveFamily(Gothic()));
    // An unknown name falls back, but an empty one gives no family at all.
    EXPECT_FALSE(PlotManager::CreateFontFamily(CString()));
}

TEST_F(PlotTextTest, PdfEmbedsEachFaceOnceHoweverManyTextsUseIt)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    {
        // The inner block ends the graphics first and then the writer, which completes the
        // document; only after that does the buffer hold the whole PDF.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(40, 30), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        Gdiplus::Graphics pdf(&writer);
        // Moves the same plotter from the fixture's picture to the PDF, and the Unframe() below
        // detaches it before that target goes away.
        ASSERT_EQ(plotter.Frame(&doc, paper, &pdf, &dc), 1);
        TextArgs a;
        for (int i = 0; i < 3; ++i) {
            a.point = gp_Pnt2d(2, 5 + 6 * i);
            a.text = CStringFromUtf8(i == 1 ? "製図\r\nABC" : "日本語");
            EXPECT_EQ(Draw(a), 1);
        }
        a.face = Mincho();
        a.point = gp_Pnt2d(20, 5);
        EXPECT_EQ(Draw(a), 1);
        plotter.Unframe();
    }
    // A PDF keeps an embedded TrueType font program under this key. Three gothic texts and one
    // mincho text must therefore give 2, one for each face and not one for each text.
    EXPECT_EQ(bytes.count("/FontFile2"), 2);
}

TEST_F(PlotTextTest, RasterTextCoversItsPlacedGlyphOutlinesWithinOnePixel)
{
    // A 10 by 8 mm sheet at 1200 dpi.
    constexpr double kDotsPerMillimetre = 1200.0 / 25.4;
    plottest::CapsContext sheet(10, 8, 0, 0, 0, 0);
    // Sets ratio, space, slant, angle and a mirror together on two lines, so that a wrong order of
    // the transforms shows. The vertical text below adds a slant to the other side.
    TextArgs slanted;
    slanted.text = CStringFromUtf8("永A\r\n日");
    slanted.point = gp_Pnt2d(4, 1);
    slanted.alignment = LocateBottomLeft;
    slanted.height = 2.0;
    slanted.lineSpace = 0.0;
    slanted.ratio = 0.8;
    slanted.space = 0.3;
    slanted.slant = 10.0;
    slanted.angle = 20.0;
    slanted.reverseLeftRight = 1;
    TextArgs vertical;
    vertical.text = CStringFromUtf8("永A\r\n日本");
    vertical.orientation = TextOrientVertical;
    vertical.point = gp_Pnt2d(8, 7);
    vertical.alignment = LocateTopRight;
    vertical.height = 2.0;
    vertical.ratio = 0.7;
    vertical.slant = -8.0;
    for (TextArgs a : {slanted, vertical}) {
        SCOPED_TRACE(a.orientation);
        a.color = RGB(0, 0, 0);
        // At about 47.24 dots to the millimetre this is 472 by 377 pixels, as the fractions are
        // cut off.
        QImage drawn(static_cast<int>(10 * kDotsPerMillimetre), static_cast<int>(8 * kDotsPerMillimetre),
            QImage::Format_ARGB32_Premultiplied);
        drawn.setDotsPerMeterX(static_cast<int>(std::lround(kDotsPerMillimetre * 1000)));
        drawn.setDotsPerMeterY(drawn.dotsPerMeterX());
        drawn.fill(Qt::white);
        // Copied after the fill, so both pictures start with the same size, resolution and white
        // ground.
        QImage expected = drawn;
        QTransform toPainter;
        {
            Gdiplus::Graphics g(&drawn);
            ASSERT_EQ(plotter.Frame(&doc, paper, &g, &sheet), 1);
            // Taken while the plotter is framed and kept outside the block, because the expected
            // picture is painted with the same mapping after g is gone. The half pixel matches the
            // shift of the drawn text.
            toPainter = g.GetWorldToDevice() * QTransform::fromTranslate(0.5, 0.5);
            ASSERT_EQ(Draw(a), 1);
            plotter.Unframe();
        }

        // The glyph outlines placed by the layout: at their cells, the ratio along the writing.
        const auto glyphs = QtTextMeasurer::GetGlyphFont(Gothic(), 0);
        ASSERT_TRUE(glyphs);
        const double e = a.height / glyphs->GetPixelSize();
        const QTransform size = a.orientation == TextOrientVertical ? QTransform::fromScale(e, e * a.ratio)
                                                                    : QTransform::fromScale(e * a.ratio, e);
        QPainterPath outlines;
        // Contours that overlap in the same direction stay filled; the default odd-even rule would
        // punch holes where they cross.
        outlines.setFillRule(Qt::WindingFill);
        const std::u16string text = CStringToUtf16(a.text);
        for (const PlotTextLine& line : Layout(a)) {
            for (size_t i = 0; i < line.cells.size(); ++i) {
                // Qt applies the left factor first: the glyph moves from its base line to the
                // cell's top, is scaled, goes to its cell and then takes the line's slant,
                // mirrors, angle and position. The ascent is in glyph pixels, so it must come
                // before the scaling.
                const QTransform glyph = QTransform::fromTranslate(0, glyphs->GetAscent()) * size *
                    QTransform::fromTranslate(line.cells[i].x(), line.cells[i].y()) * line.placement;
                // The line's character indices count through the whole text, line break included,
                // so they are looked up in the full string and not in the line.
                outlines.addPath(glyph.map(glyphs->GetGlyphPath(text[line.characters[i]])));
            }
        }
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(toPainter);
            painter.fillPath(outlines, Qt::black);
        }

        // Points outside the picture count as blank, so the search round a border pixel needs no
        // checks of its own. A pixel counts as ink from about half coverage, which evens out
        // differences in antialiasing.
        auto inked = [](const QImage& image, int x, int y) {
            return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
        };
        // Every inked pixel of one picture has an inked pixel of the other within one pixel.
        auto within = [&](const QImage& from, const QImage& to) {
            int ink = 0, strays = 0;
            for (int y = 0; y < from.height(); ++y)
                for (int x = 0; x < from.width(); ++x) {
                    if (!inked(from, x, y))
                        continue;
                    ++ink;
                    bool near = false;
                    for (int dy = -1; dy <= 1 && !near; ++dy)
                        for (int dx = -1; dx <= 1 && !near; ++dx)
                            near = inked(to, x + dx, y + dy);
                    strays += near ? 0 : 1;
                }
            // A blank or nearly blank picture would have no strays and pass, so a minimum of ink
            // is required as well.
            EXPECT_GT(ink, 1500);
            return strays;
        };
        // Both directions are needed: the first finds ink where no outline belongs, the second
        // finds outlines that were not drawn.
        EXPECT_EQ(within(drawn, expected), 0);
        EXPECT_EQ(within(expected, drawn), 0);
    }
}

TEST_F(PlotTextTest, TextFeatureDrawsWithItsValuesAndColour)
{
    Text2dFeature text;
    text.SetText(CStringFromUtf8("図面"));
    text.SetPoint(gp_Pnt2d(5, 10));
    text.SetTextHeight(3.0);
    text.SetLayerID(layerA);
    Record();
    ASSERT_EQ(plotter.DrawTextFeature(&text), 1);
    const std::vector<const PaintCall*> items = CallsOf(PaintCall::Text);
    ASSERT_EQ(items.size(), 1u);
    // The expected colour is asked of the document and not written down here, so the test follows
    // whatever colour the document gives the feature.
    const COLORREF color = doc.GetFeatureColor(&text);
    EXPECT_EQ(items[0]->brush.color(), QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    EXPECT_EQ(plotter.DrawTextFeature(nullptr), 0);
}

TEST(PlotTextFontTest, StringFormatsFollowTheAlignmentTable)
{
    using Gdiplus::StringAlignment;
    // (line alignment, alignment): 0 near, 1 centre, 2 far.
    const int horizontal[9][2] = {{2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}, {0, 2}};
    // In columns the roles swap: the alignment runs down and the line alignment from right to
    // left. Bottom left is therefore far in both, {2, 2}, and top right, code 8, is near in both.
    const int vertical[9][2] = {{2, 2}, {1, 2}, {0, 2}, {2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}};
    for (int code = 0; code < 9; ++code) {
        for (TextOrientType orientation : {TextOrientHorizontal, TextOrientVertical}) {
            Gdiplus::StringFormat format;
            ASSERT_EQ(PlotManager::SetTextAlignment(static_cast<LocateAlignment>(code), orientation, format), 1);
            const int(&expected)[2] = orientation == TextOrientHorizontal ? horizontal[code] : vertical[code];
            EXPECT_EQ(format.GetLineAlignment(), expected[0]) << code << " " << orientation;
            EXPECT_EQ(format.GetAlignment(), expected[1]) << code << " " << orientation;
            const INT direction =
                Gdiplus::StringFormatFlagsDirectionVertical | Gdiplus::StringFormatFlagsDirectionRightToLeft;
            // Vertical text must carry both flags and horizontal text neither; the mask leaves any
            // other flags out of the comparison.
            EXPECT_EQ(format.GetFormatFlags() & direction, orientation == TextOrientVertical ? direction : 0);
        }
    }
    Gdiplus::StringFormat format;
    // The first value past the nine codes is refused.
    EXPECT_EQ(PlotManager::SetTextAlignment(static_cast<LocateAlignment>(9), TextOrientHorizontal, format), 0);
}

TEST_F(PlotTextTest, FontsFallBackToTheGothicFamily)
{
    const QString gothic = QtTextMeasurer::ResolveFamily(Gothic());
    struct Case {
        CString name;
        double size;
        int bold;
        bool made;
    };
    const Case cases[] = {
        {Mincho(), 3.5, 0, true},
        {Mincho(), 3.5, 1, true},
        {CString("No Such Face 7"), 2.0, 0, true},
        {CString(), 2.0, 0, false},
        {Gothic(), 0.0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name.str() << " " << c.size << " " << c.bold);
        const std::unique_ptr<Gdiplus::Font> font(PlotManager::CreateFontA(c.name, c.size, c.bold));
        // Only an empty name and a zero size give no font; an unknown name still gets one through
        // the fallback.
        ASSERT_EQ(font != nullptr, c.made);
        if (!font)
            continue;
        Gdiplus::FontFamily family;
        ASSERT_EQ(font->GetFamily(&family), Gdiplus::Ok);
        // The expected family is resolved from the same name, so the unknown face is held to the
        // family the measurer would use, and measured and drawn widths can agree.
        EXPECT_EQ(family.GetFamilyName(), QtTextMeasurer::ResolveFamily(c.name));
        // The font keeps its size in single precision, so the double is narrowed before the two
        // are compared.
        EXPECT_FLOAT_EQ(font->GetSize(), static_cast<float>(c.size));
        EXPECT_EQ(font->GetUnit(), Gdiplus::UnitMillimeter);
        EXPECT_EQ(font->GetStyle(), c.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular);
    }
    // Makes sure that the fallback family resolves to a real name, as two empty names would also
    // compare equal.
    EXPECT_FALSE(gothic.isEmpty());
}
