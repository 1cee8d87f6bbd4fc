// Placement of the value text on a dimension arc: which side of the arc's ends a direction lies
// on, the automatic choice of the text's position, arrows that do not fit, the text's size and
// direction on the arc, and its box with the lengths the arc must run on to reach it.
#include "DimensionTool.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "Arrow2dFeature.h"
#include "DimensionText.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <GCE2d_MakeCircle.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Line.hxx>
#include <gp_Ax22d.hxx>

#include <algorithm>
#include <cmath>

namespace {

double Normalised(double angle)
{
    return GeometryTool::CorrectAngle(angle);
}

// The angle (degrees) that a length covers at the radius.
double AngleOfLength(double length, double radius)
{
    // The length is laid along the tangent, not along the arc: a length of 10 at radius 10 gives
    // 45 degrees, not 57.3. ArcMeasure::Length measures along the arc and is therefore not the
    // exact inverse.
    return std::fabs(std::atan2(length, radius)) / PI180;
}

// Only the arrow's size along the line counts here; its size across is dropped.
double ArrowAngle(ArrowType type, double size, double radius)
{
    double along = 0.0, across = 0.0;
    Arrow2dFeature::GetArrowHorizonVerticalSize(type, size, along, across);
    return AngleOfLength(along, radius);
}

// The unsigned angle (degrees) between the directions from the centre to p and to q; 0 when
// either point lies on the centre.
double AngleBetween(const gp_Pnt2d& centre, const gp_Pnt2d& p, const gp_Pnt2d& q)
{
    const double ux = p.X() - centre.X(), uy = p.Y() - centre.Y();
    const double vx = q.X() - centre.X(), vy = q.Y() - centre.Y();
    return std::fabs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy)) / PI180;
}

bool IsSameDirection(double a, double b)
{
    // A direction just short of b gives a difference close to 360 instead of 0, hence the second
    // comparison.
    const double d = Normalised(a - b);
    return d * PI180 < ANGLE_TOLERANCE || (360.0 - d) * PI180 < ANGLE_TOLERANCE;
}

// What the arc placement reads of a dimension; other kinds than angular and arc-length count
// zeros but for the text's own positions, distance and angle.
struct ArcFields {
    gp_Pnt2d centre;
    DimArrowPosition arrows = DimArrowInside;
    DimValuePosAngleType posAngle = DimAngleParallel;
    ArrowType type1 = ArrowNone;
    ArrowType type2 = ArrowNone;
    double size1 = 0.0;
    double size2 = 0.0;
    double outside1 = 0.0;
    double outside2 = 0.0;
    double extension1 = 0.0;
    double extension2 = 0.0;
    gp_Pnt2d measured1;
    gp_Pnt2d measured2;
    DimValueVerticalPos verticalPos = DimValueAbove;
    DimValuePosHorizonPos horizonPos = DimHorizonCenter;
    double distance = 0.0;
    double storedAngle = 0.0;
};

// A template, because the same getters are read from both dimension classes through their own
// types.
template <class D>
void ReadCommonArcFields(const D* d, ArcFields& f)
{
    f.centre = d->GetCenterPoint();
    f.arrows = d->GetArrowPosition();
    f.posAngle = d->GetPosAngle();
    f.type1 = d->GetArrowType1();
    f.type2 = d->GetArrowType2();
    f.size1 = d->GetArrowSize1();
    f.size2 = d->GetArrowSize2();
    f.outside1 = d->GetOutsideLength1();
    f.outside2 = d->GetOutsideLength2();
    f.extension1 = d->GetProjectionExtension1();
    f.extension2 = d->GetProjectionExtension2();
}

ArcFields ArcFieldsOf(const Dimension2dFeatureBase* dimension)
{
    ArcFields f;
    f.verticalPos = dimension->GetVerticalPos();
    f.horizonPos = dimension->GetHorizonPos();
    f.distance = dimension->GetDistance();
    f.storedAngle = dimension->GetValueTextAngle();
    // The casts are unchecked, so each case label must match the class it casts to. For other
    // kinds the defaults of ArcFields stay in place.
    switch (dimension->GetFeatureType()) {
    case FeatureTypeAngularDimension: {
        const auto* d = static_cast<const AngularDimension2dFeature*>(dimension);
        ReadCommonArcFields(d, f);
        f.measured1 = d->GetStartPoint();
        f.measured2 = d->GetEndPoint();
        break;
    }
    case FeatureTypeArcDimension: {
        const auto* d = static_cast<const ArcDimension2dFeature*>(dimension);
        ReadCommonArcFields(d, f);
        // An arc-length dimension yields its measured points from radius and angles, while an
        // angular one hands over its start and end points directly.
        f.measured1 = GeometryTool::MovePoint(f.centre, d->GetRadius(), d->GetStartAngle());
        f.measured2 = GeometryTool::MovePoint(f.centre, d->GetRadius(), d->GetEndAngle());
        break;
    }
    default:
        break;
    }
    return f;
}

// The gap between the text and the arc: the distance, less the margin unless the text is boxed.
double TextGap(const ArcFields& f, const DimensionText* text)
{
    return f.distance - (text->boxed ? 0.0 : text->margin);
}

// Lengths along an arc of the radius, and the directions along it from a1.
struct ArcMeasure {
    double a1, a2, radius;
    // Normalising makes the span counter-clockwise across the zero direction: a1 = 350 and a2 = 20
    // give 30, and t = 10 then has the position 20.
    double Span() const { return Normalised(a2 - a1); }
    double Pos(double t) const { return Normalised(t - a1); }
    double Length(double angle) const { return radius * angle * PI180; }
};

} // namespace

int DimensionTool::IsReverseArcDimText(double t)
{
    // The upright reading angle is t - 90, so this is the same half-open range as in
    // IsReverseDimAngle: t = 180 reads at 90 and stays, t = 270 would read at 180 and is turned.
    // Zero is tested apart because it is the same direction as 360.
    return ((t > 180.0 && t <= 360.0) || std::fabs(t * PI180) < ANGLE_TOLERANCE) ? 1 : 0;
}

DimensionTool::DimTextHorizonPosChk DimensionTool::GetDimTextNearHorizonPosByAngle(double t, double a1, double a2)
{
    if (std::fabs(a1 * PI180 - a2 * PI180) < ANGLE_TOLERANCE)
        return DimTextPosSameEnds;
    // Both ends are matched with tolerance first. A direction a hair before a1 has a position near
    // 360 and would otherwise be taken as lying off the arc.
    if (IsSameDirection(t, a1) || IsSameDirection(t, a2))
        return DimTextPosBetween;
    const ArcMeasure arc{a1, a2, 0.0};
    const double p = arc.Pos(t);
    const double s = arc.Span();
    if (p <= s)
        return DimTextPosBetween;
    // For an arc from 0 to 90 the free part is 270 and its middle lies at 225, so t = 300 is
    // before the start and t = 200 beyond the end.
    return p > s + (360.0 - s) / 2.0 ? DimTextPosBeforeStart : DimTextPosBeyondEnd;
}

int DimensionTool::ColectionParallelDimAngleForArcDim(double t, double, double& base, double& textAngle)
{
    // The clockwise tangent makes a text at the top of the circle (t = 90) read at 0. At t = 200
    // the tangent is 110, which is turned to 290.
    double c = t - 90.0;
    const int reversed = IsReverseArcDimText(t);
    if (reversed)
        c += 180.0;
    base = Normalised(c);
    textAngle = base;
    return reversed;
}

DimValuePosHorizonPos DimensionTool::DecideDimTextHorizonPosByAngle(DimTextHorizonPosChk near,
    DimArrowPosition arrows, double t, double a1, double a2, double radius, double extent, ArrowType type1,
    ArrowType type2, double size1, double size2, int autoArrow)
{
    if (near != DimTextPosBeforeStart && near != DimTextPosBeyondEnd)
        return DimHorizonCenter;
    const bool atStart = near == DimTextPosBeforeStart;
    const ArcMeasure arc{a1, a2, radius};
    const double p = arc.Pos(t);
    // The free angle between the end and the text's direction. On an arc from 0 to 90, t = 300
    // gives 60 before the start; with an extent of 20 and an arrow of 5 that exceeds 25, so the
    // text keeps its place.
    const double b = atStart ? 360.0 - p : p - arc.Span();
    double c = 0.0;
    if (autoArrow || arrows == DimArrowOutside)
        c = atStart ? ArrowAngle(type1, size1, radius) : ArrowAngle(type2, size2, radius);
    if (b > c + extent)
        return DimHorizonSpecified;
    return atStart ? DimHorizonOutsideStart : DimHorizonOutsideEnd;
}

DimArrowPosition DimensionTool::AutoChangeOverTextArrowByAngle(OverTextArrowSizeMode mode,
    DimTextHorizonPosChk near, DimArrowPosition arrows, DimValuePosHorizonPos horizonPos, double extent,
    double span, double radius, ArrowType& type1, double size1, ArrowType& type2, double size2)
{
    // Arrows, extent and span are all passed on in degrees, so the comparison needs no radius.
    // Outside arrows take no room on the arc and count 0.
    const double a =
        arrows == DimArrowInside ? ArrowAngle(type1, size1, radius) + ArrowAngle(type2, size2, radius) : 0.0;
    return ChangeOverTextArrows(mode, near, arrows, horizonPos, extent, span, a, type1, type2);
}

// Finds the direction by moving the box instead of solving for the corner. With the facing corner
// put on the centre, the box's middle is shifted along the ray's direction; the corner then stays
// on the ray, and the middle lands on the circle where that line cuts it.
int DimensionTool::GetDimTextCenterAngleForArrowSide(gp_Pnt2d centre, double radius, double a1, double a2,
    double arrowAngle, double width, double height, double textAngle, DimValuePosHorizonPos horizonPos,
    double& direction)
{
    direction = 0.0;
    double g = 0.0;
    // The ray goes through the arrow's tail: inward from the end for the two side positions,
    // outward for the two outside positions.
    switch (horizonPos) {
    case DimHorizonStartSide:
        g = a1 + arrowAngle;
        break;
    case DimHorizonEndSide:
        g = a2 - arrowAngle;
        break;
    case DimHorizonOutsideStart:
        g = a1 - arrowAngle;
        break;
    case DimHorizonOutsideEnd:
        g = a2 + arrowAngle;
        break;
    default:
        break;
    }
    g = Normalised(g);

    // The corner that faces the arrow, by the text's angle against the ray: k0 to k3 are the
    // lower left, lower right, upper right and upper left corners.
    const int quadrant = std::min(3, static_cast<int>(Normalised(textAngle - g) / 90.0));
    // With the ray at 45 and a text angle of 0 the difference is 315, quadrant 3. A text
    // counter-clockwise of the ray then meets it with its lower right corner (1), a text clockwise
    // of it with its upper left corner (3).
    static constexpr int kStartOrBeyondEnd[4] = {0, 3, 2, 1};
    static constexpr int kEndOrBeforeStart[4] = {2, 1, 0, 3};
    const bool endOrBeforeStart = horizonPos == DimHorizonEndSide || horizonPos == DimHorizonOutsideStart;
    const int k = endOrBeforeStart ? kEndOrBeforeStart[quadrant] : kStartOrBeyondEnd[quadrant];

    const double turn = textAngle * PI180;
    const gp_Pnt2d origin(0.0, 0.0);
    const gp_Pnt2d corners[4] = {origin, gp_Pnt2d(width, 0.0).Rotated(origin, turn),
        gp_Pnt2d(width, height).Rotated(origin, turn), gp_Pnt2d(0.0, height).Rotated(origin, turn)};
    const gp_Pnt2d middle = gp_Pnt2d(width / 2.0, height / 2.0).Rotated(origin, turn);
    // The box moved so that the corner lies on the centre.
    const gp_Pnt2d moved(centre.X() + middle.X() - corners[k].X(), centre.Y() + middle.Y() - corners[k].Y());

    const GCE2d_MakeCircle circle(gp_Ax22d(centre, gp::DX2d(), gp::DY2d()), radius);
    // On failure direction is still 0, which is also a valid direction, so callers have to look at
    // the return value.
    if (!circle.IsDone() || !IsFinitePoint(moved))
        return 0;
    const Handle(Geom2d_Line) line = new Geom2d_Line(moved, GeometryTool::GetDir2d(g));
    const Geom2dAPI_InterCurveCurve intersection(line, circle.Value(), 0.0);
    if (intersection.NbPoints() < 1)
        return 0;
    // The line is endless and can cut the circle twice; the cut nearer to the arc end that the
    // text belongs to is wanted, not the one across the circle.
    const bool nearStart = horizonPos == DimHorizonStartSide || horizonPos == DimHorizonOutsideStart;
    const gp_Pnt2d end = GeometryTool::MovePoint(centre, radius, nearStart ? a1 : a2);
    gp_Pnt2d found = intersection.Point(1);
    for (int i = 2; i <= intersection.NbPoints(); ++i) {
        if (intersection.Point(i).Distance(end) < found.Distance(end))
            found = intersection.Point(i);
    }
    direction = GeometryTool::GetAngleFromXAxis(centre, found);
    return 1;
}

// Works in three branches: a text on a projection line, a text that does not follow the arc, and a
// text parallel to it. They do not fill the same outputs: the projection branch leaves extent and
// radius as the caller set them, and textAngle is also an input that stays untouched for a given
// angle outside the parallel case.
void DimensionTool::GetDimAngleAndSizeInof(const gp_Pnt2d& q, const gp_Pnt2d& s, const gp_Pnt2d& e,
    const Dimension2dFeatureBase* dimension, const DimensionText* text, double& t, double& base,
    double& textAngle, double& boxWidth, double& boxHeight, double& extent, double& radius, gp_Pnt2d& corner,
    double& arrowAngle, double& arrowAcross)
{
    const ArcFields f = ArcFieldsOf(dimension);
    const gp_Pnt2d& c = f.centre;
    const double r = s.Distance(c);
    // Written as a negation so that a radius that is not a number leaves here too.
    if (!(r > 0.0))
        return;
    const ArcMeasure arc{GeometryTool::GetAngleFromXAxis(c, s), GeometryTool::GetAngleFromXAxis(c, e), r};
    const double a1 = arc.a1, a2 = arc.a2, span = arc.Span();
    t = GeometryTool::GetAngleFromXAxis(c, q);
    const double gap = TextGap(f, text);
    const int hp = f.horizonPos;

    // The arrow the text must clear.
    arrowAngle = 0.0;
    arrowAcross = 0.0;
    // An arrow is in the way only if it lies on the text's side of the end: inside arrows for the
    // side positions, outside arrows for the outside positions. On a projection line it counts in
    // every case, since its height across the arc is what the text must clear there.
    const bool inside = f.arrows == DimArrowInside;
    const bool outside = f.arrows == DimArrowOutside;
    if ((inside && (hp == DimHorizonStartSide || hp == DimHorizonEndSide)) ||
        (outside && (hp == DimHorizonOutsideStart || hp == DimHorizonOutsideEnd)) ||
        hp == DimHorizonOnStartProjection || hp == DimHorizonOnEndProjection) {
        const bool first = hp == DimHorizonStartSide || hp == DimHorizonOutsideStart ||
            hp == DimHorizonOnStartProjection;
        double along = 0.0;
        Arrow2dFeature::GetArrowHorizonVerticalSize(first ? f.type1 : f.type2, first ? f.size1 : f.size2, along,
            arrowAcross);
        arrowAngle = AngleOfLength(along, r);
    }

    const gp_Pnt2d* k = text->boxCorners;
    const double w = text->totalWidth;
    const double h = text->totalHeight;
    corner = k[0];
    boxWidth = 0.0;
    boxHeight = 0.0;

    if (hp == DimHorizonOnStartProjection || hp == DimHorizonOnEndProjection) {
        // Along a projection line, as on a straight dimension.
        const bool first = hp == DimHorizonOnStartProjection;
        const gp_Pnt2d& end = first ? s : e;
        const gp_Pnt2d& measured = first ? f.measured1 : f.measured2;
        // The projection line runs from the measured point to the arc's end. When the two coincide
        // it has no direction of its own, and the radial direction of that end is used.
        const double a = end.Distance(measured) > POINT_TOLERANCE ? GeometryTool::GetAngleFromXAxis(measured, end)
                                                                  : (first ? a1 : a2);
        base = a;
        if (f.posAngle == DimAngleParallel)
            textAngle = a;
        else if (f.posAngle == DimAngleHorizontal)
            textAngle = 0.0;
        // Only copies are turned here. base and textAngle leave unturned, because the caller runs
        // ColectionDimAngle on them itself and needs its answer. The box is measured relative to
        // the reading direction, so a parallel text gives an angle of 0 and an unturned box.
        double reading = base, turned = textAngle;
        ColectionDimAngle(reading, turned, f.posAngle == DimAngleParallel);
        GetMaxBoxHoldAngelBox(turned - reading, k[0], k[1], k[2], k[3], corner, boxWidth, boxHeight);
        return;
    }

    if (f.posAngle == DimAngleHorizontal || f.posAngle == DimAngleGiven) {
        // A text that does not follow the arc, centred on it.
        const double theta = f.storedAngle;
        // The middle of the arc is the starting value and also the fallback when no direction
        // beside the arrow is found.
        double direction = Normalised(a1 + span / 2.0);
        // The range test relies on the four positions beside and beyond the arrows having
        // consecutive values.
        if (hp >= DimHorizonStartSide && hp <= DimHorizonOutsideEnd) {
            double g = 0.0;
            if (GetDimTextCenterAngleForArrowSide(c, r, a1, a2, arrowAngle, w, h, theta,
                    static_cast<DimValuePosHorizonPos>(hp), g))
                direction = g;
        } else if (hp == DimHorizonSpecified) {
            direction = Normalised(t);
        }
        gp_Pnt2d origin;
        GetMaxBoxHoldAngelBox(theta, k[0], k[1], k[2], k[3], origin, boxWidth, boxHeight);
        const double turn = theta * PI180;
        const gp_Pnt2d x = GeometryTool::MovePoint(c, r, direction);
        // The lower left corner is turned about the text's middle, the other three about that
        // corner by the same angle, which keeps the whole rectangle centred on x.
        const gp_Pnt2d k1 = gp_Pnt2d(x.X() - w / 2.0, x.Y() - h / 2.0).Rotated(x, turn);
        const gp_Pnt2d k2 = gp_Pnt2d(k1.X() + w, k1.Y()).Rotated(k1, turn);
        const gp_Pnt2d k3 = gp_Pnt2d(k1.X() + w, k1.Y() + h).Rotated(k1, turn);
        const gp_Pnt2d k4 = gp_Pnt2d(k1.X(), k1.Y() + h).Rotated(k1, turn);
        // Which pair of corners spans the widest angle depends on how the text is turned, so the
        // four sides and both diagonals are compared.
        extent = std::max({AngleBetween(c, k1, k2), AngleBetween(c, k2, k3), AngleBetween(c, k3, k4),
            AngleBetween(c, k4, k1), AngleBetween(c, k1, k3), AngleBetween(c, k2, k4)});
        radius = c.Distance(k1);
        corner = k1;
        base = Normalised(direction - 90.0);
        if (f.posAngle == DimAngleHorizontal)
            textAngle = 0.0;
        // t changes from the direction asked for to the one chosen, and the caller measures the
        // position along the arc from it.
        t = direction;
        return;
    }

    // A text parallel to the arc: its lower edge on a circle about the centre, upright, or turned
    // over where it would read upside down.
    gp_Pnt2d origin;
    GetMaxBoxHoldAngelBox(0.0, k[0], k[1], k[2], k[3], origin, boxWidth, boxHeight);
    const double bw = boxWidth, bh = boxHeight;
    // Both values are the box edge nearer the centre. With r = 50, a gap of 2 and a height of 5,
    // an upright text above the arc starts at 52; turned over, above means towards the centre, so
    // the box spans 43 to 48.
    double upright = r + gap, turnedOver = r - bh - gap;
    if (f.verticalPos == DimValueCenter) {
        upright = r - bh / 2.0;
        turnedOver = upright;
    } else if (f.verticalPos == DimValueBelow) {
        upright = r - bh - gap;
        turnedOver = r + gap;
    }
    // Measured at the edge nearer the centre, where the box covers the widest angle: a width of 10
    // at an edge distance of 50 covers about 11.4 degrees. atan2 also copes with an edge of zero
    // or one past the centre.
    auto extentAt = [&](double edge) { return 2.0 * std::fabs(std::atan2(bw / 2.0, edge)) / PI180; };
    // The text's middle lies half its extent past the arrow: with a1 = 0, an arrow of 5 and an
    // extent of 20 the start side gives 15.
    auto centreDirection = [&](double ext) {
        switch (hp) {
        case DimHorizonCenter:
            return Normalised(a1 + span / 2.0);
        case DimHorizonStartSide:
            return Normalised(a1 + arrowAngle + ext / 2.0);
        case DimHorizonEndSide:
            return Normalised(a2 - arrowAngle - ext / 2.0);
        case DimHorizonOutsideStart:
            return Normalised(a1 - arrowAngle - ext / 2.0);
        case DimHorizonOutsideEnd:
            return Normalised(a2 + arrowAngle + ext / 2.0);
        case DimHorizonSpecified:
            return Normalised(t);
        default:
            return 0.0;
        }
    };
    // Extent and direction depend on each other through the turn, so the upright placement is
    // tried first and settles whether the text is turned. A turned text has another inner edge and
    // thus another extent.
    double ext = extentAt(upright);
    double g = centreDirection(ext);
    const int reversed = IsReverseArcDimText(g);
    if (reversed) {
        ext = extentAt(turnedOver);
        // The middle of the arc and a specified direction do not depend on the extent, so only the
        // four positions beside an end are worked out again.
        if (hp >= DimHorizonStartSide && hp <= DimHorizonOutsideEnd)
            g = centreDirection(ext);
    }
    extent = ext;
    base = Normalised(g - 90.0);
    textAngle = reversed ? Normalised(base + 180.0) : base;
    t = g;
    // The distance of the text's own lower edge from the centre.
    const double edge = reversed ? turnedOver + bh : upright;
    // The sign records on which side of the centre the edge lies, as a plain distance to the
    // corner would lose it.
    radius = std::copysign(std::hypot(bw / 2.0, edge), edge);
    const gp_Pnt2d y = GeometryTool::MovePoint(c, edge, g);
    // Starts half the width left of the lower edge's middle and turns about that middle.
    corner = gp_Pnt2d(y.X() - w / 2.0, y.Y()).Rotated(y, textAngle * PI180);
}

// The answer is in degrees and negative before the start; the caller turns it into a length.
// Extent is the full angle of the text, of which half lies on either side of t.
double DimensionTool::GetHorizonPos_ForArcDimParallelText(double t, double a1, double a2, double radius, int,
    double outside1, double outside2, double extent, const DimArrowPosition& arrows, double& need1, double& need2)
{
    const DimTextHorizonPosChk near = GetDimTextNearHorizonPosByAngle(t, a1, a2);
    // need1 and need2 are left as they came in, so the caller has to set them beforehand.
    if (near == DimTextPosSameEnds)
        return 0.0;
    const ArcMeasure arc{a1, a2, radius};
    const double p = arc.Pos(t);
    const double s = arc.Span();
    const double h = extent / 2.0;
    const double u = 360.0 - p;
    const bool out = arrows == DimArrowOutside;
    const double l1 = AngleOfLength(outside1, radius);
    const double l2 = AngleOfLength(outside2, radius);

    switch (near) {
    case DimTextPosBeforeStart: {
        // On an arc from 0 to 90, t = 330 with an extent of 20 needs 30 + 10 = 40 degrees before
        // the start, and the answer is -30.
        need1 = arc.Length(h + u);
        // How far a wide text reaches back over the whole arc and past its other end; negative in
        // the ordinary case.
        const double o = h - u - s;
        if (out)
            need2 = o > l2 ? arc.Length(o) : outside2;
        else
            need2 = o > 0.0 ? arc.Length(o) : 0.0;
        return p - 360.0;
    }
    case DimTextPosBeyondEnd: {
        // The mirrored case: the part of a wide text that reaches back past the start.
        const double d = h - p;
        if (out)
            need1 = d > l1 ? arc.Length(d) : outside1;
        else
            need1 = d > 0.0 ? arc.Length(d) : 0.0;
        need2 = arc.Length(h + p - s);
        return p;
    }
    default:
        if (out) {
            // A text on the arc asks for more only where it spills over an end. With t = 5 on an
            // arc from 0 and an extent of 20, 5 degrees spill over the start; outside arrows
            // already cover that if their own length reaches as far.
            need1 = p - h < -l1 ? arc.Length(h - p) : outside1;
            need2 = h + p > s + l2 ? arc.Length(h + p - s) : outside2;
        } else {
            need1 = p - h < 0.0 ? arc.Length(h - p) : 0.0;
            need2 = h + p > s ? arc.Length(h + p - s) : 0.0;
        }
        return p;
    }
}

void DimensionTool::GetOutSideLen_AngleText(double t, double a1, double a2, double radius, double outside1,
    double outside2, const DimArrowPosition& arrows, double& need1, double& need2)
{
    const DimTextHorizonPosChk near = GetDimTextNearHorizonPosByAngle(t, a1, a2);
    if (near == DimTextPosSameEnds)
        return;
    const ArcMeasure arc{a1, a2, radius};
    const double p = arc.Pos(t);
    const double s = arc.Span();
    const double u = 360.0 - p;
    const bool out = arrows == DimArrowOutside;
    need1 = out ? outside1 : 0.0;
    need2 = out ? outside2 : 0.0;
    // Only the text's direction has to be reached, so the extent plays no part. At radius 100, t
    // lying 10 degrees before the start needs 17.45; an outside length of 20 covers 11.3 degrees
    // and is kept instead.
    if (near == DimTextPosBeforeStart)
        need1 = out && !(u > AngleOfLength(outside1, radius)) ? outside1 : arc.Length(u);
    else if (near == DimTextPosBeyondEnd)
        need2 = out && !(p > s + AngleOfLength(outside2, radius)) ? outside2 : arc.Length(p - s);
}

double DimensionTool::GetDimTextBoxHorizonPosPntAndExtensionLengthByAngle(const gp_Pnt2d& q, const gp_Pnt2d& s,
    const gp_Pnt2d& e, double& textAngle, int, const DimensionText* text, gp_Pnt2d& corner, double& need1,
    double& need2, const Dimension2dFeatureBase* dimension)
{
    const ArcFields f = ArcFieldsOf(dimension);
    const double r = s.Distance(f.centre);
    if (!(r > 0.0))
        return 0.0;
    const ArcMeasure arc{GeometryTool::GetAngleFromXAxis(f.centre, s), GeometryTool::GetAngleFromXAxis(f.centre, e),
        r};
    const double gap = TextGap(f, text);
    const bool out = f.arrows == DimArrowOutside;
    // These defaults must come first, since the helpers below leave the lengths alone when the
    // arc's ends coincide.
    need1 = out ? f.outside1 : 0.0;
    need2 = out ? f.outside2 : 0.0;

    double t = 0.0, base = 0.0, bw = 0.0, bh = 0.0, extent = 0.0, radius = 0.0, arrowAngle = 0.0, across = 0.0;
    gp_Pnt2d k;
    // Supplies the box, extent and final direction that the rest builds on; t is the chosen
    // direction from here on, not that of q.
    GetDimAngleAndSizeInof(q, s, e, dimension, text, t, base, textAngle, bw, bh, extent, radius, k, arrowAngle,
        across);

    const int hp = f.horizonPos;
    const bool onProjection = hp == DimHorizonOnStartProjection || hp == DimHorizonOnEndProjection;
    const bool parallel = f.posAngle == DimAngleParallel;
    // The corner is already final for a text that does not follow the arc, so just the lengths
    // remain.
    if (!parallel && !onProjection) {
        corner = k;
        GetOutSideLen_AngleText(t, arc.a1, arc.a2, r, f.outside1, f.outside2, f.arrows, need1, need2);
        return arc.Length(arc.Pos(t));
    }

    // Past the return above, a text that is not parallel stands on a projection line. Such texts
    // are turned by the line's reading angle, the others by their direction on the arc.
    const int reversed = !parallel || onProjection ? ColectionDimAngle(base, textAngle, parallel)
                                                   : ColectionParallelDimAngleForArcDim(t, extent, base, textAngle);
    if (onProjection) {
        const bool first = hp == DimHorizonOnStartProjection;
        // The text ends where the extension ends if there is room, but keeps at least the arrow's
        // height from the arc. An extension of 20 with a box of 12 and an arrow height of 2 gives
        // 8 and a length of 20; a box of 19 gives 2 and a length of 21.
        const double g = std::max(across, (first ? f.extension1 : f.extension2) - bw);
        // After a turn the base direction points back along the line, so the box needs a negative
        // offset to stay on the outer side: from -20 to -8 in the first example.
        const double x = reversed ? -(bw + g) : g;
        need1 = first ? bw + g : f.extension1;
        need2 = first ? f.extension2 : bw + g;
        const gp_Pnt2d& end = first ? s : e;
        double y = gap;
        if (f.verticalPos == DimValueCenter)
            y = -bh / 2.0;
        else if (f.verticalPos == DimValueBelow)
            y = -bh - gap;
        const double turn = base * PI180;
        const gp_Pnt2d pt = gp_Pnt2d(end.X() + x, end.Y() + y).Rotated(end, turn);
        const gp_Pnt2d& c1 = text->boxCorners[0];
        // k is the lower left of the upright box and c1 a text corner within it. Their difference
        // carries the text corner along when the box is set on pt, and the turn about pt then
        // brings both into the line's direction.
        corner = gp_Pnt2d(c1.X() + pt.X() - k.X(), c1.Y() + pt.Y() - k.Y()).Rotated(pt, turn);
        return x;
    }

    const double x = GetHorizonPos_ForArcDimParallelText(t, arc.a1, arc.a2, r, reversed, f.outside1, f.outside2,
        extent, f.arrows, need1, need2);
    corner = k;
    return arc.Length(x);
}

// The angles are radians here, unlike elsewhere in these helpers. Two signs are combined: e from
// where the angles lie and f from whether the span exceeds half a turn.
double DimensionTool::GetProjectionVectSignForArcDim(const gp_Pnt2d& p, double r, double b, double c,
    const gp_Pnt2d& centre)
{
    // The counter-clockwise span: b = 2 and c = -2 give about 2.28. Then e is -1 because c is
    // negative, f is 1, and a point inside the circle gets -1.
    const double d = b <= c ? c - b : 2.0 * PI - (b - c);
    double e = 1.0;
    if (b >= 0.0 || std::fabs(b) < ANGLE_TOLERANCE) {
        if (c < -ANGLE_TOLERANCE || (c > 0.0 && std::fabs(c - PI) < ANGLE_TOLERANCE) || (c > 0.0 && d > PI))
            e = -1.0;
    } else if (c < 0.0 && d > PI) {
        e = -1.0;
    }
    const double f = d - PI >= ANGLE_TOLERANCE ? -1.0 : 1.0;
    // A point outside the circle gets the opposite side; one exactly on it is treated as inside.
    return r < p.Distance(centre) ? -e * f : e * f;
}
