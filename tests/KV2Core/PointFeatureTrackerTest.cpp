/*
 * Tests how dragging handles edits features defined by points and directions: polylines,
 * B-splines, infinite lines, rays and point markers. A test adds a feature to a drawing, selects
 * it to get its tracker, drags a handle to a paper position and reads the feature back from the
 * document. Refused drags, selected handles that move along, handle positions at different scales
 * and the cursor are checked in the same way. Some cases use the part drawing, which is turned
 * against the paper, to show that pointer positions are converted to the drawing's own
 * coordinates.
 */
#include "BSplineCurve2dFeature.h"
#include "BSplineCurve2dFeatureTracker.h"
#include "FeatureCreator.h"
#include "GripTrackerTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "InfiniteLine2dFeatureTracker.h"
#include "PointMarker2dFeature.h"
#include "PointMarker2dFeatureTracker.h"
#include "Polyline2dFeature.h"
#include "Polyline2dFeatureTracker.h"
#include "SemiInfiniteLine2dFeature.h"
#include "SemiInfiniteLine2dFeatureTracker.h"

#include <gp_Vec2d.hxx>

#include <initializer_list>
#include <memory>

using griptest::ExpectNear;
using griptest::GripTrackerTest;
using trackertest::Driver;
using trackertest::Keys;

namespace {

// The resulting sequence counts from 1, so Value(2) is the second point. Polyline handles use the
// same numbers, whereas B-spline handles start at 0.
TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d out;
    for (const gp_Pnt2d& p : points)
        out.Append(p);
    return out;
}

// Opens the stretch state of a polyline tracker to direct calls.
class PolylinePeer : public Polyline2dFeatureTracker {
public:
    using Polyline2dFeatureTracker::Polyline2dFeatureTracker;
    // Sets the drag state directly in place of a mouse press, so a test can choose a combination
    // of dragged and selected handles that the pointer would not produce. The start point must be
    // the handle's position before the drag, since the selected handles move by the distance from
    // there.
    void StartStretch(int handle, const gp_Pnt2d& start, std::set<int> selected)
    {
        m_dragHandle = handle;
        m_trackMode = 0;
        m_dragStartPoint = start;
        m_selectedHandles = std::move(selected);
    }
};

} // namespace

class PointTrackerTest : public GripTrackerTest {
protected:
    int AddPolyline(std::initializer_list<gp_Pnt2d> points, const DrawingFeatureBase* drawing = nullptr)
    {
        Polyline2dFeature polyline;
        polyline.SetPointArray(Points(points));
        return Add(polyline, drawing);
    }
    // Looks the feature up on each call, so a test reads the current points after a drag. To
    // compare with an earlier state, it has to copy the sequence first.
    const TColgp_SequenceOfPnt2d& Vertices(int id) const { return Get<Polyline2dFeature>(id)->GetPointArray(); }
    // Shift + click on a handle, as the framework selects one.
    void ShiftClick(FeatureTrackerBase& tracker, int handle)
    {
        Driver driver(*view, tracker);
        const Gdiplus::PointF p = Client(HandleAt(tracker, handle));
        // The key state is shared and not tied to the driver. It is released right after the
        // press, or the next drag would count as another shift click.
        Keys::shift = true;
        driver.Press(p.X, p.Y);
        Keys::shift = false;
    }
};

// ---- Polyline and B-spline ----

TEST_F(PointTrackerTest, EitherCoincidentEndOfAClosedPolylineMovesBoth)
{
    // Five points, the last equal to the first: handles 1 and 5 lie on the same spot. If a drag
    // moved just one of them, the closed outline would open.
    const int id = AddPolyline(
        {gp_Pnt2d(100, 100), gp_Pnt2d(200, 100), gp_Pnt2d(200, 200), gp_Pnt2d(100, 200), gp_Pnt2d(100, 100)});
    auto* tracker = Select<Polyline2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    // The pointer finds handle 1 first; the framework adds handle 5 at the same point.
    ASSERT_EQ(Drag(*tracker, 1, gp_Pnt2d(80, 70)), 1);
    ExpectNear(Vertices(id).First(), gp_Pnt2d(80, 70));
    ExpectNear(Vertices(id).Last(), gp_Pnt2d(80, 70));
    ExpectNear(Vertices(id).Value(2), gp_Pnt2d(200, 100));

    // Handle 5 dragged with handle 1 selected: the same.
    PolylinePeer peer(&doc, id);
    // After the first drag both ends are at (80, 70). Dragging handle 5 to (60, 50) is an offset
    // of (-20, -20), which takes the selected handle 1 to the same point.
    peer.StartStretch(5, HandleAt(peer, 5), {1});
    Polyline2dFeature copy = *Get<Polyline2dFeature>(id);
    // OnStretch changes the feature passed to it, here a copy, so the one in the document stays as
    // the first drag left it.
    ASSERT_EQ(peer.OnStretch(view.get(), gp_Pnt2d(60, 50), &copy), 1);
    ExpectNear(copy.GetPointArray().First(), gp_Pnt2d(60, 50));
    ExpectNear(copy.GetPointArray().Last(), gp_Pnt2d(60, 50));
}

TEST_F(PointTrackerTest, ADragThatMakesNeighboursMeetFailsTheWholeStretch)
{
    const int id = AddPolyline({gp_Pnt2d(100, 100), gp_Pnt2d(200, 100), gp_Pnt2d(200, 200), gp_Pnt2d(100, 200)});
    auto* tracker = Select<Polyline2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    // Vertex 3 lies at (200, 200), so the drag would leave a segment without length between
    // vertices 2 and 3.
    ExpectRefused(*tracker, 2, gp_Pnt2d(200, 200));
    // Two selected vertices: the second one would land on its neighbour.
    ShiftClick(*tracker, 1);
    ShiftClick(*tracker, 2);
    // The offset is (0, 100). Vertex 1 would reach (100, 200), which is not next to it in this
    // open polyline, but vertex 2 would land on vertex 3 at (200, 200). One bad vertex refuses the
    // whole drag, so vertex 1 must not move either.
    ExpectRefused(*tracker, 1, gp_Pnt2d(100, 200));
}

TEST_F(PointTrackerTest, SelectedHandlesFollowTheDragOffset)
{
    struct Case {
        const char* name;
        bool onPart;
    };
    for (const Case& c : {Case{"paper", false}, Case{"turned part", true}}) {
        SCOPED_TRACE(c.name);
        const DrawingFeatureBase* drawing = c.onPart ? part : paper;
        const int id = AddPolyline({gp_Pnt2d(60, 100), gp_Pnt2d(100, 100), gp_Pnt2d(140, 100), gp_Pnt2d(180, 140)}, drawing);
        // A copy, not a reference: the positions from before the drag are needed after the feature
        // has changed.
        const TColgp_SequenceOfPnt2d before = Vertices(id);
        auto* tracker = Select<Polyline2dFeatureTracker>(id);
        ASSERT_NE(tracker, nullptr);
        ShiftClick(*tracker, 2);
        ShiftClick(*tracker, 4);
        EXPECT_EQ(tracker->GetSelectedHandles(), (std::set<int>{2, 4}));
        const gp_Pnt2d to(HandleAt(*tracker, 2).X() + 12, HandleAt(*tracker, 2).Y() + 7);
        ASSERT_EQ(Drag(*tracker, 2, to), 1);
        // The pointer position is snapped on the paper first and then converted to the drawing's
        // coordinates. On the turned part the shift of (12, 7) on paper becomes a different
        // vector, so the expected offset must be taken between local points.
        const gp_Pnt2d moved = Local(Snapped(to), drawing);
        const gp_XY offset = moved.XY() - before.Value(2).XY();
        ExpectNear(Vertices(id).Value(2), moved);
        ExpectNear(Vertices(id).Value(4), gp_Pnt2d(before.Value(4).XY() + offset));
        // Tolerance 0: vertices that are not selected must keep their exact values, without even a
        // rounding error from converting back and forth.
        ExpectNear(Vertices(id).Value(1), before.Value(1), 0);
        ExpectNear(Vertices(id).Value(3), before.Value(3), 0);
    }
}

TEST_F(PointTrackerTest, PointListsShowTheNeSwCursorOnEveryHandle)
{
    const int id = AddPolyline({gp_Pnt2d(100, 100), gp_Pnt2d(200, 100), gp_Pnt2d(200, 200)});
    auto* tracker = Select<Polyline2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    for (int handle = 1; handle <= 3; ++handle)
        EXPECT_EQ(tracker->GetStretchCursor(view.get(), handle, 0), FeatureTrackerBase::hCurSizeNESW);
    // Handle -1 stands for no handle, and then there is no sizing cursor to show.
    EXPECT_EQ(tracker->GetStretchCursor(view.get(), -1, 0), nullptr);
    // Over a vertex's square the window shows it.
    window.pointer = POINT{200, 200};
    EXPECT_EQ(tracker->SetCursor(view.get(), 5.0f, 1), 1);
    EXPECT_EQ(window.cursor, FeatureTrackerBase::hCurSizeNESW);
}

TEST_F(PointTrackerTest, BSplineHandlesCountFromZeroAndSetTheirControlPoint)
{
    // Four control points with degree 3 give the handles 0 to 3. Handle n belongs to GetPoint(n),
    // although the sequence passed in counts from 1.
    std::unique_ptr<BSplineCurve2dFeature> curve(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(
        Points({gp_Pnt2d(100, 100), gp_Pnt2d(150, 200), gp_Pnt2d(250, 200), gp_Pnt2d(300, 100)}), 3, 0));
    ASSERT_NE(curve, nullptr);
    const int id = Add(*curve);
    auto* tracker = Select<BSplineCurve2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetFirstHandle(), 0);
    EXPECT_EQ(tracker->GetLastHandle(), 3);
    ExpectNear(HandleAt(*tracker, 0), gp_Pnt2d(100, 100));
    gp_Pnt2d none;
    // Handle 4 is one past the last; the call answers 0 and gives no point.
    EXPECT_EQ(tracker->GetHandlePoint(view.get(), 4, none), 0);

    ShiftClick(*tracker, 1);
    ShiftClick(*tracker, 2);
    // Handle 1 goes from (150, 200) to (160, 230), an offset of (10, 30). The selected handle 2
    // follows from (250, 200) to (260, 230), while point 0 is not selected and stays.
    ASSERT_EQ(Drag(*tracker, 1, gp_Pnt2d(160, 230)), 1);
    const BSplineCurve2dFeature* after = Get<BSplineCurve2dFeature>(id);
    ExpectNear(after->GetPoint(1), gp_Pnt2d(160, 230));
    ExpectNear(after->GetPoint(2), gp_Pnt2d(260, 230));
    ExpectNear(after->GetPoint(0), gp_Pnt2d(100, 100));
    // Point 2 now lies at (260, 230). Dropping its neighbour, point 3, on it is refused, as with
    // polylines.
    ExpectRefused(*tracker, 3, gp_Pnt2d(260, 230));
}

// ---- Infinite lines and rays ----

TEST_F(PointTrackerTest, DirectionHandlesStayTwentyScreenMillimetresFromTheBase)
{
    InfiniteLine2dFeature line;
    line.SetPoint(gp_Pnt2d(200, 150));
    // The direction is normalised to (0.6, 0.8), hence the factors in the expected positions
    // below.
    line.SetDirection(gp_Dir2d(3, 4));
    const int id = Add(line);
    auto* tracker = Select<InfiniteLine2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    for (double scale : {0.25, 1.0, 4.0}) {
        SCOPED_TRACE(scale);
        ASSERT_EQ(view->GetGraphicManager().SetScale(scale), 1);
        // The distance on screen is fixed, so in drawing units it shrinks as the scale grows: 80
        // at scale 0.25 and 5 at scale 4. Handle 1 is then at (248, 214) or at (203, 154).
        const double d = 20.0 / scale;
        ExpectNear(HandleAt(*tracker, 0), gp_Pnt2d(200, 150));
        ExpectNear(HandleAt(*tracker, 1), gp_Pnt2d(200 + 0.6 * d, 150 + 0.8 * d));
        ExpectNear(HandleAt(*tracker, 2), gp_Pnt2d(200 - 0.6 * d, 150 - 0.8 * d));
    }

    // On the part the handles lie along the line as the paper shows it.
    InfiniteLine2dFeature onPart;
    onPart.SetPoint(gp_Pnt2d(10, 10));
    onPart.SetDirection(gp_Dir2d(1, 1));
    auto* partTracker = Select<InfiniteLine2dFeatureTracker>(Add(onPart, part));
    ASSERT_NE(partTracker, nullptr);
    const gp_Pnt2d base = World(gp_Pnt2d(10, 10), part);
    const gp_Pnt2d along = World(gp_Pnt2d(11, 11), part);
    const gp_Pnt2d h1 = HandleAt(*partTracker, 1);
    // The loop above left the scale at 4, so the distance here is 5.
    EXPECT_NEAR(h1.Distance(base), 20.0 / view->GetGraphicManager().GetScale(), 1e-9);
    // A cross product of zero means that the handle lies on the line through the base and a second
    // point of it, both converted to the paper. The turn of the part is thereby included.
    EXPECT_NEAR(gp_Vec2d(base, h1).Crossed(gp_Vec2d(base, along)), 0.0, 1e-9);
}

TEST_F(PointTrackerTest, DirectionHandlesTurnTheLineAboutItsBase)
{
    InfiniteLine2dFeature line;
    line.SetPoint(gp_Pnt2d(200, 150));
    line.SetDirection(gp_Dir2d(0, 1));
    const int id = Add(line);
    auto* tracker = Select<InfiniteLine2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetHandleTrackMode(0, 1), 1);
    // For the base point the second argument decides whether it can be dragged at all; -1 means no
    // tracking. Direction handle 2 is tracked in mode 0, and handle 3 does not exist, so it gives
    // -1 too.
    EXPECT_EQ(tracker->GetHandleTrackMode(0, 0), -1);
    EXPECT_EQ(tracker->GetHandleTrackMode(2, 1), 0);
    EXPECT_EQ(tracker->GetHandleTrackMode(3, 1), -1);

    // Handle 2 runs against the direction: dragged right, the direction points left.
    ASSERT_EQ(Drag(*tracker, 2, gp_Pnt2d(260, 150)), 1);
    // The pointer is to the right of the base at (200, 150). Handle 2 is the opposite end, so the
    // direction runs from the pointer to the base: (-1, 0).
    ExpectNear(gp_Pnt2d(Get<InfiniteLine2dFeature>(id)->GetDirection().XY()), gp_Pnt2d(-1, 0), 1e-12);
    ASSERT_EQ(Drag(*tracker, 1, gp_Pnt2d(200, 100)), 1);
    ExpectNear(gp_Pnt2d(Get<InfiniteLine2dFeature>(id)->GetDirection().XY()), gp_Pnt2d(0, -1), 1e-12);
    ExpectNear(Get<InfiniteLine2dFeature>(id)->GetPoint(), gp_Pnt2d(200, 150), 0);
    // With the handle on the base point no direction is left to compute, so the drag must be
    // refused and the line kept.
    ExpectRefused(*tracker, 1, gp_Pnt2d(200, 150));

    // The base point moves the line; while stretching the snap measures from it.
    ASSERT_EQ(Drag(*tracker, 0, gp_Pnt2d(150, 120)), 1);
    ExpectNear(Get<InfiniteLine2dFeature>(id)->GetPoint(), gp_Pnt2d(150, 120));
    Driver driver(*view, *tracker);
    const Gdiplus::PointF p = Client(HandleAt(*tracker, 1));
    // The press starts a drag on handle 1 without finishing it, as the snap origin is asked for
    // while a stretch is running.
    ASSERT_EQ(driver.Press(p.X, p.Y), 1);
    gp_Pnt2d origin;
    double angle = 3;
    ASSERT_EQ(tracker->GetTrackingSnapOrigin(view.get(), origin, angle), 1);
    ExpectNear(origin, gp_Pnt2d(150, 120));
    // The call leaves the angle alone: it still holds the 3 set before.
    EXPECT_EQ(angle, 3.0);
    // Ends the drag that the press began, so no half-done stretch is left behind.
    tracker->CancelTrack(view.get());
}

TEST_F(PointTrackerTest, ARayHasOneDirectionHandle)
{
    SemiInfiniteLine2dFeature ray;
    ray.SetPoint(gp_Pnt2d(100, 100));
    ray.SetDirection(gp_Dir2d(1, 0));
    const int id = Add(ray);
    auto* tracker = Select<SemiInfiniteLine2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetLastHandle(), 1);
    gp_Pnt2d none;
    EXPECT_EQ(tracker->GetHandlePoint(view.get(), 2, none), 0);
    EXPECT_EQ(tracker->GetStretchCursor(view.get(), 1, 0), FeatureTrackerBase::hCurSizeWE);
    view->SetActiveDrawingFeature(part); // turned by 30°
    // The ray itself has not changed; making the turned drawing active is enough to change the
    // cursor. A turn of 30° is closer to the diagonal at 45° than to the horizontal, so the
    // diagonal cursor is chosen.
    EXPECT_EQ(tracker->GetStretchCursor(view.get(), 1, 0), FeatureTrackerBase::hCurSizeNESW);
    view->SetActiveDrawingFeature(paper);
    EXPECT_EQ(tracker->GetStretchCursor(view.get(), -1, 0), nullptr);
    ASSERT_EQ(Drag(*tracker, 1, gp_Pnt2d(100, 160)), 1);
    ExpectNear(gp_Pnt2d(Get<SemiInfiniteLine2dFeature>(id)->GetDirection().XY()), gp_Pnt2d(0, 1), 1e-12);
    // The cursor follows the new direction. The ray now points along (0, 1), so the horizontal
    // cursor has become the vertical one.
    EXPECT_EQ(tracker->GetStretchCursor(view.get(), 1, 0), FeatureTrackerBase::hCurSizeNS);
}

// ---- Point marker ----

TEST_F(PointTrackerTest, APointMarkerMovesFromItsHandleAndShowsNoSizingCursor)
{
    PointMarker2dFeature marker;
    marker.SetPoint(gp_Pnt2d(200, 150));
    const int id = Add(marker);
    auto* tracker = Select<PointMarker2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetHandleTrackMode(0, 1), 1);
    // Unlike the base point of an infinite line, the marker can be moved from its handle whichever
    // value the second argument has.
    EXPECT_EQ(tracker->GetHandleTrackMode(0, 0), 1);
    EXPECT_EQ(tracker->GetHandleTrackMode(1, 1), -1);
    for (POINT p : {POINT{200, 150}, POINT{210, 150}}) {
        window.pointer = p;
        // Reset on each pass, so the cursor found afterwards was set by this call and not left
        // over from the previous position. The move cursor must appear on the marker's point and
        // also ten pixels beside it.
        window.cursor = nullptr;
        EXPECT_EQ(tracker->SetCursor(view.get(), 5.0f, 1), 1);
        EXPECT_EQ(window.cursor, FeatureTrackerBase::hCurSizeAll);
    }
    EXPECT_EQ(tracker->GetStretchCursor(view.get(), 0, 0), nullptr);
    ASSERT_EQ(Drag(*tracker, 0, gp_Pnt2d(250, 100)), 1);
    ExpectNear(Get<PointMarker2dFeature>(id)->GetPoint(), gp_Pnt2d(250, 100));
}
