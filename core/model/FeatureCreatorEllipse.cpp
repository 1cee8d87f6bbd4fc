// Ellipses and elliptic arcs.

#include "FeatureCreator.h"

#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreatorCurves.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"

#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>

// The radii may come in either order: the larger becomes the major one. Radii 2 and 5 give major 5
// and minor 2, and the angle is stored unchanged, so it turns the longer axis whichever argument
// held it.
Ellipse2dFeature* FeatureCreator::CreateEllipseFeature(const gp_Pnt2d& center, double r1,
    double r2, double angle)
{
    if (r1 < POINT_TOLERANCE || r2 < POINT_TOLERANCE)
        return nullptr;
    Ellipse2dFeature* ellipse = new Ellipse2dFeature;
    ellipse->SetCenterPoint(center);
    // Each radius under the single-radius rule: one of 1e15 or more stays 0.
    ellipse->SetMajorRadius(std::max(r1, r2));
    ellipse->SetMinorRadius(std::min(r1, r2));
    ellipse->SetAngle(angle);
    return ellipse;
}

// The point supplies only a length, its distance from the centre. It does not turn the ellipse;
// the angle argument does that.
Ellipse2dFeature* FeatureCreator::CreateEllipseFeature(const gp_Pnt2d& center,
    const gp_Pnt2d& p1, double r2,
    double angle)
{
    return CreateEllipseFeature(center, center.Distance(p1), r2, angle);
}

Ellipse2dFeature* FeatureCreator::CreateEllipseFeature(const gp_Pnt2d& center, double r1,
    const gp_Pnt2d& p2, double angle)
{
    return CreateEllipseFeature(center, r1, center.Distance(p2), angle);
}

Ellipse2dFeature* FeatureCreator::CreateEllipseFeature(const gp_Pnt2d& center,
    const gp_Pnt2d& p1, const gp_Pnt2d& p2,
    double angle)
{
    return CreateEllipseFeature(center, center.Distance(p1), center.Distance(p2), angle);
}

// Radii and angle each come as a kind and an untyped pointer: kind 0 is a double, kind 1 a
// gp_Pnt2d. The casts are unchecked, so the kind must match what the pointer refers to. All three
// pointers are required.
Ellipse2dFeature* FeatureCreator::CreateEllipseFeature(const gp_Pnt2d& center, int kind1,
    const void* value1, int kind2,
    const void* value2, int kindAngle,
    const void* valueAngle)
{
    if (!value1 || !value2 || !valueAngle)
        return nullptr;
    // A point as radius counts by its distance from the centre; any other kind makes the creator
    // return null.
    auto radius = [&center](int kind, const void* value, double& result) {
        if (kind == 0)
            result = *static_cast<const double*>(value);
        else if (kind == 1)
            result = center.Distance(*static_cast<const gp_Pnt2d*>(value));
        else
            return false;
        return true;
    };
    double r1 = 0.0, r2 = 0.0, angle = 0.0;
    if (!radius(kind1, value1, r1) || !radius(kind2, value2, r2))
        return nullptr;
    // As a point, the angle is the direction from the centre to it.
    if (kindAngle == 0)
        angle = *static_cast<const double*>(valueAngle);
    else if (kindAngle == 1)
        angle = GeometryTool::GetAngleFromXAxis(center, *static_cast<const gp_Pnt2d*>(valueAngle));
    else
        return nullptr;
    return CreateEllipseFeature(center, r1, r2, angle);
}

// Start and end are measured from the ellipse's own axis, not from the x axis; the overloads that
// take points or features subtract the ellipse angle before they arrive here. The radii are handed
// on in the order given, without the sorting done for a full ellipse.
EllipseArc2dFeature* FeatureCreator::CreateEllipseArcFeature(const gp_Pnt2d& center, double r1,
    double r2, double angle,
    double start, double end,
    ArcDirection direction)
{
    // The angles are compared as passed: 45 and 45 are refused, 0 and 360 are not.
    if (r1 < POINT_TOLERANCE || r2 < POINT_TOLERANCE || std::fabs(start - end) < ANGLE_TOLERANCE)
        return nullptr;
    EllipseArc2dFeature* arc = new EllipseArc2dFeature;
    arc->SetCenterPoint(center);
    arc->SetRadius(r1, r2);
    arc->SetAngle(angle);
    arc->SetStartAngle(start);
    arc->SetEndAngle(end);
    arc->SetDirection(direction); // any other value keeps counter-clockwise
    return arc;
}

EllipseArc2dFeature* FeatureCreator::CreateEllipseArcFeature(const Ellipse2dFeature* ellipse,
    double start, double end,
    ArcDirection direction)
{
    if (!ellipse)
        return nullptr;
    return CreateEllipseArcFeature(ellipse->GetCenterPoint(), ellipse->GetMajorRadius(),
        ellipse->GetMinorRadius(), ellipse->GetAngle(), start, end,
        direction);
}

// The two ends differ in form: the start point is converted to an angle from the ellipse's axis,
// while end must already be such an angle.
EllipseArc2dFeature* FeatureCreator::CreateEllipseArcFeature(const Ellipse2dFeature* ellipse,
    const gp_Pnt2d& startPoint,
    double end, ArcDirection direction)
{
    if (!ellipse)
        return nullptr;
    // With the ellipse turned by 30, a point in direction 90 gives 60. A point in direction 10
    // gives -20, which is passed on as it is.
    const double start =
        GeometryTool::GetAngleFromXAxis(ellipse->GetCenterPoint(), startPoint) - ellipse->GetAngle();
    return CreateEllipseArcFeature(ellipse, start, end, direction);
}

EllipseArc2dFeature* FeatureCreator::CreateEllipseArcFeature(const Ellipse2dFeature* ellipse,
    const gp_Pnt2d& startPoint,
    const gp_Pnt2d& endPoint,
    ArcDirection direction)
{
    // Kind 1 marks both ends as points, which need no pick. The null check on the ellipse is left
    // to the general overload.
    return CreateEllipseArcFeature(ellipse, 1, &startPoint, nullptr, 1, &endPoint, nullptr,
        direction);
}

// The kinds are those of the circular arc: 0 a double, 1 a gp_Pnt2d, 2 a Feature2dBase pointer
// with a pick. A kind 0 angle is used unchanged and so must already be relative to the ellipse's
// axis; kinds 1 and 2 have the ellipse angle subtracted.
EllipseArc2dFeature* FeatureCreator::CreateEllipseArcFeature(const Ellipse2dFeature* ellipse,
    int kind1, const void* value1,
    const void* pick1, int kind2,
    const void* value2,
    const void* pick2,
    ArcDirection direction)
{
    if (!ellipse || !value1 || !value2)
        return nullptr;
    // Kinds beyond 2 are refused rather than read as a feature.
    auto angleOf = [ellipse](int kind, const void* value, const void* pick, double& angle) {
        switch (kind) {
        case 0:
            angle = *static_cast<const double*>(value);
            return true;
        case 1:
            angle = GeometryTool::GetAngleFromXAxis(ellipse->GetCenterPoint(),
                        *static_cast<const gp_Pnt2d*>(value)) -
                ellipse->GetAngle();
            return true;
        case 2:
            // The pick is tested before it is dereferenced, so a feature without one fails instead
            // of crashing.
            return pick &&
                GetEllipseArcAngleFromFeature(ellipse, static_cast<const Feature2dBase*>(value),
                    *static_cast<const gp_Pnt2d*>(pick), angle) != 0;
        default:
            return false;
        }
    };
    double start = 0.0, end = 0.0;
    // The start is worked out first; if either end fails, no arc is made.
    if (!angleOf(kind1, value1, pick1, start) || !angleOf(kind2, value2, pick2, end))
        return nullptr;
    return CreateEllipseArcFeature(ellipse, start, end, direction);
}

// Returns 1 with the angle set, or 0 with the angle left untouched. Raised Open CASCADE errors
// count as 0.
int FeatureCreator::GetEllipseArcAngleFromFeature(const Ellipse2dFeature* ellipse,
    const Feature2dBase* feature,
    const gp_Pnt2d& pick, double& angle)
{
    if (!ellipse || !feature || !IsCurveFeatureType(feature->GetFeatureType()))
        return 0;
    try {
        const Handle(Geom2d_Curve) ellipseCurve =
            Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(ellipse));
        // The feature's whole carrier is met, so a segment or arc need not reach the ellipse
        // itself. A carrier that misses the ellipse gives 0.
        const Handle(Geom2d_Curve) featureCurve = CarrierCurve(feature);
        if (ellipseCurve.IsNull() || featureCurve.IsNull())
            return 0;
        gp_Pnt2d point;
        if (!GeometryTool::GetNearestIntersectPoint(ellipseCurve, featureCurve, pick, 1, point))
            return 0;
        // Measured from the major axis; the creator normalises it.
        angle = GeometryTool::GetAngleFromXAxis(ellipse->GetCenterPoint(), point) - ellipse->GetAngle();
        return 1;
    } catch (const Standard_Failure&) {
        return 0;
    }
}
