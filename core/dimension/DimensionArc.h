#pragma once

#include <gp_Pnt2d.hxx>

class AngularDimension2dFeature;
class ArcDimension2dFeature;

// The dimension arc of an angular or arc-length dimension, as its computation and its
// resolution both read it: counter-clockwise about the centre from the direction a1 to a2.
struct DimensionArc {
    gp_Pnt2d centre;
    gp_Pnt2d measured1; // where the projection lines begin (arm points, measured arc ends)
    gp_Pnt2d measured2;
    gp_Pnt2d start; // the arc's ends
    gp_Pnt2d end;
    double startAngle = 0.0; // a1, degrees in [0, 360)
    double endAngle = 0.0;   // a2
    double radius = 0.0;
    double value = 0.0; // the measured angle (degrees) or arc length
};

// The dimension arc; false when it cannot be formed (no radius, ends in one direction, a circle
// or arc that cannot be built).
bool GetDimensionArc(const AngularDimension2dFeature& dimension, DimensionArc& arc);
bool GetDimensionArc(const ArcDimension2dFeature& dimension, DimensionArc& arc);
