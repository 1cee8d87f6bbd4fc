// The layer bar over a document: its notices, commands, icons, menu and drops.
#include "CLayerBar.h"
#include "CLayerBarTreeCtrl.h"
#include "CannedDialogService.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawGroup2dFeature.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "TreeTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using treetest::Listing;
using treetest::Pump;

// Drives a CLayerBar over a small LayerDocument with commands, clicks, keys and drags, and checks
// that the tree, the layer table and the undo steps agree. A change to the document comes back as
// a notice through its receiver, which hands it to the bar, and the bar updates the tree. Message
// boxes, dialogs and popup menus are answered from a canned service, while this manager counts the
// calls that leave the bar. Many tables of cases run on one document, so a row starts from what
// the rows before it left behind.
class CountingManager : public CommandManager {
public:
    void CancelInput() override { ++cancels; }
    int ShowLayerTable() override
    {
        ++tables;
        return 1;
    }
    int cancels = 0;
    int tables = 0;
};

/// What a tree shows of each item: text, images, bold and grey, and its record's flags.
std::vector<std::string> Looks(const QTreeWidget& tree)
{
    std::vector<std::string> looks;
    // The iterator takes a non-const tree; the cast is there for that, and the loop only reads.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        int image = -1, selected = -1, overlay = -1;
        CLayerTreeCtrl::GetItemImages(*it, &image, &selected, &overlay);
        const LayerFeature* record = CLayerTreeCtrl::GetItemLayer(*it);
        // The three image numbers are joined without a separator: images 1 and 2 with overlay -1
        // on a bold, ungreyed item give "12-1B" between the bars. An item without a layer record
        // ends in -1 instead of its flags.
        looks.push_back((*it)->text(0).toStdString() + "|" + std::to_string(image) + std::to_string(selected) +
            std::to_string(overlay) + ((*it)->font(0).bold() ? "B" : "") + (CLayerTreeCtrl::IsItemGrey(*it) ? "G" : "") +
            "|" + std::to_string(record ? record->GetLayerStateFlags() : -1));
    }
    return looks;
}

class LayerBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = std::make_unique<CLayerBar>(QStringLiteral("レイヤ"));
        bar->SetCommandManager(&manager);
        bar->resize(260, 420);
        // The receiver is a direct call into the bar, so a notice has been handled by the time the
        // document's changing method returns. It must be set before SwitchTo, which is handed the
        // same function.
        doc.receiver = [this](NotifyInfoBase* notice) { bar->OnDocumentNotice(nullptr, notice); };
        treetest::SwitchTo(&doc, doc.receiver);
        bar->show();
        Pump();
        tree = bar->GetTree();
    }
    void TearDown() override
    {
        // The receiver's lambda uses the bar, so it is taken away before the bar is destroyed. The
        // document lives on until the fixture itself goes.
        doc.receiver = nullptr;
        bar.reset();
    }

    // Looked up afresh on each call, since notices may replace items. The result is null when the
    // tree has no item for the id, which the tests use to check a deletion.
    QTreeWidgetItem* Item(long id) const { return tree->FindItemByLayerId(id); }
    void Caret(long id) { tree->setCurrentItem(Item(id)); }
    // The root answers -1. A missing item is expected to answer -2, so the two can be told apart.
    long CaretId() const { return CLayerTreeCtrl::GetItemLayerId(tree->currentItem()); }
    // A point 20 pixels into the item's row at a given part of its height, in viewport
    // coordinates. With a row 20 pixels high, 0.1 lies 2 pixels below its top and 0.8 lies 16
    // below. The drop tests choose their zones with it.
    QPoint At(long id, double fraction) const
    {
        const QRect rect = tree->visualItemRect(Item(id));
        return QPoint(rect.left() + 20, rect.top() + static_cast<int>(rect.height() * fraction));
    }
    QPoint Icon(long id) const { return tree->GetItemPartRect(Item(id), CDragTreeCtrl::HitIcon).center(); }
    QPoint Label(long id) const { return tree->GetItemPartRect(Item(id), CDragTreeCtrl::HitLabel).center(); }
    /// What a tree built afresh over the document shows.
    std::vector<std::string> Fresh()
    {
        // This tree gets the finished document in one go and sees no notices. A difference from
        // the bar's tree therefore means that a notice was applied wrongly or left something out.
        CLayerTreeCtrl fresh;
        fresh.SetDocument(&doc);
        return Looks(fresh);
    }
    // Puts a line on the layer, directly on the paper, so that the layer counts as holding
    // drawings. A failed ASSERT leaves this helper but not the test that called it.
    void AddLine(long layer)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
        line.SetLayerID(static_cast<int>(layer));
        ASSERT_GT(doc.AddFeature(&line, doc.GetPaperFeature(), 0), 0);
    }
    // Makes the layer one that a component definition uses: the line belongs to the definition and
    // is not placed on the paper.
    void AddDefine(const char* name, long layer)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
        line.SetLayerID(static_cast<int>(layer));
        DrawComponent2dFeatureDefine define;
        define.SetComponentName(CStringFromUtf8(name));
        define.AddFeature(&line);
        ASSERT_NE(doc.AddDrawComponentDefine(&define), -1) << name;
    }
    void MoveTo(const QPoint& point)
    {
        // A move during a press has no button of its own but reports the left one as held down.
        // Without that state it would be a plain hover and not part of a drag.
        QMouseEvent move(QEvent::MouseMove, point, tree->viewport()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
    }
    // Presses on the label and moves 12 pixels down, enough to turn the press into a drag. The
    // caller has to end it, either by a release that drops the item or by CancelDrag followed by a
    // release.
    void StartDrag(long id)
    {
        QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Label(id));
        MoveTo(Label(id) + QPoint(0, 12));
        ASSERT_TRUE(tree->IsDragging());
        ASSERT_EQ(tree->GetDraggedItem(), Item(id));
    }
    bool Enabled(UINT id) const { return bar->GetToolBar()->GetButton(id)->isEnabled(); }

    CannedDialogService dialogs;
    // Installs the canned service for as long as the fixture lives. It holds the address of
    // dialogs, so it must be declared after it and is destroyed before it.
    ScopedDialogService scoped{&dialogs};
    CountingManager manager;
    treetest::LayerDocument doc;
    // Declared after the manager and the document it points to, so they outlive it.
    std::unique_ptr<CLayerBar> bar;
    CLayerBarTreeCtrl* tree = nullptr;
};

TEST_F(LayerBarTest, TheActiveDocumentsTableIsShownWithItsCurrentLayerSelected)
{
    // One dash per level. This is the document the other tests start from: L1, G1 and L4 under the
    // root, L2 and G2 in G1, and L3 in G2.
    EXPECT_EQ(Listing(*tree), (std::vector<std::string>{"レイヤ", "-L1", "-G1", "--L2", "--G2", "---L3", "-L4"}));
    EXPECT_EQ(CaretId(), doc.l1);
    EXPECT_TRUE(Item(doc.l1)->font(0).bold());
    EXPECT_EQ(bar->GetDocument(), &doc);
    EXPECT_EQ(bar->GetToolBar()->objectName(), QStringLiteral("1031"));
    EXPECT_EQ(tree->objectName(), QStringLiteral("1030"));

    treetest::LayerDocument other;
    // Set before the switch, so the caret can reach L4 only if the bar reads the current layer
    // from the new document.
    other.SetCurrentLayerID(other.l4, 0);
    treetest::SwitchTo(&other, doc.receiver);
    EXPECT_EQ(bar->GetDocument(), &other);
    EXPECT_EQ(CaretId(), other.l4);
    // A notice of a document the bar does not show changes nothing.
    doc.AddLayer("X", -1);
    EXPECT_EQ(tree->FindItemByLayerId(doc.AddLayer("Y", doc.g1)), nullptr);
    // The root and the six items of the other document. X and Y went to the first document, whose
    // receiver still calls the bar.
    EXPECT_EQ(tree->GetItemCount(), 7);

    // Without a document even the root item goes, and the listed buttons are disabled.
    treetest::SwitchTo(nullptr, doc.receiver);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    for (UINT id : {34227u, 34228u, 34229u, 34230u, 34240u, 33306u})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(LayerBarTest, LayerNoticesKeepTheTreeInStep)
{
    // Declared outside the case that fills it, so the table passed by pointer still exists after
    // that case has run.
    LayerFeatureTable copy;
    // The changes run in order on one document, so moving a row changes what the later ones test.
    // The marker for an unchecked caret is -2 because -1 is the root's id.
    const struct {
        const char* what;
        std::function<void()> change;
        long selected; // the caret after the change, or -2 when not checked
    } cases[] = {
        {"a layer added", [&] { doc.AddLayer("L5", doc.g1); }, -2},
        {"a group added", [&] { doc.AddLayerGroup("G3", -1); }, -2},
        {"renamed", [&] { doc.SetLayerName(doc.l2, CStringFromUtf8("二")); }, -2},
        {"a group's state", [&] { doc.SetLayerState(doc.g1, LayerFeatureStateNotDisplay, 0); }, -2},
        {"hidden", [&] { doc.SetLayerHide(doc.l4, 1, 0); }, -2},
        {"printable", [&] { doc.SetLayerPrintable(doc.l1, 0); }, -2},
        {"the current layer", [&] { doc.SetCurrentLayerID(doc.l4, 0); }, -2},
        {"moved into", [&] { doc.MoveInLayer(doc.l1, doc.g2, -1, 0); }, doc.l1},
        {"moved after", [&] { doc.MoveAfterLayer(doc.g2, doc.l4, 0); }, doc.g2},
        {"moved before", [&] { doc.MoveBeforeLayer(doc.l4, doc.g1, 0); }, doc.l4},
        {"deleted", [&] { doc.DeleteLayer(doc.l2, 0); }, -2},
        {"the whole table", [&] {
             // Replaces the table by a copy that differs in one name. The tree has to take over
             // the new name and still keep the caret on L4, where the last move left it.
             copy = doc.Table();
             copy.SetLayerName(doc.l3, CStringFromUtf8("三"));
             doc.SetLayerTable(&copy, 0);
         },
            doc.l4},
    };
    for (const auto& c : cases) {
        c.change();
        // The whole look is compared, not just the item that changed, so a wrong icon or flag on a
        // parent group is caught too.
        EXPECT_EQ(Looks(*tree), Fresh()) << c.what;
        if (c.selected != -2)
            EXPECT_EQ(CaretId(), c.selected) << c.what;
    }
}

TEST_F(LayerBarTest, AddingALayerMakesItCurrentAndEditsItsNameEachAStepOfItsOwn)
{
    // The caret is on a layer inside G1, so the new layer is expected beside it, with G1 as its
    // parent, and not below it.
    Caret(doc.l2);
    bar->OnCommand(34227);
    const long added = CaretId();
    ASSERT_NE(added, doc.l2);
    EXPECT_EQ(doc.Table().GetParentLayerID(added), doc.g1);
    EXPECT_EQ(doc.GetCurrentLayerID(), added);
    // Adding the layer and making it current count as one step. Committing the name below adds the
    // second.
    EXPECT_EQ(doc.UndoNames(), std::vector<std::string>{""});
    auto* editor = qobject_cast<QLineEdit*>(tree->GetEditControl());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(tree->GetEditedItem(), Item(added));
    editor->setText(QStringLiteral("平面図"));
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    EXPECT_EQ(doc.Name(added), "平面図");
    EXPECT_EQ(Item(added)->text(0), QStringLiteral("平面図"));
    EXPECT_EQ(doc.UndoNames(), (std::vector<std::string>{"", ""}));

    // Undo runs backwards: first the name goes back, then the layer disappears and L1 is current
    // again, as it was before the command.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_NE(doc.Name(added), "平面図");
    EXPECT_EQ(Item(added)->text(0).toStdString(), doc.Name(added));
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Item(added), nullptr);
    EXPECT_EQ(doc.GetCurrentLayerID(), doc.l1);

    // A group goes under the caret group and leaves the current layer alone.
    Caret(doc.g2);
    bar->OnCommand(34228);
    const long group = CaretId();
    EXPECT_TRUE(doc.Table().IsGroup(group));
    EXPECT_EQ(doc.Table().GetParentLayerID(group), doc.g2);
    EXPECT_EQ(doc.GetCurrentLayerID(), doc.l1);
    ASSERT_NE(tree->GetEditControl(), nullptr);
    // Escape closes the editor and leaves the group in place under the name it was given.
    QTest::keyClick(tree->GetEditControl(), Qt::Key_Escape);
    Pump();
    EXPECT_EQ(tree->GetEditControl(), nullptr);
}

TEST_F(LayerBarTest, ARefusedNameKeepsTheOldTextAndTheRootIsNeverRenamed)
{
    // L4 and L1 are both directly under the root, so their names may not clash. The refusal must
    // leave the table, the item's text and the undo list as they were.
    Caret(doc.l4);
    bar->OnCommand(34239);
    auto* editor = qobject_cast<QLineEdit*>(tree->GetEditControl());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("l1")); // a sibling's name, letter case aside
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    EXPECT_EQ(Item(doc.l4)->text(0), QStringLiteral("L4"));
    EXPECT_EQ(doc.Name(doc.l4), "L4");
    EXPECT_TRUE(doc.UndoNames().empty());

    Caret(-1);
    bar->OnCommand(34239);
    EXPECT_EQ(tree->GetEditControl(), nullptr);
    // The key takes a different way to the editor than the command does, so the root has to be
    // refused on both.
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(tree->GetEditControl(), nullptr);
}

TEST_F(LayerBarTest, ComponentNamesAreCutAfterFortyBytesOnAWholeCharacter)
{
    // In the first row a quoted name takes 12 bytes and a separator 2, so 3 x 12 + 2 x 2 = 40 and
    // the list stays whole. One more C makes 41: the closing quote no longer fits and the dots
    // take its place. In the third row the second name starts after 25 bytes; seven characters of
    // two bytes end at 39 and an eighth would end at 41.
    const struct {
        std::vector<const char*> names;
        const char* list;
    } cases[] = {
        {{"AAAAAAAAAA", "BBBBBBBBBB", "CCCCCCCCCC"}, "'AAAAAAAAAA', 'BBBBBBBBBB', 'CCCCCCCCCC'"},
        {{"AAAAAAAAAA", "BBBBBBBBBB", "CCCCCCCCCCC"}, "'AAAAAAAAAA', 'BBBBBBBBBB', 'CCCCCCCCCCC..."},
        // Byte 40 would be the first half of a double-byte character: the cut comes before it.
        {{"部品部品部品部品部品", "品部品部品部品部品部"}, "'部品部品部品部品部品', '品部品部品部品..."},
    };
    for (const auto& c : cases) {
        // A new document for each row, so that definitions of an earlier row do not join the list.
        treetest::LayerDocument fresh;
        for (const char* name : c.names) {
            Line2dFeature line;
            line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
            // L2 lies in G1, so asking for the layer and asking for the group must find the same
            // definitions.
            line.SetLayerID(static_cast<int>(fresh.l2));
            DrawComponent2dFeatureDefine define;
            define.SetComponentName(CStringFromUtf8(name));
            define.AddFeature(&line);
            ASSERT_NE(fresh.AddDrawComponentDefine(&define), -1);
        }
        EXPECT_EQ(CStringToUtf8(CLayerBarTreeCtrl::ComponentNameList(&fresh, fresh.l2)), c.list);
        // Through the group: the same definitions, each once.
        EXPECT_EQ(CStringToUtf8(CLayerBarTreeCtrl::ComponentNameList(&fresh, fresh.g1)), c.list);
    }
}

TEST_F(LayerBarTest, DeleteWarnsAsksOrDeletesInOneStep)
{
    // Gives three layers a different reason to hold back the deletion: L4 is used by a component
    // definition, L3 by a drawing group and its member, and L2 by a plain line on the paper.
    AddDefine("部品", doc.l4);
    Line2dFeature member;
    member.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    member.SetLayerID(static_cast<int>(doc.l3));
    DrawGroup2dFeature group;
    group.SetGroupName("G");
    group.SetLayerID(static_cast<int>(doc.l3));
    group.AddFeature(&member, 1);
    ASSERT_GT(doc.AddFeature(&group, doc.GetPaperFeature(), 0), 0);
    AddLine(doc.l2);

    // The row answered No must come before the one answered Yes, because the second removes L2.
    // Use by a component or a group refuses with a message that needs no answer here, while plain
    // drawings ask first. The current layer and the root are refused without a message.
    const struct {
        const char* what;
        long id;
        std::deque<int> answers;
        const char* asked; // null: no message
        bool deleted;
    } cases[] = {
        {"a component's layer", doc.l4, {}, "'L4' は、作図部品 '部品' で使われています。\n作図部品で使われているレイヤを削除することはできません。", false},
        {"a drawing group's layer", doc.l3, {}, "'L3' は、作図グループで使われています。\n作図グループで使われているレイヤを削除することはできません。", false},
        {"features, answered No", doc.l2, {IDNO}, "'L2' には図形が含まれています。このレイヤを削除しますか?", false},
        {"features, answered Yes", doc.l2, {IDYES}, "'L2' には図形が含まれています。このレイヤを削除しますか?", true},
        {"the current layer", doc.l1, {}, nullptr, false},
        {"the root", -1, {}, nullptr, false},
    };
    for (const auto& c : cases) {
        dialogs.asked.clear();
        dialogs.messageAnswers = c.answers;
        const size_t steps = doc.UndoNames().size();
        Caret(c.id);
        bar->OnCommand(34229);
        // The list is cleared for each row and compared whole, so a second message or an
        // unexpected one fails as well.
        EXPECT_EQ(dialogs.asked, c.asked ? QStringList{QString::fromUtf8(c.asked)} : QStringList()) << c.what;
        EXPECT_EQ(doc.Table().IsExistLayerID(c.id) == 0, c.deleted) << c.what;
        EXPECT_EQ(Item(c.id) == nullptr, c.deleted) << c.what;
        // A deletion adds one step although the layer's line is affected too. A refusal or a No
        // adds none.
        EXPECT_EQ(doc.UndoNames().size(), steps + (c.deleted ? 1 : 0)) << c.what;
    }
}

TEST_F(LayerBarTest, IconClicksShowAHiddenLayerOrStepTheState)
{
    // The clicks build on each other, and steps is the running total of undo steps. A hidden layer
    // is first shown with its state unchanged. A visible one goes round from not displayed to
    // editable, display only and not displayed again. The current layer does not react, so the
    // total stays at 0.
    const struct {
        const char* what;
        long id;
        int state;
        bool hidden;
        size_t steps;
    } clicks[] = {
        {"the current layer", doc.l1, LayerFeatureStateEditable, false, 0},
        {"a hidden layer is shown", doc.l3, LayerFeatureStateEditable, false, 1},
        {"not displayed to editable", doc.l4, LayerFeatureStateEditable, false, 2},
        {"editable to display only", doc.l4, LayerFeatureStateDisplayOnly, false, 3},
        {"display only to not displayed", doc.l4, LayerFeatureStateNotDisplay, false, 4},
    };
    for (const auto& c : clicks) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Icon(c.id));
        EXPECT_EQ(doc.Table().GetLayerState(c.id), c.state) << c.what;
        EXPECT_EQ(doc.Table().IsLayerHide(c.id) != 0, c.hidden) << c.what;
        EXPECT_EQ(doc.UndoNames().size(), c.steps) << c.what;
    }
    // A group steps from its layers' merged values: L2 display only and L3 editable differ.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Icon(doc.g1));
    // Where the values differ, the step leads to editable, and all layers below the group get it,
    // including L3 one level deeper.
    EXPECT_EQ(doc.Table().GetLayerState(doc.l2), LayerFeatureStateEditable);
    EXPECT_EQ(doc.Table().GetLayerState(doc.l3), LayerFeatureStateEditable);
    // A double click on a label makes the layer current.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Label(doc.l2));
    EXPECT_EQ(doc.GetCurrentLayerID(), doc.l2);
}

TEST_F(LayerBarTest, HideAndPrintToggleByTheMergedValues)
{
    // The rows run in order. L3 starts hidden, so G2 is shown first, and only then can G1 be
    // hidden as a group with shown layers. The fifth row stops L1 from printing, which leaves the
    // root with mixed values; mixed means that all of them are set to print.
    const struct {
        const char* what;
        UINT command;
        long id;
        std::vector<long> layers;
        bool set; // hidden or printable afterwards
    } cases[] = {
        {"a group whose layers are all hidden is shown", 34237, doc.g2, {doc.l3}, false},
        {"a group with a shown layer is hidden", 34237, doc.g1, {doc.l2, doc.l3}, true},
        {"the same group again is shown", 34237, doc.g1, {doc.l2, doc.l3}, false},
        {"the current layer is never hidden here", 34237, doc.l1, {doc.l1}, false},
        {"but it may stop printing", 34238, doc.l1, {doc.l1}, false},
        {"a group prints again", 34238, -1, {doc.l1, doc.l2, doc.l3, doc.l4}, true},
    };
    for (const auto& c : cases) {
        Caret(c.id);
        bar->OnCommand(c.command);
        for (long layer : c.layers) {
            // The column set is compared with the value its command changes: hidden for 34237,
            // printable for 34238.
            const BOOL value = c.command == 34237 ? doc.Table().IsLayerHide(layer) : doc.Table().IsLayerPrintable(layer);
            EXPECT_EQ(value != 0, c.set) << c.what << " " << layer;
        }
    }
}

TEST_F(LayerBarTest, MoveAndOtherLayersAreOneStepEach)
{
    dialogs.result = IDOK;
    dialogs.layerMoveTarget = doc.g1;
    // Position 2 means into the target, so L4 has to end up with G1 as its parent and not as its
    // neighbour.
    dialogs.layerMovePosition = 2;
    Caret(doc.l4);
    bar->OnCommand(34241);
    EXPECT_EQ(dialogs.layerMoveIds, std::vector<long>{doc.l4});
    EXPECT_EQ(doc.Table().GetParentLayerID(doc.l4), doc.g1);
    EXPECT_EQ(CaretId(), doc.l4);
    EXPECT_EQ(Item(doc.l4)->parent(), Item(doc.g1));
    EXPECT_EQ(doc.UndoNames().size(), 1u);

    dialogs.dialogsAsked.clear();
    // The root cannot be moved, so the command must end before the dialog is opened.
    Caret(-1);
    bar->OnCommand(34241);
    EXPECT_TRUE(dialogs.dialogsAsked.empty());

    Caret(doc.l1);
    bar->OnCommand(34244);
    for (long layer : {doc.l2, doc.l3, doc.l4})
        EXPECT_EQ(doc.Table().GetLayerState(layer), LayerFeatureStateNotDisplay) << layer;
    EXPECT_EQ(doc.Table().GetLayerState(doc.l1), LayerFeatureStateEditable);
    // Three layers changed, yet the total grew from 1 to 2: the command is one step.
    EXPECT_EQ(doc.UndoNames().size(), 2u);
}

TEST_F(LayerBarTest, TheMenuIsTrimmedForTheItemAndMarkedFromItsValues)
{
    // A group without layers has no state, hidden or print value to show, so its menu loses those
    // entries and the separators around them.
    const long empty = doc.AddLayerGroup("E", -1);
    using Entries = std::vector<std::string>;
    // A mark stands for a value shared by all layers below the item. G1 has no state marked
    // because L2 is display only and L3 editable, and the hidden entry is unmarked because only L3
    // is hidden. Both print, so that entry is marked. The root lacks the entries for moving,
    // deleting and renaming.
    const struct {
        const char* what;
        long id;
        Entries entries;
        std::vector<std::string> checked;
    } cases[] = {
        {"the root", -1,
            {"編集可能(&E)", "表示のみ(&D)", "表示しない(&U)", "-", "隠しレイヤ(&H)", "-", "レイヤの追加(&A)",
                "グループの追加(&G)", "-", "印刷する(&P)", "-", "プロパティ(&Q)"},
            {"印刷する(&P)"}},
        {"an empty group", empty,
            {"レイヤの追加(&A)", "グループの追加(&G)", "-", "移動(&M)...", "削除(&R)", "名前の変更(&N)", "-",
                "プロパティ(&Q)"},
            {}},
        {"a group whose layers differ", doc.g1,
            {"編集可能(&E)", "表示のみ(&D)", "表示しない(&U)", "-", "隠しレイヤ(&H)", "-", "レイヤの追加(&A)",
                "グループの追加(&G)", "-", "ほかのレイヤを(&O)", "-", "移動(&M)...", "削除(&R)", "名前の変更(&N)",
                "印刷する(&P)", "-", "プロパティ(&Q)"},
            {"印刷する(&P)"}},
        {"a display-only layer", doc.l2,
            {"編集可能(&E)", "表示のみ(&D)", "表示しない(&U)", "-", "カレントレイヤ(&C)", "隠しレイヤ(&H)", "-",
                "ほかのレイヤを(&O)", "-", "移動(&M)...", "削除(&R)", "名前の変更(&N)", "印刷する(&P)", "-",
                "プロパティ(&Q)"},
            {"表示のみ(&D)", "印刷する(&P)"}},
        {"the current layer", doc.l1,
            {"編集可能(&E)", "表示のみ(&D)", "表示しない(&U)", "-", "カレントレイヤ(&C)", "隠しレイヤ(&H)", "-",
                "ほかのレイヤを(&O)", "-", "移動(&M)...", "削除(&R)", "名前の変更(&N)", "印刷する(&P)", "-",
                "プロパティ(&Q)"},
            {"編集可能(&E)", "カレントレイヤ(&C)", "印刷する(&P)"}},
    };
    for (const auto& c : cases) {
        Caret(c.id);
        // The menu is built without being opened. It has no parent, so the test owns it and
        // deletes it.
        std::unique_ptr<QMenu> menu(tree->BuildContextMenu(Item(c.id), nullptr));
        ASSERT_NE(menu, nullptr) << c.what;
        Entries entries;
        std::vector<std::string> checked;
        for (QAction* action : menu->actions()) {
            entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
            if (action->isChecked())
                checked.push_back(action->text().toStdString());
        }
        EXPECT_EQ(entries, c.entries) << c.what;
        EXPECT_EQ(checked, c.checked) << c.what;
    }
    // The current layer cannot be deleted; a right click runs the chosen entry on its item.
    Caret(doc.l1);
    std::unique_ptr<QMenu> menu(tree->BuildContextMenu(Item(doc.l1), nullptr));
    for (QAction* action : menu->actions()) {
        // Actions carry their command number as data, so the entry is found without relying on its
        // text.
        if (action->data().toUInt() == 34229)
            EXPECT_FALSE(action->isEnabled());
    }
    // The canned answer stands for the entry picked in the popup. The caret was on L1, but the
    // command must act on L2, the item under the mouse.
    dialogs.popupAnswers = {34230};
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, Label(doc.l2));
    QContextMenuEvent request(QContextMenuEvent::Mouse, Label(doc.l2), tree->viewport()->mapToGlobal(Label(doc.l2)));
    QApplication::sendEvent(tree->viewport(), &request);
    EXPECT_EQ(doc.GetCurrentLayerID(), doc.l2);
}

TEST_F(LayerBarTest, DropPositionsFollowTheBarsRule)
{
    // Adds a sibling right after L4. The order under the root is now L1, G1, L4, G3, which gives
    // L4 a next sibling to be dropped before.
    const long last = doc.AddLayerGroup("G3", -1);
    Pump();
    StartDrag(doc.l4);
    // A group takes a drop before itself in its top fifth and into itself elsewhere, so 0.1 and
    // 0.5 fall on either side of 0.2. A layer is divided at half its height. A drop that would
    // leave L4 where it is, such as before G3 or onto the root that already holds it, gives
    // DropNone.
    const struct {
        const char* what;
        long target;
        double fraction;
        int position;
    } cases[] = {
        {"the top fifth of a group", doc.g1, 0.1, CDragTreeCtrl::DropBefore},
        {"the rest of a group", doc.g1, 0.5, CDragTreeCtrl::DropOnto},
        {"the root has no top fifth, and is the item's parent", -1, 0.1, CDragTreeCtrl::DropNone},
        {"a layer's upper half", doc.l1, 0.3, CDragTreeCtrl::DropBefore},
        {"a layer's lower half", doc.l1, 0.8, CDragTreeCtrl::DropAfter},
        {"a layer inside a group", doc.l3, 0.8, CDragTreeCtrl::DropAfter},
        {"the dragged item", doc.l4, 0.5, CDragTreeCtrl::DropNone},
        {"right before its next sibling", last, 0.1, CDragTreeCtrl::DropNone},
        {"the last group's rest", last, 0.5, CDragTreeCtrl::DropOnto},
    };
    for (const auto& c : cases) {
        int position = -1;
        // The item under the point is returned even when no drop is allowed there; position alone
        // tells whether one is.
        EXPECT_EQ(tree->GetDropPosition(At(c.target, c.fraction), position), Item(c.target)) << c.what;
        EXPECT_EQ(position, c.position) << c.what;
    }
    // Below every item, under the last visible item, a group: after it.
    int position = -1;
    const QRect rect = tree->visualItemRect(Item(last));
    EXPECT_EQ(tree->GetDropPosition(QPoint(30, rect.bottom() + 20), position), Item(last));
    EXPECT_EQ(position, CDragTreeCtrl::DropAfter);
    // Cancelling first makes the release that follows a plain end of the press, so nothing is
    // dropped and the table stays as it was for the next drag.
    tree->CancelDrag();
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Label(doc.l4));

    // Right after its previous sibling: nothing would move.
    StartDrag(doc.g1);
    EXPECT_EQ(tree->GetDropPosition(At(doc.l1, 0.8), position), Item(doc.l1));
    EXPECT_EQ(position, CDragTreeCtrl::DropNone);
    // L2 lies inside the dragged G1, and a group cannot be moved into itself.
    EXPECT_EQ(tree->GetDropPosition(At(doc.l2, 0.8), position), Item(doc.l2));
    EXPECT_EQ(position, CDragTreeCtrl::DropNone);
    tree->CancelDrag();
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Label(doc.g1));

    // The root never starts a drag.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Label(-1));
    MoveTo(Label(-1) + QPoint(0, 20));
    EXPECT_FALSE(tree->IsDragging());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Label(-1) + QPoint(0, 20));
}

TEST_F(LayerBarTest, ADropIsOneMoveStep)
{
    // The rows move L4 on from where the row before left it: from the end of the root into G2
    // behind L3, then out again between L1 and G1, then in front of L1.
    const struct {
        const char* what;
        long target;
        double fraction;
        long parent;
        long next; // the moved item's next sibling in the table, -2 for none
    } cases[] = {
        {"into a group", doc.g2, 0.5, doc.g2, -2},
        {"after a layer", doc.l1, 0.8, -1, doc.g1},
        {"before a layer", doc.l1, 0.2, -1, doc.l1},
    };
    for (const auto& c : cases) {
        StartDrag(doc.l4);
        MoveTo(At(c.target, c.fraction));
        // Counted after the drag has moved but before the release, so the one new step comes from
        // the drop itself.
        const size_t steps = doc.UndoNames().size();
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, At(c.target, c.fraction));
        EXPECT_FALSE(tree->IsDragging()) << c.what;
        EXPECT_EQ(doc.Table().GetParentLayerID(doc.l4), c.parent) << c.what;
        EXPECT_EQ(doc.UndoNames().size(), steps + 1) << c.what;
        EXPECT_EQ(Looks(*tree), Fresh()) << c.what;
        EXPECT_EQ(CaretId(), doc.l4) << c.what;
        // Looked up again after the drop, because the move may have given the layer a new item.
        QTreeWidgetItem* moved = Item(doc.l4);
        const QTreeWidgetItem* parent = moved->parent();
        // Past the last child Qt returns null, which gives the -2 of the first row.
        const QTreeWidgetItem* next = parent->child(parent->indexOfChild(moved) + 1);
        EXPECT_EQ(CLayerTreeCtrl::GetItemLayerId(next), c.next) << c.what;
    }
}

TEST_F(LayerBarTest, ANoticeThatRemovesTheItemEndsItsDragOrEdit)
{
    StartDrag(doc.l4);
    // Deletes through the document, as a change from elsewhere would, while the mouse button is
    // still down. The drag must end with the notice, before any event is processed.
    doc.DeleteLayer(doc.l4, 0);
    EXPECT_FALSE(tree->IsDragging());
    // The button still has to come up. With the drag gone, the release over L1 must not move
    // anything.
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, At(doc.l1, 0.5));
    EXPECT_EQ(doc.Table().GetParentLayerID(doc.l1), -1);

    Caret(doc.l2);
    bar->OnCommand(34239);
    ASSERT_NE(tree->GetEditControl(), nullptr);
    // Deletes the group around the edited layer, so the item disappears with its parent and not by
    // a notice of its own.
    doc.DeleteLayer(doc.g1, 0);
    EXPECT_EQ(tree->GetEditControl(), nullptr);
    Pump();
    EXPECT_EQ(Looks(*tree), Fresh());
}

TEST_F(LayerBarTest, KeysAndButtonsOfTheBar)
{
    tree->setFocus();
    Caret(doc.l4);
    QTest::keyClick(tree, Qt::Key_Delete);
    // The key only posts the command, so the layer is still there until the events are pumped. L4
    // holds no drawings in this test, so nothing is asked.
    EXPECT_TRUE(doc.Table().IsExistLayerID(doc.l4)); // posted
    Pump();
    EXPECT_FALSE(doc.Table().IsExistLayerID(doc.l4));

    // With no name being edited, Escape goes on to the command manager.
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_EQ(manager.cancels, 1);
    bar->GetToolBar()->GetButton(33306)->trigger();
    EXPECT_EQ(manager.tables, 1);

    // The flags are the expected states of the delete and the make-current button. L1 cannot be
    // deleted because it is current, a group can be deleted but not made current, and the root
    // allows neither.
    const struct {
        long caret;
        bool remove, current;
    } states[] = {
        {doc.l1, false, true}, // the current layer
        {doc.g1, true, false},
        {-1, false, false},    // the root holds the current layer
        {doc.l2, true, true},
    };
    for (const auto& s : states) {
        Caret(s.caret);
        EXPECT_EQ(Enabled(34229), s.remove) << s.caret;
        EXPECT_EQ(Enabled(34230), s.current) << s.caret;
        EXPECT_TRUE(Enabled(34240)) << s.caret;
        CCmdUI move;
        move.m_nID = 34241;
        EXPECT_TRUE(bar->OnUpdateCommand(move));
        // Moving stays enabled even for the root, where running the command does nothing. The test
        // for moving checks that side.
        EXPECT_TRUE(move.m_bEnabled) << s.caret;
    }
}

} // namespace
