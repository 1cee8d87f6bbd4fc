/*
 * Builds a row of buttons that depends on the type of the selected item, from actions looked up by
 * id through a source function. Setting the source makes the three menus and the first buttons; a
 * change of type then clears the row and fills it again. Borrowed actions are only taken off the
 * bar, while separators and menu buttons belong to it and are deleted. The buttons are also
 * watched, so that a press brings the focus into the parent widget before the button handles it.
 */
#include "CCommandToolBar.h"

#include "ParameterItemType.h"

#include <QActionEvent>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidgetAction>

namespace {

constexpr UINT kEndCommand = 36887;
constexpr UINT kCompleteInput = 36888;
constexpr UINT kClearParameter = 36889;
constexpr UINT kDeleteLastPoint = 36890;
constexpr UINT kNarrowSelection = 34133;

} // namespace

CCommandToolBar::CCommandToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

CCommandToolBar::~CCommandToolBar() = default;

QMenu* CCommandToolBar::MakeMenu(UINT menuId, std::initializer_list<UINT> ids)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::number(menuId));
    // An id the source does not know is left out, so a menu may be shorter than its list. The
    // source itself must be set, which SetActionSource tests before it calls.
    for (UINT id : ids) {
        if (QAction* action = m_source(id))
            menu->addAction(action);
    }
    return menu;
}

void CCommandToolBar::SetActionSource(ActionSource source)
{
    m_source = std::move(source);
    // The menus hold actions of the former source, so they are built anew. They must exist before
    // the buttons are rebuilt, as a menu button reads its menu's object name.
    delete m_lengthMenu;
    delete m_angleMenu;
    delete m_pointMenu;
    m_lengthMenu = m_angleMenu = m_pointMenu = nullptr;
    if (m_source) {
        m_lengthMenu = MakeMenu(LengthMenuId, {37256, 37257});
        m_angleMenu = MakeMenu(AngleMenuId, {37258, 37259, 37260});
        m_pointMenu = MakeMenu(PointMenuId, {37261, 37262});
    }
    RebuildButtons(0);
}

int CCommandToolBar::SetItemType(int type, int directEntry)
{
    if (type == m_itemType)
        return 1;
    m_itemType = type;
    return RebuildButtons(directEntry);
}

void CCommandToolBar::AddMenuButton(QMenu* menu, const char* text)
{
    auto* button = new QToolButton(this);
    button->setText(QString::fromUtf8(text));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMenu(menu);
    button->setObjectName(menu->objectName());
    addWidget(button);
}

int CCommandToolBar::RebuildButtons(int directEntry)
{
    // Separators and menu buttons are the toolbar's own; the command actions are the bar's.
    const QList<QAction*> old = actions();
    // Works on a copied list, since each removal changes the toolbar's own. Separators and widget
    // actions are created with the toolbar as parent, and deleting a widget action also deletes
    // its button. Actions with another parent live on.
    for (QAction* action : old) {
        removeAction(action);
        if (action->parent() == this)
            delete action;
    }
    if (!m_source)
        return 0;
    auto add = [this](UINT id) {
        if (QAction* action = m_source(id))
            addAction(action);
    };
    add(kEndCommand);
    addSeparator();
    add(kCompleteInput);
    add(kClearParameter);
    switch (m_itemType) {
    case ParameterItemTypeLength:
        if (directEntry) {
            addSeparator();
            AddMenuButton(m_lengthMenu, "長さ入力");
        }
        break;
    case ParameterItemTypeAngle:
        if (directEntry) {
            addSeparator();
            AddMenuButton(m_angleMenu, "角度入力");
        }
        break;
    case ParameterItemTypePoint:
        if (directEntry) {
            addSeparator();
            AddMenuButton(m_pointMenu, "座標入力");
        }
        break;
    // Deleting the last point does not depend on the direct entry flag, so the separator is added
    // before the test. With the flag set the row reads end, separator, complete, clear, separator,
    // delete last point, coordinate menu.
    case ParameterItemTypePointArray:
        addSeparator();
        add(kDeleteLastPoint);
        if (directEntry)
            AddMenuButton(m_pointMenu, "座標入力");
        break;
    case ParameterItemTypeFeatureGroup:
        addSeparator();
        add(kNarrowSelection);
        break;
    default:
        break;
    }
    WatchButtons();
    adjustSize();
    updateGeometry();
    return 1;
}

QToolButton* CCommandToolBar::GetMenuButton(UINT menuId) const
{
    for (QAction* action : actions()) {
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
        if (widgetAction != nullptr && button != nullptr && button->menu() == GetMenu(menuId))
            return button;
    }
    return nullptr;
}

QMenu* CCommandToolBar::GetMenu(UINT menuId) const
{
    switch (menuId) {
    case LengthMenuId:
        return m_lengthMenu;
    case AngleMenuId:
        return m_angleMenu;
    case PointMenuId:
        return m_pointMenu;
    default:
        return nullptr;
    }
}

void CCommandToolBar::WatchButtons()
{
    for (QAction* action : actions()) {
        if (QWidget* button = widgetForAction(action)) {
            button->removeEventFilter(this);
            button->installEventFilter(this);
        }
    }
}

void CCommandToolBar::actionEvent(QActionEvent* event)
{
    // The base class creates the button for an added action, so it must run before the button is
    // looked up.
    QToolBar::actionEvent(event);
    // The buttons of actions added from outside are watched too.
    if (event->type() == QEvent::ActionAdded) {
        if (QWidget* button = widgetForAction(event->action())) {
            button->removeEventFilter(this);
            button->installEventFilter(this);
        }
    }
}

bool CCommandToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // A click first brings the focus into the bar, which hands it to the parameter list.
    if (event->type() == QEvent::MouseButtonPress) {
        QWidget* home = parentWidget();
        QWidget* focus = QApplication::focusWidget();
        // Only a focus outside the parent is moved; the press itself goes on to the button.
        if (home != nullptr && (focus == nullptr || !home->isAncestorOf(focus)))
            home->setFocus(Qt::MouseFocusReason);
    }
    return QToolBar::eventFilter(watched, event);
}
