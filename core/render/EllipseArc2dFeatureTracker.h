// The grip tracker of an elliptic arc.
#pragma once

#include "FeatureTrackerBase.h"

/// Handle 0 on the centre moves the arc; 1 and 2 on its ends change the start and end angle;
/// 3 to 6 on the ends of the full ellipse's axes (3 and 5 major, 4 and 6 minor) change the
/// radii as the ellipse's handles do, and a 90° turn of the axes keeps the end points' directions.
class EllipseArc2dFeatureTracker : public FeatureTrackerBase {
public:
    EllipseArc2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    /// While stretching an end, the centre with the rotation of the drawing plus the ellipse's.
    int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
};
