// The SXF writer's texts, leaders, balloons and dimensions.
#include "SxfFileWriter.h"

#include "Balloon2dFeature.h"
#include "Circle2dFeature.h"
#include "Dimension2dFeatureBase.h"
#include "DimensionResolveSteps.h"
#include "DimensionTool.h"
#include "GeometryTool.h"
#include "AngularDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Feature2dList.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "TransformFeature.h"
#include "DrawingManager.h"
#include "FeatureResolver.h"
#include "SXFSetting.h"
#include "SxfCodeTables.h"
#include "SxfWriteCommon.h"
#include "Text2dFeature.h"
#include "TextTool.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>
#include <memory>

using namespace sxfwrite;

namespace {

// A lone parenthesis is written in its full-width form.
constexpr const char* kFullWidthOpenUtf8 = "（";
// Both forms are held as UTF-8 bytes, so they must go through CStringFromUtf8 before they can
// stand in a CString.
constexpr const char* kFullWidthCloseUtf8 = "）";

// Appends to the arrays but overwrites the count, so the two agree only when the record's arrays
// start out empty. The sequence counts from 1, as Open CASCADE sequences do.
void SetPoints(int& count, SxfRealArray& x, SxfRealArray& y, const TColgp_SequenceOfPnt2d& points)
{
    for (int i = 1; i <= points.Length(); ++i) {
        x.Add(points.Value(i).X());
        y.Add(points.Value(i).Y());
    }
    count = points.Length();
}

/// The end of the piece of from-to that starts at from and stays outside the box (from itself
/// when nothing of it does); to unchanged when the box does not cut the segment or when only
/// its far piece lies outside.
gp_Pnt2d PullBack(const gp_Pnt2d& from, const gp_Pnt2d& to, const gp_Pnt2d (&box)[4])
{
    // A segment without length has no direction to cut along, so it is handed back before the box
    // is tried.
    if (from.Distance(to) <= 1e-7)
        return to;
    gp_Pnt2d a1, a2, b1, b2;
    // The first outside piece runs from a1 to a2. Only results 1 and 2 have that piece starting at
    // from, so a2 is the new end; -1 means nothing lies outside.
    switch (DimensionTool::SeparateLineByBox(from, to, box[0], box[1], box[2], box[3], a1, a2, b1, b2)) {
    case -1:
        return from;
    case 1:
    case 2:
        return a2;
    default:
        return to;
    }
}

// Keeps the earliest negative library result while later records are still written. Only negative
// values count as failures: (-3, 0) gives -3 and (0, -5) gives -5, but a positive code such as 4
// gives way to whatever comes next.
int FirstFailure(int result, int next)
{
    return result < 0 ? result : next;
}

/// Moves a block placed at its bottom left so that the box a reader lays on it (the record's
/// length by its character height, turned by its angle) has the centre of the text's own box,
/// which is where readers put a dimension's value.
void CentreOnTextBox(SxfTextBlock& block, const Text2dFeature& text)
{
    double width = 0.0, height = 0.0;
    TColgp_SequenceOfPnt2d corners;
    // Without measured corners the block keeps the position it already has.
    if (!DrawingManager::GetTextSize(&text, width, height, &corners) || corners.Length() < 3)
        return;
    // Corners 1 and 3 are opposite each other, so their midpoint is the centre of the box even
    // when the text is turned.
    const gp_XY centre = (corners.Value(1).XY() + corners.Value(3).XY()) / 2.0;
    const bool vertical = block.direction == 2;
    // The half diagonal is laid out along the writing first, then across it. In a vertical block
    // the length of the line is in height and the character size in width, hence the swap.
    const gp_Vec2d half((vertical ? block.height : block.width) / 2.0, (vertical ? block.width : block.height) / 2.0);
    // Vertical writing runs downwards at angle 0, which is what the 90 degrees account for. A
    // horizontal block 20 by 5 at angle 0 is placed 10 left of and 2.5 below the centre; a
    // vertical one 5 wide and 20 high is placed 2.5 left of and 10 above it.
    const gp_Vec2d turned = half.Rotated((vertical ? block.angle - 90.0 : block.angle) * kPi / 180.0);
    block.x = centre.X() - turned.X();
    block.y = centre.Y() - turned.Y();
}

} // namespace

// Gives the arrow code and the size ratio of a leader or balloon. The ratio depends on the scale
// of the context's drawing, so the same arrow size can give different ratios in different
// drawings. No arrow has a fixed code and ratio of its own, and its size is ignored.
void SxfFileWriter::ArrowOf(int arrowType, double arrowSize, const SxfWriteContext& context, int& code, double& ratio) const
{
    if (arrowType == ArrowNone) {
        code = SxfCodeTables::kNoArrowCode;
        ratio = SxfCodeTables::kNoArrowRatio;
        return;
    }
    code = SxfCodeTables::GetArrowCodeFromType(arrowType);
    ratio = SxfCodeTables::GetRatioFromSize(arrowSize, Scale(context));
}

// Turns a text into the block shared by the text, label, balloon and dimension records. The text
// is taken as one line; callers split multi-line texts first or pass an empty one.
void SxfFileWriter::FillTextBlock(SxfTextBlock& block, const Text2dFeature& text) const
{
    // An empty text still yields a filled block, with font 1 and a size of 1 by 1. Callers rely on
    // this as the blank for records whose text is written separately or not at all.
    if (text.IsTextEmpty()) {
        block = SxfTextBlock();
        block.font = 1;
        block.height = 1.0;
        block.width = 1.0;
        return;
    }
    const bool vertical = text.GetOrientType() == TextOrientVertical;
    // On Windows a face name starting with @ selects the glyphs turned for vertical writing. The
    // prefix is added only when missing, and before the lookup, because FontIndex searches by the
    // full name.
    CString font = text.GetFontName();
    if (vertical && (font.IsEmpty() || font[0] != '@'))
        font = CString("@") + font;
    block.font = FontIndex(font);
    SxfCopyText(block.string, text.GetText().GetString());
    block.x = text.GetPoint().X();
    block.y = text.GetPoint().Y();
    // The record's size across the writing is the character height, as readers take it; the
    // measured length of the line carries the width ratio.
    double width = 0.0, height = 0.0;
    DrawingManager::GetTextSize(&text, width, height, nullptr);
    block.height = vertical ? height : text.GetTextHeight();
    block.width = vertical ? text.GetTextHeight() : width;
    block.spacing = 0.0;
    block.angle = Normalized(text.GetAngle());
    block.slant = text.GetSlant();
    block.placement = SxfCodeTables::GetPlacementCodeFromAlignment(text.GetAlignment());
    block.direction = vertical ? 2 : 1;
}

// Writes each non-empty line of a text as a TEXT record of its own. Layer and colour are finished
// record indices, not feature numbers, so callers resolve them once for the whole text.
int SxfFileWriter::WriteTextLines(const Text2dFeature& text, int layer, int colour)
{
    if (text.IsTextEmpty())
        return WriteDone;
    CStringArray lines;
    TColgp_SequenceOfPnt2d points;
    TextTool::ResolveMultiLineText(&text, lines, points);
    int result = WriteDone;
    // Lines count from 0 and points from 1, hence the i + 1 below. The loop ends with the shorter
    // of the two lists.
    for (int i = 0; i < lines.GetSize() && i < points.Length(); ++i) {
        CString line = lines[i];
        // A blank line writes nothing, but the index still moves on, so the lines after it keep
        // their own positions.
        if (line.IsEmpty())
            continue;
        // Only a line that is nothing but the parenthesis is replaced; "(A)" stays as it is.
        if (line == "(")
            line = CStringFromUtf8(kFullWidthOpenUtf8);
        else if (line == ")")
            line = CStringFromUtf8(kFullWidthCloseUtf8);
        // The copy keeps the font, height, angle and alignment of the whole text; only the string
        // and the position differ from line to line.
        Text2dFeature single(text);
        single.SetText(line);
        single.SetPoint(points.Value(i + 1));
        SxfTextRecord record;
        record.layer = layer;
        record.colour = colour;
        FillTextBlock(record.text, single);
        result = Feature("TEXT", &record);
    }
    return result;
}

int SxfFileWriter::WriteText(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& text = static_cast<const Text2dFeature&>(feature);
    if (text.IsTextEmpty())
        return WriteDone;
    return WriteTextLines(text, LayerIndex(feature.GetLayerID()), ColourIndex(feature, context));
}

// Writes a leader as one LABEL record, followed by TEXT records when its text has several lines,
// and by LINE records for the underlines that the leader's own points have not taken in.
int SxfFileWriter::WriteLeader(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& lead = static_cast<const Lead2dFeature&>(feature);
    SxfLabelRecord record;
    record.attributes = Attributes(feature, context);
    TColgp_SequenceOfPnt2d points = lead.GetPointArray();

    // An underline that starts or ends at the last point carries the leader on to its far end.
    Feature2dList underlines;
    Lead2dFeature::GetLeadTextUnderLineFeatureList(&lead, underlines);
    if (points.Length() > 0) {
        const gp_Pnt2d last = points.Last();
        for (int i = 0; i < underlines.GetFeatureSize(); ++i) {
            const auto* line = dynamic_cast<const Line2dFeature*>(underlines.GetFeature(i));
            if (!line)
                continue;
            // The underline may be stored in either direction, so both ends are compared with the
            // last point and the opposite end is appended. A leader ending at (50, 20) with an
            // underline from (80, 20) to (50, 20) gains the point (80, 20).
            const bool atStart = line->GetStartPoint().Distance(last) <= kLengthTolerance;
            if (!atStart && line->GetEndPoint().Distance(last) > kLengthTolerance)
                continue;
            points.Append(atStart ? line->GetEndPoint() : line->GetStartPoint());
            // Taken off the list so that the loop below does not draw it a second time. The break
            // must follow: the removal shifts the indices, and only one underline can carry the
            // leader on.
            underlines.RemoveFeature(i);
            break;
        }
    }
    SetPoints(record.pointCount, record.xValues, record.yValues, points);
    ArrowOf(lead.GetArrowType(), lead.GetArrowSize(), context, record.arrowCode, record.arrowRatio);

    Text2dFeature text;
    lead.GetTextFeature(text);
    // The label's text block holds a single line. A text with line breaks leaves the label blank
    // with text flag 0 and is written line by line after it.
    const bool multiLine = text.GetText().Find('\n') >= 0;
    if (multiLine) {
        FillTextBlock(record.text, Text2dFeature());
        record.textFlag = 0;
    } else {
        FillTextBlock(record.text, text);
        record.textFlag = text.IsTextEmpty() ? 0 : 1;
    }
    int result = Feature("LABEL", &record);
    if (multiLine)
        result = FirstFailure(result, WriteTextLines(text, LayerIndex(feature.GetLayerID()), ColourIndex(feature, context)));
    for (int i = 0; i < underlines.GetFeatureSize(); ++i) {
        const Feature2dBase* line = underlines.GetFeature(i);
        if (!line)
            continue;
        // The list's lines are const, so a copy is given the leader's layer, colour, line type and
        // width. Attributes then resolves it just as it resolves the leader itself.
        std::unique_ptr<Feature2dBase> copy(line->CopyObject(Feature2dBase::CopyAllParts));
        copy->SetLayerID(feature.GetLayerID());
        // An ID of zero or less stands for no layer, and the copy must be marked so explicitly.
        if (feature.GetLayerID() <= 0)
            copy->SetLayerIDEmpty();
        copy->SetColorNo(feature.GetColorNo());
        copy->SetLineTypeNo(feature.GetLineTypeNo());
        copy->SetLineWidthNo(feature.GetLineWidthNo());
        SxfLineRecord lineRecord;
        lineRecord.attributes = Attributes(*copy, context);
        const auto& asLine = static_cast<const Line2dFeature&>(*copy);
        lineRecord.startX = asLine.GetStartPoint().X();
        lineRecord.startY = asLine.GetStartPoint().Y();
        lineRecord.endX = asLine.GetEndPoint().X();
        lineRecord.endY = asLine.GetEndPoint().Y();
        result = FirstFailure(result, Feature("LINE", &lineRecord));
    }
    return result;
}

// Writes a balloon as a frame, an optional leader and a text fitted into the frame. Which record
// carries the text depends on the balloon type, on whether a leader of at least two points is
// left, and on whether the text has several lines. Returns the first negative library result, else
// 0.
int SxfFileWriter::WriteBalloon(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& balloon = static_cast<const Balloon2dFeature&>(feature);
    const double size = balloon.GetBalloonSize();
    TColgp_SequenceOfPnt2d points = balloon.GetLeadPointArray();
    // The leader's last point is the balloon's centre. It is read before the cut below, which
    // trims the leader at the balloon's outline and so moves that end.
    const gp_Pnt2d centre = points.Length() > 0 ? points.Last() : gp_Pnt2d();
    if (points.Length() > 1)
        Balloon2dFeature::CutPolyLineByBalloon(points, balloon.GetBalloonType(), centre, size);

    // The text stands centred on the balloon, as large as the balloon lets it.
    Text2dFeature text;
    balloon.GetTextFeature(text);
    text.SetPoint(centre);
    text.SetAlignment(LocateMiddleCenter);
    // Starts from a character height equal to the balloon size; the fitting below brings it to its
    // final size. A negative or huge size leaves the text's own height.
    if (size >= 0.0 && size < kHuge)
        text.SetTextHeight(size);
    // A single space stands in for no text, so there is something to measure and scale. It is
    // recognised again further down by an exact comparison.
    if (text.IsTextEmpty())
        text.SetText(" ");
    text.SetAutoLayoutRect();
    double width = 0.0, height = 0.0;
    DrawingManager::GetTextSize(&text, width, height, nullptr);
    const double largest = std::max(width, height);
    double factor = 1.0;
    // Guards the divisions below; a text that measures practically nothing keeps factor 1.
    if (largest >= kLengthTolerance) {
        // A square with the text's larger side has a diagonal longer by the root of 2, and that
        // diagonal must fit the circle's diameter. For size 10 and a text 20 wide the factor is
        // about 0.354 in a circle and 0.5 in a square.
        if (balloon.GetBalloonType() == BalloonCircle)
            factor = size / (largest * std::sqrt(2.0));
        else if (balloon.GetBalloonType() == BalloonSquare)
            factor = size / largest;
    }
    // A size of zero gives factor 0, which would collapse the text, so it is left unscaled.
    if (factor != 1.0 && factor > 0.0) {
        const TransformFeature scaling(centre, factor, factor, factor, 0.0, centre);
        std::unique_ptr<Feature2dBase> scaled(scaling.Transformed(&text));
        if (auto* scaledText = dynamic_cast<Text2dFeature*>(scaled.get()))
            text = *scaledText;
    }
    // Taken after the scaling, so that both flags describe the text that is really written.
    const bool blank = text.GetText() == " ";
    const bool multiLine = text.GetText().Find('\n') >= 0;
    const int layer = LayerIndex(feature.GetLayerID());

    int result = 0;
    // Fills the text of a record that also carries the leader. Text flag 0 tells that the block
    // shows nothing, either because the balloon is blank or because its lines follow as TEXT
    // records.
    auto labelText = [&](SxfTextBlock& block, int& flag) {
        // Works on a copy, since the full text is still needed for the separate lines at the end.
        Text2dFeature shown(text);
        if (multiLine)
            shown.SetText("");
        FillTextBlock(block, shown);
        flag = blank || multiLine ? 0 : 1;
    };
    // A label has no frame, so the square is a polyline of its own and the leader with the text
    // follows as a LABEL, if there is one.
    if (balloon.GetBalloonType() == BalloonSquare) {
        SxfPolylineRecord square;
        square.attributes = Attributes(feature, context);
        const double h = size / 2.0;
        TColgp_SequenceOfPnt2d corners;
        corners.Append(gp_Pnt2d(centre.X() - h, centre.Y() - h));
        corners.Append(gp_Pnt2d(centre.X() + h, centre.Y() - h));
        corners.Append(gp_Pnt2d(centre.X() + h, centre.Y() + h));
        corners.Append(gp_Pnt2d(centre.X() - h, centre.Y() + h));
        // The first corner is repeated to close the outline: five points for four sides.
        corners.Append(gp_Pnt2d(centre.X() - h, centre.Y() - h));
        SetPoints(square.pointCount, square.xValues, square.yValues, corners);
        result = FirstFailure(result, Feature("POLYLINE", &square));
        if (points.Length() >= 2) {
            SxfLabelRecord label;
            label.attributes = Attributes(feature, context);
            SetPoints(label.pointCount, label.xValues, label.yValues, points);
            ArrowOf(balloon.GetArrowType(), balloon.GetArrowSize(), context, label.arrowCode, label.arrowRatio);
            labelText(label.text, label.textFlag);
            result = FirstFailure(result, Feature("LABEL", &label));
        }
    } else if (balloon.GetBalloonType() == BalloonCircle) {
        // Without a leader there is nothing for a BALLOON record to point with, so a plain circle
        // with the balloon's attributes is written, and its text follows below.
        if (points.Length() < 2) {
            Circle2dFeature circle;
            circle.SetCenterPoint(centre);
            circle.SetRadius(size / 2.0);
            circle.SetLayerID(feature.GetLayerID());
            if (feature.GetLayerID() <= 0)
                circle.SetLayerIDEmpty();
            circle.SetColorNo(feature.GetColorNo());
            circle.SetLineTypeNo(feature.GetLineTypeNo());
            circle.SetLineWidthNo(feature.GetLineWidthNo());
            result = FirstFailure(result, WriteCircle(circle, context));
        } else {
            SxfBalloonRecord record;
            record.attributes = Attributes(feature, context);
            SetPoints(record.pointCount, record.xValues, record.yValues, points);
            record.centerX = centre.X();
            record.centerY = centre.Y();
            record.radius = size / 2.0;
            ArrowOf(balloon.GetArrowType(), balloon.GetArrowSize(), context, record.arrowCode, record.arrowRatio);
            labelText(record.text, record.textFlag);
            result = FirstFailure(result, Feature("BALLOON", &record));
        }
    }
    // Covers the texts no record above has carried: those of balloons without a leader, and those
    // with several lines.
    if ((!blank && points.Length() < 2) || multiLine)
        result = FirstFailure(result, WriteTextLines(text, layer, ColourIndex(feature, context)));
    return result < 0 ? result : 0;
}

// Splits a dimension's text between the dimension record and separate records. Only the value goes
// into the block; the added texts become TEXT records and the box a POLYLINE. These are written at
// once, so they precede the dimension's own record. Returns the first negative result among them.
int SxfFileWriter::DimensionTextBlock(const Dimension2dFeatureBase& dimension, SxfWriteContext& context,
    SxfTextBlock& block, int& textFlag)
{
    const dimensionresolve::PlacedText placed(&dimension);
    Text2dFeature part;
    dimension.GetTextFeature(part);
    part.SetLayerID(dimension.GetLayerID());
    if (dimension.GetLayerID() <= 0)
        part.SetLayerIDEmpty();
    // The part positions below are lower left corners, whatever alignment the dimension's text
    // has.
    part.SetAlignment(LocateBottomLeft);
    // Unless the dimension asks for a text colour of its own, its texts take the dimension's
    // colour.
    if (dimension.GetDimTextColorDifferentDim() != 1)
        part.SetColorNo(dimension.GetColorNo());
    const int layer = LayerIndex(dimension.GetLayerID());
    int result = 0;
    block = SxfTextBlock();
    // The block starts as a valid blank with flag 0, which stays when the dimension has no value
    // text.
    FillTextBlock(block, Text2dFeature());
    textFlag = 0;
    // Runs over consecutive enum values, so the text parts must stay contiguous from PreAddText to
    // AfterAddText2.
    for (int id = DimensionText::PreAddText; id <= DimensionText::AfterAddText2; ++id) {
        if (placed.text.PartText(id).IsEmpty())
            continue;
        // The order matters: the part is first put in its place, then turned with the whole text.
        // The one part object is reused for each id, so position and angle are set anew every
        // time.
        part.SetPoint(placed.text.PartPosition(id).Transformed(placed.place).Transformed(placed.turn));
        part.SetAngle(placed.angle);
        double width = 0.0, height = 0.0;
        placed.text.UpdatePartsOfDimText(&dimension, &part, id, width, height, 0.0, 1.0);
        if (id == DimensionText::DimValueText) {
            FillTextBlock(block, part);
            // Must follow FillTextBlock, because it works from the block's width, height, angle
            // and direction.
            CentreOnTextBox(block, part);
            textFlag = part.IsTextEmpty() ? 0 : 1;
        } else
            result = FirstFailure(result, WriteTextLines(part, layer, ColourIndex(part, context)));
    }
    if (placed.text.boxed) {
        gp_Pnt2d c1, c2, c3, c4;
        DimensionTool::GetOffsetSquare(placed.corner, placed.angle, placed.text.totalWidth, placed.text.totalHeight, 0.0,
            c1, c2, c3, c4);
        SxfPolylineRecord frame;
        frame.attributes = Attributes(dimension, context);
        // The frame takes line type number 1, whatever line type the dimension itself has.
        frame.attributes.lineType = LineTypeIndexOfNo(1);
        TColgp_SequenceOfPnt2d corners;
        for (const gp_Pnt2d& corner : {c1, c2, c3, c4})
            corners.Append(corner);
        SetPoints(frame.pointCount, frame.xValues, frame.yValues, corners);
        result = FirstFailure(result, Feature("POLYLINE", &frame));
    }
    return result;
}

// Fills one arrow of a dimension record at the given point. Placement is 0 for no arrow, 2 for an
// arrow outside and 1 for any other position.
void SxfFileWriter::DimensionArrow(int arrowType, double arrowSize, int arrowPosition, const gp_Pnt2d& point,
    const SxfWriteContext& context, SxfDimensionArrow& arrow) const
{
    arrow.code = SxfCodeTables::GetArrowCodeFromType(arrowType);
    arrow.placement = arrowType == ArrowNone ? 0 : arrowPosition == DimArrowOutside ? 2
                                                                                    : 1;
    arrow.x = point.X();
    arrow.y = point.Y();
    arrow.ratio = SxfCodeTables::GetRatioFromSize(arrowSize, Scale(context));
}

// Rebuilds the dimension from its two measured points: A1 lies on the projection line through P1,
// A2 is found by intersection, and the projection lines, arrows and dimension line all hang on
// these two.
int SxfFileWriter::WriteLinearDimension(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& dimension = static_cast<const LinearDimension2dFeature&>(feature);
    const gp_Pnt2d p1 = dimension.GetStartPoint();
    const gp_Pnt2d p2 = dimension.GetEndPoint();
    const gp_Vec2d along(GeometryTool::GetDir2d(dimension.GetDimensionAngle()));
    const gp_Vec2d u(GeometryTool::GetDir2d(dimension.GetProjectionAngle()));
    const gp_Pnt2d a1 = p1.Translated(u.Multiplied(dimension.GetProjectionLength()));
    // A2: where the dimension line through A1 meets the projection line through P2.
    const double cross = along.Crossed(u);
    // With the dimension line parallel to the projection lines there is no A2, so nothing is
    // written and 0 is returned, which callers do not take for a failure.
    if (std::fabs(cross) < 1e-6)
        return 0;
    const gp_Vec2d toP2(a1, p2);
    // Crossing A1 + t * along = P2 + s * u with u removes s. With P1 (0, 0), P2 (30, 5), a
    // horizontal dimension line, vertical projections and length 10, A1 is (0, 10), toP2 is (30,
    // -5), t is 30 and A2 is (30, 10).
    const double t = toP2.Crossed(u) / cross;
    const gp_Pnt2d a2 = a1.Translated(along.Multiplied(t));

    double offset1 = 0.0, offset2 = 0.0;
    dimension.GetProjectionOffset(offset1, offset2, 0);
    SxfLinearDimensionRecord record;
    record.attributes = Attributes(feature, context);
    // A projection line starts offset away from the measured point and runs past the arrow point
    // by its extension.
    auto projection = [&](SxfProjectionLine& line, const gp_Pnt2d& base, const gp_Pnt2d& arrowPoint, double offset,
                          double extension, double arrowSize, bool shown) {
        gp_Pnt2d start = base.Translated(u.Multiplied(offset));
        gp_Pnt2d end = arrowPoint.Translated(u.Multiplied(extension));
        bool hidden = false;
        // A line without length has no direction. Both ends are then put one arrow size beyond the
        // arrow point, or 0.00001 when there is no arrow size, and the line is flagged as not
        // shown.
        if (start.Distance(end) <= kLengthTolerance) {
            const double a = arrowSize < kLengthTolerance ? 0.00001 : arrowSize;
            start = end = arrowPoint.Translated(u.Multiplied(a));
            hidden = true;
        }
        line.flag = shown && !hidden ? 1 : 0;
        line.baseX = base.X();
        line.baseY = base.Y();
        line.startX = start.X();
        line.startY = start.Y();
        line.endX = end.X();
        line.endY = end.Y();
    };
    projection(record.projection1, p1, a1, offset1, dimension.GetProjectionExtension1(), dimension.GetArrowSize1(),
        dimension.GetProjectionShow1() != 0);
    projection(record.projection2, p2, a2, offset2, dimension.GetProjectionExtension2(), dimension.GetArrowSize2(),
        dimension.GetProjectionShow2() != 0);
    // A value standing centred on a projection line or on the dimension line cuts it.
    const bool centred = dimension.GetVerticalPos() == DimValueCenter;
    const dimensionresolve::PlacedText placed(&dimension);
    // Shortens only the piece beyond the arrow point. It reads the end already stored in the
    // record, so it must run after projection has filled it.
    auto cutProjection = [&](SxfProjectionLine& line, const gp_Pnt2d& arrowPoint) {
        const gp_Pnt2d end = PullBack(arrowPoint, gp_Pnt2d(line.endX, line.endY), placed.box);
        line.endX = end.X();
        line.endY = end.Y();
    };
    if (centred && dimension.GetHorizonPos() == DimHorizonOnStartProjection)
        cutProjection(record.projection1, a1);
    if (centred && dimension.GetHorizonPos() == DimHorizonOnEndProjection)
        cutProjection(record.projection2, a2);
    DimensionArrow(dimension.GetArrowType1(), dimension.GetArrowSize1(), dimension.GetArrowPosition(), a1, context,
        record.arrow1);
    DimensionArrow(dimension.GetArrowType2(), dimension.GetArrowSize2(), dimension.GetArrowPosition(), a2, context,
        record.arrow2);
    // Points from A2 to A1, so adding it moves outwards at the start and subtracting it moves
    // outwards at the end. With A1 (0, 10), A2 (30, 10) and outside lengths of 5, the line runs
    // from (-5, 10) to (35, 10). Coinciding arrows fall back to the dimension's own direction.
    gp_Vec2d line(a2, a1);
    const double length = line.Magnitude();
    const gp_Vec2d back = length > kLengthTolerance ? line.Divided(length) : along;
    gp_Pnt2d lineStart = a1.Translated(back.Multiplied(dimension.GetOutsideLength1()));
    gp_Pnt2d lineEnd = a2.Translated(back.Multiplied(-dimension.GetOutsideLength2()));
    // Without an outside length the line ends at the arrow itself and there is no extension to
    // cut.
    if (centred && dimension.GetOutsideLength1() > 0.0)
        lineStart = PullBack(a1, lineStart, placed.box);
    if (centred && dimension.GetOutsideLength2() > 0.0)
        lineEnd = PullBack(a2, lineEnd, placed.box);
    record.lineStartX = lineStart.X();
    record.lineStartY = lineStart.Y();
    record.lineEndX = lineEnd.X();
    record.lineEndY = lineEnd.Y();
    // Called before the dimension's record is sent, because it also fills that record's text.
    const int parts = DimensionTextBlock(dimension, context, record.text, record.textFlag);
    const int result = Feature("LINEAR_DIMENSION", &record);
    // A failure of the dimension record outranks one of its separate texts or frame.
    return result < 0 ? result : parts < 0 ? parts
                                           : result;
}

int SxfFileWriter::WriteRadiusDimension(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& dimension = static_cast<const RadiusDimension2dFeature&>(feature);
    // The dimension runs from its point on the circle (start) to the centre (end).
    const gp_Pnt2d& centre = dimension.GetEndPoint();
    const gp_Pnt2d& end = dimension.GetStartPoint();
    // The direction below is normalised, which Open CASCADE refuses for a vector without length.
    if (centre.Distance(end) <= kLengthTolerance)
        return WriteFeatureFailed;
    SxfRadiusDimensionRecord record;
    record.attributes = Attributes(feature, context);
    const gp_Vec2d out = gp_Vec2d(centre, end).Normalized();
    // The line starts at the centre and runs through the point on the circle. With centre (0, 0),
    // point (10, 0) and outside length 4 it ends at (14, 0).
    gp_Pnt2d lineEnd = end.Translated(out.Multiplied(dimension.GetOutsideLength1()));
    // A centred value pulls the end back to the box, but never further than the point on the
    // circle.
    if (dimension.GetVerticalPos() == DimValueCenter && dimension.GetOutsideLength1() > 0.0)
        lineEnd = PullBack(end, lineEnd, dimensionresolve::PlacedText(&dimension).box);
    record.lineStartX = centre.X();
    record.lineStartY = centre.Y();
    record.lineEndX = lineEnd.X();
    record.lineEndY = lineEnd.Y();
    DimensionArrow(dimension.GetArrowType1(), dimension.GetArrowSize1(), dimension.GetArrowPosition(), end, context,
        record.arrow);
    const int parts = DimensionTextBlock(dimension, context, record.text, record.textFlag);
    const int result = Feature("RADIUS_DIMENSION", &record);
    return result < 0 ? result : parts < 0 ? parts
                                           : result;
}

int SxfFileWriter::WriteDiameterDimension(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& dimension = static_cast<const DiameterDimension2dFeature&>(feature);
    const gp_Pnt2d& p1 = dimension.GetStartPoint();
    const gp_Pnt2d& p2 = dimension.GetEndPoint();
    if (p1.Distance(p2) <= kLengthTolerance)
        return WriteFeatureFailed;
    SxfDiameterDimensionRecord record;
    record.attributes = Attributes(feature, context);
    // Points from the second point to the first, so each outside length extends the line away from
    // the circle at its own end.
    const gp_Vec2d back = gp_Vec2d(p2, p1).Normalized();
    gp_Pnt2d lineStart = p1.Translated(back.Multiplied(dimension.GetOutsideLength1()));
    gp_Pnt2d lineEnd = p2.Translated(back.Multiplied(-dimension.GetOutsideLength2()));
    // The text is laid out here only when its box can cut the line.
    if (dimension.GetVerticalPos() == DimValueCenter) {
        const dimensionresolve::PlacedText placed(&dimension);
        if (dimension.GetOutsideLength1() > 0.0)
            lineStart = PullBack(p1, lineStart, placed.box);
        if (dimension.GetOutsideLength2() > 0.0)
            lineEnd = PullBack(p2, lineEnd, placed.box);
    }
    record.lineStartX = lineStart.X();
    record.lineStartY = lineStart.Y();
    record.lineEndX = lineEnd.X();
    record.lineEndY = lineEnd.Y();
    DimensionArrow(dimension.GetArrowType1(), dimension.GetArrowSize1(), dimension.GetArrowPosition(), p1, context,
        record.arrow1);
    DimensionArrow(dimension.GetArrowType2(), dimension.GetArrowSize2(), dimension.GetArrowPosition(), p2, context,
        record.arrow2);
    const int parts = DimensionTextBlock(dimension, context, record.text, record.textFlag);
    const int result = Feature("DIAMETER_DIMENSION", &record);
    return result < 0 ? result : parts < 0 ? parts
                                           : result;
}

int SxfFileWriter::WriteAngularDimension(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& dimension = static_cast<const AngularDimension2dFeature&>(feature);
    const gp_Pnt2d& centre = dimension.GetCenterPoint();
    const double radius = dimension.GetRadius();
    // The radius is a divisor further down, where outside lengths become angles.
    if (radius < kLengthTolerance)
        return WriteFeatureFailed;
    const gp_Pnt2d& p1 = dimension.GetStartPoint();
    const gp_Pnt2d& p2 = dimension.GetEndPoint();
    // Angle in radians as seen from the centre, between -pi and pi. A point on the centre itself
    // has no direction and counts as 0.
    auto direction = [&](const gp_Pnt2d& p) {
        return p.Distance(centre) > kLengthTolerance ? std::atan2(p.Y() - centre.Y(), p.X() - centre.X()) : 0.0;
    };
    const double theta1 = direction(p1);
    const double theta2 = direction(p2);
    if (std::fabs(theta1 - theta2) < kAngleTolerance)
        return WriteFeatureFailed;
    // The arrows stand on the dimension arc, on the rays through the measured points, which may
    // lie at any other distance from the centre.
    const gp_Pnt2d a1(centre.X() + radius * std::cos(theta1), centre.Y() + radius * std::sin(theta1));
    const gp_Pnt2d a2(centre.X() + radius * std::cos(theta2), centre.Y() + radius * std::sin(theta2));

    SxfAngularDimensionRecord record;
    record.attributes = Attributes(feature, context);
    // Works as in the linear dimension, except that each line has a direction of its own, from the
    // measured point to its arrow. For an arc of radius 10 around the origin, a point at (4, 0)
    // with offset 1 and extension 2 gives a line from (5, 0) to (12, 0); from (15, 0) it runs
    // inwards, from (14, 0) to (8, 0).
    auto projection = [&](SxfProjectionLine& line, const gp_Pnt2d& base, const gp_Pnt2d& arrowPoint, double offset,
                          double extension, double arrowSize, bool shown) {
        // A measured point lying on the arc gives no direction, so the ray from the centre is used
        // instead.
        const gp_Pnt2d from = base.Distance(arrowPoint) > kLengthTolerance ? base : centre;
        gp_Vec2d u(from, arrowPoint);
        u = u.Magnitude() > kLengthTolerance ? u.Normalized() : gp_Vec2d(arrowPoint.X() - centre.X(), arrowPoint.Y() - centre.Y()).Normalized();
        gp_Pnt2d start = base.Translated(u.Multiplied(offset));
        gp_Pnt2d end = arrowPoint.Translated(u.Multiplied(extension));
        bool hidden = false;
        if (start.Distance(end) <= kLengthTolerance) {
            const double a = arrowSize < kLengthTolerance ? 0.00001 : arrowSize;
            start = end = arrowPoint.Translated(u.Multiplied(a));
            hidden = true;
        }
        line.flag = shown && !hidden ? 1 : 0;
        line.baseX = base.X();
        line.baseY = base.Y();
        line.startX = start.X();
        line.startY = start.Y();
        line.endX = end.X();
        line.endY = end.Y();
    };
    projection(record.projection1, p1, a1, dimension.GetProjectionOffsetOrLineLength1(),
        dimension.GetProjectionExtension1(), dimension.GetArrowSize1(), dimension.GetProjectionShow1() != 0);
    projection(record.projection2, p2, a2, dimension.GetProjectionOffsetOrLineLength2(),
        dimension.GetProjectionExtension2(), dimension.GetArrowSize2(), dimension.GetProjectionShow2() != 0);
    // The outside lengths run on along the arc; one longer than the circle counts as none.
    const double circumference = 2.0 * kPi * radius;
    const double outside1 = dimension.GetOutsideLength1() > circumference ? 0.0 : dimension.GetOutsideLength1();
    const double outside2 = dimension.GetOutsideLength2() > circumference ? 0.0 : dimension.GetOutsideLength2();
    const double toDegrees = 180.0 / kPi;
    record.centerX = centre.X();
    record.centerY = centre.Y();
    record.radius = radius;
    // A length along the arc becomes an angle: 5 on a radius of 10 is about 28.65 degrees. The
    // start moves back and the end moves on, so both extensions lengthen the arc.
    double startAngle = theta1 * toDegrees - outside1 * 180.0 / (kPi * radius);
    double endAngle = theta2 * toDegrees + outside2 * 180.0 / (kPi * radius);
    if (dimension.GetVerticalPos() == DimValueCenter) {
        // Each extension keeps the piece next to its arrow that lies outside a centred value.
        const dimensionresolve::PlacedText placed(&dimension);
        double s1 = 0.0, e1 = 0.0, s2 = 0.0, e2 = 0.0;
        if (outside1 > 0.0) {
            // The extension is passed from its far end to the arrow, so the piece touching the
            // arrow comes last. Results 2 and 3 have such a piece, starting at s2; with -1 and 1
            // none is left and the arc starts at the arrow.
            switch (DimensionTool::SeparateArcByBox(centre, radius, Normalized(startAngle), Normalized(theta1 * toDegrees),
                placed.box[0], placed.box[1], placed.box[2], placed.box[3], s1, e1, s2, e2)) {
            case -1:
            case 1:
                startAngle = theta1 * toDegrees;
                break;
            case 2:
            case 3:
                startAngle = s2;
                break;
            default:
                break;
            }
        }
        if (outside2 > 0.0) {
            // The mirror case: this extension starts at the arrow, so the piece to keep is the
            // first one, ending at e1 for results 1 and 2. With -1 and 3 the arc ends at the
            // arrow.
            switch (DimensionTool::SeparateArcByBox(centre, radius, Normalized(theta2 * toDegrees), Normalized(endAngle),
                placed.box[0], placed.box[1], placed.box[2], placed.box[3], s1, e1, s2, e2)) {
            case -1:
            case 3:
                endAngle = theta2 * toDegrees;
                break;
            case 1:
            case 2:
                endAngle = e1;
                break;
            default:
                break;
            }
        }
    }
    // Normalised last, since taking off an extension can push an angle below zero: 10 degrees less
    // 28.65 is -18.65.
    record.startAngle = Normalized(startAngle);
    record.endAngle = Normalized(endAngle);
    DimensionArrow(dimension.GetArrowType1(), dimension.GetArrowSize1(), dimension.GetArrowPosition(), a1, context,
        record.arrow1);
    DimensionArrow(dimension.GetArrowType2(), dimension.GetArrowSize2(), dimension.GetArrowPosition(), a2, context,
        record.arrow2);
    const int parts = DimensionTextBlock(dimension, context, record.text, record.textFlag);
    const int result = Feature("ANGULAR_DIMENSION", &record);
    return result < 0 ? result : parts < 0 ? parts
                                           : result;
}

// Writes a dimension as the primitives it consists of. FeatureResolver hands them to DispatchProc,
// with this writer and the chosen context as its two user pointers.
int SxfFileWriter::ResolveDimension(const Dimension2dFeatureBase& dimension, SxfWriteContext& context)
{
    SxfWriteContext own = context;
    // A context with neither a record nor a name stands for the drawing itself. The primitives
    // then need the dimension's own record ID, as hatch curve sets are stored by name, record ID
    // and sequence. Inside a named or recorded parent the parent's context is used directly.
    SxfWriteContext& target = context.recordID < 0 && context.name.IsEmpty() ? own : context;
    if (&target == &own)
        own.recordID = dimension.GetRecordID();
    const int resolved = FeatureResolver::ResolveFeature(context.drawing, &dimension, DispatchProc, this, &target);
    // The copy has counted the hatches met on the way; handing the count back lets the caller's
    // numbering go on from there.
    if (&target == &own)
        context.hatchSequence = own.hatchSequence;
    if (!resolved)
        return context.kind == SxfWriteContext::HatchCurves ? WriteCurveRefused : WriteDimensionFailed;
    return WriteDone;
}

// Chooses the writer for leaders, balloons and dimensions. In the hatch pre-pass only resolved
// dimensions have work to do, since the other records hold no hatch boundaries.
int SxfFileWriter::WriteDimension(const Feature2dBase& feature, SxfWriteContext& context)
{
    const FeatureType type = feature.GetFeatureType();
    // Relies on the dimension types being contiguous in the enum, from linear to parallel.
    const bool dimension = type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension;
    if (type == FeatureTypeLead)
        return context.kind == SxfWriteContext::HatchCurves ? WriteDone : WriteLeader(feature, context);
    if (type == FeatureTypeBalloon)
        return context.kind == SxfWriteContext::HatchCurves ? WriteDone : WriteBalloon(feature, context);
    if (!dimension)
        return WriteDone;
    const auto& base = static_cast<const Dimension2dFeatureBase&>(feature);
    // Must come before the pre-pass returns below, so that hatches among the primitives get their
    // curves written. Arc dimensions have no direct writer here and are resolved whatever the
    // setting says.
    if (type == FeatureTypeArcDimension || m_setting->GetResolveDimensionWrite())
        return ResolveDimension(base, context);
    // Parallel dimensions share the linear writer, which reads them as LinearDimension2dFeature.
    if (type == FeatureTypeLinearDimension || type == FeatureTypeParallelDimension)
        return context.kind == SxfWriteContext::HatchCurves ? WriteDone : WriteLinearDimension(feature, context);
    if (context.kind == SxfWriteContext::HatchCurves)
        return WriteDone;
    if (type == FeatureTypeRadiusDimension)
        return WriteRadiusDimension(feature, context);
    if (type == FeatureTypeDiameterDimension)
        return WriteDiameterDimension(feature, context);
    // Whatever type remains in the range is cast to an angular dimension, so a type added to that
    // range needs a branch of its own above.
    return WriteAngularDimension(feature, context);
}
