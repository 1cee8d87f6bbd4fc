// The property bar over many selected linear dimensions of a part drawing at 1/2 while the
// view shows the paper: showing them (rows 1 to 5 and 50 to 59 registered and merged, each
// object's dimension setting converted to paper units and read) and one refresh of the values.
// The time per object should stay flat as the count grows.
#include "CommandBenchSites.h"

#include "CFeaturePropertyListWnd.h"
#include "CPropertyBar.h"
#include "FeatureCreator.h"
#include "FeaturePropertyBase.h"
#include "LinearDimension2dFeature.h"
#include "NotifyInfo.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_DimensionProperties(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    commandbench::Bench bench;
    Draw2dDocument& document = bench.document;
    document.AddPartDrawingFeature("P");
    document.SetPartDrawingScale(CString("P"), 1, 2, 0, 1, 2, 0);
    const DrawingFeatureBase* part = document.GetDrawingFeatureByName(CString("P"));
    std::vector<int> ids;
    ids.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double x = (i % 100) * 200.0;
        const double y = (i / 100) * 50.0;
        std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(x, y),
            gp_Pnt2d(x + 100, y), 20, 90, 0, 0, "", 0, gp_Pnt2d(x + 50, y + 25), 0, nullptr, 0));
        dimension->SetLayerID(bench.layer);
        ids.push_back(document.AddFeature(dimension.get(), part, 0));
    }

    CPropertyBar bar(QStringLiteral("プロパティ"));
    bar.SetCommandManager(bench.manager.get());
    UpdatedDocumentInfo bind;
    bind.m_document = &document;
    bar.OnDocumentNotice(nullptr, &bind);
    double show = 0;
    double update = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        CPtrArray objects;
        objects.SetSize(0, count);
        for (int id : ids)
            objects.Add(FeaturePropertyBase::CreateFeatureProperty(&document, id));
        bar.SetProperties(objects, 0, 0);
        show += Seconds(start);

        start = std::chrono::steady_clock::now();
        bar.UpdateRows();
        update += Seconds(start);
    }
    const double per = 1e9 / (static_cast<double>(state.iterations()) * count);
    state.counters["show_ns_per_object"] = show * per;
    state.counters["update_ns_per_object"] = update * per;
    state.counters["rows"] = bar.GetList()->GetRowCount();
    state.SetItemsProcessed(state.iterations() * count);
    bar.SetProperty(nullptr, 0);
}

} // namespace

BENCHMARK(BM_DimensionProperties)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
