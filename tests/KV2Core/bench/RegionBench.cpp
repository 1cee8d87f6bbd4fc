// The connection test of a region: every edge against every later one.
#include "Arc2dFeature.h"
#include "Line2dFeature.h"
#include "Region2dFeature.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A polygon of n lines on a circle, every tenth side an outward arc.
Region2dFeature RoundRegion(int n)
{
    Region2dFeature region;
    const double radius = 100.0;
    for (int i = 0; i < n; ++i) {
        const double a1 = 2 * M_PI * i / n, a2 = 2 * M_PI * (i + 1) / n;
        if (i % 10 == 9) {
            Arc2dFeature arc;
            arc.SetRadius(radius);
            arc.SetAngle(a1 * 180 / M_PI, a2 * 180 / M_PI);
            region.AddFeature(&arc);
        } else {
            Line2dFeature line;
            line.SetPoint(gp_Pnt2d(radius * std::cos(a1), radius * std::sin(a1)),
                gp_Pnt2d(radius * std::cos(a2), radius * std::sin(a2)));
            region.AddFeature(&line);
        }
    }
    return region;
}

void BM_IsValidConnection(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Region2dFeature region = RoundRegion(n);
    if (!region.IsValidConnection())
        state.SkipWithError("the fixture is not a valid region");
    for (auto _ : state)
        benchmark::DoNotOptimize(region.IsValidConnection());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IsValidConnection)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
