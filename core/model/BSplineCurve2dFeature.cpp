/*
 * Holds the raw data of a B-spline curve and converts its knots between two forms: distinct knots
 * with multiplicities, and a flat vector that repeats each knot. Poles are checked for spacing
 * when set, but weights, knots and degree are stored as given, so keeping them consistent with
 * each other is up to the caller. Callers count poles and weights from 0, whereas the sequences
 * underneath count from 1, hence the index shifts throughout.
 */
#include "BSplineCurve2dFeature.h"

#include "FeatureHelpers.h"

#include <algorithm>
#include <cmath>

BSplineCurve2dFeature::BSplineCurve2dFeature()
    : Feature2dBase(FeatureTypeBSplineCurve), m_degree(0), m_periodic(0)
{
}

BSplineCurve2dFeature::BSplineCurve2dFeature(const BSplineCurve2dFeature& other)
    : Feature2dBase(FeatureTypeBSplineCurve), m_degree(0), m_periodic(0)
{
    // The base is built fresh and the members start empty, so base data and curve data both arrive
    // through Copy. Within a constructor the call resolves to this class's own version.
    Copy(&other, CopyAllParts);
}

BSplineCurve2dFeature& BSplineCurve2dFeature::operator=(const BSplineCurve2dFeature& other)
{
    Feature2dBase::operator=(other);
    // Self-assignment skips the sequences, which would otherwise be assigned onto themselves.
    if (this != &other) {
        m_poles = other.m_poles;
        m_knots = other.m_knots;
        m_multiplicities = other.m_multiplicities;
        m_weights = other.m_weights;
        m_degree = other.m_degree;
        m_periodic = other.m_periodic;
    }
    return *this;
}

BSplineCurve2dFeature::~BSplineCurve2dFeature() = default;

Feature2dBase* BSplineCurve2dFeature::CopyObject(WORD flags) const
{
    BSplineCurve2dFeature* copy = new BSplineCurve2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void BSplineCurve2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* curve = dynamic_cast<const BSplineCurve2dFeature*>(source);
    if (curve && curve != this && (flags & CopyShape)) {
        m_poles = curve->m_poles;
        m_weights = curve->m_weights;
        m_knots = curve->m_knots;
        m_multiplicities = curve->m_multiplicities;
        m_degree = curve->m_degree;
        m_periodic = curve->m_periodic;
    }
}

void BSplineCurve2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        // This count governs both the poles and the weights in the record. Weights beyond the last
        // pole are not written.
        const int n = m_poles.Length();
        ar << static_cast<int32_t>(n);
        WritePointSequence(ar, m_poles);
        // The record holds one weight per pole; a missing weight is written as 1 (non-rational).
        for (int i = 1; i <= n; ++i)
            ar << (i <= m_weights.Length() ? m_weights.Value(i) : 1.0);
        ar << static_cast<int32_t>(m_knots.Length());
        for (int i = 1; i <= m_knots.Length(); ++i)
            ar << m_knots.Value(i);
        ar << static_cast<int32_t>(m_multiplicities.Length());
        for (int i = 1; i <= m_multiplicities.Length(); ++i)
            ar << static_cast<int32_t>(m_multiplicities.Value(i));
        ar << static_cast<int32_t>(m_degree) << static_cast<BYTE>(m_periodic);
        return;
    }

    const int32_t poleCount = ReadRecordCount(ar);
    ReadPointSequence(ar, poleCount, m_poles);
    // The loop appends, so weights held before loading have to go first. Afterwards there is
    // exactly one weight per pole, because the pole count is used again here.
    m_weights.Clear();
    for (int32_t i = 0; i < poleCount; ++i) {
        double w;
        ar >> w;
        m_weights.Append(w);
    }
    const int32_t knotCount = ReadRecordCount(ar);
    m_knots.Clear();
    for (int32_t i = 0; i < knotCount; ++i) {
        double k;
        ar >> k;
        m_knots.Append(k);
    }
    const int32_t multiplicityCount = ReadRecordCount(ar);
    m_multiplicities.Clear();
    for (int32_t i = 0; i < multiplicityCount; ++i) {
        int32_t m;
        ar >> m;
        m_multiplicities.Append(m);
    }
    // Locals of the stored width, 4 bytes and 1 byte, keep the reads in step with what was
    // written; the members are plain ints.
    int32_t degree;
    BYTE periodic;
    ar >> degree >> periodic;
    m_degree = degree;
    m_periodic = periodic;
}

int BSplineCurve2dFeature::SetPointArray(const TColgp_SequenceOfPnt2d& poles)
{
    if (!IsValidPointSequence(poles))
        return 0;
    m_poles = poles;
    return 1;
}

int BSplineCurve2dFeature::SetPoint(int i, const gp_Pnt2d& point)
{
    const int n = m_poles.Length();
    if (i < 0 || i >= n || !IsFinitePoint(point))
        return 0;
    // Pole i sits at position i + 1, so Value(i) is its predecessor and Value(i + 2) its
    // successor. For i = 1 of three poles these are positions 1 and 3. The first and last poles
    // have one neighbour each, and the ends are not compared with each other.
    if (i > 0 && point.Distance(m_poles.Value(i)) <= POINT_TOLERANCE)
        return 0;
    if (i < n - 1 && point.Distance(m_poles.Value(i + 2)) <= POINT_TOLERANCE)
        return 0;
    m_poles.SetValue(i + 1, point);
    return 1;
}

int BSplineCurve2dFeature::SetWeight(int i, double weight)
{
    // The bound is the weight list and not the pole list, so while no weights are set every index
    // is refused.
    if (i < 0 || i >= m_weights.Length())
        return 0;
    m_weights.SetValue(i + 1, weight);
    return 1;
}

int BSplineCurve2dFeature::SetWeights(const TColStd_SequenceOfReal& weights)
{
    m_weights = weights;
    return 1;
}

int BSplineCurve2dFeature::SetKnots(const TColStd_SequenceOfReal& knots,
    const TColStd_SequenceOfInteger& multiplicities)
{
    m_knots = knots;
    m_multiplicities = multiplicities;
    return 1;
}

int BSplineCurve2dFeature::SetKnotsArray(const TColStd_SequenceOfReal& flat)
{
    if (flat.IsEmpty())
        return 0;
    // Collected in locals because the argument may be a reference to this curve's own knots, as
    // GetKnots returns it; writing to the member during the loop would change the input.
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger multiplicities;
    knots.Append(flat.First());
    multiplicities.Append(1);
    for (int i = 2; i <= flat.Length(); ++i) {
        const double value = flat.Value(i);
        // Compares with the first value of the current run, so small differences cannot add up
        // along it. The flat vector 0, 0, 0, 1, 2, 2, 2 becomes knots 0, 1, 2 with multiplicities
        // 3, 1, 3.
        if (std::fabs(value - knots.Last()) < PARAMETER_TOLERANCE) {
            multiplicities.ChangeLast() += 1;
        } else {
            knots.Append(value);
            multiplicities.Append(1);
        }
    }
    m_knots = knots;
    m_multiplicities = multiplicities;
    return 1;
}

int BSplineCurve2dFeature::GetKnotsArray(TColStd_SequenceOfReal& flat) const
{
    flat.Clear();
    // SetKnots accepts lists of different lengths; the shorter one limits the loop so that neither
    // is read past its end.
    const int n = std::min(m_knots.Length(), m_multiplicities.Length());
    for (int i = 1; i <= n; ++i) {
        // Reverses the grouping: knot 2 with multiplicity 3 is appended three times, and a
        // multiplicity of 0 or less adds nothing.
        for (int m = 0; m < m_multiplicities.Value(i); ++m)
            flat.Append(m_knots.Value(i));
    }
    return m_periodic;
}

int BSplineCurve2dFeature::SetDegree(int degree)
{
    m_degree = degree;
    return 1;
}

int BSplineCurve2dFeature::SetPeriodic(int periodic)
{
    m_periodic = periodic ? 1 : 0;
    return 1;
}
