#pragma once

#include "TColGeom2d_HSequenceOfGeometry.hxx"

#include <Geom2d_CartesianPoint.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Geometry.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

class DrawingFeatureBase;
class Feature2dBase;

// The points where two features, or a feature and a segment, meet. Each feature is taken as
// its points and curves (groups and components resolved to primitives; texts, arrows, hatches
// and regions give nothing), and every pair is intersected in turn: the points stand in the
// order found, neither sorted nor merged. The features are only read.
class IntersectFeature {
public:
    IntersectFeature() { }
    IntersectFeature(const Feature2dBase* feature1, const Feature2dBase* feature2);
    IntersectFeature(const Feature2dBase* feature, const gp_Pnt2d& start, const gp_Pnt2d& end);
    virtual ~IntersectFeature() { }

    IntersectFeature& operator=(const IntersectFeature& other);

    // Each Init starts from no points.
    void Init(const Feature2dBase* feature1, const Feature2dBase* feature2);
    // With the segment from start to end; coincident end points give no points.
    void Init(const Feature2dBase* feature, const gp_Pnt2d& start, const gp_Pnt2d& end);

    int GetIntersectionPointsCount() const { return m_points.Length(); }
    // Counted from 0; an index at or beyond the count raises Standard_OutOfRange.
    gp_Pnt2d GetIntersectionPoint(int index) const;

protected:
    // Append to the points; 1, or 0 for coincident segment end points.
    int CalculateIntersection(const Feature2dBase* feature1, const Feature2dBase* feature2);
    int CalculateIntersection(const Feature2dBase* feature, const gp_Pnt2d& start,
        const gp_Pnt2d& end);

    // Appends the feature's points and curves to the sequence; 1.
    static int ConvertFeatureToGeometry(const Feature2dBase* feature,
        Handle(TColGeom2d_HSequenceOfGeometry) sequence);
    // Resolution callback: user1 points to the Handle(TColGeom2d_HSequenceOfGeometry).
    static int ConvertResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
        void* user1, void* user2);

    // Each appends what it finds and returns 1, or 0 when nothing was found.
    static int IntersectGeometry(const Handle(Geom2d_Geometry) & geometry1,
        const Handle(Geom2d_Geometry) & geometry2, TColgp_SequenceOfPnt2d& points);
    // The first point, when the two lie within 1e-7.
    static int IntersectPointPoint(const Handle(Geom2d_CartesianPoint) & point1,
        const Handle(Geom2d_CartesianPoint) & point2, gp_Pnt2d& point);
    // The point's nearest projection, when it lies within 1e-7 of the curve.
    static int IntersectPointCurve(const Handle(Geom2d_CartesianPoint) & point,
        const Handle(Geom2d_Curve) & curve, gp_Pnt2d& result);
    // The crossing points in the curve library's order; overlaps are not reported.
    static int IntersectCurveCurve(const Handle(Geom2d_Curve) & curve1,
        const Handle(Geom2d_Curve) & curve2, TColgp_SequenceOfPnt2d& points);

private:
    TColgp_SequenceOfPnt2d m_points;
};
