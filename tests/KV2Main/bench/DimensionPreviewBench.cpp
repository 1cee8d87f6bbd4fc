// The linear dimension's rubber band on every cursor move, measured with the Qt text measurer:
// its DrawPreview while the placement point is awaited (10^3 cursor points in turn), and the
// manager's whole mouse move over 10^4 lines while "図形 1" or "図形 2" is awaited. Then the
// radius, diameter, angular and arc-length dimensions while their placement is awaited. A
// frame is 16 ms.
#include "CommandBenchSites.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Line2dFeature.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr UINT kLinearId = 33552;

// Cursor points around the measured points (0, 0) and (100, 50), on every side of them.
std::vector<gp_Pnt2d> CursorRing(int count)
{
    std::vector<gp_Pnt2d> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count;
        const double r = 60 + 30 * std::sin(7 * a);
        points.emplace_back(50 + r * std::cos(a), 25 + r * std::sin(a));
    }
    return points;
}

void BM_LinearPreviewAwaitingPlacement(benchmark::State& state)
{
    commandbench::Bench h(gp_Pnt2d(0, 0), commandbench::FourByThree(200), commandbench::kFallbackOptions);
    if (h.manager->ExecuteCommand(kLinearId) != 1 || h.manager->SetPointParameter(0, gp_Pnt2d(0, 0), 0, 0) != 1
        || h.manager->SetPointParameter(1, gp_Pnt2d(100, 50), 0, 0) != 1) {
        state.SkipWithError("the command did not take its points");
        return;
    }
    const std::vector<gp_Pnt2d> moves = CursorRing(1000);
    size_t i = 0;
    for (auto _ : state) {
        h.PreviewAt(moves[i]);
        i = (i + 1) % moves.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Rows of lines 10 units apart, 100 lines a row, over the paper.
void AddLines(commandbench::Bench& h, int count)
{
    Line2dFeature line;
    line.SetLayerID(static_cast<int>(h.document.GetCurrentLayerID()));
    for (int i = 0; i < count; ++i) {
        const double x = (i % 100) * 12.0;
        const double y = (i / 100) * 10.0;
        line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 10, y));
        h.document.AddFeature(&line, h.paper, 0);
    }
    h.document.ClearUndoRedoHistory();
}

void BM_LinearMouseMoveOverLines(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool secondAwaited = state.range(1) != 0;
    commandbench::Bench h(gp_Pnt2d(0, 0), commandbench::FourByThree(1200), commandbench::kFallbackOptions);
    AddLines(h, count);
    if (h.manager->ExecuteCommand(kLinearId) != 1 || h.manager->SelectParameterItem(0, 2) != 1) {
        state.SkipWithError("the command did not start at the two lines");
        return;
    }
    // The first line picked: (600, 500) to (610, 500), in the middle of the rows.
    const std::vector<int> ids = [&] {
        std::vector<int> all;
        for (int pos = h.paper->GetNextFeaturePosition(-1); pos != -1; pos = h.paper->GetNextFeaturePosition(pos))
            all.push_back(h.paper->GetFeatureRecordID(pos));
        return all;
    }();
    if (secondAwaited && h.manager->SetFeatureParameter(0, ids[count / 2 + 50], gp_Pnt2d(605, 500)) != 1) {
        state.SkipWithError("the first line was refused");
        return;
    }
    // Over the lines of the rows around it.
    std::vector<CPoint> moves;
    for (int k = 0; k < 100; ++k)
        moves.push_back(h.Client(gp_Pnt2d(600 + (k % 10) * 12.0 + 3, 460 + (k / 10) * 10.0)));
    size_t i = 0;
    for (auto _ : state) {
        h.manager->OnMouseMove(0, moves[i]);
        i = (i + 1) % moves.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

int AddToPaper(commandbench::Bench& h, Feature2dBase& feature)
{
    feature.SetLayerID(static_cast<int>(h.document.GetCurrentLayerID()));
    return h.document.AddFeature(&feature, h.paper, 0);
}

// Kinds 154 to 157 about the centre (100, 75): a circle of radius 30 for the radius and the
// diameter, two lines crossing there for the angle, a quarter arc for the arc length; the
// cursor circles it at 40 to 100.
void BM_CurveDimensionPreviewAwaitingPlacement(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    commandbench::Bench h(gp_Pnt2d(0, 0), commandbench::FourByThree(200), commandbench::kFallbackOptions);
    const gp_Pnt2d c(100, 75);
    const UINT command = 33556 + (kind - 154);
    bool started = h.manager->ExecuteCommand(command) == 1;
    if (kind == 156) {
        Line2dFeature a, b;
        a.SetPoint(gp_Pnt2d(40, 75), gp_Pnt2d(160, 75));
        b.SetPoint(gp_Pnt2d(100, 15), gp_Pnt2d(100, 135));
        const int first = AddToPaper(h, a), second = AddToPaper(h, b);
        started = started && h.manager->SetFeatureParameter(0, first, gp_Pnt2d(130, 75)) == 1
            && h.manager->SetFeatureParameter(1, second, gp_Pnt2d(100, 105)) == 1;
    } else if (kind == 157) {
        Arc2dFeature arc;
        arc.SetCenterPoint(c);
        arc.SetRadius(30);
        arc.SetAngle(0, 90);
        started = started && h.manager->SetFeatureParameter(0, AddToPaper(h, arc), gp_Pnt2d(121.2, 96.2)) == 1;
    } else {
        Circle2dFeature circle;
        circle.SetCenterPoint(c);
        circle.SetRadius(30);
        started = started && h.manager->SetFeatureParameter(0, AddToPaper(h, circle), gp_Pnt2d(130, 75)) == 1;
    }
    h.document.ClearUndoRedoHistory();
    if (!started) {
        state.SkipWithError("the command did not take its feature");
        return;
    }
    std::vector<gp_Pnt2d> moves;
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * M_PI * i / 1000;
        const double r = 70 + 30 * std::sin(7 * a);
        moves.emplace_back(c.X() + r * std::cos(a), c.Y() + r * std::sin(a));
    }
    size_t i = 0;
    for (auto _ : state) {
        h.PreviewAt(moves[i]);
        i = (i + 1) % moves.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

} // namespace

BENCHMARK(BM_CurveDimensionPreviewAwaitingPlacement)
    ->DenseRange(154, 157)
    ->ArgName("kind")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
BENCHMARK(BM_LinearPreviewAwaitingPlacement)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_LinearMouseMoveOverLines)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"lines", "second"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
