/*
 * Lets an ellipse be dragged by its centre and the four ends of its axes. Each access looks the
 * feature up again by record ID, so a record that is gone or of another type gives no handle point
 * and no cursor. A stretch changes one radius of the copy and leaves the other axis where it is.
 */
#include "Ellipse2dFeatureTracker.h"

#include "Ellipse2dFeature.h"
#include "FeatureTrackerRules.h"
#include "GeometryTool.h"

Ellipse2dFeatureTracker::Ellipse2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = 0;
    m_lastHandle = 4;
}

int Ellipse2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* ellipse = FeatureTrackerRules::GetFeature<Ellipse2dFeature>(m_document, m_recordID, FeatureTypeEllipse, drawing);
    if (view == nullptr || ellipse == nullptr || handle < 0 || handle > 4)
        return 0;
    // Handles 1 to 4 stand for 0, 90, 180 and 270 degrees on the ellipse.
    const gp_Pnt2d local = handle == 0 ? ellipse->GetCenterPoint() : ellipse->GetPoint(90.0 * (handle - 1));
    return FeatureTrackerRules::LocalToWorld(view, drawing, local, point);
}

int Ellipse2dFeatureTracker::GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const
{
    return FeatureTrackerRules::GetBasePointOrigin(*this, view, origin, angle);
}

HICON Ellipse2dFeatureTracker::GetStretchCursor(const Draw2dView* view, int handle, int) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* ellipse = FeatureTrackerRules::GetFeature<Ellipse2dFeature>(m_document, m_recordID, FeatureTypeEllipse, drawing);
    if (ellipse == nullptr || handle < 1 || handle > 4)
        return nullptr;
    // The view's rotation, the ellipse's angle and the handle's add up: 0, 30 and handle 2 give
    // 120 degrees.
    return FeatureTrackerRules::GetDirectionCursorOfDegrees(
        FeatureTrackerRules::GetViewRotationAngle(view) + ellipse->GetAngle() + 90.0 * (handle - 1));
}

int Ellipse2dFeatureTracker::OnStretch(Draw2dView*, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* ellipse = dynamic_cast<Ellipse2dFeature*>(copy);
    if (ellipse == nullptr || m_dragHandle < 1 || m_dragHandle > 4)
        return 0;
    const double r = localPoint.Distance(ellipse->GetCenterPoint());
    const double major = ellipse->GetMajorRadius();
    const double minor = ellipse->GetMinorRadius();
    // Odd handles lie on the major axis. With radii 10 and 4, dragging handle 1 to distance 3
    // makes the axis of 4 the longer one, so the angle turns by 90 degrees to keep that axis in
    // place.
    if (m_dragHandle % 2 == 1) {
        if (r < minor)
            ellipse->SetAngle(GeometryTool::CorrectAngle(ellipse->GetAngle() + 90.0));
        return ellipse->SetRadius(r, minor);
    }
    if (r > major)
        ellipse->SetAngle(GeometryTool::CorrectAngle(ellipse->GetAngle() + 90.0));
    // The dragged radius goes first in both calls, whether it is the longer or the shorter one.
    return ellipse->SetRadius(r, major);
}

int Ellipse2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    return FeatureTrackerRules::GetCenterMovesTrackMode(handle, firstPass, 4);
}
