/*
 * Lets a diameter dimension be reshaped, moved or have its text placed by grips. The set of
 * selected handles, not just the dragged one, decides what OnStretch does: place the text alone,
 * turn one end about the midpoint, or move the whole dimension. The cursor and the snap origin are
 * chosen from the same selection, so a change to these cases has to be carried through all three
 * methods. Handle positions come from the tracked feature, while edits go to the copy.
 */
#include "DiameterDimension2dFeatureTracker.h"

#include "DiameterDimension2dFeature.h"
#include "DimensionTool.h"
#include "DimensionTrackerRules.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "FeatureCreator.h"
#include "TransformFeature.h"

using namespace dimensiontracker;

namespace {

constexpr int kFirstHandle = 0;
constexpr int kLastHandle = 3;

gp_Pnt2d Midpoint(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return gp_Pnt2d((a.X() + b.X()) / 2.0, (a.Y() + b.Y()) / 2.0);
}

int LocalHandlePoint(const DiameterDimension2dFeature* d, int handle, gp_Pnt2d& point)
{
    switch (handle) {
    case 0:
        point = d->GetStartPoint();
        return 1;
    case 1:
        point = d->GetEndPoint();
        return 1;
    case 2:
        point = Midpoint(d->GetStartPoint(), d->GetEndPoint());
        return 1;
    case 3:
        return DimensionTool::GetDimValueTextCenterPoint(d, point) ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace

DiameterDimension2dFeatureTracker::DiameterDimension2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = kFirstHandle;
    m_lastHandle = kLastHandle;
    m_handleSelectable = 1;
}

int DiameterDimension2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    const auto* d = dynamic_cast<const DiameterDimension2dFeature*>(feature);
    gp_Pnt2d local;
    if (d == nullptr || !LocalHandlePoint(d, handle, local))
        return 0;
    view->ConvertPointLocalToWorld(drawing, local, point);
    return 1;
}

// Mode 1 moves and mode 0 stretches: handle 0 answers 0 on the first pass and 1 on the second,
// handle 2 answers 1 on both.
int DiameterDimension2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    if (handle < kFirstHandle || handle > kLastHandle)
        return -1;
    // The centre moves the whole dimension.
    return handle == 2 || !firstPass ? 1 : 0;
}

HICON DiameterDimension2dFeatureTracker::GetStretchCursor(const Draw2dView*, int handle, int) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (handle < kFirstHandle || handle > kLastHandle || !GetTrackedFeature(feature, drawing))
        return nullptr;
    const auto* d = dynamic_cast<const DiameterDimension2dFeature*>(feature);
    if (d == nullptr)
        return nullptr;
    if (handle == 3) {
        // The centre is tested first because a selected centre moves the whole dimension, whatever
        // else is selected.
        if (IsSelectHandle(2))
            return hCurSizeAll;
        if (IsSelectHandle(0) || IsSelectHandle(1) || IsFreeMode(d))
            return hCurSizeNESW;
        // The cursor lies along the diameter, and coincident ends give no direction.
        if (d->GetStartPoint().Distance(d->GetEndPoint()) <= kPointTolerance)
            return nullptr;
        return DirectionCursor(DirectionOf(d->GetStartPoint(), d->GetEndPoint()));
    }
    return handle == 2 || IsSelectHandle(2) ? hCurSizeAll : hCurSizeNESW;
}

int DiameterDimension2dFeatureTracker::GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin,
    double& angle) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (!m_tracking || m_trackMode != 0)
        return FeatureTrackerBase::GetTrackingSnapOrigin(view, origin, angle);
    if (!GetTrackedFeature(feature, drawing))
        return 0;
    angle = drawing->GetAngle();
    // With exactly one end selected the dimension turns about its midpoint, so handle 2 is the
    // reference. With both or neither, 0 is returned and origin is not written, though angle
    // already is.
    if ((IsSelectHandle(0) != IsSelectHandle(1)) && !IsSelectHandle(2))
        return GetHandlePoint(view, 2, origin);
    return 0;
}

int DiameterDimension2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    auto* d = dynamic_cast<DiameterDimension2dFeature*>(copy);
    if (view == nullptr || d == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    const Drag drag = MakeDrag(view, drawing, m_dragStartPoint, localPoint, IsShiftKeyDown() != 0);
    // Taken before any edit, since a free text is shifted below and MoveWhole needs the point it
    // had before.
    const gp_Pnt2d textPoint = d->GetValueTextPoint();
    const gp_Pnt2d p1 = d->GetStartPoint();
    const gp_Pnt2d p2 = d->GetEndPoint();
    const gp_Pnt2d m = Midpoint(p1, p2);
    const bool s0 = IsSelectHandle(0) != 0;
    const bool s1 = IsSelectHandle(1) != 0;
    const bool s2 = IsSelectHandle(2) != 0;
    const bool s3 = IsSelectHandle(3) != 0;
    const bool textOnly = s3 && !s0 && !s1 && !s2;

    if (textOnly && !IsFreeText(d)) {
        if (!d->SetValueTextPoint(drag.point))
            return 0;
        return FeatureCreator::UpdateDiameterDimensionFeature(d, 0, nullptr, 1);
    }
    // A free text dragged with one end keeps this shift and goes on to the end's branch; in a
    // whole move, MoveWhole first puts it back.
    if (s3 && IsFreeText(d)) {
        if (!d->SetValueTextPoint(textPoint.Translated(drag.offset)))
            return 0;
        if (textOnly)
            return Rebuild(d);
    }
    if ((s0 || s1) && s0 != s1 && !s2) {
        gp_Pnt2d p = drag.point;
        // Shift keeps the diameter's direction: the pointer is dropped onto its line, so only the
        // length changes.
        if (drag.shift && !ProjectOnLine(p1, p2, drag.point, p))
            return 0;
        // An end on the centre would leave a diameter of no length.
        if (p.Distance(m) <= kPointTolerance)
            return 0;
        // The other end mirrored through the centre.
        const gp_Pnt2d other = m.Translated(gp_Vec2d(p, m));
        // With the centre at (5, 0), dragging an end to (8, 4) puts the other at (2, -4), a length
        // of 10. The dragged end keeps its role as start or end.
        if (!(s0 ? d->SetPoint(p, other) : d->SetPoint(other, p)))
            return 0;
        return FeatureCreator::UpdateDiameterDimensionFeature(d, 1, nullptr, 0);
    }
    // Any other selection, such as the centre or both ends, arrives here as a plain translation.
    return MoveWhole(d, textPoint, drag,
        [d](const TransformFeature& t) { return t.TransformDiameterDimensionFeature(d); });
}
