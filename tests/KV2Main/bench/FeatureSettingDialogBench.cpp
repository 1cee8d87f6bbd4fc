// Opening the feature setting dialog on a document and showing each of its twelve pages in turn,
// with no named styles and with 1,000 of each kind: the styles should cost little beside the
// pages (within 2x).
#include "../FeatureSettingDialogTestUtil.h"
#include "BenchDocument.h"

#include "CDragTreeCtrl.h"
#include "CFeatureSettingTreeDialog.h"
#include "Draw2dDocument.h"
#include "FeatureSettingCommand.h"

#include <QCoreApplication>
#include <QTreeWidgetItem>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using settingtest::Page;

// A document with that many styles of each of the seven kinds.
std::unique_ptr<Draw2dDocument> StyledDocument(int styles)
{
    auto document = std::make_unique<Draw2dDocument>();
    document->SetCurrentLayerID(document->AddLayer(-1, "A", LayerFeatureStateEditable), 0);
    document->BeginUndoOperation(nullptr);
    for (int i = 0; i < styles; ++i) {
        const CString name(("Style " + std::to_string(i)).c_str());
        GeneralFeatureSetting general;
        general.SetColorNo(static_cast<short>(1 + i % 16));
        document->SetGeneralFeatureSettingStyle(name, &general);
        document->SetPointMarkerSettingStyle(name, document->GetPointMarkerSetting());
        TextSetting text = *document->GetTextSetting();
        text.SetTextHeight(1.0 + i % 10);
        document->SetTextSettingStyle(name, &text);
        document->SetLeadSettingStyle(name, document->GetLeadSetting());
        document->SetBalloonSettingStyle(name, document->GetBalloonSetting());
        document->SetDimensionSettingStyle(name, document->GetDimensionSetting());
        document->SetHatchSettingStyle(name, document->GetHatchSetting());
    }
    document->EndUndoOperation();
    return document;
}

void BM_FeatureSettingDialogAllPages(benchmark::State& state)
{
    EnsureGuiApplication();
    // Stand-ins for the pages still to come; the general page is the program's own.
    settingtest::StandInPages pages({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const std::unique_ptr<Draw2dDocument> document = StyledDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CFeatureSettingTreeDialog dialog(document.get(), -1, Page::PageGeneral, 0);
        FeatureSettingCommand::LoadDocumentSettings(dialog, *document);
        dialog.show();
        CDragTreeCtrl* tree = dialog.GetPageTree();
        for (QTreeWidgetItem* item = tree->topLevelItem(0); item != nullptr; item = tree->GetNextItemInOrder(item))
            tree->setCurrentItem(item);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.GetShownPage());
        dialog.hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_FeatureSettingDialogAllPages)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The part of the above that loads the settings and copies the styles, without a window.
void BM_FeatureSettingDialogLoadOnly(benchmark::State& state)
{
    EnsureGuiApplication();
    settingtest::StandInPages pages({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const std::unique_ptr<Draw2dDocument> document = StyledDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CFeatureSettingTreeDialog dialog(document.get(), -1, Page::PageGeneral, 0);
        FeatureSettingCommand::LoadDocumentSettings(dialog, *document);
        benchmark::DoNotOptimize(dialog.GetTextSettingStyles());
    }
}
BENCHMARK(BM_FeatureSettingDialogLoadOnly)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
