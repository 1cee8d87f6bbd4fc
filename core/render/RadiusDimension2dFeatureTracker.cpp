/*
 * Turns grip drags on a radius dimension into changes of its curve point, centre or text position.
 * Handle points are read in the drawing's local coordinates and converted to world only when they
 * are handed to the view. OnStretch works the other way: it takes a local point and edits only the
 * copy it receives. Which handles are selected, a state kept by the base class, decides there
 * between moving the text, changing the radius and moving the whole dimension.
 */
#include "RadiusDimension2dFeatureTracker.h"

#include "DimensionTool.h"
#include "DimensionTrackerRules.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "FeatureCreator.h"
#include "RadiusDimension2dFeature.h"
#include "TransformFeature.h"

#include <cmath>

using namespace dimensiontracker;

namespace {

constexpr int kFirstHandle = 0;
constexpr int kLastHandle = 2;
constexpr double kAngleTolerance = 1e-12;
constexpr double kPi = 3.14159265358979323846;

// The point is local to the drawing. Handle 2 can fail when no text centre is available, so
// callers must check the result even for a handle in range.
int LocalHandlePoint(const RadiusDimension2dFeature* d, int handle, gp_Pnt2d& point)
{
    switch (handle) {
    case 0:
        point = d->GetStartPoint();
        return 1;
    case 1:
        point = d->GetEndPoint();
        return 1;
    case 2:
        return DimensionTool::GetDimValueTextCenterPoint(d, point) ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace

RadiusDimension2dFeatureTracker::RadiusDimension2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = kFirstHandle;
    m_lastHandle = kLastHandle;
    m_handleSelectable = 1;
}

int RadiusDimension2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    const auto* d = dynamic_cast<const RadiusDimension2dFeature*>(feature);
    gp_Pnt2d local;
    if (d == nullptr || !LocalHandlePoint(d, handle, local))
        return 0;
    view->ConvertPointLocalToWorld(drawing, local, point);
    return 1;
}

int RadiusDimension2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    // Handle 0 gives 0 in the first pass and 1 in the second, handle 1 gives 1 in both, and an
    // unknown handle gives -1.
    if (handle < kFirstHandle || handle > kLastHandle)
        return -1;
    // The centre moves the whole dimension.
    return handle == 1 || !firstPass ? 1 : 0;
}

HICON RadiusDimension2dFeatureTracker::GetStretchCursor(const Draw2dView*, int handle, int) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (handle < kFirstHandle || handle > kLastHandle || !GetTrackedFeature(feature, drawing))
        return nullptr;
    const auto* d = dynamic_cast<const RadiusDimension2dFeature*>(feature);
    if (d == nullptr)
        return nullptr;
    // Outside free mode the text's cursor follows the line from curve point to centre. Coinciding
    // points have no direction, so they get no cursor.
    if (handle == 2 && !IsFreeMode(d)) {
        if (d->GetStartPoint().Distance(d->GetEndPoint()) <= kPointTolerance)
            return nullptr;
        return DirectionCursor(DirectionOf(d->GetStartPoint(), d->GetEndPoint()));
    }
    return handle == 1 || IsSelectHandle(1) ? hCurSizeAll : hCurSizeNESW;
}

int RadiusDimension2dFeatureTracker::GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin,
    double& angle) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (!m_tracking || m_trackMode != 0)
        return FeatureTrackerBase::GetTrackingSnapOrigin(view, origin, angle);
    if (!GetTrackedFeature(feature, drawing))
        return 0;
    angle = drawing->GetAngle();
    // Only a radius change has a fixed point to snap from, the centre. With the centre selected
    // too, nothing stays in place, and 0 is returned although angle is already set.
    if (IsSelectHandle(0) && !IsSelectHandle(1))
        return GetHandlePoint(view, 1, origin);
    return 0;
}

int RadiusDimension2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    auto* d = dynamic_cast<RadiusDimension2dFeature*>(copy);
    if (view == nullptr || d == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    const Drag drag = MakeDrag(view, drawing, m_dragStartPoint, localPoint, IsShiftKeyDown() != 0);
    // Read before any setter changes d; MoveWhole below still needs the original text position.
    const gp_Pnt2d textPoint = d->GetValueTextPoint();
    const gp_Pnt2d s = d->GetStartPoint();
    const gp_Pnt2d e = d->GetEndPoint();
    const bool s0 = IsSelectHandle(0) != 0;
    const bool s1 = IsSelectHandle(1) != 0;
    const bool s2 = IsSelectHandle(2) != 0;
    const bool textOnly = s2 && !s0 && !s1;

    bool goodSide = false;
    if (s2) {
        gp_Pnt2d q;
        // The text is on the good side when its projection q lies on the same side of the centre e
        // as s. With s (10,0) and e (0,0), a drag to (4,3) gives q (4,0) and angle 0, which is
        // good; (-2,3) gives angle pi, which is not. A q on the centre has no direction and also
        // counts as not good.
        if (ProjectOnLine(s, e, drag.point, q) && q.Distance(e) > kPointTolerance) {
            const double between = gp_Vec2d(e, q).Angle(gp_Vec2d(e, s));
            goodSide = std::fabs(std::fabs(between) - kPi) > kAngleTolerance;
        }
        // A text dragged past the centre lands on it.
        if (textOnly && !goodSide) {
            if (!d->SetValueTextPoint(e))
                return 0;
            return FeatureCreator::UpdateRadiusDimensionFeature(d, 0, nullptr, 0);
        }
    }
    if (textOnly && !IsFreeText(d)) {
        if (!d->SetValueTextPoint(drag.point))
            return 0;
        return FeatureCreator::UpdateRadiusDimensionFeature(d, 0, nullptr, 1);
    }
    // Free text moves by the drag offset, not to the cursor. With other handles selected the code
    // goes on to the branches below.
    if (s2 && goodSide && IsFreeText(d)) {
        if (!d->SetValueTextPoint(textPoint.Translated(drag.offset)))
            return 0;
        if (textOnly)
            return Rebuild(d);
    }
    if (s0 && !s1) {
        gp_Pnt2d p = s.Translated(drag.offset);
        // Shift keeps the dimension's direction: the new curve point is projected on the old line,
        // so only the radius changes.
        if (drag.shift && !ProjectOnLine(s, e, drag.point, p))
            return 0;
        if (!d->SetStartPoint(p))
            return 0;
        return FeatureCreator::UpdateRadiusDimensionFeature(d, 1, nullptr, 0);
    }
    // Reached when the centre is selected, whatever else is selected with it.
    return MoveWhole(d, textPoint, drag,
        [d](const TransformFeature& t) { return t.TransformRadiusDimensionFeature(d); });
}
