#include "CKV2ToolBar.h"

#include <QActionEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include <algorithm>

namespace {

ToolbarButtonSite* g_site = nullptr;
BOOL g_customizing = FALSE;

} // namespace

void SetToolbarButtonSite(ToolbarButtonSite* site)
{
    g_site = site;
}

ToolbarButtonSite* GetToolbarButtonSite()
{
    return g_site;
}

ToolbarButtonBase::ToolbarButtonBase(UINT id, const QString& text, QObject* parent)
    : QWidgetAction(parent),
      m_id(id)
{
    setData(id);
    setText(text);
}

ToolbarButtonBase::~ToolbarButtonBase() = default;

void ToolbarButtonBase::OnChangeParentWnd(CKV2ToolBar* toolBar)
{
    m_toolBar = toolBar;
}

BOOL ToolbarButtonBase::OnCustomizeMenu(QMenu*)
{
    return FALSE;
}

QWidget* ToolbarButtonBase::GetButtonWidget() const
{
    return m_toolBar ? m_toolBar->widgetForAction(const_cast<ToolbarButtonBase*>(this)) : nullptr;
}

void ToolbarButtonBase::Repaint()
{
    if (QWidget* widget = GetButtonWidget())
        widget->update();
}

void ToolbarButtonBase::CopyLookFrom(const ToolbarButtonBase& other)
{
    setText(other.text());
    setIcon(other.icon());
    setStatusTip(other.statusTip());
}

CKV2ToolBar::CKV2ToolBar(const QString& title, QWidget* parent)
    : QToolBar(title, parent)
{
    connect(this, &QToolBar::orientationChanged, this, &CKV2ToolBar::OnOrientationChanged);
}

CKV2ToolBar::~CKV2ToolBar()
{
    // The special buttons are children and go with the toolbar; they must not call back.
    for (ToolbarButtonBase* button : GetSpecialButtons())
        button->OnChangeParentWnd(nullptr);
}

int CKV2ToolBar::GetCount() const
{
    return static_cast<int>(actions().size());
}

QAction* CKV2ToolBar::GetButton(int index) const
{
    const QList<QAction*> buttons = actions();
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

UINT CKV2ToolBar::GetItemID(int index) const
{
    const QAction* button = GetButton(index);
    return button == nullptr || button->isSeparator() ? 0 : button->data().toUInt();
}

ToolbarButtonBase* CKV2ToolBar::GetSpecialButton(int index) const
{
    return qobject_cast<ToolbarButtonBase*>(GetButton(index));
}

int CKV2ToolBar::CommandToIndex(UINT id, int start) const
{
    const int count = GetCount();
    for (int i = std::max(start, 0); i < count; ++i) {
        if (GetItemID(i) == id && !GetButton(i)->isSeparator())
            return i;
    }
    return -1;
}

std::vector<ToolbarButtonBase*> CKV2ToolBar::GetSpecialButtons(UINT id) const
{
    std::vector<ToolbarButtonBase*> buttons;
    for (QAction* action : actions()) {
        auto* button = qobject_cast<ToolbarButtonBase*>(action);
        if (button && (id == 0 || button->GetCommandId() == id))
            buttons.push_back(button);
    }
    return buttons;
}

std::vector<ToolbarButtonRecord> CKV2ToolBar::GetButtonRecords() const
{
    std::vector<ToolbarButtonRecord> records;
    for (QAction* action : actions()) {
        ToolbarButtonRecord record;
        if (!action->isSeparator())
            record.id = action->data().toUInt();
        if (const auto* button = qobject_cast<const ToolbarButtonBase*>(action)) {
            record.className = QString::fromLatin1(button->GetClassName());
            record.width = button->GetWidth();
        }
        records.push_back(record);
    }
    return records;
}

int CKV2ToolBar::InsertButton(QAction* button, int index)
{
    if (button == nullptr)
        return -1;
    auto* special = qobject_cast<ToolbarButtonBase*>(button);
    if (special && special->GetToolBar() != nullptr && special->GetToolBar() != this)
        return -1;
    if (actions().contains(button))
        return -1;
    QAction* before = GetButton(index);
    const int at = before ? index : GetCount();
    if (special)
        special->setParent(this);
    insertAction(before, button);
    if (special)
        special->OnChangeParentWnd(this);
    return at;
}

int CKV2ToolBar::InsertSeparator(int index)
{
    QAction* before = GetButton(index);
    const int at = before ? index : GetCount();
    insertSeparator(before);
    return at;
}

BOOL CKV2ToolBar::RemoveButton(int index)
{
    QAction* button = GetButton(index);
    if (button == nullptr)
        return FALSE;
    removeAction(button);
    if (auto* special = qobject_cast<ToolbarButtonBase*>(button)) {
        special->OnChangeParentWnd(nullptr);
        delete special;
    } else if (button->isSeparator() && button->parent() == this) {
        delete button;
    }
    return TRUE;
}

QString CKV2ToolBar::GetToolTipText(QAction* button) const
{
    if (button == nullptr)
        return QString();
    QString text;
    if (m_toolTips && m_toolTips(button, text))
        return text;
    return button->toolTip();
}

BOOL CKV2ToolBar::IsCustomizing()
{
    return g_customizing;
}

void CKV2ToolBar::SetCustomizing(BOOL customizing)
{
    g_customizing = customizing ? TRUE : FALSE;
}

void CKV2ToolBar::actionEvent(QActionEvent* event)
{
    QToolBar::actionEvent(event);
    // The tips of the buttons' own widgets come here first.
    if (event->type() == QEvent::ActionAdded) {
        if (QWidget* widget = widgetForAction(event->action()))
            widget->installEventFilter(this);
    }
}

bool CKV2ToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_toolTips) {
        if (QAction* button = ActionOfWidget(watched)) {
            QString text;
            if (m_toolTips(button, text)) {
                const auto* help = static_cast<QHelpEvent*>(event);
                QToolTip::showText(help->globalPos(), text, qobject_cast<QWidget*>(watched));
                return true;
            }
        }
    }
    return QToolBar::eventFilter(watched, event);
}

QAction* CKV2ToolBar::ActionOfWidget(const QObject* widget) const
{
    for (QAction* action : actions()) {
        if (widgetForAction(action) == widget)
            return action;
    }
    return nullptr;
}

void CKV2ToolBar::OnOrientationChanged()
{
    for (ToolbarButtonBase* button : GetSpecialButtons())
        button->OnChangeParentWnd(this);
}

void DisableButtonCustomizeEntries(QMenu* menu)
{
    if (menu == nullptr)
        return;
    for (QAction* entry : menu->actions()) {
        switch (entry->data().toUInt()) {
        case IdCustomizeReset:
        case IdCustomizeCopyImage:
        case IdCustomizeEditImage:
        case IdCustomizeImageOnly:
        case IdCustomizeTextOnly:
        case IdCustomizeImageAndText:
            entry->setEnabled(false);
            break;
        default:
            break;
        }
    }
}
