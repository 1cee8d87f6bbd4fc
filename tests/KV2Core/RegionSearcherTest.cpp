/*
 * Runs a RegionSearcher over small drawings and checks the boundary it finds around a picked
 * point. The fixture holds one document, one view, one clock and one searcher. A test adds curves
 * through its helpers, searches at a point, then compares the types and end points of the region's
 * edges with coordinates worked out by hand. The searcher keeps its region between calls, so
 * results have to be read before the next search. Time comes from a clock that counts its reads,
 * which shows whether a deadline was used and lets it pass at a chosen step.
 */
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "ConvertGeom2dToFeature.h"
#include "CurveTestUtil.h"
#include "DocumentFeatureTestUtil.h"
#include "Draw2dView.h"
#include "Draw2dViewTestUtil.h"
#include "Feature2dList.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "RegionSearcher.h"
#include "Tolerance.h"

#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Opens the searcher's crossing lists.
class RegionSearcherTestPeer {
public:
    // The id is the one the document gave the curve when it was added. The tests ask for the list
    // after a search.
    static CPtrArray* Crossings(RegionSearcher& searcher, long id) { return searcher.GetIntersectedFeatureList(id); }
};

namespace {

using docfeaturetest::DocumentFeatureFixture;

// Absolute distance in drawing units. End points come out of trigonometry and square roots, so
// exact comparison would fail.
constexpr double kTol = 1e-6;

// Answers a fixed time for the first `fresh` reads and an hour later after them.
class CountingClock : public RegionSearchClock {
public:
    // The default leaves about a billion reads before the jump, so a plain CountingClock stands
    // still and just counts.
    explicit CountingClock(int fresh = 1 << 30)
        : m_fresh(fresh) { }
    std::chrono::steady_clock::time_point Now() override
    {
        // Counted before the comparison, so read number `fresh` is still on time. With fresh = 3,
        // reads 1 to 3 give the start and read 4 gives an hour later.
        ++reads;
        return m_start + (reads > m_fresh ? std::chrono::hours(1) : std::chrono::hours(0));
    }
    int reads = 0;

private:
    int m_fresh;
    std::chrono::steady_clock::time_point m_start{};
};

// Goes through the Geom2d curve so that lines, arcs and splines are measured the same way. The
// result follows the curve's parameter direction, not any order of x or y. The edge must be of a
// kind that converts to a Geom2d_Curve.
gp_Pnt2d StartOf(const Feature2dBase* edge)
{
    const Handle(Geom2d_Curve) c = Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(edge));
    return c->Value(c->FirstParameter());
}

gp_Pnt2d EndOf(const Feature2dBase* edge)
{
    const Handle(Geom2d_Curve) c = Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(edge));
    return c->Value(c->LastParameter());
}

bool Near(const gp_Pnt2d& p, double x, double y)
{
    return p.Distance(gp_Pnt2d(x, y)) < kTol;
}

// An edge from a to b.
void ExpectEdge(const Feature2dBase* edge, FeatureType type, gp_Pnt2d a, gp_Pnt2d b)
{
    // ASSERT_NE returns from this helper alone: the lines below are skipped for a null edge, while
    // the calling test goes on.
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->GetFeatureType(), type);
    const gp_Pnt2d s = StartOf(edge);
    const gp_Pnt2d e = EndOf(edge);
    // The ends are compared in order, so an edge running the other way fails. This is how the
    // tests pin the direction of the walk.
    EXPECT_TRUE(s.Distance(a) < kTol && e.Distance(b) < kTol)
        << "(" << s.X() << ", " << s.Y() << ") - (" << e.X() << ", " << e.Y() << ")";
}

// A closed, non-periodic rational B-spline that is the circle of radius r about the origin,
// starting at (r, 0) and running counter-clockwise.
BSplineCurve2dFeature* ClosedSpline(double r)
{
    // The cosine of 45 degrees. As the weight of a corner pole it makes each quadratic span an
    // exact quarter circle.
    const double w = std::sqrt(2.0) / 2.0;
    // Even rows lie on the circle and odd rows are corners of the square around it. The last row
    // repeats the first, which closes the curve without making it periodic.
    const double xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    TColgp_Array1OfPnt2d poles(1, 9);
    TColStd_Array1OfReal weights(1, 9);
    // The OCC arrays count from 1, the table from 0.
    for (int i = 0; i < 9; ++i) {
        poles.SetValue(i + 1, gp_Pnt2d(r * xy[i][0], r * xy[i][1]));
        weights.SetValue(i + 1, i % 2 ? w : 1.0);
    }
    TColStd_Array1OfReal knots(1, 5);
    TColStd_Array1OfInteger mults(1, 5);
    // Knots 0 to 4 with multiplicities 3, 2, 2, 2, 3 add up to 12, which is the 9 poles plus
    // degree 2 plus 1, as a B-spline requires. The threefold end knots hold the curve to its first
    // and last pole.
    for (int i = 1; i <= 5; ++i) {
        knots.SetValue(i, i - 1);
        mults.SetValue(i, i == 1 || i == 5 ? 3 : 2);
    }
    Handle(Geom2d_BSplineCurve) curve = new Geom2d_BSplineCurve(poles, weights, knots, mults, 2);
    // The cast gives null when the conversion yields another kind of feature, so the caller
    // checks. The caller also takes ownership.
    return dynamic_cast<BSplineCurve2dFeature*>(ConvertGeom2dToFeature::Convert(curve));
}

class RegionSearcherTest : public DocumentFeatureFixture {
protected:
    // The base class is built first, so `doc` already exists when its address goes to the
    // searcher.
    RegionSearcherTest()
        : view(nullptr), searcher(&doc)
    {
        view.SetDrawDocument(&doc);
        view.SetDrawingFeature(paper);
        view.SetActiveDrawingFeature(paper);
        // Ten pixels a unit: the point test samples at half a unit.
        viewtest::ShowWorld(view, 1000, 1000, gp_Pnt2d(-50, -50), gp_Pnt2d(50, 50));
        searcher.SetClock(&clock);
    }

    // The shape helpers below pass locals that are gone once they return, so a test refers to a
    // curve later by this id and not by address.
    int Add(Feature2dBase& feature)
    {
        feature.SetLayerID(layerA);
        const int id = doc.AddFeature(&feature, paper, 0);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_GT(id, 0);
        return id;
    }
    int Line(double x1, double y1, double x2, double y2)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        return Add(line);
    }
    int Circle(double x, double y, double r)
    {
        Circle2dFeature circle;
        circle.SetCenterPoint(gp_Pnt2d(x, y));
        circle.SetRadius(r);
        return Add(circle);
    }
    int Polyline(std::initializer_list<gp_Pnt2d> points)
    {
        Polyline2dFeature polyline;
        polyline.SetPointArray(curvetest::Points(points));
        return Add(polyline);
    }
    // The square 0..10 of four lines that overrun their corners by 1.
    void Square()
    {
        // The lines run head to tail counter-clockwise: bottom, right, top, left. The overrun
        // makes them truly cross at the corners instead of just meeting at their ends.
        Line(-1, 0, 11, 0);
        Line(10, -1, 10, 11);
        Line(11, 10, -1, 10);
        Line(0, 11, 0, -1);
    }
    int Search(double x, double y, int select = 0) { return searcher.SearchRegion(&view, gp_Pnt2d(x, y), select); }
    // Call this after a search that returned 1, since the region is dereferenced even when the
    // check fails. The reference goes stale with the next search.
    const Region2dFeature& Region() const
    {
        EXPECT_NE(searcher.GetRegion(), nullptr);
        return *searcher.GetRegion();
    }

    Draw2dView view;
    // Declared before the searcher that is given its address, and therefore destroyed after it.
    CountingClock clock;
    RegionSearcher searcher;
};

TEST_F(RegionSearcherTest, FourCrossingLinesBoundARectangle)
{
    Square();
    // The bottom line is nearest, 2 away against 3 for the left one. The walk follows it to (10,
    // 0) and turns there, so the bottom line comes back as the last edge.
    ASSERT_EQ(Search(3, 2), 1);
    const Region2dFeature& region = Region();
    ASSERT_EQ(region.GetFeatureCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(region.GetFeature(i)->GetFeatureType(), FeatureTypeLine);
    // Counter-clockwise from the right side, where the walk leaves the nearest line.
    ExpectEdge(region.GetFeature(0), FeatureTypeLine, gp_Pnt2d(10, 0), gp_Pnt2d(10, 10));
    ExpectEdge(region.GetFeature(1), FeatureTypeLine, gp_Pnt2d(10, 10), gp_Pnt2d(0, 10));
    ExpectEdge(region.GetFeature(2), FeatureTypeLine, gp_Pnt2d(0, 10), gp_Pnt2d(0, 0));
    ExpectEdge(region.GetFeature(3), FeatureTypeLine, gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    EXPECT_EQ(region.IsValidConnection(), 1);
}

TEST_F(RegionSearcherTest, AClosedCurveAloneIsItsOwnBoundary)
{
    // The circle ends at x = 10 and the polyline starts at x = 30. Nothing crosses, so each must
    // be returned whole as a single edge.
    Circle(0, 0, 10);
    Polyline({gp_Pnt2d(30, 0), gp_Pnt2d(40, 0), gp_Pnt2d(40, 10), gp_Pnt2d(30, 10), gp_Pnt2d(30, 0)});
    const std::vector<std::pair<gp_Pnt2d, FeatureType>> cases = {
        {gp_Pnt2d(2, 3), FeatureTypeCircle},
        {gp_Pnt2d(0, 0), FeatureTypeCircle}, // the centre: no perpendicular foot, the radius
        {gp_Pnt2d(33, 4), FeatureTypePolyline},
    };
    for (const auto& [point, type] : cases) {
        SCOPED_TRACE(type);
        ASSERT_EQ(searcher.SearchRegion(&view, point, 0), 1);
        ASSERT_EQ(Region().GetFeatureCount(), 1);
        EXPECT_EQ(Region().GetFeature(0)->GetFeatureType(), type);
    }
}

TEST_F(RegionSearcherTest, APointOnACurveIsNoStartAndNoFootMeansNothing)
{
    // A lone circle with the point on it, and an open corner whose segments have no foot of
    // the point: no starting feature at all, so the deadline is never set.
    const int circle = Circle(0, 0, 10);
    // The point is at distance zero from the circle, which rules the circle out as a start.
    ASSERT_EQ(Search(10, 0), 0);
    EXPECT_EQ(clock.reads, 0);

    // The circle has to go: a point off it would have a foot on it and so give the next search a
    // start.
    ASSERT_EQ(doc.DeleteFeature(circle, 0), 1);
    Line(20, 0, 30, 0);
    Line(30, 0, 30, 10);
    // The feet of (40, -5) would be (40, 0), past the end of the first line at x = 30, and (30,
    // -5), before the start of the second at y = 0.
    ASSERT_EQ(Search(40, -5), 0);
    EXPECT_EQ(clock.reads, 0);
    EXPECT_EQ(searcher.GetRegion(), nullptr);
}

TEST_F(RegionSearcherTest, AQuarterOfACircleBetweenTwoCrossingLines)
{
    Line(-20, 0, 20, 0);
    Line(0, -20, 0, 20);
    Circle(0, 0, 10);
    // The horizontal line is nearest, 1 away against about 3.9 for the circle and 6 for the
    // vertical line. It meets the circle at (10, 0), where the walk turns left onto the arc
    // although the line goes on to x = 20.
    ASSERT_EQ(Search(6, 1), 1);
    const Region2dFeature& region = Region();
    ASSERT_EQ(region.GetFeatureCount(), 3);
    ExpectEdge(region.GetFeature(0), FeatureTypeArc, gp_Pnt2d(10, 0), gp_Pnt2d(0, 10));
    ExpectEdge(region.GetFeature(1), FeatureTypeLine, gp_Pnt2d(0, 10), gp_Pnt2d(0, 0));
    ExpectEdge(region.GetFeature(2), FeatureTypeLine, gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
}

TEST_F(RegionSearcherTest, TheSharpestLeftTurnComesFirst)
{
    Line(-10, 0, 10, 0);
    Line(0, 0, 10, 10); // 45 degrees off the horizontal line
    Line(0, 0, 0, 10);  // 90 degrees: taken first
    Line(-5, -2, -5, 12);
    Line(-8, 10, 12, 10);
    // The horizontal line is nearest, 1 away, and is followed to the right as far as (0, 0), where
    // two lines branch off. The diagonal would lead to (10, 10) and a larger loop; the upright one
    // leads to (0, 10), then left to (-5, 10) and down to (-5, 0).
    ASSERT_EQ(Search(-3, 1), 1);
    const Region2dFeature& region = Region();
    ASSERT_EQ(region.GetFeatureCount(), 4);
    ExpectEdge(region.GetFeature(0), FeatureTypeLine, gp_Pnt2d(0, 0), gp_Pnt2d(0, 10));
    ExpectEdge(region.GetFeature(1), FeatureTypeLine, gp_Pnt2d(0, 10), gp_Pnt2d(-5, 10));
    ExpectEdge(region.GetFeature(2), FeatureTypeLine, gp_Pnt2d(-5, 10), gp_Pnt2d(-5, 0));
    ExpectEdge(region.GetFeature(3), FeatureTypeLine, gp_Pnt2d(-5, 0), gp_Pnt2d(0, 0));
}

TEST_F(RegionSearcherTest, AClosedSplinePieceRunsAcrossItsClosingPoint)
{
    std::unique_ptr<BSplineCurve2dFeature> spline(ClosedSpline(10));
    ASSERT_NE(spline, nullptr);
    Add(*spline);
    Line(5, -20, 5, 20);
    // The spline is nearest, about 1.8 away against 3 for the line, so the walk starts on it and
    // the line is the first edge.
    ASSERT_EQ(Search(8, -2), 1);
    const Region2dFeature& region = Region();
    ASSERT_EQ(region.GetFeatureCount(), 2);
    // The line x = 5 cuts the circle of radius 10 at y = ±sqrt(100 - 25), about ±8.66.
    const double h = std::sqrt(75.0);
    ExpectEdge(region.GetFeature(0), FeatureTypeLine, gp_Pnt2d(5, h), gp_Pnt2d(5, -h));
    ExpectEdge(region.GetFeature(1), FeatureTypeBSplineCurve, gp_Pnt2d(5, -h), gp_Pnt2d(5, h));
    // Through the spline's start and end point.
    const Handle(Geom2d_Curve) edge =
        Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(region.GetFeature(1)));
    // The left-hand part of the circle has the same two end points, so the ends alone would not
    // tell which part was taken.
    EXPECT_TRUE(GeometryTool::IsPointOnCurve(edge, gp_Pnt2d(10, 0)));
}

TEST_F(RegionSearcherTest, AnOpenArcDoesNotWrapThroughItsGap)
{
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(0, 0));
    arc.SetRadius(10);
    arc.SetStartAngle(0);
    arc.SetEndAngle(270);
    Add(arc);
    Line(-20, 0, 20, 0);
    // Above the line the half disc closes; below it the arc ends at (0, -10).
    ASSERT_EQ(Search(-5, 3), 1);
    // The two edges are the arc from (10, 0) over the top to (-10, 0) and the line back between
    // those points.
    ASSERT_EQ(Region().GetFeatureCount(), 2);
    // Following the arc from (-10, 0) leads to its end at (0, -10). Only a jump over the open
    // quarter from 270 to 360 degrees could reach the line again.
    EXPECT_EQ(Search(-5, -3), 0);
    EXPECT_EQ(searcher.GetRegion(), nullptr);
}

TEST_F(RegionSearcherTest, APolylineCrossingItselfNamesItselfAtTheCrossing)
{
    const int bowTie =
        Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 10), gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), gp_Pnt2d(0, 0)});
    // The side x = 10 is nearest, 2 away against about 2.1 for the diagonals. The result is
    // checked further down, after the crossing list.
    searcher.SearchRegion(&view, gp_Pnt2d(8, 5), 0);
    const CPtrArray* crossings = RegionSearcherTestPeer::Crossings(searcher, bowTie);
    ASSERT_NE(crossings, nullptr);
    ASSERT_EQ(crossings->GetSize(), 1); // the closing point is none
    const auto* record = static_cast<const RegionSearcher::IntersectedCurveInfo*>(crossings->GetAt(0));
    // The other curve at this crossing is the polyline itself, so the record carries its own id.
    EXPECT_EQ(record->featureID, bowTie);
    EXPECT_TRUE(Near(record->point, 5, 5));
    // One parameter for each pass through (5, 5): the first segment and the third.
    EXPECT_EQ(record->parameters.Length(), 2);

    // The right-hand triangle is found through the crossing: one piece of the polyline from
    // the crossing round to it again.
    ASSERT_NE(searcher.GetRegion(), nullptr);
    ASSERT_EQ(Region().GetFeatureCount(), 1);
    const auto* piece = dynamic_cast<const Polyline2dFeature*>(Region().GetFeature(0));
    ASSERT_NE(piece, nullptr);
    const TColgp_SequenceOfPnt2d& points = piece->GetPointArray();
    // The crossing, the two right-hand corners and the crossing again.
    ASSERT_EQ(points.Length(), 4);
    EXPECT_TRUE(Near(points.First(), 5, 5));
    EXPECT_TRUE(Near(points.Last(), 5, 5));
    // Either direction round the triangle is accepted, so the two corners may come in either
    // order.
    EXPECT_TRUE(Near(points.Value(2), 10, 0) || Near(points.Value(2), 10, 10));
    EXPECT_TRUE(Near(points.Value(3), 10, 0) || Near(points.Value(3), 10, 10));
}

TEST_F(RegionSearcherTest, ASecondSearchDeletesTheFirstRegion)
{
    Square();
    Circle(30, 0, 5);
    ASSERT_EQ(Search(3, 2), 1);
    // Use this pointer before the next search only; that search deletes the region behind it.
    const Region2dFeature* first = searcher.GetRegion();
    ASSERT_EQ(first->GetFeatureCount(), 4);
    ASSERT_EQ(Search(30, 1), 1);
    ASSERT_EQ(Region().GetFeatureCount(), 1);
    // The point is outside both shapes. A failed search must also drop the circle's region found
    // just before.
    EXPECT_EQ(Search(100, 100), 0);
    EXPECT_EQ(searcher.GetRegion(), nullptr);
}

TEST_F(RegionSearcherTest, TheDeadlineEndsTheSearchCleanly)
{
    Square();
    struct Case {
        int fresh; // clock reads before the deadline passes
        int result;
    };
    // One read sets the deadline, then one per step: the rectangle takes five steps.
    for (const Case& c : std::vector<Case>{{1, 0}, {3, 0}, {5, 0}, {6, 1}}) {
        SCOPED_TRACE(c.fresh);
        CountingClock expiring(c.fresh);
        searcher.SetClock(&expiring);
        // A full search makes 1 + 5 = 6 reads. With fresh = 5 the sixth read, for the last step,
        // is an hour late and the result is 0; with fresh = 6 all are on time.
        EXPECT_EQ(Search(3, 2), c.result);
        EXPECT_EQ(searcher.GetRegion() != nullptr, c.result == 1);
        if (c.result == 0) {
            EXPECT_EQ(expiring.reads, c.fresh + 1); // nothing read after the deadline
        }
    }
    // The expiring clocks lived for one round of the loop each, so the searcher needs the
    // fixture's clock back before it searches again.
    searcher.SetClock(&clock);
    searcher.SetTimeout(RegionSearcher::NoTimeout);
    EXPECT_EQ(Search(3, 2), 1);
    // The loop used its own clocks, so this count covers the last search alone: without a timeout
    // the clock is not read at all.
    EXPECT_EQ(clock.reads, 0);
}

TEST_F(RegionSearcherTest, TheWalkGivesUpOnBoundariesBeyondItsDepth)
{
    // Regular polygons of lines that overrun their corners a little.
    auto polygon = [&](int sides) {
        const double radius = 1000;
        std::vector<gp_Pnt2d> corners;
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * M_PI * i / sides;
            corners.emplace_back(radius * std::cos(a), radius * std::sin(a));
        }
        for (int i = 0; i < sides; ++i) {
            const gp_Pnt2d& p = corners[i];
            // The remainder joins the last corner back to corner 0.
            const gp_Pnt2d& q = corners[(i + 1) % sides];
            // Half a unit past both ends, so that neighbouring sides cross at the corners.
            const gp_Vec2d d = gp_Vec2d(p, q).Normalized() * 0.5;
            Line(p.X() - d.X(), p.Y() - d.Y(), q.X() + d.X(), q.Y() + d.Y());
        }
    };
    // With no deadline, the depth alone can end the walk.
    searcher.SetTimeout(RegionSearcher::NoTimeout);
    polygon(MAX_REGION_SEARCH_DEPTH);
    // A boundary with exactly as many edges as the limit is still found; one more edge, below,
    // gives 0.
    ASSERT_EQ(Search(0, 0), 1);
    EXPECT_EQ(Region().GetFeatureCount(), MAX_REGION_SEARCH_DEPTH);

    // Asks for the first record afresh each time instead of stepping on from an id that has just
    // been deleted.
    while (doc.GetNextFeatureRecordID(-1) != -1)
        doc.DeleteFeature(doc.GetNextFeatureRecordID(-1), 0);
    polygon(MAX_REGION_SEARCH_DEPTH + 1);
    EXPECT_EQ(Search(0, 0), 0);
}

TEST_F(RegionSearcherTest, AListIsSearchedInItsOwnCoordinates)
{
    Feature2dList features;
    for (const auto& [a, b] : std::vector<std::pair<gp_Pnt2d, gp_Pnt2d>>{
             {gp_Pnt2d(-1, 0), gp_Pnt2d(11, 0)},
             {gp_Pnt2d(10, -1), gp_Pnt2d(10, 11)},
             {gp_Pnt2d(11, 10), gp_Pnt2d(-1, 10)},
             {gp_Pnt2d(0, 11), gp_Pnt2d(0, -1)},
         }) {
        Line2dFeature line;
        line.SetPoint(a, b);
        features.AddFeature(&line, 1);
    }
    RegionSearcher listSearcher(&features);
    // The same square and point as in the first test, but with no view and no document, so the
    // point is taken as it stands in the list's coordinates.
    ASSERT_EQ(listSearcher.SearchRegion(nullptr, gp_Pnt2d(3, 2), 0), 1);
    EXPECT_EQ(listSearcher.GetRegion()->GetFeatureCount(), 4);
}

} // namespace
