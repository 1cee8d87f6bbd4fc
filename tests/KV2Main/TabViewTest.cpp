// The document window's tab view: its tabs from the saved list or another window, the
// drawing notices, undo, closing, reordering and the active drawing.
#include "DrawViewTestUtil.h"

#include "CDrawingTableView.h"
#include "CLayerTableView.h"
#include "CPaperView.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "DrawViewInfo.h"

#include <QTabBar>
#include <QTabWidget>

#include <vector>

namespace {

// Drives a real tab view and its document model together and checks that each keeps up with the
// other. A test first prepares the model and, where it matters, the saved tab list, because the
// window builds its tabs while opening; then it acts on the model, the tab view or the manager.
// Results are read back on two levels: the window's own tabs, and the strip inside the paper view
// that picks the current drawing. The helpers here read live state at every call, so they can be
// called again after each step.
class TabViewTest : public TabViewFixture {
protected:
    // Reads the QTabBar inside the paper view, not the window's tabs, so a test can set it against
    // Labels(). The strip holds drawings and no list tabs. The paper view is dereferenced
    // unchecked, so the window must be open.
    QStringList StripLabels() const
    {
        QStringList labels;
        QTabBar* strip = tabView->GetPaperView()->GetStrip();
        for (int i = 0; i < strip->count(); ++i)
            labels << strip->tabText(i);
        return labels;
    }
    // Collects the view type of each tab in tab order. The tests compare the plain numbers: 0 for
    // the paper, 1 for a part drawing, 2 for the layer list.
    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (int i = 0; i < tabView->GetTabCount(); ++i)
            types.push_back(tabView->GetTabViewType(i));
        return types;
    }
    QString PaperName() const { return ToQString(paper->GetDrawingName()); }
    // Adds the drawing to the model directly, as a notice source would, then turns the returned id
    // into the model's own feature. The pointer belongs to the model, so tests stop using it once
    // the drawing is deleted or its addition undone.
    const DrawingFeatureBase* AddPart(const char* name)
    {
        return model->GetDrawingFeatureByID(model->AddPartDrawingFeature(name));
    }
    /// The user picks the tab (as the toolkit reports it).
    void Pick(int index) { tabView->GetTabWindow()->setCurrentIndex(index); }
    // Asks the update handler with a fresh CCmdUI. The answer is about the tab active at that
    // moment, so a test picks the tab first.
    CCmdUI CloseState() const
    {
        CCmdUI ui;
        ui.m_nID = CKV2TabView::IdCloseTab;
        tabView->OnUpdateCloseTab(ui);
        return ui;
    }
};

TEST_F(TabViewTest, ANewDocumentShowsThePaperItsPartDrawingAndTheLayerList)
{
    OpenWindow();
    EXPECT_EQ(Labels(), QStringList({PaperName(), "部分図 1", "レイヤ一覧"}));
    EXPECT_EQ(Types(), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(tabView->GetActiveTab(), 0);
    EXPECT_EQ(tabView->GetActiveTabId(), 0);
    EXPECT_EQ(StripLabels(), QStringList({PaperName(), "部分図 1"}));
    // The strip selects the active drawing; the paper view shows the paper.
    CKV2View* view = tabView->GetActiveDrawView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDrawingFeature(), paper);
    EXPECT_EQ(view->GetActiveDrawingFeature(), part);
    EXPECT_EQ(view->GetTabView(), tabView.get());
    EXPECT_EQ(tabView->GetDrawView(1)->GetTabView(), tabView.get());
    EXPECT_EQ(tabView->GetDrawView(1)->GetViewType(), ViewTypePartDrawing);
    EXPECT_FALSE(model->CanUndo());
}

TEST_F(TabViewTest, AFileWithoutSavedTabsShowsOneTabPerDrawingInDisplayOrder)
{
    AddPart("B");
    // Moving the paper to position 1 puts the first part drawing ahead of it, so the expected
    // order differs from the order of creation.
    ASSERT_EQ(model->SetDrawingDisplayOrder(paper->GetDrawingID(), 1), 1);
    // An empty list must be set before the window opens. Unlike a new document, it yields no layer
    // list tab.
    document.SetDrawViewInfo(DrawViewInfo());
    OpenWindow();
    EXPECT_EQ(Labels(), QStringList({"部分図 1", PaperName(), "B"}));
    EXPECT_EQ(Types(), std::vector<int>({1, 0, 1}));
    EXPECT_EQ(tabView->GetActiveTab(), 0);
    EXPECT_EQ(StripLabels(), QStringList({"部分図 1", PaperName(), "B"}));
}

TEST_F(TabViewTest, SavedTabsReopenInPlaceWithoutThePartDrawingList)
{
    OpenWindow();
    ASSERT_EQ(tabView->ShowDrawingTableTab(), 1);
    ASSERT_EQ(Labels(), QStringList({PaperName(), "部分図 1", "レイヤ一覧", "部分図一覧"}));
    // The part-drawing list first, the layer list second; the paper stays active.
    Pick(0);
    CDWordArray order;
    // Each entry names the old index of the tab that goes to that place: 3 (部分図一覧) comes first,
    // then 2 (レイヤ一覧), then 0 (the paper) and 1 (部分図 1). The paper therefore moves from index 0 to
    // 2.
    for (DWORD i : {3u, 2u, 0u, 1u})
        order.Add(i);
    tabView->ReorderTabs(order);
    ASSERT_EQ(Labels(), QStringList({"部分図一覧", "レイヤ一覧", PaperName(), "部分図 1"}));
    ASSERT_EQ(tabView->GetActiveTab(), 2);

    DrawViewInfo info;
    // The current index counts the list tab that is not saved.
    EXPECT_EQ(tabView->SaveViewInfo(info), 2);
    // Four tabs are open but three entries are saved, as the part-drawing list is left out. The
    // layer list shows no drawing, so its id is -1.
    ASSERT_EQ(info.GetViewInfoCount(), 3);
    EXPECT_EQ(info.GetViewType(0), ViewTypeLayerList);
    EXPECT_EQ(info.GetViewID(0), -1);
    EXPECT_EQ(info.GetViewType(1), ViewTypePaper);
    EXPECT_EQ(info.GetViewID(1), paper->GetDrawingID());
    EXPECT_EQ(info.GetViewType(2), ViewTypePartDrawing);
    EXPECT_EQ(info.GetViewID(2), part->GetDrawingID());
    EXPECT_EQ(info.GetCurrentView(), 2);

    // The old window goes before the new one opens, so that the tabs come from the saved list and
    // not from a window still active.
    manager.SetActiveTabView(nullptr);
    tabView.reset();
    document.SetDrawViewInfo(info);
    OpenWindow();
    EXPECT_EQ(Labels(), QStringList({"レイヤ一覧", PaperName(), "部分図 1"}));
    EXPECT_EQ(tabView->GetDrawingTableTabIndex(), -1);
    // Position 2 held the paper among the four old tabs; among the three reopened ones it is 部分図
    // 1.
    EXPECT_EQ(tabView->GetActiveTab(), 2);
}

TEST_F(TabViewTest, ASavedListNamingMissingDrawingsLeavesThemOut)
{
    DrawViewInfo info;
    // Two entries must drop out for different reasons: id 999 matches no drawing, and the third
    // entry gives a part drawing's id under the paper type. The current index 7 is past the end,
    // and the window falls back to tab 0.
    info.AddViewInfo(ViewTypePartDrawing, 999);
    info.AddViewInfo(ViewTypePaper, paper->GetDrawingID());
    info.AddViewInfo(ViewTypePaper, part->GetDrawingID());
    info.SetCurrentView(7);
    document.SetDrawViewInfo(info);
    OpenWindow();
    EXPECT_EQ(Labels(), QStringList({PaperName()}));
    EXPECT_EQ(tabView->GetActiveTab(), 0);
}

TEST_F(TabViewTest, ASecondWindowCopiesTheActiveWindowsTabs)
{
    OpenWindow();
    const DrawingFeatureBase* b = AddPart("B");
    ASSERT_EQ(tabView->ShowDrawingTab(b), 1);
    // The part-drawing list lands last, behind the layer list, so leaving it out of the copy
    // shifts no other index. Five tabs become four, and B stays at index 2 in both windows.
    // Showing B again makes a drawing tab the active one to be copied.
    ASSERT_EQ(tabView->ShowDrawingTableTab(), 1);
    ASSERT_EQ(tabView->ShowDrawingTab(b), 1);
    const int active = tabView->GetActiveTab();
    std::unique_ptr<CKV2TabView> second = MakeTabView();
    ASSERT_EQ(second->GetTabCount(), tabView->GetTabCount() - 1);
    for (int i = 0; i < second->GetTabCount(); ++i)
        EXPECT_EQ(second->GetTabLabel(i), tabView->GetTabLabel(i)) << i;
    EXPECT_EQ(second->GetDrawingTableTabIndex(), -1);
    EXPECT_EQ(second->GetActiveTab(), active);
    EXPECT_EQ(second->GetActiveDrawView()->GetDrawingFeature(), b);
}

TEST_F(TabViewTest, DrawingNoticesKeepTheTabsAndTheStripInStep)
{
    // Only the paper left: no strip.
    ASSERT_EQ(model->DeleteDrawingFeature(part->GetDrawingName(), 1), 1);
    // With an empty saved list and one drawing left, the window opens with the paper's tab alone,
    // which keeps list tabs out of the label checks below.
    document.SetDrawViewInfo(DrawViewInfo());
    OpenWindow();
    ASSERT_EQ(Labels(), QStringList({PaperName()}));
    EXPECT_TRUE(StripLabels().isEmpty());

    // The first part drawing: the paper and it in the strip, its own tab not active.
    const DrawingFeatureBase* b = AddPart("B");
    EXPECT_EQ(Labels(), QStringList({PaperName(), "B"}));
    EXPECT_EQ(StripLabels(), QStringList({PaperName(), "B"}));
    EXPECT_EQ(tabView->GetActiveTab(), 0);

    // A rename relabels both tabs.
    ASSERT_EQ(model->SetDrawingName(CStringFromUtf8("B"), CStringFromUtf8("C")), 1);
    EXPECT_EQ(Labels(), QStringList({PaperName(), "C"}));
    EXPECT_EQ(StripLabels(), QStringList({PaperName(), "C"}));

    // Deleting it removes both strip tabs and its own tab.
    ASSERT_EQ(model->DeleteDrawingFeature(b->GetDrawingName(), 1), 1);
    EXPECT_EQ(Labels(), QStringList({PaperName()}));
    EXPECT_TRUE(StripLabels().isEmpty());
}

TEST_F(TabViewTest, ActivatingADrawingShownInAnotherTabShowsThatTab)
{
    OpenWindow();
    const DrawingFeatureBase* b = AddPart("B");
    // A part tab has to be active here: activating B then switches to B's own tab, whereas under
    // the paper tab the same call moves just the strip's selection.
    ASSERT_EQ(tabView->ShowDrawingTab(part), 1);
    ASSERT_EQ(model->ActivateDrawingFeature(b, 1), 1);
    EXPECT_EQ(tabView->GetActiveTab(), tabView->FindDrawingTab(b));

    // With the paper tab active the strip follows instead.
    ASSERT_EQ(tabView->ShowPaperTab(), 1);
    ASSERT_EQ(model->ActivateDrawingFeature(part, 1), 1);
    EXPECT_EQ(tabView->GetActiveTab(), 0);
    EXPECT_EQ(tabView->GetPaperView()->GetSelectedDrawing(), part);
    EXPECT_EQ(tabView->GetActiveDrawView()->GetActiveDrawingFeature(), part);
}

TEST_F(TabViewTest, AnUndoOverTwoDrawingsShowsThePaperAndTheTouchedArea)
{
    OpenWindow();
    // Both lines go into one undo operation, so a single Undo(1) touches two drawings. Neither
    // part tab could show both changes, hence the switch to the paper.
    model->BeginUndoOperation("two");
    AddLine(paper, 2000, 2000, 2010, 2010);
    AddLine(part, 3000, 3000, 3010, 3010);
    model->EndUndoOperation();
    ASSERT_EQ(tabView->ShowDrawingTab(part), 1);
    ASSERT_EQ(tabView->GetActiveTabId(), 1);

    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(tabView->GetActiveTabId(), 0);
    // The union of both boxes, in world coordinates, is brought into view.
    Draw2dView* view = tabView->GetActiveDrawView()->GetDraw2dView();
    gp_Pnt2d min, max;
    view->GetWorldSpace(min, max);
    gp_Pnt2d far;
    // The part's line is given in the part's own coordinates and must be converted before it can
    // be joined with the paper's box. The union runs from (2000, 2000) to this far corner; were
    // the part placed without shift or scale, the corner would be (3010, 3010) and the centre
    // (2505, 2505).
    view->ConvertPointLocalToWorld(part, gp_Pnt2d(3010, 3010), far);
    // Centred on the union of the two boxes.
    const gp_Pnt2d centre((2000 + far.X()) / 2, (2000 + far.Y()) / 2);
    // Checks that the centre lies inside the visible world rectangle; it does not require both
    // boxes to fit in it whole.
    for (const gp_Pnt2d& p : {centre}) {
        EXPECT_LE(min.X(), p.X());
        EXPECT_GE(max.X(), p.X());
        EXPECT_LE(min.Y(), p.Y());
        EXPECT_GE(max.Y(), p.Y());
    }
}

TEST_F(TabViewTest, AnUndoInsideThePartTabsDrawingKeepsTheTab)
{
    OpenWindow();
    ASSERT_EQ(tabView->ShowDrawingTab(part), 1);
    model->BeginUndoOperation("one");
    // All that the undo touches lies in the drawing of the active tab, so there is no reason to
    // leave it for the paper.
    AddLine(part, 1, 1, 2, 2);
    model->EndUndoOperation();
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(tabView->GetActiveTab(), 1);
}

TEST_F(TabViewTest, UndoingTheAdditionOfAPartDrawingWithFeaturesScrollsNothing)
{
    OpenWindow();
    // The drawing and its line share one operation, so the undo removes the line together with the
    // drawing that would place it. The line sits far out at 9000 so that a scroll towards it would
    // show in the compared rectangle.
    model->BeginUndoOperation("add");
    const DrawingFeatureBase* x = AddPart("X");
    AddLine(x, 9000, 9000, 9010, 9010);
    model->EndUndoOperation();
    ASSERT_EQ(tabView->ShowPaperTab(), 1);
    Draw2dView* view = tabView->GetActiveDrawView()->GetDraw2dView();
    gp_Pnt2d min0, max0;
    view->GetWorldSpace(min0, max0);

    const int tabs = tabView->GetTabCount();
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(model->GetDrawingFeatureByName(CStringFromUtf8("X")), nullptr);
    EXPECT_EQ(tabView->GetTabCount(), tabs - 1);
    gp_Pnt2d min1, max1;
    view->GetWorldSpace(min1, max1);
    // Exact comparison of doubles is intended: a view that was not moved returns the very same
    // values.
    EXPECT_EQ(min1.X(), min0.X());
    EXPECT_EQ(min1.Y(), min0.Y());
    EXPECT_EQ(max1.X(), max0.X());
    EXPECT_EQ(max1.Y(), max0.Y());
}

TEST_F(TabViewTest, OnlyPartDrawingTabsAndTheLayerListClose)
{
    OpenWindow();
    ASSERT_EQ(tabView->ShowDrawingTableTab(), 1);
    // One entry per tab in tab order: paper, 部分図 1, layer list, part-drawing list. The loop
    // indexes it unchecked, so it must have as many entries as there are tabs.
    const std::vector<BOOL> enabled = {FALSE, TRUE, TRUE, FALSE};
    for (int i = 0; i < tabView->GetTabCount(); ++i) {
        Pick(i);
        EXPECT_EQ(CloseState().m_bEnabled, enabled[static_cast<size_t>(i)]) << i;
    }
    // The paper and the part-drawing list stay.
    Pick(3);
    // Calls the handler directly, past the disabled command state, so the handler itself has to
    // refuse.
    tabView->OnCloseTab();
    Pick(0);
    tabView->OnCloseTab();
    EXPECT_EQ(tabView->GetTabCount(), 4);
}

TEST_F(TabViewTest, ClosingTheLastTabShowsTheNewLastTab)
{
    OpenWindow();
    const DrawingFeatureBase* b = AddPart("B");
    ASSERT_EQ(Labels(), QStringList({PaperName(), "部分図 1", "B", "レイヤ一覧"}));
    // B's tab made the last one.
    CDWordArray order;
    for (DWORD i : {0u, 1u, 3u, 2u})
        order.Add(i);
    tabView->ReorderTabs(order);
    ASSERT_EQ(Labels(), QStringList({PaperName(), "部分図 1", "レイヤ一覧", "B"}));
    ASSERT_EQ(tabView->ShowDrawingTab(b), 1);
    tabView->OnCloseTab();
    EXPECT_EQ(Labels(), QStringList({PaperName(), "部分図 1", "レイヤ一覧"}));
    // B was closed at index 3, the last place, so no tab moves up into it and the layer list at
    // index 2 becomes active.
    EXPECT_EQ(tabView->GetActiveTab(), 2);
    // The drawing stays in the document and in the strip.
    EXPECT_NE(model->GetDrawingFeatureByName(CStringFromUtf8("B")), nullptr);
    EXPECT_EQ(StripLabels().size(), 3);

    // Clears the record so that the TabChanged looked for below comes from the second close, which
    // removes the layer list.
    manager.calls.clear();
    tabView->OnCloseTab();
    EXPECT_EQ(Labels(), QStringList({PaperName(), "部分図 1"}));
    EXPECT_EQ(tabView->GetActiveTab(), 1);
    EXPECT_TRUE(manager.calls.contains("TabChanged"));
}

TEST_F(TabViewTest, APartDrawingsNewTabComesBeforeTheListTabs)
{
    OpenWindow();
    ASSERT_EQ(tabView->ShowDrawingTableTab(), 1);
    ASSERT_EQ(Labels(), QStringList({PaperName(), "部分図 1", "レイヤ一覧", "部分図一覧"}));
    const DrawingFeatureBase* b = AddPart("B");
    EXPECT_EQ(Labels(), QStringList({PaperName(), "部分図 1", "B", "レイヤ一覧", "部分図一覧"}));
    // Adding a drawing does not change the active tab. The part-drawing list stays active while
    // its index moves from 3 to 4.
    EXPECT_EQ(tabView->GetActiveTab(), tabView->GetDrawingTableTabIndex());

    // A closed drawing tab opened again takes the same place.
    ASSERT_EQ(tabView->ShowDrawingTab(b), 1);
    tabView->OnCloseTab();
    // -1 means no tab shows the drawing. The drawing itself is still in the model, so
    // ShowDrawingTab can make a new tab for it.
    ASSERT_EQ(tabView->FindDrawingTab(b), -1);
    ASSERT_EQ(tabView->ShowDrawingTab(b), 1);
    EXPECT_EQ(Labels(), QStringList({PaperName(), "部分図 1", "B", "レイヤ一覧", "部分図一覧"}));
    EXPECT_EQ(tabView->GetActiveTab(), 2);
}

TEST_F(TabViewTest, ANewDisplayOrderReordersTheDrawingTabsAsTheStrip)
{
    OpenWindow();
    const DrawingFeatureBase* b = AddPart("B");
    ASSERT_EQ(Labels(), QStringList({PaperName(), "部分図 1", "B", "レイヤ一覧"}));
    // Held as a pointer because indices change: the paper's tab goes from 0 to 2 and back to 0,
    // and the same view must stay active throughout.
    CKV2View* paperView = tabView->GetActiveDrawView();

    // The whole order at once (the order dialogs).
    CDWordArray order;
    for (const DrawingFeatureBase* d : {b, part, paper})
        order.Add(static_cast<DWORD>(d->GetDrawingID()));
    // The list holds drawing ids in their new order, not tab indices as ReorderTabs takes. The
    // layer list belongs to no drawing and stays behind the drawing tabs.
    ASSERT_EQ(model->SetDrawingDisplayOrderList(order), 1);
    EXPECT_EQ(StripLabels(), QStringList({"B", "部分図 1", PaperName()}));
    EXPECT_EQ(Labels(), QStringList({"B", "部分図 1", PaperName(), "レイヤ一覧"}));
    EXPECT_EQ(tabView->GetActiveDrawView(), paperView);

    // One drawing moved.
    ASSERT_EQ(model->SetDrawingDisplayOrder(paper->GetDrawingID(), 0), 1);
    EXPECT_EQ(StripLabels(), QStringList({PaperName(), "B", "部分図 1"}));
    EXPECT_EQ(Labels(), QStringList({PaperName(), "B", "部分図 1", "レイヤ一覧"}));
    EXPECT_EQ(tabView->GetActiveDrawView(), paperView);
}

TEST_F(TabViewTest, ADrawingMadeCurrentUnderAListTabIsThePapersCurrentAtOnce)
{
    OpenWindow();
    const DrawingFeatureBase* b = AddPart("B");
    // Fetched by index, since under a list tab there is no active drawing view to ask for.
    CKV2View* paperView = tabView->GetDrawView(0);
    ASSERT_EQ(tabView->ShowDrawingTableTab(), 1);
    ASSERT_EQ(paperView->GetActiveDrawingFeature(), part);
    ASSERT_EQ(model->ActivateDrawingFeature(b, 1), 1);
    EXPECT_EQ(paperView->GetActiveDrawingFeature(), b);
    EXPECT_EQ(tabView->GetPaperView()->GetSelectedDrawing(), b);
    EXPECT_EQ(tabView->GetActiveTab(), tabView->GetDrawingTableTabIndex());

    // A new current drawing of the paper's view paints its marker again.
    ASSERT_TRUE(tabView->ShowPaperTab());
    // Rendering to the end first leaves nothing pending, so the dirty state checked below can be
    // put down to the selection.
    ASSERT_TRUE(RenderToEnd(paperView));
    ASSERT_EQ(tabView->GetPaperView()->SelectDrawingTab(part), 1);
    EXPECT_EQ(paperView->GetActiveDrawingFeature(), part);
    EXPECT_TRUE(paperView->GetDraw2dView()->IsDirty());
}

TEST_F(TabViewTest, PickingAPartTabActivatesItsDrawingInOneUndoStep)
{
    OpenWindow();
    const DrawingFeatureBase* b = AddPart("B");
    // Empties the history left by the set-up, so that CanUndo() afterwards speaks for the pick
    // alone.
    model->ClearUndoRedoHistory();
    ASSERT_EQ(model->GetActiveDrawingFeature(), part);
    manager.calls.clear();
    Pick(tabView->FindDrawingTab(b));
    EXPECT_EQ(model->GetActiveDrawingFeature(), b);
    EXPECT_TRUE(model->CanUndo());
    EXPECT_TRUE(manager.calls.contains("TabChanged"));
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(model->GetActiveDrawingFeature(), part);
    // One Undo(1) brought the old drawing back and nothing remains to undo, which proves the pick
    // recorded exactly one step.
    EXPECT_FALSE(model->CanUndo());

    // A table tab activates nothing.
    model->ClearUndoRedoHistory();
    Pick(tabView->GetLayerTableTabIndex());
    EXPECT_FALSE(model->CanUndo());
    EXPECT_EQ(tabView->GetActiveDrawView(), nullptr);
    // The id follows the kind of tab and not its position: with B added, the layer list sits at
    // index 3 but still reports 2.
    EXPECT_EQ(tabView->GetActiveTabId(), 2);
}

TEST_F(TabViewTest, ReorderingKeepsTheActiveTabActiveAtItsNewPlace)
{
    OpenWindow();
    ASSERT_EQ(tabView->ShowDrawingTab(part), 1);
    CKV2View* partView = tabView->GetActiveDrawView();
    CDWordArray order;
    // Old tab 1 goes to the front and the paper, old tab 0, to the end. The active part tab moves
    // from index 1 to 0, and its view must be the same object.
    for (DWORD i : {1u, 2u, 0u})
        order.Add(i);
    tabView->ReorderTabs(order);
    EXPECT_EQ(Labels(), QStringList({"部分図 1", "レイヤ一覧", PaperName()}));
    EXPECT_EQ(tabView->GetActiveTab(), 0);
    EXPECT_EQ(tabView->GetActiveDrawView(), partView);

    // An order that is no permutation of the tabs changes nothing.
    CDWordArray bad;
    // The count is right, but 0 appears twice and 2 is missing. Applying it would show one tab
    // twice and lose another, so the whole order is rejected.
    for (DWORD i : {0u, 0u, 1u})
        bad.Add(i);
    tabView->ReorderTabs(bad);
    EXPECT_EQ(Labels(), QStringList({"部分図 1", "レイヤ一覧", PaperName()}));
}

TEST_F(TabViewTest, OptionsReachTheDrawingViewsOfTheirKind)
{
    OpenWindow();
    tabView->SetPaperColor(0x112233);
    tabView->SetPartBackColor(0x445566);
    tabView->SetSelectionColor(0x0000FF);
    tabView->SetTableViewThumbnailBackColor(0x778899);
    Draw2dView* paperView = tabView->GetDrawView(0)->GetDraw2dView();
    Draw2dView* partView = tabView->GetDrawView(1)->GetDraw2dView();
    EXPECT_EQ(paperView->GetPaperColor(), 0x112233u);
    // The part background must not reach the paper's view, while the selection colour below
    // reaches both.
    EXPECT_NE(paperView->GetPartBackColor(), 0x445566u);
    EXPECT_EQ(partView->GetPartBackColor(), 0x445566u);
    EXPECT_EQ(paperView->GetSelectedFeatureColor(), 0x0000FFu);
    EXPECT_EQ(partView->GetSelectedFeatureColor(), 0x0000FFu);
    EXPECT_EQ(tabView->FindLayerTableView()->GetThumbnailBackColor(), 0x778899u);
}

TEST_F(TabViewTest, AWindowOutlivingItsDocumentRendersNothingOfIt)
{
    // The test uses a document of its own because it destroys it while the window is still open,
    // which the fixture's shared document could not bear.
    auto closing = std::make_unique<CKV2Doc>();
    ASSERT_TRUE(closing->OnNewDocument());
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(1, 1), gp_Pnt2d(30, 20));
    line.SetLayerID(closing->GetDrawDocument()->GetCurrentLayerID());
    // Enough lines that RenderSlice(0.0) stops with work left. The document can then go away in
    // the middle of a rendering, the case under test.
    for (int i = 0; i < 2000; ++i)
        ASSERT_GT(closing->GetDrawDocument()->AddFeature(&line, closing->GetDrawDocument()->GetPaperFeature(), 0), 0);
    auto window = std::make_unique<CKV2TabView>(closing.get());
    window->resize(400, 300);
    window->show();
    window->OnInitialUpdate();
    CKV2View* view = window->GetDrawView(0);
    ASSERT_NE(view, nullptr);
    view->GetDraw2dView()->UpdateView(1, 0);
    ASSERT_EQ(view->GetDraw2dView()->RenderSlice(0.0), Draw2dView::RenderPaused);
    // The template deletes the document at once and the frame later.
    closing.reset();
    EXPECT_EQ(view->GetDraw2dView()->GetDrawDocument(), nullptr);
    // The paused rendering must still come to an end with no document behind it, reading none of
    // the deleted features.
    EXPECT_TRUE(RenderToEnd(view));
    window.reset();
}

TEST_F(TabViewTest, TheManagerWorksOnTheActiveTabsDrawingView)
{
    OpenWindow();
    EXPECT_EQ(manager.GetDraw2dView(), tabView->GetDrawView(0)->GetDraw2dView());
    ASSERT_EQ(tabView->ShowDrawingTab(part), 1);
    EXPECT_EQ(manager.GetDraw2dView(), tabView->GetDrawView(1)->GetDraw2dView());
    ASSERT_EQ(manager.ShowLayerTable(), 1);
    // A list tab has no drawing view, so the manager must report null instead of keeping the
    // part's view from before.
    EXPECT_EQ(manager.GetDraw2dView(), nullptr);
    // The manager is not told beforehand, as it is in the reopening test, so the null below shows
    // that destroying the window also clears the manager's pointer to it.
    tabView.reset();
    EXPECT_EQ(manager.GetActiveTabView(), nullptr);
}

} // namespace
