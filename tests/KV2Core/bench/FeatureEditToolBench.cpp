// Fillet and offset of features taken from a drawing with many neighbours. The tools are
// handed their features and never walk the drawing, so the time per operation must not grow
// with the number of neighbours (the second argument: 0 or 10,000).

#include "Arc2dFeature.h"
#include "DrawingFeatureBase.h"
#include "Ellipse2dFeature.h"
#include "FeatureCreator.h"
#include "FeatureFilletting.h"
#include "FeatureOffsetting.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

Feature2dBase* MakeLine(double x1, double y1, double x2, double y2)
{
    return FeatureCreator::CreateLineFeature(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
}

// A zigzag of n vertices.
Feature2dBase* MakeZigzag(int n)
{
    TColgp_SequenceOfPnt2d points;
    for (int i = 0; i < n; ++i)
        points.Append(gp_Pnt2d(i, i % 2 ? 1.0 : 0.0));
    return FeatureCreator::CreatePolylineFeature(points);
}

// A drawing of `neighbours` short lines far from the origin, then the given features; the
// positions of the given features are returned in order.
std::unique_ptr<DrawingFeatureBase> MakeDrawing(int neighbours, std::vector<Feature2dBase*> features,
    std::vector<int>& positions)
{
    auto drawing = std::make_unique<DrawingFeatureBase>();
    for (int i = 0; i < neighbours; ++i)
        drawing->AddFeature(MakeLine(1000 + i % 100, 1000 + i / 100, 1000.5 + i % 100, 1000 + i / 100));
    for (Feature2dBase* feature : features)
        positions.push_back(drawing->AddFeature(feature));
    return drawing;
}

Feature2dBase* SecondFeature(int kind)
{
    switch (kind) {
    case 0:
        return MakeLine(10, -2, 10, 10);
    case 1:
        return FeatureCreator::CreateArcFeature(gp_Pnt2d(15, 0), 5, 90, 270, ArcDirectionCounterClockwise);
    default: {
        TColgp_SequenceOfPnt2d points;
        for (int i = 0; i < 6; ++i)
            points.Append(gp_Pnt2d(10 + std::sin(i * 0.7), -2 + 2.0 * i));
        return FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(points, 0);
    }
    }
}

// Argument 0: the second feature (0 a line, 1 an arc, 2 a B-spline); argument 1: neighbours.
void BM_FilletFeature(benchmark::State& state)
{
    std::vector<int> at;
    const auto drawing = MakeDrawing(static_cast<int>(state.range(1)),
        {MakeLine(0, 0, 12, 0), SecondFeature(static_cast<int>(state.range(0)))}, at);
    const Feature2dBase* first = drawing->GetFeature(at[0]);
    const Feature2dBase* second = drawing->GetFeature(at[1]);
    FeatureFilletting tool;
    for (auto _ : state) {
        const int done = tool.FilletFeature(first, gp_Pnt2d(5, 0), second, gp_Pnt2d(10, 5), 1,
            FeatureFilletting::TrimBoth);
        if (!done)
            state.SkipWithError("no fillet");
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilletFeature)->ArgsProduct({{0, 1, 2}, {0, 10000}})->Unit(benchmark::kMicrosecond);

// Argument 0: 0 a line, 1 an arc, 2 an ellipse, else a polyline of that many vertices;
// argument 1: neighbours.
void BM_OffsetFeature(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    Feature2dBase* feature = nullptr;
    if (kind == 0)
        feature = MakeLine(0, 0, 10, 0);
    else if (kind == 1)
        feature = FeatureCreator::CreateArcFeature(gp_Pnt2d(0, 0), 5, 30, 200, ArcDirectionCounterClockwise);
    else if (kind == 2)
        feature = FeatureCreator::CreateEllipseFeature(gp_Pnt2d(0, 0), 10, 5, 30);
    else
        feature = MakeZigzag(kind);
    std::vector<int> at;
    const auto drawing = MakeDrawing(static_cast<int>(state.range(1)), {feature}, at);
    const Feature2dBase* target = drawing->GetFeature(at[0]);
    for (auto _ : state) {
        std::unique_ptr<Feature2dBase> offset(FeatureOffsetting::OffsetFeature(target, 0.25));
        if (!offset)
            state.SkipWithError("no offset");
        benchmark::DoNotOptimize(offset.get());
    }
    state.SetItemsProcessed(state.iterations() * (kind > 2 ? kind : 1));
}
BENCHMARK(BM_OffsetFeature)
    ->ArgsProduct({{0, 1, 2, 100, 1000, 10000}, {0, 10000}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
