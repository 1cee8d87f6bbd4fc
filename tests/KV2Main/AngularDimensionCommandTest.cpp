// The angular dimension command.
#include "DimensionCommandTestUtil.h"

#include "AngularDimension2dCommand.h"
#include "AngularDimension2dFeature.h"
#include "DrawCommandClasses.h"
#include "GeometryTool.h"
#include "SemiInfiniteLine2dFeature.h"

#include <tuple>

#include <optional>

using namespace drawcommandtest;

namespace {

constexpr UINT kAngularId = 33558;

// Alternatives of the first parameter.
constexpr int kLines = 0;
// These three values are positions in the first parameter's list of alternatives, not item ids:
// RowsAsSetUp finds the ids 2, 4 and 0 at the positions 0, 1 and 2.
constexpr int kArc = 1;
constexpr int kCentre = 2;

// Drives the command through its rows and reads the result back from the document. Row indexes are
// not fixed: they shift with the alternative of the first parameter, so the placement row is 4 for
// two lines, 3 for an arc and 5 for three points.
class AngularDimensionCommandTest : public DimensionCommandTest {
protected:
    // Takes the last id of FeatureIds as the newest feature. The answer is null for an empty
    // document and also when the last feature is of another class, such as a line drawn as input,
    // so a caller must check it before use.
    const AngularDimension2dFeature* LastDimension() const
    {
        const std::vector<int> ids = FeatureIds();
        return ids.empty() ? nullptr : dynamic_cast<const AngularDimension2dFeature*>(doc.GetFeature(ids.back()));
    }
    // Starts the command at the alternative of the first parameter.
    void StartAt(int alternative)
    {
        ASSERT_EQ(manager->ExecuteCommand(kAngularId), 1);
        // A new start may come back with the alternative used last, so the switch is made only
        // when it is needed. Choosing the alternative that is already current is refused, as
        // OtherSwitchesAreRefused shows, and would fail the assertion below.
        if (Top()->GetParameter(0)->GetCurrentItemIndex() != alternative) {
            ASSERT_EQ(manager->SelectParameterItem(0, alternative), 1);
        }
    }
    // The vertex, the legs and the placement with the three-point input: the placement's
    // answer.
    int ByPoints(const gp_Pnt2d& c, const gp_Pnt2d& p1, const gp_Pnt2d& p2, const gp_Pnt2d& q)
    {
        // The checks in this helper are EXPECT and not ASSERT because a fatal assertion needs a
        // function returning void, and this one hands back an answer. Rows 3 and 4, the value
        // input and the value position, are passed over, which is why the placement goes to index
        // 5.
        StartAt(kCentre);
        EXPECT_EQ(Point(0, c.X(), c.Y()), 1);
        EXPECT_EQ(Point(1, p1.X(), p1.Y()), 1);
        EXPECT_EQ(Point(2, p2.X(), p2.Y()), 1);
        return Point(5, q.X(), q.Y());
    }
};

void ExpectNear(const gp_Pnt2d& actual, const gp_Pnt2d& expected)
{
    // One distance is compared instead of two coordinates, so the tolerance bounds the whole
    // offset. The coordinates are written out only when the check fails.
    EXPECT_NEAR(actual.Distance(expected), 0, 1e-9) << actual.X() << ", " << actual.Y();
}

// The dimension's vertex, its radius and its legs' directions.
void ExpectAngle(const AngularDimension2dFeature* d, const gp_Pnt2d& c, double radius, double a1, double a2)
{
    // A null dimension ends this helper here, before the pointer is used by the checks that
    // follow.
    ASSERT_NE(d, nullptr);
    ExpectNear(d->GetCenterPoint(), c);
    EXPECT_NEAR(d->GetRadius(), radius, 1e-9);
    double s = 0, e = 0;
    // The angles are in degrees and keep the order of the legs, first leg first. They are not
    // sorted: TwoCrossingLines expects 180 followed by 90.
    d->GetArmAngles(s, e);
    EXPECT_NEAR(s, a1, 1e-9);
    EXPECT_NEAR(e, a2, 1e-9);
}

TEST_F(AngularDimensionCommandTest, RowsAsSetUp)
{
    ASSERT_EQ(manager->ExecuteCommand(kAngularId), 1);
    EXPECT_EQ(RowNames(), Names({"図形 1", "図形 2", "寸法値の入力", "寸法値の位置", "配置点"}));
    const CommandParameter* first = Top()->GetParameter(0);
    ASSERT_EQ(first->GetItemCount(), 3);
    EXPECT_EQ(first->GetCurrentItemIndex(), 0);
    const struct {
        int id;
        int type;
        const char* name;
        DWORD filter;
    } alternatives[] = {{2, ParameterItemTypeFeature, "図形 1", 3078}, {4, ParameterItemTypeFeature, "円弧", 16},
        {0, ParameterItemTypePoint, "中心点", 0}};
    for (int i = 0; i < 3; ++i) {
        const ParameterItemBase* item = first->GetItem(i);
        EXPECT_EQ(item->GetId(), alternatives[i].id);
        EXPECT_EQ(item->GetType(), alternatives[i].type);
        EXPECT_EQ(item->GetName(), CStringFromUtf8(alternatives[i].name));
        EXPECT_EQ(item->GetRetention(), 0);
        // The cast to the feature item is valid only for the two feature alternatives. The filter
        // given for the point alternative in the table is a filler that is never compared.
        if (item->GetType() == ParameterItemTypeFeature) {
            EXPECT_EQ(static_cast<const FeatureParameterItem*>(item)->GetFeatureFilter(), alternatives[i].filter);
        }
    }
    EXPECT_EQ(ItemId(1), 3);
    EXPECT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(1))->GetFeatureFilter(), 3078u);
    ExpectValueLists(2, 6, 3, 8);
    EXPECT_EQ(ItemId(4), 10);
    EXPECT_EQ(Top()->GetParameterItem(4)->GetBasePointItemId(), 0xFFFF);
}

// --- Three points --------------------------------------------------------------------------

struct PointsCase {
    // One run of the three-point input: the vertex, a point on each leg and the placement. The
    // legs are the expected directions in degrees, and their absence selects the failure branch of
    // the test.
    const char* name;
    gp_Pnt2d c, p1, p2, q;
    std::optional<std::pair<double, double>> legs; // none: the build fails
};

class AngularPointsTest : public AngularDimensionCommandTest, public ::testing::WithParamInterface<PointsCase> { };

TEST_P(AngularPointsTest, VertexAndLegs)
{
    const PointsCase& c = GetParam();
    // With the history cleared first, the single undo step expected below can come only from the
    // command.
    doc.ClearUndoRedoHistory();
    const int answer = ByPoints(c.c, c.p1, c.p2, c.q);
    if (!c.legs) {
        // Reset without success: nothing added, the points cleared.
        EXPECT_EQ(answer, 0);
        EXPECT_TRUE(FeatureIds().empty());
        // The indexes 3 and 4 are left out because those rows hold the choices for the dimension
        // value and not points.
        for (const int index : {0, 1, 2, 5})
            EXPECT_EQ(IsParameterEmpty(index), 1) << index;
        return;
    }
    ASSERT_EQ(answer, 1);
    ASSERT_EQ(FeatureIds().size(), 1u);
    // The radius is the distance from the vertex to the placement. In AboutAnotherVertex that is
    // from (100, 100) to (130, 140), so 50, while the leg points straight above and straight to
    // the left of the vertex give 90 and 180.
    ExpectAngle(LastDimension(), c.c, c.c.Distance(c.q), c.legs->first, c.legs->second);
    EXPECT_EQ(LastDimension()->GetLayerID(), layer);
    EXPECT_EQ(UndoSteps(), 1);
    // After a success the command goes on running and waits at its first row for the next
    // dimension.
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

// A leg point lying on the vertex has no direction and counts as angle 0. It therefore still makes
// a dimension against a leg at 90, but fails against a leg at 0, because the two legs then
// coincide, just as when one leg point is given twice. A placement on the vertex would give a
// radius of 0.
INSTANTIATE_TEST_SUITE_P(Cases, AngularPointsTest,
    ::testing::Values(PointsCase{"QuarterTurn", {0, 0}, {10, 0}, {0, 10}, {5, 5}, std::pair{0.0, 90.0}},
        PointsCase{"AboutAnotherVertex", {100, 100}, {100, 150}, {50, 100}, {130, 140}, std::pair{90.0, 180.0}},
        PointsCase{"LegOnTheVertex", {0, 0}, {0, 0}, {0, 10}, {5, 5}, std::pair{0.0, 90.0}},
        PointsCase{"LegOnTheVertexAndTheOtherAtZero", {0, 0}, {0, 0}, {10, 0}, {5, 5}, std::nullopt},
        PointsCase{"OneLegTwice", {0, 0}, {10, 0}, {10, 0}, {5, 5}, std::nullopt},
        PointsCase{"PlacementOnTheVertex", {0, 0}, {10, 0}, {0, 10}, {0, 0}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// --- An arc --------------------------------------------------------------------------------

TEST_F(AngularDimensionCommandTest, ArcGivesItsCounterClockwiseOpening)
{
    const gp_Pnt2d centre(100, 100);
    const int ccw = AddArc(centre, 50, 30, 120);
    // Runs clockwise from 120 to 30 and so covers the same opening as the arc before it. Both must
    // give the legs 30 and 120 in that order, whichever way the arc was drawn.
    const int cw = AddArc(centre, 50, 120, 30, ArcDirectionClockwise);
    StartAt(kArc);
    EXPECT_EQ(RowNames(), Names({"円弧", "寸法値の入力", "寸法値の位置", "配置点"}));
    for (const int arc : {ccw, cw}) {
        // The pick (100, 150) lies at 90 degrees on the arc, inside its opening. The command is
        // not restarted for the second arc, so this also checks that it takes a new arc after a
        // finished dimension.
        ASSERT_EQ(Pick(0, arc, 100, 150), 1);
        ASSERT_EQ(Point(3, 100, 170), 1);
        const AngularDimension2dFeature* d = LastDimension();
        ExpectAngle(d, centre, 70, 30, 120);
        // The start point lies on the arc itself, with radius 50 and not the dimension's 70: at 30
        // degrees that is about (143.3, 125). The end point at 120 degrees is about (75, 143.3).
        ExpectNear(d->GetStartPoint(), gp_Pnt2d(100 + 50 * std::cos(M_PI / 6), 100 + 50 * std::sin(M_PI / 6)));
        ExpectNear(d->GetEndPoint(), gp_Pnt2d(100 + 50 * std::cos(2 * M_PI / 3), 100 + 50 * std::sin(2 * M_PI / 3)));
    }
    // Two arcs and one dimension for each of them.
    EXPECT_EQ(FeatureIds().size(), 4u);
}

// --- Two lines -----------------------------------------------------------------------------

TEST_F(AngularDimensionCommandTest, TwoCrossingLines)
{
    const int a = AddLine({-10, 0}, {20, 0});
    const int b = AddLine({0, -10}, {0, 20});
    StartAt(kLines);
    ASSERT_EQ(Pick(0, a, 5, 0), 1);
    ASSERT_EQ(Pick(1, b, 0, 5), 1);
    ASSERT_EQ(Point(4, 6, 8), 1);
    // The lines cross at the origin, and the placement (6, 8) is 10 away from it. Both picks lie
    // on the positive side of the vertex, so the legs are 0 and 90.
    ExpectAngle(LastDimension(), gp_Pnt2d(0, 0), 10, 0, 90);
    // The legs follow the picked sides of the vertex.
    ASSERT_EQ(Pick(0, a, -5, 0), 1);
    ASSERT_EQ(Pick(1, b, 0, 5), 1);
    ASSERT_EQ(Point(4, -6, 8), 1);
    // Only the pick on the first line has changed sides, from (5, 0) to (-5, 0), which turns the
    // first leg from 0 to 180. The second leg stays at 90.
    ExpectAngle(LastDimension(), gp_Pnt2d(0, 0), 10, 180, 90);
}

TEST_F(AngularDimensionCommandTest, PolylineSegmentAndRay)
{
    const int polyline = AddPolyline({{0, 100}, {100, 100}, {100, 200}});
    SemiInfiniteLine2dFeature ray;
    ray.SetPoint(gp_Pnt2d(200, 150));
    // The ray runs towards negative X, yet the second leg is expected at 0 and not at 180: what
    // counts is that the pick (150, 150) lies to the right of the vertex (100, 150), not the
    // direction stored in the ray.
    ray.SetDirection(gp_Dir2d(-1, 0));
    ray.SetLayerID(layer);
    const int rayId = doc.AddFeature(&ray, paper, 0);
    StartAt(kLines);
    // The polyline's vertical segment and the ray meet at (100, 150).
    ASSERT_EQ(Pick(0, polyline, 100, 180), 1);
    ASSERT_EQ(Pick(1, rayId, 150, 150), 1);
    ASSERT_EQ(Point(4, 120, 170), 1);
    const AngularDimension2dFeature* d = LastDimension();
    // The pointer is used directly below, without ExpectAngle and its null check, so it is checked
    // here.
    ASSERT_NE(d, nullptr);
    ExpectNear(d->GetCenterPoint(), gp_Pnt2d(100, 150));
    double s = 0, e = 0;
    d->GetArmAngles(s, e);
    EXPECT_NEAR(s, 90, 1e-9);
    EXPECT_NEAR(e, 0, 1e-9);
}

TEST_F(AngularDimensionCommandTest, LinesWithoutAnAngleAreRefused)
{
    const int a = AddLine({0, 0}, {100, 0});
    const int parallel = AddLine({0, 50}, {100, 50});
    const int b = AddLine({50, -50}, {50, 100});
    StartAt(kLines);
    ASSERT_EQ(Pick(0, a, 80, 0), 1);
    // A parallel line never meets the first one, so there is no vertex. The refusal empties only
    // this row, which leaves it ready for another pick.
    EXPECT_EQ(Pick(1, parallel, 20, 50), 0);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    // The same line picked at another place is refused like a parallel one, since it gives no
    // second direction.
    EXPECT_EQ(Pick(1, a, 70, 0), 0);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    ASSERT_EQ(Pick(1, b, 50, 30), 1);
    // A placement on the vertex is taken back; the lines stay.
    EXPECT_EQ(Point(4, 50, 0), 0);
    EXPECT_EQ(IsParameterEmpty(4), 1);
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_EQ(IsParameterEmpty(1), 0);
    // Only the three lines are there, so neither the refused picks nor the refused placement has
    // left a dimension behind.
    EXPECT_EQ(FeatureIds().size(), 3u);
    ASSERT_EQ(Point(4, 80, 40), 1);
    // The vertex is (50, 0). The picks at (80, 0) and (50, 30) lie to its right and above it,
    // hence 0 and 90, and from the vertex to (80, 40) is 50.
    ExpectAngle(LastDimension(), gp_Pnt2d(50, 0), 50, 0, 90);
}

// --- Rows ----------------------------------------------------------------------------------

struct SwitchCase {
    const char* name;
    // The alternatives chosen one after another following a start at the two lines. A switch away
    // from another alternative therefore needs that one first, as in {kArc, kLines}.
    std::vector<int> path;
    std::vector<const char*> rows;
};

class AngularSwitchTest : public AngularDimensionCommandTest, public ::testing::WithParamInterface<SwitchCase> { };

TEST_P(AngularSwitchTest, FirstParameterAlternatives)
{
    const SwitchCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(kAngularId), 1);
    for (const int alternative : c.path)
        ASSERT_EQ(manager->SelectParameterItem(0, alternative), 1) << alternative;
    std::vector<CString> expected;
    for (const char* row : c.rows)
        expected.push_back(CStringFromUtf8(row));
    EXPECT_EQ(RowNames(), expected);
    // The item with id 1 is the start point, which belongs to the three-point input. The block is
    // passed over when that row is not found; when it is, the end point with id 5 must follow
    // directly.
    const int start = Top()->FindParameterIndex(1);
    if (start >= 0) {
        EXPECT_EQ(ItemId(start + 1), 5);
        EXPECT_EQ(Top()->GetParameterItemType(start), ParameterItemTypePoint);
    }
}

// The cases cover the six possible switches between the three alternatives. Each must leave the
// complete set of rows for its last alternative, with nothing left over from the one before.
INSTANTIATE_TEST_SUITE_P(Cases, AngularSwitchTest,
    ::testing::Values(SwitchCase{"LinesToArc", {kArc}, {"円弧", "寸法値の入力", "寸法値の位置", "配置点"}},
        SwitchCase{"LinesToCentre", {kCentre}, {"中心点", "始点", "終点", "寸法値の入力", "寸法値の位置", "配置点"}},
        SwitchCase{"ArcToCentre", {kArc, kCentre}, {"中心点", "始点", "終点", "寸法値の入力", "寸法値の位置", "配置点"}},
        SwitchCase{"ArcToLines", {kArc, kLines}, {"図形 1", "図形 2", "寸法値の入力", "寸法値の位置", "配置点"}},
        SwitchCase{"CentreToArc", {kCentre, kArc}, {"円弧", "寸法値の入力", "寸法値の位置", "配置点"}},
        SwitchCase{"CentreToLines", {kCentre, kLines}, {"図形 1", "図形 2", "寸法値の入力", "寸法値の位置", "配置点"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AngularDimensionCommandTest, OtherSwitchesAreRefused)
{
    ASSERT_EQ(manager->ExecuteCommand(kAngularId), 1);
    // The command is called directly here and not through the manager. Choosing the current
    // alternative again is refused, and so are choices on other rows. The unchanged count of five
    // rows shows that a refusal does not rebuild them.
    EXPECT_EQ(Top()->OnSelectParameterItem(0, kLines), 0);
    EXPECT_EQ(Top()->OnSelectParameterItem(1, 0), 0);
    EXPECT_EQ(Top()->OnSelectParameterItem(2, 1), 0);
    EXPECT_EQ(Top()->GetParameterCount(), 5);
}

TEST_F(AngularDimensionCommandTest, ManualStartsAsTheMeasuredAngle)
{
    const int arc = AddArc({100, 100}, 50, 30, 120);
    const int a = AddLine({0, 0}, {100, 0});
    const int b = AddLine({50, -50}, {50, 100});
    struct {
        int alternative;
        const char* text; // the pre-filled text: the measured angle, or none for two lines
    } cases[] = {{kCentre, "90"}, {kArc, "90"}, {kLines, ""}};
    for (const auto& c : cases) {
        StartAt(c.alternative);
        if (c.alternative == kCentre) {
            ASSERT_EQ(Point(0, 0, 0), 1);
            ASSERT_EQ(Point(1, 10, 0), 1);
            ASSERT_EQ(Point(2, 0, 10), 1);
        } else if (c.alternative == kArc) {
            ASSERT_EQ(Pick(0, arc, 100, 150), 1);
        } else {
            ASSERT_EQ(Pick(0, a, 20, 0), 1);
            ASSERT_EQ(Pick(1, b, 50, 30), 1);
        }
        // The input row is looked up by its item id because its index depends on the alternative:
        // 3 for three points, 1 for the arc and 2 for two lines.
        const int input = Top()->FindParameterIndex(6);
        // Option 1 inserts a text row with id 7 directly below the input row. No placement has
        // been given yet, so the text can come only from the inputs already taken: the legs at 0
        // and 90, or the arc from 30 to 120, both measuring 90.
        ASSERT_EQ(Option(input, 1), 1);
        ASSERT_EQ(ItemId(input + 1), 7);
        const std::string text = Utf8(RowText(input + 1));
        // An empty expectation needs its own branch, because every string begins with the empty
        // string and the prefix test below would then accept anything. That test checks only the
        // beginning, so the text may carry something after the digits.
        if (*c.text == '\0')
            EXPECT_EQ(text, "") << c.alternative;
        else
            EXPECT_EQ(text.rfind(c.text, 0), 0u) << c.alternative << ": " << text;
        EXPECT_TRUE(FeatureIds().size() == 3u);
        // Puts the choice back before the command ends, so that the next round, with the same
        // manager and document, makes the change from 0 to 1 itself.
        ASSERT_EQ(Option(input, 0), 1);
        manager->EndCommand();
    }
}

TEST_F(AngularDimensionCommandTest, PrefilledTextIsTheAutomaticValue)
{
    ASSERT_EQ(ByPoints({0, 0}, {10, 0}, {0, 10}, {5, 5}), 1);
    // The value is copied from a finished dimension, and the same three points are then entered
    // again without a placement. The pre-filled row must match that text exactly, not only in its
    // number as in the test before.
    const CString automatic = LastDimension()->GetValueText();
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(Point(1, 10, 0), 1);
    ASSERT_EQ(Point(2, 0, 10), 1);
    ASSERT_EQ(Option(3, 1), 1);
    EXPECT_EQ(RowText(4), automatic);
}

// --- Selection -----------------------------------------------------------------------------

TEST_F(AngularDimensionCommandTest, TwoClickedLinesTakenWhileTheArcIsCurrent)
{
    LinkDrawCommandClasses();
    const int a = AddLine({0, 0}, {100, 0});
    const int b = AddLine({50, -50}, {50, 100});
    // The remembered set brings back "円弧".
    StartAt(kArc);
    manager->EndCommand();
    ASSERT_EQ(manager->ExecuteCommand(kAngularId), 1);
    ASSERT_EQ(Top()->GetParameter(0)->GetCurrentItemIndex(), kArc);
    manager->EndCommand();
    // The pick points are part of the selection and decide the legs later on: (80, 0) is to the
    // right of the vertex (50, 0) and (50, 30) is above it.
    Select(a, FeatureSelectShapePoint, {80, 0});
    Select(b, FeatureSelectShapePoint, {50, 30});
    bar.calls.clear();
    ASSERT_EQ(manager->ExecuteCommand(kAngularId), 1);
    EXPECT_EQ(RowNames(), Names({"図形 1", "図形 2", "寸法値の入力", "寸法値の位置", "配置点"}));
    EXPECT_EQ(ItemId(1), 3);
    for (const auto& [index, id, pick] : {std::tuple{0, a, gp_Pnt2d(80, 0)}, std::tuple{1, b, gp_Pnt2d(50, 30)}}) {
        const auto* item = static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(index));
        int held = -1;
        gp_Pnt2d heldPick;
        ASSERT_TRUE(item->GetFeatureID(held) && item->GetPickPoint(heldPick));
        EXPECT_EQ(held, id);
        ExpectNear(heldPick, pick);
    }
    EXPECT_EQ(Top()->IsStartedWithSelection(), 1);
    ASSERT_EQ(Point(4, 80, 40), 1);
    ExpectAngle(LastDimension(), gp_Pnt2d(50, 0), 50, 0, 90);
    // A command started with a selection ends after its one dimension, unlike the ordinary starts
    // above, which stay open for the next.
    EXPECT_EQ(manager->GetRunningCommand(), nullptr);
}

TEST_F(AngularDimensionCommandTest, ClickedArcTakenWhileTheCentreIsCurrent)
{
    const int arc = AddArc({100, 100}, 50, 30, 120);
    StartAt(kCentre);
    Select(arc, FeatureSelectShapePoint, {100, 150});
    // The selection is handed to the command that is already running, so the switch from the
    // centre to the arc happens without a new start and the arc is already held in row 0.
    ASSERT_EQ(Top()->TakeSelection(&doc), 1);
    EXPECT_EQ(RowNames(), Names({"円弧", "寸法値の入力", "寸法値の位置", "配置点"}));
    EXPECT_EQ(Top()->GetParameter(0)->GetCurrentItemIndex(), kArc);
    EXPECT_EQ(IsParameterEmpty(0), 0);
    ASSERT_EQ(Point(3, 100, 170), 1);
    ExpectAngle(LastDimension(), gp_Pnt2d(100, 100), 70, 30, 120);
}

// --- Preview -------------------------------------------------------------------------------

TEST_F(AngularDimensionCommandTest, PreviewShowsWhatAClickAdds)
{
    const int a = AddLine({50, 50}, {350, 50});
    const int b = AddLine({100, 20}, {100, 280});
    StartAt(kLines);
    ASSERT_EQ(Pick(0, a, 200, 50), 1);
    // One line under the cursor for both: no angle.
    EXPECT_TRUE(Preview(gp_Pnt2d(250, 50), a).empty());
    ASSERT_EQ(Pick(1, b, 100, 200), 1);
    // On the vertex: no legs.
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 50)).empty());
    const gp_Pnt2d q(180, 160);
    const std::vector<QPoint> drawn = Preview(q);
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(Point(4, q.X(), q.Y()), 1);
    ASSERT_NE(LastDimension(), nullptr);
    // The preview at the placement must give the same points as the dimension that the click at
    // the same place then adds, drawn as a rubber band. A change to one of the two ways of
    // building it shows up here.
    EXPECT_EQ(drawn, DrawnAsRubberband(LastDimension()));
    manager->EndCommand();

    // Three points, the end point at the cursor.
    StartAt(kCentre);
    ASSERT_EQ(Point(0, 200, 150), 1);
    ASSERT_EQ(Point(1, 300, 150), 1);
    // With the cursor on the start point both legs would run in the same direction, so nothing is
    // drawn. At (200, 250) the second leg is a quarter turn away from the first and the preview
    // appears.
    EXPECT_TRUE(Preview(gp_Pnt2d(300, 150)).empty());
    EXPECT_FALSE(Preview(gp_Pnt2d(200, 250)).empty());
}

} // namespace
