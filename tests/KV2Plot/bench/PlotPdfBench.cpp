// One A3 page printed to a PDF file: lines, circles, arcs, Japanese texts and polylines on the
// paper through PlotOut, against a bare painter writing the same shapes and strings. The
// counters give the file's size and its size per feature.
#include "../../KV2Core/bench/BenchGuiApplication.h"
#include "../PlotTestUtil.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "PlotSetting.h"
#include "PrinterDeviceContext.h"
#include "QtTextMeasurer.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr double kPaperWidth = 420.0;
// Height of the landscape A3 sheet in millimetres; the bare painter uses it to move its origin to
// the lower edge.
constexpr double kPaperHeight = 297.0;
constexpr double kTextHeight = 2.5;
const char* const kText = "日本語の図面";

// Where feature i stands: spread over the sheet inside a 10 mm margin.
gp_Pnt2d Place(int i)
{
    // X runs from 10.0 to 399.9 and Y from 10.0 to 279.9. Feature 100 gives 3700 and 2600 after
    // the remainders, so it stands at (380, 270). The pair repeats every 35100 features, so a run
    // of 100000 stacks some shapes exactly on others.
    return gp_Pnt2d(10.0 + (i * 37 % 3900) / 10.0, 10.0 + (i * 53 % 2700) / 10.0);
}

// Of every ten features, six lines and one each of circle, arc, text and polyline.
enum class Kind { Line, Circle, Arc, Text, Polyline };
// Depends on the index alone, so both benchmarks draw the same kind at the same place. Feature 17,
// for example, is an arc.
Kind KindOf(int i)
{
    switch (i % 10) {
    case 6:
        return Kind::Circle;
    case 7:
        return Kind::Arc;
    case 8:
        return Kind::Text;
    case 9:
        return Kind::Polyline;
    default:
        return Kind::Line;
    }
}

TColgp_SequenceOfPnt2d PolylinePoints(const gp_Pnt2d& p)
{
    // A zigzag 8 mm wide, with every second point raised by 1.5 mm: from (10, 10) it goes through
    // (12, 11.5), (14, 10) and (16, 11.5) to (18, 10).
    TColgp_SequenceOfPnt2d points;
    for (int k = 0; k < 5; ++k)
        points.Append(gp_Pnt2d(p.X() + 2.0 * k, p.Y() + (k % 2 ? 1.5 : 0.0)));
    return points;
}

void Fill(Draw2dDocument& document, int count)
{
    // Size and orientation must agree with the device mode in OpenPdf, which also asks for
    // landscape A3.
    document.SetPaperSizeType(PaperSizeA3, 0);
    document.SetPaperOrientType(PaperOrientLandscape, 0);
    const long layer = document.AddLayer(-1, "A", LayerFeatureStateEditable);
    const DrawingFeatureBase* paper = document.GetPaperFeature();
    const CString text = CStringFromUtf8(kText);
    for (int i = 0; i < count; ++i) {
        const gp_Pnt2d p = Place(i);
        std::unique_ptr<Feature2dBase> feature;
        switch (KindOf(i)) {
        case Kind::Line: {
            auto line = std::make_unique<Line2dFeature>();
            line->SetPoint(p, gp_Pnt2d(p.X() + 5.0, p.Y() + 3.0));
            feature = std::move(line);
            break;
        }
        case Kind::Circle: {
            auto circle = std::make_unique<Circle2dFeature>();
            circle->SetCenterPoint(p);
            circle->SetRadius(3.0);
            feature = std::move(circle);
            break;
        }
        case Kind::Arc: {
            auto arc = std::make_unique<Arc2dFeature>();
            arc->SetCenterPoint(p);
            arc->SetRadius(4.0);
            // From 30 to 200 degrees, a sweep of 170; the bare painter's arc has to match it.
            arc->SetAngle(30.0, 200.0);
            feature = std::move(arc);
            break;
        }
        case Kind::Text: {
            auto t = std::make_unique<Text2dFeature>();
            t->SetText(text);
            t->SetPoint(p);
            t->SetTextHeight(kTextHeight);
            feature = std::move(t);
            break;
        }
        case Kind::Polyline: {
            auto polyline = std::make_unique<Polyline2dFeature>();
            polyline->SetPointArray(PolylinePoints(p));
            feature = std::move(polyline);
            break;
        }
        }
        feature->SetLayerID(layer);
        // The local unique_ptr still owns the feature and deletes it at the end of the round. The
        // result is not looked at here; the benchmark compares the feature count after filling.
        document.AddFeature(feature.get(), paper, 0);
    }
}

// Returns null when no context can be made. Otherwise the caller must release it with DeleteDC.
HDC OpenPdf(const QString& path)
{
    const std::vector<BYTE> mode = plottest::Record(DMPAPER_A3, DMORIENT_LANDSCAPE);
    return CreateDCA("PDF", "PDF", path.toUtf8().constData(), reinterpret_cast<const DEVMODEA*>(mode.data()));
}

void Report(benchmark::State& state, const QString& path)
{
    // Must run while the temporary folder still exists. Each iteration writes to the same path, so
    // this is the size of the last file, whereas the items cover all iterations: 3 rounds of 10000
    // features count as 30000.
    const double bytes = static_cast<double>(QFileInfo(path).size());
    state.counters["pdf_bytes"] = bytes;
    state.counters["bytes_per_feature"] = bytes / static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Filling the document and setting up the plot stay outside the timed loop. Each iteration times
// opening the printer, plotting, ending the job and releasing the context.
void BM_PlotOutPdf(benchmark::State& state)
{
    EnsureGuiApplication();
    Draw2dDocument document;
    Fill(document, static_cast<int>(state.range(0)));
    // A feature that failed to be added would make the run look faster and the file smaller, so a
    // short count stops the benchmark.
    if (document.GetFeatureCount() != state.range(0)) {
        state.SkipWithError("the drawing was not filled");
        return;
    }
    PlotSetting setting(*document.GetPlotSetting());
    setting.SetScaleMode(PlotScaleGiven);
    setting.SetScale(1.0);
    setting.SetRangeMode(PlotRangePaper);
    document.SetPlotSetting(setting);
    QTemporaryDir folder;
    const QString path = folder.filePath("plot.pdf");
    PlotManager plotter;
    for (auto _ : state) {
        HDC dc = OpenPdf(path);
        if (dc == nullptr) {
            state.SkipWithError("no PDF printer");
            return;
        }
        {
            // The job ends, and the file is written, when the graphics goes.
            Gdiplus::Graphics graphics(dc);
            benchmark::DoNotOptimize(plotter.PlotOut(&document, document.GetPaperFeature(), &graphics, dc));
        }
        // Comes after the inner block, because the graphics draws on this context and must be gone
        // before it is deleted.
        DeleteDC(dc);
    }
    Report(state, path);
}
// The iteration count is fixed at 3 instead of being chosen by the library. Two sizes a factor of
// ten apart show how time and bytes per feature grow.
BENCHMARK(BM_PlotOutPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same shapes and strings straight from a painter, in millimetres from the sheet's
// lower-left corner, texts in the face the plot resolves.
void BM_BarePainterPdf(benchmark::State& state)
{
    EnsureGuiApplication();
    const int count = static_cast<int>(state.range(0));
    // Resolved once, outside the timed loop, so the font lookup is not counted.
    const QString family = QtTextMeasurer::ResolveFamily(CStringFromUtf8("ＭＳ ゴシック"));
    const QString text = QString::fromUtf8(kText);
    QTemporaryDir folder;
    const QString path = folder.filePath("bare.pdf");
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A3));
        printer.setPageOrientation(QPageLayout::Landscape);
        // Puts the painter's origin at the corner of the sheet instead of the printable area,
        // which the transform below relies on.
        printer.setFullPage(true);
        QPainter painter(&printer);
        const double dots = printer.resolution() / 25.4;
        // Qt applies the left factor first: millimetres become dots with Y flipped, then the
        // origin moves down by the sheet height. So Y = 0 falls on the lower edge and Y = 297 on
        // the upper.
        const QTransform toPage = QTransform::fromScale(dots, -dots) * QTransform::fromTranslate(0.0, kPaperHeight * dots);
        painter.setTransform(toPage);
        // The width goes through the transform too, so it means 0.25 mm and not a quarter of a
        // dot.
        QPen pen(Qt::black, 0.25);
        painter.setPen(pen);
        QFont font(family);
        // Pixel sizes are whole numbers, so 2.5 cannot be set directly. The font is made 1000 high
        // and scaled by 0.0025 when drawn.
        font.setPixelSize(1000);
        for (int i = 0; i < count; ++i) {
            const gp_Pnt2d p = Place(i);
            const QPointF at(p.X(), p.Y());
            switch (KindOf(i)) {
            case Kind::Line:
                painter.drawLine(at, at + QPointF(5.0, 3.0));
                break;
            case Kind::Circle:
                painter.drawEllipse(at, 3.0, 3.0);
                break;
            case Kind::Arc: {
                QPainterPath arc;
                const QRectF box(at.x() - 4.0, at.y() - 4.0, 8.0, 8.0);
                // Qt counts angles counter-clockwise with Y pointing down; the flipped Y reverses
                // that, so start and sweep are negated. -30 and -170 here appear as 30 to 200
                // degrees on the sheet.
                arc.arcMoveTo(box, -30.0);
                arc.arcTo(box, -30.0, -170.0);
                painter.drawPath(arc);
                break;
            }
            case Kind::Text:
                painter.save();
                painter.translate(at);
                // The negative Y factor undoes the page's flip, without which the text would be
                // mirrored. The surrounding save and restore keep this scale and shift away from
                // the next shape.
                painter.scale(kTextHeight / 1000.0, -kTextHeight / 1000.0);
                painter.setFont(font);
                painter.drawText(QPointF(0.0, 0.0), text);
                painter.restore();
                break;
            case Kind::Polyline: {
                const TColgp_SequenceOfPnt2d points = PolylinePoints(p);
                QPolygonF polygon;
                // The sequence counts from 1 to Length, unlike the polygon.
                for (int k = 1; k <= points.Length(); ++k)
                    polygon << QPointF(points.Value(k).X(), points.Value(k).Y());
                painter.drawPolyline(polygon);
                break;
            }
            }
        }
        // Ending the painter finishes the print job, so writing the file falls inside the timed
        // loop, as it does in the plot benchmark.
        painter.end();
    }
    Report(state, path);
}
BENCHMARK(BM_BarePainterPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
