// Fixtures of the plot's drawing tests: a paint device that records every painter call with
// its pen, brush and transform, and a plot manager framed on a small sheet whose drawing
// routines and primitives the tests call directly.
#pragma once

#include "DocumentFeatureTestUtil.h"
#include "Graphics.h"
#include "PlotManager.h"
#include "PlotSetting.h"
#include "PlotTestUtil.h"

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>

#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <climits>
#include <memory>
#include <vector>

namespace plottest {

// One painter call as the engine received it. Lines and polygons are kept as paths too; the
// path is in the painter's own coordinates, which the transform takes to device pixels. A text
// item keeps the outlines of its glyphs at their places, and its font.
struct PaintCall {
    enum Kind { Path, Lines, Polygon, Image, Text };
    Kind kind;
    QPainterPath path;
    QPen pen;
    QBrush brush;
    QTransform transform;
    QRectF target;
    QImage image;
    QFont font;
};

// A clip the engine was given: a path (in device pixels) or a region of rectangles.
struct ClipCall {
    bool isPath;
    QPainterPath path;
    int rectangles;
    Qt::ClipOperation operation;
};

// Logs the calls; every feature is announced, so the painter hands over paths, lines,
// polygons and images as they are, under their transform.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyClipPath)
            clips.push_back({true, state.transform().map(state.clipPath()), 0, state.clipOperation()});
        if (state.state() & DirtyClipRegion)
            clips.push_back({false, QPainterPath(), static_cast<int>(state.clipRegion().rectCount()),
                state.clipOperation()});
    }
    void drawPath(const QPainterPath& path) override
    {
        // The outlines of a text item arrive as one path while the item is drawn.
        if (m_textItem) {
            calls.back().path = path;
            calls.back().brush = m_brush;
            calls.back().transform = m_transform;
            return;
        }
        Add(PaintCall::Path).path = path;
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        Add(PaintCall::Text).font = item.font();
        m_textItem = true;
        QPaintEngine::drawTextItem(p, item);
        m_textItem = false;
    }
    void drawLines(const QLineF* lines, int count) override
    {
        PaintCall& call = Add(PaintCall::Lines);
        for (int i = 0; i < count; ++i) {
            call.path.moveTo(lines[i].p1());
            call.path.lineTo(lines[i].p2());
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        PaintCall& call = Add(mode == PolylineMode ? PaintCall::Lines : PaintCall::Polygon);
        call.path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode)
            call.path.closeSubpath();
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF&) override
    {
        PaintCall& call = Add(PaintCall::Image);
        call.target = target;
        call.image = pixmap.toImage();
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
    {
        PaintCall& call = Add(PaintCall::Image);
        call.target = target;
        call.image = image;
    }

    std::vector<PaintCall> calls;

private:
    PaintCall& Add(PaintCall::Kind kind)
    {
        calls.push_back({kind, QPainterPath(), m_pen, m_brush, m_transform, QRectF(), QImage(), QFont()});
        return calls.back();
    }

public:
    std::vector<ClipCall> clips;

private:
    bool m_textItem = false;

    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
};

// A device of the given pixels at 254 dpi (ten to the millimetre) that only records.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(int width, int height)
        : m_width(width), m_height(height)
    {
    }
    ~RecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &engine; }

    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmWidthMM:
            return m_width / 10;
        case PdmHeightMM:
            return m_height / 10;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 254;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    int m_width;
    int m_height;
};

// The plot manager with its pens, primitives and routines open to the tests.
class OpenPlotManager : public PlotManager {
public:
    using PlotManager::AddPath;
    using PlotManager::ConvertColor;
    using PlotManager::CreateHatchBrush;
    using PlotManager::CreatePath;
    using PlotManager::CreatePen;
    using PlotManager::CreateRegion;
    using PlotManager::CreateSolidBrush;
    using PlotManager::DrawArc;
    using PlotManager::DrawArcFeature;
    using PlotManager::DrawArrowFeature;
    using PlotManager::DrawBSplineCurveFeature;
    using PlotManager::DrawCircle;
    using PlotManager::DrawCircleFeature;
    using PlotManager::DrawEllipse;
    using PlotManager::DrawEllipseArc;
    using PlotManager::DrawEllipseArcFeature;
    using PlotManager::DrawEllipseFeature;
    using PlotManager::DrawHatchFeature;
    using PlotManager::DrawLinePatternHatchFeature;
    using PlotManager::DrawShapePatternHatchFeature;
    using PlotManager::DrawTextFeature;
    using PlotManager::DrawImageFeature;
    using PlotManager::DrawInfiniteLine;
    using PlotManager::DrawLine;
    using PlotManager::DrawLineFeature;
    using PlotManager::DrawOleObjectFeature;
    using PlotManager::DrawPointMarkerFeature;
    using PlotManager::DrawPolyline;
    using PlotManager::DrawRegionFeature;
    using PlotManager::DrawSemiInfiniteLine;
    using PlotManager::FillEllipse;
    using PlotManager::FillPolygon;
    using PlotManager::FillRegion;

    // Opens the frame of the drawing on the graphics: 1 when framed.
    int Frame(const Draw2dDocument* document, const DrawingFeatureBase* drawing, Gdiplus::Graphics* graphics,
        HDC deviceContext)
    {
        m_document = document;
        m_drawing = drawing;
        return BeginPlotOut(graphics, deviceContext);
    }
    void Unframe()
    {
        EndPlotOut();
        m_document = nullptr;
        m_drawing = nullptr;
    }
    const Bnd_Box2d& VisibleBox() const { return m_visibleBox; }
};

// A document plotted at scale 1 on a 40 x 30 mm sheet without margins, so that the drawing's
// (0, 0) to (40, 30) is the visible box, onto a recording device of 400 x 300 pixels (or an
// image of that size). Colours print as they are and widths printed, unless a test says.
class PlotPaintFixture : public docfeaturetest::DocumentFeatureFixture {
protected:
    static constexpr int kPixels = 10; // to the millimetre
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    PlotPaintFixture()
        : dc(40, 30, 0, 0, 0, 0), device(kWidth, kHeight)
    {
        PlotSetting setting(*doc.GetPlotSetting());
        setting.SetScaleMode(PlotScaleGiven);
        setting.SetScale(1.0);
        setting.SetRangeMode(PlotRangePaper);
        setting.SetConvertColorMode(PlotColorAsIs);
        doc.SetPlotSetting(setting);
    }
    ~PlotPaintFixture() override { plotter.Unframe(); }

    // Changes the plot setting; a framed plotter reads it at once.
    template <class Change>
    void ChangeSetting(Change change)
    {
        PlotSetting setting(*doc.GetPlotSetting());
        change(setting);
        ASSERT_EQ(doc.SetPlotSetting(setting), 1);
    }
    // Frames the plotter on the recording device, forgetting earlier calls.
    void Record()
    {
        plotter.Unframe();
        graphics.reset();
        image.reset();
        graphics = std::make_unique<Gdiplus::Graphics>(&device);
        ASSERT_EQ(plotter.Frame(&doc, paper, graphics.get(), &dc), 1);
        device.engine.calls.clear();
        device.engine.clips.clear();
    }
    // Frames the plotter on a white image.
    void Paint()
    {
        plotter.Unframe();
        graphics.reset();
        image = std::make_unique<QImage>(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        image->setDotsPerMeterX(10000);
        image->setDotsPerMeterY(10000);
        image->fill(Qt::white);
        graphics = std::make_unique<Gdiplus::Graphics>(image.get());
        ASSERT_EQ(plotter.Frame(&doc, paper, graphics.get(), &dc), 1);
    }
    // Closes the frame and the painter, so that the image holds every pixel.
    void Finish()
    {
        plotter.Unframe();
        graphics.reset();
    }
    const std::vector<PaintCall>& Calls() const { return device.engine.calls; }
    // The image pixel at a drawing point (Y up, 10 pixels to the millimetre).
    QRgb PixelAt(double x, double y) const
    {
        return image->pixel(static_cast<int>(x * kPixels), static_cast<int>(kHeight - y * kPixels));
    }

    CapsContext dc;
    RecordingDevice device;
    std::unique_ptr<QImage> image;
    std::unique_ptr<Gdiplus::Graphics> graphics;
    OpenPlotManager plotter;
};

} // namespace plottest
