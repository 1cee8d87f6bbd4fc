// The linear, horizontal, vertical and parallel dimension commands.
#include "DimensionCommandTestUtil.h"

#include "DrawCommandClasses.h"
#include "LinearDimension2dCommand.h"
#include "LinearDimension2dFeature.h"
#include "GeometryTool.h"
#include "ParallelDimension2dFeature.h"
#include "PointParameterItem.h"

#include <optional>

using namespace drawcommandtest;

namespace {

// These ids are for ExecuteCommand(). GetKind() returns a different number: 150 for kLinearId and
// 153 for kParallelId.
constexpr UINT kLinearId = 33552;
constexpr UINT kHorizontalId = 33553;
constexpr UINT kVerticalId = 33554;
constexpr UINT kParallelId = 33555;

// Rows of the start-point input: 始点, 終点, 寸法値の入力, 寸法値の位置, 配置点.
constexpr int kInputRow = 2;
// The index holds while the manual text row is absent. Once that row is inserted at 3, the value
// position moves to row 4 and the placement to row 5, so tests with manual input write those
// numbers out.
constexpr int kPositionRow = 3;
constexpr int kPlacementRow = 4;

enum class Measure { Horizontal, Vertical };

class LinearDimensionCommandTest : public DimensionCommandTest {
protected:
    // Gives null when there is no feature to return or it is of another type. The type test must
    // come first because the static_cast checks nothing; a parallel dimension passes too, being
    // read through the same class.
    const LinearDimension2dFeature* OnlyDimension() const
    {
        const Feature2dBase* feature = OnlyFeature();
        if (feature == nullptr || (feature->GetFeatureType() != FeatureTypeLinearDimension
                                      && feature->GetFeatureType() != FeatureTypeParallelDimension))
            return nullptr;
        return static_cast<const LinearDimension2dFeature*>(feature);
    }
    // Takes the feature with the last id, so it also works when picked lines or circles are in the
    // document. It relies on the new dimension coming last in FeatureIds(), and gives null if the
    // last feature is no linear dimension.
    const LinearDimension2dFeature* LastDimension() const
    {
        const std::vector<int> ids = FeatureIds();
        return ids.empty() ? nullptr : dynamic_cast<const LinearDimension2dFeature*>(doc.GetFeature(ids.back()));
    }
    // Null when no command is running or the top one is of another class, so it is asserted once
    // in RowsAsSetUp before its members are used.
    LinearDimension2dCommand* Command() const { return dynamic_cast<LinearDimension2dCommand*>(Top()); }
    // Two points and the placement with the start-point input.
    int ByPoints(UINT command, const gp_Pnt2d& p1, const gp_Pnt2d& p2, const gp_Pnt2d& q)
    {
        // EXPECT is used because the fatal ASSERT macros need a function returning void. A failure
        // here is reported and the input goes on.
        EXPECT_EQ(manager->ExecuteCommand(command), 1);
        EXPECT_EQ(Point(0, p1.X(), p1.Y()), 1);
        // A refused end point is returned at once, without trying the placement. StoredValuesTest
        // depends on this to look at the rows just after the refusal.
        const int end = Point(1, p2.X(), p2.Y());
        if (end != 1)
            return end;
        return Point(kPlacementRow, q.X(), q.Y());
    }
};

// Compares by distance with a tolerance of 1e-9 and prints the actual point on failure. A null
// dimension ends this helper but not the test, so callers that go on to use the pointer check it
// themselves.
void ExpectPoints(const LinearDimension2dFeature* d, const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->GetStartPoint().Distance(p1), 0, 1e-9) << d->GetStartPoint().X() << ", " << d->GetStartPoint().Y();
    EXPECT_NEAR(d->GetEndPoint().Distance(p2), 0, 1e-9) << d->GetEndPoint().X() << ", " << d->GetEndPoint().Y();
}

// The angle is in degrees and compared exactly; 270 is a vertical dimension measured downwards.
// Whatever is not 90 or 270 counts as horizontal, even the 45 of a parallel dimension, so use it
// for horizontal and vertical ones.
Measure MeasureOf(const LinearDimension2dFeature* d)
{
    const double a = d->GetDimensionAngle();
    return a == 90 || a == 270 ? Measure::Vertical : Measure::Horizontal;
}

// --- Rows ------------------------------------------------------------------------------------

TEST_F(LinearDimensionCommandTest, RowsAsSetUp)
{
    for (const auto& [id, kind] : {std::pair{kLinearId, 150}, std::pair{kParallelId, 153}}) {
        ASSERT_EQ(manager->ExecuteCommand(id), 1);
        ASSERT_EQ(Top()->GetKind(), kind);
        ASSERT_NE(Command(), nullptr);
        EXPECT_EQ(RowNames(), Names({"始点", "終点", "寸法値の入力", "寸法値の位置", "配置点"}));
        const CommandParameter* first = Top()->GetParameter(0);
        ASSERT_EQ(first->GetItemCount(), 3);
        EXPECT_EQ(first->GetCurrentItemIndex(), 0);
        // The item ids 0, 1 and 8 are not the positions 0, 1 and 2. SelectParameterItem() takes
        // the position, so the two-feature input is chosen with 2 although its item id is 8.
        const struct {
            int id;
            int type;
            const char* name;
            DWORD filter;
        } alternatives[] = {{0, ParameterItemTypePoint, "始点", 0}, {1, ParameterItemTypeFeature, "図形", 14},
            {8, ParameterItemTypeFeature, "図形 1", 3078}};
        for (int i = 0; i < 3; ++i) {
            const ParameterItemBase* item = first->GetItem(i);
            EXPECT_EQ(item->GetId(), alternatives[i].id);
            EXPECT_EQ(item->GetType(), alternatives[i].type);
            EXPECT_EQ(item->GetName(), CStringFromUtf8(alternatives[i].name));
            EXPECT_EQ(item->GetDescription(), CString());
            EXPECT_EQ(item->GetRetention(), 0);
            EXPECT_EQ(item->IsClearable(), 1);
            // The filter exists on feature items, and the type is tested before the cast. The 0
            // listed for the point alternative is therefore not compared.
            if (item->GetType() == ParameterItemTypeFeature) {
                EXPECT_EQ(static_cast<const FeatureParameterItem*>(item)->GetFeatureFilter(), alternatives[i].filter);
            }
        }
        // The end point takes the start as its base only for the parallel row.
        EXPECT_EQ(ItemId(1), 2);
        // A base is named by item id: 0 is the id of 始点, and 0xFFFF is what a row without a base
        // returns.
        EXPECT_EQ(Top()->GetParameterItem(1)->GetBasePointItemId(), kind == 153 ? 0 : 0xFFFF);
        ExpectValueLists(kInputRow, 3, kPositionRow, 5);
        EXPECT_EQ(ItemId(kPlacementRow), 7);
        EXPECT_EQ(Top()->GetParameterItem(kPlacementRow)->GetBasePointItemId(), 0xFFFF);
        // The effective kind stays 0 until a picked line settles the direction; the two-feature
        // tests see it turn to 152 or 153.
        EXPECT_EQ(Command()->GetEffectiveKind(), 0);
        manager->EndCommand();
    }
}

// --- Kind 150 by points --------------------------------------------------------------------

struct PlacementCase {
    // Used as the last part of the test's name, so it must be unique in its list and made of
    // letters, digits or underscores.
    const char* name;
    gp_Pnt2d p1, p2, q;
    Measure measure;
};

class LinearPlacementTest : public LinearDimensionCommandTest, public ::testing::WithParamInterface<PlacementCase> { };

// Feeds two points and a placement to the linear command and checks which direction the placement
// selects, what is stored, and which rows are emptied for the next dimension.
TEST_P(LinearPlacementTest, DirectionFromThePlacement)
{
    const PlacementCase& c = GetParam();
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    // The value position stays as chosen over the repeat.
    ASSERT_EQ(Option(kInputRow, 0), 1);
    ASSERT_EQ(Point(0, c.p1.X(), c.p1.Y()), 1);
    ASSERT_EQ(Point(1, c.p2.X(), c.p2.Y()), 1);
    // Two points alone add nothing; the feature is created when the placement is given.
    EXPECT_TRUE(FeatureIds().empty());
    ASSERT_EQ(Point(kPlacementRow, c.q.X(), c.q.Y()), 1);

    const LinearDimension2dFeature* d = OnlyDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFeatureType(), FeatureTypeLinearDimension);
    ExpectPoints(d, c.p1, c.p2);
    EXPECT_EQ(MeasureOf(d), c.measure);
    // The dimension line runs through the placement point.
    gp_Pnt2d e1, e2;
    // The two end points share the coordinate fixed by the placement: Y for a horizontal
    // dimension, X for a vertical one. Their other coordinate depends on the measured points, so
    // it is not compared with q.
    ASSERT_EQ(d->GetDimensionLinePoint(e1, e2), 1);
    if (c.measure == Measure::Horizontal)
        EXPECT_NEAR(e1.Y(), c.q.Y(), 1e-9);
    else
        EXPECT_NEAR(e1.X(), c.q.X(), 1e-9);
    EXPECT_EQ(d->GetLayerID(), layer);
    EXPECT_DOUBLE_EQ(d->GetArrowSize1(), Setting().GetArrowSize1());
    EXPECT_DOUBLE_EQ(d->GetValueTextHeight(), 5.0);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LastUndoName(), CString());

    // Waiting at the start point again, the options kept.
    ASSERT_EQ(manager->GetRunningCommandKind(), 150);
    // After a dimension the command keeps running and goes back to its first row. The points are
    // emptied, while the two option rows keep their values, so a series can be entered without
    // choosing them again.
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    EXPECT_EQ(IsParameterEmpty(kPlacementRow), 1);
    EXPECT_EQ(IsParameterEmpty(kInputRow), 0);
    EXPECT_EQ(IsParameterEmpty(kPositionRow), 0);
}

// The box spans 0 to 100 in x and 0 to 50 in y. At (150, 20) the placement is outside in x but
// level with the box, so the height is measured. At (50, 80), off the corner at (150, 80) and
// inside at (50, 20) the width is. A pair without width gives a vertical dimension even with the
// placement on it.
INSTANTIATE_TEST_SUITE_P(Cases, LinearPlacementTest,
    ::testing::Values(PlacementCase{"AboveTheBox", {0, 0}, {100, 50}, {50, 80}, Measure::Horizontal},
        PlacementCase{"BesideTheBox", {0, 0}, {100, 50}, {150, 20}, Measure::Vertical},
        PlacementCase{"OffACorner", {0, 0}, {100, 50}, {150, 80}, Measure::Horizontal},
        PlacementCase{"InsideTheBox", {0, 0}, {100, 50}, {50, 20}, Measure::Horizontal},
        PlacementCase{"BesideAVerticalPair", {0, 0}, {0, 100}, {30, 50}, Measure::Vertical},
        PlacementCase{"OnAVerticalPair", {0, 0}, {0, 100}, {0, 50}, Measure::Vertical}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Stored values -------------------------------------------------------------------------

struct StoredCase {
    const char* name;
    UINT command;
    gp_Pnt2d p1, p2, q;
    std::optional<double> projectionAngle; // none: refused
    // Distance from the measured points to the dimension line. In HorizontalBelow the points lie
    // at y = 0 and the placement at y = -20, which gives length 20 and projection angle -90. The
    // defaults let the refused cases leave out these values.
    double projectionLength = 0;
    // Runs from the first point to the second, so swapping the points turns it by 180:
    // HorizontalBelow has 0 and HorizontalSwapped 180, with the same projection.
    double dimensionAngle = 0;
    FeatureType type = FeatureTypeLinearDimension;
};

class StoredValuesTest : public LinearDimensionCommandTest, public ::testing::WithParamInterface<StoredCase> { };

TEST_P(StoredValuesTest, OfTheDimension)
{
    const StoredCase& c = GetParam();
    doc.ClearUndoRedoHistory();
    // The result is kept unasserted because 0 is the right answer for the refused cases and 1 for
    // the others.
    const int accepted = ByPoints(c.command, c.p1, c.p2, c.q);
    if (!c.projectionAngle) {
        // The end point is refused: nothing measured in the row's direction.
        EXPECT_EQ(accepted, 0);
        EXPECT_TRUE(FeatureIds().empty());
        EXPECT_EQ(UndoSteps(), 0);
        EXPECT_EQ(IsParameterEmpty(1), 1);
        EXPECT_EQ(IsParameterEmpty(0), 0);
        return;
    }
    ASSERT_EQ(accepted, 1);
    const LinearDimension2dFeature* d = OnlyDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFeatureType(), c.type);
    ExpectPoints(d, c.p1, c.p2);
    EXPECT_NEAR(d->GetProjectionLength(), c.projectionLength, 1e-9);
    // The expected angle goes through CorrectAngle() first, so a case can state straight down as
    // -90.
    EXPECT_NEAR(d->GetProjectionAngle(), GeometryTool::CorrectAngle(*c.projectionAngle), 1e-9);
    EXPECT_NEAR(d->GetDimensionAngle(), c.dimensionAngle, 1e-9);
}

// In the parallel cases the line y = x is measured and (0, 100) lies 100 / sqrt(2) = sqrt(5000)
// from it, towards 135 degrees; (100, 0) is its mirror image towards 315. In the last two cases
// the extent is 1e-8, not exactly 0, and still counts as nothing to measure.
INSTANTIATE_TEST_SUITE_P(Cases, StoredValuesTest,
    ::testing::Values(StoredCase{"HorizontalBelow", kHorizontalId, {0, 0}, {100, 0}, {50, -20}, -90.0, 20, 0},
        StoredCase{"HorizontalSwapped", kHorizontalId, {100, 0}, {0, 0}, {50, -20}, -90.0, 20, 180},
        StoredCase{"LinearAbove", kLinearId, {0, 0}, {100, 0}, {50, 30}, 90.0, 30, 0},
        StoredCase{"VerticalRight", kVerticalId, {0, 0}, {0, 100}, {40, 50}, 0.0, 40, 90},
        StoredCase{"VerticalDownLeft", kVerticalId, {0, 100}, {0, 0}, {-40, 50}, 180.0, 40, 270},
        StoredCase{"ParallelLeft", kParallelId, {0, 0}, {100, 100}, {0, 100}, 135.0, std::sqrt(5000.0), 45,
            FeatureTypeParallelDimension},
        StoredCase{"ParallelRight", kParallelId, {0, 0}, {100, 100}, {100, 0}, 315.0, std::sqrt(5000.0), 45,
            FeatureTypeParallelDimension},
        StoredCase{"HorizontalWithoutWidth", kHorizontalId, {0, 0}, {1e-8, 50}, {20, 80}, std::nullopt},
        StoredCase{"VerticalWithoutHeight", kVerticalId, {0, 0}, {50, 1e-8}, {80, 20}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinearDimensionCommandTest, UndoRemovesTheDimension)
{
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(ByPoints(kLinearId, {0, 0}, {100, 0}, {50, 30}), 1);
    // The command is still running after the first dimension, so the next three points make a
    // second one without another ExecuteCommand().
    ASSERT_EQ(Point(0, 0, 200), 1);
    ASSERT_EQ(Point(1, 100, 200), 1);
    ASSERT_EQ(Point(kPlacementRow, 50, 230), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    // The repeats of one running command are separate undo steps. Undoing one step takes back the
    // second dimension and must leave the first.
    EXPECT_EQ(UndoSteps(), 2);
    ASSERT_EQ(doc.Undo(1), 1);
    ExpectPoints(OnlyDimension(), gp_Pnt2d(0, 0), gp_Pnt2d(100, 0));
}

// --- One feature ---------------------------------------------------------------------------

class OneFeatureTest : public LinearDimensionCommandTest {
protected:
    // Starts the command at "図形" and picks the feature.
    int PickOne(UINT command, int feature, const gp_Pnt2d& pick)
    {
        // Can be called while an earlier command is still running, as
        // LineTheRowCannotMeasureIsRefused does three times in a row.
        EXPECT_EQ(manager->ExecuteCommand(command), 1);
        // The remembered set may have kept the alternative.
        if (Top()->GetParameter(0)->GetCurrentItemIndex() != 1) {
            // Done only when needed, since choosing the alternative that is already current is
            // refused; OtherSwitchesAreRefused checks that for the start point.
            EXPECT_EQ(manager->SelectParameterItem(0, 1), 1);
        }
        return Pick(0, feature, pick.X(), pick.Y());
    }
    // Rows of the one-feature input: 図形, 寸法値の入力, 寸法値の位置, 配置点.
    static constexpr int kPlacement = 3;
};

TEST_F(OneFeatureTest, LineTheRowCannotMeasureIsRefused)
{
    // A line is refused when it has no extent in the direction measured: this one is 0 wide, so
    // the horizontal command rejects it, and the next is 0 high, so the vertical command does. The
    // refused pick leaves the row empty.
    const int vertical = AddLine({10, 0}, {10, 50});
    const int horizontal = AddLine({0, 10}, {50, 10});
    EXPECT_EQ(PickOne(kHorizontalId, vertical, {10, 20}), 0);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(PickOne(kVerticalId, horizontal, {20, 10}), 0);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    // The row that suits the line measures it.
    ASSERT_EQ(PickOne(kVerticalId, vertical, {10, 20}), 1);
    ASSERT_EQ(Point(kPlacement, 30, 25), 1);
    // The pick at (10, 20) just identifies the line. The dimension runs between the line's ends.
    ExpectPoints(LastDimension(), gp_Pnt2d(10, 0), gp_Pnt2d(10, 50));
    EXPECT_EQ(MeasureOf(LastDimension()), Measure::Vertical);
}

TEST_F(OneFeatureTest, PolylineSegmentNearestThePick)
{
    const int polyline = AddPolyline({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
    // The pick is 5 from the side at x = 100 and 30 from the sides at y = 0 and y = 60, so the
    // right side is measured. Its ends, not those of the whole polyline, become the points.
    ASSERT_EQ(PickOne(kLinearId, polyline, {95, 30}), 1);
    ASSERT_EQ(Point(kPlacement, 130, 30), 1);
    ExpectPoints(LastDimension(), gp_Pnt2d(100, 0), gp_Pnt2d(100, 60));
    // A pick beyond every segment's span finds none.
    EXPECT_EQ(Pick(0, polyline, 150, -20), 0);
    // At (150, -20), x is outside the 0 to 100 of the horizontal sides and y outside the 0 to 60
    // of the vertical one, so the pick has no foot on a segment and the row stays empty.
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(FeatureIds().size(), 2u);
}

struct CircleCase {
    const char* name;
    UINT command;
    double direction; // of the placement from the centre, degrees
    double turn;      // of the vertical diameter; or, for the others, 0 horizontal and 90 vertical
    // False where the placement itself is refused, although the pick of the circle before it
    // succeeds.
    bool added = true;
};

class CircleDiameterTest : public OneFeatureTest, public ::testing::WithParamInterface<CircleCase> { };

// Picks the circle at the same point in each case and varies the command and the direction of the
// placement, so these two alone decide which diameter is measured.
TEST_P(CircleDiameterTest, ByThePlacement)
{
    const CircleCase& c = GetParam();
    const gp_Pnt2d center(200, 150);
    const double r = 20;
    const int circle = AddCircle(center, r);
    ASSERT_EQ(PickOne(c.command, circle, {220, 150}), 1);
    const double a = c.direction * M_PI / 180;
    // The placement is 50 from the centre, outside the radius of 20.
    const gp_Pnt2d q(center.X() + 50 * std::cos(a), center.Y() + 50 * std::sin(a));
    if (!c.added) {
        // The horizontal diameter, measured vertically from a placement level with it: no
        // dimension line.
        EXPECT_EQ(Point(kPlacement, q.X(), q.Y()), 0);
        EXPECT_EQ(FeatureIds().size(), 1u);
        return;
    }
    ASSERT_EQ(Point(kPlacement, q.X(), q.Y()), 1);
    // The horizontal diameter from (180, 150) to (220, 150) is the default expectation; the
    // branches below replace it for the parallel command and for a vertical diameter.
    gp_Pnt2d p1(center.X() - r, center.Y()), p2(center.X() + r, center.Y());
    if (c.command == kParallelId) {
        // The parallel command turns the vertical diameter to stand square to the placement
        // direction. For 30 degrees the start at (200, 130) moves to about (210, 132.7) and the
        // diameter runs at 120 degrees.
        const double turn = c.turn * M_PI / 180;
        p1 = gp_Pnt2d(center.X(), center.Y() - r).Rotated(center, turn);
        p2 = gp_Pnt2d(center.X(), center.Y() + r).Rotated(center, turn);
    } else if (c.turn == 90) {
        p1 = gp_Pnt2d(center.X(), center.Y() - r);
        p2 = gp_Pnt2d(center.X(), center.Y() + r);
    }
    const LinearDimension2dFeature* d = LastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->GetStartPoint().Distance(p1), 0, 1e-9);
    EXPECT_NEAR(d->GetEndPoint().Distance(p2), 0, 1e-9);
}

// For the linear command 10 degrees puts the placement at about (249, 159), beside the circle, so
// the vertical diameter is used. At 250 degrees it is about (183, 103), below and within the
// circle's width, so the horizontal one is. The horizontal command keeps its own diameter at 10
// degrees too.
INSTANTIATE_TEST_SUITE_P(Cases, CircleDiameterTest,
    ::testing::Values(CircleCase{"StraightAbove", kLinearId, 90, 0}, CircleCase{"ExactlyRight", kLinearId, 0, 0, false},
        CircleCase{"TenDegrees", kLinearId, 10, 90}, CircleCase{"Below", kLinearId, 250, 0},
        CircleCase{"HorizontalRowBeside", kHorizontalId, 10, 0},
        CircleCase{"VerticalRowAbove", kVerticalId, 90, 90},
        CircleCase{"ParallelTurned", kParallelId, 30, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Two features --------------------------------------------------------------------------

class TwoFeatureTest : public LinearDimensionCommandTest {
protected:
    // Starts the command at "図形 1"; rows: 図形 1, 図形 2, 寸法値の入力, 寸法値の位置, 配置点.
    void StartTwo(UINT command)
    {
        // A failed assertion here returns to the test, which then goes on with its picks.
        ASSERT_EQ(manager->ExecuteCommand(command), 1);
        // Position 2 among the alternatives. It replaces the start and end points by two feature
        // rows, which leaves the placement at kPlacementRow.
        ASSERT_EQ(manager->SelectParameterItem(0, 2), 1);
        ASSERT_EQ(RowNames(), Names({"図形 1", "図形 2", "寸法値の入力", "寸法値の位置", "配置点"}));
    }
};

TEST_F(TwoFeatureTest, HorizontalLinesGiveAVerticalDimensionKeptOverRepeats)
{
    const int a = AddLine({0, 0}, {100, 0});
    const int b = AddLine({20, 40}, {140, 40});
    doc.ClearUndoRedoHistory();
    StartTwo(kLinearId);
    ASSERT_EQ(Pick(0, a, 50, 0), 1);
    // The first line alone settles the kind, before the second is picked. The distance between
    // horizontal lines is vertical, which is kind 152.
    EXPECT_EQ(Command()->GetEffectiveKind(), 152);
    ASSERT_EQ(Pick(1, b, 60, 40), 1);
    // Between the spans: both feet, no extension lines.
    ASSERT_EQ(Point(kPlacementRow, 60, 20), 1);
    const LinearDimension2dFeature* d = LastDimension();
    ASSERT_NE(d, nullptr);
    ExpectPoints(d, gp_Pnt2d(60, 0), gp_Pnt2d(60, 40));
    EXPECT_EQ(MeasureOf(d), Measure::Vertical);
    // The placement at x = 60 is within both spans, 0 to 100 and 20 to 140, so the dimension line
    // meets both lines directly and has nothing to extend. The zeros belong to this dimension; the
    // setting is checked separately below.
    EXPECT_EQ(d->GetProjectionOffsetOrLineLength1(), 0);
    EXPECT_EQ(d->GetProjectionOffsetOrLineLength2(), 0);
    EXPECT_EQ(d->GetProjectionExtension1(), 0);
    EXPECT_EQ(d->GetProjectionExtension2(), 0);
    EXPECT_EQ(UndoSteps(), 1);
    // The document's setting is left as it was.
    EXPECT_DOUBLE_EQ(Setting().GetProjectionOffsetOrLineLength1(), 0.5);
    EXPECT_DOUBLE_EQ(Setting().GetProjectionExtension2(), 2.5);

    // Kept over the repeat until the next pick or switch.
    EXPECT_EQ(Command()->GetEffectiveKind(), 152);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    const int oblique = AddLine({0, 100}, {50, 150});
    // Replaces the kept kind: a line at 45 degrees is neither horizontal nor vertical, so the kind
    // turns from 152 to 153.
    ASSERT_EQ(Pick(0, oblique, 25, 125), 1);
    EXPECT_EQ(Command()->GetEffectiveKind(), 153);
    // Going back to the start-point input forgets the kind taken from a line.
    ASSERT_EQ(manager->SelectParameterItem(0, 0), 1);
    EXPECT_EQ(Command()->GetEffectiveKind(), 0);
}

TEST_F(TwoFeatureTest, ObliqueParallelLinesGiveAParallelDimension)
{
    const int a = AddLine({0, 0}, {100, 100});
    const int b = AddLine({0, 40}, {100, 140});
    StartTwo(kLinearId);
    ASSERT_EQ(Pick(0, a, 50, 50), 1);
    ASSERT_EQ(Pick(1, b, 50, 90), 1);
    EXPECT_EQ(Command()->GetEffectiveKind(), 153);
    // The lines are y = x and y = x + 40. Dropping a perpendicular from (40, 60) gives (50, 50) on
    // the first and (30, 70) on the second, and these become the measured points rather than the
    // pick points.
    ASSERT_EQ(Point(kPlacementRow, 40, 60), 1);
    const LinearDimension2dFeature* d = LastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFeatureType(), FeatureTypeParallelDimension);
    // The feet of the placement point on both lines.
    ExpectPoints(d, gp_Pnt2d(50, 50), gp_Pnt2d(30, 70));
}

TEST_F(TwoFeatureTest, LinesThatDoNotPairAreRefused)
{
    const int a = AddLine({0, 0}, {100, 0});
    // Rises at 30 degrees to the first line, so no single perpendicular distance exists between
    // the two.
    const int turned = AddLine({0, 50}, {100, 50 + 100 * std::tan(M_PI / 6)});
    StartTwo(kLinearId);
    ASSERT_EQ(Pick(0, a, 50, 0), 1);
    // The pick lies on the turned line itself, so the refusal comes from its direction and not
    // from a miss.
    EXPECT_EQ(Pick(1, turned, 50, 50 + 50 * std::tan(M_PI / 6)), 0);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    // One line twice.
    EXPECT_EQ(Pick(1, a, 70, 0), 0);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    // Refusing the second feature does not discard the first, so another second line can be picked
    // straight away.
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_TRUE(FeatureIds().size() == 2u);
}

TEST_F(TwoFeatureTest, HorizontalRowRefusesAHorizontalFirstLineAtOnce)
{
    const int a = AddLine({0, 0}, {100, 0});
    const int up = AddLine({0, 0}, {0, 100});
    const int upToo = AddLine({80, 20}, {80, 120});
    StartTwo(kHorizontalId);
    // A horizontal line can pair just with another horizontal one, whose distance is vertical, so
    // the horizontal command rejects it without waiting for the second pick. The command stays
    // ready for a vertical line.
    EXPECT_EQ(Pick(0, a, 50, 0), 0);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    ASSERT_EQ(Pick(0, up, 0, 50), 1);
    ASSERT_EQ(Pick(1, upToo, 80, 50), 1);
    // At y = 150 the placement is past both lines, which end at y = 100 and y = 120. The upper
    // ends are measured; they differ in height, yet the dimension is horizontal and takes in the
    // 80 between them.
    ASSERT_EQ(Point(kPlacementRow, 40, 150), 1);
    const LinearDimension2dFeature* d = LastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(MeasureOf(d), Measure::Horizontal);
    // Above both spans: the ends nearer the placement.
    ExpectPoints(d, gp_Pnt2d(0, 100), gp_Pnt2d(80, 120));
}

struct SearchCase {
    const char* name;
    gp_Pnt2d a1, a2, b1, b2, q;
    std::optional<std::pair<gp_Pnt2d, gp_Pnt2d>> points; // none: the placement is refused
    // The defaults are the values of an extension line that needs no adjustment. A case gives the
    // values up to its last differing one: OverTheFirst changes the first pair and leaves the
    // second at 0.5 and 2.5.
    double offset1 = 0.5, extension1 = 2.5, offset2 = 0.5, extension2 = 2.5;
};

class ParallelSearchTest : public TwoFeatureTest, public ::testing::WithParamInterface<SearchCase> { };

// Draws two horizontal lines and checks where between them the parallel command measures, and how
// it sets the two extension lines, for different placements along the lines.
TEST_P(ParallelSearchTest, PointsAndExtensionLines)
{
    const SearchCase& c = GetParam();
    const int a = AddLine(c.a1, c.a2);
    const int b = AddLine(c.b1, c.b2);
    StartTwo(kParallelId);
    // Both lines are picked at their midpoints, whatever the case, so the measured position can
    // come from the placement alone.
    ASSERT_EQ(Pick(0, a, (c.a1.X() + c.a2.X()) / 2, (c.a1.Y() + c.a2.Y()) / 2), 1);
    ASSERT_EQ(Pick(1, b, (c.b1.X() + c.b2.X()) / 2, (c.b1.Y() + c.b2.Y()) / 2), 1);
    const int accepted = Point(kPlacementRow, c.q.X(), c.q.Y());
    if (!c.points) {
        EXPECT_EQ(accepted, 0);
        // Two features are the picked lines themselves: nothing was added.
        EXPECT_EQ(FeatureIds().size(), 2u);
        return;
    }
    ASSERT_EQ(accepted, 1);
    const LinearDimension2dFeature* d = LastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFeatureType(), FeatureTypeParallelDimension);
    ExpectPoints(d, c.points->first, c.points->second);
    EXPECT_NEAR(d->GetProjectionOffsetOrLineLength1(), c.offset1, 1e-9);
    EXPECT_NEAR(d->GetProjectionExtension1(), c.extension1, 1e-9);
    EXPECT_NEAR(d->GetProjectionOffsetOrLineLength2(), c.offset2, 1e-9);
    EXPECT_NEAR(d->GetProjectionExtension2(), c.extension2, 1e-9);
}

using PointPair = std::pair<gp_Pnt2d, gp_Pnt2d>;

// OverTheFirst: x = 20 is off the second line, which starts at 50, so 50 is measured and the first
// extension is held off by 50 - 20 = 30. BeyondBoth: from 300, the end at 100 is farther than the
// one at 250, and 250 - 100 + 0.5 gives 150.5. EndsOnBothSides: from 30 the nearest ends are 50 on
// the right and 20 on the left, so there is no common position.
INSTANTIATE_TEST_SUITE_P(Cases, ParallelSearchTest,
    ::testing::Values(
        // Both feet: neither extension line.
        SearchCase{"OverBoth", {0, 0}, {100, 0}, {0, 40}, {100, 40}, {30, 20}, PointPair{{30, 0}, {30, 40}}, 0, 0, 0, 0},
        // Over the first only: measured at the second's end, the first extension line held off
        // the first line up to the placement.
        SearchCase{"OverTheFirst", {0, 0}, {100, 0}, {50, 40}, {250, 40}, {20, 20}, PointPair{{50, 0}, {50, 40}}, 30, 0},
        // Beyond both on one side: measured at the end farther from the placement's foot; the
        // other extension line starts past its line's end (150 and the setting's 0.5).
        SearchCase{"BeyondBoth", {0, 0}, {100, 0}, {0, 40}, {250, 40}, {300, 20}, PointPair{{100, 0}, {100, 40}}, 0.5,
            2.5, 150.5, 2.5},
        // The ends on different sides of the placement.
        SearchCase{"EndsOnBothSides", {50, 0}, {100, 0}, {0, 40}, {20, 40}, {30, 60}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Rows that come and go -----------------------------------------------------------------

TEST_F(LinearDimensionCommandTest, ManualInsertsTheTextFilledWithTheMeasuredValue)
{
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(Point(1, 100, 50), 1);
    // Empties the record of bar calls, so the checks below see what choosing the manual option
    // caused and not the set-up of the rows.
    bar.calls.clear();
    ASSERT_EQ(Option(kInputRow, 1), 1);
    // The text row goes in directly after its option, which pushes the value position from 3 to 4
    // and the placement from 4 to 5.
    EXPECT_EQ(RowNames(), Names({"始点", "終点", "寸法値の入力", "(寸法値文字)", "寸法値の位置", "配置点"}));
    const ParameterItemBase* text = Top()->GetParameterItem(3);
    EXPECT_EQ(text->GetType(), ParameterItemTypeText);
    EXPECT_EQ(text->GetId(), 4);
    EXPECT_EQ(text->GetRetention(), 0);
    // As an automatic dimension formats it (two decimals by the default setting).
    EXPECT_EQ(Utf8(RowText(3)), "100.00");
    // Two calls are expected for the one row: its insertion, then an update that shows the text
    // filled in.
    EXPECT_TRUE(bar.Has("insert 3"));
    EXPECT_TRUE(bar.Has("update 3"));
    EXPECT_TRUE(FeatureIds().empty());

    // A typed text is the value.
    ASSERT_EQ(TypeText(3, "R1"), 1);
    // Row 5 is the placement while the text row is present; kPlacementRow would now address the
    // value position.
    ASSERT_EQ(Point(5, 50, 80), 1);
    ASSERT_NE(OnlyDimension(), nullptr);
    EXPECT_EQ(Utf8(OnlyDimension()->GetValueText()), "R1");
    EXPECT_EQ(OnlyDimension()->GetValueTextManualMode(), 1);
    // The inserted row stays over the repeat; an empty text gives an empty value.
    ASSERT_EQ(Top()->GetParameterCount(), 6);
    ASSERT_EQ(Point(0, 0, 100), 1);
    ASSERT_EQ(Point(1, 100, 100), 1);
    // The repeat clears "R1" from the row but keeps the row. The measured value is not filled in
    // again, so the second dimension gets an empty text rather than "100.00".
    EXPECT_EQ(IsParameterEmpty(3), 1);
    ASSERT_EQ(Point(5, 50, 130), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    EXPECT_EQ(Utf8(LastDimension()->GetValueText()), "");

    // Returning to automatic input removes the text row, and the rows below it move back up.
    ASSERT_EQ(Option(kInputRow, 0), 1);
    EXPECT_EQ(RowNames(), Names({"始点", "終点", "寸法値の入力", "寸法値の位置", "配置点"}));
}

TEST_F(LinearDimensionCommandTest, AutomaticValueIsTheMeasuredLength)
{
    // The placement at (150, 20) is beside the box of 100 by 50, so the vertical extent is
    // measured and the text is 50.00, not 100.00.
    ASSERT_EQ(ByPoints(kLinearId, {0, 0}, {100, 50}, {150, 20}), 1);
    EXPECT_EQ(Utf8(OnlyDimension()->GetValueText()), "50.00");
    EXPECT_EQ(OnlyDimension()->GetValueTextManualMode(), 0);
}

TEST_F(LinearDimensionCommandTest, FreePositionAppendsTheTextPoint)
{
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    ASSERT_EQ(Option(kPositionRow, 1), 1);
    EXPECT_EQ(RowNames(), Names({"始点", "終点", "寸法値の入力", "寸法値の位置", "配置点", "寸法値配置点"}));
    // Item ids do not follow the row order: the text point in row 5 has id 6, while the placement
    // above it has id 7.
    EXPECT_EQ(ItemId(5), 6);
    EXPECT_EQ(Top()->GetParameterItem(5)->GetType(), ParameterItemTypePoint);
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(Point(1, 100, 0), 1);
    ASSERT_EQ(Point(kPlacementRow, 50, 30), 1);
    // With a free text position the placement no longer completes the input. The dimension is
    // created when the text point is given.
    EXPECT_TRUE(FeatureIds().empty());
    ASSERT_EQ(Point(5, 140, 60), 1);
    const LinearDimension2dFeature* d = OnlyDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetValueTextPosFreeMode(), DimTextPosFree);
    // The text sits at the given point, not on the dimension line.
    EXPECT_NEAR(d->GetValueTextPoint().Distance(gp_Pnt2d(140, 60)), 0, 1e-9);

    // The leader option keeps the row, option 0 removes it.
    ASSERT_EQ(Option(kPositionRow, 2), 1);
    EXPECT_EQ(Top()->GetParameterCount(), 6);
    ASSERT_EQ(Option(kPositionRow, 0), 1);
    EXPECT_EQ(RowNames(), Names({"始点", "終点", "寸法値の入力", "寸法値の位置", "配置点"}));
}

struct SwitchCase {
    const char* name;
    // Positions given to SelectParameterItem(), applied one after another from the start-point
    // input. {1, 2} goes to the one-feature input first and then to the two-feature one.
    std::vector<int> path; // alternatives chosen in turn
    std::vector<const char*> rows;
};

class SwitchTest : public LinearDimensionCommandTest, public ::testing::WithParamInterface<SwitchCase> { };

// The rows must depend on the last alternative alone and not on the way to it, so a row left over
// from an earlier input shows up in the comparison.
TEST_P(SwitchTest, FirstParameterAlternatives)
{
    const SwitchCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    for (const int alternative : c.path)
        ASSERT_EQ(manager->SelectParameterItem(0, alternative), 1) << alternative;
    std::vector<CString> expected;
    for (const char* row : c.rows)
        expected.push_back(CStringFromUtf8(row));
    EXPECT_EQ(RowNames(), expected);
    // Row 1 is a feature row just in the two-feature input. In the others it is the end point or
    // an option, and the cast below would be wrong.
    if (Top()->GetParameterItem(1)->GetType() == ParameterItemTypeFeature) {
        EXPECT_EQ(ItemId(1), 9);
        EXPECT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(1))->GetFeatureFilter(), 3078u);
    }
}

// The cases cover the six changes between the three inputs, each pair in both directions.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchTest,
    ::testing::Values(SwitchCase{"StartToOne", {1}, {"図形", "寸法値の入力", "寸法値の位置", "配置点"}},
        SwitchCase{"StartToTwo", {2}, {"図形 1", "図形 2", "寸法値の入力", "寸法値の位置", "配置点"}},
        SwitchCase{"OneToTwo", {1, 2}, {"図形 1", "図形 2", "寸法値の入力", "寸法値の位置", "配置点"}},
        SwitchCase{"OneToStart", {1, 0}, {"始点", "終点", "寸法値の入力", "寸法値の位置", "配置点"}},
        SwitchCase{"TwoToOne", {2, 1}, {"図形", "寸法値の入力", "寸法値の位置", "配置点"}},
        SwitchCase{"TwoToStart", {2, 0}, {"始点", "終点", "寸法値の入力", "寸法値の位置", "配置点"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinearDimensionCommandTest, OtherSwitchesAreRefused)
{
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    // Called on the command directly with the alternative that is already current. The next two
    // calls aim at rows other than the first, and none of the three may change the rows.
    EXPECT_EQ(Top()->OnSelectParameterItem(0, 0), 0);
    EXPECT_EQ(Top()->OnSelectParameterItem(kInputRow, 0), 0);
    EXPECT_EQ(Top()->OnSelectParameterItem(1, 0), 0);
    EXPECT_EQ(Top()->GetParameterCount(), 5);
}

TEST_F(LinearDimensionCommandTest, RememberedSetBringsBackRowsAndOptions)
{
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    ASSERT_EQ(manager->SelectParameterItem(0, 2), 1);
    ASSERT_EQ(Option(kInputRow, 1), 1);
    // Row 4 is the value position here, since the manual option chosen just before has inserted
    // its text row at 3.
    ASSERT_EQ(Option(4, 1), 1);
    const int a = AddLine({0, 0}, {100, 0});
    ASSERT_EQ(Pick(0, a, 50, 0), 1);
    EXPECT_EQ(Command()->GetEffectiveKind(), 152);
    manager->EndCommand();
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    // A new run restores the chosen alternative, both options and the two rows they bring with
    // them. The picked line and the kind taken from it are not restored, as the checks after this
    // show.
    EXPECT_EQ(RowNames(),
        Names({"図形 1", "図形 2", "寸法値の入力", "(寸法値文字)", "寸法値の位置", "配置点", "寸法値配置点"}));
    EXPECT_EQ(ListOption(kInputRow), 1);
    EXPECT_EQ(ListOption(4), 1);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(Command()->GetEffectiveKind(), 0);
}

// --- Selection -----------------------------------------------------------------------------

TEST_F(LinearDimensionCommandTest, OneClickedLineStartsTheCommandAtIt)
{
    LinkDrawCommandClasses();
    const int line = AddLine({0, 0}, {100, 0});
    Select(line, FeatureSelectShapePoint, {40, 0});
    // Asked by kind, before a command is started. 150 and 153 are the kinds behind kLinearId and
    // kParallelId.
    EXPECT_EQ(CommandBase::CanExecuteWithSelection(150, &doc), 1);
    EXPECT_EQ(CommandBase::CanExecuteWithSelection(153, &doc), 1);
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    EXPECT_EQ(RowNames(), Names({"図形", "寸法値の入力", "寸法値の位置", "配置点"}));
    int id = -1;
    gp_Pnt2d pick;
    const auto* item = static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(0));
    // The two getters fill id and pick through their arguments, so a failure has to end the test
    // before these are compared.
    ASSERT_TRUE(item->GetFeatureID(id) && item->GetPickPoint(pick));
    EXPECT_EQ(id, line);
    EXPECT_NEAR(pick.Distance(gp_Pnt2d(40, 0)), 0, 1e-9);
    EXPECT_EQ(Top()->IsStartedWithSelection(), 1);
    // The selected line fills the first row of the one-feature input, which has the placement at
    // row 3.
    ASSERT_EQ(Point(3, 50, 30), 1);
    ExpectPoints(LastDimension(), gp_Pnt2d(0, 0), gp_Pnt2d(100, 0));
    // A command started from a selection ends after its one dimension instead of returning to the
    // first row for another.
    EXPECT_EQ(manager->GetRunningCommand(), nullptr);
}

TEST_F(LinearDimensionCommandTest, OtherSelectionsAreNotTaken)
{
    LinkDrawCommandClasses();
    const int line = AddLine({0, 0}, {100, 0});
    const int other = AddLine({0, 50}, {100, 50});
    const int circle = AddCircle({200, 100}, 10);
    // The first case differs from the accepted selection by the rectangle mode alone, the second
    // by having two clicked features.
    struct {
        const char* name;
        std::vector<std::pair<int, FeatureSelectShapeMode>> groups;
    } cases[] = {{"Rectangle", {{line, FeatureSelectShapeRectangle}}},
        {"TwoGroups", {{line, FeatureSelectShapePoint}, {other, FeatureSelectShapePoint}}}};
    for (const auto& c : cases) {
        // Selections would add up over the cases otherwise, and a later case would be refused for
        // the wrong reason.
        doc.GetSelectionManager()->UnselectAll(0);
        for (const auto& [id, mode] : c.groups)
            Select(id, mode, {10, 0});
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(150, &doc), 0) << c.name;
        ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
        // A selection that does not fit does not stop the command; it starts with the ordinary
        // start-point input.
        EXPECT_EQ(RowNames(), Names({"始点", "終点", "寸法値の入力", "寸法値の位置", "配置点"})) << c.name;
        EXPECT_EQ(Top()->IsStartedWithSelection(), 0) << c.name;
        manager->EndCommand();
    }
    // A clicked circle suits the one-feature input but not the two-line one.
    doc.GetSelectionManager()->UnselectAll(0);
    Select(circle, FeatureSelectShapePoint, {210, 100});
    EXPECT_EQ(CommandBase::CanExecuteWithSelection(152, &doc), 1);
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    ASSERT_EQ(manager->SelectParameterItem(0, 2), 1);
    // The selection is still the clicked circle. Offered to the first row of the two-feature input
    // it is refused, and the row stays empty.
    EXPECT_EQ(Top()->TakeSelection(&doc), 0);
    EXPECT_EQ(IsParameterEmpty(0), 1);
}

// --- Drawing scale -------------------------------------------------------------------------

TEST_F(LinearDimensionCommandTest, PartDrawingAtHalfScaleOnThePaper)
{
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    // Half scale: a length of 100 in the part drawing takes up 50 on the paper.
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    const int partId = doc.AddDrawingFeature(part);
    const DrawingFeatureBase* placed = doc.GetDrawingFeatureByID(partId);
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(doc.ActivateDrawingFeature(placed, 0), 1);
    // The paper view edits the part drawing: sizes twice the setting's in its coordinates.
    ASSERT_EQ(ByPoints(kLinearId, {0, 0}, {100, 0}, {50, 30}), 1);
    const LinearDimension2dFeature* d = OnlyDimension();
    ASSERT_NE(d, nullptr);
    // The text is to be 5 high on the paper, so at half scale it is stored as 10 in the part
    // drawing's coordinates. The arrows are enlarged in the same way.
    EXPECT_NEAR(d->GetValueTextHeight(), 2 * 5.0, 1e-9);
    EXPECT_NEAR(d->GetArrowSize1(), 2 * Setting().GetArrowSize1(), 1e-9);
    EXPECT_NEAR(d->GetArrowSize2(), 2 * Setting().GetArrowSize2(), 1e-9);
    // The measured value is not scaled: it stays the length in the part drawing's own coordinates.
    EXPECT_EQ(Utf8(d->GetValueText()), "100.00");
    manager->EndCommand();

    // In the part drawing's own view, the setting's sizes.
    doc.DeleteFeature(FeatureIds().front(), 0);
    view->SetDrawingFeature(placed);
    ASSERT_EQ(ByPoints(kLinearId, {0, 0}, {100, 0}, {50, 30}), 1);
    // Fetched again because the feature that d pointed to has been deleted. That deletion also
    // leaves the new dimension as the single one to find.
    d = OnlyDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->GetValueTextHeight(), 5.0, 1e-9);
    EXPECT_NEAR(d->GetArrowSize1(), Setting().GetArrowSize1(), 1e-9);
    EXPECT_EQ(Utf8(d->GetValueText()), "100.00");
}

// --- Preview -------------------------------------------------------------------------------

TEST_F(LinearDimensionCommandTest, PreviewShowsTheDimensionAClickAdds)
{
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    // Start, end and placement all at the cursor: nothing to measure.
    EXPECT_TRUE(Preview(gp_Pnt2d(50, 50)).empty());
    ASSERT_EQ(Point(0, 100, 100), 1);
    ASSERT_EQ(Point(1, 250, 150), 1);
    const gp_Pnt2d q(180, 200);
    // The preview comes before the click because the click empties the input rows it is built
    // from. The same point q then serves for both.
    const std::vector<QPoint> drawn = Preview(q);
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(Point(kPlacementRow, q.X(), q.Y()), 1);
    const LinearDimension2dFeature* d = OnlyDimension();
    ASSERT_NE(d, nullptr);
    // Compares the drawn points exactly, so the preview must use the same geometry and sizes as
    // the stored dimension.
    EXPECT_EQ(drawn, DrawnAsRubberband(d));
}

TEST_F(LinearDimensionCommandTest, PreviewOverAnUnsuitableFeatureDrawsNothing)
{
    const int vertical = AddLine({100, 50}, {100, 250});
    const int oblique = AddLine({150, 50}, {300, 200});
    ASSERT_EQ(manager->ExecuteCommand(kHorizontalId), 1);
    ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
    // The horizontal command cannot measure a vertical line. The next call has no feature under
    // the cursor, and it draws nothing either.
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 150), vertical).empty());
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty());
    // The oblique line is 150 wide, from x = 150 to 300, so the horizontal command can measure it;
    // the cursor lies on the line.
    EXPECT_FALSE(Preview(gp_Pnt2d(200, 100), oblique).empty());
}

TEST_F(LinearDimensionCommandTest, PreviewOfTwoLinesFollowsTheCursor)
{
    const int a = AddLine({50, 100}, {300, 100});
    const int b = AddLine({80, 200}, {350, 200});
    ASSERT_EQ(manager->ExecuteCommand(kLinearId), 1);
    ASSERT_EQ(manager->SelectParameterItem(0, 2), 1);
    // One line under the cursor for both rows: the same line twice.
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 100), a).empty());
    ASSERT_EQ(Pick(0, a, 100, 100), 1);
    // The cursor over the second line stands for the second pick and the placement at once. That
    // is why the pick and the placement below repeat the same (150, 200) before the two drawings
    // are compared.
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(150, 200), b);
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(Pick(1, b, 150, 200), 1);
    ASSERT_EQ(Point(kPlacementRow, 150, 200), 1);
    ASSERT_NE(LastDimension(), nullptr);
    EXPECT_EQ(drawn, DrawnAsRubberband(LastDimension()));
}

} // namespace
