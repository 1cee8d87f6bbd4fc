// The multi-line command with 256 lines on each side of a 200-point path, the path drawn too:
// one Execute that adds the 513 features in one undo step, and one mouse move that previews
// them along 199 clicked points and the cursor.
#include "CommandBenchSites.h"

#include "ListParameterItem.h"
#include "PointArrayParameterItem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr UINT kMultiLineId = 33435;
constexpr int kPathPoints = 200;
constexpr int kLinesPerSide = 256;

// The running multi-line command with both counts at 256, spacing 0.1 and the path drawn.
struct Setup : commandbench::Bench {
    Setup()
        : Bench(gp_Pnt2d(-1100, -100), gp_Pnt2d(1100, 1100))
    {
        // An arc of radius 1000 from 10 to 170 degrees: no offset up to 25.6 folds over.
        for (int i = 0; i < kPathPoints; ++i) {
            const double angle = (10.0 + 160.0 * i / (kPathPoints - 1)) * M_PI / 180.0;
            path.Append(gp_Pnt2d(1000 * std::cos(angle), 1000 * std::sin(angle)));
        }
    }
    CommandBase* Start()
    {
        if (manager->ExecuteCommand(kMultiLineId) != 1)
            return nullptr;
        CommandBase* command = manager->GetRunningCommand();
        ListParameterItem withPath;
        withPath.SetSelection(0);
        if (manager->SetParameterValue(0, &withPath, 0) != 1 || manager->SetIntegerParameter(1, kLinesPerSide) != 1 ||
            manager->SetIntegerParameter(2, kLinesPerSide) != 1 || manager->SetLengthParameter(4, 0.1) != 1)
            return nullptr;
        return command;
    }

    TColgp_SequenceOfPnt2d path;
};

constexpr int kPathIndex = 5;

void BM_MultiLineExecute(benchmark::State& state)
{
    Setup s;
    CommandBase* command = s.Start();
    auto* list = command ? dynamic_cast<PointArrayParameterItem*>(command->GetParameterItem(kPathIndex)) : nullptr;
    if (list == nullptr || !list->SetPoints(s.path)) {
        state.SkipWithError("the command did not start");
        return;
    }
    list->SetFinished(1);
    for (auto _ : state) {
        if (command->Execute(kPathIndex) != CommandStepRepeat) {
            state.SkipWithError("no lines");
            break;
        }
        state.PauseTiming();
        s.document.Undo(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (2 * kLinesPerSide + 1));
    s.manager->CancelAllCommands();
}

void BM_MultiLinePreviewMove(benchmark::State& state)
{
    Setup s;
    CommandBase* command = s.Start();
    auto* list = command ? dynamic_cast<PointArrayParameterItem*>(command->GetParameterItem(kPathIndex)) : nullptr;
    TColgp_SequenceOfPnt2d clicked = s.path;
    clicked.Remove(clicked.Length());
    if (list == nullptr || !list->SetPoints(clicked)) {
        state.SkipWithError("the command did not start");
        return;
    }
    // Two cursor spots near the last path point, so that every move is a new one.
    CPoint cursors[2];
    s.view->ConvertPointWorldToClient(s.path.Last(), cursors[0]);
    cursors[1] = CPoint(cursors[0].x + 1, cursors[0].y);
    s.window.image.fill(Qt::white);
    s.manager->OnMouseMove(0, cursors[1]);
    s.manager->OnMouseMove(0, cursors[0]);
    // The band crosses the top of the arc, far from the cursor's own marks.
    CPoint top;
    s.view->ConvertPointWorldToClient(gp_Pnt2d(0, 1000), top);
    bool drawn = false;
    for (int dy = -3; dy <= 3; ++dy)
        drawn |= s.window.image.pixel(top.x, top.y + dy) != QColor(Qt::white).rgb();
    if (!drawn) {
        state.SkipWithError("no preview drawn");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        s.manager->OnMouseMove(0, cursors[k]);
        k ^= 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (2 * kLinesPerSide + 1));
    s.manager->CancelAllCommands();
}

} // namespace

BENCHMARK(BM_MultiLineExecute)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MultiLinePreviewMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);
