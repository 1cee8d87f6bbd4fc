// The property bar over the real shape property objects of many selected lines, arcs, circles
// and polylines: showing them (rows registered and merged), refreshing the values and one
// colour edit over all of them. The time per object should stay flat as the count grows, and
// the edit makes one undo step.
#include "BenchDocument.h"

#include "CPropertyBar.h"
#include "CFeaturePropertyListWnd.h"
#include "ColorParameterItem.h"
#include "FeaturePropertyBase.h"
#include "NotifyInfo.h"
#include "OperationHistoryManager.h"
#include "Polyline2dFeature.h"
#include "PropertyListItem.h"
#include "PropertyListOwner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

class HistoryDocument : public Draw2dDocument {
public:
    int UndoSteps() const
    {
        CStringArray names;
        return GetOperationHistoryManager()->GetUndoOperationName(names);
    }
};

// Lines, arcs, circles and polylines in turn on one layer of the paper.
struct ShapeDocument {
    explicit ShapeDocument(int count)
    {
        const long layer = document.AddLayer(-1, "A", LayerFeatureStateEditable);
        Line2dFeature line;
        Arc2dFeature arc;
        Circle2dFeature circle;
        Polyline2dFeature polyline;
        for (int i = 0; i < count; ++i) {
            const double x = i % 1000;
            const double y = i / 1000;
            Feature2dBase* feature = &line;
            switch (i % 4) {
            case 0:
                line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 0.5, y));
                break;
            case 1:
                arc.SetCenterPoint(gp_Pnt2d(x, y));
                arc.SetRadius(0.4);
                arc.SetAngle(0, 90);
                feature = &arc;
                break;
            case 2:
                circle.SetCenterPoint(gp_Pnt2d(x, y));
                circle.SetRadius(0.4);
                feature = &circle;
                break;
            default: {
                TColgp_SequenceOfPnt2d points;
                points.Append(gp_Pnt2d(x, y));
                points.Append(gp_Pnt2d(x + 0.3, y));
                points.Append(gp_Pnt2d(x + 0.3, y + 0.3));
                polyline.SetPointArray(points);
                feature = &polyline;
                break;
            }
            }
            feature->SetLayerID(layer);
            ids.push_back(document.AddFeature(feature, document.GetActiveDrawingFeature(), 0));
        }
    }
    HistoryDocument document;
    std::vector<int> ids;
};

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

int RelayToBar(NotifyInfoBase* notice, void* bar)
{
    static_cast<CPropertyBar*>(bar)->OnDocumentNotice(nullptr, notice);
    return 1;
}

/// Shows every feature, refreshes, then sets the colour row of all; with relay the document's
/// notices reach the bar, as the main frame passes them on in the program.
void RunShapeProperties(benchmark::State& state, bool relay)
{
    EnsureGuiApplication();
    const int count = static_cast<int>(state.range(0));
    ShapeDocument bench(count);
    CPropertyBar bar(QStringLiteral("プロパティ"));
    UpdatedDocumentInfo bind;
    bind.m_document = &bench.document;
    bar.OnDocumentNotice(nullptr, &bind);
    if (relay)
        bench.document.SetNotifyFunction(RelayToBar, &bar);
    double show = 0;
    double update = 0;
    double edit = 0;
    int steps = 0;
    short color = 2;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        CPtrArray objects;
        objects.SetSize(0, count);
        for (int id : bench.ids)
            objects.Add(FeaturePropertyBase::CreateFeatureProperty(&bench.document, id));
        bar.SetProperties(objects, 0, 0);
        show += Seconds(start);

        start = std::chrono::steady_clock::now();
        bar.UpdateRows();
        update += Seconds(start);

        start = std::chrono::steady_clock::now();
        CPropertyListWnd* list = bar.GetList();
        int index = 0;
        while (list->GetRow(index)->GetItem()->GetId() != 5)
            ++index;
        std::unique_ptr<PropertyListItem> row(list->GetRow(index)->Clone());
        std::unique_ptr<ParameterItemBase> item(row->GetItem()->Clone());
        static_cast<ColorParameterItem*>(item.get())->SetColorNo(color);
        color = color == 2 ? 3 : 2;
        row->SetItem(item.get());
        PropertyListNotifyInfo info;
        info.header.code = PropertyListNotifyNewValue;
        info.rowIndex = index;
        info.row = row.get();
        benchmark::DoNotOptimize(bar.OnPropertyListNotify(info));
        edit += Seconds(start);

        state.PauseTiming();
        steps = bench.document.UndoSteps();
        bench.document.ClearUndoRedoHistory();
        state.ResumeTiming();
    }
    bench.document.SetNotifyFunction(nullptr, nullptr);
    const double per = 1e9 / (static_cast<double>(state.iterations()) * count);
    state.counters["show_ns_per_object"] = show * per;
    state.counters["update_ns_per_object"] = update * per;
    state.counters["edit_ns_per_object"] = edit * per;
    state.counters["rows"] = bar.GetList()->GetRowCount();
    state.counters["undo_steps"] = steps;
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ShapeProperties(benchmark::State& state)
{
    RunShapeProperties(state, false);
}

// The same with the notices of the edit reaching the bar: every notice asks every shown object.
void BM_ShapePropertiesRelayed(benchmark::State& state)
{
    RunShapeProperties(state, true);
}

} // namespace

BENCHMARK(BM_ShapeProperties)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ShapePropertiesRelayed)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
