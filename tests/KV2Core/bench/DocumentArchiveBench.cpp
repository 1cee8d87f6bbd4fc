/*
 * Times writing a whole drawing document to an archive in memory and reading it back, and reports
 * the bytes written and the heap held per feature. A document with a fixed mix of features is
 * built and saved once per size and then kept. The save benchmark writes that document again in
 * each iteration, while the load benchmark reads the kept bytes into a fresh one. Whichever
 * benchmark first asks for a size builds it, before its timed loop starts.
 */
#include "BenchGuiApplication.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Draw2dDocument.h"
#include "DrawViewInfo.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLayers = 8;

// Deriving lets the constructor fill the inherited layer table and set the current layer. Features
// must be given the ids that AddLayer returned, so these are kept in layers by index.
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

// Six lines, then a circle, an arc, a text and a polyline, in every ten features.
std::unique_ptr<BenchDocument> BuildDocument(int features)
{
    EnsureGuiApplication();
    auto doc = std::make_unique<BenchDocument>();
    const DrawingFeatureBase* paper = doc->GetPaperFeature();
    // One object of each kind is refilled and passed again on each turn. This relies on AddFeature
    // not keeping the pointer, as these locals end with the function while the document lives on.
    Line2dFeature line;
    Circle2dFeature circle;
    Arc2dFeature arc;
    Text2dFeature text;
    text.SetText("KV2 text");
    Polyline2dFeature polyline;
    for (int i = 0; i < features; ++i) {
        // A grid of 1000 columns; the integer division gives the row. Feature 2007 is an arc at
        // (2.8, 0.6).
        const double x = (i % 1000) * 0.4;
        const double y = (i / 1000) * 0.3;
        Feature2dBase* feature = &line;
        switch (i % 10) {
        case 6:
            circle.SetCenterPoint(gp_Pnt2d(x, y));
            circle.SetRadius(0.1);
            feature = &circle;
            break;
        case 7:
            arc.SetCenterPoint(gp_Pnt2d(x, y));
            arc.SetRadius(0.1);
            arc.SetAngle(10, 120);
            feature = &arc;
            break;
        case 8:
            text.SetPoint(gp_Pnt2d(x, y));
            feature = &text;
            break;
        case 9: {
            TColgp_SequenceOfPnt2d points;
            points.Append(gp_Pnt2d(x, y));
            points.Append(gp_Pnt2d(x + 0.1, y + 0.1));
            points.Append(gp_Pnt2d(x + 0.2, y));
            points.Append(gp_Pnt2d(x + 0.3, y + 0.1));
            polyline.SetPointArray(points);
            feature = &polyline;
            break;
        }
        default:
            line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 0.3, y + 0.2));
            break;
        }
        // Kinds repeat every 10 features and layers every 8, so a kind that comes once in ten
        // reaches four layers: circles 6, 0, 2 and 4, arcs 7, 1, 3 and 5.
        feature->SetLayerID(doc->layers[static_cast<size_t>(i % kLayers)]);
        doc->AddFeature(feature, paper, 0);
    }
    return doc;
}

std::vector<BYTE> Save(Draw2dDocument& doc)
{
    // Grows by 1 MiB at a time, to keep reallocations few while a large document is written.
    CMemFile file(1 << 20);
    {
        // The archive buffers its output, so it is closed before the length and contents of the
        // file are read.
        CArchive ar(&file, CArchive::store);
        DrawViewInfo views;
        doc.SaveToArchive(ar, &views);
        ar.Close();
    }
    // Copied out because the buffer goes with the file; the copy is part of the timed save.
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

struct Saved {
    std::unique_ptr<BenchDocument> doc;
    std::vector<BYTE> bytes;
};

// One document per size, made once.
Saved& SavedDocument(int features)
{
    static std::map<int, Saved> saved;
    // A new size gets an empty entry, and its null doc marks it as still to be built. References
    // into a std::map stay valid when other sizes are added later.
    Saved& entry = saved[features];
    if (!entry.doc) {
        entry.doc = BuildDocument(features);
        entry.bytes = Save(*entry.doc);
    }
    return entry;
}

void BM_SaveToArchive(benchmark::State& state)
{
    const int features = static_cast<int>(state.range(0));
    Saved& saved = SavedDocument(features);
    size_t bytes = 0;
    for (auto _ : state)
        bytes = Save(*saved.doc).size();
    state.SetItemsProcessed(state.iterations() * features);
    state.counters["bytes_per_feature"] = static_cast<double>(bytes) / features;
}

// Loading with the feature records built; the heap the loaded document holds, per feature.
void BM_LoadFromArchive(benchmark::State& state)
{
    const int features = static_cast<int>(state.range(0));
    Saved& saved = SavedDocument(features);
    double bytesPerFeature = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Draw2dDocument>();
        DrawViewInfo views;
        CMemFile file(saved.bytes.data(), static_cast<UINT>(saved.bytes.size()));
        // Read after the document, the views and the file exist, so that their own allocations
        // stay out of the difference.
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        {
            CArchive ar(&file, CArchive::load);
            benchmark::DoNotOptimize(doc->LoadFromArchive(ar, &views));
        }
        state.PauseTiming();
        // The archive is already gone here, so its buffer is not counted. The values become double
        // before the subtraction, since an unsigned difference would wrap if the heap had shrunk.
        bytesPerFeature = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before)) / features;
        // Without this check a load that dropped features would pass as a fast one.
        if (doc->GetFeatureCount() != features)
            state.SkipWithError("features lost on loading");
        // Freed while the clock is stopped, so that destruction is not timed as loading.
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * features);
    state.counters["heap_bytes_per_feature"] = bytesPerFeature;
}

} // namespace

// A fixed count of three iterations keeps the library from repeating these long runs to reach a
// minimum time.
BENCHMARK(BM_SaveToArchive)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadFromArchive)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
