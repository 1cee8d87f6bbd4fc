// The grid's current cell and the mouse: clicks on cells and in the row header, drags with
// their autoscroll ticks, column resizing and fitting, header clicks and the cursors.
#include "Cursor.h"
#include "GridTestUtil.h"
#include "ProgramCursors.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Fixture that drives the grid with separate press, move and release events, so a test can stop in
// the middle of a drag and check the mode, timer interval, selection or column width. A test calls
// ShowRows first, because the point helpers work from the geometry of the shown grid. Results are
// read back from the grid itself or from the notices that the window has collected.
class GridMouseTest : public GridTest {
protected:
    /// Two edit columns of 60 and `rows` text rows, the grid 200 by 150 with the focus.
    void ShowRows(int rows)
    {
        grid->InsertColumn(0, MakeGridColumn(GridKindEdit, 60, "名前"));
        grid->InsertColumn(1, MakeGridColumn(GridKindEdit, 60, "値"));
        AddTextRows(rows);
        ShowFocused(200, 150);
        // Drops whatever the setup reported, so a test's notice counts start from zero.
        window->notices.clear();
    }
    /// Presses the left button at the point and leaves it held.
    void Press(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, modifiers, at);
    }
    /// Moves the held pointer; the point may lie outside the viewport.
    void DragTo(const QPoint& at)
    {
        // A move has no button of its own, so the button is NoButton while the held buttons say
        // Left. Sending it straight to the viewport delivers a point outside it too, and the grid
        // has handled it by the time sendEvent returns.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    }
    void Release(const QPoint& at) { QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at); }
    std::vector<int> SelectedRows() const
    {
        // Copied into a vector of int so that a test can compare the whole selection, order
        // included, in one EXPECT_EQ.
        CDWordArray rows;
        grid->GetSelectedRows(rows);
        std::vector<int> selected;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i)
            selected.push_back(static_cast<int>(rows[i]));
        return selected;
    }
    /// The right edge of a column's header, where its border is.
    QPoint BorderPoint(int column) const
    {
        // Measured on row 0, so the grid needs at least one row. Left plus width is one pixel past
        // QRect::right(), and the height is the middle of the column header.
        const QRect cell = CellRect(0, column);
        return QPoint(cell.left() + cell.width(), grid->GetColumnHeaderHeight() / 2);
    }
};

TEST_F(GridMouseTest, SetCurrentCellNotifiesOnlyChanges)
{
    ShowRows(3);
    // Of the four calls only the first and the last send a notice. Repeating the same cell still
    // returns 1 but is silent, and row -1 with a column other than -1 is refused with 0. The pair
    // -1, -1 is valid and means no current cell.
    EXPECT_EQ(grid->SetCurrentCell(1, 1), 1);
    EXPECT_EQ(grid->SetCurrentCell(1, 1), 1);
    EXPECT_EQ(grid->SetCurrentCell(-1, 2), 0);
    EXPECT_EQ(grid->SetCurrentCell(-1, -1), 1);
    EXPECT_EQ(grid->GetCurrentRow(), -1);
    const std::vector<HeardGridNotice> heard = window->Heard(GRIDN_CURRENTCHANGED);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].row, 1);
    EXPECT_EQ(heard[0].column, 1);
    EXPECT_EQ(heard[0].controlId, 1004);
    EXPECT_EQ(heard[1].row, -1);
    EXPECT_EQ(heard[1].column, -1);
}

TEST_F(GridMouseTest, RowSelectionRequestsNotifyWithTheCurrentCell)
{
    ShowRows(3);
    grid->SetCurrentCell(2, 1);
    // Row 1 in mode 0 refuses selection and returns 0. Row 2 in mode 2 accepts the request and
    // sends the notice, but its own selected flag stays off.
    grid->GetRow(1)->SetSelectionMode(0);
    grid->GetRow(2)->SetSelectionMode(2);
    window->notices.clear();
    EXPECT_EQ(grid->SetRowSelected(0, TRUE), 1);
    EXPECT_EQ(grid->SetRowSelected(0, TRUE), 1); // already so: no notice
    EXPECT_EQ(grid->SetRowSelected(1, TRUE), 0);
    EXPECT_EQ(grid->SetRowSelected(2, TRUE), 1); // reported, flag kept
    EXPECT_FALSE(grid->IsRowSelected(2));
    const std::vector<HeardGridNotice> heard = window->Heard(GRIDN_SELECTIONCHANGED);
    ASSERT_EQ(heard.size(), 2u);
    // The first notice was caused by selecting row 0, yet it carries row 2 and column 1, which is
    // the current cell and not the row that changed.
    EXPECT_EQ(heard[0].row, 2);
    EXPECT_EQ(heard[0].column, 1);
    // The total over all notice kinds is also two, so selecting rows sent nothing else.
    EXPECT_EQ(window->notices.size(), 2u);
}

TEST_F(GridMouseTest, DeletingTheCurrentRowMovesTheCurrentCell)
{
    ShowRows(3);
    grid->SetCurrentCell(2, 1);
    window->notices.clear();
    // Row 2 is both current and last, so the current cell has to move up to row 1.
    grid->DeleteRow(2);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    ASSERT_EQ(window->Heard(GRIDN_CURRENTCHANGED).size(), 1u);
    EXPECT_EQ(window->Heard(GRIDN_CURRENTCHANGED)[0].row, 1);
    // Two rows are left, and deleting row 0 twice empties the grid. The current cell then becomes
    // -1, -1, and the last notice says so.
    grid->DeleteRow(0);
    grid->DeleteRow(0);
    EXPECT_EQ(grid->GetCurrentRow(), -1);
    EXPECT_EQ(grid->GetCurrentColumn(), -1);
    EXPECT_EQ(window->Heard(GRIDN_CURRENTCHANGED).back().row, -1);
}

TEST_F(GridMouseTest, FirstClickMakesCurrentSecondOpensTheEditor)
{
    ShowRows(3);
    Click(CellCentre(1, 0));
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    EXPECT_EQ(grid->GetEditorKind(), 0);
    EXPECT_EQ(grid->GetMode(), GridModeIdle); // the release ended the cell drag
    Click(CellCentre(1, 0));
    ASSERT_EQ(grid->GetEditorKind(), GridKindEdit);
    auto* edit = qobject_cast<QLineEdit*>(grid->GetEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("1,0"));
    EXPECT_EQ(grid->GetMode(), GridModeEditing);

    // A double click on another cell commits the open editor and opens that cell's at once.
    DoubleClick(CellCentre(2, 1));
    EXPECT_EQ(grid->GetCurrentRow(), 2);
    EXPECT_EQ(grid->GetEditRow(), 2);
    EXPECT_EQ(grid->GetEditColumn(), 1);
    // The text in the editor was never altered, yet closing it by the double click is expected to
    // report one value change.
    EXPECT_EQ(window->Heard(GRIDN_VALUECHANGED).size(), 1u);
}

TEST_F(GridMouseTest, PlainClicksReplaceTheRowSelection)
{
    ShowRows(5);
    // Two separate rows are selected first, to show that a plain click drops both and leaves only
    // the clicked one.
    grid->SetRowSelected(0, TRUE);
    grid->SetRowSelected(3, TRUE);
    Click(RowHeaderPoint(2));
    EXPECT_EQ(SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(grid->GetCurrentRow(), 2);
    EXPECT_EQ(grid->GetCurrentColumn(), 0); // no current cell before: the left column
    // Below the last row: nothing is selected any more.
    Click(QPoint(CellCentre(0, 0).x(), grid->viewport()->height() - 2));
    EXPECT_TRUE(SelectedRows().empty());
    // Clicking the empty area clears the selection but leaves the current row where it was.
    EXPECT_EQ(grid->GetCurrentRow(), 2);
}

TEST_F(GridMouseTest, ShiftSelectsFromTheCurrentRowEitherWay)
{
    struct Case {
        int current;
        int clicked;
        std::vector<int> selected;
    };
    // From 1 to 4 the range is 1 to 4, and with row 0 kept that gives 0 to 4. From 4 to 2 the
    // range runs upwards as 2 to 4, so row 1 stays out and the result is 0, 2, 3, 4.
    for (const Case& c : {Case{1, 4, {0, 1, 2, 3, 4}}, Case{4, 2, {0, 2, 3, 4}}}) {
        // Each case starts from a new window and grid, so no selection or current cell carries
        // over from the case before.
        window.reset();
        SetUp();
        ShowRows(6);
        grid->SetRowSelected(0, TRUE); // kept: Shift clears nothing
        grid->SetCurrentCell(c.current, 1);
        Click(RowHeaderPoint(c.clicked), Qt::ShiftModifier);
        EXPECT_EQ(SelectedRows(), c.selected) << c.current << " to " << c.clicked;
        EXPECT_EQ(grid->GetCurrentRow(), c.clicked);
        // A click in the row header keeps the current column when there is one.
        EXPECT_EQ(grid->GetCurrentColumn(), 1);
    }
}

TEST_F(GridMouseTest, CtrlTogglesOneRowAndTheCornerTogglesAll)
{
    ShowRows(4);
    // Row 3 is the one that can't be selected in the checks below.
    grid->GetRow(3)->SetSelectionMode(0);
    grid->SetRowSelected(0, TRUE);
    Click(RowHeaderPoint(2), Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
    Click(RowHeaderPoint(2), Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});

    // Rows of selection mode 0 never become selected: by a click, a Shift range or the corner.
    Click(RowHeaderPoint(3));
    EXPECT_TRUE(SelectedRows().empty());
    // Puts the start of the Shift range at row 0, so the range covers rows 0 to 3 and has to skip
    // row 3.
    grid->SetCurrentCell(0, 0);
    Click(RowHeaderPoint(3), Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    const QPoint corner(2, 2);
    Click(corner);
    EXPECT_TRUE(SelectedRows().empty()); // all selectable rows were selected: the corner clears
    Click(corner);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    // True although row 3 is not selected: rows that can't be selected don't count.
    EXPECT_TRUE(grid->AreAllRowsSelected());
}

TEST_F(GridMouseTest, RowDragTicksScrollByTheDistanceBelow)
{
    struct Case {
        int below;
        int step;
    };
    // The farther the pointer is below the viewport, the more rows a tick scrolls: 10 rows at 70
    // pixels, 5 at 40 and 1 at 10. With 100 rows, two ticks of 10 stay well clear of the end.
    for (const Case& c : {Case{70, 10}, Case{40, 5}, Case{10, 1}}) {
        window.reset();
        SetUp();
        ShowRows(100);
        Press(RowHeaderPoint(1));
        ASSERT_EQ(grid->GetMode(), GridModeRowDrag);
        EXPECT_EQ(grid->GetTimerInterval(), 100);
        const QPoint outside(RowHeaderPoint(1).x(), grid->viewport()->height() + c.below);
        DragTo(outside);
        for (int tick = 1; tick <= 2; ++tick) {
            // Read before the tick, because the tick moves the last visible row down by the step.
            const int last = grid->GetLastVisibleRow();
            // The tick is called directly, so the test doesn't have to wait for the 100 ms timer.
            grid->OnTimer(kGridSelectionTimer);
            EXPECT_EQ(grid->GetTopRow(), tick * c.step) << c.below;
            // The end row follows the scrolled rows: it is the last visible row again.
            EXPECT_EQ(grid->GetCurrentRow(), last + c.step);
            std::vector<int> expected;
            // The selection still begins at the pressed row 1, even after that row has scrolled
            // out of view. With a step of 10 the top row is 10 after the first tick and 20 after
            // the second.
            for (int row = 1; row <= last + c.step; ++row)
                expected.push_back(row);
            EXPECT_EQ(SelectedRows(), expected);
        }
        Release(outside);
        EXPECT_EQ(grid->GetMode(), GridModeIdle);
        // An interval of 0 means the release stopped the timer.
        EXPECT_EQ(grid->GetTimerInterval(), 0);
    }
}

TEST_F(GridMouseTest, RowDragShrinksAndCrossesTheAnchor)
{
    ShowRows(6);
    auto rowPoint = [&](int row) { return RowHeaderPoint(row); };
    // Row 2 is the anchor for the whole drag. The selection is worked out again from it at each
    // move: back from 5 to 3 drops rows 4 and 5, and going on to row 0 turns the range round to 0
    // to 2.
    Press(rowPoint(2));
    DragTo(rowPoint(5));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3, 4, 5}));
    DragTo(rowPoint(3));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3}));
    DragTo(rowPoint(0));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    Release(rowPoint(0));
    // A press on a cell drags the current cell: 200 ms ticks.
    Press(CellCentre(1, 0));
    EXPECT_EQ(grid->GetMode(), GridModeCellDrag);
    EXPECT_EQ(grid->GetTimerInterval(), 200);
    DragTo(CellCentre(3, 1));
    EXPECT_EQ(grid->GetCurrentRow(), 3);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    Release(CellCentre(3, 1));
}

TEST_F(GridMouseTest, CellDragTicksFollowThePointerOutside)
{
    ShowRows(40);
    Press(CellCentre(2, 0));
    // Five pixels below the viewport scrolls one row per tick: the top row goes from 0 to 1 and
    // the current row from 2 to 3.
    DragTo(QPoint(CellCentre(2, 0).x(), grid->viewport()->height() + 5));
    grid->OnTimer(kGridSelectionTimer);
    EXPECT_EQ(grid->GetTopRow(), 1);
    EXPECT_EQ(grid->GetCurrentRow(), 3);
    // The column header lies inside the viewport but above the rows, so a pointer there scrolls
    // back up.
    DragTo(QPoint(CellCentre(2, 0).x(), grid->GetColumnHeaderHeight() / 2));
    grid->OnTimer(kGridSelectionTimer);
    EXPECT_EQ(grid->GetTopRow(), 0);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    Release(CellCentre(0, 0));
}

TEST_F(GridMouseTest, DoubleClickOnABorderFitsTheColumn)
{
    grid->InsertColumn(0, MakeGridColumn(GridKindEdit, 40, "見出し"));
    grid->InsertColumn(1, MakeGridColumn(GridKindEdit, 40, "見出し"));
    CGridColumn marked = MakeGridColumn(GridKindEdit, 40, "見出し");
    // The sort mark needs room in the header: this column is expected to fit at the caption plus
    // 21, where a column without a mark takes the caption plus 6.
    marked.SetSortMarkDirection(1);
    marked.SetSortMarkEmphasis(1);
    grid->InsertColumn(2, marked);
    for (const char* text : {"短", "ずっと長いセルの文字列"}) {
        CGridRow row;
        // Only column 1 gets text, so columns 0 and 2 are fitted to their captions alone.
        row.SetValue(1, QString::fromUtf8(text));
        grid->InsertRow(grid->GetRowCount(), row, TRUE);
    }
    ShowFocused(400, 150);
    const QFontMetricsF metrics(GridTestFont(), grid->viewport());
    const int caption = static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("見出し"))));
    const int cell = static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("ずっと長いセルの文字列")))) + 4;
    // The long cell text must be wider than any caption with its mark, otherwise the check on
    // column 1 couldn't tell which of the two set the width.
    ASSERT_GT(cell, caption + 21);

    // The columns are fitted from right to left, so widening column 1 doesn't first push the
    // border of column 2 to the right.
    DoubleClick(BorderPoint(2));
    EXPECT_EQ(grid->GetColumn(2)->GetWidth(), caption + 21);
    DoubleClick(BorderPoint(1));
    EXPECT_EQ(grid->GetColumn(1)->GetWidth(), cell);
    DoubleClick(BorderPoint(0));
    EXPECT_EQ(grid->GetColumn(0)->GetWidth(), caption + 6);
}

TEST_F(GridMouseTest, EscDuringAResizeRestoresTheWidth)
{
    ShowRows(3);
    const QPoint border = BorderPoint(0);
    Press(border);
    ASSERT_EQ(grid->GetMode(), GridModeColumnResize);
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::SplitHCursor);
    DragTo(border + QPoint(30, 0));
    EXPECT_EQ(grid->GetColumn(0)->GetWidth(), 90);
    // The width follows the distance from the press point and not from the last move: 60 + 10
    // gives 70, not 90 + 10.
    DragTo(border + QPoint(10, 0));
    EXPECT_EQ(grid->GetColumn(0)->GetWidth(), 70);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->GetColumn(0)->GetWidth(), 60);
    EXPECT_EQ(grid->GetMode(), GridModeIdle);
    // The button is still held after Esc, but the resize is over, so further moves must not change
    // the width.
    DragTo(border + QPoint(30, 0));
    EXPECT_EQ(grid->GetColumn(0)->GetWidth(), 60);
    Release(border);

    // A drag that ends with the release keeps its width.
    const QPoint next = BorderPoint(1);
    Press(next);
    DragTo(next + QPoint(-20, 0));
    Release(next + QPoint(-20, 0));
    EXPECT_EQ(grid->GetColumn(1)->GetWidth(), 40);
}

TEST_F(GridMouseTest, AHeaderClickNeedsPressAndReleaseOnOneHeader)
{
    ShowRows(3);
    // The middle of the column keeps the press away from the borders, where it would start a
    // resize.
    const QPoint first(CellCentre(0, 0).x(), 5);
    const QPoint second(CellCentre(0, 1).x(), 5);
    Click(first);
    // Pressed on the second header and released on the first, this sends no click for either, so
    // the only notice is the one from the plain click before.
    Press(second);
    EXPECT_EQ(grid->GetMode(), GridModeHeaderPress);
    DragTo(first);
    Release(first);
    const std::vector<HeardGridNotice> heard = window->Heard(GRIDN_HEADERCLICK);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].row, -1);
    EXPECT_EQ(heard[0].column, 0);

    // With header clicks off, the press doesn't even enter the header press mode, and the count of
    // notices stays at one.
    grid->EnableHeaderClick(FALSE);
    Press(first);
    EXPECT_EQ(grid->GetMode(), GridModeIdle);
    Release(first);
    EXPECT_EQ(window->Heard(GRIDN_HEADERCLICK).size(), 1u);
}

TEST_F(GridMouseTest, RightClicksKeepASelectionTheyLandIn)
{
    ShowRows(5);
    grid->SetRowSelected(1, TRUE);
    grid->SetRowSelected(2, TRUE);
    // Row 2 is part of the selection, so the right click moves the current cell there and leaves
    // both rows selected.
    Click(CellCentre(2, 1), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(grid->GetCurrentRow(), 2);
    Click(RowHeaderPoint(1), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
    // Outside the selection the two areas differ: a right click on a cell clears it, while one in
    // the row header selects the clicked row alone.
    Click(CellCentre(4, 0), Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(SelectedRows().empty());
    Click(RowHeaderPoint(3), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(SelectedRows(), std::vector<int>{3});
    EXPECT_EQ(grid->GetCurrentRow(), 3);
}

TEST_F(GridMouseTest, AModalWindowEndsADragAndUndoesAResize)
{
    ShowRows(40);
    Press(BorderPoint(0));
    DragTo(BorderPoint(0) + QPoint(25, 0));
    ASSERT_EQ(grid->GetColumn(0)->GetWidth(), 85);
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    // The events that come with showing the dialog have to be processed before the grid can react
    // to it.
    ProcessEvents();
    EXPECT_EQ(grid->GetColumn(0)->GetWidth(), 60);
    EXPECT_EQ(grid->GetMode(), GridModeIdle);
    modal.hide();
    ProcessEvents();
    // Ends the held button, so that the row drag below begins with a fresh press.
    Release(BorderPoint(0));

    // A row drag has no width to restore, so here it is the mode and the timer that must return to
    // idle.
    Press(RowHeaderPoint(2));
    ASSERT_EQ(grid->GetTimerInterval(), 100);
    modal.show();
    ProcessEvents();
    EXPECT_EQ(grid->GetMode(), GridModeIdle);
    EXPECT_EQ(grid->GetTimerInterval(), 0);
}

TEST_F(GridMouseTest, RowHeaderAndBordersShowTheirCursors)
{
    ShowRows(3);
    Hover(CellCentre(0, 0));
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
    Hover(RowHeaderPoint(1));
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::BitmapCursor);
    Hover(BorderPoint(1));
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::SplitHCursor);

    // Cursor 434 is the arrow mirrored: its hot spot is the tip at the upper right.
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<uint8_t> andPlane, xorPlane;
    ASSERT_TRUE(GetCursorImage(LoadProgramCursor(IDC_PROGRAM_GRIDROW), width, height, hotX, hotY, andPlane, xorPlane));
    EXPECT_EQ(hotX, 15);
    EXPECT_EQ(hotY, 0);
    // The bytes per row come from the plane's size, so any padding at the end of a row is
    // included.
    const int rowBytes = static_cast<int>(andPlane.size()) / height;
    // A zero bit in the AND plane marks a pixel the cursor covers, and the highest bit of a byte
    // is its leftmost pixel. For x = 12 that is the second byte of the row with mask 0x80 >> 4 =
    // 0x08.
    auto opaque = [&](int x, int y) { return (andPlane[static_cast<size_t>(y * rowBytes + x / 8)] & (0x80 >> (x % 8))) == 0; };
    EXPECT_TRUE(opaque(15, 0));
    EXPECT_TRUE(opaque(12, 10)); // the body spreads down and to the left of the tip
    // Pixels to the left of the tip on its own row, and to the right of the tip further down, must
    // be clear. An arrow that wasn't mirrored would fail here.
    EXPECT_FALSE(opaque(2, 0));
    EXPECT_FALSE(opaque(20, 10));
}

} // namespace
