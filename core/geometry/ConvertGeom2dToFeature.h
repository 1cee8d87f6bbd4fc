#pragma once

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_CartesianPoint.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Geometry.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>

class Circle2dFeature;
class Ellipse2dFeature;
class Feature2dBase;
class InfiniteLine2dFeature;
class Line2dFeature;
class PointMarker2dFeature;
class SemiInfiniteLine2dFeature;

// Static conversions of Open CASCADE geometry back to a new feature, the inverse of
// ConvertFeatureToGeom2d: a closed trimmed circle or ellipse becomes a full one, a degree-1
// B-spline a polyline. Each result is owned by the caller, or null when the geometry has no
// feature or the feature would be invalid (a point marker is never tested). Kinds are told
// apart by exact dynamic type. Never instantiated.
class ConvertGeom2dToFeature {
public:
    ConvertGeom2dToFeature(const ConvertGeom2dToFeature&) { }
    ConvertGeom2dToFeature& operator=(const ConvertGeom2dToFeature&) { return *this; }

    static Feature2dBase* Convert(const Handle(Geom2d_Geometry) & geometry);
    // Dispatches on the basis curve; a trimmed B-spline's basis is cut to the trimmed range in
    // place (the trimmed curve keeps its shape).
    static Feature2dBase* ConvertTrimmedCurve(const Handle(Geom2d_TrimmedCurve) & curve);

    static PointMarker2dFeature* ConvertPoint(const Handle(Geom2d_CartesianPoint) & point);
    static Circle2dFeature* ConvertCircle(const Handle(Geom2d_Circle) & circle);
    static Ellipse2dFeature* ConvertEllipse(const Handle(Geom2d_Ellipse) & ellipse);
    static InfiniteLine2dFeature* ConvertInfiniteLine(const Handle(Geom2d_Line) & line);
    // A polyline through the poles for degree 1, else a B-spline feature.
    static Feature2dBase* ConvertBSplineCurve(const Handle(Geom2d_BSplineCurve) & curve);
    static Line2dFeature* ConvertLine(const Handle(Geom2d_TrimmedCurve) & curve);
    // A circle when the ends meet, else an arc.
    static Feature2dBase* ConvertArc(const Handle(Geom2d_TrimmedCurve) & curve);
    // An ellipse when the ends meet, else an elliptic arc with polar start and end angles.
    static Feature2dBase* ConvertEllipseArc(const Handle(Geom2d_TrimmedCurve) & curve);
    // A trimmed line with an end at parameter +-2e100.
    static SemiInfiniteLine2dFeature* ConvertSemiInfiniteLine(
        const Handle(Geom2d_TrimmedCurve) & curve);

private:
    ConvertGeom2dToFeature() { }
    virtual ~ConvertGeom2dToFeature() { }
};
