#pragma once

#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <gp_Pnt2d.hxx>

class Feature2dBase;

// Rounds the corner between two picked curve features with an arc of a given radius, or with
// radius 0 makes them meet at their corner. The results (the arc and the two re-trimmed
// features) are owned by the tool and live until the next FilletFeature call; the given
// features are only read. Works in whatever coordinates it is given.
class FeatureFilletting {
public:
    // Which of the two features are re-trimmed; any value other than 0 and 1 trims neither.
    enum TrimMode : int {
        TrimBoth = 0,
        TrimFirst = 1,
        TrimNone = 2,
    };

    FeatureFilletting();
    // Copies hold copies of the result features, never the same ones.
    FeatureFilletting(const FeatureFilletting& other);
    FeatureFilletting& operator=(const FeatureFilletting& other);
    virtual ~FeatureFilletting();

    // 1 with the results set, 0 with none. The picks choose among the solutions and tell
    // which side of each feature remains.
    int FilletFeature(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
        const Feature2dBase* feature2, const gp_Pnt2d& pick2, double radius, TrimMode mode);

    // The arc, without common attributes of its own; null for radius 0.
    Feature2dBase* GetFilletFeature() const { return m_filletFeature; }
    // The re-trimmed features with their source's common attributes; null when not trimmed.
    Feature2dBase* GetTrimmedFeature1() const { return m_trimmedFeature1; }
    Feature2dBase* GetTrimmedFeature2() const { return m_trimmedFeature2; }

protected:
    void ClearResult();
    // Lines, polylines, circles, arcs, ellipses, elliptic arcs, Bezier and B-spline curves,
    // infinite lines and rays.
    static int CanFillettingFeature(const Feature2dBase* feature);

    // The arc of the given radius touching both curves nearest the picks, starting on curve 1
    // and taking the shorter way, with its touching points and their parameters on the arc and
    // on each curve. For radius 0: no arc; the carriers' corner nearest the picks and its
    // parameters on both carriers.
    static Handle(Geom2d_TrimmedCurve) FilletCurve(const Handle(Geom2d_Curve) & curve1,
        const gp_Pnt2d& pick1, const Handle(Geom2d_Curve) & curve2, const gp_Pnt2d& pick2,
        double radius, gp_Pnt2d& tangentPoint1, double& arcParameter1, double& curveParameter1,
        gp_Pnt2d& tangentPoint2, double& arcParameter2, double& curveParameter2);
    // The curve re-trimmed at the parameter on the side that continues the arc smoothly; null
    // for a closed curve.
    static Handle(Geom2d_Curve) TrimCurveByFillet(const Handle(Geom2d_Curve) & curve,
        double parameter, const Handle(Geom2d_TrimmedCurve) & fillet, double filletParameter);
    // The curve re-trimmed at the parameter on the side of the pick; null for a closed curve.
    static Handle(Geom2d_Curve) TrimCurveByFillet(const Handle(Geom2d_Curve) & curve,
        double parameter, const gp_Pnt2d& pick);

private:
    // The corner of radius 0: 1 with the point and its parameters on both carriers, else 0.
    static int FindCorner(const Handle(Geom2d_Curve) & curve1, const gp_Pnt2d& pick1,
        const Handle(Geom2d_Curve) & curve2, const gp_Pnt2d& pick2, gp_Pnt2d& corner,
        double& parameter1, double& parameter2);
    void CopyResult(const FeatureFilletting& other);

    Feature2dBase* m_filletFeature;
    Feature2dBase* m_trimmedFeature1;
    Feature2dBase* m_trimmedFeature2;
};
