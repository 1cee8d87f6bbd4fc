// "貼り付け" of copied features (the archive benchmark's mix, half on the paper and half on the
// part drawing at 1/2) into a new drawing: the preview built from the clipboard (with its first
// drawing), the paste step and its undo, each timed on its own, beside the bare archive load of
// the same clipboard document. The clipboard holds the copy's private bytes as rendered once, so
// that the copy's own rendering stays out of the figures.
#include "BenchDocument.h"
#include "CommandBenchSites.h"

#include "ClipboardCopy2dCommand.h"
#include "ClipboardPaste2dCommand.h"
#include "Drag.h"
#include "DrawViewInfo.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <map>

namespace {

constexpr UINT kCopyId = 57634;
constexpr UINT kPasteId = 57637;

// A document shown in a view over its paper, with the real document site and a manager.
struct Window {
    explicit Window(std::unique_ptr<CKV2Doc> document)
        : doc(std::move(document))
    {
        Draw2dDocument* model = doc->GetDrawDocument();
        const DrawingFeatureBase* paper = model->GetPaperFeature();
        model->ActivateDrawingFeature(paper, 0);
        model->ClearUndoRedoHistory();
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(model);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        view->GetGraphicManager().SetDeviceSize(800, 600);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(420, 297));
        viewSite.view = view.get();
        tabs.drawView = &viewSite;
        documentSite = MakeCommandDocumentSite(doc.get());
        manager.SetDocumentSite(documentSite.get());
        manager.SetTabViewSite(&tabs);
        manager.SetOptions(&options);
    }
    ~Window() { manager.CancelAllCommands(); }

    std::unique_ptr<CKV2Doc> doc;
    commandbench::Window window;
    std::unique_ptr<Draw2dView> view;
    commandbench::ViewSite viewSite;
    commandbench::TabSite tabs;
    commandbench::Options options;
    std::unique_ptr<CommandDocumentSite> documentSite;
    CommandManager manager;
};

// The copy of every feature of a source drawing, on the clipboard as plain bytes, and the
// target window with the paste command running.
struct Fixture {
    explicit Fixture(int features)
        : count(features)
    {
        Window source(BuildBenchDocument(features, true));
        Draw2dDocument* model = source.doc->GetDrawDocument();
        model->SetPartDrawingScale(model->GetDrawingFeatureByDisplayOrder(1)->GetDrawingName(), 1, 2, 0, 1, 1, 0);
        CDWordArray ids;
        for (int id = model->GetNextFeatureRecordID(-1); id != -1; id = model->GetNextFeatureRecordID(id))
            ids.Add(static_cast<DWORD>(id));
        source.manager.ExecuteCommand(kCopyId);
        auto* copy = dynamic_cast<ClipboardCopy2dCommand*>(source.manager.GetRunningCommand());
        CDWordArray copied;
        if (copy != nullptr && copy->CopyToClipboard(ids, gp_Pnt2d(10, 10), copied))
            bytes = QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(CKV2Doc::ClipboardMimeType()));
        auto doc = std::make_unique<CKV2Doc>();
        doc->OnNewDocument();
        target = std::make_unique<Window>(std::move(doc));
        Publish();
        target->manager.ExecuteCommand(kPasteId);
    }

    // Puts this fixture's copy on the clipboard: the fixtures of the sizes share it.
    const QMimeData* Publish() const
    {
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(CKV2Doc::ClipboardMimeType()), bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        return data;
    }
    ClipboardPaste2dCommand* Command() const
    {
        return dynamic_cast<ClipboardPaste2dCommand*>(target->manager.GetRunningCommand());
    }
    Draw2dDocument* Model() const { return target->doc->GetDrawDocument(); }

    int count;
    QByteArray bytes;
    commandbench::QuietDialogs dialogs;
    ScopedDialogService dialogScope{&dialogs};
    std::unique_ptr<Window> target;
};

Fixture& Shared(int features)
{
    static std::map<int, Fixture*> fixtures;
    Fixture*& fixture = fixtures[features];
    if (fixture == nullptr)
        fixture = new Fixture(features);
    return *fixture;
}

// The yardstick: the clipboard document read back as a new document reads an archive.
void BM_BareArchiveLoad(benchmark::State& state)
{
    Fixture& f = Shared(static_cast<int>(state.range(0)));
    QByteArray copy = f.bytes;
    for (auto _ : state) {
        CKV2Doc doc;
        doc.OnNewDocument();
        CMemFile file(reinterpret_cast<BYTE*>(copy.data()), static_cast<UINT>(copy.size()));
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
        if (doc.GetDrawDocument()->GetFeatureCount() != f.count)
            state.SkipWithError("the load lost features");
    }
    state.counters["bytes"] = static_cast<double>(f.bytes.size());
    state.SetItemsProcessed(state.iterations() * f.count);
}

// The preview built anew from the clipboard and drawn once at the cursor.
void BM_PastePreview(benchmark::State& state)
{
    Fixture& f = Shared(static_cast<int>(state.range(0)));
    ClipboardPaste2dCommand* command = f.Command();
    f.Publish();
    if (command == nullptr) {
        state.SkipWithError("no paste command");
        return;
    }
    for (auto _ : state) {
        command->GetDrag()->ClearDragData();
        command->DrawPreview(CPoint(0, 0), gp_Pnt2d(200, 150), gp_Pnt2d(200, 150), 0);
        if (command->GetDrag()->GetFeatureSize() != f.count)
            state.SkipWithError("the preview lost features");
    }
    state.SetItemsProcessed(state.iterations() * f.count);
}

// The paste of every feature in one step; its undo, outside the timing, empties the drawing.
void BM_PasteStep(benchmark::State& state)
{
    Fixture& f = Shared(static_cast<int>(state.range(0)));
    ClipboardPaste2dCommand* command = f.Command();
    const QMimeData* data = f.Publish();
    for (auto _ : state) {
        if (command == nullptr || !command->Paste(data, 1.0, 1.0, 0.0, gp_Pnt2d(200, 150)))
            state.SkipWithError("the paste failed");
        state.PauseTiming();
        f.Model()->Undo(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * f.count);
}

// The undo of that step, the paste made outside the timing.
void BM_PasteUndo(benchmark::State& state)
{
    Fixture& f = Shared(static_cast<int>(state.range(0)));
    ClipboardPaste2dCommand* command = f.Command();
    const QMimeData* data = f.Publish();
    for (auto _ : state) {
        state.PauseTiming();
        if (command == nullptr || !command->Paste(data, 1.0, 1.0, 0.0, gp_Pnt2d(200, 150)))
            state.SkipWithError("the paste failed");
        state.ResumeTiming();
        if (!f.Model()->Undo(1))
            state.SkipWithError("the undo failed");
    }
    state.SetItemsProcessed(state.iterations() * f.count);
}

} // namespace

BENCHMARK(BM_BareArchiveLoad)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PastePreview)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteStep)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteUndo)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
