// The tree control base: check boxes that propagate, label-edit keys, walks, and the drag
// machinery with the base's own drop rule.
#include "CDragTreeCtrl.h"
#include "ProgramCursors.h"
#include "TreeTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A tree of named items from "name" and "parent/name" paths, shown in a window.
class DragTreeTest : public ::testing::Test {
protected:
    // Each test gets its own tree. It is not shown yet, so that a test can add its items or put
    // the tree into a dialog first.
    void SetUp() override
    {
        tree = std::make_unique<CDragTreeCtrl>();
        tree->resize(300, 400);
    }
    // The parent must have been added before, as items.at throws for an unknown name. Names have
    // to be unique within a test, since a second item of the same name would replace the first in
    // the map. The tree owns the item; the map only points to it.
    QTreeWidgetItem* Add(const std::string& name, const std::string& parent = std::string())
    {
        QTreeWidgetItem* item = parent.empty() ? new QTreeWidgetItem(tree.get()) : new QTreeWidgetItem(items.at(parent));
        item->setText(0, QString::fromStdString(name));
        tree->PrepareItem(item);
        items[name] = item;
        return item;
    }
    /// R { X { x1 }, Y, Z }, W: expanded and shown.
    void BuildFamily()
    {
        // Parents come before their children, and the order of the calls is the order of the
        // siblings, which the walk and drop tests rely on.
        Add("R");
        Add("X", "R");
        Add("x1", "X");
        Add("Y", "R");
        Add("Z", "R");
        Add("W");
        tree->expandAll();
        Show();
    }
    void Show()
    {
        tree->show();
        treetest::Pump();
    }
    // A point 4 pixels in from the left edge of the item's rectangle and the given part of its
    // height down: with a row 20 pixels high, 0.6 gives 12 pixels below the top. The item must be
    // visible, so its ancestors have to be expanded.
    QPoint At(const std::string& name, double fraction) const
    {
        const QRect rect = tree->visualItemRect(items.at(name));
        return QPoint(rect.left() + 4, rect.top() + static_cast<int>(rect.height() * fraction));
    }
    // Accepts null so that a failed lookup shows up as a readable mismatch instead of a crash.
    std::string Name(const QTreeWidgetItem* item) const
    {
        return item ? item->text(0).toStdString() : "none";
    }
    // The iterator visits a parent before its children and goes through siblings in order, so
    // expected lists must be written in tree order, not in the order of the clicks.
    std::vector<std::string> Checked() const
    {
        std::vector<std::string> names;
        for (QTreeWidgetItemIterator it(tree.get()); *it; ++it) {
            if (CDragTreeCtrl::GetCheck(*it))
                names.push_back(Name(*it));
        }
        return names;
    }
    void ClickCheckBox(const std::string& name)
    {
        const QRect box = tree->GetItemPartRect(items.at(name), CDragTreeCtrl::HitStateIcon);
        // Ends only this helper, not the test that called it; the test goes on without the click.
        ASSERT_FALSE(box.isEmpty()) << name;
        // The click goes to the viewport, which is the widget that receives mouse events in a Qt
        // item view and whose coordinates the rectangle uses.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    std::unique_ptr<CDragTreeCtrl> tree;
    // These pointers do not own the items. Once a test deletes an item or replaces the tree, the
    // entries for it and its descendants must not be used again.
    std::map<std::string, QTreeWidgetItem*> items;
};

TEST_F(DragTreeTest, ClickedCheckBoxesPropagateDownAndUp)
{
    // The tree is A { A1 { a, b }, A2 }, B. In the last case the click on A checks all five items
    // of the branch; the one on b then clears b, A1 and A, which leaves a and A2. B is in no
    // expected list, as a click must not reach a sibling branch.
    const struct {
        const char* what;
        std::vector<std::string> clicks;
        std::vector<std::string> checked;
    } cases[] = {
        {"a branch checks all its descendants", {"A"}, {"A", "A1", "a", "b", "A2"}},
        {"a parent stays unchecked while a child is not", {"a"}, {"a"}},
        {"the last child checks its parent", {"a", "b"}, {"A1", "a", "b"}},
        {"and every ancestor whose children are all checked", {"a", "b", "A2"}, {"A", "A1", "a", "b", "A2"}},
        {"unchecking one child of a full branch unchecks every ancestor", {"A", "b"}, {"a", "A2"}},
    };
    for (const auto& c : cases) {
        // A new tree for each case, so that no check mark is carried over. The old items die with
        // the old tree, which is why the map is cleared too.
        tree = std::make_unique<CDragTreeCtrl>();
        tree->resize(300, 400);
        items.clear();
        // Switched on before the items are added, so that the setting is in place when PrepareItem
        // is called for them.
        tree->SetCheckBoxes(true);
        Add("A");
        Add("A1", "A");
        Add("a", "A1");
        Add("b", "A1");
        Add("A2", "A");
        Add("B");
        tree->expandAll();
        Show();
        QSignalSpy notified(tree.get(), &CDragTreeCtrl::itemCheckChanged);
        for (const std::string& name : c.clicks)
            ClickCheckBox(name);
        EXPECT_EQ(Checked(), c.checked) << c.what;
        // One notice for each click, however many items it changes: clicking A checks five items
        // but must be reported once.
        EXPECT_EQ(notified.count(), static_cast<int>(c.clicks.size())) << c.what;
    }
}

TEST_F(DragTreeTest, WithoutCheckBoxesNothingPropagatesAndTheNoticeStillComes)
{
    Add("A");
    Add("a", "A");
    QSignalSpy notified(tree.get(), &CDragTreeCtrl::itemCheckChanged);
    // The result 0 says that nothing was done, as the tree has no check boxes.
    EXPECT_EQ(tree->SetChildrenCheck(items["A"], true), 0);
    EXPECT_EQ(tree->UpdateParentCheck(items["a"]), 0);
    tree->OnItemCheckChanged(items["a"]);
    EXPECT_EQ(notified.count(), 1);
    // The role must hold no value at all, not merely "unchecked": Qt draws a check box as soon as
    // the role has a value.
    EXPECT_FALSE(items["A"]->data(0, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(items["a"]->data(0, Qt::CheckStateRole).isValid());
}

TEST_F(DragTreeTest, LabelEditKeysStayInTheEditorInsideADialog)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(tree.get());
    // The fixture keeps the tree: it leaves the dialog before the dialog goes.
    struct Unparent {
        QWidget* widget;
        // The struct is declared after the dialog, so it is destroyed first, also when a fatal
        // check leaves the test early. Without it the dialog would delete the tree as its child
        // and the fixture's unique_ptr would delete it a second time.
        ~Unparent() { widget->setParent(nullptr); }
    } unparent{tree.get()};
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // A default button is pressed by a Return that reaches the dialog, so the click count shows
    // whether the editor let the key through.
    ok->setDefault(true);
    layout->addWidget(ok);
    int okClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    // A window shortcut on Delete, as the frame's feature delete has.
    auto* remove = new QAction(&dialog);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    dialog.addAction(remove);
    int deletes = 0;
    QObject::connect(remove, &QAction::triggered, [&] { ++deletes; });
    auto* save = new QAction(&dialog);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    dialog.addAction(save);
    int saves = 0;
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });

    tree->SetEditLabels(true);
    QTreeWidgetItem* item = Add("old");
    dialog.show();
    // Focus and window shortcuts depend on the active window, so without this the shortcut checks
    // could pass or fail for the wrong reason.
    QApplication::setActiveWindow(&dialog);
    tree->setFocus();
    tree->setCurrentItem(item);
    treetest::Pump();

    // F2 without a selected item does nothing.
    tree->setCurrentItem(nullptr);
    QTest::keyClick(tree.get(), Qt::Key_F2);
    EXPECT_EQ(tree->GetEditControl(), nullptr);

    tree->setCurrentItem(item);
    QTest::keyClick(tree.get(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(tree->GetEditControl());
    ASSERT_NE(editor, nullptr);
    // A single Delete empties the field because the editor opens with the whole label selected.
    // The dialog's shortcut on the same key must not fire.
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), QString());
    EXPECT_EQ(deletes, 0);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 0);
    // Outside the editor the shortcut works.
    QTest::keyClick(ok, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    QTest::keyClicks(editor, QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Return);
    treetest::Pump();
    EXPECT_EQ(item->text(0), QStringLiteral("new"));
    EXPECT_EQ(okClicks, 0);
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClick(tree.get(), Qt::Key_F2);
    // Asked for again, because the first editor was closed by Return and its pointer is no longer
    // valid.
    editor = qobject_cast<QLineEdit*>(tree->GetEditControl());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("dropped"));
    QTest::keyClick(editor, Qt::Key_Escape);
    treetest::Pump();
    EXPECT_EQ(item->text(0), QStringLiteral("new"));
    EXPECT_EQ(tree->GetEditControl(), nullptr);
    EXPECT_TRUE(dialog.isVisible());
    // An untouched dialog has the result 0, and so does a rejected one. This only rules out
    // acceptance; the visibility check above shows that Escape did not close it.
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(DragTreeTest, WalksGoDepthFirstAndCountSiblings)
{
    BuildFamily();
    // Collapsed on purpose: the walk goes by structure and must still visit x1. From Z, the last
    // child, it climbs to R and goes on to W.
    items["X"]->setExpanded(false);
    std::vector<std::string> order;
    for (QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->GetNextItemInOrder(item))
        order.push_back(Name(item));
    EXPECT_EQ(order, (std::vector<std::string>{"R", "X", "x1", "Y", "Z", "W"}));
    EXPECT_EQ(tree->GetSiblingIndex(items["X"]), 0);
    EXPECT_EQ(tree->GetSiblingIndex(items["Z"]), 2);
    EXPECT_EQ(tree->GetChildAt(items["R"], 2), items["Z"]);
    EXPECT_EQ(tree->GetChildAt(items["R"], 3), nullptr);
    // Null stands for the top level, where R has index 0 and W index 1.
    EXPECT_EQ(tree->GetChildAt(nullptr, 1), items["W"]);
    EXPECT_EQ(Name(tree->GetLastVisibleItem()), "W");
    Add("w1", "W");
    // Unlike the walk, this search stops at a collapsed item, so w1 counts only once W is
    // expanded.
    items["W"]->setExpanded(false);
    EXPECT_EQ(Name(tree->GetLastVisibleItem()), "W");
    items["W"]->setExpanded(true);
    EXPECT_EQ(Name(tree->GetLastVisibleItem()), "w1");
}

TEST_F(DragTreeTest, TheBaseRuleGivesBeforeAfterOntoOrNone)
{
    BuildFamily();
    // Y lies between X and Z. Dropping it after X or before Z would leave it where it is, so both
    // give none, while the far sides of the two siblings are real moves.
    ASSERT_EQ(tree->BeginDrag(At("Y", 0.5)), 1);
    ASSERT_EQ(tree->GetDraggedItem(), items["Y"]);
    const struct {
        const char* target;
        double fraction;
        int position;
    } cases[] = {
        {"X", 0.1, CDragTreeCtrl::DropBefore},
        {"X", 0.6, CDragTreeCtrl::DropNone}, // right after its previous sibling
        {"Z", 0.1, CDragTreeCtrl::DropNone}, // right before its next sibling
        {"Z", 0.6, CDragTreeCtrl::DropAfter},
        {"x1", 0.1, CDragTreeCtrl::DropBefore},
        {"x1", 0.9, CDragTreeCtrl::DropAfter},
        {"R", 0.1, CDragTreeCtrl::DropOnto}, // the first top-level item
        {"R", 0.6, CDragTreeCtrl::DropAfter},
        {"Y", 0.5, CDragTreeCtrl::DropNone},
        {"W", 0.6, CDragTreeCtrl::DropAfter},
    };
    for (const auto& c : cases) {
        int position = -1;
        // The item under the point is returned even when the position is none, so callers have to
        // look at the position as well.
        QTreeWidgetItem* target = tree->GetDropPosition(At(c.target, c.fraction), position);
        EXPECT_EQ(Name(target), c.target) << c.target << " " << c.fraction;
        EXPECT_EQ(position, c.position) << c.target << " " << c.fraction;
    }
    // Below every item: the last visible one, after it.
    int position = -1;
    const QRect last = tree->visualItemRect(items["W"]);
    EXPECT_EQ(Name(tree->GetDropPosition(QPoint(10, last.bottom() + 30), position)), "W");
    EXPECT_EQ(position, CDragTreeCtrl::DropAfter);

    // Over the dragged item's own descendant: none.
    tree->CancelDrag();
    ASSERT_EQ(tree->BeginDrag(At("X", 0.5)), 1);
    // A branch cannot be moved into itself, so x1 is refused while its parent X is dragged.
    EXPECT_EQ(Name(tree->GetDropPosition(At("x1", 0.5), position)), "x1");
    EXPECT_EQ(position, CDragTreeCtrl::DropNone);
}

TEST_F(DragTreeTest, AMouseDragShowsItsMarksAndEscEndsIt)
{
    BuildFamily();
    // The tests that call BeginDrag directly do without this switch; here the drag is started by
    // mouse events.
    tree->SetDragAllowed(true);
    QWidget* viewport = tree->viewport();

    // The first top-level item starts no drag, but is selected.
    EXPECT_EQ(tree->BeginDrag(At("R", 0.5)), 0);
    EXPECT_EQ(tree->currentItem(), items["R"]);

    const QRect label = tree->GetItemPartRect(items["Y"], CDragTreeCtrl::HitLabel);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, label.center());
    // A move changes no button, hence NoButton, but the left one is still held, hence LeftButton
    // in the state. sendEvent delivers the event at once, so the results can be checked right
    // after it.
    QMouseEvent move(QEvent::MouseMove, At("Z", 0.6), viewport->mapToGlobal(At("Z", 0.6)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    ASSERT_TRUE(tree->IsDragging());
    EXPECT_EQ(tree->GetDraggedItem(), items["Y"]);
    EXPECT_EQ(tree->currentItem(), items["Y"]);
    EXPECT_TRUE(tree->GetDragTimer()->isActive());
    EXPECT_EQ(tree->GetDragTimer()->interval(), 2000);
    bool after = false;
    // A drop between items is shown by the insert mark alone and a drop onto an item by the
    // highlight alone; the next two moves check that one replaces the other.
    EXPECT_EQ(tree->GetInsertMarkItem(&after), items["Z"]);
    EXPECT_TRUE(after);
    EXPECT_EQ(tree->GetDropHighlightItem(), nullptr);
    EXPECT_EQ(tree->GetDragCursorId(), IDC_PROGRAM_DROP);

    QMouseEvent onRoot(QEvent::MouseMove, At("R", 0.1), viewport->mapToGlobal(At("R", 0.1)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &onRoot);
    EXPECT_EQ(tree->GetDropHighlightItem(), items["R"]);
    EXPECT_EQ(tree->GetInsertMarkItem(), nullptr);

    // Over the dragged item itself there is no valid drop, so both marks go and the cursor
    // changes, while the drag stays alive.
    QMouseEvent onSelf(QEvent::MouseMove, At("Y", 0.5), viewport->mapToGlobal(At("Y", 0.5)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &onSelf);
    EXPECT_EQ(tree->GetDropHighlightItem(), nullptr);
    EXPECT_EQ(tree->GetInsertMarkItem(), nullptr);
    EXPECT_EQ(tree->GetDragCursorId(), IDC_PROGRAM_NODROP);

    QTest::keyClick(tree.get(), Qt::Key_Escape);
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ(tree->GetDraggedItem(), nullptr);
    EXPECT_EQ(tree->GetDropHighlightItem(), nullptr);
    EXPECT_EQ(tree->GetInsertMarkItem(), nullptr);
    EXPECT_EQ(tree->GetDragCursorId(), -1);
    // Qt sets this attribute while a widget has a cursor of its own, so it shows that the drag
    // cursor was really removed from the viewport.
    EXPECT_FALSE(viewport->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(tree->GetDragTimer()->isActive());
    // Esc ended the drag with the button still down; this release completes the press sent above.
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, At("Z", 0.6));
}

TEST_F(DragTreeTest, ACollapsedItemUnderTheDragOpensAtTheNextTick)
{
    BuildFamily();
    items["X"]->setExpanded(false);
    ASSERT_EQ(tree->BeginDrag(At("Z", 0.5)), 1);
    QMouseEvent move(QEvent::MouseMove, At("X", 0.5), tree->viewport()->mapToGlobal(At("X", 0.5)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    EXPECT_FALSE(items["X"]->isExpanded());
    // Called directly rather than waiting for the two-second timer. The move alone must not expand
    // X, and the drag must go on after it opens.
    tree->OnDragTimer();
    EXPECT_TRUE(items["X"]->isExpanded());
    EXPECT_TRUE(tree->IsDragging());
}

TEST_F(DragTreeTest, ADragOrAnEditEndsWhenItsItemLeavesTheTree)
{
    BuildFamily();
    tree->SetEditLabels(true);
    ASSERT_EQ(tree->BeginDrag(At("x1", 0.5)), 1);
    // Deleting an item deletes its children, so the dragged x1 goes although it is not the item
    // being deleted. The tree must drop its pointer to it.
    delete items["X"]; // with x1
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ(tree->GetDraggedItem(), nullptr);

    ASSERT_EQ(tree->EditLabel(items["Z"]), 1);
    ASSERT_NE(tree->GetEditControl(), nullptr);
    delete items["Z"];
    EXPECT_EQ(tree->GetEditControl(), nullptr);
    EXPECT_EQ(tree->GetEditedItem(), nullptr);
    // Lets pending events run while the items are already gone, when a leftover reference to one
    // of them could still do harm.
    treetest::Pump();
}

} // namespace
