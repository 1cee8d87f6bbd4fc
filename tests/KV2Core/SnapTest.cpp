/*
 * Tests Snap through Search, which takes a pointer position, a mask of kinds, an aperture, an
 * angular mode and a progress callback and hands back a Found. A search goes through the features,
 * then the snapped points, then the angular snap, and the tests pin down which result survives
 * each step. Features, origin and angle step are set before the search that depends on them.
 * Expected points are worked out by hand, except for the crowd of curves, which is compared with a
 * pair by pair calculation. The two progress callbacks share one counter.
 */
#include "SnapTestUtil.h"

#include "BSplineCurve2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "FeatureCreator.h"
#include "GeometryTestUtil.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <TColgp_HSequenceOfPnt2d.hxx>

#include <memory>
#include <vector>

using namespace snaptest;

namespace {

constexpr SnapPointType kNear = SnapPointTypeNear;
constexpr SnapPointType kEnd = SnapPointTypeEnd;
constexpr SnapPointType kMiddle = SnapPointTypeMiddle;
constexpr SnapPointType kCross = SnapPointTypeIntersection;

// Counts the calls of both callbacks, which take no argument and so have nowhere else to report.
// It has to be set to 0 before a search whose calls are counted.
int g_calls = 0;
// The return value 0 asks the search to stop at the first checkpoint it reaches.
int StopAtOnce()
{
    ++g_calls;
    return 0;
}
// The return value 1 lets the search go on, so the counter shows how many checkpoints a full
// search passes.
int GoOn()
{
    ++g_calls;
    return 1;
}

} // namespace

// Basics.

TEST(Snap, EmptySearchFindsNothing)
{
    Snap snap;
    // With nothing to find, result, type and both flags are 0, whatever kinds are asked for.
    const Found f = Search(snap, gp_Pnt2d(1, 2), 0x3FF);
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.type, 0u);
    // Only the return value counts here; what p holds after a failed call is left open.
    gp_Pnt2d p;
    EXPECT_EQ(snap.GetSnapPoint(p), 0);
    EXPECT_EQ(snap.IsPointSnaped(), 0);
    EXPECT_EQ(snap.IsAngularSnapped(), 0);
}

TEST(Snap, FillingStoresCopiesAndRefusesWhatHasNoGeometry)
{
    Snap snap;
    Polyline2dFeature polyline;
    polyline.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)}));
    ASSERT_EQ(snap.AddSnappedFeature(&polyline), 1);
    // Changing the polyline after it was added must not reach the Snap: the entry keeps three
    // points ending at (1, 1), not the two new ones.
    polyline.SetPointArray(Points({gp_Pnt2d(5, 5), gp_Pnt2d(6, 6)}));
    ASSERT_EQ(snap.GetSnappedFeatureCount(), 1);
    EXPECT_EQ(snap.GetSnappedFeature(0).type, FeatureTypePolyline);
    // A polyline is stored as a sequence of points. DownCast gives a null handle for any other
    // type, so the handle is checked before it is used. The sequence counts from 1, while the
    // features of the Snap count from 0.
    const Handle(TColgp_HSequenceOfPnt2d) stored =
        Handle(TColgp_HSequenceOfPnt2d)::DownCast(snap.GetSnappedFeature(0).geometry);
    ASSERT_FALSE(stored.IsNull());
    ASSERT_EQ(stored->Length(), 3);
    EXPECT_TRUE(Near(stored->Value(3), gp_Pnt2d(1, 1)));

    Text2dFeature text;
    Hatch2dFeature hatch;
    // Text, hatch and null are refused with 0 and leave the count at 1. A text enters by its
    // outline points instead, as below.
    EXPECT_EQ(snap.AddSnappedFeature(&text), 0);
    EXPECT_EQ(snap.AddSnappedFeature(&hatch), 0);
    EXPECT_EQ(snap.AddSnappedFeature(nullptr), 0);
    EXPECT_EQ(snap.GetSnappedFeatureCount(), 1);

    EXPECT_EQ(snap.AddSnappedTextFeature(Points({gp_Pnt2d(0, 0)})), 1);
    // An empty outline is accepted and takes up an entry like any other.
    EXPECT_EQ(snap.AddSnappedImageFeature(TColgp_SequenceOfPnt2d()), 1);
    EXPECT_EQ(snap.GetSnappedFeature(1).type, FeatureTypeText);
    EXPECT_EQ(snap.GetSnappedFeature(2).type, FeatureTypeImage);
    snap.ClearSnappedFeature();
    EXPECT_EQ(snap.GetSnappedFeatureCount(), 0);
}

TEST(Snap, SettersKeepTheirRules)
{
    Snap snap;
    // A refused kind stores nothing, which the length of 1 after the accepted point confirms.
    for (SnapPointType kind : {0x0u, 0x1u, 0x3u, 0x4u, 0x8u})
        EXPECT_EQ(snap.AddSnappedPoint(kind, gp_Pnt2d(1, 1)), 0) << kind;
    EXPECT_EQ(snap.AddSnappedPoint(kEnd, gp_Pnt2d(1, 1)), 1);
    EXPECT_EQ(snap.GetSnappedPoints().Length(), 1);

    EXPECT_EQ(snap.GetDivisionCount(), 4);
    // A count below 1 is refused and the value before it, here the default 4, stays in force.
    EXPECT_EQ(snap.SetDivisionCount(0), 0);
    EXPECT_EQ(snap.SetDivisionCount(-3), 0);
    EXPECT_EQ(snap.GetDivisionCount(), 4);
    EXPECT_EQ(snap.SetDivisionCount(7), 1);
    EXPECT_EQ(snap.GetDivisionCount(), 7);

    // Angles are brought into one turn on the way in: -45 becomes 315, and the base angle 390
    // becomes 30.
    EXPECT_EQ(snap.SetSnapAngle(-45), 1);
    EXPECT_DOUBLE_EQ(snap.GetSnapAngleStep(), 315);
    EXPECT_EQ(snap.SetSnapOrigin(gp_Pnt2d(2, 3), 390), 1);
    EXPECT_DOUBLE_EQ(snap.GetBaseAngle(), 30);
    gp_Pnt2d origin;
    EXPECT_EQ(snap.GetSnapOrigin(origin), 1);
    EXPECT_TRUE(Near(origin, gp_Pnt2d(2, 3)));
}

TEST(Snap, SearchLeavesItsInputAndRepeats)
{
    Snap snap;
    AddLine(snap, -5, 0.3, 5, 0.3);
    AddLine(snap, 0.3, -5, 0.3, 5);
    AddPolyline(snap, {gp_Pnt2d(-1, -1), gp_Pnt2d(2, 2), gp_Pnt2d(3, -1)});
    snap.AddSnappedPoint(kEnd, gp_Pnt2d(0.5, 0.5));
    // Holding this handle keeps the geometry alive, so the comparison after the searches can only
    // succeed if the entry still refers to the same object.
    const Handle(Standard_Transient) first = snap.GetSnappedFeature(0).geometry;

    const Found a = Search(snap, gp_Pnt2d(0.2, 0.2), 0x3FF);
    const Found b = Search(snap, gp_Pnt2d(0.2, 0.2), 0x3FF);
    EXPECT_EQ(a.type, b.type);
    EXPECT_TRUE(Near(a.point, b.point));
    EXPECT_EQ(snap.GetSnappedFeatureCount(), 3);
    EXPECT_EQ(snap.GetSnappedFeature(0).geometry, first);
    ASSERT_EQ(snap.GetSnappedPoints().Length(), 1);
    EXPECT_TRUE(Near(snap.GetSnappedPoints().Value(1), gp_Pnt2d(0.5, 0.5)));

    // Clearing the result resets the type to 0, and asking for the point then fails as it does
    // before a search.
    snap.ClearSnapPoint();
    EXPECT_EQ(snap.GetSnapPointType(), 0u);
    gp_Pnt2d p;
    EXPECT_EQ(snap.GetSnapPoint(p), 0);
}

// Ranking.

TEST(Snap, IntersectionAtAnEndPointTakesBothBits)
{
    Snap snap;
    AddLine(snap, 0, 0, 10, 0);
    AddLine(snap, 5, 0, 5, 5);
    // (5, 0) is where the lines cross and also where the second one starts. One point is returned
    // with both bits set.
    const Found f = Search(snap, gp_Pnt2d(5.1, 0.1), kEnd | kCross);
    EXPECT_EQ(f.result, 1);
    EXPECT_EQ(f.type, kCross | kEnd);
    EXPECT_TRUE(Near(f.point, gp_Pnt2d(5, 0), 1e-7));
}

TEST(Snap, NearBitLimitsOtherKindsToTheBox)
{
    Snap snap;
    AddLine(snap, 0, 0, 10, 0);
    const gp_Pnt2d at(5, 0.5);
    // Both ends are 5 away and outside the box. With the near bit they do not count, and the near
    // point (5, 0) is all that remains.
    const Found withNear = Search(snap, at, kEnd | kNear);
    EXPECT_EQ(withNear.type, kNear);
    EXPECT_TRUE(Near(withNear.point, gp_Pnt2d(5, 0)));

    // Without the near bit the box is no limit, so an end 5 away is found.
    const Found endOnly = Search(snap, at, kEnd);
    EXPECT_EQ(endOnly.type, kEnd);
    EXPECT_TRUE(Near(endOnly.point, gp_Pnt2d(0, 0))) << "the start point on equal distances";

    // Far from the line: neither its ends nor a near point lie in the box.
    EXPECT_EQ(Search(snap, gp_Pnt2d(5, 3), kEnd | kNear).result, 0);
}

TEST(Snap, TextPointsCountOutsideTheBox)
{
    // The outline is not closed, and no edge is assumed from the last point back to the first. The
    // middle of such an edge, (20, 22.5), would be 30.1 from the pointer and would beat the
    // expected (25, 20) at 32.0.
    const TColgp_SequenceOfPnt2d outline =
        Points({gp_Pnt2d(20, 20), gp_Pnt2d(30, 20), gp_Pnt2d(30, 25), gp_Pnt2d(20, 25)});
    Snap text;
    text.AddSnappedTextFeature(outline);
    const Found end = Search(text, gp_Pnt2d(0, 0), kEnd | kNear);
    EXPECT_EQ(end.type, kEnd);
    EXPECT_TRUE(Near(end.point, gp_Pnt2d(20, 20)));
    const Found middle = Search(text, gp_Pnt2d(0, 0), kMiddle | kNear);
    EXPECT_EQ(middle.type, kMiddle);
    EXPECT_TRUE(Near(middle.point, gp_Pnt2d(25, 20)));

    // The same outline as an image stays bound to the box, so nothing is found from so far away.
    Snap image;
    image.AddSnappedImageFeature(outline);
    EXPECT_EQ(Search(image, gp_Pnt2d(0, 0), kEnd | kMiddle | kNear).result, 0);
}

TEST(Snap, NearPointLosesToAFartherEndPoint)
{
    // A line whose near point is 0.1 away (its ends outside the box) and one with an end 0.3
    // away, in both orders.
    for (bool nearFirst : {true, false}) {
        // An end point outranks a near point whatever their distances, as long as it is in the
        // box. Both orders are needed because a search that kept the first or the last candidate
        // would pass one of them.
        Snap snap;
        if (nearFirst)
            AddLine(snap, -5, 0.1, 5, 0.1);
        AddLine(snap, 0.3, 0, 5, 3);
        if (!nearFirst)
            AddLine(snap, -5, 0.1, 5, 0.1);
        const Found f = Search(snap, gp_Pnt2d(0, 0), kNear | kEnd);
        EXPECT_EQ(f.type, kEnd) << nearFirst;
        EXPECT_TRUE(Near(f.point, gp_Pnt2d(0.3, 0))) << nearFirst;
    }
}

TEST(Snap, IntersectionIsTheNearestCrossingOfAllPairs)
{
    // A crowd of lines, arcs, circles, polylines and a B-spline; the crossing found must be the
    // nearest of every crossing of every pair, computed by the geometry tool one pair at a time.
    Snap snap;
    // One list for each feature added: a polyline gives one line for each segment, and the other
    // features give a single curve.
    std::vector<std::vector<Handle(Geom2d_Curve)>> curves;
    // Adds the feature to the Snap and its curves to the list, so both sides work on the same
    // shapes. The features are locals that die after the call, which works because the Snap keeps
    // copies.
    auto add = [&](Feature2dBase& feature) {
        ASSERT_EQ(snap.AddSnappedFeature(&feature), 1);
        std::vector<Handle(Geom2d_Curve)> list;
        if (auto* polyline = dynamic_cast<Polyline2dFeature*>(&feature)) {
            // Points count from 1, so segment i runs from point i to point i + 1 and the last
            // start is one before the end.
            for (int i = 1; i < polyline->GetPointSize(); ++i)
                list.push_back(GeometryTool::MakeLine(polyline->GetPointArray().Value(i), polyline->GetPointArray().Value(i + 1)));
        } else {
            list.push_back(Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(&feature)));
        }
        curves.push_back(list);
    };
    // The shapes come from fixed formulas, so each run sees the same crowd. Centres stay within 3
    // of zero in both coordinates, which makes the shapes overlap, and the turn of 37 degrees for
    // each step varies their directions.
    for (int i = 0; i < 36; ++i) {
        const gp_Pnt2d p(3 * std::sin(1.3 * i), 3 * std::cos(0.7 * i));
        const double a = 37.0 * i;
        switch (i % 4) {
        case 0: {
            Line2dFeature line;
            line.SetPoint(GeometryTool::MovePoint(p, -4, a), GeometryTool::MovePoint(p, 4, a));
            add(line);
            break;
        }
        case 1: {
            Arc2dFeature arc;
            arc.SetCenterPoint(p);
            arc.SetRadius(1.5 + i % 3);
            arc.SetAngle(a, a + 150);
            // The arcs alternate in direction. Counterclockwise the angles span 150 degrees;
            // clockwise the same angles cover the other 210.
            arc.SetDirection(i % 8 == 1 ? ArcDirectionClockwise : ArcDirectionCounterClockwise);
            add(arc);
            break;
        }
        case 2: {
            Circle2dFeature circle;
            circle.SetCenterPoint(p);
            circle.SetRadius(1 + i % 4);
            add(circle);
            break;
        }
        default: {
            Polyline2dFeature polyline;
            // Two segments of length 3 meet at p with a bend of 60 degrees.
            polyline.SetPointArray(Points({GeometryTool::MovePoint(p, -3, a), p, GeometryTool::MovePoint(p, 3, a + 60)}));
            add(polyline);
        }
        }
    }
    std::unique_ptr<Feature2dBase> spline(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(
        Points({gp_Pnt2d(-5, -1), gp_Pnt2d(-2, 3), gp_Pnt2d(1, -3), gp_Pnt2d(4, 2), gp_Pnt2d(6, 0)}), 3, 0));
    add(*spline);

    for (const gp_Pnt2d& at : {gp_Pnt2d(0, 0), gp_Pnt2d(1.7, -0.4), gp_Pnt2d(-2.2, 2.5), gp_Pnt2d(3, 3)}) {
        double nearest = MAX_DOUBLE;
        for (size_t i = 0; i < curves.size(); ++i) {
            // Each pair of different features is taken once. Crossings of a feature with itself
            // are left out, and none of these curves runs across itself.
            for (size_t j = i + 1; j < curves.size(); ++j) {
                for (const auto& c1 : curves[i]) {
                    for (const auto& c2 : curves[j]) {
                        TColgp_SequenceOfPnt2d points;
                        GeometryTool::GetIntersectionPoint(c1, c2, points, nullptr, nullptr);
                        for (int k = 1; k <= points.Length(); ++k)
                            nearest = std::min(nearest, points.Value(k).Distance(at));
                    }
                }
            }
        }
        const Found f = Search(snap, at, kCross);
        ASSERT_EQ(f.type, kCross);
        // The distances are compared and not the points, so two crossings equally near are both
        // acceptable.
        EXPECT_NEAR(f.point.Distance(at), nearest, 1e-7) << at.X() << " " << at.Y();
    }
}

// Snapped points.

TEST(Snap, SnappedPointsRankAfterTheFeatures)
{
    // A snapped point replaces a feature result only if it is in the box and strictly nearer: 0.1
    // beats a crossing at 0.42, but 0.3 against an end at 0.3 changes nothing. This differs from
    // the end of a feature, which beats a nearer near point; here 0.3 loses to a near point at
    // 0.1. On a tie with a near point the position stays and the end bit is added.
    struct Case {
        const char* name;
        double lineY;  // a horizontal line at this height, ends outside the box
        bool crossing; // with a vertical line through (0.3, 0.3)
        gp_Pnt2d snapped;
        SnapPointType kinds;
        SnapPointType type;
        gp_Pnt2d point;
    } cases[] = {
        {"tie with an end point", 0, false, gp_Pnt2d(0, 0.3), kEnd, kEnd, gp_Pnt2d(0.3, 0)},
        {"nearer than a crossing", 0.3, true, gp_Pnt2d(0.1, 0), kEnd | kCross, kEnd, gp_Pnt2d(0.1, 0)},
        {"outside the box", 0.3, true, gp_Pnt2d(0.1, 1.5), kEnd | kCross, kCross, gp_Pnt2d(0.3, 0.3)},
        {"farther than a near point", 0.1, false, gp_Pnt2d(0.3, 0), kNear | kEnd, kNear, gp_Pnt2d(0, 0.1)},
        {"tie with a near point", 0.3, false, gp_Pnt2d(0.3, 0), kNear | kEnd, kNear | kEnd, gp_Pnt2d(0, 0.3)},
    };
    for (const Case& c : cases) {
        Snap snap;
        // Height 0 does not mean a horizontal line here. It selects the slanted line whose end
        // takes part in the tie.
        if (c.lineY == 0)
            AddLine(snap, 0.3, 0, 5, 3); // its end 0.3 from the pointer
        else
            AddLine(snap, -5, c.lineY, 5, c.lineY);
        if (c.crossing)
            AddLine(snap, 0.3, -5, 0.3, 5);
        snap.AddSnappedPoint(kEnd, c.snapped);
        const Found f = Search(snap, gp_Pnt2d(0, 0), c.kinds);
        EXPECT_EQ(f.type, c.type) << c.name;
        EXPECT_TRUE(Near(f.point, c.point, 1e-7)) << c.name;
    }
}

// Angles.

TEST(Snap, NearSnapAngleRoundsToTheStep)
{
    const gp_Pnt2d origin(3, -2);
    struct Case {
        // The expected angle is relative to the base: direction 80 with base 30 is 50, which
        // rounds to 45. Exactly half a step goes down, so 22.5 gives 0, and 350 rounds to a full
        // turn, which is 0 again. Step 0 gives 0 for any direction. With step 1e-9 the number of
        // steps is 3.59e11, more than a 32-bit integer holds.
        double direction, base, step, angle;
    } cases[] = {
        {22.5, 0, 45, 0},
        {22.6, 0, 45, 45},
        {350, 0, 45, 0},
        {80, 30, 45, 45},
        {100, 0, 0, 0},
        {271, 90, 0, 0},
        {359, 0, 1e-9, 359},
    };
    for (const Case& c : cases) {
        const gp_Pnt2d point = GeometryTool::MovePoint(origin, 10, c.direction);
        EXPECT_NEAR(SnapProbe::GetNearSnapAngle(point, origin, c.base, c.step), c.angle, 1e-6)
            << c.direction << " step " << c.step;
    }
    // A point on the origin has no direction, and the answer is 0.
    EXPECT_EQ(SnapProbe::GetNearSnapAngle(origin, origin, 0, 45), 0);
}

TEST(Snap, AngularSnapWithoutCandidates)
{
    Snap snap;
    snap.SetSnapOrigin(gp_Pnt2d(0, 0), 0);
    snap.SetSnapAngle(45);
    // No kinds are asked for, so the angular snap works alone. The direction of about 5.7 degrees
    // rounds to 0 and the point drops onto that line at (10, 0). The search succeeds with type 0,
    // and only the angular flag tells what was found.
    const Found f = Search(snap, gp_Pnt2d(10, 1), 0, 1.0, 2);
    EXPECT_EQ(f.result, 1);
    EXPECT_EQ(f.type, 0u);
    EXPECT_EQ(f.angular, 1);
    EXPECT_TRUE(Near(f.point, gp_Pnt2d(10, 0)));
    EXPECT_EQ(f.angle, 0);

    // Mode 1: only where the angle line passes through the box.
    snap.SetSnapAngle(90);
    // The direction of about 27 degrees rounds to 0, but that line passes 5 below the pointer and
    // misses the box.
    EXPECT_EQ(Search(snap, gp_Pnt2d(10, 5), 0, 1.0, 1).result, 0);
    const Found through = Search(snap, gp_Pnt2d(10, 0.5), 0, 1.0, 1);
    EXPECT_EQ(through.angular, 1);
    EXPECT_TRUE(Near(through.point, gp_Pnt2d(10, 0)));
    // Mode 2 wherever the point is.
    const Found anywhere = Search(snap, gp_Pnt2d(3, 10), 0, 1.0, 2);
    EXPECT_EQ(anywhere.angle, 90);
    EXPECT_TRUE(Near(anywhere.point, gp_Pnt2d(0, 10)));
    // On the origin: none.
    EXPECT_EQ(Search(snap, gp_Pnt2d(0, 0), 0, 1.0, 2).result, 0);
}

TEST(Snap, AngularSnapOnATurnedBase)
{
    // Base 30, step 90: a point at 40 degrees snaps to the 30-degree line.
    const gp_Pnt2d origin(1, 1);
    const gp_Pnt2d point = GeometryTool::MovePoint(origin, 10, 40);
    // The point is 10 degrees from the base, less than half of the step, so the relative angle is
    // 0.
    EXPECT_EQ(SnapProbe::GetNearSnapAngle(point, origin, 30, 90), 0);
    gp_Pnt2d q;
    // The line runs at the sum of angle and base, 0 + 30. The point is projected at a right angle
    // onto it, which shortens the distance from the origin from 10 to 10 cos 10, about 9.85.
    ASSERT_EQ(SnapProbe::GetAngularSnapPoint(point, origin, 0, 30, q), 1);
    EXPECT_TRUE(Near(q, GeometryTool::MovePoint(origin, 10 * std::cos(10 * M_PI / 180), 30)));
    // The point is 10 sin 10, about 1.74, away from the line: too far for aperture 1 and within
    // reach for 2.
    EXPECT_EQ(SnapProbe::CanAngularSnap(point, origin, 0, 30, 1.0), 0);
    EXPECT_EQ(SnapProbe::CanAngularSnap(point, origin, 0, 30, 2.0), 1);
    // The line, not a ray: a box behind the origin is met too.
    EXPECT_EQ(SnapProbe::CanAngularSnap(gp_Pnt2d(-9, 1), gp_Pnt2d(0, 0), 0, 0, 2.0), 1);
}

TEST(Snap, AngleLineCrossingsInsideTheBox)
{
    // Vertical lines crossing the 0-degree angle line at x = 10.2 and 10.6, pointer (10, 0.5).
    struct Case {
        SnapPointType kinds;
        bool nearerFirst;
        SnapPointType type;
    } cases[] = {
        {kNear, true, kNear},
        {kNear, false, kNear},
        {kCross, true, kCross},
        {kCross, false, kCross},
    };
    // The vertical lines are parallel, so the crossings can only be those with the angle line. For
    // the near kind the plain near point would be (10.2, 0.5); the angular snap moves it down to
    // (10.2, 0), keeps the type and sets the angular flag as well.
    for (const Case& c : cases) {
        Snap snap;
        snap.SetSnapOrigin(gp_Pnt2d(0, 0), 0);
        snap.SetSnapAngle(45);
        const double xs[2] = {c.nearerFirst ? 10.2 : 10.6, c.nearerFirst ? 10.6 : 10.2};
        for (double x : xs)
            AddLine(snap, x, -5, x, 5);
        const Found f = Search(snap, gp_Pnt2d(10, 0.5), c.kinds, 1.0, 2);
        EXPECT_EQ(f.type, c.type) << c.kinds << c.nearerFirst;
        EXPECT_EQ(f.angular, 1);
        // The nearest crossing, whichever candidate came first.
        EXPECT_TRUE(Near(f.point, gp_Pnt2d(10.2, 0), 1e-7)) << c.kinds << c.nearerFirst;
    }

    // A crossing outside the box does not count; the point is projected on the line instead.
    Snap outside;
    outside.SetSnapOrigin(gp_Pnt2d(0, 0), 0);
    AddLine(outside, 12, -5, 12, 5);
    // The crossing at (12, 0) is 2 away along X. Type 0 shows that it was dropped, and the snap
    // falls back to (10, 0).
    const Found f = Search(outside, gp_Pnt2d(10, 0.5), kCross, 1.0, 2);
    EXPECT_EQ(f.type, 0u);
    EXPECT_EQ(f.angular, 1);
    EXPECT_TRUE(Near(f.point, gp_Pnt2d(10, 0)));
}

TEST(Snap, AngularSnapKeepsARealKind)
{
    // An end point found first stays: the angular snap gives way to it.
    Snap snap;
    snap.SetSnapOrigin(gp_Pnt2d(0, 0), 0);
    AddLine(snap, 10.2, 0.6, 15, 3);
    // Mode 2 would move the pointer to (10, 0) if nothing else were found. The end point is about
    // 0.22 away and wins, so the angular flag stays 0.
    const Found f = Search(snap, gp_Pnt2d(10, 0.5), kEnd, 1.0, 2);
    EXPECT_EQ(f.type, kEnd);
    EXPECT_EQ(f.angular, 0);
    EXPECT_TRUE(Near(f.point, gp_Pnt2d(10.2, 0.6)));
}

// Progress.

TEST(Snap, StopEndsEachPassAtItsCheckpoint)
{
    // Line k ends at (0, 30 - k): candidate 19 at 11, candidate 25 at 5.
    auto fill = [](Snap& snap, int snappedPoints) {
        for (int k = 1; k <= 25; ++k)
            AddLine(snap, 0, 30 - k, 5, 30 - k);
        for (int i = 1; i <= snappedPoints; ++i)
            snap.AddSnappedPoint(kEnd, i == 55 ? gp_Pnt2d(0, 1) : gp_Pnt2d(50, 50 + i));
        snap.SetSnapOrigin(gp_Pnt2d(-1, -1), 0);
        snap.SetSnapAngle(90);
    };
    {
        Snap snap;
        fill(snap, 10);
        g_calls = 0;
        // Aperture 100 puts all the lines in the box, so nothing but the stop limits the result.
        // Candidates 1 to 19 are handled, and the last of them ends at (0, 11).
        const Found f = Search(snap, gp_Pnt2d(0, 0), kNear | kEnd, 100.0, 2, &StopAtOnce);
        EXPECT_EQ(f.type, kEnd);
        EXPECT_TRUE(Near(f.point, gp_Pnt2d(0, 11)));
        // Before candidate 20 in the feature pass and in the angular pass.
        EXPECT_EQ(g_calls, 2);
        EXPECT_EQ(f.angular, 0);
    }
    {
        Snap snap;
        fill(snap, 60);
        g_calls = 0;
        const Found f = Search(snap, gp_Pnt2d(0, 0), kNear | kEnd, 100.0, 2, &StopAtOnce);
        EXPECT_TRUE(Near(f.point, gp_Pnt2d(0, 11))) << "snapped point 55 is never reached";
        // Candidate 20 and snapped point 50; the stop there ends the search.
        EXPECT_EQ(g_calls, 2);
    }
    {
        Snap snap;
        fill(snap, 60);
        g_calls = 0;
        // With nothing stopped, candidate 25 ends at 5 and snapped point 55 at distance 1 then
        // beats it.
        const Found f = Search(snap, gp_Pnt2d(0, 0), kNear | kEnd, 100.0, 2, &GoOn);
        EXPECT_TRUE(Near(f.point, gp_Pnt2d(0, 1)));
        // One call each for the features, the snapped points and the angular pass.
        EXPECT_EQ(g_calls, 1 + 1 + 1);
    }
}

TEST(Snap, StopEndsTheFeaturePassInsideThePairs)
{
    // Candidate 1 is vertical; the others cross it at (0, y): 28 down to 10 for candidates 2
    // to 20, 0.5 for candidate 21, far for the rest.
    Snap snap;
    AddLine(snap, 0, -50, 0, 50);
    for (int k = 2; k <= 25; ++k) {
        // The horizontal lines never cross each other, so all crossings belong to the pairs of
        // candidate 1.
        const double y = k <= 20 ? 30 - k : k == 21 ? 0.5
                                                    : 40 + k;
        AddLine(snap, -10, y, 10, y);
    }
    g_calls = 0;
    // Mode 0 asks for no angular snap, so the single call comes from the feature pass. Candidate 1
    // has been paired with 2 to 20 by then but not with 21, whose crossing at 0.5 would be nearer:
    // the stop takes effect among the pairs of one candidate.
    Found f = Search(snap, gp_Pnt2d(0, 0), kCross, 100.0, 0, &StopAtOnce);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(f.type, kCross);
    EXPECT_TRUE(Near(f.point, gp_Pnt2d(0, 10), 1e-7));

    // The same scene without a stop reaches candidate 21, which proves that the result above came
    // from the stop.
    f = Search(snap, gp_Pnt2d(0, 0), kCross, 100.0, 0, &GoOn);
    EXPECT_TRUE(Near(f.point, gp_Pnt2d(0, 0.5), 1e-7));
}

// Failures of the curve library.

TEST(Snap, DegenerateCurveGivesNoPointAndTheSearchGoesOn)
{
    // A circle of radius 0, as a damaged file may hold it: projecting on it and crossing it
    // raise in the curve library.
    Circle2dFeature circle;
    // A valid radius is set first, and the zero is then written into the stored bytes before the
    // circle is read back. The check below makes sure that the changed bytes were really the
    // radius.
    circle.SetRadius(1);
    const auto zero =
        geometrytest::Reloaded(circle, [](std::vector<BYTE>& b) { geometrytest::SetTrailingDouble(b, 1, 0.0); });
    ASSERT_EQ(zero->GetRadius(), 0.0);

    Snap snap;
    // The degenerate circle is accepted like any other feature, so it is the search that has to
    // cope with it.
    ASSERT_EQ(snap.AddSnappedFeature(zero.get()), 1);
    AddLine(snap, -5, 0, 5, 0);
    snap.SetSnapOrigin(gp_Pnt2d(10, 0), 0);
    // These kinds make the search project onto the circle and cross it with the line.
    const SnapPointType kinds = kNear | kCross | SnapPointTypePerpendicular | SnapPointTypeTangent;
    // Declared outside because ASSERT_NO_THROW puts its statement in a block of its own, and the
    // result is needed after it.
    Found f;
    ASSERT_NO_THROW(f = Search(snap, gp_Pnt2d(0.1, 0.5), kinds));
    // The line comes after the circle in the Snap, so finding its near point shows that the
    // failure cost only the circle's own points.
    EXPECT_EQ(f.type, kNear);
    EXPECT_TRUE(Near(f.point, gp_Pnt2d(0.1, 0)));
    // Mode 2 takes the circle through the angular pass too, where only the absence of an exception
    // is checked.
    ASSERT_NO_THROW(f = Search(snap, gp_Pnt2d(0.1, 0.5), kNear, 1.0, 2));
}
