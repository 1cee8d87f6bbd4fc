/*
 * Measures CArchive reading and writing through a CMemFile, with plain memcpy loops as the
 * yardstick. Data is prepared before the timed loop where only reading is of interest, and each
 * timed round rewinds the file and makes a new archive. Item counts are values per round, so the
 * archive and memcpy figures for doubles compare directly.
 */
#include "Mfc.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kDoubles = 10'000'000;
constexpr int kStrings = 1'000'000;

void BM_ArchiveWriteDoubles(benchmark::State& state)
{
    for (auto _ : state) {
        CMemFile file(1 << 20);
        CArchive ar(&file, CArchive::store, 1 << 16);
        for (int i = 0; i < kDoubles; ++i)
            ar << static_cast<double>(i);
        // The archive holds up to 64 KiB back in its own buffer. Without the flush the last part
        // would be missing from the length and from the measured work.
        ar.Flush();
        benchmark::DoNotOptimize(file.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * kDoubles);
}
BENCHMARK(BM_ArchiveWriteDoubles)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_ArchiveReadDoubles(benchmark::State& state)
{
    // The inner block ends the storing archive's life, which writes out its buffer before the file
    // is read.
    CMemFile file(1 << 20);
    {
        CArchive ar(&file, CArchive::store, 1 << 16);
        for (int i = 0; i < kDoubles; ++i)
            ar << static_cast<double>(i);
    }
    for (auto _ : state) {
        // The previous round left the position at the end of the data.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 1 << 16);
        double sum = 0;
        for (int i = 0; i < kDoubles; ++i) {
            double d;
            ar >> d;
            // Summing uses every value read, and DoNotOptimize on the sum keeps the compiler from
            // dropping the loop.
            sum += d;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDoubles);
}
BENCHMARK(BM_ArchiveReadDoubles)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The reference for reading doubles: copying the same bytes with memcpy, a value at a time.
void BM_MemcpyDoubles(benchmark::State& state)
{
    std::vector<double> src(kDoubles);
    for (int i = 0; i < kDoubles; ++i)
        src[static_cast<size_t>(i)] = i;
    const char* bytes = reinterpret_cast<const char*>(src.data());
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kDoubles; ++i) {
            double d;
            std::memcpy(&d, bytes + static_cast<size_t>(i) * 8, 8);
            sum += d;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDoubles);
}
BENCHMARK(BM_MemcpyDoubles)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Doubles as one array record (count, then the values), as the drawing records store them.
void BM_ArchiveReadDoubleArray(benchmark::State& state)
{
    CArray<double, double> values;
    values.SetSize(kDoubles);
    CMemFile file(1 << 20);
    {
        // Closed by the end of its block, so the whole record is in the file before the first
        // read.
        CArchive ar(&file, CArchive::store, 1 << 16);
        values.Serialize(ar);
    }
    for (auto _ : state) {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 1 << 16);
        values.Serialize(ar);
        benchmark::DoNotOptimize(values.GetData());
    }
    state.SetItemsProcessed(state.iterations() * kDoubles);
}
BENCHMARK(BM_ArchiveReadDoubleArray)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The reference for the array read: one memcpy of the same bytes.
void BM_MemcpyDoubleBlock(benchmark::State& state)
{
    // Filling both vectors up front keeps allocation out of the timing. One round copies
    // 10,000,000 × 8 = 80,000,000 bytes.
    std::vector<double> src(kDoubles, 1.0);
    std::vector<double> dst(kDoubles);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(double));
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetItemsProcessed(state.iterations() * kDoubles);
}
BENCHMARK(BM_MemcpyDoubleBlock)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_ArchiveStrings(benchmark::State& state)
{
    const CString text("layer-0001");
    for (auto _ : state) {
        CMemFile file(1 << 20);
        {
            // The storing archive must be gone before the rewind, or its last buffered strings
            // would not be in the file.
            CArchive ar(&file, CArchive::store, 1 << 16);
            for (int i = 0; i < kStrings; ++i)
                ar << text;
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 1 << 16);
        CString s;
        for (int i = 0; i < kStrings; ++i)
            ar >> s;
        benchmark::DoNotOptimize(s.GetLength());
    }
    // Doubled because each string is written once and read once per round.
    state.SetItemsProcessed(state.iterations() * kStrings * 2);
}
BENCHMARK(BM_ArchiveStrings)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
