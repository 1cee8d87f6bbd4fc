#pragma once

#include <gp_Circ2d.hxx>
#include <gp_Elips2d.hxx>
#include <gp_Lin2d.hxx>

class Circle2dFeature;
class Ellipse2dFeature;
class Line2dFeature;

// Static conversions of line, circle and ellipse features to Open CASCADE value types. Each
// returns 1, or 0 when the value cannot be built, leaving the output untouched. Never
// instantiated.
class ConvertFeatureTogp2d {
public:
    ConvertFeatureTogp2d(const ConvertFeatureTogp2d&) { }
    ConvertFeatureTogp2d& operator=(const ConvertFeatureTogp2d&) { return *this; }

    // The line through the start point with the unit direction towards the end point.
    static int Convert(const Line2dFeature* feature, gp_Lin2d& line);
    static int Convert(const Circle2dFeature* feature, gp_Circ2d& circle);
    // A major radius below the minor one is exchanged with it, and the axis turned by 90 degrees.
    static int Convert(const Ellipse2dFeature* feature, gp_Elips2d& ellipse);

private:
    ConvertFeatureTogp2d() { }
    virtual ~ConvertFeatureTogp2d() { }
};
