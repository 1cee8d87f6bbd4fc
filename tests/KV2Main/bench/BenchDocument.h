// The drawing that the program's benchmarks save and copy.
#pragma once

#include "Arc2dFeature.h"
#include "CKV2Doc.h"
#include "Circle2dFeature.h"
#include "Draw2dDocument.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

inline void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "KV2MainBench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: documents may outlive the benchmarks.
    new QApplication(argc, argv);
}

// What BuildBenchDocument may vary.
enum BenchDocumentFlags : int {
    // Every tenth feature a polyline of four vertices instead of a line (the mixed drawing that
    // write_bench_dxf.py writes as DXF).
    kBenchPolylines = 1,
    // Every other feature on the new document's part drawing instead of the paper.
    kBenchOnPartDrawing = 2,
};

// Lines, circles, arcs and texts on eight new layers of the model's paper, as the archive's
// benchmark has them, varied by the BenchDocumentFlags; the undo history is cleared.
inline void FillBenchDrawing(Draw2dDocument* model, int features, int flags = 0)
{
    const bool polylines = (flags & kBenchPolylines) != 0;
    const bool onPartDrawing = (flags & kBenchOnPartDrawing) != 0;
    std::vector<long> layers;
    for (int i = 0; i < 8; ++i)
        layers.push_back(model->AddLayer(-1, ("B" + std::to_string(i)).c_str(), LayerFeatureStateEditable));
    const DrawingFeatureBase* paper = model->GetPaperFeature();
    const DrawingFeatureBase* part = model->GetDrawingFeatureByDisplayOrder(1);
    Line2dFeature line;
    Circle2dFeature circle;
    Arc2dFeature arc;
    Text2dFeature text;
    text.SetText("KV2 text");
    Polyline2dFeature polyline;
    for (int i = 0; i < features; ++i) {
        const double x = (i % 1000) * 0.4;
        const double y = (i / 1000) * 0.3;
        Feature2dBase* feature = &line;
        switch (i % 10) {
        case 6:
            circle.SetCenterPoint(gp_Pnt2d(x, y));
            circle.SetRadius(0.1);
            feature = &circle;
            break;
        case 7:
            arc.SetCenterPoint(gp_Pnt2d(x, y));
            arc.SetRadius(0.1);
            arc.SetAngle(10, 120);
            feature = &arc;
            break;
        case 8:
            text.SetPoint(gp_Pnt2d(x, y));
            feature = &text;
            break;
        case 9:
            if (polylines) {
                TColgp_SequenceOfPnt2d points;
                for (const gp_XY d : {gp_XY(0, 0), gp_XY(0.1, 0.1), gp_XY(0.2, 0), gp_XY(0.3, 0.1)})
                    points.Append(gp_Pnt2d(x + d.X(), y + d.Y()));
                polyline.SetPointArray(points);
                feature = &polyline;
                break;
            }
            [[fallthrough]];
        default:
            line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 0.3, y + 0.2));
            break;
        }
        feature->SetLayerID(layers[static_cast<size_t>(i % 8)]);
        model->AddFeature(feature, onPartDrawing && i % 2 == 1 ? part : paper, 0);
    }
    model->ClearUndoRedoHistory();
}

// A new document filled by FillBenchDrawing.
inline std::unique_ptr<CKV2Doc> BuildBenchDocument(int features, int flags = 0)
{
    EnsureGuiApplication();
    auto doc = std::make_unique<CKV2Doc>();
    doc->OnNewDocument();
    FillBenchDrawing(doc->GetDrawDocument(), features, flags);
    return doc;
}
