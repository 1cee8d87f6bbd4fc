/*
 * Checks the point markers that FeatureCreator makes: single ones based on a model or placed
 * relative to a point, and series at intersections and divisions. The single-marker calls return a
 * pointer the caller owns, or null on refusal. The others append to a Feature2dList and return 1
 * or 0, which is not a count: a closed square or a division into one part gives 1 with no marker
 * added. MarkerPoints pulls the positions out of such a list while checking that the markers are
 * otherwise default ones, and ExpectPoints compares them in order.
 */
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "GeometryTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerSetting.h"
#include "Polyline2dFeature.h"
#include "SettingConverterTestUtil.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using geometrytest::Points;

namespace {

Line2dFeature Line(double x1, double y1, double x2, double y2)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    return line;
}

Polyline2dFeature Polyline(const TColgp_SequenceOfPnt2d& points)
{
    Polyline2dFeature polyline;
    polyline.SetPointArray(points);
    return polyline;
}

// The list's markers from index `from`, each checked to be a default marker.
std::vector<gp_Pnt2d> MarkerPoints(const Feature2dList& list, int from = 0)
{
    std::vector<gp_Pnt2d> points;
    // Comparing with a fresh marker ties the check to the class's own defaults and not to numbers
    // repeated here.
    const PointMarker2dFeature defaults;
    for (int i = from; i < list.GetFeatureSize(); ++i) {
        const auto* marker = dynamic_cast<const PointMarker2dFeature*>(list.GetFeature(i));
        EXPECT_NE(marker, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is only
        // recorded above, and the null has to be skipped before it is dereferenced.
        if (!marker)
            continue;
        EXPECT_EQ(marker->GetPointMarkerType(), defaults.GetPointMarkerType());
        EXPECT_EQ(marker->GetSize(), defaults.GetSize());
        EXPECT_EQ(marker->GetAngle(), defaults.GetAngle());
        EXPECT_EQ(marker->GetFeatureNo(), -1);
        points.push_back(marker->GetPoint());
    }
    return points;
}

void ExpectPoints(const std::vector<gp_Pnt2d>& points, const std::vector<gp_Pnt2d>& expected,
    double tolerance = 1e-9)
{
    // The sizes must agree before the loop indexes both vectors. A failure here leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].X(), expected[i].X(), tolerance) << "point " << i;
        EXPECT_NEAR(points[i].Y(), expected[i].Y(), tolerance) << "point " << i;
    }
}

} // namespace

TEST(FeatureCreatorPointMarkerTest, MarkerFromAModel)
{
    PointMarker2dFeature model;
    model.SetPoint(gp_Pnt2d(9, 9));
    model.SetFeatureNo(12);
    model.SetColorNo(3);
    model.SetLayerID(4);
    model.SetPointMarkerType(PointMarkerSquare);
    model.SetAngle(15);
    model.SetSize(-3);
    // Gives the model an attribute, so that the null check on the new marker shows that attributes
    // are not carried over.
    model.CreateAttribute();
    std::unique_ptr<PointMarker2dFeature> marker(
        FeatureCreator::CreatePointMarkerFeature(&model, gp_Pnt2d(1, 2), nullptr));
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->GetPoint().IsEqual(gp_Pnt2d(1, 2), 0.0));
    EXPECT_EQ(marker->GetFeatureNo(), 12);
    EXPECT_EQ(marker->GetColorNo(), 3);
    EXPECT_EQ(marker->GetLayerID(), 4);
    EXPECT_EQ(marker->GetPointMarkerType(), PointMarkerSquare);
    EXPECT_EQ(marker->GetAngle(), 15);
    EXPECT_EQ(marker->GetSize(), -3);
    EXPECT_EQ(marker->GetAttribute(), nullptr);

    marker.reset(FeatureCreator::CreatePointMarkerFeature(nullptr, gp_Pnt2d(1, 2), nullptr));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetPointMarkerType(), PointMarker2dFeature().GetPointMarkerType());
    EXPECT_TRUE(marker->GetPoint().IsEqual(gp_Pnt2d(1, 2), 0.0));

    // The setting's defined fields go over the model's; the model's others stay.
    PointMarkerSetting setting;
    setting.SetType(PointMarkerFilledCircle);
    setting.SetRotateAngle(40);
    // The undefined value marks the size as not set, so the model's -3 has to survive while type
    // and angle are replaced.
    setting.SetSize(FeatureSettingBase::UNDEF_DOUBLE);
    marker.reset(FeatureCreator::CreatePointMarkerFeature(&model, gp_Pnt2d(1, 2), &setting));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetPointMarkerType(), PointMarkerFilledCircle);
    EXPECT_EQ(marker->GetAngle(), 40);
    EXPECT_EQ(marker->GetSize(), -3);
    // No colour was set on the setting, yet the model's 3 becomes 0: the setting's default colour
    // counts as defined, unlike the undefined size.
    EXPECT_EQ(marker->GetColorNo(), 0);
    EXPECT_EQ(marker->GetFeatureNo(), 12);
    EXPECT_EQ(marker->GetAttribute(), nullptr);

    // A setting the converter refuses (a colour number past 256, as a damaged file may hold).
    PointMarkerSetting refused;
    // The values reach the setting through an archive and so bypass its setters. The casts matter,
    // as they fix the width of the items written, which have to match what the setting reads back,
    // in the same order.
    converter_test::LoadSetting(refused, [](CArchive& ar) {
        ar << int(PointMarkerSquare) << short(257) << COLORREF(0) << 0.0 << 2.0;
    });
    EXPECT_EQ(FeatureCreator::CreatePointMarkerFeature(&model, gp_Pnt2d(1, 2), &refused), nullptr);
}

TEST(FeatureCreatorPointMarkerTest, RelativeMarkers)
{
    const gp_Pnt2d o(0, 0);
    std::unique_ptr<PointMarker2dFeature> m(
        FeatureCreator::CreateRelativePointMarkerFeature(o, 10, 90.0));
    ASSERT_TRUE(m);
    // The cosine of 90 degrees does not come out as exactly 0 in floating point, hence a tolerance
    // instead of equality.
    EXPECT_NEAR(m->GetPoint().X(), 0, 1e-12);
    EXPECT_NEAR(m->GetPoint().Y(), 10, 1e-12);
    m.reset(FeatureCreator::CreateRelativePointMarkerFeature(o, -10, 90.0));
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->GetPoint().Y(), -10, 1e-12);
    // From (1, 1) towards (-3, -2) the offset (-4, -3) is exactly 5 long, so the marker lands on
    // the direction point.
    m.reset(FeatureCreator::CreateRelativePointMarkerFeature(gp_Pnt2d(1, 1), 5, gp_Pnt2d(-3, -2)));
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->GetPoint().X(), -3, 1e-12);
    EXPECT_NEAR(m->GetPoint().Y(), -2, 1e-12);

    // The distance is tested by its absolute value, so both signs are refused just under 1e-7. In
    // the last check the distance is fine, but the direction point lies 1e-7 from the start, which
    // is still too near to give a direction.
    EXPECT_EQ(FeatureCreator::CreateRelativePointMarkerFeature(o, 0.99e-7, 0.0), nullptr);
    EXPECT_EQ(FeatureCreator::CreateRelativePointMarkerFeature(o, -0.99e-7, 0.0), nullptr);
    EXPECT_EQ(FeatureCreator::CreateRelativePointMarkerFeature(o, 0.0, gp_Pnt2d(1, 1)), nullptr);
    EXPECT_EQ(FeatureCreator::CreateRelativePointMarkerFeature(o, 5, gp_Pnt2d(1e-7, 0)), nullptr);
}

TEST(FeatureCreatorPointMarkerTest, IntersectionsOfTwoFeatures)
{
    // Segments that do not reach each other meet where their lines cross.
    const Line2dFeature a = Line(0, 0, 1, 0), b = Line(5, -1, 5, -3);
    Feature2dList list;
    PointMarker2dFeature first;
    list.AddFeature(&first, 1);
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&a, &b, list), 1);
    // Starts at index 1 to pass over the marker that was already in the list.
    ExpectPoints(MarkerPoints(list, 1), {gp_Pnt2d(5, 0)});
    EXPECT_EQ(list.GetFeatureSize(), 2); // appended after what the list held

    // Each marker is a copy the list owns: a second call adds new objects.
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&a, &b, list), 1);
    ASSERT_EQ(list.GetFeatureSize(), 3);
    EXPECT_NE(list.GetFeature(1), list.GetFeature(2));

    Feature2dList empty;
    const Line2dFeature parallel = Line(0, 1, 1, 1);
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&a, &parallel, empty), 0);
    EXPECT_EQ(empty.GetFeatureSize(), 0);
    // Lines on top of each other share endlessly many points and no single crossing, so they count
    // as not meeting.
    const Line2dFeature collinear = Line(3, 0, 4, 0);
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&a, &collinear, empty), 0);
    Text2dFeature text;
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&a, &text, empty), 0);
    PointMarker2dFeature marker;
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&marker, &a, empty), 0);
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(nullptr, &a, empty), 0);
    EXPECT_EQ(empty.GetFeatureSize(), 0);

    // An arc counts as its whole circle: the line y = 3 meets the circle of radius 5 at x = +-4
    // although the arc spans 0 to 10 degrees only.
    Arc2dFeature arc;
    arc.SetRadius(5);
    arc.SetAngle(0, 10);
    const Line2dFeature chord = Line(-1, 3, 1, 3);
    Feature2dList onCircle;
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&arc, &chord, onCircle), 1);
    std::vector<gp_Pnt2d> points = MarkerPoints(onCircle);
    ASSERT_EQ(points.size(), 2u);
    // Half the chord is sqrt(25 - 9) = 4. Checking the absolute value and the sum lets the two
    // meetings come in either order.
    EXPECT_NEAR(std::fabs(points[0].X()), 4, 1e-9);
    EXPECT_NEAR(points[0].X() + points[1].X(), 0, 1e-9);
    EXPECT_NEAR(points[0].Y(), 3, 1e-9);

    // A line through a polyline and the circle that a tangent line touches.
    const Polyline2dFeature zigzag =
        Polyline(Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 2), gp_Pnt2d(2, 0), gp_Pnt2d(3, 2)}));
    InfiniteLine2dFeature level;
    // Only a point is set, so the crossings below rest on the default direction being horizontal.
    // The slopes of the zigzag climb or fall by 2 over a width of 1, so y = 1 meets them halfway,
    // at x = 0.5, 1.5 and 2.5.
    level.SetPoint(gp_Pnt2d(100, 1));
    Feature2dList crossings;
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&zigzag, &level, crossings), 1);
    points = MarkerPoints(crossings);
    ASSERT_EQ(points.size(), 3u);
    std::vector<double> xs;
    for (const gp_Pnt2d& p : points)
        xs.push_back(p.X());
    // Sorting makes the check independent of the order in which the crossings were found.
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 0.5, 1e-9);
    EXPECT_NEAR(xs[1], 1.5, 1e-9);
    EXPECT_NEAR(xs[2], 2.5, 1e-9);
}

TEST(FeatureCreatorPointMarkerTest, SelfIntersections)
{
    // The first and third segments cross at (1, 1). The ends also meet at (0, 0), but closing the
    // polyline yields no marker.
    const Polyline2dFeature figureEight = Polyline(
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(2, 2), gp_Pnt2d(2, 0), gp_Pnt2d(0, 2), gp_Pnt2d(0, 0)}));
    Feature2dList list;
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&figureEight, list), 1);
    ExpectPoints(MarkerPoints(list), {gp_Pnt2d(1, 1)});
    // Open, the same crossing.
    Feature2dList openList;
    const Polyline2dFeature bowTie =
        Polyline(Points({gp_Pnt2d(0, 0), gp_Pnt2d(2, 2), gp_Pnt2d(2, 0), gp_Pnt2d(0, 2)}));
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&bowTie, openList), 1);
    ExpectPoints(MarkerPoints(openList), {gp_Pnt2d(1, 1)});
    // A closed square meets itself only where it closes: 1, and no marker.
    Feature2dList squareList;
    const Polyline2dFeature square = Polyline(
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1), gp_Pnt2d(0, 1), gp_Pnt2d(0, 0)}));
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&square, squareList), 1);
    EXPECT_EQ(squareList.GetFeatureSize(), 0);
    // An open polyline whose last segment ends on its first.
    Feature2dList touchList;
    const Polyline2dFeature touching = Polyline(
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(4, 0), gp_Pnt2d(4, 2), gp_Pnt2d(2, 2), gp_Pnt2d(2, -2)}));
    // The last segment runs down x = 2 from y = 2 to y = -2 and meets the first at (2, 0).
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&touching, touchList), 1);
    ExpectPoints(MarkerPoints(touchList), {gp_Pnt2d(2, 0)});

    Feature2dList none;
    const Polyline2dFeature open =
        Polyline(Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 2), gp_Pnt2d(2, 0), gp_Pnt2d(3, 2)}));
    // Neighbouring segments share a vertex, and that alone counts neither as a marker nor as a
    // meeting, in contrast to the closed square, which returns 1.
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&open, none), 0);
    const Line2dFeature line = Line(0, 0, 1, 1);
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&line, none), 0);
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(nullptr, none), 0);
    EXPECT_EQ(none.GetFeatureSize(), 0);

    // A loop of a B-spline through control points: the curve crosses itself once.
    std::unique_ptr<BSplineCurve2dFeature> loop(
        FeatureCreator::CreateBSplineCurveFeatureByControlPoints(
            Points({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10), gp_Pnt2d(0, 10),
                gp_Pnt2d(0, -5), gp_Pnt2d(3, -10)}),
            3, 0));
    // A null curve would give 0 below, as the check above shows, so a failed construction has to
    // be caught first.
    ASSERT_TRUE(loop);
    Feature2dList loopList;
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(loop.get(), loopList), 1);
    EXPECT_EQ(loopList.GetFeatureSize(), 1);
}

TEST(FeatureCreatorPointMarkerTest, PolylineCrossingsAlongItsSegments)
{
    // A return segment across three teeth, and one through a vertex that two segments share.
    const Polyline2dFeature teeth = Polyline(Points(
        {gp_Pnt2d(0, 0), gp_Pnt2d(1, 2), gp_Pnt2d(2, 0), gp_Pnt2d(3, 2), gp_Pnt2d(4, 0), gp_Pnt2d(-1, 1)}));
    Feature2dList list;
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&teeth, list), 1);
    // The return segment is y = (4 - x) / 5. With the first slope, y = 2x, it gives 10x = 4 - x,
    // so x = 4 / 11 and y = 8 / 11. The markers follow the slopes from left to right, although the
    // return segment runs right to left. The fourth slope only shares the vertex (4, 0) with it
    // and adds nothing.
    ExpectPoints(MarkerPoints(list),
        {gp_Pnt2d(4.0 / 11, 8.0 / 11), gp_Pnt2d(16.0 / 9, 4.0 / 9), gp_Pnt2d(24.0 / 11, 4.0 / 11)});

    const Polyline2dFeature throughVertex = Polyline(Points(
        {gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), gp_Pnt2d(2, 0), gp_Pnt2d(2, 3), gp_Pnt2d(1, 3), gp_Pnt2d(1, -1)}));
    Feature2dList once;
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&throughVertex, once), 1);
    // The last segment, on x = 1, meets the first two at their common vertex, and the two meetings
    // have to end up as one marker.
    ExpectPoints(MarkerPoints(once), {gp_Pnt2d(1, 1)});

    // 1000 teeth and a return segment across all but the one it joins.
    TColgp_SequenceOfPnt2d saw;
    // Heights alternate between 0 and 2, so 1001 points make 1000 slopes. The last of them ends at
    // (1000, 0), where the return segment starts.
    for (int i = 0; i <= 1000; ++i)
        saw.Append(gp_Pnt2d(i, (i % 2) * 2));
    saw.Append(gp_Pnt2d(-1, 1));
    const Polyline2dFeature long_ = Polyline(saw);
    Feature2dList many;
    EXPECT_EQ(FeatureCreator::CreateIntersectionPointMarkerFeature(&long_, many), 1);
    const std::vector<gp_Pnt2d> points = MarkerPoints(many);
    // That is the 1000 slopes less the last one, which only shares a vertex with the return
    // segment.
    ASSERT_EQ(points.size(), 999u);
    for (size_t k = 0; k < points.size(); ++k) {
        // The return segment from (1000, 0) to (-1, 1) is y = (1000 - x) / 1001. Holding marker k
        // strictly between x = k and x = k + 1 shows that the markers come in order, one to a
        // slope.
        EXPECT_NEAR(points[k].Y(), (1000 - points[k].X()) / 1001, 1e-9);
        EXPECT_GT(points[k].X(), static_cast<double>(k));
        EXPECT_LT(points[k].X(), static_cast<double>(k + 1));
    }
}

TEST(FeatureCreatorPointMarkerTest, DivisionPoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // Zero reads the value as a number of equal parts; nonzero, as the row with 7 shows, reads
        // it as a spacing.
        int bySpacing;
        double value;
        // 1 means that the input was accepted, even where no marker fits; 0 means that it was
        // refused.
        int result;
        std::vector<double> xs;
    };
    // The span is 10 long and its ends get no marker: a spacing of 2.5 stops at 7.5, and 3 leaves
    // a rest of 1. Part counts have to fit an int, whose 32-bit maximum is 2147483647, so 3e9 is
    // refused; so is a spacing of 1e-300, which would make about 1e301 parts. An infinite spacing
    // is merely longer than the span and is accepted.
    const Case cases[] = {
        {"4 parts", 0, 4, 1, {2.5, 5, 7.5}},
        {"4.9 parts truncate to 4", 0, 4.9, 1, {2.5, 5, 7.5}},
        {"1 part", 0, 1, 1, {}},
        {"0.9 parts", 0, 0.9, 0, {}},
        {"0 parts", 0, 0, 0, {}},
        {"-3 parts", 0, -3, 0, {}},
        {"NaN parts", 0, nan, 0, {}},
        {"infinite parts", 0, inf, 0, {}},
        {"parts beyond an int", 0, 3e9, 0, {}},
        {"parts below an int", 0, -3e9, 0, {}},
        {"spacing 3", 1, 3, 1, {3, 6, 9}},
        {"spacing 2.5", 1, 2.5, 1, {2.5, 5, 7.5}},
        {"spacing 2.5 with bySpacing 7", 7, 2.5, 1, {2.5, 5, 7.5}},
        {"spacing longer than the span", 1, 20, 1, {}},
        {"spacing 0", 1, 0, 0, {}},
        {"spacing -2", 1, -2, 0, {}},
        {"spacing NaN", 1, nan, 0, {}},
        {"spacing infinite", 1, inf, 1, {}},
        {"spacing too small to count", 1, 1e-300, 0, {}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to failure messages, since the rows share the same checks.
        SCOPED_TRACE(c.name);
        Feature2dList list;
        EXPECT_EQ(FeatureCreator::CreateDivisionPointMarkerFeature(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0),
                      c.bySpacing, c.value, list),
            c.result);
        std::vector<gp_Pnt2d> expected;
        for (double x : c.xs)
            expected.push_back(gp_Pnt2d(x, 0));
        ExpectPoints(MarkerPoints(list), expected);
    }

    // Along a slanted span, from p1.
    Feature2dList list;
    EXPECT_EQ(FeatureCreator::CreateDivisionPointMarkerFeature(gp_Pnt2d(1, 1), gp_Pnt2d(-2, 5), 0,
                  5, list),
        1);
    // The offset from the first point to the second is (-3, 4), 5 long, so five parts give steps
    // of (-0.6, 0.8), the first leading from (1, 1) to (0.4, 1.8).
    ExpectPoints(MarkerPoints(list), {gp_Pnt2d(0.4, 1.8), gp_Pnt2d(-0.2, 2.6), gp_Pnt2d(-0.8, 3.4), gp_Pnt2d(-1.4, 4.2)});
    Feature2dList none;
    // Ends 1e-7 apart count as the same point, so there is no span to divide, although 4 parts
    // would be valid.
    EXPECT_EQ(FeatureCreator::CreateDivisionPointMarkerFeature(gp_Pnt2d(0, 0), gp_Pnt2d(0, 1e-7), 0,
                  4, none),
        0);
    EXPECT_EQ(none.GetFeatureSize(), 0);
}
