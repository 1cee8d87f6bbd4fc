/*
 * Puts grips on the ends and the midpoint of a line and moves one end when it is stretched. Shift
 * ties the dragged end to the line's own direction, and the snap origin and OnStretch both test
 * the key so that they follow the same mode. The handle positions come from the document's line,
 * and the stretch writes to the copy. The midpoint grip is left to move mode and is refused by
 * OnStretch.
 */
#include "Line2dFeatureTracker.h"

#include "FeatureTrackerRules.h"
#include "Line2dFeature.h"
#include "Tolerance.h"

#include <GCE2d_MakeLine.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

Line2dFeatureTracker::Line2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = 0;
    m_lastHandle = 2;
}

int Line2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* line = FeatureTrackerRules::GetFeature<Line2dFeature>(m_document, m_recordID, FeatureTypeLine, drawing);
    if (view == nullptr || line == nullptr)
        return 0;
    const gp_Pnt2d& s = line->GetStartPoint();
    const gp_Pnt2d& e = line->GetEndPoint();
    switch (handle) {
    case 0:
        return FeatureTrackerRules::LocalToWorld(view, drawing, s, point);
    case 1:
        return FeatureTrackerRules::LocalToWorld(view, drawing, e, point);
    case 2:
        // The average of the ends: (0, 0) and (10, 4) give (5, 2).
        return FeatureTrackerRules::LocalToWorld(view, drawing, gp_Pnt2d((s.XY() + e.XY()) / 2.0), point);
    default:
        return 0;
    }
}

int Line2dFeatureTracker::GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const
{
    if (!FeatureTrackerRules::IsStretching(*this))
        return FeatureTrackerBase::GetTrackingSnapOrigin(view, origin, angle);
    // With Shift the end slides along the line, so no origin is offered for measuring an angle or
    // distance from the other end.
    if (IsShiftKeyDown())
        return 0;
    // Dragging handle 0 measures from handle 1; another dragged handle measures from handle 0. The
    // angle is left as the caller passed it.
    return GetHandlePoint(view, m_dragHandle == 0 ? 1 : 0, origin);
}

HICON Line2dFeatureTracker::GetStretchCursor(const Draw2dView* view, int handle, int) const
{
    gp_Pnt2d p0, p1;
    // The ends are compared after conversion to world points. Ends that coincide give no
    // direction, and so no cursor.
    if (handle == -1 || !GetHandlePoint(view, 0, p0) || !GetHandlePoint(view, 1, p1) ||
        p0.Distance(p1) < POINT_TOLERANCE)
        return nullptr;
    return GetDirectionCursor(std::atan2(p1.Y() - p0.Y(), p1.X() - p0.X()));
}

int Line2dFeatureTracker::OnStretch(Draw2dView*, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* line = dynamic_cast<Line2dFeature*>(copy);
    if (line == nullptr || (m_dragHandle != 0 && m_dragHandle != 1))
        return 0;
    gp_Pnt2d point = localPoint;
    if (IsShiftKeyDown()) {
        // The dragged end slides along the line.
        try {
            // The line is built from the copy's present ends. Coincident ends define no line, so
            // the maker is not done and the stretch is refused.
            GCE2d_MakeLine maker(line->GetStartPoint(), line->GetEndPoint());
            if (!maker.IsDone())
                return 0;
            Geom2dAPI_ProjectPointOnCurve projection(localPoint, maker.Value());
            if (projection.NbPoints() == 0)
                return 0;
            // The line has no limits, so the end may go past its old place: on a line from (0, 0)
            // to (10, 0), a pointer at (14, 3) gives (14, 0).
            point = projection.NearestPoint();
        } catch (const Standard_Failure&) {
            return 0;
        }
    }
    return m_dragHandle == 0 ? line->SetStartPoint(point) : line->SetEndPoint(point);
}

int Line2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    // An end stretches (0) in the first pass and moves the line (1) in the second. The midpoint
    // moves it in the first pass and offers nothing (-1) in the second.
    if (handle == 0 || handle == 1)
        return firstPass ? 0 : 1;
    if (handle == 2)
        return firstPass ? 1 : -1;
    return -1;
}
