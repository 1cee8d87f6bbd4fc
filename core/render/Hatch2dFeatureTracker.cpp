/*
 * Finds what the pointer hits on a hatch and reshapes the hatch when a frame handle is dragged.
 * Hit testing tries the hatch's own boundary first and falls back to the frame of the base class.
 * Stretching compares the old and new frames in local coordinates, scales the hatch about the
 * fixed point, and changes the working copy as its last step.
 */
#include "Hatch2dFeatureTracker.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "FeatureSelector.h"
#include "Hatch2dFeature.h"
#include "TransformFeature.h"

#include <memory>

Hatch2dFeatureTracker::Hatch2dFeatureTracker(Draw2dDocument* document, long recordID)
    : RectFeatureTracker(document, recordID)
{
}

int Hatch2dFeatureTracker::HitTestFeature(const Draw2dView* view, const Gdiplus::PointF& point, float tolerance,
    int& mode) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return -1;
    // Pointer, tolerance and hatch are all brought to world coordinates before they are compared.
    // The tolerance loses its fraction on the way: 3.9 counts as 3 device units.
    gp_Pnt2d world;
    view->ConvertPointClientToWorld(point, world, 1);
    const double w = view->GetGraphicManager().ConvertLengthDeviceToWorld(static_cast<int>(tolerance));
    TColgp_SequenceOfPnt2d square;
    square.Append(gp_Pnt2d(world.X() - w, world.Y() - w));
    square.Append(gp_Pnt2d(world.X() + w, world.Y() - w));
    square.Append(gp_Pnt2d(world.X() + w, world.Y() + w));
    square.Append(gp_Pnt2d(world.X() - w, world.Y() + w));
    square.Append(square.First());
    const std::unique_ptr<Feature2dBase> copy(view->ConvertFeatureLocalToWorld(drawing, feature));
    if (copy) {
        FeatureSelector selector;
        selector.SetSelectBoundary(FeatureSelector::SelectBoundaryOn);
        const FeatureMatchType match = selector.PickByPolygon(copy.get(), square);
        if (match == FeatureMatchInside || match == FeatureMatchCrossing) {
            mode = 1;
            return -2;
        }
    }
    return HitTestFrameHandle(view, point, tolerance, mode);
}

int Hatch2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    const auto* hatch = dynamic_cast<const Hatch2dFeature*>(copy);
    if (view == nullptr || hatch == nullptr)
        return 0;
    TColgp_SequenceOfPnt2d oldFrame;
    if (!GetLocalFrame(view, GetCopyDrawing(copy), oldFrame))
        return 0;
    // CalculateStretchFrame changes its argument in place; the old frame must survive for the
    // scale and the fixed point.
    TColgp_SequenceOfPnt2d newFrame = oldFrame;
    double sx = 1.0, sy = 1.0;
    gp_Pnt2d fixed;
    if (!CalculateStretchFrame(localPoint, newFrame) || !GetStretchScale(oldFrame, newFrame, sx, sy) ||
        !GetFixedPoint(oldFrame, m_dragHandle, fixed))
        return 0;
    // A hatch whose region has no image, or no valid one, keeps its shape.
    const std::unique_ptr<Hatch2dFeature> scaled(
        TransformFeature(fixed, sx, sy, sx, 0.0, fixed).TransformedHatchFeature(hatch));
    if (!scaled || !scaled->IsValidRegion())
        return 0;
    // Reached once the scaled region is known to be valid, so a return of 0 leaves the copy as it
    // was.
    copy->Copy(scaled.get(), Feature2dBase::CopyWithoutAttributes);
    return 1;
}
