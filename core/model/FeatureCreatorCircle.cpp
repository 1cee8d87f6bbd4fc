// Circles and circular arcs.

#include "FeatureCreator.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertGeom2dToFeature.h"
#include "FeatureHelpers.h"

#include <GCE2d_MakeArcOfCircle.hxx>
#include <Standard_Failure.hxx>
#include <gce_MakeCirc2d.hxx>

#include <cmath>

Circle2dFeature* FeatureCreator::CreateCircleFeature(const gp_Pnt2d& center, double radius) {
  if (radius <= 0.0)
    return nullptr;
  Circle2dFeature* circle = new Circle2dFeature;
  circle->SetCenterPoint(center);
  circle->SetRadius(radius);  // a radius outside the setter's range stays 0
  return circle;
}

Circle2dFeature* FeatureCreator::CreateCircleFeature(const gp_Pnt2d& center,
                                                     const gp_Pnt2d& point) {
  return CreateCircleFeature(center, center.Distance(point));
}

Circle2dFeature* FeatureCreator::CreateCircleFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2,
                                                     const gp_Pnt2d& p3) {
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
                                               ArcDirection direction) {
  // The angles are compared as passed: 0 and 360 make an arc whose angles are both 0.
  if (radius <= 0.0 || std::fabs(start - end) < ANGLE_TOLERANCE)
    return nullptr;
  Arc2dFeature* arc = new Arc2dFeature;
  arc->SetCenterPoint(center);
  arc->SetRadius(radius);
  arc->SetStartAngle(start);
  arc->SetEndAngle(end);
  arc->SetDirection(direction);  // any other value keeps counter-clockwise
  return arc;
}

Arc2dFeature* FeatureCreator::CreateArcFeature(const Circle2dFeature* circle, double start,
                                               double end, ArcDirection direction) {
  if (!circle)
    return nullptr;
  return CreateArcFeature(circle->GetCenterPoint(), circle->GetRadius(), start, end, direction);
}

Arc2dFeature* FeatureCreator::CreateArcFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2,
                                               const gp_Pnt2d& p3) {
  if (p1.Distance(p2) <= POINT_TOLERANCE || p2.Distance(p3) <= POINT_TOLERANCE ||
      p1.Distance(p3) <= POINT_TOLERANCE)
    return nullptr;
  try {
    GCE2d_MakeArcOfCircle maker(p1, p2, p3);
    if (!maker.IsDone())
      return nullptr;
    // The converter answers an arc here (its ends are apart), or null when it is invalid.
    Feature2dBase* feature = ConvertGeom2dToFeature::Convert(maker.Value());
    Arc2dFeature* arc = dynamic_cast<Arc2dFeature*>(feature);
    if (!arc)
      delete feature;
    return arc;
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}
