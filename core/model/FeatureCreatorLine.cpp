// Line segments.

#include "FeatureCreator.h"

#include "FeatureHelpers.h"
#include "GeometryTool.h"
#include "Line2dFeature.h"

#include <cmath>

Line2dFeature* FeatureCreator::CreateLineFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    if (p1.Distance(p2) <= POINT_TOLERANCE)
        return nullptr;
    Line2dFeature* line = new Line2dFeature;
    if (!line->SetPoint(p1, p2)) {
        delete line;
        return nullptr;
    }
    return line;
}

Line2dFeature* FeatureCreator::CreateLineFeature(const gp_Pnt2d& p1, double length,
    const gp_Pnt2d& p2)
{
    if (length == 0.0 || p1.Distance(p2) <= POINT_TOLERANCE)
        return nullptr;
    const double angle = GeometryTool::RadianToDegree(std::atan2(p2.Y() - p1.Y(), p2.X() - p1.X()));
    // A length of 1e-7 or less in magnitude ends too near p1 and gives null here.
    return CreateLineFeature(p1, GeometryTool::MovePoint(p1, length, angle));
}
