// The text edit command replayed through the manager, the text dialog scripted by the canned
// service, and the pick commands that fill the focused property row from the drawing.
#include "AnnotationPropertyTestUtil.h"
#include "CannedDialogService.h"
#include "CommandTestUtil.h"
#include "DrawCommandTestUtil.h"

#include "CFeaturePropertyListWnd.h"
#include "CPropertyBar.h"
#include "Circle2dFeature.h"
#include "CommandBase.h"
#include "Line2dFeature.h"
#include "PropertyListItem.h"
#include "SelectionManager.h"
#include "TextEdit2dCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using drawcommandtest::EditCommandFixture;
using shapepropertytest::MakeBalloon;
using shapepropertytest::MakeLead;
using shapepropertytest::MakeText;
using shapepropertytest::ShapePropertyTest;

constexpr UINT kTextEdit = 33783;

// Makes one group for each id, all under FeatureSelectShapePoint, and hands the set over in a
// single SelectGroups call. Both fixtures below select through it, and an empty list gives an
// empty set.
void SelectOnly(Draw2dDocument& doc, std::initializer_list<int> ids)
{
    drawcommandtest::SelectionGroups groups;
    for (int id : ids)
        groups.emplace_back(id, FeatureSelectShapePoint);
    drawcommandtest::SelectGroups(doc, groups);
}

// A test adds features, selects one and calls EditSelected, then reads the outcome straight away:
// the command asks for the text, replaces it and ends within Start, so no further input has to be
// fed to it.
class TextEditCommandTest : public EditCommandFixture<ShapePropertyTest> {
protected:
    int AddText(const char* text) { return Add(*MakeText(text)); }
    // No text is given here. The lead carries the "AB" that MakeLead puts in, and the balloon
    // below carries "1"; the tests rely on both as the old text.
    int AddLead() { return Add(*MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(20, 10)})); }
    int AddBalloon() { return Add(*MakeBalloon({gp_Pnt2d(0, 0), gp_Pnt2d(10, 10), gp_Pnt2d(30, 10)})); }
    void Select(std::initializer_list<int> ids) { SelectOnly(doc, ids); }
    /// Runs the command on the one selected feature, the dialog answering as given.
    void EditSelected(int answer, const char* text)
    {
        // The answer and the text have to be in place before Start, because the dialog is asked
        // while the command starts.
        dialogs.result = answer;
        dialogs.text = CStringFromUtf8(text);
        Start(kTextEdit);
    }
};

TEST_F(TextEditCommandTest, TheNewLinesReplaceTheTextInOneUndoStep)
{
    const int id = AddText("OLD");
    Select({id});
    // Counted after the selection is made, so that the difference below covers the command alone.
    const int steps = UndoSteps();
    EditSelected(IDOK, "ABC\r\nDEF");

    // Asked exactly once, and opened with the feature's present text.
    ASSERT_EQ(dialogs.textsAsked.size(), 1u);
    EXPECT_EQ(dialogs.textsAsked[0], CString("OLD"));
    const auto& text = FeatureOf<Text2dFeature>(id);
    EXPECT_EQ(text.GetText(), CString("ABC\r\nDEF"));
    // The layout frame is the one the new text lays out to: two lines high.
    std::unique_ptr<Text2dFeature> expected = MakeText("ABC\r\nDEF");
    EXPECT_DOUBLE_EQ(text.GetLayoutHeight(), expected->GetLayoutHeight());
    // Shows that the comparison above means something: had the one-line frame of "OLD" been kept,
    // the two heights would differ.
    EXPECT_GT(text.GetLayoutHeight(), MakeText("OLD")->GetLayoutHeight());
    EXPECT_EQ(UndoSteps(), steps + 1);
    // The three endings differ in their result: a replaced text gives CommandStepRepeat, a
    // cancelled or empty one CommandStepFinished, and a refused replacement CommandStepReset.
    EXPECT_EQ(manager->GetLastStepResult(), CommandStepRepeat);
    EXPECT_EQ(Top(), nullptr);

    // One step back restores the whole old text, so the replacement is not split over several
    // steps.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(FeatureOf<Text2dFeature>(id).GetText(), CString("OLD"));
}

TEST_F(TextEditCommandTest, LeadsAndBalloonsTakeTheTextToo)
{
    const int lead = AddLead();
    const int balloon = AddBalloon();
    Select({lead});
    EditSelected(IDOK, "XYZ");
    EXPECT_EQ(FeatureOf<Lead2dFeature>(lead).GetText(), CString("XYZ"));
    // textsAsked grows with every dialog of the test, so the latest entry is the one that belongs
    // to this edit.
    EXPECT_EQ(dialogs.textsAsked.back(), CString("AB"));
    Select({balloon});
    EditSelected(IDOK, "7");
    EXPECT_EQ(FeatureOf<Balloon2dFeature>(balloon).GetText(), CString("7"));
    EXPECT_EQ(dialogs.textsAsked.back(), CString("1"));
}

TEST_F(TextEditCommandTest, CancelOrAnEmptyTextChangesNothing)
{
    const int id = AddText("OLD");
    struct Case {
        int answer;
        const char* text;
    };
    // The first case has a usable text, so only the cancel can stop it. The second is confirmed,
    // so only the empty text can.
    for (const Case c : {Case{IDCANCEL, "NEW"}, Case{IDOK, ""}}) {
        Select({id});
        const int steps = UndoSteps();
        EditSelected(c.answer, c.text);
        EXPECT_EQ(FeatureOf<Text2dFeature>(id).GetText(), CString("OLD")) << c.answer;
        EXPECT_EQ(UndoSteps(), steps) << c.answer;
        EXPECT_EQ(manager->GetLastStepResult(), CommandStepFinished) << c.answer;
        EXPECT_EQ(Top(), nullptr) << c.answer;
    }
}

TEST_F(TextEditCommandTest, ARefusedReplacementLeavesNoUndoStepAndTheNextCommandWorks)
{
    const int lead = AddLead();
    const int text = AddText("OLD");
    Select({lead});
    const int steps = UndoSteps();
    // The lead's layer is locked while the dialog is open: the document refuses the lead.
    dialogs.duringText = [this] {
        // The new layer B becomes current before the old one is locked, so the locked layer is
        // never the current one.
        doc.SetCurrentLayerID(doc.AddLayer(-1, "B", LayerFeatureStateEditable), 0);
        doc.SetLayerState(layer, LayerFeatureStateDisplayOnly, 0);
    };
    EditSelected(IDOK, "XYZ");
    EXPECT_EQ(manager->GetLastStepResult(), CommandStepReset);
    // The lead keeps its old text and the undo count stands still, so the refusal leaves nothing
    // half done.
    EXPECT_EQ(FeatureOf<Lead2dFeature>(lead).GetText(), CString("AB"));
    EXPECT_EQ(UndoSteps(), steps);

    manager->CancelAllCommands();
    // Left in place, the hook would lock the layer again during the second edit.
    dialogs.duringText = nullptr;
    ASSERT_EQ(doc.SetLayerState(layer, LayerFeatureStateEditable, 0), 1);
    // Taken afresh after the layer is unlocked, so that only the second edit is measured.
    const int before = UndoSteps();
    Select({text});
    EditSelected(IDOK, "NEW");
    EXPECT_EQ(FeatureOf<Text2dFeature>(text).GetText(), CString("NEW"));
    EXPECT_EQ(UndoSteps(), before + 1);
}

TEST_F(TextEditCommandTest, TheMenuOffersTheCommandOnlyForOneSelectedTextLeadOrBalloon)
{
    const int text = AddText("A");
    const int second = AddText("B");
    const int lead = AddLead();
    const int balloon = AddBalloon();
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    struct Case {
        std::vector<int> ids;
        int expected;
    };
    // Exactly one feature of a fitting kind is wanted. Two texts fail although each alone would
    // do, and so does a text together with a line.
    const Case cases[] = {
        {{}, 0},
        {{text}, 1},
        {{lead}, 1},
        {{balloon}, 1},
        {{line}, 0},
        {{text, second}, 0},
        {{text, line}, 0},
    };
    for (const Case& c : cases) {
        // The groups are built here because Select takes an initializer list, which cannot be made
        // from the vector of a case.
        drawcommandtest::SelectionGroups groups;
        for (int id : c.ids)
            groups.emplace_back(id, FeatureSelectShapePoint);
        drawcommandtest::SelectGroups(doc, groups);
        // The general check in CommandBase and the command's own have to agree for every
        // selection.
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(410, &doc), c.expected) << c.ids.size();
        EXPECT_EQ(TextEdit2dCommand::CanExecuteWithSelection(410, &doc), c.expected) << c.ids.size();
    }
}

// ---- values picked on the drawing ----

class PropertyPickTest : public EditCommandFixture<ShapePropertyTest> {
protected:
    // The frame is built from managerPointer while that is still null. The body fills the pointer
    // in before the frame is attached to the manager.
    PropertyPickTest()
        : frame(managerPointer)
    {
        managerPointer = manager.get();
        manager->SetFrameSite(&frame);
        manager->SetPropertyBar(&bar);
    }
    // The manager belongs to the base fixture and outlives the members of this class. Running
    // commands are cancelled while bar and frame are still attached, then both are detached, so
    // the manager keeps no pointer to a destroyed frame.
    ~PropertyPickTest() override
    {
        manager->CancelAllCommands();
        manager->SetPropertyBar(nullptr);
        manager->SetFrameSite(nullptr);
    }
    // Brings the list up to date first, since the row is looked up among the rows now shown. A
    // failed ASSERT leaves only this helper, not the calling test.
    void Focus(int rowId)
    {
        List().OnIdleUpdate();
        const int index = RowIndex(rowId);
        ASSERT_GE(index, 0) << rowId;
        List().SelectRow(index);
        ASSERT_EQ(bar.GetFocusedItemId(), rowId);
    }
    void Select(std::initializer_list<int> ids) { SelectOnly(doc, ids); }
    int Selected() const
    {
        CDWordArray ids;
        doc.GetSelectionManager()->GetSelectedFeatureList(ids);
        return static_cast<int>(ids.GetSize());
    }

    // Has to stay declared ahead of frame: members are initialised in declaration order, and frame
    // is constructed from this one.
    CommandManager* managerPointer = nullptr;
    commandtest::FakeFrame frame;
};

TEST_F(PropertyPickTest, APickedPointGoesIntoTheFocusedRowOfEveryShownLine)
{
    const std::vector<int> lines = {AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0)), AddLine(gp_Pnt2d(0, 1), gp_Pnt2d(10, 1)),
        AddLine(gp_Pnt2d(0, 2), gp_Pnt2d(10, 2))};
    Select({lines[0], lines[1], lines[2]});
    ASSERT_EQ(Show({lines[0], lines[1], lines[2]}), 1);
    Focus(11);
    const int steps = UndoSteps();

    Start(37306);
    ASSERT_NE(Top(), nullptr);
    // The name is put together around the label of the focused row, here 始点, and the single
    // parameter takes the same label.
    EXPECT_EQ(Top()->GetName(), CStringFromUtf8("(プロパティ) 始点 を入力"));
    EXPECT_EQ(Top()->GetParameterItem(0)->GetName(), CStringFromUtf8("始点"));
    EXPECT_EQ(Top()->IsRememberParameters(), 0);
    EXPECT_EQ(Selected(), 3);

    // One point is all the command needs; it writes the value and ends.
    ASSERT_EQ(Point(0, 5, 5), 1);
    EXPECT_EQ(Top(), nullptr);
    for (int id : lines) {
        // The lines started at (0, 0), (0, 1) and (0, 2), and all now start at (5, 5). Their end
        // points stay where they were.
        EXPECT_TRUE(FeatureOf<Line2dFeature>(id).GetStartPoint().IsEqual(gp_Pnt2d(5, 5), 1e-12)) << id;
        EXPECT_DOUBLE_EQ(FeatureOf<Line2dFeature>(id).GetEndPoint().X(), 10) << id;
    }
    // Three changed lines still make one undo step, and both the selection and the bar keep all
    // three.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(bar.GetPropertyCount(), 3);
    EXPECT_EQ(frame.paneCalls, (std::vector<std::string>{"property bar 1"}));
}

TEST_F(PropertyPickTest, TheLengthMenuDerivesALengthWithItsModifierAndWritesIt)
{
    // Adding the same circle twice gives two separate features, both with radius 5.
    Circle2dFeature circle;
    circle.SetRadius(5);
    const int first = Add(circle);
    const int second = Add(circle);
    Select({first, second});
    ASSERT_EQ(Show({first, second}), 1);
    Focus(17);
    const int steps = UndoSteps();

    // Started through the bar, as its menu does, rather than by Start.
    bar.OnPickCommand(37256);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->GetKind(), 661);
    EXPECT_EQ(CStringToUtf8(Top()->GetName()), "(プロパティ) 半径 を入力");
    ASSERT_EQ(Top()->HasModifier(), 1);
    // The two points of the distance modifier.
    ASSERT_EQ(manager->SetModifierPoint(0, gp_Pnt2d(0, 0), 0, 0), 1);
    // The distance from (0, 0) to (6, 8) is the root of 36 + 64, which is 10. The second point
    // completes the modifier and with it the command, and both radii go from 5 to 10.
    ASSERT_EQ(manager->SetModifierPoint(1, gp_Pnt2d(6, 8), 0, 0), 1);
    EXPECT_EQ(Top(), nullptr);
    EXPECT_DOUBLE_EQ(FeatureOf<Circle2dFeature>(first).GetRadius(), 10.0);
    EXPECT_DOUBLE_EQ(FeatureOf<Circle2dFeature>(second).GetRadius(), 10.0);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(PropertyPickTest, WithoutAFocusedRowTheCommandEndsAtOnce)
{
    const int id = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Select({id});
    // An empty bar has no row to fill.
    ASSERT_EQ(bar.GetFocusedItemId(), 0xFFFF);
    // Executed directly because the return value matters here: 0 says that the command did not
    // start.
    EXPECT_EQ(manager->ExecuteCommand(37306), 0);
    EXPECT_EQ(Top(), nullptr);
    EXPECT_TRUE(frame.paneCalls.empty());

    // Without a property bar either.
    ASSERT_EQ(Show({id}), 1);
    // A row is focused this time, so the missing bar is the only thing that can end the command.
    Focus(11);
    manager->SetPropertyBar(nullptr);
    EXPECT_EQ(manager->ExecuteCommand(37306), 0);
    EXPECT_EQ(Top(), nullptr);
}

} // namespace
