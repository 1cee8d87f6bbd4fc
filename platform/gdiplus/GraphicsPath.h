// Paths of lines, arcs and curves in figures, for drawing, filling, clipping and widening.
#pragma once

#include "GdiplusEnums.h"
#include "GdiplusTypes.h"

#include <QPainterPath>

namespace Gdiplus {

class Matrix;
class Pen;

/// A sequence of figures. Lines, line runs, arcs and curves continue the open figure (joined
/// to its last point by a line); rectangles, ellipses and polygons are closed figures of
/// their own. Arc angles are polar angles on the ellipse in degrees from +x toward +y.
class GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    /// The figures of a Qt path, with its fill rule; its last figure stays open, so that a
    /// connected AddPath continues it.
    explicit GraphicsPath(const QPainterPath& path);
    GraphicsPath* Clone() const { return new GraphicsPath(*this); }
    Status GetLastStatus() const { return m_status; }

    Status Reset();
    Status SetFillMode(FillMode fillMode);
    FillMode GetFillMode() const;
    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();

    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(const PointF& p1, const PointF& p2) { return AddLine(p1.X, p1.Y, p2.X, p2.Y); }
    Status AddLines(const PointF* points, INT count);
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
    {
        return AddArc(RectF(x, y, width, height), startAngle, sweepAngle);
    }
    Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
    Status AddRectangle(const RectF& rect);
    Status AddEllipse(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height) { return AddEllipse(RectF(x, y, width, height)); }
    Status AddPolygon(const PointF* points, INT count);
    /// With connect, the first figure of the other path continues the open figure.
    Status AddPath(const GraphicsPath* other, BOOL connect);

    Status Transform(const Matrix* matrix);
    /// Replaces the path by the area a pen of the path's width would cover along it (its
    /// dashes included), after the matrix; the result fills with the winding rule.
    Status Widen(const Pen* pen, const Matrix* matrix = nullptr, REAL flatness = 0.25f);
    /// Replaces the path by the outline of the area it fills; the result uses the winding rule.
    Status Outline(const Matrix* matrix = nullptr, REAL flatness = 0.25f);
    /// Replaces curves by line runs.
    Status Flatten(const Matrix* matrix = nullptr, REAL flatness = 0.25f);

    /// The bounds after the matrix, grown by half the pen's width when a pen is given.
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    INT GetPointCount() const { return m_path.isEmpty() ? 0 : m_path.elementCount(); }
    Status GetLastPoint(PointF* point) const;
    BOOL IsVisible(REAL x, REAL y) const;
    BOOL IsVisible(const PointF& point) const { return IsVisible(point.X, point.Y); }

    const QPainterPath& GetQPainterPath() const { return m_path; }

    /// The parametric angle (degrees, Qt's counter-clockwise sense on a y-up ellipse turned to
    /// y-down) of the point at the polar angle on an ellipse of the radii, with its full turns.
    static double PolarToParametric(double radiusX, double radiusY, double polarAngle);

private:
    // Moves to the point when no figure is open, else joins it with a line.
    void ContinueAt(const QPointF& point);

    QPainterPath m_path;
    bool m_figureOpen = false;
    Status m_status = Ok;
};

} // namespace Gdiplus
