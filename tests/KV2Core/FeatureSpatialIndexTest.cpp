/*
 * Checks the spatial index behind picking against answers found without it. The fixture tests
 * build a random document, keep changing it and run each pick on two selectors with equal
 * settings, one going through the index and one walking the features. The tests without a document
 * fill the index with random boxes and keep a parallel list of records, from which the expected
 * ids are worked out, order included. Random generators start from constant seeds, so a failing
 * run can be repeated with the same build.
 */
#include "Arc2dFeature.h"
#include "DocumentArchiveTestUtil.h"
#include "Circle2dFeature.h"
#include "DrawGroup2dFeature.h"
#include "FeatureSelectorTestPeer.h"
#include "FeatureSpatialIndex.h"
#include "FixedTextMeasurer.h"
#include "GroupComponentTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "LayerFeatureTable.h"
#include "Polyline2dFeature.h"
#include "SelectionTestUtil.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <Bnd_Box2d.hxx>

#include <memory>
#include <random>
#include <string>

namespace {

using selectiontest::Ids;
using Ints = std::vector<int>;

// A global, because the abort callback is a plain function without arguments and has no other
// place to count. A test that reads it sets it to 0 before the pick.
int g_abortCalls = 0;
// Returning 1 lets the pick continue, so the result must be the same as without a callback.
int GoOn()
{
    ++g_abortCalls;
    return 1;
}

// Holds a document with four layers and three drawings, the ids of the features put into it and
// one random generator that everything draws from. Adding or removing a single draw changes the
// whole sequence after it.
class FeatureSpatialIndexPicks : public selectiontest::SelectionFixture {
protected:
    FeatureSpatialIndexPicks()
        : random(20240611)
    {
        // A display-only layer, so that the display-state switch of the selectors has features to
        // act on.
        layerD = doc.Layers().AddLayer(-1, "D", LayerFeatureStateDisplayOnly);
        layers = {layerA, layerB, layerC, layerD};
        parts.push_back(AddPart("Half"));
        doc.SetPartDrawingScale(parts[0]->GetDrawingName(), 1, 2, 1, 1, 4, 0); // unequal scales
        doc.SetPartDrawingOrigin(parts[0]->GetDrawingName(), gp_Pnt2d(30, 20), 0);
        parts.push_back(AddPart("Turned"));
        // With the part turned, a pick window parallel to the paper's axes lies aslant in the
        // part's own coordinates.
        doc.SetPartDrawingAngle(parts[1]->GetDrawingName(), 30, 0);
        doc.SetPartDrawingOrigin(parts[1]->GetDrawingName(), gp_Pnt2d(60, 10), 0);
        drawings = {paper, parts[0], parts[1]};
    }

    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); }
    // Both ends are included, so a random index into a vector must end at size - 1.
    int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); }
    gp_Pnt2d P() { return gp_Pnt2d(U(-10, 110), U(-10, 85)); }
    int Layer() { return static_cast<int>(layers[static_cast<size_t>(I(0, 3))]); }

    // Draws one of nine cases. Two of them are plain lines: case 0 spans at most 8 units each way,
    // the default case up to 30 across and 2 up or down, which gives long flat boxes.
    std::unique_ptr<Feature2dBase> MakeFeature()
    {
        const gp_Pnt2d p = P();
        switch (I(0, 8)) {
        case 0: {
            const gp_Pnt2d q(p.X() + U(-8, 8), p.Y() + U(-8, 8));
            auto line = std::make_unique<Line2dFeature>(docfeaturetest::MakeLine(p.X(), p.Y(), q.X(), q.Y(), Layer()));
            return line;
        }
        case 1: {
            auto circle = std::make_unique<Circle2dFeature>(regiontest::Circle(p.X(), p.Y(), U(0.2, 6)));
            circle->SetLayerID(Layer());
            return circle;
        }
        case 2: {
            auto arc = std::make_unique<Arc2dFeature>(regiontest::Arc(p.X(), p.Y(), U(1, 8), U(0, 360), U(0, 360)));
            arc->SetLayerID(Layer());
            return arc;
        }
        case 3: {
            auto polyline = std::make_unique<Polyline2dFeature>(regiontest::Polyline(
                {p, gp_Pnt2d(p.X() + U(1, 5), p.Y()), gp_Pnt2d(p.X() + U(1, 5), p.Y() + U(1, 5))}));
            polyline->SetLayerID(Layer());
            return polyline;
        }
        case 4: {
            auto text = std::make_unique<Text2dFeature>();
            text->SetFontName(CString("Face"));
            text->SetText("AB");
            text->SetTextHeight(U(1, 4));
            // About half of the texts stay level, the others are turned by up to 90.
            text->SetAngle(I(0, 1) ? 0 : U(0, 90));
            text->SetPoint(p);
            text->SetLayerID(Layer());
            return text;
        }
        case 5: {
            // The two members draw their layers separately, so a group may spread over two layers
            // while being one feature.
            const Line2dFeature a = grouptest::Line(p.X(), p.Y(), p.X() + 3, p.Y(), Layer());
            const Circle2dFeature b = grouptest::Circle(p.X() + 2, p.Y() + 2, 1, Layer());
            // The counter gives every group its own name.
            const std::string name = "G" + std::to_string(++groups);
            return std::make_unique<DrawGroup2dFeature>(grouptest::Group(name.c_str(), {&a, &b}, 0));
        }
        case 6: {
            auto ray = std::make_unique<SemiInfiniteLine2dFeature>();
            ray->SetPoint(p);
            // One component is at least 0.1, since gp_Dir2d throws on a vector of zero length. The
            // infinite line below does the same with the other component.
            ray->SetDirection(gp_Dir2d(U(-1, 1), U(0.1, 1)));
            ray->SetLayerID(Layer());
            return ray;
        }
        case 7: {
            auto infinite = std::make_unique<InfiniteLine2dFeature>();
            infinite->SetPoint(p);
            infinite->SetDirection(gp_Dir2d(U(0.1, 1), U(-1, 1)));
            infinite->SetLayerID(Layer());
            return infinite;
        }
        default: {
            const gp_Pnt2d q(p.X() + U(-30, 30), p.Y() + U(-2, 2));
            return std::make_unique<Line2dFeature>(docfeaturetest::MakeLine(p.X(), p.Y(), q.X(), q.Y(), Layer()));
        }
        }
    }

    // Makes one random change: five times in ten a new feature, twice an update, twice a deletion
    // and once another current layer. With no feature left it adds one, which also keeps the index
    // ranges below from running from 0 to -1.
    void Change()
    {
        const int kind = I(0, 9);
        if (kind < 5 || live.empty()) {
            const std::unique_ptr<Feature2dBase> feature = MakeFeature();
            const int id = doc.AddFeature(feature.get(), drawings[static_cast<size_t>(I(0, 2))], 0);
            // -1 means that the document did not take the feature, so there is no id to remember.
            if (id != -1)
                live.push_back(id);
        } else if (kind < 7) {
            const size_t k = static_cast<size_t>(I(0, static_cast<int>(live.size()) - 1));
            const std::unique_ptr<Feature2dBase> feature = MakeFeature();
            // A drawn group is not used as replacement content; the step then changes nothing.
            if (feature->GetFeatureType() != FeatureTypeDrawGroup)
                doc.UpdateFeature(live[k], feature.get(), 0, 3);
        } else if (kind < 9) {
            const size_t k = static_cast<size_t>(I(0, static_cast<int>(live.size()) - 1));
            doc.BeginUndoOperation("delete");
            doc.DeleteFeature(live[k], 0);
            doc.EndUndoOperation();
            // Half of the deletions are undone at once. The id then stays in the list, because the
            // feature is back under it; otherwise it is dropped so that no later step uses it.
            if (I(0, 1))
                doc.Undo(1);
            else
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            doc.SetCurrentLayer(Layer());
        }
    }

    // The same pick by the index (with and without an abort callback that goes on) and by
    // the walk.
    void Compare(const Draw2dView& on, int round)
    {
        using Peer = FeatureSelectorTestPeer;
        // Both selectors get identical settings in the loop below, so a difference in the result
        // can only come from how the candidates were found.
        FeatureSelector indexed(&doc), walked(&doc);
        const int shape = I(0, 4);
        for (FeatureSelector* s : {&indexed, &walked}) {
            s->SetSelectBoundary(FeatureSelector::SelectBoundary(round % 2));
            // The operators apply from left to right: round 4 gives 4 % 3 = 1, 1 / 2 = 0 and mode
            // 1, while round 5 gives 2, 1 and mode 2.
            s->SetSelectPart(FeatureSelectPartMode(1 + round % 3 / 2));
            s->SetDisplayStateSelectable(round % 5 == 0);
        }
        const gp_Pnt2d p = P();
        const gp_Pnt2d q(p.X() + U(-20, 20), p.Y() + U(-20, 20));
        const double aperture = U(0.1, 2);
        const TColgp_SequenceOfPnt2d polygon = selectiontest::Points({p, q, gp_Pnt2d(p.X(), q.Y() + 5)});
        // Odd rounds pass a callback that never stops, even rounds none; the answer must not
        // depend on it.
        const FeatureWalkBreakProc abort = round % 2 ? &GoOn : nullptr;
        switch (shape) {
        case 0:
            indexed.PickByPoint(&on, p, aperture, abort);
            Peer::Walk(walked, &on, Peer::Point(p.X(), p.Y(), aperture), nullptr);
            break;
        case 1:
            indexed.PickByRectangle(&on, p, q, abort);
            Peer::Walk(walked, &on, Peer::Rectangle(p.X(), p.Y(), q.X(), q.Y()), nullptr);
            break;
        case 2:
            indexed.PickByPolygon(&on, polygon, abort);
            Peer::Walk(walked, &on, Peer::Polygon({p, q, gp_Pnt2d(p.X(), q.Y() + 5)}), nullptr);
            break;
        case 3:
            indexed.PickByLine(&on, p, q, abort);
            Peer::Walk(walked, &on, Peer::Line(p.X(), p.Y(), q.X(), q.Y()), nullptr);
            break;
        default:
            indexed.PickByPolyline(&on, polygon, abort);
            Peer::Walk(walked, &on, Peer::Polyline({p, q, gp_Pnt2d(p.X(), q.Y() + 5)}), nullptr);
        }
        // Compares order as well as content. A failed assertion leaves only this function, so
        // callers have to ask HasFatalFailure before going on.
        ASSERT_EQ(Ids(indexed.GetAllSelectedObjects()), Ids(walked.GetAllSelectedObjects()))
            << "round " << round << " shape " << shape;
        // Summed over all rounds, so that a test can tell real agreement from two selectors that
        // both found nothing.
        found += indexed.GetSelectedCount();
    }

    std::mt19937 random;
    FixedTextMeasurer measurer;
    long layerD = -1;
    std::vector<long> layers;
    std::vector<DrawingFeatureBase*> parts;
    std::vector<const DrawingFeatureBase*> drawings;
    // Ids of features that exist in the document. Updates and deletions pick from it, so it has to
    // follow every addition, deletion and load.
    std::vector<int> live;
    int groups = 0;
    int found = 0;
};

} // namespace

TEST_F(FeatureSpatialIndexPicks, AnswerAsTheWalk)
{
    // A second view that has the first part as its own drawing, so that picks also start from the
    // coordinates of a part with unequal scales.
    Draw2dView partView(nullptr);
    partView.SetDrawDocument(&doc);
    partView.SetDrawingFeature(parts[0]);
    partView.SetActiveDrawingFeature(parts[0]);
    viewtest::ShowWorld(partView, 800, 600, gp_Pnt2d(-10, -10), gp_Pnt2d(60, 40));
    // Fills the document before the first comparison; afterwards a single change comes before each
    // pick, so that the index is tested while it is being kept up to date.
    for (int i = 0; i < 150; ++i)
        Change();
    for (int round = 0; round < 400; ++round) {
        Change();
        // Rounds 3, 7, 11 and so on use the part view, the others the paper view.
        Compare(round % 4 == 3 ? partView : view, round);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(found, 100); // the picks found something to compare
}

TEST_F(FeatureSpatialIndexPicks, PointPicksWithAnAbortAnswerAsTheWalkInAShuffledLayerOrder)
{
    using Peer = FeatureSelectorTestPeer;
    Draw2dView partView(nullptr);
    partView.SetDrawDocument(&doc);
    partView.SetDrawingFeature(parts[1]);
    partView.SetActiveDrawingFeature(parts[1]);
    viewtest::ShowWorld(partView, 800, 600, gp_Pnt2d(-10, -10), gp_Pnt2d(60, 40));
    // A layer-0 group over two layers, on the paper and on a part drawing.
    const Line2dFeature a = grouptest::Line(40, 30, 46, 30, static_cast<int>(layerA));
    const Circle2dFeature b = grouptest::Circle(43, 32, 2, static_cast<int>(layerB));
    const DrawGroup2dFeature group = grouptest::Group("Over two", {&a, &b}, 0);
    const int onPaper = doc.AddFeature(&group, paper, 0);
    ASSERT_NE(onPaper, -1);
    ASSERT_NE(doc.AddFeature(&group, parts[0], 0), -1);

    // Moves one random layer directly before or after another. The order of the layers affects the
    // order of the answer, so the index has to follow it. Drawing the same layer twice leaves the
    // order alone.
    auto shuffle = [this] {
        const long moved = layers[static_cast<size_t>(I(0, 3))];
        const long other = layers[static_cast<size_t>(I(0, 3))];
        if (moved != other)
            I(0, 1) ? doc.MoveAfterLayer(moved, other, 0) : doc.MoveBeforeLayer(moved, other, 0);
    };
    for (int i = 0; i < 150; ++i)
        Change();
    for (int i = 0; i < 4; ++i)
        shuffle();
    // The layers are moved again every seventh round, so the index also meets an order that
    // changed after its records were entered.
    for (int round = 0; round < 400; ++round) {
        Change();
        if (round % 7 == 0)
            shuffle();
        const Draw2dView& on = round % 3 == 2 ? partView : view;
        FeatureSelector indexed(&doc), walked(&doc);
        for (FeatureSelector* s : {&indexed, &walked})
            s->SetDisplayStateSelectable(round % 5 == 0);
        // Half the picks near the group, so that its two layer entries meet the pick.
        const gp_Pnt2d p = round % 2 ? gp_Pnt2d(U(39, 47), U(28, 35)) : P();
        const double aperture = U(0.1, 2);
        // Set to 0 for each pick, so that the value taken after it counts this pick alone; the
        // walk gets no callback and adds nothing.
        g_abortCalls = 0;
        indexed.PickByPoint(&on, p, aperture, &GoOn);
        const int asked = g_abortCalls;
        Peer::Walk(walked, &on, Peer::Point(p.X(), p.Y(), aperture), nullptr);
        ASSERT_EQ(Ids(indexed.GetAllSelectedObjects()), Ids(walked.GetAllSelectedObjects())) << "round " << round;
        // Never more candidates than the walk meets.
        EXPECT_LE(asked, doc.GetFeatureSpatialIndex()->GetRecordCount() * 4);
        found += indexed.GetSelectedCount();
    }
    EXPECT_GT(found, 100);
}

// A drawing read from its archive gets its index packed in one go; picks on it, and after
// further changes, answer as the walk.
TEST_F(FeatureSpatialIndexPicks, PicksAfterALoadAnswerAsTheWalk)
{
    for (int i = 0; i < 300; ++i)
        Change();
    // The same view information goes into saving and loading.
    DrawViewInfo views;
    const archivetest::Bytes bytes = archivetest::Save(doc, &views);
    int loaded = 0;
    archivetest::Load(doc, bytes, &views, &loaded);
    ASSERT_EQ(loaded, 1);
    // The load must have closed the bulk phase itself; nothing in this test ends it.
    EXPECT_FALSE(doc.GetFeatureSpatialIndex()->IsBulkLoading());

    // The loaded drawings and records stand in for the old ones.
    paper = doc.GetPaperFeature();
    view.SetDrawingFeature(paper);
    view.SetActiveDrawingFeature(paper);
    for (const char* name : {"Half", "Turned"})
        ASSERT_NE(doc.GetDrawingFeatureByName(CString(name)), nullptr) << name;
    // The order must be that of the constructor, the half-scale part first, because the part view
    // below takes the first entry.
    parts = {doc.GetDrawingFeature(doc.GetDrawingFeatureByName(CString("Half"))->GetDrawingID()),
        doc.GetDrawingFeature(doc.GetDrawingFeatureByName(CString("Turned"))->GetDrawingID())};
    drawings = {paper, parts[0], parts[1]};
    // Rebuilt from the document, since the changes below need ids that exist now. -1 both starts
    // the iteration and marks its end.
    live.clear();
    for (int id = doc.GetNextFeatureRecordID(-1); id != -1; id = doc.GetNextFeatureRecordID(id))
        live.push_back(id);
    ASSERT_FALSE(live.empty());

    Draw2dView partView(nullptr);
    partView.SetDrawDocument(&doc);
    partView.SetDrawingFeature(parts[0]);
    partView.SetActiveDrawingFeature(parts[0]);
    viewtest::ShowWorld(partView, 800, 600, gp_Pnt2d(-10, -10), gp_Pnt2d(60, 40));
    for (int round = 0; round < 300; ++round) {
        // The first 100 rounds pick from the index just as the load packed it; only then do
        // changes mix in.
        if (round >= 100)
            Change();
        Compare(round % 4 == 3 ? partView : view, round);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(found, 100);
}

namespace {

// Answers "go on" a number of times, then "stop".
int g_abortBudget = 0;
// The budget is compared before it is lowered. With a budget of 1 the first call returns 1 and the
// second returns 0, so two calls are counted. Both globals have to be set before the pick.
int StopWhenSpent()
{
    ++g_abortCalls;
    return g_abortBudget-- > 0 ? 1 : 0;
}

} // namespace

TEST_F(FeatureSpatialIndexPicks, AnAbortIsAskedOnlyForRecordsWhoseBoxMeetsThePick)
{
    // Lines (4i, 4j) to (4i + 3, 4j) on a grid of 20 by 15.
    std::vector<std::vector<int>> grid(20, std::vector<int>(15));
    // The column runs in the outer loop, so within any block of lines the one with the highest
    // column and row is added last and lies on top.
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 15; ++j)
            grid[i][j] = AddLine(4 * i, 4 * j, 4 * i + 3, 4 * j, layerA);

    FeatureSelector selector(&doc);
    g_abortCalls = 0;
    // grid[2][2] runs from (8, 8) to (11, 8). The neighbouring rows are 4 units away and the
    // neighbouring lines end at x = 7 or begin at x = 12, so an aperture of 0.5 meets one box.
    EXPECT_EQ(selector.PickByPoint(&view, gp_Pnt2d(9, 8), 0.5, &GoOn), 1);
    EXPECT_EQ(selector.GetSelectedObject(0), grid[2][2]);
    EXPECT_EQ(g_abortCalls, 1);

    g_abortCalls = 0;
    // The point lies 2 units from the rows at y = 0 and y = 4, so no box is met and the callback
    // is not asked at all.
    EXPECT_EQ(selector.PickByPoint(&view, gp_Pnt2d(2, 2), 0.5, &GoOn), 0);
    EXPECT_EQ(g_abortCalls, 0);

    // The boxes of nine lines meet the rectangle; the three cut at x = 9 are not whole.
    g_abortCalls = 0;
    // The columns start at x = 0, 4 and 8, with three rows each. The lines from 8 to 11 reach
    // beyond 9 and are not selected, yet the callback is asked for them too.
    EXPECT_EQ(selector.PickByRectangle(&view, gp_Pnt2d(-1, -1), gp_Pnt2d(9, 9), &GoOn), 6);
    EXPECT_EQ(g_abortCalls, 9);

    // A stop keeps what was found before it: the topmost of the lines, drawn last.
    g_abortCalls = 0;
    g_abortBudget = 1;
    // The rectangle now reaches to 11.5 and holds all nine lines whole, so only the stop limits
    // the result: the first call lets one line through, the second ends the pick.
    EXPECT_EQ(selector.PickByRectangle(&view, gp_Pnt2d(-1, -1), gp_Pnt2d(11.5, 9), &StopWhenSpent), 1);
    EXPECT_EQ(selector.GetSelectedObject(0), grid[2][2]);
    EXPECT_EQ(g_abortCalls, 2);
}

TEST(FeatureSpatialIndex, KeepsOneEntryPerRecord)
{
    FeatureSpatialIndex index;
    Bnd_Box2d box;
    box.Update(0, 0, 1, 1);
    // The same id is entered twice. The second call must take it out of drawing 0, which the empty
    // query on that drawing confirms.
    index.SetRecord(3, 0, box, FeatureTypeLine);
    index.SetRecord(3, 1, box, FeatureTypeText); // moved to another drawing
    Bnd_Box2d open;
    open.SetWhole();
    index.SetRecord(4, 1, open, FeatureTypeInfiniteLine);
    index.SetRecord(5, 1, Bnd_Box2d(), FeatureTypeLine); // void: left out
    // Records 3 and 4 remain: the move added no second entry, and the void box added none.
    EXPECT_EQ(index.GetRecordCount(), 2);

    Bnd_Box2d far;
    far.Update(10, 10, 11, 11);
    std::vector<int> ids;
    index.Query(0, box, false, ids);
    EXPECT_TRUE(ids.empty());
    index.Query(1, far, false, ids);
    // The window is far from the box of record 3, but an unbounded box belongs to every answer for
    // its drawing.
    EXPECT_EQ(ids, (Ints{4}));
    // Query appends to the vector, so it has to be emptied between calls.
    ids.clear();
    index.Query(1, far, true, ids); // framed records under unequal scales
    std::sort(ids.begin(), ids.end());
    // With the third argument true, the text is given although its box does not meet the window.
    EXPECT_EQ(ids, (Ints{3, 4}));
    index.RemoveRecord(3);
    // Removing a record that is already gone must do nothing.
    index.RemoveRecord(3);
    ids.clear();
    index.GetRecords(1, ids);
    EXPECT_EQ(ids, (Ints{4}));
    index.Clear();
    EXPECT_EQ(index.GetRecordCount(), 0);
}

namespace {

// A random set of record boxes over three drawings, with the changes that a session makes.
struct RandomBoxes {
    // The defaults, no drawing and a void box, also stand for a removed record: no query may
    // return it.
    struct Record {
        int drawingID = -1;
        Bnd_Box2d box;
        FeatureType type = FeatureTypeLine;
    };

    explicit RandomBoxes(unsigned seed)
        : random(seed)
    {
    }

    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); }
    int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); }

    // Draws one of twenty kinds. Kinds 0 and 1 are a text and a semi-infinite line with bounded
    // boxes, 2 is unbounded, 3 open to the right and 4 void. Kind 5 has no width, 6 no height, and
    // from 8 on both are at most 5.
    Record Make()
    {
        Record r;
        r.drawingID = I(1, 3);
        const int kind = I(0, 19);
        r.type = kind == 0 ? FeatureTypeText : kind == 1 ? FeatureTypeSemiInfiniteLine : FeatureTypeLine;
        if (kind == 2) {
            r.box.SetWhole();
        } else if (kind == 3) {
            r.box.Update(U(0, 1000), U(0, 1000));
            r.box.OpenXmax();
        } else if (kind != 4) { // kind 4: a void box, left out
            const double x = U(0, 1000), y = U(0, 1000);
            // Some points, many small boxes, a few long ones, some sharing an edge.
            const double w = kind == 5 ? 0.0 : kind < 8 ? U(0, 300) : U(0, 5);
            const double h = kind == 6 ? 0.0 : kind < 8 ? U(0, 30) : U(0, 5);
            // Kind 7 puts the right edge on the next whole number, so x = 12.3 gives 13; other
            // boxes starting between 12 and 13 get the same edge.
            r.box.Update(x, y, kind == 7 ? std::floor(x) + 1 : x + w, y + h);
        }
        return r;
    }

    // The next change: a new record, a replaced box or a removed record.
    void Change(FeatureSpatialIndex& index, std::vector<Record>& records)
    {
        // Six changes in ten append a record, three replace one and one removes one. The ids are
        // the positions plus 1, so the list must never lose an element.
        const int kind = I(0, 9);
        if (kind < 6 || records.size() < 2) {
            records.push_back(Make());
            const Record& r = records.back();
            index.SetRecord(static_cast<int>(records.size()), r.drawingID, r.box, r.type);
        } else if (kind < 9) {
            const size_t k = static_cast<size_t>(I(0, static_cast<int>(records.size()) - 1));
            records[k] = Make();
            index.SetRecord(static_cast<int>(k + 1), records[k].drawingID, records[k].box, records[k].type);
        } else {
            const size_t k = static_cast<size_t>(I(0, static_cast<int>(records.size()) - 1));
            // The slot is blanked and not erased, which keeps the ids of all later records valid.
            // A later change may fill it again, or remove it a second time.
            records[k] = Record();
            index.RemoveRecord(static_cast<int>(k + 1));
        }
    }

    Bnd_Box2d Window()
    {
        Bnd_Box2d box;
        const double x = U(-50, 1000), y = U(-50, 1000);
        // Three windows in four are at most 20 wide and meet few boxes; the rest reach up to 600.
        const double size = I(0, 3) ? U(0, 20) : U(0, 600);
        box.Update(x, y, x + size, y + size * U(0.2, 2));
        return box;
    }

    std::mt19937 random;
};

// Touching edges count as meeting. Both boxes must have content, because Bnd_Box2d::Get throws on
// a void box.
bool Meet(const Bnd_Box2d& a, const Bnd_Box2d& b)
{
    double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    a.Get(ax0, ay0, ax1, ay1);
    b.Get(bx0, by0, bx1, by1);
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

// What a query must give, from the records themselves.
Ints Expected(const std::vector<RandomBoxes::Record>& records, int drawingID, const Bnd_Box2d& window, bool framed)
{
    // The expected order has three parts, each by rising id: boxes that meet the window, then
    // records given for any window, then texts if framed is set. A text whose box meets the window
    // is therefore listed twice in a framed query.
    Ints boxed, apart, frames;
    for (size_t i = 0; i < records.size(); ++i) {
        const RandomBoxes::Record& r = records[i];
        if (r.drawingID != drawingID || r.box.IsVoid())
            continue;
        const int id = static_cast<int>(i + 1);
        const bool open = r.box.IsWhole() || r.box.IsOpenXmax();
        // Semi-infinite lines count as open by their type, even where the random record gave them
        // a bounded box.
        if (open || r.type == FeatureTypeSemiInfiniteLine)
            apart.push_back(id);
        else if (Meet(r.box, window))
            boxed.push_back(id);
        if (framed && r.type == FeatureTypeText)
            frames.push_back(id);
    }
    boxed.insert(boxed.end(), apart.begin(), apart.end());
    boxed.insert(boxed.end(), frames.begin(), frames.end());
    return boxed;
}

} // namespace

// The index packed once after a load answers as the one that took the same boxes one by one,
// ids and order alike, and both as the boxes themselves; so they do after further changes.
TEST(FeatureSpatialIndex, BulkLoadAnswersAsBoxByBox)
{
    RandomBoxes source(7);
    FeatureSpatialIndex byOne;
    std::vector<RandomBoxes::Record> records;
    // The index built box by box goes through replacements and removals on the way, while the
    // other one below receives only the final state of the list.
    for (int i = 0; i < 6000; ++i)
        source.Change(byOne, records);

    FeatureSpatialIndex bulk;
    bulk.BeginBulkLoad();
    EXPECT_TRUE(bulk.IsBulkLoading());
    // Removed and void records are passed as well; the index has to leave them out by itself,
    // which the equal record counts below confirm.
    for (size_t i = 0; i < records.size(); ++i)
        bulk.SetRecord(static_cast<int>(i + 1), records[i].drawingID, records[i].box, records[i].type);
    // Asked in the middle of the load, it already answers.
    const Bnd_Box2d early = source.Window();
    Ints during;
    bulk.Query(2, early, false, during);
    EXPECT_EQ(during, Expected(records, 2, early, false));
    bulk.EndBulkLoad();
    EXPECT_FALSE(bulk.IsBulkLoading());
    EXPECT_EQ(bulk.GetRecordCount(), byOne.GetRecordCount());

    // Compares the two indexes with each other and with the list. The lambda refers to the list
    // itself, so its second use sees the changed records. A failed assertion ends only the lambda,
    // hence the question for a fatal failure after the first call.
    auto compare = [&](const char* when) {
        for (int q = 0; q < 300; ++q) {
            const int drawingID = source.I(1, 3);
            const bool framed = q % 3 == 0;
            const Bnd_Box2d window = source.Window();
            Ints a, b;
            byOne.Query(drawingID, window, framed, a);
            bulk.Query(drawingID, window, framed, b);
            // The vectors are not sorted first, so a different order of the same ids fails too.
            ASSERT_EQ(a, b) << when << " query " << q;
            ASSERT_EQ(a, Expected(records, drawingID, window, framed)) << when << " query " << q;
        }
        for (int drawingID = 1; drawingID <= 3; ++drawingID) {
            // GetRecords gives the ids in rising order, with open and semi-infinite ones in their
            // places and not at the end as in a query.
            Ints a, b;
            byOne.GetRecords(drawingID, a);
            bulk.GetRecords(drawingID, b);
            ASSERT_EQ(a, b) << when;
            Ints all;
            for (size_t i = 0; i < records.size(); ++i) {
                if (records[i].drawingID == drawingID && !records[i].box.IsVoid())
                    all.push_back(static_cast<int>(i + 1));
            }
            ASSERT_EQ(a, all) << when;
        }
    };
    compare("after the load");
    if (HasFatalFailure())
        return;

    // The same session goes on in both.
    RandomBoxes twin = source;
    // Generator and list are both copied, so the two sides draw the same changes from here on and
    // stay equal step by step.
    std::vector<RandomBoxes::Record> copy = records;
    for (int i = 0; i < 3000; ++i) {
        source.Change(byOne, records);
        twin.Change(bulk, copy);
    }
    compare("after the changes");
}

// Removing most records packs what is left again; the answers do not change.
TEST(FeatureSpatialIndex, RepeatedMovesOfAFewKeepTheAnswersAndNoGrowingMemory)
{
    RandomBoxes source(23);
    FeatureSpatialIndex index;
    std::vector<RandomBoxes::Record> records;
    for (int i = 0; i < 20000; ++i) {
        records.push_back(source.Make());
        index.SetRecord(i + 1, records.back().drawingID, records.back().box, records.back().type);
    }
    // Taken after 20000 single entries, as the measure for the limit at the end.
    const size_t before = index.GetMemoryUsage();
    // Rounds of moving a tenth of the records, as steps of a move command and their undo do:
    // far from half of them stale, the stale boxes must still not pile up.
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k < 2000; ++k) {
            const size_t i = static_cast<size_t>(source.I(0, 19999));
            RandomBoxes::Record moved = source.Make();
            // A move changes the box but not the drawing, so the drawn drawing number is replaced
            // by the old one.
            moved.drawingID = records[i].drawingID;
            records[i] = moved;
            index.SetRecord(static_cast<int>(i + 1), moved.drawingID, moved.box, moved.type);
        }
        for (int q = 0; q < 40; ++q) {
            const int drawingID = source.I(1, 3);
            const Bnd_Box2d window = source.Window();
            Ints ids;
            index.Query(drawingID, window, true, ids);
            ASSERT_EQ(ids, Expected(records, drawingID, window, true)) << "round " << round << ", query " << q;
        }
    }
    // Six rounds replace 12000 boxes in all. If the old ones were kept, the boxes would grow by
    // more than half; the limit allows a quarter, so 1000 bytes before would mean fewer than 1250
    // now.
    EXPECT_LT(index.GetMemoryUsage(), before + before / 4);
}

TEST(FeatureSpatialIndex, ManyRemovalsKeepTheAnswers)
{
    RandomBoxes source(11);
    FeatureSpatialIndex index;
    std::vector<RandomBoxes::Record> records;
    for (int i = 0; i < 4000; ++i) {
        records.push_back(source.Make());
        index.SetRecord(i + 1, records.back().drawingID, records.back().box, records.back().type);
    }
    const size_t before = index.GetMemoryUsage();
    for (size_t i = 0; i < records.size(); ++i) {
        // Every tenth record stays, that is ids 1, 11, 21 and so on, 400 of the 4000. The list is
        // blanked along with the index so that the expected answers follow.
        if (i % 10 != 0) {
            index.RemoveRecord(static_cast<int>(i + 1));
            records[i] = RandomBoxes::Record();
        }
    }
    // Memory has to shrink as a result of the removals alone; nothing here asks the index to tidy
    // up.
    EXPECT_LT(index.GetMemoryUsage(), before);
    for (int q = 0; q < 200; ++q) {
        const int drawingID = source.I(1, 3);
        const Bnd_Box2d window = source.Window();
        Ints ids;
        // Asked with framed set, so that texts that were removed would also show up if the index
        // still held them.
        index.Query(drawingID, window, true, ids);
        ASSERT_EQ(ids, Expected(records, drawingID, window, true)) << "query " << q;
    }
}
