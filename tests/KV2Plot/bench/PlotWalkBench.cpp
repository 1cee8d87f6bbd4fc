// The walk of one plotted page: every feature of the paper and of a placed part drawing looked
// up, placed and handed to its routine, as each printed page and each preview repaint does.
// The routines draw nothing here, so the figures are the frame and the walk alone.
#include "../PlotTestUtil.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "PartDrawing2dFeature.h"
#include "PlotSetting.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

// Lines spread over the paper, half of them in a part drawing at 1/2.
void Fill(Draw2dDocument& document, int count)
{
    const long layer = document.AddLayer(-1, "A", LayerFeatureStateEditable);
    const DrawingFeatureBase* paper = document.GetPaperFeature();
    const int partID = document.AddPartDrawingFeature(nullptr);
    document.SetPartDrawingScale(document.GetDrawingFeatureByID(partID)->GetDrawingName(), 1, 2, 0, 1, 2, 0);
    const DrawingFeatureBase* part = document.GetDrawingFeatureByID(partID);
    for (int i = 0; i < count; ++i) {
        Line2dFeature line;
        const double x = (i % 400) * 1.0, y = (i / 400 % 290) * 1.0;
        line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 0.5, y + 0.5));
        line.SetLayerID(layer);
        document.AddFeature(&line, i % 2 ? part : paper, 0);
    }
}

void BM_PlotOutPaper(benchmark::State& state)
{
    Draw2dDocument document;
    Fill(document, static_cast<int>(state.range(0)));
    if (document.GetFeatureCount() != state.range(0)) {
        state.SkipWithError("the drawing was not filled");
        return;
    }
    PlotSetting setting(*document.GetPlotSetting());
    setting.SetScaleMode(PlotScaleFit);
    setting.SetRangeMode(PlotRangePaper);
    document.SetPlotSetting(setting);
    plottest::CapsContext dc(420, 297, 5, 5, 5, 5);
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    Gdiplus::Graphics graphics(&image);
    plottest::RecordingPlotManager check;
    check.PlotOut(&document, document.GetPaperFeature(), &graphics, &dc);
    if (static_cast<int64_t>(check.drawn.size()) != state.range(0)) {
        state.SkipWithError("not every line reached its routine");
        return;
    }
    PlotManager plotter;
    for (auto _ : state)
        benchmark::DoNotOptimize(plotter.PlotOut(&document, document.GetPaperFeature(), &graphics, &dc));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlotOutPaper)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
