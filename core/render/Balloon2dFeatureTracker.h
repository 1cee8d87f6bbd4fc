// The grip tracker of a balloon.
#pragma once

#include "FeatureTrackerBase.h"

/// Handle k (1 to the lead-point count) on lead point k − 1, the last one the balloon's centre;
/// handles are selectable and the selected ones follow the dragged one.
class Balloon2dFeatureTracker : public FeatureTrackerBase {
public:
    Balloon2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    /// The balloon's lead-point count now (0 when it is gone).
    int GetLastHandle() const override;
};
