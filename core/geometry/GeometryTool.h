#pragma once

#include <gp_Pnt2d.hxx>

// Static geometry functions on Open CASCADE points and curves. Angles are in degrees unless
// a function says radians. Never instantiated.
class GeometryTool {
public:
  GeometryTool(const GeometryTool&) {}
  GeometryTool& operator=(const GeometryTool&) { return *this; }

  // Brings an angle into [0, 360); an angle within 1e-12 radians below 360 becomes 0.
  static double CorrectAngle(double angle);
  static double DegreeToRadian(double degrees);
  static double RadianToDegree(double radians);

  // The curve parameter (radians) of the point of the ellipse x = rx cos t, y = ry sin t
  // seen from its centre at the given polar angle (degrees, from its X axis).
  static double GetEllipseParameterFromAngle(double rx, double ry, double angle);

  // 1 when segment a1-a2 crosses segment b1-b2, else 0. A crossing at a start point does not
  // count, one at an end point does; parallel and collinear segments never cross.
  static int MatchSegments(const gp_Pnt2d& a1, const gp_Pnt2d& a2, const gp_Pnt2d& b1,
                           const gp_Pnt2d& b2);

private:
  GeometryTool() {}
  virtual ~GeometryTool() {}
};
