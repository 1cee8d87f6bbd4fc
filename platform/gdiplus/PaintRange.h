// Keeps geometry inside the range the painter's rasteriser handles: shapes reaching far beyond
// the device are flattened and clipped to it before they are stroked or filled.
#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <vector>

namespace Gdiplus::PaintRange {

// Shapes whose device bounds stay this far inside every side of the device box are drawn
// as they are.
constexpr double kSafeMargin = 16384.0;
// Curves are flattened to within this many device pixels.
constexpr double kFlatness = 0.25;

/// TRUE when bounds (device pixels) lie within the device box grown by kSafeMargin.
bool IsSafe(const QRectF& bounds, const QRectF& device);

/// A piece of a clipped polyline and its arc length from the polyline's start.
struct Run {
    QPolygonF points;
    double offset = 0.0;
};

/// The parts of the polyline inside the box, in order. With a dash period (in the polyline's
/// units), a part starts a little before the box where the pattern begins a period, so that
/// its dashes fall on the same pixels as those of the whole polyline.
std::vector<Run> ClipPolyline(const QPolygonF& points, const QRectF& box, double period = 0.0);

/// Appends to dashes one open subpath for each dash of the pattern (dash and gap lengths in
/// turn, an even count, in the polyline's units) along the polyline, the pattern begun phase
/// units in at its first point.
void AddDashes(const QPolygonF& points, const QList<qreal>& pattern, double phase, QPainterPath& dashes);

/// The closed polygon clipped to the box (winding numbers inside the box are kept).
QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& box);

/// The subpaths as polylines, curves flattened; a curve piece whose control points all lie
/// outside the box becomes its chord.
std::vector<QPolygonF> Flatten(const QPainterPath& path, const QRectF& box, double flatness = kFlatness);

/// The area of the path inside the box as one path of clipped polygons, same fill rule.
QPainterPath ClipFill(const QPainterPath& path, const QRectF& box);

} // namespace Gdiplus::PaintRange
