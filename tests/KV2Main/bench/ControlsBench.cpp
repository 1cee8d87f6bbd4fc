// The pickers' fills: the hatch pattern list over many user patterns, against rendering the same
// icons alone, and the font list over many families.
#include "BenchDocument.h"
#include "CFontComboBox.h"
#include "CHatchPatternListCtrl.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "HatchPatternTable.h"
#include "LayerFeature.h"
#include "LineHatchPattern.h"
#include "LineHatchPatternLineItem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A document with that many two-line patterns of varied angles and spaces.
struct PatternDocument {
    explicit PatternDocument(int patterns)
    {
        EnsureGuiApplication();
        layer = document.AddLayer(-1, "H", LayerFeatureStateEditable);
        for (int i = 0; i < patterns; ++i) {
            LineHatchPattern pattern;
            // The names run P0, P1, P2 and so on, so no two patterns share one.
            pattern.SetPatternName(CString(QStringLiteral("P%1").arg(i).toLatin1().constData()));
            for (int k = 0; k < 2; ++k) {
                LineHatchPatternLineItem item;
                // The second line stands at right angles to the first, and the remainder keeps
                // both angles in 0 to 179: pattern 30 gives 210 % 180 = 30 and 300 % 180 = 120.
                // Together with the space, the values repeat after 180 patterns.
                item.SetAngle((i * 7 + k * 90) % 180);
                // Both lines of a pattern get the same space, cycling through 1.0, 1.5, 2.0, 2.5
                // and 3.0.
                item.SetSpace(1.0 + (i % 5) * 0.5);
                item.SetColorNo(-1);
                item.SetColor(0);
                pattern.AddLineItem(item);
            }
            document.AddHatchPattern(&pattern);
        }
    }
    Draw2dDocument document;
    long layer = -1;
};

void BM_HatchPatternIconsAlone(benchmark::State& state)
{
    PatternDocument fixture(static_cast<int>(state.range(0)));
    const HatchPatternTable* table = fixture.document.GetHatchPatternTable();
    for (auto _ : state) {
        for (int i = 0; i < table->GetHatchPatternCount(); ++i) {
            // The caller owns the returned bitmap, so freeing it counts in the time of each icon.
            std::unique_ptr<Gdiplus::Bitmap> icon(DrawingManager::CreateHatchPatternImage(&fixture.document,
                table->GetHatchPatternByIndex(i), fixture.layer, nullptr, 64, 64, RGB(255, 255, 255)));
            benchmark::DoNotOptimize(icon.get());
        }
    }
    // Counted per pattern, as in the list rebuild below, so the two rates can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HatchPatternIconsAlone)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HatchPatternListRebuild(benchmark::State& state)
{
    PatternDocument fixture(static_cast<int>(state.range(0)));
    // Declared after the fixture, so the list is destroyed before the document it was given.
    CHatchPatternListCtrl list;
    list.SetDocument(&fixture.document, fixture.layer);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.Rebuild());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HatchPatternListRebuild)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FontListFill(benchmark::State& state)
{
    EnsureGuiApplication();
    std::vector<FontFamilyEntry> families;
    for (int i = 0; i < state.range(0); ++i) {
        // Latin and Japanese names, out of order.
        const int key = (i * 7919) % static_cast<int>(state.range(0));
        // 7919 and 2000 share no factor, so each key from 0 to 1999 comes up once: i = 1 gives
        // 1919, i = 2 gives 1838. Another count keeps the names distinct as long as it is no
        // multiple of 7919.
        QString name = (i % 3 == 0 ? QString::fromUtf8("書体 %1") : QStringLiteral("Family %1")).arg(key);
        families.push_back({name, i % 50 == 0});
    }
    CFontComboBox combo;
    // The lambda holds a reference to families, which must therefore outlive the combo box, and it
    // returns a copy of the vector on each call.
    combo.SetFamilySource([&families] { return families; });
    for (auto _ : state)
        benchmark::DoNotOptimize(combo.FillFontList());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FontListFill)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
