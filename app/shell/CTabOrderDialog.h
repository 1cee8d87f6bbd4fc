// The dialog that reorders the tabs of a document window.
#pragma once

#include "Mfc.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;

/// The tabs of a document window as the tab-order dialog reads them; the tab view gives them.
class TabOrderSource {
public:
    virtual ~TabOrderSource() = default;

    virtual int GetTabCount() const = 0;
    virtual QString GetTabLabel(int index) const = 0;
    /// The tab's view type (ViewType: 0 paper, 1 part drawing, 2 layer list), or -1 for a tab
    /// without one (the part-drawing list).
    virtual int GetTabViewType(int index) const = 0;
};

/// "タブの並び替え": the tabs in a list that the user reorders with two buttons. After OK the
/// results hold, in the new order, each tab's label and the index it had before.
class CTabOrderDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : UINT {
        IDD = 562,
        IdTabList = 2443,
        IdMoveUp = 2444,
        IdMoveDown = 2445,
        IdHelp = 57670,
    };

    explicit CTabOrderDialog(QWidget* parent = nullptr);
    ~CTabOrderDialog() override;

    /// The tabs shown (not owned; read when the dialog is initialised).
    void SetTabView(const TabOrderSource* tabs) { m_tabs = tabs; }
    /// The entry selected at the start when it is within the list.
    void SetSelectedIndex(int index) { m_selectedIndex = index; }

    /// Fills the list; runs once, when the dialog is first shown unless called before.
    BOOL OnInitDialog();
    void OnMoveUp();
    void OnMoveDown();
    /// The buttons follow the selection.
    void UpdateButtons();

    /// The labels and the former tab indexes in the new order; empty unless OK ended the
    /// dialog.
    const QStringList& GetTabLabels() const { return m_labels; }
    const CDWordArray& GetTabOrder() const { return m_order; }

    QListWidget* GetTabList() const { return m_list; }
    QPushButton* GetMoveUpButton() const { return m_moveUp; }
    QPushButton* GetMoveDownButton() const { return m_moveDown; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MoveSelection(int step);

    const TabOrderSource* m_tabs = nullptr;
    int m_selectedIndex = -1;
    QListWidget* m_list;
    QPushButton* m_moveUp;
    QPushButton* m_moveDown;
    QStringList m_labels;
    CDWordArray m_order;
    bool m_initialized = false;
};
