// Leaders, balloons and dimensions of an SXF file, rebuilt from their geometry.
#include "SxfFileReader.h"

#include "AngularDimension2dFeature.h"
#include "Balloon2dFeature.h"
#include "ColorFeatureTable.h"
#include "DiameterDimension2dFeature.h"
#include "Draw2dDocument.h"
#include "FeatureCreator.h"
#include "GeometryTool.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "LineWidthFeatureTable.h"
#include "RadiusDimension2dFeature.h"
#include "SxfCodeTables.h"
#include "SxfReadCommon.h"
#include "Text2dFeature.h"

#include <TColgp_SequenceOfPnt2d.hxx>

#include <cmath>

using namespace sxfread;

// Rebuilds leaders, balloons and dimensions from records that hold little more than drawn points,
// arrows and a text box. A reader recovers the feature's own parameters from those points, lays
// out the text through this struct, maps layer and pen attributes, and hands the feature to the
// target. Text and projection colours are copied from the mapped feature, so they must come after
// MapAttributes. The four dimension readers share that ending in AddDimension, and a failed
// mapping returns its code before anything is added.
struct SxfFileReader::AnnotationText {
    CString font;
    CString string;
    double angle = 0.0;
    double height = 0.0; // after the vertical swap
    double width = 0.0;
    double slant = 0.0;
    double spacing = 0.0;
    double widthRatio = 0.0; // 0 when out of range
    gp_Pnt2d corner; // bottom-left corner of the box
    gp_Pnt2d centre;
};

namespace {

// Takes degrees and converts them, because Rotated works in radians. A positive angle turns
// counter-clockwise: (10, 0) about the origin by 90 gives (0, 10).
gp_Pnt2d Turned(const gp_Pnt2d& point, const gp_Pnt2d& about, double degrees)
{
    return point.Rotated(about, degrees * kPi / 180.0);
}

// The result is in degrees, ready for Turned. Points that coincide have no direction, so callers
// check with Differ where that can happen.
double Direction(const gp_Pnt2d& from, const gp_Pnt2d& to)
{
    return GeometryTool::CorrectAngle(GeometryTool::GetAngleFromXAxis(from, to));
}

bool Differ(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return a.Distance(b) > kLengthTolerance;
}

double ArrowSize(double ratio)
{
    return SxfCodeTables::GetSizeFromRatio(ratio);
}

// Both bounds are exclusive. When this is false the callers skip the setter, and the feature keeps
// the arrow size it already had.
bool IsArrowSize(double size)
{
    return size > 0.0 && size < kHugeArrow;
}

// Zero counts as a length here, unlike an arrow size, because a dimension line that stops at its
// arrow has an outside length of 0.
bool IsLength(double length)
{
    return length >= 0.0 && length < kHuge;
}

// A placement of 0 means the arrow is absent, whatever its code says.
ArrowType ArrowTypeOf(const SxfDimensionArrow& arrow)
{
    return arrow.placement != 0 ? SxfCodeTables::GetArrowTypeFromCode(arrow.code) : ArrowNone;
}

// An absent arrow has no usable position, so the end of the dimension line stands in for it. The
// outside length measured from that point then comes out as 0.
gp_Pnt2d ArrowPoint(const SxfDimensionArrow& arrow, double lineX, double lineY)
{
    return arrow.placement != 0 ? Point(arrow.x, arrow.y) : Point(lineX, lineY);
}

/// Outside when the first arrow present sits outside.
DimArrowPosition ArrowPositionOf(const SxfDimensionArrow& first, const SxfDimensionArrow& second)
{
    // The second arrow is asked only when the first is absent. Placements 0 and 2 give outside, 1
    // and 2 give inside, and two absent arrows give inside.
    const SxfDimensionArrow& present = first.placement != 0 ? first : second;
    return present.placement == 2 ? DimArrowOutside : DimArrowInside;
}

int Shown(const SxfProjectionLine& line)
{
    // Only the low byte of the flag counts, so 0x100 reads as hidden.
    return (line.flag & 0xFF) != 0 ? 1 : 0;
}

/// Projection line mode and the two offsets (or lengths) measured from the points p1 and p2.
struct ProjectionValues {
    DimProjectionLineMode mode = DimProjectionOffset;
    double value1 = 0.0;
    double value2 = 0.0;
};

// Here b is the measured base, f the start of the drawn projection line and p the arrow point. The
// gap from b to f is taken as an offset unless a line starts behind its base, where an offset
// cannot describe it. With neither line shown, the offset mode and zeros stand.
ProjectionValues ProjectionValuesOf(const gp_Pnt2d& b1, const gp_Pnt2d& f1, const gp_Pnt2d& p1, const gp_Pnt2d& b2,
    const gp_Pnt2d& f2, const gp_Pnt2d& p2, int show1, int show2)
{
    ProjectionValues values;
    if (!show1 && !show2)
        return values;
    values.value1 = b1.Distance(f1);
    values.value2 = b2.Distance(f2);
    // With b (0,0), p (0,10) and f (0,2), the distances are 8 and 10, so the offset 2 stands. With
    // f (0,-3) they are 13 and 10, so the mode becomes length and the value 13. One mode serves
    // both lines, so either line switches both values.
    if (f1.Distance(p1) - b1.Distance(p1) > kLengthTolerance || f2.Distance(p2) - b2.Distance(p2) > kLengthTolerance) {
        values.mode = DimProjectionLength;
        values.value1 = f1.Distance(p1);
        values.value2 = f2.Distance(p2);
    }
    return values;
}

// The mode decides whether the two values are read as offsets or lengths, so all three must come
// from the same ProjectionValues.
template <class Dimension>
void SetProjectionValues(Dimension& dimension, const ProjectionValues& values)
{
    dimension.SetProjectionLineMode(values.mode);
    dimension.SetProjectionOffsetOrLineLength1(values.value1);
    dimension.SetProjectionOffsetOrLineLength2(values.value2);
}

// The feature has one arrow position for both arrows but a type and a size for each. A ratio that
// yields no valid size leaves that arrow's size alone.
template <class Dimension>
void SetTwoArrows(Dimension& dimension, const SxfDimensionArrow& arrow1, const SxfDimensionArrow& arrow2)
{
    dimension.SetArrowType1(ArrowTypeOf(arrow1));
    dimension.SetArrowType2(ArrowTypeOf(arrow2));
    dimension.SetArrowPosition(ArrowPositionOf(arrow1, arrow2));
    if (IsArrowSize(ArrowSize(arrow1.ratio)))
        dimension.SetArrowSize1(ArrowSize(arrow1.ratio));
    if (IsArrowSize(ArrowSize(arrow2.ratio)))
        dimension.SetArrowSize2(ArrowSize(arrow2.ratio));
}

// Reads the dimension's current colour, line type and width numbers, so it has to run after
// MapAttributes has set them. Colour and width are stored twice, as a number and as the value
// looked up in the document's tables.
template <class Dimension>
void TakeProjectionColours(Dimension& dimension, const Draw2dDocument& document)
{
    dimension.SetProjectionColorNo(dimension.GetColorNo());
    dimension.SetProjectionColorRef(document.GetColorFeatureTable()->GetColorRef(dimension.GetColorNo()));
    dimension.SetProjectionLTypeNo(dimension.GetLineTypeNo());
    dimension.SetProjectionWidthNo(dimension.GetLineWidthNo());
    dimension.SetProjectionWidth(document.GetLineWidthFeatureTable()->GetLineWidth(dimension.GetLineWidthNo()));
}

} // namespace

// Places the unrotated box around the block's anchor point first, then turns its corner and centre
// about that anchor. Members other than the positions and the width ratio come straight from the
// block, apart from the swap for vertical text.
SxfFileReader::AnnotationText SxfFileReader::LayOutAnnotationText(const SxfTextBlock& block) const
{
    AnnotationText text;
    text.font = FontName(block.font);
    text.string = block.string;
    text.slant = block.slant;
    text.spacing = block.spacing;
    text.angle = block.angle;
    text.height = block.height;
    text.width = block.width;
    // Vertical text is recast as a box turned back by a quarter, with its sides exchanged. Angle
    // 120, height 3 and width 40 become angle 30, height 40 and width 3, and the box below is
    // built from the exchanged sizes.
    if (block.direction == 2) {
        text.angle = GeometryTool::CorrectAngle(text.angle - 90.0);
        std::swap(text.height, text.width);
    }
    // A placement code outside 1 to 9 is not looked up; the anchor is then taken as the
    // bottom-left corner.
    const int alignment = block.placement >= 1 && block.placement <= 9
        ? SxfCodeTables::GetAlignmentFromPlacementCode(block.placement)
        : LocateBottomLeft;
    // The remainder by 3 picks left, middle or right, and the quotient picks bottom, middle or
    // top, so the alignment must lie within 0 to 8. Alignment 4 with anchor (100, 50), width 40
    // and height 10 gives the corner (80, 45).
    const double across[] = {0.0, 0.5, 1.0};
    const gp_Pnt2d anchor(block.x, block.y);
    const gp_Pnt2d corner(block.x - text.width * across[alignment % 3], block.y - text.height * across[alignment / 3]);
    text.corner = Turned(corner, anchor, text.angle);
    // Starts from the unturned corner, not text.corner, since the turn about the anchor is applied
    // here once for the centre.
    text.centre = Turned(gp_Pnt2d(corner.X() + text.width / 2.0, corner.Y() + text.height / 2.0), anchor, text.angle);

    // A scratch text that is not added to the document. It carries the font, string, spacing and
    // height for TextWidthRatio, which gets the block's height and width as they were before the
    // vertical swap.
    Text2dFeature measured;
    if (!text.font.IsEmpty() && text.font.GetLength() <= kSxfTextMaxLength)
        measured.SetFontName(text.font);
    measured.SetText(text.string);
    measured.SetSpace(block.spacing);
    if (block.height >= 0.0 && block.height < kHuge)
        measured.SetTextHeight(block.height);
    text.widthRatio = TextWidthRatio(measured, block.height, block.width, false);
    return text;
}

// The leader line takes the record's points in order, and the text is placed by its bottom-left
// corner. Without the text flag no text property but the colour is set.
int SxfFileReader::ReadLabel(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfLabelRecord*>(data);
    TColgp_SequenceOfPnt2d points;
    const int count = PointCount(record.pointCount, record.xValues, record.yValues);
    for (int i = 0; i < count; ++i)
        points.Append(Point(record.xValues[i], record.yValues[i]));
    Lead2dFeature lead;
    lead.SetPointArray(points);
    lead.SetArrowType(SxfCodeTables::GetArrowTypeFromCode(record.arrowCode));
    if (IsArrowSize(ArrowSize(record.arrowRatio)))
        lead.SetArrowSize(ArrowSize(record.arrowRatio));
    if (record.textFlag) {
        const AnnotationText text = LayOutAnnotationText(record.text);
        lead.SetTextFontName(text.font);
        lead.SetText(text.string);
        lead.SetTextPosFreeMode(1);
        lead.SetTextPoint(text.corner);
        lead.SetTextSlant(text.slant);
        lead.SetTextHeight(text.height);
        lead.SetTextSpace(text.spacing);
        // A ratio of 0 marks one out of range, so the feature's own ratio is kept.
        if (text.widthRatio > 0.0)
            lead.SetTextWidthRatio(text.widthRatio);
        lead.SetTextAngle(text.angle);
        lead.SetTextAutoLayoutRect();
    }
    FeatureCreator::UpdateLeadFeature(&lead, nullptr);
    const int mapped = MapAttributes(lead, record.attributes, target);
    if (mapped != ReadDone)
        return mapped;
    // Follows the mapping because the leader's colour number is not the file's until then.
    lead.SetTextColorNo(lead.GetColorNo());
    lead.SetTextColor(m_document->GetColorFeatureTable()->GetColorRef(lead.GetColorNo()));
    return AddToTarget(lead, target);
}

// Works like ReadLabel, but the circle's centre closes the lead line and no text position is
// passed on.
int SxfFileReader::ReadBalloon(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfBalloonRecord*>(data);
    TColgp_SequenceOfPnt2d points;
    const int count = PointCount(record.pointCount, record.xValues, record.yValues);
    for (int i = 0; i < count; ++i)
        points.Append(Point(record.xValues[i], record.yValues[i]));
    // The centre goes in after the record's own points, so it is the last lead point even when the
    // record has none.
    points.Append(Point(record.centerX, record.centerY));
    Balloon2dFeature balloon;
    balloon.SetLeadPointArray(points);
    balloon.SetBalloonType(BalloonCircle);
    // The balloon size is a diameter: radius 5 gives 10. The limit is therefore tested on the
    // doubled value, and a negative or huge radius leaves the size untouched.
    if (record.radius >= 0.0 && 2.0 * record.radius <= kHuge)
        balloon.SetBalloonSize(2.0 * record.radius);
    balloon.SetArrowType(SxfCodeTables::GetArrowTypeFromCode(record.arrowCode));
    if (IsArrowSize(ArrowSize(record.arrowRatio)))
        balloon.SetArrowSize(ArrowSize(record.arrowRatio));
    // Of the layout, only font, string, slant and angle are used. A balloon without text gets a
    // single blank instead.
    if (record.textFlag) {
        const AnnotationText text = LayOutAnnotationText(record.text);
        balloon.SetTextFontName(text.font);
        balloon.SetText(text.string);
        balloon.SetTextSlant(text.slant);
        balloon.SetTextAngle(text.angle);
    } else
        balloon.SetText(" ");
    const int mapped = MapAttributes(balloon, record.attributes, target);
    if (mapped != ReadDone)
        return mapped;
    balloon.SetTextColorNo(balloon.GetColorNo());
    balloon.SetTextColor(m_document->GetColorFeatureTable()->GetColorRef(balloon.GetColorNo()));
    return AddToTarget(balloon, target);
}

// Places the text by the centre of its box, where a leader uses the corner. The font is set only
// if its name is present and within the length limit, and a width ratio of 0 is not passed on.
void SxfFileReader::SetDimensionText(Dimension2dFeatureBase& dimension, const SxfTextBlock& block) const
{
    const AnnotationText text = LayOutAnnotationText(block);
    if (!text.font.IsEmpty() && text.font.GetLength() <= kSxfTextMaxLength)
        dimension.SetValueTextFontName(text.font);
    dimension.SetValueTextManualMode(1);
    dimension.SetValueText(text.string);
    dimension.SetValueTextPosFreeMode(DimTextPosFree);
    dimension.SetValueTextPoint(text.centre);
    dimension.SetValueTextSlant(text.slant);
    dimension.SetValueTextHeight(text.height);
    if (text.widthRatio > 0.0)
        dimension.SetValueTextWidthRatio(text.widthRatio);
    dimension.SetValueTextAngle(text.angle);
}

// Radius and diameter dimensions match neither cast, so for them just the text colours change.
// Call it after the mapping, which supplies the colour number.
void SxfFileReader::TakeDimensionColours(Dimension2dFeatureBase& dimension) const
{
    dimension.SetDimTextColorNo(dimension.GetColorNo());
    dimension.SetDimTextColorRef(m_document->GetColorFeatureTable()->GetColorRef(dimension.GetColorNo()));
    if (auto* linear = dynamic_cast<LinearDimension2dFeature*>(&dimension))
        TakeProjectionColours(*linear, *m_document);
    else if (auto* angular = dynamic_cast<AngularDimension2dFeature*>(&dimension))
        TakeProjectionColours(*angular, *m_document);
}

// Geometry, arrows and text must be complete on entry, because the feature is updated here before
// its attributes are mapped.
int SxfFileReader::AddDimension(Dimension2dFeatureBase& dimension, const SxfAttributes& attributes,
    const SxfReadTarget& target)
{
    // The file's arrows and outside lengths stand.
    dimension.SetAutoArrowPosition(0);
    dimension.SetAutoOutsideLength(0);
    // Runs with both automatic settings already off, so the arrow position and outside lengths
    // taken from the record are not left to automatic choice.
    FeatureCreator::UpdateDimensionFeature(&dimension, nullptr, 0, 1.0, 1.0);
    const int mapped = MapAttributes(dimension, attributes, target);
    if (mapped != ReadDone)
        return mapped;
    TakeDimensionColours(dimension);
    return AddToTarget(dimension, target);
}

// Recovers base points, dimension angle and projection values from the drawn lines. In the locals,
// p and q are the arrow points, s the ends of the dimension line, and b, f and e the base, start
// and end of a projection line. Index 1 belongs to p and index 2 to q.
int SxfFileReader::ReadLinearDimension(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfLinearDimensionRecord*>(data);
    const SxfProjectionLine& line1 = record.projection1;
    const SxfProjectionLine& line2 = record.projection2;
    const gp_Pnt2d p = ArrowPoint(record.arrow1, record.lineStartX, record.lineStartY);
    const gp_Pnt2d q = ArrowPoint(record.arrow2, record.lineEndX, record.lineEndY);
    const gp_Pnt2d s1(record.lineStartX, record.lineStartY), s2(record.lineEndX, record.lineEndY);
    gp_Pnt2d b1(line1.baseX, line1.baseY), b2(line2.baseX, line2.baseY);
    const gp_Pnt2d f1(line1.startX, line1.startY), f2(line2.startX, line2.startY);
    const gp_Pnt2d e1(line1.endX, line1.endY), e2(line2.endX, line2.endY);
    const int show1 = Shown(line1);
    const int show2 = Shown(line2);
    // Coinciding arrow points give no direction, and every angle below depends on one.
    if (!Differ(p, q))
        return ReadDegenerate;

    const double dimensionAngle = Direction(p, q);
    const double length = p.Distance(q);
    // A hidden line's base is not taken from the record but found by stepping the measured length
    // from the shown base, along the dimension line. With p (0,10), q (50,10) and only b2 (50,0)
    // shown, (100,0) turned by 180 about b2 gives b1 (0,0).
    if (show2 && !show1)
        b1 = Turned(gp_Pnt2d(b2.X() + length, b2.Y()), b2, dimensionAngle + 180.0);
    else if (show1 && !show2)
        b2 = Turned(gp_Pnt2d(b1.X() + length, b1.Y()), b1, dimensionAngle);
    else if (!show1 && !show2) {
        // With both lines hidden the bases sit on the arrow points, which makes the projection
        // length 0.
        b1 = p;
        b2 = q;
    }
    const double projectionLength = show1 ? b1.Distance(p) : show2 ? b2.Distance(q) : 0.0;
    const ProjectionValues values = ProjectionValuesOf(b1, f1, p, b2, f2, q, show1, show2);

    // The first shown line whose start and end differ gives the angle. With both hidden, the
    // perpendicular to the dimension line is used.
    double projectionAngle = 90.0;
    if (Differ(f1, e1) && show1 == 1)
        projectionAngle = Direction(f1, e1);
    else if (Differ(f2, e2) && show2 == 1)
        projectionAngle = Direction(f2, e2);
    else if (!show1 && !show2)
        projectionAngle = dimensionAngle + 90.0;

    LinearDimension2dFeature dimension;
    dimension.SetPoint(b1, b2);
    dimension.SetProjectionLength(projectionLength);
    dimension.SetDimensionAngle(dimensionAngle);
    SetProjectionValues(dimension, values);
    dimension.SetProjectionAngle(GeometryTool::CorrectAngle(projectionAngle));
    // The extension is the part of the projection line past the arrow: p (0,10) and e1 (0,12) give
    // 2. A hidden line has none.
    dimension.SetProjectionExtension1(show1 ? p.Distance(e1) : 0.0);
    dimension.SetProjectionExtension2(show2 ? q.Distance(e2) : 0.0);
    dimension.SetProjectionShow1(show1);
    dimension.SetProjectionShow2(show2);
    // The stretch of dimension line between the arrow and the line's end; 0 when the arrow is
    // absent, since p then equals s1.
    dimension.SetOutsideLength1(p.Distance(s1));
    dimension.SetOutsideLength2(q.Distance(s2));
    SetTwoArrows(dimension, record.arrow1, record.arrow2);
    if (record.textFlag)
        SetDimensionText(dimension, record.text);
    return AddDimension(dimension, record.attributes, target);
}

// Rebuilds the two measured points around the centre, then expresses the arc drawn beyond them as
// lengths. Angles are in degrees throughout.
int SxfFileReader::ReadAngularDimension(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfAngularDimensionRecord*>(data);
    const SxfProjectionLine& line1 = record.projection1;
    const SxfProjectionLine& line2 = record.projection2;
    const gp_Pnt2d centre(record.centerX, record.centerY);
    const double radius = record.radius;
    const double a0 = GeometryTool::CorrectAngle(record.startAngle);
    const double a1 = GeometryTool::CorrectAngle(record.endAngle);
    const gp_Pnt2d b1(line1.baseX, line1.baseY), b2(line2.baseX, line2.baseY);
    const gp_Pnt2d f1(line1.startX, line1.startY), f2(line2.startX, line2.startY);
    const gp_Pnt2d e1(line1.endX, line1.endY), e2(line2.endX, line2.endY);
    const int show1 = Shown(line1);
    const int show2 = Shown(line2);

    // A shown projection line fixes the direction through its end point; a hidden one leaves the
    // arc's own start or end angle. The arc points then lie on the circle at these two angles.
    const double theta1 = show1 ? Direction(centre, e1) : a0;
    const double theta2 = show2 ? Direction(centre, e2) : a1;
    const gp_Pnt2d arc1 = Turned(gp_Pnt2d(centre.X() + radius, centre.Y()), centre, theta1);
    const gp_Pnt2d arc2 = Turned(gp_Pnt2d(centre.X() + radius, centre.Y()), centre, theta2);
    ProjectionValues values = ProjectionValuesOf(b1, f1, arc1, b2, f2, arc2, show1, show2);

    // A base on the centre gives way to the projection line's start, then to the arc point.
    auto measuredPoint = [&](const gp_Pnt2d& base, const gp_Pnt2d& start, const gp_Pnt2d& onArc, double& value,
                             gp_Pnt2d& point) {
        // The measured point supplies a direction from the centre, so it may not lie on the centre
        // itself. The candidates are tried in order, and value is changed only once the base has
        // been rejected.
        point = base;
        if (Differ(point, centre))
            return true;
        point = start;
        // In offset mode the offset drops to 0, because the line's start has itself become the
        // measured point.
        value = values.mode == DimProjectionLength ? radius : 0.0;
        if (Differ(point, centre))
            return true;
        point = onArc;
        // Fails when the radius is within the length tolerance, since the arc point then falls on
        // the centre too; the dimension is reported as degenerate.
        return Differ(point, centre);
    };
    gp_Pnt2d point1, point2;
    if (!measuredPoint(b1, f1, arc1, values.value1, point1) || !measuredPoint(b2, f2, arc2, values.value2, point2))
        return ReadDegenerate;

    auto outside = [&](double difference) {
        // Tested before the angle is corrected, since a tiny negative difference could otherwise
        // come back as nearly a full turn and give an outside length close to the whole
        // circumference.
        if (std::fabs(difference) < 1e-6)
            return 0.0;
        const double angle = GeometryTool::CorrectAngle(difference);
        // Converts degrees to arc length: 10 degrees at radius 50 gives about 8.73.
        return angle > kAngleTolerance ? angle * 2.0 * kPi * radius / 360.0 : 0.0;
    };
    // The arc runs from a0 to a1, so the excess lies before the first point and after the second,
    // hence the opposite order of subtraction. With a0 20, points at 30 and 80, and a1 90, both
    // excesses are 10 degrees.
    const double outside1 = outside(Direction(centre, point1) - a0);
    const double outside2 = outside(a1 - Direction(centre, point2));

    AngularDimension2dFeature dimension;
    dimension.SetCenterPoint(centre);
    dimension.SetRadius(radius);
    dimension.SetPoint(point1, point2);
    SetProjectionValues(dimension, values);
    dimension.SetProjectionExtension1(show1 ? arc1.Distance(e1) : 0.0);
    dimension.SetProjectionExtension2(show2 ? arc2.Distance(e2) : 0.0);
    dimension.SetProjectionShow1(show1);
    dimension.SetProjectionShow2(show2);
    dimension.SetOutsideLength1(outside1);
    dimension.SetOutsideLength2(outside2);
    SetTwoArrows(dimension, record.arrow1, record.arrow2);
    if (record.textFlag)
        SetDimensionText(dimension, record.text);
    return AddDimension(dimension, record.attributes, target);
}

// A single arrow marks the measured end, and the line's start is the other point. Whatever the
// line runs beyond the arrow becomes the outside length.
int SxfFileReader::ReadRadiusDimension(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfRadiusDimensionRecord*>(data);
    const gp_Pnt2d lineEnd(record.lineEndX, record.lineEndY);
    const gp_Pnt2d end = ArrowPoint(record.arrow, record.lineEndX, record.lineEndY);
    RadiusDimension2dFeature dimension;
    dimension.SetPoint(end, gp_Pnt2d(record.lineStartX, record.lineStartY));
    if (IsLength(end.Distance(lineEnd)))
        dimension.SetOutsideLength1(end.Distance(lineEnd));
    dimension.SetArrowType1(ArrowTypeOf(record.arrow));
    dimension.SetArrowPosition(record.arrow.placement == 2 ? DimArrowOutside : DimArrowInside);
    if (IsArrowSize(ArrowSize(record.arrow.ratio)))
        dimension.SetArrowSize1(ArrowSize(record.arrow.ratio));
    if (record.textFlag)
        SetDimensionText(dimension, record.text);
    return AddDimension(dimension, record.attributes, target);
}

// The arrow points are the measured pair and the line may run past both. A line from (-5,0) to
// (25,0) with arrows at (0,0) and (20,0) gives outside lengths of 5 and 5.
int SxfFileReader::ReadDiameterDimension(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfDiameterDimensionRecord*>(data);
    const gp_Pnt2d lineStart(record.lineStartX, record.lineStartY);
    const gp_Pnt2d lineEnd(record.lineEndX, record.lineEndY);
    const gp_Pnt2d point1 = ArrowPoint(record.arrow1, record.lineStartX, record.lineStartY);
    const gp_Pnt2d point2 = ArrowPoint(record.arrow2, record.lineEndX, record.lineEndY);
    DiameterDimension2dFeature dimension;
    dimension.SetPoint(point1, point2);
    if (IsLength(point1.Distance(lineStart)))
        dimension.SetOutsideLength1(point1.Distance(lineStart));
    if (IsLength(point2.Distance(lineEnd)))
        dimension.SetOutsideLength2(point2.Distance(lineEnd));
    SetTwoArrows(dimension, record.arrow1, record.arrow2);
    if (record.textFlag)
        SetDimensionText(dimension, record.text);
    return AddDimension(dimension, record.attributes, target);
}
