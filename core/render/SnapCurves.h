#pragma once

// Shared by the snap search's sources: the curves of a candidate for pair intersections, with
// the extents that let pairs lying apart be skipped, and the distance rules of the ranking.

#include "FeatureTypes.h"
#include "Tolerance.h"

#include <Geom2d_Curve.hxx>
#include <Standard_Handle.hxx>
#include <TColgp_HSequenceOfPnt2d.hxx>
#include <gp_Dir2d.hxx>

#include <limits>
#include <vector>

namespace snapdetail {

template <class T>
Handle(T) As(const Handle(Standard_Transient) & geometry)
{
    return Handle(T)::DownCast(geometry);
}

inline Handle(Geom2d_Curve) CurveOf(const Handle(Standard_Transient) & geometry)
{
    return As<Geom2d_Curve>(geometry);
}

// The point list of a polyline, text or image candidate; null for the other types.
inline Handle(TColgp_HSequenceOfPnt2d) PointsOf(FeatureType type, const Handle(Standard_Transient) & geometry)
{
    if (type != FeatureTypePolyline && type != FeatureTypeText && type != FeatureTypeImage)
        return Handle(TColgp_HSequenceOfPnt2d)();
    return As<TColgp_HSequenceOfPnt2d>(geometry);
}

// An axis-aligned extent; infinite sides for unbounded curves.
struct Extent {
    double xmin = std::numeric_limits<double>::infinity();
    double ymin = std::numeric_limits<double>::infinity();
    double xmax = -std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();

    static Extent Unbounded()
    {
        const double inf = std::numeric_limits<double>::infinity();
        return Extent{-inf, -inf, inf, inf};
    }
    void Add(const Extent& other);
    // Two extents that lie apart by more than the intersection tolerance hold no common point.
    bool Meets(const Extent& other) const;
};

// The straight line or circle that carries a curve, with the curve's parameter range, for
// crossings computed in closed form: a line's parameter is the distance along its direction
// from its location, a circle's the angle in the sense of its axes.
struct Carrier {
    enum Kind {
        Other,
        Line,
        Circle
    } kind = Other;
    gp_Pnt2d location; // the line's point or the circle's centre
    gp_Dir2d xDirection;
    gp_Dir2d yDirection; // circles: may be reversed (a clockwise arc)
    double radius = 0.0;
    double first = 0.0, last = 0.0;
    bool whole = false; // an untrimmed circle

    static Carrier Of(const Handle(Geom2d_Curve) & curve);
    gp_Pnt2d Value(double u) const;
    // Whether the point of the carrier lies on the curve's range, within the point tolerance.
    bool Holds(const gp_Pnt2d& p) const;
    // The points at the finite ends of the range: 0 to 2.
    int Ends(gp_Pnt2d ends[2]) const;
    // No point of the curve lies nearer than this to the given point (0 for other curves).
    double DistanceBound(const gp_Pnt2d& p) const;
};

// The crossings of two curves on line or circle carriers; touches and the ends of overlaps
// count within the point tolerance.
void CarrierCrossings(const Carrier& a, const Carrier& b, TColgp_SequenceOfPnt2d& points);

struct ExtentCurve {
    Handle(Geom2d_Curve) curve;
    Extent extent;
    Carrier carrier;
    // A B-spline's knot spans, each within the extent of its poles; empty for other curves.
    std::vector<Extent> pieces;
};

// False only when the two curves cannot cross: their extents, span extents or a line's run
// lie apart.
bool MayCross(const ExtentCurve& a, const ExtentCurve& b);

// A curve candidate as itself, a polyline as its segments (coincident ends skipped), every
// other candidate as nothing.
struct CurveList {
    std::vector<ExtentCurve> curves;
    Extent whole;

    void Append(const Handle(Geom2d_Curve) & curve, const Extent& extent);
};

// The distance from the point to the common part of two extents: no point of both lies nearer.
double OverlapDistance(const Extent& a, const Extent& b, const gp_Pnt2d& point);

Extent ExtentOf(const Handle(Geom2d_Curve) & curve);
Extent ExtentOf(const gp_Pnt2d& a, const gp_Pnt2d& b);
void BuildCurveList(int type, const Handle(Standard_Transient) & geometry, CurveList& list);

// The ranking margin: nearer by more than the point tolerance, or a tie within it.
inline bool IsNearer(double distance, double best)
{
    return best - distance > POINT_TOLERANCE;
}
inline bool IsTie(double distance, double best)
{
    return std::fabs(distance - best) < POINT_TOLERANCE;
}

// The nearest of several points to a given one. Offer: a later point wins only when nearer by
// more than the point tolerance; OfferStrictly: whenever it is nearer at all.
class NearestPoint {
public:
    explicit NearestPoint(const gp_Pnt2d& to)
        : m_to(to) { }
    void Offer(const gp_Pnt2d& p)
    {
        const double d = p.Distance(m_to);
        if (!m_found || IsNearer(d, m_best))
            Take(p, d);
    }
    void OfferStrictly(const gp_Pnt2d& p)
    {
        const double d = p.Distance(m_to);
        if (!m_found || d < m_best)
            Take(p, d);
    }
    // 1 and the point when one was offered.
    int Get(gp_Pnt2d& result) const
    {
        if (m_found)
            result = m_point;
        return m_found ? 1 : 0;
    }

private:
    void Take(const gp_Pnt2d& p, double d)
    {
        m_point = p;
        m_best = d;
        m_found = true;
    }
    gp_Pnt2d m_to;
    gp_Pnt2d m_point;
    double m_best = MAX_DOUBLE;
    bool m_found = false;
};

} // namespace snapdetail
