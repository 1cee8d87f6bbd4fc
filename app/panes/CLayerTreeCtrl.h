// A document's layer table as a tree.
#pragma once

#include "CDragTreeCtrl.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Draw2dDocument;
class LayerFeature;

/// Shows a document's layer table as a tree: groups as folders, layers as leaves, in the
/// table's order, optionally under a root item "レイヤ" (the root group, id -1) and after a
/// "(なし)" item (id 0). Mode bits choose the items, which of them may be chosen and whether
/// they carry check boxes. It changes nothing in the document: its users (the layer bar, the
/// layer move dialog, the layer combo's drop-down, the selection filter's layer page) read the
/// chosen item and act, and keep it up to date through the single-item operations when the
/// document reports a change.
///
/// Every item owns a copy of its LayerFeature record (GetItemLayer), whose id is the item's
/// layer id; an id → item map finds items again (FindItemByLayerId), which is how callers
/// should get at items after anything that may have changed the tree.
///
/// Images (LoadPaneImageList(401)): a group 0, and 1 while selected; the current layer 2 with
/// overlay 2 (image 5) and bold text; a shown layer (editable or display only, not hidden) 3;
/// any other 4; overlay 1 (image 7) on an item whose own state is display only. The root item
/// is bold; a hidden item other than the current layer is grey.
class CLayerTreeCtrl : public CDragTreeCtrl {
    Q_OBJECT
public:
    /// The mode bits.
    enum : WORD {
        ModeRoot = 0x01,             // the root item "レイヤ" holds everything else
        ModeLayers = 0x02,           // layers and groups are items
        ModeGroups = 0x04,           // groups are items
        ModeNone = 0x08,             // a first top-level item "(なし)"
        ModeLayerSelectable = 0x10,  // layer items may be chosen
        ModeGroupSelectable = 0x20,  // group items may be chosen
        ModeCheckBoxes = 0x40,       // items carry check boxes
        ModeDefault = 0x37,          // root, layers, groups, both choosable
    };
    /// Image indexes of the normal image list and the overlays.
    enum : int {
        ImageGroup = 0,
        ImageGroupSelected = 1,
        ImageCurrentLayer = 2,
        ImageShownLayer = 3,
        ImageOtherLayer = 4,
        OverlayNone = 0,
        OverlayDisplayOnly = 1, // image 7
        OverlayCurrent = 2,     // image 5
    };

    explicit CLayerTreeCtrl(QWidget* parent = nullptr);
    ~CLayerTreeCtrl() override;

    /// The mode for the next Rebuild (check boxes follow bit 0x40 at once).
    void SetMode(WORD mode);
    WORD GetMode() const { return m_mode; }

    /// Stores the document and rebuilds.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }

    /// Builds every item anew from the document's table; empty without a document.
    void Rebuild();
    /// Forgets the selected item and every id, then deletes every item.
    void DeleteAllItems();
    /// The item of the layer or group id (-1 the root item, 0 "(なし)"), or null.
    QTreeWidgetItem* FindItemByLayerId(long id) const;
    /// Puts the caret on the id's item: 1, or 0 when it has none.
    int SelectLayer(long id);
    /// One item for the table's entry as the last child of the parent's item (the top level
    /// for -1 without a root item), the parent expanded: 1; 0 when the parent has no item, the
    /// id is not in the table, the mode shows no such item or the id has one already.
    int AddLayerItem(long id, long parentId);
    /// Deletes the id's item with everything below it and forgets their ids: 1, or 0 when it
    /// has none.
    int RemoveLayerItem(long id);
    /// Takes the table's current record into the item and refreshes it; a group with recurse
    /// set does so for each of its children in the table instead (its own item unchanged). 1
    /// when every item concerned was found.
    int UpdateLayerItem(long id, int recurse);
    /// Copies the record into the item when one is given, then sets the item's images, bold
    /// state, colour and text from its record (ids -1 and 0 keep their texts).
    void UpdateItem(QTreeWidgetItem* item, const LayerFeature* record);
    /// UpdateItem without a record on every item after the first top-level one, depth first
    /// (after a change of the current layer).
    void RefreshAllItems();
    /// Moves the id's item with everything below it into the target group's item, at the
    /// place the table gives it there (last when the table does not say); the moved groups
    /// stay expanded. 0 when either id has no item.
    int MoveItemInto(long id, long targetGroupId);
    /// Moves the id's item directly after the target's item, in the target's parent.
    int MoveItemAfter(long id, long targetId);
    /// Moves the id's item directly before the target's item.
    int MoveItemBefore(long id, long targetId);
    /// Whether the mode lets the user choose the item (0x20 for groups, 0x10 for layers).
    BOOL IsItemSelectable(const QTreeWidgetItem* item) const;
    /// The records of the layers below the item (depth first, through groups) merged into one
    /// group record: the first layer's values; a state that differs becomes 3, a number that
    /// differs -1, a hide or print flag that differs is cleared. Null without a layer below.
    std::unique_ptr<LayerFeature> GetMergedLayer(QTreeWidgetItem* item) const;

    /// The item's record, or null for an item of another tree.
    static const LayerFeature* GetItemLayer(const QTreeWidgetItem* item);
    /// The item's layer id; -2 for null.
    static long GetItemLayerId(const QTreeWidgetItem* item);
    static bool IsGroupItem(const QTreeWidgetItem* item);
    /// The images the item shows now: normal, selected and overlay (OverlayNone, …).
    static void GetItemImages(const QTreeWidgetItem* item, int* image, int* selectedImage, int* overlay);
    /// Whether the item is drawn grey (hidden, not the current layer).
    static bool IsItemGrey(const QTreeWidgetItem* item);

    /// The item last reported selected (the caret's, or the one right-clicked), or null.
    QTreeWidgetItem* GetSelectedItem() const;
    /// The item under the last press until the button's release, or null.
    QTreeWidgetItem* GetPressedItem() const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }

protected:
    /// Adds the id's item (when the mode shows it) below the parent (null the top level), then
    /// its children in the table's order; a group that is no item passes its children up.
    virtual void AddLayerItems(QTreeWidgetItem* parent, long id);
    /// A context menu request on a choosable item, on no item or from the keyboard; the
    /// selected item is already set. The base leaves it to the parent.
    virtual void OnTreeContextMenu(QContextMenuEvent* event);
    /// Makes the item the selected one without moving the caret (null: none).
    void SetSelectedItem(QTreeWidgetItem* item);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Item;

    Item* NewItem(QTreeWidgetItem* parent, const LayerFeature& record, int index = -1);
    void Forget(QTreeWidgetItem* item);
    void ExpandGroups(QTreeWidgetItem* item);
    int MoveItem(long id, QTreeWidgetItem* parent, int index);
    int TableIndexUnder(QTreeWidgetItem* parent, long parentId, long id) const;
    long CurrentLayerId() const;
    void OnCurrentChanged(QTreeWidgetItem* current);
    void OnCollapsed(QTreeWidgetItem* item);

    Draw2dDocument* m_document = nullptr;
    WORD m_mode = ModeDefault;
    std::unordered_map<long, QTreeWidgetItem*> m_items;
    std::optional<long> m_selectedId;
    std::optional<long> m_pressedId;
    // Top-level items made during a rebuild, added in one go.
    std::vector<QTreeWidgetItem*>* m_pendingTopLevel = nullptr;
};
