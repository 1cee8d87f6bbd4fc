/*
 * Builds a range of B-spline curves and requires BSplineCurveEvaluator to return exactly the same
 * coordinates as Geom2d_BSplineCurve::Value. MakeCurve turns a table row into a curve, and the
 * test then walks through that curve's parameter range with both.
 */
#include "BSplineCurveEvaluator.h"

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct CurveCase {
    const char* name;
    int degree;
    std::vector<double> knots;
    std::vector<int> mults;
    bool periodic;
    bool rational;
};

Handle(Geom2d_BSplineCurve) MakeCurve(const CurveCase& c)
{
    const int n = static_cast<int>(c.knots.size());
    TColStd_Array1OfReal knots(1, n);
    TColStd_Array1OfInteger mults(1, n);
    int sum = 0;
    for (int i = 1; i <= n; ++i) {
        knots(i) = c.knots[static_cast<size_t>(i - 1)];
        mults(i) = c.mults[static_cast<size_t>(i - 1)];
        sum += mults(i);
    }
    // The pole count must fit the knots, or the curve constructor throws. Without periodicity it
    // is the multiplicity sum less degree less 1: the uniform cubic has 14 - 3 - 1 = 10. In a
    // periodic curve the last knot repeats the first, so its multiplicity is left out: the
    // periodic cubic has 7 - 1 = 6.
    const int poles = c.periodic ? sum - mults(n) : sum - c.degree - 1;
    TColgp_Array1OfPnt2d points(1, poles);
    TColStd_Array1OfReal weights(1, poles);
    for (int i = 1; i <= poles; ++i) {
        points(i) = gp_Pnt2d(10.0 * i + std::sin(i), 40.0 * std::cos(0.7 * i));
        // Weights stay between 1 and 1.5, since a rational curve needs positive ones, and vary so
        // that the curve is truly rational.
        weights(i) = 1.0 + 0.5 * std::fabs(std::sin(1.3 * i));
    }
    if (c.rational)
        return new Geom2d_BSplineCurve(points, weights, knots, mults, c.degree, c.periodic);
    return new Geom2d_BSplineCurve(points, knots, mults, c.degree, c.periodic);
}

// The curve's own points, bit for bit, at every sampled parameter, on the knots and one step
// either side of them.
TEST(BSplineCurveEvaluatorTest, GivesTheCurvesOwnPoints)
{
    // The rows vary degree, knot spacing, multiplicity, periodicity and weights. A multiplicity
    // equal to the degree, as at 1.1 in the second row, makes a possible corner there.
    const CurveCase cases[] = {
        {"uniform cubic", 3, {0, 1, 2, 3, 4, 5, 6, 7}, {4, 1, 1, 1, 1, 1, 1, 4}, false, false},
        {"inner multiplicities", 3, {0, 0.3, 1.1, 1.7, 2.9, 4}, {4, 2, 3, 1, 2, 4}, false, false},
        {"unclamped quadratic", 2, {0, 1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1, 1}, false, false},
        {"rational quartic", 4, {-2, -0.5, 0.25, 1, 3}, {5, 1, 2, 3, 5}, false, true},
        {"linear", 1, {0, 1, 2.5, 3}, {2, 1, 1, 2}, false, false},
        {"periodic cubic", 3, {0, 1, 2, 3, 4, 5}, {1, 1, 2, 1, 1, 1}, true, false},
        {"periodic rational", 2, {0, 0.5, 1.5, 2, 3}, {2, 1, 2, 1, 2}, true, true},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Handle(Geom2d_BSplineCurve) curve = MakeCurve(c);
        const BSplineCurveEvaluator evaluator(curve);
        std::vector<double> parameters;
        const double first = curve->FirstParameter();
        const double last = curve->LastParameter();
        for (int i = 0; i <= 997; ++i)
            parameters.push_back(first + i * (last - first) / 997);
        for (int k = 1; k <= curve->NbKnots(); ++k) {
            const double u = curve->Knot(k);
            parameters.insert(parameters.end(), {u, std::nextafter(u, -1e300), std::nextafter(u, 1e300)});
        }
        for (double u : parameters) {
            // Steps beyond the end knots fall outside the range, and so do outer knots of the
            // unclamped curve: its knots run from 0 to 6, but its range is 2 to 4.
            if (u < first || u > last)
                continue;
            const gp_Pnt2d expected = curve->Value(u);
            const gp_Pnt2d actual = evaluator.Value(u);
            // Exact equality is intended; a tolerance would hide a different order of
            // floating-point operations.
            ASSERT_EQ(expected.X(), actual.X()) << "u = " << u;
            ASSERT_EQ(expected.Y(), actual.Y()) << "u = " << u;
        }
    }
}

} // namespace
