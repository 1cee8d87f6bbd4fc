/*
 * Implements toolbar buttons that carry a drop-down menu, and a variant whose face follows the
 * command last chosen from its menu. A button keeps a list of shared actions and builds its popup
 * from them on first demand; the widget made for a toolbar shows that same popup. A click goes
 * through OnClick to the site, while a click on the popup's top strip passes the event filter and
 * is queued, so that the site makes a toolbar of the entries after the popup has closed. Clones
 * copy the list and build a popup of their own.
 */
#include "CKV2ToolbarMenuButton.h"

#include "Cp932.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

#include <exception>

namespace {

// Qt does not support exceptions leaving a slot or event handler, so callbacks run through here
// and a failure ends as a logged warning.
template <class F>
void Guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("toolbar menu button: %s", e.what());
    } catch (...) {
        qWarning("toolbar menu button failed");
    }
}

// A text without its access key "(&X)" and without a lone "&".
QString PlainText(QString text)
{
    // The bracketed key has to go before the lone "&": "Open(&O)" becomes "Open", whereas removing
    // "&" first would leave "Open(O)".
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    text.remove(accessKey);
    text.remove(QLatin1Char('&'));
    return text;
}

// The button's widget: a split tool button that lets the mouse and keys through to the toolbar
// while the toolbars are customised.
class MenuButtonWidget : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // An ignored event travels on to the parent widget, which is how the toolbar gets to
        // handle presses on the button during customising.
        if (CKV2ToolBar::IsCustomizing())
            event->ignore();
        else
            QToolButton::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (CKV2ToolBar::IsCustomizing())
            event->ignore();
        else
            QToolButton::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (CKV2ToolBar::IsCustomizing())
            event->ignore();
        else
            QToolButton::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (CKV2ToolBar::IsCustomizing())
            event->ignore();
        else
            QToolButton::keyPressEvent(event);
    }
};

// The tear-off strip that a popup draws at its top, in the popup's coordinates.
QRect TearOffRect(const QMenu* popup)
{
    const QStyle* style = popup->style();
    const int top = style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, popup)
        + style->pixelMetric(QStyle::PM_MenuVMargin, nullptr, popup);
    // The rectangle starts at 0, so the frame and margin above the strip count as part of it. With
    // a panel width of 1, a margin of 2 and a strip of 10 it covers rows 0 to 12.
    return QRect(0, 0, popup->width(), top + style->pixelMetric(QStyle::PM_MenuTearoffHeight, nullptr, popup));
}

} // namespace

CKV2ToolbarMenuButton::CKV2ToolbarMenuButton(
    UINT id, const QMenu* menu, const QIcon& image, const QString& text, BOOL userButton, QObject* parent)
    : ToolbarButtonBase(id, text, parent),
      m_userButton(userButton)
{
    setIcon(image);
    setToolTip(PlainText(text));
    if (menu) {
        // A separator is stored as a null pointer, which GetPopupMenu turns back into a separator.
        // The actions stay owned by others, and one destroyed later also reads as null.
        for (QAction* entry : menu->actions())
            m_entries.append(entry->isSeparator() ? QPointer<QAction>() : QPointer<QAction>(entry));
    }
    connect(this, &QAction::triggered, this, [this] { Guarded([this] { OnClick(); }); });
}

CKV2ToolbarMenuButton::~CKV2ToolbarMenuButton() = default;

ToolbarButtonBase* CKV2ToolbarMenuButton::Clone() const
{
    // The menu is passed as null because CopyMenuFrom brings the entries over from this button's
    // own list.
    auto* copy = new CKV2ToolbarMenuButton(GetCommandId(), nullptr, icon(), text(), m_userButton);
    copy->CopyMenuFrom(*this);
    return copy;
}

void CKV2ToolbarMenuButton::CopyMenuFrom(const CKV2ToolbarMenuButton& other)
{
    CopyLookFrom(other);
    setToolTip(other.toolTip());
    m_entries = other.m_entries;
    m_userButton = other.m_userButton;
    m_tearOffBarId = other.m_tearOffBarId;
    // The old popup was built from the previous entries and tear-off id; dropping it makes
    // GetPopupMenu build a new one.
    m_popup.reset();
}

// Returns FALSE only while toolbars are customised, when a click must not run the command. Without
// a site it still returns TRUE, though nothing is sent.
BOOL CKV2ToolbarMenuButton::OnClick()
{
    if (CKV2ToolBar::IsCustomizing())
        return FALSE;
    if (ToolbarButtonSite* site = GetToolbarButtonSite())
        site->SendCommand(GetCommandId());
    return TRUE;
}

BOOL CKV2ToolbarMenuButton::OnCustomizeMenu(QMenu* menu)
{
    DisableButtonCustomizeEntries(menu);
    if (menu) {
        for (QAction* entry : menu->actions()) {
            // The image-only entry shows as checked because createWidget fixes the button to that
            // style.
            if (entry->data().toUInt() == IdCustomizeImageOnly) {
                entry->setCheckable(true);
                entry->setChecked(true);
            }
        }
    }
    return TRUE;
}

// Builds the popup once and keeps it in m_popup, so callers must not delete it. Later calls return
// the same menu until CopyMenuFrom drops it.
QMenu* CKV2ToolbarMenuButton::GetPopupMenu()
{
    if (!m_popup) {
        m_popup.reset(CreatePopupMenu());
        // The popup draws the strip; a click on it tears off a toolbar, not a menu.
        if (m_tearOffBarId != 0) {
            // The tear-off id is read while the popup is built; with 0 there is neither a strip
            // nor an event filter.
            m_popup->setTearOffEnabled(true);
            m_popup->installEventFilter(this);
        }
        for (const QPointer<QAction>& entry : m_entries) {
            if (entry.isNull())
                m_popup->addSeparator();
            else
                m_popup->addAction(entry);
        }
        // Command states are refreshed just before the popup shows, so its entries appear with
        // their current state.
        connect(m_popup.get(), &QMenu::aboutToShow, this, [] {
            if (ToolbarButtonSite* site = GetToolbarButtonSite())
                Guarded([site] { site->UpdateCommandUI(); });
        });
    }
    return m_popup.get();
}

// Hands the entries and the screen position to the site, which does the tearing off. An id of 0
// means the menu cannot be torn off.
void CKV2ToolbarMenuButton::TearOffPopupMenu(const QPoint& at)
{
    if (m_tearOffBarId == 0)
        return;
    if (m_popup && m_popup->isVisible())
        m_popup->close();
    if (ToolbarButtonSite* site = GetToolbarButtonSite())
        site->TearOffMenu(m_tearOffBarId, m_entries, at);
}

// Returning true keeps an event from the popup, so QMenu does not start its own tear-off. Events
// outside the strip return false and reach the menu as usual.
bool CKV2ToolbarMenuButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_popup.get())
        return ToolbarButtonBase::eventFilter(watched, event);
    QPoint at;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The strip answers on release only.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && TearOffRect(m_popup.get()).contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !TearOffRect(m_popup.get()).contains(mouse->position().toPoint()))
            return false;
        at = mouse->globalPosition().toPoint();
        break;
    }
    case QEvent::KeyPress: {
        // Enter with no entry active is the strip's.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) || m_popup->activeAction() != nullptr)
            return false;
        // A key has no mouse position, so the popup's top left corner is used, taken while the
        // popup is still open.
        at = m_popup->mapToGlobal(QPoint(0, 0));
        break;
    }
    default:
        return false;
    }
    // The queued call runs later from the event loop, when the button may already be gone; the
    // guarded pointer turns that case into a no-op.
    QPointer<CKV2ToolbarMenuButton> self = this;
    // After the popup's own event: the site may show windows.
    QMetaObject::invokeMethod(
        this,
        [self, at] {
            if (self)
                Guarded([self, at] { self->TearOffPopupMenu(at); });
        },
        Qt::QueuedConnection);
    m_popup->close();
    return true;
}

QMenu* CKV2ToolbarMenuButton::CreatePopupMenu()
{
    return new QMenu;
}

QWidget* CKV2ToolbarMenuButton::createWidget(QWidget* parent)
{
    auto* button = new MenuButtonWidget(parent);
    // As the default action, this button supplies the widget's icon and tooltip, and a click on
    // the main part triggers it and so reaches OnClick.
    button->setDefaultAction(this);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMenu(GetPopupMenu());
    button->setAutoRaise(true);
    // Without focus the button leaves the keyboard with the window the user was working in.
    button->setFocusPolicy(Qt::NoFocus);
    // A menu button shows its image only, whatever the toolbar's style.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (auto* toolBar = qobject_cast<QToolBar*>(parent)) {
        button->setIconSize(toolBar->iconSize());
        // The widget is the receiver, so the connection ends with it even if the toolbar lives on.
        connect(toolBar, &QToolBar::iconSizeChanged, button, &QToolButton::setIconSize);
    }
    // A toolbar that took the action by itself still tells the button.
    if (auto* toolBar = qobject_cast<CKV2ToolBar*>(parent))
        OnChangeParentWnd(toolBar);
    return button;
}

CCommandToolbarMenuButton::CCommandToolbarMenuButton(
    UINT groupId, const QMenu* menu, const QIcon& image, const QString& text, BOOL userButton, QObject* parent)
    : CKV2ToolbarMenuButton(groupId, menu, image, text, userButton, parent)
{
}

CCommandToolbarMenuButton::~CCommandToolbarMenuButton() = default;

ToolbarButtonBase* CCommandToolbarMenuButton::Clone() const
{
    auto* copy = new CCommandToolbarMenuButton(GetCommandId(), nullptr, icon(), text(), IsUserButton());
    copy->CopyMenuFrom(*this);
    // The look is already copied, so the command is set directly rather than through SetCommand,
    // which would ask the site again.
    copy->m_command = m_command;
    return copy;
}

// Changes the shown command only: GetCommandId stays the group's id, which OnChangeParentWnd needs
// to ask for the group's command. Without a site the name and image become empty.
void CCommandToolbarMenuButton::SetCommand(int commandId)
{
    m_command = commandId;
    ToolbarButtonSite* site = GetToolbarButtonSite();
    const QString name = site ? ToQString(site->GetCommandName(commandId)) : QString();
    setText(name);
    setToolTip(name);
    setIcon(site ? site->GetCommandImage(commandId) : QIcon());
    Repaint();
}

void CCommandToolbarMenuButton::ClosePopupMenu()
{
    // GetPopupMenu creates a missing popup, so the pointer can be used unchecked; a new one is not
    // visible and nothing happens.
    if (QMenu* popup = GetPopupMenu(); popup->isVisible())
        popup->hide();
}

void CCommandToolbarMenuButton::OnChangeParentWnd(CKV2ToolBar* toolBar)
{
    CKV2ToolbarMenuButton::OnChangeParentWnd(toolBar);
    ToolbarButtonSite* site = GetToolbarButtonSite();
    // On joining a toolbar the button takes over the group's present command from the site. With a
    // null toolbar it keeps the one it has.
    if (toolBar && site)
        SetCommand(site->GetGroupButtonCommand(GetCommandId()));
}

QMenu* CCommandToolbarMenuButton::CreatePopupMenu()
{
    // Reached through GetPopupMenu on first use, after construction, so the virtual call finds
    // this version.
    return new CKV2CommandPopupMenu(this);
}

CKV2CommandPopupMenu::CKV2CommandPopupMenu(CCommandToolbarMenuButton* button)
    : m_button(button)
{
    connect(this, &QMenu::triggered, this, [this](QAction* entry) { Guarded([this, entry] { OnSendCommand(entry); }); });
}

CKV2CommandPopupMenu::~CKV2CommandPopupMenu() = default;

void CKV2CommandPopupMenu::OnSendCommand(QAction* entry)
{
    // The command id travels in the entry's data: an entry holding 205 leads to SetCommand(205).
    // Separators, and a button that is on no toolbar, change nothing.
    if (m_button && entry && !entry->isSeparator() && m_button->GetToolBar())
        m_button->SetCommand(entry->data().toInt());
}
