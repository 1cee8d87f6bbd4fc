// The FeatureResolver members shared by the dimension resolvers: the parts of a dimension's
// text, the frame of a boxed value, the leader of a freely placed text and the cut of an arc
// around the text box.
#include "FeatureResolver.h"

#include "Arc2dFeature.h"
#include "Dimension2dFeatureBase.h"
#include "DimensionText.h"
#include "DimensionTool.h"
#include "GeometryTool.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <cmath>

#include <gp_Trsf2d.hxx>

namespace {

// Compares the raw angles in degrees without wrapping them. A sweep from 0 to 360 differs by 360
// and counts as a full circle, while 90 to 90 is collapsed.
bool IsCollapsedSweep(double start, double end)
{
    return std::fabs(start - end) * PI180 < ANGLE_TOLERANCE;
}

} // namespace

// Hands each non-empty text part to proc, then the frame if the value is boxed. A 0 from proc
// stops the work at once and is returned.
int FeatureResolver::ResolveDimensionText(const DrawingFeatureBase* drawing, const Dimension2dFeatureBase* dimension,
    const DimensionText* text, const gp_Pnt2d& boxPoint, double angle,
    const gp_Trsf2d& placeTransform, const gp_Trsf2d& rotateTransform,
    FeatureEnumerateProc proc, void* user1, void* user2, double sizeScale)
{
    // One object serves all the parts and lives only for this call, so proc must copy what it
    // wants to keep.
    Text2dFeature part;
    dimension->GetTextFeature(part);
    part.SetRecordID(dimension->GetRecordID());
    part.SetLayerID(dimension->GetLayerID());
    part.SetPoint(gp_Pnt2d(0.0, 0.0));
    part.SetAlignment(LocateBottomLeft);
    // Unless the text has a colour of its own, it takes the dimension's colour in place of the one
    // set by GetTextFeature.
    if (dimension->GetDimTextColorDifferentDim() != 1)
        part.SetColorNo(dimension->GetColorNo());

    int result = 0;
    // Counting through the part ids relies on their values being consecutive between these two.
    for (int id = DimensionText::PreAddText; id <= DimensionText::AfterAddText2; ++id) {
        if (text->PartText(id).IsEmpty())
            continue;
        // Placing comes before turning, and the order matters. If placing moves by (10, 0) and
        // turning is a quarter turn about the origin, (1, 0) ends at (0, 11); the other way round
        // it would end at (10, 1).
        part.SetPoint(text->PartPosition(id).Transformed(placeTransform).Transformed(rotateTransform));
        part.SetAngle(angle);
        double width = 0.0, height = 0.0;
        text->UpdatePartsOfDimText(dimension, &part, id, width, height, 0.0, sizeScale);
        result = proc(drawing, &part, user1, user2);
        if (result == 0)
            return 0;
    }
    // A hand-typed empty value still counts as resolved.
    if (text->PartText(DimensionText::DimValueText).IsEmpty() && dimension->GetValueTextManualMode() == 1)
        result = 1;

    // The frame's answer replaces that of the parts, so a boxed dimension without any text can
    // still return success.
    if (text->boxed) {
        gp_Pnt2d c1, c2, c3, c4;
        DimensionTool::GetOffsetSquare(boxPoint, angle, text->totalWidth, text->totalHeight, 0.0, c1, c2, c3, c4);
        result = ResolveDimTextPolyLine(drawing, dimension, c1, c2, c3, c4, proc, user1, user2);
    }
    return result;
}

int FeatureResolver::ResolveDimTextPolyLine(const DrawingFeatureBase* drawing, const Dimension2dFeatureBase* dimension,
    const gp_Pnt2d& c1, const gp_Pnt2d& c2, const gp_Pnt2d& c3, const gp_Pnt2d& c4,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    Line2dFeature line;
    line.SetRecordID(dimension->GetRecordID());
    line.SetLayerID(dimension->GetLayerID());
    line.SetColorNo(dimension->GetColorNo());
    line.SetLineTypeNo(1);
    // The first corner is repeated at the end so that the fourth edge closes the frame.
    const gp_Pnt2d corners[5] = {c1, c2, c3, c4, c1};
    // Starts at 1 so that a frame whose edges all have no length counts as resolved.
    int result = 1;
    for (int i = 0; i < 4; ++i) {
        // An edge of no length would keep the line's previous points.
        if (!line.SetPoint(corners[i], corners[i + 1]))
            continue;
        result = proc(drawing, &line, user1, user2);
        if (result == 0)
            return 0;
    }
    return result;
}

int FeatureResolver::ResolveDimTextLead(const DrawingFeatureBase* drawing, const Feature2dBase* attributesFrom,
    const gp_Pnt2d& from, const gp_Pnt2d& corner1, const gp_Pnt2d& corner2,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    // The leader goes to the nearer corner and on along the edge to the other. From (0, 0) with
    // corners (9, 0) and (5, 0) it runs through (5, 0) to (9, 0). On a tie corner2 comes first.
    const bool firstNearer = from.Distance(corner1) < from.Distance(corner2);
    const gp_Pnt2d& nearer = firstNearer ? corner1 : corner2;
    const gp_Pnt2d& other = firstNearer ? corner2 : corner1;
    // Points that coincide with their predecessor are dropped: a leader that starts on the
    // corner is the lower edge alone.
    TColgp_SequenceOfPnt2d points;
    for (const gp_Pnt2d& p : {from, nearer, other}) {
        if (points.IsEmpty() || points.Last().Distance(p) > POINT_TOLERANCE)
            points.Append(p);
    }
    Polyline2dFeature lead;
    // When fewer than two distinct points remain there is nothing to draw, which is not a failure,
    // so the caller carries on.
    if (points.Length() < 2 || !lead.SetPointArray(points))
        return 1;
    lead.CopyBase(attributesFrom);
    return proc(drawing, &lead, user1, user2);
}

// Passes on the parts of the arc outside the text box. A return of 0 can mean that proc refused or
// that nothing was handed over, so callers cannot tell the two apart.
int FeatureResolver::ResolveSeparateArcByBox(const DrawingFeatureBase* drawing, const Arc2dFeature* arc,
    const gp_Pnt2d& c1, const gp_Pnt2d& c2, const gp_Pnt2d& c3, const gp_Pnt2d& c4,
    int pieces, FeatureEnumerateProc proc, void* user1, void* user2)
{
    Arc2dFeature piece;
    piece.CopyBase(arc);
    piece.SetCenterPoint(arc->GetCenterPoint());
    const double radius = arc->GetRadius();
    const double startAngle = arc->GetStartAngle();
    const double endAngle = arc->GetEndAngle();
    if (radius < POINT_TOLERANCE || !piece.SetRadius(radius) || IsCollapsedSweep(startAngle, endAngle))
        return 0;

    // Both pieces share one object, so the second call overwrites the angles of the first.
    auto handOver = [&](double start, double end) {
        piece.SetStartAngle(start);
        piece.SetEndAngle(end);
        return proc(drawing, &piece, user1, user2);
    };
    double s1 = 0.0, e1 = 0.0, s2 = 0.0, e2 = 0.0;
    switch (DimensionTool::SeparateArcByBox(arc->GetCenterPoint(), radius, startAngle, endAngle, c1, c2, c3, c4, s1,
        e1, s2, e2)) {
    // The box does not cut the arc, so it goes out whole with its own angles.
    case 0:
        return handOver(startAngle, endAngle);
    case 1:
        return IsCollapsedSweep(s1, e1) ? 0 : handOver(s1, e1);
    case 3:
        return IsCollapsedSweep(s2, e2) ? 0 : handOver(s2, e2);
    // The box splits the arc in two, and the selector picks: 0 hands over both, 1 the first and 2
    // the second. The selector has no effect in the other cases.
    case 2: {
        if (pieces < 0 || pieces > 2)
            return 0;
        int result = 0;
        if (pieces == 0 || pieces == 1) {
            if (IsCollapsedSweep(s1, e1))
                return 0;
            result = handOver(s1, e1);
            // With both wanted, a refusal of the first piece also holds back the second.
            if (result == 0 || pieces == 1)
                return result;
        }
        // A collapsed second piece is skipped; when both were asked for, the answer for the first
        // one stands.
        if (IsCollapsedSweep(s2, e2))
            return pieces == 2 ? 0 : result;
        return handOver(s2, e2);
    }
    default:
        // Nothing of the arc lies outside the box.
        return 0;
    }
}
