/*
 * The tests draw a Draw2dView's overlays (cursor, snap marks and texts, snap lines, handle marks,
 * marquees) on the front buffer of a 400 by 300 window and check single pixels. They also check
 * two records of each drawing: the clip region registered in the graphic manager and the
 * rectangles told to the window. Both must cover each changed pixel, or RestoreView would leave
 * traces and the screen would miss an update. The cursor and the marquees also erase themselves
 * when drawn a second time. Buffer and records add up over draws, so Plain has to run between
 * independent checks.
 */
#include "CKV2RectTracker.h"
#include "Cp932.h"
#include "DocumentTestUtil.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "FeatureSelectTypes.h"
#include "FeatureTrackerTestUtil.h"
#include "GuiTestUtil.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "OleObject2dFeature.h"
#include "Paper2dFeature.h"
#include "Region.h"
#include "SelectionManager.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using doctest::DocumentProbe;
using trackertest::Driver;
using trackertest::TestTracker;
using trackertest::TrackWindow;

namespace {

// Opaque white in the form QImage::pixel returns, the same colour as the fixture's paper.
constexpr QRgb kPaper = 0xFFFFFFFFu;

// A window that keeps the front-buffer rectangles it was told about.
class OverlayWindow : public TrackWindow {
public:
    using TrackWindow::TrackWindow;
    void FrontBufferChanged(const RECT& r) override
    {
        // A RECT's right and bottom lie just outside it, so plain differences give the width and
        // height. The region collects the union of the rectangles until a test empties it.
        changed += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    QRegion changed;
};

// Ignores the feature type, so a selected feature gets a TestTracker whatever it is.
FeatureTrackerBase* MakeTestTracker(Draw2dDocument* document, long id, FeatureType)
{
    return new TestTracker(document, id);
}

// The pixels in which two images differ.
QRegion Difference(const QImage& a, const QImage& b)
{
    // Both images must have the same size, since b is read at a's coordinates. The result can be
    // compared directly with clip and change regions.
    QRegion region;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                region += QRect(x, y, 1, 1);
    return region;
}

} // namespace

class Draw2dViewOverlay : public GuiApplicationTest {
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
        // Without smoothing a line leaves no blended pixels, so tests can compare exact colours
        // and edges.
        view->SetLineSmoothMode(LineSmoothingNone);
        view->SetPaperColor(RGB(255, 255, 255));
        view->ResizeView();
        // One pixel per millimetre: client (x, y) is world (x, 300 - y).
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        // Comes last, so that nothing the set-up drew or registered is left when a test begins.
        Plain();
    }
    // The factory is static and would otherwise stay in force for tests that run after this one.
    void TearDown() override { FeatureTrackerBase::SetTrackerFactory(nullptr); }
    // The front buffer in the paper colour, with nothing registered.
    void Plain()
    {
        window.front.fill(QColor(255, 255, 255));
        // Registered areas accumulate. Without this, ClipBounds would also include the previous
        // overlay.
        view->GetGraphicManager().GetClipRegion().MakeEmpty();
        window.changed = QRegion();
    }
    QRgb Pixel(int x, int y) const { return window.front.pixel(x, y); }
    // Meaningful only on a buffer that Plain has filled; over a drawn picture it would report the
    // picture's own lines too.
    bool Changed(int x, int y) const { return Pixel(x, y) != kPaper; }
    // The registered area in pixels.
    QRegion Clip() const { return view->GetGraphicManager().GetClipRegion().GetPixelRegion(); }
    QRect ClipBounds() const
    {
        // The region reports floating-point bounds. They are rounded, because a plain cast would
        // turn 178.99 into 178.
        Gdiplus::RectF b;
        view->GetGraphicManager().GetClipRegion().GetBounds(&b);
        return QRect(static_cast<int>(std::lround(b.X)), static_cast<int>(std::lround(b.Y)),
            static_cast<int>(std::lround(b.Width)), static_cast<int>(std::lround(b.Height)));
    }
    int AddLine(const gp_Pnt2d& a, const gp_Pnt2d& b)
    {
        Line2dFeature l;
        l.SetPoint(a, b);
        l.SetLayerID(layer);
        l.SetColorNo(-1);
        l.SetColor(0);
        // The result is the new feature's ID, which the handle test puts in its selection list.
        return doc.AddFeature(&l, paper, 0);
    }

    // The document and the window are declared before the view and so are destroyed after it; the
    // view holds pointers to both.
    DocumentProbe doc;
    OverlayWindow window{400, 300};
    std::unique_ptr<Draw2dView> view;
    const DrawingFeatureBase* paper = nullptr;
    long layer = -1;
};

// ---- Cursor ----

TEST_F(Draw2dViewOverlay, TheCursorDrawnTwiceLeavesTheBufferAsItWas)
{
    // copy() takes the pixels at once. A plain QImage assignment would share the data with the
    // front buffer.
    const QImage before = window.front.copy();
    ASSERT_EQ(view->DrawMouseCursor(CPoint(200, 150), 1, 5, 1, RGB(255, 0, 0), 0x2), 1);
    // The first draw must change something, or the equality after the second would hold for a
    // cursor that draws nothing.
    EXPECT_NE(window.front, before);
    ASSERT_EQ(view->DrawMouseCursor(CPoint(200, 150), 1, 5, 1, RGB(255, 0, 0), 0x2), 1);
    EXPECT_EQ(window.front, before);
}

TEST_F(Draw2dViewOverlay, TheCursorShowsInItsColourWithAGapRoundTheAperture)
{
    const QImage before = window.front.copy();
    ASSERT_EQ(view->DrawMouseCursor(CPoint(200, 150), 1, 5, 1, RGB(255, 0, 0), 0x2), 1);
    // QRect's right() and bottom() are the last pixels inside, hence the <= in the loops. Every
    // changed pixel must be pure red, even though the cursor is drawn so that a second draw
    // removes it.
    for (const QRect& r : Difference(before, window.front))
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ASSERT_EQ(Pixel(x, y), 0xFFFF0000u) << x << "," << y;
    // The aperture outline is whole, the arms stop at it and leave its inside empty.
    for (int i = -5; i <= 5; ++i) {
        // With an aperture of 5 the outline runs along x = 195 and 205 and y = 145 and 155, eleven
        // pixels on each side.
        EXPECT_TRUE(Changed(200 + i, 145) && Changed(200 + i, 155)) << i;
        EXPECT_TRUE(Changed(195, 150 + i) && Changed(205, 150 + i)) << i;
    }
    // The left arm starts at 200 - 5 - 15 = 180 and ends at 194, next to the outline. Pixel 179
    // lies before it and 196 is already inside the aperture.
    EXPECT_TRUE(Changed(180, 150));
    EXPECT_TRUE(Changed(194, 150));
    EXPECT_FALSE(Changed(179, 150));
    EXPECT_FALSE(Changed(196, 150));
    EXPECT_FALSE(Changed(200, 152));
    // 169 is the last pixel of the lower arm: 150 + 5 + 15 = 170, and the end pixel is left out.
    EXPECT_TRUE(Changed(200, 165 + 4));
    // The square from (x − a − 15, y − a − 15) with side 2a + 32, grown by one pixel.
    EXPECT_EQ(ClipBounds(), QRect(200 - 5 - 15 - 1, 150 - 5 - 15 - 1, 2 * 5 + 32 + 2, 2 * 5 + 32 + 2));
    // The window must be told of at least the square before it is grown: from (180, 130) with a
    // side of 2 * 5 + 32 = 42.
    EXPECT_TRUE(window.changed.contains(QRect(180, 130, 42, 42)));
}

TEST_F(Draw2dViewOverlay, WithoutSnapKindsTheCursorIsAFullCross)
{
    ASSERT_EQ(view->DrawMouseCursor(CPoint(200, 150), 0, 5, 1, RGB(255, 0, 0), 0), 1);
    // 198 lies where the gap would be if there were an aperture, so the arms now run through the
    // centre.
    EXPECT_TRUE(Changed(198, 150));
    EXPECT_TRUE(Changed(200, 153));
    EXPECT_TRUE(Changed(219, 150));
    EXPECT_FALSE(Changed(220, 150)); // the end pixel of a line is left out
    EXPECT_FALSE(Changed(195, 145)); // no aperture
}

// ---- Snap marks ----

TEST_F(Draw2dViewOverlay, IntersectionWinsOverEndPointAndDrawsOnlyTheX)
{
    // Both bits are set, 0x8 for the intersection and 0x2 for the end point. The first two pixels
    // lie on the diagonals of the X; the other two would be on the sides of a square of half-side
    // 7.
    ASSERT_EQ(view->DrawSnapMark(gp_Pnt2d(200, 150), 7, RGB(0, 0, 255), 0x8 | 0x2), 1);
    EXPECT_TRUE(Changed(203, 153));
    EXPECT_TRUE(Changed(197, 153));
    EXPECT_FALSE(Changed(207, 150)); // no side of the end point's square
    EXPECT_FALSE(Changed(200, 143));
}

TEST_F(Draw2dViewOverlay, NearestPointCircleRadiusIsAtMostTwoAndAHalf)
{
    struct Case {
        int size;
        double radius;
    };
    // The radius is the size, but no more than 2.5: size 8 gives 2.5 and size 2 stays 2.0. The
    // registered widths are therefore 2 * 5.5 = 11 and 2 * 5 = 10.
    for (const Case c : {Case{8, 2.5}, Case{2, 2.0}}) {
        Plain();
        ASSERT_EQ(view->DrawSnapMark(gp_Pnt2d(200, 150), c.size, RGB(0, 0, 255), 0x1), 1);
        // Read as floating-point values because a radius of 2.5 puts the area's edge on a half
        // pixel, at 194.5.
        Gdiplus::RectF b;
        view->GetGraphicManager().GetClipRegion().GetBounds(&b);
        // Half-side r + 2, grown by one more pixel.
        EXPECT_NEAR(b.Width, 2 * (c.radius + 2 + 1), 1e-4) << c.size;
        EXPECT_FALSE(Changed(200 + c.size + 1, 150));
    }
}

TEST_F(Draw2dViewOverlay, PerpendicularStemHalfLengthIsFourFifthsInWholeNumbers)
{
    // Four fifths of 7 in whole numbers is 28 / 5 = 5, so the stem spans y = 145 to 155. Row 146
    // must be lit and row 143, which the full size would reach, must not. The checks accept either
    // of two neighbouring pixels, as a thin line at a whole coordinate may fall on either side.
    ASSERT_EQ(view->DrawSnapMark(gp_Pnt2d(200, 150), 7, RGB(0, 0, 255), 0x100), 1);
    const bool stemTop = Changed(200, 146) || Changed(199, 146);
    const bool aboveStem = Changed(200, 143) || Changed(199, 143);
    EXPECT_TRUE(stemTop);
    EXPECT_FALSE(aboveStem);
    EXPECT_TRUE(Changed(194, 155) || Changed(194, 154)); // the foot at y + 5
}

TEST_F(Draw2dViewOverlay, EveryMarkLiesInsideItsRegisteredArea)
{
    // Goes through the ten single kinds, 0x1, 0x2, 0x4 and so on up to 0x200.
    for (unsigned long kind = 0x1; kind <= 0x200; kind <<= 1) {
        Plain();
        const QImage before = window.front.copy();
        // The fractional position brings rounding into play; at whole coordinates an area that is
        // a pixel too small could go unnoticed.
        ASSERT_EQ(view->DrawSnapMark(gp_Pnt2d(200.3, 149.6), 7, RGB(0, 0, 255), kind), 1);
        const QRegion drawn = Difference(before, window.front);
        // An empty difference would pass the containment check below without proving anything.
        EXPECT_FALSE(drawn.isEmpty()) << kind;
        EXPECT_TRUE(Clip().intersected(drawn) == drawn) << std::hex << kind;
    }
    Plain();
    // Without a kind the call still gives 1, but it draws and registers nothing. DrawSnapText in
    // the same situation gives 0.
    EXPECT_EQ(view->DrawSnapMark(gp_Pnt2d(200, 150), 7, RGB(0, 0, 255), 0), 1);
    EXPECT_TRUE(view->GetGraphicManager().GetClipRegion().IsEmpty());
    EXPECT_EQ(window.front.pixel(200, 150), kPaper);
}

// ---- Snap texts ----

TEST_F(Draw2dViewOverlay, SnapTextsNameTheKindsAndTheAngle)
{
    struct Case {
        unsigned long kinds;
        int showAngle;
        double angle;
        const char* text;
    };
    // The names come in a fixed order that is not that of the bits: the nearest point, 0x1, is
    // named last. Parts are joined by a slash with the angle at the end, and the angle drops
    // useless zeros, so 30.0 becomes 30 while 22.5 stays. An angle of 0 is still shown.
    const Case cases[] = {
        {0x8 | 0x2, 0, 0.0, "交点/端点"},
        {0x8, 1, 30.0, "交点/30ﾟ"},
        {0, 1, 45.0, "45ﾟ"},
        {0, 1, 22.5, "22.5ﾟ"},
        {0, 1, 0.0, "0ﾟ"},
        {0x1 | 0x200 | 0x40, 0, 0.0, "点/接点/近接点"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Draw2dView::GetSnapText(c.kinds, c.showAngle, c.angle), CStringFromUtf8(c.text)) << c.text;
    // No kind and no wish to show the angle leave an empty text, so nothing is drawn although an
    // angle of 45 is passed.
    EXPECT_EQ(view->DrawSnapText(CPoint(200, 150), 3, 0, 0, 45.0), 0);
    EXPECT_TRUE(view->GetGraphicManager().GetClipRegion().IsEmpty());
}

TEST_F(Draw2dViewOverlay, TheSnapTextBoxSitsAboveRightOfThePoint)
{
    // The box is filled with the tooltip colour of the running platform, so the expected colour is
    // read from the palette.
    const QColor tip = QGuiApplication::palette().color(QPalette::ToolTipBase);
    // h is how far the box's lower left corner lies to the right of and above the point: 10 for an
    // aperture of 3 and 14 for 8.
    for (const auto& [aperture, h] : {std::pair{3, 10}, std::pair{8, 14}}) {
        Plain();
        ASSERT_EQ(view->DrawSnapText(CPoint(100, 150), aperture, 0x2, 0, 0.0), 1);
        // Three pixels on one diagonal fix the corner. For an aperture of 3, (110, 140) is the
        // black frame, (109, 141) outside it is paper and (111, 139) inside it has the fill
        // colour.
        EXPECT_EQ(Pixel(100 + h, 150 - h), 0xFF000000u) << aperture;
        EXPECT_EQ(Pixel(100 + h - 1, 150 - h + 1), kPaper) << aperture;
        EXPECT_EQ(Pixel(100 + h - 1, 150 - h), kPaper) << aperture;
        EXPECT_EQ(Pixel(100 + h + 1, 150 - h - 1), tip.rgb()) << aperture;
        EXPECT_FALSE(Changed(100 + h, 150 - h + 1));
    }
    Plain();
    ASSERT_EQ(view->DrawSnapAngleText(CPoint(100, 150), 5, 30.0), 1);
    // The angle text has an offset of its own: an aperture of 5 puts the corner 7 pixels right and
    // up, at (107, 143).
    EXPECT_EQ(Pixel(107, 143), 0xFF000000u);
    EXPECT_EQ(Pixel(106, 144), kPaper);
}

// ---- Angular snap line ----

TEST_F(Draw2dViewOverlay, TheAngularSnapLineRunsToTheWindowsEdge)
{
    // 90°: straight up from (200, 150).
    ASSERT_EQ(view->DrawAngularSnapLine(gp_Pnt2d(200, 150), 60.0, 30.0, RGB(0, 0, 255)), 1);
    // The two angles are added, 60 + 30 = 90. The bounds must reach the upper edge and end near
    // the point, and stay as narrow as the pen and its margin.
    QRect b = ClipBounds();
    EXPECT_LE(b.top(), 0);
    EXPECT_GE(b.bottom(), 150);
    EXPECT_LE(b.bottom(), 155);
    EXPECT_LE(b.width(), 8);
    // 180°: left at the point's height.
    Plain();
    ASSERT_EQ(view->DrawAngularSnapLine(gp_Pnt2d(200, 150), 180.0, 0.0, RGB(0, 0, 255)), 1);
    b = ClipBounds();
    EXPECT_LE(b.left(), 0);
    EXPECT_LE(b.height(), 8);
    EXPECT_NEAR(b.center().y(), 150, 1);
    // Dashes and gaps of about a millimetre of the screen, at alpha 210.
    const double m = view->GetGraphicManager().GetRatioPageToDevice();
    int runs = 0, lit = 0;
    bool inRun = false;
    // The 180 pixels from 10 to 189 leave out the window's edge and the start point at 200. A run
    // is counted where an unlit pixel is followed by a lit one.
    for (int x = 10; x < 190; ++x) {
        const bool on = Changed(x, 150);
        if (on) {
            ++lit;
            EXPECT_EQ(qBlue(Pixel(x, 150)), 255);
            // Blue at alpha 210 over white leaves 255 - 210 = 45 in the red channel and 255 in the
            // blue one.
            EXPECT_NEAR(qRed(Pixel(x, 150)), 255 - 210, 2);
        }
        if (on && !inRun)
            ++runs;
        inRun = on;
    }
    // Lit pixels per run give the mean dash length, about m. The 180 pixels divided by the runs
    // give the length of a dash and its gap, about 2 * m.
    EXPECT_NEAR(static_cast<double>(lit) / runs, m, 1.5);
    EXPECT_NEAR(180.0 / runs, 2 * m, 2.0);
    // 45°: up and right to x = W, through (300, 150).
    Plain();
    ASSERT_EQ(view->DrawAngularSnapLine(gp_Pnt2d(200, 50), 45.0, 0.0, RGB(0, 0, 255)), 1);
    b = ClipBounds();
    // World (200, 50) is client (200, 250). At 45 degrees the line climbs 200 pixels on its way to
    // x = 400 and ends at y = 50.
    EXPECT_GE(b.right(), 400);
    EXPECT_NEAR(b.top(), 50, 5); // the end (W, y − (W − x))
    bool through = false;
    // Steps along the line itself, because the dash pattern may leave (300, 150) in a gap.
    for (int d = -3; d <= 3; ++d)
        through = through || Changed(300 + d, 150 - d);
    EXPECT_TRUE(through);
}

TEST_F(Draw2dViewOverlay, ANearlyVerticalSnapLineIsClippedToTheWindow)
{
    // Outside the angle test the far end lies some 10^10 pixels away.
    ASSERT_EQ(view->DrawAngularSnapLine(gp_Pnt2d(200, 150), 90.0 + 1e-9, 0.0, RGB(0, 0, 255)), 1);
    // Cutting the far end must not bend the line: it stays within 10 pixels of x = 200 and stops
    // at most 5 pixels above the window.
    const QRect b = ClipBounds();
    EXPECT_GE(b.left(), 190);
    EXPECT_LE(b.right(), 210);
    EXPECT_LE(b.top(), 0);
    EXPECT_GE(b.top(), -5);
    bool lit = false;
    // Looks at two columns over the whole height, since the line is dashed and may fall on 199 or
    // 200.
    for (int y = 0; y < 150; ++y)
        lit = lit || Changed(200, y) || Changed(199, y);
    EXPECT_TRUE(lit);
    EXPECT_TRUE(QRect(-10, -10, 420, 320).contains(Clip().boundingRect()));
}

TEST_F(Draw2dViewOverlay, ASlantedLineIsToldToTheWindowBandByBand)
{
    const QImage before = window.front.copy();
    // Starts at the lower left corner, client (0, 300), and rises 400 * tan(35°), about 280
    // pixels, across the window.
    ASSERT_EQ(view->DrawAngularSnapLine(gp_Pnt2d(0, 0), 35.0, 0.0, RGB(0, 0, 255)), 1);
    const QRegion drawn = Difference(before, window.front);
    EXPECT_TRUE(window.changed.intersected(drawn) == drawn);
    // Far less than the line's bounding box of about 400 × 280 pixels.
    qint64 area = 0;
    // A QRegion consists of rectangles that do not overlap, so their areas can simply be added.
    // The limit is 400 * 280 / 4 = 28000 pixels; one rectangle round the line would have about
    // 112000.
    for (const QRect& r : window.changed)
        area += static_cast<qint64>(r.width()) * r.height();
    EXPECT_LT(area, 400 * 280 / 4);
}

// ---- Handle mark ----

TEST_F(Draw2dViewOverlay, TheHandleMarkFramesTheHandleUnderThePointer)
{
    EXPECT_EQ(view->DrawFeatureTrackerHitMark(0, RGB(0, 0, 255)), 0); // no tracker
    // Has to be set before the selection, because the tracker is made when features are selected.
    FeatureTrackerBase::SetTrackerFactory(&MakeTestTracker);
    const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(line));
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeatures(ids, 0, 1), 1);
    // The cast confirms that the factory was used and gives access to the test tracker's own
    // methods.
    auto* tracker = dynamic_cast<TestTracker*>(doc.GetSelectionManager()->GetFeatureTracker());
    ASSERT_NE(tracker, nullptr);

    // Handle 0 at client (100, 200): a 12-pixel square with a 2-pixel pen.
    ASSERT_EQ(view->DrawFeatureTrackerHitMark(0, RGB(0, 0, 255)), 1);
    // The square's sides lie 6 pixels from the handle, at 94 to the left and 194 above. The
    // 2-pixel pen may cover the pixel on either side of that, and the middle stays empty.
    EXPECT_TRUE(Changed(94, 200) || Changed(93, 200));
    EXPECT_TRUE(Changed(100, 194) || Changed(100, 193));
    EXPECT_FALSE(Changed(100, 200));
    EXPECT_FALSE(Changed(90, 200));
    // 8 pixels from the handle in each direction, then grown by one: from (91, 191), 18 wide and
    // high.
    EXPECT_EQ(ClipBounds(), QRect(100 - 8 - 1, 200 - 8 - 1, 16 + 2, 16 + 2));

    tracker->Place({gp_Pnt2d(100, 100), std::nullopt});
    // Handle 1 has been given no position, so there is nothing to frame.
    EXPECT_EQ(view->DrawFeatureTrackerHitMark(1, RGB(0, 0, 255)), 0);
    tracker->Place({});
    Driver driver(*view, *tracker);
    // A press on the handle starts a drag, and during a drag the mark is not drawn.
    ASSERT_EQ(driver.Press(100, 200), 1);
    ASSERT_EQ(tracker->IsTracking(), 1);
    EXPECT_EQ(view->DrawFeatureTrackerHitMark(0, RGB(0, 0, 255)), 0);
    // Ends the drag and drops the selection while the view and the document still exist.
    tracker->CancelTrack(view.get());
    doc.GetSelectionManager()->UnselectAll(0);
}

// ---- Marquees ----

TEST_F(Draw2dViewOverlay, MarqueesOfTooFewPointsDrawNothing)
{
    CArray<CPoint, CPoint> one;
    one.Add(CPoint(10, 10));
    // A rectangle whose corners coincide counts as too small, like a polygon or polyline of one
    // point.
    EXPECT_EQ(view->DrawRectangleMarquee(CPoint(10, 10), CPoint(10, 10), FeatureSelectPartWhole), 0);
    EXPECT_EQ(view->DrawPolygonMarquee(one, FeatureSelectPartWhole), 0);
    EXPECT_EQ(view->DrawPolylineMarquee(one), 0);
    EXPECT_TRUE(view->GetGraphicManager().GetClipRegion().IsEmpty());
    EXPECT_EQ(window.front.pixel(10, 10), kPaper);
}

TEST_F(Draw2dViewOverlay, MarqueesAreSolidOrDottedAndUndoThemselves)
{
    CArray<CPoint, CPoint> triangle;
    triangle.Add(CPoint(50, 50));
    triangle.Add(CPoint(150, 50));
    triangle.Add(CPoint(150, 150));
    // Has the same points as the triangle, so the missing edge back to the start is what sets the
    // polyline apart.
    CArray<CPoint, CPoint> polyline;
    polyline.Add(CPoint(50, 50));
    polyline.Add(CPoint(150, 50));
    polyline.Add(CPoint(150, 150));
    struct Case {
        const char* name;
        // Wrapping each call lets rectangles, polygons and the polyline go through the same
        // checks, and lets the loop draw each twice in the same way.
        std::function<int()> draw;
        bool solid;
        bool closed; // the edge back from (150, 150) to (50, 50)
    };
    const Case cases[] = {
        {"rectangle whole", [&] { return view->DrawRectangleMarquee(CPoint(50, 50), CPoint(150, 150), FeatureSelectPartWhole); }, true, false},
        {"rectangle crossing", [&] { return view->DrawRectangleMarquee(CPoint(50, 50), CPoint(150, 150), FeatureSelectPartCrossing); }, false, false},
        {"polygon whole", [&] { return view->DrawPolygonMarquee(triangle, FeatureSelectPartWhole); }, true, true},
        {"polygon crossing", [&] { return view->DrawPolygonMarquee(triangle, FeatureSelectPartCrossing); }, false, true},
        {"polyline", [&] { return view->DrawPolylineMarquee(polyline); }, false, false},
    };
    for (const Case& c : cases) {
        Plain();
        const QImage before = window.front.copy();
        ASSERT_EQ(c.draw(), 1) << c.name;
        int lit = 0;
        // The upper edge has 100 pixels, x from 50 to 149. A solid edge lights all of them; a
        // dotted one lights fewer, but still more than 40.
        for (int x = 50; x < 150; ++x)
            lit += Changed(x, 50) ? 1 : 0;
        EXPECT_EQ(lit == 100, c.solid) << c.name;
        EXPECT_GT(lit, 40) << c.name;
        EXPECT_EQ(Pixel(51, 50), 0xFF000000u) << c.name; // inverted white
        // Several pixels on and beside the diagonal are tried, because a dotted edge may skip the
        // middle one. For the shapes without that edge they must all stay paper.
        EXPECT_EQ(Changed(100, 100) || Changed(101, 100) || Changed(99, 100) || Changed(102, 102) ||
                Changed(103, 103) || Changed(104, 104),
            c.closed)
            << c.name;
        // The points span 50 to 150, and the area is 2 pixels larger on each side: from 48, 104
        // wide and high.
        EXPECT_EQ(ClipBounds(), QRect(48, 48, 104, 104)) << c.name;
        ASSERT_EQ(c.draw(), 1) << c.name;
        EXPECT_EQ(window.front, before) << c.name;
    }
    Plain();
    const QImage before = window.front.copy();
    ASSERT_EQ(view->DrawLineMarquee(CPoint(20, 30), CPoint(120, 30)), 1);
    EXPECT_NE(window.front, before);
    // The end pixel of the line is left out, as with the cursor's arms.
    EXPECT_FALSE(Changed(120, 30));
    ASSERT_EQ(view->DrawLineMarquee(CPoint(20, 30), CPoint(120, 30)), 1);
    EXPECT_EQ(window.front, before);
}

// ---- Brackets ----

TEST_F(Draw2dViewOverlay, NoOverlayDrawsWhileATemporaryFeatureBracketIsOpen)
{
    // While the bracket is open, the nine overlay calls below must each give 0 and leave the
    // buffer alone.
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    const QImage before = window.front.copy();
    CArray<CPoint, CPoint> points;
    points.Add(CPoint(10, 10));
    points.Add(CPoint(50, 60));
    EXPECT_EQ(view->DrawMouseCursor(CPoint(100, 100), 1, 5, 1, RGB(255, 0, 0), 1), 0);
    EXPECT_EQ(view->DrawSnapMark(gp_Pnt2d(100, 100), 7, RGB(255, 0, 0), 0x8), 0);
    EXPECT_EQ(view->DrawSnapText(CPoint(100, 100), 3, 0x8, 0, 0.0), 0);
    EXPECT_EQ(view->DrawSnapAngleText(CPoint(100, 100), 3, 30.0), 0);
    EXPECT_EQ(view->DrawAngularSnapLine(gp_Pnt2d(100, 100), 30.0, 0.0, RGB(255, 0, 0)), 0);
    EXPECT_EQ(view->DrawRectangleMarquee(CPoint(10, 10), CPoint(50, 50), FeatureSelectPartWhole), 0);
    EXPECT_EQ(view->DrawPolygonMarquee(points, FeatureSelectPartWhole), 0);
    EXPECT_EQ(view->DrawPolylineMarquee(points), 0);
    EXPECT_EQ(view->DrawLineMarquee(CPoint(10, 10), CPoint(50, 50)), 0);
    EXPECT_EQ(window.front, before);
    EXPECT_EQ(view->EndDrawTemporaryFeature(), 1);
    // The same call was refused with 0 above and works now, so the open bracket was the reason and
    // not its arguments.
    EXPECT_EQ(view->DrawLineMarquee(CPoint(10, 10), CPoint(50, 50)), 1);
}

TEST_F(Draw2dViewOverlay, RestoreViewErasesEveryOverlay)
{
    // Enough features for a render to pause.
    for (int i = 0; i < 100; ++i)
        AddLine(gp_Pnt2d(20 + 3 * i, 20), gp_Pnt2d(380 - 3 * i, 280));
    ASSERT_EQ(view->DrawView(nullptr), 1);
    // The picture holds a hundred lines, so RestoreView has to bring back drawn content and not
    // just the paper colour.
    const QImage picture = window.front.copy();
    // The overlays overlap round (200, 150) on purpose, so erasing must work where several were
    // drawn over each other. It uses EXPECT because an ASSERT would leave only the lambda.
    auto drawAll = [&] {
        EXPECT_EQ(view->DrawMouseCursor(CPoint(200, 150), 1, 5, 1, RGB(255, 0, 0), 0x8), 1);
        EXPECT_EQ(view->DrawSnapMark(gp_Pnt2d(200, 150), 7, RGB(0, 255, 0), 0x20), 1);
        EXPECT_EQ(view->DrawSnapText(CPoint(200, 150), 5, 0x8 | 0x2, 1, 30.0), 1);
        EXPECT_EQ(view->DrawAngularSnapLine(gp_Pnt2d(200, 150), 30.0, 0.0, RGB(0, 0, 255)), 1);
        EXPECT_EQ(view->DrawSnapAngleText(CPoint(200, 150), 8, 30.0), 1);
        EXPECT_EQ(view->DrawRectangleMarquee(CPoint(30, 40), CPoint(300, 260), FeatureSelectPartCrossing), 1);
        EXPECT_EQ(view->DrawLineMarquee(CPoint(0, 0), CPoint(399, 299)), 1);
    };
    // DrawView has reported its own changes; they are dropped, or they would hide an overlay that
    // fails to report.
    window.changed = QRegion();
    drawAll();
    EXPECT_NE(window.front, picture);
    // The window was told of every pixel that changed.
    const QRegion drawn = Difference(picture, window.front);
    EXPECT_TRUE(window.changed.intersected(drawn) == drawn);
    EXPECT_EQ(view->RestoreView(), 1);
    EXPECT_EQ(window.front, picture);

    // During a sliced render the areas come from the last complete picture.
    view->SetPaperColor(RGB(0, 0, 0));
    // The paper colour was just changed to black, so this starts a new picture and pauses before
    // it is complete.
    ASSERT_EQ(view->RenderSlice(0), Draw2dView::RenderPaused);
    ASSERT_EQ(view->IsRenderInProgress(), 1);
    drawAll();
    EXPECT_EQ(view->RestoreView(), 1);
    // The result is the old picture on white paper: nothing of the half-finished black one may
    // show through.
    EXPECT_EQ(window.front, picture);
}

// ---- Frame of an embedded object ----

TEST_F(Draw2dViewOverlay, SetupTrackerFramesTheObjectInClientPixels)
{
    // The position and the size are cut to whole pixels separately. The lower left corner (100.6,
    // 199.8) becomes (100, 199) and the size 50 by 20, which gives 150 on the right and 179 at the
    // top. Cutting the right edge itself, 151.1, would give 151.
    OleObject2dFeature object;
    object.SetPoint(gp_Pnt2d(100.6, 100.2));
    object.SetWidth(50.5);
    object.SetHeight(20.7);
    CKV2RectTracker tracker;
    // Without an object there is nothing to frame, and the result is 0.
    EXPECT_EQ(view->SetupTracker(nullptr, paper, tracker), 0);
    ASSERT_EQ(view->SetupTracker(&object, paper, tracker), 1);
    EXPECT_EQ(tracker.m_rect, CRect(100, 179, 150, 199));
    EXPECT_EQ(tracker.m_sizeMin, CSize(10, 10));
    EXPECT_EQ(tracker.m_nStyle, static_cast<UINT>(CRectTracker::resizeInside | CRectTracker::dottedLine));
    EXPECT_EQ(tracker.m_handleMask, 0xFFFFFFFFu);

    // A turned part drawing in a paper view: no resize handles.
    const int id = doc.AddPart("P");
    doc.SetPartDrawingAngle(CStringFromUtf8("P"), 30.0, 0);
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByID(id);
    ASSERT_NE(part, nullptr);
    // A fresh tracker for each case, so that no style or mask is left over from the one before.
    CKV2RectTracker turned;
    ASSERT_EQ(view->SetupTracker(&object, part, turned), 1);
    EXPECT_EQ(turned.m_nStyle & (CRectTracker::resizeInside | CRectTracker::resizeOutside), 0u);
    EXPECT_NE(turned.m_nStyle & CRectTracker::dottedLine, 0u);
    // The mask is cleared as well as the resize style, so no handle remains; the dotted frame
    // still shows where the object is.
    EXPECT_EQ(turned.m_handleMask, 0u);
    // An angle this close to zero counts as not turned, so rounding noise in the angle does not
    // take the handles away.
    doc.SetPartDrawingAngle(CStringFromUtf8("P"), 1e-8, 0);
    CKV2RectTracker straight;
    ASSERT_EQ(view->SetupTracker(&object, part, straight), 1);
    EXPECT_NE(straight.m_nStyle & CRectTracker::resizeInside, 0u);
}
