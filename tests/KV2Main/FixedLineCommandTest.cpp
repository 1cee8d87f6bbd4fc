// The angled, horizontal, vertical and infinite line commands.
#include "DrawCommandTestUtil.h"

#include "Circle2dFeature.h"
#include "FeatureParameterItem.h"
#include "InfiniteLine2dFeature.h"
#include "PointParameterItem.h"
#include "SemiInfiniteLine2dFeature.h"

#include <cmath>
#include <optional>

using namespace drawcommandtest;

namespace {

// Drives the line commands through their parameters by index, then checks the lines that were
// added and the rows the command offers. The end row has alternatives such as a point, a length or
// a picked feature; SelectParameterItem switches between them and may insert or remove a row, so
// it comes before that row's value is set. Whichever value arrives last runs the step, and a
// refused step returns 0 and adds no line. The fixtures build on one shared base that supplies the
// document, the command manager and the recording command bar.
constexpr UINT kHorizontalId = 33414;
constexpr UINT kVerticalId = 33413;
constexpr UINT kHorizontalVerticalId = 33415;
constexpr UINT kAngledId = 33420;
constexpr UINT kInfiniteId = 33522;
constexpr UINT kSemiInfiniteId = 33523;

// --- Horizontal and vertical lines ---------------------------------------------------------

struct HorizontalVerticalCase {
    const char* name;
    UINT commandId;
    gp_Pnt2d end;
    // Left empty when the end point must be refused.
    std::optional<gp_Pnt2d> result;
};

class HorizontalVerticalTableTest : public DrawCommandTest, public ::testing::WithParamInterface<HorizontalVerticalCase> { };

// The start is always the origin, so the end in each case is also the offset that decides
// direction and length.
TEST_P(HorizontalVerticalTableTest, FromTheOriginToTheEnd)
{
    const HorizontalVerticalCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(c.commandId), 1);
    ASSERT_EQ(Point(0, 0, 0), 1);
    const int accepted = Point(1, c.end.X(), c.end.Y());
    if (c.result) {
        EXPECT_EQ(accepted, 1);
        ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), *c.result);
    } else {
        EXPECT_EQ(accepted, 0);
        EXPECT_TRUE(FeatureIds().empty());
        // The refused end point is not kept, so its row is ready for another one.
        EXPECT_EQ(IsParameterEmpty(1), 1);
    }
}

// A fixed direction drops the other coordinate: (5, 7) gives (5, 0) or (0, 7), and nothing is left
// of (0, 7) for a horizontal line. The combined command follows the larger offset by absolute
// value: 6 against 5 is vertical, 4.9 against 5 horizontal, and (-5, -6) goes down to (0, -6). The
// names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, HorizontalVerticalTableTest,
    ::testing::Values(HorizontalVerticalCase{"Horizontal", kHorizontalId, {5, 7}, gp_Pnt2d(5, 0)},
        HorizontalVerticalCase{"HorizontalStraightAbove", kHorizontalId, {0, 7}, {}},
        HorizontalVerticalCase{"Vertical", kVerticalId, {5, 7}, gp_Pnt2d(0, 7)},
        HorizontalVerticalCase{"VerticalBeside", kVerticalId, {5, 0}, {}},
        HorizontalVerticalCase{"EitherSteep", kHorizontalVerticalId, {5, 6}, gp_Pnt2d(0, 6)},
        HorizontalVerticalCase{"EitherFlat", kHorizontalVerticalId, {5, 4.9}, gp_Pnt2d(5, 0)},
        HorizontalVerticalCase{"EitherSteepDown", kHorizontalVerticalId, {-5, -6}, gp_Pnt2d(0, -6)},
        HorizontalVerticalCase{"EitherOnTheStart", kHorizontalVerticalId, {0, 0}, {}}),
    [](const ::testing::TestParamInfo<HorizontalVerticalCase>& info) { return std::string(info.param.name); });

class HorizontalVerticalLineTest : public DrawCommandTest {
protected:
    // Gives an item id, not a row index: the pass point has id 4 although it sits in row 2.
    int StartBasePoint() const { return Top()->GetParameterItem(0)->GetBasePointItemId(); }
};

TEST_F(HorizontalVerticalLineTest, RowsAndTheirAlternatives)
{
    ASSERT_EQ(manager->ExecuteCommand(kHorizontalId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 2);
    EXPECT_EQ(StartBasePoint(), 1);
    const CommandParameter* end = Top()->GetParameter(1);
    // Row 1 is one parameter with three alternatives: a point, a length and a picked feature. Ids
    // belong to the alternatives, so the id found in row 1 tells which one is chosen.
    ASSERT_EQ(end->GetItemCount(), 3);
    EXPECT_EQ(end->GetItem(0)->GetBasePointItemId(), 0);
    EXPECT_EQ(end->GetItem(1)->GetType(), ParameterItemTypeLength);
    EXPECT_EQ(end->GetItem(1)->GetId(), 2);
    const auto* feature = static_cast<const FeatureParameterItem*>(end->GetItem(2));
    EXPECT_EQ(feature->GetId(), 3);
    EXPECT_EQ(feature->GetFeatureFilter(), 0xDFEu);
    EXPECT_EQ(feature->GetName(), CStringFromUtf8("図形"));
}

TEST_F(HorizontalVerticalLineTest, LengthTowardsThePassPoint)
{
    ASSERT_EQ(manager->ExecuteCommand(kHorizontalId), 1);
    // Choosing the length also adds the pass point as row 2, which the last value below is written
    // to.
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(manager->SetLengthParameter(1, 10), 1);
    // A start and a length leave two possible directions, so the command must wait for the pass
    // point.
    EXPECT_TRUE(FeatureIds().empty());
    // Only the side matters: x = -1 lies left of the start, so the line runs 10 to the left.
    // Neither the distance to the pass point nor its y changes the result.
    EXPECT_EQ(Point(2, -1, 3), 1);
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(-10, 0));
    // The pass-point row stays with the length alternative.
    EXPECT_EQ(Top()->GetParameterCount(), 3);
    EXPECT_EQ(ItemId(1), 2);
}

TEST_F(HorizontalVerticalLineTest, ThePassPointComesAndGoesWithTheLength)
{
    // A length needs a pass point, while an end point or a picked feature does not. The test walks
    // through the switches and checks that the row count, the start's base point and the command
    // bar follow.
    ASSERT_EQ(manager->ExecuteCommand(kHorizontalVerticalId), 1);
    EXPECT_EQ(manager->SelectParameterItem(0, 0), 0);
    EXPECT_EQ(manager->SelectParameterItem(1, 0), 0); // already current

    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    const ParameterItemBase* pass = Top()->GetParameterItem(2);
    EXPECT_EQ(pass->GetId(), 4);
    EXPECT_EQ(pass->GetType(), ParameterItemTypePoint);
    EXPECT_EQ(pass->GetName(), CStringFromUtf8("通過点"));
    EXPECT_EQ(pass->GetBasePointItemId(), 0);
    // The start now refers to the pass point instead of the end point, because row 1 holds a
    // length and no position.
    EXPECT_EQ(StartBasePoint(), 4);
    EXPECT_TRUE(bar.Has("insert 2"));

    ASSERT_EQ(manager->SelectParameterItem(1, 0), 1);
    EXPECT_EQ(Top()->GetParameterCount(), 2);
    EXPECT_EQ(StartBasePoint(), 1);
    EXPECT_TRUE(bar.Has("remove 2"));

    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    // Leaving the length for the feature must remove the pass point just as going back to the end
    // point does.
    ASSERT_EQ(manager->SelectParameterItem(1, 2), 1);
    EXPECT_EQ(Top()->GetParameterCount(), 2);
    EXPECT_EQ(StartBasePoint(), 0xFFFF);
    // Neither the feature nor the point has an extra row, so this switch leaves the count alone.
    ASSERT_EQ(manager->SelectParameterItem(1, 0), 1);
    EXPECT_EQ(Top()->GetParameterCount(), 2);
}

TEST_F(HorizontalVerticalLineTest, ARestartBringsBackTheLengthWithItsPassPoint)
{
    ASSERT_EQ(manager->ExecuteCommand(kVerticalId), 1);
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    // Ends the command before any value is given; the chosen alternative alone must be remembered
    // for the next start.
    manager->EndCommand();
    ASSERT_EQ(manager->ExecuteCommand(kVerticalId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    EXPECT_EQ(ItemId(1), 2);
    EXPECT_EQ(ItemId(2), 4);
    EXPECT_EQ(StartBasePoint(), 4);
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(manager->SetLengthParameter(1, 4), 1);
    // For a vertical line only the pass point's y counts: -1 is below the start, so the length 4
    // runs down to (0, -4) despite x = 9.
    EXPECT_EQ(Point(2, 9, -1), 1);
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(0, -4));
}

TEST_F(HorizontalVerticalLineTest, UpToAPickedCircle)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(20, 0));
    circle.SetRadius(5);
    circle.SetLayerID(layer);
    const int id = doc.AddFeature(&circle, doc.GetActiveDrawingFeature(), 0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(manager->ExecuteCommand(kHorizontalId), 1);
    ASSERT_EQ(manager->SelectParameterItem(1, 2), 1);
    ASSERT_EQ(Point(0, 0, 0), 1);
    // The circle meets the x axis at 15 and 25. The pick at (26, 1) is nearer to 25, so the line
    // ends on the far side.
    EXPECT_EQ(manager->SetFeatureParameter(1, id, gp_Pnt2d(26, 1)), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectLine(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(0, 0), gp_Pnt2d(25, 0));
}

// --- Angled lines --------------------------------------------------------------------------

class AngledLineTest : public DrawCommandTest {
protected:
    void SetUp() override
    {
        // Each test starts with the angle in row 0 already filled and can overwrite it, as the
        // part drawing test does with 0. If an ASSERT fails here, the test body is not run.
        ASSERT_EQ(manager->ExecuteCommand(kAngledId), 1);
        ASSERT_EQ(manager->SetAngleParameter(0, 30), 1);
    }
    int AddCircle(const gp_Pnt2d& centre, double radius)
    {
        Circle2dFeature circle;
        circle.SetCenterPoint(centre);
        circle.SetRadius(radius);
        circle.SetLayerID(layer);
        return doc.AddFeature(&circle, doc.GetActiveDrawingFeature(), 0);
    }
    // The point at signed distance t from the origin along 30 degrees; a negative t lies on the
    // opposite side.
    static gp_Pnt2d At30(double t) { return gp_Pnt2d(t * std::cos(M_PI / 6), t * std::sin(M_PI / 6)); }
};

TEST_F(AngledLineTest, RowsInOrder)
{
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    EXPECT_EQ(Top()->GetParameterItem(0)->GetType(), ParameterItemTypeAngle);
    EXPECT_EQ(Top()->GetParameterItem(0)->GetRetention(), 1);
    EXPECT_EQ(Top()->GetParameterItem(1)->GetId(), 1);
    // The end row again offers a point, a length and a feature, but there is no pass point: the
    // angle already fixes the direction, and a length's sign picks the side.
    const CommandParameter* end = Top()->GetParameter(2);
    ASSERT_EQ(end->GetItemCount(), 3);
    EXPECT_EQ(end->GetItem(0)->GetId(), 2);
    EXPECT_EQ(end->GetItem(1)->GetId(), 3);
    EXPECT_EQ(end->GetItem(2)->GetId(), 4);
    EXPECT_EQ(static_cast<const FeatureParameterItem*>(end->GetItem(2))->GetFeatureFilter(), 0xDFEu);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Top()->GetParameterItem(i)->GetBasePointItemId(), 0xFFFF);
}

TEST_F(AngledLineTest, TheAngleSurvivesEachLine)
{
    ASSERT_EQ(Point(1, 0, 0), 1);
    ASSERT_EQ(Point(2, 10, 0), 1);
    // The end point (10, 0) is not on the 30 degree line, so it is projected at a right angle: 10
    // cos 30 = 8.66 along the line, which ends at (7.5, 4.33).
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), At30(10 * std::cos(M_PI / 6)));
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    // The kept angle is skipped, so the next line begins with its start point.
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);

    ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
    ASSERT_EQ(Point(1, 5, 5), 1);
    // A negative length goes backwards: from (5, 5) the line ends at about (3.27, 4).
    ASSERT_EQ(manager->SetLengthParameter(2, -2), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    const gp_Pnt2d back = At30(-2);
    ExpectLine(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(5, 5), gp_Pnt2d(5 + back.X(), 5 + back.Y()));
}

TEST_F(AngledLineTest, APickedCircleEndsAtTheMeetingNearestThePick)
{
    const int circle = AddCircle(gp_Pnt2d(20, 0), 15);
    ASSERT_GT(circle, 0);
    // t^2 - 2 t 20 cos 30 + 20^2 - 15^2 = 0
    const double b = 20 * std::cos(M_PI / 6);
    // The constant is 400 - 225 = 175. With b about 17.32 the roots are 17.32 -/+ 11.18, so the
    // line meets the circle at about 6.14 and 28.50 from the start.
    const double nearT = b - std::sqrt(b * b - 175);
    const double farT = b + std::sqrt(b * b - 175);
    ASSERT_EQ(manager->SelectParameterItem(2, 2), 1);
    ASSERT_EQ(Point(1, 0, 0), 1);
    // The far meeting lies at about (24.7, 14.3) and the near one at (5.3, 3.1); this pick is
    // closer to the far one.
    EXPECT_EQ(manager->SetFeatureParameter(2, circle, gp_Pnt2d(34, 6)), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectLine(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(0, 0), At30(farT));

    // The feature alternative stays chosen after a line, so the second one needs only a start and
    // a pick.
    ASSERT_EQ(Point(1, 0, 0), 1);
    EXPECT_EQ(manager->SetFeatureParameter(2, circle, gp_Pnt2d(6, 1)), 1);
    ASSERT_EQ(FeatureIds().size(), 3u);
    ExpectLine(doc.GetFeature(FeatureIds()[2]), gp_Pnt2d(0, 0), At30(nearT));
    EXPECT_EQ(doc.GetFeatureType(circle), FeatureTypeCircle);
}

TEST_F(AngledLineTest, ASegmentTheLineMissesIsMetOnItsExtension)
{
    const int segment = AddLine(gp_Pnt2d(10, -5), gp_Pnt2d(10, -1));
    ASSERT_EQ(manager->SelectParameterItem(2, 2), 1);
    ASSERT_EQ(Point(1, 0, 0), 1);
    EXPECT_EQ(manager->SetFeatureParameter(2, segment, gp_Pnt2d(10, -3)), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    // At x = 10 the line is at y = 5.77, above the segment, which stops at y = -1. The end is
    // therefore taken on the segment's extension.
    ExpectLine(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(0, 0), gp_Pnt2d(10, 10 * std::tan(M_PI / 6)));
}

TEST_F(AngledLineTest, AFeatureDeletedBeforeTheStepGivesNothing)
{
    const int segment = AddLine(gp_Pnt2d(10, -5), gp_Pnt2d(10, -1));
    ASSERT_EQ(manager->SelectParameterItem(2, 2), 1);
    // Accepted, because the start is still open and the pick is only held. The feature is needed
    // later, when the start runs the step.
    ASSERT_EQ(manager->SetFeatureParameter(2, segment, gp_Pnt2d(10, -3)), 1);
    ASSERT_EQ(doc.DeleteFeature(segment, 0), 1);
    // Drops the entries made so far, so that the zero checked below speaks for the refused step
    // alone.
    doc.ClearUndoRedoHistory();
    EXPECT_EQ(Point(1, 0, 0), 0);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(UndoSteps(), 0);
    // The start that ran into the missing feature is refused along with the step, and its row is
    // empty again.
    EXPECT_EQ(IsParameterEmpty(1), 1);
}

TEST_F(AngledLineTest, APartDrawingLineIsUsedInPaperCoordinates)
{
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    ASSERT_EQ(part->SetOrigin(gp_Pnt2d(100, 0)), 1);
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    const DrawingFeatureBase* placed = doc.GetDrawingFeatureByID(partId);
    // Local x 20 lies at paper x 110.
    const int picked = AddLine(gp_Pnt2d(20, -40), gp_Pnt2d(20, 40), placed);
    ASSERT_GT(picked, 0);
    // Adding the part must not have made it the active drawing, since the new line is expected on
    // the paper.
    ASSERT_EQ(doc.GetActiveDrawingFeature(), paper);

    // Replaces the 30 degrees from SetUp, so the line runs along the x axis and its end shows the
    // converted x directly.
    ASSERT_EQ(manager->SetAngleParameter(0, 0), 1);
    ASSERT_EQ(manager->SelectParameterItem(2, 2), 1);
    ASSERT_EQ(Point(1, 0, 0), 1);
    EXPECT_EQ(manager->SetFeatureParameter(2, picked, gp_Pnt2d(110, 3)), 1);
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(110, 0));
    // The picked line is only read: its ends are still in the part's own coordinates, and the part
    // has gained no feature.
    ExpectLine(doc.GetFeature(picked), gp_Pnt2d(20, -40), gp_Pnt2d(20, 40));
    EXPECT_EQ(FeatureIds(placed).size(), 1u);
}

// --- Infinite lines ------------------------------------------------------------------------

TEST_F(DrawCommandTest, InfiniteLineThroughThePassPoint)
{
    ASSERT_EQ(manager->ExecuteCommand(kInfiniteId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 2);
    EXPECT_EQ(Top()->GetParameterItem(0)->GetBasePointItemId(), 1);
    EXPECT_EQ(Top()->GetParameterItem(1)->GetName(), CStringFromUtf8("通過点"));
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(Point(1, 1, 1), 1);
    const Feature2dBase* feature = OnlyFeature();
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeInfiniteLine);
    const auto* line = static_cast<const InfiniteLine2dFeature*>(feature);
    EXPECT_TRUE(line->GetPoint().IsEqual(gp_Pnt2d(0, 0), 1e-12));
    // The pass point gives only a direction, stored at unit length: (1, 1) becomes (0.707, 0.707).
    EXPECT_NEAR(line->GetDirection().X(), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(line->GetDirection().Y(), std::sqrt(0.5), 1e-12);
    EXPECT_EQ(line->GetLayerID(), layer);
}

TEST_F(DrawCommandTest, SemiInfiniteLineFromTheStart)
{
    ASSERT_EQ(manager->ExecuteCommand(kSemiInfiniteId), 1);
    ASSERT_EQ(Point(0, 2, 3), 1);
    ASSERT_EQ(Point(1, 2, -1), 1);
    const Feature2dBase* feature = OnlyFeature();
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeSemiInfiniteLine);
    const auto* ray = static_cast<const SemiInfiniteLine2dFeature*>(feature);
    // The ray begins at the first point and runs towards the second: from (2, 3) to (2, -1) is (0,
    // -4), or (0, -1) at unit length.
    EXPECT_TRUE(ray->GetPoint().IsEqual(gp_Pnt2d(2, 3), 1e-12));
    EXPECT_NEAR(ray->GetDirection().X(), 0, 1e-12);
    EXPECT_NEAR(ray->GetDirection().Y(), -1, 1e-12);
}

TEST_F(DrawCommandTest, InfiniteLineOfEqualPointsIsRefusedButOfNearOnesAdded)
{
    ASSERT_EQ(manager->ExecuteCommand(kInfiniteId), 1);
    ASSERT_EQ(Point(0, 5, 5), 1);
    // Equal points give no direction. The start stays in row 0 after this refusal, so the next
    // attempt supplies only the pass point.
    EXPECT_EQ(Point(1, 5, 5), 0);
    EXPECT_TRUE(FeatureIds().empty());
    // An offset of 1e-8 is still enough for a direction, so only truly equal points may be
    // refused, not merely close ones.
    EXPECT_EQ(Point(1, 5 + 1e-8, 5), 1);
    ASSERT_EQ(FeatureIds().size(), 1u);
    EXPECT_NEAR(static_cast<const InfiniteLine2dFeature*>(OnlyFeature())->GetDirection().X(), 1, 1e-12);
}

} // namespace
