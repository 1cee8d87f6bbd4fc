// The drag preview of 10^4 primitives (lines, arcs, polylines, texts and a few solid hatches)
// on a 3840 x 2160 view: each pointer move erases the last placed box and draws the preview at a
// new point, against the same primitives drawn already placed (the same erase included); the
// build of the preview apart.

#include "BenchGuiApplication.h"

#include "Arc2dFeature.h"
#include "Cp932.h"
#include "DeviceContext.h"
#include "Drag.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "Graphic2dBase.h"
#include "Graphic2dDataList.h"
#include "Hatch2dFeature.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "Text2dFeature.h"
#include "TransformGraphicData.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <gp_Trsf2d.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kFeatures = 10000;
constexpr int kHatches = 10;
// The pointer positions a move cycles through.
constexpr int kPositions = 8;

// A window without a screen: the view gets a fixed client size and a device context that paints
// into an image. Invalidate has nothing to refresh, and there is no document to return.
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

    // Must stay declared before dc, which is constructed with its address; members are initialised
    // in the order of declaration.
    QImage front;
    DeviceContext dc;
};

// Feature i: 60 % lines, 20 % arcs, 10 % five-point polylines, 10 % texts of ten Japanese
// characters on a 12 mm grid of 100 columns; the last few are solid hatches of 10 mm squares.
std::unique_ptr<Feature2dBase> MakeFeature(int i, int layer)
{
    const double x = (i % 100) * 12.0;
    const double y = (i / 100) * 12.0;
    std::unique_ptr<Feature2dBase> f;
    // Takes precedence over the mix below: features 9990 to 9999 are hatches, side by side in the
    // last row of the grid.
    if (i >= kFeatures - kHatches) {
        Region2dFeature outer;
        const gp_Pnt2d p[4] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
        for (int k = 0; k < 4; ++k) {
            Line2dFeature edge;
            // The remainder closes the outline: the fourth edge runs from p[3] back to p[0].
            edge.SetPoint(p[k], p[(k + 1) % 4]);
            outer.AddFeature(&edge);
        }
        Hatch2dFeature hatch;
        hatch.SetHatchType(HatchFeatureTypeSolid);
        hatch.SetOuterRegion(&outer);
        hatch.SetPoint(p[0]);
        // Copied while the local region and its edges still exist, as both end with this block.
        f.reset(hatch.CopyObject(Feature2dBase::CopyAllParts));
    } else {
        switch (i % 10) {
        case 6:
        case 7: {
            Arc2dFeature arc;
            arc.SetCenterPoint(gp_Pnt2d(x, y));
            arc.SetRadius(4);
            arc.SetAngle(30, 240);
            f.reset(arc.CopyObject(Feature2dBase::CopyAllParts));
            break;
        }
        case 8: {
            // Static, so the conversion from UTF-8 is done once and not for each of the texts.
            static const CString kText = CStringFromUtf8("日本語の文字列を十字");
            Text2dFeature text;
            text.SetText(kText);
            text.SetPoint(gp_Pnt2d(x, y));
            text.SetTextHeight(2.5);
            f.reset(text.CopyObject(Feature2dBase::CopyAllParts));
            break;
        }
        case 9: {
            // A zigzag of five points: x advances by 2 each time and y alternates between 0 and 1
            // above the row.
            TColgp_SequenceOfPnt2d points;
            for (int k = 0; k < 5; ++k)
                points.Append(gp_Pnt2d(x + 2 * k, y + (k % 2)));
            Polyline2dFeature polyline;
            polyline.SetPointArray(points);
            f.reset(polyline.CopyObject(Feature2dBase::CopyAllParts));
            break;
        }
        default: {
            Line2dFeature line;
            line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 10, y + 3));
            f.reset(line.CopyObject(Feature2dBase::CopyAllParts));
        }
        }
    }
    f->SetLayerID(layer);
    return f;
}

// Shared by all the benchmarks here, so each must leave it as it found it. Members are destroyed
// in reverse order: the drag and the view go before the window, features and document they were
// given pointers to.
struct Scene {
    std::unique_ptr<Draw2dDocument> document;
    std::vector<std::unique_ptr<Feature2dBase>> features;
    std::unique_ptr<BenchWindow> window;
    std::unique_ptr<Draw2dView> view;
    Drag drag;
    gp_Pnt2d base{600, 600};
    int primitives = 0;

    // x repeats after 8 steps and y after 3, so the path repeats after 24. Position(10) is (630,
    // 590).
    gp_Pnt2d Position(int i) const { return gp_Pnt2d(base.X() + 15.0 * (i % kPositions), base.Y() - 10.0 * (i % 3)); }
};

Scene& TheScene()
{
    static Scene s;
    // A set document marks the scene as built, so the setup runs on the first call only and stays
    // out of the timed loops.
    if (s.document)
        return s;
    EnsureGuiApplication();
    s.document = std::make_unique<Draw2dDocument>();
    const DrawingFeatureBase* paper = s.document->GetPaperFeature();
    const int layer = static_cast<int>(s.document->AddLayer(-1, "0", LayerFeatureStateEditable));
    s.document->SetCurrentLayerID(layer, 0);
    s.window = std::make_unique<BenchWindow>();
    s.view = std::make_unique<Draw2dView>(s.window.get());
    // The view gets its document and drawing before it is sized, and its world window before it is
    // drawn. The window covers the feature grid, which spans about 0 to 1200 both ways.
    s.view->SetDrawDocument(s.document.get());
    s.view->SetDrawingFeature(paper);
    s.view->SetActiveDrawingFeature(paper);
    s.view->ResizeView();
    s.view->SetWorldSpace(gp_Pnt2d(-150, -150), gp_Pnt2d(1450, 1350));
    // The document holds a layer but no features, so what is drawn here is the background without
    // primitives. The features go to the drag alone.
    s.view->DrawView(nullptr);
    s.drag.SetOrigin(s.base);
    for (int i = 0; i < kFeatures; ++i) {
        // The scene keeps ownership and the drag gets a plain pointer. Growth of the vector moves
        // the unique_ptrs, not the features they point to.
        s.features.push_back(MakeFeature(i, layer));
        s.drag.AddFeature(paper, s.features.back().get());
    }
    // Produces the lists of primitives counted below. Throughput is given in these primitives and
    // not in features, as the two numbers need not agree.
    s.drag.CalculateDragData(s.document.get(), s.view.get());
    for (int i = 0; i < s.drag.GetDragDataSize(); ++i)
        s.primitives += s.drag.GetDragData(i)->GetSize();
    return s;
}

// Each pointer move: the last placed box erased, then the preview drawn at a new point.
void BM_DragPreviewMove(benchmark::State& state)
{
    Scene& s = TheScene();
    const double angle = static_cast<double>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        // The erase comes first in the iteration, so each one pays for removing the preview that
        // the iteration before it drew.
        s.view->RestoreView();
        s.view->BeginDrawTemporaryFeature(nullptr);
        benchmark::DoNotOptimize(s.drag.DrawDrag(s.document.get(), s.view.get(), s.Position(i++), angle));
        s.view->EndDrawTemporaryFeature();
    }
    // Removes the last preview, which the loop leaves on the shared view.
    s.view->RestoreView();
    state.SetItemsProcessed(state.iterations() * s.primitives);
    state.counters["primitives"] = s.primitives;
}
BENCHMARK(BM_DragPreviewMove)->ArgName("angle")->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

// The same primitives placed beforehand at each position, drawn with the same erase.
void BM_DragPreviewPlacedBaseline(benchmark::State& state)
{
    Scene& s = TheScene();
    const double angle = static_cast<double>(state.range(0));
    // One set for each of the 24 distinct positions, transformed ahead of the loop so that only
    // erasing and drawing are timed. The lists are flattened in order, which keeps the drawing
    // order of the primitives.
    std::vector<std::vector<std::unique_ptr<Graphic2dBase>>> placed(kPositions * 3);
    for (int p = 0; p < kPositions * 3; ++p) {
        const TransformGraphicData placement(s.base, angle, s.Position(p));
        for (int l = 0; l < s.drag.GetDragDataSize(); ++l) {
            const Graphic2dDataList* list = s.drag.GetDragData(l);
            for (int k = 0; k < list->GetSize(); ++k)
                placed[static_cast<size_t>(p)].emplace_back(placement.Transformed(list->GetAt(k)));
        }
    }
    // The placed boxes, as the preview registers them.
    GraphicManager& gm = s.view->GetGraphicManager();
    std::vector<Gdiplus::RectF> boxes;
    for (int p = 0; p < kPositions * 3; ++p) {
        gp_Trsf2d move, turn;
        move.SetTranslation(s.base, s.Position(p));
        turn.SetRotation(s.Position(p), angle * M_PI / 180.0);
        double x0, y0, x1, y1;
        // The right-hand factor applies first: the box is moved to the new point and then turned
        // about it. The other order would swing the moved box around that point.
        s.drag.GetDragBox().Transformed(turn * move).Get(x0, y0, x1, y1);
        Gdiplus::PointF a, b;
        // Device y runs downwards, so the corner with the smallest x and the largest y becomes the
        // top left.
        gm.ConvertPointWorldToDevice(gp_Pnt2d(x0, y1), a);
        gm.ConvertPointWorldToDevice(gp_Pnt2d(x1, y0), b);
        // Cut to the view. RectF takes a width and a height, hence the differences below.
        const float left = std::max(a.X, 0.0f), top = std::max(a.Y, 0.0f);
        const float right = std::min(b.X, float(kWidth)), bottom = std::min(b.Y, float(kHeight));
        boxes.emplace_back(left, top, right - left, bottom - top);
    }
    int i = 0;
    for (auto _ : state) {
        s.view->RestoreView();
        s.view->BeginDrawTemporaryFeature(nullptr);
        // These primitives go straight to the graphic manager, not through DrawDrag, so their clip
        // is added by hand. The index is read here without advancing i; the loop below advances it
        // once, so box and primitives belong to the same position.
        gm.AddRedrawClip(boxes[static_cast<size_t>(i % (kPositions * 3))]);
        // Turns 0 when a primitive is null or its drawing returns 0. The remaining primitives are
        // drawn all the same, so a failure does not shorten the work.
        int result = 1;
        for (const auto& data : placed[static_cast<size_t>(i++ % (kPositions * 3))])
            result &= data ? gm.DrawGraphicData(data.get()) : 0;
        benchmark::DoNotOptimize(result);
        s.view->EndDrawTemporaryFeature();
    }
    s.view->RestoreView();
    state.SetItemsProcessed(state.iterations() * s.primitives);
}
BENCHMARK(BM_DragPreviewPlacedBaseline)->ArgName("angle")->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

// The build: copies transformed, converted and made into primitives once per preview.
void BM_DragPreviewBuild(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        // Switches between 0 and a negligible angle, so that no iteration asks for the same angle
        // as the one before while the geometry stays practically equal.
        s.drag.SetAngle(s.drag.GetAngle() == 0.0 ? 1e-9 : 0.0);
        benchmark::DoNotOptimize(s.drag.CalculateDragData(s.document.get(), s.view.get()));
    }
    // Puts the shared drag back to angle 0 and rebuilds its primitives, since the other benchmarks
    // draw from them.
    s.drag.SetAngle(0.0);
    s.drag.CalculateDragData(s.document.get(), s.view.get());
    state.SetItemsProcessed(state.iterations() * kFeatures);
}
BENCHMARK(BM_DragPreviewBuild)->Unit(benchmark::kMillisecond);

} // namespace
