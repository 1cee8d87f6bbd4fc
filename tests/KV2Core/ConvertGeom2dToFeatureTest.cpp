/*
 * Checks the conversion of Open CASCADE geometry into newly created drawing features, partly by
 * sending a feature through the opposite converter and back. A trimmed curve is judged by its
 * basis curve together with its range, so a circle trimmed to a full turn becomes a circle and not
 * an arc. Null comes back both for geometry that has no matching feature and for a result that
 * fails validation. ToFeature takes ownership of each result, and As then checks its concrete
 * type.
 */
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "ConvertGeom2dToFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "GeometryTestUtil.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"

#include <GCE2d_MakeArcOfEllipse.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Elips2d.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace geometrytest;

namespace {

// Convert returns a raw pointer that the caller must delete; wrapping it at once keeps a failed
// ASSERT, which leaves the test early, from leaking it.
std::unique_ptr<Feature2dBase> ToFeature(const Handle(Geom2d_Geometry) & geometry)
{
    return std::unique_ptr<Feature2dBase>(ConvertGeom2dToFeature::Convert(geometry));
}

// Gives null when the feature is null or of another type. The pointer still belongs to the
// unique_ptr, which must outlive its use.
template <class T>
const T* As(const std::unique_ptr<Feature2dBase>& feature)
{
    return dynamic_cast<const T*>(feature.get());
}

// The y axis lies counterclockwise from the x axis, so curves built on these axes run
// counterclockwise.
gp_Ax22d Axes(const gp_Pnt2d& c = gp_Pnt2d(0, 0))
{
    return gp_Ax22d(c, gp_Dir2d(1, 0), gp_Dir2d(0, 1));
}

Handle(Geom2d_Line) XLine()
{
    return new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 0));
}

// Joins the points into a B-spline of degree one, the form that converts to a polyline.
Handle(Geom2d_BSplineCurve) Polygon(std::initializer_list<gp_Pnt2d> list)
{
    return GeometryTool::CreatePolylineCurve(Points(list));
}

} // namespace

TEST(ConvertGeom2dToFeatureTest, CirclesAndArcs)
{
    const Handle(Geom2d_Circle) circle = new Geom2d_Circle(Axes(gp_Pnt2d(1, 2)), 3);
    // The range covers exactly one turn, so the trimming adds nothing and the result is a circle.
    auto full = ToFeature(new Geom2d_TrimmedCurve(circle, 0, 2 * M_PI));
    ASSERT_NE(As<Circle2dFeature>(full), nullptr);
    EXPECT_DOUBLE_EQ(As<Circle2dFeature>(full)->GetRadius(), 3);
    EXPECT_TRUE(As<Circle2dFeature>(full)->GetCenterPoint().IsEqual(gp_Pnt2d(1, 2), 0.0));
    ASSERT_NE(As<Circle2dFeature>(ToFeature(circle)), nullptr);

    struct Case {
        double start, end;
        ArcDirection direction;
    } cases[] = {
        {30, 90, ArcDirectionClockwise},
        {30, 90, ArcDirectionCounterClockwise},
        {350, 10, ArcDirectionCounterClockwise},
        {200, 100, ArcDirectionClockwise},
    };
    // Each arc goes to a curve and back. Start, end and direction must all return unchanged: 30 to
    // 90 appears in both senses, 350 to 10 crosses 0, and 200 to 100 clockwise sweeps 100 degrees.
    for (const Case& c : cases) {
        Arc2dFeature arc;
        arc.SetCenterPoint(gp_Pnt2d(1, 2));
        arc.SetRadius(3);
        arc.SetAngle(c.start, c.end);
        arc.SetDirection(c.direction);
        auto back = ToFeature(ConvertFeatureToGeom2d::Convert(&arc));
        const Arc2dFeature* result = As<Arc2dFeature>(back);
        ASSERT_NE(result, nullptr) << c.start << " " << c.end;
        EXPECT_NEAR(result->GetStartAngle(), c.start, 1e-9);
        EXPECT_NEAR(result->GetEndAngle(), c.end, 1e-9);
        EXPECT_EQ(result->GetDirection(), c.direction);
        EXPECT_NEAR(result->GetRadius(), 3, 1e-12);
    }
}

TEST(ConvertGeom2dToFeatureTest, LinesAndRays)
{
    // The basis line starts at the origin with unit direction, so parameters 1 and 4 are the x
    // coordinates of the ends.
    auto line = ToFeature(new Geom2d_TrimmedCurve(XLine(), 1, 4));
    ASSERT_NE(As<Line2dFeature>(line), nullptr);
    EXPECT_TRUE(As<Line2dFeature>(line)->GetStartPoint().IsEqual(gp_Pnt2d(1, 0), 0.0));
    EXPECT_TRUE(As<Line2dFeature>(line)->GetEndPoint().IsEqual(gp_Pnt2d(4, 0), 0.0));

    // A segment 5e-8 long is below Open CASCADE's confusion tolerance of 1e-7 and gives no line.
    EXPECT_EQ(ToFeature(new Geom2d_TrimmedCurve(XLine(), 1, 1 + 5e-8)), nullptr);

    // The infinite end is the lower one, so the ray starts at the finite end, x = 5, and points
    // against the basis line.
    auto backwards = ToFeature(new Geom2d_TrimmedCurve(XLine(), -2e100, 5));
    const SemiInfiniteLine2dFeature* ray = As<SemiInfiniteLine2dFeature>(backwards);
    ASSERT_NE(ray, nullptr);
    EXPECT_TRUE(ray->GetPoint().IsEqual(gp_Pnt2d(5, 0), 0.0));
    EXPECT_TRUE(ray->GetDirection().IsEqual(gp_Dir2d(-1, 0), 0.0));

    SemiInfiniteLine2dFeature source;
    source.SetPoint(gp_Pnt2d(1, 2));
    source.SetDirection(gp_Dir2d(0, 1));
    // The curve made from a ray must carry the exact infinite parameter, or it would come back as
    // a line.
    auto same = ToFeature(ConvertFeatureToGeom2d::Convert(&source));
    ray = As<SemiInfiniteLine2dFeature>(same);
    ASSERT_NE(ray, nullptr);
    EXPECT_TRUE(ray->GetPoint().IsEqual(gp_Pnt2d(1, 2), 1e-15));
    EXPECT_TRUE(ray->GetDirection().IsEqual(gp_Dir2d(0, 1), 1e-15));

    // Only the exact infinite parameter makes a ray.
    EXPECT_NE(As<Line2dFeature>(ToFeature(new Geom2d_TrimmedCurve(XLine(), 0, 1.9e100))), nullptr);

    auto infinite = ToFeature(new Geom2d_Line(gp_Pnt2d(3, 4), gp_Dir2d(0, -1)));
    ASSERT_NE(As<InfiniteLine2dFeature>(infinite), nullptr);
    EXPECT_TRUE(As<InfiniteLine2dFeature>(infinite)->GetPoint().IsEqual(gp_Pnt2d(3, 4), 0.0));
    EXPECT_TRUE(As<InfiniteLine2dFeature>(infinite)->GetDirection().IsEqual(gp_Dir2d(0, -1), 0.0));

    auto marker = ToFeature(new Geom2d_CartesianPoint(gp_Pnt2d(7, 8)));
    ASSERT_NE(As<PointMarker2dFeature>(marker), nullptr);
    EXPECT_TRUE(As<PointMarker2dFeature>(marker)->GetPoint().IsEqual(gp_Pnt2d(7, 8), 0.0));
}

TEST(ConvertGeom2dToFeatureTest, DegreeOneBSplineIsAPolyline)
{
    auto polyline = ToFeature(Polygon({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)}));
    const Polyline2dFeature* p = As<Polyline2dFeature>(polyline);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetPointSize(), 3);
    // GetPoint counts from 1, so 3 is the last vertex.
    EXPECT_TRUE(p->GetPoint(3).IsEqual(gp_Pnt2d(1, 1), 0.0));

    // The vertex (1, 0) occurs twice in a row, which makes the polyline invalid; the whole result
    // is null rather than a polyline with the duplicate dropped.
    EXPECT_EQ(ToFeature(Polygon({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)})),
        nullptr);
}

TEST(ConvertGeom2dToFeatureTest, TrimmedBSplineCoversOnlyItsRange)
{
    TColgp_Array1OfPnt2d poles(1, 4);
    poles.SetValue(1, gp_Pnt2d(0, 0));
    poles.SetValue(2, gp_Pnt2d(1, 2));
    poles.SetValue(3, gp_Pnt2d(3, 2));
    poles.SetValue(4, gp_Pnt2d(4, 0));
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    TColStd_Array1OfInteger mults(1, 2);
    // Two knots of multiplicity 4 add up to 8, which is 4 poles + degree 3 + 1: a single span that
    // starts and ends on the outer poles.
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    const Handle(Geom2d_BSplineCurve) basis = new Geom2d_BSplineCurve(poles, knots, mults, 3);
    const Handle(Geom2d_TrimmedCurve) trimmed = new Geom2d_TrimmedCurve(basis, 0.25, 0.75);
    // The end points are saved before the conversion, because it cuts the basis curve inside the
    // trimmed curve.
    const gp_Pnt2d start = trimmed->StartPoint(), end = trimmed->EndPoint();

    auto feature = ToFeature(trimmed);
    const BSplineCurve2dFeature* spline = As<BSplineCurve2dFeature>(feature);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->GetDegree(), 3);
    EXPECT_EQ(spline->IsPeriodic(), 0);
    // Turning the feature back into a curve lets its ends be compared with the trimmed ones, since
    // the poles themselves change when the curve is cut.
    const Handle(Geom2d_BSplineCurve) curve = ConvertFeatureToGeom2d::ConvertBSplineCurve(spline);
    ASSERT_FALSE(curve.IsNull());
    EXPECT_TRUE(curve->StartPoint().IsEqual(start, 1e-12));
    EXPECT_TRUE(curve->EndPoint().IsEqual(end, 1e-12));
    // The input's own basis (a copy the trimmed curve made) has been cut to the trimmed range;
    // the trimmed curve keeps its shape.
    EXPECT_DOUBLE_EQ(trimmed->BasisCurve()->FirstParameter(), 0.25);
    EXPECT_DOUBLE_EQ(trimmed->BasisCurve()->LastParameter(), 0.75);
    // The curve built above is not affected, because the trimmed curve works on its own copy.
    EXPECT_DOUBLE_EQ(basis->LastParameter(), 1.0);
    EXPECT_TRUE(trimmed->StartPoint().IsEqual(start, 1e-12));

    // A rational curve keeps its weights.
    TColStd_Array1OfReal weights(1, 4);
    // One weight has to differ: with equal weights Open CASCADE treats the curve as non-rational.
    for (int i = 1; i <= 4; ++i)
        weights.SetValue(i, i == 2 ? 2.0 : 1.0);
    auto rational = ToFeature(new Geom2d_BSplineCurve(poles, weights, knots, mults, 3));
    ASSERT_NE(As<BSplineCurve2dFeature>(rational), nullptr);
    // GetWeight counts from 0, unlike GetPoint on a polyline, so index 1 is the second pole's
    // weight.
    EXPECT_EQ(As<BSplineCurve2dFeature>(rational)->GetWeight(1), 2.0);
}

TEST(ConvertGeom2dToFeatureTest, EllipsesAndEllipticArcs)
{
    const gp_Pnt2d c(1, 1);
    // A turn of pi / 6 about the centre is the 30 degrees expected from GetAngle.
    const gp_Ax22d turned = Axes(c).Rotated(c, M_PI / 6);
    auto full = ToFeature(new Geom2d_Ellipse(turned, 2, 1));
    const Ellipse2dFeature* ellipse = As<Ellipse2dFeature>(full);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->GetAngle(), 30, 1e-12);
    EXPECT_DOUBLE_EQ(ellipse->GetMajorRadius(), 2);
    EXPECT_DOUBLE_EQ(ellipse->GetMinorRadius(), 1);

    const gp_Elips2d elips(Axes(), 2, 1);
    // The trimming needs ellipse parameters, while the feature stores polar angles. On radii 2 and
    // 1, 45 degrees corresponds to the parameter atan(2), and the conversion has to undo this.
    const double p45 = GeometryTool::GetEllipseParameterFromAngle(2, 1, 45);
    const double p135 = GeometryTool::GetEllipseParameterFromAngle(2, 1, 135);
    auto arcFeature = ToFeature(GCE2d_MakeArcOfEllipse(elips, p45, p135, Standard_True).Value());
    const EllipseArc2dFeature* arc = As<EllipseArc2dFeature>(arcFeature);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetStartAngle(), 45, 1e-9);
    EXPECT_NEAR(arc->GetEndAngle(), 135, 1e-9);
    EXPECT_EQ(arc->GetDirection(), ArcDirectionCounterClockwise);

    // The range starts at 1 rather than 0 but still spans a full turn, so the result is a whole
    // ellipse.
    auto closed = ToFeature(new Geom2d_TrimmedCurve(new Geom2d_Ellipse(elips), 1, 1 + 2 * M_PI));
    ASSERT_NE(As<Ellipse2dFeature>(closed), nullptr);

    // A clockwise elliptic arc on a turned ellipse comes back as it went.
    EllipseArc2dFeature source;
    source.SetCenterPoint(c);
    source.SetRadius(3, 1);
    source.SetAngle(120);
    // Clockwise from 300 to 20 sweeps 280 degrees. Both angles count from the major axis, itself
    // turned by 120, so mixing up the two references would show here.
    source.SetStartEndAngle(300, 20);
    source.SetDirection(ArcDirectionClockwise);
    auto back = ToFeature(ConvertFeatureToGeom2d::Convert(&source));
    arc = As<EllipseArc2dFeature>(back);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetAngle(), 120, 1e-9);
    EXPECT_NEAR(arc->GetStartAngle(), 300, 1e-9);
    EXPECT_NEAR(arc->GetEndAngle(), 20, 1e-9);
    EXPECT_EQ(arc->GetDirection(), ArcDirectionClockwise);
}

TEST(ConvertGeom2dToFeatureTest, GeometriesWithoutAFeatureGiveNull)
{
    TColgp_Array1OfPnt2d poles(1, 3);
    poles.SetValue(1, gp_Pnt2d(0, 0));
    poles.SetValue(2, gp_Pnt2d(1, 1));
    poles.SetValue(3, gp_Pnt2d(2, 0));
    // The trimmed Bezier curve shows that the basis decides: a range does not make an unsupported
    // curve acceptable. The last item is a null handle.
    const Handle(Geom2d_Geometry) kinds[] = {
        new Geom2d_BezierCurve(poles),
        new Geom2d_OffsetCurve(XLine(), 1.0),
        new Geom2d_Parabola(gp_Ax22d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0), gp_Dir2d(0, 1)), 1.0),
        new Geom2d_TrimmedCurve(new Geom2d_BezierCurve(poles), 0.2, 0.8),
        Handle(Geom2d_Geometry)(),
    };
    for (const Handle(Geom2d_Geometry) & g : kinds)
        EXPECT_EQ(ToFeature(g), nullptr);
}

TEST(ConvertGeom2dToFeatureTest, InvalidResultIsDeleted)
{
    // Each result would fail validation; the leak checker sees that nothing is left behind.
    EXPECT_EQ(ToFeature(new Geom2d_Circle(Axes(), 1e-8)), nullptr);
    // Radii are refused at both extremes: 1e-8 is too small and 2e15 too large.
    EXPECT_EQ(ToFeature(new Geom2d_Circle(Axes(), 2e15)), nullptr);
    EXPECT_EQ(ToFeature(new Geom2d_TrimmedCurve(new Geom2d_Circle(Axes(), 1e-8), 0, 1)), nullptr);
    // One radius out of range is enough, even when the other is ordinary.
    EXPECT_EQ(ToFeature(new Geom2d_Ellipse(Axes(), 2, 1e-8)), nullptr);
    EXPECT_EQ(ToFeature(new Geom2d_TrimmedCurve(new Geom2d_Ellipse(Axes(), 2e15, 1), 0, 1)), nullptr);
}
