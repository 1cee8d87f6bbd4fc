// The frame tracker of placed components.
#pragma once

#include "FeatureTrackerBase.h"

/// Tracks a placed component (type 71) through its record outline (the definition's box as
/// placed): handles 0 to 3 on its corners, 4 to 7 on the edge middles and 8 on the origin. A
/// frame handle scales the component so that the opposite corner or edge of its own outline
/// stays. A turned one in a drawing of unequal scales, and the origin handle, only move.
class DrawComponent2dFeatureTracker : public RectFeatureTracker {
public:
    DrawComponent2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
};
