// Drawing the grid of a 3840 × 2160 view, anti-aliased as the paint draws it: a point grid of
// a 10-pixel step (about 83,000 dots) and line grids of 2- and 10-pixel steps. Items are the
// lines or points visited, each with its break test; 26 of them lie between two questions to
// the break procedure.
#include "DeviceContext.h"
#include "Draw2dView.h"
#include "GridFeature.h"
#include "GridSetting.h"
#include "Paper2dFeature.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

int GoOn(const Draw2dView*)
{
    return 1;
}

// Updates the whole-window grid of a paper view at 1 pixel per millimetre.
void RunGrid(benchmark::State& state, GridDrawType type, double step)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    DeviceContext dc(&image);
    Paper2dFeature paper;
    Draw2dView view(nullptr);
    view.GetGraphicManager().SetDeviceSize(kWidth, kHeight);
    view.SetWorldSpace(gp_Pnt2d(0.5, 0.5), gp_Pnt2d(kWidth + 0.5, kHeight + 0.5));
    view.GetGraphicManager().SetLineSmoothingMode(LineSmoothingAntiAlias);
    view.SetDrawingFeature(&paper);
    view.SetActiveDrawingFeature(&paper);
    view.SetBreakProc(&GoOn);
    GridSetting setting;
    setting.ShowGrid(1);
    setting.SetType(type);
    setting.SetStep(step, step);

    const double columns = std::floor(kWidth / step) + 1;
    const double rows = std::floor(kHeight / step) + 1;
    const double items = type == GridDrawTypePoint ? columns * rows : columns + rows;
    for (auto _ : state) {
        view.GetGraphicManager().BeginDraw(&dc);
        benchmark::DoNotOptimize(view.GetGridFeature().Update(&view, &setting));
        view.GetGraphicManager().EndDraw();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * items));
    state.counters["items"] = items;
}

void BM_PointGrid10px(benchmark::State& state)
{
    RunGrid(state, GridDrawTypePoint, 10.0);
}
BENCHMARK(BM_PointGrid10px)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

// Majors only: below 10 pixels the minor lines are visited but not drawn.
void BM_LineGrid2px(benchmark::State& state)
{
    RunGrid(state, GridDrawTypeLine, 2.0);
}
BENCHMARK(BM_LineGrid2px)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

void BM_LineGrid10px(benchmark::State& state)
{
    RunGrid(state, GridDrawTypeLine, 10.0);
}
BENCHMARK(BM_LineGrid10px)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

} // namespace
