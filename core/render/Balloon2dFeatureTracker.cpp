/*
 * Lets the lead points of a balloon be dragged by grips. The methods that need the balloon look it
 * up again by document and record ID, so a balloon that is gone yields no handles. A stretch reads
 * the starting positions from the stored balloon and writes the results to the copy, which keeps
 * the originals as the reference during the drag.
 */
#include "Balloon2dFeatureTracker.h"

#include "Balloon2dFeature.h"
#include "FeatureTrackerRules.h"

Balloon2dFeatureTracker::Balloon2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    // Only the first handle is fixed here; the last depends on the lead points and comes from
    // GetLastHandle.
    m_firstHandle = 1;
    m_handleSelectable = 1;
}

int Balloon2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* balloon = FeatureTrackerRules::GetFeature<Balloon2dFeature>(m_document, m_recordID, FeatureTypeBalloon, drawing);
    if (view == nullptr || balloon == nullptr || handle < 1 || handle > balloon->GetLeadPointSize())
        return 0;
    return FeatureTrackerRules::LocalToWorld(view, drawing, balloon->GetLeadPoint(handle - 1), point);
}

HICON Balloon2dFeatureTracker::GetStretchCursor(const Draw2dView*, int handle, int) const
{
    return FeatureTrackerRules::GetFixedCursor(handle);
}

int Balloon2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* balloon = dynamic_cast<Balloon2dFeature*>(copy);
    const DrawingFeatureBase* drawing = nullptr;
    const auto* feature = FeatureTrackerRules::GetFeature<Balloon2dFeature>(m_document, m_recordID, FeatureTypeBalloon, drawing);
    if (view == nullptr || balloon == nullptr || feature == nullptr)
        return 0;
    // The lead points before the stretch.
    const TColgp_SequenceOfPnt2d& original = feature->GetLeadPointArray();
    return FeatureTrackerRules::StretchPointList(
        *this, view, drawing, localPoint,
        [&](int handle, gp_Pnt2d& point) {
            // The sequence counts from 1 like the handles, while SetLeadPoint counts from 0:
            // handle 3 reads Value(3) and writes lead point 2.
            if (handle < 1 || handle > original.Length())
                return false;
            point = original.Value(handle);
            return true;
        },
        [&](int handle, const gp_Pnt2d& point) { return balloon->SetLeadPoint(handle - 1, point); });
}

int Balloon2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    // The range is worked out afresh; a missing balloon gives 1 to 0, which holds no handle.
    return FeatureTrackerRules::GetStretchMoveTrackMode(handle, firstPass, 1, GetLastHandle());
}

int Balloon2dFeatureTracker::GetLastHandle() const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* balloon = FeatureTrackerRules::GetFeature<Balloon2dFeature>(m_document, m_recordID, FeatureTypeBalloon, drawing);
    return balloon ? balloon->GetLeadPointSize() : 0;
}
