/*
 * Lets a text be dragged by its frame: it gives the place and track mode of each handle and
 * carries out a stretch. In a stretch the dragged point yields a new frame, the ratio of new to
 * old frame scales the text's layout box, and the text is then shifted so that the point opposite
 * the handle holds still. Handle points are read from the tracked feature, while a stretch changes
 * the copy passed in.
 */
#include "Text2dFeatureTracker.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "FrameTrackerHelpers.h"
#include "Text2dFeature.h"

#include <gp_Vec2d.hxx>

using frametracker::kCentreHandle;

Text2dFeatureTracker::Text2dFeatureTracker(Draw2dDocument* document, long recordID)
    : RectFeatureTracker(document, recordID)
{
    m_lastHandle = kCentreHandle;
}

int Text2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || handle < 0 || handle > kCentreHandle || !GetTrackedFeature(feature, drawing))
        return 0;
    const auto* text = dynamic_cast<const Text2dFeature*>(feature);
    TColgp_SequenceOfPnt2d bounds;
    if (text == nullptr || !text->GetBounds(bounds) || bounds.Length() < 4)
        return 0;
    gp_Pnt2d local;
    // The sequence counts from 1, so corners 1 and 3 form a diagonal and their middle is the
    // centre, for a turned text too.
    if (handle == kCentreHandle)
        local = frametracker::Middle(bounds(1), bounds(3));
    else if (!GetFrameHandlePoint(bounds, handle, local))
        return 0;
    view->ConvertPointLocalToWorld(drawing, local, point);
    return 1;
}

int Text2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    bool stretchable = false;
    if (GetTrackedFeature(feature, drawing)) {
        if (const auto* text = dynamic_cast<const Text2dFeature*>(feature))
            stretchable = IsFrameStretchable(drawing, text->GetAngle()) != 0;
    }
    return frametracker::FrameTrackMode(handle, firstPass, stretchable);
}

int Text2dFeatureTracker::CalculateStretchFrame(const gp_Pnt2d& point, TColgp_SequenceOfPnt2d& frame) const
{
    return StretchFrame(point, frame, IsShiftKeyDown() != 0);
}

int Text2dFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* text = dynamic_cast<Text2dFeature*>(copy);
    const int handle = m_dragHandle;
    // The centre handle is refused as well: it has no opposite point to hold.
    if (view == nullptr || text == nullptr || handle < 0 || handle >= kCentreHandle)
        return 0;
    TColgp_SequenceOfPnt2d oldFrame;
    if (!GetLocalFrame(view, GetCopyDrawing(copy), oldFrame))
        return 0;
    // The stretch edits this copy; oldFrame must stay as it was for the scale and the fixed point.
    TColgp_SequenceOfPnt2d newFrame = oldFrame;
    double sx = 1.0, sy = 1.0;
    gp_Pnt2d fixed;
    if (!CalculateStretchFrame(localPoint, newFrame) || !GetStretchScale(oldFrame, newFrame, sx, sy) ||
        !GetFixedPoint(oldFrame, handle, fixed))
        return 0;
    // The layout box takes the new size; the characters keep theirs.
    text->SetLayoutWidth(text->GetLayoutWidth() * sx);
    text->SetLayoutHeight(text->GetLayoutHeight() * sy);
    // Measured again because the new size can shift the opposite point: if it was at (10, 5) and
    // now lies at (12, 5), the text moves by (-2, 0).
    TColgp_SequenceOfPnt2d bounds;
    gp_Pnt2d moved;
    if (!text->GetBounds(bounds) || !GetFixedPoint(bounds, handle, moved))
        return 0;
    // Back so that the opposite corner or edge stays.
    text->SetPoint(text->GetPoint().Translated(gp_Vec2d(moved, fixed)));
    return 1;
}
