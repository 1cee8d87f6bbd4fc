// Fixtures of the straight dimension tests: dimensions with a value text 2.5 high, so that
// the texts of the fixed measurer fit the examples' lines.
#pragma once

#include "Cp932.h"
#include "DiameterDimension2dFeature.h"
#include "FeatureCreator.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"

#include <gtest/gtest.h>

#include <string>

namespace straightdimtest {

constexpr double kTextHeight = 2.5;
// "100.00" with the fixed measurer: six half-width characters and a quarter height margin.
constexpr double kMargin = kTextHeight / 4;

// Start, end, projection length 20 and angle 90, dimension angle 0, the text asked at (50, 25).
template <class D = LinearDimension2dFeature>
D Linear(gp_Pnt2d start = gp_Pnt2d(0, 0), gp_Pnt2d end = gp_Pnt2d(100, 0), double dimensionAngle = 0,
    double projectionLength = 20, double projectionAngle = 90)
{
    D d;
    d.SetPoint(start, end);
    d.SetProjectionLength(projectionLength);
    d.SetProjectionAngle(projectionAngle);
    d.SetDimensionAngle(dimensionAngle);
    d.SetValueTextHeight(kTextHeight);
    d.SetValueTextPoint(gp_Pnt2d(50, 25));
    return d;
}

template <class D>
D Round(gp_Pnt2d start, gp_Pnt2d end)
{
    D d;
    d.SetPoint(start, end);
    d.SetValueTextHeight(kTextHeight);
    d.SetValueTextPoint(gp_Pnt2d((start.X() + end.X()) / 2, (start.Y() + end.Y()) / 2));
    return d;
}

inline std::string ValueText(const Dimension2dFeatureBase& d)
{
    return CStringToUtf8(d.GetValueText());
}

inline void ExpectNear(const gp_Pnt2d& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.X(), x, tolerance);
    EXPECT_NEAR(p.Y(), y, tolerance);
}

} // namespace straightdimtest
