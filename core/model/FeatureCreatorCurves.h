#pragma once

// Curve helpers shared by the creators that meet picked features.

#include "ConvertFeatureToGeom2d.h"
#include "Feature2dBase.h"

#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>

// Line, polyline, circle, arc, ellipse, elliptic arc, B-spline, infinite line, ray.
inline bool IsCurveFeatureType(FeatureType type)
{
    switch (type) {
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
        return true;
    default:
        return false;
    }
}

// The curve a feature lies on: a segment's or ray's whole line, an arc's whole circle, an
// elliptic arc's whole ellipse; polylines and B-splines as they are. Null for a feature
// without a curve.
inline Handle(Geom2d_Curve) CarrierCurve(const Feature2dBase* feature)
{
    Handle(Geom2d_Curve) curve = Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
    const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve);
    if (!trimmed.IsNull())
        curve = trimmed->BasisCurve();
    return curve;
}
