#include "GeometryTool.h"

#include "Tolerance.h"

#include <algorithm>
#include <cmath>

double GeometryTool::CorrectAngle(double angle) {
  if (angle >= 360.0 || angle <= -360.0)
    angle = std::fmod(angle, 360.0);
  if (angle < 0.0)
    angle += 360.0;
  // A tiny negative angle becomes exactly 360 above; it and 360 itself read as 0.
  if (std::fabs(angle * PI180 - 360.0 * PI180) < ANGLE_TOLERANCE)
    angle = 0.0;
  if (angle == 0.0)
    angle = 0.0;  // no -0
  return angle;
}

double GeometryTool::DegreeToRadian(double degrees) { return degrees * PI180; }

double GeometryTool::RadianToDegree(double radians) { return radians / PI180; }

double GeometryTool::GetEllipseParameterFromAngle(double rx, double ry, double angle) {
  const double theta = CorrectAngle(angle);
  for (double quarter : {0.0, 90.0, 180.0, 270.0, 360.0}) {
    if (std::fabs(theta - quarter) < ANGLE_TOLERANCE)
      return theta * PI180;
  }
  double t = std::atan(std::tan(theta * PI180) * rx / ry);
  if (theta - 90.0 > ANGLE_TOLERANCE && 270.0 - theta > ANGLE_TOLERANCE)
    t += PI;
  return t;
}

int GeometryTool::MatchSegments(const gp_Pnt2d& a1, const gp_Pnt2d& a2, const gp_Pnt2d& b1,
                                const gp_Pnt2d& b2) {
  if (std::max(a1.X(), a2.X()) < std::min(b1.X(), b2.X()) ||
      std::min(a1.X(), a2.X()) > std::max(b1.X(), b2.X()) ||
      std::max(a1.Y(), a2.Y()) < std::min(b1.Y(), b2.Y()) ||
      std::min(a1.Y(), a2.Y()) > std::max(b1.Y(), b2.Y()))
    return 0;

  const double d = (a2.X() - a1.X()) * (b1.Y() - b2.Y()) - (a2.Y() - a1.Y()) * (b1.X() - b2.X());
  if (std::fabs(d) <= POINT_TOLERANCE)
    return 0;

  const double t =
      ((b1.X() - a1.X()) * (b1.Y() - b2.Y()) - (b1.X() - b2.X()) * (b1.Y() - a1.Y())) / d;
  const double s =
      ((a2.X() - a1.X()) * (b1.Y() - a1.Y()) - (b1.X() - a1.X()) * (a2.Y() - a1.Y())) / d;

  // The accepted range is shifted by the tolerance at both ends: [1e-7, 1.0000001].
  const double lo = POINT_TOLERANCE;
  const double hi = 1.0000001;
  return (t >= lo && t <= hi && s >= lo && s <= hi) ? 1 : 0;
}
