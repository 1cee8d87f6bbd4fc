/*
 * Checks how DimensionTool places a text along a straight dimension line. The first tests take the
 * decisions one by one: where a point lies relative to the line's ends, whether text and arrows
 * fit, and what happens to the arrows if they don't. The later ones pass a dimension and a
 * hand-made text box to the placement call, which returns a distance along the line and writes the
 * reading angle, the box corner and two needs. The needs are the lengths by which the line must
 * reach past its first and second points.
 */
#include "DimensionText.h"
#include "DimensionTool.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"

#include <gtest/gtest.h>

namespace {

using Tool = DimensionTool;

// A composed text whose box is width x height with the margin (the dimension has no text, so
// the box is set by hand).
DimensionText Box(const Dimension2dFeatureBase& d, double width, double height, double margin = 0.625)
{
    DimensionText text(-1, gp_Pnt2d(0, 0), &d);
    text.totalWidth = width;
    text.totalHeight = height;
    text.margin = margin;
    // The corners describe the same rectangle as totalWidth and totalHeight, unturned and
    // counter-clockwise from the lower left, so the two descriptions have to be changed together.
    text.boxCorners[0] = gp_Pnt2d(0, 0);
    text.boxCorners[1] = gp_Pnt2d(width, 0);
    text.boxCorners[2] = gp_Pnt2d(width, height);
    text.boxCorners[3] = gp_Pnt2d(0, height);
    return text;
}

// A point exactly on either end still counts as between. Only points past an end, measured along
// the line's direction, count as outside.
TEST(DimensionToolPlacementTest, NearHorizonPosition)
{
    const gp_Pnt2d p1(0, 0), p2(100, 0);
    const struct {
        gp_Pnt2d q;
        Tool::DimTextHorizonPosChk near;
    } cases[] = {
        {{-5, 0}, Tool::DimTextPosBeforeStart},
        {{0, 0}, Tool::DimTextPosBetween},
        {{50, 0}, Tool::DimTextPosBetween},
        {{100, 0}, Tool::DimTextPosBetween},
        {{105, 0}, Tool::DimTextPosBeyondEnd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tool::GetDimTextNearHorizonPos(c.q, p1, p2), c.near) << c.q.X();
    // Along a turned line too.
    EXPECT_EQ(Tool::GetDimTextNearHorizonPos(gp_Pnt2d(-3, -4), gp_Pnt2d(0, 0), gp_Pnt2d(30, 40)),
        Tool::DimTextPosBeforeStart);
    // Coincident ends give no direction to measure along, so they have an answer of their own.
    EXPECT_EQ(Tool::GetDimTextNearHorizonPos(gp_Pnt2d(50, 0), p1, p1), Tool::DimTextPosSameEnds);
}

TEST(DimensionToolPlacementTest, DecideHorizonPositionOfAnOutsideText)
{
    const gp_Pnt2d p1(0, 0), p2(100, 0);
    // x is the position asked for the text, and the room is its distance from the nearer end: 130
    // leaves 30 past the end at 100, and -27 leaves 27 before the start.
    auto decide = [&](Tool::DimTextHorizonPosChk near, double x, DimArrowPosition arrows, int autoArrow) {
        return Tool::DecideDimTextHorizonPos(near, arrows, gp_Pnt2d(x, 0), p1, p2, 20, ArrowClosedTriangle,
            ArrowClosedTriangle, 2.5, 2.5, autoArrow);
    };
    // 7.5 of arrow and 20 of text: 27.5 fits in 30 but not in 27.
    EXPECT_EQ(decide(Tool::DimTextPosBeyondEnd, 130, DimArrowOutside, 0), DimHorizonSpecified);
    // When the room is too short, the asked position is given up for the standard one outside that
    // end. With enough room it is kept as specified.
    EXPECT_EQ(decide(Tool::DimTextPosBeyondEnd, 127, DimArrowOutside, 0), DimHorizonOutsideEnd);
    EXPECT_EQ(decide(Tool::DimTextPosBeforeStart, -27, DimArrowOutside, 0), DimHorizonOutsideStart);
    // An inside arrow counts only when the arrows are placed automatically.
    EXPECT_EQ(decide(Tool::DimTextPosBeyondEnd, 127, DimArrowInside, 0), DimHorizonSpecified);
    // Counting the arrow makes 7.5 + 20 = 27.5, more than the 27 available. Without it, in the
    // case above, the text's 20 fits.
    EXPECT_EQ(decide(Tool::DimTextPosBeyondEnd, 127, DimArrowInside, 1), DimHorizonOutsideEnd);
    EXPECT_EQ(decide(Tool::DimTextPosBetween, 50, DimArrowOutside, 0), DimHorizonCenter);
}

TEST(DimensionToolPlacementTest, OverTextArrows)
{
    auto change = [](OverTextArrowSizeMode mode, double line, DimValuePosHorizonPos hp, ArrowType& t1,
                      ArrowType& t2) {
        // Two arrows of 7.5 and a text of 20 need 35, so a line of 30 is too short and one of 40
        // is enough.
        return Tool::AutoChangeOverTextArrow(mode, Tool::DimTextPosBetween, DimArrowInside, hp, 20, line, t1, 2.5,
            t2, 2.5);
    };
    ArrowType t1 = ArrowClosedTriangle, t2 = ArrowClosedTriangle;
    EXPECT_EQ(change(OverTextArrowOutside, 30, DimHorizonCenter, t1, t2), DimArrowOutside);
    EXPECT_EQ(t1, ArrowClosedTriangle);
    // This mode leaves the arrows inside and removes them by overwriting both type arguments with
    // ArrowNone.
    EXPECT_EQ(change(OverTextArrowNone, 30, DimHorizonCenter, t1, t2), DimArrowInside);
    EXPECT_EQ(t1, ArrowNone);
    EXPECT_EQ(t2, ArrowNone);

    // The types were overwritten above and have to be restored, or the next calls would measure
    // lines without arrows.
    t1 = t2 = ArrowClosedTriangle;
    EXPECT_EQ(change(OverTextArrowOutside, 40, DimHorizonCenter, t1, t2), DimArrowInside);
    EXPECT_EQ(change(OverTextArrowNone, 40, DimHorizonCenter, t1, t2), DimArrowInside);
    EXPECT_EQ(t1, ArrowClosedTriangle);
    // A text outside the line leaves only the arrows to fit.
    EXPECT_EQ(change(OverTextArrowOutside, 30, DimHorizonOutsideEnd, t1, t2), DimArrowInside);
    // The arrows alone need 15, so 30 holds them and 14 does not.
    EXPECT_EQ(change(OverTextArrowOutside, 14, DimHorizonOutsideEnd, t1, t2), DimArrowOutside);
    // The unchanged mode keeps the arrows inside even though 10 is far too short for them.
    EXPECT_EQ(change(OverTextArrowUnchanged, 10, DimHorizonCenter, t1, t2), DimArrowInside);
}

TEST(DimensionToolPlacementTest, CentredBoxAndItsNeeds)
{
    LinearDimension2dFeature d; // centred, above, arrows inside
    const DimensionText text = Box(d, 20, 5);
    double angle = 0, need1 = -1, need2 = -1;
    gp_Pnt2d corner;
    // The returned distance is where the box starts: (100 - 20) / 2 = 40.
    EXPECT_DOUBLE_EQ(Tool::GetDimTextBoxHorizonPosPntAndExtensionLength(gp_Pnt2d(40, 0), gp_Pnt2d(0, 0),
                         gp_Pnt2d(100, 0), 0, angle, 1, &text, corner, need1, need2, &d),
        40);
    EXPECT_DOUBLE_EQ(need1, 0);
    EXPECT_DOUBLE_EQ(need2, 0);
    // The distance less the margin above the line.
    EXPECT_NEAR(corner.X(), 40, 1e-12);
    EXPECT_NEAR(corner.Y(), 4.375, 1e-12);

    Tool::GetDimTextBoxHorizonPosPntAndExtensionLength(gp_Pnt2d(0, 0), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), 0, angle, 1,
        &text, corner, need1, need2, &d);
    // A text of 20 centred on a line of 10 starts at (10 - 20) / 2 = -5 and sticks out by 5 at
    // both ends.
    EXPECT_DOUBLE_EQ(need1, 5);
    EXPECT_DOUBLE_EQ(need2, 5);
    EXPECT_NEAR(corner.X(), -5, 1e-12);

    // Centred on the line and below it.
    d.SetVerticalPos(DimValueCenter);
    Tool::GetDimTextBoxHorizonPosPntAndExtensionLength(gp_Pnt2d(0, 0), gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 0, angle, 1,
        &text, corner, need1, need2, &d);
    // On the line, the box drops by half its height of 5, and the margin plays no part.
    EXPECT_NEAR(corner.Y(), -2.5, 1e-12);
    d.SetVerticalPos(DimValueBelow);
    Tool::GetDimTextBoxHorizonPosPntAndExtensionLength(gp_Pnt2d(0, 0), gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 0, angle, 1,
        &text, corner, need1, need2, &d);
    // Below the line the gap of 4.375 comes first and then the height of 5, because the corner is
    // the lower one.
    EXPECT_NEAR(corner.Y(), -9.375, 1e-12);
}

TEST(DimensionToolPlacementTest, StartSideTextBesideAnInsideArrowReadUprightOrTurned)
{
    LinearDimension2dFeature d;
    d.SetHorizonPos(DimHorizonStartSide);
    d.SetArrowType1(ArrowClosedTriangle);
    d.SetArrowSize1(2.5);
    const DimensionText text = Box(d, 20, 5);
    // Upright from (0, 0) to (20, 0); turned from (20, 0) to (0, 0), which reads along 0.
    const struct {
        gp_Pnt2d p1, p2;
        double angle;
        // The box covers 7.5 to 27.5 along the line in both rows, 7.5 past the end at 20. Turned
        // text starts reading from the far end, so the distance is 27.5 and the corner lies at 20
        // - 27.5 = -7.5.
        double expectedX;
        double cornerX;
    } cases[] = {
        {{0, 0}, {20, 0}, 0, 7.5, 7.5},
        {{20, 0}, {0, 0}, 180, 27.5, -7.5},
    };
    for (const auto& c : cases) {
        // angle goes in as the line's direction and comes out as the reading direction, so 180 has
        // to come back as 0.
        double angle = c.angle, need1 = -1, need2 = -1;
        gp_Pnt2d corner;
        EXPECT_DOUBLE_EQ(Tool::GetDimTextBoxHorizonPosPntAndExtensionLength(c.p1, c.p1, c.p2, c.angle, angle, 1,
                             &text, corner, need1, need2, &d),
            c.expectedX);
        EXPECT_DOUBLE_EQ(need1, 0);
        EXPECT_DOUBLE_EQ(need2, 7.5);
        EXPECT_DOUBLE_EQ(angle, 0);
        EXPECT_NEAR(corner.X(), c.cornerX, 1e-9);
        EXPECT_NEAR(corner.Y(), 4.375, 1e-9);
    }
}

TEST(DimensionToolPlacementTest, TextOnAProjectionLineExtendsIt)
{
    LinearDimension2dFeature d;
    d.SetHorizonPos(DimHorizonOnStartProjection);
    d.SetArrowType1(ArrowClosedTriangle);
    d.SetArrowSize1(2.5);
    d.SetProjectionExtension1(2);
    d.SetProjectionExtension2(3);
    const DimensionText text = Box(d, 20, 5);
    double angle = 90, need1 = 0, need2 = 0;
    gp_Pnt2d corner;
    // Along the projection line (90 degrees) from P1 (0, 20): the arrow's half height first.
    EXPECT_DOUBLE_EQ(Tool::GetDimTextBoxHorizonPosPntAndExtensionLength(gp_Pnt2d(0, 20), gp_Pnt2d(0, 20),
                         gp_Pnt2d(100, 20), 90, angle, 1, &text, corner, need1, need2, &d),
        1.25);
    // Here the needs belong to the projection lines. The first must carry the text, 1.25 + 20,
    // which outweighs its extension of 2, while the second keeps its own extension of 3.
    EXPECT_DOUBLE_EQ(need1, 21.25);
    EXPECT_DOUBLE_EQ(need2, 3);
    // Text read at 90 degrees has its upper side towards -X, so the usual gap of 4.375 appears as
    // a negative X.
    EXPECT_NEAR(corner.X(), -4.375, 1e-9);
    EXPECT_NEAR(corner.Y(), 21.25, 1e-9);

    // A radius reads 5 as the start side.
    RadiusDimension2dFeature r;
    r.SetHorizonPos(DimHorizonOnStartProjection);
    r.SetArrowType1(ArrowClosedTriangle);
    r.SetArrowSize1(2.5);
    const DimensionText rtext = Box(r, 20, 5);
    // The call above also writes to angle, so it is set again to the direction of this horizontal
    // line.
    angle = 0;
    EXPECT_DOUBLE_EQ(Tool::GetDimTextBoxHorizonPosPntAndExtensionLength(gp_Pnt2d(0, 0), gp_Pnt2d(0, 0),
                         gp_Pnt2d(100, 0), 0, angle, 1, &rtext, corner, need1, need2, &r),
        7.5);
}

TEST(DimensionToolPlacementTest, FreeTextMoveRight)
{
    const gp_Pnt2d p1(0, 0), p2(100, 0);
    const struct {
        double x;
        // Reversed text runs from x back towards the start, and the answer changes sign. At -30 it
        // reaches -50, so need1 is 50; at 110 it reaches back to 90, so only 10 lies past the end.
        int reversed;
        DimArrowPosition arrows;
        // When set, an overhanging text's own need replaces the outside length even if it is
        // shorter: at -2, need1 is 2 rather than 4. A text within the line leaves both lengths as
        // they are.
        int autoOutside;
        double answer, need1, need2;
    } cases[] = {
        {30, 0, DimArrowInside, 0, 30, 0, 0},
        {90, 0, DimArrowInside, 0, 90, 0, 10},
        {-30, 0, DimArrowInside, 0, -30, 30, 0},
        {110, 0, DimArrowInside, 0, 110, 0, 30},
        {-30, 1, DimArrowInside, 0, 30, 50, 0},
        {110, 1, DimArrowInside, 0, -110, 0, 10},
        {10, 1, DimArrowInside, 0, -10, 10, 0},
        // Outside arrows keep their outside lengths (4 and 6) unless the text needs more.
        {-30, 0, DimArrowOutside, 0, -30, 30, 6},
        {-2, 0, DimArrowOutside, 0, -2, 4, 6},
        {-2, 0, DimArrowOutside, 1, -2, 2, 6},
        {95, 0, DimArrowOutside, 0, 95, 4, 15},
        {50, 0, DimArrowOutside, 1, 50, 4, 6},
    };
    for (const auto& c : cases) {
        double need1 = -1, need2 = -1;
        EXPECT_DOUBLE_EQ(Tool::GetHorizonPos_FreeTextMoveRight(gp_Pnt2d(c.x, 0), p1, p2, c.reversed, 4, 6, 20,
                             c.arrows, need1, need2, c.autoOutside),
            c.answer)
            << c.x << " reversed " << c.reversed;
        EXPECT_DOUBLE_EQ(need1, c.need1) << c.x << " reversed " << c.reversed;
        EXPECT_DOUBLE_EQ(need2, c.need2) << c.x << " reversed " << c.reversed;
    }
    // With coincident ends the call returns 0 before writing the needs, so need1 still holds its
    // starting -1.
    double need1 = -1, need2 = -1;
    EXPECT_DOUBLE_EQ(Tool::GetHorizonPos_FreeTextMoveRight(gp_Pnt2d(5, 0), p1, p1, 0, 4, 6, 20, DimArrowInside,
                         need1, need2, 0),
        0);
    EXPECT_DOUBLE_EQ(need1, -1);
}

} // namespace
