#pragma once

// Curve helpers shared by the editing tools (fillet, chamfer, offset, length adjustment).

#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

class Feature2dBase;

namespace FeatureEditCurves {

// The feature's curve; null for a feature without one.
Handle(Geom2d_Curve) CurveOf(const Feature2dBase* feature);
// The curve a trimmed curve lies on (a segment's line, an arc's circle); any other curve itself.
Handle(Geom2d_Curve) CarrierOf(const Handle(Geom2d_Curve) & curve);
// The points where two curves meet, at tolerance 0, in the order found; none on failure.
TColgp_SequenceOfPnt2d MeetingPoints(const Handle(Geom2d_Curve) & curve1,
    const Handle(Geom2d_Curve) & curve2);
// The index (from 1) of the point nearest `pick`, the first on a tie; 0 for an empty list.
int NearestPoint(const TColgp_SequenceOfPnt2d& points, const gp_Pnt2d& pick);
// GeometryTool::TrimCurve with the sense flag, a curve library failure answered as null.
Handle(Geom2d_Curve) TrimmedPart(const Handle(Geom2d_Curve) & curve, double u1, double u2);
// A copy of the feature with all its parts; null for null.
Feature2dBase* CopyOfFeature(const Feature2dBase* feature);
// A new feature of the curve carrying the common part of `source` (when given), or null.
Feature2dBase* FeatureOfCurve(const Handle(Geom2d_Curve) & curve, const Feature2dBase* source);

} // namespace FeatureEditCurves
