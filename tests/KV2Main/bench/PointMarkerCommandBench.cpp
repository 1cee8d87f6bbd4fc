// The point-marker commands at their largest: a division into 10 001 parts (the step that adds
// its 10^4 markers in one undo step, and one preview move that draws them), and the
// intersection preview over a self-crossing polyline of 10^4 vertices under the cursor.
#include "CommandBenchSites.h"

#include "DrawingFeatureBase.h"
#include "Polyline2dFeature.h"

#include <benchmark/benchmark.h>

#include <TColgp_SequenceOfPnt2d.hxx>

#include <memory>
#include <string>

namespace {

constexpr UINT kIntersectionId = 33404;
constexpr UINT kDivisionId = 33405;

class MarkerBenchOptions : public CommandOptions {
public:
    // Ignores the caller's fallback, so each integer option reads as 0 even where the default
    // would turn something on.
    int GetOptionValue(const char*, int) const override { return 0; } // no snap
};

// Passed by address to each bench, so it lives at namespace scope and outlasts them.
const MarkerBenchOptions kMarkerBenchOptions;

// A paper of 200 by 150 units shown on 800 by 600 pixels.
struct MarkerBench : commandbench::Bench {
    MarkerBench()
        : Bench(gp_Pnt2d(0, 0), gp_Pnt2d(200, 150), &kMarkerBenchOptions)
    {
    }

    // Counts whatever lies on the paper, not markers alone; -1 both starts the walk and ends it.
    int Count() const
    {
        int count = 0;
        for (int pos = paper->GetNextFeaturePosition(-1); pos != -1; pos = paper->GetNextFeaturePosition(pos))
            ++count;
        return count;
    }
};

void BM_DivisionStepOf10000Markers(benchmark::State& state)
{
    MarkerBench bench;
    if (bench.manager->ExecuteCommand(kDivisionId) != 1) {
        state.SkipWithError("the command did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Both ends are given again in each pass with the timer stopped, so only the count that
        // completes the step is timed. Their results go unchecked here: a refused point shows up
        // below as a wrong marker count.
        bench.manager->SetPointParameter(0, gp_Pnt2d(10, 75), 0, 0);
        bench.manager->SetPointParameter(1, gp_Pnt2d(190, 75), 0, 0);
        state.ResumeTiming();
        // 10001 parts have 10000 inner division points, here 180 / 10001, about 0.018 units apart.
        const int accepted = bench.manager->SetIntegerParameter(2, 10001);
        state.PauseTiming();
        // The order matters: the markers are counted before Undo takes them away. Markers left
        // behind would make the next pass count more than 10000 and stop the run.
        if (accepted != 1 || bench.Count() != 10000 || bench.document.Undo(1) != 1) {
            state.SkipWithError("the step did not add its markers in one undo step");
            return;
        }
        // Drops the undone step, so that no pass starts with the history of the one before.
        bench.document.ClearUndoRedoHistory();
        state.ResumeTiming();
    }
}

void BM_DivisionPreviewOf10000Markers(benchmark::State& state)
{
    MarkerBench bench;
    // Parameter 1, the second end, is left open on purpose: the cursor supplies it in the loop.
    if (bench.manager->ExecuteCommand(kDivisionId) != 1 ||
        bench.manager->SetPointParameter(0, gp_Pnt2d(10, 75), 0, 0) != 1 ||
        bench.manager->SetIntegerParameter(2, 10001) != 1) {
        state.SkipWithError("the command did not take its inputs");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // The height cycles through 20 to 119, so successive moves never repeat a point.
        bench.PreviewAt(gp_Pnt2d(190, 20 + (i++ % 100)), -1);
    }
}

// A sawtooth of 10^4 vertices whose last segment runs back across its last ten teeth.
int AddSelfCrossingPolyline(Draw2dDocument& document, const DrawingFeatureBase* paper)
{
    constexpr int kVertices = 10000;
    TColgp_SequenceOfPnt2d points;
    const double step = 180.0 / kVertices;
    for (int i = 0; i < kVertices - 1; ++i)
        points.Append(gp_Pnt2d(10 + i * step, 70 + (i % 2) * 10));
    const gp_Pnt2d last = points.Last();
    // With a step of 0.018 the last tooth vertex is (189.964, 70), and this point is (189.775,
    // 75): the half step puts it between two vertices, at half the teeth's height.
    points.Append(gp_Pnt2d(last.X() - 10.5 * step, 75));
    Polyline2dFeature polyline;
    if (!polyline.SetPointArray(points))
        return -1;
    polyline.SetLayerID(document.GetCurrentLayerID());
    return document.AddFeature(&polyline, paper, 0);
}

void BM_IntersectionPreviewSelfCrossing10000(benchmark::State& state)
{
    MarkerBench bench;
    const int polyline = AddSelfCrossingPolyline(bench.document, bench.paper);
    if (polyline < 0 || bench.manager->ExecuteCommand(kIntersectionId) != 1 ||
        bench.manager->SetFeatureParameter(0, polyline, gp_Pnt2d(10, 70)) != 1) {
        state.SkipWithError("the command did not take the polyline");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Naming the same polyline as the first input makes the preview look for its crossings
        // with itself.
        bench.PreviewAt(gp_Pnt2d(10 + (i++ % 100) * 1.8, 75), polyline);
    }
    // What a click would place.
    const int before = bench.Count();
    // Taking the difference leaves the polyline itself out of the figure.
    bench.manager->SetFeatureParameter(1, polyline, gp_Pnt2d(10, 70));
    state.counters["markers"] = bench.Count() - before;
}

} // namespace

// Paused time does not count towards the minimum, so this one runs well beyond a second.
BENCHMARK(BM_DivisionStepOf10000Markers)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DivisionPreviewOf10000Markers)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_IntersectionPreviewSelfCrossing10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
