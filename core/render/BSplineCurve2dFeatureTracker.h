// The grip tracker of a B-spline curve.
#pragma once

#include "FeatureTrackerBase.h"

/// One handle on every control point, numbered from 0 as the setter counts them; handles are
/// selectable and the selected ones follow the dragged one.
class BSplineCurve2dFeatureTracker : public FeatureTrackerBase {
public:
    BSplineCurve2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    /// One less than the control-point count now (-1 when the curve is gone).
    int GetLastHandle() const override;
};
