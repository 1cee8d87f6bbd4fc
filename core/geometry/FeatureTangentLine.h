#pragma once

#include "Mfc.h"

#include <Geom2d_Line.hxx>
#include <gp_Pnt2d.hxx>

class Feature2dBase;

// One tangent line: where it touches the first and the second argument, and the parameters
// of those points on the line and on the argument curves. A solution through a point or at a
// foot records only the first touching point (the second stays (0, 0), its parameters 0).
struct TangentLineItem {
    Handle(Geom2d_Line) line;
    gp_Pnt2d point1;
    gp_Pnt2d point2;
    double lineParameter1 = 0.0;
    double lineParameter2 = 0.0;
    double argumentParameter1 = 0.0;
    double argumentParameter2 = 0.0;
};

// Infinite lines touching curved features (circles, arcs, ellipses, elliptic arcs, B-spline
// curves; an arc or elliptic arc as its whole carrier): through a point, touching two features,
// or at the foot of a point. The solutions are kept in the order the solver gives them; an
// index outside them raises CInvalidArgException.
class FeatureTangentLine {
public:
    FeatureTangentLine() { }
    // The lines through the point touching the feature.
    FeatureTangentLine(const gp_Pnt2d& point, const Feature2dBase* feature);
    // The lines touching both features.
    FeatureTangentLine(const Feature2dBase* feature1, const Feature2dBase* feature2);
    // The tangent at the foot of the point on the feature.
    FeatureTangentLine(const Feature2dBase* feature, const gp_Pnt2d& point);
    virtual ~FeatureTangentLine();
    // The solutions are owned records.
    FeatureTangentLine(const FeatureTangentLine&) = delete;
    FeatureTangentLine& operator=(const FeatureTangentLine&) = delete;

    // 1 for circles, arcs, ellipses, elliptic arcs and B-spline curves.
    int CanTangentFeature(const Feature2dBase* feature) const;

    // Each replaces the solutions; 1 when at least one was found.
    int FindTangentLine(const gp_Pnt2d& point, const Feature2dBase* feature);
    int FindTangentLine(const Feature2dBase* feature1, const Feature2dBase* feature2);
    int FindTangentLine(const Feature2dBase* feature, const gp_Pnt2d& point);

    int GetTangentCount() const { return static_cast<int>(m_items.GetSize()); }
    // The handle shares the solver's line.
    Handle(Geom2d_Line) GetTangentLine(int index) const;
    gp_Pnt2d GetTangentPoint1(int index) const;
    gp_Pnt2d GetTangentPoint2(int index) const;
    void GetTangentParameter1(int index, double& lineParameter, double& argumentParameter) const;
    void GetTangentParameter2(int index, double& lineParameter, double& argumentParameter) const;
    // The solution line nearest the point, the first on a tie; -1 without solutions.
    int GetNearestTangent(const gp_Pnt2d& point) const;

protected:
    void ClearResult();

private:
    const TangentLineItem& Item(int index) const;

    CPtrArray m_items; // TangentLineItem*
};
