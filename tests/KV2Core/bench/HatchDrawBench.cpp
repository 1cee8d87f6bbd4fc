// Hatches of 1 mm cells over a whole A0 sheet (1189 × 841 mm) fitted to a 1920 × 1080 view:
// a shape pattern (a small cross in each cell) and a line pattern (two families at 0° and 90°).
#include "DeviceContext.h"
#include "Graphic2dCurve.h"
#include "Graphic2dHatch.h"
#include "GraphicManager.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <memory>

namespace {

// Width and height of the picture in pixels. Fitting the whole sheet allows at most 1920 / 1189 ≈
// 1.61 pixels per mm across and 1080 / 841 ≈ 1.28 down, so a 1 mm cell is little more than a
// pixel.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kSheetWidth = 1189.0;
constexpr double kSheetHeight = 841.0;

void AddSheetOutline(Graphic2dRegion& region)
{
    const gp_Pnt2d p[4] = {{0, 0}, {kSheetWidth, 0}, {kSheetWidth, kSheetHeight}, {0, kSheetHeight}};
    // The modulo closes the outline: the last edge runs from p[3] back to p[0].
    for (int i = 0; i < 4; ++i)
        region.m_edges.Add(new Graphic2dLine(p[i], p[(i + 1) % 4]));
}

std::unique_ptr<Graphic2dHatchBase> ShapeHatch()
{
    auto hatch = std::make_unique<Graphic2dShapePatternHatch>();
    AddSheetOutline(hatch->m_outerRegion);
    hatch->m_shapes.Add(new Graphic2dLine(gp_Pnt2d(0.2, 0.5), gp_Pnt2d(0.8, 0.5)));
    hatch->m_shapes.Add(new Graphic2dLine(gp_Pnt2d(0.5, 0.2), gp_Pnt2d(0.5, 0.8)));
    // The box is set by hand to the extent of the two strokes above, 0.2 to 0.8 both ways, so it
    // has to change together with them.
    hatch->m_shapeBox.Update(0.2, 0.2, 0.8, 0.8);
    // One cell per square millimetre gives about 1189 × 841 = 999,949 crosses over the sheet.
    hatch->m_firstSpacing = hatch->m_secondSpacing = 1.0;
    hatch->m_secondAngle = 90.0;
    return hatch;
}

std::unique_ptr<Graphic2dHatchBase> LineHatch()
{
    auto hatch = std::make_unique<Graphic2dLinePatternHatch>();
    AddSheetOutline(hatch->m_outerRegion);
    for (double angle : {0.0, 90.0}) {
        auto* line = new Graphic2dInfiniteLine;
        line->m_direction = gp_Dir2d(std::cos(angle * M_PI / 180), std::sin(angle * M_PI / 180));
        // Lines and spacings are parallel lists: each line added needs its spacing added at the
        // same position.
        hatch->m_lines.Add(line);
        hatch->m_spacings.Add(1.0);
    }
    return hatch;
}

void DrawHatch(benchmark::State& state, std::unique_ptr<Graphic2dHatchBase> (*make)())
{
    // Made once, ahead of the loop, so that building the hatch is not timed.
    const std::unique_ptr<Graphic2dHatchBase> hatch = make();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    DeviceContext dc(&image);
    GraphicManager gm;
    gm.SetDeviceSize(kWidth, kHeight);
    gm.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(kSheetWidth, kSheetHeight));
    gm.SetLineSmoothingMode(state.range(0));
    for (auto _ : state) {
        // The fill is inside the timed loop and counts in the result; without it each pass would
        // draw over the last one's picture.
        image.fill(Qt::white);
        gm.BeginDraw(&dc);
        benchmark::DoNotOptimize(gm.DrawHatchGraphicData(hatch.get()));
        gm.EndDraw();
    }
}

void BM_ShapePatternOverA0(benchmark::State& state)
{
    DrawHatch(state, ShapeHatch);
}
BENCHMARK(BM_ShapePatternOverA0)->ArgName("smoothing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LinePatternOverA0(benchmark::State& state)
{
    DrawHatch(state, LineHatch);
}
BENCHMARK(BM_LinePatternOverA0)->ArgName("smoothing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
