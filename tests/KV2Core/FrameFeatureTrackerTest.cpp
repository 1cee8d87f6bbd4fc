// The frame trackers of texts, images and OLE objects, hatches and placed components.

#include "FrameTrackerTestUtil.h"

#include "CalculateFeatureBox.h"
#include "DocumentFeatureTestUtil.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureTracker.h"
#include "GdiplusImage.h"
#include "GroupComponentTestUtil.h"
#include "Hatch2dFeature.h"
#include "Hatch2dFeatureTracker.h"
#include "Image2dFeature.h"
#include "Image2dFeatureTracker.h"
#include "OleObject2dFeature.h"
#include "RegionTestUtil.h"
#include "Text2dFeature.h"
#include "Text2dFeatureTracker.h"

#include <QImage>

#include <cmath>
#include <typeinfo>
#include <vector>

using frametest::ExpectNear;
using frametest::FrameTrackerTest;
using trackertest::Driver;
using trackertest::Keys;

// The record is a line throughout, so the type passed in, not the stored feature, decides the
// tracker. Comparing typeid demands the exact class, where a dynamic_cast would also accept a
// derived one.
TEST_F(FrameTrackerTest, TheFactoryMakesTheFrameTrackerOfEachType)
{
    const int id = AddLine(0, 0, 10, 0);
    struct Case {
        FeatureType type;
        const std::type_info& tracker;
    };
    const Case cases[] = {
        {FeatureTypeText, typeid(Text2dFeatureTracker)},
        {FeatureTypeHatch, typeid(Hatch2dFeatureTracker)},
        {FeatureTypeDrawGroup, typeid(RectFeatureTracker)},
        {FeatureTypeDrawComponent, typeid(DrawComponent2dFeatureTracker)},
        {FeatureTypeImage, typeid(Image2dFeatureTracker)},
        {FeatureTypeOleObject, typeid(Image2dFeatureTracker)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FeatureTrackerBase> tracker(CreateFeatureTracker(&doc, id, c.type));
        ASSERT_NE(tracker, nullptr) << c.type;
        EXPECT_EQ(typeid(*tracker), c.tracker) << c.type;
        EXPECT_EQ(tracker->GetFeatureRecordID(), id);
    }
}

// ---- Texts ----

class TextTrackerTest : public FrameTrackerTest {
protected:
    // A text "AB" of height 5 at the point, aligned lower left, in a layout box 40 × 30.
    int AddText(const gp_Pnt2d& point, double angle = 0, const DrawingFeatureBase* drawing = nullptr,
        LocateAlignment alignment = LocateBottomLeft)
    {
        Text2dFeature text;
        text.SetText("AB");
        text.SetPoint(point);
        text.SetAlignment(alignment);
        text.SetTextHeight(5);
        text.SetLayoutWidth(40);
        text.SetLayoutHeight(30);
        text.SetAngle(angle);
        return Add(text, drawing);
    }
    const Text2dFeature* Text(int id) const { return dynamic_cast<const Text2dFeature*>(doc.GetFeature(id)); }
    // The first corner in the text's own coordinates. In a scaled drawing it differs from handle
    // 0, which is given in world coordinates.
    static gp_Pnt2d LowerLeft(const Text2dFeature* text)
    {
        TColgp_SequenceOfPnt2d bounds;
        text->GetBounds(bounds);
        return bounds(1);
    }
};

// Track mode 0 is a stretch, 1 a move, and -1 means there is no such handle. Handles 0 to 7 lie on
// the frame and 8 is its centre. The second argument selects the pass: on the first one a frame
// handle may stretch, on the other it moves. Only the combination of an angle and unequal scales
// takes the stretch away.
TEST_F(TextTrackerTest, ATextStretchesUnturnedOrInADrawingOfEqualScalesAndOtherwiseOnlyMoves)
{
    const DrawingFeatureBase* unequal = AddPart("2:1", 0, gp_Pnt2d(0, 0), 2, 1);
    const DrawingFeatureBase* equal = AddPart("1:1", 0, gp_Pnt2d(0, 0));
    struct Case {
        const char* name;
        const DrawingFeatureBase* drawing;
        double angle;
        int firstPass;
    };
    const Case cases[] = {
        {"unturned, unequal scales", unequal, 0, 0},
        {"turned, unequal scales", unequal, 30, 1},
        {"turned, equal scales", equal, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text2dFeatureTracker tracker(&doc, AddText(gp_Pnt2d(20, 100), c.angle, c.drawing));
        EXPECT_EQ(tracker.GetLastHandle(), 8);
        for (int handle = 0; handle < 8; ++handle) {
            EXPECT_EQ(tracker.GetHandleTrackMode(handle, 1), c.firstPass) << handle;
            EXPECT_EQ(tracker.GetHandleTrackMode(handle, 0), 1) << handle;
        }
        EXPECT_EQ(tracker.GetHandleTrackMode(8, 1), 1);
        EXPECT_EQ(tracker.GetHandleTrackMode(8, 0), 1);
        EXPECT_EQ(tracker.GetHandleTrackMode(9, 1), -1);
    }
}

// The text's local box runs from 20 to 60 in x, so its right edge is drawn at 120. Dragging that
// edge to 200 takes the drawn width from 80 to 160, a factor of 2, which is applied to the local
// width: 40 becomes 80. The layout height and the letter height of 5 stay, since an edge stretches
// the box and not the letters.
TEST_F(TextTrackerTest, TheRightEdgeAtTwiceTheWidthDoublesTheLayoutWidthAndKeepsTheLeftEdge)
{
    // World x is twice local x: the frame runs from 40 to 120.
    const DrawingFeatureBase* part = AddPart("2:1", 0, gp_Pnt2d(0, 0), 2, 1);
    const int id = AddText(gp_Pnt2d(20, 100), 0, part);
    Text2dFeatureTracker tracker(&doc, id);
    ExpectNear(HandlePoint(tracker, 0), gp_Pnt2d(40, 100));
    ExpectNear(HandlePoint(tracker, 5), gp_Pnt2d(120, 115));
    ExpectNear(HandlePoint(tracker, 8), gp_Pnt2d(80, 115));
    ASSERT_EQ(DragHandle(tracker, 5, gp_Pnt2d(200, 115)), 1);
    EXPECT_NEAR(Text(id)->GetLayoutWidth(), 80, 1e-9);
    EXPECT_NEAR(Text(id)->GetLayoutHeight(), 30, 1e-9);
    EXPECT_NEAR(Text(id)->GetTextHeight(), 5, 1e-12);
    ExpectNear(LowerLeft(Text(id)), gp_Pnt2d(20, 100));
}

// The insertion point of a centred text is the middle of its box, so a new width alone would move
// both edges. Widening from 40 to 60 while the right edge stays at 220 therefore has to shift the
// point by half the growth, from 200 to 190.
TEST_F(TextTrackerTest, AnEdgeOfACentredTextKeepsTheOppositeEdge)
{
    const int id = AddText(gp_Pnt2d(200, 100), 0, nullptr, LocateMiddleCenter);
    Text2dFeatureTracker tracker(&doc, id);
    // The box from (180, 85) to (220, 115); the left edge to 160.
    ASSERT_EQ(DragHandle(tracker, 7, gp_Pnt2d(160, 100)), 1);
    EXPECT_NEAR(Text(id)->GetLayoutWidth(), 60, 1e-9);
    ExpectNear(HandlePoint(tracker, 2), gp_Pnt2d(220, 115));
    ExpectNear(Text(id)->GetPoint(), gp_Pnt2d(190, 100));
}

// With Shift the larger of the two factors serves both directions: 40 × 2.5 = 100 and 30 × 2.5 =
// 75. Without it each direction has its own factor, so the height becomes 30 × 2 = 60. Images work
// the other way round, see FrameDragsSetTheSizesAndTheAlignedPoint.
TEST_F(TextTrackerTest, ACornerKeepsTheProportionsOnlyWhileShiftIsHeld)
{
    struct Case {
        bool shift;
        double width, height;
    };
    // Corner 2 from (140, 130) to (200, 160): 2.5 in width, 2 in height.
    const Case cases[] = {{true, 100, 75}, {false, 100, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift ? "Shift" : "no Shift");
        const int id = AddText(gp_Pnt2d(100, 100));
        Text2dFeatureTracker tracker(&doc, id);
        Keys keys;
        ASSERT_EQ(DragHandle(tracker, 2, gp_Pnt2d(200, 160), c.shift), 1);
        EXPECT_NEAR(Text(id)->GetLayoutWidth(), c.width, 1e-9);
        EXPECT_NEAR(Text(id)->GetLayoutHeight(), c.height, 1e-9);
        ExpectNear(LowerLeft(Text(id)), gp_Pnt2d(100, 100));
        // Both cases put their text in the same place, so this one goes before the next is added.
        ASSERT_EQ(doc.DeleteFeature(id, 0), 1);
    }
}

// Handle 8 starts at (120, 115), the middle of the 40 × 30 box. The press selects a move, and a
// stretch asked for during it is refused with 0. Ending the drag at (150, 150) shifts the whole
// text by (30, 35) without touching its size.
TEST_F(TextTrackerTest, TheCentreHandleOnlyMoves)
{
    const int id = AddText(gp_Pnt2d(100, 100));
    Text2dFeatureTracker tracker(&doc, id);
    Driver driver(*view, tracker);
    const Gdiplus::PointF centre = Client(HandlePoint(tracker, 8));
    ASSERT_EQ(driver.Press(centre.X, centre.Y), 1);
    EXPECT_EQ(tracker.GetDragHandle(), 8);
    EXPECT_EQ(tracker.GetTrackMode(), 1);
    // OnStretch changes the feature it is handed, so it gets a copy; the stored text changes only
    // through EndTrack.
    std::unique_ptr<Feature2dBase> copy(Text(id)->CopyObject(Feature2dBase::CopyAllParts));
    EXPECT_EQ(tracker.OnStretch(view.get(), gp_Pnt2d(200, 200), copy.get()), 0);
    ASSERT_EQ(tracker.EndTrack(view.get(), gp_Pnt2d(150, 150)), 1);
    ExpectNear(HandlePoint(tracker, 8), gp_Pnt2d(150, 150));
    EXPECT_NEAR(Text(id)->GetLayoutWidth(), 40, 1e-9);
}

// ---- Images and OLE objects ----

class ImageTrackerTest : public FrameTrackerTest {
protected:
    // A 60 × 40 picture at the point with the alignment.
    int AddImage(const gp_Pnt2d& point, LocateAlignment alignment = LocateBottomLeft, double angle = 0,
        const DrawingFeatureBase* drawing = nullptr)
    {
        Image2dFeature image;
        image.SetPoint(point);
        image.SetAlignment(alignment);
        image.SetWidth(60);
        image.SetHeight(40);
        image.SetAngle(angle);
        QImage red(4, 3, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // The fixture owns the bitmaps. They are held by pointer, so a growing vector does not
        // move them and the address given to SetImage stays valid while the fixture lives.
        pictures.push_back(std::make_unique<Gdiplus::Bitmap>(red));
        image.SetImage(pictures.back().get());
        return Add(image, drawing);
    }
    const Image2dFeature* Image(int id) const { return dynamic_cast<const Image2dFeature*>(doc.GetFeature(id)); }

    std::vector<std::unique_ptr<Gdiplus::Image>> pictures;
};

// For a picture, a corner keeps the proportions unless Shift is held, the reverse of a text.
// Dragging corner 2 to (220, 150) gives the factors 120 / 60 = 2 and 50 / 40 = 1.25; the larger
// one makes the size 120 × 80, while Shift gives 120 × 50. Edge handles change one size whatever
// the proportions. The insertion point follows the alignment: with the right edge at 190, the
// centre lies at (100 + 190) / 2 = 145.
TEST_F(ImageTrackerTest, FrameDragsSetTheSizesAndTheAlignedPoint)
{
    struct Case {
        const char* name;
        LocateAlignment alignment;
        int handle;
        gp_Pnt2d to;
        bool shift;
        double width, height;
        gp_Pnt2d point;
    };
    // The picture from (100, 100) to (160, 140) in every case.
    const Case cases[] = {
        {"a corner scales both alike", LocateBottomLeft, 2, gp_Pnt2d(220, 150), false, 120, 80, gp_Pnt2d(100, 100)},
        {"with Shift freely", LocateBottomLeft, 2, gp_Pnt2d(220, 150), true, 120, 50, gp_Pnt2d(100, 100)},
        {"the right edge only the width", LocateBottomLeft, 5, gp_Pnt2d(190, 120), false, 90, 40,
            gp_Pnt2d(100, 100)},
        {"a centred one takes the new centre", LocateMiddleCenter, 5, gp_Pnt2d(190, 120), false, 90, 40,
            gp_Pnt2d(145, 120)},
        {"the lower right one follows its corner", LocateBottomRight, 7, gp_Pnt2d(70, 120), false, 90, 40,
            gp_Pnt2d(160, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The insertion point that puts the picture's lower left at (100, 100).
        const gp_Pnt2d at = c.alignment == LocateMiddleCenter ? gp_Pnt2d(130, 120)
            : c.alignment == LocateBottomRight                ? gp_Pnt2d(160, 100)
                                                              : gp_Pnt2d(100, 100);
        const int id = AddImage(at, c.alignment);
        Image2dFeatureTracker tracker(&doc, id);
        // Whatever the alignment, the drag must start from the same frame, or the expected sizes
        // below would not apply.
        ExpectNear(HandlePoint(tracker, 0), gp_Pnt2d(100, 100));
        ExpectNear(HandlePoint(tracker, 8), gp_Pnt2d(130, 120));
        Keys keys;
        ASSERT_EQ(DragHandle(tracker, c.handle, c.to, c.shift), 1);
        EXPECT_NEAR(Image(id)->GetWidth(), c.width, 1e-9);
        EXPECT_NEAR(Image(id)->GetHeight(), c.height, 1e-9);
        ExpectNear(Image(id)->GetPoint(), c.point);
        ASSERT_EQ(doc.DeleteFeature(id, 0), 1);
    }
}

// OLE objects have no tracker class of their own; the image tracker must store the result in them
// too. Moving the right edge from 160 to 190 makes the width 90 and leaves the height at 40.
TEST_F(ImageTrackerTest, AnOleObjectTakesTheSameStretch)
{
    OleObject2dFeature ole;
    ole.SetPoint(gp_Pnt2d(100, 100));
    ole.SetWidth(60);
    ole.SetHeight(40);
    const int id = Add(ole);
    ASSERT_GT(id, 0);
    Image2dFeatureTracker tracker(&doc, id);
    ASSERT_EQ(DragHandle(tracker, 5, gp_Pnt2d(190, 120)), 1);
    const auto* stored = dynamic_cast<const OleObject2dFeature*>(doc.GetFeature(id));
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->GetWidth(), 90, 1e-9);
    EXPECT_NEAR(stored->GetHeight(), 40, 1e-9);
}

// Doubling x turns a rectangle at 30 degrees into a parallelogram. Its sides, about (52, 30) and
// (-20, 34.6), become (104, 30) and (-40, 34.6), whose dot product is far from 0. The handles must
// instead sit on the rectangle that is drawn. No stretch is offered there: every handle, corners
// included, moves the picture.
TEST_F(ImageTrackerTest, ATurnedImageInADrawingOfUnequalScalesHasItsHandlesOnTheDrawnPictureAndOnlyMoves)
{
    const DrawingFeatureBase* part = AddPart("2:1", 0, gp_Pnt2d(0, 0), 2, 1);
    const int id = AddImage(gp_Pnt2d(50, 100), LocateBottomLeft, 30, part);
    Image2dFeatureTracker tracker(&doc, id);
    // The picture as drawn is a rectangle again: the plain conversion of its corners is not.
    const gp_Pnt2d q1 = HandlePoint(tracker, 0), q2 = HandlePoint(tracker, 1), q4 = HandlePoint(tracker, 3);
    EXPECT_NEAR(gp_Vec2d(q1, q2).Dot(gp_Vec2d(q1, q4)), 0, 1e-6);
    const TColgp_SequenceOfPnt2d* outline = doc.GetFeaturePoints(id);
    ASSERT_NE(outline, nullptr);
    // The sequence counts from 1: points 1, 2 and 4 are the corners that belong to handles 0, 1
    // and 3.
    gp_Pnt2d p1, p2, p4;
    view->ConvertPointLocalToWorld(part, outline->Value(1), p1);
    view->ConvertPointLocalToWorld(part, outline->Value(2), p2);
    view->ConvertPointLocalToWorld(part, outline->Value(4), p4);
    EXPECT_GT(std::fabs(gp_Vec2d(p1, p2).Dot(gp_Vec2d(p1, p4))), 1.0);
    for (int handle = 0; handle <= 8; ++handle) {
        EXPECT_EQ(tracker.GetHandleTrackMode(handle, 1), 1) << handle;
        EXPECT_EQ(tracker.GetHandleTrackMode(handle, 0), 1) << handle;
    }
    // A corner press starts a move.
    Driver driver(*view, tracker);
    const Gdiplus::PointF corner = Client(q2);
    ASSERT_EQ(driver.Press(corner.X, corner.Y), 1);
    EXPECT_EQ(tracker.GetTrackMode(), 1);
    EXPECT_EQ(tracker.CancelTrack(view.get()), 1);
}

// The factor comes from the tracker's frame, not from the copy: the right edge goes from 160 to
// 130, which halves the width of 60. For the copy that would mean 5e-8, which SetWidth refuses.
// The copy keeps 1e-7, and the stretch still counts as done, unlike a component whose scale is
// refused.
TEST_F(ImageTrackerTest, ASizeThatWouldFallBelowTheToleranceKeepsItsValue)
{
    const int id = AddImage(gp_Pnt2d(100, 100));
    Image2dFeatureTracker tracker(&doc, id);
    Driver driver(*view, tracker);
    const Gdiplus::PointF edge = Client(HandlePoint(tracker, 5));
    ASSERT_EQ(driver.Press(edge.X, edge.Y), 1);
    ASSERT_EQ(tracker.GetDragHandle(), 5);
    // A copy of the smallest width the image takes; the drag halves the frame.
    std::unique_ptr<Image2dFeature> copy(static_cast<Image2dFeature*>(Image(id)->CopyObject(Feature2dBase::CopyAllParts)));
    ASSERT_EQ(copy->SetWidth(1e-7), 1);
    EXPECT_EQ(tracker.OnStretch(view.get(), gp_Pnt2d(130, 120), copy.get()), 1);
    EXPECT_EQ(copy->GetWidth(), 1e-7);
    EXPECT_NEAR(copy->GetHeight(), 40, 1e-9);
    // The stretch was applied to the copy by hand, so the drag is dropped without storing
    // anything.
    tracker.CancelTrack(view.get());
}

// ---- Hatches ----

class HatchTrackerTest : public FrameTrackerTest {
protected:
    int AddHatch(const Region2dFeature& region)
    {
        // The pattern is added to the document with the first hatch, and later hatches of the same
        // test reuse its number.
        if (pattern == -1) {
            const LineHatchPattern lines = docfeaturetest::LinePattern("lines", 2.0);
            pattern = doc.AddHatchPattern(&lines);
        }
        Hatch2dFeature hatch = docfeaturetest::UserHatch(pattern, static_cast<int>(layer));
        hatch.SetOuterRegion(&region);
        return Add(hatch);
    }
    const Hatch2dFeature* Hatch(int id) const { return dynamic_cast<const Hatch2dFeature*>(doc.GetFeature(id)); }

    // -1 until AddHatch has put a pattern into the document.
    LONG pattern = -1;
};

// The boundary's slanted side is the line x + y = 300. The point (170, 200) is about 49 away from
// it but on the frame's top edge, so only the frame can catch it; (180, 170) is 20 or more from
// both and must miss. HitTest answers -2 for a hit that is on no handle, with mode 1 for a move,
// and -1 for a miss.
TEST_F(HatchTrackerTest, AHatchMissedByTheBoundaryPickMovesFromItsFrameAndStretchesFromItsHandles)
{
    // A triangle: the frame's upper right is far from its boundary.
    const Region2dFeature triangle =
        regiontest::LineRegion({gp_Pnt2d(100, 100), gp_Pnt2d(200, 100), gp_Pnt2d(100, 200), gp_Pnt2d(100, 100)});
    const int id = AddHatch(triangle);
    ASSERT_GT(id, 0);
    Hatch2dFeatureTracker tracker(&doc, id);
    int mode = -1;
    // On the boundary, on the frame's top edge, and inside the frame away from both.
    EXPECT_EQ(tracker.HitTest(view.get(), Client(gp_Pnt2d(150, 150)), 5.0f, mode, 1), -2);
    EXPECT_EQ(tracker.HitTest(view.get(), Client(gp_Pnt2d(170, 200)), 5.0f, mode, 1), -2);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(tracker.HitTest(view.get(), Client(gp_Pnt2d(180, 170)), 5.0f, mode, 1), -1);

    Driver driver(*view, tracker);
    const Gdiplus::PointF from = Client(gp_Pnt2d(170, 200));
    ASSERT_EQ(driver.Press(from.X, from.Y), 1);
    driver.MoveTo(from.X + 10, from.Y);
    ASSERT_EQ(driver.Release(from.X + 10, from.Y), 1);
    // The drag of 10 to the right took the whole frame along: its lower left went from 100 to 110.
    ExpectNear(HandlePoint(tracker, 0), gp_Pnt2d(110, 100));

    // Handle 2 lies away from the hatch: a stretch to twice the size.
    ASSERT_EQ(DragHandle(tracker, 2, gp_Pnt2d(310, 300)), 1);
    ExpectNear(HandlePoint(tracker, 2), gp_Pnt2d(310, 300));
    EXPECT_EQ(Hatch(id)->IsValidRegion(), 1);
}

// A region is joined while the gap between its ends stays within a tolerance: 9e-8 passes, twice
// that does not. The stretch must fail as a whole then, with no preview, no undo step and the
// frame where it was.
TEST_F(HatchTrackerTest, AStretchThatWouldMakeTheRegionInvalidFailsAndLeavesTheHatch)
{
    // The last edge ends 9e-8 short of the first: joined, until a stretch doubles the gap.
    const Region2dFeature open = regiontest::LineRegion(
        {gp_Pnt2d(100, 100), gp_Pnt2d(200, 100), gp_Pnt2d(200, 150), gp_Pnt2d(100, 150), gp_Pnt2d(100, 100 + 9e-8)});
    ASSERT_EQ(open.IsValidConnection(), 1);
    const int id = AddHatch(open);
    ASSERT_GT(id, 0);
    Hatch2dFeatureTracker tracker(&doc, id);
    // The view is painted before the drag, as the picture to compare with while dragging.
    ASSERT_EQ(view->DrawView(nullptr), 1);
    const QImage painted = window.front;
    Driver driver(*view, tracker);
    // The bottom edge, about the top one: y scale 2.
    const Gdiplus::PointF from = Client(HandlePoint(tracker, 4));
    // The frame is 50 high, from 100 to 150. Pulling the bottom edge down to 50 makes it 100 high,
    // so the gap grows to 1.8e-7.
    ASSERT_EQ(driver.Press(from.X, from.Y), 1);
    const Gdiplus::PointF to = Client(gp_Pnt2d(150, 50));
    driver.MoveTo(to.X, to.Y);
    // The region is already invalid during the drag, so no preview may appear: the window must
    // show the same pixels as before the press.
    EXPECT_TRUE(window.front == painted);
    const int steps = UndoSteps();
    EXPECT_EQ(tracker.EndTrack(view.get(), gp_Pnt2d(150, 50)), 0);
    EXPECT_EQ(UndoSteps(), steps);
    ExpectNear(HandlePoint(tracker, 0), gp_Pnt2d(100, 100));
    ExpectNear(HandlePoint(tracker, 2), gp_Pnt2d(200, 150));

    // A stretch that keeps the gap small enough goes through.
    ASSERT_EQ(DragHandle(tracker, 5, gp_Pnt2d(250, 125)), 1);
    ExpectNear(HandlePoint(tracker, 2), gp_Pnt2d(250, 150));
}

// ---- Placed components ----

class ComponentTrackerTest : public FrameTrackerTest {
protected:
    // A definition whose box runs from (0, 0) to (w, h).
    long AddDefine(const char* name, double w, double h)
    {
        // One diagonal is enough, since its two ends are opposite corners of the box.
        const Line2dFeature diagonal = grouptest::Line(0, 0, w, h, static_cast<int>(layer));
        DrawComponent2dFeatureDefine define = grouptest::Define(name, {&diagonal});
        return doc.AddDrawComponentDefine(&define);
    }
    int AddComponent(long define, const gp_Pnt2d& origin, double angle, double sx = 1, double sy = 1)
    {
        DrawComponent2dFeature component =
            grouptest::Component(define, origin.X(), origin.Y(), angle, sx, sy, static_cast<int>(layer));
        return Add(component);
    }
    const DrawComponent2dFeature* Component(int id) const
    {
        return dynamic_cast<const DrawComponent2dFeature*>(doc.GetFeature(id));
    }
};

// Handles follow the component's own axes, not the world's. Its right edge points upwards after
// the turn, so handle 5 sits at (90, 140), and dragging it to 180 stretches the length from 40 to
// 80. That is a factor of 2 in the component's x scale; the y scale stays 1. Handle 8 lies on the
// origin here, not on the centre as with texts and images.
TEST_F(ComponentTrackerTest, AFrameHandleScalesAboutTheOppositeSideOfTheRealOutline)
{
    // Turned by 90°: the outline (100, 100), (100, 140), (80, 140), (80, 100). Scaling the
    // frame along the world's x would move the origin to 110; the outline puts it back.
    const long define = AddDefine("bar", 40, 20);
    ASSERT_NE(define, -1);
    const int id = AddComponent(define, gp_Pnt2d(100, 100), 90);
    ASSERT_GT(id, 0);
    DrawComponent2dFeatureTracker tracker(&doc, id);
    ExpectNear(HandlePoint(tracker, 1), gp_Pnt2d(100, 140));
    ExpectNear(HandlePoint(tracker, 8), gp_Pnt2d(100, 100));
    ExpectNear(HandlePoint(tracker, 5), gp_Pnt2d(90, 140));
    ASSERT_EQ(DragHandle(tracker, 5, gp_Pnt2d(90, 180)), 1);
    EXPECT_NEAR(Component(id)->GetScaleX(), 2, 1e-9);
    EXPECT_NEAR(Component(id)->GetScaleY(), 1, 1e-9);
    ExpectNear(Component(id)->GetOrigin(), gp_Pnt2d(100, 100));
    ExpectNear(HandlePoint(tracker, 2), gp_Pnt2d(80, 180));

    // A corner of an unturned one, about the opposite corner.
    const int plain = AddComponent(define, gp_Pnt2d(200, 50), 0);
    DrawComponent2dFeatureTracker second(&doc, plain);
    ASSERT_EQ(DragHandle(second, 0, gp_Pnt2d(160, 30)), 1);
    ExpectNear(HandlePoint(second, 2), gp_Pnt2d(240, 70));
    ExpectNear(HandlePoint(second, 0), gp_Pnt2d(160, 30));
    EXPECT_NEAR(Component(plain)->GetScaleX(), 2, 1e-9);
}

// The box runs from (100, 100) to (300, 200). Moving its right edge from 300 to 150 leaves a
// quarter of the width, so the x scale would be 5e-8. The component refuses that, and the whole
// stretch fails with 0 and no undo step. An image in the same position keeps its old width and
// reports success.
TEST_F(ComponentTrackerTest, AScaleTheComponentRefusesFailsTheStretch)
{
    // 200 × 100 on the paper at a scale of 2e-7: a quarter of it is below the smallest scale.
    const long define = AddDefine("huge", 1e9, 5e8);
    const int id = AddComponent(define, gp_Pnt2d(100, 100), 0, 2e-7, 2e-7);
    ASSERT_GT(id, 0);
    DrawComponent2dFeatureTracker tracker(&doc, id);
    ExpectNear(HandlePoint(tracker, 2), gp_Pnt2d(300, 200));
    const int steps = UndoSteps();
    EXPECT_EQ(DragHandle(tracker, 5, gp_Pnt2d(150, 150)), 0);
    EXPECT_EQ(UndoSteps(), steps);
    // The scale itself is only 2e-7, so the usual tolerance of 1e-9 would let a visible change
    // pass.
    EXPECT_NEAR(Component(id)->GetScaleX(), 2e-7, 1e-20);
    ExpectNear(Component(id)->GetOrigin(), gp_Pnt2d(100, 100));
}

// A turned component in a part with unequal scales would need a shear to follow a stretch, so
// every handle moves it. The second component is unturned and lies in no part; its frame handle
// stretches again, while handle 8 still moves.
TEST_F(ComponentTrackerTest, ATurnedComponentInADrawingOfUnequalScalesOnlyMoves)
{
    const DrawingFeatureBase* part = AddPart("2:1", 0, gp_Pnt2d(0, 0), 2, 1);
    DrawComponent2dFeature component = grouptest::Component(AddDefine("bar", 40, 20), 10, 10, 30);
    const int id = Add(component, part);
    ASSERT_GT(id, 0);
    DrawComponent2dFeatureTracker tracker(&doc, id);
    for (int handle = 0; handle <= 8; ++handle)
        EXPECT_EQ(tracker.GetHandleTrackMode(handle, 1), 1) << handle;
    DrawComponent2dFeatureTracker upright(&doc, AddComponent(AddDefine("upright", 40, 20), gp_Pnt2d(0, 0), 0));
    EXPECT_EQ(upright.GetHandleTrackMode(3, 1), 0);
    EXPECT_EQ(upright.GetHandleTrackMode(8, 1), 1);
}
