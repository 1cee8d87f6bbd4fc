/*
 * Checks how FeatureAdjustment::AdjustFeature moves one end of a line, polyline, circular arc or
 * elliptic arc. The pick says which end moves, or which end of which polyline segment; the
 * remaining arguments say where to: a length, a boundary with its own pick, or a point. Small
 * wrappers call the overloads and hold the result in a FeaturePtr, and the tests compare it with
 * hand-worked coordinates. A refused adjustment shows up as a null result.
 */
#include "EditToolTestUtil.h"

#include "ConvertFeatureToGeom2d.h"
#include "BSplineCurve2dFeature.h"
#include "Ellipse2dFeature.h"
#include "FeatureAdjustment.h"
#include "GeometryTestUtil.h"
#include "FeatureCreator.h"
#include "InfiniteLine2dFeature.h"
#include "PointMarker2dFeature.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Curve.hxx>

using namespace edittest;

namespace {

FeaturePtr ByLength(const Feature2dBase& feature, const gp_Pnt2d& pick, double length)
{
    return FeaturePtr(FeatureAdjustment::AdjustFeature(&feature, pick, length, 1));
}

// Mode 0 makes length the final length, measured from the end that stays; on a polyline it is the
// length of the picked segment, not of the whole chain.
FeaturePtr ToLength(const Feature2dBase& feature, const gp_Pnt2d& pick, double length)
{
    return FeaturePtr(FeatureAdjustment::AdjustFeature(&feature, pick, length, 0));
}

FeaturePtr ToBoundary(const Feature2dBase& feature, const gp_Pnt2d& pick,
    const Feature2dBase& boundary, const gp_Pnt2d& boundaryPick)
{
    return FeaturePtr(FeatureAdjustment::AdjustFeature(&feature, pick, &boundary, boundaryPick));
}

FeaturePtr ToPoint(const Feature2dBase& feature, const gp_Pnt2d& pick, const gp_Pnt2d& target)
{
    return FeaturePtr(FeatureAdjustment::AdjustFeature(&feature, pick, target));
}

// Measures the converted curve numerically, to 1e-10, because an elliptic arc has no elementary
// length formula to compare with.
double CurveLength(const Feature2dBase* feature)
{
    const Handle(Geom2d_Curve) curve =
        Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
    return GCPnts_AbscissaPoint::Length(Geom2dAdaptor_Curve(curve), 1e-10);
}

// Picks for the line from (0, 0) to (10, 0): each lies 1 from its end along the line and 0.5 off
// it, so a pick need not touch the feature.
const gp_Pnt2d kNearEnd(9, 0.5);
const gp_Pnt2d kNearStart(1, -0.5);

} // namespace

TEST(FeatureAdjustment, LineByAndToALength)
{
    const Line2dFeature line = Attributed(Line(0, 0, 10, 0));
    struct Case {
        const char* name;
        FeaturePtr result;
        gp_Pnt2d start, end;
    };
    // The start rows keep the end at (10, 0): by 5 moves the start outward to -5, by -5 inward to
    // 5, and to 4 puts it at 10 - 4 = 6.
    Case cases[] = {
        {"end by 5", ByLength(line, kNearEnd, 5), gp_Pnt2d(0, 0), gp_Pnt2d(15, 0)},
        {"end by -5", ByLength(line, kNearEnd, -5), gp_Pnt2d(0, 0), gp_Pnt2d(5, 0)},
        {"end to 4", ToLength(line, kNearEnd, 4), gp_Pnt2d(0, 0), gp_Pnt2d(4, 0)},
        {"end to 12", ToLength(line, kNearEnd, 12), gp_Pnt2d(0, 0), gp_Pnt2d(12, 0)},
        {"start by 5", ByLength(line, kNearStart, 5), gp_Pnt2d(-5, 0), gp_Pnt2d(10, 0)},
        {"start by -5", ByLength(line, kNearStart, -5), gp_Pnt2d(5, 0), gp_Pnt2d(10, 0)},
        {"start to 4", ToLength(line, kNearStart, 4), gp_Pnt2d(6, 0), gp_Pnt2d(10, 0)},
        // Any mode other than 1 sets the length.
        {"mode 7", FeaturePtr(FeatureAdjustment::AdjustFeature(&line, kNearEnd, 4, 7)), gp_Pnt2d(0, 0), gp_Pnt2d(4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectLine(c.result.get(), c.start, c.end);
        EXPECT_TRUE(SameCommonPart(c.result.get(), &line));
    }
}

// A change is refused once nothing, or less than nothing, would be left of the picked piece. The
// line is 10 long, so -10 already fails; the polyline is 20 long in all, but its picked last
// segment has only 10 to give, so -11 fails too.
TEST(FeatureAdjustment, LengthsThatWouldFoldTheFeatureGiveNull)
{
    const Line2dFeature line = Line(0, 0, 10, 0);
    const Polyline2dFeature polyline = Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)});
    const Arc2dFeature arc = Arc(0, 0, 5, 0, 90);
    const double quarter = 5 * M_PI / 2;
    EXPECT_EQ(ByLength(line, kNearEnd, -10), nullptr);
    EXPECT_EQ(ByLength(line, kNearEnd, -12), nullptr);
    EXPECT_EQ(ByLength(line, kNearStart, -12), nullptr);
    EXPECT_EQ(ToLength(line, kNearEnd, 0), nullptr);
    EXPECT_EQ(ToLength(line, kNearStart, -3), nullptr);
    EXPECT_EQ(ByLength(polyline, gp_Pnt2d(10, 9), -11), nullptr);
    EXPECT_EQ(ToLength(polyline, gp_Pnt2d(10, 9), -1), nullptr);
    EXPECT_EQ(ByLength(arc, gp_Pnt2d(0.5, 5), -quarter), nullptr);
    EXPECT_EQ(ToLength(arc, gp_Pnt2d(0.5, 5), -1), nullptr);
    // A full turn or more would wrap into a short arc.
    EXPECT_EQ(ByLength(arc, gp_Pnt2d(0.5, 5), 3 * quarter), nullptr);
    EXPECT_EQ(ByLength(arc, gp_Pnt2d(0.5, 5), 4 * quarter), nullptr);
    EXPECT_EQ(ToLength(arc, gp_Pnt2d(0.5, 5), 4 * quarter + 1), nullptr);
    // Just short of the limit: 1 + 2.9 = 3.9 quarters, or 351 degrees, where 3 more quarters would
    // close the circle.
    EXPECT_NE(ByLength(arc, gp_Pnt2d(0.5, 5), 2.9 * quarter), nullptr);
}

// The new end lies where the line's carrier crosses the boundary's carrier, so neither needs to
// reach the other: the boundary at x = 15 starts at y = 1 and still cuts y = 0 at 15. The circle
// about (20, 0) with radius 3 cuts it at 17 and 23, and the boundary pick takes the nearer of
// these.
TEST(FeatureAdjustment, LineToABoundary)
{
    const Line2dFeature line = Line(0, 0, 10, 0);
    const Line2dFeature crossing = Line(7, -5, 7, 5);
    const Line2dFeature beyond = Line(15, 1, 15, 5);
    const Circle2dFeature circle = Circle(20, 0, 3);
    InfiniteLine2dFeature slanted;
    slanted.SetPoint(gp_Pnt2d(-4, 0));
    slanted.SetDirection(gp_Dir2d(1, 1));
    const Line2dFeature parallel = Line(0, 2, 10, 2);
    const PointMarker2dFeature marker;
    struct Case {
        const char* name;
        const Feature2dBase* boundary;
        gp_Pnt2d pick, boundaryPick;
        double x; // the new end's x, NAN for no result
        bool movesEnd;
    };
    for (const Case& c : {
             Case{"cut back", &crossing, kNearEnd, gp_Pnt2d(7, 3), 7, true},
             Case{"extended to the carrier", &beyond, kNearEnd, gp_Pnt2d(15, 3), 15, true},
             Case{"circle, far crossing", &circle, kNearEnd, gp_Pnt2d(23, 1), 23, true},
             Case{"circle, near crossing", &circle, kNearEnd, gp_Pnt2d(17, 1), 17, true},
             Case{"start cut back", &crossing, kNearStart, gp_Pnt2d(7, 3), 7, false},
             Case{"start to an infinite line", &slanted, kNearStart, gp_Pnt2d(0, 4), -4, false},
             Case{"parallel", &parallel, kNearEnd, gp_Pnt2d(5, 2), NAN, true},
             Case{"point marker", &marker, kNearEnd, gp_Pnt2d(5, 2), NAN, true},
         }) {
        SCOPED_TRACE(c.name);
        FeaturePtr result = ToBoundary(line, c.pick, *c.boundary, c.boundaryPick);
        // NAN equals nothing, itself included, so the rows without a result need isnan rather than
        // a comparison.
        if (std::isnan(c.x)) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        if (c.movesEnd)
            ExpectLine(result.get(), gp_Pnt2d(0, 0), gp_Pnt2d(c.x, 0));
        else
            ExpectLine(result.get(), gp_Pnt2d(c.x, 0), gp_Pnt2d(10, 0));
    }
}

// The target is projected at a right angle onto the line's carrier: (13, 4) falls on (13, 0) and
// (3, -4) on (3, 0). The point (0, 4) falls on the fixed start, which leaves no length, so the
// result is null.
TEST(FeatureAdjustment, LineToThePointsFoot)
{
    const Line2dFeature line = Line(0, 0, 10, 0);
    ExpectLine(ToPoint(line, kNearEnd, gp_Pnt2d(13, 4)).get(), gp_Pnt2d(0, 0), gp_Pnt2d(13, 0));
    ExpectLine(ToPoint(line, kNearStart, gp_Pnt2d(3, -4)).get(), gp_Pnt2d(3, 0), gp_Pnt2d(10, 0));
    // The foot on the end that stays.
    EXPECT_EQ(ToPoint(line, kNearEnd, gp_Pnt2d(0, 4)), nullptr);
}

// At radius 5 the length quarter spans 90 degrees, so adding it takes the end from 90 to 180, or
// the start from 0 back to 270. Setting half of it at the start leaves the 45 degrees next to the
// fixed end.
TEST(FeatureAdjustment, ArcByAQuarterOfItsCircumference)
{
    const double quarter = 5 * M_PI / 2;
    const Arc2dFeature arc = Attributed(Arc(0, 0, 5, 0, 90));
    FeaturePtr grown = ByLength(arc, gp_Pnt2d(0.5, 5), quarter);
    ExpectArc(grown.get(), gp_Pnt2d(0, 0), 5, 0, 180, ArcDirectionCounterClockwise);
    EXPECT_TRUE(SameCommonPart(grown.get(), &arc));
    ExpectArc(ByLength(arc, gp_Pnt2d(5, 0.5), quarter).get(), gp_Pnt2d(0, 0), 5, 270, 90, ArcDirectionCounterClockwise);
    ExpectArc(ToLength(arc, gp_Pnt2d(5, 0.5), quarter / 2).get(), gp_Pnt2d(0, 0), 5, 45, 90, ArcDirectionCounterClockwise);

    // Clockwise from 90 to 0 degrees, its end moved on clockwise.
    const Arc2dFeature clockwise = Arc(0, 0, 5, 90, 0, ArcDirectionClockwise);
    ExpectArc(ByLength(clockwise, gp_Pnt2d(5, 0.5), quarter).get(), gp_Pnt2d(0, 0), 5, 90, 270, ArcDirectionClockwise);
    ExpectArc(ByLength(clockwise, gp_Pnt2d(0.5, 5), -quarter / 2).get(), gp_Pnt2d(0, 0), 5, 45, 0, ArcDirectionClockwise);
}

// When the moved end meets the fixed one, a boundary gives the whole circle while a point gives
// null. The boundary segment itself does not touch the circle, but its carrier does, and the pick
// (5.5, 0.5) is nearest the crossing at (5, 0), where the fixed end of both arcs lies.
TEST(FeatureAdjustment, ArcMeetingTheBoundaryAtItsOtherEndBecomesAFullTurn)
{
    // The boundary y = x - 5 meets the circle at 0 and 270 degrees.
    const Line2dFeature boundary = Line(6, 1, 10, 5);
    struct Case {
        const char* name;
        Arc2dFeature arc;
        gp_Pnt2d pick;
    };
    for (const Case& c : {Case{"end moved to the start", Arc(0, 0, 5, 0, 90), gp_Pnt2d(0.5, 5)},
             // Across 0 degrees: the start moves to the end at 0 degrees, beyond one period.
             Case{"start moved to the end", Arc(0, 0, 5, 300, 0), gp_Pnt2d(2.4, -4.4)}}) {
        SCOPED_TRACE(c.name);
        FeaturePtr result = ToBoundary(c.arc, c.pick, boundary, gp_Pnt2d(5.5, 0.5));
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->GetFeatureType(), FeatureTypeCircle);
        EXPECT_NEAR(static_cast<Circle2dFeature*>(result.get())->GetRadius(), 5, 1e-9);
        // The same end to a point gives nothing.
        EXPECT_EQ(ToPoint(c.arc, c.pick, gp_Pnt2d(7, 0)), nullptr);
    }
    // Meeting it elsewhere: the arc is extended along its circle.
    ExpectArc(ToBoundary(Arc(0, 0, 5, 0, 90), gp_Pnt2d(0.5, 5), boundary, gp_Pnt2d(0, -5)).get(),
        gp_Pnt2d(0, 0), 5, 0, 270, ArcDirectionCounterClockwise);
}

// Semi-axes 10 and 5 give a perimeter of about 48.4 and a quarter of about 12.1, so 20 more runs
// well past the original end and still stays below a full turn.
TEST(FeatureAdjustment, EllipticArcMeasuredBeyondItsEnd)
{
    const EllipseArc2dFeature arc = EllipseArc(10, 5, 0, 90);
    const double length = CurveLength(&arc);
    FeaturePtr result = ByLength(arc, gp_Pnt2d(0.5, 5), 20);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetFeatureType(), FeatureTypeEllipseArc);
    EXPECT_NEAR(CurveLength(result.get()), length + 20, 1e-6);
    result = ToLength(arc, gp_Pnt2d(0.5, 5), 5);
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(CurveLength(result.get()), 5, 1e-6);
    EXPECT_TRUE(Near(static_cast<EllipseArc2dFeature*>(result.get())->GetStartPoint(), gp_Pnt2d(10, 0), 1e-9));
}

// Only the picked segment changes, and the vertices beyond its moved end are dropped. The pick
// (10.5, 1) is near the start of the segment from (10, 0) to (10, 10), so (0, 0) goes; by 2 puts
// the new start at y = -2, to 4 at 10 - 4 = 6, and the point (3, -3) projects to (10, -3).
TEST(FeatureAdjustment, PolylineThroughItsPickedSegment)
{
    const Polyline2dFeature polyline = Attributed(Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10), gp_Pnt2d(20, 10)}));
    const Line2dFeature boundary = Line(25, 0, 25, 20);
    // Near the end of the last segment: only the last vertex moves.
    FeaturePtr result = ByLength(polyline, gp_Pnt2d(19, 10.5), 5);
    ExpectPolyline(result.get(), {gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10), gp_Pnt2d(25, 10)});
    EXPECT_TRUE(SameCommonPart(result.get(), &polyline));
    ExpectPolyline(ToBoundary(polyline, gp_Pnt2d(19, 10.5), boundary, gp_Pnt2d(25, 5)).get(),
        {gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10), gp_Pnt2d(25, 10)});
    ExpectPolyline(ToLength(polyline, gp_Pnt2d(19, 10.5), 4).get(),
        {gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10), gp_Pnt2d(14, 10)});
    // Near the start of the middle segment: the first vertex goes, the moved point starts it.
    ExpectPolyline(ByLength(polyline, gp_Pnt2d(10.5, 1), 2).get(), {gp_Pnt2d(10, -2), gp_Pnt2d(10, 10), gp_Pnt2d(20, 10)});
    ExpectPolyline(ToLength(polyline, gp_Pnt2d(10.5, 1), 4).get(), {gp_Pnt2d(10, 6), gp_Pnt2d(10, 10), gp_Pnt2d(20, 10)});
    ExpectPolyline(ToPoint(polyline, gp_Pnt2d(10.5, 1), gp_Pnt2d(3, -3)).get(), {gp_Pnt2d(10, -3), gp_Pnt2d(10, 10), gp_Pnt2d(20, 10)});
    // Two vertices left give a line.
    result = ByLength(polyline, gp_Pnt2d(9, 0.5), 1);
    // The pick is near the end of the first segment, so the two vertices after it go and its end
    // moves from 10 to 11.
    ExpectLine(result.get(), gp_Pnt2d(0, 0), gp_Pnt2d(11, 0));
    EXPECT_TRUE(SameCommonPart(result.get(), &polyline));
    ExpectLine(ByLength(Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(0, 10)}), gp_Pnt2d(0.5, 1), 2).get(), gp_Pnt2d(0, -2), gp_Pnt2d(0, 10));
    // The moved vertex onto its neighbour.
    EXPECT_EQ(ToPoint(polyline, gp_Pnt2d(19, 10.5), gp_Pnt2d(10, 3)), nullptr);
}

// Circles and ellipses have no end to move, so all three overloads return null for them, as they
// do for a null feature.
TEST(FeatureAdjustment, RefusedFeatures)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    Ellipse2dFeature ellipse;
    ellipse.SetRadius(10, 5);
    const Line2dFeature line = Line(0, 0, 10, 0);
    // The poles lie on both sides of y = 0 just past the line's end, so the null below is not for
    // want of a curve in the way.
    TColgp_SequenceOfPnt2d poles = geometrytest::Points({gp_Pnt2d(12, -5), gp_Pnt2d(12, 0), gp_Pnt2d(13, 5)});
    FeaturePtr spline(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(poles, 2, 0));
    ASSERT_NE(spline, nullptr);
    for (const Feature2dBase* feature : {static_cast<const Feature2dBase*>(&circle),
             static_cast<const Feature2dBase*>(&ellipse), static_cast<const Feature2dBase*>(nullptr)}) {
        EXPECT_EQ(FeatureAdjustment::AdjustFeature(feature, gp_Pnt2d(5, 0), 1, 1), nullptr);
        EXPECT_EQ(FeatureAdjustment::AdjustFeature(feature, gp_Pnt2d(5, 0), &line, gp_Pnt2d(5, 0)), nullptr);
        EXPECT_EQ(FeatureAdjustment::AdjustFeature(feature, gp_Pnt2d(5, 0), gp_Pnt2d(5, 1)), nullptr);
    }
    // A B-spline curve is no boundary.
    EXPECT_EQ(ToBoundary(line, kNearEnd, *spline, gp_Pnt2d(12, 0)), nullptr);
    EXPECT_EQ(FeatureAdjustment::AdjustFeature(&line, kNearEnd, nullptr, gp_Pnt2d(12, 0)), nullptr);
}
