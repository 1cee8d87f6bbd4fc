// The measure commands run through the command manager over a real document and view; the
// result dialog they open is read instead of shown.
#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "CMeasureResultDialog.h"
#include "CannedDialogService.h"
#include "CommandContextMenus.h"
#include "Ellipse2dFeature.h"
#include "FeatureParameterItem.h"
#include "MeasureArea2dCommand.h"
#include "Polyline2dFeature.h"
#include "SelectionManager.h"
#include "Text2dFeature.h"

#include <QAction>
#include <QMenu>

#include <optional>
#include <string>

using namespace drawcommandtest;

namespace {

// Start passes these ids to ExecuteCommand. The running command and CanExecuteWithSelection go by
// a second set of numbers, the kinds: 500 for coordinates, 501 for length, 502 for angle and 503
// for area. Mixing the two sets up would test a different command or none.
constexpr UINT kCoordinatesId = 34732;
constexpr UINT kLengthId = 34733;
constexpr UINT kAngleId = 34734;
constexpr UINT kAreaId = 34735;

// What the command gave the dialog it ran.
struct Shown {
    // The mode is 0 for coordinates, 1 for length, 2 for angle and 3 for area. The default of -1
    // matches none of them. With mode 0 the result is in x and y, and value stays 0.
    int mode = -1;
    double x = 0, y = 0, value = 0;
};

// A test sets up features, calls Start, feeds points or picks to the command manager and then
// reads the result with Take or ExpectShown. In between, the command runs its dialog through the
// canned service, whose hook appends one Shown to the list. A dialog that opens too early or twice
// is therefore noticed as well as a wrong number.
class MeasureCommandTest : public DrawCommandTest {
protected:
    MeasureCommandTest()
    {
        // The hook runs while the command is still inside its modal call, so it copies the numbers
        // out instead of keeping the dialog pointer. It answers Rejected, as if the dialog had
        // been dismissed.
        dialogs.onModal = [this](QDialog* dialog) {
            // Another kind of dialog fails the test here, yet the hook still returns normally and
            // records nothing.
            const auto* result = dynamic_cast<const CMeasureResultDialog*>(dialog);
            EXPECT_NE(result, nullptr);
            if (result != nullptr) {
                // The array is indexed by mode, with a dummy 0 in front for coordinates. The range
                // check below keeps an unexpected mode from reading outside the array; that mode
                // is still recorded, so the comparison in ExpectShown fails on it.
                const double values[] = {0, result->GetLength(), result->GetAngle(), result->GetArea()};
                const int mode = result->GetMode();
                shown.push_back({mode, result->GetX(), result->GetY(), mode >= 0 && mode <= 3 ? values[mode] : 0});
            }
            return static_cast<int>(QDialog::Rejected);
        };
    }

    // Both lists are emptied before the command runs. Steps left by adding features must not count
    // in UndoSteps, and a command started on a selection may show its result within ExecuteCommand
    // itself, so clearing afterwards would lose it.
    int Start(UINT id)
    {
        doc.ClearUndoRedoHistory();
        shown.clear();
        return manager->ExecuteCommand(id);
    }
    // The alternatives belong to the first parameter, hence the fixed 0. Choosing the alternative
    // that is already current returns 0, so a test must not assert 1 for it.
    int Choose(int alternative) { return manager->SelectParameterItem(0, alternative); }
    // A point with finish 0 extends the list in the first parameter; finish 1 ends the list and
    // triggers the measurement.
    int Add(double x, double y, int finish = 0) { return manager->AddPointToPointList(0, gp_Pnt2d(x, y), finish, 0, 0); }
    // Gives the list's points, then the last once more, which finishes it.
    void AddList(const std::vector<gp_Pnt2d>& points)
    {
        // The list must not be empty, because back() is read below. A failed ASSERT leaves just
        // this helper, and the calling test goes on.
        for (const gp_Pnt2d& p : points)
            ASSERT_EQ(Add(p.X(), p.Y()), 1);
        // Repeating the last point adds an edge of length 0, so it changes neither length nor
        // area. The return value is not checked here; callers judge by the dialog or the warning
        // that follows.
        Add(points.back().X(), points.back().Y(), 1);
    }
    // The index is the parameter row and the id names the feature. The point matters too: it
    // decides which segment of a polyline is meant and which arm of two crossing lines.
    int Pick(int index, int id, double x, double y) { return manager->SetFeatureParameter(index, id, gp_Pnt2d(x, y)); }
    // Selects a feature as a click at the point would, before the command starts. Calling it twice
    // builds a selection of two features, and each keeps its own pick point for the angle.
    void SelectPicked(int id, double x, double y)
    {
        TColgp_SequenceOfPnt2d points;
        points.Append(gp_Pnt2d(x, y));
        doc.GetSelectionManager()->SelectFeature(id, FeatureSelectShapePoint, points, 0, 0);
    }
    // With no drawing given, the feature goes into the active one. Callers pass a local feature
    // and from then on refer to it by the returned id.
    int AddFeature(Feature2dBase& feature, const DrawingFeatureBase* drawing = nullptr)
    {
        feature.SetLayerID(layer);
        return doc.AddFeature(&feature, drawing ? drawing : doc.GetActiveDrawingFeature(), 0);
    }
    int AddPolyline(std::initializer_list<gp_Pnt2d> points)
    {
        TColgp_SequenceOfPnt2d sequence;
        for (const gp_Pnt2d& p : points)
            sequence.Append(p);
        Polyline2dFeature polyline;
        // This has to be an EXPECT: the ASSERT macros return without a value, which does not
        // compile in a function returning int.
        EXPECT_EQ(polyline.SetPointArray(sequence), 1);
        return AddFeature(polyline);
    }
    // The one result shown since the last call, which forgets it.
    std::optional<Shown> Take()
    {
        // An empty result means that no dialog or more than one was shown. Several also fail the
        // test here, while none is left to the caller, who must check has_value before reading.
        std::optional<Shown> one;
        if (shown.size() == 1)
            one = shown.front();
        EXPECT_LE(shown.size(), 1u);
        // Forgetting the result lets a repeating command be checked run by run, since the next
        // call counts just the dialogs opened after this one.
        shown.clear();
        return one;
    }
    // Consumes the recorded result, so a second call without a new measurement fails. Mode and
    // value are compared; x and y are not, which is why the coordinates test uses Take directly.
    void ExpectShown(int mode, double value)
    {
        const std::optional<Shown> result = Take();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->mode, mode);
        EXPECT_NEAR(result->value, value, 1e-9);
    }
    // Returns the row names in display order, so one comparison checks the number of rows, their
    // names and their order.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < Top()->GetParameterCount(); ++i)
            names.push_back(CStringToUtf8(Top()->GetParameterItem(i)->GetName()));
        return names;
    }
    // Copies the running command's track points into a vector so that ExpectPoints can compare
    // them by size and index.
    std::vector<gp_Pnt2d> TrackPoints() const
    {
        std::vector<gp_Pnt2d> points;
        for (const gp_Pnt2d& p : Top()->GetTrackPoints())
            points.push_back(p);
        return points;
    }

    // Members are built in this order and destroyed in reverse. The scoped registration must come
    // after the service it points to, so that it is gone before the service is.
    CannedDialogService dialogs;
    ScopedDialogService scoped{&dialogs};
    std::vector<Shown> shown;
};

void ExpectPoints(const std::vector<gp_Pnt2d>& actual, const std::vector<gp_Pnt2d>& expected)
{
    // The sizes are asserted first because the loop indexes both vectors with the same i.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_LT(actual[i].Distance(expected[i]), 1e-9) << i;
}

// --- Coordinates and length ----------------------------------------------------------------

TEST_F(MeasureCommandTest, CoordinatesOfAPointAndTheCommandRepeats)
{
    ASSERT_EQ(Start(kCoordinatesId), 1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"点"});
    // A single point completes this measurement. The command then empties its row and keeps
    // running, which the checks on the parameter and on kind 500 confirm.
    ASSERT_EQ(Point(0, 1.5, -2), 1);
    const std::optional<Shown> result = Take();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->mode, 0);
    EXPECT_EQ(result->x, 1.5);
    EXPECT_EQ(result->y, -2);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(manager->GetRunningCommandKind(), 500);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(MeasureCommandTest, LengthBetweenTwoPoints)
{
    ASSERT_EQ(Start(kLengthId), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"始点", "終点"}));
    // The first point alone must not open the dialog. The second gives the 3-4-5 triangle, so the
    // length is 5.
    ASSERT_EQ(Point(0, 0, 0), 1);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(Point(1, 3, 4), 1);
    ExpectShown(1, 5);
    // Ready for the next measurement, with the same rows.
    EXPECT_EQ(IsParameterEmpty(0) && IsParameterEmpty(1), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"始点", "終点"}));
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(MeasureCommandTest, LengthOfAPointListOnceItIsFinished)
{
    ASSERT_EQ(Start(kLengthId), 1);
    ASSERT_EQ(Choose(1), 1);
    // The edges are 5 and 6 long, so the finished list measures 11. The finishing click repeats
    // (3, 10) and adds 0.
    const std::vector<gp_Pnt2d> points = {{0, 0}, {3, 4}, {3, 10}};
    for (size_t i = 0; i < points.size(); ++i) {
        ASSERT_EQ(Add(points[i].X(), points[i].Y()), 1);
        EXPECT_TRUE(shown.empty()) << i;
        // The points so far are offered to the snap.
        ExpectPoints(TrackPoints(), std::vector<gp_Pnt2d>(points.begin(), points.begin() + i + 1));
    }
    ASSERT_EQ(Add(3, 10, 1), 1);
    ExpectShown(1, 11);
    EXPECT_TRUE(TrackPoints().empty());
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"点列"});
    EXPECT_EQ(UndoSteps(), 0);
}

// The part has its origin at (100, 100) and is drawn at half size, so its line from (0, 0) to (10,
// 0) covers x 100 to 105 on the paper. The pick at (102, 100) is in paper coordinates and the
// expected length is 5; measuring in the part's own units would give 10.
TEST_F(MeasureCommandTest, AFeatureOfAPartDrawingIsMeasuredInTheActiveDrawingsUnits)
{
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    ASSERT_EQ(part->SetOrigin(gp_Pnt2d(100, 100)), 1);
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), doc.GetDrawingFeatureByID(partId));
    ASSERT_EQ(doc.GetActiveDrawingFeature(), paper);

    ASSERT_EQ(Start(kLengthId), 1);
    ASSERT_EQ(Choose(2), 1);
    ASSERT_EQ(Pick(0, line, 102, 100), 1);
    ExpectShown(1, 5);
    // The feature itself is left as it was.
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(MeasureCommandTest, LengthRowsFollowTheFirstAlternative)
{
    ASSERT_EQ(Start(kLengthId), 1);
    // After the refused first step, the six changes go through each ordered pair of the three
    // alternatives once. Rows left over from any previous alternative would show up in the
    // comparison.
    const struct {
        int alternative;
        int accepted;
        std::vector<std::string> rows;
    } steps[] = {
        {0, 0, {"始点", "終点"}}, // already current
        {1, 1, {"点列"}},
        {2, 1, {"図形"}},
        {0, 1, {"始点", "終点"}},
        {2, 1, {"図形"}},
        {1, 1, {"点列"}},
        {0, 1, {"始点", "終点"}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Choose(step.alternative), step.accepted) << step.alternative;
        EXPECT_EQ(Rows(), step.rows) << step.alternative;
    }
    // Only the first parameter has alternatives to switch.
    EXPECT_EQ(Top()->OnSelectParameterItem(1, 0), 0);
    const auto* feature = static_cast<const FeatureParameterItem*>(Top()->GetParameter(0)->GetItem(2));
    EXPECT_EQ(feature->GetFeatureFilter(), 0x1FEu);
    EXPECT_EQ(feature->IsEditableOnly(), 0);
}

// The circle is selected before the start, so the command measures inside ExecuteCommand and no
// point or pick follows. The circumference is 2 * 10 * pi. Unlike a measurement made through the
// rows, this one ends the command.
TEST_F(MeasureCommandTest, LengthOfAClickedFeatureOnceAndTheCommandEnds)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(50, 50));
    circle.SetRadius(10);
    const int id = AddFeature(circle);
    SelectPicked(id, 60, 50);
    EXPECT_EQ(CommandBase::CanExecuteWithSelection(501, &doc), 1);
    ASSERT_EQ(Start(kLengthId), 1);
    ExpectShown(1, 20 * M_PI);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
}

// --- Angle ---------------------------------------------------------------------------------

struct PointAngleCase {
    const char* name;
    int alternative; // 0 two points (start, end), 1 three points (centre, start, end)
    std::vector<gp_Pnt2d> points;
    // The refusal is expected at the last point, so the points before it must be acceptable one by
    // one.
    std::optional<double> angle; // none: the last point is refused and nothing is shown
};

class PointAngleTest : public MeasureCommandTest, public ::testing::WithParamInterface<PointAngleCase> { };

TEST_P(PointAngleTest, Measured)
{
    const PointAngleCase& c = GetParam();
    ASSERT_EQ(Start(kAngleId), 1);
    // The two-point alternative is current at the start, and choosing it again would return 0, so
    // those cases skip the choice.
    if (c.alternative != 0)
        ASSERT_EQ(Choose(c.alternative), 1);
    // Gives all points but the last, one per parameter row. The last is handled separately because
    // it either completes the measurement or is refused.
    for (size_t i = 0; i + 1 < c.points.size(); ++i)
        ASSERT_EQ(Point(static_cast<int>(i), c.points[i].X(), c.points[i].Y()), 1);
    const int last = static_cast<int>(c.points.size()) - 1;
    EXPECT_EQ(Point(last, c.points.back().X(), c.points.back().Y()), c.angle ? 1 : 0);
    if (!c.angle) {
        EXPECT_TRUE(shown.empty());
        // The other values stay for correction.
        EXPECT_EQ(IsParameterEmpty(0), 0);
        return;
    }
    ExpectShown(2, *c.angle);
}

// Angles run counterclockwise from the start direction to the end direction, and a negative
// difference wraps by 360. ThreePoints goes from 0 to 90 degrees and gives 90; swapped, 0 - 90 =
// -90 becomes 270. With two points the angle is that of the direction from start to end, so (0,
// -1) gives 270. A start on the centre has no direction, yet it is refused only once the end
// arrives.
INSTANTIATE_TEST_SUITE_P(Cases, PointAngleTest,
    ::testing::Values(PointAngleCase{"Down", 0, {{0, 0}, {0, -1}}, 270.0},
        PointAngleCase{"Left", 0, {{0, 0}, {-1, 0}}, 180.0},
        PointAngleCase{"CoincidingPoints", 0, {{2, 2}, {2, 2}}, std::nullopt},
        PointAngleCase{"ThreePoints", 1, {{0, 0}, {1, 0}, {0, 1}}, 90.0},
        PointAngleCase{"ThreePointsSwapped", 1, {{0, 0}, {0, 1}, {1, 0}}, 270.0},
        PointAngleCase{"StartOnTheCentre", 1, {{0, 0}, {0, 0}, {0, 1}}, std::nullopt}),
    [](const ::testing::TestParamInfo<PointAngleCase>& info) { return std::string(info.param.name); });

TEST_F(MeasureCommandTest, AngleOfAnArcFollowsItsDirection)
{
    // Both arcs have the same end angles, 30 and 120 degrees. Counterclockwise the sweep is 120 -
    // 30 = 90; clockwise it is the rest of the circle, 360 - 90 = 270.
    for (const auto& [direction, expected] : {std::pair{ArcDirectionCounterClockwise, 90.0}, std::pair{ArcDirectionClockwise, 270.0}}) {
        Arc2dFeature arc;
        arc.SetCenterPoint(gp_Pnt2d(100, 100));
        ASSERT_EQ(arc.SetRadius(20), 1);
        ASSERT_EQ(arc.SetAngle(30, 120), 1);
        ASSERT_EQ(arc.SetDirection(direction), 1);
        const int id = AddFeature(arc);
        ASSERT_EQ(Start(kAngleId), 1);
        // The second run starts on the alternative the first one used.
        if (Top()->GetParameter(0)->GetCurrentItemIndex() != 2)
            ASSERT_EQ(Choose(2), 1);
        ASSERT_EQ(Pick(0, id, 100, 120), 1);
        ExpectShown(2, expected);
    }
}

TEST_F(MeasureCommandTest, AngleOfThePickedPolylineSegment)
{
    // The pick selects the segment: (10, 6) lies on the one going up, at 90 degrees, and (4, 0) on
    // the first, at 0. The second pick needs no new Choose because the alternative stays current
    // after a result.
    const int polyline = AddPolyline({{0, 0}, {10, 0}, {10, 10}});
    ASSERT_EQ(Start(kAngleId), 1);
    ASSERT_EQ(Choose(2), 1);
    ASSERT_EQ(Pick(0, polyline, 10, 6), 1);
    ExpectShown(2, 90);
    ASSERT_EQ(Pick(0, polyline, 4, 0), 1);
    ExpectShown(2, 0);
}

struct TwoFeatureCase {
    const char* name;
    std::pair<gp_Pnt2d, gp_Pnt2d> first, second;
    // Each pick lies on its own line. When the lines cross, it also tells which side of the
    // crossing is the arm to measure.
    gp_Pnt2d firstPick, secondPick;
    std::optional<double> angle;
};

class TwoFeatureAngleTest : public MeasureCommandTest, public ::testing::WithParamInterface<TwoFeatureCase> { };

TEST_P(TwoFeatureAngleTest, BetweenTwoLines)
{
    const TwoFeatureCase& c = GetParam();
    // The lines are added in case order, but it is the parameter row that makes one the start of
    // the angle and the other its end.
    const int a = AddLine(c.first.first, c.first.second);
    const int b = AddLine(c.second.first, c.second.second);
    ASSERT_EQ(Start(kAngleId), 1);
    ASSERT_EQ(Choose(3), 1);
    ASSERT_EQ(Pick(0, a, c.firstPick.X(), c.firstPick.Y()), 1);
    ASSERT_EQ(Pick(1, b, c.secondPick.X(), c.secondPick.Y()), 1);
    // The angle is read without a check, so each case in the list below has to supply one.
    ExpectShown(2, *c.angle);
}

// Parallel lines have no crossing, so their own directions count: equal ones give 0, opposite ones
// 180. For CrossingOtherArms the pick at (2, 0) chooses the arm pointing left, at 180 degrees, and
// the second arm points up at 90; 90 - 180 = -90 wraps to 270.
INSTANTIATE_TEST_SUITE_P(Cases, TwoFeatureAngleTest,
    ::testing::Values(
        TwoFeatureCase{"ParallelSameDirection", {{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}, {5, 0}, {5, 5}, 0.0},
        TwoFeatureCase{"ParallelOppositeDirections", {{0, 0}, {10, 0}}, {{10, 5}, {0, 5}}, {5, 0}, {5, 5}, 180.0},
        // Crossing at (5, 0): from the arm towards (8, 0) to the arm towards (5, 4).
        TwoFeatureCase{"CrossingArmsOfThePicks", {{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, {8, 0}, {5, 4}, 90.0},
        TwoFeatureCase{"CrossingOtherArms", {{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, {2, 0}, {5, 4}, 270.0}),
    [](const ::testing::TestParamInfo<TwoFeatureCase>& info) { return std::string(info.param.name); });

TEST_F(MeasureCommandTest, TheSameFeatureTwiceIsRefusedButTwoSegmentsOfAPolylineAreMeasured)
{
    // The comparison goes by segment for a polyline and not by feature id alone, so a second pick
    // on the same polyline can be valid.
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    const int polyline = AddPolyline({{0, 20}, {10, 20}, {10, 30}});
    ASSERT_EQ(Start(kAngleId), 1);
    ASSERT_EQ(Choose(3), 1);
    ASSERT_EQ(Pick(0, line, 2, 0), 1);
    EXPECT_EQ(Pick(1, line, 8, 0), 0);
    EXPECT_TRUE(shown.empty());

    // Picking row 0 again replaces the line with the polyline's first segment. The refused pick at
    // (8, 20) lies on that same segment; it leaves row 0 filled, so the next pick on row 1 can
    // complete the measurement.
    ASSERT_EQ(Pick(0, polyline, 2, 20), 1);
    EXPECT_EQ(Pick(1, polyline, 8, 20), 0);
    EXPECT_TRUE(shown.empty());
    // The second segment, picked above the corner: from the arm towards (2, 20) to the arm up.
    ASSERT_EQ(Pick(1, polyline, 10, 26), 1);
    // The segments meet at (10, 20). The first arm points left, at 180 degrees, the second up, at
    // 90, and 90 - 180 wraps to 270.
    ExpectShown(2, 270);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(MeasureCommandTest, AngleRowsFollowTheFirstAlternative)
{
    ASSERT_EQ(Start(kAngleId), 1);
    using Names = std::vector<std::string>;
    EXPECT_EQ(Rows(), (Names{"始点", "終点"}));
    // The alternatives need two, three, two and one rows, so the steps make the list both grow and
    // shrink. Alternatives 0 and 3 have the same number of rows, and switching directly between
    // them shows that the names are replaced too.
    const struct {
        int alternative;
        Names rows;
    } steps[] = {
        {1, {"中心点", "始点", "終点"}},
        {3, {"図形 1", "図形 2"}},
        {2, {"図形"}},
        {1, {"中心点", "始点", "終点"}},
        {2, {"図形"}},
        {3, {"図形 1", "図形 2"}},
        {0, {"始点", "終点"}},
        {3, {"図形 1", "図形 2"}},
        {1, {"中心点", "始点", "終点"}},
        {0, {"始点", "終点"}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Choose(step.alternative), 1) << step.alternative;
        EXPECT_EQ(Rows(), step.rows) << step.alternative;
    }
    // The loop ends on alternative 0, so choosing it again changes nothing and is refused.
    EXPECT_EQ(Choose(0), 0);
    // The three-point start and end are given from the centre.
    ASSERT_EQ(Choose(1), 1);
    EXPECT_EQ(Top()->GetParameterItem(1)->GetBasePointItemId(), 2);
    EXPECT_EQ(Top()->GetParameterItem(1)->GetDescription(), CStringFromUtf8("3 点角度を測定するため、始点の座標を入力します。"));
}

TEST_F(MeasureCommandTest, TwoClickedLinesAreMeasuredOnceAndTheCommandEnds)
{
    const int a = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    const int b = AddLine(gp_Pnt2d(5, -5), gp_Pnt2d(5, 5));
    // The order of selection fixes the start and the end of the angle. The lines cross at (5, 0);
    // the first arm points right at 0 degrees and the second up at 90, giving 90. In the reverse
    // order the result would be 270.
    SelectPicked(a, 8, 0);
    SelectPicked(b, 5, 4);
    EXPECT_EQ(CommandBase::CanExecuteWithSelection(502, &doc), 1);
    ASSERT_EQ(Start(kAngleId), 1);
    ExpectShown(2, 90);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_EQ(UndoSteps(), 0);
}

// One selected arc is enough to measure its sweep of 45 - 0 degrees, without choosing the
// one-feature alternative first.
TEST_F(MeasureCommandTest, AClickedArcStartsTheOneFeatureAngle)
{
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(0, 0));
    ASSERT_EQ(arc.SetRadius(10), 1);
    ASSERT_EQ(arc.SetAngle(0, 45), 1);
    const int id = AddFeature(arc);
    SelectPicked(id, 10, 0);
    ASSERT_EQ(Start(kAngleId), 1);
    ExpectShown(2, 45);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
}

// Checks the same selections twice: directly through CanExecuteWithSelection, and through the
// context menu built from that test. A command that can run but is absent from the menu, or the
// other way round, fails here.
TEST_F(MeasureCommandTest, SelectionTestsOfTheContextMenu)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    const int other = AddLine(gp_Pnt2d(0, 5), gp_Pnt2d(10, 5));
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(50, 50));
    arc.SetRadius(10);
    arc.SetAngle(0, 90);
    const int arcId = AddFeature(arc);
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(100, 100));
    circle.SetRadius(5);
    const int circleId = AddFeature(circle);
    Text2dFeature text;
    text.SetText("A");
    text.SetPoint(gp_Pnt2d(150, 150));
    const int textId = AddFeature(text);

    // The last two columns are the expected answers for kinds 501 and 502. One line has both a
    // length and an angle, a circle just a length and a text just an angle. Two features never
    // give a length, and they give an angle unless one of them is the circle. A rectangle
    // selection allows neither, even around a single line.
    const struct {
        const char* name;
        SelectionGroups groups;
        int length, angle;
    } cases[] = {
        {"Line", {{line, FeatureSelectShapePoint}}, 1, 1},
        {"Circle", {{circleId, FeatureSelectShapePoint}}, 1, 0},
        {"Text", {{textId, FeatureSelectShapePoint}}, 0, 1},
        {"TwoLines", {{line, FeatureSelectShapePoint}, {other, FeatureSelectShapePoint}}, 0, 1},
        {"LineAndArc", {{line, FeatureSelectShapePoint}, {arcId, FeatureSelectShapePoint}}, 0, 1},
        {"LineAndCircle", {{line, FeatureSelectShapePoint}, {circleId, FeatureSelectShapePoint}}, 0, 0},
        {"Rectangle", {{line, FeatureSelectShapeRectangle}}, 0, 0},
    };
    for (const auto& c : cases) {
        SelectGroups(doc, c.groups);
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(501, &doc), c.length) << c.name;
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(502, &doc), c.angle) << c.name;
        // The feature menu's "測定(&M)" holds the commands that can run.
        const std::unique_ptr<QMenu> menu = BuildFeatureContextMenu(
            [this](int kind) { return CommandBase::CanExecuteWithSelection(kind, &doc); }, 1, 0);
        // Collects the command ids stored in the entries of the measuring submenu. If the submenu
        // is absent the list stays empty, which is what the cases without any command expect.
        std::vector<UINT> measures;
        for (const QAction* action : menu->actions()) {
            if (action->menu() != nullptr && action->text() == QString::fromUtf8("測定(&M)")) {
                for (const QAction* entry : action->menu()->actions())
                    measures.push_back(entry->data().toUInt());
            }
        }
        // The ids are listed with length before angle, so the comparison also fixes the order of
        // the menu entries.
        std::vector<UINT> expected;
        if (c.length)
            expected.push_back(kLengthId);
        if (c.angle)
            expected.push_back(kAngleId);
        EXPECT_EQ(measures, expected) << c.name;
    }
}

// --- Area ----------------------------------------------------------------------------------

TEST_F(MeasureCommandTest, AreaOfASquareInEitherDirection)
{
    // The first two lists run round the same square in opposite directions, and both must give 10
    // * 10 = 100, not a negative area for one of them. In the third the first point is already
    // repeated, so closing the ring must not disturb the result.
    const std::vector<std::vector<gp_Pnt2d>> lists = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
        // Closed by clicking the first point again.
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
    };
    ASSERT_EQ(Start(kAreaId), 1);
    // The command is started once for all three lists: after each result it clears its list and
    // waits for the next.
    for (const auto& list : lists) {
        AddList(list);
        ExpectShown(3, 100);
        EXPECT_EQ(IsParameterEmpty(0), 1);
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(MeasureCommandTest, ACrossingListIsRefusedWithTheWarningAndCleared)
{
    ASSERT_EQ(Start(kAreaId), 1);
    // The edge from (0, 0) to (10, 10) crosses the one from (10, 0) to (0, 10) at (5, 5). The
    // warning is recorded in dialogs.messages, apart from the result dialogs in shown. Afterwards
    // the list is empty and the command still runs, so another area can be entered.
    AddList({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], CStringFromUtf8("交差している領域の面積は計算できません。"));
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(manager->GetRunningCommandKind(), 503);
}

// Needs no document, since CloseRing is called without a command object. It changes the given
// sequence in place and returns whether the ring is free of crossings.
TEST(MeasureAreaRingTest, CrossingsOfEdgesThatAreNotNeighbours)
{
    const struct {
        const char* name;
        std::vector<gp_Pnt2d> points;
        bool closes;
        // The length after closing: an open list gains one point, so three become 4, while a list
        // that already ends on its first point keeps its length. BowTie shows that the ring is
        // closed, from 4 to 5 points, even when the answer is false.
        int ringLength;
    } cases[] = {
        {"Triangle", {{0, 0}, {10, 0}, {0, 10}}, true, 4},
        {"BowTie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false, 5},
        {"ClosedByTheFirstPoint", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true, 4},
        // A vertex on a far edge counts as a crossing.
        {"VertexOnAnEdge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, false, 6},
    };
    for (const auto& c : cases) {
        TColgp_SequenceOfPnt2d ring;
        for (const gp_Pnt2d& p : c.points)
            ring.Append(p);
        EXPECT_EQ(MeasureArea2dCommand::CloseRing(ring), c.closes) << c.name;
        EXPECT_EQ(ring.Length(), c.ringLength) << c.name;
        EXPECT_LT(ring.Last().Distance(ring.First()), 1e-12) << c.name;
    }
}

// The expected areas are pi * 1 * 1 for the circle and pi * 4 * 2 = 8 pi for the ellipse. Both
// picks lie on the outline, at the centre's x plus the radius in that direction.
TEST_F(MeasureCommandTest, AreaOfACircleAndAnEllipse)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(50, 50));
    circle.SetRadius(1);
    const int circleId = AddFeature(circle);
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(150, 50));
    ASSERT_EQ(ellipse.SetRadius(4, 2), 1);
    const int ellipseId = AddFeature(ellipse);
    ASSERT_EQ(Start(kAreaId), 1);
    ASSERT_EQ(Choose(1), 1);
    ASSERT_EQ(Pick(0, circleId, 51, 50), 1);
    ExpectShown(3, M_PI);
    ASSERT_EQ(Pick(0, ellipseId, 154, 50), 1);
    ExpectShown(3, 8 * M_PI);
    // A line is no area.
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    // The refusal comes from the pick itself, which returns 0, with the alternative still current
    // from the two results before.
    EXPECT_EQ(Pick(0, line, 5, 0), 0);
    EXPECT_EQ(UndoSteps(), 0);
}

// --- Previews ------------------------------------------------------------------------------

TEST_F(MeasureCommandTest, PreviewsAreDrawnInColourThreeNotTheCurrentColour)
{
    // The current colour is set to 1 so that a preview drawn in it would be noticed. The check
    // that colours 1 and 3 differ on this layer keeps the pixel count below meaningful.
    ASSERT_EQ(doc.SetCurrentColorNo(1), 1);
    const COLORREF three = doc.GetFeatureColor(3, 0, layer);
    ASSERT_NE(three, doc.GetFeatureColor(1, 0, layer));
    ASSERT_EQ(Start(kLengthId), 1);
    // Without a first point there is nothing to draw to the cursor. Once it is given, the preview
    // is the segment from it to the cursor.
    EXPECT_TRUE(Preview(gp_Pnt2d(50, 50)).empty());
    ASSERT_EQ(Point(0, 20, 20), 1);
    ExpectSegment(Preview(gp_Pnt2d(120, 70)), gp_Pnt2d(20, 20), gp_Pnt2d(120, 70));

    // Most of the band's pixels carry the colour (the rest are edge blends).
    window.TakeDrawn();
    // The preview is drawn directly between the begin and end calls, because this time the colours
    // in the window's image are needed and not just the positions.
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    Top()->DrawPreview(CPoint(0, 0), gp_Pnt2d(120, 70), gp_Pnt2d(120, 70), 0);
    view->EndDrawTemporaryFeature();
    const QColor expected(GetRValue(three), GetGValue(three), GetBValue(three));
    // White counts as background and is skipped. More than half of the remaining pixels must match
    // exactly: of 100 drawn pixels at least 51.
    int matching = 0, total = 0;
    for (int y = 0; y < window.front.height(); ++y) {
        for (int x = 0; x < window.front.width(); ++x) {
            const QColor color(window.front.pixel(x, y));
            if (color == QColor(Qt::white))
                continue;
            ++total;
            matching += color == expected ? 1 : 0;
        }
    }
    EXPECT_GT(total, 0);
    EXPECT_GT(matching * 2, total);
}

TEST_F(MeasureCommandTest, AreaPreviewClosesTheListThroughTheCursor)
{
    ASSERT_EQ(Start(kAreaId), 1);
    ASSERT_EQ(Add(20, 20), 1);
    ASSERT_EQ(Add(120, 20), 1);
    // With (20, 20) and (120, 20) in the list and the cursor at (120, 120), the closing edge is
    // the diagonal back to (20, 20). Its middle, (70, 70), lies on neither of the other two edges,
    // so a drawn pixel there shows that the ring is closed.
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(120, 120));
    ASSERT_FALSE(drawn.empty());
    // The closing edge from the cursor back to the first point is drawn.
    const QPoint middle = Client(gp_Pnt2d(70, 70));
    // One pixel of tolerance in each direction allows for rounding when the line is drawn.
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const QPoint& p) {
        return std::abs(p.x() - middle.x()) <= 1 && std::abs(p.y() - middle.y()) <= 1;
    }));
    // On the last point the cursor adds nothing: the two points and the way back are drawn.
    ExpectSegment(Preview(gp_Pnt2d(120, 20)), gp_Pnt2d(20, 20), gp_Pnt2d(120, 20));
}

TEST_F(MeasureCommandTest, ThreePointAnglePreviewRunsThroughTheCentre)
{
    ASSERT_EQ(Start(kAngleId), 1);
    ASSERT_EQ(Choose(1), 1);
    ASSERT_EQ(Point(0, 100, 100), 1);
    ASSERT_EQ(Point(1, 200, 100), 1);
    // The cursor on the centre: nothing.
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 100)).empty());
    // The centre is (100, 100), the start lies to its right and the cursor above it. The points
    // tested below are the middles of the two arms, (150, 100) and (100, 150); a line drawn
    // straight from start to cursor would miss both.
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(100, 200));
    ASSERT_FALSE(drawn.empty());
    for (const gp_Pnt2d& on : {gp_Pnt2d(150, 100), gp_Pnt2d(100, 150)}) {
        const QPoint target = Client(on);
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const QPoint& p) {
            return std::abs(p.x() - target.x()) <= 1 && std::abs(p.y() - target.y()) <= 1;
        })) << on.X() << ", " << on.Y();
    }
    // The previews must leave no feature behind in the document.
    EXPECT_TRUE(FeatureIds().empty());
}

} // namespace
