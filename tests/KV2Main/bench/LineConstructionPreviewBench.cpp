// The rubber band of the perpendicular (from a stored start to a polyline of 10^4 vertices
// under the cursor) and of the one-curve tangent (from a stored start to a B-spline curve of
// 10^3 poles under the cursor): time per cursor move, the feature picked anew at each move.
#include "CommandBenchSites.h"

#include "BSplineCurve2dFeature.h"
#include "FeatureCreator.h"
#include "Polyline2dFeature.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr UINT kPerpendicularId = 33417;
constexpr UINT kTangentId = 33418;

// A wave along x from 0 to 100 with its amplitude 5.
gp_Pnt2d Wave(double x)
{
    return gp_Pnt2d(x, 5.0 * std::sin(x * 0.3));
}

// A cap over x from 0 to 100, its top at (50, 0). The solver walks from the curve's middle, so
// the start stands off the axis, where that first step has a slope.
gp_Pnt2d Cap(double x)
{
    return gp_Pnt2d(x, -(x - 50.0) * (x - 50.0) / 100.0);
}

struct Scene : commandbench::Bench {
    explicit Scene(std::unique_ptr<Feature2dBase> feature)
        : Bench(gp_Pnt2d(-5, -40), gp_Pnt2d(105, 40), commandbench::kFallbackOptions)
    {
        feature->SetLayerID(layer);
        curve = document.AddFeature(feature.get(), paper, 0);
    }

    // One cursor move over the curve: the preview drawn inside the view's feedback bracket.
    void Move(const gp_Pnt2d& cursor) { PreviewAt(cursor, curve); }

    int curve = -1;
};

// Starts the command in layout B from the start point; false when it would not.
bool StartLayoutB(Scene& scene, UINT id, const gp_Pnt2d& start)
{
    return scene.manager->ExecuteCommand(id) == 1 && scene.manager->SelectParameterItem(0, 1) == 1 && scene.manager->SetPointParameter(0, start, 0, 0) == 1;
}

// The cursor moves along the curve.
void RunMoves(benchmark::State& state, Scene& scene, gp_Pnt2d (*along)(double))
{
    std::vector<gp_Pnt2d> cursors;
    for (int k = 0; k < 16; ++k)
        cursors.push_back(along(20.0 + 4.0 * k));
    // The rubber band must show: a preview that draws nothing measures nothing.
    scene.window.image.fill(Qt::white);
    scene.Move(cursors.front());
    bool drawn = false;
    for (int y = 0; y < scene.window.image.height() && !drawn; ++y)
        for (int x = 0; x < scene.window.image.width() && !drawn; ++x)
            drawn = scene.window.image.pixel(x, y) != QColor(Qt::white).rgb();
    if (!drawn) {
        state.SkipWithError("the preview drew nothing");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        scene.Move(cursors[i]);
        i = (i + 1) % cursors.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_PerpendicularToAPolylineUnderTheCursor(benchmark::State& state)
{
    EnsureGuiApplication();
    const int vertices = static_cast<int>(state.range(0));
    TColgp_SequenceOfPnt2d points;
    for (int i = 0; i < vertices; ++i)
        points.Append(Wave(100.0 * i / (vertices - 1)));
    auto polyline = std::make_unique<Polyline2dFeature>();
    if (!polyline->SetPointArray(points)) {
        state.SkipWithError("no polyline");
        return;
    }
    Scene scene(std::move(polyline));
    if (!StartLayoutB(scene, kPerpendicularId, gp_Pnt2d(50, 20))) {
        state.SkipWithError("the command did not start");
        return;
    }
    RunMoves(state, scene, &Wave);
}

void BM_TangentToABSplineUnderTheCursor(benchmark::State& state)
{
    EnsureGuiApplication();
    const int poles = static_cast<int>(state.range(0));
    TColgp_SequenceOfPnt2d points;
    for (int i = 0; i < poles; ++i)
        points.Append(Cap(100.0 * i / (poles - 1)));
    std::unique_ptr<Feature2dBase> curve(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(points, 3, 0));
    if (!curve) {
        state.SkipWithError("no curve");
        return;
    }
    Scene scene(std::move(curve));
    if (!StartLayoutB(scene, kTangentId, gp_Pnt2d(30, 20))) {
        state.SkipWithError("the command did not start");
        return;
    }
    RunMoves(state, scene, &Cap);
}

} // namespace

BENCHMARK(BM_PerpendicularToAPolylineUnderTheCursor)->Arg(10000)->ArgName("vertices")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TangentToABSplineUnderTheCursor)->Arg(1000)->ArgName("poles")->Unit(benchmark::kMillisecond);
