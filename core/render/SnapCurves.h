#pragma once

// Shared by the snap search's sources: the curves of a candidate for pair intersections, with
// the extents that let pairs lying apart be skipped, and the distance rules of the ranking.

#include "Tolerance.h"

#include <Geom2d_Curve.hxx>
#include <Standard_Handle.hxx>
#include <TColgp_HSequenceOfPnt2d.hxx>

#include <limits>
#include <vector>

namespace snapdetail {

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

struct ExtentCurve {
    Handle(Geom2d_Curve) curve;
    Extent extent;
};

// A curve candidate as itself, a polyline as its segments (coincident ends skipped), every
// other candidate as nothing.
struct CurveList {
    std::vector<ExtentCurve> curves;
    Extent whole;

    void Append(const Handle(Geom2d_Curve) & curve, const Extent& extent);
};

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
