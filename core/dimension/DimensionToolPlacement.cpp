// Placement of the value text on a straight dimension line: which side of the ends the text
// stands on, the automatic choice of its position, arrows that do not fit, and the text box's
// place with the lengths the lines must run on to reach it.
#include "DimensionTool.h"

#include "Arrow2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionText.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Tolerance.h"

#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>

namespace {

// Keeps only the arrow's extent along the line; the extent across it is needed only when the text
// box is placed.
double AlongLength(ArrowType type, double size)
{
    double along = 0.0, across = 0.0;
    Arrow2dFeature::GetArrowHorizonVerticalSize(type, size, along, across);
    return along;
}

// What the box placement reads of a dimension, by its kind.
struct StraightLineFields {
    // These defaults stand for what a kind of dimension does not have: with no arrow and zero
    // lengths, the placement code can run without asking which kind it is handling.
    DimValuePosHorizonPos horizonPos = DimHorizonCenter;
    DimValueVerticalPos verticalPos = DimValueAbove;
    DimArrowPosition arrows = DimArrowInside;
    ArrowType type1 = ArrowNone;
    ArrowType type2 = ArrowNone;
    double size1 = 0.0;
    double size2 = 0.0;
    double outside1 = 0.0;
    double outside2 = 0.0;
    double extension1 = 0.0;
    double extension2 = 0.0;
};

// Copies the kind's values into one flat record. The feature type alone selects the static_cast,
// so it must match the object's real class; linear and parallel dimensions share one class.
StraightLineFields FieldsOf(const Dimension2dFeatureBase* dimension)
{
    StraightLineFields f;
    f.horizonPos = dimension->GetHorizonPos();
    f.verticalPos = dimension->GetVerticalPos();
    switch (dimension->GetFeatureType()) {
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension: {
        const auto* d = static_cast<const LinearDimension2dFeature*>(dimension);
        f.arrows = d->GetArrowPosition();
        f.type1 = d->GetArrowType1();
        f.size1 = d->GetArrowSize1();
        f.type2 = d->GetArrowType2();
        f.size2 = d->GetArrowSize2();
        f.outside1 = d->GetOutsideLength1();
        f.outside2 = d->GetOutsideLength2();
        f.extension1 = d->GetProjectionExtension1();
        f.extension2 = d->GetProjectionExtension2();
        break;
    }
    // Only the first arrow and first outside length are read, so the fields of the second end keep
    // their defaults.
    case FeatureTypeRadiusDimension: {
        const auto* d = static_cast<const RadiusDimension2dFeature*>(dimension);
        f.arrows = d->GetArrowPosition();
        f.type1 = d->GetArrowType1();
        f.size1 = d->GetArrowSize1();
        f.outside1 = d->GetOutsideLength1();
        // A radius has no projection lines and nothing outside its centre.
        if (f.horizonPos == DimHorizonOnStartProjection)
            f.horizonPos = DimHorizonStartSide;
        else if (f.horizonPos == DimHorizonOnEndProjection || f.horizonPos == DimHorizonOutsideEnd)
            f.horizonPos = DimHorizonEndSide;
        break;
    }
    case FeatureTypeDiameterDimension: {
        const auto* d = static_cast<const DiameterDimension2dFeature*>(dimension);
        f.arrows = d->GetArrowPosition();
        f.type1 = d->GetArrowType1();
        f.size1 = d->GetArrowSize1();
        f.type2 = d->GetArrowType2();
        f.size2 = d->GetArrowSize2();
        f.outside1 = d->GetOutsideLength1();
        f.outside2 = d->GetOutsideLength2();
        // A position on a projection line falls back to the same side inside the line. Unlike a
        // radius, a diameter keeps the position outside its end.
        if (f.horizonPos == DimHorizonOnStartProjection)
            f.horizonPos = DimHorizonStartSide;
        else if (f.horizonPos == DimHorizonOnEndProjection)
            f.horizonPos = DimHorizonEndSide;
        break;
    }
    // Any other kind supplies only its horizontal and vertical text positions.
    default:
        break;
    }
    return f;
}

} // namespace

// Classes q against the line from p1 to p2, and expects q to lie on that line. With p1 at 0 and p2
// at 10, q at -3 is before the start, 4 is between and 12 is beyond the end. Off the line, only
// the distance from p1 decides.
DimensionTool::DimTextHorizonPosChk DimensionTool::GetDimTextNearHorizonPos(const gp_Pnt2d& q, const gp_Pnt2d& p1,
    const gp_Pnt2d& p2)
{
    const double length = p1.Distance(p2);
    if (!(length > POINT_TOLERANCE))
        return DimTextPosSameEnds;
    // Angle raises an exception on a vector of zero length, so q must be clear of both ends first.
    // A q that coincides with p1 falls through to the distance test and counts as between.
    if (q.Distance(p1) > POINT_TOLERANCE && q.Distance(p2) > POINT_TOLERANCE) {
        const gp_Vec2d u1(q, p1), u2(q, p2), u3(p1, p2);
        // Angle is signed and gives pi for opposite vectors, so this holds only for the same
        // direction. All three agree only when q lies before p1: between the ends u1 and u2 are
        // opposed, and beyond p2 they oppose u3.
        auto parallel = [](const gp_Vec2d& a, const gp_Vec2d& b) { return std::fabs(a.Angle(b)) <= ANGLE_TOLERANCE; };
        if (parallel(u1, u2) && parallel(u2, u3) && parallel(u3, u1))
            return DimTextPosBeforeStart;
    }
    return p1.Distance(q) > length ? DimTextPosBeyondEnd : DimTextPosBetween;
}

// Turns the place of q into a text position. Text between the ends, or on a line without length,
// is centred.
DimValuePosHorizonPos DimensionTool::DecideDimTextHorizonPos(DimTextHorizonPosChk near, DimArrowPosition arrows,
    const gp_Pnt2d& q, const gp_Pnt2d& p1, const gp_Pnt2d& p2, double extent, ArrowType type1, ArrowType type2,
    double size1, double size2, int autoArrow)
{
    if (near != DimTextPosBeforeStart && near != DimTextPosBeyondEnd)
        return DimHorizonCenter;
    const bool atStart = near == DimTextPosBeforeStart;
    const double d = q.Distance(atStart ? p1 : p2);
    double a = 0.0;
    // Arrow room is counted when the arrows stand outside or may be moved there automatically.
    if (autoArrow || arrows == DimArrowOutside)
        a = atStart ? AlongLength(type1, size1) : AlongLength(type2, size2);
    // The picked point is kept only if arrow and text fit strictly between it and the nearer end.
    // With an arrow of 5 and a text of 20, a distance of 30 keeps it, while 25 or less puts the
    // text directly outside that end.
    if (a + extent < d)
        return DimHorizonSpecified;
    return atStart ? DimHorizonOutsideStart : DimHorizonOutsideEnd;
}

DimArrowPosition DimensionTool::AutoChangeOverTextArrow(OverTextArrowSizeMode mode, DimTextHorizonPosChk near,
    DimArrowPosition arrows, DimValuePosHorizonPos horizonPos, double extent, double lineLength, ArrowType& type1,
    double size1, ArrowType& type2, double size2)
{
    // Arrows that are not inside take no room between the ends, so they count as zero.
    const double a = arrows == DimArrowInside ? AlongLength(type1, size1) + AlongLength(type2, size2) : 0.0;
    return ChangeOverTextArrows(mode, near, arrows, horizonPos, extent, lineLength, a, type1, type2);
}

// Returns the arrow position to use, and may also overwrite the caller's arrow types through the
// references.
DimArrowPosition DimensionTool::ChangeOverTextArrows(OverTextArrowSizeMode mode, DimTextHorizonPosChk near,
    DimArrowPosition arrows, DimValuePosHorizonPos horizonPos, double extent, double available, double arrowsLength,
    ArrowType& type1, ArrowType& type2)
{
    const double a = arrowsLength;
    const bool textBetweenEnds = horizonPos == DimHorizonCenter || horizonPos == DimHorizonStartSide ||
        horizonPos == DimHorizonEndSide || (horizonPos == DimHorizonSpecified && near == DimTextPosBetween);
    // Text competes with the arrows only when it stands between the ends. With 20 available, a
    // text of 14 and arrows of 8 overflow, but the same arrows fit once the text is outside.
    const bool overflow = textBetweenEnds ? extent + a > available : a > available;
    if (!overflow)
        return arrows;
    if (mode == OverTextArrowNone) {
        type1 = ArrowNone;
        type2 = ArrowNone;
        return arrows;
    }
    if (mode == OverTextArrowOutside)
        return DimArrowOutside;
    return arrows;
}

// Places the box along the reading direction from a base end, then rotates it into position.
// corner receives the place of the box's first corner, need1 and need2 the run-on lengths at p1
// and p2. The result is the offset from the base, with its sign turned back when the reading
// direction was reversed.
double DimensionTool::GetDimTextBoxHorizonPosPntAndExtensionLength(const gp_Pnt2d& textStart, const gp_Pnt2d& p1,
    const gp_Pnt2d& p2, double lineAngle, double& textAngle, int autoOutside, const DimensionText* text,
    gp_Pnt2d& corner, double& need1, double& need2, const Dimension2dFeatureBase* dimension)
{
    const StraightLineFields f = FieldsOf(dimension);
    const int hp = f.horizonPos;
    const bool arrowsOutside = f.arrows == DimArrowOutside;

    // The reading direction A: the line's, turned when it would read upside down.
    double a = lineAngle;
    const int reversed = ColectionDimAngle(a, textAngle, dimension->GetPosAngle() == DimAngleParallel);

    const gp_Pnt2d& c1 = text->boxCorners[0];
    gp_Pnt2d origin;
    double bw = 0.0, bh = 0.0;
    // The box is measured relative to the reading direction, so a must already be settled by the
    // call above. From here bw is the extent along that direction and bh the extent across it.
    GetMaxBoxHoldAngelBox(textAngle - a, c1, text->boxCorners[1], text->boxCorners[2], text->boxCorners[3], origin,
        bw, bh);

    const double distance = dimension->GetDistance() - (text->boxed ? 0.0 : text->margin);
    // Offsets count from p1, except for text on the end projection, which counts from p2.
    const gp_Pnt2d& base = hp == DimHorizonOnEndProjection ? p2 : p1;
    const double length = p1.Distance(p2);

    // The arrow the text must clear.
    int clear = 0;
    if (f.arrows == DimArrowInside) {
        if (hp == DimHorizonStartSide || hp == DimHorizonOnStartProjection)
            clear = 1;
        else if (hp == DimHorizonEndSide || hp == DimHorizonOnEndProjection)
            clear = 2;
    } else if (arrowsOutside) {
        if (hp == DimHorizonOutsideStart || hp == DimHorizonOnStartProjection)
            clear = 1;
        else if (hp == DimHorizonOutsideEnd || hp == DimHorizonOnEndProjection)
            clear = 2;
    } else if (hp == DimHorizonOnStartProjection) {
        clear = 1;
    } else if (hp == DimHorizonOnEndProjection) {
        clear = 2;
    }
    double along = 0.0, across = 0.0;
    if (clear == 1)
        Arrow2dFeature::GetArrowHorizonVerticalSize(f.type1, f.size1, along, across);
    else if (clear == 2)
        Arrow2dFeature::GetArrowHorizonVerticalSize(f.type2, f.size2, along, across);

    need1 = arrowsOutside ? f.outside1 : 0.0;
    need2 = arrowsOutside ? f.outside2 : 0.0;
    auto fit = [&](double n, double outside) { return arrowsOutside ? std::max(n, outside) : n; };
    // How far the text runs past the far end when it starts behind the arrow: an arrow of 3 and a
    // text of 20 on a line of 18 give 5.
    const double e = along + bw - length;

    double x = 0.0;
    switch (hp) {
    case DimHorizonCenter:
        // The box covers x to x + bw in the reading direction. For a length of 100 and a text of
        // 20, x is 40, or -60 when reversed, which is the same stretch of the line.
        x = reversed ? -(length + bw) / 2.0 : (length - bw) / 2.0;
        if (bw > length) {
            need1 = fit((bw - length) / 2.0, f.outside1);
            need2 = fit((bw - length) / 2.0, f.outside2);
        }
        break;
    case DimHorizonStartSide:
        x = reversed ? -(along + bw) : along;
        // Text too long for the start side overruns p2, so the second end grows; on the end side
        // it is the first.
        if (length - along < bw) {
            need1 = arrowsOutside ? f.outside1 : 0.0;
            need2 = arrowsOutside ? std::max(e, f.outside2) : e;
        }
        break;
    case DimHorizonEndSide:
        x = reversed ? along - length : length - along - bw;
        if (bw > length - along) {
            need1 = arrowsOutside ? std::max(e, f.outside1) : e;
            need2 = arrowsOutside ? f.outside2 : 0.0;
        }
        break;
    case DimHorizonOutsideStart:
        x = reversed ? along : -along - bw;
        // Without outside arrows no arrow is cleared here, so along is zero and the text width
        // alone is needed.
        need1 = arrowsOutside ? std::max(along + bw, f.outside1) : bw;
        need2 = arrowsOutside ? f.outside2 : 0.0;
        break;
    case DimHorizonOutsideEnd:
        x = reversed ? -length - along - bw : length + along;
        need1 = arrowsOutside ? f.outside1 : 0.0;
        need2 = arrowsOutside ? std::max(along + bw, f.outside2) : bw;
        break;
    case DimHorizonOnStartProjection: {
        // The gap clears the arrow's half across the line, and grows so that text shorter than the
        // extension ends level with it. An extension of 30 and a text of 20 give a gap of 10.
        // need1 and need2 carry projection extensions in this case.
        const double g = std::max(across, f.extension1 - bw);
        x = reversed ? -(g + bw) : g;
        need1 = g + bw;
        need2 = f.extension2;
        break;
    }
    case DimHorizonOnEndProjection: {
        const double g = std::max(across, f.extension2 - bw);
        x = reversed ? -(g + bw) : g;
        need1 = f.extension1;
        need2 = g + bw;
        break;
    }
    case DimHorizonSpecified:
        x = GetHorizonPos_FreeTextMoveRight(textStart, p1, p2, reversed, f.outside1, f.outside2, bw, f.arrows, need1,
            need2, autoOutside);
        break;
    default:
        break;
    }

    double y = distance;
    if (f.verticalPos == DimValueCenter)
        y = -bh / 2.0;
    else if (f.verticalPos == DimValueBelow)
        y = -bh - distance;
    const double radians = a * PI180;
    // The box is set out as if the line were horizontal, then turned about the base; the next step
    // keeps the first corner's offset from the box origin and turns it about the placed point.
    const gp_Pnt2d pt = gp_Pnt2d(base.X() + x, base.Y() + y).Rotated(base, radians);
    corner = gp_Pnt2d(c1.X() + pt.X() - origin.X(), c1.Y() + pt.Y() - origin.Y()).Rotated(pt, radians);
    return reversed ? -x : x;
}

// Places text that starts at a picked point, returning its offset from p1 in the reading
// direction. Reversed text runs from that point towards p1 and beyond, other text towards p2.
double DimensionTool::GetHorizonPos_FreeTextMoveRight(const gp_Pnt2d& textStart, const gp_Pnt2d& p1,
    const gp_Pnt2d& p2, int reversed, double outside1, double outside2, double boxWidth,
    const DimArrowPosition& arrows, double& need1, double& need2, int autoOutside)
{
    const DimTextHorizonPosChk near = GetDimTextNearHorizonPos(textStart, p1, p2);
    const double d = p1.Distance(textStart);
    const double length = p1.Distance(p2);
    const double bw = boxWidth;
    const bool out = arrows == DimArrowOutside;
    // With autoOutside the lines run only as far as the text requires, never below zero; otherwise
    // the set outside length is the minimum.
    auto need = [&](double n, double outside) { return autoOutside ? std::max(0.0, n) : std::max(n, outside); };

    // Leaves need1 and need2 as the caller set them.
    if (near == DimTextPosSameEnds)
        return 0.0;
    if (reversed) {
        switch (near) {
        case DimTextPosBeforeStart:
            // The text starts d before p1 and runs further away, so both add up: 5 and 20 need 25.
            need1 = out ? need(bw + d, outside1) : bw + d;
            need2 = out ? outside2 : 0.0;
            return d;
        case DimTextPosBeyondEnd:
            if (out)
                need1 = bw > d ? need(bw - d, outside1) : outside1;
            else
                need1 = bw > d ? bw - d : 0.0;
            need2 = out ? need(d - length, outside2) : d - length;
            return -d;
        default:
            if (bw > d)
                need1 = out ? need(bw - d, outside1) : bw - d;
            else
                need1 = out ? outside1 : 0.0;
            need2 = out ? outside2 : 0.0;
            return -d;
        }
    }
    switch (near) {
    case DimTextPosBeforeStart:
        need1 = out ? (autoOutside ? d : std::max(d, outside1)) : d;
        // Text starting before p1 can cover the whole line: with d 5, length 20 and width 30 it
        // passes p2 by 5.
        if (bw > d + length)
            need2 = out ? need(bw - d - length, outside2) : bw - d - length;
        else
            need2 = out ? outside2 : 0.0;
        return -d;
    case DimTextPosBeyondEnd:
        need1 = out ? outside1 : 0.0;
        need2 = autoOutside ? std::max(d + bw - length, 0.0) : std::max(d + bw - length, outside2);
        return d;
    default:
        need1 = out ? outside1 : 0.0;
        // Only length - d is left before p2: on a line of 50, a text of 25 starting at 40 overruns
        // by 15.
        if (bw > length - d)
            need2 = need(bw - (length - d), outside2);
        else
            need2 = out ? outside2 : 0.0;
        return d;
    }
}
