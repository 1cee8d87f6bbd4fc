// The grip tracker of an ellipse.
#pragma once

#include "FeatureTrackerBase.h"

/// Handle 0 on the centre moves the ellipse; handles 1 and 3 on the ends of the major axis and
/// 2 and 4 on those of the minor axis change that radius. An axis dragged past the other one
/// turns the ellipse by 90°, so that the larger radius stays the major one and the shape
/// follows the pointer without a jump.
class Ellipse2dFeatureTracker : public FeatureTrackerBase {
public:
    Ellipse2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    /// While stretching, the centre.
    int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
};
