/*
 * Gives a polyline one grip per vertex and moves the selected vertices with the dragged one.
 * Handle numbers are used directly as vertex numbers, both counting from 1. The shared
 * StretchPointList does the drag: it reads the starting vertices through one callback and writes
 * to the copy through the other. The last handle follows the present vertex count.
 */
#include "Polyline2dFeatureTracker.h"

#include "FeatureTrackerRules.h"
#include "Polyline2dFeature.h"

Polyline2dFeatureTracker::Polyline2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = 1;
    m_handleSelectable = 1;
}

int Polyline2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* polyline = FeatureTrackerRules::GetFeature<Polyline2dFeature>(m_document, m_recordID, FeatureTypePolyline, drawing);
    // The upper limit is read from the polyline on each call, so a handle left over from a longer
    // polyline is refused.
    if (view == nullptr || polyline == nullptr || handle < 1 || handle > polyline->GetPointSize())
        return 0;
    return FeatureTrackerRules::LocalToWorld(view, drawing, polyline->GetPoint(handle), point);
}

HICON Polyline2dFeatureTracker::GetStretchCursor(const Draw2dView*, int handle, int) const
{
    return FeatureTrackerRules::GetFixedCursor(handle);
}

int Polyline2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* polyline = dynamic_cast<Polyline2dFeature*>(copy);
    const DrawingFeatureBase* drawing = nullptr;
    const auto* feature = FeatureTrackerRules::GetFeature<Polyline2dFeature>(m_document, m_recordID, FeatureTypePolyline, drawing);
    if (view == nullptr || polyline == nullptr || feature == nullptr)
        return 0;
    // The points before the stretch.
    const TColgp_SequenceOfPnt2d& original = feature->GetPointArray();
    return FeatureTrackerRules::StretchPointList(
        *this, view, drawing, localPoint,
        [&](int handle, gp_Pnt2d& point) {
            // Reading a sequence outside 1 to Length() is an error in Open CASCADE, so other
            // handles are reported as having no point.
            if (handle < 1 || handle > original.Length())
                return false;
            point = original.Value(handle);
            return true;
        },
        [&](int handle, const gp_Pnt2d& point) { return polyline->SetPoint(handle, point); });
}

int Polyline2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    return FeatureTrackerRules::GetStretchMoveTrackMode(handle, firstPass, 1, GetLastHandle());
}

int Polyline2dFeatureTracker::GetLastHandle() const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* polyline = FeatureTrackerRules::GetFeature<Polyline2dFeature>(m_document, m_recordID, FeatureTypePolyline, drawing);
    // A missing polyline gives 0, which is below the first handle, so the range of handles is
    // empty.
    return polyline ? polyline->GetPointSize() : 0;
}
