#pragma once

#include "Mfc.h"

#include <QToolBar>

#include <functional>

class QMenu;

/// The toolbar above the property bar's list: for a point, length or angle row one menu button
/// whose entries start a command that takes the value from the screen. The menus' commands go
/// to the toolbar's owner, the property bar.
class CPropertyPickToolBar : public QToolBar {
    Q_OBJECT

public:
    /// The menus of the buttons.
    enum : UINT {
        LengthMenuId = 216,
        AngleMenuId = 217,
        PointMenuId = 218,
    };

    explicit CPropertyPickToolBar(QWidget* parent = nullptr);
    ~CPropertyPickToolBar() override;

    /// Where the menus' command ids go.
    void SetCommandHandler(std::function<void(UINT)> handler) { m_handler = std::move(handler); }
    /// 1 at once when the type is unchanged; else the type is stored and the buttons rebuilt.
    int SetItemType(int type, int menu);
    int GetItemType() const { return m_itemType; }
    /// Removes every button; with the menu flag adds the menu button of the item type. 0 when
    /// the toolbar has no window.
    int RebuildButtons(int menu);

    /// The menu button shown, or null.
    class QToolButton* GetMenuButton() const;

private:
    QMenu* MakeMenu(UINT menuId, std::initializer_list<UINT> ids);
    void AddMenuButton(QMenu* menu, UINT imageCommand, const char* text);

    int m_itemType = 0;
    std::function<void(UINT)> m_handler;
};
