// The drawing bar over a document: its looks, notices, commands, icons, menus and drops.
#include "CDrawingBar.h"
#include "CDrawingBarTreeCtrl.h"
#include "CannedDialogService.h"
#include "CommandRouter.h"
#include "DrawingFeatureBase.h"
#include "Line2dFeature.h"
#include "TreeTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using treetest::Listing;
using treetest::Pump;

/// What a tree shows of each item: text, normal and selected image, overlay and bold.
std::vector<std::string> Looks(const QTreeWidget& tree)
{
    std::vector<std::string> looks;
    // The iterator's constructor takes a non-const tree, hence the const_cast; the loop only
    // reads. It visits a parent before its children, so the root, where shown, comes first and the
    // drawings follow in their displayed order.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        int image = -1, selected = -1, overlay = -1;
        CDrawingTreeCtrl::GetItemImages(*it, &image, &selected, &overlay);
        // The three numbers are joined without a separator, so the text is unambiguous only while
        // each has one digit: "A|552B" reads as normal image 5, selected image 5, overlay 2, bold.
        looks.push_back((*it)->text(0).toStdString() + "|" + std::to_string(image) + std::to_string(selected) +
            std::to_string(overlay) + ((*it)->font(0).bold() ? "B" : ""));
    }
    return looks;
}

/// The menu's entries, "-" for a separator, "name>" for a submenu; and its checked entries.
std::vector<std::string> Entries(const QMenu& menu, std::vector<std::string>* checked = nullptr)
{
    std::vector<std::string> entries;
    // The action list also holds separators that the menu would collapse on screen, so two "-" in
    // a row can appear in the result. Texts keep their "&" mnemonics.
    for (const QAction* action : menu.actions()) {
        const std::string text = action->text().toStdString();
        entries.push_back(action->isSeparator() ? "-" : (action->menu() ? text + ">" : text));
        if (checked != nullptr && action->isChecked())
            checked->push_back(text);
    }
    return entries;
}

// Fixture with a paper and the drawings A (current), B (display only) and C (hidden), in that
// display order, and a shown bar fed by the document's notices. Tests act through the bar or its
// tree and check the model, the tree and the undo steps.
class DrawingBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = doc.AddPartDrawingFeature("A");
        b = doc.AddPartDrawingFeature("B");
        c = doc.AddPartDrawingFeature("C");
        doc.ActivateDrawingFeature(Drawing(a), 0);
        doc.SetDrawingState(CString("B"), DrawingStateDisplayOnly, 0);
        doc.SetDrawingState(CString("C"), DrawingStateHidden, 0);
        // Building the drawings must not count: the tests compare the number of undo steps from
        // zero.
        doc.ClearUndoRedoHistory();
        paper = doc.GetPaperFeatureID();
        bar = std::make_unique<CDrawingBar>(QStringLiteral("部分図"));
        bar->resize(260, 420);
        // The lambda looks up the bar at each call, so it may only run while the bar exists;
        // TearDown relies on this order.
        doc.receiver = [this](NotifyInfoBase* notice) { bar->OnDocumentNotice(nullptr, notice); };
        // The bar exists before the document is announced, so it fills its tree from this switch.
        // Later tests use the same call to move the bar to another document or to none.
        treetest::SwitchTo(&doc, doc.receiver);
        bar->show();
        Pump();
        tree = bar->GetTree();
    }
    void TearDown() override
    {
        // The receiver goes first because it dereferences the bar, and the document outlives the
        // bar.
        doc.receiver = nullptr;
        bar.reset();
    }

    // Looked up by id each time, so no pointer to a drawing is kept across additions, deletions or
    // undo.
    const DrawingFeatureBase* Drawing(int id) const { return doc.GetDrawingFeatureByID(id); }
    std::string Name(int id) const { return CStringToUtf8(Drawing(id)->GetDrawingName()); }
    // NoDrawing stands for the root, which is the first top-level item as long as the tree shows
    // its root. For an id without an item, FindItem gives null.
    QTreeWidgetItem* Item(int id) const { return id == CDrawingTreeCtrl::NoDrawing ? tree->topLevelItem(0) : tree->FindItem(id); }
    void Caret(int id) { tree->setCurrentItem(Item(id)); }
    int CaretId() const { return CDrawingTreeCtrl::GetItemDrawingId(tree->currentItem()); }
    // A point at the given fraction of the row's height: 0.2 lies in the upper half, 0.8 in the
    // lower half, which is what decides between dropping before and after.
    QPoint At(int id, double fraction) const
    {
        const QRect rect = tree->visualItemRect(Item(id));
        return QPoint(rect.left() + 30, rect.top() + static_cast<int>(rect.height() * fraction));
    }
    QPoint Icon(int id) const { return tree->GetItemPartRect(Item(id), CDragTreeCtrl::HitIcon).center(); }
    QPoint Label(int id) const { return tree->GetItemPartRect(Item(id), CDragTreeCtrl::HitLabel).center(); }
    // Fills a second tree from the document from scratch. Comparing it with the bar's tree shows
    // whether updating by notices gave the same result as a rebuild; the caret is not part of the
    // comparison.
    std::vector<std::string> Fresh(WORD mode = CDrawingTreeCtrl::ModeDefault)
    {
        CDrawingTreeCtrl fresh;
        fresh.SetMode(mode);
        fresh.SetDocument(&doc);
        return Looks(fresh);
    }
    // Reads the order from the model, not from the tree, so a drop is checked by what it did to
    // the document.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < doc.GetDrawingFeatureCount(); ++i)
            names.push_back(CStringToUtf8(doc.GetDrawingFeatureByDisplayOrder(i)->GetDrawingName()));
        return names;
    }
    void AddLine(int drawing)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_GT(doc.AddFeature(&line, Drawing(drawing), 0), 0);
    }
    void MoveTo(const QPoint& point)
    {
        // Built by hand so that the move reports the left button as held, which a drag needs. The
        // event is sent, not posted, so the tree has handled it when this returns.
        QMouseEvent move(QEvent::MouseMove, point, tree->viewport()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
    }
    void StartDrag(int id)
    {
        QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Label(id));
        // Twelve pixels down is far enough for the tree to take the move as a drag, which the next
        // line confirms. The button stays pressed, so the caller has to release it.
        MoveTo(Label(id) + QPoint(0, 12));
        ASSERT_TRUE(tree->IsDragging());
    }
    bool Enabled(UINT id) const { return bar->GetToolBar()->GetButton(id)->isEnabled(); }

    // Declared before the scoped object that points to it, and before the document and the bar, so
    // that it is destroyed after all of them.
    CannedDialogService dialogs;
    ScopedDialogService scoped{&dialogs};
    treetest::LayerDocument doc;
    std::unique_ptr<CDrawingBar> bar;
    // Belongs to the bar and is invalid once TearDown has reset it.
    CDrawingBarTreeCtrl* tree = nullptr;
    int paper = -1, a = -1, b = -1, c = -1;
};

TEST_F(DrawingBarTest, EachModeShowsItsItemsWithTheirLooks)
{
    // Root: closed and open folder, bold. Paper shown; A current with the pencil; B display
    // only with the padlock; C hidden.
    const std::vector<std::string> drawings{"用紙|330", "A|552B", "B|661", "C|770"};
    std::vector<std::string> withRoot{"用紙と部分図|010B"};
    // The default mode is the root followed by the same items that the paper and drawings modes
    // give together.
    withRoot.insert(withRoot.end(), drawings.begin(), drawings.end());
    EXPECT_EQ(Looks(*tree), withRoot);
    EXPECT_EQ(Listing(*tree), (std::vector<std::string>{"用紙と部分図", "-用紙", "-A", "-B", "-C"}));
    EXPECT_EQ(CaretId(), a);
    EXPECT_EQ(Fresh(CDrawingTreeCtrl::ModePaper | CDrawingTreeCtrl::ModeDrawings), drawings);
    EXPECT_EQ(Fresh(CDrawingTreeCtrl::ModeDrawings), (std::vector<std::string>{"A|552B", "B|661", "C|770"}));
    EXPECT_EQ(Fresh(CDrawingTreeCtrl::ModeRoot), std::vector<std::string>{"用紙と部分図|010B"});

    // The current paper; a hidden paper.
    doc.ActivateDrawingFeature(Drawing(paper), 0);
    // Index 0 is the root, so the paper is at 1 and A at 2. The bold face and overlay 2 move to
    // the paper, and A falls back to the plain editable look.
    EXPECT_EQ(Looks(*tree)[1], "用紙|222B");
    EXPECT_EQ(Looks(*tree)[2], "A|660");
    doc.ActivateDrawingFeature(Drawing(a), 0);
    doc.SetDrawingState(CStringFromUtf8("用紙"), DrawingStateHidden, 0);
    EXPECT_EQ(Looks(*tree)[1], "用紙|440");
    EXPECT_EQ(bar->GetToolBar()->objectName(), QStringLiteral("1021"));
    EXPECT_EQ(tree->objectName(), QStringLiteral("1020"));
}

TEST_F(DrawingBarTest, DrawingNoticesKeepTheTreeInStep)
{
    // Outside the table because a case captures it by reference and fills it when it runs.
    CDWordArray order;
    const struct {
        const char* what;
        std::function<void()> change;
        int caret; // the caret afterwards, or -2 when not checked
    } cases[] = {
        {"added", [&] { doc.AddPartDrawingFeature("D"); }, -2},
        {"made current", [&] { doc.ActivateDrawingFeature(Drawing(c), 0); }, -2},
        {"restated", [&] { doc.SetDrawingState(CString("A"), DrawingStateHidden, 0); }, -2},
        {"renamed", [&] { doc.SetDrawingName(CString("B"), CStringFromUtf8("二")); }, -2},
        {"moved with the caret", [&] {
             Caret(c);
             doc.SetDrawingDisplayOrder(c, 1);
         },
            c},
        {"deleted in a step", [&] {
             // The undo operation makes the deletion one step, which the next case takes back with
             // a single Undo(1).
             doc.BeginUndoOperation(nullptr);
             doc.DeleteDrawingFeature(CString("A"), 0);
             doc.EndUndoOperation();
         },
            -2},
        {"the deletion undone", [&] { ASSERT_EQ(doc.Undo(1), 1); }, -2},
        {"the order replaced, the selection kept", [&] {
             Caret(b);
             doc.GetDrawingDisplayOrderList(order);
             // Reverses the ids in place; the end pointer is one past the last element, as
             // std::reverse expects.
             std::reverse(order.GetData(), order.GetData() + order.GetSize());
             doc.SetDrawingDisplayOrderList(order);
         },
            b},
    };
    // The cases run in the listed order and each starts from what the one before left: the undo
    // case needs the deletion, and the later ones include the drawing D that the first one added.
    for (const auto& k : cases) {
        k.change();
        EXPECT_EQ(Looks(*tree), Fresh()) << k.what;
        if (k.caret != -2)
            EXPECT_EQ(CaretId(), k.caret) << k.what;
    }

    // Another document: rebuilt, the caret on its active drawing; none empties the tree.
    treetest::LayerDocument other;
    const int part = other.AddPartDrawingFeature("X");
    other.ActivateDrawingFeature(other.GetDrawingFeatureByID(part), 0);
    treetest::SwitchTo(&other, doc.receiver);
    EXPECT_EQ(Listing(*tree), (std::vector<std::string>{"用紙と部分図", "-用紙", "-X"}));
    EXPECT_EQ(CaretId(), part);
    // A change to the document that was left must not reach the tree: root, paper and X remain
    // three items.
    doc.AddPartDrawingFeature("E");
    EXPECT_EQ(tree->GetItemCount(), 3);
    // This also takes the bar off the local document, which is destroyed at the end of the test
    // while the bar lives on until TearDown.
    treetest::SwitchTo(nullptr, doc.receiver);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(Enabled(34328));
}

TEST_F(DrawingBarTest, AddingActivatesTheDrawingAndEditsItsNameAndANameInUseIsRefused)
{
    Caret(paper);
    bar->OnCommand(34328);
    ASSERT_EQ(doc.GetDrawingFeatureCount(), 5);
    // Display order counts from 0, so index 4 is the last of five: the new drawing goes to the end
    // although the caret was on the paper.
    const int added = doc.GetDrawingFeatureByDisplayOrder(4)->GetDrawingID();
    EXPECT_EQ(doc.GetActiveDrawingID(), added);
    EXPECT_EQ(CaretId(), added);
    // Exactly one step, with an empty name: adding and activating are undone together.
    EXPECT_EQ(doc.UndoNames(), std::vector<std::string>{""});
    EXPECT_TRUE(Item(added)->font(0).bold());
    auto* editor = qobject_cast<QLineEdit*>(tree->GetEditControl());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(tree->GetEditedItem(), Item(added));

    // Another drawing's name, letter case aside: the name stays and the item shows it.
    const std::string name = Name(added);
    // "a" differs from the existing "A" only in case and must still count as taken.
    editor->setText(QStringLiteral("a"));
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    EXPECT_EQ(Name(added), name);
    EXPECT_EQ(Item(added)->text(0).toStdString(), name);

    ASSERT_EQ(tree->EditLabel(Item(added)), 1);
    // Fetched again, because the first edit has ended and its editor must not be used any more.
    editor = qobject_cast<QLineEdit*>(tree->GetEditControl());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("平面図"));
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    EXPECT_EQ(Name(added), "平面図");
    EXPECT_EQ(Item(added)->text(0), QStringLiteral("平面図"));
    // The addition and the accepted rename; the refused name left no step.
    EXPECT_EQ(doc.UndoNames().size(), 2u);
    // The root is never edited.
    EXPECT_EQ(tree->EditLabel(Item(CDrawingTreeCtrl::NoDrawing)), 0);
}

TEST_F(DrawingBarTest, DeleteAsksForADrawingWithFeaturesAndNeverTakesThePaper)
{
    AddLine(b);
    doc.ClearUndoRedoHistory();
    Caret(paper);
    EXPECT_FALSE(Enabled(34329));
    // Sent directly although the button is disabled, so this checks that the command itself spares
    // the paper and not just that the button is grey.
    bar->OnCommand(34329);
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 4);

    Caret(b);
    EXPECT_TRUE(Enabled(34329));
    dialogs.messageAnswers = {IDNO};
    bar->OnCommand(34329);
    // One question so far, so the attempt on the paper did not ask anything.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("'B' には図形が含まれています。この部分図を削除しますか?"));
    // The second button, No, is the default, so pressing Enter at once keeps the drawing.
    EXPECT_EQ(dialogs.askedTypes[0], static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    EXPECT_TRUE(doc.IsDrawingFeatureExists(b));

    dialogs.messageAnswers = {IDYES};
    bar->OnCommand(34329);
    EXPECT_FALSE(doc.IsDrawingFeatureExists(b));
    EXPECT_EQ(tree->FindItem(b), nullptr);
    // Only the confirmed deletion made a step; the one answered with No left none.
    EXPECT_EQ(doc.UndoNames(), std::vector<std::string>{""});

    // An empty one goes without a question; Delete posts the command.
    Caret(c);
    QTest::keyClick(tree, Qt::Key_Delete);
    // The key only posts the command, so the event loop has to run before the drawing is gone.
    Pump();
    EXPECT_FALSE(doc.IsDrawingFeatureExists(c));
    // Still the two questions about B.
    EXPECT_EQ(dialogs.asked.size(), 2);
}

TEST_F(DrawingBarTest, AnIconClickStepsTheStateButNotOfTheActiveDrawing)
{
    // A new drawing is editable, so three clicks go once round the cycle and end where they began.
    const DrawingFeatureState expected[] = {DrawingStateDisplayOnly, DrawingStateHidden, DrawingStateEditable};
    // A fourth drawing is used because A is the active one, whose icon does not step the state.
    const int part = doc.AddPartDrawingFeature("D");
    doc.ClearUndoRedoHistory();
    for (DrawingFeatureState state : expected) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Icon(part));
        EXPECT_EQ(Drawing(part)->GetDrawingState(), state);
    }
    EXPECT_EQ(doc.UndoNames().size(), 3u);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Icon(a));
    EXPECT_EQ(Drawing(a)->GetDrawingState(), DrawingStateEditable);
    // The click on the active drawing's icon changed nothing and so recorded no step.
    EXPECT_EQ(doc.UndoNames().size(), 3u);

    // A double click on a label makes that drawing current.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Label(part));
    EXPECT_EQ(doc.GetActiveDrawingID(), part);
    EXPECT_TRUE(Item(part)->font(0).bold());
}

TEST_F(DrawingBarTest, TheMenusAreTrimmedForTheItemAndMarkedFromItsValues)
{
    using Names = std::vector<std::string>;
    const Names full{"部分図の追加(&A)", "-", "編集可能(&E)", "表示のみ(&D)", "表示しない(&U)", "-",
        "カレント部分図(&C)", "-", "ほかの部分図を(&O)>", "-", "部分図の図形を編集(&F)", "-", "並び替え(&S)...", "-",
        "削除(&R)", "名前の変更(&N)", "-", "印刷する(&P)", "-", "プロパティ(&Q)"};
    Names paperEntries = full;
    // Both labels must be present in the full list, since erasing at end() is undefined. Only the
    // two commands go; their separators stay, so two "-" now stand next to each other where the
    // edit entry was.
    paperEntries.erase(std::find(paperEntries.begin(), paperEntries.end(), "削除(&R)"));
    paperEntries.erase(std::find(paperEntries.begin(), paperEntries.end(), "部分図の図形を編集(&F)"));
    const struct {
        const char* what;
        int id;
        Names entries;
        Names checked;
    } cases[] = {
        {"the root", CDrawingTreeCtrl::NoDrawing, {"部分図の追加(&A)", "-", "並び替え(&S)..."}, {}},
        {"the current drawing", a, full, {"編集可能(&E)", "カレント部分図(&C)", "印刷する(&P)"}},
        {"a display-only drawing", b, full, {"表示のみ(&D)", "印刷する(&P)"}},
        {"the paper", paper, paperEntries, {"編集可能(&E)", "印刷する(&P)"}},
    };
    for (const auto& k : cases) {
        std::unique_ptr<QMenu> menu(tree->BuildContextMenu(Item(k.id), nullptr));
        ASSERT_NE(menu, nullptr) << k.what;
        Names checked;
        EXPECT_EQ(Entries(*menu, &checked), k.entries) << k.what;
        EXPECT_EQ(checked, k.checked) << k.what;
    }

    // A single drawing: no "ほかの部分図を" submenu, nor the separator after it.
    treetest::LayerDocument lone;
    // This document has just its paper, so there are no other drawings for the submenu to act on.
    treetest::SwitchTo(&lone, doc.receiver);
    std::unique_ptr<QMenu> menu(tree->BuildContextMenu(tree->FindItem(lone.GetPaperFeatureID()), nullptr));
    ASSERT_NE(menu, nullptr);
    const Names entries = Entries(*menu);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "ほかの部分図を(&O)>"), 0);
    // The full menu has eight separators. The paper's missing commands take none with them, and
    // the missing submenu takes one, which leaves seven.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "-"), 7);
    // Separators left next to each other show as one.
    EXPECT_TRUE(menu->separatorsCollapsible());
    // Back to the fixture's document for the rest of the test; it also takes the bar off the local
    // one before that is destroyed.
    treetest::SwitchTo(&doc, doc.receiver);

    // The chosen command reaches the bar.
    dialogs.popupAnswers = {34340};
    tree->ShowContextMenu(Item(b), QPoint(10, 10));
    // Every drawing but B is set, including the current A and the hidden C, and all of them in one
    // undo step.
    for (int id : {paper, a, c})
        EXPECT_EQ(Drawing(id)->GetDrawingState(), DrawingStateDisplayOnly) << id;
    EXPECT_EQ(doc.UndoNames().size(), 1u);
}

TEST_F(DrawingBarTest, DropsLandDirectlyBesideTheTarget)
{
    // Before: 用紙 A B C; the dragged item and the target by name, the half, the order after.
    using Names = std::vector<std::string>;
    const struct {
        const char* what;
        const char* dragged;
        const char* target;
        double fraction;
        Names order; // empty: refused
    } cases[] = {
        {"down, after", "A", "C", 0.8, {"用紙", "B", "C", "A"}},
        {"down, before", "A", "C", 0.2, {"用紙", "B", "A", "C"}},
        {"up, before", "C", "A", 0.2, {"用紙", "C", "A", "B"}},
        {"up, after", "C", "用紙", 0.8, {"用紙", "C", "A", "B"}},
        {"the lower half of the row above", "B", "A", 0.8, {}},
        {"the upper half of the row below", "B", "C", 0.2, {}},
        {"onto itself", "B", "B", 0.5, {}},
        {"the root", "B", nullptr, 0.5, {}},
    };
    const Names start{"用紙", "A", "B", "C"};
    for (const auto& k : cases) {
        // Puts the order back to 用紙 A B C before each case, so the cases do not depend on each
        // other.
        CDWordArray ids;
        for (int id : {paper, a, b, c})
            ids.Add(static_cast<DWORD>(id));
        doc.SetDrawingDisplayOrderList(ids);
        ASSERT_EQ(Order(), start);
        // Counted after the order was put back, so that resetting it does not enter the comparison
        // below.
        const size_t steps = doc.UndoNames().size();
        // A null name stands for the root, which has no drawing to look up.
        const auto idOf = [&](const char* name) {
            return name ? doc.GetDrawingFeatureByName(CStringFromUtf8(name))->GetDrawingID() : CDrawingTreeCtrl::NoDrawing;
        };
        StartDrag(idOf(k.dragged));
        const QPoint point = At(idOf(k.target), k.fraction);
        MoveTo(point);
        bool after = false;
        // The insert mark shows exactly when the drop would be accepted. B over the lower half of
        // A would land where it already is, so there is no mark; A over the lower half of C gets
        // one and ends as 用紙 B C A.
        EXPECT_EQ(tree->GetInsertMarkItem(&after) != nullptr, !k.order.empty()) << k.what;
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_FALSE(tree->IsDragging()) << k.what;
        EXPECT_EQ(Order(), k.order.empty() ? start : k.order) << k.what;
        // An accepted drop is one step; a refused one leaves the undo history as it was.
        EXPECT_EQ(doc.UndoNames().size(), steps + (k.order.empty() ? 0 : 1)) << k.what;
        EXPECT_EQ(Looks(*tree), Fresh()) << k.what;
    }
    // The root starts no drag.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Label(CDrawingTreeCtrl::NoDrawing));
    // Twenty pixels is more than the twelve that start a drag from a drawing, so it is the root
    // itself that prevents the drag.
    MoveTo(Label(CDrawingTreeCtrl::NoDrawing) + QPoint(0, 20));
    EXPECT_FALSE(tree->IsDragging());
    // Releases the button so that no pressed state is left behind.
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Label(CDrawingTreeCtrl::NoDrawing));
}

TEST_F(DrawingBarTest, ToolbarButtonsFollowTheSelectedItem)
{
    const struct {
        int id;
        bool remove, current, properties;
    } cases[] = {
        {CDrawingTreeCtrl::NoDrawing, false, false, false},
        {paper, false, true, true},
        {b, true, true, true},
    };
    // The button states are read straight after the caret moves, without running the event loop in
    // between.
    for (const auto& k : cases) {
        Caret(k.id);
        EXPECT_TRUE(Enabled(34328)) << k.id;
        EXPECT_EQ(Enabled(34329), k.remove) << k.id;
        EXPECT_EQ(Enabled(34330), k.current) << k.id;
        EXPECT_EQ(Enabled(34336), k.properties) << k.id;
    }
    // Reordering needs more than one drawing; this document has four.
    CCmdUI order;
    order.m_nID = 34337;
    // The bar returns true when it handles the command id; the enabled flag means something only
    // then.
    ASSERT_TRUE(bar->OnUpdateCommand(order));
    EXPECT_TRUE(order.m_bEnabled);

    Caret(b);
    bar->OnCommand(34330);
    EXPECT_EQ(doc.GetActiveDrawingID(), b);
    // Toggles printing: B starts out printable, as the check mark in its menu shows, so one call
    // turns it off.
    bar->OnCommand(34335);
    EXPECT_FALSE(Drawing(b)->IsPrintable());
    // B is the active drawing here. The command hides it all the same, unlike a click on its icon,
    // which leaves the active drawing's state alone.
    bar->OnCommand(34334);
    EXPECT_EQ(Drawing(b)->GetDrawingState(), DrawingStateHidden);
    EXPECT_EQ(doc.UndoNames().size(), 3u);
}

} // namespace

namespace {

TEST_F(DrawingBarTest, OrderDialogStartsAtTheItemsDrawingAndAppliesInOneStep)
{
    dialogs.result = IDOK;
    // The order the canned dialog hands back: the reverse of the current one, with the paper last.
    dialogs.drawingOrder = {c, b, a, paper};
    Caret(b);
    bar->OnCommand(34337);
    Pump();
    // Rows count from 0, so in 用紙 A B C the drawing B is at row 2.
    EXPECT_EQ(dialogs.drawingOrderRow, 2);
    EXPECT_EQ(Order(), (std::vector<std::string>{"C", "B", "A", Name(paper)}));
    EXPECT_EQ(doc.UndoNames().size(), 1u);
    // The root starts at the first line; a cancelled dialog changes nothing.
    dialogs.result = IDCANCEL;
    Caret(CDrawingTreeCtrl::NoDrawing);
    bar->OnCommand(34337);
    EXPECT_EQ(dialogs.drawingOrderRow, 0);
    // The canned order is still set and already equals the document's, so the unchanged step count
    // is what shows that a cancelled dialog applies nothing.
    EXPECT_EQ(doc.UndoNames().size(), 1u);
}

} // namespace
