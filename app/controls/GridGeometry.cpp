/*
 * Computes grid layout, hit tests and scroll positions from the numbers held in GridGeometry
 * without changing them: the scroll and ensure-visible methods return a new top row or left column
 * for the caller to store. Column positions come from summing widths, row positions from one fixed
 * row height. LastVisibleRow and LastVisibleColumn count a partly shown line, and the scroll-bar
 * pages, scroll targets and in-view checks build on them, so a change there reaches all of these.
 */
#include "GridGeometry.h"

#include <algorithm>
#include <cstdlib>

// Sums the half-open range from first up to, not including, end. Both ends are cut to the existing
// columns, so an empty or outside range gives 0.
int GridGeometry::ColumnsWidth(int first, int end) const
{
    int width = 0;
    for (int column = std::max(first, 0); column < end && column < ColumnCount(); ++column)
        width += columnWidths[static_cast<size_t>(column)];
    return width;
}

int GridGeometry::VisibleRowCount() const
{
    const int height = clientHeight - Y0();
    if (height <= 0 || rowHeight <= 0)
        return 0;
    // Rounds up so that a cut-off row counts: 50 pixels of 20-pixel rows give 69 / 20 = 3.
    return (height + rowHeight - 1) / rowHeight;
}

int GridGeometry::LastVisibleRow() const
{
    if (rowCount <= 0)
        return -1;
    return std::min(rowCount - 1, topRow + VisibleRowCount() - 1);
}

int GridGeometry::LastVisibleColumn() const
{
    int right = X0();
    for (int column = leftColumn; column < ColumnCount(); ++column) {
        right += columnWidths[static_cast<size_t>(column)];
        if (right >= clientWidth)
            return column;
    }
    return ColumnCount() - 1;
}

bool GridGeometry::AllRowsFit() const
{
    return static_cast<long long>(rowCount) * rowHeight <= clientHeight - Y0();
}

QRect GridGeometry::CellRect(int row, int column) const
{
    // The difference of two sums gives columns left of leftColumn a negative offset, which one sum
    // starting at leftColumn could not.
    const int left = X0() + ColumnsWidth(0, column) - ColumnsWidth(0, leftColumn);
    const int top = Y0() + (row - topRow) * rowHeight;
    const int width = column >= 0 && column < ColumnCount() ? columnWidths[static_cast<size_t>(column)] : 0;
    return QRect(left, top, width, rowHeight);
}

QRect GridGeometry::RowRect(int row) const
{
    const int left = X0() - ColumnsWidth(0, leftColumn);
    return QRect(left, Y0() + (row - topRow) * rowHeight, ColumnsWidth(0, ColumnCount()), rowHeight);
}

QRect GridGeometry::ColumnHeaderRect(int column) const
{
    if (!columnHeaderShown)
        return QRect();
    const QRect cell = CellRect(topRow, column);
    return QRect(cell.left(), 0, cell.width(), columnHeaderHeight);
}

QRect GridGeometry::RowHeaderRect(int row) const
{
    if (!rowHeaderShown)
        return QRect();
    return QRect(0, Y0() + (row - topRow) * rowHeight, rowHeaderWidth, rowHeight);
}

int GridGeometry::HitTest(const QPoint& point, int& row, int& column) const
{
    row = -1;
    column = -1;
    const int x = point.x();
    const int y = point.y();
    if (x < 0 || y < 0 || x >= clientWidth || y >= clientHeight)
        return GridHitNothing;
    const bool inRowHeader = rowHeaderShown && x <= rowHeaderWidth;
    const bool inColumnHeader = columnHeaderShown && y <= columnHeaderHeight;
    bool border = false;
    int right = X0();
    for (int c = leftColumn; c < ColumnCount(); ++c) {
        right += columnWidths[static_cast<size_t>(c)];
        // Tested before the column's own span, so pixels just past an edge still take the column
        // on its left: an edge at 100 catches x from 97 to 103.
        if (inColumnHeader && std::abs(right - x) < 4) {
            column = c;
            border = true;
            break;
        }
        if (right >= x) {
            column = c;
            break;
        }
    }
    // In the column header y is above the first row's bottom, so the header codes come back with
    // topRow as the row when a row is visible.
    int bottom = Y0();
    const int lastRow = LastVisibleRow();
    for (int r = topRow; r <= lastRow; ++r) {
        bottom += rowHeight;
        if (bottom >= y) {
            row = r;
            break;
        }
    }
    if (inRowHeader && inColumnHeader)
        return GridHitCorner;
    if (inRowHeader)
        return GridHitRowHeader;
    if (inColumnHeader)
        return border ? GridHitColumnBorder : GridHitColumnHeader;
    return row >= 0 && column >= 0 ? GridHitCell : GridHitNothing;
}

GridScrollInfo GridGeometry::VerticalScroll() const
{
    GridScrollInfo info;
    if (ColumnCount() == 0 || rowCount == 0)
        return info;
    info.update = true;
    if (AllRowsFit())
        return info;
    const int last = LastVisibleRow();
    const int lastBottom = Y0() + (last - topRow + 1) * rowHeight;
    info.maximum = rowCount - 1;
    // The page counts whole rows. With a 20-pixel header, many 20-pixel rows and topRow 0, a
    // height of 110 shows five rows, the fifth ending at 120, so the page is 4; a height of 120
    // gives 5.
    info.page = last - topRow + (lastBottom <= clientHeight ? 1 : 0);
    return info;
}

GridScrollInfo GridGeometry::HorizontalScroll() const
{
    GridScrollInfo info;
    if (ColumnCount() == 0)
        return info;
    info.update = true;
    // A scrolled grid keeps its range even if the columns would fit, so that the bar can still
    // bring it back to column 0.
    if (leftColumn == 0 && X0() + ColumnsWidth(0, ColumnCount()) <= clientWidth)
        return info;
    const int last = LastVisibleColumn();
    const int lastRight = X0() + ColumnsWidth(leftColumn, last + 1);
    info.maximum = ColumnCount() - 1;
    info.page = last - leftColumn + (lastRight <= clientWidth ? 1 : 0);
    return info;
}

int GridGeometry::VerticalScrollTarget(int request, int position) const
{
    // std::clamp needs a lower bound not above the upper one, which rowCount - 1 would break
    // without rows.
    if (rowCount <= 0)
        return topRow;
    int top = topRow;
    switch (request) {
    case GridScrollLineUp:
        top = topRow - 1;
        break;
    case GridScrollLineDown:
        top = topRow + 1;
        break;
    case GridScrollPageUp:
        top = topRow - VisibleRowCount();
        break;
    case GridScrollPageDown:
        top = LastVisibleRow();
        break;
    case GridScrollThumbPosition:
    case GridScrollThumbTrack:
        top = position;
        break;
    case GridScrollTop:
        top = 0;
        break;
    case GridScrollBottom:
        top = rowCount - 1;
        break;
    default:
        break;
    }
    return std::clamp(top, 0, rowCount - 1);
}

int GridGeometry::HorizontalScrollTarget(int request, int position) const
{
    if (ColumnCount() == 0)
        return leftColumn;
    const int last = LastVisibleColumn();
    int left = leftColumn;
    switch (request) {
    case GridScrollLineUp:
        left = leftColumn - 1;
        break;
    case GridScrollLineDown:
        left = leftColumn + 1;
        break;
    case GridScrollPageUp: {
        // The columns to the left of the left column, walked leftwards until they fill the
        // client width.
        left = 0;
        // With no row header, a client of 100, 40-pixel columns and leftColumn 5, the sum reaches
        // 40, 80, then 120 at column 2, which becomes the left column.
        int width = X0();
        for (int column = leftColumn - 1; column >= 0; --column) {
            width += columnWidths[static_cast<size_t>(column)];
            if (width >= clientWidth) {
                left = column;
                break;
            }
        }
        break;
    }
    case GridScrollPageDown:
        left = last;
        break;
    case GridScrollThumbPosition:
    case GridScrollThumbTrack:
        left = position;
        break;
    case GridScrollTop:
        left = 0;
        break;
    case GridScrollBottom:
        left = ColumnCount() - 1;
        break;
    default:
        break;
    }
    // The limit is the last visible column, not the last column of the grid, so one request moves
    // no further than the column now at the right edge.
    return std::clamp(left, 0, std::max(last, 0));
}

int GridGeometry::TopRowToShow(int row) const
{
    if (IsRowInView(row))
        return topRow;
    if (row < topRow)
        return row;
    // IsRowInView also turns down the last visible row, so the bottom edge decides here whether it
    // is cut off. With a 20-pixel header, 20-pixel rows, a height of 110 and topRow 0, row 6 ends
    // at 160, 50 too low, giving 50 / 20 + 1 = 3.
    const int bottom = Y0() + (row - topRow + 1) * rowHeight;
    if (bottom > clientHeight && rowHeight > 0)
        return topRow + (bottom - clientHeight) / rowHeight + 1;
    return topRow;
}

int GridGeometry::LeftColumnToShow(int column) const
{
    if (IsColumnInView(column))
        return leftColumn;
    if (column < leftColumn)
        return column;
    int right = CellRect(topRow, column).left() + ColumnsWidth(column, column + 1);
    if (right <= clientWidth)
        return leftColumn;
    // Scroll off the fewest columns from the left that bring the right edge into the client.
    for (int left = leftColumn; left < column; ++left) {
        // Four 50-pixel columns in a client of 120 without a row header: the right edge of column
        // 3 falls from 200 to 150 to 100, so column 2 becomes the left one.
        right -= columnWidths[static_cast<size_t>(left)];
        if (right <= clientWidth)
            return left + 1;
    }
    return column;
}

int GridGeometry::SortMarkImage(int direction, int emphasis)
{
    if (direction == 0 || (emphasis != 1 && emphasis != 2))
        return -1;
    // Direction 1 gives images 0 and 2, another non-zero direction 1 and 3; emphasis 2 picks the
    // higher of each pair.
    return (direction != 1 ? 1 : 0) + (emphasis == 2 ? 2 : 0);
}

QRect GridGeometry::CaptionRect(int x, int columnWidth, int headerHeight, bool sortMark)
{
    return QRect(x + 3, 1, columnWidth - 5 - (sortMark ? 15 : 0), headerHeight - 2);
}

QRect GridGeometry::ValueBoxRect(const QRect& cell)
{
    return QRect(cell.left() + cell.width() / 2 - 6, cell.top() + cell.height() / 2 - 6, 13, 13);
}

int GridGeometry::AutoScrollStep(int pixelsBelow, int rowsRemaining)
{
    if (pixelsBelow > 60 && rowsRemaining >= 10)
        return 10;
    if (pixelsBelow > 30 && rowsRemaining >= 5)
        return 5;
    return rowsRemaining >= 1 ? 1 : 0;
}

int GridGeometry::DropDownLines(int entries)
{
    if (entries <= 0)
        return 5;
    return std::min(entries, 10);
}

QRect GridGeometry::TooltipRect(const QRect& cellOnScreen, const QSize& measured, const QMargins& frame,
    const QRect& screen)
{
    const QRect text(cellOnScreen.left() + 4, cellOnScreen.top() + (cellOnScreen.height() - measured.height()) / 2 + 2,
        measured.width(), measured.height());
    QRect tip = text.marginsAdded(frame);
    // Computed from the width because QRect::right() is one less than this outer edge.
    const int screenEnd = screen.left() + screen.width();
    if (tip.left() + tip.width() > screenEnd)
        tip.moveLeft(screenEnd - 1 - tip.width());
    return tip;
}
