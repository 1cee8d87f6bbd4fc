/*
 * Turns clicks, keys, drops and menu choices on a layer tree into undoable calls on the document.
 * Each path resolves an item to a layer id, checks that the action applies to it, and only then
 * opens an UndoStep and calls the document. Commands enter through OnCommand and act on the caret
 * item, while icon clicks and drops carry their own item. For a group, hide, print and state are
 * judged from a merged record of its layers rather than from its own flags. The one piece of
 * mutable state here is m_iconPressId, set by a mouse press and consumed by the release.
 */
#include "CLayerBarTreeCtrl.h"

#include "CLayerBar.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "ResourceTable.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <exception>
#include <stack>
#include <vector>

namespace {

// Means no caret layer, or no icon press waiting for its release. It differs from -1, which
// AddLayer tests as the document's failure result.
constexpr long kNoItem = -2;

// Message fills the first %s with the layer's name and the second with the list from
// ComponentNameList. The other two texts take the name alone.
const char kComponentWarning[] =
    "'%s' は、作図部品 %s で使われています。\n作図部品で使われているレイヤを削除することはできません。";
const char kDrawGroupWarning[] =
    "'%s' は、作図グループで使われています。\n作図グループで使われているレイヤを削除することはできません。";
const char kFeaturesQuestion[] = "'%s' には図形が含まれています。このレイヤを削除しますか?";
const char kDeleteCaption[] = "レイヤの削除の確認";

/// Runs the work of an event handler: nothing thrown gets out.
template <class Call>
void Guarded(Call call)
{
    // Event handlers are called from Qt's event loop, which exceptions must not cross. MFC throws
    // CException by pointer, so the std::exception handler cannot match it, and whoever catches it
    // has to release it with Delete.
    try {
        call();
    } catch (const std::exception& e) {
        qWarning("layer tree: %s", e.what());
    } catch (CException* e) {
        qWarning("layer tree: failed");
        e->Delete();
    } catch (...) {
        qWarning("layer tree: failed");
    }
}

/// One undo step with no name around the document calls of one user action.
class UndoStep {
public:
    explicit UndoStep(Draw2dDocument* document)
        : m_document(document)
    {
        // The destructor closes the operation on every way out, including a return or an
        // exception. Create the step only after the checks that may refuse the action, so that a
        // refusal opens no operation, and never with a null document.
        m_document->BeginUndoOperation(nullptr);
    }
    ~UndoStep() { m_document->EndUndoOperation(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    Draw2dDocument* m_document;
};

CString Message(const char* format, const CString& first, const CString& second = CString())
{
    CString text;
    // Both strings are always passed; a format with a single %s leaves the second unused.
    text.Format(CStringFromUtf8(format).GetString(), first.GetString(), second.GetString());
    return text;
}

bool IsBelow(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* item)
{
    // The walk starts at the parent, so an item is not below itself, and a null item is below
    // nothing.
    for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

QTreeWidgetItem* Sibling(QTreeWidget* tree, QTreeWidgetItem* item, int offset)
{
    QTreeWidgetItem* parent = item->parent();
    // The item must not be null. For the first child an offset of -1 gives index -1 and so null;
    // an index past the end gives null from Qt's own lookup.
    const int index = (parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item)) + offset;
    if (index < 0)
        return nullptr;
    return parent ? parent->child(index) : tree->topLevelItem(index);
}

void FillMenu(QMenu& menu, const std::vector<MenuEntry>& entries)
{
    // The entries are a flat list, and the top of the stack is the menu being filled. Popup,
    // Command, Popup, Command, EndPopup, EndPopup puts the first command into the given menu and
    // the second into a submenu. Commands and separators outside a popup are skipped.
    std::stack<QMenu*> open;
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Popup:
            // The resource's outer popup is the menu itself.
            open.push(open.empty() ? &menu : open.top()->addMenu(QString::fromUtf8(entry.text)));
            break;
        case MenuEntry::EndPopup:
            if (!open.empty())
                open.pop();
            break;
        case MenuEntry::Command:
            if (!open.empty()) {
                const CommandResource* command = FindCommandResource(entry.id);
                // The entry's own text wins over the command table's, and an id found in neither
                // gets an empty caption. The id stored as the action's data is what
                // BuildContextMenu reads back to set the enabled state.
                const char* text = entry.text ? entry.text : (command ? command->menuText : "");
                open.top()->addAction(QString::fromUtf8(text))->setData(entry.id);
            }
            break;
        case MenuEntry::Separator:
            if (!open.empty())
                open.top()->addSeparator();
            break;
        }
    }
}

} // namespace

CLayerBarTreeCtrl::CLayerBarTreeCtrl(CLayerBar* bar, QWidget* parent)
    : CLayerTreeCtrl(parent),
      m_bar(bar)
{
    setObjectName(QString::number(TreeId));
    SetControlId(TreeId);
    SetMode(ModeDefault);
    SetEditLabels(true);
    SetDragAllowed(true);
}

CLayerBarTreeCtrl::~CLayerBarTreeCtrl() = default;

bool CLayerBarTreeCtrl::IsRootItem(const QTreeWidgetItem* item) const
{
    // In an empty tree topLevelItem(0) is null, so without the first test a null item would count
    // as the root.
    return item != nullptr && item == topLevelItem(0);
}

bool CLayerBarTreeCtrl::CaretLayer(long& id) const
{
    QTreeWidgetItem* item = currentItem();
    // On false the id is left as it was, which is why callers preset it to kNoItem.
    if (GetDocument() == nullptr || GetItemLayer(item) == nullptr)
        return false;
    id = GetItemLayerId(item);
    return true;
}

void CLayerBarTreeCtrl::ConcernedLayers(long id, CDWordArray& layers) const
{
    // The list ends up empty when the id is neither a group nor an existing layer. The document
    // must not be null here; the callers have checked it.
    layers.RemoveAll();
    const LayerFeatureTable* table = GetDocument()->GetLayerTable();
    if (table->IsGroup(id))
        table->GetChildLayerList(id, layers, TRUE);
    else if (table->IsExistLayerID(id))
        layers.Add(static_cast<DWORD>(id));
}

// ---- commands ----

void CLayerBarTreeCtrl::OnCommand(UINT command)
{
    long id = kNoItem;
    // This check covers every case below: past it the document and the caret item's record exist,
    // so the cases use them without testing again.
    if (!CaretLayer(id))
        return;
    Draw2dDocument* document = GetDocument();
    const bool root = IsRootItem(currentItem());
    switch (command) {
    case 34227:
        AddLayer(false);
        break;
    case 34228:
        AddLayer(true);
        break;
    case 34229:
        if (!root)
            DeleteLayer(id);
        break;
    case 34230:
        // Only a plain layer can become current; for the root or a group the command does nothing.
        if (!root && !document->GetLayerTable()->IsGroup(id)) {
            UndoStep step(document);
            document->SetCurrentLayerID(id, 1);
        }
        break;
    case 34234:
    case 34235:
    case 34236:
        // The three ids are consecutive, so the difference is the state: 34235 - 34234 = 1.
        SetState(id, static_cast<int>(command) - 34234);
        break;
    case 34237:
        ToggleHide(id);
        break;
    case 34238:
        TogglePrintable(id);
        break;
    case 34239:
        EditLabel(currentItem());
        break;
    case 34241:
        if (!root)
            MoveWithDialog(id);
        break;
    case 34242:
    case 34243:
    case 34244:
    case 34245:
    case 34246:
        SetOtherLayers(id, command);
        break;
    default:
        break;
    }
}

void CLayerBarTreeCtrl::AddLayer(bool group)
{
    long id = kNoItem;
    if (!CaretLayer(id))
        return;
    Draw2dDocument* document = GetDocument();
    // With the caret on a group the new entry goes inside it; with the caret on a layer it goes
    // into that layer's parent and becomes its sibling.
    const long parent = IsGroupItem(currentItem()) ? id : document->GetLayerTable()->GetParentLayerID(id);
    long added = -1;
    {
        // Adding a layer and making it current undo together. The block closes the step before
        // label editing starts, because OnEndLabelEdit opens a step of its own for the name. A new
        // group is not made current.
        UndoStep step(document);
        added = group ? document->AddLayerGroup(nullptr, parent) : document->AddLayer(nullptr, parent);
        if (!group && added != -1)
            document->SetCurrentLayerID(added, 1);
    }
    // The item came with the document's notice.
    if (added == -1)
        return;
    if (QTreeWidgetItem* item = FindItemByLayerId(added)) {
        setCurrentItem(item);
        scrollToItem(item);
        EditLabel(item);
    }
}

CString CLayerBarTreeCtrl::ComponentNameList(const Draw2dDocument* document, long layerId)
{
    CDWordArray ids;
    // DeleteLayer reads an empty result as "not used by any component", so a layer in use must
    // yield some text.
    if (document == nullptr || document->FindComponentDefineIDUsingLayer(layerId, ids) == 0)
        return CString();
    // A definition that uses several layers of a group is named once.
    std::vector<DWORD> named;
    CString list;
    const DrawComponent2dFeatureDefineTable* defines = document->GetComponentDefineTable();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (std::find(named.begin(), named.end(), ids[i]) != named.end())
            continue;
        named.push_back(ids[i]);
        if (!list.IsEmpty())
            list += ", ";
        list += "'";
        // The ids are held as unsigned 32-bit values. Going through LONG restores the sign even
        // where long is wider: 0xFFFFFFFF becomes -1, not 4294967295.
        list += defines->GetComponentDefineName(static_cast<long>(static_cast<LONG>(ids[i])));
        list += "'";
    }
    if (list.GetLength() <= ComponentListLength)
        return list;
    // Cut after the last whole character: a double-byte character is never split.
    const char* bytes = list.GetString();
    int length = 0;
    while (length < list.GetLength()) {
        // After 39 single bytes a double-byte character would reach 41, over the limit of 40, so
        // the text is cut at 39 and "..." comes on top. A lead byte that is the very last byte
        // counts as one, which keeps the length within the string.
        const int step = IsCp932LeadByte(static_cast<BYTE>(bytes[length])) && length + 1 < list.GetLength() ? 2 : 1;
        if (length + step > ComponentListLength)
            break;
        length += step;
    }
    return list.Left(length) + "...";
}

void CLayerBarTreeCtrl::DeleteLayer(long id)
{
    Draw2dDocument* document = GetDocument();
    DialogService& dialogs = DialogService::Current();
    const CString name = document->GetLayerTable()->GetLayerName(id);
    // Use by a component or a drawing group refuses the deletion outright, while figures on the
    // layer only raise a question. All three tests come before the undo step, so a refusal or a
    // "no" leaves nothing to undo. The root is kept out by OnCommand.
    const CString components = ComponentNameList(document, id);
    if (!components.IsEmpty()) {
        dialogs.MessageBox(this, ToQString(Message(kComponentWarning, name, components)), QStringLiteral("KV!!"),
            MB_OK | MB_ICONWARNING);
        return;
    }
    if (document->IsUsedDrawGroupLayerID(id)) {
        dialogs.MessageBox(this, ToQString(Message(kDrawGroupWarning, name)), QStringLiteral("KV!!"), MB_OK | MB_ICONWARNING);
        return;
    }
    if (document->IsExistFeatureInLayer(id) &&
        dialogs.MessageBox(this, ToQString(Message(kFeaturesQuestion, name)), QString::fromUtf8(kDeleteCaption),
            MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // The document refuses the current layer or a group holding it; the item goes with the
    // notice.
    UndoStep step(document);
    document->DeleteLayer(id, 1);
}

void CLayerBarTreeCtrl::SetState(long id, int state)
{
    UndoStep step(GetDocument());
    GetDocument()->SetLayerState(id, static_cast<LayerFeatureState>(state), 1);
}

void CLayerBarTreeCtrl::ToggleHide(long id)
{
    Draw2dDocument* document = GetDocument();
    QTreeWidgetItem* item = FindItemByLayerId(id);
    const LayerFeature* record = GetItemLayer(item);
    // The current layer cannot be hidden or shown from here. The test is limited to plain layers,
    // so a group passes it whatever it holds.
    if (record == nullptr || (!record->IsGroup() && id == document->GetCurrentLayerID()))
        return;
    bool hidden = record->IsHide();
    if (record->IsGroup()) {
        // A group toggles on its merged value: if that says hidden, the whole group is shown,
        // otherwise hidden. Without a merged record, which BuildContextMenu takes as a group with
        // no layers, nothing happens.
        const std::unique_ptr<LayerFeature> merged = GetMergedLayer(item);
        if (!merged)
            return;
        hidden = merged->IsHide();
    }
    UndoStep step(document);
    document->SetLayerHide(id, hidden ? 0 : 1, 1);
}

void CLayerBarTreeCtrl::TogglePrintable(long id)
{
    Draw2dDocument* document = GetDocument();
    QTreeWidgetItem* item = FindItemByLayerId(id);
    const LayerFeature* record = GetItemLayer(item);
    if (record == nullptr)
        return;
    // Works as in ToggleHide, except that the current layer is not exempt.
    bool printable = record->IsPrintable();
    if (record->IsGroup()) {
        const std::unique_ptr<LayerFeature> merged = GetMergedLayer(item);
        if (!merged)
            return;
        printable = merged->IsPrintable();
    }
    UndoStep step(document);
    document->SetLayerPrintable(id, printable ? 0 : 1);
}

void CLayerBarTreeCtrl::MoveWithDialog(long id)
{
    Draw2dDocument* document = GetDocument();
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(id));
    long target = -1;
    int position = 0;
    if (DialogService::Current().ChooseLayerMove(this, document, ids, target, position) != IDOK)
        return;
    {
        UndoStep step(document);
        // The dialog's numbers are 0 before, 1 after, 2 into. They are not the drop positions of
        // GetDropPosition, where 0 is into and 2 is before, so the two must not be mixed.
        switch (position) {
        case 0:
            document->MoveBeforeLayer(id, target, 1);
            break;
        case 1:
            document->MoveAfterLayer(id, target, 1);
            break;
        case 2:
            document->MoveInLayer(id, target, -1, 1);
            break;
        default:
            break;
        }
    }
    // Takes the keyboard focus back after the dialog; this is not reached when the dialog is
    // cancelled.
    setFocus(Qt::OtherFocusReason);
}

void CLayerBarTreeCtrl::SetOtherLayers(long id, UINT command)
{
    Draw2dDocument* document = GetDocument();
    const LayerFeatureTable* table = document->GetLayerTable();
    CDWordArray concerned;
    ConcernedLayers(id, concerned);
    // Leaves early when there are no other layers: with 5 layers in all and a group holding all 5,
    // nothing remains to change. This also avoids an empty undo step.
    if (table->GetLayerCount() <= 1 || concerned.GetSize() >= table->GetLayerCount())
        return;
    // The other layers are collected before the first change, so the loop below does not depend on
    // the table while the document alters it, and the last one is known in advance for the redraw.
    CDWordArray order;
    table->GetDisplayOrderList(order);
    std::vector<long> others;
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        bool mine = false;
        for (INT_PTR j = 0; j < concerned.GetSize() && !mine; ++j)
            mine = concerned[j] == order[i];
        if (!mine)
            others.push_back(static_cast<long>(static_cast<LONG>(order[i])));
    }
    if (others.empty())
        return;
    UndoStep step(document);
    for (size_t i = 0; i < others.size(); ++i) {
        // The document redraws once, after the last layer.
        const int redraw = i + 1 == others.size() ? 1 : 0;
        switch (command) {
        case 34242:
        case 34243:
        case 34244:
            // The ids are consecutive here too: 34244 - 34242 = 2.
            document->SetLayerState(others[i], static_cast<LayerFeatureState>(command - 34242), redraw);
            break;
        case 34245:
            document->SetLayerHide(others[i], 1, redraw);
            break;
        default:
            document->SetLayerHide(others[i], 0, redraw);
            break;
        }
    }
}

void CLayerBarTreeCtrl::OnIconAction(QTreeWidgetItem* item)
{
    Draw2dDocument* document = GetDocument();
    const LayerFeature* record = GetItemLayer(item);
    if (document == nullptr || record == nullptr)
        return;
    const long id = record->GetLayerID();
    if (!record->IsGroup() && id == document->GetCurrentLayerID())
        return;
    // A group keeps its own flags unchanged: its layers' merged values are what it shows.
    LayerFeature values = *record;
    if (record->IsGroup()) {
        // Without a merged record the group's own values stay in use, so the click still acts,
        // unlike ToggleHide.
        if (const std::unique_ptr<LayerFeature> merged = GetMergedLayer(item))
            values = *merged;
    }
    UndoStep step(document);
    // Showing comes before stepping and leaves the state alone: a hidden layer in state 1 is shown
    // by the first click, still in state 1, and goes to state 2 with the next.
    if (values.IsHide()) {
        document->SetLayerHide(id, 0, 1);
        return;
    }
    const LayerFeatureState state = values.GetLayerState();
    const LayerFeatureState next = state == LayerFeatureStateEditable ? LayerFeatureStateDisplayOnly
        : state == LayerFeatureStateDisplayOnly                      ? LayerFeatureStateNotDisplay
                                                                     : LayerFeatureStateEditable;
    document->SetLayerState(id, next, 1);
}

// ---- context menu ----

QMenu* CLayerBarTreeCtrl::BuildContextMenu(QTreeWidgetItem* item, QWidget* parent)
{
    Draw2dDocument* document = GetDocument();
    const LayerFeature* record = GetItemLayer(item);
    if (document == nullptr || record == nullptr)
        return nullptr;
    auto* menu = new QMenu(parent);
    FillMenu(*menu, GetLayerTreeItemMenuResource());
    // Holds the entries by their original positions. All the indexes below refer to this list,
    // which stays valid because removal waits until the end.
    const QList<QAction*> at = menu->actions();
    // The indexes assume exactly 18 top-level entries, separators included. With any other number
    // the menu is returned untrimmed and unmarked, so a change to the menu resource has to be
    // matched here.
    if (at.size() != 18)
        return menu;

    const long id = record->GetLayerID();
    const bool group = record->IsGroup() != 0;
    const bool root = IsRootItem(item);
    const std::unique_ptr<LayerFeature> merged = group ? GetMergedLayer(item) : nullptr;
    const bool holdsLayers = merged != nullptr;
    const LayerFeature values = holdsLayers ? *merged : *record;
    const int layerCount = document->GetLayerTable()->GetLayerCount();
    CDWordArray concerned;
    ConcernedLayers(id, concerned);

    std::vector<QAction*> removed;
    // The second branch repeats the test of SetOtherLayers, so the entry is disabled just where
    // there are no other layers to act on.
    if (root || (group && !holdsLayers))
        removed.insert(removed.end(), {at[11], at[10]});
    else if (layerCount <= 1 || concerned.GetSize() >= layerCount)
        at[10]->setEnabled(false);
    if (group) {
        removed.push_back(at[4]);
        if (root)
            removed.insert(removed.end(), {at[13], at[12], at[14]});
        if (!holdsLayers)
            removed.insert(removed.end(), {at[6], at[5], at[15], at[3], at[0], at[1], at[2]});
    } else {
        removed.insert(removed.end(), {at[9], at[7], at[8]});
    }

    // Enabled states from the bar's update handlers, where it has them.
    std::function<void(QMenu*)> enable = [&](QMenu* within) {
        for (QAction* action : within->actions()) {
            // An action with a submenu is only descended into, so its own enabled state, possibly
            // set above, is kept. Ids for which the bar returns false keep theirs as well.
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

    at[4]->setCheckable(true);
    at[4]->setChecked(!group && id == document->GetCurrentLayerID());
    // An action group is exclusive by default, so at most one of the three states is checked. A
    // state outside 0 to 2 checks none.
    auto* states = new QActionGroup(menu);
    for (int i = 0; i < 3; ++i) {
        at[i]->setCheckable(true);
        states->addAction(at[i]);
    }
    const int state = values.GetLayerState();
    if (state >= 0 && state <= 2)
        at[state]->setChecked(true);
    at[5]->setCheckable(true);
    at[5]->setChecked(values.IsHide() != 0);
    at[15]->setCheckable(true);
    at[15]->setChecked(values.IsPrintable() != 0);

    // removeAction detaches an action without deleting it, so the pointers in the list stay
    // usable; the actions go with the menu.
    for (QAction* action : removed)
        menu->removeAction(action);
    return menu;
}

void CLayerBarTreeCtrl::ShowContextMenu(QTreeWidgetItem* item, const QPoint& screenPoint)
{
    std::unique_ptr<QMenu> menu(BuildContextMenu(item, this));
    if (!menu)
        return;
    // A result of 0 means nothing was chosen. The id is a plain value, so the menu can be deleted
    // before the command runs; the toolbar is refreshed either way.
    const UINT command = DialogService::Current().TrackPopupMenu(menu.get(), screenPoint);
    menu.reset();
    // The popup belongs to the bar: its commands go there.
    if (command != 0 && m_bar != nullptr)
        m_bar->OnCommand(command);
    if (m_bar != nullptr)
        m_bar->UpdateToolBar();
}

void CLayerBarTreeCtrl::OnTreeContextMenu(QContextMenuEvent* event)
{
    event->accept();
    QTreeWidgetItem* item = GetSelectedItem();
    if (item == nullptr)
        return;
    QPoint point = event->globalPos();
    // A menu opened from the keyboard has no useful pointer position, so it opens at the middle of
    // the item's label.
    if (event->reason() != QContextMenuEvent::Mouse)
        point = viewport()->mapToGlobal(GetItemPartRect(item, HitLabel).center());
    const long id = GetItemLayerId(item);
    Guarded([&] {
        if (QTreeWidgetItem* shown = FindItemByLayerId(id))
            ShowContextMenu(shown, point);
    });
}

// ---- dragging ----

QTreeWidgetItem* CLayerBarTreeCtrl::GetDropPosition(const QPoint& point, int& position)
{
    // Set first, so that every early return reports no drop, even when it returns a target.
    position = DropNone;
    QTreeWidgetItem* target = itemAt(point);
    if (target == nullptr) {
        QTreeWidgetItem* last = GetLastVisibleItem();
        const QRect rect = last ? visualItemRect(last) : QRect();
        // The empty area under the tree counts as its last visible item, so an item can be dropped
        // at the end.
        if (last != nullptr && point.y() >= rect.top() + rect.height())
            target = last;
    }
    if (target == nullptr)
        return nullptr;
    QTreeWidgetItem* dragged = GetDraggedItem();
    // An item cannot be dropped on itself or inside its own subtree.
    if (dragged == nullptr || target == dragged || IsBelow(dragged, target))
        return target;
    const QRect rect = visualItemRect(target);
    if (IsGroupItem(target)) {
        // For a group 20 pixels high with its top at 100, y from 100 to 104 means before it and
        // anything lower means into it. The root has no "before" zone.
        if (IsRootItem(target) || point.y() > rect.top() + rect.height() / 5) {
            const bool belowItem = point.y() >= rect.top() + rect.height();
            // The pointer can be under the row only through the fallback to the last visible item.
            // There the drop goes after the group instead of into it.
            position = itemBelow(target) != nullptr || !belowItem ? DropOnto : DropAfter;
        } else {
            position = DropBefore;
        }
    } else {
        // A layer is split in half: with top 100 and height 20, y up to 110 means before and from
        // 111 after.
        position = point.y() > rect.top() + rect.height() / 2 ? DropAfter : DropBefore;
    }
    // Drops that would leave the item where it is.
    if ((position == DropOnto && target == dragged->parent()) ||
        (position == DropAfter && Sibling(this, target, 1) == dragged) ||
        (position == DropBefore && Sibling(this, target, -1) == dragged))
        position = DropNone;
    return target;
}

void CLayerBarTreeCtrl::OnDragRelease(const QPoint& point)
{
    QTreeWidgetItem* dragged = GetDraggedItem();
    // The dragged item and the drop position are read before EndDrag, since GetDropPosition asks
    // for the dragged item itself. EndDrag comes before the checks so that a refused drop ends the
    // drag too.
    const long draggedId = GetItemLayerId(dragged);
    int position = DropNone;
    QTreeWidgetItem* target = GetDropPosition(point, position);
    const long targetId = GetItemLayerId(target);
    EndDrag();
    Draw2dDocument* document = GetDocument();
    if (document == nullptr || dragged == nullptr || target == nullptr || target == dragged || position == DropNone)
        return;
    Guarded([&] {
        UndoStep step(document);
        switch (position) {
        case DropOnto:
            document->MoveInLayer(draggedId, targetId, -1, 1);
            break;
        case DropAfter:
            document->MoveAfterLayer(draggedId, targetId, 1);
            break;
        default:
            document->MoveBeforeLayer(draggedId, targetId, 1);
            break;
        }
    });
}

// ---- keys and mouse ----

bool CLayerBarTreeCtrl::IsOwnKey(const QKeyEvent* event) const
{
    // This condition must match the one in PreTranslateMessage. While a label is being edited,
    // Delete belongs to the edit control.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && GetEditControl() == nullptr)
        return true;
    return CLayerTreeCtrl::IsOwnKey(event);
}

BOOL CLayerBarTreeCtrl::PreTranslateMessage(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && GetEditControl() == nullptr) {
        // The deletion is queued, so the key event is finished before a message box can open or
        // the item can vanish. Qt drops the queued call if the tree is destroyed first. Guarded
        // sits inside the lambda because the work runs later, outside this function.
        QMetaObject::invokeMethod(this, [this] { Guarded([this] { OnCommand(34229); }); }, Qt::QueuedConnection);
        return TRUE;
    }
    return CLayerTreeCtrl::PreTranslateMessage(event);
}

bool CLayerBarTreeCtrl::OnBeginLabelEdit(QTreeWidgetItem* item)
{
    return HasEditLabels() && GetItemLayer(item) != nullptr && !IsRootItem(item);
}

bool CLayerBarTreeCtrl::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text)
{
    Draw2dDocument* document = GetDocument();
    // The id is read before the rename, and the item is not used after it, as the document's
    // notice may change the tree.
    const long id = GetItemLayerId(item);
    if (document == nullptr || GetItemLayer(item) == nullptr)
        return false;
    Guarded([&] {
        UndoStep step(document);
        document->SetLayerName(id, FromQString(text));
    });
    // An accepted name has reached the item with the document's notice, as the document
    // keeps it; a refused one leaves the old text.
    return false;
}

void CLayerBarTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    int part = HitNowhere;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &part);
    // A press with another button or off the icon clears the earlier value, so a stale press
    // cannot trigger an action.
    m_iconPressId = event->button() == Qt::LeftButton && item != nullptr && part == HitIcon ? GetItemLayerId(item) : kNoItem;
    CLayerTreeCtrl::mousePressEvent(event);
}

void CLayerBarTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the base handler runs, because finishing a drag resets this and the release
    // would then pass for a click.
    const bool dragging = IsDragging();
    const long pressed = m_iconPressId;
    m_iconPressId = kNoItem;
    CLayerTreeCtrl::mouseReleaseEvent(event);
    if (dragging || event->button() != Qt::LeftButton || pressed == kNoItem)
        return;
    int part = HitNowhere;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &part);
    // The release must hit the icon of the layer that was pressed. The ids are compared, not the
    // item pointers, and the item is looked up afresh after the base handler.
    if (item != nullptr && part == HitIcon && GetItemLayerId(item) == pressed)
        Guarded([&] { OnIconAction(item); });
}

void CLayerBarTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    CLayerTreeCtrl::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    int part = HitNowhere;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &part);
    if (item == nullptr)
        return;
    // The command acts on the caret item, not on the item hit here. For icons, Qt delivers a press
    // and release before the double click, so a visible layer in state 0 goes to 1 on the first
    // click and to 2 here.
    if (part == HitLabel)
        Guarded([this] { OnCommand(34230); });
    else if (part == HitIcon)
        Guarded([&] { OnIconAction(item); });
}

void CLayerBarTreeCtrl::focusInEvent(QFocusEvent* event)
{
    CLayerTreeCtrl::focusInEvent(event);
    if (m_bar != nullptr)
        m_bar->OnTreeFocus();
}
