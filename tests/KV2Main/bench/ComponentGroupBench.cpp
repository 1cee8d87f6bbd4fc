// Grouping, ungrouping, registering as a component and placing a component of n lines, each
// replayed through the command manager with its undo and redo; the placement also builds its
// drag preview and draws one move. Items are lines: a flat rate over n means linear times.
#include "CommandBenchSites.h"

#include "DrawComponent2dFeatureDefine.h"
#include "DrawGroup2dFeature.h"
#include "Line2dFeature.h"
#include "SelectionManager.h"
#include "TextParameterItem.h"

#include <benchmark/benchmark.h>

namespace {

// Ids passed to the manager's ExecuteCommand. The benchmarks take a return of 1 as success and
// give up on any other value.
constexpr UINT kGroupId = 33602;
constexpr UINT kUngroupId = 33603;
constexpr UINT kPlaceId = 33612;
constexpr UINT kRegisterId = 33613;

// The i-th of the lines spread over the view, a hundred to a row.
Line2dFeature LineAt(int i, long layer)
{
    // The step of 4 leaves a gap of 1 after each line, which is 3 wide, and the rise of 0.02 stays
    // below the row pitch of 0.03, so no two lines touch. Integer division picks the row: i = 250
    // starts at (200, 0.06), and i = 9999 ends at (399, 2.99), still inside the bench's default
    // 400 by 300 world.
    const double x = (i % 100) * 4.0;
    const double y = (i / 100) * 0.03;
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 3, y + 0.02));
    line.SetLayerID(layer);
    return line;
}

// The ids come back in the order of adding, so ids[0] is the line that BM_GroupLines looks up to
// see whether grouping took place.
CDWordArray AddLines(commandbench::Bench& b, int count)
{
    CDWordArray ids;
    for (int i = 0; i < count; ++i) {
        const Line2dFeature line = LineAt(i, b.layer);
        ids.Add(static_cast<DWORD>(b.document.AddFeature(&line, b.document.GetPaperFeature(), 0)));
    }
    // Without this, the steps that added the lines would still lie in the history below the
    // measured command's own step.
    b.document.ClearUndoRedoHistory();
    return ids;
}

void Select(commandbench::Bench& b, const CDWordArray& ids)
{
    SelectionManager* selection = b.document.GetSelectionManager();
    // Cleared first, so that the selection is exactly ids, whatever the round before left
    // selected.
    selection->UnselectAll(0);
    selection->SelectFeatures(ids, 1, 0);
}

// The step just made, taken back and made again.
bool UndoRedo(commandbench::Bench& b)
{
    // The redo runs only if the undo reported 1. On success the step is applied again, so each
    // caller needs one more Undo to get back to its starting state.
    return b.document.Undo(1) == 1 && b.document.Redo(1) == 1;
}

// The command takes its input from the selection, so Select must come before ExecuteCommand. The
// time covers the command, one undo and one redo; selecting and the closing undo are paused out.
void BM_GroupLines(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    commandbench::Bench b;
    const CDWordArray ids = AddLines(b, count);
    for (auto _ : state) {
        state.PauseTiming();
        Select(b, ids);
        state.ResumeTiming();
        // The first line's id must no longer resolve once the group has replaced it. This is
        // tested before UndoRedo, whose undo brings the line back.
        if (b.manager->ExecuteCommand(kGroupId) != 1 || b.document.GetFeature(static_cast<int>(ids[0])) != nullptr ||
            !UndoRedo(b)) {
            state.SkipWithError("not grouped");
            // SkipWithError does not leave the loop body, so without the break the Undo below
            // would run after a failed round.
            break;
        }
        state.PauseTiming();
        // The next round selects the same ids, so the lines must be back under them by then.
        b.document.Undo(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

// The group is built directly instead of by the group command, so only ungrouping is measured. The
// document receives one feature, and ids has a single entry whatever the count.
void BM_UngroupLines(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    commandbench::Bench b;
    DrawGroup2dFeature group;
    for (int i = 0; i < count; ++i) {
        const Line2dFeature line = LineAt(i, b.layer);
        group.AddFeature(&line, 1);
    }
    group.SetLayerID(b.layer);
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(b.document.AddFeature(&group, b.document.GetPaperFeature(), 0)));
    b.document.ClearUndoRedoHistory();
    for (auto _ : state) {
        state.PauseTiming();
        Select(b, ids);
        state.ResumeTiming();
        // Here ids[0] is the group itself, which must be gone after the command.
        if (b.manager->ExecuteCommand(kUngroupId) != 1 || b.document.GetFeature(static_cast<int>(ids[0])) != nullptr ||
            !UndoRedo(b)) {
            state.SkipWithError("not ungrouped");
            break;
        }
        state.PauseTiming();
        b.document.Undo(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

void BM_RegisterLines(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    commandbench::Bench b;
    const CDWordArray ids = AddLines(b, count);
    TextParameterItem name;
    name.SetText(CString("L"));
    for (auto _ : state) {
        state.PauseTiming();
        Select(b, ids);
        state.ResumeTiming();
        // Registering takes the command on the selection, then a point as parameter 1 and the name
        // as parameter 2. The chain stops at the first call that fails, and a single undo must
        // cover the whole sequence.
        if (b.manager->ExecuteCommand(kRegisterId) != 1 || b.manager->SetPointParameter(1, gp_Pnt2d(10, 10), 0, 0) != 1 ||
            b.manager->SetParameterValue(2, &name, 1) != 1 || !UndoRedo(b)) {
            state.SkipWithError("not registered");
            break;
        }
        state.PauseTiming();
        b.document.Undo(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

// The command is started once, before the timing, and stays running across the rounds, each of
// which supplies only the moves and the placing point.
void BM_PlaceComponentOfLines(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    commandbench::Bench b;
    DrawComponent2dFeatureDefine define;
    for (int i = 0; i < count; ++i) {
        const Line2dFeature line = LineAt(i, 0);
        define.AddFeature(&line);
    }
    define.SetComponentName(CString("L"));
    const long defineId = b.document.AddDrawComponentDefine(&define);
    // With the definition's own step out of the history, the undos in the loop reach only
    // placements.
    b.document.ClearUndoRedoHistory();
    if (b.manager->ExecuteCommand(kPlaceId) != 1 || b.manager->SetDrawComponentParameter(0, static_cast<int>(defineId)) != 1) {
        state.SkipWithError("the command did not start");
        return;
    }
    CPoint cursors[2];
    b.view->ConvertPointWorldToClient(gp_Pnt2d(200, 150), cursors[0]);
    // One pixel to the right, so that the second move arrives at a different client position.
    cursors[1] = CPoint(cursors[0].x + 1, cursors[0].y);
    for (auto _ : state) {
        // The first move builds the preview, the second only draws it.
        b.manager->OnMouseMove(0, cursors[0]);
        b.manager->OnMouseMove(0, cursors[1]);
        // The point is the world position from which the first cursor was converted, so the
        // component lands where its preview was drawn.
        if (b.manager->SetPointParameter(4, gp_Pnt2d(200, 150), 0, 0) != 1 || !UndoRedo(b)) {
            state.SkipWithError("not placed");
            break;
        }
        state.PauseTiming();
        b.document.Undo(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    // Also reached after a failed round, since the break leaves only the loop and the command may
    // still be running.
    b.manager->CancelAllCommands();
}

BENCHMARK(BM_GroupLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UngroupLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceComponentOfLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
