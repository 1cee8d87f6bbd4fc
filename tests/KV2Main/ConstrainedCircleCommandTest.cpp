// The circles and arcs through points, of a radius and tangent to picked curves.
#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "FeatureParameterItem.h"
#include "ParameterModifierBase.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace drawcommandtest;

namespace {

// An arc command's id is 20 above that of its circle counterpart, and the kinds in the rows table
// differ by 20 in the same way.
constexpr UINT kCircle2PointId = 33443;
constexpr UINT kCircleTangentId = 33445;
constexpr UINT kCircle2TangentId = 33446;
constexpr UINT kCircle3TangentId = 33447;
constexpr UINT kArc2PointId = 33463;
constexpr UINT kArcTangentId = 33465;
constexpr UINT kArc2TangentId = 33466;
constexpr UINT kArc3TangentId = 33467;

// Height of the centre over the chord for a circle of radius 10 through (0, 0) and (10, 0): the
// root of 10² - 5².
const double kRoot75 = std::sqrt(75.0);

// The type is asserted before the cast, which is unchecked. A failed ASSERT leaves only this
// helper, so the calling test runs on. Callers pass a looser tolerance where the circle is found
// from two points and a line or from three lines.
void ExpectCircle(const Feature2dBase* feature, const gp_Pnt2d& centre, double radius, double tolerance = 1e-7)
{
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeCircle);
    const auto* circle = static_cast<const Circle2dFeature*>(feature);
    EXPECT_NEAR(circle->GetCenterPoint().X(), centre.X(), tolerance);
    EXPECT_NEAR(circle->GetCenterPoint().Y(), centre.Y(), tolerance);
    EXPECT_NEAR(circle->GetRadius(), radius, tolerance);
}

// Angles are in degrees and compared as plain numbers without wrapping, so an end stored as 360
// would fail against 0. Direction 0 goes with arcs that run counter-clockwise from start to end.
void ExpectArc(const Feature2dBase* feature, const gp_Pnt2d& centre, double radius, double start, double end)
{
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeArc);
    const auto* arc = static_cast<const Arc2dFeature*>(feature);
    EXPECT_NEAR(arc->GetCenterPoint().X(), centre.X(), 1e-7);
    EXPECT_NEAR(arc->GetCenterPoint().Y(), centre.Y(), 1e-7);
    EXPECT_NEAR(arc->GetRadius(), radius, 1e-7);
    EXPECT_NEAR(arc->GetStartAngle(), start, 1e-6);
    EXPECT_NEAR(arc->GetEndAngle(), end, 1e-6);
    EXPECT_EQ(arc->GetDirection(), 0);
}

class ConstrainedCircleTest : public DrawCommandTest {
protected:
    // Puts the circle on the fixture's layer in the active drawing and returns its id, to be used
    // as a pick later.
    int AddCircle(const gp_Pnt2d& centre, double radius)
    {
        Circle2dFeature circle;
        circle.SetCenterPoint(centre);
        circle.SetRadius(radius);
        circle.SetLayerID(layer);
        return doc.AddFeature(&circle, doc.GetActiveDrawingFeature(), 0);
    }
    // Gives the feature by id together with the position of the pick, and returns 1 when the row
    // takes it.
    int Pick(int index, int id, double x, double y) { return manager->SetFeatureParameter(index, id, gp_Pnt2d(x, y)); }
    // Reads the caption of the row's current alternative, so it changes after SelectParameterItem.
    const CString Name(int index) const { return Top()->GetParameterItem(index)->GetName(); }
};

// --- Rows ----------------------------------------------------------------------------------

struct RowsCase {
    // One command's start-up layout. ids and captions run in parallel, one entry for each row, and
    // a caption is that of the row's first alternative.
    const char* name;
    UINT commandId;
    int kind;
    // Per parameter: the alternatives' ids, the first current.
    std::vector<std::vector<int>> ids;
    std::vector<const char*> captions;
    const char* selectionDescription;
};

class ConstrainedCircleRowsTest : public ConstrainedCircleTest, public ::testing::WithParamInterface<RowsCase> { };

TEST_P(ConstrainedCircleRowsTest, ParametersInOrder)
{
    const RowsCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(c.commandId), 1);
    EXPECT_EQ(manager->GetRunningCommandKind(), c.kind);
    // An ASSERT, because the loop below indexes ids and captions by the row number.
    ASSERT_EQ(Top()->GetParameterCount(), static_cast<int>(c.ids.size()));
    for (int i = 0; i < Top()->GetParameterCount(); ++i) {
        const CommandParameter* parameter = Top()->GetParameter(i);
        ASSERT_EQ(parameter->GetItemCount(), static_cast<int>(c.ids[i].size())) << i;
        EXPECT_EQ(parameter->GetCurrentItemIndex(), 0) << i;
        EXPECT_EQ(Name(i), CStringFromUtf8(c.captions[i])) << i;
        for (int k = 0; k < parameter->GetItemCount(); ++k) {
            const ParameterItemBase* item = parameter->GetItem(k);
            // An item's id is not its place in the row: in {0, 3, 2} the alternative at index 1
            // has id 3. SelectParameterItem takes the index, ItemId gives the id.
            EXPECT_EQ(item->GetId(), c.ids[i][k]) << i << "/" << k;
            EXPECT_EQ(item->GetRetention(), 0);
            EXPECT_EQ(item->IsClearable(), 1);
            EXPECT_EQ(item->IsOptional(), 0);
            EXPECT_EQ(item->GetBasePointItemId(), 0xFFFF);
            // Filter and selection exist only on feature items, so the type is checked before the
            // cast.
            if (item->GetType() == ParameterItemTypeFeature) {
                const auto* feature = static_cast<const FeatureParameterItem*>(item);
                EXPECT_EQ(feature->GetFeatureFilter(), 0xDFEu);
                EXPECT_EQ(feature->TakesSelection(), 0);
            }
        }
    }
    // The selection point is the last row whatever the number of rows before it.
    const ParameterItemBase* selection = Top()->GetParameterItem(Top()->GetParameterCount() - 1);
    EXPECT_EQ(selection->GetType(), ParameterItemTypePoint);
    EXPECT_EQ(selection->GetDescription(), CStringFromUtf8(c.selectionDescription));
}

constexpr const char* kCircleSelection = "作成したい円のラバーバンドが表示される位置を指定します。";
constexpr const char* kArcSelection = "作成したい円弧のラバーバンドが表示される位置を指定します。";

// In CircleTangent the selection point has id 6 although the row before it ends at 3: ids 4 and 5
// belong to the row that appears when another alternative is chosen. The last argument turns each
// case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Commands, ConstrainedCircleRowsTest,
    ::testing::Values(
        RowsCase{"Circle2Point", kCircle2PointId, 61, {{0}, {1}, {2}, {3}}, {"通過点 1", "通過点 2", "半径", "選択点"}, kCircleSelection},
        RowsCase{"CircleTangent", kCircleTangentId, 63, {{1}, {0, 3, 2}, {6}}, {"図形", "中心点", "選択点"}, kCircleSelection},
        RowsCase{"Circle2Tangent", kCircle2TangentId, 64, {{0}, {1}, {3, 2}, {4}}, {"図形 1", "図形 2", "通過点", "選択点"}, ""},
        RowsCase{"Circle3Tangent", kCircle3TangentId, 65, {{0}, {1}, {2}, {3}}, {"図形", "図形", "図形", "選択点"}, kCircleSelection},
        RowsCase{"Arc2Point", kArc2PointId, 81, {{0}, {1}, {2}, {3}}, {"通過点 1", "通過点 2", "半径", "選択点"}, kArcSelection},
        RowsCase{"ArcTangent", kArcTangentId, 83, {{0}, {1}, {2, 3}, {4}}, {"図形", "通過点 1", "通過点 2", "選択点"}, kArcSelection},
        RowsCase{"Arc2Tangent", kArc2TangentId, 84, {{0}, {1}, {3, 2}, {4}}, {"図形 1", "図形 2", "通過点", "選択点"}, kArcSelection},
        RowsCase{"Arc3Tangent", kArc3TangentId, 85, {{0}, {1}, {2}, {3}}, {"図形", "図形", "図形", "選択点"}, kArcSelection}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// --- Through two points --------------------------------------------------------------------

struct TwoPointCase {
    const char* name;
    // Used twice: as the entered length and as the radius expected of the finished circle.
    double radius;
    // What SetLengthParameter must return: 0 when no circle of that radius reaches both points.
    int radiusAccepted;
    // Given when the radius leaves a choice.
    std::optional<gp_Pnt2d> selection;
    // Empty when the radius is refused and nothing is made.
    std::optional<gp_Pnt2d> centre;
};

class CircleOf2PointTableTest : public ConstrainedCircleTest, public ::testing::WithParamInterface<TwoPointCase> { };

TEST_P(CircleOf2PointTableTest, ThroughTheOriginAndTenAlong)
{
    const TwoPointCase& c = GetParam();
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kCircle2PointId), 1);
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(Point(1, 10, 0), 1);
    // The radius is the input that starts the solving, so its return value already tells whether a
    // circle exists.
    EXPECT_EQ(manager->SetLengthParameter(2, c.radius), c.radiusAccepted);
    if (c.selection) {
        // With two solutions nothing is stored yet, and the command moves on to the selection row
        // by itself.
        EXPECT_TRUE(FeatureIds().empty());
        EXPECT_EQ(Top()->GetCurrentParameter(), 3);
        EXPECT_EQ(Point(3, c.selection->X(), c.selection->Y()), 1);
    }
    if (c.centre) {
        ExpectCircle(OnlyFeature(), *c.centre, c.radius);
        EXPECT_EQ(UndoSteps(), 1);
        // No row keeps its value after success, so the next circle starts from nothing.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(IsParameterEmpty(i), 1) << i;
    } else {
        EXPECT_TRUE(FeatureIds().empty());
        EXPECT_EQ(UndoSteps(), 0);
        // The radius is taken back; the points stay.
        EXPECT_EQ(IsParameterEmpty(2), 1);
        EXPECT_EQ(IsParameterEmpty(0), 0);
        EXPECT_EQ(IsParameterEmpty(1), 0);
    }
}

// The points are 10 apart, so the radius must be at least 5. At 5 there is one centre, (5, 0), and
// no question; 4 is refused; 10 gives centres at (5, 8.66) and (5, -8.66), and the selection point
// decides.
INSTANTIATE_TEST_SUITE_P(Cases, CircleOf2PointTableTest,
    ::testing::Values(TwoPointCase{"HalfTheSpanAtOnce", 5, 1, {}, gp_Pnt2d(5, 0)},
        TwoPointCase{"TooShort", 4, 0, {}, {}},
        TwoPointCase{"LongPickedAbove", 10, 1, gp_Pnt2d(5, 10), gp_Pnt2d(5, kRoot75)},
        TwoPointCase{"LongPickedBelow", 10, 1, gp_Pnt2d(5, -10), gp_Pnt2d(5, -kRoot75)}),
    [](const ::testing::TestParamInfo<TwoPointCase>& info) { return std::string(info.param.name); });

TEST_F(ConstrainedCircleTest, CoincidentPointsFailTheSolverCall)
{
    ASSERT_EQ(manager->ExecuteCommand(kCircle2PointId), 1);
    ASSERT_EQ(Point(0, 3, 3), 1);
    ASSERT_EQ(Point(1, 3, 3), 1);
    // Two equal points define no chord, so there is no finite set of circles to choose from. The
    // radius is refused just as one that is too short.
    EXPECT_EQ(manager->SetLengthParameter(2, 5), 0);
    EXPECT_EQ(IsParameterEmpty(2), 1);
    EXPECT_TRUE(FeatureIds().empty());
}

TEST_F(ConstrainedCircleTest, ACircleTooLargeToStoreIsTakenBack)
{
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kCircle2PointId), 1);
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(Point(1, 10, 0), 1);
    // The radius is solvable and accepted here; the failure comes only when the chosen circle is
    // to be stored.
    ASSERT_EQ(manager->SetLengthParameter(2, 2e15), 1);
    EXPECT_EQ(Point(3, 5, 1), 0);
    // Only the input that set off the failed step is taken back. The radius in row 2 stays, and no
    // undo step is left behind.
    EXPECT_EQ(IsParameterEmpty(3), 1);
    EXPECT_EQ(IsParameterEmpty(2), 0);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(UndoSteps(), 0);
}

struct ArcTwoPointCase {
    const char* name;
    gp_Pnt2d first, second, selection;
    // Expected angles in degrees, seen from the centre (5, 0).
    double start, end;
};

class ArcOf2PointTableTest : public ConstrainedCircleTest, public ::testing::WithParamInterface<ArcTwoPointCase> { };

TEST_P(ArcOf2PointTableTest, CounterClockwiseFromTheFirstPoint)
{
    const ArcTwoPointCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(kArc2PointId), 1);
    ASSERT_EQ(Point(0, c.first.X(), c.first.Y()), 1);
    ASSERT_EQ(Point(1, c.second.X(), c.second.Y()), 1);
    // One circle, two arcs on it: the selection point is asked for.
    ASSERT_EQ(manager->SetLengthParameter(2, 5), 1);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(Top()->GetCurrentParameter(), 3);
    ASSERT_EQ(Point(3, c.selection.X(), c.selection.Y()), 1);
    // From the centre (5, 0) the point (0, 0) lies at 180 degrees and (10, 0) at 0.
    ExpectArc(OnlyFeature(), gp_Pnt2d(5, 0), 5, c.start, c.end);
}

// Only the order of the two points decides the half. From 180 counter-clockwise to 0 runs through
// 270, below the chord, even when picked above or far outside; swapping the points gives the upper
// half although the pick is below.
INSTANTIATE_TEST_SUITE_P(Cases, ArcOf2PointTableTest,
    ::testing::Values(ArcTwoPointCase{"PickedBelow", {0, 0}, {10, 0}, {5, -4}, 180, 0},
        ArcTwoPointCase{"PickedAboveStillBelow", {0, 0}, {10, 0}, {5, 4}, 180, 0},
        ArcTwoPointCase{"PickedFarOutside", {0, 0}, {10, 0}, {60, 60}, 180, 0},
        ArcTwoPointCase{"Swapped", {10, 0}, {0, 0}, {5, -4}, 0, 180}),
    [](const ::testing::TestParamInfo<ArcTwoPointCase>& info) { return std::string(info.param.name); });

// --- Tangent to one curve ------------------------------------------------------------------

struct CentreCase {
    // One centre tried against one picked curve. A selection is given only for the circle, where
    // two radii fit.
    const char* name;
    double segmentEnd; // the segment from the origin along x; 0: the circle of radius 10
    gp_Pnt2d centre;
    std::optional<gp_Pnt2d> selection;
    double radius; // 0: none
};

class CircleOfTangentCentreTest : public ConstrainedCircleTest, public ::testing::WithParamInterface<CentreCase> { };

TEST_P(CircleOfTangentCentreTest, AboutTheCentre)
{
    const CentreCase& c = GetParam();
    // The comparison with 0 is exact on purpose: the value is a literal from the table that serves
    // as a switch.
    const int picked = c.segmentEnd == 0 ? AddCircle(gp_Pnt2d(0, 0), 10) : AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(c.segmentEnd, 0));
    ASSERT_GT(picked, 0);
    ASSERT_EQ(manager->ExecuteCommand(kCircleTangentId), 1);
    // The same position serves both curves. It lies on the lines, but 9.5 away from the circle of
    // radius 10, so the id decides what is picked.
    ASSERT_EQ(Pick(0, picked, 0.5, 0), 1);
    const int accepted = Point(1, c.centre.X(), c.centre.Y());
    // A centre on the line would need a radius of zero. The centre is refused and cleared while
    // the picked line stays, ready for another centre.
    if (c.radius == 0) {
        EXPECT_EQ(accepted, 0);
        EXPECT_EQ(IsParameterEmpty(1), 1);
        EXPECT_EQ(IsParameterEmpty(0), 0);
        EXPECT_EQ(FeatureIds().size(), 1u);
        return;
    }
    ASSERT_EQ(accepted, 1);
    if (c.selection) {
        // Only the picked curve is there: two tangent circles are possible, so none is made before
        // the selection point.
        EXPECT_EQ(FeatureIds().size(), 1u);
        ASSERT_EQ(Point(2, c.selection->X(), c.selection->Y()), 1);
    }
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectCircle(doc.GetFeature(FeatureIds()[1]), c.centre, c.radius);
}

// The line counts beyond its ends: from (5, 3) the radius is 3, not the 5 to the segment's end (1,
// 0). Inside the circle the centre lies 5 from the origin, so 10 - 5 and 10 + 5 both touch. The
// point (3, 8.9) is 4.9 from the centre, close to the rim of the smaller; (3, 14) is 10 away and
// lies only in the larger.
INSTANTIATE_TEST_SUITE_P(Cases, CircleOfTangentCentreTest,
    ::testing::Values(CentreCase{"OffTheLine", 10, {3, 4}, {}, 4},
        CentreCase{"OnTheLine", 10, {3, 0}, {}, 0},
        CentreCase{"OffTheSegmentsExtension", 1, {5, 3}, {}, 3},
        CentreCase{"InsideACircleNear", 0, {3, 4}, gp_Pnt2d(3, 8.9), 5},
        CentreCase{"InsideACircleFar", 0, {3, 4}, gp_Pnt2d(3, 14), 15}),
    [](const ::testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

TEST_F(ConstrainedCircleTest, TheThirdRowFollowsTheSecondsAlternative)
{
    ASSERT_EQ(manager->ExecuteCommand(kCircleTangentId), 1);
    // Rows with a single alternative have nothing to switch, so the call returns 0 and the layout
    // stays as it is.
    EXPECT_EQ(manager->SelectParameterItem(0, 0), 0);
    EXPECT_EQ(manager->SelectParameterItem(2, 0), 0);
    EXPECT_EQ(manager->SelectParameterItem(1, 0), 0); // already current
    EXPECT_EQ(Top()->GetParameterCount(), 3);

    // Index 2 is the alternative with id 2, a point that needs a radius as well. The radius comes
    // in as a new row 2 and pushes the selection point to row 3.
    ASSERT_EQ(manager->SelectParameterItem(1, 2), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 4);
    EXPECT_EQ(ItemId(1), 2);
    EXPECT_EQ(ItemId(2), 5);
    EXPECT_EQ(Top()->GetParameterItemType(2), ParameterItemTypeLength);
    EXPECT_EQ(Name(2), CStringFromUtf8("半径"));
    EXPECT_EQ(Top()->GetParameterItem(2)->GetDescription(), CStringFromUtf8("円の半径を入力します。"));
    EXPECT_EQ(Top()->GetParameter(2)->GetItemCount(), 1);
    EXPECT_EQ(ItemId(3), 6);
    // The command bar is told to insert a row, so that it stays in step with the command's rows.
    EXPECT_TRUE(bar.Has("insert 2"));

    // From one four-row layout to the other: the extra row is exchanged for a second point, and
    // the count stays 4.
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 4);
    EXPECT_EQ(ItemId(1), 3);
    EXPECT_EQ(ItemId(2), 4);
    EXPECT_EQ(Top()->GetParameterItemType(2), ParameterItemTypePoint);
    EXPECT_EQ(Name(2), CStringFromUtf8("通過点 2"));
    EXPECT_EQ(ItemId(3), 6);

    // The centre alone settles the circle, so the extra row goes and the selection point is row 2
    // again.
    ASSERT_EQ(manager->SelectParameterItem(1, 0), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    EXPECT_EQ(ItemId(2), 6);
    EXPECT_TRUE(bar.Has("remove 2"));
}

TEST_F(ConstrainedCircleTest, TangentThroughAPointWithARadius)
{
    const int line = AddLine(gp_Pnt2d(-10, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(manager->ExecuteCommand(kCircleTangentId), 1);
    ASSERT_EQ(manager->SelectParameterItem(1, 2), 1);
    ASSERT_EQ(Pick(0, line, 1, 0), 1);
    ASSERT_EQ(Point(1, 0, 2), 1);
    // The radius is required: nothing yet.
    EXPECT_EQ(FeatureIds().size(), 1u);
    EXPECT_EQ(Top()->GetCurrentParameter(), 2);
    ASSERT_EQ(manager->SetLengthParameter(2, 2), 1);
    // A radius of 2 touching the line and passing through (0, 2) allows the centres (-2, 2) and
    // (2, 2), so the choice is still open.
    EXPECT_EQ(FeatureIds().size(), 1u);
    EXPECT_EQ(Top()->GetCurrentParameter(), 3);
    // 0.5 from the centre (2, 2) and 4.5 from the other one.
    ASSERT_EQ(Point(3, 2.5, 2), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectCircle(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(2, 2), 2);
    // Every row is cleared, the inserted one too; the rows stay those of the alternative.
    EXPECT_EQ(Top()->GetParameterCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(IsParameterEmpty(i), 1) << i;
}

TEST_F(ConstrainedCircleTest, TangentThroughTwoPoints)
{
    const int line = AddLine(gp_Pnt2d(-10, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(manager->ExecuteCommand(kCircleTangentId), 1);
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Pick(0, line, 1, 0), 1);
    ASSERT_EQ(Point(1, 0, 2), 1);
    // One circle fits: made at once.
    ASSERT_EQ(Point(2, 4, 2), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    // By symmetry the centre has x = 2, and 2² + (r - 2)² = r² gives r = 2 as the only solution,
    // so no selection point is needed.
    ExpectCircle(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(2, 2), 2, 1e-6);
}

TEST_F(ConstrainedCircleTest, APickedFeatureThatIsGoneIsStillToBeGiven)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(manager->ExecuteCommand(kCircleTangentId), 1);
    ASSERT_EQ(Pick(0, line, 1, 0), 1);
    // The row still holds the id of the line, which now leads to no feature.
    ASSERT_EQ(doc.DeleteFeature(line, 0), 1);
    doc.ClearUndoRedoHistory();
    // The centre is accepted and kept, but the circle waits, because the missing feature counts as
    // an input not yet given.
    EXPECT_EQ(Point(1, 3, 4), 1);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(IsParameterEmpty(1), 0);
}

TEST_F(ConstrainedCircleTest, ArcTangentToALineFromTheTangencyToThePoint)
{
    const int line = AddLine(gp_Pnt2d(-10, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(manager->ExecuteCommand(kArcTangentId), 1);
    // Here the radius is an alternative within row 2 itself. No row is inserted, and the selection
    // point stays at row 3.
    ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
    ASSERT_EQ(Pick(0, line, 1, 0), 1);
    ASSERT_EQ(Point(1, 2, 2), 1);
    ASSERT_EQ(manager->SetLengthParameter(2, 2), 1);
    EXPECT_EQ(FeatureIds().size(), 1u);
    // Centres (0, 2) and (4, 2): inside the first, near its centre.
    ASSERT_EQ(Point(3, 0.2, 2), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    // From the tangency (0, 0) at 270° counter-clockwise to the point (2, 2) at 0°.
    ExpectArc(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(0, 2), 2, 270, 0);
}

// --- Tangent to two and three curves -------------------------------------------------------

TEST_F(ConstrainedCircleTest, TwoLinesWithARadiusPickedInTheirQuadrant)
{
    const int horizontal = AddLine(gp_Pnt2d(-10, 0), gp_Pnt2d(10, 0));
    const int vertical = AddLine(gp_Pnt2d(0, -10), gp_Pnt2d(0, 10));
    ASSERT_EQ(manager->ExecuteCommand(kCircle2TangentId), 1);
    // Index 1 selects the item with id 2, the radius, as the next line confirms.
    ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
    EXPECT_EQ(ItemId(2), 2);
    ASSERT_EQ(Pick(0, horizontal, 1, 0), 1);
    ASSERT_EQ(Pick(1, vertical, 0, 1), 1);
    ASSERT_EQ(manager->SetLengthParameter(2, 3), 1);
    EXPECT_EQ(FeatureIds().size(), 2u);
    // Circles of radius 3 that touch both lines are centred at (3, 3), (-3, 3), (-3, -3) and (3,
    // -3). The point (-2, 4) is about 1.4 from (-3, 3) and lies in that circle alone.
    ASSERT_EQ(Point(3, -2, 4), 1);
    ASSERT_EQ(FeatureIds().size(), 3u);
    ExpectCircle(doc.GetFeature(FeatureIds()[2]), gp_Pnt2d(-3, 3), 3);
}

TEST_F(ConstrainedCircleTest, ArcBetweenTwoLinesRunsFromTheFirstToTheSecond)
{
    const int horizontal = AddLine(gp_Pnt2d(-10, 0), gp_Pnt2d(10, 0));
    const int vertical = AddLine(gp_Pnt2d(0, -10), gp_Pnt2d(0, 10));
    ASSERT_EQ(manager->ExecuteCommand(kArc2TangentId), 1);
    ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
    ASSERT_EQ(Pick(0, horizontal, 1, 0), 1);
    ASSERT_EQ(Pick(1, vertical, 0, 1), 1);
    ASSERT_EQ(manager->SetLengthParameter(2, 3), 1);
    // Chooses the circle about (3, 3). The ends of the arc then come from the order of the picks.
    ASSERT_EQ(Point(3, 2, 2), 1);
    ASSERT_EQ(FeatureIds().size(), 3u);
    // About (3, 3): from (3, 0) at 270° counter-clockwise round to (0, 3) at 180°.
    ExpectArc(doc.GetFeature(FeatureIds()[2]), gp_Pnt2d(3, 3), 3, 270, 180);
}

TEST_F(ConstrainedCircleTest, TheInscribedCircleOfATriangle)
{
    const int bottom = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(4, 0));
    const int slope = AddLine(gp_Pnt2d(4, 0), gp_Pnt2d(0, 3));
    const int side = AddLine(gp_Pnt2d(0, 3), gp_Pnt2d(0, 0));
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kCircle3TangentId), 1);
    ASSERT_EQ(Pick(0, bottom, 2, 0), 1);
    ASSERT_EQ(Pick(1, slope, 2, 1.5), 1);
    ASSERT_EQ(Pick(2, side, 0, 1), 1);
    // Three lines are touched by circles outside the triangle as well, so even complete picks need
    // a selection point.
    EXPECT_EQ(FeatureIds().size(), 3u);
    ASSERT_EQ(Point(3, 1, 1), 1);
    ASSERT_EQ(FeatureIds().size(), 4u);
    // The sides are 3, 4 and 5, so the inscribed radius is (3 + 4 - 5) / 2 = 1 and the centre lies
    // 1 from both axes.
    ExpectCircle(doc.GetFeature(FeatureIds()[3]), gp_Pnt2d(1, 1), 1, 1e-6);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(FeatureIds().size(), 3u);
}

TEST_F(ConstrainedCircleTest, ArcInTheTriangleFromTheFirstTangencyToTheThird)
{
    const int bottom = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(4, 0));
    const int slope = AddLine(gp_Pnt2d(4, 0), gp_Pnt2d(0, 3));
    const int side = AddLine(gp_Pnt2d(0, 3), gp_Pnt2d(0, 0));
    ASSERT_EQ(manager->ExecuteCommand(kArc3TangentId), 1);
    ASSERT_EQ(Pick(0, bottom, 2, 0), 1);
    ASSERT_EQ(Pick(1, slope, 2, 1.5), 1);
    ASSERT_EQ(Pick(2, side, 0, 1), 1);
    // Picks the inscribed circle, as in the test before.
    ASSERT_EQ(Point(3, 1, 1), 1);
    ASSERT_EQ(FeatureIds().size(), 4u);
    // Touching the bottom at (1, 0), the side at (0, 1).
    ExpectArc(doc.GetFeature(FeatureIds()[3]), gp_Pnt2d(1, 1), 1, 270, 180);
}

// --- Preview -------------------------------------------------------------------------------

class ConstrainedCirclePreviewTest : public ConstrainedCircleTest {
protected:
    // Every drawn pixel lies on the client circle of the model circle, within two pixels.
    void ExpectOnCircle(const std::vector<QPoint>& drawn, const gp_Pnt2d& centre, double radius) const
    {
        // Without this an empty preview would pass, since the loop would have nothing to check.
        ASSERT_FALSE(drawn.empty());
        const QPointF c(Client(centre));
        // The radius in pixels is measured by mapping a point of the rim, so the check does not
        // assume a view scale.
        const QPointF rim(Client(gp_Pnt2d(centre.X() + radius, centre.Y())));
        const double r = std::hypot(rim.x() - c.x(), rim.y() - c.y());
        for (const QPoint& pixel : drawn)
            EXPECT_NEAR(std::hypot(pixel.x() - c.x(), pixel.y() - c.y()), r, 2.0) << pixel.x() << ", " << pixel.y();
    }
};

TEST_F(ConstrainedCirclePreviewTest, TheBandIsTheCandidateNearestTheCursorAndAClickMakesIt)
{
    ASSERT_EQ(manager->ExecuteCommand(kCircle2PointId), 1);
    ASSERT_EQ(Point(0, 100, 150), 1);
    ASSERT_EQ(Point(1, 200, 150), 1);
    // No radius yet: nothing.
    EXPECT_TRUE(Preview(gp_Pnt2d(150, 200)).empty());
    ASSERT_EQ(manager->SetLengthParameter(2, 100), 1);
    // Half the chord is 50, so the centres lie about 86.6 above and below it, at y = 236.6 and y =
    // 63.4.
    const double rise = std::sqrt(100.0 * 100.0 - 50.0 * 50.0);
    // Lying inside counts for more than a near rim: the cursor is 63.4 from the rim of the upper
    // circle, which contains it, but only 36.6 from the rim of the lower one, which does not.
    ExpectOnCircle(Preview(gp_Pnt2d(150, 200)), gp_Pnt2d(150, 150 + rise), 100);
    ExpectOnCircle(Preview(gp_Pnt2d(150, 100)), gp_Pnt2d(150, 150 - rise), 100);
    // Drawing the band must leave the document alone; the click below stores the circle.
    EXPECT_TRUE(FeatureIds().empty());
    ASSERT_EQ(Point(3, 150, 100), 1);
    ExpectCircle(OnlyFeature(), gp_Pnt2d(150, 150 - rise), 100);
}

TEST_F(ConstrainedCirclePreviewTest, TheArcBandIsTheCounterClockwiseHalf)
{
    ASSERT_EQ(manager->ExecuteCommand(kArc2PointId), 1);
    ASSERT_EQ(Point(0, 100, 150), 1);
    ASSERT_EQ(Point(1, 200, 150), 1);
    // Half the chord of 100, so there is one circle, about (150, 150), and only the half of it is
    // in question.
    ASSERT_EQ(manager->SetLengthParameter(2, 50), 1);
    // The cursor is above the chord on purpose, because the band must show the lower half all the
    // same.
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(150, 190));
    ExpectOnCircle(drawn, gp_Pnt2d(150, 150), 50);
    // Only the half below the chord.
    const int chord = Client(gp_Pnt2d(0, 150)).y();
    // Takes the client position of a point 10 below the chord. Its sign tells which way client y
    // runs, so the check below holds for either direction.
    const int below = Client(gp_Pnt2d(0, 140)).y() - chord;
    for (const QPoint& pixel : drawn)
        EXPECT_GE((pixel.y() - chord) * (below > 0 ? 1 : -1), -2) << pixel.x() << ", " << pixel.y();
}

TEST_F(ConstrainedCirclePreviewTest, ARadiusAlternativeWithoutARadiusDrawsNothing)
{
    const int horizontal = AddLine(gp_Pnt2d(0, 100), gp_Pnt2d(400, 100));
    const int vertical = AddLine(gp_Pnt2d(200, 0), gp_Pnt2d(200, 300));
    ASSERT_EQ(manager->ExecuteCommand(kCircle2TangentId), 1);
    ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
    ASSERT_EQ(Pick(0, horizontal, 50, 100), 1);
    ASSERT_EQ(Pick(1, vertical, 200, 50), 1);
    // Both curves are picked, but the current alternative of row 2 is an empty radius, and without
    // it there are no circles to choose from.
    EXPECT_TRUE(Preview(gp_Pnt2d(215, 140)).empty());
    ASSERT_EQ(manager->SetLengthParameter(2, 30), 1);
    // The lines cross at (200, 100), so the circle in the upper right quadrant is centred 30 from
    // both, at (230, 130). The cursor is about 18 from that centre.
    ExpectOnCircle(Preview(gp_Pnt2d(215, 140)), gp_Pnt2d(230, 130), 30);
}

TEST_F(ConstrainedCirclePreviewTest, APickedCurveChangedInPlaceChangesTheBand)
{
    const int horizontal = AddLine(gp_Pnt2d(0, 100), gp_Pnt2d(400, 100));
    const int vertical = AddLine(gp_Pnt2d(200, 0), gp_Pnt2d(200, 300));
    ASSERT_EQ(manager->ExecuteCommand(kCircle2TangentId), 1);
    ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
    ASSERT_EQ(Pick(0, horizontal, 50, 100), 1);
    ASSERT_EQ(Pick(1, vertical, 200, 50), 1);
    ASSERT_EQ(manager->SetLengthParameter(2, 30), 1);
    ExpectOnCircle(Preview(gp_Pnt2d(215, 140)), gp_Pnt2d(230, 130), 30);
    // A second cursor position shows another candidate from the same inputs before the curve is
    // changed.
    ExpectOnCircle(Preview(gp_Pnt2d(215, 60)), gp_Pnt2d(230, 70), 30);
    // The same record now lies 50 further right, as after an undo while the command runs.
    Line2dFeature moved;
    moved.SetPoint(gp_Pnt2d(250, 0), gp_Pnt2d(250, 300));
    moved.SetLayerID(layer);
    // The id stays the same, so the pick in row 1 is still valid while the geometry behind it is
    // new. Candidates kept under the id alone would be out of date.
    ASSERT_GT(doc.UpdateFeature(vertical, &moved, 0, 0), 0);
    // The centre moves by 50 with the line, from (230, 130) to (280, 130).
    ExpectOnCircle(Preview(gp_Pnt2d(265, 140)), gp_Pnt2d(280, 130), 30);
    ASSERT_EQ(Point(3, 265, 140), 1);
    ASSERT_EQ(FeatureIds().size(), 3u);
    // The stored circle has to come from the moved line too, not only the band.
    ExpectCircle(doc.GetFeature(FeatureIds()[2]), gp_Pnt2d(280, 130), 30);
}

TEST_F(ConstrainedCirclePreviewTest, AFeatureStillToBePickedIsTheOneUnderTheCursor)
{
    const int horizontal = AddLine(gp_Pnt2d(0, 100), gp_Pnt2d(400, 100));
    const int vertical = AddLine(gp_Pnt2d(200, 0), gp_Pnt2d(200, 300));
    ASSERT_EQ(manager->ExecuteCommand(kCircle2TangentId), 1);
    ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
    ASSERT_EQ(Pick(0, horizontal, 50, 100), 1);
    // The radius is typed while the second feature is still open, so rows need not be filled in
    // order.
    ASSERT_EQ(Text(2, "30"), 1);
    // No feature is reported under the cursor, so the second curve is missing and nothing can be
    // solved.
    EXPECT_TRUE(Preview(gp_Pnt2d(215, 140)).empty());
    // The second argument names the feature under the cursor. It stands in for the pick in the
    // band only; row 1 itself stays empty.
    ExpectOnCircle(Preview(gp_Pnt2d(215, 140), vertical), gp_Pnt2d(230, 130), 30);
}

// --- A radius given by a modifier ----------------------------------------------------------

class ConstrainedCircleReplayTest : public PointerReplayTest {
protected:
    // The share of the circle's points inside the view, away from the cursor's marks, that the
    // drawn pixels reach within two pixels.
    double Covered(const std::vector<QPoint>& drawn, const gp_Pnt2d& centre, double radius, const gp_Pnt2d& cursor) const
    {
        // The cursor's own marks are drawn as well and could pass for parts of the circle, so
        // samples near them are left out of both counts.
        const QPoint mark = Client(cursor);
        int inside = 0, reached = 0;
        // Half-degree steps: 720 samples make the full turn. At radius 125 they lie about 1.1
        // units apart, less than the two-pixel reach of the comparison.
        for (int step = 0; step < 720; ++step) {
            const double angle = step * M_PI / 360;
            const QPoint sample = Client(gp_Pnt2d(centre.X() + radius * std::cos(angle), centre.Y() + radius * std::sin(angle)));
            // Samples outside the view of 400 by 300 pixels cannot be drawn, so counting them
            // would lower the share of a complete circle.
            if (sample.x() < 0 || sample.y() < 0 || sample.x() >= 400 || sample.y() >= 300 ||
                (std::abs(sample.x() - mark.x()) <= kMarkReach && std::abs(sample.y() - mark.y()) <= kMarkReach))
                continue;
            ++inside;
            // Asks whether the circle is covered by pixels, not whether the pixels lie on the
            // circle, so other things drawn in the view do no harm.
            reached += std::any_of(drawn.begin(), drawn.end(), [&](const QPoint& pixel) {
                return std::abs(pixel.x() - sample.x()) <= 2 && std::abs(pixel.y() - sample.y()) <= 2;
            }) ? 1 : 0;
        }
        // With no sample left to count the share is 0, which avoids dividing by zero.
        return inside == 0 ? 0.0 : static_cast<double>(reached) / inside;
    }
};

TEST_F(ConstrainedCircleReplayTest, ARadiusOfTwoPointsFollowsTheCursorInTheBand)
{
    ASSERT_EQ(manager->ExecuteCommand(kCircle2PointId), 1);
    // The clicks go to the row that is current, without a row number, so their order matters. The
    // two points make a chord of 200 about (200, 150).
    Click(100, 150);
    Click(300, 150);
    // The radius row is now to be measured between two clicked points. The next click gives the
    // first of them, and row 2 stays empty until the second.
    ASSERT_EQ(manager->ApplyParameterModifier(ParameterModifierLengthOf2Point), 1);
    Click(150, 50);
    ASSERT_TRUE(Top()->HasModifier());
    ASSERT_EQ(Top()->IsParameterEmpty(2), 1);

    // 100 from the modifier's first point: the one circle on the chord.
    std::vector<QPoint> drawn = Move(250, 50);
    EXPECT_GT(Covered(drawn, gp_Pnt2d(200, 150), 100, gp_Pnt2d(250, 50)), 0.95);

    // 125: of the two circles, the one the cursor lies in.
    drawn = Move(150, 175);
    // The centres lie 75 from the chord, since 125² - 100² = 75², at (200, 75) and (200, 225).
    // Both circles contain the cursor, but the rim of the first is about 13 away and that of the
    // second about 54.
    EXPECT_GT(Covered(drawn, gp_Pnt2d(200, 75), 125, gp_Pnt2d(150, 175)), 0.95);
    // The band of the previous move must be gone. Some share is allowed, as the two circles meet
    // at the ends of the chord.
    EXPECT_LT(Covered(drawn, gp_Pnt2d(200, 150), 100, gp_Pnt2d(150, 175)), 0.5);
    EXPECT_TRUE(FeatureIds().empty());

    // The second click gives the radius; the circle is made at the selection point.
    Click(150, 175);
    // The first click ended the modifier and filled the radius; the same position clicked again is
    // the selection point.
    EXPECT_FALSE(Top()->HasModifier());
    Click(150, 175);
    ASSERT_EQ(FeatureIds().size(), 1u);
    const auto* circle = static_cast<const Circle2dFeature*>(doc.GetFeature(FeatureIds()[0]));
    EXPECT_NEAR(circle->GetRadius(), 125, 1e-7);
    // The result is the circle the band last showed, made from the same cursor position.
    EXPECT_NEAR(circle->GetCenterPoint().Distance(gp_Pnt2d(200, 75)), 0, 1e-7);
}

} // namespace
