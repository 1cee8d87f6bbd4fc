// The loops of the dimension benchmarks: recomputing every dimension (remeasure 1) as every edit
// does, and resolving every computed dimension into primitives as every redraw does.
#pragma once

#include "FeatureResolver.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace dimensionbench {

// update(D*) answers the validity of the recomputed dimension.
template <class D, class Update>
void UpdateAll(benchmark::State& state, std::vector<D> dimensions, Update update)
{
    for (auto _ : state) {
        int valid = 0;
        for (D& d : dimensions)
            valid += update(&d);
        benchmark::DoNotOptimize(valid);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(dimensions.size()));
}

inline int CountPrimitive(const DrawingFeatureBase*, const Feature2dBase*, void* count, void*)
{
    ++*static_cast<int*>(count);
    return 1;
}

template <class D, class Update>
void ResolveAll(benchmark::State& state, std::vector<D> dimensions, Update update)
{
    for (D& d : dimensions)
        update(&d);
    for (auto _ : state) {
        int count = 0;
        for (const D& d : dimensions)
            FeatureResolver::ResolveFeature(nullptr, &d, CountPrimitive, &count, nullptr);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(dimensions.size()));
}

} // namespace dimensionbench
