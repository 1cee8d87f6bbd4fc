#pragma once

// Fixtures of the region, hatch and creator tests.

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"

#include <initializer_list>

namespace regiontest {

inline Line2dFeature Line(double x1, double y1, double x2, double y2)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    return line;
}

inline Circle2dFeature Circle(double x, double y, double r)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(x, y));
    circle.SetRadius(r);
    return circle;
}

inline Arc2dFeature Arc(double x, double y, double r, double start, double end)
{
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(x, y));
    arc.SetRadius(r);
    arc.SetAngle(start, end);
    return arc;
}

inline Polyline2dFeature Polyline(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d s;
    for (const gp_Pnt2d& p : points)
        s.Append(p);
    Polyline2dFeature polyline;
    polyline.SetPointArray(s);
    return polyline;
}

// A region whose edges are lines through the points in turn (the last back to the first
// only when the caller repeats it).
inline Region2dFeature LineRegion(std::initializer_list<gp_Pnt2d> points)
{
    Region2dFeature region;
    const gp_Pnt2d* previous = nullptr;
    for (const gp_Pnt2d& p : points) {
        if (previous) {
            Line2dFeature line = Line(previous->X(), previous->Y(), p.X(), p.Y());
            region.AddFeature(&line);
        }
        previous = &p;
    }
    return region;
}

// The square from (x, y) with side s, counter-clockwise.
inline Region2dFeature Square(double x, double y, double s)
{
    return LineRegion({gp_Pnt2d(x, y), gp_Pnt2d(x + s, y), gp_Pnt2d(x + s, y + s), gp_Pnt2d(x, y + s),
        gp_Pnt2d(x, y)});
}

} // namespace regiontest
