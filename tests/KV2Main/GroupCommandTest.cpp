// Grouping and ungrouping, replayed through the command manager.
#include "DrawCommandTestUtil.h"

#include "CannedDialogService.h"
#include "DrawGroup2dFeature.h"
#include "ListParameterItem.h"
#include "SelectionManager.h"

using namespace drawcommandtest;

namespace {

// Runs the group and ungroup commands through the command manager against a document and checks
// the features, layers, messages and undo steps that remain. A test draws features, starts a
// command by its id, hands it feature ids at a parameter index and then reads the document back.
// Grouping takes the layer choice at index 0 and the features at index 1, while ungrouping takes
// its groups at index 0. Messages land in the canned dialog service, and the undo history is
// cleared after the set-up where steps are counted.
constexpr UINT kGroupId = 33602;
constexpr UINT kUngroupId = 33603;

class GroupCommandTest : public DrawCommandTest {
protected:
    GroupCommandTest()
        : dialogScope(&dialogs) { }

    // Makes two lines and, despite the name, a circle between them. A braced list is evaluated
    // left to right, so the ids stand in creation order, which the undo check relies on when it
    // compares them with sorted ids.
    std::vector<int> ThreeLines(const DrawingFeatureBase* drawing = nullptr)
    {
        return {AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), drawing), AddCircle(gp_Pnt2d(50, 50), 5, drawing),
            AddLine(gp_Pnt2d(0, 20), gp_Pnt2d(10, 20), drawing)};
    }
    static CDWordArray Ids(const std::vector<int>& ids)
    {
        CDWordArray array;
        for (const int id : ids)
            array.Add(static_cast<DWORD>(id));
        return array;
    }
    // Hands over the whole set in one call with no points. The tests expect the command to run
    // within this call, without a FinishInput after it.
    int Pick(int index, const std::vector<int>& ids)
    {
        return manager->UpdateFeatureGroup(index, Ids(ids), 0, TColgp_SequenceOfPnt2d(), 0, 1, 1);
    }
    // Single picks one after the other, as clicks give them, then the input completed.
    int PickInTurn(int index, const std::vector<int>& ids)
    {
        for (const int id : ids) {
            CDWordArray one;
            one.Add(static_cast<DWORD>(id));
            TColgp_SequenceOfPnt2d at;
            at.Append(gp_Pnt2d(0, 0));
            // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function
            // that returns a value.
            EXPECT_EQ(manager->UpdateFeatureGroup(index, one, 4, at, 1, 0, 0), 1) << id;
        }
        return manager->FinishInput();
    }
    static std::vector<int> Sorted(std::vector<int> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Has to come before the features are picked, since completing the picks runs the command with
    // whatever choice is set by then.
    int Choose(int selection)
    {
        ListParameterItem item;
        item.SetSelection(selection);
        return manager->SetParameterValue(0, &item, 1);
    }
    void Select(const std::vector<int>& ids)
    {
        // Cleared first, so that a case does not depend on what an earlier one selected.
        doc.GetSelectionManager()->UnselectAll(0);
        doc.GetSelectionManager()->SelectFeatures(Ids(ids), 1, 0);
    }
    // Groups the features through the command with the layer choice.
    int GroupOf(const std::vector<int>& ids, int choice)
    {
        EXPECT_EQ(manager->ExecuteCommand(kGroupId), 1);
        EXPECT_EQ(Choose(choice), 1);
        const int answer = Pick(1, ids);
        manager->EndCommand();
        // The group is taken to be the last id after the command, so this holds only while a new
        // feature is listed at the end. A refused grouping or an empty drawing gives -1, which the
        // callers catch by asking for an id above 0.
        const std::vector<int> left = FeatureIds();
        return answer && !left.empty() ? left.back() : -1;
    }

    // Declared before the scope that takes its address: members are built in order and destroyed
    // in reverse, so the service outlives the scope.
    CannedDialogService dialogs;
    ScopedDialogService dialogScope;
};

TEST_F(GroupCommandTest, ThreeFeaturesBecomeOneGroupOfCopiesInPickOrder)
{
    const std::vector<int> features = ThreeLines();
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kGroupId), 1);
    // The order 2, 0, 1 differs from the creation order, so members sorted by id would fail below:
    // the line at y = 20 must come first, then the line at y = 0, then the circle.
    ASSERT_EQ(PickInTurn(1, {features[2], features[0], features[1]}), 1);

    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 1u);
    const auto* group = dynamic_cast<const DrawGroup2dFeature*>(doc.GetFeature(ids[0]));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetFeatureCount(), 3);
    ExpectLine(group->GetFeature(0), gp_Pnt2d(0, 20), gp_Pnt2d(10, 20));
    ExpectLine(group->GetFeature(1), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    EXPECT_EQ(group->GetFeature(2)->GetFeatureType(), FeatureTypeCircle);
    EXPECT_EQ(group->GetColorNo(), -1);
    EXPECT_EQ(group->GetLineTypeNo(), -1);
    EXPECT_EQ(group->GetLineWidthNo(), -1);
    // The members keep their layers; the group itself lies on layer 0 by default.
    EXPECT_EQ(group->GetFeature(0)->GetLayerID(), layer);
    EXPECT_EQ(group->GetLayerID(), 0);
    for (const int id : features)
        EXPECT_EQ(doc.GetFeature(id), nullptr) << id;
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], CStringFromUtf8("3 個の図形をグループ化しました。"));
    EXPECT_EQ(UndoSteps(), 1);

    // A single step brings the originals back under their old ids. They are sorted because their
    // order in the drawing after an undo is not part of the rule.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Sorted(FeatureIds()), features);
}

TEST_F(GroupCommandTest, TheLayerChoiceGivesTheCurrentLayerOrLayerZero)
{
    // Choice 0 means the fixture's current layer and choice 1 means layer 0. The field hides
    // nothing here: the initialiser's layer is the fixture's member.
    const struct {
        int choice;
        long layer;
    } cases[] = {{0, layer}, {1, 0}};
    for (const auto& c : cases) {
        const int group = GroupOf(ThreeLines(), c.choice);
        ASSERT_GT(group, 0) << c.choice;
        EXPECT_EQ(doc.GetFeatureType(group), FeatureTypeDrawGroup);
        EXPECT_EQ(doc.GetFeature(group)->GetLayerID(), c.layer) << c.choice;
    }
}

TEST_F(GroupCommandTest, FeaturesOfTwoDrawingsAreNotGrouped)
{
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    const int onPaper = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    // The same coordinates as the line on the paper, so the two features differ by their drawing
    // and not by their geometry.
    const int onPart = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), doc.GetDrawingFeatureByID(partId));
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kGroupId), 1);
    EXPECT_EQ(Pick(1, {onPaper, onPart}), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], CStringFromUtf8("異なる部分図上の図形をグループ化することはできません。"));
    EXPECT_NE(doc.GetFeature(onPaper), nullptr);
    EXPECT_NE(doc.GetFeature(onPart), nullptr);
    // The refusal must come before anything is changed: both lines are still there and no step has
    // been recorded.
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(GroupCommandTest, UngroupingPutsTheMembersBackAndDeletesTheGroup)
{
    const int first = GroupOf(ThreeLines(), 1);
    const int second = GroupOf({AddLine(gp_Pnt2d(0, 90), gp_Pnt2d(10, 90))}, 1);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // Both groupings above left their own messages and undo steps, which would spoil the counts
    // below.
    dialogs.messages.clear();
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kUngroupId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 1);
    ASSERT_EQ(Pick(0, {first, second}), 1);

    EXPECT_EQ(doc.GetFeature(first), nullptr);
    EXPECT_EQ(doc.GetFeature(second), nullptr);
    const std::vector<int> ids = FeatureIds();
    // Three members of the first group and one of the second. They come back in group order and
    // then member order, so the last id is the line at y = 90.
    ASSERT_EQ(ids.size(), 4u);
    ExpectLine(doc.GetFeature(ids[0]), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    EXPECT_EQ(doc.GetFeatureType(ids[1]), FeatureTypeCircle);
    ExpectLine(doc.GetFeature(ids[3]), gp_Pnt2d(0, 90), gp_Pnt2d(10, 90));
    EXPECT_EQ(doc.GetFeature(ids[0])->GetLayerID(), layer);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], CStringFromUtf8("2 個の作図グループをグループ解除しました。"));
    EXPECT_EQ(UndoSteps(), 1);

    ASSERT_EQ(doc.Undo(1), 1);
    // One undo reverses both groups together, and they return under the ids they had.
    EXPECT_EQ(Sorted(FeatureIds()), (std::vector<int>{first, second}));
}

// A group whose second member the drawing refuses (a line of no length, as a foreign file may
// carry it) keeps its members: nothing of it is lost.
TEST_F(GroupCommandTest, AGroupWithARefusedMemberStays)
{
    DrawGroup2dFeature broken;
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(broken.AddFeature(&line, 1), 1);
    // The temporary is destroyed at the end of this statement, so the group must not hold on to
    // the pointer it is given.
    ASSERT_EQ(broken.AddFeature(std::make_unique<Line2dFeature>().get(), 1), 1);
    broken.SetLayerID(layer);
    const int brokenId = doc.AddFeature(&broken, paper, 0);
    ASSERT_GT(brokenId, 0);
    const int sound = GroupOf({AddLine(gp_Pnt2d(0, 90), gp_Pnt2d(10, 90))}, 1);
    dialogs.messages.clear();
    doc.ClearUndoRedoHistory();

    ASSERT_EQ(manager->ExecuteCommand(kUngroupId), 1);
    // The answer is still 1 when one of the two groups can be taken apart. The message then counts
    // just that one, and the refused group keeps its id.
    ASSERT_EQ(Pick(0, {brokenId, sound}), 1);
    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], brokenId);
    ExpectLine(doc.GetFeature(ids[1]), gp_Pnt2d(0, 90), gp_Pnt2d(10, 90));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], CStringFromUtf8("1 個の作図グループをグループ解除しました。"));

    // Only the broken group: no message, a reset.
    dialogs.messages.clear();
    EXPECT_EQ(Pick(0, {brokenId}), 0);
    EXPECT_EQ(FeatureIds().size(), 2u);
    EXPECT_NE(doc.GetFeature(brokenId), nullptr);
    EXPECT_TRUE(dialogs.messages.empty());
    // Still the one step of the earlier success: a run that ungroups nothing must not record an
    // empty step.
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(GroupCommandTest, OnlyGroupsCanBePickedForUngrouping)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(manager->ExecuteCommand(kUngroupId), 1);
    // The answer is left unchecked; the refusal shows in the parameter staying empty.
    Pick(0, {line});
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_NE(doc.GetFeature(line), nullptr);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(GroupCommandTest, OnlyUngroupingRunsOnASelectionAndOnlyOfGroups)
{
    const int group = GroupOf(ThreeLines(), 1);
    const int line = AddLine(gp_Pnt2d(0, 90), gp_Pnt2d(10, 90));
    // Kind 161 is ungrouping and 160 is grouping. A single line among the groups, or an empty
    // selection, is enough to turn ungrouping down, and grouping is turned down even for a
    // selected group.
    const struct {
        std::vector<int> selected;
        int kind;
        int expected;
    } cases[] = {
        {{group}, 161, 1},
        {{group, line}, 161, 0},
        {{line}, 161, 0},
        {{}, 161, 0},
        {{group}, 160, 0},
    };
    for (const auto& c : cases) {
        Select(c.selected);
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(c.kind, &doc), c.expected) << c.kind << " " << c.selected.size();
    }
}

TEST_F(GroupCommandTest, TheSelectionIsTakenAndTheCommandEndsAfterItsSuccess)
{
    const std::vector<int> features = ThreeLines();
    // Selected before the start, because the command takes its features from the selection as it
    // starts. No layer choice is given, so the default one applies.
    Select(features);
    ASSERT_EQ(manager->ExecuteCommand(kGroupId), 1);
    // No pick and no FinishInput were needed, and a command fed by the selection does not stay to
    // wait for more features.
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    ASSERT_EQ(FeatureIds().size(), 1u);
    EXPECT_EQ(doc.GetFeatureType(FeatureIds()[0]), FeatureTypeDrawGroup);
}

} // namespace
