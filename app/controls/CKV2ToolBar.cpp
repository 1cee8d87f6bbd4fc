/*
 * Keeps a toolbar's plain and special buttons addressable by index, and saves and rebuilds them as
 * records. The indexes come from GetButtons, which leaves out the customise arrow, so callers do
 * not count it. Plain actions are only shown here, while special buttons become children of the
 * toolbar and hear through OnChangeParentWnd when they enter, leave or turn with it. Insertions
 * pass through Qt to actionEvent, which hooks the tips, applies the style and keeps the arrow
 * last. The site and the customising flag are shared by the whole program and have no lock.
 */
#include "CKV2ToolBar.h"

#include "CKV2ToolbarComboBoxButton.h"
#include "ToolbarContents.h"

#include <QActionEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

// Not owned, so whoever set it must set null before the object goes; users test the pointer on
// each use.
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
    // The id is kept as action data too, so GetItemID and CommandToIndex read plain and special
    // buttons in the same way.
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
    // Buttons show their images; their short texts are the tips.
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolBar::orientationChanged, this, &CKV2ToolBar::OnOrientationChanged);
}

// This must happen here: Qt deletes the children in the base class destructors, when this object
// is no longer a CKV2ToolBar and a button could not use it as one.
CKV2ToolBar::~CKV2ToolBar()
{
    // The special buttons are children and go with the toolbar; they must not call back.
    for (ToolbarButtonBase* button : GetSpecialButtons())
        button->OnChangeParentWnd(nullptr);
}

UINT CKV2ToolBar::GetBarId() const
{
    return objectName().toUInt();
}

QList<QAction*> CKV2ToolBar::GetButtons() const
{
    QList<QAction*> buttons = actions();
    // Without this the arrow would get an index, be saved as a record and could be removed like a
    // button.
    if (m_customize)
        buttons.removeAll(m_customize);
    return buttons;
}

int CKV2ToolBar::GetCount() const
{
    return static_cast<int>(GetButtons().size());
}

QAction* CKV2ToolBar::GetButton(int index) const
{
    const QList<QAction*> buttons = GetButtons();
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
        // Separators report 0 from GetItemID, so without the second test a search for id 0 would
        // stop at one.
        if (GetItemID(i) == id && !GetButton(i)->isSeparator())
            return i;
    }
    return -1;
}

std::vector<ToolbarButtonBase*> CKV2ToolBar::GetSpecialButtons(UINT id) const
{
    std::vector<ToolbarButtonBase*> buttons;
    for (QAction* action : GetButtons()) {
        auto* button = qobject_cast<ToolbarButtonBase*>(action);
        if (button && (id == 0 || button->GetCommandId() == id))
            buttons.push_back(button);
    }
    return buttons;
}

std::vector<ToolbarButtonRecord> CKV2ToolBar::GetButtonRecords() const
{
    std::vector<ToolbarButtonRecord> records;
    for (QAction* action : GetButtons()) {
        ToolbarButtonRecord record;
        if (!action->isSeparator()) {
            record.id = action->data().toUInt();
            record.text = action->text();
        }
        if (const auto* button = qobject_cast<const ToolbarButtonBase*>(action)) {
            record.className = QString::fromLatin1(button->GetClassName());
            record.width = button->GetWidth();
        } else {
            const auto it = m_styles.find(action);
            record.style = it == m_styles.end() ? ToolbarButtonRecord::StyleDefault : it->second;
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
    // An index outside the buttons means the end: with 3 buttons both -1 and 7 give 3, and the new
    // button goes just before the arrow if there is one.
    const int at = before ? index : GetCount();
    if (before == nullptr)
        before = m_customize;
    if (special)
        special->setParent(this);
    // This creates the button's widget and runs actionEvent before it returns. A combo box button
    // has then already been told its toolbar by createWidget; the call below finds the combo box
    // in place and does not make another.
    insertAction(before, button);
    if (special)
        special->OnChangeParentWnd(this);
    return at;
}

int CKV2ToolBar::InsertSeparator(int index)
{
    QAction* before = GetButton(index);
    const int at = before ? index : GetCount();
    insertSeparator(before ? before : m_customize);
    return at;
}

BOOL CKV2ToolBar::RemoveButton(int index)
{
    QAction* button = TakeButton(index);
    if (button == nullptr)
        return FALSE;
    // Plain actions belong to others and must survive. Separators made by InsertSeparator have the
    // toolbar as parent and would otherwise stay allocated until it goes.
    if (qobject_cast<ToolbarButtonBase*>(button) || (button->isSeparator() && button->parent() == this))
        delete button;
    return TRUE;
}

QAction* CKV2ToolBar::TakeButton(int index)
{
    QAction* button = GetButton(index);
    if (button == nullptr)
        return nullptr;
    removeAction(button);
    // Styles are keyed by the action's address; a leftover entry could pass to a later action
    // allocated at the same place.
    m_styles.erase(button);
    if (auto* special = qobject_cast<ToolbarButtonBase*>(button)) {
        special->OnChangeParentWnd(nullptr);
        special->setParent(nullptr);
    }
    return button;
}

void CKV2ToolBar::RemoveAllButtons()
{
    while (GetCount() > 0)
        RemoveButton(GetCount() - 1);
}

int CKV2ToolBar::IndexOfWidget(const QWidget* widget) const
{
    if (widget == nullptr)
        return -1;
    const QList<QAction*> buttons = GetButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (widgetForAction(buttons[i]) == widget)
            return i;
    }
    return -1;
}

void CKV2ToolBar::EnableCustomizeButton(QAction* command)
{
    if (m_customize || command == nullptr)
        return;
    // A small arrow at the end whose menu holds the customise command.
    auto* menu = new QMenu(this);
    menu->addAction(command);
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("CustomizeButton"));
    button->setArrowType(Qt::DownArrow);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    // The ampersand goes first so that the mnemonic is found: "Customise(&U)..." becomes
    // "Customise(U)..." and then "Customise...".
    button->setToolTip(command->text().remove(QLatin1Char('&')).remove(QStringLiteral("(U)")));
    button->setFocusPolicy(Qt::NoFocus);
    // m_customize is still null while addWidget runs actionEvent, so the step there that moves the
    // arrow to the end is skipped.
    m_customize = addWidget(button);
}

QWidget* CKV2ToolBar::GetCustomizeButton() const
{
    return m_customize ? widgetForAction(m_customize) : nullptr;
}

// Picks the first visible button whose middle lies beyond the point, or the count if there is
// none. Two horizontal buttons 24 pixels wide at x 0 and 24 have middles 11 and 35: x 5 gives 0, x
// 20 gives 1 and x 40 gives 2.
int CKV2ToolBar::FindDropIndex(const QPoint& point) const
{
    const QList<QAction*> buttons = GetButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        const QWidget* widget = widgetForAction(buttons[i]);
        if (widget == nullptr || !widget->isVisible())
            continue;
        const QRect place = widget->geometry();
        if (IsHorizontal() ? point.x() < place.center().x() : point.y() < place.center().y())
            return i;
    }
    return static_cast<int>(buttons.size());
}

void CKV2ToolBar::SetInsertionMark(int index)
{
    m_insertionMark = index < 0 ? -1 : std::min(index, GetCount());
    if (m_insertionMark < 0) {
        if (m_markWidget)
            m_markWidget->hide();
        return;
    }
    if (m_markWidget == nullptr) {
        m_markWidget = new QWidget(this);
        m_markWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_markWidget->setAutoFillBackground(true);
        QPalette palette = m_markWidget->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
        m_markWidget->setPalette(palette);
    }
    // A bar between the buttons: at the left (top) edge of the button, or after the last one.
    const QWidget* next = widgetForAction(GetButton(m_insertionMark));
    const QWidget* last = m_insertionMark > 0 ? widgetForAction(GetButton(m_insertionMark - 1)) : nullptr;
    QRect mark;
    if (IsHorizontal()) {
        // The mark is 3 pixels wide around x: a next button starting at 50 gives x 49 and covers
        // 48 to 50; a last button ending at 71 gives x 72 and covers 71 to 73. An empty toolbar
        // uses 4.
        const int x = next ? next->geometry().left() - 1 : last ? last->geometry().right() + 1 : 4;
        mark = QRect(x - 1, 2, 3, std::max(4, height() - 4));
    } else {
        const int y = next ? next->geometry().top() - 1 : last ? last->geometry().bottom() + 1 : 4;
        mark = QRect(2, y - 1, std::max(4, width() - 4), 3);
    }
    m_markWidget->setGeometry(mark);
    m_markWidget->raise();
    m_markWidget->show();
}

int CKV2ToolBar::GetButtonStyle(int index) const
{
    const auto it = m_styles.find(GetButton(index));
    return it == m_styles.end() ? ToolbarButtonRecord::StyleDefault : it->second;
}

BOOL CKV2ToolBar::SetButtonStyle(int index, int style)
{
    QAction* button = GetButton(index);
    if (button == nullptr || button->isSeparator() || qobject_cast<ToolbarButtonBase*>(button)
        || style < ToolbarButtonRecord::StyleDefault || style > ToolbarButtonRecord::StyleImageAndText)
        return FALSE;
    // Only styles that differ from the default are stored, so a missing entry means the toolbar's
    // own style.
    if (style == ToolbarButtonRecord::StyleDefault)
        m_styles.erase(button);
    else
        m_styles[button] = style;
    ApplyButtonStyle(button);
    return TRUE;
}

void CKV2ToolBar::ApplyButtonStyle(QAction* button)
{
    // Plain buttons only: special buttons and the customise button keep their own look.
    auto* widget = qobject_cast<QWidgetAction*>(button) ? nullptr : qobject_cast<QToolButton*>(widgetForAction(button));
    if (widget == nullptr)
        return;
    const auto it = m_styles.find(button);
    switch (it == m_styles.end() ? ToolbarButtonRecord::StyleDefault : it->second) {
    case ToolbarButtonRecord::StyleImageOnly:
        widget->setToolButtonStyle(Qt::ToolButtonIconOnly);
        break;
    case ToolbarButtonRecord::StyleTextOnly:
        widget->setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    case ToolbarButtonRecord::StyleImageAndText:
        widget->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        break;
    default:
        widget->setToolButtonStyle(toolButtonStyle());
        break;
    }
}

ToolbarContents CKV2ToolBar::SaveContents() const
{
    ToolbarContents contents;
    contents.barId = GetBarId();
    contents.name = windowTitle();
    contents.userDefined = m_userDefined;
    contents.buttons = GetButtonRecords();
    return contents;
}

// Works in two passes. The first makes all buttons without touching the toolbar; the second clears
// it and inserts them. Only the buttons are taken from the contents: the id, name and user-defined
// flag are not read.
BOOL CKV2ToolBar::LoadContents(const ToolbarContents& contents, const ButtonMaker& maker)
{
    // Every button first: a record that fails leaves the toolbar as it is.
    std::vector<QAction*> made;
    bool failed = !maker;
    for (const ToolbarButtonRecord& record : contents.buttons) {
        if (failed || record.id == 0) {
            made.push_back(nullptr);
            continue;
        }
        QAction* button = maker(record);
        auto* special = qobject_cast<ToolbarButtonBase*>(button);
        // A record fails if the maker gives nothing, if the class differs from the record's (a
        // plain button needs an empty name), or if the same action came before, as it cannot sit
        // in the toolbar twice.
        if (button == nullptr || (special ? record.className != QLatin1String(special->GetClassName()) : !record.className.isEmpty())
            || std::find(made.begin(), made.end(), button) != made.end()) {
            // A special button seen earlier is already in made and is deleted by the loop below;
            // deleting it here too would free it twice.
            if (special && std::find(made.begin(), made.end(), button) == made.end())
                delete special;
            failed = true;
            continue;
        }
        made.push_back(button);
    }
    if (failed) {
        for (QAction* button : made) {
            if (auto* special = qobject_cast<ToolbarButtonBase*>(button))
                delete special;
        }
        return FALSE;
    }
    // Must come before the inserts: InsertButton refuses an action that still sits here, and the
    // maker may return plain actions that do.
    RemoveAllButtons();
    for (size_t i = 0; i < contents.buttons.size(); ++i) {
        const ToolbarButtonRecord& record = contents.buttons[i];
        if (made[i] == nullptr) {
            InsertSeparator();
            continue;
        }
        // The width is set before the insert so that MakeCombo already builds with it; 0 keeps the
        // button's default.
        if (auto* combo = qobject_cast<CKV2ToolbarComboBoxButton*>(made[i]); combo && record.width > 0)
            combo->SetWidth(record.width);
        const int at = InsertButton(made[i]);
        if (at >= 0 && record.style != ToolbarButtonRecord::StyleDefault)
            SetButtonStyle(at, record.style);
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
    // The base class goes first because it creates the widget that widgetForAction returns below.
    QToolBar::actionEvent(event);
    // The tips of the buttons' own widgets come here first.
    if (event->type() == QEvent::ActionAdded) {
        if (QWidget* widget = widgetForAction(event->action()))
            widget->installEventFilter(this);
        ApplyButtonStyle(event->action());
        // The customise button stays the last.
        if (m_customize && event->action() != m_customize && !m_movingCustomize && actions().last() != m_customize) {
            m_movingCustomize = true;
            removeAction(m_customize);
            addAction(m_customize);
            m_movingCustomize = false;
        }
    } else if (event->type() == QEvent::ActionRemoved) {
        m_styles.erase(event->action());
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
    for (QAction* action : GetButtons()) {
        if (widgetForAction(action) == widget)
            return action;
    }
    return nullptr;
}

// Sends the same toolbar again: combo box buttons then build their combo box when horizontal and
// drop it when vertical.
void CKV2ToolBar::OnOrientationChanged()
{
    for (ToolbarButtonBase* button : GetSpecialButtons())
        button->OnChangeParentWnd(this);
}

void DisableButtonCustomizeEntries(QMenu* menu)
{
    if (menu == nullptr)
        return;
    // Entries without data read as 0 and stay as they are, as does 16912. Submenus are not
    // entered.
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
