// The one entry that recomputes a dimension of any kind, and the grips of arc-length
// dimensions, which recompute through it.
#include "FeatureCreator.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Tolerance.h"

namespace {

// The grips move only a dimension whose dimension arc can be formed and does not start on the
// centre.
bool HasDraggableArc(const ArcDimension2dFeature* dimension)
{
    gp_Pnt2d first, second;
    // The null test has to stay first, as the later terms use the pointer, and the distance reads
    // the point that GetDimensionLinePoint fills in.
    return dimension && dimension->GetDimensionLinePoint(first, second) &&
        first.Distance(dimension->GetCenterPoint()) > POINT_TOLERANCE;
}

// A dragged point gives a direction from the centre only off it.
bool IsGripPoint(const ArcDimension2dFeature* dimension, const gp_Pnt2d& point)
{
    return IsDistinctPoints(point, dimension->GetCenterPoint());
}

// Passes no setting and no automatic placement, so the stored style and text position are the
// starting point; the dispatch measures the value anew.
int Recompute(ArcDimension2dFeature* dimension)
{
    return FeatureCreator::UpdateDimensionFeature(dimension, nullptr, 0, 1.0, 1.0);
}

} // namespace

// The value is measured anew for each kind handled here, and the two unnamed numbers are ignored.
// A null dimension or another feature type gives 0.
int FeatureCreator::UpdateDimensionFeature(Dimension2dFeatureBase* dimension, const DimensionSetting* setting,
    int autoHorizon, double, double)
{
    if (!dimension)
        return 0;
    // The casts are unchecked and rely on GetFeatureType matching the real class. Parallel
    // dimensions derive from the linear class and share its update.
    switch (dimension->GetFeatureType()) {
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
        return UpdateLinearDimensionFeature(static_cast<LinearDimension2dFeature*>(dimension), 1, setting,
            autoHorizon);
    case FeatureTypeRadiusDimension:
        return UpdateRadiusDimensionFeature(static_cast<RadiusDimension2dFeature*>(dimension), 1, setting,
            autoHorizon);
    case FeatureTypeDiameterDimension:
        return UpdateDiameterDimensionFeature(static_cast<DiameterDimension2dFeature*>(dimension), 1, setting,
            autoHorizon);
    case FeatureTypeAngularDimension:
        return UpdateAngularDimensionFeature(static_cast<AngularDimension2dFeature*>(dimension), 1, setting,
            autoHorizon);
    case FeatureTypeArcDimension:
        return UpdateArcDimensionFeature(static_cast<ArcDimension2dFeature*>(dimension), 1, setting, autoHorizon);
    default:
        return 0;
    }
}

// The dragged point sets both the start angle and the radius; the end keeps its angle but moves to
// the new radius. With the centre at (0, 0), a drag to (0, 30) gives start angle 90 and radius 30.
int FeatureCreator::UpdateArcDimensionFeaturByStartPoint(ArcDimension2dFeature* dimension, const gp_Pnt2d& point)
{
    if (!HasDraggableArc(dimension) || !IsGripPoint(dimension, point))
        return 0;
    const gp_Pnt2d& centre = dimension->GetCenterPoint();
    dimension->SetStartAngle(GeometryTool::GetAngleFromXAxis(centre, point));
    dimension->SetRadius(centre.Distance(point));
    return Recompute(dimension);
}

// Mirror of the start grip: the start angle stays and the start point follows the new radius.
int FeatureCreator::UpdateArcDimensionFeaturByEndPoint(ArcDimension2dFeature* dimension, const gp_Pnt2d& point)
{
    if (!HasDraggableArc(dimension) || !IsGripPoint(dimension, point))
        return 0;
    const gp_Pnt2d& centre = dimension->GetCenterPoint();
    dimension->SetEndAngle(GeometryTool::GetAngleFromXAxis(centre, point));
    dimension->SetRadius(centre.Distance(point));
    return Recompute(dimension);
}

// The start point gives just a direction, and the radius comes from the end point. Around (0, 0),
// start (20, 0) and end (0, 30) give angles 0 and 90 and radius 30, so the arc begins at (30, 0).
int FeatureCreator::UpdateArcDimensionFeaturByStartAndEndPoint(ArcDimension2dFeature* dimension,
    const gp_Pnt2d& startPoint, const gp_Pnt2d& endPoint)
{
    if (!HasDraggableArc(dimension) || !IsGripPoint(dimension, startPoint))
        return 0;
    const gp_Pnt2d& centre = dimension->GetCenterPoint();
    dimension->SetStartAngle(GeometryTool::GetAngleFromXAxis(centre, startPoint));
    // A refused end point leaves the new start angle: the trackers restore a failed stretch.
    if (!IsGripPoint(dimension, endPoint))
        return 0;
    dimension->SetEndAngle(GeometryTool::GetAngleFromXAxis(centre, endPoint));
    dimension->SetRadius(centre.Distance(endPoint));
    return Recompute(dimension);
}
