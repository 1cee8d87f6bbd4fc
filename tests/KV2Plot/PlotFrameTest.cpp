// The plot frame: where the points of a drawing land on the sheet, what part of the drawing is
// plotted and how the frame composes with the caller's graphics state.

#include "DocumentFeatureTestUtil.h"
#include "PlotSetting.h"
#include "PlotTestUtil.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

using plottest::CapsContext;
using plottest::Drawn;
using plottest::RecordingPlotManager;

namespace {

// An image at 254 dpi: ten pixels to the millimetre.
QImage Page(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    return image;
}

struct Margins {
    double left, top, right, bottom;
};

} // namespace

class PlotFrameTest : public docfeaturetest::DocumentFeatureFixture {
protected:
    // The sheet is 300 x 200 mm.
    static constexpr double kSheetWidth = 300.0;
    static constexpr double kSheetHeight = 200.0;

    void Setting(PlotScaleMode scaleMode, double scale, PlotRangeMode rangeMode, double offsetX = 0.0,
        double offsetY = 0.0)
    {
        PlotSetting setting(*doc.GetPlotSetting());
        ASSERT_EQ(setting.SetScaleMode(scaleMode), 1);
        ASSERT_EQ(setting.SetScale(scale), 1);
        ASSERT_EQ(setting.SetRangeMode(rangeMode), 1);
        ASSERT_EQ(setting.SetOffset(offsetX, offsetY), 1);
        ASSERT_EQ(doc.SetPlotSetting(setting), 1);
    }
    // Plots the paper on a sheet with the margins: the lines handed over.
    std::vector<Drawn> Plot(const Margins& m)
    {
        margins = m;
        CapsContext dc(kSheetWidth, kSheetHeight, m.left, m.top, m.right, m.bottom);
        QImage image = Page(8, 8);
        Gdiplus::Graphics graphics(&image);
        plotter.drawn.clear();
        EXPECT_EQ(plotter.PlotOut(&doc, paper, &graphics, &dc), 1);
        return plotter.drawn;
    }
    // A page point (mm from the printable top-left, Y down) measured on the sheet from its left
    // and bottom edges.
    QPointF OnSheet(const QPointF& page) const
    {
        return QPointF(page.x() + margins.left, kSheetHeight - margins.top - page.y());
    }

    RecordingPlotManager plotter;
    Margins margins = {};
};

TEST_F(PlotFrameTest, FullSizeSitsOnTheSheetsBottomEdgeShiftedByTheOffsets)
{
    AddLine(paper, 0, layerA); // (0, 0) to (10, 0)
    struct Case {
        double offsetX, offsetY;
    };
    for (const Case c : {Case{0, 0}, Case{0, 5}, Case{7, 3}}) {
        SCOPED_TRACE(testing::Message() << c.offsetX << ", " << c.offsetY);
        Setting(PlotScaleGiven, 1.0, PlotRangePaper, c.offsetX, c.offsetY);
        const std::vector<Drawn> lines = Plot({10, 12, 10, 8});
        ASSERT_EQ(lines.size(), 1u);
        const QPointF start = OnSheet(lines[0].pageStart), end = OnSheet(lines[0].pageEnd);
        EXPECT_NEAR(start.x(), c.offsetX, 1e-6);
        EXPECT_NEAR(start.y(), c.offsetY, 1e-6);
        EXPECT_NEAR(end.x(), c.offsetX + 10.0, 1e-6);
        EXPECT_NEAR(end.y(), c.offsetY, 1e-6);
    }
}

TEST_F(PlotFrameTest, FittedPaperFillsThePrintableAreaFromItsLowerLeftCorner)
{
    // The paper's diagonal, 420 x 297.
    const Line2dFeature diagonal = docfeaturetest::MakeLine(0, 0, 420, 297, layerA);
    ASSERT_GT(doc.AddFeature(&diagonal, paper, 0), 0);
    Setting(PlotScaleFit, 1.0, PlotRangePaper);
    // Equal margins, and a top margin four times the bottom one.
    for (const Margins m : {Margins{10, 10, 10, 10}, Margins{10, 20, 10, 5}}) {
        SCOPED_TRACE(m.top);
        const std::vector<Drawn> lines = Plot(m);
        ASSERT_EQ(lines.size(), 1u);
        const double across = (kSheetWidth - m.left - m.right) / 420.0;
        const double down = (kSheetHeight - m.top - m.bottom) / 297.0;
        const double s = std::min(across, down);
        const QPointF start = OnSheet(lines[0].pageStart), end = OnSheet(lines[0].pageEnd);
        EXPECT_NEAR(start.x(), m.left, 1e-6);
        EXPECT_NEAR(start.y(), m.bottom, 1e-6);
        EXPECT_NEAR(end.x(), m.left + 420.0 * s, 1e-6);
        EXPECT_NEAR(end.y(), m.bottom + 297.0 * s, 1e-6);
        // The paper's top edge reaches the printable area's top and goes no further.
        EXPECT_NEAR(end.y(), kSheetHeight - m.top, 1e-6);
    }
}

TEST_F(PlotFrameTest, OutputBoxFollowsTheRangeMode)
{
    const Line2dFeature line = docfeaturetest::MakeLine(10, 20, 50, 60, layerA);
    ASSERT_GT(doc.AddFeature(&line, paper, 0), 0);
    auto expectBox = [&](PlotRangeMode mode, double x0, double y0, double x1, double y1) {
        SCOPED_TRACE(static_cast<int>(mode));
        Setting(PlotScaleGiven, 1.0, mode);
        plotter.m_document = &doc;
        plotter.m_drawing = paper;
        Bnd_Box2d box;
        plotter.GetOutputBox(box);
        ASSERT_FALSE(box.IsVoid());
        double a, b, c, d;
        box.Get(a, b, c, d);
        EXPECT_NEAR(a, x0, 1e-9);
        EXPECT_NEAR(b, y0, 1e-9);
        EXPECT_NEAR(c, x1, 1e-9);
        EXPECT_NEAR(d, y1, 1e-9);
    };
    expectBox(PlotRangePaper, 0, 0, 420, 297);
    expectBox(PlotRangeAllFeatures, 8, 18, 52, 62);
    // Without a print range of its own the drawing plots its paper.
    expectBox(PlotRangePrintRange, 0, 0, 420, 297);
    Bnd_Box2d range;
    range.Update(100, 50, 200, 150);
    ASSERT_EQ(doc.SetDrawingPrintRange(paper->GetDrawingName(), range), 1);
    expectBox(PlotRangePrintRange, 100, 50, 200, 150);
}

TEST_F(PlotFrameTest, VisibleBoxIsThePrintableAreaInDrawingCoordinates)
{
    AddLine(paper, 0, layerA);
    Setting(PlotScaleGiven, 2.0, PlotRangePaper);
    const Margins m{10, 12, 6, 8};
    ASSERT_EQ(Plot(m).size(), 1u);
    // X = 2x - L and Y = P - T - 2y over the printable width A and height B.
    const double a = kSheetWidth - m.left - m.right, b = kSheetHeight - m.top - m.bottom;
    double x0, y0, x1, y1;
    plotter.visibleBox.Get(x0, y0, x1, y1);
    EXPECT_NEAR(x0, m.left / 2, 1e-9);
    EXPECT_NEAR(x1, (m.left + a) / 2, 1e-9);
    EXPECT_NEAR(y0, (kSheetHeight - m.top - b) / 2, 1e-9);
    EXPECT_NEAR(y1, (kSheetHeight - m.top) / 2, 1e-9);
}

TEST_F(PlotFrameTest, NothingToPlotOpensNoContainer)
{
    // No features: the features' extent is empty.
    Setting(PlotScaleGiven, 1.0, PlotRangeAllFeatures);
    CapsContext dc(kSheetWidth, kSheetHeight, 10, 10, 10, 10);
    QImage image = Page(8, 8);
    Gdiplus::Graphics graphics(&image);
    EXPECT_EQ(plotter.PlotOut(&doc, paper, &graphics, &dc), 1);
    EXPECT_EQ(plotter.PlotOut(&doc, paper, nullptr, &dc), 1);
    EXPECT_EQ(plotter.PlotOut(&doc, paper, &graphics, nullptr), 1);
    EXPECT_TRUE(plotter.drawn.empty());
    // The first state saved is the first the graphics ever gave out.
    EXPECT_EQ(graphics.Save(), 1u);
    EXPECT_EQ(plotter.m_document, nullptr);
    EXPECT_EQ(plotter.m_graphics, nullptr);
    EXPECT_EQ(plotter.m_container, 0u);
}

TEST_F(PlotFrameTest, FrameComposesWithTheCallersTransformAndClip)
{
    // At full size, page millimetres (-10, 40) to (190, 40): across the caller's clip and out
    // of it on both sides.
    const Line2dFeature across = docfeaturetest::MakeLine(0, 150, 200, 150, layerA);
    ASSERT_GT(doc.AddFeature(&across, paper, 0), 0);
    Setting(PlotScaleGiven, 1.0, PlotRangePaper);
    CapsContext dc(kSheetWidth, kSheetHeight, 10, 10, 10, 10);

    // Without a state of the caller's: the page millimetres of the line's ends.
    QImage plain = Page(8, 8);
    QPointF start, end;
    {
        Gdiplus::Graphics graphics(&plain);
        ASSERT_EQ(plotter.PlotOut(&doc, paper, &graphics, &dc), 1);
        ASSERT_EQ(plotter.drawn.size(), 1u);
        start = plotter.drawn[0].pageStart;
        end = plotter.drawn[0].pageEnd;
    }

    // A preview: millimetres, half size, moved by (20, 10), clipped to a window.
    QImage image = Page(1800, 1200);
    plotter.drawn.clear();
    {
        Gdiplus::Graphics graphics(&image);
        ASSERT_EQ(graphics.SetPageUnit(Gdiplus::UnitMillimeter), Gdiplus::Ok);
        const Gdiplus::Matrix zoom(0.5f, 0.0f, 0.0f, 0.5f, 20.0f, 10.0f);
        ASSERT_EQ(graphics.SetTransform(&zoom), Gdiplus::Ok);
        // World (0, 0)-(100, 80): pixels (200, 100)-(700, 500).
        ASSERT_EQ(graphics.SetClip(Gdiplus::RectF(0.0f, 0.0f, 100.0f, 80.0f)), Gdiplus::Ok);
        Gdiplus::RectF clipBefore;
        graphics.GetClipBounds(&clipBefore);

        ASSERT_EQ(plotter.PlotOut(&doc, paper, &graphics, &dc), 1);
        ASSERT_EQ(plotter.drawn.size(), 1u);
        auto viaCaller = [](const QPointF& page) { return (page * 0.5 + QPointF(20, 10)); };
        EXPECT_NEAR(plotter.drawn[0].pageStart.x(), viaCaller(start).x(), 1e-4);
        EXPECT_NEAR(plotter.drawn[0].pageStart.y(), viaCaller(start).y(), 1e-4);
        EXPECT_NEAR(plotter.drawn[0].pageEnd.x(), viaCaller(end).x(), 1e-4);
        EXPECT_NEAR(plotter.drawn[0].pageEnd.y(), viaCaller(end).y(), 1e-4);

        // The caller's state is back.
        Gdiplus::Matrix after;
        graphics.GetTransform(&after);
        EXPECT_TRUE(after.Equals(&zoom));
        EXPECT_EQ(graphics.GetPageUnit(), Gdiplus::UnitMillimeter);
        EXPECT_EQ(graphics.GetPageScale(), 1.0f);
        Gdiplus::RectF clipAfter;
        graphics.GetClipBounds(&clipAfter);
        EXPECT_TRUE(clipAfter.Equals(clipBefore));
    }
    // Drawn only inside the caller's clip, and drawn there.
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            (x >= 200 && x < 700 && y >= 100 && y < 500 ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}
