// A combo box that picks one drawing of a document from a drop-down tree.
#pragma once

#include "CDrawingTreeCtrl.h"
#include "CFlatComboBox.h"

#include <QPointer>

#include <functional>

class CDrawingComboBox;
class PropertyListPicker;

/// The drop-down of the drawing combo: a popup tree of the document's drawings in mode 6 with
/// buttons at the top level. It follows the mouse (the item under it gets the caret), picks on
/// a release over an item or on Enter, and closes without a choice on a press outside it or on
/// Esc; each ending is the picked signal, after which the owner reads the selection (none for
/// a press outside).
class CDrawingDropDownTreeCtrl : public CDrawingTreeCtrl {
    Q_OBJECT
public:
    explicit CDrawingDropDownTreeCtrl(QWidget* parent = nullptr);
    ~CDrawingDropDownTreeCtrl() override;

    /// The union of the shown items' rows, each ending at its text, plus 10 pixels to the
    /// right and at the bottom, measured from the tree's top left.
    QSize GetContentExtent() const;

signals:
    /// The user ended the drop-down (the design's command 32799 to the owner).
    void picked();
    /// Esc: close without a choice.
    void cancelled();
    /// The popup was hidden.
    void hidden();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

/// A flat combo box that picks one drawing (the paper or a part drawing) of a document from a
/// popup tree instead of a list of its own; the property list uses it as the editor of drawing
/// values. The face shows the selected drawing's name. A pick emits selEndOk (the design's
/// CBN_SELENDOK) and activated. It changes nothing in the document.
class CDrawingComboBox : public CFlatComboBox {
    Q_OBJECT
public:
    explicit CDrawingComboBox(QWidget* parent = nullptr);
    ~CDrawingComboBox() override;

    /// The document whose drawings are listed.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    /// The drop-down's mode bits (6 at construction).
    void SetTreeMode(WORD mode) { m_treeMode = mode; }
    WORD GetTreeMode() const { return m_treeMode; }
    /// The selected drawing (null: none) and its parent value.
    void SetSelectedDrawing(const DrawingFeatureBase* drawing, int parentValue);
    /// The selected drawing, looked up in the document (null when gone or none), and its
    /// parent value; always 1.
    int GetSelectedDrawing(const DrawingFeatureBase*& drawing, int& parentValue) const;

    /// Opens the drop-down; nothing when it is already visible.
    void ShowDropDown();
    /// Hides a visible drop-down; the combo takes the focus and repaints.
    void CloseDropDown();
    bool IsDropDownVisible() const;
    CDrawingDropDownTreeCtrl* GetDropDown() const { return m_dropDown; }
    /// The rectangle the drop-down opens in is placed within (the desktop work area by
    /// default, in global coordinates).
    void SetWorkAreaProvider(std::function<QRect()> provider) { m_workArea = std::move(provider); }

    void showPopup() override { ShowDropDown(); }
    void hidePopup() override { CloseDropDown(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnPicked();
    QRect WorkArea() const;

    QPointer<CDrawingDropDownTreeCtrl> m_dropDown;
    Draw2dDocument* m_document = nullptr;
    int m_selectedId = CDrawingTreeCtrl::NoDrawing;
    int m_parentValue = 0;
    WORD m_treeMode = CDrawingTreeCtrl::ModePaper | CDrawingTreeCtrl::ModeDrawings;
    std::function<QRect()> m_workArea;
};

/// The property list's picker of drawing values over a CDrawingComboBox, hidden, as a child
/// of the parent.
PropertyListPicker* CreateDrawingPropertyListPicker(QWidget* parent);
