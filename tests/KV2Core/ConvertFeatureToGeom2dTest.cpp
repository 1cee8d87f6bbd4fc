/*
 * Checks the conversion of drawing features into Open CASCADE geometry: Geom2d curves behind
 * handles, gp value types, and the helpers that turn sequences into arrays and back. Features give
 * their angles in degrees, and curve parameters on circles and ellipses are in radians. A feature
 * that cannot be converted yields a null handle in the Geom2d form and a result of 0 in the gp
 * form, so callers have to test for these. Expected points are worked out from the feature's own
 * values, and the sense of an arc is tested by points it must pass or miss.
 */
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "ConvertFeatureTogp2d.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "GeometryTestUtil.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "TCollectionConverter.h"

#include <Precision.hxx>

#include <gtest/gtest.h>

#include <cmath>

using namespace geometrytest;

namespace {

// Centre (1, 1) and radius 2 are fixed, so the tests can work out expected points as PolarPoint(c,
// 2, angle).
Arc2dFeature MakeArc(double start, double end, ArcDirection direction)
{
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(1, 1));
    arc.SetRadius(2);
    arc.SetAngle(start, end);
    arc.SetDirection(direction);
    return arc;
}

} // namespace

TEST(ConvertFeatureToGeom2dTest, ArcsRunFromStartToEndInTheirDirection)
{
    const gp_Pnt2d c(1, 1);
    // Clockwise from 30 to 90 degrees is the long way round: 300 degrees through 0, 270 and 180,
    // missing 60.
    Arc2dFeature clockwise = MakeArc(30, 90, ArcDirectionClockwise);
    const Handle(Geom2d_TrimmedCurve) cw = ConvertFeatureToGeom2d::ConvertArc(&clockwise);
    ASSERT_FALSE(cw.IsNull());
    EXPECT_TRUE(cw->StartPoint().IsEqual(PolarPoint(c, 2, 30), 1e-12));
    EXPECT_TRUE(cw->EndPoint().IsEqual(PolarPoint(c, 2, 90), 1e-12));
    EXPECT_TRUE(PassesThrough(cw, PolarPoint(c, 2, 270)));
    EXPECT_FALSE(PassesThrough(cw, PolarPoint(c, 2, 60)));
    EXPECT_EQ(GeometryTool::IsCounterClockwiseCurve(cw), 0);

    // The same angles counterclockwise sweep just 60 degrees, so the points passed and missed
    // change places.
    Arc2dFeature counter = MakeArc(30, 90, ArcDirectionCounterClockwise);
    const Handle(Geom2d_Curve) ccw =
        Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(&counter));
    ASSERT_FALSE(ccw.IsNull());
    EXPECT_TRUE(PassesThrough(ccw, PolarPoint(c, 2, 60)));
    EXPECT_FALSE(PassesThrough(ccw, PolarPoint(c, 2, 270)));
    EXPECT_EQ(GeometryTool::IsCounterClockwiseCurve(ccw), 1);

    // The end angle is smaller than the start, so the arc crosses 0 and must span 20 degrees, not
    // 340.
    Arc2dFeature wrap = MakeArc(350, 10, ArcDirectionCounterClockwise);
    const Handle(Geom2d_TrimmedCurve) shortArc = ConvertFeatureToGeom2d::ConvertArc(&wrap);
    ASSERT_FALSE(shortArc.IsNull());
    EXPECT_NEAR(shortArc->LastParameter() - shortArc->FirstParameter(), 20 * M_PI / 180, 1e-12);
    EXPECT_TRUE(PassesThrough(shortArc, PolarPoint(c, 2, 0)));
    EXPECT_TRUE(shortArc->StartPoint().IsEqual(PolarPoint(c, 2, 350), 1e-12));
}

TEST(ConvertFeatureToGeom2dTest, LinesAndRays)
{
    SemiInfiniteLine2dFeature ray;
    ray.SetPoint(gp_Pnt2d(1, 2));
    ray.SetDirection(gp_Dir2d(0, 1));
    const Handle(Geom2d_TrimmedCurve) r = ConvertFeatureToGeom2d::ConvertSemiInfiniteLine(&ray);
    ASSERT_FALSE(r.IsNull());
    EXPECT_EQ(r->FirstParameter(), 0.0);
    // 2e100 is Open CASCADE's infinite parameter. It must be exact, because the conversion back to
    // features tells a ray from a long segment by this very value.
    EXPECT_EQ(r->LastParameter(), 2e100);
    EXPECT_TRUE(r->StartPoint().IsEqual(gp_Pnt2d(1, 2), 0.0));
    // The direction has unit length, so the parameter is a distance: (1, 2) plus 3 along (0, 1) is
    // (1, 5).
    EXPECT_TRUE(r->Value(3.0).IsEqual(gp_Pnt2d(1, 5), 1e-15));

    InfiniteLine2dFeature infinite;
    infinite.SetPoint(gp_Pnt2d(1, 2));
    infinite.SetDirection(gp_Dir2d(1, 1));
    const Handle(Geom2d_Geometry) l = ConvertFeatureToGeom2d::Convert(&infinite);
    ASSERT_FALSE(l.IsNull());
    EXPECT_EQ(l->DynamicType(), STANDARD_TYPE(Geom2d_Line));
    EXPECT_TRUE(Precision::IsInfinite(Handle(Geom2d_Line)::DownCast(l)->LastParameter()));

    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(1, 2), gp_Pnt2d(4, 6));
    const Handle(Geom2d_TrimmedCurve) s = ConvertFeatureToGeom2d::ConvertLine(&line);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s->FirstParameter(), 0.0);
    // The offsets 3 and 4 give a length of 5, and the segment is parameterised by length from 0.
    EXPECT_NEAR(s->LastParameter(), 5.0, 1e-12);
    EXPECT_TRUE(s->EndPoint().IsEqual(gp_Pnt2d(4, 6), 1e-12));
    // A default line has both ends at the origin: no segment.
    Line2dFeature degenerate;
    EXPECT_TRUE(ConvertFeatureToGeom2d::Convert(&degenerate).IsNull());

    PointMarker2dFeature marker;
    marker.SetPoint(gp_Pnt2d(3, 4));
    const Handle(Geom2d_CartesianPoint) p = ConvertFeatureToGeom2d::ConvertPointMarker(&marker);
    ASSERT_FALSE(p.IsNull());
    EXPECT_TRUE(p->Pnt2d().IsEqual(gp_Pnt2d(3, 4), 0.0));
}

TEST(ConvertFeatureToGeom2dTest, EllipticArcStartsAtItsPolarAngle)
{
    EllipseArc2dFeature arc;
    arc.SetRadius(2, 1);
    arc.SetStartEndAngle(45, 135);
    const Handle(Geom2d_TrimmedCurve) curve = ConvertFeatureToGeom2d::ConvertEllipseArc(&arc);
    ASSERT_FALSE(curve.IsNull());
    // An ellipse parameter is not a polar angle. The point at parameter t is (2 cos t, sin t), and
    // it lies at 45 degrees when tan t = 2, so t is atan(2), about 63.4 degrees.
    EXPECT_NEAR(curve->FirstParameter(), std::atan(2.0), 1e-12);
    const gp_Pnt2d start = curve->StartPoint();
    EXPECT_NEAR(std::atan2(start.Y(), start.X()) * 180 / M_PI, 45.0, 1e-9);
    const gp_Pnt2d end = curve->EndPoint();
    EXPECT_NEAR(std::atan2(end.Y(), end.X()) * 180 / M_PI, 135.0, 1e-9);
    // The minor axis end lies at 90 degrees, inside the counterclockwise sweep.
    EXPECT_TRUE(PassesThrough(curve, gp_Pnt2d(0, 1)));

    // Clockwise from 45 to 135 polar degrees, on an ellipse whose major axis points up.
    arc.SetDirection(ArcDirectionClockwise);
    // Start and end angles count from the major axis, so turning the ellipse by 90 moves the start
    // from 45 to 135 degrees in the plane.
    arc.SetAngle(90);
    arc.SetCenterPoint(gp_Pnt2d(5, 5));
    const Handle(Geom2d_TrimmedCurve) cw = ConvertFeatureToGeom2d::ConvertEllipseArc(&arc);
    ASSERT_FALSE(cw.IsNull());
    // The centre is no longer the origin, so the angle has to be measured from (5, 5).
    const gp_Vec2d v(gp_Pnt2d(5, 5), cw->StartPoint());
    EXPECT_NEAR(std::atan2(v.Y(), v.X()) * 180 / M_PI, 135.0, 1e-9);
    // Clockwise from 45 the arc runs through 0 and 270 down to 135 and so misses 90. With the
    // major axis pointing up, polar 0 is 2 above the centre and polar 270 is 1 to its right.
    EXPECT_TRUE(PassesThrough(cw, gp_Pnt2d(5, 7)));  // polar 0, the major axis
    EXPECT_TRUE(PassesThrough(cw, gp_Pnt2d(6, 5)));  // polar 270
    EXPECT_FALSE(PassesThrough(cw, gp_Pnt2d(4, 5))); // polar 90
}

TEST(ConvertFeatureToGeom2dTest, PolylineIsOneDegreeOneBSpline)
{
    Polyline2dFeature polyline;
    ASSERT_TRUE(polyline.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)})));
    const Handle(Geom2d_BSplineCurve) curve = ConvertFeatureToGeom2d::ConvertPolyline(&polyline);
    ASSERT_FALSE(curve.IsNull());
    EXPECT_EQ(curve->Degree(), 1);
    ASSERT_EQ(curve->NbKnots(), 3);
    // The multiplicities add up to 5, which is 3 poles + degree 1 + 1. The doubled end knots make
    // the curve begin and end on the outer vertices.
    const int mults[] = {2, 1, 2};
    for (int i = 1; i <= 3; ++i) {
        // The knots are 0, 1, 2, so vertex i lies at parameter i - 1 whatever the segment lengths
        // are.
        EXPECT_EQ(curve->Knot(i), i - 1.0);
        EXPECT_EQ(curve->Multiplicity(i), mults[i - 1]);
    }
    EXPECT_TRUE(curve->Value(1.0).IsEqual(gp_Pnt2d(1, 0), 1e-15));

    // A polyline read with a single vertex has no curve.
    auto one = Reloaded(polyline, [](std::vector<BYTE>& bytes) {
        bytes.resize(bytes.size() - 32); // drop the last two vertices
        const int32_t single = 1;
        // After the cut the record ends with one 16-byte vertex, and the 4-byte count stands just
        // before it. The offset is measured from the new end, so the resize has to come first.
        std::memcpy(&bytes[bytes.size() - 16 - 4], &single, 4);
    });
    ASSERT_EQ(one->GetPointSize(), 1);
    EXPECT_TRUE(ConvertFeatureToGeom2d::Convert(one.get()).IsNull());
}

TEST(ConvertFeatureToGeom2dTest, CirclesEllipsesAndBSplines)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(1, 2));
    circle.SetRadius(3);
    const Handle(Geom2d_Circle) c = ConvertFeatureToGeom2d::ConvertCircle(&circle);
    ASSERT_FALSE(c.IsNull());
    // Parameter 0 lies on the x axis side of the centre: (1 + 3, 2).
    EXPECT_TRUE(c->Value(0).IsEqual(gp_Pnt2d(4, 2), 1e-15));
    EXPECT_EQ(GeometryTool::IsCounterClockwiseCurve(c), 1);

    Ellipse2dFeature ellipse;
    ellipse.SetRadius(2, 1);
    ellipse.SetAngle(90);
    const Handle(Geom2d_Ellipse) e = ConvertFeatureToGeom2d::ConvertEllipse(&ellipse);
    ASSERT_FALSE(e.IsNull());
    // Turned by 90 degrees, the end of the major axis moves from (2, 0) to (0, 2).
    EXPECT_TRUE(e->Value(0).IsEqual(gp_Pnt2d(0, 2), 1e-12));

    BSplineCurve2dFeature spline;
    spline.SetDegree(2);
    spline.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), gp_Pnt2d(2, 0)}));
    TColStd_SequenceOfReal weights;
    for (int i = 0; i < 3; ++i)
        weights.Append(1.0);
    spline.SetWeights(weights);
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger mults;
    GeometryTool::CreateOpenUniformKnot(2, 3, 0, knots, mults);
    spline.SetKnots(knots, mults);
    const Handle(Geom2d_BSplineCurve) b = ConvertFeatureToGeom2d::ConvertBSplineCurve(&spline);
    ASSERT_FALSE(b.IsNull());
    EXPECT_EQ(b->Degree(), 2);
    // An open knot vector makes the curve end exactly on its last pole.
    EXPECT_TRUE(b->EndPoint().IsEqual(gp_Pnt2d(2, 0), 1e-15));
}

// Geom2d_BSplineCurve's constructor raises an exception when poles, weights, knots and
// multiplicities do not fit together. The converter must hand back a null handle instead,
// whichever part is wrong.
TEST(ConvertFeatureToGeom2dTest, InconsistentBSplineGivesNullInsteadOfRaising)
{
    BSplineCurve2dFeature spline;
    spline.SetDegree(2);
    spline.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), gp_Pnt2d(2, 0)}));
    TColStd_SequenceOfReal weights;
    weights.Append(1.0); // one weight for three poles
    spline.SetWeights(weights);
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger mults;
    GeometryTool::CreateOpenUniformKnot(2, 3, 0, knots, mults);
    spline.SetKnots(knots, mults);
    EXPECT_TRUE(ConvertFeatureToGeom2d::ConvertBSplineCurve(&spline).IsNull());

    // Completes the weights to three, so that the knots alone are at fault in the next case.
    weights.Append(1.0);
    weights.Append(1.0);
    spline.SetWeights(weights);
    TColStd_SequenceOfReal decreasing;
    decreasing.Append(1.0);
    decreasing.Append(0.0);
    spline.SetKnots(decreasing, mults);
    EXPECT_TRUE(ConvertFeatureToGeom2d::ConvertBSplineCurve(&spline).IsNull());

    // No knots at all.
    spline.SetKnots(TColStd_SequenceOfReal(), TColStd_SequenceOfInteger());
    EXPECT_TRUE(ConvertFeatureToGeom2d::ConvertBSplineCurve(&spline).IsNull());

    BSplineCurve2dFeature empty;
    EXPECT_TRUE(ConvertFeatureToGeom2d::Convert(&empty).IsNull());
}

TEST(ConvertFeatureToGeom2dTest, FeaturesWithoutACurveGiveNull)
{
    // Bezier, text, arrow, hatch, region, group, component, image, OLE object, unknown.
    for (int type : {8, 10, 13, 32, 33, 70, 71, 80, 90, 99}) {
        // The stub is given nothing but a type number, so no real feature of that kind has to be
        // built.
        StubFeature feature(type);
        EXPECT_TRUE(ConvertFeatureToGeom2d::Convert(&feature).IsNull()) << type;
    }
    EXPECT_TRUE(ConvertFeatureToGeom2d::Convert(nullptr).IsNull());
}

TEST(ConvertFeatureTogp2dTest, ValueConversions)
{
    Ellipse2dFeature swapped;
    // The major radius is smaller than the minor one. The gp form swaps the radii and turns the
    // axis by 90 degrees to keep the same shape, so 30 becomes 120.
    swapped.SetMajorRadius(1);
    swapped.SetMinorRadius(2);
    swapped.SetAngle(30);
    gp_Elips2d ellipse;
    ASSERT_EQ(ConvertFeatureTogp2d::Convert(&swapped, ellipse), 1);
    EXPECT_DOUBLE_EQ(ellipse.MajorRadius(), 2);
    EXPECT_DOUBLE_EQ(ellipse.MinorRadius(), 1);
    const gp_Dir2d x = ellipse.XAxis().Direction();
    EXPECT_NEAR(std::atan2(x.Y(), x.X()) * 180 / M_PI, 120.0, 1e-12);
    // The Geom2d form does not swap: the same feature gives a null handle.
    EXPECT_TRUE(ConvertFeatureToGeom2d::Convert(&swapped).IsNull());

    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(1, 1), gp_Pnt2d(1, 5));
    gp_Lin2d lin;
    ASSERT_EQ(ConvertFeatureTogp2d::Convert(&line, lin), 1);
    EXPECT_TRUE(lin.Location().IsEqual(gp_Pnt2d(1, 1), 0.0));
    EXPECT_TRUE(lin.Direction().IsEqual(gp_Dir2d(0, 1), 1e-15));
    Line2dFeature degenerate;
    // A line whose ends coincide has no direction. The call returns 0, and the recognisable
    // location (7, 7) shows that the output was left alone.
    gp_Lin2d untouched(gp_Pnt2d(7, 7), gp_Dir2d(1, 0));
    EXPECT_EQ(ConvertFeatureTogp2d::Convert(&degenerate, untouched), 0);
    EXPECT_TRUE(untouched.Location().IsEqual(gp_Pnt2d(7, 7), 0.0));

    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(2, 3));
    circle.SetRadius(4);
    gp_Circ2d circ;
    ASSERT_EQ(ConvertFeatureTogp2d::Convert(&circle, circ), 1);
    EXPECT_DOUBLE_EQ(circ.Radius(), 4);
    EXPECT_TRUE(circ.Location().IsEqual(gp_Pnt2d(2, 3), 0.0));
}

TEST(TCollectionConverterTest, RoundTrips)
{
    TColStd_SequenceOfReal reals;
    reals.Append(1.5);
    reals.Append(-2.0);
    const Handle(TColStd_HArray1OfReal) array = TCollectionConverter::ToArray(reals);
    // The array made from a sequence is 1-based, like the sequence itself.
    ASSERT_EQ(array->Lower(), 1);
    ASSERT_EQ(array->Upper(), 2);
    EXPECT_EQ(array->Value(2), -2.0);
    const Handle(TColStd_HSequenceOfReal) back = TCollectionConverter::ToSequence(array->Array1());
    ASSERT_EQ(back->Length(), 2);
    EXPECT_EQ(back->Value(1), 1.5);

    // This array starts at index 0, while sequences start at 1, so array element 0 must become
    // sequence element 1.
    TColgp_Array1OfPnt2d points(0, 1);
    points.SetValue(0, gp_Pnt2d(1, 2));
    points.SetValue(1, gp_Pnt2d(3, 4));
    const Handle(TColgp_HSequenceOfPnt2d) sequence = TCollectionConverter::ToSequence(points);
    ASSERT_EQ(sequence->Length(), 2);
    EXPECT_TRUE(sequence->Value(1).IsEqual(gp_Pnt2d(1, 2), 0.0));
}
