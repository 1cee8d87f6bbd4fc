// Writing whole documents through the converter: 10^5 features of the mix of the operations
// benchmark (of every ten, six lines, a circle, an arc, a text and a polyline of four
// vertices, feature i on layer i % 8), and 10^4 solid hatches, in both flavours. The export
// copy the writer makes first is timed on its own.
#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "FeatureCreator.h"
#include "Hatch2dFeature.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "SXFSetting.h"
#include "SxfFileConverter.h"
#include "Text2dFeature.h"

#include <QGuiApplication>

#include <TColgp_SequenceOfPnt2d.hxx>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Texts are measured through the fonts, as in the program.
void EnsureApplication()
{
    // The function-local static keeps the application alive until the process exits. Later calls
    // find an instance and do nothing, so each benchmark can call this first.
    static std::unique_ptr<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these are static rather than locals that would die on return.
        static int argc = 1;
        static char name[] = "KV2SxfConvBench";
        static char* argv[] = {name, nullptr};
        // Must be set before the constructor runs, because that is where Qt picks its platform
        // plugin. The offscreen plugin lets the benchmark run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
}

std::unique_ptr<Draw2dDocument> MixedDocument(int count)
{
    auto document = std::make_unique<Draw2dDocument>();
    // Features are assigned the IDs AddLayer returned, not the loop index.
    long layers[8];
    for (int i = 0; i < 8; ++i)
        layers[i] = document->AddLayer(-1, ("layer" + std::to_string(i)).c_str(), LayerFeatureStateEditable);
    const DrawingFeatureBase* paper = document->GetDrawingFeatureByID(document->GetPaperFeatureID());
    // One text is created, given its height and then laid out, in that order. Case 8 only copies
    // and moves it, so building the document does not repeat the layout for each text.
    std::unique_ptr<Text2dFeature> text(FeatureCreator::CreateTextFeature(CString("ABC"), gp_Pnt2d(0, 0), 0));
    text->SetTextHeight(3.0);
    text->SetAutoLayoutRect();
    document->BeginFeatureBulkLoad();
    for (int i = 0; i < count; ++i) {
        // Lays the features on a grid of 100 columns with a pitch of 10. Feature 1234 lands at x =
        // 34 * 10 = 340 and, by integer division, y = 12 * 10 = 120.
        const double x = (i % 100) * 10.0;
        const double y = (i / 100) * 10.0;
        std::unique_ptr<Feature2dBase> feature;
        switch (i % 10) {
        case 6: {
            auto circle = std::make_unique<Circle2dFeature>();
            circle->SetCenterPoint(gp_Pnt2d(x, y));
            circle->SetRadius(3.0);
            feature = std::move(circle);
            break;
        }
        case 7: {
            auto arc = std::make_unique<Arc2dFeature>();
            arc->SetCenterPoint(gp_Pnt2d(x, y));
            arc->SetRadius(4.0);
            arc->SetAngle(10.0, 200.0);
            feature = std::move(arc);
            break;
        }
        case 8: {
            auto copy = std::make_unique<Text2dFeature>(*text);
            copy->SetPoint(gp_Pnt2d(x, y));
            feature = std::move(copy);
            break;
        }
        case 9: {
            auto polyline = std::make_unique<Polyline2dFeature>();
            TColgp_SequenceOfPnt2d points;
            points.Append(gp_Pnt2d(x, y));
            points.Append(gp_Pnt2d(x + 5, y));
            points.Append(gp_Pnt2d(x + 5, y + 5));
            points.Append(gp_Pnt2d(x, y + 5));
            polyline->SetPointArray(points);
            feature = std::move(polyline);
            break;
        }
        // Remainders 0 to 5 arrive here, which gives the six lines in every ten.
        default: {
            auto line = std::make_unique<Line2dFeature>();
            line->SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 7, y + 3));
            feature = std::move(line);
            break;
        }
        }
        // The kinds repeat every 10 features and the layers every 8, so a kind reaches only half
        // the layers: circles 6, 16, 26 and 36 go to layers 6, 0, 2 and 4, while arcs 7, 17, 27
        // and 37 go to 7, 1, 3 and 5.
        feature->SetLayerID(static_cast<int>(layers[i % 8]));
        // Colour numbers run from 1 to 7 and never reach 0: feature 6 gets 7 and feature 7 starts
        // again at 1.
        feature->SetColorNo(static_cast<short>(1 + i % 7));
        feature->SetLineTypeNo(1);
        feature->SetLineWidthNo(1);
        // The feature is destroyed at the end of this pass, so the loop relies on the document not
        // holding on to the pointer.
        document->AddFeature(feature.get(), paper, 0);
    }
    document->EndFeatureBulkLoad();
    return document;
}

std::unique_ptr<Draw2dDocument> HatchDocument(int count)
{
    auto document = std::make_unique<Draw2dDocument>();
    const long layer = document->AddLayer(-1, "hatches", LayerFeatureStateEditable);
    const DrawingFeatureBase* paper = document->GetDrawingFeatureByID(document->GetPaperFeatureID());
    document->BeginFeatureBulkLoad();
    for (int i = 0; i < count; ++i) {
        const double x = (i % 100) * 10.0;
        const double y = (i / 100) * 10.0;
        Region2dFeature square;
        // Corners are listed in order around the square. A side of 8 on a pitch of 10 leaves a gap
        // of 2, so neighbouring hatches never touch.
        const gp_Pnt2d corners[] = {gp_Pnt2d(x, y), gp_Pnt2d(x + 8, y), gp_Pnt2d(x + 8, y + 8), gp_Pnt2d(x, y + 8)};
        for (int k = 0; k < 4; ++k) {
            Line2dFeature edge;
            // The modulo closes the outline: for k = 3 the edge runs from corner 3 back to corner
            // 0.
            edge.SetPoint(corners[k], corners[(k + 1) % 4]);
            square.AddFeature(&edge);
        }
        Hatch2dFeature hatch;
        hatch.SetHatchType(HatchFeatureTypeSolid);
        // The region is passed by address. It is declared before the hatch, so it is destroyed
        // after it.
        hatch.SetOuterRegion(&square);
        hatch.SetLayerID(static_cast<int>(layer));
        hatch.SetColorNo(3);
        document->AddFeature(&hatch, paper, 0);
    }
    document->EndFeatureBulkLoad();
    return document;
}

// The process ID keeps concurrent runs from writing to the same file. The extension is given
// without its dot.
std::string TempPath(const char* extension)
{
    return "/tmp/kv2-sxf-writer-bench-" + std::to_string(::getpid()) + "." + extension;
}

void Write(benchmark::State& state, const Draw2dDocument& document, const char* extension, int features)
{
    const std::string path = TempPath(extension);
    // Default settings serve both flavours, so the extension in the path is all that differs
    // between an sfc and a p21 run.
    SXFSetting setting;
    for (auto _ : state) {
        CString error;
        // Each iteration writes to the same path, and the file is removed only after the loop,
        // outside the timing.
        const int result = SxfFileConverter().WriteFile(path.c_str(), &document, setting, error);
        // A negative result marks the run as failed with the converter's message, so its time is
        // not reported as a valid measurement.
        if (result < 0)
            state.SkipWithError(error.GetString());
    }
    std::remove(path.c_str());
    // kIsRate divides the total by the elapsed time: 10 iterations of 100000 features in 2 seconds
    // show as 500000 per second.
    state.counters["features/s"] = benchmark::Counter(static_cast<double>(features) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_WriteMixed(benchmark::State& state, const char* extension)
{
    // Must come before the static document below, whose text needs the fonts when it is built.
    EnsureApplication();
    // Built on the first call only, outside the timed loop, then shared by both flavours and by
    // the repeated calls the library makes to settle the iteration count. The number here must
    // match the one passed to Write, or the rate is wrong.
    static std::unique_ptr<Draw2dDocument> document = MixedDocument(100000);
    Write(state, *document, extension, 100000);
}

void BM_WriteHatches(benchmark::State& state, const char* extension)
{
    EnsureApplication();
    static std::unique_ptr<Draw2dDocument> document = HatchDocument(10000);
    Write(state, *document, extension, 10000);
}

// The copy the writer makes before writing: the same tables and the same additions.
void BM_ExportCopyMixed(benchmark::State& state)
{
    EnsureApplication();
    static std::unique_ptr<Draw2dDocument> source = MixedDocument(100000);
    for (auto _ : state) {
        // Constructed inside the loop, so the cost of creating and destroying the document is part
        // of the measured time.
        Draw2dDocument copy;
        ColorFeatureTable colours;
        source->GetColorFeatureTable(colours);
        copy.SetColorFeatureTable(&colours, 0);
        LineTypeFeatureTable lineTypes;
        source->GetLineTypeFeatureTable(lineTypes);
        copy.SetLineTypeFeatureTable(&lineTypes, 0);
        LineWidthFeatureTable widths;
        source->GetLineWidthFeatureTable(widths);
        copy.SetLineWidthFeatureTable(&widths, 0);
        copy.SetLayerTable(source->GetLayerTable(), 0);
        // Each document has its own paper, so the parent is looked up in both: features are read
        // from one and added under the other.
        const DrawingFeatureBase* from = source->GetDrawingFeatureByID(source->GetPaperFeatureID());
        const DrawingFeatureBase* to = copy.GetDrawingFeatureByID(copy.GetPaperFeatureID());
        copy.BeginFeatureBulkLoad();
        // Passing -1 asks for the first feature on the paper, and an ID of 0 or less ends the
        // walk.
        for (int id = source->GetNextFeatureRecordID(from, -1); id > 0; id = source->GetNextFeatureRecordID(from, id))
            copy.AddFeature(source->GetFeature(id), to, source.get(), 0);
        copy.EndFeatureBulkLoad();
        benchmark::DoNotOptimize(copy.GetFeatureCount());
    }
}

// Real time is used because writing a file includes waiting that CPU time would miss.
BENCHMARK_CAPTURE(BM_WriteMixed, sfc, "sfc")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WriteMixed, p21, "p21")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WriteHatches, sfc, "sfc")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WriteHatches, p21, "p21")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportCopyMixed)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
