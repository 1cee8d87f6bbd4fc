// Snap: the intersections of candidates, with themselves and with each other, and the curve
// lists they run over.

#include "Snap.h"

#include "GeometryTool.h"
#include "SnapCurves.h"
#include "Tolerance.h"

#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_HSequenceOfPnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace snapdetail;

namespace {

// The self-intersection tolerance of a B-spline curve.
constexpr double kSelfIntersectionTolerance = 1e-13;
// Curve pairs between two checkpoints of a pair intersection.
constexpr int kCurvePairCheckpoint = 10;
// Two unit directions closer than this (their cross product) are parallel.
constexpr double kParallel = 1e-12;

} // namespace

// Curve lists and extents.

void snapdetail::Extent::Add(const Extent& other)
{
    // Callers start from a default-constructed Extent and add into it, so that default has to give
    // way to whatever is added first.
    xmin = std::min(xmin, other.xmin);
    ymin = std::min(ymin, other.ymin);
    xmax = std::max(xmax, other.xmax);
    ymax = std::max(ymax, other.ymax);
}

double snapdetail::OverlapDistance(const Extent& a, const Extent& b, const gp_Pnt2d& point)
{
    // The common part of the two extents, widened by the intersection tolerance.
    const double tol = INTERSECTION_TOLERANCE;
    // Callers test Meets first: for extents farther apart the low side passes the high side here
    // and the result is no distance. Extents that meet across a gap within the tolerance still
    // leave a non-empty box, because both sides are widened.
    const double xmin = std::max(a.xmin, b.xmin) - tol, xmax = std::min(a.xmax, b.xmax) + tol;
    const double ymin = std::max(a.ymin, b.ymin) - tol, ymax = std::min(a.ymax, b.ymax) + tol;
    // The 0.0 wins when the point lies inside the range. With x from 0 to 10 and x from 5 to 20
    // the common range is 5 to 10, so a point at x = 2 gives dx = 3, less the tolerance.
    const double dx = std::max({xmin - point.X(), 0.0, point.X() - xmax});
    const double dy = std::max({ymin - point.Y(), 0.0, point.Y() - ymax});
    return std::hypot(dx, dy);
}

bool snapdetail::Extent::Meets(const Extent& other) const
{
    const double tol = INTERSECTION_TOLERANCE;
    // Extents that only touch, or leave a gap no wider than the tolerance, still meet, so a
    // crossing on a shared edge is not lost.
    return !(xmin - other.xmax > tol || other.xmin - xmax > tol || ymin - other.ymax > tol ||
        other.ymin - ymax > tol);
}

namespace {

// The extents of the poles of each knot span of an open B-spline: each span lies in the convex
// hull of its poles. Nothing for a periodic curve.
void AddSpanExtents(const Handle(Geom2d_BSplineCurve) & curve, std::vector<Extent>& pieces)
{
    // With no pieces, MayCross falls back on the curve's whole extent.
    if (curve->IsPeriodic())
        return;
    const int degree = curve->Degree();
    const int poles = curve->NbPoles();
    // The flat sequence repeats each knot by its multiplicity, which makes poles + degree + 1
    // entries.
    TColStd_Array1OfReal flat(1, poles + degree + 1);
    curve->KnotSequence(flat);
    // Span m runs from flat knot m to m + 1 and is shaped by the poles m - degree to m alone. A
    // cubic with 4 poles has 8 flat knots and the single span m = 4, over poles 1 to 4.
    for (int m = degree + 1; m <= poles; ++m) {
        // A repeated knot makes a span of no length, which adds nothing to the curve.
        if (!(flat(m) < flat(m + 1)))
            continue;
        Extent piece;
        for (int i = m - degree; i <= m; ++i) {
            const gp_Pnt2d& p = curve->Pole(i);
            piece.Add(Extent{p.X(), p.Y(), p.X(), p.Y()});
        }
        pieces.push_back(piece);
    }
}

// Whether the line's run may pass through the extent: the extent's corners lie on both sides
// of the line, and the run reaches the corners' span along it.
bool LineMayMeet(const Carrier& line, const Extent& e)
{
    const double tol = INTERSECTION_TOLERANCE;
    const gp_XY corners[4] = {gp_XY(e.xmin, e.ymin), gp_XY(e.xmax, e.ymin), gp_XY(e.xmin, e.ymax),
        gp_XY(e.xmax, e.ymax)};
    const gp_XY d = line.xDirection.XY();
    int above = 0, below = 0;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const gp_XY& c : corners) {
        const gp_XY v = c - line.location.XY();
        // The direction has unit length, so the cross product is the corner's signed distance from
        // the line and the dot product its position along it; both compare directly with a length
        // tolerance.
        const double side = d.Crossed(v);
        above += side > tol ? 1 : 0;
        below += side < -tol ? 1 : 0;
        const double along = d.Dot(v);
        lo = std::min(lo, along);
        hi = std::max(hi, along);
    }
    // For a run from 0 to 10 along the X axis and an extent from (12, -1) to (14, 1), the corners
    // lie on both sides of the line, but lo = 12 exceeds last = 10, so the answer is no.
    return above < 4 && below < 4 && line.last >= lo - tol && line.first <= hi + tol;
}

} // namespace

void snapdetail::CurveList::Append(const Handle(Geom2d_Curve) & curve, const Extent& extent)
{
    // The carrier is worked out once here and reused for every partner the curve is paired with.
    ExtentCurve entry{curve, extent, Carrier::Of(curve), {}};
    if (const Handle(Geom2d_BSplineCurve) spline = As<Geom2d_BSplineCurve>(curve); !spline.IsNull())
        AddSpanExtents(spline, entry.pieces);
    curves.push_back(std::move(entry));
    // The union lets IntersectCurveLists dismiss two whole lists with one test.
    whole.Add(extent);
}

bool snapdetail::MayCross(const ExtentCurve& a, const ExtentCurve& b)
{
    // False means the pair cannot cross; true means only that the crossing has to be computed. The
    // tests run from cheap to costly.
    if (!a.extent.Meets(b.extent))
        return false;
    if (a.pieces.empty() && b.pieces.empty())
        return true;
    // A curve without pieces stands in with its whole extent as one piece.
    auto anyPiece = [](const ExtentCurve& c, auto&& test) {
        if (c.pieces.empty())
            return test(c.extent);
        return std::any_of(c.pieces.begin(), c.pieces.end(), test);
    };
    // A slanted segment fills little of its extent, so the line itself is the sharper test. The
    // segment from (0, 0) to (10, 10) has an extent that covers (9, 1), yet a small piece around
    // that point lies wholly on one side of the line and is ruled out.
    if (a.carrier.kind == Carrier::Line)
        return anyPiece(b, [&](const Extent& e) { return LineMayMeet(a.carrier, e); });
    if (b.carrier.kind == Carrier::Line)
        return anyPiece(a, [&](const Extent& e) { return LineMayMeet(b.carrier, e); });
    return anyPiece(a, [&](const Extent& ea) { return anyPiece(b, [&](const Extent& eb) { return ea.Meets(eb); }); });
}

Extent snapdetail::ExtentOf(const Handle(Geom2d_Curve) & curve)
{
    // An extent that is too large costs only time, while one that is too small would make MayCross
    // dismiss a real crossing. Hence each doubtful case in this function ends as unbounded.
    if (Precision::IsInfinite(curve->FirstParameter()) || Precision::IsInfinite(curve->LastParameter()))
        return Extent::Unbounded();
    Bnd_Box2d box;
    try {
        // B-splines are bounded by their poles, conics exactly: never too small.
        BndLib_Add2dCurve::Add(curve, 0.0, box);
    } catch (const Standard_Failure&) {
        return Extent::Unbounded();
    }
    // Get throws on a void box and is called outside the try block, so this test has to come
    // before it.
    if (box.IsVoid() || box.IsOpenXmin() || box.IsOpenXmax() || box.IsOpenYmin() || box.IsOpenYmax())
        return Extent::Unbounded();
    Extent extent;
    box.Get(extent.xmin, extent.ymin, extent.xmax, extent.ymax);
    return extent;
}

Extent snapdetail::ExtentOf(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return Extent{std::min(a.X(), b.X()), std::min(a.Y(), b.Y()), std::max(a.X(), b.X()),
        std::max(a.Y(), b.Y())};
}

void snapdetail::BuildCurveList(int type, const Handle(Standard_Transient) & geometry, CurveList& list)
{
    if (type == FeatureTypePolyline) {
        const Handle(TColgp_HSequenceOfPnt2d) points = As<TColgp_HSequenceOfPnt2d>(geometry);
        if (points.IsNull())
            return;
        // The sequence counts from 1, so 4 points give the segments 1-2, 2-3 and 3-4, and a single
        // point gives none.
        for (int i = 1; i < points->Length(); ++i) {
            const gp_Pnt2d& a = points->Value(i);
            const gp_Pnt2d& b = points->Value(i + 1);
            // Points this close give no usable direction for a line. The next segment starts at b,
            // so skipping leaves a gap no wider than the tolerance.
            if (a.Distance(b) <= POINT_TOLERANCE)
                continue;
            const Handle(Geom2d_TrimmedCurve) segment = GeometryTool::MakeLine(a, b);
            if (!segment.IsNull())
                list.Append(segment, ExtentOf(a, b));
        }
        return;
    }
    // Geometry without a curve adds nothing. A list left empty makes no pairs, and the
    // intersection then finds nothing.
    if (const Handle(Geom2d_Curve) curve = CurveOf(geometry); !curve.IsNull())
        list.Append(curve, ExtentOf(curve));
}

// Carriers and their crossings.

Carrier snapdetail::Carrier::Of(const Handle(Geom2d_Curve) & curve)
{
    Carrier c;
    // The kind comes from the basis curve, so a segment and an arc are recognised as the line and
    // the circle they are cut from.
    Handle(Geom2d_Curve) basis = curve;
    const Handle(Geom2d_TrimmedCurve) trimmed = As<Geom2d_TrimmedCurve>(curve);
    if (!trimmed.IsNull())
        basis = trimmed->BasisCurve();
    if (const Handle(Geom2d_Line) line = As<Geom2d_Line>(basis); !line.IsNull()) {
        c.kind = Line;
        c.location = line->Location();
        c.xDirection = line->Direction();
    } else if (const Handle(Geom2d_Circle) circle = As<Geom2d_Circle>(basis); !circle.IsNull()) {
        c.kind = Circle;
        c.location = circle->Location();
        c.xDirection = circle->Position().XDirection();
        // The Y direction carries the circle's sense, so Value and Holds also work for a clockwise
        // circle.
        c.yDirection = circle->Position().YDirection();
        c.radius = circle->Radius();
        // A trimmed circle is not whole even when it spans a full turn; it keeps its two ends and
        // its range test.
        c.whole = trimmed.IsNull();
        // A circle too small to tell its points apart goes to the general intersector.
        if (c.radius <= POINT_TOLERANCE)
            c.kind = Other;
    } else {
        // The range keeps its defaults here. DistanceBound gives 0 for this kind and
        // NearestCrossing keeps it out of the closed forms, so neither reads the range.
        return c;
    }
    // The limits come from the curve and not from its basis, or a segment would count as the
    // endless line.
    c.first = curve->FirstParameter();
    c.last = curve->LastParameter();
    return c;
}

gp_Pnt2d snapdetail::Carrier::Value(double u) const
{
    // The parameter is a length along a line and an angle in radians on a circle. The kind Other
    // must not get here, as it would be read as a circle.
    if (kind == Line)
        return gp_Pnt2d(location.XY() + u * xDirection.XY());
    return gp_Pnt2d(location.XY() + radius * (std::cos(u) * xDirection.XY() + std::sin(u) * yDirection.XY()));
}

int snapdetail::Carrier::Ends(gp_Pnt2d ends[2]) const
{
    // A full circle has no ends, and a ray gives only its finite one, so callers must go by the
    // returned count.
    if (kind == Circle && whole)
        return 0;
    int n = 0;
    if (kind == Circle || !Precision::IsInfinite(first))
        ends[n++] = Value(first);
    if (kind == Circle || !Precision::IsInfinite(last))
        ends[n++] = Value(last);
    return n;
}

bool snapdetail::Carrier::Holds(const gp_Pnt2d& p) const
{
    // The point must already lie on the carrier: only its position along the line or around the
    // circle is checked, not its distance from it.
    const gp_Vec2d v(location, p);
    if (kind == Line) {
        const double u = v.Dot(gp_Vec2d(xDirection));
        return u >= first - POINT_TOLERANCE && u <= last + POINT_TOLERANCE;
    }
    if (whole)
        return true;
    const double period = 2.0 * PI;
    // A length along the arc divided by the radius is an angle, so the slack at the ends is the
    // same length for small and large arcs.
    const double tolerance = POINT_TOLERANCE / radius;
    double u = std::atan2(v.Dot(gp_Vec2d(yDirection)), v.Dot(gp_Vec2d(xDirection)));
    // For an arc from 3π/2 to 5π/2 and a point at angle 0, (0 - 3π/2) / 2π is -0.75 with floor -1,
    // so u becomes 2π, which is inside the arc.
    u -= std::floor((u - first) / period) * period; // into [first, first + period)
    // A point just before the start wraps to almost a full period after it; the second test
    // accepts it as the start.
    return u <= last + tolerance || u >= first + period - tolerance;
}

double snapdetail::Carrier::DistanceBound(const gp_Pnt2d& p) const
{
    // The result may be smaller than the true distance to the curve but must not be larger, since
    // IntersectCurveLists drops pairs by it. For a line it is the distance to the nearest point of
    // the run.
    if (kind == Line) {
        const double u = std::clamp(gp_Vec2d(location, p).Dot(gp_Vec2d(xDirection)), first, last);
        return p.Distance(Value(u));
    }
    // The limits of an arc are ignored, which can only lower the bound. From (3, 4) to a circle of
    // radius 2 about the origin it is 5 - 2 = 3.
    if (kind == Circle)
        return std::fabs(p.Distance(location) - radius);
    return 0.0;
}

namespace {

void AddHeld(const Carrier& a, const Carrier& b, const gp_Pnt2d& p, TColgp_SequenceOfPnt2d& points)
{
    // The closed forms work on unlimited lines and full circles, so a crossing counts only if it
    // lies within the limits of both curves.
    if (a.Holds(p) && b.Holds(p))
        points.Append(p);
}

// Coincident carriers: the ends of each curve that lie on the other.
void AddOverlapEnds(const Carrier& a, const Carrier& b, TColgp_SequenceOfPnt2d& points)
{
    // An overlap has endlessly many common points, and the ends of the shared stretch stand for
    // it. Runs from 0 to 10 and from 5 to 15 on one line give 10, the end of the first, and 5, the
    // start of the second. Two equal full circles have no ends and give nothing.
    for (const Carrier* c : {&a, &b}) {
        const Carrier& other = c == &a ? b : a;
        gp_Pnt2d ends[2];
        const int count = c->Ends(ends);
        for (int k = 0; k < count; ++k) {
            const gp_Pnt2d& end = ends[k];
            // Curves that share an end would otherwise report it twice, once from each side.
            bool known = false;
            for (int i = 1; i <= points.Length() && !known; ++i)
                known = points.Value(i).Distance(end) <= POINT_TOLERANCE;
            if (!known && other.Holds(end))
                points.Append(end);
        }
    }
}

void LineLine(const Carrier& a, const Carrier& b, TColgp_SequenceOfPnt2d& points)
{
    const gp_Vec2d d1(a.xDirection), d2(b.xDirection), w(a.location, b.location);
    const double cross = d1.Crossed(d2);
    if (std::fabs(cross) < kParallel) {
        // This product is the distance of b's location from line a: within the tolerance the
        // parallel lines coincide, beyond it they have no common point.
        if (std::fabs(w.Crossed(d1)) <= POINT_TOLERANCE)
            AddOverlapEnds(a, b, points);
        return;
    }
    // Crossing a.location + t * d1 = b.location + s * d2 with d2 removes s and leaves t = (w x d2)
    // / (d1 x d2). For a along X from (0, 0) and b along Y from (4, -3), t = 4 / 1 and the point
    // is (4, 0).
    AddHeld(a, b, gp_Pnt2d(a.location.XY() + (w.Crossed(d2) / cross) * d1.XY()), points);
}

void LineCircle(const Carrier& line, const Carrier& circle, TColgp_SequenceOfPnt2d& points)
{
    const gp_Vec2d d(line.xDirection);
    // The foot is the point of the line nearest the centre; the crossings lie at equal distances
    // on either side of it.
    const gp_Pnt2d foot(line.location.XY() + gp_Vec2d(line.location, circle.location).Dot(d) * d.XY());
    const double distance = foot.Distance(circle.location);
    if (distance > circle.radius + POINT_TOLERANCE)
        return;
    // This also takes a line passing just outside the circle, for which the root below would be of
    // a negative number.
    if (circle.radius - distance <= POINT_TOLERANCE) {
        AddHeld(line, circle, foot, points); // a touch
        return;
    }
    // Half the chord, by Pythagoras: radius 5 and distance 3 give h = 4.
    const double h = std::sqrt(circle.radius * circle.radius - distance * distance);
    AddHeld(line, circle, gp_Pnt2d(foot.XY() - h * d.XY()), points);
    AddHeld(line, circle, gp_Pnt2d(foot.XY() + h * d.XY()), points);
}

void CircleCircle(const Carrier& a, const Carrier& b, TColgp_SequenceOfPnt2d& points)
{
    const gp_Vec2d w(a.location, b.location);
    const double distance = w.Magnitude();
    const double r1 = a.radius, r2 = b.radius;
    // Circles about one centre either coincide or never meet. Returning here also keeps the
    // division by the distance below away from zero.
    if (distance <= POINT_TOLERANCE) {
        if (std::fabs(r1 - r2) <= POINT_TOLERANCE)
            AddOverlapEnds(a, b, points);
        return;
    }
    // The circles lie apart, or one lies inside the other without reaching it.
    if (distance > r1 + r2 + POINT_TOLERANCE || distance < std::fabs(r1 - r2) - POINT_TOLERANCE)
        return;
    const gp_XY u = w.XY() / distance;
    // The signed distance from a's centre to the line through both crossings. Radii 5 and 5 at
    // distance 6 give along = 3 and h = 4, so centres (0, 0) and (6, 0) cross at (3, -4) and (3,
    // 4). Radii 2 and 5 at distance 3 give -2, a touch on the side away from b.
    const double along = std::clamp((r1 * r1 - r2 * r2 + distance * distance) / (2.0 * distance), -r1, r1);
    const gp_XY base = a.location.XY() + along * u;
    const bool touch = std::fabs(distance - (r1 + r2)) <= POINT_TOLERANCE ||
        std::fabs(distance - std::fabs(r1 - r2)) <= POINT_TOLERANCE;
    // Near a touch the two crossings all but coincide, so one point stands for both.
    if (touch) {
        AddHeld(a, b, gp_Pnt2d(base), points);
        return;
    }
    const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const gp_XY normal(-u.Y(), u.X());
    AddHeld(a, b, gp_Pnt2d(base - h * normal), points);
    AddHeld(a, b, gp_Pnt2d(base + h * normal), points);
}

} // namespace

void snapdetail::CarrierCrossings(const Carrier& a, const Carrier& b, TColgp_SequenceOfPnt2d& points)
{
    // The crossings do not depend on the order of the curves, so a circle and a line use the same
    // routine with the arguments swapped. A pair with a carrier of kind Other leaves the list
    // empty.
    points.Clear();
    if (a.kind == Carrier::Line && b.kind == Carrier::Line)
        LineLine(a, b, points);
    else if (a.kind == Carrier::Line && b.kind == Carrier::Circle)
        LineCircle(a, b, points);
    else if (a.kind == Carrier::Circle && b.kind == Carrier::Line)
        LineCircle(b, a, points);
    else if (a.kind == Carrier::Circle && b.kind == Carrier::Circle)
        CircleCircle(a, b, points);
}

// Intersections.

int Snap::GetIntersectionPoint(FeatureType type, const Handle(Standard_Transient) & geometry,
    const gp_Pnt2d& point, gp_Pnt2d& result, SnapProgressProc progress)
{
    NearestPoint nearest(point);
    if (const Handle(Geom2d_BSplineCurve) curve = As<Geom2d_BSplineCurve>(geometry); !curve.IsNull()) {
        m_intersectionTool->Init(curve, kSelfIntersectionTolerance);
        // The seam of a closed periodic curve is no crossing.
        bool seamDropped = !GeometryTool::IsCurvePeriodicClosed(curve);
        const gp_Pnt2d start = curve->StartPoint();
        for (int i = 1; i <= m_intersectionTool->NbPoints(); ++i) {
            const gp_Pnt2d p = m_intersectionTool->Point(i);
            // Only the first point found at the start is dropped; a second one there is offered
            // like the rest.
            if (!seamDropped && p.Distance(start) <= POINT_TOLERANCE) {
                seamDropped = true;
                continue;
            }
            nearest.Offer(p);
        }
        return nearest.Get(result);
    }
    const Handle(TColgp_HSequenceOfPnt2d) points =
        type == FeatureTypePolyline ? PointsOf(type, geometry) : Handle(TColgp_HSequenceOfPnt2d)();
    if (points.IsNull())
        return 0;
    // Segment i joins points i - 1 and i; it meets the segments from i + 2 on, not its neighbour.
    const int n = points->Length();
    // With 4 points the only pair is i = 2 with j = 4; fewer points make no pair at all.
    for (int i = 2; i <= n; ++i) {
        const gp_Pnt2d& a1 = points->Value(i - 1);
        const gp_Pnt2d& a2 = points->Value(i);
        const Extent ea = ExtentOf(a1, a2);
        for (int j = i + 2; j <= n; ++j) {
            // A callback that answers false ends the search with the nearest crossing found so
            // far.
            if (progress && !progress())
                return nearest.Get(result);
            const gp_Pnt2d& b1 = points->Value(j - 1);
            const gp_Pnt2d& b2 = points->Value(j);
            gp_Pnt2d p;
            if (ea.Meets(ExtentOf(b1, b2)) && GeometryTool::GetIntersectionPointOnLineLine(a1, a2, b1, b2, p))
                nearest.Offer(p);
        }
    }
    return nearest.Get(result);
}

int Snap::GetIntersectionPoint(FeatureType type1, const Handle(Standard_Transient) & geometry1,
    FeatureType type2, const Handle(Standard_Transient) & geometry2,
    const gp_Pnt2d& point, gp_Pnt2d& result, SnapProgressProc progress)
{
    CurveList list1, list2;
    BuildCurveList(type1, geometry1, list1);
    BuildCurveList(type2, geometry2, list2);
    // MAX_DOUBLE as the reach leaves the distance to the pointer unlimited.
    return IntersectCurveLists(list1, list2, point, result, progress, MAX_DOUBLE);
}

int Snap::IntersectCurveLists(const CurveList& list1, const CurveList& list2, const gp_Pnt2d& point,
    gp_Pnt2d& result, SnapProgressProc progress, double reach)
{
    const size_t pairs = list1.curves.size() * list2.curves.size();
    // Meets has to come first, because OverlapDistance means nothing for extents that lie apart.
    if (!list1.whole.Meets(list2.whole) || OverlapDistance(list1.whole, list2.whole, point) > reach) {
        // Nothing can cross, or nothing within reach; the callback is still asked as often
        // as a full walk would ask it.
        for (size_t done = kCurvePairCheckpoint; progress && done <= pairs; done += kCurvePairCheckpoint) {
            if (!progress())
                break;
        }
        return 0;
    }
    // NearestCrossing lowers this value through its reference, so each crossing found makes the
    // test for the later pairs stricter.
    double best = MAX_DOUBLE;
    int found = 0;
    size_t done = 0;
    for (const ExtentCurve& c1 : list1.curves) {
        for (const ExtentCurve& c2 : list2.curves) {
            // A pair whose common extent lies beyond the reach or the best so far cannot give
            // a nearer crossing.
            if (MayCross(c1, c2)) {
                // A crossing lies in both extents and on both curves, so it is at least as far
                // away as the largest of these bounds. The tolerance is taken off because the
                // extents and crossings are themselves only that exact.
                const double distance =
                    std::max({OverlapDistance(c1.extent, c2.extent, point), c1.carrier.DistanceBound(point),
                        c2.carrier.DistanceBound(point)}) -
                    INTERSECTION_TOLERANCE;
                // The reach is compared with the lower bound only, so the crossing found may
                // itself lie farther away.
                if (distance <= reach && distance < best) {
                    try {
                        found |= NearestCrossing(c1.curve, c1.carrier, c2.curve, c2.carrier, point, best, result);
                    } catch (const Standard_Failure&) {
                        // No crossing from this curve pair; the others still count.
                    }
                }
            }
            // Pairs dismissed without a computation count too: 25 pairs ask the callback after the
            // 10th and the 20th. Stopping keeps what was found.
            if (++done % kCurvePairCheckpoint == 0 && progress && !progress())
                return found;
        }
    }
    return found;
}

int Snap::NearestCrossing(const Handle(Geom2d_Curve) & curve1, const Carrier& carrier1,
    const Handle(Geom2d_Curve) & curve2, const Carrier& carrier2, const gp_Pnt2d& point, double& best,
    gp_Pnt2d& result)
{
    TColgp_SequenceOfPnt2d points;
    // Lines, segments, rays, circles and arcs meet in closed form; every other pair goes to the
    // general curve intersector.
    if (carrier1.kind != Carrier::Other && carrier2.kind != Carrier::Other)
        CarrierCrossings(carrier1, carrier2, points);
    else
        GeometryTool::GetIntersectionPoint(curve1, curve2, points, nullptr, nullptr);
    // The strictly nearest: the pruning by distance above stays exact.
    int found = 0;
    for (int i = 1; i <= points.Length(); ++i) {
        const double d = points.Value(i).Distance(point);
        // At equal distance the earlier crossing stays, and the result is untouched unless
        // something nearer turns up.
        if (d < best) {
            best = d;
            result = points.Value(i);
            found = 1;
        }
    }
    return found;
}
