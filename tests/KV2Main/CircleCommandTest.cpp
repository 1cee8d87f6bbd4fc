// The circle command and the three-point circle and arc commands.
#include "CurveCommandTestUtil.h"

#include "MultiParameterItem.h"

#include <optional>
#include <string>

using namespace drawcommandtest;

namespace {

// Runs the circle command and the three-point commands through the command manager and checks the
// created feature, the undo history, the status prompt and the preview band. Each test starts a
// command first, then fills its parameters in order; the last accepted input creates the feature.
// Where undo steps are counted, the history is cleared after the setup, so the count covers only
// what the creation adds. Single scenarios use the plain fixture, while the tables of sizes and of
// point triples run through parameterized ones.
constexpr UINT kCircleId = 33442;
constexpr UINT kCircle3Id = 33444;
constexpr UINT kArc3Id = 33464;

class CircleCommandTest : public CurveCommandTest { };

TEST_F(CircleCommandTest, RowsOfTheCircle)
{
    ASSERT_EQ(manager->ExecuteCommand(kCircleId), 1);
    ASSERT_EQ(Top()->GetKind(), 60);
    // Radius and diameter share parameter 1: they are two alternatives of one input, not two
    // inputs, so the third row is number 2 but still belongs to parameter 1.
    ExpectRows({{0, 0, ParameterItemTypePoint, "中心点"},
        {1, 1, ParameterItemTypeMulti, "半径", 0},
        {1, 2, ParameterItemTypeMulti, "直径", 0}});
    const CommandParameter* size = Top()->GetParameter(1);
    // Both alternatives take the same kinds of input and show the same message, because a point
    // given in either row is a point on the circle.
    for (int i = 0; i < 2; ++i) {
        const auto* item = static_cast<const MultiParameterItem*>(size->GetItem(i));
        EXPECT_EQ(item->GetAllowedInput(), 5);
        EXPECT_EQ(item->GetMessageText(), CStringFromUtf8("円の通過点を入力します。"));
    }
    EXPECT_EQ(size->GetItem(1)->GetDescription(), CStringFromUtf8("円の直径または通過点を入力します。"));
}

TEST_F(CircleCommandTest, RowsOfTheThreePointCommands)
{
    // The two commands differ in id and kind only, so one loop checks the same three point rows
    // for both.
    for (const auto& [id, kind] : {std::pair{kCircle3Id, 62}, std::pair{kArc3Id, 82}}) {
        ASSERT_EQ(manager->ExecuteCommand(id), 1);
        ASSERT_EQ(Top()->GetKind(), kind);
        ExpectRows({{0, 0, ParameterItemTypePoint, "通過点 1"},
            {1, 1, ParameterItemTypePoint, "通過点 2"},
            {2, 2, ParameterItemTypePoint, "通過点 3"}});
        EXPECT_EQ(Top()->GetParameterItem(2)->GetDescription(), CStringFromUtf8("3 つ目の通過点座標を入力します。"));
        // Ends this command so that the next pass starts from an idle manager.
        manager->EndCommand();
    }
}

TEST_F(CircleCommandTest, EachCircleIsOneUndoStepInTheCurrentStyle)
{
    // Three different numbers, so a colour, line type or width stored in the wrong place is
    // noticed.
    ASSERT_EQ(doc.SetCurrentColorNo(5), 1);
    ASSERT_EQ(doc.SetCurrentLineTypeNo(2), 1);
    ASSERT_EQ(doc.SetCurrentLineWidthNo(3), 1);
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kCircleId), 1);

    EXPECT_EQ(Point(0, 0, 0), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    // The typed radius completes the input, so this call already creates the circle.
    EXPECT_EQ(Text(1, "10"), 1);
    const Feature2dBase* circle = OnlyFeature();
    ExpectCircle(circle, gp_Pnt2d(0, 0), 10);
    EXPECT_EQ(circle->GetColorNo(), 5);
    EXPECT_EQ(circle->GetLineTypeNo(), 2);
    EXPECT_EQ(circle->GetLineWidthNo(), 3);
    EXPECT_EQ(circle->GetLayerID(), layer);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LastUndoName(), CString());

    // The command goes on at the centre with both rows empty.
    ASSERT_EQ(manager->GetRunningCommandKind(), 60);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);

    EXPECT_EQ(Point(0, 50, 50), 1);
    // The point lies 8 above the centre (50, 50), which gives the radius 8 expected below.
    EXPECT_EQ(Point(1, 50, 58), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectCircle(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(50, 50), 8);
    EXPECT_EQ(UndoSteps(), 2);
    // One undo removes the second circle alone; the first must still be there with its own centre
    // and radius.
    EXPECT_EQ(doc.Undo(1), 1);
    ExpectCircle(OnlyFeature(), gp_Pnt2d(0, 0), 10);
}

// One way of giving the size. The test looks at the typed text first and uses the point only when
// that is null, so rows with text leave the point at its default.
struct CircleSizeCase {
    const char* name;
    int alternative; // 0 radius, 1 diameter
    const char* typed; // null: a point is given
    gp_Pnt2d point;
    std::optional<double> radius; // none: refused
};

class CircleSizeTest : public CurveCommandTest, public ::testing::WithParamInterface<CircleSizeCase> { };

TEST_P(CircleSizeTest, AboutTheOrigin)
{
    const CircleSizeCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(kCircleId), 1);
    ASSERT_EQ(Point(0, 0, 0), 1);
    Choose(1, c.alternative);
    // Cleared after the centre is set and the row is chosen: a refused size must leave 0 steps and
    // an accepted one exactly 1.
    doc.ClearUndoRedoHistory();
    const int accepted = c.typed ? Text(1, c.typed) : Point(1, c.point.X(), c.point.Y());
    if (c.radius) {
        EXPECT_EQ(accepted, 1);
        ExpectCircle(OnlyFeature(), gp_Pnt2d(0, 0), *c.radius);
        EXPECT_EQ(UndoSteps(), 1);
        return;
    }
    // Refused: the size is taken back, the centre stays.
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    EXPECT_EQ(IsParameterEmpty(0), 0);
}

// The centre is the origin, so a given point's distance is the radius: (3, 4) gives 5 in both
// rows, and "6, 8" typed into the diameter row is read as a point and gives 10. A plain number is
// halved there, 10 to 5. The diameter 0.00000019 halves to 0.000000095, which is refused like the
// smaller radius above it.
INSTANTIATE_TEST_SUITE_P(Cases, CircleSizeTest,
    ::testing::Values(CircleSizeCase{"RadiusTyped", 0, "10", {}, 10.0},
        CircleSizeCase{"DiameterTyped", 1, "10", {}, 5.0},
        CircleSizeCase{"RadiusByPoint", 0, nullptr, {3, 4}, 5.0},
        CircleSizeCase{"DiameterByPointIsNotHalved", 1, nullptr, {3, 4}, 5.0},
        CircleSizeCase{"PointTypedIntoTheDiameter", 1, "6, 8", {}, 10.0},
        CircleSizeCase{"PointOnTheCentre", 0, nullptr, {0, 0}, std::nullopt},
        CircleSizeCase{"RadiusBelowTheTolerance", 0, "0.00000005", {}, std::nullopt},
        CircleSizeCase{"DiameterBelowTwiceTheTolerance", 1, "0.00000019", {}, std::nullopt},
        CircleSizeCase{"NegativeRadius", 0, "-4", {}, std::nullopt}),
    [](const ::testing::TestParamInfo<CircleSizeCase>& info) { return std::string(info.param.name); });

TEST_F(CircleCommandTest, PromptAndBandWhileTheSizeIsAwaited)
{
    ASSERT_EQ(manager->ExecuteCommand(kCircleId), 1);
    EXPECT_EQ(manager->GetStatusPrompt(), CStringFromUtf8("円の中心座標を入力します"));
    // Nothing while the centre follows the cursor too.
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty());

    ASSERT_EQ(Point(0, 200, 150), 1);
    EXPECT_EQ(manager->GetStatusPrompt(), CStringFromUtf8("円の通過点を入力します"));
    // The cursor is 60 right and 80 up from the centre, so the band has radius 100.
    ExpectTraced(Preview(gp_Pnt2d(260, 230)), CirclePoints(gp_Pnt2d(200, 150), 100));
    // In the diameter row too the band passes through the cursor.
    Choose(1, 1);
    EXPECT_EQ(manager->GetStatusPrompt(), CStringFromUtf8("円の通過点を入力します"));
    // The cursor is 60 above the centre and the band's radius is 60, not 30: the distance is not
    // taken as a diameter.
    ExpectTraced(Preview(gp_Pnt2d(200, 210)), CirclePoints(gp_Pnt2d(200, 150), 60));
    EXPECT_TRUE(FeatureIds().empty());
}

// --- Three points --------------------------------------------------------------------------

struct ThreePointCase {
    const char* name;
    UINT command;
    gp_Pnt2d p1, p2, p3;
    bool made;
    // Defaults from here on let the refused rows stop at the flag; their geometry is never
    // compared.
    gp_Pnt2d center = gp_Pnt2d(0, 0);
    double radius = 0;
    double start = 0, end = 0; // the arc's
    ArcDirection direction = ArcDirectionCounterClockwise;
};

class ThreePointTest : public CurveCommandTest, public ::testing::WithParamInterface<ThreePointCase> { };

TEST_P(ThreePointTest, ThroughThePointsInOrder)
{
    const ThreePointCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(c.command), 1);
    ASSERT_EQ(Point(0, c.p1.X(), c.p1.Y()), 1);
    ASSERT_EQ(Point(1, c.p2.X(), c.p2.Y()), 1);
    // Two points alone must not create anything yet.
    EXPECT_TRUE(FeatureIds().empty());
    doc.ClearUndoRedoHistory();
    const int accepted = Point(2, c.p3.X(), c.p3.Y());
    if (!c.made) {
        EXPECT_EQ(accepted, 0);
        EXPECT_TRUE(FeatureIds().empty());
        // Only the third point is taken back; the second stays, so another third point can be
        // given.
        EXPECT_EQ(IsParameterEmpty(2), 1);
        EXPECT_EQ(IsParameterEmpty(1), 0);
        return;
    }
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(UndoSteps(), 1);
    // A circle has no ends, so the angles and the direction in its row are not checked.
    if (c.command == kCircle3Id)
        ExpectCircle(OnlyFeature(), c.center, c.radius);
    else
        ExpectArc(OnlyFeature(), c.center, c.radius, c.start, c.end, c.direction);
}

// The points (0, 0), (10, 10) and (20, 0) lie on the circle about (10, 0) with radius 10, at 180,
// 90 and 0 degrees. Given in that order the arc runs clockwise from 180 to 0; in reverse it runs
// counterclockwise from 0 to 180. Refused are points on one line and points only 1e-8 or 5e-8
// apart.
INSTANTIATE_TEST_SUITE_P(Cases, ThreePointTest,
    ::testing::Values(
        ThreePointCase{"Circle", kCircle3Id, {0, 0}, {10, 10}, {20, 0}, true, {10, 0}, 10, 0, 0, ArcDirectionCounterClockwise},
        ThreePointCase{"ArcClockwise", kArc3Id, {0, 0}, {10, 10}, {20, 0}, true, {10, 0}, 10, 180, 0, ArcDirectionClockwise},
        ThreePointCase{"ArcCounterClockwise", kArc3Id, {20, 0}, {10, 10}, {0, 0}, true, {10, 0}, 10, 0, 180, ArcDirectionCounterClockwise},
        ThreePointCase{"CircleCollinear", kCircle3Id, {0, 0}, {10, 0}, {20, 0}, false},
        ThreePointCase{"ArcCollinear", kArc3Id, {0, 0}, {10, 10}, {20, 20}, false},
        ThreePointCase{"CircleTwoPointsTogether", kCircle3Id, {0, 0}, {10, 10}, {1e-8, 0}, false},
        ThreePointCase{"ArcTwoPointsTogether", kArc3Id, {0, 0}, {10, 10}, {10, 10 + 5e-8}, false}),
    [](const ::testing::TestParamInfo<ThreePointCase>& info) { return std::string(info.param.name); });

TEST_F(CircleCommandTest, ThreePointBandsOnceTwoPointsAreFixed)
{
    ASSERT_EQ(manager->ExecuteCommand(kCircle3Id), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 150)).empty());
    ASSERT_EQ(Point(0, 100, 150), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 250)).empty());
    ASSERT_EQ(Point(1, 200, 250), 1);
    // All three points are 100 away from (200, 150).
    ExpectTraced(Preview(gp_Pnt2d(300, 150)), CirclePoints(gp_Pnt2d(200, 150), 100));
    // Collinear with the cursor: nothing.
    EXPECT_TRUE(Preview(gp_Pnt2d(150, 200)).empty());
    manager->EndCommand();

    // The arc runs from the first point through the second to the cursor, here clockwise over
    // the top.
    ASSERT_EQ(manager->ExecuteCommand(kArc3Id), 1);
    ASSERT_EQ(Point(0, 100, 150), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 250)).empty());
    ASSERT_EQ(Point(1, 200, 250), 1);
    // The same three points as for the circle, but the band covers only the upper half, from 0 to
    // 180 degrees.
    ExpectTraced(Preview(gp_Pnt2d(300, 150)), CirclePoints(gp_Pnt2d(200, 150), 100, 0, 180));
    EXPECT_TRUE(FeatureIds().empty());
}

} // namespace
