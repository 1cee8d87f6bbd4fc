/*
 * Reduces shapes to the part that matters near a box, so that coordinates far outside it need not
 * be painted. IsSafe tests whether bounds are already close enough to the device. For fills,
 * ClipFill flattens the path into polygons, clips each against the box and gathers the results in
 * a new path. For lines, ClipPolyline cuts out the visible runs and notes how far along the line
 * each begins, which lets a dash pattern continue correctly; AddDashes lays such a pattern along a
 * polyline.
 */
#include "PaintRange.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace Gdiplus::PaintRange {

namespace {

// Bounds the recursion of FlattenCubic: 24 halvings leave pieces of 1/16777216 of the curve's
// parameter range.
constexpr int kMaxSubdivision = 24;

// A Bézier curve stays within the hull of its control points, so if their bounding box misses the
// box, the curve does too. False does not prove that the curve enters it.
bool HullMisses(const QPointF* c, const QRectF& box)
{
    double x0 = c[0].x(), x1 = c[0].x(), y0 = c[0].y(), y1 = c[0].y();
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x());
        x1 = std::max(x1, c[i].x());
        y0 = std::min(y0, c[i].y());
        y1 = std::max(y1, c[i].y());
    }
    return x1 < box.left() || x0 > box.right() || y1 < box.top() || y0 > box.bottom();
}

// Measures to the line through a and b: for (5, 3) and the chord (0, 0) to (10, 0) it is |5 * 0 -
// 3 * 10| / 10 = 3. When the ends coincide there is no line, so the distance to that point is
// used.
double DistanceToChord(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double len = std::hypot(dx, dy);
    if (len == 0.0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    return std::fabs((p.x() - a.x()) * dy - (p.y() - a.y()) * dx) / len;
}

// Appends only end points; the curve's start must already be the last point in out. Doing the left
// half before the right keeps the points in path order.
void FlattenCubic(const QPointF* c, const QRectF& box, double flatness, int depth, QPolygonF& out)
{
    const bool flat = DistanceToChord(c[1], c[0], c[3]) <= flatness && DistanceToChord(c[2], c[0], c[3]) <= flatness;
    // A piece that misses the box can become a straight line: its chord lies beyond the same side
    // of the box, so the fill inside does not change.
    if (depth >= kMaxSubdivision || flat || HullMisses(c, box)) {
        out.append(c[3]);
        return;
    }
    // De Casteljau at one half.
    const QPointF p01 = (c[0] + c[1]) / 2, p12 = (c[1] + c[2]) / 2, p23 = (c[2] + c[3]) / 2;
    const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2;
    const QPointF mid = (p012 + p123) / 2;
    const QPointF left[4] = {c[0], p01, p012, mid};
    const QPointF right[4] = {mid, p123, p23, c[3]};
    FlattenCubic(left, box, flatness, depth + 1, out);
    FlattenCubic(right, box, flatness, depth + 1, out);
}

// Liang–Barsky: the parameters of the part of a→b inside the box; false when none.
bool ClipSegment(const QPointF& a, const QPointF& b, const QRectF& box, double& t0, double& t1)
{
    t0 = 0.0;
    t1 = 1.0;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // A point at parameter t is inside while t * p[i] <= q[i] for all four sides. From (-10, 5) to
    // (30, 5) with a box from x = 0 to 20, the left side gives t0 = -10 / -40 = 0.25 and the right
    // side t1 = 30 / 40 = 0.75.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly outside it or not limited by
        // it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

// One side of the Sutherland–Hodgman clip: keeps the half-plane where inside(p) holds.
template <class Inside, class Cross>
QPolygonF ClipSide(const QPolygonF& in, Inside inside, Cross cross)
{
    QPolygonF out;
    const int n = in.size();
    for (int i = 0; i < n; ++i) {
        const QPointF& cur = in[i];
        // The first point's predecessor is the last one, so the polygon is treated as closed
        // without a repeated point.
        const QPointF& prev = in[(i + n - 1) % n];
        const bool curIn = inside(cur);
        const bool prevIn = inside(prev);
        if (curIn) {
            // The crossing goes in before the point itself to keep the outline's order. cross is
            // called only for points on opposite sides, so its divisor is not zero.
            if (!prevIn)
                out.append(cross(prev, cur));
            out.append(cur);
        } else if (prevIn) {
            out.append(cross(prev, cur));
        }
    }
    return out;
}

} // namespace

// An edge exactly on the widened border still passes; a NaN or infinite edge does not.
bool IsSafe(const QRectF& bounds, const QRectF& device)
{
    if (!std::isfinite(bounds.left()) || !std::isfinite(bounds.right()) || !std::isfinite(bounds.top()) ||
        !std::isfinite(bounds.bottom()))
        return false;
    const QRectF safe = device.adjusted(-kSafeMargin, -kSafeMargin, kSafeMargin, kSafeMargin);
    return bounds.left() >= safe.left() && bounds.right() <= safe.right() && bounds.top() >= safe.top() &&
        bounds.bottom() <= safe.bottom();
}

// Lengths are counted along the whole line, clipped parts included, so a run's offset is its true
// distance from the first point. A segment of non-finite length ends the run and adds nothing to
// the distance.
std::vector<Run> ClipPolyline(const QPolygonF& points, const QRectF& box, double period)
{
    std::vector<Run> runs;
    double travelled = 0.0;
    bool open = false; // the last run ends at the previous segment's end
    for (int i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const double length = QLineF(a, b).length();
        double t0 = 0.0, t1 = 0.0;
        if (std::isfinite(length) && ClipSegment(a, b, box, t0, t1)) {
            if ((!open || t0 > 0.0) && period > 0.0 && length > 0.0) {
                // Moves the start of a new run back to a whole multiple of the period, so its
                // dashes begin where the pattern does. With period 10 and an entry at 37 the run
                // starts at 30, possibly outside the box. If that multiple lies before this
                // segment, the start stays where it is.
                const double begin = std::floor((travelled + length * t0) / period) * period;
                if (begin >= travelled)
                    t0 = (begin - travelled) / length;
            }
            const QPointF start = a + (b - a) * t0;
            const QPointF end = a + (b - a) * t1;
            if (!open || t0 > 0.0) {
                Run run;
                run.offset = travelled + length * t0;
                run.points.append(start);
                runs.push_back(std::move(run));
            }
            // A run exists here: either one was just added or open is still set from an earlier
            // segment.
            runs.back().points.append(end);
            open = t1 >= 1.0;
        } else {
            open = false;
        }
        if (std::isfinite(length))
            travelled += length;
    }
    return runs;
}

// Entries alternate between dash and gap, starting with a dash, so their number must be even.
// Invalid input leaves dashes as it was.
void AddDashes(const QPolygonF& points, const QList<qreal>& pattern, double phase, QPainterPath& dashes)
{
    const qsizetype n = pattern.size();
    double period = 0.0;
    for (qreal d : pattern) {
        if (!(d > 0.0) || !std::isfinite(d))
            return;
        period += d;
    }
    if (points.size() < 2 || n < 2 || n % 2 != 0 || !(period > 0.0) || !std::isfinite(phase))
        return;
    // Where the pattern stands at the first point: the dash or gap k, left units of it to go.
    double into = std::fmod(phase, period);
    // fmod keeps the sign of the phase: with period 10, a phase of -3 becomes 7.
    if (into < 0.0)
        into += period;
    qsizetype k = 0;
    // With the pattern 6, 4 and phase 7, the dash uses up 6, so the line starts 1 into the gap
    // with 3 left. The bound on k keeps it in range if rounding leaves into equal to the period.
    while (k < n - 1 && into >= pattern[k]) {
        into -= pattern[k];
        ++k;
    }
    double left = pattern[k] - into;
    bool on = k % 2 == 0;
    if (on)
        dashes.moveTo(points[0]);
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const double length = QLineF(a, b).length();
        // A segment without length has no direction and would make t / length a division by zero.
        if (!(length > 0.0) || !std::isfinite(length))
            continue;
        double t = 0.0;
        // Strictly greater, so an entry that ends exactly at b leaves left at 0 and the change
        // happens at the start of the next segment. No empty dash is started at the end of the
        // line.
        while (length - t > left) {
            t += left;
            const QPointF at = a + (b - a) * (t / length);
            if (on)
                dashes.lineTo(at);
            else
                dashes.moveTo(at);
            on = !on;
            k = (k + 1) % n;
            left = pattern[k];
        }
        left -= length - t;
        // A dash that is still going continues through the corner into the next segment, so it
        // stays one connected line.
        if (on)
            dashes.lineTo(b);
    }
}

QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& box)
{
    QPolygonF out = polygon;
    // ClipSide joins the last point to the first by itself, so a repeated closing point would only
    // add an edge of no length.
    if (out.size() > 1 && out.first() == out.last())
        out.removeLast();
    const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    auto atX = [](double x) {
        return [x](const QPointF& p, const QPointF& q) {
            // x is set rather than calculated, so the crossing lies exactly on the side. From (0,
            // 0) to (10, 20), x = 4 gives y = 20 * 4 / 10 = 8.
            return QPointF(x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x()));
        };
    };
    auto atY = [](double y) {
        return [y](const QPointF& p, const QPointF& q) {
            return QPointF(p.x() + (q.x() - p.x()) * (y - p.y()) / (q.y() - p.y()), y);
        };
    };
    out = ClipSide(
        out, [l](const QPointF& p) { return p.x() >= l; }, atX(l));
    out = ClipSide(
        out, [r](const QPointF& p) { return p.x() <= r; }, atX(r));
    out = ClipSide(
        out, [t](const QPointF& p) { return p.y() >= t; }, atY(t));
    out = ClipSide(
        out, [b](const QPointF& p) { return p.y() <= b; }, atY(b));
    return out;
}

std::vector<QPolygonF> Flatten(const QPainterPath& path, const QRectF& box, double flatness)
{
    std::vector<QPolygonF> polygons;
    QPolygonF current;
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A subpath of a single point has neither line nor area and is dropped.
            if (current.size() > 1)
                polygons.push_back(std::move(current));
            current = QPolygonF();
            current.append(QPointF(e.x, e.y));
            break;
        case QPainterPath::LineToElement:
            current.append(QPointF(e.x, e.y));
            break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= n || current.isEmpty())
                break;
            // Qt stores a cubic as three elements: this one is the first control point, the next
            // two are the second control point and the end. That is why i moves on by 2.
            const QPointF c[4] = {current.last(), QPointF(e.x, e.y), QPointF(path.elementAt(i + 1).x, path.elementAt(i + 1).y),
                QPointF(path.elementAt(i + 2).x, path.elementAt(i + 2).y)};
            FlattenCubic(c, box, flatness, 0, current);
            i += 2;
            break;
        }
        default:
            break;
        }
    }
    if (current.size() > 1)
        polygons.push_back(std::move(current));
    return polygons;
}

QPainterPath ClipFill(const QPainterPath& path, const QRectF& box)
{
    QPainterPath clipped;
    // All parts go into one path with the original fill rule, so holes formed by overlapping
    // subpaths stay holes.
    clipped.setFillRule(path.fillRule());
    for (const QPolygonF& polygon : Flatten(path, box)) {
        const QPolygonF part = ClipPolygon(polygon, box);
        if (part.size() >= 3)
            clipped.addPolygon(part);
    }
    return clipped;
}

} // namespace Gdiplus::PaintRange
