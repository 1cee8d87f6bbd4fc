// The previews and the presentation over a document of 10^5 lines on 20 layers: the drawing
// image of the paper, the layer image of one and of all layers (each walks every record), and
// the presentation of the whole document onto a picture.

#include "BenchGuiApplication.h"

#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "Graphics.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The count fills 250 full rows of 400 lines, which is the 400 by 250 area that BM_Presentation
// draws. Changing it alone would leave that window partly empty or cut lines off.
constexpr int kFeatures = 100000;
constexpr int kLayers = 20;
constexpr int kSize = 256;

// Holds the layer IDs in order of creation, so an index from 0 to kLayers - 1 picks a layer, and
// the paper's drawing ID as a list of one.
struct Scene {
    std::unique_ptr<Draw2dDocument> document;
    CDWordArray layers;
    CDWordArray drawings;
};

Scene& TheScene()
{
    static Scene s;
    // The document pointer doubles as the mark that the scene is built. The first benchmark to ask
    // pays for the building, before its timed loop.
    if (s.document)
        return s;
    EnsureGuiApplication();
    s.document = std::make_unique<Draw2dDocument>();
    const DrawingFeatureBase* paper = s.document->GetPaperFeature();
    for (int i = 0; i < kLayers; ++i) {
        const CString name(std::to_string(i).c_str());
        s.layers.Add(static_cast<DWORD>(s.document->AddLayer(-1, name, LayerFeatureStateEditable)));
    }
    s.document->SetCurrentLayerID(static_cast<int>(s.layers[0]), 0);
    s.drawings.Add(static_cast<DWORD>(paper->GetDrawingID()));
    for (int i = 0; i < kFeatures; ++i) {
        Line2dFeature line;
        // One line per unit cell: i = 99,999 gives x = 399 and y = 249, and the line ends at
        // (399.8, 249.5).
        const double x = (i % 400) * 1.0, y = (i / 400) * 1.0;
        line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 0.8, y + 0.5));
        // Each layer receives 5,000 lines. As 400 is a multiple of 20, they form columns: the
        // first layer has x = 0, 20, 40 and so on.
        line.SetLayerID(static_cast<int>(s.layers[i % kLayers]));
        s.document->AddFeature(&line, paper, 0);
    }
    return s;
}

void BM_DrawingImage(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        // The smart pointer frees the bitmap at the end of each pass, so that cost is timed too.
        std::unique_ptr<Gdiplus::Bitmap> image(DrawingManager::CreateDrawingFeatureImage(
            s.document.get(), s.drawings, 0, nullptr, kSize, kSize, 0xFFFFFF, 0));
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_DrawingImage)->Unit(benchmark::kMillisecond);

// One layer's preview, and one preview per layer as a layer pane makes them.
void BM_LayerImages(benchmark::State& state)
{
    Scene& s = TheScene();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // count indexes the layer list, so an argument must not exceed kLayers.
        for (int i = 0; i < count; ++i) {
            CDWordArray one;
            one.Add(s.layers[i]);
            std::unique_ptr<Gdiplus::Bitmap> image(
                DrawingManager::CreateLayerFeatureImage(s.document.get(), one, 2, nullptr, kSize, kSize, 0xFFFFFF, 0));
            benchmark::DoNotOptimize(image.get());
        }
    }
}
BENCHMARK(BM_LayerImages)->Arg(1)->Arg(kLayers)->Unit(benchmark::kMillisecond);

void BM_Presentation(benchmark::State& state)
{
    Scene& s = TheScene();
    QImage target(kSize * 4, kSize * 4, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The clearing is inside the timed loop, so each pass draws on white and not over the last
        // picture.
        target.fill(Qt::white);
        Gdiplus::Graphics graphics(&target);
        benchmark::DoNotOptimize(DrawingManager::DrawOleServerDocument(&graphics, s.document.get(), 0,
            gp_Pnt2d(0, 0), gp_Pnt2d(400, 250), target.width(), target.height(), 0));
    }
}
BENCHMARK(BM_Presentation)->Unit(benchmark::kMillisecond);

} // namespace
