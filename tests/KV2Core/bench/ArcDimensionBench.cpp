// Computing (remeasure 1) and resolving angular dimensions, as every edit and every redraw does:
// with the program's Qt measurer, and with the fixed test measurer for the cost of the
// computation itself.
#include "../FixedTextMeasurer.h"
#include "AngularDimension2dFeature.h"
#include "BenchGuiApplication.h"
#include "DimensionBench.h"
#include "FeatureCreator.h"
#include "GeometryTool.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Acute, right, obtuse and reflex angles at several radii, texts above, on and below the arc,
// centred, beside an arrow, beyond an end and placed by hand, parallel and horizontal, some with
// tolerances.
std::vector<AngularDimension2dFeature> MakeDimensions(int count)
{
    const double sweeps[] = {30, 90, 135, 270};
    const DimValuePosHorizonPos positions[] = {DimHorizonCenter, DimHorizonStartSide, DimHorizonOutsideEnd,
        DimHorizonSpecified, DimHorizonCenter, DimHorizonOnStartProjection};
    std::vector<AngularDimension2dFeature> dimensions(count);
    for (int i = 0; i < count; ++i) {
        AngularDimension2dFeature& d = dimensions[i];
        const gp_Pnt2d centre((i % 100) * 80.0, (i / 100) * 80.0);
        const double start = (i * 37) % 360;
        const double sweep = sweeps[i % 4];
        const double radius = 15.0 + i % 25;
        d.SetCenterPoint(centre);
        d.SetPoint(GeometryTool::MovePoint(centre, 10.0, start), GeometryTool::MovePoint(centre, 12.0, start + sweep));
        d.SetRadius(radius);
        d.SetProjectionExtension1(2);
        d.SetProjectionExtension2(2);
        d.SetValueTextHeight(2.5 + i % 3);
        d.SetValueTextPoint(GeometryTool::MovePoint(centre, radius, start + sweep * (i % 7) / 4.0));
        d.SetHorizonPos(positions[i % 6]);
        d.SetVerticalPos(static_cast<DimValueVerticalPos>(i % 3));
        d.SetPosAngle(i % 5 == 4 ? DimAngleHorizontal : DimAngleParallel);
        d.SetArrowType1(i % 2 ? ArrowClosedTriangle : ArrowOpen);
        d.SetArrowType2(i % 2 ? ArrowClosedTriangle : ArrowOpen);
        if (i % 7 == 0) {
            d.SetToleranceType(DimToleranceTwoTier);
            d.SetTolerance1(0.5);
            d.SetTolerance2(-0.25);
        }
    }
    return dimensions;
}

int UpdateOne(AngularDimension2dFeature* d)
{
    return FeatureCreator::UpdateAngularDimensionFeature(d, 1, nullptr, 0);
}

void Update(benchmark::State& state)
{
    dimensionbench::UpdateAll(state, MakeDimensions(static_cast<int>(state.range(0))), UpdateOne);
}

void Resolve(benchmark::State& state)
{
    dimensionbench::ResolveAll(state, MakeDimensions(static_cast<int>(state.range(0))), UpdateOne);
}

void BM_AngularDimensionUpdateQtMeasurer(benchmark::State& state)
{
    EnsureGuiApplication();
    Update(state);
}
BENCHMARK(BM_AngularDimensionUpdateQtMeasurer)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

void BM_AngularDimensionResolveQtMeasurer(benchmark::State& state)
{
    EnsureGuiApplication();
    Resolve(state);
}
BENCHMARK(BM_AngularDimensionResolveQtMeasurer)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

void BM_AngularDimensionUpdateFixedMeasurer(benchmark::State& state)
{
    FixedTextMeasurer measurer;
    Update(state);
}
BENCHMARK(BM_AngularDimensionUpdateFixedMeasurer)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

void BM_AngularDimensionResolveFixedMeasurer(benchmark::State& state)
{
    FixedTextMeasurer measurer;
    Resolve(state);
}
BENCHMARK(BM_AngularDimensionResolveFixedMeasurer)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

} // namespace
