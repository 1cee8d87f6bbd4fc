/*
 * Puts a single grip on a point marker and answers move mode for it. A marker has no shape to
 * stretch, so the class adds no stretch code of its own.
 */
#include "PointMarker2dFeatureTracker.h"

#include "FeatureTrackerRules.h"
#include "PointMarker2dFeature.h"

PointMarker2dFeatureTracker::PointMarker2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = 0;
    m_lastHandle = 0;
}

int PointMarker2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* marker = FeatureTrackerRules::GetFeature<PointMarker2dFeature>(m_document, m_recordID, FeatureTypePointMarker, drawing);
    if (view == nullptr || marker == nullptr || handle != 0)
        return 0;
    return FeatureTrackerRules::LocalToWorld(view, drawing, marker->GetPoint(), point);
}

int PointMarker2dFeatureTracker::GetHandleTrackMode(int handle, int) const
{
    // The pass is ignored because there is no stretch for a first pass to prefer.
    return handle == 0 ? 1 : -1;
}
