/*
 * Drives the grip handles of lines, arcs, circles, ellipses and elliptic arcs with simulated
 * pointer input and checks the geometry, snap origins and cursors that come out. A test adds a
 * feature to the document, keeps the returned id, selects the feature to get its tracker, drags a
 * handle and reads the feature back by that id. Where something must be asked in the middle of a
 * drag, the test presses through a Driver instead and then either presses again or cancels. The
 * modifier keys and the view's active drawing are state shared between steps, so code that changes
 * them puts them back. Expected points are plain numbers on the paper, while on the scaled and
 * turned part they are mostly converted with World and Local.
 */
#include "Arc2dFeature.h"
#include "Arc2dFeatureTracker.h"
#include "Circle2dFeature.h"
#include "Circle2dFeatureTracker.h"
#include "Ellipse2dFeature.h"
#include "Ellipse2dFeatureTracker.h"
#include "EllipseArc2dFeature.h"
#include "EllipseArc2dFeatureTracker.h"
#include "GripTrackerTestUtil.h"
#include "Line2dFeature.h"
#include "Line2dFeatureTracker.h"

#include <cmath>
#include <memory>

using griptest::ExpectNear;
using griptest::GripTrackerTest;
using trackertest::Driver;
using trackertest::Keys;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives the point at distance r from c in a direction measured in degrees from the x axis towards
// the y axis. For c = (200, 150), r = 40 and 90 degrees it is (200, 190), up to rounding.
gp_Pnt2d Polar(const gp_Pnt2d& c, double r, double degrees)
{
    const double a = degrees * kPi / 180.0;
    return gp_Pnt2d(c.X() + r * std::cos(a), c.Y() + r * std::sin(a));
}

// The result of atan2 lies between -180 and 180, so two directions close to 180 degrees can come
// out with opposite signs. The comparisons below stay clear of that, with directions of about 40
// and 160 degrees.
double DirectionDegrees(const gp_Pnt2d& from, const gp_Pnt2d& to)
{
    return std::atan2(to.Y() - from.Y(), to.X() - from.X()) * 180.0 / kPi;
}

// Opens the stretch handle of an elliptic arc to direct calls.
class EllipseArcPeer : public EllipseArc2dFeatureTracker {
public:
    using EllipseArc2dFeatureTracker::EllipseArc2dFeatureTracker;
    // Chooses the handle without a press, so OnStretch can be called with numbers that no pointer
    // position would select.
    void SetDragHandle(int handle) { m_dragHandle = handle; }
};

} // namespace

// The helpers fill a feature on the stack and return the id that Add gives. Tests look the feature
// up by that id, never through the local object, which is gone when the helper returns.
class CurveTrackerTest : public GripTrackerTest {
protected:
    int AddLine(const gp_Pnt2d& a, const gp_Pnt2d& b, const DrawingFeatureBase* drawing = nullptr)
    {
        Line2dFeature line;
        line.SetPoint(a, b);
        return Add(line, drawing);
    }
    // Angles are in degrees, and the direction decides which of the two arcs between them is
    // meant: counterclockwise from 350 to 10 sweeps 20 degrees, clockwise from 200 to 100 sweeps
    // 100.
    int AddArc(const gp_Pnt2d& c, double r, double start, double end, ArcDirection direction = ArcDirectionCounterClockwise,
        const DrawingFeatureBase* drawing = nullptr)
    {
        Arc2dFeature arc;
        arc.SetCenterPoint(c);
        arc.SetRadius(r);
        arc.SetDirection(direction);
        arc.SetAngle(start, end);
        return Add(arc, drawing);
    }
    // Centre and radii are fixed here, and the tests repeat them as c = (200, 150) and the radii
    // 60 and 30, so a change must be made in both places. The start and end angles count from the
    // major axis, which itself lies at the first argument.
    int AddEllipseArc(double angle, double start, double end)
    {
        EllipseArc2dFeature arc;
        arc.SetCenterPoint(gp_Pnt2d(200, 150));
        arc.SetRadius(60, 30);
        arc.SetAngle(angle);
        arc.SetStartEndAngle(start, end);
        return Add(arc);
    }
};

// ---- Line ----

TEST_F(CurveTrackerTest, TheLinesMidpointMovesItAndCtrlCopiesIt)
{
    const int id = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
    auto* tracker = Select<Line2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    // Starts at a value the hit test is not expected to give, so the 1 checked below must have
    // been written by the call.
    int mode = -1;
    EXPECT_EQ(tracker->HitTest(view.get(), Client(gp_Pnt2d(150, 100)), 5.0f, mode, 1), 2);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(tracker->GetHandleTrackMode(2, 0), -1);

    // The midpoint goes from (150, 100) to (160, 120), so both ends shift by (10, 20).
    EXPECT_EQ(Drag(*tracker, 2, gp_Pnt2d(160, 120)), 1);
    ExpectNear(Get<Line2dFeature>(id)->GetStartPoint(), gp_Pnt2d(110, 120));
    ExpectNear(Get<Line2dFeature>(id)->GetEndPoint(), gp_Pnt2d(210, 120));

    // Ctrl is held for this drag alone and released before the next ASSERT, because an ASSERT that
    // fails leaves the test at once and would leave the key down. The midpoint now sits at (160,
    // 120), so the drag shifts by (0, -70): the copy starts at (110, 50) while the original stays
    // at (110, 120).
    Keys::ctrl = true;
    EXPECT_EQ(Drag(*tracker, 2, gp_Pnt2d(160, 50)), 1);
    Keys::ctrl = false;
    CDWordArray copies;
    ASSERT_EQ(tracker->GetCopyFeatureRecordID(copies), 1);
    ExpectNear(Get<Line2dFeature>(id)->GetStartPoint(), gp_Pnt2d(110, 120));
    ExpectNear(Get<Line2dFeature>(static_cast<int>(copies[0]))->GetStartPoint(), gp_Pnt2d(110, 50));
}

// Handle 0 is the start and handle 1 the end. Either one dropped on the other would leave a line
// of length zero, so both directions are tried before a valid stretch shows that the tracker still
// works.
TEST_F(CurveTrackerTest, AnEndStretchedOntoTheOtherEndIsRefused)
{
    const int id = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
    auto* tracker = Select<Line2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    ExpectRefused(*tracker, 0, gp_Pnt2d(200, 100));
    ExpectRefused(*tracker, 1, gp_Pnt2d(100, 100));

    bool feedback = false;
    EXPECT_EQ(Drag(*tracker, 1, gp_Pnt2d(250, 130), &feedback), 1);
    EXPECT_TRUE(feedback);
    ExpectNear(Get<Line2dFeature>(id)->GetStartPoint(), gp_Pnt2d(100, 100));
    ExpectNear(Get<Line2dFeature>(id)->GetEndPoint(), gp_Pnt2d(250, 130));
}

TEST_F(CurveTrackerTest, WithShiftTheEndSlidesAlongTheLineWithoutASnapOrigin)
{
    const int id = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(200, 150));
    auto* tracker = Select<Line2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    // The two presses are made separately because the snap origin has to be asked between them,
    // while the end is still attached to the pointer.
    Driver driver(*view, *tracker);
    const Gdiplus::PointF end = Client(gp_Pnt2d(200, 150));
    ASSERT_EQ(driver.Press(end.X, end.Y), 1);
    gp_Pnt2d origin;
    // An arbitrary marker: a line reports the opposite end as origin but leaves the angle as the
    // caller set it.
    double angle = 7.0;
    ASSERT_EQ(tracker->GetTrackingSnapOrigin(view.get(), origin, angle), 1);
    ExpectNear(origin, gp_Pnt2d(100, 100));
    EXPECT_EQ(angle, 7.0);
    Keys::shift = true;
    EXPECT_EQ(tracker->GetTrackingSnapOrigin(view.get(), origin, angle), 0);
    // From (100, 100) the pointer is off by (200, 50). Its dot product with (2, 1) is 450, divided
    // by the squared length 5 gives 90, and 90 times (2, 1) is (180, 90), hence the end at (280,
    // 190). Shift must still be down at the second press, since that press fixes the end.
    const Gdiplus::PointF to = Client(gp_Pnt2d(300, 150));
    EXPECT_EQ(driver.Press(to.X, to.Y), 1);
    Keys::shift = false;
    // The projection of (300, 150) on the line through (100, 100) along (2, 1).
    ExpectNear(Get<Line2dFeature>(id)->GetEndPoint(), gp_Pnt2d(280, 190));
    ExpectNear(Get<Line2dFeature>(id)->GetStartPoint(), gp_Pnt2d(100, 100));

    // Handle 0 measures from the other end.
    const Gdiplus::PointF start = Client(gp_Pnt2d(100, 100));
    // The start has not moved, so it can be pressed where it was first drawn. This drag is only
    // opened to ask for the origin, and CancelTrack closes it without a second press.
    ASSERT_EQ(driver.Press(start.X, start.Y), 1);
    ASSERT_EQ(tracker->GetTrackingSnapOrigin(view.get(), origin, angle), 1);
    ExpectNear(origin, gp_Pnt2d(280, 190));
    tracker->CancelTrack(view.get());
}

TEST_F(CurveTrackerTest, TheLineCursorFollowsTheDirectionOnTheScreen)
{
    // The table holds addresses of the cursor members, so the cursor handles themselves are read
    // only when a result is compared.
    struct Case {
        const char* name;
        gp_Pnt2d a, b;
        bool onPart;
        HICON* expected;
    };
    // On the part (x halved, then turned by 30°) local (2, 1) runs at 45° + 30° on the paper.
    const Case cases[] = {
        {"horizontal", gp_Pnt2d(100, 100), gp_Pnt2d(200, 100), false, &FeatureTrackerBase::hCurSizeWE},
        {"45 degrees", gp_Pnt2d(100, 100), gp_Pnt2d(150, 150), false, &FeatureTrackerBase::hCurSizeNESW},
        {"vertical", gp_Pnt2d(100, 100), gp_Pnt2d(100, 50), false, &FeatureTrackerBase::hCurSizeNS},
        {"135 degrees", gp_Pnt2d(100, 100), gp_Pnt2d(50, 150), false, &FeatureTrackerBase::hCurSizeNWSE},
        {"part, local (2, 1)", gp_Pnt2d(0, 0), gp_Pnt2d(40, 20), true, &FeatureTrackerBase::hCurSizeNS},
    };
    // In the part case the paper direction is 75 degrees, nearer to 90 than to 45, so the vertical
    // cursor is due. Without the halving of x it would be about 26.6 + 30 = 56.6 degrees and give
    // the diagonal one, so the case also proves that the scale is taken into account.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = AddLine(c.a, c.b, c.onPart ? part : nullptr);
        auto* tracker = Select<Line2dFeatureTracker>(id);
        ASSERT_NE(tracker, nullptr);
        EXPECT_EQ(tracker->GetStretchCursor(view.get(), 0, 0), *c.expected);
        EXPECT_EQ(tracker->GetStretchCursor(view.get(), 1, 0), *c.expected);
    }
}

TEST_F(CurveTrackerTest, TheLineHasNoCursorWhenItsEndsMeetOnTheScreen)
{
    // At the smallest scale a line of half a unit is 5e-8 long on the paper.
    auto tiny = std::make_unique<drawingtest::TestPart>();
    tiny->SetDrawingName("部分図 2");
    ASSERT_EQ(tiny->SetScale(1, 1e7, 0, 1, 1e7), 1);
    ASSERT_NE(doc.AddDrawingFeature(tiny.get()), -1);
    // The smart pointer lets go only here, after the document has accepted the drawing. If the
    // ASSERT above fails, the test returns and the drawing is still deleted by its owner.
    const int id = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(0.5, 0), tiny.release());
    auto* tracker = Select<Line2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetStretchCursor(view.get(), 0, 0), nullptr);
}

// The pointer moves in paper coordinates while the line stores local ones. The expected end is
// therefore the snapped target converted back into the part, and the untouched start must remain
// exactly the local origin within the tolerance.
TEST_F(CurveTrackerTest, ALineOnTheTurnedPartStretchesInItsOwnCoordinates)
{
    const int id = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(40, 20), part);
    auto* tracker = Select<Line2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    ExpectNear(HandleAt(*tracker, 1), World(gp_Pnt2d(40, 20), part));
    ExpectNear(HandleAt(*tracker, 2), World(gp_Pnt2d(20, 10), part));
    const gp_Pnt2d to(300, 120);
    EXPECT_EQ(Drag(*tracker, 1, to), 1);
    ExpectNear(Get<Line2dFeature>(id)->GetEndPoint(), Local(Snapped(to), part));
    ExpectNear(Get<Line2dFeature>(id)->GetStartPoint(), gp_Pnt2d(0, 0));
}

// ---- Arc ----

TEST_F(CurveTrackerTest, TheCentreOfAHalfCircleCannotMove)
{
    // The ends are (200, 150) and (100, 150), so the centre is the midpoint of the chord. The
    // target (150, 180) is equally far from both ends, yet the move is still refused.
    const int id = AddArc(gp_Pnt2d(150, 150), 50, 0, 180);
    auto* tracker = Select<Arc2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    ExpectRefused(*tracker, 0, gp_Pnt2d(150, 180));
}

// A centre equally far from two fixed ends must lie on the perpendicular bisector of their chord,
// so in general it cannot land on the pointer. The test therefore leaves the new centre's place
// open and checks what has to hold: both ends stay, and the radius equals the distance from the
// new centre to the old start.
TEST_F(CurveTrackerTest, MovingTheArcsCentreKeepsItsEndPoints)
{
    struct Case {
        double start, end;
        ArcDirection direction;
        bool onPart;
    };
    const Case cases[] = {
        {0, 90, ArcDirectionCounterClockwise, false},
        {30, 300, ArcDirectionCounterClockwise, false},
        {200, 100, ArcDirectionClockwise, false},
        {10, 120, ArcDirectionCounterClockwise, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << (c.onPart ? " on the part" : ""));
        const DrawingFeatureBase* drawing = c.onPart ? part : paper;
        const int id = AddArc(c.onPart ? gp_Pnt2d(10, 10) : gp_Pnt2d(150, 150), 40, c.start, c.end, c.direction,
            drawing);
        // Copied by value, because the drag changes the stored arc and the old end points are
        // needed afterwards.
        const Arc2dFeature before = *Get<Arc2dFeature>(id);
        auto* tracker = Select<Arc2dFeatureTracker>(id);
        ASSERT_NE(tracker, nullptr);
        const gp_Pnt2d to(HandleAt(*tracker, 0).X() + 13, HandleAt(*tracker, 0).Y() - 21);
        ASSERT_EQ(Drag(*tracker, 0, to), 1);
        const Arc2dFeature* after = Get<Arc2dFeature>(id);
        ExpectNear(after->GetStartPoint(), before.GetStartPoint(), 1e-9);
        ExpectNear(after->GetEndPoint(), before.GetEndPoint(), 1e-9);
        EXPECT_NEAR(after->GetRadius(), after->GetCenterPoint().Distance(before.GetStartPoint()), 1e-9);
    }
}

// Handle 1 sets the start angle and handle 3 the end angle, each from the pointer's direction seen
// from the centre. A direction equal to the other angle is refused, and so is the centre itself,
// which has no direction.
TEST_F(CurveTrackerTest, TheArcsEndHandlesChangeOnlyTheirAngle)
{
    const gp_Pnt2d c(150, 150);
    const int id = AddArc(c, 50, 0, 90);
    auto* tracker = Select<Arc2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    // Onto the direction of the end point: two equal angles.
    ExpectRefused(*tracker, 1, gp_Pnt2d(150, 180));
    ExpectRefused(*tracker, 3, gp_Pnt2d(180, 150));
    ExpectRefused(*tracker, 1, c);

    // The offset from the centre is (-20, 20), so the start turns to 135 degrees. The pointer is
    // only about 28 away from the centre, but the radius stays 50 because distance does not count
    // for this handle.
    ASSERT_EQ(Drag(*tracker, 1, gp_Pnt2d(130, 170)), 1);
    const Arc2dFeature* arc = Get<Arc2dFeature>(id);
    EXPECT_NEAR(arc->GetStartAngle(), 135.0, 1e-9);
    EXPECT_NEAR(arc->GetEndAngle(), 90.0, 1e-9);
    EXPECT_EQ(arc->GetRadius(), 50.0);
    ExpectNear(arc->GetCenterPoint(), c, 0);

    ASSERT_EQ(Drag(*tracker, 3, gp_Pnt2d(150, 100)), 1);
    EXPECT_NEAR(Get<Arc2dFeature>(id)->GetStartAngle(), 135.0, 1e-9);
    EXPECT_NEAR(Get<Arc2dFeature>(id)->GetEndAngle(), 270.0, 1e-9);
}

// The opposite of the end handles: only the pointer's distance counts. The target (150, 220) lies
// at 90 degrees and not on the handle's 45, yet the angles stay and the radius becomes 70.
// Dropping the handle on the centre would make the radius zero and is refused.
TEST_F(CurveTrackerTest, TheArcsMiddleHandleChangesOnlyTheRadius)
{
    const gp_Pnt2d c(150, 150);
    const int id = AddArc(c, 50, 0, 90);
    auto* tracker = Select<Arc2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    ExpectNear(HandleAt(*tracker, 2), Polar(c, 50, 45));
    ASSERT_EQ(Drag(*tracker, 2, gp_Pnt2d(150, 220)), 1);
    const Arc2dFeature* arc = Get<Arc2dFeature>(id);
    EXPECT_NEAR(arc->GetRadius(), 70.0, 1e-9);
    EXPECT_EQ(arc->GetStartAngle(), 0.0);
    EXPECT_EQ(arc->GetEndAngle(), 90.0);
    ExpectNear(arc->GetCenterPoint(), c, 0);
    ExpectRefused(*tracker, 2, c);
}

// The origin is the local centre (10, 10) carried to the paper, and the angle is the part's turn
// of 30 degrees, not one of the arc's own angles. This holds for all four handles, including the
// centre, and each drag is cancelled so that the next starts fresh.
TEST_F(CurveTrackerTest, TheArcSnapsFromItsCentreAtTheDrawingsRotation)
{
    const int id = AddArc(gp_Pnt2d(10, 10), 40, 10, 120, ArcDirectionCounterClockwise, part);
    auto* tracker = Select<Arc2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    for (int handle = 0; handle <= 3; ++handle) {
        SCOPED_TRACE(handle);
        Driver driver(*view, *tracker);
        const Gdiplus::PointF p = Client(HandleAt(*tracker, handle));
        ASSERT_EQ(driver.Press(p.X, p.Y), 1);
        ASSERT_EQ(tracker->GetTrackMode(), 0);
        gp_Pnt2d origin;
        double angle = -1;
        ASSERT_EQ(tracker->GetTrackingSnapOrigin(view.get(), origin, angle), 1);
        ExpectNear(origin, World(gp_Pnt2d(10, 10), part));
        EXPECT_EQ(angle, 30.0);
        tracker->CancelTrack(view.get());
    }
}

// ---- Circle and ellipses ----

TEST_F(CurveTrackerTest, AQuadrantHandleSetsTheRadiusToThePointersDistance)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(200, 150));
    circle.SetRadius(40);
    // Each target is exactly 5 away from the centre; (197, 146), for example, is off by (-3, -4).
    // Most of them are off the axis of the handle that is dragged to them, which shows that the
    // full distance is used and not one coordinate.
    const gp_Pnt2d targets[] = {gp_Pnt2d(205, 150), gp_Pnt2d(197, 146), gp_Pnt2d(200, 145), gp_Pnt2d(196, 153)};
    for (int handle = 1; handle <= 4; ++handle) {
        SCOPED_TRACE(handle);
        const int each = Add(circle);
        auto* tracker = Select<Circle2dFeatureTracker>(each);
        ASSERT_NE(tracker, nullptr);
        ExpectNear(HandleAt(*tracker, handle), Polar(gp_Pnt2d(200, 150), 40, 90.0 * (handle - 1)));
        ExpectRefused(*tracker, handle, gp_Pnt2d(200, 150));
        ASSERT_EQ(Drag(*tracker, handle, targets[handle - 1]), 1);
        EXPECT_NEAR(Get<Circle2dFeature>(each)->GetRadius(), 5.0, 1e-12);
        ExpectNear(Get<Circle2dFeature>(each)->GetCenterPoint(), gp_Pnt2d(200, 150), 0);
        // Removes the circle before the next pass puts an equal one in the same place.
        doc.DeleteFeature(each, 0);
    }
}

TEST_F(CurveTrackerTest, TheCentreMovesInTheFirstPassOnly)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(200, 150));
    circle.SetRadius(40);
    const int id = Add(circle);
    auto* tracker = Select<Circle2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    // The second argument is 1 for the first pass. The centre answers with a mode there and gives
    // -1 otherwise, handle 4 still answers outside the first pass, and handle 5, past the last
    // quadrant, gives -1.
    EXPECT_EQ(tracker->GetHandleTrackMode(0, 1), 1);
    EXPECT_EQ(tracker->GetHandleTrackMode(0, 0), -1);
    EXPECT_EQ(tracker->GetHandleTrackMode(1, 1), 0);
    EXPECT_EQ(tracker->GetHandleTrackMode(4, 0), 1);
    EXPECT_EQ(tracker->GetHandleTrackMode(5, 1), -1);
    // 8 pixels off the centre is outside its square and in no ring: the body is far away.
    EXPECT_EQ(tracker->HitTest(view.get(), Client(gp_Pnt2d(208, 150)), 5.0f, 1), -1);

    ASSERT_EQ(Drag(*tracker, 0, gp_Pnt2d(150, 100)), 1);
    ExpectNear(Get<Circle2dFeature>(id)->GetCenterPoint(), gp_Pnt2d(150, 100));
    EXPECT_EQ(Get<Circle2dFeature>(id)->GetRadius(), 40.0);

    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(200, 150));
    ellipse.SetRadius(60, 30);
    auto* ellipseTracker = Select<Ellipse2dFeatureTracker>(Add(ellipse));
    ASSERT_NE(ellipseTracker, nullptr);
    EXPECT_EQ(ellipseTracker->GetHandleTrackMode(0, 1), 1);
    EXPECT_EQ(ellipseTracker->GetHandleTrackMode(0, 0), -1);
}

// The major radius may never be smaller than the minor one. When a drag would break that, the
// radii change roles and the angle grows by 90 degrees. Handle 1 pulled in to about 20 gives a
// major radius of 30, a minor one of about 20 and the angle 110; pulled to about 31 it would stay
// the major axis at 20 degrees.
TEST_F(CurveTrackerTest, AnEllipsesAxisDraggedPastTheOtherTurnsIt)
{
    struct Case {
        int handle;
        gp_Pnt2d to;
        double angle;
        double other; // the radius that stays
        bool draggedIsMajor;
    };
    // Centre (200, 150), radii 60 and 30 at 20°.
    const gp_Pnt2d c(200, 150);
    const Case cases[] = {
        {1, Polar(c, 20, 20), 110, 30, false}, // inside the minor radius: turned, the axes swap
        {3, Polar(c, 31, 200), 20, 30, true},  // just outside it: not turned
        {3, Polar(c, 29, 200), 110, 30, false},
        {2, Polar(c, 70, 110), 110, 60, true}, // the minor axis past the major one
        {4, Polar(c, 50, 290), 20, 60, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.handle);
        Ellipse2dFeature ellipse;
        ellipse.SetCenterPoint(c);
        ellipse.SetRadius(60, 30);
        ellipse.SetAngle(20);
        const int id = Add(ellipse);
        auto* tracker = Select<Ellipse2dFeatureTracker>(id);
        ASSERT_NE(tracker, nullptr);
        // The expected radius is measured to the snapped target, because the drag ends there and
        // not exactly at the length written in the table.
        const double r = Snapped(k.to).Distance(c);
        ASSERT_EQ(Drag(*tracker, k.handle, k.to), 1);
        const Ellipse2dFeature* after = Get<Ellipse2dFeature>(id);
        EXPECT_NEAR(after->GetAngle(), k.angle, 1e-9);
        EXPECT_NEAR(after->GetMajorRadius(), k.draggedIsMajor ? r : k.other, 1e-9);
        EXPECT_NEAR(after->GetMinorRadius(), k.draggedIsMajor ? k.other : r, 1e-9);
        ExpectNear(after->GetCenterPoint(), c, 0);
    }
}

// Unlike the arc, the full ellipse reports only its centre and leaves the angle alone, which the
// marker value 5 shows.
TEST_F(CurveTrackerTest, AnEllipseSnapsFromItsCentreWhileStretching)
{
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(200, 150));
    ellipse.SetRadius(60, 30);
    auto* tracker = Select<Ellipse2dFeatureTracker>(Add(ellipse));
    ASSERT_NE(tracker, nullptr);
    ExpectRefused(*tracker, 1, gp_Pnt2d(200, 150));
    Driver driver(*view, *tracker);
    const Gdiplus::PointF p = Client(HandleAt(*tracker, 2));
    ASSERT_EQ(driver.Press(p.X, p.Y), 1);
    gp_Pnt2d origin;
    double angle = 5;
    ASSERT_EQ(tracker->GetTrackingSnapOrigin(view.get(), origin, angle), 1);
    ExpectNear(origin, gp_Pnt2d(200, 150));
    EXPECT_EQ(angle, 5.0);
    tracker->CancelTrack(view.get());
}

// Each case pushes one axis past the other: handles 3 and 5 shrink the major radius below 30,
// handles 4 and 6 stretch the minor one beyond 60. The ellipse then turns from 10 to 100 degrees,
// and since the arc's angles count from the major axis they must be shifted to match.
TEST_F(CurveTrackerTest, AnEllipticArcWhoseAxesSwapKeepsItsEndPoints)
{
    const gp_Pnt2d c(200, 150);
    struct Case {
        int handle;
        double r;
    };
    // Handle 3 at the major axis end (0°), 4 the minor one (90° on from it).
    const Case cases[] = {{3, 20}, {5, 25}, {4, 80}, {6, 65}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.handle);
        const int id = AddEllipseArc(10, 30, 150);
        const EllipseArc2dFeature before = *Get<EllipseArc2dFeature>(id);
        auto* tracker = Select<EllipseArc2dFeatureTracker>(id);
        ASSERT_NE(tracker, nullptr);
        // Handles 3 to 6 sit a quarter turn apart at 10, 100, 190 and 280 degrees, the odd ones on
        // the major axis and the even ones on the minor.
        const double axis = 10 + 90.0 * (k.handle - 3);
        ExpectNear(HandleAt(*tracker, k.handle), Polar(c, k.handle % 2 ? 60 : 30, axis), 1e-9);
        ASSERT_EQ(Drag(*tracker, k.handle, Polar(c, k.r, axis)), 1);
        const EllipseArc2dFeature* after = Get<EllipseArc2dFeature>(id);
        EXPECT_NEAR(after->GetAngle(), 100.0, 1e-9);
        // Directions are compared instead of points, since a changed radius moves an end along its
        // ray from the centre.
        EXPECT_NEAR(DirectionDegrees(c, after->GetStartPoint()), DirectionDegrees(c, before.GetStartPoint()), 1e-9);
        EXPECT_NEAR(DirectionDegrees(c, after->GetEndPoint()), DirectionDegrees(c, before.GetEndPoint()), 1e-9);
    }

    // Across the swap the ends move continuously.
    gp_Pnt2d ends[2];
    // One arc is dragged to just before the swap and a fresh one to just past it. Both are then
    // nearly circles of radius 30, so an angle not corrected by 90 degrees would throw the start
    // about 42 units away, far over the limit of 2.
    for (int i = 0; i < 2; ++i) {
        const int id = AddEllipseArc(10, 30, 150);
        auto* tracker = Select<EllipseArc2dFeatureTracker>(id);
        ASSERT_NE(tracker, nullptr);
        ASSERT_EQ(Drag(*tracker, 3, Polar(c, i == 0 ? 31 : 29, 10)), 1);
        ends[i] = Get<EllipseArc2dFeature>(id)->GetStartPoint();
    }
    EXPECT_LT(ends[0].Distance(ends[1]), 2.0);
}

TEST_F(CurveTrackerTest, TheEllipticArcsEndsChangeTheirAnglesFromTheMajorAxis)
{
    const gp_Pnt2d c(200, 150);
    const int id = AddEllipseArc(20, 30, 150);
    auto* tracker = Select<EllipseArc2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    // The pointer is straight above the centre, at 90 degrees, and the major axis lies at 20, so
    // the stored start angle becomes 70.
    ASSERT_EQ(Drag(*tracker, 1, gp_Pnt2d(200, 190)), 1);
    EXPECT_NEAR(Get<EllipseArc2dFeature>(id)->GetStartAngle(), 70.0, 1e-9);
    EXPECT_NEAR(Get<EllipseArc2dFeature>(id)->GetEndAngle(), 150.0, 1e-9);
    ExpectRefused(*tracker, 2, Polar(c, 40, 90)); // onto the start's direction
    ExpectRefused(*tracker, 2, c);

    // The snap measures from the centre at the ellipse's rotation.
    Driver driver(*view, *tracker);
    const Gdiplus::PointF p = Client(HandleAt(*tracker, 2));
    ASSERT_EQ(driver.Press(p.X, p.Y), 1);
    gp_Pnt2d origin;
    double angle = 0;
    ASSERT_EQ(tracker->GetTrackingSnapOrigin(view.get(), origin, angle), 1);
    ExpectNear(origin, c);
    EXPECT_EQ(angle, 20.0);
    tracker->CancelTrack(view.get());
    // An axis handle of the elliptic arc offers no snap origin, in contrast to its end handles and
    // to the handles of the full ellipse.
    const Gdiplus::PointF q = Client(HandleAt(*tracker, 3));
    ASSERT_EQ(driver.Press(q.X, q.Y), 1);
    EXPECT_EQ(tracker->GetTrackingSnapOrigin(view.get(), origin, angle), 0);
    tracker->CancelTrack(view.get());

    // Handle 0 and numbers above 6 never stretch.
    EllipseArcPeer peer(&doc, id);
    for (int handle : {0, 7, -1}) {
        SCOPED_TRACE(handle);
        // A new copy for every handle keeps the stored arc out of the direct calls and stops a
        // change made for one number from reaching the next.
        std::unique_ptr<Feature2dBase> copy(doc.GetFeature(id)->CopyObject(Feature2dBase::CopyAllParts));
        peer.SetDragHandle(handle);
        EXPECT_EQ(peer.OnStretch(view.get(), gp_Pnt2d(250, 150), copy.get()), 0);
    }
}

// ---- Cursors ----

TEST_F(CurveTrackerTest, SizingCursorsAddTheViewsRotation)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(10, 10));
    circle.SetRadius(20);
    const int circleID = Add(circle, part);
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(200, 150));
    ellipse.SetRadius(60, 30);
    ellipse.SetAngle(45);
    const int ellipseID = Add(ellipse);
    const int arcID = AddArc(gp_Pnt2d(150, 150), 50, 350, 10);

    // Checks the same handle with the paper active and then with the part active, and restores the
    // paper for the next call. An ASSERT inside a lambda leaves only the lambda, so a missing
    // tracker fails its own checks and the others still run.
    auto expect = [&](auto* tracker, int handle, HICON onPaper, HICON turned) {
        SCOPED_TRACE(handle);
        ASSERT_NE(tracker, nullptr);
        view->SetActiveDrawingFeature(paper);
        EXPECT_EQ(tracker->GetStretchCursor(view.get(), handle, 0), onPaper);
        view->SetActiveDrawingFeature(part); // turned by 30°
        EXPECT_EQ(tracker->GetStretchCursor(view.get(), handle, 0), turned);
        view->SetActiveDrawingFeature(paper);
    };
    using T = FeatureTrackerBase;
    auto* circleTracker = Select<Circle2dFeatureTracker>(circleID);
    // The circle lies on the part, yet it gets the horizontal cursor while the paper is active:
    // the turn that counts is that of the active drawing. With the part active, 0 becomes 30
    // degrees, nearer to 45 than to 0, and 90 becomes 120, nearer to 135.
    expect(circleTracker, 1, T::hCurSizeWE, T::hCurSizeNESW);
    expect(circleTracker, 2, T::hCurSizeNS, T::hCurSizeNWSE);
    expect(circleTracker, 3, T::hCurSizeWE, T::hCurSizeNESW);
    expect(circleTracker, 0, nullptr, nullptr);
    auto* ellipseTracker = Select<Ellipse2dFeatureTracker>(ellipseID);
    // The axes at 45 and 135 degrees become 75 and 165, which are nearest to vertical and
    // horizontal.
    expect(ellipseTracker, 1, T::hCurSizeNESW, T::hCurSizeNS);
    expect(ellipseTracker, 2, T::hCurSizeNWSE, T::hCurSizeWE);
    // The arc's middle at the mean of 350° and 10°, 180°: the same cursor as 0°.
    auto* arcTracker = Select<Arc2dFeatureTracker>(arcID);
    expect(arcTracker, 2, T::hCurSizeWE, T::hCurSizeNESW);
    // The arc's end and centre handles keep one fixed cursor, whatever the arc's angles or the
    // view's turn.
    expect(arcTracker, 1, T::hCurSizeNESW, T::hCurSizeNESW);
    expect(arcTracker, 0, T::hCurSizeNESW, T::hCurSizeNESW);
}
