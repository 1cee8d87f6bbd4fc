/*
 * Shows a document's layer table as a tree whose items each hold a copy of a layer record plus the
 * look last drawn from it. Rebuild throws the items away and walks the table from the root group,
 * while the add, remove, update and move calls patch single branches; both ways keep a map from
 * layer id to item, through which the other methods find their items. The selected and pressed
 * items are remembered as ids, not pointers, so a deleted item is looked up as null. The mode bits
 * decide which records get an item and which items the mouse may choose. The tree reads the
 * document and never writes to it.
 */
#include "CLayerTreeCtrl.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "PaneImages.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <map>

namespace {

// The table's id of the top group, used as a parent id even in modes that show no root item.
constexpr long kRootId = -1;
// Id of the "(なし)" entry, which Rebuild makes up itself; it is not read from the layer table.
constexpr long kNoneId = 0;
// The answer when an item carries no layer record or the tree has no document; kept apart from the
// two ids above.
constexpr long kNoLayer = -2;

const char kRootText[] = "レイヤ";
const char kNoneText[] = "(なし)";

// The image list index of an overlay.
int OverlayImage(int overlay)
{
    // Overlays are pictures of the same image list as the item images; -1 makes Composed draw
    // nothing on top.
    switch (overlay) {
    case CLayerTreeCtrl::OverlayDisplayOnly:
        return 7;
    case CLayerTreeCtrl::OverlayCurrent:
        return 5;
    default:
        return -1;
    }
}

QPixmap Composed(int image, int overlay)
{
    const std::vector<QPixmap>& images = LoadPaneImageList(IDB_LAYER_TREE);
    // An index outside the list gives a null pixmap, so the item has no picture but keeps its
    // text.
    if (image < 0 || image >= static_cast<int>(images.size()))
        return QPixmap();
    // A copy: painting on it detaches it from the shared pixel data, so the picture in the image
    // list stays as loaded.
    QPixmap picture = images[static_cast<size_t>(image)];
    const int over = OverlayImage(overlay);
    if (over >= 0 && over < static_cast<int>(images.size())) {
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, images[static_cast<size_t>(over)]);
    }
    return picture;
}

// One icon per look, shared by every item that shows it.
const QIcon& IconOf(int image, int selectedImage, int overlay)
{
    static std::map<int, QIcon> icons;
    // Packs the three numbers into one key, which stays unique while selectedImage is 0 to 7 and
    // overlay 0 to 3. Image 2, selected image 3 and overlay 1 give (2 * 8 + 3) * 4 + 1 = 77. A
    // larger image list or more overlays need larger factors, or two looks would share an icon.
    const int key = (image * 8 + selectedImage) * 4 + overlay;
    auto it = icons.find(key);
    if (it == icons.end()) {
        QIcon icon;
        icon.addPixmap(Composed(image, overlay), QIcon::Normal);
        icon.addPixmap(Composed(selectedImage, overlay), QIcon::Selected);
        it = icons.emplace(key, icon).first;
    }
    // A reference into a std::map stays valid when later looks are added.
    return it->second;
}

// An item counts as inside itself, and a null item is inside nothing. The moves rely on both: an
// item can't go beneath or beside itself, and a null target (the top level) passes.
bool IsInside(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* item)
{
    for (const QTreeWidgetItem* up = item; up; up = up->parent()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

} // namespace

/// A tree item with its own copy of the layer record and the look it shows.
class CLayerTreeCtrl::Item : public QTreeWidgetItem {
public:
    // A type number of its own lets the static functions check an item before casting it to Item.
    enum { ItemType = QTreeWidgetItem::UserType + 401 };

    explicit Item(const LayerFeature& record)
        : QTreeWidgetItem(ItemType),
          m_record(record) { }

    // A copy, so the item can still be read after the table has changed; it stays as it was until
    // UpdateItem is given a new record.
    LayerFeature m_record;
    // The look last applied. The -1 in these five fields equals no computed bold or grey value and
    // no image the tree picks, so the first UpdateItem sets the whole look.
    int m_image = -1;
    int m_selectedImage = -1;
    int m_overlay = -1;
    int m_bold = -1;
    int m_grey = -1;
};

CLayerTreeCtrl::CLayerTreeCtrl(QWidget* parent)
    : CDragTreeCtrl(parent)
{
    setIconSize(QSize(16, 16));
    SetMode(ModeDefault);
    connect(this, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentChanged(current); });
    connect(this, &QTreeWidget::itemCollapsed, this, &CLayerTreeCtrl::OnCollapsed);
}

CLayerTreeCtrl::~CLayerTreeCtrl()
{
    // The base destructors still delete items and may signal a change of the current item, when
    // the members the handlers use are already gone. Cutting the connections first keeps those
    // handlers from running.
    disconnect(this, nullptr, this, nullptr);
    m_items.clear();
}

// Changes the rules only. Items already in the tree keep their place until Rebuild runs, though
// the selectable bits count from the next click.
void CLayerTreeCtrl::SetMode(WORD mode)
{
    m_mode = mode;
    SetCheckBoxes((mode & ModeCheckBoxes) != 0);
}

// The document is not owned. Null empties the tree, since Rebuild deletes the items before it
// looks at the pointer.
void CLayerTreeCtrl::SetDocument(Draw2dDocument* document)
{
    m_document = document;
    Rebuild();
}

long CLayerTreeCtrl::CurrentLayerId() const
{
    return m_document ? m_document->GetCurrentLayerID() : kNoLayer;
}

// ---- items ----

const LayerFeature* CLayerTreeCtrl::GetItemLayer(const QTreeWidgetItem* item)
{
    // The pointer returned points into the item: it dies with the item, and UpdateItem overwrites
    // what it shows.
    if (item == nullptr || item->type() != Item::ItemType)
        return nullptr;
    return &static_cast<const Item*>(item)->m_record;
}

long CLayerTreeCtrl::GetItemLayerId(const QTreeWidgetItem* item)
{
    const LayerFeature* record = GetItemLayer(item);
    return record ? record->GetLayerID() : kNoLayer;
}

bool CLayerTreeCtrl::IsGroupItem(const QTreeWidgetItem* item)
{
    const LayerFeature* record = GetItemLayer(item);
    return record != nullptr && record->IsGroup();
}

void CLayerTreeCtrl::GetItemImages(const QTreeWidgetItem* item, int* image, int* selectedImage, int* overlay)
{
    const Item* shown = item && item->type() == Item::ItemType ? static_cast<const Item*>(item) : nullptr;
    if (image != nullptr)
        *image = shown ? shown->m_image : -1;
    if (selectedImage != nullptr)
        *selectedImage = shown ? shown->m_selectedImage : -1;
    if (overlay != nullptr)
        *overlay = shown ? shown->m_overlay : -1;
}

bool CLayerTreeCtrl::IsItemGrey(const QTreeWidgetItem* item)
{
    return item != nullptr && item->type() == Item::ItemType && static_cast<const Item*>(item)->m_grey == 1;
}

QTreeWidgetItem* CLayerTreeCtrl::FindItemByLayerId(long id) const
{
    const auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

QTreeWidgetItem* CLayerTreeCtrl::GetSelectedItem() const
{
    return m_selectedId ? FindItemByLayerId(*m_selectedId) : nullptr;
}

QTreeWidgetItem* CLayerTreeCtrl::GetPressedItem() const
{
    return m_pressedId ? FindItemByLayerId(*m_pressedId) : nullptr;
}

BOOL CLayerTreeCtrl::IsItemSelectable(const QTreeWidgetItem* item) const
{
    if (GetItemLayer(item) == nullptr)
        return FALSE;
    // Groups and layers have separate bits, so a mode can offer the groups alone as a choice and
    // still show the layers, or the reverse.
    return (m_mode & (IsGroupItem(item) ? ModeGroupSelectable : ModeLayerSelectable)) ? TRUE : FALSE;
}

// Gives the item its text and look before it joins the tree, so these settings cost the model no
// notices. The item then goes under the parent, or into the list Rebuild is collecting, where the
// index is ignored, or straight to the top level. An index out of range appends.
CLayerTreeCtrl::Item* CLayerTreeCtrl::NewItem(QTreeWidgetItem* parent, const LayerFeature& record, int index)
{
    auto* item = new Item(record);
    const long id = record.GetLayerID();
    if (id == kRootId)
        item->setText(0, QString::fromUtf8(kRootText));
    else if (id == kNoneId)
        item->setText(0, QString::fromUtf8(kNoneText));
    PrepareItem(item);
    UpdateItem(item, nullptr);
    m_items[id] = item;
    if (parent != nullptr) {
        if (index < 0 || index > parent->childCount())
            parent->addChild(item);
        else
            parent->insertChild(index, item);
    } else if (m_pendingTopLevel != nullptr) {
        m_pendingTopLevel->push_back(item);
    } else if (index < 0 || index > topLevelItemCount()) {
        addTopLevelItem(item);
    } else {
        insertTopLevelItem(index, item);
    }
    return item;
}

// Takes over the record if one is given, then works out the look anew. With null the item's own
// copy is used, which is enough when only the current layer has changed.
void CLayerTreeCtrl::UpdateItem(QTreeWidgetItem* item, const LayerFeature* record)
{
    if (item == nullptr || item->type() != Item::ItemType)
        return;
    auto* shown = static_cast<Item*>(item);
    if (record != nullptr)
        shown->m_record = *record;
    const LayerFeature& layer = shown->m_record;
    const long id = layer.GetLayerID();
    // A group is never drawn as current, even if its id were the document's current one.
    const bool current = !layer.IsGroup() && id == CurrentLayerId();

    int image = ImageOtherLayer;
    int selectedImage = -1;
    int overlay = OverlayNone;
    if (layer.IsGroup()) {
        image = ImageGroup;
        selectedImage = ImageGroupSelected;
    } else if (current) {
        image = ImageCurrentLayer;
    } else {
        const LayerFeatureState state = layer.GetLayerState();
        // Off the current layer, the "shown" image needs both a visible state and no hide flag: a
        // display-only layer that is hidden gets the other image, the display-only overlay and
        // grey text.
        const bool shownState = state == LayerFeatureStateEditable || state == LayerFeatureStateDisplayOnly;
        image = shownState && !layer.IsHide() ? ImageShownLayer : ImageOtherLayer;
    }
    if (selectedImage < 0)
        selectedImage = image;
    // The current mark wins over the display-only one, as an item has room for a single overlay.
    // Groups can carry the display-only overlay too.
    if (current)
        overlay = OverlayCurrent;
    else if (layer.GetLayerState() == LayerFeatureStateDisplayOnly)
        overlay = OverlayDisplayOnly;
    const int bold = current || id == kRootId ? 1 : 0;
    // The current layer is never greyed, even when it is hidden.
    const int grey = layer.IsHide() && !current ? 1 : 0;

    // Only what changed is set: each change costs the model a notice.
    if (image != shown->m_image || selectedImage != shown->m_selectedImage || overlay != shown->m_overlay) {
        shown->m_image = image;
        shown->m_selectedImage = selectedImage;
        shown->m_overlay = overlay;
        shown->setIcon(0, IconOf(image, selectedImage, overlay));
    }
    if (bold != shown->m_bold) {
        shown->m_bold = bold;
        if (bold) {
            QFont boldFont = font();
            boldFont.setBold(true);
            shown->setFont(0, boldFont);
        } else {
            // An empty variant removes the item's own font, so it follows the tree's font again.
            shown->setData(0, Qt::FontRole, QVariant());
        }
    }
    if (grey != shown->m_grey) {
        shown->m_grey = grey;
        if (grey)
            shown->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
        else
            shown->setData(0, Qt::ForegroundRole, QVariant());
    }
    // The root and "(なし)" items keep the fixed text from NewItem, whatever name their record
    // holds.
    if (id != kRootId && id != kNoneId) {
        const QString text = ToQString(layer.GetLayerName());
        if (text != shown->text(0))
            shown->setText(0, text);
    }
}

// ---- building ----

void CLayerTreeCtrl::DeleteAllItems()
{
    m_selectedId.reset();
    m_pressedId.reset();
    // The map is emptied before clear() deletes the items, so a handler called meanwhile can't
    // find one that is going away.
    m_items.clear();
    clear();
}

void CLayerTreeCtrl::Rebuild()
{
    // Only this tree's own hold: a parent holding updates back (tabs switching pages) lets
    // them through again itself.
    const bool updates = !testAttribute(Qt::WA_ForceUpdatesDisabled);
    setUpdatesEnabled(false);
    DeleteAllItems();
    if (m_document != nullptr) {
        // Top-level items are gathered here and their branches built while still outside the tree,
        // so the model gets one insertion instead of one for each layer.
        std::vector<QTreeWidgetItem*> topLevel;
        m_pendingTopLevel = &topLevel;
        if (m_mode & ModeNone) {
            LayerFeature none;
            none.SetLayerID(kNoneId);
            NewItem(nullptr, none);
        }
        QTreeWidgetItem* parent = nullptr;
        if (m_mode & ModeRoot) {
            LayerFeature root;
            m_document->GetLayerTable()->GetLayerFeature(kRootId, root);
            // Id and group flag are set after the read, so the item acts as the root group
            // whatever the table's record held.
            root.SetLayerID(kRootId);
            root.SetGroup(TRUE);
            parent = NewItem(nullptr, root);
        }
        AddLayerItems(parent, kRootId);
        // Must be cleared before the local vector goes out of scope; otherwise a later NewItem at
        // the top level would write to a dead list.
        m_pendingTopLevel = nullptr;
        addTopLevelItems(QList<QTreeWidgetItem*>(topLevel.begin(), topLevel.end()));
        // Every insertion expands its parent.
        expandAll();
    }
    setUpdatesEnabled(updates);
    viewport()->update();
}

// Walks depth first in table order, so siblings appear as the table has them. The root id makes no
// item here, because Rebuild has already made one if the mode wants it. An id without a record is
// skipped with everything below it.
void CLayerTreeCtrl::AddLayerItems(QTreeWidgetItem* parent, long id)
{
    if (m_document == nullptr)
        return;
    const LayerFeatureTable* table = m_document->GetLayerTable();
    if (id != kRootId) {
        const LayerFeature* record = table->GetLayerFeature(id);
        if (record == nullptr)
            return;
        // ModeLayers lets in groups as well as layers; ModeGroups alone lets in the groups only.
        if ((record->IsGroup() && (m_mode & ModeGroups)) || (m_mode & ModeLayers))
            parent = NewItem(parent, *record);
    }
    const int count = table->GetChildLayerFeatureCount(id);
    for (int i = 0; i < count; ++i)
        AddLayerItems(parent, table->GetChildLayerID(id, i));
}

int CLayerTreeCtrl::SelectLayer(long id)
{
    QTreeWidgetItem* item = FindItemByLayerId(id);
    if (item == nullptr)
        return 0;
    setCurrentItem(item);
    // Making the item current runs the handlers of that signal, which may rebuild the tree, so the
    // item is looked up again before it is used.
    if (QTreeWidgetItem* shown = FindItemByLayerId(id))
        scrollToItem(shown);
    return 1;
}

// Returns 0 and adds nothing when the id is already shown, has no record, is shut out by the mode,
// or its parent has no item. The root as parent needs no item in a mode without ModeRoot: the new
// item then goes to the top level.
int CLayerTreeCtrl::AddLayerItem(long id, long parentId)
{
    if (m_document == nullptr || id == kRootId || FindItemByLayerId(id) != nullptr)
        return 0;
    const LayerFeature* record = m_document->GetLayerTable()->GetLayerFeature(id);
    if (record == nullptr)
        return 0;
    if (!((record->IsGroup() && (m_mode & ModeGroups)) || (m_mode & ModeLayers)))
        return 0;
    QTreeWidgetItem* parent = FindItemByLayerId(parentId);
    const bool topLevel = parent == nullptr && parentId == kRootId && !(m_mode & ModeRoot);
    if (parent == nullptr && !topLevel)
        return 0;
    NewItem(parent, *record);
    if (parent != nullptr)
        parent->setExpanded(true);
    return 1;
}

// Drops the item and everything below it from the map and from the remembered ids. It must run
// while the item still exists, since it reads the record and walks the children.
void CLayerTreeCtrl::Forget(QTreeWidgetItem* item)
{
    const long id = GetItemLayerId(item);
    const auto it = m_items.find(id);
    // The entry goes only if it still names this item; a newer item with the same id keeps its
    // place in the map.
    if (it != m_items.end() && it->second == item)
        m_items.erase(it);
    if (m_selectedId && *m_selectedId == id)
        m_selectedId.reset();
    if (m_pressedId && *m_pressedId == id)
        m_pressedId.reset();
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
}

int CLayerTreeCtrl::RemoveLayerItem(long id)
{
    QTreeWidgetItem* item = FindItemByLayerId(id);
    if (item == nullptr)
        return 0;
    // Comes before the delete, which may make another item current: the id remembered from that
    // change must not be wiped afterwards.
    Forget(item);
    delete item;
    return 1;
}

int CLayerTreeCtrl::UpdateLayerItem(long id, int recurse)
{
    if (m_document == nullptr)
        return 0;
    const LayerFeatureTable* table = m_document->GetLayerTable();
    // With recurse, a group hands the call to its children and returns without touching its own
    // item. A child that fails doesn't stop the rest: of three layers with one not in the tree,
    // two are updated and the result is 0. An empty group gives 1.
    if (recurse && table->IsGroup(id)) {
        int all = 1;
        const int count = table->GetChildLayerFeatureCount(id);
        for (int i = 0; i < count; ++i) {
            if (!UpdateLayerItem(table->GetChildLayerID(id, i), recurse))
                all = 0;
        }
        return all;
    }
    QTreeWidgetItem* item = FindItemByLayerId(id);
    const LayerFeature* record = table->GetLayerFeature(id);
    if (item == nullptr || record == nullptr)
        return 0;
    UpdateItem(item, record);
    return 1;
}

// Recomputes looks from the copies the items hold, against the document's present current layer;
// changed names or states in the table are not picked up here.
void CLayerTreeCtrl::RefreshAllItems()
{
    QTreeWidgetItemIterator it(this);
    if (*it)
        ++it;
    for (; *it; ++it)
        UpdateItem(*it, nullptr);
}

// ---- moves ----

void CLayerTreeCtrl::ExpandGroups(QTreeWidgetItem* item)
{
    if (item->childCount() == 0)
        return;
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        ExpandGroups(item->child(i));
}

// Turns the layer's place in the table into an index among the items, counting just the earlier
// siblings that have an item directly under the parent. With table children 5, 6, 7 and no item
// for 6, layer 7 gets index 1; at the top level with "(なし)" shown it gets 2. The table must
// already hold the new order; an id not under parentId gives -1, which MoveItem takes as the end.
int CLayerTreeCtrl::TableIndexUnder(QTreeWidgetItem* parent, long parentId, long id) const
{
    if (m_document == nullptr)
        return -1;
    const LayerFeatureTable* table = m_document->GetLayerTable();
    int index = parent == nullptr && (m_mode & ModeNone) && FindItemByLayerId(kNoneId) ? 1 : 0;
    const int count = table->GetChildLayerFeatureCount(parentId);
    for (int i = 0; i < count; ++i) {
        const long child = table->GetChildLayerID(parentId, i);
        if (child == id)
            return index;
        const QTreeWidgetItem* item = FindItemByLayerId(child);
        if (item != nullptr && item->parent() == parent)
            ++index;
    }
    return -1;
}

// The item must have been taken out first: Qt ignores the insertion of an item that still belongs
// to a tree or a parent.
int CLayerTreeCtrl::MoveItem(long id, QTreeWidgetItem* parent, int index)
{
    QTreeWidgetItem* item = FindItemByLayerId(id);
    if (item == nullptr)
        return 0;
    if (parent != nullptr) {
        if (index < 0 || index > parent->childCount())
            index = parent->childCount();
        parent->insertChild(index, item);
        parent->setExpanded(true);
    } else {
        if (index < 0 || index > topLevelItemCount())
            index = topLevelItemCount();
        insertTopLevelItem(index, item);
    }
    ExpandGroups(item);
    return 1;
}

namespace {

// Takes the item out of the tree, keeping it and everything below it.
void TakeOut(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (QTreeWidgetItem* parent = item->parent())
        parent->takeChild(parent->indexOfChild(item));
    else
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
}

} // namespace

int CLayerTreeCtrl::MoveItemInto(long id, long targetGroupId)
{
    QTreeWidgetItem* item = FindItemByLayerId(id);
    QTreeWidgetItem* target = FindItemByLayerId(targetGroupId);
    const bool topLevel = target == nullptr && targetGroupId == kRootId && !(m_mode & ModeRoot);
    // Refuses to move a group into itself or its own branch, which would cut the branch off from
    // the tree.
    if (item == nullptr || (target == nullptr && !topLevel) || IsInside(item, target))
        return 0;
    TakeOut(this, item);
    return MoveItem(id, target, TableIndexUnder(target, targetGroupId, id));
}

int CLayerTreeCtrl::MoveItemAfter(long id, long targetId)
{
    QTreeWidgetItem* item = FindItemByLayerId(id);
    QTreeWidgetItem* target = FindItemByLayerId(targetId);
    if (item == nullptr || target == nullptr || IsInside(item, target))
        return 0;
    TakeOut(this, item);
    // The index is read after TakeOut because removing an earlier sibling shifts the target.
    // Moving 10 after 11 in 10, 11, 12 leaves 11 at 0, so 10 goes to 1, giving 11, 10, 12; read
    // beforehand it would be 2 and put 10 last.
    return MoveItem(id, target->parent(), GetSiblingIndex(target) + 1);
}

int CLayerTreeCtrl::MoveItemBefore(long id, long targetId)
{
    QTreeWidgetItem* item = FindItemByLayerId(id);
    QTreeWidgetItem* target = FindItemByLayerId(targetId);
    if (item == nullptr || target == nullptr || IsInside(item, target))
        return 0;
    TakeOut(this, item);
    // Taking the target's own index pushes the target down by one; it too is read after TakeOut,
    // for the same reason as in MoveItemAfter.
    return MoveItem(id, target->parent(), GetSiblingIndex(target));
}

// ---- merged values ----

namespace {

// Folds the layers below the item, at any depth, into one record. Groups are walked through but
// their own values don't count, nor do those of the starting item.
void MergeLayers(const QTreeWidgetItem* item, std::unique_ptr<LayerFeature>& merged)
{
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem* child = item->child(i);
        const LayerFeature* record = CLayerTreeCtrl::GetItemLayer(child);
        if (record == nullptr)
            continue;
        if (record->IsGroup()) {
            MergeLayers(child, merged);
            continue;
        }
        // The first layer found supplies every value, and the later ones can only neutralise those
        // that differ. The name and other fields not compared below stay those of this first
        // layer.
        if (!merged) {
            merged = std::make_unique<LayerFeature>(*record);
            merged->SetGroup(TRUE);
            continue;
        }
        if (record->GetLayerState() != merged->GetLayerState()) {
            merged->SetLayerStateFlags(merged->GetLayerStateFlags() &
                ~(LayerFeature::StateUsed | LayerFeature::StateDisplay | LayerFeature::StateEditable));
        }
        // -1 stands for mixed and sticks: colours 3, 5, 3 give 3, then -1, and the last 3 differs
        // from -1 and sets it again.
        if (record->GetColorNo() != merged->GetColorNo())
            merged->SetColorNo(-1);
        if (record->GetLineTypeNo() != merged->GetLineTypeNo())
            merged->SetLineTypeNo(-1);
        if (record->GetLineWidthNo() != merged->GetLineWidthNo())
            merged->SetLineWidthNo(-1);
        // Hide and print end up true only if all the layers have them set; one that differs makes
        // the result false, and later layers can't turn it back.
        if (record->IsHide() != merged->IsHide())
            merged->SetHide(FALSE);
        if (record->IsPrintable() != merged->IsPrintable())
            merged->SetPrintable(FALSE);
    }
}

} // namespace

// The caller owns the result. It is null for a null item and when no layer items lie below, as
// with an empty group, a plain layer or a mode that shows groups only.
std::unique_ptr<LayerFeature> CLayerTreeCtrl::GetMergedLayer(QTreeWidgetItem* item) const
{
    std::unique_ptr<LayerFeature> merged;
    if (item != nullptr)
        MergeLayers(item, merged);
    return merged;
}

// ---- input ----

void CLayerTreeCtrl::OnCurrentChanged(QTreeWidgetItem* current)
{
    if (current != nullptr)
        m_selectedId = GetItemLayerId(current);
    else
        m_selectedId.reset();
}

// Changes the remembered id only: the tree's current item and highlight stay, and the next change
// of the current item replaces the id.
void CLayerTreeCtrl::SetSelectedItem(QTreeWidgetItem* item)
{
    if (GetItemLayer(item) != nullptr)
        m_selectedId = GetItemLayerId(item);
    else
        m_selectedId.reset();
}

void CLayerTreeCtrl::OnCollapsed(QTreeWidgetItem* item)
{
    // The root group's item stays open.
    if ((m_mode & ModeRoot) && GetItemLayerId(item) == kRootId)
        item->setExpanded(true);
}

void CLayerTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A press on an item the mode doesn't offer stops here, so the base class neither makes it
    // current nor starts a drag from it.
    if (item != nullptr && !IsItemSelectable(item) &&
        (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        event->accept();
        return;
    }
    // Noted before the base class handles the press, so code run from there can already ask for
    // the pressed item.
    if (item != nullptr)
        m_pressedId = GetItemLayerId(item);
    else
        m_pressedId.reset();
    if (event->button() == Qt::RightButton && item != nullptr)
        setCurrentItem(item);
    CDragTreeCtrl::mousePressEvent(event);
}

void CLayerTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first, so whatever it does on release still finds the pressed item.
    CDragTreeCtrl::mouseReleaseEvent(event);
    m_pressedId.reset();
}

void CLayerTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item != nullptr && !IsItemSelectable(item)) {
        // No choice, but the branch still opens and closes.
        if (item->childCount() > 0)
            item->setExpanded(!item->isExpanded());
        event->accept();
        return;
    }
    CDragTreeCtrl::mouseDoubleClickEvent(event);
}

void CLayerTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // From the mouse, the menu is for the item under the pointer, and a point on empty ground
    // clears the remembered selection. From the keyboard the selection stays as it was.
    if (event->reason() == QContextMenuEvent::Mouse) {
        QTreeWidgetItem* item = itemAt(event->pos());
        if (item != nullptr && !IsItemSelectable(item)) {
            event->ignore();
            return;
        }
        SetSelectedItem(item);
    }
    OnTreeContextMenu(event);
}

void CLayerTreeCtrl::OnTreeContextMenu(QContextMenuEvent* event)
{
    // By default no menu opens, and Qt offers the ignored event to the parent widget.
    event->ignore();
}
