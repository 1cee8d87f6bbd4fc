#pragma once

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_CartesianPoint.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Geometry.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>

#include "TColGeom2d_HSequenceOfGeometry.hxx"

class Arc2dFeature;
class BSplineCurve2dFeature;
class Circle2dFeature;
class DrawingFeatureBase;
class Ellipse2dFeature;
class EllipseArc2dFeature;
class Feature2dBase;
class InfiniteLine2dFeature;
class Line2dFeature;
class PointMarker2dFeature;
class Polyline2dFeature;
class SemiInfiniteLine2dFeature;

// Static conversions of a feature to the Open CASCADE geometry of the same shape. The feature
// is only read; the caller owns the handle; a null handle means no geometry. Every curve
// starts at the feature's start point and ends at its end point. Never instantiated.
class ConvertFeatureToGeom2d {
public:
    ConvertFeatureToGeom2d(const ConvertFeatureToGeom2d&) { }
    ConvertFeatureToGeom2d& operator=(const ConvertFeatureToGeom2d&) { return *this; }

    // The one geometry of a feature of type 1 to 7, 9, 11 or 12; null for every other type.
    static Handle(Geom2d_Geometry) Convert(const Feature2dBase* feature);
    // Appends the geometries of the feature to the caller's sequence: composite features
    // resolved into their primitives, a polyline as its segments, texts, hatches, groups,
    // components, images and OLE objects nothing. Returns the sequence's length afterwards.
    static int Convert(const Feature2dBase* feature, Handle(TColGeom2d_HSequenceOfGeometry) sequence);

    static Handle(Geom2d_CartesianPoint) ConvertPointMarker(const PointMarker2dFeature* feature);
    // A trimmed line from parameter 0 at the start point.
    static Handle(Geom2d_TrimmedCurve) ConvertLine(const Line2dFeature* feature);
    // A degree-1 B-spline whose parameter at vertex i (from 1) is i - 1.
    static Handle(Geom2d_BSplineCurve) ConvertPolyline(const Polyline2dFeature* feature);
    static Handle(Geom2d_Circle) ConvertCircle(const Circle2dFeature* feature);
    // Counter-clockwise from start to end angle for direction 0; the reversed counter-clockwise
    // arc from end to start for direction 1.
    static Handle(Geom2d_TrimmedCurve) ConvertArc(const Arc2dFeature* feature);
    static Handle(Geom2d_Ellipse) ConvertEllipse(const Ellipse2dFeature* feature);
    // The polar start and end angles become ellipse parameters.
    static Handle(Geom2d_TrimmedCurve) ConvertEllipseArc(const EllipseArc2dFeature* feature);
    // Null when Open CASCADE refuses the poles, weights, knots or multiplicities.
    static Handle(Geom2d_BSplineCurve) ConvertBSplineCurve(const BSplineCurve2dFeature* feature);
    static Handle(Geom2d_Line) ConvertInfiniteLine(const InfiniteLine2dFeature* feature);
    // A trimmed line from parameter 0 at the start point to parameter 2e100.
    static Handle(Geom2d_TrimmedCurve) ConvertSemiInfiniteLine(
        const SemiInfiniteLine2dFeature* feature);

protected:
    // The resolution callback of the sequence form: converts the primitive into the
    // Handle(TColGeom2d_HSequenceOfGeometry) that user1 points to, 1.
    static int ConvertResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user1,
        void* user2);

private:
    ConvertFeatureToGeom2d() { }
    virtual ~ConvertFeatureToGeom2d() { }
};
