/*
 * Checks how a document's SelectionManager keeps its selection groups, the selected flags in the
 * records, the redraw notices and the feature tracker in agreement. The fixture installs a tracker
 * factory that logs its arguments in g_calls, so a test can see whether a single-feature tracker
 * was asked for and for which record. Tests select by id or by picking, then read back groups,
 * flags and notices; later ones change the document by deleting, updating, compressing, loading or
 * emptying it. The factory is shared static state, so it is saved and put back around each fixture
 * test. The last test drives a MultiFeatureTracker alone, without a document.
 */
#include "Arrow2dFeature.h"
#include "DocumentArchiveTestUtil.h"
#include "FeatureRecordTable.h"
#include "FeatureTrackerBase.h"
#include "RegionTestUtil.h"
#include "SelectionTestUtil.h"

#include <gtest/gtest.h>

#include <TColStd_MapOfInteger.hxx>

#include <algorithm>

namespace {

using selectiontest::Array;
using selectiontest::Ids;
using selectiontest::Points;
using Ints = std::vector<int>;

// A tracker that notes what it was made for and whether it was drawn.
class RecordingTracker : public RectFeatureTracker {
public:
    RecordingTracker(Draw2dDocument* document, long id)
        : RectFeatureTracker(document, id) { }
    // Draw is const, so the colour goes into a mutable field. The view is ignored, which lets a
    // test confirm the call by the colour alone.
    void Draw(Draw2dView*, DWORD colour) const override { drawnColour = colour; }
    mutable DWORD drawnColour = 0;
};

struct FactoryCall {
    Draw2dDocument* document;
    long id;
    FeatureType type;
};
// Global because the factory is a plain function pointer with no room for context. The fixture's
// constructor empties it, so calls from an earlier test do not count in the next.
std::vector<FactoryCall> g_calls;

FeatureTrackerBase* RecordingFactory(Draw2dDocument* document, long id, FeatureType type)
{
    g_calls.push_back({document, id, type});
    return new RecordingTracker(document, id);
}

class SelectionManagerTest : public selectiontest::SelectionFixture {
protected:
    // The current factory is read in the initialiser list, before the body installs the recording
    // one. Read any later, previousFactory would hold RecordingFactory itself and the destructor
    // would restore the wrong function.
    SelectionManagerTest()
        : previousFactory(FeatureTrackerBase::GetTrackerFactory())
    {
        g_calls.clear();
        FeatureTrackerBase::SetTrackerFactory(&RecordingFactory);
    }
    // The library's own factory comes back for the tests that follow.
    ~SelectionManagerTest() override { FeatureTrackerBase::SetTrackerFactory(previousFactory); }

    FeatureTrackerFactory previousFactory;

    // Counts all redraw notices the recorder holds, not those of the last call, so tests compare
    // running totals such as 1, 2, 3.
    int RedrawNotices() const
    {
        return static_cast<int>(std::count_if(recorder.notices.begin(), recorder.notices.end(),
            [](const doctest::Notice& n) { return n.kind == 2; }));
    }
    // Reads the flag from the record rather than asking the manager, so a group list and a record
    // that disagree are noticed. The id must belong to an existing record, as the result is used
    // unchecked.
    bool Flagged(int id) { return doc.GetFeatureRecordTable()->GetRecord(id)->IsSelected() != 0; }
    // Sorting makes the comparison independent of the order inside a group. Expected lists must
    // therefore be ascending; {a, b} works because a is added first and gets the lower id.
    Ints Group(int index)
    {
        CDWordArray ids;
        Manager().GetSelectionGroup(index, ids);
        Ints out = Ids(ids);
        std::sort(out.begin(), out.end());
        return out;
    }

    // The point need not touch the feature: SelectFeature is given the id and just stores mode and
    // points with the group, so (1, 2) serves for a line at y = 10.
    const TColgp_SequenceOfPnt2d kPoint = Points({gp_Pnt2d(1, 2)});
};

} // namespace

TEST_F(SelectionManagerTest, GroupFormsAndFlags)
{
    const int a = AddLine(0, 10, 20, 10, layerA);
    const int b = AddLine(0, 20, 20, 20, layerA);
    SelectionManager& m = Manager();

    // The result tells whether the selection changed: 1 for a new feature, 0 for the repeat below,
    // which also adds no group.
    EXPECT_EQ(m.SelectFeature(a, FeatureSelectShapePoint, kPoint, 0, 0), 1);
    EXPECT_TRUE(Flagged(a));
    EXPECT_EQ(m.SelectFeature(a, FeatureSelectShapePoint, kPoint, 0, 0), 0);
    EXPECT_EQ(m.GetSelectionGroupCount(), 1);
    // One new feature in the list is enough for 1. The new group takes both ids, so a now sits in
    // two groups, yet the selected count below is 2 because a feature counts once.
    EXPECT_EQ(m.SelectFeatures(Array({a, b}), FeatureSelectShapeRectangle, Points({gp_Pnt2d(5, 5), gp_Pnt2d(0, 0)}), 0, 0),
        1);
    ASSERT_EQ(m.GetSelectionGroupCount(), 2);
    EXPECT_EQ(Group(1), (Ints{a, b}));
    EXPECT_EQ(m.GetSelectionGroupSelectShapeMode(1), FeatureSelectShapeRectangle);
    EXPECT_TRUE(m.GetSelectionGroupPointList(1).First().IsEqual(gp_Pnt2d(5, 5), 0)); // as passed
    EXPECT_EQ(m.GetSelectedFeatureCount(), 2);
    EXPECT_TRUE(Flagged(b));
    // Neither an empty list nor the already selected b adds a group, which is why index 2 is still
    // out of range below.
    EXPECT_EQ(m.SelectFeatures(CDWordArray(), FeatureSelectShapePoint, kPoint, 0, 0), 0);
    EXPECT_EQ(m.SelectFeature(b, 0), 0);

    // Valid indices run from 0 to the group count less one. These two forms throw outside that
    // range, while the form with mode and points returns 0 instead.
    EXPECT_MFC_THROW(m.GetSelectionGroup(2), CInvalidArgException);
    CDWordArray out;
    EXPECT_MFC_THROW(m.GetSelectionGroup(-1, out), CInvalidArgException);
    TColStd_MapOfInteger ids;
    // Preset to a mode that neither group has, so the failed call can be seen to leave it
    // untouched.
    FeatureSelectShapeMode mode = FeatureSelectShapeLine;
    TColgp_SequenceOfPnt2d points;
    EXPECT_EQ(m.GetSelectionGroup(5, ids, mode, points), 0);
    EXPECT_EQ(mode, FeatureSelectShapeLine);
    EXPECT_EQ(m.GetSelectionGroup(0, ids, mode, points), 1);
    EXPECT_EQ(mode, FeatureSelectShapePoint);
    EXPECT_TRUE(ids.Contains(a));

    // Unselecting a takes it out of both groups; the first, left empty, goes.
    EXPECT_EQ(m.UnselectFeature(a, 0), 1);
    EXPECT_FALSE(Flagged(a));
    ASSERT_EQ(m.GetSelectionGroupCount(), 1);
    // The former second group shrinks from {a, b} to {b} and moves from index 1 to 0. Group
    // indices therefore do not survive an unselect that empties an earlier group.
    EXPECT_EQ(Group(0), (Ints{b}));
    EXPECT_EQ(m.UnselectFeature(a, 0), 0);
    EXPECT_EQ(m.UnselectFeature(b, 0), 1);
    EXPECT_EQ(m.GetSelectionGroupCount(), 0);
    EXPECT_EQ(m.IsSelectionEmpty(), 1);
}

TEST_F(SelectionManagerTest, RedrawNoticesOfUnselecting)
{
    const int a = AddLine(0, 10, 20, 10, layerA);
    const int b = AddLine(0, 20, 20, 20, layerA);
    SelectionManager& m = Manager();
    ResetCounts();
    // With nothing selected there is nothing to redraw, so even the argument 1 yields no notice.
    EXPECT_EQ(m.UnselectAll(1), 0);
    EXPECT_EQ(RedrawNotices(), 0);

    m.SelectFeature(a, 0);
    EXPECT_EQ(RedrawNotices(), 0);
    // UnselectAll sends its notice here although it is passed 0, unlike SelectFeature above, where
    // 0 keeps it silent.
    EXPECT_EQ(m.UnselectAll(0), 1);
    EXPECT_EQ(RedrawNotices(), 1);
    EXPECT_EQ(m.IsSelectionEmpty(), 1);

    m.SelectFeature(a, 1);
    EXPECT_EQ(RedrawNotices(), 2);
    // A result of 0 does not mean that nothing happened: it reports that not all listed features
    // were selected, while a is still unselected, as the next check shows.
    EXPECT_EQ(m.UnselectFeatures(Array({a, b}), 0), 0); // b was not selected
    EXPECT_EQ(m.IsFeatureSelected(a), 0);
    EXPECT_EQ(m.UnselectFeatures(CDWordArray(), 1), 0);
    m.SelectFeatures(Array({a, b}), 0, 0);
    EXPECT_EQ(m.UnselectFeatures(Array({b, a}), 1), 1);
    // The total rises from 2 to 3, so unselecting two features in one call sends one notice, and
    // the calls before it with 0 or an empty list add none.
    EXPECT_EQ(RedrawNotices(), 3);
    EXPECT_FALSE(Flagged(a));
}

TEST_F(SelectionManagerTest, PicksSelectThroughGroups)
{
    const int a = AddLine(0, 10, 20, 10, layerA);
    const int b = AddLine(0, 30, 20, 30, layerA);
    SelectionManager& m = Manager();

    // Preset so that a miss can be seen to leave the id alone. The point (50, 50) is far from both
    // lines, which end at x = 20.
    long id = -1;
    EXPECT_EQ(m.PickByPoint(&view, gp_Pnt2d(50, 50), 0.5, 0, 0xFFFFFFFF, nullptr, id, 1), 0);
    EXPECT_EQ(id, -1);
    ResetCounts();
    EXPECT_EQ(m.PickByPoint(&view, gp_Pnt2d(10, 10), 0.5, 0, 0xFFFFFFFF, nullptr, id, 1), 1);
    EXPECT_EQ(id, a);
    EXPECT_EQ(RedrawNotices(), 1);
    // Again on the selected feature: a second group and no notice.
    EXPECT_EQ(m.PickByPoint(&view, gp_Pnt2d(10, 10), 0.5, 0, 0xFFFFFFFF, nullptr, id, 1), 1);
    EXPECT_EQ(RedrawNotices(), 1);
    ASSERT_EQ(m.GetSelectionGroupCount(), 2);
    EXPECT_EQ(m.GetSelectionGroupSelectShapeMode(1), FeatureSelectShapePoint);
    EXPECT_TRUE(m.GetSelectionGroupPointList(1).First().IsEqual(gp_Pnt2d(10, 10), 0));
    // The two picks put a into two groups; a single unselect empties both, taking the group count
    // from 2 to 0.
    EXPECT_EQ(m.UnselectFeature(a, 0), 1);
    EXPECT_EQ(m.GetSelectionGroupCount(), 0);

    // A range pick with select makes one group even when all it found was selected.
    m.SelectFeatures(Array({a, b}), 0, 0);
    CDWordArray ids;
    // A stale entry: the pick has to replace the list, not append to it, or 99 would show up in
    // the result.
    ids.Add(99);
    // The rectangle from (-1, 0) to (30, 40) encloses both lines, and the return value is the
    // number found, not the number newly selected.
    EXPECT_EQ(m.PickByRectangle(&view, gp_Pnt2d(-1, 0), gp_Pnt2d(30, 40), FeatureSelectPartWhole,
                  FeatureSelectSideInside, 0, nullptr, ids, 1),
        2);
    // Order matters in this comparison, since Ids does not sort: the line added later comes first.
    EXPECT_EQ(Ids(ids), (Ints{b, a}));
    ASSERT_EQ(m.GetSelectionGroupCount(), 1);
    // Index 0 is already the rectangle group, so the SelectFeatures call before it, given no
    // shape, has left no group in front.
    EXPECT_EQ(m.GetSelectionGroupSelectShapeMode(0), FeatureSelectShapeRectangle);
    // A range pick that finds nothing empties the list, whereas the missed point pick above left
    // its id as it was.
    EXPECT_EQ(m.PickByLine(&view, gp_Pnt2d(50, 0), gp_Pnt2d(50, 60), 0, nullptr, ids, 1), 0);
    EXPECT_TRUE(ids.IsEmpty());
    // The path runs along x = 5 from y = 0 to 20, so it crosses a at y = 10 and stops short of b
    // at y = 30.
    EXPECT_EQ(m.PickByPolyline(&view, Points({gp_Pnt2d(5, 0), gp_Pnt2d(5, 20)}), 0, nullptr, ids, 0), 1);
    EXPECT_EQ(m.GetSelectionGroupCount(), 1); // select 0 changes nothing
    EXPECT_EQ(m.GetFeatureTracker(), nullptr);
}

TEST_F(SelectionManagerTest, TrackerFollowsTheSelection)
{
    const int line = AddLine(0, 10, 20, 10, layerA);
    const int other = AddLine(0, 20, 20, 20, layerA);
    Arrow2dFeature arrow;
    arrow.SetLayerID(static_cast<int>(layerA));
    const int arrowID = doc.AddFeature(&arrow, paper, 0);
    ASSERT_NE(arrowID, -1);
    SelectionManager& m = Manager();

    EXPECT_EQ(m.SelectFeature(line, FeatureSelectShapePoint, kPoint, 0, 1), 1);
    // Exactly one call: the manager asks the factory once per selection, with its own document and
    // the record's id and type.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].document, &doc);
    EXPECT_EQ(g_calls[0].id, line);
    EXPECT_EQ(g_calls[0].type, FeatureTypeLine);
    ASSERT_NE(m.GetFeatureTracker(), nullptr);
    EXPECT_EQ(m.GetFeatureTracker()->GetFeatureRecordID(), line);
    m.GetFeatureTracker()->Draw(&view, RGB(1, 2, 3));
    // The cast holds only because RecordingFactory built this tracker; with another factory
    // installed it would be undefined behaviour.
    EXPECT_EQ(static_cast<RecordingTracker*>(m.GetFeatureTracker())->drawnColour, RGB(1, 2, 3));

    // A second feature with the flag: no tracker.
    EXPECT_EQ(m.SelectFeature(other, FeatureSelectShapePoint, kPoint, 0, 1), 1);
    EXPECT_EQ(m.GetFeatureTracker(), nullptr);
    m.UnselectAll(0);

    for (int id : {arrowID}) {
        // Emptied for each id, so that an empty log proves the factory was not even asked for this
        // kind of feature, rather than asked and answered with null.
        g_calls.clear();
        m.SelectFeatures(Array({id}), 0, 1);
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(m.GetFeatureTracker(), nullptr);
        m.UnselectAll(0);
    }

    // Without a factory no single tracker is made.
    FeatureTrackerBase::SetTrackerFactory(nullptr);
    // The manager must cope with a null factory. The fixture's destructor restores the saved one,
    // so the null does not reach later tests.
    m.SelectFeatures(Array({line}), 0, 1);
    EXPECT_EQ(m.GetFeatureTracker(), nullptr);
}

TEST_F(SelectionManagerTest, DocumentKeepsTheSelectionInStep)
{
    const int a = AddLine(0, 10, 20, 10, layerA);
    const int b = AddLine(0, 20, 20, 20, layerA);
    SelectionManager& m = Manager();
    m.SelectFeature(a, FeatureSelectShapePoint, kPoint, 0, 1);
    // Without a tracker at this point, the null check after the deletion would prove nothing.
    ASSERT_NE(m.GetFeatureTracker(), nullptr);
    EXPECT_EQ(doc.DeleteFeature(a, 0), 1);
    EXPECT_EQ(m.IsFeatureSelected(a), 0);
    EXPECT_EQ(m.GetSelectionGroupCount(), 0);
    EXPECT_EQ(m.GetFeatureTracker(), nullptr);

    // Reselecting the one selected feature with the flag turns its tracker into a multiple one.
    m.SelectFeature(b, FeatureSelectShapePoint, kPoint, 0, 1);
    m.SelectFeatures(Array({b}), FeatureSelectShapePoint, kPoint, 0, 1);
    // The dynamic cast gives null for a RecordingTracker, so the assertion below tells a multiple
    // tracker from a single one.
    auto* multi = dynamic_cast<MultiFeatureTracker*>(m.GetFeatureTracker());
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->IsFeatureIncluded(b), 1);
    gp_Pnt2d corner;
    // The line b runs flat from (0, 20) to (20, 20), so handle 2 falls on its right end. After
    // this request the tracker holds frame points.
    ASSERT_EQ(multi->GetHandlePoint(&view, 2, corner), 1);
    EXPECT_TRUE(corner.IsEqual(gp_Pnt2d(20, 20), 1e-9));
    EXPECT_EQ(multi->HasFramePoints(), 1);
    const Line2dFeature longer = docfeaturetest::MakeLine(0, 20, 30, 20, static_cast<int>(layerA));
    EXPECT_EQ(doc.UpdateFeature(b, &longer, 0, 3), 1);
    // The update must discard the held frame, otherwise handle 2 would still answer (20, 20)
    // instead of following the line's new end to (30, 20).
    EXPECT_EQ(multi->HasFramePoints(), 0);
    ASSERT_EQ(multi->GetHandlePoint(&view, 2, corner), 1);
    EXPECT_TRUE(corner.IsEqual(gp_Pnt2d(30, 20), 1e-9));
    // Deleting does not drop a multiple tracker.
    EXPECT_EQ(doc.DeleteFeature(b, 0), 1);
    EXPECT_EQ(m.GetFeatureTracker(), multi);
}

TEST_F(SelectionManagerTest, EmptyingTheDocumentEmptiesTheSelection)
{
    const int a = AddLine(0, 10, 20, 10, layerA);
    Manager().SelectFeature(a, FeatureSelectShapePoint, kPoint, 0, 1);
    ASSERT_NE(Manager().GetFeatureTracker(), nullptr);
    doc.InitDocument();
    EXPECT_EQ(Manager().IsSelectionEmpty(), 1);
    EXPECT_EQ(Manager().GetSelectionGroupCount(), 0);
    EXPECT_EQ(Manager().GetFeatureTracker(), nullptr);
    // The next feature takes the old record id without being selected.
    const Line2dFeature line = docfeaturetest::MakeLine(0, 0, 1, 1, 0);
    // The paper is fetched anew, since the fixture's own pointer dates from before InitDocument.
    const int again = doc.AddFeature(&line, doc.GetPaperFeature(), 0);
    // The equal id gives the next two checks their force: a selection remembered by id would make
    // the new line appear selected.
    EXPECT_EQ(again, a);
    EXPECT_EQ(doc.IsSelectedFeature(again), 0);
    EXPECT_EQ(Manager().IsFeatureSelected(again), 0);
}

TEST_F(SelectionManagerTest, LoadingAndCompressingEmptyTheSelection)
{
    const int a = AddLine(0, 10, 20, 10, layerA);
    // Saved before anything is selected; the bytes are loaded over the same document further down.
    const archivetest::Bytes saved = archivetest::Save(doc, nullptr);

    Manager().SelectFeature(a, FeatureSelectShapePoint, kPoint, 0, 1);
    ASSERT_EQ(Manager().IsSelectionEmpty(), 0);
    EXPECT_EQ(doc.CompressDrawData(), 1);
    EXPECT_EQ(Manager().IsSelectionEmpty(), 1);
    EXPECT_EQ(Manager().GetSelectionGroupCount(), 0);
    EXPECT_EQ(Manager().GetFeatureTracker(), nullptr);

    // Compressing has just emptied the selection, so the load needs a fresh one to clear.
    const int b = AddLine(0, 30, 20, 30, layerA);
    ASSERT_NE(b, -1);
    Manager().SelectFeature(b, FeatureSelectShapePoint, kPoint, 0, 1);
    ASSERT_EQ(Manager().IsSelectionEmpty(), 0);
    // Starts at 0, so the 1 checked below has to come from the load.
    int result = 0;
    EXPECT_EQ(archivetest::Load(doc, saved, nullptr, &result).kind, 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Manager().IsSelectionEmpty(), 1);
    EXPECT_EQ(Manager().GetFeatureTracker(), nullptr);
}

TEST(FeatureTrackers, MultipleTrackerHoldsItsRecords)
{
    // Holding records and answering about handles needs no document, so null is enough here.
    MultiFeatureTracker tracker(nullptr);
    EXPECT_EQ(tracker.IsMultiFeature(), 1);
    EXPECT_EQ(tracker.GetFeatureRecordID(), -1);
    EXPECT_EQ(tracker.GetFirstHandle(), 0);
    EXPECT_EQ(tracker.GetLastHandle(), 7);
    tracker.AddFeature(5);
    // The id 5 is added twice: the set keeps two distinct ids, while the list keeps each addition
    // in order, 5, 7, 5.
    tracker.AddFeatures(Array({7, 5}));
    EXPECT_EQ(tracker.GetFeatureRecordSet().size(), 2u);
    EXPECT_EQ(Ids(tracker.GetFeatureRecordList()), (Ints{5, 7, 5}));
    EXPECT_EQ(tracker.IsFeatureIncluded(7), 1);
    EXPECT_EQ(tracker.IsFeatureIncluded(6), 0);
    // Handle 3 lies within the range 0 to 7 and its mode depends on the second argument; 8 is one
    // past the last handle and gives -1.
    EXPECT_EQ(tracker.GetHandleTrackMode(3, 1), 0);
    EXPECT_EQ(tracker.GetHandleTrackMode(3, 0), 1);
    EXPECT_EQ(tracker.GetHandleTrackMode(8, 1), -1);
    EXPECT_EQ(tracker.IsTracking(), 0);
    EXPECT_EQ(tracker.IsTrackStarted(), 0);
    CDWordArray copies;
    copies.Add(1);
    EXPECT_EQ(tracker.GetCopyFeatureRecordID(copies), 0);
    // Until the framework's bodies arrive the operations answer nothing.
    int mode = 0;
    EXPECT_EQ(tracker.HitTestFeature(nullptr, Gdiplus::PointF(0, 0), 3, mode), -1);
    EXPECT_EQ(tracker.OnEndTrack(nullptr, gp_Pnt2d(0, 0)), 0);
    EXPECT_EQ(tracker.GetStretchCursor(nullptr, 0, 0), nullptr);
}
