#pragma once

// Fixtures of the tangent, constrained-circle and line construction tests.

#include "GeometryTestUtil.h"

#include "BSplineCurve2dFeature.h"

#include <cstring>
#include <memory>

namespace constructiontest {

// A quadratic B-spline from (0, 0) to (10, 0) whose first two poles coincide, so that it stands
// still at its start (first derivative zero). The setters refuse such poles; a file may hold them.
inline std::unique_ptr<BSplineCurve2dFeature> StationaryStartCurve()
{
    constexpr double kMarker = 1.25; // the second pole's x, replaced by 0 in the record
    BSplineCurve2dFeature curve;
    curve.SetDegree(2);
    curve.SetPointArray(geometrytest::Points({gp_Pnt2d(0, 0), gp_Pnt2d(kMarker, 0), gp_Pnt2d(10, 0)}));
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger multiplicities;
    knots.Append(0);
    knots.Append(1);
    multiplicities.Append(3);
    multiplicities.Append(3);
    curve.SetKnots(knots, multiplicities);
    return geometrytest::Reloaded(curve, [](std::vector<BYTE>& bytes) {
        for (size_t i = 0; i + 8 <= bytes.size(); ++i) {
            double value = 0;
            std::memcpy(&value, &bytes[i], 8);
            if (value == kMarker) {
                const double zero = 0.0;
                std::memcpy(&bytes[i], &zero, 8);
                return;
            }
        }
    });
}

} // namespace constructiontest
