// The grip tracker of arc-length dimensions.
#pragma once

#include "FeatureTrackerBase.h"

/// The handles of the angular tracker on an arc-length dimension: the measured points, the
/// centre, the ends of the dimension arc and the text's centre. A measured point moves only
/// along its radius.
class ArcDimension2dFeatureTracker : public FeatureTrackerBase {
public:
    ArcDimension2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
};
