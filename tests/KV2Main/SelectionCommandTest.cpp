/*
 * Drives a command manager over a small document and compares three things after selecting calls:
 * the return value, the ids the document's selection holds and the ids the property bar shows. One
 * fixture wires document, view, bar and manager together, and a derived one adds clicks in world
 * coordinates and switches feature trackers off. Many tests change the selection behind the
 * manager's back through the selection manager, which leaves the bar stale on purpose, and then
 * check which call brings it up to date. Commands are scripted through the shared Scripts() table,
 * which has to be filled before StartCommand runs.
 */
#include "CommandTestUtil.h"
#include "PropertyBarTestUtil.h"
#include "PropertyListTestUtil.h"

#include "CPropertyBar.h"
#include "CannedDialogService.h"
#include "Circle2dFeature.h"
#include "FeatureGroupParameterItem.h"
#include "DoubleParameterItem.h"
#include "FeatureTrackerBase.h"
#include "ParameterModifierBase.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "PointParameterItem.h"
#include "SelectionFilter.h"
#include "Paper2dFeature.h"
#include "SelectionManager.h"

#include <map>
#include <set>
#include <string>

using namespace commandtest;
using namespace propertytest;

namespace {

// Answers option queries from a map that a test may change between two clicks. A name without an
// entry gives the caller's fallback, so a test sets just the options it is about.
class Options : public CommandOptions {
public:
    int GetOptionValue(const char* name, int fallback) const override
    {
        const auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    std::map<std::string, int> values;
};

/// The conditional selection sheet answers `answer` with a filter of the type mask.
class SheetService : public CannedDialogService {
public:
    // Only the type part of the filter is replaced; its other conditions stay as the caller passed
    // them. The filter is written even when the answer is IDCANCEL, so a caller that ignored the
    // answer would be caught.
    int EditSelectionConditions(QWidget*, const CString& caption, Draw2dDocument*, SelectionFilter& filter, int) override
    {
        captions.push_back(caption);
        SelectionFeatureFilter types;
        types.SetFeatureFilter(mask);
        filter.SetFeatureFilter(types);
        return answer;
    }
    int answer = IDOK;
    unsigned long mask = 0;
    // One entry for each opening of the sheet, cancelled ones included, so the size also counts
    // the openings.
    std::vector<CString> captions;
};

/// Starts the command of another kind in place of the asked one where told so.
class TestManager : public CommandManager {
public:
    // The asked kind is recorded before the redirect is looked up, so `started` holds what the
    // caller wanted and not what ran. The redirect is a single step: the kind it gives is not
    // looked up again.
    int StartCommand(int kind) override
    {
        started.push_back(kind);
        const auto it = redirect.find(kind);
        return CommandManager::StartCommand(it == redirect.end() ? kind : it->second);
    }
    std::map<int, int> redirect;
    std::vector<int> started;
};

// Feature types count from 1 and mask bits from 0, hence the minus one: a type numbered 4 would
// have the mask 1 << 3 = 0x8.
constexpr unsigned long kLineMask = 1ul << (FeatureTypeLine - 1);

// Builds a full working set for each test: a document with one editable layer, a view on its
// paper, the bar and the manager that joins them. The member order matters, because members are
// destroyed in reverse.
class SelectionTest : public WidgetApplicationTest {
protected:
    SelectionTest()
        : frame(managerRef), bar(QStringLiteral("プロパティ"))
    {
        AddTestRows();
        // The scripts are not a member of the fixture, so they are emptied here and again in the
        // destructor; otherwise a set-up from one test would still be there in the next.
        Scripts().clear();
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        paper = doc.GetPaperFeature();
        documentSite.document = &doc;
        manager = std::make_unique<TestManager>();
        managerRef = manager.get();
        manager->SetFrameSite(&frame);
        manager->SetCommandBarSink(&commandBar);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        manager->SetOptions(&options);
        // The bar is attached twice, as property bar and as sink, and gets the manager in return.
        // The destructor has to undo both attachments.
        manager->SetPropertyBar(&bar);
        manager->SetPropertyBarSink(&bar);
        bar.SetCommandManager(manager.get());
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        // The device size and the world space are both 400 by 300, so one world unit is as long as
        // one device unit and the test coordinates can be read as distances on screen.
        EXPECT_EQ(view->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        drawView.view = view.get();
        tab.drawView = &drawView;
    }
    ~SelectionTest() override
    {
        // The bar is detached first, so that the manager is destroyed without a bar to report to.
        // Only then is the raw pointer to it cleared.
        manager->SetPropertyBar(nullptr);
        manager->SetPropertyBarSink(nullptr);
        manager.reset();
        managerRef = nullptr;
        Scripts().clear();
    }

    int AddLine(double x1, double y1, double x2, double y2)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        line.SetLayerID(layer);
        // The returned id is what the tests later look for in Selected() and Shown().
        return doc.AddFeature(&line, doc.GetActiveDrawingFeature(), 0);
    }
    int AddCircle(double x, double y, double radius)
    {
        Circle2dFeature circle;
        circle.SetCenterPoint(gp_Pnt2d(x, y));
        circle.SetRadius(radius);
        circle.SetLayerID(layer);
        return doc.AddFeature(&circle, doc.GetActiveDrawingFeature(), 0);
    }
    SelectionManager& Selection() { return *doc.GetSelectionManager(); }
    // A set makes the comparison independent of the order of selection. It also merges duplicates,
    // so an id selected twice would not show up here.
    std::set<long> Selected()
    {
        CDWordArray ids;
        Selection().GetSelectedFeatureList(ids);
        std::set<long> result;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            result.insert(static_cast<long>(ids.GetAt(i)));
        return result;
    }
    // Collects the record ids behind the bar's properties, so that what the bar shows can be
    // compared directly with Selected().
    std::set<long> Shown()
    {
        std::set<long> result;
        for (int i = 0; i < bar.GetPropertyCount(); ++i)
            result.insert(bar.GetPropertyAt(i)->GetRecordID());
        return result;
    }
    static CDWordArray Ids(std::initializer_list<int> ids)
    {
        CDWordArray array;
        for (int id : ids)
            array.Add(static_cast<DWORD>(id));
        return array;
    }
    // The mode is switched on in the filter and in the document as well; the closing assertion
    // checks that the manager now really has an active filter. As in any void helper, a failed
    // ASSERT leaves only the helper, not the calling test.
    void FilterToLines()
    {
        SelectionFilter filter;
        SelectionFeatureFilter types;
        types.SetFeatureFilter(kLineMask);
        filter.SetFeatureFilter(types);
        filter.SetSelectionFilterMode(1);
        doc.SetSelectionFilter(&filter);
        doc.SetSelectionFilterMode(1);
        ASSERT_NE(manager->GetActiveSelectionFilter(), nullptr);
    }
    /// A command whose only parameter is a feature group with the allowed range kinds.
    void StartGroupCommand(DWORD allowed)
    {
        Scripts()[KindA].remember = 0;
        // `allowed` is captured by value because the script stays in the table after this function
        // has returned.
        Scripts()[KindA].setUp = [allowed](CommandBase& c) {
            FeatureGroupParameterItem group;
            group.SetId(1);
            group.SetAllowedShapeModes(allowed);
            // All bits are set, so no feature kind is refused and the range kinds alone decide
            // what the group takes.
            group.SetFeatureFilter(0xFFFFFFFF);
            c.AddParameter(OneItem(group));
        };
        ASSERT_EQ(manager->StartCommand(KindA), 1);
    }
    // Needs a running command whose parameter 0 is a feature group, as StartGroupCommand leaves
    // it. The cast is unchecked, and without a running command there is nothing to ask for the
    // parameter.
    const FeatureGroupParameterItem* Group() const
    {
        return static_cast<const FeatureGroupParameterItem*>(manager->GetRunningCommand()->GetParameterItem(0));
    }

    // Declared first and so destroyed last, after the manager.
    StandInFactory factory;
    // Stands before `frame` so that it is already null when the constructor passes it to the
    // frame. It is set once the manager exists.
    CommandManager* managerRef = nullptr;
    TestDocument doc;
    long layer = -1;
    const DrawingFeatureBase* paper = nullptr;
    FakeDocument documentSite;
    FakeFrame frame;
    FakeBar commandBar;
    FakeTabView tab;
    FakeDrawView drawView;
    FakeWindow window;
    Options options;
    // Built with the address of `window` and declared after it, so the view goes first at
    // teardown.
    std::unique_ptr<Draw2dView> view;
    CPropertyBar bar;
    // The last member. The destructor resets it by hand while the document, view and bar it points
    // to are all still alive.
    std::unique_ptr<TestManager> manager;
};

// ---- the bar follows the selection ----

TEST_F(SelectionTest, TheBarFollowsTheSelection)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    const int c = AddCircle(50, 50, 5);

    // The last argument chooses the way of selecting: 0 replaces the selection, 1 toggles the
    // feature.
    EXPECT_EQ(manager->SelectFeatureAt(a, gp_Pnt2d(5, 0), 0), 1);
    EXPECT_EQ(Selected(), (std::set<long>{a}));
    EXPECT_EQ(Shown(), (std::set<long>{a}));
    ASSERT_EQ(Selection().GetSelectionGroupCount(), 1);
    // The selection keeps its features in groups that remember how they were picked; a pick at a
    // point gives one group of the point kind.
    EXPECT_EQ(Selection().GetSelectionGroupSelectShapeMode(0), FeatureSelectShapePoint);

    // The toggle keeps what the bar shows and adds or removes one.
    EXPECT_EQ(manager->SelectFeatureAt(b, gp_Pnt2d(5, 5), 1), 1);
    EXPECT_EQ(Shown(), (std::set<long>{a, b}));
    // The line a is selected already, so toggling takes it out: {a, b} becomes {b}.
    EXPECT_EQ(manager->SelectFeatureAt(a, gp_Pnt2d(5, 0), 1), 1);
    EXPECT_EQ(Selected(), (std::set<long>{b}));
    EXPECT_EQ(Shown(), (std::set<long>{b}));
    // An id of -1 names no feature, and the call answers 0.
    EXPECT_EQ(manager->SelectFeatureAt(-1, gp_Pnt2d(), 0), 0);

    // Several replace the selection and are shown together; toggled ones leave.
    EXPECT_EQ(manager->SelectFeatures(Ids({a, c}), 0, TColgp_SequenceOfPnt2d(), 0), 1);
    EXPECT_EQ(Selected(), (std::set<long>{a, c}));
    EXPECT_EQ(Shown(), (std::set<long>{a, c}));
    // Toggling works on each id separately. From {a, c} with a and b given, a leaves, b joins and
    // c is not touched, which gives {b, c}.
    EXPECT_EQ(manager->SelectFeatures(Ids({a, b}), 0, TColgp_SequenceOfPnt2d(), 1), 1);
    EXPECT_EQ(Selected(), (std::set<long>{b, c}));
    EXPECT_EQ(Shown(), (std::set<long>{b, c}));
    // An empty list answers 0 and does not count as replacing with nothing: c can still be
    // unselected right after it.
    EXPECT_EQ(manager->SelectFeatures(CDWordArray(), 0, TColgp_SequenceOfPnt2d(), 0), 0);

    EXPECT_EQ(manager->UnselectFeatures(Ids({c})), 1);
    EXPECT_EQ(Shown(), (std::set<long>{b}));
    // The answer tells whether something changed. The circle has already gone, so the same call
    // now gives 0, as the second UnselectAll does below.
    EXPECT_EQ(manager->UnselectFeatures(Ids({c})), 0);

    EXPECT_EQ(manager->UnselectAll(), 1);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(bar.GetShownKind(), 0);
    EXPECT_EQ(bar.GetPropertyCount(), 0);
    EXPECT_EQ(manager->UnselectAll(), 0);

    // While a command runs the selecting calls answer 0.
    Scripts()[KindA].setUp = [](CommandBase& command) {
        PointParameterItem point;
        point.SetId(1);
        command.AddParameter(OneItem(point));
    };
    // The point parameter has no value yet, so the command stays running and waits for it.
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    EXPECT_EQ(manager->SelectFeatureAt(a, gp_Pnt2d(5, 0), 0), 0);
    EXPECT_EQ(manager->SelectFeatures(Ids({a}), 0, TColgp_SequenceOfPnt2d(), 0), 0);
    EXPECT_EQ(manager->UnselectFeatures(Ids({a})), 0);
    EXPECT_EQ(bar.GetPropertyCount(), 0);
}

TEST_F(SelectionTest, TheSelectionShowsWhenTheBarShowsNoFeatures)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    EXPECT_EQ(manager->ShowSelectionProperties(), 0);
    // Goes to the selection manager directly, so the bar is not told and the next call has
    // something to show.
    Selection().SelectFeatures(Ids({a, b}), 0, 0);
    EXPECT_EQ(manager->ShowSelectionProperties(), 1);
    EXPECT_EQ(Shown(), (std::set<long>{a, b}));
    EXPECT_EQ(manager->ShowSelectionProperties(), 0) << "the bar shows features already";

    // The properties of given features, whether selected or not.
    EXPECT_EQ(manager->ShowFeatureProperties(CDWordArray(), 1), 0);
    // No feature has the id 9999. It is skipped, the call still succeeds for b, and the two lines
    // shown before make way for it.
    EXPECT_EQ(manager->ShowFeatureProperties(Ids({b, 9999}), 1), 1);
    EXPECT_EQ(Shown(), (std::set<long>{b}));
}

TEST_F(SelectionTest, ActivatingATabViewShowsTheSelectionOnlyWithoutACommand)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    FakeTabView otherTab;
    // Both tab views lead to the same draw view, so the activation itself is the only thing that
    // differs.
    otherTab.drawView = &drawView;
    // While a command runs the bar stays empty.
    Scripts()[KindA].setUp = [](CommandBase& command) {
        PointParameterItem point;
        point.SetId(1);
        command.AddParameter(OneItem(point));
    };
    ASSERT_EQ(manager->StartCommand(KindA), 1);
    // Selected past the manager, which would answer 0 while a command runs.
    ASSERT_EQ(Selection().SelectFeatures(Ids({a}), 0, 0), 1);
    ASSERT_EQ(bar.GetPropertyCount(), 0);
    manager->ActivateTabViewSite(&otherTab);
    EXPECT_EQ(bar.GetPropertyCount(), 0);
    manager->CancelAllCommands();
    ASSERT_EQ(manager->HasRunningCommand(), 0);

    // With no command the selection fills the bar.
    ASSERT_EQ(Selected(), (std::set<long>{a}));
    manager->ActivateTabViewSite(&tab);
    EXPECT_EQ(Shown(), (std::set<long>{a}));
    EXPECT_EQ(bar.GetShownKind(), FeaturePropertyBase::KindShape);

    // Features already shown are left as they are.
    ASSERT_EQ(Selection().SelectFeatures(Ids({b}), 0, 0), 1);
    ASSERT_EQ(Selected(), (std::set<long>{a, b}));
    manager->ActivateTabViewSite(&otherTab);
    EXPECT_EQ(Shown(), (std::set<long>{a}));
    // `otherTab` is a local and dies before the fixture's destructor runs, so the manager is given
    // the fixture's own tab view back.
    manager->SetTabViewSite(&tab);
}

TEST_F(SelectionTest, ACommandThatEmptiesTheSelectionAtItsStartEmptiesTheBar)
{
    struct Case {
        int clearSelection;
        bool shownAfter;
    };
    // Both settings run through the same steps. With 1 the selection and the bar are empty once
    // the command has started; with 0 both still hold the line.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        const int a = AddLine(0, 0, 10, 0);
        ASSERT_EQ(manager->SelectFeatureAt(a, gp_Pnt2d(5, 0), 0), 1);
        ASSERT_EQ(Shown(), (std::set<long>{a}));
        Scripts()[KindA].setUp = [c](CommandBase& command) {
            command.SetClearSelection(c.clearSelection);
            PointParameterItem point;
            point.SetId(1);
            command.AddParameter(OneItem(point));
        };
        ASSERT_EQ(manager->StartCommand(KindA), 1);
        EXPECT_EQ(Selected().empty(), c.clearSelection != 0) << c.clearSelection;
        EXPECT_EQ(Shown().count(a) == 1, c.shownAfter) << c.clearSelection;
        // The next round starts from an empty selection with no command running.
        manager->CancelAllCommands();
        manager->UnselectAll();
    }
}

// ---- the selection commands ----

TEST_F(SelectionTest, InvertingNothingSelectsEverythingTheFilterAccepts)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    // The id is not kept: the circle is there to be refused by the line filter.
    AddCircle(50, 50, 5);
    FilterToLines();
    EXPECT_EQ(manager->InvertSelection(), 1);
    EXPECT_EQ(Selected(), (std::set<long>{a, b}));
    EXPECT_EQ(Shown(), (std::set<long>{a, b}));

    // Inverted again: nothing accepted is left unselected, so everything is unselected.
    EXPECT_EQ(manager->InvertSelection(), 1);
    EXPECT_TRUE(Selected().empty());

    // One of two: the other.
    doc.SetSelectionFilterMode(0);
    ASSERT_EQ(manager->SelectFeatureAt(a, gp_Pnt2d(5, 0), 0), 1);
    EXPECT_EQ(manager->InvertSelection(), 1);
    EXPECT_EQ(Selected().count(a), 0u);
    // The filter is off now, so the circle counts too: three features less the selected a leave b
    // and the circle.
    EXPECT_EQ(Selected().size(), 2u);
}

TEST_F(SelectionTest, SelectAllFillsTheSelectionOrAnUnrestrictedGroup)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    const int c = AddCircle(50, 50, 5);
    EXPECT_EQ(manager->SelectAll(), 1);
    EXPECT_EQ(Selected(), (std::set<long>{a, b, c}));
    ASSERT_EQ(manager->UnselectAll(), 1);

    // A group parameter that restricts its range kinds takes nothing.
    StartGroupCommand(FeatureSelectShapeRectangle);
    EXPECT_EQ(manager->SelectAll(), 0);
    EXPECT_EQ(Group()->GetFeatureCount(), 0);
    manager->CancelAllCommands();

    // An unrestricted one takes every selectable feature in one step.
    StartGroupCommand(0xFFFF);
    // Read before the call, because starting the command may already have executed it. The step
    // must add one execution for all three features, not one for each.
    const int executes = Scripts()[KindA].executes;
    EXPECT_EQ(manager->SelectAll(), 1);
    EXPECT_EQ(Group()->GetFeatureCount(), 3);
    EXPECT_EQ(Scripts()[KindA].executes, executes + 1);

    // Inverted: the group holds everything, so the parameter is cleared.
    EXPECT_EQ(manager->InvertSelection(), 1);
    EXPECT_EQ(Group()->GetFeatureCount(), 0);
    // The group is empty again, so inverting takes all three features back in.
    EXPECT_EQ(manager->InvertSelection(), 1);
    EXPECT_EQ(Group()->GetFeatureCount(), 3);
}

TEST_F(SelectionTest, NarrowingKeepsWhatTheFilterAcceptsAndACancelChangesNothing)
{
    const int a = AddLine(0, 0, 10, 0);
    const int c = AddCircle(50, 50, 5);
    ASSERT_EQ(manager->SelectFeatures(Ids({a, c}), 0, TColgp_SequenceOfPnt2d(), 0), 1);
    SheetService sheet;
    // Declared after `sheet`, so the scope ends while the service it installed still exists.
    ScopedDialogService scope(&sheet);
    sheet.mask = kLineMask;

    // The sheet fills in the line filter even now. The circle stays selected only because the
    // manager heeds the answer.
    sheet.answer = IDCANCEL;
    manager->NarrowSelection();
    EXPECT_EQ(Selected(), (std::set<long>{a, c}));

    sheet.answer = IDOK;
    manager->NarrowSelection();
    // Two captions mean that the cancelled run opened the sheet as well, so the unchanged
    // selection was not due to a sheet that never came up.
    ASSERT_EQ(sheet.captions.size(), 2u);
    EXPECT_EQ(Utf8(sheet.captions[0]), "選択図形の絞り込み");
    EXPECT_EQ(Selected(), (std::set<long>{a}));
    EXPECT_EQ(Shown(), (std::set<long>{a}));
    // Nothing more to drop.
    SelectionFilter lines;
    SelectionFeatureFilter types;
    types.SetFeatureFilter(kLineMask);
    lines.SetFeatureFilter(types);
    lines.SetSelectionFilterMode(1);
    // Applies a filter without the sheet. Only the line a is left and the filter accepts it, so
    // nothing is dropped and the answer is 0.
    EXPECT_EQ(manager->ApplySelectionFilter(lines), 0);
}

} // namespace

namespace {

TEST_F(SelectionTest, PickCommandsStartTheCommandOfTheirKind)
{
    // The pick commands themselves are not in the program yet: they start nothing.
    bar.OnPickCommand(37263);
    bar.OnPickCommand(37258);
    bar.OnPickCommand(37261);
    bar.OnPickCommand(40000);
    // Four calls but three entries: 40000 belongs to no pick command and never reaches
    // StartCommand. Two different ids lead to kind 660.
    EXPECT_EQ(manager->started, (std::vector<int>{660, 662, 660}));
    EXPECT_EQ(manager->HasRunningCommand(), 0);
}

TEST_F(SelectionTest, APickCommandGetsItsModifierOnParameterZero)
{
    // A stand-in for the length command: one length parameter.
    manager->redirect[661] = KindA;
    Scripts()[KindA].setUp = [](CommandBase& c) {
        LengthParameterItem length;
        length.SetId(1);
        c.AddParameter(OneItem(length));
    };
    bar.OnPickCommand(37256);
    // The manager was asked for 661 while KindA is what runs, since the kind is recorded before it
    // is redirected.
    EXPECT_EQ(manager->started, (std::vector<int>{661}));
    ASSERT_EQ(manager->GetRunningCommandKind(), KindA);
    EXPECT_EQ(manager->GetRunningCommand()->IsModifierOnParameter(0), 1);
    ASSERT_NE(manager->GetRunningCommand()->GetActiveModifier(), nullptr);
    EXPECT_EQ(manager->GetRunningCommand()->GetActiveModifier()->GetCode(), 1);
}

} // namespace

namespace {

// ---- clicks without a command ----

/// Handles at the two ends of a line; records nothing beyond the base's own state.
class RecordingTracker : public FeatureTrackerBase {
public:
    RecordingTracker(Draw2dDocument* document, long id)
        : FeatureTrackerBase(document, id)
    {
        // The handle range is inclusive at both ends and has to agree with the 0 and 1 that
        // GetHandlePoint accepts.
        m_handleSelectable = 1;
        m_firstHandle = 0;
        m_lastHandle = 1;
    }
    // The line is looked up anew on each call, so the handles follow its present ends. For a
    // missing feature, one that is not a line or a handle outside 0 to 1 the answer is 0 and
    // `point` is left alone.
    int GetHandlePoint(const Draw2dView*, int handle, gp_Pnt2d& point) const override
    {
        const auto* line = dynamic_cast<const Line2dFeature*>(m_document->GetFeature(static_cast<int>(m_recordID)));
        if (line == nullptr || handle < 0 || handle > 1)
            return 0;
        point = handle == 0 ? line->GetStartPoint() : line->GetEndPoint();
        return 1;
    }
    int GetHandleTrackMode(int handle, int) const override { return handle >= 0 && handle <= 1 ? 0 : -1; }
};

// Has the signature of a tracker factory; the feature type is ignored because the tests use it on
// lines only. They borrow the tracker through GetActiveTracker and do not delete it.
FeatureTrackerBase* MakeRecordingTracker(Draw2dDocument* document, long id, FeatureType)
{
    return new RecordingTracker(document, id);
}

/// Installs a tracker factory (null: none) for the scope.
class TrackerScope {
public:
    // The old factory is read in the initializer, before the body replaces it. Scopes can
    // therefore nest, and each one puts back what it found.
    explicit TrackerScope(FeatureTrackerFactory factory)
        : m_previous(FeatureTrackerBase::GetTrackerFactory())
    {
        FeatureTrackerBase::SetTrackerFactory(factory);
    }
    ~TrackerScope() { FeatureTrackerBase::SetTrackerFactory(m_previous); }

private:
    FeatureTrackerFactory m_previous;
};

class SelectionClickTest : public SelectionTest {
protected:
    // Pointer input gives a left click without a command to the selection click with leave to
    // start a range pick, a right click into an empty selection without it.
    void Click(double x, double y, UINT flags = 0) { manager->SelectAtPoint(gp_Pnt2d(x, y), flags, 1); }
    void RightClick(double x, double y) { manager->SelectAtPoint(gp_Pnt2d(x, y), 0, 0); }
    // Without trackers a click on a selected line cannot be taken by one of its handles. A test
    // that needs handles opens a second scope inside this one.
    TrackerScope noTracker{nullptr};
};

constexpr UINT kShift = 0x4;

TEST_F(SelectionClickTest, ARangeStartsOnEmptySpaceAndTheSecondClickSelectsWhatItCatches)
{
    const int a = AddLine(100, 100, 200, 100);
    const int b = AddLine(100, 200, 200, 200);
    ASSERT_EQ(manager->SelectFeatureAt(a, gp_Pnt2d(150, 100), 0), 1);
    Click(300, 250);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(bar.GetPropertyCount(), 0);

    // The second corner. With the first at (300, 250) the rectangle spans x 50 to 300 and y 150 to
    // 250, which holds b at y 200 and leaves out a at y 100.
    Click(50, 150);
    EXPECT_EQ(Selected(), (std::set<long>{b}));
    ASSERT_EQ(Selection().GetSelectionGroupCount(), 1);
    EXPECT_EQ(Selection().GetSelectionGroupSelectShapeMode(0), FeatureSelectShapeRectangle);
    EXPECT_EQ(Selection().GetSelectionGroupPointList(0).Length(), 2);
    EXPECT_EQ(Shown(), (std::set<long>{b}));
    // The range pick ended: the next click on empty space starts a new one.
    Click(390, 290);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(SelectionClickTest, AClickOnEmptySpaceEmptiesTheBarAlsoWhenTheSelectionWentBefore)
{
    const int a = AddLine(100, 100, 200, 100);
    ASSERT_EQ(manager->SelectFeatureAt(a, gp_Pnt2d(150, 100), 0), 1);
    // The selection goes without the bar hearing it, as when a command unselects its features.
    ASSERT_EQ(Selection().UnselectAll(1), 1);
    ASSERT_EQ(Shown(), (std::set<long>{a}));
    Click(300, 250);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(bar.GetPropertyCount(), 0);
    EXPECT_EQ(bar.GetShownKind(), 0);
}

TEST_F(SelectionClickTest, APolygonRangeCollectsItsPoints)
{
    const int a = AddLine(100, 100, 200, 100);
    options.values["SelectionShapeMode"] = FeatureSelectShapePolygon;
    Click(300, 250);
    Click(50, 250);
    Click(50, 20);
    EXPECT_TRUE(Selected().empty());
    // In polygon mode a click adds a point and does not close the range, so three clicks leave
    // three points and no selection.
    EXPECT_EQ(manager->GetRangePoints().Length(), 3);
    // Still the same range: as a rectangle from its first point it catches the line.
    options.values["SelectionShapeMode"] = FeatureSelectShapeRectangle;
    // The shape option is read at this click and not fixed when the range began. From (300, 250)
    // to (50, 20) the rectangle holds the line at y 100, x 100 to 200.
    Click(50, 20);
    EXPECT_EQ(Selected(), (std::set<long>{a}));
}

TEST_F(SelectionClickTest, ShiftClicksAddAndRemoveAndRightClicksOnlyPickIntoNothing)
{
    const int a = AddLine(100, 100, 200, 100);
    const int b = AddLine(100, 200, 200, 200);
    Click(150, 100);
    EXPECT_EQ(Selected(), (std::set<long>{a}));
    Click(150, 200, kShift);
    EXPECT_EQ(Selected(), (std::set<long>{a, b}));
    EXPECT_EQ(Shown(), (std::set<long>{a, b}));
    Click(150, 100, kShift);
    EXPECT_EQ(Selected(), (std::set<long>{b}));
    EXPECT_EQ(Shown(), (std::set<long>{b}));
    // A plain click on another feature replaces the selection.
    Click(150, 100);
    EXPECT_EQ(Selected(), (std::set<long>{a}));

    // A right click picks but never starts a range pick.
    ASSERT_EQ(manager->UnselectAll(), 1);
    RightClick(300, 250);
    EXPECT_TRUE(Selected().empty());
    Click(50, 150);
    // Had the right click started a range at (300, 250), this click would have been its second
    // corner and caught b, just as in the first range test.
    EXPECT_TRUE(Selected().empty()) << "no range from the right click";
    RightClick(150, 200);
    EXPECT_EQ(Selected(), (std::set<long>{b}));
}

TEST_F(SelectionClickTest, OverATrackerAClickOnAHandleTracksAndAShiftClickTogglesIt)
{
    TrackerScope recording(&MakeRecordingTracker);
    const int a = AddLine(100, 100, 200, 100);
    ASSERT_EQ(manager->SelectFeatureAt(a, gp_Pnt2d(150, 100), 0), 1);
    // The tracker came up with the selection of the line. The cast fails if the factory of this
    // scope was not the one used.
    auto* tracker = dynamic_cast<RecordingTracker*>(manager->GetActiveTracker());
    ASSERT_NE(tracker, nullptr);

    // The point (200, 100) is the end of the line, handle 1. With Shift the handle is only marked,
    // without a drag, and the same click again unmarks it.
    manager->SelectAtPoint(gp_Pnt2d(200, 100), kShift, 1);
    EXPECT_EQ(tracker->GetSelectedHandles().count(1), 1u);
    EXPECT_EQ(tracker->IsTracking(), 0);
    manager->SelectAtPoint(gp_Pnt2d(200, 100), kShift, 1);
    EXPECT_EQ(tracker->GetSelectedHandles().count(1), 0u);
    EXPECT_EQ(Selected(), (std::set<long>{a}));

    manager->SelectAtPoint(gp_Pnt2d(100, 100), 0, 1);
    EXPECT_EQ(manager->GetActiveTracker(), tracker);
    EXPECT_EQ(tracker->IsTracking(), 1);
    // The plain click hit the start of the line, (100, 100), so handle 0 is the one being dragged.
    EXPECT_EQ(tracker->GetDragHandle(), 0);
    EXPECT_EQ(Selected(), (std::set<long>{a}));
    // Ends the drag, so that no track is still open when the fixture is taken down.
    tracker->CancelTrack(view.get());
}

TEST_F(SelectionClickTest, PointerInputClicksSelectAndARightClickOnlyIntoNothing)
{
    const int a = AddLine(100, 100, 200, 100);
    const int b = AddLine(100, 200, 200, 200);
    // Lets the view convert the point, so the test need not know which way the client's axes run.
    // EXPECT is used because a lambda that returns a value cannot contain ASSERT.
    auto client = [this](double x, double y) {
        CPoint point;
        EXPECT_EQ(manager->ConvertPointWorldToClient(gp_Pnt2d(x, y), point), 1);
        return point;
    };
    manager->OnLButtonDown(0x1, client(150, 100));
    manager->OnLButtonUp(0, client(150, 100));
    EXPECT_EQ(Selected(), (std::set<long>{a}));
    EXPECT_EQ(Shown(), (std::set<long>{a}));
    // With something selected a right click picks nothing.
    manager->OnRButtonDown(0x2, client(150, 200));
    EXPECT_EQ(Selected(), (std::set<long>{a}));
    ASSERT_EQ(manager->UnselectAll(), 1);
    manager->OnRButtonDown(0x2, client(300, 250));
    EXPECT_EQ(manager->IsRangePickActive(), 0);
    manager->OnRButtonDown(0x2, client(150, 200));
    EXPECT_EQ(Selected(), (std::set<long>{b}));
    // A left click on empty space starts a range pick.
    manager->OnLButtonDown(0x1, client(300, 250));
    // The press alone is enough: with no release sent, b is unselected and the range holds its
    // first point.
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(manager->IsRangePickActive(), 1);
    EXPECT_EQ(manager->GetRangePoints().Length(), 1);
}

} // namespace
