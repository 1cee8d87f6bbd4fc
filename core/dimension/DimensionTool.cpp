/*
 * Computes reading angles, bounding boxes and line cuts as plain 2D geometry, with no state kept
 * between calls. IsReverseDimAngle decides whether a text would stand on its head, and
 * ColectionDimAngle acts on that answer. GetOffsetSquare gives its corners in order around the
 * box, which is the order SeparateLineByBox needs to build the edges. Angles come in as degrees
 * and become radians inside the functions that rotate points.
 */
#include "DimensionTool.h"

#include "GeometryTool.h"
#include "Tolerance.h"

#include <Bnd_Box2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <cmath>
#include <cstdlib>

int DimensionTool::IsReverseDimAngle(double angle)
{
    // The lower bound is open and the upper one closed, so 90 keeps its direction while 270 is
    // turned: of two vertical texts exactly one counts as reversed.
    return ((angle - 90.0) * PI180 > ANGLE_TOLERANCE && (angle - 270.0) * PI180 <= ANGLE_TOLERANCE) ? 1 : 0;
}

int DimensionTool::ColectionDimAngle(double& a, double& b, int follow)
{
    a = GeometryTool::CorrectAngle(a);
    int turned = 0;
    // The test does not normalise, so a must be normalised before it. Here 270 becomes 90 and 135
    // becomes 315; either branch stays within one turn.
    if (IsReverseDimAngle(a)) {
        a = a >= 180.0 ? a - 180.0 : a + 180.0;
        if (follow)
            b = a;
        turned = 1;
    }
    b = GeometryTool::CorrectAngle(b);
    return turned;
}

void DimensionTool::GetMaxBoxHoldAngelBox(double angle, const gp_Pnt2d& c1, const gp_Pnt2d& c2, const gp_Pnt2d& c3,
    const gp_Pnt2d& c4, gp_Pnt2d& origin, double& width, double& height)
{
    const double radians = angle * PI180;
    Bnd_Box2d box;
    box.SetGap(0.0);
    box.Add(c1);
    box.Add(c2.Rotated(c1, radians));
    box.Add(c3.Rotated(c1, radians));
    box.Add(c4.Rotated(c1, radians));
    double xMin, yMin, xMax, yMax;
    box.Get(xMin, yMin, xMax, yMax);
    origin.SetCoord(xMin, yMin);
    width = xMax - xMin;
    height = yMax - yMin;
}

void DimensionTool::GetOffsetSquare(const gp_Pnt2d& point, double angle, double width, double height, double offset,
    gp_Pnt2d& c1, gp_Pnt2d& c2, gp_Pnt2d& c3, gp_Pnt2d& c4)
{
    const double radians = angle * PI180;
    // c1 is written before point is read again and is then the pivot, so c1 must not be the same
    // object as point.
    c1.SetCoord(point.X() - offset, point.Y() - offset);
    c2 = gp_Pnt2d(point.X() + width + offset, point.Y() - offset).Rotated(c1, radians);
    c3 = gp_Pnt2d(point.X() + width + offset, point.Y() + height + offset).Rotated(c1, radians);
    c4 = gp_Pnt2d(point.X() - offset, point.Y() + height + offset).Rotated(c1, radians);
}

int DimensionTool::SeparateLineByBox(const gp_Pnt2d& start, const gp_Pnt2d& end, const gp_Pnt2d& box1,
    const gp_Pnt2d& box2, const gp_Pnt2d& box3, const gp_Pnt2d& box4, gp_Pnt2d& a1,
    gp_Pnt2d& a2, gp_Pnt2d& b1, gp_Pnt2d& b2)
{
    TColgp_SequenceOfPnt2d polygon;
    polygon.Append(box1);
    polygon.Append(box2);
    polygon.Append(box3);
    polygon.Append(box4);
    // Strictly inside: a point on the outline does not count.
    const bool startInside = std::abs(GeometryTool::JudgePointInPolygon(polygon, start)) >= 2;
    const bool endInside = std::abs(GeometryTool::JudgePointInPolygon(polygon, end)) >= 2;
    if (startInside && endInside)
        return -1;

    const gp_Pnt2d edges[5] = {box1, box2, box3, box4, box1};
    gp_Pnt2d crossings[2];
    int count = 0;
    for (int i = 0; i < 4 && count < 2; ++i) {
        gp_Pnt2d crossing;
        if (GeometryTool::GetIntersectionPointOnLineLine(start, end, edges[i], edges[i + 1], crossing))
            crossings[count++] = crossing;
    }

    if (count == 0)
        return 0;
    // A single crossing splits the segment when one end is strictly inside; with neither end
    // inside, the segment counts as uncut.
    if (count == 1) {
        if (endInside) {
            a1 = start;
            a2 = crossings[0];
            return 1;
        }
        if (startInside) {
            b1 = crossings[0];
            b2 = end;
            return 3;
        }
        return 0;
    }

    a1 = start;
    b2 = end;
    // Crossings come in edge order, so the one nearer to start is picked to close the first piece.
    if (start.Distance(crossings[0]) <= start.Distance(crossings[1])) {
        a2 = crossings[0];
        b1 = crossings[1];
    } else {
        a2 = crossings[1];
        b1 = crossings[0];
    }
    const bool firstCollapsed = a1.Distance(a2) < POINT_TOLERANCE;
    const bool secondCollapsed = b1.Distance(b2) < POINT_TOLERANCE;
    if (firstCollapsed && secondCollapsed)
        return -1;
    if (firstCollapsed)
        return 3;
    if (secondCollapsed)
        return 1;
    return 2;
}
