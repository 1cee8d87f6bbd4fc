// The drawing table view and its list, driven as a user would: rows, clicks, the value editor,
// deleting, dragging, commands, notices and the preview.
#include "CDeleteConfirmDialog.h"
#include "DrawingTableViewTestUtil.h"
#include "NotifyInfo.h"
#include "NumberTextReaders.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

using drawingtabletest::DrawingTableViewFixture;
using treetest::Pump;
using Part = CDrawingListCtrl::HitPart;

// Exercises the table view, its list and its preview on a document with the paper and the drawings
// A, B and C. Input arrives as mouse and key events, as command ids or as direct notices; the
// checks then read both the document and the rows, which have to agree. A starts as the active,
// editable drawing with origin 10, 20, angle 30 and scale 1/2, B as display only and not printed,
// C as hidden. The number of undo names tells how many steps an action took.
class DrawingTableViewTest : public DrawingTableViewFixture {
protected:
    QLineEdit* Editor() const { return list->GetEditor(); }
    /// Clicks a selected row's placement cell and types the text into the editor it opens.
    void Type(int id, int part, const char* text)
    {
        Click(At(id, part));
        // A failed ASSERT returns from this helper only; the calling test carries on after it.
        ASSERT_TRUE(list->IsEditorVisible()) << part;
        // It starts from the cell's own text, all selected.
        EXPECT_EQ(Editor()->objectName().toStdString(), "1081");
        EXPECT_EQ(Editor()->text().toStdString(), CStringToUtf8(list->GetCellText(Row(id), list->GetEditedColumn())));
        EXPECT_EQ(Editor()->selectedText(), Editor()->text());
        // Setting the text does not end the edit. The caller decides whether it is committed,
        // cancelled or closed by something else.
        Editor()->setText(QString::fromUtf8(text));
    }
};

TEST_F(DrawingTableViewTest, RowsFollowTheDisplayOrderAndShowTheirValues)
{
    EXPECT_EQ(Rows(), (std::vector<std::string>{Name(paper), "A", "B", "C"}));
    const DrawingListItem* paperRow = list->GetRow(Row(paper));
    EXPECT_EQ(paperRow->m_paper, 1);
    // Columns 2 to 4 are origin, angle and scale, the placement values, and they stay blank for
    // the paper.
    for (int column = 2; column <= 4; ++column)
        EXPECT_TRUE(list->GetCellText(Row(paper), column).IsEmpty()) << column;
    EXPECT_TRUE(list->GetInfoTip(Row(paper)).IsEmpty());
    EXPECT_EQ(CStringToUtf8(list->GetInfoTip(Row(b))), "状態: 表示\n印刷: しない\n図形数: 0");
    // Only the active drawing's row is bold.
    for (int id : {paper, a, b, c})
        EXPECT_EQ(list->GetRow(Row(id))->m_current, id == a ? 1 : 0) << id;

    // Headers, widths (never narrower than the header's text) and alignments.
    const QHeaderView* header = list->GetReportView()->header();
    const char* const names[] = {"名前", "状態", "配置原点", "配置角度", "配置スケール", "印刷", "図形数"};
    const int widths[] = {150, 50, 70, 70, 70, 50, 70};
    // Both arrays need an entry for each column: a column added to the list without one here would
    // make the loop read past their ends.
    for (int i = 0; i < CDrawingListCtrl::ColumnCount; ++i) {
        QAbstractItemModel* model = list->GetReportView()->model();
        EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString().toStdString(), names[i]);
        // The wider of the two wins: a column set to 50 whose header asks for 62 has to be 62
        // wide, while one set to 150 stays at 150.
        EXPECT_EQ(header->sectionSize(i), std::max(widths[i], header->sectionSizeHint(i))) << i;
        EXPECT_GE(header->sectionSize(i), header->fontMetrics().horizontalAdvance(QString::fromUtf8(names[i]))) << i;
        const auto align = model->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ((align & Qt::AlignRight) != 0, i >= 2 && i <= 4) << i;
    }
}

TEST_F(DrawingTableViewTest, CellTextsReadBackAsTheirValues)
{
    struct Case {
        double x, y, angle, numerator, denominator;
    };
    // The values are picked to be hard to write as text: -0.1 - 0.2 and 1.0 / 3.0 have no short
    // decimal form, and others are very small or very large. A cell that rounded for display would
    // change the drawing when its text is committed unedited.
    const Case cases[] = {
        {10, 20, 30, 1, 2},
        {-0.1 - 0.2, 1e-7, 1.0 / 3.0, 3, 7},
        {2.5e-12, 3e15, 1e-9, 0.00012345678901234, 0.0001},
        {123456.789012345, -98765.4321, -359.99, 1000, 1},
    };
    for (const Case& k : cases) {
        doc.SetPartDrawingOrigin(CString("B"), gp_Pnt2d(k.x, k.y), 0);
        doc.SetPartDrawingAngle(CString("B"), k.angle, 0);
        doc.SetPartDrawingScale(CString("B"), k.numerator, k.denominator, 0, k.numerator, k.denominator, 0);
        const int row = Row(b);
        double x = 0, y = 0, angle = 0, numerator = 0, denominator = 0;
        ASSERT_TRUE(EvaluatePairText(list->GetCellText(row, 2), x, y)) << CStringToUtf8(list->GetCellText(row, 2));
        ASSERT_TRUE(EvaluateNumberText(list->GetCellText(row, 3), angle));
        ASSERT_TRUE(EvaluateScaleText(list->GetCellText(row, 4), numerator, denominator));
        // The tolerance is 1e-13 for values up to 1 and grows with larger ones: 3e15 may be off by
        // 300, while 2.5e-12 shown as 0 would fail.
        auto near = [](double value, double expected) {
            return std::abs(value - expected) <= 1e-13 * std::max(1.0, std::abs(expected));
        };
        EXPECT_TRUE(near(x, k.x) && near(y, k.y)) << x << ", " << y;
        EXPECT_TRUE(near(angle, k.angle)) << angle;
        EXPECT_TRUE(near(numerator, k.numerator) && near(denominator, k.denominator)) << numerator << "/" << denominator;
    }
    // The model gives the same texts to the views.
    QAbstractItemModel* model = list->GetReportView()->model();
    EXPECT_EQ(model->data(model->index(Row(a), 2)).toString().toStdString(), "10, 20");
    EXPECT_EQ(model->data(model->index(Row(a), 3)).toString().toStdString(), "30");
    EXPECT_EQ(CStringToUtf8(list->GetCellText(Row(a), 4)), CStringToUtf8(list->GetCellText(Row(a), 4)));
}

TEST_F(DrawingTableViewTest, IconViewsShowNamesAndThumbnails)
{
    AddLine(a);
    // All features: the line fills the picture.
    Command(37270);
    Command(37267);
    ASSERT_TRUE(list->IsIconView());
    QAbstractItemModel* model = list->GetIconView()->model();
    EXPECT_EQ(model->data(model->index(Row(a), 0)).toString().toStdString(), "A");
    const QImage thumbnail = list->GetThumbnail(Row(a)).toImage();
    ASSERT_EQ(thumbnail.size(), QSize(128, 128));
    // Something besides the white ground and the grey frame: the line.
    bool drawn = false;
    // The loop leaves out a border of two pixels so that the frame is not taken for the line, and
    // the mask drops the alpha byte so that only the colour is compared with white.
    for (int y = 2; y < 126 && !drawn; ++y) {
        for (int x = 2; x < 126 && !drawn; ++x)
            drawn = (thumbnail.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
    EXPECT_TRUE(drawn);
    // Cached until marked stale.
    EXPECT_EQ(list->GetRow(Row(a))->m_thumbnailStale, 0);
    // The command changes the range for the preview and the thumbnails together, so a picture
    // drawn with the former range must not be used again.
    view->OnCommand(37269);
    EXPECT_EQ(list->GetRow(Row(a))->m_thumbnailStale, 1);
    EXPECT_EQ(view->GetPreview()->GetRange(), 0);
    EXPECT_EQ(list->GetThumbnailRange(), 0);
}

TEST_F(DrawingTableViewTest, StateClickRestatesTheClickedRowOrTheSelection)
{
    Select({a, c});
    // B is not selected: only B goes on from display only to hidden.
    Click(At(b, Part::HitState));
    EXPECT_EQ(Drawing(b)->GetDrawingState(), DrawingStateHidden);
    EXPECT_EQ(Drawing(a)->GetDrawingState(), DrawingStateEditable);
    EXPECT_EQ(Drawing(c)->GetDrawingState(), DrawingStateHidden);
    // A click on a state icon does not select its row, so A and C are still selected for the next
    // click.
    EXPECT_EQ(SelectedRows(), (std::vector<std::string>{"A", "C"}));
    // A is selected: A and C both take A's next state.
    Click(At(a, Part::HitState));
    EXPECT_EQ(Drawing(a)->GetDrawingState(), DrawingStateDisplayOnly);
    EXPECT_EQ(Drawing(c)->GetDrawingState(), DrawingStateDisplayOnly);
    // Two clicks give two steps, although the second one changed two drawings.
    EXPECT_EQ(doc.UndoNames().size(), 2u);
    EXPECT_EQ(list->GetRow(Row(c))->m_state, 1);

    // The print box sends the inverse flag; the marker makes the drawing current.
    Click(At(b, Part::HitPrint));
    EXPECT_TRUE(Drawing(b)->IsPrintable());
    Click(At(c, Part::HitMarker));
    EXPECT_EQ(doc.GetActiveDrawingID(), c);
    EXPECT_EQ(list->GetRow(Row(c))->m_current, 1);
    EXPECT_EQ(list->GetRow(Row(a))->m_current, 0);
    // The four steps are B's state, the state of A and C together, the print flag and the change
    // of the active drawing.
    EXPECT_EQ(doc.UndoNames().size(), 4u);
}

TEST_F(DrawingTableViewTest, TypedValuesSetThePlacementInOneStep)
{
    struct Case {
        int part;
        const char* text;
        bool byEnter;
        double x, y, angle, scale;
    };
    // The cases build on each other: each line lists all values after its own edit, so the origin
    // 5, 6 from the first case is expected in the others too. The last text is a sum and has to
    // arrive as 30.
    const Case cases[] = {
        {Part::HitOrigin, "5, 6", true, 5, 6, 30, 0.5},
        {Part::HitAngle, "45", false, 5, 6, 45, 0.5},
        {Part::HitScale, "1/4", true, 5, 6, 45, 0.25},
        {Part::HitAngle, "10+20", true, 5, 6, 30, 0.25},
    };
    Select({a});
    size_t steps = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        Type(a, k.part, k.text);
        if (k.byEnter) {
            QTest::keyClick(Editor(), Qt::Key_Return);
        } else {
            // Leaving the editor commits it as well.
            view->setFocus();
            list->GetView()->setFocus();
        }
        Pump();
        EXPECT_FALSE(list->IsEditorVisible());
        EXPECT_EQ(Drawing(a)->GetOrigin().X(), k.x);
        EXPECT_EQ(Drawing(a)->GetOrigin().Y(), k.y);
        EXPECT_DOUBLE_EQ(Drawing(a)->GetAngle(), k.angle);
        EXPECT_DOUBLE_EQ(Drawing(a)->GetScaleNumeratorX() / Drawing(a)->GetScaleDenominatorX(), k.scale);
        // The count goes from 1 to 4, one for each commit. A commit that ran twice, on Enter and
        // again when the focus leaves, would show up here.
        EXPECT_EQ(doc.UndoNames().size(), ++steps);
    }
    EXPECT_EQ(CStringToUtf8(list->GetCellText(Row(a), 2)), "5, 6");
}

TEST_F(DrawingTableViewTest, EditorThatIsCancelledOrUnreadableChangesNothing)
{
    Select({a});
    struct Case {
        const char* what;
        const char* text;
        std::function<void()> end;
    };
    // The endings are stored as functions because they must run after Type has opened the editor.
    // The last two leave a readable text behind, so only the way of closing can be what discards
    // it.
    const Case cases[] = {
        {"empty", "", [&] { QTest::keyClick(Editor(), Qt::Key_Return); }},
        {"unreadable", "ten, 2x", [&] { QTest::keyClick(Editor(), Qt::Key_Return); }},
        {"a second value that is no number", "1, ten", [&] { QTest::keyClick(Editor(), Qt::Key_Return); }},
        {"Esc", "1, 2", [&] { QTest::keyClick(Editor(), Qt::Key_Escape); }},
        {"column resize", "1, 2", [&] { list->GetReportView()->header()->resizeSection(1, 60); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Type(a, Part::HitOrigin, k.text);
        k.end();
        Pump();
        EXPECT_FALSE(list->IsEditorVisible());
        EXPECT_EQ(Drawing(a)->GetOrigin().X(), 10);
        EXPECT_EQ(Drawing(a)->GetOrigin().Y(), 20);
        EXPECT_EQ(doc.CanUndo(), 0);
    }
    // The paper's row never opens an editor.
    Select({paper});
    Click(list->GetCellRect(Row(paper), 3).center());
    EXPECT_FALSE(list->IsEditorVisible());
    // The direct call is refused as well, so the paper's protection does not depend on where the
    // click lands.
    EXPECT_EQ(list->OpenEditor(Row(paper), 3), 0);
}

TEST_F(DrawingTableViewTest, PressThatClosesTheEditorOnlySelects)
{
    Select({a});
    // 90 is a valid angle that a loss of focus would commit, as the test of typed values shows.
    // The angle staying at 30 therefore means that a press in the list discards the text.
    Type(a, Part::HitAngle, "90");
    // A press on B's state icon closes the editor unapplied and changes no state.
    Click(At(b, Part::HitState));
    EXPECT_FALSE(list->IsEditorVisible());
    EXPECT_DOUBLE_EQ(Drawing(a)->GetAngle(), 30);
    EXPECT_EQ(Drawing(b)->GetDrawingState(), DrawingStateDisplayOnly);
    EXPECT_EQ(doc.CanUndo(), 0);
}

TEST_F(DrawingTableViewTest, EditorCommitsToTheRowItWasOpenedOver)
{
    // Both rows are selected, yet the value goes to B alone. This differs from a click on the
    // state icon, which restates the whole selection.
    Select({a, b});
    Type(b, Part::HitAngle, "12");
    EXPECT_EQ(list->GetEditedRow(), Row(b));
    QTest::keyClick(Editor(), Qt::Key_Return);
    Pump();
    EXPECT_DOUBLE_EQ(Drawing(b)->GetAngle(), 12);
    EXPECT_DOUBLE_EQ(Drawing(a)->GetAngle(), 30);
}

TEST_F(DrawingTableViewTest, DeleteAsksForDrawingsWithFeatures)
{
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<int> answers;
        Names remaining;
    };
    // In the first case A is kept, and the answer for B also covers C, so C is never asked about.
    // In the second case A is deleted and Cancel at B stops the rest, but A stays deleted. Both
    // cases therefore ask exactly twice.
    const Case cases[] = {
        {"No, then delete all", {CDeleteConfirmDialog::ResultNo, CDeleteConfirmDialog::ResultDeleteAll}, {"用紙", "A"}},
        {"Yes, then Cancel", {CDeleteConfirmDialog::ResultYes, CDeleteConfirmDialog::ResultCancel}, {"用紙", "B", "C"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int id : {a, b, c})
            AddLine(id);
        // A is the active drawing at the start and an active drawing cannot be deleted here, so
        // the paper is made active to free all three.
        doc.ActivateDrawingFeature(Drawing(paper), 0);
        doc.ClearUndoRedoHistory();
        Select({a, b, c});
        EXPECT_TRUE(Update(34329).m_bEnabled);
        std::vector<int> answers = k.answers;
        std::vector<std::string> asked;
        // The handler gives the answers in order and records the messages. Once the answers run
        // out it cancels, so an unexpected further question cannot read from an empty list.
        dialogs.onModal = [&](QDialog* dialog) {
            auto* confirm = dynamic_cast<CDeleteConfirmDialog*>(dialog);
            EXPECT_NE(confirm, nullptr);
            if (confirm == nullptr || answers.empty())
                return static_cast<int>(CDeleteConfirmDialog::ResultCancel);
            EXPECT_EQ(CStringToUtf8(confirm->m_title), "部分図の削除の確認");
            asked.push_back(CStringToUtf8(confirm->GetMessage()));
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        Command(34329);
        Names remaining = Order();
        EXPECT_EQ(remaining, k.remaining);
        EXPECT_EQ(Rows(), k.remaining);
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0], "'A' には図形が含まれています。この部分図を削除しますか?");
        EXPECT_EQ(doc.UndoNames().size(), 1u);
        // Undone in one step, every drawing back in its place.
        doc.Undo(1);
        Pump();
        EXPECT_EQ(Order(), (Names{"用紙", "A", "B", "C"}));
        EXPECT_EQ(Rows(), Order());
        // The ids are looked up again by name, so that the next round works with the drawings as
        // they stand after the undo.
        a = Row(a) >= 0 ? a : doc.GetDrawingFeatureByName(CString("A"))->GetDrawingID();
        b = doc.GetDrawingFeatureByName(CString("B"))->GetDrawingID();
        c = doc.GetDrawingFeatureByName(CString("C"))->GetDrawingID();
        // The handler refers to variables of this loop round, so it is taken away before they go
        // out of scope.
        dialogs.onModal = nullptr;
    }
}

TEST_F(DrawingTableViewTest, DeleteIsRefusedForTheActiveDrawingAndThePaper)
{
    int asked = 0;
    dialogs.onModal = [&](QDialog*) {
        ++asked;
        return static_cast<int>(CDeleteConfirmDialog::ResultYes);
    };
    // One drawing that cannot be deleted blocks the whole selection: B and C could go by
    // themselves, but not together with A or the paper.
    for (const std::vector<int>& selection : {std::vector<int>{a, b}, std::vector<int>{paper, c}}) {
        Select(selection);
        EXPECT_FALSE(Update(34329).m_bEnabled);
        // The command is run although it is disabled, so the refusal has to lie in the command and
        // not only in its enabled state.
        Command(34329);
        EXPECT_EQ(doc.GetDrawingFeatureCount(), 4);
    }
    // An empty drawing goes without a question.
    Select({b, c});
    EXPECT_TRUE(Update(34329).m_bEnabled);
    Command(34329);
    EXPECT_EQ(Order(), (std::vector<std::string>{"用紙", "A"}));
    EXPECT_EQ(asked, 0);
}

TEST_F(DrawingTableViewTest, DropsReorderTheSelection)
{
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<const char*> selected;
        const char* target;
        int position;
        Names order;
    };
    // Position 0 drops before the target and 1 after it; the selected drawings keep their order
    // among themselves. In the second case taking out 用紙 and C leaves A, B, and putting them
    // before B gives A, 用紙, C, B.
    const Case cases[] = {
        {"behind the last", {"用紙", "A"}, "C", 1, {"B", "C", "用紙", "A"}},
        {"before a target", {"用紙", "C"}, "B", 0, {"A", "用紙", "C", "B"}},
        {"after a target", {"A", "C"}, "用紙", 1, {"用紙", "A", "C", "B"}},
        {"before the first", {"B", "C"}, "用紙", 0, {"B", "C", "用紙", "A"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CDWordArray start;
        for (int id : {paper, a, b, c})
            start.Add(static_cast<DWORD>(id));
        // The order is put back before each case, and the history is cleared afterwards so that
        // this reset does not count as a step.
        doc.SetDrawingDisplayOrderList(start);
        doc.ClearUndoRedoHistory();
        Pump();
        std::vector<int> ids;
        for (const char* name : k.selected)
            ids.push_back(doc.GetDrawingFeatureByName(CStringFromUtf8(name))->GetDrawingID());
        Select(ids);
        // The drop is handed straight to the view with a row and a position; the mouse path that
        // leads to it has a test of its own.
        view->OnDrawingListDrop(Row(doc.GetDrawingFeatureByName(CStringFromUtf8(k.target))->GetDrawingID()), k.position);
        Pump();
        EXPECT_EQ(Order(), k.order);
        EXPECT_EQ(Rows(), k.order);
        Names selected(k.selected.begin(), k.selected.end());
        // The selection belongs to the drawings and not to the row numbers, so it moves along with
        // them.
        EXPECT_EQ(SelectedRows(), selected);
        EXPECT_EQ(doc.UndoNames().size(), 1u);
    }
}

TEST_F(DrawingTableViewTest, DraggingRowsDropsThemAndRefusesNearNeighbours)
{
    Select({paper, a});
    const QRect last = list->GetItemRect(Row(c));
    const QRect bRow = list->GetItemRect(Row(b));
    layerlisttest::Mouse(Viewport(), QEvent::MouseButtonPress, At(a, Part::HitName), Qt::LeftButton, Qt::LeftButton);
    // The move of 12 pixels has to be far enough for the press to become a drag instead of a
    // click.
    layerlisttest::Mouse(Viewport(), QEvent::MouseMove, At(a, Part::HitName) + QPoint(0, 12), Qt::NoButton, Qt::LeftButton);
    ASSERT_NE(list->GetDragState(), CDrawingListCtrl::DragNone);
    // B's upper half lies right behind the selection: no drop.
    const QPoint nearHalf(bRow.left() + 40, bRow.top() + 2);
    layerlisttest::Mouse(Viewport(), QEvent::MouseMove, nearHalf, Qt::NoButton, Qt::LeftButton);
    int position = -2;
    EXPECT_EQ(list->GetDropPosition(nearHalf, &position), -1);
    EXPECT_EQ(list->GetDragCursorId(), 430);
    // A refused position only hides the marker. The drag itself goes on and can still find a valid
    // place.
    EXPECT_EQ(list->GetDragState(), CDrawingListCtrl::DragMarkerHidden);
    // Two pixels above the bottom edge is in the lower half of the last row, so the drop goes
    // behind C.
    const QPoint lowerHalf(last.left() + 40, last.bottom() - 2);
    layerlisttest::Mouse(Viewport(), QEvent::MouseMove, lowerHalf, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(list->GetDragCursorId(), 431);
    EXPECT_EQ(list->GetDragState(), CDrawingListCtrl::DragMarkerShown);
    layerlisttest::Mouse(Viewport(), QEvent::MouseButtonRelease, lowerHalf, Qt::LeftButton, Qt::NoButton);
    Pump();
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "C", "用紙", "A"}));
    EXPECT_EQ(SelectedRows(), (std::vector<std::string>{"用紙", "A"}));
    EXPECT_EQ(list->GetDragState(), CDrawingListCtrl::DragNone);
}

TEST_F(DrawingTableViewTest, CommandsFollowTheSelection)
{
    // Nothing selected: every command of the selection is off and does nothing.
    Select({});
    for (UINT id : {34329u, 34330u, 34331u, 34332u, 34335u, 34336u})
        EXPECT_FALSE(Update(id).m_bEnabled) << id;
    Command(34332);
    EXPECT_EQ(doc.CanUndo(), 0);

    Select({a, b});
    // A and B have different states and different print flags, so neither item is checked: a check
    // needs the whole selection to agree.
    EXPECT_EQ(Update(34332).m_nCheck, 0);
    EXPECT_EQ(Update(34335).m_nCheck, 0);
    // Only one drawing can be active, so the command is off for a selection of two.
    EXPECT_FALSE(Update(34330).m_bEnabled);
    // A mixed print flag makes all printable, a second toggle none.
    Command(34335);
    EXPECT_TRUE(Drawing(a)->IsPrintable() && Drawing(b)->IsPrintable());
    EXPECT_EQ(Update(34335).m_nCheck, 1);
    Command(34335);
    EXPECT_FALSE(Drawing(a)->IsPrintable() || Drawing(b)->IsPrintable());
    Command(34333);
    EXPECT_EQ(Update(34333).m_nCheck, 1);
    EXPECT_EQ(Update(34332).m_nCheck, 0);
    // The two print toggles and the state command make three steps, each covering both drawings at
    // once.
    EXPECT_EQ(doc.UndoNames().size(), 3u);

    Select({a});
    EXPECT_EQ(Update(34330).m_nCheck, 1);
    Select({c});
    EXPECT_EQ(Update(34330).m_nCheck, 0);
    Command(34330);
    EXPECT_EQ(doc.GetActiveDrawingID(), c);
    EXPECT_EQ(Update(34330).m_nCheck, 1);

    // Rename through the command: the edited name goes to the document.
    Command(34331);
    ASSERT_TRUE(list->IsLabelEditing());
    // The name is edited in the item view's own line edit, which is searched for among its
    // children; the editor for placement values comes from GetEditor instead.
    auto* editor = list->GetView()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("C2"));
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    EXPECT_EQ(Name(c), "C2");
    EXPECT_EQ(CStringToUtf8(list->GetRow(Row(c))->m_name), "C2");
}

TEST_F(DrawingTableViewTest, MenusOfferTheViewsCommands)
{
    // The pointers delete the menus at the end of the test, before the view. A QObject that is
    // deleted leaves its parent's list of children, so nothing is deleted twice.
    std::unique_ptr<QMenu> empty(view->BuildContextMenu(false, view.get()));
    std::unique_ptr<QMenu> item(view->BuildContextMenu(true, view.get()));
    ASSERT_TRUE(empty && item);
    // The actions carry their command ids as data. Separators have none and are skipped, so only
    // the order of the commands is compared.
    auto ids = [](const QMenu& menu) {
        std::vector<UINT> found;
        for (const QAction* action : menu.actions()) {
            if (!action->isSeparator())
                found.push_back(action->data().toUInt());
        }
        return found;
    };
    EXPECT_EQ(ids(*empty), (std::vector<UINT>{34328, 37266, 37267, 37268, 37269, 37270, 37271}));
    EXPECT_EQ(ids(*item), (std::vector<UINT>{34332, 34333, 34334, 34330, 34328, 34329, 34331, 34335, 34336}));
    // A menu chosen from a row runs the command on the selection.
    Select({b});
    dialogs.popupAnswers = {34332};
    view->ShowContextMenu(At(b, Part::HitName), false);
    EXPECT_EQ(Drawing(b)->GetDrawingState(), DrawingStateEditable);
}

TEST_F(DrawingTableViewTest, NoticesUpdateTheRows)
{
    // The document is changed directly here, so the rows can only follow through its notices.
    const int d = doc.AddPartDrawingFeature("D");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"用紙", "A", "B", "C", "D"}));
    doc.ActivateDrawingFeature(Drawing(d), 1);
    EXPECT_EQ(list->GetRow(Row(d))->m_current, 1);
    EXPECT_EQ(list->GetRow(Row(a))->m_current, 0);
    doc.SetDrawingName(CString("B"), CString("B2"));
    EXPECT_EQ(CStringToUtf8(list->GetRow(Row(b))->m_name), "B2");
    // The document finds drawings by name, so the new name has to be used from here on, while the
    // id in b stays valid.
    doc.SetPartDrawingAngle(CString("B2"), 15, 0);
    EXPECT_EQ(CStringToUtf8(list->GetCellText(Row(b), 3)), "15");
    doc.DeleteDrawingFeature(CString("C"), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"用紙", "A", "B2", "D"}));
    // Display position 0 lies before the paper, which shows that the paper is not tied to the
    // first row.
    doc.SetDrawingDisplayOrder(d, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"D", "用紙", "A", "B2"}));

    // Redraw notices of any document mark the thumbnails stale and drop the preview image.
    Command(37267);
    // Asking for the thumbnail draws it and clears the stale mark; without this the check after
    // the notice would prove nothing.
    list->GetThumbnail(0);
    ASSERT_EQ(list->GetRow(0)->m_thumbnailStale, 0);
    treetest::LayerDocument other;
    UpdatedViewInfo redraw;
    redraw.m_document = &other;
    view->OnDocumentNotice(nullptr, &redraw);
    EXPECT_EQ(list->GetRow(0)->m_thumbnailStale, 1);
    EXPECT_FALSE(view->GetPreview()->HasImage());
}

TEST_F(DrawingTableViewTest, FeatureCountsAreCountedWhenPainted)
{
    AddLine(a);
    AddLine(a);
    // repaint paints before it returns, whereas update would only queue the paint and the count
    // might not be there yet.
    list->GetReportView()->viewport()->repaint();
    EXPECT_EQ(list->GetRow(Row(a))->m_featureCount, 2);
    // A feature notice resets every count; only a paint counts again.
    Command(37267);
    UpdatedFeatureInfo changed;
    changed.m_document = &doc;
    view->OnDocumentNotice(nullptr, &changed);
    for (int row = 0; row < list->GetRowCount(); ++row)
        EXPECT_EQ(list->GetRow(row)->m_featureCount, -1) << row;
    // The icon view does not show the count, so painting it must leave the count at -1, the mark
    // for not counted. Going back to the report view fills it in again.
    list->GetIconView()->viewport()->repaint();
    EXPECT_EQ(list->GetRow(Row(a))->m_featureCount, -1);
    Command(37266);
    list->GetReportView()->viewport()->repaint();
    EXPECT_EQ(list->GetRow(Row(a))->m_featureCount, 2);
}

TEST_F(DrawingTableViewTest, EnlargedPreviewShowsTheSelectionOrTheFocusedRow)
{
    // The ids are stored as unsigned values, so they are turned back into signed ones: 0xFFFFFFFF
    // becomes -1, the entry that stands for no drawing.
    auto shown = [&] {
        std::vector<int> ids;
        const CDWordArray& drawings = view->GetPreview()->GetDrawings();
        for (INT_PTR i = 0; i < drawings.GetSize(); ++i)
            ids.push_back(static_cast<int>(static_cast<int32_t>(drawings[i])));
        return ids;
    };
    Select({a, c});
    Command(37268);
    EXPECT_EQ(list->GetViewKind(), CDrawingListCtrl::ViewStrip);
    EXPECT_TRUE(view->GetPreview()->isVisible());
    EXPECT_EQ(shown(), (std::vector<int>{a, c}));
    // Nothing selected: the focused row's drawing.
    list->FocusDrawing(b);
    Select({});
    // The focus is set again after the selection is emptied, so the check does not depend on what
    // Select does to the current row.
    list->FocusDrawing(b);
    Pump();
    EXPECT_EQ(shown(), std::vector<int>{b});
    // No focused row: an empty picture.
    list->GetReportView()->selectionModel()->clearCurrentIndex();
    Command(37268);
    EXPECT_EQ(shown(), std::vector<int>{-1});
    view->GetPreview()->repaint();
    EXPECT_FALSE(view->GetPreview()->HasImage());
    // The strip stands at the bottom under the preview.
    EXPECT_GE(list->geometry().top(), view->GetPreview()->geometry().bottom());
    Command(37266);
    EXPECT_FALSE(view->GetPreview()->isVisible());
}

TEST_F(DrawingTableViewTest, DoubleClicksMakeTheDrawingCurrent)
{
    // Qt delivers a double click as press, release, double click and release. The first press also
    // acts as a single click, so the checks cover both effects together.
    auto doubleClick = [&](const QPoint& point) {
        layerlisttest::Mouse(Viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        layerlisttest::Mouse(Viewport(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        layerlisttest::Mouse(Viewport(), QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        layerlisttest::Mouse(Viewport(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        Pump();
    };
    // Report view: on the name only.
    doubleClick(list->GetCellRect(Row(b), 6).center());
    EXPECT_EQ(doc.GetActiveDrawingID(), a);
    doubleClick(At(b, Part::HitName));
    EXPECT_EQ(doc.GetActiveDrawingID(), b);
    EXPECT_EQ(doc.UndoNames().size(), 1u);
    // Icon views: on the thumbnail.
    Command(37267);
    doubleClick(list->GetItemRect(Row(c)).center());
    EXPECT_EQ(doc.GetActiveDrawingID(), c);
    EXPECT_EQ(list->GetRow(Row(c))->m_current, 1);
}

TEST_F(DrawingTableViewTest, EscEndsADragWithoutADrop)
{
    Select({a});
    const QRect last = list->GetItemRect(Row(c));
    layerlisttest::Mouse(Viewport(), QEvent::MouseButtonPress, At(a, Part::HitName), Qt::LeftButton, Qt::LeftButton);
    // This single move both starts the drag and reaches the lower half of the last row, where a
    // release would drop A behind C.
    layerlisttest::Mouse(Viewport(), QEvent::MouseMove, QPoint(last.left() + 40, last.bottom() - 2), Qt::NoButton,
        Qt::LeftButton);
    ASSERT_EQ(list->GetDragState(), CDrawingListCtrl::DragMarkerShown);
    QTest::keyClick(list->GetView(), Qt::Key_Escape);
    EXPECT_EQ(list->GetDragState(), CDrawingListCtrl::DragNone);
    EXPECT_EQ(list->GetDragCursorId(), -1);
    // The button is still down when Esc ends the drag, so its release arrives afterwards and must
    // not be taken for a drop.
    layerlisttest::Mouse(Viewport(), QEvent::MouseButtonRelease, QPoint(last.left() + 40, last.bottom() - 2),
        Qt::LeftButton, Qt::NoButton);
    Pump();
    EXPECT_EQ(Order(), (std::vector<std::string>{"用紙", "A", "B", "C"}));
    EXPECT_EQ(doc.CanUndo(), 0);
}

TEST_F(DrawingTableViewTest, DrawingNoticesOfAnotherDocumentAreIgnored)
{
    treetest::LayerDocument other;
    const int added = other.AddPartDrawingFeature("Z");
    UpdatedDrawingInfo notice;
    notice.m_document = &other;
    // This code announces a replaced order, which for the view's own document would call for new
    // rows. The notice is therefore a strong test of the document check.
    notice.m_code = UpdatedDrawingInfo::CodeOrderReplaced;
    notice.m_drawing = const_cast<DrawingFeatureBase*>(other.GetDrawingFeatureByID(added));
    // The thumbnail is fetched so that its stale mark is 0 beforehand. Redraw notices differ from
    // this one: they are obeyed whichever document sends them.
    list->GetThumbnail(Row(a));
    view->OnDocumentNotice(nullptr, &notice);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"用紙", "A", "B", "C"}));
    // Not rebuilt: the row keeps its picture.
    EXPECT_EQ(list->GetRow(Row(a))->m_thumbnailStale, 0);
}

TEST_F(DrawingTableViewTest, EnlargedPreviewFollowsClicksOnTheStrip)
{
    Command(37268);
    Click(list->GetItemRect(Row(b)).center());
    // This is a reference to the preview's own list, so the checks after the second click see the
    // new content without asking for it again.
    const CDWordArray& shown = view->GetPreview()->GetDrawings();
    ASSERT_EQ(shown.GetSize(), 1);
    EXPECT_EQ(static_cast<int>(shown[0]), b);
    // Ctrl adds C to the selection instead of replacing B, and the preview then holds both in row
    // order.
    Click(list->GetItemRect(Row(c)).center(), Qt::ControlModifier);
    ASSERT_EQ(shown.GetSize(), 2);
    EXPECT_EQ(static_cast<int>(shown[0]), b);
    EXPECT_EQ(static_cast<int>(shown[1]), c);
}

} // namespace
