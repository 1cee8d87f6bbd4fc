/*
 * Drives CommandManager against a real document and view, with fake frame, bar, tab and document
 * sites that record or supply what the manager asks for. Commands are scripted: a test fills an
 * entry of Scripts() with a setUp that adds parameters and with the answers execution should give,
 * starts the kind, and then steps, nests or ends it. The checks read the running command, the
 * history, the remembered parameter sets and the calls the fakes received. Scripts() is shared by
 * all commands of a kind and outlives any one of them, so the fixture clears it before and after
 * each test.
 */
#include "CommandTestUtil.h"

#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "Exceptions.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "MfcTestUtil.h"
#include "MultiParameterItem.h"
#include "NotifyInfo.h"
#include "PointParameterItem.h"
#include "SelectionManager.h"

#include <set>

using namespace commandtest;

namespace {

// Notification callback for the document; user must point to an int that outlives the
// registration. Notices of other kinds are accepted but not counted, so the counter holds view
// redraws alone.
int CountRedraws(NotifyInfoBase* notice, void* user)
{
    if (notice->m_kind == NotifyInfoKindView)
        ++*static_cast<int*>(user);
    return 1;
}

// Builds an empty point item that accepts pointer input. Left empty, it keeps a command waiting
// after its start instead of letting it run through.
PointParameterItem Point(int id, int retention = 0)
{
    PointParameterItem item;
    item.SetId(id);
    item.SetRetention(retention);
    item.SetPointerInput(1);
    return item;
}

// A point that already has its value when the command starts, so the search for the first
// parameter to fill passes over it.
PointParameterItem FilledPoint(int id, double x, double y, int retention = 0)
{
    PointParameterItem item = Point(id, retention);
    item.SetPoint(gp_Pnt2d(x, y));
    return item;
}

// An empty number item. Unlike Point it sets no pointer input, which the pointer input test relies
// on.
DoubleParameterItem Number(int id, int retention)
{
    DoubleParameterItem item;
    item.SetId(id);
    item.SetRetention(retention);
    return item;
}

// Holds one wired-up manager per test. Member order matters: managerRef precedes frame, which
// takes it in its constructor, and manager comes last so that it would be destroyed before the
// objects it points to.
class CommandManagerTest : public ::testing::Test {
protected:
    CommandManagerTest()
        : frame(managerRef)
    {
        // The test kinds need rows in the command table before a test can start them by id or
        // kind.
        AddTestRows();
        Scripts().clear();
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        // The counter's address is handed over, so redraws must live as long as the document can
        // send notices.
        doc.SetNotifyFunction(CountRedraws, &redraws);
        paper = doc.GetPaperFeature();
        documentSite.document = &doc;
        manager = std::make_unique<CommandManager>();
        managerRef = manager.get();
        manager->SetFrameSite(&frame);
        manager->SetCommandBarSink(&bar);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        // The device size and the world rectangle set below have the same extents, 400 by 300, so
        // one world unit matches one device unit.
        EXPECT_EQ(view->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        drawView.view = view.get();
        tab.drawView = &drawView;
    }
    // The manager goes first, while the sites, the view and the scripts still exist, because
    // several tests finish with commands still running.
    ~CommandManagerTest() override
    {
        manager.reset();
        managerRef = nullptr;
        Scripts().clear();
    }

    // Adds a line on the fixture's editable layer to whichever drawing is active and returns the
    // id the document gave it. The local line is only a source for that call.
    int AddLine(double x1, double y1, double x2, double y2)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        line.SetLayerID(layer);
        return doc.AddFeature(&line, doc.GetActiveDrawingFeature(), 0);
    }
    // Asks the manager each time instead of keeping a pointer, since nesting, ending and
    // restarting all change which command is on top.
    CommandBase* Top() const { return manager->GetRunningCommand(); }
    SelectionManager& Selection() { return *doc.GetSelectionManager(); }

    CommandManager* managerRef = nullptr;
    TestDocument doc;
    long layer = -1;
    int redraws = 0;
    const DrawingFeatureBase* paper = nullptr;
    FakeDocument documentSite;
    FakeFrame frame;
    FakeBar bar;
    FakeTabView tab;
    FakeDrawView drawView;
    FakeWindow window;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<CommandManager> manager;
};

// --- Table ---------------------------------------------------------------------------------

TEST_F(CommandManagerTest, EveryRowIsFoundByIdAndByKind)
{
    // Collects the kinds seen so far; insert reports false for a second row with the same kind,
    // which would make the lookup by kind ambiguous.
    std::set<int> kinds;
    int rows = 0;
    // Tries each 16-bit id instead of walking the table, so the lookup itself is tested and a row
    // it can't reach shows up as a wrong count.
    for (UINT id = 0; id <= 0xFFFF; ++id) {
        const CommandTableEntry* row = CommandTable::FindById(id);
        // Rows from KindA upwards are the ones the tests added, and they are not part of RowCount.
        if (row == nullptr || row->kind >= KindA)
            continue;
        ++rows;
        EXPECT_EQ(row->commandId, id);
        EXPECT_TRUE(kinds.insert(row->kind).second) << row->kind;
        EXPECT_EQ(manager->GetCommandIdOfKind(row->kind), static_cast<int>(id));
        EXPECT_FALSE(manager->GetCommandDisplayName(id).IsEmpty()) << id;
    }
    EXPECT_EQ(rows, CommandTable::RowCount);

    struct Case {
        UINT id;
        int kind;
        const char* name;
    };
    // A kind of -1 or a null name switches off that check, so for 57856 the test only requires
    // that a row exists.
    const Case cases[] = {
        {33402, 1, "点"},
        {57856, -1, nullptr},
        {34132, 613, "条件選択"},
        {34131, 612, "条件選択の有効/無効"},
        {34665, 623, "ユーザ定義ハッチング設定"},
        {34328, 170, "部分図追加"},
        {37306, 660, "座標を画面から指定"},
        {37308, 662, "角度を画面から指定"},
        {37316, 670, "印刷範囲を指定"},
        {33412, 10, "線分"},
    };
    for (const Case& c : cases) {
        const CommandTableEntry* row = CommandTable::FindById(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        if (c.kind >= 0)
            EXPECT_EQ(row->kind, c.kind) << c.id;
        if (c.name)
            EXPECT_EQ(manager->GetCommandDisplayName(c.id), CStringFromUtf8(c.name)) << c.id;
    }
}

TEST_F(CommandManagerTest, NamesAreCp932AndUnknownKeysAnswerNothing)
{
    const CString fillet = manager->GetCommandDisplayName(33763);
    EXPECT_EQ(fillet, CStringFromUtf8("丸め (フィレット"));
    // Seven characters of two bytes and two of one byte: 7 * 2 + 2 = 16.
    EXPECT_EQ(fillet.GetLength(), 16); // two bytes a character, the space and bracket one
    EXPECT_TRUE(manager->GetCommandDisplayName(12345).IsEmpty());
    EXPECT_EQ(manager->GetCommandIdOfKind(4242), -1);
    EXPECT_EQ(manager->GetCommandIdOfKind(0), -1);
}

// The id map belongs to CommandTable and is shared between managers. Creating and destroying a
// second manager must neither add rows nor take away those the first one uses.
TEST_F(CommandManagerTest, ASecondManagerLeavesTheMap)
{
    const int count = CommandTable::GetIdMapCount();
    const CommandTableEntry* before = CommandTable::FindById(33412);
    {
        CommandManager second;
        EXPECT_EQ(CommandTable::GetIdMapCount(), count);
    }
    EXPECT_EQ(CommandTable::GetIdMapCount(), count);
    EXPECT_EQ(CommandTable::FindById(33412), before);
    // A row whose id is already in the map is refused with 0.
    EXPECT_EQ(CommandTable::AddRow(before), 0);
}

// --- History -------------------------------------------------------------------------------

TEST(CommandHistoryTest, KeepsEachIdOnceNewestFirst)
{
    CommandHistory history;
    history.Add(33412);
    history.Add(33442);
    // Adding an id again moves it to the front instead of storing it twice: 33412, 33442, 33412
    // leaves 33412 at index 0 and 33442 at index 1.
    history.Add(33412);
    EXPECT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.GetAt(0), 33412);
    EXPECT_EQ(history.GetAt(1), 33442);
    // Indexes just outside either end answer -1, so a caller can probe without checking the count
    // first.
    EXPECT_EQ(history.GetAt(-1), -1);
    EXPECT_EQ(history.GetAt(history.GetCount()), -1);
}

// A start by id reaches the history only when it succeeds, while AddToHistory stores what it is
// given without looking in the table.
TEST_F(CommandManagerTest, OnlyStartedCommandsEnterTheHistory)
{
    EXPECT_EQ(manager->ExecuteCommand(12345), 0); // no row
    EXPECT_EQ(manager->ExecuteCommand(IdMissing), 0);
    EXPECT_EQ(manager->GetHistory().GetCount(), 0);

    Scripts()[KindA].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1))); };
    EXPECT_EQ(manager->ExecuteCommand(IdA), 1);
    EXPECT_EQ(manager->GetHistory().GetAt(0), IdA);

    // The id has no row, so it is stored even though its display name comes back empty. Code that
    // lists the history must cope with that.
    manager->AddToHistory(12345);
    EXPECT_EQ(manager->GetHistory().GetAt(0), 12345);
    EXPECT_TRUE(manager->GetCommandDisplayName(12345).IsEmpty());
}

// --- Start ---------------------------------------------------------------------------------

TEST_F(CommandManagerTest, KindsWithoutACommand)
{
    // One empty parameter is enough to keep the command running, which the checks on what ends it
    // need.
    Scripts()[KindA].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1))); };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    // Kind 0 is turned away before anything is touched, so the running command survives.
    EXPECT_EQ(manager->StartCommand(0), 0);
    EXPECT_EQ(manager->GetRunningCommandKind(), KindA);

    // An unknown kind other than 0 fails too, but only after the running command has been ended.
    EXPECT_EQ(manager->StartCommand(4242), 0);
    EXPECT_EQ(manager->HasRunningCommand(), 0);

    ASSERT_EQ(manager->StartCommand(KindA), 1);
    EXPECT_EQ(manager->StartCommand(KindMissing), 0);
    EXPECT_EQ(manager->HasRunningCommand(), 0);

    manager->SetDocumentSite(nullptr);
    EXPECT_EQ(manager->StartCommand(KindA), 0);
    // One end comes from the 4242 attempt and one from the KindMissing attempt. The attempt
    // without a document site created nothing to end.
    EXPECT_EQ(Scripts()[KindA].ends, 2);
}

// With nothing to ask for, the start executes the command at once and ends it. The answer is
// ignored, even 3 and 4, which a step would report as refused.
TEST_F(CommandManagerTest, ACommandWithoutParametersRunsOnceWhateverItAnswers)
{
    for (int result : {0, 1, 2, 3, 4}) {
        // A new Script resets the counters, so each pass can expect exactly one execution.
        Scripts()[KindA] = Script();
        Scripts()[KindA].results = {result};
        EXPECT_EQ(manager->StartCommand(KindA), 1) << result;
        EXPECT_EQ(Scripts()[KindA].executes, 1) << result;
        // Execution is told -1 instead of a parameter index when no parameter caused it.
        EXPECT_EQ(Scripts()[KindA].executedIndexes, std::vector<int>{-1});
        EXPECT_EQ(manager->HasRunningCommand(), 0) << result;
    }
}

// When begin answers 0, the command is ended without being executed and the start reports failure.
// Its end still goes through the saving of parameters.
TEST_F(CommandManagerTest, ARefusedBeginEndsTheCommandAndRemembersItsSet)
{
    Script& script = Scripts()[KindA];
    script.begin = 0;
    script.setUp = [](CommandBase& c) { c.AddParameter(OneItem(FilledPoint(1, 3, 4, 2))); };
    EXPECT_EQ(manager->ExecuteCommand(IdA), 0);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_EQ(script.ends, 1);
    EXPECT_EQ(script.executes, 0);
    // The set is remembered although the command never got going, whereas the history stays empty
    // because the start failed.
    EXPECT_NE(manager->FindRememberedParameters(KindA), nullptr);
    EXPECT_EQ(manager->GetHistory().GetCount(), 0);
}

// --- Pre-selection -------------------------------------------------------------------------

FeatureParameterItem TakingFeature(int id)
{
    FeatureParameterItem item;
    item.SetId(id);
    // Without this flag the item would not ask for what is selected at the start.
    item.SetTakesSelection(1);
    return item;
}

// The default filter has all 32 bits set, so no feature type is held back unless a test passes a
// narrower mask.
FeatureGroupParameterItem TakingGroup(int id, DWORD filter = 0xFFFFFFFF)
{
    FeatureGroupParameterItem item;
    item.SetId(id);
    item.SetTakesSelection(1);
    item.SetFeatureFilter(filter);
    return item;
}

// A single-feature item in first place can't use a rectangle selection of two lines, and the group
// behind it doesn't get them either.
TEST_F(CommandManagerTest, ASingleFeatureItemFirstTakesNothingFromARectangle)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    CDWordArray ids;
    ids.Add(a);
    ids.Add(b);
    Selection().SelectFeatures(ids, FeatureSelectShapeRectangle, TColgp_SequenceOfPnt2d(), 0, 0);
    Scripts()[KindA].setUp = [](CommandBase& c) {
        c.AddParameter(OneItem(TakingFeature(1)));
        c.AddParameter(OneItem(TakingGroup(2)));
    };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(1), 1);
    EXPECT_EQ(Top()->IsStartedWithSelection(), 0);
    // The start clears the selection even when no parameter took anything from it.
    EXPECT_EQ(Selection().IsSelectionEmpty(), 1);
}

// The flag reports that a parameter really took something, not merely that a selection existed
// when the command started.
TEST_F(CommandManagerTest, ASelectionTheGroupFiltersOutLeavesTheFlagClear)
{
    const int a = AddLine(0, 0, 10, 0);
    Selection().SelectFeature(a, 0);
    const int type = doc.GetFeatureType(a);
    // Type t uses bit t - 1 of the filter, so this sets 27 bits and clears the line's own. For a
    // type of 3 the result would be 0x7FFFFFF without 0x4, which is 0x7FFFFFB.
    const DWORD others = 0x7FFFFFF & ~(1u << (type - 1));
    Scripts()[KindA].setUp = [others](CommandBase& c) { c.AddParameter(OneItem(TakingGroup(1, others))); };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
    EXPECT_EQ(Top()->IsStartedWithSelection(), 0);
}

// Starting a command clears the selection, so features taken by a parameter have to be selected
// again to stay highlighted for the user.
TEST_F(CommandManagerTest, TakenFeaturesAreSelectedAgainAfterTheClear)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    const int c = AddLine(0, 9, 10, 9);
    CDWordArray ids;
    ids.Add(a);
    ids.Add(b);
    Selection().SelectFeatures(ids, FeatureSelectShapeRectangle, TColgp_SequenceOfPnt2d(), 0, 0);
    Selection().SelectFeature(c, 0);
    doc.DeleteFeature(c, 0); // a selected feature that is gone is dropped by the group
    Scripts()[KindA].setUp = [](CommandBase& cmd) {
        cmd.AddParameter(OneItem(TakingGroup(1)));
        cmd.AddParameter(OneItem(Point(2)));
    };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    EXPECT_EQ(Top()->IsStartedWithSelection(), 1);
    const auto* group = static_cast<FeatureGroupParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(group->Contains(a), 1);
    EXPECT_EQ(group->Contains(b), 1);
    EXPECT_EQ(Selection().IsFeatureSelected(a), 1);
    EXPECT_EQ(Selection().IsFeatureSelected(b), 1);
    // Three lines were selected, but the deleted one is neither kept in the group nor selected
    // again.
    EXPECT_EQ(Selection().GetSelectedFeatureCount(), 2);
    // The group was filled from the selection, so the command starts by asking for the point
    // behind it.
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
}

// Answer 1 normally clears the command for another round. If the start was made on a single picked
// feature, that round has no pick to work on, so the command ends instead.
TEST_F(CommandManagerTest, AStartOnASinglePickEndsAfterTheFirstSuccess)
{
    const int a = AddLine(0, 0, 10, 0);
    Scripts()[KindA].setUp = [](CommandBase& c) {
        c.AddParameter(OneItem(TakingFeature(1)));
        c.AddParameter(OneItem(Point(2)));
    };
    // The picked pass comes first. The second pass selects nothing and expects an empty parameter
    // 0, so it also shows that no selection is left over from the first command.
    for (bool picked : {true, false}) {
        if (picked) {
            TColgp_SequenceOfPnt2d points;
            points.Append(gp_Pnt2d(5, 0));
            Selection().SelectFeature(a, FeatureSelectShapePoint, points, 0, 0);
        }
        Scripts()[KindA].results = {1};
        ASSERT_EQ(manager->StartCommand(KindA), 1);
        EXPECT_EQ(Top()->IsParameterEmpty(0), picked ? 0 : 1);
        static_cast<PointParameterItem*>(Top()->GetParameterItem(1))->SetPoint(gp_Pnt2d(1, 1));
        EXPECT_EQ(manager->StepCommand(1, 1), 1);
        // Both passes step with the same success answer; only the way the command was started
        // decides whether it is still there.
        EXPECT_EQ(manager->HasRunningCommand(), picked ? 0 : 1) << picked;
    }
}

// --- Steps ---------------------------------------------------------------------------------

TEST_F(CommandManagerTest, AContinuingStepAdvancesOnlyWhenAsked)
{
    // No answers are scripted here, so the steps use the script's default answer, which lets the
    // command go on.
    Scripts()[KindA].setUp = [](CommandBase& c) {
        c.AddParameter(OneItem(Point(1)));
        c.AddParameter(OneItem(Point(2)));
        c.AddParameter(OneItem(Point(3)));
    };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    auto point = [this](int i) { return static_cast<PointParameterItem*>(Top()->GetParameterItem(i)); };
    point(0)->SetPoint(gp_Pnt2d(1, 1));
    // The count is compared before and after because the start may already have invalidated the
    // window.
    const int before = window.invalidations;
    EXPECT_EQ(manager->StepCommand(0, 0), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    EXPECT_GT(window.invalidations, before);
    // The second argument asks for the advance: with 0 the step above stayed on parameter 0, with
    // 1 it moves on to the next empty parameter and tells the bar.
    EXPECT_EQ(manager->StepCommand(0, 1), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    EXPECT_TRUE(bar.Has("select 1"));

    // From the last parameter the search wraps to the first.
    point(2)->SetPoint(gp_Pnt2d(3, 3));
    manager->SelectParameter(2);
    point(0)->Clear();
    point(1)->SetPoint(gp_Pnt2d(2, 2));
    EXPECT_EQ(manager->StepCommand(2, 1), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);

    // All three points are filled now, so the search finds no empty parameter and the current one
    // stays 0.
    point(0)->SetPoint(gp_Pnt2d(1, 1));
    EXPECT_EQ(manager->StepCommand(0, 1), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

// Answers 3 and 4 make the step return 0, yet neither of them ends the command.
TEST_F(CommandManagerTest, UnchangedAndResetStepsAreRefused)
{
    Scripts()[KindA].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1))); };
    // The answers are used up in order, one for each step: the first step gets 3, the second gets
    // 4.
    Scripts()[KindA].results = {3, 4};
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    EXPECT_EQ(manager->StepCommand(0, 1), 0);
    EXPECT_EQ(manager->StepCommand(0, 1), 0);
    EXPECT_EQ(manager->HasRunningCommand(), 1);
}

TEST_F(CommandManagerTest, ARefusedValueGivesBackTheOldOneButAResetClearsIt)
{
    // Each pair is an answer and the emptiness expected afterwards: 3 puts the old value back, 4
    // leaves the parameter empty.
    for (const auto& [result, empty] : {std::pair{3, 0}, std::pair{4, 1}}) {
        Scripts()[KindA].setUp = [](CommandBase& c) {
            c.AddParameter(OneItem(FilledPoint(1, 1, 1)));
            c.AddParameter(OneItem(Point(2)));
        };
        Scripts()[KindA].results = {result};
        ASSERT_EQ(manager->StartCommand(KindA), 1);
        // The item holds (1, 1) and (5, 5) is offered. The command executes with the new value in
        // place, so after answer 3 the manager has to bring (1, 1) back.
        EXPECT_EQ(manager->SetPointParameter(0, gp_Pnt2d(5, 5), 0, 0), 0) << result;
        EXPECT_EQ(Top()->IsParameterEmpty(0), empty) << result;
        gp_Pnt2d kept;
        if (!empty && static_cast<PointParameterItem*>(Top()->GetParameterItem(0))->GetPoint(kept))
            EXPECT_LT(kept.Distance(gp_Pnt2d(1, 1)), 1e-12);
        manager->EndCommand();
    }
}

// Both a success that repeats (1) and a reset (4) prepare the next round: items with retention 0
// lose their value, items with retention 1 keep it, and the first parameter becomes current again.
TEST_F(CommandManagerTest, RepeatAndResetClearTheRetentionZeroItems)
{
    for (int result : {1, 4}) {
        // Calls recorded in the first pass would otherwise satisfy the clearrow check of the
        // second.
        bar.calls.clear();
        Scripts()[KindA].setUp = [](CommandBase& c) {
            c.AddParameter(OneItem(Point(1, 0)));
            c.AddParameter(OneItem(Point(2, 1)));
        };
        Scripts()[KindA].results = {result};
        ASSERT_EQ(manager->StartCommand(KindA), 1);
        // Gives the round a track point to lose; without one, the length check further down would
        // hold trivially.
        Top()->AddTrackPoint(2, gp_Pnt2d(1, 1));
        static_cast<PointParameterItem*>(Top()->GetParameterItem(0))->SetPoint(gp_Pnt2d(1, 1));
        static_cast<PointParameterItem*>(Top()->GetParameterItem(1))->SetPoint(gp_Pnt2d(2, 2));
        // The clean-up is the same for both answers, but only the success is reported as 1.
        EXPECT_EQ(manager->StepCommand(1, 1), result == 1 ? 1 : 0);
        EXPECT_EQ(Top()->IsParameterEmpty(0), 1) << result;
        EXPECT_EQ(Top()->IsParameterEmpty(1), 0) << result;
        EXPECT_TRUE(bar.Has("clearrow 0"));
        EXPECT_FALSE(bar.Has("clearrow 1"));
        EXPECT_EQ(Top()->GetTrackPoints().Length(), 0);
        EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    }
}

// Works on a command built directly and never started by the manager, so the base class methods
// are seen without the manager's own steps around them.
TEST_F(CommandManagerTest, BaseOperationsOfTheCommand)
{
    ScriptCommand command;
    command.SetCreationData(manager.get(), KindB, "B");
    command.AddParameter(OneItem(FilledPoint(1, 0, 0)));
    command.AddParameter(OneItem(FilledPoint(2, 1, 1)));
    command.SetCurrentParameter(1);
    // -1 means that no parameter was chosen for the next round, and the current one stays where it
    // was.
    EXPECT_EQ(command.ResetForRepeat(), -1);
    EXPECT_EQ(command.GetCurrentParameter(), 1);

    // A track point is recorded only for answer 2; the other answers end, repeat or refuse the
    // round, so their points are dropped.
    for (int result : {0, 1, 3, 4})
        EXPECT_EQ(command.AddTrackPoint(result, gp_Pnt2d(1, 2)), 0) << result;
    EXPECT_EQ(command.GetTrackPoints().Length(), 0);
    EXPECT_EQ(command.AddTrackPoint(2, gp_Pnt2d(1, 2)), 1);
    EXPECT_EQ(command.GetTrackPoints().Length(), 1);

    // Two parameters have the indexes 0 and 1, so 2 is just past the end. Reading an item there
    // throws, while removing a parameter that doesn't exist merely answers 0.
    EXPECT_MFC_THROW(command.GetParameterItem(2), CInvalidArgException);
    // The argument is an item id and the result an index: id 2 belongs to the second parameter,
    // index 1.
    EXPECT_EQ(command.FindParameterIndex(2), 1);
    EXPECT_EQ(command.RemoveParameter(5), 0);
}

// Picks go to a parameter that accepts pointer input. With a number and a switched-off point there
// is none, and the answer is -1.
TEST_F(CommandManagerTest, APointWithoutPointerInputNeverTakesThePicks)
{
    ScriptCommand command;
    command.AddParameter(OneItem(Number(1, 0)));
    PointParameterItem point = Point(2);
    point.SetPointerInput(0);
    command.AddParameter(OneItem(point));
    command.SetCurrentParameter(0);
    command.UpdatePointerInputParameter();
    EXPECT_EQ(command.GetPointerInputParameter(), -1);

    // This changes only the local item; the one added before keeps its setting, which is why the
    // pick target becomes index 2 and not 1.
    point.SetPointerInput(1);
    command.AddParameter(OneItem(point));
    command.UpdatePointerInputParameter();
    EXPECT_EQ(command.GetPointerInputParameter(), 2);
}

// --- Nesting -------------------------------------------------------------------------------

TEST_F(CommandManagerTest, FeaturesANestedCommandDeletesLeaveTheSuspendedOne)
{
    const int gone = AddLine(0, 0, 10, 0);
    const int kept = AddLine(0, 5, 10, 5);
    const gp_Pnt2d pickGone(1, 0), pickKept(2, 5);
    // Puts the line that will be deleted into each kind of item that can hold features, at indexes
    // 0 to 5. Where an item holds several, the surviving line goes in too. The empty point at
    // index 6 keeps the command waiting.
    Scripts()[KindA].setUp = [&](CommandBase& c) {
        FeatureParameterItem feature;
        feature.SetFeature(gone, pickGone);
        c.AddParameter(OneItem(feature));
        FeatureListParameterItem list;
        list.ToggleFeature(gone, pickGone);
        list.ToggleFeature(kept, pickKept);
        c.AddParameter(OneItem(list));
        FeatureSequenceParameterItem sequence;
        sequence.AppendFeature(gone, pickGone);
        sequence.AppendFeature(kept, pickKept);
        c.AddParameter(OneItem(sequence));
        FeatureSequenceListParameterItem sequences;
        sequences.AddPick(gone, pickGone);
        sequences.AddPick(kept, pickKept);
        sequences.FinishLastSequence();
        c.AddParameter(OneItem(sequences));
        FeatureGroupParameterItem group;
        CDWordArray ids;
        ids.Add(gone);
        ids.Add(kept);
        group.ReplaceIds(ids);
        c.AddParameter(OneItem(group));
        MultiParameterItem multi;
        // The item must allow features before it can take its value from a feature item; the point
        // input stays as the other choice.
        multi.SetAllowedInput(MultiParameterInputFeature | MultiParameterInputPoint);
        FeatureParameterItem alternative;
        alternative.SetFeature(gone, pickGone);
        multi.SetValueFrom(&alternative);
        c.AddParameter(OneItem(multi));
        c.AddParameter(OneItem(Point(7)));
    };
    // KindNested has no parameters, so it executes once and is gone before StartNestedCommand
    // returns.
    Scripts()[KindNested].results = {0};
    Scripts()[KindNested].onExecute = [&](CommandBase&, int) {
        EXPECT_EQ(doc.DeleteFeature(gone, 0), 1);
        // The deletion may send redraws of its own. Starting again from 0 leaves only those of the
        // resume to be counted.
        redraws = 0;
    };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    // If the multi item had not taken its value, finding it empty after the nested command would
    // prove nothing.
    ASSERT_EQ(Top()->GetParameterItem(5)->IsEmpty(), 0);
    // Drops what the first start sent to the bar, so the update calls checked below can come only
    // from the nested command and the resume.
    bar.calls.clear();
    EXPECT_EQ(manager->StartNestedCommand(KindNested), 1);

    ASSERT_EQ(manager->GetRunningCommandKind(), KindA);
    CommandBase* c = Top();
    EXPECT_EQ(c->IsParameterEmpty(0), 1);
    CDWordArray ids;
    static_cast<FeatureListParameterItem*>(c->GetParameterItem(1))->GetFeatureIds(ids);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(static_cast<int>(ids[0]), kept);
    auto* sequence = static_cast<FeatureSequenceParameterItem*>(c->GetParameterItem(2));
    TColgp_SequenceOfPnt2d points;
    sequence->GetFeatureIds(ids);
    sequence->GetPoints(points);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(static_cast<int>(ids[0]), kept);
    // The pick position has to go together with its feature, otherwise the remaining id would be
    // paired with the wrong point.
    ASSERT_EQ(points.Length(), 1);
    EXPECT_TRUE(points.First().IsEqual(pickKept, 1e-9));
    auto* sequences = static_cast<FeatureSequenceListParameterItem*>(c->GetParameterItem(3));
    ASSERT_EQ(sequences->GetSequenceCount(), 1);
    sequences->GetFeatureIds(0, ids);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(static_cast<int>(ids[0]), kept);
    // Removing a feature shortens the sequence but must not reopen it, or the next pick would be
    // added to it.
    EXPECT_EQ(sequences->IsLastSequenceFinished(), 1);
    auto* group = static_cast<FeatureGroupParameterItem*>(c->GetParameterItem(4));
    EXPECT_EQ(group->GetFeatureCount(), 1);
    EXPECT_EQ(group->Contains(kept), 1);
    EXPECT_EQ(c->IsParameterEmpty(5), 1);

    // Rows 0 to 5 lost a feature and are refreshed. Row 6 held none, so it must not be touched.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(bar.Has("update " + std::to_string(i))) << i;
    EXPECT_FALSE(bar.Has("update 6"));
    EXPECT_TRUE(bar.Has("show " + std::to_string(KindA)));
    EXPECT_EQ(Scripts()[KindA].resumes, 1);
    EXPECT_EQ(redraws, 1);
}

// Remembered values are for fresh starts only. A nested command begins empty, and cancelling the
// nested ones goes straight back to the command at the bottom.
TEST_F(CommandManagerTest, NestedStartsRestoreNothingAndCancelResumesTheBottom)
{
    Scripts()[KindA].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1))); };
    Scripts()[KindB].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1, 2))); };
    ASSERT_EQ(manager->StartCommand(KindB), 1);
    static_cast<PointParameterItem*>(Top()->GetParameterItem(0))->SetPoint(gp_Pnt2d(5, 5));
    manager->EndCommand();
    // Makes sure there is a set that could be restored, so the empty parameter further down can't
    // be explained by a missing one.
    ASSERT_NE(manager->FindRememberedParameters(KindB), nullptr);

    ASSERT_EQ(manager->StartCommand(KindA), 1);
    ASSERT_EQ(manager->StartNestedCommand(KindB), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
    EXPECT_EQ(Scripts()[KindB].restored, 0);
    ASSERT_EQ(manager->StartNestedCommand(KindB), 1);
    EXPECT_EQ(manager->GetCommandCount(), 3);

    bar.calls.clear();
    manager->CancelNestedCommands();
    EXPECT_EQ(manager->GetCommandCount(), 1);
    EXPECT_EQ(manager->GetRunningCommandKind(), KindA);
    // Two nested commands were removed, but the bottom one resumes once.
    EXPECT_EQ(Scripts()[KindA].resumes, 1);
    ASSERT_FALSE(bar.calls.empty());
    // The bar's first call after the cancel shows the bottom command, so the nested command in the
    // middle is not shown on the way down.
    EXPECT_EQ(bar.calls.front(), "show " + std::to_string(KindA));
}

// --- Remembered sets -----------------------------------------------------------------------

TEST_F(CommandManagerTest, ARestartBringsBackTheLastSetEvenAfterACancel)
{
    // Each parameter tests another rule of the restore: a choice of two alternatives, a value with
    // retention 2, a default with retention 1 and a value with retention 0.
    Scripts()[KindA].setUp = [](CommandBase& c) {
        auto* choice = OneItem(Point(1));
        DoubleParameterItem length = Number(2, 0);
        choice->AddItem(&length);
        c.AddParameter(choice);
        c.AddParameter(OneItem(Number(3, 2)));
        DoubleParameterItem withDefault = Number(4, 1);
        withDefault.SetDefaultValue(7.5);
        c.AddParameter(OneItem(withDefault));
        c.AddParameter(OneItem(Number(5, 0)));
    };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    // Switches parameter 0 from the point to the number, a choice the next start has to find
    // again.
    EXPECT_EQ(manager->SelectParameterItem(0, 1), 1);
    DoubleParameterItem five = Number(3, 2);
    five.SetValue(5);
    Top()->GetParameterItem(1)->SetValueFrom(&five);
    DoubleParameterItem six = Number(5, 0);
    six.SetValue(6);
    Top()->GetParameterItem(3)->SetValueFrom(&six);
    // setUp adds four parameters, so a fifth after the restart can come only from the remembered
    // set.
    manager->InsertParameter(4, OneItem(Point(6)));
    manager->CancelAllCommands();
    EXPECT_EQ(manager->HasRunningCommand(), 0);

    ASSERT_EQ(manager->StartCommand(KindA), 1);
    CommandBase* c = Top();
    ASSERT_EQ(c->GetParameterCount(), 5);
    EXPECT_EQ(c->GetParameter(0)->GetCurrentItemIndex(), 1);
    double value = 0;
    EXPECT_EQ(static_cast<DoubleParameterItem*>(c->GetParameterItem(1))->GetValue(value), 1);
    // Retention 2 carries the 5 over to the next start.
    EXPECT_EQ(value, 5);
    EXPECT_EQ(static_cast<DoubleParameterItem*>(c->GetParameterItem(2))->GetValue(value), 1);
    // No value was entered here, so the item answers with its default.
    EXPECT_EQ(value, 7.5);
    // The 6 is not brought back, because retention 0 keeps nothing from one start to the next.
    EXPECT_EQ(c->IsParameterEmpty(3), 1);
    EXPECT_EQ(c->GetParameterItemId(4), 6);
    EXPECT_EQ(Scripts()[KindA].restored, 1);
    // The choice at index 0 came back with its alternative but without a value, so it is the first
    // one to ask for.
    EXPECT_EQ(c->GetCurrentParameter(), 0);
}

// With the flag at 0 the end of the command stores no set. Saving without a command answers 0 as
// well.
TEST_F(CommandManagerTest, AClearRememberFlagSavesNothing)
{
    Scripts()[KindA].remember = 0;
    Scripts()[KindA].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1))); };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    manager->EndCommand();
    EXPECT_EQ(manager->FindRememberedParameters(KindA), nullptr);
    EXPECT_EQ(manager->SaveParameters(nullptr), 0);
}

// The current parameter is tracked by what it is, not by its index: an insert or remove in front
// of it shifts the index by one.
TEST_F(CommandManagerTest, InsertAndRemoveKeepTheCurrentParameter)
{
    Scripts()[KindA].setUp = [](CommandBase& c) {
        c.AddParameter(OneItem(FilledPoint(1, 0, 0)));
        c.AddParameter(OneItem(Point(2)));
    };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    // Parameter 0 is already filled, so the start chose index 1.
    ASSERT_EQ(Top()->GetCurrentParameter(), 1);
    EXPECT_EQ(manager->InsertParameter(0, OneItem(Point(3))), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 2);
    // Still the item with id 2, now one place further back.
    EXPECT_EQ(Top()->GetParameterItemId(2), 2);
    EXPECT_TRUE(bar.Has("insert 0"));
    EXPECT_EQ(manager->RemoveParameter(0), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    EXPECT_EQ(Top()->GetParameterItemId(1), 2);
    EXPECT_TRUE(bar.Has("remove 0"));
    // The current one removed when it is the last: the one before.
    EXPECT_EQ(manager->RemoveParameter(1), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

// A refused choice must leave the current alternative and its value alone; an accepted one empties
// the alternative that is left.
TEST_F(CommandManagerTest, ChoosingAnAlternative)
{
    Scripts()[KindA].setUp = [](CommandBase& c) {
        auto* choice = OneItem(FilledPoint(1, 2, 2));
        DoubleParameterItem length = Number(2, 0);
        choice->AddItem(&length);
        c.AddParameter(choice);
    };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    // An index that names no parameter answers 0, as one that names no alternative does.
    EXPECT_EQ(manager->SelectParameterItem(1, 0), 0);
    EXPECT_EQ(manager->SelectParameterItem(-1, 0), 0);
    EXPECT_EQ(manager->SelectParameterItem(0, 2), 0);
    EXPECT_EQ(Top()->GetParameter(0)->GetCurrentItemIndex(), 0);
    // The command itself can forbid the change, even though the alternative exists.
    Scripts()[KindA].allowAlternative = 0;
    EXPECT_EQ(manager->SelectParameterItem(0, 1), 0);
    EXPECT_EQ(Top()->GetParameter(0)->GetCurrentItemIndex(), 0);
    EXPECT_EQ(Top()->GetParameter(0)->GetItem(0)->IsEmpty(), 0);
    Scripts()[KindA].allowAlternative = 1;
    EXPECT_EQ(manager->SelectParameterItem(0, 1), 1);
    EXPECT_EQ(Top()->GetParameter(0)->GetCurrentItemIndex(), 1);
    EXPECT_EQ(Top()->GetParameter(0)->GetItem(0)->IsEmpty(), 1);
}

// --- Prompt, selection tests, drawings -----------------------------------------------------

TEST_F(CommandManagerTest, ThePromptIsThePointerInputItemsTextUpToTheFirstFullStop)
{
    // Without a running command there is no pointer input item, and so no text.
    EXPECT_TRUE(manager->GetStatusPrompt().IsEmpty());
    Scripts()[KindA].remember = 0; // each start builds its own texts
    struct Case {
        const char* message;
        const char* description;
        const char* prompt;
    };
    // The message comes first and the description is used only when the message is empty. In the
    // third row "ａ" is 82 81 and "B" is 42, so the bytes 81 42 of "。" occur inside "ａB"; the
    // search has to go character by character or it would cut there.
    const Case cases[] = {
        {"始点を指定します。Shift で直交", "説明", "始点を指定します"},
        {"", "終点。以下", "終点"},
        {"ａB。後", "", "ａB"}, // "ａ" ends in the byte that starts "。"
        {"句点なし", "", "句点なし"},
    };
    for (const Case& c : cases) {
        Scripts()[KindA].setUp = [&c](CommandBase& cmd) {
            PointParameterItem point = Point(1);
            point.SetMessageText(CStringFromUtf8(c.message));
            point.SetDescription(CStringFromUtf8(c.description));
            cmd.AddParameter(OneItem(point));
        };
        ASSERT_EQ(manager->StartCommand(KindA), 1);
        EXPECT_EQ(manager->GetStatusPrompt(), CStringFromUtf8(c.prompt)) << c.message;
        // The manager also passes the prompt on to the frame, so the status text changes without
        // the frame asking.
        ASSERT_FALSE(frame.prompts.empty());
        EXPECT_EQ(frame.prompts.back(), CStringFromUtf8(c.prompt));
    }
    manager->EndCommand();
    EXPECT_TRUE(frame.prompts.back().IsEmpty());
}

// CanExecuteWithSelection needs only a kind and a document, so a menu can ask before any command
// exists.
TEST_F(CommandManagerTest, SelectionTestsOfTheFeatureMenu)
{
    const int a = AddLine(0, 0, 10, 0);
    const int kinds[] = {302, 320, 340, 460, 461};
    for (int kind : kinds)
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(kind, &doc), 0) << kind;
    Selection().SelectFeature(a, 0);
    for (int kind : kinds)
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(kind, &doc), 1) << kind;
    // These kinds answer 0 even though a line is selected, so a selection alone is not enough.
    for (int kind : {18, 360, 502, 10, 0})
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(kind, &doc), 0) << kind;
    EXPECT_EQ(CommandBase::CanExecuteWithSelection(302, nullptr), 0);
    // Kind 10 can't be given a test this way: the call answers 0 and leaves it as it was.
    EXPECT_EQ(CommandBase::SetSelectionTest(10, [](int, Draw2dDocument*) { return 1; }), 0);
}

// The part lies on the paper with its origin at (100, 50) and different scales in x and y, so
// mixed-up axes would give wrong numbers.
TEST_F(CommandManagerTest, DrawingScaleAndConversionToTheActiveDrawing)
{
    auto* part = new TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetScale(1, 2, 1, 1, 4), 1);
    part->SetOrigin(gp_Pnt2d(100, 50));
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    const DrawingFeatureBase* placed = doc.GetDrawingFeatureByID(partId);
    ASSERT_NE(placed, nullptr);
    Line2dFeature line;
    // The coordinates are in paper space, and the start point is chosen to fall on the part's
    // origin.
    line.SetPoint(gp_Pnt2d(100, 50), gp_Pnt2d(110, 55));
    ASSERT_EQ(doc.ActivateDrawingFeature(placed, 0), 1);

    ScriptCommand command;
    command.SetCreationData(manager.get(), KindB, "B");
    double x = 0, y = 0;
    EXPECT_EQ(command.GetDrawingScaleFactor(x, y), 1);
    // The view shows the paper while the part is active, so the factors lead from paper to part: 2
    // in x and 4 in y.
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 4);
    // Once the view shows the active drawing itself there is nothing to scale, and both factors
    // become 1.
    view->SetDrawingFeature(placed);
    EXPECT_EQ(command.GetDrawingScaleFactor(x, y), 1);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);
    // Without a draw view there is no drawing to compare with, so the call answers 0.
    tab.drawView = nullptr;
    EXPECT_EQ(command.GetDrawingScaleFactor(x, y), 0);

    // The converted feature is a new object that the caller owns; the source line is not changed,
    // as its reuse below depends on.
    std::unique_ptr<Feature2dBase> converted(command.ConvertFeatureToActiveDrawing(paper, &line));
    ASSERT_NE(converted, nullptr);
    const auto* local = dynamic_cast<const Line2dFeature*>(converted.get());
    ASSERT_NE(local, nullptr);
    EXPECT_NEAR(local->GetStartPoint().X(), 0, 1e-9);
    EXPECT_NEAR(local->GetStartPoint().Y(), 0, 1e-9);
    // The origin is taken off first, then the scale applied: (110 - 100) * 2 = 20 and (55 - 50) *
    // 4 = 20.
    EXPECT_NEAR(local->GetEndPoint().X(), 20, 1e-9);
    EXPECT_NEAR(local->GetEndPoint().Y(), 20, 1e-9);
    // The source drawing is already the active one, so the copy keeps its coordinates.
    std::unique_ptr<Feature2dBase> same(command.ConvertFeatureToActiveDrawing(placed, &line));
    ASSERT_NE(same, nullptr);
    EXPECT_NEAR(static_cast<const Line2dFeature*>(same.get())->GetEndPoint().X(), 110, 1e-9);
}

// --- Calls during a step -------------------------------------------------------------------

TEST_F(CommandManagerTest, LifeCycleCallsDuringAStepWaitForIt)
{
    Scripts()[KindA].setUp = [](CommandBase& c) {
        c.AddParameter(OneItem(Point(1)));
        c.AddParameter(OneItem(Point(2)));
    };
    Scripts()[KindB].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1))); };
    CommandBase* self = nullptr;
    // Runs in the middle of a step, where the manager still works with this command. Starts, ends
    // and cancels are therefore only noted, and c has to stay alive and on top until the step is
    // over.
    Scripts()[KindA].onExecute = [&](CommandBase& c, int) {
        self = &c;
        // A start that is held back answers 0, although it takes place later.
        EXPECT_EQ(manager->ExecuteCommand(IdB), 0);
        manager->EndCommand();
        manager->CancelAllCommands();
        EXPECT_EQ(manager->GetRunningCommand(), &c);
        EXPECT_EQ(c.GetKind(), KindA);
    };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    static_cast<PointParameterItem*>(Top()->GetParameterItem(0))->SetPoint(gp_Pnt2d(1, 1));
    EXPECT_EQ(manager->StepCommand(0, 1), 1);
    // Proves that the callback ran; the checks inside it would otherwise be skipped unnoticed.
    EXPECT_NE(self, nullptr);
    // The step advanced its own command before the held-back calls ran, in order.
    EXPECT_TRUE(bar.Has("select 1"));
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    // The held-back start of IdB did take place, and the cancel noted after it then left nothing
    // running.
    EXPECT_EQ(manager->GetHistory().GetAt(0), IdB);
    EXPECT_EQ(Scripts()[KindB].ends, 1);
}

// The nested command asks for its own end while executing, but it finishes anyway because it has
// no parameters. The held-back end must then lapse and not hit the command below.
TEST_F(CommandManagerTest, AnEndMeantForAFinishedCommandSparesTheOneBelow)
{
    Scripts()[KindA].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1))); };
    Scripts()[KindNested].results = {0};
    Scripts()[KindNested].onExecute = [&](CommandBase&, int) { manager->EndCommand(); };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    EXPECT_EQ(manager->StartNestedCommand(KindNested), 1);
    EXPECT_EQ(manager->GetRunningCommandKind(), KindA);
    EXPECT_EQ(manager->GetCommandCount(), 1);
}

// During begin the new command is already on the stack, so a cancel carried out at once would
// remove it while its start is still in progress.
TEST_F(CommandManagerTest, ACancelDuringBeginWaitsForTheStart)
{
    Scripts()[KindA].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1))); };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    Scripts()[KindB].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1))); };
    Scripts()[KindB].onBegin = [&](CommandBase& c) {
        manager->CancelAllCommands();
        EXPECT_EQ(manager->GetRunningCommand(), &c);
        EXPECT_EQ(manager->GetCommandCount(), 2);
    };
    // The start counts as successful, and the cancel follows before the call returns.
    EXPECT_EQ(manager->StartNestedCommand(KindB), 1);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    // Both the nested command and the one beneath it are ended, each exactly once.
    EXPECT_EQ(Scripts()[KindB].ends, 1);
    EXPECT_EQ(Scripts()[KindA].ends, 1);
}

TEST_F(CommandManagerTest, ADocumentSwitchDuringAStepWaitsForIt)
{
    Scripts()[KindA].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Point(1))); };
    FakeDocument other;
    // The new site leads to the same document, so it is the change of site itself that ends the
    // command.
    other.document = &doc;
    Scripts()[KindA].onExecute = [&](CommandBase& c, int) {
        manager->SetDocumentSite(&other);
        EXPECT_EQ(manager->GetRunningCommand(), &c);
        // The old site stays in force until the step is done, so the command finishes on the
        // document it started with.
        EXPECT_EQ(manager->GetDocumentSite(), &documentSite);
    };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    EXPECT_EQ(manager->StepCommand(0, 1), 1);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_EQ(manager->GetDocumentSite(), &other);
}

} // namespace
