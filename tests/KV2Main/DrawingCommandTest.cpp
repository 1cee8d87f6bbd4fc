// Adding and deleting part drawings through the command manager (ids 34328 and 34329).
#include "DrawCommandTestUtil.h"

#include "CannedDialogService.h"
#include "NotifyInfo.h"

#include <stdexcept>

using namespace drawcommandtest;

namespace {

// ExecuteCommand takes a command id, while StartCommand and CreateCommand take a kind. The add
// command is known by both, id 34328 and kind 170; deleting is started by its kind here.
constexpr UINT kAddId = 34328;
constexpr int kDeleteKind = 171;

// Puts a recording frame and canned dialog answers around the base fixture's command manager, so
// that pane updates and questions can be checked without any window.
class DrawingCommandTest : public DrawCommandTest {
protected:
    DrawingCommandTest()
        : frame(frameManager), dialogScope(&dialogs)
    {
        // The base class is complete by now, so its manager exists; in the initialiser list above
        // frameManager is still null.
        frameManager = manager.get();
        manager->SetFrameSite(&frame);
    }
    // The manager belongs to the base class and would otherwise outlive this class's members,
    // among them the frame it was given as its site. It has to go first.
    ~DrawingCommandTest() override
    {
        manager.reset();
        frameManager = nullptr;
    }

    // In display order, with the paper's name at index 0.
    std::vector<std::string> DrawingNames() const
    {
        std::vector<std::string> names;
        for (int order = 0; order < doc.GetDrawingFeatureCount(); ++order)
            names.push_back(CStringToUtf8(doc.GetDrawingFeatureByDisplayOrder(order)->GetDrawingName()));
        return names;
    }
    /// The view shows the drawing, as a drawing tab does.
    void Show(const DrawingFeatureBase* drawing)
    {
        view->SetDrawingFeature(drawing);
        view->SetActiveDrawingFeature(drawing);
    }
    // Adds through the document and not through the command, for drawings a test needs beforehand.
    // Tests clear the undo history afterwards so that the steps counted are the command's own.
    const DrawingFeatureBase* AddPart(const char* name)
    {
        const int id = doc.AddPartDrawingFeature(name);
        return id == -1 ? nullptr : doc.GetDrawingFeatureByID(id);
    }

    CommandManager* frameManager = nullptr;
    commandtest::FakeFrame frame;
    CannedDialogService dialogs;
    // Declared after the dialogs it refers to, so the scope ends before they are destroyed.
    ScopedDialogService dialogScope;
};

TEST_F(DrawingCommandTest, TwoAddsGiveTwoNamedDrawingsInTwoStepsTheLastActive)
{
    // Undo steps left by the set-up would spoil the count of 2 below.
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kAddId), 1);
    EXPECT_EQ(manager->GetLastStepResult(), CommandStepFinished);
    // Adding asks for no input: the command is over when ExecuteCommand returns, and none is left
    // running.
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    ASSERT_EQ(manager->ExecuteCommand(kAddId), 1);
    EXPECT_EQ(manager->GetLastStepResult(), CommandStepFinished);

    const std::vector<std::string> names = DrawingNames();
    // The paper and the two new drawings.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_NE(names[1], names[2]);
    const DrawingFeatureBase* last = doc.GetDrawingFeatureByDisplayOrder(2);
    EXPECT_EQ(doc.GetActiveDrawingFeature(), last);
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_TRUE(LastUndoName().IsEmpty());
    // The bar's item, the properties without activation, then the property pane, per add.
    const std::string id = std::to_string(last->GetDrawingID());
    ASSERT_EQ(frame.paneCalls.size(), 6u);
    // Three calls belong to each add, so the second add's begin at index 3. They carry the id of
    // the last drawing.
    EXPECT_EQ(std::vector<std::string>(frame.paneCalls.begin() + 3, frame.paneCalls.end()),
        (std::vector<std::string>{"select " + id, "properties " + id + " 0", "property bar 1"}));
    // Two runs of the same command in a row leave one entry in the history.
    ASSERT_EQ(manager->GetHistory().GetCount(), 1);
    EXPECT_EQ(manager->GetHistory().GetAt(0), static_cast<int>(kAddId));

    // One undo takes the second drawing and gives the activity back.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 2);
    EXPECT_EQ(doc.GetActiveDrawingFeature(), doc.GetDrawingFeatureByDisplayOrder(1));
}

TEST_F(DrawingCommandTest, AnAddWhoseActivationThrowsStillClosesItsUndoStep)
{
    doc.ClearUndoRedoHistory();
    // The function throws just for a drawing's activation and accepts other notices with 1. The
    // kind is checked before the cast, because the notice arrives as its base type.
    doc.SetNotifyFunction(
        [](NotifyInfoBase* notice, void*) -> int {
            const auto* drawing = notice->m_kind == NotifyInfoKindDrawing ? static_cast<UpdatedDrawingInfo*>(notice) : nullptr;
            if (drawing != nullptr && drawing->m_code == UpdatedDrawingInfo::CodeActivated)
                throw std::runtime_error("activation");
            return 1;
        },
        nullptr);
    // The exception passes through the manager to the caller, yet the open undo operation has to
    // be closed on its way out.
    EXPECT_THROW(manager->ExecuteCommand(kAddId), std::runtime_error);
    // Taken off before the undo below, which may send an activation notice again.
    doc.SetNotifyFunction(nullptr, nullptr);

    EXPECT_EQ(doc.IsUndoOperationOpen(), 0);
    EXPECT_EQ(UndoSteps(), 1);
    // The step holds what was done before the throw; undoing it takes the drawing away.
    ASSERT_EQ(doc.GetDrawingFeatureCount(), 2);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 1);
}

TEST_F(DrawingCommandTest, DeletingAsksOnlyForADrawingWithFeaturesAndNoKeepsIt)
{
    const DrawingFeatureBase* empty = AddPart("A");
    const DrawingFeatureBase* full = AddPart("B");
    ASSERT_NE(full, nullptr);
    // The line is what makes B a drawing with features; A stays without any.
    ASSERT_GT(AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), full), 0);
    doc.ClearUndoRedoHistory();

    Show(empty);
    ASSERT_EQ(manager->StartCommand(kDeleteKind), 1);
    EXPECT_EQ(manager->GetLastStepResult(), CommandStepFinished);
    // A drawing without features goes without a question, as one undo step.
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(DrawingNames(), (std::vector<std::string>{"用紙", "B"}));
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(manager->HasRunningCommand(), 0);

    Show(full);
    // The answer No ends the command as unchanged: B stays and the undo count remains 1.
    dialogs.messageAnswers = {IDNO};
    manager->StartCommand(kDeleteKind);
    EXPECT_EQ(manager->GetLastStepResult(), CommandStepUnchanged);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("B と部分図上にあるすべての図形を削除します。\nよろしいですか?"));
    // MB_DEFBUTTON2 makes No the default, so a hasty Enter keeps the drawing.
    EXPECT_EQ(dialogs.askedTypes[0], static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    EXPECT_EQ(DrawingNames(), (std::vector<std::string>{"用紙", "B"}));
    EXPECT_EQ(UndoSteps(), 1);

    dialogs.messageAnswers = {IDYES};
    manager->StartCommand(kDeleteKind);
    EXPECT_EQ(manager->GetLastStepResult(), CommandStepFinished);
    EXPECT_EQ(DrawingNames(), std::vector<std::string>{"用紙"});
    EXPECT_EQ(UndoSteps(), 2);
    // The drawing comes back with its line.
    ASSERT_EQ(doc.Undo(1), 1);
    ASSERT_EQ(DrawingNames(), (std::vector<std::string>{"用紙", "B"}));
    // Deleting and restoring work on the drawing together with its contents: the one line is back.
    EXPECT_EQ(doc.GetDrawingFeatureByDisplayOrder(1)->GetFeatureCount(), 1);
}

TEST_F(DrawingCommandTest, DeletingOnThePaperOrATableChangesNothing)
{
    AddPart("A");
    doc.ClearUndoRedoHistory();
    // Both rows show the paper; they differ in whether the tab has a draw view. Without one the
    // command answers with a reset, with one it reports that nothing changed.
    const struct {
        bool table;
        int result;
    } cases[] = {{false, CommandStepUnchanged}, {true, CommandStepReset}};
    for (const auto& c : cases) {
        Show(paper);
        tab.drawView = c.table ? nullptr : &drawView;
        manager->StartCommand(kDeleteKind);
        EXPECT_EQ(manager->GetLastStepResult(), c.result) << c.table;
        EXPECT_EQ(manager->HasRunningCommand(), 0);
        // The paper and A are both still there.
        EXPECT_EQ(doc.GetDrawingFeatureCount(), 2);
        EXPECT_EQ(UndoSteps(), 0);
    }
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(DrawingCommandTest, TheKindsOfTheClassAreCreatableAndOthersDoNothing)
{
    // CreateCommand hands over the object, hence the unique_ptr.
    const std::unique_ptr<CommandBase> remove(manager->CreateCommand(kDeleteKind));
    ASSERT_NE(remove, nullptr);
    EXPECT_STREQ(remove->GetRuntimeClass()->m_lpszClassName, "Drawing2dCommand");
    // Only the command table's row has an id: the kind-only row stays out of the id map.
    EXPECT_EQ(manager->GetCommandIdOfKind(kDeleteKind), -1);
    EXPECT_EQ(manager->GetCommandIdOfKind(170), static_cast<int>(kAddId));
    // With 4242, which is neither of the two kinds used here, Execute reports no change and the
    // document keeps just its paper.
    remove->SetCreationData(manager.get(), 4242, CString());
    EXPECT_EQ(remove->Execute(-1), CommandStepUnchanged);
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 1);
}

} // namespace
