// The drawing list's mouse handling: presses, clicks, double clicks and dragging rows.
#include "CDrawingListCtrlViews.h"

#include "DrawingListItem.h"
#include "DrawingListOwner.h"
#include "PaneListInput.h"
#include "PaneListSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

// Turns mouse input on the list's views into selection changes, editors, row drags and calls
// posted to the owner. A press clears what the last one left, then either posts a call for the
// marker, state icon or print box, or goes on to pane::ListInput. The release finishes a drag or a
// put-off selection, and OnAfterRelease opens an editor for a click on a row that was already
// selected. The press flags and m_pressRow carry this state between events; no row's values are
// changed here.
bool Contains(const std::vector<int>& rows, int row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

} // namespace

bool CDrawingListCtrl::OnMousePress(QAbstractItemView* view, QMouseEvent* event)
{
    // Cleared before any return, so presses of other buttons leave no old click behind either.
    // Without the permission, a name edit still waiting on the timer in OnAfterRelease does
    // nothing.
    m_labelEditAllowed = false;
    m_pressedOnSelection = false;
    m_pressArmed = false;
    m_clickArmed = false;
    m_deferredSelect = false;
    if (m_dragState != DragNone)
        return true;
    // A press on the list while the value editor is open closes it unapplied and only selects.
    const bool editorWasOpen = IsEditorActive() || m_commitQueued;
    // Dropping the queued commit keeps the abandoned text from being applied later. editorWasOpen
    // is read first because CancelEditor hides the editor.
    if (IsEditorVisible() || m_commitQueued) {
        m_commitQueued = false;
        CancelEditor();
    }
    if (event->button() != Qt::LeftButton)
        return false;
    const QPoint point = event->position().toPoint();
    int part = HitNone;
    const int row = HitTestPart(point, &part);
    // Focus flagged as gained by a press does not count, so the click that brings the focus to the
    // list cannot also start an edit.
    const bool hadFocus = HasListFocus() && !m_focusByPress;
    m_focusByPress = false;
    const std::vector<int> selected = GetSelectedRows();
    const bool wasSelected = row >= 0 && Contains(selected, row);
    if (hadFocus && wasSelected)
        m_pressedOnSelection = true;
    // The view only selects: a marker, state icon or print box under this press is not acted on.
    if (editorWasOpen) {
        m_pressedOnSelection = false;
        return false;
    }
    const DrawingListItem* item = Row(row);
    if (item == nullptr)
        return DefaultPress(view, event, -1);
    switch (part) {
    case HitMarker:
        // The call is tied to the drawing's id, and "at" is its row when the call runs, so rows
        // may shift in between. Returning true leaves the selection as it was.
        Post(item->m_drawingId, [](DrawingListOwner& owner, int at) { owner.OnDrawingListCurrent(at); });
        return true;
    case HitName:
        if (hadFocus)
            m_labelEditAllowed = true;
        break;
    case HitState: {
        // The state cycles 0, 1, 2 and back to 0. The row keeps its old value until the document's
        // notice comes back.
        const int next = item->m_state == 0 ? 1 : item->m_state == 1 ? 2
                                                                     : 0;
        Post(item->m_drawingId, [next](DrawingListOwner& owner, int at) { owner.OnDrawingListState(at, next); });
        return true;
    }
    case HitPrint: {
        const int print = item->m_print == 0 ? 1 : 0;
        Post(item->m_drawingId, [print](DrawingListOwner& owner, int at) { owner.OnDrawingListPrint(at, print); });
        return true;
    }
    default:
        break;
    }
    return DefaultPress(view, event, row);
}

bool CDrawingListCtrl::DefaultPress(QAbstractItemView* view, QMouseEvent* event, int)
{
    return pane::ListInput<CDrawingListCtrl>::ArmPress(*this, view, *event);
}

bool CDrawingListCtrl::OnMouseMove(QAbstractItemView*, QMouseEvent* event)
{
    return pane::ListInput<CDrawingListCtrl>::MouseMove(*this, *event);
}

bool CDrawingListCtrl::OnMouseRelease(QAbstractItemView*, QMouseEvent* event)
{
    m_pressArmed = false;
    // The target row is posted as a drawing id. A release that ends a drag returns here and never
    // becomes a click.
    if (pane::ListInput<CDrawingListCtrl>::ReleaseDrag(*this, *event, [this](int target, int position) {
            Post(GetDrawingId(target), [position](DrawingListOwner& owner, int at) { owner.OnDrawingListDrop(at, position); });
        }))
        return true;
    if (m_deferredSelect && event->button() == Qt::LeftButton) {
        m_deferredSelect = false;
        // With the pointer on a placement cell the selection stays, so that the editor opens
        // over one of several selected rows.
        int part = HitNone;
        const int row = HitTestPart(event->position().toPoint(), &part);
        const bool onValue = m_pressedOnSelection && row == m_pressRow && (part == HitOrigin || part == HitAngle || part == HitScale);
        // Either view's click may use the report view's selection model, as the views share one
        // selection. The row is looked up again in case it went away since the press.
        if (Row(m_pressRow) != nullptr && !onValue)
            m_reportView->selectionModel()->setCurrentIndex(
                m_model->index(m_pressRow, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        OnAfterRelease(event->position().toPoint());
        return true;
    }
    return false;
}

void CDrawingListCtrl::OnAfterRelease(const QPoint& point)
{
    if (!m_clickArmed)
        return;
    m_clickArmed = false;
    if (!m_pressedOnSelection)
        return;
    m_pressedOnSelection = false;
    int part = HitNone;
    const int row = HitTestPart(point, &part);
    if (row < 0 || row != m_pressRow)
        return;
    if (part == HitName && m_labelEditAllowed) {
        // A second press on the name of a selected row edits it, unless a double click follows.
        const int drawingId = GetDrawingId(row);
        // A new press or a double click within the interval withdraws the permission, so the edit
        // is skipped. The id is kept instead of the row; if the drawing is gone, FindRow gives -1
        // and EditLabel refuses it.
        QTimer::singleShot(QApplication::doubleClickInterval(), this, [this, drawingId] {
            if (m_labelEditAllowed)
                EditLabel(FindRow(drawingId));
        });
        return;
    }
    // Maps the part to its column: HitOrigin 3 - 3 + 2 = 2, HitScale 5 - 3 + 2 = 4.
    if (part == HitOrigin || part == HitAngle || part == HitScale)
        OpenEditor(row, part - HitOrigin + ColumnOrigin);
}

void CDrawingListCtrl::OnMouseDoubleClick(QAbstractItemView* view, QMouseEvent* event)
{
    m_clickArmed = false;
    m_labelEditAllowed = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    int part = HitNone;
    int row = HitTestPart(point, &part);
    if (m_viewKind == ViewReport) {
        if (IsEditorActive())
            CancelEditor();
        else if (part == HitName && Row(row) != nullptr)
            Post(GetDrawingId(row), [](DrawingListOwner& owner, int at) { owner.OnDrawingListCurrent(at); });
        return;
    }
    // In the icon views a double click counts anywhere on the item, even where no part is hit.
    if (row < 0) {
        const QModelIndex under = view->indexAt(point);
        row = under.isValid() ? under.row() : -1;
    }
    if (Row(row) != nullptr)
        Post(GetDrawingId(row), [](DrawingListOwner& owner, int at) { owner.OnDrawingListCurrent(at); });
}

// ---- dragging

QPixmap CDrawingListCtrl::MakeDragMarker() const
{
    const bool icons = m_viewKind != ViewReport;
    return pane::MakeDropMarker(icons, icons ? 0 : GetLabelRect(0).width(), icons ? GetItemRect(0).height() : 0);
}

int CDrawingListCtrl::BeginDrag()
{
    if (GetSelectedRows().empty() || m_dragState != DragNone)
        return 0;
    CancelEditor();
    m_dragMarker = MakeDragMarker();
    // With the focus on the view, Esc reaches the list and can end the drag.
    GetView()->setFocus(Qt::MouseFocusReason);
    m_dragState = DragMarkerHidden;
    m_dragTimer->start();
    return 1;
}

int CDrawingListCtrl::GetDropPosition(const QPoint& point, int* position) const
{
    if (position != nullptr)
        *position = DropNone;
    const QAbstractItemView* view = GetView();
    if (!view->viewport()->rect().contains(point))
        return -1;
    const int row = FindRowAt(point);
    if (Row(row) == nullptr)
        return -1;
    const std::vector<int> selected = GetSelectedRows();
    if (Contains(selected, row))
        return -1;
    const QRect rect = GetItemRect(row);
    const bool past = m_viewKind != ViewReport ? point.x() > rect.left() + rect.width() / 2
                                               : point.y() > rect.top() + rect.height() / 2;
    const int where = past ? DropAfter : DropBefore;
    // Refuses a drop that would leave the rows where they are. With row 2 selected, the lower half
    // of row 1 (after 1) and the upper half of row 3 (before 3) both give -1.
    if ((where == DropBefore && Contains(selected, row - 1)) || (where == DropAfter && Contains(selected, row + 1)))
        return -1;
    if (position != nullptr)
        *position = where;
    return row;
}

void CDrawingListCtrl::UpdateDrag(const QPoint& point)
{
    m_lastDragPoint = point;
    int position = DropNone;
    const int target = GetDropPosition(point, &position);
    if (target >= 0) {
        m_dragState = DragMarkerShown;
        // Both sides of a boundary give one marker position. For a report row with top 36 and
        // height 18, "after" gives 53 + 1 - 2 = 52, and "before" on the next row, top 54, also
        // gives 52.
        const QRect item = GetItemRect(target);
        if (m_viewKind != ViewReport)
            m_dragMarkerAt = QPoint(position == DropBefore ? item.left() : item.right() + 1, item.top());
        else
            m_dragMarkerAt = QPoint(GetLabelRect(target).left(), (position == DropBefore ? item.top() : item.bottom() + 1) - 2);
    } else {
        m_dragState = DragMarkerHidden;
    }
    SetDragCursor(target >= 0 ? IDC_PROGRAM_DROP : IDC_PROGRAM_NODROP);
    // The whole viewport is repainted, which also erases the marker at its previous place.
    GetView()->viewport()->update();
}

QRect CDrawingListCtrl::GetDragMarkerRect() const
{
    return pane::ListInput<CDrawingListCtrl>::DragMarkerRect(*this);
}

void CDrawingListCtrl::SetDragCursor(int id)
{
    pane::ListInput<CDrawingListCtrl>::SetDragCursor(*this, id);
}

void CDrawingListCtrl::EndDrag()
{
    pane::ListInput<CDrawingListCtrl>::EndDrag(*this);
}

int CDrawingListCtrl::CancelDrag()
{
    return pane::ListInput<CDrawingListCtrl>::CancelDrag(*this);
}

void CDrawingListCtrl::OnDragTimer()
{
    pane::ListInput<CDrawingListCtrl>::DragTimerTick(*this);
}
