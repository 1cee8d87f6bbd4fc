/*
 * Checks what a document reports about its features without changing them: the pen values in
 * effect, what is shown or editable, boxes, and the order in which features are visited. Walks by
 * id start from -1, feed each id back in and end when -1 returns. The enumerations and lists go
 * layer by layer instead, so a group that spans layers turns up under more than one. A view or a
 * FeatureEnumerator narrows the same walk to one drawing, or to what may be edited or is shown.
 */
#include "ColorFeatureTable.h"
#include "DocumentFeatureTestUtil.h"
#include "Draw2dView.h"
#include "DrawingTestUtil.h"
#include "FeatureEnumerator.h"
#include "FeatureRecordLayerList.h"
#include "GroupComponentTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using docfeaturetest::DocumentFeatureFixture;
using docfeaturetest::MakeLine;

namespace {

// A null array gives an empty vector, so a layer that has no list and a layer with an empty list
// look the same to the comparisons.
std::vector<int> Ids(const CDWordArray* ids)
{
    std::vector<int> out;
    if (ids)
        for (INT_PTR i = 0; i < ids->GetSize(); ++i)
            out.push_back(static_cast<int>(ids->GetAt(i)));
    return out;
}

// The break callback takes no arguments, so its calls can only be counted in a global, which the
// test has to set to zero first.
int g_breakCalls = 0;
int BreakAtOnce()
{
    ++g_breakCalls;
    // Zero asks the listing to stop.
    return 0;
}

} // namespace

// Adds a group that spans layers and a walk limited to one layer to the common fixture.
class DocumentFeatureWalk : public DocumentFeatureFixture {
protected:
    // A group on layer 0 whose members lie on A and B.
    int AddSpanningGroup(const DrawingFeatureBase* drawing)
    {
        const Line2dFeature onA = MakeLine(0, 0, 1, 0, layerA);
        const Line2dFeature onB = MakeLine(0, 1, 1, 1, layerB);
        const Line2dFeature alsoA = MakeLine(0, 2, 1, 2, layerA);
        // Two members lie on A and one on B, so a walk that visited the group once for each member
        // would list it twice under A.
        const DrawGroup2dFeature group = grouptest::Group("span", {&onA, &onB, &alsoA}, 0);
        return doc.AddFeature(&group, drawing, 0);
    }
    std::vector<int> WalkLayer(int layer) const
    {
        std::vector<int> ids;
        for (int id = doc.GetNextFeatureRecordID(layer, -1); id != -1; id = doc.GetNextFeatureRecordID(layer, id))
            ids.push_back(id);
        return ids;
    }
};

// A number of 0 means the layer's value, -1 the value given by the caller, and a positive one an
// entry of the table. On layer A, 0 leads to colour 2 and width 3, as the fixture set them. On a
// group or an unknown layer there is nothing to take over, so 0 becomes -1 and the passed 0x123456
// and 0.3 are used.
TEST_F(DocumentFeatureWalk, EffectiveAttributesResolveThroughTheLayer)
{
    Line2dFeature line = MakeLine(0, 0, 1, 0, layerA);
    line.SetColor(0x123456);
    line.SetLineWidth(0.3);
    const COLORREF entry2 = doc.GetColorFeatureTable()->GetColorRef(2);
    const double width3 = doc.GetLineWidthFeatureTable()->GetLineWidth(3);

    struct Case {
        const char* what;
        short colorNo;
        short widthNo;
        long layer;
        short colorNoOut;
        COLORREF color;
        short widthNoOut;
        double width;
    };
    // In the row beyond the tables the numbers 300 and 20 are reported unchanged, but their
    // lookups give colour 0 and width 0.0 and do not fall back to the caller's values.
    const Case cases[] = {
        {"by layer", 0, 0, layerA, 2, entry2, 3, width3},
        {"by a layer group", 0, 0, groupG, -1, 0x123456, -1, 0.3},
        {"by a layer the table lacks", 0, 0, 77, -1, 0x123456, -1, 0.3},
        {"own values", -1, -1, layerA, -1, 0x123456, -1, 0.3},
        {"numbers beyond the tables", 300, 20, layerA, 300, 0, 20, 0.0},
        {"numbered", 5, 2, groupG, 5, doc.GetColorFeatureTable()->GetColorRef(5), 2,
            doc.GetLineWidthFeatureTable()->GetLineWidth(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(doc.GetFeatureColorNo(c.colorNo, c.layer), c.colorNoOut);
        EXPECT_EQ(doc.GetFeatureColor(c.colorNo, 0x123456, c.layer), c.color);
        EXPECT_EQ(doc.GetFeatureLineWidthNo(c.widthNo, c.layer), c.widthNoOut);
        EXPECT_DOUBLE_EQ(doc.GetFeatureLineWidth(c.widthNo, 0.3, c.layer), c.width);
    }
    // The feature forms take the feature's own values.
    line.SetLayerID(groupG);
    EXPECT_EQ(doc.GetFeatureColorNo(&line), -1);
    EXPECT_EQ(doc.GetFeatureColor(&line), 0x123456u);
    EXPECT_DOUBLE_EQ(doc.GetFeatureLineWidth(&line), 0.3);

    line.SetLayerID(layerA);
    line.SetLineTypeNo(0);
    EXPECT_EQ(doc.GetFeatureLineTypeNo(&line), 2);
    CArray<double, double> lengths, expected;
    // A value left in the array beforehand shows that the call replaces the content: had it
    // appended, the size would be one too large.
    lengths.Add(99.0);
    doc.GetFeatureLineTypeArray(&line, lengths);
    doc.GetLineTypeFeatureTable()->GetLineTypeSegmentByNo(2, expected);
    ASSERT_GT(expected.GetSize(), 0);
    ASSERT_EQ(lengths.GetSize(), expected.GetSize());
    for (INT_PTR i = 0; i < expected.GetSize(); ++i)
        EXPECT_DOUBLE_EQ(lengths[i], expected[i]);
    line.SetLayerID(groupG);
    doc.GetFeatureLineTypeArray(&line, lengths);
    // Without a layer to take the line type from, the array is emptied, so the segments of the
    // previous call do not linger.
    EXPECT_EQ(lengths.GetSize(), 0);
}

// Being current overrides a layer's state, and being active overrides a drawing's state. Layer 0
// is shown only while it is current.
TEST_F(DocumentFeatureWalk, StatesOfLayersAndDrawings)
{
    EXPECT_EQ(doc.IsDisplayLayerID(0), 0);
    EXPECT_EQ(doc.IsEditableLayerID(layerB), 1);
    doc.Layers().SetLayerState(layerB, LayerFeatureStateNotDisplay);
    EXPECT_EQ(doc.IsDisplayLayerID(layerB), 0);
    doc.SetCurrentLayer(0);
    EXPECT_EQ(doc.IsDisplayLayerID(0), 1);
    doc.SetCurrentLayer(layerB);
    EXPECT_EQ(doc.IsDisplayLayerID(layerB), 1);
    EXPECT_EQ(doc.IsEditableLayerID(layerB), 1);
    doc.SetCurrentLayer(layerA);

    DrawingFeatureBase* part = AddPart("部分図 1");
    const int id = AddLine(part, 0, layerA);
    // The layer of the line is editable and current, so the two zeros that follow come from the
    // hidden drawing alone.
    part->SetDrawingState(DrawingStateHidden);
    EXPECT_EQ(doc.IsFeatureSelectable(id, 1), 0);
    EXPECT_EQ(doc.IsFeatureEditable(id), 0);
    ASSERT_EQ(doc.ActivateDrawingFeature(part, 0), 1);
    EXPECT_EQ(doc.IsDisplayDrawingFeature(part), 1);
    EXPECT_EQ(doc.IsFeatureSelectable(id, 1), 1);
    EXPECT_EQ(doc.IsFeatureEditable(id), 1);
    EXPECT_EQ(doc.IsExistFeature(part, id), 1);
    // The feature exists, but in the part and not on the paper; both have to match.
    EXPECT_EQ(doc.IsExistFeature(paper, id), 0);
    ASSERT_EQ(doc.DeleteFeature(id, 0), 1);
    EXPECT_EQ(doc.IsFeatureSelectable(id, 1), 0);
}

// The lines are added to paper and part in turn, yet the walk finishes the paper before it enters
// the part.
TEST_F(DocumentFeatureWalk, TheWholeDocumentInDisplayOrder)
{
    DrawingFeatureBase* part = AddPart("部分図 1");
    const int p1 = AddLine(paper, 0, layerA);
    const int q1 = AddLine(part, 0, layerA);
    const int p2 = AddLine(paper, 1, layerB);
    const int q2 = AddLine(part, 1, layerB);
    EXPECT_EQ(WalkAll(), (std::vector<int>{p1, p2, q1, q2}));
    EXPECT_EQ(doc.GetNextFeatureRecordID(part, -1), q1);
    EXPECT_EQ(doc.GetNextFeatureRecordID(part, q1), q2);
    // An id that belongs to another drawing ends the walk of this one; it neither raises an
    // exception nor starts from the beginning.
    EXPECT_EQ(doc.GetNextFeatureRecordID(part, p1), -1);
    EXPECT_EQ(doc.GetNextFeatureRecordID(part, layerB, -1), q2);

    // From a deleted record the walk starts again at its drawing's first feature.
    ASSERT_EQ(doc.DeleteFeature(p2, 0), 1);
    EXPECT_EQ(doc.GetNextFeatureRecordID(p2), p1);
    ASSERT_EQ(doc.DeleteFeature(p1, 0), 1);
    // The paper has no feature left at this point, so starting again there leads on to the first
    // feature of the next drawing.
    EXPECT_EQ(doc.GetNextFeatureRecordID(p1), q1);

    // A record of a drawing that is gone cannot be walked from.
    doc.DeleteAllDrawingFeatures();
    EXPECT_MFC_THROW(doc.GetNextFeatureRecordID(q1), CInvalidArgException);
    EXPECT_EQ(doc.GetNextFeatureRecordID(-1), -1);
}

// A group on layer 0 belongs to every layer that one of its members lies on. It therefore appears
// in the walks of A and of B at its own place in the drawing order, and not in that of C.
TEST_F(DocumentFeatureWalk, LayerWalksTakeInGroupsOfLayerZero)
{
    const int a1 = AddLine(paper, 0, layerA);
    const int group = AddSpanningGroup(paper);
    const int b1 = AddLine(paper, 1, layerB);
    const int a2 = AddLine(paper, 2, layerA);
    EXPECT_EQ(WalkLayer(layerA), (std::vector<int>{a1, group, a2}));
    EXPECT_EQ(WalkLayer(layerB), (std::vector<int>{group, b1}));
    EXPECT_EQ(WalkLayer(layerC), std::vector<int>{});
    EXPECT_EQ(doc.GetNextFeatureRecordID(layerB, a1), -1); // a1 is not on B

    // The layer-wise enumeration calls the group once under each of its layers.
    std::vector<std::pair<int, int>> calls;
    // Captures nothing, so that it can be passed as a plain function; the vector travels through
    // the first user pointer. Returning 1 goes on with the next feature.
    auto proc = [](int recordID, int layerID, void* user1, void*) {
        static_cast<std::vector<std::pair<int, int>>*>(user1)->emplace_back(recordID, layerID);
        return 1;
    };
    EXPECT_EQ(doc.EnumerateFeatureRecordIDInDisplayOrder(proc, &calls, nullptr), 1);
    // Sorted by layer first and by drawing order within it: all of A with the group in the middle,
    // then the group again, followed by b1 on B.
    const std::vector<std::pair<int, int>> expected = {
        {a1, layerA}, {group, layerA}, {a2, layerA}, {group, layerB}, {b1, layerB}};
    EXPECT_EQ(calls, expected);
    calls.clear();
    EXPECT_EQ(doc.EnumerateFeatureRecordIDInDisplayOrder(paper->GetDrawingID(), proc, &calls, nullptr), 1);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(doc.EnumerateFeatureRecordIDInDisplayOrder(99, proc, &calls, nullptr), 0);
    auto stop = [](int, int, void*, void*) { return 0; };
    // A procedure that stops gives 0, the same result as a drawing id that does not exist.
    EXPECT_EQ(doc.EnumerateFeatureRecordIDInDisplayOrder(stop, nullptr, nullptr), 0);

    // The display-order list holds it under both layers, once each.
    FeatureRecordLayerList list;
    EXPECT_EQ(doc.GetFeatureRecordListInDisplayOrder(paper->GetDrawingID(), list, nullptr), 1);
    EXPECT_EQ(Ids(list.GetFeatureRecordIDListByLayer(layerA)), (std::vector<int>{a1, group, a2}));
    EXPECT_EQ(Ids(list.GetFeatureRecordIDListByLayer(layerB)), (std::vector<int>{group, b1}));
    EXPECT_EQ(Ids(list.GetFeatureRecordIDListByLayer(layerC)), std::vector<int>{});
    EXPECT_EQ(doc.GetFeatureRecordListInDisplayOrder(99, list, nullptr), 0);
    // A failed call still clears the list, so the ids of the previous listing cannot be mistaken
    // for its result.
    EXPECT_EQ(list.GetLayerCount(), 0);

    int layerOrder = 0, drawingOrder = 0;
    EXPECT_EQ(doc.GetFeatureDisplayOrder(doc.GetFeature(b1), layerOrder, drawingOrder), 1);
    EXPECT_EQ(layerOrder, doc.GetLayerTable()->GetLayerDisplayOrder(layerB));
    EXPECT_EQ(drawingOrder, 0);
}

// The callback is first asked before the 30th feature. There are 40 in the document, so stopping
// at once leaves 29 listed, and the result is 2.
TEST_F(DocumentFeatureWalk, TheDisplayOrderListBreaksOffBeforeThe30thFeature)
{
    DrawingFeatureBase* part = AddPart("部分図 1");
    for (int i = 0; i < 20; ++i) {
        AddLine(paper, i, layerA);
        AddLine(part, i, layerB);
    }
    FeatureRecordLayerList list;
    g_breakCalls = 0;
    EXPECT_EQ(doc.GetFeatureRecordListInDisplayOrder(list, &BreakAtOnce), 2);
    EXPECT_EQ(g_breakCalls, 1);
    EXPECT_EQ(list.GetFeatureRecordIDListByLayer(layerA)->GetSize() + list.GetFeatureRecordIDListByLayer(layerB)->GetSize(),
        29);
    EXPECT_EQ(doc.GetFeatureRecordListInDisplayOrder(list, nullptr), 1);
    EXPECT_EQ(Ids(list.GetFeatureRecordIDListByLayer(layerB)).size(), 20u);
    // The part alone has 20 features. The callback is never reached, and the list is completed
    // with 1 although the callback would have stopped it.
    EXPECT_EQ(doc.GetFeatureRecordListInDisplayOrder(part->GetDrawingID(), list, &BreakAtOnce), 1);
}

// A listing done in pieces must equal the one done in one go, wherever it is interrupted. Layers
// are mixed, groups span layers and one record is empty, so that the stops fall on different kinds
// of places.
TEST_F(DocumentFeatureWalk, AListingStoppedAndGoneOnWithMatchesTheWholeList)
{
    DrawingFeatureBase* part = AddPart("部分図 1");
    for (int i = 0; i < 7; ++i) {
        AddLine(paper, i, i % 2 ? layerA : layerB);
        AddLine(part, i, i % 3 ? layerB : layerC);
    }
    AddSpanningGroup(paper);
    AddSpanningGroup(part);
    const int deleted = AddLine(part, 9, layerA);
    AddLine(part, 10, layerA);
    ASSERT_EQ(doc.DeleteFeature(deleted, 0), 1); // an empty node on the way

    // Compares by the position of each layer in the list, so the order of the layers has to agree
    // as well as their ids.
    auto lists = [](const FeatureRecordLayerList& list) {
        std::vector<std::vector<int>> out;
        for (int i = 0; i < list.GetLayerCount(); ++i)
            out.push_back(Ids(list.GetFeatureRecordIDList(i)));
        return out;
    };
    for (const int drawingID : {-1, part->GetDrawingID()}) {
        FeatureRecordLayerList whole;
        if (drawingID == -1)
            ASSERT_EQ(doc.GetFeatureRecordListInDisplayOrder(whole, nullptr), 1);
        else
            ASSERT_EQ(doc.GetFeatureRecordListInDisplayOrder(drawingID, whole, nullptr), 1);
        for (const int every : {2, 3, 7, 100}) {
            SCOPED_TRACE(testing::Message() << "drawing " << drawingID << ", stopping before every " << every);
            FeatureRecordLayerList list;
            list.AddLayerID(99); // what a list held before is replaced
            // Holds the point to resume from. It has to live across the calls, together with the
            // list, and a new listing starts with a new one.
            Draw2dDocument::FeatureListingPlace place;
            int asked = 0, calls = 0, result = 3;
            // The count runs on across calls: with 2, every second question stops the listing,
            // whichever call it falls in.
            auto over = [&asked, every]() { return ++asked % every == 0; };
            // 3 means stopped with more to come. The limit of 1000 calls turns a listing that
            // makes no progress into a failure instead of an endless loop.
            while (result == 3 && calls < 1000) {
                result = doc.ContinueFeatureRecordListInDisplayOrder(drawingID, list, place, over);
                ++calls;
            }
            EXPECT_EQ(result, 1);
            EXPECT_EQ(lists(list), lists(whole));
            if (every == 2)
                EXPECT_GT(calls, 5); // it stopped before features, and went on
        }
    }
    FeatureRecordLayerList list;
    Draw2dDocument::FeatureListingPlace place;
    EXPECT_EQ(doc.ContinueFeatureRecordListInDisplayOrder(99, list, place, nullptr), 0);
}

// An endless line has no useful extent, so alone it leaves the box void. Boxes of a part are in
// its own coordinates, while the paper's full box brings the parts in with their scale and origin.
TEST_F(DocumentFeatureWalk, BoxesLeaveOutInfiniteLinesAndMeetOnThePaper)
{
    InfiniteLine2dFeature endless;
    endless.SetPoint(gp_Pnt2d(0, 0));
    endless.SetDirection(gp_Dir2d(1, 1));
    endless.SetLayerID(layerA);
    ASSERT_GT(doc.AddFeature(&endless, paper, 0), 0);
    Bnd_Box2d box;
    doc.GetAllFeatureBox(box);
    EXPECT_TRUE(box.IsVoid());

    auto* part = new drawingtest::TestPart;
    part->SetDrawingName("部分図 1");
    part->SetScale(1, 2, 0, 1, 2);
    part->SetOrigin(gp_Pnt2d(100, 50));
    ASSERT_NE(doc.AddDrawingFeature(part), -1);
    const Line2dFeature line = MakeLine(0, 0, 20, 10, layerA);
    ASSERT_GT(doc.AddFeature(&line, part, 0), 0);
    const Line2dFeature onPaper = MakeLine(-5, -5, 0, 0, layerA);
    ASSERT_GT(doc.AddFeature(&onPaper, paper, 0), 0);

    auto expectBox = [](const Bnd_Box2d& b, double x0, double y0, double x1, double y1) {
        ASSERT_FALSE(b.IsVoid());
        double a, c, d, e;
        b.Get(a, c, d, e);
        EXPECT_NEAR(a, x0, 1e-6);
        EXPECT_NEAR(c, y0, 1e-6);
        EXPECT_NEAR(d, x1, 1e-6);
        EXPECT_NEAR(e, y1, 1e-6);
    };
    // The same box variable is used for each call, and every result is smaller or elsewhere than a
    // union would be, so the calls set the box and do not enlarge it.
    doc.GetAllFeatureBox(part, box);
    expectBox(box, 0, 0, 20, 10);
    // Takes in the paper's own line only; the next call adds the part.
    doc.GetDrawingFeatureBox(paper, box);
    expectBox(box, -5, -5, 0, 0);
    doc.GetAllFeatureBox(paper, box);
    // The part's box runs to (20, 10). At scale 1:2 from the origin (100, 50) its far corner is
    // 100 + 10 = 110 and 50 + 5 = 55, and the near corner is the paper line's (-5, -5).
    expectBox(box, -5, -5, 110, 55); // the part at half size from (100, 50)
}

// A view on a part walks only that part; a view on the paper walks the whole document. q2 was
// added last but comes before r, since the drawings are finished one after the other.
TEST_F(DocumentFeatureWalk, AViewWalksItsDrawingOrAll)
{
    DrawingFeatureBase* part = AddPart("部分図 1");
    DrawingFeatureBase* second = AddPart("部分図 2");
    const int p = AddLine(paper, 0, layerA);
    const int q = AddLine(part, 0, layerA);
    const int r = AddLine(second, 0, layerA);
    const int q2 = AddLine(part, 1, layerA);

    Draw2dView view(nullptr);
    EXPECT_EQ(view.GetNextFeatureRecordID(-1), -1); // no document
    view.SetDrawDocument(&doc);
    view.SetDrawingFeature(part);
    std::vector<int> ids;
    for (int id = view.GetNextFeatureRecordID(-1); id != -1; id = view.GetNextFeatureRecordID(id))
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{q, q2}));
    view.SetDrawingFeature(paper);
    ids.clear();
    for (int id = view.GetNextFeatureRecordID(-1); id != -1; id = view.GetNextFeatureRecordID(id))
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{p, q, q2, r}));
}

// With display state 0 the enumerator keeps only what can be edited; with 1 it also keeps what is
// merely shown. Features on layer 0 are kept in both cases although that layer is not current
// here.
TEST_F(DocumentFeatureWalk, TheEnumeratorKeepsWhatCanBeEditedOrIsShown)
{
    DrawingFeatureBase* shown = AddPart("部分図 1");
    shown->SetDrawingState(DrawingStateDisplayOnly);
    const int onPaper = AddLine(paper, 0, layerA);
    const int onShown = AddLine(shown, 0, layerA);
    const int onZero = AddLine(paper, 1, 0);
    const int onHidden = AddLine(paper, 2, layerB);
    doc.Layers().SetLayerState(layerB, LayerFeatureStateNotDisplay);
    doc.Layers().SetLayerState(layerA, LayerFeatureStateNotDisplay); // current: passes anyway

    Draw2dView view(nullptr);
    view.SetDrawDocument(&doc);
    view.SetDrawingFeature(paper);
    // A new enumerator is made for each walk, so the calls with 0 and 1 do not share a position.
    auto walk = [&](int displayState) {
        FeatureEnumerator enumerator(&doc);
        enumerator.InitEnumeration(&view);
        enumerator.SetDisplayStateSelectable(displayState);
        std::vector<int> ids;
        while (enumerator.NextRecord())
            ids.push_back(enumerator.GetRecordID());
        return ids;
    };
    EXPECT_EQ(walk(0), (std::vector<int>{onPaper, onZero}));
    EXPECT_EQ(walk(1), (std::vector<int>{onPaper, onZero, onShown}));
    ASSERT_EQ(doc.ActivateDrawingFeature(shown, 0), 1);
    // Activating the part makes it editable, so its line now passes even with display state 0.
    EXPECT_EQ(walk(0), (std::vector<int>{onPaper, onZero, onShown}));
    EXPECT_EQ(onHidden, doc.GetNextFeatureRecordID(onZero)); // walked, but never kept

    // The procedure form gets each feature with its drawing, until it answers 0.
    struct Seen {
        std::vector<std::pair<int, const DrawingFeatureBase*>> calls;
    } seen;
    auto proc = [](Draw2dDocument*, const Draw2dView*, const DrawingFeatureBase* drawing, const Feature2dBase* feature,
                    void* user1, void*) {
        auto* self = static_cast<Seen*>(user1);
        self->calls.emplace_back(feature->GetRecordID(), drawing);
        return self->calls.size() < 3 ? 1 : 0;
    };
    view.SetDrawingFeature(shown);
    FeatureEnumerator::EnumerateFeatures(&doc, &view, 1, proc, &seen, nullptr);
    // The view is set to the part, so the procedure sees only the part's single line, together
    // with the drawing it lies in.
    ASSERT_EQ(seen.calls.size(), 1u);
    EXPECT_EQ(seen.calls[0], std::make_pair(onShown, static_cast<const DrawingFeatureBase*>(shown)));
    view.SetDrawingFeature(paper);
    seen.calls.clear();
    FeatureEnumerator::EnumerateFeatures(&doc, &view, 1, proc, &seen, nullptr);
    EXPECT_EQ(seen.calls.size(), 3u); // stopped at the third of four
}
