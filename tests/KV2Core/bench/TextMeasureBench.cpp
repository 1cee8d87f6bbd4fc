// Measuring texts with the program's measurer, as loading a file older than 2.0 does for
// every text (each gets the layout box of its measured text).
#include "BenchGuiApplication.h"
#include "Cp932.h"
#include "QtTextMeasurer.h"
#include "Text2dFeature.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Texts of 20 characters, half of them Japanese, in two faces and weights.
std::vector<Text2dFeature> MakeTexts(int count)
{
    const CString japanese = CStringFromUtf8("寸法記入ABC-123 図面名称です");
    const CString latin("Part No. 4711-B rev2");
    const CString gothic = CStringFromUtf8("ＭＳ ゴシック");
    const CString mincho = CStringFromUtf8("ＭＳ 明朝");
    std::vector<Text2dFeature> texts(count);
    for (int i = 0; i < count; ++i) {
        texts[i].SetText(i % 2 ? japanese : latin);
        texts[i].SetFontName(i % 3 ? gothic : mincho);
        texts[i].SetBold(i % 5 == 0);
        texts[i].SetTextHeight(2.5 + i % 7);
        texts[i].SetWrapMode(1);
    }
    return texts;
}

void BM_FitLayoutRect(benchmark::State& state)
{
    EnsureGuiApplication();
    std::vector<Text2dFeature> texts = MakeTexts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Text2dFeature& t : texts)
            benchmark::DoNotOptimize(t.FitLayoutRect());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitLayoutRect)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

// The same with the font cache dropped before every pass: the cost of opening the faces.
void BM_FitLayoutRectColdFonts(benchmark::State& state)
{
    EnsureGuiApplication();
    std::vector<Text2dFeature> texts = MakeTexts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QtTextMeasurer::ClearCache();
        for (Text2dFeature& t : texts)
            benchmark::DoNotOptimize(t.FitLayoutRect());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitLayoutRectColdFonts)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

} // namespace
