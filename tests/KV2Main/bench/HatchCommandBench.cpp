// The hatch command given an inner point through the command manager, beside the bare region
// search around the same point, on drawings of many lines of which a tenth form closed squares.
#include "CommandBase.h"
#include "CommandManager.h"
#include "CommandSites.h"
#include "DeviceContext.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "HatchSetting.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "RegionSearcher.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr UINT kHatchId = 33572;
constexpr int kInnerPointIndex = 2;

void StartGui()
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

class Window : public Draw2dViewWindow {
public:
    Window()
        : image(1000, 1000, QImage::Format_ARGB32_Premultiplied), dc(&image)
    {
        image.fill(Qt::white);
    }
    CDocument* GetDocument() const override { return nullptr; }
    void GetClientRect(RECT& rect) const override
    {
        rect.left = 0;
        rect.top = 0;
        rect.right = 1000;
        rect.bottom = 1000;
    }
    void Invalidate() override { }
    HDC GetDC() override { return &dc; }
    QImage image;
    DeviceContext dc;
};

class DocumentSite : public CommandDocumentSite {
public:
    Draw2dDocument* GetDraw2dDocument() const override { return document; }
    gp_Pnt2d GetLastInputPoint() const override { return gp_Pnt2d(0, 0); }
    void SetLastInputPoint(const gp_Pnt2d&) override { }
    Draw2dDocument* document = nullptr;
};

class ViewSite : public CommandDrawViewSite {
public:
    Draw2dView* GetDraw2dView() const override { return view; }
    Draw2dView* view = nullptr;
};

class TabSite : public CommandTabViewSite {
public:
    CommandDrawViewSite* GetActiveDrawView() const override { return drawView; }
    int IsDrawViewActive() const override { return 1; }
    void ShowLayerTableTab() override { }
    void ShowDrawingTableTab() override { }
    CommandDrawViewSite* drawView = nullptr;
};

// Counts the messages instead of showing them: a hatch that is not found is a failed run.
class SilentDialogs : public DialogService {
public:
    int MessageBox(QWidget*, const QString&, const QString&, UINT) override
    {
        ++messages;
        return IDOK;
    }
    QStringList GetOpenFileNames(QWidget*, const QString&, const QString&, const QString&, QString*, bool) override
    {
        return {};
    }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    UINT TrackPopupMenu(QMenu*, const QPoint&) override { return 0; }
    int DoModal(QDialog*) override { return 0; }
    int messages = 0;
};

class Options : public CommandOptions {
public:
    int GetOptionValue(const char* name, int fallback) const override
    {
        return std::string(name) == "SelectionDisplayStateMode" ? 0 : fallback;
    }
};

// n lines on a grid of cells 20 wide: every 37th cell holds a square of four lines that meet
// at its corners (a tenth of the lines), the others one short line that crosses nothing.
// Returns a point inside the square nearest the middle.
gp_Pnt2d FillDrawing(Draw2dDocument& doc, int n)
{
    const DrawingFeatureBase* paper = doc.GetPaperFeature();
    auto add = [&](double x1, double y1, double x2, double y2) {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        line.SetLayerID(doc.GetCurrentLayerID());
        doc.AddFeature(&line, paper, 0);
    };
    const int cells = n * 37 / 40;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
    const double middle = side * 10.0;
    gp_Pnt2d pick;
    double best = 1e300;
    int added = 0;
    for (int cell = 0; added < n; ++cell) {
        const double x = (cell % side) * 20.0;
        const double y = (cell / side) * 20.0;
        if (cell % 37 == 0 && n - added >= 4) {
            add(x, y, x + 10, y);
            add(x + 10, y, x + 10, y + 10);
            add(x + 10, y + 10, x, y + 10);
            add(x, y + 10, x, y);
            added += 4;
            const double d = std::hypot(x - middle, y - middle);
            if (d < best) {
                best = d;
                pick = gp_Pnt2d(x + 3, y + 2);
            }
        } else {
            add(x + 2, y + 5, x + 8, y + 5);
            ++added;
        }
    }
    return pick;
}

struct Setup {
    explicit Setup(int n)
    {
        StartGui();
        document.SetCurrentLayerID(document.AddLayer(-1, "H", LayerFeatureStateEditable), 0);
        HatchSetting solid = *document.GetHatchSetting();
        solid.SetHatchType(HatchFeatureTypeSolid);
        document.SetHatchSetting(solid);
        pick = FillDrawing(document, n);
        const DrawingFeatureBase* paper = document.GetPaperFeature();
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&document);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        view->GetGraphicManager().SetDeviceSize(1000, 1000);
        view->SetWorldSpace(gp_Pnt2d(pick.X() - 50, pick.Y() - 50), gp_Pnt2d(pick.X() + 50, pick.Y() + 50));
        documentSite.document = &document;
        viewSite.view = view.get();
        tab.drawView = &viewSite;
        manager = std::make_unique<CommandManager>();
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        manager->SetOptions(&options);
    }
    ~Setup() { manager.reset(); }

    Draw2dDocument document;
    Window window;
    std::unique_ptr<Draw2dView> view;
    DocumentSite documentSite;
    ViewSite viewSite;
    TabSite tab;
    Options options;
    std::unique_ptr<CommandManager> manager;
    gp_Pnt2d pick;
};

int CountFeatures(const Draw2dDocument& doc)
{
    int count = 0;
    for (int id = doc.GetNextFeatureRecordID(-1); id != -1; id = doc.GetNextFeatureRecordID(id))
        ++count;
    return count;
}

// One hatch per iteration: the point set through the manager, the search, the hatch built and
// added in its undo step. The undo that takes it away again is not timed.
void BM_HatchAtInnerPoint(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Setup s(n);
    SilentDialogs dialogs;
    const ScopedDialogService scope(&dialogs);
    if (s.manager->ExecuteCommand(kHatchId) != 1) {
        state.SkipWithError("the command did not start");
        return;
    }
    const int before = CountFeatures(s.document);
    for (auto _ : state) {
        s.manager->SetPointParameter(kInnerPointIndex, s.pick, 0, 0);
        if (dialogs.messages != 0 || CountFeatures(s.document) != before + 1) {
            state.SkipWithError("no hatch");
            break;
        }
        state.PauseTiming();
        s.document.Undo(1);
        state.ResumeTiming();
    }
    state.counters["features"] = before;
    s.manager->CancelAllCommands();
}
BENCHMARK(BM_HatchAtInnerPoint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The region search alone on the same drawing and view with a new searcher, as the command
// makes one per hatch: the search's share of the hatch's time.
void BM_HatchRegionSearch(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Setup s(n);
    int found = 0;
    for (auto _ : state) {
        RegionSearcher searcher(&s.document);
        found = searcher.SearchRegion(s.view.get(), s.pick, 0);
    }
    if (found != 1)
        state.SkipWithError("no region found");
    state.counters["features"] = n;
}
BENCHMARK(BM_HatchRegionSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
