/*
 * Times the point-in-polygon test, the self-intersection search and the intersection of curves in
 * GeometryTool. Two helpers make the outlines from a vertex count, so the same input comes back on
 * every run. Each benchmark builds its geometry and its result sequences before the loop, and only
 * the call itself is timed.
 */
#include "GeometryTool.h"

#include <Geom2d_Circle.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Circ2d.hxx>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A star-shaped outline of n points around the origin, radii alternating 1 and 0.6.
TColgp_SequenceOfPnt2d Star(int n)
{
    TColgp_SequenceOfPnt2d points;
    for (int i = 0; i < n; ++i) {
        // The first point is not repeated at the end: n = 4 gives (1, 0), (0, 0.6), (-1, 0) and
        // (0, -0.6).
        const double a = 2 * M_PI * i / n;
        const double r = i % 2 ? 0.6 : 1.0;
        points.Append(gp_Pnt2d(r * std::cos(a), r * std::sin(a)));
    }
    return points;
}

// An open zigzag of n vertices whose far half folds back over the near half, so that the
// self-intersection search finds crossings and not only near misses.
TColgp_SequenceOfPnt2d FoldedZigzag(int n)
{
    TColgp_SequenceOfPnt2d points;
    const int half = n / 2;
    for (int i = 0; i < n; ++i) {
        // With n = 100, x climbs to 49 and then returns from 49.5 to 0.5. The half step and the
        // lower height of 0.7 keep the returning vertices off the outgoing ones, so edges cross
        // instead of meeting at corners.
        const double x = i < half ? i : 2.0 * half - i - 0.5;
        const double y = (i % 2 ? 1.0 : -1.0) * (i < half ? 1.0 : 0.7);
        points.Append(gp_Pnt2d(x, y));
    }
    return points;
}

void BM_JudgePointInPolygon(benchmark::State& state)
{
    const TColgp_SequenceOfPnt2d polygon = Star(static_cast<int>(state.range(0)));
    // The first point is inside and the second outside. The third is about 0.707 from the centre,
    // between the two radii, so its answer depends on n; for n = 4 it is inside.
    const gp_Pnt2d points[3] = {gp_Pnt2d(0.1, 0.2), gp_Pnt2d(2, 2), gp_Pnt2d(0.7, 0.1)};
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GeometryTool::JudgePointInPolygon(polygon, points[k++ % 3]));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JudgePointInPolygon)->RangeMultiplier(10)->Range(4, 10000);

void BM_SelfIntersectionOfPolyline(benchmark::State& state)
{
    const Handle(Geom2d_Curve) polyline =
        GeometryTool::CreatePolylineCurve(FoldedZigzag(static_cast<int>(state.range(0))));
    TColgp_SequenceOfPnt2d points;
    TColStd_SequenceOfReal on1, on2;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GeometryTool::GetSelfIntersectionPoint(polyline, 0, points, &on1, &on2));
    // Items are vertices, not pairs of edges, so a search that compares all pairs shows a falling
    // rate as n grows.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelfIntersectionOfPolyline)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond);

void BM_IntersectTwoLines(benchmark::State& state)
{
    // The two segments cross at (1, 0.5), the middle of both.
    const Handle(Geom2d_Curve) a = GeometryTool::MakeLine(gp_Pnt2d(0, 0), gp_Pnt2d(2, 1));
    const Handle(Geom2d_Curve) b = GeometryTool::MakeLine(gp_Pnt2d(0, 1), gp_Pnt2d(2, 0));
    TColgp_SequenceOfPnt2d points;
    TColStd_SequenceOfReal on1, on2;
    for (auto _ : state)
        benchmark::DoNotOptimize(GeometryTool::GetIntersectionPoint(a, b, points, &on1, &on2));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntersectTwoLines);

void BM_IntersectCurveAndPolyline(benchmark::State& state)
{
    // The radius lies between the star's 0.6 and 1, so each edge between neighbouring vertices
    // goes from one side of the circle to the other and crosses it once.
    const Handle(Geom2d_Curve) circle =
        new Geom2d_Circle(gp_Circ2d(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 0.8));
    const TColgp_SequenceOfPnt2d polyline = Star(200);
    TColStd_SequenceOfReal parameters;
    for (auto _ : state)
        benchmark::DoNotOptimize(GeometryTool::GetIntersectionParameter(circle, polyline, parameters));
    state.SetItemsProcessed(state.iterations() * polyline.Length());
}
BENCHMARK(BM_IntersectCurveAndPolyline)->Unit(benchmark::kMicrosecond);

} // namespace
