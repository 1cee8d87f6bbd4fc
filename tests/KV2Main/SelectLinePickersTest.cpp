// The line-type and line-width pickers: their lists, numbers and choices, and the current forms
// bound to a document.
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"

#include "Cp932.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "TreeTestUtil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Each picker is filled from a feature table and then driven in two ways: by setting a number,
// which may be refused, and by choosing a row in the open list with Enter. The tests compare the
// row, the stored number and the selChange notices, with and without the by-layer entry 0, which
// shifts rows against numbers by one. The current forms take their table and numbers from a
// document and write a choice back to it as an undo step. The number 0x7FFF stands for none.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Adds a line type with a segment pattern of 2 and 1 and returns its number. The built-in ones end
// at 15, so the first added gets 16.
int AddUserLineType(LineTypeFeatureTable& table, const char* name)
{
    CArray<double, double> segments;
    segments.Add(2);
    segments.Add(1);
    return table.AddLineType(CStringFromUtf8(name), segments);
}

class LinePickersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lineTypes.InitializeLineTypes();
        lineWidths.InitializeLineWidths();
        host.resize(300, 100);
        // The host owns both pickers as child widgets; the pointers are not deleted here.
        lineType = new CSelectLineTypeComboBox(&host);
        lineType->setGeometry(10, 10, 120, 24);
        lineWidth = new CSelectLineWidthComboBox(&host);
        lineWidth->setGeometry(150, 10, 120, 24);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        QObject::connect(lineType, &CFlatComboBox::selChange, [this] { notices.push_back("lineType"); });
        QObject::connect(lineWidth, &CFlatComboBox::selChange, [this] { notices.push_back("lineWidth"); });
    }
    void TearDown() override
    {
        // Closes a list left open by a test that stopped early, while the pickers still exist.
        lineType->hidePopup();
        lineWidth->hidePopup();
        treetest::Pump();
    }

    // Picks the row in the opened list and presses Enter.
    static void ChooseRow(QComboBox* combo, int row)
    {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        // Moves only the row marked in the list. The picker takes it over when Enter arrives, as
        // with a user.
        list->setCurrentIndex(combo->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        treetest::Pump();
        EXPECT_FALSE(list->isVisible());
    }

    // Both tables are declared before the host, so they are destroyed after the pickers that use
    // them.
    LineTypeFeatureTable lineTypes;
    LineWidthFeatureTable lineWidths;
    QWidget host;
    CSelectLineTypeComboBox* lineType = nullptr;
    CSelectLineWidthComboBox* lineWidth = nullptr;
    std::vector<std::string> notices;
};

TEST_F(LinePickersTest, WithoutATableEveryNumberIsRefused)
{
    EXPECT_EQ(lineType->GetLineTypeNo(), 0x7FFF);
    EXPECT_EQ(lineType->SetLineTypeNo(1), 0);
    EXPECT_EQ(lineType->SetEntryZeroLineTypeNo(1), 0);
    // 130 is the least width of the dropped list, and it holds for an empty list as well.
    EXPECT_EQ(lineType->GetDroppedWidth(), 130);
    EXPECT_EQ(lineWidth->GetLineWidthNo(), 0x7FFF);
    EXPECT_EQ(lineWidth->SetLineWidthNo(1), 0);
    EXPECT_EQ(lineWidth->SetEntryZeroLineWidthNo(1), 0);
    EXPECT_EQ(lineType->count(), 0);
    EXPECT_EQ(lineWidth->count(), 0);
}

TEST_F(LinePickersTest, ListsWithAndWithoutEntryZero)
{
    ASSERT_EQ(lineType->SetLineTypeTable(&lineTypes, true), 1);
    ASSERT_EQ(lineWidth->SetLineWidthTable(&lineWidths, true), 1);
    // The by-layer row and the entries 1 to 15. With entry 0 listed, a row has the same index as
    // its number.
    EXPECT_EQ(lineType->count(), 16);
    EXPECT_EQ(lineType->itemText(0), U("レイヤ線種"));
    EXPECT_EQ(lineType->itemText(7), U("点線"));
    EXPECT_EQ(lineWidth->count(), 16);
    EXPECT_EQ(lineWidth->itemText(0), U("0:レイヤ線幅"));
    EXPECT_EQ(lineWidth->itemText(3), QStringLiteral("3:0.25mm"));
    // The default number 0 is the by-layer row.
    EXPECT_EQ(lineType->currentIndex(), 0);
    EXPECT_EQ(lineWidth->currentIndex(), 0);

    ASSERT_EQ(lineType->SetLineTypeNo(3), 1);
    ASSERT_EQ(lineWidth->SetLineWidthNo(3), 1);
    lineType->SetLineTypeTable(&lineTypes, false);
    lineWidth->SetLineWidthTable(&lineWidths, false);
    // Without entry 0 the first row stands for table entry 1, and the number stays selected.
    EXPECT_EQ(lineType->count(), 15);
    EXPECT_EQ(lineType->itemText(0), U("実線"));
    EXPECT_EQ(lineType->GetItemTableIndex(0), 1);
    // Number 3 has moved from row 3 to row 2, as each row now stands for the entry one above its
    // index.
    EXPECT_EQ(lineType->currentIndex(), 2);
    EXPECT_EQ(lineWidth->count(), 15);
    EXPECT_EQ(lineWidth->itemText(0), QStringLiteral("1:0.13mm"));
    EXPECT_EQ(lineWidth->currentIndex(), 2);
    // 0 is refused and the selection stays.
    EXPECT_EQ(lineType->SetLineTypeNo(0), 0);
    EXPECT_EQ(lineWidth->SetLineWidthNo(0), 0);
    EXPECT_EQ(lineType->GetLineTypeNo(), 3);
    EXPECT_EQ(lineWidth->GetLineWidthNo(), 3);
    EXPECT_EQ(lineType->currentIndex(), 2);
    EXPECT_EQ(lineWidth->currentIndex(), 2);
    // The first row chosen is number 1.
    ChooseRow(lineType, 0);
    ChooseRow(lineWidth, 0);
    EXPECT_EQ(lineType->GetLineTypeNo(), 1);
    EXPECT_EQ(lineWidth->GetLineWidthNo(), 1);
    // Only the two choices from the list are heard; the numbers set by code above sent no notice.
    EXPECT_EQ(notices, (std::vector<std::string>{"lineType", "lineWidth"}));
}

TEST_F(LinePickersTest, LineTypeNumbersSelectTheirOwnRow)
{
    // "点" begins the name of the built-in 7, "点線", which comes first in the list.
    const int dot = AddUserLineType(lineTypes, "点");
    const int dash = AddUserLineType(lineTypes, "ユーザ破線");
    // These numbers are also the rows expected below. A search by the beginning of the text would
    // stop at row 7 for number 16.
    ASSERT_EQ(dot, 16);
    ASSERT_EQ(dash, 17);
    lineType->SetLineTypeTable(&lineTypes, true);
    // A user line type is listed by its name.
    EXPECT_EQ(lineType->itemText(17), U("ユーザ破線"));

    struct Case {
        int number;
        int result;
        int row;
        int stored;
    };
    const Case cases[] = {
        {16, 1, 16, 16},
        {7, 1, 7, 7},
        {17, 1, 17, 17},
        {0, 1, 0, 0},
        {99, 0, 0, 0},          // not in the table: refused, the row stays
        {0x7FFF, 1, -1, 0x7FFF}, // none
        {-3, 0, -1, 0x7FFF},
    };
    // The cases build on each other: 99 is refused and leaves row 0 from the case before it, and
    // −3 leaves the row −1 set by 0x7FFF.
    for (const Case& c : cases) {
        EXPECT_EQ(lineType->SetLineTypeNo(c.number), c.result) << c.number;
        EXPECT_EQ(lineType->currentIndex(), c.row) << c.number;
        EXPECT_EQ(lineType->GetLineTypeNo(), c.stored) << c.number;
    }
    // The entry-zero line type must be in the table.
    EXPECT_EQ(lineType->SetEntryZeroLineTypeNo(17), 1);
    EXPECT_EQ(lineType->GetEntryZeroLineTypeNo(), 17);
    // Unlike the line type number itself, a missing entry-zero number is not refused: the result
    // is 1, but none is stored in place of 99.
    EXPECT_EQ(lineType->SetEntryZeroLineTypeNo(99), 1);
    EXPECT_EQ(lineType->GetEntryZeroLineTypeNo(), 0x7FFF);
}

TEST_F(LinePickersTest, LineWidthNumbersBeyondTheTableAreRefused)
{
    lineWidth->SetLineWidthTable(&lineWidths, true);
    // The last entry of the table; 16 is the first number without a row.
    ASSERT_EQ(lineWidth->SetLineWidthNo(15), 1);
    EXPECT_EQ(lineWidth->currentIndex(), 15);
    EXPECT_EQ(lineWidth->SetLineWidthNo(16), 0);
    EXPECT_EQ(lineWidth->GetLineWidthNo(), 15);
    // Also while entry 0 stands for no width, a number needs its row.
    ASSERT_EQ(lineWidth->SetEntryZeroLineWidthNo(40), 1);
    EXPECT_EQ(lineWidth->GetEntryZeroLineWidthNo(), 0x7FFF);
    EXPECT_EQ(lineWidth->SetLineWidthNo(16), 0);
    EXPECT_EQ(lineWidth->SetLineWidthNo(0x7FFF), 1);
    EXPECT_EQ(lineWidth->currentIndex(), -1);
    EXPECT_EQ(lineWidth->SetEntryZeroLineWidthNo(4), 1);
    EXPECT_EQ(lineWidth->GetEntryZeroLineWidthNo(), 4);
}

TEST_F(LinePickersTest, DroppedListSize)
{
    lineType->SetLineTypeTable(&lineTypes, true);
    EXPECT_GE(lineType->GetDroppedWidth(), 130);
    const char* longName = "とても長い名前のユーザ定義の線種です";
    AddUserLineType(lineTypes, longName);
    // The table is set again so that the list is rebuilt and measured with the new name in it.
    lineType->SetLineTypeTable(&lineTypes, true);
    // The width needed is that of the name with a number prefix in the picker's own font, rounded
    // up. The check allows 2 pixels either way.
    const int wanted = static_cast<int>(std::ceil(QFontMetricsF(lineType->font()).horizontalAdvance(QStringLiteral("88: ") + U(longName))));
    // Makes sure the name is really wider than the least width; otherwise the next check would
    // test nothing.
    ASSERT_GT(wanted, 130);
    EXPECT_NEAR(lineType->GetDroppedWidth(), wanted, 2);
    EXPECT_EQ(lineType->view()->minimumWidth(), lineType->GetDroppedWidth());

    lineType->showPopup();
    // The popup has a fixed height of 350, the same for both pickers.
    EXPECT_EQ(lineType->view()->window()->height(), 350);
    EXPECT_GE(lineType->view()->window()->width(), lineType->GetDroppedWidth());
    lineType->hidePopup();
    lineWidth->SetLineWidthTable(&lineWidths, true);
    lineWidth->showPopup();
    EXPECT_EQ(lineWidth->view()->window()->height(), 350);
}

// The current forms over a document.
class CurrentLinePickersTest : public LinePickersTest {
protected:
    void SetUp() override
    {
        LinePickersTest::SetUp();
        // The current numbers stay 0, by layer, while layer l1 gets 5 and 4. The two differ so
        // that a mix-up between type and width would show.
        current.SetLayerLineTypeNo(current.l1, 5, 0);
        current.SetLayerLineWidthNo(current.l1, 4, 0);
        // The undo steps counted later must come from the choices alone.
        current.ClearUndoRedoHistory();
        currentType = new CSelectCurrentLineTypeComboBox(&host);
        currentWidth = new CSelectCurrentLineWidthComboBox(&host);
        QObject::connect(currentType, &CFlatComboBox::selChange, [this] { notices.push_back("currentType"); });
        QObject::connect(currentWidth, &CFlatComboBox::selChange, [this] { notices.push_back("currentWidth"); });
        currentType->setGeometry(10, 50, 120, 24);
        currentWidth->setGeometry(150, 50, 120, 24);
        currentType->show();
        currentWidth->show();
        // Binding fills the list and takes over the document's numbers, so no table is set by hand
        // in this fixture.
        currentType->SetDocument(&current);
        currentWidth->SetDocument(&current);
    }

    treetest::LayerDocument current;
    CSelectCurrentLineTypeComboBox* currentType = nullptr;
    CSelectCurrentLineWidthComboBox* currentWidth = nullptr;
};

TEST_F(CurrentLinePickersTest, EntryZeroStandsForTheCurrentLayer)
{
    ASSERT_EQ(current.GetCurrentLineTypeNo(), 0);
    ASSERT_EQ(current.GetCurrentLineWidthNo(), 0);
    EXPECT_EQ(currentType->GetLineTypeNo(), 0);
    // The picker stays on row 0, and the layer's own number is kept beside it as the entry-zero
    // number.
    EXPECT_EQ(currentType->GetEntryZeroLineTypeNo(), 5);
    EXPECT_EQ(currentWidth->GetLineWidthNo(), 0);
    EXPECT_EQ(currentWidth->GetEntryZeroLineWidthNo(), 4);
    EXPECT_EQ(currentType->count(), current.GetLineTypeFeatureTable()->GetLineTypeSize());
    EXPECT_EQ(currentWidth->GetItemHeight(), 16);
}

TEST_F(CurrentLinePickersTest, AChoiceIsOneUndoStepAndTheSameOneNone)
{
    // Entry 0 is listed here, so row 3 is also number 3.
    ChooseRow(currentWidth, 3);
    EXPECT_EQ(current.GetCurrentLineWidthNo(), 3);
    EXPECT_EQ(currentWidth->GetLineWidthNo(), 3);
    EXPECT_EQ(current.UndoNames(), (std::vector<std::string>{""}));
    // The owner hears the selection change twice.
    EXPECT_EQ(notices, (std::vector<std::string>{"currentWidth", "currentWidth"}));
    ChooseRow(currentWidth, 3);
    // Choosing the number that is already current adds no second step.
    EXPECT_EQ(current.UndoNames().size(), 1u);

    ChooseRow(currentType, 9);
    EXPECT_EQ(current.GetCurrentLineTypeNo(), 9);
    // The line type makes its own step beside the one for the width.
    EXPECT_EQ(current.UndoNames().size(), 2u);
    // Rebinding the same document changes nothing; another document is shown at once.
    currentType->SetDocument(&current);
    EXPECT_EQ(currentType->GetLineTypeNo(), 9);
    currentType->SetDocument(nullptr);
    // Unbinding empties the list and the number; the 9 stays with the document.
    EXPECT_EQ(currentType->GetLineTypeNo(), 0x7FFF);
    EXPECT_EQ(currentType->count(), 0);
}

} // namespace
