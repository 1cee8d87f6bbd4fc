// The grip tracker of diameter dimensions.
#pragma once

#include "FeatureTrackerBase.h"

/// Handles 0 and 1 are the ends of the diameter, 2 their midpoint (it moves the whole
/// dimension in both passes) and 3 the value text's centre. Handles are selectable; dragging
/// one end turns the diameter about its midpoint.
class DiameterDimension2dFeatureTracker : public FeatureTrackerBase {
public:
    DiameterDimension2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
};
