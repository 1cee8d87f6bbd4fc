// Writing and reading SXF files through the operations of both sets (feature comments and
// AP202), in the mix of the DXF benchmark: of every ten features six lines, a circle, an arc, a
// text and a polyline of four vertices, feature i on layer i % 8 of eight.
#include "Draw2dDocument.h"
#include "SXFSetting.h"
#include "SxfAP202.h"
#include "SxfFileConverter.h"
#include "SxfFeatureComment.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The operations of one set.
struct Ops {
    const char* extension;
    int mode;
    // The second argument is 1 when WriteMix opens a file and 0 when ReadAll does; the seventh
    // takes the mode of the set. The writer fills three text buffers and passes null for the
    // fourth, the reader hands over four.
    int (*open)(const char*, int, double, double, double, int, int, char*, char*, char*, char*, const char*);
    int (*readTable)(int, void*, int*);
    int (*writeTable)(int, const void*);
    int (*readAssemblyName)(int, void**, int*);
    int (*writeAssemblyName)(int, const void*);
    int (*readNextFeature)(char*, void**, int*);
    int (*writeNextFeature)(const char*, const void*);
    // The record comes as a bare pointer, so the feature name that was read with it has to be
    // passed along to free it.
    int (*deleteFeature)(const char*, void*);
    int (*deleteAssembly)(int, void*);
    int (*close)();
};

// The entries are matched to the fields of Ops by position. writeTable and writeAssemblyName have
// the same signature, so swapping those two would still compile.
const Ops kFeatureComments{"sfc", 1, SXFopen_part21, SXFread_table, SXFwrite_table, SXFread_assembly_name, SXFwrite_assembly_name,
    SXFread_next_feature, SXFwrite_next_feature, SXFdelete_feature, SXFdelete_assembly, SXFclose_part21};
const Ops kAP202{"p21", 2, SXFopen_AP202, SXFread_table_AP202, SXFwrite_table_AP202, SXFread_assembly_name_AP202,
    SXFwrite_assembly_name_AP202, SXFread_next_feature_AP202, SXFwrite_next_feature_AP202, SXFdelete_feature_AP202,
    SXFdelete_assembly_AP202, SXFclose_AP202};

std::string TempFolder()
{
    // The initialiser runs once, on the first call, so the benchmarks of one process share a
    // folder. mkdtemp replaces the X characters in place, which is why the pattern is a writable
    // array, and the result is copied into a string before that array goes away. If no folder can
    // be made, the files go straight into /tmp.
    static std::string folder = [] {
        char pattern[] = "/tmp/kv2-sxf-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// Writes the mixed drawing of `count` features; false at the first refusal.
bool WriteMix(const Ops& ops, const std::string& path, int count)
{
    char author[kSxfWriteTextSize] = "bench";
    char organisation[kSxfWriteTextSize] = "";
    char translator[kSxfWriteTextSize] = "KV!! Kelvaro";
    if (ops.open(path.c_str(), 1, 1e-7, 1e-12, 0.0, 2, ops.mode, author, organisation, translator, nullptr, nullptr) != 0)
        return false;
    // The codes returned here are not kept: the features below refer to the layers as 1 to 8,
    // which relies on this loop running first and in this order. The colour, line type, width and
    // font codes are taken from the return values instead.
    for (int i = 0; i < 8; ++i) {
        SxfLayerRecord layer;
        std::snprintf(layer.name, sizeof(layer.name), "B%d", i);
        ops.writeTable(SxfTableLayer, &layer);
    }
    SxfPredefinedColourRecord colour;
    SxfCopyText(colour.name, "black");
    const int black = ops.writeTable(SxfTablePredefinedColour, &colour);
    SxfPredefinedLineTypeRecord type;
    SxfCopyText(type.name, "continuous");
    const int continuous = ops.writeTable(SxfTablePredefinedLineType, &type);
    SxfLineWidthRecord width;
    width.width = 0.25;
    const int thin = ops.writeTable(SxfTableLineWidth, &width);
    SxfTextFontRecord font;
    SxfCopyText(font.name, "font");
    const int fontCode = ops.writeTable(SxfTableTextFont, &font);
    SxfSheetRecord sheet;
    SxfCopyText(sheet.name, "bench");
    sheet.sizeCode = 3;
    sheet.orientation = 1;
    sheet.width = 420;
    sheet.height = 297;
    // The sheet is written before the features because ReadAll reaches features only through the
    // assembly they belong to.
    ops.writeAssemblyName(SxfAssemblySheet, &sheet);

    // One record of each kind is reused for the whole run. What stays the same is set before the
    // loop, so an iteration changes only the attributes and the geometry.
    SxfLineRecord line;
    SxfCircleRecord circle;
    SxfArcRecord arc;
    SxfTextRecord text;
    SxfPolylineRecord polyline;
    polyline.pointCount = 4;
    polyline.xValues.SetSize(4);
    polyline.yValues.SetSize(4);
    SxfCopyText(text.text.string, "KV2 text");
    text.text.font = fontCode;
    text.text.height = 5;
    text.text.width = 20;
    for (int i = 0; i < count; ++i) {
        // Features fill rows of 1000, the row coming from an integer division: i = 2503 gives x =
        // 503 * 0.4 = 201.2 and y = 2 * 0.3 = 0.6. At 100000 features x ends at 399.6 and y at
        // 29.7, inside the 420 by 297 sheet.
        const double x = (i % 1000) * 0.4;
        const double y = (i / 1000) * 0.3;
        // Table codes start at 1, hence the + 1: feature 13 gets 13 % 8 + 1 = 6, the layer named
        // B5.
        const SxfAttributes attributes{i % 8 + 1, black, continuous, thin};
        int result = 0;
        switch (i % 10) {
        case 6:
            circle.attributes = attributes;
            circle.centerX = x;
            circle.centerY = y;
            circle.radius = 0.1;
            result = ops.writeNextFeature("CIRCLE", &circle);
            break;
        case 7:
            arc.attributes = attributes;
            arc.centerX = x;
            arc.centerY = y;
            arc.radius = 0.1;
            arc.startAngle = 10;
            arc.endAngle = 120;
            result = ops.writeNextFeature("ARC", &arc);
            break;
        case 8:
            // The text record takes its layer and colour directly, with no line type or width.
            text.layer = attributes.layer;
            text.colour = black;
            text.text.x = x;
            text.text.y = y;
            result = ops.writeNextFeature("TEXT", &text);
            break;
        case 9:
            polyline.attributes = attributes;
            for (int k = 0; k < 4; ++k) {
                polyline.xValues[k] = x + 0.1 * k;
                // The y offsets run 0, 0.1, 0, 0.1, so the polyline is a zigzag and its vertices
                // do not fall on one line.
                polyline.yValues[k] = y + 0.1 * (k % 2);
            }
            result = ops.writeNextFeature("POLYLINE", &polyline);
            break;
        default:
            line.attributes = attributes;
            line.startX = x;
            line.startY = y;
            line.endX = x + 0.3;
            line.endY = y + 0.2;
            result = ops.writeNextFeature("LINE", &line);
            break;
        }
        if (result < 0)
            return false;
    }
    // A close that does not return 0 also counts as a failed write.
    return ops.close() == 0;
}

// Reads every record of the open file and frees it; the number of features read.
long ReadAll(const Ops& ops, const std::string& path)
{
    char texts[4][kSxfHeaderTextSize];
    if (ops.open(path.c_str(), 0, 0.00001, 1e-12, 0.0, 2, ops.mode, texts[0], texts[1], texts[2], texts[3], nullptr) != 0)
        return -1;
    // Stepping through the tables by number needs the enumerators from layer to text font to be
    // consecutive. One record per table is reused for its entries.
    for (int table = SxfTableLayer; table <= SxfTableTextFont; ++table) {
        SxfRecordPtr entry = SxfRecordPtr::New(SxfKindOfTable(table));
        for (int end = 0; !end;)
            if (ops.readTable(table, entry.Get(), &end) < 0)
                break;
    }
    long features = 0;
    for (int type : {SxfAssemblyCurve, SxfAssemblyFigure, SxfAssemblySheet}) {
        // The end flag is tested only after the body has run, so an assembly delivered by the same
        // call that sets the flag is still handled. The feature loop below works the same way.
        for (int end = 0; !end;) {
            void* record = nullptr;
            if (ops.readAssemblyName(type, &record, &end) < 0)
                break;
            // The assembly record can go at once, since reading its features does not use it.
            ops.deleteAssembly(type, record);
            for (int featureEnd = 0; !featureEnd;) {
                char name[kSxfFeatureNameSize];
                void* feature = nullptr;
                // Zero ends this loop too, whereas the table and assembly loops stop early only on
                // a negative result.
                if (ops.readNextFeature(name, &feature, &featureEnd) <= 0)
                    break;
                ops.deleteFeature(name, feature);
                ++features;
            }
        }
    }
    ops.close();
    // A read that breaks off midway does not give -1 but a smaller number, so the caller has to
    // compare it with the count it expects.
    return features;
}

// Bytes of the file written for the records, per record.
double BytesPerRecord(const std::string& path, int count)
{
    struct stat st { };
    // The size includes the header and tables, so their share per record shrinks as the count
    // grows. A missing file or a count of zero gives 0.
    return ::stat(path.c_str(), &st) == 0 && count > 0 ? static_cast<double>(st.st_size) / count : 0.0;
}

void WriteMixOf(benchmark::State& state, const Ops& ops)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = TempFolder() + "/write." + ops.extension;
    for (auto _ : state) {
        if (!WriteMix(ops, path, count)) {
            // SkipWithError does not leave the loop by itself, so the break is needed.
            state.SkipWithError("the write was refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["bytes_per_record"] = BytesPerRecord(path, count);
    ::unlink(path.c_str());
}

void ReadMixOf(benchmark::State& state, const Ops& ops)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = TempFolder() + "/read-" + std::to_string(count) + "." + ops.extension;
    // The file is written once, before the timed loop, so only reading is measured.
    if (!WriteMix(ops, path, count)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    for (auto _ : state) {
        if (ReadAll(ops, path) != count) {
            state.SkipWithError("the file did not read back whole");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["bytes_per_record"] = BytesPerRecord(path, count);
    ::unlink(path.c_str());
}

void BM_WriteMix(benchmark::State& state)
{
    WriteMixOf(state, kFeatureComments);
}

void BM_ReadMix(benchmark::State& state)
{
    ReadMixOf(state, kFeatureComments);
}

void BM_WriteMixAP202(benchmark::State& state)
{
    WriteMixOf(state, kAP202);
}

void BM_ReadMixAP202(benchmark::State& state)
{
    ReadMixOf(state, kAP202);
}

// The same mix read into a fresh document through the converter.
void ConverterReadMixOf(benchmark::State& state, const Ops& ops)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = TempFolder() + "/convert-" + std::to_string(count) + "." + ops.extension;
    if (!WriteMix(ops, path, count)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    for (auto _ : state) {
        // Building the document is kept out of the measured time; the setting and the conversion
        // are inside it.
        state.PauseTiming();
        auto document = std::make_unique<Draw2dDocument>();
        state.ResumeTiming();
        SXFSetting setting;
        CString error;
        // The count is looked at only when ReadFile did not fail, and it expects one document
        // feature for each record written.
        if (SxfFileConverter().ReadFile(path.c_str(), document.get(), setting, error) < 0
            || document->GetFeatureCount() != count) {
            state.SkipWithError("the file did not come in whole");
            break;
        }
        state.PauseTiming();
        // The document is freed here explicitly, because at the end of the scope its destructor
        // would run with the clock going again.
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    ::unlink(path.c_str());
}

void BM_ConverterReadMix(benchmark::State& state)
{
    ConverterReadMixOf(state, kFeatureComments);
}

void BM_ConverterReadMixAP202(benchmark::State& state)
{
    ConverterReadMixOf(state, kAP202);
}

} // namespace

// The converter runs use a fixed three iterations, while the plain operations below repeat for at
// least one second. Each Arg is the feature count that arrives as state.range(0).
BENCHMARK(BM_ConverterReadMix)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConverterReadMixAP202)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteMix)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadMix)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WriteMixAP202)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadMixAP202)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
