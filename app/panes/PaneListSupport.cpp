/*
 * Stateless helpers over Qt's selection model, scroll bars and painter. Selection is read and
 * written by row, with column 0 standing for the row when the focus moves, and the caller passes
 * the selection model and item model on each call. The drop marker and edge scrolling serve a row
 * drag.
 */
#include "PaneListSupport.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QScrollBar>

#include <algorithm>

namespace pane {

std::vector<int> SelectedRows(const QItemSelectionModel& selection, int rowCount)
{
    // One flag per row counts a row once however many ranges cover it, and gives ascending order
    // whatever order the ranges come in.
    std::vector<char> selected(static_cast<size_t>(std::max(rowCount, 0)), 0);
    for (const QItemSelectionRange& range : selection.selection()) {
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < rowCount; ++row)
            selected[static_cast<size_t>(row)] = 1;
    }
    std::vector<int> rows;
    for (size_t i = 0; i < selected.size(); ++i) {
        if (selected[i])
            rows.push_back(static_cast<int>(i));
    }
    return rows;
}

int SelectOnlyRow(QItemSelectionModel& selection, const QAbstractItemModel& model, int row)
{
    if (row < 0)
        return 0;
    selection.setCurrentIndex(model.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return 1;
}

void FocusRow(QItemSelectionModel& selection, const QAbstractItemModel& model, int row)
{
    if (row >= 0)
        selection.setCurrentIndex(model.index(row, 0), QItemSelectionModel::NoUpdate);
}

int FocusedRow(const QItemSelectionModel& selection)
{
    const QModelIndex current = selection.currentIndex();
    return current.isValid() ? current.row() : -1;
}

void SelectRowsWhere(QItemSelectionModel& selection, const QAbstractItemModel& model, int rowCount,
    const std::function<bool(int row)>& picked)
{
    const int lastColumn = model.columnCount() - 1;
    QItemSelection rows;
    int first = -1;
    // Runs one step past the last row so that a run reaching the end is closed too; picked is not
    // called for that step. With rows 1 and 2 of 3 picked, row 3 closes the range 1 to 2.
    for (int row = 0; row <= rowCount; ++row) {
        const bool in = row < rowCount && picked(row);
        if (in && first < 0)
            first = row;
        if (!in && first >= 0) {
            rows.select(model.index(first, 0), model.index(row - 1, lastColumn));
            first = -1;
        }
    }
    // Applied in one call, so the selection changes once; when no row was picked this clears it.
    selection.select(rows, QItemSelectionModel::ClearAndSelect);
}

QPixmap MakeDropMarker(bool icons, int labelWidth, int itemHeight)
{
    const int width = icons ? 15 : std::max(8, labelWidth);
    const int height = icons ? std::max(8, itemHeight) : 6;
    QPixmap marker(width, height);
    // A new pixmap's contents are undefined until filled.
    marker.fill(Qt::transparent);
    QPainter painter(&marker);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    if (icons) {
        painter.drawLine(7, 0, 7, height - 1);
        painter.drawLine(8, 0, 8, height - 1);
        painter.drawPolygon(QPolygon({QPoint(3, 0), QPoint(12, 0), QPoint(7, 4), QPoint(8, 4)}));
        painter.drawPolygon(QPolygon({QPoint(3, height - 1), QPoint(12, height - 1), QPoint(8, height - 5), QPoint(7, height - 5)}));
    } else {
        painter.drawLine(0, 2, width - 1, 2);
        painter.drawLine(0, 3, width - 1, 3);
        painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 5), QPoint(3, 3), QPoint(3, 2)}));
        painter.drawPolygon(QPolygon({QPoint(width - 1, 0), QPoint(width - 1, 5), QPoint(width - 4, 3), QPoint(width - 4, 2)}));
    }
    return marker;
}

bool ScrollTowardsEdge(QAbstractItemView* view, const QPoint& point, int step, int margin)
{
    const QRect area = view->viewport()->rect();
    bool moved = false;
    auto scroll = [&](QScrollBar* bar, int delta) {
        // Clamping lets the last step be a partial one: from 95 with maximum 100, a step of 20
        // moves to 100 and counts as moved, and the next call reports nothing.
        const int next = std::clamp(bar->value() + delta, bar->minimum(), bar->maximum());
        if (next == bar->value())
            return;
        moved = true;
        bar->setValue(next);
    };
    // The axes are tested apart, so a point in a corner scrolls both ways. QRect's bottom is
    // inclusive: with height 100 and margin 10, rows 0 to 9 and 90 to 99 scroll.
    if (point.y() < area.top() + margin)
        scroll(view->verticalScrollBar(), -step);
    else if (point.y() > area.bottom() - margin)
        scroll(view->verticalScrollBar(), step);
    if (point.x() < area.left() + margin)
        scroll(view->horizontalScrollBar(), -step);
    else if (point.x() > area.right() - margin)
        scroll(view->horizontalScrollBar(), step);
    return moved;
}

} // namespace pane
