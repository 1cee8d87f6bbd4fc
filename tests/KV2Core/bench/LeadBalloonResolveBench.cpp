// Resolving leads and balloons with texts into primitives, as display lists and plotting do,
// with the program's text measurer.
#include "Balloon2dFeature.h"
#include "BenchGuiApplication.h"
#include "Cp932.h"
#include "FeatureResolver.h"
#include "Lead2dFeature.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Callback for ResolveFeature that only counts. The third argument must point to a long, as the
// address of primitives in BM_ResolveLeadsAndBalloons does; the other arguments are not used.
int CountPrimitive(const DrawingFeatureBase*, const Feature2dBase*, void* count, void*)
{
    ++*static_cast<long*>(count);
    return 1;
}

// A leader of three points: from (i, 0), 30 units out at i degrees, then 20 units level to the
// right. For i = 90 that is (90, 0), (90, 30), (110, 30).
TColgp_SequenceOfPnt2d Leader(int i)
{
    const double a = (i % 360) * M_PI / 180;
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(i, 0));
    points.Append(gp_Pnt2d(i + 30 * std::cos(a), 30 * std::sin(a)));
    points.Append(gp_Pnt2d(i + 30 * std::cos(a) + 20, 30 * std::sin(a)));
    return points;
}

// Half leads (every angle type and text orientation), half balloons (circle and square).
std::vector<std::unique_ptr<Feature2dBase>> MakeFeatures(int count)
{
    const CString japanese = CStringFromUtf8("部品番号 A-12");
    std::vector<std::unique_ptr<Feature2dBase>> features;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            auto lead = std::make_unique<Lead2dFeature>();
            lead->SetPointArray(Leader(i));
            lead->SetText(japanese);
            // Only even i come here, yet i % 3 still takes all three values: 0, 2, 1 for i = 0, 2,
            // 4. The orientation below takes 0, 1, 2 for the same leads, then both repeat.
            lead->SetTextAngleType(static_cast<TextAngleType>(i % 3));
            lead->SetTextVerticalOrient(static_cast<TextVerticalOrientType>((i / 2) % 3));
            lead->SetUnderLineExtension(i % 4 == 0 ? 2.0 : 0.0);
            features.push_back(std::move(lead));
        } else {
            auto balloon = std::make_unique<Balloon2dFeature>();
            balloon->SetLeadPointArray(Leader(i));
            // Here i is odd, so i % 4 is 1 or 3 and the two types alternate from one balloon to
            // the next.
            balloon->SetBalloonType(static_cast<BalloonType>(i % 4 == 1 ? 0 : 1));
            balloon->SetBalloonSize(10);
            CString number;
            number.Format("%d", i % 100);
            balloon->SetText(number);
            features.push_back(std::move(balloon));
        }
    }
    return features;
}

void BM_ResolveLeadsAndBalloons(benchmark::State& state)
{
    // Qt's font classes need an application object, so this goes ahead of the features and their
    // texts.
    EnsureGuiApplication();
    const auto features = MakeFeatures(static_cast<int>(state.range(0)));
    // Runs on over all passes, so it is a total and not the count of one pass.
    long primitives = 0;
    for (auto _ : state) {
        for (const auto& f : features)
            FeatureResolver::ResolveFeature(nullptr, f.get(), CountPrimitive, &primitives, nullptr);
    }
    benchmark::DoNotOptimize(primitives);
    // An item is one feature, however many primitives it resolves into.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResolveLeadsAndBalloons)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

} // namespace
