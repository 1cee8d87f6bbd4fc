// The arc by a centre and two ends.
#include "CurveCommandTestUtil.h"

#include <optional>
#include <string>

using namespace drawcommandtest;

namespace {

constexpr UINT kArcId = 33462;

// Expected circle values, angles in degrees, running counter-clockwise from start to end. An end
// below the start passes through 0: 90 to 0 covers 270 degrees.
struct ExpectedArc {
    double radius, start, end;
};

struct ArcCase {
    const char* name;
    // Played in the order given, which need not be the row order: row 0 is the centre, 1 the
    // radius, 2 the start and 3 the end.
    std::vector<Input> inputs;
    // Ends of the segment that a Pick input refers to; left empty when the case picks nothing.
    Segment segment;
    std::optional<ExpectedArc> arc; // none: the last input is refused
};

using ArcCommandTest = CurveCommandTest;

class ArcCaseTest : public ArcCommandTest, public ::testing::WithParamInterface<ArcCase> { };

// Replays one case and compares the arc it produced. For a case without an expected arc, Replay
// has to return null.
TEST_P(ArcCaseTest, AboutTheOrigin)
{
    const ArcCase& c = GetParam();
    const Feature2dBase* arc = Replay(kArcId, c.inputs, c.segment);
    if (!c.arc) {
        EXPECT_EQ(arc, nullptr);
        return;
    }
    ExpectArc(arc, gp_Pnt2d(0, 0), c.arc->radius, c.arc->start, c.arc->end, ArcDirectionCounterClockwise);
}

const Input kCenter = Typed(0, 0, "0, 0");
const Input kThrough = At(1, 10, 0);

// The expected angles follow from directions seen from the centre. In ByPointsAndRadius the points
// (0, 5) and (-3, -3) give 90 and 225, and their distances do not matter because the radius is
// typed as 7. A picked segment counts as an endless line: y = 5 meets the circle of radius 10 at x
// = 8.66 or -8.66, and the crossing nearer the pick at x = 21 lies at 30 degrees. Likewise x = 5
// picked at y = -21 gives 300. The line y = 15 lies outside the radius, so that case is refused.
INSTANTIATE_TEST_SUITE_P(Cases, ArcCaseTest,
    ::testing::Values(
        // Counter-clockwise from 90 through 180 and 270 to 0: three quarters.
        ArcCase{"AnglesNinetyToZero", {kCenter, kThrough, Typed(2, 1, "90"), Typed(3, 1, "0")}, {}, ExpectedArc{10, 90, 0}},
        ArcCase{"EqualAngles", {kCenter, kThrough, Typed(2, 1, "45"), Typed(3, 1, "45")}, {}, {}},
        ArcCase{"ByPointsAndRadius", {kCenter, At(2, 0, 5), At(3, -3, -3), Typed(1, 1, "7")}, {}, ExpectedArc{7, 90, 225}},
        // Every row is asked for before the radius is refused.
        ArcCase{"RadiusZero", {kCenter, Typed(1, 1, "0"), Typed(2, 1, "90"), Typed(3, 1, "0")}, {}, {}},
        ArcCase{"RadiusZeroLast", {kCenter, Typed(2, 1, "90"), Typed(3, 1, "0"), Typed(1, 1, "0")}, {}, {}},
        ArcCase{"StartPickedOnTheSegmentsExtension", {kCenter, kThrough, Pick(2, 21, 5), Typed(3, 1, "180")},
            std::pair{gp_Pnt2d(20, 5), gp_Pnt2d(30, 5)}, ExpectedArc{10, 30, 180}},
        ArcCase{"EndPickedNearestThePick", {kCenter, kThrough, Typed(2, 1, "90"), Pick(3, 5, -21)},
            std::pair{gp_Pnt2d(5, -30), gp_Pnt2d(5, -20)}, ExpectedArc{10, 90, 300}},
        ArcCase{"PickedSegmentMissesTheCircle", {kCenter, kThrough, Typed(3, 1, "180"), Pick(2, 21, 15)},
            std::pair{gp_Pnt2d(20, 15), gp_Pnt2d(30, 15)}, {}},
        // An end on the centre has the direction 0.
        ArcCase{"EndPointOnTheCentre", {kCenter, kThrough, Typed(2, 1, "90"), At(3, 0, 0)}, {}, ExpectedArc{10, 90, 0}}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

// Entries with the same first number are alternative ways to fill one row, and their order is the
// choice index that Typed, Pick and Choose use: for the start, 0 is a point, 1 an angle and 2 a
// feature.
TEST_F(ArcCommandTest, Rows)
{
    ASSERT_EQ(manager->ExecuteCommand(kArcId), 1);
    ASSERT_EQ(Top()->GetKind(), 80);
    ExpectRows({{0, 0, ParameterItemTypePoint, "中心点"},
        {1, 1, ParameterItemTypePoint, "通過点", 0},
        {1, 2, ParameterItemTypeLength, "半径"},
        {2, 3, ParameterItemTypePoint, "始点", 0},
        {2, 4, ParameterItemTypeAngle, "開始角"},
        {2, 5, ParameterItemTypeFeature, "開始図形"},
        {3, 6, ParameterItemTypePoint, "終点", 0},
        {3, 7, ParameterItemTypeAngle, "終了角"},
        {3, 8, ParameterItemTypeFeature, "終了図形"}});
    EXPECT_EQ(Top()->GetParameter(3)->GetItem(2)->GetDescription(),
        CStringFromUtf8("円弧の終点を決める図形を選択します。選択した図形との交点が終点になります。"));
}

// The pick has to be taken in paper coordinates. On the paper the segment lies 5 above the centre
// (100, 100), which on radius 10 gives a start of 30 degrees. With the part's own y = 10 the line
// would be 90 away from the centre and miss the circle.
TEST_F(ArcCommandTest, PickedInAPartDrawingWhileThePaperIsActive)
{
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    ASSERT_EQ(part->SetOrigin(gp_Pnt2d(100, 100)), 1);
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    // At half scale the part's segment (0, 10)-(20, 10) runs from (100, 105) to (110, 105) on the paper.
    const int segment = AddLine(gp_Pnt2d(0, 10), gp_Pnt2d(20, 10), doc.GetDrawingFeatureByID(partId));
    ASSERT_GT(segment, 0);
    ASSERT_EQ(doc.GetActiveDrawingFeature(), paper);
    ASSERT_EQ(manager->ExecuteCommand(kArcId), 1);
    ASSERT_EQ(Point(0, 100, 100), 1);
    ASSERT_EQ(Point(1, 110, 100), 1);
    ASSERT_EQ(Give({Pick(2, 101, 105), Typed(3, 1, "180")}, segment), 1);
    const std::vector<int> ids = FeatureIds();
    // The one listed feature is the new arc; the part's segment is not in this list.
    ASSERT_EQ(ids.size(), 1u);
    ExpectArc(doc.GetFeature(ids[0]), gp_Pnt2d(100, 100), 10, 30, 180, ArcDirectionCounterClockwise);
    // The picked segment itself is left as it was.
    ExpectLine(doc.GetFeature(segment), gp_Pnt2d(0, 10), gp_Pnt2d(20, 10));
}

// --- The band ------------------------------------------------------------------------------

const gp_Pnt2d kMid(200, 150);

// Follows the preview through each stage of the input. The first cursor is (60, 80) away from the
// centre, hence the radius of 100; once the through point is stored, the cursor no longer changes
// the circle.
TEST_F(ArcCommandTest, WholeCircleUntilAnEndThenTowardsTheCursor)
{
    ASSERT_EQ(manager->ExecuteCommand(kArcId), 1);
    ASSERT_EQ(Point(0, kMid.X(), kMid.Y()), 1);
    // The through point follows the cursor.
    ExpectTraced(Preview(gp_Pnt2d(260, 230)), CirclePoints(kMid, 100));
    ASSERT_EQ(Point(1, 300, 150), 1);
    ExpectTraced(Preview(gp_Pnt2d(20, 20)), CirclePoints(kMid, 100));

    // Choosing the angle for the start does not narrow the band; it stays a whole circle until a
    // start value is stored.
    Choose(2, 1);
    ExpectTraced(Preview(gp_Pnt2d(20, 20)), CirclePoints(kMid, 100));
    ASSERT_EQ(Text(2, "0"), 1);
    ExpectTraced(Preview(gp_Pnt2d(200, 250)), CirclePoints(kMid, 100, 0, 90));
    // The cursor is only 50 from the centre, yet the band keeps radius 100: for the end, only the
    // direction counts.
    ExpectTraced(Preview(gp_Pnt2d(150, 150)), CirclePoints(kMid, 100, 0, 180));
    // The end on the centre: nothing, though Execute would take its direction as 0.
    ASSERT_EQ(Text(2, "90"), 1);
    // The cursor lies in direction 0, written as 360 here so that the traced points run upwards
    // from 90 over three quarters.
    ExpectTraced(Preview(gp_Pnt2d(300, 150)), CirclePoints(kMid, 100, 90, 360));
    EXPECT_TRUE(Preview(kMid).empty());
    // An end angle has no live value.
    Choose(3, 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 250)).empty());
    // Previewing alone must leave no feature in the document.
    EXPECT_TRUE(FeatureIds().empty());
}

// A typed radius has no value to follow the cursor with, so nothing is drawn before it is stored.
// Afterwards the band keeps radius 50, though the cursor is 100 from the centre.
TEST_F(ArcCommandTest, BandOfATypedRadiusOnlyOnceStored)
{
    ASSERT_EQ(manager->ExecuteCommand(kArcId), 1);
    ASSERT_EQ(Point(0, kMid.X(), kMid.Y()), 1);
    Choose(1, 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(260, 230)).empty());
    ASSERT_EQ(Text(1, "50"), 1);
    ExpectTraced(Preview(gp_Pnt2d(260, 230)), CirclePoints(kMid, 50));
    // A start on the centre does not stop the band: its direction is 0.
    ASSERT_EQ(Point(2, kMid.X(), kMid.Y()), 1);
    ExpectTraced(Preview(gp_Pnt2d(200, 250)), CirclePoints(kMid, 50, 0, 90));
}

// The line runs 50 above the centre of a circle of radius 100, so it crosses at x = 113.4 and x =
// 286.6. The cursor at x = 120 takes the first crossing, 150 degrees, and the one at x = 280 takes
// the second, 30 degrees.
TEST_F(ArcCommandTest, BandToTheFeatureUnderTheCursor)
{
    // Crosses the circle at 30 and 150 degrees.
    const int segment = AddLine(gp_Pnt2d(100, 200), gp_Pnt2d(300, 200));
    ASSERT_GT(segment, 0);
    ASSERT_EQ(manager->ExecuteCommand(kArcId), 1);
    ASSERT_EQ(Point(0, kMid.X(), kMid.Y()), 1);
    ASSERT_EQ(Point(1, 300, 150), 1);
    Choose(2, 1);
    ASSERT_EQ(Text(2, "0"), 1);
    Choose(3, 2);
    // With the feature choice active, a cursor position alone is not enough, even on the line; the
    // preview needs the feature under it as well.
    EXPECT_TRUE(Preview(gp_Pnt2d(120, 200)).empty());
    ExpectTraced(Preview(gp_Pnt2d(120, 200), segment), CirclePoints(kMid, 100, 0, 150));
    ExpectTraced(Preview(gp_Pnt2d(280, 200), segment), CirclePoints(kMid, 100, 0, 30));
}

} // namespace
