#include "Arc2dFeature.h"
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

int g_abortCalls = 0;
int GoOn()
{
    ++g_abortCalls;
    return 1;
}

class FeatureSpatialIndexPicks : public selectiontest::SelectionFixture {
protected:
    FeatureSpatialIndexPicks()
        : random(20240611)
    {
        layerD = doc.Layers().AddLayer(-1, "D", LayerFeatureStateDisplayOnly);
        layers = {layerA, layerB, layerC, layerD};
        parts.push_back(AddPart("Half"));
        doc.SetPartDrawingScale(parts[0]->GetDrawingName(), 1, 2, 1, 1, 4, 0); // unequal scales
        doc.SetPartDrawingOrigin(parts[0]->GetDrawingName(), gp_Pnt2d(30, 20), 0);
        parts.push_back(AddPart("Turned"));
        doc.SetPartDrawingAngle(parts[1]->GetDrawingName(), 30, 0);
        doc.SetPartDrawingOrigin(parts[1]->GetDrawingName(), gp_Pnt2d(60, 10), 0);
        drawings = {paper, parts[0], parts[1]};
    }

    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); }
    int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); }
    gp_Pnt2d P() { return gp_Pnt2d(U(-10, 110), U(-10, 85)); }
    int Layer() { return static_cast<int>(layers[static_cast<size_t>(I(0, 3))]); }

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
            text->SetAngle(I(0, 1) ? 0 : U(0, 90));
            text->SetPoint(p);
            text->SetLayerID(Layer());
            return text;
        }
        case 5: {
            const Line2dFeature a = grouptest::Line(p.X(), p.Y(), p.X() + 3, p.Y(), Layer());
            const Circle2dFeature b = grouptest::Circle(p.X() + 2, p.Y() + 2, 1, Layer());
            const std::string name = "G" + std::to_string(++groups);
            return std::make_unique<DrawGroup2dFeature>(grouptest::Group(name.c_str(), {&a, &b}, 0));
        }
        case 6: {
            auto ray = std::make_unique<SemiInfiniteLine2dFeature>();
            ray->SetPoint(p);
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

    void Change()
    {
        const int kind = I(0, 9);
        if (kind < 5 || live.empty()) {
            const std::unique_ptr<Feature2dBase> feature = MakeFeature();
            const int id = doc.AddFeature(feature.get(), drawings[static_cast<size_t>(I(0, 2))], 0);
            if (id != -1)
                live.push_back(id);
        } else if (kind < 7) {
            const size_t k = static_cast<size_t>(I(0, static_cast<int>(live.size()) - 1));
            const std::unique_ptr<Feature2dBase> feature = MakeFeature();
            if (feature->GetFeatureType() != FeatureTypeDrawGroup)
                doc.UpdateFeature(live[k], feature.get(), 0, 3);
        } else if (kind < 9) {
            const size_t k = static_cast<size_t>(I(0, static_cast<int>(live.size()) - 1));
            doc.BeginUndoOperation("delete");
            doc.DeleteFeature(live[k], 0);
            doc.EndUndoOperation();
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
        FeatureSelector indexed(&doc), walked(&doc);
        const int shape = I(0, 4);
        for (FeatureSelector* s : {&indexed, &walked}) {
            s->SetSelectBoundary(FeatureSelector::SelectBoundary(round % 2));
            s->SetSelectPart(FeatureSelectPartMode(1 + round % 3 / 2));
            s->SetDisplayStateSelectable(round % 5 == 0);
        }
        const gp_Pnt2d p = P();
        const gp_Pnt2d q(p.X() + U(-20, 20), p.Y() + U(-20, 20));
        const double aperture = U(0.1, 2);
        const TColgp_SequenceOfPnt2d polygon = selectiontest::Points({p, q, gp_Pnt2d(p.X(), q.Y() + 5)});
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
        ASSERT_EQ(Ids(indexed.GetAllSelectedObjects()), Ids(walked.GetAllSelectedObjects()))
            << "round " << round << " shape " << shape;
        found += indexed.GetSelectedCount();
    }

    std::mt19937 random;
    FixedTextMeasurer measurer;
    long layerD = -1;
    std::vector<long> layers;
    std::vector<DrawingFeatureBase*> parts;
    std::vector<const DrawingFeatureBase*> drawings;
    std::vector<int> live;
    int groups = 0;
    int found = 0;
};

} // namespace

TEST_F(FeatureSpatialIndexPicks, AnswerAsTheWalk)
{
    Draw2dView partView(nullptr);
    partView.SetDrawDocument(&doc);
    partView.SetDrawingFeature(parts[0]);
    partView.SetActiveDrawingFeature(parts[0]);
    viewtest::ShowWorld(partView, 800, 600, gp_Pnt2d(-10, -10), gp_Pnt2d(60, 40));
    for (int i = 0; i < 150; ++i)
        Change();
    for (int round = 0; round < 400; ++round) {
        Change();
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

namespace {

// Answers "go on" a number of times, then "stop".
int g_abortBudget = 0;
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
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 15; ++j)
            grid[i][j] = AddLine(4 * i, 4 * j, 4 * i + 3, 4 * j, layerA);

    FeatureSelector selector(&doc);
    g_abortCalls = 0;
    EXPECT_EQ(selector.PickByPoint(&view, gp_Pnt2d(9, 8), 0.5, &GoOn), 1);
    EXPECT_EQ(selector.GetSelectedObject(0), grid[2][2]);
    EXPECT_EQ(g_abortCalls, 1);

    g_abortCalls = 0;
    EXPECT_EQ(selector.PickByPoint(&view, gp_Pnt2d(2, 2), 0.5, &GoOn), 0);
    EXPECT_EQ(g_abortCalls, 0);

    // The boxes of nine lines meet the rectangle; the three cut at x = 9 are not whole.
    g_abortCalls = 0;
    EXPECT_EQ(selector.PickByRectangle(&view, gp_Pnt2d(-1, -1), gp_Pnt2d(9, 9), &GoOn), 6);
    EXPECT_EQ(g_abortCalls, 9);

    // A stop keeps what was found before it: the topmost of the lines, drawn last.
    g_abortCalls = 0;
    g_abortBudget = 1;
    EXPECT_EQ(selector.PickByRectangle(&view, gp_Pnt2d(-1, -1), gp_Pnt2d(11.5, 9), &StopWhenSpent), 1);
    EXPECT_EQ(selector.GetSelectedObject(0), grid[2][2]);
    EXPECT_EQ(g_abortCalls, 2);
}

TEST(FeatureSpatialIndex, KeepsOneEntryPerRecord)
{
    FeatureSpatialIndex index;
    Bnd_Box2d box;
    box.Update(0, 0, 1, 1);
    index.SetRecord(3, 0, box, FeatureTypeLine);
    index.SetRecord(3, 1, box, FeatureTypeText); // moved to another drawing
    Bnd_Box2d open;
    open.SetWhole();
    index.SetRecord(4, 1, open, FeatureTypeInfiniteLine);
    index.SetRecord(5, 1, Bnd_Box2d(), FeatureTypeLine); // void: left out
    EXPECT_EQ(index.GetRecordCount(), 2);

    Bnd_Box2d far;
    far.Update(10, 10, 11, 11);
    std::vector<int> ids;
    index.Query(0, box, false, ids);
    EXPECT_TRUE(ids.empty());
    index.Query(1, far, false, ids);
    EXPECT_EQ(ids, (Ints{4}));
    ids.clear();
    index.Query(1, far, true, ids); // framed records under unequal scales
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (Ints{3, 4}));
    index.RemoveRecord(3);
    index.RemoveRecord(3);
    ids.clear();
    index.GetRecords(1, ids);
    EXPECT_EQ(ids, (Ints{4}));
    index.Clear();
    EXPECT_EQ(index.GetRecordCount(), 0);
}
