/*
 * Times the undo and the redo of one step that moves 10^4 lines, and measures the heap that such a
 * step keeps. The two timed directions share one document of 10^5 lines, made on first use with
 * the step already recorded. Each of their iterations goes both ways with one way timed, so it
 * ends with the lines moved, as it began. The memory benchmark builds a new document per
 * iteration, because it has to record the step afresh.
 */
#include "Draw2dDocument.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

constexpr int kLayers = 10;
constexpr int kChanged = 10000;

// The document with its layer table opened: no layer operations of its own stand here.
class BenchDocument : public Draw2dDocument {
public:
    BenchDocument()
    {
        for (int i = 0; i < kLayers; ++i) {
            const CString name = CString("L") + CString(std::to_string(i).c_str());
            layers.push_back(static_cast<int>(m_layerTable->AddLayer(-1, name, LayerFeatureStateEditable)));
        }
        m_currentLayerID = layers[0];
    }
    std::vector<int> layers;
};

// A document of `features` lines on the paper over ten layers; the record ids of the lines.
std::unique_ptr<BenchDocument> BuildDocument(int features, std::vector<int>& ids)
{
    auto doc = std::make_unique<BenchDocument>();
    const DrawingFeatureBase* paper = doc->GetPaperFeature();
    Line2dFeature line;
    // Emptied first, so that ids[i] is the record id of line i.
    ids.clear();
    ids.reserve(static_cast<size_t>(features));
    for (int i = 0; i < features; ++i) {
        line.SetPoint(gp_Pnt2d(0, i), gp_Pnt2d(10, i + 0.5));
        line.SetLayerID(doc->layers[static_cast<size_t>(i % kLayers)]);
        ids.push_back(doc->AddFeature(&line, paper, 0));
    }
    return doc;
}

// One undo step that moves every tenth line, as a move command does.
void MoveStep(Draw2dDocument& doc, const std::vector<int>& ids, int changed)
{
    // Begin and end bracket all the updates into one step, which is why Undo(1) later takes back
    // the whole move.
    doc.BeginUndoOperation("move");
    // changed must be above zero and at most the number of ids; with fewer ids the stride would be
    // 0 and the first line would be moved again and again. 10^5 lines give a stride of 10, so the
    // changed lines are all on the first layer; 10^4 lines give 1, so every line moves.
    const size_t stride = ids.size() / static_cast<size_t>(changed);
    for (int k = 0; k < changed; ++k) {
        const int id = ids[static_cast<size_t>(k) * stride];
        // The change is made on a copy and handed over by UpdateFeature, so the document's own
        // feature is not edited behind the undo record.
        auto moved = std::unique_ptr<Feature2dBase>(doc.GetFeature(id)->CopyObject(Feature2dBase::CopyAllParts));
        // Valid because BuildDocument adds nothing but lines.
        auto* line = static_cast<Line2dFeature*>(moved.get());
        line->SetPoint(line->GetStartPoint().Translated(gp_Vec2d(5, 0)), line->GetEndPoint().Translated(gp_Vec2d(5, 0)));
        doc.UpdateFeature(id, line, 0, Feature2dBase::CopyWithoutAttributes);
    }
    doc.EndUndoOperation();
}

struct MovedDocument {
    std::vector<int> ids;
    std::unique_ptr<BenchDocument> doc;
};

MovedDocument& Moved()
{
    // Built once, on the first call, and left with the step applied, the state from which both
    // benchmarks start.
    static MovedDocument moved = [] {
        MovedDocument m;
        m.doc = BuildDocument(100000, m.ids);
        MoveStep(*m.doc, m.ids, kChanged);
        return m;
    }();
    return moved;
}

// Undo of the step; the redo that puts it back is not timed.
void BM_UndoMoveStep(benchmark::State& state)
{
    BenchDocument& doc = *Moved().doc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.Undo(1));
        state.PauseTiming();
        doc.Redo(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kChanged);
}

void BM_RedoMoveStep(benchmark::State& state)
{
    BenchDocument& doc = *Moved().doc;
    for (auto _ : state) {
        // The step has to be undone before it can be redone; that half runs with the clock
        // stopped.
        state.PauseTiming();
        doc.Undo(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc.Redo(1));
    }
    state.SetItemsProcessed(state.iterations() * kChanged);
}

// The heap that one step of 10^4 changes keeps, in documents of 10^4 and 10^5 features.
void BM_MoveStepMemory(benchmark::State& state)
{
    const int features = static_cast<int>(state.range(0));
    double bytesPerFeature = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> ids;
        std::unique_ptr<BenchDocument> doc = BuildDocument(features, ids);
        // Read once the document is complete, so the difference is what the step adds, not the
        // lines themselves.
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        MoveStep(*doc, ids, kChanged);
        state.PauseTiming();
        const size_t after = mallinfo2().uordblks;
        // Divided by the changed lines, not by all lines, so the figures for both document sizes
        // can be compared directly.
        bytesPerFeature = (static_cast<double>(after) - static_cast<double>(before)) / kChanged;
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["step_bytes_per_changed_feature"] = bytesPerFeature;
    state.SetItemsProcessed(state.iterations() * kChanged);
}

} // namespace

BENCHMARK(BM_UndoMoveStep)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0);
BENCHMARK(BM_RedoMoveStep)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0);
// With 10^4 features the step changes every line, with 10^5 one in ten.
BENCHMARK(BM_MoveStepMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
