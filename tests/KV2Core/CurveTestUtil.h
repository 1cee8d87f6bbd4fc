/*
 * Builds small 2D curves and point lists whose ends, parameters and crossings can be worked out by
 * hand, so tests can state expected numbers directly. Points turns a braced list into an OCCT
 * sequence, which Polyline passes on to GeometryTool, while the two splines are interpolated
 * through sampled points. Start, End and Middle read a curve back by its parameter range, and Near
 * reports both points when a comparison fails.
 */
#pragma once

// Curves and checks shared by the tests of points, intersections and trimming.

#include "GeometryTool.h"

#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_Circle.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Circ2d.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace curvetest {

inline TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> list)
{
    TColgp_SequenceOfPnt2d s;
    for (const gp_Pnt2d& p : list)
        s.Append(p);
    return s;
}

inline TColStd_SequenceOfReal Reals(std::initializer_list<double> list)
{
    TColStd_SequenceOfReal s;
    for (double v : list)
        s.Append(v);
    return s;
}

// The unit square counter-clockwise, without its closing point.
inline TColgp_SequenceOfPnt2d OpenSquare()
{
    return Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1), gp_Pnt2d(0, 1)});
}

// Repeats the first corner as a fifth point, so the last edge back to the origin is explicit in
// the list.
inline TColgp_SequenceOfPnt2d ClosedSquare()
{
    TColgp_SequenceOfPnt2d s = OpenSquare();
    s.Append(gp_Pnt2d(0, 0));
    return s;
}

inline Handle(Geom2d_Curve) Segment(double x1, double y1, double x2, double y2)
{
    return GeometryTool::MakeLine(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
}

// A counter-clockwise circle whose parameter 0 is at angle 0.
inline Handle(Geom2d_Circle) Circle(double x, double y, double radius)
{
    return new Geom2d_Circle(gp_Circ2d(gp_Ax2d(gp_Pnt2d(x, y), gp_Dir2d(1, 0)), radius));
}

// Degrees become radians and then serve directly as circle parameters, because Circle puts
// parameter 0 at angle 0. UnitArc(0, 90) therefore runs from (1, 0) to (0, 1).
inline Handle(Geom2d_TrimmedCurve) UnitArc(double startDegrees, double endDegrees)
{
    return new Geom2d_TrimmedCurve(Circle(0, 0, 1), startDegrees * M_PI / 180.0,
        endDegrees * M_PI / 180.0);
}

inline Handle(Geom2d_Curve) Polyline(std::initializer_list<gp_Pnt2d> list)
{
    return GeometryTool::CreatePolylineCurve(Points(list));
}

// A cubic through 16 points of an ellipse-like closed outline, periodic.
inline Handle(Geom2d_BSplineCurve) PeriodicSpline()
{
    const int n = 16;
    Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, n);
    for (int i = 0; i < n; ++i) {
        // Dividing by n stops the samples one step short of a full turn, at 337.5 degrees for i =
        // 15. The periodic interpolation closes the curve itself, so the first point must not be
        // repeated.
        const double t = 2 * M_PI * i / n;
        points->SetValue(i + 1, gp_Pnt2d(2 * std::cos(t), std::sin(t) + 0.3 * std::cos(2 * t)));
    }
    Geom2dAPI_Interpolate interpolate(points, Standard_True, 1e-9);
    interpolate.Perform();
    return interpolate.Curve();
}

// An open cubic along the figure eight x = cos t, y = sin t cos t, crossing itself once near
// the origin.
inline Handle(Geom2d_BSplineCurve) FigureEight()
{
    const int n = 17;
    Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, n);
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 includes both ends, t = 0.2 and t = 2 * pi - 0.2. They lie near (0.98,
        // 0.19) and (0.98, -0.19), which keeps the curve open.
        const double t = 0.2 + (2 * M_PI - 0.4) * i / (n - 1);
        points->SetValue(i + 1, gp_Pnt2d(std::cos(t), std::sin(t) * std::cos(t)));
    }
    Geom2dAPI_Interpolate interpolate(points, Standard_False, 1e-9);
    interpolate.Perform();
    return interpolate.Curve();
}

inline ::testing::AssertionResult Near(const gp_Pnt2d& actual, const gp_Pnt2d& expected,
    double tolerance = 1e-9)
{
    if (actual.Distance(expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.X() << ", " << actual.Y()
                                         << ") is not within " << tolerance << " of ("
                                         << expected.X() << ", " << expected.Y() << ")";
}

inline gp_Pnt2d Start(const Handle(Geom2d_Curve) & c)
{
    return c->Value(c->FirstParameter());
}
inline gp_Pnt2d End(const Handle(Geom2d_Curve) & c)
{
    return c->Value(c->LastParameter());
}
// Halfway in parameter, which need not be halfway in length.
inline gp_Pnt2d Middle(const Handle(Geom2d_Curve) & c)
{
    return c->Value((c->FirstParameter() + c->LastParameter()) / 2);
}

} // namespace curvetest
