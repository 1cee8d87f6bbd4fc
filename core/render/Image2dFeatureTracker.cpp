/*
 * Places the handles of an image or OLE object and resizes it when one is dragged. Handle
 * positions come from the document's outline, taken to world coordinates and sheared where the
 * drawing's scales differ. A stretch works in local coordinates instead: it derives a new frame
 * and two factors, and one template applies them to either feature type.
 */
#include "Image2dFeatureTracker.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "FrameTrackerHelpers.h"
#include "Image2dFeature.h"
#include "OleObject2dFeature.h"
#include "TransformFeature.h"

using frametracker::kCentreHandle;
using frametracker::Middle;

namespace {

// The smallest width or height that ApplyFrame stores, so that a frame dragged flat cannot leave a
// feature without size.
constexpr double kSizeTolerance = 1e-7;

// The angle of an image or an OLE object; false for other features.
bool FrameAngle(const Feature2dBase* feature, double& angle)
{
    if (const auto* image = dynamic_cast<const Image2dFeature*>(feature)) {
        angle = image->GetAngle();
        return true;
    }
    if (const auto* ole = dynamic_cast<const OleObject2dFeature*>(feature)) {
        angle = ole->GetAngle();
        return true;
    }
    return false;
}

// The point of the new frame that the alignment names.
gp_Pnt2d AlignedPoint(int alignment, const TColgp_SequenceOfPnt2d& n)
{
    // Alignments count row by row in threes, while the frame's corners run round the outline. That
    // is why 6 is corner 4 and 8 is corner 3.
    switch (alignment) {
    case 0:
        return n(1);
    case 1:
        return Middle(n(1), n(2));
    case 2:
        return n(2);
    case 3:
        return Middle(n(1), n(4));
    case 5:
        return Middle(n(2), n(3));
    case 6:
        return n(4);
    case 7:
        return Middle(n(3), n(4));
    case 8:
        return n(3);
    default: // 4, the centre
        return Middle(n(1), n(3));
    }
}

// Moves the insertion point into the new frame and scales the sizes; a size that would fall
// below the tolerance keeps its value.
template <class Framed>
void ApplyFrame(Framed* feature, const TColgp_SequenceOfPnt2d& newFrame, double sx, double sy)
{
    // The insertion point moves even when a size below is kept. A width of 20 with a factor of 1.5
    // becomes 30.
    feature->SetPoint(AlignedPoint(feature->GetAlignment(), newFrame));
    const double width = feature->GetWidth() * sx;
    const double height = feature->GetHeight() * sy;
    if (width >= kSizeTolerance)
        feature->SetWidth(width);
    if (height >= kSizeTolerance)
        feature->SetHeight(height);
}

} // namespace

Image2dFeatureTracker::Image2dFeatureTracker(Draw2dDocument* document, long recordID)
    : RectFeatureTracker(document, recordID)
{
    // Makes the centre the last handle, the same upper bound that GetHandlePoint accepts.
    m_lastHandle = kCentreHandle;
}

int Image2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || handle < 0 || handle > kCentreHandle || !GetTrackedFeature(feature, drawing))
        return 0;
    const TColgp_SequenceOfPnt2d* outline = m_document->GetFeaturePoints(static_cast<int>(m_recordID));
    if (outline == nullptr || outline->Length() < 4)
        return 0;
    // The corners are gathered in a sequence of their own, because the shear below changes them
    // and the document's outline must stay as it is.
    TColgp_SequenceOfPnt2d corners;
    for (int i = 1; i <= 4; ++i) {
        gp_Pnt2d world;
        view->ConvertPointLocalToWorld(drawing, outline->Value(i), world);
        corners.Append(world);
    }
    // On the picture as drawn in a drawing of unequal scales.
    double sx = 1.0, sy = 1.0;
    drawing->GetScale(sx, sy);
    if (sx != sy)
        TransformFeature::ShearFeaturePoints(feature, corners, sx, sy);
    if (handle == kCentreHandle) {
        point = Middle(corners(1), corners(3));
        return 1;
    }
    return GetFrameHandlePoint(corners, handle, point);
}

int Image2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    double angle = 0.0;
    // The order matters: FrameAngle needs the feature that GetTrackedFeature fills in, and the
    // angle means something only after FrameAngle has returned true.
    const bool stretchable =
        GetTrackedFeature(feature, drawing) && FrameAngle(feature, angle) && IsFrameStretchable(drawing, angle);
    return frametracker::FrameTrackMode(handle, firstPass, stretchable);
}

int Image2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* image = dynamic_cast<Image2dFeature*>(copy);
    auto* ole = dynamic_cast<OleObject2dFeature*>(copy);
    // Only the frame handles stretch; the centre handle, or no handle at all, is refused here.
    if (view == nullptr || (image == nullptr && ole == nullptr) || m_dragHandle < 0 ||
        m_dragHandle >= kCentreHandle)
        return 0;
    TColgp_SequenceOfPnt2d oldFrame;
    if (!GetLocalFrame(view, GetCopyDrawing(copy), oldFrame))
        return 0;
    TColgp_SequenceOfPnt2d newFrame = oldFrame;
    double sx = 1.0, sy = 1.0;
    // The last step that can refuse. The copy has not been touched yet, so a result of 0 leaves it
    // unchanged.
    if (!CalculateStretchFrame(localPoint, newFrame) || !GetStretchScale(oldFrame, newFrame, sx, sy))
        return 0;
    if (image != nullptr)
        ApplyFrame(image, newFrame, sx, sy);
    else
        ApplyFrame(ole, newFrame, sx, sy);
    return 1;
}
