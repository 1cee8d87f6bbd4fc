// Transforming and stretching dimensions, as the move, copy, mirror and stretch commands do:
// 10^4 computed dimensions of each kind, with the program's Qt measurer and with the fixed test
// measurer. The transform is a move with ratio 2 turned by 30 degrees (the size scale the
// ratio); the stretch drags one handle of each dimension (the start point of the straight and
// round kinds, the free value text of the angular and arc-length ones).
#include "../FixedTextMeasurer.h"
#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "BenchGuiApplication.h"
#include "DiameterDimension2dFeature.h"
#include "FeatureCreator.h"
#include "FeatureStretching.h"
#include "GeometryTool.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "TransformFeature.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The enumerator value is both the first benchmark argument and the index into kKindNames, so a
// new kind goes before KindCount with its name at the same place. It also needs a case in Make,
// where a value without one is built as an arc-length dimension.
enum Kind {
    Linear,
    Parallel,
    Radius,
    Diameter,
    Angular,
    ArcLength,
    KindCount
};
const char* const kKindNames[KindCount] = {"linear", "parallel", "radius", "diameter", "angular", "arc length"};

// One dimension, and the handle that its stretch drags.
struct Sample {
    std::unique_ptr<Dimension2dFeatureBase> dimension;
    gp_Pnt2d grip;
};

// Serves the linear and parallel kinds, whose setters have the same names. For i = 13 Make passes
// angle 30, so the projection is 13 long and points at 120 degrees, square to the measured line.
// The caller takes ownership of the returned pointer.
template <class D>
D* Straight(const gp_Pnt2d& origin, double angle, double length, int i)
{
    auto* d = new D;
    d->SetPoint(origin, GeometryTool::MovePoint(origin, length, angle));
    d->SetProjectionLength(10.0 + i % 5);
    d->SetProjectionAngle(angle + 90.0);
    d->SetDimensionAngle(angle);
    d->SetValueTextPoint(GeometryTool::MovePoint(origin, length / 2.0, angle));
    return d;
}

// The sample follows from kind and i alone, so runs can be compared. Geometry, text height and
// tolerance are set first, the update comes next, and the handle of the text-dragged kinds is read
// last.
Sample Make(Kind kind, int i)
{
    // Each dimension in its own cell of a 100 x 100 grid, turned by a multiple of 30 degrees.
    const gp_Pnt2d origin((i % 100) * 200.0, (i / 100) * 200.0);
    // Angle and size cycle with different periods, 12 and 40, so they combine in many ways. For i
    // = 1234 the origin is (6800, 2400), the angle 300 and the size 64. Sizes end at 69, well
    // under the cell pitch of 200.
    const double angle = (i % 12) * 30.0;
    const double size = 30.0 + i % 40;
    Sample s;
    switch (kind) {
    case Linear:
        s.dimension.reset(Straight<LinearDimension2dFeature>(origin, angle, size, i));
        s.grip = origin;
        break;
    case Parallel:
        s.dimension.reset(Straight<ParallelDimension2dFeature>(origin, angle, size, i));
        s.grip = origin;
        break;
    case Radius: {
        auto* d = new RadiusDimension2dFeature;
        // The handle is the point on the circle, passed first; the centre is the second point.
        s.grip = GeometryTool::MovePoint(origin, size, angle);
        d->SetPoint(s.grip, origin);
        d->SetValueTextPoint(GeometryTool::MovePoint(origin, size / 2.0, angle));
        s.dimension.reset(d);
        break;
    }
    case Diameter: {
        auto* d = new DiameterDimension2dFeature;
        // The two ends lie on opposite sides of the origin, so the measured diameter is twice
        // size: 60 for i = 0. The handle is the end passed first.
        s.grip = GeometryTool::MovePoint(origin, size, angle + 180.0);
        d->SetPoint(s.grip, GeometryTool::MovePoint(origin, size, angle));
        d->SetValueTextPoint(origin);
        s.dimension.reset(d);
        break;
    }
    case Angular: {
        auto* d = new AngularDimension2dFeature;
        // Sweeps cycle through 30, 75, 120 and 165 degrees, so they stay below a half turn.
        const double sweep = 30.0 + (i % 4) * 45.0;
        d->SetCenterPoint(origin);
        // The two points lie at unequal distances, 10 and 12, from the centre; the radius of the
        // dimension arc is set apart from them.
        d->SetPoint(GeometryTool::MovePoint(origin, 10.0, angle), GeometryTool::MovePoint(origin, 12.0, angle + sweep));
        d->SetRadius(size);
        // Free placement goes with the explicit text point below, which puts the text on the
        // bisector of the angle, 5 outside the arc. That text is what the stretch drags.
        d->SetValueTextPosFreeMode(DimTextPosFree);
        d->SetValueTextPoint(GeometryTool::MovePoint(origin, size + 5.0, angle + sweep / 2.0));
        s.dimension.reset(d);
        break;
    }
    // Takes ArcLength; as the default branch it also leaves no value of kind without a dimension,
    // which the code after the switch dereferences.
    default: {
        auto* d = new ArcDimension2dFeature;
        const double sweep = 30.0 + (i % 4) * 45.0;
        d->SetCenterPoint(origin);
        d->SetRadius(size);
        d->SetStartAngle(angle);
        d->SetEndAngle(angle + sweep);
        // Every third arc has a negative projection length, so both signs are measured; the text
        // point stays outside the arc either way.
        d->SetProjectionLength(i % 3 == 0 ? -5.0 : 5.0);
        d->SetValueTextPosFreeMode(DimTextPosFree);
        d->SetValueTextPoint(GeometryTool::MovePoint(origin, size + 10.0, angle + sweep / 2.0));
        s.dimension.reset(d);
        break;
    }
    }
    Dimension2dFeatureBase* d = s.dimension.get();
    d->SetValueTextHeight(2.5 + i % 3);
    // One dimension in seven carries a two-tier tolerance of +0.5 and -0.25. Since 7 shares no
    // factor with 12 or 3, these meet all the angles and text heights.
    if (i % 7 == 0) {
        d->SetToleranceType(DimToleranceTwoTier);
        d->SetTolerance1(0.5);
        d->SetTolerance2(-0.25);
    }
    // Has to follow the last setter, so that the update works on the finished settings, and
    // precede the reading of the text point below.
    FeatureCreator::UpdateDimensionFeature(d, nullptr, 0, 1.0, 1.0);
    if (kind == Angular || kind == ArcLength)
        s.grip = d->GetValueTextPoint();
    return s;
}

std::vector<Sample> MakeAll(Kind kind, int count)
{
    // A Sample owns its dimension through a unique_ptr, so it can be moved into the vector but not
    // copied.
    std::vector<Sample> samples;
    samples.reserve(count);
    for (int i = 0; i < count; ++i)
        samples.push_back(Make(kind, i));
    return samples;
}

// The measurer of the run: the fixed one while it lives, else Qt's.
std::unique_ptr<FixedTextMeasurer> ChooseMeasurer(int fixed)
{
    // The caller must hold the returned object for as long as dimensions are built and measured. A
    // null result is the normal answer for the Qt case, not a failure.
    if (fixed)
        return std::make_unique<FixedTextMeasurer>();
    EnsureGuiApplication();
    return nullptr;
}

void BM_DimensionTransformed(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    // Made before the samples, because their update already runs under the chosen measurer, and
    // destroyed after them, as locals go in reverse order.
    const auto measurer = ChooseMeasurer(static_cast<int>(state.range(1)));
    const std::vector<Sample> samples = MakeAll(kind, static_cast<int>(state.range(2)));
    const TransformFeature move(gp_Pnt2d(0, 0), 2.0, 2.0, 2.0, 30.0, gp_Pnt2d(100, 50));
    int made = 0;
    for (auto _ : state) {
        // Reset for each pass, so the counter reports one pass: 10000 when no result was null.
        made = 0;
        for (const Sample& s : samples) {
            // The result is freed at the end of each turn, so the time covers its destruction as
            // well. It is not stored back, and the next pass starts from the same samples.
            std::unique_ptr<Feature2dBase> copy(move.Transformed(s.dimension.get()));
            made += copy != nullptr;
        }
        benchmark::DoNotOptimize(made);
    }
    state.counters["made"] = made;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
    state.SetLabel(std::string(kKindNames[kind]) + (state.range(1) ? ", fixed measurer" : ", Qt measurer"));
}

void BM_DimensionStretch(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    const auto measurer = ChooseMeasurer(static_cast<int>(state.range(1)));
    const std::vector<Sample> samples = MakeAll(kind, static_cast<int>(state.range(2)));
    // A window around each handle, dragged by (3, 2): around a point 6 either way, around a
    // value text (turned with its arc) 20.
    const double half = kind == Angular || kind == ArcLength ? 20.0 : 6.0;
    // windows[i] belongs to samples[i]. Each is a closed outline of five points, the first corner
    // repeated at the end: for a linear handle at (200, 0) it runs (194, -6), (206, -6), (206, 6),
    // (194, 6), (194, -6). Built before the loop, so it is not timed.
    std::vector<TColgp_SequenceOfPnt2d> windows(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const gp_Pnt2d& g = samples[i].grip;
        for (const gp_Pnt2d& p : {gp_Pnt2d(g.X() - half, g.Y() - half), gp_Pnt2d(g.X() + half, g.Y() - half),
                 gp_Pnt2d(g.X() + half, g.Y() + half), gp_Pnt2d(g.X() - half, g.Y() + half),
                 gp_Pnt2d(g.X() - half, g.Y() - half)})
            windows[i].Append(p);
    }
    int made = 0;
    for (auto _ : state) {
        made = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const gp_Pnt2d& g = samples[i].grip;
            std::unique_ptr<Feature2dBase> result(FeatureStretching::StretchFeature(samples[i].dimension.get(),
                windows[i], g, gp_Pnt2d(g.X() + 3, g.Y() + 2)));
            // A null result is counted as not made, so a drag that yields nothing shows up as a
            // lower counter instead of only as a faster time.
            made += result != nullptr;
        }
        benchmark::DoNotOptimize(made);
    }
    state.counters["made"] = made;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
    state.SetLabel(std::string(kKindNames[kind]) + (state.range(1) ? ", fixed measurer" : ", Qt measurer"));
}

// The dense range includes its upper end, hence KindCount - 1. Six kinds by two measurers give 12
// runs, and 10000 samples fill the 100 x 100 grid.
BENCHMARK(BM_DimensionTransformed)
    ->ArgsProduct({benchmark::CreateDenseRange(0, KindCount - 1, 1), {0, 1}, {10000}})
    ->MinWarmUpTime(0.2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DimensionStretch)
    ->ArgsProduct({benchmark::CreateDenseRange(0, KindCount - 1, 1), {0, 1}, {10000}})
    ->MinWarmUpTime(0.2)
    ->Unit(benchmark::kMillisecond);

} // namespace
