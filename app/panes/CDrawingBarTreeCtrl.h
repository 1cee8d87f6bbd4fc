// The drawing bar's tree: the paper and part drawings the user edits.
#pragma once

#include "CDrawingTreeCtrl.h"

class CDrawingBar;
class QMenu;

/// The paper-and-drawings tree of the drawing bar, in mode 7 (root item, paper and part
/// drawings), with label editing and dragging. Its commands (34328 to 34341) act on the
/// selected item inside one undo step with no name each; the tree itself changes only when
/// the document's notice comes back through the bar. The root item is never renamed or
/// dragged, and the paper is never deleted.
///
/// Input: Delete runs 34329; a click on an item's icon, or a double click on it, steps the
/// drawing's state 0 → 1 → 2 → 0 (nothing for the active drawing); a double click on a label
/// makes the drawing current; the context menu is menu 229 for the root item, else menu 201
/// trimmed for the item; a drop puts the dragged drawing directly before or after another.
class CDrawingBarTreeCtrl : public CDrawingTreeCtrl {
    Q_OBJECT
public:
    enum : int {
        TreeId = 1020,
    };

    CDrawingBarTreeCtrl(CDrawingBar* bar, QWidget* parent = nullptr);
    ~CDrawingBarTreeCtrl() override;

    /// A command of the range 34328 to 34428 on the selected item.
    void OnCommand(UINT id);
    /// The action of a click on the item's icon.
    void OnIconAction(QTreeWidgetItem* item);
    /// The context menu (resource 229 for the root item, else 201) prepared for the item,
    /// each action carrying its command id. Null for no item.
    QMenu* BuildContextMenu(QTreeWidgetItem* item, QWidget* parent);
    /// Opens the context menu of the item at the screen point and runs the chosen command.
    void ShowContextMenu(QTreeWidgetItem* item, const QPoint& screenPoint);

    /// Before or after the item under the point; none on the root item, on the dragged item
    /// or where the drop would leave it in place.
    QTreeWidgetItem* GetDropPosition(const QPoint& point, int& position) override;
    BOOL PreTranslateMessage(QKeyEvent* event) override;

protected:
    bool OnBeginLabelEdit(QTreeWidgetItem* item) override;
    bool OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) override;
    bool IsOwnKey(const QKeyEvent* event) const override;
    void OnDragRelease(const QPoint& point) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void AddNewDrawing();
    void DeleteDrawing(int drawingId);
    void SetState(int drawingId, int state);
    void TogglePrintable(int drawingId);
    void SetOtherDrawings(int drawingId, int state);

    CDrawingBar* m_bar;
    // The press of the click that may act on an icon.
    int m_iconPressId = -2;
};
