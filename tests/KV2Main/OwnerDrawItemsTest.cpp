// The rows of colours, line types, line widths and arrow heads: their layout measured with fixed
// widths, and their painting against stored pictures.
#include "OwnerDrawItems.h"

#include "ColorFeature.h"
#include "Cp932.h"
#include "LineTypeFeature.h"
#include "LineWidthFeature.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every UTF-16 unit is 6 pixels wide; a cut text ends in "…" (6 pixels too).
class FixedMetrics : public OwnerDrawTextMetrics {
public:
    // Round pixel sums come from this: "5: " is 3 units and so 18 pixels, whatever font the
    // machine has. The expected edges in the layout tests are worked out from it, so changing it
    // shifts nearly all of them.
    static constexpr int kUnit = 6;
    int TextWidth(const QString& text) const override { return kUnit * static_cast<int>(text.size()); }
    QString ElideRight(const QString& text, int width) const override
    {
        // Text that just fits is returned whole, so an ellipsis in a result shows that something
        // was really cut.
        if (TextWidth(text) <= width)
            return text;
        QString cut = text;
        // Room for the ellipsis is kept while chopping. Ten units in a width of 24 shrink to
        // three, since 18 + 6 = 24, and come back as three units and "…".
        while (!cut.isEmpty() && TextWidth(cut) + kUnit > width)
            cut.chop(1);
        // From 6 to 11 pixels only the ellipsis remains; below 6 not even that fits, and the
        // result is empty instead of wider than asked.
        return width >= kUnit ? cut + QChar(0x2026) : QString();
    }
};

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// QRect::right() gives x + width - 1, the last pixel inside. This gives the edge just past it, so
// that kRow ends at 210 and the edges of neighbouring rectangles can be compared without a
// correction of 1.
int Right(const QRect& rect)
{
    return rect.x() + rect.width();
}

ColorFeature NamedColor(int red, int green, int blue, const char* name)
{
    ColorFeature color;
    color.SetColor(red, green, blue, CStringFromUtf8(name));
    return color;
}

// The segment list stays empty, because the row tests check only the number and the name.
LineTypeFeature LineType(short number, const char* name)
{
    LineTypeFeature lineType;
    CArray<double, double> segments;
    lineType.SetLineType(number, CStringFromUtf8(name), segments);
    return lineType;
}

// What a row shows: each text with its left and right edges.
struct ShownText {
    // Held as UTF-8 so that it compares directly with the Japanese literals in the tests and
    // prints readably when a check fails.
    std::string text;
    int left;
    int right;
    bool alignRight;
};

std::vector<ShownText> Shown(const OwnerDrawItemLayout& layout)
{
    std::vector<ShownText> texts;
    for (const OwnerDrawText& text : layout.texts)
        texts.push_back({text.text.toStdString(), text.rect.x(), Right(text.rect), text.alignRight});
    return texts;
}

// Compares the texts in order, so a number column has to come before the name or value it belongs
// to.
void ExpectTexts(const OwnerDrawItemLayout& layout, const std::vector<ShownText>& expected)
{
    const std::vector<ShownText> shown = Shown(layout);
    // A wrong count leaves this helper at once, before the loop could index past the shorter list.
    // Only the helper returns: the calling test goes on with its next check.
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].text) << i;
        EXPECT_EQ(shown[i].left, expected[i].left) << expected[i].text;
        EXPECT_EQ(shown[i].right, expected[i].right) << expected[i].text;
        EXPECT_EQ(shown[i].alignRight, expected[i].alignRight) << expected[i].text;
    }
}

// The left edge is 10 and not 0, so a layout that forgets to add the row's own x gives wrong edges
// here.
const QRect kRow(10, 0, 200, 20); // right edge 210

TEST(OwnerDrawItemsTest, ColorRowsPlaceNumberSwatchAndName)
{
    const FixedMetrics metrics;
    const OwnerDrawFlags flags;
    const ColorFeature white = NamedColor(255, 255, 255, "白");
    const ColorFeature yellow = NamedColor(255, 255, 0, "黄");
    const ColorFeature unnamed = NamedColor(10, 20, 30, "");
    struct Case {
        const char* what;
        int number;
        // May be null, for a row without an entry. Such a case must have swatch set to false,
        // because the swatch checks read the colour through this pointer.
        const ColorFeature* entry;
        std::vector<ShownText> texts;
        bool swatch;
        int bandLeft, bandRight;
    };
    const std::string byLayerWhite = "レイヤ色 (白)"; // 8 units
    // Worked through for "5": the number column is 18 + 2 wide and ends at 30, and the swatch band
    // starts 3 further at 33. The name is 6 wide and ends at 200, so it starts at 194, and the
    // band stops 3 before it at 191. The bare by-layer name is only 24 wide, but its rectangle
    // still reaches to 200.
    const Case cases[] = {
        // By layer with a named entry: no number, the swatch, the name ending 10 before the edge.
        {"0 named", 0, &white, {{byLayerWhite, 210 - 48 - 10, 200, false}}, true, 13, 152 - 3},
        // By layer without an entry: the bare name from the left edge, no swatch.
        {"0 bare", 0, nullptr, {{"レイヤ色", 10, 200, false}}, false, 0, 0},
        // A standard colour: "5: " in a column as wide as "8: " plus 2.
        {"5", 5, &yellow, {{"5: ", 10, 30, true}, {"黄", 210 - 6 - 10, 200, false}}, true, 33, 194 - 3},
        // A table colour has no name: the swatch runs to 3 pixels before the edge.
        {"25", 25, &unnamed, {{"25: ", 10, 36, true}}, true, 39, 207},
        // From 100 the column keeps room for three digits.
        {"120", 120, &unnamed, {{"120: ", 10, 42, true}}, true, 45, 207},
        // The free colour: no number and no name, only its swatch.
        {"-1", -1, &unnamed, {}, true, 13, 207},
        // None: nothing but the background.
        {"none", 0x7FFF, &white, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OwnerDrawItemLayout layout = LayoutColorItem(metrics, kRow, c.number, c.entry, flags);
        ExpectTexts(layout, c.texts);
        EXPECT_EQ(layout.hasSwatch, c.swatch);
        // The band and its colour are compared only where a swatch is expected; in the other cases
        // their contents don't matter to this test.
        if (c.swatch) {
            EXPECT_EQ(layout.swatchBand.x(), c.bandLeft);
            EXPECT_EQ(Right(layout.swatchBand), c.bandRight);
            EXPECT_EQ(layout.swatchBand.height(), kRow.height());
            EXPECT_EQ(layout.swatchColor, c.entry->GetColorRef());
        }
    }
}

TEST(OwnerDrawItemsTest, LineTypeAndWidthRows)
{
    const FixedMetrics metrics;
    // Not const, because the switches turned off further down stay off for the calls after them.
    OwnerDrawFlags flags;
    const LineTypeFeature user = LineType(16, "ユーザ線");
    const LineTypeFeature chain = LineType(7, "一点鎖線");
    const LineTypeFeature solid = LineType(1, "実線");
    // A user line type has no number; a built-in one a "n: " column as wide as "8: ".
    ExpectTexts(LayoutLineTypeItem(metrics, kRow, 16, &user, flags), {{"ユーザ線", 10, 34, false}});
    // The rectangle of a name here is as wide as its text: 4 units give 24 pixels, from 30 to 54.
    // It doesn't reach towards the row's right edge as the name in a colour row does.
    ExpectTexts(LayoutLineTypeItem(metrics, kRow, 7, &chain, flags), {{"7: ", 10, 30, true}, {"一点鎖線", 30, 54, false}});
    ExpectTexts(LayoutLineTypeItem(metrics, kRow, 0, &solid, flags), {{"レイヤ線種 (実線)", 10, 70, false}});
    ExpectTexts(LayoutLineTypeItem(metrics, kRow, 0, nullptr, flags), {{"レイヤ線種", 10, 40, false}});

    const LineWidthFeature none(0.0);
    const LineWidthFeature quarter(0.25);
    // By layer with a width of 0: the bare text, no bracket and no unit.
    ExpectTexts(LayoutLineWidthItem(metrics, kRow, 0, &none, flags), {{"レイヤ線幅", 10, 40, false}});
    // The text is 12 units long, 5 for the name, 1 for the space and 6 for the bracketed value, so
    // it is 72 pixels wide and runs from 10 to 82.
    ExpectTexts(LayoutLineWidthItem(metrics, kRow, 0, &quarter, flags), {{"レイヤ線幅 (0.25)", 10, 82, false}});
    // A number, the width 2 pixels further and the unit 2 after it.
    ExpectTexts(LayoutLineWidthItem(metrics, kRow, 3, &quarter, flags),
        {{"3: ", 10, 30, true}, {"0.25", 32, 56, false}, {"mm", 58, 70, false}});
    // For a width row showName governs the unit: "mm" goes, while the number and the value keep
    // their places.
    flags.showName = false;
    ExpectTexts(LayoutLineWidthItem(metrics, kRow, 3, &quarter, flags), {{"3: ", 10, 30, true}, {"0.25", 32, 56, false}});
    // Without numbers the value starts at the left edge.
    flags.showNumber = false;
    // The gap of 2 pixels before the value remains without the number column, hence 12 and not 10.
    // The unit is missing because showName is still false from the check before.
    ExpectTexts(LayoutLineWidthItem(metrics, kRow, 12, &quarter, flags), {{"0.25", 12, 36, false}});
}

// The colour and the width row are handed a real entry, so the test also shows that the number
// 0x7FFF wins over an entry that could be drawn.
TEST(OwnerDrawItemsTest, NoneDrawsOnlyBackgroundAndFocus)
{
    const FixedMetrics metrics;
    OwnerDrawFlags flags;
    flags.selected = true;
    flags.focused = true;
    // Needed as well as focused: ColoursFollowTheState has focused rows without this flag and
    // expects no focus rectangle there.
    flags.drawFocusRect = true;
    const ColorFeature white = NamedColor(255, 255, 255, "白");
    const LineWidthFeature quarter(0.25);
    for (const OwnerDrawItemLayout& layout : {LayoutColorItem(metrics, kRow, 0x7FFF, &white, flags),
             LayoutLineTypeItem(metrics, kRow, 0x7FFF, nullptr, flags),
             LayoutLineWidthItem(metrics, kRow, 0x7FFF, &quarter, flags)}) {
        EXPECT_TRUE(layout.texts.empty());
        EXPECT_FALSE(layout.hasSwatch);
        EXPECT_TRUE(layout.fillBackground);
        EXPECT_TRUE(layout.focusRect);
        EXPECT_EQ(layout.backColor, OwnerDrawHighlight);
        EXPECT_EQ(layout.textColor, OwnerDrawHighlightText);
    }
}

TEST(OwnerDrawItemsTest, ColoursFollowTheState)
{
    const FixedMetrics metrics;
    struct Case {
        bool selected, focused, disabled;
        OwnerDrawSysColor text, back;
    };
    // Highlight colours need both selected and focused. A selected row that has lost the focus
    // turns to the button face, a disabled row gets grey text on the button face whether selected
    // or not, and focus alone changes neither colour.
    const Case cases[] = {
        {true, true, false, OwnerDrawHighlightText, OwnerDrawHighlight},
        {true, false, false, OwnerDrawWindowText, OwnerDrawButtonFace},
        {true, false, true, OwnerDrawGrayText, OwnerDrawButtonFace},
        {false, false, true, OwnerDrawGrayText, OwnerDrawButtonFace},
        {false, true, false, OwnerDrawWindowText, OwnerDrawWindow},
    };
    for (const Case& c : cases) {
        OwnerDrawFlags flags;
        flags.selected = c.selected;
        flags.focused = c.focused;
        flags.disabled = c.disabled;
        // No entry is passed, since the two colours have to follow from the flags alone.
        const OwnerDrawItemLayout layout = LayoutLineTypeItem(metrics, kRow, 1, nullptr, flags);
        EXPECT_EQ(layout.textColor, c.text);
        EXPECT_EQ(layout.backColor, c.back);
        EXPECT_FALSE(layout.focusRect);
    }
}

TEST(OwnerDrawItemsTest, NarrowRowsCutTextsAtTheRightEdge)
{
    const FixedMetrics metrics;
    const OwnerDrawFlags flags;
    // Only 40 pixels wide, less than any of the long names below: the colour's 9 units alone would
    // take 54.
    const QRect narrow(0, 0, 40, 20);
    const ColorFeature named = NamedColor(1, 2, 3, "とても長い色の名前");
    const LineTypeFeature lineType = LineType(7, "とても長い線種の名前");
    const LineWidthFeature width(123.25);
    // Covers a number with a name, the by-layer text, a three-digit number, a line type and a line
    // width, so that each way of placing texts meets the narrow edge.
    for (const OwnerDrawItemLayout& layout : {LayoutColorItem(metrics, narrow, 5, &named, flags),
             LayoutColorItem(metrics, narrow, 0, &named, flags), LayoutColorItem(metrics, narrow, 150, &named, flags),
             LayoutLineTypeItem(metrics, narrow, 7, &lineType, flags),
             LayoutLineWidthItem(metrics, narrow, 14, &width, flags)}) {
        for (const OwnerDrawText& text : layout.texts) {
            EXPECT_LE(Right(text.rect), Right(narrow)) << text.text.toStdString();
            // A column that starts beyond the room left must shrink to nothing and not get a
            // negative width.
            EXPECT_GE(text.rect.width(), 0);
            // The text itself must have been cut to its rectangle. Narrowing the rectangle alone
            // would still let the painted text run over.
            EXPECT_LE(metrics.TextWidth(text.text), text.rect.width()) << text.text.toStdString();
        }
        if (layout.hasSwatch)
            EXPECT_LE(Right(ColorSwatchFrame(layout.swatchBand)), Right(narrow));
    }
    // The colour name cut to what is left 10 pixels before the edge.
    const OwnerDrawItemLayout cut = LayoutColorItem(metrics, narrow, 5, &named, flags);
    // Stops the test here if the name was dropped altogether, since the next check reads the
    // second text.
    ASSERT_EQ(cut.texts.size(), 2u);
    EXPECT_TRUE(cut.texts[1].text.endsWith(QChar(0x2026)));
    // Too narrow for a swatch between the number and the name: none is drawn.
    EXPECT_FALSE(cut.hasSwatch);
}

TEST(OwnerDrawItemsTest, SwatchFrameIsBlackAndDisabledFillIsFaint)
{
    // The frame starts 2 pixels left of the band and ends 1 before the band's right edge: 13 to
    // 113 becomes 11 to 112. It starts 3 pixels down and is 5 lower than the band, so a height of
    // 20 gives 15 and a height of 5 leaves nothing to draw.
    EXPECT_EQ(ColorSwatchFrame(QRect(13, 0, 100, 20)), QRect(11, 3, 101, 15));
    EXPECT_TRUE(ColorSwatchFrame(QRect(13, 0, 40, 5)).isEmpty());

    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read. The two bands start at 13
        // and 73, which puts the left sides of their frames at 11 and 71.
        QPainter painter(&image);
        DrawColorSwatch(painter, QRect(13, 0, 40, 20), RGB(0, 0, 255), false);
        DrawColorSwatch(painter, QRect(73, 0, 40, 20), RGB(0, 0, 255), true);
    }
    // Frames: one black pixel round each swatch.
    for (int left : {11, 71}) {
        // The frame covers rows 3 to 17, so both of these are black and row 2 above is still
        // white.
        EXPECT_EQ(image.pixel(left, 10), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(left + 20, 3), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(left + 20, 17), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(left + 20, 2), qRgb(255, 255, 255));
    }
    // Pure blue also tells whether the channels keep their order: a COLORREF holds red in its
    // lowest byte and a QRgb holds blue there, so a value passed on unconverted would come out
    // red.
    EXPECT_EQ(image.pixel(30, 10), qRgb(0, 0, 255));
    // Alpha 100 over white.
    const QRgb faint = image.pixel(90, 10);
    // White shows through red and green at 255 * (1 - 100 / 255) = 155, with 2 allowed for
    // rounding in the blend. Blue is 255 in both layers and stays exact.
    EXPECT_NEAR(qRed(faint), 155, 2);
    EXPECT_NEAR(qGreen(faint), 155, 2);
    EXPECT_EQ(qBlue(faint), 255);
}

TEST(OwnerDrawItemsTest, ArrowSamplesEndTheirShaftAndPlaceTheirHead)
{
    const FixedMetrics metrics;
    const QRectF rect(0, 0, 100, 20);
    // S = 16, H = 8, Yc = 10, Xt = 100 - 3 - 8 = 89.
    const double s = 16, h = 8, yc = 10, xt = 89;
    struct Case {
        int type;
        double shaftEnd;
        ArrowSampleHead head;
    };
    // Some types share a head and differ only in the shaft. Types 1 and 11 have the same triangle,
    // but the shaft stops at its base at 73 or runs on to the tip at 89; types 3 and 4 do the same
    // with the circle, at its edge at 81 or its centre at 89.
    const Case cases[] = {
        {1, xt - s, ArrowHeadTriangle},
        {2, xt - h, ArrowHeadSquare},
        {3, xt - h, ArrowHeadCircle},
        {4, xt, ArrowHeadCircle},
        {5, xt - h, ArrowHeadFilledSquare},
        {6, xt, ArrowHeadFilledTriangle},
        {7, xt, ArrowHeadFilledCircle},
        {8, xt, ArrowHeadIntegral},
        {9, xt, ArrowHeadOpen},
        {10, xt, ArrowHeadSlash},
        {11, xt, ArrowHeadTriangle},
    };
    // The points are (73, 15.33), (89, 10) and (73, 4.67). Polygons compare point by point, so a
    // layout that lists the same corners in another order fails.
    const QPolygonF triangle({QPointF(xt - s, yc + s / 3), QPointF(xt, yc), QPointF(xt - s, yc - s / 3)});
    // Centred on the tip, not ending at it: the box runs from 81 to 97, which leaves the 3 pixels
    // to the right edge at 100.
    const QRectF centred(xt - h, yc - h, s, s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ArrowItemLayout layout = LayoutArrowTypeItem(metrics, rect, c.type, true);
        EXPECT_EQ(layout.text.toStdString(), QString::asprintf("%d: ", c.type).toStdString());
        // The shaft's coordinates are worth checking only if there is one, so the test ends here
        // without it.
        ASSERT_TRUE(layout.hasShaft);
        // The shaft starts 2 pixels after the number drawn from x + 2.
        EXPECT_DOUBLE_EQ(layout.shaft.x1(), 2 + metrics.TextWidth(layout.text) + 2);
        EXPECT_DOUBLE_EQ(layout.shaft.x2(), c.shaftEnd);
        EXPECT_DOUBLE_EQ(layout.shaft.y1(), yc);
        EXPECT_DOUBLE_EQ(layout.shaft.y2(), yc);
        EXPECT_EQ(layout.head, c.head);
        switch (c.head) {
        case ArrowHeadTriangle:
        case ArrowHeadFilledTriangle:
        case ArrowHeadOpen:
            EXPECT_EQ(layout.polygon, triangle);
            break;
        case ArrowHeadSquare:
        case ArrowHeadCircle:
        case ArrowHeadFilledSquare:
        case ArrowHeadFilledCircle:
            EXPECT_EQ(layout.box, centred);
            break;
        // The integral sign and the slash have shapes of their own, which are checked after the
        // loop.
        default:
            break;
        }
    }
    // The integral sign: two quarter arcs meeting at the tip.
    const ArrowItemLayout integral = LayoutArrowTypeItem(metrics, rect, 8, true);
    // Qt counts angles in degrees counterclockwise from three o'clock. The first arc starts at 180
    // in a box centred on (97, 10), which is the tip (89, 10), and turns clockwise up to (97, 2).
    // The second starts at 0 in a box centred on (81, 10), again the tip, and turns down to (81,
    // 18).
    EXPECT_EQ(integral.arcs[0].box, QRectF(xt, yc - h, s, s));
    EXPECT_DOUBLE_EQ(integral.arcs[0].startAngle, 180);
    EXPECT_DOUBLE_EQ(integral.arcs[0].spanAngle, -90);
    EXPECT_EQ(integral.arcs[1].box, QRectF(xt - s, yc - h, s, s));
    EXPECT_DOUBLE_EQ(integral.arcs[1].startAngle, 0);
    EXPECT_DOUBLE_EQ(integral.arcs[1].spanAngle, -90);
    const ArrowItemLayout slash = LayoutArrowTypeItem(metrics, rect, 10, true);
    // The slash joins (97, 2) and (81, 18), the same end points as the integral sign, with a
    // straight line through the tip.
    EXPECT_EQ(slash.polygon, QPolygonF({QPointF(xt + h, yc - h), QPointF(xt - h, yc + h)}));

    // Without the number the shaft starts at x + 2.
    EXPECT_DOUBLE_EQ(LayoutArrowTypeItem(metrics, rect, 1, false).shaft.x1(), 2);
    EXPECT_TRUE(LayoutArrowTypeItem(metrics, rect, 1, false).text.isEmpty());
    // Type 0 is "なし" alone; above 11 the number alone.
    const ArrowItemLayout none = LayoutArrowTypeItem(metrics, rect, 0, true);
    EXPECT_EQ(none.text, U("なし"));
    EXPECT_FALSE(none.hasShaft);
    EXPECT_EQ(none.head, ArrowHeadNone);
    const ArrowItemLayout unknown = LayoutArrowTypeItem(metrics, rect, 12, true);
    EXPECT_EQ(unknown.text, QStringLiteral("12: "));
    EXPECT_FALSE(unknown.hasShaft);
    EXPECT_EQ(unknown.head, ArrowHeadNone);
}

// The painted rows, against stored pictures in a fixed palette and font.
class OwnerDrawPaintTest : public ::testing::Test {
protected:
    static constexpr const char* kWriteImagesVariable = "KV2_WRITE_OWNERDRAW_IMAGES";

    void SetUp() override
    {
        // Fixed colours keep the pictures independent of the desktop's theme. Roles and groups not
        // set here keep their defaults, so a row painted with another one could differ between
        // machines.
        colors.setColor(QPalette::Active, QPalette::Text, QColor(0, 0, 0));
        colors.setColor(QPalette::Active, QPalette::Base, QColor(255, 255, 255));
        colors.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 84, 227));
        colors.setColor(QPalette::Active, QPalette::HighlightedText, QColor(255, 255, 255));
        colors.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
        colors.setColor(QPalette::Active, QPalette::Button, QColor(236, 233, 216));
        font = QApplication::font();
        // A size in pixels doesn't depend on the screen's resolution, as a size in points would.
        // The family still comes from the application's font.
        font.setPixelSize(12);
        // The flags hold the address of the fixture's palette, and the copies made in the tests
        // point to it too, so it has to live as long as they are used.
        flags.palette = &colors;
    }

    static void ExpectStoredPicture(const QImage& image, const QString& name)
    {
        // Written before the comparison, so a new picture can be made even when none is stored
        // yet. The folder must already exist, because saving doesn't create it. The comparison
        // still follows, so setting the variable doesn't make a test pass.
        if (const char* folder = std::getenv(kWriteImagesVariable))
            image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name + ".png"));
        const QString path = QStringLiteral(KV2_TEST_DATA "/ownerdraw/") + name + ".png";
        // A PNG may load in another pixel format; after the conversion both images have the same
        // one. A missing or unreadable file stays null through the conversion and is caught by the
        // next check.
        const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(stored.isNull()) << path.toStdString();
        // The loop reads both images at the same coordinates, which is valid only for equal sizes.
        ASSERT_EQ(stored.size(), image.size());
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differing += stored.pixel(x, y) != image.pixel(x, y);
        // Up to one pixel in 200 may differ, which leaves room for small differences in drawn
        // text: 132 of the 26400 pixels in the table picture. A pixel counts as differing however
        // small the change of colour is.
        EXPECT_LE(differing, image.width() * image.height() / 200)
            << name.toStdString() << ": " << differing << " pixels differ; set " << kWriteImagesVariable
            << " to write the pictures";
    }

    QPalette colors;
    QFont font;
    OwnerDrawFlags flags;
};

TEST_F(OwnerDrawPaintTest, TableRows)
{
    QImage image(220, 6 * 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    const ColorFeature white = NamedColor(255, 255, 255, "白");
    const ColorFeature red = NamedColor(255, 0, 0, "赤");
    const ColorFeature upper = NamedColor(0, 128, 64, "");
    const LineTypeFeature chain = LineType(7, "一点鎖線");
    const LineWidthFeature quarter(0.25);
    {
        QPainter painter(&image);
        DrawColorItem(painter, &font, QRect(0, 0, 220, 20), 0, &white, flags);
        // Each state is set on a copy, so that it doesn't carry over into the rows painted after
        // it.
        OwnerDrawFlags selected = flags;
        selected.selected = selected.focused = true;
        DrawColorItem(painter, &font, QRect(0, 20, 220, 20), 2, &red, selected);
        OwnerDrawFlags disabled = flags;
        disabled.disabled = true;
        DrawColorItem(painter, &font, QRect(0, 40, 220, 20), 120, &upper, disabled);
        DrawLineTypeItem(painter, &font, QRect(0, 60, 220, 20), 7, &chain, flags);
        DrawLineWidthItem(painter, &font, QRect(0, 80, 220, 20), 3, &quarter, flags);
        OwnerDrawFlags focus = flags;
        focus.focused = focus.drawFocusRect = true;
        // With the number 0x7FFF the width isn't shown, which leaves the focus rectangle as the
        // only thing drawn on the background.
        DrawLineWidthItem(painter, &font, QRect(0, 100, 220, 20), 0x7FFF, &quarter, focus);
    }
    ExpectStoredPicture(image, QStringLiteral("table-rows"));
    // The selected row is filled with the highlight; the disabled swatch is faint.
    EXPECT_EQ(image.pixel(219, 30), colors.color(QPalette::Highlight).rgb());
    EXPECT_EQ(image.pixel(219, 50), colors.color(QPalette::Button).rgb());
}

TEST_F(OwnerDrawPaintTest, ArrowSamples)
{
    QImage image(100, 13 * 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // One row for each type, with both ends included: 0 has only its text and 12 lies just
        // past the last type with a sample.
        for (int type = 0; type <= 12; ++type) {
            OwnerDrawFlags row = flags;
            // Selected without the focus, so the filled triangle is painted on the button face and
            // not on the highlight.
            row.selected = type == 6;
            DrawArrowTypeItem(painter, nullptr, QRect(0, type * 20, 100, 20), type, row);
        }
    }
    ExpectStoredPicture(image, QStringLiteral("arrow-samples"));
    // Type 5 fills its square over the tip; type 2 only outlines it.
    EXPECT_EQ(image.pixel(89, 5 * 20 + 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(89, 2 * 20 + 10), qRgb(255, 255, 255));
    // Type 12 draws no sample.
    EXPECT_EQ(image.pixel(89, 12 * 20 + 10), qRgb(255, 255, 255));
}

} // namespace
