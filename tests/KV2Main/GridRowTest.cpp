// The grid's row records: cells by kind, commits from editors, clearing, measuring and copies.
#include "GridTestUtil.h"

#include "GridValue.h"

#include <QComboBox>
#include <QDate>
#include <QFontMetricsF>
#include <QLineEdit>

#include <cmath>
#include <optional>

namespace {

// Column positions of the fixture grid.
enum : int {
    // These values are passed to InsertColumn as positions in SetUp, and each one is the next free
    // position there, so the enum order and the insertion order must stay the same. A new column
    // needs an entry before kColumnCount and an insertion at the matching place.
    kEdit = 0,  // kind 1
    kMultiLine, // kind 2
    kList,      // kind 4 without item data
    kListData,  // kind 4 with item data 10, 20, 30
    kCycle,     // kind 7
    kDate,      // kind 9
    kCheck,     // kind 6
    kRadio,     // kind 8
    kReadOnly,  // kind 0
    kCombo,     // kind 5
    kColumnCount
};

// Gives each test a grid with one column per case in the enum above and a single empty row. Tests
// put values into that row and then read, paint, measure, commit or clear them. Painted cells are
// judged by comparing whole images with PaintText, so no reference pictures are needed.
class GridRowTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        grid->InsertColumn(kEdit, MakeGridColumn(GridKindEdit));
        grid->InsertColumn(kMultiLine, MakeGridColumn(GridKindMultiLineEdit));
        CGridColumn list = MakeGridColumn(GridKindDropDownList);
        list.SetChoices({"a", "b", "c"});
        list.SetDisplayTexts({"赤", "緑", "青"});
        grid->InsertColumn(kList, list);
        // Copied after the choices are set, so both list columns share a, b and c and differ only
        // in display texts and item data.
        CGridColumn listData = list;
        listData.SetDisplayTexts({"十", "二十", "三十"});
        listData.SetItemData({10, 20, 30});
        grid->InsertColumn(kListData, listData);
        CGridColumn cycle = MakeGridColumn(GridKindCycleChoice);
        // Choices and display texts differ on purpose: reading and measuring use the choice,
        // drawing uses the display text, and a mix-up would show.
        cycle.SetChoices({"一", "二", "三"});
        cycle.SetDisplayTexts({"D1", "D2", "D3"});
        grid->InsertColumn(kCycle, cycle);
        grid->InsertColumn(kDate, MakeGridColumn(GridKindDate));
        grid->InsertColumn(kCheck, MakeGridColumn(GridKindCheckBox));
        grid->InsertColumn(kRadio, MakeGridColumn(GridKindRadio));
        grid->InsertColumn(kReadOnly, MakeGridColumn(GridKindText));
        CGridColumn combo = MakeGridColumn(GridKindDropDownCombo);
        combo.SetChoices({"x", "y"});
        grid->InsertColumn(kCombo, combo);
        // Catches an enum entry without its insertion, or the reverse, before a test works on the
        // wrong column.
        ASSERT_EQ(grid->GetColumnCount(), kColumnCount);
        grid->InsertRow(0, CGridRow(), TRUE);
        // The grid stores its own copy of the inserted record, so the pointer has to be fetched
        // from the grid afterwards.
        row = grid->GetRow(0);
    }

    /// The cell painted alone, 80 by 20 on white.
    QImage PaintCell(CGridRow& record, int column, const CGridColumn& columnRecord)
    {
        // Format_RGB32 has no alpha, so pixels can be compared directly with opaque qRgb values.
        QImage image(80, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        record.DrawCell(painter, 0, column, columnRecord, QRectF(0, 0, 80, 20), GridTestFont(), QBrush(Qt::black));
        return image;
    }
    /// A kind-1 cell holding the text, painted alone; a blank cell without text.
    QImage PaintText(const std::optional<QString>& text)
    {
        CGridRow plain;
        // Without SetValue the record has no cell at all, which is what makes the blank reference
        // image.
        if (text)
            plain.SetValue(0, *text);
        return PaintCell(plain, 0, MakeGridColumn(GridKindEdit));
    }
    QVariant Value(int column) const
    {
        // GetValue leaves its output alone when the cell is missing, so the result is then an
        // invalid variant, the same as for a cell holding an empty value.
        QVariant value;
        row->GetValue(column, value);
        return value;
    }
    QSize Measure(int column)
    {
        // Measuring takes a painter, so a small image serves as its device. The content size may
        // exceed these 10 by 10 pixels, as nothing is drawn.
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter painter(&image);
        return row->MeasureCell(painter, 0, column, QRectF(0, 0, 60, 20), GridTestFont());
    }

    // Owned by the grid and set in SetUp; tests must not delete it.
    CGridRow* row = nullptr;
};

// One value put into one column, with what reading and painting must give. The two expectations
// are separate because a cycle column reads the choice but paints the display text.
struct CellTextCase {
    const char* name;
    int column;
    QVariant value;
    // Tells whether the value could be read for the column's kind, not whether there is text: item
    // data 25 gives 1 with an empty text, while "abc" in a list column gives 0.
    int textResult;
    const char* text;             // what GetText reads
    std::optional<QString> drawn; // what the cell shows; none for nothing
};

TEST_F(GridRowTest, EachKindReadsAndDrawsItsText)
{
    // In the item data column 20 is the second of 10, 20, 30 and so gives the second text, while
    // 25 matches none. Without item data the value is itself the index, so 1 gives the second text
    // and 3 is just past the last.
    const CellTextCase cases[] = {
        {"two lines show the first", kMultiLine, QString("上の行\n下の行"), 1, "上の行", QString("上の行")},
        {"list without item data by index", kList, 1, 1, "緑", QString("緑")},
        {"list with item data by data", kListData, 20, 1, "二十", QString("二十")},
        {"list value matching no data", kListData, 25, 1, "", std::nullopt},
        {"list index past the texts", kList, 3, 1, "", std::nullopt},
        {"cycle reads the choice, shows the display text", kCycle, 1, 1, "二", QString("D2")},
        {"cycle past its choices", kCycle, 5, 1, "", std::nullopt},
        {"cycle below its choices", kCycle, -1, 1, "", std::nullopt},
        {"date", kDate, QDate(2024, 3, 5), 1, "2024/3/5", QString("2024/3/5")},
        {"number in a text column", kEdit, 5, 1, "5", QString("5")},
        {"read-only text", kReadOnly, QString("名前"), 1, "名前", QString("名前")},
        {"text that is no number reads as empty", kList, QString("abc"), 0, "", std::nullopt},
        {"text that is no date reads as empty", kDate, QString("later"), 0, "", std::nullopt},
    };
    for (const CellTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces whatever an earlier case left in the same column, so the cases do not depend on
        // their order.
        row->SetValue(c.column, c.value);
        // A text left over from before the call would show that GetText skipped its output; it has
        // to be emptied even when the result is 0.
        QString text = "stale";
        EXPECT_EQ(row->GetText(0, c.column, text), c.textResult);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        // The reference is a kind-1 cell with the expected text, so the kinds must agree with it
        // in font, colour and position to the pixel.
        EXPECT_EQ(PaintCell(*row, c.column, *grid->GetColumn(c.column)), PaintText(c.drawn));
    }
}

TEST_F(GridRowTest, CheckAndRadioCellsShowTheirImageCentred)
{
    row->SetValue(kCheck, true);
    row->SetValue(kRadio, false);
    const QImage ticked = PaintCell(*row, kCheck, *grid->GetColumn(kCheck));
    const QImage empty = PaintCell(*row, kRadio, *grid->GetColumn(kRadio));
    // 80 by 20 centres a 13-pixel image at (33, 3): its corners differ from the white around.
    EXPECT_NE(ticked.pixel(33 + 6, 3), qRgb(255, 255, 255));
    // The offsets are (80 - 13) / 2 = 33 and (20 - 13) / 2 = 3 in whole pixels. The image covers
    // columns 33 to 45, so 32 and 46 are the first ones outside, probed here at its middle row 9.
    EXPECT_EQ(ticked.pixel(32, 3 + 6), qRgb(255, 255, 255));
    EXPECT_EQ(ticked.pixel(46, 3 + 6), qRgb(255, 255, 255));
    EXPECT_NE(ticked, empty);
    QString text = "stale";
    // A check cell has no text form: the result is 0 and the output is emptied, although the cell
    // holds a value.
    EXPECT_EQ(row->GetText(0, kCheck, text), 0);
    EXPECT_EQ(text, QString());
    row->SetValue(kCheck, false);
    EXPECT_NE(PaintCell(*row, kCheck, *grid->GetColumn(kCheck)), ticked);
}

TEST_F(GridRowTest, MissingCellShowsNothingAndRefusesChanges)
{
    // The old content must survive: GetValue does not touch its output for a missing cell, whereas
    // GetText empties its own.
    QVariant value = QString("kept");
    EXPECT_EQ(row->GetValue(kEdit, value), 0);
    EXPECT_EQ(value, QVariant(QString("kept")));
    EXPECT_EQ(PaintCell(*row, kEdit, *grid->GetColumn(kEdit)), PaintText(std::nullopt));
    QLineEdit edit;
    edit.setText("new");
    // None of these calls may create the cell as a side effect or ask the parent; the cell count
    // and the notices below confirm both.
    EXPECT_EQ(row->StoreEditorValue(0, kEdit, GridKindEdit, &edit), 0);
    EXPECT_EQ(row->ClearValue(0, kEdit, GridKindEdit), 0);
    EXPECT_EQ(row->SetCheck(0, kCheck, TRUE), 0);
    EXPECT_EQ(row->SetChoice(0, kCycle, 1), 0);
    EXPECT_EQ(row->SetRadio(0, kRadio, TRUE), 0);
    EXPECT_EQ(row->GetCellCount(), 0);
    EXPECT_TRUE(window->notices.empty());

    // SetValue is what creates a cell, and a new cell starts out editable. The commit refused
    // above then succeeds with the same editor.
    EXPECT_EQ(row->SetValue(kEdit, QString("値")), 1);
    ASSERT_NE(row->FindCell(kEdit), nullptr);
    EXPECT_TRUE(row->FindCell(kEdit)->IsEditable());
    EXPECT_EQ(Value(kEdit), QVariant(QString("値")));
    EXPECT_EQ(row->StoreEditorValue(0, kEdit, GridKindEdit, &edit), 1);
    EXPECT_EQ(Value(kEdit), QVariant(QString("new")));
}

TEST_F(GridRowTest, LockedCellDrawsGreyedAndRefusesChanges)
{
    row->SetValue(kEdit, QString("WWW"));
    // Painted before locking, so that the black text pixels can be counted as the reference for
    // the grey ones.
    const QImage editable = PaintCell(*row, kEdit, *grid->GetColumn(kEdit));
    row->FindCell(kEdit)->SetEditable(FALSE);
    const QImage locked = PaintCell(*row, kEdit, *grid->GetColumn(kEdit));
    const QRgb face = GridTestPalette().color(QPalette::Button).rgb();
    const QRgb grey = GridTestPalette().color(QPalette::Disabled, QPalette::Text).rgb();
    // The fill spares the cell's top and left pixel.
    EXPECT_EQ(locked.pixel(0, 0), qRgb(255, 255, 255));
    // The button-coloured fill runs from (1, 1) to the last pixel (79, 19), leaving row 0 and
    // column 0 white.
    EXPECT_EQ(locked.pixel(1, 1), face);
    EXPECT_EQ(locked.pixel(79, 19), face);
    int greyPixels = 0, blackPixels = 0, blackBefore = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            // Each comparison adds 0 or 1, so the three sums are pixel counts.
            greyPixels += locked.pixel(x, y) == grey;
            blackPixels += locked.pixel(x, y) == qRgb(0, 0, 0);
            blackBefore += editable.pixel(x, y) == qRgb(0, 0, 0);
        }
    EXPECT_GT(blackBefore, 0);
    // Locking changes the text colour but not its place, so every fully black pixel must turn
    // fully grey. Blended edge pixels match neither colour and are left out of both counts.
    EXPECT_EQ(greyPixels, blackBefore);
    EXPECT_EQ(blackPixels, 0);

    QLineEdit edit;
    edit.setText("new");
    EXPECT_EQ(row->StoreEditorValue(0, kEdit, GridKindEdit, &edit), 0);
    EXPECT_EQ(row->ClearValue(0, kEdit, GridKindEdit), 0);
    // The value comes first because FindCell has nothing to lock until SetValue has made the cell.
    // The cycle cell holds an index, the other two a bool.
    for (int column : {kCheck, kCycle, kRadio}) {
        row->SetValue(column, column == kCycle ? QVariant(0) : QVariant(false));
        row->FindCell(column)->SetEditable(FALSE);
    }
    EXPECT_EQ(row->SetCheck(0, kCheck, TRUE), 0);
    EXPECT_EQ(row->SetChoice(0, kCycle, 2), 0);
    EXPECT_EQ(row->SetRadio(0, kRadio, TRUE), 0);
    EXPECT_EQ(Value(kEdit), QVariant(QString("WWW")));
    EXPECT_EQ(Value(kCheck), QVariant(false));
    EXPECT_EQ(Value(kCycle), QVariant(0));
    EXPECT_EQ(Value(kRadio), QVariant(false));
    // The lock is decided before the parent is asked, so a refused change sends no notice.
    EXPECT_TRUE(window->notices.empty());
}

TEST_F(GridRowTest, TextCommitAsksTheParentOnlyWhenTheTextChanged)
{
    row->SetValue(kEdit, QString("old"));
    QLineEdit edit;
    edit.setText("old");
    // Committing the text the cell already holds counts as success, so 1 means the editor's value
    // is accepted, not that something changed.
    EXPECT_EQ(row->StoreEditorValue(0, kEdit, GridKindEdit, &edit), 1);
    EXPECT_TRUE(window->notices.empty());

    edit.setText("new");
    // A nonzero answer from the parent refuses the change; 0 allows it.
    window->answer = 1;
    EXPECT_EQ(row->StoreEditorValue(0, kEdit, GridKindEdit, &edit), 0);
    EXPECT_EQ(Value(kEdit), QVariant(QString("old")));
    ASSERT_EQ(window->notices.size(), 1u);
    EXPECT_EQ(window->notices[0].code, GRIDN_VALUECHANGING);
    EXPECT_EQ(window->notices[0].row, 0);
    EXPECT_EQ(window->notices[0].column, kEdit);
    // The notice carries the proposed text while the cell still holds the old one, since the
    // parent decides before anything is stored.
    EXPECT_EQ(window->notices[0].value, QVariant(QString("new")));
    EXPECT_EQ(window->notices[0].controlId, 1004);

    window->answer = 0;
    EXPECT_EQ(row->StoreEditorValue(0, kEdit, GridKindEdit, &edit), 1);
    EXPECT_EQ(Value(kEdit), QVariant(QString("new")));
    // One notice for the refused commit and one for the allowed commit; the unchanged one added
    // none.
    EXPECT_EQ(window->notices.size(), 2u);
}

TEST_F(GridRowTest, TheOwnerHearsNoticesButTheParentDecidesChanges)
{
    RecordingGridSink owner;
    grid->SetOwner(&owner);
    row->SetValue(kEdit, QString("text"));
    // Goes through the grid and not row->ClearValue, as the changed notice to the owner is checked
    // here along with the question to the parent.
    EXPECT_EQ(grid->ClearCell(0, kEdit), 1);
    // The question goes to the parent window alone and the report to the owner alone; setting an
    // owner does not redirect the question.
    EXPECT_EQ(window->Codes(), std::vector<UINT>{GRIDN_VALUECHANGING});
    ASSERT_EQ(owner.Codes(), std::vector<UINT>{GRIDN_VALUECHANGED});
    EXPECT_EQ(owner.notices[0].row, 0);
    EXPECT_EQ(owner.notices[0].column, kEdit);
    // The changed notice names the cell but carries no value, unlike the changing notice with its
    // proposed text.
    EXPECT_FALSE(owner.notices[0].value.isValid());

    // A refused clear changes nothing and tells the owner nothing.
    row->SetValue(kEdit, QString("again"));
    window->answer = 1;
    EXPECT_EQ(grid->ClearCell(0, kEdit), 0);
    EXPECT_EQ(Value(kEdit), QVariant(QString("again")));
    EXPECT_EQ(owner.notices.size(), 1u);
}

TEST_F(GridRowTest, ListCommitStoresItemDataOrIndexWithoutAsking)
{
    for (int column : {kList, kListData})
        row->SetValue(column, 0);
    // One editor serves both columns, so the differing results come from the column's item data
    // and not from the editor.
    QComboBox combo;
    combo.addItems({"a", "b", "c"});
    combo.setCurrentIndex(-1);
    // An editor without a selection has nothing to store: the commit is refused and the cell keeps
    // its 0.
    EXPECT_EQ(row->StoreEditorValue(0, kListData, GridKindDropDownList, &combo), 0);
    EXPECT_EQ(Value(kListData), QVariant(0));

    combo.setCurrentIndex(2);
    EXPECT_EQ(row->StoreEditorValue(0, kListData, GridKindDropDownList, &combo), 1);
    // Index 2 is translated to the third item data, 30; in the column without item data the index
    // 2 itself is stored.
    EXPECT_EQ(Value(kListData), QVariant(30));
    EXPECT_EQ(row->StoreEditorValue(0, kList, GridKindDropDownList, &combo), 1);
    EXPECT_EQ(Value(kList), QVariant(2));
    EXPECT_TRUE(window->notices.empty());

    // Filling the editor finds the entry again: by item data, and by index without it.
    combo.setCurrentIndex(0);
    EXPECT_EQ(row->FillEditor(0, kListData, GridKindDropDownList, &combo), 1);
    EXPECT_EQ(combo.currentIndex(), 2);
    // No entry has item data 25. Filling still succeeds but removes the selection, and a commit
    // from that state would be refused as above.
    row->SetValue(kListData, 25);
    EXPECT_EQ(row->FillEditor(0, kListData, GridKindDropDownList, &combo), 1);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(GridRowTest, ComboCommitTakesTheTypedText)
{
    row->SetValue(kCombo, QString("x"));
    QComboBox combo;
    // Only an editable combo box can hold a text that is not among its items.
    combo.setEditable(true);
    combo.addItems({"x", "y"});
    EXPECT_EQ(row->FillEditor(0, kCombo, GridKindDropDownCombo, &combo), 1);
    EXPECT_EQ(combo.currentText(), "x");
    combo.setEditText("typed");
    EXPECT_EQ(row->StoreEditorValue(0, kCombo, GridKindDropDownCombo, &combo), 1);
    // The text itself is stored, not an index, so it need not be one of the column's choices x and
    // y.
    EXPECT_EQ(Value(kCombo), QVariant(QString("typed")));
    EXPECT_TRUE(window->notices.empty());
}

TEST_F(GridRowTest, ClearingFollowsTheKind)
{
    // Kind 4 without a default value refuses; with one it takes it.
    row->SetValue(kList, 2);
    EXPECT_EQ(row->ClearValue(0, kList, GridKindDropDownList), 0);
    EXPECT_EQ(Value(kList), QVariant(2));
    // Set on the grid's own column after the row was filled: the row looks the default up when it
    // clears.
    grid->GetColumn(kList)->SetDefaultValue(0);
    EXPECT_EQ(row->ClearValue(0, kList, GridKindDropDownList), 1);
    EXPECT_EQ(Value(kList), QVariant(0));

    row->SetValue(kDate, QDate(2024, 3, 5));
    EXPECT_EQ(row->ClearValue(0, kDate, GridKindDate), 1);
    // A cleared date becomes an invalid variant, whereas a cleared text becomes an empty string.
    EXPECT_FALSE(Value(kDate).isValid());

    row->SetValue(kReadOnly, QString("keep"));
    row->SetValue(kCheck, true);
    row->SetValue(kRadio, true);
    // These kinds report success yet keep their value, so a result of 1 does not prove that the
    // cell was emptied.
    for (int column : {kReadOnly, kCheck, kRadio})
        EXPECT_EQ(row->ClearValue(0, column, grid->GetColumn(column)->GetKind()), 1);
    EXPECT_EQ(Value(kReadOnly), QVariant(QString("keep")));
    EXPECT_EQ(Value(kCheck), QVariant(true));
    EXPECT_EQ(Value(kRadio), QVariant(true));

    // A text becomes the empty text when the parent allows it.
    row->SetValue(kEdit, QString("text"));
    window->answer = 1;
    EXPECT_EQ(row->ClearValue(0, kEdit, GridKindEdit), 0);
    EXPECT_EQ(Value(kEdit), QVariant(QString("text")));
    window->answer = 0;
    EXPECT_EQ(row->ClearValue(0, kEdit, GridKindEdit), 1);
    EXPECT_EQ(Value(kEdit), QVariant(QString()));
    // The notices have gathered since the start of the test, so two entries also prove that
    // clearing the list, date, read-only, check and radio cells asked nobody.
    EXPECT_EQ(window->Codes(), (std::vector<UINT>{GRIDN_VALUECHANGING, GRIDN_VALUECHANGING}));
    // The text is already empty, so this succeeds without a third question.
    EXPECT_EQ(row->ClearValue(0, kEdit, GridKindEdit), 1);
    EXPECT_EQ(window->notices.size(), 2u);
}

TEST_F(GridRowTest, MeasureGivesTheContentSize)
{
    row->SetValue(kEdit, QString("Grid 幅"));
    const QSize text = Measure(kEdit);
    QImage device(10, 10, QImage::Format_RGB32);
    // The metrics are bound to an image like the one Measure paints on, because a font's pixel
    // size can depend on the device's resolution.
    const QFontMetricsF onImage(GridTestFont(), &device);
    // Text extents are rounded up before the margins are added, 4 pixels in width and 2 in height,
    // so no fraction of a glyph is cut off.
    EXPECT_EQ(text, QSize(static_cast<int>(std::ceil(onImage.horizontalAdvance("Grid 幅"))) + 4, static_cast<int>(std::ceil(onImage.height())) + 2));
    EXPECT_GT(text.width(), 4);

    row->SetValue(kCheck, true);
    row->SetValue(kRadio, false);
    // The 13-pixel image gets the same margins as text: 13 + 4 = 17 and 13 + 2 = 15.
    EXPECT_EQ(Measure(kCheck), QSize(17, 15));
    EXPECT_EQ(Measure(kRadio), QSize(17, 15));
    EXPECT_EQ(Measure(kDate), QSize(0, 0)); // no cell
    row->SetValue(kDate, QVariant());
    EXPECT_EQ(Measure(kDate), QSize(0, 0)); // an empty value

    // Kind 7 measures the choice; outside the choices there is nothing to measure.
    row->SetValue(kCycle, 2);
    // Index 2 measures the choice, not the display text D3 that is painted. Index 3 lies past the
    // three choices and gives an empty size.
    EXPECT_EQ(Measure(kCycle).width(), static_cast<int>(std::ceil(onImage.horizontalAdvance("三"))) + 4);
    row->SetValue(kCycle, 3);
    EXPECT_EQ(Measure(kCycle), QSize(0, 0));
}

TEST_F(GridRowTest, TheGridKeepsItsOwnCopies)
{
    CGridColumn column = MakeGridColumn(GridKindEdit, 77, "元");
    column.SetChoices({"p"});
    // A position past the end appends, so the column is found at kColumnCount, right after the
    // fixture's own.
    grid->InsertColumn(100, column);
    column.SetCaption("changed");
    column.SetChoices({});
    const CGridColumn& kept = *grid->GetColumn(kColumnCount);
    EXPECT_EQ(kept.GetCaption(), "元");
    EXPECT_EQ(kept.GetWidth(), 77);
    EXPECT_EQ(kept.GetChoices(), QStringList{"p"});

    int index = -1;
    {
        // Lives only in this block: by the time the copy is read, the source has been changed and
        // destroyed, so shared cells would be noticed.
        CGridRow record;
        record.SetValue(kEdit, QString("stack"));
        record.SetUserData(7);
        // Row 50 is past the end; with one row present the record lands at 1, and that real index
        // is returned.
        index = grid->InsertRow(50, record, FALSE);
        record.SetValue(kEdit, QString("changed"));
        // The lock is part of the cell, so the copy must keep its own flag as well as its own
        // value.
        record.FindCell(kEdit)->SetEditable(FALSE);
    }
    EXPECT_EQ(index, 1);
    CGridRow* copy = grid->GetRow(index);
    EXPECT_EQ(copy->GetOwner(), grid);
    EXPECT_EQ(copy->GetUserData(), 7);
    QVariant value;
    ASSERT_EQ(copy->GetValue(kEdit, value), 1);
    EXPECT_EQ(value, QVariant(QString("stack")));
    EXPECT_TRUE(copy->FindCell(kEdit)->IsEditable());

    CGridRow first;
    first.SetUserData(9);
    // Inserting at the front moves the fixture's row to 1 and the earlier copy to 2, where its
    // user data 7 is found again.
    EXPECT_EQ(grid->InsertRow(0, first, FALSE), 0);
    EXPECT_EQ(grid->GetRow(0)->GetUserData(), 9);
    EXPECT_EQ(grid->GetRow(2)->GetUserData(), 7);
}

// A row class of the owner's: the grid's copy keeps the class and its hook.
class RefusingRow : public CGridRow {
public:
    // Has to create the derived class; a plain CGridRow here would lose the CanBeginEdit override
    // in the copy.
    CGridRow* Clone() const override { return new RefusingRow(*this); }
    // Returning 0 refuses every edit, while the base class answers 1 for the fixture's row in the
    // test below.
    int CanBeginEdit(int, int, int, QWidget*) override { return 0; }
};

TEST_F(GridRowTest, CopiesKeepTheRowClass)
{
    // The argument is a temporary that is gone after this statement, so the answer below can only
    // come from the grid's copy.
    const int index = grid->InsertRow(1, RefusingRow(), TRUE);
    EXPECT_EQ(grid->GetRow(index)->CanBeginEdit(index, kEdit, GridKindEdit, nullptr), 0);
    EXPECT_EQ(grid->GetRow(0)->CanBeginEdit(0, kEdit, GridKindEdit, nullptr), 1);
}

TEST_F(GridRowTest, OutOfRangeColumnRaises)
{
    // Storing in a column the grid does not have is accepted; the exception comes only when the
    // text is read, which needs the column's record.
    row->SetValue(40, QString("stray"));
    QString text;
    try {
        row->GetText(0, 40, text);
        FAIL() << "no exception";
    } catch (CInvalidArgException* e) {
        // The exception arrives as a pointer in the MFC manner, so the handler has to release it
        // through Delete.
        e->Delete();
    }
}

TEST(GridValueTest, EqualNeedsTheSameType)
{
    EXPECT_TRUE(GridValue::Equal(QVariant(), QVariant()));
    EXPECT_TRUE(GridValue::Equal(QVariant(QString("1")), QVariant(QString("1"))));
    EXPECT_FALSE(GridValue::Equal(QVariant(1), QVariant(QString("1"))));
    // No value and an empty text are different, which matters because clearing a date leaves the
    // first and clearing a text the second.
    EXPECT_FALSE(GridValue::Equal(QVariant(), QVariant(QString())));
    // Types are compared before values: true and 1 differ although they would convert into each
    // other.
    EXPECT_FALSE(GridValue::Equal(QVariant(true), QVariant(1)));
}

} // namespace
