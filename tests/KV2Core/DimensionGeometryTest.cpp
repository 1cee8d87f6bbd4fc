/*
 * Checks the points and gaps that linear, angular and arc-length dimensions derive from their
 * stored fields, using figures simple enough to work out by hand. Horizontal, RightAngle and
 * QuarterArc build the base figures, and each test then changes a field or two before asking for
 * results. GetDimensionLinePoint and GetPoint answer 1 or 0, while GetProjectionOffset has no
 * checked answer. Output variables therefore often start with odd values, which show whether a
 * call wrote to them.
 */
#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "LinearDimension2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Default tolerance for results that need little arithmetic. Checks on points that go through
// trigonometry pass a wider one, 1e-7 or 1e-6.
constexpr double kEps = 1e-9;

void ExpectPoint(const gp_Pnt2d& p, double x, double y, double eps = kEps)
{
    EXPECT_NEAR(p.X(), x, eps);
    EXPECT_NEAR(p.Y(), y, eps);
}

LinearDimension2dFeature Horizontal()
{
    LinearDimension2dFeature d;
    d.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0));
    d.SetProjectionLength(20);
    d.SetProjectionAngle(90);
    d.SetDimensionAngle(0);
    return d;
}

TEST(DimensionGeometryTest, LinearDimensionLineEndsOnTheProjectionLines)
{
    LinearDimension2dFeature d = Horizontal();
    gp_Pnt2d p1, p2;
    ASSERT_EQ(d.GetDimensionLinePoint(p1, p2), 1);
    ExpectPoint(p1, 0, 20);
    ExpectPoint(p2, 100, 20);

    // A rotated dimension line still meets the end-side projection line.
    d.SetDimensionAngle(45);
    ASSERT_EQ(d.GetDimensionLinePoint(p1, p2), 1);
    // The line leaves (0, 20) at 45 degrees and rises by 100 on its way to x = 100, which gives y
    // = 120.
    ExpectPoint(p2, 100, 120, 1e-6);

    // Parallel to the projection lines: no end point, p1 set, p2 kept.
    d.SetDimensionAngle(90);
    // A marker value, so the check below can tell an output that was left alone from one that was
    // set to zero.
    p2 = gp_Pnt2d(-7, -7);
    EXPECT_EQ(d.GetDimensionLinePoint(p1, p2), 0);
    ExpectPoint(p1, 0, 20);
    ExpectPoint(p2, -7, -7);
    d.SetDimensionAngle(270);
    EXPECT_EQ(d.GetDimensionLinePoint(p1, p2), 0);
}

TEST(DimensionGeometryTest, LinearProjectionGaps)
{
    // In length mode the gap is what remains of the projection length 20: a line of 5 leaves 15,
    // and one of 30 gives -10, or 0 with clamping. In offset mode the value is the gap itself. The
    // 1e-8 row expects exactly 0 under clamping, and kEps is fine enough to tell the two apart.
    const struct {
        DimProjectionLineMode mode;
        double value1, value2;
        int clamp;
        double gap1, gap2;
    } cases[] = {
        {DimProjectionOffset, 2, 3, 0, 2, 3},
        {DimProjectionOffset, -2, 1e-8, 1, 0, 0},
        {DimProjectionLength, 5, 5, 0, 15, 15},
        {DimProjectionLength, 30, 30, 0, -10, -10},
        {DimProjectionLength, 30, 30, 1, 0, 0},
        {DimProjectionLength, 20, 19, 1, 0, 1},
    };
    for (const auto& c : cases) {
        LinearDimension2dFeature d = Horizontal();
        d.SetProjectionLineMode(c.mode);
        d.SetProjectionOffsetOrLineLength1(c.value1);
        d.SetProjectionOffsetOrLineLength2(c.value2);
        double gap1 = 99, gap2 = 99;
        d.GetProjectionOffset(gap1, gap2, c.clamp);
        EXPECT_NEAR(gap1, c.gap1, kEps) << c.mode << " " << c.value1 << " " << c.clamp;
        EXPECT_NEAR(gap2, c.gap2, kEps) << c.mode << " " << c.value2 << " " << c.clamp;
    }
    // Length mode without a dimension line: no gap can be measured.
    LinearDimension2dFeature d = Horizontal();
    d.SetDimensionAngle(90);
    d.SetProjectionLineMode(DimProjectionLength);
    d.SetProjectionOffsetOrLineLength1(5);
    double gap1 = 99, gap2 = 99;
    d.GetProjectionOffset(gap1, gap2, 0);
    // Both outputs are overwritten with 0 here, unlike GetDimensionLinePoint, which leaves the
    // point it cannot compute untouched.
    EXPECT_EQ(gap1, 0.0);
    EXPECT_EQ(gap2, 0.0);
}

// The arms point along the axes and reach 10 from the centre, while the dimension arc has radius
// 5, so its ends are (5, 0) and (0, 5).
AngularDimension2dFeature RightAngle()
{
    AngularDimension2dFeature d;
    d.SetCenterPoint(gp_Pnt2d(0, 0));
    d.SetPoint(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10));
    d.SetRadius(5);
    return d;
}

TEST(DimensionGeometryTest, AngularDimensionArcEnds)
{
    AngularDimension2dFeature d = RightAngle();
    gp_Pnt2d first, second;
    ASSERT_EQ(d.GetDimensionLinePoint(first, second), 1);
    ExpectPoint(first, 5, 0);
    ExpectPoint(second, 0, 5);

    // Swapped arms: the arc runs the other way round, from 90 to 0.
    d.SetPoint(gp_Pnt2d(0, 10), gp_Pnt2d(10, 0));
    ASSERT_EQ(d.GetDimensionLinePoint(first, second), 1);
    ExpectPoint(first, 0, 5);
    ExpectPoint(second, 5, 0);

    // An arm point on the centre points along the x axis.
    d.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(0, 10));
    ASSERT_EQ(d.GetDimensionLinePoint(first, second), 1);
    ExpectPoint(first, 5, 0);
    ExpectPoint(second, 0, 5);
}

TEST(DimensionGeometryTest, AngularDimensionWithoutAnArcAnswersZeroAndKeepsTheOutputs)
{
    // Both arms of each row come out at 0 degrees, because an arm on the centre counts as pointing
    // along the x axis. That leaves no sweep, however far apart the two points are.
    const struct {
        const char* what;
        gp_Pnt2d start, end;
    } cases[] = {
        {"equal directions", gp_Pnt2d(10, 0), gp_Pnt2d(3, 0)},
        {"arm on the centre and the other at 0 degrees", gp_Pnt2d(0, 0), gp_Pnt2d(8, 0)},
        {"both arms on the centre", gp_Pnt2d(0, 0), gp_Pnt2d(5e-8, 0)},
    };
    for (const auto& c : cases) {
        AngularDimension2dFeature d = RightAngle();
        d.SetPoint(c.start, c.end);
        gp_Pnt2d first(-1, -1), second(-2, -2);
        EXPECT_EQ(d.GetDimensionLinePoint(first, second), 0) << c.what;
        ExpectPoint(first, -1, -1);
        ExpectPoint(second, -2, -2);
    }
    // The arms form a proper right angle, so the zero radius alone causes the answer 0.
    AngularDimension2dFeature fresh; // radius 0
    fresh.SetPoint(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10));
    gp_Pnt2d first, second;
    EXPECT_EQ(fresh.GetDimensionLinePoint(first, second), 0);
}

TEST(DimensionGeometryTest, AngularProjectionOffsets)
{
    // The start point lies 12 from the first arc end (5, 0).
    const struct {
        DimProjectionLineMode mode;
        double length;
        int clamp;
        double offset1;
    } cases[] = {
        {DimProjectionLength, 3, 0, 9},
        {DimProjectionLength, 15, 0, -3},
        {DimProjectionLength, 15, 1, 0},
        {DimProjectionOffset, 4, 0, 4},
        {DimProjectionOffset, -4, 1, 0},
    };
    for (const auto& c : cases) {
        AngularDimension2dFeature d = RightAngle();
        // The first arm reaches 17 and the arc 5, so length mode starts from 12: a line of 3
        // leaves 9, and one of 15 gives -3, or 0 with clamping.
        d.SetPoint(gp_Pnt2d(17, 0), gp_Pnt2d(0, 10));
        d.SetProjectionLineMode(c.mode);
        d.SetProjectionOffsetOrLineLength1(c.length);
        d.SetProjectionOffsetOrLineLength2(1);
        double offset1 = 99, offset2 = 99;
        d.GetProjectionOffset(offset1, offset2, c.clamp);
        EXPECT_NEAR(offset1, c.offset1, kEps) << c.mode << " " << c.length << " " << c.clamp;
        // The second arm reaches 10, which is 5 beyond the arc. A line of length 1 leaves 4, while
        // in offset mode the 1 is returned as it is.
        EXPECT_NEAR(offset2, c.mode == DimProjectionLength ? 4.0 : 1.0, kEps);
    }
    // Length mode without a dimension arc: both stay 0.
    AngularDimension2dFeature d = RightAngle();
    d.SetPoint(gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    d.SetProjectionLineMode(DimProjectionLength);
    d.SetProjectionOffsetOrLineLength1(3);
    double offset1 = 99, offset2 = 99;
    d.GetProjectionOffset(offset1, offset2, 0);
    EXPECT_EQ(offset1, 0.0);
    EXPECT_EQ(offset2, 0.0);
}

// The sweep runs from start to end, so it is a quarter only for angles such as 0 and 90. The
// radius of 10 can be replaced afterwards.
ArcDimension2dFeature QuarterArc(double start, double end, double projectionLength)
{
    ArcDimension2dFeature d;
    d.SetCenterPoint(gp_Pnt2d(0, 0));
    d.SetRadius(10);
    d.SetStartAngle(start);
    d.SetEndAngle(end);
    d.SetProjectionLength(projectionLength);
    return d;
}

// The mirror image of a point across the line through the origin at the angle (degrees).
gp_Pnt2d Mirror(const gp_Pnt2d& p, double degrees)
{
    // A reflection across a line at some angle uses the sine and cosine of twice that angle. For
    // 45 degrees this swaps the coordinates: (10 + h, h) becomes (h, 10 + h).
    const double a = 2 * degrees * M_PI / 180.0;
    return gp_Pnt2d(p.X() * std::cos(a) + p.Y() * std::sin(a), p.X() * std::sin(a) - p.Y() * std::cos(a));
}

TEST(DimensionGeometryTest, ArcLengthDimensionArcEnds)
{
    ArcDimension2dFeature d = QuarterArc(0, 90, 5);
    gp_Pnt2d start, end;
    ASSERT_EQ(d.GetPoint(start, end), 1);
    ExpectPoint(start, 10, 0);
    ExpectPoint(end, 0, 10);

    gp_Pnt2d first, second;
    ASSERT_EQ(d.GetDimensionLinePoint(first, second), 1);
    // The offset of 5 runs along the bisector at 45 degrees, so it adds h, about 3.54, to each
    // coordinate. The first end is then near (13.54, 3.54), about 13.99 from the centre.
    const double h = 5 * std::sqrt(0.5);
    EXPECT_NEAR(first.Distance(gp_Pnt2d(0, 0)), std::hypot(10 + h, h), 1e-7);
    EXPECT_NEAR(first.Distance(gp_Pnt2d(0, 0)), 13.99, 0.005);
    // On the 45-degree line through (10, 0), and mirrored across the bisector.
    ExpectPoint(first, 10 + h, h, 1e-7);
    const gp_Pnt2d mirrored = Mirror(first, 45);
    ExpectPoint(second, mirrored.X(), mirrored.Y(), 1e-7);

    // Inside the measured arc for a negative projection length.
    ArcDimension2dFeature inside = QuarterArc(0, 90, -5);
    ASSERT_EQ(inside.GetDimensionLinePoint(first, second), 1);
    EXPECT_LT(first.Distance(gp_Pnt2d(0, 0)), 10.0);
    ExpectPoint(first, 10 - h, -h, 1e-7);
}

TEST(DimensionGeometryTest, ArcLengthBisectorAndOffsetDirection)
{
    // 350 to 10: the bisector is 0, so the projection lines are horizontal.
    ArcDimension2dFeature across = QuarterArc(350, 10, 5);
    gp_Pnt2d start, end, first, second;
    ASSERT_EQ(across.GetPoint(start, end), 1);
    ASSERT_EQ(across.GetDimensionLinePoint(first, second), 1);
    EXPECT_NEAR(first.Y(), start.Y(), 1e-7);
    EXPECT_NEAR(second.Y(), end.Y(), 1e-7);
    EXPECT_GT(first.X(), start.X());
    EXPECT_NEAR(second.Y(), -first.Y(), 1e-7);

    // 0 to 270: the sweep exceeds 180, the offset runs at 315 and still outward.
    ArcDimension2dFeature wide = QuarterArc(0, 270, 5);
    ASSERT_EQ(wide.GetDimensionLinePoint(first, second), 1);
    const double h = 5 * std::sqrt(0.5);
    ExpectPoint(first, 10 + h, -h, 1e-7);
    EXPECT_GT(first.Distance(gp_Pnt2d(0, 0)), 10.0);
    EXPECT_NEAR(second.Distance(gp_Pnt2d(0, 0)), first.Distance(gp_Pnt2d(0, 0)), 1e-7);
    const gp_Pnt2d mirrored = Mirror(first, 135);
    ExpectPoint(second, mirrored.X(), mirrored.Y(), 1e-7);
}

TEST(DimensionGeometryTest, ArcLengthOfATinyRadiusHasNoPoints)
{
    // The radius 1e-7 itself is still too small, whereas the 2e-7 used below is large enough for
    // GetPoint.
    for (double radius : {1e-7, 0.0, -1.0}) {
        ArcDimension2dFeature d = QuarterArc(0, 90, 5);
        d.SetRadius(radius);
        gp_Pnt2d a(-1, -1), b(-1, -1);
        EXPECT_EQ(d.GetPoint(a, b), 0) << radius;
        EXPECT_EQ(d.GetDimensionLinePoint(a, b), 0) << radius;
        ExpectPoint(a, -1, -1);
    }
    // A projection length that pulls the dimension arc onto the centre.
    ArcDimension2dFeature collapse = QuarterArc(0, 1, -2e-7 * std::cos(0.5 * M_PI / 180.0));
    collapse.SetRadius(2e-7);
    gp_Pnt2d a, b;
    EXPECT_EQ(collapse.GetPoint(a, b), 1);
    EXPECT_EQ(collapse.GetDimensionLinePoint(a, b), 0);
}

} // namespace
