// The line-type table dialog over a full table of 32,766 line types: opening it, and one add,
// delete and move in it, each against filling the list once (target: each within 2×).
#include "BenchDocument.h"

#include "CLineTypeListCtrl.h"
#include "CLineTypeSettingDialog.h"
#include "Cp932.h"
#include "LineTypeFeatureTable.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include <memory>
#include <string>

namespace {

// The add and delete benches compare the table's final size with this number, so their passes must
// leave the count as they found it.
constexpr int kFullTable = 32766;
// Far from both ends, so a delete here has thousands of rows after it and a move has a neighbour
// on either side.
constexpr int kMiddleRow = 16000;

// Built once, at the first call, and shared read-only. The loop starts at the number of built-in
// types, so the number in a user type's name is its index, up to 32765.
const LineTypeFeatureTable& FullTable()
{
    static const LineTypeFeatureTable table = [] {
        LineTypeFeatureTable full;
        full.InitializeLineTypes();
        CArray<double, double> segments;
        segments.Add(3);
        segments.Add(1.5);
        for (int i = full.GetLineTypeSize(); i < kFullTable; ++i)
            full.AddLineType(CStringFromUtf8("ユーザ線種 " + std::to_string(i)), segments);
        return full;
    }();
    return table;
}

void Report(benchmark::State& state)
{
    // Reports the size the table really reached, since the results of AddLineType are not checked
    // while it is filled.
    state.counters["lineTypes"] = FullTable().GetLineTypeSize();
}

// The dialog over the full table, set up as the command opens it, on the row.
std::unique_ptr<CLineTypeSettingDialog> OpenDialog(Draw2dDocument* document)
{
    auto dialog = std::make_unique<CLineTypeSettingDialog>();
    // Table and document are set before OnInitDialog. The document goes in as a raw pointer, so
    // callers declare it ahead of the dialog and it is destroyed after it.
    dialog->SetLineTypeTable(FullTable());
    dialog->SetDocument(document);
    dialog->OnInitDialog();
    return dialog;
}

void SelectRow(CLineTypeSettingDialog& dialog, int row)
{
    // A row past the end gives a null item, which leaves the list with no current row.
    dialog.GetList()->setCurrentItem(dialog.GetList()->topLevelItem(row));
}

void BM_FillLineTypeList(benchmark::State& state)
{
    EnsureGuiApplication();
    for (auto _ : state) {
        // Making the list with its columns, and later destroying it with its rows, stays off the
        // clock: only the fill is the yardstick for the other benches.
        state.PauseTiming();
        auto list = std::make_unique<CLineTypeListCtrl>();
        list->setColumnCount(11);
        state.ResumeTiming();
        list->SetLineTypeTable(&FullTable());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(BM_FillLineTypeList)->Unit(benchmark::kMillisecond);

void BM_OpenLineTypeDialog(benchmark::State& state)
{
    EnsureGuiApplication();
    Draw2dDocument document;
    for (auto _ : state) {
        auto dialog = OpenDialog(&document);
        benchmark::DoNotOptimize(dialog->GetList()->topLevelItemCount());
        // Closing is not part of opening, so the dialog is destroyed while the clock is stopped.
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(BM_OpenLineTypeDialog)->Unit(benchmark::kMillisecond);

void BM_AddLineType(benchmark::State& state)
{
    EnsureGuiApplication();
    Draw2dDocument document;
    auto dialog = OpenDialog(&document);
    auto* name = dialog->GetEdit(CLineTypeSettingDialog::IdName);
    for (auto _ : state) {
        state.PauseTiming();
        // Room for one: the last row goes, then the add appends one again.
        SelectRow(*dialog, dialog->GetList()->topLevelItemCount() - 1);
        dialog->OnDelete();
        // The same name serves for all passes, because the delete above takes away the row that
        // the previous pass appended.
        name->setText(QStringLiteral("追加線種"));
        state.ResumeTiming();
        dialog->OnAdd();
    }
    // A pass whose add failed would leave the table one short, at 32,765 after the first, so the
    // size alone shows it.
    if (dialog->GetLineTypeTable().GetLineTypeSize() != kFullTable)
        state.SkipWithError("the add did not take");
    Report(state);
}
BENCHMARK(BM_AddLineType)->Unit(benchmark::kMillisecond);

void BM_DeleteLineType(benchmark::State& state)
{
    EnsureGuiApplication();
    Draw2dDocument document;
    auto dialog = OpenDialog(&document);
    auto* name = dialog->GetEdit(CLineTypeSettingDialog::IdName);
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Selected anew in each pass, because the delete and the add that follow may leave another
        // row current.
        SelectRow(*dialog, kMiddleRow);
        state.ResumeTiming();
        dialog->OnDelete();
        state.PauseTiming();
        // The deleted row is made up for at the end, under a name of its own.
        name->setText(QStringLiteral("追加線種 %1").arg(++added));
        // Restores the count off the clock, so that the next delete again works on a full table.
        // Earlier additions stay in the table, hence the running number in the name.
        dialog->OnAdd();
        state.ResumeTiming();
    }
    if (dialog->GetLineTypeTable().GetLineTypeSize() != kFullTable)
        state.SkipWithError("the table lost a line type");
    Report(state);
}
BENCHMARK(BM_DeleteLineType)->Unit(benchmark::kMillisecond);

void BM_MoveLineType(benchmark::State& state)
{
    EnsureGuiApplication();
    Draw2dDocument document;
    auto dialog = OpenDialog(&document);
    SelectRow(*dialog, kMiddleRow);
    bool down = true;
    for (auto _ : state) {
        // Down and up alternate, so a pass is one single move and the reported time is the mean of
        // both directions. The row is selected only once, before the loop.
        if (down)
            dialog->OnDown();
        else
            dialog->OnUp();
        down = !down;
    }
    Report(state);
}
BENCHMARK(BM_MoveLineType)->Unit(benchmark::kMillisecond);

} // namespace
