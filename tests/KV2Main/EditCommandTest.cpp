// The delete, undo and redo commands run through the command manager over a real document and
// view.
#include "CommandTestUtil.h"

#include "CannedDialogService.h"
#include "Delete2dCommand.h"
#include "DialogService.h"
#include "FeatureGroupParameterItem.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "PointParameterItem.h"
#include "SelectionManager.h"
#include "UndoCommand.h"

#include <memory>

using namespace commandtest;

namespace {

// The ids handed to ExecuteCommand and ExecuteNestedCommand. They are not the kinds that
// CreateCommand takes: IdDelete, for instance, starts the command of kind 340.
enum : UINT {
    IdDelete = 57632,
    IdUndo = 57643,
    IdRedo = 57644,
};

// Puts a command manager on top of a real document and view, with fakes for the surroundings: the
// command bar, the tab view and the window. The tests look only at the document, the running
// command and the messages.
class EditCommandTest : public ::testing::Test {
protected:
    EditCommandTest()
    {
        // The current service is static, so every command finds this one. The destructor has to
        // clear it again before the member goes.
        DialogService::SetCurrent(&dialogs);
        AddTestRows();
        // The scripts are shared by all tests of the program; clearing them here and in the
        // destructor keeps a script of one test out of the next.
        Scripts().clear();
        // An editable layer that becomes the current one, so that lines added by default can be
        // deleted.
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        documentSite.document = &doc;
        manager = std::make_unique<CommandManager>();
        // The manager gets addresses of fixture members here and below, so it must not outlive
        // them.
        manager->SetCommandBarSink(&bar);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(doc.GetPaperFeature());
        view->SetActiveDrawingFeature(doc.GetPaperFeature());
        // The device and the world window below are both 400 x 300, so the view is neither
        // stretched nor distorted.
        EXPECT_EQ(view->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        // The manager reaches the view in steps: from the tab to its drawView and from there to
        // the real view. Both links have to be set before a command runs.
        drawView.view = view.get();
        tab.drawView = &drawView;
    }
    ~EditCommandTest() override
    {
        // The manager goes first, while the document, the view and the fakes it points to are all
        // still there.
        manager.reset();
        Scripts().clear();
        DialogService::SetCurrent(nullptr);
    }

    // A line added in its own undo step, on the layer (the current one by default).
    int AddLine(double y, long onLayer = -1, const DrawingFeatureBase* drawing = nullptr)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(10, y), gp_Pnt2d(100, y));
        // A default argument cannot name a member of the object, so -1 stands in for the fixture's
        // layer and is resolved here.
        line.SetLayerID(onLayer < 0 ? layer : onLayer);
        // The bracket makes each line a separate undo step. The tests count on this when they say
        // how many undos bring back which line.
        doc.BeginUndoOperation(nullptr);
        const int id = doc.AddFeature(&line, drawing ? drawing : doc.GetActiveDrawingFeature(), 0);
        doc.EndUndoOperation();
        return id;
    }
    void Select(std::initializer_list<int> ids)
    {
        CDWordArray list;
        for (int id : ids)
            list.Add(static_cast<DWORD>(id));
        doc.GetSelectionManager()->SelectFeatures(list, 0, 0);
    }
    bool Exists(int id) const { return doc.GetFeature(id) != nullptr; }
    // Needs a running command, since the pointer is used unchecked. It gives null when the first
    // parameter is of another type.
    const FeatureGroupParameterItem* DeleteInput() const
    {
        return dynamic_cast<const FeatureGroupParameterItem*>(manager->GetRunningCommand()->GetParameterItem(0));
    }

    // Members are destroyed in reverse order, so the view and the manager at the end go before
    // everything they refer to.
    CannedDialogService dialogs;
    TestDocument doc;
    long layer = -1;
    FakeDocument documentSite;
    FakeBar bar;
    FakeTabView tab;
    FakeDrawView drawView;
    FakeWindow window;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<CommandManager> manager;
};

// Undo and redo share one class and differ only in their kind, so the kind is checked as well as
// the type.
TEST_F(EditCommandTest, TheTableMakesTheEditCommands)
{
    const std::pair<int, CRuntimeClass*> kinds[] = {
        {340, RUNTIME_CLASS(Delete2dCommand)},
        {450, RUNTIME_CLASS(UndoCommand)},
        {451, RUNTIME_CLASS(UndoCommand)},
    };
    for (const auto& [kind, type] : kinds) {
        // CreateCommand passes the ownership to the caller, hence the unique_ptr.
        std::unique_ptr<CommandBase> command(manager->CreateCommand(kind));
        ASSERT_NE(command, nullptr) << kind;
        EXPECT_EQ(command->GetRuntimeClass(), type) << kind;
        EXPECT_EQ(command->GetKind(), kind);
    }
}

// The history holds four steps before the first undo: three added lines and one delete that covers
// all three. A delete that recorded one step per line would bring back just one of them here.
TEST_F(EditCommandTest, DeletingTheSelectionIsOneStepThatUndoAndRedoWalk)
{
    const int a = AddLine(10);
    const int b = AddLine(20);
    const int c = AddLine(30);
    Select({a, b, c});
    ASSERT_EQ(manager->ExecuteCommand(IdDelete), 1);
    EXPECT_FALSE(Exists(a) || Exists(b) || Exists(c));
    // Started on a selection, the delete ends after its step.
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_EQ(doc.GetSelectionManager()->GetSelectedFeatureCount(), 0);

    ASSERT_EQ(manager->ExecuteNestedCommand(IdUndo), 1);
    EXPECT_TRUE(Exists(a) && Exists(b) && Exists(c));
    // The delete is now the step waiting to be redone.
    EXPECT_EQ(doc.CanRedo(), 1);
    ASSERT_EQ(manager->ExecuteNestedCommand(IdRedo), 1);
    EXPECT_FALSE(Exists(a) || Exists(b) || Exists(c));
    EXPECT_EQ(manager->HasRunningCommand(), 0);

    // Undo twice more: the three lines come back, then the last of them goes.
    manager->ExecuteNestedCommand(IdUndo);
    manager->ExecuteNestedCommand(IdUndo);
    EXPECT_TRUE(Exists(a) && Exists(b));
    EXPECT_FALSE(Exists(c));
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// A new edit drops the steps that were undone. The redo is then tried directly, to see its result,
// and through the manager, to see that nothing is left running.
TEST_F(EditCommandTest, RedoAfterANewEditFindsNoStepAndSaysNothing)
{
    const int a = AddLine(10);
    manager->ExecuteNestedCommand(IdUndo);
    EXPECT_FALSE(Exists(a));
    ASSERT_EQ(doc.CanRedo(), 1);
    // This step takes the place of the undone one, so the first line can no longer come back.
    const int b = AddLine(20);
    EXPECT_EQ(doc.CanRedo(), 0);

    std::unique_ptr<CommandBase> redo(manager->CreateCommand(451));
    EXPECT_EQ(redo->Execute(-1), CommandStepUnchanged);
    manager->ExecuteNestedCommand(IdRedo);
    EXPECT_FALSE(Exists(a));
    EXPECT_TRUE(Exists(b));
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Clearing the history forgets the steps and leaves the document as it is, so the line stays and
// there is simply nothing to take back.
TEST_F(EditCommandTest, UndoWithAnEmptyHistoryChangesNothing)
{
    const int a = AddLine(10);
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(doc.CanUndo(), 0);
    std::unique_ptr<CommandBase> undo(manager->CreateCommand(450));
    EXPECT_EQ(undo->Execute(-1), CommandStepUnchanged);
    manager->ExecuteNestedCommand(IdUndo);
    EXPECT_TRUE(Exists(a));
    EXPECT_EQ(doc.CanUndo(), 0);
    EXPECT_EQ(doc.CanRedo(), 0);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EditCommandTest, UndoNestedOverACommandLeavesItWaitingWithItsInput)
{
    // A command waiting for its second point, as a line does.
    Scripts()[KindA].setUp = [](CommandBase& command) {
        // Two parameters of one point each, so the command is still unfinished after the first
        // point and waits.
        PointParameterItem first, second;
        first.SetId(0);
        second.SetId(1);
        command.AddParameter(OneItem(first));
        command.AddParameter(OneItem(second));
    };
    Scripts()[KindA].remember = 0;
    const int a = AddLine(10);
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    // The first point moves the command on to parameter 1, the state that the undo has to leave
    // alone.
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(5, 5), 0, 0), 1);
    CommandBase* waiting = manager->GetRunningCommand();
    ASSERT_EQ(waiting->GetCurrentParameter(), 1);

    // The waiting command has changed nothing in the document yet, so the last step in the history
    // is the added line.
    ASSERT_EQ(manager->ExecuteNestedCommand(IdUndo), 1);
    EXPECT_FALSE(Exists(a));
    // Comparing the pointers shows that this is the same command, not a new one of the same kind.
    // The count of 1 shows that the nested undo has been removed again.
    ASSERT_EQ(manager->GetRunningCommand(), waiting);
    EXPECT_EQ(manager->GetCommandCount(), 1);
    EXPECT_EQ(waiting->GetCurrentParameter(), 1);
    gp_Pnt2d first;
    ASSERT_EQ(static_cast<PointParameterItem*>(waiting->GetParameterItem(0))->GetPoint(first), 1);
    EXPECT_TRUE(first.IsEqual(gp_Pnt2d(5, 5), 1e-9));
    EXPECT_EQ(waiting->IsParameterEmpty(1), 1);
}

// A feature can be locked in two ways, through its layer or through its drawing. The selection
// holds one of each beside an editable line.
TEST_F(EditCommandTest, DeleteTakesOnlyEditableFeaturesFromTheSelection)
{
    const long lockedLayer = doc.AddLayer(-1, "B", LayerFeatureStateDisplayOnly);
    doc.AddPartDrawingFeature("P");
    const DrawingFeatureBase* part = doc.GetDrawingFeature(CString("P"));
    ASSERT_NE(part, nullptr);
    const int open = AddLine(10);
    const int onLockedLayer = AddLine(20, lockedLayer);
    const int onFixedDrawing = AddLine(30, -1, part);
    ASSERT_TRUE(Exists(onFixedDrawing));
    // The drawing is locked after its line has been added, and the check above makes sure that the
    // line really went in.
    ASSERT_EQ(doc.SetDrawingState(part->GetDrawingName(), DrawingStateDisplayOnly, 0), 1);
    // Without these checks the test could pass for the wrong reason, with lines that survive
    // though they were never locked.
    ASSERT_EQ(doc.IsFeatureEditable(onLockedLayer), 0);
    ASSERT_EQ(doc.IsFeatureEditable(onFixedDrawing), 0);

    Select({open, onLockedLayer, onFixedDrawing});
    // The delete still counts as done: the locked features are left out and do not stop it.
    ASSERT_EQ(manager->ExecuteCommand(IdDelete), 1);
    EXPECT_FALSE(Exists(open));
    EXPECT_TRUE(Exists(onLockedLayer));
    EXPECT_TRUE(Exists(onFixedDrawing));
}

TEST_F(EditCommandTest, DeleteWithoutSelectionRepeatsAndRefusesWhatIsNotEditable)
{
    const long lockedLayer = doc.AddLayer(-1, "B", LayerFeatureStateDisplayOnly);
    const int a = AddLine(10);
    const int b = AddLine(20);
    const int locked = AddLine(30, lockedLayer);
    // With nothing selected the command starts empty and stays running to gather its features.
    ASSERT_EQ(manager->ExecuteCommand(IdDelete), 1);
    ASSERT_EQ(manager->GetRunningCommandKind(), 340);
    EXPECT_EQ(DeleteInput()->IsEmpty(), 1);

    // The picks the pointer input makes: one feature group step each.
    const TColgp_SequenceOfPnt2d none;
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(locked));
    manager->UpdateFeatureGroup(0, ids, 4, none, 1, 0, 0);
    // The locked line is turned down at the pick, so it never gets into the input.
    EXPECT_EQ(DeleteInput()->GetFeatureCount(), 0);
    ids.RemoveAll();
    ids.Add(static_cast<DWORD>(a));
    ASSERT_EQ(manager->UpdateFeatureGroup(0, ids, 4, none, 1, 0, 0), 1);
    // The array is emptied so that the next call carries only b. That a and b are both deleted
    // later shows that the command adds up the picks.
    ids.RemoveAll();
    ids.Add(static_cast<DWORD>(b));
    ASSERT_EQ(manager->UpdateFeatureGroup(0, ids, 4, none, 1, 0, 0), 1);
    // Picking only gathers; the document changes with FinishInput.
    EXPECT_TRUE(Exists(a) && Exists(b));
    ASSERT_EQ(manager->FinishInput(), 1);
    EXPECT_FALSE(Exists(a) || Exists(b));
    EXPECT_TRUE(Exists(locked));
    // Not started on a selection: it waits for the next features, its input emptied.
    ASSERT_EQ(manager->GetRunningCommandKind(), 340);
    EXPECT_EQ(DeleteInput()->IsEmpty(), 1);

    // One undo brings back both lines, so the two picks ended in a single step. The waiting delete
    // is not disturbed by it.
    manager->ExecuteNestedCommand(IdUndo);
    EXPECT_TRUE(Exists(a) && Exists(b));
    EXPECT_EQ(manager->GetRunningCommandKind(), 340);
}

} // namespace
