// The root group's property object over a layer table in nested groups: one refresh after a
// layer notice (the notice answered, then the values of rows 91 to 96), at several layer counts
// up to the table's 32,767, so that its growth with the count shows.
#include "BenchDocument.h"

#include "ColorParameterItem.h"
#include "CreateParameterItem.h"
#include "LayerFeatureProperty.h"
#include "NotifyInfo.h"
#include "ParameterItemBase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string Name(char prefix, int number)
{
    return prefix + std::to_string(number);
}

/// A document of `count` layers in 32 groups of 32 sub-groups of up to 32 layers.
struct LayerFixture {
    explicit LayerFixture(int count)
    {
        int made = 0;
        for (int g = 0; made < count; ++g) {
            const long group = document.AddLayerGroup(Name('G', g).c_str(), -1);
            for (int s = 0; s < 32 && made < count; ++s) {
                const long sub = document.AddLayerGroup(Name('S', s).c_str(), group);
                for (int l = 0; l < 32 && made < count; ++l, ++made)
                    last = document.AddLayer(Name('L', l).c_str(), sub);
            }
        }
    }
    Draw2dDocument document;
    long last = -1;
};

void BM_RootGroupRefreshAfterLayerNotice(benchmark::State& state)
{
    EnsureGuiApplication();
    LayerFixture f(static_cast<int>(state.range(0)));
    LayerFeatureProperty root(&f.document, -1);
    root.ResetRows();
    const int types[] = {ParameterItemTypeList, ParameterItemTypeColor, ParameterItemTypeLineType,
        ParameterItemTypeLineWidth, ParameterItemTypeList, ParameterItemTypeList};
    UpdatedLayerInfo notice;
    notice.m_code = 11;
    notice.m_layerID = static_cast<int>(f.last);
    short color = 1;
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        color = color == 1 ? 2 : 1;
        f.document.SetLayerColorNo(f.last, color, 0);
        state.ResumeTiming();
        filled = root.CheckNotify(&notice) == 2 ? 1 : 0;
        for (int row = 0; row < 6; ++row) {
            std::unique_ptr<ParameterItemBase> item(CreateParameterItem(types[row]));
            filled += root.GetRowValue(static_cast<WORD>(91 + row), item.get(), 0);
        }
        benchmark::DoNotOptimize(filled);
    }
    if (filled != 7)
        state.SkipWithError("the root group did not answer its rows");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["layers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RootGroupRefreshAfterLayerNotice)->Arg(1024)->Arg(8192)->Arg(32767)->Unit(benchmark::kMillisecond);

} // namespace
