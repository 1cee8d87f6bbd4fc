// The drawing combo box: where its drop-down opens, and how a pick or a cancel ends it.
#include "CDrawingComboBox.h"
#include "DrawingFeatureBase.h"
#include "DropDownPlacement.h"
#include "Paper2dFeature.h"
#include "PropertyListPicker.h"
#include "StylePropertyListPickers.h"
#include "TreeTestUtil.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include <memory>
#include <string>

namespace {

using treetest::Pump;

// Rectangles are x, y, width, height. In the first row a combo at y 100 that is 20 high puts the
// list at y 120, and the 80 wide content is widened to the combo's 150.
TEST(DropDownPlacementTest, TheDropDownStaysInsideTheBounds)
{
    // The bottom edge at 800 decides between below and above. A combo ending at 780 with a 60 high
    // list would reach 840, so the list goes to 760 - 60 = 700; one ending at 740 reaches exactly
    // 800 and still fits.
    const QRect bounds(0, 0, 1000, 800);
    const struct {
        const char* what;
        QRect combo;
        QSize content;
        QRect expected;
    } cases[] = {
        {"below, at least as wide as the combo", {100, 100, 150, 20}, {80, 60}, {100, 120, 150, 60}},
        {"wide content is cut to 200", {100, 100, 150, 20}, {250, 60}, {100, 120, 200, 60}},
        {"high content is cut to 300", {100, 100, 150, 20}, {120, 500}, {100, 120, 150, 300}},
        {"near the bottom: above", {100, 760, 150, 20}, {80, 60}, {100, 700, 150, 60}},
        {"right at the bottom: still below", {100, 720, 150, 20}, {80, 60}, {100, 740, 150, 60}},
        {"past the right edge: shifted left", {900, 100, 150, 20}, {80, 60}, {850, 120, 150, 60}},
        {"left of the bounds: moved right", {-50, 100, 150, 20}, {80, 60}, {0, 120, 150, 60}},
        {"above the bounds: at their top", {100, -40, 150, 20}, {80, 60}, {100, 0, 150, 60}},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's text tells which one
    // failed.
    for (const auto& k : cases)
        EXPECT_EQ(PlaceDropDown(k.combo, k.content, bounds), k.expected) << k.what;
}

// The tests tell a pick from a cancel by two things together: the drawing the combo reports and
// the number of selEndOk signals counted in picks.
class DrawingComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ids[0] belongs to P1, so an index into ids is one less than the number in the name.
        for (int i = 1; i <= count; ++i)
            ids.push_back(doc.AddPartDrawingFeature(("P" + std::to_string(i)).c_str()));
        combo = std::make_unique<CDrawingComboBox>();
        combo->resize(160, 22);
        combo->move(300, 300);
        combo->show();
        Pump();
        // Taken after the combo is shown, since the work area below is derived from its real place
        // on the screen. The area ends 39 pixels under the combo, too few for a 300 high list,
        // which therefore has to open above.
        const QRect global(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        // The combo sits near the bottom of the work area.
        combo->SetWorkAreaProvider([global] { return QRect(0, 0, 1200, global.bottom() + 40); });
        combo->SetDocument(&doc);
        QObject::connect(combo.get(), &CFlatComboBox::selEndOk, [this] { ++picks; });
    }

    const DrawingFeatureBase* Selected() const
    {
        const DrawingFeatureBase* drawing = nullptr;
        int value = -1;
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. Without a
        // selection the result is 1 expected against 0, and the caller gets a null drawing.
        EXPECT_EQ(combo->GetSelectedDrawing(drawing, value), 1);
        return drawing;
    }
    // Looked up by id on each call, so no pointer is kept across changes to the document.
    const DrawingFeatureBase* Drawing(int index) const { return doc.GetDrawingFeatureByID(ids[static_cast<size_t>(index)]); }
    // The point is in the viewport's coordinates, where the mouse events are sent. It needs a
    // drop-down that has been opened and holds the drawing.
    QPoint LabelOf(int index) const
    {
        CDrawingDropDownTreeCtrl* tree = combo->GetDropDown();
        return tree->GetItemPartRect(tree->FindItem(ids[static_cast<size_t>(index)]), CDragTreeCtrl::HitLabel).center();
    }

    static constexpr int count = 30;
    // Declared before the combo, which is given its address, so that the combo is destroyed first.
    Draw2dDocument doc;
    std::vector<int> ids;
    std::unique_ptr<CDrawingComboBox> combo;
    int picks = 0;
};

TEST_F(DrawingComboBoxTest, ManyDrawingsOpenAScrollingDropDownAboveTheCombo)
{
    combo->ShowDropDown();
    Pump();
    CDrawingDropDownTreeCtrl* tree = combo->GetDropDown();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(combo->IsDropDownVisible());
    // As a window of its own the tree has its geometry in screen coordinates, which makes it
    // comparable with the combo's global rectangle below.
    EXPECT_TRUE(tree->isWindow());
    EXPECT_EQ(tree->GetMode(), CDrawingTreeCtrl::ModePaper | CDrawingTreeCtrl::ModeDrawings);
    // The paper has a row too: 1 + 30 = 31.
    EXPECT_EQ(tree->topLevelItemCount(), count + 1);
    EXPECT_EQ(tree->height(), 300);
    const QRect global(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    // QRect's bottom is the last row inside the rectangle, so top - 1 means that the list touches
    // the combo without a gap or an overlap.
    EXPECT_EQ(tree->geometry().bottom(), global.top() - 1);
    EXPECT_EQ(tree->geometry().left(), global.left());
    EXPECT_GT(tree->verticalScrollBar()->maximum(), 0);
    // Opening again changes nothing; the drawings added meanwhile come with the next opening.
    combo->ShowDropDown();
    EXPECT_TRUE(combo->IsDropDownVisible());
    combo->CloseDropDown();
    EXPECT_FALSE(combo->IsDropDownVisible());
    doc.AddPartDrawingFeature("Q");
    combo->ShowDropDown();
    // The list is filled anew on opening: the paper, the 30 drawings and Q make 32.
    EXPECT_EQ(combo->GetDropDown()->topLevelItemCount(), count + 2);
    combo->CloseDropDown();
}

TEST_F(DrawingComboBoxTest, APressOutsideKeepsTheSelectionAndSignalsNothing)
{
    combo->SetSelectedDrawing(Drawing(3), 0);
    combo->ShowDropDown();
    CDrawingDropDownTreeCtrl* tree = combo->GetDropDown();
    ASSERT_NE(tree, nullptr);
    // The caret starts on the selection and follows the mouse.
    EXPECT_EQ(CDrawingTreeCtrl::GetItemDrawingId(tree->currentItem()), ids[3]);
    // A move without a button shifts the caret to ids[5] but leaves the combo's own selection at
    // ids[3], which the checks after the closing rely on.
    QTest::mouseMove(tree->viewport(), LabelOf(5));
    EXPECT_EQ(CDrawingTreeCtrl::GetItemDrawingId(tree->currentItem()), ids[5]);

    // Local to the tree but 50 pixels past its right edge. The event goes to the tree itself,
    // since an open drop-down is the one to notice presses outside it.
    const QPoint outside(tree->width() + 50, tree->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, outside, tree->mapToGlobal(outside), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(tree, &press);
    Pump();
    EXPECT_FALSE(combo->IsDropDownVisible());
    EXPECT_EQ(Selected(), Drawing(3));
    EXPECT_EQ(picks, 0);

    // Esc closes without a choice as well.
    combo->ShowDropDown();
    // The caret goes on to ids[4] first, so Esc has a changed caret to discard.
    QTest::keyClick(combo->GetDropDown(), Qt::Key_Down);
    QTest::keyClick(combo->GetDropDown(), Qt::Key_Escape);
    EXPECT_FALSE(combo->IsDropDownVisible());
    EXPECT_EQ(Selected(), Drawing(3));
    EXPECT_EQ(picks, 0);
}

TEST_F(DrawingComboBoxTest, EnterPicksAsAClickDoes)
{
    combo->SetSelectedDrawing(Drawing(3), 0);
    combo->ShowDropDown();
    // The caret starts at the selected ids[3]; one step down makes Return pick ids[4].
    QTest::keyClick(combo->GetDropDown(), Qt::Key_Down);
    QTest::keyClick(combo->GetDropDown(), Qt::Key_Return);
    EXPECT_FALSE(combo->IsDropDownVisible());
    EXPECT_EQ(Selected(), Drawing(4));
    EXPECT_EQ(picks, 1);
    // Focus is asked for just when the window is active, as some platforms do not activate a
    // test's window.
    EXPECT_TRUE(combo->hasFocus() || !combo->isActiveWindow());

    combo->ShowDropDown();
    CDrawingDropDownTreeCtrl* tree = combo->GetDropDown();
    EXPECT_EQ(CDrawingTreeCtrl::GetItemDrawingId(tree->currentItem()), ids[4]);
    // The press alone leaves the list open; the choice is made on release, and picks goes from 1
    // to 2.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, LabelOf(6));
    EXPECT_TRUE(combo->IsDropDownVisible());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, LabelOf(6));
    EXPECT_FALSE(combo->IsDropDownVisible());
    EXPECT_EQ(Selected(), Drawing(6));
    EXPECT_EQ(picks, 2);

    // A left press on the combo opens the drop-down and a second one closes it.
    QTest::mousePress(combo.get(), Qt::LeftButton);
    EXPECT_TRUE(combo->IsDropDownVisible());
    QTest::mousePress(combo.get(), Qt::LeftButton);
    EXPECT_FALSE(combo->IsDropDownVisible());
    EXPECT_EQ(picks, 2);
    // The test's mouse keeps its buttons across tests: let go.
    QTest::mouseRelease(combo.get(), Qt::LeftButton);
    EXPECT_FALSE(combo->IsDropDownVisible());
}

TEST_F(DrawingComboBoxTest, ThePropertyListsDrawingPickerIsTheCombo)
{
    // Declared before the picker, so the parent widget is still there when the picker is
    // destroyed.
    QWidget parent;
    std::unique_ptr<PropertyListPicker> picker(
        CreateStylePropertyListPicker(PropertyListPicker::PickerDrawing, &parent));
    ASSERT_NE(dynamic_cast<CDrawingComboBox*>(picker->GetWidget()), nullptr);
    EXPECT_EQ(picker->GetKind(), PropertyListPicker::PickerDrawing);
    picker->SetMode(6);
    picker->SetDocument(&doc);
    const DrawingFeatureBase* drawing = nullptr;
    int value = -1;
    // Setting the document selects nothing by itself, although it has 30 drawings to offer.
    EXPECT_EQ(picker->GetSelectedDrawing(drawing, value), 0);
    picker->SetSelectedDrawing(Drawing(2), 0);
    EXPECT_EQ(picker->GetSelectedDrawing(drawing, value), 1);
    EXPECT_EQ(drawing, Drawing(2));
    // Numbers are display positions: the paper is 0.
    EXPECT_EQ(picker->GetNumber(), 3);
    picker->SetNumber(0);
    EXPECT_EQ(picker->GetSelectedDrawing(drawing, value), 1);
    EXPECT_EQ(drawing, static_cast<const DrawingFeatureBase*>(doc.GetPaperFeature()));
    // A drawing deleted since the pick leaves no dangling choice.
    picker->SetSelectedDrawing(Drawing(1), 0);
    ASSERT_EQ(doc.DeleteDrawingFeature(Drawing(1)->GetDrawingName(), 0), 1);
    EXPECT_EQ(picker->GetSelectedDrawing(drawing, value), 0);
    // The variable still held the paper from the query above, so null here shows that a failed
    // query clears it.
    EXPECT_EQ(drawing, nullptr);
}

} // namespace
