// One mouse move of the command manager while a point is awaited, every snap kind and the
// angular snap on, over drawings of 10^4 and 10^6 features on the paper (the paint cycle's
// mix on four layers), with the cursor over dense and over empty spots: time per move and the
// records the hover's pick looks at per move.
#include "../../KV2Core/bench/PaintCycleMix.h"

#include "CommandBenchSites.h"

#include "CommandParameter.h"
#include "CommandTable.h"
#include "FeatureSelector.h"
#include "PointParameterItem.h"
#include "Snap.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Two points, the second drawn from the first.
class TwoPointBenchCommand : public CommandBase {
    DECLARE_DYNCREATE(TwoPointBenchCommand)

public:
    void SetUpParameters() override
    {
        SetRememberParameters(0);
        for (int id : {1, 2}) {
            PointParameterItem point;
            point.SetId(id);
            if (id == 2)
                point.SetBasePointItemId(1);
            auto* parameter = new CommandParameter;
            parameter->AddItem(&point);
            parameter->SetCurrentItem(0);
            AddParameter(parameter);
        }
    }
};
IMPLEMENT_DYNCREATE(TwoPointBenchCommand, CommandBase)

namespace {

constexpr int kBenchKind = 9161;
constexpr UINT kBenchId = 60161;

class BenchOptions : public CommandOptions {
public:
    int GetOptionValue(const char* name, int fallback) const override
    {
        static const std::map<std::string, int> values = {{"SnapEnabled", 1}, {"SnapType", 0x3FF},
            {"SnapDivisionCount", 4}, {"SnapBoxSize", 7}, {"SnapAngularEnabled", 1}, {"SnapAngularMode", 0},
            {"SnapDisplayStateMode", 0}};
        const auto found = values.find(name);
        return found == values.end() ? fallback : found->second;
    }
    double GetOptionReal(const char*, double) const override { return 15.0; }
};

const BenchOptions kBenchOptions;

using Setup = commandbench::Bench;

Setup& SetupOf(int count)
{
    static std::map<int, std::unique_ptr<Setup>> setups;
    std::unique_ptr<Setup>& s = setups[count];
    if (s)
        return *s;
    EnsureGuiApplication();
    static const CommandTableEntry row = {kBenchId, kBenchKind, "B", "TwoPointBenchCommand"};
    static const bool added = [] {
        CommandTable::AddRow(&row);
        return true;
    }();
    (void)added;
    s = std::make_unique<Setup>(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300), &kBenchOptions);
    long layers[4] = {s->layer};
    for (int k = 1; k < 4; ++k)
        layers[k] = s->document.AddLayer(-1, ("L" + std::to_string(k)).c_str(), LayerFeatureStateEditable);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Feature2dBase> feature = PaintCycleFeature(i);
        feature->SetLayerID(static_cast<int>(layers[i % 4]));
        s->document.AddFeature(feature.get(), s->paper, 0);
    }
    return *s;
}

// The middle rows of the drawing, 100 by 75 units on 800 by 600 pixels.
gp_Pnt2d Centre(int count)
{
    const int rows = count / 1000;
    return gp_Pnt2d(500 * 12.0, rows / 2 * 12.0);
}

int g_asked = 0;
int CountCandidates()
{
    ++g_asked;
    return 1;
}

void BM_MouseMoveAwaitingAPoint(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool dense = state.range(1) != 0;
    Setup& s = SetupOf(count);
    const gp_Pnt2d centre = Centre(count);
    s.view->SetWorldSpace(gp_Pnt2d(centre.X() - 50, centre.Y() - 37.5), gp_Pnt2d(centre.X() + 50, centre.Y() + 37.5));
    if (s.manager->StartCommand(kBenchKind) != 1 || s.manager->SetPointParameter(0, centre, 0, 0) != 1) {
        state.SkipWithError("the command did not start");
        return;
    }
    // Dense: on the lines (columns 500 to 503) and circles (column 496) of three rows; empty:
    // in the gaps between the rows.
    std::vector<CPoint> moves;
    for (int k = 0; k < 15; ++k) {
        const int column = k % 5 == 4 ? 496 : 500 + k % 5;
        const double x = column * 12.0 + (column == 496 ? 4.0 : 5.0);
        const double y = centre.Y() + 12.0 * (k / 5 - 1) + (column == 496 ? 0.0 : 1.5);
        const gp_Pnt2d world(x, dense ? y : y + 6.0);
        CPoint client;
        s.view->ConvertPointWorldToClient(world, client);
        moves.push_back(client);
    }
    // The records the hover's pick looks at: its abort callback is asked once for each.
    g_asked = 0;
    FeatureSelector selector(&s.document);
    selector.SetDisplayStateSelectable(1);
    for (const CPoint& client : moves) {
        gp_Pnt2d world;
        s.view->ConvertPointClientToWorld(client, world, 0);
        selector.PickByPoint(s.view.get(), world, s.manager->GetPickAperture(), &CountCandidates);
    }
    const double recordsPerMove = static_cast<double>(g_asked) / static_cast<double>(moves.size());

    size_t i = 0;
    for (auto _ : state) {
        s.manager->OnMouseMove(0, moves[i]);
        i = (i + 1) % moves.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["records_per_move"] = recordsPerMove;
    s.manager->CancelAllCommands();
}

} // namespace

BENCHMARK(BM_MouseMoveAwaitingAPoint)
    ->ArgsProduct({{10000, 1000000}, {1, 0}})
    ->ArgNames({"features", "dense"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
