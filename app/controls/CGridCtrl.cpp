/*
 * Keeps the grid's rows, columns, current cell, selection and scroll position, and reports changes
 * to a notice sink. Layout questions go to a GridGeometry built afresh from the present fields, so
 * code that moves the top row updates the row header width first and the scroll bars after it.
 * Scrolling by bar or wheel ends in VScroll or HScroll, and the result is written back to the bars
 * under m_settingBars, which keeps that write from being taken as a new scroll. Notices run the
 * owner's code in the middle of an operation, so rows deleted meanwhile are parked in
 * m_retiredRows.
 */
#include "CGridCtrl.h"

#include "CGridColumn.h"
#include "CGridRow.h"
#include "GridGuarded.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// A COLORREF has red in its lowest byte, the reverse of Qt's packed colour, so the channels are
// taken out one by one.
QColor ColorOf(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace

CGridCtrl::CGridCtrl(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before a paint, so Paint has to cover the whole update
    // rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    const int lines = QApplication::wheelScrollLines();
    // Zero lines would leave the wheel without effect and a negative count would turn it round, so
    // both become 3.
    m_wheelLines = lines > 0 ? lines : 3;
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        bar->setRange(0, 0);
        bar->setPageStep(0);
        bar->setEnabled(false);
    }
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &CGridCtrl::OnVerticalAction);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, &CGridCtrl::OnHorizontalAction);
    // The cursor and the tooltips follow the pointer without a button held.
    viewport()->setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    installEventFilter(this);
    connect(&m_timer, &QTimer::timeout, this, [this] { GridGuarded([&] { OnTimer(kGridSelectionTimer); }); });
    // The height comes first: the row header width is worked out from the last visible row, and
    // the geometry asked for that row carries the header height.
    UpdateColumnHeaderHeight();
    UpdateRowHeaderWidth();
}

CGridCtrl::~CGridCtrl()
{
    m_timer.stop();
    if (m_watchedWindow != nullptr)
        m_watchedWindow->removeEventFilter(this);
    // Runs while the members are still alive, since closing an editor can hand the focus back to
    // the grid.
    DestroyEditor();
}

int CGridCtrl::InsertColumn(int index, const CGridColumn& column)
{
    const int count = GetColumnCount();
    // An index outside the columns appends: with 3 columns both -1 and 9 become 3.
    const int at = index < 0 || index > count ? count : index;
    m_columns.insert(m_columns.begin() + at, std::make_unique<CGridColumn>(column));
    UpdateScrollBars();
    viewport()->update();
    return 1;
}

int CGridCtrl::InsertRow(int index, const CGridRow& row, BOOL redraw)
{
    // The grid keeps a clone with itself as owner, so the caller's row stays the caller's.
    std::unique_ptr<CGridRow> copy(row.Clone());
    copy->SetOwner(this);
    const int count = GetRowCount();
    const int at = index < 0 || index > count ? count : index;
    m_rows.insert(m_rows.begin() + at, std::move(copy));
    // An open editor stays with the row it was opened for.
    if (m_editorKind != 0 && at <= m_editRow) {
        ++m_editRow;
        PositionEditor();
    }
    // Without redraw the row header width, the picture and the bars do not follow the new row; the
    // caller has to see to them.
    if (redraw) {
        UpdateRowHeaderWidth();
        const int top = Geometry().RowRect(at).top();
        // The new row pushes down the ones after it, so everything from its top edge to the bottom
        // is repainted, header included.
        RepaintRect(QRect(0, top, viewport()->width(), viewport()->height() - top));
        UpdateScrollBars();
    }
    return at;
}

int CGridCtrl::DeleteRow(int row)
{
    CheckRow(row);
    // The editor is tied to a row index that is about to mean another row, so it goes before the
    // rows change.
    DestroyEditor();
    HideTip();
    // A row deleted from a notice may be the one whose operation sent it: it lives on until
    // the notice returns.
    if (m_sendDepth > 0)
        m_retiredRows.push_back(std::move(m_rows[static_cast<size_t>(row)]));
    // Outside a notice this destroys the row; during one only the emptied pointer is left to
    // erase.
    m_rows.erase(m_rows.begin() + row);
    const int count = GetRowCount();
    int currentRow = m_currentRow;
    int currentColumn = m_currentColumn;
    if (count == 0) {
        // Both become -1 because SetCurrentCell refuses a row of -1 with any other column.
        currentRow = currentColumn = -1;
    } else if (m_currentRow == row || m_currentRow >= count) {
        // With 5 rows, deleting the current row 4 moves the current cell to row 3; deleting the
        // current row 2 keeps index 2, now the row that moved up.
        currentRow = std::min(m_currentRow, count - 1);
    }
    if (currentRow != m_currentRow || currentColumn != m_currentColumn)
        SetCurrentCell(currentRow, currentColumn);
    if (Geometry().AllRowsFit())
        m_topRow = 0;
    // Keeps the top row on an existing row: top row 9 with 9 rows left becomes 8, and an empty
    // grid gets 0.
    m_topRow = std::min(m_topRow, std::max(count - 1, 0));
    UpdateRowHeaderWidth();
    viewport()->update();
    UpdateScrollBars();
    return 1;
}

int CGridCtrl::DeleteAllRows(BOOL redraw)
{
    DestroyEditor();
    HideTip();
    EndMouseModes(false);
    // The rows move to the retired list as in DeleteRow, since one of them may have sent the
    // notice being handled.
    if (m_sendDepth > 0)
        for (std::unique_ptr<CGridRow>& record : m_rows)
            m_retiredRows.push_back(std::move(record));
    m_rows.clear();
    m_topRow = 0;
    m_leftColumn = 0;
    // Set directly rather than through SetCurrentCell, so no GRIDN_CURRENTCHANGED goes out.
    m_currentRow = m_currentColumn = -1;
    if (redraw) {
        // Without rows UpdateScrollBars leaves the vertical bar alone; an empty grid has nothing
        // to scroll.
        ApplyScrollInfo(verticalScrollBar(), GridScrollInfo{true, 0, 0}, 0);
        UpdateRowHeaderWidth();
        UpdateScrollBars();
        viewport()->update();
    }
    return 1;
}

// The grid keeps ownership of the column; an index out of range throws instead of giving null.
CGridColumn* CGridCtrl::GetColumn(int column) const
{
    CheckColumn(column);
    return m_columns[static_cast<size_t>(column)].get();
}

// The pointer is good only until the row is deleted, or, when that happens inside a notice, until
// the retired rows are cleared.
CGridRow* CGridCtrl::GetRow(int row) const
{
    CheckRow(row);
    return m_rows[static_cast<size_t>(row)].get();
}

int CGridCtrl::SetColumnWidth(int column, int width)
{
    CGridColumn* record = GetColumn(column);
    if (record->GetWidth() == width)
        return 1;
    if (width < 0)
        return 0;
    const GridGeometry before = Geometry();
    record->SetWidth(width);
    if (column < m_leftColumn) {
        viewport()->update();
    } else {
        // The column's own width does not shift its left edge, so only the part from there to the
        // right has to be repainted.
        const int left = before.CellRect(m_topRow, column).left();
        RepaintRect(QRect(left, 0, viewport()->width() - left, viewport()->height()));
    }
    UpdateScrollBars();
    return 1;
}

int CGridCtrl::SetCurrentCell(int row, int column)
{
    if (row == m_currentRow && column == m_currentColumn)
        return 1;
    // The pair -1, -1 means no current cell; -1 in just one of the two is refused with 0.
    if (row == -1) {
        if (column != -1)
            return 0;
    } else if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) {
        return 0;
    }
    // The old cell is repainted while the fields still name it. After a deletion its index may be
    // past the end, which RepaintCellAndHeaders skips.
    RepaintCellAndHeaders(m_currentRow, m_currentColumn);
    m_currentRow = row;
    m_currentColumn = column;
    RepaintCellAndHeaders(row, column);
    // The input method mode belongs to the current column and is applied only while the focus is
    // in the grid, so other controls keep theirs.
    if (HasFocusWithin())
        ApplyImeMode();
    // Sent last, so that a handler asking the grid finds the new cell already current.
    Notify(GRIDN_CURRENTCHANGED, row, column);
    return 1;
}

// Both indexes are checked before the row is touched. Repaint and notice follow only when the row
// reports a nonzero result.
int CGridCtrl::ClearCell(int row, int column)
{
    CGridRow* record = GetRow(row);
    const int kind = GetColumn(column)->GetKind();
    const int result = record->ClearValue(row, column, kind);
    if (result) {
        RepaintRect(Geometry().CellRect(row, column).adjusted(-2, -2, 2, 2));
        OnCellValueChanged(row, column);
    }
    return result;
}

int CGridCtrl::SetRowSelected(int row, BOOL selected)
{
    CGridRow* record = GetRow(row);
    if (record->GetSelectionMode() == 0)
        return 0;
    const bool want = selected != FALSE;
    // Compared as truth values, since a BOOL may be any nonzero number. A row already in the
    // wanted state counts as success and sends no notice.
    if ((record->IsSelected() != FALSE) == want)
        return 1;
    if (record->GetSelectionMode() == 1)
        record->SetSelected(want ? TRUE : FALSE);
    if (row >= m_topRow && row <= GetLastVisibleRow())
        RepaintRow(row);
    // The notice carries the current cell, not the row whose selection changed, so a handler has
    // to ask the grid for the selection.
    Notify(GRIDN_SELECTIONCHANGED, m_currentRow, m_currentColumn);
    return 1;
}

int CGridCtrl::SelectAllRows(BOOL selected)
{
    for (const std::unique_ptr<CGridRow>& row : m_rows)
        if (row->GetSelectionMode() == 1)
            row->SetSelected(selected ? TRUE : FALSE);
    viewport()->update();
    // One notice stands for the whole pass, however many rows changed.
    Notify(GRIDN_SELECTIONCHANGED, m_currentRow, m_currentColumn);
    return 1;
}

BOOL CGridCtrl::IsRowSelected(int row) const
{
    return GetRow(row)->IsSelected();
}

int CGridCtrl::GetSelectedRowCount() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(),
        [](const std::unique_ptr<CGridRow>& row) { return row->IsSelected() != FALSE; }));
}

int CGridCtrl::GetSelectedRows(CDWordArray& rows) const
{
    // Earlier contents of the caller's array are dropped; the indexes then come in ascending
    // order.
    rows.RemoveAll();
    for (int row = 0; row < GetRowCount(); ++row)
        if (m_rows[static_cast<size_t>(row)]->IsSelected())
            rows.Add(static_cast<DWORD>(row));
    return static_cast<int>(rows.GetSize());
}

BOOL CGridCtrl::AreAllRowsSelected() const
{
    bool selectable = false;
    for (const std::unique_ptr<CGridRow>& row : m_rows) {
        if (row->GetSelectionMode() == 0)
            continue;
        selectable = true;
        if (!row->IsSelected())
            return FALSE;
    }
    // Rows with selection mode 0 do not count, and a grid with no selectable row, an empty one
    // included, answers FALSE.
    return selectable ? TRUE : FALSE;
}

int CGridCtrl::SetTopLeft(int row, int column)
{
    // When all rows fit, the requested row is ignored, even a negative one, and the grid shows
    // from row 0.
    if (Geometry().AllRowsFit()) {
        row = 0;
    } else if (row < 0) {
        return 0;
    }
    // An empty grid ends here, as even row 0 is past its end.
    if (row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return 0;
    if (row == m_topRow && column == m_leftColumn)
        return 1;
    HideTip();
    m_leftColumn = column;
    if (row != m_topRow) {
        m_topRow = row;
        // The header is sized for the last visible row, which a purely horizontal move leaves
        // alone.
        UpdateRowHeaderWidth();
    }
    UpdateScrollBars();
    viewport()->update();
    // An open editor moves along with its cell here, while VScroll and HScroll close it.
    PositionEditor();
    return 1;
}

void CGridCtrl::EnsureRowVisible(int row)
{
    CheckRow(row);
    const int top = Geometry().TopRowToShow(row);
    if (top != m_topRow)
        SetTopLeft(top, m_leftColumn);
}

void CGridCtrl::EnsureCellVisible(int row, int column)
{
    CheckRow(row);
    CheckColumn(column);
    const GridGeometry geometry = Geometry();
    if (geometry.IsRowInView(row) && geometry.IsColumnInView(column))
        return;
    // Both directions go into one call, so the grid is laid out and repainted once.
    SetTopLeft(geometry.TopRowToShow(row), geometry.LeftColumnToShow(column));
}

void CGridCtrl::VScroll(int request, int position)
{
    // A maximum of 0 means there is nothing to scroll, and an open editor is then left in place.
    if (m_rows.empty() || verticalScrollBar()->maximum() <= 0)
        return;
    // The editor closes even if the target turns out to be the present top row.
    DestroyEditor();
    HideTip();
    const int top = Geometry().VerticalScrollTarget(request, position);
    if (top == m_topRow)
        return;
    m_topRow = top;
    UpdateRowHeaderWidth();
    UpdateScrollBars();
    viewport()->update();
}

void CGridCtrl::HScroll(int request, int position)
{
    if (m_columns.empty() || horizontalScrollBar()->maximum() <= 0)
        return;
    DestroyEditor();
    HideTip();
    const int left = Geometry().HorizontalScrollTarget(request, position);
    if (left == m_leftColumn)
        return;
    // The row header width needs no update here, as it depends on the rows in view and not on the
    // columns.
    m_leftColumn = left;
    UpdateScrollBars();
    viewport()->update();
}

int CGridCtrl::HitTest(const QPoint& point, int& row, int& column) const
{
    return Geometry().HitTest(point, row, column);
}

int CGridCtrl::GetCellRect(int row, int column, QRect& rect) const
{
    CheckRow(row);
    CheckColumn(column);
    rect = Geometry().CellRect(row, column);
    return 1;
}

int CGridCtrl::GetRowRect(int row, QRect& rect) const
{
    CheckRow(row);
    rect = Geometry().RowRect(row);
    return 1;
}

int CGridCtrl::GetColumnHeaderRect(int column, QRect& rect) const
{
    CheckColumn(column);
    rect = Geometry().ColumnHeaderRect(column);
    // The rectangle is filled in either case; the result only tells whether the header is shown.
    return m_columnHeaderShown ? 1 : 0;
}

int CGridCtrl::GetRowHeaderRect(int row, QRect& rect) const
{
    CheckRow(row);
    rect = Geometry().RowHeaderRect(row);
    return m_rowHeaderShown ? 1 : 0;
}

int CGridCtrl::GetVisibleRowCount() const
{
    return Geometry().VisibleRowCount();
}

int CGridCtrl::GetLastVisibleRow() const
{
    return Geometry().LastVisibleRow();
}

int CGridCtrl::GetLastVisibleColumn() const
{
    return Geometry().LastVisibleColumn();
}

// A snapshot: after a change to any of these fields a caller needs a new one. It copies every
// column width, so callers with several questions keep one in a local.
GridGeometry CGridCtrl::Geometry() const
{
    GridGeometry geometry;
    geometry.clientWidth = viewport()->width();
    geometry.clientHeight = viewport()->height();
    geometry.rowHeight = m_rowHeight;
    geometry.columnHeaderHeight = m_columnHeaderHeight;
    geometry.rowHeaderWidth = m_rowHeaderWidth;
    geometry.columnHeaderShown = m_columnHeaderShown != FALSE;
    geometry.rowHeaderShown = m_rowHeaderShown != FALSE;
    geometry.topRow = m_topRow;
    geometry.leftColumn = m_leftColumn;
    geometry.rowCount = GetRowCount();
    geometry.columnWidths.reserve(m_columns.size());
    for (const std::unique_ptr<CGridColumn>& column : m_columns)
        geometry.columnWidths.push_back(column->GetWidth());
    return geometry;
}

int CGridCtrl::ShowRowHeader(BOOL show)
{
    // Reduced to TRUE or FALSE so that the comparison does not take 2 and TRUE for different
    // states.
    const BOOL shown = show ? TRUE : FALSE;
    if (shown != m_rowHeaderShown) {
        m_rowHeaderShown = shown;
        UpdateScrollBars();
        viewport()->update();
        PositionEditor();
    }
    return 1;
}

int CGridCtrl::EnableRowDragSelection(BOOL enable)
{
    m_rowDragSelection = enable ? TRUE : FALSE;
    return 1;
}

int CGridCtrl::EnableHeaderClick(BOOL enable)
{
    m_headerClick = enable ? TRUE : FALSE;
    return 1;
}

// Until a colour is set, SelectedRowColor falls back on the palette's highlight; the two setters
// below work alike for the current header.
void CGridCtrl::SetSelectedRowColor(COLORREF color)
{
    m_selectedRowColor = ColorOf(color);
}

void CGridCtrl::SetCurrentHeaderColor(COLORREF color)
{
    m_currentHeaderColor = ColorOf(color);
}

void CGridCtrl::SetCurrentHeaderBorderColor(COLORREF color)
{
    m_currentHeaderBorderColor = ColorOf(color);
}

void CGridCtrl::UpdateScrollBars()
{
    // Without columns both bars keep the state they had.
    if (m_columns.empty())
        return;
    const GridGeometry geometry = Geometry();
    ApplyScrollInfo(horizontalScrollBar(), geometry.HorizontalScroll(), m_leftColumn);
    ApplyScrollInfo(verticalScrollBar(), geometry.VerticalScroll(), m_topRow);
}

// Goes to the owner when one is set, else to the nearest parent that is a sink. The result is the
// sink's answer, or 0 without a sink.
int CGridCtrl::Notify(UINT code, int row, int column, const QVariant& value)
{
    return SendNotice(NoticeSink(false), code, row, column, value);
}

// Passes over the owner and looks only among the parent widgets.
int CGridCtrl::NotifyParent(UINT code, int row, int column, const QVariant& value)
{
    return SendNotice(NoticeSink(true), code, row, column, value);
}

void CGridCtrl::OnCellValueChanged(int row, int column)
{
    Notify(GRIDN_VALUECHANGED, row, column);
}

void CGridCtrl::paintEvent(QPaintEvent* event)
{
    GridGuarded([&] {
        QPainter painter(viewport());
        Paint(painter, event->rect());
    });
}

void CGridCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    GridGuarded([&] {
        // A taller viewport can bring higher row numbers into view, so the header width is settled
        // before the bars and the editor use it.
        UpdateRowHeaderWidth();
        UpdateScrollBars();
        PositionEditor();
    });
}

void CGridCtrl::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        GridGuarded([&] {
            UpdateColumnHeaderHeight();
            UpdateRowHeaderWidth();
            UpdateScrollBars();
        });
        viewport()->update();
        break;
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        viewport()->update();
        break;
    default:
        break;
    }
}

void CGridCtrl::wheelEvent(QWheelEvent* event)
{
    // Accepted even when nothing scrolls, so that the wheel does not move on to a parent widget.
    event->accept();
    HideTip();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // A notch is 120; finer wheels add up until they are worth a row.
    m_wheelRemainder -= delta * m_wheelLines;
    // With 3 lines a delta of -30 adds 90, no step yet; a second one makes 180, which is one row
    // down with 60 kept. A full notch of 120 upwards gives -3, three rows up.
    const int steps = m_wheelRemainder / 120;
    m_wheelRemainder -= steps * 120;
    GridGuarded([&] {
        for (int step = 0; step < std::abs(steps); ++step)
            VScroll(steps > 0 ? GridScrollLineDown : GridScrollLineUp);
    });
}

void CGridCtrl::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // The bars move the grid only through their actions; a position set from elsewhere is
    // taken as a thumb position.
    if (m_settingBars)
        return;
    GridGuarded([&] {
        if (verticalScrollBar()->value() != m_topRow)
            VScroll(GridScrollThumbPosition, verticalScrollBar()->value());
        if (horizontalScrollBar()->value() != m_leftColumn)
            HScroll(GridScrollThumbPosition, horizontalScrollBar()->value());
        // The scroll may have been refused or have ended on another row or column, so the bars are
        // set back to where the grid really is.
        SetBarValue(verticalScrollBar(), m_topRow);
        SetBarValue(horizontalScrollBar(), m_leftColumn);
    });
}

void CGridCtrl::DestroyEditor()
{
    // The fields are cleared first because moving the focus and hiding the windows can call back
    // into the grid; a nested call then finds no editor left.
    m_editorKind = 0;
    QWidget* windows[] = {m_button.data(), m_editor.data()};
    m_button = nullptr;
    m_editor = nullptr;
    for (QWidget* window : windows) {
        if (window == nullptr)
            continue;
        // The focus stays in the grid rather than passing on to the dialog's next control.
        if (window->isAncestorOf(QApplication::focusWidget()) || window->hasFocus())
            setFocus(Qt::OtherFocusReason);
        // Filter and signals are cut before the popup and the window close, so closing them does
        // not reach the grid as user input.
        window->removeEventFilter(this);
        disconnect(window, nullptr, this, nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(window))
            combo->hidePopup();
        window->hide();
        // An editor may be destroyed from inside its own signal or key handler.
        window->deleteLater();
    }
}

void CGridCtrl::RepaintRect(const QRect& rect)
{
    if (!rect.isEmpty())
        viewport()->update(rect);
}

void CGridCtrl::RepaintCellAndHeaders(int row, int column)
{
    // Also covers the -1, -1 of a grid without a current cell.
    if (row < 0 || column < 0 || row >= GetRowCount() || column >= GetColumnCount())
        return;
    const GridGeometry geometry = Geometry();
    RepaintRect(geometry.CellRect(row, column).adjusted(-2, -2, 2, 2));
    // The header lines lie one pixel right of and below their cells.
    RepaintRect(geometry.ColumnHeaderRect(column).adjusted(0, 0, 1, 1));
    RepaintRect(geometry.RowHeaderRect(row).adjusted(0, 0, 1, 1));
}

void CGridCtrl::RepaintRow(int row)
{
    const GridGeometry geometry = Geometry();
    RepaintRect(geometry.RowRect(row).adjusted(0, 0, 1, 1));
    RepaintRect(geometry.RowHeaderRect(row).adjusted(0, 0, 1, 1));
}

QColor CGridCtrl::SelectedRowColor() const
{
    return m_selectedRowColor.value_or(SystemColor(QPalette::Highlight));
}

QColor CGridCtrl::CurrentHeaderColor() const
{
    return m_currentHeaderColor.value_or(SystemColor(QPalette::Highlight));
}

QColor CGridCtrl::CurrentHeaderBorderColor() const
{
    return m_currentHeaderBorderColor.value_or(SystemColor(QPalette::Highlight));
}

QColor CGridCtrl::SystemColor(int role) const
{
    // Taking the active group keeps the colours the same when the window is inactive or the grid
    // disabled.
    return palette().color(QPalette::Active, static_cast<QPalette::ColorRole>(role));
}

void CGridCtrl::UpdateColumnHeaderHeight()
{
    m_columnHeaderHeight = GridGeometry::ColumnHeaderHeightFor(QFontMetrics(font()).height());
}

void CGridCtrl::UpdateRowHeaderWidth()
{
    const QFontMetrics metrics(font());
    // The width follows the number of the last visible row, so this has to run again whenever that
    // row may have changed.
    const int number = GridGeometry::RowHeaderNumber(Geometry().LastVisibleRow());
    m_rowHeaderWidth = GridGeometry::RowHeaderWidthFor(metrics.horizontalAdvance(QString::number(number)),
        metrics.averageCharWidth());
}

// Callers check before they change anything, so the exception for a bad index leaves the grid as
// it was.
void CGridCtrl::CheckRow(int row) const
{
    if (row < 0 || row >= GetRowCount())
        AfxThrowInvalidArgException();
}

void CGridCtrl::CheckColumn(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        AfxThrowInvalidArgException();
}

void CGridCtrl::ApplyScrollInfo(QScrollBar* bar, const GridScrollInfo& info, int position)
{
    if (!info.update)
        return;
    // The former value is put back instead of false, so an inner call does not lift the guard of
    // an outer one.
    const bool setting = m_settingBars;
    m_settingBars = true;
    // The range comes before the value, because the bar clamps a value to its present range.
    // Setting the range can itself move the value, so the flag is already up.
    bar->setRange(0, info.maximum);
    bar->setPageStep(info.page);
    bar->setValue(position);
    bar->setEnabled(info.maximum > 0);
    m_settingBars = setting;
}

void CGridCtrl::SetBarValue(QScrollBar* bar, int value)
{
    const bool setting = m_settingBars;
    m_settingBars = true;
    bar->setValue(value);
    m_settingBars = setting;
}

namespace {

int RequestOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return GridScrollLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return GridScrollLineDown;
    case QAbstractSlider::SliderPageStepSub:
        return GridScrollPageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return GridScrollPageDown;
    case QAbstractSlider::SliderToMinimum:
        return GridScrollTop;
    case QAbstractSlider::SliderToMaximum:
        return GridScrollBottom;
    case QAbstractSlider::SliderMove:
        return GridScrollThumbTrack;
    // An action without a case of its own counts as the end of scrolling.
    default:
        return GridScrollEnd;
    }
}

} // namespace

void CGridCtrl::OnVerticalAction(int action)
{
    QScrollBar* bar = verticalScrollBar();
    // While the action is signalled, sliderPosition() already holds the position asked for and
    // value() still the old one.
    GridGuarded([&] { VScroll(RequestOf(action), bar->sliderPosition()); });
    // The bar applies this position once the action's signal returns.
    bar->setSliderPosition(m_topRow);
}

void CGridCtrl::OnHorizontalAction(int action)
{
    QScrollBar* bar = horizontalScrollBar();
    GridGuarded([&] { HScroll(RequestOf(action), bar->sliderPosition()); });
    bar->setSliderPosition(m_leftColumn);
}

GridNotifySink* CGridCtrl::NoticeSink(bool parentOnly) const
{
    if (!parentOnly && m_owner != nullptr)
        return m_owner;
    // The nearest ancestor that is a sink wins, however many plain widgets lie between it and the
    // grid.
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget())
        if (auto* sink = dynamic_cast<GridNotifySink*>(widget))
            return sink;
    return nullptr;
}

int CGridCtrl::SendNotice(GridNotifySink* sink, UINT code, int row, int column, const QVariant& value)
{
    if (sink == nullptr)
        return 0;
    // Counts the notices under way, nested ones included. As the destructor does the counting
    // down, an exception from the sink lowers the count too, and only the outermost notice
    // arranges for the retired rows to go.
    struct SendDepth {
        CGridCtrl& grid;
        explicit SendDepth(CGridCtrl& g) : grid(g) { ++grid.m_sendDepth; }
        ~SendDepth()
        {
            // The row operation that sent the notice is still running: the rows deleted
            // meanwhile go once control is back in the event loop.
            if (--grid.m_sendDepth == 0 && !grid.m_retiredRows.empty())
                QMetaObject::invokeMethod(&grid, [g = &grid] { g->m_retiredRows.clear(); }, Qt::QueuedConnection);
        }
    } depth(*this);
    NMGRID notice;
    notice.hdr.grid = this;
    notice.hdr.controlId = m_controlId;
    notice.hdr.code = code;
    notice.row = row;
    notice.column = column;
    notice.value = value;
    return sink->OnGridNotify(*this, notice);
}
