// The program's own table control.
#pragma once

#include "GridGeometry.h"
#include "GridNotify.h"
#include "Mfc.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class CGridColumn;
class CGridRow;
class QKeyEvent;
class QLabel;
class QPainter;

/// What the grid is doing with the user's input; at most one at a time.
enum GridMode : int {
    GridModeIdle = 0,
    GridModeEditing = 1,      // an in-place editor is open
    GridModeCellDrag = 2,     // a press on a cell moves the current cell while held
    GridModeRowDrag = 3,      // a press in the row header extends the row selection while held
    GridModeColumnResize = 4, // a column border is dragged
    GridModeHeaderPress = 5,  // a column header is held down
};

/// The in-place editors' control ids, also their object names.
constexpr int IDC_GRID_EDITOR = 1090;
constexpr int IDC_GRID_EDITOR_BUTTON = 1091;
/// The grid's one timer: it scrolls while a drag holds the pointer outside the cells.
constexpr UINT kGridSelectionTimer = 1;

/// A table of CGridRow records in columns described by CGridColumn records, with a column
/// header band at the top, a row header band at the left, one current cell, a row selection
/// and scrolling by whole rows and columns; it paints its viewport itself. The grid keeps deep
/// copies of the records its owner inserts and deletes them. Notices go to the owner set with
/// SetOwner, else to the nearest ancestor widget that implements GridNotifySink.
///
/// Row and column arguments are indexes; an index outside the rows or columns raises
/// CInvalidArgException, except in SetCurrentCell, SetTopLeft and HitTest, which answer 0 or
/// GridHitNothing. Results are 1 for success and 0 for failure unless said otherwise.
///
/// The user moves the current cell by mouse and keys, selects rows in the row header, edits
/// cells in place (an editor of the column's kind over the cell), clears them with Delete,
/// clicks check-box, cycle and radio cells, resizes and fits columns and reads cut-off texts in
/// tooltips. Keys are taken by an event filter on the grid and its editors before anything
/// else sees them. Notices are sent synchronously: a receiver may call back into the grid, and
/// the grid looks its rows up again after every notice it sends.
class CGridCtrl : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CGridCtrl(QWidget* parent = nullptr);
    ~CGridCtrl() override;

    /// The receiver of the notices (not owned); null sends them to the nearest ancestor that
    /// implements GridNotifySink.
    void SetOwner(GridNotifySink* owner) { m_owner = owner; }
    GridNotifySink* GetOwner() const { return m_owner; }
    int GetControlId() const { return m_controlId; }
    void SetControlId(int id) { m_controlId = id; }

    /// Inserts a copy at the index (at the end when past it); 1.
    int InsertColumn(int index, const CGridColumn& column);
    /// Inserts a copy at the index (at the end when past it or negative) and becomes its owner.
    /// With `redraw` repaints from that row down and updates the scroll bars; without it the
    /// owner calls UpdateScrollBars once it has inserted all rows. The index used.
    int InsertRow(int index, const CGridRow& row, BOOL redraw = TRUE);
    /// Deletes the row and moves the current cell off it; 1.
    int DeleteRow(int row);
    /// Deletes every row, scrolls to the top left and clears the current cell; 1.
    int DeleteAllRows(BOOL redraw = TRUE);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    /// The grid's own record.
    CGridColumn* GetColumn(int column) const;
    /// The grid's own record.
    CGridRow* GetRow(int row) const;
    /// 1 when unchanged; 0 for a negative width.
    int SetColumnWidth(int column, int width);

    /// Makes the cell current, or none with -1 and -1; repaints the old and new cells and their
    /// headers and sends GRIDN_CURRENTCHANGED. 1 without a notice when it is already current; 0
    /// for a cell outside the grid. It neither scrolls nor touches an open editor.
    int SetCurrentCell(int row, int column);
    int GetCurrentRow() const { return m_currentRow; }
    int GetCurrentColumn() const { return m_currentColumn; }
    /// The row's ClearValue with the column's kind; on success repaints the cell and calls
    /// OnCellValueChanged. Its result.
    int ClearCell(int row, int column);

    /// Selects or clears one row as its selection mode allows, repaints it and sends
    /// GRIDN_SELECTIONCHANGED; 1 without a notice when the flag already is as asked, 0 for a
    /// row that cannot be selected.
    int SetRowSelected(int row, BOOL selected);
    /// Every row of selection mode 1 takes the flag; sends GRIDN_SELECTIONCHANGED; 1.
    int SelectAllRows(BOOL selected);
    BOOL IsRowSelected(int row) const;
    int GetSelectedRowCount() const;
    /// Fills the array with the selected rows' indexes in ascending order; their number.
    int GetSelectedRows(CDWordArray& rows) const;
    /// TRUE when some row can be selected and every such row is.
    BOOL AreAllRowsSelected() const;

    /// Scrolls so that the row and column are the top row and left column. When all rows fit
    /// the row becomes 0; 0 for a row or column outside the grid (so always without rows).
    int SetTopLeft(int row, int column);
    int GetTopRow() const { return m_topRow; }
    int GetLeftColumn() const { return m_leftColumn; }
    /// Scrolls the least needed to show the row whole; the left column stays.
    void EnsureRowVisible(int row);
    /// Scrolls the least needed to show the cell whole.
    void EnsureCellVisible(int row, int column);
    /// The vertical scroll bar's request (as its codes); nothing without rows or range.
    void VScroll(int request, int position = 0);
    /// The horizontal scroll bar's request; nothing without range.
    void HScroll(int request, int position = 0);

    /// A GridHitCode for a viewport point.
    int HitTest(const QPoint& point, int& row, int& column) const;
    /// Viewport rectangles; the header ones are empty and answer 0 when the header is hidden.
    int GetCellRect(int row, int column, QRect& rect) const;
    int GetRowRect(int row, QRect& rect) const;
    int GetColumnHeaderRect(int column, QRect& rect) const;
    int GetRowHeaderRect(int row, QRect& rect) const;
    int GetVisibleRowCount() const;
    int GetLastVisibleRow() const;
    int GetLastVisibleColumn() const;
    /// The layout as it stands.
    GridGeometry Geometry() const;

    /// Shows or hides the row header, repainting when it changes; 1.
    int ShowRowHeader(BOOL show);
    int IsRowHeaderShown() const { return m_rowHeaderShown; }
    /// Dragging in the row header extends the row selection; 1.
    int EnableRowDragSelection(BOOL enable);
    int IsRowDragSelectionEnabled() const { return m_rowDragSelection; }
    /// Clicks on a column header are reported; 1.
    int EnableHeaderClick(BOOL enable);
    int IsHeaderClickEnabled() const { return m_headerClick; }
    /// The fill of selected rows; the palette's highlight until set.
    void SetSelectedRowColor(COLORREF color);
    /// The fill of the current column's and row's headers; the palette's highlight until set.
    void SetCurrentHeaderColor(COLORREF color);
    /// The border lines of those headers; the palette's highlight until set.
    void SetCurrentHeaderBorderColor(COLORREF color);

    int GetRowHeight() const { return m_rowHeight; }
    int GetColumnHeaderHeight() const { return m_columnHeaderHeight; }
    int GetRowHeaderWidth() const { return m_rowHeaderWidth; }
    BOOL IsGridLinesShown() const { return m_gridLines; }
    /// Rows per wheel notch.
    int GetWheelLines() const { return m_wheelLines; }
    /// Sets both bars' ranges, pages and positions from the layout.
    void UpdateScrollBars();

    /// Opens the in-place editor of a cell: discards an open one, makes the cell current and
    /// shows it, then fills the editor of the column's kind (kinds 1 to 5 and 9) and gives it
    /// the focus. 0 when the cell cannot become current, is missing or locked, has no editor,
    /// or the row refuses.
    int BeginEdit(int row, int column);
    /// With `store` commits the open editor into the cell it was opened for (a refusal puts the
    /// stored value back, keeps the editor open with its text selected and answers 0); with
    /// `close` destroys it and gives the focus back to the grid. 0 when no editor is open.
    int EndEdit(BOOL store, BOOL close);
    int GetEditorKind() const { return m_editorKind; }
    /// The open editor, or null.
    QWidget* GetEditor() const { return m_editor.data(); }
    /// The cell the open editor was opened for; -1 and -1 when none is open.
    int GetEditRow() const { return m_editorKind != 0 ? m_editRow : -1; }
    int GetEditColumn() const { return m_editorKind != 0 ? m_editColumn : -1; }
    GridMode GetMode() const;
    /// Ends what the mouse is doing when the grid's window is blocked: discards an open editor,
    /// ends drags and a header press and restores the width a column resize began with.
    void CancelMode();
    /// A tick of the grid's timer (kGridSelectionTimer, every 200 ms during a cell drag and
    /// every 100 ms during a row drag): scrolls towards the pointer held outside the cells.
    void OnTimer(UINT id);
    /// The timer's period while it runs, else 0.
    int GetTimerInterval() const { return m_timer.isActive() ? m_timer.interval() : 0; }

    /// A click at `point` in a check-box cell (kind 6): inside the box it toggles the value,
    /// notifies and gives every other selected row the same value when the clicked row is
    /// selected; 1. 0 outside the box, for another kind or when the row refuses.
    virtual int OnCheckBoxClick(int row, int column, const QPoint& point);
    /// Advances a cycle cell (kind 7) to its next choice, wrapping to 0, and spreads it to the
    /// other selected rows as a check-box click does; 1, or 0 when the row refuses.
    virtual int OnCycleChoice(int row, int column);
    /// A click in a radio cell (kind 8): inside the box a false value becomes true with one
    /// notice, and the first other row holding true is cleared; 1. 0 for a true value, outside
    /// the box or for another kind.
    virtual int OnRadioClick(int row, int column, const QPoint& point);
    /// The drop-down editor's choice was confirmed: sends GRIDN_DROPDOWNSELECT and commits
    /// without closing.
    virtual void OnDropDownSelect();
    /// A press and release on one column header: sends GRIDN_HEADERCLICK with row -1.
    virtual void OnHeaderClick(int column);
    /// Fits the column's width to the widest of its caption and its cells.
    virtual void AutoFitColumn(int column);
    /// Space: the current cell's check box, radio button or cycle as if clicked at its centre.
    virtual void ActivateCurrentCell();
    /// Delete: clears the current cell unless a row is selected.
    virtual void ClearCurrentCell();
    /// Called when an editor has been filled, before it is placed and shown.
    virtual void OnBeginEdit(int row, int column, int editorKind, QWidget* editor);

    /// Sends a notice to the owner, else to the nearest ancestor sink; the answer, 0 for none.
    int Notify(UINT code, int row, int column, const QVariant& value = QVariant());
    /// Sends a notice to the nearest ancestor sink, passing by the owner; the answer, 0 for none.
    int NotifyParent(UINT code, int row, int column, const QVariant& value = QVariant());
    /// A value changed: sends GRIDN_VALUECHANGED.
    virtual void OnCellValueChanged(int row, int column);

    /// Paints the part of the viewport in `rect`: background, headers, cells, then the
    /// current-cell frame.
    void Paint(QPainter& painter, const QRect& rect);
    /// The header bands, with the current column's and row's highlight and the sort marks.
    virtual void DrawHeaders(QPainter& painter);
    /// The visible cells: the selected-row fill, the grid lines and each row's DrawCell.
    virtual void DrawCells(QPainter& painter);
    /// Inverts a 3-pixel frame over the current cell; drawn twice, the pixels come back.
    virtual void DrawCurrentCellFrame(QPainter& painter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    /// Creates the hidden editor of a kind for a column (kind 9 with its "..." button); 0 for
    /// a kind without an editor.
    int CreateEditor(int kind, int column);
    /// Destroys an open in-place editor (its value is not stored).
    void DestroyEditor();
    /// Moves an open editor over its cell: text editors widened to their text, kind 2 three
    /// rows tall, drop-downs as wide as their entries, kind 9's button at the right end; 0 when
    /// none is open.
    virtual int PositionEditor();
    /// The keys the grid takes for itself, from the grid or an editor; true when the key is
    /// eaten. With `probe` it only answers (for the shortcut override) and changes nothing.
    bool PreTranslateKey(QKeyEvent* key, bool probe);

    /// Repaints a viewport rectangle.
    void RepaintRect(const QRect& rect);
    /// Repaints a cell enlarged by 2 pixels for its frame, with its column and row headers.
    void RepaintCellAndHeaders(int row, int column);
    /// Repaints a visible row and its row header.
    void RepaintRow(int row);

    QColor SelectedRowColor() const;
    QColor CurrentHeaderColor() const;
    QColor CurrentHeaderBorderColor() const;
    /// A colour of the palette's active group.
    QColor SystemColor(int role) const;

    // The in-place editor: its kind (0 when none is open), the editor and, for kind 9, its
    // button. Both are children of the grid.
    int m_editorKind = 0;
    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_button;
    // A column header held down: its column and whether it is drawn pressed.
    BOOL m_headerPress = FALSE;
    int m_headerPressColumn = -1;
    BOOL m_headerPressed = FALSE;

private:
    void OnLeftButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    void OnRightButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    void OnMouseMoveTo(const QPoint& point);
    void OnLeftButtonUp(const QPoint& point);
    /// Commits and closes an open editor before a click; false when the commit was refused.
    bool CommitBeforeClick();
    /// Selects the rows from the anchor of a row drag to `row` and clears the rest of the
    /// previous range; `row` becomes current.
    void ExtendRowSelection(int row);
    void RowDragTick(int hit, const QPoint& point);
    void CellDragTick(int hit, const QPoint& point);
    /// Ends drags and a header press; a resize keeps its width unless `undoResize`.
    void EndMouseModes(bool undoResize);
    void StartTimer(int interval);
    /// Gives the same value to every other selected row through `set`, notifying each.
    template <class Set>
    void SpreadToSelectedRows(int row, int column, Set set);
    /// The printable character that starts an edit, sent on to the new editor; true when taken.
    bool TypeIntoNewEditor(QKeyEvent* key);
    void MoveCurrentCellBy(int rows, int columns);
    /// Tab in an open editor: commits it and makes the next cell current (the previous one
    /// going back), row by row; a refused commit keeps the editor.
    void TabFromEditor(bool back);
    void PageRows(bool down);
    /// Opens or closes the input method for the current cell's column while the focus is in the
    /// grid.
    void ApplyImeMode();
    bool HasFocusWithin() const;
    /// True when the column's kind has an editor and the row's cell takes changes.
    bool IsCellEditable(int row, int column) const;
    /// Places the cursor for a viewport point: the split cursor on borders and while resizing,
    /// the row cursor over the row header and the corner.
    void UpdateCursor(const QPoint& point);
    /// Shows the tooltip of a cut-off cell under the point, or hides it; `now` is the
    /// platform's tooltip request (later tips show at once).
    void UpdateTip(const QPoint& point, bool now);
    void HideTip();
    /// The size a cell's content needs, as its row measures it.
    QSize MeasureCellContent(int row, int column);
    void WatchWindow();
    void UpdateColumnHeaderHeight();
    void UpdateRowHeaderWidth();
    /// Checks a row or column index; raises CInvalidArgException outside.
    void CheckRow(int row) const;
    void CheckColumn(int column) const;
    /// Sets a bar's range and page, enabling it only for a positive maximum.
    void ApplyScrollInfo(QScrollBar* bar, const GridScrollInfo& info, int position);
    /// Sets a bar's position without scrolling again.
    void SetBarValue(QScrollBar* bar, int value);
    void OnVerticalAction(int action);
    void OnHorizontalAction(int action);
    /// The sink that takes notices: the owner unless `parentOnly`, else the nearest ancestor.
    GridNotifySink* NoticeSink(bool parentOnly) const;
    int SendNotice(GridNotifySink* sink, UINT code, int row, int column, const QVariant& value);

    std::vector<std::unique_ptr<CGridColumn>> m_columns;
    std::vector<std::unique_ptr<CGridRow>> m_rows;
    int m_rowHeight = 20;
    int m_columnHeaderHeight = 0;
    int m_rowHeaderWidth = 0;
    int m_topRow = 0;
    int m_leftColumn = 0;
    BOOL m_gridLines = TRUE;
    BOOL m_columnHeaderShown = TRUE;
    BOOL m_rowHeaderShown = TRUE;
    BOOL m_rowDragSelection = TRUE;
    BOOL m_headerClick = TRUE;
    std::optional<QColor> m_selectedRowColor;
    std::optional<QColor> m_currentHeaderColor;
    std::optional<QColor> m_currentHeaderBorderColor;
    int m_wheelLines = 3;
    // Wheel turns not yet worth a row, in 1/120 of a notch times the wheel lines.
    int m_wheelRemainder = 0;
    int m_currentRow = -1;
    int m_currentColumn = -1;
    GridNotifySink* m_owner = nullptr;
    int m_controlId = 0;
    // Set while the grid moves a bar itself, so that the bar's change does not scroll again.
    bool m_settingBars = false;

    // The cell the open editor was opened for.
    int m_editRow = -1;
    int m_editColumn = -1;
    BOOL m_cellDrag = FALSE;
    BOOL m_rowDrag = FALSE;
    int m_rowDragAnchor = -1;
    int m_rowDragEnd = -1;
    BOOL m_resize = FALSE;
    int m_resizeColumn = -1;
    int m_resizeWidth = 0;
    // The last pointer position the viewport saw; the timer scrolls towards it.
    QPoint m_pointer;
    QTimer m_timer;
    // The grid's top-level window, watched for being blocked by a modal one.
    QPointer<QWidget> m_watchedWindow;
    // The cursor the viewport shows: 0 its own, 1 the split cursor, 2 the row cursor.
    int m_cursorShown = 0;
    QLabel* m_tip = nullptr;
    int m_tipRow = -1;
    int m_tipColumn = -1;
    // Once a tip was shown, the next ones show as soon as the pointer reaches their cell.
    bool m_tipAtOnce = false;
    // Rows deleted while a notice is out: a row's own operation may still be running.
    int m_sendDepth = 0;
    std::vector<std::unique_ptr<CGridRow>> m_retiredRows;
};
