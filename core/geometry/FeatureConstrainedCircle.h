#pragma once

#include <Geom2d_Curve.hxx>
#include <TColGeom2d_SequenceOfCurve.hxx>
#include <gp_Pnt2d.hxx>

class Feature2dBase;

// Every circle, or every arc, tangent to features, through points, of a radius or about a
// centre. A feature takes part as its whole carrier (a segment's line, an arc's circle).
// Circle finders keep Geom2d_Circle curves; arc finders keep, per solution circle, the arc
// counter-clockwise from its start to its end and then the rest of the circle clockwise
// between the same two points. Each finder replaces the list and returns 1 when it holds
// something; a curve library failure returns 0 and keeps what was found before it.
class FeatureConstrainedCircle {
public:
    FeatureConstrainedCircle() { }
    virtual ~FeatureConstrainedCircle() { ClearResult(); }
    FeatureConstrainedCircle(const FeatureConstrainedCircle& other) = default;
    // Shares the other's curves.
    FeatureConstrainedCircle& operator=(const FeatureConstrainedCircle& other);

    int GetConstrainedCount() const { return m_results.Length(); }
    // Counted from 0; outside the list the sequence raises Standard_OutOfRange.
    Handle(Geom2d_Curve) GetConstrainedCurve(int index) const;
    // The entry that fits the pick best: a circle holding it beats one leaving it outside;
    // outside, the nearer circumference; inside, the nearer circumference or centre. The first
    // on a tie, -1 for an empty list.
    int GetNearestConstrained(const gp_Pnt2d& pick) const;

    // Tangent to the feature, through the point, of the radius; the arc runs from the tangency
    // to the point.
    int FindConstrainedCircle(const Feature2dBase* feature, const gp_Pnt2d& point, double radius);
    int FindConstrainedArc(const Feature2dBase* feature, const gp_Pnt2d& point, double radius);
    // Tangent to both features, through the point; the arc runs from feature 1 to feature 2,
    // or to the point where those tangencies meet.
    int FindConstrainedCircle(const Feature2dBase* feature1, const Feature2dBase* feature2,
        const gp_Pnt2d& point);
    int FindConstrainedArc(const Feature2dBase* feature1, const Feature2dBase* feature2,
        const gp_Pnt2d& point);
    // Tangent to both features, of the radius; the arc runs from feature 1 to feature 2.
    int FindConstrainedCircle(const Feature2dBase* feature1, const Feature2dBase* feature2,
        double radius);
    int FindConstrainedArc(const Feature2dBase* feature1, const Feature2dBase* feature2,
        double radius);
    // Tangent to three features; the arc runs from feature 1 to feature 3, or to feature 2
    // where those tangencies meet.
    int FindConstrainedCircle(const Feature2dBase* feature1, const Feature2dBase* feature2,
        const Feature2dBase* feature3);
    int FindConstrainedArc(const Feature2dBase* feature1, const Feature2dBase* feature2,
        const Feature2dBase* feature3);
    // Through both points (more than 1e-7 apart), of the radius; the arc runs from point 1 to
    // point 2.
    int FindConstrainedCircle(const gp_Pnt2d& point1, const gp_Pnt2d& point2, double radius);
    int FindConstrainedArc(const gp_Pnt2d& point1, const gp_Pnt2d& point2, double radius);
    // Tangent to the feature, through both points; the arc runs from the tangency to point 2,
    // or to point 1 where those meet.
    int FindConstrainedCircle(const Feature2dBase* feature, const gp_Pnt2d& point1,
        const gp_Pnt2d& point2);
    int FindConstrainedArc(const Feature2dBase* feature, const gp_Pnt2d& point1,
        const gp_Pnt2d& point2);
    // About the centre, one circle per foot of the centre on the feature at 1e-7 or more.
    int FindConstrainedCircle(const Feature2dBase* feature, const gp_Pnt2d& center);

protected:
    void ClearResult() { m_results.Clear(); }

private:
    TColGeom2d_SequenceOfCurve m_results;
};
