/*
 * Checks how features are offset sideways: lines, rays, circles, arcs, polylines, ellipses and
 * B-spline curves. An offset is given in three ways: a distance with a point choosing the side, a
 * signed distance whose positive side is the right of the direction of travel, or a point to pass
 * through. The local helpers take ownership of the returned feature and turn it back into a curve,
 * so that sampled points can be measured against the original. A result of null means that no
 * offset exists.
 */
#include "EditToolTestUtil.h"

#include "BSplineCurve2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "Ellipse2dFeature.h"
#include "FeatureCreator.h"
#include "FeatureOffsetting.h"
#include "GeometryTestUtil.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "PointMarker2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"

#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <gp_Lin2d.hxx>

using namespace edittest;

namespace {

// Reaches the curve helpers.
struct Offsetting : FeatureOffsetting {
    using FeatureOffsetting::OffsetEllipseArc;
    using FeatureOffsetting::OffsetPolyline;
};

// The raw pointer returned by OffsetFeature goes straight into a FeaturePtr, so a test can compare
// it with nullptr or cast it without releasing it. The distance may be negative here too, which
// turns the move away from the side point.
FeaturePtr Offset(const Feature2dBase& feature, double distance, const gp_Pnt2d& side)
{
    return FeaturePtr(FeatureOffsetting::OffsetFeature(&feature, distance, side));
}

// Without a side point the sign alone picks the side, relative to the direction in which the
// feature runs: positive is right, negative is left.
FeaturePtr Offset(const Feature2dBase& feature, double signedDistance)
{
    return FeaturePtr(FeatureOffsetting::OffsetFeature(&feature, signedDistance));
}

// DownCast yields a null handle when the converted geometry is not a curve, so callers that are
// unsure of the result test IsNull first.
Handle(Geom2d_Curve) CurveOf(const Feature2dBase* feature)
{
    return Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
}

// The largest deviation from `distance` of the distances between sampled points of the offset
// and the original curve.
double OffsetDeviation(const Handle(Geom2d_Curve) & offset, const Handle(Geom2d_Curve) & curve,
    double distance)
{
    double worst = 0.0;
    const double first = offset->FirstParameter(), last = offset->LastParameter();
    // 51 samples, including both end parameters.
    for (int i = 0; i <= 50; ++i) {
        Geom2dAPI_ProjectPointOnCurve projection(offset->Value(first + (last - first) * i / 50),
            curve);
        // With no perpendicular foot on the curve there is no distance to read. The huge value
        // makes every tolerance check of the callers fail instead of skipping the sample.
        if (projection.NbPoints() == 0)
            return 1e9;
        // The distance is unsigned, so an offset on the wrong side would score just as well. The
        // callers pin the side with a separate point check.
        worst = std::max(worst, std::fabs(projection.LowerDistance() - distance));
    }
    return worst;
}

Ellipse2dFeature Ellipse(double major, double minor)
{
    Ellipse2dFeature ellipse;
    ellipse.SetRadius(major, minor);
    return ellipse;
}

} // namespace

TEST(FeatureOffsetting, LineBySideAndBySignedDistance)
{
    const Line2dFeature line = Attributed(Line(0, 0, 10, 0));
    struct Case {
        const char* name;
        FeaturePtr result;
        double y;
    };
    // The line runs along +x, so its right is -y: signed +1 gives y = -1. With a side point only
    // the side counts, not how far away the point is or whether it lies beside the segment: (-3,
    // -0.5) is before the start, yet distance 2 gives y = -2. In the through-point form the
    // distance is measured to the extended line, so (15, -2) also moves the whole segment to y =
    // -2.
    Case cases[] = {
        {"towards the point", Offset(line, 1, gp_Pnt2d(5, 3)), 1},
        {"away from the point", Offset(line, -1, gp_Pnt2d(5, 3)), -1},
        {"point below", Offset(line, 2, gp_Pnt2d(-3, -0.5)), -2},
        {"signed +1, to the right", Offset(line, 1), -1},
        {"signed -1, to the left", Offset(line, -1), 1},
        {"through a point", FeaturePtr(FeatureOffsetting::OffsetFeature(&line, gp_Pnt2d(4, 2.5))), 2.5},
        {"through a point on the extension", FeaturePtr(FeatureOffsetting::OffsetFeature(&line, gp_Pnt2d(15, -2))), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ends keep x = 0 and x = 10 in each case: the segment moves at right angles and is
        // neither lengthened towards the point nor cut.
        ExpectLine(c.result.get(), gp_Pnt2d(0, c.y), gp_Pnt2d(10, c.y));
        EXPECT_TRUE(SameCommonPart(c.result.get(), &line));
    }
}

TEST(FeatureOffsetting, InfiniteLineAndRayKeepTheirKind)
{
    InfiniteLine2dFeature infinite;
    infinite.SetPoint(gp_Pnt2d(0, 0));
    infinite.SetDirection(gp_Dir2d(0, 1));
    SemiInfiniteLine2dFeature ray;
    ray.SetPoint(gp_Pnt2d(1, 1));
    ray.SetDirection(gp_Dir2d(1, 0));

    // The line points up, so its right is +x and a signed distance of 2 puts it at x = 2.
    FeaturePtr moved = Offset(infinite, 2);
    ASSERT_NE(moved, nullptr);
    // The type is asserted before the static_cast below, which does no check of its own.
    ASSERT_EQ(moved->GetFeatureType(), FeatureTypeInfiniteLine);
    // The result may be anchored at any point of x = 2, so the distance from (2, 0) to the line is
    // tested and not the stored point itself.
    EXPECT_NEAR(gp_Lin2d(static_cast<InfiniteLine2dFeature*>(moved.get())->GetPoint(), gp_Dir2d(0, 1)).Distance(gp_Pnt2d(2, 0)), 0, 1e-9);
    // (5, 9) lies above the ray, so its origin moves from (1, 1) to (1, 4). For a ray the origin
    // matters, hence the exact comparison.
    moved = Offset(ray, 3, gp_Pnt2d(5, 9));
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->GetFeatureType(), FeatureTypeSemiInfiniteLine);
    const auto* result = static_cast<SemiInfiniteLine2dFeature*>(moved.get());
    EXPECT_TRUE(Near(result->GetPoint(), gp_Pnt2d(1, 4), 1e-9));
    EXPECT_TRUE(result->GetDirection().IsEqual(gp_Dir2d(1, 0), 1e-12));
}

TEST(FeatureOffsetting, CircleMovesTowardsTheSidePoint)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    struct Case {
        // The distance may be negative, sideDistance is how far the side point lies from the
        // centre, and radius is what should come out of the original 5.
        double distance, sideDistance, radius;
    };
    // A radius of 0 stands for no result.
    for (const Case& c : {Case{1, 7, 6}, Case{1, 2, 4}, Case{1, 5, 6}, Case{-1, 7, 4},
             Case{5, 2, 0}, Case{6, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " towards a point at " << c.sideDistance);
        // (0.6, 0.8) is a unit vector, so the side point lies exactly sideDistance from the
        // centre. At 7 it is outside and 5 grows to 6, at 2 it is inside and 5 shrinks to 4. At 5
        // it is on the circle itself, which counts as outside. Moving inwards by 5 or 6 would
        // leave a radius of 0 or -1, so there is no result.
        FeaturePtr result = Offset(circle, c.distance, gp_Pnt2d(0.6 * c.sideDistance, 0.8 * c.sideDistance));
        if (c.radius == 0) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->GetFeatureType(), FeatureTypeCircle);
        EXPECT_NEAR(static_cast<Circle2dFeature*>(result.get())->GetRadius(), c.radius, 1e-12);
        EXPECT_TRUE(Near(static_cast<Circle2dFeature*>(result.get())->GetCenterPoint(), gp_Pnt2d(0, 0), 0));
    }
    // Passing through the centre would need a radius of 0.
    EXPECT_EQ(FeatureOffsetting::OffsetFeature(&circle, gp_Pnt2d(0, 0)), nullptr);
    FeaturePtr through(FeatureOffsetting::OffsetFeature(&circle, gp_Pnt2d(0, -8)));
    ASSERT_NE(through, nullptr);
    EXPECT_NEAR(static_cast<Circle2dFeature*>(through.get())->GetRadius(), 8, 1e-9);
}

TEST(FeatureOffsetting, ArcKeepsItsAnglesAndDirection)
{
    struct Case {
        ArcDirection direction;
        double signedDistance, radius;
    };
    // Positive offsets lie on the right: outwards counter-clockwise, inwards clockwise.
    for (const Case& c : {Case{ArcDirectionCounterClockwise, 1, 6}, Case{ArcDirectionClockwise, 1, 4},
             Case{ArcDirectionClockwise, -2, 7}}) {
        SCOPED_TRACE(c.direction);
        const Arc2dFeature arc = Arc(1, 2, 5, 30, 120, c.direction);
        // Clockwise with -2 means to the left, which is outwards: 5 + 2 = 7. The angles and the
        // direction stay as they were, only the radius changes.
        ExpectArc(Offset(arc, c.signedDistance).get(), gp_Pnt2d(1, 2), c.radius, 30, 120, c.direction);
        // Towards a point outside.
        ExpectArc(Offset(arc, 1, gp_Pnt2d(1, 12)).get(), gp_Pnt2d(1, 2), 6, 30, 120, c.direction);
    }
    // Clockwise and positive is inwards, and 5 - 5 leaves nothing.
    EXPECT_EQ(Offset(Arc(0, 0, 5, 30, 120, ArcDirectionClockwise), 5), nullptr);
}

TEST(FeatureOffsetting, PolylineCornersAreMitred)
{
    struct Case {
        const char* name;
        Polyline2dFeature polyline;
        double distance;
        std::vector<gp_Pnt2d> expected;
    };
    // Each edge is shifted along its normal and neighbouring shifted edges are intersected. For
    // the L to the left, y = 0 becomes y = 1 and x = 10 becomes x = 9, which meet at (9, 1).
    // Collinear edges have no single intersection, so their shared vertex drops out and four
    // points become three. A closed polyline repeats its first offset vertex at the end; the
    // square runs counter-clockwise, so its right is outside.
    const Case cases[] = {
        {"L to the left", Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)}), -1,
            {gp_Pnt2d(0, 1), gp_Pnt2d(9, 1), gp_Pnt2d(9, 10)}},
        {"L to the right", Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)}), 1,
            {gp_Pnt2d(0, -1), gp_Pnt2d(11, -1), gp_Pnt2d(11, 10)}},
        {"closed square outwards",
            Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10), gp_Pnt2d(0, 10), gp_Pnt2d(0, 0)}), 1,
            {gp_Pnt2d(-1, -1), gp_Pnt2d(11, -1), gp_Pnt2d(11, 11), gp_Pnt2d(-1, 11), gp_Pnt2d(-1, -1)}},
        {"collinear middle vertex",
            Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(5, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)}), -1,
            {gp_Pnt2d(0, 1), gp_Pnt2d(9, 1), gp_Pnt2d(9, 10)}},
        // The first vertex lies on a straight side: the offset starts at the first corner.
        {"closed, starting mid-side",
            Polyline({gp_Pnt2d(5, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10), gp_Pnt2d(0, 10), gp_Pnt2d(0, 0), gp_Pnt2d(5, 0)}), 1,
            {gp_Pnt2d(11, -1), gp_Pnt2d(11, 11), gp_Pnt2d(-1, 11), gp_Pnt2d(-1, -1), gp_Pnt2d(11, -1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeaturePtr result = Offset(c.polyline, c.distance);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->GetFeatureType(), FeatureTypePolyline);
        const TColgp_SequenceOfPnt2d& points = static_cast<Polyline2dFeature*>(result.get())->GetPointArray();
        // Must be an assertion that stops the test, because the loop below indexes expected by the
        // length of the result.
        ASSERT_EQ(points.Length(), static_cast<int>(c.expected.size()));
        // OCCT sequences count from 1 and the vector from 0.
        for (int i = 1; i <= points.Length(); ++i)
            EXPECT_TRUE(Near(points.Value(i), c.expected[i - 1], 1e-9)) << "vertex " << i;
    }
    // By side point: (5, 3) lies left of the first edge, inside the turn.
    ExpectPolyline(Offset(cases[0].polyline, 1, gp_Pnt2d(5, 3)).get(), {gp_Pnt2d(0, 1), gp_Pnt2d(9, 1), gp_Pnt2d(9, 10)});
}

// An edge between two equal points has no direction and so no normal to shift along. It has to be
// skipped, and the edges on either side of it joined as if they were adjacent.
TEST(FeatureOffsetting, ZeroLengthPolylineEdgeIsIgnored)
{
    const Handle(Geom2d_Curve) curve = GeometryTool::CreatePolylineCurve(geometrytest::Points(
        {gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)}));
    const Handle(Geom2d_BSplineCurve) offset =
        Handle(Geom2d_BSplineCurve)::DownCast(Offsetting::OffsetPolyline(curve, -1));
    ASSERT_FALSE(offset.IsNull());
    // The poles are the offset vertices: four points went in, and the doubled corner yields just
    // one.
    ASSERT_EQ(offset->NbPoles(), 3);
    EXPECT_TRUE(Near(offset->Pole(1), gp_Pnt2d(0, 1), 1e-9));
    EXPECT_TRUE(Near(offset->Pole(2), gp_Pnt2d(9, 1), 1e-9));
    EXPECT_TRUE(Near(offset->Pole(3), gp_Pnt2d(9, 10), 1e-9));
    // Every edge of zero length: nothing to offset.
    const Handle(Geom2d_Curve) point = GeometryTool::CreatePolylineCurve(
        geometrytest::Points({gp_Pnt2d(1, 1), gp_Pnt2d(1, 1)}));
    EXPECT_TRUE(Offsetting::OffsetPolyline(point, 1).IsNull());
    // A curve that is not a polyline is refused with a null handle.
    EXPECT_TRUE(Offsetting::OffsetPolyline(Handle(Geom2d_Curve)(new Geom2d_Circle(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 1)), 1).IsNull());
}

// The curve parallel to an ellipse is not itself an ellipse, so the result changes type and
// follows the true offset only within a tolerance, here 1e-3.
TEST(FeatureOffsetting, EllipseBecomesAClosedBSplineCurve)
{
    const Ellipse2dFeature ellipse = Attributed(Ellipse(10, 5));
    FeaturePtr result = Offset(ellipse, 1, gp_Pnt2d(20, 0));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetFeatureType(), FeatureTypeBSplineCurve);
    EXPECT_TRUE(SameCommonPart(result.get(), &ellipse));
    const Handle(Geom2d_Curve) curve = CurveOf(result.get());
    ASSERT_FALSE(curve.IsNull());
    EXPECT_TRUE(GeometryTool::IsCurveClosed(curve));
    EXPECT_LT(OffsetDeviation(curve, CurveOf(&ellipse), 1), 1e-3);
    // At the top of the ellipse the normal is vertical, so (0, 5) moves to exactly (0, 6). This
    // also proves the side, which the unsigned deviation cannot.
    EXPECT_TRUE(geometrytest::PassesThrough(curve, gp_Pnt2d(0, 6)));

    // Towards the centre, the same offset inwards.
    result = Offset(ellipse, 1, gp_Pnt2d(1, 0));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(geometrytest::PassesThrough(CurveOf(result.get()), gp_Pnt2d(0, 4)));
}

TEST(FeatureOffsetting, EllipticArcAndBSplineCurve)
{
    const EllipseArc2dFeature arc = EllipseArc(10, 5, 0, 90);
    // Counter-clockwise: a negative offset lies inside.
    FeaturePtr result = Offset(arc, -1);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetFeatureType(), FeatureTypeBSplineCurve);
    Handle(Geom2d_Curve) curve = CurveOf(result.get());
    // At both ends of the quarter the normal is parallel to an axis: (10, 0) moves to (9, 0) and
    // (0, 5) to (0, 4).
    EXPECT_TRUE(Near(curve->Value(curve->FirstParameter()), gp_Pnt2d(9, 0), 1e-4));
    EXPECT_TRUE(Near(curve->Value(curve->LastParameter()), gp_Pnt2d(0, 4), 1e-4));
    EXPECT_FALSE(Offsetting::OffsetEllipseArc(CurveOf(&arc), -1).IsNull());

    TColgp_SequenceOfPnt2d points;
    for (int i = 0; i < 5; ++i)
        points.Append(gp_Pnt2d(3.0 * i, std::sin(i)));
    FeaturePtr spline(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(points, 0));
    ASSERT_NE(spline, nullptr);
    result = Offset(*spline, 0.5, gp_Pnt2d(6, 5));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetFeatureType(), FeatureTypeBSplineCurve);
    curve = CurveOf(result.get());
    EXPECT_LT(OffsetDeviation(curve, CurveOf(spline.get()), 0.5), 1e-3);
    // The curve starts at (0, 0) and the side point is above it. The start moves along a slightly
    // tilted normal, so its height is a little under 0.5; on the wrong side it would be negative.
    EXPECT_GT(curve->Value(curve->FirstParameter()).Y(), 0.4);
}

TEST(FeatureOffsetting, RefusedInput)
{
    const Line2dFeature line = Line(0, 0, 10, 0);
    const PointMarker2dFeature marker;
    const geometrytest::StubFeature bezier(FeatureTypeBezierCurve);
    // Distances just under 1e-7 are refused in either direction, as the copy would practically
    // coincide with the original.
    EXPECT_EQ(Offset(line, 0.9e-7, gp_Pnt2d(5, 3)), nullptr);
    EXPECT_EQ(Offset(line, -0.9e-7), nullptr);
    // NaN compares false with everything, so a plain "smaller than the limit" check would let it
    // through.
    EXPECT_EQ(Offset(line, std::nan("")), nullptr);
    // Through a point on the line itself.
    EXPECT_EQ(FeatureOffsetting::OffsetFeature(&line, gp_Pnt2d(5, 0)), nullptr);
    // (15, 0) is off the segment but on its extension, so the measured distance is 0 here too.
    EXPECT_EQ(FeatureOffsetting::OffsetFeature(&line, gp_Pnt2d(15, 0)), nullptr);
    // The casts give the list one element type. A marker, a type without offsetting and a null
    // feature must be refused by all three overloads.
    for (const Feature2dBase* feature : {static_cast<const Feature2dBase*>(&marker),
             static_cast<const Feature2dBase*>(&bezier), static_cast<const Feature2dBase*>(nullptr)}) {
        EXPECT_EQ(FeatureOffsetting::OffsetFeature(feature, 1, gp_Pnt2d(5, 3)), nullptr);
        EXPECT_EQ(FeatureOffsetting::OffsetFeature(feature, 1), nullptr);
        EXPECT_EQ(FeatureOffsetting::OffsetFeature(feature, gp_Pnt2d(5, 3)), nullptr);
    }
}
