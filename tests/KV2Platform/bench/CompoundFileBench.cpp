/*
 * Times writing and reading a compound file in memory, using a tree with one 64 MiB stream. The
 * tree or its bytes are built before the timed loop, and throughput counts the stream's bytes
 * only, not the container's overhead.
 */
#include "CompoundFile.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr size_t kStreamBytes = size_t(64) << 20;

CStorage BigTree()
{
    CStorage root;
    std::vector<BYTE> data(kStreamBytes);
    // Takes bits 24 to 31 of the product, which gives varied yet repeatable bytes: index 1 gives
    // 0x9E and index 2 gives 0x3C.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    root.CreateStream("KV2Document")->SetData(std::move(data));
    return root;
}

void BM_CompoundFileWrite64MiB(benchmark::State& state)
{
    const CStorage tree = BigTree();
    for (auto _ : state) {
        const std::vector<BYTE> bytes = CCompoundFile::WriteMemory(tree);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}
BENCHMARK(BM_CompoundFileWrite64MiB)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CompoundFileRead64MiB(benchmark::State& state)
{
    const std::vector<BYTE> bytes = CCompoundFile::WriteMemory(BigTree());
    for (auto _ : state) {
        CStorage tree;
        CCompoundFile::ReadMemory(bytes.data(), bytes.size(), tree);
        benchmark::DoNotOptimize(tree.GetElementCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}
BENCHMARK(BM_CompoundFileRead64MiB)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
