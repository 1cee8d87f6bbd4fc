/*
 * Drives a feature tracker through a real view and document and checks what it hits, changes and
 * draws. A test puts a tracker on a line, presses, moves and releases through a driver or calls
 * the tracker directly, and then reads the result from the document, the undo list, the pixels of
 * the window or the capture and cursor the window recorded. World y runs up and client y runs
 * down, so a handle at world (300, 250) is pressed at client (300, 50). Hits are told apart by
 * handle index, -2 for the body and -1 for nothing, and by a mode that is 0 for a stretch and 1
 * for a move.
 */
#include "Cursor.h"
#include "DocumentTestUtil.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "FeatureTrackerBase.h"
#include "FeatureTrackerTestUtil.h"
#include "GuiTestUtil.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "OperationHistoryManager.h"
#include "SelectionManager.h"
#include "Paper2dFeature.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QBitmap>

#include <cmath>
#include <memory>

using doctest::DocumentProbe;
using trackertest::Driver;
using trackertest::Keys;
using trackertest::TestTracker;
using trackertest::TrackWindow;

namespace {

// Pixel queries of the front buffer, (x, y) in client pixels.
QRgb Pixel(const TrackWindow& w, int x, int y)
{
    // The alpha bits are forced on, so a comparison with an opaque colour does not depend on the
    // alpha the image stores.
    return w.front.pixel(x, y) | 0xFF000000u;
}

} // namespace

// Gives each test a document with one editable layer, a 400 by 300 window and view, and a
// horizontal line from (100, 100) to (200, 100), seen at client y = 200 from x = 100 to x = 200.
class FeatureTrackerTest : public GuiApplicationTest {
protected:
    void SetUp() override
    {
        layer = doc.Layers().AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayer(layer);
        paper = doc.GetPaperFeature();
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        // Smoothing would blend the edges of lines with the background, and the pixel checks
        // compare exact colours.
        view->SetLineSmoothMode(LineSmoothingNone);
        view->ResizeView();
        // One pixel per millimetre: client (x, y) is world (x, 300 - y).
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
    }
    int AddLine(const gp_Pnt2d& a, const gp_Pnt2d& b)
    {
        Line2dFeature l;
        l.SetPoint(a, b);
        l.SetLayerID(layer);
        l.SetColorNo(-1);
        // Colour 0 is black, which the stretch test looks for in the picture.
        l.SetColor(0);
        return doc.AddFeature(&l, paper, 0);
    }
    const Line2dFeature* Line(int id) const { return dynamic_cast<const Line2dFeature*>(doc.GetFeature(id)); }
    void ExpectLine(int id, const gp_Pnt2d& a, const gp_Pnt2d& b) const
    {
        const Line2dFeature* l = Line(id);
        // ASSERT needs a function that returns void, and it leaves this helper alone: the calling
        // test goes on after a missing line.
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(l->GetStartPoint().X(), a.X(), 1e-9);
        EXPECT_NEAR(l->GetStartPoint().Y(), a.Y(), 1e-9);
        EXPECT_NEAR(l->GetEndPoint().X(), b.X(), 1e-9);
        EXPECT_NEAR(l->GetEndPoint().Y(), b.Y(), 1e-9);
    }
    int UndoSteps() const
    {
        CStringArray names;
        return doc.GetOperationHistoryManager()->GetUndoOperationName(names);
    }

    DocumentProbe doc;
    TrackWindow window{400, 300};
    // Declared after the document and the window, so it is destroyed before them and never
    // outlives what it was given pointers to.
    std::unique_ptr<Draw2dView> view;
    const DrawingFeatureBase* paper = nullptr;
    long layer = -1;
    int line = -1;
};

// ---- Hit test ----

TEST_F(FeatureTrackerTest, HitTestFindsTheSquareThenTheRingThenNothing)
{
    TestTracker tracker(&doc, line, 1);
    tracker.Place({gp_Pnt2d(300, 250)}); // client (300, 50), far from the line
    struct Case {
        float x, y;
        int handle, mode;
    };
    // Both squares are half open. Around x = 300 the first pass covers 292 up to but not including
    // 308, and the ring's pass covers 286 up to but not including 314. At 308 the first pass
    // therefore fails and the ring answers with mode 1.
    const Case cases[] = {
        {307, 50, 0, 0},   // 7 px right: the first-pass square of half side 3 + 5
        {312, 50, 0, 1},   // 12 px: only the ring of half side 9 + 5
        {320, 50, -1, -1}, // 20 px: neither
        {308, 50, 0, 1},   // the square's right edge is outside it
        {300, 58, 0, 1},   // and so is its bottom edge
        {292, 42, 0, 0},   // its left and top edges are inside
        {286, 50, 0, 1},   // the ring's left edge
        {314, 50, -1, -1}, // the ring's right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Set afresh for each case, so that a mode left from an earlier hit cannot pass for the
        // result of a miss.
        int mode = -1;
        EXPECT_EQ(tracker.HitTest(view.get(), Gdiplus::PointF(c.x, c.y), 5.0f, mode, 1), c.handle);
        EXPECT_EQ(mode, c.mode);
    }
}

TEST_F(FeatureTrackerTest, AHandleWithoutAPointIsNeitherHitNorDrawn)
{
    TestTracker tracker(&doc, line, 2);
    // The handle without a point keeps its index, so the hit on the other one answers 1 and not 0.
    tracker.Place({std::nullopt, gp_Pnt2d(300, 250)});
    EXPECT_EQ(tracker.HitTest(view.get(), Gdiplus::PointF(300, 50), 5.0f, 0), 1);
    tracker.Place({std::nullopt, std::nullopt});
    EXPECT_EQ(tracker.HitTest(view.get(), Gdiplus::PointF(300, 50), 5.0f, 0), -1);
    Gdiplus::PointF point;
    EXPECT_EQ(tracker.GetHandleClientPoint(view.get(), 0, point), 0);

    ASSERT_EQ(view->DrawView(nullptr), 1);
    const QImage painted = window.front;
    // The handles are drawn over a finished picture and the two images are compared whole, so a
    // single stray pixel would show.
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    tracker.Draw(view.get(), RGB(0, 255, 0));
    view->EndDrawTemporaryFeature();
    EXPECT_TRUE(window.front == painted);
}

TEST_F(FeatureTrackerTest, TheBodyAnswersWhenTheSquareCrossesTheFeature)
{
    TestTracker tracker(&doc, line, 1);
    // The handle stands at client (380, 20), far from the line, so in the checks below only the
    // body can answer.
    tracker.Place({gp_Pnt2d(380, 280)});
    int mode = -1;
    // The line runs along client y = 200.
    EXPECT_EQ(tracker.HitTest(view.get(), Gdiplus::PointF(150, 203), 5.0f, mode, 1), -2);
    EXPECT_EQ(mode, 1);
    // The last argument decides whether the body is tested at all: the same position gives -2 with
    // 1 and -1 with 0. At y = 210 the line is 10 px away, beyond the tolerance of 5, so it is
    // missed even with 1.
    EXPECT_EQ(tracker.HitTest(view.get(), Gdiplus::PointF(150, 203), 5.0f, 0), -1);
    EXPECT_EQ(tracker.HitTest(view.get(), Gdiplus::PointF(150, 210), 5.0f, 1), -1);

    // A square that holds the whole feature.
    const int dot = AddLine(gp_Pnt2d(50, 250), gp_Pnt2d(51, 250));
    TestTracker small(&doc, dot, 1);
    small.Place({gp_Pnt2d(380, 280)});
    EXPECT_EQ(small.HitTest(view.get(), Gdiplus::PointF(50, 50), 5.0f, 1), -2);
}

TEST_F(FeatureTrackerTest, ATrackerOfADeletedRecordIsNotHitAndChangesNothing)
{
    TestTracker tracker(&doc, line);
    Driver driver(*view, tracker);
    ASSERT_EQ(doc.DeleteFeature(line, 0), 1);
    EXPECT_EQ(tracker.HitTest(view.get(), Gdiplus::PointF(150, 200), 5.0f, 1), -1);
    EXPECT_EQ(tracker.BeginTrack(view.get(), Gdiplus::PointF(150, 200), 5.0f), 0);
    EXPECT_EQ(tracker.Move(view.get(), VK_UP, 1), 0);

    // Deleted under a live body drag.
    TestTracker other(&doc, AddLine(gp_Pnt2d(100, 50), gp_Pnt2d(200, 50)));
    Driver second(*view, other);
    ASSERT_EQ(second.Press(150, 250), 1);
    // Ten pixels of travel start the track, so the deletion hits a drag that is already moving the
    // feature.
    second.MoveTo(160, 250);
    ASSERT_EQ(doc.DeleteFeature(static_cast<int>(other.GetFeatureRecordID()), 0), 1);
    // Read after the deletion, so the comparison below shows only what the move and the release
    // would add.
    const int steps = UndoSteps();
    second.MoveTo(170, 250);
    EXPECT_EQ(second.Release(170, 250), 0);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(other.IsTracking(), 0);
}

// ---- Tracks ----

TEST_F(FeatureTrackerTest, BeginTrackOnAHandleTakesItsPointAndTheHandlesAtIt)
{
    TestTracker tracker(&doc, line, 3);
    // Handle 1 is 5e-8 from handle 0 and counts as coincident; handle 2 is 1e-6 away and does not.
    // The limit lies between the two distances.
    tracker.Place({gp_Pnt2d(300, 250), gp_Pnt2d(300, 250 + 5e-8), gp_Pnt2d(300, 250 + 1e-6)});
    ASSERT_EQ(tracker.BeginTrack(view.get(), Gdiplus::PointF(301, 50), 5.0f), 1);
    EXPECT_EQ(tracker.GetDragHandle(), 0);
    EXPECT_EQ(tracker.GetTrackMode(), 0);
    EXPECT_EQ(tracker.IsDragMode(), 0);
    // A track that begins on a handle takes no mouse capture; the capture belongs to body drags.
    EXPECT_EQ(window.captures, 0);
    // The drag starts from the handle's own point and not from the press one pixel beside it, so a
    // sloppy press adds no offset.
    EXPECT_TRUE(tracker.GetDragStartPoint().IsEqual(gp_Pnt2d(300, 250), 0.0));
    // The set holds the coincident handles without the dragged one, which GetDragHandle names, and
    // it is filled although the tracker was not made selectable.
    EXPECT_EQ(tracker.GetSelectedHandles(), std::set<int>({1}));
    // Tracking already.
    EXPECT_EQ(tracker.BeginTrack(view.get(), Gdiplus::PointF(301, 50), 5.0f), 0);
    EXPECT_EQ(tracker.CancelTrack(view.get()), 1);
    EXPECT_EQ(tracker.IsTracking(), 0);
    EXPECT_EQ(tracker.GetDragHandle(), -1);
    EXPECT_EQ(tracker.GetTrackMode(), -1);
    // The first cancel ended the track, so a second one has nothing to do and answers 0.
    EXPECT_EQ(tracker.CancelTrack(view.get()), 0);
    // Over nothing.
    EXPECT_EQ(tracker.BeginTrack(view.get(), Gdiplus::PointF(10, 10), 5.0f), 0);
}

TEST_F(FeatureTrackerTest, ABodyTrackHoldsTheCaptureUntilItEnds)
{
    TestTracker tracker(&doc, line);
    ASSERT_EQ(tracker.BeginTrack(view.get(), Gdiplus::PointF(150, 200), 5.0f), 1);
    EXPECT_EQ(tracker.GetDragHandle(), -2);
    EXPECT_EQ(tracker.IsDragMode(), 1);
    EXPECT_EQ(tracker.IsTrackStarted(), 0);
    EXPECT_TRUE(window.captured);
    // The pointer has not moved, so ending the track changes nothing and answers 0, yet the
    // capture has to be given back all the same.
    EXPECT_EQ(tracker.EndTrack(view.get(), gp_Pnt2d(150, 100)), 0);
    EXPECT_FALSE(window.captured);
    EXPECT_EQ(window.captureReleases, 1);

    // A capture the window no longer holds is not released again.
    ASSERT_EQ(tracker.BeginTrack(view.get(), Gdiplus::PointF(150, 200), 5.0f), 1);
    // Stands for a window that lost the capture by other means. The cancel must still end the
    // track, but the count of releases stays at 1.
    window.captured = false;
    EXPECT_EQ(tracker.CancelTrack(view.get()), 1);
    EXPECT_EQ(window.captureReleases, 1);

    // Destroyed during a body drag.
    {
        // The block ends the tracker's life in the middle of the drag, so the destructor has to
        // release the capture.
        TestTracker doomed(&doc, line);
        ASSERT_EQ(doomed.BeginTrack(view.get(), Gdiplus::PointF(150, 200), 5.0f), 1);
        EXPECT_TRUE(window.captured);
    }
    EXPECT_FALSE(window.captured);
}

// ---- Undo ----

TEST_F(FeatureTrackerTest, ABodyDragBelowThreePixelsChangesNothing)
{
    TestTracker tracker(&doc, line);
    Driver driver(*view, tracker);
    const int steps = UndoSteps();
    ASSERT_EQ(driver.Press(150, 200), 1);
    EXPECT_EQ(driver.Release(150, 200), 0);
    ASSERT_EQ(driver.Press(150, 200), 1);
    // The travel is 2 px across and 1 px down, still short of the three pixels that start a track,
    // so the release counts as a plain click.
    driver.MoveTo(152, 201);
    EXPECT_EQ(tracker.IsTrackStarted(), 0);
    EXPECT_EQ(driver.Release(152, 201), 0);
    EXPECT_EQ(UndoSteps(), steps);
    ExpectLine(line, gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
}

TEST_F(FeatureTrackerTest, ABodyDragMovesTheFeatureByItsTravelInOneStep)
{
    TestTracker tracker(&doc, line);
    Driver driver(*view, tracker);
    const int steps = UndoSteps();
    ASSERT_EQ(driver.Press(150, 200), 1);
    // Exactly three pixels is enough to start the track.
    driver.MoveTo(153, 200);
    EXPECT_EQ(tracker.IsTrackStarted(), 1);
    gp_Pnt2d origin;
    // An arbitrary value that must survive the call: a body drag reports the pressed point as the
    // origin but leaves the angle as it was.
    double angle = 7.0;
    EXPECT_EQ(tracker.GetTrackingSnapOrigin(view.get(), origin, angle), 1);
    EXPECT_TRUE(origin.IsEqual(gp_Pnt2d(150, 100), 1e-9));
    EXPECT_EQ(angle, 7.0);
    driver.MoveTo(170.4f, 189.6f);
    EXPECT_NE(driver.Release(170.4f, 189.6f), 0);
    EXPECT_FALSE(window.captured);
    // However many moves the drag had, the document gains a single undo step. The travel from
    // (150, 100) to (170, 110) is (20, 10), and both ends of the line shift by it.
    EXPECT_EQ(UndoSteps(), steps + 1);
    // The release point is rounded to the pixel: (170, 110).
    ExpectLine(line, gp_Pnt2d(120, 110), gp_Pnt2d(220, 110));
    ASSERT_EQ(doc.Undo(1), 1);
    ExpectLine(line, gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
}

TEST_F(FeatureTrackerTest, ARingMovePutsTheHandleAtTheEndPoint)
{
    TestTracker tracker(&doc, line);
    Driver driver(*view, tracker);
    // 11 px beside the handle at client (100, 200) is outside its square of 8 but inside the ring
    // of 14. The point also lies on the line, so the ring is asked before the body.
    ASSERT_EQ(driver.Press(111, 200), 1);
    EXPECT_EQ(tracker.GetTrackMode(), 1);
    EXPECT_EQ(tracker.IsDragMode(), 0);
    driver.MoveTo(150, 150);
    EXPECT_EQ(driver.Release(150, 150), 0); // the button up does not end it
    EXPECT_EQ(tracker.IsTracking(), 1);
    // A ring move runs from click to click, unlike a body drag, so the next press ends it. The
    // handle itself lands on (150, 150), a shift of (50, 50) from (100, 100); the 11 px between
    // the first press and the handle do not carry over.
    EXPECT_NE(driver.Press(150, 150), 0);
    ExpectLine(line, gp_Pnt2d(150, 150), gp_Pnt2d(250, 150));
}

TEST_F(FeatureTrackerTest, AMoveEndingOnItsStartChangesNothing)
{
    // While this object lives its flags answer for Shift and Ctrl, so the keys really held do not
    // matter.
    Keys keys;
    TestTracker tracker(&doc, line);
    Driver driver(*view, tracker);
    ASSERT_EQ(doc.Redo(1), 0);
    // Leave a redo step that a change would drop.
    TestTracker nudge(&doc, line);
    // A nudge that is undone leaves a redo step. Any change to the document would drop it, so
    // CanRedo shows even an edit that ended where it began.
    ASSERT_NE(nudge.Move(view.get(), VK_RIGHT, 1), 0);
    ASSERT_EQ(doc.Undo(1), 1);
    ASSERT_EQ(doc.CanRedo(), 1);
    const int steps = UndoSteps();
    const int count = doc.GetFeatureCount();
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "with Ctrl" : "without Ctrl");
        Keys::ctrl = ctrl;
        // A body drag brought back.
        ASSERT_EQ(driver.Press(150, 200), 1);
        // The first move passes the three pixels and starts the track, so the release is judged by
        // its zero travel and not by the threshold for starting.
        driver.MoveTo(160, 200);
        driver.MoveTo(150, 200);
        EXPECT_EQ(driver.Release(150, 200), 0);
        // A ring move clicked where it began.
        ASSERT_EQ(driver.Press(111, 200), 1);
        driver.MoveTo(130, 180);
        // The move began at the handle's point, client (100, 200), and not at the press at x =
        // 111. Clicking there gives zero travel, and with Ctrl held it must not leave a copy on
        // top of the original.
        EXPECT_EQ(driver.Press(100, 200), 0);
        EXPECT_EQ(UndoSteps(), steps);
        EXPECT_EQ(doc.CanRedo(), 1);
        EXPECT_EQ(doc.GetFeatureCount(), count);
        CDWordArray copies;
        EXPECT_EQ(tracker.GetCopyFeatureRecordID(copies), 0);
    }
}

TEST_F(FeatureTrackerTest, CtrlAtTheEndOfAMoveAddsOneCopy)
{
    Keys keys;
    TestTracker tracker(&doc, line);
    Driver driver(*view, tracker);
    const int count = doc.GetFeatureCount();
    ASSERT_EQ(driver.Press(150, 200), 1);
    driver.MoveTo(160, 190);
    // Ctrl goes down only after the drag is under way: its state at the end decides between moving
    // and copying.
    Keys::ctrl = true;
    EXPECT_NE(driver.Release(160, 190), 0);
    ExpectLine(line, gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
    CDWordArray copies;
    ASSERT_EQ(tracker.GetCopyFeatureRecordID(copies), 1);
    const int copy = static_cast<int>(copies[0]);
    EXPECT_NE(copy, line);
    // The drag went 10 px right and 10 px up, so the copy is shifted by (10, 10) while the
    // original keeps its place.
    ExpectLine(copy, gp_Pnt2d(110, 110), gp_Pnt2d(210, 110));
    EXPECT_EQ(doc.GetFeatureCount(), count + 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetFeature(copy), nullptr);

    // The next track forgets the copy; Ctrl ending a stretch adds none.
    ASSERT_EQ(driver.Press(200, 200), 1);
    EXPECT_EQ(tracker.GetTrackMode(), 0);
    EXPECT_EQ(tracker.GetCopyFeatureRecordID(copies), 0);
    driver.MoveTo(220, 180);
    EXPECT_NE(driver.Press(220, 180), 0);
    EXPECT_EQ(tracker.GetCopyFeatureRecordID(copies), 0);
    EXPECT_EQ(doc.GetFeatureCount(), count);
    // Client (220, 180) is world (220, 120). The stretch moves the pressed end there and leaves
    // the start alone.
    ExpectLine(line, gp_Pnt2d(100, 100), gp_Pnt2d(220, 120));
}

TEST_F(FeatureTrackerTest, AStretchDrawsTheStretchedCopyAndARefusedOneNothing)
{
    TestTracker tracker(&doc, line);
    Driver driver(*view, tracker);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    const QImage painted = window.front;
    ASSERT_EQ(driver.Press(200, 200), 1);
    driver.MoveTo(200, 150);
    // The copy's new end (200, 150) and the middle of its new segment are drawn.
    EXPECT_TRUE(painttest::HasColorNear(window.front, QPoint(200, 150), painttest::kBlackPixel, 1));
    EXPECT_TRUE(painttest::HasColorNear(window.front, QPoint(150, 175), painttest::kBlackPixel, 1));
    // Restoring the view must take the stretched copy away completely, so the refused stretch
    // below starts from the clean picture.
    EXPECT_EQ(view->RestoreView(), TRUE);
    EXPECT_TRUE(window.front == painted);

    // From here on the tracker turns the stretch down. Neither the preview nor the ending click
    // may then have an effect: no pixel, no undo step and no changed line.
    tracker.refuse = true;
    const int steps = UndoSteps();
    driver.MoveTo(200, 120);
    EXPECT_TRUE(window.front == painted);
    EXPECT_EQ(driver.Press(200, 120), 0);
    EXPECT_EQ(UndoSteps(), steps);
    ExpectLine(line, gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
}

// ---- Handles and cursors ----

TEST_F(FeatureTrackerTest, SelectedHandlesAreMagentaAndTheOthersInTheViewsColour)
{
    TestTracker tracker(&doc, line, 3);
    tracker.Place({gp_Pnt2d(300, 250), gp_Pnt2d(300, 250), gp_Pnt2d(350, 250)});
    // Handles cannot be selected until the tracker is made selectable; before that the call
    // answers 0.
    EXPECT_EQ(tracker.SelectHandle(view.get(), 0), 0);
    tracker.SetSelectable(1);
    // Handles 0 and 1 share a point, so selecting one selects both.
    ASSERT_EQ(tracker.SelectHandle(view.get(), 0), 1);
    EXPECT_EQ(tracker.GetSelectedHandles(), std::set<int>({0, 1}));
    ASSERT_EQ(view->DrawView(nullptr), 1);
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    tracker.Draw(view.get(), RGB(0, 255, 0));
    view->EndDrawTemporaryFeature();
    EXPECT_EQ(Pixel(window, 300, 50), 0xFFFF00FFu);
    EXPECT_EQ(Pixel(window, 350, 50), 0xFF00FF00u);
    // The handle is a square of half side 3 around (350, 50): 347 is its outline, 351 its filling
    // and 354 lies outside.
    EXPECT_EQ(Pixel(window, 347, 47), 0xFF000000u); // the outline
    EXPECT_EQ(Pixel(window, 351, 51), 0xFF00FF00u);
    EXPECT_NE(Pixel(window, 354, 50), 0xFF00FF00u);

    // Toggling removes the coincident handle with it.
    ASSERT_EQ(tracker.SelectHandle(view.get(), 1), 1);
    EXPECT_TRUE(tracker.GetSelectedHandles().empty());
    // The tracker has three handles, so index 5 is refused.
    EXPECT_EQ(tracker.SelectHandle(view.get(), 5), 0);
}

TEST_F(FeatureTrackerTest, ABodyTrackOrAHandleOutsideTheSelectionDropsIt)
{
    TestTracker tracker(&doc, line, 3);
    tracker.SetSelectable(1);
    tracker.Place({gp_Pnt2d(300, 250), gp_Pnt2d(350, 250), gp_Pnt2d(250, 250)});
    ASSERT_EQ(tracker.SelectHandle(view.get(), 0), 1);
    ASSERT_EQ(tracker.SelectHandle(view.get(), 1), 1);
    ASSERT_EQ(tracker.BeginTrack(view.get(), Gdiplus::PointF(300, 50), 5.0f), 1);
    // Pressing a handle that belongs to the selection keeps the whole selection, so the selected
    // handles stay together for the track.
    EXPECT_EQ(tracker.GetSelectedHandles(), std::set<int>({0, 1}));
    tracker.CancelTrack(view.get());
    // Handle 2 at client (250, 50) is not selected, so pressing it empties the selection.
    ASSERT_EQ(tracker.BeginTrack(view.get(), Gdiplus::PointF(250, 50), 5.0f), 1);
    EXPECT_TRUE(tracker.GetSelectedHandles().empty());
    tracker.CancelTrack(view.get());
    // The previous track emptied the selection; it is filled again so that the body track has
    // something to drop.
    ASSERT_EQ(tracker.SelectHandle(view.get(), 0), 1);
    ASSERT_EQ(tracker.BeginTrack(view.get(), Gdiplus::PointF(150, 200), 5.0f), 1);
    EXPECT_TRUE(tracker.GetSelectedHandles().empty());
}

TEST_F(FeatureTrackerTest, SetCursorFollowsTheModeUnderThePointer)
{
    Keys keys;
    TestTracker tracker(&doc, line);
    struct Case {
        LONG x, y;
        bool ctrl;
        int result;
        HICON cursor;
    };
    const Case cases[] = {
        {200, 200, false, 1, FeatureTrackerBase::hCurSizeWE},  // the stretch square
        {211, 200, false, 1, FeatureTrackerBase::hCurSizeAll}, // its ring
        {211, 200, true, 1, FeatureTrackerBase::hCurSizeCopy},
        {150, 201, false, 1, FeatureTrackerBase::hCurSizeAll}, // the body
        {150, 100, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.ctrl ? " Ctrl" : ""));
        Keys::ctrl = c.ctrl;
        // Cleared for each case, so the last one, over empty paper, shows that no cursor is set
        // when the result is 0.
        window.cursor = nullptr;
        window.pointer.x = c.x;
        window.pointer.y = c.y;
        EXPECT_EQ(tracker.SetCursor(view.get(), 5.0f, 1), c.result);
        EXPECT_EQ(window.cursor, c.cursor);
    }
}

TEST(FeatureTrackerCursors, TheDirectionRulePicksTheSizingCursor)
{
    // The tracker is built before the table below copies the static cursor handles; keep that
    // order. No document or view is needed.
    TestTracker tracker(nullptr, -1);
    struct Case {
        double degrees;
        HICON cursor;
    };
    // The four cursors take sectors of 45 degrees centred on 0, 45, 90 and 135, with a border at
    // 22.5. Opposite directions share a cursor, so -45 counts as 135 and 270 as 90.
    const Case cases[] = {
        {0.0, FeatureTrackerBase::hCurSizeWE},
        {22.4, FeatureTrackerBase::hCurSizeWE},
        {22.6, FeatureTrackerBase::hCurSizeNESW},
        {67.4, FeatureTrackerBase::hCurSizeNESW},
        {90.0, FeatureTrackerBase::hCurSizeNS},
        {135.0, FeatureTrackerBase::hCurSizeNWSE},
        {-45.0, FeatureTrackerBase::hCurSizeNWSE},
        {180.0, FeatureTrackerBase::hCurSizeWE},
        {-135.0, FeatureTrackerBase::hCurSizeNESW},
        {270.0, FeatureTrackerBase::hCurSizeNS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The table is in degrees for reading; the function takes radians.
        EXPECT_EQ(FeatureTrackerBase::GetDirectionCursor(c.degrees * M_PI / 180.0), c.cursor);
    }
}

TEST(FeatureTrackerCursors, TheSixCursorsAreLoadedOnceAndTheOwnOnesAreImages)
{
    TestTracker first(nullptr, -1);
    const HICON all = FeatureTrackerBase::hCurSizeAll;
    // A second tracker must leave the shared handle as it is; loading again would replace it.
    TestTracker second(nullptr, -1);
    EXPECT_EQ(FeatureTrackerBase::hCurSizeAll, all);
    EXPECT_EQ(GetCursorStandardID(FeatureTrackerBase::hCurSizeNWSE), IDC_SIZENWSE);
    EXPECT_EQ(GetCursorStandardID(FeatureTrackerBase::hCurSizeNESW), IDC_SIZENESW);
    EXPECT_EQ(GetCursorStandardID(FeatureTrackerBase::hCurSizeWE), IDC_SIZEWE);
    EXPECT_EQ(GetCursorStandardID(FeatureTrackerBase::hCurSizeNS), IDC_SIZENS);
    std::vector<uint8_t> andAll, xorAll, andCopy, xorCopy;
    int w = 0, h = 0, x = 0, y = 0;
    ASSERT_EQ(GetCursorImage(FeatureTrackerBase::hCurSizeAll, w, h, x, y, andAll, xorAll), TRUE);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);
    ASSERT_EQ(GetCursorImage(FeatureTrackerBase::hCurSizeCopy, w, h, x, y, andCopy, xorCopy), TRUE);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);
    // Both own cursors share size and hot spot, so only their pixels tell a move from a copy.
    EXPECT_NE(andAll, andCopy);
    // The hot spot is a black pixel of the arrow's tip (AND 0, XOR 0).
    const auto bit = [](const std::vector<uint8_t>& plane, int px, int py) {
        // A row of 32 pixels takes 4 bytes, and the leftmost pixel is the highest bit of its byte.
        // Pixel (9, 9) is in byte 9 * 4 + 1 = 37 and is shifted down by 7 - 1 = 6.
        return (plane[static_cast<size_t>(py * 4 + px / 8)] >> (7 - px % 8)) & 1;
    };
    EXPECT_EQ(bit(andAll, 9, 9), 0);
    EXPECT_EQ(bit(xorAll, 9, 9), 0);
    EXPECT_EQ(bit(andAll, 0, 0), 1);
}

// ---- Arrow keys ----

TEST_F(FeatureTrackerTest, AnArrowKeyMovesTheFeatureByOnePixelOfTheView)
{
    // Five pixels per millimetre.
    view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(80, 60));
    ASSERT_NEAR(view->GetGraphicManager().GetRatioWorldToDevice(), 5.0, 1e-9);
    const int small = AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(30, 10));
    TestTracker tracker(&doc, small);
    struct Case {
        UINT key;
        double dx, dy;
    };
    const Case cases[] = {{VK_UP, 0, 0.2}, {VK_DOWN, 0, -0.2}, {VK_LEFT, -0.2, 0}, {VK_RIGHT, 0.2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int steps = UndoSteps();
        EXPECT_NE(tracker.Move(view.get(), c.key, 1), 0);
        EXPECT_EQ(UndoSteps(), steps + 1);
        ExpectLine(small, gp_Pnt2d(10 + c.dx, 10 + c.dy), gp_Pnt2d(30 + c.dx, 10 + c.dy));
        // Undone after each key, so the next case starts again from (10, 10).
        ASSERT_EQ(doc.Undo(1), 1);
    }
    const int steps = UndoSteps();
    // A key that is not an arrow and a third argument of 0 both change nothing and leave no empty
    // undo step behind.
    EXPECT_EQ(tracker.Move(view.get(), 'A', 1), 0);
    EXPECT_EQ(tracker.Move(view.get(), VK_UP, 0), 0);
    EXPECT_EQ(UndoSteps(), steps);
    ExpectLine(small, gp_Pnt2d(10, 10), gp_Pnt2d(30, 10));
}

TEST_F(FeatureTrackerTest, TheWindowMakesTheCursorsIntoQtCursors)
{
    TestTracker tracker(&doc, line);
    const QCursor own = MakeQCursor(FeatureTrackerBase::hCurSizeAll);
    EXPECT_EQ(own.shape(), Qt::BitmapCursor);
    EXPECT_EQ(own.hotSpot(), QPoint(9, 9));
    EXPECT_EQ(own.bitmap().size(), QSize(32, 32));
    // Black where both planes are 0, transparent where AND is 1.
    const QImage bitmap = own.bitmap().toImage().convertToFormat(QImage::Format_Mono);
    // Qt shows a set bit of a bitmap as black, so an opaque pixel of the mask reads as grey 0 and
    // a transparent one does not. Reading through pixel() compares colours and not raw bits, whose
    // meaning depends on the colour table.
    const QImage mask = own.mask().toImage().convertToFormat(QImage::Format_Mono);
    EXPECT_EQ(qGray(bitmap.pixel(9, 9)), 0);
    EXPECT_EQ(qGray(mask.pixel(9, 9)), 0);
    EXPECT_NE(qGray(mask.pixel(0, 0)), 0);
    // Qt names the diagonals by slash: F is the one from top left to bottom right, B the other.
    EXPECT_EQ(MakeQCursor(FeatureTrackerBase::hCurSizeNWSE).shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(MakeQCursor(FeatureTrackerBase::hCurSizeNESW).shape(), Qt::SizeBDiagCursor);
    EXPECT_EQ(MakeQCursor(FeatureTrackerBase::hCurSizeWE).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(MakeQCursor(FeatureTrackerBase::hCurSizeNS).shape(), Qt::SizeVerCursor);
    // A null cursor must still give a usable one, the plain arrow.
    EXPECT_EQ(MakeQCursor(nullptr).shape(), Qt::ArrowCursor);
}

TEST(FeatureTrackerKeys, ShiftAndCtrlAreReadLive)
{
    {
        // The hook is in place for this block alone; the query after it has to reach the window
        // system again.
        Keys keys;
        EXPECT_EQ(FeatureTrackerBase::IsControlKeyDown(), 0);
        Keys::ctrl = true;
        EXPECT_EQ(FeatureTrackerBase::IsControlKeyDown(), 1);
        EXPECT_EQ(FeatureTrackerBase::IsShiftKeyDown(), 0);
        Keys::shift = true;
        EXPECT_EQ(FeatureTrackerBase::IsShiftKeyDown(), 1);
        // The high bit of the result says that the key is down now, so the check masks that bit
        // and ignores the rest.
        EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
        EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
    }
    // Without the hook the window system answers: nothing is held in a test run.
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
}

// A tracker that the paint cycle draws: the factory of the per-type trackers makes it.
FeatureTrackerBase* MakeTestTracker(Draw2dDocument* document, long id, FeatureType)
{
    // The feature type is ignored: whatever is selected gets the test tracker.
    return new TestTracker(document, id);
}

TEST_F(FeatureTrackerTest, ThePaintDrawsTheHandlesOfTheSelectionsTracker)
{
    // The factory is one static setting shared by the whole process, so the previous one is kept
    // and put back at the end of the test.
    const FeatureTrackerFactory previousFactory = FeatureTrackerBase::GetTrackerFactory();
    FeatureTrackerBase::SetTrackerFactory(&MakeTestTracker);
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(line));
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeatures(ids, 0, 1), 1);
    // The type of the tracker proves that the selection asked the factory set above.
    ASSERT_NE(dynamic_cast<TestTracker*>(doc.GetSelectionManager()->GetFeatureTracker()), nullptr);
    // RGB puts red in the low byte while a QRgb has blue there, so this blue reads as 0xFF0000FF
    // in the pixels below.
    view->SetSelectedFeatureColor(RGB(0, 0, 255));
    ASSERT_EQ(view->DrawView(nullptr), 1);
    // The handles at the line's ends, client (100, 200) and (200, 200).
    EXPECT_EQ(Pixel(window, 101, 198), 0xFF0000FFu);
    EXPECT_EQ(Pixel(window, 199, 202), 0xFF0000FFu);
    EXPECT_EQ(Pixel(window, 197, 197), 0xFF000000u);
    doc.GetSelectionManager()->UnselectAll(0);
    FeatureTrackerBase::SetTrackerFactory(previousFactory);
}
