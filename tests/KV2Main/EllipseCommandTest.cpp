// The ellipse and elliptic-arc commands.
#include "CurveCommandTestUtil.h"

#include <optional>
#include <string>

using namespace drawcommandtest;

namespace {

// Checks the ellipse and elliptic-arc commands from three sides: the feature made by a series of
// inputs, the parameter rows offered, and the band drawn while the cursor moves. Both commands
// take the centre as parameter 0, the two radii as 1 and 2 and the rotation as 3; the arc adds its
// start and end as 4 and 5. Within a parameter the items are alternatives, so a radius can come
// from a point or from typed text. The inputs may arrive in another order, and the last one
// completes the feature or is refused.
constexpr UINT kEllipseId = 33482;
constexpr UINT kEllipseArcId = 33492;

// Major is the larger radius, whichever parameter gave it. Angles are in degrees; the arc's start
// is counted from the rotation, so a start point in the direction 30 with rotation 30 gives 0.
struct ExpectedEllipse {
    double major, minor, rotation;
    double start = 0, end = 0; // the arc's
};

struct EllipseCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    UINT command;
    std::vector<Input> inputs;
    std::optional<ExpectedEllipse> made = {}; // none: the last input is refused
    // The ends of the line that a Pick input refers to; cases without a Pick leave it out.
    Segment segment = {};
};

class EllipseCaseTest : public CurveCommandTest, public ::testing::WithParamInterface<EllipseCase> { };

TEST_P(EllipseCaseTest, AboutTheOrigin)
{
    const EllipseCase& c = GetParam();
    const Feature2dBase* feature = Replay(c.command, c.inputs, c.segment);
    // A refused input leaves no feature at all, not one with default values.
    if (!c.made) {
        EXPECT_EQ(feature, nullptr);
        return;
    }
    ASSERT_NE(feature, nullptr);
    if (c.command == kEllipseId) {
        // The type is asserted before the cast, because static_cast would not notice a wrong one.
        ASSERT_EQ(feature->GetFeatureType(), FeatureTypeEllipse);
        const auto* ellipse = static_cast<const Ellipse2dFeature*>(feature);
        EXPECT_NEAR(ellipse->GetCenterPoint().Distance(gp_Pnt2d(0, 0)), 0, 1e-9);
        EXPECT_NEAR(ellipse->GetMajorRadius(), c.made->major, 1e-9);
        EXPECT_NEAR(ellipse->GetMinorRadius(), c.made->minor, 1e-9);
        EXPECT_NEAR(ellipse->GetAngle(), c.made->rotation, 1e-7);
        return;
    }
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeEllipseArc);
    const auto* arc = static_cast<const EllipseArc2dFeature*>(feature);
    EXPECT_NEAR(arc->GetCenterPoint().Distance(gp_Pnt2d(0, 0)), 0, 1e-9);
    EXPECT_NEAR(arc->GetMajorRadius(), c.made->major, 1e-9);
    EXPECT_NEAR(arc->GetMinorRadius(), c.made->minor, 1e-9);
    EXPECT_NEAR(arc->GetAngle(), c.made->rotation, 1e-7);
    EXPECT_NEAR(arc->GetStartAngle(), c.made->start, 1e-7);
    EXPECT_NEAR(arc->GetEndAngle(), c.made->end, 1e-7);
    // The arc runs counterclockwise from start to end, which settles which of the two parts of the
    // ellipse is meant.
    EXPECT_EQ(arc->GetDirection(), ArcDirectionCounterClockwise);
}

const Input kCenter = Typed(0, 0, "0, 0");

// Where an input is to be refused, it stands last, so the missing feature is due to it. The picked
// line y = x meets the 20 by 10 ellipse where 5x² = 400, at x = ±8.94, inside its ends at ±12.
// Picking near (10, 10) takes the crossing at 45 degrees, near (-10, -10) the one at 225. The
// angle is the polar one; the ellipse's own parameter would be 63.4 there. The line y = 12 passes
// above the smaller radius of 10 and gives no crossing.
INSTANTIATE_TEST_SUITE_P(Cases, EllipseCaseTest,
    ::testing::Values(
        // The larger radius lies along the rotation, whichever row gave it.
        EllipseCase{"MajorAlongTheRotation", kEllipseId, {kCenter, At(1, 10, 0), Typed(2, 1, "20"), Typed(3, 1, "0")},
            ExpectedEllipse{20, 10, 0}},
        EllipseCase{"RadiusPointsDirectionDoesNotMatter", kEllipseId, {kCenter, Typed(1, 1, "3"), At(2, 0, 4), Typed(3, 1, "45")},
            ExpectedEllipse{4, 3, 45}},
        EllipseCase{"RotationPointStraightBelow", kEllipseId, {kCenter, At(1, 10, 0), At(2, 0, 5), At(3, 0, -7)},
            ExpectedEllipse{10, 5, 270}},
        EllipseCase{"RotationPointOnTheCentre", kEllipseId, {kCenter, At(1, 10, 0), At(2, 0, 5), At(3, 0, 0)}},
        EllipseCase{"RadiusTypedZero", kEllipseId, {kCenter, Typed(2, 1, "20"), Typed(3, 1, "30"), Typed(1, 1, "0")}},
        // Here the centre's direction counts as 0.
        EllipseCase{"ArcRotationPointOnTheCentre", kEllipseArcId,
            {kCenter, At(1, 10, 0), Typed(2, 1, "5"), At(3, 0, 0), Typed(4, 1, "0"), Typed(5, 1, "90")},
            ExpectedEllipse{10, 5, 0, 0, 90}},
        EllipseCase{"ArcStartPointAlongTheRotation", kEllipseArcId,
            {kCenter, At(1, 10, 0), Typed(2, 1, "5"), Typed(3, 1, "30"), At(4, 5 * std::cos(M_PI / 6), 5 * std::sin(M_PI / 6)),
                Typed(5, 1, "90")},
            ExpectedEllipse{10, 5, 30, 0, 90}},
        EllipseCase{"ArcEqualAngles", kEllipseArcId,
            {kCenter, At(1, 10, 0), Typed(2, 1, "5"), Typed(3, 1, "0"), Typed(4, 1, "0"), Typed(5, 1, "0")}},
        EllipseCase{"ArcRadiusTypedZero", kEllipseArcId,
            {kCenter, At(1, 10, 0), Typed(3, 1, "0"), Typed(4, 1, "0"), Typed(5, 1, "90"), Typed(2, 1, "0")}},
        EllipseCase{"ArcStartPicked", kEllipseArcId,
            {kCenter, Typed(1, 1, "20"), Typed(2, 1, "10"), Typed(3, 1, "0"), Pick(4, 10, 10), Typed(5, 1, "90")},
            ExpectedEllipse{20, 10, 0, 45, 90}, std::pair{gp_Pnt2d(-12, -12), gp_Pnt2d(12, 12)}},
        EllipseCase{"ArcStartPickedOnTheOtherSide", kEllipseArcId,
            {kCenter, Typed(1, 1, "20"), Typed(2, 1, "10"), Typed(3, 1, "0"), Pick(4, -10, -10), Typed(5, 1, "300")},
            ExpectedEllipse{20, 10, 0, 225, 300}, std::pair{gp_Pnt2d(-12, -12), gp_Pnt2d(12, 12)}},
        EllipseCase{"ArcEndPickedOnALineThatMisses", kEllipseArcId,
            {kCenter, Typed(1, 1, "20"), Typed(2, 1, "10"), Typed(3, 1, "0"), Typed(4, 1, "0"), Pick(5, 0, 12)},
            std::nullopt, std::pair{gp_Pnt2d(-30, 12), gp_Pnt2d(30, 12)}}),
    [](const ::testing::TestParamInfo<EllipseCase>& info) { return std::string(info.param.name); });

// TEST_F tests need a fixture without a parameter, which EllipseCaseTest is not.
class EllipseCommandTest : public CurveCommandTest { };

// Compares the rows each command offers: parameter, item number, type and label.
TEST_F(EllipseCommandTest, Rows)
{
    // Item numbers run on through the whole command, while the first number repeats for
    // alternatives: items 1 and 2 both belong to parameter 1.
    const std::vector<RowSpec> ellipse = {{0, 0, ParameterItemTypePoint, "中心点"},
        {1, 1, ParameterItemTypePoint, "径 1 を決める点"},
        {1, 2, ParameterItemTypeLength, "径 1"},
        {2, 3, ParameterItemTypePoint, "径 2 を決める点"},
        {2, 4, ParameterItemTypeLength, "径 2"},
        {3, 5, ParameterItemTypePoint, "回転角を決める点", 0},
        {3, 6, ParameterItemTypeAngle, "回転角"}};
    ASSERT_EQ(manager->ExecuteCommand(kEllipseId), 1);
    ASSERT_EQ(Top()->GetKind(), 100);
    ExpectRows(ellipse);
    EXPECT_EQ(Top()->GetParameter(3)->GetItem(1)->GetDescription(), CStringFromUtf8("楕円の傾きを入力します。"));
    // Ended before the arc command starts, so that Top is the new command.
    manager->EndCommand();

    // The arc begins with the ellipse's seven rows and adds three each for start and end, numbered
    // 7 to 12.
    std::vector<RowSpec> arc = ellipse;
    arc.insert(arc.end(), {{4, 7, ParameterItemTypePoint, "始点", 0},
        {4, 8, ParameterItemTypeAngle, "開始角"},
        {4, 9, ParameterItemTypeFeature, "開始図形"},
        {5, 10, ParameterItemTypePoint, "終点", 0},
        {5, 11, ParameterItemTypeAngle, "終了角"},
        {5, 12, ParameterItemTypeFeature, "終了図形"}});
    ASSERT_EQ(manager->ExecuteCommand(kEllipseArcId), 1);
    ASSERT_EQ(Top()->GetKind(), 101);
    ExpectRows(arc);
    EXPECT_EQ(Top()->GetParameter(4)->GetItem(2)->GetDescription(),
        CStringFromUtf8("楕円弧の始点を決める図形を選択します。選択した図形との交点が始点になります。"));
}

// --- The bands -----------------------------------------------------------------------------

const gp_Pnt2d kMid(200, 150);

TEST_F(EllipseCommandTest, CursorGivingTheSecondRadiusAndTheRotation)
{
    // The ellipse turns the larger radius towards the cursor; the elliptic arc takes 90
    // degrees off the cursor's direction.
    for (const auto& [command, rotation] : {std::pair{kEllipseId, 90.0}, std::pair{kEllipseArcId, 0.0}}) {
        ASSERT_EQ(manager->ExecuteCommand(command), 1);
        // Without a centre there is nothing to draw yet.
        EXPECT_TRUE(Preview(kMid).empty());
        ASSERT_EQ(Point(0, kMid.X(), kMid.Y()), 1);
        // Both radii follow the cursor: a circle.
        ExpectTraced(Preview(gp_Pnt2d(300, 150)), CirclePoints(kMid, 100));
        ASSERT_EQ(Point(1, 300, 150), 1);
        // The cursor is 50 units from the centre in the direction 90, which gives both the second
        // radius and the rotation. The ellipse lays the radius of 100 along 90; the arc takes 90 -
        // 90 = 0.
        ExpectTraced(Preview(gp_Pnt2d(200, 200)), EllipsePoints(kMid, 100, 50, rotation));
        // Previews must leave the document without features.
        EXPECT_TRUE(FeatureIds().empty());
        manager->EndCommand();
    }
}

// Once a typed row is chosen, the cursor no longer supplies that value, so the band vanishes until
// the text is stored.
TEST_F(EllipseCommandTest, TypedValuesCountOnceStored)
{
    for (const UINT command : {kEllipseId, kEllipseArcId}) {
        ASSERT_EQ(manager->ExecuteCommand(command), 1);
        ASSERT_EQ(Point(0, kMid.X(), kMid.Y()), 1);
        ASSERT_EQ(Point(1, 300, 150), 1);
        // Item 1 of the second radius is the typed length, so the cursor's distance of 100 no
        // longer counts.
        Choose(2, 1);
        EXPECT_TRUE(Preview(gp_Pnt2d(200, 250)).empty()) << command;
        ASSERT_EQ(Text(2, "50"), 1);
        // The rotation point follows the cursor, unturned for both.
        ExpectTraced(Preview(gp_Pnt2d(200, 250)), EllipsePoints(kMid, 100, 50, 90));
        // The same for the rotation: choosing the angle row without entering text leaves no band.
        Choose(3, 1);
        EXPECT_TRUE(Preview(gp_Pnt2d(200, 250)).empty()) << command;
        manager->EndCommand();
    }
}

// On the centre the cursor has no direction. The ellipse then shows nothing and the arc uses 0,
// matching what the two commands make of such a point in the cases above.
TEST_F(EllipseCommandTest, RotationPointOnTheCentre)
{
    for (const UINT command : {kEllipseId, kEllipseArcId}) {
        ASSERT_EQ(manager->ExecuteCommand(command), 1);
        ASSERT_EQ(Point(0, kMid.X(), kMid.Y()), 1);
        ASSERT_EQ(Point(1, 300, 150), 1);
        ASSERT_EQ(Point(2, 200, 200), 1);
        const std::vector<QPoint> drawn = Preview(kMid);
        if (command == kEllipseId)
            EXPECT_TRUE(drawn.empty());
        else
            ExpectTraced(drawn, EllipsePoints(kMid, 100, 50, 0));
        manager->EndCommand();
    }
}

TEST_F(EllipseCommandTest, ArcBandIsTheWholeEllipseUntilAnEnd)
{
    ASSERT_EQ(manager->ExecuteCommand(kEllipseArcId), 1);
    ASSERT_EQ(Point(0, kMid.X(), kMid.Y()), 1);
    ASSERT_EQ(Point(1, 300, 150), 1);
    ASSERT_EQ(Point(2, 200, 200), 1);
    Choose(3, 1);
    // The rotation is fixed by text, so the cursor positions that follow bear on the arc's angles
    // alone.
    ASSERT_EQ(Text(3, "0"), 1);
    // While the start is still open, the cursor does not cut the band.
    ExpectTraced(Preview(gp_Pnt2d(20, 20)), EllipsePoints(kMid, 100, 50, 0));
    Choose(4, 1);
    ASSERT_EQ(Text(4, "0"), 1);
    // The end's polar angle follows the cursor.
    ExpectTraced(Preview(gp_Pnt2d(200, 250)), EllipsePoints(kMid, 100, 50, 0, 0, 90));
    // The cursor is 100 to the left of the centre and 100 up, the polar angle 135. The ellipse's
    // flattening does not enter into it.
    ExpectTraced(Preview(gp_Pnt2d(100, 250)), EllipsePoints(kMid, 100, 50, 0, 0, 135));
    EXPECT_TRUE(FeatureIds().empty());
}

} // namespace
