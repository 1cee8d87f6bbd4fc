// The linear dimension's rubber band on every cursor move, measured with the Qt text measurer:
// its DrawPreview while the placement point is awaited (10^3 cursor points in turn), and the
// manager's whole mouse move over 10^4 lines while "図形 1" or "図形 2" is awaited. A frame
// is 16 ms.
#include "CommandPreviewHarness.h"

#include "Line2dFeature.h"

#include <cmath>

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
    previewbench::Harness h(200);
    if (h.manager.ExecuteCommand(kLinearId) != 1 || h.manager.SetPointParameter(0, gp_Pnt2d(0, 0), 0, 0) != 1
        || h.manager.SetPointParameter(1, gp_Pnt2d(100, 50), 0, 0) != 1) {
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
void AddLines(previewbench::Harness& h, int count)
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
    previewbench::Harness h(1200);
    AddLines(h, count);
    if (h.manager.ExecuteCommand(kLinearId) != 1 || h.manager.SelectParameterItem(0, 2) != 1) {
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
    if (secondAwaited && h.manager.SetFeatureParameter(0, ids[count / 2 + 50], gp_Pnt2d(605, 500)) != 1) {
        state.SkipWithError("the first line was refused");
        return;
    }
    // Over the lines of the rows around it.
    std::vector<CPoint> moves;
    for (int k = 0; k < 100; ++k)
        moves.push_back(h.Client(gp_Pnt2d(600 + (k % 10) * 12.0 + 3, 460 + (k / 10) * 10.0)));
    size_t i = 0;
    for (auto _ : state) {
        h.manager.OnMouseMove(0, moves[i]);
        i = (i + 1) % moves.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

} // namespace

BENCHMARK(BM_LinearPreviewAwaitingPlacement)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_LinearMouseMoveOverLines)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"lines", "second"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
