// The snap search: an intersection snap among about 50 lines, arcs and circles through the
// aperture; searches over mixed candidates with B-splines and 50-point polylines, with the share
// of the intersections; and a snap among 10^4 and 10^6 features of a drawing, the candidates
// gathered around the pointer first.

#include "BenchGuiApplication.h"
#include "PaintCycleMix.h"

#include "Arc2dFeature.h"
#include "CalculateFeatureBox.h"
#include "Circle2dFeature.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "GeometryTool.h"
#include "BSplineCurve2dFeature.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "Polyline2dFeature.h"
#include "Snap.h"

#include <Bnd_Box2d.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr SnapPointType kEndMiddleCrossNear =
    SnapPointTypeEnd | SnapPointTypeMiddle | SnapPointTypeIntersection | SnapPointTypeNear;

void AddLine(Snap& snap, const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    Line2dFeature line;
    line.SetPoint(a, b);
    snap.AddSnappedFeature(&line);
}

void AddArc(Snap& snap, const gp_Pnt2d& centre, double radius, double start, double end)
{
    Arc2dFeature arc;
    arc.SetCenterPoint(centre);
    arc.SetRadius(radius);
    arc.SetAngle(start, end);
    snap.AddSnappedFeature(&arc);
}

void AddCircle(Snap& snap, const gp_Pnt2d& centre, double radius)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(centre);
    circle.SetRadius(radius);
    snap.AddSnappedFeature(&circle);
}

// 20 lines, 15 arcs and 15 circles, each through its own point of the aperture box about the
// origin (half side 1).
void FillFiftyThroughTheAperture(Snap& snap)
{
    for (int i = 0; i < 50; ++i) {
        const gp_Pnt2d p(0.6 * std::sin(1.7 * i), 0.6 * std::cos(1.3 * i));
        const double direction = 7.0 * i + 3.0;
        if (i % 5 < 2) {
            AddLine(snap, GeometryTool::MovePoint(p, -20, direction), GeometryTool::MovePoint(p, 20, direction));
            continue;
        }
        const double radius = 3.0 + i % 7;
        const gp_Pnt2d centre = GeometryTool::MovePoint(p, radius, direction);
        if (i % 5 < 4 && i % 2 == 0)
            AddArc(snap, centre, radius, direction + 180 - 40, direction + 180 + 40);
        else
            AddCircle(snap, centre, radius);
    }
}

void BM_SnapIntersectionFiftyCurves(benchmark::State& state)
{
    Snap snap;
    FillFiftyThroughTheAperture(snap);
    int found = 0;
    for (auto _ : state)
        found = snap.UpdateSnapPoint(gp_Pnt2d(0, 0), SnapPointTypeIntersection, 0, 1.0, nullptr);
    if (!found || snap.GetSnapPointType() != SnapPointTypeIntersection)
        state.SkipWithError("no intersection found");
    state.counters["candidates"] = snap.GetSnappedFeatureCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnapIntersectionFiftyCurves)->Unit(benchmark::kMicrosecond);

// Mixed candidates around the pointer, as a selector hands them over: 40 % lines, 10 % each
// arcs, circles, B-splines of eight poles, polylines of 50 points and text outlines; all
// within ten units of the origin.
void FillMixed(Snap& snap, int count)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> near(-5, 5), angle(0, 360);
    for (int i = 0; i < count; ++i) {
        const gp_Pnt2d p(near(random), near(random));
        const double a = angle(random);
        switch (i % 10) {
        case 4:
            AddArc(snap, p, 4, a, a + 120);
            break;
        case 5:
            AddCircle(snap, p, 3);
            break;
        case 6: {
            TColgp_SequenceOfPnt2d poles;
            for (int k = 0; k < 8; ++k)
                poles.Append(GeometryTool::MovePoint(GeometryTool::MovePoint(p, 1.5 * k - 5, a), k % 2 ? 1.5 : -1.5, a + 90));
            std::unique_ptr<Feature2dBase> curve(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(poles, 3, 0));
            snap.AddSnappedFeature(curve.get());
            break;
        }
        case 7: {
            TColgp_SequenceOfPnt2d points;
            for (int k = 0; k < 50; ++k)
                points.Append(GeometryTool::MovePoint(GeometryTool::MovePoint(p, 0.4 * k - 10, a), k % 2 ? 0.5 : -0.5, a + 90));
            Polyline2dFeature polyline;
            polyline.SetPointArray(points);
            snap.AddSnappedFeature(&polyline);
            break;
        }
        case 8: {
            TColgp_SequenceOfPnt2d outline;
            const double w = 12, h = 2.5;
            outline.Append(p);
            outline.Append(GeometryTool::MovePoint(p, w, a));
            outline.Append(GeometryTool::MovePoint(GeometryTool::MovePoint(p, w, a), h, a + 90));
            outline.Append(GeometryTool::MovePoint(p, h, a + 90));
            snap.AddSnappedTextFeature(outline);
            break;
        }
        default:
            AddLine(snap, GeometryTool::MovePoint(p, -8, a), GeometryTool::MovePoint(p, 8, a));
            break;
        }
    }
}

double SecondsPerSearch(Snap& snap, SnapPointType kinds, int runs)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        benchmark::DoNotOptimize(snap.UpdateSnapPoint(gp_Pnt2d(0.3, 0.2), kinds, 0, 1.0, nullptr));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

// Searches per second over mixed candidates; the counter gives the share of a search spent in
// intersections (the same search without the intersection kind, against the full one).
void BM_SnapMixedCandidates(benchmark::State& state)
{
    Snap snap;
    FillMixed(snap, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(snap.UpdateSnapPoint(gp_Pnt2d(0.3, 0.2), kEndMiddleCrossNear, 0, 1.0, nullptr));
    state.SetItemsProcessed(state.iterations());
    const int runs = state.range(0) >= 500 ? 3 : 30;
    const double with = SecondsPerSearch(snap, kEndMiddleCrossNear, runs);
    const double without = SecondsPerSearch(snap, kEndMiddleCrossNear & ~SnapPointTypeIntersection, runs);
    state.counters["intersection_share"] = with > 0 ? 1.0 - without / with : 0.0;
    state.counters["searches_per_s"] = with > 0 ? 1.0 / with : 0.0;
}
BENCHMARK(BM_SnapMixedCandidates)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

struct Drawing {
    std::unique_ptr<Draw2dDocument> document;
    std::vector<std::unique_ptr<Feature2dBase>> features; // the same, in the order added
};

Drawing& DrawingOf(int count)
{
    static std::map<int, Drawing> drawings;
    Drawing& d = drawings[count];
    if (!d.document) {
        EnsureGuiApplication();
        d.document = std::make_unique<Draw2dDocument>();
        const DrawingFeatureBase* paper = d.document->GetPaperFeature();
        d.features.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            d.features.push_back(PaintCycleFeature(i));
            d.document->AddFeature(d.features.back().get(), paper, 0);
        }
    }
    return d;
}

Bnd_Box2d ApertureBox(const gp_Pnt2d& p, double a)
{
    Bnd_Box2d box;
    box.Update(p.X() - a, p.Y() - a, p.X() + a, p.Y() + a);
    return box;
}

// Candidate gathering by a plain walk over every record of the drawing, its box against the
// aperture box. Stands in for FeatureSelector::PickByPoint, whose spatial index over the
// record boxes replaces this walk.
std::vector<int> PickCandidatesByWalk(const Draw2dDocument& document, const DrawingFeatureBase* drawing,
    const Bnd_Box2d& aperture)
{
    std::vector<int> ids;
    for (int id = document.GetNextFeatureRecordID(drawing, -1); id != -1;
         id = document.GetNextFeatureRecordID(drawing, id)) {
        if (!document.GetFeatureBox(id).IsOut(aperture))
            ids.push_back(id);
    }
    return ids;
}

// Fills the snap from picked records as the command framework does; the paper's local
// coordinates are its world coordinates.
void FillFromRecords(const Draw2dDocument& document, const std::vector<int>& ids, const Bnd_Box2d& aperture,
    Snap& snap)
{
    for (int id : ids) {
        const Feature2dBase* feature = document.GetFeature(id);
        switch (feature->GetFeatureType()) {
        case FeatureTypeText:
            snap.AddSnappedTextFeature(*document.GetFeaturePoints(id));
            break;
        case FeatureTypeImage:
            snap.AddSnappedImageFeature(*document.GetFeaturePoints(id));
            break;
        case FeatureTypeHatch:
            break;
        default:
            if (const Feature2dList* primitives = document.GetResolveData(id)) {
                for (int i = 0; i < primitives->GetFeatureSize(); ++i) {
                    Bnd_Box2d box;
                    CalculateFeatureBox::CalculateBox(primitives->GetFeature(i), box, nullptr, 0);
                    if (!box.IsOut(aperture))
                        snap.AddSnappedFeature(primitives->GetFeature(i));
                }
            } else {
                snap.AddSnappedFeature(feature);
            }
        }
    }
}

// The reference: the features themselves walked in order, their boxes computed afresh.
void FillByLinearWalk(const std::vector<std::unique_ptr<Feature2dBase>>& features, const Bnd_Box2d& aperture,
    Snap& snap)
{
    for (const auto& feature : features) {
        Bnd_Box2d box;
        TColgp_SequenceOfPnt2d outline;
        CalculateFeatureBox::CalculateBox(feature.get(), box, &outline, 0);
        if (box.IsOut(aperture))
            continue;
        if (feature->GetFeatureType() == FeatureTypeText)
            snap.AddSnappedTextFeature(outline);
        else
            snap.AddSnappedFeature(feature.get());
    }
}

// Pointer positions in the middle rows: beside the crossing of a line with the circle of the
// next column, and on a line alone.
std::vector<gp_Pnt2d> QueryPoints(int count)
{
    std::vector<gp_Pnt2d> points;
    const int rows = count / 1000;
    for (int k = 0; k < 16; ++k) {
        const int row = rows / 2 - 2 + k % 4;
        const int column = 306 + 10 * k; // a circle column
        if (k % 2 == 0)
            points.emplace_back(column * 12.0 - 2.933 + 0.2, row * 12.0 + 2.72 - 0.1);
        else
            points.emplace_back((column + 1) * 12.0 + 2.0, row * 12.0 + 0.9);
    }
    return points;
}

void BM_SnapAmongFeatures(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Drawing& d = DrawingOf(count);
    const DrawingFeatureBase* paper = d.document->GetPaperFeature();
    const std::vector<gp_Pnt2d> points = QueryPoints(count);
    const double aperture = 1.0;

    // The answers must be those of a linear walk over the features.
    double candidates = 0;
    for (const gp_Pnt2d& p : points) {
        Snap picked, walked;
        const Bnd_Box2d box = ApertureBox(p, aperture);
        FillFromRecords(*d.document, PickCandidatesByWalk(*d.document, paper, box), box, picked);
        FillByLinearWalk(d.features, box, walked);
        candidates += picked.GetSnappedFeatureCount();
        picked.UpdateSnapPoint(p, kEndMiddleCrossNear, 0, aperture, nullptr);
        walked.UpdateSnapPoint(p, kEndMiddleCrossNear, 0, aperture, nullptr);
        gp_Pnt2d a, b;
        if (picked.GetSnapPointType() != walked.GetSnapPointType() ||
            picked.GetSnapPoint(a) != walked.GetSnapPoint(b) || (picked.GetSnapPoint(a) && a.Distance(b) > 0)) {
            state.SkipWithError("the picked candidates give another answer than a linear walk");
            return;
        }
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration picking{}, searching{};
    size_t k = 0;
    for (auto _ : state) {
        const gp_Pnt2d& p = points[k++ % points.size()];
        const Bnd_Box2d box = ApertureBox(p, aperture);
        const Clock::time_point start = Clock::now();
        const std::vector<int> ids = PickCandidatesByWalk(*d.document, paper, box);
        const Clock::time_point picked = Clock::now();
        Snap snap;
        FillFromRecords(*d.document, ids, box, snap);
        benchmark::DoNotOptimize(snap.UpdateSnapPoint(p, kEndMiddleCrossNear, 0, aperture, nullptr));
        searching += Clock::now() - picked;
        picking += picked - start;
    }
    state.SetItemsProcessed(state.iterations());
    const double n = static_cast<double>(state.iterations());
    state.counters["candidates"] = candidates / static_cast<double>(points.size());
    // The gathering and the filling plus search, in microseconds per snap.
    state.counters["pick_us"] = std::chrono::duration<double, std::micro>(picking).count() / n;
    state.counters["snap_us"] = std::chrono::duration<double, std::micro>(searching).count() / n;
}
BENCHMARK(BM_SnapAmongFeatures)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same snaps with the candidates picked once beforehand: filling and searching alone.
void BM_SnapAmongFeaturesPicked(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Drawing& d = DrawingOf(count);
    const DrawingFeatureBase* paper = d.document->GetPaperFeature();
    const std::vector<gp_Pnt2d> points = QueryPoints(count);
    const double aperture = 1.0;
    std::vector<std::vector<int>> picks;
    for (const gp_Pnt2d& p : points)
        picks.push_back(PickCandidatesByWalk(*d.document, paper, ApertureBox(p, aperture)));
    size_t k = 0;
    for (auto _ : state) {
        const size_t i = k++ % points.size();
        Snap snap;
        FillFromRecords(*d.document, picks[i], ApertureBox(points[i], aperture), snap);
        benchmark::DoNotOptimize(snap.UpdateSnapPoint(points[i], kEndMiddleCrossNear, 0, aperture, nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnapAmongFeaturesPicked)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace
