// The grip tracker of a polyline.
#pragma once

#include "FeatureTrackerBase.h"

/// One handle on every vertex, numbered 1 to the vertex count as the vertices are; handles are
/// selectable and the selected ones follow the dragged one.
class Polyline2dFeatureTracker : public FeatureTrackerBase {
public:
    Polyline2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    /// The polyline's vertex count now (0 when it is gone).
    int GetLastHandle() const override;
};
