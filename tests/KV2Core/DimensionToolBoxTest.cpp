/*
 * Checks the angle and rectangle helpers of DimensionTool with literal inputs: deciding whether a
 * text angle reads upside down, turning it round, building a rectangle at an angle, bounding it
 * and cutting a line at its edges. The calls need no dimension object, and the geometry comes back
 * through reference arguments. Coordinates are compared within 1e-9 because turned results carry
 * rounding.
 */
#include "DimensionTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectPoint(const gp_Pnt2d& p, double x, double y, const char* what = "")
{
    EXPECT_NEAR(p.X(), x, 1e-9) << what;
    EXPECT_NEAR(p.Y(), y, 1e-9) << what;
}

} // namespace

// The reversed range is open at 90 and closed at 270. 450 answers like 90, but -90 gives 0 while
// 270 gives 1, so a caller can't swap these two forms of one direction.
TEST(DimensionToolTest, IsReverseDimAngle)
{
    struct Case {
        double angle;
        int reversed;
    } cases[] = {{90, 0}, {90.0001, 1}, {180, 1}, {270, 1}, {270.0001, 0},
        {-90, 0}, {0, 0}, {450, 0}, {91, 1}, {89.9999, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DimensionTool::IsReverseDimAngle(c.angle), c.reversed) << c.angle;
}

TEST(DimensionToolTest, ColectionDimAngle)
{
    struct Case {
        double a, b;
        // With follow set, b takes the new a when a is turned: 200 becomes 20, and so does b.
        // Otherwise b is only brought into one turn, as -30 to 330 and 400 to 40.
        int follow;
        double aOut, bOut;
        int turned;
    } cases[] = {
        {200, 30, 1, 20, 20, 1},
        {200, 30, 0, 20, 30, 1},
        {100, 30, 1, 280, 280, 1},
        {45, -30, 1, 45, 330, 0},
        {-160, 400, 0, 20, 40, 1},
        {270, 5, 1, 90, 90, 1},
        {90, 5, 1, 90, 5, 0},
    };
    for (const Case& c : cases) {
        // Both angles are read and overwritten by the call, so each row works on copies.
        double a = c.a, b = c.b;
        EXPECT_EQ(DimensionTool::ColectionDimAngle(a, b, c.follow), c.turned) << c.a;
        EXPECT_NEAR(a, c.aOut, 1e-9) << c.a;
        EXPECT_NEAR(b, c.bOut, 1e-9) << c.a;
    }
}

TEST(DimensionToolTest, GetOffsetSquare)
{
    gp_Pnt2d c1, c2, c3, c4;
    DimensionTool::GetOffsetSquare(gp_Pnt2d(0, 0), 0, 10, 5, 1, c1, c2, c3, c4);
    ExpectPoint(c1, -1, -1);
    // The offset of 1 is added on every side, so 10 x 5 becomes 12 x 7.
    ExpectPoint(c2, 11, -1);
    ExpectPoint(c3, 11, 6);
    ExpectPoint(c4, -1, 6);

    // Turned about c1, not about the point.
    DimensionTool::GetOffsetSquare(gp_Pnt2d(2, 3), 90, 10, 5, 0, c1, c2, c3, c4);
    ExpectPoint(c1, 2, 3);
    ExpectPoint(c2, 2, 13);
    // At 90 degrees the width runs up Y and the height towards -X: (2 - 5, 3 + 10).
    ExpectPoint(c3, -3, 13);
    ExpectPoint(c4, -3, 3);
}

TEST(DimensionToolTest, GetMaxBoxHoldAngelBox)
{
    const gp_Pnt2d c1(0, 0), c2(30, 0), c3(30, 5), c4(0, 5);
    gp_Pnt2d origin;
    double w = 0, h = 0;
    DimensionTool::GetMaxBoxHoldAngelBox(0, c1, c2, c3, c4, origin, w, h);
    ExpectPoint(origin, 0, 0);
    EXPECT_NEAR(w, 30, 1e-9);
    EXPECT_NEAR(h, 5, 1e-9);

    DimensionTool::GetMaxBoxHoldAngelBox(90, c1, c2, c3, c4, origin, w, h);
    ExpectPoint(origin, -5, 0);
    EXPECT_NEAR(w, 5, 1e-9);
    EXPECT_NEAR(h, 30, 1e-9);

    const double s = std::sqrt(0.5);
    DimensionTool::GetMaxBoxHoldAngelBox(45, c1, c2, c3, c4, origin, w, h);
    // With s = cos 45, the corners turn to (0, 0), (30s, 30s), (25s, 35s) and (-5s, 5s). X spans
    // -5s to 30s and Y spans 0 to 35s.
    ExpectPoint(origin, -5 * s, 0);
    EXPECT_NEAR(w, 35 * s, 1e-9);
    EXPECT_NEAR(h, 35 * s, 1e-9);

    DimensionTool::GetMaxBoxHoldAngelBox(180, c1, c2, c3, c4, origin, w, h);
    ExpectPoint(origin, -30, -5);
    EXPECT_NEAR(w, 30, 1e-9);
    EXPECT_NEAR(h, 5, 1e-9);
}

TEST(DimensionToolTest, SeparateLineByBox)
{
    const gp_Pnt2d b1(-2, -1), b2(2, -1), b3(2, 1), b4(-2, 1);
    struct Case {
        const char* what;
        gp_Pnt2d start, end;
        // 1 means only the piece before the box remains, 3 only the piece after it, and 2 both. A
        // line wholly inside gives -1, and 0 means no cut, even when the line just ends on an
        // edge.
        int code;
        gp_Pnt2d a1, a2, c1, c2;
    } cases[] = {
        {"through", {-10, 0}, {10, 0}, 2, {-10, 0}, {-2, 0}, {2, 0}, {10, 0}},
        {"through backwards", {10, 0}, {-10, 0}, 2, {10, 0}, {2, 0}, {-2, 0}, {-10, 0}},
        {"from inside", {0, 0}, {10, 0}, 3, {}, {}, {2, 0}, {10, 0}},
        {"into the box", {-10, 0}, {0, 0}, 1, {-10, 0}, {-2, 0}, {}, {}},
        {"inside", {-1, 0}, {1, 0}, -1, {}, {}, {}, {}},
        {"beside", {-10, 5}, {10, 5}, 0, {}, {}, {}, {}},
        {"ending on an edge", {-10, 0}, {-2, 0}, 0, {}, {}, {}, {}},
        {"from an edge through", {-2, 0}, {10, 0}, 3, {}, {}, {2, 0}, {10, 0}},
    };
    for (const Case& c : cases) {
        // No row expects 99, so a point that the call should write but doesn't fails the
        // comparison.
        gp_Pnt2d a1(99, 99), a2(99, 99), c1(99, 99), c2(99, 99);
        EXPECT_EQ(DimensionTool::SeparateLineByBox(c.start, c.end, b1, b2, b3, b4, a1, a2, c1, c2), c.code) << c.what;
        if (c.code == 1 || c.code == 2) {
            ExpectPoint(a1, c.a1.X(), c.a1.Y(), c.what);
            ExpectPoint(a2, c.a2.X(), c.a2.Y(), c.what);
        }
        if (c.code == 3 || c.code == 2) {
            ExpectPoint(c1, c.c1.X(), c.c1.Y(), c.what);
            ExpectPoint(c2, c.c2.X(), c.c2.Y(), c.what);
        }
    }
}
