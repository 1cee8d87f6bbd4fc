// The colour picker: its number mappings, the palettes' layout and placement, and choosing in
// the palettes with the mouse and the keys.
#include "CSelectColorComboBox.h"
#include "CSelectColorWnd.h"

#include "CannedDialogService.h"
#include "ColorFeatureTable.h"
#include "Cp932.h"
#include "TreeTestUtil.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The picker and its two palettes are checked from the inside out: first what the numbers mean and
// which colour each gives, then the pure layout and placement functions, then real mouse and key
// events on open palettes. In the choice tests an event goes to the palette, Settle() lets the
// outcome reach the combo box, and the number and the order of the recorded notices are compared.
// CurrentColorTest repeats this with a picker bound to a document. The number 0x7FFF stands for no
// colour throughout, and 0 for the colour by layer.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The window round the picker: counts the keys that reach it.
class PickerHost : public QWidget {
public:
    // Stays 0 when the picker and its palette use up the keys themselves, since Qt hands an
    // ignored key on to the parent widget.
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->accept();
    }
};

// Lets the palette's report and its deletion happen.
void Settle()
{
    treetest::Pump();
}

// Layout rectangles are measured from the content's corner, but mouse events use widget
// coordinates, so the offset of the frame is added.
QPoint Centre(const QRect& contentRect)
{
    return contentRect.center() + CSelectColorWnd::ContentOrigin();
}

TEST(SelectColorComboBoxTest, NumbersWithoutATable)
{
    CSelectColorComboBox combo;
    combo.SetColorTable(nullptr);
    // A setter returns 0 when there is no table to look in, and the number stays at none.
    EXPECT_EQ(combo.SetColorNo(5), 0);
    EXPECT_EQ(combo.SetEntryZeroColorNo(5), 0);
    EXPECT_EQ(combo.GetColorNo(), 0x7FFF);
    EXPECT_EQ(combo.GetEntryZeroColorNo(), 0x7FFF);
    COLORREF color = 0;
    EXPECT_EQ(combo.GetColor(color), 0x7FFF);
    // GetColor() writes to its argument even when there is no colour: the 0 set above is replaced
    // by 0xFFFFFFFF.
    EXPECT_EQ(color, 0xFFFFFFFFu);
    combo.SetColorRef(RGB(1, 2, 3));
    // Without a table the colour given is not kept as the free colour either.
    EXPECT_EQ(combo.GetFreeColor(), 0u);
}

TEST(SelectColorComboBoxTest, ColoursOfTheNumbers)
{
    ColorFeatureTable table;
    table.InitializeColors();
    CSelectColorComboBox combo;
    combo.SetColorTable(&table);
    // Gives number 0 something to stand for; the first case below expects the colour of entry 3.
    ASSERT_EQ(combo.SetEntryZeroColorNo(3), 1);
    combo.SetColorRef(RGB(1, 2, 3)); // in no entry: the free colour, number -1
    EXPECT_EQ(combo.GetColorNo(), -1);
    EXPECT_EQ(combo.GetFreeColor(), RGB(1, 2, 3));
    struct Case {
        int number;
        COLORREF color;
    };
    const Case cases[] = {
        {0, table.GetColorRef(3)},     // by layer: the entry-zero colour
        {1, table.GetColorRef(1)},
        {256, table.GetColorRef(256)},
        {-1, RGB(1, 2, 3)},            // 0xFFFF as a 16-bit number: the free colour
        {0xFFFF, RGB(1, 2, 3)},
        {0x7FFF, 0xFFFFFFFF},
        {300, 0xFFFFFFFF},             // a user number above 256 has no colour
    };
    for (const Case& c : cases) {
        ASSERT_EQ(combo.SetColorNo(c.number), 1);
        // Starts from 0 in each round, so a colour left by the previous case cannot pass for this
        // one's.
        COLORREF color = 0;
        // The number comes back as it was set, even when it has no colour: 300 returns 300 with
        // 0xFFFFFFFF. A caller has to look at the colour to know whether there is one.
        EXPECT_EQ(combo.GetColor(color), c.number);
        EXPECT_EQ(color, c.color) << c.number;
    }
    // Without an entry-zero colour, 0 has none either.
    combo.SetEntryZeroColorNo(0x7FFF);
    // With entry zero emptied, the same 0 that gave the colour of entry 3 in the table of cases
    // now gives none.
    combo.SetColorNo(0);
    COLORREF color = 0;
    combo.GetColor(color);
    EXPECT_EQ(color, 0xFFFFFFFFu);

    // A colour of the table gives its number and stays the free colour.
    combo.SetColorRef(table.GetColorRef(5));
    // The table is searched for the colour, and a hit gives the number of its entry in place of
    // -1.
    EXPECT_EQ(combo.GetColorNo(), 5);
    EXPECT_EQ(combo.GetFreeColor(), table.GetColorRef(5));
}

TEST(SelectColorComboBoxTest, EntryZeroOnlyWhereAllowed)
{
    ColorFeatureTable table;
    table.InitializeColors();
    CSelectColorComboBox combo(true, true, false, true);
    combo.SetColorTable(&table);
    EXPECT_EQ(combo.SetEntryZeroColorNo(7), 1);
    EXPECT_EQ(combo.GetEntryZeroColorNo(), 7);
    // Setting 0x7FFF succeeds and clears the entry-zero number, which makes the next check start
    // from none.
    EXPECT_EQ(combo.SetEntryZeroColorNo(0x7FFF), 1);
    EXPECT_EQ(combo.GetEntryZeroColorNo(), 0x7FFF);
    combo.SetAllowEntryZero(false);
    // The result is still 1 although the 7 is not kept, so it cannot be read as a sign that the
    // number was stored.
    EXPECT_EQ(combo.SetEntryZeroColorNo(7), 1);
    EXPECT_EQ(combo.GetEntryZeroColorNo(), 0x7FFF);
    // Dropping the table leaves no colour.
    combo.SetColorTable(nullptr);
    EXPECT_EQ(combo.GetEntryZeroColorNo(), 0x7FFF);
}

TEST(SelectColorComboBoxTest, NumbersOutsideTheTablePaintAsNone)
{
    ColorFeatureTable table;
    table.InitializeColors();
    CSelectColorComboBox combo;
    combo.resize(200, 24);
    combo.SetColorTable(&table);
    // Sets both numbers and draws the box into an image, so two states can be compared pixel by
    // pixel.
    auto picture = [&combo](int number, int entryZero) {
        combo.SetColorNo(number);
        combo.SetEntryZeroColorNo(entryZero);
        return combo.grab().toImage();
    };
    // A number with no table entry shows nothing, as none does.
    const QImage none = picture(0x7FFF, 3);
    for (int number : {300, 257, -7})
        EXPECT_EQ(picture(number, 3), none) << number;
    // Guards the loop above: if the box painted the same for every number, those comparisons would
    // hold without proving anything.
    EXPECT_NE(picture(5, 3), none);
    // By layer with an entry-zero number outside the table: "レイヤ色" without a swatch.
    const QImage bare = picture(0, 0x7FFF);
    for (int entryZero : {300, -5, 0})
        EXPECT_EQ(picture(0, entryZero), bare) << entryZero;
    // The same guard for the swatch: a valid entry-zero number must change the picture.
    EXPECT_NE(picture(0, 3), bare);
}

TEST(SelectColorWndTest, PaletteLayout)
{
    const SelectColorWndLayout withLayer = LayoutSelectColorWnd(true);
    // From top to bottom: the layer button ends at 2 + 24 = 26, the grid starts at 31 and ends at
    // 67, the bottom button runs from 72 to 96, and a margin of 2 gives 98.
    EXPECT_EQ(withLayer.clientHeight, 98);
    EXPECT_EQ(withLayer.layerButton, QRect(2, 2, 148, 24));
    EXPECT_EQ(withLayer.grid, QRect(2, 31, 154, 36));
    EXPECT_EQ(withLayer.bottomButton, QRect(2, 72, 148, 24));
    ASSERT_EQ(withLayer.cells.size(), 16u);
    // Two rows of eight cells of 18 pixels, row by row.
    EXPECT_EQ(withLayer.cells[0].rect, QRect(2, 31, 18, 18));
    EXPECT_EQ(withLayer.cells[0].colorNo, 1);
    // The eighth cell starts at 2 + 7 × 18 = 128; the ninth goes back to the left edge, 18 pixels
    // lower.
    EXPECT_EQ(withLayer.cells[7].rect, QRect(128, 31, 18, 18));
    EXPECT_EQ(withLayer.cells[8].rect, QRect(2, 49, 18, 18));
    EXPECT_EQ(withLayer.cells[15].colorNo, 16);

    const SelectColorWndLayout bare = LayoutSelectColorWnd(false);
    // Without the layer button everything moves up by 29 pixels, the grid from 31 to 2 and the
    // button from 72 to 43, so the height falls from 98 to 69.
    EXPECT_EQ(bare.clientHeight, 69);
    EXPECT_FALSE(bare.hasLayerButton);
    EXPECT_EQ(bare.cells[0].rect, QRect(2, 2, 18, 18));
    EXPECT_EQ(bare.bottomButton, QRect(2, 43, 148, 24));

    // The extra palette runs down its columns: 17 to 26 in the first.
    const std::vector<SelectColorCell> extra = LayoutSelectExtraColorCells();
    ASSERT_EQ(extra.size(), 240u);
    EXPECT_EQ(extra[0].colorNo, 17);
    EXPECT_EQ(extra[0].rect, QRect(2, 2, 18, 18));
    EXPECT_EQ(extra[9].colorNo, 26);
    // The tenth cell closes the first column at 2 + 9 × 18 = 164, and the next one starts a column
    // 18 pixels to the right. The 240 cells fill 24 such columns, the last at 2 + 23 × 18 = 416.
    EXPECT_EQ(extra[9].rect, QRect(2, 164, 18, 18));
    EXPECT_EQ(extra[10].rect, QRect(20, 2, 18, 18));
    EXPECT_EQ(extra[239].colorNo, 256);
    EXPECT_EQ(extra[239].rect, QRect(416, 164, 18, 18));
    CSelectColorWnd palette(nullptr);
    CSelectExtraColorWnd extraWnd(&palette);
    EXPECT_EQ(extraWnd.GetColumnCount(), 24);
}

TEST(SelectColorWndTest, PlacementInTheWorkArea)
{
    // The palette is 158 wide and 6 higher than its client height, so 98 becomes 104. At x = 900
    // it would reach 1058, past 1000, so its right edge is put on the box's: 980 − 158 = 822. A
    // box wider than the palette is left out of that rule. At y = 750 the bottom would be 770 +
    // 104 = 874, past 800, so the palette goes above, to 750 − 104 = 646. With height 75 the
    // palette under y = 720 ends at 795 and stays below.
    const QRect work(0, 0, 1000, 800);
    struct Case {
        const char* what;
        QRect combo;
        int clientHeight;
        QRect placed;
    };
    const Case cases[] = {
        {"below at the left edge", QRect(100, 100, 120, 20), 98, QRect(100, 120, 158, 104)},
        {"near the right edge: right-aligned", QRect(900, 100, 80, 20), 98, QRect(822, 120, 158, 104)},
        {"a wide box keeps its left edge", QRect(900, 100, 200, 20), 98, QRect(900, 120, 158, 104)},
        {"near the bottom: above", QRect(100, 750, 120, 20), 98, QRect(100, 646, 158, 104)},
        {"without the layer button it fits", QRect(100, 700, 120, 20), 69, QRect(100, 720, 158, 75)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceSelectColorWnd(c.combo, c.clientHeight, work), c.placed) << c.what;

    // The extra palette (442 × 190 inside its frame) by the same rules, from the palette.
    EXPECT_EQ(PlaceSelectExtraColorWnd(QRect(100, 120, 158, 104), work), QRect(100, 224, 448, 196));
    // Starting at 822 it would end at 1270, so it is right-aligned with the palette: 980 − 448 =
    // 532. In the next case, 750 + 196 is past 800, which puts it above at 646 − 196 = 450.
    EXPECT_EQ(PlaceSelectExtraColorWnd(QRect(822, 120, 158, 104), work), QRect(532, 224, 448, 196));
    EXPECT_EQ(PlaceSelectExtraColorWnd(QRect(100, 646, 158, 104), work), QRect(100, 450, 448, 196));
    // A work area that does not start at 0.
    EXPECT_EQ(PlaceSelectColorWnd(QRect(1900, 100, 80, 20), 98, QRect(1000, 0, 1000, 800)), QRect(1822, 120, 158, 104));
}

TEST(SelectColorWndTest, TipTexts)
{
    ColorFeatureTable table;
    table.InitializeColors();
    // The first flag adds the number and the second the name. The line break appears only when
    // both are asked for.
    EXPECT_EQ(SelectColorTipText(&table, 2, true, true), U("2: 赤\n(R: 255, G: 0, B: 0)"));
    EXPECT_EQ(SelectColorTipText(&table, 2, true, false), U("2: (R: 255, G: 0, B: 0)"));
    EXPECT_EQ(SelectColorTipText(&table, 2, false, true), U("赤(R: 255, G: 0, B: 0)"));
    EXPECT_EQ(SelectColorTipText(&table, 2, false, false), U("(R: 255, G: 0, B: 0)"));
    // An empty text is the answer both for a number outside the table and for a missing table.
    EXPECT_TRUE(SelectColorTipText(&table, 300, true, true).isEmpty());
    EXPECT_TRUE(SelectColorTipText(nullptr, 2, true, true).isEmpty());
}

// Choosing in the palettes of a picker in an active window.
class SelectColorChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is filled before MakeCombo() gives it to the picker, which looks up its
        // numbers there.
        table.InitializeColors();
        MakeCombo(new CSelectColorComboBox(true, true, false, true, &host));
        host.resize(300, 200);
        host.show();
        QApplication::setActiveWindow(&host);
        // Focus and key events depend on the window being active, so a test does not begin without
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        combo->setFocus();
    }
    void TearDown() override
    {
        // A test that stopped early may leave a palette open; it is closed while its combo box
        // still exists.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // Runs the pending deletions before the members go.
        Settle();
    }

    void MakeCombo(CSelectColorComboBox* made)
    {
        // Lets a test swap the picker for another form. On the first call the pointer is null and
        // the delete does nothing.
        delete combo;
        combo = made;
        combo->setGeometry(10, 10, 160, 24);
        combo->SetColorTable(&table);
        combo->SetColorNo(3);
        combo->SetEntryZeroColorNo(4);
        // A fixed, large work area keeps the palette below the box and left-aligned, whatever the
        // size of the screen.
        combo->SetWorkArea(QRect(0, 0, 4000, 4000));
        // A child added to a window that is already visible stays hidden until it is shown.
        combo->show();
        // Cleared before the signals are connected, so the notices of a replaced picker do not
        // count.
        notices.clear();
        QObject::connect(combo, &CSelectColorComboBox::closeUp, [this] { notices.push_back("closeUp"); });
        QObject::connect(combo, &CSelectColorComboBox::selEndOk, [this] { notices.push_back("selEndOk"); });
        QObject::connect(combo, &QComboBox::activated, [this](int) { notices.push_back("activated"); });
    }

    // Opens the palette directly, without the click. It returns a value, so it can use only the
    // non-fatal checks; a null palette is reported here and would then fail in the caller.
    CSelectColorWnd* Open()
    {
        combo->ShowColorWnd();
        CSelectColorWnd* palette = combo->GetDropDown();
        EXPECT_NE(palette, nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), palette);
        return palette;
    }

    static QRect CellRect(const CSelectColorWnd& palette, int colorNo)
    {
        for (const SelectColorCell& cell : palette.GetLayout().cells)
            if (cell.colorNo == colorNo)
                return cell.rect;
        // Reports the missing cell and goes on with an empty rectangle, as a fatal check cannot be
        // used in a function that returns a value.
        ADD_FAILURE() << "no cell " << colorNo;
        return QRect();
    }

    // Declared before the host, so it is destroyed after it: the picker, a child of the host, has
    // its table until its own end.
    ColorFeatureTable table;
    PickerHost host;
    // Belongs to the host as a child widget; this is only a way to reach it.
    CSelectColorComboBox* combo = nullptr;
    std::vector<std::string> notices;
};

TEST_F(SelectColorChoiceTest, AClickOpensThePaletteBelowWithTheCurrentColour)
{
    QTest::mouseClick(combo, Qt::LeftButton);
    auto* palette = qobject_cast<CSelectColorWnd*>(QApplication::activePopupWidget());
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette, combo->GetDropDown());
    EXPECT_EQ(palette->GetCurrentColorNo(), 3);
    EXPECT_EQ(palette->GetEntryZeroColorNo(), 4);
    EXPECT_EQ(palette->GetLayout().clientHeight, 98);
    // The box is 24 high, so the point (0, 24) is the first row under it. The size is the client
    // height of 98 plus 6 for the frame.
    EXPECT_EQ(palette->geometry(), QRect(combo->mapToGlobal(QPoint(0, 24)), QSize(158, 104)));
    // The combo box keeps the focus.
    EXPECT_EQ(QApplication::focusWidget(), combo);
}

TEST_F(SelectColorChoiceTest, TheLayerButtonChoosesZero)
{
    CSelectColorWnd* palette = Open();
    // Becomes null when the palette is destroyed, which lets the last check show that it was
    // deleted and not just hidden.
    QPointer<CSelectColorWnd> alive(palette);
    QTest::mouseClick(palette, Qt::LeftButton, {}, Centre(palette->GetLayout().layerButton));
    Settle();
    EXPECT_EQ(combo->GetColorNo(), 0);
    // The close-up is heard first, then the choice. A listener on closeUp therefore cannot yet
    // tell a choice from a cancel.
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp", "selEndOk", "activated"}));
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(SelectColorChoiceTest, ACellChoosesItsColour)
{
    CSelectColorWnd* palette = Open();
    // The move marks the cell under the pointer before the click chooses it.
    QTest::mouseMove(palette, Centre(CellRect(*palette, 12)));
    EXPECT_EQ(palette->GetHotColorNo(), 12);
    QTest::mouseClick(palette, Qt::LeftButton, {}, Centre(CellRect(*palette, 12)));
    Settle();
    EXPECT_EQ(combo->GetColorNo(), 12);
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp", "selEndOk", "activated"}));
}

TEST_F(SelectColorChoiceTest, TheExtraPaletteChoosesAndClosesBoth)
{
    CSelectColorWnd* palette = Open();
    QPointer<CSelectColorWnd> alive(palette);
    QTest::mouseClick(palette, Qt::LeftButton, {}, Centre(palette->GetLayout().bottomButton));
    QPointer<CSelectExtraColorWnd> extra(palette->GetExtraWnd());
    // Fatal, because the lines below use the pointer.
    ASSERT_FALSE(extra.isNull());
    EXPECT_TRUE(extra->isVisible());
    // QRect::bottomLeft() is the last row inside the rectangle, so one more pixel leads to the row
    // just below the palette.
    EXPECT_EQ(extra->geometry(), QRect(palette->geometry().bottomLeft() + QPoint(0, 1), QSize(448, 196)));
    // Opening the extra palette is not a choice, and the first palette stays open.
    EXPECT_TRUE(notices.empty());

    // The palette holds the mouse: a point over the extra palette reaches it by its screen position.
    QRect cell;
    // Number 200 is the cell at index 200 − 17 = 183: column 18, row 3, so its corner is at x = 2
    // + 18 × 18 = 326 and y = 2 + 3 × 18 = 56.
    for (const SelectColorCell& c : extra->GetCells())
        if (c.colorNo == 200)
            cell = c.rect;
    const QPoint global = extra->mapToGlobal(cell.center() + CSelectColorWnd::ContentOrigin());
    // The event is sent to the palette, so the screen point is turned into the palette's
    // coordinates, where it lies outside its own rectangle.
    QTest::mouseMove(palette, palette->mapFromGlobal(global));
    EXPECT_EQ(extra->GetHotColorNo(), 200);
    QTest::mouseClick(palette, Qt::LeftButton, {}, palette->mapFromGlobal(global));
    Settle();
    EXPECT_EQ(combo->GetColorNo(), 200);
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp", "selEndOk", "activated"}));
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(extra.isNull());
}

TEST_F(SelectColorChoiceTest, FreeColourFormAsksTheColourDialog)
{
    // This form replaces the one from SetUp(); its bottom button leads to the colour dialog
    // instead of the extra palette.
    MakeCombo(new CSelectColorComboBox(false, false, true, true, &host));
    combo->SetColorRef(RGB(10, 20, 30));
    CannedDialogService dialogs;
    // The service is in place before the palette opens, so the colour question goes to it and no
    // real dialog appears.
    ScopedDialogService scope(&dialogs);

    // Cancelled: nothing changes, only the close-up is heard.
    CSelectColorWnd* palette = Open();
    EXPECT_TRUE(palette->IsOtherColorMode());
    QTest::mouseClick(palette, Qt::LeftButton, {}, Centre(palette->GetLayout().bottomButton));
    Settle();
    // Fatal, since the next line reads the first element. The dialog was offered the free colour
    // as its start.
    ASSERT_EQ(dialogs.colorsAsked.size(), 1u);
    EXPECT_EQ(dialogs.colorsAsked[0], RGB(10, 20, 30));
    EXPECT_EQ(combo->GetColorNo(), -1);
    EXPECT_EQ(combo->GetFreeColor(), RGB(10, 20, 30));
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp"}));
    EXPECT_EQ(combo->GetDropDown(), nullptr);

    // Chosen: the colour becomes the free colour.
    combo->SetColorNo(2);
    // The number was just set to 2, so the −1 found below must come from the new choice and not
    // from the first half.
    notices.clear();
    dialogs.colorAnswer = IDOK;
    dialogs.chosenColor = RGB(200, 100, 50);
    palette = Open();
    QTest::mouseClick(palette, Qt::LeftButton, {}, Centre(palette->GetLayout().bottomButton));
    Settle();
    EXPECT_EQ(combo->GetColorNo(), -1);
    EXPECT_EQ(combo->GetFreeColor(), RGB(200, 100, 50));
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp", "selEndOk", "activated"}));
}

TEST_F(SelectColorChoiceTest, EscCancelsAndGoesNoFurther)
{
    CSelectColorWnd* palette = Open();
    QTest::keyClick(palette, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(combo->GetColorNo(), 3);
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp"}));
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Esc at the combo box while the palette is open: the same.
    notices.clear();
    Open();
    // The key goes to the combo box, which holds the focus while the palette is open, and has to
    // close it from there.
    QTest::keyClick(combo, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp"}));
    // Covers both halves: neither Esc got through to the window, where it might close a dialog
    // round the picker.
    EXPECT_EQ(host.keys, 0);
}

TEST_F(SelectColorChoiceTest, AClickOutsideCancels)
{
    CSelectColorWnd* palette = Open();
    // Negative coordinates lie above and to the left of the palette, so the click hits none of its
    // parts.
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(-40, -40));
    Settle();
    EXPECT_EQ(combo->GetColorNo(), 3);
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp"}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(SelectColorChoiceTest, WithoutATableTheNumberComesAfterTheNotices)
{
    combo->SetColorTable(nullptr);
    // A value that is neither none nor a cell's number, so it would show if the handler had not
    // run.
    int seen = -2;
    QObject::connect(combo, &CSelectColorComboBox::selEndOk, [this, &seen] { seen = combo->GetColorNo(); });
    CSelectColorWnd* palette = Open();
    QTest::mouseClick(palette, Qt::LeftButton, {}, Centre(CellRect(*palette, 6)));
    Settle();
    // While selEndOk is being sent the picker still reports none, not the 6 that was clicked. A
    // listener here cannot rely on the number when there is no table.
    EXPECT_EQ(seen, 0x7FFF);
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp", "selEndOk", "activated"}));
}

// The current-colour form over a document.
class CurrentColorTest : public SelectColorChoiceTest {
protected:
    void SetUp() override
    {
        SelectColorChoiceTest::SetUp();
        // Layer l1 gets colour 6 and the current colour is 0, by layer, so the picker should show
        // 0 with 6 behind it.
        document.SetLayerColorNo(document.l1, 6, 0);
        document.SetCurrentColorNo(0);
        // The preparation above must not count in the test that reads the undo steps.
        document.ClearUndoRedoHistory();
        current = new CSelectCurrentColorComboBox(&host);
        // Deletes the plain picker from the base class. The new one starts with 3 and 4 from
        // MakeCombo(), so the values a test sees after SetDocument() come from the document.
        MakeCombo(current);
    }

    treetest::LayerDocument document;
    CSelectCurrentColorComboBox* current = nullptr;
};

TEST_F(CurrentColorTest, ShowsTheLayerColourOnEntryZero)
{
    current->SetDocument(&document);
    EXPECT_EQ(current->GetColorNo(), 0);
    EXPECT_EQ(current->GetEntryZeroColorNo(), 6);
    COLORREF color = 0;
    current->GetColor(color);
    // The number 0 is followed to the entry-zero number 6 and looked up in the document's own
    // table.
    EXPECT_EQ(color, document.GetColorFeatureTable()->GetColorRef(6));
}

TEST_F(CurrentColorTest, AChoiceIsOneUndoStep)
{
    current->SetDocument(&document);
    CSelectColorWnd* palette = Open();
    QTest::mouseClick(palette, Qt::LeftButton, {}, Centre(CellRect(*palette, 9)));
    Settle();
    // The choice is written to the document, and the picker agrees with it afterwards.
    EXPECT_EQ(document.GetCurrentColorNo(), 9);
    EXPECT_EQ(current->GetColorNo(), 9);
    // One step, without a name.
    EXPECT_EQ(document.UndoNames(), (std::vector<std::string>{""}));
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp", "selEndOk", "activated"}));
}

TEST_F(CurrentColorTest, WithoutADocumentAChoiceDoesNothing)
{
    current->SetDocument(nullptr);
    // The table is given by hand, since there is no document to supply one, and the number 3 is
    // there to be kept.
    current->SetColorTable(&table);
    current->SetColorNo(3);
    CSelectColorWnd* palette = Open();
    QTest::mouseClick(palette, Qt::LeftButton, {}, Centre(CellRect(*palette, 9)));
    Settle();
    EXPECT_EQ(current->GetColorNo(), 3);
    // Not even the close-up is heard, unlike a cancel with Esc or an outside click.
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(current->GetDropDown(), nullptr);
    EXPECT_EQ(document.GetCurrentColorNo(), 0);
}

// The service's colour dialog starts at the colour given and gives back the one chosen; a
// cancel keeps the colour.
TEST(ColorChoiceTest, TheColourDialogStartsAtTheColourAndGivesTheChosenOne)
{
    class ChoosingService : public QtDialogService {
    public:
        // Stands in for running the dialog: the real QColorDialog is built by the service, but it
        // is read and answered here without waiting for a user.
        int DoModal(QDialog* dialog) override
        {
            auto* colours = qobject_cast<QColorDialog*>(dialog);
            if (colours == nullptr)
                return QDialog::Rejected;
            // Read before anything is changed, so it holds the colour the dialog was opened with.
            shown = colours->currentColor();
            if (!accept)
                return QDialog::Rejected;
            // Set before accept(), which takes the current colour as the one chosen.
            colours->setCurrentColor(QColor(10, 200, 30));
            colours->accept();
            return colours->result();
        }
        QColor shown;
        bool accept = true;
    };
    ChoosingService service;
    COLORREF color = RGB(1, 2, 3);
    EXPECT_EQ(service.ChooseColor(nullptr, color), IDOK);
    EXPECT_EQ(service.shown, QColor(1, 2, 3));
    EXPECT_EQ(color, RGB(10, 200, 30));

    service.accept = false;
    // The call starts from the colour chosen before. A cancel must leave the argument as it is, so
    // the same colour is expected again.
    EXPECT_EQ(service.ChooseColor(nullptr, color), IDCANCEL);
    EXPECT_EQ(color, RGB(10, 200, 30));
}

} // namespace
