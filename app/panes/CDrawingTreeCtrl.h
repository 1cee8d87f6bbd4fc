// A document's paper and part drawings as a tree.
#pragma once

#include "CDragTreeCtrl.h"

#include <optional>
#include <unordered_map>

class Draw2dDocument;
class DrawingFeatureBase;

/// Shows a document's paper and part drawings in display order, optionally under a root item
/// "用紙と部分図". The drawing bar, the drawing combo's drop-down and the drawing page of the
/// conditional selection use it with their own mode bits. It changes nothing in the document:
/// its users read the chosen item and act, and keep it up to date through the single-item
/// operations when the document reports a change.
///
/// Items keep the id of their drawing, never the drawing itself: a drawing that an undo took
/// away must not leave a dangling pointer behind. GetItemDrawing looks the drawing up anew.
///
/// Look (LoadPaneImageList(402)): the current drawing image 2 (paper) or 5 (part drawing) with
/// the pencil overlay and bold text; a displayed one 3 or 6; a hidden one 4 or 7; the padlock
/// overlay on a display-only drawing. The root item shows the closed folder, the open one
/// while selected, and is bold.
class CDrawingTreeCtrl : public CDragTreeCtrl {
    Q_OBJECT
public:
    /// The mode bits.
    enum : WORD {
        ModeRoot = 0x01,       // the root item "用紙と部分図" holds the drawings
        ModePaper = 0x02,      // the paper is an item (only with ModeDrawings)
        ModeDrawings = 0x04,   // drawings are items
        ModeCheckBoxes = 0x08, // items carry check boxes
        ModeDefault = 0x07,
    };
    /// Image indexes of the image list and the overlays.
    enum : int {
        ImageClosedFolder = 0,
        ImageOpenFolder = 1,
        ImageCurrentPaper = 2,
        ImagePaper = 3,
        ImageHiddenPaper = 4,
        ImageCurrentPart = 5,
        ImagePart = 6,
        ImageHiddenPart = 7,
        OverlayNone = 0,
        OverlayDisplayOnly = 1, // image 10, the padlock
        OverlayCurrent = 2,     // image 8, the pencil
    };
    /// The id an item of no drawing (the root item) answers.
    static constexpr int NoDrawing = -1;

    explicit CDrawingTreeCtrl(QWidget* parent = nullptr);
    ~CDrawingTreeCtrl() override;

    /// The mode for the next Rebuild (check boxes follow bit 8 at once).
    void SetMode(WORD mode);
    WORD GetMode() const { return m_mode; }

    /// Stores the document and rebuilds.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }

    /// Builds every item anew in display order; the active drawing becomes current. Empty
    /// without a document.
    void Rebuild();
    /// Forgets the selected and pressed items, then deletes every item.
    void DeleteAllItems();
    /// Appends an item for the drawing under the root item (the top level without one): 1, or
    /// 0 when the mode shows no such item, the drawing is unknown or has an item already.
    int AddDrawing(int drawingId);
    /// Deletes the drawing's item: 1, or 0 when it has none.
    int RemoveDrawing(int drawingId);
    /// Refreshes the look of the drawing's item from the document.
    int UpdateDrawing(int drawingId);
    /// Takes the drawing's item out and puts it back as child n of the root item (of the top
    /// level without one); the caret stays on it when it was there.
    int MoveDrawing(int drawingId, int order);
    /// Stores the current drawing and refreshes the look of every item.
    void SetCurrentDrawing(int drawingId);
    int GetCurrentDrawingId() const { return m_currentId; }

    /// The first item, depth first, of the drawing whose parent has the parent value (0 for
    /// the root item or the top level, 1 + the drawing id for an item under a drawing).
    QTreeWidgetItem* FindItem(int drawingId, int parentValue = 0) const;
    /// Puts the caret on the item FindItem gives: 1, or 0 without one.
    int SelectDrawing(int drawingId, int parentValue = 0);
    /// The selected item's drawing id and its parent value: 1, or 0 (and NoDrawing) without
    /// a selected drawing item.
    int GetSelection(int& drawingId, int& parentValue) const;
    /// False for the root item; else whether the item stands for the current drawing.
    bool IsCurrentItem(const QTreeWidgetItem* item) const;
    bool IsRootItem(const QTreeWidgetItem* item) const;

    /// The item's drawing looked up in the document, or null (root item, gone drawing).
    const DrawingFeatureBase* GetItemDrawing(const QTreeWidgetItem* item) const;
    /// The item's drawing id; NoDrawing for the root item, -2 for null or a foreign item.
    static int GetItemDrawingId(const QTreeWidgetItem* item);
    /// 0 for an item under the root item or at the top level, else 1 + the parent's id.
    static int GetItemParentValue(const QTreeWidgetItem* item);
    /// The images the item shows now: normal, selected and overlay (OverlayNone, …).
    static void GetItemImages(const QTreeWidgetItem* item, int* image, int* selectedImage, int* overlay);

    /// The item last reported selected (the caret's, or the one right-clicked), or null.
    QTreeWidgetItem* GetSelectedItem() const;
    /// The item under the last press until the right button's release, or null.
    QTreeWidgetItem* GetPressedItem() const;
    int GetItemCount() const { return static_cast<int>(m_items.size()) + (m_rootItem ? 1 : 0); }

protected:
    /// Makes the item the selected one without moving the caret (null: none).
    void SetSelectedItem(QTreeWidgetItem* item);
    /// The parent that drawing items go under: the root item, or null for the top level.
    QTreeWidgetItem* DrawingParent() const { return m_rootItem; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Item;

    Item* NewItem(const DrawingFeatureBase* drawing);
    void UpdateItem(QTreeWidgetItem* item);
    bool ShowsDrawing(const DrawingFeatureBase* drawing) const;
    void OnCurrentChanged(QTreeWidgetItem* current);
    QTreeWidgetItem* ItemOfKey(const std::optional<int>& key) const;

    Draw2dDocument* m_document = nullptr;
    WORD m_mode = ModeDefault;
    int m_currentId = NoDrawing;
    QTreeWidgetItem* m_rootItem = nullptr;
    std::unordered_map<int, QTreeWidgetItem*> m_items;
    // The keys of the selected and pressed items: a drawing id, or NoDrawing for the root.
    std::optional<int> m_selectedKey;
    std::optional<int> m_pressedKey;
};
