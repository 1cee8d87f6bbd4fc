// The tracker's work on every pointer move: the hit test and the cursor of a tracker of 1000
// handles, with the pointer over a handle late in the list, over the body and over nothing
// (both passes over every handle, then the body test).

#include "BenchGuiApplication.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "FeatureTrackerBase.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kHandles = 1000;
constexpr float kTolerance = 5.0f;

// A window without a screen: it answers the view from constants and fields, and Invalidate does
// nothing, so no repaint gets into the timing.
class BenchWindow : public Draw2dViewWindow {
public:
    CDocument* GetDocument() const override { return nullptr; }
    void GetClientRect(RECT& rect) const override
    {
        rect.left = rect.top = 0;
        rect.right = kWidth;
        rect.bottom = kHeight;
    }
    void Invalidate() override { }
    void SetCursor(HICON c) override { cursor = c; }
    int GetCursorClientPos(POINT& p) const override
    {
        p = pointer;
        return 1;
    }

    HICON cursor = nullptr;
    // BM_SetCursor fills this before its loop, because GetCursorClientPos hands out whatever
    // stands here.
    POINT pointer;
};

// Handles on a grid of 40 columns, 20 pixels apart; stretch squares, move rings.
class GridTracker : public FeatureTrackerBase {
public:
    GridTracker(Draw2dDocument* document, long id)
        : FeatureTrackerBase(document, id)
    {
        // Both ends are inclusive, so the range is 0 to 999 and fills 25 rows of 40.
        m_firstHandle = 0;
        m_lastHandle = kHandles - 1;
    }
    int GetHandlePoint(const Draw2dView*, int handle, gp_Pnt2d& point) const override
    {
        if (handle < 0 || handle >= kHandles)
            return 0;
        // Handle 999 is in column 39 of row 24, which gives the world point (880, 580).
        point.SetCoord(100.0 + 20.0 * (handle % 40), 100.0 + 20.0 * (handle / 40));
        return 1;
    }
    int GetHandleTrackMode(int handle, int firstPass) const override
    {
        if (handle < 0 || handle >= kHandles)
            return -1;
        // Every valid handle takes part in both passes, with mode 0 in the first and mode 1 in the
        // second; -1 is kept for numbers out of range.
        return firstPass ? 0 : 1;
    }
    HICON GetStretchCursor(const Draw2dView*, int, int) const override { return hCurSizeWE; }
};

// The view and the tracker are given pointers to the window and the document, so they are declared
// after them and would be destroyed before them.
struct Scene {
    Draw2dDocument document;
    BenchWindow window;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<GridTracker> tracker;
};

// Built on the first call and shared by both benchmarks. The scene is never deleted, so no
// destructor of the view or document runs at exit.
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
    Line2dFeature line;
    // The body runs 50 mm below the lowest row of handles, so a pointer can be near it without
    // touching a handle.
    line.SetPoint(gp_Pnt2d(50, 50), gp_Pnt2d(950, 50));
    line.SetLayerID(layer);
    const int id = scene->document.AddFeature(&line, paper, 0);
    scene->view = std::make_unique<Draw2dView>(&scene->window);
    scene->view->SetDrawDocument(&scene->document);
    scene->view->SetDrawingFeature(paper);
    scene->view->SetActiveDrawingFeature(paper);
    scene->view->ResizeView();
    // One pixel per millimetre: client (x, y) is world (x, 800 - y).
    scene->view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(kWidth, kHeight));
    scene->tracker = std::make_unique<GridTracker>(&scene->document, id);
    return *scene;
}

// Pointer positions: over the last handle, over the body, over nothing.
const Gdiplus::PointF kPointers[] = {
    {100.0f + 20.0f * 39 + 2.0f, kHeight - (100.0f + 20.0f * 24) + 1.0f},
    {500.0f, kHeight - 50.0f + 1.0f},
    {990.0f, 10.0f},
};

void BM_HitTest(benchmark::State& state)
{
    Scene& s = TheScene();
    // Pointer 0 is client (882, 221), world (882, 579), about 2.2 pixels from handle 999. Pointer
    // 1 is world (500, 49), 1 pixel off the line and 51 below the nearest row. Pointer 2 is world
    // (990, 790), clear of everything.
    const Gdiplus::PointF pointer = kPointers[state.range(0)];
    const int testFeature = static_cast<int>(state.range(1));
    for (auto _ : state) {
        int mode = -1;
        benchmark::DoNotOptimize(s.tracker->HitTest(s.view.get(), pointer, kTolerance, mode, testFeature));
    }
    state.SetItemsProcessed(state.iterations());
}
// Only the pointer over nothing runs with the body test both off and on; the difference between
// those two is the cost of that test.
BENCHMARK(BM_HitTest)->ArgNames({"pointer", "body"})->Args({0, 1})->Args({1, 1})->Args({2, 0})->Args({2, 1});

void BM_SetCursor(benchmark::State& state)
{
    Scene& s = TheScene();
    const Gdiplus::PointF pointer = kPointers[state.range(0)];
    // The casts lose nothing, as all the coordinates in kPointers are whole numbers.
    s.window.pointer.x = static_cast<LONG>(pointer.X);
    s.window.pointer.y = static_cast<LONG>(pointer.Y);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.tracker->SetCursor(s.view.get(), kTolerance, 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetCursor)->ArgName("pointer")->Arg(0)->Arg(1)->Arg(2);

} // namespace
