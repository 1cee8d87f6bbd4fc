#pragma once

#include "DimensionTypes.h"
#include "FeatureTypes.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

class Dimension2dFeatureBase;
class DimensionText;

// Static placement helpers for the value texts of dimensions and for texts that sit on a
// line: reading direction of an angle, boxes of turned texts and cutting lines around them.
// Angles are degrees. Never instantiated.
class DimensionTool {
public:
    // Where a point of a dimension line lies against the line's two ends.
    enum DimTextHorizonPosChk : int {
        DimTextPosSameEnds = 0,    // the two ends coincide
        DimTextPosBeforeStart = 1, // before the start, on the side away from the end
        DimTextPosBetween = 2,     // between the ends, ends included
        DimTextPosBeyondEnd = 3,   // beyond the end
    };

    DimensionTool(const DimensionTool&) { }
    DimensionTool& operator=(const DimensionTool&) { return *this; }

    // Placement of the value text on a straight dimension line from p1 to p2.
    static DimTextHorizonPosChk GetDimTextNearHorizonPos(const gp_Pnt2d& q, const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    // For a text standing outside the line (near 1 or 3): 7 (it keeps its place) when it lies
    // farther from that end than its extent plus that end's arrow (counted when the arrows are
    // outside or placed automatically), else 3 or 4 (it hugs that end); 0 for any other near.
    static DimValuePosHorizonPos DecideDimTextHorizonPos(DimTextHorizonPosChk near, DimArrowPosition arrows,
        const gp_Pnt2d& q, const gp_Pnt2d& p1, const gp_Pnt2d& p2, double extent, ArrowType type1, ArrowType type2,
        double size1, double size2, int autoArrow);
    // When the text (if it stands between the ends) and the inside arrows overflow the line:
    // mode 1 sets both types to 0 and mode 2 answers outside (1); otherwise the arrows as given.
    static DimArrowPosition AutoChangeOverTextArrow(OverTextArrowSizeMode mode, DimTextHorizonPosChk near,
        DimArrowPosition arrows, DimValuePosHorizonPos horizonPos, double extent, double lineLength, ArrowType& type1,
        double size1, ArrowType& type2, double size2);
    // Places the dimension's text box along the line from p1 to p2 by its horizontal and
    // vertical position: the text's lower left corner and how far the lines must run on beyond
    // each end (need1, need2; projection-line extensions for the positions on a projection
    // line). The text angle is normalised and follows a turned reading direction when the text
    // runs parallel. Answers the box's offset from its base end along the line (p1 to p2).
    static double GetDimTextBoxHorizonPosPntAndExtensionLength(const gp_Pnt2d& textStart, const gp_Pnt2d& p1,
        const gp_Pnt2d& p2, double lineAngle, double& textAngle, int autoOutside, const DimensionText* text,
        gp_Pnt2d& corner, double& need1, double& need2, const Dimension2dFeatureBase* dimension);
    // The offset along the reading direction of a text at a specified position whose start lies
    // on the line, and the lengths the line must run on to reach it.
    static double GetHorizonPos_FreeTextMoveRight(const gp_Pnt2d& textStart, const gp_Pnt2d& p1, const gp_Pnt2d& p2,
        int reversed, double outside1, double outside2, double boxWidth, const DimArrowPosition& arrows,
        double& need1, double& need2, int autoOutside);

    // Placement of the value text on a dimension arc about a centre, running counter-clockwise
    // from the direction a1 to a2 (degrees). Positions are directions seen from the centre; an
    // angle becomes a length along the arc only where a length is asked for.

    // 1 when a parallel text centred in the direction t would read upside down and is turned
    // over: 180 < t <= 360, or t is 0.
    static int IsReverseArcDimText(double t);
    // Where the direction t lies against the arc: on it (ends included), before its start or
    // beyond its end (the nearer half of the free part of the circle; half way counts as beyond).
    static DimTextHorizonPosChk GetDimTextNearHorizonPosByAngle(double t, double a1, double a2);
    // The reading angle of a text parallel to the arc at t: the clockwise tangent, turned over
    // where it would read upside down; base and text angle both take it. 1 when turned.
    static int ColectionParallelDimAngleForArcDim(double t, double extent, double& base, double& textAngle);
    // As DecideDimTextHorizonPos, in angles: 7 when a text beyond an end stands farther from it
    // than its extent plus that end's arrow, else 3 or 4; 0 for a text on the arc.
    static DimValuePosHorizonPos DecideDimTextHorizonPosByAngle(DimTextHorizonPosChk near, DimArrowPosition arrows,
        double t, double a1, double a2, double radius, double extent, ArrowType type1, ArrowType type2, double size1,
        double size2, int autoArrow);
    // As AutoChangeOverTextArrow, in angles along an arc of the span at the radius.
    static DimArrowPosition AutoChangeOverTextArrowByAngle(OverTextArrowSizeMode mode, DimTextHorizonPosChk near,
        DimArrowPosition arrows, DimValuePosHorizonPos horizonPos, double extent, double span, double radius,
        ArrowType& type1, double size1, ArrowType& type2, double size2);
    // Size, extent and reference direction of the dimension's text on the arc from s to e (about
    // the dimension's centre) for a text asked at q: the direction t it is centred in, its base
    // and text angles, the size of its upright box, the angle it covers, the distance of its
    // reference corner from the centre (negative inside it), that corner, and the angle and half
    // height of the arrow it must clear. Nothing is written for an arc of no radius.
    static void GetDimAngleAndSizeInof(const gp_Pnt2d& q, const gp_Pnt2d& s, const gp_Pnt2d& e,
        const Dimension2dFeatureBase* dimension, const DimensionText* text, double& t, double& base,
        double& textAngle, double& boxWidth, double& boxHeight, double& extent, double& radius, gp_Pnt2d& corner,
        double& arrowAngle, double& arrowAcross);
    // The lengths the arc must run on beyond each end to hold a parallel text of the extent
    // centred at t (outside arrows keep at least their outside lengths); the signed angle of t
    // from a1.
    static double GetHorizonPos_ForArcDimParallelText(double t, double a1, double a2, double radius, int reversed,
        double outside1, double outside2, double extent, const DimArrowPosition& arrows, double& need1,
        double& need2);
    // The lengths the arc must run on beyond each end to reach a text centred at t that does not
    // follow the arc.
    static void GetOutSideLen_AngleText(double t, double a1, double a2, double radius, double outside1,
        double outside2, const DimArrowPosition& arrows, double& need1, double& need2);
    // Places the dimension's text box on the arc from s to e by its positions: the text's lower
    // left corner, the lengths the arc must run on beyond each end (projection-line extensions
    // for a text on a projection line) and the text angle. Answers the text's place along the
    // arc (an offset along the projection line for those positions); 0 without a radius.
    static double GetDimTextBoxHorizonPosPntAndExtensionLengthByAngle(const gp_Pnt2d& q, const gp_Pnt2d& s,
        const gp_Pnt2d& e, double& textAngle, int autoOutside, const DimensionText* text, gp_Pnt2d& corner,
        double& need1, double& need2, const Dimension2dFeatureBase* dimension);
    // The side (1 or -1) to which the projection lines of an arc of the radius r from the angle b
    // to c (radians) run from the point p.
    static double GetProjectionVectSignForArcDim(const gp_Pnt2d& p, double r, double b, double c,
        const gp_Pnt2d& centre);

    // 1 when a text along the angle would read upside down: the angle lies in (90, 270],
    // compared in radians with the angle tolerance; the angle is not normalised first.
    static int IsReverseDimAngle(double angle);
    // Normalises a; when a reads upside down turns it by 180 degrees and, when follow is
    // non-zero, gives b the turned a. b is normalised in every case. 1 when a was turned.
    static int ColectionDimAngle(double& a, double& b, int follow);
    // The axis-parallel box around c1 to c4 after c2, c3 and c4 are turned about c1 by the
    // angle: its lower-left corner, width and height.
    static void GetMaxBoxHoldAngelBox(double angle, const gp_Pnt2d& c1, const gp_Pnt2d& c2, const gp_Pnt2d& c3,
        const gp_Pnt2d& c4, gp_Pnt2d& origin, double& width, double& height);
    // The stored value text point (the text's centre once a dimension is updated); 1.
    static int GetDimValueTextCenterPoint(const Dimension2dFeatureBase* dimension, gp_Pnt2d& point);
    // The lower left corner of the composed text whose anchor lies on the dimension's value
    // text point, turned about that point by the angle.
    static void GetTextPosLeftBottomPnt(const DimensionText* text, double angle, gp_Pnt2d& corner,
        const Dimension2dFeatureBase* dimension);
    // The rectangle of the dimension's stored text inside its margin, placed and turned: its four
    // corners and the first again. 0, and points unchanged, when the text has no width or height.
    static int GetDimValueTextRectangle(const Dimension2dFeatureBase* dimension, TColgp_SequenceOfPnt2d& points);
    // The corners (lower left, lower right, upper right, upper left) of the rectangle of the
    // width and height at the point, grown by the offset on every side, turned about c1.
    static void GetOffsetSquare(const gp_Pnt2d& point, double angle, double width, double height, double offset,
        gp_Pnt2d& c1, gp_Pnt2d& c2, gp_Pnt2d& c3, gp_Pnt2d& c4);
    // Cuts the segment start-end by the box of the corners box1 to box4 (in order around it).
    // Answers -1 when nothing lies outside the box, 0 when the box does not cut it, 1 when only
    // the piece a1-a2 remains, 3 when only b1-b2 remains and 2 when both remain.
    static int SeparateLineByBox(const gp_Pnt2d& start, const gp_Pnt2d& end, const gp_Pnt2d& box1, const gp_Pnt2d& box2,
        const gp_Pnt2d& box3, const gp_Pnt2d& box4, gp_Pnt2d& a1, gp_Pnt2d& a2, gp_Pnt2d& b1,
        gp_Pnt2d& b2);
    // Cuts the counter-clockwise arc by the box as SeparateLineByBox cuts a segment (a point on
    // the outline counts as inside here). The pieces run from start1 to end1 and from start2 to
    // end2 (degrees); two pieces are not tested for zero length.
    static int SeparateArcByBox(const gp_Pnt2d& centre, double radius, double startAngle, double endAngle,
        const gp_Pnt2d& box1, const gp_Pnt2d& box2, const gp_Pnt2d& box3, const gp_Pnt2d& box4,
        double& start1, double& end1, double& start2, double& end2);

protected:
    // Whether inside arrows of the total length (0 for outside ones) overflow what the dimension
    // line offers, together with the text's extent when the text stands between the ends, and
    // what the mode then does: 1 sets both types to 0, 2 answers outside.
    static DimArrowPosition ChangeOverTextArrows(OverTextArrowSizeMode mode, DimTextHorizonPosChk near,
        DimArrowPosition arrows, DimValuePosHorizonPos horizonPos, double extent, double available,
        double arrowsLength, ArrowType& type1, ArrowType& type2);
    // The direction to centre a text of the width and height at the angle in, so that its corner
    // facing the arrow beside it (positions 1, 2) or beyond it (3, 4) lies on the ray from the
    // centre through the arrow's tail. 1 when found, else 0 with the direction 0.
    static int GetDimTextCenterAngleForArrowSide(gp_Pnt2d centre, double radius, double a1, double a2,
        double arrowAngle, double width, double height, double textAngle, DimValuePosHorizonPos horizonPos,
        double& direction);

    DimensionTool() { }
    virtual ~DimensionTool() { }
};
