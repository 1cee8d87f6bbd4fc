// The user hatch pattern dialog over 1,000 patterns beside rendering their 1,000 icons alone (the
// dialog should stay within 2x), and a colour change on the hatch page: its 53 style images and
// its preview (within one 16 ms frame).
#include "BenchDocument.h"

#include "CFeatureSettingTreeDialog.h"
#include "CHatchPatternListCtrl.h"
#include "CHatchPatternSettingDialog.h"
#include "CHatchSettingPage.h"
#include "CSelectColorComboBox.h"
#include "Draw2dDocument.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "LineHatchPattern.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Builds a document with count patterns of one line item each. Angles repeat every 180 patterns
// and spacings every 7, so a pair recurs only after 1,260 and 1,000 patterns all differ. Pattern
// 200, for instance, gets angle 20 and spacing 6.0. A count of 0 adds no pattern.
std::unique_ptr<Draw2dDocument> PatternDocument(int count)
{
    auto document = std::make_unique<Draw2dDocument>();
    document->SetCurrentLayerID(document->AddLayer(-1, "A", LayerFeatureStateEditable), 0);
    // One undo operation encloses all the additions, and it must be closed before the document is
    // handed out.
    document->BeginUndoOperation(nullptr);
    for (int i = 0; i < count; ++i) {
        LineHatchPattern pattern;
        pattern.SetPatternName(CString(("Pattern " + std::to_string(i)).c_str()));
        LineHatchPatternLineItem line;
        line.SetAngle(i % 180);
        line.SetSpace(2.0 + i % 7);
        pattern.AddLineItem(line);
        document->AddHatchPattern(&pattern);
    }
    document->EndUndoOperation();
    return document;
}

void BM_HatchPatternDialogOpen(benchmark::State& state)
{
    EnsureGuiApplication();
    const std::unique_ptr<Draw2dDocument> document = PatternDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The dialog is made, filled and destroyed in each iteration, so its teardown is part of
        // the time. It is initialized by a direct call and never shown.
        CHatchPatternSettingDialog dialog(document.get(), -1);
        dialog.OnInitDialog();
        benchmark::DoNotOptimize(dialog.GetList()->count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HatchPatternDialogOpen)->Arg(1000)->Unit(benchmark::kMillisecond);

// The baseline for the dialog benchmark: the same patterns drawn one after another with no window,
// list or dialog around them.
void BM_HatchPatternIconsAlone(benchmark::State& state)
{
    EnsureGuiApplication();
    const std::unique_ptr<Draw2dDocument> document = PatternDocument(static_cast<int>(state.range(0)));
    const HatchPatternTable* table = document->GetHatchPatternTable();
    const long layer = document->GetCurrentLayerID();
    for (auto _ : state) {
        for (int i = 0; i < table->GetHatchPatternCount(); ++i) {
            // The caller owns the bitmap, so each icon is released before the next is drawn and
            // its release is timed too.
            std::unique_ptr<Gdiplus::Bitmap> icon(DrawingManager::CreateHatchPatternImage(document.get(),
                table->GetHatchPatternByIndex(i), layer, nullptr, 64, 64, RGB(255, 255, 255)));
            benchmark::DoNotOptimize(icon.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HatchPatternIconsAlone)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_HatchPageColourChange(benchmark::State& state)
{
    EnsureGuiApplication();
    const std::unique_ptr<Draw2dDocument> document = PatternDocument(0);
    CFeatureSettingTreeDialog dialog(document.get(), -1, CFeatureSettingPropertyPage::PageHatch, 0);
    // The page is fetched only after the settings are loaded and the dialog is initialized; all of
    // this stays outside the timing.
    dialog.SetHatchSetting(*document->GetHatchSetting());
    dialog.OnInitDialog();
    // The cast is unchecked and relies on this page index holding the hatch page.
    auto* page = static_cast<CHatchSettingPage*>(dialog.GetPage(CFeatureSettingPropertyPage::PageHatch));
    auto* picker = page->GetDlgItem<CSelectColorComboBox>(CHatchSettingPage::IdPatternColor);
    int colour = 1;
    for (auto _ : state) {
        // The colour runs 2, 3, up to 16, then 1 and round again, so each iteration brings a
        // colour other than the last and is a real change.
        colour = colour % 16 + 1;
        picker->SetColorNo(colour);
        page->OnPatternColorChosen();
    }
}
BENCHMARK(BM_HatchPageColourChange)->Unit(benchmark::kMillisecond);

} // namespace
