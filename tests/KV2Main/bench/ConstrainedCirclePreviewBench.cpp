// The rubber band of the constrained circle commands while only the selection point is awaited:
// one DrawPreview per cursor move, the solver run afresh each time, over lines, circles,
// ellipses and B-spline curves of 200 poles; and for comparison the bare solver call and the
// bare band of a circle.
#include "CommandBenchSites.h"

#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "Ellipse2dFeature.h"
#include "FeatureConstrainedCircle.h"
#include "FeatureCreator.h"
#include "Line2dFeature.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr UINT kCircle2PointId = 33443;
constexpr UINT kCircle2TangentId = 33446;
constexpr UINT kCircle3TangentId = 33447;
constexpr UINT kArc3TangentId = 33467;
constexpr double kRadius = 20;

enum Curves {
    Lines,
    Circles,
    Ellipses,
    Splines
};

const gp_Pnt2d kCorners[3] = {gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), gp_Pnt2d(50, 86.6)};

// Side i of the triangle as the kind of curve: a segment, a circle or an ellipse about the
// side's middle, or a B-spline of 200 poles waving along three quarters of it.
std::unique_ptr<Feature2dBase> SideCurve(Curves kind, int i)
{
    const gp_Pnt2d a = kCorners[i], b = kCorners[(i + 1) % 3];
    const gp_Pnt2d middle((a.X() + b.X()) / 2, (a.Y() + b.Y()) / 2);
    const double angle = std::atan2(b.Y() - a.Y(), b.X() - a.X());
    switch (kind) {
    case Lines: {
        auto line = std::make_unique<Line2dFeature>();
        line->SetPoint(a, b);
        return line;
    }
    case Circles: {
        auto circle = std::make_unique<Circle2dFeature>();
        circle->SetCenterPoint(middle);
        circle->SetRadius(12);
        return circle;
    }
    case Ellipses: {
        // The solver starts from the curves' first points: the major axis' end towards a, where
        // its iteration converges.
        auto ellipse = std::make_unique<Ellipse2dFeature>();
        ellipse->SetCenterPoint(middle);
        ellipse->SetRadius(30, 8);
        ellipse->SetAngle(angle * 180 / M_PI + 180);
        return ellipse;
    }
    case Splines: {
        TColgp_SequenceOfPnt2d poles;
        const gp_Pnt2d normal(std::sin(angle), -std::cos(angle)); // outwards
        // Backwards from a quarter of the side before b to a, where the solver's iteration
        // from the first points converges.
        for (int k = 0; k < 200; ++k) {
            const double t = 0.75 - 0.75 * k / 199.0, wave = 1.5 * std::sin(k * 0.35);
            poles.Append(gp_Pnt2d(a.X() + t * (b.X() - a.X()) + wave * normal.X(), a.Y() + t * (b.Y() - a.Y()) + wave * normal.Y()));
        }
        return std::unique_ptr<Feature2dBase>(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(poles, 3, 0));
    }
    }
    return nullptr;
}

struct Setup : commandbench::Bench {
    Setup()
        : Bench(gp_Pnt2d(-25, -10), gp_Pnt2d(125, 102.5), commandbench::kFallbackOptions)
    {
    }
    std::vector<int> ids;
};

std::unique_ptr<Setup> MakeSetup(Curves kind, int curves)
{
    auto s = std::make_unique<Setup>();
    for (int i = 0; i < curves; ++i) {
        std::unique_ptr<Feature2dBase> curve = SideCurve(kind, i);
        curve->SetLayerID(s->layer);
        s->ids.push_back(s->document.AddFeature(curve.get(), s->paper, 0));
    }
    return s;
}

// The curves given, and a radius where one is asked for: the time of one DrawPreview per cursor
// move. With hoverLast the last curve is the one under the cursor instead, as where a single
// solution leaves no selection point to await.
void RunPreview(benchmark::State& state, Setup& s, UINT commandId, double radius, bool hoverLast)
{
    if (s.manager->ExecuteCommand(commandId) != 1) {
        state.SkipWithError("the command did not start");
        return;
    }
    if (radius > 0 && (s.manager->SelectParameterItem(2, 1) != 1 || s.manager->SetLengthParameter(2, radius) != 1)) {
        state.SkipWithError("the radius was not taken");
        return;
    }
    const size_t given = hoverLast ? s.ids.size() - 1 : s.ids.size();
    for (size_t k = 0; k < given; ++k) {
        if (s.manager->SetFeatureParameter(static_cast<int>(k), s.ids[k], gp_Pnt2d(0, 0)) != 1) {
            state.SkipWithError("a curve was not taken");
            return;
        }
    }
    CommandBase* command = s.manager->GetRunningCommand();
    const int awaited = hoverLast ? static_cast<int>(given) : command->GetParameterCount() - 1;
    if (command == nullptr || command->GetCurrentParameter() != awaited || !s.document.GetFeature(s.ids.back())) {
        state.SkipWithError("the input is not awaited");
        return;
    }
    std::vector<gp_Pnt2d> moves;
    for (int k = 0; k < 16; ++k)
        moves.emplace_back(35 + 2.0 * k, 20 + 1.5 * (k % 5));
    const int underCursor = hoverLast ? s.ids.back() : -1;
    size_t i = 0;
    for (auto _ : state) {
        s.PreviewAt(moves[i], underCursor);
        i = (i + 1) % moves.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    s.manager->CancelAllCommands();
}

// How many circles the solver finds for the curves, for the report.
int SolutionCount(const Setup& s, double radius)
{
    std::vector<const Feature2dBase*> f;
    for (const int id : s.ids)
        f.push_back(s.document.GetFeature(id));
    FeatureConstrainedCircle solver;
    if (f.size() == 3)
        solver.FindConstrainedCircle(f[0], f[1], f[2]);
    else
        solver.FindConstrainedCircle(f[0], f[1], radius);
    return solver.GetConstrainedCount();
}

// 3 図形接円: with one circle only (the iterative solver of ellipses and B-splines) the third
// curve is the one under the cursor.
void BM_ThreeTangentCirclePreview(benchmark::State& state)
{
    const auto kind = static_cast<Curves>(state.range(0));
    std::unique_ptr<Setup> s = MakeSetup(kind, 3);
    const int solutions = SolutionCount(*s, 0);
    state.counters["solutions"] = solutions;
    RunPreview(state, *s, kCircle3TangentId, 0, solutions < 2);
}

// 3 図形接円弧: two arcs per circle, so the selection point is always awaited.
void BM_ThreeTangentArcPreview(benchmark::State& state)
{
    const auto kind = static_cast<Curves>(state.range(0));
    std::unique_ptr<Setup> s = MakeSetup(kind, 3);
    state.counters["solutions"] = SolutionCount(*s, 0);
    RunPreview(state, *s, kArc3TangentId, 0, false);
}

// 2 図形接円 of a radius.
void BM_TwoTangentRadiusPreview(benchmark::State& state)
{
    const auto kind = static_cast<Curves>(state.range(0));
    std::unique_ptr<Setup> s = MakeSetup(kind, 2);
    const int solutions = SolutionCount(*s, kRadius);
    state.counters["solutions"] = solutions;
    RunPreview(state, *s, kCircle2TangentId, kRadius, solutions < 2);
}

// The solver call alone, as each preview makes it.
void BM_SolveOnly(benchmark::State& state)
{
    const auto kind = static_cast<Curves>(state.range(0));
    const int curves = static_cast<int>(state.range(1));
    std::unique_ptr<Setup> s = MakeSetup(kind, curves);
    std::vector<const Feature2dBase*> f;
    for (const int id : s->ids)
        f.push_back(s->document.GetFeature(id));
    for (auto _ : state) {
        FeatureConstrainedCircle solver;
        benchmark::DoNotOptimize(curves == 3 ? solver.FindConstrainedCircle(f[0], f[1], f[2]) : solver.FindConstrainedCircle(f[0], f[1], kRadius));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// 2 点円 of two points 20 apart and a radius of 20: the band of a circle with next to no solving.
void BM_TwoPointCirclePreview(benchmark::State& state)
{
    std::unique_ptr<Setup> s = MakeSetup(Lines, 0);
    if (s->manager->ExecuteCommand(kCircle2PointId) != 1 || s->manager->SetPointParameter(0, gp_Pnt2d(40, 30), 0, 0) != 1 ||
        s->manager->SetPointParameter(1, gp_Pnt2d(60, 30), 0, 0) != 1 || s->manager->SetLengthParameter(2, kRadius) != 1) {
        state.SkipWithError("the inputs were not taken");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const gp_Pnt2d cursor(45 + (i % 16), i % 2 ? 60 : 0);
        s->PreviewAt(cursor);
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    s->manager->CancelAllCommands();
}

} // namespace

// Curves: 0 lines, 1 circles, 2 ellipses, 3 B-splines of 200 poles.
BENCHMARK(BM_ThreeTangentCirclePreview)->DenseRange(0, 3)->ArgName("curves")->Unit(benchmark::kMillisecond)->MinTime(0.5);
// Over ellipses and B-splines the arc finder gives nothing for these curves (the solver's
// iterative branch marks the third tangency as undefined), so only lines and circles.
BENCHMARK(BM_ThreeTangentArcPreview)->DenseRange(0, 1)->ArgName("curves")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_TwoTangentRadiusPreview)->DenseRange(0, 3)->ArgName("curves")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SolveOnly)->ArgsProduct({{0, 1, 2, 3}, {3, 2}})->ArgNames({"curves", "count"})->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_TwoPointCirclePreview)->Unit(benchmark::kMillisecond)->MinTime(0.5);
