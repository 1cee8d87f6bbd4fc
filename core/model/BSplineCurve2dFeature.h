#pragma once

#include "Feature2dBase.h"

#include <TColStd_SequenceOfInteger.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

// A B-spline curve (type 9) holding the data of a Geom2d_BSplineCurve: poles with one weight
// each, distinct increasing knots with their multiplicities, the degree and the periodic
// flag. Pole and weight indices count from 0.
class BSplineCurve2dFeature : public Feature2dBase {
public:
    BSplineCurve2dFeature();
    BSplineCurve2dFeature(const BSplineCurve2dFeature& other);
    BSplineCurve2dFeature& operator=(const BSplineCurve2dFeature& other);
    ~BSplineCurve2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // int32 pole count N, the poles, N weights (no count of their own), int32 knot count, the
    // knots, int32 multiplicity count, the int32 multiplicities, int32 degree, BYTE periodic.
    void Serialize(CArchive& ar, DWORD version) override;

    const TColgp_SequenceOfPnt2d& GetPointArray() const { return m_poles; }
    void GetPointArray(TColgp_SequenceOfPnt2d& poles) const { poles = m_poles; }
    int GetPointSize() const { return m_poles.Length(); }
    // Pole i, from 0; an index outside the poles raises CInvalidArgException.
    const gp_Pnt2d& GetPoint(int i) const
    {
        if (i < 0 || i >= m_poles.Length())
            AfxThrowInvalidArgException();
        return m_poles.Value(i + 1);
    }
    const TColStd_SequenceOfReal& GetWeights() const { return m_weights; }
    void GetWeights(TColStd_SequenceOfReal& weights) const { weights = m_weights; }
    double GetWeight(int i) const { return m_weights.Value(i + 1); }
    const TColStd_SequenceOfReal& GetKnots() const { return m_knots; }
    void GetKnots(TColStd_SequenceOfReal& knots) const { knots = m_knots; }
    const TColStd_SequenceOfInteger& GetMultiplicities() const { return m_multiplicities; }
    void GetMultiplicities(TColStd_SequenceOfInteger& multiplicities) const
    {
        multiplicities = m_multiplicities;
    }
    int GetDegree() const { return m_degree; }
    int IsPeriodic() const { return m_periodic; }

    // Refuses fewer than two poles and two consecutive poles within 1e-7.
    int SetPointArray(const TColgp_SequenceOfPnt2d& poles);
    // Refuses an index outside the poles and a point within 1e-7 of a neighbouring pole.
    int SetPoint(int i, const gp_Pnt2d& point);
    int SetWeight(int i, double weight);
    int SetWeights(const TColStd_SequenceOfReal& weights);
    // Replaces both lists as given.
    int SetKnots(const TColStd_SequenceOfReal& knots, const TColStd_SequenceOfInteger& multiplicities);
    // Builds knots and multiplicities from a flat knot vector; refuses an empty one.
    int SetKnotsArray(const TColStd_SequenceOfReal& flat);
    // Fills the flat knot vector and returns the periodic flag.
    int GetKnotsArray(TColStd_SequenceOfReal& flat) const;
    int SetDegree(int degree);
    // Stores 1 for any non-zero value.
    int SetPeriodic(int periodic);

private:
    TColgp_SequenceOfPnt2d m_poles;
    TColStd_SequenceOfReal m_knots;
    TColStd_SequenceOfInteger m_multiplicities;
    TColStd_SequenceOfReal m_weights;
    int m_degree;
    int m_periodic;
};
