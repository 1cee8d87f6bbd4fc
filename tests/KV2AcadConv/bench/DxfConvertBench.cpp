// Writing and reading the mixed drawing as a DXF file through the converter, beside dxflib's own
// parse of the same file with no handler: of every ten features six lines, a circle, an arc, a
// text and a polyline of four vertices, feature i on layer i % 8 of eight.
#include "ACadConvSetting.h"
#include "AcadConvert.h"
#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Paper2dFeature.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"

#include <TColgp_SequenceOfPnt2d.hxx>

#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt's font metrics need an application; offscreen unless a platform is set.
void EnsureGuiApplication()
{
    // Qt allows one application object per process, so an existing one is used as it is.
    if (QCoreApplication::instance())
        return;
    // The platform is picked while QGuiApplication is constructed, so the variable has to be set
    // before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and needs argv for its whole life, so these are
    // static like the application itself.
    static int argc = 1;
    static char name[] = "KV2AcadConvBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Makes the folder on the first call and returns the same one afterwards. mkdtemp fills in the X's
// in place, which is why the pattern is a writable array; if it fails, /tmp itself is used.
std::string TempFolder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/kv2-dxf-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// Lays the features on a grid of 1000 a row: feature 2345 is at x = 345 * 0.4 = 138 and y = 2 *
// 0.3 = 0.6. One object of each kind is reused, so its geometry and layer are set again before
// each add. Kinds repeat every 10 features and layers every 8, so the pairing repeats every 40.
std::unique_ptr<Draw2dDocument> BuildMix(int count)
{
    EnsureGuiApplication();
    auto document = std::make_unique<Draw2dDocument>();
    document->InitDocument();
    long layers[8];
    for (int i = 0; i < 8; ++i)
        layers[i] = document->AddLayer(-1, ("B" + std::to_string(i)).c_str(), LayerFeatureStateEditable);
    const DrawingFeatureBase* paper = document->GetPaperFeature();
    Line2dFeature line;
    Circle2dFeature circle;
    Arc2dFeature arc;
    Text2dFeature text;
    text.SetText("KV2 text");
    Polyline2dFeature polyline;
    for (int i = 0; i < count; ++i) {
        const double x = (i % 1000) * 0.4;
        const double y = (i / 1000) * 0.3;
        Feature2dBase* feature = &line;
        // Remainders 0 to 5 reach the default case, which gives the six lines in ten.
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
        case 9: {
            TColgp_SequenceOfPnt2d points;
            for (const gp_XY d : {gp_XY(0, 0), gp_XY(0.1, 0.1), gp_XY(0.2, 0), gp_XY(0.3, 0.1)})
                points.Append(gp_Pnt2d(x + d.X(), y + d.Y()));
            polyline.SetPointArray(points);
            feature = &polyline;
            break;
        }
        default:
            line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 0.3, y + 0.2));
            break;
        }
        feature->SetLayerID(layers[i % 8]);
        document->AddFeature(feature, paper, 0);
    }
    document->ClearUndoRedoHistory();
    return document;
}

// The file of the mixed drawing of `count` features, written once per count.
std::string MixFile(int count)
{
    // The count is in the name, so the read and the bare parse share one file and a repeated run
    // skips the building. A file already there is used without a look at its contents; a refused
    // write gives an empty path, which the callers test.
    const std::string path = TempFolder() + "/mix-" + std::to_string(count) + ".dxf";
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0) {
        auto document = BuildMix(count);
        ACadConvSetting setting;
        if (AcadConvert().WriteFile(path.c_str(), document.get(), &setting) != 0)
            return std::string();
    }
    return path;
}

// Call it after the timing loop, when the iteration count is final, and while the file still
// exists. Three iterations over 10000 features count as 30000 items.
void SetFileCounters(benchmark::State& state, const std::string& path, int count)
{
    struct stat st { };
    state.SetItemsProcessed(state.iterations() * count);
    if (::stat(path.c_str(), &st) == 0)
        state.counters["bytes"] = static_cast<double>(st.st_size);
}

void BM_WriteDxf(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto document = BuildMix(count);
    ACadConvSetting setting;
    const std::string path = TempFolder() + "/write.dxf";
    for (auto _ : state) {
        if (AcadConvert().WriteFile(path.c_str(), document.get(), &setting) != 0) {
            state.SkipWithError("the write was refused");
            break;
        }
    }
    SetFileCounters(state, path, count);
    ::unlink(path.c_str());
}

void BM_ReadDxf(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = MixFile(count);
    if (path.empty()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    ACadConvSetting setting;
    for (auto _ : state) {
        // Each iteration reads into a new document, whose setup is kept out of the measured time.
        state.PauseTiming();
        auto document = std::make_unique<Draw2dDocument>();
        document->InitDocument();
        const int drawingID = document->AddPartDrawingFeature(nullptr);
        state.ResumeTiming();
        const int read = AcadConvert().ReadFile(path.c_str(), document.get(), &setting, drawingID);
        // A refused file gives a negative result, so this one test catches both a refusal and
        // missing features.
        if (read < count) {
            state.SkipWithError("the read fell short");
            break;
        }
        state.PauseTiming();
        // Destroyed while the clock is stopped; left to the end of the scope, the document's
        // destruction would be timed.
        document.reset();
        state.ResumeTiming();
    }
    SetFileCounters(state, path, count);
}

// dxflib alone over the same file, every entity handed to a handler that does nothing.
void BM_DxflibBareParse(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = MixFile(count);
    if (path.empty()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    for (auto _ : state) {
        // Both objects are new in each iteration, so no parser state carries over; their
        // construction is timed too.
        DL_CreationAdapter adapter;
        DL_Dxf dxf;
        if (!dxf.in(path, &adapter)) {
            state.SkipWithError("dxflib could not open the file");
            break;
        }
    }
    SetFileCounters(state, path, count);
}

} // namespace

// Two sizes a factor of ten apart show whether the time grows in proportion to the feature count.
BENCHMARK(BM_WriteDxf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDxf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxflibBareParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
