// The region search around a picked point and the trim at a point, on drawings of many lines.
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "FeatureTrimming.h"
#include "GeometryTool.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "RegionSearcher.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

// Reads the sizes of the searcher's crossing lists.
class RegionSearcherTestPeer {
public:
    static int CrossingCount(const RegionSearcher& searcher)
    {
        int count = 0;
        for (const auto& entry : searcher.m_intersections)
            count += entry.second ? static_cast<int>(entry.second->GetSize()) : 0;
        return count;
    }
};

namespace {

// Counts its reads: one sets the deadline, then one per walk step.
class CountingClock : public RegionSearchClock {
public:
    std::chrono::steady_clock::time_point Now() override
    {
        ++reads;
        return std::chrono::steady_clock::now();
    }
    long reads = 0;
};

void AddLine(Draw2dDocument& doc, double x1, double y1, double x2, double y2)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    doc.AddFeature(&line, doc.GetPaperFeature(), 0);
}

// n lines on a square grid of cells 20 wide: every tenth cell holds a square of four lines
// that overrun their corners, the other cells one short line that crosses nothing. Returns a
// point inside the square nearest the middle.
gp_Pnt2d FillDrawing(Draw2dDocument& doc, int n)
{
    const int cells = n * 10 / 13; // 4 lines in a tenth of the cells, 1 in the others
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
    int added = 0;
    gp_Pnt2d pick;
    double best = 1e300;
    const double middle = side * 10.0;
    for (int cell = 0; added < n; ++cell) {
        const double x = (cell % side) * 20.0;
        const double y = (cell / side) * 20.0;
        if (cell % 10 == 0 && n - added >= 4) {
            AddLine(doc, x - 1, y, x + 11, y);
            AddLine(doc, x + 10, y - 1, x + 10, y + 11);
            AddLine(doc, x + 11, y + 10, x - 1, y + 10);
            AddLine(doc, x, y + 11, x, y - 1);
            added += 4;
            const double d = std::hypot(x - middle, y - middle);
            if (d < best) {
                best = d;
                pick = gp_Pnt2d(x + 3, y + 2);
            }
        } else {
            AddLine(doc, x + 2, y + 5, x + 8, y + 5);
            ++added;
        }
    }
    return pick;
}

struct Drawing {
    explicit Drawing(int n)
        : view(nullptr)
    {
        pick = FillDrawing(doc, n);
        view.SetDrawDocument(&doc);
        view.SetDrawingFeature(doc.GetPaperFeature());
        view.SetActiveDrawingFeature(doc.GetPaperFeature());
        view.GetGraphicManager().SetDeviceSize(1000, 1000);
        view.SetWorldSpace(gp_Pnt2d(pick.X() - 50, pick.Y() - 50), gp_Pnt2d(pick.X() + 50, pick.Y() + 50));
    }
    Draw2dDocument doc;
    Draw2dView view;
    gp_Pnt2d pick;
};

void BM_SearchRegion(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Drawing drawing(n);
    RegionSearcher searcher(&drawing.doc);
    CountingClock clock;
    searcher.SetClock(&clock);
    int found = 0;
    for (auto _ : state) {
        clock.reads = 0;
        found = searcher.SearchRegion(&drawing.view, drawing.pick, 0);
    }
    if (found != 1)
        state.SkipWithError("no region found");
    state.counters["features"] = n;
    state.counters["steps"] = static_cast<double>(clock.reads - 1);
    state.counters["crossings"] = RegionSearcherTestPeer::CrossingCount(searcher);
    state.SetComplexityN(n);
}
BENCHMARK(BM_SearchRegion)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The number of records whose boxes meet the record's box: the only curves a trim converts.
int BoxHits(const Draw2dDocument& doc, int recordID)
{
    int hits = 0;
    const Bnd_Box2d& target = doc.GetFeatureBox(recordID);
    for (int id = doc.GetNextFeatureRecordID(-1); id != -1; id = doc.GetNextFeatureRecordID(id))
        hits += id != recordID && GeometryTool::GetOverlapBox(target, doc.GetFeatureBox(id)) != 1;
    return hits;
}

void BM_TrimAtPoint(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Drawing drawing(n);
    // The bottom line of the square around the pick, crossed by its two sides.
    const int target = [&] {
        for (int id = drawing.doc.GetNextFeatureRecordID(-1); id != -1; id = drawing.doc.GetNextFeatureRecordID(id)) {
            const auto* line = dynamic_cast<const Line2dFeature*>(drawing.doc.GetFeature(id));
            if (line && line->GetStartPoint().Distance(gp_Pnt2d(drawing.pick.X() - 4, drawing.pick.Y() - 2)) < 1e-9)
                return id;
        }
        return -1;
    }();
    const Feature2dBase* feature = drawing.doc.GetFeature(target);
    FeatureTrimming trimming;
    int result = 0;
    for (auto _ : state)
        result = trimming.TrimFeature(&drawing.doc, &drawing.view, feature, drawing.pick, 1);
    if (result != 1 || trimming.GetTrimmedFeatureCount() != 1)
        state.SkipWithError("the line was not trimmed");
    state.counters["neighbours"] = n - 1;
    state.counters["converted"] = BoxHits(drawing.doc, target);
}
BENCHMARK(BM_TrimAtPoint)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
