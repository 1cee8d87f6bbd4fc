/*
 * Checks how FeatureSelector decides whether a feature lies inside, crosses, contains or misses a
 * pick shape, or leaves the question undetermined. The tests reach the matching through a test
 * peer that builds the picks and calls the match with given options, while the last test uses the
 * public polygon pick. Simple shapes need no document. Groups and leads are first stored through a
 * fixture, because without a record the match raises an exception. Hatches and regions need a
 * view, whose scale also sets how finely curved outlines are sampled.
 */
#include "Arrow2dFeature.h"
#include "Balloon2dFeature.h"
#include "DocumentFeatureTestUtil.h"
#include "Draw2dView.h"
#include "Draw2dViewTestUtil.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureSelectorTestPeer.h"
#include "FixedTextMeasurer.h"
#include "GroupComponentTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "MfcTestUtil.h"
#include "PointMarker2dFeature.h"
#include "RegionTestUtil.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Peer = FeatureSelectorTestPeer;
using Pick = FeatureSelectorTestPeer::Pick;

// Builds lines without naming a layer. Tests that depend on layers call grouptest::Line by its
// full name instead.
Line2dFeature Line(double x1, double y1, double x2, double y2)
{
    return regiontest::Line(x1, y1, x2, y2);
}

// The five shapes, all around the square (-1, -1) to (1, 1): a point pick at the origin, a
// rectangle, a polygon, a line and a polyline across it.
std::vector<Pick> ShapesAroundOrigin()
{
    return {
        Peer::Point(0, 0, 1),
        Peer::Rectangle(-1, -1, 1, 1),
        Peer::Polygon({gp_Pnt2d(-1, -1), gp_Pnt2d(1, -1), gp_Pnt2d(1, 1), gp_Pnt2d(-1, 1)}),
        Peer::Line(-1, -1, 1, 1),
        Peer::Polyline({gp_Pnt2d(-1, -1), gp_Pnt2d(1, -1), gp_Pnt2d(1, 1)}),
    };
}

// Matches with the default options and returns the answers in the order of the picks, so a test
// can compare a whole row at once.
std::vector<FeatureMatchType> MatchAll(const Feature2dBase& feature, const std::vector<Pick>& picks)
{
    std::vector<FeatureMatchType> answers;
    for (const Pick& pick : picks)
        answers.push_back(Peer::Match(feature, pick));
    return answers;
}

// Boundary mode without a document, a view or an abort callback. The fields are, in order,
// document, view, layer, boundary mode and abort callback.
const MatchOptions kBoundary{nullptr, nullptr, 0, true, nullptr};

} // namespace

TEST(FeatureSelectorPicks, ShapesFollowTheirPickTable)
{
    // A point pick becomes a closed square around the click, reaching 0.5 to each side. It has
    // five points because the first is repeated at the end, and it runs from the top left corner
    // (1.5, 3.5) to the bottom right one (2.5, 2.5) at index 3; indexes start at 1.
    const Pick point = Peer::Point(2, 3, 0.5);
    ASSERT_EQ(point.polyline.Length(), 5);
    EXPECT_TRUE(point.polyline.First().IsEqual(gp_Pnt2d(1.5, 3.5), 1e-12));
    EXPECT_TRUE(point.polyline.Value(3).IsEqual(gp_Pnt2d(2.5, 2.5), 1e-12));
    EXPECT_TRUE(point.polyline.Last().IsEqual(point.polyline.First(), 0));
    EXPECT_TRUE(point.point.IsEqual(gp_Pnt2d(2, 3), 0)); // the click point
    EXPECT_FALSE(point.box.IsOut(gp_Pnt2d(2.5, 3.5)));
    EXPECT_TRUE(point.box.IsOut(gp_Pnt2d(2.6, 3)));

    // The corners are given as bottom right and top left, yet the outline starts at the top left
    // (0, 2) and goes on to (4, 2), so the order in which the user drags does not matter. The
    // pick's point is that first corner, whereas a point pick keeps the click itself.
    const Pick rectangle = Peer::Rectangle(4, 0, 0, 2);
    ASSERT_EQ(rectangle.polyline.Length(), 5);
    EXPECT_TRUE(rectangle.polyline.First().IsEqual(gp_Pnt2d(0, 2), 0));
    EXPECT_TRUE(rectangle.polyline.Value(2).IsEqual(gp_Pnt2d(4, 2), 0));
    EXPECT_TRUE(rectangle.point.IsEqual(gp_Pnt2d(0, 2), 0));

    // Three corners give four points, since a polygon is closed by repeating its first one. Lines
    // and polylines stay open and keep their own count.
    const Pick polygon = Peer::Polygon({gp_Pnt2d(0, 0), gp_Pnt2d(4, 0), gp_Pnt2d(0, 4)});
    EXPECT_EQ(polygon.polyline.Length(), 4);
    EXPECT_TRUE(polygon.polyline.Last().IsEqual(gp_Pnt2d(0, 0), 0));
    EXPECT_EQ(Peer::Line(0, 0, 1, 1).polyline.Length(), 2);
    EXPECT_EQ(Peer::Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)}).polyline.Length(), 3);
}

TEST(FeatureSelectorMatch, PointPicksOfLinesAndCircles)
{
    // A long line whose start lies far away: only a crossing square hits it.
    const Line2dFeature line = Line(-1000, 0, 1000, 0);
    // The square reaches from y -0.5 to 1.5 and so meets the line at y 0. The next one reaches
    // from 2 to 4 and misses it.
    EXPECT_EQ(Peer::Match(line, Peer::Point(0, 0.5, 1)), FeatureMatchCrossing);
    EXPECT_EQ(Peer::Match(line, Peer::Point(0, 3, 1)), FeatureMatchOutside);

    // A tiny circle inside the aperture: its start point lies in the pick box.
    const Circle2dFeature tiny = regiontest::Circle(0, 0, 0.1);
    EXPECT_EQ(Peer::Match(tiny, Peer::Point(0, 0, 1)), FeatureMatchInside);
    // With boundary mode its area holds the click point, not the square's corner.
    EXPECT_EQ(Peer::Match(tiny, Peer::Point(0, 0, 1), kBoundary), FeatureMatchInside);

    const Circle2dFeature circle = regiontest::Circle(0, 0, 10);
    // The small square at (2, 0) touches nothing of a circle of radius 10. In boundary mode the
    // circle counts as an area, and the same click is inside it. At (10, 0) the square straddles
    // the curve itself.
    EXPECT_EQ(Peer::Match(circle, Peer::Point(2, 0, 0.5)), FeatureMatchOutside);
    EXPECT_EQ(Peer::Match(circle, Peer::Point(2, 0, 0.5), kBoundary), FeatureMatchInside);
    EXPECT_EQ(Peer::Match(circle, Peer::Point(20, 0, 0.5), kBoundary), FeatureMatchOutside);
    EXPECT_EQ(Peer::Match(circle, Peer::Point(10, 0, 0.5)), FeatureMatchCrossing);

    Ellipse2dFeature ellipse;
    ASSERT_EQ(ellipse.SetRadius(10, 5), 1);
    // After the turn, (0, 8) is within the half length of 10 along y and (7, 0) is beyond the half
    // width of 5 along x. Ignoring the angle would swap the two answers.
    ellipse.SetAngle(90); // major axis along y
    EXPECT_EQ(Peer::Match(ellipse, Peer::Point(0, 8, 0.5), kBoundary), FeatureMatchInside);
    EXPECT_EQ(Peer::Match(ellipse, Peer::Point(7, 0, 0.5), kBoundary), FeatureMatchOutside);
}

TEST(FeatureSelectorMatch, EdgesAlongTheRectangleDoNotCross)
{
    // Parallel segments never cross: the start point decides.
    EXPECT_EQ(Peer::Match(Line(2, 0, 8, 0), Peer::Rectangle(0, 0, 10, 5)), FeatureMatchInside);
    // Beyond the corners the line meets the ends of the side edges.
    EXPECT_EQ(Peer::Match(Line(-5, 0, 15, 0), Peer::Rectangle(0, 0, 10, 5)), FeatureMatchCrossing);
    // Runs across the middle of the rectangle and cuts both side edges, although both of its ends
    // lie outside.
    EXPECT_EQ(Peer::Match(Line(-5, 1, 15, 1), Peer::Rectangle(0, 0, 10, 5)), FeatureMatchCrossing);

    const Polyline2dFeature polyline = regiontest::Polyline({gp_Pnt2d(1, 1), gp_Pnt2d(3, 1), gp_Pnt2d(3, 20)});
    // The last segment climbs to y 20 and cuts the top edge at y 5. With the top at 30 nothing is
    // cut, and the start point (1, 1) makes the answer inside.
    EXPECT_EQ(Peer::Match(polyline, Peer::Rectangle(0, 0, 10, 5)), FeatureMatchCrossing);
    EXPECT_EQ(Peer::Match(polyline, Peer::Rectangle(0, 0, 10, 30)), FeatureMatchInside);
}

TEST(FeatureSelectorMatch, StartPointRuleByShape)
{
    PointMarker2dFeature marker;
    ASSERT_EQ(marker.SetPoint(gp_Pnt2d(0.5, 0.5)), 1);
    // A marker has just a point, so shapes with an interior can answer inside or outside. A line
    // and a polyline enclose nothing and give undetermined.
    EXPECT_EQ(MatchAll(marker, ShapesAroundOrigin()), (std::vector<FeatureMatchType>{FeatureMatchInside, FeatureMatchInside, FeatureMatchInside, FeatureMatchUndetermined, FeatureMatchUndetermined}));
    ASSERT_EQ(marker.SetPoint(gp_Pnt2d(5, 5)), 1);
    EXPECT_EQ(MatchAll(marker, ShapesAroundOrigin()), (std::vector<FeatureMatchType>{FeatureMatchOutside, FeatureMatchOutside, FeatureMatchOutside, FeatureMatchUndetermined, FeatureMatchUndetermined}));
    // A polygon of no points holds nothing.
    ASSERT_EQ(marker.SetPoint(gp_Pnt2d(0, 0)), 1);
    EXPECT_EQ(Peer::Match(marker, Peer::Polygon({})), FeatureMatchOutside);
}

TEST(FeatureSelectorMatch, InfiniteLinesAndArrows)
{
    InfiniteLine2dFeature far;
    ASSERT_EQ(far.SetPoint(gp_Pnt2d(0, 100)), 1);
    ASSERT_EQ(far.SetDirection(gp_Dir2d(1, 0)), 1);
    // Where nothing is crossed, the point and rectangle picks answer outside, but the polygon
    // gives undetermined here, unlike for a marker.
    EXPECT_EQ(MatchAll(far, ShapesAroundOrigin()), (std::vector<FeatureMatchType>{FeatureMatchOutside, FeatureMatchOutside, FeatureMatchUndetermined, FeatureMatchUndetermined, FeatureMatchUndetermined}));
    InfiniteLine2dFeature through;
    ASSERT_EQ(through.SetPoint(gp_Pnt2d(0, 0.5)), 1);
    ASSERT_EQ(through.SetDirection(gp_Dir2d(1, 0)), 1);
    // The line at y 0.5 cuts all five shapes, the open ones included: the diagonal at (0.5, 0.5)
    // and the polyline at (1, 0.5).
    for (const Pick& pick : ShapesAroundOrigin())
        EXPECT_EQ(Peer::Match(through, pick), FeatureMatchCrossing) << pick.shape;

    // A default arrow gives no answer to any of the shapes, not even to those with an interior.
    const Arrow2dFeature arrow;
    for (const Pick& pick : ShapesAroundOrigin())
        EXPECT_EQ(Peer::Match(arrow, pick), FeatureMatchUndetermined) << pick.shape;
}

TEST(FeatureSelectorMatch, SectorsRunFromTheFirstToTheLastParameter)
{
    EllipseArc2dFeature ellipseArc;
    ASSERT_EQ(ellipseArc.SetRadius(10, 6), 1);
    // Probes at radius 5, inside both curves, at a polar angle in the sector and at one out of it.
    const struct {
        // The direction decides which part of the circle the angles mean: 10 to 350
        // counterclockwise spans 340 degrees and holds 180, while clockwise it spans 20 degrees
        // and holds 0.
        double start, end;
        ArcDirection direction;
        double in, out;
    } cases[] = {
        {350, 10, ArcDirectionCounterClockwise, 0, 180}, // across the zero angle
        {10, 350, ArcDirectionCounterClockwise, 180, 0},
        {20, 60, ArcDirectionCounterClockwise, 40, 80},
        {10, 350, ArcDirectionClockwise, 0, 180},
        {60, 20, ArcDirectionClockwise, 40, 80},
        {20, 60, ArcDirectionClockwise, 80, 40},
    };
    // Turns a polar angle in degrees into a small point pick. A radius of 5 is below the smaller
    // ellipse radius of 6, so it lies within both curves at every angle; 15 is beyond the larger
    // radius of 10.
    const auto probe = [](double angle, double radius = 5) {
        return Peer::Point(radius * std::cos(angle * PI180), radius * std::sin(angle * PI180), 0.1);
    };
    for (const auto& c : cases) {
        Arc2dFeature arc = regiontest::Arc(0, 0, 10, c.start, c.end);
        ASSERT_EQ(arc.SetDirection(c.direction), 1);
        ASSERT_EQ(ellipseArc.SetStartEndAngle(c.start, c.end), 1);
        ASSERT_EQ(ellipseArc.SetDirection(c.direction), 1);
        // The circular and the elliptic arc go through the same cases and must agree on which side
        // of the curve the sector lies.
        for (const Feature2dBase* f : {static_cast<const Feature2dBase*>(&arc), static_cast<const Feature2dBase*>(&ellipseArc)}) {
            SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " direction " << c.direction << " type "
                                            << f->GetFeatureType());
            EXPECT_EQ(Peer::Match(*f, probe(c.in), kBoundary), FeatureMatchInside);
            EXPECT_EQ(Peer::Match(*f, probe(c.out), kBoundary), FeatureMatchOutside);
            // Beyond the curve, in the sector, is outside; without boundary mode the start-point
            // rule answers.
            EXPECT_EQ(Peer::Match(*f, probe(c.in, 15), kBoundary), FeatureMatchOutside);
            EXPECT_EQ(Peer::Match(*f, probe(c.in)), FeatureMatchOutside);
        }
    }
    // With boundary mode a pick across a radius crosses the sector's edge.
    const Arc2dFeature quarter = regiontest::Arc(0, 0, 10, 0, 90);
    // The straight edge from the centre to (10, 0) runs through the square. It belongs to the
    // sector but not to the arc, so without boundary mode the pick touches nothing.
    EXPECT_EQ(Peer::Match(quarter, Peer::Point(5, 0, 0.5), kBoundary), FeatureMatchCrossing);
    EXPECT_EQ(Peer::Match(quarter, Peer::Point(5, 0, 0.5)), FeatureMatchOutside);
}

TEST(FeatureSelectorMatch, FramesOfTexts)
{
    FixedTextMeasurer measurer;
    Text2dFeature text;
    ASSERT_EQ(text.SetFontName(CString("Face")), 1);
    text.SetText("AB"); // 10 by 10
    ASSERT_EQ(text.SetTextHeight(10), 1);
    ASSERT_EQ(text.SetAlignment(LocateBottomLeft), 1);
    text.SetPoint(gp_Pnt2d(0, 0));

    // For an upright text, a pick in the middle of the frame answers crossing. Once the text is
    // turned, the same kind of pick answers inside, because the outline is tested instead of the
    // boxes.
    EXPECT_EQ(Peer::Match(text, Peer::Point(5, 5, 0.5)), FeatureMatchCrossing); // the boxes overlap
    EXPECT_EQ(Peer::Match(text, Peer::Rectangle(-1, -1, 11, 11)), FeatureMatchInside);
    EXPECT_EQ(Peer::Match(text, Peer::Point(20, 5, 0.5)), FeatureMatchOutside);

    // Turned by 30 degrees: the frame's outline decides.
    ASSERT_EQ(text.SetAngle(30), 1);
    // The middle (5, 5) of the frame turned by 30 degrees about the origin, about (1.83, 6.83).
    const gp_Pnt2d centre(5 * std::cos(PI / 6) - 5 * std::sin(PI / 6), 5 * std::sin(PI / 6) + 5 * std::cos(PI / 6));
    EXPECT_EQ(Peer::Match(text, Peer::Point(centre.X(), centre.Y(), 0.5)), FeatureMatchInside);
    // The lower edge now climbs from (0, 0) to about (8.66, 5), so at x 8 the frame starts near y
    // 4.6 and the click at 0.5 lies below it.
    EXPECT_EQ(Peer::Match(text, Peer::Point(8, 0.5, 0.2)), FeatureMatchOutside); // in the box, out of the frame
    // The line at y 5 cuts the turned frame. At y 50 it misses, and having no interior it cannot
    // say outside.
    EXPECT_EQ(Peer::Match(text, Peer::Line(-20, 5, 20, 5)), FeatureMatchCrossing);
    EXPECT_EQ(Peer::Match(text, Peer::Line(-20, 50, 20, 50)), FeatureMatchUndetermined);
    EXPECT_EQ(Peer::Match(text, Peer::Rectangle(-10, -10, 20, 20)), FeatureMatchInside);
}

TEST(FeatureSelectorMatch, HatchesContainTheClickOutsideTheirHoles)
{
    Hatch2dFeature hatch;
    // The outer square covers 0 to 10 and the hole 4 to 6 on both axes, which leaves a band of
    // material around the hole.
    const Region2dFeature outer = regiontest::Square(0, 0, 10);
    const Region2dFeature hole = regiontest::Square(4, 4, 2);
    ASSERT_EQ(hatch.SetOuterRegion(&outer), 1);
    ASSERT_EQ(hatch.AddInnerRegions(&hole), 1);
    Draw2dView view(nullptr);
    viewtest::ShowWorld(view, 800, 600, gp_Pnt2d(0, 0), gp_Pnt2d(100, 75));
    const MatchOptions withView{nullptr, &view, 0, false, nullptr};

    // The click at (5, 5) is in the hole and selects nothing, (4, 5) lies on the hole's edge, and
    // (2, 2) lies in the material. A rectangle around the whole hatch gives inside, not contains.
    EXPECT_EQ(Peer::Match(hatch, Peer::Point(5, 5, 0.2), withView), FeatureMatchOutside);
    EXPECT_EQ(Peer::Match(hatch, Peer::Point(4, 5, 0.2), withView), FeatureMatchCrossing);
    EXPECT_EQ(Peer::Match(hatch, Peer::Point(2, 2, 0.2), withView), FeatureMatchContains);
    EXPECT_EQ(Peer::Match(hatch, Peer::Point(0, 5, 0.2), withView), FeatureMatchCrossing);
    EXPECT_EQ(Peer::Match(hatch, Peer::Point(20, 5, 0.2), withView), FeatureMatchOutside);
    EXPECT_EQ(Peer::Match(hatch, Peer::Rectangle(-1, -1, 11, 11), withView), FeatureMatchInside);
    // Without a view there is no contains test.
    EXPECT_EQ(Peer::Match(hatch, Peer::Point(2, 2, 0.2)), FeatureMatchOutside);
    // The region alone follows the same rule.
    EXPECT_EQ(Peer::Match(outer, Peer::Point(5, 5, 0.2), withView), FeatureMatchContains);

    // A hole edged by a circle stays a hole in boundary mode.
    Hatch2dFeature ring;
    Region2dFeature disc;
    const Circle2dFeature circle = regiontest::Circle(5, 5, 2);
    ASSERT_GE(disc.AddFeature(&circle), 0);
    ASSERT_EQ(ring.SetOuterRegion(&outer), 1);
    ASSERT_EQ(ring.AddInnerRegions(&disc), 1);
    const MatchOptions boundaryView{nullptr, &view, 0, true, nullptr};
    // In boundary mode a circle on its own answers inside to a click at its centre. As the edge of
    // a hole it must not, or the hole could be picked.
    EXPECT_EQ(Peer::Match(ring, Peer::Point(5, 5, 0.2), boundaryView), FeatureMatchOutside);
    EXPECT_EQ(Peer::Match(ring, Peer::Point(1, 1, 0.2), boundaryView), FeatureMatchContains);
}

TEST(FeatureSelectorMatch, RegionsAreSampledAtFiveDevicePixels)
{
    Region2dFeature disc;
    const Circle2dFeature circle = regiontest::Circle(0, 0, 10);
    ASSERT_GE(disc.AddFeature(&circle), 0);
    // The click lies 1 unit inside a circle of radius 10, so the sampled outline has to stay close
    // to the true curve to keep it in.
    const Pick nearEdge = Peer::Point(-9, 0, 0.1);

    // Without a scale the step is 5 world units: the coarse outline leaves the point out.
    Draw2dView coarse(nullptr);
    EXPECT_EQ(Peer::Match(disc, nearEdge, {nullptr, &coarse, 0, false, nullptr}), FeatureMatchOutside);
    // At 8 pixels a unit the step is 0.625 units, fine enough.
    Draw2dView fine(nullptr);
    // Showing 100 by 75 units on 800 by 600 pixels gives 8 pixels a unit, and 5 pixels are then 5
    // / 8 = 0.625 units.
    viewtest::ShowWorld(fine, 800, 600, gp_Pnt2d(0, 0), gp_Pnt2d(100, 75));
    EXPECT_EQ(Peer::Match(disc, nearEdge, {nullptr, &fine, 0, false, nullptr}), FeatureMatchContains);
}

namespace {

// The abort callback takes no arguments, so its count and its answer have to be global. They keep
// their values between tests, and a test that uses them must set both first.
int g_abortCalls = 0;
int g_abortAnswer = 1;

// Answering 1 lets the walk go on; 0 ends it with what has been seen so far.
int CountingAbort()
{
    ++g_abortCalls;
    return g_abortAnswer;
}

} // namespace

class FeatureSelectorPartsMatch : public docfeaturetest::DocumentFeatureFixture {
protected:
    // The base fixture is built before the view, so the document and the paper already exist when
    // they are attached here.
    FeatureSelectorPartsMatch()
        : view(nullptr)
    {
        view.SetDrawDocument(&doc);
        view.SetDrawingFeature(paper);
        view.SetActiveDrawingFeature(paper);
    }
    // The stored feature's world copy.
    std::unique_ptr<Feature2dBase> Stored(const Feature2dBase& feature)
    {
        // Storing gives the feature a record, which compound features need in order to be matched.
        // The conversion returns a new world copy that the caller owns, while the stored feature
        // stays in the document.
        const int id = doc.AddFeature(&feature, paper, 0);
        EXPECT_GT(id, 0);
        return std::unique_ptr<Feature2dBase>(view.ConvertFeatureLocalToWorld(paper, doc.GetFeature(id)));
    }
    // Boundary mode is off for all matches through this helper. The layer chooses which members of
    // a compound feature take part.
    FeatureMatchType Match(const Feature2dBase& feature, const Pick& pick, int layer,
        FeatureWalkBreakProc abort = nullptr)
    {
        return Peer::Match(feature, pick, {&doc, &view, layer, false, abort});
    }

    Draw2dView view;
};

TEST_F(FeatureSelectorPartsMatch, GroupsAnswerByTheirMembersOnTheLayer)
{
    const Line2dFeature in = grouptest::Line(1, 1, 2, 2, layerA);
    const Line2dFeature out = grouptest::Line(20, 20, 30, 30, layerB);
    const Pick rectangle = Peer::Rectangle(0, 0, 10, 10);

    // The group's layer A replaces layer B on the outer line, so both lines take part: one inside
    // and one outside make a crossing.
    const auto onA = Stored(grouptest::Group("a", {&in, &out}, layerA));
    EXPECT_EQ(Match(*onA, rectangle, layerA), FeatureMatchCrossing); // the group's layer is theirs
    // Layer 0 on the group leaves each member on its own layer. Layer A then sees the inner line
    // alone, layer B the outer one alone, and on layer C no member is left to give an answer.
    const auto onNone = Stored(grouptest::Group("n", {&in, &out}, 0));
    EXPECT_EQ(Match(*onNone, rectangle, layerA), FeatureMatchInside);
    EXPECT_EQ(Match(*onNone, rectangle, layerB), FeatureMatchOutside);
    EXPECT_EQ(Match(*onNone, rectangle, layerC), FeatureMatchUndetermined);
}

TEST_F(FeatureSelectorPartsMatch, AbortIsAskedBeforeEveryTenthMember)
{
    std::vector<Line2dFeature> lines;
    for (int i = 0; i < 12; ++i)
        lines.push_back(grouptest::Line(1, 1, 2, 2, layerA));
    lines[9] = grouptest::Line(20, 20, 30, 30, layerA); // the tenth lies outside
    DrawGroup2dFeature group = grouptest::Group("g", {}, layerA);
    for (const Line2dFeature& line : lines)
        group.AddFeature(&line, 1);
    const auto stored = Stored(group);
    const Pick rectangle = Peer::Rectangle(0, 0, 10, 10);

    // The count runs on over both matches below, so the second expectation of 2 means one more
    // call.
    g_abortCalls = 0;
    g_abortAnswer = 1;
    // Twelve members bring one question, asked before the tenth. Going on reaches the outside line
    // and gives crossing; stopping there leaves nine lines, all inside, and gives inside.
    EXPECT_EQ(Match(*stored, rectangle, layerA, &CountingAbort), FeatureMatchCrossing);
    EXPECT_EQ(g_abortCalls, 1);
    g_abortAnswer = 0;
    EXPECT_EQ(Match(*stored, rectangle, layerA, &CountingAbort), FeatureMatchInside);
    EXPECT_EQ(g_abortCalls, 2);
}

TEST_F(FeatureSelectorPartsMatch, LeadsAndDimensionsAnswerByTheirParts)
{
    Lead2dFeature lead;
    TColgp_SequenceOfPnt2d points = Peer::Sequence({gp_Pnt2d(1, 1), gp_Pnt2d(5, 5)});
    ASSERT_EQ(lead.SetPointArray(points), 1);
    lead.SetLayerID(layerA);
    const auto stored = Stored(lead);
    // The lead runs from (1, 1) to (5, 5), so it fits the first rectangle, misses the second, and
    // meets the horizontal line at (3, 3).
    EXPECT_EQ(Match(*stored, Peer::Rectangle(0, 0, 100, 100), layerA), FeatureMatchInside);
    EXPECT_EQ(Match(*stored, Peer::Rectangle(200, 200, 300, 300), layerA), FeatureMatchOutside);
    EXPECT_EQ(Match(*stored, Peer::Line(0, 3, 10, 3), layerA), FeatureMatchCrossing);
}

TEST_F(FeatureSelectorPartsMatch, CompoundFeaturesWithoutARecordRaise)
{
    const Lead2dFeature lead;
    const Balloon2dFeature balloon;
    const LinearDimension2dFeature dimension;
    const DrawGroup2dFeature group;
    const DrawComponent2dFeature component;
    const Feature2dBase* features[] = {&lead, &balloon, &dimension, &group, &component};
    // These features are built in place and never stored, so they have no record. The exception is
    // expected even though the helper passes a valid document and view.
    for (const Feature2dBase* feature : features)
        EXPECT_MFC_THROW(Match(*feature, Peer::Point(0, 0, 1), 0), CInvalidArgException);
}

TEST(FeatureSelectorPickByPolygon, MatchesTheBoxOfThePolygonWithoutDocument)
{
    // The selector has no document, so everything picked here has to be matched from the feature
    // alone.
    FeatureSelector selector(nullptr);
    // The box of this triangle spans 0 to 10 on both axes. The point (8, 8) is in that box but
    // beyond the slanted side, where x + y is 10.
    const TColgp_SequenceOfPnt2d triangle = Peer::Sequence({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(0, 10)});
    const struct {
        Line2dFeature line;
        FeatureMatchType answer;
    } cases[] = {
        {Line(8, 8, 9, 9), FeatureMatchInside}, // outside the triangle, inside its box
        {Line(8, 8, 19, 9), FeatureMatchCrossing},
        {Line(18, 8, 19, 9), FeatureMatchOutside},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selector.PickByPolygon(&c.line, triangle), c.answer);
    // A polygon without points has no box, so even a line that was inside before is now outside.
    EXPECT_EQ(selector.PickByPolygon(&cases[0].line, TColgp_SequenceOfPnt2d()), FeatureMatchOutside);

    // A group outside any document is resolved afresh, with its members on every layer.
    const Line2dFeature in = grouptest::Line(1, 1, 2, 2, 5);
    const Line2dFeature out = grouptest::Line(20, 20, 30, 30, 6);
    const DrawGroup2dFeature both = grouptest::Group("g", {&in, &out}, 0);
    const DrawGroup2dFeature inOnly = grouptest::Group("g", {&in}, 0);
    // The members sit on layers 5 and 6 and both count. Filtering by a single layer would lose one
    // of them and could not give crossing.
    EXPECT_EQ(selector.PickByPolygon(&both, triangle), FeatureMatchCrossing);
    EXPECT_EQ(selector.PickByPolygon(&inOnly, triangle), FeatureMatchInside);

    // No contains test: a hatch around the box answers with its outer boundary.
    Hatch2dFeature hatch;
    // The square from -50 to 50 surrounds the box without touching it, so the answer is outside
    // although the box lies in the material. The larger triangle's box, -60 to 60, holds the whole
    // square and gives inside.
    const Region2dFeature outer = regiontest::Square(-50, -50, 100);
    ASSERT_EQ(hatch.SetOuterRegion(&outer), 1);
    EXPECT_EQ(selector.PickByPolygon(&hatch, triangle), FeatureMatchOutside);
    const TColgp_SequenceOfPnt2d around = Peer::Sequence({gp_Pnt2d(-60, -60), gp_Pnt2d(60, -60), gp_Pnt2d(0, 60)});
    EXPECT_EQ(selector.PickByPolygon(&hatch, around), FeatureMatchInside);

    // The selector's boundary mode applies: the box's first corner lies in the circle.
    const Circle2dFeature circle = regiontest::Circle(5, 5, 20);
    EXPECT_EQ(selector.PickByPolygon(&circle, triangle), FeatureMatchOutside);
    selector.SetSelectBoundary(FeatureSelector::SelectBoundaryOn);
    EXPECT_EQ(selector.PickByPolygon(&circle, triangle), FeatureMatchInside);
}
