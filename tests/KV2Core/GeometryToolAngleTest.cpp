/*
 * Checks the angle conversions and the segment crossing of GeometryTool against values worked out
 * by hand. Angles are in degrees and ellipse parameters in radians. The table tests name the
 * failing row through the text streamed after the check. The tests share no state, so their order
 * does not matter.
 */
#include "GeometryTool.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GeometryToolAngleTest, CorrectAngleBringsAnglesIntoRange)
{
    struct Case {
        double in, out;
    } cases[] = {
        {360, 0},
        {720, 0},
        {-90, 270},
        {-360, 0},
        {-1e-14, 0},
        {359.9999, 359.9999},
        {45, 45},
        {-450, 270},
        {3630, 30},
        {1e6 + 30, 310},
    };
    // The last three checks are stricter than the near comparison. For -1e-14, adding 360 rounds
    // to exactly 360, which must still come out as 0, and the sign bit rules out -0.0, which
    // passes as >= 0.
    for (const Case& c : cases) {
        const double r = GeometryTool::CorrectAngle(c.in);
        EXPECT_NEAR(r, c.out, 1e-9) << c.in;
        EXPECT_GE(r, 0.0) << c.in;
        EXPECT_LT(r, 360.0) << c.in;
        EXPECT_FALSE(std::signbit(r)) << c.in;
    }
}

TEST(GeometryToolAngleTest, DegreeRadianConversion)
{
    EXPECT_DOUBLE_EQ(GeometryTool::DegreeToRadian(180), M_PI);
    EXPECT_DOUBLE_EQ(GeometryTool::RadianToDegree(M_PI / 2), 90);
    EXPECT_DOUBLE_EQ(GeometryTool::RadianToDegree(GeometryTool::DegreeToRadian(37.5)), 37.5);
}

TEST(GeometryToolAngleTest, EllipseParameterFromPolarAngle)
{
    EXPECT_DOUBLE_EQ(GeometryTool::GetEllipseParameterFromAngle(2, 1, 45), std::atan(2.0));
    // Quarter angles map exactly.
    EXPECT_EQ(GeometryTool::GetEllipseParameterFromAngle(2, 1, 90), 90 * PI180);
    EXPECT_EQ(GeometryTool::GetEllipseParameterFromAngle(2, 1, 180), 180 * PI180);
    EXPECT_EQ(GeometryTool::GetEllipseParameterFromAngle(2, 1, 360), 0.0);
    // The second and third quadrants get pi added; the fourth is negative.
    EXPECT_DOUBLE_EQ(GeometryTool::GetEllipseParameterFromAngle(2, 1, 135), M_PI - std::atan(2.0));
    EXPECT_DOUBLE_EQ(GeometryTool::GetEllipseParameterFromAngle(2, 1, 225), M_PI + std::atan(2.0));
    EXPECT_LT(GeometryTool::GetEllipseParameterFromAngle(2, 1, 300), 0.0);
    // The point at that parameter is seen from the centre at the polar angle.
    for (double angle : {10.0, 100.0, 200.0, 300.0}) {
        const double t = GeometryTool::GetEllipseParameterFromAngle(3, 1, angle);
        // The point at t is (3 cos t, sin t). atan2 gives negative angles below the x axis, so 200
        // and 300 need CorrectAngle before they can be compared.
        const double seen = GeometryTool::CorrectAngle(std::atan2(std::sin(t), 3 * std::cos(t)) / PI180);
        EXPECT_NEAR(seen, angle, 1e-9) << angle;
    }
}

TEST(GeometryToolAngleTest, MatchSegments)
{
    // A crossing at a segment's start does not count, but one at its end does, so a corner shared
    // by consecutive segments is not counted twice. In the last row the lines meet at x = 10 /
    // 1.875 = 5.33, past B's end at x = 4.
    struct Case {
        const char* what;
        gp_Pnt2d a1, a2, b1, b2;
        int expected;
    } cases[] = {
        {"plain crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 1},
        {"crossing at the start of A", {5, 5}, {10, 10}, {0, 10}, {10, 0}, 0},
        {"crossing at the start of B", {0, 0}, {10, 10}, {5, 5}, {10, 0}, 0},
        {"meeting at both end points", {0, 0}, {5, 5}, {10, 0}, {5, 5}, 1},
        {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, 0},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, 0},
        {"apart", {0, 0}, {1, 1}, {5, 0}, {6, -1}, 0},
        {"lines cross beyond B", {0, 0}, {10, 10}, {0, 10}, {4, 6.5}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryTool::MatchSegments(c.a1, c.a2, c.b1, c.b2), c.expected) << c.what;
}
