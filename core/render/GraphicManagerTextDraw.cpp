/*
 * Draws a block of text in device pixels from the same layout that measuring uses. DrawText sets
 * the pen or brush, has TextBlockLayout place the lines in world units, and builds one transform
 * per line from the line's own frame to the device. Each character then goes into a glyph run for
 * the raster painter or into a path that is filled or outlined, and in clip-adding mode the inked
 * area of each line joins the redraw region. A drawing pass must be running, because the output
 * goes to m_graphics. DrawTextGraphicData feeds a stored text through the same method.
 */
#include "GraphicManager.h"

#include "FontFamily.h"
#include "Graphic2dText.h"
#include "Graphics.h"
#include "QtTextMeasurer.h"
#include "TextBlockLayout.h"
#include "Tolerance.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace {

// Glyphs up to this size in pixels are painted from the raster painter's glyph cache; larger
// ones, outlined texts, lines reaching far beyond the device and texts on vector targets
// (printers, pictures), which would not keep the characters' own places, are filled as paths.
constexpr double kGlyphRunMaxPixels = 64.0;
// How far outside the device, in pixels, a line may reach and still be painted as a glyph run.
constexpr double kGlyphRunReach = 1e6;

// The device bounds of the block's rectangle (frame units times the scale, y downward)
// turned and moved by the placement.
QRectF BlockDeviceBounds(const TextBlockLayout& block, double scale, const QTransform& placement)
{
    const QRectF frame(QPointF(block.GetLeft() * scale, block.GetTop() * scale),
        QPointF(block.GetRight() * scale, block.GetBottom() * scale));
    // The result is the upright box around the turned rectangle. It can overlap the device when
    // the text does not, but it does not miss a block that does.
    return placement.mapRect(frame);
}

} // namespace

// Answers FALSE when the text cannot be drawn, for instance without a pass or a usable font, or
// below one pixel in height. TRUE also covers a block that could not be built or lies outside the
// device, where nothing is painted.
int GraphicManager::DrawText(COLORREF color, BYTE alpha, const CString& text, const gp_Pnt2d& point,
    LocateAlignment alignment, double layoutWidth, double layoutHeight, TextOrientType orientation,
    double angle, const CString& face, double height, double widthRatio, double space, double lineSpace,
    int bold, double slant, int outline, int reverseTopBottom, int reverseLeftRight, int wrap)
{
    if (m_graphics == nullptr || text.IsEmpty())
        return FALSE;
    const double ppu = m_ratioWorldToDevice;
    const double emPixels = height * ppu;
    // Written as a negation so that a NaN height is refused along with sizes under one pixel.
    if (!(emPixels >= 1.0) || !std::isfinite(emPixels))
        return FALSE;
    // An outline uses a solid pen of width 0, filled text the brush. Both are shared with other
    // drawing and keep these settings afterwards.
    if (outline ? !SetPen(color, alpha, 0.0, nullptr) : !SetSolidBrush(color, alpha))
        return FALSE;
    // The family is made just to test the face and is dropped at once.
    if (!CreateFontFamily(face))
        return FALSE;
    // The outlines come from the font that measures the face, so a drawn text fills the box
    // that measuring gives; the layout is the measured one, in pixels.
    const std::shared_ptr<const QtTextMeasurer::GlyphFont> glyphs = QtTextMeasurer::GetGlyphFont(face, bold);
    const std::unique_ptr<TextMeasureFont> font = CreateFont(face, static_cast<float>(height), bold);
    if (!glyphs || !font)
        return FALSE;
    TextBlockLayout block;
    if (!block.Build(*font, text, alignment, layoutWidth, layoutHeight, orientation, face, height, widthRatio, space,
            lineSpace, bold, slant, wrap))
        return TRUE;

    double ax, ay;
    WorldToDeviceExact(point, ax, ay);
    QTransform placement;
    placement.translate(ax, ay);
    // Qt applies the last added step first, so the block turns about its anchor and then moves to
    // it. Device y points down, hence the negative angle for a counterclockwise turn.
    placement.rotate(-angle);
    const QRectF device(0.0, 0.0, m_deviceWidth, m_deviceHeight);
    // Glyphs may reach a little beyond their cells.
    if (!BlockDeviceBounds(block, ppu, placement).adjusted(-emPixels, -emPixels, emPixels, emPixels).intersects(device))
        return TRUE;

    const bool horizontal = orientation == TextOrientHorizontal;
    // The stored outlines have a fixed reference size: at 1000 pixels, an em of 20 gives a scale
    // of 0.02.
    const double glyphScale = emPixels / glyphs->GetPixelSize();
    const double tanSlant = std::tan(slant * PI180);
    // With y pointing down, the minus sign leans the upper part to the right: at 45 degrees a
    // point 10 above the middle of the line moves right by 10. Vertical text shears along y
    // instead.
    const QTransform shear = horizontal ? QTransform(1.0, 0.0, -tanSlant, 1.0, 0.0, 0.0)
                                        : QTransform(1.0, tanSlant, 0.0, 1.0, 0.0, 0.0);
    const QTransform mirror = QTransform::fromScale(reverseLeftRight ? -1.0 : 1.0, reverseTopBottom ? -1.0 : 1.0);
    // A glyph of the reference size to the em size in pixels, scaled by the width ratio along
    // the writing direction.
    QTransform size = QTransform::fromScale(glyphScale, glyphScale);
    if (std::fabs(widthRatio - 1.0) > 1e-7)
        size *= horizontal ? QTransform::fromScale(widthRatio, 1.0) : QTransform::fromScale(1.0, widthRatio);
    QPainter* target = m_graphics->GetPainter();
    // Glyph runs need an invertible size because positions are mapped back through it, so a width
    // ratio of 0 falls to paths. The ratio counts toward the limit: an em of 40 pixels at ratio 2
    // is 80, above 64.
    const bool runs = !outline && size.isInvertible() &&
        emPixels * std::max(1.0, std::fabs(widthRatio)) <= kGlyphRunMaxPixels && target &&
        target->paintEngine() && target->paintEngine()->type() == QPaintEngine::Raster;
    const QTransform sizeInverse = size.inverted();
    const double ascent = glyphs->GetAscent();

    const Gdiplus::SmoothingMode smoothing = m_graphics->GetSmoothingMode();
    // Text is smoothed whatever the line mode is. The loop below has no early return, so the old
    // mode is put back at the end.
    m_graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Color brushColor;
    // Read back from the brush because SetSolidBrush has already converted the colour; the glyph
    // run needs it as a pen colour.
    m_solidBrush->GetColor(&brushColor);
    const std::u16string& utf16 = block.GetText();
    for (const TextBlockLine& line : block.GetLines()) {
        const double run = line.run * ppu;
        const double thickness = line.thickness * ppu;
        // The factors apply from left to right. The line is first centred on the origin, so that
        // shear and mirroring leave its middle in place, then moved to its centre in the block and
        // finally placed on the device.
        const QTransform lineToDevice = (horizontal ? QTransform::fromTranslate(-run / 2, -thickness / 2)
                                                    : QTransform::fromTranslate(-thickness / 2, -run / 2)) *
            shear * mirror * QTransform::fromTranslate(line.centerX * ppu, line.centerY * ppu) * placement;
        const QRectF lineBounds = lineToDevice.mapRect(QRectF(0.0, 0.0, horizontal ? run : thickness,
                                                           horizontal ? thickness : run))
                                      .adjusted(-emPixels, -emPixels, emPixels, emPixels);
        // A block that is partly visible can still have whole lines outside, which are skipped
        // here.
        if (!lineBounds.intersects(device))
            continue;
        const QRectF reach = device.adjusted(-kGlyphRunReach, -kGlyphRunReach, kGlyphRunReach, kGlyphRunReach);
        const bool lineRuns = runs && reach.contains(lineBounds);

        // Each glyph with its cell top at the origin, moved to its place along the line:
        // upright, and centred across the column in vertical writing.
        QPainterPath path;
        // With the odd-even rule, overlapping glyphs in the common path would cut holes into each
        // other.
        path.setFillRule(Qt::WindingFill);
        QRectF inked;
        QList<quint32> indexes;
        QList<QPointF> positions;
        double along = 0.0;
        for (size_t n = 0; n < line.characters.size(); ++n) {
            const char16_t c = utf16[line.characters[n]];
            QPointF at(along, 0.0);
            if (!horizontal) {
                double w = 0.0, h = 0.0;
                font->MeasureCharacter(c, w, h);
                at = QPointF((thickness - w * ppu) / 2, along);
            }
            // The layout's advances are in world units, as is the spacing, so both are scaled to
            // pixels.
            along += line.advances[n] * ppu + space * ppu;
            const QTransform cell = QTransform::fromTranslate(0.0, ascent) * size * QTransform::fromTranslate(at.x(), at.y());
            const QPainterPath glyph = glyphs->GetGlyphPath(c);
            // Index 0 sends the character to the path, so one line can mix both ways of drawing.
            const quint32 index = lineRuns ? glyphs->GetGlyphIndex(c) : 0;
            if (index != 0) {
                indexes.append(index);
                // The painter scales positions by size again, so the place in pixels is divided
                // out first: at scale 0.02, 10 pixels become 500. This puts the glyph exactly
                // where cell would put its path.
                positions.append(QPointF(0.0, ascent) + sizeInverse.map(at));
                if (m_clipAddMode)
                    inked |= (cell * lineToDevice).mapRect(glyph.boundingRect());
            } else {
                path.addPath((cell * lineToDevice).map(glyph));
            }
        }
        if (!indexes.isEmpty()) {
            if (QPainter* painter = m_graphics->GetPainter()) {
                QGlyphRun glyphRun;
                glyphRun.setRawFont(glyphs->GetRawFont());
                glyphRun.setGlyphIndexes(indexes);
                glyphRun.setPositions(positions);
                painter->save();
                // The painter's present transform stays in effect as the last step, and save and
                // restore keep the change to this line.
                painter->setTransform(size * lineToDevice * painter->transform());
                // Qt paints glyph runs with the pen, not with the brush.
                painter->setPen(Gdiplus::ToQColor(brushColor));
                painter->drawGlyphRun(QPointF(0.0, 0.0), glyphRun);
                painter->restore();
            }
        }
        if (!path.isEmpty()) {
            const Gdiplus::GraphicsPath devicePath(path);
            if (outline)
                m_graphics->DrawPath(m_pen.get(), &devicePath);
            else
                m_graphics->FillPath(m_solidBrush.get(), &devicePath);
            inked |= path.boundingRect();
        }
        if (m_clipAddMode && inked.isValid()) {
            // One pixel is added here and another by AddRedrawClip, so the area reaches 2 pixels
            // beyond the ink.
            const QRectF grown = inked.adjusted(-1.0, -1.0, 1.0, 1.0);
            AddRedrawClip(Gdiplus::RectF(static_cast<float>(grown.x()), static_cast<float>(grown.y()),
                static_cast<float>(grown.width()), static_cast<float>(grown.height())));
        }
    }
    m_graphics->SetSmoothingMode(smoothing);
    return TRUE;
}

int GraphicManager::DrawTextGraphicData(const Graphic2dText* data)
{
    if (data == nullptr)
        return FALSE;
    // Many neighbouring arguments share a type, so two swapped fields would still compile; the
    // order must follow the parameters of DrawText.
    return DrawText(PrimitiveColor(data), data->m_alpha, data->m_text, data->m_point,
        static_cast<LocateAlignment>(data->m_alignment), data->m_layoutWidth, data->m_layoutHeight,
        static_cast<TextOrientType>(data->m_orientation), data->m_angle, data->m_fontName, data->m_textHeight,
        data->m_widthRatio, data->m_characterSpace, data->m_lineSpace, data->m_bold, data->m_slant, data->m_outline,
        data->m_reverseTopBottom, data->m_reverseLeftRight, data->m_wrap);
}
