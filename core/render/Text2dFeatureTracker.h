// The frame tracker of texts.
#pragma once

#include "FeatureTrackerBase.h"

/// Tracks a text (type 10) through its layout box: handles 0 to 3 on the corners of its
/// bounds (lower left first), 4 to 7 on the edge middles, 8 at the centre. A frame handle
/// resizes the layout box about the opposite corner or edge, keeping the character height; a
/// corner drag keeps the proportions only while Shift is held. A turned text in a drawing of
/// unequal scales, and the centre handle, only move.
class Text2dFeatureTracker : public RectFeatureTracker {
public:
    Text2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int CalculateStretchFrame(const gp_Pnt2d& point, TColgp_SequenceOfPnt2d& frame) const override;
};
