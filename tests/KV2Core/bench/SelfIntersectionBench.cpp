// Whether a polyline crosses itself, over outlines of 10^3 to 10^5 vertices that never cross
// (every segment is looked at): the ordered sweep against its references in one run, every
// pair of segments tested and the sweep over the segments' boxes it replaces. The target is
// 10 ms at 10^4 vertices, whatever the shape: target_ratio is the sweep's time over it.
#include "GeometryTool.h"
#include "Polyline2dFeature.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A closed outline of the vertex count, one vertex per angle step: a wavy ring of short
// segments with a little noise (shape 0), or a star whose every vertex lies at a random radius
// between 500 and 1000 (shape 1), whose long spikes have boxes that span one another: the
// worst case of a sweep over boxes. Neither crosses itself, so every segment is looked at.
Polyline2dFeature Outline(int vertices, int shape)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> spike(500.0, 1000.0), noise(-0.05, 0.05);
    TColgp_SequenceOfPnt2d points;
    for (int i = 0; i < vertices - 1; ++i) {
        const double angle = 2.0 * M_PI * i / (vertices - 1);
        const double r = shape == 0 ? 1000.0 + 100.0 * std::sin(9.0 * angle) + noise(random) : spike(random);
        points.Append(gp_Pnt2d(r * std::cos(angle), r * std::sin(angle)));
    }
    points.Append(points.First());
    Polyline2dFeature polyline;
    polyline.SetPointArray(points);
    return polyline;
}

// The every-pair test the sweep replaces, over the points copied out of the sequence (a
// linked list) so that the reference pays for the pairs only.
int EveryPair(const Polyline2dFeature& polyline)
{
    std::vector<gp_Pnt2d> p(1);
    for (TColgp_SequenceOfPnt2d::Iterator it(polyline.GetPointArray()); it.More(); it.Next())
        p.push_back(it.Value());
    const int n = static_cast<int>(p.size()) - 1;
    const int closed = polyline.IsClosed();
    for (int i = 1; i <= n - 1; ++i) {
        for (int j = i + 2; j <= n - 1; ++j) {
            if (closed && i == 1 && j == n - 1)
                continue;
            if (GeometryTool::MatchSegments(p[i], p[i + 1], p[j], p[j + 1]))
                return 1;
        }
    }
    return 0;
}

// The sweep over the segments' boxes that the ordered sweep replaces: every pair whose boxes
// meet is tested, swept along the axis over which the segments spread least.
int BoxSweep(const Polyline2dFeature& polyline)
{
    struct Span {
        double lo, hi, low, top;
        int index;
    };
    std::vector<gp_Pnt2d> p(1);
    for (TColgp_SequenceOfPnt2d::Iterator it(polyline.GetPointArray()); it.More(); it.Next())
        p.push_back(it.Value());
    const int segments = static_cast<int>(p.size()) - 2;
    const int closed = polyline.IsClosed();
    double spreadX = 0, spreadY = 0;
    double xmin = p[1].X(), xmax = xmin, ymin = p[1].Y(), ymax = ymin;
    for (int i = 1; i <= segments; ++i) {
        spreadX += std::fabs(p[i + 1].X() - p[i].X());
        spreadY += std::fabs(p[i + 1].Y() - p[i].Y());
        xmin = std::min(xmin, p[i + 1].X());
        xmax = std::max(xmax, p[i + 1].X());
        ymin = std::min(ymin, p[i + 1].Y());
        ymax = std::max(ymax, p[i + 1].Y());
    }
    const bool alongX = spreadX * (ymax - ymin) <= spreadY * (xmax - xmin);
    std::vector<Span> spans;
    for (int i = 1; i <= segments; ++i) {
        const gp_Pnt2d& a = p[i];
        const gp_Pnt2d& b = p[i + 1];
        const double u1 = alongX ? a.X() : a.Y(), u2 = alongX ? b.X() : b.Y();
        const double v1 = alongX ? a.Y() : a.X(), v2 = alongX ? b.Y() : b.X();
        spans.push_back({std::min(u1, u2), std::max(u1, u2), std::min(v1, v2), std::max(v1, v2), i});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
    std::vector<const Span*> open;
    for (const Span& s : spans) {
        for (size_t k = 0; k < open.size();) {
            const Span& a = *open[k];
            if (a.hi < s.lo) {
                open[k] = open.back();
                open.pop_back();
                continue;
            }
            ++k;
            if (a.top < s.low || a.low > s.top)
                continue;
            const int i = std::min(a.index, s.index), j = std::max(a.index, s.index);
            if (j - i < 2 || (closed && i == 1 && j == segments))
                continue;
            if (GeometryTool::MatchSegments(p[i], p[i + 1], p[j], p[j + 1]))
                return 1;
        }
        open.push_back(&s);
    }
    return 0;
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_SelfIntersectionAgainstEveryPair(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    const Polyline2dFeature outline = Outline(vertices, static_cast<int>(state.range(1)));
    double sweepMs = 0.0, boxMs = 0.0, pairMs = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(outline.HasSelfIntersection());
        sweepMs += MsSince(start);
        start = Clock::now();
        benchmark::DoNotOptimize(BoxSweep(outline));
        boxMs += MsSince(start);
        // Every pair grows as the square: past 10^4 vertices it is left out.
        if (vertices <= 10000) {
            start = Clock::now();
            benchmark::DoNotOptimize(EveryPair(outline));
            pairMs += MsSince(start);
        }
    }
    if (outline.HasSelfIntersection() != 0 || BoxSweep(outline) != 0)
        state.SkipWithError("the outline crosses itself");
    const double n = static_cast<double>(state.iterations());
    state.counters["sweep_ms"] = sweepMs / n;
    state.counters["target_ratio"] = sweepMs / n / 10.0;
    state.counters["box_ms"] = boxMs / n;
    if (vertices <= 10000) {
        state.counters["every_pair_ms"] = pairMs / n;
        state.counters["ratio"] = sweepMs / pairMs;
    }
}
BENCHMARK(BM_SelfIntersectionAgainstEveryPair)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
