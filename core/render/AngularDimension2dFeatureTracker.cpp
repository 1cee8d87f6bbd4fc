/*
 * Places the six grips of an angular dimension and turns a drag of them into new points, a new
 * radius or a moved text. Grip positions are found in the drawing's local coordinates and
 * converted to world ones for the view, while a drag arrives in local coordinates and is written
 * to the copy passed to OnStretch. The whole set of selected handles, not just the dragged one,
 * decides the edit. The stretch cursor derives its flags from the same selection rules, so both
 * places must change together. A result of 0 means the handle or drag was refused.
 */
#include "AngularDimension2dFeatureTracker.h"

#include "AngularDimension2dFeature.h"
#include "DimensionTool.h"
#include "DimensionTrackerRules.h"
#include "Draw2dView.h"
#include "FeatureCreator.h"
#include "TransformFeature.h"

#include <cmath>

using namespace dimensiontracker;

namespace {

constexpr int kFirstHandle = 0;
constexpr int kLastHandle = 5;

int LocalHandlePoint(const AngularDimension2dFeature* d, int handle, gp_Pnt2d& point)
{
    gp_Pnt2d d1, d2;
    switch (handle) {
    case 0:
        point = d->GetStartPoint();
        return 1;
    case 1:
        point = d->GetEndPoint();
        return 1;
    case 2:
        point = d->GetCenterPoint();
        return 1;
    case 3:
    case 4:
        // The ends of the dimension arc are computed and may not exist, in which case handles 3
        // and 4 have no position.
        if (!d->GetDimensionLinePoint(d1, d2))
            return 0;
        point = handle == 3 ? d1 : d2;
        return 1;
    case 5:
        return DimensionTool::GetDimValueTextCenterPoint(d, point) ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace

AngularDimension2dFeatureTracker::AngularDimension2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = kFirstHandle;
    m_lastHandle = kLastHandle;
    m_handleSelectable = 1;
}

int AngularDimension2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    const auto* d = dynamic_cast<const AngularDimension2dFeature*>(feature);
    gp_Pnt2d local;
    if (d == nullptr || !LocalHandlePoint(d, handle, local))
        return 0;
    view->ConvertPointLocalToWorld(drawing, local, point);
    return 1;
}

int AngularDimension2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    if (handle < kFirstHandle || handle > kLastHandle)
        return -1;
    return firstPass ? 0 : 1;
}

HICON AngularDimension2dFeatureTracker::GetStretchCursor(const Draw2dView*, int handle, int) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (handle < kFirstHandle || handle > kLastHandle || !GetTrackedFeature(feature, drawing))
        return nullptr;
    const auto* d = dynamic_cast<const AngularDimension2dFeature*>(feature);
    CentredCursor in;
    if (d == nullptr || !d->GetDimensionLinePoint(in.d1, in.d2))
        return nullptr;
    in.c = IsSelectHandle(3) != 0;
    in.d = IsSelectHandle(4) != 0;
    // With projection 1 hidden, a selected handle 3 also counts as handle 0; OnStretch uses the
    // same rule, so the cursor matches the drag.
    in.a = IsSelectHandle(0) || (in.c && !d->GetProjectionShow1());
    in.b = IsSelectHandle(1) || (in.d && !d->GetProjectionShow2());
    in.e = IsSelectHandle(5) != 0;
    in.other = IsSelectHandle(2) != 0;
    in.free = IsFreeMode(d);
    in.position = d->GetHorizonPos();
    in.centre = d->GetCenterPoint();
    in.p1 = d->GetStartPoint();
    in.p2 = d->GetEndPoint();
    in.text = d->GetValueTextPoint();
    return GetCentredCursor(in, handle);
}

int AngularDimension2dFeatureTracker::GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin,
    double& angle) const
{
    bool own = false;
    // The helper sets own when its result is to stand, even if that result is 0; otherwise the
    // base class answers.
    const int result = GetCentreSnapOrigin(*this, view, origin, own);
    return own ? result : FeatureTrackerBase::GetTrackingSnapOrigin(view, origin, angle);
}

int AngularDimension2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    auto* d = dynamic_cast<AngularDimension2dFeature*>(copy);
    if (view == nullptr || d == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    const Drag drag = MakeDrag(view, drawing, m_dragStartPoint, localPoint, IsShiftKeyDown() != 0);
    // The text point and the geometry are read before any setter runs, so every branch below works
    // from the state at the start of the call.
    const gp_Pnt2d textPoint = d->GetValueTextPoint();
    gp_Pnt2d d1, d2;
    const bool hasLine = d->GetDimensionLinePoint(d1, d2) != 0;
    const gp_Pnt2d c = d->GetCenterPoint();
    const gp_Pnt2d p1 = d->GetStartPoint();
    const gp_Pnt2d p2 = d->GetEndPoint();

    const bool s2 = IsSelectHandle(2) != 0;
    const bool s3 = IsSelectHandle(3) != 0;
    const bool s4 = IsSelectHandle(4) != 0;
    // Example: handle 3 selected alone with projection 1 hidden gives s0 and s3, so the start
    // point and the arc move together. With the projection shown only s3 is set, and only the
    // radius changes.
    const bool s0 = IsSelectHandle(0) || (s3 && !d->GetProjectionShow1());
    const bool s1 = IsSelectHandle(1) || (s4 && !d->GetProjectionShow2());
    const bool s5 = IsSelectHandle(5) != 0;

    if (s5 && !s0 && !s1 && !s2 && !s3 && !s4) {
        // The callbacks hold drag by reference, so they may only run during this call.
        return StretchTextOnly(
            d, drag, [d] { return FeatureCreator::UpdateAngularDimensionFeature(d, 0, nullptr, 1); },
            [d, &drag, c, hasLine, d1, d2](int position) {
                // Without a dimension line d1 and d2 were never filled in, so there is nothing to
                // extend.
                if (!hasLine)
                    return 0;
                return ExtendCentredToText(d, drag, position, c, d->GetRadius(), d1, d2, [d](int side, double length) {
                    return side == DimHorizonOnStartProjection ? d->SetProjectionExtension1(length)
                                                               : d->SetProjectionExtension2(length);
                });
            });
    }
    // The text goes first when it is selected along with other handles; a refusal ends the drag
    // before any point is set.
    if (s5 && !MoveTextWithOthers(d, drag))
        return 0;

    const auto rebuild = [d] { return FeatureCreator::UpdateAngularDimensionFeature(d, 1, nullptr, 0); };
    const bool ends = s3 || s4;
    if (s0 && !s1 && !s2 && !ends) {
        gp_Pnt2d p = p1.Translated(drag.offset);
        // With Shift the point slides on the line from the centre through d1 instead of following
        // the offset. The hasLine test must come first because d1 is only valid then.
        if (drag.shift && (!hasLine || !ProjectOnLine(c, d1, drag.point, p)))
            return 0;
        return d->SetStartPoint(p) && rebuild();
    }
    if (s1 && !s0 && !s2 && !ends) {
        gp_Pnt2d p = p2.Translated(drag.offset);
        if (drag.shift && (!hasLine || !ProjectOnLine(c, d2, drag.point, p)))
            return 0;
        return d->SetEndPoint(p) && rebuild();
    }
    // A measured point dragged with its end of the dimension arc: the arc follows radially.
    if ((s0 && s3 && !s1 && !s2) || (s1 && s4 && !s0 && !s2)) {
        const bool first = s0;
        const gp_Pnt2d& p = first ? p1 : p2;
        gp_Pnt2d t = drag.point;
        if (drag.shift && !ProjectOnLine(c, p, drag.point, t))
            return 0;
        const gp_Pnt2d moved = p.Translated(gp_Vec2d(drag.start, t));
        // The radius changes by how much the drag point's distance from the centre changed, so a
        // grip caught slightly off the arc causes no jump. Example: radius 10, drag from distance
        // 9 to 12 gives |12 - 9 + 10| = 13.
        const double radius = std::fabs(c.Distance(t) - c.Distance(drag.start) + d->GetRadius());
        if (!d->SetRadius(radius))
            return 0;
        return (first ? d->SetStartPoint(moved) : d->SetEndPoint(moved)) && rebuild();
    }
    if (s0 && s1 && !s2 && !ends)
        return d->SetStartPoint(p1.Translated(drag.offset)) && d->SetEndPoint(p2.Translated(drag.offset)) && rebuild();
    if (s2 && !s0 && !s1 && !ends) {
        gp_Pnt2d centre = c.Translated(drag.offset);
        if (drag.shift) {
            if (!hasLine)
                return 0;
            // With Shift the centre stays on the line through the middle of the arc's ends.
            // Example: c (0,0), d1 (10,0) and d2 (0,10) give the middle (5,5), so it moves along
            // the diagonal.
            const gp_Pnt2d middle((d1.X() + d2.X()) / 2.0, (d1.Y() + d2.Y()) / 2.0);
            if (!ProjectOnLine(c, middle, drag.point, centre))
                return 0;
        }
        return d->SetCenterPoint(centre) && rebuild();
    }
    // Reached only if the projection of each selected end is shown, since a hidden one would have
    // set s0 or s1.
    if (ends && !s0 && !s1 && !s2)
        return d->SetRadius(c.Distance(drag.point)) && rebuild();
    // Every other combination, such as the centre together with a measured point, moves the
    // dimension as a whole, using the text point read at the start.
    return MoveWhole(d, textPoint, drag,
        [d](const TransformFeature& t) { return t.TransformAngularDimensionFeature(d); });
}
