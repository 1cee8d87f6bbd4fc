/*
 * Measures a horizontal, vertical or aligned distance and adds it to the drawing as a dimension.
 * Execute and DrawPreview take the same path: the first parameter decides whether two points, one
 * feature or two parallel lines supply a Measured pair, the value rows are read, and
 * BuildDimension lays the dimension line through the placement point. For two lines the pair
 * itself depends on the placement, so SearchTwoLines needs a reference point before anything can
 * be built. m_effectiveKind is the state kept between steps: Execute sets it from picked lines,
 * the preview leaves it alone, and set-up or a switch of the input clears it.
 */
#include "LinearDimension2dCommand.h"

#include "Circle2dFeature.h"
#include "CommandParameter.h"
#include "ConvertFeatureToGeom2d.h"
#include "DimensionCommandTool.h"
#include "DimensionSetting.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "MeasureTool.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Tolerance.h"

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_DYNCREATE(LinearDimension2dCommand, CommandBase)

namespace {

// An id names an input, not a row. Row 0 holds StartId, FeatureId or Feature1Id as alternatives
// and other rows come and go, so a row is looked up by id unless row 0 or the second input in row
// 1 is meant.
enum : int {
    StartId = 0,
    FeatureId = 1,
    EndId = 2,
    InputId = 3,
    TextId = 4,
    PositionId = 5,
    TextPointId = 6,
    PlacementId = 7,
    Feature1Id = 8,
    Feature2Id = 9
};
enum : int {
    KindLinear = 150,
    KindHorizontal = 151,
    KindVertical = 152,
    KindParallel = 153
};

// Handed to the DimensionCommandTool helpers so that they find this command's value rows; adding,
// updating, reading and prefilling must all use this one set.
constexpr DimensionValueIds kValueIds = {InputId, TextId, PositionId, TextPointId};
// Lines, polylines and circles.
constexpr DWORD kOneFeatureFilter = 14;
// Two picked lines count as parallel within this many radians.
constexpr double kParallelTolerance = 1e-4;

// Used both at set-up and when the first parameter switches back to the start point, so both ways
// give the same row. Only the parallel kind ties the end point to the start point as its base.
PointParameterItem EndItem(int kind)
{
    auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "終点", "");
    if (kind == KindParallel)
        end.SetBasePointItemId(StartId);
    return end;
}

// Not among the rows at set-up: OnSelectParameterItem inserts it when the two-line alternative is
// chosen.
FeatureParameterItem SecondLineItem()
{
    return DrawCommandTool::MakeFeatureItem(Feature2Id, "図形 2", "", DimensionCommandTool::kLineFilter);
}

// The measured points and the extension-line corrections of the two-feature search.
struct Measured {
    gp_Pnt2d p1;
    gp_Pnt2d p2;
    // 0 leaves the extension line as the setting has it, -1 suppresses it, and a positive value is
    // the stretch beside the picked line that must stay free. CorrectExtension turns these into
    // offsets.
    double c1 = 0;
    double c2 = 0;
};

// The "長さ寸法" row keeps kind 150 even when picked lines made it parallel, so both values have to be
// asked.
bool IsParallelKind(int kind, int effective)
{
    return kind == KindParallel || effective == KindParallel;
}

// --- One feature ---------------------------------------------------------------------------

// The segment of the polyline nearest the pick: its points, or false when there is none.
bool NearestSegment(const Polyline2dFeature& polyline, const gp_Pnt2d& pick, int& segment, gp_Pnt2d& a, gp_Pnt2d& b)
{
    const TColgp_SequenceOfPnt2d& points = polyline.GetPointArray();
    segment = GeometryTool::GetNearestSegment(points, pick);
    // Segments count from 0 but the sequence from 1, so segment s runs from point s + 1 to s + 2.
    // With 4 points, segment 2 uses points 3 and 4, and a segment 3 is refused because 5 exceeds
    // the length.
    if (segment < 0 || segment + 2 > points.Length())
        return false;
    a = points.Value(segment + 1);
    b = points.Value(segment + 2);
    return true;
}

// The diameter of a circle: horizontal or vertical by the row and the placement's direction,
// or for the parallel row the vertical one turned towards the placement.
void CircleDiameter(int kind, const Circle2dFeature& circle, const gp_Pnt2d* placement, Measured& m)
{
    const gp_Pnt2d& c = circle.GetCenterPoint();
    const double r = circle.GetRadius();
    // Without a placement, or with one on the centre, the angle stays 0 and the "長さ寸法" row gets
    // the horizontal diameter.
    double a = 0;
    if (placement != nullptr && placement->Distance(c) > POINT_TOLERANCE)
        a = GeometryTool::GetAngleFromXAxis(c, *placement);
    if (kind == KindParallel) {
        // The diameter ends up perpendicular to the direction of the placement, so the dimension
        // line can lie beside the circle. For a placement straight above, the turn is 90 degrees
        // and the lower point moves to the right of the centre, the upper one to the left.
        const double turn = GeometryTool::DegreeToRadian(a);
        m.p1 = gp_Pnt2d(c.X(), c.Y() - r).Rotated(c, turn);
        m.p2 = gp_Pnt2d(c.X(), c.Y() + r).Rotated(c, turn);
        return;
    }
    // A placement above or below the circle takes the horizontal diameter, one at its side the
    // vertical one: 90 degrees gives horizontal, 180 gives vertical. The fixed horizontal and
    // vertical rows ignore the angle.
    const bool upOrDown = (a >= 45 && a < 135) || (a >= 225 && a < 315) || a == 0;
    if (kind == KindHorizontal || (kind != KindVertical && upOrDown)) {
        m.p1 = gp_Pnt2d(c.X() - r, c.Y());
        m.p2 = gp_Pnt2d(c.X() + r, c.Y());
    } else {
        m.p1 = gp_Pnt2d(c.X(), c.Y() - r);
        m.p2 = gp_Pnt2d(c.X(), c.Y() + r);
    }
}

int MeasureOneFeature(int kind, const Feature2dBase& feature, const gp_Pnt2d& pick, const gp_Pnt2d* placement,
    Measured& m)
{
    switch (feature.GetFeatureType()) {
    case FeatureTypeLine:
        static_cast<const Line2dFeature&>(feature).GetPoint(m.p1, m.p2);
        return 1;
    case FeatureTypePolyline: {
        int segment = -1;
        // The pick point matters only here: it selects which segment of the polyline is measured.
        return NearestSegment(static_cast<const Polyline2dFeature&>(feature), pick, segment, m.p1, m.p2)
            ? 1
            : CommandStepUnchanged;
    }
    case FeatureTypeCircle:
        CircleDiameter(kind, static_cast<const Circle2dFeature&>(feature), placement, m);
        return 1;
    default:
        return CommandStepUnchanged;
    }
}

// No length in the row's direction: nothing to measure.
int CheckLength(int kind, const Measured& m)
{
    // The test looks along the measured direction only. Points (0,0) and (0,8) pass for a vertical
    // dimension but are refused for a horizontal one, whose value would be 0; the other rows need
    // only two distinct points.
    if (kind == KindHorizontal)
        return std::fabs(m.p1.X() - m.p2.X()) < POINT_TOLERANCE ? CommandStepUnchanged : 1;
    if (kind == KindVertical)
        return std::fabs(m.p1.Y() - m.p2.Y()) < POINT_TOLERANCE ? CommandStepUnchanged : 1;
    return m.p1.Distance(m.p2) < POINT_TOLERANCE ? CommandStepUnchanged : 1;
}

// --- Two features --------------------------------------------------------------------------

// One picked feature of the two-feature input: its copy in the active drawing with the pick
// point there, and its defining segment (a polyline's segment nearest the pick).
struct PickedLine {
    std::unique_ptr<Feature2dBase> feature;
    gp_Pnt2d pick;
    int segment = -1;
    gp_Pnt2d a;
    gp_Pnt2d b;
};

int ReadLine(const DrawCommandInputs& inputs, int id, PickedLine& line)
{
    // A state other than 1 goes back unchanged, so the caller can tell a pick still to come from a
    // refused one. The feature may be read only after state 1.
    const int state = inputs.Feature(id, line.feature, line.pick);
    if (state != 1)
        return state;
    switch (line.feature->GetFeatureType()) {
    case FeatureTypeLine:
        static_cast<const Line2dFeature&>(*line.feature).GetPoint(line.a, line.b);
        return 1;
    case FeatureTypePolyline:
        return NearestSegment(static_cast<const Polyline2dFeature&>(*line.feature), line.pick, line.segment, line.a,
                   line.b)
            ? 1
            : CommandStepUnchanged;
    case FeatureTypeInfiniteLine: {
        const auto& infinite = static_cast<const InfiniteLine2dFeature&>(*line.feature);
        line.a = infinite.GetPoint();
        // An infinite line has no ends, so a second point one unit along its direction stands in.
        // The pair a, b then carries position and direction, not a length.
        line.b = line.a.Translated(gp_Vec2d(infinite.GetDirection()));
        return 1;
    }
    case FeatureTypeSemiInfiniteLine: {
        const auto& ray = static_cast<const SemiInfiniteLine2dFeature&>(*line.feature);
        line.a = ray.GetPoint();
        line.b = line.a.Translated(gp_Vec2d(ray.GetDirection()));
        return 1;
    }
    default:
        return CommandStepUnchanged;
    }
}

// The "長さ寸法" row takes its direction from the line; the other rows want a line that suits
// them (a vertical one for horizontal dimensions, a horizontal one for vertical ones).
bool TakeLineDirection(int kind, int& effective, const PickedLine& line)
{
    // The absolute value makes the test independent of the sense in which a line was drawn: (0,0)
    // to (10,0) gives 0 and (10,0) to (0,0) gives pi, and both count as horizontal.
    const double v = std::fabs(std::atan2(line.b.Y() - line.a.Y(), line.b.X() - line.a.X()));
    const bool horizontal = v < ANGLE_TOLERANCE || std::fabs(v - M_PI) < ANGLE_TOLERANCE;
    const bool vertical = std::fabs(v - M_PI / 2) < ANGLE_TOLERANCE || std::fabs(v - 3 * M_PI / 2) < ANGLE_TOLERANCE;
    if (kind == KindLinear || effective == KindParallel) {
        // The distance between two parallel lines is measured across them, hence a horizontal line
        // yields the vertical kind and the reverse; a slanted line yields the parallel kind. Each
        // line read overwrites the result of the one before.
        effective = horizontal ? KindVertical : vertical ? KindHorizontal : KindParallel;
        return true;
    }
    if (kind == KindHorizontal || effective == KindHorizontal)
        return vertical;
    if (kind == KindVertical || effective == KindVertical)
        return horizontal;
    // Reached by the "平行寸法" row, which accepts lines of any direction.
    return true;
}

// Reads both lines; in Execute each one, as soon as it is there, sets the effective kind or is
// tested against the row (the preview leaves both alone). Then they must be two parallel
// lines, of which a polyline stands for its chosen segment.
int ReadTwoLines(const DrawCommandInputs& inputs, bool preview, int kind, int& effective, PickedLine& first,
    PickedLine& second)
{
    const int firstState = ReadLine(inputs, Feature1Id, first);
    if (firstState == CommandStepUnchanged)
        return firstState;
    // Testing the first line before the second is read refuses an unsuitable pick at once instead
    // of after the second pick.
    if (firstState == 1 && !preview && !TakeLineDirection(kind, effective, first))
        return CommandStepUnchanged;
    const int secondState = ReadLine(inputs, Feature2Id, second);
    if (secondState == CommandStepUnchanged)
        return secondState;
    if (secondState == 1 && !preview && !TakeLineDirection(kind, effective, second))
        return CommandStepUnchanged;
    // Only a refusal has returned so far. A line still missing ends the step here, after the line
    // that is there has been tested.
    if (firstState != 1 || secondState != 1)
        return CommandStepContinue;

    gp_Pnt2d a1, a2, b1, b2;
    if (!MeasureTool::GetLinePointsOfFeatureAndFeature(first.feature.get(), second.feature.get(), a1, a2, b1, b2,
            first.segment, second.segment))
        return CommandStepUnchanged;
    const gp_Vec2d u(a1, a2), w(b1, b2);
    // The length tests must come first, because the angle to a null vector raises an exception.
    // Lines drawn in opposite senses also pass IsParallel.
    if (u.Magnitude() <= gp::Resolution() || w.Magnitude() <= gp::Resolution() || !u.IsParallel(w, kParallelTolerance))
        return CommandStepUnchanged;
    // SearchTwoLines needs a single straight curve and NearEnd has no case for polylines, so the
    // chosen segment replaces the whole polyline as a line feature owned by the PickedLine.
    for (PickedLine* line : {&first, &second}) {
        if (line->feature->GetFeatureType() != FeatureTypePolyline)
            continue;
        auto segment = std::make_unique<Line2dFeature>();
        segment->SetPoint(line->a, line->b);
        line->feature = std::move(segment);
    }
    return 1;
}

Handle(Geom2d_Curve) CurveOf(const Feature2dBase& feature)
{
    // A conversion that yields something other than a curve becomes a null handle here, which the
    // callers test with IsNull.
    return Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(&feature));
}

// The nearest perpendicular foot of the point on the curve; false when there is none.
bool FootOn(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point, gp_Pnt2d& foot)
{
    if (curve.IsNull())
        return false;
    try {
        Geom2dAPI_ProjectPointOnCurve projection(point, curve);
        // On a bounded line a point beyond its ends has no perpendicular foot. SearchTwoLines
        // relies on this to tell whether the placement lies alongside a line or past its end.
        if (projection.NbPoints() < 1)
            return false;
        foot = projection.NearestPoint();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// The end of a line nearer the point (its start on a tie); a ray's base point.
gp_Pnt2d NearEnd(const Feature2dBase& feature, const gp_Pnt2d& point)
{
    switch (feature.GetFeatureType()) {
    case FeatureTypeLine: {
        const auto& line = static_cast<const Line2dFeature&>(feature);
        return point.Distance(line.GetEndPoint()) < point.Distance(line.GetStartPoint()) ? line.GetEndPoint()
                                                                                        : line.GetStartPoint();
    }
    case FeatureTypeSemiInfiniteLine:
        return static_cast<const SemiInfiniteLine2dFeature&>(feature).GetPoint();
    case FeatureTypeInfiniteLine:
        return static_cast<const InfiniteLine2dFeature&>(feature).GetPoint();
    default:
        return point;
    }
}

// The measured points of two parallel lines seen from the reference point, and how far each
// extension line is to be held off its line (-1: it would run along it).
bool SearchTwoLines(const Feature2dBase& first, const Feature2dBase& second, bool parallel, const gp_Pnt2d& s,
    Measured& m)
{
    // Starts from a clean result, since the corrections below are set only on some branches and
    // the caller may pass in a used Measured.
    m = Measured();
    const Handle(Geom2d_Curve) curve1 = CurveOf(first);
    const Handle(Geom2d_Curve) curve2 = CurveOf(second);
    if (curve1.IsNull() || curve2.IsNull())
        return false;
    gp_Pnt2d m1, m2;
    const bool on1 = FootOn(curve1, s, m1);
    const bool on2 = FootOn(curve2, s, m2);
    // With a foot on the line the extension line would lie on the picked line itself, so it is
    // suppressed; otherwise the nearer end becomes the candidate point.
    if (on1)
        m.c1 = -1;
    else
        m1 = NearEnd(first, s);
    if (on2)
        m.c2 = -1;
    else
        m2 = NearEnd(second, s);
    // For horizontal and vertical dimensions BuildDimension projects the points itself, so they
    // need not face each other. A parallel dimension measures p1 to p2 directly, so the branches
    // below make the pair perpendicular to the lines.
    if (!parallel || (on1 && on2)) {
        m.p1 = m1;
        m.p2 = m2;
        return true;
    }
    // Example: lines (0,0)-(10,0) and (0,5)-(4,5) with the reference point (8,2). The first foot
    // is (8,0) and the second line has none, so p2 is its end (4,5), p1 becomes (4,0) and c1 is 4,
    // the stretch from (4,0) to (8,0) that already lies on the first line.
    if (on1) {
        m.p2 = m2;
        if (!FootOn(curve1, m2, m.p1))
            return false;
        m.c1 = m.p1.Distance(m1);
        return true;
    }
    // The mirror case: the first line's end is kept, and its foot on the second line gives p2 and
    // c2.
    if (on2) {
        m.p1 = m1;
        if (!FootOn(curve2, m1, m.p2))
            return false;
        m.c2 = m.p2.Distance(m2);
        return true;
    }
    // Beyond both: the nearer ends decide, unless they lie on different sides of the point.
    auto basis = [](const Handle(Geom2d_Curve) & curve) -> Handle(Geom2d_Curve) {
        const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve);
        // The untrimmed curve runs past the picked ends, so the reference point can have a foot
        // there although it had none on the bounded line.
        return trimmed.IsNull() ? curve : trimmed->BasisCurve();
    };
    gp_Pnt2d g1, g2;
    if (!FootOn(basis(curve1), s, g1) || !FootOn(basis(curve2), s, g2))
        return false;
    const double d1 = m1.Distance(g1), d2 = m2.Distance(g2);
    // The lines are parallel, so differing directions mean that the point lies past opposite ends.
    // The distance tests guard the angle, which needs two vectors of nonzero length.
    if (d1 > POINT_TOLERANCE && d2 > POINT_TOLERANCE
        && std::fabs(gp_Vec2d(m1, g1).Angle(gp_Vec2d(m2, g2))) > ANGLE_TOLERANCE)
        return false;
    // The end farther back from the point is kept, because only it can face the other line. For
    // (0,0)-(4,0) and (0,5)-(7,5) seen from (10,2), d1 is 6 and d2 is 3: p1 is (4,0), p2 is (4,5)
    // and c2 is 3, while (7,5) would have no foot on the first line.
    if (d1 > d2) {
        m.p1 = m1;
        if (!FootOn(curve2, m1, m.p2))
            return false;
        m.c2 = m.p2.Distance(m2);
    } else {
        m.p2 = m2;
        if (!FootOn(curve1, m2, m.p1))
            return false;
        m.c1 = m.p1.Distance(m1);
    }
    return true;
}

// --- Building ------------------------------------------------------------------------------

// Where the line through p along d meets the line through q along e.
bool Meet(const gp_Pnt2d& p, const gp_Dir2d& d, const gp_Pnt2d& q, const gp_Dir2d& e, gp_Pnt2d& point)
{
    try {
        Geom2dAPI_InterCurveCurve meeting(new Geom2d_Line(p, d), new Geom2d_Line(q, e), 1e-6);
        // Parallel lines give no point. The lines are unbounded, so the sign of either direction
        // has no effect on where they meet.
        if (meeting.NbPoints() < 1)
            return false;
        point = meeting.Point(1);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// The angle of the direction from one point to another, taken from the axis, counts as
// negative when it is at most 1e-12 and not 0; never for points within 1e-7.
bool TurnsNegative(const gp_Dir2d& axis, const gp_Pnt2d& from, const gp_Pnt2d& to)
{
    // Returning early also keeps a null vector away from Angle, which would raise an exception.
    if (from.Distance(to) <= POINT_TOLERANCE)
        return false;
    const double angle = gp_Vec2d(axis).Angle(gp_Vec2d(from, to));
    return angle <= ANGLE_TOLERANCE && angle != 0.0;
}

// An extension line that would run along a picked line, or that has no length, is not drawn.
void CorrectExtension(DimensionSetting& setting, int end, double correction, double length)
{
    const double offset = end == 1 ? setting.GetProjectionOffsetOrLineLength1() : setting.GetProjectionOffsetOrLineLength2();
    auto setOffset = [&](double value) {
        end == 1 ? setting.SetProjectionOffsetOrLineLength1(value) : setting.SetProjectionOffsetOrLineLength2(value);
    };
    auto setExtension = [&](double value) {
        end == 1 ? setting.SetProjectionExtension1(value) : setting.SetProjectionExtension2(value);
    };
    if (correction > POINT_TOLERANCE) {
        // The usual gap is kept beyond the occupied stretch, but never past the dimension line.
        // With correction 4 and length 4 the offset is held at 4, and the extension past the
        // dimension line is dropped too, so nothing is drawn at this end.
        setOffset(std::min(length, correction + offset));
        if (std::fabs(length - correction) < POINT_TOLERANCE)
            setExtension(0);
    } else if (correction < -POINT_TOLERANCE) {
        setExtension(0);
        setOffset(0);
    }
}

enum class Direction { Parallel, Horizontal, Vertical };

// The "長さ寸法" row without picked lines: by where the placement lies against the box of the
// measured points.
Direction ChooseDirection(int kind, int effective, const Measured& m, const gp_Pnt2d& q)
{
    // A direction fixed by the row or by picked lines wins; the placement is consulted only when
    // neither decides.
    if (IsParallelKind(kind, effective))
        return Direction::Parallel;
    if (kind == KindHorizontal || effective == KindHorizontal)
        return Direction::Horizontal;
    if (kind == KindVertical || effective == KindVertical)
        return Direction::Vertical;
    const double minX = std::min(m.p1.X(), m.p2.X()), maxX = std::max(m.p1.X(), m.p2.X());
    const double minY = std::min(m.p1.Y(), m.p2.Y()), maxY = std::max(m.p1.Y(), m.p2.Y());
    // For points (0,0) and (10,4), a placement at (5,9) lies above the box and measures 10
    // horizontally, and one at (12,2) lies beside it and measures 4 vertically. One at (12,9) is
    // outside both ranges and falls to horizontal.
    const bool withinX = q.X() >= minX && q.X() <= maxX;
    const bool withinY = q.Y() >= minY && q.Y() <= maxY;
    if (!withinX || !withinY) {
        if (withinX)
            return Direction::Horizontal;
        return withinY ? Direction::Vertical : Direction::Horizontal;
    }
    // Inside the box the placement shows no side, so only exactly vertical points give a vertical
    // dimension. A horizontal one would have no length there.
    const double a = GeometryTool::DegreeToRadian(GeometryTool::GetAngleFromXAxis(m.p1, m.p2));
    const bool vertical = std::fabs(a - M_PI / 2) < ANGLE_TOLERANCE || std::fabs(a - 3 * M_PI / 2) < ANGLE_TOLERANCE;
    return vertical ? Direction::Vertical : Direction::Horizontal;
}

// Builds the dimension of the measured points with its line through the placement point and
// ends it as the mode says: 1 when that succeeded.
int BuildDimension(CommandBase& command, int kind, int effective, const Measured& m, const gp_Pnt2d& q,
    const DimensionValueChoice& value, int autoHorizon, DimensionBuildMode mode, CString& valueText)
{
    const DimensionSetting* current = DimensionCommandTool::GetSetting(command);
    if (current == nullptr || m.p1.Distance(m.p2) <= POINT_TOLERANCE)
        return 0;
    // A working copy, so that the extension corrections for this one dimension do not reach the
    // command's current setting.
    DimensionSetting setting(*current);
    const gp_Pnt2d& p1 = m.p1;
    const gp_Pnt2d& p2 = m.p2;
    const Direction direction = ChooseDirection(kind, effective, m, q);
    double projectionAngle = 0, dimensionAngle = 0;
    gp_Pnt2d e1, e2;
    switch (direction) {
    case Direction::Parallel: {
        dimensionAngle = GeometryTool::GetAngleFromXAxis(p1, p2);
        // The side is judged by the direction from a measured point to the placement, which is
        // undefined when the two coincide. The other point then serves, as when the prefill passes
        // p2 or a user places the line on p1.
        const gp_Pnt2d& base = q.Distance(p1) <= POINT_TOLERANCE ? p2 : p1;
        if (q.Distance(base) <= POINT_TOLERANCE)
            return 0;
        // An angle below 180 puts the placement to the left of p1 to p2, and the extension lines
        // go that way. For p1 (0,0), p2 (10,0) and q (3,4), side is about 53, the projection angle
        // 90, e1 (0,4) and e2 (10,4).
        const double side = GeometryTool::CorrectAngle(GeometryTool::GetAngleFromXAxis(base, q) + 360 - dimensionAngle);
        projectionAngle = GeometryTool::CorrectAngle(side < 180 ? dimensionAngle + 90 : dimensionAngle - 90);
        const gp_Dir2d across = GeometryTool::GetDir2d(projectionAngle);
        const gp_Dir2d along = GeometryTool::GetDir2d(dimensionAngle);
        if (!Meet(p1, across, q, along, e1) || !Meet(p2, across, q, along, e2))
            return 0;
        break;
    }
    case Direction::Horizontal: {
        const gp_Dir2d x(1, 0);
        // Negative against the x axis means that the placement lies below the point. Each point is
        // tested on its own, as the dimension line may pass between them.
        const bool down1 = TurnsNegative(x, p1, q);
        const bool down2 = TurnsNegative(x, p2, q);
        if (!Meet(p1, gp_Dir2d(0, down1 ? -1 : 1), q, x, e1) || !Meet(p2, gp_Dir2d(0, down2 ? -1 : 1), q, x, e2))
            return 0;
        // The feature takes a single projection angle, and it follows the first point, as does the
        // length computed below.
        projectionAngle = down1 ? -90 : 90;
        dimensionAngle = p2.X() < p1.X() ? 180 : 0;
        break;
    }
    case Direction::Vertical: {
        const gp_Dir2d y(0, 1);
        // Negative against the y axis means that the placement lies to the right of the point, so
        // the extension line runs towards +x.
        const bool right1 = TurnsNegative(y, p1, q);
        const bool right2 = TurnsNegative(y, p2, q);
        if (!Meet(p1, gp_Dir2d(right1 ? 1 : -1, 0), q, y, e1) || !Meet(p2, gp_Dir2d(right2 ? 1 : -1, 0), q, y, e2))
            return 0;
        projectionAngle = right1 ? 0 : 180;
        dimensionAngle = p2.Y() < p1.Y() ? 270 : 90;
        break;
    }
    }
    // The distance at the first point serves both ends in the corrections below. That holds
    // because a positive correction arises only for parallel dimensions, where both extension
    // lines are equally long; -1 does not use the length.
    const double length = p1.Distance(e1);
    // Distinct points can still project onto one spot, for example two points with the same x in a
    // horizontal dimension.
    if (e1.Distance(e2) <= POINT_TOLERANCE)
        return 0;
    if (setting.GetProjectionLineMode() == DimProjectionOffset) {
        CorrectExtension(setting, 1, m.c1, length);
        CorrectExtension(setting, 2, m.c2, length);
    }
    LinearDimension2dFeature* created = FeatureCreator::CreateLinearDimensionFeature(p1, p2, length, projectionAngle,
        dimensionAngle, static_cast<unsigned char>(value.manual), value.text, static_cast<unsigned char>(value.position),
        value.textPoint, direction == Direction::Parallel ? 1 : 0, &setting, autoHorizon);
    // Starts as the chosen text and is passed on to FinishBuild; in the text-only mode the caller
    // takes the measured text from it.
    valueText = value.text;
    return DimensionCommandTool::FinishBuild(command, created, setting, mode, valueText);
}

} // namespace

LinearDimension2dCommand::LinearDimension2dCommand()
    : m_effectiveKind(0)
{
}

int LinearDimension2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    return DimensionCommandTool::HasSinglePickedFeature(document, kOneFeatureFilter);
}

int LinearDimension2dCommand::TakeSelection(Draw2dDocument* document)
{
    int id = -1;
    gp_Pnt2d pick;
    if (GetParameterCount() < 1 || !DimensionCommandTool::GetSinglePickedFeature(document, kOneFeatureFilter, id, pick))
        return 0;
    CommandParameter* first = GetParameter(0);
    const ParameterItemBase* current = first->GetCurrentItem();
    if (current == nullptr)
        return 0;
    // A circle does not fit the two-line input: nothing is taken then.
    if (current->GetType() == ParameterItemTypeFeature
        && !static_cast<const FeatureParameterItem*>(current)->IsAcceptableFeatureType(document->GetFeatureType(id)))
        return 0;
    if (current->GetType() != ParameterItemTypeFeature) {
        // Switched on the parameter itself: the manager's switch would run the hook and drop
        // a second row.
        if (!first->SetCurrentItemById(FeatureId))
            return 0;
        // The one-feature input has no second point or line, so the row at index 1, the end point,
        // has to go before the value rows.
        DrawCommandTool::RemoveParameter(*this, 1);
    }
    auto* feature = static_cast<FeatureParameterItem*>(first->GetCurrentItem());
    // If the two-line input was already current, the picked line fills its first line and the
    // second is still asked for.
    if (feature == nullptr || !feature->SetFeature(id, pick))
        return 0;
    SetStartedWithSelection(1);
    return 1;
}

void LinearDimension2dCommand::SetUpParameters()
{
    m_effectiveKind = 0;
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点", "");
    const auto feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形", "", kOneFeatureFilter);
    const auto firstLine = DrawCommandTool::MakeFeatureItem(Feature1Id, "図形 1", "", DimensionCommandTool::kLineFilter);
    // Three alternatives of a single row. The start point comes first, so the row that follows
    // must be the end point.
    DrawCommandTool::AddParameter(*this, {&start, &feature, &firstLine});
    const PointParameterItem end = EndItem(GetKind());
    DrawCommandTool::AddParameter(*this, {&end});
    DimensionCommandTool::AddValueParameters(*this, kValueIds);
    const auto placement = DrawCommandTool::MakeItem<PointParameterItem>(PlacementId, "配置点", "");
    DrawCommandTool::AddParameter(*this, {&placement});
}

int LinearDimension2dCommand::OnSelectParameterItem(int index, int alternative)
{
    int from = -1, to = -1;
    if (!DimensionCommandTool::GetFirstParameterSwitch(*this, index, alternative, from, to))
        return 0;
    // Only the one-feature input has no row of its own at index 1; removing one there would delete
    // a value row instead.
    if (from != FeatureId)
        DrawCommandTool::RemoveParameter(*this, 1);
    if (to == StartId) {
        const PointParameterItem end = EndItem(GetKind());
        DrawCommandTool::InsertParameter(*this, 1, {&end});
    } else if (to == Feature1Id) {
        const FeatureParameterItem second = SecondLineItem();
        DrawCommandTool::InsertParameter(*this, 1, {&second});
    }
    // A direction derived from earlier picked lines must not steer the next input.
    m_effectiveKind = 0;
    return 1;
}

int LinearDimension2dCommand::Execute(int index)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return CommandStepUnchanged;
    int state = DimensionCommandTool::UpdateValueParameters(*this, index, kValueIds);
    if (state != 1)
        return state;
    const DrawCommandInputs inputs(*this, false);
    const int kind = GetKind();
    const int alternative = GetParameterItemId(0);
    gp_Pnt2d placement;
    // Read early because a circle's diameter depends on the placement, but not yet required: its
    // state is checked only after the measured input and the value have been accepted.
    const int placementState = inputs.Point(PlacementId, placement);

    Measured m;
    PickedLine first, second;
    switch (alternative) {
    case StartId:
        state = DrawCommandInputs::Collect({inputs.Point(StartId, m.p1), inputs.Point(EndId, m.p2)});
        break;
    case FeatureId: {
        std::unique_ptr<Feature2dBase> feature;
        gp_Pnt2d pick;
        state = inputs.Feature(FeatureId, feature, pick);
        if (state == 1)
            state = MeasureOneFeature(kind, *feature, pick, placementState == 1 ? &placement : nullptr, m);
        break;
    }
    case Feature1Id:
        state = ReadTwoLines(inputs, false, kind, m_effectiveKind, first, second);
        break;
    default:
        return CommandStepUnchanged;
    }
    if (state != 1)
        return state;
    // Two lines are left out because their measured points are still unset; SearchTwoLines finds
    // them further down.
    if (alternative != Feature1Id && (state = CheckLength(kind, m)) != 1)
        return state;

    DimensionValueChoice value;
    if ((state = DimensionCommandTool::ReadValueInput(inputs, kValueIds, value)) != 1)
        return state;
    // Must follow ReadTwoLines, which may just have changed m_effectiveKind.
    const bool parallel = IsParallelKind(kind, m_effectiveKind);

    // "手動" just chosen: the typed text starts as the measured value.
    if (DimensionCommandTool::IsParameterItem(*this, index, InputId)) {
        if (!value.manual)
            return CommandStepContinue;
        Measured measured = m;
        if (alternative == Feature1Id) {
            // There may be no placement yet, so the point at parameter 0 of the first line serves
            // as reference. If no pair is found, the step goes on without a prefilled text.
            const Handle(Geom2d_Curve) curve = CurveOf(*first.feature);
            if (curve.IsNull() || !SearchTwoLines(*first.feature, *second.feature, parallel, curve->Value(0), measured)
                || measured.p1.Distance(measured.p2) <= POINT_TOLERANCE)
                return CommandStepContinue;
            // Only the text of this trial dimension is used, so extension-line corrections are of
            // no interest.
            measured.c1 = measured.c2 = 0;
        }
        DimensionValueChoice automatic;
        automatic.textPoint = measured.p2;
        CString text;
        // The dimension line goes through p2 in place of a placement, and the automatic value
        // supplies the text. A trial that fails is no error; only a failed prefill refuses the
        // step.
        if (BuildDimension(*this, kind, m_effectiveKind, measured, measured.p2, automatic, 1, DimensionBuildTextOnly, text)
            && DimensionCommandTool::PrefillValueText(*this, kValueIds, text) != 1)
            return CommandStepUnchanged;
        return CommandStepContinue;
    }

    if (placementState != 1)
        return placementState;
    if ((state = DimensionCommandTool::ReadValuePosition(inputs, kValueIds, placement, value)) != 1)
        return state;
    // The final points come from the real placement and replace whatever m held before.
    if (alternative == Feature1Id && !SearchTwoLines(*first.feature, *second.feature, parallel, placement, m))
        return CommandStepUnchanged;
    CString valueText;
    return BuildDimension(*this, kind, m_effectiveKind, m, placement, value, 1, DimensionBuildAdd, valueText)
        ? CommandStepRepeat
        : CommandStepReset;
}

void LinearDimension2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return;
    // The inputs are read in preview mode, and the method returns without drawing as soon as one
    // is missing or unsuitable.
    const DrawCommandInputs inputs(*this, true);
    gp_Pnt2d placement;
    if (inputs.Point(PlacementId, placement) != 1)
        return;
    const int kind = GetKind();
    const int alternative = GetParameterItemId(0);
    Measured m;
    int autoHorizon = 1;
    switch (alternative) {
    case StartId: {
        if (DrawCommandInputs::Collect({inputs.Point(StartId, m.p1), inputs.Point(EndId, m.p2)}) != 1)
            return;
        const int end = FindParameterIndex(EndId);
        // Holds while the placement and at least one of the two points are both still open, so the
        // shape shown is not yet settled by the inputs.
        if (IsParameterEmpty(FindParameterIndex(PlacementId)) && (IsParameterEmpty(0) || (end >= 0 && IsParameterEmpty(end))))
            autoHorizon = 0;
        break;
    }
    case FeatureId: {
        std::unique_ptr<Feature2dBase> feature;
        gp_Pnt2d pick;
        if (inputs.Feature(FeatureId, feature, pick) != 1 || MeasureOneFeature(kind, *feature, pick, &placement, m) != 1)
            return;
        break;
    }
    case Feature1Id: {
        PickedLine first, second;
        // A local copy goes in because ReadTwoLines takes the kind by reference, and moving the
        // cursor must not change the command's state.
        int effective = m_effectiveKind;
        if (ReadTwoLines(inputs, true, kind, effective, first, second) != 1
            || !SearchTwoLines(*first.feature, *second.feature, IsParallelKind(kind, m_effectiveKind), placement, m))
            return;
        break;
    }
    default:
        return;
    }
    if (alternative != Feature1Id && CheckLength(kind, m) != 1)
        return;
    DimensionValueChoice value;
    if (DimensionCommandTool::ReadValueInput(inputs, kValueIds, value) != 1
        || DimensionCommandTool::ReadValuePosition(inputs, kValueIds, placement, value) != 1)
        return;
    CString text;
    BuildDimension(*this, kind, m_effectiveKind, m, placement, value, autoHorizon, DimensionBuildPreview, text);
}
