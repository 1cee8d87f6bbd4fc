// One rebuild of each dimension setting preview (collect the setting, build the samples, render
// them at the preview size) with the real text measurer, against rendering the same list alone.
#include "../DimensionSettingTestUtil.h"
#include "BenchDocument.h"

#include "Draw2dDocument.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct PreviewDialog {
    explicit PreviewDialog(int kind)
    {
        EnsureGuiApplication();
        DimensionSetting setting;
        setting.SetArrowType1(static_cast<ArrowType>(1));
        setting.SetArrowType2(static_cast<ArrowType>(6));
        setting.SetMiddleAddText1("BB");
        dialog = std::make_unique<dimtest::RecordingDialog>(&document, -1, kind, 0);
        // The setting is handed over before OnInitDialog, so the dialog already has it when it
        // initialises.
        dialog->SetDimensionSetting(setting);
        dialog->OnInitDialog();
    }
    // The dialog goes first, while the document and the pages are still there. The order of the
    // members below gives the same result, so keep dialog as the last one.
    ~PreviewDialog() { dialog.reset(); }

    Draw2dDocument document;
    dimtest::DimensionPages pages;
    std::unique_ptr<dimtest::RecordingDialog> dialog;
};

void BM_DimensionPreviewRebuild(benchmark::State& state)
{
    PreviewDialog preview(CFeatureSettingPropertyPage::PageDimension);
    // Set before the loop, so the timed rebuilds of one run share a single focus value, taken from
    // the benchmark's argument.
    preview.pages.dimension->focus = static_cast<int>(state.range(0));
    for (auto _ : state)
        preview.pages.dimension->UpdatePreview();
    benchmark::DoNotOptimize(preview.dialog->previews);
}
BENCHMARK(BM_DimensionPreviewRebuild)->Arg(0)->Arg(2608)->Arg(2063)->Arg(2610)->Unit(benchmark::kMillisecond);

void BM_DimensionTextPartPreviewRebuild(benchmark::State& state)
{
    PreviewDialog preview(CFeatureSettingPropertyPage::PageDimensionAddText);
    // The constant that chose the fixture's kind is also the index here; change the two together.
    dimtest::PassingDimensionPage* page = preview.pages.others[CFeatureSettingPropertyPage::PageDimensionAddText];
    page->focus = 2186;
    for (auto _ : state)
        UpdateDimensionTextPartPreview(page);
    benchmark::DoNotOptimize(preview.dialog->previews);
}
BENCHMARK(BM_DimensionTextPartPreviewRebuild)->Unit(benchmark::kMillisecond);

// The rendering alone of the sample dimension's list.
void BM_DimensionPreviewRenderOnly(benchmark::State& state)
{
    PreviewDialog preview(CFeatureSettingPropertyPage::PageDimension);
    preview.pages.dimension->focus = 0;
    // One rebuild outside the timing, to fill dialog->shown with the samples copied below.
    preview.pages.dimension->UpdatePreview();
    Feature2dList list;
    for (int i = 0; i < preview.dialog->shown.GetFeatureSize(); ++i)
        list.AddFeature(preview.dialog->shown.GetFeature(i), 1);
    // The qualified name calls the base class's ShowPreview directly, passing by an override in
    // RecordingDialog, so the loop times the rendering without collecting the setting or building
    // the samples again.
    for (auto _ : state)
        preview.dialog->CFeatureSettingTreeDialog::ShowPreview(&list);
}
BENCHMARK(BM_DimensionPreviewRenderOnly)->Unit(benchmark::kMillisecond);

} // namespace
