// The feedback of a handle drag of a dimension on every pointer move, as the command framework
// runs it: the last feedback erased, the dimension copied, its defining points moved and the
// copy rebuilt, resolved and drawn over the view. A linear dimension's first measured point and
// an angular dimension's first dimension-arc end are dragged along a path of pointer positions.
#include "BenchGuiApplication.h"

#include "AngularDimension2dFeature.h"
#include "AngularDimension2dFeatureTracker.h"
#include "DeviceContext.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "FeatureCreator.h"
#include "LayerFeature.h"
#include "LinearDimension2dFeature.h"
#include "LinearDimension2dFeatureTracker.h"
#include "Paper2dFeature.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kPathSteps = 64;

class BenchWindow : public Draw2dViewWindow {
public:
    BenchWindow()
        : front(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied), dc(&front)
    {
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
    QImage front;
    DeviceContext dc;
};

struct Scene {
    Draw2dDocument document;
    BenchWindow window;
    std::unique_ptr<Draw2dView> view;
    int linear = -1;
    int angular = -1;
};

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

    LinearDimension2dFeature linear;
    linear.SetPoint(gp_Pnt2d(100, 100), gp_Pnt2d(300, 100));
    linear.SetProjectionLength(50);
    linear.SetProjectionAngle(90);
    linear.SetDimensionAngle(0);
    linear.SetValueTextHeight(3.5);
    linear.SetValueTextPoint(gp_Pnt2d(200, 160));
    linear.SetLayerID(layer);
    FeatureCreator::UpdateLinearDimensionFeature(&linear, 1, nullptr, 0);
    scene->linear = scene->document.AddFeature(&linear, paper, 0);

    AngularDimension2dFeature angular;
    angular.SetCenterPoint(gp_Pnt2d(600, 200));
    angular.SetPoint(gp_Pnt2d(700, 200), gp_Pnt2d(600, 300));
    angular.SetRadius(150);
    angular.SetValueTextHeight(3.5);
    angular.SetValueTextPoint(gp_Pnt2d(700, 300));
    angular.SetLayerID(layer);
    FeatureCreator::UpdateAngularDimensionFeature(&angular, 1, nullptr, 0);
    scene->angular = scene->document.AddFeature(&angular, paper, 0);

    scene->view = std::make_unique<Draw2dView>(&scene->window);
    scene->view->SetDrawDocument(&scene->document);
    scene->view->SetDrawingFeature(paper);
    scene->view->SetActiveDrawingFeature(paper);
    scene->view->ResizeView();
    // One pixel per millimetre: client (x, y) is world (x, 800 - y).
    scene->view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(kWidth, kHeight));
    scene->view->DrawView(nullptr);
    return *scene;
}

Gdiplus::PointF Client(const gp_Pnt2d& world)
{
    return Gdiplus::PointF(static_cast<float>(world.X()), static_cast<float>(kHeight - world.Y()));
}

// Drags the handle along a path around its start, one pointer move per iteration.
template <class Tracker>
void DragFeedback(benchmark::State& state, int id, int handle, const gp_Vec2d& step)
{
    Scene& s = TheScene();
    Tracker tracker(&s.document, id);
    gp_Pnt2d start;
    if (!tracker.GetHandlePoint(s.view.get(), handle, start) ||
        !tracker.BeginTrack(s.view.get(), Client(start), 5.0f)) {
        state.SkipWithError("no track");
        return;
    }
    // The path must give real feedback: a stretch that the rebuild accepts.
    std::unique_ptr<Feature2dBase> probe(
        s.document.GetFeature(id)->CopyObject(Feature2dBase::CopyAllParts));
    if (!tracker.OnStretch(s.view.get(), start.Translated(step * 5), probe.get())) {
        tracker.CancelTrack(s.view.get());
        state.SkipWithError("the stretch is refused");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const int k = i++ % kPathSteps;
        const gp_Pnt2d world = start.Translated(step * (k < kPathSteps / 2 ? k : kPathSteps - k));
        s.view->RestoreView();
        s.view->BeginDrawTemporaryFeature(nullptr);
        tracker.Tracking(s.view.get(), Client(world), world, RGB(0, 0, 255));
        s.view->EndDrawTemporaryFeature();
    }
    tracker.CancelTrack(s.view.get());
    state.SetItemsProcessed(state.iterations());
}

void BM_LinearDimensionDragFeedback(benchmark::State& state)
{
    DragFeedback<LinearDimension2dFeatureTracker>(state, TheScene().linear, 0, gp_Vec2d(1.5, 0.5));
}
BENCHMARK(BM_LinearDimensionDragFeedback)->Unit(benchmark::kMillisecond);

void BM_AngularDimensionDragFeedback(benchmark::State& state)
{
    DragFeedback<AngularDimension2dFeatureTracker>(state, TheScene().angular, 3, gp_Vec2d(2.0, 1.0));
}
BENCHMARK(BM_AngularDimensionDragFeedback)->Unit(benchmark::kMillisecond);

} // namespace
