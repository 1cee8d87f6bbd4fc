/*
 * Pins down the GeometryTool helpers for angles, points, boxes and curves on small shapes whose
 * results can be worked out by hand. Three local builders supply the unit circle, its arcs and
 * plain boxes; the other shapes are made in the tests from Open CASCADE types. Several helpers
 * return 1 or 0 and fill an output argument. Some tests put marker values there first, to tell an
 * output that was replaced from one left alone after a failure. The tests share no state and can
 * run in any order.
 */
#include "GeometryTool.h"

#include <GCE2d_MakeArcOfCircle.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Trsf2d.hxx>

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

Handle(Geom2d_Circle) UnitCircle()
{
    return new Geom2d_Circle(gp_Ax22d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0), gp_Dir2d(0, 1)), 1.0);
}

// The angles are in radians. With counterClockwise false the same stretch of the circle is run
// backwards, from `to` to `from`: Arc(pi/6, pi/2, false) starts at 90 degrees and ends at 30.
Handle(Geom2d_TrimmedCurve) Arc(double from, double to, bool counterClockwise)
{
    const gp_Circ2d circle(gp_Ax22d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0), gp_Dir2d(0, 1)), 1.0);
    return GCE2d_MakeArcOfCircle(circle, from, to, counterClockwise).Value();
}

Bnd_Box2d Box(double xmin, double ymin, double xmax, double ymax)
{
    // A new box is void with gap 0, so Update sets exactly these bounds and the tests can compare
    // edges without an added margin.
    Bnd_Box2d box;
    box.Update(xmin, ymin, xmax, ymax);
    return box;
}

} // namespace

TEST(GeometryToolAngles, CorrectAngleOfMinus360IsZero)
{
    const double a = GeometryTool::CorrectAngle(-360.0);
    EXPECT_EQ(a, 0.0);
    EXPECT_FALSE(std::signbit(a + 0.0));
}

TEST(GeometryToolAngles, ScaledAngleFollowsMirroring)
{
    // A negative x scale mirrors 30 to 180 - 30 = 150, a negative y scale to 360 - 30 = 330, and
    // both together turn it to 180 + 30 = 210. If either scale is 0 the angle stays as it is, even
    // when the other one is negative.
    struct Case {
        double sx, sy, expected;
    } cases[] = {
        {-1, 1, 150},
        {-1, -1, 210},
        {1, -1, 330},
        {-1, 0, 30},
        {1, 1, 30},
        {0, -1, 30},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GeometryTool::ScaledAngle(30, c.sx, c.sy), c.expected) << c.sx << ", " << c.sy;
}

TEST(GeometryToolAngles, GetDir2dGivesExactAxisDirections)
{
    struct Case {
        double angle, x, y;
    } cases[] = {
        {90, 0, 1},
        {-90, 0, -1},
        {180, -1, 0},
        {360, 1, 0},
        {-270, 0, 1},
    };
    // The comparison is exact on purpose: the cosine of M_PI / 2 is about 6e-17 in doubles, so a
    // direction taken straight from cos and sin would fail here and leave axis-parallel lines
    // slightly tilted.
    for (const Case& c : cases) {
        const gp_Dir2d d = GeometryTool::GetDir2d(c.angle);
        EXPECT_EQ(d.X(), c.x) << c.angle;
        EXPECT_EQ(d.Y(), c.y) << c.angle;
    }
    const gp_Dir2d d = GeometryTool::GetDir2d(30);
    EXPECT_NEAR(d.X(), std::sqrt(3.0) / 2.0, 1e-15);
    EXPECT_NEAR(d.Y(), 0.5, 1e-15);
}

TEST(GeometryToolAngles, AngleFromXAxis)
{
    // The angle is that of the direction from the first point to the second, brought into 0 to
    // 360: straight down is 270, not -90. Coinciding points have no direction and give 0.
    EXPECT_DOUBLE_EQ(GeometryTool::GetAngleFromXAxis(gp_Pnt2d(0, 0), gp_Pnt2d(0, -1)), 270.0);
    EXPECT_DOUBLE_EQ(GeometryTool::GetAngleFromXAxis(gp_Pnt2d(1, 1), gp_Pnt2d(0, 1)), 180.0);
    EXPECT_EQ(GeometryTool::GetAngleFromXAxis(gp_Pnt2d(3, 4), gp_Pnt2d(3, 4)), 0.0);
}

TEST(GeometryToolAngles, DoubleToIntRoundsHalfAwayFromZero)
{
    // The negative halves matter most: adding 0.5 and cutting off the fraction would turn -2.5
    // into -2, where -3 is expected.
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {2.49, 2},
        {-2.49, -2},
        {0.0, 0},
        {-0.5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryTool::DoubleToInt(c.value), c.expected) << c.value;
}

TEST(GeometryToolAngles, MovePointAlongAngle)
{
    // A negative distance moves against the angle: two units back along 90 degrees take (1, 1) to
    // (1, -1).
    const gp_Pnt2d p = GeometryTool::MovePoint(gp_Pnt2d(1, 1), -2.0, 90.0);
    EXPECT_NEAR(p.X(), 1.0, 1e-15);
    EXPECT_NEAR(p.Y(), -1.0, 1e-15);
}

TEST(GeometryToolAngles, EllipseParameterAndAngleAreInverse)
{
    const double t = GeometryTool::GetEllipseParameterFromAngle(2, 1, 45);
    EXPECT_NEAR(t, std::atan(2.0), 1e-15);
    EXPECT_NEAR(GeometryTool::GetEllipseAngleFromParameter(2, 1, t), 45.0, 1e-12);

    // In the fourth quadrant the round trip holds only up to a full turn. For 300 degrees t is
    // atan(2 * tan 300), about -1.29, and the way back gives -60. A caller that needs 0 to 360 has
    // to correct the angle itself.
    const double t300 = GeometryTool::GetEllipseParameterFromAngle(2, 1, 300);
    EXPECT_LT(t300, 0.0);
    EXPECT_NEAR(GeometryTool::GetEllipseAngleFromParameter(2, 1, t300), 300.0 - 360.0, 1e-12);

    // Between 90 and 270 degrees the parameter lies in the left half.
    const double t135 = GeometryTool::GetEllipseParameterFromAngle(2, 1, 135);
    EXPECT_NEAR(t135, M_PI - std::atan(2.0), 1e-15);
    EXPECT_NEAR(GeometryTool::GetEllipseAngleFromParameter(2, 1, t135), 135.0, 1e-12);

    // Quarter parameters map to themselves.
    EXPECT_DOUBLE_EQ(GeometryTool::GetEllipseAngleFromParameter(2, 1, M_PI / 2), 90.0);
    EXPECT_DOUBLE_EQ(GeometryTool::GetEllipseAngleFromParameter(2, 1, M_PI), 180.0);
}

TEST(GeometryToolPoints, InteriorDivisionPointAndLength)
{
    gp_Pnt2d p(9, 9);
    // The ratio 1 : 3 puts the point a quarter of the way along: 4 * 1 / (1 + 3) = 1.
    EXPECT_EQ(GeometryTool::GetInteriorDivisionPoint(gp_Pnt2d(0, 0), gp_Pnt2d(4, 0), 1, 3, p), 1);
    EXPECT_DOUBLE_EQ(p.X(), 1.0);
    // A zero part of the ratio is refused. The point still holds the 1.0 of the call before, which
    // shows that a failure does not write to it.
    EXPECT_EQ(GeometryTool::GetInteriorDivisionPoint(gp_Pnt2d(0, 0), gp_Pnt2d(4, 0), 0, 3, p), 0);
    EXPECT_DOUBLE_EQ(p.X(), 1.0);

    TColgp_SequenceOfPnt2d points;
    EXPECT_EQ(GeometryTool::GetPointArrayLength(points), 0.0);
    points.Append(gp_Pnt2d(0, 0));
    points.Append(gp_Pnt2d(3, 4));
    points.Append(gp_Pnt2d(3, 0));
    // The legs are 5, from (0, 0) to (3, 4), and 4, down to (3, 0). The length follows the open
    // path without a closing leg.
    EXPECT_DOUBLE_EQ(GeometryTool::GetPointArrayLength(points), 9.0);
}

TEST(GeometryToolPoints, CompressPointListRemovesDoubledPoints)
{
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(0, 0));
    points.Append(gp_Pnt2d(0, 0));
    points.Append(gp_Pnt2d(1, 0));
    points.Append(gp_Pnt2d(1, 1e-8));
    // The return value is the number of points removed. The second (0, 0) goes, and so does (1,
    // 1e-8), which is closer to its predecessor than the tolerance. The zero tolerance below
    // proves that the earlier point of a close pair is the one kept.
    EXPECT_EQ(GeometryTool::CompressPointList(points), 2);
    ASSERT_EQ(points.Length(), 2);
    EXPECT_TRUE(points.Value(1).IsEqual(gp_Pnt2d(0, 0), 0.0));
    EXPECT_TRUE(points.Value(2).IsEqual(gp_Pnt2d(1, 0), 0.0));

    TColgp_SequenceOfPnt2d one;
    one.Append(gp_Pnt2d(0, 0));
    EXPECT_EQ(GeometryTool::CompressPointList(one), 0);
    EXPECT_EQ(one.Length(), 1);
}

TEST(GeometryToolBoxes, OverlapBoxRelations)
{
    // The results are 0 for strictly inside the outer box, 1 for apart and 2 for touching,
    // crossing or covering. The second row stays 5e-8 below the top edge, less than 1e-7, and so
    // counts as touching. A void box on either side counts as apart.
    struct Case {
        Bnd_Box2d inner;
        int expected;
        const char* what;
    } cases[] = {
        {Box(10, 0, 20, 10), 2, "shared edge"},
        {Box(1, 1, 9, 10 - 5e-8), 2, "inside, touching the top within 1e-7"},
        {Box(1, 1, 9, 9), 0, "strictly inside"},
        {Box(11, 0, 20, 10), 1, "apart"},
        {Box(-5, -5, 15, 15), 2, "covering"},
        {Bnd_Box2d(), 1, "void"},
    };
    const Bnd_Box2d outer = Box(0, 0, 10, 10);
    for (const Case& c : cases)
        EXPECT_EQ(GeometryTool::GetOverlapBox(outer, c.inner), c.expected) << c.what;
    EXPECT_EQ(GeometryTool::GetOverlapBox(Bnd_Box2d(), outer), 1);
}

TEST(GeometryToolBoxes, TransformBoxOpenSideFollowsRotationOnly)
{
    Bnd_Box2d box = Box(0, 0, 1, 1);
    box.OpenXmax();
    gp_Trsf2d rotation;
    rotation.SetRotation(gp_Pnt2d(0, 0), M_PI / 2);
    gp_Trsf2d translation;
    translation.SetTranslation(gp_Vec2d(-100, 50));
    // The product applies the rotation first, then the translation. The rotation takes (x, y) to
    // (-y, x), so the side open towards +x must end up open towards +y. The large shift to the
    // left would upset this if it were applied to the opening direction too.
    const gp_GTrsf2d transform(translation * rotation);

    GeometryTool::TransformBox(transform, box);
    EXPECT_TRUE(box.IsOpenYmax());
    EXPECT_FALSE(box.IsOpenYmin());
    EXPECT_FALSE(box.IsOpenXmin());
    EXPECT_FALSE(box.IsOpenXmax());
    double xmin, ymin, xmax, ymax;
    // The finite bounds are the turned ones plus the shift: x from -1 - 100 to 0 - 100, y from 0 +
    // 50. The upper y bound is the open side and has no finite value to compare.
    box.Get(xmin, ymin, xmax, ymax);
    EXPECT_NEAR(xmin, -101, 1e-12);
    EXPECT_NEAR(xmax, -100, 1e-12);
    EXPECT_NEAR(ymin, 50, 1e-12);
}

TEST(GeometryToolBoxes, TransformBoxOfFiniteVoidAndWholeBoxes)
{
    gp_Trsf2d rotation;
    rotation.SetRotation(gp_Pnt2d(0, 0), M_PI / 4);
    const gp_GTrsf2d transform(rotation);

    Bnd_Box2d box = Box(-1, -1, 1, 1);
    box.SetGap(0.5);
    GeometryTool::TransformBox(transform, box);
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    // The gap is added after the turn and not turned with the box. The corners reach sqrt(2), so
    // the bound is 1.414 + 0.5 = 1.914; turning the enlarged box would give 1.5 * sqrt(2) = 2.121.
    // Get returns the bounds with the gap included.
    EXPECT_NEAR(xmax, std::sqrt(2.0) + 0.5, 1e-12);
    EXPECT_NEAR(ymin, -std::sqrt(2.0) - 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(box.GetGap(), 0.5);

    Bnd_Box2d empty;
    GeometryTool::TransformBox(transform, empty);
    // Only the void flag is checked, because Get throws on a void box.
    EXPECT_TRUE(empty.IsVoid());

    // A box open every way (an infinite line's) stays open every way.
    Bnd_Box2d whole;
    whole.SetWhole();
    GeometryTool::TransformBox(transform, whole);
    EXPECT_FALSE(whole.IsVoid());
    EXPECT_TRUE(whole.IsWhole());

    // A horizontal strip turned by 90 degrees becomes a vertical strip.
    Bnd_Box2d strip = Box(0, 2, 0, 3);
    strip.OpenXmin();
    strip.OpenXmax();
    gp_Trsf2d quarter;
    quarter.SetRotation(gp_Pnt2d(0, 0), M_PI / 2);
    GeometryTool::TransformBox(gp_GTrsf2d(quarter), strip);
    EXPECT_TRUE(strip.IsOpenYmin() && strip.IsOpenYmax());
    EXPECT_FALSE(strip.IsOpenXmin() || strip.IsOpenXmax());
    // The turn takes (x, y) to (-y, x), so the strip's y range 2 to 3 becomes the x range -3 to
    // -2.
    strip.Get(xmin, ymin, xmax, ymax);
    EXPECT_NEAR(xmin, -3, 1e-12);
    EXPECT_NEAR(xmax, -2, 1e-12);
}

TEST(GeometryToolCurves, OpenUniformKnots)
{
    // Without period the multiplicities add up to poles + degree + 1: for degree 3 and 6 poles 4 +
    // 1 + 1 + 4 = 10. In the periodic row they add up to the number of poles when the last one is
    // left out: 2 + 1 + 1 + 1 + 1 = 6. These are the sums Geom2d_BSplineCurve demands.
    struct Case {
        int degree, poles, periodic;
        std::vector<double> knots;
        std::vector<int> mults;
    } cases[] = {
        {3, 6, 0, {0, 1, 2, 3}, {4, 1, 1, 4}},
        {1, 2, 0, {0, 1}, {2, 2}},
        {1, 3, 0, {0, 1, 2}, {2, 1, 2}},
        {3, 6, 1, {0, 1, 2, 3, 4, 5}, {2, 1, 1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        TColStd_SequenceOfReal knots;
        TColStd_SequenceOfInteger mults;
        // The marker must be gone afterwards: success replaces the contents and does not append to
        // them.
        knots.Append(99);
        ASSERT_EQ(GeometryTool::CreateOpenUniformKnot(c.degree, c.poles, c.periodic, knots, mults), 1);
        ASSERT_EQ(knots.Length(), static_cast<int>(c.knots.size())) << c.degree << "/" << c.poles;
        ASSERT_EQ(mults.Length(), static_cast<int>(c.mults.size()));
        for (int i = 1; i <= knots.Length(); ++i) {
            // The sequences count from 1 and the vectors from 0, hence the i - 1.
            EXPECT_EQ(knots.Value(i), c.knots[i - 1]);
            EXPECT_EQ(mults.Value(i), c.mults[i - 1]);
        }
    }

    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger mults;
    knots.Append(7);
    mults.Append(7);
    EXPECT_EQ(GeometryTool::CreateOpenUniformKnot(0, 4, 0, knots, mults), 0);
    EXPECT_EQ(knots.Length(), 1);
    EXPECT_EQ(mults.Length(), 1);
}

// Poles too few for the degree make no knot vector: 0, and the sequences stay as they were.
TEST(GeometryToolCurves, TooFewPolesGiveNoKnots)
{
    // An open vector needs at least degree + 1 poles, so {3, 3, 0} is one short. In the periodic
    // row of the test above the end knots have multiplicity degree - 1. By that pattern {1, 5, 1}
    // would need ends of multiplicity 0, and {4, 2, 1} ends of 3 with only 2 poles.
    struct Case {
        int degree, poles, periodic;
    } cases[] = {{3, 2, 0}, {3, 3, 0}, {2, 2, 0}, {5, 4, 0}, {1, 5, 1}, {4, 2, 1}, {5, 3, 1}};
    for (const Case& c : cases) {
        TColStd_SequenceOfReal knots;
        TColStd_SequenceOfInteger mults;
        knots.Append(7);
        mults.Append(7);
        EXPECT_EQ(GeometryTool::CreateOpenUniformKnot(c.degree, c.poles, c.periodic, knots, mults), 0)
            << c.degree << "/" << c.poles << "/" << c.periodic;
        EXPECT_EQ(knots.Length(), 1);
        EXPECT_EQ(mults.Length(), 1);
    }
}

TEST(GeometryToolCurves, DegenerateConstructionsGiveNull)
{
    TColgp_SequenceOfPnt2d one;
    one.Append(gp_Pnt2d(1, 1));
    // Too few points or coinciding ends are reported by a null handle and not by an exception, so
    // callers must test IsNull before they use the curve.
    EXPECT_TRUE(GeometryTool::CreatePolylineCurve(one).IsNull());
    EXPECT_TRUE(GeometryTool::MakeLine(gp_Pnt2d(1, 1), gp_Pnt2d(1, 1)).IsNull());

    const Handle(Geom2d_TrimmedCurve) line = GeometryTool::MakeLine(gp_Pnt2d(1, 1), gp_Pnt2d(4, 5));
    ASSERT_FALSE(line.IsNull());
    EXPECT_TRUE(line->StartPoint().IsEqual(gp_Pnt2d(1, 1), 1e-15));
    EXPECT_TRUE(line->EndPoint().IsEqual(gp_Pnt2d(4, 5), 1e-15));
}

TEST(GeometryToolCurves, PolylineCurveParametersAreVertexIndices)
{
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(0, 0));
    points.Append(gp_Pnt2d(2, 0));
    points.Append(gp_Pnt2d(2, 2));
    const Handle(Geom2d_BSplineCurve) curve = GeometryTool::CreatePolylineCurve(points);
    ASSERT_FALSE(curve.IsNull());
    EXPECT_EQ(curve->Degree(), 1);
    EXPECT_FALSE(curve->IsPeriodic());
    // The parameter runs from 0 at the first vertex and grows by 1 per segment whatever its
    // length, so 1.5 is halfway along the second segment, at (2, 1).
    EXPECT_TRUE(curve->Value(1.0).IsEqual(gp_Pnt2d(2, 0), 1e-15));
    EXPECT_TRUE(curve->Value(1.5).IsEqual(gp_Pnt2d(2, 1), 1e-15));

    TColgp_SequenceOfPnt2d sampled;
    EXPECT_EQ(GeometryTool::ResolveBSplineCurveToPolyline(curve, 0.1, sampled), 1);
    // Straight pieces need no extra samples: the result is just the three vertices.
    ASSERT_EQ(sampled.Length(), 3);
    EXPECT_TRUE(sampled.Value(3).IsEqual(gp_Pnt2d(2, 2), 0.0));
}

TEST(GeometryToolCurves, SamplingACurve)
{
    TColgp_Array1OfPnt2d poles(1, 4);
    poles.SetValue(1, gp_Pnt2d(0, 0));
    poles.SetValue(2, gp_Pnt2d(1, 2));
    poles.SetValue(3, gp_Pnt2d(3, 2));
    poles.SetValue(4, gp_Pnt2d(4, 0));
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    // Two knots of multiplicity degree + 1 = 4 make a single cubic Bezier piece, which starts on
    // the first pole and ends on the last. The checks on the sampled ends rely on this.
    TColStd_Array1OfInteger mults(1, 2);
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    const Handle(Geom2d_BSplineCurve) curve = new Geom2d_BSplineCurve(poles, knots, mults, 3);

    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(99, 99));
    EXPECT_EQ(GeometryTool::ResolveBSplineCurveToPolyline(curve, 0.01, points), 1);
    ASSERT_GT(points.Length(), 10);
    EXPECT_TRUE(points.First().IsEqual(gp_Pnt2d(0, 0), 1e-12));
    EXPECT_TRUE(points.Last().IsEqual(gp_Pnt2d(4, 0), 1e-12));

    // Without a usable chord tolerance the poles stand for the curve.
    for (double tolerance : {0.0, -1.0, std::nan("")}) {
        EXPECT_EQ(GeometryTool::ResolveBSplineCurveToPolyline(curve, tolerance, points), 1);
        ASSERT_EQ(points.Length(), 4) << tolerance;
        EXPECT_TRUE(points.Value(2).IsEqual(gp_Pnt2d(1, 2), 0.0));
    }
}

TEST(GeometryToolCurves, PeriodicAndClosed)
{
    const Handle(Geom2d_Curve) line = new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 0));
    const Handle(Geom2d_Curve) segment = GeometryTool::MakeLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    const Handle(Geom2d_Curve) fullCircle = new Geom2d_TrimmedCurve(UnitCircle(), 0.0, 2 * M_PI);
    const Handle(Geom2d_Curve) arc = Arc(0.5, 2.0, true);

    // Periodic asks about the underlying curve and closed about the ends. The arc is therefore
    // periodic, as its circle is, but not closed. A null handle answers 0 to all three questions.
    struct Case {
        Handle(Geom2d_Curve) curve;
        int periodic, closed, periodicClosed;
        const char* what;
    } cases[] = {
        {line, 0, 0, 0, "line"},
        {segment, 0, 0, 0, "segment"},
        {UnitCircle(), 1, 1, 1, "circle"},
        {fullCircle, 1, 1, 1, "trimmed circle 0..2pi"},
        {arc, 1, 0, 0, "arc"},
        {Handle(Geom2d_Curve)(), 0, 0, 0, "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeometryTool::IsCurvePeriodic(c.curve), c.periodic) << c.what;
        EXPECT_EQ(GeometryTool::IsCurveClosed(c.curve), c.closed) << c.what;
        EXPECT_EQ(GeometryTool::IsCurvePeriodicClosed(c.curve), c.periodicClosed) << c.what;
    }
}

TEST(GeometryToolCurves, CounterClockwiseAndArcAngles)
{
    EXPECT_EQ(GeometryTool::IsCounterClockwiseCurve(Arc(M_PI / 6, M_PI / 2, true)), 1);
    EXPECT_EQ(GeometryTool::IsCounterClockwiseCurve(Arc(M_PI / 6, M_PI / 2, false)), 0);
    EXPECT_EQ(GeometryTool::IsCounterClockwiseCurve(UnitCircle()), 1);
    EXPECT_EQ(
        GeometryTool::IsCounterClockwiseCurve(GeometryTool::MakeLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0))),
        0);

    double start = -1, end = -1;
    // The angles come back in degrees in the direction of travel, so a clockwise arc starts at the
    // larger one.
    EXPECT_EQ(GeometryTool::GetArcAngle(Arc(M_PI / 6, M_PI / 2, false), start, end), 1);
    EXPECT_NEAR(start, 90.0, 1e-12);
    EXPECT_NEAR(end, 30.0, 1e-12);
    start = end = -1;
    EXPECT_EQ(
        GeometryTool::GetArcAngle(GeometryTool::MakeLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0)), start, end),
        0);
    // A curve that is not an arc leaves the output as it was.
    EXPECT_EQ(start, -1);
}

TEST(GeometryToolCurves, ParameterArithmetic)
{
    const Handle(Geom2d_Curve) circle = UnitCircle();
    const Handle(Geom2d_Curve) line = GeometryTool::MakeLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));

    // On a periodic curve the interval is the shorter way round, and whole turns do not count: 0.1
    // + 4 pi and -0.1 are still 0.2 apart. On a line it is the plain difference.
    EXPECT_NEAR(GeometryTool::GetCurveParameterInterval(circle, 0.1, 2 * M_PI - 0.1), 0.2, 1e-12);
    EXPECT_NEAR(GeometryTool::GetCurveParameterInterval(circle, 0.1 + 4 * M_PI, -0.1), 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(GeometryTool::GetCurveParameterInterval(line, 1, 9), 8.0);

    // The last argument is a parameter to pass on the way and decides between the two ways round
    // the circle. From 5 to 1 through 6 the parameter rises across 2 pi, giving 1; through 3 it
    // falls, giving 0. On a line the order of the ends settles it, so 99 has no effect.
    EXPECT_EQ(GeometryTool::GetCurveParameterDirection(circle, 5, 1, 6), 1);
    EXPECT_EQ(GeometryTool::GetCurveParameterDirection(circle, 5, 1, 3), 0);
    EXPECT_EQ(GeometryTool::GetCurveParameterDirection(line, 1, 5, 99), 1);
    EXPECT_EQ(GeometryTool::GetCurveParameterDirection(line, 5, 1, 99), 0);

    EXPECT_NEAR(GeometryTool::GetCurveParameterDistance(circle, 5, 1), 2 * M_PI - 4, 1e-12);
    EXPECT_DOUBLE_EQ(GeometryTool::GetCurveParameterDistance(line, 5, 1), 4.0);
    // The middle is half the distance on from the start: 5 + 2.283 / 2 = 6.14. The plain mean, 3,
    // would lie on the opposite side of the circle.
    EXPECT_NEAR(GeometryTool::GetCurveMiddleParameter(circle, 5, 1), 5 + (2 * M_PI - 4) / 2, 1e-12);
}

TEST(GeometryToolCurves, ParameterIntervalEndsForParametersInAnArcsGap)
{
    // The arc covers [0.5, 2]; 4 lies in its undrawn gap, far parameters must not hang either.
    const Handle(Geom2d_Curve) arc = Arc(0.5, 2.0, true);
    const double d = GeometryTool::GetCurveParameterInterval(arc, 4.0, 1.0);
    EXPECT_TRUE(std::isfinite(d));
    // The parameters are measured on the full circle and not clamped to the arc: 4 - 1 = 3 is less
    // than pi, so it is already the shorter way.
    EXPECT_NEAR(d, 3.0, 1e-12);
    // Adding 2 pi to -1e300 changes nothing in a double, so a loop that steps by whole periods
    // into range would not end. NaN has to come back as NaN and not as a plausible number.
    EXPECT_TRUE(std::isfinite(GeometryTool::GetCurveParameterInterval(arc, -1e300, 1.0)));
    EXPECT_TRUE(std::isnan(GeometryTool::GetCurveParameterInterval(arc, std::nan(""), 1.0)));
}
