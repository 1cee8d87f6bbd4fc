/*
 * Checks how tangent lines are found for three kinds of input: a point and a feature, two
 * features, and a feature with the foot of a point on it. The order of the arguments picks the
 * kind, and the solutions are then read back by index as a line, touching points and parameters.
 * Circles and an ellipse are compared with values that can be worked out by hand, while other
 * cases cover input without a solution, indices out of range and the choice of a solution by a
 * pick point. The order of the solutions is not assumed, so a test works out which index is which
 * before relying on it.
 */
#include "ConstructionTestUtil.h"
#include "EditToolTestUtil.h"
#include "MfcTestUtil.h"
#include "GeometryTestUtil.h"

#include "BSplineCurve2dFeature.h"
#include "Ellipse2dFeature.h"
#include "FeatureCreator.h"
#include "FeatureTangentLine.h"

#include <gp_Lin2d.hxx>

#include <memory>

using edittest::Arc;
using edittest::Circle;
using edittest::Line;
using edittest::Near;
using edittest::Polyline;
using geometrytest::Points;

namespace {

// Whether the solution touches the circle: the line's distance from the centre is the radius
// and the touching point lies on both.
::testing::AssertionResult TouchesCircle(const FeatureTangentLine& tangents, int index,
    const gp_Pnt2d& centre, double radius, bool second = false)
{
    const gp_Lin2d line = tangents.GetTangentLine(index)->Lin2d();
    // A solution between two features has a touching point on each of them; second picks the one
    // on the second feature, so one check serves both circles.
    const gp_Pnt2d touch = second ? tangents.GetTangentPoint2(index) : tangents.GetTangentPoint1(index);
    // The conditions are needed together: the line's distance alone would accept a touching point
    // anywhere, and a point on the circle alone would accept a line that cuts through it.
    if (std::fabs(line.Distance(centre) - radius) > 1e-7 || line.Distance(touch) > 1e-7 ||
        std::fabs(touch.Distance(centre) - radius) > 1e-7)
        return ::testing::AssertionFailure() << "solution " << index << " does not touch";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(FeatureTangentLine, ThroughAPointOutsideACircle)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    const gp_Pnt2d point(10, 0);
    const FeatureTangentLine tangents(point, &circle);
    ASSERT_EQ(tangents.GetTangentCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(TouchesCircle(tangents, i, gp_Pnt2d(0, 0), 5));
        EXPECT_LT(tangents.GetTangentLine(i)->Lin2d().Distance(point), 1e-9);
        // The parameters name the touching point on the line and on the circle.
        double onLine = 0, onCircle = 0;
        tangents.GetTangentParameter1(i, onLine, onCircle);
        EXPECT_TRUE(Near(tangents.GetTangentLine(i)->Value(onLine), tangents.GetTangentPoint1(i), 1e-9));
        // The circle parameter is an angle in radians while PolarPoint is given degrees, hence the
        // factor. For the upper touching point the angle is 60 degrees, since 2.5 / 5 = cos 60.
        EXPECT_TRUE(Near(geometrytest::PolarPoint(gp_Pnt2d(0, 0), 5, onCircle * 180 / M_PI),
            tangents.GetTangentPoint1(i), 1e-9));
        // The first input is a point, so there is no second feature to touch and the second
        // touching point has to read exactly (0, 0).
        EXPECT_TRUE(Near(tangents.GetTangentPoint2(i), gp_Pnt2d(0, 0), 0.0));
    }
    // The touching points are (2.5, +-4.33): a pick above chooses the upper one.
    const int upper = tangents.GetTangentPoint1(0).Y() > 0 ? 0 : 1;
    EXPECT_EQ(tangents.GetNearestTangent(gp_Pnt2d(2, 5)), upper);
    EXPECT_EQ(tangents.GetNearestTangent(gp_Pnt2d(2, -5)), 1 - upper);
}

TEST(FeatureTangentLine, PointInsideAndUnsuitableFeaturesGiveNone)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    FeatureTangentLine tangents(gp_Pnt2d(10, 0), &circle);
    // Solutions must exist first; otherwise the zero count after the failed search would not show
    // that a search drops the earlier ones.
    ASSERT_GT(tangents.GetTangentCount(), 0);
    // (1, 1) lies about 1.41 from the centre, inside the radius of 5, so no line through it can
    // touch the circle.
    EXPECT_EQ(tangents.FindTangentLine(gp_Pnt2d(1, 1), &circle), 0);
    EXPECT_EQ(tangents.GetTangentCount(), 0);
    EXPECT_EQ(tangents.GetNearestTangent(gp_Pnt2d(0, 0)), -1);

    const Line2dFeature line = Line(0, 0, 10, 0);
    const Polyline2dFeature polyline = Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(5, 5), gp_Pnt2d(10, 0)});
    // The casts give the three entries one common type, which the braced list needs. A null
    // feature has to behave like an unsuitable one: each search returns 0 and raises nothing.
    for (const Feature2dBase* feature : {static_cast<const Feature2dBase*>(&line),
             static_cast<const Feature2dBase*>(&polyline), static_cast<const Feature2dBase*>(nullptr)}) {
        EXPECT_EQ(tangents.CanTangentFeature(feature), 0);
        EXPECT_EQ(tangents.FindTangentLine(gp_Pnt2d(3, 9), feature), 0);
        EXPECT_EQ(tangents.FindTangentLine(feature, &circle), 0);
        EXPECT_EQ(tangents.FindTangentLine(feature, gp_Pnt2d(3, 9)), 0);
        EXPECT_EQ(tangents.GetTangentCount(), 0);
    }
}

TEST(FeatureTangentLine, TwoSeparateCirclesHaveFourTangents)
{
    // The centres are 10 apart and the radii add up to 5, so the circles are separate: two outer
    // tangents and two that cross between them.
    const Circle2dFeature left = Circle(0, 0, 2), right = Circle(10, 0, 3);
    const FeatureTangentLine tangents(&left, &right);
    ASSERT_EQ(tangents.GetTangentCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(TouchesCircle(tangents, i, gp_Pnt2d(0, 0), 2));
        EXPECT_TRUE(TouchesCircle(tangents, i, gp_Pnt2d(10, 0), 3, true));
        double onLine = 0, onCircle = 0;
        tangents.GetTangentParameter2(i, onLine, onCircle);
        EXPECT_TRUE(Near(tangents.GetTangentLine(i)->Value(onLine), tangents.GetTangentPoint2(i), 1e-9));
    }
}

TEST(FeatureTangentLine, ArcsTouchAsTheirWholeCircle)
{
    // The arc lies left of its centre; both tangents from (10, 0) touch its circle on the right.
    const Arc2dFeature arc = Arc(0, 0, 5, 90, 270);
    // The touching points have x = 25 / 10 = 2.5, on the half that the arc from 90 to 270 degrees
    // does not cover. They count all the same, so a caller who needs contact with the arc itself
    // has to check for it.
    const FeatureTangentLine tangents(gp_Pnt2d(10, 0), &arc);
    ASSERT_EQ(tangents.GetTangentCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(TouchesCircle(tangents, i, gp_Pnt2d(0, 0), 5));
        EXPECT_GT(tangents.GetTangentPoint1(i).X(), 0.0);
    }
}

TEST(FeatureTangentLine, EllipseThroughAPoint)
{
    Ellipse2dFeature ellipse;
    ellipse.SetRadius(4, 2);
    const FeatureTangentLine tangents(gp_Pnt2d(0, 5), &ellipse);
    // From (0, 5) the touching points satisfy 5y / 4 = 1, so y = 0.8 and x is about +-3.67.
    // Solution 0 may be either of them, which is why the checks below use the ellipse's equation
    // and not fixed coordinates.
    ASSERT_GE(tangents.GetTangentCount(), 1);
    const gp_Pnt2d touch = tangents.GetTangentPoint1(0);
    // On the ellipse, and the line through (0, 5) runs along the ellipse's tangent there.
    EXPECT_NEAR(touch.X() * touch.X() / 16 + touch.Y() * touch.Y() / 4, 1.0, 1e-7);
    // The gradient of x^2 / 16 + y^2 / 4 is parallel to (x / 16, y / 4) and stands at right angles
    // to the curve, so its dot product with the line's direction must vanish.
    const gp_Dir2d normal(touch.X() / 16, touch.Y() / 4);
    EXPECT_NEAR(tangents.GetTangentLine(0)->Lin2d().Direction().Dot(normal), 0.0, 1e-7);
}

TEST(FeatureTangentLine, TangentAtTheFootOfAPoint)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    // Feature first and point second asks for the tangent at the foot of the point, not for a line
    // through the point. (10, 0) drops to (5, 0), where the tangent is vertical.
    const FeatureTangentLine tangents(&circle, gp_Pnt2d(10, 0));
    ASSERT_EQ(tangents.GetTangentCount(), 1);
    EXPECT_TRUE(Near(tangents.GetTangentPoint1(0), gp_Pnt2d(5, 0), 1e-9));
    const gp_Lin2d line = tangents.GetTangentLine(0)->Lin2d();
    EXPECT_NEAR(line.Direction().X(), 0.0, 1e-12);
    // Both start at 1, so the zeros expected next must have been written by the call. Zero on the
    // line means that its origin is the touching point.
    double onLine = 1, onCircle = 1;
    tangents.GetTangentParameter1(0, onLine, onCircle);
    EXPECT_EQ(onLine, 0.0);
    EXPECT_NEAR(onCircle, 0.0, 1e-9);
    tangents.GetTangentParameter2(0, onLine, onCircle);
    EXPECT_EQ(onCircle, 0.0);
}

TEST(FeatureTangentLine, NoDirectionWhereTheCurveStandsStill)
{
    const auto curve = constructiontest::StationaryStartCurve();
    ASSERT_TRUE(curve->GetPoint(0).IsEqual(curve->GetPoint(1), 0.0));
    FeatureTangentLine tangents;
    EXPECT_EQ(tangents.FindTangentLine(curve.get(), gp_Pnt2d(0, 2)), 0);
    EXPECT_EQ(tangents.GetTangentCount(), 0);
    // The same curve gives a tangent for another point, so the refusal above depends on where the
    // foot falls and not on the curve as a whole.
    EXPECT_EQ(tangents.FindTangentLine(curve.get(), gp_Pnt2d(5, 2)), 1);
}

TEST(FeatureTangentLine, IndexOutsideTheSolutionsRaises)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    const FeatureTangentLine tangents(gp_Pnt2d(10, 0), &circle);
    // Valid indices run from 0 to count - 1, so count is the first one past the end and -1 the
    // first one before the start.
    const int count = tangents.GetTangentCount();
    double a = 0, b = 0;
    EXPECT_MFC_THROW(tangents.GetTangentPoint1(count), CInvalidArgException);
    EXPECT_MFC_THROW(tangents.GetTangentPoint2(-1), CInvalidArgException);
    EXPECT_MFC_THROW(tangents.GetTangentLine(count), CInvalidArgException);
    EXPECT_MFC_THROW(tangents.GetTangentParameter1(count, a, b), CInvalidArgException);
    EXPECT_MFC_THROW(tangents.GetTangentParameter2(count, a, b), CInvalidArgException);
}

TEST(FeatureTangentLine, ASymmetricCurveHasBothTangentsFromBelowItsVertex)
{
    // A U-shaped curve; from straight below its vertex the solver's middle start leads nowhere.
    std::unique_ptr<BSplineCurve2dFeature> curve(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(
        Points({gp_Pnt2d(-10, 10), gp_Pnt2d(-3, -5), gp_Pnt2d(3, -5), gp_Pnt2d(10, 10)}), 3, 0));
    ASSERT_TRUE(curve);
    const gp_Pnt2d point(0, -8);
    const FeatureTangentLine tangents(point, curve.get());
    ASSERT_EQ(tangents.GetTangentCount(), 2);
    const gp_Pnt2d a = tangents.GetTangentPoint1(0), b = tangents.GetTangentPoint1(1);
    // The control points mirror each other across x = 0 and the point lies on that axis, so the
    // two touching points must mirror each other too.
    EXPECT_NEAR(a.X(), -b.X(), 1e-6);
    EXPECT_NEAR(a.Y(), b.Y(), 1e-6);
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(tangents.GetTangentLine(i)->Lin2d().Distance(point), 1e-7);
    // The pick chooses the side.
    const int left = a.X() < 0 ? 0 : 1;
    EXPECT_EQ(tangents.GetNearestTangent(gp_Pnt2d(-8, 0)), left);
    EXPECT_EQ(tangents.GetNearestTangent(gp_Pnt2d(8, 0)), 1 - left);
}
