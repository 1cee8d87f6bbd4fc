// The closed-form crossings of lines, segments, rays, circles and arcs that the snap search
// uses, against the general intersections of the geometry tool.

#include "CurveTestUtil.h"
#include "SnapCurves.h"

#include <GCE2d_MakeArcOfCircle.hxx>
#include <Geom2d_Line.hxx>

using namespace curvetest;
using snapdetail::Carrier;

namespace {

// A half-line is made by trimming an infinite line from parameter 0 to 2e100, the value the
// geometry library treats as infinite. The direction is normalised, so (1, 1) is fine, but a zero
// vector raises an error.
Handle(Geom2d_Curve) Ray(double x, double y, double dx, double dy)
{
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(x, y), gp_Dir2d(dx, dy));
    return new Geom2d_TrimmedCurve(line, 0.0, 2e100);
}

// Left untrimmed, so it runs both ways from the given point.
Handle(Geom2d_Curve) InfiniteLine(double x, double y, double dx, double dy)
{
    return new Geom2d_Line(gp_Pnt2d(x, y), gp_Dir2d(dx, dy));
}

// An arc of the circle about (x, y); counter-clockwise from start to end, or clockwise from
// start to end as a reversed curve.
Handle(Geom2d_Curve) ArcOf(double x, double y, double r, double start, double end, bool clockwise = false)
{
    // The axis points along +x, so angle 0 is the point (x + r, y).
    const gp_Circ2d circle(gp_Ax2d(gp_Pnt2d(x, y), gp_Dir2d(1, 0)), r);
    const double a = start * M_PI / 180, b = end * M_PI / 180;
    // For the clockwise form the angles are swapped and the sense is false: a call with 90 and 0
    // passes 0 and 90 to the arc maker.
    return clockwise ? Handle(Geom2d_Curve)(GCE2d_MakeArcOfCircle(circle, b, a, Standard_False).Value())
                     : Handle(Geom2d_Curve)(GCE2d_MakeArcOfCircle(circle, a, b, Standard_True).Value());
}

// True when each point of a has a point of b within 1e-6. This is one-sided and ignores repeats,
// and an empty a is covered by anything, so callers test both directions and check the count
// separately.
bool Covers(const TColgp_SequenceOfPnt2d& a, const TColgp_SequenceOfPnt2d& b)
{
    for (int i = 1; i <= a.Length(); ++i) {
        bool matched = false;
        for (int j = 1; j <= b.Length() && !matched; ++j)
            matched = a.Value(i).Distance(b.Value(j)) <= 1e-6;
        if (!matched)
            return false;
    }
    return true;
}

} // namespace

TEST(SnapIntersect, ClosedFormCrossingsAgreeWithTheGeometryTool)
{
    // Counts follow from the geometry. The overlap of 0..4 and 2..6 counts its two ends, 2 and 4.
    // The arc from 300 to 60 degrees passes through 0, and x = 4 meets it at (4, 3) and (4, -3).
    // Circles of radius 5 about (0, 0) and (6, 0) cross at (3, 4) and (3, -4); the upper half of
    // the first keeps just (3, 4), hence 1 for the two arcs. Radii 5 and 2 with centres 3 apart
    // touch inside once.
    struct Case {
        const char* name;
        Handle(Geom2d_Curve) a, b;
        int count;                  // distinct crossings
        bool generalMisses = false; // the general intersector finds nothing here
    } cases[] = {
        {"crossing segments", Segment(0, 0, 4, 4), Segment(0, 4, 4, 0), 1},
        {"T junction", Segment(0, 0, 4, 0), Segment(2, 0, 2, 3), 1},
        {"end to end", Segment(0, 0, 2, 0), Segment(2, 0, 3, 3), 1},
        {"parallel", Segment(0, 0, 4, 0), Segment(0, 1, 4, 1), 0},
        {"collinear overlap", Segment(0, 0, 4, 0), Segment(2, 0, 6, 0), 2},
        {"collinear apart", Segment(0, 0, 1, 0), Segment(2, 0, 3, 0), 0},
        {"short of it", Segment(0, 0, 1, 0), Segment(2, -1, 2, 1), 0},
        {"ray and segment", Ray(0, 0, 1, 1), Segment(0, 4, 4, 0), 1},
        {"ray from a segment", Ray(2, 0, 0, 1), Segment(0, 0, 4, 0), 1},
        {"ray along a segment", Ray(2, 0, 1, 0), Segment(0, 0, 4, 0), 2},
        {"infinite line and segment", InfiniteLine(0, -1, 0, 1), Segment(-1, 0, 1, 0), 1},
        {"segment through a circle", Segment(-10, 0, 10, 0), Circle(0, 0, 5), 2},
        {"segment ending inside", Segment(0, 0, 10, 0), Circle(0, 0, 5), 1},
        {"tangent segment", Segment(-10, 5, 10, 5), Circle(0, 0, 5), 1},
        {"segment missing", Segment(-10, 6, 10, 6), Circle(0, 0, 5), 0},
        {"segment and arc", Segment(-10, 3, 10, 3), ArcOf(0, 0, 5, 0, 90), 1},
        {"segment and clockwise arc", Segment(-10, 3, 10, 3), ArcOf(0, 0, 5, 90, 0, true), 1},
        {"segment at the arc's end", Segment(5, 0, 8, 0), ArcOf(0, 0, 5, 0, 90), 1},
        {"arc over 0 and segment", ArcOf(0, 0, 5, 300, 60), Segment(4, -10, 4, 10), 2},
        {"crossing circles", Circle(0, 0, 5), Circle(6, 0, 5), 2},
        {"touching outside", Circle(0, 0, 5), Circle(10, 0, 5), 1},
        {"touching inside", Circle(0, 0, 5), Circle(3, 0, 2), 1, true},
        {"one inside the other", Circle(0, 0, 5), Circle(1, 0, 1), 0},
        {"overlapping arcs", ArcOf(0, 0, 5, 0, 90), ArcOf(0, 0, 5, 45, 180), 2},
        {"arcs, one crossing on both", ArcOf(0, 0, 5, 0, 180), ArcOf(6, 0, 5, 90, 270), 1},
        {"circle and clockwise arc", Circle(0, 0, 5), ArcOf(6, 0, 5, 270, 90, true), 2},
    };
    for (const Case& c : cases) {
        const Carrier a = Carrier::Of(c.a), b = Carrier::Of(c.b);
        // A curve of kind Other has no closed form to compare, so the test stops here instead of
        // reporting misleading crossings.
        ASSERT_NE(a.kind, Carrier::Other) << c.name;
        ASSERT_NE(b.kind, Carrier::Other) << c.name;
        TColgp_SequenceOfPnt2d closed, general;
        snapdetail::CarrierCrossings(a, b, closed);
        GeometryTool::GetIntersectionPoint(c.a, c.b, general, nullptr, nullptr);
        // The count is checked on the closed form alone; the general result is compared by
        // position, so a repeated point there does no harm.
        EXPECT_EQ(closed.Length(), c.count) << c.name;
        if (c.generalMisses)
            EXPECT_EQ(general.Length(), 0) << c.name;
        else
            EXPECT_TRUE(Covers(closed, general) && Covers(general, closed)) << c.name;
        // Either order.
        TColgp_SequenceOfPnt2d swapped;
        // The two carriers can be of different kinds, so swapping them checks that the result does
        // not depend on which comes first.
        snapdetail::CarrierCrossings(b, a, swapped);
        EXPECT_TRUE(Covers(closed, swapped) && Covers(swapped, closed)) << c.name;
    }
}

TEST(SnapIntersect, CarriersOfOtherCurves)
{
    EXPECT_EQ(Carrier::Of(PeriodicSpline()).kind, Carrier::Other);
    // Straight pieces do not make a line: a polyline with a corner has no single carrier and
    // counts as Other.
    EXPECT_EQ(Carrier::Of(Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)})).kind, Carrier::Other);
    EXPECT_EQ(Carrier::Of(Circle(0, 0, 5)).kind, Carrier::Circle);
    EXPECT_EQ(Carrier::Of(Segment(0, 0, 1, 1)).kind, Carrier::Line);
    // The bound never exceeds the true distance.
    const gp_Pnt2d p(7, 1);
    // The nearest point of the segment to (7, 1) is its end (4, 0), which gives the offset (3, 1)
    // and about 3.162. Measured to the endless line, it would be just 1.
    EXPECT_NEAR(Carrier::Of(Segment(0, 0, 4, 0)).DistanceBound(p), std::hypot(3, 1), 1e-12);
    // The centre is about 7.071 away, less the radius 5, which leaves about 2.071.
    EXPECT_NEAR(Carrier::Of(Circle(0, 0, 5)).DistanceBound(p), std::hypot(7, 1) - 5, 1e-12);
    // Zero is a valid lower bound for any curve, so a search that skips curves by their bound
    // cannot wrongly skip this one.
    EXPECT_EQ(Carrier::Of(PeriodicSpline()).DistanceBound(p), 0.0);
}
