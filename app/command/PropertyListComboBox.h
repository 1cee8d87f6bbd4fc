#pragma once

#include <QComboBox>

/// The drop-down of a property row. It remembers whether the choice that it reports through
/// activated() was made in its open list, which decides whether the list takes the focus
/// back after the commit.
class PropertyListComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit PropertyListComboBox(QWidget* parent = nullptr);
    ~PropertyListComboBox() override;

    void showPopup() override;
    void hidePopup() override;

    /// True from the opening of the list until just after it closes.
    bool IsListOpen() const { return m_listOpen; }

private:
    bool m_listOpen = false;
};
