// The input toolbar of the command bar.
#pragma once

#include "Mfc.h"

#include <QToolBar>

#include <functional>

class QMenu;
class QToolButton;

/// The toolbar under the recent-command combo: end the command, complete input, clear the
/// parameter, and the buttons and input menus that fit the type of the selected row's item.
/// Its actions are the command bar's; a menu choice goes to that bar's action of the id.
class CCommandToolBar : public QToolBar {
    Q_OBJECT

public:
    /// The menus of the modifier codes (length, angle, point).
    enum : UINT {
        LengthMenuId = 216,
        AngleMenuId = 217,
        PointMenuId = 218,
    };
    /// The bar's action of a command id, or null.
    using ActionSource = std::function<QAction*(UINT id)>;

    explicit CCommandToolBar(QWidget* parent = nullptr);
    ~CCommandToolBar() override;

    /// Where the buttons and menu items take their actions from; builds the menus and the base
    /// buttons.
    void SetActionSource(ActionSource source);

    /// 1 at once when the type is the one the buttons were built for (the flag is then not
    /// looked at); else stores the type and rebuilds with the flag.
    int SetItemType(int type, int directEntry);
    int GetItemType() const { return m_itemType; }
    /// The base buttons, then those of the stored type; 0 when the toolbar has no actions to
    /// show.
    int RebuildButtons(int directEntry);

    /// The menu button of the menu id, null when none shows.
    QToolButton* GetMenuButton(UINT menuId) const;
    QMenu* GetMenu(UINT menuId) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    QMenu* MakeMenu(UINT menuId, std::initializer_list<UINT> ids);
    void AddMenuButton(QMenu* menu, const char* text);
    void WatchButtons();

    int m_itemType = 0;
    ActionSource m_source;
    QMenu* m_lengthMenu = nullptr;
    QMenu* m_angleMenu = nullptr;
    QMenu* m_pointMenu = nullptr;
};
