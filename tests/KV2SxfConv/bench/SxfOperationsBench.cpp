// Writing and reading feature-comment files through the operations, in the mix of the DXF
// benchmark: of every ten features six lines, a circle, an arc, a text and a polyline of four
// vertices, feature i on layer i % 8 of eight.
#include "SxfFeatureComment.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace {

std::string TempFolder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/kv2-sxf-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// Writes the mixed drawing of `count` features; false at the first refusal.
bool WriteMix(const std::string& path, int count)
{
    char author[kSxfWriteTextSize] = "bench";
    char organisation[kSxfWriteTextSize] = "";
    char translator[kSxfWriteTextSize] = "KV!! Kelvaro";
    if (SXFopen_part21(path.c_str(), 1, 1e-7, 1e-12, 0.0, 2, 1, author, organisation, translator, nullptr) != 0)
        return false;
    for (int i = 0; i < 8; ++i) {
        SxfLayerRecord layer;
        std::snprintf(layer.name, sizeof(layer.name), "B%d", i);
        SXFwrite_table(SxfTableLayer, &layer);
    }
    SxfPredefinedColourRecord colour;
    SxfCopyText(colour.name, "black");
    const int black = SXFwrite_table(SxfTablePredefinedColour, &colour);
    SxfPredefinedLineTypeRecord type;
    SxfCopyText(type.name, "continuous");
    const int continuous = SXFwrite_table(SxfTablePredefinedLineType, &type);
    SxfLineWidthRecord width;
    width.width = 0.25;
    const int thin = SXFwrite_table(SxfTableLineWidth, &width);
    SxfTextFontRecord font;
    SxfCopyText(font.name, "font");
    const int fontCode = SXFwrite_table(SxfTableTextFont, &font);
    SxfSheetRecord sheet;
    SxfCopyText(sheet.name, "bench");
    sheet.sizeCode = 3;
    sheet.orientation = 1;
    sheet.width = 420;
    sheet.height = 297;
    SXFwrite_assembly_name(SxfAssemblySheet, &sheet);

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
        const double x = (i % 1000) * 0.4;
        const double y = (i / 1000) * 0.3;
        const SxfAttributes attributes{i % 8 + 1, black, continuous, thin};
        int result = 0;
        switch (i % 10) {
        case 6:
            circle.attributes = attributes;
            circle.centerX = x;
            circle.centerY = y;
            circle.radius = 0.1;
            result = SXFwrite_next_feature("CIRCLE", &circle);
            break;
        case 7:
            arc.attributes = attributes;
            arc.centerX = x;
            arc.centerY = y;
            arc.radius = 0.1;
            arc.startAngle = 10;
            arc.endAngle = 120;
            result = SXFwrite_next_feature("ARC", &arc);
            break;
        case 8:
            text.layer = attributes.layer;
            text.colour = black;
            text.text.x = x;
            text.text.y = y;
            result = SXFwrite_next_feature("TEXT", &text);
            break;
        case 9:
            polyline.attributes = attributes;
            for (int k = 0; k < 4; ++k) {
                polyline.xValues[k] = x + 0.1 * k;
                polyline.yValues[k] = y + 0.1 * (k % 2);
            }
            result = SXFwrite_next_feature("POLYLINE", &polyline);
            break;
        default:
            line.attributes = attributes;
            line.startX = x;
            line.startY = y;
            line.endX = x + 0.3;
            line.endY = y + 0.2;
            result = SXFwrite_next_feature("LINE", &line);
            break;
        }
        if (result < 0)
            return false;
    }
    return SXFclose_part21() == 0;
}

// Reads every record of the open file and frees it; the number of features read.
long ReadAll(const std::string& path)
{
    char texts[4][kSxfHeaderTextSize];
    if (SXFopen_part21(path.c_str(), 0, 0.00001, 1e-12, 0.0, 2, 1, texts[0], texts[1], texts[2], texts[3]) != 0)
        return -1;
    for (int table = SxfTableLayer; table <= SxfTableTextFont; ++table) {
        SxfRecordPtr entry = SxfRecordPtr::New(SxfKindOfTable(table));
        for (int end = 0; !end;)
            if (SXFread_table(table, entry.Get(), &end) < 0)
                break;
    }
    long features = 0;
    for (int type : {SxfAssemblyCurve, SxfAssemblyFigure, SxfAssemblySheet}) {
        for (int end = 0; !end;) {
            void* record = nullptr;
            if (SXFread_assembly_name(type, &record, &end) < 0)
                break;
            SXFdelete_assembly(type, record);
            for (int featureEnd = 0; !featureEnd;) {
                char name[kSxfFeatureNameSize];
                void* feature = nullptr;
                if (SXFread_next_feature(name, &feature, &featureEnd) <= 0)
                    break;
                SXFdelete_feature(name, feature);
                ++features;
            }
        }
    }
    SXFclose_part21();
    return features;
}

void BM_WriteMix(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = TempFolder() + "/write.sfc";
    for (auto _ : state) {
        if (!WriteMix(path, count)) {
            state.SkipWithError("the write was refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    ::unlink(path.c_str());
}

void BM_ReadMix(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = TempFolder() + "/read-" + std::to_string(count) + ".sfc";
    if (!WriteMix(path, count)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    for (auto _ : state) {
        if (ReadAll(path) != count) {
            state.SkipWithError("the file did not read back whole");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    ::unlink(path.c_str());
}

} // namespace

BENCHMARK(BM_WriteMix)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadMix)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
