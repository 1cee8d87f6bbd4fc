// The hatch command given an inner point through the command manager, beside the bare region
// search around the same point, on drawings of many lines of which a tenth form closed squares.
#include "CommandBenchSites.h"

#include "DrawingFeatureBase.h"
#include "HatchSetting.h"
#include "Line2dFeature.h"
#include "RegionSearcher.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr UINT kHatchId = 33572;
constexpr int kInnerPointIndex = 2;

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

const Options kOptions;

struct Setup : commandbench::Bench {
    explicit Setup(int n)
        : Bench(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300), &kOptions, 1000, 1000)
    {
        HatchSetting solid = *document.GetHatchSetting();
        solid.SetHatchType(HatchFeatureTypeSolid);
        document.SetHatchSetting(solid);
        pick = FillDrawing(document, n);
        view->SetWorldSpace(gp_Pnt2d(pick.X() - 50, pick.Y() - 50), gp_Pnt2d(pick.X() + 50, pick.Y() + 50));
    }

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
