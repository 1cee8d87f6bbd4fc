/*
 * Draws a two-column list of property rows and places an editor widget over the value cell of the
 * selected one. The rows are clones owned by the list, which never stores an edited value on its
 * own: it offers a candidate to the owner through Notify, and the answer decides whether the edit
 * ends. Since the owner may rebuild or destroy the list while it answers, callers compare m_serial
 * and a guarded pointer before they touch a row again. Layout derives the rows area, description,
 * scroll bar and editor position from the widget size, in that order, and painting and hit testing
 * read the result.
 */
#include "CPropertyListWnd.h"

#include "Cp932.h"
#include "FeatureListParameterItem.h"
#include "ParameterItemBase.h"
#include "PointArrayParameterItem.h"
#include "PropertyListComboBox.h"
#include "PropertyListItem.h"
#include "PropertyListOwner.h"
#include "PropertyListPicker.h"
#include "TextParameterItem.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

// Pixel sizes, apart from the tooltip length, which counts UTF-16 units. HitTest's literal 31 is
// this gutter plus a 16 pixel arrow box, so the two must change together.
constexpr int kGutterWidth = 15;
constexpr int kSplitterBand = 4;
constexpr int kDescriptionInset = 4;
constexpr int kToolTipLength = 80;
constexpr int kScrollBarId = 1;

/// A rectangle from its left, top, right and bottom edges, the right and bottom excluded.
QRect Ltrb(int left, int top, int right, int bottom)
{
    // Edges in the wrong order give an empty rectangle instead of a negative size: left 10 and
    // right 5 make width 0. QRect's own right() and bottom() are inclusive, so callers that pass
    // them in here add 1.
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

/// The gutter and grid colour: the bar face at 94 per cent.
QColor GutterColor(const QColor& face)
{
    // Integer arithmetic rounds down: a channel of 240 becomes 22560 / 100 = 225.
    return QColor(face.red() * 94 / 100, face.green() * 94 / 100, face.blue() * 94 / 100);
}

bool IsMultiValueType(int type)
{
    // The second half is a range test on the enumerators, so a type inserted between the two ends
    // counts as multi-value too.
    return type == ParameterItemTypePointArray || (type >= ParameterItemTypeFeatureList && type <= ParameterItemTypeFeatureGroup);
}

/// At most 80 characters, never half a surrogate pair.
QString CutToolTip(const QString& text)
{
    if (text.size() <= kToolTipLength)
        return text;
    // If unit 79 is the first half of a pair, its second half would be unit 80 and fall outside
    // the cut, so the text ends at 79 units.
    int length = kToolTipLength;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace

PropertyListOwner::~PropertyListOwner() = default;

CPropertyListWnd::CPropertyListWnd(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves with no button down would not arrive and the cursor could not change
    // over the splitter band.
    setMouseTracking(true);
    // Off until UpdateInputMethod finds an editable single-line text row selected.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_font = font();
    m_boldFont = m_font;
    m_boldFont.setBold(true);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    SetPropertyListControlId(m_scrollBar, kScrollBarId);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setEnabled(false);
    // User scrolling goes through OnScrollAction, which corrects the target before the bar takes
    // it as its value. The valueChanged handler below catches what is left; its comparison with
    // m_topIndex ends the exchange once both agree.
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &CPropertyListWnd::OnScrollAction);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (value != m_topIndex)
            SetTopIndex(value);
    });
    // The application's signal is used because focus also moves among editors, their children and
    // popups, which the list's own focus events do not report.
    connect(qApp, &QApplication::focusChanged, this, &CPropertyListWnd::OnFocusChanged);
    Layout();
}

CPropertyListWnd::~CPropertyListWnd()
{
    // Children go after this body: nothing they send may reach the list's handlers.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(m_scrollBar, nullptr, this, nullptr);
    // With no owner, Notify answers 0 at once, so nothing is reported while the editor is torn
    // down.
    m_owner = nullptr;
    if (m_editRow != nullptr) {
        // The filter goes first: a FocusOut sent while the editor is destroyed would otherwise
        // lead into EndEdit.
        if (QWidget* editor = m_editRow->GetEditor())
            editor->removeEventFilter(this);
        m_editRow->DestroyEditor();
    }
    m_editRow = nullptr;
}

// ---- rows ----

int CPropertyListWnd::AddRow(const PropertyListItem* row, int redraw)
{
    return InsertRow(GetRowCount(), row, redraw);
}

// Stores a clone, so the caller keeps its row. An index equal to the row count appends; a null row
// or an index out of range gives -1.
int CPropertyListWnd::InsertRow(int index, const PropertyListItem* row, int redraw)
{
    if (row == nullptr || index < 0 || index > GetRowCount())
        return -1;
    std::unique_ptr<PropertyListItem> copy(row->Clone());
    // The list alone selects its rows and makes their editors.
    copy->SetList(this);
    // The clone may have been taken from a selected row with an open editor. Clearing both keeps a
    // single selection in the list and prevents two rows from holding the same widget.
    copy->SetSelected(0);
    copy->m_editor = nullptr;
    // Rows are held by pointer, so m_editRow stays valid although the vector moves its elements
    // and the row's index may change. m_serial is therefore left alone.
    m_rows.insert(m_rows.begin() + index, std::move(copy));
    // With redraw 0 the scroll range and the editor position stay as they were until the next
    // Layout, which lets many rows be added for one layout.
    if (redraw) {
        Layout();
        update();
    }
    return index;
}

int CPropertyListWnd::SetRow(int index, const PropertyListItem* row, int redraw)
{
    if (row == nullptr || index < 0 || index >= GetRowCount())
        return 0;
    PropertyListItem* target = m_rows[static_cast<size_t>(index)].get();
    // Passing the list's own row is allowed: the copy is skipped, and the open editor is still
    // refilled and the row repainted.
    if (target != row) {
        // The row keeps its place in the list: its selection and editor stay.
        const int selected = target->IsSelected();
        QPointer<QWidget> editor = target->m_editor;
        target->CopyFrom(row);
        target->SetSelected(selected);
        target->m_editor = editor;
        target->SetList(this);
    }
    if (target == m_editRow && target->GetEditor() != nullptr)
        target->FillEditor();
    if (redraw)
        RepaintRow(index);
    return 1;
}

// The index is not checked here; the caller must have done it.
void CPropertyListWnd::DeleteRowAt(int index)
{
    PropertyListItem* row = m_rows[static_cast<size_t>(index)].get();
    if (row == m_editRow) {
        // The editor and m_editRow are given up before the row is erased, or m_editRow would point
        // to a deleted object.
        row->DestroyEditor();
        m_editRow = nullptr;
    }
    m_rows.erase(m_rows.begin() + index);
    // Tells code that is waiting for an answer of the owner that the row pointers it holds may be
    // dead.
    ++m_serial;
}

int CPropertyListWnd::RemoveRow(int index)
{
    if (index < 0 || index >= GetRowCount())
        return 0;
    // A removed row's edit is dropped, not offered to the owner.
    if (m_rows[static_cast<size_t>(index)]->IsSelected())
        EndEdit(0, 0, 1);
    // Checked again because ending the edit can move the focus, and what runs in response may have
    // shortened the list.
    if (index >= GetRowCount())
        return 0;
    DeleteRowAt(index);
    // Keeps the top index on an existing row: with the top at 4 and only rows 0 to 3 left, it
    // falls back to 3, or to 0 when everything fits.
    if (AllRowsFit() || m_topIndex >= GetRowCount())
        m_topIndex = AllRowsFit() ? 0 : std::max(0, GetRowCount() - 1);
    Layout();
    update();
    return 1;
}

void CPropertyListWnd::RemoveAll()
{
    EndEdit(0, 0, 1);
    // EndEdit returns early when no row is selected and then leaves the editor in place, so it is
    // destroyed here while its row still exists.
    if (m_editRow != nullptr)
        m_editRow->DestroyEditor();
    m_editRow = nullptr;
    m_rows.clear();
    ++m_serial;
    m_topIndex = 0;
    Layout();
    update();
}

// Throws on a bad index instead of returning null. The row stays the list's property and the
// pointer ends with the row.
PropertyListItem* CPropertyListWnd::GetRow(int index) const
{
    if (index < 0 || index >= GetRowCount())
        AfxThrowInvalidArgException();
    return m_rows[static_cast<size_t>(index)].get();
}

// Compares addresses, so the row a caller passed to InsertRow is not found; only the stored clone
// is. Gives -1 when there is no match.
int CPropertyListWnd::IndexOf(const PropertyListItem* row) const
{
    for (size_t index = 0; index < m_rows.size(); ++index) {
        if (m_rows[index].get() == row)
            return static_cast<int>(index);
    }
    return -1;
}

// The selection lives in the rows themselves. SelectRow clears the old row before it marks the new
// one, so the first hit is enough.
int CPropertyListWnd::GetSelectedIndex() const
{
    for (size_t index = 0; index < m_rows.size(); ++index) {
        if (m_rows[index]->IsSelected())
            return static_cast<int>(index);
    }
    return -1;
}

PropertyListItem* CPropertyListWnd::GetSelectedRow() const
{
    const int index = GetSelectedIndex();
    return index >= 0 ? m_rows[static_cast<size_t>(index)].get() : nullptr;
}

// The order of the tests matters: row is dereferenced only after the serial matches and IndexOf
// has found it. The address alone would not do, since a new row can be allocated where a deleted
// one was.
bool CPropertyListWnd::IsStillEditRow(const PropertyListItem* row, unsigned serial) const
{
    return serial == m_serial && row != nullptr && row == m_editRow && IndexOf(row) >= 0 && row->IsSelected();
}

// Fills in the header and returns the owner's answer. Without an owner the answer is 0, which
// EndEdit treats as a refusal.
int CPropertyListWnd::Notify(PropertyListNotifyInfo& info, UINT code)
{
    info.header.list = this;
    info.header.controlId = m_controlId;
    info.header.code = code;
    if (m_owner == nullptr)
        return 0;
    return m_owner->OnPropertyListNotify(info);
}

// ---- selection and editing ----

int CPropertyListWnd::SelectRow(int index)
{
    // Headers and bad indexes give 0. A row that is already selected gives 1 without telling the
    // owner again.
    if (index < 0 || index >= GetRowCount())
        return 0;
    PropertyListItem* row = m_rows[static_cast<size_t>(index)].get();
    if (row->IsHeader())
        return 0;
    if (row->IsSelected())
        return 1;
    // Drops what was typed in the previous row. A caller that wants to keep it has to commit first
    // with EndEdit(1, ...), as mousePressEvent does.
    EndEdit(0, 0, 1);
    const int previous = GetSelectedIndex();
    if (previous >= 0) {
        m_rows[static_cast<size_t>(previous)]->SetSelected(0);
        RepaintRow(previous);
    }
    row->SetSelected(1);
    m_editRow = row;
    // A change of selection also invalidates serials saved earlier, so an edit waiting for its
    // answer does not go on with the wrong row.
    ++m_serial;
    RepaintRow(index);
    BeginEdit();
    if (HasFocusInside())
        UpdateInputMethod();
    if (m_descriptionShown)
        update(m_descriptionArea);
    // The owner is told last, when row, editor and input method agree. It may rebuild the list
    // from here, so no member is used after this call.
    if (m_owner != nullptr)
        m_owner->OnPropertyListSelectionChanged(this, index);
    return 1;
}

void CPropertyListWnd::BeginEdit()
{
    // Without focus the row is only selected. The editor is made later, when focusInEvent or
    // PlaceEditor calls this again.
    if (m_editRow == nullptr || !HasFocusInside())
        return;
    const int index = IndexOf(m_editRow);
    if (index < 0)
        return;
    if (m_editRow->BeginEdit(GetValueRect(index)))
        WatchEditor(m_editRow->GetEditor());
}

// Routes the editor's events to the list: keys, clicks and focus loss through the event filter, a
// drop-down choice or button click through its signal.
void CPropertyListWnd::WatchEditor(QWidget* editor)
{
    if (editor == nullptr)
        return;
    editor->installEventFilter(this);
    const int type = m_editRow != nullptr ? m_editRow->GetType() : 0;
    const auto* text = m_editRow != nullptr ? dynamic_cast<const TextParameterItem*>(m_editRow->GetItem()) : nullptr;
    // Only a single-line text row keeps the input method open.
    if (type != ParameterItemTypeText || text == nullptr || text->IsMultiLine())
        editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The lambdas hold a guarded pointer, because the editor can be destroyed independently of the
    // list.
    QPointer<QWidget> watched(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // activated is sent for a choice by the user only, so filling the combo box from code does
        // not start a commit.
        connect(combo, &QComboBox::activated, this, [this, watched](int) {
            if (watched)
                OnDropDownChosen(watched);
        });
    } else if (auto* button = qobject_cast<QToolButton*>(editor)) {
        connect(button, &QToolButton::clicked, this, [this, watched] {
            if (watched)
                OnButtonClicked(watched);
        });
    }
}

// Ends the edit of the selected row. With apply the editor's value is offered to the owner,
// otherwise it is given up; returnFocus hands the focus to the list after acceptance, and destroy
// removes the editor. Returns 0 when there is nothing to end, or when the value cannot be read or
// is refused.
int CPropertyListWnd::EndEdit(int apply, int returnFocus, int destroy)
{
    PropertyListItem* row = m_editRow;
    if (row == nullptr || GetSelectedRow() == nullptr)
        return 0;
    if (apply && row->GetEditor() != nullptr) {
        QPointer<CPropertyListWnd> alive(this);
        const unsigned serial = m_serial;
        PropertyListNotifyInfo info;
        info.rowIndex = IndexOf(row);
        info.flag = returnFocus;
        int result = 0;
        // Text input types send the raw text and leave its interpretation to the owner. Other
        // types put the editor's value into a clone and send that, so the list's own row keeps its
        // old value if the owner refuses.
        if (row->IsTextInputType()) {
            if (!row->GetEditorText(info.text)) {
                row->GetEditor()->setFocus();
                return 0;
            }
            info.row = row;
            result = Notify(info, PropertyListNotifyTypedText);
        } else {
            std::unique_ptr<PropertyListItem> copy(row->Clone());
            if (!copy->ApplyEditorValue()) {
                if (row->GetEditor() != nullptr)
                    row->GetEditor()->setFocus();
                return 0;
            }
            info.row = copy.get();
            result = Notify(info, PropertyListNotifyNewValue);
        }
        // The owner may have removed or replaced the row while it answered.
        if (!alive || !IsStillEditRow(row, serial))
            return result != 0 ? 1 : 0;
        // A refusal leaves the editor open with its content and gives it the focus, even when
        // destroy was asked for.
        if (result == 0) {
            if (row->GetEditor() != nullptr)
                row->GetEditor()->setFocus();
            return 0;
        }
        // The focus is taken only if it is still inside, so a window the user has moved to
        // meanwhile does not lose it.
        if (returnFocus && HasFocusInside())
            setFocus(Qt::OtherFocusReason);
    } else if (!apply) {
        QWidget* editor = row->GetEditor();
        // Giving up puts the row's value back into the editor, but only while the editor or a
        // child of it has the focus. On a FocusOut the focus is already elsewhere, so the typed
        // text stays and can still be committed.
        if (editor != nullptr && (editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()))) {
            row->FillEditor();
            setFocus(Qt::OtherFocusReason);
        }
    }
    // setFocus above can run handlers that replace the row; comparing with m_editRow first avoids
    // using a row that has gone.
    if (destroy && m_editRow == row)
        row->DestroyEditor();
    return 1;
}

void CPropertyListWnd::EditWithDialog()
{
    PropertyListItem* row = GetSelectedRow();
    if (row == nullptr)
        return;
    PropertyListNotifyInfo info;
    // The index is taken before the dialog opens and the row is not used after it closes, since
    // events handled meanwhile may have changed the list.
    info.rowIndex = IndexOf(row);
    std::unique_ptr<PropertyListItem> result(row->EditWithDialog());
    if (result == nullptr)
        return;
    info.row = result.get();
    // The result belongs to this method, so info.row is valid only until Notify returns.
    info.flag = 1;
    Notify(info, PropertyListNotifyNewValue);
}

// Handles Enter. The first case that applies wins: an unfinished point text is extended, a
// multi-value row with an empty editor is completed, an editor with the focus is committed, and
// otherwise the list moves on to the next row.
void CPropertyListWnd::CompleteInput()
{
    PropertyListItem* row = GetSelectedRow();
    if (row == nullptr)
        return;
    const int type = row->GetType();
    const int editable = row->IsEditable();
    if ((type == ParameterItemTypePoint || type == ParameterItemTypePointArray) && editable) {
        if (auto* edit = qobject_cast<QLineEdit*>(row->GetEditor())) {
            // Only the text grows here, by a comma and a space; nothing is sent to the owner until
            // a later Enter finds the point complete.
            if (IsIncompletePointText(FromQString(edit->text()))) {
                // Ready for the second coordinate.
                edit->setText(edit->text() + QStringLiteral(", "));
                edit->setCursorPosition(edit->text().size());
                return;
            }
        }
    }
    // An empty editor means no further value is to be added. The row itself goes to the owner with
    // the values it already has.
    if (IsMultiValueType(type) && editable && row->IsEditorEmpty()) {
        QPointer<CPropertyListWnd> alive(this);
        const unsigned serial = m_serial;
        PropertyListNotifyInfo info;
        info.rowIndex = IndexOf(row);
        info.row = row;
        info.flag = 1;
        const int result = Notify(info, PropertyListNotifyCompleteInput);
        if (!alive || !IsStillEditRow(row, serial))
            return;
        // Acceptance moves the focus to the list, so the next Enter goes on to the following row;
        // a refusal returns it to the editor.
        if (result != 0)
            setFocus(Qt::OtherFocusReason);
        else if (row->GetEditor() != nullptr)
            row->GetEditor()->setFocus();
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    QWidget* editor = row->GetEditor();
    if (editor != nullptr && focus != nullptr && (focus == editor || editor->isAncestorOf(focus))) {
        // The editor is kept and the list gets the focus if the value is accepted. Two presses of
        // Enter thus commit a value and then step to the next row.
        EndEdit(1, 1, 0);
    } else if (focus == this) {
        // Headers cannot be selected and are passed over. On the last row nothing happens.
        const int index = GetSelectedIndex();
        for (int next = index + 1; next < GetRowCount(); ++next) {
            if (!m_rows[static_cast<size_t>(next)]->IsHeader()) {
                SelectRow(next);
                EnsureVisible(next);
                break;
            }
        }
    }
}

// Handles Backspace. With an empty editor, a point array or feature sequence loses its last
// element; in other cases the key is passed on to the editor.
void CPropertyListWnd::DeleteLast()
{
    PropertyListItem* row = GetSelectedRow();
    if (row == nullptr)
        return;
    const int type = row->GetType();
    if ((type == ParameterItemTypePointArray || type == ParameterItemTypeFeatureSequence) && row->IsEditorEmpty()) {
        // The element is removed from a clone and offered as a new value, so the list's row is
        // unchanged if the owner refuses. The finished mark is cleared along with it.
        std::unique_ptr<PropertyListItem> copy(row->Clone());
        ParameterItemBase* item = copy->GetItem();
        // The casts below rely on the row type matching the class of its item.
        if (type == ParameterItemTypePointArray) {
            auto* points = static_cast<PointArrayParameterItem*>(item);
            points->RemoveLastPoint();
            points->SetFinished(0);
        } else {
            auto* sequence = static_cast<FeatureSequenceParameterItem*>(item);
            sequence->RemoveLastFeature();
            sequence->SetFinished(0);
        }
        QPointer<CPropertyListWnd> alive(this);
        const unsigned serial = m_serial;
        PropertyListNotifyInfo info;
        info.rowIndex = IndexOf(row);
        info.row = copy.get();
        info.flag = 0;
        const int result = Notify(info, PropertyListNotifyNewValue);
        if (!alive || !IsStillEditRow(row, serial))
            return;
        if (result == 0 && row->GetEditor() != nullptr)
            row->GetEditor()->setFocus();
        return;
    }
    QWidget* editor = row->GetEditor();
    if (editor == nullptr)
        return;
    // Must be read before setFocus. From the list, Backspace clears the whole text; inside the
    // edit box it deletes as usual at the cursor.
    const bool hadFocus = editor->hasFocus();
    editor->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (!hadFocus)
            edit->clear();
        // The Backspace itself reaches the edit box from the event loop.
        QPointer<QLineEdit> target(edit);
        QMetaObject::invokeMethod(
            this, [target] {
                if (target)
                    target->backspace();
            },
            Qt::QueuedConnection);
    }
}

// Asks the owner for the previous (direction 0) or next (1) alternative of the row, then makes
// sure the row is selected and has an editor.
int CPropertyListWnd::StepAlternative(int index, int direction)
{
    if (index < 0 || index >= GetRowCount())
        return 0;
    QPointer<CPropertyListWnd> alive(this);
    PropertyListNotifyInfo info;
    info.rowIndex = index;
    info.direction = direction;
    Notify(info, PropertyListNotifyAlternative);
    // The owner may have replaced the rows, so the method goes on by index and holds no row
    // pointer across the call. The step counts as handled even if the row is gone.
    if (!alive || index >= GetRowCount())
        return 1;
    SelectRow(index);
    // SelectRow does nothing for a row that is already selected, so a missing editor has to be
    // made here.
    if (alive && m_editRow != nullptr && m_editRow->GetEditor() == nullptr && IndexOf(m_editRow) == index)
        BeginEdit();
    return 1;
}

// ---- geometry ----

QRect CPropertyListWnd::GetRowRect(int index) const
{
    // Relative to the top row and not clipped: with top index 3 and rows 20 pixels high, row 5
    // starts 40 pixels down, while row 2 lies above the area at -20.
    const int top = m_rowsArea.top() + (index - m_topIndex) * m_rowHeight;
    return Ltrb(0, top, m_rowsArea.width(), top + m_rowHeight);
}

int CPropertyListWnd::GetSplitX() const
{
    // Halves the width right of the gutter: a rows area of 215 pixels gives 15 + 200 / 2 = 115.
    return kGutterWidth + (m_rowsArea.width() - kGutterWidth) / 2;
}

QRect CPropertyListWnd::GetCaptionRect(int index) const
{
    const QRect row = GetRowRect(index);
    // Each level indents by 10 pixels, so level 2 starts at 15 + 20 + 1 = 36. An index out of
    // range is measured as level 0.
    const int level = index >= 0 && index < GetRowCount() ? m_rows[static_cast<size_t>(index)]->GetLevel() : 0;
    return Ltrb(kGutterWidth + 10 * level + 1, row.top(), GetSplitX() - 1, row.top() + row.height() - 1);
}

QRect CPropertyListWnd::GetValueRect(int index) const
{
    const QRect row = GetRowRect(index);
    const int width = m_rowsArea.width();
    // Starts one pixel right of the split line: for width 215, 200 / 2 + 16 = 116 against a split
    // at 115. The formula has to stay in step with GetSplitX.
    return Ltrb((width - kGutterWidth) / 2 + 16, row.top() + 1, width - 1, row.top() + row.height() - 1);
}

QRect CPropertyListWnd::GetCaptionEditRect(int index) const
{
    return GetCaptionRect(index);
}

int CPropertyListWnd::IsRowFullyVisible(int index) const
{
    if (index < m_topIndex || index >= GetRowCount())
        return 0;
    const QRect row = GetRowRect(index);
    // A row whose lower edge just meets the end of the area still counts as visible.
    return row.top() + row.height() <= m_rowsArea.top() + m_rowsArea.height() ? 1 : 0;
}

int CPropertyListWnd::FullyVisibleCount() const
{
    // At least 1 even when the area is lower than a row, so page steps and scroll targets never
    // work with zero rows.
    return m_rowHeight > 0 ? std::max(1, m_rowsArea.height() / m_rowHeight) : 1;
}

int CPropertyListWnd::AllRowsFit() const
{
    // An exact fit counts: 10 rows of 20 pixels fit into 200. An empty list fits as well.
    return GetRowCount() * m_rowHeight <= m_rowsArea.height() ? 1 : 0;
}

// Returns the row under the point, or -1, and the part hit: 0 the left arrow box, 1 the right
// arrow box, 2 the caption between them, 3 everything else. Part 3 therefore covers the value
// cell, but also the gutter and the strip above or below the left box.
int CPropertyListWnd::HitTest(const QPoint& point, int& part) const
{
    part = -1;
    if (!m_rowsArea.contains(point))
        return -1;
    const int index = m_topIndex + (point.y() - m_rowsArea.top()) / m_rowHeight;
    if (index < 0 || index >= GetRowCount())
        return -1;
    const QRect row = GetRowRect(index);
    // The arrow boxes are 16 pixels high and centred: in a row of 20 pixels they start 2 pixels
    // down.
    const int boxTop = row.top() + (row.height() - 16) / 2;
    const bool inBoxHeight = point.y() >= boxTop && point.y() < boxTop + 16;
    const int width = m_rowsArea.width();
    // For width 215 this is 99, so the right box covers x 99 to 113 and ends just short of the
    // split line at 115.
    const int rightBox = (width - 16) / 2;
    if (inBoxHeight && point.x() >= kGutterWidth && point.x() < 31)
        part = 0;
    else if (inBoxHeight && point.x() >= rightBox && point.x() < rightBox + 15)
        part = 1;
    else if (point.x() >= 31 && point.x() < rightBox)
        part = 2;
    else
        part = 3;
    return index;
}

void CPropertyListWnd::Layout()
{
    const QRect client = rect();
    // Reset to the full client area on each pass, because UpdateScrollBar takes the bar's width
    // off it.
    m_rowsArea = client;
    m_descriptionArea = QRect();
    if (m_descriptionShown) {
        int height = std::max(m_descriptionHeight, m_rowHeight);
        // Leaves at least one row for the list: with 100 pixels of height, rows of 20 and a wanted
        // description of 90, the description gets 80.
        height = std::max(0, std::min(height, client.height() - m_rowHeight));
        m_rowsArea = Ltrb(0, 0, client.width(), client.height() - height);
        // The splitter band is taken from the top of the description. When no more than the band
        // is left, the description area stays empty and is neither drawn nor draggable.
        const int top = m_rowsArea.height() + kSplitterBand;
        if (top < client.height())
            m_descriptionArea = Ltrb(0, top, client.width(), client.height());
    }
    // The scroll bar has to come before the editor: it narrows the rows area, from which
    // PlaceEditor computes the value cell.
    UpdateScrollBar();
    update();
    PlaceEditor();
}

// Meant to run once per Layout. A second run on the same rows area would subtract the bar's width
// again.
void CPropertyListWnd::UpdateScrollBar()
{
    // Changing the range or value would emit valueChanged and scroll the list in the middle of its
    // layout.
    QSignalBlocker block(m_scrollBar);
    if (AllRowsFit()) {
        m_scrollBar->setRange(0, 0);
        m_scrollBar->setEnabled(false);
        m_scrollBar->setGeometry(0, 0, 0, 0);
        if (m_topIndex != 0) {
            m_topIndex = 0;
            update();
        }
        return;
    }
    const int count = GetRowCount();
    const int page = std::min(count - m_topIndex, FullyVisibleCount());
    m_scrollBar->setEnabled(true);
    // The range reaches the last row because SetTopIndex accepts any row as the top. Scrolling by
    // the user is held to a full last page in OnScrollAction.
    m_scrollBar->setRange(0, count - 1);
    m_scrollBar->setPageStep(std::max(1, page));
    m_scrollBar->setValue(m_topIndex);
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_rowsArea.setWidth(std::max(0, m_rowsArea.width() - width));
    m_scrollBar->setGeometry(m_rowsArea.width(), m_rowsArea.top(), width, m_rowsArea.height());
}

// Keeps the editor over its row. A row that is not fully visible loses its editor, without
// offering the content to the owner, and gets a new one when it is back in view and the focus is
// inside.
void CPropertyListWnd::PlaceEditor()
{
    if (m_editRow == nullptr)
        return;
    const int index = IndexOf(m_editRow);
    if (index < 0)
        return;
    if (!IsRowFullyVisible(index))
        m_editRow->DestroyEditor();
    else if (m_editRow->GetEditor() != nullptr)
        m_editRow->MoveEditor(GetValueRect(index));
    else
        BeginEdit();
}

// Scrolls no further than needed: with the top at 0 and 5 rows visible, row 7 makes 3 the top,
// which shows rows 3 to 7.
void CPropertyListWnd::EnsureVisible(int index)
{
    if (index < 0 || index >= GetRowCount() || AllRowsFit())
        return;
    if (index < m_topIndex)
        SetTopIndex(index);
    else if (index >= m_topIndex + FullyVisibleCount())
        SetTopIndex(index - FullyVisibleCount() + 1);
}

int CPropertyListWnd::SetTopIndex(int index)
{
    // A list that fits is pinned to its first row. An empty one then fails the range test below
    // and gives 0.
    if (AllRowsFit())
        index = 0;
    if (index < 0 || index >= GetRowCount())
        return 0;
    if (index == m_topIndex)
        return 1;
    m_topIndex = index;
    {
        // The bar follows the list here; its valueChanged must not call back into this method.
        // Near the end the page shrinks: 10 rows, 4 visible and top 8 give a page step of 2.
        QSignalBlocker block(m_scrollBar);
        m_scrollBar->setPageStep(std::max(1, std::min(GetRowCount() - m_topIndex, FullyVisibleCount())));
        m_scrollBar->setValue(m_topIndex);
    }
    update(m_rowsArea);
    PlaceEditor();
    return 1;
}

// Runs after the bar has moved its slider but before it adopts the position as its value, so the
// position set at the end is the one that counts. m_topIndex, not the slider, is the starting
// point.
void CPropertyListWnd::OnScrollAction(int action)
{
    const int count = GetRowCount();
    if (count == 0 || m_scrollBar->maximum() == 0)
        return;
    const int fit = FullyVisibleCount();
    int top = m_topIndex;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        top += 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        top -= 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        // Page up counts a partly visible row as a whole one, page down goes one less than the
        // full rows. For 110 pixels and rows of 20 that is 6 rows up and 4 down.
        top -= (m_rowsArea.height() + m_rowHeight - 1) / m_rowHeight;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        top += std::max(1, fit - 1);
        break;
    case QAbstractSlider::SliderToMinimum:
        top = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        top = count - 1;
        break;
    case QAbstractSlider::SliderMove:
        top = m_scrollBar->sliderPosition();
        break;
    default:
        return;
    }
    top = std::clamp(top, 0, count - 1);
    // Stops where the last page is full: of 10 rows with 4 visible, 6 is the highest top. The
    // outer max covers lists shorter than a page.
    top = std::max(0, std::min(top, count - fit));
    m_scrollBar->setSliderPosition(top);
    SetTopIndex(top);
}

// ---- options ----

void CPropertyListWnd::SetArrowsShown(int shown)
{
    m_arrowsShown = shown ? 1 : 0;
    update();
}

void CPropertyListWnd::SetBoldWhenValued(int bold)
{
    m_boldWhenValued = bold ? 1 : 0;
    update();
}

void CPropertyListWnd::SetDescriptionShown(int shown)
{
    m_descriptionShown = shown ? 1 : 0;
    // The description takes its space from the rows, so switching it needs a full layout and not
    // just a repaint.
    Layout();
}

void CPropertyListWnd::SetDescriptionHeight(int height)
{
    m_descriptionHeight = height;
    Layout();
}

int CPropertyListWnd::HasFocusInside() const
{
    // An editor's own windows (a drop-down's popup, a dialog it opens) are windows of their
    // own: what they hold counts as inside.
    auto inside = [this](const QWidget* widget) {
        // Walks the parent chain by hand, because isAncestorOf stops at a window's border.
        for (; widget != nullptr; widget = widget->parentWidget())
            if (widget == this)
                return true;
        return false;
    };
    // An open popup is asked about separately, since it can be active while the focus widget is
    // another one.
    return inside(QApplication::focusWidget()) || inside(QApplication::activePopupWidget()) ? 1 : 0;
}

void CPropertyListWnd::UpdateFonts()
{
    m_font = font();
    m_boldFont = m_font;
    m_boldFont.setBold(true);
    // The 4 extra pixels leave room for the grid line and a margin: a font 16 pixels high gives
    // rows of 20. Layout has to follow, as every rectangle depends on this value.
    m_rowHeight = QFontMetrics(m_font).height() + 4;
    if (m_editRow != nullptr && m_editRow->GetEditor() != nullptr)
        m_editRow->GetEditor()->setFont(m_font);
    Layout();
}

// Opens the input method while the list itself has the focus, so that composing can start before
// the editor is entered; inputMethodEvent then passes the text on.
void CPropertyListWnd::UpdateInputMethod()
{
    const PropertyListItem* row = GetSelectedRow();
    bool open = false;
    if (row != nullptr && row->IsEditable() && row->GetType() == ParameterItemTypeText) {
        const auto* text = static_cast<const TextParameterItem*>(row->GetItem());
        open = !text->IsMultiLine();
    }
    setAttribute(Qt::WA_InputMethodEnabled, open);
    // Qt reads the attribute again only when asked, and the question concerns the list only while
    // it holds the focus.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

// ---- painting ----

void CPropertyListWnd::RepaintRow(int index)
{
    // Accepts -1, so callers can pass GetSelectedIndex() directly when nothing is selected.
    if (index >= 0 && index < GetRowCount())
        update(GetRowRect(index));
}

void CPropertyListWnd::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    dc.fillRect(rect(), palette().brush(QPalette::Window));
    DrawRows(dc);
    DrawDescription(dc);
    if (m_splitterDrag) {
        // Difference with white inverts the pixels below, which keeps the drag line visible on any
        // colour. It has to be drawn last.
        dc.setCompositionMode(QPainter::CompositionMode_Difference);
        dc.fillRect(m_dragLine, Qt::white);
    }
}

void CPropertyListWnd::DrawRows(QPainter& dc)
{
    dc.save();
    // The last row may be cut off; the clip keeps it from running into the splitter band and the
    // description.
    dc.setClipRect(m_rowsArea, Qt::IntersectClip);
    const QPalette& colors = palette();
    const QColor window = isEnabled() ? colors.color(QPalette::Base) : colors.color(QPalette::Button);
    const QColor face = colors.color(QPalette::Window);
    const QColor gutter = GutterColor(face);
    dc.fillRect(m_rowsArea, window);
    const bool focused = HasFocusInside();
    const int width = m_rowsArea.width();
    const int split = GetSplitX();
    for (int index = m_topIndex; index < GetRowCount(); ++index) {
        const QRect rowRect = GetRowRect(index);
        if (rowRect.top() >= m_rowsArea.top() + m_rowsArea.height())
            break;
        PropertyListItem* row = m_rows[static_cast<size_t>(index)].get();
        const int bottom = rowRect.top() + rowRect.height();
        // A header fills the whole width with the gutter colour and has no split line or value
        // cell.
        if (row->IsHeader()) {
            dc.fillRect(rowRect, gutter);
            dc.setFont(m_font);
            dc.setPen(colors.color(QPalette::Dark));
            DrawRowCaption(dc, row, Ltrb(kGutterWidth + 10 * row->GetLevel() + 1, rowRect.top(), width, bottom - 1));
            continue;
        }
        const bool editable = row->IsEditable() != 0;
        dc.fillRect(Ltrb(0, rowRect.top(), kGutterWidth, bottom), gutter);
        dc.fillRect(Ltrb(kGutterWidth, rowRect.top(), width, bottom), window);
        QColor captionBack = window;
        QColor captionText = editable ? colors.color(QPalette::Text) : colors.color(QPalette::Disabled, QPalette::Text);
        // Only the caption shows the selection: highlighted while the focus is inside, in the
        // bar's face colour otherwise. The value cell keeps its normal background.
        if (row->IsSelected() && focused) {
            captionBack = colors.color(QPalette::Highlight);
            captionText = colors.color(QPalette::HighlightedText);
        } else if (row->IsSelected()) {
            captionBack = face;
            captionText = editable ? colors.color(QPalette::Text) : colors.color(QPalette::Dark);
        }
        dc.fillRect(Ltrb(kGutterWidth, rowRect.top(), split, bottom - 1), captionBack);
        // The grid takes the lowest pixel line of the row and one column at the split, which is
        // why the cell rectangles stop short of both.
        dc.fillRect(Ltrb(0, bottom - 1, width, bottom), gutter);
        dc.fillRect(Ltrb(split, rowRect.top(), split + 1, bottom - 1), gutter);
        dc.setFont(m_font);
        dc.setPen(captionText);
        DrawRowCaption(dc, row, GetCaptionRect(index));
        // Set again because drawing the caption may have changed the painter's font.
        dc.setFont(m_font);
        dc.setPen(editable ? colors.color(QPalette::Text) : colors.color(QPalette::Disabled, QPalette::Text));
        dc.setBackground(editable ? window : colors.color(QPalette::Light));
        DrawRowValue(dc, row, GetValueRect(index));
    }
    dc.restore();
}

void CPropertyListWnd::DrawDescription(QPainter& dc)
{
    if (!m_descriptionShown || m_descriptionArea.isEmpty())
        return;
    const QPalette& colors = palette();
    dc.save();
    dc.fillRect(m_descriptionArea, colors.brush(QPalette::Window));
    dc.setPen(colors.color(QPalette::Dark));
    // drawRect with a one pixel pen reaches one pixel beyond the rectangle's size, hence the
    // smaller rectangle.
    dc.drawRect(m_descriptionArea.adjusted(0, 0, -1, -1));
    const PropertyListItem* row = GetSelectedRow();
    if (row != nullptr) {
        const ParameterItemBase* item = row->GetItem();
        // A row without an item still gets a title from its caption, but no text below it.
        const QString title = ToQString(item != nullptr ? item->GetName() : row->GetCaption());
        const QString text = item != nullptr ? ToQString(item->GetDescription()) : QString();
        if (!title.isEmpty() || !text.isEmpty()) {
            const QRect inner = m_descriptionArea.adjusted(kDescriptionInset, kDescriptionInset, -kDescriptionInset, -kDescriptionInset);
            dc.setPen(colors.color(QPalette::WindowText));
            dc.setFont(m_boldFont);
            const QFontMetrics boldMetrics(m_boldFont);
            const QRect titleRect(inner.left(), inner.top(), inner.width(), boldMetrics.height());
            dc.drawText(titleRect, Qt::AlignLeft | Qt::TextSingleLine, boldMetrics.elidedText(title, Qt::ElideRight, inner.width()));
            dc.setFont(m_font);
            // Starts 2 pixels below the title; the added ones turn QRect's inclusive edges into
            // the excluded edges Ltrb expects.
            const QRect textRect = Ltrb(inner.left(), titleRect.bottom() + 1 + 2, inner.right() + 1, inner.bottom() + 1);
            dc.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        }
    }
    dc.restore();
}

void CPropertyListWnd::DrawRowCaption(QPainter& dc, PropertyListItem* row, const QRect& rect)
{
    row->DrawCaption(dc, rect);
}

void CPropertyListWnd::DrawRowValue(QPainter& dc, PropertyListItem* row, const QRect& rect)
{
    row->DrawValue(dc, rect);
}

QRect CPropertyListWnd::MeasureCaptionRect(int index)
{
    if (index < 0 || index >= GetRowCount())
        return QRect();
    QImage device(1, 1, QImage::Format_ARGB32);
    // A one pixel image stands in for the widget, because text must be measurable outside a paint
    // event. It gets the widget's resolution so the widths match the screen: 96 dots per inch /
    // 0.0254 gives 3780 dots per metre.
    device.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    device.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter dc(&device);
    dc.setFont(m_font);
    return m_rows[static_cast<size_t>(index)]->MeasureCaption(dc, GetCaptionRect(index));
}

QRect CPropertyListWnd::MeasureValueRect(int index)
{
    if (index < 0 || index >= GetRowCount())
        return QRect();
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    device.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter dc(&device);
    dc.setFont(m_font);
    return m_rows[static_cast<size_t>(index)]->MeasureValue(dc, GetValueRect(index));
}

// Gives a tip only where the caption or value is wider than its cell, and returns 0 elsewhere. The
// cell also goes to QToolTip as the area in which the tip stays up.
int CPropertyListWnd::GetToolTipAt(const QPoint& point, QString& text, QRect& cell)
{
    int part = -1;
    const int index = HitTest(point, part);
    if (index < 0 || m_rows[static_cast<size_t>(index)]->IsHeader())
        return 0;
    PropertyListItem* row = m_rows[static_cast<size_t>(index)].get();
    const int tipPart = point.x() < GetSplitX() ? 0 : 1;
    m_toolTipRow = index;
    m_toolTipPart = tipPart;
    if (tipPart == 0) {
        const QRect caption = GetCaptionRect(index);
        // Leaves out the space of the arrow boxes: for width 215 at level 0 the caption runs from
        // 16 to 114 and the cell from 32 to 97, so a caption wider than 65 pixels gets a tip.
        cell = Ltrb(caption.left() + 16, caption.top(), caption.right() + 1 - 17, caption.bottom() + 1);
        if (MeasureCaptionRect(index).width() <= cell.width())
            return 0;
        text = ToQString(row->GetCaption());
    } else {
        cell = GetValueRect(index);
        if (MeasureValueRect(index).width() <= cell.width() - 2)
            return 0;
        text = ToQString(row->GetValueText());
    }
    text = CutToolTip(text);
    return text.isEmpty() ? 0 : 1;
}

// ---- events ----

bool CPropertyListWnd::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The list takes its own keys before any shortcut of the window.
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Backspace:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
            // triggering a shortcut.
            event->accept();
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::KeyPress: {
        // Qt moves the focus on Tab before keyPressEvent would see it.
        auto* key = static_cast<QKeyEvent*>(event);
        // Plain Tab goes from the list into the open editor. With a modifier, or without an
        // editor, Qt's normal focus order applies.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && hasFocus()) {
            PropertyListItem* row = GetSelectedRow();
            if (row != nullptr && row->GetEditor() != nullptr) {
                row->GetEditor()->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        break;
    }
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        QRect cell;
        if (GetToolTipAt(help->pos(), text, cell))
            QToolTip::showText(mapToGlobal(cell.topLeft()), text, this, cell);
        else
            QToolTip::hideText();
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

bool CPropertyListWnd::eventFilter(QObject* watched, QEvent* event)
{
    // Only the current row's editor is handled; events of one that is just going away pass through
    // untouched.
    QWidget* editor = m_editRow != nullptr ? m_editRow->GetEditor() : nullptr;
    if (editor == nullptr || watched != editor)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The arrow keys are not claimed here, unlike in the list itself, so that they stay with
        // the editor.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Backspace) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (HandleKey(static_cast<QKeyEvent*>(event), true))
            return true;
        break;
    case QEvent::MouseButtonPress: {
        // A click that brings the focus into an edit box activates it as a click on its cell
        // would.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_editRow->HasEditBox() && !editor->hasFocus()) {
            // ActivateEditor expects list coordinates, as in mousePressEvent, while the event
            // carries the editor's own.
            const QPoint point = editor->mapTo(this, mouse->position().toPoint());
            m_editRow->ActivateEditor(&point);
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        // The editor's drop-down opening takes the keys for a while, not the focus.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            OnEditorFocusLost(editor);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Shared by the list and the event filter; true means the key is used up. Backspace, Enter and
// Escape act from both places, arrows and typed characters only while the list itself has the
// focus.
bool CPropertyListWnd::HandleKey(QKeyEvent* event, bool inEditor)
{
    const bool listFocused = !inEditor && hasFocus();
    switch (event->key()) {
    case Qt::Key_Backspace:
        DeleteLast();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CompleteInput();
        return true;
    case Qt::Key_Escape: {
        if (m_splitterDrag) {
            // Abandons the drag without a trace, because m_descriptionHeight is written only on
            // release.
            m_splitterDrag = 0;
            update();
            return true;
        }
        PropertyListItem* row = GetSelectedRow();
        QWidget* editor = row != nullptr ? row->GetEditor() : nullptr;
        QWidget* focus = QApplication::focusWidget();
        if (editor != nullptr && focus != nullptr && (focus == editor || editor->isAncestorOf(focus))) {
            // The first Escape restores the editor's value and returns to the list; the next one
            // finds the focus there and sends the cancel notice to the owner.
            EndEdit(0, 0, 0);
        } else {
            PropertyListNotifyInfo info;
            info.rowIndex = GetSelectedIndex();
            Notify(info, PropertyListNotifyCancel);
        }
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (listFocused && GetSelectedIndex() >= 0) {
            StepAlternative(GetSelectedIndex(), event->key() == Qt::Key_Left ? 0 : 1);
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int selected = GetSelectedIndex();
        if (!listFocused || selected < 0)
            return false;
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        // Skips headers in the direction of travel. At either end the selection stays, yet the key
        // is still used up.
        for (int index = selected + step; index >= 0 && index < GetRowCount(); index += step) {
            if (!m_rows[static_cast<size_t>(index)]->IsHeader()) {
                QPointer<CPropertyListWnd> alive(this);
                SelectRow(index);
                if (alive)
                    EnsureVisible(index);
                break;
            }
        }
        return true;
    }
    default:
        break;
    }
    // Keys without text and control characters are left to the default handling.
    if (!listFocused || event->text().isEmpty() || !event->text().at(0).isPrint())
        return false;
    PropertyListItem* row = GetSelectedRow();
    QWidget* editor = row != nullptr ? row->GetEditor() : nullptr;
    if (editor == nullptr)
        return false;
    // Typing on the list starts a new value in the editor.
    editor->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // The typed character replaces the old value instead of being added to it.
        edit->clear();
        edit->insert(event->text());
    } else {
        // Other editors get a copy of the key event, since the original was addressed to the list.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(editor, &copy);
    }
    return true;
}

void CPropertyListWnd::keyPressEvent(QKeyEvent* event)
{
    if (!HandleKey(event, false))
        QWidget::keyPressEvent(event);
}

void CPropertyListWnd::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    RepaintRow(GetSelectedIndex());
    // Makes the editor that BeginEdit held back while the list had no focus.
    if (m_editRow != nullptr && m_editRow->GetEditor() == nullptr)
        BeginEdit();
    UpdateInputMethod();
}

void CPropertyListWnd::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    RepaintRow(GetSelectedIndex());
}

void CPropertyListWnd::inputMethodEvent(QInputMethodEvent* event)
{
    PropertyListItem* row = GetSelectedRow();
    auto* edit = row != nullptr ? qobject_cast<QLineEdit*>(row->GetEditor()) : nullptr;
    if (edit == nullptr) {
        QWidget::inputMethodEvent(event);
        return;
    }
    // The focus moves first, so that further composing goes straight to the edit box.
    edit->setFocus(Qt::OtherFocusReason);
    QCoreApplication::sendEvent(edit, event);
}

void CPropertyListWnd::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateFonts();
    else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
}

void CPropertyListWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CPropertyListWnd::mousePressEvent(QMouseEvent* event)
{
    // The focus comes first because BeginEdit makes no editor without it. Text typed in the old
    // editor survives the focus loss and is committed further down.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int bandTop = m_rowsArea.top() + m_rowsArea.height();
    if (m_descriptionShown && !m_descriptionArea.isEmpty() && point.y() >= bandTop && point.y() < m_descriptionArea.top()) {
        m_splitterDrag = 1;
        // Keeps the line one row away from both ends: 20 to 280 for a height of 300. The inner max
        // stops the upper bound from falling below the lower one, which std::clamp does not allow.
        const int y = std::clamp(point.y(), m_rowHeight, std::max(m_rowHeight, height() - m_rowHeight));
        m_dragLine = QRect(0, y - 1, width(), 3);
        update();
        return;
    }
    QPointer<CPropertyListWnd> alive(this);
    int part = -1;
    int index = HitTest(point, part);
    if (index < 0 || m_rows[static_cast<size_t>(index)]->IsHeader())
        return;
    PropertyListItem* row = m_rows[static_cast<size_t>(index)].get();
    // The part number doubles as the direction of StepAlternative: 0 for previous, 1 for next.
    if (m_arrowsShown && ((part == 0 && row->HasPreviousAlternative()) || (part == 1 && row->HasNextAlternative()))) {
        StepAlternative(index, part);
        return;
    }
    PropertyListItem* selected = GetSelectedRow();
    if (selected != nullptr && selected != row && selected->HasEditBox()) {
        const unsigned serial = m_serial;
        // Has to precede SelectRow, which would discard the text.
        EndEdit(1, 0, 0);
        if (!alive)
            return;
        // A changed serial means that row may point to a deleted object, and another row may now
        // be under the pointer.
        if (serial != m_serial) {
            // The owner reshaped the list: take the row now under the pointer.
            index = HitTest(point, part);
            if (index < 0 || m_rows[static_cast<size_t>(index)]->IsHeader())
                return;
            row = m_rows[static_cast<size_t>(index)].get();
        }
    }
    // Scrolling before selecting lets the editor be created at its final place.
    EnsureVisible(index);
    SelectRow(index);
    // SelectRow tells the owner, which may have changed the list. The index comparison comes
    // before the access to m_rows, so an index that no longer exists is not used.
    if (!alive || part != 3 || GetSelectedIndex() != index || m_rows[static_cast<size_t>(index)].get() != row)
        return;
    if (row->GetEditor() == nullptr)
        BeginEdit();
    row->ActivateEditor(&point);
}

void CPropertyListWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_splitterDrag) {
        const int y = std::clamp(point.y(), m_rowHeight, std::max(m_rowHeight, height() - m_rowHeight));
        m_dragLine = QRect(0, y - 1, width(), 3);
        update();
        return;
    }
    const int bandTop = m_rowsArea.top() + m_rowsArea.height();
    if (m_descriptionShown && !m_descriptionArea.isEmpty() && point.y() >= bandTop && point.y() < m_descriptionArea.top())
        setCursor(Qt::SplitVCursor);
    else
        unsetCursor();
}

void CPropertyListWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_splitterDrag)
        return;
    m_splitterDrag = 0;
    const int y = std::max(event->position().toPoint().y(), m_rowHeight);
    // Measured from the bottom edge: releasing at 220 in a height of 300 gives 80. The lower limit
    // is one row, and Layout applies the upper one.
    m_descriptionHeight = std::max(height() - y, m_rowHeight);
    Layout();
    update();
}

void CPropertyListWnd::OnEditorFocusLost(QWidget*)
{
    // Leaves the editor in place and commits nothing. OnIdle removes it if the focus has left the
    // list altogether.
    EndEdit(0, 0, 0);
}

void CPropertyListWnd::OnDropDownChosen(QWidget* editor)
{
    // Ignores a choice from an editor that no longer belongs to the current row.
    if (m_editRow == nullptr || m_editRow->GetEditor() != editor)
        return;
    int returnFocus = 0;
    // Colour and layer pickers, and a combo box whose list is still open, give the focus back to
    // the list after the commit; other drop-downs keep it.
    if (auto* picker = dynamic_cast<PropertyListPicker*>(editor))
        returnFocus = picker->GetKind() == PropertyListPicker::PickerColor || picker->GetKind() == PropertyListPicker::PickerLayer ? 1 : 0;
    if (auto* combo = qobject_cast<PropertyListComboBox*>(editor); combo != nullptr && combo->IsListOpen())
        returnFocus = 1;
    // The choice is committed from the event loop, after the drop-down has finished with it.
    QMetaObject::invokeMethod(
        this, [this, returnFocus] { EndEdit(1, returnFocus, 0); }, Qt::QueuedConnection);
}

void CPropertyListWnd::OnButtonClicked(QWidget* editor)
{
    if (m_editRow == nullptr || m_editRow->GetEditor() != editor)
        return;
    EditWithDialog();
}

void CPropertyListWnd::OnFocusChanged(QWidget*, QWidget*)
{
    // The colour of the selected caption depends on the focus, so a change anywhere in the
    // application repaints the rows.
    update(m_rowsArea);
    if (HasFocusInside() || m_idlePending || m_editRow == nullptr || m_editRow->GetEditor() == nullptr)
        return;
    // Focus can leave for a moment on its way to a popup or back, so the decision waits for the
    // event loop. The flag folds several changes into one timer.
    m_idlePending = true;
    QTimer::singleShot(0, this, &CPropertyListWnd::OnIdle);
}

void CPropertyListWnd::OnIdle()
{
    // Cleared before EndEdit, so that a focus change it causes can schedule another check. The
    // focus is tested again because it may have returned meanwhile.
    m_idlePending = false;
    if (!HasFocusInside())
        EndEdit(0, 0, 1);
}
