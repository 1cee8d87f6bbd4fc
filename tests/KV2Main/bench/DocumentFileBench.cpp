// The native file of a drawing of 10^5 features: saved through SaveToStorage and the atomic
// replace and opened again, beside the bare archive's save and load of the same drawing; the
// thumbnail on its own.
#include "BenchDocument.h"
#include "CKV2Doc.h"
#include "Draw2dDocument.h"
#include "DrawViewInfo.h"
#include "CompoundFile.h"
#include "StorageTree.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFeatures = 100000;

std::unique_ptr<CKV2Doc> BuildDocument()
{
    return BuildBenchDocument(kFeatures);
}

struct Fixture {
    std::unique_ptr<CKV2Doc> doc = BuildDocument();
    QTemporaryDir dir;
    // Initialised from dir, so it has to stay declared after it.
    std::string path = dir.filePath(QStringLiteral("bench.kvc")).toStdString();
    // Left here by BM_ArchiveSave for BM_ArchiveLoad to read; empty until one of them has made it.
    std::vector<BYTE> archive;
};

Fixture& Shared()
{
    // Built on the first call and then kept for the rest of the process, so the benchmarks share
    // one drawing and one directory. Callers fetch it before their loops, which keeps the building
    // out of the times.
    static Fixture* fixture = new Fixture;
    return *fixture;
}

std::vector<BYTE> SaveArchive(Draw2dDocument& model)
{
    // The argument is the growth step, 2^20 = 1,048,576 bytes, so a large archive does not grow
    // the buffer in many small steps.
    CMemFile file(1 << 20);
    {
        CArchive ar(&file, CArchive::store);
        DrawViewInfo views;
        model.SaveToArchive(ar, &views);
        // Closing flushes what the archive still buffers into the file; read before this, the
        // buffer and length below could miss the end of the drawing.
        ar.Close();
    }
    // Copied out because the file's memory goes with the file on return. The copy is part of the
    // time BM_ArchiveSave reports.
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

void BM_ArchiveSave(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        f.archive = SaveArchive(*f.doc->GetDrawDocument());
    state.counters["bytes"] = static_cast<double>(f.archive.size());
}

void BM_ArchiveLoad(benchmark::State& state)
{
    Fixture& f = Shared();
    // Run alone through a filter, this benchmark finds no archive from BM_ArchiveSave and makes
    // its own, before the timing.
    if (f.archive.empty())
        f.archive = SaveArchive(*f.doc->GetDrawDocument());
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<Draw2dDocument>();
        DrawViewInfo views;
        // The file reads straight from the shared vector, which must not change while the load
        // runs.
        CMemFile file(f.archive.data(), static_cast<UINT>(f.archive.size()));
        state.ResumeTiming();
        {
            CArchive ar(&file, CArchive::load);
            benchmark::DoNotOptimize(model->LoadFromArchive(ar, &views));
        }
        state.PauseTiming();
        // Freeing a model of 10^5 features is kept out of the load time. The clock has to be
        // started again afterwards, since the library expects it running when an iteration ends.
        model.reset();
        state.ResumeTiming();
    }
}

// SaveToStorage, the compound file made in memory, the replace of the file (flushed to disk).
void BM_FileSave(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        if (!f.doc->OnSaveDocument(f.path.c_str()))
            state.SkipWithError("save failed");
    }
}

// The parts of the save: the tree filled, the compound file made in memory.
void BM_SaveToStorage(benchmark::State& state)
{
    Fixture& f = Shared();
    size_t bytes = 0;
    for (auto _ : state) {
        // A fresh tree for each iteration, so nothing is left from the save before; its
        // destruction is timed as well.
        CStorage storage;
        f.doc->SaveToStorage(storage);
        // Only the drawing's own stream is measured, not the whole tree; a missing stream reports
        // 0 bytes.
        const CStorageStream* stream = storage.FindStream(CKV2Doc::DocumentStreamName);
        bytes = stream ? stream->GetSize() : 0;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_CompoundWriteMemory(benchmark::State& state)
{
    Fixture& f = Shared();
    CStorage storage;
    // Filled once outside the loop, so only the conversion of the tree to a compound file is
    // timed.
    f.doc->SaveToStorage(storage);
    for (auto _ : state)
        benchmark::DoNotOptimize(CCompoundFile::WriteMemory(storage).size());
}

// Read whole, the property record, the item list and the drawing archive.
void BM_FileOpen(benchmark::State& state)
{
    Fixture& f = Shared();
    // Saved here instead of relying on BM_FileSave, so the benchmark can also run alone.
    if (!f.doc->OnSaveDocument(f.path.c_str()))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CKV2Doc>();
        state.ResumeTiming();
        if (!doc->OnOpenDocument(f.path.c_str()) || doc->GetDrawDocument()->GetFeatureCount() != kFeatures)
            state.SkipWithError("open failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

// OnOpenDocument of the mixed drawing (with polylines) of 10^5 and 10^6 features, saved once per
// size.
void BM_OpenMixed(benchmark::State& state)
{
    const int features = static_cast<int>(state.range(0));
    static std::map<int, std::string> saved;
    Fixture& f = Shared();
    // A size seen for the first time gets an empty string, which marks its file as not yet made.
    // The reference stays valid because a map does not move its entries.
    std::string& path = saved[features];
    if (path.empty()) {
        path = f.dir.filePath(QString::fromStdString("mixed-" + std::to_string(features) + ".kvc")).toStdString();
        // The built document is a temporary that dies with this condition, so it no longer takes
        // up memory when the opens are timed.
        if (!BuildBenchDocument(features, kBenchPolylines)->OnSaveDocument(path.c_str())) {
            state.SkipWithError("save failed");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CKV2Doc>();
        state.ResumeTiming();
        // The count is compared too, so an open that reports success but brings back fewer or more
        // features than were saved is an error.
        if (!doc->OnOpenDocument(path.c_str()) || doc->GetDrawDocument()->GetFeatureCount() != features)
            state.SkipWithError("open failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * features);
}

void BM_Thumbnail(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        CStorage storage;
        f.doc->WriteThumbnail(storage);
        benchmark::DoNotOptimize(storage.GetElementCount());
    }
}

} // namespace

// Registered ahead of BM_ArchiveLoad, so in a full run in the default order the archive is already
// there for the load. The fixed iteration counts bound the run time of these slow cases.
BENCHMARK(BM_ArchiveSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FileSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveToStorage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CompoundWriteMemory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FileOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenMixed)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond)->Iterations(5);
