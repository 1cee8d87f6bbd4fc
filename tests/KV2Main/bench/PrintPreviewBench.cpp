// The print preview of the mixed drawing of 10^5 features, in the program: the time from the
// preview command to its first painted page (the print view prepared, the page plotted and
// recorded, the preview shown), against a repaint after a scroll at 200 %, which replays the
// recorded page without walking the document. p50 of ten of each; the target is a repaint
// under half the first page.
#include "BenchDocument.h"

#include "../CannedDialogService.h"
#include "CKV2App.h"
#include "CKV2PreviewView.h"
#include "CKV2View.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "PrinterCatalog.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr UINT kPrintPreview = 57609;
constexpr int kFeatures = 100000;

// The PDF printer only, as on a machine without print queues.
class PdfPrinterOnly : public QtPrinterCatalog {
public:
    using QtPrinterCatalog::QtPrinterCatalog;

protected:
    QStringList GetQueueNames() const override { return {}; }
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FlushEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The program with its first drawing window holding the mixed drawing.
struct PreviewProgram {
    PreviewProgram()
    {
        EnsureGuiApplication();
        // A runtime folder of its own, kept for the process: another running instance of the
        // program would otherwise be asked whether it holds the recovery copies.
        static QTemporaryDir runtime;
        if (runtime.isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        printers = std::make_unique<PdfPrinterOnly>(folder.filePath(QStringLiteral("print.pdf")));
        CKV2App::Services services;
        services.dialogs = &dialogs;
        services.workArea = [] { return QRect(0, 0, 1920, 1040); };
        services.printers = printers.get();
        app = std::make_unique<CKV2App>(std::move(services));
        if (!app->InitInstance())
            return;
        FlushEvents();
        frame = app->GetMainFrame();
        view = frame ? frame->GetActiveKV2View() : nullptr;
        if (view == nullptr || view->GetKV2Doc() == nullptr)
            return;
        FillBenchDrawing(view->GetKV2Doc()->GetDrawDocument(), kFeatures, kBenchPolylines);
        FlushEvents();
    }
    ~PreviewProgram()
    {
        if (app)
            app->ExitInstance();
        app.reset();
        FlushEvents();
    }
    CKV2PreviewView* Preview() const { return frame ? qobject_cast<CKV2PreviewView*>(frame->GetPreviewView()) : nullptr; }

    QTemporaryDir folder;
    std::unique_ptr<PdfPrinterOnly> printers;
    CannedDialogService dialogs;
    std::unique_ptr<CKV2App> app;
    CMainFrame* frame = nullptr;
    CKV2View* view = nullptr;
};

void BM_PreviewFirstPageAndScrollRepaint(benchmark::State& state)
{
    PreviewProgram program;
    if (program.view == nullptr) {
        state.SkipWithError("the program did not start");
        return;
    }
    std::vector<double> firstPage;
    std::vector<double> repaint;
    for (auto _ : state) {
        // Open through the menu command, up to the page painted once.
        const auto opening = std::chrono::steady_clock::now();
        program.app->GetCommandRouter().Execute(kPrintPreview);
        CKV2PreviewView* preview = program.Preview();
        if (preview == nullptr || preview->GetGraphicsView() == nullptr) {
            state.SkipWithError("the preview did not open");
            return;
        }
        QWidget* viewport = preview->GetGraphicsView()->viewport();
        viewport->repaint();
        firstPage.push_back(Seconds(opening));
        FlushEvents();

        // At 200 % with the page in the middle, one page down, then the repaint.
        if (!preview->SetZoomMode(CKV2PreviewView::ZoomFactor, 2.0)) {
            state.SkipWithError("no zoom");
            return;
        }
        FlushEvents();
        QScrollBar* bar = preview->GetGraphicsView()->verticalScrollBar();
        bar->setValue(bar->maximum() / 4);
        FlushEvents();
        const auto scrolling = std::chrono::steady_clock::now();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        viewport->repaint();
        repaint.push_back(Seconds(scrolling));
        if (preview->GetPlotCount() != 1) {
            state.SkipWithError("the repaint walked the document again");
            return;
        }
        state.SetIterationTime(firstPage.back());
        preview->OnCommand(CKV2PreviewView::IdClose);
        FlushEvents();
    }
    const double first = Median(firstPage);
    const double again = Median(repaint);
    state.counters["first_page_p50_ms"] = first * 1e3;
    state.counters["scroll_repaint_p50_ms"] = again * 1e3;
    state.counters["repaint_to_first_page"] = first > 0.0 ? again / first : 0.0;
    state.counters["features"] = kFeatures;
}
BENCHMARK(BM_PreviewFirstPageAndScrollRepaint)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
