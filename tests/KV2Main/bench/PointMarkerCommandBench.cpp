// The point-marker commands at their largest: a division into 10 001 parts (the step that adds
// its 10^4 markers in one undo step, and one preview move that draws them), and the
// intersection preview over a self-crossing polyline of 10^4 vertices under the cursor.
#include "CommandBase.h"
#include "CommandManager.h"
#include "CommandSites.h"
#include "DeviceContext.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "Polyline2dFeature.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <TColgp_SequenceOfPnt2d.hxx>

#include <memory>
#include <string>

namespace {

constexpr UINT kIntersectionId = 33404;
constexpr UINT kDivisionId = 33405;

void EnsureMarkerBenchApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "KV2MainBench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class MarkerBenchWindow : public Draw2dViewWindow {
public:
    MarkerBenchWindow()
        : image(800, 600, QImage::Format_ARGB32_Premultiplied), dc(&image)
    {
        image.fill(Qt::white);
    }
    CDocument* GetDocument() const override { return nullptr; }
    void GetClientRect(RECT& rect) const override
    {
        rect.left = 0;
        rect.top = 0;
        rect.right = 800;
        rect.bottom = 600;
    }
    void Invalidate() override { }
    HDC GetDC() override { return &dc; }
    QImage image;
    DeviceContext dc;
};

class MarkerBenchDocument : public CommandDocumentSite {
public:
    Draw2dDocument* GetDraw2dDocument() const override { return document; }
    gp_Pnt2d GetLastInputPoint() const override { return gp_Pnt2d(0, 0); }
    void SetLastInputPoint(const gp_Pnt2d&) override { }
    Draw2dDocument* document = nullptr;
};

class MarkerBenchView : public CommandDrawViewSite {
public:
    Draw2dView* GetDraw2dView() const override { return view; }
    int IsPointerOverView() const override { return 1; }
    Draw2dView* view = nullptr;
};

class MarkerBenchTab : public CommandTabViewSite {
public:
    CommandDrawViewSite* GetActiveDrawView() const override { return drawView; }
    int IsDrawViewActive() const override { return 1; }
    void ShowLayerTableTab() override { }
    void ShowDrawingTableTab() override { }
    CommandDrawViewSite* drawView = nullptr;
};

class MarkerBenchOptions : public CommandOptions {
public:
    int GetOptionValue(const char*, int) const override { return 0; } // no snap
};

// The cursor set directly, as the pointer input sets it.
class MarkerBenchManager : public CommandManager {
public:
    using CommandManager::SetCursorPoints;
};

// A paper of 200 by 150 units shown on 800 by 600 pixels.
struct MarkerBench {
    MarkerBench()
    {
        EnsureMarkerBenchApplication();
        document.SetCurrentLayerID(document.AddLayer(-1, "M", LayerFeatureStateEditable), 0);
        paper = document.GetPaperFeature();
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&document);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        view->GetGraphicManager().SetDeviceSize(800, 600);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(200, 150));
        documentSite.document = &document;
        drawView.view = view.get();
        tab.drawView = &drawView;
        manager = std::make_unique<MarkerBenchManager>();
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        manager->SetOptions(&options);
    }
    ~MarkerBench() { manager.reset(); }

    // One preview with the cursor at the point and over the feature.
    void Preview(const gp_Pnt2d& cursor, int feature)
    {
        manager->SetCursorPoints(cursor, cursor, feature);
        CPoint client;
        manager->ConvertPointWorldToClient(cursor, client);
        view->BeginDrawTemporaryFeature(nullptr);
        manager->GetRunningCommand()->DrawPreview(client, cursor, cursor, 0);
        view->EndDrawTemporaryFeature();
    }
    int Count() const
    {
        int count = 0;
        for (int pos = paper->GetNextFeaturePosition(-1); pos != -1; pos = paper->GetNextFeaturePosition(pos))
            ++count;
        return count;
    }

    Draw2dDocument document;
    const DrawingFeatureBase* paper = nullptr;
    MarkerBenchWindow window;
    std::unique_ptr<Draw2dView> view;
    MarkerBenchDocument documentSite;
    MarkerBenchView drawView;
    MarkerBenchTab tab;
    MarkerBenchOptions options;
    std::unique_ptr<MarkerBenchManager> manager;
};

void BM_DivisionStepOf10000Markers(benchmark::State& state)
{
    MarkerBench bench;
    if (bench.manager->ExecuteCommand(kDivisionId) != 1) {
        state.SkipWithError("the command did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.manager->SetPointParameter(0, gp_Pnt2d(10, 75), 0, 0);
        bench.manager->SetPointParameter(1, gp_Pnt2d(190, 75), 0, 0);
        state.ResumeTiming();
        const int accepted = bench.manager->SetIntegerParameter(2, 10001);
        state.PauseTiming();
        if (accepted != 1 || bench.Count() != 10000 || bench.document.Undo(1) != 1) {
            state.SkipWithError("the step did not add its markers in one undo step");
            return;
        }
        bench.document.ClearUndoRedoHistory();
        state.ResumeTiming();
    }
}

void BM_DivisionPreviewOf10000Markers(benchmark::State& state)
{
    MarkerBench bench;
    if (bench.manager->ExecuteCommand(kDivisionId) != 1 ||
        bench.manager->SetPointParameter(0, gp_Pnt2d(10, 75), 0, 0) != 1 ||
        bench.manager->SetIntegerParameter(2, 10001) != 1) {
        state.SkipWithError("the command did not take its inputs");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        bench.Preview(gp_Pnt2d(190, 20 + (i++ % 100)), -1);
    }
}

// A sawtooth of 10^4 vertices whose last segment runs back across its last ten teeth.
int AddSelfCrossingPolyline(Draw2dDocument& document, const DrawingFeatureBase* paper)
{
    constexpr int kVertices = 10000;
    TColgp_SequenceOfPnt2d points;
    const double step = 180.0 / kVertices;
    for (int i = 0; i < kVertices - 1; ++i)
        points.Append(gp_Pnt2d(10 + i * step, 70 + (i % 2) * 10));
    const gp_Pnt2d last = points.Last();
    points.Append(gp_Pnt2d(last.X() - 10.5 * step, 75));
    Polyline2dFeature polyline;
    if (!polyline.SetPointArray(points))
        return -1;
    polyline.SetLayerID(document.GetCurrentLayerID());
    return document.AddFeature(&polyline, paper, 0);
}

void BM_IntersectionPreviewSelfCrossing10000(benchmark::State& state)
{
    MarkerBench bench;
    const int polyline = AddSelfCrossingPolyline(bench.document, bench.paper);
    if (polyline < 0 || bench.manager->ExecuteCommand(kIntersectionId) != 1 ||
        bench.manager->SetFeatureParameter(0, polyline, gp_Pnt2d(10, 70)) != 1) {
        state.SkipWithError("the command did not take the polyline");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        bench.Preview(gp_Pnt2d(10 + (i++ % 100) * 1.8, 75), polyline);
    }
    // What a click would place.
    const int before = bench.Count();
    bench.manager->SetFeatureParameter(1, polyline, gp_Pnt2d(10, 70));
    state.counters["markers"] = bench.Count() - before;
}

} // namespace

BENCHMARK(BM_DivisionStepOf10000Markers)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DivisionPreviewOf10000Markers)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_IntersectionPreviewSelfCrossing10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
