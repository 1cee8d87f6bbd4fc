/*
 * Builds the command pane and carries traffic both ways between the parameter list and the command
 * manager. Downward, the manager calls the bar as its sink and the bar rewrites list rows from the
 * running command's parameters. Upward, list notices and bar actions are mapped from a row
 * position to a parameter or modifier index and passed to the manager, with exceptions caught on
 * the way. Row positions shift whenever modifier rows come or go, so indexes are counted out from
 * the list at each use. m_inManagerCall marks the downward path so that a selection made by the
 * manager is not reported back to it, and UpdateCommandUI follows the changes to refresh the
 * actions.
 */
#include "CCommandBar.h"

#include "CCommandComboBox.h"
#include "CCommandToolBar.h"
#include "CPropertyListWnd.h"
#include "CommandBase.h"
#include "CommandManager.h"
#include "CommandParameter.h"
#include "FeatureGroupParameterItem.h"
#include "ParameterItemBase.h"
#include "ParameterItemType.h"
#include "PropertyListItem.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>

#include <exception>
#include <memory>

namespace {

// One action of the bar: CreateActions turns each entry into a QAction, and the id is what
// OnCommand later receives.
struct BarCommand {
    UINT id;
    const char* text;
    const char* icon;                // the theme's icon; null for a menu item
    QStyle::StandardPixmap fallback; // the style's picture where the theme has none
};

// The first five ids are the ones OnCommand handles by name; 37256 to 37263 form the modifier menu
// range. The menu entries have no icon, so their fallback pixmap is not read. An id added here
// also needs a case in OnCommand or ModifierCodeOfMenu, or triggering it does nothing.
const BarCommand kBarCommands[] = {
    {36887, "コマンドの終了", "process-stop", QStyle::SP_DialogCancelButton},
    {36888, "パラメータの入力完了", "dialog-ok-apply", QStyle::SP_DialogApplyButton},
    {36889, "パラメータのクリア", "edit-clear", QStyle::SP_LineEditClearButton},
    {36890, "最後の座標を削除", "edit-undo", QStyle::SP_ArrowBack},
    {34133, "選択図形の絞り込み", "edit-find", QStyle::SP_FileDialogContentsView},
    {37256, "2 点距離(&2)", nullptr, QStyle::SP_CustomBase},
    {37257, "図形長さ(&F)", nullptr, QStyle::SP_CustomBase},
    {37258, "2 点角度(&2)", nullptr, QStyle::SP_CustomBase},
    {37259, "3 点角度(&3)", nullptr, QStyle::SP_CustomBase},
    {37260, "図形角度(&F)", nullptr, QStyle::SP_CustomBase},
    {37261, "相対点(&R)", nullptr, QStyle::SP_CustomBase},
    {37262, "2 点中点(&M)", nullptr, QStyle::SP_CustomBase},
    {37263, "", nullptr, QStyle::SP_CustomBase},
};

// The style's picture, made when the icon is first drawn: a desktop theme usually has the
// icon, and buttons the bar does not show are never drawn.
class StyleIconEngine : public QIconEngine {
public:
    explicit StyleIconEngine(QStyle::StandardPixmap pixmap)
        : m_pixmap(pixmap) { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // The style has a picture for every pixmap the bar names.
    bool isNull() override { return false; }
    // The copy gets the pixmap number only and fetches its own icon from the style when it is
    // first asked for one.
    QIconEngine* clone() const override { return new StyleIconEngine(m_pixmap); }

private:
    // Loads the style's icon on the first request and keeps it, so later paints and size queries
    // do not go to the style again.
    const QIcon& Icon()
    {
        if (m_icon.isNull())
            m_icon = QApplication::style()->standardIcon(m_pixmap);
        return m_icon;
    }

    QStyle::StandardPixmap m_pixmap;
    QIcon m_icon;
};

/// The modifier code of a menu id of the bar; 0 for 37263 and other ids.
int ModifierCodeOfMenu(UINT id)
{
    // The result is the code that ApplyModifierMenu hands to OnApplyModifier, for example 37259
    // gives 11. A result of 0 means that there is nothing to apply.
    switch (id) {
    case 37256:
        return 1;
    case 37257:
        return 2;
    case 37258:
        return 10;
    case 37259:
        return 11;
    case 37260:
        return 12;
    case 37261:
        return 20;
    case 37262:
        return 21;
    default:
        return 0;
    }
}

// A missing item counts as empty, so callers can pass a row's item without testing it first.
bool HoldsValue(const ParameterItemBase* item)
{
    return item != nullptr && !item->IsEmpty();
}

/// Runs a manager call from an event handler: nothing thrown gets out, a failure answers 0.
template <class Call>
int Guarded(Call call)
{
    // The 0 after a failure is the same answer as a refused call, so the list sees no difference
    // between the two. An MFC exception is caught as a pointer and has to be released with Delete;
    // a standard one is caught by reference.
    try {
        return call();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::exception&) {
    }
    return 0;
}

} // namespace

/// The bar's client area: it lays the controls out, paints the bar face under them and hands
/// the focus, and clicks on its own background, to the parameter list.
class CCommandBar::Client : public QWidget {
public:
    // The client takes focus by Tab and by click only to pass it on to the list in focusInEvent.
    explicit Client(CCommandBar* bar)
        : QWidget(bar), m_bar(bar)
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override { return QSize(200, 200); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // A resize can arrive while the bar's constructor is still creating the controls;
        // LayoutControls returns early until all of them exist.
        QWidget::resizeEvent(event);
        m_bar->LayoutControls();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        // The list is null until the bar's constructor has created it. The original focus reason
        // is passed on, so the list can tell Tab from a click.
        if (CPropertyListWnd* list = m_bar->GetParameterList())
            list->setFocus(event->reason());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (CPropertyListWnd* list = m_bar->GetParameterList())
            list->setFocus(Qt::MouseFocusReason);
        // Accepting the event keeps the press from travelling on to the dock widget.
        event->accept();
    }

private:
    CCommandBar* m_bar;
};

CCommandBar::CCommandBar(const QString& title, QWidget* parent)
    : QDockWidget(title, parent)
{
    // The client has to exist first because the combo, the list and the toolbar are created as its
    // children.
    m_client = new Client(this);
    setWidget(m_client);

    m_combo = new CCommandComboBox(m_client);
    m_combo->setObjectName(QString::number(RecentComboId));

    m_list = new CPropertyListWnd(m_client);
    m_list->setObjectName(QString::number(ParameterListId));
    m_list->SetControlId(ParameterListId);
    // From here on the list reports selection changes and input to this bar through the
    // PropertyListOwner methods.
    m_list->SetOwner(this);
    m_list->SetArrowsShown(1);
    m_list->SetBoldWhenValued(1);

    m_toolBar = new CCommandToolBar(m_client);
    m_toolBar->setObjectName(QString::number(InputToolBarId));

    // The list comes first in the window order.
    m_combo->stackUnder(m_list);
    setTabOrder(m_list, m_combo);

    // The actions are created before the toolbar gets its source, since GetCommandAction answers
    // null for an id that is not in the map yet. UpdateCommandUI below needs them as well.
    CreateActions();
    m_toolBar->SetActionSource([this](UINT id) { return GetCommandAction(id); });
    LayoutControls();
    UpdateCommandUI();
}

CCommandBar::~CCommandBar()
{
    // The child controls outlive this destructor body, because Qt deletes them in the base class.
    // The list must therefore lose its owner pointer here, and the manager its sink, or either
    // could call a bar that is already gone. SetCommandManager still uses the list and the combo,
    // which are alive at this point.
    ResetBar();
    m_list->SetOwner(nullptr);
    SetCommandManager(nullptr);
}

void CCommandBar::CreateActions()
{
    for (const BarCommand& command : kBarCommands) {
        auto* action = new QAction(QString::fromUtf8(command.text), this);
        action->setData(command.id);
        // The mnemonic mark is removed from a copy, so the menu text keeps it: "図形長さ(&F)" shows as
        // "図形長さ(F)" in the tooltip.
        action->setToolTip(QString(action->text()).remove(QLatin1Char('&')));
        if (command.icon != nullptr) {
            QIcon icon = QIcon::fromTheme(QString::fromLatin1(command.icon));
            // QIcon takes ownership of the engine, so it is not deleted here.
            action->setIcon(icon.isNull() ? QIcon(new StyleIconEngine(command.fallback)) : icon);
        }
        // Reached while the focus is inside the bar.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const UINT id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        // A widget-scoped shortcut context is judged by the widgets an action has been added to;
        // being a child object of the bar is not enough.
        addAction(action);
        m_actions[id] = action;
    }
}

QAction* CCommandBar::GetCommandAction(UINT id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CCommandBar::SetCommandManager(CommandManager* manager)
{
    // The old manager's sink is cleared only if it is still this bar. If another bar has
    // registered there meanwhile, its registration stays.
    if (m_manager != nullptr && m_manager != manager && m_manager->GetCommandBarSink() == this)
        m_manager->SetCommandBarSink(nullptr);
    m_manager = manager;
    if (m_combo != nullptr)
        m_combo->SetCommandManager(manager);
    if (m_manager != nullptr)
        m_manager->SetCommandBarSink(this);
    UpdateCommandUI();
}

CommandBase* CCommandBar::RunningCommand() const
{
    return m_manager != nullptr ? m_manager->GetRunningCommand() : nullptr;
}

// ---- layout ----

namespace {

// The widest caption of the program's command rows, in full-width characters, and what a caption
// cell of the list holds besides its text: the alternative arrows on both sides and one indent
// level. The caption column is half the rows right of the list's gutter.
constexpr int kWidestCaptionChars = 10;
// One 15-pixel arrow on each side of the caption, 30 in all.
constexpr int kCaptionArrows = 2 * 15;
constexpr int kCaptionIndent = 10;
constexpr int kListGutter = 15;

} // namespace

// Works outward from the text to the pane. If the glyph is 12 pixels wide in bold, the text takes
// 120, the cell 120 + 30 + 10 + 2 = 162, and the list 15 + 2 * 163 = 341 plus the scroll bar; the
// dock frame is then added on both sides. The glyph measured stands for any full-width character.
int CCommandBar::GetCaptionFitWidth() const
{
    // Captions of finished values are bold.
    QFont bold = m_list->font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(QString(kWidestCaptionChars, QChar(0x56F3)));
    const int cell = text + kCaptionArrows + kCaptionIndent + 2;
    const int list = kListGutter + 2 * (cell + 1) + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    return list + 2 * style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
}

// The combo and the toolbar get their preferred heights and the list takes the rest. It is called
// again after each change of the toolbar's item type, because the toolbar's height is read afresh
// from its size hint.
void CCommandBar::LayoutControls()
{
    if (m_client == nullptr || m_combo == nullptr || m_toolBar == nullptr || m_list == nullptr)
        return;
    const QRect area = m_client->rect();
    const int comboHeight = m_combo->sizeHint().height();
    m_combo->setGeometry(area.left(), area.top(), area.width(), comboHeight);
    const int barHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(area.left(), area.top() + comboHeight, area.width(), barHeight);
    const int listTop = area.top() + comboHeight + barHeight;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a client 200 high,
    // a combo of 24 and a toolbar of 26, the list starts at 50 and gets 199 + 1 - 50 = 150. In a
    // pane too short for the bars the height stops at 0 instead of going negative.
    m_list->setGeometry(area.left(), listTop, area.width(), std::max(0, area.bottom() + 1 - listTop));
}

// ---- positions ----

CommandPropertyListItem* CCommandBar::RowAt(int position) const
{
    // Positions of -1, as the mapping methods return them, are accepted and give null, so callers
    // can chain the calls and test only the result. A row of another class gives null too.
    if (position < 0 || position >= m_list->GetRowCount())
        return nullptr;
    return dynamic_cast<CommandPropertyListItem*>(m_list->GetRow(position));
}

int CCommandBar::GetRowOfParameter(int index) const
{
    if (index < 0)
        return -1;
    // With the rows A, B, a modifier header, two sub-parameter rows and C, index 2 passes over
    // positions 2 to 4 and finds C at position 5.
    int seen = 0;
    for (int position = 0; position < m_list->GetRowCount(); ++position) {
        const CommandPropertyListItem* row = RowAt(position);
        if (row == nullptr || row->IsHeader() || row->IsModifier())
            continue;
        if (seen++ == index)
            return position;
    }
    return -1;
}

int CCommandBar::GetParameterOfRow(int position) const
{
    const CommandPropertyListItem* row = RowAt(position);
    if (row == nullptr || row->IsHeader() || row->IsModifier())
        return -1;
    // The inverse of GetRowOfParameter: the index is the number of main rows above this one. In a
    // list of A, B, a modifier header, two sub-rows and C, position 5 gives 2, while positions 2
    // to 4 have already been answered with -1.
    int index = 0;
    for (int i = 0; i < position; ++i) {
        const CommandPropertyListItem* other = RowAt(i);
        if (other != nullptr && !other->IsHeader() && !other->IsModifier())
            ++index;
    }
    return index;
}

int CCommandBar::GetRowOfModifierParameter(int index) const
{
    if (index < 0)
        return -1;
    // The count runs through the whole list without looking at levels, so the sub-rows of nested
    // modifiers share one numbering.
    int seen = 0;
    for (int position = 0; position < m_list->GetRowCount(); ++position) {
        const CommandPropertyListItem* row = RowAt(position);
        if (row == nullptr || row->IsHeader() || !row->IsModifier())
            continue;
        if (seen++ == index)
            return position;
    }
    return -1;
}

int CCommandBar::GetModifierParameterOfRow(int position) const
{
    const CommandPropertyListItem* row = RowAt(position);
    if (row == nullptr || row->IsHeader() || !row->IsModifier())
        return -1;
    // Only sub-rows above the position are counted. In a list of two main rows, a header and two
    // sub-rows, position 4 gives 1.
    int index = 0;
    for (int i = 0; i < position; ++i) {
        const CommandPropertyListItem* other = RowAt(i);
        if (other != nullptr && !other->IsHeader() && other->IsModifier())
            ++index;
    }
    return index;
}

// Counts main rows by the same test as GetRowOfParameter, so an index below this count always maps
// to a position.
int CCommandBar::GetParameterRowCount() const
{
    int count = 0;
    for (int position = 0; position < m_list->GetRowCount(); ++position) {
        const CommandPropertyListItem* row = RowAt(position);
        if (row != nullptr && !row->IsHeader() && !row->IsModifier())
            ++count;
    }
    return count;
}

// ---- rows ----

void CCommandBar::FillMainRow(CommandPropertyListItem& row, const CommandParameter* parameter) const
{
    row.SetModifier(0);
    row.SetModifierLevel(-1);
    row.SetLevel(0);
    row.SetHeader(0);
    row.SetItem(parameter != nullptr ? parameter->GetCurrentItem() : nullptr);
    const int count = parameter != nullptr ? parameter->GetItemCount() : 0;
    const int current = parameter != nullptr ? parameter->GetCurrentItemIndex() : -1;
    // An arrow is set only where a neighbouring alternative exists. With three alternatives and
    // the first one current, previous is 0 and next is 1; on the last one it is the reverse. A
    // missing parameter has current -1 and count 0, which sets neither.
    row.SetPreviousAlternative(current > 0 && current < count ? 1 : 0);
    row.SetNextAlternative(current >= 0 && current < count - 1 ? 1 : 0);
}

void CCommandBar::SetToolBarForRow(const CommandPropertyListItem* row)
{
    // A modifier row is treated like no row at all, so the toolbar gets type 0 for it.
    const ParameterItemBase* item = row != nullptr && !row->IsModifier() ? row->GetItem() : nullptr;
    if (item != nullptr)
        m_toolBar->SetItemType(item->GetType(), item->IsDirectEntry());
    else
        m_toolBar->SetItemType(0, 0);
    LayoutControls();
}

// Does not refresh the actions; the callers do that once they have finished changing the bar.
void CCommandBar::ResetBar()
{
    m_list->RemoveAll();
    m_combo->ClearSelection();
    m_toolBar->SetItemType(0, 0);
    LayoutControls();
}

void CCommandBar::ShowCommand(CommandBase* command)
{
    // This is a counter and not a flag because SelectParameterRow below raises it a second time;
    // the outer call stays marked after the inner one has ended.
    ++m_inManagerCall;
    ResetBar();
    if (command != nullptr) {
        // The kind is passed only for a command that remembers its parameters; for others the
        // combo receives 0.
        m_combo->AddRecentCommand(command->GetName(), command->IsRememberParameters() ? command->GetKind() : 0);
        for (int i = 0; i < command->GetParameterCount(); ++i)
            AddParameterRow(command->GetParameter(i));
        // The command may have no current parameter, in which case its rows appear and none is
        // selected here.
        const int current = command->GetCurrentParameter();
        if (current >= 0 && current < command->GetParameterCount())
            SelectParameterRow(current);
    }
    --m_inManagerCall;
    UpdateCommandUI();
}

void CCommandBar::ClearCommand()
{
    ResetBar();
    UpdateCommandUI();
}

// Leaves the actions alone, so that ShowCommand can add all rows and refresh once at the end.
int CCommandBar::AddParameterRow(const CommandParameter* parameter)
{
    CommandPropertyListItem row(0);
    FillMainRow(row, parameter);
    m_list->AddRow(&row);
    return 1;
}

int CCommandBar::InsertParameterRow(int index, const CommandParameter* parameter)
{
    const int count = GetParameterRowCount();
    if (index < 0 || index > count)
        return 0;
    // An index below the count inserts in front of the main row that holds it now, and an index
    // equal to the count appends. With two main rows followed by three modifier rows, index 2
    // starts at position 2 and steps on to 5, so the new row does not split the block. With no
    // main row the end of the list is used.
    int position = m_list->GetRowCount();
    if (index < count) {
        position = GetRowOfParameter(index);
    } else if (count > 0) {
        // After the last main row and the modifier block under it.
        position = GetRowOfParameter(count - 1) + 1;
        while (const CommandPropertyListItem* row = RowAt(position)) {
            if (!row->IsModifier())
                break;
            ++position;
        }
    }
    CommandPropertyListItem row(0);
    FillMainRow(row, parameter);
    const int inserted = m_list->InsertRow(position, &row) >= 0 ? 1 : 0;
    UpdateCommandUI();
    return inserted;
}

// Reads the parameter from the running command, so the command must already hold the new parameter
// when the manager calls this.
void CCommandBar::InsertParameterRow(int index)
{
    const CommandBase* command = RunningCommand();
    if (command != nullptr && index >= 0 && index < command->GetParameterCount())
        InsertParameterRow(index, command->GetParameter(index));
}

// Takes out the main row only; modifier rows have removal calls of their own. An index without a
// row changes nothing but still refreshes the actions.
void CCommandBar::RemoveParameterRow(int index)
{
    const int position = GetRowOfParameter(index);
    if (position >= 0)
        m_list->RemoveRow(position);
    UpdateCommandUI();
}

int CCommandBar::UpdateParameterRow(int index, const CommandParameter* parameter, int redraw)
{
    const int position = GetRowOfParameter(index);
    CommandPropertyListItem* old = RowAt(position);
    if (old == nullptr)
        return 0;
    // The row is rebuilt on a clone, so whatever FillMainRow does not set carries over from the
    // old row. The cast relies on Clone keeping the class that RowAt has just checked.
    std::unique_ptr<PropertyListItem> copy(old->Clone());
    auto* row = static_cast<CommandPropertyListItem*>(copy.get());
    FillMainRow(*row, parameter);
    m_list->SetRow(position, row, redraw);
    if (redraw) {
        // The row is fetched again because SetRow may have replaced the object that old points to.
        // Without a redraw the toolbar is left as it was.
        const CommandPropertyListItem* now = RowAt(position);
        if (now != nullptr && now->IsSelected())
            SetToolBarForRow(now);
    }
    UpdateCommandUI();
    return 1;
}

void CCommandBar::UpdateParameterRow(int index)
{
    const CommandBase* command = RunningCommand();
    if (command != nullptr && index >= 0 && index < command->GetParameterCount())
        UpdateParameterRow(index, command->GetParameter(index), 1);
}

void CCommandBar::ClearParameterRow(int index)
{
    CommandPropertyListItem* old = RowAt(GetRowOfParameter(index));
    if (old == nullptr)
        return;
    // Clears on a clone and writes it back through SetRow, without telling the manager, since this
    // is the manager's own request.
    std::unique_ptr<PropertyListItem> copy(old->Clone());
    if (ParameterItemBase* item = copy->GetItem())
        item->Clear();
    m_list->SetRow(GetRowOfParameter(index), copy.get());
    UpdateCommandUI();
}

void CCommandBar::SelectParameterRow(int index)
{
    const int position = GetRowOfParameter(index);
    if (position < 0)
        return;
    // While the counter is raised, the selection notice updates the toolbar but does not call
    // SelectParameter again. The bar may be destroyed during the selection, so the counter and the
    // list are touched afterwards only if the pointer still holds.
    ++m_inManagerCall;
    QPointer<CCommandBar> alive(this);
    m_list->EnsureVisible(position);
    m_list->SelectRow(position);
    if (alive) {
        m_list->setFocus(Qt::OtherFocusReason);
        --m_inManagerCall;
        UpdateCommandUI();
    }
}

void CCommandBar::focusInEvent(QFocusEvent* event)
{
    QDockWidget::focusInEvent(event);
    // Focus is forwarded only while the client is the dock's widget.
    if (widget() == m_client)
        m_list->setFocus(event->reason());
}

void CCommandBar::TakeFocus()
{
    m_list->setFocus(Qt::OtherFocusReason);
}

// ---- the list's notices ----

void CCommandBar::OnPropertyListSelectionChanged(CPropertyListWnd* list, int index)
{
    if (list != m_list)
        return;
    const CommandPropertyListItem* row = RowAt(index);
    if (row == nullptr)
        return;
    QPointer<CCommandBar> alive(this);
    // A selection made by the user goes to the manager as a main or a modifier index; one made by
    // the manager skips this step. The row pointer must not be used after the call, since the rows
    // may have changed by then.
    if (!m_inManagerCall && m_manager != nullptr) {
        if (!row->IsModifier()) {
            const int parameter = GetParameterOfRow(index);
            Guarded([&] { return m_manager->SelectParameter(parameter); });
        } else {
            const int sub = GetModifierParameterOfRow(index);
            Guarded([&] { return OnSelectModifierRow(sub); });
        }
        if (!alive)
            return;
    }
    // The call may have reshaped the rows: the toolbar follows the row selected now.
    SetToolBarForRow(RowAt(m_list->GetSelectedIndex()));
    UpdateCommandUI();
}

int CCommandBar::OnPropertyListNotify(const PropertyListNotifyInfo& info)
{
    if (info.header.list != m_list)
        return 0;
    // A handler can end in the bar's destruction. The result is a local and can still be returned,
    // but members may be used only while the pointer holds.
    QPointer<CCommandBar> alive(this);
    int result = 0;
    switch (info.header.code) {
    case PropertyListNotifyNewValue:
        result = Guarded([&] { return OnNewValue(info); });
        break;
    case PropertyListNotifyTypedText:
        result = Guarded([&] { return OnTypedText(info); });
        break;
    case PropertyListNotifyCompleteInput:
        if (m_manager != nullptr)
            result = Guarded([&] { return m_manager->CompleteInput() != 0 ? 1 : 0; });
        break;
    case PropertyListNotifyCancel:
        result = Guarded([&] { return OnCancel(); });
        break;
    case PropertyListNotifyAlternative:
        result = Guarded([&] { return OnAlternative(info); });
        break;
    default:
        break;
    }
    if (alive)
        UpdateCommandUI();
    return result;
}

// The row in the list tells which parameter is meant, while info.row carries the new value. All
// three of command, row and value are needed; otherwise the answer is 0 and the manager is not
// called.
int CCommandBar::OnNewValue(const PropertyListNotifyInfo& info)
{
    CommandBase* command = RunningCommand();
    const CommandPropertyListItem* row = RowAt(info.rowIndex);
    ParameterItemBase* value = info.row != nullptr ? info.row->GetItem() : nullptr;
    if (command == nullptr || row == nullptr || value == nullptr)
        return 0;
    if (row->IsModifier()) {
        const int sub = GetModifierParameterOfRow(info.rowIndex);
        return sub >= 0 ? OnModifierValue(sub, value, info.flag) : 0;
    }
    const int index = GetParameterOfRow(info.rowIndex);
    if (index < 0 || index >= command->GetParameterCount())
        return 0;
    // The value must have the type of the alternative the parameter is on now; a value of another
    // type is refused before it reaches the manager.
    const ParameterItemBase* current = command->GetParameter(index)->GetCurrentItem();
    if (current == nullptr || current->GetType() != value->GetType())
        return 0;
    return m_manager->SetParameterValue(index, value, info.flag) != 0 ? 1 : 0;
}

int CCommandBar::OnTypedText(const PropertyListNotifyInfo& info)
{
    CommandBase* command = RunningCommand();
    const CommandPropertyListItem* row = RowAt(info.rowIndex);
    if (command == nullptr || row == nullptr)
        return 0;
    if (row->IsModifier()) {
        const int sub = GetModifierParameterOfRow(info.rowIndex);
        return sub >= 0 ? OnModifierText(sub, info.text, info.flag) : 0;
    }
    const int index = GetParameterOfRow(info.rowIndex);
    if (index < 0 || index >= command->GetParameterCount())
        return 0;
    const ParameterItemBase* current = command->GetParameter(index)->GetCurrentItem();
    // Where the notice brings no row, the type is taken from the item already shown in the list.
    const ParameterItemBase* typed = info.row != nullptr ? info.row->GetItem() : row->GetItem();
    if (current == nullptr || typed == nullptr || current->GetType() != typed->GetType())
        return 0;
    // After Enter the next row follows, as after Enter on a row left as it was.
    const int taken = info.flag != 0 ? m_manager->EnterParameterText(index, info.text) : m_manager->SetParameterText(index, info.text);
    return taken != 0 ? 1 : 0;
}

// Cancels one step at a time. A filled row is only cleared; an empty modifier row ends the
// modifier, and an empty main row ends the command. On a filled parameter that stays selected, the
// first cancel therefore clears it and the second ends the command.
int CCommandBar::OnCancel()
{
    if (m_manager == nullptr)
        return 0;
    // Without a running command there is no row to judge, so the manager just drops its input and
    // the notice counts as handled.
    if (!m_manager->HasRunningCommand()) {
        m_manager->CancelInput();
        return 1;
    }
    const int position = m_list->GetSelectedIndex();
    const CommandPropertyListItem* row = RowAt(position);
    if (row == nullptr)
        return 0;
    const bool filled = HoldsValue(row->GetItem());
    if (row->IsModifier()) {
        const int sub = GetModifierParameterOfRow(position);
        if (sub < 0)
            return 0;
        if (filled)
            return OnClearModifierRow(sub);
        return OnEndModifier();
    }
    const int index = GetParameterOfRow(position);
    if (index < 0)
        return 0;
    if (filled)
        return m_manager->ClearParameter(index, 0);
    m_manager->EndCommand();
    return 1;
}

int CCommandBar::OnAlternative(const PropertyListNotifyInfo& info)
{
    CommandBase* command = RunningCommand();
    const CommandPropertyListItem* row = RowAt(info.rowIndex);
    if (command == nullptr || row == nullptr || row->IsModifier() || (info.direction != 0 && info.direction != 1))
        return 0;
    const int index = GetParameterOfRow(info.rowIndex);
    if (index < 0 || index >= command->GetParameterCount())
        return 0;
    // Direction 0 steps back and 1 steps forward: from alternative 1 they lead to 0 and 2.
    const int alternative = command->GetParameter(index)->GetCurrentItemIndex() + (info.direction == 0 ? -1 : 1);
    return m_manager->SelectParameterItem(index, alternative);
}

// ---- the bar's commands ----

void CCommandBar::OnCommand(UINT id)
{
    QPointer<CCommandBar> alive(this);
    Guarded([&] {
        switch (id) {
        case IdEndCommand:
            if (m_manager != nullptr)
                m_manager->EndCommand();
            break;
        case IdCompleteInput:
            // This goes through the list and not straight to the manager; the manager's
            // CompleteInput is called when the list sends its complete-input notice.
            m_list->CompleteInput();
            break;
        case IdClearParameter:
            ClearSelectedParameter();
            break;
        case IdDeleteLastPoint:
            DeleteLastPoint();
            break;
        case IdNarrowSelection:
            NarrowSelection();
            break;
        default:
            if (id >= IdFirstModifierMenu && id <= IdLastModifierMenu)
                ApplyModifierMenu(id);
            break;
        }
        return 1;
    });
    if (alive)
        UpdateCommandUI();
}

// Clears like a cancel on a filled row, but an empty row is left alone, so this command does not
// end a modifier or the command.
void CCommandBar::ClearSelectedParameter()
{
    if (RunningCommand() == nullptr)
        return;
    const int position = m_list->GetSelectedIndex();
    const CommandPropertyListItem* row = RowAt(position);
    if (row == nullptr || !HoldsValue(row->GetItem()))
        return;
    if (row->IsModifier()) {
        const int sub = GetModifierParameterOfRow(position);
        if (sub >= 0)
            OnClearModifierRow(sub);
        return;
    }
    const int index = GetParameterOfRow(position);
    if (index >= 0)
        m_manager->ClearParameter(index, 0);
}

void CCommandBar::DeleteLastPoint()
{
    if (RunningCommand() == nullptr)
        return;
    const int position = m_list->GetSelectedIndex();
    const CommandPropertyListItem* row = RowAt(position);
    // The action stays enabled at all times, so this test decides whether there is anything to do:
    // only a main row holding a point array qualifies.
    if (row == nullptr || row->IsModifier() || row->GetItem() == nullptr || row->GetItem()->GetType() != ParameterItemTypePointArray)
        return;
    const int index = GetParameterOfRow(position);
    if (index >= 0)
        m_manager->RemoveLastPoint(index);
}

void CCommandBar::NarrowSelection()
{
    if (RunningCommand() == nullptr)
        return;
    // Unlike DeleteLastPoint, this accepts a modifier row too, as long as its item is a feature
    // group.
    const CommandPropertyListItem* row = RowAt(m_list->GetSelectedIndex());
    if (row == nullptr || row->GetItem() == nullptr || row->GetItem()->GetType() != ParameterItemTypeFeatureGroup)
        return;
    m_manager->NarrowSelection();
}

void CCommandBar::ApplyModifierMenu(UINT id)
{
    // Id 37258, for example, gives code 10, which is applied to the selected main row's parameter.
    // Id 37263 gives 0 and stops here, and a selected modifier row is ignored.
    const int code = ModifierCodeOfMenu(id);
    if (code == 0 || RunningCommand() == nullptr)
        return;
    const int position = m_list->GetSelectedIndex();
    const CommandPropertyListItem* row = RowAt(position);
    if (row == nullptr || row->IsModifier())
        return;
    const int index = GetParameterOfRow(position);
    if (index >= 0)
        OnApplyModifier(index, code);
}

void CCommandBar::UpdateCommandUI()
{
    const bool running = m_manager != nullptr && m_manager->HasRunningCommand();
    const CommandPropertyListItem* selected = RowAt(m_list->GetSelectedIndex());
    // Ids without an action are skipped, so the calls below need not check for one.
    auto enable = [this](UINT id, bool on) {
        if (QAction* action = GetCommandAction(id))
            action->setEnabled(on);
    };
    enable(IdEndCommand, running);
    enable(IdCompleteInput, selected != nullptr);
    enable(IdClearParameter, selected != nullptr);
    enable(IdDeleteLastPoint, true);
    const ParameterItemBase* item = selected != nullptr ? selected->GetItem() : nullptr;
    const auto* group = item != nullptr && item->GetType() == ParameterItemTypeFeatureGroup
        ? dynamic_cast<const FeatureGroupParameterItem*>(item)
        : nullptr;
    // Disabled only when the selected row holds a feature group with no features. Any other
    // selection, or none, leaves it enabled, and NarrowSelection itself checks the item type.
    enable(IdNarrowSelection, !(group != nullptr && group->GetFeatureCount() == 0));
    for (UINT id = IdFirstModifierMenu; id <= IdLastModifierMenu; ++id)
        enable(id, true);
}
