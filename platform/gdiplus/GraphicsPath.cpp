/*
 * Collects lines, arcs, curves and closed shapes into one Qt path, which can then be transformed,
 * stroked, flattened or measured. A flag beside the path tells whether its last figure may still
 * grow: lines, arcs and curves enter through ContinueAt, which reads it to choose between a
 * joining line and a new start, while closed shapes clear it. The result therefore depends on the
 * order of calls, and code that replaces the path must leave the flag and the fill rule fitting
 * the new contents.
 */
#include "GraphicsPath.h"

#include "Matrix.h"
#include "Pen.h"

#include <QPainterPathStroker>

#include <cmath>

namespace Gdiplus {

namespace {

bool IsFinite(const RectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

QPointF ToQt(const PointF& p)
{
    return QPointF(p.X, p.Y);
}

} // namespace

GraphicsPath::GraphicsPath(FillMode fillMode)
{
    SetFillMode(fillMode);
}

GraphicsPath::GraphicsPath(const QPainterPath& path)
    : m_path(path), m_figureOpen(!path.isEmpty())
{
}

// Converts the angle within one turn and adds the whole turns back, negative ones included, so
// that the difference of two results holds across 360 degrees. With radii 2 and 1, 45 degrees
// gives atan2(2, 1), about 63.4, and 405 gives 423.4.
double GraphicsPath::PolarToParametric(double radiusX, double radiusY, double polarAngle)
{
    if (radiusX == radiusY)
        return polarAngle;
    const double turns = std::floor(polarAngle / 360.0);
    const double within = (polarAngle - turns * 360.0) * M_PI / 180.0;
    double t = std::atan2(radiusX * std::sin(within), radiusY * std::cos(within)) * 180.0 / M_PI;
    if (t < 0.0)
        t += 360.0;
    return turns * 360.0 + t;
}

Status GraphicsPath::Reset()
{
    const Qt::FillRule rule = m_path.fillRule();
    m_path = QPainterPath();
    m_path.setFillRule(rule);
    m_figureOpen = false;
    return Ok;
}

Status GraphicsPath::SetFillMode(FillMode fillMode)
{
    m_path.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    return Ok;
}

FillMode GraphicsPath::GetFillMode() const
{
    return m_path.fillRule() == Qt::WindingFill ? FillModeWinding : FillModeAlternate;
}

// Only the flag changes: the figure before keeps its loose end, and the next ContinueAt moves
// instead of joining.
Status GraphicsPath::StartFigure()
{
    m_figureOpen = false;
    return Ok;
}

Status GraphicsPath::CloseFigure()
{
    if (m_figureOpen)
        m_path.closeSubpath();
    m_figureOpen = false;
    return Ok;
}

Status GraphicsPath::CloseAllFigures()
{
    // Figures already ended stay as they were; only the open one is closed here.
    return CloseFigure();
}

void GraphicsPath::ContinueAt(const QPointF& point)
{
    if (m_figureOpen) {
        if (m_path.currentPosition() != point)
            m_path.lineTo(point);
    } else {
        m_path.moveTo(point);
        m_figureOpen = true;
    }
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return InvalidParameter;
    ContinueAt(QPointF(x1, y1));
    m_path.lineTo(x2, y2);
    return Ok;
}

Status GraphicsPath::AddLines(const PointF* points, INT count)
{
    if (points == nullptr || count < 1)
        return InvalidParameter;
    ContinueAt(ToQt(points[0]));
    for (INT i = 1; i < count; ++i)
        m_path.lineTo(ToQt(points[i]));
    return Ok;
}

Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    if (!IsFinite(rect) || rect.Width <= 0.0f || rect.Height <= 0.0f || !std::isfinite(startAngle) ||
        !std::isfinite(sweepAngle))
        return InvalidParameter;
    double sweep = sweepAngle;
    if (sweep > 360.0)
        sweep = 360.0;
    if (sweep < -360.0)
        sweep = -360.0;
    const double rx = rect.Width / 2.0;
    const double ry = rect.Height / 2.0;
    const double t0 = PolarToParametric(rx, ry, startAngle);
    // A full turn is equally long in both kinds of angle; for a partial one the end is converted
    // by itself, since equal polar steps are not equal parametric ones.
    const double t1 = std::abs(sweep) >= 360.0 ? t0 + sweep : PolarToParametric(rx, ry, startAngle + sweep);
    const QRectF box(rect.X, rect.Y, rect.Width, rect.Height);
    // The scratch path lets Qt work out where the arc begins, so that ContinueAt can move or join
    // there first.
    QPainterPath arc;
    arc.arcMoveTo(box, -t0);
    ContinueAt(arc.currentPosition());
    // Qt counts arc angles counter-clockwise, hence the minus signs. In a box 4 wide and 2 high,
    // start 0 and sweep 45 give a Qt sweep of about -63.4.
    m_path.arcTo(box, -t0, -(t1 - t0));
    return Ok;
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4)
{
    ContinueAt(ToQt(p1));
    m_path.cubicTo(ToQt(p2), ToQt(p3), ToQt(p4));
    return Ok;
}

Status GraphicsPath::AddRectangle(const RectF& rect)
{
    if (!IsFinite(rect))
        return InvalidParameter;
    m_path.addRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
    m_figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddEllipse(const RectF& rect)
{
    if (!IsFinite(rect))
        return InvalidParameter;
    m_path.addEllipse(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
    m_figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count)
{
    if (points == nullptr || count < 2)
        return InvalidParameter;
    m_path.moveTo(ToQt(points[0]));
    for (INT i = 1; i < count; ++i)
        m_path.lineTo(ToQt(points[i]));
    m_path.closeSubpath();
    m_figureOpen = false;
    return Ok;
}

// The other path's last figure becomes the last one here, so its open state is taken over as well.
// An empty path returns before that and leaves the current figure as it was.
Status GraphicsPath::AddPath(const GraphicsPath* other, BOOL connect)
{
    if (other == nullptr)
        return InvalidParameter;
    if (other->m_path.isEmpty())
        return Ok;
    if (connect && m_figureOpen)
        m_path.connectPath(other->m_path);
    else
        m_path.addPath(other->m_path);
    m_figureOpen = other->m_figureOpen;
    return Ok;
}

Status GraphicsPath::Transform(const Matrix* matrix)
{
    if (matrix == nullptr)
        return Ok;
    const Qt::FillRule rule = m_path.fillRule();
    m_path = matrix->GetQTransform().map(m_path);
    m_path.setFillRule(rule);
    return Ok;
}

Status GraphicsPath::Widen(const Pen* pen, const Matrix* matrix, REAL flatness)
{
    if (pen == nullptr)
        return InvalidParameter;
    Transform(matrix);
    const QPen qpen = pen->GetQPen();
    QPainterPathStroker stroker(qpen);
    stroker.setWidth(pen->GetWidth() > 0.0f ? pen->GetWidth() : 1.0);
    stroker.setCurveThreshold(flatness > 0.0f ? flatness : 0.25);
    m_path = stroker.createStroke(m_path);
    // A stroke's outline can overlap itself, and odd-even filling would leave holes there.
    m_path.setFillRule(Qt::WindingFill);
    m_figureOpen = false;
    return Ok;
}

Status GraphicsPath::Outline(const Matrix* matrix, REAL)
{
    Transform(matrix);
    // A winding path already fills the area of its outline; an alternate one is resolved.
    if (m_path.fillRule() != Qt::WindingFill)
        m_path = m_path.simplified();
    m_path.setFillRule(Qt::WindingFill);
    m_figureOpen = false;
    return Ok;
}

// The flag stays as it is: the last point does not move, so an open figure can still be continued.
Status GraphicsPath::Flatten(const Matrix* matrix, REAL)
{
    Transform(matrix);
    const Qt::FillRule rule = m_path.fillRule();
    QPainterPath flat;
    for (const QPolygonF& polygon : m_path.toSubpathPolygons())
        flat.addPolygon(polygon);
    flat.setFillRule(rule);
    m_path = flat;
    return Ok;
}

// Measures a mapped copy and leaves the path alone. The pen is added after the matrix, unscaled: a
// 10 by 10 box at the origin with a pen of 4 becomes 14 by 14 at (-2, -2).
Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const
{
    if (bounds == nullptr)
        return InvalidParameter;
    QRectF r = matrix ? matrix->GetQTransform().map(m_path).boundingRect() : m_path.boundingRect();
    if (pen) {
        const double half = (pen->GetWidth() > 0.0f ? pen->GetWidth() : 1.0) / 2.0;
        r.adjust(-half, -half, half, half);
    }
    *bounds = RectF(static_cast<REAL>(r.x()), static_cast<REAL>(r.y()), static_cast<REAL>(r.width()),
        static_cast<REAL>(r.height()));
    return Ok;
}

// Qt also calls a path empty when it holds only a start point, so that case is refused too.
Status GraphicsPath::GetLastPoint(PointF* point) const
{
    if (point == nullptr || m_path.isEmpty())
        return InvalidParameter;
    const QPointF p = m_path.currentPosition();
    *point = PointF(static_cast<REAL>(p.x()), static_cast<REAL>(p.y()));
    return Ok;
}

// The fill rule decides, and open figures count as closed by a straight line.
BOOL GraphicsPath::IsVisible(REAL x, REAL y) const
{
    return m_path.contains(QPointF(x, y)) ? TRUE : FALSE;
}

} // namespace Gdiplus
