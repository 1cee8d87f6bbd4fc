// The layer bar's tree: the layer tree the user edits.
#pragma once

#include "CLayerTreeCtrl.h"

class CLayerBar;
class QMenu;

/// The layer tree of the layer bar, in mode 55 (root item "レイヤ", groups and layers, both
/// choosable), with label editing and dragging. Its commands (34227 to 34246) act on the caret
/// item inside one undo step with no name each; the tree itself changes only when the
/// document's notice comes back through the bar. The root item is never deleted, moved,
/// renamed or dragged.
///
/// Input: Delete runs 34229; a click on an item's icon, or a double click on it, shows a
/// hidden layer, else steps its state 0 → 1 → 2 → 0 (nothing for the current layer); a
/// double click on a label makes the layer current; the context menu is menu 200, trimmed for
/// the item; a drop moves the dragged item into a group (MoveInLayer at the group's default
/// place), after or before another item.
class CLayerBarTreeCtrl : public CLayerTreeCtrl {
    Q_OBJECT
public:
    enum : int {
        TreeId = 1030,
        ComponentListLength = 40, // bytes of the component names shown before "..."
    };

    CLayerBarTreeCtrl(CLayerBar* bar, QWidget* parent = nullptr);
    ~CLayerBarTreeCtrl() override;

    /// A command of the range 34227 to 34327 on the caret item.
    void OnCommand(UINT id);
    /// The action of a click on the item's icon.
    void OnIconAction(QTreeWidgetItem* item);
    /// The context menu (resource 200) prepared for the item: entries trimmed, marks set,
    /// each action carrying its command id. Null for no item.
    QMenu* BuildContextMenu(QTreeWidgetItem* item, QWidget* parent);
    /// Opens the context menu of the item at the screen point and runs the chosen command.
    void ShowContextMenu(QTreeWidgetItem* item, const QPoint& screenPoint);

    /// The bar's rule of the drop position: 0 into, 1 after, 2 before, 3 none.
    QTreeWidgetItem* GetDropPosition(const QPoint& point, int& position) override;
    BOOL PreTranslateMessage(QKeyEvent* event) override;

    /// "'A', 'B'" for the component definitions that use the layer (or a layer inside the
    /// group), cut after the last whole character within 40 bytes and ended with "...".
    static CString ComponentNameList(const class Draw2dDocument* document, long layerId);

protected:
    bool OnBeginLabelEdit(QTreeWidgetItem* item) override;
    bool OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) override;
    bool IsOwnKey(const QKeyEvent* event) const override;
    void OnDragRelease(const QPoint& point) override;
    void OnTreeContextMenu(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    /// The caret item's layer id, or none.
    bool CaretLayer(long& id) const;
    bool IsRootItem(const QTreeWidgetItem* item) const;
    void AddLayer(bool group);
    void DeleteLayer(long id);
    void SetState(long id, int state);
    void ToggleHide(long id);
    void TogglePrintable(long id);
    void MoveWithDialog(long id);
    void SetOtherLayers(long id, UINT command);
    /// The layers the item stands for: itself, or every layer inside the group.
    void ConcernedLayers(long id, CDWordArray& layers) const;

    CLayerBar* m_bar;
    // The press of the click that may act on an icon.
    long m_iconPressId = -2;
};
