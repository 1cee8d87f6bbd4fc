// Composing dimension texts with tolerances and added texts, as every update and every
// resolution of a dimension does: with the fixed test measurer (the cost of the composition
// itself) and with the program's Qt measurer.
#include "../FixedTextMeasurer.h"
#include "AngularDimension2dFeature.h"
#include "BenchGuiApplication.h"
#include "Cp932.h"
#include "DimensionText.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Linear, radius and angular dimensions, each with a tolerance of one of the kinds, a pre or
// after added text, two-tier middle texts on every fourth and full width on every fifth.
std::vector<std::unique_ptr<Dimension2dFeatureBase>> MakeDimensions(int count)
{
    const CString middle = CStringFromUtf8("通り");
    std::vector<std::unique_ptr<Dimension2dFeatureBase>> dimensions;
    dimensions.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Dimension2dFeatureBase> d;
        switch (i % 3) {
        case 0:
            d = std::make_unique<LinearDimension2dFeature>();
            break;
        case 1:
            d = std::make_unique<RadiusDimension2dFeature>();
            break;
        default: {
            auto angular = std::make_unique<AngularDimension2dFeature>();
            angular->SetAngleUnit(i % 2 ? DimAngleUnitDMS : DimAngleUnitDegree);
            angular->SetAngleDMSPrecision(AngleDMS_Second);
            d = std::move(angular);
            break;
        }
        }
        d->SetValueTextHeight(2.5 + i % 4);
        d->SetToleranceType(static_cast<DimToleranceType>(1 + i % 6));
        d->SetTolerance1(0.05);
        d->SetTolerance2(-0.1);
        d->SetToleranceAddParenthesis(i % 2);
        d->SetPreAddText(i % 2 ? "2-" : "");
        d->SetAfterAddText1("H7");
        if (i % 4 == 0) {
            d->SetMiddleAddTextType(DimAddTextTwoTiers);
            d->SetMiddleAddText1(middle);
            d->SetMiddleAddText2("EQ");
        }
        d->SetToFullWidth(i % 5 == 0);
        dimensions.push_back(std::move(d));
    }
    return dimensions;
}

void Compose(benchmark::State& state, const std::vector<std::unique_ptr<Dimension2dFeatureBase>>& dimensions)
{
    for (auto _ : state) {
        double width = 0.0;
        for (size_t i = 0; i < dimensions.size(); ++i) {
            const DimensionText text(12.345 + static_cast<double>(i % 100), gp_Pnt2d(0, 0), dimensions[i].get());
            width += text.totalWidth;
        }
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(dimensions.size()));
}

void BM_DimensionTextFixedMeasurer(benchmark::State& state)
{
    FixedTextMeasurer measurer;
    Compose(state, MakeDimensions(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DimensionTextFixedMeasurer)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

void BM_DimensionTextQtMeasurer(benchmark::State& state)
{
    EnsureGuiApplication();
    Compose(state, MakeDimensions(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DimensionTextQtMeasurer)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

} // namespace
