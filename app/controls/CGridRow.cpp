/*
 * Keeps a row's cells as a list searched by column number and carries out what is asked of them:
 * drawing, measuring, editing, direct changes and reading as text. What a value looks like depends
 * on the column's kind, while the editor and clearing operations go by the kind passed to them.
 * FillEditor puts a value into an editor widget and StoreEditorValue takes it back; for drop-down
 * lists the two translate between list entry and item data. User changes first go through
 * ChangeableCell, which turns away missing and locked cells, whereas SetValue writes regardless
 * and creates the cell if needed. The plain text kinds also ask the grid's parent through
 * OnValueChanging before they store.
 */
#include "CGridRow.h"

#include "CGridColumn.h"
#include "CGridCtrl.h"
#include "GridBitmaps.h"
#include "GridValue.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <cmath>
#include <optional>

namespace {

// The text a kind draws for a value (kinds 4 and 7 their display text); nothing when there is
// none to draw.
std::optional<QString> ShownText(const CGridColumn& column, const QVariant& value)
{
    switch (column.GetKind()) {
    case GridKindText:
    case GridKindEdit:
    case GridKindOtherEdit:
    case GridKindDropDownCombo:
        return GridValue::ToText(value);
    case GridKindMultiLineEdit:
        // A cell is drawn as a single line, so just the first line of the text is used.
        if (std::optional<QString> text = GridValue::ToText(value))
            return GridValue::FirstLine(*text);
        return std::nullopt;
    case GridKindDropDownList:
    case GridKindCycleChoice:
        return column.GetDisplayText(value);
    case GridKindDate:
        if (std::optional<QDate> date = GridValue::ToDate(value))
            return GridValue::DateText(*date);
        return std::nullopt;
    // Check boxes and radio buttons have no text; DrawCell and MeasureCell deal with them before
    // they ask for one.
    default:
        return std::nullopt;
    }
}

// The text a kind reads and measures: as drawn, but kind 7 gives the choice at the value's index.
std::optional<QString> ReadText(const CGridColumn& column, const QVariant& value)
{
    if (column.GetKind() == GridKindCycleChoice)
        return column.GetChoiceText(value);
    return ShownText(column, value);
}

Qt::Alignment HorizontalAlignment(int alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// Reads whichever of the three editor widgets it is given. A null or unknown widget gives no
// value, which callers must tell apart from an empty text.
std::optional<QString> EditorText(QWidget* editor)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(editor))
        return edit->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    return std::nullopt;
}

// Counterpart of EditorText; a null or unknown widget is left alone.
void SetEditorText(QWidget* editor, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(editor)) {
        edit->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            // Dropping the chosen entry also empties the edit line, so it must come before the
            // text is set.
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
        } else {
            // findText gives -1 when no entry matches, which leaves the list without a choice.
            combo->setCurrentIndex(combo->findText(text));
        }
    }
}

// The list entry of a kind-4 value: the first entry whose item data equals it when every choice
// has item data, else the entry at its index; -1 for none.
int EntryOfValue(const CGridColumn* column, int value)
{
    if (column != nullptr && column->HasChoiceItemData()) {
        const std::vector<DWORD>& data = column->GetItemData();
        // Item data is unsigned, so the value is cast for the comparison: -1 matches 4294967295.
        // With data 10, 20, 20 the value 20 gives entry 1, the first match.
        for (size_t i = 0; i < data.size(); ++i)
            if (data[i] == static_cast<DWORD>(value))
                return static_cast<int>(i);
        return -1;
    }
    // Not checked against the number of entries; FillEditor does that with the combo's count.
    return value;
}

} // namespace

CGridRow::CGridRow() = default;

// Duplicates each cell, so the two rows can be changed independently. The owner is a plain pointer
// that both rows then share and neither deletes.
CGridRow::CGridRow(const CGridRow& other)
    : CObject(other),
      m_showNumber(other.m_showNumber),
      m_userData(other.m_userData),
      m_selected(other.m_selected),
      m_selectionMode(other.m_selectionMode),
      m_owner(other.m_owner)
{
    m_cells.reserve(other.m_cells.size());
    for (const std::unique_ptr<CGridCell>& cell : other.m_cells)
        m_cells.push_back(std::make_unique<CGridCell>(*cell));
}

// The cells are copied into a temporary first and then swapped in: if copying throws, this row is
// still unchanged, and the old cells are deleted together with the temporary.
CGridRow& CGridRow::operator=(const CGridRow& other)
{
    if (this != &other) {
        CGridRow copy(other);
        m_cells.swap(copy.m_cells);
        m_showNumber = other.m_showNumber;
        m_userData = other.m_userData;
        m_selected = other.m_selected;
        m_selectionMode = other.m_selectionMode;
        m_owner = other.m_owner;
    }
    return *this;
}

CGridRow::~CGridRow() = default;

// The caller owns the result. A derived row class has to override this, or its copies become plain
// CGridRow objects without the derived part.
CGridRow* CGridRow::Clone() const
{
    return new CGridRow(*this);
}

// Works in stages that can each end the drawing: no cell, an empty value, an image kind, then
// text. The painter's font and pen are left changed, so the caller must set its own again.
void CGridRow::DrawCell(QPainter& painter, int /*row*/, int column, const CGridColumn& columnRecord,
    const QRectF& rect, const QFont& font, const QBrush& textBrush)
{
    const CGridCell* cell = FindCell(column);
    if (cell == nullptr)
        return;
    QColor textColor = textBrush.color();
    // Comes before the test for an empty value, so a locked cell is greyed even when it has
    // nothing to show. The fill starts one pixel in, which leaves the grid lines at the left and
    // top untouched.
    if (!cell->IsEditable()) {
        const QPalette palette = Palette();
        painter.fillRect(QRectF(rect.x() + 1, rect.y() + 1, rect.width() - 1, rect.height() - 1),
            palette.color(QPalette::Active, QPalette::Button));
        textColor = palette.color(QPalette::Disabled, QPalette::Text);
    }
    const QVariant& value = cell->GetValue();
    if (GridValue::IsEmpty(value))
        return;
    const int kind = columnRecord.GetKind();
    if (kind == GridKindCheckBox || kind == GridKindRadio) {
        // A value that cannot be read as a bool draws neither the on nor the off image.
        const std::optional<bool> on = GridValue::ToBool(value);
        if (!on)
            return;
        // Image 0 shows the on state and image 1 the off state.
        const QImage& image = GridBitmapImage(kind == GridKindCheckBox ? IDB_GRID_CHECKBOX : IDB_GRID_RADIO, *on ? 0 : 1);
        if (image.isNull())
            return;
        // Rounded down to whole pixels so that the image is not resampled: a 13 wide image in a 60
        // wide cell goes 23 in, not 23.5.
        painter.drawImage(QPointF(std::floor(rect.x() + (rect.width() - image.width()) / 2),
                              std::floor(rect.y() + (rect.height() - image.height()) / 2)),
            image);
        return;
    }
    const std::optional<QString> text = ShownText(columnRecord, value);
    // The margins take 4 off the width and 2 off the height, the same amounts MeasureCell adds. A
    // cell of 60 by 18 leaves 56 by 16, and a cell too small for the margins draws no text.
    const QRectF box(rect.x() + 2, rect.y() + 1, rect.width() - 4, rect.height() - 2);
    if (!text || text->isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    // Measured for the painter's device, so that the elided text fits at that device's resolution.
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(box, HorizontalAlignment(columnRecord.GetAlignment()) | Qt::AlignVCenter | Qt::TextSingleLine,
        metrics.elidedText(*text, Qt::ElideRight, box.width()));
}

// Measures the whole text, not elided, and adds the margins DrawCell takes off, so a cell of this
// size shows it in full. The text comes from ReadText, which for kind 7 can differ from the text
// drawn.
QSize CGridRow::MeasureCell(QPainter& painter, int /*row*/, int column, const QRectF& /*rect*/, const QFont& font)
{
    const CGridCell* cell = FindCell(column);
    if (cell == nullptr || GridValue::IsEmpty(cell->GetValue()))
        return QSize(0, 0);
    const CGridColumn* columnRecord = ColumnRecord(column);
    if (columnRecord == nullptr)
        return QSize(0, 0);
    const int kind = columnRecord->GetKind();
    if (kind == GridKindCheckBox || kind == GridKindRadio) {
        if (!GridValue::ToBool(cell->GetValue()))
            return QSize(0, 0);
        return QSize(kGridBitmapSize + 4, kGridBitmapSize + 2);
    }
    const std::optional<QString> text = ReadText(*columnRecord, cell->GetValue());
    if (!text)
        return QSize(0, 0);
    // An empty text still takes its margins, unlike a value that has no text at all, which
    // measures 0 by 0.
    if (text->isEmpty())
        return QSize(4, 2);
    const QFontMetricsF metrics(font, painter.device());
    // Rounded up so that the text is not elided for a fraction of a pixel: an advance of 31.2
    // gives 32 + 4 = 36, and a height of 14.5 gives 15 + 2 = 17.
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(*text))) + 4,
        static_cast<int>(std::ceil(metrics.height())) + 2);
}

int CGridRow::CanBeginEdit(int /*row*/, int /*column*/, int /*editorKind*/, QWidget* /*editor*/)
{
    return 1;
}

// Leaves the editor as it came when the value is empty or does not convert to what the kind needs.
// The value is fetched through the virtual GetValue, so a row class can supply its own.
int CGridRow::FillEditor(int /*row*/, int column, int editorKind, QWidget* editor)
{
    QVariant value;
    GetValue(column, value);
    if (GridValue::IsEmpty(value) || editor == nullptr)
        return 1;
    switch (editorKind) {
    case GridKindEdit:
    case GridKindMultiLineEdit:
    case GridKindOtherEdit:
    case GridKindDropDownCombo:
        if (std::optional<QString> text = GridValue::ToText(value))
            SetEditorText(editor, *text);
        break;
    case GridKindDropDownList:
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const std::optional<int> number = GridValue::ToInt(value);
            int entry = number ? EntryOfValue(ColumnRecord(column), *number) : -1;
            // An entry past the end of the list becomes no choice: value 7 without item data in a
            // list of three gives -1.
            if (entry >= combo->count())
                entry = -1;
            combo->setCurrentIndex(entry);
        }
        break;
    case GridKindDate:
        if (std::optional<QDate> date = GridValue::ToDate(value))
            SetEditorText(editor, GridValue::DateText(*date));
        break;
    default:
        break;
    }
    return 1;
}

// Takes the content according to editorKind, not the column's kind. A result of 0 means that the
// cell keeps its value, be it because it is missing or locked, the widget gives no content, or the
// parent refuses.
int CGridRow::StoreEditorValue(int row, int column, int editorKind, QWidget* editor)
{
    const CGridCell* cell = ChangeableCell(column);
    if (cell == nullptr)
        return 0;
    switch (editorKind) {
    case GridKindEdit:
    case GridKindMultiLineEdit:
    case GridKindOtherEdit: {
        const std::optional<QString> text = EditorText(editor);
        if (!text)
            return 0;
        const QVariant value(*text);
        // Compared before asking, so that leaving an editor without a change sends the parent no
        // notice.
        if (GridValue::Equal(cell->GetValue(), value))
            return 1;
        if (!OnValueChanging(row, column, value))
            return 0;
        // Finds the cell again by column instead of using the pointer from before the parent was
        // asked, and lets a row class that overrides SetValue take part.
        SetValue(column, value);
        return 1;
    }
    case GridKindDropDownList: {
        auto* combo = qobject_cast<QComboBox*>(editor);
        // A widget that is no combo and a list without a choice are handled alike: nothing is
        // stored.
        const int entry = combo != nullptr ? combo->currentIndex() : -1;
        if (entry < 0)
            return 0;
        const CGridColumn* columnRecord = ColumnRecord(column);
        int stored = entry;
        // Reverses EntryOfValue: entry 1 with item data 10, 20 stores 20, and without item data it
        // stores the index 1.
        if (columnRecord != nullptr && columnRecord->HasChoiceItemData() &&
            static_cast<size_t>(entry) < columnRecord->GetItemData().size())
            stored = static_cast<int>(columnRecord->GetItemData()[static_cast<size_t>(entry)]);
        StoreIfDifferent(column, QVariant(stored));
        return 1;
    }
    case GridKindDropDownCombo: {
        // The combo's text is the chosen entry's text, or what was typed when none is chosen.
        const std::optional<QString> text = EditorText(editor);
        if (!text)
            return 0;
        StoreIfDifferent(column, QVariant(*text));
        return 1;
    }
    default:
        return 1;
    }
}

// Turns the answer round: the parent returns 0 to allow the change, and this returns 1 for
// allowed. A row without an owner has nobody to ask, so the change goes ahead.
int CGridRow::OnValueChanging(int row, int column, const QVariant& value)
{
    if (m_owner == nullptr)
        return 1;
    return m_owner->NotifyParent(GRIDN_VALUECHANGING, row, column, value) == 0 ? 1 : 0;
}

// The flag is reduced to a real bool, so any nonzero BOOL is stored as true.
int CGridRow::SetCheck(int /*row*/, int column, BOOL flag)
{
    if (ChangeableCell(column) == nullptr)
        return 0;
    StoreIfDifferent(column, QVariant(flag != FALSE));
    return 1;
}

// The choice is stored as given, without a check against the column's choices.
int CGridRow::SetChoice(int /*row*/, int column, int choice)
{
    if (ChangeableCell(column) == nullptr)
        return 0;
    StoreIfDifferent(column, QVariant(choice));
    return 1;
}

// Changes this cell alone; radio cells in other rows keep their values, so a caller that wants one
// choice per group must clear the rest.
int CGridRow::SetRadio(int row, int column, BOOL flag)
{
    return SetCheck(row, column, flag);
}

// What clearing means depends on the kind: text kinds get an empty text once the parent agrees,
// choice kinds go back to the column's default, and a date loses its value. Other kinds keep their
// value and still return 1.
int CGridRow::ClearValue(int row, int column, int kind)
{
    CGridCell* cell = ChangeableCell(column);
    if (cell == nullptr)
        return 0;
    switch (kind) {
    case GridKindEdit:
    case GridKindMultiLineEdit:
    case GridKindOtherEdit:
    case GridKindDropDownCombo: {
        // A variant that holds an empty string, not one without a value; comparing first avoids
        // asking the parent about a text that is already empty.
        const QVariant empty{QString()};
        if (GridValue::Equal(cell->GetValue(), empty))
            return 1;
        if (!OnValueChanging(row, column, empty))
            return 0;
        SetValue(column, empty);
        return 1;
    }
    case GridKindDropDownList:
    case GridKindCycleChoice: {
        const CGridColumn* columnRecord = ColumnRecord(column);
        // Without a default there is nothing to go back to, so the request is refused and the
        // choice stays.
        if (columnRecord == nullptr || GridValue::IsEmpty(columnRecord->GetDefaultValue()))
            return 0;
        StoreIfDifferent(column, columnRecord->GetDefaultValue());
        return 1;
    }
    case GridKindDate:
        if (!GridValue::IsEmpty(cell->GetValue()))
            cell->SetValue(QVariant());
        return 1;
    default:
        return 1;
    }
}

// The text is cleared first, so every return of 0 leaves it empty. The column record is looked up
// after the test for an empty value, so a column without a cell returns 0 before its number can
// raise an exception.
int CGridRow::GetText(int /*row*/, int column, QString& text)
{
    text.clear();
    const CGridCell* cell = FindCell(column);
    if (cell == nullptr || GridValue::IsEmpty(cell->GetValue()))
        return 0;
    const CGridColumn* columnRecord = ColumnRecord(column);
    if (columnRecord == nullptr)
        return 0;
    const QVariant& value = cell->GetValue();
    switch (columnRecord->GetKind()) {
    case GridKindDropDownList:
    case GridKindCycleChoice:
        // A value that matches no entry has an empty text; one that is no integer has none.
        if (!GridValue::ToInt(value))
            return 0;
        text = ReadText(*columnRecord, value).value_or(QString());
        return 1;
    default:
        if (std::optional<QString> read = ReadText(*columnRecord, value)) {
            text = *read;
            return 1;
        }
        return 0;
    }
}

// Leaves the caller's variant untouched when there is no cell.
int CGridRow::GetValue(int column, QVariant& value) const
{
    const CGridCell* cell = FindCell(column);
    if (cell == nullptr)
        return 0;
    value = cell->GetValue();
    return 1;
}

// Does not look at whether the cell is editable; code acting for the user has to check
// ChangeableCell first. New cells go at the end, so m_cells is in order of creation, not of
// column.
int CGridRow::SetValue(int column, const QVariant& value)
{
    CGridCell* cell = FindCell(column);
    if (cell == nullptr) {
        m_cells.push_back(std::make_unique<CGridCell>());
        cell = m_cells.back().get();
        cell->SetColumn(column);
    }
    cell->SetValue(value);
    return 1;
}

// A linear search. The pointer stays good while other cells are added, because the vector holds
// pointers to the cells and not the cells themselves.
CGridCell* CGridRow::FindCell(int column)
{
    for (const std::unique_ptr<CGridCell>& cell : m_cells)
        if (cell->GetColumn() == column)
            return cell.get();
    return nullptr;
}

// Borrows the search above, which changes nothing, so casting away const does no harm.
const CGridCell* CGridRow::FindCell(int column) const
{
    return const_cast<CGridRow*>(this)->FindCell(column);
}

// The index is a position in m_cells and not a column number; use FindCell to go by column.
CGridCell* CGridRow::GetCell(int index) const
{
    if (index < 0 || index >= GetCellCount())
        AfxThrowInvalidArgException();
    return m_cells[static_cast<size_t>(index)].get();
}

const CGridColumn* CGridRow::ColumnRecord(int column) const
{
    return m_owner != nullptr ? m_owner->GetColumn(column) : nullptr;
}

QPalette CGridRow::Palette() const
{
    return m_owner != nullptr ? m_owner->palette() : QGuiApplication::palette();
}

CGridCell* CGridRow::ChangeableCell(int column)
{
    CGridCell* cell = FindCell(column);
    return cell != nullptr && cell->IsEditable() ? cell : nullptr;
}

// A missing cell counts as different and is created by SetValue. Callers in this class that must
// not create one check ChangeableCell beforehand.
void CGridRow::StoreIfDifferent(int column, const QVariant& value)
{
    const CGridCell* cell = FindCell(column);
    if (cell == nullptr || !GridValue::Equal(cell->GetValue(), value))
        SetValue(column, value);
}
