/*
 * Checks FeatureFilletting, which rounds the corner between two features with an arc of a given
 * radius, or with radius 0 brings them to a sharp corner. A call to FilletFeature takes both
 * features, a pick point on each, the radius and a trim mode, and returns 1 or 0; the arc and the
 * trimmed copies are then read from the tool through three getters. The picks decide which of
 * several solutions is taken and which part of a feature survives. The tool keeps its results
 * until the next call, which replaces them or, on failure, clears them.
 */
#include "EditToolTestUtil.h"

#include "BSplineCurve2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "FeatureCreator.h"
#include "FeatureFilletting.h"
#include "GeometryTestUtil.h"
#include "GeometryTool.h"
#include "PointMarker2dFeature.h"

#include <Geom2d_Curve.hxx>

using namespace edittest;

namespace {

using Tool = FeatureFilletting;

// The edittest:: qualifier is needed: inside this function the plain name finds this one-argument
// function first and hides the shared two-argument helper.
void ExpectNoResults(const Tool& tool)
{
    edittest::ExpectNoResults(tool, &Tool::GetFilletFeature);
}

} // namespace

TEST(FeatureFilletting, QuarterArcBetweenPerpendicularLines)
{
    const Line2dFeature first = Attributed(Line(0, 0, 10, 0));
    const Line2dFeature second = Attributed(Line(10, 0, 10, 10));
    Tool tool;
    // The lines meet at (10, 0). A circle of radius 5 touching both on the picked side has its
    // centre at (5, 5) and touches them at (5, 0) and (10, 5), which seen from the centre are 270
    // and 0 degrees.
    ASSERT_EQ(tool.FilletFeature(&first, gp_Pnt2d(2, 0), &second, gp_Pnt2d(10, 8), 5, Tool::TrimBoth), 1);
    // Counter-clockwise from the touching point on the first line to the one on the second.
    ExpectArc(tool.GetFilletFeature(), gp_Pnt2d(5, 5), 5, 270, 0, ArcDirectionCounterClockwise);
    // The arc has the colour of a default line, while the trimmed features carry over the common
    // part of their own input.
    EXPECT_EQ(tool.GetFilletFeature()->GetColorNo(), Line2dFeature().GetColorNo());
    ExpectLine(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), gp_Pnt2d(5, 0));
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(10, 5), gp_Pnt2d(10, 10));
    EXPECT_TRUE(SameCommonPart(tool.GetTrimmedFeature1(), &first));
    EXPECT_TRUE(SameCommonPart(tool.GetTrimmedFeature2(), &second));
}

// The touching points (5, 0) and (10, 5) lie beyond the ends of both lines, which stop at x = 3
// and y = 7. Trimming moves the near end in either direction, so each line grows by 2 and its far
// end stays.
TEST(FeatureFilletting, ShortLinesAreExtendedToTheArc)
{
    const Line2dFeature first = Line(0, 0, 3, 0);
    const Line2dFeature second = Line(10, 7, 10, 10);
    Tool tool;
    ASSERT_EQ(tool.FilletFeature(&first, gp_Pnt2d(1, 0), &second, gp_Pnt2d(10, 9), 5, Tool::TrimBoth), 1);
    ExpectArc(tool.GetFilletFeature(), gp_Pnt2d(5, 5), 5, 270, 0, ArcDirectionCounterClockwise);
    ExpectLine(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), gp_Pnt2d(5, 0));
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(10, 5), gp_Pnt2d(10, 10));
}

// Four circles of radius 2 touch both lines, with centres at (2, 2), (-2, 2), (-2, -2) and (2,
// -2). The signs of the picks select one, and each line keeps the side its pick lies on.
TEST(FeatureFilletting, CrossingLinesTakeTheSolutionInThePicksQuarter)
{
    const Line2dFeature horizontal = Line(-10, 0, 10, 0);
    const Line2dFeature vertical = Line(0, -10, 0, 10);
    struct Case {
        double sx, sy;
    };
    for (const Case& c : {Case{1, 1}, Case{-1, 1}, Case{-1, -1}, Case{1, -1}}) {
        SCOPED_TRACE(testing::Message() << "quarter " << c.sx << ", " << c.sy);
        Tool tool;
        ASSERT_EQ(tool.FilletFeature(&horizontal, gp_Pnt2d(5 * c.sx, 0), &vertical,
                      gp_Pnt2d(0, 5 * c.sy), 2, Tool::TrimBoth),
            1);
        const auto* arc = static_cast<const Arc2dFeature*>(tool.GetFilletFeature());
        ASSERT_NE(arc, nullptr);
        EXPECT_TRUE(Near(arc->GetCenterPoint(), gp_Pnt2d(2 * c.sx, 2 * c.sy), 1e-7));
        // The arc starts on the first feature in all four quarters, whatever its direction.
        EXPECT_TRUE(Near(arc->GetStartPoint(), gp_Pnt2d(2 * c.sx, 0), 1e-7));
        // The kept part still runs the way of the input line: for a pick on the left it is (-10,
        // 0) to (-2, 0), not the reverse.
        ExpectLine(tool.GetTrimmedFeature1(), c.sx > 0 ? gp_Pnt2d(2, 0) : gp_Pnt2d(-10, 0),
            c.sx > 0 ? gp_Pnt2d(10, 0) : gp_Pnt2d(-2, 0));
        ExpectLine(tool.GetTrimmedFeature2(), c.sy > 0 ? gp_Pnt2d(0, 2) : gp_Pnt2d(0, -10),
            c.sy > 0 ? gp_Pnt2d(0, 10) : gp_Pnt2d(0, -2));
    }
}

TEST(FeatureFilletting, TrimModeChoosesTheTrimmedFeatures)
{
    const Line2dFeature first = Line(0, 0, 10, 0);
    const Line2dFeature second = Line(10, 0, 10, 10);
    struct Case {
        // Kept as an int so that the table can hold 7, which is no named mode. It trims nothing,
        // like TrimNone, and the call still succeeds and makes the arc.
        int mode;
        bool first, second;
    };
    for (const Case& c : {Case{Tool::TrimBoth, true, true}, Case{Tool::TrimFirst, true, false},
             Case{Tool::TrimNone, false, false}, Case{7, false, false}}) {
        SCOPED_TRACE(c.mode);
        Tool tool;
        ASSERT_EQ(tool.FilletFeature(&first, gp_Pnt2d(2, 0), &second, gp_Pnt2d(10, 8), 5,
                      static_cast<Tool::TrimMode>(c.mode)),
            1);
        EXPECT_NE(tool.GetFilletFeature(), nullptr);
        EXPECT_EQ(tool.GetTrimmedFeature1() != nullptr, c.first);
        EXPECT_EQ(tool.GetTrimmedFeature2() != nullptr, c.second);
    }
}

TEST(FeatureFilletting, FullCircleIsNeverTrimmed)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    const Line2dFeature line = Line(-10, 7, 10, 7);
    Tool tool;
    // The gap between the circle's top at y = 5 and the line at y = 7 is 2, so a fillet of radius
    // 1 fits with its centre at (0, 6): 5 + 1 from the circle's centre and 1 below the line.
    ASSERT_EQ(tool.FilletFeature(&circle, gp_Pnt2d(0, 5), &line, gp_Pnt2d(0, 7), 1, Tool::TrimBoth), 1);
    const auto* arc = static_cast<const Arc2dFeature*>(tool.GetFilletFeature());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(Near(arc->GetCenterPoint(), gp_Pnt2d(0, 6), 1e-7));
    // A full circle has no end to move, so even TrimBoth gives no trimmed copy of it. A null here
    // doesn't mean failure; the return value tells.
    EXPECT_EQ(tool.GetTrimmedFeature1(), nullptr);
    EXPECT_NE(tool.GetTrimmedFeature2(), nullptr);
}

TEST(FeatureFilletting, ClockwiseArcKeepsItsPickedPartAndDirection)
{
    // The quarter of radius 10 from 90 degrees clockwise to 0, ending on the line.
    const Arc2dFeature arc = Arc(0, 0, 10, 90, 0, ArcDirectionClockwise);
    const Line2dFeature line = Line(0, 0, 20, 0);
    Tool tool;
    ASSERT_EQ(tool.FilletFeature(&arc, gp_Pnt2d(7.07, 7.07), &line, gp_Pnt2d(4, 0), 1, Tool::TrimBoth), 1);
    // Inside the circle: centre 9 from the origin and 1 above the line.
    const gp_Pnt2d centre(std::sqrt(80.0), 1);
    // The arcs touch on the ray from the origin through the fillet's centre. That centre is 10 - 1
    // = 9 away and 1 above the axis, so its x is sqrt(81 - 1), about 8.94, and the angle is about
    // 6.38 degrees.
    const double touch = GeometryTool::RadianToDegree(std::atan2(1.0, std::sqrt(80.0)));
    const auto* fillet = static_cast<const Arc2dFeature*>(tool.GetFilletFeature());
    ASSERT_NE(fillet, nullptr);
    EXPECT_TRUE(Near(fillet->GetCenterPoint(), centre, 1e-7));
    EXPECT_NEAR(fillet->GetRadius(), 1, 1e-9);
    EXPECT_TRUE(Near(fillet->GetStartPoint(), gp_Pnt2d(10 * std::cos(touch * M_PI / 180), 10 * std::sin(touch * M_PI / 180)), 1e-6));
    // The trimmed arc keeps its start at 90 degrees and its clockwise direction; the end moves
    // from 0 back to the touching angle.
    ExpectArc(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), 10, 90, touch, ArcDirectionClockwise);
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(0, 0), gp_Pnt2d(std::sqrt(80.0), 0));
}

TEST(FeatureFilletting, LineAndBSplineCurve)
{
    TColgp_SequenceOfPnt2d points;
    // The points run from (0, 5) to (12, 5 + sin 4), and the curve passes above the line's upper
    // end at (6, 3).
    for (int i = 0; i < 5; ++i)
        points.Append(gp_Pnt2d(3.0 * i, 5 + std::sin(i)));
    std::unique_ptr<Feature2dBase> spline(
        FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(points, 0));
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->GetFeatureType(), FeatureTypeBSplineCurve);
    const Line2dFeature line = Line(6, -5, 6, 3);
    Tool tool;
    // The pick at x = 4 lies left of the line, so the fillet goes on that side and the part of the
    // curve from its start is kept.
    ASSERT_EQ(tool.FilletFeature(&line, gp_Pnt2d(6, 2), spline.get(), gp_Pnt2d(4, 5.9), 1, Tool::TrimBoth), 1);
    const auto* fillet = static_cast<const Arc2dFeature*>(tool.GetFilletFeature());
    ASSERT_NE(fillet, nullptr);
    EXPECT_NEAR(fillet->GetRadius(), 1, 1e-7);
    // The line is extended up to the arc; the curve keeps its part on the pick's side.
    ExpectLine(tool.GetTrimmedFeature1(), gp_Pnt2d(6, -5), fillet->GetStartPoint(), 1e-6);
    const auto* trimmed = tool.GetTrimmedFeature2();
    ASSERT_NE(trimmed, nullptr);
    ASSERT_EQ(trimmed->GetFeatureType(), FeatureTypeBSplineCurve);
    const Handle(Geom2d_Curve) curve =
        Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(trimmed));
    ASSERT_FALSE(curve.IsNull());
    // The kept part begins at the first interpolated point, (0, 5 + sin 0), and ends where the
    // fillet ends, as the arc runs from the first feature to the second.
    EXPECT_TRUE(Near(curve->Value(curve->FirstParameter()), gp_Pnt2d(0, 5), 1e-6));
    EXPECT_TRUE(Near(curve->Value(curve->LastParameter()), fillet->GetEndPoint(), 1e-6));
}

TEST(FeatureFilletting, RadiusZeroExtendsLinesToTheirCorner)
{
    const Line2dFeature first = Line(0, 0, 5, 0);
    const Line2dFeature second = Line(10, 3, 10, 10);
    Tool tool;
    ASSERT_EQ(tool.FilletFeature(&first, gp_Pnt2d(2, 0), &second, gp_Pnt2d(10, 8), 0, Tool::TrimBoth), 1);
    // With radius 0 the call succeeds without an arc, so callers must expect a null fillet even
    // when it returns 1.
    EXPECT_EQ(tool.GetFilletFeature(), nullptr);
    ExpectLine(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10));

    // Crossing lines keep their picked sides.
    const Line2dFeature horizontal = Line(-10, 0, 10, 0);
    const Line2dFeature vertical = Line(0, -10, 0, 10);
    // The same tool is used again: this call replaces the results of the one before.
    ASSERT_EQ(tool.FilletFeature(&horizontal, gp_Pnt2d(5, 0), &vertical, gp_Pnt2d(0, -5), 0, Tool::TrimBoth), 1);
    ExpectLine(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(0, -10), gp_Pnt2d(0, 0));
}

// The line x = -3 meets the arc's circle at (-3, 4) and (-3, -4). The corner is the one near the
// ends of both features: the arc grows past 90 to about 126.87 degrees, and the line is extended
// down from y = 5 to y = 4.
TEST(FeatureFilletting, RadiusZeroExtendsAnArcAlongItsCircle)
{
    const Arc2dFeature arc = Arc(0, 0, 5, 0, 90);
    const Line2dFeature line = Line(-3, 5, -3, 10);
    Tool tool;
    ASSERT_EQ(tool.FilletFeature(&arc, gp_Pnt2d(3.54, 3.54), &line, gp_Pnt2d(-3, 8), 0, Tool::TrimBoth), 1);
    const double corner = GeometryTool::RadianToDegree(std::atan2(4.0, -3.0));
    ExpectArc(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), 5, 0, corner, ArcDirectionCounterClockwise);
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(-3, 4), gp_Pnt2d(-3, 10));
}

TEST(FeatureFilletting, RadiusZeroOnAnArcAcrossZeroDegreesKeepsThePickedSide)
{
    // The arc runs from 300 to 60 degrees; the line meets its circle at 0 and 270 degrees.
    const Arc2dFeature arc = Arc(0, 0, 5, 300, 60);
    const Line2dFeature line = Line(6, 1, 10, 5);
    Tool tool;
    // The pick is at about 330 degrees, before the corner at 0, so 300 to 0 remains. The sweep
    // passes through 0, so angles can't be compared as plain numbers: 0 lies inside the arc
    // although it is less than 300. The other meeting point, at 270, is off the arc.
    ASSERT_EQ(tool.FilletFeature(&arc, gp_Pnt2d(4.33, -2.5), &line, gp_Pnt2d(8, 3), 0, Tool::TrimBoth), 1);
    ExpectArc(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), 5, 300, 0, ArcDirectionCounterClockwise);
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(5, 0), gp_Pnt2d(10, 5));
    // Picked on the other side of the corner, the part from 0 to 60 degrees remains.
    ASSERT_EQ(tool.FilletFeature(&arc, gp_Pnt2d(4.33, 2.5), &line, gp_Pnt2d(8, 3), 0, Tool::TrimBoth), 1);
    ExpectArc(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), 5, 0, 60, ArcDirectionCounterClockwise);
}

TEST(FeatureFilletting, FailuresLeaveNoResults)
{
    const Line2dFeature first = Line(0, 0, 10, 0);
    const Line2dFeature second = Line(10, 0, 10, 10);
    const Line2dFeature parallel = Line(0, 4, 10, 4);
    const geometrytest::StubFeature bezier(FeatureTypeBezierCurve);
    const PointMarker2dFeature marker;
    struct Case {
        const char* name;
        const Feature2dBase* other;
        double radius;
    };
    // Parallel lines have no corner for radius 0, and as they are 4 apart, a circle touching both
    // would need radius 2, so 1 has no solution.
    for (const Case& c : {Case{"parallel lines, radius 0", &parallel, 0},
             Case{"no solution of the radius", &parallel, 1}, Case{"negative radius", &second, -1},
             Case{"Bezier curve", &bezier, 1}, Case{"point marker", &marker, 1}, Case{"null", nullptr, 1}}) {
        SCOPED_TRACE(c.name);
        Tool tool;
        // A successful call comes first so that the tool holds results; without it the check below
        // would pass even if a failure left old ones behind.
        ASSERT_EQ(tool.FilletFeature(&first, gp_Pnt2d(2, 0), &second, gp_Pnt2d(10, 8), 5, Tool::TrimBoth), 1);
        EXPECT_EQ(tool.FilletFeature(&first, gp_Pnt2d(2, 0), c.other, gp_Pnt2d(5, 4), c.radius, Tool::TrimBoth), 0);
        ExpectNoResults(tool);
    }
}

TEST(FeatureFilletting, CopiesOwnCopiesOfTheResults)
{
    const Line2dFeature first = Line(0, 0, 10, 0);
    const Line2dFeature second = Line(10, 0, 10, 10);
    Tool tool;
    // TrimFirst leaves the second trimmed feature null, so copying has to cope with a missing
    // result too.
    ASSERT_EQ(tool.FilletFeature(&first, gp_Pnt2d(2, 0), &second, gp_Pnt2d(10, 8), 5, Tool::TrimFirst), 1);
    Tool copy(tool);
    Tool assigned;
    assigned = tool;
    for (const Tool* other : {&copy, &assigned}) {
        ASSERT_NE(other->GetFilletFeature(), nullptr);
        // Different addresses show that the copies are deep. Shared pointers to one result would
        // leave two tools owning the same object.
        EXPECT_NE(other->GetFilletFeature(), tool.GetFilletFeature());
        EXPECT_NE(other->GetTrimmedFeature1(), tool.GetTrimmedFeature1());
        ExpectLine(other->GetTrimmedFeature1(), gp_Pnt2d(0, 0), gp_Pnt2d(5, 0));
        EXPECT_EQ(other->GetTrimmedFeature2(), nullptr);
    }
    const Tool& self = assigned;
    // Self-assignment must keep the results: an operator that freed its own before copying would
    // read what it had just deleted.
    assigned = self;
    ExpectLine(assigned.GetTrimmedFeature1(), gp_Pnt2d(0, 0), gp_Pnt2d(5, 0));
}
