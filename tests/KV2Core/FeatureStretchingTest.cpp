/*
 * Checks the polygon stretch for features such as lines, point lists, arcs, images, regions,
 * hatches and leads. A test draws a polygon about some of a feature's points and stretches it from
 * a base to a target point; points inside shift by target minus base, and the result is a new
 * feature. Null stands for no stretch: nothing inside, too short a move, an unsupported type or a
 * shape that would collapse. A region is stretched through its edges and a hatch through its
 * regions, so the line rules matter in those tests too.
 */
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Balloon2dFeature.h"
#include "Circle2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreator.h"
#include "FeatureStretching.h"
#include "FixedTextMeasurer.h"
#include "GeometryTestUtil.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "RegionTestUtil.h"
#include "SemiInfiniteLine2dFeature.h"
#include "StretchTestUtil.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using geometrytest::Points;
using geometrytest::StubFeature;
using stretchtest::Box;
using stretchtest::Stretched;

namespace {

// Compares the coordinates one by one with a tolerance, as stretched points come from
// floating-point arithmetic. EXPECT lets the test go on, so one run can show several wrong points.
void ExpectPoint(const gp_Pnt2d& p, const gp_Pnt2d& q, const std::string& what = "")
{
    EXPECT_NEAR(p.X(), q.X(), 1e-9) << what;
    EXPECT_NEAR(p.Y(), q.Y(), 1e-9) << what;
}

const gp_Pnt2d kOrigin(0, 0);

// The alignment tells which spot of the image (x, y) is. Image(0, 0, 20, 10, 0) has its left
// bottom corner there and reaches to (20, 10); Image(10, 5, 20, 10, 0, LocateMiddleCenter) covers
// the same area from its centre. The angle is in degrees.
Image2dFeature Image(double x, double y, double width, double height, double angle,
    LocateAlignment alignment = LocateBottomLeft)
{
    Image2dFeature image;
    image.SetPoint(gp_Pnt2d(x, y));
    image.SetAlignment(alignment);
    image.SetWidth(width);
    image.SetHeight(height);
    image.SetAngle(angle);
    return image;
}

} // namespace

TEST(FeatureStretchingTest, WhichTypesStretch)
{
    for (int type = 0; type <= 100; ++type) {
        const StubFeature stub(type);
        // The expected set is written out by number and the loop covers the gaps as well, so a
        // change to the stretchable types between 0 and 100 fails here until this list follows.
        const bool stretches = type == 2 || type == 3 || type == 5 || type == 7 || type == 9 || type == 10 ||
            type == 12 || type == 30 || type == 31 || type == 32 || type == 33 || (type >= 50 && type <= 55) ||
            type == 80;
        EXPECT_EQ(FeatureStretching::CanStretchingFeature(&stub), stretches ? 1 : 0) << type;
    }
    EXPECT_EQ(FeatureStretching::CanStretchingFeature(nullptr), 0);
    EXPECT_EQ(FeatureStretching::StretchFeature(nullptr, Box(0, 0, 1, 1), kOrigin, gp_Pnt2d(1, 0)), nullptr);

    // A text and an elliptic arc pass the type test and still give nothing; a circle fails it.
    const TColgp_SequenceOfPnt2d all = Box(-100, -100, 100, 100);
    Text2dFeature text;
    text.SetText(CString("A"));
    EllipseArc2dFeature arc;
    arc.SetMajorRadius(2);
    arc.SetMinorRadius(1);
    arc.SetAngle(0);
    arc.SetStartAngle(0);
    arc.SetEndAngle(90);
    const Circle2dFeature circle = regiontest::Circle(0, 0, 5);
    // The casts give the braced list one element type; with three different pointer types the loop
    // would not compile.
    for (const Feature2dBase* f : {static_cast<const Feature2dBase*>(&text), static_cast<const Feature2dBase*>(&arc),
             static_cast<const Feature2dBase*>(&circle)})
        EXPECT_EQ(FeatureStretching::StretchFeature(f, all, kOrigin, gp_Pnt2d(5, 0)), nullptr) << f->GetFeatureType();
}

TEST(FeatureStretchingTest, AMoveOfNoLengthGivesNothing)
{
    FixedTextMeasurer measurer;
    const Line2dFeature line = regiontest::Line(0, 0, 10, 0);
    const Polyline2dFeature polyline = regiontest::Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(5, 5), gp_Pnt2d(10, 0)});
    const Arc2dFeature arc = regiontest::Arc(0, 0, 10, 0, 180);
    const Region2dFeature square = regiontest::Square(0, 0, 10);
    const Image2dFeature image = Image(0, 0, 20, 10, 0);
    const TColgp_SequenceOfPnt2d polygon = Box(-1, -1, 1, 1);
    // A move of 1e-7 still counts as none, while 2e-7 with the same line and polygon stretches, so
    // the limit lies between the two.
    const gp_Pnt2d base(0, 0), target(1e-7, 0);
    for (const Feature2dBase* f : std::initializer_list<const Feature2dBase*>{&line, &polyline, &arc, &square, &image})
        EXPECT_EQ(FeatureStretching::StretchFeature(f, polygon, base, target), nullptr) << f->GetFeatureType();
    // Just beyond the tolerance the line does stretch.
    EXPECT_TRUE(Stretched<Line2dFeature>(line, polygon, base, gp_Pnt2d(2e-7, 0)));
}

TEST(FeatureStretchingTest, LinesMoveTheEndsInside)
{
    Line2dFeature line = regiontest::Line(0, 0, 10, 0);
    line.SetColorNo(5);
    line.SetLineWidth(0.35);
    const gp_Pnt2d base(0, 0), target(2, 3);

    // The end (10, 0) is inside and goes to (10 + 2, 0 + 3) = (12, 3); the start is outside and
    // stays.
    auto end = Stretched<Line2dFeature>(line, Box(9, -1, 11, 1), base, target);
    ASSERT_TRUE(end);
    ExpectPoint(end->GetStartPoint(), gp_Pnt2d(0, 0));
    ExpectPoint(end->GetEndPoint(), gp_Pnt2d(12, 3));
    EXPECT_EQ(end->GetColorNo(), 5);
    EXPECT_EQ(end->GetLineWidth(), 0.35);

    auto both = Stretched<Line2dFeature>(line, Box(-1, -1, 11, 1), base, target);
    ASSERT_TRUE(both);
    ExpectPoint(both->GetStartPoint(), gp_Pnt2d(2, 3));
    ExpectPoint(both->GetEndPoint(), gp_Pnt2d(12, 3));

    // The polygon crosses the middle of the line but holds neither end, and an end inside is what
    // counts.
    EXPECT_FALSE(Stretched<Line2dFeature>(line, Box(3, -1, 7, 1), base, target));
    // The end moved onto the start leaves no line.
    EXPECT_FALSE(Stretched<Line2dFeature>(line, Box(9, -1, 11, 1), gp_Pnt2d(10, 0), gp_Pnt2d(0, 0)));
    // A polygon of fewer than two points has no inside.
    EXPECT_FALSE(Stretched<Line2dFeature>(line, Points({gp_Pnt2d(0, 0)}), base, target));
}

// Polyline, B-spline, ray and balloon leader share one rule: a defining point inside the polygon
// moves and the others stay. They differ when a point lands on its neighbour: the polyline drops a
// vertex and lives on, the B-spline is refused.
TEST(FeatureStretchingTest, PointListsMoveTheirPointsInside)
{
    const Polyline2dFeature polyline =
        regiontest::Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 10), gp_Pnt2d(20, 0), gp_Pnt2d(30, 10)});
    const TColgp_SequenceOfPnt2d middle = Box(8, 8, 12, 12);
    auto moved = Stretched<Polyline2dFeature>(polyline, middle, kOrigin, gp_Pnt2d(0, 5));
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->GetPointArray().Length(), 4);
    ExpectPoint(moved->GetPointArray().Value(1), gp_Pnt2d(0, 0));
    ExpectPoint(moved->GetPointArray().Value(2), gp_Pnt2d(10, 15));
    ExpectPoint(moved->GetPointArray().Value(3), gp_Pnt2d(20, 0));

    // Onto its neighbour: the vertex goes.
    auto merged = Stretched<Polyline2dFeature>(polyline, middle, gp_Pnt2d(10, 10), gp_Pnt2d(20, 0));
    ASSERT_TRUE(merged);
    // The second vertex would equal the third at (20, 0), so four points become three and (20, 0)
    // is now at place 2, counted from 1.
    ASSERT_EQ(merged->GetPointArray().Length(), 3);
    ExpectPoint(merged->GetPointArray().Value(2), gp_Pnt2d(20, 0));
    EXPECT_FALSE(Stretched<Polyline2dFeature>(polyline, Box(40, 40, 50, 50), kOrigin, gp_Pnt2d(0, 5)));

    BSplineCurve2dFeature curve;
    curve.SetDegree(2);
    ASSERT_EQ(curve.SetPointArray(polyline.GetPointArray()), 1);
    auto bent = Stretched<BSplineCurve2dFeature>(curve, middle, kOrigin, gp_Pnt2d(0, 5));
    ASSERT_TRUE(bent);
    ExpectPoint(bent->GetPointArray().Value(2), gp_Pnt2d(10, 15));
    // A control point that lands on its neighbour loses the curve.
    EXPECT_FALSE(Stretched<BSplineCurve2dFeature>(curve, middle, gp_Pnt2d(10, 10), gp_Pnt2d(20, 0)));

    SemiInfiniteLine2dFeature ray;
    ray.SetPoint(gp_Pnt2d(10, 10));
    ray.SetDirection(gp_Dir2d(1, 1));
    auto shifted = Stretched<SemiInfiniteLine2dFeature>(ray, middle, kOrigin, gp_Pnt2d(0, 5));
    ASSERT_TRUE(shifted);
    ExpectPoint(shifted->GetPoint(), gp_Pnt2d(10, 15));
    // Moving the ray's one point must not turn it.
    EXPECT_NEAR(shifted->GetDirection().Angle(gp_Dir2d(1, 1)), 0, 1e-12);
    EXPECT_FALSE(Stretched<SemiInfiniteLine2dFeature>(ray, Box(40, 40, 50, 50), kOrigin, gp_Pnt2d(0, 5)));

    Balloon2dFeature balloon;
    ASSERT_EQ(balloon.SetLeadPointArray(Points({gp_Pnt2d(10, 10), gp_Pnt2d(30, 30)})), 1);
    balloon.SetBalloonSize(4);
    auto led = Stretched<Balloon2dFeature>(balloon, middle, kOrigin, gp_Pnt2d(0, 5));
    ASSERT_TRUE(led);
    ExpectPoint(led->GetLeadPointArray().Value(1), gp_Pnt2d(10, 15));
    ExpectPoint(led->GetLeadPointArray().Value(2), gp_Pnt2d(30, 30));
    EXPECT_EQ(led->GetBalloonSize(), 4);
}

namespace {

// Whether the arc passes through the point.
void ExpectOnArc(const Arc2dFeature& arc, const gp_Pnt2d& p)
{
    // Compares the distance from the centre with the radius, which places the point on the arc's
    // circle; the sweep between the ends does not enter into it.
    EXPECT_NEAR(arc.GetCenterPoint().Distance(p), arc.GetRadius(), 1e-9) << p.X() << " " << p.Y();
}

} // namespace

// With one end moved, the arc is rebuilt from its new ends and its old height over the chord,
// measured from the chord's middle to the top of the arc. Centre and radius follow from these and
// so may change.
TEST(FeatureStretchingTest, ArcsKeepTheirHeightOverTheChord)
{
    const Arc2dFeature half = regiontest::Arc(0, 0, 10, 0, 180);
    const TColgp_SequenceOfPnt2d atEnd = Box(-11, -1, -9, 1);
    // The end goes from (-10, 0) to (-20, 0). The chord is now 30 long with its middle at (-5, 0),
    // and the height stays 10, which puts the top at (-5, 10). The radius becomes (15 * 15 + 10 *
    // 10) / (2 * 10) = 16.25.
    auto arc = Stretched<Arc2dFeature>(half, atEnd, kOrigin, gp_Pnt2d(-10, 0));
    ASSERT_TRUE(arc);
    ExpectPoint(arc->GetStartPoint(), gp_Pnt2d(10, 0));
    ExpectPoint(arc->GetEndPoint(), gp_Pnt2d(-20, 0));
    ExpectOnArc(*arc, gp_Pnt2d(-5, 10));
    EXPECT_EQ(arc->GetDirection(), ArcDirectionCounterClockwise);

    // Clockwise from (-10, 0) over the top to (10, 0): it bends to the same side.
    Arc2dFeature clockwise = regiontest::Arc(0, 0, 10, 180, 0);
    clockwise.SetDirection(ArcDirectionClockwise);
    // The chord now runs from (-10, 0) to (20, 0), so its middle is (5, 0) and the top (5, 10). An
    // arc that bent to the wrong side would have its top at (5, -10) and miss the point checked
    // below.
    auto bent = Stretched<Arc2dFeature>(clockwise, Box(9, -1, 11, 1), kOrigin, gp_Pnt2d(10, 0));
    ASSERT_TRUE(bent);
    ExpectPoint(bent->GetStartPoint(), gp_Pnt2d(-10, 0));
    ExpectPoint(bent->GetEndPoint(), gp_Pnt2d(20, 0));
    ExpectOnArc(*bent, gp_Pnt2d(5, 10));
    EXPECT_EQ(bent->GetDirection(), ArcDirectionClockwise);

    // Both ends are inside, so the arc is shifted as it is and keeps its radius.
    auto whole = Stretched<Arc2dFeature>(half, Box(-11, -1, 11, 11), kOrigin, gp_Pnt2d(3, 4));
    ASSERT_TRUE(whole);
    ExpectPoint(whole->GetCenterPoint(), gp_Pnt2d(3, 4));
    EXPECT_NEAR(whole->GetRadius(), 10, 1e-12);

    // The top (0, 10) is inside but neither end is, and a point along the curve is no handle.
    EXPECT_FALSE(Stretched<Arc2dFeature>(half, Box(-1, 9, 1, 11), kOrigin, gp_Pnt2d(3, 4)));
    // The end moved onto the start leaves no chord to bend over.
    EXPECT_FALSE(Stretched<Arc2dFeature>(half, atEnd, gp_Pnt2d(-10, 0), gp_Pnt2d(10, 0)));
}

// One corner inside scales the image against the opposite corner with its proportions kept. The
// two corners of an edge move that edge and change one side length alone.
TEST(FeatureStretchingTest, ImagesAreDraggedByACornerOrAnEdge)
{
    // At angle 0 from (0, 0): 20 wide, 10 high.
    const Image2dFeature image = Image(0, 0, 20, 10, 0);
    // The corner (20, 10) goes to (30, 10). The width grows by 30 / 20 = 1.5 and the height takes
    // the same factor, 10 * 1.5 = 15, though the drag has no upward part.
    auto corner = Stretched<Image2dFeature>(image, Box(19, 9, 21, 11), kOrigin, gp_Pnt2d(10, 0));
    ASSERT_TRUE(corner);
    ExpectPoint(corner->GetPoint(), gp_Pnt2d(0, 0));
    EXPECT_NEAR(corner->GetWidth(), 30, 1e-9);
    EXPECT_NEAR(corner->GetHeight(), 15, 1e-9);

    // Both right corners are inside. The 10 along the width counts and the 4 across it is ignored,
    // so the height stays 10.
    auto edge = Stretched<Image2dFeature>(image, Box(19, -1, 21, 11), kOrigin, gp_Pnt2d(10, 4));
    ASSERT_TRUE(edge);
    ExpectPoint(edge->GetPoint(), gp_Pnt2d(0, 0));
    EXPECT_NEAR(edge->GetWidth(), 30, 1e-9);
    EXPECT_NEAR(edge->GetHeight(), 10, 1e-9);

    // The left-bottom corner dragged keeps the right-top one; a centred image moves its point.
    const Image2dFeature centred = Image(10, 5, 20, 10, 0, LocateMiddleCenter);
    // The corner (0, 0) goes to (-20, -5) against the fixed (20, 10): the width becomes 40, a
    // factor of 2, and the height 20. The image then spans from (-20, -10) to (20, 10), so its
    // centre is (0, 0).
    auto grown = Stretched<Image2dFeature>(centred, Box(-1, -1, 1, 1), kOrigin, gp_Pnt2d(-20, -5));
    ASSERT_TRUE(grown);
    EXPECT_NEAR(grown->GetWidth(), 40, 1e-9);
    EXPECT_NEAR(grown->GetHeight(), 20, 1e-9);
    ExpectPoint(grown->GetPoint(), gp_Pnt2d(0, 0));

    // Opposite corners, three corners, none: nothing.
    // A band one unit either side of the diagonal from (0, 0) to (20, 10).
    const TColgp_SequenceOfPnt2d diagonal = Points({gp_Pnt2d(-1.341, 0.447), gp_Pnt2d(-0.447, -1.341),
        gp_Pnt2d(21.341, 9.553), gp_Pnt2d(20.447, 11.341), gp_Pnt2d(-1.341, 0.447)});
    EXPECT_FALSE(Stretched<Image2dFeature>(image, diagonal, kOrigin, gp_Pnt2d(10, 0)));
    // The slanted edge from (18, 11) to (-1, 5) passes below the corner (0, 10) and leaves it out;
    // the other three are inside.
    const TColgp_SequenceOfPnt2d threeCorners = Points({gp_Pnt2d(-1, -1), gp_Pnt2d(21, -1), gp_Pnt2d(21, 11),
        gp_Pnt2d(18, 11), gp_Pnt2d(-1, 5), gp_Pnt2d(-1, -1)});
    EXPECT_FALSE(Stretched<Image2dFeature>(image, threeCorners, kOrigin, gp_Pnt2d(10, 0)));
    EXPECT_FALSE(Stretched<Image2dFeature>(image, Box(5, 2, 6, 3), kOrigin, gp_Pnt2d(10, 0)));

    // An edge dragged onto the other collapses the image.
    EXPECT_FALSE(Stretched<Image2dFeature>(image, Box(19, -1, 21, 11), kOrigin, gp_Pnt2d(-20, 0)));

    // At angle 90 the image's right edge is on top: a drag upwards widens it.
    const Image2dFeature turned = Image(0, 0, 20, 10, 90);
    // The width runs up from (0, 0) and the height to the left, so the right edge goes from (0,
    // 20) to (-10, 20). The box holds both its ends, and 10 upwards makes the width 30.
    auto widened = Stretched<Image2dFeature>(turned, Box(-11, 19, 1, 21), kOrigin, gp_Pnt2d(0, 10));
    ASSERT_TRUE(widened);
    ExpectPoint(widened->GetPoint(), gp_Pnt2d(0, 0));
    EXPECT_NEAR(widened->GetWidth(), 30, 1e-9);
    EXPECT_NEAR(widened->GetHeight(), 10, 1e-9);
    EXPECT_NEAR(widened->GetAngle(), 90, 1e-12);
}

namespace {

// The upper half of the ellipse of radii 20 and 10 about (0, 0), from (20, 0) to (-20, 0).
EllipseArc2dFeature UpperHalfEllipse()
{
    EllipseArc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(0, 0));
    arc.SetMajorRadius(20);
    arc.SetMinorRadius(10);
    arc.SetAngle(0);
    arc.SetStartAngle(0);
    arc.SetEndAngle(180);
    return arc;
}

} // namespace

TEST(FeatureStretchingTest, RegionsStretchEdgeByEdge)
{
    // The half ellipse closed below by a polyline from (-20, 0) down and across to (20, 0).
    Region2dFeature region;
    const EllipseArc2dFeature top = UpperHalfEllipse();
    // Starts where the elliptic arc ends and ends where it starts, so the two edges close the
    // chain that IsValidConnection checks.
    const Polyline2dFeature bottom = regiontest::Polyline(
        {gp_Pnt2d(-20, 0), gp_Pnt2d(-20, -10), gp_Pnt2d(20, -10), gp_Pnt2d(20, 0)});
    ASSERT_EQ(region.AddFeature(&top), 0);
    ASSERT_EQ(region.AddFeature(&bottom), 1);
    ASSERT_EQ(region.IsValidConnection(), 1);
    region.SetDisplay(0);

    // The right side: the point shared with the elliptic arc stays.
    auto stretched = Stretched<Region2dFeature>(region, Box(15, -15, 25, 5), kOrigin, gp_Pnt2d(5, 0));
    ASSERT_TRUE(stretched);
    ASSERT_EQ(stretched->GetFeatureCount(), 2);
    EXPECT_EQ(stretched->IsDisplay(), 0);
    const auto* arc = dynamic_cast<const EllipseArc2dFeature*>(stretched->GetFeature(0));
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->GetMajorRadius(), 20);
    EXPECT_EQ(arc->GetEndAngle(), 180);
    const auto* edge = dynamic_cast<const Polyline2dFeature*>(stretched->GetFeature(1));
    ASSERT_TRUE(edge);
    const TColgp_SequenceOfPnt2d& points = edge->GetPointArray();
    ASSERT_EQ(points.Length(), 4);
    ExpectPoint(points.Value(3), gp_Pnt2d(25, -10));
    ExpectPoint(points.Value(4), gp_Pnt2d(20, 0));

    // A line edge beside an elliptic arc stays whole: the base line follows the corner, the
    // right line does not, and the broken chain gives nothing.
    Region2dFeature lines;
    const Line2dFeature left = regiontest::Line(-20, 0, -20, -10);
    const Line2dFeature base = regiontest::Line(-20, -10, 20, -10);
    const Line2dFeature right = regiontest::Line(20, -10, 20, 0);
    // The edges go in along the outline, from (20, 0) over the top and round to (20, 0) again, so
    // that one starts where the one before it ends.
    for (const Feature2dBase* f : std::initializer_list<const Feature2dBase*>{&top, &left, &base, &right})
        ASSERT_GE(lines.AddFeature(f), 0);
    // The box holds the corner (20, -10) alone. The base line would end at (25, -10) while the
    // right line still starts at (20, -10), a gap of 5.
    EXPECT_FALSE(Stretched<Region2dFeature>(lines, Box(15, -15, 25, -5), kOrigin, gp_Pnt2d(5, 0)));

    // A square whose corner is dragged: both lines at the corner follow it.
    const Region2dFeature square = regiontest::Square(0, 0, 10);
    // The corner (10, 10) is the end of edge 1 and the start of edge 2, counted from 0; both must
    // reach (15, 15) to keep the chain closed.
    auto dragged = Stretched<Region2dFeature>(square, Box(9, 9, 11, 11), kOrigin, gp_Pnt2d(5, 5));
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->IsValidConnection(), 1);
    ExpectPoint(static_cast<const Line2dFeature*>(dragged->GetFeature(1))->GetEndPoint(), gp_Pnt2d(15, 15));
    ExpectPoint(static_cast<const Line2dFeature*>(dragged->GetFeature(2))->GetStartPoint(), gp_Pnt2d(15, 15));
    EXPECT_FALSE(Stretched<Region2dFeature>(square, Box(20, 20, 30, 30), kOrigin, gp_Pnt2d(5, 5)));

    // A one-edge circle region never stretches.
    Region2dFeature disc;
    const Circle2dFeature circle = regiontest::Circle(0, 0, 5);
    ASSERT_EQ(disc.AddFeature(&circle), 0);
    EXPECT_FALSE(Stretched<Region2dFeature>(disc, Box(-10, -10, 10, 10), kOrigin, gp_Pnt2d(5, 5)));
}

// The outer region and the hole are stretched separately. One region that changes is enough for a
// result and the other is kept as it was; null comes when neither changes.
TEST(FeatureStretchingTest, HatchesStretchTheirRegions)
{
    Hatch2dFeature hatch;
    const Region2dFeature outer = regiontest::Square(0, 0, 10);
    const Region2dFeature hole = regiontest::Square(3, 3, 2);
    ASSERT_EQ(hatch.SetOuterRegion(&outer), 1);
    ASSERT_EQ(hatch.AddInnerRegions(&hole), 1);

    auto grown = Stretched<Hatch2dFeature>(hatch, Box(9, 9, 11, 11), kOrigin, gp_Pnt2d(5, 5));
    ASSERT_TRUE(grown);
    ExpectPoint(static_cast<const Line2dFeature*>(grown->GetOuterRegion().GetFeature(1))->GetEndPoint(),
        gp_Pnt2d(15, 15));
    ASSERT_EQ(grown->GetInnerRegionCount(), 1);
    ExpectPoint(static_cast<const Line2dFeature*>(grown->GetInnerRegion(0)->GetFeature(0))->GetStartPoint(),
        gp_Pnt2d(3, 3));

    // Only the hole's corner inside: the outer region stays.
    auto holed = Stretched<Hatch2dFeature>(hatch, Box(4, 4, 6, 6), kOrigin, gp_Pnt2d(1, 1));
    ASSERT_TRUE(holed);
    ExpectPoint(static_cast<const Line2dFeature*>(holed->GetOuterRegion().GetFeature(1))->GetEndPoint(),
        gp_Pnt2d(10, 10));
    ExpectPoint(static_cast<const Line2dFeature*>(holed->GetInnerRegion(0)->GetFeature(1))->GetEndPoint(),
        gp_Pnt2d(6, 6));

    EXPECT_FALSE(Stretched<Hatch2dFeature>(hatch, Box(20, 20, 30, 30), kOrigin, gp_Pnt2d(5, 5)));
}

// The lead's points and its free text are separate handles: one can move while the other stays.
TEST(FeatureStretchingTest, LeadsMoveTheirPointsAndAFreeText)
{
    FixedTextMeasurer measurer;
    Lead2dFeature lead;
    ASSERT_EQ(lead.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(10, 10), gp_Pnt2d(20, 10)})), 1);
    lead.SetText(CString("AB"));
    lead.SetTextHeight(2);
    lead.SetTextPosFreeMode(1);
    lead.SetTextPoint(gp_Pnt2d(40, 40));
    ASSERT_EQ(FeatureCreator::UpdateLeadFeature(&lead, nullptr), 1);

    // The text alone.
    auto text = Stretched<Lead2dFeature>(lead, Box(30, 30, 50, 50), kOrigin, gp_Pnt2d(5, 0));
    ASSERT_TRUE(text);
    ExpectPoint(text->GetTextPoint(), gp_Pnt2d(45, 40));
    ExpectPoint(text->GetPoint(0), gp_Pnt2d(0, 0));

    // A point alone.
    auto point = Stretched<Lead2dFeature>(lead, Box(-1, -1, 1, 1), kOrigin, gp_Pnt2d(5, 0));
    ASSERT_TRUE(point);
    ExpectPoint(point->GetPoint(0), gp_Pnt2d(5, 0));
    ExpectPoint(point->GetTextPoint(), gp_Pnt2d(40, 40));

    // A text placed by the lead does not move on its own.
    Lead2dFeature placed = lead;
    placed.SetTextPosFreeMode(0);
    // Computed again after the switch to mode 0, so that the text's place comes from the lead and
    // no longer from the (40, 40) set before. The box below is drawn around that new place.
    ASSERT_EQ(FeatureCreator::UpdateLeadFeature(&placed, nullptr), 1);
    Text2dFeature placedText;
    placed.GetTextFeature(placedText);
    const gp_Pnt2d& p = placedText.GetPoint();
    EXPECT_FALSE(Stretched<Lead2dFeature>(placed, Box(p.X() - 10, p.Y() - 10, p.X() + 10, p.Y() + 10), kOrigin,
        gp_Pnt2d(0, 30)));
    EXPECT_FALSE(Stretched<Lead2dFeature>(lead, Box(60, 60, 70, 70), kOrigin, gp_Pnt2d(5, 0)));
}
