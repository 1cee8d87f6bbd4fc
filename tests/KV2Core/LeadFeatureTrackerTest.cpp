/*
 * Drags the handles of leads and balloons with a simulated mouse and reads back what each drag
 * stored. A test builds a feature from points, adds it, selects it to get a tracker, and moves
 * handles by number, where handle k stands for point k - 1. A lead with text has one more handle
 * after its points, for the underline or the free text. Drags change the stored feature, so later
 * expectations in a test start from where earlier drags left it.
 */
#include "Balloon2dFeature.h"
#include "Balloon2dFeatureTracker.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "GripTrackerTestUtil.h"
#include "Lead2dFeature.h"
#include "Lead2dFeatureTracker.h"

#include <initializer_list>
#include <memory>

using griptest::ExpectNear;
using griptest::GripTrackerTest;
using trackertest::Driver;
using trackertest::Keys;

namespace {

TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d out;
    for (const gp_Pnt2d& p : points)
        out.Append(p);
    return out;
}

struct LeadShape {
    // A view of the braced list, not a container: the list lives as long as the shape it
    // initialises, so a copy must not outlive that shape.
    std::initializer_list<gp_Pnt2d> points;
    const char* text = "ABCD";
    int underline = 1;
    int free = 0;
    TextAngleType angleType = TextAngleHorizontal;
    gp_Pnt2d textPoint = gp_Pnt2d(0, 0);
};

} // namespace

class LeadTrackerTest : public GripTrackerTest {
protected:
    // Returns the id under which the lead was added, or -1 when none could be created. The local
    // lead is gone on return, so tests reach the stored one through this id.
    int AddLead(const LeadShape& shape, const DrawingFeatureBase* drawing = nullptr)
    {
        std::unique_ptr<Lead2dFeature> lead(
            FeatureCreator::CreateLeadFeature(nullptr, CString(shape.text), Points(shape.points), shape.free, shape.textPoint));
        if (!lead)
            return -1;
        lead->SetTextHeight(5);
        lead->SetDistanceFromLastPoint(10);
        lead->SetWithUnderLine(shape.underline);
        lead->SetTextAngleType(shape.angleType);
        // Comes after the setters so that the text is placed from the height, distance, underline
        // and angle type just given.
        FeatureCreator::UpdateLeadFeature(lead.get());
        return Add(*lead, drawing);
    }
    const Lead2dFeature* Lead(int id) const { return Get<Lead2dFeature>(id); }
    // Adds a handle to the selection by pressing on it with shift held. The shift state outlives
    // this driver, so it is dropped right after the press; left on, the next drag would begin as
    // another shift click.
    void ShiftClick(FeatureTrackerBase& tracker, int handle)
    {
        Driver driver(*view, tracker);
        const Gdiplus::PointF p = Client(HandleAt(tracker, handle));
        Keys::shift = true;
        driver.Press(p.X, p.Y);
        Keys::shift = false;
    }

    FixedTextMeasurer measurer;
};

TEST_F(LeadTrackerTest, ALeadWithoutTextHasOnlyItsPointHandles)
{
    struct Case {
        int underline, free;
    };
    // All four pairs must give the same handles: with no text, neither the underline nor the free
    // text point at (250, 200) earns a fourth one.
    for (const Case& c : {Case{1, 0}, Case{1, 1}, Case{0, 1}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << "underline " << c.underline << ", free " << c.free);
        LeadShape shape{{gp_Pnt2d(100, 100), gp_Pnt2d(150, 150), gp_Pnt2d(200, 150)}};
        shape.text = "";
        shape.underline = c.underline;
        shape.free = c.free;
        shape.textPoint = gp_Pnt2d(250, 200);
        auto* tracker = Select<Lead2dFeatureTracker>(AddLead(shape));
        ASSERT_NE(tracker, nullptr);
        EXPECT_EQ(tracker->GetFirstHandle(), 1);
        EXPECT_EQ(tracker->GetLastHandle(), 3);
        gp_Pnt2d none;
        EXPECT_EQ(tracker->GetHandlePoint(view.get(), 4, none), 0);
        ExpectNear(HandleAt(*tracker, 3), gp_Pnt2d(200, 150));
    }
}

TEST_F(LeadTrackerTest, TheUnderlineHandleFollowsTheMouseUpAndDown)
{
    const int id = AddLead({{gp_Pnt2d(100, 100), gp_Pnt2d(150, 150)}});
    auto* tracker = Select<Lead2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    ASSERT_EQ(tracker->GetLastHandle(), 3);
    gp_Pnt2d textPoint;
    double angle, width, height, lineAngle, length;
    Lead2dFeature::GetLeadTextInfo(Lead(id), textPoint, angle, width, height, lineAngle, length);
    ASSERT_GT(length, 10.0);
    ASSERT_EQ(lineAngle, 0.0);
    const gp_Pnt2d underline = HandleAt(*tracker, 3);
    ExpectNear(underline, gp_Pnt2d(150 + length, 150));

    // A horizontal underline can only rise or fall, so a purely sideways drag changes nothing and
    // is refused. In the next drag the 10 in X is dropped and the 20 in Y moves the last point
    // from 150 to 170.
    ExpectRefused(*tracker, 3, gp_Pnt2d(underline.X() + 30, underline.Y()));
    ASSERT_EQ(Drag(*tracker, 3, gp_Pnt2d(underline.X() + 10, underline.Y() + 20)), 1);
    ExpectNear(Lead(id)->GetPoint(1), gp_Pnt2d(150, 170), 1e-6);
    ExpectNear(Lead(id)->GetPoint(0), gp_Pnt2d(100, 100), 0);
    // The rebuild placed the text from the moved point.
    ExpectNear(HandleAt(*tracker, 3), gp_Pnt2d(150 + length, 170), 1e-6);
}

TEST_F(LeadTrackerTest, ATextAlongTheLastSegmentTurnsItKeepingItsLength)
{
    LeadShape shape{{gp_Pnt2d(100, 100), gp_Pnt2d(160, 180)}};
    shape.angleType = TextAngleParallelToLastLine;
    const int id = AddLead(shape);
    auto* tracker = Select<Lead2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    ASSERT_EQ(tracker->GetLastHandle(), 3);
    // The segment from (100, 100) to (160, 180) is 60 by 80, so 100 long. Aimed at (300, 100) it
    // turns to lie along X and keeps that 100, which puts its end at (200, 100), not under the
    // mouse.
    ASSERT_EQ(Drag(*tracker, 3, gp_Pnt2d(300, 100)), 1);
    ExpectNear(Lead(id)->GetPoint(1), gp_Pnt2d(200, 100), 1e-6);
    ExpectNear(Lead(id)->GetPoint(0), gp_Pnt2d(100, 100), 0);
    // The aim is the fixed start of the segment, which gives no direction to turn to.
    ExpectRefused(*tracker, 3, gp_Pnt2d(100, 100));
}

TEST_F(LeadTrackerTest, AnUnderlineCarriedByItsSelectedPointIsNotDraggedAgain)
{
    struct Case {
        const char* name;
        TextAngleType type;
        std::set<int> selected; // besides the dragged handle 1 and the underline handle 4
    };
    // Each selection holds a point whose move already takes the underline along, so the offset
    // must not be applied for handle 4 as well. With horizontal text the last point goes from
    // (200, 150) to (210, 170); a second rise would leave it at 190.
    const Case cases[] = {
        {"horizontal, last point", TextAngleHorizontal, {3}},
        {"along the segment, last point", TextAngleParallelToLastLine, {3}},
        {"along the segment, the point before", TextAngleParallelToLastLine, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeadShape shape{{gp_Pnt2d(100, 100), gp_Pnt2d(150, 100), gp_Pnt2d(200, 150)}};
        shape.angleType = c.type;
        const int id = AddLead(shape);
        const TColgp_SequenceOfPnt2d before = Lead(id)->GetPointArray();
        auto* tracker = Select<Lead2dFeatureTracker>(id);
        ASSERT_NE(tracker, nullptr);
        ShiftClick(*tracker, 1);
        for (int handle : c.selected)
            ShiftClick(*tracker, handle);
        ShiftClick(*tracker, 4);
        ASSERT_EQ(tracker->GetSelectedHandles().size(), c.selected.size() + 2);
        ASSERT_EQ(Drag(*tracker, 1, gp_Pnt2d(110, 120)), 1);
        for (int handle = 1; handle <= 3; ++handle) {
            SCOPED_TRACE(handle);
            const bool moved = handle == 1 || c.selected.count(handle);
            ExpectNear(Lead(id)->GetPoint(handle - 1),
                gp_Pnt2d(before.Value(handle).X() + (moved ? 10 : 0), before.Value(handle).Y() + (moved ? 20 : 0)),
                1e-6);
        }
    }
}

TEST_F(LeadTrackerTest, TheUnderlineSelectedAloneIsDraggedByTheOffset)
{
    const int id = AddLead({{gp_Pnt2d(100, 100), gp_Pnt2d(150, 100), gp_Pnt2d(200, 150)}});
    auto* tracker = Select<Lead2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    ShiftClick(*tracker, 1);
    ShiftClick(*tracker, 4);
    // Handle 3 is not selected, so the last point moves on account of the underline alone and
    // takes only the vertical part of the offset (10, 20).
    ASSERT_EQ(Drag(*tracker, 1, gp_Pnt2d(110, 120)), 1);
    ExpectNear(Lead(id)->GetPoint(0), gp_Pnt2d(110, 120), 1e-6);
    ExpectNear(Lead(id)->GetPoint(1), gp_Pnt2d(150, 100), 0);
    // The underline aimed 20 up from its own start: the last point rises by as much.
    ExpectNear(Lead(id)->GetPoint(2), gp_Pnt2d(200, 170), 1e-6);
}

TEST_F(LeadTrackerTest, TheFreeTextHandleAlwaysSucceeds)
{
    LeadShape shape{{gp_Pnt2d(100, 100), gp_Pnt2d(150, 150)}};
    shape.free = 1;
    shape.textPoint = gp_Pnt2d(250, 200);
    const int id = AddLead(shape);
    auto* tracker = Select<Lead2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    ASSERT_EQ(tracker->GetLastHandle(), 3);
    ExpectNear(HandleAt(*tracker, 3), gp_Pnt2d(250, 200));
    ASSERT_EQ(Drag(*tracker, 3, gp_Pnt2d(300, 50)), 1);
    ExpectNear(Lead(id)->GetTextPoint(), gp_Pnt2d(300, 50));
    ExpectNear(Lead(id)->GetPoint(1), gp_Pnt2d(150, 150), 0);

    // Selected with a point, the text follows by the offset.
    ShiftClick(*tracker, 1);
    ShiftClick(*tracker, 3);
    ASSERT_EQ(Drag(*tracker, 1, gp_Pnt2d(90, 80)), 1);
    ExpectNear(Lead(id)->GetTextPoint(), gp_Pnt2d(290, 30));
    // This would lay the first point on the second and is refused, while the text handle may go to
    // the same spot below.
    ExpectRefused(*tracker, 1, gp_Pnt2d(150, 150));

    // Even onto a point of the lead.
    tracker = Select<Lead2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    ASSERT_EQ(Drag(*tracker, 3, gp_Pnt2d(150, 150)), 1);
    ExpectNear(Lead(id)->GetTextPoint(), gp_Pnt2d(150, 150));
}

TEST_F(LeadTrackerTest, APointOfALeadOnTheTurnedPartIsSetInItsCoordinates)
{
    const int id = AddLead({{gp_Pnt2d(0, 0), gp_Pnt2d(40, 20), gp_Pnt2d(80, 20)}}, part);
    auto* tracker = Select<Lead2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    ExpectNear(HandleAt(*tracker, 2), World(gp_Pnt2d(40, 20), part));
    const gp_Pnt2d to(210, 120);
    ASSERT_EQ(Drag(*tracker, 2, to), 1);
    // The mouse position is snapped in world coordinates first and converted to the part
    // afterwards, so the expected point has to go through both steps in that order.
    ExpectNear(Lead(id)->GetPoint(1), Local(Snapped(to), part), 1e-9);
    ExpectRefused(*tracker, 2, World(gp_Pnt2d(0, 0), part));
}

TEST_F(LeadTrackerTest, BalloonHandleKSetsLeadPointKMinusOne)
{
    std::unique_ptr<Balloon2dFeature> balloon(FeatureCreator::CreateBalloonFeature(nullptr, CString("1"),
        Points({gp_Pnt2d(100, 100), gp_Pnt2d(150, 150), gp_Pnt2d(250, 150)})));
    ASSERT_NE(balloon, nullptr);
    const int id = Add(*balloon);
    auto* tracker = Select<Balloon2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetFirstHandle(), 1);
    EXPECT_EQ(tracker->GetLastHandle(), 3);
    EXPECT_EQ(tracker->GetStretchCursor(view.get(), 2, 0), FeatureTrackerBase::hCurSizeNESW);
    ExpectNear(HandleAt(*tracker, 1), gp_Pnt2d(100, 100));

    ASSERT_EQ(Drag(*tracker, 1, gp_Pnt2d(80, 60)), 1);
    ExpectNear(Get<Balloon2dFeature>(id)->GetLeadPoint(0), gp_Pnt2d(80, 60));
    ASSERT_EQ(Drag(*tracker, 3, gp_Pnt2d(300, 200)), 1);
    ExpectNear(Get<Balloon2dFeature>(id)->GetLeadPoint(2), gp_Pnt2d(300, 200));
    ExpectNear(Get<Balloon2dFeature>(id)->GetLeadPoint(1), gp_Pnt2d(150, 150), 0);
    // The first point now stands at (80, 60), so a refusal here shows that the current points are
    // compared, not those the balloon was created with.
    ExpectRefused(*tracker, 2, gp_Pnt2d(80, 60));

    ShiftClick(*tracker, 2);
    ShiftClick(*tracker, 3);
    // Both handles move by (10, -10): the grabbed one lands on the mouse, the other goes from
    // (300, 200) to (310, 190).
    ASSERT_EQ(Drag(*tracker, 2, gp_Pnt2d(160, 140)), 1);
    ExpectNear(Get<Balloon2dFeature>(id)->GetLeadPoint(1), gp_Pnt2d(160, 140));
    ExpectNear(Get<Balloon2dFeature>(id)->GetLeadPoint(2), gp_Pnt2d(310, 190));
}
