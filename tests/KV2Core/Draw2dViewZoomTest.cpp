/*
 * Runs a view's zooming, panning, scrolling into sight and colour setters against a window that
 * counts its invalidations. A test sets the device size and then the world box, makes a call, and
 * compares the world box, the number of invalidations and the dirty flag. Results are compared
 * separately, because a call may return 0 and still repaint. Tests that need no document use a
 * small struct; those about paper, layout and features build on a fixture with a drawing document.
 */
#include "DocumentFeatureTestUtil.h"
#include "Draw2dView.h"
#include "Draw2dViewTestUtil.h"
#include "PointMarker2dFeature.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using viewtest::ExpectPoint;
using viewtest::FakeWindow;

namespace {

// A window of 800 × 600 showing (0, 0)-(100, 75), clean, without a document.
struct WindowView {
    // The device size goes first because the world box is fitted to the aspect of the device. 800
    // × 600 and 100 × 75 are both 4:3, so the box is kept exactly and the scale is 800 / 100 = 8
    // pixels per unit.
    WindowView()
    {
        view.GetGraphicManager().SetDeviceSize(800, 600);
        view.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(100, 75));
    }
    // Must stay ahead of the view, which takes its address: members are built in the order of
    // declaration and destroyed in reverse, so the window outlives the view.
    FakeWindow window{800, 600};
    Draw2dView view{&window};
};

// A window of 800 × 600 whose view shows (0, 0)-(100, 75): 8 pixels per unit.
class ViewZoom : public docfeaturetest::DocumentFeatureFixture {
protected:
    ViewZoom()
        : window(800, 600), view(&window)
    {
        // Straight to the graphic manager, so that the view starts clean.
        view.GetGraphicManager().SetDeviceSize(800, 600);
        view.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(100, 75));
        view.SetDrawDocument(&doc);
        view.SetDrawingFeature(paper);
        view.SetActiveDrawingFeature(paper);
    }
    gp_Pnt2d Min() const
    {
        gp_Pnt2d min, max;
        view.GetWorldSpace(min, max);
        return min;
    }
    gp_Pnt2d Max() const
    {
        gp_Pnt2d min, max;
        view.GetWorldSpace(min, max);
        return max;
    }

    FakeWindow window;
    Draw2dView view;
};

// What the window shows after being given the box: the box widened to its aspect.
void ExpectShows(const Draw2dView& view, const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    // A second graphic manager fits the same box to the same device size, so the expectation
    // follows the fitting rule without repeating its arithmetic. A box of 11 × 22 on 800 × 600,
    // for instance, is governed by its height: at 600 / 22 = 27.27 pixels per unit the 800 pixels
    // span 29.33 units.
    GraphicManager reference;
    int w, h;
    view.GetGraphicManager().GetDeviceSize(w, h);
    reference.SetDeviceSize(w, h);
    ASSERT_EQ(reference.SetWorldSpace(p1, p2), TRUE);
    gp_Pnt2d min, max, emin, emax;
    view.GetWorldSpace(min, max);
    reference.GetWorldSpace(emin, emax);
    ExpectPoint(min, emin.X(), emin.Y());
    ExpectPoint(max, emax.X(), emax.Y());
}

} // namespace

TEST(Draw2dViewZoom, FactorsPointsAndPans)
{
    struct Case {
        const char* name;
        std::function<int(Draw2dView&)> zoom;
        int result;
        gp_Pnt2d min, max;
        bool repainted;
    };
    // Widths of the box after a zoom about its centre. A factor f divides the width by 1 + f or 1
    // − f, so 0.5 gives 66.67 or 200. Realtime takes half a percent per pixel of the larger
    // movement: −5 pixels widen 100 to 102.5, −7 to 103.5, and 4 pixels narrow it to 100 / 1.02.
    const double w15 = 100 / 1.5, w1025 = 102.5, w1035 = 103.5, w102 = 100 / 1.02;
    // Box of the given width about (50, 37.5), three quarters as high: 66.67 gives (16.67,
    // 12.5)-(83.33, 62.5).
    auto centred = [](double width) {
        return std::make_pair(gp_Pnt2d(50 - width / 2, 37.5 - width * 0.375), gp_Pnt2d(50 + width / 2, 37.5 + width * 0.375));
    };
    // A zoom at a point scales the box itself by 1 − f or 1 + f and keeps the point in place: with
    // 0.25, x runs from 20 − 20 · 0.75 = 5 to 20 + 80 · 0.75 = 80. MoveView takes world units as
    // doubles and pixels as ints, so the type of the literals picks the overload. The box goes
    // against the movement: 16 pixels shift it by −2 units.
    const Case cases[] = {
        // The client point (160, 480) lies on the world point (20, 15).
        {"in at a point", [](Draw2dView& v) { return v.ZoomIn(CPoint(160, 480), 0.25); }, 1, {5, 3.75}, {80, 60}, true},
        {"out at a point", [](Draw2dView& v) { return v.ZoomOut(CPoint(160, 480), 0.25); }, 1, {-5, -3.75}, {120, 90},
            true},
        {"in", [](Draw2dView& v) { return v.ZoomIn(0.5); }, 1, centred(w15).first, centred(w15).second, true},
        {"out", [](Draw2dView& v) { return v.ZoomOut(0.5); }, 1, {-50, -37.5}, {150, 112.5}, true},
        {"realtime, dy larger", [](Draw2dView& v) { return v.ZoomRealtime(3, -5); }, 1, centred(w1025).first,
            centred(w1025).second, true},
        {"realtime, a tie takes dy", [](Draw2dView& v) { return v.ZoomRealtime(5, -5); }, 1, centred(w1025).first,
            centred(w1025).second, true},
        {"realtime, dx larger", [](Draw2dView& v) { return v.ZoomRealtime(-7, 2); }, 1, centred(w1035).first,
            centred(w1035).second, true},
        {"realtime, in", [](Draw2dView& v) { return v.ZoomRealtime(0, 4); }, 1, centred(w102).first,
            centred(w102).second, true},
        {"realtime, no movement", [](Draw2dView& v) { return v.ZoomRealtime(0, 0); }, 0, {0, 0}, {100, 75}, false},
        {"window", [](Draw2dView& v) { return v.ZoomWindow(CPoint(0, 600), CPoint(400, 300)); }, 1, {0, 0},
            {50, 37.5}, true},
        {"window of one point", [](Draw2dView& v) { return v.ZoomWindow(CPoint(80, 80), CPoint(80, 80)); }, 0, {0, 0},
            {100, 75}, false},
        // A refused scale leaves the space but still repaints.
        {"in to nothing", [](Draw2dView& v) { return v.ZoomIn(-1.0); }, 1, {0, 0}, {100, 75}, true},
        {"move", [](Draw2dView& v) { return v.MoveView(3.0, -2.0); }, 1, {-3, 2}, {97, 77}, true},
        {"move nothing", [](Draw2dView& v) { return v.MoveView(0.0, 0.0); }, 0, {0, 0}, {100, 75}, false},
        {"move below the tolerance", [](Draw2dView& v) { return v.MoveView(1e-8, 0.0); }, 0, {0, 0}, {100, 75}, false},
        {"move pixels", [](Draw2dView& v) { return v.MoveView(16, -8); }, 1, {-2, 1}, {98, 76}, true},
        {"move no pixels", [](Draw2dView& v) { return v.MoveView(0, 0); }, 0, {0, 0}, {100, 75}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so that the box, the counter and the dirty flag start alike
        // and the order of the cases doesn't matter.
        WindowView w;
        ASSERT_EQ(w.view.IsDirty(), 0);
        EXPECT_EQ(c.zoom(w.view), c.result);
        gp_Pnt2d min, max;
        w.view.GetWorldSpace(min, max);
        ExpectPoint(min, c.min.X(), c.min.Y());
        ExpectPoint(max, c.max.X(), c.max.Y());
        // An exact count, so that a call which repaints twice fails as well.
        EXPECT_EQ(w.window.invalidations, c.repainted ? 1 : 0);
        EXPECT_EQ(w.view.IsDirty(), c.repainted ? 1 : 0);
    }

    // Scales: in by 1 + f, out by 1 − f, realtime by 1.025.
    WindowView w;
    const double scale = w.view.GetGraphicManager().GetScale();
    w.view.ZoomIn(0.5);
    EXPECT_NEAR(w.view.GetGraphicManager().GetScale(), scale * 1.5, 1e-12);
    w.view.ZoomRealtime(3, -5);
    EXPECT_NEAR(w.view.GetGraphicManager().GetScale(), scale * 1.5 / 1.025, 1e-12);

    // At 5 pixels per unit 10 pixels are 2 units.
    FakeWindow window(500, 500);
    Draw2dView view(&window);
    view.GetGraphicManager().SetDeviceSize(500, 500);
    view.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(100, 100));
    // Pixels are converted by the current scale: at 8 pixels per unit the same 10 pixels would be
    // 1.25 units.
    EXPECT_EQ(view.MoveView(10, 0), 1);
    gp_Pnt2d min, max;
    view.GetWorldSpace(min, max);
    ExpectPoint(min, -2, 0);
    ExpectPoint(max, 98, 100);
}

TEST(Draw2dViewZoom, WithoutAWindowNothingIsInvalidated)
{
    // The view accepts a null window and still zooms; what falls away is the invalidation and,
    // with it, the dirty flag.
    Draw2dView view(nullptr);
    view.GetGraphicManager().SetDeviceSize(800, 600);
    view.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(100, 75));
    EXPECT_EQ(view.InvalidateView(), 0);
    EXPECT_EQ(view.ZoomIn(CPoint(160, 480), 0.25), 1);
    EXPECT_EQ(view.IsDirty(), 0);
    view.SetPaperColor(0x123456);
    EXPECT_EQ(view.GetPaperColor(), 0x123456u);
    EXPECT_EQ(view.IsDirty(), 0);

    WindowView w;
    EXPECT_EQ(w.view.InvalidateView(), 1);
    EXPECT_EQ(w.window.invalidations, 1);
    EXPECT_EQ(w.view.IsDirty(), 0); // invalidating alone does not dirty
}

TEST(Draw2dViewZoom, EnsureVisible)
{
    // The result is 1 even for a box that needed no move; only the corner tells whether the view
    // moved. The world box keeps its size, so min alone fixes it.
    struct Case {
        const char* name;
        double xmin, ymin, xmax, ymax;
        int center;
        int result;
        gp_Pnt2d min; // the window's new lower-left corner, 100 × 75 wide
    };
    // 8 pixels per unit: the margin of 10 pixels is 1.25.
    const Case cases[] = {
        {"overlapping", 90, 70, 150, 100, 0, 1, {0, 0}},
        {"touching an edge", 100, 0, 110, 10, 0, 1, {0, 0}},
        {"inside, centred", 10, 10, 20, 20, 1, 1, {0, 0}},
        {"right", 120, 10, 130, 20, 0, 1, {31.25, 0}},
        {"left and below", -50, -30, -40, -20, 0, 1, {-51.25, -31.25}},
        {"right and wider than the window", 200, 0, 400, 75, 0, 1, {201.25, 0}},
        {"right, centred", 120, 10, 130, 20, 1, 1, {75, -22.5}},
    };
    // An overlapping or touching box moves nothing, even when centring is asked for. Beyond the
    // right edge the new corner is 130 + 1.25 − 100 = 31.25, with y left alone; to the left and
    // below it is −50 − 1.25 and −30 − 1.25. Centring moves both axes: the box centre (125, 15)
    // less half the window gives (75, −22.5).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowView w;
        Bnd_Box2d box;
        box.Update(c.xmin, c.ymin, c.xmax, c.ymax);
        EXPECT_EQ(w.view.EnsureVisible(box, c.center), c.result);
        gp_Pnt2d min, max;
        w.view.GetWorldSpace(min, max);
        ExpectPoint(min, c.min.X(), c.min.Y());
        ExpectPoint(max, c.min.X() + 100, c.min.Y() + 75);
        const bool moved = c.min.X() != 0 || c.min.Y() != 0;
        EXPECT_EQ(w.window.invalidations, moved ? 1 : 0);
    }

    WindowView w;
    // A new Bnd_Box2d is void, and SetWhole makes it infinite on every side. Neither has a place
    // to show, so both return 0 and leave the window alone.
    Bnd_Box2d box;
    EXPECT_EQ(w.view.EnsureVisible(box, 0), 0); // void
    box.SetWhole();
    EXPECT_EQ(w.view.EnsureVisible(box, 1), 0);
    EXPECT_EQ(w.window.invalidations, 0);
}

TEST(Draw2dViewZoom, ColourAndModeSetters)
{
    WindowView fresh;
    // Defaults of a view whose colours and modes were never set. The setter table below repeats
    // some of them as its unchanged values, so a new default has to be entered in both places.
    const Draw2dView& v = fresh.view;
    EXPECT_EQ(v.GetPaperColor(), 0xFFFFFFu);
    EXPECT_EQ(v.GetPaperBackColor1(), 0xFFFFFFu);
    EXPECT_EQ(v.GetPaperBackColor2(), 0xFFBF7Fu);
    EXPECT_EQ(v.GetPartBackColor(), 0u);
    EXPECT_EQ(v.GetSelectedFeatureColor(), 0x00FFFFu);
    EXPECT_EQ(v.GetAxisColor(), 0x0000FFu);
    EXPECT_EQ(v.GetPaperFrameColor(), 0u);
    EXPECT_EQ(v.GetLineSmoothMode(), LineSmoothingAntiAlias);
    EXPECT_EQ(v.IsPrintRangeVisible(), 0);
    EXPECT_EQ(v.GetBreakProc(), nullptr);

    struct Setter {
        const char* name;
        std::function<void(Draw2dView&)> same;
        std::function<void(Draw2dView&)> changed;
        std::function<bool(const Draw2dView&)> stored;
    };
    const Setter setters[] = {
        {"paper", [](Draw2dView& v) { v.SetPaperColor(0xFFFFFF); }, [](Draw2dView& v) { v.SetPaperColor(0x202020); },
            [](const Draw2dView& v) { return v.GetPaperColor() == 0x202020; }},
        {"paper background", [](Draw2dView& v) { v.SetPaperBackColor(0xFFFFFF, 0xFFBF7F); },
            [](Draw2dView& v) { v.SetPaperBackColor(0xFFFFFF, 0x000001); },
            [](const Draw2dView& v) { return v.GetPaperBackColor1() == 0xFFFFFF && v.GetPaperBackColor2() == 1; }},
        {"part background", [](Draw2dView& v) { v.SetPartBackColor(0); },
            [](Draw2dView& v) { v.SetPartBackColor(0x333333); },
            [](const Draw2dView& v) { return v.GetPartBackColor() == 0x333333; }},
        {"selected", [](Draw2dView& v) { v.SetSelectedFeatureColor(0x00FFFF); },
            [](Draw2dView& v) { v.SetSelectedFeatureColor(0xFF00FF); },
            [](const Draw2dView& v) {
                // The selection colour is kept twice, in the view and in its graphic manager, and
                // the setter has to update both.
                return v.GetSelectedFeatureColor() == 0xFF00FF && v.GetGraphicManager().GetSelectionColor() == 0xFF00FF;
            }},
        {"smoothing", [](Draw2dView& v) { v.SetLineSmoothMode(LineSmoothingAntiAlias); },
            [](Draw2dView& v) { v.SetLineSmoothMode(LineSmoothingNone); },
            [](const Draw2dView& v) { return v.GetLineSmoothMode() == LineSmoothingNone; }},
        {"print range", [](Draw2dView& v) { v.SetPrintRangeVisible(0); },
            [](Draw2dView& v) { v.SetPrintRangeVisible(5); },
            [](const Draw2dView& v) { return v.IsPrintRangeVisible() == 1; }},
    };
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        WindowView w;
        s.same(w.view);
        EXPECT_EQ(w.window.invalidations, 0);
        EXPECT_EQ(w.view.IsDirty(), 0);
        s.changed(w.view);
        EXPECT_TRUE(s.stored(w.view));
        EXPECT_EQ(w.window.invalidations, 1);
        EXPECT_EQ(w.view.IsDirty(), 1);
        // The comparison is with the value stored last, not with the default, so repeating the
        // change adds no second invalidation.
        s.changed(w.view); // now the stored value
        EXPECT_EQ(w.window.invalidations, 1);
    }

    WindowView w;
    w.view.SetPrintRangeVisible(5);
    w.view.SetPrintRangeVisible(1); // the same once reduced to 0 or 1
    EXPECT_EQ(w.window.invalidations, 1);
}

TEST_F(ViewZoom, LayoutAndPaper)
{
    double pw, ph;
    doc.GetPaperSize(pw, ph);
    ASSERT_GT(pw, 0);
    // ZoomLayout leaves a fixed 10 units around the paper, ZoomPaper 5 percent of each side: a
    // paper 400 wide would get 20 units left and right.
    EXPECT_EQ(view.ZoomLayout(), 1);
    ExpectShows(view, gp_Pnt2d(-10, -10), gp_Pnt2d(pw + 10, ph + 10));
    EXPECT_EQ(window.invalidations, 1);
    EXPECT_EQ(view.IsDirty(), 1);
    EXPECT_EQ(view.ZoomPaper(), 1);
    ExpectShows(view, gp_Pnt2d(-0.05 * pw, -0.05 * ph), gp_Pnt2d(1.05 * pw, 1.05 * ph));

    // A part view shows the layout too, but not the paper.
    WindowView part;
    part.view.SetDrawDocument(&doc);
    part.view.SetDrawingFeature(AddPart("部分図 1"));
    // For a part, ZoomPaper gives up before the repaint, so the counter and the box both stay as
    // they were.
    EXPECT_EQ(part.view.ZoomPaper(), 0);
    EXPECT_EQ(part.window.invalidations, 0);
    ExpectShows(part.view, gp_Pnt2d(0, 0), gp_Pnt2d(100, 75));
    EXPECT_EQ(part.view.ZoomLayout(), 1);
    ExpectShows(part.view, gp_Pnt2d(-10, -10), gp_Pnt2d(pw + 10, ph + 10));

    Draw2dView withoutDocument(&window);
    EXPECT_EQ(withoutDocument.ZoomLayout(), 0);
    EXPECT_EQ(withoutDocument.ZoomAll(), 0);
}

TEST_F(ViewZoom, All)
{
    // Nothing to show: nothing happens.
    EXPECT_EQ(view.ZoomAll(), 0);
    EXPECT_EQ(window.invalidations, 0);
    EXPECT_EQ(view.IsDirty(), 0);

    // Features all on one point: the box has no extent and is refused, but the view repaints.
    PointMarker2dFeature marker;
    marker.SetPoint(gp_Pnt2d(5, 5));
    marker.SetLayerID(layerA);
    const int markerID = doc.AddFeature(&marker, paper, 0);
    ASSERT_GT(markerID, 0);
    // Here 0 means that the box was refused, not that nothing was done: the window is invalidated
    // and the view dirty all the same.
    EXPECT_EQ(view.ZoomAll(), 0);
    ExpectShows(view, gp_Pnt2d(0, 0), gp_Pnt2d(100, 75));
    EXPECT_EQ(window.invalidations, 1);
    EXPECT_EQ(view.IsDirty(), 1);
    ASSERT_EQ(doc.DeleteFeature(markerID, 0), 1);

    // The paper shows every drawing in paper coordinates, a part view its own features scaled.
    DrawingFeatureBase* half = AddPart("部分図 1");
    // A scale of 1 to 2 in both directions halves the part on the paper, so 20 × 40 becomes 10 ×
    // 20.
    ASSERT_EQ(doc.SetPartDrawingScale(half->GetDrawingName(), 1, 2, 0, 1, 2, 0), 1);
    AddLine(paper, 0, layerA); // (0, 0)-(10, 0)
    const Line2dFeature tall = docfeaturetest::MakeLine(0, 0, 20, 40, layerA);
    doc.AddFeature(&tall, half, 0); // (0, 0)-(10, 20) on the paper
    // Together the lines cover (0, 0)-(10, 20). ZoomAll adds 5 percent of each extent per side,
    // 0.5 in x and 1 in y, before the box is fitted to the window.
    EXPECT_EQ(view.ZoomAll(), 1);
    ExpectShows(view, gp_Pnt2d(-0.5, -1), gp_Pnt2d(10.5, 21));

    WindowView part;
    part.view.SetDrawDocument(&doc);
    // The paper's own line isn't in this drawing. The expected box is still the same, because that
    // line lies within the extents of the scaled part.
    part.view.SetDrawingFeature(half);
    EXPECT_EQ(part.view.ZoomAll(), 1);
    ExpectShows(part.view, gp_Pnt2d(-0.5, -1), gp_Pnt2d(10.5, 21)); // (0, 0)-(20, 40) at half size
}
