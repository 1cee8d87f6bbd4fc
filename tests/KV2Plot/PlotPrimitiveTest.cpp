// The plot's drawing primitives: what each draws, what it refuses, and that curves reach the
// device as curves.

#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "PlotPaintTestUtil.h"
#include "PointMarker2dFeature.h"
#include "RegionTestUtil.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <memory>

using plottest::PaintCall;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// The path's element points that end a segment (moves, lines and the ends of curves).
std::vector<QPointF> Nodes(const QPainterPath& path)
{
    // Qt stores a cubic as a CurveToElement with the first control point, then two
    // CurveToDataElements with the second control point and the end point. Control points need not
    // lie on the curve, so only the end point is kept.
    std::vector<QPointF> nodes;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const bool last = i + 1 == path.elementCount();
        // A data element ends its curve when it is the last element of the path or when anything
        // but another data element follows it. For move, curve, data, data, line the elements kept
        // are 0, 3 and 4.
        const bool ends = e.type != QPainterPath::CurveToDataElement ||
            last || path.elementAt(i + 1).type != QPainterPath::CurveToDataElement;
        if (e.type != QPainterPath::CurveToElement && ends)
            nodes.push_back(QPointF(e.x, e.y));
    }
    return nodes;
}

// The distance must stay under 1e-4: enough to absorb rounding in the path's coordinates, yet far
// below the spacing of the points the tests ask for.
bool HasNode(const QPainterPath& path, const gp_Pnt2d& p)
{
    for (const QPointF& q : Nodes(path))
        if (std::hypot(q.x() - p.X(), q.y() - p.Y()) < 1e-4)
            return true;
    return false;
}

// A cubic has exactly one CurveToElement, so skipping its two data elements makes the result the
// number of cubics and not of stored points.
int CurveCount(const QPainterPath& path)
{
    int curves = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        curves += path.elementAt(i).type == QPainterPath::CurveToElement ? 1 : 0;
    return curves;
}

// The path must hold at least one element, as element 0 is read straight away.
QPointF First(const QPainterPath& path)
{
    return QPointF(path.elementAt(0).x, path.elementAt(0).y);
}

// This also holds for a path that finishes with a curve, because the last element stored for a
// cubic is its end point. An empty path would ask for element -1.
QPointF Last(const QPainterPath& path)
{
    const QPainterPath::Element e = path.elementAt(path.elementCount() - 1);
    return QPointF(e.x, e.y);
}

// Checks the axes separately and carries on after a mismatch, so one run reports both coordinates.
// The arc test passes 1e-2 for its start point because cubics only approximate a circle.
void ExpectNear(const QPointF& actual, const gp_Pnt2d& expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x(), expected.X(), tolerance);
    EXPECT_NEAR(actual.y(), expected.Y(), tolerance);
}

// Either end of a segment at either point.
void ExpectSegment(const PaintCall& call, const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    // A failed assertion leaves this helper only, and the calling test carries on.
    ASSERT_EQ(call.kind, PaintCall::Lines);
    const QPointF p = First(call.path), q = Last(call.path);
    // The order of the ends is not part of the contract, so the end near a is looked up first. If
    // neither end is near a, forward is false and the comparison of q with a fails.
    const bool forward = std::hypot(p.x() - a.X(), p.y() - a.Y()) < 1e-4;
    ExpectNear(forward ? p : q, a);
    ExpectNear(forward ? q : p, b);
}

} // namespace

// Begins each test with a recording in progress: a test draws through plotter and reads what
// reached the device from Calls(). Tests that count calls per case call Record() again in their
// loop, so one case's calls do not add to the next. The polyline test uses Paint() and Finish()
// instead, because a join shows only in pixels.
class PlotPrimitiveTest : public plottest::PlotPaintFixture {
protected:
    PlotPrimitiveTest() { Record(); }
};

TEST_F(PlotPrimitiveTest, LineWithEqualEndsDrawsNothing)
{
    EXPECT_EQ(plotter.DrawLine(kBlack, 255, 0.5, nullptr, gp_Pnt2d(5, 5), gp_Pnt2d(5, 5)), 0);
    EXPECT_TRUE(Calls().empty());
    // Ends 1e-9 apart still make a line, so equality is exact and must be judged in double:
    // narrowed to float, 5 + 1e-9 would become 5 and the line would be refused.
    EXPECT_EQ(plotter.DrawLine(kBlack, 255, 0.5, nullptr, gp_Pnt2d(5, 5), gp_Pnt2d(5, 5 + 1e-9)), 1);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(PlotPrimitiveTest, PolylineNeedsTwoPointsAndClosesOnItsFirstPoint)
{
    EXPECT_EQ(plotter.DrawPolyline(kBlack, 255, 0.5, nullptr, TColgp_SequenceOfPnt2d()), 0);
    TColgp_SequenceOfPnt2d one;
    one.Append(gp_Pnt2d(5, 5));
    EXPECT_EQ(plotter.DrawPolyline(kBlack, 255, 0.5, nullptr, one), 0);
    EXPECT_TRUE(Calls().empty());

    // A 2 mm pen with flat caps and mitred joins round a square from (10, 10): closed, the
    // corner at the first point is mitred; open, it would be notched by two flat ends.
    ASSERT_EQ(doc.SetLineCapMode(LineCapModeFlat, 0), 1);
    ASSERT_EQ(doc.SetLineJoinMode(LineJoinModeMiterClipped, 0), 1);
    // Builds five points of which the last is (10, lastY). With lastY 10 it repeats the first
    // point exactly; any other value leaves the outline open by the difference.
    auto square = [](double lastY) {
        TColgp_SequenceOfPnt2d points;
        for (const gp_Pnt2d& p : {gp_Pnt2d(10, 10), gp_Pnt2d(20, 10), gp_Pnt2d(20, 20), gp_Pnt2d(10, 20),
                 gp_Pnt2d(10, lastY)})
            points.Append(p);
        return points;
    };
    struct Case {
        double lastY;
        bool cornerInked;
    };
    // A gap of 0.001 already counts as open, so closing cannot rest on a tolerance that wide.
    for (const Case c : {Case{10.0, true}, Case{10.001, false}}) {
        SCOPED_TRACE(c.lastY);
        // Each case needs a fresh picture, or the corner inked by the closed square would still be
        // there for the open one. Finish() has to come before the pixels are read.
        Paint();
        EXPECT_EQ(plotter.DrawPolyline(kBlack, 255, 2.0, nullptr, square(c.lastY)), 1);
        Finish();
        // The pen reaches 1 mm to each side, so a mitre at (10, 10) fills out to (9, 9). Open, the
        // first side starts at x = 10 and the last stops at y = 10.001, which leaves the square
        // from (9, 9) to (10, 10) blank around this sample.
        EXPECT_EQ(PixelAt(9.45, 9.45) == qRgb(0, 0, 0), c.cornerInked);
        // The sample is 0.55 out from (20, 10) on both axes. A bevel covers only points whose
        // offsets add up to at most 1, and these add up to 1.1, so ink here shows a mitre and not
        // a bevel.
        EXPECT_EQ(PixelAt(20.55, 9.45), qRgb(0, 0, 0)); // an inner corner is mitred either way
    }
}

TEST_F(PlotPrimitiveTest, ArcsRunTheirWayFromStartToEnd)
{
    struct Case {
        double start, end;
        int clockwise;
        double sweep; // 0: nothing drawn
    };
    const gp_Pnt2d c(20, 15);
    const double r = 10.0;
    // Whole turns are taken off the difference of the angles: 45 to 405.5 is 360.5 degrees and
    // leaves a sweep of 0.5, while 0 to 360 leaves nothing and is not drawn as a full circle. From
    // 350 to 10 the direction decides between 20 and -340.
    for (const Case k : {Case{350, 10, 0, 20}, Case{350, 10, 1, -340}, Case{10, 350, 0, 340}, Case{0, 360, 0, 0},
             Case{0, 360, 1, 0}, Case{90, 90 + 360, 0, 0}, Case{-90, 0, 0, 90}, Case{45, 405.5, 0, 0.5}}) {
        SCOPED_TRACE(testing::Message() << k.start << " to " << k.end << (k.clockwise ? " clockwise" : ""));
        Record();
        EXPECT_EQ(plotter.DrawArc(kBlack, 255, 0.5, nullptr, c, r, k.start, k.end, k.clockwise), k.sweep != 0 ? 1 : 0);
        if (k.sweep == 0) {
            EXPECT_TRUE(Calls().empty());
            // No call was recorded, so there is no path to measure.
            continue;
        }
        ASSERT_EQ(Calls().size(), 1u);
        const QPainterPath& path = Calls()[0].path;
        const double a = k.start * PI180;
        // Within the cubic curves' own error.
        ExpectNear(First(path), gp_Pnt2d(c.X() + r * std::cos(a), c.Y() + r * std::sin(a)), 1e-2);
        // The length tells the short way from the long one: 350 to 10 is about 3.49 long
        // counter-clockwise and 59.3 clockwise. It would not tell the direction of two arcs of
        // equal sweep, which the midpoint below does.
        EXPECT_NEAR(path.length(), r * std::fabs(k.sweep) * PI180, 1e-2 * r);
        // The middle of the arc tells which way it ran.
        const double mid = (k.start + k.sweep / 2.0) * PI180;
        // For 350 to 10 the counter-clockwise middle is at 0 degrees, (30, 15); the clockwise one
        // is at 350 - 170 = 180 degrees, (10, 15).
        const QPointF m = path.pointAtPercent(0.5);
        EXPECT_NEAR(m.x(), c.X() + r * std::cos(mid), 1e-2);
        EXPECT_NEAR(m.y(), c.Y() + r * std::sin(mid), 1e-2);
    }
}

TEST_F(PlotPrimitiveTest, CurvesReachTheDeviceAsCurvesInWorldUnits)
{
    const gp_Pnt2d c(20, 15);
    EXPECT_EQ(plotter.DrawCircle(kBlack, 255, 0.5, nullptr, c, 5.0), 1);
    EXPECT_EQ(plotter.DrawArc(kBlack, 255, 0.5, nullptr, c, 5.0, 0.0, 90.0, 0), 1);
    EXPECT_EQ(plotter.DrawEllipse(kBlack, 255, 0.5, nullptr, c, 8.0, 4.0, 30.0), 1);
    EXPECT_EQ(plotter.DrawEllipseArc(kBlack, 255, 0.5, nullptr, c, 8.0, 4.0, 30.0, 0.0, 90.0, 0), 1);
    EXPECT_EQ(plotter.DrawLine(kBlack, 255, 0.5, nullptr, gp_Pnt2d(1, 1), gp_Pnt2d(9, 2)), 1);
    ASSERT_EQ(Calls().size(), 5u);
    for (const PaintCall& call : Calls()) {
        // A pen of world width 0.5, drawn at ten pixels to the millimetre with Y up.
        EXPECT_FALSE(call.pen.isCosmetic());
        EXPECT_NEAR(call.pen.widthF(), 0.5, 1e-6);
        EXPECT_NEAR(call.transform.m11(), kPixels, 1e-9);
        EXPECT_NEAR(call.transform.m22(), -kPixels, 1e-9);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Calls()[i].kind, PaintCall::Path) << i;
        EXPECT_GE(CurveCount(Calls()[i].path), 1) << i;
        // A closed curve of four cubics takes 1 + 4 * 3 = 13 elements, so 16 leaves room for a
        // closing line but not for a curve broken into many short chords.
        EXPECT_LE(Calls()[i].path.elementCount(), 16) << i;
    }
    const QPainterPath& circle = Calls()[0].path;
    // These are the circle's quadrant points. Finding them as nodes shows that the cubics meet
    // there and that the path is in world units, not pixels.
    for (const gp_Pnt2d& p : {gp_Pnt2d(25, 15), gp_Pnt2d(20, 20), gp_Pnt2d(15, 15), gp_Pnt2d(20, 10)})
        EXPECT_TRUE(HasNode(circle, p)) << p.X() << ", " << p.Y();
    const QPainterPath& arc = Calls()[1].path;
    ExpectNear(First(arc), gp_Pnt2d(25, 15));
    ExpectNear(Last(arc), gp_Pnt2d(20, 20));

    // The ellipse's vertices, turned by 30 degrees about its centre.
    const double a = 30.0 * PI180;
    // In numbers the half axes are about (6.93, 4) and (-2, 3.46), so the major vertex lies near
    // (26.93, 19) and the minor one near (18, 18.46).
    const gp_Vec2d major(8.0 * std::cos(a), 8.0 * std::sin(a)), minor(-4.0 * std::sin(a), 4.0 * std::cos(a));
    for (const gp_Pnt2d& p : {c.Translated(major), c.Translated(minor), c.Translated(-major), c.Translated(-minor)})
        EXPECT_TRUE(HasNode(Calls()[2].path, p)) << p.X() << ", " << p.Y();
    // The arc's angles count from the turned major axis, not from the X axis: 0 degrees is the
    // major vertex and 90 the minor one.
    ExpectNear(First(Calls()[3].path), c.Translated(major));
    ExpectNear(Last(Calls()[3].path), c.Translated(minor));

    EXPECT_EQ(Calls()[4].kind, PaintCall::Lines);
}

TEST_F(PlotPrimitiveTest, EllipsesNeedPositiveRadii)
{
    // Each radius is made zero in turn, and one is negative, so neither check can stand in for the
    // other.
    for (const auto& [major, minor] : {std::pair{0.0, 2.0}, std::pair{2.0, 0.0}, std::pair{-1.0, 2.0}}) {
        EXPECT_EQ(plotter.DrawEllipse(kBlack, 255, 0.5, nullptr, gp_Pnt2d(5, 5), major, minor, 0.0), 0);
        EXPECT_EQ(plotter.FillEllipse(kBlack, 255, gp_Pnt2d(5, 5), major, minor, 0.0), 0);
        EXPECT_EQ(plotter.DrawEllipseArc(kBlack, 255, 0.5, nullptr, gp_Pnt2d(5, 5), major, minor, 0.0, 0, 90, 0), 0);
    }
    // Nothing restarts the recording inside the loop, so this one check covers the calls of every
    // pair.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PlotPrimitiveTest, InfiniteLinesCrossTheVisibleBox)
{
    // The visible box is (0, 0) to (40, 30).
    double x0, y0, x1, y1;
    plotter.VisibleBox().Get(x0, y0, x1, y1);
    // The end points in the table are worked out from this box, so the test stops here if the
    // frame differs.
    ASSERT_NEAR(x0, 0.0, 1e-9);
    ASSERT_NEAR(y1, 30.0, 1e-9);
    struct Case {
        const char* name;
        gp_Pnt2d point;
        gp_Dir2d direction;
        bool drawn;
        gp_Pnt2d a, b;
    };
    // Only the line's position counts, not where its point lies or which way it points: from (70,
    // 15) pointing left it still spans the whole box. Through (40, 30) along (1, -1) the line x +
    // y = 70 meets the box in a single point, which has no length to draw. From (0, 50) it runs at
    // y = 50 to 54 above the box.
    const Case cases[] = {
        {"horizontal", gp_Pnt2d(7, 15), gp_Dir2d(1, 0), true, gp_Pnt2d(0, 15), gp_Pnt2d(40, 15)},
        {"horizontal, pointing left", gp_Pnt2d(70, 15), gp_Dir2d(-1, 0), true, gp_Pnt2d(0, 15), gp_Pnt2d(40, 15)},
        {"vertical", gp_Pnt2d(5, -100), gp_Dir2d(0, 1), true, gp_Pnt2d(5, 0), gp_Pnt2d(5, 30)},
        {"diagonal through two corners", gp_Pnt2d(0, 0), gp_Dir2d(40, 30), true, gp_Pnt2d(0, 0), gp_Pnt2d(40, 30)},
        {"touching a corner only", gp_Pnt2d(40, 30), gp_Dir2d(1, -1), false, {}, {}},
        {"missing the box", gp_Pnt2d(0, 50), gp_Dir2d(1, 0.1), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record();
        EXPECT_EQ(plotter.DrawInfiniteLine(kBlack, 255, 0.5, nullptr, c.point, c.direction), c.drawn ? 1 : 0);
        ASSERT_EQ(Calls().size(), c.drawn ? 1u : 0u);
        if (c.drawn)
            ExpectSegment(Calls()[0], c.a, c.b);
    }
}

TEST_F(PlotPrimitiveTest, SemiInfiniteLinesRunFromTheirStartOrEntryToTheEdge)
{
    struct Case {
        const char* name;
        gp_Pnt2d point;
        gp_Dir2d direction;
        bool drawn;
        gp_Pnt2d a, b;
    };
    // Here the start and the direction do count. From (0, -10) along (1, 1) the line enters at
    // (10, 0) and leaves at (40, 30). From (-10, 15) pointing left the line's backward extension
    // would cross the box, but the half that exists does not.
    const Case cases[] = {
        {"starting inside", gp_Pnt2d(20, 15), gp_Dir2d(1, 0), true, gp_Pnt2d(20, 15), gp_Pnt2d(40, 15)},
        {"starting outside", gp_Pnt2d(-10, 15), gp_Dir2d(1, 0), true, gp_Pnt2d(0, 15), gp_Pnt2d(40, 15)},
        // Leaving through a corner meets two edges in one point.
        {"inside, leaving through a corner", gp_Pnt2d(20, 10), gp_Dir2d(1, 1), true, gp_Pnt2d(20, 10),
            gp_Pnt2d(40, 30)},
        {"outside, leaving through a corner", gp_Pnt2d(0, -10), gp_Dir2d(1, 1), true, gp_Pnt2d(10, 0),
            gp_Pnt2d(40, 30)},
        {"pointing away", gp_Pnt2d(-10, 15), gp_Dir2d(-1, 0), false, {}, {}},
        {"touching a corner only", gp_Pnt2d(41, 29), gp_Dir2d(-1, 1), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record();
        EXPECT_EQ(plotter.DrawSemiInfiniteLine(kBlack, 255, 0.5, nullptr, c.point, c.direction), c.drawn ? 1 : 0);
        // Asserted before the first call is read, and checked for refused cases too, so that a 0
        // result also means nothing was drawn.
        ASSERT_EQ(Calls().size(), c.drawn ? 1u : 0u);
        if (c.drawn)
            ExpectSegment(Calls()[0], c.a, c.b);
    }
}

TEST_F(PlotPrimitiveTest, FillsTakeTheirBrushesConversion)
{
    ChangeSetting([](PlotSetting& s) { s.SetConvertColorMode(PlotColorMonochrome); });
    TColgp_SequenceOfPnt2d triangle;
    for (const gp_Pnt2d& p : {gp_Pnt2d(1, 1), gp_Pnt2d(9, 1), gp_Pnt2d(5, 6)})
        triangle.Append(p);
    // The last argument decides whether the fill follows the plot's colour conversion: with 0 the
    // red stays red under the monochrome setting, with 1 it turns black.
    EXPECT_EQ(plotter.FillPolygon(RGB(255, 0, 0), 255, triangle, 0), 1);
    EXPECT_EQ(plotter.FillPolygon(RGB(255, 0, 0), 255, triangle, 1), 1);
    TColgp_SequenceOfPnt2d one;
    one.Append(gp_Pnt2d(1, 1));
    // One point encloses no area and is refused, so the recording holds just the two triangles.
    EXPECT_EQ(plotter.FillPolygon(RGB(255, 0, 0), 255, one, 1), 0);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].brush.color(), QColor(255, 0, 0));
    EXPECT_EQ(Calls()[0].pen.style(), Qt::NoPen);
    EXPECT_EQ(Calls()[0].path.fillRule(), Qt::OddEvenFill);
    EXPECT_EQ(Calls()[1].brush.color(), QColor(0, 0, 0));
}

TEST_F(PlotPrimitiveTest, RegionPathsFollowTheEdges)
{
    EXPECT_EQ(plotter.CreatePath(nullptr), nullptr);
    const Region2dFeature none;
    // A region without features gives no path object at all, unlike the region below, whose only
    // edge adds no points but which still gets an empty path.
    EXPECT_EQ(plotter.CreatePath(&none), nullptr);
    EXPECT_EQ(plotter.CreateRegion(&none), nullptr);

    // An arc of no sweep adds nothing: the path is there but empty.
    Region2dFeature flat;
    Arc2dFeature zero = regiontest::Arc(5, 5, 2, 0, 90);
    zero.SetStartAngle(30.0);
    zero.SetEndAngle(30.0);
    flat.AddFeature(&zero);
    // The caller owns what CreatePath and CreateRegion return, hence the unique_ptr round each
    // result.
    const std::unique_ptr<Gdiplus::GraphicsPath> empty(plotter.CreatePath(&flat));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetPointCount(), 0);

    Gdiplus::GraphicsPath path;
    // The result reports whether the feature added anything: an arc of no sweep and a point marker
    // both give 0 and leave the path as it was.
    EXPECT_EQ(plotter.AddPath(&path, &zero), 0);
    PointMarker2dFeature marker;
    EXPECT_EQ(plotter.AddPath(&path, &marker), 0);
    EXPECT_EQ(path.GetPointCount(), 0);

    // A half disc: a line and the arc back, as one winding figure.
    Region2dFeature half;
    const Line2dFeature base = regiontest::Line(10, 10, 20, 10);
    // The edges follow each other end to end: the line runs from (10, 10) to (20, 10), and the arc
    // goes from there over (15, 15) back to (10, 10).
    const Arc2dFeature top = regiontest::Arc(15, 10, 5, 0, 180);
    half.AddFeature(&base);
    half.AddFeature(&top);
    const std::unique_ptr<Gdiplus::GraphicsPath> halfPath(plotter.CreatePath(&half));
    ASSERT_TRUE(halfPath);
    EXPECT_EQ(halfPath->GetFillMode(), Gdiplus::FillModeWinding);
    Gdiplus::RectF bounds;
    halfPath->GetBounds(&bounds);
    // World Y points up, so the rectangle's Y is its lowest edge: the base at 10, with the arc
    // rising 5 above it.
    EXPECT_NEAR(bounds.X, 10.0, 1e-4);
    EXPECT_NEAR(bounds.Y, 10.0, 1e-4);
    EXPECT_NEAR(bounds.Width, 10.0, 1e-4);
    EXPECT_NEAR(bounds.Height, 5.0, 1e-4);
    EXPECT_TRUE(halfPath->IsVisible(15.0f, 12.0f));
    EXPECT_FALSE(halfPath->IsVisible(15.0f, 8.0f));

    // Clockwise edges sweep the other way: the arc from 180 to 0 clockwise is the same top.
    Region2dFeature clockwise;
    // Run counter-clockwise, 180 to 0 would pass through the bottom at (15, 5). If the direction
    // were ignored, the two visibility checks below would swap their answers.
    Arc2dFeature over = regiontest::Arc(15, 10, 5, 180, 0);
    over.SetDirection(ArcDirectionClockwise);
    const Line2dFeature back = regiontest::Line(20, 10, 10, 10);
    clockwise.AddFeature(&over);
    clockwise.AddFeature(&back);
    const std::unique_ptr<Gdiplus::Region> region(plotter.CreateRegion(&clockwise));
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->IsVisible(Gdiplus::PointF(15.0f, 12.0f)));
    EXPECT_FALSE(region->IsVisible(Gdiplus::PointF(15.0f, 8.0f)));
    EXPECT_EQ(plotter.FillRegion(RGB(0, 0, 255), 255, region.get()), 1);
    // Building paths and regions draws nothing, so the fill is the only call since the test began.
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].brush.color(), QColor(0, 0, 255));
}

TEST_F(PlotPrimitiveTest, RegionEllipseAndSplineEdgesJoinTheFigure)
{
    Region2dFeature region;
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(20, 15));
    ellipse.SetMajorRadius(8.0);
    ellipse.SetMinorRadius(4.0);
    ellipse.SetAngle(90.0);
    region.AddFeature(&ellipse);
    const std::unique_ptr<Gdiplus::GraphicsPath> path(plotter.CreatePath(&region));
    ASSERT_TRUE(path);
    // At 90 degrees the major radius 8 runs along Y and the minor radius 4 along X, so the box
    // spans 20 - 4 to 20 + 4 across and 15 - 8 to 15 + 8 up.
    Gdiplus::RectF bounds;
    path->GetBounds(&bounds);
    // Turned upright about its centre.
    EXPECT_NEAR(bounds.X, 16.0, 1e-4);
    EXPECT_NEAR(bounds.Width, 8.0, 1e-4);
    EXPECT_NEAR(bounds.Y, 7.0, 1e-4);
    EXPECT_NEAR(bounds.Height, 16.0, 1e-4);

    // An elliptic arc of no sweep adds nothing.
    EllipseArc2dFeature flat;
    flat.SetCenterPoint(gp_Pnt2d(20, 15));
    flat.SetMajorRadius(8.0);
    flat.SetMinorRadius(4.0);
    flat.SetStartAngle(10.0);
    flat.SetEndAngle(10.0);
    Gdiplus::GraphicsPath more;
    EXPECT_EQ(plotter.AddPath(&more, &flat), 0);
    EXPECT_EQ(more.GetPointCount(), 0);
}
