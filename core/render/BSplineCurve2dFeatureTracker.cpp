/*
 * Gives a B-spline curve one grip for each of its points and moves the selected points in a copy
 * of the curve. The handle number is the zero-based point index, so the range follows the curve
 * and is looked up when needed. During a stretch the old positions come from the curve in the
 * document and the new ones go to the copy, so writing one point can't disturb the source of
 * another.
 */
#include "BSplineCurve2dFeatureTracker.h"

#include "BSplineCurve2dFeature.h"
#include "FeatureTrackerRules.h"

BSplineCurve2dFeatureTracker::BSplineCurve2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = 0;
    m_handleSelectable = 1;
}

int BSplineCurve2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* curve = FeatureTrackerRules::GetFeature<BSplineCurve2dFeature>(m_document, m_recordID, FeatureTypeBSplineCurve, drawing);
    if (view == nullptr || curve == nullptr || handle < 0 || handle >= curve->GetPointSize())
        return 0;
    return FeatureTrackerRules::LocalToWorld(view, drawing, curve->GetPoint(handle), point);
}

HICON BSplineCurve2dFeatureTracker::GetStretchCursor(const Draw2dView*, int handle, int) const
{
    return FeatureTrackerRules::GetFixedCursor(handle);
}

int BSplineCurve2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* curve = dynamic_cast<BSplineCurve2dFeature*>(copy);
    const DrawingFeatureBase* drawing = nullptr;
    const auto* feature = FeatureTrackerRules::GetFeature<BSplineCurve2dFeature>(m_document, m_recordID, FeatureTypeBSplineCurve, drawing);
    if (view == nullptr || curve == nullptr || feature == nullptr)
        return 0;
    // The points before the stretch.
    const TColgp_SequenceOfPnt2d& original = feature->GetPointArray();
    return FeatureTrackerRules::StretchPointList(
        *this, view, drawing, localPoint,
        [&](int handle, gp_Pnt2d& point) {
            if (handle < 0 || handle >= original.Length())
                return false;
            // Open CASCADE sequences count from 1 while handles count from 0, so handle 0 reads
            // Value(1).
            point = original.Value(handle + 1);
            return true;
        },
        [&](int handle, const gp_Pnt2d& point) { return curve->SetPoint(handle, point); });
}

int BSplineCurve2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    return FeatureTrackerRules::GetStretchMoveTrackMode(handle, firstPass, 0, GetLastHandle());
}

int BSplineCurve2dFeatureTracker::GetLastHandle() const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* curve = FeatureTrackerRules::GetFeature<BSplineCurve2dFeature>(m_document, m_recordID, FeatureTypeBSplineCurve, drawing);
    // Five points give 4 as the last handle. A curve that can't be found gives -1, which leaves
    // the range from 0 empty.
    return curve ? curve->GetPointSize() - 1 : -1;
}
