/*
 * Checks the pieces that dimension resolvers share: the composed text with its frame, the leader
 * to a text, and an arc broken where a text box covers it. An access class reaches the private
 * helpers, and a recorder keeps what they hand over and can answer 0 at a chosen call to test
 * stopping. The text tests first set up a dimension, then compose its text at the origin, and only
 * then resolve it at the wanted place. The arc tests have their own fixture and don't use the
 * dimension.
 */
#include "Arc2dFeature.h"
#include "DimensionText.h"
#include "DimensionTool.h"
#include "FixedTextMeasurer.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "Polyline2dFeature.h"
#include "ResolveRecorder.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <gp_Trsf2d.hxx>

#include <string>
#include <vector>

using resolvetest::ExpectPoint;
using resolvetest::Points;
using resolvetest::ResolveRecorder;

class DimensionResolverTestAccess {
public:
    // The text composed at the origin, placed at p and turned about it, as the resolvers do.
    static int Text(const Dimension2dFeatureBase& dimension, const DimensionText& text, const gp_Pnt2d& p,
        double angle, ResolveRecorder& recorder)
    {
        // The shift to p comes first and the turn about p second, so p is the fixed point of the
        // turn. The angle is also passed on in degrees, for the texts' own direction.
        gp_Trsf2d place, turn;
        place.SetTranslation(gp_Pnt2d(0, 0), p);
        turn.SetRotation(p, angle * PI180);
        return FeatureResolver::ResolveDimensionText(nullptr, &dimension, &text, p, angle, place, turn,
            ResolveRecorder::Proc, &recorder, recorder.User2(), 1.0);
    }
    static int Frame(const Dimension2dFeatureBase& dimension, const gp_Pnt2d& c1, const gp_Pnt2d& c2,
        const gp_Pnt2d& c3, const gp_Pnt2d& c4, ResolveRecorder& recorder)
    {
        return FeatureResolver::ResolveDimTextPolyLine(nullptr, &dimension, c1, c2, c3, c4, ResolveRecorder::Proc,
            &recorder, recorder.User2());
    }
    static int Lead(const Feature2dBase& from, const gp_Pnt2d& start, const gp_Pnt2d& corner1, const gp_Pnt2d& corner2,
        ResolveRecorder& recorder)
    {
        return FeatureResolver::ResolveDimTextLead(nullptr, &from, start, corner1, corner2, ResolveRecorder::Proc,
            &recorder, recorder.User2());
    }
};

namespace {

using Access = DimensionResolverTestAccess;
using Part = DimensionText;

class FeatureResolverDimensionTextTest : public ::testing::Test {
protected:
    FeatureResolverDimensionTextTest()
    {
        // The dimension and its text have different colours, so a test can tell which of the two a
        // piece took.
        d.SetValueTextHeight(2.5);
        d.SetValueText("25.00");
        d.SetColorNo(3);
        d.SetDimTextColorNo(7);
        d.SetRecordID(12);
        d.SetLayerID(4);
    }

    // Skips pieces of other kinds, so the result shows the order of the texts alone.
    std::vector<std::string> Texts(const ResolveRecorder& recorder) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < recorder.Count(); ++i) {
            if (recorder.At(i).GetFeatureType() == FeatureTypeText)
                texts.push_back(CStringToUtf8(recorder.As<Text2dFeature>(i).GetText()));
        }
        return texts;
    }

    FixedTextMeasurer measurer;
    LinearDimension2dFeature d;
    const gp_Pnt2d p{10, 5};
};

TEST_F(FeatureResolverDimensionTextTest, ValueAloneIsOneTextAtItsTurnedPosition)
{
    // Composed once, before the colour flag changes. Both passes use it, so the colour must be
    // chosen when the text is resolved, not when it is composed.
    const DimensionText text(-1, gp_Pnt2d(0, 0), &d);
    for (int different : {0, 1}) {
        d.SetDimTextColorDifferentDim(different);
        ResolveRecorder recorder;
        EXPECT_EQ(Access::Text(d, text, p, 30, recorder), 1);
        ASSERT_EQ(recorder.Count(), 1);
        const Text2dFeature& t = recorder.As<Text2dFeature>(0);
        EXPECT_EQ(t.GetText(), "25.00");
        EXPECT_EQ(t.GetAlignment(), LocateBottomLeft);
        EXPECT_DOUBLE_EQ(t.GetAngle(), 30);
        EXPECT_DOUBLE_EQ(t.GetTextHeight(), 2.5);
        // The value starts a quarter of its height, 2.5 / 4 = 0.625, in from p both ways, and that
        // offset turns with the text.
        const gp_Pnt2d expected = gp_Pnt2d(p.X() + 0.625, p.Y() + 0.625).Rotated(p, 30 * PI180);
        ExpectPoint(t.GetPoint(), expected.X(), expected.Y());
        EXPECT_EQ(t.GetColorNo(), different ? 7 : 3);
        EXPECT_EQ(t.GetRecordID(), 12);
        EXPECT_EQ(t.GetLayerID(), 4);
    }
}

TEST_F(FeatureResolverDimensionTextTest, BoxedValueAlsoHandsItsFrame)
{
    d.SetToleranceType(DimToleranceTheoretical);
    const DimensionText text(-1, gp_Pnt2d(0, 0), &d);
    ResolveRecorder recorder;
    EXPECT_EQ(Access::Text(d, text, p, 90, recorder), 1);
    ASSERT_EQ(recorder.Types(), (std::vector<FeatureType>{FeatureTypeText, FeatureTypeLine, FeatureTypeLine, FeatureTypeLine, FeatureTypeLine}));
    gp_Pnt2d c[4];
    // The frame is the composed text's full width and height with no extra offset, turned about p
    // like the text.
    DimensionTool::GetOffsetSquare(p, 90, text.totalWidth, text.totalHeight, 0, c[0], c[1], c[2], c[3]);
    for (int i = 0; i < 4; ++i) {
        const Line2dFeature& line = recorder.As<Line2dFeature>(i + 1);
        ExpectPoint(line.GetStartPoint(), c[i].X(), c[i].Y());
        // The fourth edge runs back to the first corner, hence the remainder.
        ExpectPoint(line.GetEndPoint(), c[(i + 1) % 4].X(), c[(i + 1) % 4].Y());
        EXPECT_EQ(line.GetLineTypeNo(), 1);
        EXPECT_EQ(line.GetColorNo(), 3);
        EXPECT_EQ(line.GetRecordID(), 12);
    }

    // A stop in the frame stops at once.
    ResolveRecorder stopping(2);
    EXPECT_EQ(Access::Text(d, text, p, 90, stopping), 0);
    EXPECT_EQ(stopping.Count(), 3);
}

TEST_F(FeatureResolverDimensionTextTest, PartsComeInRowOrderAndAStopEndsThem)
{
    d.SetPreAddText("M");
    d.SetToleranceType(DimToleranceTwoTier);
    d.SetTolerance1(0.1);
    d.SetTolerance2(-0.2);
    d.SetToleranceAddParenthesis(1);
    d.SetAfterAddText1("A");
    // Composed after the setters above, since it takes its parts from the dimension.
    const DimensionText text(-1, gp_Pnt2d(0, 0), &d);
    ResolveRecorder recorder;
    EXPECT_EQ(Access::Text(d, text, p, 0, recorder), 1);
    EXPECT_EQ(Texts(recorder), (std::vector<std::string>{"M", "25.00", "(", "+0.10", "-0.20", ")", "A"}));
    // Each at its composed place and size.
    const Text2dFeature& open = recorder.As<Text2dFeature>(2);
    ExpectPoint(open.GetPoint(), p.X() + text.PartPosition(Part::LeftParenthesis).X(),
        p.Y() + text.PartPosition(Part::LeftParenthesis).Y());
    EXPECT_DOUBLE_EQ(open.GetTextHeight(), text.PartHeight(Part::LeftParenthesis));

    ResolveRecorder stopping(0);
    EXPECT_EQ(Access::Text(d, text, p, 0, stopping), 0);
    EXPECT_EQ(stopping.Count(), 1);
}

TEST_F(FeatureResolverDimensionTextTest, EmptyValueResolvesOnlyWhenHandTyped)
{
    d.SetValueText("");
    // An empty value typed by hand is a valid choice and succeeds with nothing drawn. In the other
    // mode an empty value gives 0. In both cases the callback isn't called.
    d.SetValueTextManualMode(1);
    const DimensionText manual(-1, gp_Pnt2d(0, 0), &d);
    ResolveRecorder recorder;
    EXPECT_EQ(Access::Text(d, manual, p, 0, recorder), 1);
    EXPECT_EQ(recorder.Count(), 0);

    d.SetValueTextManualMode(0);
    const DimensionText measured(-1, gp_Pnt2d(0, 0), &d);
    EXPECT_EQ(Access::Text(d, measured, p, 0, recorder), 0);
    EXPECT_EQ(recorder.Count(), 0);
}

TEST_F(FeatureResolverDimensionTextTest, FrameLeavesOutEdgesOfNoLength)
{
    const gp_Pnt2d a(0, 0), b(4, 0), c(4, 2);
    ResolveRecorder recorder;
    // The first two corners are the same, so that edge is dropped and the first line recorded is
    // the one from (0, 0) to (4, 2). The remaining edges still close the frame.
    EXPECT_EQ(Access::Frame(d, a, a, c, gp_Pnt2d(0, 2), recorder), 1);
    ASSERT_EQ(recorder.Count(), 3);
    ExpectPoint(recorder.As<Line2dFeature>(0).GetStartPoint(), 0, 0);
    ExpectPoint(recorder.As<Line2dFeature>(0).GetEndPoint(), 4, 2);

    ResolveRecorder none;
    // With all four corners in one point no edge is left, which still counts as success.
    EXPECT_EQ(Access::Frame(d, b, b, b, b, none), 1);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(FeatureResolverDimensionTextTest, LeaderRunsToTheNearerCornerAndAlongTheLowerEdge)
{
    // A plain line is the source here: the leader takes its common part from whatever feature it
    // is given, not only from a dimension.
    Line2dFeature from;
    from.SetFeatureNo(4);
    from.SetRecordID(8);
    from.SetColorNo(5);
    from.SetColor(0x00FF00);
    from.SetLineTypeNo(3);
    from.SetLineWidthNo(2);
    from.SetLineWidth(0.35);
    from.SetLayerID(9);
    // The expected path goes from the start to the nearer corner, then on to the other. From (7,
    // 0), the corner at x = 5 is nearer than the one at x = 2, so the edge is run backwards. At x
    // = 3.5 both are 1.5 away sideways, and the second argument wins. A start on a corner would
    // give a first segment of no length, so that point appears once.
    const gp_Pnt2d left(2, 1), right(5, 1);
    const struct Case {
        const char* what;
        gp_Pnt2d start, corner1, corner2;
        TColgp_SequenceOfPnt2d points;
    } cases[] = {
        {"from the left", {0, 0}, left, right, Points({{0, 0}, {2, 1}, {5, 1}})},
        {"corners swapped", {0, 0}, right, left, Points({{0, 0}, {2, 1}, {5, 1}})},
        {"from the right", {7, 0}, left, right, Points({{7, 0}, {5, 1}, {2, 1}})},
        {"a tie takes the second corner", {3.5, 0}, left, right, Points({{3.5, 0}, {5, 1}, {2, 1}})},
        {"from the corner", {2, 1}, left, right, Points({{2, 1}, {5, 1}})},
    };
    for (const Case& c : cases) {
        ResolveRecorder recorder;
        EXPECT_EQ(Access::Lead(from, c.start, c.corner1, c.corner2, recorder), 1) << c.what;
        ASSERT_EQ(recorder.Count(), 1) << c.what;
        const Polyline2dFeature& lead = recorder.As<Polyline2dFeature>(0);
        SCOPED_TRACE(c.what);
        ASSERT_EQ(lead.GetPointSize(), c.points.Length());
        for (int i = 1; i <= c.points.Length(); ++i)
            ExpectPoint(lead.GetPoint(i), c.points.Value(i).X(), c.points.Value(i).Y());
        EXPECT_EQ(lead.GetFeatureNo(), 4);
        EXPECT_EQ(lead.GetRecordID(), 8);
        EXPECT_EQ(lead.GetColorNo(), 5);
        EXPECT_EQ(lead.GetColor(), 0x00FF00u);
        EXPECT_EQ(lead.GetLineTypeNo(), 3);
        EXPECT_EQ(lead.GetLineWidthNo(), 2);
        EXPECT_DOUBLE_EQ(lead.GetLineWidth(), 0.35);
        EXPECT_EQ(lead.GetLayerID(), 9);
    }

    ResolveRecorder stopping(0);
    EXPECT_EQ(Access::Lead(from, gp_Pnt2d(0, 0), left, right, stopping), 0);
    // With all three points the same there is nothing to draw, yet the result is 1, unlike the
    // refused call above.
    ResolveRecorder none;
    EXPECT_EQ(Access::Lead(from, left, left, left, none), 1);
    EXPECT_EQ(none.Count(), 0);
}

class ResolveSeparateArcByBoxTest : public ::testing::Test {
protected:
    ResolveSeparateArcByBoxTest()
    {
        // No centre is set; the expected angles below are those of a unit half circle round the
        // origin.
        arc.SetRadius(1.0);
        arc.SetAngle(0, 180);
        arc.SetColorNo(6);
        arc.SetRecordID(21);
        arc.SetLineTypeNo(2);
    }

    // Takes two opposite corners and derives the other two, so the four are passed in order round
    // an upright box.
    int Resolve(ResolveRecorder& recorder, int pieces, const gp_Pnt2d& b1, const gp_Pnt2d& b3) const
    {
        return FeatureResolver::ResolveSeparateArcByBox(nullptr, &arc, b1, gp_Pnt2d(b3.X(), b1.Y()), b3,
            gp_Pnt2d(b1.X(), b3.Y()), pieces, ResolveRecorder::Proc, &recorder,
            recorder.User2());
    }

    // Checks the radius and common part too, since each piece must differ from the source arc in
    // its angles only.
    static void ExpectArc(const ResolveRecorder& recorder, int i, double start, double end)
    {
        const Arc2dFeature& a = recorder.As<Arc2dFeature>(i);
        EXPECT_NEAR(a.GetStartAngle(), start, 1e-9) << i;
        EXPECT_NEAR(a.GetEndAngle(), end, 1e-9) << i;
        EXPECT_DOUBLE_EQ(a.GetRadius(), 1.0);
        EXPECT_EQ(a.GetColorNo(), 6);
        EXPECT_EQ(a.GetRecordID(), 21);
        EXPECT_EQ(a.GetLineTypeNo(), 2);
    }

    Arc2dFeature arc;
    const gp_Pnt2d top1{-0.5, 0.5}, top3{0.5, 1.5}; // a box round (0, 1)
};

TEST_F(ResolveSeparateArcByBoxTest, TwoPiecesAsSelected)
{
    {
        // The box sides x = 0.5 and x = -0.5 meet the unit circle at cos = 0.5 and -0.5, that is
        // at 60 and 120 degrees. The part between them is left out.
        ResolveRecorder recorder;
        EXPECT_EQ(Resolve(recorder, 0, top1, top3), 1);
        ASSERT_EQ(recorder.Count(), 2);
        ExpectArc(recorder, 0, 0, 60);
        ExpectArc(recorder, 1, 120, 180);
    }
    {
        // The pieces argument selects what is handed over: 0 both, 1 the first, 2 the second. The
        // value 3 gives 0 without a call.
        ResolveRecorder recorder;
        EXPECT_EQ(Resolve(recorder, 1, top1, top3), 1);
        ASSERT_EQ(recorder.Count(), 1);
        ExpectArc(recorder, 0, 0, 60);
    }
    {
        ResolveRecorder recorder;
        EXPECT_EQ(Resolve(recorder, 2, top1, top3), 1);
        ASSERT_EQ(recorder.Count(), 1);
        ExpectArc(recorder, 0, 120, 180);
    }
    {
        ResolveRecorder recorder;
        EXPECT_EQ(Resolve(recorder, 3, top1, top3), 0);
        EXPECT_EQ(recorder.Count(), 0);
    }
    {
        // A 0 for the first piece keeps the second from being handed over.
        ResolveRecorder stopping(0);
        EXPECT_EQ(Resolve(stopping, 0, top1, top3), 0);
        EXPECT_EQ(stopping.Count(), 1);
    }
}

TEST_F(ResolveSeparateArcByBoxTest, WholeArcOnePieceOrNothing)
{
    // A box that doesn't touch the arc leaves it in one piece.
    ResolveRecorder beside;
    EXPECT_EQ(Resolve(beside, 0, gp_Pnt2d(3, 3), gp_Pnt2d(4, 4)), 1);
    ASSERT_EQ(beside.Count(), 1);
    ExpectArc(beside, 0, 0, 180);

    // The arc's end at (-1, 0) lies in the box, whose top y = 0.5 cuts the circle at 150 degrees.
    // Only one piece is left, and it is handed over even though the second was asked for.
    ResolveRecorder endInside;
    EXPECT_EQ(Resolve(endInside, 2, gp_Pnt2d(-1.5, -0.5), gp_Pnt2d(-0.5, 0.5)), 1);
    ASSERT_EQ(endInside.Count(), 1);
    ExpectArc(endInside, 0, 0, 150);

    // Here the box covers the whole arc, so nothing is left and the result is 0.
    ResolveRecorder inside;
    EXPECT_EQ(Resolve(inside, 0, gp_Pnt2d(-2, -1), gp_Pnt2d(2, 2)), 0);
    EXPECT_EQ(inside.Count(), 0);

    Arc2dFeature point;
    point.SetAngle(0, 180); // radius 0
    // An arc of radius 0 is refused before the callback is reached.
    ResolveRecorder degenerate;
    EXPECT_EQ(FeatureResolver::ResolveSeparateArcByBox(nullptr, &point, top1, gp_Pnt2d(0.5, 0.5), top3,
                  gp_Pnt2d(-0.5, 1.5), 0, ResolveRecorder::Proc, &degenerate, degenerate.User2()),
        0);
    EXPECT_EQ(degenerate.Count(), 0);
}

} // namespace
