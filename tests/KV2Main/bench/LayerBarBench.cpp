// The layer bar over 32,767 layers in 32 groups of 32 sub-groups: a rebuild of the tree, one
// item's update after a layer notice, the refresh after the current layer changed, and painting
// the tree after scrolling one page. Targets: 0.5 s, 1 ms, 50 ms and 16 ms.
#include "BenchDocument.h"

#include "CLayerBar.h"
#include "CLayerBarTreeCtrl.h"
#include "NotifyInfo.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTreeWidgetItem>
#include <QScrollBar>

#include <memory>
#include <string>

namespace {

// Three full levels of 32 would make 32 × 32 × 32 = 32,768 layers. This limit stops one short, so
// the last sub-group holds 31 layers and ends at L30.
constexpr int kLayerCount = 32767;

std::string Name(char prefix, int number)
{
    std::string name(1, prefix);
    name += std::to_string(number);
    return name;
}

/// The bar showing a document of nested layers; notices of the document reach the bar.
struct BarFixture {
    // The document is filled before the notify function is set, because Notify dereferences bar,
    // which stays null until the layers and the current layer are in place.
    BarFixture()
    {
        EnsureGuiApplication();
        long made = 0;
        for (int g = 0; g < 32 && made < kLayerCount; ++g) {
            const long group = document.AddLayerGroup(Name('G', g).c_str(), -1);
            for (int s = 0; s < 32 && made < kLayerCount; ++s) {
                const long sub = document.AddLayerGroup(Name('S', s).c_str(), group);
                // made counts layers only, not groups. All three loops test it before adding
                // anything, so no empty group follows the last layer.
                for (int l = 0; l < 32 && made < kLayerCount; ++l, ++made) {
                    const long layer = document.AddLayer(Name('L', l).c_str(), sub);
                    if (made == 0)
                        first = layer;
                    last = layer;
                }
            }
        }
        document.SetCurrentLayerID(first, 0);
        document.SetNotifyFunction(&BarFixture::Notify, this);
        bar = std::make_unique<CLayerBar>(QStringLiteral("レイヤ"));
        bar->resize(260, 640);
        bar->show();
        UpdatedDocumentInfo active;
        active.m_document = &document;
        active.m_code = 1;
        bar->OnDocumentNotice(nullptr, &active);
        // Runs the events queued by show(), so that the viewport has its laid-out size before a
        // bench measures or paints it.
        QCoreApplication::processEvents();
    }
    ~BarFixture()
    {
        // Unhooked before the bar goes, so that a late notice cannot reach Notify with a null bar.
        document.SetNotifyFunction(nullptr, nullptr);
        bar.reset();
    }
    static int Notify(NotifyInfoBase* notice, void* user)
    {
        auto* self = static_cast<BarFixture*>(user);
        notice->m_document = &self->document;
        self->bar->OnDocumentNotice(nullptr, notice);
        return 1;
    }

    Draw2dDocument document;
    std::unique_ptr<CLayerBar> bar;
    long first = -1;
    long last = -1;
};

BarFixture& Fixture()
{
    // The four benches share this one object, built at the first call and outside their timed
    // loops. Layer names, the current layer and the scroll position therefore carry over, and a
    // bench must not count on the starting state.
    static BarFixture* fixture = new BarFixture; // never destroyed: the application outlives it
    return *fixture;
}

void BM_LayerTreeRebuild(benchmark::State& state)
{
    BarFixture& f = Fixture();
    for (auto _ : state)
        f.bar->GetTree()->Rebuild();
    state.counters["items"] = f.bar->GetTree()->GetItemCount();
}
BENCHMARK(BM_LayerTreeRebuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LayerTreeUpdateAfterNotice(benchmark::State& state)
{
    BarFixture& f = Fixture();
    bool renamed = false;
    for (auto _ : state) {
        f.document.SetLayerName(f.last, renamed ? CString("L31") : CString("Renamed"));
        renamed = !renamed;
    }
    QTreeWidgetItem* item = f.bar->GetTree()->FindItemByLayerId(f.last);
    // renamed flips after each set, so here it tells which name was set last: after three passes
    // (Renamed, L31, Renamed) it is true and the item must read Renamed.
    const QString expected = renamed ? QStringLiteral("Renamed") : QStringLiteral("L31");
    if (item == nullptr || item->text(0) != expected)
        state.SkipWithError("the layer notice did not reach the tree");
}
BENCHMARK(BM_LayerTreeUpdateAfterNotice)->Unit(benchmark::kMicrosecond);

void BM_LayerTreeRefreshAfterCurrentChange(benchmark::State& state)
{
    BarFixture& f = Fixture();
    bool atLast = false;
    for (auto _ : state) {
        // Switching between the two ends of the tree makes each pass after the first a real change
        // of the current layer.
        f.document.SetCurrentLayerID(atLast ? f.first : f.last, 0);
        atLast = !atLast;
    }
}
BENCHMARK(BM_LayerTreeRefreshAfterCurrentChange)->Unit(benchmark::kMillisecond);

void BM_LayerTreeScrollPage(benchmark::State& state)
{
    BarFixture& f = Fixture();
    CLayerBarTreeCtrl* tree = f.bar->GetTree();
    QWidget* viewport = tree->viewport();
    QImage picture(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* scroll = tree->verticalScrollBar();
    for (auto _ : state) {
        // Goes back to the top once a whole page no longer fits: with a maximum of 100 and a page
        // of 30 the values run 0, 30, 60, 90, 0.
        const int next = scroll->value() + scroll->pageStep();
        scroll->setValue(next > scroll->maximum() ? 0 : next);
        // render() paints at once into the image, where update() would only queue a paint that the
        // loop never times.
        viewport->render(&picture);
    }
}
BENCHMARK(BM_LayerTreeScrollPage)->Unit(benchmark::kMillisecond);

} // namespace
