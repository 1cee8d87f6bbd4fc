#pragma once

#include <Geom2d_BSplineCurve.hxx>
#include <gp_Pnt2d.hxx>

#include <vector>

// Evaluates a B-spline curve at many parameters with the same points as Geom2d_BSplineCurve::Value,
// without its linear walk over the multiplicities on every call: the flat index of each knot
// span is worked out once.
class BSplineCurveEvaluator {
public:
    explicit BSplineCurveEvaluator(const Handle(Geom2d_BSplineCurve) & curve);

    gp_Pnt2d Value(double u) const;

private:
    Handle(Geom2d_BSplineCurve) m_curve;
    // By knot index: the index of the span in the flat knot sequence.
    std::vector<int> m_flatIndex;
};
