// The layer list over a drawing of 10^5 features on 256 layers: a layer notice that updates one
// row (and repaints the list) recounts nothing, a feature notice recounts only the rows painted;
// and the fill of a group of 32,767 children, with the first paint (target 100 ms).
#include "BenchDocument.h"

#include "CLayerListCtrl.h"
#include "LayerFeatureTable.h"
#include "LayerListItem.h"
#include "NotifyInfo.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QImage>

#include <memory>
#include <string>

namespace {

constexpr int kLayers = 256;
constexpr int kFeatures = 100000;
constexpr int kChildren = 32767;

/// A list that counts how often it asks the document for a layer's feature count.
class CountingLayerList : public CLayerListCtrl {
public:
    mutable long long counts = 0;

protected:
    int CountFeatures(long layerId) const override
    {
        ++counts;
        return CLayerListCtrl::CountFeatures(layerId);
    }
};

/// The list in its report view over the drawing; layer notices refresh the row, feature notices
/// drop the counts, as the layer table view does.
struct ListFixture {
    ListFixture()
    {
        EnsureGuiApplication();
        for (int i = 0; i < kLayers; ++i)
            layers.push_back(document.AddLayer(-1, ("L" + std::to_string(i)).c_str(), LayerFeatureStateEditable));
        const DrawingFeatureBase* paper = document.GetPaperFeature();
        Line2dFeature line;
        for (int i = 0; i < kFeatures; ++i) {
            line.SetLayerID(static_cast<int>(layers[static_cast<size_t>(i % kLayers)]));
            line.SetPoint(gp_Pnt2d(i % 400, i / 400), gp_Pnt2d(i % 400 + 5.0, i / 400 + 3.0));
            document.AddFeature(&line, paper, 0);
        }
        document.ClearUndoRedoHistory();
        document.SetNotifyFunction(&ListFixture::Notify, this);
        list = std::make_unique<CountingLayerList>();
        list->resize(900, 600);
        list->SetDocument(&document);
        list->FillGroup(-1);
        list->show();
        QCoreApplication::processEvents();
        Paint();
    }
    ~ListFixture() { document.SetNotifyFunction(nullptr, nullptr); }

    static int Notify(NotifyInfoBase* notice, void* user)
    {
        auto* self = static_cast<ListFixture*>(user);
        if (notice->m_kind == NotifyInfoKindLayer) {
            if (auto* layer = dynamic_cast<UpdatedLayerInfo*>(notice))
                self->list->RefreshRowOf(layer->m_layerID);
        } else if (notice->m_kind == NotifyInfoKindFeature) {
            self->list->ResetFeatureCounts();
        }
        return 1;
    }
    void Paint()
    {
        QWidget* viewport = list->GetView()->viewport();
        if (picture.size() != viewport->size())
            picture = QImage(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        viewport->render(&picture);
    }

    Draw2dDocument document;
    std::vector<long> layers;
    std::unique_ptr<CountingLayerList> list;
    QImage picture;
};

ListFixture& Fixture()
{
    static ListFixture* fixture = new ListFixture; // never destroyed: the application outlives it
    return *fixture;
}

void BM_LayerNoticeUpdatesOneRow(benchmark::State& state)
{
    ListFixture& f = Fixture();
    const long layer = f.layers[1];
    short color = 2;
    f.list->counts = 0;
    for (auto _ : state) {
        f.document.SetLayerColorNo(layer, color, 0);
        color = color == 2 ? 3 : 2;
        f.Paint();
    }
    state.counters["recounts"] = benchmark::Counter(static_cast<double>(f.list->counts), benchmark::Counter::kAvgIterations);
    if (f.list->GetRow(1)->m_colorNo != (color == 2 ? 3 : 2))
        state.SkipWithError("the layer notice did not reach the row");
}
BENCHMARK(BM_LayerNoticeUpdatesOneRow)->Unit(benchmark::kMicrosecond);

void BM_FeatureNoticeRecountsPaintedRows(benchmark::State& state)
{
    ListFixture& f = Fixture();
    f.list->counts = 0;
    for (auto _ : state) {
        // What a feature notice (kind 5) does to the list, then the paint that follows.
        f.list->ResetFeatureCounts();
        f.Paint();
    }
    state.counters["recounts"] = benchmark::Counter(static_cast<double>(f.list->counts), benchmark::Counter::kAvgIterations);
    state.counters["rows"] = f.list->GetRowCount();
}
BENCHMARK(BM_FeatureNoticeRecountsPaintedRows)->Unit(benchmark::kMillisecond);

void BM_FillGroupOf32767Children(benchmark::State& state)
{
    EnsureGuiApplication();
    static Draw2dDocument* document = [] {
        auto* made = new Draw2dDocument;
        const long group = made->AddLayerGroup("G", -1);
        for (int i = 0; made->GetLayerTable()->GetChildLayerFeatureCount(group) < kChildren; ++i) {
            // Every hundredth child a group holding one layer, so that merged values are made too.
            if (i % 100 == 99) {
                const long sub = made->AddLayerGroup(("S" + std::to_string(i)).c_str(), group);
                if (sub < 0 || made->AddLayer(sub, "X", LayerFeatureStateEditable) < 0)
                    break;
            } else if (made->AddLayer(group, ("L" + std::to_string(i)).c_str(), LayerFeatureStateEditable) < 0) {
                if (made->AddLayerGroup(("E" + std::to_string(i)).c_str(), group) < 0)
                    break;
            }
        }
        made->ClearUndoRedoHistory();
        return made;
    }();
    const long group = document->GetLayerTable()->GetChildLayerID(-1, document->GetLayerTable()->GetChildLayerFeatureCount(-1) - 1);
    CLayerListCtrl list;
    list.resize(900, 600);
    list.SetDocument(document);
    list.show();
    QImage picture(list.GetView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list.FillGroup(group);
        list.GetView()->viewport()->render(&picture);
    }
    state.counters["rows"] = list.GetRowCount();
    if (list.GetRowCount() != kChildren)
        state.SkipWithError("the group does not hold 32,767 children");
}
BENCHMARK(BM_FillGroupOf32767Children)->Unit(benchmark::kMillisecond);

} // namespace
