// "コピー" of 10^4 features (the archive benchmark's mix, half on the paper and half on the part
// drawing at 1/2): the copy step (the clipboard document filled and put on the clipboard), then
// each clipboard type rendered on request, each timed on its own, beside the bare archive save
// of the same drawing. Counter bytes: the size of what was rendered or saved.
#include "BenchDocument.h"
#include "CommandBenchSites.h"

#include "CKV2OleDataSource.h"
#include "ClipboardCopy2dCommand.h"
#include "DrawViewInfo.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

constexpr int kFeatures = 10000;
constexpr UINT kCopyId = 57634;

// The paper tab (active) and the part drawing's tab of the document window.
class TwoTabs : public commandbench::TabSite {
public:
    int GetTabCount() const override { return 2; }
    const DrawingFeatureBase* GetTabDrawing(int index) const override { return index == 0 ? paper : part; }
    int GetActiveTabIndex() const override { return 0; }
    const DrawingFeatureBase* paper = nullptr;
    const DrawingFeatureBase* part = nullptr;
};

struct Fixture {
    Fixture()
    {
        Draw2dDocument* model = doc->GetDrawDocument();
        const DrawingFeatureBase* paper = model->GetPaperFeature();
        const DrawingFeatureBase* part = model->GetDrawingFeatureByDisplayOrder(1);
        model->SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 1, 0);
        model->ClearUndoRedoHistory();
        for (int id = model->GetNextFeatureRecordID(-1); id != -1; id = model->GetNextFeatureRecordID(id))
            ids.Add(static_cast<DWORD>(id));
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(model);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        view->GetGraphicManager().SetDeviceSize(800, 600);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(420, 297));
        viewSite.view = view.get();
        tabs.drawView = &viewSite;
        tabs.paper = paper;
        tabs.part = part;
        documentSite = MakeCommandDocumentSite(doc.get());
        manager.SetDocumentSite(documentSite.get());
        manager.SetTabViewSite(&tabs);
        manager.SetOptions(&options);
        manager.ExecuteCommand(kCopyId);
    }
    ~Fixture() { manager.CancelAllCommands(); }

    ClipboardCopy2dCommand* Command() { return dynamic_cast<ClipboardCopy2dCommand*>(manager.GetRunningCommand()); }
    int CopyAll()
    {
        CDWordArray copied;
        return Command() ? Command()->CopyToClipboard(ids, gp_Pnt2d(10, 10), copied) : 0;
    }

    std::unique_ptr<CKV2Doc> doc = BuildBenchDocument(kFeatures, kBenchOnPartDrawing);
    CDWordArray ids;
    commandbench::QuietDialogs dialogs;
    ScopedDialogService dialogScope{&dialogs};
    commandbench::Window window;
    std::unique_ptr<Draw2dView> view;
    commandbench::ViewSite viewSite;
    TwoTabs tabs;
    commandbench::Options options;
    std::unique_ptr<CommandDocumentSite> documentSite;
    CommandManager manager;
};

Fixture& Shared()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void BM_CopyStep(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        if (!f.CopyAll())
            state.SkipWithError("the copy failed");
    }
    state.SetItemsProcessed(state.iterations() * kFeatures);
}

// One type of the copy on the clipboard, rendered anew on every request.
void RenderType(benchmark::State& state, const char* type)
{
    Fixture& f = Shared();
    if (!f.CopyAll()) {
        state.SkipWithError("the copy failed");
        return;
    }
    const QString mimeType = QString::fromLatin1(type);
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(mimeType);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    if (size == 0)
        state.SkipWithError("nothing rendered");
    state.counters["bytes"] = static_cast<double>(size);
    state.SetItemsProcessed(state.iterations() * kFeatures);
}

void BM_RenderPrivateFormat(benchmark::State& state)
{
    RenderType(state, CKV2Doc::ClipboardMimeType());
}

void BM_RenderPicture(benchmark::State& state)
{
    RenderType(state, CKV2OleDataSource::PictureMimeType);
}

void BM_RenderBitmap(benchmark::State& state)
{
    RenderType(state, CKV2OleDataSource::BitmapMimeType);
}

void BM_RenderText(benchmark::State& state)
{
    RenderType(state, CKV2OleDataSource::TextMimeType);
}

// The yardstick: the source drawing's own archive, as a save writes it.
void BM_BareArchiveSave(benchmark::State& state)
{
    Fixture& f = Shared();
    ULONGLONG size = 0;
    for (auto _ : state) {
        CMemFile file(1 << 20);
        {
            CArchive ar(&file, CArchive::store);
            DrawViewInfo views;
            f.doc->GetDrawDocument()->SaveToArchive(ar, &views);
            ar.Close();
        }
        size = file.GetLength();
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.SetItemsProcessed(state.iterations() * kFeatures);
}

} // namespace

BENCHMARK(BM_BareArchiveSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPrivateFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderText)->Unit(benchmark::kMillisecond);
