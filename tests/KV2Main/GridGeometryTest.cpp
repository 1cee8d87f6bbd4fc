// The grid's layout over plain numbers: visible rows and columns, rectangles, hit codes,
// scroll ranges and targets.
#include "GridGeometry.h"

#include <gtest/gtest.h>

namespace {

// A client area 200 by 100 under an 18-pixel header, a 30-pixel row header and two columns of
// 60: column 0 ends at x 90, column 1 at 150; rows end at y 38, 58, 78, ...
GridGeometry Layout(int rows, std::vector<int> widths = {60, 60})
{
    // The scroll position and the header flags keep their defaults; the tests count on row 0,
    // column 0 and both headers shown, and change these fields on the returned copy.
    GridGeometry geometry;
    geometry.clientWidth = 200;
    geometry.clientHeight = 100;
    geometry.rowHeight = 20;
    geometry.columnHeaderHeight = 18;
    geometry.rowHeaderWidth = 30;
    geometry.rowCount = rows;
    geometry.columnWidths = std::move(widths);
    return geometry;
}

TEST(GridGeometryTest, VisibleRowsCountAPartlyShownRow)
{
    GridGeometry geometry = Layout(100);
    EXPECT_EQ(geometry.VisibleRowCount(), 5); // 82 / 20 rounded up
    EXPECT_EQ(geometry.LastVisibleRow(), 4);
    // Five rows from 97 would reach 101, so the result is held at the last index, 99.
    geometry.topRow = 97;
    EXPECT_EQ(geometry.LastVisibleRow(), 99);
    // 98 - 18 leaves 80 pixels, exactly four rows, so no partly shown row is added.
    geometry.clientHeight = 98;
    EXPECT_EQ(geometry.VisibleRowCount(), 4);
    geometry.clientHeight = 18;
    EXPECT_EQ(geometry.VisibleRowCount(), 0);
    // Without the column header its 18 pixels go to the rows, enough for one partly shown row.
    geometry.columnHeaderShown = false;
    EXPECT_EQ(geometry.VisibleRowCount(), 1);
    EXPECT_EQ(Layout(0).LastVisibleRow(), -1);
    // Five rows would fit, but only three exist.
    EXPECT_EQ(Layout(3).LastVisibleRow(), 2);
}

TEST(GridGeometryTest, LastVisibleColumnReachesTheRightEdge)
{
    EXPECT_EQ(Layout(3, {60, 60}).LastVisibleColumn(), 1);         // all fit: the last
    EXPECT_EQ(Layout(3, {60, 60, 60, 60}).LastVisibleColumn(), 2); // 210 reaches 200
    // A column whose end just touches the client's edge is the last visible one: 30 + 85 + 85 =
    // 200, so column 2 is not counted.
    EXPECT_EQ(Layout(3, {85, 85, 60}).LastVisibleColumn(), 1);     // 200 exactly
    EXPECT_EQ(Layout(3, {}).LastVisibleColumn(), -1);
}

// A point and what HitTest reports for it. Headers give 0 for an index they do not have, as the
// corner does for both. A miss inside the client keeps the index that still applies, so (170, 45)
// gives row 1 and column -1; outside the client both are -1.
struct HitCase {
    const char* name;
    QPoint point;
    int code;
    int row;
    int column;
};

TEST(GridGeometryTest, HitCodes)
{
    // Row 1 comes from (45 - 18) / 20. Column 0 ends at 90, and its border takes in 88 and 93 but
    // not 94; at 93 the hit still names column 0, although the point lies over column 1. Borders
    // count only in the column header, so (89, 45) is a plain cell. The lines x 30 and y 18 still
    // belong to the headers.
    const HitCase cases[] = {
        {"corner", {10, 5}, GridHitCorner, 0, 0},
        {"row header", {10, 45}, GridHitRowHeader, 1, 0},
        {"row header's right edge", {30, 45}, GridHitRowHeader, 1, 0},
        {"border, left of the edge", {88, 5}, GridHitColumnBorder, 0, 0},
        {"border, right of the edge", {93, 5}, GridHitColumnBorder, 0, 0},
        {"header, 4 pixels from the edge", {94, 5}, GridHitColumnHeader, 0, 1},
        {"header", {60, 5}, GridHitColumnHeader, 0, 0},
        {"header's bottom line", {60, 18}, GridHitColumnHeader, 0, 0},
        {"cell", {60, 45}, GridHitCell, 1, 0},
        {"cell near a border", {89, 45}, GridHitCell, 1, 0},
        {"below the last row", {60, 90}, GridHitNothing, -1, 0},
        {"right of the last column", {170, 45}, GridHitNothing, 1, -1},
        {"left of the client", {-1, 45}, GridHitNothing, -1, -1},
        {"right of the client", {200, 45}, GridHitNothing, -1, -1},
        {"below the client", {60, 100}, GridHitNothing, -1, -1},
    };
    const GridGeometry geometry = Layout(3);
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects 7, so an index that HitTest left unwritten would show up.
        int row = 7, column = 7;
        EXPECT_EQ(geometry.HitTest(c.point, row, column), c.code);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
    }
}

TEST(GridGeometryTest, HitTestFollowsTheScrollPosition)
{
    GridGeometry geometry = Layout(100, {60, 60, 60, 60});
    // The row under the point is counted from the top row: (45 - 18) / 20 = 1, so 10 + 1 = 11. x
    // 60 falls in the first column shown, which is column 2.
    geometry.topRow = 10;
    geometry.leftColumn = 2;
    int row = -1, column = -1;
    EXPECT_EQ(geometry.HitTest({60, 45}, row, column), GridHitCell);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(column, 2);
    // The columns now start at x 0, so x 10 hits a cell where the row header used to be.
    geometry.rowHeaderShown = false;
    EXPECT_EQ(geometry.HitTest({10, 45}, row, column), GridHitCell);
    EXPECT_EQ(column, 2);
}

TEST(GridGeometryTest, RectanglesOutOfViewToo)
{
    GridGeometry geometry = Layout(100, {60, 70, 80});
    geometry.topRow = 5;
    geometry.leftColumn = 1;
    // Positions are counted from the scrolled corner: column 2 starts after column 1's 70 pixels,
    // and row 3 lies two rows above top row 5, at 18 - 40 = -22.
    EXPECT_EQ(geometry.CellRect(3, 2), QRect(30 + 70, 18 - 40, 80, 20));
    EXPECT_EQ(geometry.CellRect(6, 0), QRect(30 - 60, 38, 60, 20));
    // The row's rectangle starts at column 0 even when that is scrolled off, and spans all the
    // columns: 60 + 70 + 80 = 210.
    EXPECT_EQ(geometry.RowRect(6), QRect(30 - 60, 38, 210, 20));
    EXPECT_EQ(geometry.ColumnHeaderRect(2), QRect(100, 0, 80, 18));
    EXPECT_EQ(geometry.RowHeaderRect(6), QRect(0, 38, 30, 20));
    // A hidden header has a null rectangle and takes no room, so the top left cell moves to the
    // origin.
    geometry.columnHeaderShown = false;
    geometry.rowHeaderShown = false;
    EXPECT_TRUE(geometry.ColumnHeaderRect(2).isNull());
    EXPECT_TRUE(geometry.RowHeaderRect(6).isNull());
    EXPECT_EQ(geometry.CellRect(5, 1), QRect(0, 0, 70, 20));
}

TEST(GridGeometryTest, VerticalRangeAndPage)
{
    GridGeometry fit = Layout(3);
    GridScrollInfo info = fit.VerticalScroll();
    // A grid whose rows all fit still asks for an update, so that a range left from before is
    // cleared.
    EXPECT_TRUE(info.update);
    EXPECT_EQ(info.maximum, 0);
    EXPECT_EQ(info.page, 0);

    GridGeometry cut = Layout(10); // row 4 ends at 118, below the client
    info = cut.VerticalScroll();
    EXPECT_EQ(info.maximum, 9);
    // The page counts the rows shown whole: rows 0 to 3 here, as row 4 is cut off.
    EXPECT_EQ(info.page, 4);
    cut.clientHeight = 98; // rows 0 to 3 end exactly at the bottom
    EXPECT_EQ(cut.VerticalScroll().page, 4);
    // Rows 8 and 9 end at 58, so both are whole and the page is 2.
    cut.topRow = 8; // the last rows end inside the client
    EXPECT_EQ(cut.VerticalScroll().page, 2);

    // Without rows or without columns there is no range to work out, and the bar is to be left as
    // it is.
    EXPECT_FALSE(Layout(0).VerticalScroll().update);
    EXPECT_FALSE(Layout(10, {}).VerticalScroll().update);
}

TEST(GridGeometryTest, HorizontalRangeAndPage)
{
    // Both columns end at 150 and fit in 200, so there is nothing to scroll.
    EXPECT_EQ(Layout(3).HorizontalScroll().maximum, 0);
    GridGeometry wide = Layout(3, {60, 60, 60, 60});
    GridScrollInfo info = wide.HorizontalScroll();
    EXPECT_TRUE(info.update);
    // As with rows, the maximum is the last index, so column 3 can become the left column.
    EXPECT_EQ(info.maximum, 3);
    EXPECT_EQ(info.page, 2); // column 2 is cut off at 210
    wide.leftColumn = 2;     // columns 2 and 3 end at 150
    EXPECT_EQ(wide.HorizontalScroll().page, 2);
    EXPECT_FALSE(Layout(3, {}).HorizontalScroll().update);
}

TEST(GridGeometryTest, VerticalScrollTargets)
{
    GridGeometry geometry = Layout(100);
    geometry.topRow = 10;
    EXPECT_EQ(geometry.VerticalScrollTarget(GridScrollLineUp, 0), 9);
    EXPECT_EQ(geometry.VerticalScrollTarget(GridScrollLineDown, 0), 11);
    // A page up goes back by the visible count, partly shown row included: 10 - 5 = 5.
    EXPECT_EQ(geometry.VerticalScrollTarget(GridScrollPageUp, 0), 5);
    EXPECT_EQ(geometry.VerticalScrollTarget(GridScrollPageDown, 0), 14); // the partly shown row
    EXPECT_EQ(geometry.VerticalScrollTarget(GridScrollThumbTrack, 99), 99);
    // The thumb's position is held to the last row, so 150 becomes 99.
    EXPECT_EQ(geometry.VerticalScrollTarget(GridScrollThumbPosition, 150), 99);
    EXPECT_EQ(geometry.VerticalScrollTarget(GridScrollTop, 0), 0);
    EXPECT_EQ(geometry.VerticalScrollTarget(GridScrollBottom, 0), 99);
    // The end of a scroll gives back the present top row, so nothing moves.
    EXPECT_EQ(geometry.VerticalScrollTarget(GridScrollEnd, 0), 10);
    geometry.topRow = 2;
    // 2 - 5 would be negative, so the target stops at row 0.
    EXPECT_EQ(geometry.VerticalScrollTarget(GridScrollPageUp, 0), 0);
}

TEST(GridGeometryTest, HorizontalScrollTargets)
{
    GridGeometry geometry = Layout(3, {60, 60, 60, 60, 60, 60});
    geometry.leftColumn = 4;
    // Columns 4 and 5 end at 150, short of the edge, so the last column is the last visible one.
    EXPECT_EQ(geometry.LastVisibleColumn(), 5);
    EXPECT_EQ(geometry.HorizontalScrollTarget(GridScrollLineDown, 0), 5);
    EXPECT_EQ(geometry.HorizontalScrollTarget(GridScrollBottom, 0), 5);
    // Page left: 30 + 60 + 60 + 60 reaches 200 at column 1.
    EXPECT_EQ(geometry.HorizontalScrollTarget(GridScrollPageUp, 0), 1);
    geometry.leftColumn = 2;
    // The two columns on the left reach only 30 + 60 + 60 = 150, so the page ends at column 0.
    EXPECT_EQ(geometry.HorizontalScrollTarget(GridScrollPageUp, 0), 0);
    // Columns 2, 3 and 4 end at 90, 150 and 210, so column 4, cut off at the edge, becomes the
    // left one.
    EXPECT_EQ(geometry.HorizontalScrollTarget(GridScrollPageDown, 0), 4);
    // Nothing past the last visible column before the scroll.
    EXPECT_EQ(geometry.HorizontalScrollTarget(GridScrollThumbTrack, 5), 4);
}

TEST(GridGeometryTest, RowsAndCellsToShow)
{
    GridGeometry geometry = Layout(100);
    geometry.topRow = 10;
    // Row 12 ends at 78 and is in full view, so the top row stays.
    EXPECT_EQ(geometry.TopRowToShow(12), 10);
    // A row above the view becomes the top row.
    EXPECT_EQ(geometry.TopRowToShow(3), 3);
    // Row 14 ends at 118: (118 - 100) / 20 + 1 = 1 row down; row 30 ends at 438: 17 rows.
    EXPECT_EQ(geometry.TopRowToShow(14), 11);
    EXPECT_EQ(geometry.TopRowToShow(30), 27);

    GridGeometry wide = Layout(3, {60, 60, 60, 60});
    // Column 3 ends at 270: with column 2 on the left it ends at 150; with column 1 at 210.
    EXPECT_EQ(wide.LeftColumnToShow(3), 2);
    // Column 1 ends at 150 and is already in full view.
    EXPECT_EQ(wide.LeftColumnToShow(1), 0);
    wide.leftColumn = 2;
    // A column to the left of the view becomes the left column.
    EXPECT_EQ(wide.LeftColumnToShow(0), 0);
    GridGeometry huge = Layout(3, {60, 300});
    EXPECT_EQ(huge.LeftColumnToShow(1), 1); // wider than the client: its own column
}

TEST(GridGeometryTest, HeaderSizesAndSortMarks)
{
    EXPECT_EQ(GridGeometry::ColumnHeaderHeightFor(12), 18);
    EXPECT_EQ(GridGeometry::RowHeaderNumber(250), 250);
    // Numbers below 100 are raised to 100, and so is the -1 of a grid without rows; the header
    // keeps one width until a longer number comes into view.
    EXPECT_EQ(GridGeometry::RowHeaderNumber(99), 100);
    EXPECT_EQ(GridGeometry::RowHeaderNumber(-1), 100);

    struct MarkCase {
        int direction;
        int emphasis;
        int image;
    };
    // The image is (emphasis - 1) * 2, plus 1 for direction 2: emphasis 2 with direction 2 gives
    // 3. Direction -1 counts like 2. Direction 0 and emphasis 0 or 3 give -1, no mark.
    const MarkCase marks[] = {
        {1, 1, 0},
        {2, 1, 1},
        {1, 2, 2},
        {2, 2, 3},
        {-1, 1, 1},
        {0, 1, -1},
        {1, 0, -1},
        {1, 3, -1},
    };
    for (const MarkCase& m : marks) {
        SCOPED_TRACE(testing::Message() << m.direction << "," << m.emphasis);
        EXPECT_EQ(GridGeometry::SortMarkImage(m.direction, m.emphasis), m.image);
    }
    // The caption starts 3 pixels into the column and is 5 narrower than it, with a line left free
    // above and below: 60 - 5 = 55 and 18 - 2 = 16.
    EXPECT_EQ(GridGeometry::CaptionRect(30, 60, 18, false), QRect(33, 1, 55, 16));
    // Room for a mark takes 15 more pixels off the right: 55 - 15 = 40.
    EXPECT_EQ(GridGeometry::CaptionRect(30, 60, 18, true), QRect(33, 1, 40, 16));
}

} // namespace
