#include "AngularDimension2dFeature.h"
#include "DimensionText.h"
#include "DimensionTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tool = DimensionTool;

struct ToolAccess : DimensionTool {
    using DimensionTool::GetDimTextCenterAngleForArrowSide;
};

// Arrows of type 1 and size 2.5 (7.5 along) at radius 50.
const double kArrowAngle = std::atan2(7.5, 50.0) * 180.0 / M_PI; // 8.5308

double Arc(double degrees, double radius = 50)
{
    return radius * degrees * M_PI / 180.0;
}

// A composed text whose box is width x height with the margin, set by hand.
DimensionText Box(const Dimension2dFeatureBase& d, double width, double height, double margin)
{
    DimensionText text(-1, gp_Pnt2d(0, 0), &d);
    text.totalWidth = width;
    text.totalHeight = height;
    text.margin = margin;
    text.boxed = FALSE;
    text.boxCorners[0] = gp_Pnt2d(0, 0);
    text.boxCorners[1] = gp_Pnt2d(width, 0);
    text.boxCorners[2] = gp_Pnt2d(width, height);
    text.boxCorners[3] = gp_Pnt2d(0, height);
    return text;
}

// An angular dimension about the origin whose arc of radius 50 runs from a1 to a2, with the
// gap between text and arc 2 (a distance of 2.5 less a margin of 0.5).
AngularDimension2dFeature Angular(double a1, double a2)
{
    AngularDimension2dFeature d;
    d.SetPoint(gp_Pnt2d(10 * std::cos(a1 * M_PI / 180), 10 * std::sin(a1 * M_PI / 180)),
        gp_Pnt2d(10 * std::cos(a2 * M_PI / 180), 10 * std::sin(a2 * M_PI / 180)));
    d.SetRadius(50);
    d.SetDistance(2.5);
    d.SetArrowType1(ArrowClosedTriangle);
    d.SetArrowType2(ArrowClosedTriangle);
    return d;
}

TEST(DimensionToolArcPlacementTest, ReverseTextAndParallelAngle)
{
    const struct {
        double t;
        int reversed;
    } reverse[] = {{0, 1}, {90, 0}, {180, 0}, {180.0001, 1}, {270, 1}, {360, 1}, {-90, 0}};
    for (const auto& c : reverse)
        EXPECT_EQ(Tool::IsReverseArcDimText(c.t), c.reversed) << c.t;

    const struct {
        double t, angle;
        int answer;
    } parallel[] = {{90, 0, 0}, {270, 0, 1}, {0, 90, 1}, {180, 90, 0}};
    for (const auto& c : parallel) {
        double base = -1, angle = -1;
        EXPECT_EQ(Tool::ColectionParallelDimAngleForArcDim(c.t, 20, base, angle), c.answer) << c.t;
        EXPECT_NEAR(base, c.angle, 1e-12) << c.t;
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.t;
    }
}

TEST(DimensionToolArcPlacementTest, NearHorizonPositionByAngle)
{
    const struct {
        double t;
        Tool::DimTextHorizonPosChk near;
    } cases[] = {
        {45, Tool::DimTextPosBetween},
        {90, Tool::DimTextPosBetween},
        {360, Tool::DimTextPosBetween},
        {200, Tool::DimTextPosBeyondEnd},
        {225, Tool::DimTextPosBeyondEnd}, // half way round the free part
        {300, Tool::DimTextPosBeforeStart},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tool::GetDimTextNearHorizonPosByAngle(c.t, 0, 90), c.near) << c.t;
    // An arc across 0.
    EXPECT_EQ(Tool::GetDimTextNearHorizonPosByAngle(10, 300, 30), Tool::DimTextPosBetween);
    EXPECT_EQ(Tool::GetDimTextNearHorizonPosByAngle(200, 300, 30), Tool::DimTextPosBeforeStart);
    for (double t : {0.0, 30.0, 200.0})
        EXPECT_EQ(Tool::GetDimTextNearHorizonPosByAngle(t, 30, 30), Tool::DimTextPosSameEnds) << t;
}

TEST(DimensionToolArcPlacementTest, DecideHorizonPositionByAngle)
{
    auto decide = [](Tool::DimTextHorizonPosChk near, double t, double extent, DimArrowPosition arrows,
                      int autoArrow) {
        return Tool::DecideDimTextHorizonPosByAngle(near, arrows, t, 0, 90, 50, extent, ArrowClosedTriangle,
            ArrowClosedTriangle, 2.5, 2.5, autoArrow);
    };
    // 30 degrees beyond the end: 8.53 of arrow and 20 of text fit, 22 do not.
    EXPECT_EQ(decide(Tool::DimTextPosBeyondEnd, 120, 20, DimArrowOutside, 0), DimHorizonSpecified);
    EXPECT_EQ(decide(Tool::DimTextPosBeyondEnd, 120, 22, DimArrowOutside, 0), DimHorizonOutsideEnd);
    // An inside arrow counts only when the arrows are placed automatically.
    EXPECT_EQ(decide(Tool::DimTextPosBeyondEnd, 120, 22, DimArrowInside, 0), DimHorizonSpecified);
    EXPECT_EQ(decide(Tool::DimTextPosBeyondEnd, 120, 22, DimArrowInside, 1), DimHorizonOutsideEnd);
    EXPECT_EQ(decide(Tool::DimTextPosBeforeStart, 335, 20, DimArrowOutside, 0), DimHorizonOutsideStart);
    EXPECT_EQ(decide(Tool::DimTextPosBeforeStart, 320, 20, DimArrowOutside, 0), DimHorizonSpecified);
    EXPECT_EQ(decide(Tool::DimTextPosBetween, 45, 20, DimArrowOutside, 0), DimHorizonCenter);
}

TEST(DimensionToolArcPlacementTest, ArrowsThatDoNotFitOnTheArc)
{
    // Inside arrows cover 17.06 degrees at radius 50; with a centred text of 20 they need 37.06.
    auto change = [](OverTextArrowSizeMode mode, double span, DimValuePosHorizonPos horizonPos, ArrowType& type1,
                      ArrowType& type2) {
        return Tool::AutoChangeOverTextArrowByAngle(mode, Tool::DimTextPosBetween, DimArrowInside, horizonPos, 20,
            span, 50, type1, 2.5, type2, 2.5);
    };
    ArrowType type1 = ArrowClosedTriangle, type2 = ArrowClosedTriangle;
    EXPECT_EQ(change(OverTextArrowOutside, 30, DimHorizonCenter, type1, type2), DimArrowOutside);
    EXPECT_EQ(type1, ArrowClosedTriangle);
    EXPECT_EQ(change(OverTextArrowNone, 30, DimHorizonCenter, type1, type2), DimArrowInside);
    EXPECT_EQ(type1, ArrowNone);
    EXPECT_EQ(type2, ArrowNone);

    type1 = type2 = ArrowClosedTriangle;
    EXPECT_EQ(change(OverTextArrowOutside, 40, DimHorizonCenter, type1, type2), DimArrowInside);
    EXPECT_EQ(change(OverTextArrowNone, 40, DimHorizonCenter, type1, type2), DimArrowInside);
    EXPECT_EQ(type1, ArrowClosedTriangle);
    // A text beyond an end leaves the arrows alone on the arc.
    EXPECT_EQ(change(OverTextArrowOutside, 30, DimHorizonOutsideEnd, type1, type2), DimArrowInside);
    EXPECT_EQ(change(OverTextArrowOutside, 15, DimHorizonOutsideEnd, type1, type2), DimArrowOutside);
}

TEST(DimensionToolArcPlacementTest, TextBesideAnArrowTouchesItsRay)
{
    double direction = -1;
    ASSERT_EQ(ToolAccess::GetDimTextCenterAngleForArrowSide(gp_Pnt2d(0, 0), 50, 0, 90, kArrowAngle, 20, 5, 0,
                  DimHorizonStartSide, direction),
        1);
    EXPECT_NEAR(direction, 13.0685, 1e-4);
    // Centred there, the text's lower right corner lies on the ray of the arrow's tail.
    const gp_Pnt2d centre(50 * std::cos(direction * M_PI / 180), 50 * std::sin(direction * M_PI / 180));
    EXPECT_NEAR(std::atan2(centre.Y() - 2.5, centre.X() + 10) * 180 / M_PI, kArrowAngle, 1e-9);

    // Beside the end arrow, on an arc about another centre, the upper left corner touches the
    // ray, which leans right of the vertical.
    const gp_Pnt2d c(100, 100);
    ASSERT_EQ(ToolAccess::GetDimTextCenterAngleForArrowSide(c, 50, 0, 90, kArrowAngle, 20, 5, 0, DimHorizonEndSide,
                  direction),
        1);
    const gp_Pnt2d x(c.X() + 50 * std::cos(direction * M_PI / 180), c.Y() + 50 * std::sin(direction * M_PI / 180));
    EXPECT_NEAR(std::atan2(x.Y() + 2.5 - c.Y(), x.X() - 10 - c.X()) * 180 / M_PI, 90 - kArrowAngle, 1e-9);
    EXPECT_LT(direction, 90 - kArrowAngle);

    // A box longer than the circle is wide finds no crossing.
    EXPECT_EQ(ToolAccess::GetDimTextCenterAngleForArrowSide(gp_Pnt2d(0, 0), 5, 0, 90, kArrowAngle, 200, 5, 0,
                  DimHorizonStartSide, direction),
        0);
    EXPECT_EQ(direction, 0);
}

TEST(DimensionToolArcPlacementTest, ParallelTextAboveTheArcAndTurnedOver)
{
    const struct {
        double a1, a2;
        double extent, radius, base;
        gp_Pnt2d corner;
    } cases[] = {
        // Centred at 90: the lower edge 2 above the arc.
        {0, 180, 2 * std::atan2(10, 52) * 180 / M_PI, std::hypot(10, 52), 0, gp_Pnt2d(-10, 52)},
        // Centred at 270 it reads turned over, inside the arc, its lower edge at 48.
        {180, 0, 2 * std::atan2(10, 43) * 180 / M_PI, std::hypot(10, 48), 180, gp_Pnt2d(-10, -48)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a1);
        AngularDimension2dFeature d = Angular(c.a1, c.a2);
        const DimensionText text = Box(d, 20, 5, 0.5);
        gp_Pnt2d s, e;
        ASSERT_EQ(d.GetDimensionLinePoint(s, e), 1);
        double t = 0, base = -1, angle = -1, bw = 0, bh = 0, extent = 0, radius = 0, arrowAngle = -1, across = -1;
        gp_Pnt2d corner;
        Tool::GetDimAngleAndSizeInof(s, s, e, &d, &text, t, base, angle, bw, bh, extent, radius, corner, arrowAngle,
            across);
        EXPECT_NEAR(extent, c.extent, 1e-9);
        EXPECT_NEAR(radius, c.radius, 1e-9);
        EXPECT_NEAR(angle, 0, 1e-9);
        EXPECT_NEAR(base, c.base, 1e-9);
        EXPECT_NEAR(t, c.base + 90, 1e-9);
        EXPECT_NEAR(corner.X(), c.corner.X(), 1e-9);
        EXPECT_NEAR(corner.Y(), c.corner.Y(), 1e-9);
        EXPECT_EQ(arrowAngle, 0);
        EXPECT_EQ(across, 0);
    }
    EXPECT_NEAR(2 * std::atan2(10, 52) * 180 / M_PI, 21.7711, 1e-4);
    EXPECT_NEAR(2 * std::atan2(10, 43) * 180 / M_PI, 26.1838, 1e-4);

    // An arc of no radius writes nothing.
    AngularDimension2dFeature d = Angular(0, 90);
    const DimensionText text = Box(d, 20, 5, 0.5);
    double t = 7, base = 7, angle = 7, bw = 7, bh = 7, extent = 7, radius = 7, arrowAngle = 7, across = 7;
    gp_Pnt2d corner(7, 7);
    Tool::GetDimAngleAndSizeInof(gp_Pnt2d(1, 1), gp_Pnt2d(0, 0), gp_Pnt2d(0, 0), &d, &text, t, base, angle, bw, bh,
        extent, radius, corner, arrowAngle, across);
    EXPECT_EQ(t, 7);
    EXPECT_EQ(extent, 7);
    EXPECT_EQ(corner.X(), 7);
}

TEST(DimensionToolArcPlacementTest, HorizontalTextBesideTheStartArrow)
{
    AngularDimension2dFeature d = Angular(0, 90);
    d.SetPosAngle(DimAngleHorizontal);
    d.SetHorizonPos(DimHorizonStartSide);
    const DimensionText text = Box(d, 20, 5, 0.5);
    gp_Pnt2d s, e;
    ASSERT_EQ(d.GetDimensionLinePoint(s, e), 1);
    double t = 0, base = 0, angle = 33, bw = 0, bh = 0, extent = 0, radius = 0, arrowAngle = 0, across = 0;
    gp_Pnt2d corner;
    Tool::GetDimAngleAndSizeInof(s, s, e, &d, &text, t, base, angle, bw, bh, extent, radius, corner, arrowAngle,
        across);
    EXPECT_NEAR(arrowAngle, kArrowAngle, 1e-9);
    EXPECT_NEAR(across, 1.25, 1e-12);
    EXPECT_NEAR(t, 13.0685, 1e-4);
    EXPECT_NEAR(base, t + 270, 1e-12);
    EXPECT_EQ(angle, 0);
    EXPECT_NEAR(bw, 20, 1e-12);
    EXPECT_NEAR(bh, 5, 1e-12);
    // The box centred on the arc in that direction; its lower right corner on the arrow's ray.
    const gp_Pnt2d x(50 * std::cos(t * M_PI / 180), 50 * std::sin(t * M_PI / 180));
    EXPECT_NEAR(corner.X(), x.X() - 10, 1e-9);
    EXPECT_NEAR(corner.Y(), x.Y() - 2.5, 1e-9);
    EXPECT_NEAR(radius, corner.Distance(gp_Pnt2d(0, 0)), 1e-12);
    // The widest angle the box covers: from its lower right to its upper left corner.
    const double expected = std::atan2(corner.Y() + 5, corner.X()) - std::atan2(corner.Y(), corner.X() + 20);
    EXPECT_NEAR(extent, expected * 180 / M_PI, 1e-9);
}

TEST(DimensionToolArcPlacementTest, NeedsOfTextsOnAndOffTheArc)
{
    double need1 = -1, need2 = -1;
    Tool::GetOutSideLen_AngleText(120, 0, 90, 50, 10, 10, DimArrowInside, need1, need2);
    EXPECT_EQ(need1, 0);
    EXPECT_NEAR(need2, 26.1799, 1e-4);
    // Outside arrows keep their longer outside lengths.
    Tool::GetOutSideLen_AngleText(120, 0, 90, 50, 30, 5, DimArrowOutside, need1, need2);
    EXPECT_EQ(need1, 30);
    EXPECT_NEAR(need2, Arc(30), 1e-12);
    Tool::GetOutSideLen_AngleText(95, 0, 90, 50, 30, 5, DimArrowOutside, need1, need2);
    EXPECT_EQ(need2, 5);
    Tool::GetOutSideLen_AngleText(330, 0, 90, 50, 0, 0, DimArrowInside, need1, need2);
    EXPECT_NEAR(need1, Arc(30), 1e-12);
    EXPECT_EQ(need2, 0);

    const struct {
        double t;
        DimArrowPosition arrows;
        double answer, need1, need2;
    } parallel[] = {
        {45, DimArrowInside, 45, 0, 0},
        {5, DimArrowInside, 5, Arc(5), 0},
        {8, DimArrowOutside, 8, 3, 4}, // 2 degrees short of the start: within the outside length
        {120, DimArrowInside, 120, 0, Arc(40)},
        {320, DimArrowInside, -40, Arc(50), 0},
        {300, DimArrowOutside, -60, Arc(70), 4},
    };
    for (const auto& c : parallel) {
        SCOPED_TRACE(c.t);
        need1 = need2 = -1;
        EXPECT_NEAR(Tool::GetHorizonPos_ForArcDimParallelText(c.t, 0, 90, 50, 0, 3, 4, 20, c.arrows, need1, need2),
            c.answer, 1e-12);
        EXPECT_NEAR(need1, c.need1, 1e-12);
        EXPECT_NEAR(need2, c.need2, 1e-12);
    }
}

TEST(DimensionToolArcPlacementTest, ParallelTextBoxOnTheArc)
{
    // A text centred on the arc covering 20 degrees, asked at 45.
    AngularDimension2dFeature d = Angular(0, 90);
    d.SetVerticalPos(DimValueCenter);
    d.SetHorizonPos(DimHorizonSpecified);
    const double height = 5;
    const double width = 2 * (50 - height / 2) * std::tan(10 * M_PI / 180);
    const DimensionText text = Box(d, width, height, 0.5);
    gp_Pnt2d s, e;
    ASSERT_EQ(d.GetDimensionLinePoint(s, e), 1);
    double angle = 0, need1 = -1, need2 = -1;
    gp_Pnt2d corner;
    const gp_Pnt2d q(30, 30);
    EXPECT_NEAR(Tool::GetDimTextBoxHorizonPosPntAndExtensionLengthByAngle(q, s, e, angle, 1, &text, corner, need1,
                    need2, &d),
        39.2699, 1e-4);
    EXPECT_EQ(need1, 0);
    EXPECT_EQ(need2, 0);
    EXPECT_NEAR(angle, 315, 1e-9);
    // The text's lower edge lies half its height inside the arc, centred on the 45 degree ray.
    const gp_Pnt2d middle = gp_Pnt2d(corner.X() + width / 2, corner.Y()).Rotated(corner, angle * M_PI / 180);
    EXPECT_NEAR(middle.Distance(gp_Pnt2d(0, 0)), 47.5, 1e-9);
    EXPECT_NEAR(std::atan2(middle.Y(), middle.X()) * 180 / M_PI, 45, 1e-9);

    // No radius: 0, nothing written.
    need1 = need2 = -1;
    EXPECT_EQ(Tool::GetDimTextBoxHorizonPosPntAndExtensionLengthByAngle(q, gp_Pnt2d(0, 0), e, angle, 1, &text,
                  corner, need1, need2, &d),
        0);
    EXPECT_EQ(need1, -1);
}

TEST(DimensionToolArcPlacementTest, TextOnTheStartProjectionLine)
{
    AngularDimension2dFeature d = Angular(0, 90);
    d.SetHorizonPos(DimHorizonOnStartProjection);
    d.SetProjectionExtension1(3);
    d.SetProjectionExtension2(2);
    const DimensionText text = Box(d, 20, 5, 0.5);
    gp_Pnt2d s, e;
    ASSERT_EQ(d.GetDimensionLinePoint(s, e), 1);
    double angle = 0, need1 = -1, need2 = -1;
    gp_Pnt2d corner;
    // Along the projection line from the arm point (10, 0) through (50, 0), starting past the
    // arrow's half height.
    EXPECT_NEAR(Tool::GetDimTextBoxHorizonPosPntAndExtensionLengthByAngle(s, s, e, angle, 1, &text, corner, need1,
                    need2, &d),
        1.25, 1e-12);
    EXPECT_NEAR(need1, 21.25, 1e-12);
    EXPECT_EQ(need2, 2);
    EXPECT_EQ(angle, 0);
    EXPECT_NEAR(corner.X(), 51.25, 1e-9);
    EXPECT_NEAR(corner.Y(), 2, 1e-9);
}

TEST(DimensionToolArcPlacementTest, ProjectionSignForArcDimensions)
{
    const gp_Pnt2d centre(0, 0);
    const struct {
        double b, c, r;
        double sign;
    } cases[] = {
        {0, M_PI / 2, 5, -1},          // a quarter from 0: outside the point
        {0, M_PI / 2, 20, 1},          // inside it
        {0, -M_PI / 2, 20, 1},         // three quarters: e -1 and f -1
        {0, M_PI, 20, -1},             // to pi exactly
        {-M_PI / 2, M_PI / 2, 20, 1},  // from below the axis, half a turn
        {-M_PI / 2, -M_PI, 20, 1},     // from below the axis round to -pi: e -1, f -1
        {M_PI / 2, -M_PI / 2, 20, -1}, // across pi
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tool::GetProjectionVectSignForArcDim(gp_Pnt2d(10, 0), c.r, c.b, c.c, centre), c.sign)
            << c.b << " " << c.c << " " << c.r;
}

} // namespace
