// The grid's value cells (check box, radio button, cycle) under clicks and Space, and the
// tooltips of cut-off cell texts with their placement.
#include "GridTestUtil.h"

#include <QHelpEvent>
#include <QLabel>

namespace {

class GridValueCellTest : public GridTest {
protected:
    /// A text column and a value column of the kind with the values, the grid focused.
    void ShowValues(int kind, const std::vector<QVariant>& values, const QStringList& choices = {})
    {
        grid->InsertColumn(0, MakeGridColumn(GridKindEdit, 60));
        CGridColumn column = MakeGridColumn(kind, 60);
        column.SetChoices(choices);
        grid->InsertColumn(1, column);
        for (const QVariant& value : values) {
            CGridRow row;
            row.SetValue(0, QStringLiteral("行"));
            row.SetValue(1, value);
            grid->InsertRow(grid->GetRowCount(), row, TRUE);
        }
        ShowFocused(200, 150);
        window->notices.clear();
    }
    QVariant Value(int row) const
    {
        QVariant value;
        grid->GetRow(row)->GetValue(1, value);
        return value;
    }
    std::vector<int> ChangedRows() const
    {
        std::vector<int> rows;
        for (const HeardGridNotice& notice : window->Heard(GRIDN_VALUECHANGED))
            rows.push_back(notice.row);
        return rows;
    }
};

TEST_F(GridValueCellTest, ACheckBoxClickSetsEverySelectedRow)
{
    ShowValues(GridKindCheckBox, {false, false, false, true});
    for (int row : {0, 1, 3})
        grid->SetRowSelected(row, TRUE);
    window->notices.clear();
    Click(CellCentre(1, 1));
    EXPECT_EQ(Value(0), QVariant(true));
    EXPECT_EQ(Value(1), QVariant(true));
    EXPECT_EQ(Value(2), QVariant(false));
    EXPECT_EQ(Value(3), QVariant(true));
    EXPECT_EQ(ChangedRows(), (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(grid->GetSelectedRowCount(), 3); // the click keeps the selection
    EXPECT_EQ(grid->GetMode(), GridModeIdle);

    // Outside the 13 by 13 box nothing changes (and the click clears the selection).
    const QRect box = GridGeometry::ValueBoxRect(CellRect(2, 1));
    window->notices.clear();
    for (const QPoint& outside : {box.topLeft() - QPoint(1, 0), box.bottomRight() + QPoint(1, 1)})
        Click(outside);
    EXPECT_EQ(Value(2), QVariant(false));
    EXPECT_TRUE(ChangedRows().empty());
    EXPECT_EQ(grid->GetSelectedRowCount(), 0);
    Click(box.topLeft());
    EXPECT_EQ(Value(2), QVariant(true));
    Click(box.bottomRight());
    EXPECT_EQ(Value(2), QVariant(false));
}

TEST_F(GridValueCellTest, SpaceTogglesTheCurrentCheckBox)
{
    ShowValues(GridKindCheckBox, {false, true});
    grid->GetRow(1)->FindCell(1)->SetEditable(FALSE);
    grid->SetCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(Value(0), QVariant(true));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(Value(0), QVariant(false));
    grid->SetCurrentCell(1, 1);
    window->notices.clear();
    QTest::keyClick(grid, Qt::Key_Space); // a locked cell stays
    EXPECT_EQ(Value(1), QVariant(true));
    EXPECT_TRUE(ChangedRows().empty());
}

TEST_F(GridValueCellTest, ARadioClickMovesTheTrueValue)
{
    ShowValues(GridKindRadio, {true, false, false});
    Click(CellCentre(2, 1));
    EXPECT_EQ(Value(0), QVariant(false));
    EXPECT_EQ(Value(2), QVariant(true));
    EXPECT_EQ(ChangedRows(), std::vector<int>{2});
    window->notices.clear();
    Click(CellCentre(2, 1)); // already true
    EXPECT_EQ(Value(2), QVariant(true));
    EXPECT_TRUE(ChangedRows().empty());
}

TEST_F(GridValueCellTest, ACycleClickWrapsAfterTheLastChoice)
{
    ShowValues(GridKindCycleChoice, {1, QVariant()}, {"一", "二", "三"});
    for (int expected : {2, 0, 1}) {
        Click(CellCentre(0, 1));
        EXPECT_EQ(Value(0), QVariant(expected));
    }
    EXPECT_EQ(ChangedRows(), (std::vector<int>{0, 0, 0}));
    Click(CellCentre(1, 1)); // an empty value starts at the first choice
    EXPECT_EQ(Value(1), QVariant(0));
}

TEST_F(GridValueCellTest, ACutOffTextShowsItsTooltipOverTheCell)
{
    const QString longText = QString(100, QChar(u'長'));
    ShowValues(GridKindEdit, {longText, QStringLiteral("短"), QStringLiteral("これも長すぎる文字列です")});
    auto tip = [&]() { return grid->findChild<QLabel*>(QStringLiteral("gridTip")); };
    auto ask = [&](const QPoint& at) {
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
    };
    ask(CellCentre(1, 1));
    EXPECT_TRUE(tip() == nullptr || !tip()->isVisible());
    ask(CellCentre(0, 1));
    ASSERT_NE(tip(), nullptr);
    EXPECT_TRUE(tip()->isVisible());
    EXPECT_EQ(tip()->text(), longText.left(79));
    // Placed over the cell: the text's left 4 pixels right of the cell's, within the screen.
    const QRect cell(grid->viewport()->mapToGlobal(CellRect(0, 1).topLeft()), CellRect(0, 1).size());
    const QRect placed = tip()->geometry();
    const QRect screen = grid->viewport()->screen()->geometry();
    EXPECT_LE(placed.left() + placed.width(), screen.left() + screen.width() - 1);
    EXPECT_GT(placed.top(), cell.top() - 5);
    EXPECT_LT(placed.top(), cell.top() + cell.height());

    // Once a tip was shown, the next cut-off cell shows its tip as soon as the pointer is there.
    Hover(CellCentre(2, 1));
    EXPECT_TRUE(tip()->isVisible());
    EXPECT_EQ(tip()->text(), QStringLiteral("これも長すぎる文字列です"));
    Hover(CellCentre(1, 1));
    EXPECT_FALSE(tip()->isVisible());
    Hover(CellCentre(2, 1));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 1));
    EXPECT_FALSE(tip()->isVisible());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 1));
}

TEST(GridTooltipPlacementTest, OverTheCellAndInsideTheScreen)
{
    const QMargins frame(3, 2, 3, 2);
    struct Case {
        QRect cell;
        QSize measured;
        QRect screen;
        QRect tip;
    };
    const Case cases[] = {
        // The text at the cell's left + 4, centred + 2, grown by the frame.
        {QRect(100, 50, 60, 20), QSize(80, 16), QRect(0, 0, 1920, 1080), QRect(101, 52, 86, 20)},
        {QRect(100, 50, 60, 21), QSize(80, 15), QRect(0, 0, 1920, 1080), QRect(101, 53, 86, 19)},
        // Past the right edge: moved left to end one pixel before it.
        {QRect(100, 50, 60, 20), QSize(80, 16), QRect(0, 0, 150, 1080), QRect(63, 52, 86, 20)},
        // A second screen to the right of the first.
        {QRect(3100, 10, 60, 20), QSize(80, 16), QRect(1920, 0, 1280, 1024), QRect(3101, 12, 86, 20)},
        {QRect(3150, 10, 60, 20), QSize(80, 16), QRect(1920, 0, 1280, 1024), QRect(3113, 12, 86, 20)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridGeometry::TooltipRect(c.cell, c.measured, frame, c.screen), c.tip) << c.cell.left();
}

TEST(GridDropDownLinesTest, EntriesUpToTenFiveWithout)
{
    for (const auto& [entries, lines] : {std::pair{0, 5}, {1, 1}, {7, 7}, {10, 10}, {11, 10}, {40, 10}})
        EXPECT_EQ(GridGeometry::DropDownLines(entries), lines) << entries;
}

} // namespace
