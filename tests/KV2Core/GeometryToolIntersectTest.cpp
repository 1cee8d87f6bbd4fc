/*
 * Checks the intersection calls of GeometryTool against small figures whose crossings can be
 * worked out by hand. The general curve tests go through Intersect, which gathers the return
 * value, points and both parameter lists in one Found; ExpectConsistent then evaluates each curve
 * at its listed parameters, and Holds looks for a point without fixing the order. Other tests call
 * GeometryTool directly, often with outputs preset to values such as (9, 9) or -1, so that a
 * written, cleared or untouched output can be told apart. Some calls return 1 for success and
 * others a number of hits.
 */
#include "CurveTestUtil.h"

#include <vector>

using namespace curvetest;

namespace {

struct Found {
    int result = -1;
    TColgp_SequenceOfPnt2d points;
    TColStd_SequenceOfReal on1, on2;
};

Found Intersect(const Handle(Geom2d_Curve) & c1, const Handle(Geom2d_Curve) & c2)
{
    Found f;
    f.result = GeometryTool::GetIntersectionPoint(c1, c2, f.points, &f.on1, &f.on2);
    return f;
}

// Every entry's parameters name its point on both curves.
void ExpectConsistent(const Found& f, const Handle(Geom2d_Curve) & c1,
    const Handle(Geom2d_Curve) & c2, double tolerance = 1e-9)
{
    // Equal lengths come first because the loop indexes all three sequences by the length of
    // points. A fatal assertion leaves only this helper, so the calling test carries on.
    ASSERT_EQ(f.on1.Length(), f.points.Length());
    ASSERT_EQ(f.on2.Length(), f.points.Length());
    for (int i = 1; i <= f.points.Length(); ++i) {
        EXPECT_TRUE(Near(c1->Value(f.on1.Value(i)), f.points.Value(i), tolerance)) << "entry " << i;
        EXPECT_TRUE(Near(c2->Value(f.on2.Value(i)), f.points.Value(i), tolerance)) << "entry " << i;
    }
}

// The tolerance itself still counts as a match, and an empty list gives false. One match is
// enough, so callers check the length separately to rule out extra entries.
bool Holds(const TColgp_SequenceOfPnt2d& points, const gp_Pnt2d& p, double tolerance = 1e-9)
{
    for (int i = 1; i <= points.Length(); ++i) {
        if (points.Value(i).Distance(p) <= tolerance)
            return true;
    }
    return false;
}

} // namespace

TEST(GeometryToolIntersect, CrossingCirclesMeetExactly)
{
    const Handle(Geom2d_Curve) c1 = Circle(0, 0, 1);
    const Handle(Geom2d_Curve) c2 = Circle(1, 0, 1);
    const Found f = Intersect(c1, c2);
    // This return value reports success: two points still give 1.
    EXPECT_EQ(f.result, 1);
    ASSERT_EQ(f.points.Length(), 2);
    EXPECT_TRUE(Holds(f.points, gp_Pnt2d(0.5, std::sqrt(3.0) / 2), 1e-12));
    EXPECT_TRUE(Holds(f.points, gp_Pnt2d(0.5, -std::sqrt(3.0) / 2), 1e-12));
    ExpectConsistent(f, c1, c2, 1e-12);

    // An arc of one of them: the end points add nothing new.
    const Handle(Geom2d_Curve) arc = new Geom2d_TrimmedCurve(Circle(1, 0, 1), 0, M_PI);
    // The arc runs from (2, 0) over (1, 1) to (0, 0). Its ends lie 2 and 0 from the centre of c1,
    // whose radius is 1, so neither is on c1. Only the upper crossing, at 120 degrees on the arc,
    // remains.
    const Found g = Intersect(c1, arc);
    ASSERT_EQ(g.points.Length(), 1);
    EXPECT_TRUE(Near(g.points.First(), gp_Pnt2d(0.5, std::sqrt(3.0) / 2), 1e-12));
    ExpectConsistent(g, c1, arc, 1e-12);
}

TEST(GeometryToolIntersect, NoIntersectionClearsLists)
{
    Found f;
    // Old entries go in before the call, so the empty checks below prove that a miss clears all
    // three lists.
    f.points.Append(gp_Pnt2d(9, 9));
    f.on1.Append(9);
    f.on2.Append(9);
    EXPECT_EQ(GeometryTool::GetIntersectionPoint(Circle(0, 0, 1), Circle(5, 0, 1), f.points,
                  &f.on1, &f.on2),
        0);
    EXPECT_TRUE(f.points.IsEmpty());
    EXPECT_TRUE(f.on1.IsEmpty());
    EXPECT_TRUE(f.on2.IsEmpty());
    EXPECT_EQ(GeometryTool::GetIntersectionParameter(Circle(0, 0, 1), Circle(5, 0, 1), nullptr,
                  nullptr),
        0);
}

TEST(GeometryToolIntersect, TJunctionReportsEndPointOnce)
{
    const Handle(Geom2d_Curve) bar = Segment(0, 0, 2, 0);
    // The stem starting on the bar, and one starting 5e-8 above it, which the intersector misses
    // but which lies on the bar within 1e-7.
    for (double gap : {0.0, 5e-8}) {
        const Handle(Geom2d_Curve) stem = Segment(1, gap, 1, 1);
        // Swapping the arguments swaps the meaning of on1 and on2, and the touching end then
        // belongs to the other argument. Both orders must give one entry.
        for (bool stemFirst : {false, true}) {
            const Handle(Geom2d_Curve)& c1 = stemFirst ? stem : bar;
            const Handle(Geom2d_Curve)& c2 = stemFirst ? bar : stem;
            const Found f = Intersect(c1, c2);
            ASSERT_EQ(f.points.Length(), 1) << "gap " << gap;
            EXPECT_TRUE(Near(f.points.First(), gp_Pnt2d(1, 0), 1e-7));
            // On the bar the point lies at 1, not at the 0 of a failed parameter search.
            EXPECT_NEAR((stemFirst ? f.on2 : f.on1).First(), 1.0, 1e-7) << "gap " << gap;
            EXPECT_NEAR((stemFirst ? f.on1 : f.on2).First(), 0.0, 1e-7) << "gap " << gap;
        }
    }
}

TEST(GeometryToolIntersect, OverlappingSegmentsReportEndPointsMerged)
{
    const Handle(Geom2d_Curve) a = Segment(0, 0, 2, 0);
    const Handle(Geom2d_Curve) b = Segment(1, 0, 3, 0);
    const Found f = Intersect(a, b);
    ASSERT_EQ(f.points.Length(), 2);
    EXPECT_TRUE(Holds(f.points, gp_Pnt2d(1, 0)));
    EXPECT_TRUE(Holds(f.points, gp_Pnt2d(2, 0)));
    ExpectConsistent(f, a, b);

    // Each shared end is now an end of both segments, so four curve ends fall on two places. Two
    // entries show that equal ends are merged.
    const Found same = Intersect(a, Segment(0, 0, 2, 0));
    ASSERT_EQ(same.points.Length(), 2);
    EXPECT_TRUE(Holds(same.points, gp_Pnt2d(0, 0)));
    EXPECT_TRUE(Holds(same.points, gp_Pnt2d(2, 0)));
}

TEST(GeometryToolIntersect, CurveAgainstPolyline)
{
    // Radius 0.6 lies between half the side, 0.5, and the 0.707 from centre to corner, so each
    // edge is cut about 0.332 either side of its middle. The 42 must be gone afterwards, or the
    // length would be 9.
    TColStd_SequenceOfReal parameters;
    parameters.Append(42);
    // A circle inside the square crossing each of its four edges twice.
    EXPECT_EQ(GeometryTool::GetIntersectionParameter(Circle(0.5, 0.5, 0.6), ClosedSquare(),
                  parameters),
        8);
    EXPECT_EQ(parameters.Length(), 8);
    // The open outline has no closing edge: two crossings fewer.
    EXPECT_EQ(GeometryTool::GetIntersectionParameter(Circle(0.5, 0.5, 0.6), OpenSquare(),
                  parameters),
        6);
    EXPECT_EQ(GeometryTool::GetIntersectionParameter(Circle(0.5, 0.5, 0.6),
                  Points({gp_Pnt2d(0, 0)}), parameters),
        0);
    EXPECT_TRUE(parameters.IsEmpty());
}

TEST(GeometryToolIntersect, IntersectParameterNearReferences)
{
    // The zigzag crosses the line at x = 2, 4 and 6: parameters 0.5, 1.5, 2.5 on the zigzag and
    // 5, 7, 9 on the line.
    const Handle(Geom2d_Curve) zigzag =
        Polyline({gp_Pnt2d(1, -1), gp_Pnt2d(3, 1), gp_Pnt2d(5, -1), gp_Pnt2d(7, 1)});
    const Handle(Geom2d_Curve) line = Segment(-3, 0, 10, 0);
    // In the expected values reference2 acts first: it picks the crossings just before and after
    // it on the line, and reference1 then chooses between those two by distance on the zigzag. For
    // 0.6 and 6 the neighbours are 5 and 7, at 0.5 and 1.5 on the zigzag; distances 0.1 and 0.9
    // choose 0.5. For 0.1 and 9.5 only 9 is left, so the answer is 2.5 although 0.1 is nearer to
    // 0.5.
    struct Case {
        double reference1, reference2;
        double expected1, expected2;
    } cases[] = {
        {0.6, 6, 0.5, 5},   // between the first and second on the line; nearer the first
        {1.4, 6, 1.5, 7},   // nearer the second
        {1.0, 6, 1.5, 7},   // a tie: the next one
        {0.1, 9.5, 2.5, 9}, // only a previous one
        {2.4, 1, 0.5, 5},   // only a next one
    };
    for (const Case& c : cases) {
        double u1 = -1, u2 = -1;
        ASSERT_EQ(GeometryTool::GetIntersectParameter(zigzag, c.reference1, 0, line, c.reference2,
                      u1, u2),
            1);
        EXPECT_NEAR(u1, c.expected1, 1e-9) << c.reference1 << ", " << c.reference2;
        EXPECT_NEAR(u2, c.expected2, 1e-9) << c.reference1 << ", " << c.reference2;
    }
    double u1 = -1, u2 = -1;
    EXPECT_EQ(GeometryTool::GetIntersectParameter(zigzag, 0, 0, Segment(0, 5, 1, 5), 0, u1, u2), 0);
    // The vertical segment meets the zigzag at (2, 0), 5 from its own start. Reference 9 lies past
    // that single crossing, so it is taken as the previous one.
    ASSERT_EQ(GeometryTool::GetIntersectParameter(zigzag, 0, 0, Segment(2, -5, 2, 5), 9, u1, u2), 1);
    EXPECT_NEAR(u1, 0.5, 1e-9);
    EXPECT_NEAR(u2, 5, 1e-9);
}

TEST(GeometryToolIntersect, SelfIntersectionOfFigureEight)
{
    const Handle(Geom2d_Curve) eight = FigureEight();
    TColgp_SequenceOfPnt2d points;
    TColStd_SequenceOfReal on1, on2;
    ASSERT_EQ(GeometryTool::GetSelfIntersectionPoint(eight, 0, points, &on1, &on2), 1);
    EXPECT_TRUE(Near(points.First(), gp_Pnt2d(0, 0), 0.01));
    EXPECT_TRUE(Near(eight->Value(on1.First()), points.First(), 1e-7));
    EXPECT_TRUE(Near(eight->Value(on2.First()), points.First(), 1e-7));
    // A pair of equal parameters would satisfy the two checks above; the distance proves two
    // separate passes through the crossing.
    EXPECT_GT(std::fabs(on1.First() - on2.First()), 1.0);
}

TEST(GeometryToolIntersect, SelfIntersectionOfPolylineOnWholeCurve)
{
    // Segment 0 and segment 2 cross at (1.5, 0): at 0.75 and 2.5 on the whole polyline.
    const Handle(Geom2d_BSplineCurve) polyline = GeometryTool::CreatePolylineCurve(
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 1), gp_Pnt2d(1, -1)}));
    // Trimming at 0.5 drops the first quarter of the way to the crossing's segment end but keeps
    // the crossing at 0.75. The expected parameters do not change, so they are those of the basis
    // curve and do not restart at the trim.
    const Handle(Geom2d_Curve) trimmed = new Geom2d_TrimmedCurve(polyline, 0.5, 3);
    for (const Handle(Geom2d_Curve) & curve : {Handle(Geom2d_Curve)(polyline), trimmed}) {
        TColgp_SequenceOfPnt2d points;
        TColStd_SequenceOfReal on1, on2;
        ASSERT_EQ(GeometryTool::GetSelfIntersectionPoint(curve, 0, points, &on1, &on2), 1);
        EXPECT_TRUE(Near(points.First(), gp_Pnt2d(1.5, 0)));
        EXPECT_NEAR(on1.First(), 0.75, 1e-9);
        EXPECT_NEAR(on2.First(), 2.5, 1e-9);
    }

    // A closed outline meets itself at its seam, at its first and last parameters.
    TColgp_SequenceOfPnt2d points;
    TColStd_SequenceOfReal on1, on2;
    const Handle(Geom2d_Curve) square = GeometryTool::CreatePolylineCurve(ClosedSquare());
    ASSERT_EQ(GeometryTool::GetSelfIntersectionPoint(square, 0, points, &on1, &on2), 1);
    EXPECT_TRUE(Near(points.First(), gp_Pnt2d(0, 0)));
    EXPECT_DOUBLE_EQ(on1.First(), square->FirstParameter());
    EXPECT_DOUBLE_EQ(on2.First(), square->LastParameter());

    // Neighbouring segments share the corner (1, 0), which is not reported as a self-intersection.
    // The point left by the square must be cleared.
    EXPECT_EQ(GeometryTool::GetSelfIntersectionPoint(
                  Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)}), 0, points, nullptr,
                  nullptr),
        0);
    EXPECT_TRUE(points.IsEmpty());
}

TEST(GeometryToolIntersect, SelfIntersectionThinsDuplicates)
{
    // Segments 0, 2 and 4 all pass through (1, 0): three pairs report the same point.
    const Handle(Geom2d_Curve) star =
        Polyline({gp_Pnt2d(0.5, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 1), gp_Pnt2d(0, -1), gp_Pnt2d(0, 1),
            gp_Pnt2d(2, -1)});
    // The pairs are 0 with 2, 0 with 4 and 2 with 4. Segment 0 starts at x = 0.5 so that it does
    // not also meet segment 3, which lies on x = 0.
    TColgp_SequenceOfPnt2d points;
    // Entry 1 removes one later copy, so one duplicate of the three survives.
    EXPECT_EQ(GeometryTool::GetSelfIntersectionPoint(star, 0, points, nullptr, nullptr), 2);
    for (int i = 1; i <= points.Length(); ++i)
        EXPECT_TRUE(Near(points.Value(i), gp_Pnt2d(1, 0)));
}

TEST(GeometryToolIntersect, NearestIntersection)
{
    gp_Pnt2d p(9, 9);
    // Here a ends at x = 1 and b stands at x = 2. With 0 as fourth argument they do not meet; with
    // 1 the call finds (2, 0), on a's line one unit past its end.
    const Handle(Geom2d_Curve) a = Segment(0, 0, 1, 0);
    const Handle(Geom2d_Curve) b = Segment(2, -1, 2, 1);
    EXPECT_EQ(GeometryTool::GetNearestIntersectPoint(a, b, gp_Pnt2d(0, 0), 0, p), 0);
    ASSERT_EQ(GeometryTool::GetNearestIntersectPoint(a, b, gp_Pnt2d(0, 0), 1, p), 1);
    EXPECT_TRUE(Near(p, gp_Pnt2d(2, 0), 1e-6));
    ASSERT_EQ(GeometryTool::GetNearestIntersectPoint(Circle(0, 0, 1), Segment(-2, 0, 2, 0),
                  gp_Pnt2d(0.9, 0.1), 0, p),
        1);
    EXPECT_TRUE(Near(p, gp_Pnt2d(1, 0), 1e-6));
}

TEST(GeometryToolIntersect, LinesAndSegmentsFromPoints)
{
    gp_Pnt2d p(9, 9);
    // Lines through the points cross outside both point pairs.
    ASSERT_EQ(GeometryTool::GetIntersectionPointOnExtensionLineLine(
                  gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(3, 1), gp_Pnt2d(3, 2), p),
        1);
    EXPECT_TRUE(Near(p, gp_Pnt2d(3, 0), 1e-6));
    EXPECT_EQ(GeometryTool::GetIntersectionPointOnLineLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0),
                  gp_Pnt2d(3, 1), gp_Pnt2d(3, 2), p),
        0);
    ASSERT_EQ(GeometryTool::GetIntersectionPointOnLineLine(gp_Pnt2d(0, 0), gp_Pnt2d(4, 0),
                  gp_Pnt2d(3, 1), gp_Pnt2d(3, -2), p),
        1);
    EXPECT_TRUE(Near(p, gp_Pnt2d(3, 0), 1e-6));

    p = gp_Pnt2d(9, 9);
    // Parallel lines, coincident lines and lines of coincident points give 0.
    EXPECT_EQ(GeometryTool::GetIntersectionPointOnExtensionLineLine(
                  gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(0, 1), gp_Pnt2d(1, 1), p),
        0);
    EXPECT_EQ(GeometryTool::GetIntersectionPointOnExtensionLineLine(
                  gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(2, 0), gp_Pnt2d(3, 0), p),
        0);
    // The first two points are 5e-8 apart, not equal, and still count as coincident.
    EXPECT_EQ(GeometryTool::GetIntersectionPointOnExtensionLineLine(
                  gp_Pnt2d(0, 0), gp_Pnt2d(5e-8, 0), gp_Pnt2d(3, 1), gp_Pnt2d(3, 2), p),
        0);
    EXPECT_EQ(GeometryTool::GetIntersectionPointOnLineLine(gp_Pnt2d(0, 0), gp_Pnt2d(4, 0),
                  gp_Pnt2d(3, 1), gp_Pnt2d(3, 1), p),
        0);
    EXPECT_TRUE(Near(p, gp_Pnt2d(9, 9), 0));
}

TEST(GeometryToolIntersect, ArcAndSegment)
{
    gp_Pnt2d first(9, 9), second(9, 9);
    // Angles are in degrees. The segment leaves the centre at 45 degrees and meets the quarter arc
    // once, so only first is written and second keeps (9, 9).
    EXPECT_EQ(GeometryTool::GetIntersectionPointOnArcLine(gp_Pnt2d(0, 0), 1, 0, 90, gp_Pnt2d(0, 0),
                  gp_Pnt2d(2, 2), first, second),
        1);
    EXPECT_TRUE(Near(first, gp_Pnt2d(std::sqrt(0.5), std::sqrt(0.5)), 1e-9));
    EXPECT_TRUE(Near(second, gp_Pnt2d(9, 9), 0));

    EXPECT_EQ(GeometryTool::GetIntersectionPointOnArcLine(gp_Pnt2d(0, 0), 1, 0, 180,
                  gp_Pnt2d(-2, 0.5), gp_Pnt2d(2, 0.5),
                  first, second),
        2);
    EXPECT_NEAR(std::fabs(first.X()), std::sqrt(0.75), 1e-9);
    EXPECT_NEAR(first.X(), -second.X(), 1e-9);
    // The arc runs counter-clockwise from 270 to 90 degrees: only the right half.
    EXPECT_EQ(GeometryTool::GetIntersectionPointOnArcLine(gp_Pnt2d(0, 0), 1, 270, 90,
                  gp_Pnt2d(-2, 0.5), gp_Pnt2d(2, 0.5),
                  first, second),
        1);
    // The line meets the full circle at 30 and 150 degrees; an arc from 270 through 0 to 90 holds
    // only the first.
    EXPECT_NEAR(first.X(), std::sqrt(0.75), 1e-9);
    EXPECT_EQ(GeometryTool::GetIntersectionPointOnArcLine(gp_Pnt2d(0, 0), 1, 0, 90, gp_Pnt2d(1, 1),
                  gp_Pnt2d(1, 1), first, second),
        0);
}

TEST(GeometryToolIntersect, Rays)
{
    // The ray starts at the first point, which is also the circle's centre, and runs away from the
    // second. From (1, 1) away from (1, 3) with radius 0.5 it gives (1, 0.5); the distance between
    // the two points plays no part.
    gp_Pnt2d p(9, 9);
    ASSERT_EQ(GeometryTool::GetIntersectionPointArcSemiInfiniteLine(gp_Pnt2d(0, 0), gp_Pnt2d(-1, 0),
                  2, p),
        1);
    EXPECT_TRUE(Near(p, gp_Pnt2d(2, 0), 1e-9));
    ASSERT_EQ(GeometryTool::GetIntersectionPointArcSemiInfiniteLine(gp_Pnt2d(1, 1), gp_Pnt2d(1, 3),
                  0.5, p),
        1);
    EXPECT_TRUE(Near(p, gp_Pnt2d(1, 0.5), 1e-9));

    // Through a vertex: once for each of the two segments that meet there.
    const TColgp_SequenceOfPnt2d polyline =
        Points({gp_Pnt2d(1, -1), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1), gp_Pnt2d(3, 1), gp_Pnt2d(3, -1)});
    // The ray along y = 0 meets segments 0 and 1 at their shared vertex, misses segment 2 at y = 1
    // and meets segment 3 at (3, 0).
    TColgp_SequenceOfPnt2d points;
    EXPECT_EQ(GeometryTool::GetIntersectionPointPolylineSemiInfiniteLine(
                  polyline, gp_Pnt2d(0, 0), gp_Dir2d(1, 0), points),
        3);
    EXPECT_TRUE(Near(points.Value(1), gp_Pnt2d(1, 0)));
    EXPECT_TRUE(Near(points.Value(2), gp_Pnt2d(1, 0)));
    EXPECT_TRUE(Near(points.Value(3), gp_Pnt2d(3, 0)));
    // Pointing away, and from beyond the polyline.
    EXPECT_EQ(GeometryTool::GetIntersectionPointPolylineSemiInfiniteLine(
                  polyline, gp_Pnt2d(0, 0), gp_Dir2d(-1, 0), points),
        0);
    EXPECT_TRUE(points.IsEmpty());
    // From (2, 0) the vertex at x = 1 lies behind the start, which leaves (3, 0).
    EXPECT_EQ(GeometryTool::GetIntersectionPointPolylineSemiInfiniteLine(
                  polyline, gp_Pnt2d(2, 0), gp_Dir2d(1, 0), points),
        1);
}
