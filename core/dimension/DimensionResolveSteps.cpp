/*
 * Builds what the dimension resolvers draw with: the value text placed in the drawing, primitives
 * carrying the dimension's attributes, and projection lines handed to an enumeration callback.
 * PlacedText composes the text at the origin and keeps the two transforms that bring it to its
 * place. Its box then tells ResolveProjectionLine where a cut line has to leave room for the text.
 */
#include "DimensionResolveSteps.h"

#include "Arrow2dFeature.h"
#include "Dimension2dFeatureBase.h"
#include "DimensionTool.h"
#include "FeatureResolver.h"
#include "Tolerance.h"

namespace dimensionresolve {

// The value -1 selects the stored value text instead of a measured one.
PlacedText::PlacedText(const Dimension2dFeatureBase* dimension)
    : text(-1.0, gp_Pnt2d(0.0, 0.0), dimension), angle(dimension->GetValueTextAngle())
{
    DimensionTool::GetTextPosLeftBottomPnt(&text, angle, corner, dimension);
    place.SetTranslation(gp_Pnt2d(0.0, 0.0), corner);
    // The turn is about the already moved corner, so a point of the text frame goes through place
    // first and turn second.
    turn.SetRotation(corner, angle * PI180);
    // The offset is 0 because the total sizes already include the margins.
    DimensionTool::GetOffsetSquare(corner, angle, text.totalWidth, text.totalHeight, 0.0, box[0], box[1], box[2],
        box[3]);
}

bool PlacedText::HasBox() const
{
    return text.totalWidth > POINT_TOLERANCE && text.totalHeight > POINT_TOLERANCE;
}

void CopyDimensionStyle(const Feature2dBase* dimension, Feature2dBase& primitive)
{
    primitive.SetRecordID(dimension->GetRecordID());
    primitive.SetLayerID(dimension->GetLayerID());
    primitive.SetColorNo(dimension->GetColorNo());
    primitive.SetLineTypeNo(dimension->GetLineTypeNo());
    primitive.SetLineWidthNo(dimension->GetLineWidthNo());
}

void MakeArrow(const Feature2dBase* dimension, const gp_Pnt2d& point, ArrowType type, double size, double angle,
    Arrow2dFeature& arrow)
{
    arrow.SetRecordID(dimension->GetRecordID());
    arrow.SetLayerID(dimension->GetLayerID());
    arrow.SetColorNo(dimension->GetColorNo());
    arrow.SetLineWidthNo(dimension->GetLineWidthNo());
    arrow.SetPoint(point);
    arrow.SetArrowType(type);
    arrow.SetSize(size);
    arrow.SetAngle(angle);
}

int ResolveProjectionLine(const DrawingFeatureBase* drawing, Line2dFeature& line, bool shown, const gp_Pnt2d& from,
    const gp_Pnt2d& to, bool cut, const PlacedText& text, FeatureEnumerateProc proc, void* user1, void* user2)
{
    // A line of no length would keep its previous points.
    if (!shown || !line.SetPoint(from, to))
        return 1;
    if (cut)
        return FeatureResolver::ResolveSeparateLineByBox(drawing, &line, text.box[0], text.box[1], text.box[2],
            text.box[3], TRUE, proc, user1, user2);
    return proc(drawing, &line, user1, user2);
}

} // namespace dimensionresolve
