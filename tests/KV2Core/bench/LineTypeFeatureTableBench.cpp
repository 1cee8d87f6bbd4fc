// Filling a line-type table with user line types and looking numbers and names up in it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "LineTypeFeatureTable.h"

namespace {

// User line types that fill a table to its limit of 32766 entries.
constexpr int kFullUserCount = LineTypeFeatureTable::kMaxAddableSize - LineTypeFeatureTable::kBuiltInCount;

// The one source of user names: Fill stores them and BM_LookupByName asks for them, so both must
// go on using this function to match.
CString UserName(int i)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "User line %d", i);
    return CString(buf);
}

// Sets up the built-in types first and then adds count user types, all with the same two segments
// and each with its own name.
void Fill(LineTypeFeatureTable& table, int count)
{
    CArray<double, double> segments;
    segments.Add(6.0);
    segments.Add(2.0);
    table.InitializeLineTypes();
    for (int i = 0; i < count; ++i) {
        // A refused type stops the program, since a table shorter than asked for would give times
        // for the wrong size.
        if (table.AddLineType(UserName(i), segments) < 0)
            std::abort();
    }
}

void SizeArgs(benchmark::internal::Benchmark* b)
{
    b->Arg(1 << 10)->Arg(1 << 13)->Arg(kFullUserCount);
}

void BM_FillLineTypeTable(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Made inside the loop, so each pass starts empty and its set-up and destruction are timed
        // too.
        LineTypeFeatureTable table;
        Fill(table, count);
        benchmark::DoNotOptimize(table.GetLineTypeSize());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FillLineTypeTable)->Apply(SizeArgs)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1);

// Numbers looked up after the user types were moved about in display order.
void BM_LookupByNumber(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LineTypeFeatureTable table;
    Fill(table, count);
    // Moves about a third as many times as there are user types, with the direction alternating.
    // Multiplying by the prime 7919 scatters the positions, and the remainder keeps them within 16
    // to 15 + count.
    for (int i = 0; i < count; i += 3)
        table.UpDownIndex(16 + (i * 7919) % count, i % 2 == 0);
    std::vector<short> numbers;
    // The same scatter picks the numbers: with count = 1024, i = 1 gives 16 + 7919 % 1024 = 767,
    // and the 1024 steps reach each number once.
    for (int i = 0; i < 1024; ++i)
        numbers.push_back(static_cast<short>(16 + (i * 7919) % count));
    for (auto _ : state) {
        for (short n : numbers) {
            benchmark::DoNotOptimize(table.GetLineTypeByNo(n));
            benchmark::DoNotOptimize(table.IsExistLineTypeNo(n));
        }
    }
    // One item is a number with both of its calls, not a single call.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(numbers.size()));
}
BENCHMARK(BM_LookupByNumber)->Apply(SizeArgs)->MinWarmUpTime(0.1);

void BM_LookupByName(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LineTypeFeatureTable table;
    Fill(table, count);
    std::vector<CString> names;
    for (int i = 0; i < 256; ++i) {
        // The remainder stays below count, so each name asked for was added by Fill.
        CString name = UserName((i * 7919) % count);
        // Every other name is asked for in capitals, unlike its stored spelling.
        if (i % 2)
            name.MakeUpper();
        names.push_back(name);
    }
    for (auto _ : state) {
        for (const CString& name : names) {
            benchmark::DoNotOptimize(table.IsExistLineTypeName(name));
            benchmark::DoNotOptimize(table.GetLineTypeNoByName(name));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_LookupByName)->Apply(SizeArgs)->MinWarmUpTime(0.1);

// A move between lookups drops the index: each lookup then rebuilds it (linear in the size).
void BM_MoveThenLookup(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LineTypeFeatureTable table;
    Fill(table, count);
    int i = 0;
    for (auto _ : state) {
        // Runs from 17 to 15 + count and then starts over, so position 16 is never the one moved.
        // The remainder needs a count above 1.
        table.UpDownIndex(17 + i % (count - 1), TRUE);
        benchmark::DoNotOptimize(table.GetLineTypeByNo(static_cast<short>(16 + i % count)));
        ++i;
    }
    // One item is a move together with the lookup after it.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveThenLookup)->Apply(SizeArgs)->MinWarmUpTime(0.1);

} // namespace
