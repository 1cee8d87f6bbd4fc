// The grip tracker of radius dimensions.
#pragma once

#include "FeatureTrackerBase.h"

/// Handle 0 is the point on the measured curve, 1 the centre (it moves the whole dimension in
/// both passes) and 2 the value text's centre. Handles are selectable.
class RadiusDimension2dFeatureTracker : public FeatureTrackerBase {
public:
    RadiusDimension2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
};
