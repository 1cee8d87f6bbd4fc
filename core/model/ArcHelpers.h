#pragma once

// Setter rules shared by the circular and the elliptic arc features.

#include "FeatureHelpers.h"
#include "FeatureTypes.h"
#include "GeometryTool.h"

#include <cmath>

inline bool IsArcDirection(ArcDirection direction)
{
    return direction == ArcDirectionCounterClockwise || direction == ArcDirectionClockwise;
}

// Brings start and end angle (degrees) into [0, 360). False, with both left as they were,
// when one is not finite or the two are then the same angle.
inline bool NormalizeArcAngles(double& start, double& end)
{
    if (!std::isfinite(start) || !std::isfinite(end))
        return false;
    const double s = GeometryTool::CorrectAngle(start);
    const double e = GeometryTool::CorrectAngle(end);
    if (IsSameAngle(s, e))
        return false;
    start = s;
    end = e;
    return true;
}
