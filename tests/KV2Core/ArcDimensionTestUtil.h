// Fixtures of the angular and arc-length dimension tests, with a value text 2.5 high as the
// straight ones.
#pragma once

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "StraightDimensionTestUtil.h"

#include <cmath>

namespace arcdimtest {

using straightdimtest::ExpectNear;
using straightdimtest::kMargin;
using straightdimtest::kTextHeight;
using straightdimtest::ValueText;

// "90.00ﾟ" with the fixed measurer: five half-width characters, the degree mark (a character
// above U+0080, as wide as it is high) and the margins.
constexpr double kW = 10;
constexpr double kH = 3.75;
// The gap between the box and the arc: the distance 5 less the margin.
constexpr double kGap = 5 - kMargin;

inline gp_Pnt2d Polar(double radius, double degrees, gp_Pnt2d centre = gp_Pnt2d(0, 0))
{
    const double a = degrees * M_PI / 180;
    return gp_Pnt2d(centre.X() + radius * std::cos(a), centre.Y() + radius * std::sin(a));
}

// The angle (degrees, [0, 360)) of p seen from the centre.
inline double DirectionOf(const gp_Pnt2d& p, gp_Pnt2d centre = gp_Pnt2d(0, 0))
{
    const double a = std::atan2(p.Y() - centre.Y(), p.X() - centre.X()) * 180 / M_PI;
    return a < 0 ? a + 360 : a;
}

inline AngularDimension2dFeature Angular(gp_Pnt2d start, gp_Pnt2d end, double radius, gp_Pnt2d textPoint,
    gp_Pnt2d centre = gp_Pnt2d(0, 0))
{
    AngularDimension2dFeature d;
    d.SetCenterPoint(centre);
    d.SetPoint(start, end);
    d.SetRadius(radius);
    d.SetValueTextHeight(kTextHeight);
    d.SetValueTextPoint(textPoint);
    return d;
}

// The measured arc about the origin; the text asked on the bisector's side.
inline ArcDimension2dFeature ArcLength(double radius, double startAngle, double endAngle, double projectionLength,
    gp_Pnt2d textPoint = gp_Pnt2d(20, 20))
{
    ArcDimension2dFeature d;
    d.SetRadius(radius);
    d.SetStartAngle(startAngle);
    d.SetEndAngle(endAngle);
    d.SetProjectionLength(projectionLength);
    d.SetValueTextHeight(kTextHeight);
    d.SetValueTextPoint(textPoint);
    return d;
}

} // namespace arcdimtest
