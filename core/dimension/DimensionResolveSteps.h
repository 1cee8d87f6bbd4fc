#pragma once

// The steps that the dimension resolvers share: the placed value text and its box, the
// primitives in the dimension's attributes and the projection lines.

#include "DimensionText.h"
#include "FeatureEnumerateProc.h"
#include "Line2dFeature.h"

#include <gp_Trsf2d.hxx>

class Arrow2dFeature;
class Dimension2dFeatureBase;

namespace dimensionresolve {

// The composed text of a stored dimension, placed by its stored point, anchor and angle, and
// the box around it.
struct PlacedText {
    explicit PlacedText(const Dimension2dFeatureBase* dimension);
    bool HasBox() const;

    DimensionText text;
    double angle;
    gp_Pnt2d corner;
    gp_Trsf2d place;
    gp_Trsf2d turn;
    gp_Pnt2d box[4];
};

// The record id, layer, colour, line type and line width of the dimension.
void CopyDimensionStyle(const Feature2dBase* dimension, Feature2dBase& primitive);
// An arrow in the dimension's record id, layer, colour and line width.
void MakeArrow(const Feature2dBase* dimension, const gp_Pnt2d& point, ArrowType type, double size, double angle,
    Arrow2dFeature& arrow);

// A projection line in the projection lines' own colour, line type and width where the dimension
// asks for them, else in the dimension's.
template <class D>
void MakeProjectionLine(const D& d, Line2dFeature& line)
{
    line.SetRecordID(d.GetRecordID());
    line.SetLayerID(d.GetLayerID());
    line.SetColorNo(d.GetProjectionColorDifferentDim() ? d.GetProjectionColorNo() : d.GetColorNo());
    line.SetLineTypeNo(d.GetProjectionLTypeDifferentDim() ? d.GetProjectionLTypeNo() : d.GetLineTypeNo());
    line.SetLineWidthNo(d.GetProjectionWidthDifferentDim() ? d.GetProjectionWidthNo() : d.GetLineWidthNo());
}

// Hands over a shown projection line from one point to the other, up to the text box when cut
// (the text stands centred on it). A line of no length is skipped (1); else the answer of proc.
int ResolveProjectionLine(const DrawingFeatureBase* drawing, Line2dFeature& line, bool shown, const gp_Pnt2d& from,
    const gp_Pnt2d& to, bool cut, const PlacedText& text, FeatureEnumerateProc proc, void* user1, void* user2);

} // namespace dimensionresolve
