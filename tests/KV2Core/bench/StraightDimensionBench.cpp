// Computing (remeasure 1) and resolving linear dimensions, as every edit and every redraw
// does: with the program's Qt measurer, and with the fixed test measurer for the cost of the
// computation itself.
#include "../FixedTextMeasurer.h"
#include "BenchGuiApplication.h"
#include "DimensionBench.h"
#include "FeatureCreator.h"
#include "GeometryTool.h"
#include "LinearDimension2dFeature.h"

#include <benchmark/benchmark.h>

#include <gp_Vec2d.hxx>

#include <vector>

namespace {

// Horizontal, vertical, turned and backwards dimensions with texts above, on and below the line,
// some with tolerances, some with their texts at a projection line or beyond an end.
std::vector<LinearDimension2dFeature> MakeDimensions(int count)
{
    const double angles[] = {0, 90, 30, 180};
    const DimValuePosHorizonPos positions[] = {DimHorizonCenter, DimHorizonStartSide, DimHorizonOutsideEnd,
        DimHorizonOnStartProjection, DimHorizonCenter};
    std::vector<LinearDimension2dFeature> dimensions(count);
    for (int i = 0; i < count; ++i) {
        LinearDimension2dFeature& d = dimensions[i];
        const double x = (i % 100) * 50.0;
        const double y = (i / 100) * 50.0;
        const double angle = angles[i % 4];
        const gp_Pnt2d start(x, y);
        d.SetPoint(start, start.Translated(gp_Vec2d(GeometryTool::GetDir2d(angle)).Multiplied(10.0 + i % 40)));
        d.SetProjectionLength(8 + i % 5);
        d.SetProjectionAngle(angle + 90);
        d.SetDimensionAngle(angle);
        d.SetValueTextHeight(2.5 + i % 3);
        d.SetValueTextPoint(start);
        d.SetHorizonPos(positions[i % 5]);
        d.SetVerticalPos(static_cast<DimValueVerticalPos>(i % 3));
        d.SetArrowType1(i % 2 ? ArrowClosedTriangle : ArrowOpen);
        d.SetArrowType2(i % 2 ? ArrowClosedTriangle : ArrowOpen);
        if (i % 7 == 0) {
            d.SetToleranceType(DimToleranceTwoTier);
            d.SetTolerance1(0.05);
            d.SetTolerance2(-0.1);
        }
    }
    return dimensions;
}

int UpdateOne(LinearDimension2dFeature* d)
{
    return FeatureCreator::UpdateLinearDimensionFeature(d, 1, nullptr, 0);
}

void Update(benchmark::State& state)
{
    dimensionbench::UpdateAll(state, MakeDimensions(static_cast<int>(state.range(0))), UpdateOne);
}

void Resolve(benchmark::State& state)
{
    dimensionbench::ResolveAll(state, MakeDimensions(static_cast<int>(state.range(0))), UpdateOne);
}

void BM_LinearDimensionUpdateQtMeasurer(benchmark::State& state)
{
    EnsureGuiApplication();
    Update(state);
}
BENCHMARK(BM_LinearDimensionUpdateQtMeasurer)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

void BM_LinearDimensionResolveQtMeasurer(benchmark::State& state)
{
    EnsureGuiApplication();
    Resolve(state);
}
BENCHMARK(BM_LinearDimensionResolveQtMeasurer)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

void BM_LinearDimensionUpdateFixedMeasurer(benchmark::State& state)
{
    FixedTextMeasurer measurer;
    Update(state);
}
BENCHMARK(BM_LinearDimensionUpdateFixedMeasurer)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

void BM_LinearDimensionResolveFixedMeasurer(benchmark::State& state)
{
    FixedTextMeasurer measurer;
    Resolve(state);
}
BENCHMARK(BM_LinearDimensionResolveFixedMeasurer)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

} // namespace
