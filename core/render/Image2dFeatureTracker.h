// The frame tracker of images and OLE objects.
#pragma once

#include "FeatureTrackerBase.h"

/// Tracks an image (type 80) or an OLE object (type 90) through its record outline: handles
/// 0 to 3 on its corners (lower left first), 4 to 7 on the edge middles and 8 at the centre,
/// on the picture as drawn (sheared where the drawing's scales differ). A frame handle sets
/// the width and height and puts the insertion point where the alignment names it in the new
/// frame. A turned one in a drawing of unequal scales, and the centre handle, only move.
class Image2dFeatureTracker : public RectFeatureTracker {
public:
    Image2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
};
