/*
 * Checks which parts a linear dimension breaks down into, in what order, and where they lie. The
 * fixture computes one dimension from (0, 0) to (100, 0) with its line at y 20; a test changes
 * some settings, resolves it and reads the parts back from a ResolveRecorder. The number given to
 * a recorder is the index of the part it answers with 0, which shows where resolution stops early.
 * Settings that affect the text's place need another UpdateLinearDimensionFeature before
 * resolving, while arrows, projection lines and the leader follow the settings directly.
 */
#include "Arrow2dFeature.h"
#include "CalculateFeatureBox.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "GroupComponentTestUtil.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "ResolveRecorder.h"
#include "StraightDimensionTestUtil.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <vector>

using namespace straightdimtest;
using resolvetest::ResolveRecorder;

namespace {

constexpr FeatureType T = FeatureTypeText;
constexpr FeatureType L = FeatureTypeLine;
constexpr FeatureType A = FeatureTypeArrow;
constexpr FeatureType P = FeatureTypePolyline;

// The index i counts all recorded parts, not just lines. End points are compared in drawing order,
// so a line drawn the other way round fails.
void ExpectLine(const ResolveRecorder& r, int i, double x1, double y1, double x2, double y2)
{
    SCOPED_TRACE(i);
    const Line2dFeature& line = r.As<Line2dFeature>(i);
    ExpectNear(line.GetStartPoint(), x1, y1);
    ExpectNear(line.GetEndPoint(), x2, y2);
}

class LinearDimensionResolveTest : public ::testing::Test {
protected:
    LinearDimensionResolveTest()
        : d(Linear())
    {
        // Five different numbers, so that a part which takes the wrong attribute is noticed.
        d.SetRecordID(21);
        d.SetLayerID(4);
        d.SetColorNo(3);
        d.SetLineTypeNo(2);
        d.SetLineWidthNo(5);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    }

    // Declared before d, so it exists when the constructor computes the dimension and is destroyed
    // after it.
    FixedTextMeasurer measurer;
    LinearDimension2dFeature d;
};

TEST_F(LinearDimensionResolveTest, PartsComeInOrder)
{
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&d), 1);
    // Text, both projection lines, both arrows, then the line itself. ASSERT, because the indices
    // below have a meaning only in this order.
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, L}));
    const Text2dFeature& text = r.As<Text2dFeature>(0);
    EXPECT_EQ(CStringToUtf8(text.GetText()), "100.00");
    // The content's lower edge lies the distance above the line.
    ExpectNear(text.GetPoint(), 50 - 3.75, 25);
    ExpectLine(r, 1, 0, 0, 0, 20);
    ExpectLine(r, 2, 100, 0, 100, 20);
    const Arrow2dFeature& arrow1 = r.As<Arrow2dFeature>(3);
    const Arrow2dFeature& arrow2 = r.As<Arrow2dFeature>(4);
    ExpectNear(arrow1.GetPoint(), 0, 20);
    ExpectNear(arrow2.GetPoint(), 100, 20);
    // Arrows within the measured span point outwards: 180 degrees at the left end, 0 at the right.
    EXPECT_NEAR(arrow1.GetAngle(), 180, 1e-9);
    EXPECT_NEAR(arrow2.GetAngle(), 0, 1e-9);
    EXPECT_EQ(arrow1.GetArrowType(), ArrowOpen);
    EXPECT_DOUBLE_EQ(arrow1.GetSize(), 2.5);
    // Open arrows leave the line at its full length; a closed triangle would shorten it by 7.5 at
    // its end.
    ExpectLine(r, 5, 0, 20, 100, 20);

    // Every part leads back to the dimension; arrows carry no line type of their own.
    for (int i = 0; i < r.Count(); ++i) {
        EXPECT_EQ(r.At(i).GetRecordID(), 21) << i;
        EXPECT_EQ(r.At(i).GetLayerID(), 4) << i;
        EXPECT_EQ(r.At(i).GetColorNo(), 3) << i;
    }
    EXPECT_EQ(r.At(1).GetLineTypeNo(), 2);
    EXPECT_EQ(r.At(5).GetLineWidthNo(), 5);
    EXPECT_EQ(arrow1.GetLineWidthNo(), 5);
    // Compared with a freshly built arrow, so the check holds whatever the default line type is;
    // it must just not be the dimension's 2.
    EXPECT_EQ(arrow1.GetLineTypeNo(), Arrow2dFeature().GetLineTypeNo());
}

TEST_F(LinearDimensionResolveTest, ProjectionLines)
{
    // The meaning of value depends on mode: with DimProjectionOffset it is the gap after the
    // measured point, with DimProjectionLength the length counted back from the dimension line.
    // For the line at y 20, an offset of 1 and an extension of 2 run from 1 to 22, and a length of
    // 5 runs from 15 to 20.
    struct Case {
        const char* what;
        DimProjectionLineMode mode;
        double value, extension;
        int show1;
        std::vector<double> lines; // x1 y1 x2 y2 of each projection line
    };
    const Case cases[] = {
        {"gaps and extensions", DimProjectionOffset, 1, 2, 1, {0, 1, 0, 22, 100, 1, 100, 22}},
        {"lengths", DimProjectionLength, 5, 0, 1, {0, 15, 0, 20, 100, 15, 100, 20}},
        {"the start side hidden", DimProjectionOffset, 0, 0, 0, {100, 0, 100, 20}},
    };
    // The rounds share d, so every field a row depends on is set again in each of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.SetProjectionLineMode(c.mode);
        d.SetProjectionOffsetOrLineLength1(c.value);
        d.SetProjectionOffsetOrLineLength2(c.value);
        d.SetProjectionExtension1(c.extension);
        d.SetProjectionExtension2(c.extension);
        d.SetProjectionShow1(c.show1);
        ResolveRecorder r;
        EXPECT_EQ(r.Resolve(&d), 1);
        // Four numbers make a line: 8 give two lines, 4 give the one left when the start side is
        // hidden.
        const int count = static_cast<int>(c.lines.size() / 4);
        // The other 4 are the text, two arrows and the main line. A hidden projection line is left
        // out, which moves the second one up to index 1.
        ASSERT_EQ(r.Count(), 4 + count);
        for (int k = 0; k < count; ++k)
            ExpectLine(r, 1 + k, c.lines[4 * k], c.lines[4 * k + 1], c.lines[4 * k + 2], c.lines[4 * k + 3]);
    }

    // Their own colour, line type and width when asked for.
    d.SetProjectionShow1(1);
    // The number alone is not enough: the flag beside it makes the projection lines use it. No
    // width flag is set, so the width below is still the dimension's 5.
    d.SetProjectionColorDifferentDim(1);
    d.SetProjectionColorNo(9);
    d.SetProjectionLTypeDifferentDim(1);
    d.SetProjectionLTypeNo(6);
    ResolveRecorder r;
    r.Resolve(&d);
    EXPECT_EQ(r.At(1).GetColorNo(), 9);
    EXPECT_EQ(r.At(1).GetLineTypeNo(), 6);
    EXPECT_EQ(r.At(1).GetLineWidthNo(), 5);
    // The last part is the main line, which the projection line's colour must not reach.
    EXPECT_EQ(r.At(r.Count() - 1).GetColorNo(), 3);
}

TEST_F(LinearDimensionResolveTest, OutsideArrowsDrawTheOutsidePiecesFirst)
{
    d.SetArrowPosition(DimArrowOutside);
    d.SetOutsideLength1(10);
    d.SetOutsideLength2(10);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&d), 1);
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, L, L, L}));
    // Outside the span the arrows turn round and point inwards, the left one at 0 degrees and the
    // right one at 180.
    EXPECT_NEAR(r.As<Arrow2dFeature>(3).GetAngle(), 0, 1e-9);
    EXPECT_NEAR(r.As<Arrow2dFeature>(4).GetAngle(), 180, 1e-9);
    ExpectLine(r, 5, 0, 20, -10, 20);
    ExpectLine(r, 6, 100, 20, 110, 20);
    ExpectLine(r, 7, 0, 20, 100, 20);

    // A closed triangle's back cuts the outside pieces; the main piece reaches its tips.
    d.SetArrowType1(ArrowClosedTriangle);
    d.SetArrowType2(ArrowClosedTriangle);
    ResolveRecorder cut;
    cut.Resolve(&d);
    ASSERT_EQ(cut.Count(), 8);
    // The triangle's back lies 7.5 behind its tip, so of the 10 long outside piece only the
    // stretch from -7.5 to -10 is drawn. The main piece meets the tip and keeps its length.
    ExpectLine(cut, 5, -7.5, 20, -10, 20);
    ExpectLine(cut, 6, 107.5, 20, 110, 20);
    ExpectLine(cut, 7, 0, 20, 100, 20);

    // A 0 for a line piece goes on; one for an arrow stops.
    ResolveRecorder pieceStopped(5);
    // Index 5 is the first outside piece. Its 0 is ignored and all 8 parts arrive.
    EXPECT_EQ(pieceStopped.Resolve(&d), 1);
    EXPECT_EQ(pieceStopped.Count(), 8);
    ResolveRecorder arrowStopped(3);
    EXPECT_EQ(arrowStopped.Resolve(&d), 0);
    // Four parts: the three before the arrow and the refused arrow itself.
    EXPECT_EQ(arrowStopped.Count(), 4);
}

TEST_F(LinearDimensionResolveTest, ArrowTypeZeroDrawsNoArrowAndCutsNothing)
{
    d.SetArrowType1(ArrowNone);
    d.SetArrowType2(ArrowClosedTriangle);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&d), 1);
    // With the first arrow missing, index 3 is the arrow of the end side.
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, L}));
    ExpectNear(r.As<Arrow2dFeature>(3).GetPoint(), 100, 20);
    // The two ends are cut independently: 0 stays at the side without an arrow, and 100 - 7.5
    // leaves 92.5 at the triangle.
    ExpectLine(r, 4, 0, 20, 92.5, 20);
}

TEST_F(LinearDimensionResolveTest, TextOnTheLineCutsTheMainPiece)
{
    d.SetVerticalPos(DimValueCenter);
    // The text is placed by the update and not by resolving, so the new position needs this call
    // first.
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&d), 1);
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, L, L}));
    // The text box is 8.75 wide and centred on 50, so the line breaks off at 45.625 and goes on at
    // 54.375.
    ExpectLine(r, 5, 0, 20, 50 - 8.75 / 2, 20);
    ExpectLine(r, 6, 50 + 8.75 / 2, 20, 100, 20);
}

TEST_F(LinearDimensionResolveTest, TextOnAProjectionLineCutsIt)
{
    d.SetHorizonPos(DimHorizonOnStartProjection);
    d.SetVerticalPos(DimValueCenter);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&d), 1);
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, L}));
    // The projection line runs on to the text's far end but is drawn only up to the text,
    // which begins past the arrow's half height.
    EXPECT_NEAR(d.GetProjectionExtension1(), 1.25 + 8.75, 1e-9);
    // The extension of 10 would carry this line to y 30; the text begins 1.25 above the dimension
    // line, hence the end at 21.25. The main line stays whole, since the text lies clear of it.
    ExpectLine(r, 1, 0, 0, 0, 21.25);
    ExpectLine(r, 2, 100, 0, 100, 20);
    ExpectLine(r, 5, 0, 20, 100, 20);
}

TEST_F(LinearDimensionResolveTest, FreeTextWithALeader)
{
    d.SetValueTextPosFreeMode(DimTextPosFreeWithLeader);
    d.SetValueTextPoint(gp_Pnt2d(30, 40));
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&d), 1);
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, L, P}));
    const TColgp_SequenceOfPnt2d& points = r.As<Polyline2dFeature>(6).GetPointArray();
    ASSERT_EQ(points.Length(), 3);
    // The leader leaves from the middle of the dimension line. The box around (30, 40) spans x
    // 25.625 to 34.375, so its right corner is the nearer one to x 50.
    ExpectNear(points.First(), 50, 20);
    // To the nearer lower corner of the text box, then along its lower edge.
    ExpectNear(points.Value(2), 30 + 8.75 / 2, 40 - 3.75 / 2);
    ExpectNear(points.Value(3), 30 - 8.75 / 2, 40 - 3.75 / 2);
    EXPECT_EQ(r.At(6).GetLineTypeNo(), 2);

    // No update follows: the leader is made while resolving, and the mode alone decides on it.
    d.SetValueTextPosFreeMode(DimTextPosFree);
    ResolveRecorder none;
    none.Resolve(&d);
    EXPECT_EQ(none.Types(), (std::vector<FeatureType>{T, L, L, A, A, L}));
}

TEST_F(LinearDimensionResolveTest, StopsAndFailures)
{
    ResolveRecorder text(0);
    EXPECT_EQ(text.Resolve(&d), 0);
    EXPECT_EQ(text.Count(), 1);
    ResolveRecorder projection(1);
    EXPECT_EQ(projection.Resolve(&d), 0);
    EXPECT_EQ(projection.Count(), 2);
    // In the plain layout index 5 is the main line, whose 0 does not stop the resolution, unlike
    // that of the text and the projection line.
    ResolveRecorder piece(5);
    EXPECT_EQ(piece.Resolve(&d), 1);

    // No crossing with the end's projection line: nothing at all.
    d.SetDimensionAngle(90);
    // At 90 degrees the dimension line runs parallel to the projection lines. That is found out
    // before the text is handed over, so the count is 0 and not 1.
    ResolveRecorder none;
    EXPECT_EQ(none.Resolve(&d), 0);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(LinearDimensionResolveTest, ResolutionLeavesTheDimensionAsItWas)
{
    // A copy taken before resolving, as d itself is what might change. The distance has to be
    // exactly 0, since nothing may be recomputed.
    const LinearDimension2dFeature before(d);
    ResolveRecorder r;
    r.Resolve(&d);
    EXPECT_EQ(d.GetValueText(), before.GetValueText());
    EXPECT_EQ(d.GetValueTextPoint().Distance(before.GetValueTextPoint()), 0);
}

TEST_F(LinearDimensionResolveTest, ParallelResolvesAsALinearDimension)
{
    ParallelDimension2dFeature parallel = Linear<ParallelDimension2dFeature>();
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&parallel, 1, nullptr, 0), 1);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&parallel), 1);
    EXPECT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, L}));
}

TEST_F(LinearDimensionResolveTest, BoxSpansProjectionLinesArrowsAndText)
{
    Bnd_Box2d box;
    CalculateFeatureBox::CalculateBox(&d, box, nullptr, 0);
    // Bnd_Box2d::Get throws on a void box, so the test has to end here if nothing was added.
    ASSERT_FALSE(box.IsVoid());
    double xMin, yMin, xMax, yMax;
    box.Get(xMin, yMin, xMax, yMax);
    EXPECT_NEAR(xMin, 0, 1e-9);
    EXPECT_NEAR(xMax, 100, 1e-9);
    EXPECT_NEAR(yMin, 0, 1e-9);
    // The text's top, above the arrowheads.
    EXPECT_NEAR(yMax, 27.5, 1e-6);
}

TEST_F(LinearDimensionResolveTest, ComponentResolvesToThePlacedParts)
{
    DrawComponent2dFeatureDefineTable table;
    DrawComponent2dFeatureDefine define = grouptest::Define("dimension", {&d});
    ASSERT_EQ(table.AddComponentDefine(&define), 0);
    DrawComponent2dFeature component = grouptest::Component(0, 1000, 0);
    ASSERT_EQ(table.LinkDrawComponentFeature(&component), 1);
    ResolveRecorder r;
    // The component is resolved down to the parts of the dimension inside it. They arrive in the
    // usual order, moved by the insertion point: x 0 becomes 1000 and y stays.
    EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, &component, ResolveRecorder::Proc, &r, r.User2()), 1);
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{T, L, L, A, A, L}));
    ExpectLine(r, 1, 1000, 0, 1000, 20);
    ExpectLine(r, 5, 1000, 20, 1100, 20);
}

} // namespace
