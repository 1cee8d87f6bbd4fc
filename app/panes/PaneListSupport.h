// Pieces the layer and drawing lists share: selection, the drop marker and edge scrolling.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QItemSelectionModel;
class QPixmap;
class QPoint;

namespace pane {

/// The ids idOf gives the list's selected rows, in row order.
template <class List, class IdOf>
auto SelectedIds(const List& list, IdOf idOf)
{
    std::vector<decltype(idOf(0))> ids;
    for (int row : list.GetSelectedRows())
        ids.push_back(idOf(row));
    return ids;
}

/// The ids a call on the row acts on: every selected row's when the row is selected, else
/// the row's own; none outside the rows.
template <class List, class IdOf>
auto ConcernedIds(const List& list, int row, IdOf idOf)
{
    const std::vector<int> selected = list.GetSelectedRows();
    if (std::find(selected.begin(), selected.end(), row) != selected.end())
        return SelectedIds(list, idOf);
    std::vector<decltype(idOf(0))> ids;
    if (row >= 0 && row < list.GetRowCount())
        ids.push_back(idOf(row));
    return ids;
}

/// The indexes of the selected rows among the first rowCount, ascending.
std::vector<int> SelectedRows(const QItemSelectionModel& selection, int rowCount);

/// Selects the row alone and gives it the focus: 1, or 0 (nothing changed) for a row below 0.
int SelectOnlyRow(QItemSelectionModel& selection, const QAbstractItemModel& model, int row);

/// Gives the row the focus, the selection unchanged; nothing for a row below 0.
void FocusRow(QItemSelectionModel& selection, const QAbstractItemModel& model, int row);

/// The focused row, or -1.
int FocusedRow(const QItemSelectionModel& selection);

/// Selects exactly the rows among the first rowCount that the test picks (each run of rows
/// as one range over every column).
void SelectRowsWhere(QItemSelectionModel& selection, const QAbstractItemModel& model, int rowCount,
    const std::function<bool(int row)>& picked);

/// The marker drawn where dragged rows would land: a vertical bar with arrow heads, itemHeight
/// tall, between icon items; a horizontal bar with arrow heads, labelWidth wide, between report
/// rows. Either side is at least 8 pixels.
QPixmap MakeDropMarker(bool icons, int labelWidth, int itemHeight);

/// Scrolls the view by step pixels towards each edge the point lies within margin of (inside
/// the viewport or beyond it): true when a scroll bar moved.
bool ScrollTowardsEdge(QAbstractItemView* view, const QPoint& point, int step, int margin);

} // namespace pane
