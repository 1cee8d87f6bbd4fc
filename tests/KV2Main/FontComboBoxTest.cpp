/*
 * Tests how a font picker fills, orders, selects and paints its rows, and then how the line cap
 * and line join pickers map numbers to items. The font tests share one combo from the fixture: a
 * test hands Fill a fixed family list, Fill makes it the combo's source, and the filled rows come
 * from that list rather than from the fonts installed. As rows are sorted on filling, tests with
 * several families look rows up by text. Painting is tested in two stages, first the text and
 * fonts that GetRowLook works out, then the pixels that DrawRow leaves in an image.
 */
#include "CFontComboBox.h"
#include "CLineStyleComboBox.h"

#include "Cp932.h"
#include "QtTextMeasurer.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

class FontComboBoxTest : public ::testing::Test {
protected:
    void Fill(std::vector<FontFamilyEntry> families)
    {
        // The lambda keeps its own copy of the list, so the source stays valid after Fill has
        // returned.
        combo.SetFamilySource([families] { return families; });
        // A failed ASSERT leaves only this helper; the calling test goes on with whatever the
        // combo holds.
        ASSERT_EQ(combo.FillFontList(), TRUE);
    }

    CFontComboBox combo;
};

TEST_F(FontComboBoxTest, ListsTheStorableFamiliesInCollationOrder)
{
    const std::vector<FontFamilyEntry> families = {
        {"Monotype Corsiva"},
        {QString::fromUtf8("IPAゴシック")},
        {"DejaVu Sans"},
        {QString::fromUtf8("CRＣ＆Ｇ流麗連綿体")},
        {"arial"},
        {"Arial"},
        {QString::fromUtf8("Noto Sans ✓")}, // no CP932 form
        {"Bitstream Charter"},
    };
    Fill(families);
    // The count covers all eight supplied entries, while five become rows: Monotype Corsiva,
    // CRＣ＆Ｇ流麗連綿体 and the name with ✓ are left out.
    EXPECT_EQ(combo.GetFamilyCount(), 8);
    QStringList expected = {QString::fromUtf8("IPAゴシック"), "DejaVu Sans", "arial", "Arial", "Bitstream Charter"};
    QCollator collator;
    // The order is computed with a default QCollator because it depends on the locale. The sort is
    // stable, so names that compare equal stay in the order of the source; that is why arial
    // stands before Arial in the expected list.
    std::stable_sort(expected.begin(), expected.end(),
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    EXPECT_EQ(Items(combo), expected);
    EXPECT_GE(combo.view()->minimumWidth(), 250);

    // Filling again starts from an empty list.
    Fill({{"Zeta"}, {"Alpha"}});
    EXPECT_EQ(Items(combo), QStringList({"Alpha", "Zeta"}));
}

TEST_F(FontComboBoxTest, SelectsByExactName)
{
    Fill({{"Arial"}, {"DejaVu Sans"}, {"Courier"}});
    CString name;
    // Filling alone selects row 0, with no call to SelectFontName; Arial sorts first of the three.
    EXPECT_EQ(combo.GetSelectedFontName(name), 0);
    EXPECT_EQ(name, CString("Arial"));

    const int dejavu = combo.findText("DejaVu Sans");
    EXPECT_EQ(combo.SelectFontName(CString("DejaVu Sans")), dejavu);
    // Selecting the row that is already current gives its index again, not -1.
    EXPECT_EQ(combo.SelectFontName(CString("DejaVu Sans")), dejavu);
    EXPECT_EQ(combo.GetSelectedFontName(name), dejavu);
    EXPECT_EQ(name, CString("DejaVu Sans"));

    // Letter case counts; a name not listed keeps the selection.
    EXPECT_EQ(combo.SelectFontName(CString("arial")), -1);
    EXPECT_EQ(combo.currentIndex(), dejavu);
    EXPECT_EQ(combo.GetSelectedFontName(name), dejavu);
    EXPECT_EQ(name, CString("DejaVu Sans"));
}

TEST_F(FontComboBoxTest, ANameNotInstalledShowsWithAStarWhileNothingIsSelected)
{
    Fill({{"Arial"}});
    // Filling has selected row 0, so the selection is cleared by hand. With a row selected, an
    // unlisted name would leave that row and its name in place, as SelectsByExactName shows.
    combo.setCurrentIndex(-1);
    const int row = combo.GetRowHeight();
    CString name;
    EXPECT_EQ(combo.GetSelectedFontName(name), -1);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_TRUE(combo.GetRowLook(-1, false, row).text.isEmpty());

    const CString gothic = CStringFromUtf8("ＭＳ ゴシック");
    EXPECT_EQ(combo.SelectFontName(gothic), -1);
    // The index is -1 both with no name at all and with an unlisted one, so only the returned name
    // tells the two apart. It comes back without the star, which belongs to the drawn text.
    EXPECT_EQ(combo.GetSelectedFontName(name), -1);
    EXPECT_EQ(name, gothic);
    const CFontComboBox::RowLook look = combo.GetRowLook(-1, false, row);
    EXPECT_EQ(look.text, QString::fromUtf8("*ＭＳ ゴシック"));
    EXPECT_FALSE(look.mark);
    // The size is rounded, not cut off: a row of 22 pixels gives 17.6 and so a font of 18.
    EXPECT_EQ(look.font.pixelSize(), std::lround(0.8 * row));
    const QString face = QtTextMeasurer::ResolveFamily(gothic);
    // Whether the name resolves to a face depends on the machine's fonts, so the family is
    // compared only when one was found.
    if (!face.isEmpty())
        EXPECT_EQ(look.font.family(), face);
}

TEST_F(FontComboBoxTest, ASymbolFamilyShowsItsNameReadableAndASampleOnlyWhenOpen)
{
    // The flag makes DejaVu Serif a symbol family here, so the test needs no real symbol font.
    Fill({{"DejaVu Sans"}, {"DejaVu Serif", true}});
    const int plain = combo.findText("DejaVu Sans");
    const int symbol = combo.findText("DejaVu Serif");
    const int row = combo.GetRowHeight();

    const CFontComboBox::RowLook own = combo.GetRowLook(plain, true, row);
    EXPECT_EQ(own.font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(own.font.pixelSize(), std::lround(0.8 * row));
    EXPECT_TRUE(own.sample.isEmpty());
    EXPECT_TRUE(own.mark);

    const CFontComboBox::RowLook closed = combo.GetRowLook(symbol, false, row);
    EXPECT_EQ(closed.text, QStringLiteral("DejaVu Serif"));
    // The name is drawn in the combo's own font, since a symbol font would turn its letters into
    // signs.
    EXPECT_EQ(closed.font, combo.font());
    EXPECT_TRUE(closed.sample.isEmpty());
    const CFontComboBox::RowLook open = combo.GetRowLook(symbol, true, row);
    EXPECT_EQ(open.font, combo.font());
    EXPECT_EQ(open.sample, QStringLiteral("AbCdEfGhIj"));
    EXPECT_EQ(open.sampleFont.family(), QStringLiteral("DejaVu Serif"));

    // Drawn, the open row has the sample's ink to the right of the closed row's.
    auto inkRight = [&](bool dropped) {
        QImage image(400, row, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        combo.DrawRow(painter, image.rect(), symbol, false, dropped);
        painter.end();
        // The ground is read from the right edge at mid height because DrawRow may paint its own
        // background over the white. This relies on the row's ink not reaching that pixel. A row
        // without ink gives 0.
        const QRgb ground = image.pixel(image.width() - 1, row / 2);
        int right = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < row; ++y)
                if (image.pixel(x, y) != ground)
                    right = x;
        return right;
    };
    // The margin of 20 pixels asks for a whole sample, not just a glyph edge that moved a little.
    EXPECT_GT(inkRight(true), inkRight(false) + 20);
}

TEST_F(FontComboBoxTest, RowsAreTwiceTheFontHeightAtLeastAScrollBarThumb)
{
    const int thumb = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    // With a thumb of 16 pixels, say, the rows would be 16, 24 and 60 high: the thumb decides for
    // the smallest font and the doubled height for the others.
    for (int pixels : {4, 12, 30}) {
        SCOPED_TRACE(pixels);
        QFont font = combo.font();
        font.setPixelSize(pixels);
        combo.setFont(font);
        // QFontInfo gives the size of the font actually matched, which can differ from the size
        // asked for.
        EXPECT_EQ(combo.GetRowHeight(), std::max(2 * QFontInfo(font).pixelSize(), thumb));
    }
}

TEST(LineStyleComboBoxTest, CapAndJoinItemsAndValues)
{
    CLineCapComboBox caps;
    EXPECT_EQ(Items(caps), QStringList({"フラット", "四角", "丸", "三角"}));
    CLineJoinComboBox joins;
    EXPECT_EQ(Items(joins), QStringList({"マイター結合", "ベベル結合", "ラウンド結合"}));
    // The two addresses have different types, so both are cast to give the list one element type.
    for (const QComboBox* combo : {static_cast<const QComboBox*>(&caps), static_cast<const QComboBox*>(&joins)})
        for (int i = 0; i < combo->count(); ++i) {
            const QPixmap icon = combo->itemIcon(i).pixmap(16, 16);
            EXPECT_FALSE(icon.isNull());
            EXPECT_EQ(icon.size(), QSize(16, 16));
        }
    // Compared as images, because QPixmap has no comparison of its own.
    EXPECT_NE(caps.itemIcon(0).pixmap(16, 16).toImage(), caps.itemIcon(2).pixmap(16, 16).toImage());

    EXPECT_EQ(caps.SetLineCap(2), 2);
    EXPECT_EQ(caps.GetLineCap(), 2);
    // Four items take the numbers 0 to 3, so 4 is the first outside. It clears the selection
    // instead of keeping the 2 chosen before.
    EXPECT_EQ(caps.SetLineCap(4), -1);
    EXPECT_EQ(caps.GetLineCap(), -1);
    // Back to a valid item first, so that the -1 read below comes from the next call and is not
    // left over from the 4.
    EXPECT_EQ(caps.SetLineCap(0), 0);
    EXPECT_EQ(caps.SetLineCap(-1), -1);
    EXPECT_EQ(caps.GetLineCap(), -1);

    EXPECT_EQ(joins.SetLineJoin(1), 1);
    EXPECT_EQ(joins.GetLineJoin(), 1);
    // Three items here, so 3 is already outside.
    EXPECT_EQ(joins.SetLineJoin(3), -1);
    EXPECT_EQ(joins.GetLineJoin(), -1);
}

} // namespace
