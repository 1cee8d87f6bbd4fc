// The grid control's mouse, keys, timer, cursor and input method.
#include "CGridColumn.h"
#include "CGridCtrl.h"
#include "CGridRow.h"
#include "Cursor.h"
#include "GridGuarded.h"
#include "ProgramCursors.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// The kinds whose cells a typed character or a composition starts to edit.
bool TypingEdits(int kind)
{
    switch (kind) {
    case GridKindEdit:
    case GridKindMultiLineEdit:
    case GridKindOtherEdit:
    case GridKindDropDownCombo:
    case GridKindDate:
        return true;
    default:
        return false;
    }
}

bool IsEnterKey(int key)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter; both count here.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Tries the editor types one after the other. A combo box that is not editable, or a widget of
// another type, keeps its content.
void ClearText(QWidget* editor)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->clear();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(editor))
        edit->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr && combo->isEditable())
        combo->setEditText(QString());
}

} // namespace

// An open editor outranks the mouse flags, and the flags are tested in a fixed order, so one mode
// comes out even if several are set.
GridMode CGridCtrl::GetMode() const
{
    if (m_editorKind != 0)
        return GridModeEditing;
    if (m_cellDrag)
        return GridModeCellDrag;
    if (m_rowDrag)
        return GridModeRowDrag;
    if (m_resize)
        return GridModeColumnResize;
    if (m_headerPress)
        return GridModeHeaderPress;
    return GridModeIdle;
}

// Sees events of the watched top-level window as well as those of the grid, its editor and its
// button. Returning true stops an event; anything not handled here goes on to the base class.
bool CGridCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Only the mouse flags are tested: an editor that is open with no mouse mode running survives
    // the modal window.
    if (watched == m_watchedWindow && event->type() == QEvent::WindowBlocked) {
        // A modal window took the input while the mouse was doing something here.
        if (m_cellDrag || m_rowDrag || m_resize || m_headerPress)
            GridGuarded([&] { CancelMode(); });
        // The event belongs to the other window and must still reach it. If the grid is itself the
        // top-level window, the event goes on below like its other events.
        if (watched != this)
            return false;
    }
    // The editor's descendants count too, because in an editable combo box the inner line edit
    // gets the keys. If the watched object is not a widget the cast gives null, which has no
    // ancestor.
    const bool ours = watched == this ||
        (m_editor != nullptr && (watched == m_editor || m_editor->isAncestorOf(qobject_cast<QWidget*>(watched)))) ||
        (m_button != nullptr && watched == m_button);
    if (ours && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt sends ShortcutOverride before the key press, and accepting it makes the key arrive as
        // a normal KeyPress instead of firing a shortcut. The first pass therefore only asks, and
        // the second acts.
        if (event->type() == QEvent::ShortcutOverride) {
            // No accelerator takes a key the grid takes.
            if (PreTranslateKey(key, true)) {
                event->accept();
                return true;
            }
        } else {
            HideTip();
            // Stays false unless the guarded call gets as far as the assignment, and then the key
            // goes on as if the grid had not wanted it.
            bool eaten = false;
            GridGuarded([&] { eaten = PreTranslateKey(key, false); });
            if (eaten) {
                event->accept();
                return true;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Runs twice for a key the grid wants. With probe set it must change nothing and only tells
// whether shortcuts have to keep off; without it the key is carried out, and the result tells
// whether it is used up. The two answers may differ, as with Enter in a multi-line editor.
bool CGridCtrl::PreTranslateKey(QKeyEvent* key, bool probe)
{
    const int code = key->key();
    if (m_editorKind != 0) {
        // For a multi-line editor the probe claims Enter, but the key press itself returns false
        // so that the editor receives it and inserts the line break.
        if (IsEnterKey(code)) {
            // A multi-line editor breaks the line; the dialog's default button never sees it.
            if (m_editorKind == GridKindMultiLineEdit)
                return probe;
            // The result is not looked at: Enter is used up even when the value is refused and the
            // editor stays open.
            if (!probe)
                EndEdit(TRUE, TRUE);
            return true;
        }
        if (code == Qt::Key_Escape) {
            if (!probe)
                EndEdit(FALSE, TRUE);
            return true;
        }
        // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift is understood as well.
        // With Ctrl, Alt or another modifier the key is left alone.
        if ((code == Qt::Key_Tab || code == Qt::Key_Backtab) && !(key->modifiers() & ~Qt::ShiftModifier)) {
            if (!probe)
                TabFromEditor(code == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // Other keys belong to the open editor, so the arrows, Home, End and Delete work on its
        // text and never reach the cell navigation below.
        return false;
    }
    // With Alt held only the two page keys are taken, and they scroll sideways. Returning here
    // keeps Alt+Left and the like from moving the current cell.
    if (key->modifiers() & Qt::AltModifier) {
        if (code != Qt::Key_PageUp && code != Qt::Key_PageDown)
            return false;
        if (!probe)
            HScroll(code == Qt::Key_PageUp ? GridScrollPageUp : GridScrollPageDown);
        return true;
    }
    switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // A key that opened an editor is used up: it does not also press the dialog's
        // default button. Otherwise it goes on.
        if (probe)
            return IsCellEditable(m_currentRow, m_currentColumn);
        // The probe could only predict that the cell can be edited. If BeginEdit still returns 0,
        // the key is not used up.
        return m_currentRow >= 0 && BeginEdit(m_currentRow, m_currentColumn) != 0;
    case Qt::Key_Escape:
        // Esc that ends a resize ends only that, not the dialog.
        if (!m_resize)
            return false;
        // Passing true also puts back the width the column had before the drag.
        if (!probe)
            EndMouseModes(true);
        return true;
    // The cell is activated, but the key is not used up. It goes on to keyPressEvent, where a
    // space is printable text and can open an editor in a cell whose kind takes typing.
    case Qt::Key_Space:
        if (!probe)
            ActivateCurrentCell();
        return false;
    case Qt::Key_Delete:
        if (!probe)
            ClearCurrentCell();
        return false;
    case Qt::Key_PageUp:
        if (!probe)
            PageRows(false);
        return true;
    // The key is taken only if there may be more below. With a client height of 300, a last
    // visible row that starts at 270 and is 20 high ends at 290, so the rows stop inside the view
    // and the key goes on. A row ending at 305 is cut off, and the grid pages.
    case Qt::Key_PageDown: {
        const GridGeometry geometry = Geometry();
        const int last = geometry.LastVisibleRow();
        if (last < 0)
            return false;
        const QRect lastRect = geometry.RowRect(last);
        if (lastRect.top() + lastRect.height() < geometry.clientHeight)
            return false;
        if (!probe)
            PageRows(true);
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        // Home and End stay in the current row and go to its first or last column. The current
        // cell is tested again after SetCurrentCell because it may be gone by then.
        if (!probe && m_currentRow >= 0 && GetColumnCount() > 0) {
            const int row = m_currentRow;
            const int column = code == Qt::Key_Home ? 0 : GetColumnCount() - 1;
            SetCurrentCell(row, column);
            if (m_currentRow >= 0 && m_currentColumn >= 0)
                EnsureCellVisible(m_currentRow, m_currentColumn);
        }
        return true;
    // The arrows are used up even where there is nowhere to go, such as Left in column 0. Shift
    // and Ctrl are not looked at, so Ctrl+Left moves one cell like Left.
    case Qt::Key_Left:
        if (!probe)
            MoveCurrentCellBy(0, -1);
        return true;
    case Qt::Key_Right:
        if (!probe)
            MoveCurrentCellBy(0, 1);
        return true;
    case Qt::Key_Up:
        if (!probe)
            MoveCurrentCellBy(-1, 0);
        return true;
    case Qt::Key_Down:
        if (!probe)
            MoveCurrentCellBy(1, 0);
        return true;
    default:
        return false;
    }
}

// Gets the keys the event filter let through. Typing opens an editor only while none is open; an
// ignored event passes to the parent widget.
void CGridCtrl::keyPressEvent(QKeyEvent* event)
{
    bool taken = false;
    GridGuarded([&] { taken = m_editorKind == 0 && TypeIntoNewEditor(event); });
    if (taken)
        event->accept();
    else
        event->ignore(); // on to the dialog
}

// Opens an editor on the current cell and hands it the typed character. It returns false if no
// editor could be opened, and the caller then passes the key on.
bool CGridCtrl::TypeIntoNewEditor(QKeyEvent* key)
{
    const QString text = key->text();
    if (text.isEmpty() || m_currentRow < 0 || m_currentColumn < 0)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // One unprintable character refuses the whole text. This keeps out keys such as Backspace,
    // whose text is a control character.
    for (const QChar ch : text)
        if (!ch.isPrint())
            return false;
    // This is narrower than IsCellEditable: a GridKindDropDownList cell can be edited, but a typed
    // character does not open it.
    if (!TypingEdits(GetColumn(m_currentColumn)->GetKind()))
        return false;
    if (!BeginEdit(m_currentRow, m_currentColumn) || m_editor == nullptr)
        return false;
    // Typing replaces the value.
    QWidget* editor = m_editor;
    // Clearing has to come before the key is sent, or the new character would be lost. Typing 7 on
    // a cell that holds 12 leaves 7.
    ClearText(editor);
    // The key went to the grid before the editor existed, so an equal event is built and sent to
    // the editor directly.
    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text, key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(editor, &typed);
    return true;
}

// Commits the editor and moves the current cell one step on or back, without opening an editor
// there. A refused commit leaves everything where it is.
void CGridCtrl::TabFromEditor(bool back)
{
    // The edited cell is noted first, because the step must start from it after the editor is
    // gone.
    const int row = m_editRow;
    const int column = m_editColumn;
    if (!EndEdit(TRUE, TRUE))
        return;
    // Row by row; the first and the last cell of the grid keep the current cell.
    int nextRow = row;
    // With five columns, Tab in row 2, column 4 gives column 5, which wraps to row 3, column 0.
    // Shift+Tab in row 2, column 0 wraps to row 1, column 4. The counts are read after the commit,
    // which may have changed them.
    int nextColumn = column + (back ? -1 : 1);
    if (nextColumn >= GetColumnCount()) {
        nextColumn = 0;
        ++nextRow;
    } else if (nextColumn < 0) {
        nextColumn = GetColumnCount() - 1;
        --nextRow;
    }
    // The column is below 0 here only if the step back wrapped in a grid that has no columns.
    if (nextRow < 0 || nextRow >= GetRowCount() || nextColumn < 0)
        return;
    SetCurrentCell(nextRow, nextColumn);
    if (m_currentRow >= 0 && m_currentColumn >= 0)
        EnsureCellVisible(m_currentRow, m_currentColumn);
}

void CGridCtrl::MoveCurrentCellBy(int rows, int columns)
{
    if (m_currentRow < 0 || m_currentColumn < 0)
        return;
    // Clamping stops the move at the edges: Up in row 0 asks for row -1 and stays in row 0.
    // std::clamp needs a lower bound no greater than the upper one, so this relies on a current
    // cell meaning that there is at least one row and one column.
    const int row = std::clamp(m_currentRow + rows, 0, GetRowCount() - 1);
    const int column = std::clamp(m_currentColumn + columns, 0, GetColumnCount() - 1);
    SetCurrentCell(row, column);
    if (m_currentRow >= 0 && m_currentColumn >= 0)
        EnsureCellVisible(m_currentRow, m_currentColumn);
}

void CGridCtrl::PageRows(bool down)
{
    // Remembers the current cell's place in the view so that it keeps that place after scrolling.
    // With top row 10 and current row 13 the offset is 3; if the page brings row 25 to the top,
    // row 28 becomes current, or the last row if there are fewer. A cell above or left of the view
    // counts as offset 0.
    const int rowOffset = std::max(m_currentRow - m_topRow, 0);
    const int columnOffset = std::max(m_currentColumn - m_leftColumn, 0);
    VScroll(down ? GridScrollPageDown : GridScrollPageUp);
    // Without a current cell the page keys only scroll.
    if (m_currentRow < 0 || m_currentColumn < 0 || GetRowCount() == 0)
        return;
    SetCurrentCell(std::min(m_topRow + rowOffset, GetRowCount() - 1),
        std::min(m_leftColumn + columnOffset, GetColumnCount() - 1));
}

void CGridCtrl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    HideTip();
    const QPoint point = event->position().toPoint();
    // Kept for the timer, whose ticks carry no position of their own.
    m_pointer = point;
    GridGuarded([&] {
        if (event->button() == Qt::LeftButton)
            OnLeftButtonDown(point, event->modifiers());
        else if (event->button() == Qt::RightButton)
            OnRightButtonDown(point, event->modifiers());
        UpdateCursor(point);
    });
}

// True means the click may go on: no editor was open, or its value was committed. Callers must
// stop on false.
bool CGridCtrl::CommitBeforeClick()
{
    if (m_editorKind == 0)
        return true;
    return EndEdit(TRUE, TRUE) != 0;
}

// Commits any open editor, finds what lies under the pointer and acts on it. Depending on the hit
// it starts a cell drag, row drag, resize or header press, which the move, timer and release
// handlers then carry on.
void CGridCtrl::OnLeftButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    setFocus(Qt::MouseFocusReason);
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // A refused commit ends the click: the editor stays open on its cell.
    if (!CommitBeforeClick())
        return;
    int row = -1;
    int column = -1;
    int hit = HitTest(point, row, column);
    // Only a plain click drops the old selection; with Shift or Ctrl it is added to. Clicks on
    // cells are left out here because a check box or similar cell may still need the selected
    // rows.
    if (!shift && !ctrl && (hit == GridHitRowHeader || hit == GridHitNothing)) {
        SelectAllRows(FALSE);
        hit = HitTest(point, row, column); // the notice may have changed the rows
    }
    switch (hit) {
    case GridHitCell: {
        bool opened = false;
        // The first click on a cell makes it current, and a further click on the current cell
        // opens its editor.
        if (row == m_currentRow && column == m_currentColumn)
            opened = BeginEdit(row, column) != 0;
        else
            SetCurrentCell(row, column);
        // The calls above may have changed the grid, so the hit position is checked again before
        // the column is used.
        if (row >= GetRowCount() || column >= GetColumnCount())
            return;
        int changed = 0;
        switch (GetColumn(column)->GetKind()) {
        case GridKindCheckBox:
            changed = OnCheckBoxClick(row, column, point);
            break;
        case GridKindCycleChoice:
            changed = OnCycleChoice(row, column);
            break;
        case GridKindRadio:
            changed = OnRadioClick(row, column, point);
            break;
        default:
            break;
        }
        if (changed)
            return; // the selection stays: the click may have set every selected row
        SelectAllRows(FALSE);
        // No drag starts over an open editor. The timer keeps the grid scrolling every 200 ms
        // while the pointer is held outside the cells.
        if (!opened && m_editorKind == 0) {
            m_cellDrag = TRUE;
            StartTimer(200);
        }
        break;
    }
    case GridHitColumnHeader:
        // The press only draws the header as pressed. The click itself is decided on release,
        // which needs the column noted here.
        if (m_headerClick) {
            m_headerPress = TRUE;
            m_headerPressColumn = column;
            m_headerPressed = TRUE;
            RepaintRect(Geometry().ColumnHeaderRect(column).adjusted(0, 0, 1, 1));
        }
        break;
    case GridHitColumnBorder:
        m_resize = TRUE;
        m_resizeColumn = column;
        // The old width is kept so that EndMouseModes can put it back when the resize is
        // cancelled.
        m_resizeWidth = GetColumn(column)->GetWidth();
        break;
    case GridHitRowHeader: {
        if (row < 0 || row < m_topRow || row > GetLastVisibleRow())
            break;
        // Shift selects from the current row to the clicked one in either direction: with current
        // row 5, a click on row 2 selects rows 2 to 5. Rows selected elsewhere stay selected.
        if (shift && m_currentRow >= 0) {
            const int from = std::min(m_currentRow, row);
            const int to = std::max(m_currentRow, row);
            for (int r = from; r <= to && r < GetRowCount(); ++r)
                SetRowSelected(r, TRUE);
        } else if (ctrl) {
            SetRowSelected(row, IsRowSelected(row) ? FALSE : TRUE);
        } else {
            SetRowSelected(row, TRUE);
        }
        if (row >= GetRowCount())
            return;
        EnsureRowVisible(row);
        // Without a current cell the row's left column becomes current, so that Shift has
        // a row to start from.
        SetCurrentCell(row, m_currentColumn >= 0 ? m_currentColumn : column);
        if (m_rowDragSelection && row < GetRowCount()) {
            m_rowDrag = TRUE;
            // The drag starts as a range of one row. The anchor stays put while the end follows
            // the pointer.
            m_rowDragAnchor = row;
            m_rowDragEnd = row;
            StartTimer(100);
        }
        break;
    }
    case GridHitCorner:
        SelectAllRows(AreAllRowsSelected() ? FALSE : TRUE);
        break;
    default:
        break;
    }
}

// Selects and moves like the left button, but opens no editor, starts no drag and does not toggle
// check boxes or choices.
void CGridCtrl::OnRightButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    setFocus(Qt::MouseFocusReason);
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
    if (!CommitBeforeClick())
        return;
    int row = -1;
    int column = -1;
    int hit = HitTest(point, row, column);
    // Captures row by reference, so after the second hit test it judges the new row.
    auto inView = [&] { return row >= 0 && row >= m_topRow && row <= GetLastVisibleRow(); };
    // A right click on the header of a selected row keeps the whole selection; on an unselected
    // row, or on empty space, the old selection goes first.
    if (plain && (hit == GridHitNothing || (hit == GridHitRowHeader && (!inView() || !IsRowSelected(row))))) {
        SelectAllRows(FALSE);
        hit = HitTest(point, row, column);
    }
    switch (hit) {
    case GridHitRowHeader:
        if (!inView())
            break;
        SetRowSelected(row, TRUE);
        if (row >= GetRowCount())
            return;
        EnsureRowVisible(row);
        SetCurrentCell(row, m_currentColumn >= 0 ? m_currentColumn : column);
        break;
    case GridHitCorner:
        SelectAllRows(AreAllRowsSelected() ? FALSE : TRUE);
        break;
    case GridHitCell:
        SetCurrentCell(row, column);
        // The same rule for cells: a right click inside a selected row leaves the other selected
        // rows alone.
        if (row < GetRowCount() && !IsRowSelected(row))
            SelectAllRows(FALSE);
        break;
    default:
        break;
    }
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint point = event->position().toPoint();
    m_pointer = point;
    GridGuarded([&] {
        OnMouseMoveTo(point);
        UpdateCursor(point);
        if (event->buttons() == Qt::NoButton)
            UpdateTip(point, false);
    });
}

// Carries on whichever mode the button press started; with none running it does nothing.
void CGridCtrl::OnMouseMoveTo(const QPoint& point)
{
    if (m_rowDrag) {
        const GridGeometry geometry = Geometry();
        const int last = geometry.LastVisibleRow();
        for (int row = m_topRow; row <= last; ++row) {
            const QRect rect = geometry.RowRect(row);
            // Only the height of the pointer counts, so the drag goes on beside the row headers. A
            // row starting at 20 and 20 high takes y from 21 to 40. Above or below the rows
            // nothing matches, and the timer takes over.
            if (rect.top() < point.y() && point.y() <= rect.top() + rect.height()) {
                ExtendRowSelection(row);
                break;
            }
        }
    } else if (m_cellDrag) {
        int row = -1;
        int column = -1;
        const int hit = HitTest(point, row, column);
        // Relies on the numeric order of the hit codes: those above GridHitRowHeader are left out.
        // Comparing with the current cell avoids setting it again for each move inside the same
        // cell.
        if (hit <= GridHitRowHeader && row >= 0 && column >= 0 && (row != m_currentRow || column != m_currentColumn))
            SetCurrentCell(row, column);
    } else if (m_resize) {
        if (m_resizeColumn < 0 || m_resizeColumn >= GetColumnCount())
            return;
        // The width is the distance from the column's left edge: edge 120 and pointer 200 give 80.
        // Positions at or left of the edge, or outside the viewport, are skipped, so the width
        // stays above 0.
        const int left = Geometry().CellRect(m_topRow, m_resizeColumn).left();
        if (point.x() > left && point.x() >= 0 && point.x() < viewport()->width())
            SetColumnWidth(m_resizeColumn, point.x() - left);
    } else if (m_headerPress) {
        int row = -1;
        int column = -1;
        const int hit = HitTest(point, row, column);
        // The border counts as part of the header here, so the header stays pressed near its edge.
        // It is repainted only when the state changes.
        const BOOL pressed = (hit == GridHitColumnHeader || hit == GridHitColumnBorder) && column == m_headerPressColumn;
        if (pressed != m_headerPressed) {
            m_headerPressed = pressed;
            RepaintRect(Geometry().ColumnHeaderRect(m_headerPressColumn).adjusted(0, 0, 1, 1));
        }
    }
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint point = event->position().toPoint();
    m_pointer = point;
    if (event->button() == Qt::LeftButton)
        GridGuarded([&] { OnLeftButtonUp(point); });
}

void CGridCtrl::OnLeftButtonUp(const QPoint& point)
{
    if (m_rowDrag || m_cellDrag) {
        m_rowDrag = FALSE;
        m_cellDrag = FALSE;
        m_rowDragAnchor = m_rowDragEnd = -1;
        m_timer.stop();
    }
    // The width was already applied while the mouse moved, so ending the mode is enough to keep
    // it.
    m_resize = FALSE;
    if (m_headerPress) {
        // The column is copied and the mode cleared before OnHeaderClick runs, so that the handler
        // finds no header press still going on.
        const int pressed = m_headerPressColumn;
        int row = -1;
        int column = -1;
        const int hit = HitTest(point, row, column);
        m_headerPress = FALSE;
        m_headerPressed = FALSE;
        m_headerPressColumn = -1;
        if (pressed < GetColumnCount())
            RepaintRect(Geometry().ColumnHeaderRect(pressed).adjusted(0, 0, 1, 1));
        // Releasing over another column or away from the headers cancels the click.
        if ((hit == GridHitColumnHeader || hit == GridHitColumnBorder) && column == pressed)
            OnHeaderClick(pressed);
    }
    UpdateCursor(point);
}

// Qt sends this instead of the second press, so OnLeftButtonDown does not run for it. A column
// border fits the column, and a cell opens its editor.
void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    m_pointer = point;
    GridGuarded([&] {
        // An editor whose commit the first click could not make stays where it is.
        if (!CommitBeforeClick())
            return;
        int row = -1;
        int column = -1;
        const int hit = HitTest(point, row, column);
        if (hit == GridHitColumnBorder)
            AutoFitColumn(column);
        else if (hit == GridHitCell)
            BeginEdit(row, column);
    });
}

// Makes the selection run from the anchor to the given row: first it selects up to the new end,
// then it deselects what only the old range covered. With anchor 5, old end 9 and new end 7, rows
// 6 and 7 are selected and 8 and 9 deselected. The anchor row itself is not touched.
void CGridCtrl::ExtendRowSelection(int row)
{
    if (!m_rowDrag || !m_rowDragSelection)
        return;
    const int anchor = m_rowDragAnchor;
    const int previous = m_rowDragEnd;
    if (row < 0 || row >= GetRowCount() || anchor < 0 || anchor >= GetRowCount())
        return;
    // Each SetRowSelected sends a notice: the row count is read again every step.
    if (row != anchor) {
        const int step = row > anchor ? 1 : -1;
        for (int r = anchor + step; r >= 0 && r < GetRowCount(); r += step) {
            SetRowSelected(r, TRUE);
            if (r == row)
                break;
        }
    }
    if (previous >= 0 && previous != anchor) {
        const int step = previous > anchor ? 1 : -1;
        const int reach = (row - anchor) * step; // how far the new range goes the old way
        for (int r = anchor + step; r >= 0 && r < GetRowCount(); r += step) {
            // If the drag crossed the anchor, reach is negative and the whole old side is
            // deselected: anchor 5, old end 9 and new row 3 give -2, so rows 6 to 9 go.
            if ((r - anchor) * step > reach)
                SetRowSelected(r, FALSE);
            if (r == previous)
                break;
        }
    }
    // The notices may have removed the row. The stored end is what the next call takes as the old
    // range.
    if (row < GetRowCount()) {
        SetCurrentCell(row, m_currentColumn >= 0 ? m_currentColumn : m_leftColumn);
        m_rowDragEnd = row;
    }
}

void CGridCtrl::StartTimer(int interval)
{
    m_timer.start(interval);
}

void CGridCtrl::OnTimer(UINT id)
{
    if (id != kGridSelectionTimer)
        return;
    int row = -1;
    int column = -1;
    // Uses the last known pointer position, since a mouse held still outside the grid sends no
    // moves while scrolling has to go on.
    const int hit = HitTest(m_pointer, row, column);
    if (m_rowDrag)
        RowDragTick(hit, m_pointer);
    else if (m_cellDrag)
        CellDragTick(hit, m_pointer);
}

void CGridCtrl::RowDragTick(int hit, const QPoint& point)
{
    const int top = m_topRow;
    const int left = m_leftColumn;
    switch (hit) {
    case GridHitColumnHeader:
    case GridHitColumnBorder:
        if (top > 0)
            SetTopLeft(top - 1, left);
        // The top row is read again from the member, because SetTopLeft may just have changed it.
        ExtendRowSelection(m_topRow);
        break;
    case GridHitCorner:
        SetTopLeft(top > 0 ? top - 1 : top, left > 0 ? left - 1 : left);
        ExtendRowSelection(m_topRow);
        break;
    case GridHitNothing: {
        const int width = viewport()->width();
        const int height = viewport()->height();
        int newTop = top;
        int newLeft = left;
        int end = m_rowDragEnd;
        if (point.x() < 0) {
            if (left > 0)
                --newLeft;
        } else if (point.x() >= width) {
            if (left < GetColumnCount() - 1)
                ++newLeft;
        }
        if (point.y() < 0) {
            if (top > 0)
                --newTop;
            if (end > 0)
                --end;
        } else if (point.y() >= height) {
            // Below the grid the step depends on how far the pointer is past the bottom and on how
            // many rows remain below the last visible one. The selection end moves by the same
            // step.
            const int last = GetLastVisibleRow();
            const int step = GridGeometry::AutoScrollStep(point.y() - height, GetRowCount() - 1 - last);
            newTop += step;
            end = last + step;
        }
        // The selection follows only if SetTopLeft returns nonzero.
        if (SetTopLeft(newTop, newLeft))
            ExtendRowSelection(end);
        break;
    }
    default:
        break;
    }
}

// Scrolls like RowDragTick, but takes the current cell along instead of a row selection.
void CGridCtrl::CellDragTick(int hit, const QPoint& point)
{
    if (m_currentRow < 0 || m_currentColumn < 0)
        return;
    const int top = m_topRow;
    const int left = m_leftColumn;
    switch (hit) {
    case GridHitColumnHeader:
    case GridHitColumnBorder:
        if (top > 0 && SetTopLeft(top - 1, left))
            SetCurrentCell(m_topRow, m_currentColumn);
        break;
    case GridHitRowHeader:
        if (left > 0 && SetTopLeft(top, left - 1))
            SetCurrentCell(m_currentRow, m_leftColumn);
        break;
    case GridHitCorner:
        if (SetTopLeft(top > 0 ? top - 1 : top, left > 0 ? left - 1 : left))
            SetCurrentCell(m_topRow, m_leftColumn);
        break;
    case GridHitNothing: {
        const int width = viewport()->width();
        const int height = viewport()->height();
        int newTop = top;
        int newLeft = left;
        int row = m_currentRow;
        int column = m_currentColumn;
        // Both directions are handled in one tick, so a pointer beyond a corner moves diagonally:
        // from top row 10, left column 4 and current cell 10, 4, a pointer above and to the left
        // leads to row 9, column 3.
        if (point.x() < 0) {
            newLeft = std::max(left - 1, 0);
            column = std::max(column - 1, 0);
        } else if (point.x() >= width) {
            if (GetLastVisibleColumn() < GetColumnCount() - 1)
                ++newLeft;
            column = std::min(column + 1, GetColumnCount() - 1);
        }
        if (point.y() < 0) {
            newTop = std::max(top - 1, 0);
            row = std::max(row - 1, 0);
        } else if (point.y() >= height) {
            if (GetLastVisibleRow() < GetRowCount() - 1)
                ++newTop;
            row = std::min(row + 1, GetRowCount() - 1);
        }
        if (SetTopLeft(newTop, newLeft))
            SetCurrentCell(row, column);
        break;
    }
    default:
        break;
    }
}

// Ends every mouse mode and stops the timer. Header and column indexes are checked against the
// current count, as columns may have gone since the press.
void CGridCtrl::EndMouseModes(bool undoResize)
{
    m_cellDrag = FALSE;
    m_rowDrag = FALSE;
    m_rowDragAnchor = m_rowDragEnd = -1;
    m_timer.stop();
    if (m_resize) {
        m_resize = FALSE;
        if (undoResize && m_resizeColumn >= 0 && m_resizeColumn < GetColumnCount())
            SetColumnWidth(m_resizeColumn, m_resizeWidth);
    }
    if (m_headerPress) {
        const int column = m_headerPressColumn;
        m_headerPress = FALSE;
        m_headerPressed = FALSE;
        m_headerPressColumn = -1;
        if (column >= 0 && column < GetColumnCount())
            RepaintRect(Geometry().ColumnHeaderRect(column).adjusted(0, 0, 1, 1));
    }
    // Must come after the resize flag is cleared, or UpdateCursor would keep showing the resize
    // cursor.
    if (m_cursorShown != 0)
        UpdateCursor(m_pointer);
}

void CGridCtrl::CancelMode()
{
    // The editor is destroyed without EndEdit, so its text is not committed. The cell is noted
    // first and repainted with a margin of 2 pixels on each side.
    if (m_editorKind != 0) {
        const int row = m_editRow;
        const int column = m_editColumn;
        DestroyEditor();
        if (row >= 0 && row < GetRowCount() && column >= 0 && column < GetColumnCount())
            RepaintRect(Geometry().CellRect(row, column).adjusted(-2, -2, 2, 2));
    }
    EndMouseModes(true);
}

// Works with three codes: 0 for the default cursor, 1 for column resizing and 2 for the row header
// and corner. During a resize the code stays 1 even when the pointer leaves the border.
void CGridCtrl::UpdateCursor(const QPoint& point)
{
    int shown = 0;
    if (m_resize) {
        shown = 1;
    } else {
        int row = -1;
        int column = -1;
        switch (HitTest(point, row, column)) {
        case GridHitColumnBorder:
            shown = 1;
            break;
        case GridHitRowHeader:
        case GridHitCorner:
            shown = 2;
            break;
        default:
            break;
        }
    }
    // Mouse moves come often, so the widget's cursor is set only when the code changes.
    if (shown == m_cursorShown)
        return;
    m_cursorShown = shown;
    if (shown == 1)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (shown == 2)
        viewport()->setCursor(MakeQCursor(LoadProgramCursor(IDC_PROGRAM_GRIDROW)));
    else
        viewport()->unsetCursor();
}

void CGridCtrl::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    GridGuarded([&] { ApplyImeMode(); });
}

// Focus in the editor or another child counts as focus in the grid.
bool CGridCtrl::HasFocusWithin() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == this || isAncestorOf(focus));
}

// Accepts any indexes, including the -1 of a missing current cell, so callers need not check
// first. The column's kind must use an editor, and the cell must exist and allow editing.
bool CGridCtrl::IsCellEditable(int row, int column) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return false;
    switch (GetColumn(column)->GetKind()) {
    case GridKindEdit:
    case GridKindMultiLineEdit:
    case GridKindOtherEdit:
    case GridKindDropDownList:
    case GridKindDropDownCombo:
    case GridKindDate:
        break;
    default:
        return false;
    }
    const CGridCell* cell = GetRow(row)->FindCell(column);
    return cell != nullptr && cell->IsEditable();
}

void CGridCtrl::ApplyImeMode()
{
    if (!IsCellEditable(m_currentRow, m_currentColumn))
        return;
    const int mode = GetColumn(m_currentColumn)->GetImeMode();
    // Mode 1 turns the input method off and mode 2 turns it on; other values leave it as it
    // stands.
    if (mode != 1 && mode != 2)
        return;
    // The platform's input methods have no portable full-width native mode: open only enables.
    const bool open = mode == 2;
    setAttribute(Qt::WA_InputMethodEnabled, open);
    // Each widget has its own attribute, and in an editable combo box the inner line edit takes
    // the text, so it must be set there too.
    if (m_editor != nullptr) {
        m_editor->setAttribute(Qt::WA_InputMethodEnabled, open);
        if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()); combo != nullptr && combo->lineEdit() != nullptr)
            combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, open);
    }
    // Makes the platform ask again whether input is enabled; changing the attribute alone may go
    // unnoticed while the focus stays put.
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

// Does for composed text what TypeIntoNewEditor does for plain keys: it opens an editor and
// forwards the event to it. If no editor takes it, the base class gets the event.
void CGridCtrl::inputMethodEvent(QInputMethodEvent* event)
{
    bool passed = false;
    GridGuarded([&] {
        if (m_editorKind != 0 || m_currentRow < 0 || m_currentColumn < 0)
            return;
        // An event with neither preedit nor committed text must not open an editor.
        if (event->preeditString().isEmpty() && event->commitString().isEmpty())
            return;
        if (!TypingEdits(GetColumn(m_currentColumn)->GetKind()))
            return;
        // The composition goes on in the new editor.
        if (BeginEdit(m_currentRow, m_currentColumn) && m_editor != nullptr) {
            QCoreApplication::sendEvent(m_editor, event);
            passed = true;
        }
    });
    if (!passed)
        QAbstractScrollArea::inputMethodEvent(event);
}

void CGridCtrl::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    WatchWindow();
}

void CGridCtrl::hideEvent(QHideEvent* event)
{
    HideTip();
    QAbstractScrollArea::hideEvent(event);
}

// Moves the event filter to the window the grid now sits in. Called on each show, since the grid
// may have been given another parent while hidden; the comparison keeps the work to real changes.
void CGridCtrl::WatchWindow()
{
    QWidget* top = window();
    if (top == m_watchedWindow)
        return;
    if (m_watchedWindow != nullptr && m_watchedWindow != this)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    if (top != this)
        top->installEventFilter(this);
}
