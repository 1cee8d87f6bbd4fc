/*
 * Checks and stores the settings of an outline pen and builds a QPen from them on request. A
 * setter that refuses a value leaves the pen as it was, so the stored state stays usable whatever
 * the caller ignores. Dash lengths stay in multiples of the width, the unit QPen takes too, and
 * are handed over unscaled. GetQPen asks IsDashed whether the pattern is still visible at the
 * caller's scale, and that answer decides between dash cap and start cap.
 */
#include "Pen.h"

#include <QColor>

#include <cmath>

namespace Gdiplus {

namespace {

// Triangle and other caps without a Qt counterpart come out flat.
Qt::PenCapStyle QtCap(LineCap cap)
{
    switch (cap) {
    case LineCapSquare:
        return Qt::SquareCap;
    case LineCapRound:
        return Qt::RoundCap;
    default:
        return Qt::FlatCap;
    }
}

Qt::PenJoinStyle QtJoin(LineJoin join)
{
    switch (join) {
    case LineJoinBevel:
        return Qt::BevelJoin;
    case LineJoinRound:
        return Qt::RoundJoin;
    case LineJoinMiterClipped:
        // Qt's mitre is cut off at the limit; its SVG mitre turns into a bevel there.
        return Qt::MiterJoin;
    default:
        return Qt::SvgMiterJoin;
    }
}

// Zero is refused as well, so a pattern that passes has a period above zero.
bool IsPositiveFinite(REAL v)
{
    return std::isfinite(v) && v > 0.0f;
}

} // namespace

// A bad width still gives a usable pen, one unit wide; the failure shows only in GetLastStatus,
// and a later successful setter does not clear it.
Pen::Pen(const Color& color, REAL width)
    : m_color(color), m_width(width)
{
    if (!std::isfinite(width) || width < 0.0f) {
        m_width = 1.0f;
        m_status = InvalidParameter;
    }
}

Status Pen::SetColor(const Color& color)
{
    m_color = color;
    return Ok;
}

Status Pen::GetColor(Color* color) const
{
    if (color == nullptr)
        return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status Pen::SetWidth(REAL width)
{
    if (!std::isfinite(width) || width < 0.0f)
        return InvalidParameter;
    m_width = width;
    return Ok;
}

Status Pen::SetDashPattern(const REAL* dashArray, INT count)
{
    if (dashArray == nullptr || count <= 0)
        return InvalidParameter;
    // The whole array is checked before the assignment, so a bad last element cannot leave a
    // half-replaced pattern.
    for (INT i = 0; i < count; ++i)
        if (!IsPositiveFinite(dashArray[i]))
            return InvalidParameter;
    m_dashPattern.assign(dashArray, dashArray + count);
    m_dashStyle = DashStyleCustom;
    return Ok;
}

Status Pen::GetDashPattern(REAL* dashArray, INT count) const
{
    if (dashArray == nullptr || count < GetDashPatternCount())
        return InvalidParameter;
    for (size_t i = 0; i < m_dashPattern.size(); ++i)
        dashArray[i] = m_dashPattern[i];
    return Ok;
}

// The style is stored after the switch, so a refused value changes neither style nor pattern.
Status Pen::SetDashStyle(DashStyle style)
{
    switch (style) {
    case DashStyleSolid:
        m_dashPattern.clear();
        break;
    case DashStyleDash:
        m_dashPattern = {3.0f, 1.0f};
        break;
    case DashStyleDot:
        m_dashPattern = {1.0f, 1.0f};
        break;
    case DashStyleDashDot:
        m_dashPattern = {3.0f, 1.0f, 1.0f, 1.0f};
        break;
    case DashStyleDashDotDot:
        m_dashPattern = {3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        break;
    case DashStyleCustom:
        // Custom brings no pattern of its own and keeps the current one: after DashStyleDash it
        // goes on with {3, 1}, after solid there is nothing to keep.
        if (m_dashPattern.empty())
            return InvalidParameter;
        break;
    default:
        return InvalidParameter;
    }
    m_dashStyle = style;
    return Ok;
}

Status Pen::SetDashOffset(REAL offset)
{
    if (!std::isfinite(offset))
        return InvalidParameter;
    m_dashOffset = offset;
    return Ok;
}

Status Pen::SetStartCap(LineCap cap)
{
    m_startCap = cap;
    return Ok;
}

Status Pen::SetEndCap(LineCap cap)
{
    m_endCap = cap;
    return Ok;
}

Status Pen::SetDashCap(DashCap cap)
{
    m_dashCap = cap;
    return Ok;
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap)
{
    m_startCap = startCap;
    m_endCap = endCap;
    m_dashCap = dashCap;
    return Ok;
}

Status Pen::SetLineJoin(LineJoin join)
{
    m_lineJoin = join;
    return Ok;
}

Status Pen::SetMiterLimit(REAL limit)
{
    if (!std::isfinite(limit))
        return InvalidParameter;
    // Limits below 1 are raised rather than refused: 0.5 is stored as 1.
    m_miterLimit = limit < 1.0f ? 1.0f : limit;
    return Ok;
}

// Compares one period in device pixels with 1. Pattern {3, 1} at width 2 and 0.1 pixels per unit
// gives 4 * 0.2 = 0.8, so solid; at 0.5 pixels per unit it gives 4, so dashed.
bool Pen::IsDashed(double devicePixelsPerUnit) const
{
    if (m_dashStyle == DashStyleSolid || m_dashPattern.empty())
        return false;
    double period = 0.0;
    for (REAL v : m_dashPattern) {
        if (!IsPositiveFinite(v))
            return false;
        period += v;
    }
    const double unit = (m_width > 0.0f ? m_width : 1.0) * devicePixelsPerUnit;
    // An overflowing or NaN product also means solid.
    return std::isfinite(period * unit) && period * unit >= 1.0;
}

bool Pen::HasTriangleEnds() const
{
    return !IsDashed() && (m_startCap == LineCapTriangle || m_endCap == LineCapTriangle);
}

QPen Pen::GetQPen(double devicePixelsPerUnit) const
{
    QPen pen(QColor(m_color.GetRed(), m_color.GetGreen(), m_color.GetBlue(), m_color.GetAlpha()));
    pen.setWidthF(m_width);
    // A cosmetic pen ignores the painter's transform, which keeps width 0 at one pixel under any
    // scale.
    pen.setCosmetic(m_width == 0.0f);
    pen.setJoinStyle(QtJoin(m_lineJoin));
    pen.setMiterLimit(m_miterLimit);
    if (IsDashed(devicePixelsPerUnit)) {
        // Qt wants dash and gap pairs: an odd pattern is repeated once, as it alternates anyway.
        QList<qreal> pattern(m_dashPattern.begin(), m_dashPattern.end());
        // {3, 1, 2} becomes {3, 1, 2, 3, 1, 2}: the second round starts with a gap of 3.
        if (pattern.size() % 2 != 0)
            pattern.append(QList<qreal>(pattern));
        // This call also switches the QPen to its custom dash style, so no setStyle is needed
        // here.
        pen.setDashPattern(pattern);
        pen.setDashOffset(m_dashOffset);
        pen.setCapStyle(m_dashCap == DashCapRound ? Qt::RoundCap : Qt::FlatCap);
    } else {
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(QtCap(m_startCap));
    }
    return pen;
}

} // namespace Gdiplus
