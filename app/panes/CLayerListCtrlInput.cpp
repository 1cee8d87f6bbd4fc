// The layer list's mouse handling: presses, clicks, double clicks and dragging rows.
#include "CLayerListCtrlViews.h"

#include "LayerListItem.h"
#include "LayerListOwner.h"
#include "PaneListInput.h"
#include "PaneListSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

// A row number outside the list, such as the -1 that GetDropPosition passes when it asks about the
// row before row 0, simply is not found and gives false.
bool Contains(const std::vector<int>& rows, int row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

} // namespace

bool CLayerListCtrl::OnMousePress(QAbstractItemView* view, QMouseEvent* event)
{
    // What an earlier press allowed is withdrawn before any early return, so a release can act
    // only on what its own press set up. Stopping the timer also cancels a label edit still
    // waiting from the last click.
    m_labelEditAllowed = false;
    m_pickerAllowed = false;
    m_pressArmed = false;
    m_clickArmed = false;
    m_deferredSelect = false;
    m_editTimer->stop();
    if (m_dragState != DragNone)
        return true;
    if (event->button() != Qt::LeftButton)
        return false;
    const QPoint point = event->position().toPoint();
    int part = HitNone;
    const int row = HitTest(point, &part);
    // Focus that came with the press itself does not count, so a click that merely brings the user
    // to the list neither edits a name nor opens a picker. The flag is used up here and holds for
    // one press.
    const bool hadFocus = HasListFocus() && !m_focusByPress;
    m_focusByPress = false;
    // The selection is read before DefaultPress runs, because the tests below need to know how it
    // stood when the button went down.
    const std::vector<int> selected = GetSelectedRows();
    const bool wasSelected = row >= 0 && Contains(selected, row);
    if (hadFocus && row >= 0 && selected.size() == 1 && wasSelected)
        m_pickerAllowed = true;
    // A press while an editor is open only closes it. DefaultPress is not reached, so m_clickArmed
    // stays false and the release does nothing in OnAfterRelease.
    if (IsEditorActive()) {
        ClosePicker();
        return false;
    }
    const LayerListItem* item = Row(row);
    if (item == nullptr)
        return DefaultPress(view, event, -1, false);
    switch (part) {
    // On a layer the marker asks the owner to make it current, and returning here leaves out
    // DefaultPress. On a group the marker is treated like an ordinary part of the row.
    case HitMarker:
        if (item->m_group)
            break;
        Post(item->m_layerId, [](LayerListOwner& owner, int at) { owner.OnLayerListCurrent(at); });
        return true;
    case HitName:
        if (hadFocus)
            m_labelEditAllowed = true;
        break;
    case HitState:
        if (item->HasValues()) {
            // The state goes round 0, 1, 2 and back to 0. A value outside these, such as -1, also
            // leads to 0.
            const int next = item->m_state == 0 ? 1 : item->m_state == 1 ? 2 : 0;
            Post(item->m_layerId, [next](LayerListOwner& owner, int at) { owner.OnLayerListState(at, next); });
        }
        return true;
    case HitHide:
        if (item->HasValues()) {
            // Only 0 turns into 1; both 1 and -1 turn into 0. The print box below follows the same
            // rule.
            const int hide = item->m_hide == 0 ? 1 : 0;
            Post(item->m_layerId, [hide](LayerListOwner& owner, int at) { owner.OnLayerListHide(at, hide); });
        }
        return true;
    case HitPrint:
        if (item->HasValues()) {
            const int print = item->m_print == 0 ? 1 : 0;
            Post(item->m_layerId, [print](LayerListOwner& owner, int at) { owner.OnLayerListPrint(at, print); });
        }
        return true;
    default:
        break;
    }
    // The last argument is true only if this row was the whole selection before the press. With
    // rows 2 and 3 selected, a press on row 2 passes false, so the release will not start a name
    // edit.
    return DefaultPress(view, event, row, wasSelected && selected.size() == 1);
}

bool CLayerListCtrl::DefaultPress(QAbstractItemView* view, QMouseEvent* event, int row, bool wasSelected)
{
    // ArmPress has to run first, since the next line compares the row with m_pressRow. A press on
    // empty space comes in as row -1 with false, so it never counts as selected before.
    const bool skip = pane::ListInput<CLayerListCtrl>::ArmPress(*this, view, *event);
    m_pressWasSelected = wasSelected && row == m_pressRow;
    return skip;
}

bool CLayerListCtrl::OnMouseMove(QAbstractItemView*, QMouseEvent* event)
{
    return pane::ListInput<CLayerListCtrl>::MouseMove(*this, *event);
}

bool CLayerListCtrl::OnMouseRelease(QAbstractItemView*, QMouseEvent* event)
{
    m_pressArmed = false;
    // The drop is posted with the layer id of the target row. When ReleaseDrag reports true the
    // method ends here, so a finished drag is not also taken as a click.
    if (pane::ListInput<CLayerListCtrl>::ReleaseDrag(*this, *event, [this](int target, int position) {
            Post(GetLayerId(target), [position](LayerListOwner& owner, int at) { owner.OnLayerListDrop(at, position); });
        }))
        return true;
    // The press left the selection as it was, and the release now reduces it to the pressed row.
    // This comes before OnAfterRelease, which reads the selection again. The Row test covers a row
    // that no longer exists by the time the button comes up.
    if (m_deferredSelect && event->button() == Qt::LeftButton) {
        m_deferredSelect = false;
        if (Row(m_pressRow) != nullptr)
            m_reportView->selectionModel()->setCurrentIndex(
                m_model->index(m_pressRow, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        OnAfterRelease(event->position().toPoint());
        return true;
    }
    return false;
}

void CLayerListCtrl::OnAfterRelease(const QPoint& point)
{
    if (!m_clickArmed)
        return;
    // The click is used up here, so a second call for the same press returns at the test above.
    m_clickArmed = false;
    int part = HitNone;
    const int row = HitTest(point, &part);
    if (row < 0)
        return;
    // A second press on the name of the row that was selected alone edits it, unless a double
    // click follows.
    if (part == HitName && m_labelEditAllowed && m_pressWasSelected && row == m_pressRow) {
        // The edit waits for one double click interval. Both OnMousePress and OnMouseDoubleClick
        // stop the timer, so the edit starts only if nothing follows in that time.
        m_editTimerRow = row;
        m_editTimer->start(QApplication::doubleClickInterval());
        return;
    }
    if (!m_pickerAllowed || (part != HitColor && part != HitLineType && part != HitLineWidth))
        return;
    // The selection is read afresh, as it may have changed since the press. The picker column is
    // worked out from the part: HitColor gives 3, and line type and line width give 4 and 5 as
    // long as the three values follow one another in that order.
    const std::vector<int> selected = GetSelectedRows();
    if (selected.size() == 1 && selected[0] == row)
        OpenPicker(row, part - HitColor + 3);
}

void CLayerListCtrl::OnMouseDoubleClick(QAbstractItemView* view, QMouseEvent* event)
{
    m_editTimer->stop();
    m_editTimerRow = -1;
    m_clickArmed = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // In the report view only a double click on a layer's name makes it current, and an open
    // editor is just closed. In the icon view the whole item counts, with the view's own indexAt
    // as a second try when HitTest finds no row.
    if (m_viewKind == ViewReport) {
        int part = HitNone;
        const int row = HitTest(point, &part);
        if (IsEditorActive()) {
            ClosePicker();
        } else if (part == HitName && Row(row) != nullptr && !Row(row)->m_group) {
            Post(GetLayerId(row), [](LayerListOwner& owner, int at) { owner.OnLayerListCurrent(at); });
        }
    } else {
        int part = HitNone;
        int row = HitTest(point, &part);
        if (row < 0) {
            const QModelIndex under = view->indexAt(point);
            row = under.isValid() ? under.row() : -1;
        }
        if (Row(row) != nullptr && !Row(row)->m_group)
            Post(GetLayerId(row), [](LayerListOwner& owner, int at) { owner.OnLayerListCurrent(at); });
    }
    // The owner hears of the double click in both views, after the request for the current layer
    // if there was one. Empty space is reported as -1, without a layer id.
    const QModelIndex under = view->indexAt(point);
    if (under.isValid())
        Post(GetLayerId(under.row()), [](LayerListOwner& owner, int at) { owner.OnLayerListDoubleClick(at); });
    else
        PostWithoutRow([](LayerListOwner& owner) { owner.OnLayerListDoubleClick(-1); });
}

// ---- dragging

QPixmap CLayerListCtrl::MakeDragMarker() const
{
    // Row 0 gives the size for the whole list: the label width for the report view's marker, the
    // item height for the icon view's. The side that does not apply is passed as 0.
    const bool icons = m_viewKind != ViewReport;
    return pane::MakeDropMarker(icons, icons ? 0 : GetLabelRect(0).width(), icons ? GetItemRect(0).height() : 0);
}

int CLayerListCtrl::BeginDrag()
{
    // Returns 0 when nothing is selected or a drag is already running, and 1 once the drag has
    // started. The marker stays hidden until UpdateDrag finds a place for it.
    if (GetSelectedRows().empty() || m_dragState != DragNone)
        return 0;
    ClosePicker();
    m_dragMarker = MakeDragMarker();
    GetView()->setFocus(Qt::MouseFocusReason);
    m_dragState = DragMarkerHidden;
    m_dropHighlightRow = -1;
    m_dragTimer->start();
    return 1;
}

// Returns the target row, or -1 where a drop is refused. The position is written once at the start
// as DropNone and again only after every test has passed, so a refused drop never leaves a
// half-chosen position behind.
int CLayerListCtrl::GetDropPosition(const QPoint& point, int* position) const
{
    if (position != nullptr)
        *position = DropNone;
    const QAbstractItemView* view = GetView();
    if (!view->viewport()->rect().contains(point))
        return -1;
    const int row = FindRowAt(point);
    const LayerListItem* item = Row(row);
    if (item == nullptr)
        return -1;
    const std::vector<int> selected = GetSelectedRows();
    if (Contains(selected, row))
        return -1;
    const bool icons = m_viewKind != ViewReport;
    const QRect rect = GetItemRect(row);
    // The exact middle still counts as before. For a row with top 40 and height 20, y 50 gives
    // DropBefore and y 51 gives DropAfter.
    auto byMiddle = [&] {
        const bool past = icons ? point.x() > rect.left() + rect.width() / 2 : point.y() > rect.top() + rect.height() / 2;
        return past ? DropAfter : DropBefore;
    };
    int where;
    if (!item->m_group) {
        where = byMiddle();
    } else if (icons) {
        where = rect.contains(point) ? DropInto : byMiddle();
    } else {
        // A group row in the report is split into fifths: the top one means before, the bottom one
        // after, the rest into. With a height of 20, offsets 0 to 3 are before, 4 to 15 into and
        // 16 upwards after. Multiplying instead of dividing avoids rounding on small rows.
        const int offset = point.y() - rect.top();
        if (offset * 5 < rect.height())
            where = DropBefore;
        else if (offset * 5 >= rect.height() * 4)
            where = DropAfter;
        else
            where = DropInto;
    }
    // These places touch a selected row on the side of the drop. With row 2 being dragged, before
    // row 3 and after row 1 are both where it already lies, so they are refused.
    if ((where == DropBefore && Contains(selected, row - 1)) || (where == DropAfter && Contains(selected, row + 1)))
        return -1;
    if (position != nullptr)
        *position = where;
    return row;
}

void CLayerListCtrl::UpdateDrag(const QPoint& point)
{
    m_lastDragPoint = point;
    int position = DropNone;
    const int target = GetDropPosition(point, &position);
    m_dropHighlightRow = -1;
    // Before and after are shown by the marker, into by highlighting the group row, so the two are
    // not shown together. QRect's right and bottom lie one pixel inside the edge, hence the + 1: a
    // row with top 40 and height 20 puts the marker at y 38 for before and y 58 for after.
    if (target >= 0 && (position == DropBefore || position == DropAfter)) {
        m_dragState = DragMarkerShown;
        if (m_viewKind != ViewReport) {
            const QRect item = GetItemRect(target);
            m_dragMarkerAt = QPoint(position == DropBefore ? item.left() : item.right() + 1, item.top());
        } else {
            const QRect row = GetItemRect(target);
            const int left = GetLabelRect(target).left();
            m_dragMarkerAt = QPoint(left, (position == DropBefore ? row.top() : row.bottom() + 1) - 2);
        }
    } else {
        m_dragState = DragMarkerHidden;
        if (target >= 0 && position == DropInto)
            m_dropHighlightRow = target;
    }
    SetDragCursor(target >= 0 ? IDC_PROGRAM_DROP : IDC_PROGRAM_NODROP);
    GetView()->viewport()->update();
}

QRect CLayerListCtrl::GetDragMarkerRect() const
{
    return pane::ListInput<CLayerListCtrl>::DragMarkerRect(*this);
}

void CLayerListCtrl::SetDragCursor(int id)
{
    pane::ListInput<CLayerListCtrl>::SetDragCursor(*this, id);
}

void CLayerListCtrl::EndDrag()
{
    m_dropHighlightRow = -1;
    pane::ListInput<CLayerListCtrl>::EndDrag(*this);
}

int CLayerListCtrl::CancelDrag()
{
    return pane::ListInput<CLayerListCtrl>::CancelDrag(*this);
}

void CLayerListCtrl::OnDragTimer()
{
    pane::ListInput<CLayerListCtrl>::DragTimerTick(*this);
}
