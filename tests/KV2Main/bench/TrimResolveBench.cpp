// The replacing steps of "矩形範囲トリム" and "分解", each one undo step, and their undo, timed
// on their own: a rectangle that crosses N vertical lines and wholly holds N / 10 short ones,
// and N linear dimensions exploded. Items per second is features per second, so that the time
// per feature can be read off at 10^3 and 10^4.
#include "CommandBenchSites.h"

#include "FeatureCreator.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "Resolve2dCommand.h"
#include "Trim2dCommand.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// N vertical lines from y -10 to 110 across the rectangle (0, 0)-(width, 100), with N / 10
// short lines inside it between them.
struct TrimSetup {
    explicit TrimSetup(int count)
        : h(gp_Pnt2d(0, 0), commandbench::FourByThree(count * 1.0 + 20), commandbench::kFallbackOptions)
    {
        const long layer = h.document.GetCurrentLayerID();
        Line2dFeature line;
        line.SetLayerID(layer);
        for (int i = 0; i < count; ++i) {
            const double x = 0.5 + i;
            line.SetPoint(gp_Pnt2d(x, -10), gp_Pnt2d(x, 110));
            h.document.AddFeature(&line, h.paper, 0);
            if (i % 10 == 0) {
                line.SetPoint(gp_Pnt2d(x + 0.25, 40), gp_Pnt2d(x + 0.25, 60));
                h.document.AddFeature(&line, h.paper, 0);
            }
        }
        features = h.document.GetFeatureCount();
        const double right = count * 1.0;
        for (const gp_Pnt2d& p : {gp_Pnt2d(0, 0), gp_Pnt2d(right, 0), gp_Pnt2d(right, 100), gp_Pnt2d(0, 100),
                 gp_Pnt2d(0, 0)})
            polygon.Append(p);
        h.document.ClearUndoRedoHistory();
    }

    // One trim; false unless every crossing line was cut in two and the short ones went.
    bool Step()
    {
        if (!Trim2dCommand::TrimByRange(h.document, *h.view, polygon))
            return false;
        return h.document.GetFeatureCount() == 2 * (features - features / 11);
    }

    commandbench::Bench h;
    TColgp_SequenceOfPnt2d polygon;
    int features = 0;
};

struct ResolveSetup {
    explicit ResolveSetup(int count)
        : h(gp_Pnt2d(0, 0), commandbench::FourByThree(1000), commandbench::kFallbackOptions)
    {
        const long layer = h.document.GetCurrentLayerID();
        for (int i = 0; i < count; ++i) {
            const double x = (i % 100) * 10.0, y = (i / 100) * 8.0;
            std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(
                gp_Pnt2d(x, y), gp_Pnt2d(x + 6, y), 2, 90, 0, 0, "", 0, gp_Pnt2d(x + 3, y + 3), 0, nullptr, 0));
            dimension->SetLayerID(layer);
            const int id = h.document.AddFeature(dimension.get(), h.paper, 0);
            if (id > 0)
                ids.Add(static_cast<DWORD>(id));
        }
        h.document.ClearUndoRedoHistory();
    }

    bool Step() { return Resolve2dCommand::ResolveFeatures(h.document, ids) == ids.GetSize(); }

    commandbench::Bench h;
    CDWordArray ids;
};

template <class Setup>
void TimeStep(benchmark::State& state, int64_t features)
{
    Setup s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!s.Step()) {
            state.SkipWithError("the step failed");
            break;
        }
        state.PauseTiming();
        s.h.document.Undo(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * features);
}

template <class Setup>
void TimeUndo(benchmark::State& state, int64_t features)
{
    Setup s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.Step()) {
            state.SkipWithError("the step failed");
            break;
        }
        state.ResumeTiming();
        s.h.document.Undo(1);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * features);
}

// Counted per crossing line; the short lines inside come on top.
void BM_RectangleTrimStep(benchmark::State& state)
{
    TimeStep<TrimSetup>(state, state.range(0));
}

void BM_RectangleTrimUndo(benchmark::State& state)
{
    TimeUndo<TrimSetup>(state, state.range(0));
}

void BM_ResolveDimensionsStep(benchmark::State& state)
{
    TimeStep<ResolveSetup>(state, state.range(0));
}

void BM_ResolveDimensionsUndo(benchmark::State& state)
{
    TimeUndo<ResolveSetup>(state, state.range(0));
}

} // namespace

BENCHMARK(BM_RectangleTrimStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RectangleTrimUndo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResolveDimensionsStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResolveDimensionsUndo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
