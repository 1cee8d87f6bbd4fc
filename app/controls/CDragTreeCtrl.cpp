/*
 * A single-column tree with optional check boxes, label editing and its own mouse dragging in
 * place of Qt's. A press on an icon or label arms a drag, enough movement starts it, and from then
 * on mouse moves and a timer update the drop highlight, the insert mark and the cursor until
 * EndDrag clears them. The item delegate reports editors and check box clicks back to the tree.
 * Dragged, marked and edited rows are held as persistent indexes, which the model's removal and
 * reset signals clear.
 */
#include "CDragTreeCtrl.h"

#include "Cursor.h"
#include "ProgramCursors.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Picks the keys that the label editor keeps to itself. Any key pressed with Control counts too,
// so Ctrl+C copies from the label instead of triggering a shortcut of the window.
bool IsLabelEditKey(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return true;
    default:
        return (key->modifiers() & Qt::ControlModifier) != 0;
    }
}

QTreeWidgetItem* SiblingOf(QTreeWidget* tree, QTreeWidgetItem* item, int offset)
{
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    const int wanted = index + offset;
    // Only the lower end is checked here, because child() and topLevelItem() answer null past the
    // last item. The first item with offset -1 gives -1 and so null.
    if (index < 0 || wanted < 0)
        return nullptr;
    return parent ? parent->child(wanted) : tree->topLevelItem(wanted);
}

// The test is strict: an item is not its own ancestor. A null ancestor gives false, since the loop
// stops before comparing with null.
bool IsAncestorOf(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* item)
{
    for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

} // namespace

/// The trees' delegate: asks the tree before a label editor opens and before an edited text
/// is taken, keeps the label-edit keys inside the editor, and tells the tree when the user
/// toggled a check box.
class DragTreeItemDelegate : public QStyledItemDelegate {
public:
    explicit DragTreeItemDelegate(CDragTreeCtrl* tree)
        : QStyledItemDelegate(tree),
          m_tree(tree) { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        if (item == nullptr || !m_tree->OnBeginLabelEdit(item))
            return nullptr;
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // EditLabel judges its success by this record, so it has to be made while the editor is
        // being created.
        if (editor != nullptr)
            m_tree->OnEditorCreated(editor, index);
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        m_tree->OnEditorDestroyed(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        if (line == nullptr || item == nullptr)
            return;
        // The hook may change the tree: the item is looked up again afterwards.
        const QPersistentModelIndex kept(index);
        // When the hook answers false, the model is not written and the label keeps its old text.
        if (m_tree->OnEndLabelEdit(item, line->text()) && kept.isValid())
            model->setData(kept, line->text(), Qt::EditRole);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        // The base class also reports events as handled that toggle nothing, such as the press on
        // a check box, so the state before and after is compared.
        const QVariant before = index.data(Qt::CheckStateRole);
        const QPersistentModelIndex kept(index);
        const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
        if (handled && kept.isValid() && kept.data(Qt::CheckStateRole) != before)
            m_tree->OnUserToggledCheck(kept);
        return handled;
    }
    // Opens the protected initStyleOption to the tree, which needs it in GetItemPartRect.
    void InitOption(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor == nullptr || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
            return QStyledItemDelegate::eventFilter(object, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!IsLabelEditKey(key))
            return QStyledItemDelegate::eventFilter(object, event);
        if (event->type() == QEvent::ShortcutOverride) {
            // No shortcut of the window acts on these while the label is edited.
            event->accept();
            return true;
        }
        // The base filter closes the editor on Escape without taking its text.
        if (key->key() == Qt::Key_Escape)
            return QStyledItemDelegate::eventFilter(object, event);
        // The commit is queued, so the editor still exists when the key is handed to it below.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            QStyledItemDelegate::eventFilter(object, event); // schedules the commit
        // Straight to the editor, and no further: an ignored key would reach the dialog's
        // default button or the frame.
        QPointer<QWidget> alive(editor);
        // QWidget::event is protected, while the same virtual function is public in QObject, hence
        // the cast. Handling the key may delete the editor, which is why the pointer is checked
        // afterwards.
        static_cast<QObject*>(editor)->event(event);
        if (alive)
            event->accept();
        return true;
    }

private:
    CDragTreeCtrl* m_tree;
};

CDragTreeCtrl::CDragTreeCtrl(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // Without triggers, clicks and keys do not open an editor through Qt; editing starts from an
    // explicit call such as EditLabel.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own drag stays off because the mouse handlers below run a drag of their own.
    setDragEnabled(false);
    setRootIsDecorated(false);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new DragTreeItemDelegate(this));

    m_dragTimer = new QTimer(this);
    m_dragTimer->setInterval(DragTimerInterval);
    connect(m_dragTimer, &QTimer::timeout, this, &CDragTreeCtrl::OnDragTimer);
    // Both signals arrive while the rows still exist, so the saved indexes can still be compared
    // with what is about to go.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &CDragTreeCtrl::OnRowsAboutToBeRemoved);
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, &CDragTreeCtrl::OnModelAboutToBeReset);
}

CDragTreeCtrl::~CDragTreeCtrl()
{
    // Items deleted with the tree must not call back into a half-destroyed subclass.
    disconnect(model(), nullptr, this, nullptr);
}

// ---- styles ----

void CDragTreeCtrl::SetCheckBoxes(bool on)
{
    if (on == m_checkBoxes)
        return;
    m_checkBoxes = on;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        PrepareItem(*it);
}

void CDragTreeCtrl::SetEditLabels(bool on)
{
    if (on == m_editLabels)
        return;
    m_editLabels = on;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        PrepareItem(*it);
}

// Brings one item in line with the tree's check box and label editing modes. Flags belong to the
// items, so an item added after the modes were set needs this call as well.
void CDragTreeCtrl::PrepareItem(QTreeWidgetItem* item) const
{
    if (item == nullptr)
        return;
    Qt::ItemFlags flags = item->flags();
    flags.setFlag(Qt::ItemIsEditable, m_editLabels);
    flags.setFlag(Qt::ItemIsUserCheckable, m_checkBoxes);
    item->setFlags(flags);
    // Qt draws a check box wherever the check state role holds a value. A missing state therefore
    // starts as unchecked, an existing one is kept, and switching the mode off has to remove the
    // value, not just the flag.
    if (m_checkBoxes && !item->data(0, Qt::CheckStateRole).isValid())
        item->setCheckState(0, Qt::Unchecked);
    else if (!m_checkBoxes && item->data(0, Qt::CheckStateRole).isValid())
        item->setData(0, Qt::CheckStateRole, QVariant());
}

// ---- check boxes ----

bool CDragTreeCtrl::GetCheck(const QTreeWidgetItem* item)
{
    // A partially checked item counts as unchecked.
    return item != nullptr && item->checkState(0) == Qt::Checked;
}

void CDragTreeCtrl::SetCheck(QTreeWidgetItem* item, bool checked)
{
    // An equal state is not written again, which avoids change signals for nothing.
    if (item != nullptr && m_checkBoxes && GetCheck(item) != checked)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Carries a changed check through the tree: first down to the descendants, then up to the
// ancestors. The flag keeps OnUserToggledCheck from starting a second round meanwhile, and the
// signal goes out last, when the whole tree is consistent and the flag is down again.
void CDragTreeCtrl::OnItemCheckChanged(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    const bool checked = GetCheck(item);
    m_settingChecks = true;
    if (item->childCount() > 0)
        SetChildrenCheck(item, checked);
    if (item->parent() != nullptr)
        UpdateParentCheck(item);
    m_settingChecks = false;
    emit itemCheckChanged(item);
}

// Gives the whole subtree below the item the same state by recursion. The answer is 1 when there
// were children to set, otherwise 0.
int CDragTreeCtrl::SetChildrenCheck(QTreeWidgetItem* item, bool checked)
{
    if (!m_checkBoxes || item == nullptr || item->childCount() == 0)
        return 0;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        SetCheck(child, checked);
        SetChildrenCheck(child, checked);
    }
    return 1;
}

int CDragTreeCtrl::UpdateParentCheck(QTreeWidgetItem* item)
{
    if (!m_checkBoxes || item == nullptr || item->parent() == nullptr)
        return 0;
    // Works from the nearest parent up to the root, as each level depends on the one just set.
    // With two of three children checked the parent is unchecked; checking the third checks it,
    // and the grandparent is then judged by that new state.
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) {
        bool all = true;
        for (int i = 0; i < parent->childCount() && all; ++i)
            all = GetCheck(parent->child(i));
        SetCheck(parent, all);
    }
    return 1;
}

void CDragTreeCtrl::OnUserToggledCheck(const QModelIndex& index)
{
    if (m_settingChecks)
        return;
    OnItemCheckChanged(itemFromIndex(index));
}

// ---- walks ----

QTreeWidgetItem* CDragTreeCtrl::GetNextItemInOrder(QTreeWidgetItem* item) const
{
    if (item == nullptr)
        return nullptr;
    if (item->childCount() > 0)
        return item->child(0);
    for (QTreeWidgetItem* up = item; up; up = up->parent()) {
        if (QTreeWidgetItem* next = SiblingOf(const_cast<CDragTreeCtrl*>(this), up, 1))
            return next;
    }
    return nullptr;
}

QTreeWidgetItem* CDragTreeCtrl::GetLastVisibleItem() const
{
    QTreeWidgetItem* item = topLevelItemCount() > 0 ? topLevelItem(topLevelItemCount() - 1) : nullptr;
    // Follows the last child of each expanded level; a collapsed item ends the search because its
    // children take up no rows.
    while (item != nullptr && item->isExpanded() && item->childCount() > 0)
        item = item->child(item->childCount() - 1);
    return item;
}

int CDragTreeCtrl::GetSiblingIndex(QTreeWidgetItem* item) const
{
    if (item == nullptr)
        return -1;
    return item->parent() ? item->parent()->indexOfChild(item) : indexOfTopLevelItem(item);
}

QTreeWidgetItem* CDragTreeCtrl::GetChildAt(QTreeWidgetItem* parent, int index) const
{
    if (index < 0)
        return nullptr;
    // A null parent stands for the top level, and an index past the end gives null.
    return parent ? parent->child(index) : topLevelItem(index);
}

// Computes where one part of a row lies, in viewport coordinates. The rectangle is empty when the
// item has no such part or is not laid out, for instance below a collapsed parent.
QRect CDragTreeCtrl::GetItemPartRect(QTreeWidgetItem* item, int part) const
{
    const QModelIndex index = item ? indexFromItem(item) : QModelIndex();
    const QRect cell = index.isValid() ? visualRect(index) : QRect();
    if (cell.isEmpty())
        return QRect();
    if (part == HitButton) {
        // A top-level item has a button only if the root is decorated, which the constructor turns
        // off. The button fills the indentation step left of the cell: a cell starting at 40 with
        // an indentation of 20 gives 20 to 39.
        const bool hasButton = (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) &&
            (item->parent() != nullptr || rootIsDecorated());
        return hasButton ? QRect(cell.left() - indentation(), cell.top(), indentation(), cell.height()) : QRect();
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    // The option is filled by the delegate as it is for painting, so the rectangles match what is
    // drawn.
    static_cast<DragTreeItemDelegate*>(itemDelegate())->InitOption(&option, index);
    QStyle* painterStyle = option.widget ? option.widget->style() : style();
    switch (part) {
    case HitStateIcon:
        if (!(option.features & QStyleOptionViewItem::HasCheckIndicator))
            return QRect();
        return painterStyle->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    case HitIcon:
        if (!(option.features & QStyleOptionViewItem::HasDecoration))
            return QRect();
        return painterStyle->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    case HitLabel: {
        QRect text = painterStyle->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
        const int margin = painterStyle->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        // The style's text rectangle may reach far beyond the text, so it is cut to the text width
        // plus a margin on both sides. A text 50 wide with a focus margin of 2 gives at most 50 +
        // 2 * 3 = 56.
        text.setWidth(qMin(text.width(), QFontMetrics(option.font).horizontalAdvance(option.text) + 2 * margin));
        return text;
    }
    default:
        return QRect();
    }
}

// Finds the row at the point and then tries its parts in turn; what lies in the cell but in none
// of them is HitRight. The part may be null when only the item is wanted.
QTreeWidgetItem* CDragTreeCtrl::HitTest(const QPoint& point, int* part) const
{
    QTreeWidgetItem* item = itemAt(point);
    int found = HitNowhere;
    if (item != nullptr) {
        const QRect cell = visualItemRect(item);
        if (point.x() < cell.left())
            found = GetItemPartRect(item, HitButton).contains(point) ? HitButton : HitIndent;
        else if (GetItemPartRect(item, HitStateIcon).contains(point))
            found = HitStateIcon;
        else if (GetItemPartRect(item, HitIcon).contains(point))
            found = HitIcon;
        else if (GetItemPartRect(item, HitLabel).contains(point))
            found = HitLabel;
        else
            found = HitRight;
    }
    if (part != nullptr)
        *part = found;
    return item;
}

// ---- dragging ----

QTreeWidgetItem* CDragTreeCtrl::ItemOf(const QPersistentModelIndex& index) const
{
    return index.isValid() ? itemFromIndex(index) : nullptr;
}

QTreeWidgetItem* CDragTreeCtrl::GetDraggedItem() const
{
    return m_dragging ? ItemOf(m_draggedIndex) : nullptr;
}

QTreeWidgetItem* CDragTreeCtrl::GetDropHighlightItem() const
{
    return ItemOf(m_highlightIndex);
}

QTreeWidgetItem* CDragTreeCtrl::GetInsertMarkItem(bool* after) const
{
    // The side is that of the latest mark and is written even when there is no mark, so it means
    // something only with a non-null result.
    if (after != nullptr)
        *after = m_markAfter;
    return ItemOf(m_markIndex);
}

// Decides where a drop at the point would put the dragged item. A returned item with DropNone
// means that a row was found but nothing can be dropped there.
QTreeWidgetItem* CDragTreeCtrl::GetDropPosition(const QPoint& point, int& position)
{
    position = DropNone;
    QTreeWidgetItem* target = itemAt(point);
    if (target == nullptr) {
        QTreeWidgetItem* last = GetLastVisibleItem();
        const QRect rect = last ? visualItemRect(last) : QRect();
        // A point below the last row counts as that row, so an item can be dropped at the end of
        // the tree.
        if (last != nullptr && point.y() >= rect.top() + rect.height())
            target = last;
    }
    if (target == nullptr)
        return nullptr;
    QTreeWidgetItem* dragged = GetDraggedItem();
    // An item cannot go beside or into itself or its own descendants, as it would be cut off from
    // the tree.
    if (target == dragged || IsAncestorOf(dragged, target))
        return target;
    const QRect rect = visualItemRect(target);
    // The top fifth of a row means before it, the rest after it: a row at 100 with height 20
    // splits at 104. The first top-level item has no place before it, so its top fifth means onto
    // it.
    const int fifth = rect.top() + rect.height() / 5;
    if (target != topLevelItem(0) && point.y() <= fifth) {
        // When the dragged item already stands directly before the target, the drop would change
        // nothing; the same holds for the next sibling further down.
        position = dragged != nullptr && SiblingOf(this, target, -1) == dragged ? DropNone : DropBefore;
        return target;
    }
    if (point.y() <= fifth)
        position = DropOnto;
    else
        position = dragged != nullptr && SiblingOf(this, target, 1) == dragged ? DropNone : DropAfter;
    return target;
}

// Starts a drag with the item at the point and answers 1, or 0 when a drag is already running, no
// item is there or it is the first top-level item, which stays in place.
int CDragTreeCtrl::BeginDrag(const QPoint& point)
{
    if (m_dragging)
        return 0;
    QTreeWidgetItem* item = itemAt(point);
    if (item != nullptr && item != currentItem()) {
        setCurrentItem(item);
        // Changing the current item can scroll the view or run handlers that change the tree, so
        // the item is looked up again.
        item = itemAt(point);
    }
    if (item == nullptr || item == topLevelItem(0))
        return 0;
    m_dragging = true;
    m_draggedIndex = indexFromItem(item);
    m_lastDragPoint = point;
    // The held button's implicit grab captures the mouse: every move and the release come
    // here, also from outside the window.
    m_dragTimer->start();
    return 1;
}

// Resets the whole drag state and may also be called without a drag, in which case nothing is
// repainted. GetDraggedItem answers null from here on.
void CDragTreeCtrl::EndDrag()
{
    const bool wasDragging = m_dragging;
    m_dragging = false;
    m_pressArmed = false;
    m_draggedIndex = QPersistentModelIndex();
    m_highlightIndex = QPersistentModelIndex();
    m_markIndex = QPersistentModelIndex();
    m_dragTimer->stop();
    if (m_cursorShown != -1) {
        viewport()->unsetCursor();
        m_cursorShown = -1;
    }
    if (wasDragging)
        viewport()->update();
}

int CDragTreeCtrl::CancelDrag()
{
    if (!m_dragging)
        return 0;
    EndDrag();
    return 1;
}

void CDragTreeCtrl::SetDragCursor(bool drop)
{
    const int id = drop ? IDC_PROGRAM_DROP : IDC_PROGRAM_NODROP;
    // Feedback runs on each mouse move and timer tick, so the cursor is loaded only when it
    // changes. EndDrag sets -1, which makes the next drag set it anew.
    if (id == m_cursorShown)
        return;
    m_cursorShown = id;
    viewport()->setCursor(MakeQCursor(LoadProgramCursor(id)));
}

void CDragTreeCtrl::UpdateDragFeedback(const QPoint& point)
{
    int position = DropNone;
    QTreeWidgetItem* target = GetDropPosition(point, position);
    // Both indexes are cleared first, so at most one of highlight and insert mark is shown, and
    // DropNone shows neither.
    m_highlightIndex = QPersistentModelIndex();
    m_markIndex = QPersistentModelIndex();
    if (target != nullptr && position == DropOnto) {
        m_highlightIndex = indexFromItem(target);
    } else if (target != nullptr && (position == DropAfter || position == DropBefore)) {
        m_markIndex = indexFromItem(target);
        m_markAfter = position == DropAfter;
    }
    SetDragCursor(target != nullptr && position != DropNone);
    viewport()->update();
}

// Scrolls and expands while the button is held. It works from the last known pointer position, so
// it goes on while the mouse rests.
void CDragTreeCtrl::OnDragTimer()
{
    if (!m_dragging) {
        m_dragTimer->stop();
        return;
    }
    QTreeWidgetItem* first = topLevelItem(0);
    if (first == nullptr)
        return;
    const int rowHeight = visualItemRect(first).height();
    const QPoint point = m_lastDragPoint;
    // One row height at the top and bottom edge scrolls by a row: with rows of 20 in a viewport of
    // 300, y below 20 scrolls up and y above 280 scrolls down.
    if (point.y() < rowHeight) {
        if (QTreeWidgetItem* shown = itemAt(QPoint(0, 0)))
            if (QTreeWidgetItem* above = itemAbove(shown))
                scrollToItem(above);
    } else if (viewport()->height() - point.y() < rowHeight) {
        if (QTreeWidgetItem* under = itemAt(point))
            if (QTreeWidgetItem* below = itemBelow(under))
                scrollToItem(below);
    }
    // Looked up after the scrolling, since another row may now lie under the pointer. Resting on a
    // closed branch opens it, so its children can become targets.
    if (QTreeWidgetItem* under = itemAt(point)) {
        if (under->childCount() > 0)
            under->setExpanded(true);
        scrollToItem(under);
    }
    // Rows may have moved under a resting pointer, so the target is worked out again.
    UpdateDragFeedback(point);
}

void CDragTreeCtrl::OnDragRelease(const QPoint& /*point*/)
{
    // Ends the drag without moving anything. Code that performs the drop has to read the dragged
    // item and the drop position before EndDrag clears them.
    EndDrag();
}

bool CDragTreeCtrl::IsInsideRemoved(const QModelIndex& index, const QModelIndex& parent, int first, int last) const
{
    // Removing a row takes its descendants along, so the ancestors are checked too. An invalid
    // index gives false, which is why callers pass cleared indexes without a test.
    for (QModelIndex at = index; at.isValid(); at = at.parent()) {
        if (at.parent() == parent && at.row() >= first && at.row() <= last)
            return true;
    }
    return false;
}

void CDragTreeCtrl::OnRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    // Losing the dragged item ends the drag, and EndDrag clears the highlight and mark as well.
    // Otherwise only the index that lies in the removed rows is dropped and the drag goes on.
    if (m_dragging && IsInsideRemoved(m_draggedIndex, parent, first, last)) {
        EndDrag();
    } else {
        if (IsInsideRemoved(m_highlightIndex, parent, first, last))
            m_highlightIndex = QPersistentModelIndex();
        if (IsInsideRemoved(m_markIndex, parent, first, last))
            m_markIndex = QPersistentModelIndex();
    }
    // Qt closes the editor of a removed row itself; this forgets it at once.
    if (m_editor && IsInsideRemoved(m_editIndex, parent, first, last)) {
        m_editor = nullptr;
        m_editIndex = QPersistentModelIndex();
    }
}

void CDragTreeCtrl::OnModelAboutToBeReset()
{
    EndDrag();
    m_editor = nullptr;
    m_editIndex = QPersistentModelIndex();
}

// ---- label editing ----

int CDragTreeCtrl::EditLabel(QTreeWidgetItem* item)
{
    if (item == nullptr || !m_editLabels)
        return 0;
    // The view opens no editor for an item without the editable flag, and this one may not have
    // been prepared yet.
    PrepareItem(item);
    editItem(item, 0);
    // editItem returns nothing, so success is read from the record made by OnEditorCreated; a
    // refusal by OnBeginLabelEdit gives 0.
    return m_editor && m_editIndex == indexFromItem(item) ? 1 : 0;
}

QTreeWidgetItem* CDragTreeCtrl::GetEditedItem() const
{
    return m_editor ? ItemOf(m_editIndex) : nullptr;
}

// Asked by the delegate before an editor is created; false keeps it from opening.
bool CDragTreeCtrl::OnBeginLabelEdit(QTreeWidgetItem* /*item*/)
{
    return m_editLabels;
}

bool CDragTreeCtrl::OnEndLabelEdit(QTreeWidgetItem* /*item*/, const QString& /*text*/)
{
    return true;
}

void CDragTreeCtrl::OnEditorCreated(QWidget* editor, const QModelIndex& index)
{
    m_editor = editor;
    m_editIndex = index;
}

void CDragTreeCtrl::OnEditorDestroyed(QWidget* editor)
{
    // The comparison keeps the end of an earlier editor from wiping the record of a newer one.
    if (m_editor == editor) {
        m_editor = nullptr;
        m_editIndex = QPersistentModelIndex();
    }
}

// ---- events ----

BOOL CDragTreeCtrl::PreTranslateMessage(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_dragging) {
        CancelDrag();
        return TRUE;
    }
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && currentItem() != nullptr)
        EditLabel(currentItem());
    return FALSE;
}

bool CDragTreeCtrl::IsOwnKey(const QKeyEvent* event) const
{
    return (event->key() == Qt::Key_Escape && m_dragging) || (event->key() == Qt::Key_F2 && m_editLabels);
}

bool CDragTreeCtrl::event(QEvent* event)
{
    // Accepting the override makes Qt deliver the key as a normal key press instead of running a
    // shortcut bound to it.
    if (event->type() == QEvent::ShortcutOverride && IsOwnKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && PreTranslateMessage(static_cast<QKeyEvent*>(event)))
        return true;
    return QTreeWidget::event(event);
}

void CDragTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    m_pressArmed = false;
    // Another button pressed during a drag is swallowed, so it cannot change the selection under
    // the drag.
    if (m_dragging) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && m_dragAllowed) {
        int part = HitNowhere;
        // Presses on the check box, the indentation or the space right of the text do not arm a
        // drag.
        if (HitTest(event->position().toPoint(), &part) != nullptr && (part == HitIcon || part == HitLabel)) {
            m_pressArmed = true;
            m_pressPoint = event->position().toPoint();
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void CDragTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_dragging) {
        m_lastDragPoint = point;
        UpdateDragFeedback(point);
        event->accept();
        return;
    }
    if (m_pressArmed && (event->buttons() & Qt::LeftButton)) {
        // No drag selection meanwhile: the press chose the item.
        if ((point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressArmed = false;
            // The drag takes the item at the press point, not the one the pointer has reached by
            // now; the feedback then uses the current point.
            if (BeginDrag(m_pressPoint)) {
                m_lastDragPoint = point;
                UpdateDragFeedback(point);
            }
        }
        event->accept();
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CDragTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressArmed = false;
    QTreeWidget::mouseReleaseEvent(event);
    // The base class finishes its own press handling first, because OnDragRelease may change the
    // tree.
    if (m_dragging && event->button() == Qt::LeftButton)
        OnDragRelease(event->position().toPoint());
}

void CDragTreeCtrl::paintEvent(QPaintEvent* event)
{
    // The rows are painted first, so the drop feedback lies on top of them.
    QTreeWidget::paintEvent(event);
    QTreeWidgetItem* highlight = GetDropHighlightItem();
    bool after = false;
    QTreeWidgetItem* mark = GetInsertMarkItem(&after);
    if (!m_dragging || (highlight == nullptr && mark == nullptr))
        return;
    QPainter painter(viewport());
    const QColor color = palette().color(QPalette::Highlight);
    if (highlight != nullptr) {
        const QRect rect = visualItemRect(highlight);
        QColor fill = color;
        // An opacity of 80 out of 255 leaves the row's text readable through the fill.
        fill.setAlpha(80);
        painter.fillRect(rect, fill);
        painter.setPen(color);
        // A one-pixel outline covers one pixel more than the given width and height, so 100 by 20
        // is drawn as 99 by 19 to stay inside the row.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    if (mark != nullptr) {
        const QRect rect = visualItemRect(mark);
        // The mark is a line at the row's lower or upper edge, with a short upright stroke at the
        // left end.
        const int y = after ? rect.bottom() : rect.top();
        painter.setPen(QPen(palette().color(QPalette::Text), 2));
        painter.drawLine(rect.left(), y, viewport()->width() - 2, y);
        painter.drawLine(rect.left(), y - 3, rect.left(), y + 3);
    }
}
