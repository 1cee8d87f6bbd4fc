// The selection, drop marker and edge scrolling helpers the layer and drawing lists share.
#include "PaneListSupport.h"

#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <set>

namespace {

// The helpers work on a plain selection model and item model, so most tests need no widget: they
// change the selection or focus and read it back as row numbers. Rows are passed with a count or
// with -1 for no row, and the tests pin down what happens at those limits. The drop marker is
// checked through its size and the opacity of single pixels. Edge scrolling alone needs a shown
// tree view, because it acts on the ranges of real scroll bars.
TEST(PaneListSupportTest, SelectRowsWhereSelectsEachRunAsWholeRowsAndDropsTheRest)
{
    QStandardItemModel model(6, 3);
    QItemSelectionModel selection(&model);
    // Row 5 is not among the picked rows, so it shows whether the old selection is dropped.
    selection.select(model.index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    const std::set<int> picked = {0, 1, 3};
    pane::SelectRowsWhere(selection, model, 6, [&](int row) { return picked.count(row) != 0; });

    EXPECT_EQ(pane::SelectedRows(selection, 6), (std::vector<int>{0, 1, 3}));
    const QItemSelection ranges = selection.selection();
    // Rows 0 and 1 join into one range and row 3 stands alone, so three picked rows give two
    // ranges. The ASSERT also guards the indexing below.
    ASSERT_EQ(ranges.size(), 2);
    for (const QItemSelectionRange& range : ranges) {
        // Columns 0 to 2 are all the model has, so a range covers its whole rows.
        EXPECT_EQ(range.left(), 0);
        EXPECT_EQ(range.right(), 2);
    }
    EXPECT_EQ(ranges[0].top(), 0);
    EXPECT_EQ(ranges[0].bottom(), 1);
    EXPECT_EQ(ranges[1].top(), 3);
    EXPECT_EQ(ranges[1].bottom(), 3);

    // Nothing picked clears the selection; a run reaching the last row is closed too.
    pane::SelectRowsWhere(selection, model, 6, [](int) { return false; });
    EXPECT_TRUE(pane::SelectedRows(selection, 6).empty());
    pane::SelectRowsWhere(selection, model, 6, [](int row) { return row >= 4; });
    EXPECT_EQ(pane::SelectedRows(selection, 6), (std::vector<int>{4, 5}));
}

TEST(PaneListSupportTest, SelectedRowsCountsOnlyTheListsRows)
{
    QStandardItemModel model(6, 2);
    QItemSelectionModel selection(&model);
    // Rows 1 to 4 are selected, but a list of three rows has only 0 to 2, so 1 and 2 are left. A
    // count of zero or less gives no rows.
    selection.select(QItemSelection(model.index(1, 0), model.index(4, 1)), QItemSelectionModel::Select);
    EXPECT_EQ(pane::SelectedRows(selection, 3), (std::vector<int>{1, 2}));
    EXPECT_TRUE(pane::SelectedRows(selection, 0).empty());
    EXPECT_TRUE(pane::SelectedRows(selection, -1).empty());
}

TEST(PaneListSupportTest, SelectOnlyAndFocusLeaveEverythingAloneForNoRow)
{
    QStandardItemModel model(4, 2);
    QItemSelectionModel selection(&model);
    EXPECT_EQ(pane::FocusedRow(selection), -1);
    EXPECT_EQ(pane::SelectOnlyRow(selection, model, 1), 1);
    // Selecting row 2 drops row 1 and moves the focus along with it.
    EXPECT_EQ(pane::SelectOnlyRow(selection, model, 2), 1);
    EXPECT_EQ(pane::SelectedRows(selection, 4), std::vector<int>{2});
    EXPECT_EQ(pane::FocusedRow(selection), 2);

    // Focus moves alone: row 0 gets it while row 2 stays selected.
    pane::FocusRow(selection, model, 0);
    EXPECT_EQ(pane::FocusedRow(selection), 0);
    EXPECT_EQ(pane::SelectedRows(selection, 4), std::vector<int>{2});

    // Row -1 answers 0 where a real row answers 1, and neither focus nor selection moves.
    EXPECT_EQ(pane::SelectOnlyRow(selection, model, -1), 0);
    pane::FocusRow(selection, model, -1);
    EXPECT_EQ(pane::FocusedRow(selection), 0);
    EXPECT_EQ(pane::SelectedRows(selection, 4), std::vector<int>{2});
}

TEST(PaneListSupportTest, DropMarkerIsAVerticalBarBetweenIconsAndAHorizontalOneBetweenRows)
{
    // Between icons the bar's width is fixed at 15 and only the height is taken from the call. It
    // is opaque in the middle column and clear at the side.
    const QImage icons = pane::MakeDropMarker(true, 0, 40).toImage();
    EXPECT_EQ(icons.size(), QSize(15, 40));
    EXPECT_EQ(qAlpha(icons.pixel(7, 20)), 255);
    EXPECT_EQ(qAlpha(icons.pixel(0, 20)), 0);
    // A height of 3 is raised to the least length, 8.
    EXPECT_EQ(pane::MakeDropMarker(true, 0, 3).size(), QSize(15, 8));

    const QImage rows = pane::MakeDropMarker(false, 100, 0).toImage();
    // Between rows the roles swap: the height is fixed at 6 and the width follows the call, again
    // with 8 as the least.
    EXPECT_EQ(rows.size(), QSize(100, 6));
    EXPECT_EQ(qAlpha(rows.pixel(50, 2)), 255);
    EXPECT_EQ(qAlpha(rows.pixel(50, 0)), 0);
    EXPECT_EQ(pane::MakeDropMarker(false, 2, 0).size(), QSize(8, 6));
}

TEST(PaneListSupportTest, ScrollTowardsEdgeMovesOnlyNearAnEdgeAndWithinTheBars)
{
    QStandardItemModel model(100, 8);
    QTreeView view;
    view.setModel(&model);
    // Per-pixel scrolling makes the bar values pixels, so a step of 10 reads back as 10; per item
    // they would count rows.
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(200, 150);
    view.show();
    // The scroll bar ranges are set during layout, so the events must run before the maximums are
    // read.
    QApplication::processEvents();
    QScrollBar* down = view.verticalScrollBar();
    QScrollBar* across = view.horizontalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    ASSERT_GT(across->maximum(), 0);
    const QRect area = view.viewport()->rect();

    // The arguments are a step of 10 and an edge margin of 20 pixels.
    EXPECT_FALSE(pane::ScrollTowardsEdge(&view, area.center(), 10, 20));
    // Near the top, but the bar is already at 0: nothing moves, so the answer is false.
    EXPECT_FALSE(pane::ScrollTowardsEdge(&view, QPoint(area.center().x(), area.top() + 5), 10, 20));
    EXPECT_EQ(down->value(), 0);

    EXPECT_TRUE(pane::ScrollTowardsEdge(&view, QPoint(area.center().x(), area.bottom() - 5), 10, 20));
    EXPECT_EQ(down->value(), 10);
    EXPECT_EQ(across->value(), 0);
    // Beyond the viewport counts as near the edge; a corner moves both bars.
    EXPECT_TRUE(pane::ScrollTowardsEdge(&view, QPoint(area.right() + 30, area.bottom() + 30), 10, 20));
    EXPECT_EQ(down->value(), 20);
    EXPECT_EQ(across->value(), 10);

    down->setValue(down->maximum());
    // At the far end the answer is false again, which tells the caller there is nothing left to
    // scroll.
    EXPECT_FALSE(pane::ScrollTowardsEdge(&view, QPoint(area.center().x(), area.bottom()), 10, 20));
    EXPECT_EQ(down->value(), down->maximum());
    // A step far beyond the range stops at 0 and still counts as a move.
    EXPECT_TRUE(pane::ScrollTowardsEdge(&view, QPoint(area.center().x(), area.top()), 1000000, 20));
    EXPECT_EQ(down->value(), 0);
}

} // namespace
