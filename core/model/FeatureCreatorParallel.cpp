// Parallels bounded by points, angles, lengths or features; plain offsets; multi-line lists.

#include "FeatureCreator.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Feature2dList.h"
#include "FeatureHelpers.h"
#include "FeatureOffsetting.h"
#include "InfiniteLine2dFeature.h"
#include "IntersectFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "TransformFeature.h"

#include <gp_Vec2d.hxx>

#include <cmath>
#include <memory>

namespace {

using FeaturePtr = std::unique_ptr<Feature2dBase>;

// How the offset is given.
struct OffsetRule {
    // CreateParallel switches on this kind. Which of the two distance kinds applies matters only
    // below the tolerance: at distance 0 the first ends in null, the second in a parallel lying on
    // the base.
    enum Kind {
        Distance,       // at the distance on the side point's side; null below 1e-7
        DistanceOrBase, // the same, but below 1e-7 the base itself stands in
        Through,        // through the point
    };
    Kind kind;
    // Read for the two distance kinds only; ByThrough leaves it at 0.
    double distance = 0.0;
    gp_Pnt2d point; // the side point, or the point passed through
};

OffsetRule ByDistance(double distance, const gp_Pnt2d& side, bool baseOnZero)
{
    // The braces fill the fields in declaration order, so reordering the struct's members would
    // break this and the other builders below.
    return {baseOnZero ? OffsetRule::DistanceOrBase : OffsetRule::Distance, distance, side};
}

OffsetRule ByThrough(const gp_Pnt2d& through)
{
    return {OffsetRule::Through, 0.0, through};
}

// A start or end: the kinds 0 to 2 are the input kinds of the arc creator.
struct Bound {
    // The numbers matter: BoundCircular hands the kind to the arc creator as it stands. Length
    // lies outside the creator's range, so it has to be refused before that call.
    enum Kind {
        Angle = 0,
        Point = 1,
        Feature = 2,
        Length = 3,
    };
    Kind kind;
    // Which of the fields below count depends on the kind; the builders leave the rest at their
    // defaults.
    double value = 0.0; // an angle or a length
    gp_Pnt2d point;     // a point, or a feature's pick
    const Feature2dBase* feature = nullptr;

    // The value and pick pointers of the arc creator's input kinds.
    const void* ArcValue() const
    {
        // The type behind the untyped pointer follows the kind: a double, a gp_Pnt2d or a
        // Feature2dBase. For an angle or a point it leads into this object, so the Bound must
        // outlive the call that reads it.
        return kind == Angle ? static_cast<const void*>(&value) : kind == Point ? static_cast<const void*>(&point)
                                                                                : static_cast<const void*>(feature);
    }
    // Only a feature can be met in several places and so needs a pick; for the other kinds the
    // point is not a pick and is held back.
    const void* ArcPick() const { return kind == Feature ? &point : nullptr; }
};

Bound AtAngle(double angle)
{
    return {Bound::Angle, angle};
}

Bound AtPoint(const gp_Pnt2d& point)
{
    return {Bound::Point, 0.0, point};
}

// Without a pick the point is the origin. That does no harm for a bound by length, the one use
// without a pick, because BoundStraight overwrites it with the meeting point.
Bound AtFeature(const Feature2dBase* feature, const gp_Pnt2d& pick = gp_Pnt2d())
{
    return {Bound::Feature, 0.0, pick, feature};
}

Bound OfLength(double length)
{
    return {Bound::Length, length};
}

// Bit flags: CreateParallel tests them one at a time, so a caller can admit either group or both.
enum BaseKinds {
    StraightBases = 1,
    CircularBases = 2,
    AnyBases = StraightBases | CircularBases,
};

// A polyline counts as straight because CreateParallel swaps it for one of its segments before
// offsetting.
bool IsStraightBase(FeatureType type)
{
    return type == FeatureTypeLine || type == FeatureTypePolyline || type == FeatureTypeInfiniteLine ||
        type == FeatureTypeSemiInfiniteLine;
}

bool IsCircularBase(FeatureType type)
{
    return type == FeatureTypeCircle || type == FeatureTypeArc;
}

// The whole line of a line or ray; null for any other feature.
FeaturePtr WholeLine(const Feature2dBase* feature)
{
    // Both branches reduce the feature to a point and a direction, from which one infinite line is
    // built. An infinite line takes the null exit as well, being whole already.
    gp_Pnt2d point;
    gp_Vec2d direction;
    if (feature->GetFeatureType() == FeatureTypeLine) {
        const auto* line = static_cast<const Line2dFeature*>(feature);
        point = line->GetStartPoint();
        direction = gp_Vec2d(line->GetStartPoint(), line->GetEndPoint());
    } else if (feature->GetFeatureType() == FeatureTypeSemiInfiniteLine) {
        const auto* ray = static_cast<const SemiInfiniteLine2dFeature*>(feature);
        point = ray->GetPoint();
        direction = gp_Vec2d(ray->GetDirection());
    } else {
        return nullptr;
    }
    // A line whose ends coincide gives no direction, and gp_Dir2d raises an exception on a zero
    // vector. Null makes FirstMeeting use the feature as it is.
    if (!IsDirectionVector(direction.X(), direction.Y()))
        return nullptr;
    auto whole = std::make_unique<InfiniteLine2dFeature>();
    whole->SetPoint(point);
    whole->SetDirection(gp_Dir2d(direction));
    return whole;
}

// The first point where the two features meet, lines and rays taken whole.
bool FirstMeeting(const Feature2dBase* feature1, const Feature2dBase* feature2, gp_Pnt2d& point)
{
    // On each failure the caller's point stays untouched, so it may be read only after true.
    if (!feature1 || !feature2)
        return false;
    // Extending lets features meet that do not reach each other: the lines (0,0)-(1,0) and
    // (5,1)-(5,2) meet at (5,0). Circles, arcs and other curves go in unextended. The two owners
    // must live as long as the intersection object, which is given bare pointers.
    const FeaturePtr whole1 = WholeLine(feature1), whole2 = WholeLine(feature2);
    const IntersectFeature meeting(whole1 ? whole1.get() : feature1, whole2 ? whole2.get() : feature2);
    if (meeting.GetIntersectionPointsCount() == 0)
        return false;
    point = meeting.GetIntersectionPoint(0);
    return true;
}

// A line along the straight offset from the start to the end.
Feature2dBase* BoundStraight(const Feature2dBase* offset, const Bound& start, const Bound& end)
{
    // For a point start this is the start itself; for a feature start it is only the pick, until
    // the meeting point replaces it.
    gp_Pnt2d from = start.point;
    // A feature start with an end point is left out here, since that pair is built backwards from
    // its end below.
    if (start.kind == Bound::Feature && end.kind != Bound::Point) {
        if (!FirstMeeting(start.feature, offset, from))
            return nullptr;
    }
    switch (end.kind) {
    case Bound::Length:
        return FeatureCreator::CreateLineFeature(offset, from, end.value);
    case Bound::Point: {
        if (start.kind == Bound::Point)
            return FeatureCreator::CreateLineFeature(offset, from, end.point);
        // From the end point's foot back to the start feature, then turned round.
        Line2dFeature* line = FeatureCreator::CreateLineFeature(offset, end.point, start.feature, start.point);
        // The creator takes a point first and a feature second, so the line comes out reversed.
        // With the foot at (4,1) and the start feature met at (0,1) it runs (4,1) to (0,1), and
        // after the swap (0,1) to (4,1).
        if (line) {
            // Copies of the ends, taken before SetPoint changes the line; inside this block they
            // hide the bounds of the same names.
            const gp_Pnt2d start = line->GetStartPoint(), end = line->GetEndPoint();
            line->SetPoint(end, start);
        }
        return line;
    }
    case Bound::Feature:
        return FeatureCreator::CreateLineFeature(offset, from, end.feature, end.point);
    // An angle means nothing on a straight line, so it gives null.
    default:
        return nullptr;
    }
}

// The counter-clockwise arc on the whole circle of a circle or arc offset.
Feature2dBase* BoundCircular(const Feature2dBase* offset, const Bound& start, const Bound& end)
{
    // A length has no counterpart among the arc creator's input kinds.
    if (start.kind == Bound::Length || end.kind == Bound::Length)
        return nullptr;
    // Bounding the full circle, not the offset arc, lets the start and end lie outside the span
    // the base arc covered.
    std::unique_ptr<Circle2dFeature> circle;
    if (offset->GetFeatureType() == FeatureTypeArc) {
        const auto* arc = static_cast<const Arc2dFeature*>(offset);
        circle.reset(FeatureCreator::CreateCircleFeature(arc->GetCenterPoint(), arc->GetRadius()));
    } else if (offset->GetFeatureType() == FeatureTypeCircle) {
        // A copy, because the offset belongs to the caller and would otherwise be freed twice.
        circle.reset(static_cast<Circle2dFeature*>(offset->CopyObject(Feature2dBase::CopyWithoutAttributes)));
    }
    if (!circle)
        return nullptr;
    // The order of the bounds chooses the arc: from angle 0 to a quarter turn gives the quarter,
    // and the same bounds swapped give the other three quarters.
    return FeatureCreator::CreateArcFeature(circle.get(), start.kind, start.ArcValue(), start.ArcPick(), end.kind,
        end.ArcValue(), end.ArcPick(), ArcDirectionCounterClockwise);
}

// The shared path of all the parallel creators below: check the base type, pick out a polyline's
// segment, offset it, then cut the offset to the bounds. A step that fails ends in null, and a
// result belongs to the caller.
Feature2dBase* CreateParallel(const Feature2dBase* base, const gp_Pnt2d& pick, const OffsetRule& rule,
    int accepted, const Bound& start, const Bound& end)
{
    if (!base)
        return nullptr;
    const FeatureType type = base->GetFeatureType();
    const bool straight = IsStraightBase(type);
    // The base must belong to a group the caller admits. A circle with StraightBases fails both
    // halves, as 2 & 1 is 0, and gives null.
    if (!(straight && (accepted & StraightBases)) && !(IsCircularBase(type) && (accepted & CircularBases)))
        return nullptr;

    // A polyline takes part through its segment nearest the pick.
    FeaturePtr segment;
    // Points to the base or to the segment held above, so that owner has to stay in scope until
    // the offset is made.
    const Feature2dBase* used = base;
    if (type == FeatureTypePolyline) {
        segment.reset(FeatureCreator::CreateLineFeatureFromPolylineSegment(static_cast<const Polyline2dFeature*>(base), pick));
        if (!segment)
            return nullptr;
        used = segment.get();
    }

    // The offset is only a carrier and is freed on return, so the bounding functions must give
    // back a new feature, never this one. When the base stands in, a polyline is represented by
    // its picked segment, not by the whole. The size of the distance decides, not its sign: -5e-8
    // also copies the base.
    FeaturePtr offset;
    if (rule.kind == OffsetRule::Through)
        offset.reset(FeatureOffsetting::OffsetFeature(used, rule.point));
    else if (rule.kind == OffsetRule::DistanceOrBase && std::fabs(rule.distance) < POINT_TOLERANCE)
        offset.reset(used->CopyObject(Feature2dBase::CopyWithoutAttributes));
    else
        offset.reset(FeatureOffsetting::OffsetFeature(used, rule.distance, rule.point));
    if (!offset)
        return nullptr;
    // The flag was taken from the original base, and it still holds for a polyline because its
    // segment is a line.
    return straight ? BoundStraight(offset.get(), start, end) : BoundCircular(offset.get(), start, end);
}

// The last two segments of the polyline run straight on, or one of them has no length.
bool EndsStraightOn(const Polyline2dFeature* polyline)
{
    const TColgp_SequenceOfPnt2d& points = polyline->GetPointArray();
    const int n = points.Length();
    // With two points or fewer there is no pair of segments to compare.
    if (n <= 2)
        return false;
    // The sequence counts from 1, so n is the last point. Only the final corner is examined;
    // earlier straight joints go unnoticed.
    const gp_Pnt2d &a = points.Value(n - 2), &b = points.Value(n - 1), &c = points.Value(n);
    // This has to come before the directions are built, as gp_Dir2d raises an exception on a zero
    // vector.
    if (c.Distance(b) <= POINT_TOLERANCE || b.Distance(a) <= POINT_TOLERANCE)
        return true;
    // Equal means the same way, not merely parallel: (0,0), (1,0), (3,0) gives true, while
    // doubling back through (0,0), (2,0), (1,0) gives false.
    return gp_Dir2d(gp_Vec2d(a, b)).IsEqual(gp_Dir2d(gp_Vec2d(b, c)), ANGLE_TOLERANCE);
}

} // namespace

// Returns 1 and sets the point, or returns 0 and leaves it alone, also for a null feature. Lines
// and rays count as endless, so the point may lie beyond their drawn ends.
int FeatureCreator::GetIntersectPointForParallelFeature(const Feature2dBase* feature1,
    const Feature2dBase* feature2, gp_Pnt2d& point)
{
    return FirstMeeting(feature1, feature2, point) ? 1 : 0;
}

// Unlike the overload that starts at a feature, this one gives null for a distance below the
// tolerance instead of falling back to the base.
Feature2dBase* FeatureCreator::CreateParallelFeatureByLength(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side,
    const gp_Pnt2d& startPoint, double length)
{
    return CreateParallel(base, pick, ByDistance(distance, side, false), StraightBases, AtPoint(startPoint),
        OfLength(length));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByLength(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through,
    const gp_Pnt2d& startPoint, double length)
{
    return CreateParallel(base, pick, ByThrough(through), StraightBases, AtPoint(startPoint), OfLength(length));
}

// There is no pick for the start: where the feature meets the offset more than once, the first
// meeting is taken.
Feature2dBase* FeatureCreator::CreateParallelFeatureByLength(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side,
    const Feature2dBase* startFeature,
    double length)
{
    return CreateParallel(base, pick, ByDistance(distance, side, true), StraightBases, AtFeature(startFeature),
        OfLength(length));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByLength(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through,
    const Feature2dBase* startFeature,
    double length)
{
    return CreateParallel(base, pick, ByThrough(through), StraightBases, AtFeature(startFeature), OfLength(length));
}

// Serves both groups: a straight base yields a line, a circle or arc yields a counter-clockwise
// arc between the two points.
Feature2dBase* FeatureCreator::CreateParallelFeatureByEndPoint(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side,
    const gp_Pnt2d& startPoint,
    const gp_Pnt2d& endPoint)
{
    return CreateParallel(base, pick, ByDistance(distance, side, true), AnyBases, AtPoint(startPoint),
        AtPoint(endPoint));
}

// An angle can only be placed on a circle, so the overloads that take one refuse straight bases.
Feature2dBase* FeatureCreator::CreateParallelFeatureByEndPoint(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side, double startAngle,
    const gp_Pnt2d& endPoint)
{
    return CreateParallel(base, pick, ByDistance(distance, side, true), CircularBases, AtAngle(startAngle),
        AtPoint(endPoint));
}

// The start pick is used for both groups here: on a straight base the line is built from the end
// point towards the start feature, and the pick goes along to that call.
Feature2dBase* FeatureCreator::CreateParallelFeatureByEndPoint(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side,
    const Feature2dBase* startFeature,
    const gp_Pnt2d& startPick,
    const gp_Pnt2d& endPoint)
{
    return CreateParallel(base, pick, ByDistance(distance, side, true), AnyBases, AtFeature(startFeature, startPick),
        AtPoint(endPoint));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndPoint(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through,
    const gp_Pnt2d& startPoint,
    const gp_Pnt2d& endPoint)
{
    return CreateParallel(base, pick, ByThrough(through), AnyBases, AtPoint(startPoint), AtPoint(endPoint));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndPoint(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through, double startAngle,
    const gp_Pnt2d& endPoint)
{
    return CreateParallel(base, pick, ByThrough(through), CircularBases, AtAngle(startAngle), AtPoint(endPoint));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndPoint(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through,
    const Feature2dBase* startFeature,
    const gp_Pnt2d& startPick,
    const gp_Pnt2d& endPoint)
{
    return CreateParallel(base, pick, ByThrough(through), AnyBases, AtFeature(startFeature, startPick),
        AtPoint(endPoint));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndAngle(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side,
    const gp_Pnt2d& startPoint, double endAngle)
{
    return CreateParallel(base, pick, ByDistance(distance, side, true), CircularBases, AtPoint(startPoint),
        AtAngle(endAngle));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndAngle(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side, double startAngle,
    double endAngle)
{
    return CreateParallel(base, pick, ByDistance(distance, side, true), CircularBases, AtAngle(startAngle),
        AtAngle(endAngle));
}

// The feature and its pick go straight to the arc creator; the extension of lines in FirstMeeting
// plays no part for circular bases.
Feature2dBase* FeatureCreator::CreateParallelFeatureByEndAngle(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side,
    const Feature2dBase* startFeature,
    const gp_Pnt2d& startPick, double endAngle)
{
    return CreateParallel(base, pick, ByDistance(distance, side, true), CircularBases,
        AtFeature(startFeature, startPick), AtAngle(endAngle));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndAngle(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through,
    const gp_Pnt2d& startPoint, double endAngle)
{
    return CreateParallel(base, pick, ByThrough(through), CircularBases, AtPoint(startPoint), AtAngle(endAngle));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndAngle(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through, double startAngle,
    double endAngle)
{
    return CreateParallel(base, pick, ByThrough(through), CircularBases, AtAngle(startAngle), AtAngle(endAngle));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndAngle(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through,
    const Feature2dBase* startFeature,
    const gp_Pnt2d& startPick, double endAngle)
{
    return CreateParallel(base, pick, ByThrough(through), CircularBases, AtFeature(startFeature, startPick),
        AtAngle(endAngle));
}

// The only creator by end feature that gives null for a distance below the tolerance; the two
// distance overloads after it let the base stand in.
Feature2dBase* FeatureCreator::CreateParallelFeatureByEndFeature(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side,
    const gp_Pnt2d& startPoint,
    const Feature2dBase* endFeature,
    const gp_Pnt2d& endPick)
{
    return CreateParallel(base, pick, ByDistance(distance, side, false), AnyBases, AtPoint(startPoint),
        AtFeature(endFeature, endPick));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndFeature(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side, double startAngle,
    const Feature2dBase* endFeature,
    const gp_Pnt2d& endPick)
{
    return CreateParallel(base, pick, ByDistance(distance, side, true), CircularBases, AtAngle(startAngle),
        AtFeature(endFeature, endPick));
}

// On a straight base the start is the first meeting with the start feature and its pick is
// ignored, while the end pick is passed on. On a circular base both picks reach the arc creator.
Feature2dBase* FeatureCreator::CreateParallelFeatureByEndFeature(const Feature2dBase* base,
    const gp_Pnt2d& pick, double distance,
    const gp_Pnt2d& side,
    const Feature2dBase* startFeature,
    const gp_Pnt2d& startPick,
    const Feature2dBase* endFeature,
    const gp_Pnt2d& endPick)
{
    return CreateParallel(base, pick, ByDistance(distance, side, true), AnyBases, AtFeature(startFeature, startPick),
        AtFeature(endFeature, endPick));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndFeature(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through,
    const gp_Pnt2d& startPoint,
    const Feature2dBase* endFeature,
    const gp_Pnt2d& endPick)
{
    return CreateParallel(base, pick, ByThrough(through), AnyBases, AtPoint(startPoint),
        AtFeature(endFeature, endPick));
}

Feature2dBase* FeatureCreator::CreateParallelFeatureByEndFeature(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through, double startAngle,
    const Feature2dBase* endFeature,
    const gp_Pnt2d& endPick)
{
    return CreateParallel(base, pick, ByThrough(through), CircularBases, AtAngle(startAngle),
        AtFeature(endFeature, endPick));
}

// The start pick matters only for circular bases, as in the overload by distance.
Feature2dBase* FeatureCreator::CreateParallelFeatureByEndFeature(const Feature2dBase* base,
    const gp_Pnt2d& pick,
    const gp_Pnt2d& through,
    const Feature2dBase* startFeature,
    const gp_Pnt2d& startPick,
    const Feature2dBase* endFeature,
    const gp_Pnt2d& endPick)
{
    return CreateParallel(base, pick, ByThrough(through), AnyBases, AtFeature(startFeature, startPick),
        AtFeature(endFeature, endPick));
}

// Offsets the feature as a whole: a polyline is not reduced to a segment, and a tiny distance has
// no fallback to the base.
Feature2dBase* FeatureCreator::CreateOffsetFeature(const Feature2dBase* feature, double distance,
    const gp_Pnt2d& side)
{
    return FeatureOffsetting::OffsetFeature(feature, distance, side);
}

Feature2dBase* FeatureCreator::CreateOffsetFeature(const Feature2dBase* feature,
    const gp_Pnt2d& through)
{
    return FeatureOffsetting::OffsetFeature(feature, through);
}

// Builds the list in a fixed order: the base copy if asked for, then count1 offsets on the
// negative side, then count2 on the positive side, each from near to far. Counts 2 and 1 with
// spacings 5 and 3 give -5, -10 and 3. Counts of zero or less add nothing, so the list can come
// back empty but not null.
Feature2dList* FeatureCreator::CreateMultiLineFeature(const Feature2dBase* feature, int count1,
    int count2, double spacing1, double spacing2,
    int withBase)
{
    if (!feature)
        return nullptr;
    switch (feature->GetFeatureType()) {
    case FeatureTypeLine:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeBSplineCurve:
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
        break;
    case FeatureTypePolyline:
        // Such a polyline is refused before any work is done, even if only the base copy is
        // wanted.
        if (EndsStraightOn(static_cast<const Polyline2dFeature*>(feature)))
            return nullptr;
        break;
    default:
        return nullptr;
    }
    auto list = std::make_unique<Feature2dList>();
    if (withBase != 0) {
        const TransformFeature identity(gp_Pnt2d(0, 0), 1.0, 1.0, 1.0, 0.0, gp_Pnt2d(0, 0));
        const FeaturePtr copy(identity.Transformed(feature));
        if (!copy)
            return nullptr;
        // The local copy is freed at the end of this block, so the list has to keep one of its
        // own.
        list->AddFeature(copy.get(), 1);
    }
    // The signed distance replaces a side point: its sign chooses the side. The offset is always
    // taken from the original feature, not from the previous offset, so errors do not build up.
    auto addOffset = [&](double distance) {
        const FeaturePtr offset(FeatureOffsetting::OffsetFeature(feature, distance));
        if (!offset)
            return false;
        list->AddFeature(offset.get(), 1);
        return true;
    };
    for (int i = 1; i <= count1; ++i) {
        // One failed offset drops the whole list, including what was already added; callers never
        // get a partial result.
        if (!addOffset(-i * spacing1))
            return nullptr;
    }
    for (int i = 1; i <= count2; ++i) {
        if (!addOffset(i * spacing2))
            return nullptr;
    }
    // Ownership of the list passes to the caller here.
    return list.release();
}
