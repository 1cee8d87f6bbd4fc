// The box of a dimension's value text and the cut of an arc around a box.
#include "DimensionTool.h"

#include "Dimension2dFeatureBase.h"
#include "DimensionText.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <cmath>

// Hands back the stored text point as it is; how that point sits on the text box depends on the
// alignment, which GetTextPosLeftBottomPnt resolves.
int DimensionTool::GetDimValueTextCenterPoint(const Dimension2dFeatureBase* dimension, gp_Pnt2d& point)
{
    point = dimension->GetValueTextPoint();
    return 1;
}

// Steps back from the anchor in the unturned frame by none, half or all of the width and height,
// then turns the result about the anchor by the angle in degrees. With anchor (10, 5), a 4 by 2
// text and LocateMiddleCenter the step gives (8, 4); at 90 degrees the corner becomes (11, 3).
void DimensionTool::GetTextPosLeftBottomPnt(const DimensionText* text, double angle, gp_Pnt2d& corner,
    const Dimension2dFeatureBase* dimension)
{
    const gp_Pnt2d anchor = dimension->GetValueTextPoint();
    corner = anchor;
    const LocateAlignment alignment = dimension->GetValueTextLocateOrigin();
    if (alignment == LocateBottomLeft)
        return;
    const double width = text->totalWidth;
    const double height = text->totalHeight;
    double x = anchor.X(), y = anchor.Y();
    switch (alignment) {
    case LocateBottomCenter:
    case LocateMiddleCenter:
    case LocateTopCenter:
        x -= width / 2.0;
        break;
    case LocateBottomRight:
    case LocateMiddleRight:
    case LocateTopRight:
        x -= width;
        break;
    default:
        break;
    }
    switch (alignment) {
    case LocateMiddleLeft:
    case LocateMiddleCenter:
    case LocateMiddleRight:
        y -= height / 2.0;
        break;
    case LocateTopLeft:
    case LocateTopCenter:
    case LocateTopRight:
        y -= height;
        break;
    default:
        break;
    }
    corner = gp_Pnt2d(x, y).Rotated(anchor, angle * PI180);
}

// Builds a closed outline of five points, the first repeated. A box thinner than the tolerance
// either way gives 0 and leaves the caller's points untouched.
int DimensionTool::GetDimValueTextRectangle(const Dimension2dFeatureBase* dimension, TColgp_SequenceOfPnt2d& points)
{
    // The value -1.0 means no new measurement, as in the dimension updates, so the stored text is
    // what gets sized.
    const DimensionText text(-1.0, gp_Pnt2d(0.0, 0.0), dimension);
    const double width = text.totalWidth;
    const double height = text.totalHeight;
    if (width < POINT_TOLERANCE || height < POINT_TOLERANCE)
        return 0;
    const double angle = dimension->GetValueTextAngle();
    gp_Pnt2d corner;
    GetTextPosLeftBottomPnt(&text, angle, corner, dimension);
    // Each side is drawn in by a quarter of the text height: a text height of 4 turns a 20 by 5
    // box into 18 by 3.
    const double m = dimension->GetValueTextHeight() * 0.25;
    const double radians = angle * PI180;
    const gp_Pnt2d corners[4] = {
        gp_Pnt2d(corner.X() + m, corner.Y() + m).Rotated(corner, radians),
        gp_Pnt2d(corner.X() + width - m, corner.Y() + m).Rotated(corner, radians),
        gp_Pnt2d(corner.X() + width - m, corner.Y() + height - m).Rotated(corner, radians),
        gp_Pnt2d(corner.X() + m, corner.Y() + height - m).Rotated(corner, radians),
    };
    points.Clear();
    for (const gp_Pnt2d& p : corners)
        points.Append(p);
    points.Append(corners[0]);
    return 1;
}

// Returns which pieces of the arc remain: 1 for the piece up to the box, 3 for the piece after it,
// 2 for both, 0 for no cut, -1 when both ends are in the box. Angles of pieces not reported stay
// unwritten. An arc from 0 to 90 crossing at 40 and 50 leaves 0 to 40 and 50 to 90.
int DimensionTool::SeparateArcByBox(const gp_Pnt2d& centre, double radius, double startAngle, double endAngle,
    const gp_Pnt2d& box1, const gp_Pnt2d& box2, const gp_Pnt2d& box3, const gp_Pnt2d& box4,
    double& start1, double& end1, double& start2, double& end2)
{
    TColgp_SequenceOfPnt2d polygon;
    polygon.Append(box1);
    polygon.Append(box2);
    polygon.Append(box3);
    polygon.Append(box4);
    const gp_Pnt2d startPoint = GeometryTool::MovePoint(centre, radius, startAngle);
    const gp_Pnt2d endPoint = GeometryTool::MovePoint(centre, radius, endAngle);
    // Unlike the segment cut, a point on the outline counts as inside.
    const bool startInside = GeometryTool::JudgePointInPolygon(polygon, startPoint) != 0;
    const bool endInside = GeometryTool::JudgePointInPolygon(polygon, endPoint) != 0;
    if (startInside && endInside)
        return -1;

    const gp_Pnt2d edges[5] = {box1, box2, box3, box4, box1};
    gp_Pnt2d crossings[2];
    int count = 0;
    for (int i = 0; i < 4 && count < 2; ++i) {
        gp_Pnt2d first, second;
        const int found =
            GeometryTool::GetIntersectionPointOnArcLine(centre, radius, startAngle, endAngle, edges[i], edges[i + 1],
                first, second);
        if (found == 1) {
            crossings[count++] = first;
        } else if (found >= 2) {
            crossings[0] = first;
            crossings[1] = second;
            count = 2;
        }
    }
    auto angleOf = [&](const gp_Pnt2d& p) {
        return GeometryTool::CorrectAngle(GeometryTool::RadianToDegree(std::atan2(p.Y() - centre.Y(), p.X() - centre.X())));
    };

    if (count == 0)
        return 0;
    if (count == 1) {
        const double t = angleOf(crossings[0]);
        if (endInside) {
            start1 = startAngle;
            end1 = t;
            return 1;
        }
        if (startInside) {
            start2 = t;
            end2 = endAngle;
            return 3;
        }
        // One crossing with both ends outside is a touch on the outline, which removes nothing.
        return 0;
    }

    const double t1 = angleOf(crossings[0]);
    const double t2 = angleOf(crossings[1]);
    // Crossings come in box edge order, so they are sorted by their sweep from the start angle.
    // From 350, a crossing at 355 is 5 degrees on and one at 10 is 20 on, though 10 is the smaller
    // number.
    const bool firstReachedFirst =
        GeometryTool::CorrectAngle(t1 - startAngle) <= GeometryTool::CorrectAngle(t2 - startAngle);
    start1 = startAngle;
    end1 = firstReachedFirst ? t1 : t2;
    start2 = firstReachedFirst ? t2 : t1;
    end2 = endAngle;
    return 2;
}
