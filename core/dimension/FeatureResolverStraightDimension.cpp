// Resolution of the dimensions with a straight dimension line (linear, parallel, radius and
// diameter) into their text parts, projection lines, arrows, line pieces and leader.
#include "FeatureResolver.h"

#include "Arrow2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionResolveSteps.h"
#include "GeometryTool.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Tolerance.h"

#include <gp_Vec2d.hxx>

using namespace dimensionresolve;

namespace {

// Extends the line past end, away from other. With end (0,0), other (10,0) and length 3, away is
// (-10,0) and the factor 3/10 gives (-3,0). The two points must differ, because the magnitude is
// the divisor; callers compare their distance with POINT_TOLERANCE first.
gp_Pnt2d Beyond(const gp_Pnt2d& end, const gp_Pnt2d& other, double length)
{
    const gp_Vec2d away(other, end);
    return end.Translated(away.Multiplied(length / away.Magnitude()));
}

// The pieces of a dimension line: with the text on the line (centred) they go round the text
// box, else straight to the callback. Their answers do not count.
class DimensionLinePieces {
public:
    DimensionLinePieces(const DrawingFeatureBase* drawing, const Feature2dBase* dimension, const PlacedText& text,
        bool aroundText, FeatureEnumerateProc proc, void* user1, void* user2)
        : m_drawing(drawing), m_text(text), m_aroundText(aroundText), m_proc(proc), m_user1(user1), m_user2(user2)
    {
        // The style is copied once into the one line that carries every piece; Send changes only
        // its points.
        CopyDimensionStyle(dimension, m_line);
    }

    void Send(const gp_Pnt2d& a, const gp_Pnt2d& b, BOOL firstPieceOnly)
    {
        // A piece of no length would keep the line's previous points.
        if (!m_line.SetPoint(a, b))
            return;
        // firstPieceOnly has an effect only on this branch; a line that does not go round the text
        // is sent whole.
        if (m_aroundText)
            FeatureResolver::ResolveSeparateLineByBox(m_drawing, &m_line, m_text.box[0], m_text.box[1],
                m_text.box[2], m_text.box[3], firstPieceOnly, m_proc, m_user1, m_user2);
        else
            m_proc(m_drawing, &m_line, m_user1, m_user2);
    }
    // Serves the leader, which takes this styled line with whatever points the last accepted piece
    // left in it.
    const Line2dFeature& Line() const { return m_line; }

private:
    const DrawingFeatureBase* m_drawing;
    // Held by reference, so the PlacedText must outlive this object; the resolvers declare it
    // earlier in the same function.
    const PlacedText& m_text;
    bool m_aroundText;
    FeatureEnumerateProc m_proc;
    void* m_user1;
    void* m_user2;
    Line2dFeature m_line;
};

} // namespace

// Sends the text, projection lines, arrows, dimension line pieces and leader in that order. A zero
// from the text, a projection line, an arrow or the leader ends the run with 0, while the parts
// already sent stay sent.
int FeatureResolver::ResolveLinearDimension(const DrawingFeatureBase* drawing,
    const LinearDimension2dFeature* dimension, FeatureEnumerateProc proc, void* user1,
    void* user2)
{
    LinearDimension2dFeature d;
    // A parallel dimension also passes the cast in Copy, so its fields arrive in this linear
    // object. Copy takes the points and lengths only under the CopyShape bit.
    d.Copy(dimension, Feature2dBase::CopyWithoutAttributes);
    const DimValuePosHorizonPos horizonPos = d.GetHorizonPos();
    const bool centred = d.GetVerticalPos() == DimValueCenter;
    gp_Pnt2d p1, p2;
    // Checked before the first callback, so a dimension without a computable line sends nothing at
    // all.
    if (!d.GetDimensionLinePoint(p1, p2))
        return 0;
    const gp_Pnt2d& start = d.GetStartPoint();
    const gp_Pnt2d& end = d.GetEndPoint();
    const gp_Vec2d d1(GeometryTool::GetDir2d(d.GetProjectionAngle()));
    // d2 runs from the end point to the line and can oppose d1: with end (5,14) and p2 (5,10) it
    // is (0,-1) while d1 is (0,1). An end point lying on the line gives no vector to normalise,
    // hence the fallback to d1.
    const gp_Vec2d d2 = end.Distance(p2) > POINT_TOLERANCE ? gp_Vec2d(end, p2).Normalized() : d1;

    // Placed before any line is made, because the projection lines, the line pieces and the leader
    // all depend on where the text stands.
    const PlacedText placed(&d);
    if (!ResolveDimensionText(drawing, &d, &placed.text, placed.corner, placed.angle, placed.place, placed.turn, proc,
            user1, user2, 1.0))
        return 0;

    // The projection lines.
    const double l1 = d.GetProjectionOffsetOrLineLength1();
    const double l2 = d.GetProjectionOffsetOrLineLength2();
    const bool byLength = d.GetProjectionLineMode() == DimProjectionLength;
    // In length mode the value is measured back from the dimension line, otherwise forward from
    // the measured point. With start (0,0), p1 (0,10), direction (0,1), value 3 and extension 2,
    // the line runs from (0,7) to (0,12) in length mode and from (0,3) to (0,12) in offset mode.
    const gp_Pnt2d from1 = (byLength ? p1 : start).Translated(d1.Multiplied(byLength ? -l1 : l1));
    const gp_Pnt2d to1 = p1.Translated(d1.Multiplied(d.GetProjectionExtension1()));
    const gp_Pnt2d from2 = (byLength ? p2 : end).Translated(d2.Multiplied(byLength ? -l2 : l2));
    const gp_Pnt2d to2 = p2.Translated(d2.Multiplied(d.GetProjectionExtension2()));
    Line2dFeature projection;
    MakeProjectionLine(d, projection);
    // The flag is true only when the text is centred on this very projection line.
    if (!ResolveProjectionLine(drawing, projection, d.GetProjectionShow1(), from1, to1,
            horizonPos == DimHorizonOnStartProjection && centred, placed, proc, user1, user2))
        return 0;
    if (!ResolveProjectionLine(drawing, projection, d.GetProjectionShow2(), from2, to2,
            horizonPos == DimHorizonOnEndProjection && centred, placed, proc, user1, user2))
        return 0;

    // The arrows.
    const bool outside = d.GetArrowPosition() == DimArrowOutside;
    // For p1 (0,0) and p2 (10,0) forward is 0 and backward 180 degrees. Inside arrows get 180 at
    // p1 and 0 at p2; outside arrows get the two swapped.
    const double forward = GeometryTool::GetAngleFromXAxis(p1, p2);
    const double backward = GeometryTool::GetAngleFromXAxis(p2, p1);
    Arrow2dFeature arrow1, arrow2;
    // Both arrows are made even for ArrowNone, since the cuts below need them; only the sending is
    // skipped.
    MakeArrow(&d, p1, d.GetArrowType1(), d.GetArrowSize1(), outside ? forward : backward, arrow1);
    MakeArrow(&d, p2, d.GetArrowType2(), d.GetArrowSize2(), outside ? backward : forward, arrow2);
    if (d.GetArrowType1() != ArrowNone && !proc(drawing, &arrow1, user1, user2))
        return 0;
    if (d.GetArrowType2() != ArrowNone && !proc(drawing, &arrow2, user1, user2))
        return 0;

    // The dimension line; the outside pieces need the line's direction.
    DimensionLinePieces pieces(drawing, &d, placed, centred, proc, user1, user2);
    const double o1 = d.GetOutsideLength1();
    const double o2 = d.GetOutsideLength2();
    const bool hasDirection = p1.Distance(p2) > POINT_TOLERANCE;
    if (outside) {
        if (o1 > 0.0 && hasDirection) {
            // The cut works on a copy, because p1 is needed unchanged for the middle piece.
            gp_Pnt2d a = p1;
            // With p1 (0,0), p2 (100,0) and an outside length of 300 the piece ends at (-300,0).
            const gp_Pnt2d x = Beyond(p1, p2, o1);
            if (CutLineByArrow(&arrow1, a, x))
                pieces.Send(a, x, FALSE);
        }
        if (o2 > 0.0 && hasDirection) {
            gp_Pnt2d b = p2;
            const gp_Pnt2d x = Beyond(p2, p1, o2);
            if (CutLineByArrow(&arrow2, b, x))
                pieces.Send(b, x, FALSE);
        }
        gp_Pnt2d a = p1, b = p2;
        // A closed triangle leaves the middle piece starting at p1 itself. For the other types the
        // answer of the cut is not looked at, so the middle piece goes to Send either way.
        if (d.GetArrowType1() != ArrowClosedTriangle)
            CutLineByArrow(&arrow1, a, b);
        if (d.GetArrowType2() != ArrowClosedTriangle)
            CutLineByArrow(&arrow2, b, a);
        pieces.Send(a, b, FALSE);
    } else {
        gp_Pnt2d a = p1, b = p2;
        // The second cut works against the already shortened a. If either cut fails, no middle
        // piece is sent, but the outside pieces below still are.
        if (CutLineByArrow(&arrow1, a, b) && CutLineByArrow(&arrow2, b, a))
            pieces.Send(a, b, FALSE);
        // With inside arrows this piece starts at p1 uncut.
        if (o1 > 0.0 && hasDirection)
            pieces.Send(p1, Beyond(p1, p2, o1), TRUE);
        if (o2 > 0.0 && hasDirection)
            pieces.Send(p2, Beyond(p2, p1, o2), TRUE);
    }

    if (placed.HasBox() && d.GetValueTextPosFreeMode() == DimTextPosFreeWithLeader) {
        // The leader starts halfway along the dimension line: p1 (0,10) and p2 (40,10) give
        // (20,10).
        const gp_Pnt2d middle((p1.XY() + p2.XY()) / 2.0);
        if (!ResolveDimTextLead(drawing, &pieces.Line(), middle, placed.box[0], placed.box[1], proc, user1, user2))
            return 0;
    }
    return 1;
}

// The end point serves as the centre, and the single arrow sits at the start point. On success the
// result is the last non-zero answer of the text, arrow or leader step, not a fixed 1.
int FeatureResolver::ResolveRadiusDimension(const DrawingFeatureBase* drawing,
    const RadiusDimension2dFeature* dimension, FeatureEnumerateProc proc, void* user1,
    void* user2)
{
    RadiusDimension2dFeature d;
    d.Copy(dimension, Feature2dBase::CopyWithoutAttributes);
    const gp_Pnt2d& start = d.GetStartPoint();
    const gp_Pnt2d& centre = d.GetEndPoint();
    // The negated comparison also turns away a NaN distance, which a test with <= would let
    // through. It also guarantees Beyond a usable direction.
    if (!(start.Distance(centre) > POINT_TOLERANCE))
        return 0;

    const PlacedText placed(&d);
    int result = ResolveDimensionText(drawing, &d, &placed.text, placed.corner, placed.angle, placed.place,
        placed.turn, proc, user1, user2, 1.0);
    if (!result)
        return 0;

    const bool outside = d.GetArrowPosition() == DimArrowOutside;
    const ArrowType type = d.GetArrowType1();
    Arrow2dFeature arrow;
    // An outside arrow takes the angle from start to centre, an inside one the angle from centre
    // to start.
    MakeArrow(&d, start, type, d.GetArrowSize1(),
        outside ? GeometryTool::GetAngleFromXAxis(start, centre) : GeometryTool::GetAngleFromXAxis(centre, start),
        arrow);
    if (type != ArrowNone) {
        result = proc(drawing, &arrow, user1, user2);
        if (!result)
            return 0;
    }

    DimensionLinePieces pieces(drawing, &d, placed, d.GetVerticalPos() == DimValueCenter, proc, user1, user2);
    const double o1 = d.GetOutsideLength1();
    const gp_Pnt2d x = o1 > 0.0 ? Beyond(start, centre, o1) : start;
    gp_Pnt2d a = start;
    if (outside) {
        if (o1 > 0.0 && CutLineByArrow(&arrow, a, x))
            pieces.Send(a, x, FALSE);
        // The cut for the outside piece may have moved a, so the inner piece begins again from the
        // start point.
        a = start;
        if (type != ArrowClosedTriangle && CutLineByArrow(&arrow, a, centre))
            pieces.Send(a, centre, FALSE);
    } else {
        if (CutLineByArrow(&arrow, a, centre))
            pieces.Send(a, centre, FALSE);
        // An inside closed triangle lies wholly on the centre's side: the outside piece starts at
        // its tip.
        a = start;
        if (o1 > 0.0 && (type == ArrowClosedTriangle || CutLineByArrow(&arrow, a, x)))
            pieces.Send(a, x, TRUE);
    }

    if (placed.HasBox() && d.GetValueTextPosFreeMode() == DimTextPosFreeWithLeader) {
        const gp_Pnt2d middle((start.XY() + centre.XY()) / 2.0);
        result = ResolveDimTextLead(drawing, &pieces.Line(), middle, placed.box[0], placed.box[1], proc, user1, user2);
        if (!result)
            return 0;
    }
    return result;
}

// Follows the radius steps with an arrow and an optional outside piece at each end. There are no
// projection lines, as the measured points are themselves the ends of the dimension line.
int FeatureResolver::ResolveDiameterDimension(const DrawingFeatureBase* drawing,
    const DiameterDimension2dFeature* dimension, FeatureEnumerateProc proc, void* user1,
    void* user2)
{
    DiameterDimension2dFeature d;
    d.Copy(dimension, Feature2dBase::CopyWithoutAttributes);
    const gp_Pnt2d& start = d.GetStartPoint();
    const gp_Pnt2d& end = d.GetEndPoint();
    if (!(start.Distance(end) > POINT_TOLERANCE))
        return 0;

    const PlacedText placed(&d);
    int result = ResolveDimensionText(drawing, &d, &placed.text, placed.corner, placed.angle, placed.place,
        placed.turn, proc, user1, user2, 1.0);
    if (!result)
        return 0;

    const bool outside = d.GetArrowPosition() == DimArrowOutside;
    const double forward = GeometryTool::GetAngleFromXAxis(start, end);
    const double backward = GeometryTool::GetAngleFromXAxis(end, start);
    Arrow2dFeature arrow1, arrow2;
    MakeArrow(&d, start, d.GetArrowType1(), d.GetArrowSize1(), outside ? forward : backward, arrow1);
    MakeArrow(&d, end, d.GetArrowType2(), d.GetArrowSize2(), outside ? backward : forward, arrow2);
    // The pointer comparison finds the type belonging to each arrow. Skipping ArrowNone leaves
    // result at the last non-zero answer, so the function still returns success.
    for (const Arrow2dFeature* arrow : {&arrow1, &arrow2}) {
        const ArrowType type = arrow == &arrow1 ? d.GetArrowType1() : d.GetArrowType2();
        if (type == ArrowNone)
            continue;
        result = proc(drawing, arrow, user1, user2);
        if (!result)
            return 0;
    }

    DimensionLinePieces pieces(drawing, &d, placed, d.GetVerticalPos() == DimValueCenter, proc, user1, user2);
    const double o1 = d.GetOutsideLength1();
    const double o2 = d.GetOutsideLength2();
    // Beyond is called only for a positive length; otherwise x1 is just the start point and the
    // tests below skip the piece.
    const gp_Pnt2d x1 = o1 > 0.0 ? Beyond(start, end, o1) : start;
    const gp_Pnt2d x2 = o2 > 0.0 ? Beyond(end, start, o2) : end;
    gp_Pnt2d a = start, b = end;
    if (outside) {
        if (o1 > 0.0 && CutLineByArrow(&arrow1, a, x1))
            pieces.Send(a, x1, FALSE);
        if (o2 > 0.0 && CutLineByArrow(&arrow2, b, x2))
            pieces.Send(b, x2, FALSE);
        // Both points are reset because the outside cuts may have moved them.
        a = start;
        b = end;
        if (d.GetArrowType1() != ArrowClosedTriangle)
            CutLineByArrow(&arrow1, a, b);
        if (d.GetArrowType2() != ArrowClosedTriangle)
            CutLineByArrow(&arrow2, b, a);
        pieces.Send(a, b, FALSE);
    } else {
        // Here a and b are still the full ends, and the outside pieces below use start and end, so
        // these cuts do not affect them.
        if (CutLineByArrow(&arrow1, a, b) && CutLineByArrow(&arrow2, b, a))
            pieces.Send(a, b, FALSE);
        if (o1 > 0.0)
            pieces.Send(start, x1, FALSE);
        if (o2 > 0.0)
            pieces.Send(end, x2, FALSE);
    }

    if (placed.HasBox() && d.GetValueTextPosFreeMode() == DimTextPosFreeWithLeader) {
        const gp_Pnt2d middle((start.XY() + end.XY()) / 2.0);
        result = ResolveDimTextLead(drawing, &pieces.Line(), middle, placed.box[0], placed.box[1], proc, user1, user2);
        if (!result)
            return 0;
    }
    return result;
}
