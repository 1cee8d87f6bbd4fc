// The grip tracker of linear and parallel dimensions.
#pragma once

#include "FeatureTrackerBase.h"

/// Handles 0 and 1 are the measured points, 2 and 3 the ends of the dimension line (2 on the
/// start side) and 4 the value text's centre. Handles are selectable; which of them take part
/// in a drag decides what it does, and the dimension is always rebuilt after its defining
/// points moved. A parallel dimension uses the parallel rebuilds.
class LinearDimension2dFeatureTracker : public FeatureTrackerBase {
public:
    LinearDimension2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
};
