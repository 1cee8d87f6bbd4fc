// The line-type picker listing a full line-type table: the list rebuilt and the dropped width
// measured over every name (target: 100 ms for 32,766 line types).
#include "BenchDocument.h"
#include "CSelectLineTypeComboBox.h"
#include "Cp932.h"
#include "LineTypeFeatureTable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The built-in line types and user ones up to the table's limit.
void FillTable(LineTypeFeatureTable& table, int size)
{
    table.InitializeLineTypes();
    CArray<double, double> segments;
    segments.Add(3);
    segments.Add(1.5);
    for (int i = table.GetLineTypeSize(); i < size; ++i) {
        const std::string name = "ユーザ線種 " + std::to_string(i);
        if (table.AddLineType(CStringFromUtf8(name), segments) < 0)
            break;
    }
}

void BM_SetLineTypeTable(benchmark::State& state)
{
    EnsureGuiApplication();
    LineTypeFeatureTable table;
    FillTable(table, static_cast<int>(state.range(0)));
    CSelectLineTypeComboBox combo;
    combo.SetLineTypeNo(0);
    for (auto _ : state) {
        combo.SetLineTypeTable(&table, true);
        benchmark::DoNotOptimize(combo.GetDroppedWidth());
    }
    state.counters["lineTypes"] = table.GetLineTypeSize();
    state.SetItemsProcessed(state.iterations() * table.GetLineTypeSize());
}
BENCHMARK(BM_SetLineTypeTable)->Arg(1000)->Arg(LineTypeFeatureTable::kMaxAddableSize)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
