#include "CKV2ToolbarMenuButton.h"

#include "Cp932.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QToolButton>

#include <exception>

namespace {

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

} // namespace

CKV2ToolbarMenuButton::CKV2ToolbarMenuButton(
    UINT id, const QMenu* menu, const QIcon& image, const QString& text, BOOL userButton, QObject* parent)
    : ToolbarButtonBase(id, text, parent),
      m_userButton(userButton)
{
    setIcon(image);
    setToolTip(PlainText(text));
    if (menu) {
        for (QAction* entry : menu->actions())
            m_entries.append(entry->isSeparator() ? QPointer<QAction>() : QPointer<QAction>(entry));
    }
    connect(this, &QAction::triggered, this, [this] { Guarded([this] { OnClick(); }); });
}

CKV2ToolbarMenuButton::~CKV2ToolbarMenuButton() = default;

ToolbarButtonBase* CKV2ToolbarMenuButton::Clone() const
{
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
    m_popup.reset();
}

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
            if (entry->data().toUInt() == IdCustomizeImageOnly) {
                entry->setCheckable(true);
                entry->setChecked(true);
            }
        }
    }
    return TRUE;
}

QMenu* CKV2ToolbarMenuButton::GetPopupMenu()
{
    if (!m_popup) {
        m_popup.reset(CreatePopupMenu());
        for (const QPointer<QAction>& entry : m_entries) {
            if (entry.isNull())
                m_popup->addSeparator();
            else
                m_popup->addAction(entry);
        }
        connect(m_popup.get(), &QMenu::aboutToShow, this, [] {
            if (ToolbarButtonSite* site = GetToolbarButtonSite())
                Guarded([site] { site->UpdateCommandUI(); });
        });
    }
    return m_popup.get();
}

QMenu* CKV2ToolbarMenuButton::CreatePopupMenu()
{
    return new QMenu;
}

QWidget* CKV2ToolbarMenuButton::createWidget(QWidget* parent)
{
    auto* button = new MenuButtonWidget(parent);
    button->setDefaultAction(this);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMenu(GetPopupMenu());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (auto* toolBar = qobject_cast<QToolBar*>(parent)) {
        button->setToolButtonStyle(toolBar->toolButtonStyle());
        button->setIconSize(toolBar->iconSize());
        connect(toolBar, &QToolBar::toolButtonStyleChanged, button, &QToolButton::setToolButtonStyle);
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
    copy->m_command = m_command;
    return copy;
}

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
    if (QMenu* popup = GetPopupMenu(); popup->isVisible())
        popup->hide();
}

void CCommandToolbarMenuButton::OnChangeParentWnd(CKV2ToolBar* toolBar)
{
    CKV2ToolbarMenuButton::OnChangeParentWnd(toolBar);
    ToolbarButtonSite* site = GetToolbarButtonSite();
    if (toolBar && site)
        SetCommand(site->GetGroupButtonCommand(GetCommandId()));
}

QMenu* CCommandToolbarMenuButton::CreatePopupMenu()
{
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
    if (m_button && entry && !entry->isSeparator() && m_button->GetToolBar())
        m_button->SetCommand(entry->data().toInt());
}
