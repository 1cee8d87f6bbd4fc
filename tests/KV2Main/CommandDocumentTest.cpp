/*
 * Drives a command manager over a test document, a view and fake bar, frame and tab sites, and
 * checks how a running command reacts when its surroundings change: a document or tab switch, a
 * locked layer, deleted features or drawings, a new component source. The fixture passes the
 * document's notices to the manager, so a plain call such as DeleteFeature reaches the command's
 * parameters and drag. Commands are scripted: Start stores a setup in the Scripts() entry of KindA
 * before it starts the command, and the tests read the counters kept in that entry. The table
 * outlives a single test, so the fixture clears it before and after.
 */
#include "CommandTestUtil.h"

#include "Drag.h"
#include "DrawComponentParameterItem.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureParameterItem.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "Line2dFeature.h"
#include "NotifyInfo.h"
#include "PointParameterItem.h"
#include "SelectionManager.h"

using namespace commandtest;

namespace {

// Returns the item by value, so a test can set more options on it, such as SetEditableOnly, before
// OneItem takes it.
template <class Item>
Item Clearable(int id)
{
    Item item;
    item.SetId(id);
    item.SetClearable(1);
    return item;
}

// The user pointer is the manager that was given to SetNotifyFunction. The registration must
// therefore be dropped before that manager is destroyed.
int ForwardNotice(NotifyInfoBase* notice, void* user)
{
    static_cast<CommandManager*>(user)->OnDocumentNotify(notice);
    return 1;
}

class CommandDocumentTest : public ::testing::Test {
protected:
    // The notify function is set only after the first layer is in place, so the manager hears
    // nothing of this preparation. The other document gets no notify function here; a test that
    // wants its notices sets one.
    CommandDocumentTest()
        : frame(frameManager)
    {
        AddTestRows();
        Scripts().clear();
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        documentSite.document = &doc;
        otherSite.document = &other;
        manager = std::make_unique<CommandManager>();
        frameManager = manager.get();
        manager->SetCommandBarSink(&bar);
        manager->SetFrameSite(&frame);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        doc.SetNotifyFunction(ForwardNotice, manager.get());
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(doc.GetPaperFeature());
        view->SetActiveDrawingFeature(doc.GetPaperFeature());
        // With 400 by 300 pixels over a world of 400 by 300, one pixel is one world unit.
        EXPECT_EQ(view->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        drawView.view = view.get();
        tab.drawView = &drawView;
    }
    ~CommandDocumentTest() override
    {
        // The documents are members and outlive the manager reset below, so both are unhooked
        // first. Otherwise a later notice would call into a destroyed manager.
        doc.SetNotifyFunction(nullptr, nullptr);
        other.SetNotifyFunction(nullptr, nullptr);
        // The manager goes while the sites, the view and the scripts it worked with still exist.
        manager.reset();
        Scripts().clear();
    }

    // Adds a horizontal line from (0, y) to (10, y) to the active drawing and returns its id. The
    // line passed in is a local, so tests must reach the added feature through the id.
    int AddLine(double y, long onLayer)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, y), gp_Pnt2d(10, y));
        line.SetLayerID(onLayer);
        return doc.AddFeature(&line, doc.GetActiveDrawingFeature(), 0);
    }
    // Stores the setup before StartCommand, as the new command takes its parameters from it. Other
    // fields of the script, such as onExecute, are left as the test set them. A failed ASSERT
    // leaves only this helper, not the calling test.
    void Start(std::function<void(CommandBase&)> setUp, int remember = 0)
    {
        Scripts()[KindA].setUp = std::move(setUp);
        Scripts()[KindA].remember = remember;
        ASSERT_EQ(manager->StartCommand(KindA), 1);
    }
    // The items have the ids 1 and 2 but are addressed by index, so SetPointParameter(0, ...)
    // fills the item with id 1.
    static void TwoPoints(CommandBase& c)
    {
        c.AddParameter(OneItem(Clearable<PointParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<PointParameterItem>(2)));
    }
    CommandBase* Top() const { return manager->GetRunningCommand(); }

    // Members are destroyed in reverse order, so the documents stay until the manager, the view
    // and the sites are gone. Keep them first.
    TestDocument doc;
    TestDocument other;
    long layer = -1;
    FakeDocument documentSite;
    FakeDocument otherSite;
    FakeBar bar;
    // Must stay declared before frame, whose constructor takes it. It is null at that moment and
    // is set once the manager exists.
    CommandManager* frameManager = nullptr;
    FakeFrame frame;
    FakeTabView tab;
    FakeDrawView drawView;
    FakeWindow window;
    std::unique_ptr<Draw2dView> view;
    // Declared last so that it would also be destroyed first, before anything it points to.
    std::unique_ptr<CommandManager> manager;
};

// --- Document switches -----------------------------------------------------------------------

TEST_F(CommandDocumentTest, AnotherDocumentEndsTheCommandAndIsAnnounced)
{
    // The second argument asks for the input to be remembered, which the lookup after the switch
    // relies on.
    Start(TwoPoints, 1);
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(1, 1), 0, 0), 1);
    // Drops earlier notices, so the counts below start at the switch.
    frame.notices.clear();

    // The switch ends the command, yet its input stays available under its kind, and the frame is
    // told of the new document exactly once.
    manager->SetDocumentSite(&otherSite);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_NE(manager->FindRememberedParameters(KindA), nullptr);
    ASSERT_EQ(frame.notices.size(), 1u);
    EXPECT_EQ(frame.notices.back(), &other);

    manager->SetDocumentSite(&otherSite); // the same again
    EXPECT_EQ(frame.notices.size(), 1u);

    // Having no document counts as a change too: it is announced with a null pointer, and from
    // then on no command can be started.
    manager->SetDocumentSite(nullptr);
    ASSERT_EQ(frame.notices.size(), 2u);
    EXPECT_EQ(frame.notices.back(), nullptr);
    EXPECT_EQ(manager->StartCommand(KindA), 0);
}

// --- Tabs and drawings -----------------------------------------------------------------------

TEST_F(CommandDocumentTest, APartDrawingTabRestartsTheInputAndKeepsTheCommand)
{
    // Handed over to the document and not deleted here.
    auto* part = new TestPart;
    part->SetDrawingName("P");
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    // A second view of the same document, showing the part drawing instead of the paper, with its
    // own tab around it.
    Draw2dView partView(&window);
    partView.SetDrawDocument(&doc);
    partView.SetDrawingFeature(doc.GetDrawingFeatureByID(partId));
    partView.SetActiveDrawingFeature(doc.GetDrawingFeatureByID(partId));
    FakeDrawView partDrawView;
    partDrawView.view = &partView;
    FakeTabView partTab;
    partTab.drawView = &partDrawView;

    Start(TwoPoints);
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(1, 1), 0, 0), 1);
    // The first point moved the input on to index 1, so the return to 0 below is a real change.
    ASSERT_EQ(Top()->GetCurrentParameter(), 1);

    // Activating the tab makes its drawing the active one of the document. The point given on the
    // paper is dropped and the input starts again at index 0, but the command itself goes on.
    manager->ActivateTabViewSite(&partTab);
    EXPECT_EQ(doc.GetActiveDrawingFeature(), doc.GetDrawingFeatureByID(partId));
    ASSERT_EQ(manager->HasRunningCommand(), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    // The manager outlives partTab and the views behind it, so the fixture's tab is put back
    // before these locals are destroyed.
    manager->SetTabViewSite(&tab);
}

// The same call has two outcomes: with a running command it restarts the input and keeps the
// command, without one it empties the selection.
TEST_F(CommandDocumentTest, ATabSwitchRestartsTheInputOrUnselects)
{
    Start(TwoPoints);
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(1, 1), 0, 0), 1);
    manager->OnActiveTabChanged();
    ASSERT_EQ(manager->HasRunningCommand(), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
    // Leaves no command running, so the next tab change takes the other path.
    manager->CancelAllCommands();

    const int line = AddLine(0, layer);
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeature(line, 0), 1);
    manager->OnActiveTabChanged();
    EXPECT_EQ(doc.GetSelectionManager()->IsSelectionEmpty(), 1);
}

// --- Notices ---------------------------------------------------------------------------------

TEST_F(CommandDocumentTest, ALockedLayerClearsOnlyEditableOnlyParameters)
{
    const long lockable = doc.AddLayer(-1, "B", LayerFeatureStateEditable);
    const int open = AddLine(0, layer);
    const int locked = AddLine(5, lockable);
    // Parameters 0 and 2 accept editable features only, parameter 1 has no such limit. All three
    // get the same line on the lockable layer, so only that setting can make the results differ.
    Start([](CommandBase& c) {
        auto strict = Clearable<FeatureParameterItem>(1);
        strict.SetEditableOnly(1);
        c.AddParameter(OneItem(strict));
        c.AddParameter(OneItem(Clearable<FeatureParameterItem>(2)));
        auto group = Clearable<FeatureGroupParameterItem>(3);
        group.SetEditableOnly(1);
        c.AddParameter(OneItem(group));
    });
    ASSERT_EQ(manager->SetFeatureParameter(0, locked, gp_Pnt2d(5, 5)), 1);
    ASSERT_EQ(manager->SetFeatureParameter(1, locked, gp_Pnt2d(5, 5)), 1);
    FeatureGroupParameterItem group;
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(open));
    ids.Add(static_cast<DWORD>(locked));
    group.AddIds(ids);
    ASSERT_EQ(manager->SetParameterValue(2, &group, 0), 1);
    // Taken after the input is complete, so that the comparison at the end measures the layer
    // change alone.
    const int notices = Scripts()[KindA].notices;

    // Display-only makes the layer's line no longer editable. Parameter 0 empties, parameter 1
    // keeps the line, and the group shrinks from two features to the one on the open layer instead
    // of being emptied.
    ASSERT_EQ(doc.SetLayerState(lockable, LayerFeatureStateDisplayOnly, 0), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(1), 0);
    const auto* held = static_cast<const FeatureGroupParameterItem*>(Top()->GetParameterItem(2));
    EXPECT_EQ(held->GetFeatureCount(), 1);
    EXPECT_EQ(held->Contains(open), 1);
    EXPECT_GT(Scripts()[KindA].notices, notices);
}

// A delete made outside the command (another view, a pane) takes the feature out of the
// command's parameters and drag at once; a feature the command does not hold tells it nothing.
TEST_F(CommandDocumentTest, AFeatureDeletedFromOutsideLeavesTheCommand)
{
    const int single = AddLine(0, layer);
    const int first = AddLine(5, layer);
    const int second = AddLine(10, layer);
    const int unrelated = AddLine(15, layer);
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<FeatureParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<FeatureGroupParameterItem>(2)));
    });
    ASSERT_EQ(manager->SetFeatureParameter(0, single, gp_Pnt2d(5, 0)), 1);
    FeatureGroupParameterItem group;
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(first));
    ids.Add(static_cast<DWORD>(second));
    group.AddIds(ids);
    ASSERT_EQ(manager->SetParameterValue(1, &group, 0), 1);
    // The drag gets the same two lines as the group, so one delete has to be followed in both
    // places.
    Drag* drag = Top()->GetDrag();
    drag->AddFeature(doc.GetParentDrawingFeature(first), doc.GetFeature(first));
    drag->AddFeature(doc.GetParentDrawingFeature(second), doc.GetFeature(second));
    const Script& script = Scripts()[KindA];

    ASSERT_EQ(doc.DeleteFeature(unrelated, 0), 1);
    EXPECT_EQ(script.featuresRemoved, 0);

    // The group and the drag both go from two features to one, and the bar is asked to refresh row
    // 1, the group's row.
    ASSERT_EQ(doc.DeleteFeature(first, 0), 1);
    EXPECT_EQ(script.featuresRemoved, 1);
    const auto* held = static_cast<const FeatureGroupParameterItem*>(Top()->GetParameterItem(1));
    EXPECT_EQ(held->GetFeatureCount(), 1);
    EXPECT_EQ(held->Contains(second), 1);
    ASSERT_EQ(drag->GetFeatureSize(), 1);
    EXPECT_EQ(drag->GetFeature(0)->GetRecordID(), second);
    EXPECT_TRUE(bar.Has("update 1"));

    // Only parameter 0 holds this line, so the counter goes from 1 to 2 while the group keeps its
    // remaining line.
    ASSERT_EQ(doc.DeleteFeature(single, 0), 1);
    EXPECT_EQ(script.featuresRemoved, 2);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(1), 0);
}

// Features the command's own step deletes are looked at once, after the step; held ids that
// the document no longer knows at all (it was emptied) go the same way, without raising.
TEST_F(CommandDocumentTest, RemovalsDuringAStepAreTakenOnceAfterIt)
{
    std::vector<int> lines = {AddLine(0, layer), AddLine(5, layer), AddLine(10, layer)};
    Script& script = Scripts()[KindA];
    // Set before Start, which writes only setUp and remember into this script. It holds the local
    // list by reference and so may run only during this test. Index 1 is the point, so nothing is
    // deleted when the group is filled.
    script.onExecute = [this, &lines](CommandBase&, int index) {
        if (index != 1)
            return;
        for (int id : lines)
            doc.DeleteFeature(id, 0);
    };
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<FeatureGroupParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<PointParameterItem>(2)));
    });
    FeatureGroupParameterItem group;
    CDWordArray ids;
    for (int id : lines)
        ids.Add(static_cast<DWORD>(id));
    group.AddIds(ids);
    ASSERT_EQ(manager->SetParameterValue(0, &group, 0), 1);
    ASSERT_EQ(manager->SetPointParameter(1, gp_Pnt2d(1, 1), 0, 0), 1);
    // Three deletes within one step count as one removal, not three, and the group ends up empty.
    EXPECT_EQ(script.featuresRemoved, 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);

    // Ids of a document emptied under the command.
    const int kept = AddLine(20, layer);
    FeatureGroupParameterItem keptGroup;
    CDWordArray keptIds;
    keptIds.Add(static_cast<DWORD>(kept));
    keptGroup.AddIds(keptIds);
    ASSERT_EQ(manager->SetParameterValue(0, &keptGroup, 0), 1);
    // With the notify function off, the manager does not hear that the document is emptied, and
    // the command goes on holding the id of a line that is gone.
    doc.SetNotifyFunction(nullptr, nullptr);
    doc.InitDocument();
    // The view is given the paper anew after InitDocument instead of keeping the pointers from
    // before it.
    view->SetDrawingFeature(doc.GetPaperFeature());
    view->SetActiveDrawingFeature(doc.GetPaperFeature());
    doc.SetNotifyFunction(ForwardNotice, manager.get());
    const int fresh = AddLine(0, doc.AddLayer(-1, "A", LayerFeatureStateEditable));
    // The new line's id is lower than the held one, so they cannot be the same line. The command
    // does not hold the new line, yet its delete makes the manager look at the held ids again and
    // drop the unknown one, which takes the counter from 1 to 2.
    ASSERT_LT(fresh, kept);
    ASSERT_EQ(doc.DeleteFeature(fresh, 0), 1);
    EXPECT_EQ(script.featuresRemoved, 2);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
}

// The copies a command drags of a part drawing go with the drawing, also those without a
// record; the copies of other drawings stay.
TEST_F(CommandDocumentTest, DraggedCopiesGoWithTheirDrawing)
{
    auto* part = new TestPart;
    part->SetDrawingName("P");
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    Start(TwoPoints);
    // Never added to a document, so it has no record to be found by. Only the drawing it is
    // dragged under tells the two copies apart.
    Line2dFeature loose;
    loose.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Drag* drag = Top()->GetDrag();
    drag->AddFeature(part, &loose);
    drag->AddFeature(doc.GetPaperFeature(), &loose);
    ASSERT_EQ(drag->GetFeatureSize(), 2);

    // The name is the one set on the part above. The copy under the part goes, the one under the
    // paper stays, and drag data can still be calculated from it.
    ASSERT_EQ(doc.DeleteDrawingFeature(CString("P"), 0), 1);
    EXPECT_EQ(Scripts()[KindA].featuresRemoved, 1);
    EXPECT_EQ(drag->GetFeatureSize(), 1);
    EXPECT_EQ(drag->CalculateDragData(&doc, view.get()), 1);
}

// The notice need not come from the command's own document: on any of these the manager checks the
// held features against their present state.
TEST_F(CommandDocumentTest, ANoticeOfAnotherDocumentActsTheSame)
{
    const long lockable = doc.AddLayer(-1, "B", LayerFeatureStateEditable);
    const int locked = AddLine(5, lockable);
    Start([](CommandBase& c) {
        auto strict = Clearable<FeatureParameterItem>(1);
        strict.SetEditableOnly(1);
        c.AddParameter(OneItem(strict));
    });
    ASSERT_EQ(manager->SetFeatureParameter(0, locked, gp_Pnt2d(5, 5)), 1);
    // Unhooked so that the lock goes unheard. The parameter still holds the line, as the ASSERT
    // below confirms.
    doc.SetNotifyFunction(nullptr, nullptr);
    ASSERT_EQ(doc.SetLayerState(lockable, LayerFeatureStateDisplayOnly, 0), 1);
    ASSERT_EQ(Top()->IsParameterEmpty(0), 0);

    // The layer changed in the other document has nothing to do with the held line. The notice
    // alone brings the earlier lock to light.
    other.SetNotifyFunction(ForwardNotice, manager.get());
    const long otherLayer = other.AddLayer(-1, "C", LayerFeatureStateEditable);
    ASSERT_EQ(other.SetLayerState(otherLayer, LayerFeatureStateDisplayOnly, 0), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
}

// --- Component source ------------------------------------------------------------------------

TEST_F(CommandDocumentTest, AChosenSourceRepointsAndClearsTheComponentItems)
{
    ASSERT_EQ(manager->GetComponentSourceDocument(), &doc);
    Start([](CommandBase& c) {
        DrawComponentParameterItem component;
        component.SetId(1);
        // A define id makes the item count as filled, so that its clearing can be seen below.
        component.SetDefineId(3);
        c.AddParameter(OneItem(component));
        c.AddParameter(OneItem(Clearable<PointParameterItem>(2)));
    });
    // Kept across the source changes: the item is repointed in place, not replaced.
    const auto* item = static_cast<const DrawComponentParameterItem*>(Top()->GetParameterItem(0));
    ASSERT_EQ(item->IsEmpty(), 0);
    bar.calls.clear();

    // The source stops following the active document before another one is chosen.
    manager->SetComponentSourceActive(0);
    manager->SetComponentSourceDocument(&other);
    EXPECT_EQ(manager->GetComponentSourceDocument(), &other);
    // The item now reads the other document's table, and its define id, chosen from the old table,
    // is cleared. Only row 0 of the bar is refreshed, as the point does not depend on the source.
    EXPECT_EQ(item->GetDefineTable(), other.GetComponentDefineTable());
    EXPECT_EQ(item->IsEmpty(), 1);
    EXPECT_TRUE(bar.Has("update 0"));
    EXPECT_FALSE(bar.Has("update 1"));

    // Following the active document again needs no document to be named; the item's table goes
    // back with it.
    manager->SetComponentSourceActive(1);
    EXPECT_EQ(manager->GetComponentSourceDocument(), &doc);
    EXPECT_EQ(item->GetDefineTable(), doc.GetComponentDefineTable());
}

// When the chosen source closes, following the active document is switched on again and the item
// is repointed, so it does not go on using the table of a closed document.
TEST_F(CommandDocumentTest, AClosingSourceGoesBackToTheActiveDocument)
{
    Start([](CommandBase& c) {
        DrawComponentParameterItem component;
        component.SetId(1);
        c.AddParameter(OneItem(component));
    });
    const auto* item = static_cast<const DrawComponentParameterItem*>(Top()->GetParameterItem(0));
    manager->SetComponentSourceActive(0);
    manager->SetComponentSourceDocument(&other);
    ASSERT_EQ(item->GetDefineTable(), other.GetComponentDefineTable());

    manager->OnDocumentClosing(&other);
    EXPECT_EQ(manager->GetComponentSourceDocument(), &doc);
    EXPECT_EQ(manager->IsComponentSourceActive(), 1);
    EXPECT_EQ(item->GetDefineTable(), doc.GetComponentDefineTable());

    // The active document itself closing leaves no source.
    manager->OnDocumentClosing(&doc);
    EXPECT_EQ(manager->GetComponentSourceDocument(), nullptr);
    EXPECT_EQ(item->GetDefineTable(), nullptr);
}

} // namespace
