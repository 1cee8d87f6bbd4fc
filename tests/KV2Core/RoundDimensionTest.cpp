// Radius and diameter dimensions: creation, computation and resolution.
#include "Arrow2dFeature.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "ResolveRecorder.h"
#include "StraightDimensionTestUtil.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace straightdimtest;
using resolvetest::ResolveRecorder;

namespace {

// Short names that let an expected list of primitives be read at a glance.
constexpr FeatureType T = FeatureTypeText;
constexpr FeatureType L = FeatureTypeLine;
constexpr FeatureType A = FeatureTypeArrow;
constexpr FeatureType P = FeatureTypePolyline;

// Both dimensions lie on the x axis. The radius runs from (10, 0) on the circle to the centre (0,
// 0) and measures 10; the diameter runs from (-10, 0) to (10, 0) and measures 20.
class RoundDimensionTest : public ::testing::Test {
protected:
    RoundDimensionTest()
        : radius(Round<RadiusDimension2dFeature>(gp_Pnt2d(10, 0), gp_Pnt2d(0, 0))),
          diameter(Round<DiameterDimension2dFeature>(gp_Pnt2d(-10, 0), gp_Pnt2d(10, 0)))
    {
        // Zero outside lengths, so that line pieces beyond the circle appear only where a test or
        // an update asks for them.
        radius.SetOutsideLength1(0);
        diameter.SetOutsideLength1(0);
        diameter.SetOutsideLength2(0);
    }

    // Declared first, so it is in place while the dimensions are built and is destroyed after
    // them.
    FixedTextMeasurer measurer;
    RadiusDimension2dFeature radius;
    DiameterDimension2dFeature diameter;
};

TEST_F(RoundDimensionTest, ValueTexts)
{
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&radius, 1, nullptr, 0), 1);
    EXPECT_EQ(ValueText(radius), "R10.00");
    // Turns off the prefix, and it stays off for the rest of this test.
    radius.SetAddRPhi(0);
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&radius, 1, nullptr, 0), 1);
    EXPECT_EQ(ValueText(radius), "10.00");

    ASSERT_EQ(FeatureCreator::UpdateDiameterDimensionFeature(&diameter, 1, nullptr, 0), 1);
    EXPECT_EQ(ValueText(diameter), "φ20.00");

    // remeasure 0 keeps a typed text and writes the measure over the undefined marker.
    radius.SetValueText("R5");
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&radius, 0, nullptr, 0), 1);
    EXPECT_EQ(ValueText(radius), "R5");
    // A backslash followed by an n, two characters and not a line break: the undefined marker.
    radius.SetValueText("\\n");
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&radius, 0, nullptr, 0), 1);
    // No R, because the prefix was turned off above. The diameter below still has its own and gets
    // φ.
    EXPECT_EQ(ValueText(radius), "10.00");
    diameter.SetValueText("\\n");
    ASSERT_EQ(FeatureCreator::UpdateDiameterDimensionFeature(&diameter, 0, nullptr, 0), 1);
    EXPECT_EQ(ValueText(diameter), "φ20.00");
}

TEST_F(RoundDimensionTest, TextCentredAboveTheLine)
{
    ASSERT_EQ(FeatureCreator::UpdateDiameterDimensionFeature(&diameter, 1, nullptr, 0), 1);
    // With this origin the text point is the centre of the text, so the positions below are centre
    // coordinates.
    EXPECT_EQ(diameter.GetValueTextLocateOrigin(), LocateMiddleCenter);
    EXPECT_DOUBLE_EQ(diameter.GetValueTextAngle(), 0);
    // "φ20.00": one full-width and five half-width characters, 2.5 + 6.25 and the margins.
    ExpectNear(diameter.GetValueTextPoint(), 0, 5 - kMargin + 3.75 / 2);

    // The radius reads from the point on the circle toward the centre, turned upright.
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&radius, 1, nullptr, 0), 1);
    // The direction from (10, 0) to (0, 0) is 180 degrees, which would put the text upside down.
    // Turned upright it is 0, and the text sits over the middle of the line at x = 5.
    EXPECT_DOUBLE_EQ(radius.GetValueTextAngle(), 0);
    ExpectNear(radius.GetValueTextPoint(), 5, 5 - kMargin + 3.75 / 2);
}

TEST_F(RoundDimensionTest, HorizontalPositionsEachKindHas)
{
    // For each stored position, what the update leaves in a radius and in a diameter. A radius has
    // no outside beyond its centre, so OutsideEnd falls back to the end side; the two projection
    // positions fall back to the matching side for both kinds.
    const struct {
        DimValuePosHorizonPos stored, radius, diameter;
    } cases[] = {
        {DimHorizonOutsideEnd, DimHorizonEndSide, DimHorizonOutsideEnd},
        {DimHorizonOnStartProjection, DimHorizonStartSide, DimHorizonStartSide},
        {DimHorizonOnEndProjection, DimHorizonEndSide, DimHorizonEndSide},
        {DimHorizonOutsideStart, DimHorizonOutsideStart, DimHorizonOutsideStart},
    };
    // The order matters: the checks after the loop look at the radius as the last row,
    // OutsideStart, left it.
    for (const auto& c : cases) {
        radius.SetHorizonPos(c.stored);
        diameter.SetHorizonPos(c.stored);
        ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&radius, 1, nullptr, 0), 1);
        ASSERT_EQ(FeatureCreator::UpdateDiameterDimensionFeature(&diameter, 1, nullptr, 0), 1);
        // The update writes the replacement back into the feature, so the getter shows the
        // adjusted position and not the stored one.
        EXPECT_EQ(radius.GetHorizonPos(), c.radius) << c.stored;
        EXPECT_EQ(diameter.GetHorizonPos(), c.diameter) << c.stored;
    }
    // The text outside beyond the start takes the arrows outside and the line on past the
    // arrow to the text's far end.
    EXPECT_EQ(radius.GetArrowPosition(), DimArrowOutside);
    // The arrow's length of 7.5 plus the text's width of 8.75, 16.25 in all.
    EXPECT_NEAR(radius.GetOutsideLength1(), 7.5 + 8.75, 1e-9);
}

TEST_F(RoundDimensionTest, CoincidingPoints)
{
    // With both points the same there is no direction and nothing to measure. Updating and
    // resolving then return 0, and creating returns null.
    RadiusDimension2dFeature point = Round<RadiusDimension2dFeature>(gp_Pnt2d(3, 3), gp_Pnt2d(3, 3));
    EXPECT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&point, 1, nullptr, 0), 0);
    DiameterDimension2dFeature dpoint = Round<DiameterDimension2dFeature>(gp_Pnt2d(3, 3), gp_Pnt2d(3, 3));
    EXPECT_EQ(FeatureCreator::UpdateDiameterDimensionFeature(&dpoint, 1, nullptr, 0), 0);
    EXPECT_EQ(FeatureCreator::CreateRadiusDimensionFeature(gp_Pnt2d(3, 3), gp_Pnt2d(3, 3), 0, "", 0, gp_Pnt2d(0, 0),
                  nullptr),
        nullptr);
    EXPECT_EQ(FeatureCreator::CreateDiameterDimensionFeature(gp_Pnt2d(3, 3), gp_Pnt2d(3, 3), 0, "", 0,
                  gp_Pnt2d(0, 0), nullptr),
        nullptr);
    EXPECT_EQ(ResolveRecorder().Resolve(&point), 0);
}

TEST_F(RoundDimensionTest, Creation)
{
    // The caller owns the created feature. With 0 before the empty text, the text is the measured
    // one.
    std::unique_ptr<RadiusDimension2dFeature> r(
        FeatureCreator::CreateRadiusDimensionFeature(gp_Pnt2d(10, 0), gp_Pnt2d(0, 0), 0, "", 0, gp_Pnt2d(5, 0), nullptr));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ValueText(*r), "R10.00");
    // A typed text of 257 characters is refused outright with null, not cut short.
    const CString tooLong(std::string(257, 'R').c_str());
    EXPECT_EQ(FeatureCreator::CreateRadiusDimensionFeature(gp_Pnt2d(10, 0), gp_Pnt2d(0, 0), 1, tooLong, 0,
                  gp_Pnt2d(5, 0), nullptr),
        nullptr);

    // Free texts with inside arrows start without outside lengths.
    std::unique_ptr<DiameterDimension2dFeature> d(FeatureCreator::CreateDiameterDimensionFeature(gp_Pnt2d(-10, 0),
        gp_Pnt2d(10, 0), 0, "", 1, gp_Pnt2d(30, 30), nullptr));
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->GetOutsideLength1(), 0);
    EXPECT_DOUBLE_EQ(d->GetOutsideLength2(), 0);
    // A free text stays at the point it was given, and the horizontal position reads as specified
    // instead of one of the computed sides.
    ExpectNear(d->GetValueTextPoint(), 30, 30);
    EXPECT_EQ(d->GetHorizonPos(), DimHorizonSpecified);
}

TEST_F(RoundDimensionTest, OverTextArrowsOfARadius)
{
    // "R10.00" (8.75) and a closed triangle (7.5) do not fit in 10: the arrow goes outside.
    radius.SetArrowType1(ArrowClosedTriangle);
    // Together they need 8.75 + 7.5 = 16.25.
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&radius, 1, nullptr, 0), 1);
    EXPECT_EQ(radius.GetArrowPosition(), DimArrowOutside);

    // A fresh dimension, because the update above has already moved the fixture's arrow outside.
    RadiusDimension2dFeature none = Round<RadiusDimension2dFeature>(gp_Pnt2d(10, 0), gp_Pnt2d(0, 0));
    none.SetArrowType1(ArrowClosedTriangle);
    none.SetOverTextArrowSizeMode(OverTextArrowNone);
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&none, 1, nullptr, 0), 1);
    // In this mode the arrow is dropped instead of moved: the type becomes none and the position
    // stays inside.
    EXPECT_EQ(none.GetArrowType1(), ArrowNone);
    EXPECT_EQ(none.GetArrowPosition(), DimArrowInside);
}

TEST_F(RoundDimensionTest, RadiusResolution)
{
    // Keeps the arrow as it was set even when the text leaves it no room, so the update cannot
    // change what is resolved below.
    radius.SetOverTextArrowSizeMode(OverTextArrowUnchanged);
    // Given so that the line can be seen to carry its dimension's record id.
    radius.SetRecordID(8);
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&radius, 1, nullptr, 0), 1);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&radius), 1);
    // The order of the primitives is part of what is checked: text, then arrow, then line.
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, A, L}));
    EXPECT_EQ(CStringToUtf8(r.As<Text2dFeature>(0).GetText()), "R10.00");
    const Arrow2dFeature& arrow = r.As<Arrow2dFeature>(1);
    ExpectNear(arrow.GetPoint(), 10, 0);
    EXPECT_NEAR(arrow.GetAngle(), 0, 1e-9); // inside: pointing away from the centre
    const Line2dFeature& line = r.As<Line2dFeature>(2);
    ExpectNear(line.GetStartPoint(), 10, 0);
    ExpectNear(line.GetEndPoint(), 0, 0);
    EXPECT_EQ(line.GetRecordID(), 8);

    // Arrows outside of type 1 draw only the outside line, beyond the arrow's back.
    radius.SetArrowPosition(DimArrowOutside);
    radius.SetArrowType1(ArrowClosedTriangle);
    radius.SetOutsideLength1(10);
    ResolveRecorder outside;
    EXPECT_EQ(outside.Resolve(&radius), 1);
    ASSERT_EQ(outside.Types(), (std::vector<FeatureType>{T, A, L}));
    // Outside, the arrow turns round and points back at the centre.
    EXPECT_NEAR(outside.As<Arrow2dFeature>(1).GetAngle(), 180, 1e-9);
    // The arrow covers 10 to 17.5 and the outside length of 10 ends at 20, which leaves the piece
    // from 17.5 to 20.
    ExpectNear(outside.As<Line2dFeature>(2).GetStartPoint(), 17.5, 0);
    ExpectNear(outside.As<Line2dFeature>(2).GetEndPoint(), 20, 0);

    // Inside, the outside piece starts at the tip of a closed triangle.
    radius.SetArrowPosition(DimArrowInside);
    ResolveRecorder inside;
    inside.Resolve(&radius);
    ASSERT_EQ(inside.Types(), (std::vector<FeatureType>{T, A, L, L}));
    // The closed triangle now lies inside and covers 10 back to 10 - 7.5 = 2.5, where the main
    // line begins.
    ExpectNear(inside.As<Line2dFeature>(2).GetStartPoint(), 2.5, 0);
    ExpectNear(inside.As<Line2dFeature>(3).GetStartPoint(), 10, 0);
    ExpectNear(inside.As<Line2dFeature>(3).GetEndPoint(), 20, 0);

    // The callback answers 0 on its second call, for the arrow. Resolution returns 0 at once and
    // the line is not handed over.
    ResolveRecorder stopped(1);
    EXPECT_EQ(stopped.Resolve(&radius), 0);
    EXPECT_EQ(stopped.Count(), 2);
}

TEST_F(RoundDimensionTest, FreeTextWithALeaderFromTheMiddle)
{
    radius.SetValueTextPosFreeMode(DimTextPosFreeWithLeader);
    radius.SetValueTextPoint(gp_Pnt2d(20, 20));
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&radius, 1, nullptr, 0), 1);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&radius), 1);
    // Text, arrow and line as before, with the leader as a fourth primitive at the end.
    ASSERT_EQ(r.Count(), 4);
    ASSERT_EQ(r.At(3).GetFeatureType(), P);
    const TColgp_SequenceOfPnt2d& points = r.As<Polyline2dFeature>(3).GetPointArray();
    ASSERT_EQ(points.Length(), 3);
    // Halfway between (10, 0) and (0, 0).
    ExpectNear(points.First(), 5, 0);

    diameter.SetValueTextPosFreeMode(DimTextPosFreeWithLeader);
    diameter.SetValueTextPoint(gp_Pnt2d(20, 20));
    ASSERT_EQ(FeatureCreator::UpdateDiameterDimensionFeature(&diameter, 1, nullptr, 0), 1);
    ResolveRecorder dr;
    EXPECT_EQ(dr.Resolve(&diameter), 1);
    ASSERT_EQ(dr.Types().back(), P);
    // The middle of a diameter is the centre of the circle. The leader is again the last
    // primitive, so it is looked up from the end.
    ExpectNear(dr.As<Polyline2dFeature>(dr.Count() - 1).GetPointArray().First(), 0, 0);
}

TEST_F(RoundDimensionTest, DiameterResolution)
{
    diameter.SetOverTextArrowSizeMode(OverTextArrowUnchanged);
    ASSERT_EQ(FeatureCreator::UpdateDiameterDimensionFeature(&diameter, 1, nullptr, 0), 1);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&diameter), 1);
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, A, A, L}));
    // Inside, both arrows point away from the centre: left at (-10, 0) and right at (10, 0).
    EXPECT_NEAR(r.As<Arrow2dFeature>(1).GetAngle(), 180, 1e-9);
    EXPECT_NEAR(r.As<Arrow2dFeature>(2).GetAngle(), 0, 1e-9);
    ExpectNear(r.As<Line2dFeature>(3).GetStartPoint(), -10, 0);
    ExpectNear(r.As<Line2dFeature>(3).GetEndPoint(), 10, 0);

    // Outside with outside lengths: both outside pieces, then the whole line.
    diameter.SetArrowPosition(DimArrowOutside);
    // Only the first arrow becomes a closed triangle, which is why the two outside pieces below
    // start differently.
    diameter.SetArrowType1(ArrowClosedTriangle);
    diameter.SetOutsideLength1(10);
    diameter.SetOutsideLength2(10);
    ResolveRecorder outside;
    outside.Resolve(&diameter);
    ASSERT_EQ(outside.Types(), (std::vector<FeatureType>{T, A, A, L, L, L}));
    // At the first end the triangle takes 7.5, so the piece runs from -17.5 to -20.
    ExpectNear(outside.As<Line2dFeature>(3).GetStartPoint(), -17.5, 0);
    ExpectNear(outside.As<Line2dFeature>(3).GetEndPoint(), -20, 0);
    // At the second end the piece starts on the circle itself and runs the full 10.
    ExpectNear(outside.As<Line2dFeature>(4).GetStartPoint(), 10, 0);
    ExpectNear(outside.As<Line2dFeature>(4).GetEndPoint(), 20, 0);
    // Unlike the outside radius, the diameter still draws its line between the two points.
    ExpectNear(outside.As<Line2dFeature>(5).GetStartPoint(), -10, 0);
    ExpectNear(outside.As<Line2dFeature>(5).GetEndPoint(), 10, 0);
}

} // namespace
