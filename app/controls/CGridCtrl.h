// The program's own table control.
#pragma once

#include "GridGeometry.h"
#include "GridNotify.h"
#include "Mfc.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class CGridColumn;
class CGridRow;
class QPainter;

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
/// The mouse, the keys, the in-place editors and the value actions come on top of this: the
/// geometry (Geometry, HitTest, the rectangles), the scroll entries (VScroll, HScroll,
/// SetTopLeft) and the editor state (m_editorKind, m_editor, DestroyEditor, PositionEditor)
/// are what they build on.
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
    /// headers. 0 for a cell outside the grid.
    int SetCurrentCell(int row, int column);
    int GetCurrentRow() const { return m_currentRow; }
    int GetCurrentColumn() const { return m_currentColumn; }
    /// The row's ClearValue with the column's kind; on success repaints the cell and calls
    /// OnCellValueChanged. Its result.
    int ClearCell(int row, int column);

    /// Selects or clears one row as its selection mode allows and repaints it; 0 for a row
    /// that cannot be selected.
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
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    /// Destroys an open in-place editor (its value is not stored).
    void DestroyEditor();
    /// Moves an open editor over the current cell; 0 when none is open.
    virtual int PositionEditor();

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
};
