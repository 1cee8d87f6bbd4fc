// Resolution of the dimensions with a dimension arc (angular and arc-length) into their text
// parts, projection lines, arrows, arc pieces and leader: one algorithm on two geometries.
#include "FeatureResolver.h"

#include "AngularDimension2dFeature.h"
#include "Arc2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "Arrow2dFeature.h"
#include "DimensionArc.h"
#include "DimensionResolveSteps.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <gp_Vec2d.hxx>

#include <cmath>

using namespace dimensionresolve;

namespace {

// The direction (degrees, -180 to 180) of the counter-clockwise circle's tangent at the angle.
double TangentAngle(double angle)
{
    const double a = angle * PI180;
    return std::atan2(std::cos(a), -std::sin(a)) / PI180;
}

// The angle (degrees) of an arc of the length at the radius; 0 for one longer than the circle.
double OutsideAngle(double length, double radius)
{
    return length > 2.0 * PI * radius ? 0.0 : length / (PI180 * radius);
}

gp_Vec2d UnitDirection(const gp_Pnt2d& from, const gp_Pnt2d& to)
{
    return from.Distance(to) > POINT_TOLERANCE ? gp_Vec2d(from, to).Normalized() : gp_Vec2d(0.0, 0.0);
}

} // namespace

template <class D>
int FeatureResolver::ResolveArcLikeDimension(const DrawingFeatureBase* drawing, const D& d, const DimensionArc& arc,
    const gp_Vec2d (&directions)[2], double sign, FeatureEnumerateProc proc, void* user1, void* user2)
{
    const DimValuePosHorizonPos horizonPos = d.GetHorizonPos();
    const bool centred = d.GetVerticalPos() == DimValueCenter;
    const double a1 = arc.startAngle;
    const double a2 = arc.endAngle;
    const double r = arc.radius;

    const PlacedText placed(&d);
    int result = ResolveDimensionText(drawing, &d, &placed.text, placed.corner, placed.angle, placed.place,
        placed.turn, proc, user1, user2, 1.0);
    if (!result)
        return 0;

    // The projection lines, from their measured points through the arc's ends.
    Line2dFeature projection;
    MakeProjectionLine(d, projection);
    const bool byLength = d.GetProjectionLineMode() == DimProjectionLength;
    const struct {
        bool shown;
        const gp_Pnt2d& measured;
        const gp_Pnt2d& end;
        double value, extension;
        DimValuePosHorizonPos textOnIt;
    } lines[2] = {
        {d.GetProjectionShow1() != 0, arc.measured1, arc.start, d.GetProjectionOffsetOrLineLength1(),
            d.GetProjectionExtension1(), DimHorizonOnStartProjection},
        {d.GetProjectionShow2() != 0, arc.measured2, arc.end, d.GetProjectionOffsetOrLineLength2(),
            d.GetProjectionExtension2(), DimHorizonOnEndProjection},
    };
    for (int n = 0; n < 2; ++n) {
        const auto& line = lines[n];
        if (!line.shown || !(line.measured.Distance(line.end) > POINT_TOLERANCE))
            continue;
        const gp_Vec2d u = directions[n].Multiplied(sign);
        const gp_Pnt2d from = byLength ? line.end.Translated(u.Multiplied(-line.value))
                                       : line.measured.Translated(u.Multiplied(line.value));
        const gp_Pnt2d to = line.end.Translated(u.Multiplied(line.extension));
        result = ResolveProjectionLine(drawing, projection, true, from, to,
            horizonPos == line.textOnIt && centred, placed, proc, user1, user2);
        if (!result)
            return 0;
    }

    // The arrows along the tangent, pointing into the arc from outside or out of it at its ends.
    const bool outside = d.GetArrowPosition() == DimArrowOutside;
    const ArrowType type1 = d.GetArrowType1();
    const ArrowType type2 = d.GetArrowType2();
    Arrow2dFeature arrow1, arrow2;
    MakeArrow(&d, arc.start, type1, d.GetArrowSize1(), TangentAngle(outside ? a1 : a1 + 180.0), arrow1);
    MakeArrow(&d, arc.end, type2, d.GetArrowSize2(), TangentAngle(outside ? a2 + 180.0 : a2), arrow2);
    if (type1 != ArrowNone) {
        result = proc(drawing, &arrow1, user1, user2);
        if (!result)
            return 0;
    }
    if (type2 != ArrowNone) {
        result = proc(drawing, &arrow2, user1, user2);
        if (!result)
            return 0;
    }

    // The arc pieces; their answers do not count. A piece of no sweep is not handed over.
    Arc2dFeature piece;
    CopyDimensionStyle(&d, piece);
    piece.SetCenterPoint(arc.centre);
    const bool hasRadius = piece.SetRadius(r) != 0;
    bool hasPiece = false;
    auto emit = [&](double start, double end, int selector) {
        if (!hasRadius || GeometryTool::CorrectAngle(end - start) * PI180 < ANGLE_TOLERANCE)
            return;
        piece.SetStartAngle(start);
        piece.SetEndAngle(end);
        hasPiece = true;
        if (centred)
            ResolveSeparateArcByBox(drawing, &piece, placed.box[0], placed.box[1], placed.box[2], placed.box[3],
                selector, proc, user1, user2);
        else
            proc(drawing, &piece, user1, user2);
    };
    const double o1 = d.GetOutsideLength1();
    const double o2 = d.GetOutsideLength2();
    const double start0 = GeometryTool::CorrectAngle(a1 - OutsideAngle(o1, r));
    const double end0 = GeometryTool::CorrectAngle(a2 + OutsideAngle(o2, r));
    if (outside) {
        if (o1 > 0.0) {
            double s = start0, e = a1;
            if (CutArcByArrow(&arrow1, r, s, e, 0))
                emit(s, e, 0);
        }
        if (o2 > 0.0) {
            double s = a2, e = end0;
            if (CutArcByArrow(&arrow2, r, s, e, 1))
                emit(s, e, 0);
        }
        double s = a1, e = a2;
        if (type1 != ArrowClosedTriangle)
            CutArcByArrow(&arrow1, r, s, e, 1);
        if (type2 != ArrowClosedTriangle)
            CutArcByArrow(&arrow2, r, s, e, 0);
        emit(s, e, 0);
    } else {
        double s = a1, e = a2;
        if (CutArcByArrow(&arrow1, r, s, e, 1) && CutArcByArrow(&arrow2, r, s, e, 0))
            emit(s, e, 0);
        // Beside a text beyond an end the outside piece runs from that end up to the text: the
        // piece next to a1 is the second of the counter-clockwise arc, the one next to a2 the first.
        if (o1 > 0.0)
            emit(start0, a1, 2);
        if (o2 > 0.0)
            emit(a2, end0, 1);
    }

    // The leader of a freely placed text starts at the middle of the last arc piece, or of the
    // dimension arc when there is none.
    if (placed.HasBox() && d.GetValueTextPosFreeMode() == DimTextPosFreeWithLeader) {
        const double s = hasPiece ? piece.GetStartAngle() : a1;
        const double e = hasPiece ? piece.GetEndAngle() : a2;
        const gp_Pnt2d from = GeometryTool::MovePoint(arc.centre, r, s + GeometryTool::CorrectAngle(e - s) / 2.0);
        result = ResolveDimTextLead(drawing, &piece, from, placed.box[0], placed.box[1], proc, user1, user2);
        if (!result)
            return 0;
    }
    return result;
}

int FeatureResolver::ResolveAngularDimension(const DrawingFeatureBase* drawing,
    const AngularDimension2dFeature* dimension, FeatureEnumerateProc proc, void* user1, void* user2)
{
    AngularDimension2dFeature d;
    d.Copy(dimension, Feature2dBase::CopyWithoutAttributes);
    DimensionArc arc;
    if (!GetDimensionArc(d, arc))
        return 0;
    // Each projection line runs from its arm point through the arc's end.
    const gp_Vec2d directions[2] = {UnitDirection(arc.measured1, arc.start), UnitDirection(arc.measured2, arc.end)};
    return ResolveArcLikeDimension(drawing, d, arc, directions, 1.0, proc, user1, user2);
}

int FeatureResolver::ResolveArcDimension(const DrawingFeatureBase* drawing, const ArcDimension2dFeature* dimension,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    ArcDimension2dFeature d;
    d.Copy(dimension, Feature2dBase::CopyWithoutAttributes);
    DimensionArc arc;
    if (!GetDimensionArc(d, arc))
        return 0;
    // Both run along the direction that placed the dimension arc, inwards for one inside the
    // measured arc.
    const gp_Vec2d u(GeometryTool::GetDir2d(d.GetProjectionOffsetAngle()));
    const gp_Vec2d directions[2] = {u, u};
    const double sign = arc.radius >= d.GetRadius() ? 1.0 : -1.0;
    return ResolveArcLikeDimension(drawing, d, arc, directions, sign, proc, user1, user2);
}
