// The image colour dialog: opening on a large image (its one scaling to the preview) and a
// trackbar move up to the repainted preview, for sources of growing size. The second should not
// grow with the source.
#include "BenchDocument.h"
#include "CImageSettingDialog.h"
#include "GdiplusImage.h"
#include "ImageSetting.h"

#include <QCoreApplication>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A photograph-like source: a colour gradient with a pattern, so that scaling reads every pixel.
std::unique_ptr<Gdiplus::Bitmap> Source(int width, int height)
{
    QImage pixels(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255) / width, (y * 255) / height, ((x ^ y) & 0xFF));
    }
    return std::make_unique<Gdiplus::Bitmap>(pixels);
}

ImageSetting Half()
{
    ImageSetting setting;
    setting.SetBrightness(0.5f);
    setting.SetContrast(0.5f);
    return setting;
}

void BM_ImageDialogOpen(benchmark::State& state)
{
    EnsureGuiApplication();
    const auto source = Source(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        CImageSettingDialog dialog(nullptr, TRUE);
        dialog.SetSetting(Half());
        dialog.SetPreviewImage(source.get());
        dialog.OnInitDialog();
        if (dialog.GetBasePreview() == nullptr)
            state.SkipWithError("no base preview");
        benchmark::DoNotOptimize(dialog.GetBasePreview());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImageDialogOpen)->Args({600, 400})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ImageDialogSliderToPreview(benchmark::State& state)
{
    EnsureGuiApplication();
    const auto source = Source(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CImageSettingDialog dialog(nullptr, TRUE);
    dialog.SetSetting(Half());
    dialog.SetPreviewImage(source.get());
    dialog.show();
    QCoreApplication::processEvents();
    if (dialog.GetBasePreview() == nullptr) {
        state.SkipWithError("no base preview");
        return;
    }
    int value = 0;
    int repainted = 0;
    for (auto _ : state) {
        dialog.GetBrightnessSlider()->setValue(value);
        value = (value + 7) % 101;
        dialog.GetPreviewArea()->repaint();
        repainted += dialog.GetAdjustedPreview() != nullptr ? 1 : 0;
    }
    if (repainted != state.iterations())
        state.SkipWithError("the preview was not repainted");
    state.counters["preview_px"] = static_cast<double>(dialog.GetBasePreview()->GetWidth() * dialog.GetBasePreview()->GetHeight());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImageDialogSliderToPreview)->Args({600, 400})->Args({6000, 4000})->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
