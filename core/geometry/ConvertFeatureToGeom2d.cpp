/*
 * Builds the Open CASCADE point or curve that has the shape of a single feature. Convert picks the
 * converter from the type code, and the converter reads the feature's values and hands them to
 * GeometryTool, a maker or a constructor. Makers are asked IsDone before Value, so refused values
 * come back as a null handle. Circles, ellipses and their arcs take their axes from AxesAt, which
 * fixes where parameter 0 lies. The null test sits in Convert, so whoever calls a converter
 * directly must pass a real feature.
 */
#include "ConvertFeatureToGeom2d.h"

#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "TCollectionConverter.h"
#include "Tolerance.h"
#include "ValidateFeature.h"

#include <GCE2d_MakeArcOfCircle.hxx>
#include <GCE2d_MakeArcOfEllipse.hxx>
#include <GCE2d_MakeCircle.hxx>
#include <GCE2d_MakeEllipse.hxx>
#include <GCE2d_MakeLine.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Standard_Failure.hxx>
#include <gce_MakeElips2d.hxx>
#include <gce_MakeLin2d.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Elips2d.hxx>

namespace {

// The direct axis system at the centre, turned by the angle (degrees).
gp_Ax22d AxesAt(const gp_Pnt2d& center, double angle)
{
    // The Y direction lies 90 degrees counter-clockwise from X, so curve parameters grow
    // counter-clockwise. Parameter 0 lies on the turned X axis: with an angle of 30 it is the
    // point seen at 30 degrees from the centre.
    gp_Ax22d axes(center, gp_Dir2d(1.0, 0.0), gp_Dir2d(0.0, 1.0));
    if (angle != 0.0)
        axes.Rotate(center, GeometryTool::DegreeToRadian(angle));
    return axes;
}

} // namespace

Handle(Geom2d_Geometry) ConvertFeatureToGeom2d::Convert(const Feature2dBase* feature)
{
    if (!feature)
        return Handle(Geom2d_Geometry)();
    // The casts are unchecked and rely on the type code matching the object's class. A new case
    // needs the cast that belongs to its code.
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
        return ConvertPointMarker(static_cast<const PointMarker2dFeature*>(feature));
    case FeatureTypeLine:
        return ConvertLine(static_cast<const Line2dFeature*>(feature));
    case FeatureTypePolyline:
        return ConvertPolyline(static_cast<const Polyline2dFeature*>(feature));
    case FeatureTypeCircle:
        return ConvertCircle(static_cast<const Circle2dFeature*>(feature));
    case FeatureTypeArc:
        return ConvertArc(static_cast<const Arc2dFeature*>(feature));
    case FeatureTypeEllipse:
        return ConvertEllipse(static_cast<const Ellipse2dFeature*>(feature));
    case FeatureTypeEllipseArc:
        return ConvertEllipseArc(static_cast<const EllipseArc2dFeature*>(feature));
    case FeatureTypeBSplineCurve:
        return ConvertBSplineCurve(static_cast<const BSplineCurve2dFeature*>(feature));
    case FeatureTypeInfiniteLine:
        return ConvertInfiniteLine(static_cast<const InfiniteLine2dFeature*>(feature));
    case FeatureTypeSemiInfiniteLine:
        return ConvertSemiInfiniteLine(static_cast<const SemiInfiniteLine2dFeature*>(feature));
    default:
        return Handle(Geom2d_Geometry)();
    }
}

Handle(Geom2d_CartesianPoint) ConvertFeatureToGeom2d::ConvertPointMarker(
    const PointMarker2dFeature* feature)
{
    return new Geom2d_CartesianPoint(feature->GetPoint());
}

Handle(Geom2d_TrimmedCurve) ConvertFeatureToGeom2d::ConvertLine(const Line2dFeature* feature)
{
    return GeometryTool::MakeLine(feature->GetStartPoint(), feature->GetEndPoint());
}

// The whole polyline becomes one curve here, while the sequence form of Convert makes a separate
// trimmed line of each segment. The degree of 1 is also what ConvertGeom2dToFeature goes by when
// it turns such a curve back into a polyline.
Handle(Geom2d_BSplineCurve) ConvertFeatureToGeom2d::ConvertPolyline(
    const Polyline2dFeature* feature)
{
    return GeometryTool::CreatePolylineCurve(feature->GetPointArray());
}

Handle(Geom2d_Circle) ConvertFeatureToGeom2d::ConvertCircle(const Circle2dFeature* feature)
{
    // The axes are not turned, so the parameter of a point is its angle from the X axis. A
    // negative radius is refused by the maker and gives the null handle.
    GCE2d_MakeCircle maker(AxesAt(feature->GetCenterPoint(), 0.0), feature->GetRadius());
    if (!maker.IsDone())
        return Handle(Geom2d_Circle)();
    return maker.Value();
}

Handle(Geom2d_TrimmedCurve) ConvertFeatureToGeom2d::ConvertArc(const Arc2dFeature* feature)
{
    const gp_Circ2d circle(AxesAt(feature->GetCenterPoint(), 0.0), feature->GetRadius());
    // The circle's axes are not turned either, so the feature's angles only need changing to
    // radians to serve as parameters. For a clockwise arc from 0 to 90 degrees the maker takes the
    // counter-clockwise piece from 90 to 360 and reverses it: the curve starts at 0, passes 270
    // and ends at 90. Swapping the angles without the false sense would give the same points but
    // exchange start and end.
    const double start = GeometryTool::DegreeToRadian(feature->GetStartAngle());
    const double end = GeometryTool::DegreeToRadian(feature->GetEndAngle());
    // Sense false reverses the counter-clockwise arc from end to start, so that the curve still
    // starts at the start angle.
    GCE2d_MakeArcOfCircle maker = feature->GetDirection() == ArcDirectionClockwise
        ? GCE2d_MakeArcOfCircle(circle, end, start, Standard_False)
        : GCE2d_MakeArcOfCircle(circle, start, end, Standard_True);
    if (!maker.IsDone())
        return Handle(Geom2d_TrimmedCurve)();
    return maker.Value();
}

Handle(Geom2d_Ellipse) ConvertFeatureToGeom2d::ConvertEllipse(const Ellipse2dFeature* feature)
{
    // A major radius below the minor one is refused and gives a null handle; the radii are not
    // exchanged here as they are in ConvertFeatureTogp2d.
    GCE2d_MakeEllipse maker(AxesAt(feature->GetCenterPoint(), feature->GetAngle()),
        feature->GetMajorRadius(), feature->GetMinorRadius());
    if (!maker.IsDone())
        return Handle(Geom2d_Ellipse)();
    return maker.Value();
}

Handle(Geom2d_TrimmedCurve) ConvertFeatureToGeom2d::ConvertEllipseArc(
    const EllipseArc2dFeature* feature)
{
    const double major = feature->GetMajorRadius();
    const double minor = feature->GetMinorRadius();
    // The ellipse is built through a maker so that bad radii show up as a status to test before
    // the arc is attempted.
    gce_MakeElips2d ellipse(AxesAt(feature->GetCenterPoint(), feature->GetAngle()), major, minor);
    if (!ellipse.IsDone())
        return Handle(Geom2d_TrimmedCurve)();
    // An ellipse parameter is not the angle at which its point is seen, except on the axes. With
    // radii 2 and 1, the point seen at 45 degrees has tan t = 2 * tan 45 = 2, a parameter of about
    // 63.4 degrees. The ellipse's own angle is not passed, so start and end angles count from the
    // major axis.
    const double p1 =
        GeometryTool::GetEllipseParameterFromAngle(major, minor, feature->GetStartAngle());
    const double p2 =
        GeometryTool::GetEllipseParameterFromAngle(major, minor, feature->GetEndAngle());
    GCE2d_MakeArcOfEllipse maker =
        feature->GetDirection() == ArcDirectionClockwise
        ? GCE2d_MakeArcOfEllipse(ellipse.Value(), p2, p1, Standard_False)
        : GCE2d_MakeArcOfEllipse(ellipse.Value(), p1, p2, Standard_True);
    if (!maker.IsDone())
        return Handle(Geom2d_TrimmedCurve)();
    return maker.Value();
}

Handle(Geom2d_BSplineCurve) ConvertFeatureToGeom2d::ConvertBSplineCurve(
    const BSplineCurve2dFeature* feature)
{
    // Data that the curve would refuse (too few poles for the knots, a damaged record) is no
    // curve, not an error: it is refused here rather than handed to Open CASCADE.
    if (!ValidateFeature::IsValidFeature(feature))
        return Handle(Geom2d_BSplineCurve)();
    // The curve's constructor has no IsDone and reports refused data by raising, so the catch
    // turns that into the same null handle the makers' failures give.
    try {
        const Handle(TColgp_HArray1OfPnt2d) poles =
            TCollectionConverter::ToArray(feature->GetPointArray());
        const Handle(TColStd_HArray1OfReal) weights =
            TCollectionConverter::ToArray(feature->GetWeights());
        const Handle(TColStd_HArray1OfReal) knots = TCollectionConverter::ToArray(feature->GetKnots());
        const Handle(TColStd_HArray1OfInteger) multiplicities =
            TCollectionConverter::ToArray(feature->GetMultiplicities());
        // Every pole needs a weight, and for a curve that is not periodic the multiplicities must
        // add up to poles + degree + 1. Four poles of degree 3 fit knots 0 and 1 with
        // multiplicities 4 and 4, as 8 = 4 + 3 + 1.
        return new Geom2d_BSplineCurve(poles->Array1(), weights->Array1(), knots->Array1(),
            multiplicities->Array1(), feature->GetDegree(),
            feature->IsPeriodic() ? Standard_True : Standard_False);
    } catch (const Standard_Failure&) {
        return Handle(Geom2d_BSplineCurve)();
    }
}

Handle(Geom2d_Line) ConvertFeatureToGeom2d::ConvertInfiniteLine(
    const InfiniteLine2dFeature* feature)
{
    GCE2d_MakeLine maker(feature->GetPoint(), feature->GetDirection());
    if (!maker.IsDone())
        return Handle(Geom2d_Line)();
    return maker.Value();
}

Handle(Geom2d_TrimmedCurve) ConvertFeatureToGeom2d::ConvertSemiInfiniteLine(
    const SemiInfiniteLine2dFeature* feature)
{
    gce_MakeLin2d line(feature->GetPoint(), feature->GetDirection());
    if (!line.IsDone())
        return Handle(Geom2d_TrimmedCurve)();
    // The line passes through the feature's point at parameter 0, which becomes the finite end.
    // The other end must be exactly INFINITE_PARAMETER: ConvertGeom2dToFeature compares with that
    // value, and a curve ending at another large number would come back as an ordinary line.
    GCE2d_MakeSegment maker(line.Value(), feature->GetPoint(), INFINITE_PARAMETER);
    if (!maker.IsDone())
        return Handle(Geom2d_TrimmedCurve)();
    return maker.Value();
}
