// The arc-length dimension command.
#include "DimensionCommandTestUtil.h"

#include "ArcDimension2dCommand.h"
#include "ArcDimension2dFeature.h"
#include "PointParameterItem.h"

#include <optional>

using namespace drawcommandtest;

namespace {

constexpr UINT kArcLengthId = 33559;

// Rows: 図形, 始点, 終点, 寸法値の入力, 寸法値の位置, 配置点.
constexpr int kInputRow = 3;
// The position and placement indices hold while no optional row is shown. Choosing the manual
// value inserts a row at 4, which moves the position row to 5 and the placement row to 6.
constexpr int kPositionRow = 4;
constexpr int kPlacementRow = 5;

class ArcDimensionCommandTest : public DimensionCommandTest {
protected:
    // Takes the last id of the drawing as the newest feature. Arcs and circles are features too,
    // so after a run that added nothing the cast meets the source shape and the result is null, as
    // it is for an empty drawing.
    const ArcDimension2dFeature* LastDimension() const
    {
        const std::vector<int> ids = FeatureIds();
        return ids.empty() ? nullptr : dynamic_cast<const ArcDimension2dFeature*>(doc.GetFeature(ids.back()));
    }
    // The result is empty in two cases: the row holds no point item, or the item reports that no
    // point has been given yet.
    std::optional<gp_Pnt2d> PointOf(int index) const
    {
        gp_Pnt2d point;
        const ParameterItemBase* item = Top()->GetParameterItem(index);
        // The type test has to come first, because the static_cast itself checks nothing.
        if (item->GetType() != ParameterItemTypePoint || !static_cast<const PointParameterItem*>(item)->GetPoint(point))
            return std::nullopt;
        return point;
    }
};

// A failed ASSERT leaves just this helper, which keeps the dereference below it from running; the
// calling test goes on.
void ExpectNear(const std::optional<gp_Pnt2d>& actual, const gp_Pnt2d& expected)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->Distance(expected), 0, 1e-9) << actual->X() << ", " << actual->Y();
}

TEST_F(ArcDimensionCommandTest, RowsAsSetUp)
{
    ASSERT_EQ(manager->ExecuteCommand(kArcLengthId), 1);
    EXPECT_EQ(RowNames(), Names({"図形", "始点", "終点", "寸法値の入力", "寸法値の位置", "配置点"}));
    // Item ids do not follow the row order: the shape in row 0 has id 1 and the start point in row
    // 1 has id 0. Ids 4 and 6 are absent here because they belong to the rows that the manual
    // value and the free text position add.
    const int ids[] = {1, 0, 2, 3, 5, 7};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ItemId(i), ids[i]) << i;
        EXPECT_EQ(Top()->GetParameter(i)->GetItemCount(), 1) << i;
        EXPECT_EQ(Top()->GetParameterItem(i)->GetBasePointItemId(), 0xFFFF) << i;
    }
    EXPECT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(0))->GetFeatureFilter(), 24u);
    ExpectValueLists(kInputRow, 3, kPositionRow, 5);
}

// Both arcs cover the same quarter, one drawn from 0 to 90 and the other clockwise from 90 to 0.
// The command must order the ends counter-clockwise for both, so the start is (10, 0) and the end
// (0, 10) each time.
TEST_F(ArcDimensionCommandTest, PickedArcGivesItsEnds)
{
    const int ccw = AddArc({0, 0}, 10, 0, 90);
    const int cw = AddArc({0, 0}, 10, 90, 0, ArcDirectionClockwise);
    ASSERT_EQ(manager->ExecuteCommand(kArcLengthId), 1);
    for (const int arc : {ccw, cw}) {
        // Forgets the calls of the previous pass, so the updates found below come from this pick.
        bar.calls.clear();
        ASSERT_EQ(Pick(0, arc, 7, 7), 1);
        ExpectNear(PointOf(1), gp_Pnt2d(10, 0));
        ExpectNear(PointOf(2), gp_Pnt2d(0, 10));
        EXPECT_TRUE(bar.Has("update 1"));
        EXPECT_TRUE(bar.Has("update 2"));
        // With both ends filled from the arc, the command moves past the two choice rows straight
        // to the placement point.
        EXPECT_EQ(Top()->GetCurrentParameter(), kPlacementRow);
        ASSERT_EQ(Point(kPlacementRow, 14, 14), 1);
        const ArcDimension2dFeature* d = LastDimension();
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->GetStartAngle(), 0, 1e-9);
        EXPECT_NEAR(d->GetEndAngle(), 90, 1e-9);
        EXPECT_NEAR(d->GetRadius(), 10, 1e-9);
        EXPECT_NEAR(d->GetProjectionLength(), 11.422, 5e-3);
        EXPECT_EQ(d->GetLayerID(), layer);
        // Cleared for the next one.
        EXPECT_EQ(IsParameterEmpty(1), 1);
        EXPECT_EQ(IsParameterEmpty(2), 1);
    }
    // Two arcs and one dimension for each.
    EXPECT_EQ(FeatureIds().size(), 4u);
}

// A start given before the arc is picked stays, and the end stays empty as well instead of taking
// the arc's (0, 10): the arc does not fill in half of a pair.
TEST_F(ArcDimensionCommandTest, GivenEndsAreKeptForAnArc)
{
    const int arc = AddArc({0, 0}, 10, 0, 90);
    ASSERT_EQ(manager->ExecuteCommand(kArcLengthId), 1);
    ASSERT_EQ(Point(1, 0, -20), 1);
    ASSERT_EQ(Pick(0, arc, 7, 7), 1);
    ExpectNear(PointOf(1), gp_Pnt2d(0, -20));
    EXPECT_EQ(IsParameterEmpty(2), 1);
}

// One placement click at q and the result it must give for the same quarter arc.
struct PlacementCase {
    const char* name;
    gp_Pnt2d q;
    std::optional<double> length; // the signed projection length; none: the build fails
};

class ArcPlacementTest : public ArcDimensionCommandTest, public ::testing::WithParamInterface<PlacementCase> { };

// The quarter arc 0 to 90 degrees of radius 10 about the origin.
TEST_P(ArcPlacementTest, ProjectionLength)
{
    const PlacementCase& c = GetParam();
    const int arc = AddArc({0, 0}, 10, 0, 90);
    // Empties the history so that the step counts below start from 0, whatever adding the arc left
    // there.
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kArcLengthId), 1);
    ASSERT_EQ(Pick(0, arc, 7, 7), 1);
    const int answer = Point(kPlacementRow, c.q.X(), c.q.Y());
    // A failed build answers 0, adds neither a feature nor an undo step, and empties the shape
    // row, so the user starts again from the pick.
    if (!c.length) {
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(FeatureIds().size(), 1u);
        EXPECT_EQ(UndoSteps(), 0);
        EXPECT_EQ(IsParameterEmpty(0), 1);
        return;
    }
    ASSERT_EQ(answer, 1);
    ASSERT_NE(LastDimension(), nullptr);
    EXPECT_NEAR(LastDimension()->GetProjectionLength(), *c.length, 5e-3);
    EXPECT_EQ(UndoSteps(), 1);
}

// The extension line leaves (10, 0) along the bisector at 45 degrees and must meet the circle
// through q about the origin, so the length is sqrt(|q|^2 - 50) - 7.071. For (14, 14) that is
// sqrt(392 - 50) - 7.071 = 11.422, and for (7, 7) sqrt(98 - 50) - 7.071 = -0.143, negative because
// the circle lies inside the arc. For (3, 3) the root would be of 18 - 50, so there is no meeting
// point.
INSTANTIATE_TEST_SUITE_P(Cases, ArcPlacementTest,
    ::testing::Values(PlacementCase{"Outside", {14, 14}, 11.422},
        PlacementCase{"JustInside", {7, 7}, -0.143},
        PlacementCase{"MissedByTheExtensionLine", {3, 3}, std::nullopt},
        PlacementCase{"OnTheCentre", {0, 0}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the direction of a given end from the centre counts, not its distance. The ends are
// therefore put at radii 20 and 5, both off the circle of radius 10, and must still give the
// angles 350 and 10.
TEST_F(ArcDimensionCommandTest, StretchOfACircle)
{
    const int circle = AddCircle({0, 0}, 10);
    ASSERT_EQ(manager->ExecuteCommand(kArcLengthId), 1);
    ASSERT_EQ(Pick(0, circle, 10, 0), 1);
    // A circle gives no ends of its own.
    EXPECT_EQ(IsParameterEmpty(1), 1);
    const double a = 10 * M_PI / 180;
    ASSERT_EQ(Point(1, 20 * std::cos(a), -20 * std::sin(a)), 1);
    ASSERT_EQ(Point(2, 5 * std::cos(a), 5 * std::sin(a)), 1);
    ASSERT_EQ(Point(kPlacementRow, 15, 0), 1);
    const ArcDimension2dFeature* d = LastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->GetStartAngle(), 350, 1e-9);
    EXPECT_NEAR(d->GetEndAngle(), 10, 1e-9);
    // The extension line from the start runs along the bisector 0 degrees to the circle of
    // radius 15.
    const double s = 10 * std::sin(a);
    // The start lies at (9.848, -1.736). A horizontal line from there reaches the circle of radius
    // 15 at x = sqrt(225 - 3.015) = 14.899, which gives a length of about 5.051.
    EXPECT_NEAR(d->GetProjectionLength(), std::sqrt(225 - s * s) - 10 * std::cos(a), 1e-6);

    // Both ends in one direction: no stretch.
    ASSERT_EQ(Pick(0, circle, 10, 0), 1);
    ASSERT_EQ(Point(1, 20, 0), 1);
    ASSERT_EQ(Point(2, 30, 0), 1);
    EXPECT_EQ(Point(kPlacementRow, 15, 0), 0);
    // The circle and the first dimension; the refused one added nothing.
    EXPECT_EQ(FeatureIds().size(), 2u);
    EXPECT_EQ(IsParameterEmpty(0), 1);
}

// An end on the centre has no direction, yet the command does not fail as it does for two ends in
// one direction. It accepts the placement point, keeps it and goes on running until the end is
// corrected.
TEST_F(ArcDimensionCommandTest, EndOnTheCentreWaits)
{
    const int circle = AddCircle({0, 0}, 10);
    ASSERT_EQ(manager->ExecuteCommand(kArcLengthId), 1);
    ASSERT_EQ(Pick(0, circle, 10, 0), 1);
    ASSERT_EQ(Point(1, 10, 0), 1);
    ASSERT_EQ(Text(2, "0,0"), 1);
    ASSERT_EQ(Point(kPlacementRow, 14, 14), 1);
    EXPECT_EQ(FeatureIds().size(), 1u);
    EXPECT_EQ(manager->GetRunningCommand(), Top());
    EXPECT_EQ(IsParameterEmpty(kPlacementRow), 0);
    // A good end point completes it.
    ASSERT_EQ(Text(2, "0,10"), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    EXPECT_NEAR(LastDimension()->GetProjectionLength(), 11.422, 5e-3);
}

// The first run records the automatic text, and the second, on the same arc, switches to manual
// input and must find that text already filled in.
TEST_F(ArcDimensionCommandTest, ManualStartsAsTheMeasuredLength)
{
    const int arc = AddArc({0, 0}, 10, 0, 90);
    ASSERT_EQ(manager->ExecuteCommand(kArcLengthId), 1);
    ASSERT_EQ(Pick(0, arc, 7, 7), 1);
    ASSERT_EQ(Point(kPlacementRow, 14, 14), 1);
    const CString automatic = LastDimension()->GetValueText();
    // A quarter of a circle of radius 10 is 10 * pi / 2 = 15.708 long. Searching for the number
    // leaves room for other characters around it.
    EXPECT_NE(Utf8(automatic).find("15.71"), std::string::npos) << Utf8(automatic);

    ASSERT_EQ(Pick(0, arc, 7, 7), 1);
    ASSERT_EQ(Option(kInputRow, 1), 1);
    EXPECT_EQ(RowNames(), Names({"図形", "始点", "終点", "寸法値の入力", "(寸法値文字)", "寸法値の位置", "配置点"}));
    EXPECT_EQ(ItemId(4), 4);
    EXPECT_EQ(RowText(4), automatic);
    // The position choice now sits in row 5. Its option 1 adds a row with id 6 after the placement
    // point, and the dimension is built once both points are given.
    ASSERT_EQ(Option(5, 1), 1);
    EXPECT_EQ(ItemId(7), 6);
    ASSERT_EQ(Point(6, 14, 14), 1);
    ASSERT_EQ(Point(7, 30, 30), 1);
    const ArcDimension2dFeature* d = LastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetValueTextManualMode(), 1);
    EXPECT_EQ(d->GetValueText(), automatic);
    EXPECT_EQ(d->GetValueTextPosFreeMode(), DimTextPosFree);
}

// The preview must be taken before the click, since the click completes the dimension and clears
// the rows. The same pixels are then expected from drawing the stored dimension as a rubber band.
TEST_F(ArcDimensionCommandTest, PreviewShowsWhatAClickAdds)
{
    const int arc = AddArc({200, 150}, 50, 0, 90);
    const int circle = AddCircle({100, 100}, 30);
    ASSERT_EQ(manager->ExecuteCommand(kArcLengthId), 1);
    // An arc under the cursor measures its own stretch; a circle has none yet.
    EXPECT_FALSE(Preview(gp_Pnt2d(250, 150), arc).empty());
    EXPECT_TRUE(Preview(gp_Pnt2d(130, 100), circle).empty());
    ASSERT_EQ(Pick(0, arc, 235, 185), 1);
    const gp_Pnt2d q(260, 210);
    const std::vector<QPoint> drawn = Preview(q);
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(Point(kPlacementRow, q.X(), q.Y()), 1);
    ASSERT_NE(LastDimension(), nullptr);
    EXPECT_EQ(drawn, DrawnAsRubberband(LastDimension()));

    // The circle's end point at the cursor: nothing while it meets the start or the centre.
    ASSERT_EQ(Pick(0, circle, 130, 100), 1);
    ASSERT_EQ(Point(1, 130, 100), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(130, 100)).empty());
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 100)).empty());
    EXPECT_FALSE(Preview(gp_Pnt2d(100, 140)).empty());
}

} // namespace
