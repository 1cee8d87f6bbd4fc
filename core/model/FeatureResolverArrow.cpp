/*
 * Turns an arrowhead into the plain features that draw it, and shortens lines and arcs so that
 * they stop at the back of a head. ResolveArrowFeature picks the shape by arrow type. Each shape
 * is built around the arrow's point and turned by its angle, and the filled kinds pass their
 * outline on to ResolveFilledArrow. The features handed to the callback are locals, so their
 * addresses are good only during the call. CutLineByArrow and CutArcByArrow change the caller's
 * end point or angle in place and answer 0 when the head leaves nothing to draw.
 */
#include "FeatureResolver.h"

#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "Circle2dFeature.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "Tolerance.h"

#include <TColgp_SequenceOfPnt2d.hxx>

#include <cmath>
#include <initializer_list>

namespace {

// A polyline with the arrow's common part through the points turned about the tip by the
// arrow's angle. Points too close for the polyline's rule leave it empty; it is handed over
// all the same.
void MakeHeadPolyline(const Arrow2dFeature* arrow, std::initializer_list<gp_Pnt2d> points,
    Polyline2dFeature& polyline)
{
    const gp_Pnt2d& tip = arrow->GetPoint();
    // Arrow angles are in degrees, while Rotated takes radians.
    const double angle = arrow->GetAngle() * PI180;
    TColgp_SequenceOfPnt2d turned;
    for (const gp_Pnt2d& p : points)
        turned.Append(p.Rotated(tip, angle));
    polyline.CopyBase(arrow);
    polyline.SetPointArray(turned);
}

double ArrowCutLength(const Arrow2dFeature* arrow)
{
    // The closed triangle reaches three sizes back from its tip; the square and the circle are
    // centred on the point and reach back half a size. Size 2 gives 6 for the triangle and 1 for
    // the others.
    return arrow->GetArrowType() == ArrowClosedTriangle ? 3.0 * arrow->GetSize() : arrow->GetSize() / 2.0;
}

bool IsCuttingArrow(ArrowType type)
{
    // For the other kinds the line runs on to the arrow's point. A kind added here also needs its
    // length in ArrowCutLength, which treats all but the closed triangle as centred on the point.
    return type == ArrowClosedTriangle || type == ArrowSquare || type == ArrowCircleCut;
}

} // namespace

int FeatureResolver::ResolveArrowFeature(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    // A size read from a damaged record draws nothing, as no arrowhead does.
    if (!Arrow2dFeature::IsArrowSize(arrow->GetSize()))
        return 0;
    switch (arrow->GetArrowType()) {
    case ArrowSquare:
    case ArrowFilledSquare:
        return ResolveBoxArrow(drawing, arrow, proc, user1, user2);
    case ArrowCircleCut:
    case ArrowCircle:
    case ArrowFilledCircle:
        return ResolveDotArrow(drawing, arrow, proc, user1, user2);
    case ArrowIntegral:
        return ResolveIntegralArrow(drawing, arrow, proc, user1, user2);
    case ArrowSlash:
        return ResolveSlashArrow(drawing, arrow, proc, user1, user2);
    case ArrowClosedTriangle:
    case ArrowFilledTriangle:
    case ArrowOpen:
    case ArrowClosedTriangleUncut:
        return ResolveArrowArrow(drawing, arrow, proc, user1, user2);
    // ArrowNone and unknown codes end here without a call to the callback.
    default:
        return 0;
    }
}

int FeatureResolver::ResolveArrowArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    const gp_Pnt2d& p = arrow->GetPoint();
    const double L = 3.0 * arrow->GetSize();
    const double H = arrow->GetSize() / 2.0;
    // The head is laid out pointing along +x, with the tip on the arrow's point. Size 2 at (10, 5)
    // gives L = 6 and H = 1, so the back corners are (4, 4) and (4, 6) before the turn.
    const gp_Pnt2d lower(p.X() - L, p.Y() - H), upper(p.X() - L, p.Y() + H);
    Polyline2dFeature polyline;
    // The open kind is two strokes meeting at the tip; the others repeat the first corner to close
    // the triangle, which the filled kind needs as a region outline.
    if (arrow->GetArrowType() == ArrowOpen)
        MakeHeadPolyline(arrow, {lower, p, upper}, polyline);
    else
        MakeHeadPolyline(arrow, {lower, p, upper, lower}, polyline);
    if (arrow->GetArrowType() == ArrowFilledTriangle)
        return ResolveFilledArrow(drawing, arrow, &polyline, proc, user1, user2);
    return proc(drawing, &polyline, user1, user2);
}

int FeatureResolver::ResolveBoxArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    const gp_Pnt2d& p = arrow->GetPoint();
    const double h = arrow->GetSize() / 2.0;
    // The square is centred on the point and its side is the arrow size: size 2 at (10, 5) has
    // corners at x 9 and 11, y 4 and 6. The first corner is repeated at the end to close it.
    const gp_Pnt2d first(p.X() + h, p.Y() + h);
    Polyline2dFeature polyline;
    MakeHeadPolyline(
        arrow,
        {first, gp_Pnt2d(p.X() + h, p.Y() - h), gp_Pnt2d(p.X() - h, p.Y() - h), gp_Pnt2d(p.X() - h, p.Y() + h), first},
        polyline);
    if (arrow->GetArrowType() == ArrowFilledSquare)
        return ResolveFilledArrow(drawing, arrow, &polyline, proc, user1, user2);
    return proc(drawing, &polyline, user1, user2);
}

int FeatureResolver::ResolveDotArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    // The arrow's angle is not used, since a circle looks the same however it is turned.
    Circle2dFeature circle;
    circle.CopyBase(arrow);
    circle.SetCenterPoint(arrow->GetPoint());
    // Out of range the circle keeps its default radius.
    circle.SetRadius(arrow->GetSize() / 2.0);
    if (arrow->GetArrowType() == ArrowFilledCircle)
        return ResolveFilledArrow(drawing, arrow, &circle, proc, user1, user2);
    return proc(drawing, &circle, user1, user2);
}

int FeatureResolver::ResolveIntegralArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    const gp_Pnt2d& p = arrow->GetPoint();
    const double a = arrow->GetAngle();
    // Each quarter arc has a chord of r times the square root of 2, so this radius makes the chord
    // equal to the arrow size.
    const double r = arrow->GetSize() / std::sqrt(2.0);
    const gp_Vec2d u(std::cos(a * PI180), std::sin(a * PI180));

    // The two quarters meet at the arrow's point with a common tangent and form an S. With angle
    // 0, r = 1 and the point at (0, 0), the first runs from (1, 1) to (0, 0) about (1, 0), and the
    // second from (-1, -1) to (0, 0) about (-1, 0).
    Arc2dFeature first;
    first.CopyBase(arrow);
    first.SetCenterPoint(p.Translated(r * u));
    first.SetRadius(r);
    // The sums can pass a full turn, as 300 + 90 does, so they are brought back by CorrectAngle.
    first.SetStartAngle(GeometryTool::CorrectAngle(a + 90.0));
    first.SetEndAngle(GeometryTool::CorrectAngle(a + 180.0));
    first.SetDirection(ArcDirectionCounterClockwise);
    const int firstResult = proc(drawing, &first, user1, user2);

    // The second quarter is handed over whatever the first call answered.
    Arc2dFeature second;
    second.CopyBase(arrow);
    second.SetCenterPoint(p.Translated(-r * u));
    second.SetRadius(r);
    second.SetStartAngle(GeometryTool::CorrectAngle(a + 270.0));
    second.SetEndAngle(GeometryTool::CorrectAngle(a));
    second.SetDirection(ArcDirectionCounterClockwise);
    const int secondResult = proc(drawing, &second, user1, user2);
    // Only the lowest bit survives: the result is 1 when both answers are odd and 0 otherwise.
    return (firstResult & 1) & secondResult;
}

int FeatureResolver::ResolveSlashArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    const gp_Pnt2d& p = arrow->GetPoint();
    const double s = arrow->GetSize();
    const double a = (arrow->GetAngle() + 45.0) * PI180;
    // The stroke leans 45 degrees from the arrow's direction and reaches one size to each side of
    // the point, so its full length is twice the size.
    const gp_Vec2d d(s * std::cos(a), s * std::sin(a));
    Line2dFeature line;
    line.CopyBase(arrow);
    line.SetPoint(p.Translated(-d), p.Translated(d));
    return proc(drawing, &line, user1, user2);
}

int FeatureResolver::ResolveFilledArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
    const Feature2dBase* outline, FeatureEnumerateProc proc, void* user1,
    void* user2)
{
    // The hatch takes the place of the outline, which is not handed over separately. The region
    // must outlive the callback, because the hatch is given its address.
    Region2dFeature region;
    region.CopyBase(arrow);
    region.AddFeature(outline);
    Hatch2dFeature hatch;
    hatch.SetHatchType(HatchFeatureTypeSolid);
    hatch.SetOuterRegion(&region);
    hatch.CopyBase(arrow);
    return proc(drawing, &hatch, user1, user2);
}

int FeatureResolver::CutLineByArrow(const Arrow2dFeature* arrow, gp_Pnt2d& end, const gp_Pnt2d& other)
{
    // Points this close give no usable direction, and the division by length below would be
    // unsound; the end stays where it is.
    if (end.Distance(other) <= POINT_TOLERANCE)
        return 1;
    if (!IsCuttingArrow(arrow->GetArrowType()))
        return 1;
    const double d = ArrowCutLength(arrow);
    const double length = end.Distance(other);
    // A line exactly as long as the head counts as covered. The negated test also sends a NaN
    // length here, and the end is left unchanged.
    if (!(length > d))
        return 0;
    // Moves the end towards the other point by d. A closed triangle of size 1 on a line from (0,
    // 0) to (10, 0) gives d = 3 and a new end at (3, 0).
    end.Translate(gp_Vec2d(end, other).Multiplied(d / length));
    return 1;
}

int FeatureResolver::CutArcByArrow(const Arrow2dFeature* arrow, double radius, double& startAngle, double& endAngle,
    int atStart)
{
    const ArrowType type = arrow->GetArrowType();
    if (!IsCuttingArrow(type) || arrow->GetSize() <= POINT_TOLERANCE)
        return 1;
    double h = 0.0, v = 0.0;
    Arrow2dFeature::GetArrowHorizonVerticalSize(type, arrow->GetSize(), h, v);
    // The head's length along the arc becomes an angle in degrees at the arc's centre; h equal to
    // the radius gives 45.
    const double delta = std::fabs(std::atan2(h, radius)) / PI180;
    // The sweep is measured counterclockwise from start to end, across zero if need be: 350 to 20
    // is a sweep of 30. When it does not exceed delta, both angles stay as they were.
    if (!(GeometryTool::CorrectAngle(endAngle - startAngle) > delta))
        return 0;
    // With a start of 350 and a delta of 15 the new start is 5, not 365.
    if (atStart)
        startAngle = GeometryTool::CorrectAngle(startAngle + delta);
    else
        endAngle = GeometryTool::CorrectAngle(endAngle - delta);
    return 1;
}
