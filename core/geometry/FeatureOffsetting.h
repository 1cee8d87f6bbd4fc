#pragma once

#include <Geom2d_Curve.hxx>
#include <gp_Pnt2d.hxx>

class Feature2dBase;

// The offset (parallel) copy of a curve feature. Lines, polylines (mitred corners), circles
// and arcs are offset exactly; ellipses, elliptic arcs and B-spline curves become B-spline
// curves. A positive signed offset lies on the right of the curve's direction of travel. Every
// result is a new feature owned by the caller with the given feature's common attributes, or
// null; the given feature is only read. Static operations only.
class FeatureOffsetting {
public:
    FeatureOffsetting(const FeatureOffsetting&) { }
    FeatureOffsetting& operator=(const FeatureOffsetting&) { return *this; }

    // Lines, polylines, circles, arcs, ellipses, elliptic arcs, B-spline curves, infinite
    // lines and rays.
    static int CanOffsettingFeature(const Feature2dBase* feature);
    // At |distance| towards the side of sidePoint for a positive distance, away from it for
    // a negative one; null below 1e-7.
    static Feature2dBase* OffsetFeature(const Feature2dBase* feature, double distance,
        const gp_Pnt2d& sidePoint);
    // By the signed distance.
    static Feature2dBase* OffsetFeature(const Feature2dBase* feature, double distance);
    // Through the point: at its distance from the feature's carrier, on its side.
    static Feature2dBase* OffsetFeature(const Feature2dBase* feature, const gp_Pnt2d& throughPoint);

protected:
    FeatureOffsetting() { }
    virtual ~FeatureOffsetting() { }

    // Signed offsets of curves; null on failure. A line, ray or segment keeps its kind and range.
    static Handle(Geom2d_Curve) OffsetLine(const Handle(Geom2d_Curve) & curve, double distance);
    // A circle or arc keeps its centre, sense and angles; null when the radius would fall below
    // 1e-7 or reach 1e15. Other curves come back unchanged.
    static Handle(Geom2d_Curve) OffsetArc(const Handle(Geom2d_Curve) & curve, double distance);
    // A degree-1 B-spline through the vertices, its corners mitred; zero-length edges and
    // parallel neighbours add no vertex.
    static Handle(Geom2d_Curve) OffsetPolyline(const Handle(Geom2d_Curve) & curve, double distance);
    // The curve library's offset curve as a B-spline.
    static Handle(Geom2d_Curve) OffsetBSplineCurve(const Handle(Geom2d_Curve) & curve,
        double distance);
    static Handle(Geom2d_Curve) OffsetEllipseArc(const Handle(Geom2d_Curve) & curve,
        double distance)
    {
        return OffsetBSplineCurve(curve, distance);
    }

private:
    // The signed offset of the feature's curve by its kind; null for an unsuitable kind.
    static Handle(Geom2d_Curve) OffsetCurve(const Feature2dBase* feature,
        const Handle(Geom2d_Curve) & curve, double distance);
};
