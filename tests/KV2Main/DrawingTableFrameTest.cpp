// The drawing table and the paper strip's drawing commands in the running program.
#include "ShellTestUtil.h"

#include "CDrawingBar.h"
#include "CDrawingListCtrl.h"
#include "CDrawingTableView.h"
#include "CKV2TabView.h"
#include "CPaperView.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DrawingListItem.h"
#include "Paper2dFeature.h"

#include <QTabBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Opens the drawing table from the drawing bar and a drawing's tab from the paper strip in the
// started program, and checks that tabs, table rows and model agree. The helpers start from the
// active tab view and go on to its document and model, so they need StartApp to have run and
// follow whichever window is active.
class DrawingTableFrameTest : public ShellTest {
protected:
    CKV2TabView* TabView() const { return m_app->GetCommandManager()->GetActiveTabView(); }
    // Null is passed on at both steps, so a missing tab view or document ends in a null model
    // instead of a crash in the helper.
    Draw2dDocument* Model() const
    {
        const CKV2TabView* tabView = TabView();
        const CKV2Doc* document = tabView ? tabView->GetKV2Doc() : nullptr;
        return document ? document->GetDrawDocument() : nullptr;
    }
    std::vector<std::string> Rows(const CDrawingListCtrl& list) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetRowCount(); ++i)
            names.push_back(CStringToUtf8(list.GetRow(i)->m_name));
        return names;
    }
};

TEST_F(DrawingTableFrameTest, TheDrawingBarOpensTheTableWhichFollowsTheDocument)
{
    StartApp();
    auto* bar = qobject_cast<CDrawingBar*>(Frame()->GetDrawingBar());
    ASSERT_NE(bar, nullptr);
    CKV2TabView* tabView = TabView();
    ASSERT_NE(tabView, nullptr);
    // A negative index means that the table has no tab yet, which makes sure that the click below
    // is what opens it.
    ASSERT_LT(tabView->GetDrawingTableTabIndex(), 0);
    QTest::mouseClick(bar->GetToolBar()->widgetForAction(bar->GetToolBar()->GetButton(37287)), Qt::LeftButton);
    ProcessEvents();
    ASSERT_GE(tabView->GetDrawingTableTabIndex(), 0);
    EXPECT_EQ(tabView->GetActiveTab(), tabView->GetDrawingTableTabIndex());
    CDrawingTableView* table = tabView->FindDrawingTableView();
    ASSERT_NE(table, nullptr);
    Draw2dDocument* model = Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(table->GetDrawDocument(), model);
    const std::string paper = CStringToUtf8(model->GetPaperFeature()->GetDrawingName());
    // Position 0 is the paper in a new document, so position 1 is the first part drawing.
    const std::string first = CStringToUtf8(model->GetDrawingFeatureByDisplayOrder(1)->GetDrawingName());
    EXPECT_EQ(Rows(*table->GetList()), (std::vector<std::string>{paper, first}));

    // The view's "部分図の追加" runs the document's command; the row comes with the notice.
    table->OnCommand(34328);
    ProcessEvents();
    // Three drawings are the paper, the first part drawing and the added one, whose row therefore
    // has index 2.
    ASSERT_EQ(model->GetDrawingFeatureCount(), 3);
    const DrawingFeatureBase* added = model->GetDrawingFeatureByDisplayOrder(2);
    EXPECT_EQ(Rows(*table->GetList()).back(), CStringToUtf8(added->GetDrawingName()));
    // The mark is compared with the model's active id, so the check holds whether or not adding
    // makes the new drawing current.
    EXPECT_EQ(table->GetList()->GetRow(2)->m_current, added->GetDrawingID() == model->GetActiveDrawingID() ? 1 : 0);
}

TEST_F(DrawingTableFrameTest, ThePaperStripOpensADrawingsTab)
{
    StartApp();
    CKV2TabView* tabView = TabView();
    ASSERT_NE(tabView, nullptr);
    Draw2dDocument* model = Model();
    const DrawingFeatureBase* part = model->GetDrawingFeatureByDisplayOrder(1);
    ASSERT_TRUE(part != nullptr && part->IsPartFeature());
    CPaperView* paperView = tabView->GetPaperView();
    ASSERT_NE(paperView, nullptr);
    // The paper's tab is brought to the front first, so the drawing's tab can only become active
    // through the menu command.
    ASSERT_EQ(tabView->ShowPaperTab(), 1);
    ProcessEvents();
    QTabBar* strip = paperView->GetStrip();
    ASSERT_GE(strip->count(), 2);
    dialogs.popupAnswers = {34338};
    paperView->OnContextMenu(strip->mapToGlobal(strip->tabRect(1).center()));
    ProcessEvents();
    EXPECT_EQ(tabView->GetActiveTab(), tabView->FindDrawingTab(part));
}

} // namespace
