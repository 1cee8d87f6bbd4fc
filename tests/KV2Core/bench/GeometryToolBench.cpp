// Inner-loop functions of selection, snapping and rendering: they must stay allocation-free.
#include "GeometryTool.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_CorrectAngle(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> angles(n);
    // Signs alternate and the size grows by 7.3 a step, so 100 gives 730 and 101 gives -737.3:
    // most inputs lie far beyond one turn, on both sides of zero.
    for (int i = 0; i < n; ++i)
        angles[i] = (i % 2 ? -1.0 : 1.0) * (i * 7.3);
    for (auto _ : state) {
        double sum = 0.0;
        for (double a : angles)
            sum += GeometryTool::CorrectAngle(a);
        // Using the sum keeps the compiler from dropping the calls.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CorrectAngle)->Arg(10000)->Arg(100000)->Arg(1000000);

void BM_MatchSegments(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // One point more than segments, as each segment starts where the last one ended.
    std::vector<gp_Pnt2d> points(n + 1);
    // Scatters the points without a random generator, the same on every run: 1 gives (37, 53), 2
    // gives (74, 9). These lie on either side of the diagonal b1-b2, so that segment crosses it.
    for (int i = 0; i <= n; ++i)
        points[i] = gp_Pnt2d((i * 37) % 101, (i * 53) % 97);
    const gp_Pnt2d b1(0, 0), b2(100, 100);
    for (auto _ : state) {
        int crossings = 0;
        for (int i = 0; i < n; ++i)
            crossings += GeometryTool::MatchSegments(points[i], points[i + 1], b1, b2);
        benchmark::DoNotOptimize(crossings);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MatchSegments)->Arg(10000)->Arg(100000)->Arg(1000000);

void BM_GetOverlapBox(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<Bnd_Box2d> boxes(n);
    for (int i = 0; i < n; ++i) {
        const double x = (i * 37) % 1000, y = (i * 53) % 1000;
        boxes[i].Update(x, y, x + 10, y + 10);
    }
    Bnd_Box2d window;
    window.Update(200, 200, 600, 600);
    for (auto _ : state) {
        int inside = 0;
        // The comparison binds before the addition, so a box adds 1 when the result is 0 and
        // nothing otherwise.
        for (const Bnd_Box2d& box : boxes)
            inside += GeometryTool::GetOverlapBox(window, box) == 0;
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GetOverlapBox)->Arg(10000)->Arg(100000)->Arg(1000000);

} // namespace
