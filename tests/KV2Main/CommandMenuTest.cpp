/*
 * Checks the context menus a CommandManager opens: what they list, where they appear and what a
 * chosen entry does. The fixture wires the manager to fake sites and installs a reader as dialog
 * service, which turns the popup into text lines and returns a preset id as the choice. A test
 * sets that answer, calls OnContextMenu, then compares the lines, the ids routed to the frame or
 * the state of the running command. Other tests call the menu builders directly and dump the
 * result.
 */
#include "CommandTestUtil.h"

#include "CannedDialogService.h"
#include "CommandContextMenus.h"
#include "Cp932.h"
#include "FeatureGroupParameterItem.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "ListParameterItem.h"
#include "PointParameterItem.h"
#include "SelectionManager.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <set>

using namespace commandtest;

namespace {

// One line per entry: "text|id", "text|id|checked", "-" for a separator, "text>" and its
// entries indented by two spaces for a submenu.
void Dump(const QMenu* menu, QStringList& lines, const QString& indent = QString())
{
    // Separators are sorted out first, then submenus, so only plain entries print an id. An action
    // without data prints id 0, because an invalid QVariant converts to 0.
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            lines << indent + QStringLiteral("-");
        } else if (action->menu() != nullptr) {
            lines << indent + action->text() + QStringLiteral(">") + (action->isChecked() ? QStringLiteral("|checked") : QString());
            Dump(action->menu(), lines, indent + QStringLiteral("  "));
        } else {
            lines << indent + action->text() + QStringLiteral("|") + QString::number(action->data().toUInt())
                    + (action->isChecked() ? QStringLiteral("|checked") : QString());
        }
    }
}

QStringList Dump(const QMenu* menu)
{
    QStringList lines;
    Dump(menu, lines);
    return lines;
}

// Reads the menu as it is shown and picks the answer.
class MenuReader : public CannedDialogService {
public:
    UINT TrackPopupMenu(QMenu* menu, const QPoint& point) override
    {
        shown = Dump(menu);
        at = point;
        const QList<QAction*> actions = menu->actions();
        fourthTop = actions.size() > 3 ? menu->actionGeometry(actions[3]).top() : -1;
        height = menu->sizeHint().height();
        return answer;
    }
    UINT answer = 0;
    QStringList shown;
    QPoint at;
    int fourthTop = -1;
    int height = 0;
};

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

template <class Item>
Item Named(int id, const char* name)
{
    Item item;
    item.SetId(id);
    item.SetClearable(1);
    item.SetName(CStringFromUtf8(name));
    return item;
}

enum : UINT {
    IdC = 33402, // command ids of the table, only named in the history
};

// Members are constructed in the order they are declared: frameManager before the frame that is
// built from it, reader before the dialog service scope that is given its address. Keep that order
// when adding members.
class CommandMenuTest : public ::testing::Test {
protected:
    CommandMenuTest()
        : frame(frameManager), scoped(&reader)
    {
        AddTestRows();
        Scripts().clear();
        documentSite.document = &doc;
        manager = std::make_unique<CommandManager>();
        frameManager = manager.get();
        manager->SetCommandBarSink(&bar);
        manager->SetFrameSite(&frame);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        drawView.view = view.get();
        tab.drawView = &drawView;
    }
    ~CommandMenuTest() override
    {
        // The manager goes first, so the scripts, the sites and the view it was given still exist
        // while it is destroyed.
        manager.reset();
        Scripts().clear();
    }
    // Starts a scripted command that runs as the kind.
    void Start(int kind, std::function<void(CommandBase&)> setUp)
    {
        Scripts()[KindA].remember = 0;
        // The lambda stays in the table after Start has returned, so kind and setUp are captured
        // by value. For another kind, say 10, it runs the test's set-up, copies the script to
        // entry 10 and gives the command creation data with kind 10 and its old name. From then on
        // a change to one entry does not reach the other.
        Scripts()[KindA].setUp = [this, kind, setUp](CommandBase& c) {
            setUp(c);
            if (kind != KindA) {
                Scripts()[kind] = Scripts()[KindA];
                c.SetCreationData(manager.get(), kind, c.GetName());
            }
        };
        ASSERT_EQ(manager->StartCommand(KindA), 1);
    }
    QString Name(UINT id) const { return ToQString(manager->GetCommandDisplayName(id)); }

    TestDocument doc;
    FakeDocument documentSite;
    FakeBar bar;
    CommandManager* frameManager = nullptr;
    FakeFrame frame;
    FakeTabView tab;
    FakeDrawView drawView;
    FakeWindow window;
    std::unique_ptr<Draw2dView> view;
    MenuReader reader;
    ScopedDialogService scoped;
    std::unique_ptr<CommandManager> manager;
};

// --- Repeat entries --------------------------------------------------------------------------

TEST_F(CommandMenuTest, AnEmptyHistoryLeavesTheResourceTextsThatRunNothing)
{
    for (UINT answer : {36986u, 36987u}) {
        reader.answer = answer;
        manager->OnContextMenu(nullptr, CPoint(10, 10));
        ASSERT_GE(reader.shown.size(), 3);
        EXPECT_EQ(reader.shown[0], U("前回のコマンド(&L)|36986"));
        EXPECT_EQ(reader.shown[1], U("最近のコマンド(&R)>"));
        EXPECT_EQ(reader.shown[2], U("  (なし)|36987"));
    }
    EXPECT_TRUE(frame.routed.empty());
    EXPECT_EQ(manager->HasRunningCommand(), 0);
}

// With neither a selection nor a running command the general menu opens at the click point itself,
// without the upward shift of the command and feature menus.
TEST_F(CommandMenuTest, TheGeneralMenuIsShownAtThePoint)
{
    manager->OnContextMenu(nullptr, CPoint(120, 80));
    EXPECT_EQ(reader.at, QPoint(120, 80));
    EXPECT_EQ(reader.shown.mid(3), (QStringList{U("-"), U("貼り付け(&P)\tCtrl+V|57637"), U("-"), U("図形の条件選択|34131"),
                                        U("-"), U("全図形表示(&A)|34025"), U("2 点拡大(&W)|34027")}));
}

TEST_F(CommandMenuTest, TheRunningCommandIsSkippedByTheRepeatEntry)
{
    manager->AddToHistory(IdC);
    manager->AddToHistory(IdB);
    Scripts()[KindA].remember = 0;
    Scripts()[KindA].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Named<PointParameterItem>(1, "P"))); };
    ASSERT_EQ(manager->ExecuteCommand(IdA), 1); // newest: the running command
    ASSERT_EQ(manager->HasRunningCommand(), 1);
    const std::unique_ptr<QMenu> menu = BuildCommandContextMenu();
    manager->FillRecentCommandMenu(menu.get(), 0);
    const QStringList lines = Dump(menu.get());
    EXPECT_EQ(lines[0], U("前回のコマンド(&L)  ") + Name(IdB) + QStringLiteral("|") + QString::number(IdB));
    EXPECT_EQ(lines[2], QStringLiteral("  &1 ") + Name(IdC) + QStringLiteral("|") + QString::number(IdC));
    EXPECT_EQ(lines[3], U("-"));
}

TEST_F(CommandMenuTest, TwelveEntriesShowAtMostNineRecentOnes)
{
    // The last id, IdC + 11, is the newest and goes to the repeat entry. The submenu shows IdC +
    // 10 down to IdC + 2; IdC + 1 and IdC drop out, which keeps the mnemonics to the digits 1 to
    // 9.
    for (UINT i = 0; i < 12; ++i)
        manager->AddToHistory(IdC + i);
    const std::unique_ptr<QMenu> menu = BuildViewContextMenu();
    manager->FillRecentCommandMenu(menu.get(), 0);
    const QList<QAction*> top = menu->actions();
    EXPECT_EQ(top[0]->data().toUInt(), IdC + 11);
    const QList<QAction*> recent = top[1]->menu()->actions();
    ASSERT_EQ(recent.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(recent[i]->text().startsWith(QStringLiteral("&%1 ").arg(i + 1)));
        EXPECT_EQ(recent[i]->data().toUInt(), IdC + 10 - static_cast<UINT>(i));
    }
}

TEST_F(CommandMenuTest, AChosenHistoryEntryIsRoutedAsAMenuCommand)
{
    manager->AddToHistory(IdC);
    reader.answer = IdC;
    manager->OnContextMenu(nullptr, CPoint(0, 0));
    EXPECT_EQ(frame.routed, (std::vector<UINT>{IdC}));
}

// --- Command menu ----------------------------------------------------------------------------

TEST_F(CommandMenuTest, TheCommandMenuOfAGeneralFeatureCommand)
{
    Start(10, [](CommandBase& c) {
        auto start = Named<PointParameterItem>(1, "始点");
        start.SetDirectEntry(1);
        c.AddParameter(OneItem(start));
        c.AddParameter(OneItem(Named<PointParameterItem>(2, "終点")));
        auto* several = new CommandParameter;
        // The cast binds the temporary to a const reference so that its address can be taken. The
        // temporary ends with the statement, so the pointer is good only during the call.
        several->AddItem(&static_cast<const ParameterItemBase&>(Named<PointParameterItem>(3, "点")));
        several->AddItem(&static_cast<const ParameterItemBase&>(Named<FeatureGroupParameterItem>(4, "図形")));
        several->AddItem(&static_cast<const ParameterItemBase&>(Named<PointParameterItem>(5, "中心")));
        several->SetCurrentItem(1);
        c.AddParameter(several);
        auto list = Named<ListParameterItem>(6, "方向");
        list.SetOptionsText(CStringFromUtf8("左|右"));
        list.SetSelection(1);
        c.AddParameter(OneItem(list));
    });
    ASSERT_EQ(manager->SelectParameter(2), 1);
    manager->OnContextMenu(nullptr, CPoint(0, 0));
    // A plain parameter entry is 37006 plus the parameter index, an alternative 37036 plus its
    // index, a list choice 37146 plus its index. The checks have three sources: the current
    // parameter is 2, its current alternative is 1, which also gives the submenu its title, and
    // the list's selection is 1.
    const QStringList expected = {
        U("前回のコマンド(&L)|36986"),
        U("最近のコマンド(&R)>"),
        U("  (なし)|36987"),
        U("-"),
        U("一般図形設定(&S)...|34631"),
        U("-"),
        U("始点|37006"),
        U("終点|37007"),
        U("図形>|checked"),
        U("  点|37036"),
        U("  図形|37037|checked"),
        U("  中心|37038"),
        U("方向>"),
        U("  左|37146"),
        U("  右|37147|checked"),
        U("-"),
        U("点入力>"),
        U("  相対点(&R)|37261"),
        U("  2 点中点(&M)|37262"),
        U("-"),
        U("選択図形の絞り込み|34133"),
        U("-"),
        U("コマンドの終了(&E)|36887"),
    };
    EXPECT_EQ(reader.shown, expected);
}

TEST_F(CommandMenuTest, ChosenEntriesActAsShown)
{
    Start(KindA, [](CommandBase& c) {
        // Indexes 0 to 10 are points, which puts the alternatives at index 11 and the list at
        // index 12.
        for (int i = 0; i < 11; ++i)
            c.AddParameter(OneItem(Named<PointParameterItem>(i + 1, "P")));
        auto* several = new CommandParameter;
        several->AddItem(&static_cast<const ParameterItemBase&>(Named<PointParameterItem>(20, "A")));
        several->AddItem(&static_cast<const ParameterItemBase&>(Named<PointParameterItem>(21, "B")));
        several->SetCurrentItem(0);
        c.AddParameter(several);
        auto list = Named<ListParameterItem>(22, "L");
        list.SetOptionsText(CStringFromUtf8("x|y|z"));
        list.SetSelection(0);
        c.AddParameter(OneItem(list));
    });
    // The eleventh parameter's entry (37016) works too.
    reader.answer = 37016;
    manager->OnContextMenu(nullptr, CPoint(0, 0));
    EXPECT_EQ(manager->GetRunningCommand()->GetCurrentParameter(), 10);

    // 37037 less 37036 is alternative 1. Choosing it does two things: it switches the alternative
    // and makes parameter 11 the current one.
    reader.answer = 37037; // the second alternative of parameter 11
    manager->OnContextMenu(nullptr, CPoint(0, 0));
    EXPECT_EQ(manager->GetRunningCommand()->GetParameter(11)->GetCurrentItemIndex(), 1);
    EXPECT_EQ(manager->GetRunningCommand()->GetCurrentParameter(), 11);

    reader.answer = 37148; // the third choice of the list
    manager->OnContextMenu(nullptr, CPoint(0, 0));
    // Starts at -1, so a read that stores nothing fails the check. 37148 less 37146 is choice 2.
    int chosen = -1;
    static_cast<const ListParameterItem*>(manager->GetRunningCommand()->GetParameterItem(12))->GetSelection(chosen);
    EXPECT_EQ(chosen, 2);
    EXPECT_TRUE(frame.routed.empty());

    reader.answer = 36887; // not the manager's own: routed
    manager->OnContextMenu(nullptr, CPoint(0, 0));
    EXPECT_EQ(frame.routed, (std::vector<UINT>{36887}));
}

TEST_F(CommandMenuTest, ARefusedAlternativeChangesNothing)
{
    Start(KindA, [](CommandBase& c) {
        auto* several = new CommandParameter;
        several->AddItem(&static_cast<const ParameterItemBase&>(Named<PointParameterItem>(1, "A")));
        several->AddItem(&static_cast<const ParameterItemBase&>(Named<PointParameterItem>(2, "B")));
        several->SetCurrentItem(0);
        c.AddParameter(several);
    });
    Scripts()[KindA].allowAlternative = 0;
    reader.answer = 37037;
    manager->OnContextMenu(nullptr, CPoint(0, 0));
    EXPECT_EQ(manager->GetRunningCommand()->GetParameter(0)->GetCurrentItemIndex(), 0);
}

TEST_F(CommandMenuTest, ParameterEntriesStopAtTheEndOfTheirBlock)
{
    // Parameter entries have the thirty ids from 37006 to 37035. Parameters 0 to 29 fill them; 30
    // and 31 get no entry, because 37036 and 37037 already belong to the alternatives.
    Start(KindA, [](CommandBase& c) {
        for (int i = 0; i < 32; ++i)
            c.AddParameter(OneItem(Named<PointParameterItem>(i + 1, "P")));
    });
    manager->OnContextMenu(nullptr, CPoint(0, 0));
    std::set<UINT> ids;
    // Field 1 is the text between the first and second bar, so a checked line still yields its id.
    // Separators and submenu titles yield 0, which no check asks for.
    for (const QString& line : reader.shown)
        ids.insert(line.section(QLatin1Char('|'), 1, 1).toUInt());
    EXPECT_TRUE(ids.count(37035));
    EXPECT_FALSE(ids.count(37036));
    EXPECT_FALSE(ids.count(37037));
}

TEST_F(CommandMenuTest, SettingEntriesByKind)
{
    // An id of 0 means that the kind has no setting entry. The pair 157 and 158 marks the end of a
    // range: 157 still gives 34636, 158 gives nothing.
    const struct {
        int kind;
        UINT id;
    } cases[] = {{1, 34632}, {4, 34632}, {10, 34631}, {33, 0}, {65, 34631}, {101, 34631}, {111, 34633},
        {120, 34634}, {130, 34635}, {141, 34637}, {150, 34636}, {157, 34636}, {158, 0}, {300, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CommandMenuSettingEntry(c.kind, nullptr), c.id) << c.kind;
}

// --- Feature menu ----------------------------------------------------------------------------

TEST_F(CommandMenuTest, TheFeatureMenuKeepsWhatTheSelectionAllows)
{
    // Kinds 150 to 153 belong to the dimension entries 33552 to 33555, the id being 33552 plus the
    // kind less 150. The predicate refuses the rest.
    const auto linearOnly = [](int kind) { return kind >= 150 && kind <= 153 ? 1 : 0; };
    const std::unique_ptr<QMenu> menu = BuildFeatureContextMenu(linearOnly, 1, 0);
    const QStringList lines = Dump(menu.get());
    const int at = static_cast<int>(lines.indexOf(U("寸法(&D)>")));
    ASSERT_GE(at, 0);
    // The fifth line is not indented: it is the main menu's separator after the submenu. So the
    // submenu ends with its fourth entry and keeps no separator of its own.
    EXPECT_EQ(lines.mid(at + 1, 5), (QStringList{U("  長さ寸法(&L)|33552"), U("  水平寸法(&H)|33553"),
                                        U("  垂直寸法(&V)|33554"), U("  平行寸法(&P)|33555"), U("-")}));
    EXPECT_EQ(lines.indexOf(U("測定(&M)>")), -1);
    for (const char* gone : {"切り取り(&T)\tCtrl+X|57635", "移動(&O)|33723", "オブジェクト(&O)|57872", "平行線(&Q)|33416"})
        EXPECT_EQ(lines.indexOf(U(gone)), -1) << gone;
    EXPECT_NE(lines.indexOf(U("回転(&W)|33725")), -1);
    EXPECT_NE(lines.indexOf(U("プロパティ(&P)|36886")), -1);
}

TEST_F(CommandMenuTest, DimensionSeparatorsFollowWhatIsLeft)
{
    // The submenu has three groups: kinds 150 to 153, 154 and 155, 156 and 157. A separator stands
    // only between groups that still have entries. With 154 and 156 the first group is empty, so
    // nothing precedes 33556; with 156 alone no separator is left.
    const struct {
        std::set<int> kinds;
        QStringList ids; // the submenu, "-" for separators
    } cases[] = {
        {{150, 151, 152, 153, 154, 155, 156, 157},
            {"33552", "33553", "33554", "33555", "-", "33556", "33557", "-", "33558", "33559"}},
        {{154, 156}, {"33556", "-", "33558"}},
        {{150, 157}, {"33552", "-", "33559"}},
        {{156}, {"33558"}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QMenu> menu
            = BuildFeatureContextMenu([&c](int kind) { return c.kinds.count(kind) ? 1 : 0; }, 1, 0);
        QStringList got;
        for (const QAction* action : menu->actions()) {
            if (action->menu() && action->text() == U("寸法(&D)")) {
                for (const QAction* entry : action->menu()->actions())
                    got << (entry->isSeparator() ? QStringLiteral("-") : QString::number(entry->data().toUInt()));
            }
        }
        EXPECT_EQ(got, c.ids);
    }
}

// Even when the predicate allows everything, the last two arguments decide: (1, 1) shows the
// object entry greyed out, (1, 0) leaves it out but keeps the cut entry, and (0, 0) drops the cut
// entry too.
TEST_F(CommandMenuTest, TheObjectEntryOnlyForOneOleObjectAndDisabled)
{
    const auto all = [](int) { return 1; };
    const std::unique_ptr<QMenu> ole = BuildFeatureContextMenu(all, 1, 1);
    const std::unique_ptr<QMenu> other = BuildFeatureContextMenu(all, 1, 0);
    const std::unique_ptr<QMenu> noDocument = BuildFeatureContextMenu(all, 0, 0);
    QAction* entry = nullptr;
    for (QAction* action : ole->actions())
        entry = action->data().toUInt() == 57872 ? action : entry;
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_EQ(Dump(other.get()).indexOf(U("オブジェクト(&O)|57872")), -1);
    EXPECT_NE(Dump(other.get()).indexOf(U("切り取り(&T)\tCtrl+X|57635")), -1);
    EXPECT_EQ(Dump(noDocument.get()).indexOf(U("切り取り(&T)\tCtrl+X|57635")), -1);
}

TEST_F(CommandMenuTest, ASelectionOpensTheFeatureMenu)
{
    // The line is selected while no command runs. The property entry 36886 is not among the lines
    // of the general menu, so finding it shows that the selection brought up another menu.
    const long layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    line.SetLayerID(layer);
    const int id = doc.AddFeature(&line, doc.GetActiveDrawingFeature(), 0);
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeature(id, 0), 1);
    manager->OnContextMenu(nullptr, CPoint(0, 0));
    EXPECT_NE(reader.shown.indexOf(U("プロパティ(&P)|36886")), -1);
}

// --- Placement -------------------------------------------------------------------------------

TEST(ContextMenuPlacementTest, TheFourthEntryMeetsTheClickUnlessTheBottomIsReached)
{
    // The top is the smaller of click less offset and bottom less height; x stays as it is. 300 -
    // 40 gives 260, which ends at 460 and fits. 900 - 40 gives 860, which is too low, so 1000 -
    // 200 = 800 is taken.
    const struct {
        QPoint click;
        int offset, height, bottom;
        QPoint expected;
    } cases[] = {
        {{100, 300}, 40, 200, 1000, {100, 260}},
        {{100, 900}, 40, 200, 1000, {100, 800}}, // would end at 1060
        {{100, 840}, 40, 200, 1000, {100, 800}}, // would end exactly at the bottom
        {{100, 839}, 40, 200, 1000, {100, 799}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceContextMenu(c.click, c.offset, c.height, c.bottom), c.expected);
}

TEST_F(CommandMenuTest, TheCommandMenuIsPlacedAtItsFourthEntry)
{
    Start(KindA, [](CommandBase& c) { c.AddParameter(OneItem(Named<PointParameterItem>(1, "P"))); });
    manager->OnContextMenu(nullptr, CPoint(50, 200));
    // Guards the sum below, since -1 would mean a menu of fewer than four entries.
    ASSERT_GT(reader.fourthTop, 0);
    EXPECT_EQ(reader.at.x(), 50);
    EXPECT_EQ(reader.at.y() + reader.fourthTop, 200);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Two pixels above the lower edge there is no room below the click, so the menu's end must lie
    // on that edge. The edge is y plus height, because QRect::bottom() returns one less.
    const int low = area.y() + area.height() - 2;
    manager->OnContextMenu(nullptr, CPoint(50, low));
    EXPECT_EQ(reader.at.x(), 50);
    EXPECT_EQ(reader.at.y() + reader.height, area.y() + area.height());
}

// The rule is that of the command menu: the top of the fourth entry lies at the clicked height
// 150, so the menu opens fourthTop above it.
TEST_F(CommandMenuTest, TheFeatureMenuIsPlacedAtItsFourthEntry)
{
    const long layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    line.SetLayerID(layer);
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeature(doc.AddFeature(&line, doc.GetActiveDrawingFeature(), 0), 0), 1);
    manager->OnContextMenu(nullptr, CPoint(70, 150));
    ASSERT_GT(reader.fourthTop, 0);
    EXPECT_EQ(reader.at, QPoint(70, 150 - reader.fourthTop));
}

} // namespace
