// Texts of the plot: each line one run of the face's glyphs under the line's placement, so
// that a vector target keeps the text as text, its face embedded once, and the slant, the
// width ratio and the mirrors stay exact at any scale.

#include "PlotManager.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "Font.h"
#include "FontFamily.h"
#include "GraphicManager.h"
#include "Graphics.h"
#include "PlotTextLayout.h"
#include "QtTextMeasurer.h"
#include "StringFormat.h"
#include "Text2dFeature.h"
#include "TextMeasurer.h"

#include <gp_Pnt2d.hxx>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>

namespace {

constexpr BYTE kOpaque = 255;
// Scalings of the width ratio closer to 1 than this are left out.
constexpr double kWidthRatioTolerance = 1e-7;

// Whether the family has a face of the weight, or one upright face that Qt makes bold.
bool HasStyle(const QString& family, int bold)
{
    const QStringList styles = QFontDatabase::styles(family);
    for (const QString& style : styles) {
        if (QFontDatabase::italic(family, style))
            continue;
        if (bold || !QFontDatabase::bold(family, style))
            return true;
    }
    return false;
}

} // namespace

int PlotManager::DrawTextFeature(const Text2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr)
        return 0;
    return DrawText(m_document->GetFeatureColor(feature), kOpaque, feature->GetText(), feature->GetPoint(),
        feature->GetAlignment(), feature->GetLayoutWidth(), feature->GetLayoutHeight(), feature->GetOrientType(),
        feature->GetAngle(), feature->GetFontName(), feature->GetTextHeight(), feature->GetWidthRatio(),
        feature->GetSpace(), feature->GetLineSpace(), feature->GetBold(), feature->GetSlant(), feature->GetOutLine(),
        feature->GetReverseTopBottom(), feature->GetReverseLeftRight(), feature->GetWrapMode());
}

int PlotManager::DrawText(COLORREF color, BYTE alpha, const CString& text, const gp_Pnt2d& point,
    LocateAlignment alignment, double layoutWidth, double layoutHeight, TextOrientType orientation, double angle,
    const CString& fontName, double height, double widthRatio, double space, double lineSpace, int bold,
    double slant, int outline, int reverseTopBottom, int reverseLeftRight, int wrap)
{
    if (m_graphics == nullptr || text.IsEmpty())
        return 0;
    const std::u16string utf16 = CStringToUtf16(text);
    if (utf16.empty())
        return 0;

    std::unique_ptr<Gdiplus::Pen> pen;
    std::unique_ptr<Gdiplus::SolidBrush> brush;
    if (outline) {
        pen.reset(CreatePen(color, alpha, 0.0, nullptr));
        if (!pen)
            return 0;
    } else {
        brush.reset(CreateSolidBrush(color, alpha, 1));
    }
    const std::unique_ptr<Gdiplus::FontFamily> family(CreateFontFamily(fontName));
    if (!family)
        return 0;
    const float em = static_cast<float>(height);
    if (!std::isfinite(em) || !(em > 0.0f))
        return 0;
    // The layout measures with the process's measurer; the glyphs come from the font that
    // measures the face on screen, so a plotted text fills the box a view shows.
    TextMeasurer* measurer = TextMeasurer::GetCurrent();
    const std::unique_ptr<TextMeasureFont> font = measurer ? measurer->CreateFont(fontName, em, bold) : nullptr;
    const std::shared_ptr<const QtTextMeasurer::GlyphFont> glyphs = QtTextMeasurer::GetGlyphFont(fontName, bold);
    if (!font || !glyphs || !(glyphs->GetPixelSize() > 0.0))
        return 0;
    PlotTextLayout layout;
    if (!layout.Build(*font, utf16, point, alignment, layoutWidth, layoutHeight, orientation, angle, fontName, em,
            widthRatio, space, lineSpace, bold, slant, reverseTopBottom, reverseLeftRight, wrap))
        return 0;

    // Glyphs of the reference size to the em height, the width ratio along the writing.
    const double scale = em / glyphs->GetPixelSize();
    QTransform size = QTransform::fromScale(scale, scale);
    if (std::fabs(widthRatio - 1.0) > kWidthRatioTolerance)
        size *= orientation == TextOrientVertical ? QTransform::fromScale(1.0, widthRatio)
                                                  : QTransform::fromScale(widthRatio, 1.0);
    const bool runs = !outline && size.isInvertible();
    const QTransform sizeInverse = size.inverted();
    const double ascent = glyphs->GetAscent();
    Gdiplus::Color runColor;
    if (brush)
        brush->GetColor(&runColor);

    int result = 1;
    const Gdiplus::SmoothingMode smoothing = m_graphics->GetSmoothingMode();
    m_graphics->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    for (const PlotTextLine& line : layout.GetLines()) {
        QList<quint32> indexes;
        QList<QPointF> positions;
        QPainterPath paths;
        paths.setFillRule(Qt::WindingFill);
        for (size_t m = 0; m < line.characters.size(); ++m) {
            const char16_t c = utf16[static_cast<size_t>(line.characters[m])];
            const QPointF& cell = line.cells[m];
            // The glyph's origin lies on the base line, the ascent below the cell's top.
            const quint32 index = runs ? glyphs->GetGlyphIndex(c) : 0;
            if (index != 0) {
                indexes.append(index);
                positions.append(sizeInverse.map(cell) + QPointF(0.0, ascent));
                continue;
            }
            // Outlines, and characters the face lacks, which come from a fallback face.
            const QTransform toWorld =
                QTransform::fromTranslate(0.0, ascent) * size * QTransform::fromTranslate(cell.x(), cell.y()) *
                line.placement;
            paths.addPath(toWorld.map(glyphs->GetGlyphPath(c)));
        }
        if (!indexes.isEmpty()) {
            QPainter* painter = m_graphics->GetPainter();
            if (painter == nullptr) {
                result = 0;
            } else {
                QGlyphRun run;
                run.setRawFont(glyphs->GetRawFont());
                run.setGlyphIndexes(indexes);
                run.setPositions(positions);
                painter->save();
                painter->setTransform(size * line.placement * painter->transform());
                painter->setPen(Gdiplus::ToQColor(runColor));
                painter->drawGlyphRun(QPointF(0.0, 0.0), run);
                painter->restore();
            }
        }
        if (!paths.isEmpty()) {
            const Gdiplus::GraphicsPath path(paths);
            const Gdiplus::Status status =
                outline ? m_graphics->DrawPath(pen.get(), &path) : m_graphics->FillPath(brush.get(), &path);
            if (status != Gdiplus::Ok)
                result = 0;
        }
    }
    m_graphics->SetSmoothingMode(smoothing);
    return result;
}

Gdiplus::FontFamily* PlotManager::CreateFontFamily(const CString& name)
{
    // The face itself, its substitute here, or the fallback face's.
    const QString family = QtTextMeasurer::ResolveFamily(name);
    if (family.isEmpty())
        return nullptr;
    return new Gdiplus::FontFamily(family);
}

Gdiplus::Font* PlotManager::CreateFontA(const CString& name, double size, int bold)
{
    if (name.IsEmpty())
        return nullptr;
    QString family = QtTextMeasurer::ResolveFamily(name);
    if (!family.isEmpty() && !HasStyle(family, bold))
        family = QtTextMeasurer::ResolveFamily(CStringFromUtf8(QtTextMeasurer::FallbackFace()));
    if (family.isEmpty())
        return nullptr;
    const Gdiplus::FontFamily fontFamily(family);
    auto font = std::make_unique<Gdiplus::Font>(&fontFamily, static_cast<Gdiplus::REAL>(size),
        bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular, Gdiplus::UnitMillimeter);
    if (font->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return font.release();
}

int PlotManager::SetTextAlignment(LocateAlignment alignment, TextOrientType orientation,
    Gdiplus::StringFormat& format)
{
    return GraphicManager::SetTextAlignment(alignment, orientation, format);
}
