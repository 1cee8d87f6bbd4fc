/*
 * Builds a pane's toolbar from the button ids of its resource and passes each triggered command to
 * the handler. Every button's action carries its command id as data, which is how GetButton and
 * UpdateButtons get from an action back to its command. The event filter moves the keyboard focus
 * before a button handles the press.
 */
#include "PaneToolBar.h"

#include "CommandImages.h"
#include "CommandRouter.h"
#include "PaneSupport.h"
#include "ResourceTable.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>

namespace {

bool FocusInside(const QWidget* widget)
{
    const QWidget* focus = QApplication::focusWidget();
    return widget != nullptr && focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

PaneToolBar::PaneToolBar(UINT resourceId, UINT barId, QWidget* parent)
    : QToolBar(parent),
      m_resourceId(resourceId)
{
    setObjectName(QString::number(barId));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    const ToolbarResource* resource = FindPaneToolbarResource(resourceId);
    // An unknown resource leaves an empty bar, without buttons or event filter.
    if (resource == nullptr)
        return;
    for (UINT id : resource->buttons) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        const CommandResource* command = FindCommandResource(id);
        // The first line of the command's string is the status tip, the second the button text and
        // tooltip; value() gives an empty string for a line that is not there.
        const QStringList lines = QString::fromUtf8(command ? command->string : "").split(QLatin1Char('\n'));
        QAction* action = addAction(LoadCommandImage(id), lines.value(1));
        action->setData(id);
        action->setStatusTip(lines.value(0));
        action->setToolTip(lines.value(1));
        // The handler is looked up at the press, so it may be set or replaced after construction.
        connect(action, &QAction::triggered, this, [this, id] {
            if (m_handler)
                m_handler(id);
        });
        // A press goes to the button's own widget, not to the bar, so each button needs the filter
        // too.
        if (QWidget* button = widgetForAction(action))
            button->installEventFilter(this);
    }
    installEventFilter(this);
}

PaneToolBar::~PaneToolBar() = default;

QAction* PaneToolBar::GetButton(UINT id) const
{
    for (QAction* action : actions()) {
        if (!action->isSeparator() && action->data().toUInt() == id)
            return action;
    }
    return nullptr;
}

void PaneToolBar::UpdateButtons(const std::function<bool(CCmdUI&)>& update)
{
    for (QAction* action : actions())
        pane::UpdateAction(*action, update);
}

bool PaneToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // Focus already inside the target stays on the child that has it. The event is then passed on,
    // so the press still works the button.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        m_focusTarget && !FocusInside(m_focusTarget))
        m_focusTarget->setFocus(Qt::MouseFocusReason);
    return QToolBar::eventFilter(watched, event);
}
