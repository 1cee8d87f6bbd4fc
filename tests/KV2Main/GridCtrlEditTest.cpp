// The grid's in-place editors and keys: typing, Enter and Esc inside a dialog, refused commits,
// what discards an editor, the editors of each kind, the navigation and Delete keys and the
// input method.
#include "GridTestUtil.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

/// A dialog with a default OK button that holds the grid, hears its notices and records the
/// keys that reach it.
class GridDialog : public QDialog, public RecordingGridSink {
public:
    // The button and the line edit lie below the grid's area, which ends at 150, so clicks on
    // cells do not hit them.
    GridDialog()
    {
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { ++okClicks; });
        other = new QLineEdit(this);
        other->setGeometry(0, 200, 100, 20);
        ok->setGeometry(120, 200, 60, 20);
    }
    QPushButton* ok = nullptr;
    QLineEdit* other = nullptr;
    int okClicks = 0;
    int rejects = 0;
    // Holds the keys that the focused widget left unhandled and Qt passed up to the dialog; an
    // empty list means the grid or its editor used them all.
    std::vector<int> keys;

    // Counts instead of closing, so the dialog stays open after an Esc and the test can go on.
    void reject() override { ++rejects; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The modifier keys that QTest presses around a key are of no interest.
        const int key = event->key();
        if (key != Qt::Key_Alt && key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Meta)
            keys.push_back(key);
        // The base class has to see the key as well: it turns Enter into a click on the default
        // button and Esc into reject, which the counters measure.
        QDialog::keyPressEvent(event);
    }
};

class GridEditTest : public WidgetApplicationTest {
protected:
    void SetUp() override
    {
        dialog = std::make_unique<GridDialog>();
        // The dialog is the parent and deletes the grid, so the fixture holds only a plain
        // pointer.
        grid = new CGridCtrl(dialog.get());
        grid->setFrameShape(QFrame::NoFrame);
        grid->setFont(GridTestFont());
        grid->setPalette(GridTestPalette());
        // Three columns of 60 fit into the 200 pixels and five do not, which the test of the page
        // keys uses to scroll sideways.
        grid->setGeometry(0, 0, 200, 150);
        dialog->resize(220, 240);
    }
    void TearDown() override
    {
        dialog.reset();
        // Lets deletions that were put off to the event loop happen before the next test.
        ProcessEvents();
    }
    /// Columns of the kinds (60 wide), `rows` rows of "r,c" texts in the text kinds, the
    /// dialog shown with the focus on the grid.
    void ShowKinds(std::initializer_list<int> kinds, int rows = 3)
    {
        // Columns are numbered from 0, so a test gives its kinds in one call. Tests that insert
        // their own columns pass no kinds and no rows, just to show the dialog and set the focus.
        int column = 0;
        for (int kind : kinds)
            grid->InsertColumn(column++, MakeGridColumn(kind, 60));
        for (int i = 0; i < rows; ++i) {
            CGridRow row;
            for (int c = 0; c < grid->GetColumnCount(); ++c)
                row.SetValue(c, QStringLiteral("%1,%2").arg(i).arg(c));
            grid->InsertRow(grid->GetRowCount(), row, TRUE);
        }
        dialog->show();
        dialog->activateWindow();
        // Made active explicitly because QApplication::focusWidget, which Type relies on, gives a
        // widget only in an active window.
        QApplication::setActiveWindow(dialog.get());
        grid->setFocus();
        ProcessEvents();
        // Drops the notices of the set-up, so a test hears only what it causes.
        dialog->notices.clear();
    }
    // The row has to exist; a cell without a value reads as an empty text.
    QString Text(int row, int column) const
    {
        QVariant value;
        grid->GetRow(row)->GetValue(column, value);
        return value.toString();
    }
    // The cast gives null for an editor of another widget class, so a check against null tests the
    // class as well.
    QLineEdit* LineEditor() const { return qobject_cast<QLineEdit*>(grid->GetEditor()); }
    /// A key typed where the focus is.
    static void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the open editor while it has the focus and to the grid once the focus is
        // back there. Keys typed after a commit therefore depend on the grid having taken the
        // focus again.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    static void TypeText(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    std::unique_ptr<GridDialog> dialog;
    CGridCtrl* grid = nullptr;
};

TEST_F(GridEditTest, TypingOnATextCellReplacesItsValue)
{
    ShowKinds({GridKindEdit, GridKindText, GridKindDropDownList});
    grid->SetCurrentCell(1, 0);
    // The key is sent to the grid itself, which opens the editor with x in place of the old text
    // 1,0.
    QTest::keyClick(grid, 'x');
    ASSERT_NE(LineEditor(), nullptr);
    EXPECT_EQ(LineEditor()->text(), QStringLiteral("x"));
    EXPECT_TRUE(LineEditor()->hasFocus());
    // The x is not left selected; otherwise yz would replace it instead of giving xyz.
    TypeText("yz");
    EXPECT_EQ(LineEditor()->text(), QStringLiteral("xyz"));
    Type(Qt::Key_Return);
    EXPECT_EQ(Text(1, 0), QStringLiteral("xyz"));
    EXPECT_EQ(grid->GetEditorKind(), 0);
    EXPECT_TRUE(grid->hasFocus());

    // Kinds without typing take no character.
    for (int column : {1, 2}) {
        grid->SetCurrentCell(1, column);
        QTest::keyClick(grid, 'x');
        EXPECT_EQ(grid->GetEditorKind(), 0) << column;
    }
}

TEST_F(GridEditTest, EnterAndEscStayWithTheEditor)
{
    ShowKinds({GridKindEdit, GridKindMultiLineEdit});
    grid->SetCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* multi = qobject_cast<QPlainTextEdit*>(grid->GetEditor());
    ASSERT_NE(multi, nullptr);
    // F2 opens the editor with the whole text selected, so the ab typed next replaces 0,1.
    EXPECT_EQ(multi->textCursor().selectedText(), QStringLiteral("0,1"));
    TypeText("ab");
    // In the multi-line editor Return adds a line instead of committing, and the editor stays open
    // for the c.
    Type(Qt::Key_Return);
    TypeText("c");
    EXPECT_EQ(multi->toPlainText(), QStringLiteral("ab\nc"));
    EXPECT_EQ(grid->GetEditorKind(), GridKindMultiLineEdit);
    Type(Qt::Key_Escape);
    EXPECT_EQ(grid->GetEditorKind(), 0);
    EXPECT_EQ(Text(0, 1), QStringLiteral("0,1"));

    // The same keys in a single-line editor: Esc drops the text, and Enter on the keypad commits
    // it.
    grid->BeginEdit(2, 0);
    TypeText("new");
    Type(Qt::Key_Escape);
    EXPECT_EQ(Text(2, 0), QStringLiteral("2,0"));
    grid->BeginEdit(2, 0);
    TypeText("new");
    Type(Qt::Key_Enter);
    EXPECT_EQ(Text(2, 0), QStringLiteral("new"));
    // Three editors were opened and only the last was committed, so one notice is heard.
    const std::vector<HeardGridNotice> changed = dialog->Heard(GRIDN_VALUECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].row, 2);
    // Neither the dialog's default button nor its Esc saw a key of an open editor.
    EXPECT_EQ(dialog->okClicks, 0);
    EXPECT_EQ(dialog->rejects, 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(GridEditTest, TabCommitsAndGoesOnCellByCell)
{
    ShowKinds({GridKindEdit, GridKindEdit}, 2);
    ASSERT_EQ(grid->BeginEdit(0, 0), 1);
    TypeText("a");
    Type(Qt::Key_Tab);
    EXPECT_EQ(Text(0, 0), QStringLiteral("a"));
    // Tab moves the current cell but opens no editor there, hence a BeginEdit before each further
    // step.
    EXPECT_EQ(grid->GetEditorKind(), 0);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    EXPECT_TRUE(grid->hasFocus());
    // Past the end of a row to the next one, and back with Shift.
    ASSERT_EQ(grid->BeginEdit(0, 1), 1);
    TypeText("b");
    Type(Qt::Key_Tab);
    EXPECT_EQ(Text(0, 1), QStringLiteral("b"));
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    ASSERT_EQ(grid->BeginEdit(1, 0), 1);
    TypeText("c");
    // Built as Key_Backtab, the key Qt reports for Shift+Tab. It leads from (1, 0) back over the
    // row's start to (0, 1).
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &backtab);
    EXPECT_EQ(Text(1, 0), QStringLiteral("c"));
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    // The grid's last cell keeps the current cell.
    ASSERT_EQ(grid->BeginEdit(1, 1), 1);
    Type(Qt::Key_Tab);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    // Four commits, one for each Tab so far: the one on cell (1, 1), where nothing was typed, is
    // notified too.
    EXPECT_EQ(dialog->Heard(GRIDN_VALUECHANGED).size(), 4u);

    // A refused commit keeps the editor and the cell.
    ASSERT_EQ(grid->BeginEdit(0, 0), 1);
    TypeText("bad");
    // A non-zero answer from the receiver refuses the change.
    dialog->answer = 1;
    Type(Qt::Key_Tab);
    EXPECT_EQ(grid->GetEditorKind(), GridKindEdit);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    EXPECT_EQ(Text(0, 0), QStringLiteral("a"));
    // The list has not been cleared since the start, so no Tab of the whole test reached the
    // dialog, where it would have moved the focus to another control.
    EXPECT_TRUE(dialog->keys.empty());
}

TEST_F(GridEditTest, KeysThatOpenAnEditorOrEndAResizeStopThere)
{
    ShowKinds({GridKindEdit, GridKindText});
    grid->SetCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->GetEditorKind(), GridKindEdit);
    EXPECT_EQ(dialog->okClicks, 0);
    // Closes the editor that Return opened, so that the next part starts from the grid alone.
    Type(Qt::Key_Escape);
    // No editor for a text cell: Enter goes on to the dialog's default button.
    grid->SetCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->GetEditorKind(), 0);
    EXPECT_EQ(dialog->okClicks, 1);

    QRect cell;
    grid->GetCellRect(0, 0, cell);
    // The first pixel past column 0. QRect::right() would be one less, left plus width minus 1.
    const QPoint border(cell.left() + cell.width(), 4);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, border);
    ASSERT_EQ(grid->GetMode(), GridModeColumnResize);
    // Sent while the mouse button is still down: this Esc ends the resize and goes no further.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->GetMode(), GridModeIdle);
    EXPECT_EQ(dialog->rejects, 0);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, border);
    // With neither a resize nor an editor left to end, the same key passes on to the dialog.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(dialog->rejects, 1);
}

TEST_F(GridEditTest, ARefusedCommitKeepsTheEditorOpen)
{
    ShowKinds({GridKindEdit});
    dialog->answer = 1;
    ASSERT_EQ(grid->BeginEdit(1, 0), 1);
    TypeText("bad");
    EXPECT_EQ(grid->EndEdit(TRUE, TRUE), 0);
    EXPECT_EQ(Text(1, 0), QStringLiteral("1,0"));
    ASSERT_NE(LineEditor(), nullptr);
    // The refused text is replaced by the cell's old value, all selected, so the next typing
    // starts over.
    EXPECT_EQ(LineEditor()->text(), QStringLiteral("1,0"));
    EXPECT_EQ(LineEditor()->selectedText(), QStringLiteral("1,0"));
    // The receiver is asked once and is given the typed text, not the value still in the cell.
    const std::vector<HeardGridNotice> asked = dialog->Heard(GRIDN_VALUECHANGING);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].value.toString(), QStringLiteral("bad"));
    EXPECT_TRUE(dialog->Heard(GRIDN_VALUECHANGED).empty());
    // Giving up asks for no consent, so it succeeds although the receiver would still refuse.
    EXPECT_EQ(grid->EndEdit(FALSE, TRUE), 1);
    EXPECT_EQ(grid->EndEdit(TRUE, TRUE), 0); // none open
}

TEST_F(GridEditTest, AClickWhoseCommitIsRefusedEndsThere)
{
    ShowKinds({GridKindEdit, GridKindEdit});
    ASSERT_EQ(grid->BeginEdit(0, 0), 1);
    TypeText("");
    LineEditor()->clear(); // an empty name, say
    dialog->answer = 1;
    // Each button first tries to commit the open editor. When that is refused, the click does not
    // move the current cell from (0, 0) to (2, 1), and the focus stays in the editor.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QRect cell;
        grid->GetCellRect(2, 1, cell);
        QTest::mouseClick(grid->viewport(), button, Qt::NoModifier, cell.center());
        EXPECT_EQ(grid->GetCurrentRow(), 0);
        EXPECT_EQ(grid->GetCurrentColumn(), 0);
        EXPECT_EQ(grid->GetEditRow(), 0);
        ASSERT_NE(LineEditor(), nullptr);
        EXPECT_TRUE(LineEditor()->hasFocus());
        // A refused commit puts the old text back, so the new name is set again after each click.
        // The one from the last round is committed below.
        LineEditor()->setText(QStringLiteral("名前"));
    }
    // The commit goes to the cell the editor was opened for, wherever the current cell is and
    // whatever rows were inserted above it meanwhile.
    dialog->answer = 0;
    // Unlike a click, setting the current cell directly leaves the editor open and uncommitted.
    grid->SetCurrentCell(2, 1);
    CGridRow inserted;
    inserted.SetValue(0, QStringLiteral("上"));
    grid->InsertRow(0, inserted, TRUE);
    // The editor was opened for row 0 and follows its row down to 1 when a row is inserted above.
    EXPECT_EQ(grid->GetEditRow(), 1);
    Type(Qt::Key_Return);
    EXPECT_EQ(Text(1, 0), QStringLiteral("名前"));
    EXPECT_EQ(Text(0, 0), QStringLiteral("上"));
    EXPECT_EQ(Text(3, 1), QStringLiteral("2,1"));
    // The notice, too, carries the row's present number and not the 0 it had when the editor
    // opened.
    EXPECT_EQ(dialog->Heard(GRIDN_VALUECHANGED).back().row, 1);
}

TEST_F(GridEditTest, ScrollingOrDeletingARowDiscardsTheEditor)
{
    // Far more rows than fit into the grid's height, so that there is something to scroll.
    ShowKinds({GridKindEdit}, 40);
    // The order matters: the second way steps the scroll bar back up by the line the first one
    // went down. At the top that step would do nothing. The third deletes row 5, so losing another
    // row than the edited one is enough to discard the editor.
    for (int way = 0; way < 3; ++way) {
        ASSERT_EQ(grid->BeginEdit(1, 0), 1);
        TypeText("lost");
        if (way == 0)
            grid->VScroll(GridScrollLineDown);
        else if (way == 1)
            grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else
            grid->DeleteRow(5);
        EXPECT_EQ(grid->GetEditorKind(), 0) << way;
        EXPECT_EQ(Text(1, 0), QStringLiteral("1,0"));
    }
    // Discarding does not ask the receiver either, so the typed text is dropped without a notice.
    EXPECT_TRUE(dialog->Heard(GRIDN_VALUECHANGING).empty());
    EXPECT_TRUE(dialog->Heard(GRIDN_VALUECHANGED).empty());
}

TEST_F(GridEditTest, MovingTheFocusAwayNeitherCommitsNorCloses)
{
    ShowKinds({GridKindEdit});
    ASSERT_EQ(grid->BeginEdit(1, 0), 1);
    TypeText("kept");
    // Cleared after the editor has opened, so that only the change of focus could add a notice.
    dialog->notices.clear();
    dialog->other->setFocus();
    ProcessEvents();
    EXPECT_EQ(grid->GetEditorKind(), GridKindEdit);
    EXPECT_EQ(LineEditor()->text(), QStringLiteral("kept"));
    EXPECT_EQ(Text(1, 0), QStringLiteral("1,0"));
    EXPECT_TRUE(dialog->notices.empty());
    // The focus is given back by hand, because Type sends its key to whatever widget has it.
    LineEditor()->setFocus();
    Type(Qt::Key_Return);
    EXPECT_EQ(Text(1, 0), QStringLiteral("kept"));
}

TEST_F(GridEditTest, EachKindGetsItsEditor)
{
    CGridColumn right = MakeGridColumn(GridKindEdit, 60);
    right.SetAlignment(2);
    grid->InsertColumn(0, right);
    CGridColumn list = MakeGridColumn(GridKindDropDownList, 60);
    list.SetChoices({"一", "二", "三"});
    // One number for each choice, in the same order. The cell stores the number and not the text,
    // so 20 stands for 二 at index 1.
    list.SetItemData({10, 20, 30});
    grid->InsertColumn(1, list);
    CGridColumn combo = MakeGridColumn(GridKindDropDownCombo, 60);
    QStringList many;
    // Two more than the ten entries a drop-down shows at once.
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("選択肢 %1").arg(i);
    combo.SetChoices(many);
    grid->InsertColumn(2, combo);
    grid->InsertColumn(3, MakeGridColumn(GridKindMultiLineEdit, 60));
    grid->InsertColumn(4, MakeGridColumn(GridKindDate, 60));
    grid->InsertColumn(5, MakeGridColumn(GridKindOtherEdit, 60));
    grid->InsertColumn(6, MakeGridColumn(GridKindCheckBox, 60));
    CGridRow row;
    row.SetValue(0, QStringLiteral("右"));
    row.SetValue(1, 20);
    row.SetValue(2, QStringLiteral("打った"));
    row.SetValue(3, QStringLiteral("一行目\n二行目"));
    row.SetValue(4, QDate(2024, 3, 5));
    row.SetValue(5, QStringLiteral("三"));
    row.SetValue(6, true);
    grid->InsertRow(0, row, TRUE);
    // The seven columns take 420 pixels, so the wider grid has room for them all without
    // scrolling.
    grid->setGeometry(0, 0, 500, 150);
    ShowKinds({}, 0);

    // Makes the checks that hold for each of the editors and gives null where BeginEdit opens
    // none. Opening the next column ends the editor before it, so an earlier pointer is not to be
    // used after another call.
    auto open = [&](int column) -> QWidget* {
        if (!grid->BeginEdit(0, column))
            return nullptr;
        QWidget* editor = grid->GetEditor();
        EXPECT_EQ(editor->objectName(), QStringLiteral("1090"));
        EXPECT_EQ(editor->font(), grid->font());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->parentWidget(), grid->viewport());
        return editor;
    };
    QRect cell;
    auto* edit = qobject_cast<QLineEdit*>(open(0));
    ASSERT_NE(edit, nullptr);
    // The mask leaves out the vertical flags, which the column's alignment does not set.
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("右"));
    grid->GetCellRect(0, 0, cell);
    EXPECT_EQ(edit->geometry(), cell);

    auto* dropList = qobject_cast<QComboBox*>(open(1));
    ASSERT_NE(dropList, nullptr);
    EXPECT_FALSE(dropList->isEditable());
    EXPECT_EQ(dropList->currentIndex(), 1);
    // As many rows as there are choices, up to the ten that the combo further down stops at.
    EXPECT_EQ(dropList->maxVisibleItems(), 3);
    EXPECT_TRUE(dropList->view()->isVisible()); // opened dropped down
    // A confirmed choice notifies and commits its item data, the editor staying open.
    dropList->setCurrentIndex(2);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test
    // sends it.
    emit dropList->activated(2);
    EXPECT_EQ(dialog->Heard(GRIDN_DROPDOWNSELECT).size(), 1u);
    QVariant value;
    grid->GetRow(0)->GetValue(1, value);
    EXPECT_EQ(value.toInt(), 30);
    EXPECT_EQ(grid->GetEditorKind(), GridKindDropDownList);

    auto* dropCombo = qobject_cast<QComboBox*>(open(2));
    ASSERT_NE(dropCombo, nullptr);
    EXPECT_TRUE(dropCombo->isEditable());
    EXPECT_EQ(dropCombo->currentText(), QStringLiteral("打った"));
    EXPECT_EQ(dropCombo->maxVisibleItems(), 10);
    grid->GetCellRect(0, 2, cell);
    EXPECT_GT(dropCombo->width(), cell.width()); // as wide as its entries
    EXPECT_EQ(dropCombo->height(), cell.height());

    auto* multi = qobject_cast<QPlainTextEdit*>(open(3));
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->toPlainText(), QStringLiteral("一行目\n二行目"));
    // Three rows high, although the text has two lines.
    EXPECT_EQ(multi->height(), 3 * grid->GetRowHeight());

    auto* date = qobject_cast<QLineEdit*>(open(4));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text(), QStringLiteral("2024/3/5"));
    auto* button = grid->viewport()->findChild<QPushButton*>(QStringLiteral("1091"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("..."));
    grid->GetCellRect(0, 4, cell);
    // The button is a square at the cell's right end and the text field takes the rest: in a cell
    // 60 wide and 18 high, 42 pixels for the text and 18 for the button.
    EXPECT_EQ(button->geometry(), QRect(cell.left() + cell.width() - cell.height(), cell.top(), cell.height(), cell.height()));
    EXPECT_EQ(date->geometry(), QRect(cell.left(), cell.top(), cell.width() - cell.height(), cell.height()));

    EXPECT_NE(qobject_cast<QLineEdit*>(open(5)), nullptr); // kind 3 edits as kind 1
    EXPECT_EQ(open(6), nullptr);                           // a check box has no editor
    // The attempt on the check box has still ended the editor of column 5.
    EXPECT_EQ(grid->GetEditorKind(), 0);
    // Editors may be deleted through the event loop, so it runs before the ones left are counted.
    ProcessEvents();
    EXPECT_EQ(grid->viewport()->findChildren<QWidget*>(QStringLiteral("1090")).size(), 0);
}

TEST_F(GridEditTest, AMissingOrLockedCellOpensNoEditor)
{
    ShowKinds({GridKindEdit, GridKindEdit});
    // This row gets a value in column 0 only and so has no cell in column 1.
    CGridRow sparse;
    sparse.SetValue(0, QStringLiteral("only"));
    grid->InsertRow(3, sparse, TRUE);
    grid->GetRow(0)->FindCell(1)->SetEditable(FALSE);
    EXPECT_EQ(grid->BeginEdit(3, 1), 0);
    EXPECT_EQ(grid->BeginEdit(0, 1), 0);
    EXPECT_EQ(grid->BeginEdit(-1, -1), 0);
    // The same row does open an editor where it has a cell, so the first refusal was due to the
    // missing cell and not to the row.
    EXPECT_EQ(grid->BeginEdit(3, 0), 1);
}

TEST_F(GridEditTest, NavigationKeysMoveTheCurrentCellAndAreEaten)
{
    ShowKinds({GridKindEdit, GridKindEdit, GridKindEdit}, 3);
    // The cell to start from, the key, and the cell expected to be current afterwards.
    struct Case {
        int startRow, startColumn;
        int key;
        int row, column;
    };
    const Case cases[] = {
        {-1, -1, Qt::Key_Down, -1, -1},
        {-1, -1, Qt::Key_Home, -1, -1},
        {-1, -1, Qt::Key_End, -1, -1},
        {0, 0, Qt::Key_Up, 0, 0}, // at the edge: eaten, nothing changes
        {0, 0, Qt::Key_Left, 0, 0},
        {2, 2, Qt::Key_Down, 2, 2},
        {2, 2, Qt::Key_Right, 2, 2},
        {1, 1, Qt::Key_Down, 2, 1},
        {1, 1, Qt::Key_Left, 1, 0},
        {1, 1, Qt::Key_End, 1, 2},
        {1, 1, Qt::Key_Home, 1, 0},
    };
    for (const Case& c : cases) {
        grid->SetCurrentCell(c.startRow, c.startColumn);
        // Cleared after the start cell is set, so that move is not counted as the key's.
        dialog->keys.clear();
        dialog->notices.clear();
        Type(c.key);
        EXPECT_EQ(grid->GetCurrentRow(), c.row) << c.key;
        EXPECT_EQ(grid->GetCurrentColumn(), c.column) << c.key;
        EXPECT_TRUE(dialog->keys.empty()) << c.key;
        // A key that leaves the current cell where it was must not send a notice either.
        if (c.row == c.startRow && c.column == c.startColumn) {
            EXPECT_TRUE(dialog->notices.empty()) << c.key;
        }
    }
    // Every row shows, the last one ending above the client's bottom: Page Down goes on.
    grid->SetCurrentCell(0, 0);
    dialog->keys.clear();
    Type(Qt::Key_PageDown);
    EXPECT_EQ(dialog->keys, std::vector<int>{Qt::Key_PageDown});
    EXPECT_EQ(grid->GetCurrentRow(), 0);
}

TEST_F(GridEditTest, PageKeysScrollAndKeepTheCurrentCellsOffset)
{
    // Five columns of 60 and 40 rows are more than the 200 by 150 grid shows, so it can scroll
    // both ways.
    ShowKinds({GridKindEdit, GridKindEdit, GridKindEdit, GridKindEdit, GridKindEdit}, 40);
    grid->SetCurrentCell(2, 1);
    dialog->keys.clear();
    const int last = grid->GetLastVisibleRow();
    Type(Qt::Key_PageDown);
    // The last row in view becomes the top one, and the current row keeps its distance of 2 from
    // the top: if row 7 was the last, the top is 7 and the current row 9.
    EXPECT_EQ(grid->GetTopRow(), last);
    EXPECT_EQ(grid->GetCurrentRow(), last + 2);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    Type(Qt::Key_PageUp);
    EXPECT_EQ(grid->GetTopRow(), 0);
    EXPECT_EQ(grid->GetCurrentRow(), 2);
    // With Alt the page keys scroll by columns instead of rows.
    Type(Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_GT(grid->GetLeftColumn(), 0);
    Type(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(grid->GetLeftColumn(), 0);
    EXPECT_TRUE(dialog->keys.empty());
}

TEST_F(GridEditTest, DeleteClearsOnlyWithoutARowSelection)
{
    ShowKinds({GridKindEdit, GridKindText, GridKindCheckBox, GridKindRadio, GridKindEdit}, 2);
    grid->GetRow(0)->SetValue(2, true);
    grid->GetRow(0)->SetValue(3, false);
    grid->GetRow(0)->SetValue(4, QString());
    grid->GetRow(1)->FindCell(0)->SetEditable(FALSE);
    // `changing` counts the questions before a change and `changed` the notices after it. Several
    // kinds skip the question because Delete has nothing to clear, yet still send the notice.
    struct Case {
        int row, column;
        int changing, changed;
        QVariant after;
    };
    const Case cases[] = {
        {0, 0, 1, 1, QString()},             // a text is cleared
        {0, 1, 0, 1, QStringLiteral("0,1")}, // kind 0: nothing changes, still notified
        {0, 2, 0, 1, true},
        {0, 3, 0, 1, false},
        {0, 4, 0, 1, QString()},             // already empty
        {1, 0, 0, 0, QStringLiteral("1,0")}, // locked: nothing
    };
    for (const Case& c : cases) {
        grid->SetCurrentCell(c.row, c.column);
        // Cleared here because setting the current cell can send notices of its own.
        dialog->notices.clear();
        Type(Qt::Key_Delete);
        EXPECT_EQ(dialog->Heard(GRIDN_VALUECHANGING).size(), static_cast<size_t>(c.changing)) << c.column;
        EXPECT_EQ(dialog->Heard(GRIDN_VALUECHANGED).size(), static_cast<size_t>(c.changed)) << c.column;
        QVariant value;
        grid->GetRow(c.row)->GetValue(c.column, value);
        EXPECT_EQ(value, c.after) << c.column;
    }
    // The cell is given a text and unlocked first, so the row selection is the only thing left to
    // stop Delete. The selected row is 0 and the current cell lies in row 1: a selection elsewhere
    // is enough.
    grid->GetRow(1)->SetValue(0, QStringLiteral("kept"));
    grid->GetRow(1)->FindCell(0)->SetEditable(TRUE);
    grid->SetCurrentCell(1, 0);
    grid->SetRowSelected(0, TRUE);
    dialog->notices.clear();
    Type(Qt::Key_Delete);
    EXPECT_EQ(Text(1, 0), QStringLiteral("kept"));
    EXPECT_TRUE(dialog->notices.empty());
}

TEST_F(GridEditTest, TheColumnsInputMethodModeFollowsTheCurrentCell)
{
    CGridColumn closed = MakeGridColumn(GridKindEdit, 60);
    // Mode 1 turns the input method off at the current cell and mode 2 turns it on.
    closed.SetImeMode(1);
    CGridColumn open = MakeGridColumn(GridKindEdit, 60);
    open.SetImeMode(2);
    grid->InsertColumn(0, closed);
    grid->InsertColumn(1, open);
    grid->InsertColumn(2, MakeGridColumn(GridKindEdit, 60));
    ShowKinds({}, 0);
    CGridRow row;
    for (int c = 0; c < 3; ++c)
        row.SetValue(c, QStringLiteral("値"));
    grid->InsertRow(0, row, TRUE);

    grid->SetCurrentCell(0, 0);
    EXPECT_FALSE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    grid->SetCurrentCell(0, 2); // mode 0 leaves it as it is
    EXPECT_FALSE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    ASSERT_EQ(grid->BeginEdit(0, 2), 1);
    // The editor takes over the state the grid has at that moment, here still the "off" left by
    // column 0.
    EXPECT_FALSE(grid->GetEditor()->testAttribute(Qt::WA_InputMethodEnabled));
    // The editor of column 2 is still open, so the switch has to reach both the grid and the
    // editor.
    grid->SetCurrentCell(0, 1);
    EXPECT_TRUE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(grid->GetEditor()->testAttribute(Qt::WA_InputMethodEnabled));
    grid->EndEdit(FALSE, TRUE);

    // A composition on the current cell opens its editor and goes on there.
    ASSERT_TRUE(grid->hasFocus());
    QInputMethodEvent compose(QStringLiteral("にほん"), {});
    QApplication::sendEvent(grid, &compose);
    ASSERT_NE(LineEditor(), nullptr);
    // The finished text goes to the editor, where the composition now lives. It replaces the old 値
    // instead of being added to it.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(LineEditor(), &commit);
    EXPECT_EQ(LineEditor()->text(), QStringLiteral("日本"));
}

TEST_F(GridEditTest, AReceiverMayDeleteTheRowItIsAskedAbout)
{
    ShowKinds({GridKindEdit}, 3);
    // Runs while the grid is waiting for the answer, so the edited row disappears in the middle of
    // the commit.
    dialog->during = [](CGridCtrl& g, const NMGRID& notice) {
        if (notice.hdr.code == GRIDN_VALUECHANGING)
            g.DeleteRow(notice.row);
    };
    ASSERT_EQ(grid->BeginEdit(1, 0), 1);
    TypeText("gone");
    Type(Qt::Key_Return);
    EXPECT_EQ(grid->GetRowCount(), 2);
    EXPECT_EQ(grid->GetEditorKind(), 0);
    // The former row 2 has moved up to index 1. The grid must not write "gone" there merely
    // because the number is the same, and with no value stored there is no notice of a change.
    EXPECT_EQ(Text(1, 0), QStringLiteral("2,0"));
    EXPECT_TRUE(dialog->Heard(GRIDN_VALUECHANGED).empty());
}

} // namespace
