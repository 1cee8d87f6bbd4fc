// Painting texts as glyph outlines against the painter's own text drawing of the same strings
// in the same face and size: 10^4 texts of ten Japanese characters on a 1920 × 1080 view.
#include "Cp932.h"
#include "DeviceContext.h"
#include "GraphicManager.h"
#include "QtTextMeasurer.h"
#include "BenchGuiApplication.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// 4 pixels per millimetre and texts 3.5 mm high: 14-pixel characters.
constexpr double kPixelsPerUnit = 4.0;
constexpr double kTextHeight = 3.5;

// Holds each string in both forms, so neither benchmark converts text inside its timed loop.
struct Placed {
    CString text;
    QString qtext;
    gp_Pnt2d point;
};

// Ten different ten-character strings on a grid over the view.
std::vector<Placed> MakeTexts(int count)
{
    // Both conversions below read these literals as UTF-8, so the source must be compiled with
    // that encoding.
    const char* lines[] = {"図面名称部品番号材質", "寸法公差表面処理指示", "組立図詳細断面矢視図", "溶接記号仕上記号注記",
        "承認設計製図検図日付", "第一角法尺度単位備考", "外形寸法取付穴位置図", "加工工程検査基準書類",
        "品質管理番号改訂履歴", "電気配線系統図配管図"};
    std::vector<Placed> texts(count);
    const double w = kWidth / kPixelsPerUnit, h = kHeight / kPixelsPerUnit;
    for (int i = 0; i < count; ++i) {
        texts[i].text = CStringFromUtf8(lines[i % 10]);
        texts[i].qtext = QString::fromUtf8(lines[i % 10]);
        // The view is 480 × 270 units. The wrap keeps x in [0, 440) and y in [1, 266), leaving
        // room for a text at the right and top edges. For i = 12, 447.6 wraps to x = 7.6, and y =
        // 140.4 + 1 = 141.4.
        texts[i].point = gp_Pnt2d(std::fmod(i * 37.3, w - 40.0), std::fmod(i * 11.7, h - 5.0) + 1.0);
    }
    return texts;
}

void BM_DrawText(benchmark::State& state)
{
    // Qt needs the application object before it can use fonts.
    EnsureGuiApplication();
    const std::vector<Placed> texts = MakeTexts(static_cast<int>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    DeviceContext dc(&image);
    GraphicManager gm;
    gm.SetDeviceSize(kWidth, kHeight);
    gm.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(kWidth / kPixelsPerUnit, kHeight / kPixelsPerUnit));
    const CString face = CStringFromUtf8("ＭＳ ゴシック");
    for (auto _ : state) {
        // Clearing is timed in both benchmarks, so it adds the same work to each.
        image.fill(Qt::white);
        gm.BeginDraw(&dc);
        for (const Placed& t : texts)
            gm.DrawText(0x000000, 255, t.text, t.point, LocateBottomLeft, 0, 0, TextOrientHorizontal, 0.0, face,
                kTextHeight, 1.0, 0.0, 0.0, 0, 0.0, 0, 0, 0, 0);
        gm.EndDraw();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The warm-up keeps work done only on first use, such as loading the face, out of the measured
// passes.
BENCHMARK(BM_DrawText)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

void BM_QPainterDrawText(benchmark::State& state)
{
    EnsureGuiApplication();
    const std::vector<Placed> texts = MakeTexts(static_cast<int>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QFont font(QtTextMeasurer::ResolveFamily(CStringFromUtf8("ＭＳ ゴシック")));
    // Pixel sizes are whole numbers: 3.5 × 4 gives exactly 14, but a height of 3.6 would be cut
    // from 14.4 to 14.
    font.setPixelSize(static_cast<int>(kTextHeight * kPixelsPerUnit));
    for (auto _ : state) {
        image.fill(Qt::white);
        // A new painter starts with default state, so hint, font and pen are set again in each
        // pass.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(font);
        p.setPen(Qt::black);
        // Qt's y runs downwards, so it is flipped: y = 1 lands at pixel row 1080 - 4 = 1076.
        for (const Placed& t : texts)
            p.drawText(QPointF(t.point.X() * kPixelsPerUnit, kHeight - t.point.Y() * kPixelsPerUnit), t.qtext);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QPainterDrawText)->Arg(10000)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

} // namespace
