// The view context menus: general, command and feature menus, and the recent commands.
#include "CommandContextMenus.h"
#include "CommandManager.h"

#include "CommandBase.h"
#include "CommandParameter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "Feature2dBase.h"
#include "ListParameterItem.h"
#include "ParameterItemType.h"
#include "SelectionManager.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <cstdio>
#include <exception>

namespace {

// A menu entry: a text and its id; id 0 is a separator.
struct Entry {
    const char* text;
    UINT id;
};

constexpr UINT kRepeatId = 36986;
constexpr UINT kRecentId = 36987;
constexpr UINT kFirstParameterId = 37006;
constexpr UINT kLastParameterId = 37035;
constexpr UINT kFirstAlternativeId = 37036;
constexpr UINT kLastAlternativeId = 37136;
constexpr UINT kFirstChoiceId = 37146;
constexpr UINT kLastChoiceId = 37246;
constexpr UINT kOleObjectId = 57872;
constexpr UINT kNarrowSelectionId = 34133;
constexpr int kRecentLastIndex = 9;

const char* const kRepeatText = "前回のコマンド(&L)";

QAction* NewAction(QObject* parent, const char* text, UINT id)
{
    auto* action = new QAction(QString::fromUtf8(text), parent);
    action->setData(id);
    return action;
}

void AddEntries(QMenu* menu, std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries) {
        if (entry.id == 0)
            menu->addSeparator();
        else
            menu->addAction(NewAction(menu, entry.text, entry.id));
    }
}

QMenu* AddPopup(QMenu* menu, const char* title, std::initializer_list<Entry> entries)
{
    QMenu* popup = menu->addMenu(QString::fromUtf8(title));
    AddEntries(popup, entries);
    return popup;
}

// Every menu begins with the repeat entry and the recent submenu.
std::unique_ptr<QMenu> RepeatEntries()
{
    auto menu = std::make_unique<QMenu>();
    menu->addAction(NewAction(menu.get(), kRepeatText, kRepeatId));
    AddPopup(menu.get(), "最近のコマンド(&R)", {{"(なし)", kRecentId}});
    menu->addSeparator();
    return menu;
}

QAction* FindAction(const QMenu* menu, UINT id)
{
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->menu() == nullptr && action->data().toUInt() == id)
            return action;
    }
    return nullptr;
}

// Removes the entry of the id; 1 when it was there.
int RemoveEntry(QMenu* menu, UINT id)
{
    QAction* action = FindAction(menu, id);
    if (action == nullptr)
        return 0;
    menu->removeAction(action);
    delete action;
    return 1;
}

void RemoveSeparatorAt(QMenu* menu, int position)
{
    const QList<QAction*> actions = menu->actions();
    if (position >= 0 && position < actions.size() && actions[position]->isSeparator()) {
        menu->removeAction(actions[position]);
        delete actions[position];
    }
}

QMenu* FindSubmenu(const QMenu* menu, UINT firstId)
{
    for (QAction* action : menu->actions()) {
        QMenu* sub = action->menu();
        if (sub != nullptr && !sub->actions().isEmpty() && sub->actions().first()->data().toUInt() == firstId)
            return sub;
    }
    return nullptr;
}

QAction* ActionAt(const QMenu* menu, int position)
{
    const QList<QAction*> actions = menu->actions();
    return position >= 0 && position < actions.size() ? actions[position] : nullptr;
}

void InsertAt(QMenu* menu, int position, QAction* action)
{
    menu->insertAction(ActionAt(menu, position), action);
}

QAction* InsertSeparatorAt(QMenu* menu, int position)
{
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    InsertAt(menu, position, separator);
    return separator;
}

QMenu* InsertPopupAt(QMenu* menu, int position, const QString& title)
{
    auto* popup = new QMenu(title, menu);
    menu->insertMenu(ActionAt(menu, position), popup);
    return popup;
}

} // namespace

// --- Built menus -----------------------------------------------------------------------------

std::unique_ptr<QMenu> BuildViewContextMenu()
{
    std::unique_ptr<QMenu> menu = RepeatEntries();
    AddEntries(menu.get(), {
                               {"貼り付け(&P)\tCtrl+V", 57637},
                               {nullptr, 0},
                               {"図形の条件選択", 34131},
                               {nullptr, 0},
                               {"全図形表示(&A)", 34025},
                               {"2 点拡大(&W)", 34027},
                           });
    return menu;
}

std::unique_ptr<QMenu> BuildCommandContextMenu()
{
    std::unique_ptr<QMenu> menu = RepeatEntries();
    menu->addSeparator();
    AddEntries(menu.get(), {{"コマンドの終了(&E)", 36887}});
    return menu;
}

std::unique_ptr<QMenu> BuildFeatureContextMenu(const std::function<int(int kind)>& canExecute, int hasDocument,
    int oneOleObject)
{
    std::unique_ptr<QMenu> menu = RepeatEntries();
    QMenu* m = menu.get();
    AddEntries(m, {
                      {"選択図形の絞り込み", kNarrowSelectionId},
                      {nullptr, 0},
                      {"切り取り(&T)\tCtrl+X", 57635},
                      {"コピー(&C)\tCtrl+C", 57634},
                      {nullptr, 0},
                      {"移動(&O)", 33723},
                      {"複写(&O)", 33724},
                      {"回転(&W)", 33725},
                      {"削除(&D)", 57632},
                      {"トリム(&T)", 33753},
                      {nullptr, 0},
                      {"線調整(&A)", 33776},
                      {"オフセット(&O)", 33774},
                      {"丸め (フィレット)(&F)", 33763},
                      {"面取り(&H)", 33764},
                      {nullptr, 0},
                      {"図形変更(&F)...", 33823},
                      {"図形から設定を取得(&X)...", 33843},
                      {"文字編集(&T)...", 33783},
                      {"イメージ変更(&I)...", 33831},
                      {"オブジェクト変更(&B)...", 33832},
                      {"分解(&R)", 33793},
                      {"連続線を線に分解(&Q)", 33794},
                      {"グループ解除(&R)", 33603},
                      {"オブジェクト(&O)", kOleObjectId},
                      {nullptr, 0},
                      {"平行線(&Q)", 33416},
                  });
    QMenu* dimensions = AddPopup(m, "寸法(&D)",
        {
            {"長さ寸法(&L)", 33552},
            {"水平寸法(&H)", 33553},
            {"垂直寸法(&V)", 33554},
            {"平行寸法(&P)", 33555},
            {nullptr, 0},
            {"半径寸法(&R)", 33556},
            {"直径寸法(&D)", 33557},
            {nullptr, 0},
            {"角度寸法(&A)", 33558},
            {"円弧寸法(&C)", 33559},
        });
    m->addSeparator();
    AddEntries(m, {{"属性(&R)...", 33632}});
    QMenu* measures = AddPopup(m, "測定(&M)", {{"長さ測定(&L)", 34733}, {"角度測定(&A)", 34734}});
    AddEntries(m, {{"プロパティ(&P)", 36886}});

    auto test = [&canExecute](int kind) { return canExecute ? canExecute(kind) : 0; };
    static const struct {
        UINT id;
        int kind;
    } kTested[] = {
        {57635, 460}, {57634, 461}, {33723, 302}, {33724, 320}, {57632, 340}, {33753, 350}, {33776, 390},
        {33774, 380}, {33763, 360}, {33764, 361}, {33823, 420}, {33843, 430}, {33793, 440}, {33794, 441},
        {33603, 161}, {33783, 410}, {33831, 428}, {33832, 429}, {33416, 18},
    };
    for (const auto& entry : kTested) {
        if (!test(entry.kind))
            RemoveEntry(m, entry.id);
    }
    if (!hasDocument)
        RemoveEntry(m, 57635);
    if (!oneOleObject)
        RemoveEntry(m, kOleObjectId);
    else if (QAction* ole = FindAction(m, kOleObjectId))
        ole->setEnabled(false); // embedded objects stay passive

    // Dimensions, from the end so that the separators keep their positions.
    int removed = 0;
    removed += !test(156) && RemoveEntry(dimensions, 33558);
    removed += !test(157) && RemoveEntry(dimensions, 33559);
    if (removed == 2)
        RemoveSeparatorAt(dimensions, 7);
    removed = 0;
    removed += !test(154) && RemoveEntry(dimensions, 33556);
    removed += !test(155) && RemoveEntry(dimensions, 33557);
    if (removed == 2)
        RemoveSeparatorAt(dimensions, 4);
    removed = 0;
    for (int kind = 150; kind <= 153; ++kind)
        removed += !test(kind) && RemoveEntry(dimensions, static_cast<UINT>(33552 + kind - 150));
    const bool laterRemain = FindAction(dimensions, 33556) || FindAction(dimensions, 33557)
        || FindAction(dimensions, 33558) || FindAction(dimensions, 33559);
    if (removed == 4 && laterRemain)
        RemoveSeparatorAt(dimensions, 0);
    if (!test(501))
        RemoveEntry(measures, 34733);
    if (!test(502))
        RemoveEntry(measures, 34734);

    // Submenus left without an entry (or with only separators) go.
    for (QMenu* sub : {dimensions, measures}) {
        bool empty = true;
        for (const QAction* action : sub->actions())
            empty = empty && action->isSeparator();
        if (empty) {
            QAction* holder = sub->menuAction();
            m->removeAction(holder);
            delete sub;
        }
    }
    return menu;
}

UINT CommandMenuSettingEntry(int kind, const char** text)
{
    struct Row {
        int first, last;
        UINT id;
        const char* text;
    };
    static const Row rows[] = {
        {1, 4, 34632, "点設定(&P)..."},
        {10, 19, 34631, "一般図形設定(&S)..."},
        {30, 32, 34631, "一般図形設定(&S)..."},
        {40, 41, 34631, "一般図形設定(&S)..."},
        {50, 51, 34631, "一般図形設定(&S)..."},
        {60, 65, 34631, "一般図形設定(&S)..."},
        {80, 85, 34631, "一般図形設定(&S)..."},
        {100, 101, 34631, "一般図形設定(&S)..."},
        {110, 111, 34633, "文字設定(&T)..."},
        {120, 120, 34634, "引き出し線設定(&L)..."},
        {130, 130, 34635, "バルーン設定(&B)..."},
        {140, 141, 34637, "ハッチング設定(&H)..."},
        {150, 157, 34636, "寸法設定(&D)..."},
    };
    for (const Row& row : rows) {
        if (kind >= row.first && kind <= row.last) {
            if (text)
                *text = row.text;
            return row.id;
        }
    }
    return 0;
}

QPoint PlaceContextMenu(const QPoint& click, int fourthEntryOffset, int menuHeight, int workAreaBottom)
{
    int top = click.y() - fourthEntryOffset;
    if (top + menuHeight >= workAreaBottom)
        top = workAreaBottom - menuHeight;
    return QPoint(click.x(), top);
}

// --- The manager's menus ---------------------------------------------------------------------

void CommandManager::FillRecentCommandMenu(QMenu* menu, int position) const
{
    if (menu == nullptr)
        return;
    const int running = GetCommandIdOfKind(GetRunningCommandKind());
    int taken = m_history.GetAt(0);
    int start = 1;
    if (taken != -1 && taken == running) {
        taken = m_history.GetAt(1);
        start = 2;
    }
    if (taken == -1)
        return;
    QAction* repeat = ActionAt(menu, position);
    QAction* recentHolder = ActionAt(menu, position + 1);
    if (repeat == nullptr)
        return;
    repeat->setData(static_cast<UINT>(taken));
    repeat->setText(QString::fromUtf8(kRepeatText) + QStringLiteral("  ")
        + ToQString(GetCommandDisplayName(static_cast<UINT>(taken))));
    QMenu* recent = recentHolder ? recentHolder->menu() : nullptr;
    if (recent == nullptr || m_history.GetAt(start) == -1)
        return;
    recent->clear();
    for (int i = start; i <= kRecentLastIndex && m_history.GetAt(i) != -1; ++i) {
        const UINT id = static_cast<UINT>(m_history.GetAt(i));
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "&%d ", i - start + 1);
        auto* action = new QAction(QString::fromLatin1(prefix) + ToQString(GetCommandDisplayName(id)), recent);
        action->setData(id);
        recent->addAction(action);
    }
}

UINT CommandManager::RunContextMenu(QMenu* menu, const QPoint& screenPoint, int place,
    const std::vector<std::pair<UINT, std::function<void()>>>& actions)
{
    QPoint at = screenPoint;
    if (place && menu->actions().size() > 3) {
        menu->ensurePolished();
        const QRect fourth = menu->actionGeometry(menu->actions().at(3));
        const QScreen* screen = QGuiApplication::screenAt(screenPoint);
        if (screen == nullptr)
            screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
        at = PlaceContextMenu(screenPoint, fourth.top(), menu->sizeHint().height(), area.y() + area.height());
    }
    const UINT chosen = DialogService::Current().TrackPopupMenu(menu, at);
    if (chosen == 0 || chosen == kRepeatId || chosen == kRecentId)
        return chosen;
    for (const auto& [id, action] : actions) {
        if (id == chosen) {
            try {
                action();
            } catch (const std::exception&) {
                // A refused choice changes nothing.
            } catch (CException* e) {
                e->Delete();
            }
            return chosen;
        }
    }
    if (m_frameSite)
        m_frameSite->RouteCommand(chosen);
    return chosen;
}

void CommandManager::OnContextMenu(QWidget* window, const CPoint& screenPoint)
{
    const QPoint at(screenPoint.x, screenPoint.y);
    RestoreView();
    const SelectionManager* selection = GetSelectionManager();
    if (HasRunningCommand())
        ShowCommandContextMenu(window, at);
    else if (selection == nullptr || selection->IsSelectionEmpty())
        ShowViewContextMenu(window, at);
    else
        ShowFeatureContextMenu(window, at);
}

UINT CommandManager::ShowViewContextMenu(QWidget* /*parent*/, const QPoint& screenPoint)
{
    std::unique_ptr<QMenu> menu = BuildViewContextMenu();
    FillRecentCommandMenu(menu.get(), 0);
    return RunContextMenu(menu.get(), screenPoint, 0, {});
}

UINT CommandManager::ShowCommandContextMenu(QWidget* /*parent*/, const QPoint& screenPoint)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    std::unique_ptr<QMenu> menu = BuildCommandContextMenu();
    QMenu* m = menu.get();
    std::vector<std::pair<UINT, std::function<void()>>> actions;
    int position = 3;
    const char* settingText = nullptr;
    if (const UINT settingId = CommandMenuSettingEntry(command->GetKind(), &settingText)) {
        InsertAt(m, 3, NewAction(m, settingText, settingId));
        InsertSeparatorAt(m, 4);
        position = 5;
    }

    UINT alternativeId = kFirstAlternativeId;
    UINT choiceId = kFirstChoiceId;
    const int current = command->GetCurrentParameter();
    int pointEntry = 0, lengthEntry = 0, angleEntry = 0;
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        const CommandParameter* parameter = command->GetParameter(i);
        const ParameterItemBase* item = parameter ? parameter->GetCurrentItem() : nullptr;
        if (item == nullptr)
            continue;
        if (item->IsDirectEntry()) {
            const int type = item->GetType();
            pointEntry |= type == ParameterItemTypePoint || type == ParameterItemTypePointArray;
            lengthEntry |= type == ParameterItemTypeLength;
            angleEntry |= type == ParameterItemTypeAngle;
        }
        QAction* entry = nullptr;
        if (parameter->GetItemCount() >= 2) {
            QMenu* popup = InsertPopupAt(m, position, ToQString(item->GetName()));
            auto* group = new QActionGroup(popup);
            for (int a = 0; a < parameter->GetItemCount(); ++a) {
                const ParameterItemBase* alternative = parameter->GetItem(a);
                if (alternative == nullptr || alternativeId > kLastAlternativeId)
                    continue;
                auto* action = new QAction(ToQString(alternative->GetName()), popup);
                action->setData(alternativeId);
                action->setCheckable(true);
                action->setChecked(a == parameter->GetCurrentItemIndex());
                group->addAction(action);
                popup->addAction(action);
                actions.emplace_back(alternativeId++, [this, i, a] {
                    if (SelectParameterItem(i, a))
                        SelectParameter(i);
                });
            }
            entry = popup->menuAction();
        } else if (item->GetType() == ParameterItemTypeList) {
            const auto* list = static_cast<const ListParameterItem*>(item);
            QMenu* popup = InsertPopupAt(m, position, ToQString(item->GetName()));
            int chosen = -1;
            list->GetSelection(chosen);
            for (int c = 0; c < list->GetOptionCount(); ++c) {
                if (choiceId > kLastChoiceId)
                    break;
                auto* action = new QAction(ToQString(list->GetOptionText(c)), popup);
                action->setData(choiceId);
                action->setCheckable(true);
                action->setChecked(c == chosen);
                popup->addAction(action);
                actions.emplace_back(choiceId++, [this, i, c] {
                    CommandBase* top = GetRunningCommand();
                    const auto* held = top ? dynamic_cast<const ListParameterItem*>(top->GetParameterItem(i)) : nullptr;
                    if (held == nullptr)
                        return;
                    std::unique_ptr<ListParameterItem> value(static_cast<ListParameterItem*>(held->Clone()));
                    if (value->SetSelection(c))
                        SetParameterValue(i, value.get(), 1);
                });
            }
            entry = popup->menuAction();
        } else {
            const UINT id = kFirstParameterId + static_cast<UINT>(i);
            if (id > kLastParameterId)
                continue;
            entry = new QAction(ToQString(item->GetName()), m);
            entry->setData(id);
            InsertAt(m, position, entry);
            actions.emplace_back(id, [this, i] { SelectParameter(i); });
        }
        if (i == current) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
        ++position;
    }
    InsertSeparatorAt(m, position++);

    struct ModifierMenu {
        int wanted;
        const char* title;
        std::initializer_list<Entry> entries;
    };
    const ModifierMenu modifiers[] = {
        {pointEntry, "点入力", {{"相対点(&R)", 37261}, {"2 点中点(&M)", 37262}}},
        {lengthEntry, "長さ入力", {{"2 点距離(&2)", 37256}, {"図形長さ(&F)", 37257}}},
        {angleEntry, "角度入力", {{"2 点角度(&2)", 37258}, {"3 点角度(&3)", 37259}, {"図形角度(&F)", 37260}}},
    };
    int anyModifier = 0;
    for (const ModifierMenu& modifier : modifiers) {
        if (!modifier.wanted)
            continue;
        QMenu* popup = InsertPopupAt(m, position++, QString::fromUtf8(modifier.title));
        AddEntries(popup, modifier.entries);
        anyModifier = 1;
    }
    if (anyModifier)
        InsertSeparatorAt(m, position++);
    const int currentType = command->GetCurrentParameterType();
    if (currentType == ParameterItemTypeFeatureGroup || currentType == ParameterItemTypeFeatureList)
        InsertAt(m, position++, NewAction(m, "選択図形の絞り込み", kNarrowSelectionId));

    FillRecentCommandMenu(m, 0);
    return RunContextMenu(m, screenPoint, 1, actions);
}

UINT CommandManager::ShowFeatureContextMenu(QWidget* /*parent*/, const QPoint& screenPoint)
{
    Draw2dDocument* document = GetDraw2dDocument();
    const SelectionManager* selection = GetSelectionManager();
    int oneOle = 0;
    if (document != nullptr && selection != nullptr && selection->GetSelectedFeatureCount() == 1) {
        CDWordArray ids;
        selection->GetSelectedFeatureList(ids);
        const Feature2dBase* feature = ids.GetSize() == 1 ? document->GetFeature(static_cast<int>(ids[0])) : nullptr;
        oneOle = feature != nullptr && feature->GetFeatureType() == FeatureTypeOleObject ? 1 : 0;
    }
    std::unique_ptr<QMenu> menu = BuildFeatureContextMenu(
        [document](int kind) { return CommandBase::CanExecuteWithSelection(kind, document); }, document != nullptr ? 1 : 0,
        oneOle);
    FillRecentCommandMenu(menu.get(), 0);
    return RunContextMenu(menu.get(), screenPoint, 1, {});
}
