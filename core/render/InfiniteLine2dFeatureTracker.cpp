/*
 * Places three grips on an infinite line and turns the drag of a direction grip into a new
 * direction. The query methods look the line up by document and record ID on each call, while
 * OnStretch changes just the copy handed to it and reads m_dragHandle from the base class. Handle
 * 0 is refused by OnStretch, so a drag of the base point has to run as a move.
 */
#include "InfiniteLine2dFeatureTracker.h"

#include "FeatureTrackerRules.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"

#include <cmath>

InfiniteLine2dFeatureTracker::InfiniteLine2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = 0;
    m_lastHandle = 2;
}

int InfiniteLine2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* line = FeatureTrackerRules::GetFeature<InfiniteLine2dFeature>(m_document, m_recordID, FeatureTypeInfiniteLine, drawing);
    if (view == nullptr || line == nullptr || handle < 0 || handle > 2)
        return 0;
    if (handle == 0)
        return FeatureTrackerRules::LocalToWorld(view, drawing, line->GetPoint(), point);
    // The sign puts handle 1 ahead of the base point and handle 2 behind it. OnStretch uses the
    // same pairing of handle and sign; if the two differed, the line would turn round as soon as a
    // drag began.
    return FeatureTrackerRules::GetDirectionHandlePoint(view, drawing, line->GetPoint(), line->GetDirection(),
        handle == 1 ? 1.0 : -1.0, point);
}

int InfiniteLine2dFeatureTracker::GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const
{
    return FeatureTrackerRules::GetBasePointOrigin(*this, view, origin, angle);
}

HICON InfiniteLine2dFeatureTracker::GetStretchCursor(const Draw2dView* view, int handle, int) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* line = FeatureTrackerRules::GetFeature<InfiniteLine2dFeature>(m_document, m_recordID, FeatureTypeInfiniteLine, drawing);
    if (line == nullptr)
        return nullptr;
    // The angle comes from the signed components, so a direction of (0, 1) gives 90 degrees and
    // (-1, 0) gives 180.
    const gp_Dir2d& d = line->GetDirection();
    return FeatureTrackerRules::GetLineDirectionCursor(view, handle,
        GeometryTool::RadianToDegree(std::atan2(d.Y(), d.X())));
}

int InfiniteLine2dFeatureTracker::OnStretch(Draw2dView*, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* line = dynamic_cast<InfiniteLine2dFeature*>(copy);
    if (line == nullptr || m_dragHandle < 1 || m_dragHandle > 2)
        return 0;
    gp_Dir2d direction;
    // The direction is computed before the copy is touched, so a refusal leaves the copy as it
    // was.
    if (!FeatureTrackerRules::GetDirectionToPoint(line->GetPoint(), localPoint, m_dragHandle == 1 ? 1.0 : -1.0,
            direction))
        return 0;
    return line->SetDirection(direction);
}

int InfiniteLine2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    return FeatureTrackerRules::GetCenterMovesTrackMode(handle, firstPass, 2);
}
