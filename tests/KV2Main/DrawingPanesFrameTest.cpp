// The drawing pane and the component pane in the running program: what a user sees and does.
#include "ShellTestUtil.h"

#include "CChildFrame.h"
#include "CDrawComponentBar.h"
#include "CDrawingBar.h"
#include "CDrawingBarTreeCtrl.h"
#include "CFlatComboBox.h"
#include "CKV2TabView.h"
#include "CPaperView.h"
#include "CPropertyBar.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DrawingFeatureProperty.h"
#include "Line2dFeature.h"
#include "TreeTestUtil.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

using treetest::Listing;

// Drives the drawing pane, the component pane and the property bar of the started program with
// clicks, key presses and command ids, and compares what the widgets show with the drawing model
// behind them. StartApp has to run first, because the helpers go through the frame to its panes
// and child windows. ProcessEvents then lets queued window work finish before the widgets are
// read. Menus and message boxes take their answers from the dialogs object, so an answer must be
// set before the action that needs it.
class DrawingPanesFrameTest : public ShellTest {
protected:
    // The cast gives null when the frame has no such pane or one of another class, so a test has
    // to check the pointer before it relies on it.
    CDrawingBar* Bar() const { return qobject_cast<CDrawingBar*>(Frame()->GetDrawingBar()); }
    CDrawComponentBar* ComponentBar() const { return qobject_cast<CDrawComponentBar*>(Frame()->GetDrawComponentBar()); }
    // The window number indexes the frame's child windows without a range check: 1 is valid only
    // once a second document is open. The cast gives null for a document of another class, and
    // Model passes that null on.
    CKV2Doc* Document(int window) const
    {
        return dynamic_cast<CKV2Doc*>(Frame()->GetChildFrames()[static_cast<size_t>(window)]->GetActiveDocument());
    }
    Draw2dDocument* Model(int window) const { return Document(window) ? Document(window)->GetDrawDocument() : nullptr; }
    // The click goes to the widget the tool bar made for the button's action, so it takes the
    // user's path: Qt gives a disabled button no click, whereas a routed command id does not pass
    // through the button at all.
    void Click(UINT button) const
    {
        CDrawingBarToolBar* toolBar = Bar()->GetToolBar();
        QTest::mouseClick(toolBar->widgetForAction(toolBar->GetButton(button)), Qt::LeftButton);
        ProcessEvents();
    }
    static std::vector<std::string> ComboEntries(const CFlatComboBox& combo)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < combo.count(); ++i)
            entries.push_back(combo.itemText(i).toStdString());
        return entries;
    }
    static std::string Name(const DrawingFeatureBase* drawing) { return CStringToUtf8(drawing->GetDrawingName()); }
    /// The part drawings (not the paper) in display order.
    static std::vector<const DrawingFeatureBase*> Parts(Draw2dDocument* model)
    {
        std::vector<const DrawingFeatureBase*> parts;
        // The paper has a place in the display order like any other drawing, so it is left out by
        // its id and not by its position.
        for (int i = 0; i < model->GetDrawingFeatureCount(); ++i) {
            const DrawingFeatureBase* drawing = model->GetDrawingFeatureByDisplayOrder(i);
            if (drawing->GetDrawingID() != model->GetPaperFeatureID())
                parts.push_back(drawing);
        }
        return parts;
    }
};

TEST_F(DrawingPanesFrameTest, AUserAddsNamesUndoesAndDeletesPartDrawingsInThePane)
{
    StartApp();
    CDrawingBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("59426"));
    Draw2dDocument* model = Model(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(bar->GetDocument(), model);
    CDrawingBarTreeCtrl* tree = bar->GetTree();
    // A new document holds one part drawing besides the paper; the element access below needs at
    // least that one.
    ASSERT_EQ(Parts(model).size(), 1u);
    const DrawingFeatureBase* first = Parts(model)[0];
    const std::string firstName = Name(first);
    // This listing is compared again after the undos and after the deletion, so a leftover item or
    // a changed order would show up there.
    const std::vector<std::string> start{"用紙と部分図", "-用紙", "-" + firstName};
    EXPECT_EQ(Listing(*tree), start);

    // The add button adds a drawing, makes it current and opens its label for a name; a name
    // already in use is refused and the label shows the drawing's own name again.
    Click(34328);
    ASSERT_EQ(Parts(model).size(), 2u);
    const DrawingFeatureBase* added = model->GetActiveDrawingFeature();
    ASSERT_NE(added, nullptr);
    // Id and name are copied here so that the later checks can look the drawing up afresh and do
    // not depend on the pointer.
    const int addedId = added->GetDrawingID();
    const std::string addedName = Name(added);
    EXPECT_NE(addedName, firstName);
    EXPECT_EQ(tree->GetCurrentDrawingId(), addedId);
    auto* editor = qobject_cast<QLineEdit*>(tree->GetEditControl());
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(firstName));
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Name(model->GetDrawingFeatureByID(addedId)), addedName);
    EXPECT_EQ(tree->FindItem(addedId)->text(0).toStdString(), addedName);

    // The same command from the menu, then undone step by step.
    CommandRouter& router = m_app->GetCommandRouter();
    ASSERT_TRUE(router.Execute(34328));
    ProcessEvents();
    ASSERT_EQ(Parts(model).size(), 3u);
    // Only the id can be used after the undo: the drawing is gone by then, and a lookup in the
    // tree has to give null.
    const int third = model->GetActiveDrawingFeature()->GetDrawingID();
    EXPECT_EQ(tree->GetCurrentDrawingId(), third);
    EXPECT_TRUE(tree->FindItem(third)->font(0).bold());
    // Adding opens the label for a name. Escape ends that edit without a name, so no rename comes
    // between the additions and the undos counted below.
    if (tree->GetEditControl() != nullptr)
        QTest::keyClick(tree->GetEditControl(), Qt::Key_Escape);
    ProcessEvents();
    EXPECT_TRUE(router.Execute(57643));
    ProcessEvents();
    EXPECT_EQ(Parts(model).size(), 2u);
    EXPECT_EQ(tree->FindItem(third), nullptr);
    // Two additions are taken back by two undos. Had the refused name left an undo step of its
    // own, this second undo would not bring back the starting list.
    EXPECT_TRUE(router.Execute(57643));
    ProcessEvents();
    EXPECT_EQ(Listing(*tree), start);

    // Deleting: an empty drawing goes without a question, one with a figure asks first.
    ASSERT_TRUE(router.Execute(34328));
    ProcessEvents();
    if (tree->GetEditControl() != nullptr)
        QTest::keyClick(tree->GetEditControl(), Qt::Key_Escape);
    const int empty = model->GetActiveDrawingFeature()->GetDrawingID();
    tree->SelectDrawing(empty);
    // The list of questions grows with each message box, so it is emptied here to make the next
    // check speak of this one click.
    dialogs.asked.clear();
    Click(34329);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(model->GetDrawingFeatureByID(empty), nullptr);
    EXPECT_EQ(Listing(*tree), start);

    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    // The result must be above 0, since without the figure the first drawing would still be empty
    // and its deletion would ask nothing.
    ASSERT_GT(model->AddFeature(&line, first, 0), 0);
    // The new drawing becomes current, so the selection has to be moved back to the first one
    // before the delete button is clicked.
    ASSERT_TRUE(router.Execute(34328));
    ProcessEvents();
    if (tree->GetEditControl() != nullptr)
        QTest::keyClick(tree->GetEditControl(), Qt::Key_Escape);
    tree->SelectDrawing(first->GetDrawingID());
    dialogs.messageAnswers = {IDNO};
    Click(34329);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].toStdString(), "'" + firstName + "' には図形が含まれています。この部分図を削除しますか?");
    EXPECT_NE(model->GetDrawingFeatureByID(first->GetDrawingID()), nullptr);

    // The paper is never deleted.
    tree->SelectDrawing(model->GetPaperFeatureID());
    // With Yes waiting as the answer, a question about the paper would be followed by its
    // deletion. The count of questions staying at 1 shows that none was asked.
    dialogs.messageAnswers = {IDYES};
    Click(34329);
    EXPECT_NE(model->GetDrawingFeatureByID(model->GetPaperFeatureID()), nullptr);
    EXPECT_EQ(dialogs.asked.size(), 1);
}

TEST_F(DrawingPanesFrameTest, EditingADrawingsFiguresFromItsMenuOpensItsTabInTheActiveWindow)
{
    StartApp();
    CDrawingBar* bar = Bar();
    Draw2dDocument* model = Model(0);
    ASSERT_TRUE(m_app->GetCommandRouter().Execute(34328));
    ProcessEvents();
    CDrawingBarTreeCtrl* tree = bar->GetTree();
    if (tree->GetEditControl() != nullptr)
        QTest::keyClick(tree->GetEditControl(), Qt::Key_Escape);
    CKV2TabView* tabView = m_app->GetCommandManager()->GetActiveTabView();
    ASSERT_NE(tabView, nullptr);
    const DrawingFeatureBase* first = Parts(model)[0];
    // The first drawing's tab must not be active yet, or the check after the menu command would
    // hold without the command doing anything.
    ASSERT_NE(tabView->GetActiveTab(), tabView->FindDrawingTab(first));

    dialogs.popupAnswers = {34338};
    tree->ShowContextMenu(tree->FindItem(first->GetDrawingID()), QPoint(10, 10));
    ProcessEvents();
    EXPECT_EQ(tabView->GetActiveTab(), tabView->FindDrawingTab(first));

    // The paper is accepted as well as a part drawing; the result 1 goes with its tab being the
    // active one afterwards.
    EXPECT_EQ(bar->ShowDrawingTab(model->GetDrawingFeatureByID(model->GetPaperFeatureID())), 1);
    EXPECT_EQ(tabView->GetActiveTab(), tabView->FindDrawingTab(model->GetDrawingFeatureByID(model->GetPaperFeatureID())));
}

TEST_F(DrawingPanesFrameTest, TheComponentPanesDocumentListFollowsTheOpenWindows)
{
    StartApp();
    CDrawComponentBar* bar = ComponentBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("59428"));
    CFlatComboBox* combo = bar->GetDocumentCombo();
    const std::string firstTitle = DocumentNameText(Document(0)->GetTitle()).toStdString();
    // The fixed entry for the current drawing comes first, then one entry for each open window in
    // the order of opening.
    EXPECT_EQ(ComboEntries(*combo), (std::vector<std::string>{"現在の図面", firstTitle}));

    ASSERT_NE(m_app->OnFileNew(), nullptr);
    ProcessEvents();
    const std::string secondTitle = DocumentNameText(Document(1)->GetTitle()).toStdString();
    EXPECT_EQ(ComboEntries(*combo), (std::vector<std::string>{"現在の図面", firstTitle, secondTitle}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("平面.kv2"));
    // Nothing is saved to the folder. Setting the path alone changes the document's title, and the
    // list has to pick that up in the same place.
    Document(1)->SetPathName(path.toUtf8().constData(), FALSE);
    ProcessEvents();
    const std::string renamed = DocumentNameText(Document(1)->GetTitle()).toStdString();
    EXPECT_EQ(ComboEntries(*combo), (std::vector<std::string>{"現在の図面", firstTitle, renamed}));

    Frame()->GetChildFrames()[1]->close();
    ProcessEvents();
    // The size is checked first, because a window that refused to close would rightly keep its
    // entry in the list.
    ASSERT_EQ(Frame()->GetChildFrames().size(), 1u);
    EXPECT_EQ(ComboEntries(*combo), (std::vector<std::string>{"現在の図面", firstTitle}));
}

} // namespace

namespace {

TEST_F(DrawingPanesFrameTest, APropertiesCommandOnAStripTabShowsThatDrawingInThePropertyBar)
{
    StartApp();
    Draw2dDocument* model = Model(0);
    ASSERT_NE(model, nullptr);
    auto* tabView = dynamic_cast<CKV2TabView*>(Frame()->GetChildFrames()[0]->GetActiveView());
    ASSERT_NE(tabView, nullptr);
    CPaperView* paperView = tabView->GetPaperView();
    ASSERT_NE(paperView, nullptr);
    const DrawingFeatureBase* part = Parts(model)[0];
    // Tab 1 is clicked below, so the strip needs at least two tabs. The id comparison at the end
    // confirms that this tab belongs to the first part drawing.
    ASSERT_GE(paperView->GetStrip()->count(), 2);
    QTabBar* strip = paperView->GetStrip();
    dialogs.popupAnswers.push_back(34336);
    // The handler takes a screen position, so the centre of the tab is mapped from the strip's own
    // coordinates.
    paperView->OnContextMenu(strip->mapToGlobal(strip->tabRect(1).center()));
    ProcessEvents();

    auto* bar = qobject_cast<CPropertyBar*>(Frame()->GetPropertyBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetShownKind(), FeaturePropertyBase::KindDrawing);
    ASSERT_EQ(bar->GetPropertyCount(), 1);
    const auto* shown = dynamic_cast<const DrawingFeatureProperty*>(bar->GetPropertyAt(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetDrawingID(), part->GetDrawingID());
    EXPECT_TRUE(bar->isVisible());
}

} // namespace

TEST_F(DrawingPanesFrameTest, TheMenusDeletionTakesThePartDrawingOfTheViewInOneUndoStep)
{
    StartApp();
    Draw2dDocument* model = Model(0);
    ASSERT_NE(model, nullptr);
    auto* tabView = dynamic_cast<CKV2TabView*>(Frame()->GetChildFrames()[0]->GetActiveView());
    ASSERT_NE(tabView, nullptr);
    ASSERT_EQ(Parts(model).size(), 1u);
    const DrawingFeatureBase* part = Parts(model)[0];
    const int partId = part->GetDrawingID();

    // The paper's view shows the paper, whichever drawing is current: nothing to delete.
    ASSERT_EQ(tabView->ShowPaperTab(), 1);
    // The enabled state is read straight away, so the update of the commands is run by hand here.
    Frame()->UpdateCommandUI();
    QAction* action = Frame()->GetCommandAction(34329);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled());

    ASSERT_EQ(tabView->ShowDrawingTab(part), 1);
    ProcessEvents();
    // With the history emptied, whatever can be undone afterwards comes from the deletion. One
    // undo that leaves CanUndo false then proves that it was a single step.
    model->ClearUndoRedoHistory();
    const int tabs = tabView->GetTabCount();
    Run(34329);
    EXPECT_EQ(model->GetDrawingFeatureByID(partId), nullptr);
    EXPECT_EQ(tabView->GetTabCount(), tabs - 1);
    // The only part drawing may be deleted too, which leaves the paper alone in the document.
    EXPECT_TRUE(Parts(model).empty());
    ASSERT_TRUE(model->CanUndo());
    ASSERT_EQ(model->Undo(1), 1);
    ProcessEvents();
    EXPECT_NE(model->GetDrawingFeatureByID(partId), nullptr);
    EXPECT_FALSE(model->CanUndo());
}
