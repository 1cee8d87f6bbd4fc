/*
 * Maps the five grips of a linear or parallel dimension to points and turns a drag into the
 * matching rebuild. The set of selected handles, rather than the dragged one alone, picks the
 * branch in OnStretch, and GetStretchCursor works from the same flags so that the cursor announces
 * what the drag will do. A text dragged by itself is handled first; a text dragged with others is
 * moved before the geometry is rebuilt. Combinations that fit no rebuild move the whole dimension.
 * The changes go to the copy, while the document's feature supplies the drawing.
 */
#include "LinearDimension2dFeatureTracker.h"

#include "DimensionTool.h"
#include "DimensionTrackerRules.h"
#include "Draw2dView.h"
#include "FeatureCreator.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "TransformFeature.h"

using namespace dimensiontracker;

namespace {

constexpr int kFirstHandle = 0;
constexpr int kLastHandle = 4;

// The local point of a handle.
int LocalHandlePoint(const LinearDimension2dFeature* d, int handle, gp_Pnt2d& point)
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
    case 3:
        // Both ends come from one call, which can fail; then neither handle 2 nor handle 3 has a
        // position.
        if (!d->GetDimensionLinePoint(d1, d2))
            return 0;
        point = handle == 2 ? d1 : d2;
        return 1;
    case 4:
        return DimensionTool::GetDimValueTextCenterPoint(d, point) ? 1 : 0;
    default:
        return 0;
    }
}

// The extension line of the side (position 5 the start, 6 the end) lengthened to reach the
// pointer, or 0 when the pointer lies across the dimension line from the text.
int ExtendToText(LinearDimension2dFeature* d, const Drag& drag, int position)
{
    gp_Pnt2d text, d1, d2;
    if (!DimensionTool::GetDimValueTextCenterPoint(d, text) || !d->GetDimensionLinePoint(d1, d2))
        return 0;
    const int textSide = SideOfLine(d1, d2, text);
    // Without a usable side for the text there is nothing to compare the pointer with, so the
    // extension is left alone.
    if (textSide < 0)
        return 0;
    const double width = TextWidth(d);
    const gp_Pnt2d& foot = position == DimHorizonOnStartProjection ? d1 : d2;
    // The pointer is brought onto the extension line's direction through its foot, so sideways
    // movement does not lengthen the line.
    const gp_Pnt2d x = ProjectOnDirection(foot, d->GetProjectionAngle(), drag.point);
    const int side = SideOfLine(d1, d2, x);
    // Half the text width is added so that the line runs past the projected point by that much: a
    // distance of 10 with a text 8 wide gives 14. A point exactly on the dimension line (side 0)
    // counts as being on the text's side.
    const double length = side != 0 && side != textSide ? 0.0 : foot.Distance(x) + width / 2.0;
    return position == DimHorizonOnStartProjection ? d->SetProjectionExtension1(length)
                                                   : d->SetProjectionExtension2(length);
}

// The point projected on the line through p1 and p2; false when there is none.
bool ProjectShift(const gp_Pnt2d& p1, const gp_Pnt2d& p2, const gp_Pnt2d& point, gp_Pnt2d& result)
{
    return ProjectOnLine(p1, p2, point, result);
}

} // namespace

LinearDimension2dFeatureTracker::LinearDimension2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = kFirstHandle;
    m_lastHandle = kLastHandle;
    m_handleSelectable = 1;
}

int LinearDimension2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    const auto* d = dynamic_cast<const LinearDimension2dFeature*>(feature);
    gp_Pnt2d local;
    if (d == nullptr || !LocalHandlePoint(d, handle, local))
        return 0;
    view->ConvertPointLocalToWorld(drawing, local, point);
    return 1;
}

int LinearDimension2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    // The range must match the cases of LocalHandlePoint, or a handle without a point could be
    // offered for tracking.
    if (handle < kFirstHandle || handle > kLastHandle)
        return -1;
    return firstPass ? 0 : 1;
}

HICON LinearDimension2dFeatureTracker::GetStretchCursor(const Draw2dView*, int handle, int) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (handle < kFirstHandle || handle > kLastHandle || !GetTrackedFeature(feature, drawing))
        return nullptr;
    const auto* d = dynamic_cast<const LinearDimension2dFeature*>(feature);
    if (d == nullptr)
        return nullptr;
    const bool c = IsSelectHandle(2) != 0;
    const bool dd = IsSelectHandle(3) != 0;
    // When an extension line is hidden, the dimension line's end on that side also stands for the
    // measured point. OnStretch builds its flags by the same rule, and the two must be changed
    // together.
    const bool a = IsSelectHandle(0) || (c && !d->GetProjectionShow1());
    const bool b = IsSelectHandle(1) || (dd && !d->GetProjectionShow2());
    const bool e = IsSelectHandle(4) != 0;
    const bool free = IsFreeMode(d);
    // Both measured points together with an end of the dimension line lead OnStretch to MoveWhole,
    // hence the cursor for moving in all directions.
    const HICON measured = a && b && (c || dd) ? hCurSizeAll : hCurSizeNESW;
    const HICON projection = DirectionCursor(d->GetProjectionAngle());
    const HICON dimension = DirectionCursor(d->GetDimensionAngle());
    switch (handle) {
    case 0:
    case 1:
        return measured;
    case 2:
    case 3:
        // The ends of the dimension line show the projection direction when no measured point
        // takes part, since the line is then shifted along its extension lines.
        if (a)
            return measured;
        return b ? hCurSizeNESW : projection;
    default:
        break;
    }
    // The text is dragged with other handles, so the others decide the cursor and the text's own
    // position rules matter little.
    if (e && (a || b || c || dd)) {
        if (!a)
            return b || (!c && !dd) || free ? hCurSizeNESW : projection;
        return b && !c && !dd && !free ? dimension : measured;
    }
    if (free)
        return measured;
    // A text placed over an extension line slides along that line; in the other positions it
    // slides along the dimension line.
    const DimValuePosHorizonPos position = d->GetHorizonPos();
    return position == DimHorizonOnStartProjection || position == DimHorizonOnEndProjection ? projection : dimension;
}

int LinearDimension2dFeatureTracker::GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin,
    double& angle) const
{
    // Stretching one measured point takes the other as the origin. Mode 0 is the stretch; a move
    // falls through to the base class.
    if (m_tracking && m_trackMode == 0 && (m_dragHandle == 0 || m_dragHandle == 1))
        return GetHandlePoint(view, m_dragHandle == 0 ? 1 : 0, origin);
    return FeatureTrackerBase::GetTrackingSnapOrigin(view, origin, angle);
}

int LinearDimension2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    auto* d = dynamic_cast<LinearDimension2dFeature*>(copy);
    if (view == nullptr || d == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    // Stays null for a dimension that is not parallel, and each branch below then takes the linear
    // rebuild.
    auto* parallel = d->GetFeatureType() == FeatureTypeParallelDimension
        ? dynamic_cast<ParallelDimension2dFeature*>(d)
        : nullptr;
    const Drag drag = MakeDrag(view, drawing, m_dragStartPoint, localPoint, IsShiftKeyDown() != 0);
    // Read before MoveTextWithOthers works on the dimension, because MoveWhole at the end is given
    // the text point from before the drag.
    const gp_Pnt2d textPoint = d->GetValueTextPoint();

    const bool s2 = IsSelectHandle(2) != 0;
    const bool s3 = IsSelectHandle(3) != 0;
    const bool s0 = IsSelectHandle(0) || (s2 && !d->GetProjectionShow1());
    const bool s1 = IsSelectHandle(1) || (s3 && !d->GetProjectionShow2());
    const bool s4 = IsSelectHandle(4) != 0;

    // The flags for hidden extension lines are included, so this branch runs just when the text is
    // the sole thing dragged.
    if (s4 && !s0 && !s1 && !s2 && !s3) {
        // The first callback rebuilds the dimension after the text has changed, and the second
        // lengthens the extension line on the side asked for.
        return StretchTextOnly(
            d, drag, [d] { return FeatureCreator::UpdateLinearDimensionFeature(d, 0, nullptr, 1); },
            [d, &drag](int position) { return ExtendToText(d, drag, position); });
    }
    // Has to come before the rebuilds below, since each of them returns directly.
    if (s4 && !MoveTextWithOthers(d, drag))
        return 0;

    const gp_Pnt2d p1 = d->GetStartPoint();
    const gp_Pnt2d p2 = d->GetEndPoint();
    gp_Pnt2d d1, d2;
    const bool hasLine = d->GetDimensionLinePoint(d1, d2) != 0;
    if (s0 && !s1 && !s2 && !s3) {
        gp_Pnt2d p = p1.Translated(drag.offset);
        // With Shift the pointer itself is projected onto the line through the measured points:
        // for (0, 0) and (10, 0), a pointer at (3, 4) puts the start at (3, 0). The distance
        // changes but its direction does not.
        if (drag.shift && !ProjectShift(p1, p2, drag.point, p))
            return 0;
        return parallel ? FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(parallel, p, 1)
                        : FeatureCreator::UpdateLinearDimensionFeatureByStartPoint(d, p);
    }
    // Handle 3 is not tested: with the start and its dimension line end taking part, a selected
    // far end does not change the rebuild.
    if (s0 && s2 && !s1) {
        const gp_Pnt2d p = p1.Translated(drag.offset);
        return parallel ? FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(parallel, p, 1)
                        : FeatureCreator::UpdateLinearDimensionFeatureByStartAndDimStartPoint(d, p);
    }
    if (s0 && s1 && !s2 && !s3) {
        gp_Pnt2d q1 = p1.Translated(drag.offset);
        gp_Pnt2d q2 = p2.Translated(drag.offset);
        // Here the shifted points are projected, not the pointer. An offset of (3, 4) on (0, 0)
        // and (10, 0) gives (3, 0) and (13, 0), so the measured length is kept.
        if (drag.shift && (!ProjectShift(p1, p2, q1, q1) || !ProjectShift(p1, p2, q2, q2)))
            return 0;
        return parallel ? FeatureCreator::UpdateParallelDimensionFeatureByStartAndEndPoint(parallel, q1, q2)
                        : FeatureCreator::UpdateLinearDimensionFeatureByStartAndEndPoint(d, q1, q2);
    }
    if (s1 && !s0 && !s2 && !s3) {
        gp_Pnt2d p = p2.Translated(drag.offset);
        if (drag.shift && !ProjectShift(p1, p2, drag.point, p))
            return 0;
        // The linear rebuild is given the present projection angle, so moving the end does not
        // turn the extension lines.
        return parallel ? FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(parallel, p, 0)
                        : FeatureCreator::UpdateLinearDimensionFeature(d, p, d->GetProjectionAngle());
    }
    if (s1 && s3 && !s0) {
        const gp_Pnt2d p = p2.Translated(drag.offset);
        return parallel ? FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(parallel, p, 0)
                        : FeatureCreator::UpdateLinearDimensionFeatureByEndAndDimEndPoint(d, p);
    }
    // When both ends of the dimension line are selected, the dragged one decides: handle 2 is
    // served here, and another one by the handle 3 branch below.
    if (s2 && !s0 && !s1 && (!s3 || m_dragHandle == 2)) {
        // Without a dimension line d1 and d2 hold no real ends, and shifting them would rebuild
        // from a meaningless point.
        if (!hasLine)
            return 0;
        const gp_Pnt2d p = d1.Translated(drag.offset);
        return parallel ? FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(parallel, p, 1)
                        : FeatureCreator::UpdateLinearDimensionFeatureByDimStartPoint(d, p);
    }
    if (s3 && !s0 && !s1 && (!s2 || m_dragHandle != 2)) {
        if (!hasLine)
            return 0;
        const gp_Pnt2d p = d2.Translated(drag.offset);
        return parallel ? FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(parallel, p, 0)
                        : FeatureCreator::UpdateLinearDimensionFeatureByDimEndPoint(d, p);
    }
    // Reached, for example, with both measured points and a dimension line end, or with the start
    // point and just the opposite end (0 and 3).
    return MoveWhole(d, textPoint, drag,
        [d](const TransformFeature& t) { return t.TransformLinearDimensionFeature(d); });
}
