// Building display lists from features: the rate and the heap the lists hold, for the mixed
// drawing of a paint cycle and for groups and hatches.

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "Cp932.h"
#include "DrawGroup2dFeature.h"
#include "Graphic2dDataCreator.h"
#include "Graphic2dDataList.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "PatternHatchFormat.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "Text2dFeature.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kLayers = 10;

// The attribute tables that the creator reads, filled once. The same layer table supplies the IDs
// put on the features, so every layer number in a feature can be found in it.
struct Tables {
    Tables()
    {
        colors.InitializeColors();
        lineTypes.InitializeLineTypes();
        widths.InitializeLineWidths();
        for (int i = 0; i < kLayers; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "L%d", i);
            const long id = layers.AddLayer(-1, name, LayerFeatureStateEditable);
            // The layers differ in their pens: the first number runs from 1 to 10 and the second
            // repeats 1 to 4, so layer index 5 gets 6, 2 and 1.
            layers.SetLayerPenAttribute(id, static_cast<short>(1 + i), static_cast<short>(1 + i % 4), 1);
            ids.push_back(static_cast<int>(id));
        }
    }
    ColorFeatureTable colors;
    LineTypeFeatureTable lineTypes;
    LineWidthFeatureTable widths;
    LayerFeatureTable layers;
    HatchPatternTable patterns;
    // Maps an index from 0 to kLayers - 1 to the ID that AddLayer returned, so nothing depends on
    // how IDs are numbered.
    std::vector<int> ids;
};

// Built on first use, which is when the first feature is put on a layer, and then shared by all
// the feature sets and runs.
Tables& SharedTables()
{
    static Tables tables;
    return tables;
}

using Features = std::vector<std::unique_ptr<Feature2dBase>>;

// Every feature on a layer and by layer in all three numbers, as drawn features mostly are.
template <class T>
std::unique_ptr<Feature2dBase> OnLayer(T&& feature, int i)
{
    feature.SetRecordID(i);
    // MixedFeature also chooses the kind by i % 10, so with ten layers each layer holds a single
    // kind: index 6 has only circles, index 9 only polylines. Another kLayers would change this
    // spread.
    feature.SetLayerID(SharedTables().ids[static_cast<size_t>(i % kLayers)]);
    feature.SetColorNo(0);
    feature.SetLineTypeNo(0);
    feature.SetLineWidthNo(0);
    // The feature passed in is a local of the caller, so a heap copy is returned, owned by the
    // pointer. The attributes must be set before this copy is taken.
    return std::unique_ptr<Feature2dBase>(feature.CopyObject(Feature2dBase::CopyAllParts));
}

Line2dFeature MakeLine(double x, double y)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 10, y + 3));
    return line;
}

// 60 % lines, 10 % each circles, arcs, texts of ten Japanese characters and polylines.
std::unique_ptr<Feature2dBase> MixedFeature(int i)
{
    // Cells of 12 mm, 1000 to a row: i = 12,345 gives x = 4140 and y = 144.
    const double x = (i % 1000) * 12.0;
    const double y = (i / 1000) * 12.0;
    switch (i % 10) {
    case 6: {
        Circle2dFeature circle;
        circle.SetCenterPoint(gp_Pnt2d(x, y));
        circle.SetRadius(4);
        return OnLayer(circle, i);
    }
    case 7: {
        Arc2dFeature arc;
        arc.SetCenterPoint(gp_Pnt2d(x, y));
        arc.SetRadius(4);
        arc.SetAngle(30, 240);
        return OnLayer(arc, i);
    }
    case 8: {
        // Static, so the conversion from UTF-8 runs once and not for each text.
        static const CString kText = CStringFromUtf8("日本語の文字列を十字");
        Text2dFeature text;
        text.SetText(kText);
        text.SetPoint(gp_Pnt2d(x, y));
        text.SetTextHeight(2.5);
        return OnLayer(text, i);
    }
    case 9: {
        TColgp_SequenceOfPnt2d points;
        for (int k = 0; k < 5; ++k)
            points.Append(gp_Pnt2d(x + 2 * k, y + (k % 2)));
        Polyline2dFeature polyline;
        polyline.SetPointArray(points);
        return OnLayer(polyline, i);
    }
    default:
        return OnLayer(MakeLine(x, y), i);
    }
}

// The ten lines are stacked 1 mm apart, each on its own layer, while the group itself goes on
// layer i % kLayers. A list for one group therefore has to deal with ten layers.
std::unique_ptr<Feature2dBase> GroupOfTenLines(int i)
{
    DrawGroup2dFeature group;
    group.SetGroupName("g");
    for (int k = 0; k < 10; ++k) {
        Line2dFeature line = MakeLine((i % 1000) * 12.0, (i / 1000) * 12.0 + k);
        // k is used as an index without a modulo, so there must be at least ten layers.
        line.SetLayerID(SharedTables().ids[static_cast<size_t>(k)]);
        group.AddFeature(&line, 1);
    }
    return OnLayer(group, i);
}

// A pattern hatch on a square with a square hole.
std::unique_ptr<Feature2dBase> PatternHatch(int i)
{
    const double x = (i % 1000) * 12.0;
    const double y = (i / 1000) * 12.0;
    auto square = [](double x0, double y0, double s) {
        Region2dFeature region;
        const gp_Pnt2d p[] = {gp_Pnt2d(x0, y0), gp_Pnt2d(x0 + s, y0), gp_Pnt2d(x0 + s, y0 + s), gp_Pnt2d(x0, y0 + s)};
        for (int k = 0; k < 4; ++k) {
            Line2dFeature edge;
            // The modulo closes the outline: the last edge runs from p[3] back to p[0].
            edge.SetPoint(p[k], p[(k + 1) % 4]);
            region.AddFeature(&edge);
        }
        return region;
    };
    Hatch2dFeature hatch;
    hatch.SetHatchType(HatchFeatureTypePattern);
    hatch.GetPatternHatchFormat()->SetPatternType(static_cast<HatchPatternType>(3));
    hatch.GetPatternHatchFormat()->SetPatternColorNo(0);
    const Region2dFeature outer = square(x, y, 10);
    // The hole covers 3 to 7 mm of the 10 mm square in both directions, which leaves a band 3 mm
    // wide all round. The point set below, at 1 mm from the corner, is in that band.
    const Region2dFeature hole = square(x + 3, y + 3, 4);
    hatch.SetOuterRegion(&outer);
    hatch.AddInnerRegions(&hole);
    hatch.SetPoint(gp_Pnt2d(x + 1, y + 1));
    return OnLayer(hatch, i);
}

enum Mix {
    Mixed,
    Groups,
    Hatches
};

// The library may call a benchmark several times while it settles the number of iterations, so
// each set is made once per mix and count and then kept. The returned reference stays valid when
// more sets are added, because a std::map does not move its elements.
const Features& FeatureSet(Mix mix, int count)
{
    static std::map<std::pair<int, int>, Features> sets;
    // A new key gets an empty vector here, and emptiness is what tells that the set has still to
    // be built.
    Features& features = sets[{mix, count}];
    if (features.empty()) {
        features.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            features.push_back(mix == Mixed ? MixedFeature(i) : mix == Groups ? GroupOfTenLines(i)
                                                                              : PatternHatch(i));
    }
    return features;
}

// One display list per feature, as a view builds them; the counters give the features per
// second and the heap the lists hold per feature.
void BuildLists(benchmark::State& state, Mix mix)
{
    const int count = static_cast<int>(state.range(0));
    const Features& features = FeatureSet(mix, count);
    Tables& t = SharedTables();
    const Graphic2dDataCreator creator(&t.colors, &t.lineTypes, &t.widths, &t.layers, &t.patterns);
    std::vector<std::unique_ptr<Graphic2dDataList>> lists;
    // Room for all pointers is taken before the first heap reading, and clear() keeps it. The
    // vector's own storage thus appears neither in the timing nor in the bytes per feature.
    lists.reserve(features.size());
    double bytesPerFeature = 0.0;
    double primitivesPerFeature = 0.0;
    for (auto _ : state) {
        // The allocator's walk is slow on a large heap: keep it out of the timing.
        state.PauseTiming();
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        for (const auto& feature : features)
            lists.emplace_back(creator.CreateGraphicDataListFromFeature(feature.get()));
        state.PauseTiming();
        // Must be read while the lists are still alive; their memory is the difference from the
        // first reading.
        const size_t after = mallinfo2().uordblks;
        // Converted before subtracting, since a difference of unsigned values would wrap round if
        // the heap had shrunk.
        bytesPerFeature = (static_cast<double>(after) - static_cast<double>(before)) / count;
        size_t primitives = 0;
        for (const auto& list : lists)
            primitives += static_cast<size_t>(list->GetSize());
        primitivesPerFeature = static_cast<double>(primitives) / count;
        // Done while the clock is stopped: freeing the lists is not part of the measurement, and
        // the next pass again starts its heap reading without any lists.
        lists.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Both counters hold the values of the last pass, not a mean over all passes.
    state.counters["bytes/feature"] = bytesPerFeature;
    state.counters["primitives/feature"] = primitivesPerFeature;
}

void BM_CreateListsMixed(benchmark::State& state)
{
    BuildLists(state, Mixed);
}
void BM_CreateListsGroupsOfTenLines(benchmark::State& state)
{
    BuildLists(state, Groups);
}
void BM_CreateListsPatternHatches(benchmark::State& state)
{
    BuildLists(state, Hatches);
}

BENCHMARK(BM_CreateListsMixed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateListsGroupsOfTenLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateListsPatternHatches)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
