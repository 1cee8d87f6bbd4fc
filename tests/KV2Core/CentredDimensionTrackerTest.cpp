/*
 * Drags the handles of dimensions built about a centre (radius, diameter, angular and arc length)
 * and compares the stored result with the same change made by hand or with worked coordinates. An
 * expected dimension is built before the drag, since it starts from what the document holds under
 * that id at the time. A refused drag returns 0 and must leave the stored record and the undo
 * count as they were. The cursor and snap tests only select handles or press on them, and cancel
 * each stretch they begin.
 */
#include "AngularDimension2dFeatureTracker.h"
#include "ArcDimension2dFeatureTracker.h"
#include "ArcDimensionTestUtil.h"
#include "DiameterDimension2dFeatureTracker.h"
#include "DimensionTrackerTestUtil.h"
#include "DrawingTestUtil.h"
#include "RadiusDimension2dFeatureTracker.h"
#include "StraightDimensionTestUtil.h"
#include "TransformFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using arcdimtest::Polar;

// The dimensions made here share the centre (100, 100), so expected points can be worked out in
// the head. Each helper returns the id under which the document stores its dimension, and the
// trackers are built from that id.
class CentredDimensionTrackerTest : public DimensionTrackerTest {
protected:
    // Radius 50 about (100, 100), measured at (150, 100).
    int AddRadius()
    {
        auto d = straightdimtest::Round<RadiusDimension2dFeature>(gp_Pnt2d(150, 100), gp_Pnt2d(100, 100));
        d.SetValueTextPoint(gp_Pnt2d(130, 100));
        return Add(d);
    }
    // The diameter from (50, 100) to (150, 100).
    int AddDiameter()
    {
        auto d = straightdimtest::Round<DiameterDimension2dFeature>(gp_Pnt2d(50, 100), gp_Pnt2d(150, 100));
        d.SetValueTextPoint(gp_Pnt2d(125, 100));
        return Add(d);
    }
    // The right angle at (100, 100) from (150, 100) to (100, 150), its arc of radius 80.
    int AddAngular()
    {
        // The arc lies outside both measured points, 80 from the centre against 50, so its ends at
        // (180, 100) and (100, 180) are handles distinct from the points.
        auto d = arcdimtest::Angular(gp_Pnt2d(150, 100), gp_Pnt2d(100, 150), 80, gp_Pnt2d(160, 160),
            gp_Pnt2d(100, 100));
        return Add(d);
    }
    // The quarter arc of radius 50 about (100, 100) from 0 to 90 degrees, its dimension arc 20
    // outside.
    int AddArcLength()
    {
        auto d = arcdimtest::ArcLength(50, 0, 90, 20, gp_Pnt2d(160, 160));
        // The helper takes no centre, so it is set afterwards; the measured points then become
        // (150, 100) and (100, 150).
        d.SetCenterPoint(gp_Pnt2d(100, 100));
        return Add(d);
    }
};

// ---- Radius ----

TEST_F(CentredDimensionTrackerTest, TheRadiusCentreAlwaysMovesTheWholeDimension)
{
    const int id = AddRadius();
    RadiusDimension2dFeatureTracker tracker(&doc, id);
    // The centre handle reports the whole-move mode and the measured point does not, although
    // nothing is selected yet.
    EXPECT_EQ(tracker.GetHandleTrackMode(1, 1), 1);
    EXPECT_EQ(tracker.GetHandleTrackMode(0, 1), 0);
    const gp_Vec2d offset(20, 30);
    std::unique_ptr<Feature2dBase> moved(
        TransformFeature(gp_Pnt2d(100, 100), gp_Pnt2d(120, 130)).Transformed(doc.GetFeature(id)));
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(DragHandle(tracker, 1, {}, gp_Pnt2d(120, 130)), 1);
    ExpectRecord(id, *moved);

    // The point dragged with the centre selected: the whole dimension again.
    const auto expected = ByHand<RadiusDimension2dFeature>(id, [](RadiusDimension2dFeature* d) {
        // The first drag moved everything by (20, 30), so the measured point now starts from (170,
        // 130), not from (150, 100).
        return TransformFeature(gp_Pnt2d(170, 130), gp_Pnt2d(160, 150)).TransformRadiusDimensionFeature(d);
    });
    ASSERT_EQ(DragHandle(tracker, 0, {0, 1}, gp_Pnt2d(160, 150)), 1);
    ExpectRecord(id, *expected);
}

TEST_F(CentredDimensionTrackerTest, ARadiusTextDraggedPastTheCentreLandsOnIt)
{
    const int id = AddRadius();
    RadiusDimension2dFeatureTracker tracker(&doc, id);
    // The pointer at (70, 110) is on the far side of the centre from the measured point. The text
    // stops at the centre itself and does not go to the pointer's foot on the line.
    const auto expected = ByHand<RadiusDimension2dFeature>(id, [](RadiusDimension2dFeature* d) {
        d->SetValueTextPoint(gp_Pnt2d(100, 100));
        return FeatureCreator::UpdateRadiusDimensionFeature(d, 0, nullptr, 0);
    });
    ASSERT_EQ(DragHandle(tracker, 2, {}, gp_Pnt2d(70, 110)), 1);
    ExpectRecord(id, *expected);

    // On the measured side the text goes where the rebuild puts it for the pointer.
    const auto inside = ByHand<RadiusDimension2dFeature>(id, [](RadiusDimension2dFeature* d) {
        // The pointer's position is handed over as it is, with the last argument now 1, so the
        // rebuild decides where the text finally sits.
        d->SetValueTextPoint(gp_Pnt2d(170, 110));
        return FeatureCreator::UpdateRadiusDimensionFeature(d, 0, nullptr, 1);
    });
    ASSERT_EQ(DragHandle(tracker, 2, {}, gp_Pnt2d(170, 110)), 1);
    ExpectRecord(id, *inside);
}

TEST_F(CentredDimensionTrackerTest, TheRadiusPointMovesByTheOffsetOrWithShiftAlongTheRadius)
{
    const int id = AddRadius();
    RadiusDimension2dFeatureTracker tracker(&doc, id);
    const auto expected = ByHand<RadiusDimension2dFeature>(id, [](RadiusDimension2dFeature* d) {
        // Without Shift the point takes the full offset and the radius changes direction as well
        // as length.
        return d->SetStartPoint(gp_Pnt2d(160, 130)) && FeatureCreator::UpdateRadiusDimensionFeature(d, 1, nullptr, 0);
    });
    ASSERT_EQ(DragHandle(tracker, 0, {}, gp_Pnt2d(160, 130)), 1);
    ExpectRecord(id, *expected);
    ASSERT_EQ(DragHandle(tracker, 0, {}, gp_Pnt2d(130, 150), true), 1);
    // The foot of (130, 150) on the line from (160, 130) through (100, 100).
    const gp_Pnt2d s = Get<RadiusDimension2dFeature>(id)->GetStartPoint();
    // The first check puts the point on the line through the centre, the second makes the way to
    // the pointer perpendicular to it; together they allow only the foot. From the centre the
    // pointer is (30, 50) away, so the foot lies at (30 * 60 + 50 * 30) / 4500 = 0.733 of (60,
    // 30), which is (144, 122).
    EXPECT_NEAR((s.X() - 100) * 30 - (s.Y() - 100) * 60, 0, 1e-9);
    EXPECT_NEAR(gp_Vec2d(s, gp_Pnt2d(130, 150)).Dot(gp_Vec2d(60, 30)), 0, 1e-9);
}

// ---- Diameter ----

TEST_F(CentredDimensionTrackerTest, ADiameterEndTurnsItAboutItsMidpoint)
{
    const int id = AddDiameter();
    DiameterDimension2dFeatureTracker tracker(&doc, id);
    ExpectPoint(HandleAt(tracker, 2), 100, 100);
    const auto expected = ByHand<DiameterDimension2dFeature>(id, [](DiameterDimension2dFeature* d) {
        // The end that is not dragged is mirrored through the midpoint (100, 100): 60 above it on
        // one side means 60 below on the other.
        return d->SetPoint(gp_Pnt2d(100, 160), gp_Pnt2d(100, 40)) &&
            FeatureCreator::UpdateDiameterDimensionFeature(d, 1, nullptr, 0);
    });
    ASSERT_EQ(DragHandle(tracker, 0, {}, gp_Pnt2d(100, 160)), 1);
    ExpectRecord(id, *expected);

    // Onto the midpoint: refused, nothing changed and no undo step.
    const auto before = dimensiontest::Record(*doc.GetFeature(id));
    const int steps = UndoSteps();
    // With one end on the midpoint its mirror image would fall there too, leaving a diameter
    // without length or direction.
    EXPECT_EQ(DragHandle(tracker, 1, {}, gp_Pnt2d(100, 100)), 0);
    EXPECT_EQ(dimensiontest::Record(*doc.GetFeature(id)), before);
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(CentredDimensionTrackerTest, TheDiameterCentreAlwaysMovesTheWholeDimension)
{
    const int id = AddDiameter();
    DiameterDimension2dFeatureTracker tracker(&doc, id);
    EXPECT_EQ(tracker.GetHandleTrackMode(2, 1), 1);
    std::unique_ptr<Feature2dBase> moved(
        TransformFeature(gp_Pnt2d(100, 100), gp_Pnt2d(130, 80)).Transformed(doc.GetFeature(id)));
    ASSERT_EQ(DragHandle(tracker, 2, {}, gp_Pnt2d(130, 80)), 1);
    ExpectRecord(id, *moved);
    const auto expected = ByHand<DiameterDimension2dFeature>(id, [](DiameterDimension2dFeature* d) {
        // The first end went from (50, 100) to (80, 80) with the earlier move by (30, -20). Having
        // the centre in the selection turns the drag of an end into a move of the whole dimension.
        return TransformFeature(gp_Pnt2d(80, 80), gp_Pnt2d(90, 95)).TransformDiameterDimensionFeature(d);
    });
    ASSERT_EQ(DragHandle(tracker, 0, {0, 2}, gp_Pnt2d(90, 95)), 1);
    ExpectRecord(id, *expected);
}

TEST_F(CentredDimensionTrackerTest, RadiusAndDiameterCursorsAndSnap)
{
    const int r = AddRadius();
    RadiusDimension2dFeatureTracker radius(&doc, r);
    // A free point gets the diagonal cursor, the centre the four-way one, and the text the cursor
    // along the radius, which is horizontal here.
    EXPECT_EQ(radius.GetStretchCursor(view.get(), 0, 0), FeatureTrackerBase::hCurSizeNESW);
    EXPECT_EQ(radius.GetStretchCursor(view.get(), 1, 0), FeatureTrackerBase::hCurSizeAll);
    EXPECT_EQ(radius.GetStretchCursor(view.get(), 2, 0), FeatureTrackerBase::hCurSizeWE);
    radius.SelectHandle(view.get(), 1);
    EXPECT_EQ(radius.GetStretchCursor(view.get(), 0, 0), FeatureTrackerBase::hCurSizeAll);
    // Selected a second time to undo the selection, so that the stretch below starts without the
    // centre.
    radius.SelectHandle(view.get(), 1);

    const int dm = AddDiameter();
    DiameterDimension2dFeatureTracker diameter(&doc, dm);
    EXPECT_EQ(diameter.GetStretchCursor(view.get(), 1, 0), FeatureTrackerBase::hCurSizeNESW);
    EXPECT_EQ(diameter.GetStretchCursor(view.get(), 2, 0), FeatureTrackerBase::hCurSizeAll);
    EXPECT_EQ(diameter.GetStretchCursor(view.get(), 3, 0), FeatureTrackerBase::hCurSizeWE);
    diameter.SelectHandle(view.get(), 2);
    EXPECT_EQ(diameter.GetStretchCursor(view.get(), 1, 0), FeatureTrackerBase::hCurSizeAll);
    EXPECT_EQ(diameter.GetStretchCursor(view.get(), 3, 0), FeatureTrackerBase::hCurSizeAll);
    diameter.SelectHandle(view.get(), 2);

    // While stretching an end the centre is the origin and the drawing's rotation the angle.
    trackertest::Driver rd(*view, radius);
    // Client y runs downwards, so the point (150, 100) of the drawing is pressed at (150, 200).
    ASSERT_EQ(rd.Press(150, 200), 1);
    gp_Pnt2d origin;
    // A starting value that is not a plausible answer shows whether the call really writes the
    // angle.
    double angle = 123;
    ASSERT_EQ(radius.GetTrackingSnapOrigin(view.get(), origin, angle), 1);
    ExpectPoint(origin, 100, 100);
    EXPECT_EQ(angle, paper->GetAngle());
    // Ends the stretch begun by the press, so that no drag is left open when the next tracker is
    // used.
    radius.CancelTrack(view.get());

    trackertest::Driver dd(*view, diameter);
    ASSERT_EQ(dd.Press(150, 200), 1);
    angle = 123;
    ASSERT_EQ(diameter.GetTrackingSnapOrigin(view.get(), origin, angle), 1);
    ExpectPoint(origin, 100, 100);
    EXPECT_EQ(angle, paper->GetAngle());
    diameter.CancelTrack(view.get());
}

// ---- Angular ----

TEST_F(CentredDimensionTrackerTest, AnAngularLineEndChangesOnlyTheArcsRadius)
{
    const int id = AddAngular();
    AngularDimension2dFeatureTracker tracker(&doc, id);
    ExpectPoint(HandleAt(tracker, 3), 180, 100, 1e-7);
    ExpectPoint(HandleAt(tracker, 4), 100, 180, 1e-7);
    // Only the pointer's distance from the centre counts, not its side: the targets give radii of
    // about 134.2, 40 and 67.1. The second is smaller than the 50 to the measured points, which
    // must not move even then.
    const gp_Pnt2d targets[] = {gp_Pnt2d(220, 160), gp_Pnt2d(100, 60), gp_Pnt2d(40, 130)};
    for (const gp_Pnt2d& to : targets) {
        SCOPED_TRACE(testing::Message() << to.X() << ", " << to.Y());
        ASSERT_EQ(DragHandle(tracker, 3, {}, to), 1);
        const auto* d = Get<AngularDimension2dFeature>(id);
        EXPECT_NEAR(d->GetRadius(), to.Distance(gp_Pnt2d(100, 100)), 1e-9);
        ExpectPoint(d->GetStartPoint(), 150, 100);
        ExpectPoint(d->GetEndPoint(), 100, 150);
        ExpectPoint(d->GetCenterPoint(), 100, 100);
    }
}

TEST_F(CentredDimensionTrackerTest, TheFirstAngularPointWithItsLineEndMovesTheArcByTheSameAmount)
{
    const int id = AddAngular();
    AngularDimension2dFeatureTracker tracker(&doc, id);
    // With both handles selected the arc keeps its distance from the point: moving the point 20
    // outwards takes the radius from 80 to 100, and the next drag, 30 inwards, takes it to 70.
    ASSERT_EQ(DragHandle(tracker, 0, {0, 3}, gp_Pnt2d(170, 100)), 1);
    ExpectPoint(Get<AngularDimension2dFeature>(id)->GetStartPoint(), 170, 100);
    EXPECT_NEAR(Get<AngularDimension2dFeature>(id)->GetRadius(), 100, 1e-9);
    ASSERT_EQ(DragHandle(tracker, 0, {0, 3}, gp_Pnt2d(140, 100)), 1);
    ExpectPoint(Get<AngularDimension2dFeature>(id)->GetStartPoint(), 140, 100);
    EXPECT_NEAR(Get<AngularDimension2dFeature>(id)->GetRadius(), 70, 1e-9);
}

TEST_F(CentredDimensionTrackerTest, TheAngularCentreWithShiftStaysOnTheBisector)
{
    const int id = AddAngular();
    AngularDimension2dFeatureTracker tracker(&doc, id);
    // With Shift the centre moves on the 45 degree line between the two legs. The pointer is (30,
    // 10) away, and (30 + 10) / 2 = 20 along each axis gives (120, 120).
    ASSERT_EQ(DragHandle(tracker, 2, {}, gp_Pnt2d(130, 110), true), 1);
    ExpectPoint(Get<AngularDimension2dFeature>(id)->GetCenterPoint(), 120, 120);
    // Without Shift the centre goes exactly where the pointer is.
    ASSERT_EQ(DragHandle(tracker, 2, {}, gp_Pnt2d(125, 95)), 1);
    ExpectPoint(Get<AngularDimension2dFeature>(id)->GetCenterPoint(), 125, 95);
}

// ---- Arc length ----

TEST_F(CentredDimensionTrackerTest, AnArcLengthPointMovesOnlyAlongItsRadius)
{
    const int id = AddArcLength();
    ArcDimension2dFeatureTracker tracker(&doc, id);
    ExpectPoint(HandleAt(tracker, 0), 150, 100, 1e-9);
    struct Case {
        gp_Pnt2d to, expected;
    };
    // The first point's radius is horizontal, so only the pointer's x has an effect: (150, 115)
    // falls back to (150, 100), and (160, 90) becomes (160, 100).
    const Case cases[] = {{gp_Pnt2d(150, 115), gp_Pnt2d(150, 100)}, {gp_Pnt2d(160, 90), gp_Pnt2d(160, 100)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.X() << ", " << c.to.Y());
        const gp_Pnt2d start = HandleAt(tracker, 0);
        // The targets are written for a handle at (150, 100). The aim is shifted by the handle's
        // present distance from there, which keeps what an earlier drag left behind out of the
        // offset.
        const gp_Pnt2d aim = c.to.Translated(gp_Vec2d(gp_Pnt2d(150, 100), start));
        const auto expected = ByHand<ArcDimension2dFeature>(id, [&](ArcDimension2dFeature* d) {
            return FeatureCreator::UpdateArcDimensionFeaturByStartPoint(d, c.expected);
        });
        ASSERT_EQ(DragHandle(tracker, 0, {}, aim), 1);
        ExpectRecord(id, *expected);
    }
}

TEST_F(CentredDimensionTrackerTest, TheArcLengthCentreKeepsTheMeasuredPoints)
{
    const int id = AddArcLength();
    ArcDimension2dFeatureTracker tracker(&doc, id);
    // A centre has to be equally far from both measured points, so it can only move on the line x
    // = y. The pointer's foot there is (85 + 95) / 2 = 90 in both coordinates.
    ASSERT_EQ(DragHandle(tracker, 2, {}, gp_Pnt2d(85, 95)), 1);
    const auto* d = Get<ArcDimension2dFeature>(id);
    ExpectPoint(d->GetCenterPoint(), 90, 90, 1e-9);
    // The radius follows from the kept points: (150, 100) is 60 across and 10 up from the new
    // centre, about 60.83 away.
    EXPECT_NEAR(d->GetRadius(), std::hypot(60, 10), 1e-9);
    gp_Pnt2d p1, p2;
    ASSERT_EQ(d->GetPoint(p1, p2), 1);
    ExpectPoint(p1, 150, 100, 1e-9);
    ExpectPoint(p2, 100, 150, 1e-9);
}

TEST_F(CentredDimensionTrackerTest, AnArcLengthLineDraggedAcrossTheChordFails)
{
    const int id = AddArcLength();
    ArcDimension2dFeatureTracker tracker(&doc, id);
    const gp_Pnt2d d1 = HandleAt(tracker, 3);
    const auto before = dimensiontest::Record(*doc.GetFeature(id));
    // Taken together with the record before the drag, so that a refusal can be shown to leave
    // neither a change nor an undo step.
    const int steps = UndoSteps();
    // 40 back along the middle direction: between the chord and the centre.
    EXPECT_EQ(DragHandle(tracker, 3, {}, d1.Translated(gp_Vec2d(-40 / std::sqrt(2.0), -40 / std::sqrt(2.0)))), 0);
    EXPECT_EQ(dimensiontest::Record(*doc.GetFeature(id)), before);
    EXPECT_EQ(UndoSteps(), steps);

    // 10 further out: the extension becomes the new distance from the first point.
    const gp_Pnt2d pointer(std::round(d1.X() + 7), std::round(d1.Y() + 7));
    // Its foot on the line through D1 in the middle direction (45 degrees).
    const double along = gp_Vec2d(d1, pointer).Dot(gp_Vec2d(1, 1)) / 2;
    // The direction (1, 1) has a squared length of 2, hence the division above. A pointer 7 away
    // in both x and y gives 14 / 2 = 7, and the foot lies 7 further in each coordinate.
    const gp_Pnt2d out(d1.X() + along, d1.Y() + along);
    const auto expected = ByHand<ArcDimension2dFeature>(id, [&](ArcDimension2dFeature* e) {
        return e->SetProjectionLength(gp_Pnt2d(150, 100).Distance(out)) &&
            FeatureCreator::UpdateArcDimensionFeature(e, 1, nullptr, 0);
    });
    ASSERT_EQ(DragHandle(tracker, 3, {}, pointer), 1);
    const auto* d = Get<ArcDimension2dFeature>(id);
    // Compared within a tolerance and not as a whole record, because the foot is worked out
    // separately here and may differ in its last digits.
    EXPECT_NEAR(d->GetProjectionLength(), expected->GetProjectionLength(), 1e-9);
    EXPECT_GT(d->GetProjectionLength(), 20);
    ExpectPoint(d->GetValueTextPoint(), expected->GetValueTextPoint().X(), expected->GetValueTextPoint().Y(), 1e-9);
}

TEST_F(CentredDimensionTrackerTest, CentredSnapOriginsAreTheCentre)
{
    const int a = AddAngular();
    const int l = AddArcLength();
    AngularDimension2dFeatureTracker angular(&doc, a);
    ArcDimension2dFeatureTracker arc(&doc, l);
    FeatureTrackerBase* trackers[] = {&angular, &arc};
    for (FeatureTrackerBase* t : trackers) {
        // The measured points and handle 5 snap about the centre; handle 3, an end of the
        // dimension line, offers no origin and returns 0.
        for (int handle : {0, 1, 5, 3}) {
            SCOPED_TRACE(testing::Message() << "handle " << handle);
            trackertest::Driver driver(*view, *t);
            const Gdiplus::PointF p = Client(HandleAt(*t, handle));
            ASSERT_EQ(driver.Press(p.X, p.Y), 1);
            // Makes sure that the press took hold of the intended handle and not a neighbour,
            // since the snap origin depends on which one is dragged.
            ASSERT_EQ(t->GetDragHandle(), handle);
            gp_Pnt2d origin;
            double angle = 0;
            const int result = t->GetTrackingSnapOrigin(view.get(), origin, angle);
            if (handle == 3) {
                EXPECT_EQ(result, 0);
            } else {
                ASSERT_EQ(result, 1);
                ExpectPoint(origin, 100, 100);
            }
            // The same tracker is pressed again in the next round, so this stretch has to be ended
            // first.
            t->CancelTrack(view.get());
        }
    }
}

TEST_F(CentredDimensionTrackerTest, CentredCursorsFollowTheRadiiAndTheMiddleDirection)
{
    AngularDimension2dFeatureTracker angular(&doc, AddAngular());
    // The ends of the dimension line move along their own radius: horizontal for the first leg,
    // vertical for the second.
    EXPECT_EQ(angular.GetStretchCursor(view.get(), 3, 0), FeatureTrackerBase::hCurSizeWE);
    EXPECT_EQ(angular.GetStretchCursor(view.get(), 4, 0), FeatureTrackerBase::hCurSizeNS);
    EXPECT_EQ(angular.GetStretchCursor(view.get(), 0, 0), FeatureTrackerBase::hCurSizeNESW);
    // With both measured points and one line end selected, even the line end left out of the
    // selection shows the cursor for moving everything.
    for (int h : {0, 1, 3})
        angular.SelectHandle(view.get(), h);
    EXPECT_EQ(angular.GetStretchCursor(view.get(), 4, 0), FeatureTrackerBase::hCurSizeAll);

    ArcDimension2dFeatureTracker arc(&doc, AddArcLength());
    EXPECT_EQ(arc.GetStretchCursor(view.get(), 0, 0), FeatureTrackerBase::hCurSizeWE);
    EXPECT_EQ(arc.GetStretchCursor(view.get(), 1, 0), FeatureTrackerBase::hCurSizeNS);
    // The dimension arc's ends move along the middle direction, 45 degrees.
    EXPECT_EQ(arc.GetStretchCursor(view.get(), 3, 0), FeatureTrackerBase::hCurSizeNESW);
    for (int h : {0, 1})
        arc.SelectHandle(view.get(), h);
    // Once both points are selected they no longer follow their own radii, which are horizontal
    // and vertical, but share the middle direction at 45 degrees. The centre shows the same
    // cursor.
    EXPECT_EQ(arc.GetStretchCursor(view.get(), 0, 0), FeatureTrackerBase::hCurSizeNESW);
    EXPECT_EQ(arc.GetStretchCursor(view.get(), 2, 0), FeatureTrackerBase::hCurSizeNESW);
}

TEST_F(CentredDimensionTrackerTest, TheSnapAngleOfRadiusAndDiameterIsTheDrawingsRotation)
{
    auto* part = new drawingtest::TestPart;
    part->SetDrawingName("P");
    // The rotation is set to a value other than zero so that the drawing's angle can be told from
    // a default.
    ASSERT_EQ(part->SetAngle(30), 1);
    ASSERT_NE(doc.AddDrawingFeature(part), -1);
    auto r = straightdimtest::Round<RadiusDimension2dFeature>(gp_Pnt2d(150, 100), gp_Pnt2d(100, 100));
    r.SetLayerID(layer);
    ASSERT_EQ(FeatureCreator::UpdateDimensionFeature(&r, nullptr, 0, 1.0, 1.0), 1);
    // Added to the rotated part directly instead of through the fixture's helpers, because the
    // snap angle has to come from the drawing that holds the dimension.
    const int id = doc.AddFeature(&r, part, 0);
    ASSERT_NE(id, -1);
    RadiusDimension2dFeatureTracker tracker(&doc, id);
    trackertest::Driver driver(*view, tracker);
    driver.tolerance = 0.5f;
    // The part's rotation means that the handle need not be at (150, 100) on the paper, so its
    // position is read from the tracker before it is turned into client coordinates.
    const Gdiplus::PointF p = Client(HandleAt(tracker, 0));
    ASSERT_EQ(driver.Press(p.X, p.Y), 1);
    ASSERT_EQ(tracker.GetDragHandle(), 0);
    gp_Pnt2d origin;
    double angle = 0;
    ASSERT_EQ(tracker.GetTrackingSnapOrigin(view.get(), origin, angle), 1);
    EXPECT_DOUBLE_EQ(angle, 30);
    // The expected origin is read from the centre handle for the same reason, and not written as
    // (100, 100).
    const gp_Pnt2d centre = HandleAt(tracker, 1);
    ExpectPoint(origin, centre.X(), centre.Y());
    tracker.CancelTrack(view.get());
}
