// The grip tracker of a point marker.
#pragma once

#include "FeatureTrackerBase.h"

/// One handle, 0, on the marker's point: it moves the marker in both hit-test passes.
class PointMarker2dFeatureTracker : public FeatureTrackerBase {
public:
    PointMarker2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
};
