/*
 * Moves between features and library curves, and intersects, trims and converts them for the
 * editing tools. Library exceptions raised while intersecting, trimming or building a feature end
 * here as an empty list or null, so callers test results instead of catching. The functions share
 * no state.
 */
#include "FeatureEditCurves.h"

#include "ConvertFeatureToGeom2d.h"
#include "ConvertGeom2dToFeature.h"
#include "Feature2dBase.h"
#include "GeometryTool.h"

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Standard_Failure.hxx>

namespace FeatureEditCurves {

Handle(Geom2d_Curve) CurveOf(const Feature2dBase* feature)
{
    // The downcast gives null when the converted geometry is not a curve, so callers have to test
    // the result.
    return Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
}

Handle(Geom2d_Curve) CarrierOf(const Handle(Geom2d_Curve) & curve)
{
    const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve);
    return trimmed.IsNull() ? curve : trimmed->BasisCurve();
}

TColgp_SequenceOfPnt2d MeetingPoints(const Handle(Geom2d_Curve) & curve1,
    const Handle(Geom2d_Curve) & curve2)
{
    TColgp_SequenceOfPnt2d points;
    if (curve1.IsNull() || curve2.IsNull())
        return points;
    try {
        // Just isolated points are read; stretches along which the curves coincide are kept by the
        // library as segments and add nothing here.
        Geom2dAPI_InterCurveCurve intersector(curve1, curve2, 0.0);
        for (int i = 1; i <= intersector.NbPoints(); ++i)
            points.Append(intersector.Point(i));
    } catch (const Standard_Failure&) {
        // Points gathered before the failure are dropped, so a caller does not choose from a
        // partial list.
        points.Clear();
    }
    return points;
}

int NearestPoint(const TColgp_SequenceOfPnt2d& points, const gp_Pnt2d& pick)
{
    int nearest = 0;
    double best = 0.0;
    for (int i = 1; i <= points.Length(); ++i) {
        const double distance = points.Value(i).Distance(pick);
        if (nearest == 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

Handle(Geom2d_Curve) TrimmedPart(const Handle(Geom2d_Curve) & curve, double u1, double u2)
{
    if (curve.IsNull())
        return Handle(Geom2d_Curve)();
    // A B-spline cannot run past its ends; the curve library refuses such a range.
    try {
        return GeometryTool::TrimCurve(curve, u1, u2, 1);
    } catch (const Standard_Failure&) {
        return Handle(Geom2d_Curve)();
    }
}

Feature2dBase* CopyOfFeature(const Feature2dBase* feature)
{
    return feature ? feature->CopyObject(Feature2dBase::CopyAllParts) : nullptr;
}

Feature2dBase* FeatureOfCurve(const Handle(Geom2d_Curve) & curve, const Feature2dBase* source)
{
    if (curve.IsNull())
        return nullptr;
    Feature2dBase* feature = nullptr;
    try {
        feature = ConvertGeom2dToFeature::Convert(curve);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    // The common part is copied after the conversion, onto the new feature; a null source leaves
    // it as the conversion made it.
    if (feature && source)
        feature->CopyBase(source);
    return feature;
}

} // namespace FeatureEditCurves
