// The line-width table command and its dialog over a real document.
#include "TableSettingTestUtil.h"

#include "CLineWidthListCtrl.h"
#include "CLineWidthSettingDialog.h"
#include "CNumericEdit.h"
#include "CSpinButtonCtrl.h"
#include "LineWidthFeatureTable.h"

#include <QPushButton>

using namespace tablesettingtest;

namespace {

constexpr UINT kLineWidthTableId = 34642;
using Dialog = CLineWidthSettingDialog;

class LineWidthSettingTest : public TableSettingTest {
protected:
    // The callback gets the open dialog, and the bool it returns decides the outcome: the tests
    // that return true expect the document to take the dialog's table, those that return false
    // expect it unchanged.
    int RunLineWidthCommand(const std::function<bool(Dialog&)>& work)
    {
        return RunCommand<Dialog>(kLineWidthTableId, work);
    }
    // Numbers count from 1 and rows from 0, so number 10 is row 9. A missing row ends this helper,
    // not the calling test.
    static void SelectNumber(Dialog& dialog, int number)
    {
        QTreeWidgetItem* item = dialog.GetList()->topLevelItem(number - 1);
        ASSERT_NE(item, nullptr) << number;
        dialog.GetList()->setCurrentItem(item);
    }
    // Reads the document's table. Edits in the open dialog go to dialog.GetLineWidthTable()
    // instead, so comparing the two tells a pending change from a committed one.
    double Width(int number) const { return doc.GetLineWidthFeatureTable()->GetLineWidth(static_cast<short>(number)); }
};

} // namespace

TEST(LineWidthRows, RowTextIsNumberColonWidth)
{
    struct Case {
        int number;
        double width;
        const char* text;
    };
    // The width is written with up to 15 significant digits and without trailing zeros: 2.0
    // becomes "2", and the long fraction is rounded to end in 346.
    const Case cases[] = {{10, 0.4, "10:0.4"}, {1, 0.13, "1:0.13"}, {15, 2.0, "15:2"}, {12, 0.123456789012345678, "12:0.123456789012346"}};
    for (const Case& c : cases)
        EXPECT_EQ(CLineWidthListCtrl::RowText(c.number, c.width), QString::fromLatin1(c.text)) << c.text;
}

TEST_F(LineWidthSettingTest, NumbersOneToNineAreReadOnly)
{
    RunLineWidthCommand([&](Dialog& dialog) {
        CLineWidthListCtrl* list = dialog.GetList();
        EXPECT_EQ(list->topLevelItemCount(), 15);
        EXPECT_EQ(list->GetFirstSelectedRow(), 0);
        for (int number = 1; number <= 15; ++number) {
            SelectNumber(dialog, number);
            const bool changeable = number >= 10;
            EXPECT_EQ(list->topLevelItem(number - 1)->text(0), CLineWidthListCtrl::RowText(number, Width(number)));
            EXPECT_EQ(dialog.GetWidthEdit()->isReadOnly(), !changeable) << number;
            EXPECT_EQ(dialog.GetWidthSpin()->isEnabled(), changeable) << number;
            EXPECT_EQ(IsEnabled(dialog, Dialog::IdChange), changeable) << number;
            EXPECT_EQ(dialog.GetWidthEdit()->GetValue(), Width(number)) << number;
        }
        EXPECT_FALSE(dialog.GetButton(Dialog::IdDelete)->isVisible());
        // A typed width of a fixed number goes nowhere.
        SelectNumber(dialog, 3);
        // The field is read-only and the Change button disabled here, so the test sets the text by
        // code and calls OnChange() directly to reach the handler's own check.
        dialog.GetWidthEdit()->setText("0.9");
        dialog.OnChange();
        EXPECT_EQ(dialog.GetLineWidthTable().GetLineWidth(3), Width(3));
        return false;
    });
}

TEST_F(LineWidthSettingTest, ChangedWidthReachesEveryFeatureOfTheNumberInOneUndoStep)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    line.SetLayerID(layer);
    // The line refers to number 10 and holds no width of its own, so a changed table entry must
    // show in GetFeatureLineWidth() without the feature being edited.
    line.SetLineWidthNo(10);
    const int id = doc.AddFeature(&line, paper, 0);
    ASSERT_GT(id, 0);
    // Adding the line may leave a step of its own; clearing the history lets UndoSteps() count
    // just the table command.
    doc.ClearUndoRedoHistory();
    const double before = Width(10);
    ASSERT_EQ(CLineWidthListCtrl::RowText(10, before), "10:0.4");

    RunLineWidthCommand([&](Dialog& dialog) {
        SelectNumber(dialog, 10);
        Type(dialog, Dialog::IdWidth, "0.45");
        Click(dialog, Dialog::IdChange);
        // The row text is renewed by the Change click, while the dialog is still open. Row 9 is
        // number 10.
        EXPECT_EQ(dialog.GetList()->topLevelItem(9)->text(0), "10:0.45");
        return true;
    });
    EXPECT_EQ(Width(10), 0.45);
    EXPECT_EQ(doc.GetFeatureLineWidth(doc.GetFeature(id)), 0.45);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(Width(10), before);
    EXPECT_EQ(doc.GetFeatureLineWidth(doc.GetFeature(id)), before);
}

TEST_F(LineWidthSettingTest, AnUnconfirmedWidthIsLostAndCancelKeepsTheTable)
{
    const double eleven = Width(11);
    RunLineWidthCommand([&](Dialog& dialog) {
        SelectNumber(dialog, 11);
        // The text is typed but Change is not clicked. Leaving the row and coming back reloads the
        // field from the table, which drops 0.9 even though the dialog is then confirmed.
        Type(dialog, Dialog::IdWidth, "0.9");
        SelectNumber(dialog, 12);
        SelectNumber(dialog, 11);
        EXPECT_EQ(dialog.GetWidthEdit()->GetValue(), eleven);
        return true;
    });
    EXPECT_EQ(Width(11), eleven);

    RunLineWidthCommand([&](Dialog& dialog) {
        for (int number = 10; number <= 15; ++number) {
            SelectNumber(dialog, number);
            Type(dialog, Dialog::IdWidth, "3");
            Click(dialog, Dialog::IdChange);
        }
        // The dialog's table has taken the new widths, so the cancel below has real changes to
        // discard.
        EXPECT_EQ(dialog.GetLineWidthTable().GetLineWidth(15), 3.0);
        return false;
    });
    EXPECT_EQ(Width(11), eleven);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(LineWidthSettingTest, AWidthOutOfRangeIsRefused)
{
    RunLineWidthCommand([&](Dialog& dialog) {
        SelectNumber(dialog, 10);
        Type(dialog, Dialog::IdWidth, "0");
        Click(dialog, Dialog::IdChange);
        // The lower limit is exclusive, so 0 is refused and the dialog's table keeps the old
        // width. The field still holds 0, from which the up-down starts.
        EXPECT_EQ(dialog.GetLineWidthTable().GetLineWidth(10), Width(10));
        // The up-down steps by 1, never below 0.
        dialog.GetWidthSpin()->Click(true);
        EXPECT_EQ(dialog.GetWidthEdit()->GetValue(), 1.0);
        dialog.GetWidthSpin()->Click(false);
        dialog.GetWidthSpin()->Click(false);
        EXPECT_EQ(dialog.GetWidthEdit()->GetValue(), 0.0);
        return false;
    });
    // One message for the refused Change click; the up-down clicks ask nothing, not even the one
    // that stops at 0.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QString::fromUtf8("0 より大きく 1e+15 未満の数字を入力してください。"));
}
