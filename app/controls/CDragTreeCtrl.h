// The base of the program's tree views.
#pragma once

#include "Mfc.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeWidget>

class QKeyEvent;
class QTimer;

/// A one-column tree that every tree view of the program derives from: the page tree of the
/// tree dialog, the layer trees and the drawing trees.
///
/// It adds to QTreeWidget:
/// - styles named after the design's: check boxes (SetCheckBoxes), label editing
///   (SetEditLabels), dragging (SetDragAllowed) and buttons on top-level items (SetLinesAtRoot);
/// - label editing through EditLabel (F2 on the selected item), with Enter, Esc, Delete and
///   any Ctrl key kept inside the editor so that no dialog button or frame shortcut acts on
///   them; OnBeginLabelEdit may refuse an edit and OnEndLabelEdit decides whether the item
///   takes the typed text;
/// - check boxes that propagate: a user's click on a check box checks or unchecks the item's
///   whole branch, an ancestor is checked exactly when all its children are, and
///   itemCheckChanged is emitted (the design's 0x8014 notification);
/// - walks over the items (GetNextItemInOrder, GetLastVisibleItem, GetSiblingIndex,
///   GetChildAt) and a hit test (HitTest);
/// - dragging one item inside the tree on mouse events, without QDrag: the press and a move
///   past the drag distance start it (BeginDrag), the held button keeps the mouse, GetDropPosition (the
///   subclass's rule) decides the drop highlight, the insertion mark and the cursor (430 no
///   drop, 431 drop) at each move, a 2000 ms timer scrolls at the edges and expands the item
///   under the pointer, Esc or CancelDrag ends it. OnDragRelease performs the drop; the base
///   only ends the drag.
///
/// A drag or a label edit whose item leaves the tree (a document notice may delete it) ends
/// with it. Items are best found again by their own keys after anything that may change the
/// tree; item pointers kept across such calls may dangle.
class CDragTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    /// Where a dragged item would land relative to the target item.
    enum DropPosition : int {
        DropOnto = 0,
        DropAfter = 1,
        DropBefore = 2,
        DropNone = 3,
    };
    /// The parts of the tree a point can fall on.
    enum HitPart : int {
        HitNowhere = 0,
        HitIndent = 1,     // left of the item, not on its button
        HitButton = 2,     // the expand or collapse button
        HitStateIcon = 3,  // the check box
        HitIcon = 4,
        HitLabel = 5,
        HitRight = 6,      // right of the label
    };
    enum : int {
        DragTimerId = 1,
        DragTimerInterval = 2000, // ms
        CheckNotifyCode = 0x8014,
    };

    explicit CDragTreeCtrl(QWidget* parent = nullptr);
    ~CDragTreeCtrl() override;

    // Styles.
    /// Items carry check boxes (TVS_CHECKBOXES): items added afterwards get one, unchecked, and
    /// so do the items already there.
    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const { return m_checkBoxes; }
    /// Labels may be edited (TVS_EDITLABELS).
    void SetEditLabels(bool on);
    bool HasEditLabels() const { return m_editLabels; }
    /// A drag may start (the design's trees without TVS_DISABLEDRAGDROP); off by default.
    void SetDragAllowed(bool on) { m_dragAllowed = on; }
    bool IsDragAllowed() const { return m_dragAllowed; }
    /// Top-level items get buttons and lines (TVS_LINESATROOT); off by default.
    void SetLinesAtRoot(bool on) { setRootIsDecorated(on); }
    /// The id the check notification carries.
    void SetControlId(int id) { m_controlId = id; }
    int GetControlId() const { return m_controlId; }
    /// Gives the item the flags of the styles (editable, checkable with a check state);
    /// subclasses call it for every item they insert.
    void PrepareItem(QTreeWidgetItem* item) const;

    // Check boxes.
    /// After the user toggled the item's check box: the state goes to every descendant, the
    /// ancestors follow, then itemCheckChanged is emitted (also without check boxes).
    void OnItemCheckChanged(QTreeWidgetItem* item);
    /// Gives every descendant the state: 1, or 0 without check boxes or without children.
    int SetChildrenCheck(QTreeWidgetItem* item, bool checked);
    /// Each ancestor becomes checked when all its children are, else unchecked, up to the
    /// top level: 1, or 0 without check boxes or without a parent.
    int UpdateParentCheck(QTreeWidgetItem* item);
    static bool GetCheck(const QTreeWidgetItem* item);
    /// Sets the check box alone, propagating nothing.
    void SetCheck(QTreeWidgetItem* item, bool checked);

    // Walks.
    /// The next item in depth-first order over the whole tree, expanded or not; null after
    /// the last.
    QTreeWidgetItem* GetNextItemInOrder(QTreeWidgetItem* item) const;
    /// The last item whose ancestors are all expanded; null for an empty tree.
    QTreeWidgetItem* GetLastVisibleItem() const;
    /// The item's place among its siblings from 0; -1 for null.
    int GetSiblingIndex(QTreeWidgetItem* item) const;
    /// The child at the index (top-level items for a null parent), or null past the last.
    QTreeWidgetItem* GetChildAt(QTreeWidgetItem* parent, int index) const;
    /// The item at the viewport point and the part of it there.
    QTreeWidgetItem* HitTest(const QPoint& point, int* part = nullptr) const;
    /// Where the item's part lies in the viewport; an empty rectangle when hidden or unknown.
    QRect GetItemPartRect(QTreeWidgetItem* item, int part) const;

    // Dragging.
    /// The target under the viewport point and where the dragged item would land (the base's
    /// rule: the top fifth of an item before it, the first top-level item onto, the rest after;
    /// none on the dragged item or inside it, and none where the item would not move).
    virtual QTreeWidgetItem* GetDropPosition(const QPoint& point, int& position);
    /// Starts a drag of the item at the viewport point (the design's TVN_BEGINDRAG): the item
    /// becomes the selected one; no item or the first top-level item starts none. 1 when a
    /// drag started.
    int BeginDrag(const QPoint& point);
    /// Ends a running drag without a drop: 1, or 0 when none runs.
    int CancelDrag();
    bool IsDragging() const { return m_dragging; }
    QTreeWidgetItem* GetDraggedItem() const;
    QTreeWidgetItem* GetDropHighlightItem() const;
    /// The item the insertion mark stands at, with whether the mark is after it.
    QTreeWidgetItem* GetInsertMarkItem(bool* after = nullptr) const;
    /// One tick of the drag timer, at the pointer's last place.
    void OnDragTimer();
    const QTimer* GetDragTimer() const { return m_dragTimer; }
    /// The program cursor shown during the drag (430 or 431), -1 when the tree's own shows.
    int GetDragCursorId() const { return m_cursorShown; }

    // Label editing.
    /// Opens the item's label editor: 1, or 0 without label editing or when refused.
    int EditLabel(QTreeWidgetItem* item);
    /// The open label editor, or null.
    QWidget* GetEditControl() const { return m_editor; }
    QTreeWidgetItem* GetEditedItem() const;

    /// The tree's own handling of a key press before Qt's: F2 edits the selected item's label
    /// (the key goes on), Esc ends a running drag (consumed). TRUE when consumed.
    virtual BOOL PreTranslateMessage(QKeyEvent* event);

signals:
    /// A check box changed by the user (the design's 0x8014 to the owner).
    void itemCheckChanged(QTreeWidgetItem* item);

protected:
    /// Before an item's editor opens: false refuses.
    virtual bool OnBeginLabelEdit(QTreeWidgetItem* item);
    /// An edit ended with a text (not cancelled): true lets the item take the text.
    virtual bool OnEndLabelEdit(QTreeWidgetItem* item, const QString& text);
    /// Keys the tree takes before any shortcut of the window.
    virtual bool IsOwnKey(const QKeyEvent* event) const;
    /// The left-button release of a running drag: the base ends the drag.
    virtual void OnDragRelease(const QPoint& point);
    /// Ends the drag's capture, marks, cursor and timer; the dragged item is forgotten.
    void EndDrag();

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class DragTreeItemDelegate;

    void UpdateDragFeedback(const QPoint& point);
    void SetDragCursor(bool drop);
    void OnRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void OnModelAboutToBeReset();
    void OnEditorCreated(QWidget* editor, const QModelIndex& index);
    void OnEditorDestroyed(QWidget* editor);
    void OnUserToggledCheck(const QModelIndex& index);
    bool IsInsideRemoved(const QModelIndex& index, const QModelIndex& parent, int first, int last) const;
    QTreeWidgetItem* ItemOf(const QPersistentModelIndex& index) const;

    bool m_checkBoxes = false;
    bool m_editLabels = false;
    bool m_dragAllowed = false;
    int m_controlId = 0;

    bool m_dragging = false;
    QPersistentModelIndex m_draggedIndex;
    QPersistentModelIndex m_highlightIndex;
    QPersistentModelIndex m_markIndex;
    bool m_markAfter = false;
    int m_cursorShown = -1; // the program cursor id shown during the drag
    QPoint m_lastDragPoint;
    QTimer* m_dragTimer = nullptr;
    // The left press that may start a drag.
    bool m_pressArmed = false;
    QPoint m_pressPoint;

    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editIndex;
    bool m_settingChecks = false;
};
