/*
 * Breaks a balloon into features for a callback, in a fixed order: arrowhead, lead line, outline,
 * text. The first lead point is the tip of the arrow and the last one is the balloon's centre, so
 * a balloon with a single point has no lead. The lead line is shortened at the head by
 * CutLineByArrow and then passed to CutPolyLineByBalloon with the outline's type, centre and size.
 * An answer of 0 from the callback stops the run at once; otherwise the last answer is returned.
 */
#include "FeatureResolver.h"

#include "Arrow2dFeature.h"
#include "Balloon2dFeature.h"
#include "Circle2dFeature.h"
#include "DrawingManager.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// A primitive of the balloon: its record id and layer id, and the style numbers that the
// feature setters accept.
void SetBalloonPart(Feature2dBase& part, const Balloon2dFeature* balloon, short colorNo, short lineTypeNo,
    short lineWidthNo)
{
    part.SetRecordID(balloon->GetRecordID());
    part.SetLayerID(balloon->GetLayerID());
    part.SetColorNo(colorNo);
    part.SetLineTypeNo(lineTypeNo);
    part.SetLineWidthNo(lineWidthNo);
}

// The factor that makes the text's larger extent at height s fit the outline: the side of
// the square inscribed in a circle, or the side of a square.
double TextFitFactor(BalloonType type, double s, double extent)
{
    // Guards the divisions below; a text without measurable extent keeps its height.
    if (extent < POINT_TOLERANCE)
        return 1.0;
    // With s = 10 and an extent of 20 the factor is about 0.354, which brings the extent down to
    // 7.07, the side of the square inside a circle of diameter 10. For a square outline the factor
    // is 0.5 and the extent becomes 10.
    if (type == BalloonCircle)
        return (1.0 / std::sqrt(2.0)) / extent * s;
    if (type == BalloonSquare)
        return s / extent;
    return 1.0;
}

} // namespace

int FeatureResolver::ResolveBalloon(const DrawingFeatureBase* drawing, const Balloon2dFeature* balloon,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    // Without a lead point the balloon has no centre.
    const int n = balloon->GetLeadPointSize();
    if (n < 1)
        return 0;
    const gp_Pnt2d center = balloon->GetLeadPoint(n - 1);
    const double s = balloon->GetBalloonSize();
    // The lead takes its own colour, line type or width only where the matching flag is exactly 1;
    // otherwise it follows the balloon.
    const short leadColorNo =
        balloon->GetLeadColorDifferentBalloon() == 1 ? balloon->GetLeadColorNo() : balloon->GetColorNo();
    const short leadLineTypeNo =
        balloon->GetLeadLineTypeDifferentBalloon() == 1 ? balloon->GetLeadLineTypeNo() : balloon->GetLineTypeNo();
    const short leadLineWidthNo =
        balloon->GetLeadLineWidthDifferentBalloon() == 1 ? balloon->GetLeadLineWidthNo() : balloon->GetLineWidthNo();
    int result = 0;

    if (n >= 2) {
        const gp_Pnt2d& p1 = balloon->GetLeadPoint(0);
        const gp_Pnt2d& p2 = balloon->GetLeadPoint(1);
        // Filled in even when no head is drawn, because CutLineByArrow below asks it for type,
        // size and point data.
        Arrow2dFeature arrow;
        arrow.SetRecordID(balloon->GetRecordID());
        arrow.SetLayerID(balloon->GetLayerID());
        arrow.SetColorNo(leadColorNo);
        arrow.SetLineWidthNo(leadLineWidthNo);
        arrow.SetPoint(p1);
        arrow.SetSize(balloon->GetArrowSize());
        // The direction runs from the second point to the first, so the head points outwards along
        // the lead. A tip at (0, 0) with the next point at (10, 0) gives 180 degrees.
        arrow.SetAngle(std::atan2(p1.Y() - p2.Y(), p1.X() - p2.X()) / PI180);
        if (balloon->GetArrowType() != ArrowNone) {
            arrow.SetArrowType(balloon->GetArrowType());
            result = proc(drawing, &arrow, user1, user2);
            if (result == 0)
                return 0;
        }

        // The cuts work on a local sequence. It counts from 1, whereas GetLeadPoint counts from 0,
        // so Value(2) is the same point as p2.
        TColgp_SequenceOfPnt2d points = balloon->GetLeadPointArray();
        gp_Pnt2d first = points.First();
        // When the head covers the whole first segment, the tip is dropped and the line begins at
        // the second point.
        if (CutLineByArrow(&arrow, first, points.Value(2)))
            points.SetValue(1, first);
        else
            points.Remove(1);
        if (points.Length() < 2)
            return result;

        Balloon2dFeature::CutPolyLineByBalloon(points, balloon->GetBalloonType(), center, s);
        Polyline2dFeature polyline;
        if (!polyline.SetPointArray(points))
            return 0;
        SetBalloonPart(polyline, balloon, leadColorNo, leadLineTypeNo, leadLineWidthNo);
        result = proc(drawing, &polyline, user1, user2);
        if (result == 0)
            return 0;
    }

    if (balloon->GetBalloonType() == BalloonCircle) {
        Circle2dFeature circle;
        SetBalloonPart(circle, balloon, balloon->GetColorNo(), balloon->GetLineTypeNo(), balloon->GetLineWidthNo());
        circle.SetCenterPoint(center);
        // The balloon size is the diameter of the circle, and for the other outline the side of
        // the square.
        circle.SetRadius(s / 2.0);
        result = proc(drawing, &circle, user1, user2);
        if (result == 0)
            return 0;
    } else if (balloon->GetBalloonType() == BalloonSquare) {
        const double h = s / 2.0;
        const gp_Pnt2d corner(center.X() - h, center.Y() - h);
        TColgp_SequenceOfPnt2d square;
        square.Append(corner);
        square.Append(gp_Pnt2d(center.X() - h, center.Y() + h));
        square.Append(gp_Pnt2d(center.X() + h, center.Y() + h));
        square.Append(gp_Pnt2d(center.X() + h, center.Y() - h));
        // The first corner again, to close the outline.
        square.Append(corner);
        Polyline2dFeature outline;
        if (!outline.SetPointArray(square))
            return 0;
        SetBalloonPart(outline, balloon, balloon->GetColorNo(), balloon->GetLineTypeNo(), balloon->GetLineWidthNo());
        result = proc(drawing, &outline, user1, user2);
        if (result == 0)
            return 0;
    }

    if (!balloon->GetText().IsEmpty()) {
        Text2dFeature text;
        balloon->GetTextFeature(text);
        text.SetRecordID(balloon->GetRecordID());
        text.SetLayerID(balloon->GetLayerID());
        // Without a colour of its own the text follows the balloon, not the lead.
        if (balloon->GetTextColorDifferentBalloon() != 1)
            text.SetColorNo(balloon->GetColorNo());
        text.SetPoint(center);
        // The text is first measured at height s, and the result is then scaled to fit. In a
        // circle of size 10, a text measuring 20 by 10 ends up with a height of about 3.54.
        text.SetTextHeight(s);
        // A text that cannot be measured keeps the balloon's size as its height.
        double W = 0.0, H = 0.0;
        // Zero extents make TextFitFactor answer 1, which leaves the height at s.
        if (!DrawingManager::GetTextSize(&text, W, H, nullptr))
            W = H = 0.0;
        text.SetTextHeight(s * TextFitFactor(balloon->GetBalloonType(), s, std::max(W, H)));
        // Comes after the last change of height, so that the layout is made for the final size.
        text.SetAutoLayoutRect();
        result = proc(drawing, &text, user1, user2);
    }
    return result;
}
