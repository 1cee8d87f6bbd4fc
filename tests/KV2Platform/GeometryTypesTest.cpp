/*
 * Checks that the point types start at zero, keep the values they are given and compare by value.
 */
#include "GdiplusTypes.h"
#include "Mfc.h"

#include <gtest/gtest.h>

TEST(GeometryTypes, CPointIsAPointWithValueEquality)
{
    const CPoint origin;
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);

    POINT raw;
    raw.x = -3;
    raw.y = 7;
    const CPoint p(raw);
    EXPECT_TRUE(p == CPoint(-3, 7));
    EXPECT_TRUE(p != CPoint(-3, 8));
    // A CPoint has to be accepted wherever a const POINT& is wanted.
    const POINT& asPoint = p;
    EXPECT_EQ(asPoint.y, 7);
}

TEST(GeometryTypes, PointFHoldsFloats)
{
    const Gdiplus::PointF zero;
    EXPECT_TRUE(zero.Equals(Gdiplus::PointF(0.0f, 0.0f)));
    const Gdiplus::PointF p(1.5f, -2.25f);
    EXPECT_FLOAT_EQ(p.X, 1.5f);
    EXPECT_FLOAT_EQ(p.Y, -2.25f);
    EXPECT_FALSE(p.Equals(zero));
}
