// The B-spline curve command: control and pass points, open and closed, refusals, the kept
// curve form and the preview.
#include "DrawCommandTestUtil.h"

#include "BSplineCurve2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "ListParameterItem.h"
#include "PointArrayParameterItem.h"
#include "Polyline2dFeature.h"

#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>

using namespace drawcommandtest;

namespace {

// The control point and pass point forms are separate command rows, and each remembers its own
// open or closed setting.
constexpr UINT kControlPointsId = 33502;
constexpr UINT kPassPointsId = 33503;
// Positions of the command's parameters: the open or closed choice comes first, then the point
// list, which is the current one at the start.
constexpr int kFormIndex = 0;
constexpr int kPointsIndex = 1;

// Helpers shared by the typed-input and pointer-replay fixtures. The base depends on the template
// argument, so inherited members need this-> to be found.
template <class Base>
class BSplineTestBase : public Base {
protected:
    CommandBase* Top() const { return this->manager->GetRunningCommand(); }
    // Selection 1 is closed and 0 is open. The choice goes through the manager as a user's entry
    // would, not straight into the command.
    int Close(bool closed)
    {
        ListParameterItem item;
        item.SetSelection(closed ? 1 : 0);
        return this->manager->SetParameterValue(kFormIndex, &item, 1);
    }
    int Form() const
    {
        // Starts at -1, which is neither form, so a selection that was not read cannot pass for
        // open.
        int selection = -1;
        static_cast<const ListParameterItem*>(Top()->GetParameterItem(kFormIndex))->GetSelection(selection);
        return selection;
    }
    // Stops at the first refused point and returns 0; the points before it stay in the list.
    int AddPoints(const std::vector<gp_Pnt2d>& points)
    {
        for (const gp_Pnt2d& point : points) {
            if (!this->manager->AddPointToPointList(kPointsIndex, point, 0, 0, 0))
                return 0;
        }
        return 1;
    }
    const PointArrayParameterItem* Points() const
    {
        return static_cast<const PointArrayParameterItem*>(Top()->GetParameterItem(kPointsIndex));
    }
};

using BSplineCurveCommandTest = BSplineTestBase<DrawCommandTest>;
using BSplineCurveReplayTest = BSplineTestBase<PointerReplayTest>;

// The distance from the point to the curve of the feature.
double DistanceToCurve(const Feature2dBase* feature, const gp_Pnt2d& point)
{
    // A result that is not a curve becomes a null handle. The distance is then 1e9, so any
    // tolerance check fails clearly instead of reading through null.
    const Handle(Geom2d_Curve) curve = Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
    if (curve.IsNull())
        return 1e9;
    Geom2dAPI_ProjectPointOnCurve projection(point, curve);
    // A projection may find no foot point on the curve; that also counts as far away.
    return projection.NbPoints() > 0 ? projection.LowerDistance() : 1e9;
}

TEST_F(BSplineCurveCommandTest, ControlPointsGiveAnOpenUniformCubic)
{
    ASSERT_EQ(manager->ExecuteCommand(kControlPointsId), 1);
    EXPECT_EQ(Top()->GetParameterItem(kFormIndex)->GetName(), CStringFromUtf8("曲線形式"));
    EXPECT_EQ(Top()->GetParameterItem(kFormIndex)->IsClearable(), 0);
    EXPECT_EQ(Form(), 0);
    EXPECT_EQ(Top()->GetCurrentParameter(), kPointsIndex);

    const std::vector<gp_Pnt2d> poles{{0, 0}, {10, 20}, {20, 0}, {30, 20}, {40, 0}, {50, 20}};
    ASSERT_EQ(AddPoints(poles), 1);
    // Points alone add nothing to the document; the curve is made when the input is finished.
    EXPECT_TRUE(FeatureIds().empty());
    ASSERT_EQ(manager->FinishInput(), 1);

    const Feature2dBase* feature = OnlyFeature();
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeBSplineCurve);
    const auto* curve = static_cast<const BSplineCurve2dFeature*>(feature);
    EXPECT_EQ(curve->GetDegree(), 3);
    EXPECT_EQ(curve->IsPeriodic(), 0);
    ASSERT_EQ(curve->GetPointSize(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(curve->GetPoint(i).Distance(poles[i]), 0, 1e-12) << i;
        EXPECT_EQ(curve->GetWeight(i), 1.0) << i;
    }
    const TColStd_SequenceOfReal& knots = curve->GetKnots();
    const TColStd_SequenceOfInteger& multiplicities = curve->GetMultiplicities();
    ASSERT_EQ(knots.Length(), 4);
    ASSERT_EQ(multiplicities.Length(), 4);
    // Six poles of degree 3 need 6 + 3 + 1 = 10 knots counted with multiplicity, which is 4 + 1 +
    // 1 + 4. The fourfold ends make the curve start and end on the first and last pole.
    const int expected[] = {4, 1, 1, 4};
    // OCCT sequences count from 1, so knot i has the value i - 1, giving 0, 1, 2, 3.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(knots.Value(i), i - 1.0) << i;
        EXPECT_EQ(multiplicities.Value(i), expected[i - 1]) << i;
    }
    EXPECT_EQ(feature->GetLayerID(), layer);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(IsParameterEmpty(kPointsIndex), 1);
}

struct CurveCase {
    const char* name;
    UINT commandId;
    bool closed;
    std::vector<gp_Pnt2d> points;
    // Whether finishing the list is expected to add a feature.
    bool added;
};

class BSplineCurveCaseTest : public BSplineCurveCommandTest, public ::testing::WithParamInterface<CurveCase> { };

TEST_P(BSplineCurveCaseTest, FinishedList)
{
    const CurveCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(c.commandId), 1);
    // The form is set before the points, as it decides how many of them are needed.
    ASSERT_EQ(Close(c.closed), 1);
    ASSERT_EQ(AddPoints(c.points), 1);
    EXPECT_EQ(manager->FinishInput(), c.added ? 1 : 0);
    if (!c.added) {
        // A finished list that is too short gives Unchanged, while an unfinished one gives
        // Continue, as the waiting test shows.
        EXPECT_EQ(Top()->Execute(kPointsIndex), CommandStepUnchanged);
        EXPECT_TRUE(FeatureIds().empty());
        EXPECT_EQ(UndoSteps(), 0);
        // The points stay for more clicks.
        EXPECT_EQ(Points()->GetPointCount(), static_cast<int>(c.points.size()));
        return;
    }
    const Feature2dBase* feature = OnlyFeature();
    ASSERT_NE(feature, nullptr);
    // The curve runs through pass points but is merely pulled towards control points, so the
    // distance is checked for the former alone.
    if (c.commandId == kPassPointsId) {
        for (const gp_Pnt2d& point : c.points)
            EXPECT_LE(DistanceToCurve(feature, point), 1e-6) << point.X() << ", " << point.Y();
    }
    // The type is tested first because the cast is unchecked, and the periodic flag exists only on
    // a B-spline feature.
    if (feature->GetFeatureType() == FeatureTypeBSplineCurve) {
        EXPECT_EQ(static_cast<const BSplineCurve2dFeature*>(feature)->IsPeriodic(), c.closed ? 1 : 0);
    }
}

// With pass points, two are enough for an open curve and three for a closed one. With control
// points, two and three are refused when open, two when closed, and four work in both forms. The
// case name becomes part of the test name, so it holds letters only.
INSTANTIATE_TEST_SUITE_P(Cases, BSplineCurveCaseTest,
    ::testing::Values(CurveCase{"PassTwoOpen", kPassPointsId, false, {{0, 0}, {30, 10}}, true},
        CurveCase{"PassFourOpen", kPassPointsId, false, {{0, 0}, {10, 10}, {20, 0}, {30, 10}}, true},
        CurveCase{"PassThreeClosed", kPassPointsId, true, {{0, 0}, {20, 0}, {10, 15}}, true},
        CurveCase{"PassTwoClosed", kPassPointsId, true, {{0, 0}, {20, 0}}, false},
        CurveCase{"ControlTwoClosed", kControlPointsId, true, {{0, 0}, {20, 0}}, false},
        // Fewer than four control points cannot carry a cubic's knots.
        CurveCase{"ControlTwoOpen", kControlPointsId, false, {{0, 0}, {20, 0}}, false},
        CurveCase{"ControlThreeOpen", kControlPointsId, false, {{0, 0}, {20, 0}, {10, 15}}, false},
        CurveCase{"ControlFourOpen", kControlPointsId, false, {{0, 0}, {20, 0}, {30, 15}, {0, 15}}, true},
        CurveCase{"ControlFourClosed", kControlPointsId, true, {{0, 0}, {20, 0}, {30, 15}, {0, 15}}, true}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

TEST_F(BSplineCurveCommandTest, UnfinishedListWaits)
{
    ASSERT_EQ(manager->ExecuteCommand(kPassPointsId), 1);
    ASSERT_EQ(AddPoints({{0, 0}, {10, 10}, {20, 0}}), 1);
    EXPECT_EQ(Top()->Execute(kPointsIndex), CommandStepContinue);
    EXPECT_TRUE(FeatureIds().empty());
}

TEST_F(BSplineCurveCommandTest, ClosedFormStaysForTheNextCurveAndTheNextStart)
{
    ASSERT_EQ(manager->ExecuteCommand(kPassPointsId), 1);
    ASSERT_EQ(Close(true), 1);
    ASSERT_EQ(AddPoints({{0, 0}, {20, 0}, {10, 15}}), 1);
    ASSERT_EQ(manager->FinishInput(), 1);
    ASSERT_EQ(FeatureIds().size(), 1u);
    // Finishing clears the points but leaves the form, so the next closed curve needs no new
    // choice.
    EXPECT_EQ(Form(), 1);
    EXPECT_EQ(IsParameterEmpty(kPointsIndex), 1);
    EXPECT_EQ(Points()->GetPointCount(), 0);
    EXPECT_EQ(Top()->GetCurrentParameter(), kPointsIndex);

    manager->EndCommand();
    ASSERT_EQ(manager->GetRunningCommand(), nullptr);
    ASSERT_EQ(manager->ExecuteCommand(kPassPointsId), 1);
    EXPECT_EQ(Form(), 1);
    EXPECT_EQ(IsParameterEmpty(kPointsIndex), 1);
    // The other row keeps its own form.
    manager->EndCommand();
    ASSERT_EQ(manager->ExecuteCommand(kControlPointsId), 1);
    EXPECT_EQ(Form(), 0);
}

TEST_F(BSplineCurveReplayTest, SamePointClickedTwiceIsAddedOnce)
{
    ASSERT_EQ(manager->ExecuteCommand(kPassPointsId), 1);
    Click(20, 20);
    Click(20, 20);
    Click(40, 30);
    // Three clicks leave two points: a click on the place of the last point is dropped.
    ASSERT_EQ(Points()->GetPointCount(), 2);
    PressEnter();
    const Feature2dBase* feature = OnlyFeature();
    ASSERT_NE(feature, nullptr);
    EXPECT_LE(DistanceToCurve(feature, gp_Pnt2d(20, 20)), 1e-6);
    EXPECT_LE(DistanceToCurve(feature, gp_Pnt2d(40, 30)), 1e-6);
}

TEST_F(BSplineCurveCommandTest, PreviewTakesTheCursorAsTheNextPoint)
{
    ASSERT_EQ(manager->ExecuteCommand(kPassPointsId), 1);
    // With an empty list the cursor is the only point, and one point gives no curve.
    EXPECT_TRUE(Preview(gp_Pnt2d(250, 150)).empty());
    ASSERT_EQ(AddPoints({{50, 150}}), 1);
    ExpectSegment(Preview(gp_Pnt2d(250, 150)), gp_Pnt2d(50, 150), gp_Pnt2d(250, 150));

    // Closed needs three with the cursor.
    ASSERT_EQ(Close(true), 1);
    // One stored point and the cursor make two, one short of a closed curve; the next point brings
    // it to three.
    EXPECT_TRUE(Preview(gp_Pnt2d(250, 150)).empty());
    ASSERT_EQ(AddPoints({{250, 150}}), 1);
    EXPECT_FALSE(Preview(gp_Pnt2d(150, 50)).empty());
}

TEST_F(BSplineCurveCommandTest, ControlPointPreviewDrawsNothingBelowFourPoints)
{
    // The cursor counts as a point here too: one and two stored points give two and three, which
    // draw nothing, and the third stored point gives the four a cubic needs.
    ASSERT_EQ(manager->ExecuteCommand(kControlPointsId), 1);
    ASSERT_EQ(AddPoints({{50, 150}}), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(250, 150)).empty());
    ASSERT_EQ(AddPoints({{150, 50}}), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(250, 150)).empty());
    ASSERT_EQ(AddPoints({{250, 150}}), 1);
    EXPECT_FALSE(Preview(gp_Pnt2d(350, 50)).empty());
}

} // namespace
