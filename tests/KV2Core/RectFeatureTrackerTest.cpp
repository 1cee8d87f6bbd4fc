/*
 * Drives the tracker of a rectangular frame, here that of a group, with simulated pointer input. A
 * press on a handle or on the body starts a drag, moves draw feedback in the window, and a release
 * or a second press ends it. The tests then read the feature's box, its members, the handle
 * positions and the number of undo steps from the document. Handles 0 to 3 are the corners,
 * counterclockwise from (xmin, ymin); 4 to 7 are the middles of the bottom, right, top and left
 * edges.
 */
#include "FrameTrackerTestUtil.h"

#include "Circle2dFeature.h"
#include "Cursor.h"
#include "DrawGroup2dFeature.h"
#include "GroupComponentTestUtil.h"
#include "SelectionManager.h"
#include "Text2dFeature.h"

#include <Bnd_Box2d.hxx>

using frametest::ExpectNear;
using frametest::FrameTrackerTest;
using trackertest::Driver;
using trackertest::Keys;

namespace {

// Bnd_Box2d::Get raises an exception on a void box and includes the box's gap in the limits, so
// the feature must have an extent for this to be of use.
double BoxWidth(const Bnd_Box2d& box)
{
    double x0, y0, x1, y1;
    box.Get(x0, y0, x1, y1);
    return x1 - x0;
}

double BoxHeight(const Bnd_Box2d& box)
{
    double x0, y0, x1, y1;
    box.Get(x0, y0, x1, y1);
    return y1 - y0;
}

} // namespace

// A group 100 × 50 from (100, 100) to (200, 150): two lines and a text inside them.
class GroupTrackerTest : public FrameTrackerTest {
protected:
    int AddGroup(const DrawingFeatureBase* drawing = nullptr)
    {
        // The two lines alone span the box, from (100, 100) to (200, 150). The text lies inside
        // and must not widen it, or the expected sizes in the tests would be off.
        Line2dFeature bottom = grouptest::Line(100, 100, 200, 100, static_cast<int>(layer));
        Line2dFeature top = grouptest::Line(100, 150, 200, 150, static_cast<int>(layer));
        Text2dFeature text;
        text.SetText("A");
        text.SetPoint(gp_Pnt2d(140, 120));
        text.SetTextHeight(4);
        text.SetLayoutWidth(4);
        text.SetLayoutHeight(4);
        text.SetLayerID(static_cast<int>(layer));
        // The order of the members matters: GroupText reads index 2, and the stretch test reads
        // the bottom line at index 0.
        DrawGroup2dFeature group = grouptest::Group("G", {&bottom, &top, &text}, static_cast<int>(layer));
        return Add(group, drawing);
    }
    const DrawGroup2dFeature* Group(int id) const
    {
        return dynamic_cast<const DrawGroup2dFeature*>(doc.GetFeature(id));
    }
    const Text2dFeature* GroupText(int id) const
    {
        // The id must belong to a living group, because the result of Group is used here without a
        // check for null.
        return dynamic_cast<const Text2dFeature*>(Group(id)->GetFeature(2));
    }
};

TEST_F(GroupTrackerTest, TheFactoryGivesEachFrameTypeItsTracker)
{
    const int group = AddGroup();
    ASSERT_GT(group, 0);
    std::unique_ptr<FeatureTrackerBase> tracker(CreateFeatureTracker(&doc, group, FeatureTypeDrawGroup));
    ASSERT_NE(tracker, nullptr);
    // typeid on the dereferenced pointer compares the exact dynamic type, so a class derived from
    // RectFeatureTracker would not pass.
    EXPECT_EQ(typeid(*tracker), typeid(RectFeatureTracker));
    EXPECT_EQ(tracker->GetFirstHandle(), 0);
    EXPECT_EQ(tracker->GetLastHandle(), 7);
    // The tracker is chosen by the type argument: the id is still that of the group, yet an arrow
    // type gives none.
    EXPECT_EQ(CreateFeatureTracker(&doc, group, FeatureTypeArrow), nullptr);

    // The selection manager makes it for a selected group.
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(group));
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeatures(ids, 0, 1), 1);
    const FeatureTrackerBase* selected = doc.GetSelectionManager()->GetFeatureTracker();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(typeid(*selected), typeid(RectFeatureTracker));
    doc.GetSelectionManager()->UnselectAll(0);
}

TEST_F(GroupTrackerTest, CornersAndEdgesStretchTheFrameAboutTheOppositeSide)
{
    // Each case drags one handle of a new group to a point and gives the size that results. The
    // scale on an axis is the new distance from the fixed side divided by the old one. For corner
    // 2 at (300, 130) this is 200 / 100 = 2 and 30 / 50 = 0.6.
    struct Case {
        const char* name;
        int handle;
        gp_Pnt2d to;
        bool shift;
        double width, height;
        // For handle 0 itself this is where the corner ends up, which need not be the pointer.
        // Dragged to (80, 70), the frame becomes 160 wide from the fixed x of 200, so the corner
        // lands at x 40.
        gp_Pnt2d fixed; // the corner (xmin, ymin) after the stretch
    };
    const Case cases[] = {
        // The width ratio 2 wins over 0.6.
        {"corner 2 keeps the proportions", 2, gp_Pnt2d(300, 130), false, 200, 100, gp_Pnt2d(100, 100)},
        {"corner 2 with Shift follows the pointer", 2, gp_Pnt2d(300, 130), true, 200, 30, gp_Pnt2d(100, 100)},
        // The height ratio 1.6 wins over 1.2.
        {"corner 0 keeps the proportions", 0, gp_Pnt2d(80, 70), false, 160, 80, gp_Pnt2d(40, 70)},
        {"edge 5 scales x only", 5, gp_Pnt2d(250, 125), false, 150, 50, gp_Pnt2d(100, 100)},
        {"edge 6 scales y only", 6, gp_Pnt2d(150, 175), false, 100, 75, gp_Pnt2d(100, 100)},
        {"edge 7 keeps the right side", 7, gp_Pnt2d(150, 125), true, 50, 50, gp_Pnt2d(150, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int group = AddGroup();
        RectFeatureTracker tracker(&doc, group);
        Keys keys;
        const int steps = UndoSteps();
        ASSERT_EQ(DragHandle(tracker, c.handle, c.to, c.shift), 1);
        // A whole drag, however many moves it takes, is undone in a single step.
        EXPECT_EQ(UndoSteps(), steps + 1);
        const Bnd_Box2d& box = doc.GetFeatureBox(group);
        EXPECT_NEAR(BoxWidth(box), c.width, 1e-6);
        EXPECT_NEAR(BoxHeight(box), c.height, 1e-6);
        // The tracker is not rebuilt after the drag, so its handles must follow the feature's new
        // box.
        ExpectNear(HandlePoint(tracker, 0), c.fixed);
        // Leaves the document without the stretched group before the next case adds its own at the
        // same place.
        ASSERT_EQ(doc.DeleteFeature(group, 0), 1);
    }
}

TEST_F(GroupTrackerTest, AnEdgeStretchScalesTheMembersAndTheirTexts)
{
    const int group = AddGroup();
    // Read before the drag, to be compared with the height after it.
    const double height = GroupText(group)->GetTextHeight();
    RectFeatureTracker tracker(&doc, group);
    // The right edge goes from x 200 to 250 with the left edge fixed at 100: 150 / 100 = 1.5 in x,
    // and y is left alone.
    ASSERT_EQ(DragHandle(tracker, 5, gp_Pnt2d(250, 125)), 1);
    const auto* bottom = dynamic_cast<const Line2dFeature*>(Group(group)->GetFeature(0));
    ASSERT_NE(bottom, nullptr);
    ExpectNear(bottom->GetStartPoint(), gp_Pnt2d(100, 100));
    ExpectNear(bottom->GetEndPoint(), gp_Pnt2d(250, 100));
    // 140 lies 40 from the fixed left edge: 60 after the stretch.
    ExpectNear(GroupText(group)->GetPoint(), gp_Pnt2d(160, 120));
    // A plain text follows the geometry: its layout box widens by 1.5, its height stays
    // with the unchanged y scale.
    EXPECT_NEAR(GroupText(group)->GetLayoutWidth(), 6, 1e-9);
    EXPECT_NEAR(GroupText(group)->GetTextHeight(), height, 1e-9);
}

TEST_F(GroupTrackerTest, ACornerDraggedPastTheOppositeCornerGivesNoFeedbackAndNoChange)
{
    const int group = AddGroup();
    RectFeatureTracker tracker(&doc, group);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    // The picture without any feedback. Later comparisons with it show whether something is drawn
    // over the view.
    const QImage painted = window.front;
    Driver driver(*view, tracker);
    const Gdiplus::PointF corner = Client(HandlePoint(tracker, 0));
    // This first press takes hold of the corner, and the drag stays active until the second press
    // below.
    ASSERT_EQ(driver.Press(corner.X, corner.Y), 1);
    // Within the frame the stretched frame is drawn.
    driver.MoveTo(Client(gp_Pnt2d(120, 110)).X, Client(gp_Pnt2d(120, 110)).Y);
    EXPECT_FALSE(window.front == painted);
    // Past (200, 150) nothing is.
    const Gdiplus::PointF past = Client(gp_Pnt2d(250, 200));
    driver.MoveTo(past.X, past.Y);
    EXPECT_TRUE(window.front == painted);
    const int steps = UndoSteps();
    // The opposite corner (200, 150) is fixed, so at x 250 the scale would be (200 - 250) / 100 =
    // -0.5. A frame is not mirrored: the closing press answers 0 and adds no undo step.
    EXPECT_EQ(driver.Press(past.X, past.Y), 0);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_NEAR(BoxWidth(doc.GetFeatureBox(group)), 100, 1e-9);
}

TEST_F(GroupTrackerTest, AFrameWithoutHeightRefusesEveryStretch)
{
    // Collinear lines: the frame has no height, so no finite y scale.
    Line2dFeature a = grouptest::Line(100, 100, 150, 100, static_cast<int>(layer));
    // Both lines lie on y 100, which leaves a gap between them but gives the group a box 100 wide
    // and of no height.
    Line2dFeature b = grouptest::Line(160, 100, 200, 100, static_cast<int>(layer));
    DrawGroup2dFeature flat = grouptest::Group("flat", {&a, &b}, static_cast<int>(layer));
    const int group = Add(flat);
    ASSERT_GT(group, 0);
    RectFeatureTracker tracker(&doc, group);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    const QImage painted = window.front;
    // Edge 5 would change only x, yet it is refused just like corner 2, which needs both scales.
    for (int handle : {5, 2}) {
        SCOPED_TRACE(handle);
        Driver driver(*view, tracker);
        // Without height, corner 2 and the middle of the right edge are the same point, (200,
        // 100), so both rounds press at the same place.
        const Gdiplus::PointF from = Client(HandlePoint(tracker, handle));
        ASSERT_EQ(driver.Press(from.X, from.Y), 1);
        // Mode 0 is a stretch by a handle; a drag of the body has mode 1. The press is accepted,
        // and only the stretch that follows is refused.
        ASSERT_EQ(tracker.GetTrackMode(), 0);
        const Gdiplus::PointF to = Client(gp_Pnt2d(250, 120));
        driver.MoveTo(to.X, to.Y);
        EXPECT_TRUE(window.front == painted);
        const int steps = UndoSteps();
        EXPECT_EQ(driver.Press(to.X, to.Y), 0);
        EXPECT_EQ(UndoSteps(), steps);
    }
    EXPECT_NEAR(BoxWidth(doc.GetFeatureBox(group)), 100, 1e-9);
}

TEST_F(GroupTrackerTest, TheFrameTurnsWithATurnedPartDrawing)
{
    const DrawingFeatureBase* part = AddPart("turned", 30, gp_Pnt2d(50, 20));
    const int group = AddGroup(part);
    ASSERT_GT(group, 0);
    RectFeatureTracker tracker(&doc, group);
    // Corners in the part's own coordinates, in the order of handles 0 to 3, so that the loop
    // index serves for both.
    const gp_Pnt2d locals[4] = {gp_Pnt2d(100, 100), gp_Pnt2d(200, 100), gp_Pnt2d(200, 150), gp_Pnt2d(100, 150)};
    for (int i = 0; i < 4; ++i) {
        gp_Pnt2d world;
        view->ConvertPointLocalToWorld(part, locals[i], world);
        ExpectNear(HandlePoint(tracker, i), world);
    }
    // On an upright frame this handle shows the north-south cursor. Turned by 30 degrees, its axis
    // points to 120 degrees, which is nearer to the 135 degree diagonal than to the vertical.
    EXPECT_EQ(tracker.GetStretchCursor(view.get(), 6, 0), FeatureTrackerBase::hCurSizeNWSE);

    // The right edge dragged 50 further along the turned x axis: 1.5 in x only.
    const gp_Pnt2d middle = HandlePoint(tracker, 5);
    const double a = 30 * M_PI / 180;
    // The step of 50 lies along the turned axis, about (43.3, 25) in world coordinates. A plain
    // step in world x would also have a part across the edge's direction of movement.
    const gp_Pnt2d to(middle.X() + 50 * std::cos(a), middle.Y() + 50 * std::sin(a));
    ASSERT_EQ(DragHandle(tracker, 5, to), 1);
    // The box is in the part's coordinates, where the frame is upright; that is why the size is
    // 150 by 50 despite the turn.
    const Bnd_Box2d& box = doc.GetFeatureBox(group);
    EXPECT_NEAR(BoxWidth(box), 150, 1e-4);
    EXPECT_NEAR(BoxHeight(box), 50, 1e-4);
    gp_Pnt2d corner;
    // The left edge is the fixed side, so corner 0 must still be the local point (100, 100) seen
    // through the part's placement.
    view->ConvertPointLocalToWorld(part, gp_Pnt2d(100, 100), corner);
    ExpectNear(HandlePoint(tracker, 0), corner, 1e-4);
}

TEST_F(GroupTrackerTest, HandleCursorsFollowTheDirectionOfTheFrame)
{
    RectFeatureTracker tracker(&doc, AddGroup());
    const HICON nesw = FeatureTrackerBase::hCurSizeNESW, nwse = FeatureTrackerBase::hCurSizeNWSE;
    const HICON ns = FeatureTrackerBase::hCurSizeNS, we = FeatureTrackerBase::hCurSizeWE;
    // Opposite handles share a cursor: corners 0 and 2 lie on one diagonal, 1 and 3 on the other,
    // 4 and 6 stretch vertically, 5 and 7 horizontally.
    const HICON expected[] = {nesw, nwse, nesw, nwse, ns, we, ns, we};
    for (int handle = 0; handle < 8; ++handle)
        EXPECT_EQ(tracker.GetStretchCursor(view.get(), handle, 0), expected[handle]) << handle;
    // Numbers just outside 0 to 7 give no cursor instead of reading past the handles.
    EXPECT_EQ(tracker.GetStretchCursor(view.get(), -1, 0), nullptr);
    EXPECT_EQ(tracker.GetStretchCursor(view.get(), 8, 0), nullptr);
}

TEST_F(GroupTrackerTest, TheBodyAndTheFrameEdgesMoveTheFrameInsideIsEmpty)
{
    // The box (100, 100) to (200, 150); the top edge is free of members at x 125.
    Line2dFeature left = grouptest::Line(100, 100, 140, 100, static_cast<int>(layer));
    // The upper line starts at x 160 and the lower one ends at 140, so long stretches of the
    // frame's edges have no member on them.
    Line2dFeature right = grouptest::Line(160, 150, 200, 150, static_cast<int>(layer));
    DrawGroup2dFeature apart = grouptest::Group("apart", {&left, &right}, static_cast<int>(layer));
    const int group = Add(apart);
    ASSERT_GT(group, 0);
    RectFeatureTracker tracker(&doc, group);
    struct Case {
        gp_Pnt2d at;
        // A hit on a member or on the frame's edge counts as the body, -2; anywhere else, even
        // inside the frame, it is -1.
        int hit;
    };
    const Case cases[] = {
        {gp_Pnt2d(120, 100), -2}, // on the lower line
        {gp_Pnt2d(125, 150), -2}, // on the top edge of the frame, where no member lies
        {gp_Pnt2d(170, 125), -1}, // inside, away from the members and the handles
        {gp_Pnt2d(260, 125), -1}, // outside
    };
    for (const Case& c : cases) {
        // Starts at a value that is no drag mode, so the 1 checked below must have been written by
        // HitTest.
        int mode = -1;
        EXPECT_EQ(tracker.HitTest(view.get(), Client(c.at), 5.0f, mode, 1), c.hit) << c.at.X() << ", " << c.at.Y();
        if (c.hit == -2) {
            EXPECT_EQ(mode, 1);
        }
    }

    // A body drag from the frame's edge moves the group by the pointer's travel.
    Driver driver(*view, tracker);
    const Gdiplus::PointF from = Client(gp_Pnt2d(125, 150));
    ASSERT_EQ(driver.Press(from.X, from.Y), 1);
    // Client y grows downwards, so 10 right and 5 up on the screen become +10 and +5 in the
    // drawing, and the corner moves from (100, 100) to (110, 105).
    driver.MoveTo(from.X + 10, from.Y - 5);
    // Here the button's release ends the drag, whereas the tests above end theirs with a second
    // press.
    EXPECT_EQ(driver.Release(from.X + 10, from.Y - 5), 1);
    ExpectNear(HandlePoint(tracker, 0), gp_Pnt2d(110, 105));
}

TEST_F(GroupTrackerTest, DrawPutsTheFrameOutlineUnderTheHandles)
{
    RectFeatureTracker tracker(&doc, AddGroup());
    ASSERT_EQ(view->DrawView(nullptr), 1);
    // Temporary drawing has to be opened before the tracker draws and closed after it, on top of a
    // view that is already painted.
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    tracker.Draw(view.get(), RGB(0, 0, 255));
    view->EndDrawTemporaryFeature();
    // The left edge at x 100 between the handles, client (100, 185).
    EXPECT_EQ(window.front.pixel(100, 185) | 0xFF000000u, 0xFF0000FFu);
    // Ten pixels further in, the colour must be absent, which shows an outline and not a filled
    // frame. Setting the alpha bits on both pixels limits the comparison to the colour.
    EXPECT_NE(window.front.pixel(110, 185) | 0xFF000000u, 0xFF0000FFu);
}
