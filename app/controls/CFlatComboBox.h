// The base of the program's combo boxes that show document data.
#pragma once

#include <QComboBox>

/// A combo box that repaints itself whenever it gains or loses the focus (the owner-drawn ones
/// show the focus in their content) and keeps its focus notices to itself. The layer, drawing,
/// colour, line-type and line-width pickers derive from it; it also carries the notices that
/// those pickers send their owner, in the order each picker's documentation gives.
class CFlatComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CFlatComboBox(QWidget* parent = nullptr);
    ~CFlatComboBox() override;

signals:
    /// The picker's drop-down closed (chosen or cancelled).
    void closeUp();
    /// A choice was made and confirmed.
    void selEndOk();
    /// The picker took a new selection from its list.
    void selChange();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
