/*
 * Times a layer table filled to its limit: building it, finding layers by ID and by path,
 * rebuilding the display order after a move, and reading the table back from an archive.
 * BuildTable makes the same three-level tree for each benchmark and can hand back the IDs or paths
 * that the lookups then use. Apart from the build benchmark, the table is filled before the timed
 * loop starts. Item counts are in layers, so the rates of the benchmarks can be compared.
 */
#include "LayerFeatureTable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kLayers = LayerFeatureTable::MaxLayerCount; // 32,767
constexpr int kFanOut = 32;                               // 32 groups of 32 groups of 32 layers

// Builds the full table through AddLayer; paths receives the path text of every layer.
void BuildTable(LayerFeatureTable& table, std::vector<long>* ids, std::vector<CString>* paths)
{
    CString name;
    // Counts layers over all groups. The tree has room for 32 × 32 × 32 = 32,768 layers, one more
    // than the limit, so each loop also tests this count and the last subgroup gets 31 layers.
    int added = 0;
    for (int g = 0; g < kFanOut && added < kLayers; ++g) {
        name.Format("group %d", g);
        const long top = table.AddLayerGroup(-1, name);
        for (int h = 0; h < kFanOut && added < kLayers; ++h) {
            name.Format("sub %d", h);
            const long sub = table.AddLayerGroup(top, name);
            for (int l = 0; l < kFanOut && added < kLayers; ++l, ++added) {
                // Names repeat from one subgroup to the next, so only the whole path tells two
                // layers apart.
                name.Format("layer %d", l);
                const long id = table.AddLayer(sub, name, LayerFeatureStateEditable);
                if (ids)
                    ids->push_back(id);
                // Both output lists are optional. A caller that times the build passes null and
                // does not pay for making path texts.
                if (paths)
                    paths->push_back(table.GetLayerPath(id, '\\'));
            }
        }
    }
}

void BM_LayerTableBuildByAddLayer(benchmark::State& state)
{
    for (auto _ : state) {
        // A new table for each pass, so its construction and destruction are timed along with the
        // additions.
        LayerFeatureTable table;
        BuildTable(table, nullptr, nullptr);
        // The first read after the additions brings the display order up to date.
        benchmark::DoNotOptimize(table.GetNextLayerID(-1));
    }
    state.SetItemsProcessed(state.iterations() * kLayers);
}
BENCHMARK(BM_LayerTableBuildByAddLayer)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_LayerTableLookupByID(benchmark::State& state)
{
    LayerFeatureTable table;
    std::vector<long> ids;
    BuildTable(table, &ids, nullptr);
    for (auto _ : state) {
        // Looks up the whole table in the order the layers were added, so one pass is one lookup
        // per layer.
        for (long id : ids)
            benchmark::DoNotOptimize(table.GetLayerFeature(id));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(BM_LayerTableLookupByID)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_LayerTableLookupByPath(benchmark::State& state)
{
    LayerFeatureTable table;
    std::vector<CString> paths;
    BuildTable(table, nullptr, &paths);
    for (auto _ : state) {
        for (const CString& path : paths)
            benchmark::DoNotOptimize(table.GetLayerIDFromPath(path, '\\'));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}
BENCHMARK(BM_LayerTableLookupByPath)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_LayerTableRebuildDisplayOrder(benchmark::State& state)
{
    LayerFeatureTable table;
    std::vector<long> ids;
    BuildTable(table, &ids, nullptr);
    // The first two layers added, which are neighbours in the same subgroup.
    const long first = ids.front();
    const long second = ids[1];
    bool swap = false;
    for (auto _ : state) {
        // Each move changes the order of the layers; the next read rebuilds it whole.
        table.MoveAfterLayer(swap ? second : first, swap ? first : second);
        // Exchanging the two layers on every pass makes each move undo the one before; repeating
        // the same move would leave the order as it was.
        swap = !swap;
        benchmark::DoNotOptimize(table.GetNextLayerID(-1));
    }
    state.SetItemsProcessed(state.iterations() * kLayers);
}
BENCHMARK(BM_LayerTableRebuildDisplayOrder)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_LayerTableReadRecord(benchmark::State& state)
{
    LayerFeatureTable table;
    BuildTable(table, nullptr, nullptr);
    CMemFile file(1 << 20);
    {
        CArchive ar(&file, CArchive::store, 1 << 16);
        table.Serialize(ar);
    }
    for (auto _ : state) {
        // Storing, and each load after it, leaves the file position past the data read or written,
        // so every pass has to go back to the start.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 1 << 16);
        // Reads into an empty table each time, so no pass adds to the layers of another.
        LayerFeatureTable read;
        read.Serialize(ar);
        benchmark::DoNotOptimize(read.GetLayerCount());
    }
    state.SetItemsProcessed(state.iterations() * kLayers);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.GetLength()));
}
BENCHMARK(BM_LayerTableReadRecord)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
