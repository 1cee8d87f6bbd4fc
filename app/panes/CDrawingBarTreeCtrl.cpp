/*
 * Turns keys, clicks, menu choices, label edits and drops on the drawing tree into changes of the
 * document. Most input ends in OnCommand, which acts on the selected item, while icon clicks,
 * renames and drops go to the document from their own handlers. Changes are made inside a
 * pane::UndoStep, opened only after checks and questions have passed. The document's notice then
 * comes back through the bar and updates the items, so handlers keep drawing ids or names across a
 * change instead of item pointers.
 */
#include "CDrawingBarTreeCtrl.h"

#include "CDrawingBar.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "PaneSupport.h"
#include "ResourceTable.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr char kWhere[] = "drawing tree";
// Means that no icon press is pending. mouseReleaseEvent acts only on ids from 0 up, so this value
// stops it; the header gives m_iconPressId the same start value.
constexpr int kNoItem = -2;

const char kFeaturesQuestion[] = "'%1' には図形が含まれています。この部分図を削除しますか?";

// The order matters: IdEditable to IdHidden and IdOthersEditable to IdOthersHidden are runs of
// three whose offset from the first id is the drawing state, 0 to 2.
enum : UINT {
    IdAdd = 34328,
    IdDelete = 34329,
    IdCurrent = 34330,
    IdRename = 34331,
    IdEditable = 34332,
    IdDisplayOnly = 34333,
    IdHidden = 34334,
    IdPrintable = 34335,
    IdProperties = 34336,
    IdOrder = 34337,
    IdEditFeatures = 34338,
    IdOthersEditable = 34339,
    IdOthersHidden = 34341,
};

// Walks up the parents of the item. An item does not count as below itself, and a null item is
// below nothing.
bool IsBelow(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* item)
{
    for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

// Works for children and top-level items alike. Offset -1 on the first item gives index -1 and
// null; one past the last item gives null from Qt.
QTreeWidgetItem* Sibling(QTreeWidget* tree, QTreeWidgetItem* item, int offset)
{
    QTreeWidgetItem* parent = item->parent();
    const int index = (parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item)) + offset;
    if (index < 0)
        return nullptr;
    return parent ? parent->child(index) : tree->topLevelItem(index);
}

// Looks at the menu's direct entries only. Separators and submenus are skipped, so an id inside a
// submenu is not found.
QAction* FindAction(QMenu* menu, UINT id)
{
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->menu() == nullptr && action->data().toUInt() == id)
            return action;
    }
    return nullptr;
}

} // namespace

CDrawingBarTreeCtrl::CDrawingBarTreeCtrl(CDrawingBar* bar, QWidget* parent)
    : CDrawingTreeCtrl(parent),
      m_bar(bar)
{
    setObjectName(QString::number(TreeId));
    SetControlId(TreeId);
    SetMode(ModeDefault);
    SetEditLabels(true);
    SetDragAllowed(true);
}

CDrawingBarTreeCtrl::~CDrawingBarTreeCtrl() = default;

// ---- commands ----

void CDrawingBarTreeCtrl::OnCommand(UINT command)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return;
    // Adding needs a document but no selection, so it comes before the item is looked up.
    if (command == IdAdd) {
        AddNewDrawing();
        return;
    }
    QTreeWidgetItem* item = GetSelectedItem();
    const DrawingFeatureBase* drawing = GetItemDrawing(item);
    if (command == IdOrder) {
        // Starts at the item's drawing, or at the first line for the root.
        const int row = drawing != nullptr ? document->GetDrawingDisplayOrder(drawing->GetDrawingID()) : 0;
        CDWordArray order;
        // A negative row, when the document gives no display order for the drawing, becomes the
        // first line. The undo step is opened only after OK, so cancelling records nothing.
        if (DialogService::Current().ChooseDrawingOrder(this, document, std::max(row, 0), order) == IDOK) {
            pane::UndoStep step(document);
            document->SetDrawingDisplayOrderList(order);
        }
        return;
    }
    // The commands below need a drawing, so they do nothing for the root item or without a
    // selection.
    if (drawing == nullptr)
        return;
    const int id = drawing->GetDrawingID();
    switch (command) {
    case IdDelete:
        DeleteDrawing(id);
        break;
    case IdCurrent:
        if (item->parent() != nullptr) {
            pane::UndoStep step(document);
            document->ActivateDrawingFeature(drawing, 1);
        }
        break;
    case IdRename:
        EditLabel(item);
        break;
    case IdEditable:
    case IdDisplayOnly:
    case IdHidden:
        // The offset is the state: 34332 gives 0, 34333 gives 1 and 34334 gives 2.
        SetState(id, static_cast<int>(command - IdEditable));
        break;
    case IdPrintable:
        TogglePrintable(id);
        break;
    case IdEditFeatures:
        if (drawing->IsPartFeature() && m_bar != nullptr)
            m_bar->ShowDrawingTab(drawing);
        break;
    case IdOthersEditable:
    case IdOthersEditable + 1:
    case IdOthersHidden:
        // Same scheme for the other drawings: 34341 - 34339 gives state 2. The id between the two
        // named ones gives 1.
        SetOtherDrawings(id, static_cast<int>(command - IdOthersEditable));
        break;
    default:
        break;
    }
}

void CDrawingBarTreeCtrl::AddNewDrawing()
{
    Draw2dDocument* document = GetDocument();
    // Stays -1 when the document adds nothing. Adding and activating share one undo step, and the
    // inner scope closes it before label editing starts, so the rename that may follow is a step
    // of its own.
    int added = -1;
    {
        pane::UndoStep step(document);
        added = document->AddPartDrawingFeature(nullptr);
        if (added != -1)
            document->ActivateDrawingFeature(document->GetDrawingFeatureByID(added), 1);
    }
    // The item came with the document's notice.
    if (added == -1 || !SelectDrawing(added))
        return;
    if (m_bar != nullptr)
        m_bar->ShowCaretProperty(0);
    // The item is looked up by id because it was made by the notice handler, not here.
    EditLabel(FindItem(added));
}

void CDrawingBarTreeCtrl::DeleteDrawing(int drawingId)
{
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(drawingId);
    if (drawing == nullptr || !drawing->IsPartFeature())
        return;
    // A copy of the name, taken before the question: the drawing pointer is not used once the
    // dialog has been open.
    const CString name = drawing->GetDrawingName();
    // An empty drawing is deleted without asking. Otherwise the second button, No, is the default,
    // so pressing Enter by habit keeps the drawing.
    if (drawing->GetFeatureCount() > 0) {
        const QString question = QString::fromUtf8(kFeaturesQuestion).arg(ToQString(name));
        if (DialogService::Current().MessageBox(this, question, QStringLiteral("KV!!"),
                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
    }
    // By name: a drawing gone while the question was open is refused by the document.
    pane::UndoStep step(document);
    document->DeleteDrawingFeature(name, 1);
}

void CDrawingBarTreeCtrl::SetState(int drawingId, int state)
{
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(drawingId);
    if (drawing == nullptr)
        return;
    pane::UndoStep step(document);
    // The final 1 asks for the views to redraw at once, as this is a single change.
    document->SetDrawingState(drawing->GetDrawingName(), static_cast<DrawingFeatureState>(state), 1);
}

void CDrawingBarTreeCtrl::TogglePrintable(int drawingId)
{
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(drawingId);
    if (drawing == nullptr)
        return;
    pane::UndoStep step(document);
    document->SetDrawingPrintable(drawing->GetDrawingName(), drawing->IsPrintable() ? 0 : 1);
}

void CDrawingBarTreeCtrl::SetOtherDrawings(int drawingId, int state)
{
    Draw2dDocument* document = GetDocument();
    if (document->GetDrawingFeatureCount() <= 1)
        return;
    // The names are gathered before anything changes, so notices sent during the second loop
    // cannot disturb the walk by display order.
    std::vector<CString> others;
    for (int order = 0; order < document->GetDrawingFeatureCount(); ++order) {
        const DrawingFeatureBase* other = document->GetDrawingFeatureByDisplayOrder(order);
        if (other != nullptr && other->GetDrawingID() != drawingId)
            others.push_back(other->GetDrawingName());
    }
    // Leaves before the undo step is opened, so no empty step is recorded.
    if (others.empty())
        return;
    pane::UndoStep step(document);
    for (size_t i = 0; i < others.size(); ++i) {
        // The views redraw once, after the last drawing.
        document->SetDrawingState(others[i], static_cast<DrawingFeatureState>(state), i + 1 == others.size() ? 1 : 0);
    }
}

void CDrawingBarTreeCtrl::OnIconAction(QTreeWidgetItem* item)
{
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = GetItemDrawing(item);
    if (document == nullptr || drawing == nullptr)
        return;
    // The active drawing keeps its state. The comparison is by id, not by pointer.
    const DrawingFeatureBase* active = document->GetActiveDrawingFeature();
    if (active != nullptr && active->GetDrawingID() == drawing->GetDrawingID())
        return;
    const DrawingFeatureState state = drawing->GetDrawingState();
    // Steps editable, display only, hidden and back to editable; a value other than the first two
    // also leads to editable.
    const DrawingFeatureState next = state == DrawingStateEditable ? DrawingStateDisplayOnly
        : state == DrawingStateDisplayOnly                       ? DrawingStateHidden
                                                                 : DrawingStateEditable;
    pane::UndoStep step(document);
    document->SetDrawingState(drawing->GetDrawingName(), next, 1);
}

// ---- context menu ----

QMenu* CDrawingBarTreeCtrl::BuildContextMenu(QTreeWidgetItem* item, QWidget* parent)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr || item == nullptr)
        return nullptr;
    // The root item has no drawing and gets its own menu. Another item without a drawing gets
    // none.
    const bool root = IsRootItem(item);
    const DrawingFeatureBase* drawing = GetItemDrawing(item);
    if (!root && drawing == nullptr)
        return nullptr;
    auto* menu = new QMenu(parent);
    pane::FillMenu(*menu, root ? GetDrawingTreeRootItemMenuResource() : GetDrawingTreeItemMenuResource());

    // Enabled states from the bar's update handlers, where it has them.
    std::function<void(QMenu*)> enable = [&](QMenu* within) {
        // Calls itself for submenus, so nested commands are updated too. An id the bar does not
        // know keeps the state it got from the menu resource.
        for (QAction* action : within->actions()) {
            if (QMenu* sub = action->menu()) {
                enable(sub);
                continue;
            }
            if (action->isSeparator())
                continue;
            CCmdUI cmdUI;
            cmdUI.m_nID = action->data().toUInt();
            if (m_bar != nullptr && m_bar->OnUpdateCommand(cmdUI))
                action->setEnabled(cmdUI.m_bEnabled);
        }
    };
    enable(menu);
    if (drawing == nullptr)
        return menu;

    // A separate list, so the indexes stay valid while actions are taken out of the menu.
    const QList<QAction*> entries = menu->actions();
    if (document->GetDrawingFeatureCount() <= 1) {
        // The "ほかの部分図を" submenu goes with the separator after it.
        for (int i = 0; i < entries.size(); ++i) {
            if (entries[i]->menu() == nullptr)
                continue;
            // Left in place, this separator would stand directly beside the one before the submenu
            // or at the menu's edge. Only the first submenu is removed.
            if (i + 1 < entries.size() && entries[i + 1]->isSeparator())
                menu->removeAction(entries[i + 1]);
            menu->removeAction(entries[i]);
            break;
        }
    }
    // The paper cannot be deleted or opened for feature editing; DeleteDrawing and OnCommand test
    // for a part drawing as well.
    if (drawing->IsPaperFeature()) {
        for (UINT id : {IdDelete, IdEditFeatures}) {
            if (QAction* action = FindAction(menu, id))
                menu->removeAction(action);
        }
    }
    if (QAction* current = FindAction(menu, IdCurrent)) {
        current->setCheckable(true);
        current->setChecked(IsCurrentItem(item));
    }
    // An action group is exclusive by default, so one state is checked at a time. The menu is its
    // parent and deletes it.
    auto* states = new QActionGroup(menu);
    const int state = drawing->GetDrawingState();
    for (UINT id = IdEditable; id <= IdHidden; ++id) {
        QAction* action = FindAction(menu, id);
        if (action == nullptr)
            continue;
        action->setCheckable(true);
        states->addAction(action);
        // With state 1, for example, 34333 is checked, since 34333 - 34332 is 1.
        action->setChecked(static_cast<int>(id - IdEditable) == state);
    }
    if (QAction* printable = FindAction(menu, IdPrintable)) {
        printable->setCheckable(true);
        printable->setChecked(drawing->IsPrintable() != 0);
    }
    return menu;
}

void CDrawingBarTreeCtrl::ShowContextMenu(QTreeWidgetItem* item, const QPoint& screenPoint)
{
    std::unique_ptr<QMenu> menu(BuildContextMenu(item, this));
    if (!menu)
        return;
    // The menu's commands act on its item.
    SetSelectedItem(item);
    const UINT command = DialogService::Current().TrackPopupMenu(menu.get(), screenPoint);
    // Only the command id is needed from here on. The menu is gone before the command runs, which
    // may open a dialog or change the tree.
    menu.reset();
    // The popup belongs to the bar: its commands go there.
    if (command != 0 && m_bar != nullptr)
        m_bar->OnCommand(command);
    if (m_bar != nullptr)
        m_bar->UpdateToolBar();
}

void CDrawingBarTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // The selected item comes first. A mouse request falls back to the item under the pointer when
    // nothing is selected; a keyboard request has no useful pointer position and opens at the
    // middle of the label.
    QTreeWidgetItem* item = GetSelectedItem();
    QPoint point = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        if (item == nullptr)
            item = itemAt(event->pos());
    } else if (item != nullptr) {
        point = viewport()->mapToGlobal(GetItemPartRect(item, HitLabel).center());
    }
    if (item == nullptr)
        return;
    // The item is found again from its id just before use; NoDrawing stands for the root item.
    const int key = GetItemDrawingId(item);
    pane::Guarded(kWhere, [&] {
        QTreeWidgetItem* shown = key == NoDrawing ? DrawingParent() : FindItem(key);
        if (shown != nullptr)
            ShowContextMenu(shown, point);
    });
}

// ---- dragging ----

QTreeWidgetItem* CDrawingBarTreeCtrl::GetDropPosition(const QPoint& point, int& position)
{
    position = DropNone;
    QTreeWidgetItem* target = itemAt(point);
    if (target == nullptr) {
        // A point below the last visible row counts as that row, so a drawing can be dropped at
        // the end of the list.
        QTreeWidgetItem* last = GetLastVisibleItem();
        const QRect rect = last ? visualItemRect(last) : QRect();
        if (last != nullptr && point.y() >= rect.top() + rect.height())
            target = last;
    }
    // The target is returned even where no drop is possible; the position, still DropNone, is what
    // tells the caller.
    if (target == nullptr || IsRootItem(target))
        return target;
    QTreeWidgetItem* dragged = GetDraggedItem();
    if (dragged == nullptr || target == dragged || IsBelow(dragged, target))
        return target;
    const QRect rect = visualItemRect(target);
    // The lower half of the row means after, the upper half before. For a row with top 40 and
    // height 20, y 50 is after and y 49 is before. If the dragged item already stands on that
    // side, the drop would change nothing and the position stays DropNone.
    if (point.y() >= rect.top() + rect.height() / 2)
        position = Sibling(this, target, 1) == dragged ? DropNone : DropAfter;
    else
        position = Sibling(this, target, -1) == dragged ? DropNone : DropBefore;
    return target;
}

void CDrawingBarTreeCtrl::OnDragRelease(const QPoint& point)
{
    // The dragged item, its id, the target and both indexes are read before EndDrag, since
    // GetDropPosition depends on the drag still being in progress.
    QTreeWidgetItem* dragged = GetDraggedItem();
    const int draggedId = GetItemDrawingId(dragged);
    int position = DropNone;
    QTreeWidgetItem* target = GetDropPosition(point, position);
    const int a = GetSiblingIndex(target);
    const int b = GetSiblingIndex(dragged);
    EndDrag();
    Draw2dDocument* document = GetDocument();
    // A negative id covers the root item and a missing dragged item.
    if (document == nullptr || draggedId < 0 || target == nullptr || target == dragged ||
        (position != DropAfter && position != DropBefore))
        return;
    // The root item's children are the drawings in display order: the dragged one lands right
    // beside the target.
    const int order = a + (b >= a ? 1 : 0) - (position == DropBefore ? 1 : 0);
    // The order is the index after the move. Dragging index 3 to just after index 1 gives 1 + 1 =
    // 2, and to just before it 1 + 1 - 1 = 1. Dragging index 0 down past index 3 gives 3, because
    // taking it out shifts the target up by one.
    pane::Guarded(kWhere, [&] {
        pane::UndoStep step(document);
        document->SetDrawingDisplayOrder(draggedId, order);
    });
}

// ---- keys and mouse ----

bool CDrawingBarTreeCtrl::IsOwnKey(const QKeyEvent* event) const
{
    // While a label is being edited, Delete belongs to the edit control. PreTranslateMessage uses
    // the same condition, and the two must stay alike.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && GetEditControl() == nullptr)
        return true;
    return CDrawingTreeCtrl::IsOwnKey(event);
}

BOOL CDrawingBarTreeCtrl::PreTranslateMessage(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && GetEditControl() == nullptr) {
        // Queued so that the deletion, which may open a question, starts after this key event has
        // been handled. With the tree as context object, the call is dropped if the tree is
        // destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { pane::Guarded(kWhere, [this] { OnCommand(IdDelete); }); }, Qt::QueuedConnection);
        return TRUE;
    }
    return CDrawingTreeCtrl::PreTranslateMessage(event);
}

bool CDrawingBarTreeCtrl::OnBeginLabelEdit(QTreeWidgetItem* item)
{
    // The root item has no drawing, which keeps its label from being edited.
    return HasEditLabels() && GetItemDrawing(item) != nullptr;
}

// Renames the drawing in the document and returns false on every path: the label is filled from
// the document, not from the typed text.
bool CDrawingBarTreeCtrl::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text)
{
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = GetItemDrawing(item);
    if (document == nullptr || drawing == nullptr)
        return false;
    // Id and old name are copied first, because the rename can update the tree and the drawing
    // while it runs.
    const int id = drawing->GetDrawingID();
    const CString oldName = drawing->GetDrawingName();
    pane::Guarded(kWhere, [&] {
        pane::UndoStep step(document);
        document->SetDrawingName(oldName, FromQString(text));
    });
    // An accepted name reached the item with the document's notice; a refused one must not
    // stay on the item: it shows the document's name again.
    UpdateDrawing(id);
    return false;
}

void CDrawingBarTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    int part = HitNowhere;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &part);
    // Remembers the drawing by id, so the release can still be matched if the items were rebuilt
    // in between. It is set before the base handler sees the press.
    m_iconPressId = event->button() == Qt::LeftButton && item != nullptr && part == HitIcon ? GetItemDrawingId(item) : kNoItem;
    CDrawingTreeCtrl::mousePressEvent(event);
}

void CDrawingBarTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the base handler, which may end the drag; a release that finishes a drag must
    // not also change a state.
    const bool dragging = IsDragging();
    const int pressed = m_iconPressId;
    m_iconPressId = kNoItem;
    CDrawingTreeCtrl::mouseReleaseEvent(event);
    if (dragging || event->button() != Qt::LeftButton || pressed < 0)
        return;
    int part = HitNowhere;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &part);
    // Press and release must both hit the icon of the same drawing, so sliding off the icon
    // cancels the click.
    if (item != nullptr && part == HitIcon && GetItemDrawingId(item) == pressed)
        pane::Guarded(kWhere, [&] { OnIconAction(item); });
}

void CDrawingBarTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends press, release, double click, release. The first release has already stepped the
    // state, this event steps it once more, and clearing the id keeps the last release from doing
    // it a third time: state 0 ends at 2.
    m_iconPressId = kNoItem;
    CDrawingTreeCtrl::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    int part = HitNowhere;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &part);
    if (item == nullptr)
        return;
    // The label case acts on the selected item through OnCommand, while the icon case acts on the
    // item that was hit.
    if (part == HitLabel)
        pane::Guarded(kWhere, [this] { OnCommand(IdCurrent); });
    else if (part == HitIcon)
        pane::Guarded(kWhere, [&] { OnIconAction(item); });
}

void CDrawingBarTreeCtrl::focusInEvent(QFocusEvent* event)
{
    // The base handler goes first, then the bar shows the properties of the selected drawing.
    CDrawingTreeCtrl::focusInEvent(event);
    if (m_bar != nullptr)
        m_bar->OnTreeFocus();
}
