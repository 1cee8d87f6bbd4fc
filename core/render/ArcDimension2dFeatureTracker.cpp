/*
 * Places the six grips of an arc-length dimension and applies their drags to a copy of it. Grips
 * are computed in local coordinates and shown in world ones. OnStretch first reduces the selected
 * handles to flags, then takes the first branch that fits: text alone, one measured point, both
 * points, the centre, the arc's ends, or a move of the whole dimension. The direction to the
 * middle of the measured arc steers the branches that move both points or the dimension arc. The
 * cursor uses the same flags, so the two must stay in step.
 */
#include "ArcDimension2dFeatureTracker.h"

#include "ArcDimension2dFeature.h"
#include "DimensionTool.h"
#include "DimensionTrackerRules.h"
#include "Draw2dView.h"
#include "FeatureCreator.h"
#include "GeometryTool.h"
#include "TransformFeature.h"

using namespace dimensiontracker;

namespace {

constexpr int kFirstHandle = 0;
constexpr int kLastHandle = 5;

int LocalHandlePoint(const ArcDimension2dFeature* d, int handle, gp_Pnt2d& point)
{
    gp_Pnt2d a, b;
    switch (handle) {
    case 0:
    case 1:
        // Unlike the centre, the measured points are computed and can fail, and then neither
        // handle has a position.
        if (!d->GetPoint(a, b))
            return 0;
        point = handle == 0 ? a : b;
        return 1;
    case 2:
        point = d->GetCenterPoint();
        return 1;
    case 3:
    case 4:
        if (!d->GetDimensionLinePoint(a, b))
            return 0;
        point = handle == 3 ? a : b;
        return 1;
    case 5:
        return DimensionTool::GetDimValueTextCenterPoint(d, point) ? 1 : 0;
    default:
        return 0;
    }
}

// The direction (degrees) from the centre to the middle of the measured arc.
double MiddleDirection(const ArcDimension2dFeature* d)
{
    double middle = (d->GetStartAngle() + d->GetEndAngle()) / 2.0;
    // An end angle below the start means the arc passes through 0 degrees, where the plain mean
    // points to the opposite side. Example: 350 to 10 has the mean 180, and adding 180 gives 360,
    // the true middle; 30 to 90 stays at 60.
    if (d->GetEndAngle() < d->GetStartAngle())
        middle += 180.0;
    return GeometryTool::CorrectAngle(middle);
}

} // namespace

ArcDimension2dFeatureTracker::ArcDimension2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = kFirstHandle;
    m_lastHandle = kLastHandle;
    m_handleSelectable = 1;
}

int ArcDimension2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    const auto* d = dynamic_cast<const ArcDimension2dFeature*>(feature);
    gp_Pnt2d local;
    if (d == nullptr || !LocalHandlePoint(d, handle, local))
        return 0;
    view->ConvertPointLocalToWorld(drawing, local, point);
    return 1;
}

int ArcDimension2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    if (handle < kFirstHandle || handle > kLastHandle)
        return -1;
    return firstPass ? 0 : 1;
}

HICON ArcDimension2dFeatureTracker::GetStretchCursor(const Draw2dView*, int handle, int) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (handle < kFirstHandle || handle > kLastHandle || !GetTrackedFeature(feature, drawing))
        return nullptr;
    const auto* d = dynamic_cast<const ArcDimension2dFeature*>(feature);
    CentredCursor in;
    // All four points are needed to choose a cursor, so a dimension that can't supply them gets
    // none.
    if (d == nullptr || !d->GetPoint(in.p1, in.p2) || !d->GetDimensionLinePoint(in.d1, in.d2))
        return nullptr;
    in.c = IsSelectHandle(3) != 0;
    in.d = IsSelectHandle(4) != 0;
    // A selected arc end whose projection is hidden also counts as its measured point, as in
    // OnStretch.
    in.a = IsSelectHandle(0) || (in.c && !d->GetProjectionShow1());
    in.b = IsSelectHandle(1) || (in.d && !d->GetProjectionShow2());
    in.e = IsSelectHandle(5) != 0;
    in.other = IsSelectHandle(2) != 0;
    in.free = IsFreeMode(d);
    in.arcLength = true;
    in.position = d->GetHorizonPos();
    in.centre = d->GetCenterPoint();
    in.text = d->GetValueTextPoint();
    in.middle = MiddleDirection(d);
    return GetCentredCursor(in, handle);
}

int ArcDimension2dFeatureTracker::GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin,
    double& angle) const
{
    bool own = false;
    const int result = GetCentreSnapOrigin(*this, view, origin, own);
    return own ? result : FeatureTrackerBase::GetTrackingSnapOrigin(view, origin, angle);
}

int ArcDimension2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    auto* d = dynamic_cast<ArcDimension2dFeature*>(copy);
    if (view == nullptr || d == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    const Drag drag = MakeDrag(view, drawing, m_dragStartPoint, localPoint, IsShiftKeyDown() != 0);
    const gp_Pnt2d textPoint = d->GetValueTextPoint();
    const gp_Pnt2d c = d->GetCenterPoint();
    gp_Pnt2d p1, p2, d1, d2;
    // The branches below rely on these points, so the drag is refused here, before the copy is
    // changed.
    if (!d->GetPoint(p1, p2) || !d->GetDimensionLinePoint(d1, d2))
        return 0;

    const bool s2 = IsSelectHandle(2) != 0;
    const bool s3 = IsSelectHandle(3) != 0;
    const bool s4 = IsSelectHandle(4) != 0;
    const bool s0 = IsSelectHandle(0) || (s3 && !d->GetProjectionShow1());
    const bool s1 = IsSelectHandle(1) || (s4 && !d->GetProjectionShow2());
    const bool s5 = IsSelectHandle(5) != 0;

    if (s5 && !s0 && !s1 && !s2 && !s3 && !s4) {
        return StretchTextOnly(
            d, drag, [d] { return FeatureCreator::UpdateArcDimensionFeature(d, 0, nullptr, 1); },
            [d, &drag, c, d1, d2](int position) {
                return ExtendCentredToText(d, drag, position, c, c.Distance(d1), d1, d2, [d](int side, double length) {
                    return side == DimHorizonOnStartProjection ? d->SetProjectionExtension1(length)
                                                               : d->SetProjectionExtension2(length);
                });
            });
    }
    // A text selected with other handles is moved before them, and its refusal ends the drag.
    if (s5 && !MoveTextWithOthers(d, drag))
        return 0;

    const auto rebuild = [d] { return FeatureCreator::UpdateArcDimensionFeature(d, 1, nullptr, 0); };
    const bool ends = s3 || s4;
    const double middle = MiddleDirection(d);
    // A measured point moves only along its radius.
    if (s0 && !s1 && !s2 && !ends) {
        gp_Pnt2d p;
        // The shifted point is projected back onto the line from the centre, with or without
        // Shift. Example: c (0,0), p1 (10,0) and the offset (3,4) give (13,4), which lands on
        // (13,0).
        if (!ProjectOnLine(c, p1, p1.Translated(drag.offset), p))
            return 0;
        return FeatureCreator::UpdateArcDimensionFeaturByStartPoint(d, p);
    }
    if (s1 && !s0 && !s2 && !ends) {
        gp_Pnt2d p;
        if (!ProjectOnLine(c, p2, p2.Translated(drag.offset), p))
            return 0;
        return FeatureCreator::UpdateArcDimensionFeaturByEndPoint(d, p);
    }
    // One measured point selected with its own arc end still moves both points, just as selecting
    // both points does.
    if ((s0 && s1 && !s2 && !ends) || (s0 && s3 && !s1 && !s2) || (s1 && s4 && !s0 && !s2)) {
        // Both points go to the drag point's level along the middle direction, each on its own
        // line. Example: middle 90 degrees, d1 (-6,8), d2 (6,8) and a drag to (1,11) give (-6,11)
        // and (6,11).
        gp_Pnt2d q1 = ProjectOnDirection(d1, middle, drag.point);
        gp_Pnt2d q2 = ProjectOnDirection(d2, middle, drag.point);
        if (m_dragHandle == 3 || m_dragHandle == 4) {
            // If an arc end was gripped, the result is a place on the dimension arc, so the gap
            // back to the measured points is applied. With p1 (-6,5) in the example above, q1 goes
            // from (-6,11) to (-6,8).
            q1.Translate(gp_Vec2d(d1, p1));
            q2.Translate(gp_Vec2d(d2, p2));
        }
        return FeatureCreator::UpdateArcDimensionFeaturByStartAndEndPoint(d, q1, q2);
    }
    if (s2 && !s0 && !s1 && !ends) {
        const gp_Pnt2d mid((d1.X() + d2.X()) / 2.0, (d1.Y() + d2.Y()) / 2.0);
        gp_Pnt2d centre;
        // The centre slides on the line through the middle of the arc's ends while the measured
        // points stay, so the radius and both angles are worked out anew from them.
        if (!ProjectOnLine(c, mid, drag.point, centre))
            return 0;
        // A centre on a measured point would leave a zero radius and no direction for its angle.
        if (centre.Distance(p1) <= kPointTolerance || centre.Distance(p2) <= kPointTolerance)
            return 0;
        if (!d->SetCenterPoint(centre) || !d->SetRadius(centre.Distance(p1)) ||
            !d->SetStartAngle(GeometryTool::CorrectAngle(DirectionOf(centre, p1))) ||
            !d->SetEndAngle(GeometryTool::CorrectAngle(DirectionOf(centre, p2))))
            return 0;
        return rebuild();
    }
    if (ends && !s0 && !s1 && !s2) {
        // The arc's new place is read from the drag point, which only fits if an arc end is held.
        // Dragging by the text with an end also selected stops here.
        if (m_dragHandle != 3 && m_dragHandle != 4)
            return 0;
        const gp_Pnt2d line = ProjectOnDirection(d1, middle, drag.point);
        // The dimension arc may not cross the chord of the measured points.
        const int before = SideOfLine(p1, p2, d1);
        // Only a change from side 1 to 2 or back is refused; other values of SideOfLine let the
        // drag go on.
        const int after = SideOfLine(p1, p2, line);
        if ((before == 1 && after == 2) || (before == 2 && after == 1))
            return 0;
        if (line.Distance(c) <= kPointTolerance)
            return 0;
        double length = p1.Distance(line);
        // The length is negative when the dimension arc lies inside the measured one. Example:
        // radius 10, d1 at 8 from the centre and a distance of 3 give -3. Taking the side from the
        // old d1 relies on the chord test above, which refuses a switch of sides.
        if (c.Distance(d1) < d->GetRadius())
            length = -length;
        return d->SetProjectionLength(length) && rebuild();
    }
    // Any other selection, such as the centre with one measured point, moves the whole dimension.
    return MoveWhole(d, textPoint, drag,
        [d](const TransformFeature& t) { return t.TransformArcDimensionFeature(d); });
}
