/*
 * Checks how a TransformFeature is set up and what matrix results, then applies it to polylines
 * and B-spline curves. The constructors, SetTransform and the single setters are tried with
 * ordinary and refused values, and Apply shows where points go. The order is fixed: subtract the
 * origin, scale, rotate, then add the locate point. Setters return 0 when they refuse a value and
 * must then leave the previous state in force.
 */
#include "BSplineCurve2dFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "TransformFeature.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// Reads the matrix afresh on each call, so a test can change the transform and check the effect at
// once.
gp_Pnt2d Apply(const TransformFeature& t, const gp_Pnt2d& p)
{
    gp_GTrsf2d g;
    t.GetTransform(g);
    gp_XY xy = p.XY();
    g.Transforms(xy);
    return gp_Pnt2d(xy);
}

void ExpectPoint(const gp_Pnt2d& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.X(), x, tolerance);
    EXPECT_NEAR(p.Y(), y, tolerance);
}

// locate + R(angle) * diag(sx, sy) * (p - origin), computed directly.
gp_Pnt2d Expected(const gp_Pnt2d& origin, double sx, double sy, double angle, const gp_Pnt2d& locate,
    const gp_Pnt2d& p)
{
    // Works from the raw arguments instead of the object's getters, so a wrongly stored value
    // cannot hide itself. With origin (1, 2), a quarter turn and locate (-4, 0), the point (1, 0)
    // has offset (0, -2), turns to (2, 0) and lands at (-2, 0).
    const double a = angle * M_PI / 180.0;
    const double x = sx * (p.X() - origin.X());
    const double y = sy * (p.Y() - origin.Y());
    return gp_Pnt2d(locate.X() + std::cos(a) * x - std::sin(a) * y, locate.Y() + std::sin(a) * x + std::cos(a) * y);
}

TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> list)
{
    TColgp_SequenceOfPnt2d points;
    for (const gp_Pnt2d& p : list)
        points.Append(p);
    return points;
}

} // namespace

TEST(TransformFeature, ComposesScaleThenRotationAboutTheOrigin)
{
    struct Case {
        gp_Pnt2d origin;
        double sx, sy, angle;
        gp_Pnt2d locate;
    };
    const Case cases[] = {
        {gp_Pnt2d(0, 0), 1, 1, 0, gp_Pnt2d(0, 0)},
        {gp_Pnt2d(1, 2), 2, 3, 0, gp_Pnt2d(1, 2)},
        {gp_Pnt2d(1, 2), 1, 1, 90, gp_Pnt2d(-4, 0)},
        {gp_Pnt2d(-3, 5), 2, -0.5, 30, gp_Pnt2d(10, 10)},
        {gp_Pnt2d(7, 7), -1, 1, 400, gp_Pnt2d(0, 0)},
    };
    const gp_Pnt2d samples[] = {gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(-2, 5), gp_Pnt2d(100, -30)};
    for (const Case& c : cases) {
        // The negative size scale tests the constructor's treatment of the sign, and Expected
        // leaves it out because it must not affect positions.
        const TransformFeature t(c.origin, c.sx, c.sy, -2.0, c.angle, c.locate);
        EXPECT_EQ(t.GetSizeScale(), 2.0); // the constructor keeps the magnitude
        EXPECT_EQ(t.GetAngle(), c.angle); // and the angle as given
        for (const gp_Pnt2d& p : samples) {
            const gp_Pnt2d e = Expected(c.origin, c.sx, c.sy, c.angle, c.locate, p);
            ExpectPoint(Apply(t, p), e.X(), e.Y());
        }
    }
}

TEST(TransformFeature, SetTransformRefusesAZeroScale)
{
    TransformFeature t(gp_Pnt2d(1, 1), 2, 2, 2, 45, gp_Pnt2d(3, 3));
    // Refused are zero, a value below the smallest normal double, and NaN, which fails every
    // ordered comparison. DBL_MIN itself is accepted further down, so it marks the limit.
    for (auto [sx, sy] : {std::pair{0.0, 1.0}, {1.0, DBL_MIN / 2}, {NAN, 1.0}}) {
        EXPECT_EQ(t.SetTransform(gp_Pnt2d(0, 0), sx, sy, 1, 0, gp_Pnt2d(0, 0)), 0);
        double x = 0, y = 0;
        t.GetScale(x, y);
        EXPECT_EQ(x, 2.0);
        EXPECT_EQ(t.GetAngle(), 45.0);
        ExpectPoint(t.GetOriginPoint(), 1, 1, 0);
        ExpectPoint(Apply(t, gp_Pnt2d(1, 1)), 3, 3);
    }
    EXPECT_EQ(t.SetTransform(gp_Pnt2d(0, 0), -1, DBL_MIN, -3, 370, gp_Pnt2d(5, 0)), 1);
    EXPECT_EQ(t.GetSizeScale(), -3.0); // SetTransform keeps the sign
    EXPECT_EQ(t.GetAngle(), 370.0);
    // The point (1, 0) is reflected to (-1, 0), turned by 370 degrees, which acts as 10, and
    // shifted by 5 along X.
    ExpectPoint(Apply(t, gp_Pnt2d(1, 0)), 5 - std::cos(10 * M_PI / 180), -std::sin(10 * M_PI / 180));
}

TEST(TransformFeature, SetUpMembers)
{
    TransformFeature t;
    EXPECT_EQ(t.SetScale(0, 1), 0);
    EXPECT_EQ(t.SetScale(-1, 1), 1);
    ExpectPoint(Apply(t, gp_Pnt2d(2, 3)), -2, 3);
    t.SetAngle(370);
    // SetAngle reduces 370 to 10, whereas the constructor and SetTransform store the angle as
    // given. Code that compares stored angles has to allow for both.
    EXPECT_DOUBLE_EQ(t.GetAngle(), 10.0);
    t.SetOriginPoint(gp_Pnt2d(1, 0));
    t.SetLocatePoint(gp_Pnt2d(1, 0));
    // With origin and locate point equal, that point is the fixed centre of the scaling and
    // rotation.
    ExpectPoint(Apply(t, gp_Pnt2d(1, 0)), 1, 0);
    EXPECT_EQ(t.SetSizeScale(0), 0);
    EXPECT_EQ(t.SetSizeScale(-0.5), 1);
    EXPECT_EQ(t.GetSizeScale(), -0.5);

    const TransformFeature move(gp_Pnt2d(1, 1), gp_Pnt2d(4, -1));
    ExpectPoint(Apply(move, gp_Pnt2d(10, 10)), 13, 8);
    EXPECT_EQ(move.GetSizeScale(), 1.0);
    const TransformFeature scale(-2, 3);
    // Built from two scales alone, the object takes the X scale as its size scale and keeps the
    // sign, unlike the full constructor.
    EXPECT_EQ(scale.GetSizeScale(), -2.0);
    ExpectPoint(Apply(scale, gp_Pnt2d(1, 1)), -2, 3);
    TransformFeature copy;
    copy = scale;
    ExpectPoint(Apply(copy, gp_Pnt2d(1, 1)), -2, 3);
}

TEST(TransformFeature, MirrorLines)
{
    // Shallow lines flip Y and rotate by twice the line's angle; steep ones flip X and rotate by
    // twice the angle less 180. The line at 45 counts as steep: 90 - 180 = -90. The rotation is
    // brought near zero, so 150 gives 300, stored as -60, and 210 gives 420, stored as 60.
    struct Case {
        double angle; // of the line through (0, 0)
        double sx, sy, rotation;
    };
    const Case cases[] = {
        {0, 1, -1, 0},
        {90, -1, 1, 0},
        {45, -1, 1, -90},
        {30, 1, -1, 60},
        {150, 1, -1, -60},
        {210, 1, -1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const double a = c.angle * M_PI / 180;
        TransformFeature t;
        ASSERT_EQ(t.SetMirror(gp_Pnt2d(0, 0), gp_Pnt2d(10 * std::cos(a), 10 * std::sin(a))), 1);
        double sx = 0, sy = 0;
        t.GetScale(sx, sy);
        EXPECT_EQ(sx, c.sx);
        EXPECT_EQ(sy, c.sy);
        EXPECT_NEAR(t.GetAngle(), c.rotation, 1e-9);
        // A point on the line stays, a point off it goes to its reflection.
        ExpectPoint(Apply(t, gp_Pnt2d(std::cos(a), std::sin(a))), std::cos(a), std::sin(a));
        ExpectPoint(Apply(t, gp_Pnt2d(-std::sin(a), std::cos(a))), std::sin(a), -std::cos(a));
    }
    TransformFeature t;
    EXPECT_EQ(t.SetMirror(gp_Pnt2d(0, 0), gp_Pnt2d(1e-7, 0)), 0);
    double sx = 0, sy = 0;
    t.GetScale(sx, sy);
    // The two points suggest a horizontal line, for which a mirror would have set the Y scale to
    // -1. It is still the default 1, so the refused call stored nothing.
    EXPECT_EQ(sy, 1.0);
}

TEST(TransformFeature, PolylineVerticesMapInOrder)
{
    Polyline2dFeature polyline;
    ASSERT_EQ(polyline.SetPointArray(Points({{0, 0}, {10, 0}, {10, 5}, {0, 5}})), 1);
    const TransformFeature rotate(gp_Pnt2d(0, 0), 1, 1, 1, 90, gp_Pnt2d(1, 1));
    EXPECT_EQ(rotate.TransformPolylineFeature(&polyline), 1);
    ASSERT_EQ(polyline.GetPointSize(), 4);
    // Polyline vertices count from 1. The second one, (10, 0), turns to (0, 10) and shifts to (1,
    // 11), so index and position are checked together.
    ExpectPoint(polyline.GetPoint(1), 1, 1);
    ExpectPoint(polyline.GetPoint(2), 1, 11);
    ExpectPoint(polyline.GetPoint(3), -4, 11);
    ExpectPoint(polyline.GetPoint(4), -4, 1);

    BSplineCurve2dFeature curve;
    ASSERT_EQ(curve.SetPointArray(Points({{0, 0}, {1, 2}, {3, 0}})), 1);
    EXPECT_EQ(rotate.TransformBSplineCurveFeature(&curve), 1);
    ExpectPoint(curve.GetPoint(1), -1, 2); // poles count from 0

    // Vertices that the scale would merge are refused and the polyline stays.
    const TransformFeature crush(gp_Pnt2d(0, 0), 1e-9, 1e-9, 1, 0, gp_Pnt2d(0, 0));
    EXPECT_EQ(crush.TransformPolylineFeature(&polyline), 0);
    // Vertex 2 still has its value from the first, successful transform, which shows that the
    // refused call wrote back no vertices.
    ExpectPoint(polyline.GetPoint(2), 1, 11);
}

TEST(TransformFeature, TransformedCopiesOfPolylines)
{
    Polyline2dFeature polyline;
    polyline.SetPointArray(Points({{0, 0}, {10, 0}}));
    polyline.SetRecordID(5);
    polyline.SetLineWidth(0.5);
    const TransformFeature t(gp_Pnt2d(0, 0), 2, 3, 2, 0, gp_Pnt2d(1, 1));
    std::unique_ptr<Feature2dBase> copy(t.Transformed(&polyline));
    auto* moved = dynamic_cast<Polyline2dFeature*>(copy.get());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetRecordID(), 5);
    EXPECT_EQ(moved->GetLineWidth(), 0.5); // widths never change
    // The end (10, 0) becomes (10 * 2 + 1, 0 * 3 + 1) = (21, 1).
    ExpectPoint(moved->GetPoint(2), 21, 1);
    ExpectPoint(polyline.GetPoint(2), 10, 0); // the original stays
    EXPECT_EQ(t.Transformed(nullptr), nullptr);
}
