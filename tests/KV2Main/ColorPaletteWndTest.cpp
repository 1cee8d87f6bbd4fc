/*
 * Shows a palette of colour cells in a small host window, drives it with simulated keys, clicks
 * and mouse moves, and checks what it selects, signals and draws. The fixture gives the focus to a
 * line edit first, so the palette starts without it. A test then calls Initialize, directly or
 * through a helper, to lay out the cells for a range of colour numbers. Signal spies are created
 * after the preparing calls, so that their counts cover just the input under test.
 */
#include "CColorPaletteWnd.h"

#include "ColorFeatureTable.h"
#include "Cp932.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The dialog round the palettes: counts the keys that reach it.
class PaletteHost : public QWidget {
public:
    // Grows over the whole test, so a check compares it with a value taken before the key.
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->accept();
    }
};

QRgb Rgb(COLORREF colour)
{
    // The channels are repacked because the two formats order them differently: pure red is
    // 0x0000FF as a COLORREF but 0xFFFF0000 as a QRgb.
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

class ColorPaletteWndTest : public ::testing::Test {
protected:
    // The window must be active before the focus is set, because Qt delivers focus events just to
    // the active window. A failed wait ends the test before its body runs.
    void SetUp() override
    {
        table.InitializeColors();
        // The host owns both child widgets through Qt's parent link, so the fixture keeps plain
        // pointers and deletes nothing.
        palette = new CColorPaletteWnd(&host);
        other = new QLineEdit(&host);
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(palette);
        layout->addWidget(other);
        host.resize(500, 260);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        other->setFocus();
    }
    // Numbers 17 to 256 make 240 cells. With FALSE the lines of 10 run downwards as columns.
    void InitializeUpper() { ASSERT_EQ(palette->Initialize(&table, 17, 256, 10, FALSE), 1); }
    // With TRUE the line of 16 runs across, which puts colours 1 to 16 in a single row.
    void InitializeStandard() { ASSERT_EQ(palette->Initialize(&table, 1, 16, 16, TRUE), 1); }
    // Finds the cell by its colour number, not its index. A missing number fails the test but
    // still returns the point (0, 0), so the caller carries on.
    QPoint CellCentre(int colorNo) const
    {
        for (const CColorPaletteCell& cell : palette->GetCells())
            if (cell.GetColorNo() == colorNo)
                return cell.GetRect().center();
        ADD_FAILURE() << "no cell " << colorNo;
        return QPoint();
    }
    // Format_RGB32 makes each pixel opaque, so that it compares equal to a qRgb value.
    QImage Picture() const { return palette->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Declared before the host so that it is destroyed after it: the palette is handed this
    // table's address.
    ColorFeatureTable table;
    PaletteHost host;
    CColorPaletteWnd* palette = nullptr;
    QLineEdit* other = nullptr;
};

// A cell's index is its number minus 17; index / 10 gives the column and index % 10 the row, at 18
// pixels a cell. Index 9 is thus at (0, 162) and index 10 at (18, 0).
TEST_F(ColorPaletteWndTest, ColumnsOfTenFollowTheNumbers)
{
    InitializeUpper();
    ASSERT_EQ(palette->GetCells().size(), 240u);
    EXPECT_EQ(palette->GetCells()[9].GetRect(), QRect(0, 9 * 18, 18, 18));
    EXPECT_EQ(palette->GetCells()[10].GetRect(), QRect(18, 0, 18, 18));
    EXPECT_EQ(palette->GetSelectedIndex(), 17);

    struct Move {
        int from;
        Qt::Key key;
        int to;
        bool consumed;
    };
    // Up and Down step by 1, Left and Right by a column of 10. Down from 26, the foot of the first
    // column, therefore reaches 27, the head of the second. Right from 250 would give 260, beyond
    // 256, so the selection stays and the key is not consumed.
    const Move moves[] = {
        {26, Qt::Key_Down, 27, true},
        {27, Qt::Key_Up, 26, true},
        {17, Qt::Key_Right, 27, true},
        {27, Qt::Key_Left, 17, true},
        {250, Qt::Key_Right, 250, false},
        {17, Qt::Key_Up, 17, false},
        {17, Qt::Key_Left, 17, false},
        {256, Qt::Key_Down, 256, false},
    };
    palette->setFocus();
    for (const Move& move : moves) {
        SCOPED_TRACE(move.from);
        // Set before the spy exists, so that a notice from this call could not be counted as one
        // from the key.
        palette->SetSelectedIndex(move.from);
        QSignalSpy notices(palette, &CColorPaletteWnd::PaletteNotify);
        const int keys = host.keys;
        QTest::keyClick(palette, move.key);
        EXPECT_EQ(palette->GetSelectedIndex(), move.to);
        EXPECT_EQ(notices.count(), move.consumed ? 1 : 0);
        EXPECT_EQ(host.keys - keys, move.consumed ? 0 : 1) << "an unused key goes on to the dialog";
    }
}

TEST_F(ColorPaletteWndTest, OneRowOfSixteenIgnoresUpAndDown)
{
    InitializeStandard();
    ASSERT_EQ(palette->GetCells().size(), 16u);
    EXPECT_EQ(palette->GetCells()[15].GetRect(), QRect(15 * 18, 0, 18, 18));
    palette->setFocus();
    palette->SetSelectedIndex(5);
    QSignalSpy notices(palette, &CColorPaletteWnd::PaletteNotify);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(palette, key);
        EXPECT_EQ(palette->GetSelectedIndex(), 5);
    }
    QTest::keyClick(palette, Qt::Key_Right);
    EXPECT_EQ(palette->GetSelectedIndex(), 6);
    // The total covers all three keys: Up and Down added nothing, Right added one.
    EXPECT_EQ(notices.count(), 1);
}

TEST_F(ColorPaletteWndTest, ClicksAndFocusNotify)
{
    InitializeStandard();
    // The 16 cells take 288 by 18 pixels, so this size leaves free ground for the click at (350,
    // 30).
    palette->setFixedSize(400, 40);
    // One spy serves the whole test, so the expected counts below are running totals.
    QSignalSpy notices(palette, &CColorPaletteWnd::PaletteNotify);

    // A click on a cell selects it and takes the focus: two notices.
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, CellCentre(7));
    EXPECT_EQ(palette->GetSelectedIndex(), 7);
    EXPECT_TRUE(palette->hasFocus());
    EXPECT_EQ(notices.count(), 2);

    // With the focus already there, a click of another button on a cell is one notice.
    QTest::mouseClick(palette, Qt::RightButton, Qt::NoModifier, CellCentre(3));
    EXPECT_EQ(palette->GetSelectedIndex(), 3);
    EXPECT_EQ(notices.count(), 3);

    // Losing the focus notifies.
    other->setFocus();
    EXPECT_EQ(notices.count(), 4);

    // A click beside the cells changes nothing but takes the focus.
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, QPoint(350, 30));
    EXPECT_EQ(palette->GetSelectedIndex(), 3);
    EXPECT_TRUE(palette->hasFocus());
    EXPECT_EQ(notices.count(), 5);
}

TEST_F(ColorPaletteWndTest, TheSelectionShowsOnlyWhenActive)
{
    InitializeStandard();
    palette->SetSelectedIndex(5);
    // Colour 5 is at index 4, as the range starts at 1.
    const QRect cell = palette->GetCells()[4].GetRect();
    const QRgb light = palette->palette().color(QPalette::Midlight).rgb();

    QImage inactive = Picture();
    EXPECT_EQ(inactive.pixel(cell.topLeft() + QPoint(1, 1)), light);
    EXPECT_EQ(inactive.pixel(cell.topLeft()), light);

    palette->SetActive(TRUE);
    const QImage active = Picture();
    // From the edge inwards an active selected cell has one highlight pixel and two white ones;
    // the swatch starts at the fourth.
    EXPECT_EQ(active.pixel(cell.topLeft()), palette->palette().color(QPalette::Highlight).rgb());
    EXPECT_EQ(active.pixel(cell.topLeft() + QPoint(1, 1)), qRgb(255, 255, 255));
    EXPECT_EQ(active.pixel(cell.topLeft() + QPoint(2, 2)), qRgb(255, 255, 255));
    // Other cells keep the plain ground.
    EXPECT_EQ(active.pixel(palette->GetCells()[3].GetRect().topLeft()), light);

    // Every swatch: a frame on the cell shrunk by 3, the table colour inside it.
    const QRgb shadow = palette->palette().color(QPalette::Dark).rgb();
    // In an 18 pixel cell the swatch frame runs from 3 to 14 and the colour fills 4 to 13, so the
    // two opposite corners checked here pin down its extent.
    for (const CColorPaletteCell& each : palette->GetCells()) {
        SCOPED_TRACE(each.GetColorNo());
        const QRect swatch = each.GetRect().adjusted(3, 3, -3, -3);
        EXPECT_EQ(active.pixel(swatch.topLeft()), shadow);
        EXPECT_EQ(active.pixel(swatch.bottomRight()), shadow);
        const QRgb colour = Rgb(table.GetColorRef(static_cast<short>(each.GetColorNo())));
        EXPECT_EQ(active.pixel(swatch.topLeft() + QPoint(1, 1)), colour);
        EXPECT_EQ(active.pixel(swatch.bottomRight() - QPoint(1, 1)), colour);
    }

    // The palette stays active, so the move must both clear the old cell and mark the new one.
    palette->SetSelectedIndex(6);
    const QImage moved = Picture();
    EXPECT_EQ(moved.pixel(cell.topLeft() + QPoint(1, 1)), light);
    EXPECT_EQ(moved.pixel(palette->GetCells()[5].GetRect().topLeft() + QPoint(1, 1)), qRgb(255, 255, 255));
}

TEST_F(ColorPaletteWndTest, TipsNameTheColourOverTheSwatch)
{
    InitializeUpper();
    BYTE r = 0, g = 0, b = 0;
    CString name;
    table.GetColor(200, r, g, b, name);
    QString text;
    QRect rect;
    const CColorPaletteCell& cell200 = palette->GetCells()[200 - 17];
    ASSERT_EQ(palette->GetTipAt(cell200.GetRect().center(), text, rect), TRUE);
    EXPECT_EQ(text, QStringLiteral("200: (R: %1, G: %2, B: %3)").arg(r).arg(g).arg(b));
    EXPECT_EQ(rect, cell200.GetRect().adjusted(3, 3, -3, -3));
    // The rim of the cell has no tip.
    EXPECT_EQ(palette->GetTipAt(cell200.GetRect().topLeft() + QPoint(1, 1), text, rect), FALSE);

    InitializeStandard();
    table.GetColor(5, r, g, b, name);
    // Without a name the tip would not show its first line, and the check below would prove
    // nothing about it.
    ASSERT_FALSE(name.IsEmpty());
    ASSERT_EQ(palette->GetTipAt(palette->GetCells()[4].GetRect().center(), text, rect), TRUE);
    EXPECT_EQ(text, QStringLiteral("5: %1\n(R: %2, G: %3, B: %4)").arg(ToQString(name)).arg(r).arg(g).arg(b));
}

TEST_F(ColorPaletteWndTest, ATipComesUpOverASwatch)
{
    InitializeStandard();
    palette->setFixedSize(palette->sizeHint());
    const QPoint centre = palette->GetCells()[4].GetRect().center();
    // Moved as the window system moves it, so that the palette sees the mouse come in.
    QTest::mouseMove(host.windowHandle(), palette->mapTo(&host, centre));
    // Tips appear and vanish with a delay, so the state is polled for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), palette->GetTipText(5));
    // A click puts it away.
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(ColorPaletteWndTest, OnlyTheRangeGetsCells)
{
    // A range that leaves its last line short, and one that ends at the table's last colour.
    EXPECT_EQ(palette->Initialize(&table, 250, 256, 10, FALSE), 1);
    ASSERT_EQ(palette->GetCells().size(), 7u);
    EXPECT_EQ(palette->GetCells().back().GetColorNo(), 256);
    EXPECT_EQ(palette->Initialize(&table, 1, 20, 16, TRUE), 1);
    ASSERT_EQ(palette->GetCells().size(), 20u);
    // Index 19 in rows of 16 is row 1, column 3, hence (54, 18).
    EXPECT_EQ(palette->GetCells().back().GetRect(), QRect(3 * 18, 18, 18, 18));
    palette->SetActive(TRUE);
    EXPECT_FALSE(Picture().isNull());
    // Numbers past the table draw as empty cells, without a tip.
    EXPECT_EQ(palette->Initialize(&table, 250, 260, 10, FALSE), 1);
    EXPECT_FALSE(Picture().isNull());
    QString text;
    QRect rect;
    EXPECT_EQ(palette->GetTipAt(palette->GetCells().back().GetRect().center(), text, rect), FALSE);

    EXPECT_EQ(palette->Initialize(&table, 1, 16, 0, TRUE), 0);
    EXPECT_EQ(palette->Initialize(&table, 1, 16, -3, TRUE), 0);
    // The 11 cells are those of 250 to 260: a refused line length of zero or less leaves the
    // former layout in place.
    EXPECT_EQ(palette->GetCells().size(), 11u);
}

} // namespace
