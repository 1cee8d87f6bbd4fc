/*
 * Checks which points IntersectFeature reports for two features, or for one feature and a segment
 * given by its end points. The tests build small features as locals, pass their addresses to the
 * constructor or to Init, then read the count and the points by zero-based index. Between them
 * they pin down the order of the points, the distance at which a marker still counts as lying on
 * something, the feature kinds that give no points, and how results behave under copying and a
 * repeated Init.
 */
#include "EditToolTestUtil.h"
#include "GroupComponentTestUtil.h"

#include "Arrow2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "Hatch2dFeature.h"
#include "IntersectFeature.h"
#include "PointMarker2dFeature.h"
#include "Text2dFeature.h"

#include <Standard_OutOfRange.hxx>

using edittest::Circle;
using edittest::Line;
using edittest::Near;
using edittest::Polyline;

namespace {

PointMarker2dFeature Marker(double x, double y)
{
    PointMarker2dFeature marker;
    marker.SetPoint(gp_Pnt2d(x, y));
    return marker;
}

} // namespace

TEST(IntersectFeature, CrossingLinesMeetOnce)
{
    // The first line is y = x and the second y = 10 - x, so they meet where x = 5.
    const Line2dFeature a = Line(0, 0, 10, 10), b = Line(0, 10, 10, 0);
    const IntersectFeature meet(&a, &b);
    ASSERT_EQ(meet.GetIntersectionPointsCount(), 1);
    EXPECT_TRUE(Near(meet.GetIntersectionPoint(0), gp_Pnt2d(5, 5), 1e-9));
}

TEST(IntersectFeature, LineThroughCircleCentreMeetsTwiceUnmerged)
{
    const Line2dFeature line = Line(-10, 0, 10, 0);
    const Circle2dFeature circle = Circle(0, 0, 5);
    const IntersectFeature meet(&line, &circle);
    ASSERT_EQ(meet.GetIntersectionPointsCount(), 2);
    // The order of the two points is left open. One x must have the absolute value 5 and the two
    // must add up to 0, so one point is at -5 and the other at 5.
    const gp_Pnt2d p = meet.GetIntersectionPoint(0), q = meet.GetIntersectionPoint(1);
    EXPECT_NEAR(std::fabs(p.X()), 5.0, 1e-9);
    EXPECT_NEAR(p.X() + q.X(), 0.0, 1e-9);
}

TEST(IntersectFeature, CollinearOverlapGivesNoPoint)
{
    // The lines share the stretch from x = 5 to x = 10. With no single crossing the count is 0,
    // and the ends of the overlap are not reported either.
    const Line2dFeature a = Line(0, 0, 10, 0), b = Line(5, 0, 15, 0);
    EXPECT_EQ(IntersectFeature(&a, &b).GetIntersectionPointsCount(), 0);
}

TEST(IntersectFeature, PolylineVertexOnTheLineIsListedForEachEdge)
{
    // Two edges end at (5, 0), which lies on the line y = 0. Each edge adds its own hit, so a
    // caller that wants distinct points has to drop the repeat itself.
    const Polyline2dFeature polyline = Polyline({gp_Pnt2d(0, -5), gp_Pnt2d(5, 0), gp_Pnt2d(10, -5)});
    const Line2dFeature line = Line(0, 0, 10, 0);
    const IntersectFeature meet(&polyline, &line);
    ASSERT_EQ(meet.GetIntersectionPointsCount(), 2);
    EXPECT_TRUE(Near(meet.GetIntersectionPoint(0), gp_Pnt2d(5, 0), 1e-6));
    EXPECT_TRUE(Near(meet.GetIntersectionPoint(1), gp_Pnt2d(5, 0), 1e-6));
}

TEST(IntersectFeature, PointMarkers)
{
    const Line2dFeature line = Line(0, 0, 10, 0);
    // A marker 5e-8 off the line still counts as on it, while 2e-7 below is too far, so the
    // tolerance lies between the two. The result is compared at 1e-12, which the marker's own y of
    // 5e-8 would fail.
    const PointMarker2dFeature onLine = Marker(4, 5e-8);
    // Either order: the projection on the line, not the marker's own point.
    for (const IntersectFeature& meet : {IntersectFeature(&onLine, &line), IntersectFeature(&line, &onLine)}) {
        ASSERT_EQ(meet.GetIntersectionPointsCount(), 1);
        EXPECT_TRUE(Near(meet.GetIntersectionPoint(0), gp_Pnt2d(4, 0), 1e-12));
    }
    const PointMarker2dFeature offLine = Marker(4, 2e-7);
    EXPECT_EQ(IntersectFeature(&offLine, &line).GetIntersectionPointsCount(), 0);

    // With two markers there is no line to project on: the first marker's point is expected. The
    // zero tolerance rules out the second marker's point and a mean of the two, which would be
    // 2.5e-8 away.
    const PointMarker2dFeature first = Marker(1, 1), second = Marker(1 + 5e-8, 1);
    const IntersectFeature markers(&first, &second);
    ASSERT_EQ(markers.GetIntersectionPointsCount(), 1);
    EXPECT_TRUE(Near(markers.GetIntersectionPoint(0), gp_Pnt2d(1, 1), 0.0));
    const PointMarker2dFeature apart = Marker(1 + 2e-7, 1);
    EXPECT_EQ(IntersectFeature(&first, &apart).GetIntersectionPointsCount(), 0);
}

TEST(IntersectFeature, TextsHatchesAndArrowsGiveNothing)
{
    const Line2dFeature line = Line(-10, 0, 10, 0);
    Text2dFeature text;
    text.SetText("AB");
    text.SetPoint(gp_Pnt2d(0, 0));
    Hatch2dFeature hatch;
    const Region2dFeature square = regiontest::Square(-1, -1, 2);
    hatch.SetOuterRegion(&square);
    Arrow2dFeature arrow;
    arrow.SetPoint(gp_Pnt2d(0, 0));
    arrow.SetAngle(90);
    arrow.SetSize(3);
    arrow.SetArrowType(ArrowOpen);
    // The arrowhead has lines through the line; they are not intersected.
    Handle(TColGeom2d_HSequenceOfGeometry) head = new TColGeom2d_HSequenceOfGeometry;
    // Proves that the arrow really yields geometry; without it, the zero counts below could come
    // from an empty arrow.
    ASSERT_GT(ConvertFeatureToGeom2d::Convert(&arrow, head), 0);
    // The casts give the list one element type, which the loop needs because the four objects have
    // different classes.
    for (const Feature2dBase* feature : {static_cast<const Feature2dBase*>(&text),
             static_cast<const Feature2dBase*>(&hatch), static_cast<const Feature2dBase*>(&arrow),
             static_cast<const Feature2dBase*>(&square)}) {
        EXPECT_EQ(IntersectFeature(feature, &line).GetIntersectionPointsCount(), 0)
            << feature->GetFeatureType();
        EXPECT_EQ(IntersectFeature(&line, feature).GetIntersectionPointsCount(), 0)
            << feature->GetFeatureType();
    }
}

TEST(IntersectFeature, GroupMembersMeetInGroupOrder)
{
    // The group lists x = 2 before x = -3, while the third line runs from left to right. Expecting
    // 2 first shows that the members' order decides, not the position along the line.
    const Line2dFeature first = Line(2, -5, 2, 5), second = Line(-3, -5, -3, 5);
    const DrawGroup2dFeature group = grouptest::Group("g", {&first, &second});
    const Line2dFeature third = Line(-10, 1, 10, 1);
    const IntersectFeature meet(&group, &third);
    ASSERT_EQ(meet.GetIntersectionPointsCount(), 2);
    EXPECT_TRUE(Near(meet.GetIntersectionPoint(0), gp_Pnt2d(2, 1), 1e-9));
    EXPECT_TRUE(Near(meet.GetIntersectionPoint(1), gp_Pnt2d(-3, 1), 1e-9));
}

TEST(IntersectFeature, SegmentForm)
{
    const Circle2dFeature circle = Circle(0, 0, 5);
    // The full line through these points would cut the circle at x = -5 and x = 5. The segment
    // starts at the centre, so just x = 5 is on it.
    IntersectFeature meet(&circle, gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(meet.GetIntersectionPointsCount(), 1);
    EXPECT_TRUE(Near(meet.GetIntersectionPoint(0), gp_Pnt2d(5, 0), 1e-9));

    // Equal end points make no segment; the earlier points are gone.
    meet.Init(&circle, gp_Pnt2d(1, 1), gp_Pnt2d(1, 1));
    EXPECT_EQ(meet.GetIntersectionPointsCount(), 0);
}

TEST(IntersectFeature, EachInitStartsAfresh)
{
    // Extended, a and far would meet at (0, 0), but far begins at x = 20. The zero count below
    // therefore also shows that lines end at their end points.
    const Line2dFeature a = Line(0, 0, 10, 10), b = Line(0, 10, 10, 0), far = Line(20, 0, 30, 0);
    IntersectFeature meet(&a, &b);
    ASSERT_EQ(meet.GetIntersectionPointsCount(), 1);
    // The copy is taken before meet is initialised again. Its count stays at 1, so assignment must
    // carry the points over rather than share them.
    IntersectFeature copy;
    copy = meet;
    meet.Init(&a, &far);
    EXPECT_EQ(meet.GetIntersectionPointsCount(), 0);
    EXPECT_EQ(copy.GetIntersectionPointsCount(), 1);
    // A null feature is accepted and simply gives no points.
    EXPECT_EQ(IntersectFeature(&a, nullptr).GetIntersectionPointsCount(), 0);
}

TEST(IntersectFeature, IndexOutsideThePointsRaises)
{
    const Line2dFeature a = Line(0, 0, 10, 10), b = Line(0, 10, 10, 0);
    const IntersectFeature meet(&a, &b);
    // With one point the sole valid index is 0, so 1 and -1 are the nearest values outside the
    // range on either side.
    EXPECT_THROW(meet.GetIntersectionPoint(1), Standard_OutOfRange);
    EXPECT_THROW(meet.GetIntersectionPoint(-1), Standard_OutOfRange);
}
