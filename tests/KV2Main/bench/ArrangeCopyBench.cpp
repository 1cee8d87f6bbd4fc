// "矩形配列複写" of one feature on grids of 32 x 32 and 100 x 100 cells and of 10 and 100
// features on 10 x 10 cells (about 10^3 and 10^4 copies each): the step in one undo step and
// its undo, each timed on its own, with the progress dialog scripted not to cancel. The third
// argument 0 runs the same step with the dialog refused, so that the two times show what the
// progress steps cost. items_per_second counts copies.
#include "CommandBenchSites.h"

#include "Arc2dFeature.h"
#include "CommandBase.h"
#include "DoubleParameterItem.h"
#include "FeatureGroupParameterItem.h"
#include "IntegerParameterItem.h"
#include "Line2dFeature.h"

#include <benchmark/benchmark.h>

namespace {

constexpr UINT kGridId = 33737;

// A progress dialog that is never cancelled and only counts its steps.
class CountingProgress : public ProgressWindow {
public:
    explicit CountingProgress(std::int64_t& steps)
        : m_steps(steps)
    {
    }
    void StepIt() override { ++m_steps; }
    int IsCancelled() const override { return 0; }

private:
    std::int64_t& m_steps;
};

class ProgressDialogs : public commandbench::QuietDialogs {
public:
    std::unique_ptr<ProgressWindow> OpenProgress(QWidget*, const CString&, const CString&, const CString&, int, int,
        int) override
    {
        if (!shown)
            return nullptr;
        return std::make_unique<CountingProgress>(steps);
    }
    bool shown = true;
    std::int64_t steps = 0;
};

// The grid command over the features, every input set on its own items, so that a step
// leaves them in place.
struct GridSetup {
    GridSetup(int features, int columns, int rows, bool progress)
        : b(gp_Pnt2d(0, 0), gp_Pnt2d(4000, 3000))
    {
        dialogs.shown = progress;
        const DrawingFeatureBase* paper = b.document.GetPaperFeature();
        for (int i = 0; i < features; ++i) {
            const double x = (i % 10) * 4.0, y = (i / 10) * 4.0;
            int id = -1;
            if (i % 2) {
                Arc2dFeature arc;
                arc.SetCenterPoint(gp_Pnt2d(x, y));
                arc.SetRadius(1);
                arc.SetAngle(10, 200);
                arc.SetLayerID(b.layer);
                id = b.document.AddFeature(&arc, paper, 0);
            } else {
                Line2dFeature line;
                line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 3, y + 2));
                line.SetLayerID(b.layer);
                id = b.document.AddFeature(&line, paper, 0);
            }
            if (id > 0)
                ids.Add(static_cast<DWORD>(id));
        }
        b.document.ClearUndoRedoHistory();
        copies = static_cast<std::int64_t>(ids.GetSize()) * (static_cast<std::int64_t>(columns) * rows - 1);
        if (b.manager->ExecuteCommand(kGridId) != 1)
            return;
        command = b.manager->GetRunningCommand();
        static_cast<FeatureGroupParameterItem*>(command->GetParameterItemById(0))->ReplaceIds(ids);
        static_cast<IntegerParameterItem*>(command->GetParameterItemById(1))->SetValue(columns);
        static_cast<IntegerParameterItem*>(command->GetParameterItemById(2))->SetValue(rows);
        // The first two runs put the spacings into the list.
        command->Execute(-1);
        command->Execute(-1);
        auto* dx = dynamic_cast<LengthParameterItem*>(command->GetParameterItemById(4));
        auto* dy = dynamic_cast<LengthParameterItem*>(command->GetParameterItemById(5));
        if (dx == nullptr || dy == nullptr) {
            command = nullptr;
            return;
        }
        dx->SetValue(50);
        dy->SetValue(50);
    }

    // One step; false when it did not store every copy.
    bool Step()
    {
        if (command == nullptr || command->Execute(-1) != CommandStepRepeat)
            return false;
        return b.document.GetFeatureCount() == ids.GetSize() + copies;
    }

    commandbench::Bench b;
    ProgressDialogs dialogs;
    ScopedDialogService scope{&dialogs};
    CDWordArray ids;
    std::int64_t copies = 0;
    CommandBase* command = nullptr;
};

void BM_GridStep(benchmark::State& state)
{
    GridSetup s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(1)),
        state.range(2) != 0);
    for (auto _ : state) {
        if (!s.Step()) {
            state.SkipWithError("the step failed");
            break;
        }
        state.PauseTiming();
        s.b.document.Undo(1);
        state.ResumeTiming();
    }
    state.counters["copies"] = static_cast<double>(s.copies);
    state.counters["progress_steps"] = static_cast<double>(s.dialogs.steps) / std::max<double>(1, state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s.copies);
}

void BM_GridUndo(benchmark::State& state)
{
    GridSetup s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(1)),
        true);
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.Step()) {
            state.SkipWithError("the step failed");
            break;
        }
        state.ResumeTiming();
        s.b.document.Undo(1);
    }
    state.counters["copies"] = static_cast<double>(s.copies);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s.copies);
}

// Features, cells per side, progress shown.
void GridArgs(benchmark::internal::Benchmark* b)
{
    for (const auto& [features, side] : {std::pair{1, 32}, std::pair{1, 100}, std::pair{10, 10}, std::pair{100, 10}})
        for (int progress : {1, 0})
            b->Args({features, side, progress});
}

void UndoArgs(benchmark::internal::Benchmark* b)
{
    for (const auto& [features, side] : {std::pair{1, 32}, std::pair{1, 100}, std::pair{10, 10}, std::pair{100, 10}})
        b->Args({features, side});
}

} // namespace

BENCHMARK(BM_GridStep)->Apply(GridArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridUndo)->Apply(UndoArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
