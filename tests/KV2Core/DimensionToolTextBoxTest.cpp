/*
 * Checks the geometry DimensionTool works out around a dimension's value text: the stored text
 * point, the lower left corner for an anchor and angle, the outline of a turned text, and the
 * parts of an arc left outside a box. The text tests set up a dimension and read the answer from
 * an out parameter, while the arc test works on plain numbers. Angles are in degrees, and no test
 * depends on another.
 */
#include "DimensionText.h"
#include "DimensionTool.h"
#include "FixedTextMeasurer.h"
#include "GeometryTool.h"
#include "LinearDimension2dFeature.h"
#include "ResolveRecorder.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using resolvetest::ExpectPoint;

TEST(DimensionToolTextBoxTest, GetDimValueTextCenterPointIsTheStoredPoint)
{
    LinearDimension2dFeature d;
    d.SetValueTextPoint(gp_Pnt2d(3, 4));
    gp_Pnt2d p;
    EXPECT_EQ(DimensionTool::GetDimValueTextCenterPoint(&d, p), 1);
    ExpectPoint(p, 3, 4);
}

TEST(DimensionToolTextBoxTest, GetTextPosLeftBottomPntByAnchor)
{
    // Built without a dimension, so the size comes only from the two totals set next.
    DimensionText text(-1, gp_Pnt2d(0, 0), nullptr);
    text.totalWidth = 20;
    text.totalHeight = 10;
    LinearDimension2dFeature d;
    d.SetValueTextPoint(gp_Pnt2d(50, 50));
    // The anchor modulo 3 moves the corner left by 0, half or all of the width, and the anchor
    // divided by 3 moves it down likewise. The shift turns with the text: anchor 4 gives (-10,
    // -5), which at 90 degrees becomes (5, -10), hence (55, 40).
    const struct Case {
        int anchor;
        double angle;
        gp_Pnt2d corner;
    } cases[] = {
        {0, 0, {50, 50}},
        {0, 90, {50, 50}},
        {1, 0, {40, 50}},
        {2, 0, {30, 50}},
        {3, 0, {50, 45}},
        {4, 0, {40, 45}},
        {4, 90, {55, 40}},
        {5, 0, {30, 45}},
        {6, 0, {50, 40}},
        {7, 0, {40, 40}},
        {8, 0, {30, 40}},
        {8, 180, {70, 60}},
    };
    for (const Case& c : cases) {
        d.SetValueTextLocateOrigin(static_cast<LocateAlignment>(c.anchor));
        gp_Pnt2d corner;
        DimensionTool::GetTextPosLeftBottomPnt(&text, c.angle, corner, &d);
        EXPECT_NEAR(corner.X(), c.corner.X(), 1e-9) << c.anchor << " at " << c.angle;
        EXPECT_NEAR(corner.Y(), c.corner.Y(), 1e-9) << c.anchor << " at " << c.angle;
    }
}

TEST(DimensionToolTextBoxTest, GetDimValueTextRectangleOfATurnedText)
{
    FixedTextMeasurer measurer;
    LinearDimension2dFeature d;
    d.SetValueTextHeight(2.5);
    d.SetValueText("25.00");
    d.SetValueTextPoint(gp_Pnt2d(50, 50));
    d.SetValueTextAngle(30);
    // Built after the setters, since its totals serve as the expected size. They include a margin
    // m at each end, which the rectangle leaves out.
    const DimensionText text(-1, gp_Pnt2d(0, 0), &d);
    const double m = 0.625;

    TColgp_SequenceOfPnt2d points;
    ASSERT_EQ(DimensionTool::GetDimValueTextRectangle(&d, points), 1);
    ASSERT_EQ(points.Length(), 5);
    ExpectPoint(points.Value(5), points.Value(1).X(), points.Value(1).Y());
    EXPECT_NEAR(points.Value(1).Distance(points.Value(2)), text.totalWidth - 2 * m, 1e-9);
    EXPECT_NEAR(points.Value(2).Distance(points.Value(3)), text.totalHeight - 2 * m, 1e-9);
    EXPECT_NEAR(points.Value(3).Distance(points.Value(4)), text.totalWidth - 2 * m, 1e-9);
    EXPECT_NEAR(points.Value(4).Distance(points.Value(1)), text.totalHeight - 2 * m, 1e-9);
    EXPECT_NEAR(GeometryTool::GetAngleFromXAxis(points.Value(1), points.Value(2)), 30, 1e-9);
    // Centred on the text point.
    ExpectPoint(gp_Pnt2d((points.Value(1).XY() + points.Value(3).XY()) / 2), 50, 50);

    // An empty text leaves the sequence alone.
    d.SetValueTextManualMode(1);
    d.SetValueText("");
    const TColgp_SequenceOfPnt2d before = points;
    EXPECT_EQ(DimensionTool::GetDimValueTextRectangle(&d, points), 0);
    EXPECT_EQ(points.Length(), before.Length());
}

TEST(DimensionToolTextBoxTest, SeparateArcByBox)
{
    // Code 2 leaves a piece on both sides of the box, 1 only the piece before it, 3 only the piece
    // after it, 0 means untouched and -1 swallowed whole. The first box has its sides at x = -0.5
    // and 0.5, which meet the unit circle at 120 and 60 degrees.
    const struct Case {
        const char* what;
        double start, end;
        gp_Pnt2d b1, b3; // lower left and upper right of the box
        int code;
        double s1, e1, s2, e2;
    } cases[] = {
        {"through the top", 0, 180, {-0.5, 0.5}, {0.5, 1.5}, 2, 0, 60, 120, 180},
        {"beside", 0, 180, {3, 3}, {4, 4}, 0, 0, 0, 0, 0},
        {"all inside", 0, 180, {-2, -1}, {2, 2}, -1, 0, 0, 0, 0},
        {"end inside", 0, 180, {-1.5, -0.5}, {-0.5, 0.5}, 1, 0, 150, 0, 0},
        {"start inside", 0, 180, {0.5, -0.5}, {1.5, 0.5}, 3, 0, 0, 30, 180},
        {"across zero", 270, 90, {0.8, -0.2}, {1.2, 0.2}, 2, 270, 360 - std::asin(0.2) / PI180, std::asin(0.2) / PI180,
            90},
    };
    for (const Case& c : cases) {
        const gp_Pnt2d b2(c.b3.X(), c.b1.Y()), b4(c.b1.X(), c.b3.Y());
        double s1 = -1, e1 = -1, s2 = -1, e2 = -1;
        EXPECT_EQ(DimensionTool::SeparateArcByBox(gp_Pnt2d(0, 0), 1.0, c.start, c.end, c.b1, b2, c.b3, b4, s1, e1, s2,
                      e2),
            c.code)
            << c.what;
        // Only the pieces a code promises are compared; the other zeros in the table are fillers.
        if (c.code == 1 || c.code == 2) {
            EXPECT_NEAR(s1, c.s1, 1e-9) << c.what;
            EXPECT_NEAR(e1, c.e1, 1e-9) << c.what;
        }
        if (c.code == 2 || c.code == 3) {
            EXPECT_NEAR(s2, c.s2, 1e-9) << c.what;
            EXPECT_NEAR(e2, c.e2, 1e-9) << c.what;
        }
    }
}

} // namespace
