// The press, drag and release steps the layer and drawing lists share (used by their input
// sources only). Each works for a list class that gives the members below; the lists befriend it.
#pragma once

#include "Cursor.h"
#include "PaneListSupport.h"
#include "ProgramCursors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace pane {

template <class List>
struct ListInput {
    /// Notes a press on the view that no part of a row took: where, on which row, and that a
    /// click or a drag may follow. A press on a row that is selected already keeps the
    /// selection until the release, so that the selected rows can be dragged together: then
    /// true (the view's own handling is skipped).
    static bool ArmPress(List& list, QAbstractItemView* view, const QMouseEvent& event)
    {
        const QPoint point = event.position().toPoint();
        const QModelIndex under = view->indexAt(point);
        list.m_pressPoint = point;
        list.m_pressRow = under.isValid() ? under.row() : -1;
        list.m_clickArmed = true;
        if (!under.isValid())
            return false;
        list.m_pressArmed = true;
        if (event.modifiers() == Qt::NoModifier && view->selectionModel()->isSelected(under)) {
            view->setFocus(Qt::MouseFocusReason);
            view->selectionModel()->setCurrentIndex(list.m_model->index(list.m_pressRow, 0), QItemSelectionModel::NoUpdate);
            list.m_deferredSelect = true;
            return true;
        }
        return false;
    }

    /// A view got the focus: one given by a press must not count as a press in the focused
    /// list, so it is marked until the event loop comes back.
    static void NoteViewFocus(List& list, Qt::FocusReason reason)
    {
        if (reason == Qt::MouseFocusReason) {
            list.m_focusByPress = true;
            QTimer::singleShot(0, &list, [target = &list] { target->m_focusByPress = false; });
        }
    }

    /// A move: follows a running drag, or starts one once the pointer has gone far enough
    /// from an armed press. True when the view's own handling is skipped.
    static bool MouseMove(List& list, const QMouseEvent& event)
    {
        const QPoint point = event.position().toPoint();
        if (list.m_dragState != List::DragNone) {
            list.UpdateDrag(point);
            return true;
        }
        if (!list.m_pressArmed)
            return false;
        if ((event.buttons() & Qt::LeftButton) == 0) {
            list.m_pressArmed = false;
            return false;
        }
        if ((point - list.m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            list.m_pressArmed = false;
            list.m_clickArmed = false;
            list.m_deferredSelect = false;
            list.m_labelEditAllowed = false;
            if (list.BeginDrag())
                list.UpdateDrag(point);
        }
        return true;
    }

    /// A release during a drag: with the left button it ends the drag and, over a place the
    /// rows may land, calls drop(target row, position). True when a drag was running.
    template <class Drop>
    static bool ReleaseDrag(List& list, const QMouseEvent& event, Drop drop)
    {
        if (list.m_dragState == List::DragNone)
            return false;
        if (event.button() != Qt::LeftButton)
            return true;
        int position = List::DropNone;
        const int target = list.GetDropPosition(event.position().toPoint(), &position);
        list.EndDrag();
        if (target >= 0 && position != List::DropNone)
            drop(target, position);
        return true;
    }

    static QRect DragMarkerRect(const List& list)
    {
        if (list.m_dragState != List::DragMarkerShown)
            return QRect();
        return QRect(list.m_dragMarkerAt, list.m_dragMarker.size());
    }

    static void PaintDragMarker(const List& list, QPainter& painter)
    {
        if (list.m_dragState == List::DragMarkerShown && !list.m_dragMarker.isNull())
            painter.drawPixmap(list.m_dragMarkerAt, list.m_dragMarker);
    }

    /// Shows the program cursor over the view shown.
    static void SetDragCursor(List& list, int id)
    {
        if (id == list.m_dragCursor)
            return;
        list.m_dragCursor = id;
        list.GetView()->viewport()->setCursor(MakeQCursor(LoadProgramCursor(id)));
    }

    /// Clears the drag: marker, timer and cursor.
    static void EndDrag(List& list)
    {
        list.m_dragState = List::DragNone;
        list.m_dragMarker = QPixmap();
        list.m_dragTimer->stop();
        if (list.m_dragCursor != -1) {
            list.m_reportView->viewport()->unsetCursor();
            list.m_iconView->viewport()->unsetCursor();
            list.m_dragCursor = -1;
        }
        list.GetView()->viewport()->update();
    }

    /// Ends a running drag without a drop: 1, or 0 when none runs.
    static int CancelDrag(List& list)
    {
        if (list.m_dragState == List::DragNone)
            return 0;
        list.EndDrag();
        return 1;
    }

    /// One tick of the drag timer: scrolls by a row when the cursor is near an edge.
    static void DragTimerTick(List& list)
    {
        if (list.m_dragState == List::DragNone) {
            list.m_dragTimer->stop();
            return;
        }
        QAbstractItemView* view = list.GetView();
        const int step = std::max(1, list.GetRowCount() == 0 ? list.GetRowHeight() : list.GetItemRect(0).height());
        if (ScrollTowardsEdge(view, list.m_lastDragPoint, step, List::DragScrollMargin))
            list.m_dragState = List::DragMarkerHidden;
        view->viewport()->update();
    }
};

} // namespace pane
