// The snap kinds by geometry, each searched alone (without the near bit, so that every point
// counts wherever it lies, unless a case says otherwise).

#include "SnapTestUtil.h"

#include "BSplineCurve2dFeature.h"
#include "Ellipse2dFeature.h"
#include "FeatureCreator.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "PointMarker2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"

#include <functional>
#include <memory>

using namespace snaptest;

namespace {

using Fill = std::function<void(Snap&)>;

// One row of a table: fill builds the scene, at is where the pointer stands and kinds is the mask
// to search. The same mask is the type expected back, so a row that finds something must name
// exactly the bits the result carries, while a row that finds nothing may join several. In that
// case point is not read. The two defaults at the end let a row leave out aperture and tolerance.
struct Case {
    const char* name;
    Fill fill;
    gp_Pnt2d at;
    SnapPointType kinds;
    bool found;
    gp_Pnt2d point;
    double aperture = 1.0;
    double tolerance = 1e-6;
};

// Runs one row on a Snap of its own, so no row sees the features of another. The ASSERT returns
// from this helper alone: after a wrong result the type and point of that row are skipped, and the
// caller's loop goes on with the next row.
void Check(const Case& c)
{
    Snap snap;
    c.fill(snap);
    // Perpendicular and tangent points are measured from this origin, so the expected points of
    // those rows hold only for (10, 0). It has to be set before the search.
    snap.SetSnapOrigin(gp_Pnt2d(10, 0), 0);
    const Found f = Search(snap, c.at, c.kinds, c.aperture);
    ASSERT_EQ(f.result, c.found ? 1 : 0) << c.name;
    if (!c.found)
        return;
    EXPECT_EQ(f.type, c.kinds) << c.name;
    EXPECT_TRUE(Near(f.point, c.point, c.tolerance)) << c.name;
}

// The angle is in degrees, counterclockwise from the X axis: Polar(kO, 5, 90) is (0, 5).
gp_Pnt2d Polar(const gp_Pnt2d& centre, double radius, double degrees)
{
    return GeometryTool::MovePoint(centre, radius, degrees);
}

// The lambda captures by value because it runs later, inside Check, when the parameters of this
// function are gone. The same holds for the builders below.
Fill Circle(double x, double y, double r)
{
    return [=](Snap& s) { AddCircle(s, x, y, r); };
}
// Centre (0, 0) and radius 5 are fixed, so a point on the arc is Polar(kO, 5, degrees). The
// direction decides which part is covered: 180 to 90 clockwise is the same quarter as 90 to 180
// counterclockwise, with start and end exchanged.
Fill Arc(double start, double end, ArcDirection direction = ArcDirectionCounterClockwise)
{
    return [=](Snap& s) { AddArc(s, 0, 0, 5, start, end, direction); };
}
Fill Line(double x1, double y1, double x2, double y2)
{
    return [=](Snap& s) { AddLine(s, x1, y1, x2, y2); };
}
Fill Both(Fill a, Fill b)
{
    return [=](Snap& s) {
        a(s);
        b(s);
    };
}
Fill Image(TColgp_SequenceOfPnt2d points)
{
    return [=](Snap& s) { s.AddSnappedImageFeature(points); };
}
Fill Text(TColgp_SequenceOfPnt2d points)
{
    return [=](Snap& s) { s.AddSnappedTextFeature(points); };
}
// The captured pointer shares ownership, so the feature lives as long as the row that uses it. A
// failing ASSERT_EQ leaves only the lambda; Check still searches, then without the feature.
Fill Feature(std::shared_ptr<Feature2dBase> feature)
{
    return [=](Snap& s) { ASSERT_EQ(s.AddSnappedFeature(feature.get()), 1); };
}
// The count is a setting of the whole Snap and not of one feature, so it applies to everything
// that fill has added.
Fill Division(Fill fill, int count)
{
    return [=](Snap& s) {
        fill(s);
        s.SetDivisionCount(count);
    };
}

// Radii 10 and 5 turned by 30 degrees put one end of the major axis at 10 from the centre in
// direction 30, and one end of the minor axis at 5 in direction 120.
std::shared_ptr<Feature2dBase> Ellipse()
{
    auto e = std::make_shared<Ellipse2dFeature>();
    e->SetCenterPoint(gp_Pnt2d(1, 1));
    e->SetRadius(10, 5);
    e->SetAngle(30);
    return e;
}

// An open cubic along the figure eight x = 3 cos t, y = 3 sin t cos t, crossing itself at the
// origin.
std::shared_ptr<Feature2dBase> FigureEight()
{
    TColgp_SequenceOfPnt2d points;
    for (int i = 0; i < 17; ++i) {
        // t goes from 0.2 to 2 pi - 0.2 in 16 steps of about 0.368, so both ends stop short of (3,
        // 0) and the curve stays open. The origin is passed at pi / 2 and 3 pi / 2, which are not
        // among the sampled values, so the crossing there is only as exact as the interpolation.
        const double t = 0.2 + (2 * M_PI - 0.4) * i / 16;
        points.Append(gp_Pnt2d(3 * std::cos(t), 3 * std::sin(t) * std::cos(t)));
    }
    // The shared pointer takes over the raw pointer of the creator. The last argument keeps the
    // curve open with 0 and closes it with 1. Tests check the result for null before they use it.
    return std::shared_ptr<Feature2dBase>(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(points, 0));
}

// Eight points at 0 to 315 degrees on a circle of radius 4. The first one is not repeated at the
// end; the last argument does the closing. The curve passes through (4, 0), where a test looks for
// an end point in vain.
std::shared_ptr<Feature2dBase> ClosedSpline()
{
    TColgp_SequenceOfPnt2d points;
    for (int i = 0; i < 8; ++i)
        points.Append(Polar(gp_Pnt2d(0, 0), 4, 45.0 * i));
    return std::shared_ptr<Feature2dBase>(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(points, 1));
}

// A box of 10 by 6 with centre (5, 3). The first corner is repeated at the end so that the left
// edge, from (0, 6) to (0, 0), exists as a pair of neighbouring points; the edge middle (0, 3)
// depends on it.
const TColgp_SequenceOfPnt2d kFrame =
    Points({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 6), gp_Pnt2d(0, 6), gp_Pnt2d(0, 0)});
// Centre of the arcs, and also the filler for the point of rows that find nothing.
const gp_Pnt2d kO(0, 0);

constexpr SnapPointType kEnd = SnapPointTypeEnd;
constexpr SnapPointType kMiddle = SnapPointTypeMiddle;
constexpr SnapPointType kCross = SnapPointTypeIntersection;
constexpr SnapPointType kCenter = SnapPointTypeCenter;
constexpr SnapPointType kQuadrant = SnapPointTypeQuadrant;
constexpr SnapPointType kMarker = SnapPointTypePointMarker;
constexpr SnapPointType kDivision = SnapPointTypeDivision;
constexpr SnapPointType kPerpendicular = SnapPointTypePerpendicular;
constexpr SnapPointType kTangent = SnapPointTypeTangent;

} // namespace

// The quadrant point is chosen by the direction of the pointer from the centre, rounded to the
// nearest quarter turn, so the sectors change at 45, 135, 225 and 315 degrees: 134 gives 90, 136
// gives 180 and 316 wraps to 0. On the ellipse 130 degrees is 100 from the major axis, which
// rounds to 90 and gives the minor axis end at 120. If the chosen point is not on an arc, no other
// quadrant is tried.
TEST(SnapKinds, CentresAndQuadrants)
{
    const gp_Pnt2d c(3, 2);
    const std::shared_ptr<Feature2dBase> ellipse = Ellipse();
    const gp_Pnt2d e(1, 1);
    const Case cases[] = {
        {"circle centre", Circle(3, 2, 5), Polar(c, 4, 10), kCenter, true, c},
        {"circle 30", Circle(3, 2, 5), Polar(c, 4, 30), kQuadrant, true, Polar(c, 5, 0)},
        {"circle 46", Circle(3, 2, 5), Polar(c, 4, 46), kQuadrant, true, Polar(c, 5, 90)},
        {"circle 134", Circle(3, 2, 5), Polar(c, 4, 134), kQuadrant, true, Polar(c, 5, 90)},
        {"circle 136", Circle(3, 2, 5), Polar(c, 4, 136), kQuadrant, true, Polar(c, 5, 180)},
        {"circle 300", Circle(3, 2, 5), Polar(c, 4, 300), kQuadrant, true, Polar(c, 5, 270)},
        {"circle 316", Circle(3, 2, 5), Polar(c, 4, 316), kQuadrant, true, Polar(c, 5, 0)},
        {"ellipse centre", Feature(ellipse), Polar(e, 4, 10), kCenter, true, e},
        // Sectors are counted from the major axis.
        {"ellipse 40", Feature(ellipse), Polar(e, 4, 40), kQuadrant, true, Polar(e, 10, 30)},
        {"ellipse 130", Feature(ellipse), Polar(e, 4, 130), kQuadrant, true, Polar(e, 5, 120)},
        {"arc centre", Arc(90, 180), Polar(kO, 4, 120), kCenter, true, kO},
        // An arc from 90 to 180 degrees: its start is no quadrant point, its end is.
        {"arc at its start", Arc(90, 180), Polar(kO, 4, 100), kQuadrant, false, kO},
        {"arc at its end", Arc(90, 180), Polar(kO, 4, 170), kQuadrant, true, Polar(kO, 5, 180)},
        // The same arc run clockwise from 180 to 90.
        {"clockwise arc at its end", Arc(180, 90, ArcDirectionClockwise), Polar(kO, 4, 100), kQuadrant,
            true, Polar(kO, 5, 90)},
        {"clockwise arc at its start", Arc(180, 90, ArcDirectionClockwise), Polar(kO, 4, 170), kQuadrant,
            false, kO},
        {"clockwise arc off the arc", Arc(180, 90, ArcDirectionClockwise), Polar(kO, 4, 260), kQuadrant,
            false, kO},
        {"arc over 0", Arc(300, 60), Polar(kO, 4, 10), kQuadrant, true, Polar(kO, 5, 0)},
        {"arc off the arc", Arc(300, 60), Polar(kO, 4, 100), kQuadrant, false, kO},
        {"line has no centre", Line(0, 0, 5, 0), gp_Pnt2d(1, 1), kCenter | kQuadrant, false, kO},
    };
    for (const Case& c : cases)
        Check(c);
}

// Count n cuts an open curve into n equal parts and offers the inner cuts alone: a line of length
// 8 with count 4 gives 2, 4 and 6, and count 1 gives nothing. A circle has no ends, so its points
// start at 0 degrees and count 1 still gives (5, 0).
TEST(SnapKinds, DivisionPoints)
{
    // Segments of length 10 and 8 show that each segment is divided for itself: count 2 gives (10,
    // 4) on the second one, while halving the whole length of 18 would give (9, 0). Even without
    // the near bit a segment has to pass through the box.
    const Fill polyline = [](Snap& s) { AddPolyline(s, {gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 8)}); };
    const Case cases[] = {
        // Equal distances to the points at 4 and 6: the smaller k wins.
        {"line, tie", Division(Line(0, 0, 8, 0), 4), gp_Pnt2d(5, 0.5), kDivision, true, gp_Pnt2d(4, 0)},
        {"line", Division(Line(0, 0, 8, 0), 4), gp_Pnt2d(5.5, 0.5), kDivision, true, gp_Pnt2d(6, 0)},
        {"line, ends excluded", Division(Line(0, 0, 8, 0), 4), gp_Pnt2d(8.5, 0), kDivision, true, gp_Pnt2d(6, 0)},
        {"line, count 1", Division(Line(0, 0, 8, 0), 1), gp_Pnt2d(4, 0), kDivision, false, kO},
        {"arc", Division(Arc(0, 90), 2), Polar(kO, 4, 40), kDivision, true, Polar(kO, 5, 45)},
        {"circle, count 1", Division(Circle(0, 0, 5), 1), gp_Pnt2d(-4, 0), kDivision, true, gp_Pnt2d(5, 0)},
        {"circle, count 4", Division(Circle(0, 0, 5), 4), gp_Pnt2d(0.5, 4), kDivision, true, gp_Pnt2d(0, 5)},
        {"polyline segment in the box", Division(polyline, 2), gp_Pnt2d(10.4, 5), kDivision, true, gp_Pnt2d(10, 4)},
        {"polyline, count 1", Division(polyline, 1), gp_Pnt2d(10.4, 4), kDivision, false, kO},
        {"polyline, no segment in the box", Division(polyline, 2), gp_Pnt2d(5, 5), kDivision, false, kO},
    };
    for (const Case& c : cases)
        Check(c);
}

// Both feet on a circle lie on the line through the origin and the centre, and the pointer picks
// the nearer. The touch angle has the cosine 5 / 10. Where an arc carries only one of the two
// touch points, that one is taken even if the pointer is near the other. On the slanted line the
// foot is 4 along X from its start: (10, 5) times (1, 2) is 20, divided by 5.
TEST(SnapKinds, PerpendicularAndTangentFromTheOrigin)
{
    // The origin is (10, 0), outside the circle of radius 5 about (0, 0): the tangents touch
    // at +-60 degrees.
    const Fill polyline = [](Snap& s) { AddPolyline(s, {gp_Pnt2d(0, 5), gp_Pnt2d(12, 5), gp_Pnt2d(12, 12)}); };
    // This line runs through (0, 0) at 45 degrees, so the foot of the perpendicular from (10, 0)
    // is (5, 5).
    auto diagonal = std::make_shared<InfiniteLine2dFeature>();
    diagonal->SetPoint(gp_Pnt2d(0, 0));
    diagonal->SetDirection(gp_Dir2d(1, 1));
    const Case cases[] = {
        {"circle, near foot", Circle(0, 0, 5), gp_Pnt2d(4.8, 0.2), kPerpendicular, true, gp_Pnt2d(5, 0)},
        {"circle, far foot", Circle(0, 0, 5), gp_Pnt2d(-4.8, 0.3), kPerpendicular, true, gp_Pnt2d(-5, 0)},
        {"line", Line(0, -5, 5, 5), gp_Pnt2d(0, 0), kPerpendicular, true, gp_Pnt2d(4, 3)},
        {"polyline segment", polyline, gp_Pnt2d(5, 5.3), kPerpendicular, true, gp_Pnt2d(10, 5)},
        {"circle, upper touch", Circle(0, 0, 5), gp_Pnt2d(2.4, 4.2), kTangent, true, Polar(kO, 5, 60)},
        {"circle, lower touch", Circle(0, 0, 5), gp_Pnt2d(2.4, -4.2), kTangent, true, Polar(kO, 5, -60)},
        {"arc, touch on it", Arc(0, 90), gp_Pnt2d(2.4, -4.2), kTangent, true, Polar(kO, 5, 60)},
        {"arc, touch off it", Arc(-90, 0), gp_Pnt2d(2.4, 4.2), kTangent, true, Polar(kO, 5, -60)},
        {"line has none", Line(0, -5, 5, 5), gp_Pnt2d(0, 0), kTangent, false, kO},
        {"infinite line has none", Feature(diagonal), gp_Pnt2d(0, 0), kTangent, false, kO},
        {"infinite line foot", Feature(diagonal), gp_Pnt2d(0, 0), kPerpendicular, true, gp_Pnt2d(5, 5)},
    };
    for (const Case& c : cases)
        Check(c);
}

// Image and text share their middles, taken from the edges and from the centre of the box, but
// differ in reach. An image corner counts only near the pointer even without the near bit, while a
// text point is found from (4, 7) at (0, 6), about 4.1 away.
TEST(SnapKinds, FramesAndTexts)
{
    // Two points span no area. They give no middle at all, although the pointer stands exactly
    // halfway between them.
    const TColgp_SequenceOfPnt2d two = Points({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0)});
    const Case cases[] = {
        {"image corner", Image(kFrame), gp_Pnt2d(9.8, 0.3), kEnd, true, gp_Pnt2d(10, 0)},
        {"image edge middle", Image(kFrame), gp_Pnt2d(5, 0.2), kMiddle, true, gp_Pnt2d(5, 0)},
        {"image centre", Image(kFrame), gp_Pnt2d(5.2, 3.1), kMiddle, true, gp_Pnt2d(5, 3)},
        {"image corner far from the box", Image(kFrame), gp_Pnt2d(5, 3), kEnd, false, kO},
        {"image, no other kinds", Image(kFrame), gp_Pnt2d(5, 0.2), 0x3F9, false, kO},
        {"text point", Text(kFrame), gp_Pnt2d(4, 7), kEnd, true, gp_Pnt2d(0, 6)},
        {"text box centre", Text(kFrame), gp_Pnt2d(5.2, 3.1), kMiddle, true, gp_Pnt2d(5, 3)},
        {"text edge middle", Text(kFrame), gp_Pnt2d(0.2, 3.3), kMiddle, true, gp_Pnt2d(0, 3)},
        {"text of two points, middle", Text(two), gp_Pnt2d(5, 0), kMiddle, false, kO},
        {"image of two points, middle", Image(two), gp_Pnt2d(5, 0), kMiddle, false, kO},
        {"empty text, end", Text(TColgp_SequenceOfPnt2d()), gp_Pnt2d(5, 0), kEnd, false, kO},
        {"empty image, end", Image(TColgp_SequenceOfPnt2d()), gp_Pnt2d(5, 0), kEnd, false, kO},
    };
    for (const Case& c : cases)
        Check(c);
}

// A polyline answers with one segment, not as a whole: from (10.3, 6) the end is (10, 8), and from
// (3, 1) the middle is (5, 0). A near point is held to the extent of the curve, so beyond the
// start of the arc it becomes (5, 0).
TEST(SnapKinds, EndMiddleNearAndMarkers)
{
    auto marker = std::make_shared<PointMarker2dFeature>();
    marker->SetPoint(gp_Pnt2d(2, 3));
    const std::shared_ptr<Feature2dBase> eight = FigureEight();
    const std::shared_ptr<Feature2dBase> closed = ClosedSpline();
    // A null curve would be refused when a row adds it, and rows that expect nothing would then
    // pass without testing anything.
    ASSERT_TRUE(eight && closed);
    const Fill polyline = [](Snap& s) { AddPolyline(s, {gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 8)}); };
    const Case cases[] = {
        {"marker", Feature(marker), gp_Pnt2d(2.5, 3), SnapPointTypePointMarker, true, gp_Pnt2d(2, 3)},
        {"marker, no end", Feature(marker), gp_Pnt2d(2.5, 3), kEnd | kMiddle, false, kO},
        {"line end", Line(0, 0, 8, 0), gp_Pnt2d(7, 1), kEnd, true, gp_Pnt2d(8, 0)},
        {"line middle", Line(0, 0, 8, 0), gp_Pnt2d(7, 1), kMiddle, true, gp_Pnt2d(4, 0)},
        {"arc middle", Arc(0, 90), kO, kMiddle, true, Polar(kO, 5, 45)},
        {"arc near, beyond its end", Arc(0, 90), gp_Pnt2d(5.3, -0.5), SnapPointTypeNear, true, gp_Pnt2d(5, 0)},
        {"circle near", Circle(0, 0, 5), gp_Pnt2d(0, 4.6), SnapPointTypeNear, true, gp_Pnt2d(0, 5)},
        {"circle, no end", Circle(0, 0, 5), gp_Pnt2d(4.6, 0), kEnd | kMiddle, false, kO},
        {"polyline end of the segment in the box", polyline, gp_Pnt2d(10.3, 6), kEnd, true, gp_Pnt2d(10, 8)},
        {"polyline middle of the nearest segment", polyline, gp_Pnt2d(3, 1), kMiddle, true, gp_Pnt2d(5, 0)},
        {"polyline near", polyline, gp_Pnt2d(10.3, 6), SnapPointTypeNear, true, gp_Pnt2d(10, 6)},
        {"spline end", Feature(eight), gp_Pnt2d(3, 0.4), kEnd, true,
            gp_Pnt2d(3 * std::cos(0.2), 3 * std::sin(0.2) * std::cos(0.2))},
        {"spline has no middle", Feature(eight), gp_Pnt2d(3, 0.4), kMiddle, false, kO},
        {"closed spline has no end", Feature(closed), gp_Pnt2d(4, 0), kEnd, false, kO},
    };
    for (const Case& c : cases)
        Check(c);
}

// The pointer stands close to one crossing where there are several, so the rows also check the
// choice: two circles 6 apart meet at (3, 4) and (3, -4), and the row expects the upper one.
TEST(SnapKinds, Intersections)
{
    // The ray runs to the right at height 1 and meets the circle at x = -4.9 and x = 4.9, the
    // square root of 25 - 1.
    auto ray = std::make_shared<SemiInfiniteLine2dFeature>();
    ray->SetPoint(gp_Pnt2d(-10, 1));
    ray->SetDirection(gp_Dir2d(1, 0));
    // At x = 2 the line meets the full circle at y = 4.58 and y = -4.58, of which only the upper
    // point is on the arc.
    auto vertical = std::make_shared<InfiniteLine2dFeature>();
    vertical->SetPoint(gp_Pnt2d(2, -100));
    vertical->SetDirection(gp_Dir2d(0, 1));
    const std::shared_ptr<Feature2dBase> eight = FigureEight();
    ASSERT_TRUE(eight);
    // The two segments cross the X axis at 1.5 and 4.5, so a polyline has to be crossed segment by
    // segment.
    const Fill zigzag = [](Snap& s) { AddPolyline(s, {gp_Pnt2d(0, -5), gp_Pnt2d(3, 5), gp_Pnt2d(6, -5)}); };
    // The first and third segments cross at (2, 2). Neighbouring segments share only their common
    // corner.
    const Fill bowTie = [](Snap& s) {
        AddPolyline(s, {gp_Pnt2d(0, 0), gp_Pnt2d(4, 4), gp_Pnt2d(4, 0), gp_Pnt2d(0, 4)});
    };
    const Case cases[] = {
        {"line and circle", Both(Line(-10, 0, 10, 0), Circle(0, 0, 5)), gp_Pnt2d(4.8, 0.3), kCross, true,
            gp_Pnt2d(5, 0)},
        {"two circles", Both(Circle(0, 0, 5), Circle(6, 0, 5)), gp_Pnt2d(3.2, 3.8), kCross, true, gp_Pnt2d(3, 4)},
        {"polyline and line", Both(zigzag, Line(-10, 0, 10, 0)), gp_Pnt2d(4.4, 0.2), kCross, true,
            gp_Pnt2d(4.5, 0)},
        {"ray and circle", Both(Feature(ray), Circle(0, 0, 5)), gp_Pnt2d(4.8, 1.2), kCross, true,
            gp_Pnt2d(std::sqrt(24.0), 1)},
        {"infinite line and arc", Both(Feature(vertical), Arc(0, 180)), gp_Pnt2d(2.2, 4.4), kCross, true,
            gp_Pnt2d(2, std::sqrt(21.0))},
        {"apart", Both(Circle(0, 0, 1), Circle(5, 0, 1)), gp_Pnt2d(2.5, 0), kCross, false, kO},
        {"polyline with itself", bowTie, gp_Pnt2d(2.2, 2.1), kCross, true, gp_Pnt2d(2, 2)},
        // The interpolated curve crosses itself on the X axis, near the origin.
        {"spline with itself", Feature(eight), gp_Pnt2d(0.2, 0.1), kCross, true, gp_Pnt2d(0, 0), 1.0, 0.01},
    };
    for (const Case& c : cases)
        Check(c);
}
