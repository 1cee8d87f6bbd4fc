/*
 * Gives a circle a centre grip and four quadrant grips. Handle positions are found in the
 * drawing's local coordinates and converted to world last, while OnStretch receives a local point
 * and changes only the radius of the copy. Moving by the centre is not a stretch and is left to
 * the track mode.
 */
#include "Circle2dFeatureTracker.h"

#include "Circle2dFeature.h"
#include "FeatureTrackerRules.h"
#include "Tolerance.h"

namespace {

// Radii from this length on are refused.
constexpr double kMaxRadius = 1e15;

} // namespace

Circle2dFeatureTracker::Circle2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = 0;
    m_lastHandle = 4;
}

int Circle2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* circle = FeatureTrackerRules::GetFeature<Circle2dFeature>(m_document, m_recordID, FeatureTypeCircle, drawing);
    if (view == nullptr || circle == nullptr || handle < 0 || handle > 4)
        return 0;
    const gp_Pnt2d local = handle == 0 ? circle->GetCenterPoint() : circle->GetPoint(90.0 * (handle - 1));
    return FeatureTrackerRules::LocalToWorld(view, drawing, local, point);
}

HICON Circle2dFeatureTracker::GetStretchCursor(const Draw2dView* view, int handle, int) const
{
    // The centre grip has no stretch direction, so it gets no cursor here.
    if (handle < 1 || handle > 4)
        return nullptr;
    return FeatureTrackerRules::GetDirectionCursorOfDegrees(
        FeatureTrackerRules::GetViewRotationAngle(view) + 90.0 * (handle - 1));
}

int Circle2dFeatureTracker::OnStretch(Draw2dView*, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* circle = dynamic_cast<Circle2dFeature*>(copy);
    if (circle == nullptr || m_dragHandle < 1 || m_dragHandle > 4)
        return 0;
    const double r = localPoint.Distance(circle->GetCenterPoint());
    // Only the distance counts, not the quadrant: a pointer 3 right of and 4 above the centre
    // gives radius 5 for each of the four grips. A length out of range returns 0 and leaves the
    // copy unchanged.
    if (r < POINT_TOLERANCE || r >= kMaxRadius)
        return 0;
    return circle->SetRadius(r);
}

int Circle2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    return FeatureTrackerRules::GetCenterMovesTrackMode(handle, firstPass, 4);
}
