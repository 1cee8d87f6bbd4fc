// The common part of the owner-drawn line-type and line-width pickers.
#pragma once

#include "CFlatComboBox.h"

class QPainter;

/// A drop-down list whose rows, and the closed box, a subclass draws; its dropped list is
/// always 350 pixels high. A choice from the list (or by the keys on the closed box) reaches
/// OnItemChosen before any other receiver of activated().
class COwnerDrawComboBox : public CFlatComboBox {
    Q_OBJECT
public:
    /// The height of the dropped list.
    static constexpr int kDroppedHeight = 350;

    explicit COwnerDrawComboBox(QWidget* parent = nullptr);
    ~COwnerDrawComboBox() override;

    /// Draws row item (the closed box shows the current row) into the rectangle.
    virtual void DrawItem(QPainter& painter, const QRect& rect, int item, bool selected, bool disabled) const = 0;
    /// The rows' height: a row's own size hint, else the item height, else the font's.
    int GetItemHeight() const;
    /// The list's width when dropped; 0 leaves it as wide as the box.
    void SetDroppedWidth(int width);
    int GetDroppedWidth() const { return m_droppedWidth; }
    bool IsListDropped() const { return m_dropped; }

    void showPopup() override;
    void hidePopup() override;

protected:
    /// The user chose the row (the list's selection-change notice).
    virtual void OnItemChosen(int item) = 0;
    /// The rows' height; 0 keeps the font's.
    void SetItemHeight(int height) { m_itemHeight = height; }
    void paintEvent(QPaintEvent* event) override;

private:
    class RowDelegate;

    int m_itemHeight = 0;
    int m_droppedWidth = 0;
    bool m_dropped = false;
};
