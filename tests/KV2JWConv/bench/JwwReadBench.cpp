// A JWW drawing of 10^5 records (60 % lines, 20 % arcs, 10 % texts, 10 % points, of which
// 1,000 block references) with 100 block definitions, read and converted into a fresh
// document: bytes and records per second, and the process's peak memory.
#include "../JwwTestFile.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "JWConvert.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

namespace {

constexpr int kBlocks = 100;
constexpr int kReferences = 1000;

std::string MakeDrawing(int records)
{
    jwwtest::Header header;
    header.version = 420;
    for (int g = 0; g < 4; ++g)
        header.groups[g].scale = 1 + g;
    // The Writer gets the same version as the header, so the records have the form the header
    // announces.
    jwwtest::Writer w(420);
    w.WriteHeader(header);
    w.Count(static_cast<uint32_t>(records));
    for (int i = 0; i < records; ++i) {
        const double x = i % 1000;
        const double y = i / 1000;
        jwwtest::Common c;
        c.layerGroup = i % 4;
        c.layer = i % 16;
        c.penColor = 1 + i % 9;
        // Multiples of 100 would otherwise be lines, so the references reduce the line share and
        // the total stays the same.
        if (i % 100 == 0) { // 1,000 references among the line share
            // The block number runs through 0 to 99, the numbers of the definitions below. With
            // 100,000 records each block is referenced ten times, with 10,000 once.
            w.Block(c, x, y, static_cast<uint32_t>(i / 100 % kBlocks), 1, 1, 0.1);
            continue;
        }
        switch (i % 10) {
        case 6:
        case 7:
            // Even records are full turns with the full flag set, and odd ones have a sweep of 2
            // radians without it.
            w.Arc(c, x, y, 0.4, 0.2, i % 2 ? 2.0 : 6.283185307179586, 0, i % 4 < 2 ? 1.0 : 0.5, i % 2 ? 0 : 1);
            break;
        case 8:
            w.Text(c, x, y, "T" + std::to_string(i), 2.5, 2.5, 0, 1);
            break;
        case 9:
            c.flags = i % 20 == 9 ? 0x40 : 0;
            w.Point(c, x, y);
            break;
        default:
            w.Line(c, x, y, x + 0.5, y + 0.5);
        }
    }
    w.Count(kBlocks);
    for (int b = 0; b < kBlocks; ++b) {
        // With 100,000 records before it, the first definition gives its class index 100,006:
        // 100,000 objects and five classes come first. The other definitions then need the big
        // tag, so this run covers that form as well.
        w.BlockDefinition(jwwtest::Common(), static_cast<uint32_t>(b), "B"); // every name taken: uniquing
        w.Count(5);
        for (int k = 0; k < 5; ++k)
            w.Line(jwwtest::Common(), 0, k, 1, k);
    }
    return w.Bytes();
}

void BM_ReadAndConvertJww(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath("bench.jww");
    // The bytes stay in memory for the whole run because their size is needed for the byte rate at
    // the end.
    const std::string bytes = MakeDrawing(records);
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const CString cpPath = CStringFromUtf8(path.toStdString());
    {
        // A first read outside the timing loop keeps the costs of a cold start out of the measured
        // passes.
        Draw2dDocument document;
        JWConvert().ReadJWWFile(cpPath, &document, 0);
    }
    for (auto _ : state) {
        Draw2dDocument document;
        const int result = JWConvert().ReadJWWFile(cpPath, &document, 0);
        // A negative result is a failure. The count check catches a read that ends without an
        // error but brings in fewer features than there are records.
        if (result < 0 || document.GetFeatureCount() < records) {
            state.SkipWithError(("the drawing did not read: " + std::to_string(result) + " " + std::to_string(document.GetFeatureCount())).c_str());
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * records);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, so dividing by 1024 gives MiB. It is the highest value since
    // the process started, so it takes in building the drawing and any benchmark run earlier in
    // the same process.
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

BENCHMARK(BM_ReadAndConvertJww)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
