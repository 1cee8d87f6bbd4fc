// The feedback of one pointer move over a 3840 x 2160 view: erase the last feedback, draw the
// cursor with aperture and cross, a snap mark with its text and a rubber-band line across the
// view, and copy the changed rectangles into a second image as the widget's paint would. The
// drawing holds 10^2, 10^4 and 10^5 features: the time per move should not follow its size.

#include "BenchGuiApplication.h"
#include "PaintCycleMix.h"

#include "DeviceContext.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "Rubberband.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// A window over a front buffer that gathers the rectangles it is told changed.
class BenchWindow : public Draw2dViewWindow {
public:
    BenchWindow()
        : front(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied), shown(kWidth, kHeight, front.format()),
          dc(&front)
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
    void FrontBufferChanged(const RECT& r) override
    {
        pending += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // What the widget's paint of the pending area does.
    void Show()
    {
        QPainter painter(&shown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : pending)
            painter.drawImage(r.topLeft(), front, r);
        pending = QRegion();
    }

    QImage front;
    QImage shown;
    DeviceContext dc;
    QRegion pending;
};

struct Scene {
    std::unique_ptr<Draw2dDocument> document;
    std::vector<std::unique_ptr<Feature2dBase>> features;
    std::unique_ptr<BenchWindow> window;
    std::unique_ptr<Draw2dView> view;
};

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
    return s;
}

void BM_OverlayMove(benchmark::State& state)
{
    Scene& s = SceneOf(static_cast<int>(state.range(0)));
    Draw2dView& view = *s.view;
    Rubberband band;
    int step = 0;
    for (auto _ : state) {
        // The pointer wanders over the middle of the view.
        const int x = kWidth / 2 + (step % 200) - 100;
        const int y = kHeight / 2 + ((step * 7) % 200) - 100;
        ++step;
        const CPoint point(x, y);
        gp_Pnt2d world;
        view.ConvertPointClientToWorld(point, world, 0);
        // The rubber band runs from one corner of the view to near the other.
        gp_Pnt2d corner, far;
        view.ConvertPointClientToWorld(CPoint(10, kHeight - 10), corner, 0);
        view.ConvertPointClientToWorld(CPoint(x + kWidth / 2 - 110, y - kHeight / 2 + 110), far, 0);

        view.RestoreView();
        view.DrawMouseCursor(point, 1, 8, 1, RGB(255, 0, 0), 0x2);
        view.DrawSnapMark(world, 7, RGB(0, 128, 255), 0x2);
        view.DrawSnapText(point, 8, 0x2, 0, 0.0);
        view.BeginDrawTemporaryFeature(nullptr);
        band.BeginDraw(&view, s.document.get());
        band.DrawLine(RGB(0, 0, 255), corner, far);
        band.EndDraw();
        view.EndDrawTemporaryFeature();
        s.window->Show();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["features"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_OverlayMove)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
