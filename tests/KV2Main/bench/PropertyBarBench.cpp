// The property bar over many objects: showing them (the rows merged), refreshing the values and
// one edit of a shared row. The time per object should stay flat as the count grows.
#include "BenchDocument.h"

#include "Arc2dFeature.h"
#include "CFeaturePropertyListWnd.h"
#include "CPropertyBar.h"
#include "Circle2dFeature.h"
#include "ColorParameterItem.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "FeaturePropertyBase.h"
#include "IntegerParameterItem.h"
#include "LayerFeature.h"
#include "NotifyInfo.h"
#include "Line2dFeature.h"
#include "PointParameterItem.h"
#include "PropertyListItem.h"
#include "PropertyListOwner.h"
#include "Text2dFeature.h"
#include "TextParameterItem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// A property object of one feature: seven shared rows and the feature's own two to five, each
// read from the feature; the colour is written back.
class BenchProperty : public FeaturePropertyBase {
    // Declares the runtime class data that let MFC-style code create a BenchProperty without
    // naming its type; this is why the class needs a constructor without arguments.
    DECLARE_DYNCREATE(BenchProperty)

public:
    // An object made this way has a null document. GetRowValue, RegisterRows and SetRowValue
    // dereference that pointer unchecked, so CopyFrom has to run before any of them.
    BenchProperty() { m_kind = KindShape; }
    BenchProperty(Draw2dDocument* document, long id)
        : m_document(document)
    {
        m_kind = KindShape;
        m_recordID = id;
    }

    // Looks the feature up by id on each call instead of keeping a pointer, so a refresh reads the
    // current state and a missing feature gives 0. Rows 1 to 7 are answered first, then the rows
    // that depend on the feature's type.
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override
    {
        const Feature2dBase* feature = m_document->GetFeature(static_cast<int>(m_recordID));
        if (feature == nullptr)
            return 0;
        item->SetId(rowId);
        // The name is set on the initial call only; a later refresh changes just the value. Every
        // row carries the same caption as its name.
        if (init)
            item->SetName(m_caption);
        // These casts are unchecked: the item's type must agree with the one RegisterRows gave for
        // the same row id. Changing a type there means changing the matching branch here.
        auto integer = [&](int value) { return static_cast<IntegerParameterItem*>(item)->SetValue(value); };
        auto number = [&](double value) { return static_cast<DoubleParameterItem*>(item)->SetValue(value); };
        auto point = [&](const gp_Pnt2d& value) { return static_cast<PointParameterItem*>(item)->SetPoint(value); };
        switch (rowId) {
        case 1:
            return static_cast<TextParameterItem*>(item)->SetText(m_caption);
        case 2:
            return integer(static_cast<int>(m_recordID));
        case 3:
            return integer(m_document->GetActiveDrawingID());
        case 4:
            return integer(feature->GetLayerID());
        case 5:
            return static_cast<ColorParameterItem*>(item)->SetColorNo(feature->GetColorNo());
        case 6:
            return integer(feature->GetLineTypeNo());
        case 7:
            return integer(feature->GetLineWidthNo());
        default:
            break;
        }
        if (const auto* line = dynamic_cast<const Line2dFeature*>(feature)) {
            if (rowId == 11)
                return point(line->GetStartPoint());
            if (rowId == 12)
                return point(line->GetEndPoint());
        } else if (const auto* circle = dynamic_cast<const Circle2dFeature*>(feature)) {
            if (rowId == 16)
                return point(circle->GetCenterPoint());
            if (rowId == 17)
                return number(circle->GetRadius());
        } else if (const auto* arc = dynamic_cast<const Arc2dFeature*>(feature)) {
            // Circles and arcs both use 16 for the centre and 17 for the radius; 18 to 20 exist
            // for arcs alone.
            switch (rowId) {
            case 16:
                return point(arc->GetCenterPoint());
            case 17:
                return number(arc->GetRadius());
            case 18:
                return number(arc->GetStartAngle());
            case 19:
                return number(arc->GetEndAngle());
            case 20:
                return integer(arc->GetDirection());
            default:
                break;
            }
        } else if (const auto* text = dynamic_cast<const Text2dFeature*>(feature)) {
            switch (rowId) {
            case 30:
                return static_cast<TextParameterItem*>(item)->SetText(text->GetText());
            case 31:
                return point(text->GetPoint());
            case 32:
                return number(text->GetTextHeight());
            default:
                break;
            }
        }
        // Reached when the row id does not belong to this kind of feature, for example row 18
        // asked of a circle.
        return 0;
    }
    // Compares record ids only, so two objects for the same id in different documents would count
    // as the same target.
    int IsSameTarget(const FeaturePropertyBase* other) const override { return other->GetRecordID() == m_recordID; }
    void CopyFrom(const FeaturePropertyBase* other) override
    {
        FeaturePropertyBase::CopyFrom(other);
        // The document and the caption are fields of this class, so they are copied here after the
        // base part. With a source of another type they keep their values.
        if (const auto* source = dynamic_cast<const BenchProperty*>(other)) {
            m_document = source->m_document;
            m_caption = source->m_caption;
        }
    }
    void RegisterRows() override
    {
        const Feature2dBase* feature = m_document->GetFeature(static_cast<int>(m_recordID));
        if (feature == nullptr)
            return;
        const int shared[] = {ParameterItemTypeText, ParameterItemTypeInteger, ParameterItemTypeInteger,
            ParameterItemTypeInteger, ParameterItemTypeColor, ParameterItemTypeInteger, ParameterItemTypeInteger};
        // Ids run from 1 to 7 in the order of the array, so the colour entry at index 4 becomes
        // row 5, the id that SetRowValue and the benchmark's edit look for.
        for (int i = 0; i < 7; ++i)
            AddRow(static_cast<WORD>(i + 1), shared[i]);
        switch (feature->GetFeatureType()) {
        case FeatureTypeLine:
            AddRow(11, ParameterItemTypePoint);
            AddRow(12, ParameterItemTypePoint);
            break;
        case FeatureTypeCircle:
            AddRow(16, ParameterItemTypePoint);
            AddRow(17, ParameterItemTypeLength);
            break;
        case FeatureTypeArc:
            AddRow(16, ParameterItemTypePoint);
            AddRow(17, ParameterItemTypeLength);
            AddRow(18, ParameterItemTypeAngle);
            AddRow(19, ParameterItemTypeAngle);
            AddRow(20, ParameterItemTypeInteger);
            break;
        // Every other feature type gets the text rows; in this benchmark's document only texts
        // arrive here.
        default:
            AddRow(30, ParameterItemTypeText);
            AddRow(31, ParameterItemTypePoint);
            AddRow(32, ParameterItemTypeLength);
            break;
        }
    }
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override
    {
        short number = 0;
        const Feature2dBase* feature = m_document->GetFeature(static_cast<int>(m_recordID));
        // The order of the tests matters: the item is cast to a colour item only once the row is
        // known to be 5. A colour item that yields no number also ends the call with 0.
        if (rowId != 5 || feature == nullptr || !static_cast<const ColorParameterItem*>(item)->GetColorNo(number))
            return 0;
        // The feature from the document is const, so the new colour goes into a full copy, which
        // UpdateFeature then applies under the same id. The copy is freed on return.
        std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyAllParts));
        copy->SetColorNo(number);
        return m_document->UpdateFeature(static_cast<int>(m_recordID), copy.get(), 0, 0) > 0 ? 1 : 0;
    }

private:
    Draw2dDocument* m_document = nullptr;
    CString m_caption = CStringFromUtf8("図形");
};

IMPLEMENT_DYNCREATE(BenchProperty, FeaturePropertyBase)

// One document of lines, arcs, circles and texts in turn.
struct BenchDocument {
    explicit BenchDocument(int count)
    {
        const long layer = document.AddLayer(-1, "A", LayerFeatureStateEditable);
        for (int i = 0; i < count; ++i) {
            // Places the features on a grid of 1000 columns; the integer division gives the row.
            // For i = 2345, x is 345, y is 2, and 2345 % 4 = 1 makes it an arc.
            const double x = i % 1000;
            const double y = i / 1000;
            std::unique_ptr<Feature2dBase> feature;
            switch (i % 4) {
            case 0: {
                auto* line = new Line2dFeature;
                line->SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 0.5, y));
                feature.reset(line);
                break;
            }
            case 1: {
                auto* arc = new Arc2dFeature;
                arc->SetCenterPoint(gp_Pnt2d(x, y));
                arc->SetRadius(0.4);
                arc->SetAngle(0, 90);
                feature.reset(arc);
                break;
            }
            case 2: {
                auto* circle = new Circle2dFeature;
                circle->SetCenterPoint(gp_Pnt2d(x, y));
                circle->SetRadius(0.4);
                feature.reset(circle);
                break;
            }
            default: {
                auto* text = new Text2dFeature;
                text->SetText(CString("A"));
                text->SetPoint(gp_Pnt2d(x, y));
                feature.reset(text);
                break;
            }
            }
            feature->SetLayerID(layer);
            // The unique_ptr still owns the feature and frees it at the end of this pass, so only
            // the returned id is kept.
            ids.push_back(document.AddFeature(feature.get(), document.GetActiveDrawingFeature(), 0));
        }
    }
    Draw2dDocument document;
    std::vector<int> ids;
};

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_PropertyBarManyObjects(benchmark::State& state)
{
    EnsureGuiApplication();
    const int count = static_cast<int>(state.range(0));
    // Declared before the bar, so the bar is destroyed while the document still exists.
    BenchDocument bench(count);
    CPropertyBar bar(QStringLiteral("プロパティ"));
    UpdatedDocumentInfo bind;
    bind.m_document = &bench.document;
    // Hands the bar its document before the first SetProperties, outside the measured loop.
    bar.OnDocumentNotice(nullptr, &bind);
    double show = 0;
    double update = 0;
    double edit = 0;
    short color = 2;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        CPtrArray objects;
        // Starts empty with a grow step of count, to spare repeated reallocation while the objects
        // are added.
        objects.SetSize(0, count);
        for (int id : bench.ids)
            objects.Add(new BenchProperty(&bench.document, id));
        // The objects made with new are not deleted in this function; the bar receives them as raw
        // pointers. Their construction is part of the show time.
        bar.SetProperties(objects, 0, 0);
        show += Seconds(start);

        start = std::chrono::steady_clock::now();
        bar.UpdateRows();
        update += Seconds(start);

        start = std::chrono::steady_clock::now();
        CPropertyListWnd* list = bar.GetList();
        int index = 0;
        // The search has no end test; it relies on every BenchProperty having registered row 5.
        while (list->GetRow(index)->GetItem()->GetId() != 5)
            ++index;
        // The edit is made on clones, so the bar's own row still holds the old colour when the
        // notice arrives. Both clones outlive the call that uses them.
        std::unique_ptr<PropertyListItem> row(list->GetRow(index)->Clone());
        std::unique_ptr<ParameterItemBase> item(row->GetItem()->Clone());
        static_cast<ColorParameterItem*>(item.get())->SetColorNo(color);
        // Alternates 2, 3, 2 and so on, so each pass writes a colour different from the one before
        // and the edit is a real change.
        color = color == 2 ? 3 : 2;
        row->SetItem(item.get());
        PropertyListNotifyInfo info;
        info.header.code = PropertyListNotifyNewValue;
        info.rowIndex = index;
        info.row = row.get();
        benchmark::DoNotOptimize(bar.OnPropertyListNotify(info));
        edit += Seconds(start);

        // Drops the undo records of this pass outside the timing, so that history does not pile up
        // from one iteration to the next.
        state.PauseTiming();
        bench.document.ClearUndoRedoHistory();
        state.ResumeTiming();
    }
    // Turns summed seconds into nanoseconds per object and iteration. With 10 iterations of 1000
    // objects the factor is 1e5, so a total of 0.02 s reads as 2000 ns.
    const double per = 1e9 / (static_cast<double>(state.iterations()) * count);
    state.counters["show_ns_per_object"] = show * per;
    state.counters["update_ns_per_object"] = update * per;
    state.counters["edit_ns_per_object"] = edit * per;
    state.counters["rows"] = bar.GetList()->GetRowCount();
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

// The sizes grow tenfold each time, so the per-object counters can be compared directly: a cost
// that grows with the square of the count would show as a tenfold rise.
BENCHMARK(BM_PropertyBarManyObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
