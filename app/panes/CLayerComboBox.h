// A combo box that picks one layer or layer group of a document from a drop-down tree.
#pragma once

#include "CFlatComboBox.h"
#include "CLayerTreeCtrl.h"

#include <QPointer>

#include <functional>

class PropertyListPicker;

/// The drop-down of the layer combo: a popup layer tree in the combo's mode. The mouse gives
/// the caret to the choosable item under it; a release on an item that may be chosen, or
/// Enter, picks it; a press outside, or Esc, ends it without a choice (no selected item).
/// Each ending is the picked signal (the design's command 32798 to the owner). The arrow keys
/// move the caret over choosable items only.
class CLayerDropDownTreeCtrl : public CLayerTreeCtrl {
    Q_OBJECT
public:
    explicit CLayerDropDownTreeCtrl(QWidget* parent = nullptr);
    ~CLayerDropDownTreeCtrl() override;

    /// The union of the shown items' rows, each ending at its text, plus 10 pixels to the
    /// right and at the bottom.
    QSize GetContentExtent() const;
    /// The item the pick chose: the selected item when it may be chosen, else null.
    QTreeWidgetItem* GetPickedItem() const;

signals:
    void picked();
    void hidden();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// The next choosable shown item from the caret in the direction (1 down, -1 up).
    QTreeWidgetItem* NextChoosable(int direction) const;
};

/// A flat combo box that picks a layer or a layer group (or the root "レイヤ", -1, or
/// "(なし)", 0, as the mode shows them) from a popup layer tree rebuilt at every opening.
/// The face shows "レイヤ" for -1, "(なし)" for 0, else the layer's name when it still
/// exists. A pick stores the id and emits selEndOk (the design's CBN_SELENDOK) and
/// activated; a cancel changes nothing and signals nothing. It never changes the document.
class CLayerComboBox : public CFlatComboBox {
    Q_OBJECT
public:
    enum : WORD {
        ShowGroupIcon = 0x01,
    };

    explicit CLayerComboBox(QWidget* parent = nullptr);
    ~CLayerComboBox() override;

    /// The document whose layer table is shown (an open drop-down is not refilled).
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    void SetCurrentLayerId(long id);
    long GetCurrentLayerId() const { return m_currentId; }
    /// The drop-down's mode bits (55 at construction).
    void SetSelectableMode(WORD mode);
    WORD GetSelectableMode() const { return m_mode; }
    /// Bit 0 draws the group icon before the text.
    void SetShowGroupIcon(WORD flags);
    WORD GetShowGroupIcon() const { return m_flags; }
    /// The face's text for the current id (CP932), empty when nothing is drawn.
    CString GetFaceText() const;

    /// Opens the drop-down; nothing when it is already visible.
    void ShowDropDown();
    void CloseDropDown();
    BOOL IsDroppedDown() const;
    CLayerDropDownTreeCtrl* GetDropDown() const { return m_dropDown; }
    /// The rectangle the drop-down is placed within (the full rectangle of the screen nearest
    /// to the combo by default), in global coordinates.
    void SetMonitorRectProvider(std::function<QRect()> provider) { m_monitorRect = std::move(provider); }

    void showPopup() override { ShowDropDown(); }
    void hidePopup() override { CloseDropDown(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnPicked();
    QRect MonitorRect() const;

    QPointer<CLayerDropDownTreeCtrl> m_dropDown;
    Draw2dDocument* m_document = nullptr;
    long m_currentId = -1;
    WORD m_mode = CLayerTreeCtrl::ModeDefault;
    WORD m_flags = 0;
    std::function<QRect()> m_monitorRect;
};

/// The property list's picker of layer values over a CLayerComboBox, hidden, as a child of
/// the parent; its number is the layer id (-1 none).
PropertyListPicker* CreateLayerPropertyListPicker(QWidget* parent);
