/*
 * Creates features from Open CASCADE geometry, the way back from ConvertFeatureToGeom2d. Convert
 * chooses by the geometry's exact type, and ConvertTrimmedCurve chooses again by the type of the
 * basis curve. Most converters fill a feature held by a unique_ptr and pass it through Validated,
 * so a refused one is deleted and null is returned; ConvertPoint hands its marker over without
 * that step. The caller owns the returned feature. Its class can differ from what the geometry
 * suggests: closed arcs become circles or ellipses, and splines of degree 1 become polylines.
 */
#include "ConvertGeom2dToFeature.h"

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
#include "Tolerance.h"
#include "ValidateFeature.h"

#include <Standard_Type.hxx>

#include <cmath>
#include <memory>

namespace {

// Compares the exact dynamic type, so an object of a derived class does not match, although
// DownCast would accept it. A null object matches nothing.
bool IsType(const Handle(Standard_Transient) & object, const Handle(Standard_Type) & type)
{
    return !object.IsNull() && object->DynamicType() == type;
}

// Hands the feature over when it passes validation, else deletes it.
template <class T>
T* Validated(std::unique_ptr<T> feature)
{
    return ValidateFeature::IsValidFeature(feature.get()) ? feature.release() : nullptr;
}

// The polar angle (degrees in [0, 360)) of point p seen from the centre, from direction axis.
double PolarAngle(const gp_Pnt2d& center, const gp_Dir2d& axis, const gp_Pnt2d& p)
{
    const gp_Vec2d v(center, p);
    // The cross product is the sine part and the dot product the cosine part, so atan2 finds the
    // right quadrant and the distance from the centre cancels out. Seen from axis (0, 1), a point
    // to the left of the centre gives a positive cross and a zero dot, hence 90; one to the right
    // gives -90, which becomes 270.
    return GeometryTool::CorrectAngle(
        GeometryTool::RadianToDegree(std::atan2(axis.Crossed(v), axis.Dot(v))));
}

// The angle (degrees in [0, 360)) of an ellipse's major axis from the X axis.
double MajorAxisAngle(const Handle(Geom2d_Ellipse) & ellipse)
{
    const gp_Dir2d& x = ellipse->Position().XDirection();
    // atan2 returns values from -180 to 180, so an axis pointing along (0, -1) gives -90 and is
    // brought to 270.
    return GeometryTool::CorrectAngle(GeometryTool::RadianToDegree(std::atan2(x.Y(), x.X())));
}

} // namespace

Feature2dBase* ConvertGeom2dToFeature::Convert(const Handle(Geom2d_Geometry) & geometry)
{
    if (geometry.IsNull())
        return nullptr;
    if (IsType(geometry, STANDARD_TYPE(Geom2d_CartesianPoint)))
        return ConvertPoint(Handle(Geom2d_CartesianPoint)::DownCast(geometry));
    if (IsType(geometry, STANDARD_TYPE(Geom2d_TrimmedCurve)))
        return ConvertTrimmedCurve(Handle(Geom2d_TrimmedCurve)::DownCast(geometry));
    if (IsType(geometry, STANDARD_TYPE(Geom2d_Line)))
        return ConvertInfiniteLine(Handle(Geom2d_Line)::DownCast(geometry));
    if (IsType(geometry, STANDARD_TYPE(Geom2d_Circle)))
        return ConvertCircle(Handle(Geom2d_Circle)::DownCast(geometry));
    if (IsType(geometry, STANDARD_TYPE(Geom2d_Ellipse)))
        return ConvertEllipse(Handle(Geom2d_Ellipse)::DownCast(geometry));
    if (IsType(geometry, STANDARD_TYPE(Geom2d_BSplineCurve)))
        return ConvertBSplineCurve(Handle(Geom2d_BSplineCurve)::DownCast(geometry));
    // Bezier curves, offset curves, parabolas, hyperbolas: no feature.
    return nullptr;
}

Feature2dBase* ConvertGeom2dToFeature::ConvertTrimmedCurve(
    const Handle(Geom2d_TrimmedCurve) & curve)
{
    if (curve.IsNull())
        return nullptr;
    const Handle(Geom2d_Curve)& basis = curve->BasisCurve();
    if (basis.IsNull())
        return nullptr;
    // Absolute values are compared because a reversed ray carries the infinite parameter at its
    // first end with a minus sign. Everything else on a line, however long, is treated as a
    // segment.
    if (IsType(basis, STANDARD_TYPE(Geom2d_Line))) {
        // Only the exact infinite parameter counts: it is what a ray's curve carries.
        if (std::fabs(curve->FirstParameter()) == INFINITE_PARAMETER ||
            std::fabs(curve->LastParameter()) == INFINITE_PARAMETER)
            return ConvertSemiInfiniteLine(curve);
        return ConvertLine(curve);
    }
    if (IsType(basis, STANDARD_TYPE(Geom2d_Circle)))
        return ConvertArc(curve);
    if (IsType(basis, STANDARD_TYPE(Geom2d_Ellipse)))
        return ConvertEllipseArc(curve);
    if (IsType(basis, STANDARD_TYPE(Geom2d_BSplineCurve))) {
        const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(basis);
        spline->Segment(curve->FirstParameter(), curve->LastParameter());
        return ConvertBSplineCurve(spline);
    }
    return nullptr;
}

PointMarker2dFeature* ConvertGeom2dToFeature::ConvertPoint(
    const Handle(Geom2d_CartesianPoint) & point)
{
    if (point.IsNull())
        return nullptr;
    PointMarker2dFeature* marker = new PointMarker2dFeature;
    marker->SetPoint(point->Pnt2d());
    return marker;
}

// Only the centre and radius are read. A reversed circle therefore gives the same feature as a
// forward one, and the place where its parameter starts is lost.
Circle2dFeature* ConvertGeom2dToFeature::ConvertCircle(const Handle(Geom2d_Circle) & circle)
{
    if (circle.IsNull())
        return nullptr;
    auto feature = std::make_unique<Circle2dFeature>();
    feature->SetCenterPoint(circle->Location());
    feature->SetRadius(circle->Radius()); // refuses radii outside [1e-7, 1e15)
    return Validated(std::move(feature));
}

// As with circles, the sense of travel is not kept: reversing an ellipse flips its Y direction but
// leaves the major axis, the only direction read here.
Ellipse2dFeature* ConvertGeom2dToFeature::ConvertEllipse(const Handle(Geom2d_Ellipse) & ellipse)
{
    if (ellipse.IsNull())
        return nullptr;
    auto feature = std::make_unique<Ellipse2dFeature>();
    feature->SetCenterPoint(ellipse->Location());
    feature->SetMajorRadius(ellipse->MajorRadius());
    feature->SetMinorRadius(ellipse->MinorRadius());
    feature->SetAngle(MajorAxisAngle(ellipse));
    return Validated(std::move(feature));
}

InfiniteLine2dFeature* ConvertGeom2dToFeature::ConvertInfiniteLine(
    const Handle(Geom2d_Line) & line)
{
    if (line.IsNull())
        return nullptr;
    auto feature = std::make_unique<InfiniteLine2dFeature>();
    feature->SetPoint(line->Location());
    feature->SetDirection(line->Direction());
    return Validated(std::move(feature));
}

Feature2dBase* ConvertGeom2dToFeature::ConvertBSplineCurve(
    const Handle(Geom2d_BSplineCurve) & curve)
{
    if (curve.IsNull())
        return nullptr;
    TColgp_SequenceOfPnt2d poles;
    for (int i = 1; i <= curve->NbPoles(); ++i)
        poles.Append(curve->Pole(i));

    // The poles of a degree-1 curve are its corners, so they are taken as the polyline's vertices.
    // Weights and knots are dropped, and with them the curve's parametrisation.
    if (curve->Degree() == 1) {
        auto polyline = std::make_unique<Polyline2dFeature>();
        if (!polyline->SetPointArray(poles))
            return nullptr;
        return Validated(std::move(polyline));
    }

    // Weight returns 1 for every pole of a curve that is not rational, so the list always has as
    // many entries as there are poles, as building the curve again requires.
    TColStd_SequenceOfReal weights;
    for (int i = 1; i <= curve->NbPoles(); ++i)
        weights.Append(curve->Weight(i));
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger multiplicities;
    // Each distinct knot is stored once with its multiplicity at the same index, the form in which
    // ConvertBSplineCurve of the other direction passes them to the curve's constructor.
    for (int i = 1; i <= curve->NbKnots(); ++i) {
        knots.Append(curve->Knot(i));
        multiplicities.Append(curve->Multiplicity(i));
    }
    auto spline = std::make_unique<BSplineCurve2dFeature>();
    spline->SetDegree(curve->Degree());
    if (!spline->SetPointArray(poles))
        return nullptr;
    spline->SetWeights(weights);
    spline->SetKnots(knots, multiplicities);
    spline->SetPeriodic(curve->IsPeriodic() ? 1 : 0);
    return Validated(std::move(spline));
}

Line2dFeature* ConvertGeom2dToFeature::ConvertLine(const Handle(Geom2d_TrimmedCurve) & curve)
{
    if (curve.IsNull() || !IsType(curve->BasisCurve(), STANDARD_TYPE(Geom2d_Line)))
        return nullptr;
    // The end points are evaluated from the trimmed curve, so they follow its direction of travel,
    // and the feature runs the same way even when the basis line has been reversed.
    const gp_Pnt2d start = curve->StartPoint();
    const gp_Pnt2d end = curve->EndPoint();
    // A segment no longer than the tolerance is refused before a feature is allocated.
    if (start.Distance(end) <= POINT_TOLERANCE)
        return nullptr;
    auto feature = std::make_unique<Line2dFeature>();
    if (!feature->SetPoint(start, end))
        return nullptr;
    return Validated(std::move(feature));
}

Feature2dBase* ConvertGeom2dToFeature::ConvertArc(const Handle(Geom2d_TrimmedCurve) & curve)
{
    if (curve.IsNull() || !IsType(curve->BasisCurve(), STANDARD_TYPE(Geom2d_Circle)))
        return nullptr;
    const Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(curve->BasisCurve());
    const gp_Pnt2d center = circle->Location();
    const gp_Pnt2d start = curve->StartPoint();
    const gp_Pnt2d end = curve->EndPoint();
    // An arc whose ends meet is taken as a full turn. Equal start and end angles could not tell a
    // full turn from an empty arc, so a circle is made instead, which is why the return type is
    // the base class.
    if (start.IsEqual(end, POINT_TOLERANCE)) {
        auto feature = std::make_unique<Circle2dFeature>();
        feature->SetCenterPoint(center);
        feature->SetRadius(circle->Radius());
        return Validated(std::move(feature));
    }
    auto feature = std::make_unique<Arc2dFeature>();
    feature->SetCenterPoint(center);
    feature->SetRadius(circle->Radius());
    // The angles are measured from the points, not taken from the curve's parameters, because on a
    // reversed circle these grow clockwise. The clockwise arc from 0 to 90 degrees has parameters
    // 0 to 270 degrees there, while its end point is seen at 90.
    feature->SetStartAngle(GeometryTool::GetAngleFromXAxis(center, start));
    feature->SetEndAngle(GeometryTool::GetAngleFromXAxis(center, end));
    // The curve of a clockwise arc lies on a reversed circle.
    feature->SetDirection(GeometryTool::IsCounterClockwiseCurve(circle) ? ArcDirectionCounterClockwise
                                                                        : ArcDirectionClockwise);
    return Validated(std::move(feature));
}

Feature2dBase* ConvertGeom2dToFeature::ConvertEllipseArc(const Handle(Geom2d_TrimmedCurve) & curve)
{
    if (curve.IsNull() || !IsType(curve->BasisCurve(), STANDARD_TYPE(Geom2d_Ellipse)))
        return nullptr;
    const Handle(Geom2d_Ellipse) ellipse = Handle(Geom2d_Ellipse)::DownCast(curve->BasisCurve());
    const gp_Pnt2d center = ellipse->Location();
    const double major = ellipse->MajorRadius();
    const double minor = ellipse->MinorRadius();
    const double angle = MajorAxisAngle(ellipse);
    const gp_Pnt2d start = curve->StartPoint();
    const gp_Pnt2d end = curve->EndPoint();
    // Meeting ends stand for the full ellipse, as in ConvertArc.
    if (start.IsEqual(end, POINT_TOLERANCE)) {
        auto feature = std::make_unique<Ellipse2dFeature>();
        feature->SetCenterPoint(center);
        feature->SetRadius(major, minor);
        feature->SetAngle(angle);
        return Validated(std::move(feature));
    }
    auto feature = std::make_unique<EllipseArc2dFeature>();
    feature->SetCenterPoint(center);
    feature->SetMajorRadius(major);
    feature->SetMinorRadius(minor);
    feature->SetAngle(angle);
    // Polar angles from the major axis, which a reversed (clockwise) ellipse keeps.
    const gp_Dir2d axis = GeometryTool::GetDir2d(angle);
    // The feature stores the angles at which the points are seen, not ellipse parameters. With
    // radii 2 and 1, the point at parameter 45 degrees is (1.414, 0.707) from the centre and is
    // stored as about 26.6. ConvertEllipseArc of the other direction turns it back into the
    // parameter.
    feature->SetStartAngle(PolarAngle(center, axis, start));
    feature->SetEndAngle(PolarAngle(center, axis, end));
    feature->SetDirection(GeometryTool::IsCounterClockwiseCurve(ellipse)
            ? ArcDirectionCounterClockwise
            : ArcDirectionClockwise);
    return Validated(std::move(feature));
}

SemiInfiniteLine2dFeature* ConvertGeom2dToFeature::ConvertSemiInfiniteLine(
    const Handle(Geom2d_TrimmedCurve) & curve)
{
    if (curve.IsNull())
        return nullptr;
    // DownCast gives null both for a missing basis and for one that is not a line, so a single
    // test covers the two cases.
    const Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(curve->BasisCurve());
    if (line.IsNull())
        return nullptr;
    auto feature = std::make_unique<SemiInfiniteLine2dFeature>();
    // The finite end gives the ray's point, as evaluating the infinite one would only yield a huge
    // coordinate. A ray along d has parameters 0 to INFINITE_PARAMETER and takes the first branch.
    // The same curve reversed runs from -INFINITE_PARAMETER to 0 on a line along -d; the second
    // branch takes its end point and turns -d back to d, giving the same ray.
    if (std::fabs(curve->FirstParameter()) != INFINITE_PARAMETER) {
        feature->SetPoint(curve->StartPoint());
        feature->SetDirection(line->Direction());
    } else {
        // Unbounded at its start: the ray runs back from the end point.
        feature->SetPoint(curve->EndPoint());
        feature->SetDirection(line->Direction().Reversed());
    }
    return Validated(std::move(feature));
}
