/*
 * Times building a drawing through many delete-and-restore cycles, walking it by position, and
 * walking it layer by layer. Both walks read one shared drawing, built on first use, where the
 * deletions have left empty nodes between the live ones. The build benchmark makes its own drawing
 * in each iteration, and its destruction is timed too.
 */
#include "DrawingFeatureBase.h"
#include "Line2dFeature.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFeatures = 100000;
constexpr int kCycles = 10000;
constexpr int kLayers = 10;

// A drawing of kFeatures lines on kLayers layers after kCycles delete-and-restore cycles:
// each cycle empties a node and appends the feature again, as undo does.
std::unique_ptr<DrawingFeatureBase> BuildDrawing()
{
    auto drawing = std::make_unique<DrawingFeatureBase>();
    for (int i = 0; i < kFeatures; ++i) {
        auto* line = new Line2dFeature;
        line->SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, i + 1));
        line->SetLayerID(i % kLayers);
        line->SetRecordID(i + 1);
        drawing->AddFeature(line);
    }
    int nodes = kFeatures;
    // A fixed seed makes each build repeat the same deletions.
    unsigned seed = 12345;
    for (int c = 0; c < kCycles; ++c) {
        // A pseudo-random node, or the next live one after it when it is empty.
        seed = seed * 1103515245u + 12345u;
        // Positions start at 1. The low bits of such a generator repeat after short periods, so
        // they are shifted out before the remainder is taken.
        int position = 1 + static_cast<int>((seed >> 8) % static_cast<unsigned>(nodes));
        if (drawing->GetFeature(position) == nullptr)
            position = drawing->GetNextFeaturePosition(position);
        // No live node follows the one drawn, so the search wraps to the first.
        if (position == -1)
            position = drawing->GetFirstFeaturePosition();
        // Fetched before the node is emptied; the cycle relies on DeleteFeature leaving the object
        // alive to be appended again. AddFeature's result becomes the upper bound of the next
        // draw.
        Feature2dBase* feature = drawing->GetFeature(position);
        drawing->DeleteFeature(position);
        nodes = drawing->AddFeature(feature);
    }
    return drawing;
}

const DrawingFeatureBase& Drawing()
{
    static const std::unique_ptr<DrawingFeatureBase> drawing = BuildDrawing();
    return *drawing;
}

void BM_BuildWithRestores(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildDrawing());
    state.SetItemsProcessed(state.iterations() * (kFeatures + kCycles));
}
BENCHMARK(BM_BuildWithRestores)->Unit(benchmark::kMillisecond);

void BM_WalkByPosition(benchmark::State& state)
{
    const DrawingFeatureBase& drawing = Drawing();
    for (auto _ : state) {
        long sum = 0;
        for (int p = drawing.GetFirstFeaturePosition(); p != -1; p = drawing.GetNextFeaturePosition(p))
            sum += drawing.GetFeatureRecordID(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * drawing.GetFeatureCount());
}
BENCHMARK(BM_WalkByPosition)->Unit(benchmark::kMicrosecond);

void BM_WalkByLayer(benchmark::State& state)
{
    const DrawingFeatureBase& drawing = Drawing();
    for (auto _ : state) {
        long sum = 0;
        for (int layer = 0; layer < kLayers; ++layer) {
            // Restarted at -1 for each layer. The loop has no step of its own: the call itself
            // advances position, and an id of -1 ends the layer.
            int position = -1;
            for (int id = drawing.GetNextFeatureRecordID(layer, position); id != -1;
                 id = drawing.GetNextFeatureRecordID(layer, position))
                sum += id;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * drawing.GetFeatureCount());
}
BENCHMARK(BM_WalkByLayer)->Unit(benchmark::kMillisecond);

} // namespace
