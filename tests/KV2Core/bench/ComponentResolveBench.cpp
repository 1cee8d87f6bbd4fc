// Full resolution of placed components nested four deep, 1,000 members a level: each level's
// definition holds `fanOut` placed components of the level below, the rest lines.
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "FeatureResolver.h"
#include "Line2dFeature.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kMembers = 1000;
constexpr int kLevels = 4;

// Returns the id of the outermost definition.
long BuildNesting(DrawComponent2dFeatureDefineTable& table, int fanOut)
{
    // Negative means that there is no level below yet; afterwards it holds the id of the
    // definition added last.
    long below = -1;
    for (int level = 0; level < kLevels; ++level) {
        DrawComponent2dFeatureDefine define;
        define.SetComponentName(("level" + std::to_string(level)).c_str());
        // The innermost definition holds lines only. With a fan-out of 4 the lines reached grow
        // per level from 1,000 to 996 + 4 * 1,000 = 4,996, then 20,980 and 84,916; with a fan-out
        // of 1 the outermost reaches 3,997.
        const int placed = below < 0 ? 0 : fanOut;
        for (int i = 0; i < placed; ++i) {
            DrawComponent2dFeature component;
            // Refers only to the definition added just before, so levels must be built from the
            // inside out and no definition can contain itself.
            component.SetDefineID(below);
            component.SetOrigin(gp_Pnt2d(10.0 * i, 5.0));
            component.SetAngle(15.0 * i);
            component.SetScale(0.5, 0.5);
            define.AddFeature(&component);
        }
        for (int i = placed; i < kMembers; ++i) {
            Line2dFeature line;
            line.SetPoint(gp_Pnt2d(i, 0), gp_Pnt2d(i, 1 + i % 7));
            define.AddFeature(&line);
        }
        below = table.AddComponentDefine(&define);
    }
    return below;
}

int Count(const DrawingFeatureBase*, const Feature2dBase*, void* user1, void*)
{
    // The cast is unchecked, so the counter passed to ResolveFeatureAll must be a long long.
    ++*static_cast<long long*>(user1);
    return 1;
}

void BM_ResolveNestedComponents(benchmark::State& state)
{
    DrawComponent2dFeatureDefineTable table;
    const long outer = BuildNesting(table, static_cast<int>(state.range(0)));
    DrawComponent2dFeature component;
    component.SetDefineID(outer);
    component.SetAngle(30);
    // The component knows its definition only by id until it is linked, so linking comes before
    // the timed loop. On failure the benchmark is reported as skipped and nothing is timed.
    if (outer < 0 || !table.LinkDrawComponentFeature(&component)) {
        state.SkipWithError("the nesting could not be built");
        return;
    }
    long long primitives = 0;
    for (auto _ : state) {
        long long count = 0;
        FeatureResolver::ResolveFeatureAll(nullptr, &component, Count, &count, nullptr);
        benchmark::DoNotOptimize(count);
        primitives += count;
    }
    // The rate is in primitives per second, which keeps the two fan-outs comparable although one
    // pass resolves very different amounts.
    state.SetItemsProcessed(primitives);
}
BENCHMARK(BM_ResolveNestedComponents)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
