// The grip tracker of a lead.
#pragma once

#include "FeatureTrackerBase.h"

class Lead2dFeature;

/// Handles 1 to N on the lead's points, and, for a lead with a text, handle N + 1: the far end
/// of the underline (underlined and not placed freely) or the text point (placed freely).
/// Handles are selectable and the selected ones follow the dragged one; the lead's text is
/// placed again after every stretch.
class Lead2dFeatureTracker : public FeatureTrackerBase {
public:
    /// What handle N + 1 is.
    enum ExtraHandle {
        ExtraHandleNone = 0,
        ExtraHandleUnderLine = 1,
        ExtraHandleText = 2,
    };

    Lead2dFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;
    int GetHandleTrackMode(int handle, int firstPass) const override;
    /// The point count now, plus one with an extra handle (0 when the lead is gone).
    int GetLastHandle() const override;

    static ExtraHandle GetExtraHandle(const Lead2dFeature* lead);
    /// The far end of the underline in the lead's coordinates.
    static gp_Pnt2d GetUnderLinePoint(const Lead2dFeature* lead);
};
