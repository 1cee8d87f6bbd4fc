// The grip tracker of a circle.
#pragma once

#include "FeatureTrackerBase.h"

/// Handle 0 on the centre moves the circle; handles 1 to 4 on the quadrant points at 0°, 90°,
/// 180° and 270° change the radius.
class Circle2dFeatureTracker : public FeatureTrackerBase {
public:
    Circle2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
};
