/*
 * Draws text through GraphicManager onto a white picture and checks the painted pixels against the
 * measured box, against mirrored, turned or slanted versions of the same text, and against the
 * clip region. A test fills a TextArgs, passes it to Draw, and then reads the image through the
 * helpers of the fixture, which find ink centres and separate lines or columns. The last tests
 * need no picture: they check the alignment table and the layout bounds directly. Draw and
 * MeasuredBox have to pass matching values, or the box would describe a different text from the
 * one painted.
 */
#include "Cp932.h"
#include "FontFamily.h"
#include "Graphic2dText.h"
#include "Region.h"
#include "GuiTestUtil.h"
#include "QtTextMeasurer.h"
#include "RenderTestUtil.h"
#include "StringFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace rendertest;

namespace {

// Built once, on first use, and kept until the program ends, so the returned reference stays
// valid.
const CString& Gothic()
{
    static const CString face = CStringFromUtf8("ＭＳ ゴシック");
    return face;
}

// The values DrawText takes, with the ones most tests keep.
struct TextArgs {
    CString text = CStringFromUtf8("日本語");
    // The middle of the 40 × 30 world, which leaves 200 pixels to the left and right of the anchor
    // and 150 above and below it.
    gp_Pnt2d point{20.0, 15.0};
    LocateAlignment alignment = LocateBottomLeft;
    TextOrientType orientation = TextOrientHorizontal;
    double angle = 0.0;
    CString face = Gothic();
    double height = 3.0;
    double lineSpace = 0.0;
    double slant = 0.0;
    int outline = 0;
    int reverseLeftRight = 0;
    // InkCentreX reads darkness from the green channel, so a colour used with it needs little
    // green, as red has.
    COLORREF color = kRed;
};

// A 400 × 300 picture of the world (0, 0)–(40, 30) at 10 pixels per unit, with fonts.
class GraphicManagerTextTest : public GuiApplicationTest {
protected:
    GraphicManagerTextTest()
        : t(400, 300, 10.0)
    {
        // Without this a text colour of 0 would turn white and vanish on the white picture.
        t.gm.SetConvertColorMode(0);
    }

    // Draws on a white picture; the result of DrawText.
    int Draw(const TextArgs& a)
    {
        // Clears what an earlier call painted, so the pixel helpers describe the latest text
        // alone.
        t.image.fill(Qt::white);
        EXPECT_TRUE(t.Begin());
        const int result = t.gm.DrawText(a.color, 255, a.text, a.point, a.alignment, 0.0, 0.0, a.orientation, a.angle,
            a.face, a.height, 1.0, 0.0, a.lineSpace, 0, a.slant, a.outline, 0, a.reverseLeftRight, 0);
        t.End();
        return result;
    }

    // The device bounds of the corners GetTextSize gives.
    QRectF MeasuredBox(const TextArgs& a) const
    {
        double width = 0, height = 0;
        TColgp_SequenceOfPnt2d corners;
        // Outline and mirroring are not passed on here, so the box is that of the plain text even
        // when the TextArgs ask for either.
        EXPECT_TRUE(GraphicManager::GetTextSize(a.text, a.point, a.alignment, 0.0, 0.0, a.orientation, a.angle, a.face,
            a.height, 1.0, 0.0, a.lineSpace, 0, a.slant, 0, width, height, &corners));
        // Start values beyond any coordinate of the picture, so the first corner replaces all
        // four. With no corners the box would stay inverted, with a negative width.
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        // OCCT sequences count from 1. The minimum and maximum are taken after the conversion
        // because the device y axis points down and a turned box has no fixed top-left corner.
        for (int i = 1; i <= corners.Length(); ++i) {
            Gdiplus::PointF p;
            t.gm.ConvertPointWorldToDevice(corners.Value(i), p);
            left = std::min<double>(left, p.X);
            right = std::max<double>(right, p.X);
            top = std::min<double>(top, p.Y);
            bottom = std::max<double>(bottom, p.Y);
        }
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }

    // The mean x of the painted pixels of the rows, weighted by how dark they are.
    double InkCentreX(int fromRow, int toRow) const
    {
        // Both row limits are included. White has green 255 and weighs nothing, full red has green
        // 0 and weighs 255, and a half-covered edge pixel counts about half, which makes the
        // centre finer than a pixel. The answer is −1 when the rows hold no ink.
        double sum = 0, weight = 0;
        for (int y = fromRow; y <= toRow; ++y)
            for (int x = 0; x < t.image.width(); ++x) {
                const double ink = 255 - qGreen(t.image.pixel(x, y));
                sum += ink * x;
                weight += ink;
            }
        return weight > 0 ? sum / weight : -1;
    }

    // Runs of rows (or columns) that hold painted pixels, separated by empty ones.
    std::vector<std::pair<int, int>> InkBands(bool rows) const
    {
        // Pairs hold the first and last index, both included: lit rows 3, 4, 5 and 9 give (3, 5)
        // and (9, 9).
        std::vector<std::pair<int, int>> bands;
        const int n = rows ? t.image.height() : t.image.width();
        const int m = rows ? t.image.width() : t.image.height();
        for (int i = 0; i < n; ++i) {
            bool lit = false;
            for (int j = 0; j < m && !lit; ++j)
                lit = rows ? t.Lit(j, i) : t.Lit(i, j);
            if (!lit)
                continue;
            // A lit row next to the end of the last band extends it; a gap of even one empty row
            // starts a new band. Lines of text that touch would therefore merge, which is why some
            // tests add line space.
            if (!bands.empty() && bands.back().second == i - 1)
                bands.back().second = i;
            else
                bands.emplace_back(i, i);
        }
        return bands;
    }

    RenderTarget t;
};

} // namespace

TEST_F(GraphicManagerTextTest, PaintedPixelsFillTheMeasuredBox)
{
    struct Case {
        const char* name;
        const char* text;
        LocateAlignment alignment;
        double height;
    } cases[] = {
        {"one line", "日本語ABC", LocateBottomLeft, 3.0},
        {"three lines", "日本語\r\n二行目のテキスト\r\nXYZ", LocateMiddleCenter, 3.0},
        {"three lines, top right", "一\r\n二行目\r\n三行目です", LocateTopRight, 3.0},
        {"large, filled as paths", "日本語\r\nAB", LocateMiddleCenter, 8.0},
    };
    for (const Case& c : cases) {
        TextArgs a;
        a.text = CStringFromUtf8(c.text);
        a.alignment = c.alignment;
        a.height = c.height;
        EXPECT_TRUE(Draw(a)) << c.name;
        const QRectF box = MeasuredBox(a);
        const QRect lit = t.LitBounds();
        // One pixel of slack covers rounding and smoothed edges. These four checks keep the ink
        // inside the box, and the two after them keep the box from being much too large.
        EXPECT_GE(lit.left(), box.left() - 1.0) << c.name;
        EXPECT_GE(lit.top(), box.top() - 1.0) << c.name;
        EXPECT_LE(lit.right(), box.right() + 1.0) << c.name;
        EXPECT_LE(lit.bottom(), box.bottom() + 1.0) << c.name;
        // The glyphs fill their cells: the ink reaches near every side.
        EXPECT_GT(lit.width(), 0.9 * box.width()) << c.name;
        EXPECT_GT(lit.height(), 0.8 * box.height()) << c.name;
    }
}

TEST_F(GraphicManagerTextTest, AlignmentFourCentresAThreeLineBlockOnTheAnchor)
{
    TextArgs a;
    // Three equal lines make the ink nearly symmetric, so the middle of the lit bounds can stand
    // for the middle of the block.
    a.text = CStringFromUtf8("日日日\r\n日日日\r\n日日日");
    a.alignment = LocateMiddleCenter;
    ASSERT_TRUE(Draw(a));
    const QRect lit = t.LitBounds();
    const QPoint anchor = t.Pixel(a.point);
    EXPECT_NEAR((lit.left() + lit.right()) / 2.0, anchor.x(), 1.0);
    EXPECT_NEAR((lit.top() + lit.bottom()) / 2.0, anchor.y(), 1.5);
    EXPECT_EQ(InkBands(true).size(), 3u);
}

TEST_F(GraphicManagerTextTest, AngleTurnsTheBlockCounterClockwiseAboutTheAnchor)
{
    TextArgs a;
    // The anchor is 150 pixels below the top edge, so a text longer than that would be cut off
    // once turned upright.
    a.text = CStringFromUtf8("日本語の文");
    ASSERT_TRUE(Draw(a));
    const QRect upright = t.LitBounds();
    a.angle = 90.0;
    ASSERT_TRUE(Draw(a));
    const QRect turned = t.LitBounds();
    // Turning (dx, dy) a quarter counter-clockwise on a y-down device gives (dy, −dx).
    const QPoint o = t.Pixel(a.point);
    // The sides change roles: an upright box with dx from 2 to 148 and dy from −28 to −2 becomes
    // dx from −28 to −2 and dy from −148 to −2. The new top is thus the negated old right side.
    EXPECT_NEAR(turned.left() - o.x(), upright.top() - o.y(), 1.5);
    EXPECT_NEAR(turned.right() - o.x(), upright.bottom() - o.y(), 1.5);
    EXPECT_NEAR(turned.top() - o.y(), -(upright.right() - o.x()), 1.5);
    EXPECT_NEAR(turned.bottom() - o.y(), -(upright.left() - o.x()), 1.5);
}

TEST_F(GraphicManagerTextTest, ReverseLeftRightMirrorsEachLineAboutItsOwnCentre)
{
    TextArgs a;
    // L is heavier on its left, so mirroring moves its ink centre. The lines differ in length, so
    // turning the whole block about one common centre would move the short line to another place.
    a.text = CString("LLLL\r\nL");
    a.lineSpace = 1.0;
    ASSERT_TRUE(Draw(a));
    const auto bands = InkBands(true);
    ASSERT_EQ(bands.size(), 2u);
    const double plain[2] = {InkCentreX(bands[0].first, bands[0].second), InkCentreX(bands[1].first, bands[1].second)};

    a.reverseLeftRight = 1;
    ASSERT_TRUE(Draw(a));
    const auto mirroredBands = InkBands(true);
    ASSERT_EQ(mirroredBands.size(), 2u);
    const char* lines[2] = {"LLLL", "L"};
    for (int k = 0; k < 2; ++k) {
        // The lines keep their rows and their left alignment; each turns about its centre.
        EXPECT_NEAR(mirroredBands[k].first, bands[k].first, 1);
        EXPECT_NEAR(mirroredBands[k].second, bands[k].second, 1);
        double width = 0, height = 0;
        // Measures the line by itself, since the width of the whole block would be that of the
        // longer line.
        GraphicManager::GetTextSize(CString(lines[k]), a.point, LocateBottomLeft, 0, 0, TextOrientHorizontal, 0, a.face,
            a.height, 1.0, 0.0, 0.0, 0, 0.0, 0, width, height, nullptr);
        // The line starts at the anchor, and its width is in world units, so it is multiplied by
        // 10 pixels per unit and halved to reach the centre.
        const double centre = t.Pixel(a.point).x() + width * 10.0 / 2;
        const double mirrored = InkCentreX(mirroredBands[k].first, mirroredBands[k].second);
        // Mirroring sends x to 2 × centre − x: with a centre at 215 and ink at 210, the mirrored
        // ink lies at 220.
        EXPECT_NEAR(mirrored, 2 * centre - plain[k], 0.75) << lines[k];
        // Makes sure the ink really moved; a centre of mass close to the line's centre would pass
        // the check above without any mirroring.
        EXPECT_GT(std::fabs(mirrored - plain[k]), 2.0) << lines[k];
    }
}

TEST_F(GraphicManagerTextTest, SlantLeansTheGlyphTopsToTheRight)
{
    TextArgs a;
    a.text = CStringFromUtf8("日日日日");
    // Compares the ink centre of the top quarter with that of the bottom quarter; a positive
    // result leans to the right. The distance between the middles of the two bands goes out
    // through rise.
    auto lean = [&](double slant, double& rise) {
        a.slant = slant;
        EXPECT_TRUE(Draw(a));
        const QRect lit = t.LitBounds();
        const int quarter = lit.height() / 4;
        rise = lit.height() - quarter;
        return InkCentreX(lit.top(), lit.top() + quarter) - InkCentreX(lit.bottom() - quarter, lit.bottom());
    };
    double rise = 0;
    const double upright = lean(0.0, rise);
    const double slanted = lean(15.0, rise);
    EXPECT_NEAR(upright, 0.0, 1.0);
    // The second call overwrote rise, so it belongs to the slanted picture. With a rise of 21
    // pixels the shift is tan 15° × 21, about 5.6. Subtracting the upright value removes any lean
    // of the glyph shape itself.
    EXPECT_NEAR(slanted - upright, std::tan(15.0 * M_PI / 180.0) * rise, 2.0);
    EXPECT_GT(slanted - upright, 3.0);
}

TEST_F(GraphicManagerTextTest, VerticalWritingPutsTheSecondColumnLeftOfTheFirst)
{
    TextArgs a;
    a.text = CStringFromUtf8("日本語\r\n日");
    a.orientation = TextOrientVertical;
    a.alignment = LocateTopRight;
    a.point = gp_Pnt2d(30, 25);
    ASSERT_TRUE(Draw(a));
    // Bands run from left to right, so index 0 is the second line of the text and index 1 the
    // first.
    const auto columns = InkBands(false);
    ASSERT_EQ(columns.size(), 2u);
    // Measures from the first to the last lit row, so the gaps between stacked characters count as
    // height.
    auto columnHeight = [&](const std::pair<int, int>& band) {
        int top = t.image.height(), bottom = -1;
        for (int x = band.first; x <= band.second; ++x)
            for (int y = 0; y < t.image.height(); ++y)
                if (t.Lit(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    // The three characters stand one above the other in the right column.
    EXPECT_GT(columnHeight(columns[1]), 2.5 * columnHeight(columns[0]));
    const QRect lit = t.LitBounds();
    // Side bearings keep the ink a little inside the column.
    EXPECT_NEAR(lit.right(), t.Pixel(a.point).x(), 4.0);
    EXPECT_NEAR(lit.top(), t.Pixel(a.point).y(), 4.0);
}

TEST_F(GraphicManagerTextTest, OutlineStrokesWithTheThinnestPen)
{
    TextArgs a;
    a.text = CStringFromUtf8("日本語");
    // At 60 pixels the strokes are broad enough for their outline to light fewer pixels than the
    // fill.
    a.height = 6.0;
    ASSERT_TRUE(Draw(a));
    const int filled = t.CountLit();
    a.outline = 1;
    ASSERT_TRUE(Draw(a));
    const int outlined = t.CountLit();
    EXPECT_EQ(t.gm.GetPenPixelWidth(), 0.0f);
    // The lower limit keeps an empty picture from passing the comparison with the filled one.
    EXPECT_GT(outlined, 100);
    EXPECT_LT(outlined, filled);
}

TEST_F(GraphicManagerTextTest, EmptyTinyAndFacelessTextsPaintNothing)
{
    TextArgs a;
    a.text = CString();
    EXPECT_FALSE(Draw(a));
    EXPECT_EQ(t.CountLit(), 0);
    // Starting again from the defaults means that a single changed value explains why nothing is
    // painted.
    a = TextArgs();
    a.height = 0.05; // half a pixel
    EXPECT_FALSE(Draw(a));
    EXPECT_EQ(t.CountLit(), 0);
    a = TextArgs();
    a.face = CString();
    EXPECT_FALSE(Draw(a));
    EXPECT_EQ(t.CountLit(), 0);
    EXPECT_FALSE(TestGraphicManager::CreateFontFamily(CString()));
    // Outside a pass nothing is drawn either.
    EXPECT_FALSE(t.gm.DrawText(kRed, 255, CString("A"), gp_Pnt2d(1, 1), LocateBottomLeft, 0, 0, TextOrientHorizontal,
        0, Gothic(), 3.0, 1.0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(GraphicManagerTextTest, FacesDrawWithTheFamilyTheMeasurerResolves)
{
    // The order matters: the comparisons at the end use these positions, 0 for the first face and
    // 5 for the unknown one.
    const char* faces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝", "DejaVu Sans", "No Such Face 7"};
    TextArgs a;
    a.text = CStringFromUtf8("永ABC日本ij");
    std::vector<QImage> drawn;
    for (const char* face : faces) {
        a.face = CStringFromUtf8(face);
        const QString family = QtTextMeasurer::ResolveFamily(a.face);
        ASSERT_FALSE(family.isEmpty()) << face;
        auto made = TestGraphicManager::CreateFontFamily(a.face);
        ASSERT_TRUE(made) << face;
        // Drawing and measuring must settle on the same family, or the measured box would not fit
        // the painted text.
        EXPECT_EQ(made->GetFamilyName(), family) << face;
        ASSERT_TRUE(Draw(a)) << face;
        // A deep copy, because the next Draw repaints the image.
        drawn.push_back(t.image.copy());
        // The family named as it is installed draws the same pixels.
        a.face = CStringFromUtf8(family.toUtf8().constData());
        ASSERT_TRUE(Draw(a)) << face;
        EXPECT_TRUE(t.image == drawn.back()) << face;
    }
    // An unknown face falls back to the family that Gothic resolves to, so its picture equals the
    // first one.
    EXPECT_EQ(QtTextMeasurer::ResolveFamily(CString("No Such Face 7")), QtTextMeasurer::ResolveFamily(Gothic()));
    EXPECT_TRUE(drawn[5] == drawn[0]);
    EXPECT_FALSE(drawn[2] == drawn[0]);
    EXPECT_FALSE(drawn[1] == drawn[0]);
}

TEST_F(GraphicManagerTextTest, ClipAddModeRegistersEachLineGrownByTwoPixels)
{
    TextArgs a;
    // Lines of six, one and three characters: a single box around the whole block would cover the
    // space beside the short ones, which the checks below expect to be left out.
    a.text = CStringFromUtf8("日本語日本語\r\n日\r\n日本語");
    a.lineSpace = 1.0;
    a.point = gp_Pnt2d(5, 15);
    t.gm.SetClipAddMode(1);
    ASSERT_TRUE(Draw(a));
    const Gdiplus::Region& clip = t.gm.GetClipRegion();
    const QRegion pixels = clip.GetPixelRegion();
    // Ink outside the region would be left behind by a redraw limited to the registered areas.
    for (int y = 0; y < t.image.height(); ++y)
        for (int x = 0; x < t.image.width(); ++x)
            if (t.Lit(x, y))
                ASSERT_TRUE(pixels.contains(QPoint(x, y))) << x << "," << y;
    const auto bands = InkBands(true);
    ASSERT_EQ(bands.size(), 3u);
    for (const auto& band : bands) {
        int left = t.image.width(), right = -1;
        for (int y = band.first; y <= band.second; ++y)
            for (int x = 0; x < t.image.width(); ++x)
                if (t.Lit(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Probing at the middle row of the band keeps the points away from the grown areas of the
        // neighbouring lines.
        const float mid = (band.first + band.second) / 2.0f;
        EXPECT_TRUE(clip.IsVisible(Gdiplus::PointF(right + 1.0f, mid)));
        EXPECT_FALSE(clip.IsVisible(Gdiplus::PointF(right + 4.0f, mid)));
        EXPECT_TRUE(clip.IsVisible(Gdiplus::PointF(left - 1.0f, mid)));
        EXPECT_FALSE(clip.IsVisible(Gdiplus::PointF(left - 4.0f, mid)));
    }
}

TEST_F(GraphicManagerTextTest, TextPrimitiveDrawsWithItsValues)
{
    TextArgs a;
    a.text = CStringFromUtf8("日本語\r\nABC");
    a.alignment = LocateMiddleCenter;
    a.angle = 30.0;
    ASSERT_TRUE(Draw(a));
    // The primitive must reproduce this picture exactly, so the fields it leaves at their defaults
    // have to match the fixed arguments in Draw.
    const QImage expected = t.image.copy();

    Graphic2dText text;
    text.m_color = a.color;
    text.m_text = a.text;
    text.m_point = a.point;
    text.m_alignment = a.alignment;
    text.m_angle = a.angle;
    text.m_fontName = a.face;
    text.m_textHeight = a.height;
    t.image.fill(Qt::white);
    ASSERT_TRUE(t.Begin());
    EXPECT_TRUE(t.gm.DrawGraphicData(&text));
    t.End();
    EXPECT_TRUE(t.image == expected);

    // Selected, it is drawn in the selection colour.
    text.Select(1);
    t.gm.SetSelectionColor(0x00FF00);
    t.image.fill(Qt::white);
    ASSERT_TRUE(t.Begin());
    EXPECT_TRUE(text.Draw(&t.gm));
    t.End();
    int green = 0, red = 0;
    for (int y = 0; y < t.image.height(); ++y)
        for (int x = 0; x < t.image.width(); ++x) {
            const QRgb p = t.image.pixel(x, y);
            green += p == qRgb(0, 255, 0);
            // Red text on white leaves more red than green even in its faint edges, while green
            // edges and white do not, so a single leftover red pixel is noticed.
            red += qRed(p) > qGreen(p);
        }
    EXPECT_GT(green, 20);
    EXPECT_EQ(red, 0);
    EXPECT_FALSE(t.gm.DrawTextGraphicData(nullptr));
}

TEST(GraphicManagerTextLayoutTest, SetTextAlignmentFollowsTheTable)
{
    using Gdiplus::StringAlignmentCenter;
    using Gdiplus::StringAlignmentFar;
    using Gdiplus::StringAlignmentNear;
    // The code works as 3 × row + column. Horizontal text takes its line alignment from code / 3
    // and its alignment from code % 3; vertical text swaps the two. Code 2 is row 0, column 2: Far
    // and Far when horizontal, but Near and Far when vertical, because columns run from right to
    // left and Near is the right side.
    struct Row {
        Gdiplus::StringAlignment horizontalLine, horizontalAlign, verticalLine, verticalAlign;
    } rows[9] = {
        {StringAlignmentFar, StringAlignmentNear, StringAlignmentFar, StringAlignmentFar},
        {StringAlignmentFar, StringAlignmentCenter, StringAlignmentCenter, StringAlignmentFar},
        {StringAlignmentFar, StringAlignmentFar, StringAlignmentNear, StringAlignmentFar},
        {StringAlignmentCenter, StringAlignmentNear, StringAlignmentFar, StringAlignmentCenter},
        {StringAlignmentCenter, StringAlignmentCenter, StringAlignmentCenter, StringAlignmentCenter},
        {StringAlignmentCenter, StringAlignmentFar, StringAlignmentNear, StringAlignmentCenter},
        {StringAlignmentNear, StringAlignmentNear, StringAlignmentFar, StringAlignmentNear},
        {StringAlignmentNear, StringAlignmentCenter, StringAlignmentCenter, StringAlignmentNear},
        {StringAlignmentNear, StringAlignmentFar, StringAlignmentNear, StringAlignmentNear},
    };
    // Both flags are added for vertical text, and the trailing-space flag set beforehand must
    // survive.
    const INT vertical = Gdiplus::StringFormatFlagsDirectionVertical | Gdiplus::StringFormatFlagsDirectionRightToLeft;
    for (int code = 0; code < 9; ++code) {
        Gdiplus::StringFormat horizontal(Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        ASSERT_TRUE(GraphicManager::SetTextAlignment(static_cast<LocateAlignment>(code), TextOrientHorizontal, horizontal));
        EXPECT_EQ(horizontal.GetLineAlignment(), rows[code].horizontalLine) << code;
        EXPECT_EQ(horizontal.GetAlignment(), rows[code].horizontalAlign) << code;
        EXPECT_EQ(horizontal.GetFormatFlags(), Gdiplus::StringFormatFlagsMeasureTrailingSpaces) << code;
        Gdiplus::StringFormat columns(Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        ASSERT_TRUE(GraphicManager::SetTextAlignment(static_cast<LocateAlignment>(code), TextOrientVertical, columns));
        EXPECT_EQ(columns.GetLineAlignment(), rows[code].verticalLine) << code;
        EXPECT_EQ(columns.GetAlignment(), rows[code].verticalAlign) << code;
        EXPECT_EQ(columns.GetFormatFlags(), Gdiplus::StringFormatFlagsMeasureTrailingSpaces | vertical) << code;
    }
    Gdiplus::StringFormat untouched;
    // Center is not the default, so any write by the refused call would show. Code 9 is just past
    // the table and must leave the flags alone too, although vertical text is asked for.
    untouched.SetAlignment(StringAlignmentCenter);
    EXPECT_FALSE(GraphicManager::SetTextAlignment(static_cast<LocateAlignment>(9), TextOrientVertical, untouched));
    EXPECT_EQ(untouched.GetAlignment(), StringAlignmentCenter);
    EXPECT_EQ(untouched.GetFormatFlags(), 0);
}

TEST(GraphicManagerTextLayoutTest, LayoutBoundsAreARectangleForBottomLeftOnly)
{
    CArray<Gdiplus::PointF, Gdiplus::PointF> bounds;
    // A leftover point that the call must discard, or the size would be 6 instead of 5.
    bounds.Add(Gdiplus::PointF(9, 9));
    EXPECT_TRUE(TestGraphicManager::GetTextLayoutBounds(Gdiplus::PointF(1, 2), LocateBottomLeft, 3, 4, 30.0, bounds));
    ASSERT_EQ(bounds.GetSize(), 5);
    // Width 3 and height 4 from (1, 2), closed by repeating the first point. The angle of 30 does
    // not turn the corners.
    const Gdiplus::PointF expected[5] = {{1, 2}, {4, 2}, {4, 6}, {1, 6}, {1, 2}};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(bounds[i].Equals(expected[i])) << i;
    // Other alignments still answer TRUE with five points, but every one of them is (0, 0), so a
    // caller cannot tell this case from the return value.
    EXPECT_TRUE(TestGraphicManager::GetTextLayoutBounds(Gdiplus::PointF(1, 2), LocateMiddleCenter, 3, 4, 0.0, bounds));
    ASSERT_EQ(bounds.GetSize(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(bounds[i].Equals(Gdiplus::PointF(0, 0))) << i;
}
