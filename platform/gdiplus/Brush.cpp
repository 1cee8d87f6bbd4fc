/*
 * Holds the colours of solid and gradient brushes and turns them into Qt brushes. The setters just
 * store values; GetQBrush builds a new QBrush from them on each call, so a change shows from the
 * next call on. Both brushes work in world coordinates and ignore the transform.
 */
#include "Brush.h"

#include <QLinearGradient>

namespace Gdiplus {

QColor ToQColor(const Color& color)
{
    return QColor(color.GetRed(), color.GetGreen(), color.GetBlue(), color.GetAlpha());
}

Status SolidBrush::SetColor(const Color& color)
{
    m_color = color;
    return Ok;
}

Status SolidBrush::GetColor(Color* color) const
{
    if (color == nullptr)
        return InvalidParameter;
    *color = m_color;
    return Ok;
}

QBrush SolidBrush::GetQBrush(const QTransform&) const
{
    return QBrush(ToQColor(m_color));
}

LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
    const Color& color2)
    : Brush(BrushTypeLinearGradient), m_point1(point1), m_point2(point2), m_color1(color1), m_color2(color2)
{
    // Equal points give the gradient no direction. A constructor returns no status, so callers
    // learn of this through GetLastStatus.
    if (point1.Equals(point2))
        m_status = InvalidParameter;
}

Status LinearGradientBrush::SetWrapMode(WrapMode mode)
{
    m_wrapMode = mode;
    return Ok;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const
{
    if (colors == nullptr)
        return InvalidParameter;
    // The caller's array must have room for two colours.
    colors[0] = m_color1;
    colors[1] = m_color2;
    return Ok;
}

Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2)
{
    m_color1 = color1;
    m_color2 = color2;
    return Ok;
}

QBrush LinearGradientBrush::GetQBrush(const QTransform&) const
{
    QLinearGradient gradient(m_point1.X, m_point1.Y, m_point2.X, m_point2.Y);
    gradient.setColorAt(0.0, ToQColor(m_color1));
    gradient.setColorAt(1.0, ToQColor(m_color2));
    switch (m_wrapMode) {
    case WrapModeClamp:
        gradient.setSpread(QGradient::PadSpread);
        break;
    // A linear gradient varies along one axis, so all three flips come to the same mirroring.
    case WrapModeTileFlipX:
    case WrapModeTileFlipY:
    case WrapModeTileFlipXY:
        gradient.setSpread(QGradient::ReflectSpread);
        break;
    // Covers the initial WrapModeTile: past the second point the colours start again from the
    // first.
    default:
        gradient.setSpread(QGradient::RepeatSpread);
        break;
    }
    return QBrush(gradient);
}

} // namespace Gdiplus
