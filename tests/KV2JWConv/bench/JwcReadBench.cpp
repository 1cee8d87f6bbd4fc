// A JWC drawing of 10^5 records (60 % lines, 20 % arcs, 10 % texts, 10 % points) read and
// converted into a fresh document; the rate is in records per second.
#include "../JwTestFile.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "JWConvert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string MakeDrawing(int records)
{
    jwtest::JwcFile jwc;
    for (int i = 0; i < records; ++i) {
        // The records lie on a grid 1000 wide with a spacing of 1, so record 2345 is at (345, 2).
        const float x = static_cast<float>(i % 1000);
        const float y = static_cast<float>(i / 1000);
        const int layer = i % 64;
        // Remainders 0 to 5 fall to the default case and give the 60 % of lines.
        switch (i % 10) {
        case 6:
        case 7: {
            jwtest::Arc arc;
            arc.cx = x;
            arc.cy = y;
            arc.radius = 0.4f;
            // Odd records are arcs from 30 to 120 degrees and even ones go all the way round. The
            // flatness below changes in pairs, so each of the two kinds occurs with both values.
            arc.start = i % 2 ? 30 : 0;
            arc.end = i % 2 ? 120 : 360;
            arc.flatness = i % 4 < 2 ? 10000 : 5000;
            arc.layer = layer;
            jwc.arcs.push_back(arc);
            break;
        }
        case 8: {
            jwtest::Text text;
            text.x1 = x;
            text.y1 = y;
            text.x2 = x + 1;
            text.y2 = y;
            text.text = "T" + std::to_string(i);
            text.layer = layer;
            jwc.texts.push_back(text);
            break;
        }
        case 9: {
            jwtest::Point point;
            point.x = x;
            point.y = y;
            point.layer = layer;
            // Half of the points get the flag: 9, 29 and 49 have it, 19, 39 and 59 do not.
            point.flags = i % 20 == 9 ? 0x40 : 0;
            jwc.points.push_back(point);
            break;
        }
        default: {
            jwtest::Line line;
            line.x1 = x;
            line.y1 = y;
            line.x2 = x + 0.5f;
            line.y2 = y + 0.5f;
            line.layer = layer;
            line.pen = 1 + i % 6;
            jwc.lines.push_back(line);
        }
        }
    }
    return jwc.Bytes();
}

void BM_ReadAndConvertJwc(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    // The folder and the drawing in it are removed when this object goes out of scope, so it has
    // to live until the last iteration is done.
    QTemporaryDir folder;
    const QString path = folder.filePath("bench.jwc");
    {
        // The inner block closes the file, so all bytes are written out before the converter opens
        // it by path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const std::string bytes = MakeDrawing(records);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const CString cpPath = CStringFromUtf8(path.toStdString());
    {
        // Warm-up: the file in the page cache, the allocator grown.
        Draw2dDocument document;
        JWConvert().ReadJWCFile(cpPath, &document, 0);
    }
    for (auto _ : state) {
        // A fresh document for each pass keeps the features of earlier passes from adding up,
        // which would also make the count check below meaningless.
        Draw2dDocument document;
        JWConvert convert;
        const int result = convert.ReadJWCFile(cpPath, &document, 0);
        // A drawing read in part would look fast, so fewer features than records end the run with
        // an error instead of a rate.
        if (result != 1 || document.GetFeatureCount() < records) {
            state.SkipWithError("the drawing did not read");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * records);
}

} // namespace

// The two sizes show whether the time grows in step with the number of records. The number of
// passes is fixed, so the library does not choose its own.
BENCHMARK(BM_ReadAndConvertJwc)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
