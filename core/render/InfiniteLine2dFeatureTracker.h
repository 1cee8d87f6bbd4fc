// The grip tracker of an infinite line.
#pragma once

#include "FeatureTrackerBase.h"

/// Handle 0 on the base point moves the line; handles 1 and 2, 20 screen millimetres from it
/// along and against the direction, turn the line about the base point.
class InfiniteLine2dFeatureTracker : public FeatureTrackerBase {
public:
    InfiniteLine2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    /// While stretching, the base point.
    int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const override;
    /// The line's direction on the screen.
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
};
