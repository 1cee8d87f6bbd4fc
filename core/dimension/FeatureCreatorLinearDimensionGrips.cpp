// Grip updates of linear and parallel dimensions: one handle moves, the stored geometry follows
// and the dimension is computed again.
#include "FeatureCreator.h"

#include "FeatureHelpers.h"
#include "GeometryTool.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "Tolerance.h"

#include <ElCLib.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Line.hxx>
#include <gp_Lin2d.hxx>

#include <cmath>
#include <initializer_list>

namespace {

// The line is unbounded both ways, so crossings and sides count behind the point as well; the
// angle is in degrees.
Handle(Geom2d_Line) LineThrough(const gp_Pnt2d& point, double angle)
{
    return new Geom2d_Line(point, GeometryTool::GetDir2d(angle));
}

// 0 on the line through the point along the angle, 1 left of it, 2 right.
int SideOf(const gp_Pnt2d& through, double angle, const gp_Pnt2d& point)
{
    return GeometryTool::GetPointSideOfCurve(LineThrough(through, angle), point);
}

// The first crossing of two lines, found as the dimension line's end is.
bool CrossLines(const gp_Pnt2d& p, double angleP, const gp_Pnt2d& q, double angleQ, gp_Pnt2d& crossing)
{
    // Parallel lines have no crossing point, and the callers then refuse the move before changing
    // the geometry.
    Geom2dAPI_InterCurveCurve intersection(LineThrough(p, angleP), LineThrough(q, angleQ), INTERSECTION_TOLERANCE);
    if (intersection.NbPoints() < 1)
        return false;
    crossing = intersection.Point(1);
    return true;
}

// The foot may lie behind `through`, since the line has no ends.
gp_Pnt2d Foot(const gp_Pnt2d& point, const gp_Pnt2d& through, double angle)
{
    const gp_Lin2d line(through, GeometryTool::GetDir2d(angle));
    return ElCLib::Value(ElCLib::Parameter(line, point), line);
}

// The projection length and angle that carry the point to the crossing; the angle stays
// `fallback` when the two coincide.
void StoreProjection(LinearDimension2dFeature* d, const gp_Pnt2d& from, const gp_Pnt2d& crossing, double fallback)
{
    // The length has no sign, so a crossing on the other side shows in the angle: from (0, 0) to
    // (0, -5) gives length 5 and angle 270.
    const double length = from.Distance(crossing);
    d->SetProjectionLength(length);
    d->SetProjectionAngle(length > POINT_TOLERANCE ? GeometryTool::GetAngleFromXAxis(from, crossing) : fallback);
}

// Measures anew without a new setting, and starts from the stored text position.
int Recompute(LinearDimension2dFeature* d)
{
    return FeatureCreator::UpdateLinearDimensionFeature(d, 1, nullptr, 0);
}

// The dimension's stored geometry and the new points are finite (a damaged record may not be).
bool IsUsable(const LinearDimension2dFeature* d, std::initializer_list<gp_Pnt2d> points)
{
    if (!d || !IsFinitePoint(d->GetStartPoint()) || !IsFinitePoint(d->GetEndPoint()) ||
        !std::isfinite(d->GetProjectionLength()) || !std::isfinite(d->GetProjectionAngle()) ||
        !std::isfinite(d->GetDimensionAngle()))
        return false;
    for (const gp_Pnt2d& p : points) {
        if (!IsFinitePoint(p))
            return false;
    }
    return true;
}

} // namespace

// Moves the end point and turns the projection lines while the start stays. A point on the start's
// projection line is refused, as both projection lines would coincide and leave nothing to
// measure.
int FeatureCreator::UpdateLinearDimensionFeature(LinearDimension2dFeature* dimension, const gp_Pnt2d& point,
    double projectionAngle)
{
    if (!IsUsable(dimension, {point}) || !std::isfinite(projectionAngle))
        return 0;
    const gp_Pnt2d start = dimension->GetStartPoint();
    const double oldAngle = dimension->GetProjectionAngle();
    const double newAngle = GeometryTool::CorrectAngle(projectionAngle);
    const int newSide = SideOf(start, newAngle, point);
    if (newSide == 0)
        return 0;
    // The old side is taken with the old angle and the stored end, so this test has to run before
    // the setters.
    if (SideOf(start, oldAngle, dimension->GetEndPoint()) != newSide)
        dimension->TurnDimLine();
    dimension->SetPoint(start, point);
    dimension->SetProjectionAngle(newAngle);
    return Recompute(dimension);
}

// The dimension line stays and the projection from the new start is fitted to it. With a line at y
// = 20 and upright projection, moving the start to (5, 8) crosses at (5, 20) and stores length 12.
int FeatureCreator::UpdateLinearDimensionFeatureByStartPoint(LinearDimension2dFeature* dimension,
    const gp_Pnt2d& point)
{
    if (!IsUsable(dimension, {point}))
        return 0;
    const gp_Pnt2d start = dimension->GetStartPoint();
    const gp_Pnt2d end = dimension->GetEndPoint();
    const double projectionAngle = dimension->GetProjectionAngle();
    const int newSide = SideOf(point, projectionAngle, end);
    if (newSide == 0)
        return 0;
    gp_Pnt2d p1, p2;
    // Taken from the old geometry, before the start moves, since p1 fixes the line that has to
    // stay.
    dimension->GetDimensionLinePoint(p1, p2);
    gp_Pnt2d crossing;
    if (!CrossLines(point, projectionAngle, p1, dimension->GetDimensionAngle(), crossing))
        return 0;
    // The dimension line is turned when the move carries the start past the end, seen across the
    // projection direction.
    if (SideOf(start, projectionAngle, end) != newSide)
        dimension->TurnDimLine();
    dimension->SetStartPoint(point);
    StoreProjection(dimension, point, crossing, projectionAngle);
    return Recompute(dimension);
}

// Both measured points are replaced and the dimension line keeps its place, so the projection
// length is found again from the new start.
int FeatureCreator::UpdateLinearDimensionFeatureByStartAndEndPoint(LinearDimension2dFeature* dimension,
    const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    if (!IsUsable(dimension, {start, end}) || start.Distance(end) <= POINT_TOLERANCE)
        return 0;
    const double projectionAngle = dimension->GetProjectionAngle();
    gp_Pnt2d p1, p2;
    dimension->GetDimensionLinePoint(p1, p2);
    gp_Pnt2d crossing;
    if (!CrossLines(start, projectionAngle, p1, dimension->GetDimensionAngle(), crossing))
        return 0;
    if (SideOf(dimension->GetStartPoint(), projectionAngle, dimension->GetEndPoint()) !=
        SideOf(start, projectionAngle, end))
        dimension->TurnDimLine();
    dimension->SetPoint(start, end);
    StoreProjection(dimension, start, crossing, projectionAngle);
    return Recompute(dimension);
}

// The start takes its side of the dimension line along: projection length and angle are not
// touched, so with an upright length of 20 a start moved from y = 0 to y = 5 lifts the line from
// 20 to 25.
int FeatureCreator::UpdateLinearDimensionFeatureByStartAndDimStartPoint(LinearDimension2dFeature* dimension,
    const gp_Pnt2d& point)
{
    if (!IsUsable(dimension, {point}))
        return 0;
    const gp_Pnt2d end = dimension->GetEndPoint();
    const double projectionAngle = dimension->GetProjectionAngle();
    if (point.Distance(end) <= POINT_TOLERANCE)
        return 0;
    const int newSide = SideOf(point, projectionAngle, end);
    if (newSide == 0)
        return 0;
    if (SideOf(dimension->GetStartPoint(), projectionAngle, end) != newSide)
        dimension->TurnDimLine();
    dimension->SetStartPoint(point);
    return Recompute(dimension);
}

// The end and its end of the dimension line move by the same step. As the stored length belongs to
// the start, the shifted line is crossed with the start's projection line: lifting the end by 5
// takes a line at y = 20 to 25, and a start at (0, 0) gets length 25.
int FeatureCreator::UpdateLinearDimensionFeatureByEndAndDimEndPoint(LinearDimension2dFeature* dimension,
    const gp_Pnt2d& point)
{
    if (!IsUsable(dimension, {point}))
        return 0;
    const gp_Pnt2d start = dimension->GetStartPoint();
    const gp_Pnt2d end = dimension->GetEndPoint();
    const double projectionAngle = dimension->GetProjectionAngle();
    if (point.Distance(start) <= POINT_TOLERANCE)
        return 0;
    gp_Pnt2d p1, p2;
    if (!dimension->GetDimensionLinePoint(p1, p2))
        return 0;
    // The old line end shifted by the drag; the new dimension line runs through it at the
    // unchanged angle.
    const gp_Pnt2d movedEnd(p2.X() + point.X() - end.X(), p2.Y() + point.Y() - end.Y());
    const int newSide = SideOf(start, projectionAngle, point);
    if (newSide == 0)
        return 0;
    gp_Pnt2d crossing;
    if (!CrossLines(movedEnd, dimension->GetDimensionAngle(), start, projectionAngle, crossing))
        return 0;
    if (SideOf(start, projectionAngle, end) != newSide)
        dimension->TurnDimLine();
    dimension->SetEndPoint(point);
    StoreProjection(dimension, start, crossing, projectionAngle);
    return Recompute(dimension);
}

// Just the part of the drag along the projection direction counts: from start (0, 0) at 90
// degrees, a drag to (7, 12) gives length 12.
int FeatureCreator::UpdateLinearDimensionFeatureByDimStartPoint(LinearDimension2dFeature* dimension,
    const gp_Pnt2d& point)
{
    if (!IsUsable(dimension, {point}))
        return 0;
    const gp_Pnt2d start = dimension->GetStartPoint();
    const gp_Pnt2d foot = Foot(point, start, dimension->GetProjectionAngle());
    const double length = start.Distance(foot);
    dimension->SetProjectionLength(length);
    dimension->SetProjectionAngle(length > POINT_TOLERANCE ? GeometryTool::GetAngleFromXAxis(start, foot) : 0.0);
    // The start is passed back unchanged; the call serves for its checks and the recomputation
    // with the projection just stored. If it fails, that projection remains in the feature.
    return UpdateLinearDimensionFeatureByStartPoint(dimension, start);
}

// The drag is reduced to the end's projection line, and the dimension line through that foot is
// then carried over to the start, where the projection is stored.
int FeatureCreator::UpdateLinearDimensionFeatureByDimEndPoint(LinearDimension2dFeature* dimension,
    const gp_Pnt2d& point)
{
    if (!IsUsable(dimension, {point}))
        return 0;
    const gp_Pnt2d start = dimension->GetStartPoint();
    const gp_Pnt2d end = dimension->GetEndPoint();
    const double projectionAngle = dimension->GetProjectionAngle();
    gp_Pnt2d p1, p2;
    dimension->GetDimensionLinePoint(p1, p2);
    if (point.Distance(p1) <= POINT_TOLERANCE)
        return 0;
    const gp_Pnt2d foot = Foot(point, end, projectionAngle);
    if (foot.Distance(start) <= POINT_TOLERANCE)
        return 0;
    // The sense of the direction does not alter the crossing of unbounded lines, but it becomes
    // the stored angle if the crossing falls on the start.
    const double direction =
        end.Distance(foot) > POINT_TOLERANCE ? GeometryTool::GetAngleFromXAxis(end, foot) : projectionAngle;
    gp_Pnt2d crossing;
    if (!CrossLines(foot, dimension->GetDimensionAngle(), start, direction, crossing))
        return 0;
    StoreProjection(dimension, start, crossing, direction);
    return Recompute(dimension);
}

// A nonzero `start` moves the start point, otherwise the end. The dimension line stays parallel to
// the measured segment, so its angle and the projection angle turn together.
int FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(ParallelDimension2dFeature* dimension,
    const gp_Pnt2d& point, int start)
{
    if (!IsUsable(dimension, {point}))
        return 0;
    const gp_Pnt2d oldStart = dimension->GetStartPoint();
    const gp_Pnt2d oldEnd = dimension->GetEndPoint();
    const double projectionAngle = dimension->GetProjectionAngle();
    gp_Pnt2d p1, p2;
    // Both line ends have to be known before the change, because the old p2 sets the new
    // projection length.
    if (!dimension->GetDimensionLinePoint(p1, p2) || p1.Distance(p2) <= POINT_TOLERANCE)
        return 0;
    const gp_Pnt2d newStart = start ? point : oldStart;
    const gp_Pnt2d newEnd = start ? oldEnd : point;
    if (newStart.Distance(newEnd) <= POINT_TOLERANCE)
        return 0;

    const double oldDirection = GeometryTool::GetAngleFromXAxis(oldStart, oldEnd);
    const double newDirection = GeometryTool::GetAngleFromXAxis(newStart, newEnd);
    // The projection lines turn with the segment, and over when the moving point passes to the
    // other side of the line through the fixed point and the dimension line's end.
    int passes = 0;
    if (start) {
        // For a moving start the side is judged across the projection line through the fixed end.
        passes = SideOf(oldEnd, projectionAngle, oldStart) != SideOf(oldEnd, projectionAngle, point);
    } else if (oldStart.Distance(p2) > POINT_TOLERANCE) {
        const double toP2 = GeometryTool::GetAngleFromXAxis(oldStart, p2);
        passes = SideOf(oldStart, toP2, oldEnd) != SideOf(oldStart, toP2, point);
    }
    // A segment turning from 0 to 30 takes a projection angle of 90 to 120, or to 300 if the point
    // passed over.
    const double newProjectionAngle = projectionAngle + (newDirection - oldDirection) + (passes ? 180.0 : 0.0);
    const gp_Lin2d measured(newStart, GeometryTool::GetDir2d(newDirection));

    dimension->SetPoint(newStart, newEnd);
    dimension->SetDimensionAngle(newDirection);
    dimension->SetProjectionAngle(newProjectionAngle);
    // The distance from the old line end square to the new measured line: with p2 at (10, 20) and
    // a segment along y = 0 it is 20.
    dimension->SetProjectionLength(measured.Distance(p2));
    return Recompute(dimension);
}

// The projection is fitted to the old dimension line first; the line then takes the direction of
// the new segment, so it turns about the new crossing.
int FeatureCreator::UpdateParallelDimensionFeatureByStartAndEndPoint(ParallelDimension2dFeature* dimension,
    const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    if (!IsUsable(dimension, {start, end}) || start.Distance(end) <= POINT_TOLERANCE)
        return 0;
    const double projectionAngle = dimension->GetProjectionAngle();
    gp_Pnt2d p1, p2;
    if (!dimension->GetDimensionLinePoint(p1, p2) || p1.Distance(p2) <= POINT_TOLERANCE)
        return 0;
    gp_Pnt2d crossing;
    if (!CrossLines(start, projectionAngle, p1, GeometryTool::GetAngleFromXAxis(p1, p2), crossing))
        return 0;
    dimension->SetPoint(start, end);
    StoreProjection(dimension, start, crossing, projectionAngle);
    dimension->SetDimensionAngle(GeometryTool::GetAngleFromXAxis(start, end));
    return Recompute(dimension);
}

// Either end of the dimension line may be dragged, and both cases end in a foot on the start's
// side, where length and angle are stored.
int FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(ParallelDimension2dFeature* dimension,
    const gp_Pnt2d& point, int start)
{
    if (!IsUsable(dimension, {point}))
        return 0;
    const gp_Pnt2d s = dimension->GetStartPoint();
    const double projectionAngle = dimension->GetProjectionAngle();
    gp_Pnt2d foot;
    if (start) {
        foot = Foot(point, s, projectionAngle);
    } else {
        gp_Pnt2d p1, p2;
        if (!dimension->GetDimensionLinePoint(p1, p2))
            return 0;
        const gp_Pnt2d endFoot = Foot(point, dimension->GetEndPoint(), projectionAngle);
        // Carries the end's shift over to the start: with p1 (0, 20), p2 (40, 20) and an end foot
        // at (40, 26) the foot becomes (0, 26).
        foot.SetCoord(p1.X() + endFoot.X() - p2.X(), p1.Y() + endFoot.Y() - p2.Y());
    }
    // A dimension line through the start point leaves no projection direction.
    if (foot.Distance(s) <= POINT_TOLERANCE)
        return 0;
    dimension->SetProjectionLength(s.Distance(foot));
    dimension->SetProjectionAngle(GeometryTool::GetAngleFromXAxis(s, foot));
    // The start is passed as its own new position, so the segment and the projection angle do not
    // turn; the call sets the length square to the segment and recomputes.
    return UpdateParallelDimensionFeatureByStartOrEndPoint(dimension, s, 1);
}

// Swings the end about the start, so the measured length stays the same. The turn is relative to
// the stored angle: from 0 to 90, an end at (10, 0) around (0, 0) goes to (0, 10).
int FeatureCreator::UpdateParallelDimensionFeatureByDimensionAngle(ParallelDimension2dFeature* dimension,
    double angle)
{
    // The empty list means that just the stored geometry is checked, since no new point comes in.
    if (!IsUsable(dimension, {}) || !std::isfinite(angle))
        return 0;
    // Has to be worked out before SetDimensionAngle, which overwrites the old angle it starts
    // from.
    const double turn = (angle - dimension->GetDimensionAngle()) * PI180;
    dimension->SetEndPoint(dimension->GetEndPoint().Rotated(dimension->GetStartPoint(), turn));
    dimension->SetDimensionAngle(angle);
    return Recompute(dimension);
}
