// The trim commands replayed through the command manager over a real document and view: picks
// and rectangle corners, then the drawing and the undo history.
#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "CommandContextMenus.h"
#include "InfiniteLine2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Draw2dDocument.h"
#include "FeatureReplacement.h"
#include "Polyline2dFeature.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"

#include <algorithm>
#include <array>
#include <set>

#include <QAction>
#include <QMenu>

using namespace drawcommandtest;

namespace {

// Replays the trim commands on a document: a test adds features, starts a command by its id, feeds
// it clicks or corner points, and then checks the remaining features and the number of undo steps.
// The fixture adds styled lines and polylines and finds the new pieces by leaving out the ids it
// already knows. Loops over cases share one document, so a case first deletes what the last one
// left, and clears the history where steps are counted from zero. The later tests use the feature
// replacement directly and check which selections the commands and the feature menu accept.
enum : UINT {
    kTrimId = 33753,
    kRectangleTrimId = 33754,
    kCircleTrimId = 33755,
};

class TrimCommandTest : public PointerReplayTest {
protected:
    // A trim command stays active for its next pick, so a test can end with one running; it is
    // cancelled here while the base fixture still exists.
    ~TrimCommandTest() override { manager->CancelAllCommands(); }

    // A failed ASSERT leaves only this helper; the test goes on without the command.
    void Start(UINT id) { ASSERT_EQ(manager->ExecuteCommand(id), 1) << id; }
    // The three style numbers differ from one another, so a piece that lost or swapped one fails
    // ExpectStyle. Change them in both places together.
    int AddStyledLine(const gp_Pnt2d& a, const gp_Pnt2d& b, long onLayer)
    {
        Line2dFeature line;
        line.SetPoint(a, b);
        line.SetLayerID(onLayer);
        line.SetColorNo(5);
        line.SetLineTypeNo(2);
        line.SetLineWidthNo(3);
        return doc.AddFeature(&line, paper, 0);
    }
    // A refused point array is reported but does not stop the helper, which then adds the feature
    // regardless.
    int AddPolyline(std::initializer_list<gp_Pnt2d> points)
    {
        TColgp_SequenceOfPnt2d sequence;
        for (const gp_Pnt2d& p : points)
            sequence.Append(p);
        Polyline2dFeature polyline;
        EXPECT_EQ(polyline.SetPointArray(sequence), 1);
        polyline.SetLayerID(layer);
        return doc.AddFeature(&polyline, paper, 0);
    }
    // The live features that are not the listed ones.
    std::vector<const Feature2dBase*> Others(std::initializer_list<int> known) const
    {
        // The pieces get ids that a test cannot know beforehand, so they are found by exclusion. A
        // cutter missing from the list would be counted as a piece.
        std::vector<const Feature2dBase*> others;
        for (const int id : FeatureIds(paper))
            if (std::find(known.begin(), known.end(), id) == known.end())
                others.push_back(doc.GetFeature(id));
        return others;
    }
};

void ExpectStyle(const Feature2dBase* feature, long layer)
{
    // Stops here on null, before the feature is used. The numbers are those that AddStyledLine
    // sets.
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->GetLayerID(), layer);
    EXPECT_EQ(feature->GetColorNo(), 5);
    EXPECT_EQ(feature->GetLineTypeNo(), 2);
    EXPECT_EQ(feature->GetLineWidthNo(), 3);
}

// Ordered by their start point's X, for comparing pieces.
std::vector<const Feature2dBase*> ByStartX(std::vector<const Feature2dBase*> lines)
{
    std::sort(lines.begin(), lines.end(), [](const Feature2dBase* a, const Feature2dBase* b) {
        // The cast does not check the type, so pass lines only; a circle or polyline here would be
        // undefined behaviour.
        return static_cast<const Line2dFeature*>(a)->GetStartPoint().X() < static_cast<const Line2dFeature*>(b)->GetStartPoint().X();
    });
    return lines;
}

} // namespace

// --- Trim at a pick ------------------------------------------------------------------------

TEST_F(TrimCommandTest, APickedLineLosesTheSpanBetweenItsNearestCuts)
{
    // An empty kept list means the whole line goes. With cuts at 30 and 60 and a pick at 45, the
    // span from 30 to 60 is removed and 0 to 30 and 60 to 100 remain.
    const struct {
        const char* name;
        std::vector<double> cutsAtX; // vertical cutting lines through the line
        double pickX;
        std::vector<std::pair<double, double>> kept; // the pieces' X ranges along the line
    } cases[] = {
        {"crossed by nothing", {}, 50, {}},
        {"crossed once, picked right", {40}, 70, {{0, 40}}},
        {"crossed once, picked left", {40}, 20, {{40, 100}}},
        {"crossed twice, picked between", {30, 60}, 45, {{0, 30}, {60, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int id : FeatureIds(paper))
            doc.DeleteFeature(id, 0);
        // Drops the steps of the case before. The features added next leave no step of their own,
        // so the single step counted below is the trim.
        doc.ClearUndoRedoHistory();
        const int target = AddStyledLine(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), layer);
        std::vector<int> cutters;
        for (const double x : c.cutsAtX)
            cutters.push_back(AddLine(gp_Pnt2d(x, -20), gp_Pnt2d(x, 20)));

        Start(kTrimId);
        Click(c.pickX, 0);

        // The line is not shortened in place: it is deleted, and what remains is stored as new
        // features, even when only one piece is left.
        EXPECT_EQ(doc.GetFeature(target), nullptr);
        std::vector<const Feature2dBase*> pieces;
        for (const int id : FeatureIds(paper))
            if (std::find(cutters.begin(), cutters.end(), id) == cutters.end())
                pieces.push_back(doc.GetFeature(id));
        // The order of the ids need not run from left to right, while the kept ranges do.
        pieces = ByStartX(pieces);
        ASSERT_EQ(pieces.size(), c.kept.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            ExpectLine(pieces[i], gp_Pnt2d(c.kept[i].first, 0), gp_Pnt2d(c.kept[i].second, 0));
            ExpectStyle(pieces[i], layer);
        }
        for (const int id : cutters)
            EXPECT_NE(doc.GetFeature(id), nullptr);
        // The command waits for the next pick; one undo brings the line back alone.
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(IsParameterEmpty(0), 1);
        EXPECT_EQ(UndoSteps(), 1);
        ASSERT_EQ(doc.Undo(1), 1);
        // The cutters plus one line: the undo must take the pieces away as well as bring the
        // source back, under its old id.
        EXPECT_EQ(FeatureIds(paper).size(), c.cutsAtX.size() + 1);
        ExpectLine(doc.GetFeature(target), gp_Pnt2d(0, 0), gp_Pnt2d(100, 0));
        // The command is still waiting for a pick; the next case has to start a fresh one.
        manager->CancelAllCommands();
    }
}

TEST_F(TrimCommandTest, ACircleCrossedOnceGoesAndCrossedTwiceKeepsTheArcAwayFromThePick)
{
    const int once = AddCircle(gp_Pnt2d(50, 50), 10);
    // Starts at the circle's centre, so it meets the circle only once, at (60, 50). The second
    // cutter runs right through its circle and meets it at (140, 50) and (160, 50).
    const int onceCutter = AddLine(gp_Pnt2d(50, 50), gp_Pnt2d(80, 50));
    const int twice = AddCircle(gp_Pnt2d(150, 50), 10);
    const int twiceCutter = AddLine(gp_Pnt2d(130, 50), gp_Pnt2d(170, 50));

    Start(kTrimId);
    Click(50, 60);
    EXPECT_EQ(doc.GetFeature(once), nullptr);
    // One cut bounds no span on a closed curve, so nothing of the circle is left.
    EXPECT_EQ(Others({onceCutter, twice, twiceCutter}).size(), 0u);

    // Uses the command that is still active from the first pick; each pick makes its own undo
    // step, two in all.
    Click(150, 60);
    EXPECT_EQ(doc.GetFeature(twice), nullptr);
    const std::vector<const Feature2dBase*> left = Others({onceCutter, twiceCutter});
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(left[0]->GetFeatureType(), FeatureTypeArc);
    const auto* arc = static_cast<const Arc2dFeature*>(left[0]);
    EXPECT_LT(arc->GetCenterPoint().Distance(gp_Pnt2d(150, 50)), 1e-9);
    EXPECT_NEAR(arc->GetRadius(), 10, 1e-9);
    // The lower half stays: it runs from 180 to 360 degrees.
    EXPECT_NEAR(std::fmod(arc->GetStartAngle() + 360.0, 360.0), 180, 1e-7);
    // Adding 360 before the remainder makes the sweep independent of how the end is given: from
    // 180 to 0 is -180, which becomes 180, and 360 gives the same.
    EXPECT_NEAR(std::fmod(arc->GetEndAngle() - arc->GetStartAngle() + 360.0, 360.0), 180, 1e-7);
    EXPECT_EQ(arc->GetLayerID(), layer);
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(TrimCommandTest, DisplayOnlyFeaturesCutOnlyWithTheOption)
{
    const long shown = doc.AddLayer(-1, "Shown", LayerFeatureStateDisplayOnly);
    for (const int option : {0, 1}) {
        SCOPED_TRACE(option);
        for (const int id : FeatureIds(paper))
            doc.DeleteFeature(id, 0);
        // With 0 the cutter on the display-only layer is ignored, so the line counts as uncrossed
        // and goes entirely. With 1 it cuts at 40, and the pick at 70 leaves 0 to 40.
        options.values["SelectionDisplayStateMode"] = option;
        const int target = AddStyledLine(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), layer);
        const int cutter = AddStyledLine(gp_Pnt2d(40, -20), gp_Pnt2d(40, 20), shown);

        Start(kTrimId);
        Click(70, 0);
        EXPECT_EQ(doc.GetFeature(target), nullptr);
        const std::vector<const Feature2dBase*> pieces = Others({cutter});
        if (option == 0) {
            EXPECT_TRUE(pieces.empty());
        } else {
            ASSERT_EQ(pieces.size(), 1u);
            ExpectLine(pieces[0], gp_Pnt2d(0, 0), gp_Pnt2d(40, 0));
        }
        // The display-only line itself cannot be picked.
        const int steps = UndoSteps();
        Click(40, 10);
        EXPECT_NE(doc.GetFeature(cutter), nullptr);
        EXPECT_EQ(UndoSteps(), steps);
        manager->CancelAllCommands();
    }
}

TEST_F(TrimCommandTest, StartedOnAPointPickedLineItTrimsThereOnceAndEnds)
{
    const int target = AddStyledLine(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), layer);
    const int cutter = AddLine(gp_Pnt2d(40, -20), gp_Pnt2d(40, 20));
    TColgp_SequenceOfPnt2d pick;
    // The selection carries the point where the line was picked, and the command uses it in place
    // of a click: 70 lies right of the cut at 40, so 40 to 100 goes.
    pick.Append(gp_Pnt2d(70, 0));
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeature(target, FeatureSelectShapePoint, pick, 0, 0), 1);
    EXPECT_EQ(CommandBase::CanExecuteWithSelection(350, &doc), 1);

    Start(kTrimId);
    // Unlike a start with nothing selected, the command does not wait for another pick.
    EXPECT_EQ(Top(), nullptr);
    const std::vector<const Feature2dBase*> pieces = Others({cutter});
    ASSERT_EQ(pieces.size(), 1u);
    ExpectLine(pieces[0], gp_Pnt2d(0, 0), gp_Pnt2d(40, 0));
    EXPECT_EQ(UndoSteps(), 1);
}

// --- Trim by a rectangle -------------------------------------------------------------------

TEST_F(TrimCommandTest, ARectangleRemovesWhatLiesInsideInEitherCornerOrder)
{
    const long locked = doc.AddLayer(-1, "Locked", LayerFeatureStateDisplayOnly);
    SelectionFilter filter;
    SelectionFeatureFilter types;
    // All type bits but the circle's are set, so the circle inside the rectangle must survive the
    // trim.
    types.SetFeatureFilter(~SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypeCircle));
    filter.SetFeatureFilter(types);
    filter.SetSelectionFilterMode(1);
    ASSERT_EQ(doc.SetSelectionFilter(&filter), 1);

    // In the last case neither corner holds both minima, so the lower and upper bounds have to be
    // found for each axis separately.
    const struct {
        const char* name;
        gp_Pnt2d first, second;
    } cases[] = {
        {"lower left first", {0, 0}, {50, 50}},
        {"upper right first", {50, 50}, {0, 0}},
        {"upper left first", {0, 50}, {50, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int id : FeatureIds(paper))
            doc.DeleteFeature(id, 0);
        doc.ClearUndoRedoHistory();
        const int inside = AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(40, 40));
        // Enters the rectangle at (0, 20), turns inside it at (20, 20) and leaves at (20, 50), so
        // one source yields two pieces.
        const int crossing = AddPolyline({{-20, 20}, {20, 20}, {20, 80}});
        const int excluded = AddCircle(gp_Pnt2d(25, 25), 5);
        // Lies wholly inside and is of an allowed type; only the state of its layer protects it.
        const int notEditable = AddStyledLine(gp_Pnt2d(10, 40), gp_Pnt2d(40, 10), locked);
        const int outside = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(120, 100));

        Start(kRectangleTrimId);
        ASSERT_EQ(Point(0, c.first.X(), c.first.Y()), 1);
        ASSERT_EQ(Point(1, c.second.X(), c.second.Y()), 1);

        EXPECT_EQ(doc.GetFeature(inside), nullptr);
        EXPECT_EQ(doc.GetFeature(crossing), nullptr);
        for (const int kept : {excluded, notEditable, outside})
            EXPECT_NE(doc.GetFeature(kept), nullptr) << kept;
        // Outside: (-20, 20)-(0, 20) and (20, 50)-(20, 80), on the polyline's layer.
        std::vector<std::array<double, 4>> boxes;
        for (const int id : FeatureIds(paper)) {
            if (id == excluded || id == notEditable || id == outside)
                continue;
            EXPECT_EQ(doc.GetFeature(id)->GetLayerID(), layer);
            // Boxes are compared because they do not depend on the type of a piece or the
            // direction of its points. For straight pieces along an axis, the box fixes both ends.
            Bnd_Box2d box;
            doc.GetFeatureBox(id, box);
            std::array<double, 4> corners{};
            box.Get(corners[0], corners[1], corners[2], corners[3]);
            boxes.push_back(corners);
        }
        // Arrays compare from their first number on, so the box starting at X -20 comes before the
        // one at 20, as in the expected list.
        std::sort(boxes.begin(), boxes.end());
        const std::vector<std::array<double, 4>> expected = {{-20, 20, 0, 20}, {20, 50, 20, 80}};
        ASSERT_EQ(boxes.size(), expected.size());
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(boxes[i][k], expected[i][k], 1e-6) << i << ", " << k;

        // One step, undone at once; the command waits for a new first corner.
        EXPECT_EQ(UndoSteps(), 1);
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(IsParameterEmpty(0), 1);
        ASSERT_EQ(doc.Undo(1), 1);
        EXPECT_NE(doc.GetFeature(inside), nullptr);
        EXPECT_NE(doc.GetFeature(crossing), nullptr);
        // The five features added at the start of the case; a piece left over after the undo would
        // make it more.
        EXPECT_EQ(FeatureIds(paper).size(), 5u);
        manager->CancelAllCommands();
    }
}

TEST_F(TrimCommandTest, ARectangleCatchingNothingLeavesNoUndoStep)
{
    AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(120, 100));
    Start(kRectangleTrimId);
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(Point(1, 50, 50), 1);
    // The line starts at 100 and the rectangle ends at 50. A trim that changes nothing must not
    // leave an empty step for the user to undo.
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(FeatureIds(paper).size(), 1u);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(IsParameterEmpty(0), 1);
}

TEST_F(TrimCommandTest, TheRubberBandRectangleRunsFromTheFirstCornerToTheCursor)
{
    Start(kRectangleTrimId);
    // No corner yet: both corners are the cursor.
    EXPECT_TRUE(Preview(gp_Pnt2d(10, 10)).empty());
    ASSERT_EQ(Point(0, 10, 10), 1);
    // With the cursor on the first corner the rectangle has no extent, and nothing is drawn.
    EXPECT_TRUE(Preview(gp_Pnt2d(10, 10)).empty());
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(60, 40));
    ASSERT_FALSE(drawn.empty());
    const QPoint a = Client(gp_Pnt2d(10, 10)), b = Client(gp_Pnt2d(60, 40));
    // Start values outside the client coordinates, so the first drawn point replaces all four.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (const QPoint& p : drawn) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        // On the outline, not inside it.
        const bool onVertical = std::abs(p.x() - a.x()) <= 1 || std::abs(p.x() - b.x()) <= 1;
        const bool onHorizontal = std::abs(p.y() - a.y()) <= 1 || std::abs(p.y() - b.y()) <= 1;
        // This alone would also accept points on the edges' extensions beyond the corners; the
        // four bounds checked after the loop rule those out.
        EXPECT_TRUE(onVertical || onHorizontal) << p.x() << ", " << p.y();
    }
    EXPECT_LE(std::abs(left - std::min(a.x(), b.x())), 1);
    EXPECT_LE(std::abs(right - std::max(a.x(), b.x())), 1);
    // The lower corner in the drawing need not be the lower one on screen, so minimum and maximum
    // are taken again in client coordinates.
    EXPECT_LE(std::abs(top - std::min(a.y(), b.y())), 1);
    EXPECT_LE(std::abs(bottom - std::max(a.y(), b.y())), 1);
}

TEST_F(TrimCommandTest, TheCircleRangeKindTakesItsInputsAndChangesNothing)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Start(kCircleTrimId);
    ASSERT_EQ(Top()->GetParameterCount(), 2);
    EXPECT_EQ(ItemId(0), 3);
    EXPECT_EQ(ItemId(1), 4);
    // The line from (0, 0) to (10, 0) runs through this point and lies within the length of 20
    // given below, yet the document must stay as it is.
    ASSERT_EQ(Point(0, 5, 0), 1);
    EXPECT_EQ(Top()->Execute(1), CommandStepContinue);
    ASSERT_EQ(manager->SetLengthParameter(1, 20), 1);
    // The step with 1 has already emptied the inputs, so the length set afterwards has no point to
    // go with it and the command goes on waiting.
    EXPECT_EQ(Top()->Execute(-1), CommandStepContinue) << "emptied by the done step";
    EXPECT_EQ(FeatureIds(paper), std::vector<int>{line});
    EXPECT_EQ(UndoSteps(), 0);
}

// --- Replacing a feature by pieces ---------------------------------------------------------

TEST_F(TrimCommandTest, AReplacementWithARefusedPieceKeepsTheSourceAndDropsItsOtherPieces)
{
    Line2dFeature good;
    good.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(40, 0));
    good.SetLayerID(layer);
    // A line without two distinct ends fails the document's check.
    Line2dFeature refused;
    refused.SetLayerID(layer);

    // The same good line is listed more than once; each entry must still become a feature of its
    // own. One refused piece undoes the whole replacement, even when good ones come before and
    // after it.
    const struct {
        const char* name;
        std::vector<const Feature2dBase*> pieces;
        bool made; // else one piece could not be made
        // Decides what an empty piece list means: false allows the source simply to vanish, true
        // makes the commit fail and keeps it.
        bool piecesRequired;
        bool replaced;
    } cases[] = {
        {"all stored", {&good, &good}, true, false, true},
        {"one refused", {&good, &refused, &good}, true, false, false},
        {"one not made", {&good}, false, false, false},
        {"none, allowed", {}, true, false, true},
        {"none, required", {}, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int id : FeatureIds(paper))
            doc.DeleteFeature(id, 0);
        const int source = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0));
        const int other = AddLine(gp_Pnt2d(0, 50), gp_Pnt2d(100, 50));
        doc.ClearUndoRedoHistory();
        // Opened before the replacement and closed after both commits, so the additions and the
        // deletion fall into one step.
        doc.BeginUndoOperation(nullptr);
        FeatureReplacement replacement(doc, source, paper);
        for (const Feature2dBase* piece : c.pieces)
            replacement.Add(*piece);
        if (!c.made)
            replacement.Refuse();
        EXPECT_EQ(replacement.Commit(0, c.piecesRequired), c.replaced ? 1 : 0);
        EXPECT_EQ(replacement.Commit(0, c.piecesRequired), 0) << "a second commit does nothing";
        doc.EndUndoOperation();

        EXPECT_EQ(doc.GetFeature(source) == nullptr, c.replaced);
        EXPECT_NE(doc.GetFeature(other), nullptr);
        // When replaced, the pieces and the other line remain: two pieces give 3, none gives 1.
        // Otherwise it is the source and the other line, and no piece.
        EXPECT_EQ(FeatureIds(paper).size(), c.replaced ? c.pieces.size() + 1 : 2u);
        // A kept source leaves no undo step.
        EXPECT_EQ(UndoSteps(), c.replaced ? 1 : 0);
    }
}

TEST_F(TrimCommandTest, TheContextMenuTestTakesOnePointPickedCurve)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    const int other = AddLine(gp_Pnt2d(0, 5), gp_Pnt2d(10, 5));
    const int circle = AddCircle(gp_Pnt2d(50, 50), 5);
    InfiniteLine2dFeature infinite;
    infinite.SetPoint(gp_Pnt2d(0, 100));
    infinite.SetDirection(gp_Dir2d(1, 0));
    infinite.SetLayerID(layer);
    const int infiniteId = doc.AddFeature(&infinite, paper, 0);
    ASSERT_GT(infiniteId, 0);
    PointMarker2dFeature marker;
    marker.SetPoint(gp_Pnt2d(200, 200));
    marker.SetLayerID(layer);
    const int markerId = doc.AddFeature(&marker, paper, 0);

    // Kind 350 needs exactly one group, picked by a point, on a curve it can trim. The infinite
    // line and the marker fail by type, and the same line that passes first fails when selected by
    // rectangle.
    const struct {
        const char* name;
        SelectionGroups groups;
        int expected;
    } cases[] = {
        {"line", {{line, FeatureSelectShapePoint}}, 1},
        {"circle", {{circle, FeatureSelectShapePoint}}, 1},
        {"infinite line", {{infiniteId, FeatureSelectShapePoint}}, 0},
        {"point marker", {{markerId, FeatureSelectShapePoint}}, 0},
        {"two groups", {{line, FeatureSelectShapePoint}, {other, FeatureSelectShapePoint}}, 0},
        {"by rectangle", {{line, FeatureSelectShapeRectangle}}, 0},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) {
        SelectGroups(doc, c.groups);
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(350, &doc), c.expected) << c.name;
        // Kind 351 refuses each of these selections, including the line and the circle that kind
        // 350 accepts.
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(351, &doc), 0) << c.name;
    }
}

// The feature menu keeps an entry of these commands only when its kind's test passes.
TEST_F(TrimCommandTest, TheFeatureMenuOffersTheCommandsTheSelectionAllows)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    const int other = AddLine(gp_Pnt2d(5, -5), gp_Pnt2d(5, 5));
    const int polyline = AddPolyline({{0, 20}, {10, 20}, {10, 25}});
    // The menu may hold further entries; only these ids are compared. 33793 is expected in none of
    // the cases, so its appearance would fail the test.
    const std::set<UINT> ours = {33753, 33763, 33764, 33793, 33794};
    const struct {
        const char* name;
        std::vector<int> picked; // one point-picked group each
        std::set<UINT> offered;
    } cases[] = {
        {"a line", {line}, {33753}},
        {"two lines", {line, other}, {33763, 33764}},
        {"a polyline", {polyline}, {33753, 33794}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        // The selection builds up from call to call, so the last case's groups must go first; two
        // calls in one case give the two groups.
        doc.GetSelectionManager()->UnselectAll(0);
        for (const int id : c.picked) {
            TColgp_SequenceOfPnt2d points;
            // The same point serves all features, although it lies on the first line only. What
            // counts for the menu here is a selection by point, not where the point is.
            points.Append(gp_Pnt2d(1, 0));
            doc.GetSelectionManager()->SelectFeature(id, FeatureSelectShapePoint, points, 0, 0);
        }
        // The builder asks this function about the kinds of its entries, which ties the menu to
        // the current selection of this document.
        const std::unique_ptr<QMenu> menu = BuildFeatureContextMenu(
            [this](int kind) { return CommandBase::CanExecuteWithSelection(kind, &doc); }, 1, 0);
        std::set<UINT> offered;
        for (const QAction* action : menu->actions())
            if (ours.count(action->data().toUInt()))
                offered.insert(action->data().toUInt());
        EXPECT_EQ(offered, c.offered) << c.name;
    }
}
