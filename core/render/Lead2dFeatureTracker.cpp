/*
 * Turns grip drags on a lead into new positions for its points and its text. GetExtraHandle
 * decides whether a grip follows the point grips and what it stands for, and the drawing,
 * stretching and counting code all ask it, so they agree on handle N + 1. OnStretch reads the
 * starting geometry from the document's lead and writes to the copy: first the dragged handle,
 * then the other selected ones, then the rebuild. A failing step ends the stretch with 0, perhaps
 * with the copy already partly changed.
 */
#include "Lead2dFeatureTracker.h"

#include "FeatureCreator.h"
#include "FeatureTrackerRules.h"
#include "GeometryTool.h"
#include "Lead2dFeature.h"
#include "Tolerance.h"

#include <cmath>

namespace {

// Drags the underline towards q by moving the last point: up and down for a horizontal or
// fixed-angle text (the underline's start y given), turning the last segment at its length for
// a text along it.
int DragUnderLine(Lead2dFeature* lead, const gp_Pnt2d& q, const gp_Pnt2d& underLine)
{
    const int n = lead->GetPointSize();
    // Both cases below need a last segment or a last point that can move against a previous one.
    if (n < 2)
        return 0;
    const gp_Pnt2d last = lead->GetPoint(n - 1);
    switch (lead->GetTextAngleType()) {
    case TextAngleHorizontal:
    case TextAngleGiven: {
        // Just the height counts: with the reference point at y 10 and the pointer at y 13, the
        // last point rises by 3 and keeps its x. The difference is added to the lead's present
        // last point, so the lead must come in with its points from before the drag.
        const double dy = q.Y() - underLine.Y();
        if (std::fabs(dy) <= POINT_TOLERANCE)
            return 0;
        return lead->SetPoint(n - 1, gp_Pnt2d(last.X(), last.Y() + dy));
    }
    case TextAngleParallelToLastLine: {
        const gp_Pnt2d previous = lead->GetPoint(n - 2);
        const double toPointer = previous.Distance(q);
        // A pointer on the previous point gives no direction and would make the division below one
        // by zero.
        if (toPointer <= POINT_TOLERANCE)
            return 0;
        // This is a ratio, not a distance. With the previous point at (0, 0), the last at (10, 0)
        // and the pointer at (0, 5), it is 10 / 5 = 2, so the last point goes to (0, 10) and the
        // segment stays 10 long.
        const double length = previous.Distance(last) / toPointer;
        return lead->SetPoint(n - 1, gp_Pnt2d(previous.XY() + (q.XY() - previous.XY()) * length));
    }
    default:
        return 0;
    }
}

} // namespace

Lead2dFeatureTracker::Lead2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    // No last handle is stored here because the number of points can change; GetLastHandle works
    // it out on each call.
    m_firstHandle = 1;
    m_handleSelectable = 1;
}

Lead2dFeatureTracker::ExtraHandle Lead2dFeatureTracker::GetExtraHandle(const Lead2dFeature* lead)
{
    if (lead == nullptr || lead->GetText().IsEmpty())
        return ExtraHandleNone;
    // Free placement is tested before the underline, so an underlined text that is placed freely
    // gets the text grip.
    if (lead->GetTextPosFreeMode())
        return ExtraHandleText;
    return lead->GetWithUnderLine() ? ExtraHandleUnderLine : ExtraHandleNone;
}

gp_Pnt2d Lead2dFeatureTracker::GetUnderLinePoint(const Lead2dFeature* lead)
{
    gp_Pnt2d textPoint;
    double textAngle, width, height, lineAngle, length;
    Lead2dFeature::GetLeadTextInfo(lead, textPoint, textAngle, width, height, lineAngle, length);
    const int n = lead->GetPointSize();
    // A lead without points has no last point to start from, so the text point stands in for it.
    const gp_Pnt2d last = n > 0 ? lead->GetPoint(n - 1) : textPoint;
    return GeometryTool::MovePoint(last, length, lineAngle);
}

int Lead2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* lead = FeatureTrackerRules::GetFeature<Lead2dFeature>(m_document, m_recordID, FeatureTypeLead, drawing);
    if (view == nullptr || lead == nullptr || handle < 1)
        return 0;
    const int n = lead->GetPointSize();
    // Handles count from 1 and the lead's points from 0, hence the shift by one here and in
    // OnStretch.
    if (handle <= n)
        return FeatureTrackerRules::LocalToWorld(view, drawing, lead->GetPoint(handle - 1), point);
    if (handle != n + 1)
        return 0;
    switch (GetExtraHandle(lead)) {
    case ExtraHandleUnderLine:
        return FeatureTrackerRules::LocalToWorld(view, drawing, GetUnderLinePoint(lead), point);
    case ExtraHandleText:
        return FeatureTrackerRules::LocalToWorld(view, drawing, lead->GetTextPoint(), point);
    default:
        return 0;
    }
}

HICON Lead2dFeatureTracker::GetStretchCursor(const Draw2dView*, int handle, int) const
{
    return FeatureTrackerRules::GetFixedCursor(handle);
}

int Lead2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* lead = dynamic_cast<Lead2dFeature*>(copy);
    const DrawingFeatureBase* drawing = nullptr;
    const auto* original = FeatureTrackerRules::GetFeature<Lead2dFeature>(m_document, m_recordID, FeatureTypeLead, drawing);
    if (view == nullptr || lead == nullptr || original == nullptr)
        return 0;
    const int n = original->GetPointSize();
    const ExtraHandle extra = GetExtraHandle(original);
    // Taken from the original before the copy changes, so that both uses of DragUnderLine measure
    // from where the underline was at the start.
    const gp_Pnt2d underLine = extra == ExtraHandleUnderLine ? GetUnderLinePoint(original) : gp_Pnt2d();
    const int dragged = m_dragHandle;

    // The dragged handle goes to the pointer itself, while the other selected handles shift by the
    // distance dragged.
    if (dragged >= 1 && dragged <= n) {
        if (!lead->SetPoint(dragged - 1, localPoint))
            return 0;
    } else if (dragged == n + 1 && extra == ExtraHandleUnderLine) {
        if (!DragUnderLine(lead, localPoint, underLine))
            return 0;
    } else if (dragged == n + 1 && extra == ExtraHandleText) {
        lead->SetTextPoint(localPoint);
    } else {
        return 0;
    }

    if (!m_selectedHandles.empty()) {
        // The drag start is kept in world coordinates and has to become local before it is
        // subtracted from the local pointer.
        const gp_Pnt2d start = FeatureTrackerRules::WorldToLocal(view, drawing, m_dragStartPoint);
        const gp_XY offset = localPoint.XY() - start.XY();
        const bool hasLast = m_selectedHandles.count(n) != 0;
        const bool hasPrevious = m_selectedHandles.count(n - 1) != 0;
        for (int handle : m_selectedHandles) {
            // The dragged handle is already placed; shifting it as well would replace the pointer
            // position with the original point plus the offset.
            if (handle == dragged)
                continue;
            if (handle >= 1 && handle <= n) {
                // Followers are set from the original's points plus the whole offset, not from the
                // copy's present points, so they do not add up offsets.
                if (!lead->SetPoint(handle - 1, gp_Pnt2d(original->GetPoint(handle - 1).XY() + offset)))
                    return 0;
            } else if (handle == n + 1 && extra == ExtraHandleUnderLine) {
                // The underline follows the points that carry it unless they move themselves.
                const bool carried = original->GetTextAngleType() == TextAngleParallelToLastLine
                    ? hasLast || hasPrevious
                    : hasLast;
                if (!carried && !DragUnderLine(lead, gp_Pnt2d(underLine.XY() + offset), underLine))
                    return 0;
            } else if (handle == n + 1 && extra == ExtraHandleText) {
                lead->SetTextPoint(gp_Pnt2d(original->GetTextPoint().XY() + offset));
            }
        }
    }
    // The rebuild comes last because the text must be placed against the final points.
    return FeatureCreator::UpdateLeadFeature(lead, nullptr);
}

int Lead2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    return FeatureTrackerRules::GetStretchMoveTrackMode(handle, firstPass, 1, GetLastHandle());
}

int Lead2dFeatureTracker::GetLastHandle() const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* lead = FeatureTrackerRules::GetFeature<Lead2dFeature>(m_document, m_recordID, FeatureTypeLead, drawing);
    if (lead == nullptr)
        return 0;
    // A lead with three points and a visible extra grip answers 4, the same number that
    // GetHandlePoint accepts as n + 1.
    return lead->GetPointSize() + (GetExtraHandle(lead) != ExtraHandleNone ? 1 : 0);
}
