/*
 * Hands a callback the parts of a line that lie outside a box given by its four corners.
 * DimensionTool::SeparateLineByBox finds the parts, and its return code tells which pairs of end
 * points are filled in. One copy of the line serves for every piece, with its end points replaced
 * in between.
 */
#include "FeatureResolver.h"

#include "DimensionTool.h"
#include "Line2dFeature.h"
#include "Tolerance.h"

int FeatureResolver::ResolveSeparateLineByBox(const DrawingFeatureBase* drawing, const Line2dFeature* line,
    const gp_Pnt2d& c1, const gp_Pnt2d& c2, const gp_Pnt2d& c3,
    const gp_Pnt2d& c4, BOOL firstPieceOnly, FeatureEnumerateProc proc,
    void* user1, void* user2)
{
    Line2dFeature piece;
    piece.Copy(line, Feature2dBase::CopyWithoutAttributes);
    const gp_Pnt2d& start = line->GetStartPoint();
    const gp_Pnt2d& end = line->GetEndPoint();
    if (start.Distance(end) <= POINT_TOLERANCE)
        return 0;

    gp_Pnt2d a1, a2, b1, b2;
    switch (DimensionTool::SeparateLineByBox(start, end, c1, c2, c3, c4, a1, a2, b1, b2)) {
    case 0:
        // The copy still has the line's own end points, so the line goes out whole.
        return proc(drawing, &piece, user1, user2);
    case 1:
        if (!piece.SetPoint(a1, a2))
            return 0;
        return proc(drawing, &piece, user1, user2);
    case 3:
        if (!piece.SetPoint(b1, b2))
            return 0;
        return proc(drawing, &piece, user1, user2);
    case 2: {
        if (!piece.SetPoint(a1, a2))
            return 0;
        const int result = proc(drawing, &piece, user1, user2);
        // The first answer stands when the callback stopped, when only one piece is wanted, or
        // when the second pair of points is refused. Otherwise the second answer replaces it.
        if (result == 0 || firstPieceOnly || !piece.SetPoint(b1, b2))
            return result;
        return proc(drawing, &piece, user1, user2);
    }
    default:
        // Nothing of the line lies outside the box.
        return 0;
    }
}
