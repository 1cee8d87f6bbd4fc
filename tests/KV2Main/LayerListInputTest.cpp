// The layer list as the user works it: presses, pickers, name edits, double clicks and drags.
#include "LayerListTestUtil.h"

#include "CSelectColorComboBox.h"
#include "CSelectColorWnd.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "LineTypeFeatureTable.h"
#include "ProgramCursors.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using layerlisttest::LayerListFixture;
using layerlisttest::Mouse;
using Calls = std::vector<std::string>;

// The owner records each notice as text: its name, the row and then the new value, as in "color 2
// 9". The rows are the same four as at the top level of the document: L1, G1, L4, G3.
class LayerListInputTest : public LayerListFixture {
protected:
    /// Opens the picker of the column on the row as a user does: select it, then click the cell.
    QComboBox* OpenPickerByClicks(long id, int part)
    {
        // The first click makes the row the only selected one and gives the list the focus, both
        // of which the second click needs to open a picker. If a picker is still open, the first
        // click closes it instead.
        Click(At(id, CLayerListCtrl::HitName));
        Click(At(id, part));
        return list->IsPickerVisible() ? list->GetPicker() : nullptr;
    }
    /// Chooses in the colour picker's palette; the offscreen platform leaves the window
    /// inactive once the palette is gone, which a desktop does not.
    void ChooseColor(CSelectColorComboBox* colors, int colorNo)
    {
        colors->ShowColorWnd();
        // A failed ASSERT leaves only this helper, not the test that called it; the caller goes on
        // and fails at its own checks.
        ASSERT_NE(colors->GetDropDown(), nullptr);
        colors->GetDropDown()->Choose(colorNo);
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        treetest::Pump();
    }
};

// The expected calls give the order of the states: 0 goes to 1, 1 to 2, 2 to 0, and the mixed
// state of a group goes to 0. Hide and print switch between 0 and 1. G3 has no layers, so a press
// on its icons sends nothing.
TEST_F(LayerListInputTest, PressesOnTheRowsPartsAsAUserClicks)
{
    // Rows: 0 L1 (editable, shown, current), 1 G1 (mixed), 2 L4 (not displayed), 3 G3 (no layers).
    const struct {
        long* other;
        int part;
        Calls calls;
    } cases[] = {
        {&doc.l1, CLayerListCtrl::HitMarker, {"current 0"}},
        {&doc.g1, CLayerListCtrl::HitMarker, {}},
        {&doc.l1, CLayerListCtrl::HitState, {"state 0 1"}},
        {&doc.g1, CLayerListCtrl::HitState, {"state 1 0"}},
        {&doc.l4, CLayerListCtrl::HitState, {"state 2 0"}},
        {&doc.l1, CLayerListCtrl::HitHide, {"hide 0 1"}},
        {&doc.g1, CLayerListCtrl::HitHide, {"hide 1 0"}}, // partly hidden (-1): show all
        {&doc.l1, CLayerListCtrl::HitPrint, {"print 0 " + std::to_string(list->GetRow(0)->m_print == 0 ? 1 : 0)}},
        {&g3, CLayerListCtrl::HitState, {}},
        {&g3, CLayerListCtrl::HitHide, {}},
        {&g3, CLayerListCtrl::HitPrint, {}},
    };
    for (const auto& c : cases) {
        // Each press must meet an unselected row, so that the selection counted afterwards comes
        // from that press alone. The pump lets the selection notice arrive before the calls are
        // cleared.
        list->SelectLayers(CDWordArray());
        treetest::Pump();
        owner.calls.clear();
        Click(At(*c.other, c.part));
        EXPECT_EQ(owner.Take(), c.calls) << *c.other << " part " << c.part;
        // Only the default processing (the marker of a group) selects.
        EXPECT_EQ(list->GetSelectedRows().size(), c.part == CLayerListCtrl::HitMarker && c.calls.empty() ? 1u : 0u);
    }
    // The state of display only goes to not displayed.
    list->FillGroup(doc.g1);
    // L2 has state 1 and is row 0 inside G1, which adds the step from 1 to 2 that none of the top
    // rows can show.
    Click(At(doc.l2, CLayerListCtrl::HitState));
    EXPECT_EQ(owner.Take(), (Calls{"state 0 2"}));
}

TEST_F(LayerListInputTest, APressWhileAPickerIsOpenOnlyClosesIt)
{
    ASSERT_NE(OpenPickerByClicks(doc.l1, CLayerListCtrl::HitColor), nullptr);
    // Drops the notices from opening the picker, so what is left comes from the one press that
    // closes it.
    owner.calls.clear();
    // Without a picker this press would send "state 2 0". The press is used up by closing, so a
    // user who clicks away does not change a layer by accident.
    Click(At(doc.l4, CLayerListCtrl::HitState));
    EXPECT_FALSE(list->IsPickerVisible());
    EXPECT_EQ(owner.Take(), Calls{});
    EXPECT_EQ(list->GetEditedRow(), -1);
}

TEST_F(LayerListInputTest, APickerOpensOnlyOnTheRowSelectedAloneInTheFocusedList)
{
    // An unselected row: the first click selects it.
    Click(At(doc.l4, CLayerListCtrl::HitColor));
    EXPECT_FALSE(list->IsPickerVisible());
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{2});
    // Now it was the single selected row.
    Click(At(doc.l4, CLayerListCtrl::HitColor));
    ASSERT_TRUE(list->IsPickerVisible());
    EXPECT_EQ(list->GetPicker()->objectName(), "1072");
    EXPECT_EQ(list->GetEditedRow(), 2);
    // The picker covers the colour cell exactly: row 2, column 3.
    EXPECT_EQ(list->GetPicker()->geometry(), list->GetCellRect(2, 3));
    auto* colors = qobject_cast<CSelectColorComboBox*>(list->GetPicker());
    ASSERT_NE(colors, nullptr);
    // It opens with the row's present colour, L4's 5, already chosen.
    EXPECT_EQ(colors->GetColorNo(), 5);
    list->ClosePicker();

    // Two rows selected: no picker, even on one of them.
    CDWordArray both;
    both.Add(static_cast<DWORD>(doc.l1));
    both.Add(static_cast<DWORD>(doc.l4));
    // The click lands on a row that is selected, but not alone, and that is judged by the
    // selection before the press.
    list->SelectLayers(both);
    Click(At(doc.l4, CLayerListCtrl::HitLineType));
    EXPECT_FALSE(list->IsPickerVisible());

    // Without the focus: no picker.
    SelectOnly(doc.l4);
    // The row stays selected alone; only the focus is elsewhere. The click may bring the focus
    // back, but it does not count as the click that opens the picker.
    host->setFocus();
    ASSERT_FALSE(list->HasListFocus());
    Click(At(doc.l4, CLayerListCtrl::HitColor));
    EXPECT_FALSE(list->IsPickerVisible());

    // Never on an empty group, and only in the report view.
    EXPECT_EQ(list->OpenPicker(RowOf(g3), 3), 0);
    EXPECT_EQ(list->OpenPicker(RowOf(doc.g1), 4), 1);
    list->ClosePicker();
    list->SetIconView();
    EXPECT_EQ(list->OpenPicker(RowOf(doc.l1), 3), 0);
}

TEST_F(LayerListInputTest, PicksAreSentWithTheNumberAndThePickerStaysOpen)
{
    auto* colors = qobject_cast<CSelectColorComboBox*>(OpenPickerByClicks(doc.l4, CLayerListCtrl::HitColor));
    ASSERT_NE(colors, nullptr);
    // Selecting and opening have sent their own notices; cleared, the list shows just what the
    // pick sends.
    owner.calls.clear();
    ChooseColor(colors, 9);
    EXPECT_EQ(owner.Take(), (Calls{"color 2 9"}));
    EXPECT_TRUE(list->IsPickerVisible());

    // The colour picker is still open here. The first click of the helper only closes it, L4 stays
    // selected alone, and the second click opens the line type picker.
    auto* lineTypes = qobject_cast<CSelectLineTypeComboBox*>(OpenPickerByClicks(doc.l4, CLayerListCtrl::HitLineType));
    ASSERT_NE(lineTypes, nullptr);
    owner.calls.clear();
    const int item = 2; // the third line type (no entry 0)
    lineTypes->setCurrentIndex(item);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is sent by hand after the index is in place.
    emit lineTypes->activated(item);
    treetest::Pump();
    EXPECT_EQ(owner.Take(), (Calls{"linetype 2 " + std::to_string(lineTypes->GetLineTypeNo())}));
    // The box has no entry 0 and the table does, so box index 2 belongs to table index 3. The
    // number sent is the line type's own, not the index.
    EXPECT_EQ(lineTypes->GetLineTypeNo(), doc.GetLineTypeFeatureTable()->GetAt(3)->GetLineTypeNo());

    auto* widths = qobject_cast<CSelectLineWidthComboBox*>(OpenPickerByClicks(doc.l4, CLayerListCtrl::HitLineWidth));
    ASSERT_NE(widths, nullptr);
    owner.calls.clear();
    // The same shift by one holds for the widths: index 3 is sent as number 4.
    widths->setCurrentIndex(3);
    emit widths->activated(3);
    treetest::Pump();
    EXPECT_EQ(owner.Take(), (Calls{"linewidth 2 4"}));
    EXPECT_TRUE(list->IsPickerVisible());
}

TEST_F(LayerListInputTest, APickCommitsToTheEditedRowWhateverIsSelectedFirst)
{
    auto* colors = qobject_cast<CSelectColorComboBox*>(OpenPickerByClicks(doc.l4, CLayerListCtrl::HitColor));
    ASSERT_NE(colors, nullptr);
    // L1 joins the selection and comes first; L4 stays selected, so the picker stays.
    CDWordArray both;
    both.Add(static_cast<DWORD>(doc.l1));
    both.Add(static_cast<DWORD>(doc.l4));
    // The first selected row is now 0, while the picker still belongs to row 2.
    list->SelectLayers(both);
    treetest::Pump();
    ASSERT_TRUE(list->IsPickerVisible());
    owner.calls.clear();
    ChooseColor(colors, 4);
    // Row 2 is the edited row. A commit that took the first selected row would send "color 0 4"
    // and recolour L1.
    EXPECT_EQ(owner.Take(), (Calls{"color 2 4"}));

    // The edited row leaves the selection: the picker closes.
    SelectOnly(doc.l1);
    EXPECT_FALSE(list->IsPickerVisible());
    // A refill closes it too.
    ASSERT_NE(OpenPickerByClicks(doc.l4, CLayerListCtrl::HitColor), nullptr);
    // The fill makes new rows, so a picker left open would point at a row number that may now mean
    // another layer. The edited row goes back to -1 with it.
    list->FillGroup(-1);
    EXPECT_FALSE(list->IsPickerVisible());
    EXPECT_EQ(list->GetEditedRow(), -1);
}

TEST_F(LayerListInputTest, EscAColumnDragAndTheIconViewCloseThePicker)
{
    QComboBox* picker = OpenPickerByClicks(doc.l4, CLayerListCtrl::HitColor);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->hasFocus());
    // The key goes to the picker, which has the focus. Closing must hand the focus back to the
    // list, or the next click on a cell would not open a picker.
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_FALSE(list->IsPickerVisible());
    EXPECT_TRUE(list->HasListFocus());

    // Dragging the divider between columns 0 and 1 closes it, stores the widths and tells the owner.
    ASSERT_NE(OpenPickerByClicks(doc.l4, CLayerListCtrl::HitColor), nullptr);
    owner.calls.clear();
    QWidget* header = list->GetReportView()->header()->viewport();
    const int y = header->height() / 2;
    // Column 0 covers x 0 to 149, so 149 is its last pixel and lies in the divider's grip. The
    // press alone already closes the picker, before the column has moved.
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, QPoint(149, y));
    EXPECT_FALSE(list->IsPickerVisible());
    QTest::mouseMove(header, QPoint(190, y));
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(190, y));
    treetest::Pump();
    CDWordArray widths;
    list->GetColumnWidths(widths);
    EXPECT_EQ(static_cast<int>(widths[0]), list->GetReportView()->header()->sectionSize(0));
    // The drag goes about 40 pixels to the right. The loose bound of 160 proves the column grew
    // without fixing how the style counts the distance.
    EXPECT_GT(widths[0], 160u);
    EXPECT_EQ(owner.Take(), (Calls{"columns"}));

    ASSERT_NE(OpenPickerByClicks(doc.l4, CLayerListCtrl::HitColor), nullptr);
    list->SetStripView();
    EXPECT_FALSE(list->IsPickerVisible());
}

TEST_F(LayerListInputTest, TheFocusLeavingThePickerClosesIt)
{
    ASSERT_NE(OpenPickerByClicks(doc.l4, CLayerListCtrl::HitColor), nullptr);
    // A child of the host that lives on the stack: it is destroyed at the end of the test, before
    // the host, and takes itself out of the host's children.
    QLineEdit elsewhere(host.get());
    elsewhere.setGeometry(0, 280, 100, 20);
    elsewhere.show();
    // The focus moves without a press in the list, so only the loss of the focus can close the
    // picker here.
    elsewhere.setFocus();
    treetest::Pump();
    EXPECT_FALSE(list->IsPickerVisible());
}

TEST_F(LayerListInputTest, ANameIsEditedAfterASecondPressAndTheEndGoesToTheOwner)
{
    // A first press selects; the press on the name of the row selected alone edits it.
    Click(At(doc.l4, CLayerListCtrl::HitName));
    EXPECT_FALSE(list->IsLabelEditing());
    Click(At(doc.l4, CLayerListCtrl::HitName));
    // The edit starts only after the double-click time has run out, because until then the second
    // press could still become a double click. The 50 ms are a margin for the timer.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ASSERT_TRUE(list->IsLabelEditing());
    auto* editor = list->GetReportView()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "L4");
    editor->setText("Renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    treetest::Pump();
    // The list sends the new name and does not take it over by itself; the row changes when the
    // document does.
    EXPECT_EQ(owner.Take(), (Calls{"rename 2 Renamed"}));
    EXPECT_EQ(CStringToUtf8(list->GetRow(2)->m_name), "L4"); // until the notice
    EXPECT_FALSE(list->IsLabelEditing());

    // Esc cancels without a word to the owner.
    list->SetLabelEditPermission(true);
    // EditLabel starts the edit at once, without the wait that follows a press.
    ASSERT_EQ(list->EditLabel(2), 1);
    // Looked up again, as the editor of the first edit is gone and the old pointer must not be
    // used.
    editor = list->GetReportView()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    treetest::Pump();
    EXPECT_EQ(owner.Take(), Calls{});

    // F2 edits only while the permission is set; a press clears it.
    Click(At(doc.l4, CLayerListCtrl::HitState));
    owner.calls.clear();
    EXPECT_FALSE(list->GetLabelEditPermission());
    QTest::keyClick(list->GetReportView(), Qt::Key_F2);
    EXPECT_FALSE(list->IsLabelEditing());
    list->SetLabelEditPermission(true);
    QTest::keyClick(list->GetReportView(), Qt::Key_F2);
    EXPECT_TRUE(list->IsLabelEditing());
}

TEST_F(LayerListInputTest, DoubleClicksMakeALayerCurrentAndReachTheOwner)
{
    // Sends the four events in Qt's order for a double click, where the second press arrives as a
    // double click event and not as a press. A handler that looks only at presses would miss it.
    auto doubleClick = [&](const QPoint& point) {
        Mouse(Viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        Mouse(Viewport(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        Mouse(Viewport(), QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        Mouse(Viewport(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        treetest::Pump();
        return owner.Take();
    };
    // The layer is made current before the owner hears of the double click, so the owner finds the
    // new current layer. A group cannot be current and sends the double click alone.
    EXPECT_EQ(doubleClick(At(doc.l4, CLayerListCtrl::HitName)), (Calls{"current 2", "dblclick 2"}));
    EXPECT_EQ(doubleClick(At(doc.g1, CLayerListCtrl::HitName)), (Calls{"dblclick 1"}));
    // The state icon changes once, as for one press.
    EXPECT_EQ(doubleClick(At(doc.l1, CLayerListCtrl::HitState)), (Calls{"state 0 1", "dblclick 0"}));
    list->SetIconView();
    treetest::Pump();
    // The centre of an item is its thumbnail, where HitTest finds no part. The double click has to
    // work there all the same.
    EXPECT_EQ(doubleClick(list->GetItemRect(RowOf(doc.l4)).center()), (Calls{"current 2", "dblclick 2"}));
    EXPECT_EQ(doubleClick(list->GetItemRect(RowOf(doc.g1)).center()), (Calls{"dblclick 1"}));
}

TEST_F(LayerListInputTest, TheSelectionIsReportedWhenItChanges)
{
    list->SelectOnly(doc.l4);
    list->SelectOnly(doc.l4);
    treetest::Pump();
    // Counted in the raw calls, because what Take returns in the other tests has no selection
    // entries even where a click selects. The second SelectOnly changes nothing and must stay
    // silent.
    EXPECT_EQ(std::count(owner.calls.begin(), owner.calls.end(), "selection"), 1);
    EXPECT_EQ(list->GetFocusedRow(), 2);
    owner.calls.clear();
    // The click with Ctrl adds L1 to L4, and the two rows together give one notice.
    Click(At(doc.l1, CLayerListCtrl::HitName), Qt::ControlModifier);
    EXPECT_EQ(std::count(owner.calls.begin(), owner.calls.end(), "selection"), 1);
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(list->HasSelectedGroup());
    // Moves only the focus: G1 gets it without being selected, and rows 0 and 2 stay selected.
    list->FocusLayer(doc.g1);
    EXPECT_EQ(list->GetFocusedRow(), 1);
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{0, 2}));
}

// ---- dragging

class LayerListDragTest : public LayerListInputTest {
protected:
    /// A point in the row at a fraction of its height (report) or width (icons).
    QPoint In(long id, double fraction) const
    {
        const QRect rect = list->GetItemRect(RowOf(id));
        if (list->GetViewKind() == CLayerListCtrl::ViewReport)
            return QPoint(rect.left() + 60, rect.top() + static_cast<int>(rect.height() * fraction));
        return QPoint(rect.left() + static_cast<int>(rect.width() * fraction), rect.top() + 20);
    }
};

TEST_F(LayerListDragTest, ReportDropPositionsAndCursors)
{
    SelectOnly(doc.l1);
    // The 12 pixels between press and move are enough to count as a drag; a shorter move would
    // remain a click.
    StartDrag(At(doc.l1, CLayerListCtrl::HitName), At(doc.l1, CLayerListCtrl::HitName) + QPoint(0, 12));
    ASSERT_NE(list->GetDragState(), CLayerListCtrl::DragNone);
    EXPECT_TRUE(list->GetDragTimer()->isActive());
    EXPECT_EQ(list->GetDragTimer()->interval(), 500);
    EXPECT_FALSE(list->GetDragMarker().isNull());
    // In the report a group has three zones, before near its top, into in the middle and after
    // near its bottom. A layer has two halves. A place that would leave the dragged row where it
    // is gives -1 and DropNone.
    const struct {
        long* id;
        double fraction;
        int row;
        int position;
    } cases[] = {
        {&doc.g1, 0.1, -1, CLayerListCtrl::DropNone},   // before G1: its previous row is selected
        {&doc.g1, 0.5, 1, CLayerListCtrl::DropInto},
        {&doc.g1, 0.9, 1, CLayerListCtrl::DropAfter},
        {&doc.l4, 0.3, 2, CLayerListCtrl::DropBefore},
        {&doc.l4, 0.7, 2, CLayerListCtrl::DropAfter},
        {&doc.l1, 0.5, -1, CLayerListCtrl::DropNone},  // the dragged row itself
    };
    for (const auto& c : cases) {
        DragTo(In(*c.id, c.fraction));
        int position = -2;
        // The position is asked for at the same point the drag was moved to, so the answer and
        // what the drag shows (cursor, highlight, marker) are checked against each other.
        EXPECT_EQ(list->GetDropPosition(In(*c.id, c.fraction), &position), c.row) << *c.id << " " << c.fraction;
        EXPECT_EQ(position, c.position) << *c.id << " " << c.fraction;
        const bool drop = c.row >= 0;
        EXPECT_EQ(list->GetDragCursorId(), drop ? IDC_PROGRAM_DROP : IDC_PROGRAM_NODROP) << *c.id;
        // Into highlights the group and hides the marker; before and after show the marker and
        // highlight nothing.
        EXPECT_EQ(list->GetDropHighlightRow(), c.position == CLayerListCtrl::DropInto ? c.row : -1) << *c.id;
        const bool marker = c.position == CLayerListCtrl::DropBefore || c.position == CLayerListCtrl::DropAfter;
        EXPECT_EQ(list->GetDragState(), marker ? CLayerListCtrl::DragMarkerShown : CLayerListCtrl::DragMarkerHidden);
    }
    // The marker sits on the target's bottom edge for after.
    DragTo(In(doc.l4, 0.7));
    const QRect marker = list->GetDragMarkerRect();
    // bottom() is the last pixel inside the row, so the edge is one below it. The marker starts 2
    // pixels above that edge and so lies across it.
    EXPECT_EQ(marker.top() + 2, list->GetItemRect(2).bottom() + 1);
    EXPECT_EQ(marker.left(), list->GetLabelRect(2).left());
    // Past the last row: after it.
    int position = -2;
    EXPECT_EQ(list->GetDropPosition(QPoint(60, list->GetItemRect(3).bottom() + 30), &position), 3);
    EXPECT_EQ(position, CLayerListCtrl::DropAfter);

    Drop(In(doc.g1, 0.5));
    // The notice carries the target row and the position: row 1 and the value of DropInto, 2. The
    // dragged rows are not part of it.
    EXPECT_EQ(owner.Take(), (Calls{"drop 1 2"}));
    EXPECT_EQ(list->GetDragState(), CLayerListCtrl::DragNone);
    EXPECT_FALSE(list->GetDragTimer()->isActive());
    EXPECT_EQ(list->GetDragCursorId(), -1);
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{0}); // the drag keeps the selection
}

TEST_F(LayerListDragTest, SelectedRowsAreDraggedTogetherAndNeighboursRefused)
{
    CDWordArray two;
    two.Add(static_cast<DWORD>(doc.g1));
    two.Add(static_cast<DWORD>(doc.l4));
    list->SelectLayers(two);
    treetest::Pump();
    // The drag starts on one of the selected rows and must leave both selected; making L4 the only
    // selection would drag just one row.
    StartDrag(At(doc.l4, CLayerListCtrl::HitName), At(doc.l4, CLayerListCtrl::HitName) + QPoint(0, 12));
    ASSERT_NE(list->GetDragState(), CLayerListCtrl::DragNone);
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{1, 2}));
    int position = -2;
    // Both places next to the selected block, after row 0 and before row 3, would leave the rows
    // where they are and are refused. Before L1 is a real move.
    EXPECT_EQ(list->GetDropPosition(In(doc.l1, 0.8), &position), -1); // after L1: its next row is selected
    EXPECT_EQ(list->GetDropPosition(In(doc.l1, 0.2), &position), 0);
    EXPECT_EQ(position, CLayerListCtrl::DropBefore);
    EXPECT_EQ(list->GetDropPosition(In(g3, 0.1), &position), -1); // before G3: L4 is selected
    // Esc ends the drag; the release then drops nothing.
    QTest::keyClick(list->GetReportView(), Qt::Key_Escape);
    EXPECT_EQ(list->GetDragState(), CLayerListCtrl::DragNone);
    // The button is still down after Esc, so the release arrives without a drag and must send no
    // drop.
    Drop(In(doc.l1, 0.2));
    EXPECT_EQ(owner.Take(), Calls{});
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{1, 2}));
}

TEST_F(LayerListDragTest, IconViewsDropIntoGroupsAndBesideLayersByTheirMiddle)
{
    list->SetIconView();
    SelectOnly(doc.l1);
    // The centre of the thumbnail hits no part for HitTest, yet a drag can start from it.
    const QPoint start = list->GetItemRect(0).center();
    StartDrag(start, start + QPoint(12, 0));
    ASSERT_NE(list->GetDragState(), CLayerListCtrl::DragNone);
    int position = -2;
    // At the fraction 0.1 the report would answer before; in the icon view the same fraction of a
    // group already means into.
    EXPECT_EQ(list->GetDropPosition(In(doc.g1, 0.1), &position), 1);
    EXPECT_EQ(position, CLayerListCtrl::DropInto);
    EXPECT_EQ(list->GetDropPosition(In(doc.l4, 0.3), &position), 2);
    EXPECT_EQ(position, CLayerListCtrl::DropBefore);
    EXPECT_EQ(list->GetDropPosition(In(doc.l4, 0.7), &position), 2);
    EXPECT_EQ(position, CLayerListCtrl::DropAfter);
    DragTo(In(doc.l4, 0.3));
    EXPECT_EQ(list->GetDragState(), CLayerListCtrl::DragMarkerShown);
    // For before, the marker stands at the left edge of the target item, starting at its top left
    // corner.
    EXPECT_EQ(list->GetDragMarkerRect().topLeft(), list->GetItemRect(2).topLeft());
    EXPECT_EQ(list->GetDragMarker().width(), 15);
    Drop(In(doc.l4, 0.3));
    // Row 2 with the value of DropBefore, 0.
    EXPECT_EQ(owner.Take(), (Calls{"drop 2 0"}));
}

TEST_F(LayerListDragTest, TheTimerScrollsNearTheEdges)
{
    // With 34 rows the list is higher than its view, which the check of the scroll bar's maximum
    // confirms before the scrolling is tried.
    for (int i = 0; i < 30; ++i)
        doc.AddLayer(("Extra" + std::to_string(i)).c_str(), -1);
    list->FillGroup(-1);
    SelectOnly(doc.l1);
    StartDrag(At(doc.l1, CLayerListCtrl::HitName), At(doc.l1, CLayerListCtrl::HitName) + QPoint(0, 12));
    ASSERT_NE(list->GetDragState(), CLayerListCtrl::DragNone);
    QScrollBar* bar = list->GetReportView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    DragTo(QPoint(60, Viewport()->height() - 5));
    // Calls the timer's handler directly, so one call is one tick and the test need not wait the
    // 500 ms.
    list->OnDragTimer();
    // One tick scrolls by the height of one row. The bar counts in pixels, so the two values can
    // be compared directly.
    EXPECT_EQ(bar->value(), list->GetItemRect(0).height());
    DragTo(QPoint(60, 5));
    list->OnDragTimer();
    EXPECT_EQ(bar->value(), 0);
    list->OnDragTimer(); // at the top already
    EXPECT_EQ(bar->value(), 0);
    // Ends the drag, so its timer and captured state do not last into the teardown.
    Drop(QPoint(60, 5));
}

} // namespace
