// GeometryTool: pieces of curves between parameters, and clipping by polygons and rectangles.

#include "GeometryTool.h"

#include "Tolerance.h"

#include <Geom2d_Line.hxx>
#include <Standard_Failure.hxx>
#include <Standard_Type.hxx>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

template <class T>
bool IsKind(const Handle(Standard_Transient) & object)
{
    return !object.IsNull() && object->DynamicType() == STANDARD_TYPE(T);
}

// A copy of a periodic B-spline that starts at its point of parameter u: a knot is inserted at
// u and, where a knot of exactly that value results, the origin moves there and the copy is
// made non-periodic. `opened` tells whether that happened.
Handle(Geom2d_BSplineCurve) OpenAt(const Handle(Geom2d_Curve) & curve, double u, bool& opened)
{
    Handle(Geom2d_BSplineCurve) copy = Handle(Geom2d_BSplineCurve)::DownCast(curve->Copy());
    // The tolerance of 0.0 keeps a nearby knot from standing in for u, which the exact comparison
    // below depends on.
    copy->InsertKnot(u, 1, 0.0);
    opened = false;
    for (int i = 1; i <= copy->NbKnots(); ++i) {
        if (copy->Knot(i) == u) {
            // SetOrigin works on a periodic curve only, so it has to come before SetNotPeriodic.
            copy->SetOrigin(i);
            copy->SetNotPeriodic();
            opened = true;
            break;
        }
    }
    return copy;
}

// The parameter on the opened copy of the input's point at u. The point where the copy was
// opened lies at both of its ends: a piece starting there takes the first parameter, a piece
// ending there the last, whichever end the projection reports.
double Locate(const Handle(Geom2d_BSplineCurve) & copy, bool opened, const gp_Pnt2d& point,
    bool pieceStart)
{
    // Opening shifts the parameters, so the input's own value cannot be reused and the point is
    // looked up by position. On a curve of period 10 opened at 8, the copy runs from 8 to 18, and
    // the input's 3 is found at 13.
    double w = 0.0;
    GeometryTool::GetCurveProjectionParameter(copy, point, w);
    if (opened) {
        const double first = copy->FirstParameter();
        const double last = copy->LastParameter();
        if (pieceStart && std::fabs(w - last) <= PARAMETER_TOLERANCE)
            w = first;
        else if (!pieceStart && std::fabs(w - first) <= PARAMETER_TOLERANCE)
            w = last;
    }
    return w;
}

// A copy of a non-periodic B-spline cut to the run from u1 to u2, reversed when u1 > u2 so that
// it starts at the point of u1.
Handle(Geom2d_Curve) SegmentOf(const Handle(Geom2d_Curve) & curve, double u1, double u2)
{
    Handle(Geom2d_BSplineCurve) copy = Handle(Geom2d_BSplineCurve)::DownCast(curve->Copy());
    if (u2 > u1) {
        copy->Segment(u1, u2);
    } else {
        // Segment takes its limits in rising order. On a range from 0 to 10 with u1 = 7 and u2 =
        // 3, the reversed parameters are 3 and 7, and the piece starts at the input's point of 7.
        const double r1 = copy->ReversedParameter(u1);
        const double r2 = copy->ReversedParameter(u2);
        copy->Reverse();
        copy->Segment(r1, r2);
    }
    return copy;
}

// SetTrim changes the object it is called on, so the caller's curve is copied first. The limits
// are parameters of the basis curve and may lie beyond the present trim.
Handle(Geom2d_Curve) Retrimmed(const Handle(Geom2d_Curve) & curve, double u1, double u2,
    bool sense)
{
    Handle(Geom2d_TrimmedCurve) copy = Handle(Geom2d_TrimmedCurve)::DownCast(curve->Copy());
    copy->SetTrim(u1, u2, sense);
    return copy;
}

// Clipping counts a point inside when it is inside or on the outline. The code of a polygon
// with fewer than two points counts as outside: it encloses nothing.
bool InsidePolygon(const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& point)
{
    const int code = GeometryTool::JudgePointInPolygon(polygon, point);
    return code != 0 && code != INT_MAX;
}

TColgp_SequenceOfPnt2d RectangleOutline(double xmin, double ymin, double xmax, double ymax)
{
    TColgp_SequenceOfPnt2d outline;
    outline.Append(gp_Pnt2d(xmin, ymin));
    outline.Append(gp_Pnt2d(xmax, ymin));
    outline.Append(gp_Pnt2d(xmax, ymax));
    outline.Append(gp_Pnt2d(xmin, ymax));
    outline.Append(gp_Pnt2d(xmin, ymin));
    return outline;
}

// The rectangle spanned by two corners, or false when it has no width or no height.
bool Rectangle(const gp_Pnt2d& corner, const gp_Pnt2d& opposite, TColgp_SequenceOfPnt2d& outline)
{
    const double xmin = std::min(corner.X(), opposite.X());
    const double xmax = std::max(corner.X(), opposite.X());
    const double ymin = std::min(corner.Y(), opposite.Y());
    const double ymax = std::max(corner.Y(), opposite.Y());
    if (std::fabs(xmin - xmax) < MIN_NORMAL_DOUBLE || std::fabs(ymin - ymax) < MIN_NORMAL_DOUBLE)
        return false;
    outline = RectangleOutline(xmin, ymin, xmax, ymax);
    return true;
}

} // namespace

// Gives the piece between u1 and u2, or null when the two are within PARAMETER_TOLERANCE. A
// non-periodic B-spline takes its direction from the order of u1 and u2, so sense has no effect
// there. Errors of the curve library go on to the caller, unlike in the overload with u3.
Handle(Geom2d_Curve) GeometryTool::TrimCurve(const Handle(Geom2d_Curve) & curve, double u1,
    double u2, int sense)
{
    if (std::fabs(u1 - u2) < PARAMETER_TOLERANCE)
        return Handle(Geom2d_Curve)();
    const bool sameSense = sense != 0;
    if (IsCurvePeriodic(curve)) {
        if (IsKind<Geom2d_BSplineCurve>(curve)) {
            bool opened = false;
            // The piece may run across the seam, and opening at u1 makes it one rising run: it
            // starts at the first parameter of the copy, and u2 is found after it.
            Handle(Geom2d_BSplineCurve) copy = OpenAt(curve, u1, opened);
            const double w1 = Locate(copy, opened, curve->Value(u1), true);
            const double w2 = Locate(copy, opened, curve->Value(u2), false);
            return new Geom2d_TrimmedCurve(copy, w1, w2, sameSense);
        }
        return new Geom2d_TrimmedCurve(curve, u1, u2, sameSense);
    }
    if (IsKind<Geom2d_TrimmedCurve>(curve))
        return Retrimmed(curve, u1, u2, sameSense);
    if (IsKind<Geom2d_BSplineCurve>(curve))
        return SegmentOf(curve, u1, u2);
    return new Geom2d_TrimmedCurve(curve, u1, u2, sameSense);
}

// u3 picks the side on a closed periodic curve, where two runs join u1 and u2; for other curves it
// is not read. The piece starts at the point of u1 in each branch.
Handle(Geom2d_Curve) GeometryTool::TrimCurve(const Handle(Geom2d_Curve) & curve, double u1,
    double u2, double u3)
{
    if (std::fabs(u1 - u2) < PARAMETER_TOLERANCE)
        return Handle(Geom2d_Curve)();
    // Callers read a null handle as failure: the curve library's errors are answered so.
    try {
        if (IsCurvePeriodic(curve) && IsCurveClosed(curve)) {
            const int forward = GetCurveParameterDirection(curve, u1, u2, u3);
            if (IsKind<Geom2d_BSplineCurve>(curve)) {
                bool opened = false;
                Handle(Geom2d_BSplineCurve) copy = OpenAt(curve, u1, opened);
                // Reversing makes the run through u3 the forward one. It also renumbers the
                // parameters, so it has to be done before Locate looks up both points.
                if (!forward)
                    copy->Reverse();
                const double w1 = Locate(copy, opened, curve->Value(u1), true);
                const double w2 = Locate(copy, opened, curve->Value(u2), false);
                return new Geom2d_TrimmedCurve(copy, w1, w2, Standard_True);
            }
            // A circle or an ellipse (or a full trimmed one): the run from u2 forward to u1 is
            // traversed backwards when u3 lies on it.
            if (forward)
                return new Geom2d_TrimmedCurve(curve, u1, u2, Standard_True);
            return new Geom2d_TrimmedCurve(curve, u2, u1, Standard_False);
        }
        if (IsKind<Geom2d_TrimmedCurve>(curve))
            return Retrimmed(curve, std::min(u1, u2), std::max(u1, u2), u1 < u2);
        if (IsKind<Geom2d_BSplineCurve>(curve))
            return SegmentOf(curve, u1, u2);
        return new Geom2d_TrimmedCurve(curve, u1, u2, Standard_True);
    } catch (const Standard_Failure&) {
        return Handle(Geom2d_Curve)();
    }
}

// Removes the piece between u1 and u2 and gives what is left. Null means failure or equal
// parameters, an empty sequence that no piece is left. u3 tells which side to remove on a closed
// periodic curve; elsewhere it is not read, and u1 must be the smaller, as the rest is taken
// before u1 and after u2.
Handle(TColGeom2d_HSequenceOfCurve) GeometryTool::CutCurve(const Handle(Geom2d_Curve) & curve,
    double u1, double u2, double u3)
{
    Handle(TColGeom2d_HSequenceOfCurve) pieces = new TColGeom2d_HSequenceOfCurve();
    if (std::fabs(u1 - u2) < PARAMETER_TOLERANCE)
        return Handle(TColGeom2d_HSequenceOfCurve)();

    if (IsCurvePeriodic(curve) && IsCurveClosed(curve)) {
        const int removeForward = GetCurveParameterDirection(curve, u1, u2, u3);
        Handle(Geom2d_Curve) rest;
        try {
            if (IsKind<Geom2d_BSplineCurve>(curve)) {
                bool opened = false;
                // Opening at u2 serves both cases: the rest either starts there, at the first
                // parameter of the copy, or ends there, at the last.
                Handle(Geom2d_BSplineCurve) copy = OpenAt(curve, u2, opened);
                const gp_Pnt2d p1 = curve->Value(u1);
                const gp_Pnt2d p2 = curve->Value(u2);
                if (removeForward)
                    rest = new Geom2d_TrimmedCurve(copy, Locate(copy, opened, p2, true),
                        Locate(copy, opened, p1, false), Standard_True);
                else
                    rest = new Geom2d_TrimmedCurve(copy, Locate(copy, opened, p1, true),
                        Locate(copy, opened, p2, false), Standard_True);
            } else if (removeForward) {
                rest = new Geom2d_TrimmedCurve(curve, u2, u1, Standard_True);
            } else {
                rest = new Geom2d_TrimmedCurve(curve, u1, u2, Standard_True);
            }
        } catch (const Standard_Failure&) {
            return Handle(TColGeom2d_HSequenceOfCurve)();
        }
        pieces->Append(rest);
        return pieces;
    }

    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    auto piece = [&](double a, double b) {
        if (IsKind<Geom2d_TrimmedCurve>(curve))
            pieces->Append(Retrimmed(curve, a, b, true));
        else if (IsKind<Geom2d_BSplineCurve>(curve))
            pieces->Append(SegmentOf(curve, a, b));
        else if (IsKind<Geom2d_Line>(curve))
            pieces->Append(new Geom2d_TrimmedCurve(curve, a, b, Standard_True));
    };
    // A line trimmed to 0 to 10 and cut at 3 and 7 leaves 0 to 3 and 7 to 10; with u1 at 0 the
    // first piece would have no length and is left out.
    if (std::fabs(first - u1) > PARAMETER_TOLERANCE)
        piece(first, u1);
    if (std::fabs(u2 - last) > PARAMETER_TOLERANCE)
        piece(u2, last);
    return pieces;
}

// Order for qsort. The sign is found by comparison, since a difference such as 0.3 would turn into
// 0 as an int.
int GeometryTool::CompareParameter(const void* a, const void* b)
{
    const double x = *static_cast<const double*>(a);
    const double y = *static_cast<const double*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Gives 1 when the whole curve is inside, 0 when it is outside and 2 when it is split. Pieces are
// appended only for 2, so for 0 and 1 the caller goes on with its own curve. The lists are not
// cleared here, and either may be null.
int GeometryTool::ClipCurve(const Handle(Geom2d_Curve) & curve,
    const TColgp_SequenceOfPnt2d& polygon,
    TColGeom2d_SequenceOfCurve* inside,
    TColGeom2d_SequenceOfCurve* outside)
{
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    TColStd_SequenceOfReal crossings;
    if (GetIntersectionParameter(curve, polygon, crossings) == 0)
        return InsidePolygon(polygon, curve->Value(first)) ? 1 : 0;

    std::vector<double> p(crossings.Length());
    for (int i = 1; i <= crossings.Length(); ++i)
        p[i - 1] = crossings.Value(i);
    std::qsort(p.data(), p.size(), sizeof(double), CompareParameter);
    // Going from the back keeps the indices still to be visited valid while entries are erased.
    // The loop needs at least one crossing, as size() - 1 would wrap round on an empty vector.
    for (size_t i = p.size() - 1; i > 0; --i) {
        if (p[i] - p[i - 1] < MIN_NORMAL_DOUBLE)
            p.erase(p.begin() + i);
    }

    struct Piece {
        double start, end;
        bool inside;
    };
    std::vector<Piece> pieces;
    const bool periodic = IsCurvePeriodic(curve) && IsCurveClosed(curve);
    if (periodic) {
        if (p.size() == 1) {
            // Touching the outline once: the curve is on one side of it.
            const double test = p[0] == first ? last : first;
            return InsidePolygon(polygon, curve->Value(test)) ? 1 : 0;
        }
        for (size_t i = 0; i < p.size(); ++i) {
            const double start = p[i];
            const double end = p[(i + 1) % p.size()];
            // The last piece runs from the last crossing over the seam to the first. With
            // crossings 2 and 6 on a circle it is about 2.28 long and its middle is 7.14, which
            // lies beyond 6.28 but is still valid on a periodic curve.
            const double middle = start + GetCurveParameterDistance(curve, start, end) / 2.0;
            pieces.push_back({start, end, InsidePolygon(polygon, curve->Value(middle))});
        }
    } else {
        if (std::fabs(p.front() - first) >= MIN_NORMAL_DOUBLE)
            p.insert(p.begin(), first);
        if (std::fabs(last - p.back()) >= MIN_NORMAL_DOUBLE)
            p.push_back(last);
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            // The middle tells the side, as a crossing lies on the outline and InsidePolygon
            // counts the outline as inside.
            const double middle = (p[i] + p[i + 1]) / 2.0;
            pieces.push_back({p[i], p[i + 1], InsidePolygon(polygon, curve->Value(middle))});
        }
    }

    // Neighbouring pieces on the same side join into runs; the seam of a closed curve is kept.
    std::vector<Piece> runs;
    bool anyInside = false, anyOutside = false;
    for (const Piece& piece : pieces) {
        (piece.inside ? anyInside : anyOutside) = true;
        // A curve that touches the outline without passing through it gives two neighbours on one
        // side. Only the end of the run moves, so both come out as one curve.
        if (!runs.empty() && runs.back().inside == piece.inside)
            runs.back().end = piece.end;
        else
            runs.push_back(piece);
    }
    if (!anyOutside)
        return 1;
    if (!anyInside)
        return 0;
    for (const Piece& run : runs) {
        TColGeom2d_SequenceOfCurve* list = run.inside ? inside : outside;
        if (!list)
            continue;
        // The literal 1 must stay an int: a double would choose the overload that takes u3. Runs
        // too short for TrimCurve come back null and are dropped.
        Handle(Geom2d_Curve) trimmed = TrimCurve(curve, run.start, run.end, 1);
        if (!trimmed.IsNull())
            list->Append(trimmed);
    }
    return 2;
}

int GeometryTool::TrimCurve(const Handle(Geom2d_Curve) & curve,
    const TColgp_SequenceOfPnt2d& polygon,
    TColGeom2d_SequenceOfCurve* inside,
    TColGeom2d_SequenceOfCurve* outside)
{
    // The lists are emptied here because ClipCurve only appends; after a result of 0 or 1 they
    // therefore stay empty.
    if (inside)
        inside->Clear();
    if (outside)
        outside->Clear();
    return ClipCurve(curve, polygon, inside, outside);
}

int GeometryTool::TrimCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& corner,
    const gp_Pnt2d& oppositeCorner, TColGeom2d_SequenceOfCurve* inside,
    TColGeom2d_SequenceOfCurve* outside)
{
    if (inside)
        inside->Clear();
    if (outside)
        outside->Clear();
    TColgp_SequenceOfPnt2d outline;
    if (!Rectangle(corner, oppositeCorner, outline))
        return -1;
    return TrimCurve(curve, outline, inside, outside);
}

int GeometryTool::TrimCurve(const Handle(Geom2d_Curve) & curve,
    const TColgp_SequenceOfPnt2d& polygon,
    TColGeom2d_SequenceOfCurve& inside)
{
    inside.Clear();
    if (polygon.Length() < 3)
        return 0;
    if (polygon.First().Distance(polygon.Last()) <= POINT_TOLERANCE)
        return ClipCurve(curve, polygon, &inside, nullptr);
    // The closing point goes on a copy, so the caller's polygon is unchanged and the crossing
    // search and the inside test get the same outline.
    TColgp_SequenceOfPnt2d closed = polygon;
    closed.Append(polygon.First());
    return ClipCurve(curve, closed, &inside, nullptr);
}

int GeometryTool::TrimCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& corner,
    const gp_Pnt2d& oppositeCorner, TColGeom2d_SequenceOfCurve& inside)
{
    inside.Clear();
    TColgp_SequenceOfPnt2d outline;
    if (!Rectangle(corner, oppositeCorner, outline))
        return -1;
    return TrimCurve(curve, outline, inside);
}

// Keeps the parts outside the polygon. The list is empty for both 0 and 1: with 0 the whole curve
// remains, with 1 nothing of it does, so the result has to be read.
int GeometryTool::CutCurve(const Handle(Geom2d_Curve) & curve,
    const TColgp_SequenceOfPnt2d& polygon,
    TColGeom2d_SequenceOfCurve& outside)
{
    outside.Clear();
    Handle(Geom2d_Curve) work = curve;
    // Without its period the copy is cut in ClipCurve as an open curve, from its first parameter
    // to its last, so an outside part that crosses the seam comes out as two pieces.
    if (IsKind<Geom2d_BSplineCurve>(curve) && IsCurvePeriodic(curve)) {
        Handle(Geom2d_BSplineCurve) copy = Handle(Geom2d_BSplineCurve)::DownCast(curve->Copy());
        copy->SetNotPeriodic();
        work = copy;
    }
    return ClipCurve(work, polygon, nullptr, &outside);
}

int GeometryTool::CutCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& corner,
    const gp_Pnt2d& oppositeCorner, TColGeom2d_SequenceOfCurve& outside)
{
    outside.Clear();
    TColgp_SequenceOfPnt2d outline;
    if (!Rectangle(corner, oppositeCorner, outline))
        return -1;
    return CutCurve(curve, outline, outside);
}
