// The component bar over 500 component definitions: the first paint of the icon view (every
// shown image made) and the repaint after scrolling one page once every image is made, which
// must make none. Target: 16 ms each.
#include "BenchDocument.h"

#include "CDrawComponentBar.h"
#include "CDrawComponentListCtrl.h"
#include "Cp932.h"
#include "DrawComponent2dFeatureDefine.h"
#include "NotifyInfo.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kDefinitionCount = 500;

/// The bar showing a document of 500 definitions of a few lines, a circle and an arc each.
struct BarFixture {
    BarFixture()
    {
        EnsureGuiApplication();
        for (int i = 0; i < kDefinitionCount; ++i) {
            DrawComponent2dFeatureDefine define;
            Line2dFeature line;
            for (int k = 0; k < 4; ++k) {
                // The end point varies with the definition: for i = 8 and k = 1 the line runs from
                // (3, 0) to (3 + 2 + 1, 5 + 1) = (6, 6). With the circle's radius, which cycles
                // from 2 to 6, the shapes repeat after 35 definitions.
                line.SetPoint(gp_Pnt2d(k * 3.0, 0), gp_Pnt2d(k * 3.0 + 2 + i % 7, 5 + k));
                define.AddFeature(&line);
            }
            Circle2dFeature circle;
            circle.SetCenterPoint(gp_Pnt2d(5, 5));
            circle.SetRadius(2 + i % 5);
            define.AddFeature(&circle);
            Arc2dFeature arc;
            arc.SetCenterPoint(gp_Pnt2d(8, 2));
            arc.SetRadius(3);
            arc.SetAngle(10, 200);
            define.AddFeature(&arc);
            define.SetComponentName(CStringFromUtf8(("部品 " + std::to_string(i)).c_str()));
            document.AddDrawComponentDefine(&define);
        }
        document.ClearUndoRedoHistory();
        bar = std::make_unique<CDrawComponentBar>(QStringLiteral("作図部品"));
        // The fixed size settles how many icons fit on a page, and with it how many images a paint
        // has to make.
        bar->resize(260, 640);
        bar->show();
        UpdatedDocumentInfo active;
        active.m_document = &document;
        active.m_code = 1;
        bar->OnDocumentNotice(nullptr, &active);
        // Delivers the events pending from showing and filling the bar, so the benchmarks start
        // from a settled layout and viewport size.
        QCoreApplication::processEvents();
    }

    Draw2dDocument document;
    std::unique_ptr<CDrawComponentBar> bar;
};

// Both benchmarks get the same bar, so the scroll position, icon mode and images already made
// carry over from one to the other; each sets the mode and position it needs.
BarFixture& Fixture()
{
    static BarFixture* fixture = new BarFixture; // never destroyed: the application outlives it
    return *fixture;
}

void BM_ComponentIconViewFirstPaint(benchmark::State& state)
{
    BarFixture& f = Fixture();
    CDrawComponentListCtrl* list = f.bar->GetList();
    list->SetLargeIcons(true);
    list->verticalScrollBar()->setValue(0);
    QWidget* viewport = list->viewport();
    QImage picture(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    int made = 0;
    for (auto _ : state) {
        // Without this only the first iteration would have images to make, and the later ones
        // would time a plain repaint.
        list->RedrawAllItems();
        const int before = list->GetRenderCount();
        viewport->render(&picture);
        // The render count only accumulates, so the difference gives the images of this paint;
        // after the loop made holds that of the last iteration.
        made = list->GetRenderCount() - before;
    }
    // A paint that made no image would give a fast but meaningless time, so it is reported as an
    // error.
    if (list->GetModel()->GetCount() != kDefinitionCount || made == 0)
        state.SkipWithError("the list does not show the definitions");
    state.counters["images"] = made;
}
BENCHMARK(BM_ComponentIconViewFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ComponentIconViewRepaintAfterScroll(benchmark::State& state)
{
    BarFixture& f = Fixture();
    CDrawComponentListCtrl* list = f.bar->GetList();
    list->SetLargeIcons(true);
    QWidget* viewport = list->viewport();
    QImage picture(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* scroll = list->verticalScrollBar();
    auto scrollPage = [&] {
        const int next = scroll->value() + scroll->pageStep();
        // A step past the end wraps to the top: with a maximum of 1000 and a page of 300 the
        // positions are 0, 300, 600, 900 and then 0 again.
        scroll->setValue(next > scroll->maximum() ? 0 : next);
        viewport->render(&picture);
    };
    // Every page shown once: each image is made.
    scroll->setValue(0);
    viewport->render(&picture);
    while (scroll->value() < scroll->maximum()) {
        // Starting at 0 with the same page step, this visits the positions the timed loop will
        // use, and by clamping also the very end (900 is followed by 1000 in the example above).
        // The first timed step then wraps to 0.
        scroll->setValue(std::min(scroll->value() + scroll->pageStep(), scroll->maximum()));
        viewport->render(&picture);
    }
    // Taken after the warm-up, so the difference below covers the timed repaints alone, summed
    // over the whole run.
    const int before = list->GetRenderCount();
    for (auto _ : state)
        scrollPage();
    const int made = list->GetRenderCount() - before;
    if (made != 0)
        state.SkipWithError("a repaint after a scroll made images again");
    state.counters["images"] = made;
}
BENCHMARK(BM_ComponentIconViewRepaintAfterScroll)->Unit(benchmark::kMillisecond);

} // namespace
