/*
 * Evaluates curve points cheaply by tabulating the flat index of every knot once; Value then only
 * searches for the span and looks its index up. The table is a snapshot, while knots, poles and
 * weights are read from the shared curve on each call, so the curve's multiplicities, degree and
 * periodicity must stay as they were at construction.
 */
#include "BSplineCurveEvaluator.h"

#include <BSplCLib.hxx>

BSplineCurveEvaluator::BSplineCurveEvaluator(const Handle(Geom2d_BSplineCurve) & curve)
    : m_curve(curve)
{
    if (m_curve.IsNull())
        return;
    const TColStd_Array1OfInteger& mults = m_curve->Multiplicities();
    const int lower = mults.Lower();
    m_flatIndex.resize(static_cast<size_t>(mults.Upper() - lower + 1));
    // As BSplCLib::FlatIndex: the knot index, plus the extra multiplicities up to it.
    int extra = m_curve->IsPeriodic() ? m_curve->Degree() : mults(lower) - 1;
    for (int k = lower; k <= mults.Upper(); ++k) {
        // Multiplicities 4, 1, 4 from index 1 on a non-periodic curve start extra at 3 and give 4,
        // 5 and 9.
        if (k > lower)
            extra += mults(k) - 1;
        m_flatIndex[static_cast<size_t>(k - lower)] = k + extra;
    }
}

gp_Pnt2d BSplineCurveEvaluator::Value(double u) const
{
    gp_Pnt2d point;
    if (m_curve.IsNull())
        return point;
    const TColStd_Array1OfReal& knots = m_curve->Knots();
    const TColStd_Array1OfInteger& mults = m_curve->Multiplicities();
    const int degree = m_curve->Degree();
    const bool periodic = m_curve->IsPeriodic();
    // The span the curve's own evaluation takes, from a search over the knots.
    int span = 0;
    double local = u;
    BSplCLib::LocateParameter(degree, knots, &mults, u, periodic, span, local);
    // The search can settle on a knot just above local; stepping back keeps local inside the span
    // evaluated.
    if (local < knots(span))
        --span;
    const TColStd_Array1OfReal* weights = m_curve->IsRational() ? m_curve->Weights() : BSplCLib::NoWeights();
    BSplCLib::D0(local, m_flatIndex[static_cast<size_t>(span - knots.Lower())], degree, periodic, m_curve->Poles(),
        weights, m_curve->KnotSequence(), BSplCLib::NoMults(), point);
    return point;
}
