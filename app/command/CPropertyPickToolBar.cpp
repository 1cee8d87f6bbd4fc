/*
 * Builds a toolbar with one drop-down button whose entries are the screen-pick commands that suit
 * the current item type. SetItemType stores the type, then RebuildButtons discards the old button
 * and makes the new one through MakeMenu and AddMenuButton. A chosen entry passes its command id
 * to m_handler, which is read at that moment, so the handler may be set or replaced after the menu
 * exists.
 */
#include "CPropertyPickToolBar.h"

#include "ParameterItemType.h"

#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace {

struct PickCommandText {
    UINT id;
    const char* text;
};

const PickCommandText kPickCommands[] = {
    {37256, "2 点距離(&2)"},
    {37257, "図形長さ(&F)"},
    {37258, "2 点角度(&2)"},
    {37259, "3 点角度(&3)"},
    {37260, "図形角度(&F)"},
    {37261, "相対点(&R)"},
    {37262, "2 点中点(&M)"},
    {37263, "画面から指定(&D)"},
};

const char* PickCommandTextOf(UINT id)
{
    for (const PickCommandText& command : kPickCommands) {
        if (command.id == id)
            return command.text;
    }
    return "";
}

} // namespace

CPropertyPickToolBar::CPropertyPickToolBar(QWidget* parent)
    : QToolBar(parent)
{
    // No gripper, no borders, no dynamic sizing; tool tips come with the buttons.
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setObjectName(QStringLiteral("1012"));
}

CPropertyPickToolBar::~CPropertyPickToolBar() = default;

int CPropertyPickToolBar::SetItemType(int type, int menu)
{
    // The menu flag is not looked at when the type is unchanged: a second call with the same type
    // and menu 0 keeps the button. RebuildButtons applies a new flag directly.
    if (type == m_itemType)
        return 1;
    m_itemType = type;
    return RebuildButtons(menu);
}

QMenu* CPropertyPickToolBar::MakeMenu(UINT menuId, std::initializer_list<UINT> ids)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::number(menuId));
    for (UINT id : ids) {
        QAction* action = menu->addAction(QString::fromUtf8(PickCommandTextOf(id)));
        action->setData(id);
        // The id is captured by value, since the loop variable is gone by the time the entry is
        // triggered.
        connect(action, &QAction::triggered, this, [this, id] {
            if (m_handler)
                m_handler(id);
        });
    }
    return menu;
}

void CPropertyPickToolBar::AddMenuButton(QMenu* menu, UINT imageCommand, const char* text)
{
    auto* button = new QToolButton(this);
    button->setText(QString::fromUtf8(text));
    button->setToolTip(button->text());
    button->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    button->setProperty("imageCommand", imageCommand);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::NoFocus);
    // QToolButton does not take ownership of its menu, hence the reparenting below. That call
    // passes the window flags along because setParent without them would turn the popup into an
    // embedded child widget.
    button->setMenu(menu);
    button->setObjectName(menu->objectName());
    // The menu goes with the button.
    menu->setParent(button, menu->windowFlags());
    addWidget(button);
}

int CPropertyPickToolBar::RebuildButtons(int menu)
{
    // The loop runs over a copy because removeAction changes the toolbar's own list.
    const QList<QAction*> old = actions();
    for (QAction* action : old) {
        // A widget action of addWidget deletes its button, and the button its menu.
        removeAction(action);
        if (action->parent() == this)
            delete action;
    }
    if (menu) {
        switch (m_itemType) {
        case ParameterItemTypePoint:
            // The point modifiers with "from the screen" put on top.
            AddMenuButton(MakeMenu(PointMenuId, {37263, 37261, 37262}), 37306, "画面から座標入力");
            break;
        case ParameterItemTypeLength:
            AddMenuButton(MakeMenu(LengthMenuId, {37256, 37257}), 37307, "画面から長さ入力");
            break;
        case ParameterItemTypeAngle:
            AddMenuButton(MakeMenu(AngleMenuId, {37258, 37259, 37260}), 37308, "画面から角度入力");
            break;
        default:
            break;
        }
    }
    updateGeometry();
    return 1;
}

QToolButton* CPropertyPickToolBar::GetMenuButton() const
{
    for (QAction* action : actions()) {
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            return button;
    }
    return nullptr;
}
