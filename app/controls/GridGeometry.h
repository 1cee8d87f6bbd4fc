// The layout of the grid control over plain numbers.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

/// Scroll requests, in the order of the platform's scroll-bar codes. For the horizontal bar
/// "up" is left and "down" is right.
enum GridScrollRequest : int {
    GridScrollLineUp = 0,
    GridScrollLineDown = 1,
    GridScrollPageUp = 2,
    GridScrollPageDown = 3,
    GridScrollThumbPosition = 4,
    GridScrollThumbTrack = 5,
    GridScrollTop = 6,
    GridScrollBottom = 7,
    GridScrollEnd = 8,
};

/// Hit-test codes of the grid.
enum GridHitCode : int {
    GridHitCell = 0,
    GridHitColumnHeader = 1,
    GridHitColumnBorder = 2, // a column header within 4 pixels of the column's right edge
    GridHitRowHeader = 3,
    GridHitCorner = 4,
    GridHitNothing = 5,
};

/// A scroll bar's range maximum (the range starts at 0) and page; `update` is false when the
/// bar is to be left as it is.
struct GridScrollInfo {
    bool update = false;
    int maximum = 0;
    int page = 0;
};

/// Where the grid's rows, columns and headers lie for a client area, a scroll position and the
/// column widths. CGridCtrl fills one from its state; every rectangle is in client pixels and
/// every row and column index is assumed to be inside the grid.
struct GridGeometry {
    int clientWidth = 0;
    int clientHeight = 0;
    int rowHeight = 20;
    int columnHeaderHeight = 0;
    int rowHeaderWidth = 0;
    bool columnHeaderShown = true;
    bool rowHeaderShown = true;
    int topRow = 0;
    int leftColumn = 0;
    int rowCount = 0;
    std::vector<int> columnWidths;

    int ColumnCount() const { return static_cast<int>(columnWidths.size()); }
    /// The left of the cells: the row header's width when it is shown, else 0.
    int X0() const { return rowHeaderShown ? rowHeaderWidth : 0; }
    /// The top of the cells: the column header's height when it is shown, else 0.
    int Y0() const { return columnHeaderShown ? columnHeaderHeight : 0; }

    /// Rows shown below the header, a partly shown row included.
    int VisibleRowCount() const;
    /// -1 without rows.
    int LastVisibleRow() const;
    /// The first column from the left column whose right edge reaches the client's right edge;
    /// else the last column.
    int LastVisibleColumn() const;
    /// True when every row fits below the column header.
    bool AllRowsFit() const;

    /// Defined for cells out of view too (negative or beyond the client area).
    QRect CellRect(int row, int column) const;
    /// All columns of the row.
    QRect RowRect(int row) const;
    /// Empty when the column header is hidden.
    QRect ColumnHeaderRect(int column) const;
    /// Empty when the row header is hidden.
    QRect RowHeaderRect(int row) const;
    /// A GridHitCode; row and column are filled as found (-1 when not), for the header codes too.
    int HitTest(const QPoint& point, int& row, int& column) const;

    GridScrollInfo VerticalScroll() const;
    GridScrollInfo HorizontalScroll() const;
    /// The top row after a vertical scroll request; `position` is the thumb's.
    int VerticalScrollTarget(int request, int position) const;
    /// The left column after a horizontal scroll request.
    int HorizontalScrollTarget(int request, int position) const;
    /// The top row that shows the row whole with the least scrolling.
    int TopRowToShow(int row) const;
    /// The left column that shows the column whole with the least scrolling.
    int LeftColumnToShow(int column) const;
    /// True when the cell is shown whole (as the ensure-visible operations decide).
    bool IsRowInView(int row) const { return row >= topRow && row <= LastVisibleRow() - 1; }
    bool IsColumnInView(int column) const { return column >= leftColumn && column <= LastVisibleColumn() - 1; }

    /// The column header's height for a font's text height.
    static int ColumnHeaderHeightFor(int textHeight) { return textHeight + 6; }
    /// The number whose text sets the row header's width: the last visible row index, at least
    /// 100 (also without rows).
    static int RowHeaderNumber(int lastVisibleRow) { return lastVisibleRow < 100 ? 100 : lastVisibleRow; }
    /// The row header's width for the width of RowHeaderNumber's text.
    static int RowHeaderWidthFor(int numberTextWidth, int averageCharWidth) { return numberTextWidth + 2 * averageCharWidth; }
    /// The sort mark's image index, -1 for no mark.
    static int SortMarkImage(int direction, int emphasis);
    /// Where a header's caption goes for a header cell starting at x; 15 pixels narrower with
    /// a sort mark.
    static QRect CaptionRect(int x, int columnWidth, int headerHeight, bool sortMark);
    /// The 13 by 13 box of a check box or radio cell, in the middle of the cell.
    static QRect ValueBoxRect(const QRect& cell);
    /// The rows a row drag scrolls down per tick with the pointer that many pixels below the
    /// client area: 1, 5 beyond 30 pixels, 10 beyond 60, each only when that many rows remain
    /// below the last visible row; 0 when none remain.
    static int AutoScrollStep(int pixelsBelow, int rowsRemaining);
    /// The lines a drop-down editor's list shows: one per entry, 5 without entries, at most 10.
    static int DropDownLines(int entries);
    /// Where a cut-off cell's tooltip window goes, in screen pixels: the measured text at the
    /// cell's left, centred in its height, moved 4 right and 2 down, grown by the tip's frame;
    /// moved left to end one pixel before the screen's right edge when it would pass it.
    static QRect TooltipRect(const QRect& cellOnScreen, const QSize& measured, const QMargins& frame,
        const QRect& screen);

private:
    int ColumnsWidth(int first, int end) const;
};
