// The grip tracker of angular dimensions.
#pragma once

#include "FeatureTrackerBase.h"

/// Handles 0 and 1 are the measured points, 2 the centre, 3 and 4 the ends of the dimension
/// arc and 5 the value text's centre. Handles are selectable.
class AngularDimension2dFeatureTracker : public FeatureTrackerBase {
public:
    AngularDimension2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
};
