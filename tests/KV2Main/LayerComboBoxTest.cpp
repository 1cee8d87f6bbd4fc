// The layer combo box: its face, where its drop-down opens, and how picks and cancels end it.
#include "CLayerComboBox.h"
#include "CLayerMoveDialog.h"
#include "CannedDialogService.h"
#include "PropertyListPicker.h"
#include "StylePropertyListPickers.h"
#include "TreeTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <string>

namespace {

using treetest::Pump;

// Checks CLayerComboBox with its drop-down tree, and the CLayerMoveDialog that chooses where
// layers go. In the drop-down the caret may follow the mouse and the keys, but the combo's id
// changes only with a pick, which also sends selEndOk. The combo tests count that signal to tell a
// pick from a cancel. The dialog tests work the real dialog inside a callback of the canned
// service and look at the answers handed back. Both use the same small LayerDocument.
class LayerComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        combo = std::make_unique<CLayerComboBox>();
        combo->resize(160, 22);
        // Leaves 300 pixels above the combo, the full height of the drop-down that has to open
        // there.
        combo->move(300, 300);
        combo->show();
        Pump();
        combo->SetDocument(&doc);
        QObject::connect(combo.get(), &CFlatComboBox::selEndOk, [this] { ++picks; });
    }
    /// Places the drop-down within bounds whose bottom lies the given distance below the combo.
    void BottomBelowCombo(int distance)
    {
        const QRect global(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        // QRect's bottom is the last row inside, so the 1 is needed to start counting below the
        // combo. For a combo at 300 with height 22, bottom is 321, and a distance of 40 gives a
        // height of 362: rows 322 to 361 are free. The values are captured by copy because the
        // function is called later.
        combo->SetMonitorRectProvider([global, distance] { return QRect(0, 0, 1600, global.bottom() + 1 + distance); });
    }
    // The point is in the coordinates of the drop-down's viewport, and the layer must have an item
    // in the tree's present mode.
    QPoint LabelOf(long id) const
    {
        CLayerDropDownTreeCtrl* tree = combo->GetDropDown();
        return tree->GetItemPartRect(tree->FindItemByLayerId(id), CDragTreeCtrl::HitLabel).center();
    }
    long Caret() const { return CLayerTreeCtrl::GetItemLayerId(combo->GetDropDown()->currentItem()); }

    treetest::LayerDocument doc;
    std::unique_ptr<CLayerComboBox> combo;
    int picks = 0;
};

TEST_F(LayerComboBoxTest, TheFaceNamesTheRootNoneOrAnExistingLayer)
{
    // -1 stands for the root and 0 for no layer. An id the table does not know gives an empty
    // face.
    const struct {
        long id;
        const char* text;
    } cases[] = {{-1, "レイヤ"}, {0, "(なし)"}, {doc.l2, "L2"}, {doc.g1, "G1"}, {9999, ""}};
    for (const auto& c : cases) {
        combo->SetCurrentLayerId(c.id);
        EXPECT_EQ(CStringToUtf8(combo->GetFaceText()), c.text) << c.id;
    }
    combo->SetCurrentLayerId(doc.l4);
    doc.DeleteLayer(doc.l4, 0);
    // The id was valid when it was set. The face has to follow the table and empties once the
    // layer is deleted.
    EXPECT_TRUE(combo->GetFaceText().IsEmpty());
    combo->SetDocument(nullptr);
    combo->SetCurrentLayerId(-1);
    EXPECT_TRUE(combo->GetFaceText().IsEmpty());
}

TEST_F(LayerComboBoxTest, ManyLayersOpenAScrollingDropDownAboveTheCombo)
{
    for (int i = 0; i < 40; ++i)
        doc.AddLayer(("M" + std::to_string(i)).c_str(), -1);
    // 40 pixels below the combo are too few for the list, so it has to open upwards.
    BottomBelowCombo(40);
    combo->ShowDropDown();
    Pump();
    CLayerDropDownTreeCtrl* tree = combo->GetDropDown();
    ASSERT_TRUE(combo->IsDroppedDown());
    EXPECT_EQ(tree->GetMode(), CLayerTreeCtrl::ModeDefault);
    EXPECT_EQ(tree->height(), 300);
    const QRect global(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    // The last row of the drop-down touches the first row of the combo, with neither a gap nor an
    // overlap.
    EXPECT_EQ(tree->geometry().bottom(), global.top() - 1);
    QScrollBar* bar = tree->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // A press on the scroll bar scrolls and keeps the drop-down open.
    const int before = bar->value();
    // A point near the lower end of the bar but above its arrow button, taken to be as high as the
    // bar is wide. With a width of 16 and a height of 300 it lies at 279. A press there scrolls
    // down.
    const QPoint low(bar->width() / 2, bar->height() - bar->width() - 5);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, low);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, low);
    Pump();
    EXPECT_TRUE(combo->IsDroppedDown());
    EXPECT_GT(bar->value(), before);
    combo->CloseDropDown();

    // With room below it opens below.
    BottomBelowCombo(1000);
    combo->ShowDropDown();
    EXPECT_EQ(combo->GetDropDown()->geometry().top(), global.bottom() + 1);
    combo->CloseDropDown();
}

TEST_F(LayerComboBoxTest, APressOutsideKeepsTheIdAndSignalsNothing)
{
    combo->SetCurrentLayerId(doc.l2);
    combo->ShowDropDown();
    CLayerDropDownTreeCtrl* tree = combo->GetDropDown();
    EXPECT_EQ(Caret(), doc.l2);
    // Hovering moves the caret to L4, away from the combo's id, so the check after the press can
    // tell whether the caret was wrongly taken over.
    QTest::mouseMove(tree->viewport(), LabelOf(doc.l4));
    EXPECT_EQ(Caret(), doc.l4);
    const QPoint outside(tree->width() + 50, tree->height() / 2);
    // An open popup gets presses outside itself too, with a position beyond its own area. The
    // event is sent to the tree in that form.
    QMouseEvent press(QEvent::MouseButtonPress, outside, tree->mapToGlobal(outside), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(tree, &press);
    Pump();
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->GetCurrentLayerId(), doc.l2);
    EXPECT_EQ(picks, 0);
    // Esc too.
    combo->ShowDropDown();
    // Moves the caret first, so that Escape has something to discard.
    QTest::keyClick(combo->GetDropDown(), Qt::Key_Down);
    QTest::keyClick(combo->GetDropDown(), Qt::Key_Escape);
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->GetCurrentLayerId(), doc.l2);
    EXPECT_EQ(picks, 0);
    // A release on an item picks it.
    combo->ShowDropDown();
    // A pick is made on the item where the button comes up. This is the first signal of the test,
    // after two cancels.
    QTest::mousePress(combo->GetDropDown()->viewport(), Qt::LeftButton, Qt::NoModifier, LabelOf(doc.l3));
    QTest::mouseRelease(combo->GetDropDown()->viewport(), Qt::LeftButton, Qt::NoModifier, LabelOf(doc.l3));
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->GetCurrentLayerId(), doc.l3);
    EXPECT_EQ(picks, 1);
}

TEST_F(LayerComboBoxTest, TheModeDecidesWhereTheCaretMayRest)
{
    // Mode 37: root and groups, groups choosable; Enter on a group picks it.
    combo->SetSelectableMode(37);
    combo->SetCurrentLayerId(-1);
    combo->ShowDropDown();
    // Layers are not listed in this mode, so one step down from the root reaches G1 although L1
    // comes before it in the table.
    QTest::keyClick(combo->GetDropDown(), Qt::Key_Down);
    EXPECT_EQ(Caret(), doc.g1);
    QTest::keyClick(combo->GetDropDown(), Qt::Key_Return);
    EXPECT_EQ(combo->GetCurrentLayerId(), doc.g1);
    EXPECT_EQ(picks, 1);

    // Mode 22: layers and groups, layers choosable; the caret skips the groups.
    combo->SetSelectableMode(22);
    combo->SetCurrentLayerId(doc.l1);
    combo->ShowDropDown();
    CLayerDropDownTreeCtrl* tree = combo->GetDropDown();
    std::vector<long> visited;
    // From L1 the caret passes over G1 to L2, over G2 to L3, and on to L4. The fourth press finds
    // nothing further down and stays there.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(tree, Qt::Key_Down);
        visited.push_back(Caret());
    }
    EXPECT_EQ(visited, (std::vector<long>{doc.l2, doc.l3, doc.l4, doc.l4}));
    QTest::mouseMove(tree->viewport(), LabelOf(doc.g2));
    EXPECT_EQ(Caret(), doc.l4);
    // A release on a group picks nothing.
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, LabelOf(doc.g1));
    EXPECT_TRUE(combo->IsDroppedDown());
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(combo->GetCurrentLayerId(), doc.l4);
}

TEST_F(LayerComboBoxTest, ThePropertyListsLayerPickerIsTheCombo)
{
    QWidget parent;
    // Declared after the parent widget, so the picker is destroyed first, while its parent still
    // exists.
    std::unique_ptr<PropertyListPicker> picker(CreateStylePropertyListPicker(PropertyListPicker::PickerLayer, &parent));
    auto* layers = dynamic_cast<CLayerComboBox*>(picker->GetWidget());
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(picker->GetKind(), PropertyListPicker::PickerLayer);
    picker->SetMode(54);
    EXPECT_EQ(layers->GetSelectableMode(), 54);
    picker->SetDocument(&doc);
    picker->SetNumber(static_cast<int>(doc.l3));
    EXPECT_EQ(picker->GetNumber(), doc.l3);
}

// ---- the move dialog ----

class LayerMoveDialogTest : public ::testing::Test {
protected:
    /// Runs the dialog through the service, working its controls inside.
    int Run(const std::vector<long>& moving, const std::function<void(CLayerMoveDialog&)>& work, long& target,
        int& position)
    {
        // The service takes the ids as DWORDs, so each long is converted.
        CDWordArray ids;
        for (long id : moving)
            ids.Add(static_cast<DWORD>(id));
        // Stands in for the modal loop: the dialog is shown, the test works its controls, and the
        // result left by OK or a cancel is returned. The lambda refers to the arguments of Run, so
        // it must not be called after Run has returned.
        dialogs.onModal = [&](QDialog* dialog) {
            auto* move = dynamic_cast<CLayerMoveDialog*>(dialog);
            EXPECT_NE(move, nullptr);
            move->show();
            Pump();
            work(*move);
            const int result = move->result();
            move->hide();
            return result;
        };
        // Naming the base class skips the canned answer and runs the implementation that creates
        // the real dialog.
        return dialogs.DialogService::ChooseLayerMove(nullptr, &doc, ids, target, position);
    }
    static void Choose(CLayerMoveDialog& dialog, long id)
    {
        dialog.GetTree()->setCurrentItem(dialog.GetTree()->FindItemByLayerId(id));
    }
    // Three digits for the buttons before, after and into, then + or - for OK. "110+" means that
    // before and after can be chosen and OK is enabled.
    static std::string Enabled(CLayerMoveDialog& dialog)
    {
        std::string marks;
        for (int i = 0; i < 3; ++i)
            marks += dialog.GetPositionButton(i)->isEnabled() ? "1" : "0";
        return marks + (dialog.GetOkButton()->isEnabled() ? "+" : "-");
    }

    treetest::LayerDocument doc;
    CannedDialogService dialogs;
    ScopedDialogService scoped{&dialogs};
};

TEST_F(LayerMoveDialogTest, TheButtonsFollowTheChosenItem)
{
    long target = -5;
    int position = -1;
    const int result = Run({doc.g1}, [&](CLayerMoveDialog& dialog) {
        EXPECT_EQ(CLayerTreeCtrl::GetItemLayerId(dialog.GetTree()->currentItem()), -1);
        EXPECT_EQ(Enabled(dialog), "000-");
        EXPECT_TRUE(dialog.GetPositionButton(0)->isChecked());
        // The position buttons depend on the kind of target: a layer has no inside, a group offers
        // all three, the root none. OK also looks at what is being moved, so it stays disabled for
        // G1 itself and for targets inside it.
        const struct {
            long id;
            const char* enabled;
        } cases[] = {
            {doc.l4, "110+"},
            {doc.g1, "111-"},  // the moving group
            {doc.g2, "111-"},  // inside it
            {doc.l3, "110-"},  // deeper inside it
            {-1, "000-"},
            {doc.l1, "110+"},
        };
        for (const auto& c : cases) {
            Choose(dialog, c.id);
            EXPECT_EQ(Enabled(dialog), c.enabled) << c.id;
        }
        // "中へ移動" checked, then a layer chosen: "前へ移動" takes the check.
        Choose(dialog, doc.g1);
        // Checks into while a group is chosen. The layer chosen next disables that button, so the
        // check cannot stay there.
        dialog.GetPositionButton(2)->setChecked(true);
        Choose(dialog, doc.l1);
        EXPECT_TRUE(dialog.GetPositionButton(0)->isChecked());
        dialog.GetPositionButton(1)->click();
        dialog.GetOkButton()->click();
    }, target, position);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(target, doc.l1);
    // The position handed back is the number of the checked button, here 1 for after.
    EXPECT_EQ(position, 1);
}

TEST_F(LayerMoveDialogTest, CancelLeavesTheAnswersAlone)
{
    // Values that no choice in the dialog gives, so a write on cancel would show.
    long target = -5;
    int position = -1;
    const int result = Run({doc.l4}, [&](CLayerMoveDialog& dialog) {
        // Chooses a target and a position that OK would accept, so the unchanged answers are due
        // to the cancel alone.
        Choose(dialog, doc.g2);
        dialog.GetPositionButton(2)->click();
        dialog.reject();
    }, target, position);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(target, -5);
    EXPECT_EQ(position, -1);
}

} // namespace
