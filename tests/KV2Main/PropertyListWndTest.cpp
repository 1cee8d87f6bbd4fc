// The property list window: geometry, keys, mouse, scrolling, splitter, tips, and owners that
// reshape the list while they answer.
#include "PropertyListTestUtil.h"

#include "ColorParameterItem.h"
#include "CSelectColorComboBox.h"
#include "CSelectColorWnd.h"
#include "CSelectLineTypeComboBox.h"
#include "CannedDialogService.h"
#include "DialogService.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "FeatureGroupParameterItem.h"
#include "LineTypeFeatureTable.h"
#include "LineTypeParameterItem.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "PropertyListPicker.h"
#include "ScaleParameterItem.h"
#include "StylePropertyListPickers.h"
#include "TextParameterItem.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <memory>

namespace {

class PropertyListWndTest : public WidgetApplicationTest {
protected:
    // Fixed size and no description pane: the pixel positions expected below, such as the split at
    // 115, depend on the width of 215.
    void SetUp() override
    {
        list = std::make_unique<CPropertyListWnd>();
        list->SetOwner(&owner);
        list->SetDescriptionShown(0);
        list->resize(215, 200);
    }
    // The list goes first, then the event loop runs the deletions it deferred. One test also calls
    // this by hand between its cases.
    void TearDown() override
    {
        list.reset();
        ProcessEvents();
    }

    /// Shows the list as the active window with the focus on it.
    void Show()
    {
        // Key presses go to the widget with the focus, so the window is activated and its events
        // are run before the list asks for the focus.
        list->show();
        list->activateWindow();
        QApplication::setActiveWindow(list.get());
        ProcessEvents();
        list->setFocus();
        ProcessEvents();
        ASSERT_TRUE(list->hasFocus());
    }

    // Names a clone, so the caller's item stays untouched. The list stores its own copy of the
    // row, which is why the locals may go on return. Gives the new row's index.
    int AddRow(const ParameterItemBase& item, const char* name = "値")
    {
        std::unique_ptr<ParameterItemBase> named(item.Clone());
        named->SetName(CStringFromUtf8(name));
        PropertyListItem row;
        row.SetItem(named.get());
        return list->AddRow(&row);
    }
    int AddHeader(const char* caption)
    {
        PropertyListItem row;
        row.SetHeader(1);
        row.SetCaption(CStringFromUtf8(caption));
        return list->AddRow(&row);
    }
    int AddPointRow(double x, double y)
    {
        PointParameterItem point;
        point.SetPoint(gp_Pnt2d(x, y));
        return AddRow(point, "点");
    }
    int AddPointArrayRow(int count)
    {
        PointArrayParameterItem points;
        // The points are (0, 0), (1, 1) and so on, so neighbours always differ.
        for (int i = 0; i < count; ++i)
            points.AddPoint(gp_Pnt2d(i, i));
        return AddRow(points, "点列");
    }
    /// Selects the row with the list focused and gives its edit box the focus.
    QLineEdit* EditRow(int index)
    {
        // Selecting the row creates its editor. EXPECT is used because ASSERT cannot be used in a
        // function that returns a value, so callers check the result for null.
        EXPECT_EQ(list->SelectRow(index), 1);
        QLineEdit* edit = SelectedEditBox(*list);
        if (edit != nullptr)
            edit->setFocus();
        return edit;
    }

    // Declared before the list, which holds a pointer to it, so it is destroyed later.
    RecordingOwner owner;
    std::unique_ptr<CPropertyListWnd> list;
};

// Checks the editor position to the pixel for a plain point and for a point array, whose box
// leaves room for the count text.
TEST_F(PropertyListWndTest, EditorsCoverTheValueCell)
{
    AddPointRow(1, 2);
    AddPointArrayRow(2);
    Show();
    ASSERT_EQ(list->GetRowsArea().width(), 215);
    EXPECT_EQ(list->GetSplitX(), 115);
    ASSERT_EQ(list->SelectRow(0), 1);
    QLineEdit* edit = SelectedEditBox(*list);
    ASSERT_NE(edit, nullptr);
    const QRect row = list->GetRowRect(0);
    // The box starts one pixel right of the split, 115 + 1, and is 214 - 116 = 98 wide, so its
    // last column is 213. One pixel stays free above and below.
    EXPECT_EQ(edit->geometry(), QRect(116, row.top() + 1, 214 - 116, row.height() - 2));
    EXPECT_TRUE(edit->isVisible());

    ASSERT_EQ(list->SelectRow(1), 1);
    QLineEdit* pointsEdit = SelectedEditBox(*list);
    ASSERT_NE(pointsEdit, nullptr);
    // Five average characters stay free on the left for the count, here "2 :", while the right
    // edge stays at 213.
    EXPECT_EQ(pointsEdit->geometry().left(), 116 + 5 * QFontMetrics(pointsEdit->font()).averageCharWidth());
    EXPECT_EQ(pointsEdit->geometry().right(), 213);
    // Selecting from code tells the owner too, once per row and in order.
    EXPECT_EQ(owner.selections, (std::vector<int>{0, 1}));
}

TEST_F(PropertyListWndTest, RowHeightFollowsTheFont)
{
    EXPECT_EQ(list->GetRowHeight(), 20);
    QFont font = list->font();
    font.setPixelSize(23);
    list->setFont(font);
    // Once the font is larger, the row height is its height plus 4 pixels.
    EXPECT_EQ(list->GetRowHeight(), QFontMetrics(font).height() + 4);
    EXPECT_TRUE(list->GetBoldFont().bold());
}

// Enter on a single coordinate only prepares for the second one. Enter on a full point asks the
// owner, whose answer decides whether the edit ends.
TEST_F(PropertyListWndTest, EnterCompletesThePointBeforeCommitting)
{
    AddPointRow(1, 2);
    Show();
    QLineEdit* edit = EditRow(0);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    TypeText("10");
    PressKey(Qt::Key_Return);
    // The separator is added and the caret set behind it, at 4 in "10, ", so typing goes on with
    // the second coordinate. The owner hears nothing yet.
    EXPECT_EQ(edit->text(), "10, ");
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_TRUE(owner.notices.empty());

    owner.answer = 0;
    TypeText("20");
    PressKey(Qt::Key_Return);
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyTypedText);
    EXPECT_EQ(owner.notices[0].text, "10, 20");
    EXPECT_EQ(owner.notices[0].rowIndex, 0);
    // The flag is 1 for a commit with Enter. A commit caused by pressing another row carries 0.
    EXPECT_EQ(owner.notices[0].flag, 1);
    // Refused: the text stays for correction.
    EXPECT_EQ(edit->text(), "10, 20");
    EXPECT_TRUE(edit->hasFocus());

    owner.answer = 1;
    // The same text is sent again, and now that the owner takes it the focus returns to the list.
    PressKey(Qt::Key_Return);
    ASSERT_EQ(owner.notices.size(), 2u);
    EXPECT_TRUE(list->hasFocus());
}

// In an empty box Backspace takes away the last point of the array. With text in the box it
// deletes a character and stays local.
TEST_F(PropertyListWndTest, BackspaceRemovesTheLastPointOrCharacter)
{
    AddPointArrayRow(3);
    Show();
    QLineEdit* edit = EditRow(0);
    ASSERT_NE(edit, nullptr);
    PressKey(Qt::Key_Backspace);
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyNewValue);
    // The notice carries a changed copy with 2 of the 3 points.
    EXPECT_EQ(owner.notices[0].pointCount, 2);
    EXPECT_EQ(owner.notices[0].finished, 0);
    EXPECT_EQ(owner.notices[0].flag, 0);
    // The list's own row is unchanged until the owner sets it.
    EXPECT_EQ(Utf8(list->GetRow(0)->GetValueText()), "3 :");

    TypeText("12");
    PressKey(Qt::Key_Backspace);
    ProcessEvents();
    EXPECT_EQ(edit->text(), "1");
    // Still the one notice from before: deleting a character tells the owner nothing.
    EXPECT_EQ(owner.notices.size(), 1u);
}

// This row has no editor, so Enter reaches the list itself and means that the input is complete.
TEST_F(PropertyListWndTest, EnterOnAnEmptyFeatureGroupCompletesTheInput)
{
    FeatureGroupParameterItem group;
    AddRow(group, "図形");
    Show();
    ASSERT_EQ(list->SelectRow(0), 1);
    PressKey(Qt::Key_Return);
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyCompleteInput);
    EXPECT_EQ(owner.notices[0].flag, 1);
}

// Escape works in two steps: in the edit box it only drops the typed text and hands the focus
// back. The owner hears a cancel only when the list itself has the focus.
TEST_F(PropertyListWndTest, EscapeRestoresTheValueThenReachesTheOwner)
{
    AddPointRow(1, 2);
    Show();
    QLineEdit* edit = EditRow(0);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    TypeText("99");
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "1, 2");
    EXPECT_TRUE(list->hasFocus());
    EXPECT_TRUE(owner.notices.empty());
    PressKey(Qt::Key_Escape);
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyCancel);
}

TEST_F(PropertyListWndTest, ArrowKeysMoveBetweenRowsAndAlternatives)
{
    AddPointRow(1, 2);
    AddHeader("修飾");
    AddPointRow(3, 4);
    Show();
    ASSERT_EQ(list->SelectRow(0), 1);
    // Headers cannot be selected, so the Down key below goes from row 0 to row 2.
    EXPECT_EQ(list->SelectRow(1), 0);
    list->setFocus();
    PressKey(Qt::Key_Down);
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    // At the last row Down leaves the selection where it is.
    PressKey(Qt::Key_Down);
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    PressKey(Qt::Key_Up);
    EXPECT_EQ(list->GetSelectedIndex(), 0);

    // Left asks for the previous alternative, direction 0, and Right for the next, direction 1,
    // both for the selected row.
    PressKey(Qt::Key_Left);
    PressKey(Qt::Key_Right);
    ASSERT_EQ(owner.notices.size(), 2u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyAlternative);
    EXPECT_EQ(owner.notices[0].direction, 0);
    EXPECT_EQ(owner.notices[1].direction, 1);
    EXPECT_EQ(owner.notices[1].rowIndex, 0);

    ASSERT_TRUE(list->hasFocus());
    // A character typed while the list has the focus starts the edit: it moves to the box and
    // replaces "1, 2" instead of being added to it.
    PressKey(Qt::Key_5, "5");
    QLineEdit* edit = SelectedEditBox(*list);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "5");
}

// Leaving a row by pressing another one commits its text first, so the notice names row 0 although
// row 1 ends up selected.
TEST_F(PropertyListWndTest, PressOnAnotherRowCommitsThePendingText)
{
    AddPointRow(1, 2);
    AddPointRow(3, 4);
    Show();
    QLineEdit* edit = EditRow(0);
    ASSERT_NE(edit, nullptr);
    edit->setText("7, 8");
    const QRect target = list->GetValueRect(1);
    // Near the right edge of the cell, past the end of the text, so the caret lands behind the
    // last character.
    Click(list.get(), QPoint(target.right() - 2, target.center().y()));
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyTypedText);
    EXPECT_EQ(owner.notices[0].text, "7, 8");
    EXPECT_EQ(owner.notices[0].flag, 0);
    EXPECT_EQ(owner.notices[0].rowIndex, 0);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(owner.selections.back(), 1);
    QLineEdit* second = SelectedEditBox(*list);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(second->cursorPosition(), second->text().size());
}

// A click beside the text selects the whole value, so typing replaces it. A click on the text
// places the caret there, so typing inserts.
TEST_F(PropertyListWndTest, AClickBesideAValueTakesItWholeAndOnATextPlacesTheCaret)
{
    ScaleParameterItem scale;
    scale.SetScale(1, 1);
    AddRow(scale, "倍率");
    AddPointRow(3, 4);
    Show();
    // Starts from the other row, so the click below has to change the selection and open the
    // editor as well.
    ASSERT_EQ(list->SelectRow(1), 1);
    const QRect cell = list->GetValueRect(0);
    // From another row: a click right of the text, then typing, gives a new value.
    Click(list.get(), QPoint(cell.right() - 2, cell.center().y()));
    QLineEdit* edit = SelectedEditBox(*list);
    ASSERT_NE(edit, nullptr);
    const QString held = edit->text();
    ASSERT_EQ(held, QStringLiteral("1, 1"));
    EXPECT_TRUE(edit->hasFocus());
    // The whole value was selected, so "1, 1" is gone and not extended.
    QTest::keyClicks(edit, QStringLiteral("2.2"));
    EXPECT_EQ(edit->text(), QStringLiteral("2.2"));
    owner.notices.clear(); // the other row's text, committed by the click
    // A click on the first character puts the caret before it.
    edit->setText(held);
    edit->deselect();
    list->setFocus();
    ASSERT_FALSE(edit->hasFocus());
    // One pixel inside the left edge, on the first character: the 9 goes in front and gives "91,
    // 1".
    Click(edit, QPoint(edit->rect().left() + 1, edit->rect().center().y()));
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("9"));
    EXPECT_EQ(edit->text(), QStringLiteral("91, 1"));
    // On the row's own edit box while the list has the focus: the same as on its cell.
    edit->setText(held);
    list->setFocus();
    // Right of the text in the box itself, so the value is again taken whole and replaced by "3".
    Click(edit, QPoint(edit->rect().right() - 2, edit->rect().center().y()));
    QTest::keyClicks(edit, QStringLiteral("3"));
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    // Moving the focus between the list and its own edit box has committed nothing.
    EXPECT_TRUE(owner.notices.empty());
}

// A drop-down needs no Enter: changing its entry is itself the commit.
TEST_F(PropertyListWndTest, ChoosingAColourCommitsAtOnce)
{
    Draw2dDocument document;
    ColorParameterItem color;
    color.SetColorTable(document.GetColorFeatureTable());
    color.SetColorNo(1);
    AddRow(color, "色");
    Show();
    ASSERT_EQ(list->SelectRow(0), 1);
    auto* combo = qobject_cast<QComboBox*>(list->GetSelectedRow()->GetEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(GetPropertyListControlId(combo), PROPERTY_LIST_DROPDOWN_ID);
    combo->setFocus();
    PressKey(Qt::Key_Down);
    // The commit waits for the event loop, so nothing is heard right after the key press.
    EXPECT_TRUE(owner.notices.empty());
    ProcessEvents();
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyNewValue);
    EXPECT_EQ(owner.notices[0].flag, 1);
    // One step down from colour 1.
    EXPECT_EQ(owner.notices[0].colorNo, 2);
    EXPECT_EQ(owner.notices[0].empty, 0);
    EXPECT_TRUE(list->hasFocus());
}

// The program's colour, line-type and line-width pickers in place of the plain ones.
struct ScopedStylePickers {
    // The maker is global. The destructor puts the plain pickers back even when an ASSERT leaves
    // the test early.
    ScopedStylePickers() { PropertyListPicker::SetMaker(&CreateStylePropertyListPicker); }
    ~ScopedStylePickers() { PropertyListPicker::SetMaker(nullptr); }
};

// Follows a choice by mouse from the row's editor through the open palette to a single notice,
// after which the palette is closed.
TEST_F(PropertyListWndTest, AColourRowOpensThePaletteAndTakesItsChoice)
{
    ScopedStylePickers pickers;
    Draw2dDocument document;
    ColorParameterItem color;
    color.SetColorTable(document.GetColorFeatureTable());
    color.SetColorNo(1);
    AddRow(color, "色");
    Show();
    ASSERT_EQ(list->SelectRow(0), 1);
    auto* combo = qobject_cast<CSelectColorComboBox*>(list->GetSelectedRow()->GetEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(GetPropertyListControlId(combo), PROPERTY_LIST_DROPDOWN_ID);
    EXPECT_EQ(combo->GetColorNo(), 1);
    EXPECT_EQ(combo->GetEntryZeroColorNo(), 0x7FFF);
    EXPECT_TRUE(combo->IsNumberShown());
    EXPECT_FALSE(combo->IsOtherColorMode());

    // Opens the palette, as a user would by clicking the drop-down.
    ASSERT_EQ(list->GetSelectedRow()->ActivateEditor(nullptr), 1);
    // The open palette holds the keys for a while; the list leaves its editor alone.
    ProcessEvents();
    ASSERT_EQ(list->GetSelectedRow()->GetEditor(), combo);
    CSelectColorWnd* palette = combo->GetDropDown();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), palette);
    QRect cell;
    // Looks the cell up by its colour number, so the test does not depend on where the palette
    // places it.
    for (const SelectColorCell& c : palette->GetLayout().cells)
        if (c.colorNo == 5)
            cell = c.rect;
    // Cell rectangles count from the palette's content, so its origin is added to get widget
    // coordinates.
    QTest::mouseClick(palette, Qt::LeftButton, {}, cell.center() + CSelectColorWnd::ContentOrigin());
    ProcessEvents();
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyNewValue);
    EXPECT_EQ(owner.notices[0].colorNo, 5);
    EXPECT_EQ(owner.notices[0].empty, 0);
    EXPECT_EQ(owner.notices[0].flag, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // TearDown would be too late: the document is a local and is gone by then, while the rows
    // still use its colour table.
    list.reset();
}

// Opening the popup takes the focus off the editor. That must not count as leaving the list, which
// would destroy the editor under its own popup.
TEST_F(PropertyListWndTest, AnOpenDropDownKeepsItsEditor)
{
    Draw2dDocument document;
    LineTypeParameterItem lineType;
    lineType.SetLineTypeTable(document.GetLineTypeFeatureTable());
    lineType.SetLineTypeNo(2);
    AddRow(lineType, "線種");
    Show();
    ASSERT_EQ(list->SelectRow(0), 1);
    // A QPointer turns null when its widget is deleted, so the check below is valid even if the
    // editor has gone.
    QPointer<QWidget> editor(list->GetSelectedRow()->GetEditor());
    ASSERT_EQ(list->GetSelectedRow()->ActivateEditor(nullptr), 1);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // The list's own popup has the focus now, which is still the list's.
    ProcessEvents();
    EXPECT_FALSE(editor.isNull());
    EXPECT_EQ(QApplication::activePopupWidget(), popup);
    popup->close();
    ProcessEvents();
    // The rows refer to the document's tables: the list goes first.
    list.reset();
}

TEST_F(PropertyListWndTest, ALineTypeRowOpensTheLineTypePicker)
{
    ScopedStylePickers pickers;
    Draw2dDocument document;
    LineTypeParameterItem lineType;
    lineType.SetLineTypeTable(document.GetLineTypeFeatureTable());
    lineType.SetLineTypeNo(2);
    AddRow(lineType, "線種");
    short taken = -1;
    // HeardNotice has no field for a line type, so the number is read from the row copy while the
    // notice is running.
    owner.during = [&taken](const PropertyListNotifyInfo& info) {
        static_cast<const LineTypeParameterItem*>(info.row->GetItem())->GetLineTypeNo(taken);
    };
    Show();
    ASSERT_EQ(list->SelectRow(0), 1);
    auto* combo = qobject_cast<CSelectLineTypeComboBox*>(list->GetSelectedRow()->GetEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetLineTypeNo(), 2);
    EXPECT_EQ(combo->currentIndex(), 2);
    ASSERT_EQ(list->GetSelectedRow()->ActivateEditor(nullptr), 1);
    ASSERT_TRUE(combo->view()->isVisible());
    // Entries stand in the order of their numbers, as the check for entry 2 above shows, so row 7
    // is line type 7.
    combo->view()->setCurrentIndex(combo->model()->index(7, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    ProcessEvents();
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyNewValue);
    EXPECT_EQ(taken, 7);
    list.reset();
}

// An arrow works only when its alternative is marked on the row. This row has a next one but no
// previous one.
TEST_F(PropertyListWndTest, PressOnAMarkedArrowStepsTheAlternative)
{
    list->SetArrowsShown(1);
    PointParameterItem point;
    point.SetName("p");
    PropertyListItem row;
    row.SetItem(&point);
    row.SetNextAlternative(1);
    list->AddRow(&row);
    Show();
    const QRect rowRect = list->GetRowRect(0);
    // With the width of 215 this is (215 - 16) / 2 = 99, so the click lands at 104, inside the
    // right arrow box.
    const int rightBox = (list->GetRowsArea().width() - 16) / 2;
    Click(list.get(), QPoint(rightBox + 5, rowRect.center().y()));
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyAlternative);
    EXPECT_EQ(owner.notices[0].direction, 1);
    // The press on the arrow has selected the row as well.
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    // The left box of a row without the previous mark is part of the caption.
    Click(list.get(), QPoint(20, rowRect.center().y()));
    EXPECT_EQ(owner.notices.size(), 1u);
}

// With every row in view the top stays at 0. Out-of-reach positions are accepted with 1 and
// limited, not refused.
TEST_F(PropertyListWndTest, AListThatFitsDoesNotScroll)
{
    for (int i = 0; i < 3; ++i)
        AddPointRow(i, i);
    Show();
    EXPECT_FALSE(list->GetScrollBar()->isEnabled());
    EXPECT_EQ(list->SetTopIndex(2), 1);
    EXPECT_EQ(list->GetTopIndex(), 0);
    EXPECT_EQ(list->SetTopIndex(-1), 1);
    EXPECT_EQ(list->GetTopIndex(), 0);
}

// Scrolling moves only as far as needed to show the row, and the editor exists only while its row
// is in view.
TEST_F(PropertyListWndTest, EnsureVisibleScrollsTheLeastAndEditorsFollowTheirRow)
{
    for (int i = 0; i < 20; ++i)
        AddPointRow(i, i);
    Show();
    const int fit = list->GetRowsArea().height() / list->GetRowHeight();
    ASSERT_LT(fit, 20);
    EXPECT_TRUE(list->GetScrollBar()->isEnabled());
    // Unlike a list that fits, this one gives up the width of the scroll bar.
    EXPECT_EQ(list->GetRowsArea().width(), 215 - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    list->EnsureVisible(12);
    // Row 12 becomes the last one in view: if ten rows fit, the top is 12 - 10 + 1 = 3.
    EXPECT_EQ(list->GetTopIndex(), 12 - fit + 1);
    // This row is already in view, the second from the top, so nothing moves.
    list->EnsureVisible(12 - fit + 2);
    EXPECT_EQ(list->GetTopIndex(), 12 - fit + 1);
    // A row above the view becomes the top row.
    list->EnsureVisible(1);
    EXPECT_EQ(list->GetTopIndex(), 1);
    // Indexes end at 19, so 20 names no row and is refused.
    EXPECT_EQ(list->SetTopIndex(20), 0);

    ASSERT_EQ(list->SelectRow(3), 1);
    ASSERT_NE(list->GetRow(3)->GetEditor(), nullptr);
    // Row 3 is now above the view. It loses its editor but stays selected, and scrolling back
    // creates the editor again.
    ASSERT_EQ(list->SetTopIndex(5), 1);
    EXPECT_EQ(list->GetRow(3)->GetEditor(), nullptr);
    ASSERT_EQ(list->SetTopIndex(3), 1);
    QWidget* editor = list->GetRow(3)->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->geometry().top(), list->GetValueRect(3).top());
}

TEST_F(PropertyListWndTest, SplitterKeepsOneRowAndOneRowOfDescription)
{
    list->SetDescriptionShown(1);
    for (int i = 0; i < 5; ++i)
        AddPointRow(i, i);
    Show();
    // The bottom of a QRect is its last line, so + 2 lies just below the rows, on the band that
    // can be dragged.
    const int band = list->GetRowsArea().bottom() + 2;
    // Dragged to the very top, the rows still keep the height of one row.
    Drag(list.get(), QPoint(50, band), QPoint(50, 0));
    EXPECT_EQ(list->GetRowsArea().height(), list->GetRowHeight());
    // The band has moved with the first drag, so its place is worked out again.
    const int bandAgain = list->GetRowsArea().bottom() + 2;
    Drag(list.get(), QPoint(50, bandAgain), QPoint(50, list->height()));
    // Dragged to the bottom edge, the description still keeps one row height and the rows get the
    // rest.
    EXPECT_EQ(list->GetDescriptionHeight(), list->GetRowHeight());
    EXPECT_EQ(list->GetRowsArea().height(), list->height() - list->GetRowHeight());
}

// Only a caption too long for its cell has a tip. A short one returns 0.
TEST_F(PropertyListWndTest, ToolTipsShowTruncatedCaptionsOnly)
{
    DoubleParameterItem number;
    AddRow(number, "長い長い長い長い長い長い長い長い説明の付いた値");
    AddRow(number, "幅");
    Show();
    QString text;
    QRect cell;
    const QPoint longCaption(40, list->GetRowRect(0).center().y());
    ASSERT_EQ(list->GetToolTipAt(longCaption, text, cell), 1);
    EXPECT_EQ(text.toStdString(), "長い長い長い長い長い長い長い長い説明の付いた値");
    // The tip's cell starts where the caption text does, 16 pixels into the caption rectangle.
    EXPECT_EQ(cell.left(), list->GetCaptionRect(0).left() + 16);
    EXPECT_EQ(list->GetToolTipAt(QPoint(40, list->GetRowRect(1).center().y()), text, cell), 0);

    // The same answer must arrive through a real help event, which is how Qt asks for a tip.
    QHelpEvent help(QEvent::ToolTip, longCaption, list->mapToGlobal(longCaption));
    QCoreApplication::sendEvent(list.get(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), "長い長い長い長い長い長い長い長い説明の付いた値");
    // The tip belongs to the whole application, so it is hidden before other tests run.
    QToolTip::hideText();
}

// Typing can start while the list has the focus, so the attribute must follow the selected row on
// the list itself. It is on for a text row and off again for a point row.
TEST_F(PropertyListWndTest, InputMethodOnlyForSingleLineText)
{
    TextParameterItem text;
    AddRow(text, "文字");
    AddPointRow(0, 0);
    Show();
    ASSERT_EQ(list->SelectRow(0), 1);
    EXPECT_TRUE(list->testAttribute(Qt::WA_InputMethodEnabled));
    ASSERT_EQ(list->SelectRow(1), 1);
    EXPECT_FALSE(list->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(list->GetSelectedRow()->GetEditor()->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(PropertyListWndTest, EditEndsWhenTheFocusLeavesTheList)
{
    AddPointRow(1, 2);
    Show();
    ASSERT_EQ(list->SelectRow(0), 1);
    ASSERT_NE(list->GetRow(0)->GetEditor(), nullptr);
    // A window of its own, so the focus leaves the list altogether and not just its editor.
    QLineEdit elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    ProcessEvents();
    // The editor is removed, but the row stays selected.
    EXPECT_EQ(list->GetRow(0)->GetEditor(), nullptr);
    EXPECT_EQ(list->GetSelectedIndex(), 0);
}

/// The owner ends or reshapes the command inside its answer.
TEST_F(PropertyListWndTest, OwnerMayEmptyOrRewriteTheListWhileAnswering)
{
    struct Case {
        const char* what;
        int answer;
        bool rewrite;
        bool typedText;
    };
    // Typed text and a changed value are each tried with both answers on a list that ends up
    // empty, and then once each on a list that is filled again.
    const Case cases[] = {
        {"typed text taken", 1, false, true},
        {"typed text refused", 0, false, true},
        {"new value taken", 1, false, false},
        {"new value refused", 0, false, false},
        {"typed text taken, rewritten", 1, true, true},
        {"new value refused, rewritten", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds a new list for each case. The owner is a fixture member that SetUp does not
        // renew, so its notices and answer are reset by hand.
        TearDown();
        SetUp();
        owner.notices.clear();
        owner.answer = c.answer;
        AddPointArrayRow(2);
        Show();
        CPropertyListWnd* target = list.get();
        owner.during = [&, target](const PropertyListNotifyInfo&) {
            // This removes the row, and with it the editor, whose key press is still being
            // handled. The list must not use either of them after the owner returns.
            target->RemoveAll();
            if (c.rewrite) {
                PointParameterItem point;
                PropertyListItem row;
                row.SetItem(&point);
                target->AddRow(&row);
                target->SelectRow(0);
            }
        };
        QLineEdit* edit = EditRow(0);
        ASSERT_NE(edit, nullptr);
        if (c.typedText) {
            // A point that differs from the last one held, (1, 1), sent by Enter as typed text.
            TypeText("5, 5");
            PressKey(Qt::Key_Return);
        } else {
            // In an empty box this sends the array without its last point, which is the new-value
            // path.
            PressKey(Qt::Key_Backspace);
        }
        // Removing the focused editor must not commit its text a second time.
        ASSERT_EQ(owner.notices.size(), 1u);
        EXPECT_EQ(list->GetRowCount(), c.rewrite ? 1 : 0);
        // Cleared before the queued events run, so a late notice cannot reshape the list again.
        owner.during = nullptr;
        ProcessEvents();
        if (c.rewrite) {
            EXPECT_EQ(list->GetSelectedIndex(), 0);
        }
    }
}

// The list stores copies with their own state. A bad index makes InsertRow return -1 and the other
// calls return 0, while GetRow throws.
TEST_F(PropertyListWndTest, RowsAreCopiedAndBadIndexesRefused)
{
    PointParameterItem point;
    PropertyListItem row;
    row.SetItem(&point);
    // The selection mark of the source row is not taken over, since only the list decides which
    // row is selected.
    row.SetSelected(1);
    EXPECT_EQ(list->AddRow(&row), 0);
    EXPECT_NE(list->GetRow(0), &row);
    EXPECT_EQ(list->GetRow(0)->IsSelected(), 0);
    EXPECT_EQ(list->GetRow(0)->GetList(), list.get());
    // With one row in the list, position 3 lies past the end.
    EXPECT_EQ(list->InsertRow(3, &row), -1);
    EXPECT_EQ(list->SetRow(1, &row), 0);
    EXPECT_EQ(list->RemoveRow(1), 0);
    EXPECT_EQ(list->SelectRow(-1), 0);
    EXPECT_EQ(list->StepAlternative(4, 0), 0);
    bool thrown = false;
    try {
        list->GetRow(1);
    } catch (CInvalidArgException* error) {
        thrown = true;
        // The exception is thrown as a pointer, so the handler has to delete it.
        error->Delete();
    }
    EXPECT_TRUE(thrown);

    Show();
    ASSERT_EQ(list->SelectRow(0), 1);
    QLineEdit* edit = SelectedEditBox(*list);
    ASSERT_NE(edit, nullptr);
    point.SetPoint(gp_Pnt2d(6, 7));
    PropertyListItem fresh;
    fresh.SetItem(&point);
    // Replacing the selected row keeps the selection and the very same edit box, and only its text
    // is refreshed. An owner may therefore set a row while the user is in it.
    EXPECT_EQ(list->SetRow(0, &fresh), 1);
    EXPECT_EQ(list->GetRow(0)->IsSelected(), 1);
    EXPECT_EQ(SelectedEditBox(*list), edit);
    EXPECT_EQ(edit->text(), "6, 7");
    EXPECT_EQ(list->RemoveRow(0), 1);
    // Removing the selected row leaves nothing selected; the selection does not move to a
    // neighbour.
    EXPECT_EQ(list->GetSelectedIndex(), -1);
}

// Reads single pixels of the drawn list, at places where neither text nor an arrow is expected.
TEST_F(PropertyListWndTest, PaintsGutterHeaderAndSelectedCaption)
{
    list->SetArrowsShown(1);
    list->SetDescriptionShown(1);
    AddHeader("修飾");
    PointParameterItem point;
    point.SetName("p");
    point.SetDescription(CStringFromUtf8("始点を指定します。"));
    PropertyListItem row;
    row.SetItem(&point);
    row.SetPreviousAlternative(1);
    row.SetNextAlternative(1);
    list->AddRow(&row);
    Show();
    ASSERT_EQ(list->SelectRow(1), 1);
    const QImage picture = list->grab().toImage();
    const QColor face = list->palette().color(QPalette::Window);
    // Each channel is 94 percent of the window colour, cut to a whole number: 240 becomes 225.
    const QColor gutter(face.red() * 94 / 100, face.green() * 94 / 100, face.blue() * 94 / 100);
    const QRect header = list->GetRowRect(0);
    // A header has no value cell, so the gutter colour reaches its right end.
    EXPECT_EQ(QColor(picture.pixel(header.right() - 2, header.center().y())), gutter);
    const QRect selected = list->GetRowRect(1);
    // The left margin keeps the gutter colour even on the selected row.
    EXPECT_EQ(QColor(picture.pixel(5, selected.center().y())), gutter);
    // Between the arrows and the text, the caption cell shows the highlight.
    EXPECT_EQ(QColor(picture.pixel(list->GetSplitX() - 3, selected.top() + 1)), list->palette().color(QPalette::Highlight));
    // The column at the split is a dividing line in the gutter colour. The value cell begins one
    // pixel further right.
    EXPECT_EQ(QColor(picture.pixel(list->GetSplitX(), selected.top() + 1)), gutter);
}

// A multi-line text gets a button instead of an edit box. The dialog's result goes to the owner as
// an edited copy of the row.
TEST_F(PropertyListWndTest, DialogButtonSendsTheEditedCopy)
{
    CannedDialogService dialogs;
    ScopedDialogService scope(&dialogs);
    dialogs.result = IDOK;
    dialogs.text = "line 1";
    TextParameterItem text;
    text.SetMultiLine(1);
    AddRow(text, "文字");
    Show();
    ASSERT_EQ(list->SelectRow(0), 1);
    auto* button = qobject_cast<QToolButton*>(list->GetSelectedRow()->GetEditor());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GetPropertyListControlId(button), PROPERTY_LIST_BUTTON_ID);
    const QRect value = list->GetValueRect(0);
    // The button is a square as high as the value cell, set against its right end.
    EXPECT_EQ(button->geometry(), QRect(value.left() + value.width() - value.height(), value.top(), value.height(), value.height()));
    button->click();
    // The click runs the dialog and sends the notice before it returns, so no events need to be
    // processed here.
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, PropertyListNotifyNewValue);
    EXPECT_EQ(owner.notices[0].flag, 1);
    EXPECT_EQ(owner.notices[0].valueText, "line 1");
    // The list's own row stays empty, because storing the new value is left to the owner.
    EXPECT_EQ(Utf8(list->GetRow(0)->GetValueText()), "");
}

} // namespace
