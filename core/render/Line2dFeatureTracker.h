// The grip tracker of a line.
#pragma once

#include "FeatureTrackerBase.h"

/// Handles 0 and 1 on the ends stretch them (with Shift along the line), handle 2 on the
/// midpoint moves the line.
class Line2dFeatureTracker : public FeatureTrackerBase {
public:
    Line2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    /// While stretching, the other end; none with Shift held.
    int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const override;
    /// The direction from handle 0 to handle 1 on the screen.
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
};
