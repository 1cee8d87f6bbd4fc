// Circles and circular arcs.

#include "FeatureCreator.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertGeom2dToFeature.h"
#include "FeatureCreatorCurves.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"

#include <GCE2d_MakeArcOfCircle.hxx>
#include <Standard_Failure.hxx>
#include <gce_MakeCirc2d.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>

namespace {

// Three points apart from each other and not on one line. Open CASCADE's three-point circle
// leaves its error state unset for collinear points, so they are refused before it is asked.
bool IsCircleThroughPoints(const gp_Pnt2d& p1, const gp_Pnt2d& p2, const gp_Pnt2d& p3)
{
    // Also keeps the two lengths that divide the cross product below from being zero.
    if (p1.Distance(p2) <= POINT_TOLERANCE || p2.Distance(p3) <= POINT_TOLERANCE ||
        p1.Distance(p3) <= POINT_TOLERANCE)
        return false;
    const gp_Vec2d d1(p1, p2), d2(p1, p3);
    // Sine of the angle at p1, a ratio, so the test does not depend on the size of the triangle.
    // For (0,0), (1,0), (2,2) it is 2 / (1 * 2.83) = 0.71 and passes; for (0,0), (1,0), (2,0) it
    // is 0 and fails. Coordinates large enough to overflow give no finite value and are refused
    // too.
    const double sine = std::fabs(d1.Crossed(d2)) / (d1.Magnitude() * d2.Magnitude());
    return std::isfinite(sine) && sine >= ANGLE_TOLERANCE;
}

} // namespace

Circle2dFeature* FeatureCreator::CreateCircleFeature(const gp_Pnt2d& center, double radius)
{
    if (radius <= 0.0)
        return nullptr;
    Circle2dFeature* circle = new Circle2dFeature;
    circle->SetCenterPoint(center);
    circle->SetRadius(radius); // a radius outside the setter's range stays 0
    return circle;
}

// Coincident points give radius 0, which the radius overload refuses.
Circle2dFeature* FeatureCreator::CreateCircleFeature(const gp_Pnt2d& center,
    const gp_Pnt2d& point)
{
    return CreateCircleFeature(center, center.Distance(point));
}

Circle2dFeature* FeatureCreator::CreateCircleFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2,
    const gp_Pnt2d& p3)
{
    if (!IsCircleThroughPoints(p1, p2, p3))
        return nullptr;
    try {
        gce_MakeCirc2d maker(p1, p2, p3);
        if (!maker.IsDone())
            return nullptr;
        const gp_Circ2d circ = maker.Value();
        return CreateCircleFeature(circ.Location(), circ.Radius());
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

Arc2dFeature* FeatureCreator::CreateArcFeature(const gp_Pnt2d& center, double radius,
    double start, double end,
    ArcDirection direction)
{
    // The angles are compared as passed: 0 and 360 make an arc whose angles are both 0.
    if (radius <= 0.0 || std::fabs(start - end) < ANGLE_TOLERANCE)
        return nullptr;
    Arc2dFeature* arc = new Arc2dFeature;
    arc->SetCenterPoint(center);
    arc->SetRadius(radius);
    arc->SetStartAngle(start);
    arc->SetEndAngle(end);
    arc->SetDirection(direction); // any other value keeps counter-clockwise
    return arc;
}

// Takes only the centre and radius from the circle; the arc keeps no link to it.
Arc2dFeature* FeatureCreator::CreateArcFeature(const Circle2dFeature* circle, double start,
    double end, ArcDirection direction)
{
    if (!circle)
        return nullptr;
    return CreateArcFeature(circle->GetCenterPoint(), circle->GetRadius(), start, end, direction);
}

Arc2dFeature* FeatureCreator::CreateArcFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2,
    const gp_Pnt2d& p3)
{
    if (!IsCircleThroughPoints(p1, p2, p3))
        return nullptr;
    try {
        // The arc runs from p1 through p2 to p3, so the order of the points matters here, unlike
        // for the full circle.
        GCE2d_MakeArcOfCircle maker(p1, p2, p3);
        if (!maker.IsDone())
            return nullptr;
        // The converter answers an arc here (its ends are apart), or null when it is invalid.
        Feature2dBase* feature = ConvertGeom2dToFeature::Convert(maker.Value());
        // A feature of another type is freed here, as nobody else would hold it; for a null
        // feature both the cast and the delete do nothing.
        Arc2dFeature* arc = dynamic_cast<Arc2dFeature*>(feature);
        if (!arc)
            delete feature;
        return arc;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

// Each end of the arc is a kind and an untyped pointer: 0 a double angle, 1 a gp_Pnt2d, 2 a
// feature with a pick point. The casts are unchecked, so kind and pointee must agree, and a
// feature must be passed as a Feature2dBase pointer, because a cast from void does not adjust a
// derived one.
Arc2dFeature* FeatureCreator::CreateArcFeature(const Circle2dFeature* circle, int kind1,
    const void* value1, const void* pick1, int kind2,
    const void* value2, const void* pick2,
    ArcDirection direction)
{
    if (!circle || !value1 || !value2)
        return nullptr;
    // Kinds beyond 2 are refused rather than read as a feature.
    auto angleOf = [circle](int kind, const void* value, const void* pick, double& angle) {
        switch (kind) {
        case 0:
            angle = *static_cast<const double*>(value);
            return true;
        case 1:
            // Only the direction from the centre counts, so the point need not lie on the circle.
            angle = GeometryTool::GetAngleFromXAxis(circle->GetCenterPoint(),
                *static_cast<const gp_Pnt2d*>(value));
            return true;
        case 2:
            // The pick is required for this kind alone.
            return pick && GetArcAngleFromFeature(circle, static_cast<const Feature2dBase*>(value), *static_cast<const gp_Pnt2d*>(pick), angle) != 0;
        default:
            return false;
        }
    };
    double start = 0.0, end = 0.0;
    if (!angleOf(kind1, value1, pick1, start) || !angleOf(kind2, value2, pick2, end))
        return nullptr;
    return CreateArcFeature(circle, start, end, direction);
}

// Returns 1 with the angle set, or 0 with the angle left untouched.
int FeatureCreator::GetArcAngleFromFeature(const Circle2dFeature* circle,
    const Feature2dBase* feature, const gp_Pnt2d& pick,
    double& angle)
{
    if (!circle || !feature || !IsCurveFeatureType(feature->GetFeatureType()))
        return 0;
    try {
        const Handle(Geom2d_Curve) circleCurve =
            Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(circle));
        // The whole carrier is met, so a segment that stops short of the circle still gives an
        // angle. With radius 5 about (0,0), a segment from (0,0) to (3,0) lies on a line meeting
        // the circle at (5,0) and (-5,0); a pick at (4,1) selects (5,0), angle 0.
        const Handle(Geom2d_Curve) featureCurve = CarrierCurve(feature);
        if (circleCurve.IsNull() || featureCurve.IsNull())
            return 0;
        gp_Pnt2d point;
        if (!GeometryTool::GetNearestIntersectPoint(circleCurve, featureCurve, pick, 1, point))
            return 0;
        angle = GeometryTool::GetAngleFromXAxis(circle->GetCenterPoint(), point);
        return 1;
    } catch (const Standard_Failure&) {
        return 0;
    }
}
