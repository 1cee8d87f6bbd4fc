// The per-type trackers' work on every pointer move over a polyline of 10^5 vertices and a
// B-spline curve of 10^4 control points: the hit test with the pointer over nothing (both passes
// over every handle, then the body test), the cursor, and the stretch feedback of a dragged
// handle (erase, rubber band of the stretched copy). Each should stay within 16 ms.

#include "BenchGuiApplication.h"

#include "BSplineCurve2dFeature.h"
#include "BSplineCurve2dFeatureTracker.h"
#include "DeviceContext.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "FeatureCreator.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "Polyline2dFeature.h"
#include "Polyline2dFeatureTracker.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr float kTolerance = 5.0f;

// A window whose surface is an image in memory: what is drawn through GetDC lands in it, so the
// feedback is really painted although no window is shown.
class BenchWindow : public Draw2dViewWindow {
public:
    BenchWindow()
        : front(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied), dc(&front)
    {
        front.fill(Qt::white);
    }
    CDocument* GetDocument() const override { return nullptr; }
    void GetClientRect(RECT& rect) const override
    {
        rect.left = rect.top = 0;
        rect.right = kWidth;
        rect.bottom = kHeight;
    }
    void Invalidate() override { }
    // Every call gives the same context, which the window owns, so ReleaseDC has nothing to free.
    HDC GetDC() override { return &dc; }
    void ReleaseDC(HDC) override { }
    void SetCursor(HICON c) override { cursor = c; }
    int GetCursorClientPos(POINT& p) const override
    {
        p = pointer;
        return 1;
    }

    // Must stay declared before dc: members are initialised in the order of declaration, and dc is
    // built on the address of this image.
    QImage front;
    DeviceContext dc;
    HICON cursor = nullptr;
    // In world terms (990, 790), outside the wave, which ends at x = 950 and stays between y = 200
    // and 600. BM_GripSetCursor relies on this start value.
    POINT pointer{990, 10};
};

// A wave across the paper, x from 50 to 950 mm.
TColgp_SequenceOfPnt2d Wave(int count)
{
    TColgp_SequenceOfPnt2d points;
    for (int i = 0; i < count; ++i) {
        // t runs from 0 to 1 with both ends included, so count must be at least 2; a single point
        // would divide zero by zero.
        const double t = static_cast<double>(i) / (count - 1);
        // About 6.4 periods in all. With 100,000 points the steps in x are only 0.009 mm, so at
        // one pixel per millimetre more than a hundred handles share each pixel column.
        points.Append(gp_Pnt2d(50.0 + 900.0 * t, 400.0 + 200.0 * std::sin(40.0 * t)));
    }
    return points;
}

// The view and both trackers work on the document and the window, so they come after them and
// would be destroyed first.
struct Scene {
    Draw2dDocument document;
    BenchWindow window;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<FeatureTrackerBase> polyline;
    std::unique_ptr<FeatureTrackerBase> curve;
};

// Building two features of this size is slow, so it happens once, and all three benchmarks share
// the scene. It is never deleted. State that a benchmark changes in a tracker is therefore still
// there for the next run.
Scene& TheScene()
{
    static Scene* scene = nullptr;
    if (scene)
        return *scene;
    EnsureGuiApplication();
    scene = new Scene;
    const DrawingFeatureBase* paper = scene->document.GetPaperFeature();
    const int layer = static_cast<int>(scene->document.AddLayer(-1, "0", LayerFeatureStateEditable));
    scene->document.SetCurrentLayerID(layer, 0);
    Polyline2dFeature polyline;
    polyline.SetPointArray(Wave(100000));
    polyline.SetLayerID(layer);
    const int polylineID = scene->document.AddFeature(&polyline, paper, 0);
    std::unique_ptr<BSplineCurve2dFeature> curve(
        FeatureCreator::CreateBSplineCurveFeatureByControlPoints(Wave(10000), 3, 0));
    curve->SetLayerID(layer);
    const int curveID = scene->document.AddFeature(curve.get(), paper, 0);
    scene->view = std::make_unique<Draw2dView>(&scene->window);
    scene->view->SetDrawDocument(&scene->document);
    scene->view->SetDrawingFeature(paper);
    scene->view->SetActiveDrawingFeature(paper);
    scene->view->ResizeView();
    // One pixel per millimetre: client (x, y) is world (x, 800 - y).
    scene->view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(kWidth, kHeight));
    // The first full drawing is done here, once both features are in and the scale is set, so that
    // its cost stays out of the timed loops.
    scene->view->DrawView(nullptr);
    scene->polyline = std::make_unique<Polyline2dFeatureTracker>(&scene->document, polylineID);
    scene->curve = std::make_unique<BSplineCurve2dFeatureTracker>(&scene->document, curveID);
    return *scene;
}

// 0 picks the polyline and any other number the curve; SetLabel follows the same rule and has to
// be kept in step.
FeatureTrackerBase& Tracker(Scene& s, int which)
{
    return which == 0 ? *s.polyline : *s.curve;
}

void SetLabel(benchmark::State& state, int which)
{
    state.SetLabel(which == 0 ? "polyline 1e5" : "bspline 1e4");
}

void BM_GripHitTest(benchmark::State& state)
{
    Scene& s = TheScene();
    FeatureTrackerBase& tracker = Tracker(s, static_cast<int>(state.range(0)));
    const Gdiplus::PointF pointer(990.0f, 10.0f);
    const int testFeature = static_cast<int>(state.range(1));
    for (auto _ : state) {
        int mode = -1;
        benchmark::DoNotOptimize(tracker.HitTest(s.view.get(), pointer, kTolerance, mode, testFeature));
    }
    SetLabel(state, static_cast<int>(state.range(0)));
}
// Each feature runs with and without the body test, so the cost of the handle passes can be told
// from that of the body.
BENCHMARK(BM_GripHitTest)
    ->ArgNames({"feature", "body"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_GripSetCursor(benchmark::State& state)
{
    Scene& s = TheScene();
    FeatureTrackerBase& tracker = Tracker(s, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tracker.SetCursor(s.view.get(), kTolerance, 1));
    SetLabel(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GripSetCursor)->ArgName("feature")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One pointer move of a stretch of a handle in the middle: the last feedback erased, the
// stretched copy drawn.
void BM_GripStretchFeedback(benchmark::State& state)
{
    Scene& s = TheScene();
    FeatureTrackerBase& tracker = Tracker(s, static_cast<int>(state.range(0)));
    // The middle of the inclusive range, rounded down: 0 to 99,999 would give 49,999.
    const int handle = (tracker.GetFirstHandle() + tracker.GetLastHandle()) / 2;
    Gdiplus::PointF start;
    tracker.GetHandleClientPoint(s.view.get(), handle, start);
    // Starting exactly on a handle makes it a hit, though close neighbours are within the
    // tolerance too. What matters is only that the drag is in mode 0, the stretch; in another mode
    // the figures would describe different work.
    if (!tracker.BeginTrack(s.view.get(), start, kTolerance) || tracker.GetTrackMode() != 0) {
        state.SkipWithError("no stretch");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // The pointer stays 30 pixels above the start and moves from 5 to 24 pixels to its right
        // before it jumps back, so no two passes in a row draw the same feedback.
        const Gdiplus::PointF pointer(start.X + 5.0f + static_cast<float>(step % 20), start.Y - 30.0f);
        ++step;
        gp_Pnt2d world;
        // Tracking takes the position in both systems, and the two must describe the same point.
        s.view->ConvertPointClientToWorld(pointer, world, 1);
        // The order matters: the last feedback has to go before the new one is drawn, and the
        // drawing by Tracking belongs between the begin and end calls.
        s.view->RestoreView();
        s.view->BeginDrawTemporaryFeature(nullptr);
        tracker.Tracking(s.view.get(), pointer, world, RGB(0, 0, 255));
        s.view->EndDrawTemporaryFeature();
    }
    // Ends the drag begun before the loop, as the shared tracker is used again by later runs.
    tracker.CancelTrack(s.view.get());
    SetLabel(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GripStretchFeedback)->ArgName("feature")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
