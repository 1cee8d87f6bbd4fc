// A multiple selection of 10^4 lines: what its tracker does on every pointer move with the
// frame cached (the hit test with its pick over the record list, the cursor, the frame and
// handle drawing), and the rebuild of the frame after a change.

#include "BenchGuiApplication.h"

#include "DeviceContext.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "FeatureTrackerBase.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <memory>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr float kTolerance = 5.0f;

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
    HDC GetDC() override { return &dc; }
    void ReleaseDC(HDC) override { }
    void SetCursor(HICON c) override { cursor = c; }
    int GetCursorClientPos(POINT& p) const override
    {
        p = pointer;
        return 1;
    }

    QImage front;
    DeviceContext dc;
    HICON cursor = nullptr;
    POINT pointer;
};

struct Scene {
    Draw2dDocument document;
    BenchWindow window;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<MultiFeatureTracker> tracker;
};

// Short lines on a grid of 100 columns of cells 8 × 3 mm from (100, 100), the last line alone
// at (500, 700), one pixel per millimetre: client (x, y) is world (x, 800 - y).
Scene& TheScene(int count)
{
    static Scene* scene = nullptr;
    static int made = 0;
    if (scene && made == count)
        return *scene;
    EnsureGuiApplication();
    delete scene;
    scene = new Scene;
    made = count;
    const DrawingFeatureBase* paper = scene->document.GetPaperFeature();
    const int layer = static_cast<int>(scene->document.AddLayer(-1, "0", LayerFeatureStateEditable));
    scene->document.SetCurrentLayerID(layer, 0);
    CDWordArray ids;
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        const double x = last ? 500.0 : 100.0 + 8.0 * (i % 100);
        const double y = last ? 700.0 : 100.0 + 3.0 * (i / 100);
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 4.0, y + 2.0));
        line.SetLayerID(layer);
        ids.Add(static_cast<DWORD>(scene->document.AddFeature(&line, paper, 0)));
    }
    scene->view = std::make_unique<Draw2dView>(&scene->window);
    scene->view->SetDrawDocument(&scene->document);
    scene->view->SetDrawingFeature(paper);
    scene->view->SetActiveDrawingFeature(paper);
    scene->view->ResizeView();
    scene->view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(kWidth, kHeight));
    scene->tracker = std::make_unique<MultiFeatureTracker>(&scene->document);
    scene->tracker->AddFeatures(ids);
    return *scene;
}

// Pointer positions: inside the frame away from the lines (the pick examines every record and
// the frame edges are tested), on a line half way through the list, on the frame's corner
// handle, outside the frame.
const Gdiplus::PointF kPointers[] = {
    {500.0f, kHeight - 550.0f},
    {342.0f, kHeight - 251.0f},
    {100.0f, kHeight - 100.0f},
    {990.0f, 10.0f},
};

void BM_MultiHitTest(benchmark::State& state)
{
    Scene& s = TheScene(static_cast<int>(state.range(1)));
    const Gdiplus::PointF pointer = kPointers[state.range(0)];
    gp_Pnt2d warm;
    s.tracker->GetHandlePoint(s.view.get(), 0, warm);
    for (auto _ : state) {
        int mode = -1;
        benchmark::DoNotOptimize(s.tracker->HitTest(s.view.get(), pointer, kTolerance, mode, 1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MultiHitTest)
    ->ArgNames({"pointer", "features"})
    ->Args({0, 10000})
    ->Args({1, 10000})
    ->Args({2, 10000})
    ->Args({3, 10000})
    ->Unit(benchmark::kMillisecond);

void BM_MultiSetCursor(benchmark::State& state)
{
    Scene& s = TheScene(static_cast<int>(state.range(1)));
    const Gdiplus::PointF pointer = kPointers[state.range(0)];
    s.window.pointer.x = static_cast<LONG>(pointer.X);
    s.window.pointer.y = static_cast<LONG>(pointer.Y);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.tracker->SetCursor(s.view.get(), kTolerance, 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MultiSetCursor)
    ->ArgNames({"pointer", "features"})
    ->Args({0, 10000})
    ->Args({2, 10000})
    ->Unit(benchmark::kMillisecond);

void BM_MultiDraw(benchmark::State& state)
{
    Scene& s = TheScene(static_cast<int>(state.range(0)));
    s.view->BeginDrawTemporaryFeature(nullptr);
    for (auto _ : state)
        s.tracker->Draw(s.view.get(), RGB(0, 0, 255));
    s.view->EndDrawTemporaryFeature();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MultiDraw)->ArgName("features")->Arg(10000)->Unit(benchmark::kMillisecond);

// The frame computed afresh, as after a change of one of its records.
void BM_MultiFrameRebuild(benchmark::State& state)
{
    Scene& s = TheScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.tracker->ClearFramePoints();
        gp_Pnt2d corner;
        benchmark::DoNotOptimize(s.tracker->GetHandlePoint(s.view.get(), 0, corner));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MultiFrameRebuild)->ArgName("features")->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
