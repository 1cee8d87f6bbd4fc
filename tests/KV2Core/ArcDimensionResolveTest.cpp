/*
 * Checks how angular and arc-length dimensions are broken down into simple parts: text, projection
 * lines, arrows, arc pieces and a leader. A ResolveRecorder takes the parts in the order they
 * come, and the tests compare their types, geometry and attributes by index, so the order is part
 * of what is tested. The fixture computes one known dimension first. Tests then either change
 * fields and resolve at once, which shows what resolving reads from the stored values, or call
 * Update first when the text has to be placed anew. The last test compares the box of the whole
 * dimension with the boxes of its parts.
 */
#include "Arc2dFeature.h"
#include "ArcDimensionTestUtil.h"
#include "Arrow2dFeature.h"
#include "CalculateFeatureBox.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "ResolveRecorder.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <vector>

using namespace arcdimtest;
using resolvetest::ResolveRecorder;

namespace {

// These letters keep the expected part lists on one line; note that A is the arrow and C the arc.
constexpr FeatureType T = FeatureTypeText;
constexpr FeatureType L = FeatureTypeLine;
constexpr FeatureType A = FeatureTypeArrow;
constexpr FeatureType C = FeatureTypeArc;
constexpr FeatureType P = FeatureTypePolyline;

// atan(7.5 / 15): the angle a closed triangle of size 2.5 covers at radius 15.
const double kCut = std::atan2(7.5, 15) * 180 / M_PI;

// The direction of the line counts: from must be its start point and to its end point. The index i
// starts at 0 with the text.
void ExpectLine(const ResolveRecorder& r, int i, gp_Pnt2d from, gp_Pnt2d to)
{
    SCOPED_TRACE(i);
    const Line2dFeature& line = r.As<Line2dFeature>(i);
    ExpectNear(line.GetStartPoint(), from.X(), from.Y());
    ExpectNear(line.GetEndPoint(), to.X(), to.Y());
}

// The angles are compared as stored, without reducing them to one turn, so 360 and 0 would not
// match. A piece that crosses direction 0 has a start larger than its end, such as 321.8 to 0.
void ExpectArc(const ResolveRecorder& r, int i, double start, double end, double radius = 15)
{
    SCOPED_TRACE(i);
    const Arc2dFeature& arc = r.As<Arc2dFeature>(i);
    ExpectNear(arc.GetCenterPoint(), 0, 0);
    EXPECT_NEAR(arc.GetRadius(), radius, 1e-9);
    EXPECT_NEAR(arc.GetStartAngle(), start, 1e-9);
    EXPECT_NEAR(arc.GetEndAngle(), end, 1e-9);
    EXPECT_EQ(arc.GetDirection(), ArcDirectionCounterClockwise);
}

// Arms (10, 0) and (0, 10), radius 15, extensions 2, inside arrows of type 9, outside lengths 0,
// the text above the arc; nothing decided automatically.
class ArcDimensionResolveTest : public ::testing::Test {
protected:
    ArcDimensionResolveTest()
        : d(Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 15, Polar(15, 45)))
    {
        d.SetRecordID(21);
        d.SetLayerID(4);
        d.SetColorNo(3);
        d.SetLineTypeNo(2);
        d.SetLineWidthNo(5);
        d.SetProjectionExtension1(2);
        d.SetProjectionExtension2(2);
        // With the automatics off, the arrow position and outside lengths that a test sets are the
        // ones that get resolved, instead of values chosen to suit the text.
        d.SetAutoArrowPosition(0);
        d.SetAutoOutsideLength(0);
        d.SetOverTextArrowSizeMode(OverTextArrowUnchanged);
        Update();
    }
    // ASSERT_EQ needs a function that returns void, so it can't stand in the constructor itself. A
    // failure here leaves just this function; the failure is recorded, but the caller carries on.
    void Update() { ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 1); }

    FixedTextMeasurer measurer;
    // Declared after the measurer, so the measurer exists before the constructor computes this
    // dimension.
    AngularDimension2dFeature d;
};

// The parts are the text, the two projection lines, the two arrows, then the arc, with the start
// side before the end side.
TEST_F(ArcDimensionResolveTest, PartsComeInOrder)
{
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&d), 1);
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, C}));
    const Text2dFeature& text = r.As<Text2dFeature>(0);
    EXPECT_EQ(CStringToUtf8(text.GetText()), "90.00ﾟ");
    EXPECT_NEAR(text.GetAngle(), 315, 1e-9);
    // The line runs from the arm point at 10 to the extension 2 beyond the dimension arc, 15 + 2 =
    // 17.
    ExpectLine(r, 1, gp_Pnt2d(10, 0), gp_Pnt2d(17, 0));
    ExpectLine(r, 2, gp_Pnt2d(0, 10), gp_Pnt2d(0, 17));
    const Arrow2dFeature& arrow1 = r.As<Arrow2dFeature>(3);
    const Arrow2dFeature& arrow2 = r.As<Arrow2dFeature>(4);
    ExpectNear(arrow1.GetPoint(), 15, 0);
    ExpectNear(arrow2.GetPoint(), 0, 15);
    // Inside arrows sit on the ends of the arc and point away from it: down at (15, 0) and left at
    // (0, 15). The angle is kept as -90, not 270.
    EXPECT_NEAR(arrow1.GetAngle(), -90, 1e-9);
    EXPECT_NEAR(arrow2.GetAngle(), 180, 1e-9);
    EXPECT_EQ(arrow1.GetArrowType(), ArrowOpen);
    EXPECT_DOUBLE_EQ(arrow2.GetSize(), 2.5);
    // Open arrows do not shorten the arc.
    ExpectArc(r, 5, 0, 90);

    for (int i = 0; i < r.Count(); ++i) {
        EXPECT_EQ(r.At(i).GetRecordID(), 21) << i;
        EXPECT_EQ(r.At(i).GetLayerID(), 4) << i;
        EXPECT_EQ(r.At(i).GetColorNo(), 3) << i;
    }
    EXPECT_EQ(r.At(1).GetLineTypeNo(), 2);
    EXPECT_EQ(r.At(5).GetLineTypeNo(), 2);
    EXPECT_EQ(r.At(5).GetLineWidthNo(), 5);
    EXPECT_EQ(arrow1.GetLineWidthNo(), 5);
}

// In length mode the value is counted back from the arc, 15 - 4 = 11; in offset mode it is a gap
// from the arm point, 10 + 1 = 11. For an arc of radius 5, inside the arms, the line runs inwards
// and the extension ends it at 5 - 2 = 3.
TEST_F(ArcDimensionResolveTest, ProjectionLines)
{
    struct Case {
        const char* what;
        DimProjectionLineMode mode;
        double value, radius;
        int show1;
        std::vector<gp_Pnt2d> lines; // from and to of each
    };
    const Case cases[] = {
        {"line lengths", DimProjectionLength, 4, 15, 1, {{11, 0}, {17, 0}, {0, 11}, {0, 17}}},
        {"gaps", DimProjectionOffset, 1, 15, 1, {{11, 0}, {17, 0}, {0, 11}, {0, 17}}},
        {"an arc inside the arms", DimProjectionOffset, 0, 5, 1, {{10, 0}, {3, 0}, {0, 10}, {0, 3}}},
        {"the start side hidden", DimProjectionOffset, 0, 15, 0, {{0, 10}, {0, 17}}},
    };
    // There is no Update between the cases: resolving takes the mode, the values and the radius
    // straight from the dimension.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.SetProjectionLineMode(c.mode);
        d.SetProjectionOffsetOrLineLength1(c.value);
        d.SetProjectionOffsetOrLineLength2(c.value);
        d.SetProjectionShow1(c.show1);
        d.SetRadius(c.radius);
        ResolveRecorder r;
        EXPECT_EQ(r.Resolve(&d), 1);
        const int count = static_cast<int>(c.lines.size() / 2);
        // Four parts are there in each case: the text, two arrows and one arc. The hidden start
        // side leaves one line, so the end side moves up to index 1.
        ASSERT_EQ(r.Count(), 4 + count);
        for (int k = 0; k < count; ++k)
            ExpectLine(r, 1 + k, c.lines[2 * k], c.lines[2 * k + 1]);
    }

    // Their own colour and line type when asked for.
    d.SetProjectionShow1(1);
    d.SetProjectionColorDifferentDim(1);
    d.SetProjectionColorNo(9);
    d.SetProjectionLTypeDifferentDim(1);
    d.SetProjectionLTypeNo(6);
    ResolveRecorder r;
    r.Resolve(&d);
    EXPECT_EQ(r.At(1).GetColorNo(), 9);
    EXPECT_EQ(r.At(1).GetLineTypeNo(), 6);
    // The last part is the arc, which keeps the dimension's own colour.
    EXPECT_EQ(r.At(r.Count() - 1).GetColorNo(), 3);

    // Lines of no length are left out.
    d.SetProjectionLineMode(DimProjectionLength);
    d.SetProjectionOffsetOrLineLength1(0);
    d.SetProjectionOffsetOrLineLength2(0);
    d.SetProjectionExtension1(0);
    d.SetProjectionExtension2(0);
    ResolveRecorder none;
    EXPECT_EQ(none.Resolve(&d), 1);
    EXPECT_EQ(none.Types(), (std::vector<FeatureType>{T, A, A, C}));
}

// An outside length of 10 at radius 15 is 38.2 degrees, so the outside pieces reach from 321.8 to
// 0 and from 90 to 128.2. The piece at the start comes first, then the one at the end, then the
// main arc. A closed triangle takes kCut, 26.57 degrees, off the piece it lies on: inside arrows
// leave 26.57 to 63.43.
TEST_F(ArcDimensionResolveTest, ArrowsAndTheArcPieces)
{
    struct Case {
        const char* what;
        DimArrowPosition arrows;
        ArrowType type;
        double outside;
        std::vector<FeatureType> types;
        std::vector<double> arcs; // start and end of each piece
        double angle1, angle2;
    };
    const Case cases[] = {
        {"no arrows", DimArrowInside, ArrowNone, 0, {T, L, L, C}, {0, 90}, 0, 0},
        {"closed triangles", DimArrowInside, ArrowClosedTriangle, 0, {T, L, L, A, A, C}, {kCut, 90 - kCut}, -90,
            180},
        // Outside pieces of 10 beyond each end come before the main piece.
        {"inside, outside pieces", DimArrowInside, ArrowOpen, 10, {T, L, L, A, A, C, C, C},
            {0, 90, 360 - 10 / (15 * M_PI / 180), 0, 90, 90 + 10 / (15 * M_PI / 180)}, -90, 180},
        // 300 is longer than the circle: the outside pieces have no sweep.
        {"outside, 300", DimArrowOutside, ArrowOpen, 300, {T, L, L, A, A, C}, {0, 90}, 90, 0},
        {"outside, 10", DimArrowOutside, ArrowOpen, 10, {T, L, L, A, A, C, C, C},
            {360 - 10 / (15 * M_PI / 180), 0, 90, 90 + 10 / (15 * M_PI / 180), 0, 90}, 90, 0},
        // Closed triangles cut the outside pieces; the main piece reaches their tips.
        {"outside triangles", DimArrowOutside, ArrowClosedTriangle, 10, {T, L, L, A, A, C, C, C},
            {360 - 10 / (15 * M_PI / 180), 360 - kCut, 90 + kCut, 90 + 10 / (15 * M_PI / 180), 0, 90}, 90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.SetArrowPosition(c.arrows);
        d.SetArrowType1(c.type);
        d.SetArrowType2(c.type);
        d.SetOutsideLength1(c.outside);
        d.SetOutsideLength2(c.outside);
        ResolveRecorder r;
        EXPECT_EQ(r.Resolve(&d), 1);
        ASSERT_EQ(r.Types(), c.types);
        // The arc pieces are the last parts, so their first index is counted back from the end; it
        // moves when there are no arrows.
        const int first = r.Count() - static_cast<int>(c.arcs.size() / 2);
        for (int k = first; k < r.Count(); ++k)
            ExpectArc(r, k, c.arcs[2 * (k - first)], c.arcs[2 * (k - first) + 1]);
        // Without arrows, index 3 is already the arc, so the arrow angles can't be read.
        if (c.type != ArrowNone) {
            // Outside arrows are turned round by 180 degrees: 90 instead of -90 at the start, 0
            // instead of 180 at the end.
            EXPECT_NEAR(r.As<Arrow2dFeature>(3).GetAngle(), c.angle1, 1e-9);
            EXPECT_NEAR(r.As<Arrow2dFeature>(4).GetAngle(), c.angle2, 1e-9);
        }
    }
}

TEST_F(ArcDimensionResolveTest, TextOnTheArcCutsTheArc)
{
    for (DimValueVerticalPos vp : {DimValueAbove, DimValueCenter, DimValueBelow}) {
        SCOPED_TRACE(vp);
        d.SetVerticalPos(vp);
        // The vertical position moves the text, so its point must be computed again before
        // resolving.
        Update();
        ResolveRecorder r;
        EXPECT_EQ(r.Resolve(&d), 1);
        if (vp != DimValueCenter) {
            ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, C}));
            continue;
        }
        ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, C, C}));
        const Arc2dFeature& before = r.As<Arc2dFeature>(5);
        const Arc2dFeature& after = r.As<Arc2dFeature>(6);
        EXPECT_EQ(before.GetStartAngle(), 0);
        EXPECT_NEAR(after.GetEndAngle(), 90, 1e-9);
        // The gap is as wide as the text, centred at 45.
        EXPECT_NEAR(before.GetEndAngle() + after.GetStartAngle(), 90, 1e-9);
        // The sides of the box run parallel to the ray at 45, each 5 away from it, and meet the
        // arc at asin(5 / 15) = 19.47 degrees to either side. The first piece thus ends at 25.53
        // and the second starts at 64.47.
        EXPECT_NEAR(before.GetEndAngle(), 45 - std::asin(kW / 2 / 15) * 180 / M_PI, 1e-6);
    }
}

TEST_F(ArcDimensionResolveTest, OutsidePiecesRunFromTheEndsToACentredText)
{
    // Inside arrows with the text on the arc 60 degrees beyond an end: the arc runs on from
    // that end to the text, not beyond it.
    d.SetVerticalPos(DimValueCenter);
    d.SetHorizonPos(DimHorizonSpecified);
    // The fixture switched this off. It has to be on here so that Update works out the outside
    // length that reaches the text.
    d.SetAutoOutsideLength(1);
    const double half = std::asin(kW / 2 / 15) * 180 / M_PI; // where the arc meets the box's sides
    for (double direction : {300.0, 150.0}) {
        SCOPED_TRACE(direction);
        d.SetValueTextPoint(Polar(15, direction));
        Update();
        // Which side gets a length depends on the direction, so the sum is checked: 300 is 60
        // degrees before the start, 150 is 60 after the end.
        ASSERT_GT(d.GetOutsideLength1() + d.GetOutsideLength2(), 0);
        ResolveRecorder r;
        EXPECT_EQ(r.Resolve(&d), 1);
        ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, C, C}));
        // With the text beyond an end, the main arc is part 5 and the piece towards the text
        // follows it: 319.47 to 0 for direction 300, or 90 to 130.53 for 150.
        ExpectArc(r, 5, 0, 90);
        if (direction == 300.0)
            ExpectArc(r, 6, 300 + half, 0);
        else
            ExpectArc(r, 6, 90, 150 - half);
    }
}

TEST_F(ArcDimensionResolveTest, FreeTextWithALeader)
{
    d.SetValueTextPosFreeMode(DimTextPosFreeWithLeader);
    d.SetValueTextPoint(gp_Pnt2d(30, 40));
    Update();
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&d), 1);
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, C, P}));
    const TColgp_SequenceOfPnt2d& points = r.As<Polyline2dFeature>(6).GetPointArray();
    ASSERT_GE(points.Length(), 2);
    // From the middle of the arc to the text's nearer lower corner.
    ExpectNear(points.First(), Polar(15, 45).X(), Polar(15, 45).Y());
    EXPECT_EQ(r.At(6).GetLineTypeNo(), 2);

    // The leader depends on the mode at the time of resolving, so it goes away without an Update.
    d.SetValueTextPosFreeMode(DimTextPosFree);
    ResolveRecorder none;
    none.Resolve(&d);
    EXPECT_EQ(none.Types(), (std::vector<FeatureType>{T, L, L, A, A, C}));

    // Arrows that leave no arc: the leader starts at the middle of the dimension arc.
    AngularDimension2dFeature narrow = Angular(gp_Pnt2d(10, 0), Polar(10, 40), 15, gp_Pnt2d(30, 40));
    // Two closed triangles need 2 x 26.57 = 53.1 degrees, more than the 40 between these arms, so
    // no arc is left between them. The automatics are off so that the arrows stay inside all the
    // same.
    narrow.SetArrowType1(ArrowClosedTriangle);
    narrow.SetArrowType2(ArrowClosedTriangle);
    narrow.SetAutoArrowPosition(0);
    narrow.SetOverTextArrowSizeMode(OverTextArrowUnchanged);
    narrow.SetValueTextPosFreeMode(DimTextPosFreeWithLeader);
    narrow.SetOutsideLength1(0);
    narrow.SetOutsideLength2(0);
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&narrow, 1, nullptr, 0), 1);
    ASSERT_EQ(narrow.GetOutsideLength1(), 0);
    ResolveRecorder lead;
    EXPECT_EQ(lead.Resolve(&narrow), 1);
    ASSERT_EQ(lead.Types(), (std::vector<FeatureType>{T, L, L, A, A, P}));
    ExpectNear(lead.As<Polyline2dFeature>(5).GetPointArray().First(), Polar(15, 20).X(), Polar(15, 20).Y());
}

// The number given to a recorder is the index of the part it answers 0 for; that part is still
// counted. A 0 for the text, a projection line or an arrow stops the resolving at once and makes
// the result 0.
TEST_F(ArcDimensionResolveTest, StopsAndFailures)
{
    ResolveRecorder text(0);
    EXPECT_EQ(text.Resolve(&d), 0);
    EXPECT_EQ(text.Count(), 1);
    ResolveRecorder projection(2);
    EXPECT_EQ(projection.Resolve(&d), 0);
    EXPECT_EQ(projection.Count(), 3);
    ResolveRecorder arrow(3);
    EXPECT_EQ(arrow.Resolve(&d), 0);
    EXPECT_EQ(arrow.Count(), 4);
    // A 0 for an arc piece goes on to the leader.
    d.SetValueTextPosFreeMode(DimTextPosFreeWithLeader);
    // Part 5 is the arc; the leader still comes as the seventh part and the result stays 1.
    ResolveRecorder piece(5);
    EXPECT_EQ(piece.Resolve(&d), 1);
    EXPECT_EQ(piece.Count(), 7);
    ResolveRecorder leader(6);
    EXPECT_EQ(leader.Resolve(&d), 0);

    // No dimension arc: nothing at all, and the dimension as it was.
    const AngularDimension2dFeature before(d);
    // The end arm now points the same way as the start arm, so there is no sweep and not even the
    // text comes out.
    d.SetEndPoint(gp_Pnt2d(20, 0));
    ResolveRecorder none;
    EXPECT_EQ(none.Resolve(&d), 0);
    EXPECT_EQ(none.Count(), 0);
    ArcDimension2dFeature flat = ArcLength(10, 0, 90, 5);
    flat.SetRadius(0);
    EXPECT_EQ(none.Resolve(&flat), 0);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(d.GetValueText(), before.GetValueText());
}

TEST_F(ArcDimensionResolveTest, ArcLengthProjectionLines)
{
    // The cosine and sine of 45 degrees, the share of a step along the bisector that falls on each
    // axis.
    const double s = std::sqrt(0.5);
    struct Case {
        const char* what;
        double endAngle, projectionLength;
        gp_Pnt2d from1, to1, from2, to2;
    };
    const Case cases[] = {
        // Outside: along the bisector from the measured arc's ends, 2 beyond the dimension arc.
        {"outside", 90, 5, {10, 0}, {10 + 7 * s, 7 * s}, {0, 10}, {7 * s, 10 + 7 * s}},
        // Inside: inwards against the bisector, 2 beyond the inner arc.
        {"inside", 90, -4, {10, 0}, {10 - 6 * s, -6 * s}, {0, 10}, {-6 * s, 10 - 6 * s}},
        // A sweep above 180: along the direction that placed the arc (315), away from the centre.
        {"three quarters", 270, 5, {10, 0}, {10 + 7 * s, -7 * s}, {0, -10}, {7 * s, -10 - 7 * s}},
    };
    // The lines are 5 + 2 = 7 long outside and 4 + 2 = 6 inside, where the negative projection
    // length turns them round. They run parallel to one direction, not out from the centre, so the
    // dimension arc has other end angles and another radius than the measured one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArcDimension2dFeature a = ArcLength(10, 0, c.endAngle, c.projectionLength, Polar(15, 200));
        a.SetProjectionExtension1(2);
        a.SetProjectionExtension2(2);
        a.SetAutoArrowPosition(0);
        a.SetOverTextArrowSizeMode(OverTextArrowUnchanged);
        ASSERT_EQ(FeatureCreator::UpdateArcDimensionFeature(&a, 1, nullptr, 0), 1);
        ResolveRecorder r;
        EXPECT_EQ(r.Resolve(&a), 1);
        ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, C}));
        ExpectLine(r, 1, c.from1, c.to1);
        ExpectLine(r, 2, c.from2, c.to2);
        gp_Pnt2d first, second;
        ASSERT_EQ(a.GetDimensionLinePoint(first, second), 1);
        // The line passes the dimension arc's end by exactly the extension.
        EXPECT_NEAR(r.As<Line2dFeature>(1).GetEndPoint().Distance(first), 2, 1e-9);
        const double radius = first.Distance(gp_Pnt2d(0, 0));
        // The expected arc is taken from the computed end points: for the outside case (13.54,
        // 3.54) gives a radius of 13.99 and a start of 14.64 degrees.
        const double a1 = DirectionOf(first), a2 = DirectionOf(second);
        ExpectArc(r, 5, a1, a2, radius);
        ExpectNear(r.As<Arrow2dFeature>(3).GetPoint(), first.X(), first.Y());
    }
}

TEST_F(ArcDimensionResolveTest, BoxSpansThePrimitives)
{
    ResolveRecorder r;
    r.Resolve(&d);
    Bnd_Box2d parts;
    // The expected box is the union of the boxes of the recorded parts, started from a void box. A
    // part that the dimension's own box overlooks would show as a difference.
    for (int i = 0; i < r.Count(); ++i) {
        Bnd_Box2d part;
        CalculateFeatureBox::CalculateBox(&r.At(i), part, nullptr, 0);
        parts.Add(part);
    }
    Bnd_Box2d box;
    CalculateFeatureBox::CalculateBox(&d, box, nullptr, 0);
    // Get throws on a void box, so this check has to come first.
    ASSERT_FALSE(box.IsVoid());
    double xMin, yMin, xMax, yMax, pxMin, pyMin, pxMax, pyMax;
    box.Get(xMin, yMin, xMax, yMax);
    parts.Get(pxMin, pyMin, pxMax, pyMax);
    EXPECT_NEAR(xMin, pxMin, 1e-9);
    EXPECT_NEAR(yMin, pyMin, 1e-9);
    EXPECT_NEAR(xMax, pxMax, 1e-9);
    EXPECT_NEAR(yMax, pyMax, 1e-9);
    // The projection lines reach 17 on both axes; the text stands beyond them at 45 degrees.
    EXPECT_NEAR(xMin, 0, 1e-9);
    EXPECT_NEAR(yMin, 0, 1e-9);
    // The text's centre is 21.25 out at 45 degrees, about (15.03, 15.03), and the box's far corner
    // reaches about x = 19.9, past the projection line's 17.
    EXPECT_GT(xMax, 17);
}

} // namespace
