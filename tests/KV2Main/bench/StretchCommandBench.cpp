// "ストレッチ" over one rectangle range: the preview for one cursor move with 10^2, 10^3 and 10^4
// caught lines whose top ends lie inside the range (all stretchable; the preview stops at 201),
// and with 10^4 circles crossing the range's edge, which it examines and leaves; then the
// stretch step over 10^3 and 10^4 lines and its undo, each timed on its own. Never
// interrupted: no view notes input.
#include "CommandBenchSites.h"

#include "Circle2dFeature.h"
#include "FeatureGroupParameterItem.h"
#include "Line2dFeature.h"
#include "PointParameterItem.h"

#include <benchmark/benchmark.h>

namespace {

constexpr UINT kStretchId = 33773;
// The range: the lower half of the world.
const gp_Pnt2d kLow(0, 0), kHigh(2000, 750);

// The stretch command over the caught features, the range and the base point set on the
// command's own items so that a step leaves them in place.
struct StretchSetup {
    StretchSetup(int count, bool circles)
        : h(gp_Pnt2d(0, 0), commandbench::FourByThree(2000), commandbench::kFallbackOptions)
    {
        const long layer = h.document.GetCurrentLayerID();
        CDWordArray ids;
        for (int i = 0; i < count; ++i) {
            const double x = (i % 1000) * 2.0 + 1.0;
            const double y = kHigh.Y() - 20.0 - (i / 1000) * 2.0;
            int id = -1;
            if (circles) {
                Circle2dFeature circle;
                circle.SetCenterPoint(gp_Pnt2d(x, kHigh.Y()));
                circle.SetRadius(5.0 + (i / 1000));
                circle.SetLayerID(layer);
                id = h.document.AddFeature(&circle, h.paper, 0);
            } else {
                Line2dFeature line;
                line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x, kHigh.Y() + 20.0));
                line.SetLayerID(layer);
                id = h.document.AddFeature(&line, h.paper, 0);
            }
            if (id > 0)
                ids.Add(static_cast<DWORD>(id));
        }
        caught = static_cast<int>(ids.GetSize());
        h.document.ClearUndoRedoHistory();
        if (h.manager->ExecuteCommand(kStretchId) != 1)
            return;
        command = h.manager->GetRunningCommand();
        TColgp_SequenceOfPnt2d corners;
        corners.Append(kLow);
        corners.Append(kHigh);
        static_cast<FeatureGroupParameterItem*>(command->GetParameterItem(0))->AddRange(ids, 1, corners);
        static_cast<PointParameterItem*>(command->GetParameterItem(1))->SetPoint(gp_Pnt2d(1000, 700));
    }

    commandbench::Bench h;
    CommandBase* command = nullptr;
    int caught = 0;
};

void Preview(benchmark::State& state, bool circles)
{
    StretchSetup s(static_cast<int>(state.range(0)), circles);
    if (s.command == nullptr) {
        state.SkipWithError("the command did not start");
        return;
    }
    int move = 0;
    for (auto _ : state) {
        // The placement point at the cursor, a little further each move.
        s.h.PreviewAt(gp_Pnt2d(1010.0 + (move++ % 50), 690.0));
    }
    state.counters["caught"] = s.caught;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_StretchPreviewLines(benchmark::State& state)
{
    Preview(state, false);
}

void BM_StretchPreviewCrossingCircles(benchmark::State& state)
{
    Preview(state, true);
}

// One stretch by (10, -10), or its undo, timed alone.
void Step(benchmark::State& state, bool timeUndo)
{
    StretchSetup s(static_cast<int>(state.range(0)), false);
    if (s.command == nullptr) {
        state.SkipWithError("the command did not start");
        return;
    }
    auto* place = static_cast<PointParameterItem*>(s.command->GetParameterItem(2));
    for (auto _ : state) {
        if (timeUndo)
            state.PauseTiming();
        place->SetPoint(gp_Pnt2d(1010, 690));
        if (s.command->Execute(2) != CommandStepRepeat) {
            state.SkipWithError("the stretch failed");
            break;
        }
        if (timeUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        s.h.document.Undo(1);
        if (!timeUndo)
            state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s.caught);
}

void BM_StretchStep(benchmark::State& state)
{
    Step(state, false);
}

void BM_StretchUndo(benchmark::State& state)
{
    Step(state, true);
}

} // namespace

BENCHMARK(BM_StretchPreviewLines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StretchPreviewCrossingCircles)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StretchStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StretchUndo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
