/*
 * Places four grips on an arc and reshapes a copy of it as one of them is dragged. Grip positions
 * come from the arc in the document and are converted from its drawing's coordinates to world
 * ones, whereas OnStretch works on the copy in local coordinates. The dragged handle alone selects
 * the edit: the centre slides with the ends fixed, an end changes one angle, and the middle
 * changes the radius. Edits with no defined result, such as an end dragged onto the centre, return
 * 0.
 */
#include "Arc2dFeatureTracker.h"

#include "Arc2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "DrawingFeatureBase.h"
#include "FeatureTrackerRules.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <GCE2d_MakeLine.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

namespace {

// Moves the centre along the bisector of the chord to the projection of the point; the end
// points stay and the radius and angles follow.
int StretchCenter(Arc2dFeature* arc, const gp_Pnt2d& point)
{
    // Both ends are read before the centre changes, because the new radius and angles are measured
    // from them. Example: ends (-3,0) and (3,0) with centre (0,1), dragged to (2,4), give the
    // centre (0,4) and the radius 5.
    const gp_Pnt2d s = arc->GetStartPoint();
    const gp_Pnt2d e = arc->GetEndPoint();
    const gp_Pnt2d center = arc->GetCenterPoint();
    const gp_Pnt2d middle((s.XY() + e.XY()) / 2.0);
    // A half circle has its centre on the chord: there is no bisector through both.
    if (center.Distance(middle) <= POINT_TOLERANCE)
        return 0;
    gp_Pnt2d moved;
    try {
        // The line is unbounded, so the centre can pass through the chord to its other side.
        GCE2d_MakeLine maker(center, middle);
        if (!maker.IsDone())
            return 0;
        Geom2dAPI_ProjectPointOnCurve projection(point, maker.Value());
        if (projection.NbPoints() == 0)
            return 0;
        moved = projection.NearestPoint();
    } catch (const Standard_Failure&) {
        // Open CASCADE reports failed constructions by exception; catching it here, before the
        // first setter, leaves the arc unchanged.
        return 0;
    }
    arc->SetCenterPoint(moved);
    if (!arc->SetRadius(moved.Distance(s)))
        return 0;
    return arc->SetAngle(GeometryTool::GetAngleFromXAxis(moved, s), GeometryTool::GetAngleFromXAxis(moved, e));
}

// The direction of the point from the centre in degrees, from -180 to 180.
bool DirectionFromCenter(const Arc2dFeature* arc, const gp_Pnt2d& point, double& degrees)
{
    const gp_Pnt2d& c = arc->GetCenterPoint();
    // A point on the centre has no direction; the caller then refuses the drag and keeps both
    // angles.
    if (c.Distance(point) <= POINT_TOLERANCE)
        return false;
    // Example: centre (1,1) and point (1,3) give atan2(2, 0), which is 90 degrees.
    degrees = GeometryTool::RadianToDegree(std::atan2(point.Y() - c.Y(), point.X() - c.X()));
    return true;
}

} // namespace

Arc2dFeatureTracker::Arc2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = 0;
    m_lastHandle = 3;
}

int Arc2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* arc = FeatureTrackerRules::GetFeature<Arc2dFeature>(m_document, m_recordID, FeatureTypeArc, drawing);
    if (view == nullptr || arc == nullptr)
        return 0;
    gp_Pnt2d local;
    switch (handle) {
    case 0:
        local = arc->GetCenterPoint();
        break;
    case 1:
        local = arc->GetStartPoint();
        break;
    case 2: {
        // The angular middle: the curve's middle parameter.
        const Handle(Geom2d_TrimmedCurve) curve = ConvertFeatureToGeom2d::ConvertArc(arc);
        if (curve.IsNull())
            return 0;
        local = curve->Value((curve->FirstParameter() + curve->LastParameter()) / 2.0);
        break;
    }
    case 3:
        local = arc->GetEndPoint();
        break;
    default:
        return 0;
    }
    return FeatureTrackerRules::LocalToWorld(view, drawing, local, point);
}

int Arc2dFeatureTracker::GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const
{
    if (!FeatureTrackerRules::IsStretching(*this))
        return FeatureTrackerBase::GetTrackingSnapOrigin(view, origin, angle);
    const DrawingFeatureBase* drawing = nullptr;
    // Handle 0 supplies the centre in world coordinates, and its null checks cover the view too.
    // The lookup also fills in drawing, which is read below.
    if (FeatureTrackerRules::GetFeature<Arc2dFeature>(m_document, m_recordID, FeatureTypeArc, drawing) == nullptr ||
        !GetHandlePoint(view, 0, origin))
        return 0;
    angle = drawing->GetAngle();
    return 1;
}

HICON Arc2dFeatureTracker::GetStretchCursor(const Draw2dView* view, int handle, int) const
{
    if (handle < 0 || handle > 3)
        return nullptr;
    if (handle != 2)
        return hCurSizeNESW;
    const DrawingFeatureBase* drawing = nullptr;
    const auto* arc = FeatureTrackerRules::GetFeature<Arc2dFeature>(m_document, m_recordID, FeatureTypeArc, drawing);
    if (arc == nullptr)
        return nullptr;
    // The cursor for the radius grip follows the mean of the two angles plus the view's rotation.
    // Example: an arc from 30 to 90 degrees in a view turned by 15 gives 75.
    const double middle = (arc->GetStartAngle() + arc->GetEndAngle()) / 2.0;
    return FeatureTrackerRules::GetDirectionCursorOfDegrees(FeatureTrackerRules::GetViewRotationAngle(view) + middle);
}

int Arc2dFeatureTracker::OnStretch(Draw2dView*, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* arc = dynamic_cast<Arc2dFeature*>(copy);
    if (arc == nullptr)
        return 0;
    double degrees = 0.0;
    switch (m_dragHandle) {
    case 0:
        return StretchCenter(arc, localPoint);
    case 1:
        // Only the start angle changes; the end angle is passed back as it was, and case 3 does
        // the reverse.
        return DirectionFromCenter(arc, localPoint, degrees) ? arc->SetAngle(degrees, arc->GetEndAngle()) : 0;
    case 2:
        // The centre and both angles stay, so the arc grows or shrinks until it has the drag
        // point's distance from the centre as its radius.
        return arc->SetRadius(localPoint.Distance(arc->GetCenterPoint()));
    case 3:
        return DirectionFromCenter(arc, localPoint, degrees) ? arc->SetAngle(arc->GetStartAngle(), degrees) : 0;
    default:
        return 0;
    }
}

int Arc2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    // The range 0 to 3 must match the handle range set in the constructor and the cases of
    // GetHandlePoint and OnStretch.
    return FeatureTrackerRules::GetStretchMoveTrackMode(handle, firstPass, 0, 3);
}
