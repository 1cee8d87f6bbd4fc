// "図形変更" over 10^3 and 10^4 chosen lines, texts and linear dimensions on a part drawing
// with the paper shown, changing the colour. ReadAndMerge times the step with the dialog
// cancelled (every feature read at paper size and merged); ReadAndWrite the step answered with
// a new colour (read, merge and write back in one undo step, undone between iterations).
// items_per_second counts chosen features.
#include "CommandBenchSites.h"

#include "CFeatureSettingTreeDialog.h"
#include "CommandBase.h"
#include "FeatureCreator.h"
#include "FeatureGroupParameterItem.h"
#include "GeneralFeatureSetting.h"
#include "LinearDimension2dFeature.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr UINT kChangeId = 33823;

// Answers the tree dialog by reading its general page and handing back a new colour.
class SettingDialogs : public commandbench::QuietDialogs {
public:
    // With change unset every dialog is cancelled, which leaves ReadAndMerge with reading and
    // merging alone. If the general page cannot be read, the answer is still OK but nothing
    // changes, and ReadAndWrite notices by the colour.
    int DoModal(QDialog* modal) override
    {
        auto* dialog = dynamic_cast<CFeatureSettingTreeDialog*>(modal);
        if (dialog == nullptr || !change)
            return IDCANCEL;
        GeneralFeatureSetting general;
        if (dialog->GetGeneralFeatureSetting(general)) {
            general.SetColorNo(5);
            dialog->SetGeneralFeatureSetting(general);
        }
        return IDOK;
    }
    bool change = false;
};

struct ChangeSetup {
    explicit ChangeSetup(int count, bool change)
    {
        dialogs.change = change;
        Draw2dDocument& doc = b.document;
        const DrawingFeatureBase* part = doc.GetDrawingFeatureByID(doc.AddPartDrawingFeature("P"));
        // Leaving here keeps command null, which both benchmarks test before their loops.
        if (part == nullptr || !doc.SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 2, 0))
            return;
        Line2dFeature line;
        Text2dFeature text;
        text.SetText("KV2");
        // Made once and added again for every third feature. It is never moved, so all the
        // dimensions lie on the same spot.
        std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(
            gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), 5, 90, 0, 0, "", 0, gp_Pnt2d(5, 6), 0, nullptr, 0));
        for (int i = 0; i < count; ++i) {
            const double x = (i % 100) * 20.0, y = (i / 100) * 20.0;
            Feature2dBase* feature = &line;
            // Line, text and dimension take turns: 10000 features are 3334 lines, 3333 texts and
            // 3333 dimensions. Without a dimension its turns fall through to the line, so the
            // count holds.
            if (i % 3 == 1) {
                text.SetPoint(gp_Pnt2d(x, y));
                text.SetAutoLayoutRect();
                feature = &text;
            } else if (i % 3 == 2 && dimension != nullptr) {
                feature = dimension.get();
            } else {
                line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 10, y + 5));
            }
            feature->SetLayerID(b.layer);
            const int id = doc.AddFeature(feature, part, 0);
            // Only features that were really added are chosen, and items_per_second counts these
            // ids rather than the count asked for.
            if (id > 0)
                ids.Add(static_cast<DWORD>(id));
        }
        // Leaves the step as the only thing for Undo(1) to take back.
        doc.ClearUndoRedoHistory();
        if (b.manager->ExecuteCommand(kChangeId) != 1)
            return;
        command = b.manager->GetRunningCommand();
    }
    int Step()
    {
        // Filled again before each run, so every step works on the full selection whatever the one
        // before did to the item.
        static_cast<FeatureGroupParameterItem*>(command->GetParameterItemById(0))->ReplaceIds(ids);
        return command->Execute(0);
    }

    commandbench::Bench b{gp_Pnt2d(0, 0), gp_Pnt2d(4000, 3000)};
    SettingDialogs dialogs;
    // Points to dialogs, so it has to be declared after them and is destroyed first.
    ScopedDialogService scope{&dialogs};
    CDWordArray ids;
    CommandBase* command = nullptr;
};

void ReadAndMerge(benchmark::State& state)
{
    ChangeSetup s(static_cast<int>(state.range(0)), false);
    if (s.command == nullptr) {
        state.SkipWithError("the command did not start");
        return;
    }
    // A cancelled dialog writes nothing, so there is nothing to undo and the timer never pauses.
    // The result is only kept from being optimized away, not checked.
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Step());
    state.SetItemsProcessed(state.iterations() * s.ids.GetSize());
}

void ReadAndWrite(benchmark::State& state)
{
    ChangeSetup s(static_cast<int>(state.range(0)), true);
    if (s.command == nullptr) {
        state.SkipWithError("the command did not start");
        return;
    }
    for (auto _ : state) {
        // The step's result is tested first, so the feature is looked up only after a step that
        // succeeded. The first chosen feature, a line, stands for the rest; 5 is the colour
        // SettingDialogs hands back.
        if (s.Step() != CommandStepRepeat || s.b.document.GetFeature(static_cast<int>(s.ids[0]))->GetColorNo() != 5) {
            state.SkipWithError("the change failed");
            break;
        }
        state.PauseTiming();
        // Untimed, and it brings back the old colour, so each iteration changes the same drawing.
        s.b.document.Undo(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * s.ids.GetSize());
}

BENCHMARK(ReadAndMerge)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
