// Picking one feature by point among 10^4, 10^5 and 10^6 features of a drawing (the paint
// cycle's mix on four layers), and the memory of the spatial index per feature.

#include "BenchGuiApplication.h"
#include "PaintCycleMix.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "FeatureSelector.h"
#include "FeatureSpatialIndex.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"

#include <Bnd_Box2d.hxx>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The view is handed a raw pointer to the document, so it is declared after it: members are
// destroyed in reverse order and the view goes first.
struct Drawing {
    std::unique_ptr<Draw2dDocument> document;
    std::unique_ptr<Draw2dView> view;
};

// Builds the drawing on the first call for a count and returns the stored one afterwards, so
// repeated runs of the benchmark do not pay for filling it again. A null document marks an entry
// not yet built; references into a std::map stay valid when other counts are added.
Drawing& DrawingOf(int count)
{
    static std::map<int, Drawing> drawings;
    Drawing& d = drawings[count];
    if (!d.document) {
        EnsureGuiApplication();
        d.document = std::make_unique<Draw2dDocument>();
        long layers[4];
        for (int k = 0; k < 4; ++k)
            layers[k] = d.document->AddLayer(-1, ("L" + std::to_string(k)).c_str(), LayerFeatureStateEditable);
        d.document->SetCurrentLayerID(layers[0], 0);
        const DrawingFeatureBase* paper = d.document->GetPaperFeature();
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<Feature2dBase> feature = PaintCycleFeature(i);
            // Layers go round by fours and kinds by tens, so circles and texts (even i) fall on
            // layers 0 and 2, arcs and polylines on 1 and 3, lines on all four.
            feature->SetLayerID(static_cast<int>(layers[i % 4]));
            d.document->AddFeature(feature.get(), paper, 0);
        }
        d.view = std::make_unique<Draw2dView>(nullptr);
        d.view->SetDrawDocument(d.document.get());
        d.view->SetDrawingFeature(paper);
        d.view->SetActiveDrawingFeature(paper);
    }
    return d;
}

// Points on lines of the middle rows (feature i % 10 < 6 is a line from (x, y) to (x + 10, y + 3)).
std::vector<gp_Pnt2d> QueryPoints(int count)
{
    std::vector<gp_Pnt2d> points;
    const int rows = count / 1000;
    for (int k = 0; k < 16; ++k) {
        const int row = rows / 2 + k % 4;
        // 100 + 40 * k is a multiple of ten, so column % 10 equals k % 5, at most 4, which is a
        // line. For count 10000 and k = 0, row 5 and column 100 give (1205, 61.5), the middle of
        // the line from (1200, 60) to (1210, 63).
        const int column = 100 + 40 * k + k % 5;
        points.emplace_back(column * 12.0 + 5.0, row * 12.0 + 1.5);
    }
    return points;
}

void BM_PickByPoint(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Drawing& d = DrawingOf(count);
    const std::vector<gp_Pnt2d> points = QueryPoints(count);
    const double aperture = 0.5;
    FeatureSelector selector(d.document.get());
    for (const gp_Pnt2d& p : points) {
        // Every query point is tried before timing starts, so a wrong pick ends the run with an
        // error.
        if (selector.PickByPoint(d.view.get(), p, aperture, nullptr) != 1) {
            state.SkipWithError("a pick on a line did not find that line alone");
            return;
        }
    }
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(selector.PickByPoint(d.view.get(), points[k++ % points.size()], aperture, nullptr));
    state.SetItemsProcessed(state.iterations());

    // The heap an index of every record box takes.
    const struct mallinfo2 before = mallinfo2();
    {
        FeatureSpatialIndex index;
        const DrawingFeatureBase* paper = d.document->GetPaperFeature();
        for (int id = d.document->GetNextFeatureRecordID(paper, -1); id != -1;
             id = d.document->GetNextFeatureRecordID(paper, id))
            index.SetRecord(id, 0, d.document->GetFeatureBox(id), d.document->GetFeature(id)->GetFeatureType());
        // Read while the index is still in scope, as its destructor would release what is being
        // measured.
        const struct mallinfo2 after = mallinfo2();
        state.counters["index_bytes_per_feature"] =
            static_cast<double>(after.uordblks - before.uordblks) / static_cast<double>(count);
    }
}
BENCHMARK(BM_PickByPoint)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace
