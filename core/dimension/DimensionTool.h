#pragma once

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

class Dimension2dFeatureBase;
class DimensionText;

// Static placement helpers for the value texts of dimensions and for texts that sit on a
// line: reading direction of an angle, boxes of turned texts and cutting lines around them.
// Angles are degrees. Never instantiated.
class DimensionTool {
public:
    DimensionTool(const DimensionTool&) { }
    DimensionTool& operator=(const DimensionTool&) { return *this; }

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
    DimensionTool() { }
    virtual ~DimensionTool() { }
};
