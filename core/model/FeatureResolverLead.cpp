/*
 * Breaks a lead into features for a callback, in the order text, arrowhead, line and text
 * underline. The first point is the tip of the head. The line is shortened there by CutLineByArrow
 * on a local copy of the points, so the lead itself does not change. The callback ends the run by
 * answering 0; otherwise its last answer is returned.
 */
#include "FeatureResolver.h"

#include "Arrow2dFeature.h"
#include "Feature2dList.h"
#include "Lead2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <cmath>

int FeatureResolver::ResolveLead(const DrawingFeatureBase* drawing, const Lead2dFeature* lead,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    // A lead without a segment has no place for its text nor a direction for its head.
    if (lead->GetPointSize() < 2)
        return 0;
    int result = 0;

    if (!lead->GetText().IsEmpty()) {
        Text2dFeature text;
        lead->GetTextFeature(text);
        text.SetRecordID(lead->GetRecordID());
        text.SetLayerID(lead->GetLayerID());
        // The text follows the lead's colour unless the flag is exactly 1.
        if (lead->GetTextColorDifferentLead() != 1)
            text.SetColorNo(lead->GetColorNo());
        result = proc(drawing, &text, user1, user2);
        if (result == 0)
            return 0;
    }

    const gp_Pnt2d& p1 = lead->GetPoint(0);
    const gp_Pnt2d& p2 = lead->GetPoint(1);
    Arrow2dFeature arrow;
    arrow.SetRecordID(lead->GetRecordID());
    arrow.SetLayerID(lead->GetLayerID());
    arrow.SetColorNo(lead->GetColorNo());
    arrow.SetLineWidthNo(lead->GetLineWidthNo());
    arrow.SetPoint(p1);
    arrow.SetSize(lead->GetArrowSize());
    // The angle runs from the second point to the first, so the head points away from the line: a
    // tip at (0, 5) with the next point at (0, 0) gives 90 degrees.
    arrow.SetAngle(std::atan2(p1.Y() - p2.Y(), p1.X() - p2.X()) / PI180);
    if (lead->GetArrowType() != ArrowNone) {
        arrow.SetArrowType(lead->GetArrowType());
        result = proc(drawing, &arrow, user1, user2);
        if (result == 0)
            return 0;
    }

    // The line ends at the back of the head; with no head the open kind, which never cuts.
    TColgp_SequenceOfPnt2d points = lead->GetPointArray();
    gp_Pnt2d first = points.First();
    // A first segment no longer than the head is dropped whole, and the line begins at the second
    // point. Value(2) is that point, since the sequence counts from 1.
    if (CutLineByArrow(&arrow, first, points.Value(2)))
        points.SetValue(1, first);
    else
        points.Remove(1);
    if (points.Length() < 2)
        return result;

    Polyline2dFeature polyline;
    if (!polyline.SetPointArray(points))
        return 0;
    polyline.SetRecordID(lead->GetRecordID());
    polyline.SetLayerID(lead->GetLayerID());
    polyline.SetColorNo(lead->GetColorNo());
    polyline.SetLineTypeNo(lead->GetLineTypeNo());
    polyline.SetLineWidthNo(lead->GetLineWidthNo());
    result = proc(drawing, &polyline, user1, user2);
    if (result == 0)
        return 0;

    Feature2dList underline;
    Lead2dFeature::GetLeadTextUnderLineFeatureList(lead, underline);
    // The list owns nothing beyond this call, so the callback must be done with each underline
    // piece when it returns.
    for (int i = 0; i < underline.GetFeatureSize(); ++i) {
        result = proc(drawing, underline.GetFeature(i), user1, user2);
        if (result == 0)
            return 0;
    }
    return result;
}
