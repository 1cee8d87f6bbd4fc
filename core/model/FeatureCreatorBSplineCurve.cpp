// B-spline curves from control points and by interpolation.

#include "FeatureCreator.h"

#include "BSplineCurve2dFeature.h"
#include "ConvertGeom2dToFeature.h"
#include "GeometryTool.h"

#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>

// Builds a non-rational curve. The new feature belongs to the caller; null comes back for a degree
// or pole count that cannot make a curve, or when the points are refused.
BSplineCurve2dFeature* FeatureCreator::CreateBSplineCurveFeatureByControlPoints(
    const TColgp_SequenceOfPnt2d& poles, int degree, int periodic)
{
    if (degree < 1 || degree > Geom2d_BSplineCurve::MaxDegree() || poles.Length() < 2)
        return nullptr;
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger multiplicities;
    // Too few poles for the degree give no knot vector, and no curve.
    if (!GeometryTool::CreateOpenUniformKnot(degree, poles.Length(), periodic, knots, multiplicities))
        return nullptr;
    BSplineCurve2dFeature* curve = new BSplineCurve2dFeature;
    if (!curve->SetPointArray(poles)) {
        delete curve;
        return nullptr;
    }
    // Any non-zero flag is stored as 1.
    curve->SetPeriodic(periodic != 0 ? 1 : 0);
    curve->SetDegree(degree);
    TColStd_SequenceOfReal weights;
    // One weight of 1.0 per pole, so no pole pulls harder than another. Open CASCADE sequences
    // count from 1, hence the inclusive bound.
    for (int i = 1; i <= poles.Length(); ++i)
        weights.Append(1.0);
    curve->SetWeights(weights);
    curve->SetKnots(knots, multiplicities);
    return curve;
}

Feature2dBase* FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(
    const TColgp_SequenceOfPnt2d& points, int periodic)
{
    if (points.Length() < 2)
        return nullptr;
    try {
        Handle(TColgp_HArray1OfPnt2d) array = new TColgp_HArray1OfPnt2d(1, points.Length());
        for (int i = 1; i <= points.Length(); ++i)
            array->SetValue(i, points.Value(i));
        // For a periodic curve the interpolator closes the last point back to the first, so the
        // first point is not to be repeated at the end.
        Geom2dAPI_Interpolate interpolation(array, periodic != 0, 0.0);
        interpolation.Perform();
        // Perform reports failure through IsDone, and Curve raises when it is not done.
        if (!interpolation.IsDone())
            return nullptr;
        const Handle(Geom2d_BSplineCurve) curve = interpolation.Curve();
        if (curve.IsNull())
            return nullptr;
        return ConvertGeom2dToFeature::ConvertBSplineCurve(curve);
    } catch (const Standard_Failure&) {
        // Coincident points make the interpolation raise.
        return nullptr;
    }
}
