// The box of 10^5 features of one type, as a document refresh computes them; texts with the
// deterministic measurer of the tests and with the program's own.
#include "../FixedTextMeasurer.h"
#include "Arc2dFeature.h"
#include "BenchGuiApplication.h"
#include "BSplineCurve2dFeature.h"
#include "CalculateFeatureBox.h"
#include "Circle2dFeature.h"
#include "Cp932.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Maker = std::function<std::unique_ptr<Feature2dBase>(int)>;

// Lays the features out in rows of 317, 1.5 apart, with 2.5 between rows. The integer division
// must come before the multiplication: i = 1000 is column 49 of row 3, at (73.5, 7.5).
gp_Pnt2d Spot(int i)
{
    return gp_Pnt2d(i % 317 * 1.5, i / 317 * 2.5);
}

// Builds the features before the timed loop, so that only the box computation is measured and
// creating them is not.
void RunBoxes(benchmark::State& state, const Maker& make)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Feature2dBase>> features;
    features.reserve(count);
    for (int i = 0; i < count; ++i)
        features.push_back(make(i));
    for (auto _ : state) {
        // A new box starts void, so a pass inherits no extent from the one before and all passes
        // do the same work.
        Bnd_Box2d box;
        for (const auto& f : features)
            CalculateFeatureBox::CalculateBox(f.get(), box, nullptr, 0);
        // Keeps the compiler from dropping the loop above, whose result is otherwise unused.
        benchmark::DoNotOptimize(box);
    }
    // Counts features rather than passes, so the reported rate is boxes per second whatever the
    // argument is.
    state.SetItemsProcessed(state.iterations() * count);
}

std::unique_ptr<Feature2dBase> MakeMarker(int i)
{
    auto m = std::make_unique<PointMarker2dFeature>();
    m->SetPoint(Spot(i));
    m->SetPointMarkerType(static_cast<PointMarkerType>(i % 10));
    m->SetAngle(i % 360);
    return m;
}

std::unique_ptr<Feature2dBase> MakeLine(int i)
{
    auto l = std::make_unique<Line2dFeature>();
    // Normally a short slanted line, 1.5 across and 1 up. At the end of a row it runs back over
    // the whole grid: i = 316 goes from (474, 0) to (0, 3.5).
    l->SetPoint(Spot(i), Spot(i + 1).Translated(gp_Vec2d(0, 1)));
    return l;
}

std::unique_ptr<Feature2dBase> MakePolyline(int i)
{
    TColgp_SequenceOfPnt2d points;
    // A zigzag of ten points, 9 wide and 1 high, which overlaps its neighbours in the row.
    for (int k = 0; k < 10; ++k)
        points.Append(Spot(i).Translated(gp_Vec2d(k, k % 2)));
    auto p = std::make_unique<Polyline2dFeature>();
    p->SetPointArray(points);
    return p;
}

std::unique_ptr<Feature2dBase> MakeCircle(int i)
{
    auto c = std::make_unique<Circle2dFeature>();
    c->SetCenterPoint(Spot(i));
    c->SetRadius(1 + i % 5);
    return c;
}

std::unique_ptr<Feature2dBase> MakeArc(int i)
{
    auto a = std::make_unique<Arc2dFeature>();
    a->SetCenterPoint(Spot(i));
    a->SetRadius(1 + i % 5);
    // The end is 100 degrees on from the start, taken modulo 360, so it can be the smaller number:
    // i = 300 gives 300 and 40.
    a->SetAngle(i % 360, (i + 100) % 360);
    return a;
}

std::unique_ptr<Feature2dBase> MakeEllipse(int i)
{
    auto e = std::make_unique<Ellipse2dFeature>();
    e->SetCenterPoint(Spot(i));
    e->SetRadius(3, 1);
    // Turning the long axis by a degree per feature covers tilted ellipses as well as those along
    // the axes.
    e->SetAngle(i % 360);
    return e;
}

std::unique_ptr<Feature2dBase> MakeEllipseArc(int i)
{
    auto e = std::make_unique<EllipseArc2dFeature>();
    e->SetCenterPoint(Spot(i));
    e->SetRadius(3, 1);
    e->SetAngle(i % 360);
    // The same i sets both the tilt and the start of the arc. The end wraps as for the circular
    // arcs: i = 250 gives 250 and 10.
    e->SetStartEndAngle(i % 360, (i + 120) % 360);
    return e;
}

std::unique_ptr<Feature2dBase> MakeBSpline(int i)
{
    auto b = std::make_unique<BSplineCurve2dFeature>();
    TColgp_SequenceOfPnt2d poles;
    TColStd_SequenceOfReal weights;
    for (int k = 0; k < 6; ++k) {
        // The heights repeat 0, 1, 2 along the poles for i = 0, and the next i starts one step
        // later, so there are three different curve shapes.
        poles.Append(Spot(i).Translated(gp_Vec2d(k, (k * 7 + i) % 3)));
        weights.Append(1.0);
    }
    b->SetDegree(3);
    b->SetPointArray(poles);
    b->SetWeights(weights);
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger mults;
    // Degree 3 and 6 poles must match the values set above: the multiplicities of a non-periodic
    // curve add up to poles + degree + 1, here 10. Change the pole count or the degree in both
    // places.
    GeometryTool::CreateOpenUniformKnot(3, 6, 0, knots, mults);
    b->SetKnots(knots, mults);
    return b;
}

std::unique_ptr<Feature2dBase> MakeRay(int i)
{
    auto r = std::make_unique<SemiInfiniteLine2dFeature>();
    r->SetPoint(Spot(i));
    r->SetDirection(GeometryTool::GetDir2d(i % 360));
    return r;
}

std::unique_ptr<Feature2dBase> MakeHatch(int i)
{
    const gp_Pnt2d p = Spot(i);
    // The first corner is repeated as the fifth, so that edge k can run from corner k to corner k
    // + 1 and the last edge, k = 3, closes the square.
    const gp_Pnt2d corners[5] = {p, p.Translated(gp_Vec2d(1, 0)), p.Translated(gp_Vec2d(1, 1)),
        p.Translated(gp_Vec2d(0, 1)), p};
    Region2dFeature region;
    for (int k = 0; k < 4; ++k) {
        Line2dFeature edge;
        edge.SetPoint(corners[k], corners[k + 1]);
        region.AddFeature(&edge);
    }
    auto h = std::make_unique<Hatch2dFeature>();
    h->SetOuterRegion(&region);
    return h;
}

std::unique_ptr<Feature2dBase> MakeImage(int i)
{
    auto m = std::make_unique<Image2dFeature>();
    m->SetPoint(Spot(i));
    m->SetWidth(4);
    m->SetHeight(3);
    m->SetAngle(i % 360);
    return m;
}

std::unique_ptr<Feature2dBase> MakeText(int i)
{
    // Static, so the conversion from UTF-8 happens once and not for each of the texts.
    static const CString japanese = CStringFromUtf8("寸法記入ABC-123 図面名称です");
    static const CString latin("Part No. 4711-B rev2");
    auto t = std::make_unique<Text2dFeature>();
    t->SetText(i % 2 ? japanese : latin);
    // Seven heights from 2.5 to 8.5 against two alternating strings: as 2 and 7 share no factor,
    // each string meets each height within 14 texts.
    t->SetTextHeight(2.5 + i % 7);
    t->SetPoint(Spot(i));
    t->SetAngle(i % 360);
    return t;
}

void BM_BoxPointMarker(benchmark::State& s)
{
    RunBoxes(s, MakeMarker);
}
void BM_BoxLine(benchmark::State& s)
{
    RunBoxes(s, MakeLine);
}
void BM_BoxPolyline10(benchmark::State& s)
{
    RunBoxes(s, MakePolyline);
}
void BM_BoxCircle(benchmark::State& s)
{
    RunBoxes(s, MakeCircle);
}
void BM_BoxArc(benchmark::State& s)
{
    RunBoxes(s, MakeArc);
}
void BM_BoxEllipse(benchmark::State& s)
{
    RunBoxes(s, MakeEllipse);
}
void BM_BoxEllipseArc(benchmark::State& s)
{
    RunBoxes(s, MakeEllipseArc);
}
void BM_BoxBSpline(benchmark::State& s)
{
    RunBoxes(s, MakeBSpline);
}
void BM_BoxRay(benchmark::State& s)
{
    RunBoxes(s, MakeRay);
}
void BM_BoxHatch(benchmark::State& s)
{
    RunBoxes(s, MakeHatch);
}
void BM_BoxImage(benchmark::State& s)
{
    RunBoxes(s, MakeImage);
}

void BM_BoxTextFixedMeasurer(benchmark::State& s)
{
    // Not passed to anything: it takes effect by existing, so it has to stay in scope until
    // RunBoxes returns.
    FixedTextMeasurer measurer;
    RunBoxes(s, MakeText);
}

void BM_BoxTextQtMeasurer(benchmark::State& s)
{
    // Has to come before any text is measured, since Qt's font metrics need the application. It
    // returns at once if one already exists.
    EnsureGuiApplication();
    RunBoxes(s, MakeText);
}

// The argument becomes state.range(0), the number of features. The 0.2 seconds of warm-up are run
// but not reported. The macro ends without a semicolon, so each use supplies its own.
#define BOX_BENCHMARK(name) \
    BENCHMARK(name)->Arg(100000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond)
BOX_BENCHMARK(BM_BoxPointMarker);
BOX_BENCHMARK(BM_BoxLine);
BOX_BENCHMARK(BM_BoxPolyline10);
BOX_BENCHMARK(BM_BoxCircle);
BOX_BENCHMARK(BM_BoxArc);
BOX_BENCHMARK(BM_BoxEllipse);
BOX_BENCHMARK(BM_BoxEllipseArc);
BOX_BENCHMARK(BM_BoxBSpline);
BOX_BENCHMARK(BM_BoxRay);
BOX_BENCHMARK(BM_BoxHatch);
BOX_BENCHMARK(BM_BoxImage);
BOX_BENCHMARK(BM_BoxTextFixedMeasurer);
BOX_BENCHMARK(BM_BoxTextQtMeasurer);

} // namespace
