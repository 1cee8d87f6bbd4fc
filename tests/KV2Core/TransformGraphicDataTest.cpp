/*
 * Checks how TransformGraphicData places drawing primitives: it carries an origin point to a
 * locate point and turns the result about that point by an angle in degrees. Transform changes a
 * primitive in place and returns 1, or 0 when there is nothing it can place, while the Transformed
 * calls leave their source alone and return a new object. Most tests share one constant quarter
 * turn and compare fields of the primitive with coordinates worked out by hand. The others build
 * their own placement, mainly to follow how angles are added.
 */
#include "Graphic2dCurve.h"
#include "Graphic2dHatch.h"
#include "Graphic2dImage.h"
#include "Graphic2dText.h"
#include "TransformGraphicData.h"

#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double kTol = 1e-9;

void ExpectPoint(const gp_Pnt2d& p, double x, double y)
{
    EXPECT_NEAR(p.X(), x, kTol);
    EXPECT_NEAR(p.Y(), y, kTol);
}

// Sends (x, y) to (5 - y, 5 + x): the point (10, 0) is moved to (15, 5) and then turned about (5,
// 5) to (5, 15). It is constant, so the tests can share it in any order.
const TransformGraphicData kQuarterTurn(gp_Pnt2d(0, 0), 90.0, gp_Pnt2d(5, 5));

} // namespace

TEST(TransformGraphicDataTest, MovesThenTurnsAboutTheLocatePoint)
{
    Graphic2dLine line(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    EXPECT_EQ(kQuarterTurn.Transform(&line), 1);
    ExpectPoint(line.m_startPoint, 5, 5);
    ExpectPoint(line.m_endPoint, 5, 15);

    Graphic2dLine other(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    // The static form takes the placement as arguments and must agree with the member call above.
    EXPECT_EQ(TransformGraphicData::Transform(&other, gp_Pnt2d(0, 0), 90.0, gp_Pnt2d(5, 5)), 1);
    ExpectPoint(other.m_endPoint, 5, 15);

    const Graphic2dLine source(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    // The caller owns the copy. The last check shows that the source line kept its end point.
    std::unique_ptr<Graphic2dLine> copy(kQuarterTurn.TransformedLineGraphicData(&source));
    ExpectPoint(copy->m_endPoint, 5, 15);
    ExpectPoint(source.m_endPoint, 10, 0);
}

TEST(TransformGraphicDataTest, AnglesGrowWithoutNormalising)
{
    // The turn is added as it stands, so 30 + 350 gives 380 and not 20. Code that reads these
    // angles has to accept values of 360 and above.
    const TransformGraphicData placement(gp_Pnt2d(0, 0), 350.0, gp_Pnt2d(0, 0));
    Graphic2dText text;
    text.m_angle = 30.0;
    placement.Transform(&text);
    EXPECT_DOUBLE_EQ(text.m_angle, 380.0);
    Graphic2dArrow arrow;
    arrow.m_angle = 30.0;
    placement.Transform(&arrow);
    EXPECT_DOUBLE_EQ(arrow.m_angle, 380.0);
    Graphic2dPointMarker marker;
    placement.Transform(&marker);
    EXPECT_DOUBLE_EQ(marker.m_angle, 350.0);
    Graphic2dEllipse ellipse;
    ellipse.m_rotationAngle = 20.0;
    placement.Transform(&ellipse);
    EXPECT_DOUBLE_EQ(ellipse.m_rotationAngle, 370.0);
}

TEST(TransformGraphicDataTest, AngleIsStoredNormalised)
{
    TransformGraphicData placement;
    // SetAngle brings 370 back to 10 and leaves 10 as it is, so the same angle can read
    // differently depending on whether it came in here or through the constructor.
    placement.SetAngle(370.0);
    EXPECT_DOUBLE_EQ(placement.GetAngle(), 10.0);
    placement.SetAngle(10.0);
    EXPECT_DOUBLE_EQ(placement.GetAngle(), 10.0);
    // The constructor keeps the angle as given.
    EXPECT_DOUBLE_EQ(TransformGraphicData(gp_Pnt2d(), 370.0, gp_Pnt2d()).GetAngle(), 370.0);

    placement.SetAngle(90.0);
    placement.SetOriginPoint(gp_Pnt2d(1, 0));
    placement.SetLocatePoint(gp_Pnt2d(0, 0));
    Graphic2dLine line(gp_Pnt2d(2, 0), gp_Pnt2d(3, 0));
    placement.Transform(&line);
    // The start (2, 0) lies 1 to the right of the origin point (1, 0). The quarter turn makes that
    // 1 upwards from the locate point, hence (0, 1).
    ExpectPoint(line.m_startPoint, 0, 1);
    EXPECT_TRUE(placement.GetOriginPoint().IsEqual(gp_Pnt2d(1, 0), 0.0));
    EXPECT_TRUE(placement.GetLocate().IsEqual(gp_Pnt2d(0, 0), 0.0));
}

TEST(TransformGraphicDataTest, RegionsAndObjectsStayPut)
{
    Graphic2dRegion region;
    region.m_edges.Add(new Graphic2dLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0)));
    // A region on its own is refused: the result is 0, its edges stay, and Transformed returns
    // null, so callers must check the pointer.
    EXPECT_EQ(kQuarterTurn.Transform(&region), 0);
    ExpectPoint(static_cast<Graphic2dLine*>(region.GetAt(0))->m_endPoint, 1, 0);
    EXPECT_EQ(kQuarterTurn.Transformed(&region), nullptr);

    Graphic2dOleObject object;
    object.m_point = gp_Pnt2d(1, 1);
    object.m_corners.Append(gp_Pnt2d(1, 1));
    EXPECT_EQ(kQuarterTurn.Transform(&object), 0);
    ExpectPoint(object.m_point, 1, 1);
    ExpectPoint(object.m_corners.Value(1), 1, 1);
}

TEST(TransformGraphicDataTest, LinePatternHatchMovesEdgesAndBasePointNotLines)
{
    Graphic2dLinePatternHatch hatch;
    hatch.GetOuterRegion()->m_edges.Add(new Graphic2dLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0)));
    auto* hole = new Graphic2dRegion;
    hole->m_edges.Add(new Graphic2dLine(gp_Pnt2d(1, 1), gp_Pnt2d(2, 1)));
    hatch.m_innerRegions.Add(hole);
    auto* family = new Graphic2dInfiniteLine;
    family->m_point = gp_Pnt2d(0.5, 0);
    family->m_direction = gp_Dir2d(1, 0);
    hatch.m_lines.Add(family);
    hatch.m_basePoint = gp_Pnt2d(0, 0);
    // As part of a hatch the region edges do move, both outer and inner: (1, 1) is turned to (-1,
    // 1) and carried to (4, 6). The placement of the pattern is recorded in the base point alone,
    // while the line family keeps its point and direction.
    EXPECT_EQ(kQuarterTurn.Transform(&hatch), 1);
    ExpectPoint(static_cast<Graphic2dLine*>(hatch.GetOuterRegion()->GetAt(0))->m_endPoint, 5, 15);
    ExpectPoint(static_cast<Graphic2dLine*>(hatch.GetInnerRegion(0)->GetAt(0))->m_startPoint, 4, 6);
    ExpectPoint(hatch.m_basePoint, 5, 5);
    ExpectPoint(hatch.GetLine(0)->m_point, 0.5, 0);
    EXPECT_TRUE(hatch.GetLine(0)->m_direction.IsEqual(gp_Dir2d(1, 0), 0.0));

    // A solid hatch has no pattern: its base point stays.
    Graphic2dSolidHatch solid;
    solid.m_basePoint = gp_Pnt2d(1, 1);
    kQuarterTurn.Transform(&solid);
    ExpectPoint(solid.m_basePoint, 1, 1);
}

TEST(TransformGraphicDataTest, ArcsTurnByTheirKind)
{
    const TransformGraphicData turn(gp_Pnt2d(0, 0), 30.0, gp_Pnt2d(0, 0));
    Graphic2dArc circular;
    // Equal radii make the arc circular. A circle has no axis of its own, so the turn of 30 goes
    // into the start and end angles, and the rotation angle stays 0.
    circular.m_majorRadius = circular.m_minorRadius = 2.0;
    circular.m_startAngle = 10.0;
    circular.m_endAngle = 50.0;
    turn.Transform(&circular);
    EXPECT_DOUBLE_EQ(circular.m_startAngle, 40.0);
    EXPECT_DOUBLE_EQ(circular.m_endAngle, 80.0);
    EXPECT_DOUBLE_EQ(circular.m_rotationAngle, 0.0);

    // An elliptic arc turns with its ellipse: its angles are measured from its own axis.
    Graphic2dArc elliptic;
    elliptic.m_majorRadius = 3.0;
    elliptic.m_minorRadius = 1.0;
    elliptic.m_rotationAngle = 5.0;
    elliptic.m_startAngle = 10.0;
    elliptic.m_endAngle = 50.0;
    turn.Transform(&elliptic);
    EXPECT_DOUBLE_EQ(elliptic.m_rotationAngle, 35.0);
    EXPECT_DOUBLE_EQ(elliptic.m_startAngle, 10.0);
    EXPECT_DOUBLE_EQ(elliptic.m_endAngle, 50.0);
}

TEST(TransformGraphicDataTest, PointsCurvesAndImagesArePlaced)
{
    Graphic2dPolyline polyline;
    polyline.m_points.Add(gp_Pnt2d(0, 0));
    polyline.m_points.Add(gp_Pnt2d(10, 0));
    std::unique_ptr<Graphic2dBase> moved(kQuarterTurn.Transformed(&polyline));
    ExpectPoint(static_cast<Graphic2dPolyline*>(moved.get())->m_points[1], 5, 15);

    Graphic2dInfiniteLine ray;
    ray.m_direction = gp_Dir2d(1, 0);
    kQuarterTurn.Transform(&ray);
    ExpectPoint(ray.m_point, 5, 5);
    // A direction is turned but not moved. It has unit length, so y = 1 also fixes x at 0.
    EXPECT_NEAR(ray.m_direction.Y(), 1.0, kTol);

    TColgp_Array1OfPnt2d poles(1, 2);
    poles(1) = gp_Pnt2d(0, 0);
    poles(2) = gp_Pnt2d(10, 0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    // At degree 1 a multiplicity of 2 at both ends makes the curve start and end on its poles. The
    // count fits: 2 + 2 - 1 - 1 = 2 poles.
    mults(1) = mults(2) = 2;
    Graphic2dBSplineCurve curve;
    curve.m_curve = new Geom2d_BSplineCurve(poles, knots, mults, 1);
    std::unique_ptr<Graphic2dBSplineCurve> placed(kQuarterTurn.TransformedBSplineCurveGraphicData(&curve));
    ExpectPoint(placed->m_curve->EndPoint(), 5, 15);
    // The curve is held through a pointer, so the copy needs a curve of its own. If the two shared
    // one, the source would have moved as well.
    ExpectPoint(curve.m_curve->EndPoint(), 10, 0);
    Graphic2dBSplineCurve none;
    // Without a curve there is nothing to place, and the call reports 0.
    EXPECT_EQ(kQuarterTurn.Transform(&none), 0);

    Graphic2dImage image;
    image.m_corners.Append(gp_Pnt2d(10, 0));
    kQuarterTurn.Transform(&image);
    ExpectPoint(image.m_corners.Value(1), 5, 15);
}
