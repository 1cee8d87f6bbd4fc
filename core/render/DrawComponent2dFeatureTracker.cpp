/*
 * Puts drag handles on a placed component and turns the drag of a frame handle into a scaled
 * component. Handle positions are found in the drawing's local coordinates, from the record's
 * outline or the component's origin, and converted to world for the view. A stretch compares the
 * frame before and after the drag, scales a scratch copy about the point opposite the dragged
 * handle, then shifts it so that this point holds. The caller's copy is written in the last step,
 * so a stretch that fails earlier leaves it as it was.
 */
#include "DrawComponent2dFeatureTracker.h"

#include "CalculateFeatureBox.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawComponent2dFeature.h"
#include "DrawingFeatureBase.h"
#include "FrameTrackerHelpers.h"
#include "TransformFeature.h"

#include <memory>

using frametracker::kCentreHandle;

DrawComponent2dFeatureTracker::DrawComponent2dFeatureTracker(Draw2dDocument* document, long recordID)
    : RectFeatureTracker(document, recordID)
{
    // The origin handle is the highest number; GetHandlePoint and OnStretch rely on the numbers
    // below it being frame handles.
    m_lastHandle = kCentreHandle;
}

int DrawComponent2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || handle < 0 || handle > kCentreHandle || !GetTrackedFeature(feature, drawing))
        return 0;
    const auto* component = dynamic_cast<const DrawComponent2dFeature*>(feature);
    if (component == nullptr)
        return 0;
    gp_Pnt2d local;
    if (handle == kCentreHandle) {
        local = component->GetOrigin();
    } else {
        const TColgp_SequenceOfPnt2d* outline = m_document->GetFeaturePoints(static_cast<int>(m_recordID));
        if (outline == nullptr || !GetFrameHandlePoint(*outline, handle, local))
            return 0;
    }
    view->ConvertPointLocalToWorld(drawing, local, point);
    return 1;
}

int DrawComponent2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    // Stays false when the record is gone or is no component, so the handle is then treated like
    // one of a frame that cannot stretch.
    bool stretchable = false;
    if (GetTrackedFeature(feature, drawing)) {
        if (const auto* component = dynamic_cast<const DrawComponent2dFeature*>(feature))
            stretchable = IsFrameStretchable(drawing, component->GetAngle()) != 0;
    }
    return frametracker::FrameTrackMode(handle, firstPass, stretchable);
}

int DrawComponent2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    const auto* component = dynamic_cast<const DrawComponent2dFeature*>(copy);
    const int handle = m_dragHandle;
    if (view == nullptr || component == nullptr || handle < 0 || handle >= kCentreHandle)
        return 0;
    TColgp_SequenceOfPnt2d oldFrame;
    if (!GetLocalFrame(view, GetCopyDrawing(copy), oldFrame))
        return 0;
    // The old frame is kept because both the scale and the fixed point are measured against it.
    TColgp_SequenceOfPnt2d newFrame = oldFrame;
    double sx = 1.0, sy = 1.0;
    gp_Pnt2d fixed;
    if (!CalculateStretchFrame(localPoint, newFrame) || !GetStretchScale(oldFrame, newFrame, sx, sy) ||
        !GetFixedPoint(oldFrame, handle, fixed))
        return 0;
    // A refused scale fails the stretch rather than leave a moved, unscaled component.
    std::unique_ptr<DrawComponent2dFeature> scaled(
        static_cast<DrawComponent2dFeature*>(component->CopyObject(Feature2dBase::CopyAllParts)));
    // With the same point as source and target this scales about fixed. The later call has unit
    // scales and two different points, so it only shifts: an outline corner that came out at (0.5,
    // 0) for a fixed point (0, 0) moves the component by (-0.5, 0).
    if (!TransformFeature(fixed, sx, sy, sx, 0.0, fixed).TransformDrawComponentFeature(scaled.get()))
        return 0;
    // The scaled component's own outline may differ from the scaled frame: its opposite
    // corner or edge is put back on the fixed point.
    Bnd_Box2d box;
    TColgp_SequenceOfPnt2d outline;
    CalculateFeatureBox::CalculateDrawComponentFeatureBox(scaled.get(), box, &outline);
    gp_Pnt2d moved;
    if (!GetFixedPoint(outline, handle, moved) ||
        !TransformFeature(moved, 1.0, 1.0, 1.0, 0.0, fixed).TransformDrawComponentFeature(scaled.get()))
        return 0;
    copy->Copy(scaled.get(), Feature2dBase::CopyWithoutAttributes);
    return 1;
}
