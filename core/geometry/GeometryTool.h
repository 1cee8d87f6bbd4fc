#pragma once

#include <Bnd_Box2d.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TColStd_SequenceOfInteger.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_GTrsf2d.hxx>
#include <gp_Pnt2d.hxx>

// Static toolbox of plane geometry on Open CASCADE points, boxes, point lists and curves.
// Angles are degrees unless a name says radians; results are 1 (or a count) on success and 0
// on failure; a null curve handle means no curve.
class GeometryTool {
public:
  GeometryTool(const GeometryTool&) {}
  GeometryTool& operator=(const GeometryTool&) { return *this; }

  // Angles.
  // Brings an angle into [0, 360); an angle within 1e-12 radians below 360 becomes 0.
  static double CorrectAngle(double angle);
  static double ScaledAngle(double angle, double scaleX, double scaleY);
  static int DoubleToInt(double value);
  static double DegreeToRadian(double degrees);
  static double RadianToDegree(double radians);
  static gp_Dir2d GetDir2d(double angle);
  static double GetAngleFromXAxis(const gp_Pnt2d& from, const gp_Pnt2d& to);
  static gp_Pnt2d MovePoint(const gp_Pnt2d& point, double distance, double angle);
  // The curve parameter (radians) of the point of the ellipse x = rx cos t, y = ry sin t
  // seen from its centre at the given polar angle (degrees, from its X axis).
  static double GetEllipseParameterFromAngle(double rx, double ry, double angle);
  // The inverse: the polar angle (degrees, in (-90, 270) for t in (-pi/2, 3pi/2)) of parameter t.
  static double GetEllipseAngleFromParameter(double rx, double ry, double parameter);

  // Points, segments and boxes.
  static int GetInteriorDivisionPoint(const gp_Pnt2d& first, const gp_Pnt2d& second, double m,
                                      double n, gp_Pnt2d& point);
  static double GetPointArrayLength(const TColgp_SequenceOfPnt2d& points);
  static int CompressPointList(TColgp_SequenceOfPnt2d& points);
  // 1 when segment a1-a2 crosses segment b1-b2, else 0. A crossing at a start point does not
  // count, one at an end point does; parallel and collinear segments never cross.
  static int MatchSegments(const gp_Pnt2d& a1, const gp_Pnt2d& a2, const gp_Pnt2d& b1,
                           const gp_Pnt2d& b2);
  static int GetOverlapBox(const Bnd_Box2d& box1, const Bnd_Box2d& box2);
  static void TransformBox(const gp_GTrsf2d& transform, Bnd_Box2d& box);

  // Curve construction.
  static Handle(Geom2d_TrimmedCurve) MakeLine(const gp_Pnt2d& start, const gp_Pnt2d& end);
  static int CreateOpenUniformKnot(int degree, int poleCount, int periodic,
                                   TColStd_SequenceOfReal& knots,
                                   TColStd_SequenceOfInteger& multiplicities);
  static Handle(Geom2d_BSplineCurve) CreatePolylineCurve(const TColgp_SequenceOfPnt2d& points);
  static int ResolveBSplineCurveToPolyline(const Handle(Geom2d_BSplineCurve)& curve,
                                           double tolerance, TColgp_SequenceOfPnt2d& points);

  // Curve classification and parameter arithmetic. Periodic and closed are decided here, never
  // by the curve's own IsPeriodic/IsClosed (a trimmed curve answers for its basis curve).
  static int IsCurvePeriodic(const Handle(Geom2d_Curve)& curve);
  static int IsCurveClosed(const Handle(Geom2d_Curve)& curve);
  static int IsCurvePeriodicClosed(const Handle(Geom2d_Curve)& curve);
  static int IsCounterClockwiseCurve(const Handle(Geom2d_Curve)& curve);
  static int GetArcAngle(const Handle(Geom2d_TrimmedCurve)& arc, double& startAngle,
                         double& endAngle);
  static double GetCurveParameterInterval(const Handle(Geom2d_Curve)& curve, double a, double b);
  static double GetCurveParameterDistance(const Handle(Geom2d_Curve)& curve, double a, double b);
  static double GetCurveMiddleParameter(const Handle(Geom2d_Curve)& curve, double a, double b);
  static int GetCurveParameterDirection(const Handle(Geom2d_Curve)& curve, double a, double b,
                                        double c);

private:
  GeometryTool() {}
  virtual ~GeometryTool() {}
};
