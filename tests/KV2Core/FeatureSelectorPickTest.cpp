/*
 * Runs the point, rectangle, polygon, line and polyline picks of FeatureSelector on a small
 * document and checks which ids come back. Each test adds lines or text, picks through a view and
 * compares the ids or their count. A pick either walks the document in display order or, after
 * SetSourceRecordList, follows the given list, and both ways are checked for order, abort and
 * layer rules. A new pick replaces the result of the one before, so one selector can serve several
 * picks.
 */
#include "FixedTextMeasurer.h"
#include "LayerFeatureTable.h"
#include "SelectionTestUtil.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

namespace {

using selectiontest::Array;
using selectiontest::Ids;
using Ints = std::vector<int>;

class FeatureSelectorViewPick : public selectiontest::SelectionFixture { };

// Shared by the whole file, so a test must set it to zero before each pick whose calls it wants to
// count.
int g_abortCalls = 0;
// Returning 0 asks the pick to stop; the counter then tells how often the pick asked before it
// did.
int AbortAtOnce()
{
    ++g_abortCalls;
    return 0;
}

} // namespace

TEST_F(FeatureSelectorViewPick, PointPicksTopmostFirstWithinTheSettings)
{
    // The first two lines overlap from x 5 to 20 at y 10, so the point (10, 10) lies on both. The
    // third, at y 40, is out of reach.
    const int first = AddLine(0, 10, 20, 10, layerA);
    const int second = AddLine(5, 10, 25, 10, layerA);
    AddLine(0, 40, 20, 40, layerA);

    FeatureSelector selector(&doc);
    EXPECT_EQ(PickPoint(selector, 10, 10), (Ints{second, first}));
    EXPECT_EQ(selector.GetSelectedCount(), 2);
    EXPECT_EQ(selector.GetSelectedObject(0), second);
    // Two ids were found, so 0 and 1 are the valid indexes and the count itself already throws.
    EXPECT_MFC_THROW(selector.GetSelectedObject(2), CInvalidArgException);

    // With room for one id the topmost line is kept, because the walk meets it first.
    selector.SetMaxSelectCount(1);
    EXPECT_EQ(PickPoint(selector, 10, 10), (Ints{second}));

    FeatureSelector listed(&doc);
    // The order of the source list replaces the display order, and an id listed twice is reported
    // once.
    listed.SetSourceRecordList(Array({first, second, first}));
    EXPECT_EQ(PickPoint(listed, 10, 10), (Ints{first, second}));

    FeatureSelector masked(&doc);
    // The filter is a mask with one bit for each feature type, so 0 lets no type pass.
    masked.SetFeatureFilter(0);
    EXPECT_EQ(masked.PickByPoint(&view, gp_Pnt2d(10, 10), 0.5, nullptr), 0);
    // Only circles: the lines do not pass.
    masked.SetFeatureFilter(SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypeCircle));
    EXPECT_EQ(masked.PickByPoint(&view, gp_Pnt2d(10, 10), 0.5, nullptr), 0);
}

TEST_F(FeatureSelectorViewPick, AbortEndsAListedPickBeforeTheFiftiethId)
{
    CDWordArray ids;
    // All sixty lines lie under the pick point, so the number found shows at which id the pick
    // stopped.
    for (int i = 0; i < 60; ++i)
        ids.Add(static_cast<DWORD>(AddLine(0, 10, 20, 10, layerA)));
    FeatureSelector selector(&doc);
    selector.SetSourceRecordList(ids);
    g_abortCalls = 0;
    // The procedure is first asked at the fiftieth id, before that id is taken: 49 ids stay and
    // there is no second call.
    EXPECT_EQ(selector.PickByPoint(&view, gp_Pnt2d(10, 10), 0.5, &AbortAtOnce), 49);
    EXPECT_EQ(g_abortCalls, 1);
    EXPECT_EQ(selector.GetSelectedObject(0), static_cast<long>(ids[0]));
    // The walk asks as well and keeps what it found.
    FeatureSelector walking(&doc);
    g_abortCalls = 0;
    EXPECT_LT(walking.PickByPoint(&view, gp_Pnt2d(10, 10), 0.5, &AbortAtOnce), 60);
    EXPECT_GE(g_abortCalls, 1);
}

TEST_F(FeatureSelectorViewPick, LayerAndDrawingStates)
{
    const int onB = AddLine(0, 10, 20, 10, layerB);
    const int onA = AddLine(0, 20, 20, 20, layerA);
    ASSERT_EQ(doc.SetLayerState(layerB, LayerFeatureStateDisplayOnly, 0), 1);
    ASSERT_EQ(doc.SetLayerState(layerA, LayerFeatureStateDisplayOnly, 0), 1);

    FeatureSelector selector(&doc);
    // Line onB is on a layer that is display-only and not current, so it stays out until
    // display-state layers are made selectable.
    EXPECT_EQ(PickPoint(selector, 10, 10), Ints{});
    selector.SetDisplayStateSelectable(1);
    EXPECT_EQ(PickPoint(selector, 10, 10), (Ints{onB}));
    // The current layer is walked even when it is not editable, also from a source list.
    FeatureSelector plain(&doc);
    EXPECT_EQ(PickPoint(plain, 10, 20), (Ints{onA}));
    plain.SetSourceRecordList(Array({onA, onB}));
    EXPECT_EQ(PickPoint(plain, 10, 20), (Ints{onA}));

    // A filter whose layers leave B out skips B only while it is switched on.
    SelectionFilter filter;
    SelectionLayerFilter layers;
    layers.AddLayerFilter(layerA);
    filter.SetLayerFilter(layers);
    // The selector works with this filter object itself: the mode set on it further down changes
    // the next pick without another call here. The filter must therefore live as long as the
    // picks.
    selector.SetSelectionFilter(&filter);
    EXPECT_EQ(PickPoint(selector, 10, 10), (Ints{onB}));
    filter.SetSelectionFilterMode(1);
    EXPECT_EQ(PickPoint(selector, 10, 10), Ints{});
    EXPECT_EQ(PickPoint(selector, 10, 20), (Ints{onA}));

    // A view without a shown or an active drawing picks nothing.
    Draw2dView blind(nullptr);
    blind.SetDrawDocument(&doc);
    blind.SetDrawingFeature(paper);
    EXPECT_EQ(plain.PickByPoint(&blind, gp_Pnt2d(10, 20), 0.5, nullptr), 0);
    blind.SetActiveDrawingFeature(paper);
    blind.SetDrawingFeature(nullptr);
    EXPECT_EQ(plain.PickByPoint(&blind, gp_Pnt2d(10, 20), 0.5, nullptr), 0);
}

TEST_F(FeatureSelectorViewPick, HiddenPartDrawingsAreNotPickedFromThePaper)
{
    DrawingFeatureBase* part = AddPart("P");
    // The line belongs to the part, yet a pick from the paper finds it for as long as the part's
    // drawing is shown.
    const int inPart = AddLine(0, 10, 20, 10, layerA, part);
    FeatureSelector selector(&doc);
    EXPECT_EQ(PickPoint(selector, 10, 10), (Ints{inPart}));
    ASSERT_EQ(doc.SetDrawingState(part->GetDrawingName(), DrawingStateHidden, 0), 1);
    EXPECT_EQ(PickPoint(selector, 10, 10), Ints{});
}

TEST_F(FeatureSelectorViewPick, RangeModes)
{
    const int line = AddLine(10, 10, 20, 10, layerA);
    // The part mode says whether touching the range is enough or the whole line must lie on one
    // side of it; the side mode says which side counts. The first range starts at x 15 and so cuts
    // the line, which runs from 10 to 20.
    struct Case {
        double x1, y1, x2, y2;
        FeatureSelectPartMode part;
        FeatureSelectSideMode side;
        bool picked;
    } cases[] = {
        {15, 0, 30, 20, FeatureSelectPartCrossing, FeatureSelectSideInside, true}, // cuts the line
        {15, 0, 30, 20, FeatureSelectPartWhole, FeatureSelectSideInside, false},
        {0, 0, 30, 20, FeatureSelectPartWhole, FeatureSelectSideInside, true}, // holds it whole
        {0, 0, 30, 20, FeatureSelectPartWhole, FeatureSelectSideOutside, false},
        {40, 40, 60, 60, FeatureSelectPartWhole, FeatureSelectSideOutside, true}, // wholly outside
        {40, 40, 60, 60, FeatureSelectPartWhole, FeatureSelectSideInside, false},
    };
    for (const Case& c : cases) {
        FeatureSelector selector(&doc);
        selector.SetSelectPart(c.part);
        selector.SetSelectSide(c.side);
        selector.PickByRectangle(&view, gp_Pnt2d(c.x1, c.y1), gp_Pnt2d(c.x2, c.y2), nullptr);
        EXPECT_EQ(Ids(selector.GetAllSelectedObjects()), c.picked ? Ints{line} : Ints{})
            << c.x1 << "," << c.y1 << " part " << c.part << " side " << c.side;
    }
    // The polygon form follows the same rules.
    FeatureSelector polygon(&doc);
    polygon.PickByPolygon(&view,
        selectiontest::Points({gp_Pnt2d(0, 0), gp_Pnt2d(30, 0), gp_Pnt2d(30, 20), gp_Pnt2d(0, 20)}), nullptr);
    EXPECT_EQ(Ids(polygon.GetAllSelectedObjects()), (Ints{line}));
}

TEST_F(FeatureSelectorViewPick, CrossingPicks)
{
    FixedTextMeasurer measurer;
    Text2dFeature text;
    ASSERT_EQ(text.SetFontName(CString("Face")), 1);
    text.SetText("AB");
    ASSERT_EQ(text.SetTextHeight(10), 1);
    ASSERT_EQ(text.SetAlignment(LocateBottomLeft), 1);
    // The fixed measurer counts half the height for each character, so "AB" at height 10 is 10
    // wide and its box runs from (50, 50) to (60, 60).
    text.SetPoint(gp_Pnt2d(50, 50));
    text.SetLayerID(static_cast<int>(layerA));
    const int textID = doc.AddFeature(&text, paper, 0);
    const int line = AddLine(10, 10, 20, 10, layerA);

    FeatureSelector selector(&doc);
    // At y 30 the pick passes between the line at y 10 and the text, which starts at y 50.
    EXPECT_EQ(selector.PickByLine(&view, gp_Pnt2d(0, 30), gp_Pnt2d(40, 30), nullptr), 0);
    EXPECT_EQ(selector.PickByLine(&view, gp_Pnt2d(40, 55), gp_Pnt2d(70, 55), nullptr), 1);
    EXPECT_EQ(selector.GetSelectedObject(0), textID);
    // The first leg cuts the line at (15, 10); the second enters the text box at x 50, where y is
    // about 51.9. The line comes first in the result because it was added last.
    selector.PickByPolyline(&view,
        selectiontest::Points({gp_Pnt2d(15, 0), gp_Pnt2d(15, 30), gp_Pnt2d(55, 55)}), nullptr);
    EXPECT_EQ(Ids(selector.GetAllSelectedObjects()), (Ints{line, textID}));
}
