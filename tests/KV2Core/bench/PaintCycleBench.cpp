// The paint cycle of a drawing view: a full repaint from the built display list of 10^4, 10^5
// and 10^6 mixed features into a 1920 x 1080 picture against the same primitives drawn straight
// with QPainter; a zoomed-in repaint showing about 5,000 of 10^6 against the full repaint; and
// how long a sliced render of 10^6 goes on once input is noted; and how long each slice of a
// render of 10^6 lasts against the slice budget.

#include "BenchGuiApplication.h"
#include "PaintCycleMix.h"

#include "Cp932.h"
#include "DeviceContext.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time of this thread, in milliseconds: unlike the clock, it leaves out the
// time the thread waited for a processor on a busy machine.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

class BenchWindow : public Draw2dViewWindow {
public:
    BenchWindow()
        : front(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied), dc(&front)
    {
    }
    CDocument* GetDocument() const override { return nullptr; }
    void GetClientRect(RECT& rect) const override
    {
        rect.left = rect.top = 0;
        rect.right = kWidth;
        rect.bottom = kHeight;
    }
    void Invalidate() override { }
    HDC GetDC() override { return &dc; }

    QImage front;
    DeviceContext dc;
};

struct Scene {
    std::unique_ptr<Draw2dDocument> document;
    std::vector<std::unique_ptr<Feature2dBase>> features;
    std::unique_ptr<BenchWindow> window;
    std::unique_ptr<Draw2dView> view;
};

// A paper view of the mix, zoomed to all of it, its display list built.
Scene& SceneOf(int count)
{
    static std::map<int, Scene> scenes;
    Scene& s = scenes[count];
    if (s.document)
        return s;
    EnsureGuiApplication();
    s.document = std::make_unique<Draw2dDocument>();
    const DrawingFeatureBase* paper = s.document->GetPaperFeature();
    const int layer = static_cast<int>(s.document->AddLayer(-1, "0", LayerFeatureStateEditable));
    s.document->SetCurrentLayerID(layer, 0);
    s.features.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        s.features.push_back(PaintCycleFeature(i));
        s.features.back()->SetLayerID(layer);
        s.document->AddFeature(s.features.back().get(), paper, 0);
    }
    s.window = std::make_unique<BenchWindow>();
    s.view = std::make_unique<Draw2dView>(s.window.get());
    s.view->SetDrawDocument(s.document.get());
    s.view->SetDrawingFeature(paper);
    s.view->SetActiveDrawingFeature(paper);
    s.view->ResizeView();
    s.view->ZoomAll();
    s.view->DrawView(nullptr);
    // A first redraw indexes the list.
    s.view->UpdateView(0, 0);
    s.view->DrawView(nullptr);
    return s;
}

// The same primitives straight onto a picture with QPainter, at the view's mapping.
void PaintStraight(const Scene& s, QImage& image)
{
    const GraphicManager& gm = s.view->GetGraphicManager();
    auto device = [&gm](const gp_Pnt2d& p) {
        Gdiplus::PointF d;
        gm.ConvertPointWorldToDevice(p, d);
        return QPointF(d.X, d.Y);
    };
    const double ppu = gm.GetRatioWorldToDevice();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 0));
    QFont font(ToQString(static_cast<const Text2dFeature*>(s.features[8].get())->GetFontName()));
    for (const auto& f : s.features) {
        switch (f->GetFeatureType()) {
        case FeatureTypeLine: {
            const auto* line = static_cast<const Line2dFeature*>(f.get());
            painter.drawLine(device(line->GetStartPoint()), device(line->GetEndPoint()));
            break;
        }
        case FeatureTypeCircle: {
            const auto* circle = static_cast<const Circle2dFeature*>(f.get());
            const double r = circle->GetRadius() * ppu;
            painter.drawEllipse(device(circle->GetCenterPoint()), r, r);
            break;
        }
        case FeatureTypeArc: {
            const auto* arc = static_cast<const Arc2dFeature*>(f.get());
            const double r = arc->GetRadius() * ppu;
            const QPointF c = device(arc->GetCenterPoint());
            double sweep = arc->GetEndAngle() - arc->GetStartAngle();
            if (sweep < 0)
                sweep += 360;
            painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), static_cast<int>(arc->GetStartAngle() * 16),
                static_cast<int>(sweep * 16));
            break;
        }
        case FeatureTypePolyline: {
            const auto* polyline = static_cast<const Polyline2dFeature*>(f.get());
            QPolygonF points;
            for (const gp_Pnt2d& p : polyline->GetPointArray())
                points << device(p);
            painter.drawPolyline(points);
            break;
        }
        case FeatureTypeText: {
            // As the view, texts under a pixel high are left out.
            const auto* text = static_cast<const Text2dFeature*>(f.get());
            const double h = text->GetTextHeight() * ppu;
            if (h < 1.0)
                break;
            font.setPixelSize(static_cast<int>(h));
            painter.setFont(font);
            painter.drawText(device(text->GetPoint()), ToQString(text->GetText()));
            break;
        }
        default:
            break;
        }
    }
}

// A full repaint of the built list, and the floor drawn straight, in one run.
void BM_FullRepaintAgainstQPainter(benchmark::State& state)
{
    Scene& s = SceneOf(static_cast<int>(state.range(0)));
    QImage floorImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    PaintStraight(s, floorImage); // Qt's font set-up stays out of the floor
    double viewMs = 0.0, floorMs = 0.0;
    for (auto _ : state) {
        s.view->UpdateView(0, 0);
        Clock::time_point start = Clock::now();
        s.view->DrawView(&s.window->dc);
        viewMs += MsSince(start);
        start = Clock::now();
        PaintStraight(s, floorImage);
        floorMs += MsSince(start);
        benchmark::DoNotOptimize(floorImage.constBits());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["view_ms"] = viewMs / n;
    state.counters["qpainter_ms"] = floorMs / n;
    state.counters["ratio"] = viewMs / floorMs;
    state.counters["primitives"] = s.view->GetGraphicDataCount();
}
BENCHMARK(BM_FullRepaintAgainstQPainter)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A view of about 5,000 of 10^6 features against the full repaint.
void BM_ZoomedRepaintAgainstFull(benchmark::State& state)
{
    Scene& s = SceneOf(1000000);
    gp_Pnt2d fullMin, fullMax;
    s.view->GetWorldSpace(fullMin, fullMax);
    // 94 columns by 53 rows of the 12 mm lattice, at the window's aspect.
    const gp_Pnt2d zoomMin(3000, 3000), zoomMax(3000 + 94 * 12.0, 3000 + 94 * 12.0 * kHeight / kWidth);
    double fullMs = 0.0, zoomedMs = 0.0;
    for (auto _ : state) {
        s.view->SetWorldSpace(fullMin, fullMax);
        s.view->UpdateView(0, 0);
        Clock::time_point start = Clock::now();
        s.view->DrawView(&s.window->dc);
        fullMs += MsSince(start);
        s.view->SetWorldSpace(zoomMin, zoomMax);
        s.view->UpdateView(0, 0);
        start = Clock::now();
        s.view->DrawView(&s.window->dc);
        zoomedMs += MsSince(start);
    }
    s.view->SetWorldSpace(fullMin, fullMax);
    s.view->UpdateView(0, 0);
    const double n = static_cast<double>(state.iterations());
    state.counters["full_ms"] = fullMs / n;
    state.counters["zoomed_ms"] = zoomedMs / n;
    state.counters["ratio"] = zoomedMs / fullMs;
    state.counters["shown_share"] = 94.0 * 53.0 / 1e6;
}
BENCHMARK(BM_ZoomedRepaintAgainstFull)->Unit(benchmark::kMillisecond)->Iterations(3);

bool g_inputNoted = false;
int InputMonitor(const Draw2dView*)
{
    return g_inputNoted ? 0 : 1;
}

// A sliced render of 10^6 from the event loop; input is noted between two slices, as the
// program's input monitor notes it: the longest slice and the time the render still ran.
void BM_InputStopsASlicedRender(benchmark::State& state)
{
    Scene& s = SceneOf(1000000);
    s.view->SetBreakProc(&InputMonitor);
    double longestSlice = 0.0, longestStop = 0.0;
    for (auto _ : state) {
        g_inputNoted = false;
        s.view->UpdateView(0, 0);
        for (int i = 0; i < 20 && (s.view->IsDirty() || s.view->IsRenderInProgress()); ++i) {
            const Clock::time_point start = Clock::now();
            QCoreApplication::processEvents();
            longestSlice = std::max(longestSlice, MsSince(start));
        }
        g_inputNoted = true;
        const Clock::time_point noted = Clock::now();
        while (s.view->IsRenderInProgress())
            QCoreApplication::processEvents();
        longestStop = std::max(longestStop, MsSince(noted));
    }
    s.view->SetBreakProc(nullptr);
    g_inputNoted = false;
    s.view->UpdateView(0, 0);
    s.view->DrawView(&s.window->dc);
    state.counters["longest_slice_ms"] = longestSlice;
    state.counters["stop_after_ms"] = longestStop;
    state.counters["budget_ms"] = Draw2dView::RenderSliceBudget;
}
BENCHMARK(BM_InputStopsASlicedRender)->Unit(benchmark::kMillisecond)->Iterations(5);

// The slices of one render of 10^6, run one after another as the driver runs them: the
// first and the longest against the budget, by the clock and by the thread's processor time,
// and the share of slices over the budget.
// Arg 0 redraws the list at full view, 1 redraws it zoomed in to about 5,000 features, 2 builds
// the list again from the records (as after an open).
void BM_SlicesOfARender(benchmark::State& state)
{
    Scene& s = SceneOf(1000000);
    const int mode = static_cast<int>(state.range(0));
    gp_Pnt2d fullMin, fullMax;
    s.view->GetWorldSpace(fullMin, fullMax);
    const gp_Pnt2d zoomMin(3000, 3000), zoomMax(3000 + 94 * 12.0, 3000 + 94 * 12.0 * kHeight / kWidth);
    double firstMs = 0.0, longestMs = 0.0, longestCpuMs = 0.0, slices = 0.0, over = 0.0;
    for (auto _ : state) {
        if (mode == 1)
            s.view->SetWorldSpace(zoomMin, zoomMax);
        s.view->UpdateView(mode == 2 ? 1 : 0, 0);
        for (int k = 0;; ++k) {
            const Clock::time_point start = Clock::now();
            const double startCpu = ThreadCpuMs();
            const int result = s.view->RenderSlice(Draw2dView::RenderSliceBudget);
            const double ms = MsSince(start);
            if (k == 0)
                firstMs = std::max(firstMs, ms);
            longestMs = std::max(longestMs, ms);
            longestCpuMs = std::max(longestCpuMs, ThreadCpuMs() - startCpu);
            slices += 1.0;
            if (ms > Draw2dView::RenderSliceBudget)
                over += 1.0;
            if (result != Draw2dView::RenderPaused)
                break;
        }
        if (mode == 1) {
            s.view->SetWorldSpace(fullMin, fullMax);
            s.view->UpdateView(0, 0);
            s.view->DrawView(&s.window->dc);
        }
    }
    state.counters["first_slice_ms"] = firstMs;
    state.counters["longest_slice_ms"] = longestMs;
    state.counters["longest_slice_cpu_ms"] = longestCpuMs;
    state.counters["budget_ms"] = Draw2dView::RenderSliceBudget;
    state.counters["longest_to_budget"] = longestMs / Draw2dView::RenderSliceBudget;
    state.counters["slices"] = slices / static_cast<double>(state.iterations());
    // Slices over the budget, of all: a busy machine stretches a few at random.
    state.counters["over_budget_share"] = over / slices;
}
BENCHMARK(BM_SlicesOfARender)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
