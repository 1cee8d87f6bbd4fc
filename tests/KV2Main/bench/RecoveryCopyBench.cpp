// The recovery copy of a drawing of 10^5 features: the user-interface thread's share (from the
// cycle's call to the hand-over to the writer) as the timing, the writer's time with its flush
// beside it.
#include "BenchDocument.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "OptionSettings.h"
#include "RecoveryWriter.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

constexpr int kFeatures = 100000;

struct RecoveryFixture {
    RecoveryFixture()
    {
        EnsureGuiApplication();
        // The profile and the copies go to a folder of the benchmark's own.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        app = std::make_unique<CKV2App>();
        app->SetRegistryKey("VARNEL");
        app->SetProfileName("KV!! Kelvaro\\2.0");
        app->GetOptions()->SetPreviewSaveEnabled(1);
        doc = BuildBenchDocument(kFeatures);
        doc->SetTitle("bench");
    }
    QTemporaryDir dir;
    std::unique_ptr<CKV2App> app;
    std::unique_ptr<CKV2Doc> doc;
};

RecoveryFixture& Shared()
{
    static RecoveryFixture* fixture = new RecoveryFixture;
    return *fixture;
}

void BM_RecoveryCopy(benchmark::State& state)
{
    RecoveryFixture& f = Shared();
    RecoveryWriter& writer = f.app->GetRecoveryWriter();
    double writerSeconds = 0;
    for (auto _ : state) {
        f.doc->SetModifiedFlag(TRUE);
        const auto start = std::chrono::steady_clock::now();
        const BOOL started = f.doc->SaveRecoveryCopy();
        const auto handedOver = std::chrono::steady_clock::now();
        writer.Wait(f.doc.get());
        const auto written = std::chrono::steady_clock::now();
        if (!started)
            state.SkipWithError("no copy started");
        state.SetIterationTime(std::chrono::duration<double>(handedOver - start).count());
        writerSeconds += std::chrono::duration<double>(written - handedOver).count();
    }
    state.counters["writer_ms"] = benchmark::Counter(writerSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["features"] = kFeatures;
}

} // namespace

BENCHMARK(BM_RecoveryCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
