// The fields of every SXF record in their order, for the codecs and the checks.
#pragma once

#include "SxfRecordKind.h"

#include <climits>

// What a code field refers to.
enum class SxfCodeKind {
    Layer,
    Colour,
    LineType,
    LineWidth,
    Font,
    Curve, // a composite curve id
};

// A record is walked field by field, in the order of its parameters in a file. The visitor V
// provides:
//   Int(int&)                          a plain integer (flags, directions, arrow codes)
//   Range(int&, int min, int max)      an integer with bounds (colour components)
//   Code(int&, SxfCodeKind)            a table code or curve id; 0 names none
//   Count(int&, int min, int max, bool even)  the element count of the lists after it
//   Length(double&), Angle(double&), Ratio(double&)
//   Text(char (&)[kSxfTextSize])
//   Reals(int count, SxfRealArray&)    a list of count lengths
//   FixedReals(int count, double*)     a list of count lengths in a fixed array (count checked)
//   Codes(int count, SxfIntArray&, SxfCodeKind)  a list of count codes, none of them 0
//   Families(int count, SxfHatchingRecord&)      the line families of a hatching
// Counts precede their lists, so a reading visitor knows each list's length.
namespace sxffields {

template <class V>
void Attributes(V& v, SxfAttributes& a)
{
    v.Code(a.layer, SxfCodeKind::Layer);
    v.Code(a.colour, SxfCodeKind::Colour);
    v.Code(a.lineType, SxfCodeKind::LineType);
    v.Code(a.lineWidth, SxfCodeKind::LineWidth);
}

template <class V>
void TextBlock(V& v, SxfTextBlock& t)
{
    v.Code(t.font, SxfCodeKind::Font);
    v.Text(t.string);
    v.Length(t.x);
    v.Length(t.y);
    v.Length(t.height);
    v.Length(t.width);
    v.Length(t.spacing);
    v.Angle(t.angle);
    v.Angle(t.slant);
    v.Int(t.placement);
    v.Int(t.direction);
}

template <class V>
void Projection(V& v, SxfProjectionLine& p)
{
    v.Int(p.flag);
    v.Length(p.baseX);
    v.Length(p.baseY);
    v.Length(p.startX);
    v.Length(p.startY);
    v.Length(p.endX);
    v.Length(p.endY);
}

template <class V>
void Arrow(V& v, SxfDimensionArrow& a)
{
    v.Int(a.code);
    v.Int(a.placement);
    v.Length(a.x);
    v.Length(a.y);
    v.Ratio(a.ratio);
}

template <class V>
void Points(V& v, int& count, SxfRealArray& xs, SxfRealArray& ys)
{
    v.Count(count, 0, INT_MAX, false);
    v.Reals(count, xs);
    v.Reals(count, ys);
}

template <class V>
void InnerCurves(V& v, int& outer, int& count, SxfIntArray& ids)
{
    v.Code(outer, SxfCodeKind::Curve);
    v.Count(count, 0, INT_MAX, false);
    v.Codes(count, ids, SxfCodeKind::Curve);
}

template <class V>
void Fields(V& v, SxfLayerRecord& r)
{
    v.Text(r.name);
    v.Int(r.displayFlag);
}

template <class V>
void Fields(V& v, SxfPredefinedColourRecord& r)
{
    v.Text(r.name);
}

template <class V>
void Fields(V& v, SxfUserColourRecord& r)
{
    v.Range(r.red, 0, 255);
    v.Range(r.green, 0, 255);
    v.Range(r.blue, 0, 255);
}

template <class V>
void Fields(V& v, SxfPredefinedLineTypeRecord& r)
{
    v.Text(r.name);
}

template <class V>
void Fields(V& v, SxfUserLineTypeRecord& r)
{
    v.Text(r.name);
    v.Count(r.segmentCount, 2, kSxfMaxPitches, true);
    v.FixedReals(r.segmentCount, r.pitches);
}

template <class V>
void Fields(V& v, SxfLineWidthRecord& r)
{
    v.Length(r.width);
}

template <class V>
void Fields(V& v, SxfTextFontRecord& r)
{
    v.Text(r.name);
}

template <class V>
void Fields(V& v, SxfSheetRecord& r)
{
    v.Text(r.name);
    v.Int(r.sizeCode);
    v.Int(r.orientation);
    v.Int(r.width);
    v.Int(r.height);
}

template <class V>
void Fields(V& v, SxfFigureRecord& r)
{
    v.Text(r.name);
    v.Int(r.kind);
}

template <class V>
void Fields(V& v, SxfCurveRecord& r)
{
    v.Code(r.colour, SxfCodeKind::Colour);
    v.Code(r.lineType, SxfCodeKind::LineType);
    v.Code(r.lineWidth, SxfCodeKind::LineWidth);
    v.Int(r.displayFlag);
}

template <class V>
void Fields(V& v, SxfLineRecord& r)
{
    Attributes(v, r.attributes);
    v.Length(r.startX);
    v.Length(r.startY);
    v.Length(r.endX);
    v.Length(r.endY);
}

template <class V>
void Fields(V& v, SxfCircleRecord& r)
{
    Attributes(v, r.attributes);
    v.Length(r.centerX);
    v.Length(r.centerY);
    v.Length(r.radius);
}

template <class V>
void Fields(V& v, SxfArcRecord& r)
{
    Attributes(v, r.attributes);
    v.Length(r.centerX);
    v.Length(r.centerY);
    v.Length(r.radius);
    v.Int(r.direction);
    v.Angle(r.startAngle);
    v.Angle(r.endAngle);
}

template <class V>
void Fields(V& v, SxfEllipseRecord& r)
{
    Attributes(v, r.attributes);
    v.Length(r.centerX);
    v.Length(r.centerY);
    v.Length(r.radiusX);
    v.Length(r.radiusY);
    v.Angle(r.rotationAngle);
}

template <class V>
void Fields(V& v, SxfEllipseArcRecord& r)
{
    Attributes(v, r.attributes);
    v.Length(r.centerX);
    v.Length(r.centerY);
    v.Length(r.radiusX);
    v.Length(r.radiusY);
    v.Int(r.direction);
    v.Angle(r.rotationAngle);
    v.Angle(r.startAngle);
    v.Angle(r.endAngle);
}

template <class V>
void Fields(V& v, SxfPolylineRecord& r)
{
    Attributes(v, r.attributes);
    Points(v, r.pointCount, r.xValues, r.yValues);
}

template <class V>
void Fields(V& v, SxfSplineRecord& r)
{
    Attributes(v, r.attributes);
    v.Int(r.openFlag);
    Points(v, r.pointCount, r.xValues, r.yValues);
}

template <class V>
void Fields(V& v, SxfPointMarkerRecord& r)
{
    v.Code(r.layer, SxfCodeKind::Layer);
    v.Code(r.colour, SxfCodeKind::Colour);
    v.Length(r.x);
    v.Length(r.y);
    v.Int(r.markerCode);
    v.Angle(r.rotationAngle);
    v.Ratio(r.sizeRatio);
}

template <class V>
void Fields(V& v, SxfTextRecord& r)
{
    v.Code(r.layer, SxfCodeKind::Layer);
    v.Code(r.colour, SxfCodeKind::Colour);
    TextBlock(v, r.text);
}

template <class V>
void Fields(V& v, SxfLabelRecord& r)
{
    Attributes(v, r.attributes);
    Points(v, r.pointCount, r.xValues, r.yValues);
    v.Int(r.arrowCode);
    v.Ratio(r.arrowRatio);
    v.Int(r.textFlag);
    TextBlock(v, r.text);
}

template <class V>
void Fields(V& v, SxfBalloonRecord& r)
{
    Attributes(v, r.attributes);
    Points(v, r.pointCount, r.xValues, r.yValues);
    v.Length(r.centerX);
    v.Length(r.centerY);
    v.Length(r.radius);
    v.Int(r.arrowCode);
    v.Ratio(r.arrowRatio);
    v.Int(r.textFlag);
    TextBlock(v, r.text);
}

template <class V>
void Fields(V& v, SxfLinearDimensionRecord& r)
{
    Attributes(v, r.attributes);
    v.Length(r.lineStartX);
    v.Length(r.lineStartY);
    v.Length(r.lineEndX);
    v.Length(r.lineEndY);
    Projection(v, r.projection1);
    Projection(v, r.projection2);
    Arrow(v, r.arrow1);
    Arrow(v, r.arrow2);
    v.Int(r.textFlag);
    TextBlock(v, r.text);
}

template <class V>
void Fields(V& v, SxfAngularDimensionRecord& r)
{
    Attributes(v, r.attributes);
    v.Length(r.centerX);
    v.Length(r.centerY);
    v.Length(r.radius);
    v.Angle(r.startAngle);
    v.Angle(r.endAngle);
    Projection(v, r.projection1);
    Projection(v, r.projection2);
    Arrow(v, r.arrow1);
    Arrow(v, r.arrow2);
    v.Int(r.textFlag);
    TextBlock(v, r.text);
}

template <class V>
void Fields(V& v, SxfRadiusDimensionRecord& r)
{
    Attributes(v, r.attributes);
    v.Length(r.lineStartX);
    v.Length(r.lineStartY);
    v.Length(r.lineEndX);
    v.Length(r.lineEndY);
    Arrow(v, r.arrow);
    v.Int(r.textFlag);
    TextBlock(v, r.text);
}

template <class V>
void Fields(V& v, SxfDiameterDimensionRecord& r)
{
    Attributes(v, r.attributes);
    v.Length(r.lineStartX);
    v.Length(r.lineStartY);
    v.Length(r.lineEndX);
    v.Length(r.lineEndY);
    Arrow(v, r.arrow1);
    Arrow(v, r.arrow2);
    v.Int(r.textFlag);
    TextBlock(v, r.text);
}

template <class V>
void Fields(V& v, SxfFigureLocateRecord& r)
{
    v.Code(r.layer, SxfCodeKind::Layer);
    v.Text(r.name);
    v.Length(r.x);
    v.Length(r.y);
    v.Angle(r.angle);
    v.Ratio(r.xRatio);
    v.Ratio(r.yRatio);
}

template <class V>
void Fields(V& v, SxfFillColourRecord& r)
{
    v.Code(r.layer, SxfCodeKind::Layer);
    v.Code(r.colour, SxfCodeKind::Colour);
    InnerCurves(v, r.outerCurveId, r.innerCurveCount, r.innerCurveIds);
}

template <class V>
void Fields(V& v, SxfExternalHatchRecord& r)
{
    v.Code(r.layer, SxfCodeKind::Layer);
    v.Text(r.styleName);
    InnerCurves(v, r.outerCurveId, r.innerCurveCount, r.innerCurveIds);
}

template <class V>
void Fields(V& v, SxfHatchingRecord& r)
{
    v.Code(r.layer, SxfCodeKind::Layer);
    v.Count(r.familyCount, 1, kSxfMaxHatchFamilies, false);
    v.Families(r.familyCount, r);
    InnerCurves(v, r.outerCurveId, r.innerCurveCount, r.innerCurveIds);
}

template <class V>
void Fields(V& v, SxfTilesRecord& r)
{
    v.Code(r.layer, SxfCodeKind::Layer);
    v.Text(r.symbolName);
    v.Code(r.colour, SxfCodeKind::Colour);
    v.Length(r.originX);
    v.Length(r.originY);
    v.Length(r.vector1Length);
    v.Angle(r.vector1Angle);
    v.Length(r.vector2Length);
    v.Angle(r.vector2Angle);
    v.Ratio(r.xScale);
    v.Ratio(r.yScale);
    v.Angle(r.angle);
    InnerCurves(v, r.outerCurveId, r.innerCurveCount, r.innerCurveIds);
}

} // namespace sxffields

/// Walks the fields of a record of a kind. A visitor that only reads the fields may be given
/// a const record through const_cast: the walk itself changes nothing.
template <class V>
void SxfVisitRecord(V& v, SxfRecordKind kind, void* record)
{
    switch (kind) {
#define SXF_KIND_VISIT(k, type)                            \
    case SxfRecordKind::k:                                 \
        sxffields::Fields(v, *static_cast<type*>(record)); \
        break;
        SXF_RECORD_KINDS(SXF_KIND_VISIT)
#undef SXF_KIND_VISIT
    default:
        break;
    }
}
