// The grip tracker of an arc.
#pragma once

#include "FeatureTrackerBase.h"

/// Handle 0 on the centre moves it along the chord's bisector keeping both end points, 1 and 3
/// on the ends change the start and end angle, 2 in the middle changes the radius.
class Arc2dFeatureTracker : public FeatureTrackerBase {
public:
    Arc2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    /// While stretching, the centre with the rotation of the arc's drawing.
    int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
};
