// Helpers of the stretch tests.
#pragma once

#include "FeatureStretching.h"

#include <gtest/gtest.h>

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <memory>

namespace stretchtest {

// The closed axis-parallel rectangle between two corners.
inline TColgp_SequenceOfPnt2d Box(double x1, double y1, double x2, double y2)
{
    TColgp_SequenceOfPnt2d s;
    for (const gp_Pnt2d& p : {gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y1), gp_Pnt2d(x2, y2), gp_Pnt2d(x1, y2), gp_Pnt2d(x1, y1)})
        s.Append(p);
    return s;
}

// StretchFeature's answer as the class it must have; a failure when it has another.
template <class T>
std::unique_ptr<T> Stretched(const Feature2dBase& feature, const TColgp_SequenceOfPnt2d& polygon,
    const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    Feature2dBase* result = FeatureStretching::StretchFeature(&feature, polygon, base, target);
    auto* typed = dynamic_cast<T*>(result);
    if (result && !typed) {
        ADD_FAILURE() << "type " << result->GetFeatureType();
        delete result;
    }
    return std::unique_ptr<T>(typed);
}

template <class T>
std::unique_ptr<T> Stretched(const T& feature, const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base,
    const gp_Pnt2d& target)
{
    return Stretched<T>(static_cast<const Feature2dBase&>(feature), polygon, base, target);
}

} // namespace stretchtest
