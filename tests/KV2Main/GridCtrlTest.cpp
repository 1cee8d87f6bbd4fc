// The grid window: header sizes, scrolling by its bars, the wheel and the ensure-visible
// operations, rows deleted under the current cell, and the row selection.
#include "GridTestUtil.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Drives a live grid widget through its calls, scroll bars and synthetic wheel events, then reads
// back the top row, left column, bar state, current cell and selection. The grid and its window
// come from the base fixture, and the helpers and tests share them. Most tests start with
// ShowTwoColumns, which adds the columns, then the rows, and shows the window last, so positions
// are measured against a known viewport. Expected values are worked out from the test font and the
// 20-pixel rows instead of being fixed, except where only indexes matter.
class GridCtrlTest : public GridTest {
protected:
    /// Two text columns of 60, the grid 200 by 150.
    void ShowTwoColumns(int rows)
    {
        grid->InsertColumn(0, MakeGridColumn(GridKindEdit, 60, "名前"));
        grid->InsertColumn(1, MakeGridColumn(GridKindEdit, 60, "値"));
        AddTextRows(rows);
        Show(200, 150);
    }
    QScrollBar* VBar() const { return grid->verticalScrollBar(); }
    QScrollBar* HBar() const { return grid->horizontalScrollBar(); }
    /// The row header width for the number's text in the test font.
    int RowHeaderWidthFor(const QString& number) const
    {
        // The margin is two average characters wide, so the expected width scales with the font
        // the test runs with.
        const QFontMetrics metrics(GridTestFont());
        return metrics.horizontalAdvance(number) + 2 * metrics.averageCharWidth();
    }
};

TEST_F(GridCtrlTest, HeaderSizesFollowTheFont)
{
    ShowTwoColumns(0);
    EXPECT_EQ(grid->GetColumnHeaderHeight(), QFontMetrics(GridTestFont()).height() + 6);
    // Without rows the header is still sized for "100", the smallest number it makes room for.
    EXPECT_EQ(grid->GetRowHeaderWidth(), RowHeaderWidthFor("100"));
    QFont larger = GridTestFont();
    larger.setPixelSize(20);
    // Setting the font alone must bring the new height; no other grid call comes between this and
    // the check.
    grid->setFont(larger);
    EXPECT_EQ(grid->GetColumnHeaderHeight(), QFontMetrics(larger).height() + 6);
}

TEST_F(GridCtrlTest, RowHeaderIsAsWideAsTheLastVisibleRowNumber)
{
    ShowTwoColumns(50);
    EXPECT_EQ(grid->GetRowHeaderWidth(), RowHeaderWidthFor("100"));
    AddTextRows(250);
    // The last visible row is the top row plus the visible count minus 1, so this top row puts
    // index 250 at the bottom edge however many rows fit.
    ASSERT_EQ(grid->SetTopLeft(250 - grid->GetVisibleRowCount() + 1, 0), 1);
    ASSERT_EQ(grid->GetLastVisibleRow(), 250);
    EXPECT_EQ(grid->GetRowHeaderWidth(), RowHeaderWidthFor("250"));
    // The widths of three and four digits must differ, or the check above could not tell 250 from
    // a longer number.
    ASSERT_NE(RowHeaderWidthFor("250"), RowHeaderWidthFor("1000"));
    grid->DeleteAllRows(TRUE);
    EXPECT_EQ(grid->GetRowHeaderWidth(), RowHeaderWidthFor("100"));
}

TEST_F(GridCtrlTest, WithoutRowsTheVerticalBarAndScrollingAreLeftAlone)
{
    ShowTwoColumns(0);
    EXPECT_EQ(grid->GetLastVisibleRow(), -1);
    // Even row 0 is refused here, since an empty grid has no such row.
    EXPECT_EQ(grid->SetTopLeft(0, 0), 0);
    // The range 0 to 7 is a marker: had the update written to the bar, the maximum would no longer
    // be 7.
    VBar()->setRange(0, 7);
    grid->UpdateScrollBars();
    EXPECT_EQ(VBar()->maximum(), 7);
    grid->VScroll(GridScrollPageDown);
    EXPECT_EQ(grid->GetTopRow(), 0);
}

TEST_F(GridCtrlTest, RowsThatFitGiveAnEmptyDisabledBar)
{
    ShowTwoColumns(3);
    EXPECT_EQ(VBar()->maximum(), 0);
    EXPECT_EQ(VBar()->pageStep(), 0);
    EXPECT_FALSE(VBar()->isEnabled());
    // Any top row of a grid whose rows all fit is row 0.
    EXPECT_EQ(grid->SetTopLeft(2, 0), 1);
    // The 1 returned above says that row 2 and column 0 exist, not that the grid moved there.
    EXPECT_EQ(grid->GetTopRow(), 0);
}

TEST_F(GridCtrlTest, BarPositionsAreRowIndexes)
{
    ShowTwoColumns(40);
    ASSERT_TRUE(VBar()->isEnabled());
    // The maximum is the last row's index, 40 - 1, so the last row can be scrolled up to the top.
    EXPECT_EQ(VBar()->maximum(), 39);
    // The last visible row is cut off and does not count, so the page is the difference without
    // adding 1.
    EXPECT_EQ(VBar()->pageStep(), grid->GetLastVisibleRow() - grid->GetTopRow());
    // Pressing, moving and releasing the slider imitates a drag of the thumb; Qt reports the move
    // as a drag only while the slider is down.
    VBar()->setSliderDown(true);
    VBar()->setSliderPosition(VBar()->maximum());
    VBar()->setSliderDown(false);
    EXPECT_EQ(grid->GetTopRow(), 39);
    EXPECT_EQ(grid->GetLastVisibleRow(), 39);
    EXPECT_EQ(VBar()->value(), 39);
}

TEST_F(GridCtrlTest, PageDownMakesTheLastPartlyVisibleRowTheTopRow)
{
    ShowTwoColumns(40);
    // Read before scrolling, because the last visible row changes with the top row.
    const int last = grid->GetLastVisibleRow();
    QRect rect;
    grid->GetRowRect(last, rect);
    // QRect::bottom() is top + height - 1, so 1 is added to get the edge just past the row.
    ASSERT_GT(rect.bottom() + 1, grid->viewport()->height()); // partly shown
    VBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid->GetTopRow(), last);
    EXPECT_EQ(VBar()->value(), last);
    VBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(grid->GetTopRow(), last - 1);
    VBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid->GetTopRow(), 39);
}

TEST_F(GridCtrlTest, OneWheelNotchScrollsTheWheelLines)
{
    QApplication::setWheelScrollLines(3);
    // The fixture has already built a grid by now, so it is dropped and SetUp builds another with
    // the wheel setting in place.
    window.reset();
    SetUp();
    ASSERT_EQ(grid->GetWheelLines(), 3);
    ShowTwoColumns(40);
    auto wheel = [&](int delta) {
        const QPointF at(50, 50);
        // The pixel delta is left empty and the turn is given as an angle, where 120 units are one
        // notch and negative values scroll down.
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    };
    wheel(-120);
    EXPECT_EQ(grid->GetTopRow(), 3);
    wheel(120);
    EXPECT_EQ(grid->GetTopRow(), 0);
    // A fine wheel's small turns add up to a row.
    wheel(-20);
    // At 3 rows for 120 units a row takes 40: the first 20 moves nothing but is remembered, and
    // the second completes the row.
    EXPECT_EQ(grid->GetTopRow(), 0);
    wheel(-20);
    EXPECT_EQ(grid->GetTopRow(), 1);
}

TEST_F(GridCtrlTest, EnsureRowVisibleScrollsTheLeastNeeded)
{
    ShowTwoColumns(40);
    const int height = grid->viewport()->height();
    QRect rect;
    grid->GetRowRect(20, rect);
    const int bottom = rect.top() + rect.height();
    grid->EnsureRowVisible(20);
    // The top row was 0, so the new one equals the rows scrolled: the overhang below the viewport
    // in whole 20-pixel rows, plus one. An overhang of 18 gives 0 + 1 = 1.
    EXPECT_EQ(grid->GetTopRow(), (bottom - height) / 20 + 1);
    // Rectangles depend on the scroll position, so the row's is fetched again.
    grid->GetRowRect(20, rect);
    EXPECT_LE(rect.top() + rect.height(), height);
    const int top = grid->GetTopRow();
    // This row is already in full view, so nothing may move.
    grid->EnsureRowVisible(top + 1);
    EXPECT_EQ(grid->GetTopRow(), top);
    // A row above the view becomes the top row itself.
    grid->EnsureRowVisible(2);
    EXPECT_EQ(grid->GetTopRow(), 2);
}

TEST_F(GridCtrlTest, EnsureCellVisibleScrollsTheFewestColumns)
{
    for (int column = 0; column < 5; ++column)
        grid->InsertColumn(column, MakeGridColumn(GridKindEdit, 70));
    AddTextRows(3);
    Show(200, 150);
    const int width = grid->viewport()->width();
    QRect cell;
    grid->GetCellRect(0, 3, cell);
    // Column 3 has to start out cut off, or the call below would have nothing to do.
    ASSERT_GT(cell.left() + cell.width(), width);
    grid->EnsureCellVisible(0, 3);
    grid->GetCellRect(0, 3, cell);
    EXPECT_LE(cell.left() + cell.width(), width);
    const int left = grid->GetLeftColumn();
    ASSERT_GT(left, 0);
    // One column fewer scrolled off would cut it off again.
    GridGeometry geometry = grid->Geometry();
    // Only the local copy of the layout is changed; the grid stays where it is.
    geometry.leftColumn = left - 1;
    const QRect before = geometry.CellRect(0, 3);
    EXPECT_GT(before.left() + before.width(), width);
    // The horizontal bar counts columns, not pixels.
    EXPECT_EQ(HBar()->value(), left);
    grid->EnsureCellVisible(0, 0);
    EXPECT_EQ(grid->GetLeftColumn(), 0);
}

TEST_F(GridCtrlTest, SetTopLeftChecksItsArguments)
{
    ShowTwoColumns(40);
    EXPECT_EQ(grid->SetTopLeft(-1, 0), 0);
    EXPECT_EQ(grid->SetTopLeft(40, 0), 0);
    // Row 5 is valid here and only the column is wrong; the top row checked below must stay 0, so
    // nothing is applied before both arguments pass.
    EXPECT_EQ(grid->SetTopLeft(5, 2), 0);
    EXPECT_EQ(grid->SetTopLeft(5, -1), 0);
    EXPECT_EQ(grid->GetTopRow(), 0);
    EXPECT_EQ(grid->SetTopLeft(5, 1), 1);
    EXPECT_EQ(grid->GetTopRow(), 5);
    EXPECT_EQ(grid->GetLeftColumn(), 1);
    EXPECT_EQ(VBar()->value(), 5);
}

TEST_F(GridCtrlTest, ColumnWidths)
{
    ShowTwoColumns(3);
    EXPECT_EQ(grid->SetColumnWidth(0, -1), 0);
    EXPECT_EQ(grid->GetColumn(0)->GetWidth(), 60);
    // Setting the width a column already has still counts as success.
    EXPECT_EQ(grid->SetColumnWidth(0, 60), 1);
    EXPECT_EQ(HBar()->maximum(), 0);
    EXPECT_EQ(grid->SetColumnWidth(0, 300), 1);
    EXPECT_EQ(grid->GetColumn(0)->GetWidth(), 300);
    // The columns now take 360 pixels and no longer fit in 200, so the maximum becomes the last
    // column's index.
    EXPECT_EQ(HBar()->maximum(), 1);
    EXPECT_TRUE(HBar()->isEnabled());
}

TEST_F(GridCtrlTest, DeletingRowsMovesTheCurrentCell)
{
    ShowTwoColumns(40);
    ASSERT_EQ(grid->SetCurrentCell(39, 1), 1);
    grid->DeleteRow(39);
    EXPECT_EQ(grid->GetCurrentRow(), 38);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    grid->SetCurrentCell(10, 0);
    // Index 10 still exists after this and now names the former row 11, so the current row keeps
    // its number.
    grid->DeleteRow(10);
    EXPECT_EQ(grid->GetCurrentRow(), 10);
    grid->DeleteRow(0);
    EXPECT_EQ(grid->GetCurrentRow(), 10); // not adjusted otherwise

    grid->SetTopLeft(30, 0);
    // Once row 30 is gone the top row follows the last index down, ending at 24 with 25 rows left.
    while (grid->GetRowCount() > 25)
        grid->DeleteRow(grid->GetRowCount() - 1);
    EXPECT_EQ(grid->GetTopRow(), 24); // the top row stays a row of the grid
    EXPECT_EQ(grid->GetLastVisibleRow(), 24);
    while (grid->GetRowCount() > 3)
        grid->DeleteRow(grid->GetRowCount() - 1);
    EXPECT_EQ(grid->GetTopRow(), 0); // all rows fit again
    // The current row stayed 10 until that row was itself the last one deleted, then followed the
    // last index down to 2.
    EXPECT_EQ(grid->GetCurrentRow(), 2);
    while (grid->GetRowCount() > 0)
        grid->DeleteRow(0);
    // With the last row gone there is no current cell, which is row and column -1 together.
    EXPECT_EQ(grid->GetCurrentRow(), -1);
    EXPECT_EQ(grid->GetCurrentColumn(), -1);
}

TEST_F(GridCtrlTest, AnEmptiedGridHasNothingToScroll)
{
    ShowTwoColumns(40);
    grid->SetTopLeft(20, 0);
    grid->DeleteAllRows(TRUE);
    EXPECT_EQ(grid->GetTopRow(), 0);
    // UpdateScrollBars leaves the vertical bar alone when there are no rows, so emptying the grid
    // has to clear the range of the 40 rows in some other way.
    EXPECT_EQ(VBar()->maximum(), 0);
    EXPECT_FALSE(VBar()->isEnabled());
}

TEST_F(GridCtrlTest, CurrentCellNeedsACellOrNone)
{
    ShowTwoColumns(3);
    EXPECT_EQ(grid->SetCurrentCell(-1, 2), 0);
    EXPECT_EQ(grid->SetCurrentCell(3, 0), 0);
    EXPECT_EQ(grid->SetCurrentCell(0, 2), 0);
    EXPECT_EQ(grid->SetCurrentCell(2, 1), 1);
    EXPECT_EQ(grid->GetCurrentRow(), 2);
    // Both indexes at -1 mean no current cell, which is a valid request and returns 1.
    EXPECT_EQ(grid->SetCurrentCell(-1, -1), 1);
    EXPECT_EQ(grid->GetCurrentRow(), -1);
    EXPECT_EQ(grid->GetCurrentColumn(), -1);
}

TEST_F(GridCtrlTest, RowSelectionFollowsTheSelectionModes)
{
    ShowTwoColumns(4);
    grid->GetRow(1)->SetSelectionMode(0);
    grid->GetRow(2)->SetSelectionMode(2);
    // Mode 0 refuses the request with 0. Mode 2 accepts it with 1 yet leaves the flag alone, so
    // the return value does not tell whether the row is selected.
    EXPECT_EQ(grid->SetRowSelected(1, TRUE), 0);
    EXPECT_EQ(grid->SetRowSelected(2, TRUE), 1);
    EXPECT_FALSE(grid->IsRowSelected(2));
    EXPECT_EQ(grid->SetRowSelected(3, TRUE), 1);
    EXPECT_TRUE(grid->IsRowSelected(3));

    // The current cell is set so that the notice checked below has a known row and column to
    // carry.
    grid->SetCurrentCell(3, 1);
    window->notices.clear(); // the requests above notified too
    EXPECT_EQ(grid->SelectAllRows(TRUE), 1);
    CDWordArray rows;
    // Rows 0 and 3 take the selection; row 1 refuses and row 2 keeps its cleared flag.
    EXPECT_EQ(grid->GetSelectedRows(rows), 2);
    ASSERT_EQ(rows.GetSize(), 2);
    EXPECT_EQ(rows[0], 0u);
    EXPECT_EQ(rows[1], 3u);
    EXPECT_EQ(grid->GetSelectedRowCount(), 2);
    // Row 2 accepts requests but keeps its flag: not all selectable rows are selected.
    EXPECT_FALSE(grid->AreAllRowsSelected());
    // Setting the flag on the row itself goes past the mode. Row 1, with mode 0, does not count as
    // selectable, so all are now selected.
    grid->GetRow(2)->SetSelected(TRUE);
    EXPECT_TRUE(grid->AreAllRowsSelected());
    // One notice covers the whole of SelectAllRows, not one for each row, and the direct
    // SetSelected adds none.
    ASSERT_EQ(window->Codes(), std::vector<UINT>{GRIDN_SELECTIONCHANGED});
    EXPECT_EQ(window->notices[0].row, 3);
    EXPECT_EQ(window->notices[0].column, 1);

    grid->SelectAllRows(FALSE);
    EXPECT_EQ(grid->GetSelectedRowCount(), 1); // row 2 keeps its flag
    grid->DeleteAllRows(TRUE);
    // An empty grid does not count as fully selected.
    EXPECT_FALSE(grid->AreAllRowsSelected());
}

TEST_F(GridCtrlTest, IndexesOutsideTheGridRaise)
{
    ShowTwoColumns(3);
    QRect rect;
    // These calls raise on a bad index, unlike SetTopLeft and SetCurrentCell, which return 0.
    // SetColumnWidth does both: a bad column raises, a negative width returns 0.
    for (auto call : std::vector<std::function<void()>>{
             [&] { grid->GetRow(3); },
             [&] { grid->GetColumn(-1); },
             [&] { grid->GetCellRect(0, 2, rect); },
             [&] { grid->DeleteRow(5); },
             [&] { grid->SetColumnWidth(2, 10); },
         }) {
        try {
            call();
            // Reached only when the call returned normally; the failure is not fatal, so the
            // remaining calls are still tried.
            ADD_FAILURE() << "no exception";
        } catch (CInvalidArgException* e) {
            // The exception is thrown as a pointer, so the handler that ends it has to release it.
            e->Delete();
        }
    }
}

} // namespace
