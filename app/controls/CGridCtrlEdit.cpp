// The grid control's in-place editors, value actions, column fitting and tooltips.
#include "CGridColumn.h"
#include "CGridCtrl.h"
#include "CGridRow.h"
#include "GridGuarded.h"
#include "GridValue.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// The longest text a tooltip shows.
constexpr int kTipTextLength = 79;
// The tip window's frame around the measured text: a 1-pixel line and the padding inside it.
const QMargins kTipFrame(3, 2, 3, 2);

// Tells BeginEdit whether a kind can be edited in place. The list has to match the cases of
// CreateEditor, which answers 0 for a kind it does not know.
bool HasEditor(int kind)
{
    switch (kind) {
    case GridKindEdit:
    case GridKindMultiLineEdit:
    case GridKindOtherEdit:
    case GridKindDropDownList:
    case GridKindDropDownCombo:
    case GridKindDate:
        return true;
    default:
        return false;
    }
}

// The text as the user sees it in the editor, whichever widget it is; a null or unknown widget
// gives an empty string. PositionEditor measures it to widen the text editors.
QString TextOf(QWidget* editor)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(editor))
        return edit->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    return QString();
}

// Brings an editor back to the blank state CreateEditor leaves it in, so that EndEdit can fill it
// again with the stored value after a refusal without remains of the refused input.
void EmptyEditor(QWidget* editor)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->clear();
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(editor)) {
        edit->clear();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(-1);
        // An editable combo box can hold typed text that matches no entry, so its text is cleared
        // apart from its index.
        if (combo->isEditable())
            combo->setEditText(QString());
    }
}

// Selects the whole text of a text editor and brings its caret into view.
void SelectText(QWidget* editor)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->selectAll();
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(editor)) {
        edit->selectAll();
        edit->ensureCursorVisible();
    }
}

// A painter on a small image with the widget's resolution, for measuring cells.
class MeasuringPainter {
public:
    explicit MeasuringPainter(const QWidget& widget)
        : m_image(1, 1, QImage::Format_ARGB32_Premultiplied)
    {
        // Qt wants dots per metre, and an inch is 0.0254 m: 96 dpi gives 96 / 0.0254 = 3779.5,
        // rounded to 3780. With the widget's resolution, fonts sized in points measure here as
        // they do on the viewport.
        m_image.setDotsPerMeterX(static_cast<int>(std::lround(widget.logicalDpiX() / 0.0254)));
        m_image.setDotsPerMeterY(static_cast<int>(std::lround(widget.logicalDpiY() / 0.0254)));
        // Begun after the resolution is set, so that the painter works with it from the start.
        m_painter.begin(&m_image);
    }
    QPainter& Painter() { return m_painter; }

private:
    // The image must stay declared before the painter: members are destroyed in reverse order, and
    // a painter has to end before the image it paints on goes away.
    QImage m_image;
    QPainter m_painter;
};

} // namespace

// Works in the order current cell, scrolling, checks, creation, filling, placing, showing. Several
// of these steps send notices or run row code that may delete rows or close the editor, so indexes
// and the editor are checked again after them.
int CGridCtrl::BeginEdit(int row, int column)
{
    if (m_editorKind != 0)
        CancelMode();
    EndMouseModes(false);
    HideTip();
    // SetCurrentCell accepts -1 and -1 as "no current cell" and answers 1, so negative indexes
    // have to be turned away before it.
    if (row < 0 || column < 0)
        return 0;
    if (!SetCurrentCell(row, column))
        return 0;
    // The notice may have changed the rows.
    if (row >= GetRowCount() || column >= GetColumnCount())
        return 0;
    // Scrolled before the editor is placed, because PositionEditor takes the cell's rectangle from
    // the layout as it stands.
    EnsureCellVisible(row, column);
    // A row without a cell for the column shows nothing there and cannot be edited in it.
    const CGridCell* cell = GetRow(row)->FindCell(column);
    if (cell == nullptr || !cell->IsEditable())
        return 0;
    const int kind = GetColumn(column)->GetKind();
    if (!HasEditor(kind) || !CreateEditor(kind, column))
        return 0;
    // Set before the row sees the editor. From here on PositionEditor and EndEdit go by this cell,
    // not by the current one, which may move while the editor is open.
    m_editRow = row;
    m_editColumn = column;
    // The guarded pointer becomes null when the editor is destroyed during a call below; comparing
    // it with m_editor also notices that another editor has taken its place.
    const QPointer<QWidget> editor = m_editor;
    // The order of the tests matters: the row may refuse first, then the editor must still be
    // there, and the row index is checked again before the second GetRow, which raises for an
    // index outside the rows.
    if (!GetRow(row)->CanBeginEdit(row, column, kind, editor) || editor == nullptr || m_editor != editor ||
        row >= GetRowCount() || !GetRow(row)->FillEditor(row, column, kind, editor) || m_editor != editor) {
        DestroyEditor();
        return 0;
    }
    // The hook runs on the filled but still hidden editor, so text an override changes here still
    // counts for the width PositionEditor works out.
    OnBeginEdit(row, column, kind, editor);
    if (m_editor == nullptr || m_editor != editor)
        return 0;
    PositionEditor();
    // With the text selected, the first typed character replaces the old value. Drop-downs are
    // left out; they open their list instead.
    if (kind != GridKindDropDownList && kind != GridKindDropDownCombo)
        SelectText(editor);
    if (m_button != nullptr)
        m_button->show();
    // Shown after it has its place, so it does not appear elsewhere first; focus and the drop-down
    // list follow because they need a visible editor.
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    if (auto* combo = qobject_cast<QComboBox*>(editor.data()))
        combo->showPopup();
    return 1;
}

// The two flags are independent: (TRUE, TRUE) commits and closes, (FALSE, TRUE) discards, (TRUE,
// FALSE) commits and leaves the editor open, as OnDropDownSelect does. A refused commit returns
// before the closing step, so the input is not lost.
int CGridCtrl::EndEdit(BOOL store, BOOL close)
{
    if (m_editorKind == 0 || m_editor == nullptr)
        return 0;
    // The cell the editor was opened for, wherever the current cell has gone since.
    const int row = m_editRow;
    const int column = m_editColumn;
    const int kind = m_editorKind;
    const QPointer<QWidget> editor = m_editor;
    // The cell may have gone while the editor was open. Its value then has no place to go, so the
    // editor is destroyed whatever the flags say.
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) {
        DestroyEditor();
        return 0;
    }
    if (store) {
        const CGridRow* record = GetRow(row);
        const int stored = GetRow(row)->StoreEditorValue(row, column, kind, editor);
        // The receiver of the value-changing notice may have deleted or moved the row; the
        // pointer is only compared.
        const bool rowStays = row < GetRowCount() && m_rows[static_cast<size_t>(row)].get() == record;
        if (!stored) {
            // Refused: the stored value goes back and the editor stays open for another try.
            if (rowStays && editor != nullptr && m_editor == editor) {
                EmptyEditor(editor);
                GetRow(row)->FillEditor(row, column, kind, editor);
                if (kind != GridKindDropDownList && kind != GridKindDropDownCombo)
                    SelectText(editor);
                editor->setFocus(Qt::OtherFocusReason);
            }
            return 0;
        }
        // If the row was deleted or moved during the store, the index now names another record or
        // none, and a notice for it would be wrong.
        if (rowStays)
            OnCellValueChanged(row, column);
    }
    // A receiver of the notice may have closed this editor or opened another one; a new editor
    // must not be destroyed in its place.
    if (close && m_editor == editor) {
        DestroyEditor();
        setFocus(Qt::OtherFocusReason);
    }
    // The indexes are checked again because the notices may have removed the row or column. The 2
    // extra pixels on each side take in the part of the current-cell frame that lies outside the
    // cell.
    if (row < GetRowCount() && column < GetColumnCount())
        RepaintRect(Geometry().CellRect(row, column).adjusted(-2, -2, 2, 2));
    return 1;
}

// Builds the widget hidden and without a size; BeginEdit fills, places and shows it later. The
// members are set at the very end, so an unknown kind leaves the grid's state as it was.
int CGridCtrl::CreateEditor(int kind, int column)
{
    const CGridColumn& record = *GetColumn(column);
    // As children of the viewport the editors share its coordinates, so a cell rectangle can be
    // used as their geometry unchanged.
    QWidget* parent = viewport();
    const bool rightAligned = record.GetAlignment() == 2;
    QWidget* editor = nullptr;
    QPushButton* button = nullptr;
    switch (kind) {
    case GridKindEdit:
    case GridKindOtherEdit:
    case GridKindDate: {
        auto* edit = new QLineEdit(parent);
        if (rightAligned && kind != GridKindDate)
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        editor = edit;
        if (kind == GridKindDate) {
            // The button has no action of its own.
            button = new QPushButton(QStringLiteral("..."), parent);
            button->setObjectName(QString::number(IDC_GRID_EDITOR_BUTTON));
            // In a dialog a push button is an auto-default button and could be pressed by Enter;
            // this one must not react to that.
            button->setAutoDefault(false);
            button->setFont(font());
            button->hide();
            button->setGeometry(QRect());
        }
        break;
    }
    case GridKindMultiLineEdit: {
        auto* edit = new QPlainTextEdit(parent);
        // Lines stay unbroken because PositionEditor widens the editor to its longest line.
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Tab moves on through the dialog, as it does from the other editors.
        edit->setTabChangesFocus(true);
        if (rightAligned) {
            // QPlainTextEdit has no alignment setting of its own, so it is set through the
            // document's default text option.
            QTextOption option = edit->document()->defaultTextOption();
            option.setAlignment(Qt::AlignRight);
            edit->document()->setDefaultTextOption(option);
        }
        editor = edit;
        break;
    }
    case GridKindDropDownList:
    case GridKindDropDownCombo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(kind == GridKindDropDownCombo);
        // Text typed into the combo box and confirmed with Enter is a cell value and must not be
        // added to the choices.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(record.GetChoices());
        // The loop reads the data by the choice's index, so a column with item data needs at least
        // as many data entries as choices.
        if (kind == GridKindDropDownList && record.HasChoiceItemData()) {
            const std::vector<DWORD>& data = record.GetItemData();
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemData(i, QVariant::fromValue(static_cast<uint>(data[static_cast<size_t>(i)])));
        }
        // Adding entries to an empty combo box makes the first one current. Without this reset a
        // cell whose value matches no choice would appear to hold the first.
        combo->setCurrentIndex(-1);
        // The activated signal comes from a user's choice and not from setting the index in code,
        // so filling the editor does not commit it.
        connect(combo, &QComboBox::activated, this, [this] { GridGuarded([&] { OnDropDownSelect(); }); });
        editor = combo;
        break;
    }
    default:
        return 0;
    }
    editor->setObjectName(QString::number(IDC_GRID_EDITOR));
    editor->setFont(font());
    // The editor shares the grid's input method state.
    editor->setAttribute(Qt::WA_InputMethodEnabled, testAttribute(Qt::WA_InputMethodEnabled));
    editor->hide();
    editor->setGeometry(QRect());
    editor->installEventFilter(this);
    // In an editable combo box the inner line edit receives the typing, so it needs the input
    // method state and the event filter as well.
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr && combo->lineEdit() != nullptr) {
        combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, testAttribute(Qt::WA_InputMethodEnabled));
        combo->lineEdit()->installEventFilter(this);
    }
    if (button != nullptr)
        button->installEventFilter(this);
    m_editorKind = kind;
    m_editor = editor;
    m_button = button;
    return 1;
}

// Computes everything anew from the edited cell, the layout and the editor's present text, so it
// can be repeated whenever one of them has changed.
int CGridCtrl::PositionEditor()
{
    if (m_editor == nullptr || m_editorKind == 0 || m_editRow < 0 || m_editRow >= GetRowCount() ||
        m_editColumn < 0 || m_editColumn >= GetColumnCount())
        return 0;
    QRect rect = Geometry().CellRect(m_editRow, m_editColumn);
    const QFontMetrics metrics(m_editor->font());
    const int average = metrics.averageCharWidth();
    switch (m_editorKind) {
    case GridKindEdit:
    case GridKindMultiLineEdit:
    case GridKindOtherEdit: {
        int textWidth = 0;
        for (const QString& line : TextOf(m_editor).split(QLatin1Char('\n')))
            textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
        // Leaves room for one more average character. With an average of 7, a text of 100 in a
        // cell 80 wide gives 107; a text of 70 needs 77 and keeps the cell's 80.
        if (textWidth + average > rect.width())
            rect.setWidth(textWidth + average);
        // With a row height of 20 the editor is 60 high and covers the cells below it, whatever
        // the number of lines.
        if (m_editorKind == GridKindMultiLineEdit)
            rect.setHeight(3 * m_rowHeight);
        m_editor->setGeometry(rect);
        break;
    }
    case GridKindDropDownList:
    case GridKindDropDownCombo: {
        auto* combo = qobject_cast<QComboBox*>(m_editor.data());
        if (combo == nullptr)
            break;
        const int count = combo->count();
        combo->setMaxVisibleItems(GridGeometry::DropDownLines(count));
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // The current text is given two average characters and a scroll bar's width; each entry
        // gets one character, and the scroll bar's width when there are more than 10 entries. With
        // a cell of 60, an average of 7, a scroll bar of 17 and a longest entry of 90, 5 entries
        // give 97 and 12 give 114; if that entry is also the current text, both give 121.
        int width = std::max(rect.width(), metrics.horizontalAdvance(combo->currentText()) + 2 * average + scrollBar);
        for (int i = 0; i < count; ++i)
            width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)) + average + (count > 10 ? scrollBar : 0));
        rect.setWidth(width);
        combo->setGeometry(rect);
        break;
    }
    case GridKindDate: {
        // The button is a square as high as the cell: in a cell 100 by 20 it takes the right 20
        // pixels and the text the left 80. In a cell narrower than it is high, the text's width
        // stops at 0 rather than going negative.
        const int side = rect.height();
        if (m_button != nullptr)
            m_button->setGeometry(rect.left() + rect.width() - side, rect.top(), side, side);
        m_editor->setGeometry(rect.left(), rect.top(), std::max(rect.width() - side, 0), side);
        break;
    }
    default:
        m_editor->setGeometry(rect);
        break;
    }
    return 1;
}

// Does nothing by itself; it is there to be overridden. An override may even close the editor,
// since BeginEdit checks for that afterwards.
void CGridCtrl::OnBeginEdit(int /*row*/, int /*column*/, int /*editorKind*/, QWidget* /*editor*/)
{
}

// The notice goes out before the commit, so its receiver still finds the old value in the cell. If
// the receiver closes the editor, EndEdit finds none and stores nothing.
void CGridCtrl::OnDropDownSelect()
{
    Notify(GRIDN_DROPDOWNSELECT, m_currentRow, m_currentColumn);
    EndEdit(TRUE, FALSE);
}

void CGridCtrl::OnHeaderClick(int column)
{
    Notify(GRIDN_HEADERCLICK, -1, column);
}

// The caller has already changed and announced the given row, which is therefore skipped. A row
// for which `set` answers 0 keeps its value and gets no notice, and the walk goes on with the
// next.
template <class Set>
void CGridCtrl::SpreadToSelectedRows(int row, int column, Set set)
{
    // Every notice may change the rows: the count and the flags are read at each step.
    for (int other = 0; other < GetRowCount(); ++other) {
        if (other == row || !m_rows[static_cast<size_t>(other)]->IsSelected())
            continue;
        if (column >= GetColumnCount())
            return;
        if (!set(other))
            continue;
        OnCellValueChanged(other, column);
        // Checked after the notice, which may have removed the row or scrolled the grid; rows out
        // of view need no repaint.
        if (other < GetRowCount() && column < GetColumnCount() && other >= m_topRow && other <= GetLastVisibleRow())
            RepaintRect(Geometry().CellRect(other, column).adjusted(-2, -2, 2, 2));
    }
}

int CGridCtrl::OnCheckBoxClick(int row, int column, const QPoint& point)
{
    if (GetColumn(column)->GetKind() != GridKindCheckBox)
        return 0;
    const GridGeometry geometry = Geometry();
    if (!GridGeometry::ValueBoxRect(geometry.CellRect(row, column)).contains(point))
        return 0;
    QVariant value;
    GetRow(row)->GetValue(column, value);
    // A value that is empty or cannot be read as a truth value counts as unchecked, so the first
    // click checks the box.
    const BOOL flag = GridValue::ToBool(value).value_or(false) ? FALSE : TRUE;
    if (!GetRow(row)->SetCheck(row, column, flag))
        return 0;
    // Read before the notice, whose receiver may change the selection or delete the row.
    const bool spread = IsRowSelected(row) != FALSE;
    OnCellValueChanged(row, column);
    if (row < GetRowCount() && column < GetColumnCount())
        RepaintRect(Geometry().CellRect(row, column).adjusted(-2, -2, 2, 2));
    // The other rows take the clicked row's new value and are not toggled one by one: with
    // selected rows holding true, false and true, a click on the first makes all three false, if
    // none refuses.
    if (spread)
        SpreadToSelectedRows(row, column, [&](int other) { return GetRow(other)->SetCheck(other, column, flag); });
    return 1;
}

int CGridCtrl::OnCycleChoice(int row, int column)
{
    const CGridColumn& record = *GetColumn(column);
    if (record.GetKind() != GridKindCycleChoice)
        return 0;
    QVariant value;
    GetRow(row)->GetValue(column, value);
    // An empty value starts before the first choice.
    const int current = GridValue::ToInt(value).value_or(-1);
    const int last = static_cast<int>(record.GetChoices().size()) - 1;
    // With three choices `last` is 2: an empty value (-1) goes to 0, 0 to 1, 1 to 2 and 2 back to
    // 0. A value beyond the list, such as 5, also goes back to 0.
    const int next = current >= last ? 0 : current + 1;
    if (!GetRow(row)->SetChoice(row, column, next))
        return 0;
    const bool spread = IsRowSelected(row) != FALSE;
    OnCellValueChanged(row, column);
    if (row < GetRowCount() && column < GetColumnCount())
        RepaintRect(Geometry().CellRect(row, column).adjusted(-2, -2, 2, 2));
    if (spread)
        SpreadToSelectedRows(row, column, [&](int other) { return GetRow(other)->SetChoice(other, column, next); });
    return 1;
}

// The clicked row is set first and the former one cleared afterwards, so a refusal leaves the old
// choice in place.
int CGridCtrl::OnRadioClick(int row, int column, const QPoint& point)
{
    if (GetColumn(column)->GetKind() != GridKindRadio)
        return 0;
    if (!GridGeometry::ValueBoxRect(Geometry().CellRect(row, column)).contains(point))
        return 0;
    QVariant value;
    GetRow(row)->GetValue(column, value);
    if (GridValue::ToBool(value).value_or(false))
        return 0;
    if (!GetRow(row)->SetRadio(row, column, TRUE))
        return 0;
    // At this point the former row still holds true, so a receiver that reads the whole column may
    // find two true values.
    OnCellValueChanged(row, column);
    if (row < GetRowCount() && column < GetColumnCount())
        RepaintRect(Geometry().CellRect(row, column).adjusted(-2, -2, 2, 2));
    // The search ends at the first other row holding true, relying on at most one being set before
    // the click. The bounds are read at each step because the notice may have changed rows or
    // columns.
    for (int other = 0; other < GetRowCount() && column < GetColumnCount(); ++other) {
        if (other == row)
            continue;
        QVariant held;
        GetRow(other)->GetValue(column, held);
        if (!GridValue::ToBool(held).value_or(false))
            continue;
        GetRow(other)->SetRadio(other, column, FALSE);
        RepaintRect(Geometry().CellRect(other, column).adjusted(-2, -2, 2, 2));
        break;
    }
    return 1;
}

void CGridCtrl::ActivateCurrentCell()
{
    if (m_currentRow < 0 || m_currentColumn < 0)
        return;
    // The box handlers reject a point outside their box, so a key press passes the cell's centre
    // as the place of the click.
    const QPoint centre = Geometry().CellRect(m_currentRow, m_currentColumn).center();
    switch (GetColumn(m_currentColumn)->GetKind()) {
    case GridKindCheckBox:
        OnCheckBoxClick(m_currentRow, m_currentColumn, centre);
        break;
    case GridKindRadio:
        OnRadioClick(m_currentRow, m_currentColumn, centre);
        break;
    case GridKindCycleChoice:
        OnCycleChoice(m_currentRow, m_currentColumn);
        break;
    default:
        break;
    }
}

// Without a current cell the indexes are -1, for which ClearCell would raise, so that case ends
// here.
void CGridCtrl::ClearCurrentCell()
{
    if (m_currentRow < 0 || m_currentColumn < 0 || GetSelectedRowCount() > 0)
        return;
    ClearCell(m_currentRow, m_currentColumn);
}

void CGridCtrl::AutoFitColumn(int column)
{
    const CGridColumn& record = *GetColumn(column);
    const QFontMetricsF metrics(font(), viewport());
    const bool sortMark = GridGeometry::SortMarkImage(record.GetSortMarkDirection(), record.GetSortMarkEmphasis()) >= 0;
    // The caption's width is rounded up so that its last fraction of a pixel is not cut off: 50.2
    // becomes 51, and the column 57, or 72 when a sort mark needs its place.
    int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(record.GetCaption()))) + (sortMark ? 21 : 6);
    MeasuringPainter measuring(*viewport());
    const GridGeometry geometry = Geometry();
    const QFont font = this->font();
    // Measures all rows and not just the visible ones, so the time grows with the row count; one
    // painter serves the whole loop. Without rows the caption alone decides.
    for (int row = 0; row < GetRowCount(); ++row) {
        const QSize size = m_rows[static_cast<size_t>(row)]->MeasureCell(measuring.Painter(), row, column,
            QRectF(geometry.CellRect(row, column)), font);
        width = std::max(width, size.width());
    }
    SetColumnWidth(column, width);
}

// Sets up a painter for a single cell, which suits the tooltip; for many cells one painter should
// be shared, as in AutoFitColumn.
QSize CGridCtrl::MeasureCellContent(int row, int column)
{
    MeasuringPainter measuring(*viewport());
    return GetRow(row)->MeasureCell(measuring.Painter(), row, column, QRectF(Geometry().CellRect(row, column)), font());
}

bool CGridCtrl::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const QPoint point = static_cast<QHelpEvent*>(event)->pos();
        GridGuarded([&] { UpdateTip(point, true); });
        // The request counts as handled even when no tip is shown, so the base class does not act
        // on it too.
        return true;
    }
    case QEvent::Leave:
        HideTip();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CGridCtrl::UpdateTip(const QPoint& point, bool now)
{
    int row = -1;
    int column = -1;
    const int hit = HitTest(point, row, column);
    const GridMode mode = GetMode();
    // Tips may appear beside an open editor, but not during a drag, a column resize or a header
    // press.
    if (hit != GridHitCell || (mode != GridModeIdle && mode != GridModeEditing)) {
        HideTip();
        return;
    }
    // These hold the cell of a tip that is showing, so moving within that cell neither hides nor
    // rebuilds it. A cell without a tip is not remembered and is looked at again each time.
    if (row == m_tipRow && column == m_tipColumn)
        return;
    HideTip();
    // The first tip waits for the platform's request; after that, plain pointer moves are enough.
    if (!now && !m_tipAtOnce)
        return;
    const QRect cell = Geometry().CellRect(row, column);
    const QSize measured = MeasureCellContent(row, column);
    // The width alone decides: content that fits across its cell gets no tip, even if it is too
    // high.
    if (measured.width() <= cell.width())
        return;
    QString text;
    GetRow(row)->GetText(row, column, text);
    if (text.isEmpty())
        return;
    // Created at the first need and then reused; the grid is its parent and deletes it. It must
    // take neither focus nor mouse input: it lies at the cell, and catching the pointer would make
    // the viewport see a leave event and hide it again.
    if (m_tip == nullptr) {
        m_tip = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        m_tip->setObjectName(QStringLiteral("gridTip"));
        m_tip->setAttribute(Qt::WA_ShowWithoutActivating);
        m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_tip->setForegroundRole(QPalette::ToolTipText);
        m_tip->setBackgroundRole(QPalette::ToolTipBase);
        m_tip->setAutoFillBackground(true);
        m_tip->setFrameShape(QFrame::Box);
        m_tip->setLineWidth(1);
        // The box line itself takes 1 pixel of the frame, so the margins are 1 less: 3 becomes 2
        // at the sides and 2 becomes 1 above and below.
        m_tip->setContentsMargins(kTipFrame.left() - 1, kTipFrame.top() - 1, kTipFrame.right() - 1, kTipFrame.bottom() - 1);
        m_tip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Cell text that looks like markup is shown as it is written.
        m_tip->setTextFormat(Qt::PlainText);
    }
    m_tip->setFont(font());
    m_tip->setText(text.left(kTipTextLength));
    const QRect onScreen(viewport()->mapToGlobal(cell.topLeft()), cell.size());
    const QScreen* screen = viewport()->screen();
    // Without a screen, a square of 1048576 pixels starting at the cell stands in, which leaves
    // practically no limit to the right or below.
    const QRect screenRect = screen != nullptr ? screen->geometry() : QRect(onScreen.topLeft(), QSize(1 << 20, 1 << 20));
    m_tip->setGeometry(GridGeometry::TooltipRect(onScreen, measured, kTipFrame, screenRect));
    m_tip->show();
    m_tipRow = row;
    m_tipColumn = column;
    m_tipAtOnce = true;
}

// Forgetting the cell lets a later UpdateTip show a tip for that same cell again. m_tipAtOnce is
// left as it is, so the next tip still comes without a wait.
void CGridCtrl::HideTip()
{
    m_tipRow = -1;
    m_tipColumn = -1;
    if (m_tip != nullptr)
        m_tip->hide();
}
