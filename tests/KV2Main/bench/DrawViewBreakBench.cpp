// How soon a wheel turn breaks off the render of a large drawing (10^4 to 10^6 lines on the
// paper), against the slice of 15 ms; and what the input monitor costs per event.
#include "CKV2Doc.h"
#include "CKV2View.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "InputMonitor.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gp_Pnt2d.hxx>

#include <chrono>
#include <memory>

namespace {

void EnsureApplication()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "KV2MainBench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

void SendWheel(QWidget* target)
{
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// A new drawing with `count` short lines on its paper, shown by a drawing view of 1024 × 768
// whose display list is built.
struct LargeDrawing {
    explicit LargeDrawing(int count)
    {
        document.OnNewDocument();
        Draw2dDocument* model = document.GetDrawDocument();
        model->SetNotifyFunction(nullptr, nullptr);
        const DrawingFeatureBase* paper = model->GetPaperFeature();
        Line2dFeature line;
        line.SetLayerID(model->GetCurrentLayerID());
        for (int i = 0; i < count; ++i) {
            const double x = 10.0 + (i % 1000) * 0.4;
            const double y = 10.0 + (i / 1000 % 700) * 0.4;
            line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 0.3, y + 0.2));
            model->AddFeature(&line, paper, 0);
        }
        model->ClearUndoRedoHistory();
        view = std::make_unique<CKV2View>();
        document.AddView(view.get());
        view->OnCreate();
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        view->resize(1024, 768);
        view->show();
        QApplication::processEvents();
        view->OnInitialUpdate();
        Draw2dView* engine = view->GetDraw2dView();
        engine->ResizeView();
        engine->ZoomLayout();
        while (engine->RenderSlice(1000.0) != Draw2dView::RenderDone) {
        }
    }

    CKV2Doc document;
    std::unique_ptr<CKV2View> view;
};

// The same mouse move delivered to a plain widget: before the monitor exists (it is made by
// the first render, so this runs first) and with it.
void MouseMoves(benchmark::State& state)
{
    QWidget target;
    QMouseEvent event(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    for (auto _ : state)
        QApplication::sendEvent(&target, &event);
    state.SetItemsProcessed(state.iterations());
}

void BM_EventWithoutMonitor(benchmark::State& state)
{
    EnsureApplication();
    MouseMoves(state);
}
BENCHMARK(BM_EventWithoutMonitor)->MinWarmUpTime(0.1);

void BM_EventWithMonitor(benchmark::State& state)
{
    EnsureApplication();
    InputMonitor::Instance();
    MouseMoves(state);
}
BENCHMARK(BM_EventWithMonitor)->MinWarmUpTime(0.1);

void BM_WheelBreaksRender(benchmark::State& state)
{
    EnsureApplication();
    LargeDrawing drawing(static_cast<int>(state.range(0)));
    Draw2dView* engine = drawing.view->GetDraw2dView();
    QWidget other;
    int broken = 0;
    for (auto _ : state) {
        // A redraw from the list: one slice runs, then the wheel turns.
        engine->UpdateView(0, 0);
        engine->RenderSlice(Draw2dView::RenderSliceBudget);
        SendWheel(&other);
        const auto start = std::chrono::steady_clock::now();
        const int result = engine->RenderSlice(Draw2dView::RenderSliceBudget);
        const auto end = std::chrono::steady_clock::now();
        broken += result == Draw2dView::RenderBroken ? 1 : 0;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        engine->RenderSlice(1e9);
    }
    state.counters["broken"] = benchmark::Counter(broken, benchmark::Counter::kAvgIterations);
    state.counters["slice_ms"] = Draw2dView::RenderSliceBudget;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WheelBreaksRender)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
