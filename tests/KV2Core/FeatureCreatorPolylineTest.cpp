/*
 * Checks the FeatureCreator factories that build polylines (from points, from two corners, as
 * regular polygons, as anchored rectangles) and B-spline curves (from control points or by
 * interpolation). A factory hands back a raw pointer that the tests put in a unique_ptr, or null
 * for input it refuses. Polylines mostly go through ExpectVertices, which compares point by point
 * and so fixes the start vertex and the direction as well as the shape. Curves are also converted
 * to Open CASCADE geometry, to show that the stored data makes a usable curve. One test goes round
 * the factories and loads a B-spline from raw bytes.
 */
#include "BSplineCurve2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "FeatureArchiveTestUtil.h"
#include "FeatureCreator.h"
#include "GeometryTestUtil.h"
#include "Polyline2dFeature.h"
#include "ValidateFeature.h"

#include <Geom2d_BSplineCurve.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using geometrytest::Points;

namespace {

using Vertices = std::vector<gp_Pnt2d>;

// Compares in order, so the same shape with another start vertex or the opposite direction fails.
// A closed polyline repeats its first vertex at the end, and expected must list it twice as well.
void ExpectVertices(const Polyline2dFeature* polyline, const Vertices& expected,
    double tolerance = 1e-9)
{
    // A failed ASSERT ends this helper, not the calling test. These two keep the loop from
    // dereferencing null and from reading past the end of expected.
    ASSERT_NE(polyline, nullptr);
    ASSERT_EQ(polyline->GetPointSize(), static_cast<int>(expected.size()));
    // Polyline points count from 1, the vector from 0, hence expected[i - 1].
    for (int i = 1; i <= polyline->GetPointSize(); ++i) {
        EXPECT_NEAR(polyline->GetPoint(i).X(), expected[i - 1].X(), tolerance) << "vertex " << i;
        EXPECT_NEAR(polyline->GetPoint(i).Y(), expected[i - 1].Y(), tolerance) << "vertex " << i;
    }
}

// Twice the signed area: positive for a counter-clockwise closed polyline.
double SignedArea(const Polyline2dFeature& polyline)
{
    double sum = 0.0;
    // The sum has no wrap-around term from the last point to the first, so it gives an area only
    // when the last point repeats the first. The unit square (0,0), (1,0), (1,1), (0,1), (0,0)
    // adds 0 + 1 + 1 + 0 = 2, twice its area.
    for (int i = 1; i < polyline.GetPointSize(); ++i) {
        const gp_Pnt2d& a = polyline.GetPoint(i);
        const gp_Pnt2d& b = polyline.GetPoint(i + 1);
        sum += a.X() * b.Y() - b.X() * a.Y();
    }
    return sum;
}

} // namespace

TEST(FeatureCreatorPolylineTest, FromPointsAndCorners)
{
    std::unique_ptr<Polyline2dFeature> p(FeatureCreator::CreatePolylineFeature(
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)})));
    ExpectVertices(p.get(), {gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)});
    // The first two points are 5e-8 apart, which counts as coincident: one such pair makes the
    // factory refuse the whole polyline instead of dropping a point.
    EXPECT_EQ(FeatureCreator::CreatePolylineFeature(
                  Points({gp_Pnt2d(0, 0), gp_Pnt2d(0, 5e-8), gp_Pnt2d(1, 1)})),
        nullptr);
    EXPECT_EQ(FeatureCreator::CreatePolylineFeature(Points({gp_Pnt2d(0, 0)})), nullptr);

    // The corners may come in any order: (10, 5) and (0, -1) are sorted into minimum and maximum,
    // and the outline starts at the minimum corner and runs counter-clockwise, closed by a fifth
    // point.
    p.reset(FeatureCreator::CreatePolylineFeature(gp_Pnt2d(10, 5), gp_Pnt2d(0, -1)));
    ExpectVertices(p.get(), {gp_Pnt2d(0, -1), gp_Pnt2d(10, -1), gp_Pnt2d(10, 5), gp_Pnt2d(0, 5), gp_Pnt2d(0, -1)});
    EXPECT_EQ(p->IsClosed(), 1);
    // Corners that share one coordinate span no area, so a rectangle of zero height is refused
    // just like two equal corners.
    EXPECT_EQ(FeatureCreator::CreatePolylineFeature(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0)), nullptr);
    EXPECT_EQ(FeatureCreator::CreatePolylineFeature(gp_Pnt2d(2, 2), gp_Pnt2d(2, 2)), nullptr);
}

TEST(FeatureCreatorPolylineTest, RegularPolygons)
{
    const double r2 = std::sqrt(2.0);
    const gp_Pnt2d o(0, 0);
    std::unique_ptr<Polyline2dFeature> p(
        FeatureCreator::CreateInscribedPolygonPolylineFeature(4, o, 1, 0));
    // Inscribed means that the size is the distance from the centre to a vertex. Angle 0 puts the
    // first vertex on the positive x axis.
    ExpectVertices(p.get(), {gp_Pnt2d(1, 0), gp_Pnt2d(0, 1), gp_Pnt2d(-1, 0), gp_Pnt2d(0, -1), gp_Pnt2d(1, 0)});
    p.reset(FeatureCreator::CreateCircumscribedPolygonPolylineFeature(4, o, 1, 0));
    // Here the size is the distance from the centre to a side, so the vertices lie further out, at
    // 1 / cos(180 / 4 degrees) = sqrt(2).
    ExpectVertices(p.get(), {gp_Pnt2d(r2, 0), gp_Pnt2d(0, r2), gp_Pnt2d(-r2, 0), gp_Pnt2d(0, -r2), gp_Pnt2d(r2, 0)});
    // A square of side 2 has its vertices at sqrt(2); the angle turns the first vertex.
    p.reset(FeatureCreator::CreateOneSidePolygonPolylineFeature(4, gp_Pnt2d(1, 1), 2, 45));
    ExpectVertices(p.get(), {gp_Pnt2d(2, 2), gp_Pnt2d(0, 2), gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 2)});
    // The angle is in degrees: at 90 the first vertex lies straight above the centre, at (5, 5 +
    // 2). Six sides give seven points because the first is repeated.
    p.reset(FeatureCreator::CreateInscribedPolygonPolylineFeature(6, gp_Pnt2d(5, 5), 2, 90));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetPointSize(), 7);
    EXPECT_NEAR(p->GetPoint(1).X(), 5, 1e-9);
    EXPECT_NEAR(p->GetPoint(1).Y(), 7, 1e-9);
    EXPECT_EQ(p->IsClosed(), 1);
    EXPECT_GT(SignedArea(*p), 0.0);

    // The two points are the ends of the first side, not a centre and a vertex; the side length is
    // their distance.
    p.reset(FeatureCreator::CreateVertexPolygonPolylineFeature(4, o, gp_Pnt2d(1, 0)));
    ExpectVertices(p.get(), {gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1), gp_Pnt2d(0, 1), gp_Pnt2d(0, 0)});
    // The polygon lies left of p1 -> p2, whichever way that runs.
    p.reset(FeatureCreator::CreateVertexPolygonPolylineFeature(3, gp_Pnt2d(2, 0), o));
    // The first side runs from (2, 0) to (0, 0), in the -x direction, so its left is below the
    // axis. With side 2 the apex lies under the middle of the side, at x = 1 and y = -sqrt(3), and
    // the outline is still counter-clockwise.
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GetPointSize(), 4);
    EXPECT_NEAR(p->GetPoint(2).X(), 0, 1e-9);
    EXPECT_NEAR(p->GetPoint(3).X(), 1, 1e-9);
    EXPECT_NEAR(p->GetPoint(3).Y(), -std::sqrt(3.0), 1e-9);
    EXPECT_GT(SignedArea(*p), 0.0);

    // The side-count limits: the one-side and vertex forms take at most 1024.
    p.reset(FeatureCreator::CreateInscribedPolygonPolylineFeature(1025, o, 10, 0));
    // 1025 is one past the limit of the other two forms, yet the inscribed and circumscribed forms
    // accept it.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetPointSize(), 1026);
    p.reset(FeatureCreator::CreateCircumscribedPolygonPolylineFeature(1025, o, 10, 0));
    EXPECT_TRUE(p);
    p.reset(FeatureCreator::CreateOneSidePolygonPolylineFeature(1024, o, 1, 0));
    EXPECT_TRUE(p);
    p.reset(FeatureCreator::CreateVertexPolygonPolylineFeature(1024, o, gp_Pnt2d(1, 0)));
    EXPECT_TRUE(p);
    EXPECT_EQ(FeatureCreator::CreateOneSidePolygonPolylineFeature(1025, o, 1, 0), nullptr);
    EXPECT_EQ(FeatureCreator::CreateVertexPolygonPolylineFeature(1025, o, gp_Pnt2d(1, 0)), nullptr);

    // A polygon needs three sides; 2 is the largest count that is too small.
    for (int count : {-1, 0, 2}) {
        EXPECT_EQ(FeatureCreator::CreateInscribedPolygonPolylineFeature(count, o, 1, 0), nullptr);
        EXPECT_EQ(FeatureCreator::CreateCircumscribedPolygonPolylineFeature(count, o, 1, 0), nullptr);
        EXPECT_EQ(FeatureCreator::CreateOneSidePolygonPolylineFeature(count, o, 1, 0), nullptr);
        EXPECT_EQ(FeatureCreator::CreateVertexPolygonPolylineFeature(count, o, gp_Pnt2d(1, 0)),
            nullptr);
    }
    // NaN needs its own case because a comparison with it is false: a check written as size <= 0
    // would let it through.
    for (double size : {0.0, -1.0, std::nan("")}) {
        EXPECT_EQ(FeatureCreator::CreateInscribedPolygonPolylineFeature(4, o, size, 0), nullptr);
        EXPECT_EQ(FeatureCreator::CreateCircumscribedPolygonPolylineFeature(4, o, size, 0), nullptr);
        EXPECT_EQ(FeatureCreator::CreateOneSidePolygonPolylineFeature(4, o, size, 0), nullptr);
    }
    // The side count is fine here; the two points are too close to define a side.
    EXPECT_EQ(FeatureCreator::CreateVertexPolygonPolylineFeature(4, o, gp_Pnt2d(1e-7, 0)), nullptr);
    // Too small for the vertex check.
    EXPECT_EQ(FeatureCreator::CreateInscribedPolygonPolylineFeature(4, o, 5e-8, 0), nullptr);
}

TEST(FeatureCreatorBSplineTest, ControlPoints)
{
    // No two of these poles coincide, so the null results further down for degree 0 and tooHigh
    // come from the degree.
    const TColgp_SequenceOfPnt2d poles = Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 2), gp_Pnt2d(3, 2),
        gp_Pnt2d(4, 0), gp_Pnt2d(6, -1), gp_Pnt2d(8, 1)});
    std::unique_ptr<BSplineCurve2dFeature> curve(
        FeatureCreator::CreateBSplineCurveFeatureByControlPoints(poles, 3, 0));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->GetDegree(), 3);
    EXPECT_EQ(curve->IsPeriodic(), 0);
    ASSERT_EQ(curve->GetPointSize(), 6);
    ASSERT_EQ(curve->GetWeights().Length(), 6);
    // The feature counts points and weights from 0, while the pole sequence, the knots and the
    // multiplicities count from 1.
    for (int i = 0; i < 6; ++i) {
        // Tolerance 0 asks for the poles to be stored exactly as given.
        EXPECT_TRUE(curve->GetPoint(i).IsEqual(poles.Value(i + 1), 0.0));
        EXPECT_EQ(curve->GetWeight(i), 1.0);
    }
    // An open curve gets poles - degree + 1 distinct knots, here 6 - 3 + 1 = 4, spaced by 1. The
    // end multiplicities of degree + 1 clamp the curve to its end poles, and the sum 4 + 1 + 1 + 4
    // = 10 equals poles + degree + 1, as Open CASCADE requires.
    const std::vector<double> knots = {0, 1, 2, 3};
    const std::vector<int> multiplicities = {4, 1, 1, 4};
    ASSERT_EQ(curve->GetKnots().Length(), 4);
    ASSERT_EQ(curve->GetMultiplicities().Length(), 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(curve->GetKnots().Value(i), knots[i - 1]);
        EXPECT_EQ(curve->GetMultiplicities().Value(i), multiplicities[i - 1]);
    }
    // The feature makes a curve that starts and ends at the end poles.
    const Handle(Geom2d_BSplineCurve) geometry =
        Handle(Geom2d_BSplineCurve)::DownCast(ConvertFeatureToGeom2d::Convert(curve.get()));
    ASSERT_FALSE(geometry.IsNull());
    EXPECT_LT(geometry->StartPoint().Distance(gp_Pnt2d(0, 0)), 1e-12);
    EXPECT_LT(geometry->EndPoint().Distance(gp_Pnt2d(8, 1)), 1e-12);

    // The periodic flag is an integer: 2 counts as true and is read back as 1.
    curve.reset(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(poles, 3, 2));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->IsPeriodic(), 1);

    const int tooHigh = Geom2d_BSplineCurve::MaxDegree() + 1;
    EXPECT_EQ(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(poles, 0, 0), nullptr);
    EXPECT_EQ(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(poles, tooHigh, 0), nullptr);
    // One pole makes no curve even at the lowest degree, which needs two.
    EXPECT_EQ(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(Points({gp_Pnt2d(0, 0)}), 1,
                  0),
        nullptr);
    // Four poles are enough for degree 2, so this null comes from the second and third pole being
    // only 1e-8 apart.
    EXPECT_EQ(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(
                  Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), gp_Pnt2d(1, 1 + 1e-8), gp_Pnt2d(2, 0)}),
                  2, 0),
        nullptr);
}

// An open curve needs degree + 1 poles and a periodic one degree - 1 (and a degree of at
// least 2): with fewer the creator answers null instead of a curve that Open CASCADE refuses;
// the valid ones give a curve that validates and converts.
TEST(FeatureCreatorBSplineTest, TooFewPolesForTheDegreeGiveNull)
{
    // Several rows sit on both sides of a limit: open degree 3 fails with 3 poles and builds with
    // 4, open degree 5 fails with 5 and builds with 6, periodic degree 4 fails with 2 and builds
    // with 3.
    struct Case {
        int poles, degree, periodic;
        bool built;
    } cases[] = {
        {2, 3, 0, false}, // no knots at all
        {3, 3, 0, false}, // one knot of multiplicity 4
        {4, 3, 0, true},
        {2, 2, 0, false},
        {3, 2, 0, true},
        {2, 1, 0, true},
        {5, 5, 0, false},
        {6, 5, 0, true},
        {4, 1, 1, false}, // periodic of degree 1: end multiplicities 0
        {2, 4, 1, false},
        {3, 4, 1, true},
        {6, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.poles << " poles, degree " << c.degree << ", periodic " << c.periodic);
        TColgp_SequenceOfPnt2d poles;
        // The poles zigzag, (0, 0), (1, 2), (2, 0) and so on, so neighbours lie well apart and a
        // null result can't come from coincident poles.
        for (int i = 0; i < c.poles; ++i)
            poles.Append(gp_Pnt2d(i, (i % 2) * 2.0));
        std::unique_ptr<BSplineCurve2dFeature> curve(
            FeatureCreator::CreateBSplineCurveFeatureByControlPoints(poles, c.degree, c.periodic));
        if (!c.built) {
            EXPECT_FALSE(curve);
            continue;
        }
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(ValidateFeature::IsValidFeature(curve.get()), 1);
        const Handle(Geom2d_BSplineCurve) geometry = ConvertFeatureToGeom2d::ConvertBSplineCurve(curve.get());
        ASSERT_FALSE(geometry.IsNull());
        // The count must hold for the periodic rows too: conversion neither repeats nor drops
        // poles.
        EXPECT_EQ(geometry->NbPoles(), c.poles);
        EXPECT_EQ(geometry->Degree(), c.degree);
    }
}

// A record read as stored can hold a pole that is not a number, which Open CASCADE would take
// into a curve of NaN points: it converts to no curve, as poles too few for the knots do.
TEST(FeatureCreatorBSplineTest, ARecordThatIsNoValidCurveConvertsToNone)
{
    // Writes a record of four poles, four weights of 1, the knots 0 and 1 with multiplicity degree
    // + 1 each, the degree and a zero periodic flag, then loads and converts it. Serialize takes
    // the values as stored, so the conversion has to do the checking.
    auto record = [](double x, int32_t degree) {
        featuretest::RecordBytes bytes;
        bytes.DefaultCommon().I32(4);
        for (const gp_Pnt2d& p : {gp_Pnt2d(0, 0), gp_Pnt2d(1, 2), gp_Pnt2d(x, 2), gp_Pnt2d(4, 0)})
            bytes.F64(p.X()).F64(p.Y());
        bytes.F64(1).F64(1).F64(1).F64(1);
        bytes.I32(2).F64(0).F64(1).I32(2).I32(degree + 1).I32(degree + 1).I32(degree).U8(0);
        BSplineCurve2dFeature curve;
        featuretest::LoadBytes(bytes.Get(), [&](CArchive& ar) { curve.Serialize(ar, 0x20000); });
        return ConvertFeatureToGeom2d::ConvertBSplineCurve(&curve);
    };
    // The control case: the multiplicities add up to 4 + 4 = 8 = 4 poles + 3 + 1. With degree 4
    // they add up to 10, but four poles allow 9.
    EXPECT_FALSE(record(3, 3).IsNull());
    EXPECT_TRUE(record(std::nan(""), 3).IsNull());
    EXPECT_TRUE(record(3, 4).IsNull()); // four poles for degree 4
}

// The factory returns the base class because the kind of result depends on the input: two points
// give a straight polyline, more give a B-spline curve. Check GetFeatureType before casting down.
TEST(FeatureCreatorBSplineTest, Interpolation)
{
    std::unique_ptr<Feature2dBase> f(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(4, 3)}), 0));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->GetFeatureType(), FeatureTypePolyline);
    ExpectVertices(static_cast<Polyline2dFeature*>(f.get()), {gp_Pnt2d(0, 0), gp_Pnt2d(4, 3)});

    const TColgp_SequenceOfPnt2d through =
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(2, 3), gp_Pnt2d(5, 1), gp_Pnt2d(7, 4)});
    f.reset(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(through, 0));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->GetFeatureType(), FeatureTypeBSplineCurve);
    const Handle(Geom2d_Curve) curve =
        Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(f.get()));
    ASSERT_FALSE(curve.IsNull());
    // Interpolation computes poles that differ from the given points in general, so the test asks
    // whether the curve meets the points and does not compare poles.
    for (int i = 1; i <= through.Length(); ++i)
        EXPECT_TRUE(geometrytest::PassesThrough(curve, through.Value(i))) << i;

    // The first and last points differ, (0, 0) and (7, 4): a periodic curve doesn't need the start
    // point repeated.
    f.reset(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(through, 1));
    ASSERT_TRUE(f);
    EXPECT_EQ(static_cast<BSplineCurve2dFeature*>(f.get())->IsPeriodic(), 1);

    // Open CASCADE refuses coincident points by raising; the creator answers null.
    EXPECT_EQ(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(
                  Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), gp_Pnt2d(1, 1), gp_Pnt2d(2, 0)}), 0),
        nullptr);
    // Two points would take the polyline branch, which refuses coincident points as well.
    EXPECT_EQ(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(
                  Points({gp_Pnt2d(3, 3), gp_Pnt2d(3, 3)}), 0),
        nullptr);
    EXPECT_EQ(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(
                  Points({gp_Pnt2d(0, 0)}), 0),
        nullptr);
}

TEST(FeatureCreatorPolylineTest, AnchoredRectangles)
{
    const gp_Pnt2d o(0, 0);
    std::unique_ptr<Polyline2dFeature> p(
        FeatureCreator::CreateRectanglePolylineFeature(10, 4, 0, LocateAlignment(4), o));
    // The arguments are width, height, angle in degrees, alignment and anchor. Alignment 4 is the
    // centre, so the corners lie 5 and 2 to either side of the anchor, starting at the lower left.
    ExpectVertices(p.get(), {gp_Pnt2d(-5, -2), gp_Pnt2d(5, -2), gp_Pnt2d(5, 2), gp_Pnt2d(-5, 2), gp_Pnt2d(-5, -2)});
    // Turned about the anchor point.
    p.reset(FeatureCreator::CreateRectanglePolylineFeature(10, 4, 90, LocateAlignment(4), o));
    // A quarter turn maps (x, y) to (-y, x): the lower-left corner (-5, -2) goes to (2, -5). It
    // stays the first vertex, although it is now at the lower right.
    ExpectVertices(p.get(), {gp_Pnt2d(2, -5), gp_Pnt2d(2, 5), gp_Pnt2d(-2, 5), gp_Pnt2d(-2, -5), gp_Pnt2d(2, -5)});
    p.reset(FeatureCreator::CreateRectanglePolylineFeature(10, 4, 90, LocateBottomLeft,
        gp_Pnt2d(1, 1)));
    ExpectVertices(p.get(), {gp_Pnt2d(1, 1), gp_Pnt2d(1, 11), gp_Pnt2d(-3, 11), gp_Pnt2d(-3, 1), gp_Pnt2d(1, 1)});

    // Each alignment puts its point of the rectangle on the anchor: the lower-left corner
    // follows from the column and the row.
    const gp_Pnt2d anchor(3, 7);
    // The alignment value is row * 3 + column, with rows counted from the bottom, so the corner is
    // (3 - 5 * column, 7 - 2 * row). For 5, column 2 and row 1 give (-7, 5). Reordering the
    // enumeration would break this table.
    const double lowerLeft[9][2] = {{3, 7}, {-2, 7}, {-7, 7}, {3, 5}, {-2, 5},
        {-7, 5}, {3, 3}, {-2, 3}, {-7, 3}};
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        p.reset(FeatureCreator::CreateRectanglePolylineFeature(10, 4, 0, LocateAlignment(a), anchor));
        ASSERT_TRUE(p);
        // Points 1 and 3 are opposite corners, which together fix an unturned rectangle.
        EXPECT_NEAR(p->GetPoint(1).X(), lowerLeft[a][0], 1e-9);
        EXPECT_NEAR(p->GetPoint(1).Y(), lowerLeft[a][1], 1e-9);
        EXPECT_NEAR(p->GetPoint(3).X(), lowerLeft[a][0] + 10, 1e-9);
        EXPECT_NEAR(p->GetPoint(3).Y(), lowerLeft[a][1] + 4, 1e-9);
    }
    // The values just outside 0 to 8 are refused, not clamped to a neighbouring alignment.
    for (int a : {-1, 9})
        EXPECT_EQ(FeatureCreator::CreateRectanglePolylineFeature(10, 4, 0, LocateAlignment(a), o),
            nullptr);
    EXPECT_EQ(FeatureCreator::CreateRectanglePolylineFeature(0, 4, 0, LocateAlignment(4), o), nullptr);
    EXPECT_EQ(FeatureCreator::CreateRectanglePolylineFeature(10, -4, 0, LocateAlignment(4), o),
        nullptr);
    EXPECT_EQ(FeatureCreator::CreateRectanglePolylineFeature(5e-8, 4, 0, LocateAlignment(4), o),
        nullptr);
}
