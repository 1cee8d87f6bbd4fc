// "移動" of 10^3 and 10^4 selected features (lines, arcs, polylines and texts, with a few
// dimensions and hatches), half on the paper and half on a part drawing at 1/2: the step in one
// undo step, then its undo and its redo, each timed on its own. The counter redraws_per_step is
// the number of whole-view updates the step sent.
#include "CommandBenchSites.h"

#include "Arc2dFeature.h"
#include "FeatureCreator.h"
#include "FeatureGroupParameterItem.h"
#include "Hatch2dFeature.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "NotifyInfo.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "Text2dFeature.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr UINT kMoveId = 33723;

// One feature of the mix at (x, y): one in a hundred a dimension, one in a hundred a hatch.
std::unique_ptr<Feature2dBase> MakeFeature(int i, double x, double y)
{
    switch (i % 100) {
    case 17:
        return std::unique_ptr<Feature2dBase>(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(x, y),
            gp_Pnt2d(x + 3, y), 1, 90, 0, 0, "", 0, gp_Pnt2d(x + 1.5, y + 1), 0, nullptr, 0));
    case 67: {
        Region2dFeature outer;
        const gp_Pnt2d corners[] = {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}};
        for (int k = 0; k < 4; ++k) {
            Line2dFeature edge;
            edge.SetPoint(corners[k], corners[(k + 1) % 4]);
            outer.AddFeature(&edge);
        }
        auto hatch = std::make_unique<Hatch2dFeature>();
        hatch->SetOuterRegion(&outer);
        return hatch;
    }
    default:
        break;
    }
    switch (i % 4) {
    case 0: {
        auto arc = std::make_unique<Arc2dFeature>();
        arc->SetCenterPoint(gp_Pnt2d(x, y));
        arc->SetRadius(1);
        arc->SetAngle(10, 200);
        return arc;
    }
    case 1: {
        TColgp_SequenceOfPnt2d points;
        points.Append(gp_Pnt2d(x, y));
        points.Append(gp_Pnt2d(x + 1, y + 2));
        points.Append(gp_Pnt2d(x + 3, y + 1));
        auto polyline = std::make_unique<Polyline2dFeature>();
        polyline->SetPointArray(points);
        return polyline;
    }
    case 2: {
        auto text = std::make_unique<Text2dFeature>();
        text->SetText("KV2");
        text->SetPoint(gp_Pnt2d(x, y));
        return text;
    }
    default: {
        auto line = std::make_unique<Line2dFeature>();
        line->SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 3, y + 2));
        return line;
    }
    }
}

int CountRedraws(NotifyInfoBase* notice, void* user)
{
    if (dynamic_cast<UpdatedViewInfo*>(notice))
        ++*static_cast<int*>(user);
    return 1;
}

// The move command running over the mix, all of it chosen, base point and placement point set
// on the command's own items so that a step leaves them in place.
struct MoveSetup {
    explicit MoveSetup(int count)
        : h(gp_Pnt2d(0, 0), commandbench::FourByThree(2000), commandbench::kFallbackOptions)
    {
        const DrawingFeatureBase* part = h.document.GetDrawingFeatureByID(h.document.AddPartDrawingFeature("Half"));
        h.document.SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 2, 0);
        const long layer = h.document.GetCurrentLayerID();
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<Feature2dBase> feature = MakeFeature(i, (i % 100) * 5.0, (i / 100) * 4.0);
            feature->SetLayerID(layer);
            const int id = h.document.AddFeature(feature.get(), i % 2 ? part : h.paper, 0);
            if (id > 0)
                ids.Add(static_cast<DWORD>(id));
        }
        h.document.ClearUndoRedoHistory();
        if (h.manager->ExecuteCommand(kMoveId) != 1)
            return;
        command = h.manager->GetRunningCommand();
        static_cast<FeatureGroupParameterItem*>(command->GetParameterItem(0))->ReplaceIds(ids);
        static_cast<PointParameterItem*>(command->GetParameterItem(1))->SetPoint(gp_Pnt2d(0, 0));
        static_cast<PointParameterItem*>(command->GetParameterItem(2))->SetPoint(gp_Pnt2d(1, 0));
        h.document.SetNotifyFunction(&CountRedraws, &redraws);
    }
    ~MoveSetup() { h.document.SetNotifyFunction(nullptr, nullptr); }

    // One step; false when it did not move every feature.
    bool Step()
    {
        redraws = 0;
        return command != nullptr && command->Execute(2) == CommandStepRepeat;
    }

    commandbench::Bench h;
    CDWordArray ids;
    CommandBase* command = nullptr;
    int redraws = 0;
};

void BM_MoveStep(benchmark::State& state)
{
    MoveSetup s(static_cast<int>(state.range(0)));
    int redraws = 0;
    for (auto _ : state) {
        if (!s.Step()) {
            state.SkipWithError("the step failed");
            break;
        }
        redraws = s.redraws;
        state.PauseTiming();
        s.h.document.Undo(1);
        state.ResumeTiming();
    }
    state.counters["redraws_per_step"] = redraws;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s.ids.GetSize());
}

void BM_MoveUndo(benchmark::State& state)
{
    MoveSetup s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.Step()) {
            state.SkipWithError("the step failed");
            break;
        }
        state.ResumeTiming();
        s.h.document.Undo(1);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s.ids.GetSize());
}

void BM_MoveRedo(benchmark::State& state)
{
    MoveSetup s(static_cast<int>(state.range(0)));
    if (!s.Step()) {
        state.SkipWithError("the step failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.h.document.Undo(1);
        state.ResumeTiming();
        s.h.document.Redo(1);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s.ids.GetSize());
}

} // namespace

BENCHMARK(BM_MoveStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoveUndo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoveRedo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
