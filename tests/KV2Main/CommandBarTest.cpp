// The command bar over a real command manager: rows, alternatives, Esc, values, the recent
// combo, the input toolbar and the layout.
#include "CommandTestUtil.h"
#include "PropertyListTestUtil.h"

#include "CCommandBar.h"
#include "CCommandComboBox.h"
#include "CCommandToolBar.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "FeatureGroupParameterItem.h"
#include "LayerFeature.h"
#include "ListParameterItem.h"
#include "Paper2dFeature.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

#include <string>
#include <vector>

using namespace commandtest;

namespace {

// Rows of their own for the recent-command combo.
constexpr int kFirstRecentKind = 9101;
// Ids, kinds and names run in step: row i has id 61101 + i, kind 9101 + i and the name "C"
// followed by i + 1. The tests go from one to the other by this offset.
constexpr int kFirstRecentId = 61101;
// One more than the combo's limit of ten, so that running them all pushes the oldest entry out.
constexpr int kRecentRows = 11;

void AddRecentRows()
{
    // Both vectors are static because the command table is given the address of each row, and a
    // row points into the text of its name. They have to outlive every test that uses the table.
    static std::vector<std::string> names;
    static std::vector<CommandTableEntry> rows;
    // The initializer of a local static runs once per process, so the rows are registered once
    // although every fixture constructor calls this function.
    static const bool added = [] {
        for (int i = 0; i < kRecentRows; ++i)
            names.push_back("C" + std::to_string(i + 1));
        // The names are complete before the first c_str() is taken. Growing the vector moves its
        // strings, and a short string moved this way would leave the pointer in an earlier row
        // dangling.
        for (int i = 0; i < kRecentRows; ++i)
            rows.push_back({static_cast<UINT>(kFirstRecentId + i), kFirstRecentKind + i, names[static_cast<size_t>(i)].c_str(), "ScriptCommand"});
        // For the same reason the addresses are handed out only after the rows vector has stopped
        // growing.
        for (const CommandTableEntry& row : rows)
            CommandTable::AddRow(&row);
        return true;
    }();
    (void)added;
}

/// Counts the Esc calls that reach the manager with no command running.
class TestManager : public CommandManager {
public:
    // The base class is not called, so an Esc with nothing running has no effect beyond the count.
    void CancelInput() override { ++cancels; }
    int cancels = 0;
};

// Builds an item that can be cleared and edited, which the Esc, clear and typing tests rely on. By
// default it is required and allows direct entry; the toolbar tests pass 0 for directEntry to take
// the entry menu away.
template <class Item>
Item Named(const char* name, int optional = 0, int directEntry = 1)
{
    Item item;
    item.SetName(CStringFromUtf8(name));
    item.SetOptional(optional);
    item.SetDirectEntry(directEntry);
    item.SetClearable(1);
    item.SetEditable(1);
    return item;
}

// A real manager, view and bar stand over fake document, tab and window sites. A test first
// describes a command in Scripts(), then starts it through the manager, and reads the outcome from
// the command (Top), the rows (List) and the script's counters (Own).
class CommandBarTest : public WidgetApplicationTest {
protected:
    CommandBarTest()
    {
        AddTestRows();
        AddRecentRows();
        // Scripts() is shared by the tests, so it is emptied here and again in the destructor; a
        // set-up or result left over would change the next command.
        Scripts().clear();
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        documentSite.document = &doc;
        manager = std::make_unique<TestManager>();
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(doc.GetPaperFeature());
        view->SetActiveDrawingFeature(doc.GetPaperFeature());
        view->GetGraphicManager().SetDeviceSize(400, 300);
        // The world area has the same size as the device, 400 by 300, so one drawing unit is one
        // pixel.
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        drawView.view = view.get();
        tab.drawView = &drawView;
        bar = std::make_unique<CCommandBar>();
        // The bar has to know its manager before a command starts, since the rows, the combo entry
        // and the toolbar are all checked after a start through that manager.
        bar->SetCommandManager(manager.get());
        bar->resize(260, 420);
        // The recent rows' commands wait for a point.
        for (int i = 0; i < kRecentRows; ++i)
            Scripts()[kFirstRecentKind + i].setUp = [](CommandBase& c) { c.AddParameter(OneItem(PointParameterItem())); };
    }
    ~CommandBarTest() override
    {
        // The bar goes before the manager it points to. Events still queued are then delivered
        // while the document, the sites and the scripts exist.
        bar.reset();
        manager.reset();
        ProcessEvents();
        Scripts().clear();
    }

    // Needed by tests that look at focus or geometry: the bar must be visible and its window
    // active before setFocus on a child shows in hasFocus.
    void Show()
    {
        bar->show();
        bar->activateWindow();
        QApplication::setActiveWindow(bar.get());
        ProcessEvents();
    }
    /// Starts KindA with the parameters the set-up adds.
    void Start(std::function<void(CommandBase&)> setUp, int remember = 0)
    {
        // The script is filled in before StartCommand, because the command adds its parameters
        // from setUp while it starts. A failed ASSERT in this helper leaves only the helper, and
        // the calling test goes on.
        Scripts()[KindA].setUp = std::move(setUp);
        Scripts()[KindA].remember = remember;
        ASSERT_EQ(manager->StartCommand(KindA), 1);
        ProcessEvents();
    }
    CommandBase* Top() const { return manager->GetRunningCommand(); }
    Script& Own() { return Scripts()[KindA]; }
    CPropertyListWnd& List() const { return *bar->GetParameterList(); }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (int i = 0; i < List().GetRowCount(); ++i)
            captions.push_back(Utf8(List().GetRow(i)->GetCaption()));
        return captions;
    }
    void Press(int key)
    {
        // The event is sent straight to the list, so it arrives there even when an editor or the
        // combo has the focus. PressKey is used where the focused editor has to get the key.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&List(), &press);
        ProcessEvents();
    }
    void Trigger(UINT id)
    {
        QAction* action = bar->GetCommandAction(id);
        ASSERT_NE(action, nullptr);
        // The enabled states are refreshed first, so the action is triggered in the state that
        // belongs to the current command and row.
        bar->UpdateCommandUI();
        action->trigger();
        ProcessEvents();
    }
    int PointCount(int index)
    {
        // The cast is unchecked: a command must be running and the index must name a parameter
        // whose current item is a point array.
        return static_cast<PointArrayParameterItem*>(Top()->GetParameterItem(index))->GetPointCount();
    }

    // The order of these members matters, because they are destroyed from the last to the first:
    // the bar, manager and view go before the window, sites and document they were given.
    TestDocument doc;
    long layer = -1;
    FakeDocument documentSite;
    FakeTabView tab;
    FakeDrawView drawView;
    FakeWindow window;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<TestManager> manager;
    std::unique_ptr<CCommandBar> bar;
};

void LineParameters(CommandBase& c)
{
    // Two required points at 0 and 1, then an optional length at 2 and an optional angle at 3. The
    // tests address the rows by these positions.
    c.AddParameter(OneItem(Named<PointParameterItem>("始点")));
    c.AddParameter(OneItem(Named<PointParameterItem>("終点")));
    c.AddParameter(OneItem(Named<LengthParameterItem>("長さ", 1)));
    c.AddParameter(OneItem(Named<AngleParameterItem>("角度", 1)));
}

// ---- showing a command ----

TEST_F(CommandBarTest, ShowsOneRowPerParameterWithTheCurrentSelected)
{
    Show();
    Start(LineParameters);
    // The two optional parameters show their names in parentheses; the required ones show the
    // plain name.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"始点", "終点", "(長さ)", "(角度)"}));
    EXPECT_EQ(List().GetSelectedIndex(), Top()->GetCurrentParameter());
    EXPECT_EQ(List().GetSelectedIndex(), 0);
    EXPECT_EQ(List().HasFocusInside(), 1);
    EXPECT_EQ(List().IsArrowsShown(), 1);
    EXPECT_EQ(List().IsBoldWhenValued(), 1);

    // Filling parameter 0 marks its row as finished and moves the selection on to the next empty
    // one, row 1.
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(1, 2), 0, 0), 1);
    EXPECT_EQ(List().GetRow(0)->HasFinishedValue(), 1);
    EXPECT_EQ(List().GetRow(1)->HasFinishedValue(), 0);
    EXPECT_EQ(List().GetSelectedIndex(), 1);
}

TEST_F(CommandBarTest, ComboTopEntryCarriesTheKindUnlessRecallIsOff)
{
    // The text is "A" in both passes and only the stored kind differs. A kind of 0 marks an entry
    // that names the command but cannot start it again.
    for (int remember : {1, 0}) {
        Start(LineParameters, remember);
        CCommandComboBox* combo = bar->GetComboBox();
        EXPECT_EQ(combo->itemText(0), QStringLiteral("A"));
        EXPECT_EQ(combo->GetKindAt(0), remember ? KindA : 0) << remember;
        EXPECT_EQ(combo->currentIndex(), 0);
        manager->EndCommand();
    }
}

TEST_F(CommandBarTest, ClearCommandEmptiesTheRowsAndKeepsTheEntries)
{
    Start(LineParameters);
    ASSERT_EQ(List().GetRowCount(), 4);
    bar->ClearCommand();
    EXPECT_EQ(List().GetRowCount(), 0);
    // Index -1 leaves the combo showing no entry, while the one made by the start is still in its
    // list.
    EXPECT_EQ(bar->GetComboBox()->currentIndex(), -1);
    EXPECT_EQ(bar->GetComboBox()->count(), 1);
    // Type 0 is what the toolbar reports when no parameter row decides its buttons.
    EXPECT_EQ(bar->GetToolBar()->GetItemType(), 0);
}

// ---- alternatives ----

class CommandBarAlternativeTest : public CommandBarTest, public ::testing::WithParamInterface<bool> { };

TEST_P(CommandBarAlternativeTest, RightArrowChoosesTheNextAlternative)
{
    // The same steps run once with the Right key and once with a click on the arrow, so both ways
    // must obey the same refusal and the same end stop.
    const bool byClick = GetParam();
    Show();
    Start([](CommandBase& c) {
        const LengthParameterItem length = Named<LengthParameterItem>("長さ");
        const AngleParameterItem angle = Named<AngleParameterItem>("角度");
        const PointParameterItem point = Named<PointParameterItem>("点");
        auto* parameter = new CommandParameter;
        parameter->AddItem(&length);
        parameter->AddItem(&angle);
        parameter->AddItem(&point);
        // Starting on the middle one of three alternatives gives the row an arrow on both sides.
        parameter->SetCurrentItem(1);
        c.AddParameter(parameter);
    });
    ASSERT_EQ(List().GetRowCount(), 1);
    EXPECT_EQ(List().GetRow(0)->HasPreviousAlternative(), 1);
    EXPECT_EQ(List().GetRow(0)->HasNextAlternative(), 1);

    // Each step starts with the focus in the list, wherever the step before left it.
    auto right = [&] {
        List().setFocus();
        ProcessEvents();
        if (byClick) {
            const QRect caption = List().GetCaptionRect(0);
            // The arrow for the next alternative is at the right end of the caption cell, so the
            // click lands 7 pixels inside that edge.
            Click(&List(), QPoint(caption.right() - 7, caption.center().y()));
            ProcessEvents();
        } else {
            Press(Qt::Key_Right);
        }
    };

    // The command refuses the change. The parameter stays on alternative 1 and the row must still
    // show 角度, because a row that moved on alone would no longer match its parameter.
    Own().allowAlternative = 0;
    right();
    EXPECT_EQ(Top()->GetParameter(0)->GetCurrentItemIndex(), 1);
    EXPECT_EQ(Utf8(List().GetRow(0)->GetCaption()), "角度");
    EXPECT_EQ(List().GetRow(0)->HasNextAlternative(), 1);

    Own().allowAlternative = 1;
    right();
    // Now the step goes from 1 to 2, the last alternative: the row loses its arrow for a next one,
    // and the toolbar changes to the point type.
    EXPECT_EQ(Top()->GetParameter(0)->GetCurrentItemIndex(), 2);
    EXPECT_EQ(Utf8(List().GetRow(0)->GetCaption()), "点");
    EXPECT_EQ(List().GetRow(0)->HasPreviousAlternative(), 1);
    EXPECT_EQ(List().GetRow(0)->HasNextAlternative(), 0);
    EXPECT_EQ(bar->GetToolBar()->GetItemType(), ParameterItemTypePoint);

    // Past the last alternative nothing changes.
    right();
    EXPECT_EQ(Top()->GetParameter(0)->GetCurrentItemIndex(), 2);
}

INSTANTIATE_TEST_SUITE_P(KeyOrClick, CommandBarAlternativeTest, ::testing::Values(false, true));

// ---- Esc ----

TEST_F(CommandBarTest, EscClearsAFilledRowThenEndsTheCommand)
{
    Show();
    Start(LineParameters);
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(1, 2), 0, 0), 1);
    // Setting the point moved the selection on to row 1, so the filled row is selected again to
    // receive the Esc.
    ASSERT_EQ(List().SelectRow(0), 1);
    List().setFocus();
    ProcessEvents();
    ASSERT_TRUE(List().hasFocus());

    // The first Esc only empties the value, in the parameter and in the row alike. The command is
    // still running and its script has counted no end.
    Press(Qt::Key_Escape);
    ASSERT_EQ(manager->HasRunningCommand(), 1);
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 1);
    EXPECT_EQ(List().GetRow(0)->GetItem()->IsEmpty(), 1);
    EXPECT_EQ(Own().ends, 0);

    // The row is empty now, so the second Esc ends the command and takes its rows away. The
    // manager's CancelInput is not reached, since a command was there to take both keys.
    List().setFocus();
    Press(Qt::Key_Escape);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_EQ(List().GetRowCount(), 0);
    EXPECT_EQ(manager->cancels, 0);
}

TEST_F(CommandBarTest, EscWithoutCommandCancelsInput)
{
    Show();
    List().setFocus();
    ProcessEvents();
    Press(Qt::Key_Escape);
    EXPECT_EQ(manager->cancels, 1);
}

// ---- values and commands ----

TEST_F(CommandBarTest, NewValueOfAnotherTypeIsRefused)
{
    Start(LineParameters);
    // The notification is put together by hand and passed to the bar directly, because the editor
    // of a length row would not offer a point.
    PropertyListItem copy;
    PointParameterItem point = Named<PointParameterItem>("点");
    point.SetPoint(gp_Pnt2d(3, 4));
    copy.SetItem(&point);
    PropertyListNotifyInfo info;
    info.header.list = &List();
    info.header.code = PropertyListNotifyNewValue;
    info.row = &copy;
    info.flag = 1;

    // The types differ, so the answer is 0 and the length stays empty.
    info.rowIndex = 2; // the length row
    EXPECT_EQ(bar->OnPropertyListNotify(info), 0);
    EXPECT_EQ(Top()->GetParameterItem(2)->IsEmpty(), 1);

    info.rowIndex = 1; // a point row takes it
    EXPECT_EQ(bar->OnPropertyListNotify(info), 1);
    EXPECT_EQ(Top()->GetParameterItem(1)->IsEmpty(), 0);

    // The same notification that was just accepted is refused once no command is running.
    manager->EndCommand();
    EXPECT_EQ(bar->OnPropertyListNotify(info), 0);
}

TEST_F(CommandBarTest, RefusedChoiceKeepsTheFocusInTheDropDown)
{
    Show();
    Start([](CommandBase& c) {
        ListParameterItem kinds = Named<ListParameterItem>("種類");
        kinds.SetOptionsText(CStringFromUtf8("a|b|c"));
        c.AddParameter(OneItem(kinds));
    });
    ASSERT_EQ(List().SelectRow(0), 1);
    List().setFocus();
    ProcessEvents();
    // A second alternative is added and made current without telling the bar. The row still shows
    // the drop-down while the parameter now expects a point, so the choice cannot be stored.
    auto* parameter = Top()->GetParameter(0);
    const PointParameterItem point = Named<PointParameterItem>("点");
    parameter->AddItem(&point);
    parameter->SetCurrentItem(1);

    auto* dropDown = qobject_cast<QComboBox*>(List().GetSelectedRow()->GetEditor());
    ASSERT_NE(dropDown, nullptr);
    dropDown->setFocus();
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is emitted by hand.
    dropDown->setCurrentIndex(1);
    emit dropDown->activated(1);
    ProcessEvents();
    int chosen = -1;
    // GetSelection answers 0 while nothing has been chosen, so the refused choice left no trace in
    // the list item.
    EXPECT_EQ(static_cast<ListParameterItem*>(parameter->GetItem(0))->GetSelection(chosen), 0);
    EXPECT_EQ(QApplication::focusWidget(), List().GetSelectedRow()->GetEditor());

    // With the list alternative current again, the very same signal is accepted and stores index
    // 1. The mismatch of types was the only reason for the refusal.
    parameter->SetCurrentItem(0);
    emit dropDown->activated(1);
    ProcessEvents();
    EXPECT_EQ(static_cast<ListParameterItem*>(parameter->GetItem(0))->GetSelection(chosen), 1);
    EXPECT_EQ(chosen, 1);
}

TEST_F(CommandBarTest, RefusedTypedTextKeepsTheFocusInTheEditor)
{
    Show();
    Start(LineParameters);
    ASSERT_EQ(List().SelectRow(2), 1);
    List().setFocus();
    ProcessEvents();
    // The parameter's alternative changed behind the row's back.
    auto* parameter = Top()->GetParameter(2);
    // Row 2 goes on editing a length while the current item of its parameter is a point, so the
    // text typed below has no matching item to go to.
    const PointParameterItem point = Named<PointParameterItem>("点");
    parameter->AddItem(&point);
    parameter->SetCurrentItem(1);

    QLineEdit* edit = SelectedEditBox(List());
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    TypeText(QStringLiteral("5"));
    PressKey(Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Top()->GetParameterItem(2)->IsEmpty(), 1);
    // The editor is looked up again instead of using edit, so the check holds even if the row has
    // made a new one.
    EXPECT_EQ(QApplication::focusWidget(), SelectedEditBox(List()));

    // Typed into its own type, the text reaches the parameter.
    parameter->SetCurrentItem(0);
    // Nothing is typed this time: Return hands over the text that the refused attempt left in the
    // editor.
    SelectedEditBox(List())->setFocus();
    PressKey(Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Top()->GetParameterItem(2)->IsEmpty(), 0);
}

// 倍率 and 角度 hold values that they keep, 配置点 waits.
void ScaleAngleAndPlace(CommandBase& c)
{
    ScaleParameterItem scale = Named<ScaleParameterItem>("倍率");
    scale.SetScale(1, 1);
    scale.SetRetention(1);
    c.AddParameter(OneItem(scale));
    AngleParameterItem angle = Named<AngleParameterItem>("角度");
    angle.SetValue(0);
    angle.SetRetention(1);
    c.AddParameter(OneItem(angle));
    c.AddParameter(OneItem(Named<PointParameterItem>("配置点")));
}

TEST_F(CommandBarTest, EnterOnATypedRowGoesToTheNextRowEvenWhenItHoldsAValue)
{
    Show();
    Start(ScaleAngleAndPlace);
    // Parameters 0 and 1 already hold values, so the command starts at the first empty one, 配置点.
    ASSERT_EQ(Top()->GetCurrentParameter(), 2);
    struct Case {
        const char* typed; // null: Enter on the value as it stands
        int result; // what the command's step answers
        int current; // the parameter current afterwards
    };
    // A new value and the same value go on to 角度; a step that made something starts over at
    // the first empty input.
    for (const Case c : {Case{"2", CommandStepContinue, 1}, Case{nullptr, CommandStepContinue, 1},
             Case{"3", CommandStepRepeat, 2}}) {
        // The pass before left the selection on row 1 or 2, so each case goes back to the scale
        // row.
        ASSERT_EQ(List().SelectRow(0), 1);
        QLineEdit* edit = SelectedEditBox(List());
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        if (c.typed != nullptr) {
            // The text is selected so that typing replaces the old value instead of adding digits
            // to it.
            edit->selectAll();
            TypeText(QString::fromUtf8(c.typed));
        }
        // The answer is set just before Return so that this step uses it. It is cleared at the end
        // of the pass so that nothing is left for the next one.
        Own().results = {c.result};
        PressKey(Qt::Key_Return);
        ProcessEvents();
        // With CommandStepContinue the current parameter goes from 0 to 1 although 角度 already
        // holds 0. With CommandStepRepeat it becomes 2, because 0 and 1 keep their values and only
        // 配置点 is empty.
        EXPECT_EQ(Top()->GetCurrentParameter(), c.current) << (c.typed ? c.typed : "as it stands");
        EXPECT_EQ(List().GetSelectedIndex(), c.current);
        Own().results.clear();
    }
    double x = 0, y = 0;
    ASSERT_EQ(static_cast<ScaleParameterItem*>(Top()->GetParameterItem(0))->GetScale(x, y), 1);
    // The 3 typed in the last case is still there after the repeat, because the scale item has its
    // retention set.
    EXPECT_EQ(x, 3);
}

TEST_F(CommandBarTest, ClearParameterActsOnlyOnAFilledRow)
{
    Show();
    Start(LineParameters);
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(1, 2), 0, 0), 1);
    // The count is taken after the point is set, so that only a step run by the clear action could
    // change it.
    const int executes = Own().executes;
    ASSERT_EQ(List().SelectRow(1), 1);
    Trigger(CCommandBar::IdClearParameter);
    // On the empty row 1 the action runs no step, and it does not reach over to the filled
    // parameter 0 either.
    EXPECT_EQ(Own().executes, executes);
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 0);

    ASSERT_EQ(List().SelectRow(0), 1);
    Trigger(CCommandBar::IdClearParameter);
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 1);
    EXPECT_EQ(List().GetRow(0)->GetItem()->IsEmpty(), 1);
}

TEST_F(CommandBarTest, DeleteLastPointActsOnlyOnAPointArrayRow)
{
    Show();
    Start([](CommandBase& c) {
        // The filled point in front of the array is there for comparison: with its row selected,
        // the action must change neither the point nor the array.
        c.AddParameter(OneItem(Named<PointParameterItem>("点")));
        c.AddParameter(OneItem(Named<PointArrayParameterItem>("点列")));
    });
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(1, 2), 0, 0), 1);
    ASSERT_EQ(manager->AddPointToPointList(1, gp_Pnt2d(1, 1), 0, 0, 0), 1);
    ASSERT_EQ(manager->AddPointToPointList(1, gp_Pnt2d(2, 2), 0, 0, 0), 1);
    ASSERT_EQ(PointCount(1), 2);

    ASSERT_EQ(List().SelectRow(0), 1);
    Trigger(CCommandBar::IdDeleteLastPoint);
    EXPECT_EQ(PointCount(1), 2);
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 0);

    ASSERT_EQ(List().SelectRow(1), 1);
    // One of the two points is left, which shows that the action removes the last point and does
    // not empty the whole array.
    Trigger(CCommandBar::IdDeleteLastPoint);
    EXPECT_EQ(PointCount(1), 1);
}

TEST_F(CommandBarTest, EnabledStatesFollowTheCommandAndTheSelectedRow)
{
    // The states are computed on request, so they are refreshed before each reading; otherwise the
    // answer could belong to an earlier row or command.
    auto enabled = [&](UINT id) {
        bar->UpdateCommandUI();
        return bar->GetCommandAction(id)->isEnabled();
    };
    EXPECT_FALSE(enabled(CCommandBar::IdEndCommand));
    EXPECT_FALSE(enabled(CCommandBar::IdCompleteInput));
    EXPECT_FALSE(enabled(CCommandBar::IdClearParameter));
    // These two are enabled even with no command running. Being enabled does not mean having an
    // effect: on a plain point row IdDeleteLastPoint changes nothing.
    EXPECT_TRUE(enabled(CCommandBar::IdDeleteLastPoint));
    EXPECT_TRUE(enabled(CCommandBar::IdNarrowSelection));

    Show();
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Named<PointParameterItem>("点")));
        c.AddParameter(OneItem(Named<FeatureGroupParameterItem>("図形")));
    });
    ASSERT_EQ(List().SelectRow(0), 1);
    EXPECT_TRUE(enabled(CCommandBar::IdEndCommand));
    EXPECT_TRUE(enabled(CCommandBar::IdCompleteInput));
    EXPECT_TRUE(enabled(CCommandBar::IdClearParameter));
    EXPECT_TRUE(enabled(CCommandBar::IdNarrowSelection));

    ASSERT_EQ(List().SelectRow(1), 1);
    // Of the rows tried here, narrowing is turned off only on the feature group row, and only
    // while the group is empty.
    EXPECT_FALSE(enabled(CCommandBar::IdNarrowSelection));
    // A group holding features lets the narrowing run.
    CDWordArray ids;
    ids.Add(7);
    static_cast<FeatureGroupParameterItem*>(Top()->GetParameterItem(1))->AddIds(ids);
    // AddIds changes the parameter directly, so the manager is asked to bring the row up to date
    // before the state is read again.
    manager->UpdateParameterRow(1);
    EXPECT_TRUE(enabled(CCommandBar::IdNarrowSelection));
}

// ---- recent combo ----

TEST_F(CommandBarTest, RecentComboKeepsTheTenNewestOnceEach)
{
    CCommandComboBox* combo = bar->GetComboBox();
    EXPECT_EQ(combo->GetMaxCount(), 10);
    EXPECT_EQ(combo->maxVisibleItems(), 10);
    // No command is ended in between: each one waits for a point, and the next ExecuteCommand
    // takes its place.
    for (int i = 0; i < kRecentRows; ++i)
        ASSERT_EQ(manager->ExecuteCommand(static_cast<UINT>(kFirstRecentId + i)), 1);
    // Eleven runs leave ten entries with the newest on top: index 0 is C11, index 9 is C2, and C1
    // has dropped out.
    ASSERT_EQ(combo->count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(combo->itemText(i), QStringLiteral("C%1").arg(kRecentRows - i));
    EXPECT_EQ(combo->GetKindAt(0), kFirstRecentKind + kRecentRows - 1);

    // Id 61105 is C5, which stands at index 6. It moves to the top and is not added twice: the
    // entries above it go down by one, so C11 is now at 1, while C3 and C2 below it stay at 8 and
    // 9.
    ASSERT_EQ(manager->ExecuteCommand(static_cast<UINT>(kFirstRecentId + 4)), 1);
    ASSERT_EQ(combo->count(), 10);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("C5"));
    EXPECT_EQ(combo->findText(QStringLiteral("C5")), 0);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("C11"));
    EXPECT_EQ(combo->itemText(8), QStringLiteral("C3"));
    EXPECT_EQ(combo->itemText(9), QStringLiteral("C2"));
}

TEST_F(CommandBarTest, ChoosingAnEntryRunsItsCommandAsAMenuWould)
{
    CCommandComboBox* combo = bar->GetComboBox();
    ASSERT_EQ(manager->ExecuteCommand(static_cast<UINT>(kFirstRecentId)), 1);
    ASSERT_EQ(manager->ExecuteCommand(static_cast<UINT>(kFirstRecentId + 1)), 1);
    ASSERT_EQ(combo->itemText(1), QStringLiteral("C1"));

    // Only a choice by the user makes Qt send this signal, so the test emits it itself.
    emit combo->activated(1);
    // Queued: nothing runs inside the signal.
    EXPECT_EQ(manager->GetRunningCommandKind(), kFirstRecentKind + 1);
    ProcessEvents();
    EXPECT_EQ(manager->GetRunningCommandKind(), kFirstRecentKind);
    // The command id, not the kind, is in the history, with the newest at index 0.
    EXPECT_EQ(manager->GetHistory().GetAt(0), kFirstRecentId);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("C1"));
    // C1 moved from index 1 to the top, so there are still two entries.
    EXPECT_EQ(combo->count(), 2);

    // An entry with kind 0 has no command behind it. Choosing it empties the combo's display,
    // leaves the running command alone and keeps the entry, which makes three.
    combo->AddRecentCommand(CStringFromUtf8("画面から"), 0);
    emit combo->activated(0);
    ProcessEvents();
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(manager->GetRunningCommandKind(), kFirstRecentKind);
    EXPECT_EQ(combo->count(), 3);
}

// ---- toolbar ----

/// The toolbar's buttons: ids, "|" for a separator, the text of a menu button.
std::vector<std::string> Buttons(const CCommandToolBar& bar)
{
    std::vector<std::string> buttons;
    // Qt makes a QToolButton for an ordinary toolbar action too, so the button alone does not tell
    // a menu button. That takes a QWidgetAction as well; everything else is listed by the id in
    // its data.
    for (QAction* action : bar.actions()) {
        if (action->isSeparator())
            buttons.push_back("|");
        else if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action)); button && qobject_cast<QWidgetAction*>(action))
            buttons.push_back(button->text().toStdString());
        else
            buttons.push_back(std::to_string(action->data().toUInt()));
    }
    return buttons;
}

std::vector<std::string> MenuTexts(const QMenu* menu)
{
    // Each entry becomes "text=id", so one comparison covers wording, order and command. Without a
    // menu the list is empty.
    std::vector<std::string> texts;
    if (menu != nullptr) {
        for (QAction* action : menu->actions())
            texts.push_back(action->text().toStdString() + "=" + std::to_string(action->data().toUInt()));
    }
    return texts;
}

struct ToolBarCase {
    int type;
    int directEntry;
    std::vector<std::string> buttons;
    // The id of the drop-down menu expected on the toolbar, or 0 when there is none; menuTexts is
    // not looked at then.
    UINT menu;
    std::vector<std::string> menuTexts;
};

class CommandToolBarTest : public WidgetApplicationTest, public ::testing::WithParamInterface<ToolBarCase> { };

// These buttons are present for every item type; what a type adds follows them, starting with a
// separator.
const std::vector<std::string> kBase = {"36887", "|", "36888", "36889"};

std::vector<std::string> BasePlus(std::vector<std::string> more)
{
    std::vector<std::string> all = kBase;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

TEST_P(CommandToolBarTest, ButtonsFollowTheItemType)
{
    const ToolBarCase& c = GetParam();
    // The toolbar is tested through a bar that has no manager and no command, so its buttons
    // depend on nothing but the two arguments of SetItemType.
    CCommandBar bar;
    CCommandToolBar& tools = *bar.GetToolBar();
    EXPECT_EQ(Buttons(tools), kBase);
    // Reached from a row of another type.
    ASSERT_EQ(tools.SetItemType(ParameterItemTypeText, 1), 1);
    ASSERT_EQ(tools.SetItemType(c.type, c.directEntry), 1);
    EXPECT_EQ(Buttons(tools), c.buttons);
    if (c.menu != 0) {
        QToolButton* button = tools.GetMenuButton(c.menu);
        ASSERT_NE(button, nullptr);
        // With InstantPopup a press opens the menu at once; the button has no action of its own.
        EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
        // The menu carries its id as a decimal object name, for example "218".
        EXPECT_EQ(button->menu()->objectName(), QString::number(c.menu));
        EXPECT_EQ(MenuTexts(button->menu()), c.menuTexts);
    }
}

// Point and length lose their menu when direct entry is 0. A point array keeps 36890 either way
// and with direct entry gets the point's menu after it, behind the same separator. A feature adds
// nothing even with direct entry.
INSTANTIATE_TEST_SUITE_P(
    Types, CommandToolBarTest,
    ::testing::Values(
        ToolBarCase{ParameterItemTypePoint, 1, BasePlus({"|", "座標入力"}), 218, {"相対点(&R)=37261", "2 点中点(&M)=37262"}},
        ToolBarCase{ParameterItemTypeLength, 1, BasePlus({"|", "長さ入力"}), 216, {"2 点距離(&2)=37256", "図形長さ(&F)=37257"}},
        ToolBarCase{ParameterItemTypeAngle, 1, BasePlus({"|", "角度入力"}), 217,
            {"2 点角度(&2)=37258", "3 点角度(&3)=37259", "図形角度(&F)=37260"}},
        ToolBarCase{ParameterItemTypePoint, 0, kBase, 0, {}},
        ToolBarCase{ParameterItemTypeLength, 0, kBase, 0, {}},
        ToolBarCase{ParameterItemTypePointArray, 0, BasePlus({"|", "36890"}), 0, {}},
        ToolBarCase{ParameterItemTypePointArray, 1, BasePlus({"|", "36890", "座標入力"}), 218, {"相対点(&R)=37261", "2 点中点(&M)=37262"}},
        ToolBarCase{ParameterItemTypeFeatureGroup, 0, BasePlus({"|", "34133"}), 0, {}},
        ToolBarCase{ParameterItemTypeFeature, 1, kBase, 0, {}}));

TEST_F(CommandBarTest, ToolbarFollowsTheSelectedRowAndKeepsItsButtonsForTheSameType)
{
    Show();
    Start([](CommandBase& c) {
        // The rows differ in type and in direct entry on purpose. 点1 to 点2 keeps the type, so the
        // menu stays although 点2 allows no direct entry. Going over 長さ changes the type, so at 点3
        // the buttons are made anew without direct entry, and only the base is left.
        c.AddParameter(OneItem(Named<PointParameterItem>("点1", 0, 1)));
        c.AddParameter(OneItem(Named<PointParameterItem>("点2", 0, 0)));
        c.AddParameter(OneItem(Named<LengthParameterItem>("長さ", 0, 0)));
        c.AddParameter(OneItem(Named<PointParameterItem>("点3", 0, 0)));
    });
    CCommandToolBar& tools = *bar->GetToolBar();
    EXPECT_EQ(Buttons(tools), BasePlus({"|", "座標入力"}));
    ASSERT_EQ(List().SelectRow(1), 1);
    EXPECT_EQ(Buttons(tools), BasePlus({"|", "座標入力"}));
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    ASSERT_EQ(List().SelectRow(2), 1);
    EXPECT_EQ(Buttons(tools), kBase);
    ASSERT_EQ(List().SelectRow(3), 1);
    EXPECT_EQ(Buttons(tools), kBase);
    EXPECT_EQ(Top()->GetCurrentParameter(), 3);

    // 37263 belongs to the property bar.
    Trigger(37263);
    // The bar does have an action with this id, as Trigger asserts, but here it neither ends the
    // command nor starts a modifier.
    EXPECT_EQ(manager->HasRunningCommand(), 1);
    EXPECT_EQ(Top()->GetActiveModifier(), nullptr);
}

// ---- layout and focus ----

TEST_F(CommandBarTest, ComboOnTopToolbarBelowListFillsTheRest)
{
    Show();
    QWidget* client = bar->widget();
    const QRect area = client->rect();
    const QRect combo = bar->GetComboBox()->geometry();
    const QRect tools = bar->GetToolBar()->geometry();
    const QRect list = List().geometry();
    EXPECT_EQ(combo.topLeft(), area.topLeft());
    EXPECT_EQ(combo.width(), area.width());
    // The three parts follow each other without a gap: with a combo 24 pixels high, the toolbar
    // starts at 24.
    EXPECT_EQ(tools.top(), area.top() + combo.height());
    EXPECT_EQ(tools.width(), area.width());
    // The toolbar gets no more than the height it asks for, and the list takes what remains.
    EXPECT_EQ(tools.height(), bar->GetToolBar()->sizeHint().height());
    // QRect::bottom() is the last pixel row inside the rectangle, so the next widget starts one
    // below it.
    EXPECT_EQ(list.top(), tools.bottom() + 1);
    EXPECT_EQ(list.bottom(), area.bottom());
    EXPECT_EQ(list.width(), area.width());

    // After the bar grows from 260 by 420 to 300 by 500, the list must still reach the bottom and
    // the combo the full width.
    bar->resize(300, 500);
    ProcessEvents();
    EXPECT_EQ(List().geometry().bottom(), bar->widget()->rect().bottom());
    EXPECT_EQ(bar->GetComboBox()->width(), bar->widget()->width());
}

TEST_F(CommandBarTest, FocusGivenToTheBarOrItsBackgroundLandsInTheList)
{
    Show();
    // Each of the three ways starts with the focus in the combo, so that finding it in the list
    // proves it was moved there.
    bar->GetComboBox()->setFocus();
    ProcessEvents();
    ASSERT_TRUE(bar->GetComboBox()->hasFocus());
    bar->setFocus();
    ProcessEvents();
    EXPECT_TRUE(List().hasFocus());

    bar->GetComboBox()->setFocus();
    ProcessEvents();
    // The click is sent to the client widget itself, although the combo lies over that corner, so
    // it counts as a click on the background.
    QTest::mouseClick(bar->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    ProcessEvents();
    EXPECT_TRUE(List().hasFocus());

    bar->GetComboBox()->setFocus();
    ProcessEvents();
    bar->widget()->setFocus();
    ProcessEvents();
    EXPECT_TRUE(List().hasFocus());
}

} // namespace

namespace {

// ---- modifier rows ----

void ThreeParameters(CommandBase& c)
{
    // The names count from one and the positions from zero, so "P3" is parameter 2.
    c.AddParameter(OneItem(Named<PointParameterItem>("P1")));
    c.AddParameter(OneItem(Named<LengthParameterItem>("L2")));
    c.AddParameter(OneItem(Named<PointParameterItem>("P3")));
}

/// A modifier block of two point rows under the row at the position, as the bar shows one.
void InsertBlock(CPropertyListWnd& list, int position, const char* name)
{
    CommandPropertyListItem header(1);
    header.SetHeader(1);
    header.SetModifierLevel(0);
    header.SetCaption(CStringFromUtf8(name));
    // The row passed in is a local variable, so this works only because the list keeps a copy of
    // its own. The header has a caption but no item.
    list.InsertRow(position, &header);
    for (const char* sub : {"始点", "終点"}) {
        CommandPropertyListItem row(1);
        row.SetModifierLevel(0);
        row.SetLevel(1);
        const PointParameterItem point = Named<PointParameterItem>(sub);
        row.SetItem(&point);
        // The position is raised before the insertion, so the rows land under the header in order:
        // a header at 2 gives 始点 at 3 and 終点 at 4.
        list.InsertRow(++position, &row);
    }
}

TEST_F(CommandBarTest, PositionsSkipTheModifierBlock)
{
    Show();
    Start(ThreeParameters);
    // Position 2 is right below "L2", so the block belongs to parameter 1 and pushes "P3" from row
    // 2 to row 5.
    InsertBlock(List(), 2, "2 点距離");
    ASSERT_EQ(Captions(), (std::vector<std::string>{"P1", "L2", "2 点距離", "始点", "終点", "P3"}));
    // Six rows are shown, but the header and its two point rows do not count as parameters.
    EXPECT_EQ(bar->GetParameterRowCount(), 3);
    EXPECT_EQ(bar->GetRowOfParameter(2), 5);
    EXPECT_EQ(bar->GetParameterOfRow(5), 2);
    EXPECT_EQ(bar->GetParameterOfRow(2), -1);
    EXPECT_EQ(bar->GetParameterOfRow(3), -1);
    // Sub-parameters count from the row below their header: row 4 is 4 - 2 - 1 = 1. The header
    // itself belongs to none and gives -1.
    EXPECT_EQ(bar->GetModifierParameterOfRow(4), 1);
    EXPECT_EQ(bar->GetModifierParameterOfRow(2), -1);
    EXPECT_EQ(bar->GetRowOfModifierParameter(0), 3);

    // Text typed into the last parameter's row reaches parameter 2.
    ASSERT_EQ(List().SelectRow(5), 1);
    // Row 5 has to be turned into parameter 2; used as it stands, the row number would be outside
    // the command's three parameters.
    EXPECT_EQ(Top()->GetCurrentParameter(), 2);
    List().setFocus();
    ProcessEvents();
    QLineEdit* edit = SelectedEditBox(List());
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setText(QStringLiteral("1, 2"));
    PressKey(Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Top()->GetParameterItem(2)->IsEmpty(), 0);
    EXPECT_EQ(Top()->GetParameterItem(1)->IsEmpty(), 1);

    // A sub-parameter row leaves the toolbar with its base buttons.
    ASSERT_EQ(List().SelectRow(0), 1);
    // Row 0 brings the point buttons in first, so that going back to the base on row 4 is a change
    // that can be seen.
    EXPECT_EQ(Buttons(*bar->GetToolBar()), BasePlus({"|", "座標入力"}));
    ASSERT_EQ(List().SelectRow(4), 1);
    EXPECT_EQ(Buttons(*bar->GetToolBar()), kBase);
    EXPECT_EQ(bar->GetToolBar()->GetItemType(), 0);

    // A parameter row added at the end goes after the block of the last row.
    bar->RemoveParameterRow(2);
    // This block goes in above the first one, so "L2" now has two blocks, in rows 2 to 4 and 5 to
    // 7. The parameter row must go below both, at row 8.
    InsertBlock(List(), 2, "相対点");
    EXPECT_EQ(bar->InsertParameterRow(2, Top()->GetParameter(2)), 1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"P1", "L2", "相対点", "始点", "終点", "2 点距離", "始点", "終点", "P3"}));
    // There are three parameter rows again, so position 4 lies past the end. It is refused like
    // -1, and no row is added.
    EXPECT_EQ(bar->InsertParameterRow(4, Top()->GetParameter(2)), 0);
    EXPECT_EQ(bar->InsertParameterRow(-1, Top()->GetParameter(2)), 0);
}

TEST_F(CommandBarTest, RemovingModifierRowsTakesTheHeaderAndItsRows)
{
    Start(ThreeParameters);
    // With no block in the list the answer is 0, which tells the caller that nothing was removed.
    EXPECT_EQ(bar->RemoveAllModifierRows(), 0);
    InsertBlock(List(), 1, "2 点距離");
    EXPECT_EQ(bar->RemoveLastModifierRows(), 1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"P1", "L2", "P3"}));
    InsertBlock(List(), 2, "2 点距離");
    EXPECT_EQ(bar->RemoveModifierRows(1), 0);
    // The answer 1 shows that the refused call before it left the block where it was.
    EXPECT_EQ(bar->RemoveAllModifierRows(), 1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"P1", "L2", "P3"}));
    EXPECT_EQ(bar->RemoveLastModifierRows(), 0);
    manager->EndCommand();
    EXPECT_EQ(bar->RemoveAllModifierRows(), 0);
}

TEST_F(CommandBarTest, UpdatedModifierRowTakesACopyOfTheItem)
{
    Start(ThreeParameters);
    // The header is at row 1 here, so the sub-parameters 0 and 1 are in rows 2 and 3.
    InsertBlock(List(), 1, "2 点距離");
    PointParameterItem point = Named<PointParameterItem>("終点");
    point.SetPoint(gp_Pnt2d(3, 4));
    bar->UpdateModifierRow(1, &point, 1);
    ASSERT_NE(List().GetRow(3)->GetItem(), nullptr);
    // The row holds an item of its own, so the caller's item may go away or change afterwards
    // without touching the row.
    EXPECT_NE(List().GetRow(3)->GetItem(), &point);
    EXPECT_EQ(List().GetRow(3)->GetItem()->IsEmpty(), 0);
    // Only the row of sub-parameter 1 is filled; its neighbour 始点 stays empty.
    EXPECT_EQ(List().GetRow(2)->GetItem()->IsEmpty(), 1);
    EXPECT_EQ(bar->GetToolBar()->GetItemType(), 0);
}

} // namespace

#include "ParameterModifierBase.h"

namespace {

// ---- modifier block over real modifiers ----

/// Per row: caption, header flag, modifier flag, indent level.
std::vector<std::string> RowShapes(const CPropertyListWnd& list)
{
    std::vector<std::string> shapes;
    for (int i = 0; i < list.GetRowCount(); ++i) {
        // The cast result is used without a check, so the list must hold only
        // CommandPropertyListItem rows.
        auto* row = dynamic_cast<CommandPropertyListItem*>(list.GetRow(i));
        // The letters are added only when they apply: a plain row reads "L2 0", a sub-parameter
        // "始点 M 1" and a header "name H M 0 -", where the dash says that the row has no item.
        shapes.push_back(Utf8(row->GetCaption()) + (row->IsHeader() ? " H" : "") + (row->IsModifier() ? " M" : "") + " " + std::to_string(row->GetLevel()) + (row->GetItem() ? "" : " -"));
    }
    return shapes;
}

TEST_F(CommandBarTest, ModifierBlockSitsUnderTheParameterItServes)
{
    Show();
    Start(ThreeParameters);
    // 37256 comes from the menu for lengths, so the length row has to be selected before it is
    // triggered.
    ASSERT_EQ(List().SelectRow(1), 1);
    Trigger(37256);
    ParameterModifierBase* modifier = Top()->GetActiveModifier();
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(modifier->GetCode(), 1);
    EXPECT_EQ(Top()->GetModifiedParameterIndex(), 1);
    // The header's text is taken from the modifier, so the expected rows do not depend on its
    // wording.
    const std::string name = Utf8(modifier->GetName());
    EXPECT_EQ(RowShapes(List()), (std::vector<std::string>{"P1 0", "L2 0", name + " H M 0 -", "始点 M 1", "終点 M 1", "P3 0"}));
    // The modifier's current sub-parameter row is selected, with the base buttons.
    EXPECT_EQ(List().GetSelectedIndex(), 3);
    EXPECT_EQ(bar->GetToolBar()->GetItemType(), 0);
    // The block's three rows are skipped when counting, so row 5 is still parameter 2.
    EXPECT_EQ(bar->GetParameterOfRow(5), 2);
}

TEST_F(CommandBarTest, TypedTextGoesToTheSubParameterOrTheParameterOfItsRow)
{
    Show();
    Start(ThreeParameters);
    manager->ApplyParameterModifierAt(1, 1);
    ASSERT_NE(Top()->GetActiveModifier(), nullptr);
    // Three parameters, one header and two sub-parameters make six rows.
    ASSERT_EQ(List().GetRowCount(), 6);

    auto typeInto = [&](int position, const char* text) {
        ASSERT_EQ(List().SelectRow(position), 1);
        List().setFocus();
        ProcessEvents();
        QLineEdit* edit = SelectedEditBox(List());
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // setText replaces the whole content, so a value already in the editor does not mix with
        // the new one.
        edit->setText(QString::fromUtf8(text));
        PressKey(Qt::Key_Return);
        ProcessEvents();
    };
    typeInto(4, "10, 20"); // the second sub-parameter: 終点
    // Only one of the two sub-parameters is filled, so the modifier cannot finish yet and is still
    // active.
    ParameterModifierBase* modifier = Top()->GetActiveModifier();
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(modifier->GetSubParameter(0)->IsEmpty(), 1);
    EXPECT_EQ(modifier->GetSubParameter(1)->IsEmpty(), 0);
    EXPECT_EQ(List().GetRow(4)->GetItem()->IsEmpty(), 0);

    typeInto(5, "1, 2"); // parameter 3
    EXPECT_EQ(Top()->GetParameterItem(2)->IsEmpty(), 0);
    // The text went to the parameter of its own row, not to parameter 1, which the modifier
    // serves.
    EXPECT_EQ(Top()->GetParameterItem(1)->IsEmpty(), 1);
}

TEST_F(CommandBarTest, SelectingASubParameterRowSelectsItInTheModifier)
{
    Show();
    Start(ThreeParameters);
    ASSERT_EQ(List().SelectRow(0), 1);
    EXPECT_EQ(Buttons(*bar->GetToolBar()), BasePlus({"|", "座標入力"}));
    manager->ApplyParameterModifierAt(1, 1);
    // Selecting the served row itself would end the modifier input.
    ASSERT_EQ(List().SelectRow(4), 1);
    // Row 4 is the second row below the header at 2, so it selects sub-parameter 1 in the
    // modifier, and the manager reports the same index.
    EXPECT_EQ(Top()->GetActiveModifier()->GetCurrentSubParameter(), 1);
    EXPECT_EQ(manager->GetModifierParameterIndex(), 1);
    EXPECT_EQ(Buttons(*bar->GetToolBar()), kBase);
    // The header takes no selection.
    EXPECT_EQ(List().SelectRow(2), 0);
}

TEST_F(CommandBarTest, ShowingASecondModifierRemovesEveryModifierRow)
{
    Show();
    Start(ThreeParameters);
    manager->ApplyParameterModifierAt(1, 1);
    ASSERT_EQ(List().GetRowCount(), 6);
    // Straight to the bar: a new block replaces the old one.
    bar->ShowModifier(0, Top()->GetActiveModifier());
    EXPECT_EQ(RowShapes(List())[0], "P1 0");
    // Had the old block stayed, there would be nine rows. With the new one under "P1" in rows 1 to
    // 3, "L2" comes at index 4.
    EXPECT_EQ(List().GetRowCount(), 6);
    EXPECT_EQ(RowShapes(List())[4], "L2 0");

    // Through the menu on the first row: the relative point's three rows.
    ASSERT_EQ(List().SelectRow(0), 1);
    // 37261 is in the menu for points, so the first row is selected before it is triggered.
    Trigger(37261);
    ASSERT_NE(Top()->GetActiveModifier(), nullptr);
    EXPECT_EQ(Top()->GetActiveModifier()->GetCode(), 20);
    EXPECT_EQ(Top()->GetModifiedParameterIndex(), 0);
    const std::vector<std::string> shapes = RowShapes(List());
    // Three parameters, one header and three sub-parameters make seven rows, which puts "L2" at 5
    // and "P3" at 6.
    ASSERT_EQ(shapes.size(), 7u);
    EXPECT_EQ(shapes[0], "P1 0");
    EXPECT_EQ(shapes[5], "L2 0");
    EXPECT_EQ(shapes[6], "P3 0");
    EXPECT_EQ(bar->RemoveAllModifierRows(), 1);
    EXPECT_EQ(List().GetRowCount(), 3);
    EXPECT_EQ(bar->RemoveAllModifierRows(), 0);
}

TEST_F(CommandBarTest, EscOnASubParameterRowClearsItThenEndsTheModifier)
{
    Show();
    Start(ThreeParameters);
    manager->ApplyParameterModifierAt(1, 1);
    // Only the first sub-parameter is filled: the first Esc then has a value to clear, and the
    // modifier stays unfinished.
    ASSERT_EQ(manager->SetModifierParameterText(0, CStringFromUtf8("3, 4")), 1);
    ASSERT_EQ(List().SelectRow(3), 1);
    List().setFocus();
    ProcessEvents();

    Press(Qt::Key_Escape);
    ParameterModifierBase* modifier = Top()->GetActiveModifier();
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(modifier->GetSubParameter(0)->IsEmpty(), 1);
    // Clearing a value keeps the modifier and its whole block.
    EXPECT_EQ(List().GetRowCount(), 6);

    // The same row is selected again, so the second Esc meets a sub-parameter that is now empty.
    ASSERT_EQ(List().SelectRow(3), 1);
    List().setFocus();
    Press(Qt::Key_Escape);
    // This Esc ends the modifier only. The command goes on running, the block disappears, and the
    // selection returns to row 1, the parameter the modifier served.
    EXPECT_EQ(Top()->GetActiveModifier(), nullptr);
    EXPECT_EQ(manager->HasRunningCommand(), 1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"P1", "L2", "P3"}));
    EXPECT_EQ(List().GetSelectedIndex(), 1);
}

} // namespace
