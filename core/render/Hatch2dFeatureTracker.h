// The frame tracker of hatches.
#pragma once

#include "FeatureTrackerBase.h"

/// Tracks a hatch (type 32) through the frame of its record's box. The body is picked by the
/// hatch's boundary, and the frame moves it where that misses; a stretch scales the hatch and
/// is refused when its region would not stay valid.
class Hatch2dFeatureTracker : public RectFeatureTracker {
public:
    Hatch2dFeatureTracker(Draw2dDocument* document, long recordID);

    int HitTestFeature(const Draw2dView* view, const Gdiplus::PointF& point, float tolerance,
        int& mode) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
};
