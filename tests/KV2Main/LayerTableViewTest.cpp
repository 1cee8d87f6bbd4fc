// The layer table view: its commands, the list's calls, moves and the notices it follows.
#include "CDeleteConfirmDialog.h"
#include "CLayerComboBox.h"
#include "CLayerPreviewWnd.h"
#include "LayerTableViewTestUtil.h"

#include <QLabel>
#include <QTest>
#include <QMenu>

namespace {

using layertabletest::LayerTableViewFixture;
using treetest::Pump;
using Names = std::vector<std::string>;

// Drives a layer table view over a small document and checks its rows, the document's table and
// the undo history against one another. Input comes in as a menu command or as one of the
// OnLayerList calls the list makes to its owner; the view changes the document, and the document's
// notices bring the change back to the rows. Group id -1 stands for the root throughout. Where a
// test prepares layers of its own and then counts undo steps, it clears the history in between, so
// that just the steps under test are left.
class LayerTableViewTest : public LayerTableViewFixture { };

// The current layer L1 lies directly in the root, so the view opens on -1 and the combo names the
// same id. G2, L2 and L3 are missing from the rows because only direct children are listed.
TEST_F(LayerTableViewTest, StartsAtTheCurrentLayersGroupWithRowZeroSelected)
{
    EXPECT_EQ(view->GetShownGroup(), -1);
    EXPECT_EQ(Rows(), (Names{"L1", "G1", "L4"}));
    EXPECT_EQ(SelectedRows(), Names{"L1"});
    EXPECT_EQ(view->GetCombo()->GetCurrentLayerId(), -1);
    EXPECT_EQ(view->GetCombo()->GetSelectableMode(), 37);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(view->GetCaption()->text(), QStringLiteral("レイヤグループ(&I):"));
    EXPECT_EQ(view->GetCaption()->buddy(), view->GetCombo());
}

TEST_F(LayerTableViewTest, GroupsOpenByDoubleClickComboAndUpButton)
{
    // At the root there is no parent to go up to, so the command is disabled; it becomes available
    // once G2 is shown.
    EXPECT_FALSE(Update(37272).m_bEnabled);
    // L4 is a layer and has nothing to open, so the shown group stays as it is.
    view->OnLayerListDoubleClick(Row(doc.l4));
    EXPECT_EQ(view->GetShownGroup(), -1);
    view->OnLayerListDoubleClick(Row(doc.g1));
    EXPECT_EQ(view->GetShownGroup(), doc.g1);
    EXPECT_EQ(Rows(), (Names{"L2", "G2"}));
    EXPECT_EQ(SelectedRows(), Names{"L2"});
    view->OnLayerListDoubleClick(Row(doc.g2));
    ASSERT_EQ(view->GetShownGroup(), doc.g2);
    EXPECT_TRUE(Update(37272).m_bEnabled);
    // Going up leads to the parent of the shown group, one level at a time: from G2 to G1, not
    // straight to the root.
    Command(37272);
    EXPECT_EQ(view->GetShownGroup(), doc.g1);
    EXPECT_EQ(view->GetCombo()->GetCurrentLayerId(), doc.g1);
    // The combo's pick of the root.
    view->GetCombo()->ShowDropDown();
    CLayerDropDownTreeCtrl* tree = view->GetCombo()->GetDropDown();
    tree->setCurrentItem(tree->FindItemByLayerId(-1));
    // Return on the drop-down's current item stands for the user's pick; the view has to follow
    // the combo just as the combo followed the view above.
    QTest::keyClick(tree, Qt::Key_Return);
    Pump();
    EXPECT_EQ(view->GetShownGroup(), -1);
    EXPECT_EQ(Rows(), (Names{"L1", "G1", "L4"}));
}

TEST_F(LayerTableViewTest, RenamingEndsInTheDocumentWhichMayRefuse)
{
    Select({doc.l4});
    Command(34239);
    EXPECT_TRUE(list->IsLabelEditing());
    // The end of the edit is reported by a direct call with the new text, so the test needs no
    // typing into the label editor that the command opened.
    view->OnLayerListEndLabelEdit(Row(doc.l4), CStringFromUtf8("外形"));
    EXPECT_EQ(doc.Name(doc.l4), "外形");
    EXPECT_EQ(Rows(), (Names{"L1", "G1", "外形"}));
    // A sibling's name is refused; the row keeps its name.
    view->OnLayerListEndLabelEdit(Row(doc.l4), CString("L1"));
    EXPECT_EQ(Rows(), (Names{"L1", "G1", "外形"}));
}

TEST_F(LayerTableViewTest, AddingFollowsTheSelectedGroupAndMakesTheLayerCurrent)
{
    // Four combinations of command and selected row. A selected group becomes the parent of the
    // new entry and is opened; with a layer row selected the entry goes into the group already
    // shown.
    struct Case {
        const char* what;
        UINT command;
        bool selectGroup;
        // The marker cannot be -1, since that is the root's own id and the expected result of two
        // cases.
        long expectedShown; // -2: the group selected
        bool becomesCurrent;
    };
    const Case cases[] = {
        {"layer, group row selected", 34227, true, -2, true},
        {"layer, layer row selected", 34227, false, -1, true},
        {"group, group row selected", 34228, true, -2, false},
        {"group, layer row selected", 34228, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases with a group row selected end inside G1, so each case first returns to the root.
        // Entries added by earlier cases stay, which is why the counts below are taken afresh and
        // compared as differences.
        view->ShowGroup(-1);
        Select({c.selectGroup ? doc.g1 : doc.l4});
        // Kept for the group cases, which must leave the current layer alone. After the first case
        // it is the layer just added, no longer L1.
        const long current = doc.GetCurrentLayerID();
        const size_t steps = doc.UndoNames().size();
        const int before = doc.Table().GetLayerCount() + doc.Table().GetLayerGroupCount();
        Command(c.command);
        ASSERT_EQ(doc.Table().GetLayerCount() + doc.Table().GetLayerGroupCount(), before + 1);
        const long shown = c.expectedShown == -2 ? doc.g1 : c.expectedShown;
        EXPECT_EQ(view->GetShownGroup(), shown);
        EXPECT_EQ(view->GetCombo()->GetCurrentLayerId(), shown);
        // The new entry is the last child of the shown group, and its row is selected alone.
        const long added = doc.Table().GetChildLayerID(shown, doc.Table().GetChildLayerFeatureCount(shown) - 1);
        // Compares two truths: the entry is a group exactly when the group command ran. In the
        // first case G1 then holds L2, G2 and the new layer, so the lookup above reads child 3 - 1
        // = 2.
        EXPECT_EQ(doc.Table().IsGroup(added) != 0, c.command == 34228);
        EXPECT_EQ(SelectedRows(), Names{doc.Name(added)});
        EXPECT_EQ(list->GetFocusedRow(), Row(added));
        EXPECT_EQ(doc.GetCurrentLayerID(), c.becomesCurrent ? added : current);
        if (c.becomesCurrent) {
            EXPECT_TRUE(list->GetRow(Row(added))->m_current);
        }
        // Adding a layer and making it current must count as a single step, so that one undo takes
        // back both.
        EXPECT_EQ(doc.UndoNames().size(), steps + 1);
        EXPECT_EQ(doc.UndoNames().front(), "");
    }
}

// Each of the three layers holds a line and would be asked about. Both cases end after two
// questions, once because the rest is deleted unasked and once because the rest is left alone.
TEST_F(LayerTableViewTest, DeleteAsksPerLayerWithFeaturesAndKeepsOneUndoStep)
{
    const long a = doc.AddLayer("A", -1);
    const long b = doc.AddLayer("B", -1);
    const long c = doc.AddLayer("C", -1);
    for (long id : {a, b, c})
        AddLine(id);
    doc.ClearUndoRedoHistory();
    struct Case {
        const char* what;
        std::vector<int> answers;
        Names remaining;
    };
    // First case: No keeps A, then delete all at B removes B and also C without a third question.
    // Second case: Yes deletes A, and Cancel at B leaves B and C while A stays deleted.
    const Case cases[] = {
        {"No, then delete all", {CDeleteConfirmDialog::ResultNo, CDeleteConfirmDialog::ResultDeleteAll}, {"A"}},
        {"Yes, then Cancel", {CDeleteConfirmDialog::ResultYes, CDeleteConfirmDialog::ResultCancel}, {"B", "C"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        view->ShowGroup(-1);
        Select({a, b, c});
        // A copy, because the handler below removes each answer as it is used and the table of
        // cases is const.
        std::vector<int> answers = k.answers;
        std::vector<std::string> asked;
        // Stands in for the user: it notes title and message, joined by a bar so that one
        // comparison covers both, and hands back the next answer as the dialog's result.
        dialogs.onModal = [&](QDialog* dialog) {
            auto* confirm = dynamic_cast<CDeleteConfirmDialog*>(dialog);
            EXPECT_NE(confirm, nullptr);
            asked.push_back(CStringToUtf8(confirm->m_title) + "|" + CStringToUtf8(confirm->GetMessage()));
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        Command(34229);
        // Proves that the view asked at least as often as the case has answers; the next line
        // fixes the exact number.
        EXPECT_TRUE(answers.empty());
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0], "レイヤの削除の確認|'A' には図形が含まれています。このレイヤを削除しますか?");
        Names left;
        for (long id : {a, b, c}) {
            if (doc.Table().IsExistLayerID(id))
                left.push_back(doc.Name(id));
        }
        EXPECT_EQ(left, k.remaining);
        // Deleting B and C together leaves one entry, so the single undo below restores the whole
        // selection.
        EXPECT_EQ(doc.UndoNames(), Names{""});
        // Back to the three layers for the next case.
        doc.Undo(1);
        // Drops what the undo left in the history, so the next case again starts from an empty
        // one.
        doc.ClearUndoRedoHistory();
        // The four layers L1 to L4 plus A, B and C; groups are counted apart. A failed restore
        // stops the test here, before it can spoil the next case.
        ASSERT_EQ(doc.Table().GetLayerCount(), 7);
    }
}

TEST_F(LayerTableViewTest, DeleteStopsBeforeAnythingAtALayerInUse)
{
    const long used = doc.AddLayer("U", -1);
    AddDefine("A", used);
    AddDefine("B", used);
    doc.ClearUndoRedoHistory();
    view->ShowGroup(-1);
    // L4 is free and stands ahead of the used layer. If the check ran layer by layer during
    // deletion, L4 would already be gone when U is refused; the whole selection must be checked
    // first.
    Select({doc.l4, used});
    Command(34229);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].toStdString(),
        "'U' は、作図部品 'A', 'B' で使われています。\n作図部品で使われているレイヤを削除することはできません。");
    // Masking ignores the button bits. The comparison with the full constant matters because the
    // icon values share bits: MB_ICONWARNING is 0x30, so an error icon (0x10) or question icon
    // (0x20) would also give a nonzero result.
    EXPECT_EQ(dialogs.askedTypes[0] & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_TRUE(doc.Table().IsExistLayerID(doc.l4));
    EXPECT_TRUE(doc.UndoNames().empty());
}

// The current layer must survive a deletion, so the command has to look through nested groups too:
// with L3 current, G1 is barred because it holds G2, which holds L3.
TEST_F(LayerTableViewTest, DeleteIsDisabledOverTheCurrentLayerOrItsGroup)
{
    struct Case {
        const char* what;
        std::vector<long> selection;
        long current;
        bool enabled;
    };
    const Case cases[] = {
        {"nothing selected", {}, doc.l1, false},
        {"the current layer", {doc.l1, doc.l4}, doc.l1, false},
        {"a group holding it deep down", {doc.g1}, doc.l3, false},
        {"free rows", {doc.g1, doc.l4}, doc.l1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.SetCurrentLayerID(c.current, 0);
        view->ShowGroup(-1);
        // Opening a group leaves its first row selected, so the selection is emptied here;
        // otherwise the case with nothing selected would start with L1.
        list->SelectLayers(CDWordArray());
        Select(c.selection);
        EXPECT_EQ(Update(34229).m_bEnabled != 0, c.enabled);
    }
}

TEST_F(LayerTableViewTest, AStateClickActsOnTheSelectionWhenItsRowIsSelected)
{
    Select({doc.l1, doc.l4});
    // The click lands on L4, which is part of the selection, so L1 changes with it, and both
    // changes share one undo step.
    view->OnLayerListState(Row(doc.l4), 1);
    EXPECT_EQ(doc.Table().GetLayerState(doc.l1), LayerFeatureStateDisplayOnly);
    EXPECT_EQ(doc.Table().GetLayerState(doc.l4), LayerFeatureStateDisplayOnly);
    EXPECT_EQ(doc.UndoNames(), Names{""});
    // An unselected row: that row only; the group passes it to its layers.
    view->OnLayerListState(Row(doc.g1), 2);
    EXPECT_EQ(doc.Table().GetLayerState(doc.l2), LayerFeatureStateNotDisplay);
    EXPECT_EQ(doc.Table().GetLayerState(doc.l3), LayerFeatureStateNotDisplay);
    // L1 is still selected but was not clicked, so it keeps the state from the first click: a
    // click outside the selection does not spread to it.
    EXPECT_EQ(doc.Table().GetLayerState(doc.l1), LayerFeatureStateDisplayOnly);
    // The rows follow the notices.
    EXPECT_EQ(list->GetRow(Row(doc.g1))->m_state, 2);
    EXPECT_EQ(list->GetRow(Row(doc.l4))->m_state, 1);
}

// The selection of G1 and L4 stands for three layers: L2, L3 (by way of G2) and L4. One visible
// layer among them is enough for the toggle to hide all.
TEST_F(LayerTableViewTest, HideToggleShowsAllOnlyWhenEveryLayerConcernedIsHidden)
{
    struct Case {
        const char* what;
        bool l2Hidden;
        int expected;
    };
    const Case cases[] = {
        {"all hidden: shown", true, 0},
        {"one visible in the group: all hidden", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three flags are set anew because the command in the previous case changed them; the
        // first case leaves every one of them shown.
        doc.SetLayerHide(doc.l4, 1, 0);
        doc.SetLayerHide(doc.l2, c.l2Hidden ? 1 : 0, 0);
        doc.SetLayerHide(doc.l3, 1, 0);
        view->ShowGroup(-1);
        Select({doc.g1, doc.l4});
        // Read before the command runs, as the check mark tells what the toggle will do: checked
        // means all are hidden and will be shown, unchecked means all will be hidden.
        EXPECT_EQ(Update(34237).m_nCheck, c.l2Hidden ? 1 : 0);
        Command(34237);
        for (long id : {doc.l2, doc.l3, doc.l4})
            EXPECT_EQ(doc.Table().IsLayerHide(id) != 0, c.expected == 1) << id;
    }
}

TEST_F(LayerTableViewTest, OtherLayersChangeInOneStepWithOneRedraw)
{
    // With every row of the root selected, groups included, no layer is left over to act on, so
    // the command is disabled.
    Select({doc.l1, doc.g1, doc.l4});
    EXPECT_FALSE(Update(34244).m_bEnabled);

    // Only L1 and L4 left: the groups go.
    doc.SetLayerHide(doc.l3, 0, 0);
    doc.SetCurrentLayerID(doc.l1, 0);
    doc.DeleteLayer(doc.g1, 0);
    doc.ClearUndoRedoHistory();
    // L2 and L3 went with G1, so L1 and L4 remain, and selecting L1 leaves just L4 as the other
    // layer.
    ASSERT_EQ(doc.Table().GetLayerCount(), 2);
    Select({doc.l1});
    ASSERT_TRUE(Update(34244).m_bEnabled);
    int redraws = 0;
    // Takes the place of the document's receiver to count redraw notices, and passes each notice
    // on to the view so that its rows still follow.
    doc.receiver = [&](NotifyInfoBase* notice) {
        if (notice->m_kind == NotifyInfoKindView)
            ++redraws;
        view->OnDocumentNotice(nullptr, notice);
    };
    Command(34244);
    EXPECT_EQ(doc.Table().GetLayerState(doc.l4), LayerFeatureStateNotDisplay);
    EXPECT_EQ(doc.Table().GetLayerState(doc.l1), LayerFeatureStateEditable);
    EXPECT_EQ(doc.UndoNames(), Names{""});
    EXPECT_EQ(redraws, 1);
}

TEST_F(LayerTableViewTest, MovedRowsKeepTheirOrderSelectionAndFocus)
{
    const long a = doc.AddLayer("A", -1);
    const long b = doc.AddLayer("B", -1);
    const long c = doc.AddLayer("C", -1);
    doc.ClearUndoRedoHistory();
    view->ShowGroup(-1);
    ASSERT_EQ(Rows(), (Names{"L1", "G1", "L4", "A", "B", "C"}));
    Select({a, b, c});
    // B is the middle one of the moved rows, so keeping the focus on it differs from simply
    // focusing the first row moved.
    list->FocusLayer(b);
    view->OnLayerListDrop(Row(doc.l1), CLayerListCtrl::DropAfter);
    Pump();
    EXPECT_EQ(Rows(), (Names{"L1", "A", "B", "C", "G1", "L4"}));
    EXPECT_EQ(SelectedRows(), (Names{"A", "B", "C"}));
    EXPECT_EQ(list->GetFocusedRow(), Row(b));
    EXPECT_EQ(doc.UndoNames(), Names{""});

    // The selection is not set again: this drop moves A, B and C only because they stayed selected
    // after the first one.
    view->OnLayerListDrop(Row(doc.l4), CLayerListCtrl::DropBefore);
    Pump();
    EXPECT_EQ(Rows(), (Names{"L1", "G1", "A", "B", "C", "L4"}));

    view->OnLayerListDrop(Row(doc.g1), CLayerListCtrl::DropInto);
    Pump();
    // The moved layers now belong to G1 and leave the root's rows; their new parent is checked in
    // the table instead.
    EXPECT_EQ(Rows(), (Names{"L1", "G1", "L4"}));
    for (long id : {a, b, c})
        EXPECT_EQ(doc.Table().GetParentLayerID(id), doc.g1);
    // One step for each of the three drops, not one for each layer moved.
    EXPECT_EQ(doc.UndoNames().size(), 3u);
}

TEST_F(LayerTableViewTest, TheMoveCommandTakesTheDialogsTargetAndPosition)
{
    Select({doc.l4});
    EXPECT_TRUE(Update(34241).m_bEnabled);
    dialogs.result = IDOK;
    // The dialog is answered in advance: L1 as target with position 0 puts L4 ahead of it, as the
    // row order below shows.
    dialogs.layerMoveTarget = doc.l1;
    dialogs.layerMovePosition = 0;
    Command(34241);
    EXPECT_EQ(dialogs.layerMoveIds, std::vector<long>{doc.l4});
    EXPECT_EQ(Rows(), (Names{"L4", "L1", "G1"}));
    EXPECT_EQ(SelectedRows(), Names{"L4"});
    // Nothing selected: no question.
    list->SelectLayers(CDWordArray());
    Pump();
    dialogs.dialogsAsked.clear();
    // The prepared answer is still OK, so a dialog opened here would be noted in dialogsAsked,
    // cleared just before.
    Command(34241);
    EXPECT_TRUE(dialogs.dialogsAsked.empty());
}

TEST_F(LayerTableViewTest, LayerNoticesActOnTheShownGroupsRows)
{
    // G1 is shown so that the root counts as elsewhere for the additions that follow.
    view->ShowGroup(doc.g1);
    ASSERT_EQ(Rows(), (Names{"L2", "G2"}));
    // Added elsewhere: no row; added here: appended.
    doc.AddLayer("X", -1);
    const long y = doc.AddLayer("Y", doc.g1);
    EXPECT_EQ(Rows(), (Names{"L2", "G2", "Y"}));
    // Renamed: the row follows, whatever its parent.
    doc.SetLayerName(y, "Z");
    EXPECT_EQ(Rows(), (Names{"L2", "G2", "Z"}));
    // Current changed inside the group.
    doc.SetCurrentLayerID(doc.l2, 0);
    EXPECT_TRUE(list->GetRow(Row(doc.l2))->m_current);
    // Deleted here: the row goes.
    doc.DeleteLayer(y, 0);
    EXPECT_EQ(Rows(), (Names{"L2", "G2"}));
    // A move refills the group, row 0 selected.
    Select({doc.g2});
    // Calls the document directly, not the view, so the new order can reach the rows only through
    // the notice.
    doc.MoveBeforeLayer(doc.g2, doc.l2, 0);
    EXPECT_EQ(Rows(), (Names{"G2", "L2"}));
    EXPECT_EQ(SelectedRows(), Names{"G2"});
}

TEST_F(LayerTableViewTest, ADeletedShownGroupGivesWayToTheCurrentLayersGroup)
{
    view->ShowGroup(doc.g2);
    ASSERT_EQ(Rows(), Names{"L3"});
    // G2 is not deleted by name but goes with its parent G1. The view must notice that its shown
    // group no longer exists and turn to the group of the current layer, here the root.
    doc.DeleteLayer(doc.g1, 0);
    EXPECT_EQ(view->GetShownGroup(), -1);
    EXPECT_EQ(Rows(), (Names{"L1", "L4"}));
}

TEST_F(LayerTableViewTest, RedrawAndFeatureNoticesDropTheCaches)
{
    view->SetTableViewType(CLayerTableView::TypeEnlarged);
    Pump();
    // repaint() draws at once, unlike update(), so the preview has its picture before the notice
    // is to drop it.
    view->GetPreview()->repaint();
    // Called for its effect: it stores the count in the row. L1 has no features, so the stored
    // value is 0, which differs from the -1 of a count not yet taken.
    list->GetFeatureCount(Row(doc.l1));
    ASSERT_EQ(list->GetRow(Row(doc.l1))->m_featureCount, 0);
    // Another document's redraw counts too.
    UpdatedViewInfo redraw;
    treetest::LayerDocument other;
    redraw.m_document = &other;
    view->OnDocumentNotice(nullptr, &redraw);
    EXPECT_FALSE(view->GetPreview()->HasImage());
    for (int i = 0; i < list->GetRowCount(); ++i)
        EXPECT_TRUE(list->GetRow(i)->m_thumbnailStale);
    UpdatedFeatureInfo features;
    features.m_document = &other;
    view->OnDocumentNotice(nullptr, &features);
    EXPECT_EQ(list->GetRow(Row(doc.l1))->m_featureCount, -1);
}

TEST_F(LayerTableViewTest, TheTypeButtonStepsThroughTheTypesAndStoresThem)
{
    const struct {
        int type;
        int listKind;
        bool preview;
    } steps[] = {
        {1, CLayerListCtrl::ViewIcon, false},
        {2, CLayerListCtrl::ViewStrip, true},
        {0, CLayerListCtrl::ViewReport, false},
    };
    // The button goes round the three types: 1, 2, then back to 0. Every step must reach the
    // stored state, the list, the preview and the toolbar together.
    for (const auto& s : steps) {
        Command(37273);
        EXPECT_EQ(view->GetTableViewType(), s.type);
        EXPECT_EQ(state.GetViewType(), s.type);
        EXPECT_EQ(list->GetViewKind(), s.listKind);
        EXPECT_EQ(view->GetPreview()->isVisible(), s.preview);
        // 37266 plus the type gives both the button's image and the id of the command that carries
        // the check mark, for example 37268 for type 2.
        EXPECT_EQ(view->GetToolBar()->GetTypeImage(), 37266u + static_cast<UINT>(s.type));
        EXPECT_EQ(Update(37266 + static_cast<UINT>(s.type)).m_nCheck, 1);
    }
    Command(37271);
    EXPECT_EQ(state.GetThumbnailRange(), 2);
    EXPECT_EQ(list->GetThumbnailRange(), 2);
    EXPECT_EQ(view->GetPreview()->GetRange(), 2);
}

TEST_F(LayerTableViewTest, TheEnlargedPreviewShowsTheSelectionOrTheFocusedRow)
{
    view->SetTableViewType(CLayerTableView::TypeEnlarged);
    Select({doc.g1, doc.l4});
    CDWordArray drawn;
    view->GetPreview()->GetDrawnLayers(drawn);
    // G1 is replaced by its layers L2 and L3, so two selected rows give three drawn layers. L4
    // comes first although its row stands below G1.
    ASSERT_EQ(drawn.GetSize(), 3);
    EXPECT_EQ(static_cast<long>(drawn[0]), doc.l4);
    EXPECT_EQ(static_cast<long>(drawn[1]), doc.l2);
    EXPECT_EQ(static_cast<long>(drawn[2]), doc.l3);
    // Nothing selected: the focused row's layer.
    list->SelectLayers(CDWordArray());
    list->FocusLayer(doc.l1);
    Pump();
    ASSERT_EQ(view->GetPreview()->GetLayers().GetSize(), 1);
    EXPECT_EQ(static_cast<long>(view->GetPreview()->GetLayers()[0]), doc.l1);
    // No rows at all: an empty picture.
    view->ShowGroup(doc.g2);
    doc.DeleteLayer(doc.l3, 0);
    Pump();
    ASSERT_EQ(list->GetRowCount(), 0);
    view->SetTableViewType(CLayerTableView::TypeEnlarged);
    ASSERT_EQ(view->GetPreview()->GetLayers().GetSize(), 1);
    // The array holds unsigned 32-bit values, so -1 is stored as 0xFFFFFFFF. The cast to the
    // 32-bit LONG turns it back into -1; where long has 64 bits, a cast to long would give
    // 4294967295.
    EXPECT_EQ(static_cast<LONG>(view->GetPreview()->GetLayers()[0]), -1);
    view->GetPreview()->GetDrawnLayers(drawn);
    // The single -1 entry stands for no layer and must add nothing to what is drawn.
    EXPECT_EQ(drawn.GetSize(), 0);
}

TEST_F(LayerTableViewTest, TheToolbarSitsRightWhenItFitsElseTheComboIs150Wide)
{
    const int barWidth = view->GetToolBar()->sizeHint().width();
    const int labelWidth = view->GetCaption()->width();
    // The client width is the view's less 3 pixels each side.
    const int threshold = barWidth + labelWidth + CLayerTableView::ComboRoom + 6;
    const struct {
        int width;
        bool right;
    } cases[] = {{threshold + 1, true}, {threshold, false}, {threshold + 300, true}, {threshold - 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        view->resize(c.width, 300);
        Pump();
        const QRect bar = view->GetToolBar()->geometry();
        const QRect combo = view->GetCombo()->geometry();
        if (c.right) {
            // QRect::right() is the last pixel inside, one less than the edge. With a 3 pixel
            // margin and a width of 600 that is 600 - 3 - 1 = 596.
            EXPECT_EQ(bar.right(), c.width - 4);
            EXPECT_EQ(combo.right() + 1, bar.left() - 8);
        } else {
            EXPECT_EQ(combo.width(), CLayerTableView::NarrowComboWidth);
            // In the narrow layout the toolbar's place is counted from the caption's edge, so it
            // does not move with the view's width.
            EXPECT_EQ(bar.left(), view->GetCaption()->geometry().right() + 1 + CLayerTableView::ComboRoom);
        }
        EXPECT_EQ(combo.left(), view->GetCaption()->geometry().right() + 3);
        // The two controls may differ in height, so the list starts below the lower one; the 3
        // added to an inclusive bottom leaves 2 free pixels.
        EXPECT_EQ(list->geometry().top(), std::max(combo.bottom(), bar.bottom()) + 3);
    }
}

TEST_F(LayerTableViewTest, TheItemMenuOffersAddingOnlyOverOneGroup)
{
    auto texts = [](const QMenu& menu) {
        Names names;
        // Separators are kept as a dash so that the sizes and positions compared below count every
        // entry of the menu.
        for (QAction* action : menu.actions())
            names.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return names;
    };
    Select({doc.g1});
    std::unique_ptr<QMenu> groupMenu(view->BuildContextMenu(true, nullptr));
    Select({doc.l1});
    std::unique_ptr<QMenu> layerMenu(view->BuildContextMenu(true, nullptr));
    const Names group = texts(*groupMenu);
    const Names layer = texts(*layerMenu);
    ASSERT_EQ(group.size(), layer.size() + 3);
    EXPECT_EQ(group[7], "レイヤの追加(&A)");
    EXPECT_EQ(group[8], "グループの追加(&G)");
    EXPECT_EQ(std::find(layer.begin(), layer.end(), "レイヤの追加(&A)"), layer.end());
    // A chosen entry runs on the view.
    dialogs.popupAnswers.push_back(34236);
    // The menu opens over L4 while L1 is selected, and it is L1 that changes: the chosen command
    // works on the selection, not on the row under the point.
    view->ShowContextMenu(list->GetItemRect(Row(doc.l4)).center(), false);
    EXPECT_EQ(doc.Table().GetLayerState(doc.l1), LayerFeatureStateNotDisplay);
}

TEST_F(LayerTableViewTest, ColumnWidthsGoToTheStateAndComeBackInDetails)
{
    CDWordArray widths;
    for (DWORD w : {150u, 60u, 40u, 90u, 70u, 70u, 40u, 60u})
        widths.Add(w);
    ASSERT_EQ(list->SetColumnWidths(widths), 1);
    // Reports the new widths as the list would; it is this call that makes the view write them to
    // the state.
    view->OnLayerListColumnsResized();
    CDWordArray stored;
    state.GetColumnWidths(stored);
    ASSERT_EQ(stored.GetSize(), 8);
    EXPECT_EQ(stored[0], 150u);
    // A new view takes them in details.
    layertabletest::TestView fresh(&doc);
    // The state has to be set before OnInitialUpdate, which is where the view takes over the
    // stored values.
    fresh.SetViewState(&state);
    fresh.OnInitialUpdate();
    CDWordArray shown;
    fresh.GetList()->GetColumnWidths(shown);
    ASSERT_EQ(shown.GetSize(), 8);
    EXPECT_EQ(shown[0], 150u);
}

TEST_F(LayerTableViewTest, AStoredRangeOrTypeOutOfBoundsFallsBackToTheFirst)
{
    // The types run from 0 to 2, so 7 names none of them. The new view must start with 0 for both
    // values and hand the corrected range on to its list, not the stored 5.
    state.SetViewType(7);
    state.SetThumbnailRange(5);
    layertabletest::TestView fresh(&doc);
    fresh.SetViewState(&state);
    fresh.OnInitialUpdate();
    EXPECT_EQ(fresh.GetTableViewType(), 0);
    EXPECT_EQ(fresh.GetThumbnailRange(), 0);
    EXPECT_EQ(fresh.GetList()->GetThumbnailRange(), 0);
}

} // namespace
