/*
 * Builds tree items for a document's paper and part drawings and keeps their icon, font and text
 * in step with it. Rebuild and AddDrawing create items through NewItem, which files them by
 * drawing id in m_items; the single-item operations find them there, and UpdateItem derives the
 * look from the document and m_currentId. The root item is held apart in m_rootItem, never in that
 * map. Caret moves and mouse presses are remembered as ids and turned back into items by
 * ItemOfKey, so an id whose item is gone gives null. m_document and m_currentId must be set before
 * items are made, since the look depends on both.
 */
#include "CDrawingTreeCtrl.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "PaneImages.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <map>

namespace {

const char kRootText[] = "用紙と部分図";
// Differs from NoDrawing (-1), so the root item and "no item of this tree" stay distinguishable;
// SetSelectedItem relies on that.
constexpr int kForeign = -2;

// Turns an overlay value into an index of the image list; -1 tells Composed to paint nothing on
// top.
int OverlayImage(int overlay)
{
    switch (overlay) {
    case CDrawingTreeCtrl::OverlayDisplayOnly:
        return 10;
    case CDrawingTreeCtrl::OverlayCurrent:
        return 8;
    default:
        return -1;
    }
}

// Gives a null pixmap when the image index lies outside the list; an overlay outside it is left
// off and the plain picture is returned.
QPixmap Composed(int image, int overlay)
{
    const std::vector<QPixmap>& images = LoadPaneImageList(IDB_DRAWING_TREE);
    if (image < 0 || image >= static_cast<int>(images.size()))
        return QPixmap();
    // A copy, because the list is shared: QPixmap detaches when painted on, so the overlay does
    // not end up in the list's own picture.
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
    // Packs the look into one number: overlays stay below 4 and images below 16, so two looks
    // cannot share a key. Closed and open folder without overlay give (0 * 16 + 1) * 4 + 0 = 4;
    // the current part drawing gives (5 * 16 + 5) * 4 + 2 = 342. An image index of 16 or more
    // would break this.
    const int key = (image * 16 + selectedImage) * 4 + overlay;
    auto it = icons.find(key);
    if (it == icons.end()) {
        QIcon icon;
        icon.addPixmap(Composed(image, overlay), QIcon::Normal);
        icon.addPixmap(Composed(selectedImage, overlay), QIcon::Selected);
        it = icons.emplace(key, icon).first;
    }
    return it->second;
}

} // namespace

/// A tree item with the id of its drawing and the look it shows.
class CDrawingTreeCtrl::Item : public QTreeWidgetItem {
public:
    // Lets type() tell these items from others, which is what makes the static_casts to Item
    // valid.
    enum { ItemType = QTreeWidgetItem::UserType + 402 };

    explicit Item(int drawingId)
        : QTreeWidgetItem(ItemType),
          m_drawingId(drawingId) { }

    int m_drawingId;
    // The look last applied. -1 matches no real value, so the first UpdateItem sets both icon and
    // font.
    int m_image = -1;
    int m_selectedImage = -1;
    int m_overlay = -1;
    int m_bold = -1;
};

// The connections keep m_selectedKey in step with the caret, whether it is moved by the user or by
// code.
CDrawingTreeCtrl::CDrawingTreeCtrl(QWidget* parent)
    : CDragTreeCtrl(parent)
{
    setIconSize(QSize(16, 16));
    SetMode(ModeDefault);
    connect(this, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentChanged(current); });
    // The root item stays open.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item == m_rootItem)
            item->setExpanded(true);
    });
}

CDrawingTreeCtrl::~CDrawingTreeCtrl()
{
    // The base class deletes the remaining items after this body has run; without the disconnect,
    // signals raised then could run the lambdas on members already destroyed.
    disconnect(this, nullptr, this, nullptr);
    m_items.clear();
    m_rootItem = nullptr;
}

// Existing items are neither added nor removed here; ShowsDrawing and the root test read the new
// bits at the next Rebuild or AddDrawing.
void CDrawingTreeCtrl::SetMode(WORD mode)
{
    m_mode = mode;
    SetCheckBoxes((mode & ModeCheckBoxes) != 0);
}

// The pointer is kept and used at each later lookup, so the document must outlive its use here;
// pass null before it goes away.
void CDrawingTreeCtrl::SetDocument(Draw2dDocument* document)
{
    m_document = document;
    Rebuild();
}

// ---- items ----

int CDrawingTreeCtrl::GetItemDrawingId(const QTreeWidgetItem* item)
{
    if (item == nullptr || item->type() != Item::ItemType)
        return kForeign;
    return static_cast<const Item*>(item)->m_drawingId;
}

int CDrawingTreeCtrl::GetItemParentValue(const QTreeWidgetItem* item)
{
    const int parent = GetItemDrawingId(item ? item->parent() : nullptr);
    // The shift by one keeps drawing id 0 apart from "no parent drawing": a parent with id 0 gives
    // 1, while the root item (-1) and no parent (-2) both give 0.
    return parent >= 0 ? parent + 1 : 0;
}

const DrawingFeatureBase* CDrawingTreeCtrl::GetItemDrawing(const QTreeWidgetItem* item) const
{
    const int id = GetItemDrawingId(item);
    if (m_document == nullptr || id < 0)
        return nullptr;
    return m_document->GetDrawingFeatureByID(id);
}

void CDrawingTreeCtrl::GetItemImages(const QTreeWidgetItem* item, int* image, int* selectedImage, int* overlay)
{
    const Item* shown = item && item->type() == Item::ItemType ? static_cast<const Item*>(item) : nullptr;
    if (image != nullptr)
        *image = shown ? shown->m_image : -1;
    if (selectedImage != nullptr)
        *selectedImage = shown ? shown->m_selectedImage : -1;
    if (overlay != nullptr)
        *overlay = shown ? shown->m_overlay : -1;
}

bool CDrawingTreeCtrl::IsRootItem(const QTreeWidgetItem* item) const
{
    return item != nullptr && item == m_rootItem;
}

bool CDrawingTreeCtrl::IsCurrentItem(const QTreeWidgetItem* item) const
{
    const int id = GetItemDrawingId(item);
    // The id >= 0 test keeps the root item from matching when there is no current drawing, as both
    // are then -1.
    return id >= 0 && id == m_currentId;
}

// The map holds one item per drawing, so the parent value does not choose between items; it
// rejects the item when it sits elsewhere.
QTreeWidgetItem* CDrawingTreeCtrl::FindItem(int drawingId, int parentValue) const
{
    const auto it = m_items.find(drawingId);
    if (it == m_items.end() || GetItemParentValue(it->second) != parentValue)
        return nullptr;
    return it->second;
}

int CDrawingTreeCtrl::SelectDrawing(int drawingId, int parentValue)
{
    QTreeWidgetItem* item = FindItem(drawingId, parentValue);
    if (item == nullptr)
        return 0;
    // Raises currentItemChanged when the caret really moves, and that stores the selected key.
    setCurrentItem(item);
    scrollToItem(item);
    return 1;
}

int CDrawingTreeCtrl::GetSelection(int& drawingId, int& parentValue) const
{
    const QTreeWidgetItem* item = GetSelectedItem();
    drawingId = GetItemDrawingId(item);
    parentValue = GetItemParentValue(item);
    // Covers the root item as well as no selection; both outputs are then set to fixed values, so
    // callers may read them after a 0.
    if (drawingId < 0) {
        drawingId = NoDrawing;
        parentValue = 0;
        return 0;
    }
    return 1;
}

// An empty key means nothing is remembered, while NoDrawing stands for the root item, which is
// null in a mode without root.
QTreeWidgetItem* CDrawingTreeCtrl::ItemOfKey(const std::optional<int>& key) const
{
    if (!key)
        return nullptr;
    if (*key == NoDrawing)
        return m_rootItem;
    const auto it = m_items.find(*key);
    return it == m_items.end() ? nullptr : it->second;
}

QTreeWidgetItem* CDrawingTreeCtrl::GetSelectedItem() const
{
    return ItemOfKey(m_selectedKey);
}

QTreeWidgetItem* CDrawingTreeCtrl::GetPressedItem() const
{
    return ItemOfKey(m_pressedKey);
}

void CDrawingTreeCtrl::SetSelectedItem(QTreeWidgetItem* item)
{
    const int id = GetItemDrawingId(item);
    if (id == kForeign)
        m_selectedKey.reset();
    else
        m_selectedKey = id;
}

void CDrawingTreeCtrl::OnCurrentChanged(QTreeWidgetItem* current)
{
    SetSelectedItem(current);
}

// The paper needs both bits: mode 0x06 shows paper and parts, 0x04 the parts alone, and 0x02
// nothing. A null drawing is refused, so callers can pass a failed lookup straight in.
bool CDrawingTreeCtrl::ShowsDrawing(const DrawingFeatureBase* drawing) const
{
    if (drawing == nullptr || !(m_mode & ModeDrawings))
        return false;
    return !drawing->IsPaperFeature() || (m_mode & ModePaper);
}

// The item is in m_items but not yet in the tree; the caller must insert it, and the tree then
// owns it. Check that the id has no item first, since the map entry would be overwritten.
CDrawingTreeCtrl::Item* CDrawingTreeCtrl::NewItem(const DrawingFeatureBase* drawing)
{
    auto* item = new Item(drawing->GetDrawingID());
    PrepareItem(item);
    m_items[drawing->GetDrawingID()] = item;
    UpdateItem(item);
    return item;
}

// Works out the whole look first, then applies the parts that differ from what the item shows. The
// defaults describe the root item, and a drawing replaces all of them.
void CDrawingTreeCtrl::UpdateItem(QTreeWidgetItem* item)
{
    if (item == nullptr || item->type() != Item::ItemType)
        return;
    auto* shown = static_cast<Item*>(item);
    int image = ImageClosedFolder;
    int selectedImage = ImageOpenFolder;
    int overlay = OverlayNone;
    int bold = 1;
    QString text = QString::fromUtf8(kRootText);
    if (shown->m_drawingId != NoDrawing) {
        const DrawingFeatureBase* drawing = GetItemDrawing(item);
        // The drawing is gone from the document: the item keeps its old look until RemoveDrawing
        // or Rebuild takes it away.
        if (drawing == nullptr)
            return;
        const bool paper = drawing->IsPaperFeature() != 0;
        const bool current = drawing->GetDrawingID() == m_currentId;
        if (current)
            image = paper ? ImageCurrentPaper : ImageCurrentPart;
        else if (drawing->IsDisplayDrawing())
            image = paper ? ImagePaper : ImagePart;
        else
            image = paper ? ImageHiddenPaper : ImageHiddenPart;
        // Unlike the root's folder, a drawing looks the same selected or not. The current state
        // outranks the others: a display-only drawing that is current shows the pencil, not the
        // padlock.
        selectedImage = image;
        if (current)
            overlay = OverlayCurrent;
        else if (drawing->GetDrawingState() == DrawingStateDisplayOnly)
            overlay = OverlayDisplayOnly;
        bold = current ? 1 : 0;
        text = ToQString(drawing->GetDrawingName());
    }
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
            // An empty value removes the item's own font, so it follows the tree's font again.
            shown->setData(0, Qt::FontRole, QVariant());
        }
    }
    if (text != shown->text(0))
        shown->setText(0, text);
}

// ---- building ----

void CDrawingTreeCtrl::DeleteAllItems()
{
    // The keys, the map and the root pointer are emptied before clear() deletes the items, so a
    // handler running during the deletion finds null instead of a dying item.
    m_selectedKey.reset();
    m_pressedKey.reset();
    m_items.clear();
    m_rootItem = nullptr;
    clear();
}

void CDrawingTreeCtrl::Rebuild()
{
    // Only this tree's own hold: a parent holding updates back (tabs switching pages) lets
    // them through again itself.
    const bool updates = !testAttribute(Qt::WA_ForceUpdatesDisabled);
    setUpdatesEnabled(false);
    DeleteAllItems();
    if (m_document != nullptr) {
        const DrawingFeatureBase* active = m_document->GetActiveDrawingFeature();
        // Must be set before the loop, because NewItem compares each drawing with m_currentId to
        // choose its look.
        m_currentId = active ? active->GetDrawingID() : NoDrawing;
        QList<QTreeWidgetItem*> drawings;
        for (int order = 0; order < m_document->GetDrawingFeatureCount(); ++order) {
            const DrawingFeatureBase* drawing = m_document->GetDrawingFeatureByDisplayOrder(order);
            if (ShowsDrawing(drawing))
                drawings.push_back(NewItem(drawing));
        }
        if (m_mode & ModeRoot) {
            auto* root = new Item(NoDrawing);
            PrepareItem(root);
            m_rootItem = root;
            UpdateItem(root);
            // The children are attached while the root is still outside the tree, so the view
            // hears of one insertion instead of one per drawing.
            root->addChildren(drawings);
            addTopLevelItem(root);
            // Has to follow addTopLevelItem: expansion is kept by the view, so it has no effect on
            // an item outside a tree.
            root->setExpanded(true);
        } else {
            addTopLevelItems(drawings);
        }
    } else {
        m_currentId = NoDrawing;
    }
    setUpdatesEnabled(updates);
    viewport()->update();
}

// The new item goes last whatever its display order; MoveDrawing puts it in its place.
int CDrawingTreeCtrl::AddDrawing(int drawingId)
{
    const DrawingFeatureBase* drawing = m_document ? m_document->GetDrawingFeatureByID(drawingId) : nullptr;
    if (!ShowsDrawing(drawing) || m_items.count(drawingId) != 0)
        return 0;
    // The mode asks for a root that has not been built yet, so there is no right parent until
    // Rebuild.
    if ((m_mode & ModeRoot) && m_rootItem == nullptr)
        return 0;
    Item* item = NewItem(drawing);
    if (m_rootItem != nullptr) {
        m_rootItem->addChild(item);
        m_rootItem->setExpanded(true);
    } else {
        addTopLevelItem(item);
    }
    return 1;
}

int CDrawingTreeCtrl::RemoveDrawing(int drawingId)
{
    const auto it = m_items.find(drawingId);
    if (it == m_items.end())
        return 0;
    QTreeWidgetItem* item = it->second;
    // The map entry and the keys go before the item. Deleting the caret's item can move the caret,
    // and the key stored by that change must not be wiped afterwards.
    m_items.erase(it);
    if (m_selectedKey && *m_selectedKey == drawingId)
        m_selectedKey.reset();
    if (m_pressedKey && *m_pressedKey == drawingId)
        m_pressedKey.reset();
    delete item;
    return 1;
}

int CDrawingTreeCtrl::UpdateDrawing(int drawingId)
{
    const auto it = m_items.find(drawingId);
    if (it == m_items.end())
        return 0;
    UpdateItem(it->second);
    return 1;
}

// Taking the item out can move the caret to a neighbour, so whether it was here is noted first and
// restored at the end.
int CDrawingTreeCtrl::MoveDrawing(int drawingId, int order)
{
    const auto it = m_items.find(drawingId);
    if (it == m_items.end())
        return 0;
    QTreeWidgetItem* item = it->second;
    const bool hadCaret = currentItem() == item;
    QTreeWidgetItem* parent = item->parent();
    if (parent != nullptr)
        parent->takeChild(parent->indexOfChild(item));
    else
        takeTopLevelItem(indexOfTopLevelItem(item));
    // Counted after the removal, so it is also the last valid insert position. With four siblings,
    // count is 3: order 5 becomes 3, the end, and order -1 becomes 0.
    const int count = parent ? parent->childCount() : topLevelItemCount();
    const int index = order < 0 ? 0 : (order > count ? count : order);
    if (parent != nullptr)
        parent->insertChild(index, item);
    else
        insertTopLevelItem(index, item);
    if (hadCaret)
        setCurrentItem(item);
    return 1;
}

// The whole tree is walked because the former current drawing must lose its look as well;
// UpdateItem leaves unchanged items alone.
void CDrawingTreeCtrl::SetCurrentDrawing(int drawingId)
{
    m_currentId = drawingId;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        UpdateItem(*it);
}

// ---- input ----

void CDrawingTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // Noted before the base class handles the press, so code running inside it can already ask for
    // the pressed item. A press on empty space leaves the old key.
    if (item != nullptr && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        m_pressedKey = GetItemDrawingId(item);
    // Moves the caret to the item on a right press, so a menu command acts on the item under the
    // mouse.
    if (event->button() == Qt::RightButton && item != nullptr)
        setCurrentItem(item);
    CDragTreeCtrl::mousePressEvent(event);
}

void CDrawingTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    CDragTreeCtrl::mouseReleaseEvent(event);
    // Cleared after the base class has handled the release, so the pressed item is still known
    // during it. A left release keeps it.
    if (event->button() == Qt::RightButton)
        m_pressedKey.reset();
}
